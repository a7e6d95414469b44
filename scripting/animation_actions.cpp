/*
 * Implements actions that play, stop and reposition scenarios and panel animations. Play and stop
 * accept a reference to any hierarchy object and find out at run time whether it is a scenario or
 * a panel; the two time actions use typed references and need no such test. A missing target makes
 * Execute answer false, and so does a target of another kind. In probe mode the play action starts
 * nothing, but carries the probe into the scenario's event groups.
 */
#include "scripting/animation_actions.h"

#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scene/scenario.h"
#include "widgets/panel.h"

#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CPlayAnimationAction, CActionLogic, "CPlayAnimationAction", 0);
VELTO_RTTI_CLASS(CStopAnimAction, CActionLogic, "CStopAnimAction", 0);
VELTO_RTTI_CLASS(CJumpToAnimationTimeAction, CActionLogic, "CJumpToAnimationTimeAction", 0);
VELTO_RTTI_CLASS(CSetScenarioTimeAction, CActionLogic, "CSetScenarioTimeAction", 0);

namespace {

const std::string kTarget = "Target";
const std::string kSetDirectionName = "Set direction";
const std::string kBackwardName = "Backward";
const std::string kSetTimeName = "Set time";
const std::string kTime = "Time";

} // namespace

// Play.

bool CPlayAnimationAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CPlayAnimationAction;
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(CreateReferenceField<CHierarchyObject>("", kTargetName, VELTO_FIELD_OFFSET(C, target))) !=
              nullptr;
    // The three switches are bits of objectFlags_, the word that also holds the all-conditions bit
    // of CActionLogic, so their masks must not overlap it or each other.
    ok = classInfo->AddField(CreateFlagField("", kSetDirectionName, VELTO_FIELD_OFFSET(C, objectFlags_), kSetDirection)) !=
             nullptr &&
         ok;
    ok = classInfo->AddField(CreateFlagField("", kBackwardName, VELTO_FIELD_OFFSET(C, objectFlags_), kBackward)) !=
             nullptr &&
         ok;
    ok = classInfo->AddField(CreateFlagField("", kSetTimeName, VELTO_FIELD_OFFSET(C, objectFlags_), kSetTime)) != nullptr &&
         ok;
    ok = classInfo->AddField(CreateFloatField("", kTimeName, VELTO_FIELD_OFFSET(C, time))) != nullptr && ok;
    return ok;
}

void CPlayAnimationAction::PrepareScenario(CScenario& scenario) const {
    // Backward counts only together with "Set direction"; on its own it is ignored and the
    // scenario keeps the direction it has.
    if (HasFlag(kSetDirection))
        scenario.SetDirection(!HasFlag(kBackward));
    // A length that is no number would leave every key at a time that is none.
    if (HasFlag(kSetTime) && std::isfinite(time))
        scenario.ScaleToDuration(time);
}

bool CPlayAnimationAction::Execute() {
    const std::shared_ptr<CHierarchyObject> object = target.Lock();
    if (!object)
        return false;
    if (const std::shared_ptr<CScenario> scenario = DynamicCast<CScenario>(object)) {
        // Direction and length are applied before Play, so the run starts with them.
        PrepareScenario(*scenario);
        scenario->Play();
        return true;
    }
    // A panel is simply played: the direction and time settings reach scenarios only.
    if (const std::shared_ptr<CPanel> panel = DynamicCast<CPanel>(object)) {
        panel->Play();
        return true;
    }
    return false;
}

// RunHeld calls this in probe mode once the conditions hold and no progress has been found so far.
bool CPlayAnimationAction::ProbeProgress() {
    const std::shared_ptr<CHierarchyObject> object = target.Lock();
    if (!object)
        return false;
    const std::shared_ptr<CScenario> scenario = DynamicCast<CScenario>(object);
    if (!scenario)
        return true;
    // A probe only asks: the groups a run would reach, the scenario left as it is.
    const bool forward = HasFlag(kSetDirection) ? !HasFlag(kBackward) : scenario->HasBit(CScenario::kForward);
    // Probe mode is still on here, so actions run from these groups probe in their turn instead of
    // executing. With both "Set direction" and Backward set, "OnPlayBackward" is asked; without
    // "Set direction" the scenario's present direction decides.
    scenario->RunEventActions(forward ? "OnPlay" : "OnPlayBackward");
    // The closing group is asked straight away, without waiting for the timeline to get there.
    scenario->RunEventActions(scenario->IsAutoLoop() ? "OnLoop" : "OnEnd");
    return true;
}

void CPlayAnimationAction::OnNotification(const std::shared_ptr<CClassField>& field) {
    CActionLogic::OnNotification(field);
    if (!field || (field->GetName() != kTargetName && field->GetName() != kSetTimeName))
        return;
    const std::shared_ptr<CScenario> scenario = DynamicCast<CScenario>(target.Lock());
    if (!scenario)
        return;
    // The length goes in through the property, not straight into the member. Should that write
    // notify in turn, the field is "Time", which the name check above turns away, so the preload
    // does not repeat itself.
    if (const std::shared_ptr<IProperty> property = FindProperty(kTimeName, ""))
        property->SetFloat(scenario->ComputeDuration());
}

// Stop.

bool CStopAnimAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CStopAnimAction;
    CClassTypeInfo::BeginGroup("");
    bool ok = SetFieldDescription(classInfo->AddField(CreateReferenceField<CHierarchyObject>(
                                      "", kScenarioName, VELTO_FIELD_OFFSET(C, scenario))),
                                  "Select a Scenario to be stopped by this action.") != nullptr;
    ok = classInfo->AddField(CreateBoolField("", kJumpToEndName, VELTO_FIELD_OFFSET(C, jumpToEnd))) != nullptr && ok;
    return ok;
}

bool CStopAnimAction::Execute() {
    const std::shared_ptr<CHierarchyObject> object = scenario.Lock();
    if (!object)
        return false;
    if (const std::shared_ptr<CScenario> timeline = DynamicCast<CScenario>(object)) {
        if (jumpToEnd) {
            // Only a scenario that does not loop finishes at its end.
            const bool wasLooped = timeline->SetAutoLoop(false);
            timeline->Rewind();
            // The loop setting is put back once the end has been reached, so a later play loops as
            // before.
            timeline->SetAutoLoop(wasLooped);
        }
        timeline->Stop();
        return true;
    }
    if (const std::shared_ptr<CPanel> panel = DynamicCast<CPanel>(object)) {
        panel->Stop();
        if (jumpToEnd) {
            const std::uint32_t count = panel->GetFrameCount();
            // The last frame is count - 1: 12 frames give frame 11. The count is unsigned, so an
            // empty panel must take the 0 branch, as 0 - 1 would wrap to a huge index.
            panel->SetFrame(count > 1 ? count - 1 : 0);
            // Called last, when the panel has already been stopped and sent to its final frame.
            panel->AnimationEnded();
        }
        return true;
    }
    return false;
}

// Jump to a time.

bool CJumpToAnimationTimeAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CJumpToAnimationTimeAction;
    CClassTypeInfo::BeginGroup("");
    // Typed to CPanel, so Execute can use the locked target without a cast.
    bool ok = classInfo->AddField(CreateReferenceField<CPanel>("", kTargetName, VELTO_FIELD_OFFSET(C, target))) != nullptr;
    ok = classInfo->AddField(CreateFloatField("", kTimeToSetName, VELTO_FIELD_OFFSET(C, timeToSet))) != nullptr && ok;
    return ok;
}

bool CJumpToAnimationTimeAction::Execute() {
    const std::shared_ptr<CPanel> panel = target.Lock();
    if (!panel)
        return false;
    panel->SetFrameAtTime(timeToSet);
    return true;
}

// Scenario time.

bool CSetScenarioTimeAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CSetScenarioTimeAction;
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(CreateReferenceField<CScenario>("", kTarget, VELTO_FIELD_OFFSET(C, target))) !=
              nullptr;
    ok = classInfo->AddField(CreateFloatField("", kTime, VELTO_FIELD_OFFSET(C, time))) != nullptr && ok;
    return ok;
}

bool CSetScenarioTimeAction::Execute() {
    const std::shared_ptr<CScenario> scenario = target.Lock();
    if (!scenario)
        return false;
    // Only the clock is moved: this action calls neither Play nor Stop, and answers true whenever
    // the scenario exists.
    scenario->Seek(time);
    return true;
}

} // namespace Velto
