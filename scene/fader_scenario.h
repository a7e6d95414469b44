#pragma once
// CFaderScenario: a scenario that files itself with the owner of its
// hierarchy as one of six fade animations, by its "Type" (0 .. 2) and
// "Direction" (0 or 1); other values file nothing.
#include "scene/scenario.h"

#include <cstdint>

namespace Velto {

class CFaderScenario : public CScenario {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    virtual std::int32_t GetType() const { return type; }
    virtual std::int32_t GetDirection() const { return direction; }

    // Files itself only when its type is not 0.
    void OnEnter() override;
    // Files itself whatever its type.
    void OnLoaded() override;
    void Destroy() override;

    std::int32_t direction = 0;
    std::int32_t type = 0;

private:
    void RegisterWithOwner();
};

} // namespace Velto
