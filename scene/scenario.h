#pragma once
// CScenario: the timeline. Its children are tracks; it owns the clock,
// starts the tracks, watches its time against its length, and at the ends
// fires "OnEnd" or "OnLoop" (the trigger, then the event group's actions).
// It plays either way, loops, pauses, seeks, finishes early, starts when its
// hierarchy is entered and can delete itself when it ends.
#include "hierarchy/hierarchy_object.h"
#include "scene/track_parent.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CTrack;

class CScenario : public CHierarchyObject, public ITrackParent {
public:
    static constexpr std::uint32_t kAutostartOnce = 0x40;
    static constexpr std::uint32_t kAutoLoop = 0x80;
    static constexpr std::uint32_t kAutostart = 0x100;
    static constexpr std::uint32_t kPlaying = 0x4000;
    static constexpr std::uint32_t kAutoDelete = 0x80000;
    static constexpr std::uint32_t kForceTime = 0x100000;
    static constexpr std::uint32_t kForward = 0x200000;

    CScenario();

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    virtual void PlayFromEvent(const std::shared_ptr<CHierarchyObject>&, const std::shared_ptr<CHierarchyObject>&) {
        Play();
    }
    virtual std::uint32_t GetTrackCount() const { return static_cast<std::uint32_t>(tracks_.size()); }
    // Empty out of range.
    virtual std::shared_ptr<CTrack> GetTrack(std::uint32_t index) const;
    // The track GetTrack answers, uncounted: the caller holds it while it runs anything.
    CTrack* PeekTrack(std::uint32_t index) const;
    // A playing scenario is not restarted (Replay is the restart).
    virtual void Play();
    virtual void PlayBackward();
    virtual void PlayForward();
    virtual void ChangeDirection();
    virtual void SetDirection(bool forward);
    virtual float GetTimeIndicator() const { return timeIndicator; }
    virtual void SetTimeIndicator(float t) { timeIndicator = t; }
    virtual float GetTime() const { return time_; }
    // The clock only; no track moves and no event fires.
    void SetTime(float t) { time_ = t; }
    // The cached length; Play, Seek and finishing refresh it.
    virtual float GetDuration() const { return duration_; }
    virtual void SetAutoDelete(bool on) { SetBit(kAutoDelete, on); }
    virtual void ApplyTracksAt(float t);
    virtual void Pause() { SetPaused(true); }
    // Nothing on a stopped scenario.
    virtual void SetPaused(bool paused);
    virtual void Unpause() { SetPaused(false); }
    virtual void ResetActionStartValues();
    // The start event, then "OnLoop" or "OnEnd", without triggers; the second run's answer.
    virtual bool RunStartAndEndEvents();
    virtual float ComputeDuration() const;
    virtual void Rewind() { StopAnimations(); }
    virtual void Seek(float t);
    virtual void Replay();
    // The time, the pause and the tracks' values stay; no event.
    virtual void Stop();
    virtual bool IsPlaying() const { return HasBit(kPlaying); }
    virtual bool IsPaused() const { return paused_; }
    virtual bool GetForwardDirectionProperty() const;
    virtual void SetForwardFlag(bool forward) { SetBit(kForward, forward); }
    virtual bool IsAutoLoop() const { return HasBit(kAutoLoop); }
    virtual void SetSkipOnly(bool on) { skipOnly_ = on; }
    // While set, a finish-all pass of the hierarchy that does not include guarded objects
    // neither counts nor finishes this scenario; a direct finish still does.
    void SetFinishGuard(bool on) { finishGuard_ = on; }
    bool HasFinishGuard() const { return finishGuard_; }
    // Every key time times d / duration; the value actions stay. Nothing on a
    // scenario whose duration is 0.
    virtual void ScaleToDuration(float seconds);
    // Keys and actions after the time `from` move by delta, never below 0.
    virtual void ShiftKeys(float from, float delta);
    // A stream clone under the parent whose tracks animate the target; with
    // an empty target the tracks keep the template's. Empty without a parent.
    virtual std::shared_ptr<CScenario> CloneForTarget(const std::shared_ptr<CHierarchyObject>& parent,
                                                      const std::shared_ptr<CHierarchyObject>& target);
    bool AllowsCompactTracks() const override { return true; }

    // The previous state of the bit.
    bool SetAutoLoop(bool on);
    // The clock to the start of the current direction, without playing.
    void ResetToStart();

    float GetForcedTime() const { return forcedTime; }
    void SetForcedTime(float t) { forcedTime = t; }
    bool HasBit(std::uint32_t bit) const { return (objectFlags_ & bit) != 0; }
    void SetBit(std::uint32_t bit, bool on) { objectFlags_ = on ? (objectFlags_ | bit) : (objectFlags_ & ~bit); }

    // False while looping, stopped, or skip-only outside a skip; a paused
    // scenario still counts.
    bool IsAnimating(float& remainingSeconds) const override;
    using CHierarchyObject::IsAnimating;
    void StopAnimations() override;
    void RemoveChildAt(std::size_t index) override;
    void AddChild(const std::shared_ptr<CHierarchyObject>& child) override;
    void Destroy() override;
    // True whenever the event group exists, whatever its actions answered.
    bool RunEventActions(const std::string& name) override;
    void Update(float seconds) override;
    // "Auo loop", the older name, is "Auto loop".
    std::shared_ptr<CClassField> FindLegacyField(const std::string& name, const std::string& group,
                                                 bool& outWhole) const override;
    void OnEnter() override;
    void OnLoaded() override;

private:
    // Layout: what a frame reads of its own lies in the line after the base's walk line, right
    // behind the track parent's table; checked below the class.
    struct STrackWalk;
    STrackWalk* trackWalk_ = nullptr;
    float time_ = 0.0f;
    mutable float duration_ = 0.0f;
    // How many of tracks_ are of the class CTrack itself, whose frame the direct walk may call.
    std::uint32_t plainTracks_ = 0;
    bool paused_ = false;
    bool skipOnly_ = false;
    bool finishGuard_ = false;
    // The track when tracks_ holds one, of the class CTrack itself; null otherwise.
    CTrack* soleTrack_ = nullptr;
    std::vector<CTrack*> tracks_;

public:
    float timeIndicator = 0.0f;
    float forcedTime = 10.0f;

private:
    float EndTime() const;
    // The trigger, then the actions of the same name.
    void Raise(const std::string& event);
    void StartTracks();
    void EndPlayback();
    void RequestDelete();
    // The walk over the children when every child is a plain track: each track's frame called
    // directly, those with nothing to play passed by. False (nothing done) otherwise.
    bool UpdateTracksDirectly(float seconds);
    // Before the children change: the direct walks under way go on over the list they started with.
    void SnapshotTrackWalks();
    // After tracks_ or plainTracks_ changed.
    void KeepSoleTrack() { soleTrack_ = tracks_.size() == 1 && plainTracks_ == 1 ? tracks_.front() : nullptr; }


    friend struct SScenarioLayout;
};

// A frame's own reads, from the walk under way to the sole track, in the line after the base's
// walk line; a frame over more tracks reads the track list's ends in the next.
struct SScenarioLayout {
    static constexpr std::size_t kFrameLine = SHierarchyObjectLayout::kWalkLine + SHierarchyObjectLayout::kLineBytes;
    static constexpr std::size_t FrameBegin() { return VELTO_FIELD_OFFSET(CScenario, trackWalk_); }
    static constexpr std::size_t FrameEnd() { return VELTO_FIELD_OFFSET(CScenario, soleTrack_) + sizeof(void*); }
};
static_assert(SScenarioLayout::FrameBegin() >= SScenarioLayout::kFrameLine &&
                  SScenarioLayout::FrameEnd() <= SScenarioLayout::kFrameLine + SHierarchyObjectLayout::kLineBytes,
              "a scenario's frame over one track reads one line of its own");

// The template and its subtree copied under the parent by the parent's
// hierarchy through the stream clone, compact key stores included. Empty
// when either is missing or outside a hierarchy, or the copy is no scenario.
// The two names are the two ways the rest of the program asks for a copy;
// they copy alike.
std::shared_ptr<CScenario> CloneScenarioInto(const std::shared_ptr<CScenario>& scenario,
                                             const std::shared_ptr<CHierarchyObject>& parent);
std::shared_ptr<CScenario> CloneScenarioByStream(const std::shared_ptr<CScenario>& scenario,
                                                 const std::shared_ptr<CHierarchyObject>& parent);

} // namespace Velto
