/*
 * Lets several trigger actions fire one shared list of actions. CTriggerAction::Execute locks its
 * reference and hands over to CCustomAction::Trigger, which runs the group unless the once-only
 * bits forbid it. The member triggering_ marks a run in progress, so a group that leads back to
 * its own custom action is stopped at the second entry.
 */
#include "scripting/custom_action.h"

#include "core/log.h"
#include "core/string_utils.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "scripting/action_probe.h"

namespace Velto {

VELTO_RTTI_CLASS(CTriggerAction, CActionLogic, "CTriggerAction", 0);
VELTO_RTTI_CLASS(CCustomAction, CHierarchyObject, "CCustomAction", 0);

namespace {

const std::string kOnTrigger = "OnTrigger";

// Clears the running mark however the group's run ends.
class TriggerScope {
public:
    // The destructor writes false and does not restore an earlier value, so the mark has to be
    // false on entry; Trigger tests it first.
    explicit TriggerScope(bool& running) : running_(running) { running_ = true; }
    ~TriggerScope() { running_ = false; }
    TriggerScope(const TriggerScope&) = delete;
    TriggerScope& operator=(const TriggerScope&) = delete;

private:
    bool& running_;
};

} // namespace

bool CCustomAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    bool ok = AddActionGroupField(classInfo, "Events", kOnTrigger) != nullptr;
    ok = classInfo->AddField(
             CreateFlagField("", "Only Once", VELTO_FIELD_OFFSET(CCustomAction, objectFlags_), kOnlyOnce)) != nullptr &&
         ok;
    ok = ApplyFieldFlags(classInfo->AddField(CreateFlagField("", "Was executed",
                                                             VELTO_FIELD_OFFSET(CCustomAction, objectFlags_),
                                                             kWasExecuted)),
                         kFieldFlagReported) != nullptr &&
         ok;
    return ok;
}

void CCustomAction::SetOnlyOnce(bool on) {
    if (on)
        objectFlags_ |= kOnlyOnce;
    else
        objectFlags_ &= ~kOnlyOnce;
}

void CCustomAction::SetWasExecuted(bool on) {
    if (on)
        objectFlags_ |= kWasExecuted;
    else
        objectFlags_ &= ~kWasExecuted;
}

bool CCustomAction::Trigger(bool probe) {
    if (triggering_) {
        VELTO_LOG(LogWarning, "Custom action %s triggers itself; the repeated trigger is ignored",
                  Quoted(GetFullPath()).c_str());
        return false;
    }
    // An action in the group may drop the last other reference to this object, whose members are
    // still written after the run.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    // Read before the run, so an action that changes "Only Once" affects the next trigger, not
    // this one.
    const bool onlyOnce = IsOnlyOnce();
    bool result = false;
    if (!(onlyOnce && WasExecuted())) {
        TriggerScope scope(triggering_);
        result = RunEventActions(kOnTrigger);
    }
    // The mark is set even when no action ran. With "Only Once", a first Trigger(true) runs the
    // group and leaves the mark clear, Trigger(false) runs it and sets the mark, and a further
    // call skips the group and answers false.
    if (!probe && onlyOnce)
        SetWasExecuted(true);
    return result;
}

bool CTriggerAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return SetFieldDescription(classInfo->AddField(CreateReferenceField<CCustomAction>(
                                   "", kCustomActionName, VELTO_FIELD_OFFSET(CTriggerAction, customAction))),
                               "Select a CustomAction to be fired by this action.") != nullptr;
}

bool CTriggerAction::Execute() {
    const std::shared_ptr<CCustomAction> target = customAction.Lock();
    return target && target->Trigger(IsActionProbeMode());
}

bool CTriggerAction::ProbeProgress() { return Execute(); }

} // namespace Velto
