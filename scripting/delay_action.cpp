/*
 * Counts a delay down over the updates, runs one action group when it ends and may arm itself
 * again. Execute loads the replay count and starts the countdown, Update drains it, and FireNow
 * runs the group and decides whether another interval follows. StopAnimations calls the same
 * FireNow to flush pending runs at once. The looped and counting states are bits of the inherited
 * objectFlags_.
 */
#include "scripting/delay_action.h"

#include "core/random.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "scripting/action_probe.h"

namespace Velto {

VELTO_RTTI_CLASS(CDelayAction, CActionLogic, "CDelayAction", 0);

namespace {

const std::string kActions = "Actions";

} // namespace

bool CDelayAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(CreateFloatField("", kDelayName, VELTO_FIELD_OFFSET(CDelayAction, delay))) != nullptr;
    const auto reported = [&](std::shared_ptr<CClassField> field) {
        // The field is added before ok is read, so one failure makes the answer false without
        // leaving out the later fields.
        ok = ApplyFieldFlags(classInfo->AddField(std::move(field)), kFieldFlagReported) != nullptr && ok;
    };
    reported(CreateFloatField("", kIntervalConstName, VELTO_FIELD_OFFSET(CDelayAction, intervalConst)));
    reported(CreateFloatField("", kIntervalVarName, VELTO_FIELD_OFFSET(CDelayAction, intervalVar)));
    reported(CreateIntField("", kReplayNumberName, VELTO_FIELD_OFFSET(CDelayAction, replayNumber)));
    reported(CreateFlagField("", kLoopedName, VELTO_FIELD_OFFSET(CDelayAction, objectFlags_), kLooped));
    ok = AddActionGroupField(classInfo, "", kActions) != nullptr && ok;
    reported(CreateFloatField("", kMTimeLeftToFireName, VELTO_FIELD_OFFSET(CDelayAction, timeLeftToFire)));
    reported(CreateFlagField("", kMCountingName, VELTO_FIELD_OFFSET(CDelayAction, objectFlags_), kCounting));
    reported(CreateIntField("", kMReplaysLeftName, VELTO_FIELD_OFFSET(CDelayAction, replaysLeft)));
    return ok;
}

void CDelayAction::SetLooped(bool on) {
    if (on)
        objectFlags_ |= kLooped;
    else
        objectFlags_ &= ~kLooped;
}

void CDelayAction::SetCounting(bool on) {
    if (on)
        objectFlags_ |= kCounting;
    else
        objectFlags_ &= ~kCounting;
}

bool CDelayAction::IsAnimating() const { return IsCounting() || CActionLogic::IsAnimating(); }

bool CDelayAction::IsAnimating(float& remainingSeconds) const {
    if (!IsCounting())
        return CActionLogic::IsAnimating(remainingSeconds);
    remainingSeconds = timeLeftToFire;
    return true;
}

void CDelayAction::StopAnimations() {
    CActionLogic::StopAnimations();
    if (!IsCounting())
        return;
    // The loop condition reads members after FireNow returns, when FireNow's own hold on the
    // object has ended.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    // With replayNumber 0, replaysLeft stays 0, so an endless loop is flushed by a single run.
    do {
        FireNow();
    } while (IsCounting() && replaysLeft > 0);
    SetCounting(false);
}

void CDelayAction::Update(float seconds) {
    CActionLogic::Update(seconds);
    if (!IsCounting())
        return;
    // Time past zero is dropped: one update calls FireNow at most once, and the next interval
    // starts at its full length.
    timeLeftToFire -= seconds;
    if (timeLeftToFire <= 0.0f)
        FireNow();
}

bool CDelayAction::Execute() {
    if (IsCounting())
        StopAnimations();
    // Set only after the flush above, which still needs the count of the earlier start.
    replaysLeft = replayNumber;
    if (delay == 0.0f) {
        FireNow();
        return true;
    }
    SetCounting(true);
    timeLeftToFire = delay;
    return true;
}

bool CDelayAction::ProbeProgress() {
    const auto self = std::static_pointer_cast<CActionLogic>(GetSelf());
    ActionProbeVisitTable& visits = ActionProbeVisits();
    // The first visit inserts 0 and runs the group. Later visits raise the count: 1 to 10 still
    // run it, 11 answers false.
    const auto [entry, added] = visits.try_emplace(self, 0);
    if (!added && ++entry->second > kProbeVisitLimit)
        return false;
    RunDelayedActions();
    return true;
}

void CDelayAction::FireNow() {
    // The delayed actions may remove this delay from its tree.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    RunDelayedActions();
    SetCounting(false);
    if (!IsLooped())
        return;
    // Zero or less repeats without end. With 2 the group runs three times: replaysLeft goes 2 to
    // 1, then 1 to 0, and the third run finds 0 and arms nothing.
    if (replayNumber > 0) {
        if (replaysLeft <= 0)
            return;
        --replaysLeft;
    }
    const int draw = EngineRand() % 10000;
    // The sum is rounded to float before the double-precision blend.
    const double low = intervalConst;
    const double high = static_cast<float>(intervalConst + intervalVar);
    SetCounting(true);
    // With intervalConst 2 and intervalVar 4, low is 2 and high is 6; a draw of 2500 gives 3
    // seconds. The draw stops at 9999, so the blend stays just short of high.
    timeLeftToFire = static_cast<float>(low + (draw / 10000.0) * (high - low));
}

void CDelayAction::RunDelayedActions() {
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    RunActionsOfGroup(self, GetClassTypeInfo()->FindField(kActions));
}

} // namespace Velto
