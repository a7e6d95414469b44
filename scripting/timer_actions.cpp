/*
 * Puts three timer actions into the reflection system and runs them. Registration ties each named
 * field to a member's offset; Execute later resolves the timer reference afresh on every run and
 * passes on the timer's own answer. The actions hold no run state themselves.
 */
#include "scripting/timer_actions.h"

#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CStartTimerAction, CActionLogic, "CStartTimerAction", 0);
VELTO_RTTI_CLASS(CStopTimerAction, CActionLogic, "CStopTimerAction", 0);
VELTO_RTTI_CLASS(CPauseTimerAction, CActionLogic, "CPauseTimerAction", 0);

namespace {

const std::string kTargetTimer = "Target Timer";

// The stop and pause actions have the target only.
template <class Action>
bool RegisterTargetOnly(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    // Action must be the class being registered, since each class declares its own targetTimer and
    // the offset is taken from that class.
    return classInfo->AddField(CreateReferenceField<CTimer>("", kTargetTimer, VELTO_FIELD_OFFSET(Action, targetTimer))) !=
           nullptr;
}

} // namespace

bool CStartTimerAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    // Kept in a variable so that the flag below is still added when this fails; the result is then
    // false although "Force Reset Timer" was registered.
    const bool targetAdded = classInfo->AddField(CreateReferenceField<CTimer>(
                                 "", kTargetTimer, VELTO_FIELD_OFFSET(CStartTimerAction, targetTimer))) != nullptr;
    return classInfo->AddField(CreateBoolField("", "Force Reset Timer",
                                               VELTO_FIELD_OFFSET(CStartTimerAction, forceReset))) != nullptr &&
           targetAdded;
}

bool CStopTimerAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    return RegisterTargetOnly<CStopTimerAction>(classInfo);
}

bool CPauseTimerAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    return RegisterTargetOnly<CPauseTimerAction>(classInfo);
}

bool CStartTimerAction::Execute() {
    // The local shared_ptr keeps the timer alive until StartTimer returns.
    const std::shared_ptr<CTimer> timer = targetTimer.Lock();
    return timer && timer->StartTimer(forceReset);
}

bool CStopTimerAction::Execute() {
    const std::shared_ptr<CTimer> timer = targetTimer.Lock();
    return timer && timer->StopTimer();
}

bool CPauseTimerAction::Execute() {
    const std::shared_ptr<CTimer> timer = targetTimer.Lock();
    // The null test must come first, as && then skips the call.
    return timer && timer->Pause();
}

} // namespace Velto
