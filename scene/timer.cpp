/*
 * Counts down in a per-frame update and raises named events on start, stop and expiry. A start
 * loads the time left and the repeats; each counted frame subtracts its seconds, and once nothing
 * is left the expiry event is raised and the timer runs again, stops or is deleted. Handlers run
 * in the middle of these methods and may restart or delete the timer, so state is written before
 * the start and stop events and tested again after the expiry event. In a frozen hierarchy the
 * count stands still and starts and stops raise no event.
 */
#include "scene/timer.h"

#include "core/random.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/drop_down_list.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"
#include "scene/scene_math.h"

namespace Velto {

VELTO_RTTI_CLASS(CTimer, CHierarchyObject, "CTimer", 0);

namespace {

const std::string kOnStart = "OnStart";
const std::string kOnStop = "OnStop";
const std::string kOnTimer = "OnTimer";

} // namespace

bool CTimer::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    bool ok = true;
    // Flags of 0 and a null description are left out. A failed field turns the result false, yet
    // the fields after it are still registered.
    const auto add = [&](std::shared_ptr<CClassField> field, std::uint32_t flags, const char* description) {
        std::shared_ptr<CClassField> added = classInfo->AddField(std::move(field));
        if (flags != 0)
            added = ApplyFieldFlags(added, flags);
        if (description != nullptr)
            added = SetFieldDescription(added, description);
        ok = added != nullptr && ok;
    };
    add(CreateBoolField("", "Active", VELTO_FIELD_OFFSET(CTimer, active)), 0,
        "When selected, the Timer is active and counting.");
    add(CreateFloatField("", "Timer", VELTO_FIELD_OFFSET(CTimer, timer)), 0,
        "Time in seconds until the Timer stops or loops.");
    add(CreateFloatField("", "Interval Var", VELTO_FIELD_OFFSET(CTimer, intervalVar)), 0, nullptr);
    add(CreateIntField("", "Repeat Count", VELTO_FIELD_OFFSET(CTimer, repeatCount)), 0, nullptr);
    add(CreateBoolField("", "Looped", VELTO_FIELD_OFFSET(CTimer, looped)), 0,
        "When selected, the timer will re-activate itself automatically.");
    add(CreateFloatField("", "TimeLeft", VELTO_FIELD_OFFSET(CTimer, timeLeft)), kFieldFlagReported, nullptr);
    add(CreateIntField("", "Repeat Left", VELTO_FIELD_OFFSET(CTimer, repeatLeft)), kFieldFlagReported, nullptr);
    add(CreateBoolField("", "TimerPaused", VELTO_FIELD_OFFSET(CTimer, paused)), kFieldFlagReported, nullptr);
    add(CreateBoolField("", "Use Fast Forward", VELTO_FIELD_OFFSET(CTimer, useFastForward)), 0, nullptr);
    add(CreateBoolField("", "Auto Delete", VELTO_FIELD_OFFSET(CTimer, autoDelete)), kFieldFlagReported, nullptr);
    // The event groups list action classes, which live in a layer above.
    for (const std::string* event : {&kOnStart, &kOnStop, &kOnTimer}) {
        // The registering call stands left of the && so that it runs even when an earlier one has
        // failed.
        ok = SetFieldExtra(ApplyFieldFlags(classInfo->AddField(CreateValuelessField("Events", *event)),
                                           kFieldFlagEditorKind1),
                           FindClassListProvider("CActionLogic")) != nullptr &&
             ok;
    }
    ok = classInfo->AddFunction(MakeFunctionDef("StartTimer", &CTimer::RegisteredStart)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("StopTimer", &CTimer::RegisteredStop)) != nullptr && ok;
    for (const std::string* event : {&kOnStart, &kOnStop, &kOnTimer})
        ok = classInfo->AddTrigger(CreateVoidTriggerDef(*event)) != nullptr && ok;
    return ok;
}

bool CTimer::IsHierarchyFrozen() const {
    // A timer outside any hierarchy counts as not frozen, so its events are raised.
    const CHierarchy* hierarchy = GetOwningHierarchy();
    return hierarchy != nullptr && hierarchy->IsFrozen();
}

void CTimer::Raise(const std::string& event) {
    // The event's handlers may delete the timer.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    FireTrigger(event);
    RunEventActions(event);
}

bool CTimer::StartTimer(bool reset) {
    if (!reset) {
        // Resuming keeps the time left and the repeats and raises no event.
        if (!paused)
            return false;
        active = true;
        paused = false;
        return true;
    }
    active = true;
    paused = false;
    repeatLeft = repeatCount;
    // The draw has steps of 1/10000 and stays below 1. If EngineRand gives 12345, the draw is
    // 0.2345; with "Timer" 10 and "Interval Var" 2 the run lasts 10.469 seconds.
    const float draw = static_cast<float>(EngineRand() % 10000) / 10000.0f;
    timeLeft = timer + draw * intervalVar;
    // Raised after the state is complete, so a handler that stops the timer has the last word.
    if (!IsHierarchyFrozen())
        Raise(kOnStart);
    return true;
}

void CTimer::Restart() {
    const CHierarchy* hierarchy = GetOwningHierarchy();
    // Remembered before the start so that Update can tell the pass apart. After a restart in pass
    // 7, an Update still to come in pass 7 takes nothing off; the one in pass 8 counts in full.
    restartPass_ = hierarchy != nullptr && hierarchy->IsUpdating() ? hierarchy->GetUpdatePass() : 0;
    StartTimer(true);
}

bool CTimer::StopTimer() {
    // The paused mark stays, so a timer stopped while paused can still be resumed by
    // StartTimer(false).
    active = false;
    if (!IsHierarchyFrozen())
        Raise(kOnStop);
    return true;
}

bool CTimer::Pause() {
    if (!active || paused)
        return false;
    paused = true;
    return true;
}

// A looped timer is left out because it may have no end for the hierarchy to wait for.
bool CTimer::IsAnimating() const { return active && !paused && !looped && useFastForward; }

void CTimer::StopAnimations() {
    if (!IsAnimating())
        return;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    Raise(kOnTimer);
    active = false;
    if (repeatCount != 0 && repeatLeft > 0) {
        repeatLeft = 0;
        active = true;
    }
}

void CTimer::Update(float seconds) {
    CHierarchyObject::Update(seconds);
    if (!active || paused || IsHierarchyFrozen())
        return;
    if (restartPass_ != 0) {
        const CHierarchy* hierarchy = GetOwningHierarchy();
        const bool samePass = hierarchy != nullptr && hierarchy->GetUpdatePass() == restartPass_;
        // Cleared on either outcome: one pass at most is skipped, and a value found after the
        // event below can come only from a restart made by that event.
        restartPass_ = 0;
        if (samePass)
            return;
    }
    timeLeft -= seconds;
    if (timeLeft > 0.0f)
        return;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    Raise(kOnTimer);
    // Restarted by its own event: the new run stands.
    if (restartPass_ != 0)
        return;
    // Stopped is the default; the loop cases below switch the timer on again.
    active = false;
    if (looped) {
        // A repeat count of 0 loops without end. A count of 2 fires three times: repeatLeft goes
        // 2, 1, 0, and the third expiry finds none left.
        if (repeatCount == 0) {
            active = true;
        } else if (repeatLeft > 0) {
            --repeatLeft;
            active = true;
        }
        // Each run draws its length anew; time overshot in the last frame is not carried over.
        if (active)
            timeLeft = RandomFloat(timer, timer + intervalVar);
        // Looped timers leave here, so "Auto Delete" has no effect on them, even after the last
        // repeat.
        return;
    }
    if (autoDelete) {
        // Deferred to the end of the hierarchy's update when one is running.
        if (CHierarchy* hierarchy = GetOwningHierarchy())
            hierarchy->DeleteObject(keepAlive);
    }
}

void CTimer::OnNotification(const std::shared_ptr<CClassField>& field) {
    CHierarchyObject::OnNotification(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    if (name == "Active") {
        if (active)
            StartTimer(true);
        else
            StopTimer();
    } else if (name == "Timer") {
        // An edit of "Timer" sets the current countdown too, without the random spread.
        timeLeft = timer;
    }
}

} // namespace Velto
