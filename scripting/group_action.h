#pragma once
// CGroupAction: runs the actions of its event group "Actions" as one action,
// and carries a probe into them the same way.
#include "scripting/action_logic.h"

namespace Velto {

class CGroupAction : public CActionLogic {
public:
    static constexpr const char* kActionsName = "Actions";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // True whatever its members did.
    bool Execute() override;
    bool ProbeProgress() override;
};

} // namespace Velto
