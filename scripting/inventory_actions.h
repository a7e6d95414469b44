#pragma once
// The actions that steer the inventory bar: block it, freeze it slid in or hidden, and switch
// its auto-hiding. Each answers false when no inventory is loaded and true otherwise; what
// the bar makes of the request is its own business.
#include "scripting/action_logic.h"

namespace Velto {

// Blocks are the action's own: only the same action, run with "Block" cleared, lifts one.
class CBlockInventoryAction : public CActionLogic {
public:
    static constexpr const char* kBlockName = "Block";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    // Blocking also closes the bar.
    bool Execute() override;

    bool block = true;
};

class CFreezeInventoryAction : public CActionLogic {
public:
    static constexpr const char* kFreezeName = "Freeze";
    static constexpr const char* kAsSlidedInName = "As Slided in";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;

    bool freeze = false;
    // With "Freeze": frozen shown rather than hidden.
    bool asSlidedIn = false;
};

class CSetInventoryAutoHidingAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;

    bool enableAutoHiding = true;
};

} // namespace Velto
