/*
 * Plays the child tracks against one clock. A start puts the clock at one end, starts the tracks
 * and runs the start event; each Update then runs the children first and moves the clock after
 * them, until the far end leads to EndPlayback, which stops, loops or deletes. The states are bits
 * in the base's objectFlags_, and the length is cached in duration_, which frames read without
 * refreshing it. tracks_, plainTracks_ and soleTrack_ mirror the child list and must change
 * together with it.
 */
#include "scene/scenario.h"

#include "hierarchy/group_snapshot.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/script_hook.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/drop_down_list.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_system.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"
#include "scene/action.h"
#include "scene/track_frame.h"

#include <algorithm>
#include <typeinfo>

namespace Velto {

VELTO_RTTI_CLASS(CScenario, CHierarchyObject, "CScenario", 0);

namespace {

// The same strings name the event fields, the triggers and the events at run time. RunEventActions
// finds its field as "Events." plus the name, so a spelling that differs in one place makes the
// event silently do nothing.
const std::string kOnPlay = "OnPlay";
const std::string kOnPlayBackward = "OnPlayBackward";
const std::string kOnEnd = "OnEnd";
const std::string kOnLoop = "OnLoop";

// Kept for the older field name.
std::shared_ptr<CClassField>& AutoLoopField() {
    // Filled by RegisterMembers and handed out by FindLegacyField; empty until the class is
    // registered.
    static std::shared_ptr<CClassField> field;
    return field;
}

} // namespace

CScenario::CScenario() {
    // A new scenario is stopped and plays forward. kAutostartOnce has no effect until kAutostart
    // is set too, since OnEnter tests that one first.
    objectFlags_ = (objectFlags_ & ~kPlaying) | kForward | kAutostartOnce;
}

bool CScenario::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    bool ok = true;
    // The call to AddField comes before ok is tested, so one failed field does not keep the later
    // ones from being registered. The field is returned for callers that go on to change it or
    // keep it.
    const auto add = [&](std::shared_ptr<CClassField> field, const char* description) {
        std::shared_ptr<CClassField> added = classInfo->AddField(std::move(field));
        if (description != nullptr)
            added = SetFieldDescription(added, description);
        ok = added != nullptr && ok;
        return added;
    };
    // The flag fields share this one offset and differ only in their bit.
    const std::uint16_t flags = VELTO_FIELD_OFFSET(CScenario, objectFlags_);
    add(CreateFloatField("", "Time indicator", VELTO_FIELD_OFFSET(CScenario, timeIndicator)),
        "Indicates time offset, at which new actions or keys will be added.");
    add(CreateFloatField("", "Forced scenario time", VELTO_FIELD_OFFSET(CScenario, forcedTime)),
        "Set the Force Scenario Time flag to enable. This affects only the events and not the speed, but will cut "
        "the animation short if set to a lower value, than the actual duration.");
    add(CreateFlagField("", "Auto delete", flags, kAutoDelete),
        "When selected, the scenario will be automatically deleted after the playback is finished.");
    AutoLoopField() =
        add(CreateFlagField("", "Auto loop", flags, kAutoLoop), "When selected, the scenario will be played in a loop.");
    add(CreateFlagField("", "Force scenario time", flags, kForceTime),
        "When selected, the Forced Scenario Time property is used instead of the actual duration. Forces the "
        "scenario to have a fixed duration regardless of the actual tracks duration.");
    add(CreateFlagField("", "Forward direction", flags, kForward),
        "When selected, the scenario will be played from the beginning to the end. When deselected, the scenario "
        "will be played backwards.");
    add(CreateFlagField("", "Autostart", flags, kAutostart),
        "When selected, the scenario will be automatically started when the location is first entered.");
    add(CreateFlagField("", "Autostart Once", flags, kAutostartOnce), "Select to clear autostart flag after first invoke.");
    ok = ApplyFieldFlags(add(CreateFlagField("", "Playing", flags, kPlaying), nullptr), kFieldFlagReported) != nullptr &&
         ok;
    // The event groups list action classes, which live in a layer above.
    for (const std::string* event : {&kOnPlay, &kOnPlayBackward, &kOnEnd, &kOnLoop}) {
        ok = SetFieldExtra(ApplyFieldFlags(classInfo->AddField(CreateValuelessField("Events", *event)),
                                           kFieldFlagEditorKind1),
                           FindClassListProvider("CActionLogic")) != nullptr &&
             ok;
    }
    // Bound to the virtual operations, so an override is what a script reaches.
    const auto function = [&](const char* name, void (CScenario::*member)()) {
        ok = classInfo->AddFunction(MakeFunctionDef(name, member)) != nullptr && ok;
    };
    function("Play", &CScenario::Play);
    function("PlayBackward", &CScenario::PlayBackward);
    function("PlayForward", &CScenario::PlayForward);
    function("ChangeDirection", &CScenario::ChangeDirection);
    function("Pause", &CScenario::Pause);
    function("Unpause", &CScenario::Unpause);
    function("Rewind", &CScenario::Rewind);
    function("Stop", &CScenario::Stop);
    function("Replay", &CScenario::Replay);
    // Only the two end events have triggers, which Raise fires. The start events go through
    // RunEventActions alone.
    for (const std::string* event : {&kOnEnd, &kOnLoop})
        ok = classInfo->AddTrigger(CreateVoidTriggerDef(*event)) != nullptr && ok;
    return ok;
}

std::shared_ptr<CTrack> CScenario::GetTrack(std::uint32_t index) const {
    if (index >= tracks_.size())
        return nullptr;
    // The cast holds because AddChild puts a child into tracks_ only after its CTrack kind test.
    return std::static_pointer_cast<CTrack>(tracks_[index]->GetSelf());
}

// The longest track gives the length: tracks of 2 and 5 seconds make 5, no tracks make 0. The
// result also goes into the mutable duration_, so even a const caller refreshes the cache. The
// forced time plays no part here.
float CScenario::ComputeDuration() const {
    float result = 0.0f;
    for (CTrack* track : tracks_)
        result = std::max(result, track->GetDuration());
    duration_ = result;
    return result;
}

// With kForceTime set the tracks are not asked and duration_ keeps its old value.
float CScenario::EndTime() const { return HasBit(kForceTime) ? forcedTime : ComputeDuration(); }

void CScenario::StartTracks() {
    const bool forward = HasBit(kForward);
    // Re-read: a track's start may change the children.
    for (std::uint32_t i = 0; i < GetTrackCount(); ++i) {
        if (const std::shared_ptr<CTrack> track = GetTrack(i))
            track->Start(time_, forward);
    }
}

void CScenario::Play() {
    if (IsPlaying())
        return;
    // Comes before the clock is set, because a backward run starts at duration_.
    ComputeDuration();
    time_ = HasBit(kForward) ? 0.0f : duration_;
    // Set before the tracks and the event actions run: an action that calls Play again then
    // returns at the guard above instead of recursing.
    SetBit(kPlaying, true);
    paused_ = false;
    StartTracks();
    RunEventActions(HasBit(kForward) ? kOnPlay : kOnPlayBackward);
}

void CScenario::PlayBackward() {
    if (IsPlaying())
        return;
    ComputeDuration();
    // Set before StartTracks, which passes the direction bit on to the tracks.
    SetBit(kForward, false);
    time_ = HasBit(kForceTime) ? forcedTime : duration_;
    SetBit(kPlaying, true);
    paused_ = false;
    StartTracks();
    RunEventActions(kOnPlayBackward);
}

void CScenario::PlayForward() {
    if (IsPlaying())
        return;
    SetBit(kForward, true);
    Play();
}

// The clock keeps its place and only its direction changes: at 2 seconds of 5, a forward run has 3
// left, and after the turn 2.
void CScenario::ChangeDirection() {
    SetBit(kForward, !HasBit(kForward));
    const bool forward = HasBit(kForward);
    const bool running = IsPlaying() && !paused_;
    for (std::uint32_t i = 0; i < GetTrackCount(); ++i) {
        const std::shared_ptr<CTrack> track = GetTrack(i);
        if (!track)
            continue;
        // A running track is started afresh from the present time. A paused or stopped scenario
        // must not set its tracks going, so there they only learn the direction.
        if (running)
            track->Start(time_, forward);
        else
            track->SetDirection(forward);
    }
}

void CScenario::SetDirection(bool forward) {
    // An equal direction is passed over, as ChangeDirection would toggle it and restart the
    // running tracks.
    if (forward != HasBit(kForward))
        ChangeDirection();
}

CTrack* CScenario::PeekTrack(std::uint32_t index) const {
    if (index >= tracks_.size() || tracks_[index]->IsSelfGone())
        return nullptr;
    return tracks_[index];
}

// Writes the tracks' values for time t and leaves the clock, the playing bit and the events alone.
void CScenario::ApplyTracksAt(float t) {
    // A scrubbed scenario writes every track each frame: each is held for its write, whose
    // notification may delete it, without a counted copy.
    for (std::uint32_t i = 0; i < GetTrackCount(); ++i) {
        if (CTrack* track = PeekTrack(i)) {
            const CObjectKeepAlive hold(*track);
            track->ApplyAtTime(t);
        }
    }
}

void CScenario::SetPaused(bool paused) {
    if (!IsPlaying())
        return;
    // Tracks hear of a real change only; repeating the same state does not reach them.
    if (paused_ != paused) {
        for (std::uint32_t i = 0; i < GetTrackCount(); ++i) {
            if (const std::shared_ptr<CTrack> track = GetTrack(i))
                track->SetPaused(paused);
        }
    }
    paused_ = paused;
}

void CScenario::ResetActionStartValues() {
    for (std::uint32_t i = 0; i < GetTrackCount(); ++i) {
        if (const std::shared_ptr<CTrack> track = GetTrack(i))
            track->ResetActionStartValues();
    }
}

bool CScenario::RunStartAndEndEvents() {
    RunEventActions(HasBit(kForward) ? kOnPlay : kOnPlayBackward);
    return RunEventActions(HasBit(kAutoLoop) ? kOnLoop : kOnEnd);
}

void CScenario::Raise(const std::string& event) {
    // The event's handlers may delete the scenario.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    FireTrigger(event);
    RunEventActions(event);
}

// Works on a stopped scenario too, as nothing here asks IsPlaying. With an end of 5, a forward
// Seek(3) moves the clock and the tracks to 3, while Seek(7) stops the tracks at 5 and raises the
// end event. Backward, the end is reached at 0, which negative times are raised to.
void CScenario::Seek(float t) {
    t = std::max(t, 0.0f);
    const float end = EndTime();
    const bool forward = HasBit(kForward);
    if (forward ? t < end : t > 0.0f) {
        time_ = t;
        for (std::uint32_t i = 0; i < GetTrackCount(); ++i) {
            if (CTrack* track = PeekTrack(i)) {
                const CObjectKeepAlive hold(*track);
                track->Seek(t);
            }
        }
        return;
    }
    time_ = forward ? end : 0.0f;
    for (std::uint32_t i = 0; i < GetTrackCount(); ++i) {
        if (const std::shared_ptr<CTrack> track = GetTrack(i))
            track->StopAt(time_);
    }
    // Cleared before the event is raised, so that a handler calling Play is not turned away as
    // already playing.
    SetBit(kPlaying, false);
    // A seek neither restarts a looping scenario nor deletes one.
    Raise(HasBit(kAutoLoop) ? kOnLoop : kOnEnd);
}

void CScenario::Replay() {
    if (!IsPlaying())
        return;
    // Play returns at once while the bit is set. Clearing it directly, not through Stop, spares
    // the tracks a pause just before they start again.
    SetBit(kPlaying, false);
    Play();
}

// Pauses the tracks but leaves the scenario's own paused_ as it is; Play and PlayBackward clear
// that and start the tracks again.
void CScenario::Stop() {
    SetBit(kPlaying, false);
    for (std::uint32_t i = 0; i < GetTrackCount(); ++i) {
        if (const std::shared_ptr<CTrack> track = GetTrack(i))
            track->SetPaused(true);
    }
}

bool CScenario::GetForwardDirectionProperty() const {
    bool forward = false;
    // Asks the property by the name given in RegisterMembers, not the bit. If the two names ever
    // differ, the answer is false whatever the direction.
    if (const std::shared_ptr<IProperty> property = FindProperty("Forward direction", ""))
        property->GetBool(forward);
    return forward;
}

bool CScenario::SetAutoLoop(bool on) {
    const bool previous = HasBit(kAutoLoop);
    SetBit(kAutoLoop, on);
    return previous;
}

// A backward start uses the cached duration_ as it stands, so after key edits ComputeDuration has
// to run first.
void CScenario::ResetToStart() {
    if (HasBit(kForward))
        time_ = 0.0f;
    else
        time_ = HasBit(kForceTime) ? forcedTime : duration_;
    for (std::uint32_t i = 0; i < GetTrackCount(); ++i) {
        if (const std::shared_ptr<CTrack> track = GetTrack(i)) {
            track->Seek(time_);
            track->ResetActionStartValues();
        }
    }
}

// Each early return leaves remainingSeconds untouched. With an end of 5 and the clock at 2, a
// forward run reports 3 and a backward run 2.
bool CScenario::IsAnimating(float& remainingSeconds) const {
    if (HasBit(kAutoLoop))
        return false;
    // A skip-only scenario counts only while its hierarchy is finishing animations, so outside a
    // hierarchy it never does.
    if (skipOnly_) {
        const CHierarchy* hierarchy = GetOwningHierarchy();
        if (hierarchy == nullptr || !hierarchy->IsFinishingAnimations())
            return false;
    }
    if (finishGuard_) {
        const CHierarchy* hierarchy = GetOwningHierarchy();
        if (hierarchy != nullptr && hierarchy->IsFinishingAnimations() && !hierarchy->IsFinishIncludingGuarded())
            return false;
    }
    if (!IsPlaying())
        return false;
    const float end = EndTime();
    remainingSeconds = HasBit(kForward) ? end - time_ : time_;
    return true;
}

// IsAnimating is the gate, so a looping scenario is not finished by this, nor by Rewind, which
// calls it. That is also why the event below is plainly kOnEnd.
void CScenario::StopAnimations() {
    float remaining = 0.0f;
    if (!IsAnimating(remaining))
        return;
    // Finishing a track or raising the event may drop the last owner, and members are still read
    // after both.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    float end = 0.0f;
    // Tells the tracks how the run ends: 1 forward, 0 backward, 2 at the forced time, whichever
    // way it plays.
    std::int32_t mode = 0;
    if (HasBit(kForceTime)) {
        end = forcedTime;
        mode = 2;
    } else {
        end = ComputeDuration();
        mode = HasBit(kForward) ? 1 : 0;
    }
    for (std::uint32_t i = 0; i < GetTrackCount(); ++i) {
        if (const std::shared_ptr<CTrack> track = GetTrack(i))
            track->Finish(end, mode);
    }
    SetBit(kPlaying, false);
    Raise(kOnEnd);
    if (HasBit(kAutoDelete))
        RequestDelete();
}

void CScenario::RequestDelete() {
    // Without a hierarchy there is nobody to ask.
    if (CHierarchy* hierarchy = GetOwningHierarchy())
        hierarchy->DeleteObject(GetSelf());
}

// One direct walk under way: the list it walks is the live one until the children change.
struct CScenario::STrackWalk {
    // Taken before the first change of the children and not replaced by later ones.
    std::vector<CHierarchyObject*> snapshot;
    bool snapshotTaken = false;
    // The walk that was under way when this one began, as when a track's frame updates the
    // scenario again.
    STrackWalk* outer = nullptr;
};

// Must run before the child list changes, as it copies the list in its present state. It goes
// through the whole chain, since each nested walk indexes the same live list. A walk that has its
// copy keeps it: a second copy would no longer match the index it has reached.
void CScenario::SnapshotTrackWalks() {
    for (STrackWalk* walk = trackWalk_; walk != nullptr; walk = walk->outer) {
        if (!walk->snapshotTaken) {
            walk->snapshot = GetChildren();
            walk->snapshotTaken = true;
        }
    }
}

[[gnu::always_inline]] inline bool CScenario::UpdateTracksDirectly(float seconds) {
    const std::vector<CHierarchyObject*>& live = GetChildren();
    // tracks_ holds the track children: with one child, a plain track, it is soleTrack_. The
    // walk visits it once, so a change of the children its frame makes leaves nothing to
    // snapshot for this walk.
    if (live.size() == 1 && soleTrack_ != nullptr) {
        if (soleTrack_->HasFrameWork())
            soleTrack_->UpdateAsPlainTrack(seconds);
        return true;
    }
    // tracks_ holds the track children: as many as the children, every child is one.
    if (live.size() != tracks_.size() || plainTracks_ != tracks_.size())
        return false;
    // The same visits as the hierarchy's walk: every child present at the start, in order,
    // the live list while it only reorders, the list as it was once a child comes or goes.
    STrackWalk walk;
    // The walk lies on the stack and is linked in for SnapshotTrackWalks to find. It must be
    // unlinked before the return, or trackWalk_ would point to a dead frame.
    walk.outer = trackWalk_;
    trackWalk_ = &walk;
    // Fixed at the start: a child added during the walk gets no frame from it. A snapshot has this
    // size as well, so the index stays within either list.
    const std::size_t count = live.size();
    for (std::size_t index = 0; index < count; ++index) {
        auto* track = static_cast<CTrack*>(walk.snapshotTaken ? walk.snapshot[index] : live[index]);
        // The walk passes by idle children, but a plain track never marks itself idle: its
        // frame has work exactly when HasFrameWork says so.
        if (track->HasFrameWork())
            track->UpdateAsPlainTrack(seconds);
    }
    trackWalk_ = walk.outer;
    return true;
}

// The children get their frame even when the scenario is stopped or paused; only the clock stands
// still then. They run before the clock moves, so the end event comes after the tracks' frame.
void CScenario::Update(float seconds) {
    if (!UpdateTracksDirectly(seconds))
        CHierarchyObject::Update(seconds);
    if (!IsPlaying() || paused_)
        return;
    if (HasBit(kForward)) {
        time_ += seconds;
        // Reads the cache where EndTime would ask every track each frame. Whoever changes keys
        // during play must call ComputeDuration for the new length to count.
        const float end = HasBit(kForceTime) ? forcedTime : duration_;
        if (time_ > end)
            EndPlayback();
    } else {
        time_ -= seconds;
        // Reaching 0 ends a backward run, whereas a forward run has to pass its end.
        if (time_ <= 0.0f)
            EndPlayback();
    }
}

void CScenario::EndPlayback() {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    // Remembered before Play, whose event actions may change the bit: the event raised at the
    // bottom has to tell how this run ended.
    const bool looping = HasBit(kAutoLoop);
    // Also clears kPlaying, without which the Play below would return at its guard.
    Stop();
    // Auto delete wins over looping: the scenario raises kOnEnd and is not started again.
    if (HasBit(kAutoDelete)) {
        Raise(kOnEnd);
        RequestDelete();
        return;
    }
    // Play puts the clock exactly on the start: the overshoot is dropped.
    if (HasBit(kAutoLoop))
        Play();
    // After a loop the scenario is already playing here, so the start event's actions have run
    // before kOnLoop, and a handler that calls Stop ends the new run.
    Raise(looping ? kOnLoop : kOnEnd);
}

// False means only that the class has no such event field. Without a script hook or a registered
// CActionLogic class no action runs, yet the answer is true.
bool CScenario::RunEventActions(const std::string& name) {
    const std::shared_ptr<CClassTypeInfo>& classInfo = GetClassTypeInfo();
    const std::shared_ptr<CClassField> field = classInfo ? classInfo->FindField("Events." + name) : nullptr;
    if (!field)
        return false;
    IScriptHook* hook = GetScriptHook();
    const std::shared_ptr<CClassTypeInfo> actionClass = FindClass("CActionLogic");
    if (hook != nullptr && actionClass) {
        // The loop goes over the group's snapshot, not the child list, because an action may add
        // or delete children.
        const CGroupSnapshot group(*this, field->GetName(), actionClass.get());
        for (CHierarchyObject* member : group.GetMembers()) {
            if (member != nullptr)
                hook->RunAction(*member);
        }
    }
    return true;
}

std::shared_ptr<CClassField> CScenario::FindLegacyField(const std::string& name, const std::string& group,
                                                        bool& outWhole) const {
    if (group.empty() && name == "Auo loop") {
        outWhole = false;
        return AutoLoopField();
    }
    return CHierarchyObject::FindLegacyField(name, group, outWhole);
}

void CScenario::AddChild(const std::shared_ptr<CHierarchyObject>& child) {
    if (!child)
        return;
    // Comes before the base's AddChild, while the list is still the one the walks started with.
    SnapshotTrackWalks();
    if (child->IsKindOf(CTrack::StaticClassInfo())) {
        tracks_.push_back(static_cast<CTrack*>(child.get()));
        const CHierarchyObject& added = *child;
        // Asks for the exact class, where IsKindOf above accepts derived ones. The direct walk
        // calls UpdateAsPlainTrack, which would bypass a frame that a derived track overrides.
        if (typeid(added) == typeid(CTrack))
            ++plainTracks_;
        KeepSoleTrack();
    }
    CHierarchyObject::AddChild(child);
}

// The mirrors are updated first, while the child surely still exists: its exact class is read
// through the reference, and the base may release the last owner. An index out of range touches no
// mirror and goes on to the base.
void CScenario::RemoveChildAt(std::size_t index) {
    const auto& children = GetChildren();
    if (index < children.size()) {
        SnapshotTrackWalks();
        const CHierarchyObject* child = children[index];
        const auto found = std::find_if(tracks_.begin(), tracks_.end(),
                                        [child](const CTrack* track) { return track == child; });
        if (found != tracks_.end()) {
            const CTrack& removed = **found;
            if (typeid(removed) == typeid(CTrack))
                --plainTracks_;
            tracks_.erase(found);
            KeepSoleTrack();
        }
    }
    CHierarchyObject::RemoveChildAt(index);
}

void CScenario::Destroy() {
    SnapshotTrackWalks();
    // Emptied before the base takes the children down, so that the raw pointers do not outlive the
    // tracks.
    tracks_.clear();
    plainTracks_ = 0;
    KeepSoleTrack();
    CHierarchyObject::Destroy();
}

namespace {

// Made by the parent's hierarchy through the raw form: the template's
// hierarchy would leave the copies its own while they hang under a parent of
// another one, and the XML form drops compact key stores.
std::shared_ptr<CScenario> CloneUnder(const std::shared_ptr<CScenario>& scenario,
                                      const std::shared_ptr<CHierarchyObject>& parent) {
    if (!scenario || !parent)
        return nullptr;
    CHierarchy* into = parent->GetOwningHierarchy();
    // Both sides must belong to a hierarchy, though not to the same one.
    if (scenario->GetOwningHierarchy() == nullptr || into == nullptr)
        return nullptr;
    const std::shared_ptr<CHierarchyObject> clone = into->CloneObject(scenario, parent);
    if (!clone || !clone->IsKindOf(CScenario::StaticClassInfo()))
        return nullptr;
    return std::static_pointer_cast<CScenario>(clone);
}

} // namespace

std::shared_ptr<CScenario> CloneScenarioInto(const std::shared_ptr<CScenario>& scenario,
                                             const std::shared_ptr<CHierarchyObject>& parent) {
    return CloneUnder(scenario, parent);
}

std::shared_ptr<CScenario> CloneScenarioByStream(const std::shared_ptr<CScenario>& scenario,
                                                 const std::shared_ptr<CHierarchyObject>& parent) {
    return CloneUnder(scenario, parent);
}

std::shared_ptr<CScenario> CScenario::CloneForTarget(const std::shared_ptr<CHierarchyObject>& parent,
                                                     const std::shared_ptr<CHierarchyObject>& target) {
    // An empty result means that the copy failed. An empty target still gives a copy, with its
    // tracks as cloned.
    const std::shared_ptr<CScenario> clone =
        CloneScenarioByStream(std::static_pointer_cast<CScenario>(GetSelf()), parent);
    if (!clone || !target)
        return clone;
    for (CHierarchyObject* child : clone->GetChildren()) {
        // Only the clone's direct track children are retargeted; its other children stay as
        // copied.
        if (child->IsKindOf(CTrack::StaticClassInfo()))
            static_cast<CTrack*>(child)->SetTargetObject(target);
    }
    return clone;
}

void CScenario::ScaleToDuration(float seconds) {
    ComputeDuration();
    // A length of 0 (or none at all) has nothing to scale from: the keys would land
    // on times that are no numbers.
    if (!(duration_ > 0.0f))
        return;
    // From 4 seconds to 6 the ratio is 1.5, and a key at 2 lands on 3.
    const double ratio = static_cast<double>(seconds) / static_cast<double>(duration_);
    for (std::uint32_t i = 0; i < GetTrackCount(); ++i) {
        const std::shared_ptr<CTrack> track = GetTrack(i);
        if (!track)
            continue;
        // One edit bracket spans all key moves of a track. No path may leave the loop between the
        // two calls, or the edit would stay open.
        track->BeginKeyEdit();
        for (std::uint32_t j = 0; j < track->GetKeyCount(); ++j) {
            float time = 0.0f;
            if (track->GetKeyTime(j, time))
                track->SetKeyTime(j, static_cast<float>(time * ratio));
        }
        track->EndKeyEdit();
    }
    // Refreshes the cache, as the key times it came from have moved.
    ComputeDuration();
}

void CScenario::ShiftKeys(float from, float delta) {
    // With a delta of -3 a key at 5 moves to 2, while one at 2 stops at 0. Several keys can thus
    // end up on the same time.
    const auto shifted = [delta](float time) { return std::max(time + delta, 0.0f); };
    for (std::uint32_t i = 0; i < GetTrackCount(); ++i) {
        const std::shared_ptr<CTrack> track = GetTrack(i);
        if (!track)
            continue;
        if (track->GetKeyCount() > 0) {
            track->BeginKeyEdit();
            // Starts one past the index found for from, so that key stays where it is. An index of
            // -1 gives 0, and all keys move.
            for (auto j = static_cast<std::uint32_t>(track->FindKeyIndex(from) + 1); j < track->GetKeyCount(); ++j) {
                float time = 0.0f;
                if (track->GetKeyTime(j, time))
                    track->SetKeyTime(j, shifted(time));
            }
            track->EndKeyEdit();
        }
        // Actions have their own index and get a second edit bracket. A track without any is not
        // opened for editing.
        if (track->GetActionCount() > 0) {
            track->BeginKeyEdit();
            for (auto j = static_cast<std::uint32_t>(track->FindActionIndex(from) + 1); j < track->GetActionCount();
                 ++j) {
                if (const std::shared_ptr<CAction> action = track->GetAction(j))
                    action->SetTimeOffset(shifted(action->GetTimeOffset()));
            }
            track->EndKeyEdit();
        }
    }
    ComputeDuration();
}

void CScenario::OnEnter() {
    CHierarchyObject::OnEnter();
    if (!HasBit(kAutostart))
        return;
    // Does nothing if the scenario already plays, but the autostart below is used up all the same.
    Play();
    if (HasBit(kAutostartOnce))
        SetBit(kAutostart, false);
}

void CScenario::OnLoaded() {
    CHierarchyObject::OnLoaded();
    if (!HasBit(kPlaying))
        return;
    // The playing bit is a registered field and can come in with the loaded data, while no track
    // has been started. It is cleared because Play would otherwise take the scenario as running.
    // Playback begins at the start of its direction.
    SetBit(kPlaying, false);
    Play();
}

} // namespace Velto
