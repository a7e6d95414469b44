#pragma once
// CCustomAction: a named list of actions ("OnTrigger") kept in one place and
// fired from anywhere by CTriggerAction. The custom action itself is no
// action: it is a plain hierarchy object.
#include "scripting/action_logic.h"

#include <cstdint>

namespace Velto {

class CCustomAction : public CHierarchyObject {
public:
    static constexpr std::uint32_t kOnlyOnce = 0x400;
    static constexpr std::uint32_t kWasExecuted = 0x800;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Runs "OnTrigger"; true when one of its actions ran. With "Only Once" a
    // trigger outside a probe sets "Was executed", which blocks later ones.
    // A trigger reached again from its own group answers false with a
    // warning instead of recursing without end.
    virtual bool Trigger(bool probe);

    bool IsOnlyOnce() const { return (objectFlags_ & kOnlyOnce) != 0; }
    bool WasExecuted() const { return (objectFlags_ & kWasExecuted) != 0; }
    void SetOnlyOnce(bool on);
    void SetWasExecuted(bool on);

private:
    bool triggering_ = false;
};

// CTriggerAction: fires the custom action it refers to, passing a probe on.
class CTriggerAction : public CActionLogic {
public:
    static constexpr const char* kCustomActionName = "Custom action";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // False without a custom action; else the custom action's answer.
    bool Execute() override;
    bool ProbeProgress() override;

    reference_ptr<CCustomAction> customAction;
};

} // namespace Velto
