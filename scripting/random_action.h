#pragma once
// CRandomAction: runs one member of its event group "Actions", drawn with the
// engine's rand(). A probe does not look into it.
#include "scripting/action_logic.h"

namespace Velto {

class CRandomAction : public CActionLogic {
public:
    static constexpr const char* kActionsName = "Actions";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // False for an empty group and when the drawn member is no action; no
    // other member is tried.
    bool Execute() override;
};

} // namespace Velto
