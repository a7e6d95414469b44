#pragma once
// A stand-in for the match-many hidden-object pick item, registered under its class name
// "CMMHOPickItem" until the pick item itself is built: an object with the pick item's
// barricade effect field that counts the barricade builds the board asks of it.
#include "minigames/matchmany/mm_object.h"
#include "minigames/matchmany/mm_tile.h"

namespace Velto {
class CParticleEffect2D;
}

namespace Velto::Test {

class CMMPickItemStandIn final : public CMMObject, public IMMBarricadeBuilder {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void BuildBarricadesNow() override { ++barricadeBuilds; }
    std::shared_ptr<CParticleEffect2D> GetBarricadeEffect() const;

    int barricadeBuilds = 0;
    reference_ptr<CParticleEffect2D> barricadeEffect;
};

} // namespace Velto::Test
