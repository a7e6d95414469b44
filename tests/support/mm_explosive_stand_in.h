#pragma once
// A stand-in for the match-many explosive item, registered under its class name
// "CMMExplosiveItem" until the explosive itself is built: an object that joins the groups
// touching it, counts the destructions asked of it and otherwise does what any object does.
#include "minigames/matchmany/mm_object.h"

namespace Velto::Test {

class CMMExplosiveStandIn final : public CMMObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    void StartDestruction(float delay) override {
        ++destructions;
        CMMObject::StartDestruction(delay);
    }

    int destructions = 0;
};

} // namespace Velto::Test
