#pragma once
// The actions on switchers: carry out a hierarchy switcher's switch or open a zoom
// switcher's zoom, and point a hierarchy switcher at another target hierarchy. The switchers
// and the hierarchy nodes are game classes, reached by their registered names.
#include "reflection/reference_ptr.h"
#include "scripting/action_logic.h"

namespace Velto {

class CSwitchAction : public CActionLogic {
public:
    static constexpr const char* kTargetName = "Target";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    // False for an object that is neither kind of switcher.
    bool Execute() override;
    // Whether the target exists, whatever it is.
    bool IsGameProgress() override;

    reference_ptr<CHierarchyObject> target;
    // Also marks an active hierarchy switcher as allowed to switch on save.
    bool allowSwitchOnSave = false;
};

class CSetSwitchTargetAction : public CActionLogic {
public:
    static constexpr const char* kSwitcherName = "Switcher";
    static constexpr const char* kNewTargetName = "New Target";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    // Writes the switcher's "Target" through its property, so the switcher is notified.
    bool Execute() override;

    reference_ptr<CHierarchyObject> switcher;
    reference_ptr<CHierarchyObject> newTarget;
};

} // namespace Velto
