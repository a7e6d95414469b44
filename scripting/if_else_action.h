#pragma once
// CIfElseAction: its "Conditions" choose which of its event groups runs,
// "On True Actions" or "On False Actions", instead of gating the action.
#include "scripting/action_logic.h"

namespace Velto {

class CIfElseAction : public CActionLogic {
public:
    static constexpr const char* kOnTrueActionsName = "On True Actions";
    static constexpr const char* kOnFalseActionsName = "On False Actions";
    static constexpr const char* kConditionsName = "Conditions";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool IsGameProgress() override;
    // True on either branch.
    bool Execute() override;
    // Probes the branch the conditions choose.
    bool ProbeProgress() override;
    // Always passes: the conditions choose the branch.
    bool CheckConditions() override;
};

} // namespace Velto
