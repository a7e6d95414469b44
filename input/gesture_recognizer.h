#pragma once
// The gesture recognizers: each watches the touches of one gesture sequence and decides, step
// by step, whether they form its gesture, reporting to its listener (the widgets input
// manager). Distances are centimetres in game pixels at the input service's density; times
// are milliseconds of the engine clock, differences taken modulo 2^32.
#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "input/gesture_event_info.h"
#include "input/input_types.h"

namespace Velto {

class IHighInputEventsListener;

using GestureKinds = std::set<std::int32_t>;

class IGestureRecognizer {
public:
    IGestureRecognizer(std::int32_t sequence, std::shared_ptr<IHighInputEventsListener> listener);
    virtual ~IGestureRecognizer();
    IGestureRecognizer(const IGestureRecognizer&) = delete;
    IGestureRecognizer& operator=(const IGestureRecognizer&) = delete;

    // Recognized, Ended, Cancelled or Failed.
    virtual bool IsFinished() const;
    // Kinds that must have failed before this one may be recognized.
    virtual GestureKinds GetRequiredFailures() const { return {}; }
    virtual GestureKinds GetExcludingGestures() const { return {}; }
    // While this one is active, these kinds fail when they ask to be recognized.
    virtual GestureKinds GetPreventedGestures() const { return {}; }
    // Continuous kinds that may keep running beside this one.
    virtual GestureKinds GetSimultaneousGestures() const { return {}; }
    virtual void ProcessTouches(const STouchInfo& touch) = 0;
    virtual void CheckTimeout(std::uint32_t) {}
    virtual void Reset() = 0;
    // From Pending only: a discrete gesture is Recognized, a continuous one Began.
    virtual void Recognize() = 0;
    virtual void RecognizeAlternate() { recognizeRequested_ = true; }
    // Possible or Pending become Failed, silently.
    virtual void Fail();
    // Discrete recognizers fail silently; continuous ones report the cancel from Began or Changed.
    virtual void Cancel();
    virtual vec2 GetStartPosition() const { return {}; }

    std::int32_t GetKind() const { return kind_; }
    std::int32_t GetState() const { return state_; }
    bool IsDiscrete() const { return discrete_; }
    bool RecognizesOnRequest() const { return recognizesOnRequest_; }
    bool IsRecognizeRequested() const { return recognizeRequested_; }
    std::int32_t GetSequence() const { return sequence_; }

protected:
    bool IsPossibleOrPending() const { return state_ == kGesturePossible || state_ == kGesturePending; }
    // A gesture that has not begun fails; a running one is cancelled.
    void FailOrCancel();
    bool IsRunning() const { return state_ == kGestureBegan || state_ == kGestureChanged; }
    void ReportTap(const vec2& position);
    void ReportBegan(SGestureEventInfo& event);
    void ReportChanged(SGestureEventInfo& event);
    void ReportEnded(SGestureEventInfo& event);
    void ReportCancelled(SGestureEventInfo& event);
    void ReportRecognized(SGestureEventInfo& event);
    void ReportToTarget(SGestureEventInfo& event);

    std::int32_t kind_ = -1;
    std::int32_t state_ = kGesturePossible;
    bool discrete_ = true;
    bool recognizesOnRequest_ = false;
    bool recognizeRequested_ = false;
    std::int32_t sequence_;
    std::shared_ptr<IHighInputEventsListener> listener_;
};

class CTapGestureRecognizer final : public IGestureRecognizer {
public:
    CTapGestureRecognizer(std::int32_t sequence, std::shared_ptr<IHighInputEventsListener> listener);
    void ProcessTouches(const STouchInfo& touch) override;
    void CheckTimeout(std::uint32_t now) override;
    void Reset() override;
    void Recognize() override;
    vec2 GetTouchDownPosition() const { return downPosition_; }

private:
    std::int32_t touch_ = -1;
    std::uint32_t downTime_ = 0;
    vec2 downPosition_;
    float maxMovement_;
};

class CTapFourGestureRecognizer final : public IGestureRecognizer {
public:
    CTapFourGestureRecognizer(std::int32_t sequence, std::shared_ptr<IHighInputEventsListener> listener);
    void ProcessTouches(const STouchInfo& touch) override;
    void CheckTimeout(std::uint32_t now) override;
    void Reset() override;
    void Recognize() override;

private:
    struct SSlot {
        std::int32_t touch = -1;
        std::uint32_t downTime = 0;
        vec2 downPosition;
    };
    std::array<SSlot, 4> slots_{};
    float maxMovement_;
};

class CDragGestureRecognizer : public IGestureRecognizer {
public:
    CDragGestureRecognizer(std::int32_t sequence, std::shared_ptr<IHighInputEventsListener> listener);
    GestureKinds GetRequiredFailures() const override;
    void ProcessTouches(const STouchInfo& touch) override;
    void CheckTimeout(std::uint32_t now) override;
    void Reset() override;
    void Recognize() override;
    // Also reports the failure to the target.
    void Fail() override;
    void Cancel() override;
    vec2 GetStartPosition() const override { return dragStart_; }
    const SDragGestureEventInfo& GetRecord() const { return record_; }

protected:
    std::int32_t secondTouch_ = -1;

private:
    SDragGestureEventInfo record_;
    std::int32_t touch_ = -1;
    vec2 dragStart_;
    vec2 secondStart_;
    std::uint32_t downTime_ = 0;
    float startDistance_;
    float secondTolerance_;
};

// A drag that starts only after the touch that began the sequence is lifted, and only on request.
class CSecondDragGestureRecognizer final : public CDragGestureRecognizer {
public:
    CSecondDragGestureRecognizer(std::int32_t sequence, std::shared_ptr<IHighInputEventsListener> listener);
    bool IsFinished() const override;
    GestureKinds GetRequiredFailures() const override;
    void ProcessTouches(const STouchInfo& touch) override;
    void Reset() override;

private:
    bool waiting_ = true;
};

// Tap an object to pick it up, tap again to put it down.
class CGrabGestureRecognizer final : public IGestureRecognizer {
public:
    CGrabGestureRecognizer(std::int32_t sequence, std::shared_ptr<IHighInputEventsListener> listener);
    GestureKinds GetPreventedGestures() const override { return {kGestureTap}; }
    void ProcessTouches(const STouchInfo& touch) override;
    void CheckTimeout(std::uint32_t now) override;
    void Reset() override;
    void Recognize() override;
    void Cancel() override;
    const SGrabGestureEventInfo& GetRecord() const { return record_; }

private:
    SGrabGestureEventInfo record_;
    std::int32_t touch_ = -1;
    CTapGestureRecognizer tap_;
    CDragGestureRecognizer drag_;
};

// The two touches of a pinch or a rotation.
struct STwoTouches {
    std::int32_t a = -1;
    std::int32_t b = -1;
    vec2 startA, startB, currentA, currentB;
    std::uint32_t downA = 0;
    std::uint32_t downB = 0;

    bool HasB() const { return b != -1; }
    // Adopts A, then B; false for a third touch.
    bool Adopt(std::int32_t touch);
    void Begin(const STouchInfo& touch);
    void Update(const STouchInfo& touch);
    float StartDistance() const;
    float CurrentDistance() const;
    vec2 Midpoint() const;
};

class CPinchGestureRecognizer final : public IGestureRecognizer {
public:
    CPinchGestureRecognizer(std::int32_t sequence, std::shared_ptr<IHighInputEventsListener> listener);
    GestureKinds GetRequiredFailures() const override { return {kGestureDrag}; }
    GestureKinds GetSimultaneousGestures() const override { return {kGestureRotation}; }
    void ProcessTouches(const STouchInfo& touch) override;
    void CheckTimeout(std::uint32_t now) override;
    void Reset() override;
    void Recognize() override;
    void Cancel() override;
    const SPinchGestureEventInfo& GetRecord() const { return record_; }

private:
    void Report(bool ended);

    SPinchGestureEventInfo record_;
    STwoTouches touches_;
    float threshold_;
};

class CRotationGestureRecognizer final : public IGestureRecognizer {
public:
    CRotationGestureRecognizer(std::int32_t sequence, std::shared_ptr<IHighInputEventsListener> listener);
    GestureKinds GetSimultaneousGestures() const override { return {kGesturePinch}; }
    void ProcessTouches(const STouchInfo& touch) override;
    void CheckTimeout(std::uint32_t now) override;
    void Reset() override;
    void Recognize() override;
    void Cancel() override;
    const SRotationGestureEventInfo& GetRecord() const { return record_; }

private:
    void Report(bool ended);

    SRotationGestureEventInfo record_;
    STwoTouches touches_;
};

class CFlickGestureRecognizer final : public IGestureRecognizer {
public:
    CFlickGestureRecognizer(std::int32_t sequence, std::shared_ptr<IHighInputEventsListener> listener);
    GestureKinds GetRequiredFailures() const override { return {kGestureTap}; }
    void ProcessTouches(const STouchInfo& touch) override;
    void CheckTimeout(std::uint32_t now) override;
    void Reset() override;
    void Recognize() override;
    vec2 GetVelocity() const { return velocity_; }

private:
    std::int32_t touch_ = -1;
    std::uint32_t downTime_ = 0;
    vec2 downPosition_;
    std::uint32_t flickTime_ = 0;
    vec2 flickPosition_;
    float direction_ = 0.0f;
    bool crossed_ = false;
    vec2 velocity_;
    float flickDistance_;
};

// The long press waits 300 ms before it is pending; the press is pending at once.
class CLongPressGestureRecognizer final : public IGestureRecognizer {
public:
    CLongPressGestureRecognizer(std::int32_t sequence, std::shared_ptr<IHighInputEventsListener> listener);
    GestureKinds GetRequiredFailures() const override { return {kGestureTap}; }
    void ProcessTouches(const STouchInfo& touch) override;
    void CheckTimeout(std::uint32_t now) override;
    void Reset() override;
    void Recognize() override;
    void Cancel() override;

private:
    SGestureEventInfo record_;
    std::int32_t touch_ = -1;
    std::uint32_t downTime_ = 0;
    float maxMovement_;
};

class CPressGestureRecognizer final : public IGestureRecognizer {
public:
    CPressGestureRecognizer(std::int32_t sequence, std::shared_ptr<IHighInputEventsListener> listener);
    void ProcessTouches(const STouchInfo& touch) override;
    void Reset() override;
    void Recognize() override;
    void Cancel() override;

private:
    SGestureEventInfo record_;
    std::int32_t touch_ = -1;
    float maxMovement_;
};

// Reports one touch as it comes.
class CSimpleTouchGestureRecognizer final : public IGestureRecognizer {
public:
    CSimpleTouchGestureRecognizer(std::int32_t sequence, std::shared_ptr<IHighInputEventsListener> listener);
    GestureKinds GetSimultaneousGestures() const override;
    void ProcessTouches(const STouchInfo& touch) override;
    void Reset() override;
    void Recognize() override;
    void Cancel() override;

private:
    SGestureEventInfo record_;
    std::int32_t touch_ = -1;
    vec2 downPosition_;
};

class CFirstTouchGestureRecognizer final : public IGestureRecognizer {
public:
    CFirstTouchGestureRecognizer(std::int32_t sequence, std::shared_ptr<IHighInputEventsListener> listener);
    void ProcessTouches(const STouchInfo& touch) override;
    void Reset() override;
    void Recognize() override;

private:
    vec2 position_;
};

// Three fingers go down one after the other and come up in the same order.
class COneTwoThreeGestureRecognizer final : public IGestureRecognizer {
public:
    COneTwoThreeGestureRecognizer(std::int32_t sequence, std::shared_ptr<IHighInputEventsListener> listener);
    void ProcessTouches(const STouchInfo& touch) override;
    void Reset() override;
    void Recognize() override;

private:
    std::vector<std::int32_t> touches_;
    std::array<bool, 4> down_{};
    std::int32_t step_ = 0;
};

// One recognizer of the kind, or none: user gestures (11 to 20) and unknown kinds have no
// creator.
std::shared_ptr<IGestureRecognizer> CreateGestureRecognizer(std::int32_t kind, std::int32_t sequence,
                                                            std::shared_ptr<IHighInputEventsListener> listener);

} // namespace Velto
