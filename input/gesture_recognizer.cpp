/*
 * Turns touch events into gestures, with one small state machine for each gesture kind.
 * ProcessTouches and CheckTimeout take a recognizer from possible to pending or failed. A pending
 * gesture is announced to the listener when the owner calls Recognize, which lets the owner settle
 * rival gestures first. Discrete kinds then finish as recognized, while continuous ones go on
 * reporting from ProcessTouches until they end or are cancelled. A finished recognizer needs Reset
 * before it can serve again, apart from the second drag, which resets itself.
 */
#include "input/gesture_recognizer.h"

#include <cmath>
#include <numbers>

#include "input/high_input_events_listener.h"
#include "input/input.h"

namespace Velto {

namespace {

// Longest time between down and up for a tap. The tests use a strict greater-than, so a touch of
// exactly 600 ms still passes.
constexpr std::uint32_t kTapMilliseconds = 600;
// Time a drag, pinch, rotation or flick has to take shape. For the two-finger gestures it runs
// from the moment the second finger went down.
constexpr std::uint32_t kStartMilliseconds = 1000;
// A finger must stay down longer than this before the long press becomes pending.
constexpr std::uint32_t kLongPressMilliseconds = 300;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// Ten degrees in radians, about 0.175: the turn two fingers must make before a rotation becomes
// pending.
const float kRotationThreshold = std::numbers::pi_v<float> * 10.0f / 180.0f;
// Radians, about 30 degrees: how far a flick may stray to either side of its first direction.
constexpr float kFlickWander = 0.5236f;

// Gives a length in pixels, so that thresholds keep their physical size on screens of different
// density. The constructors call it once and store the result; a recognizer keeps its thresholds
// for life.
float Centimetres(float amount) { return amount * GetPixelsPerCentimetre(); }

// Unsigned subtraction stays right when the millisecond clock wraps: now 5 and then 4294967291
// give 10. A then that is later than now comes out as a huge number and so counts as expired.
std::uint32_t Elapsed(std::uint32_t now, std::uint32_t then) { return now - then; }

float Distance(const vec2& a, const vec2& b) { return std::hypot(a.x - b.x, a.y - b.y); }

vec2 Minus(const vec2& a, const vec2& b) { return {a.x - b.x, a.y - b.y}; }

// Angle in [0, 2π), y pointing down.
float Angle(const vec2& v) {
    // Negating y makes angles grow counter-clockwise as seen on the screen: the vector (0, -1),
    // which points up, gives π/2.
    const float angle = std::atan2(-v.y, v.x);
    // atan2 returns negative angles for the lower half of the screen; one turn is added there, so
    // −π/2 becomes 3π/2.
    return angle < 0.0f ? angle + kTwoPi : angle;
}

// From the +y axis, in (−π, π].
float Direction(const vec2& v) {
    vec2 unit;
    unit.SetNormalized(v);
    // The arguments are swapped on purpose: with x first, the vector (0, 1) gives 0 and (1, 0)
    // gives π/2.
    return std::atan2(unit.x, unit.y);
}

} // namespace

// ---- the interface -------------------------------------------------------------------------

IGestureRecognizer::IGestureRecognizer(std::int32_t sequence, std::shared_ptr<IHighInputEventsListener> listener)
    : sequence_(sequence), listener_(std::move(listener)) {}

IGestureRecognizer::~IGestureRecognizer() = default;

// Possible, pending, began and changed are the states that count as unfinished here. The second
// drag overrides this, since it also counts as finished while idle.
bool IGestureRecognizer::IsFinished() const {
    return state_ == kGestureRecognized || state_ == kGestureEnded || state_ == kGestureCancelled ||
           state_ == kGestureFailed;
}

// Failing is for a gesture that has not begun. A running or finished one is left as it is, and the
// listener is told nothing here.
void IGestureRecognizer::Fail() {
    if (IsPossibleOrPending())
        state_ = kGestureFailed;
}

// The plain form ends in failed and reports nothing. Recognizers that send Began have their own
// version, which ends in cancelled and tells the listener, so that a Began is followed by a
// closing report.
void IGestureRecognizer::Cancel() { state_ = kGestureFailed; }

// Used where the same event, such as an unexpected extra finger, must stop the gesture in whatever
// state it is. A gesture that was not announced fails; otherwise Cancel decides what has to be
// reported.
void IGestureRecognizer::FailOrCancel() {
    if (IsPossibleOrPending())
        Fail();
    else
        Cancel();
}

// The listener may be null, here and in the other reports. The grab relies on this: its inner tap
// and drag are built without a listener and run through their states in silence.
void IGestureRecognizer::ReportTap(const vec2& position) {
    if (listener_)
        listener_->OnGestureTap(sequence_, position);
}
void IGestureRecognizer::ReportBegan(SGestureEventInfo& event) {
    if (listener_)
        listener_->OnGestureBegan(sequence_, &event);
}
void IGestureRecognizer::ReportChanged(SGestureEventInfo& event) {
    if (listener_)
        listener_->OnGestureChanged(sequence_, &event);
}
// The listener gets a pointer to the recognizer's own record, so what it writes there is seen
// after the call. The grab reads keepGrabbing back in this way.
void IGestureRecognizer::ReportEnded(SGestureEventInfo& event) {
    if (listener_)
        listener_->OnGestureEnded(sequence_, &event);
}
void IGestureRecognizer::ReportCancelled(SGestureEventInfo& event) {
    if (listener_)
        listener_->OnGestureCancelled(sequence_, &event);
}
void IGestureRecognizer::ReportRecognized(SGestureEventInfo& event) {
    if (listener_)
        listener_->OnGestureRecognized(sequence_, &event);
}
// Goes to the target instead of through one of the Began to Cancelled calls. The drag uses it when
// it fails before it began.
void IGestureRecognizer::ReportToTarget(SGestureEventInfo& event) {
    if (listener_)
        listener_->DispatchToTarget(sequence_, &event);
}

// ---- tap -----------------------------------------------------------------------------------

CTapGestureRecognizer::CTapGestureRecognizer(std::int32_t sequence,
                                             std::shared_ptr<IHighInputEventsListener> listener)
    : IGestureRecognizer(sequence, std::move(listener)), maxMovement_(Centimetres(0.4f)) {
    Reset();
}

void CTapGestureRecognizer::Reset() {
    kind_ = kGestureTap;
    state_ = kGesturePossible;
    discrete_ = true;
    // -1 means that no finger is bound yet. The next touch event binds its id, and from then on
    // events with another id are treated as a second finger.
    touch_ = -1;
    downTime_ = 0;
    downPosition_ = {};
}

// Follows one finger from down to up. The tap becomes pending when the finger lifts within 0.4 cm
// and 600 ms of where and when it went down: 0.3 cm after 500 ms passes, while 0.3 cm after 601 ms
// fails.
void CTapGestureRecognizer::ProcessTouches(const STouchInfo& touch) {
    if (state_ == kGestureRecognized || state_ == kGestureCancelled || state_ == kGestureFailed)
        return;
    if (touch_ == -1)
        touch_ = touch.id;
    // A second finger rules the tap out, even if the first one has not moved.
    if (touch.id != touch_) {
        Fail();
        return;
    }
    // Worked out before a Begin stores its new down point, so the value means nothing for that
    // phase. Move and End are the cases that read it.
    const bool outside = Distance(touch.position, downPosition_) > maxMovement_ ||
                         Elapsed(touch.time, downTime_) > kTapMilliseconds;
    switch (touch.phase) {
    case kTouchCancel: state_ = kGestureFailed; break;
    case kTouchBegin:
        downPosition_ = touch.position;
        downTime_ = touch.time;
        break;
    case kTouchMove:
        if (state_ == kGesturePossible && outside)
            Fail();
        break;
    case kTouchEnd:
        if (state_ == kGesturePossible) {
            if (outside)
                Fail();
            else
                state_ = kGesturePending;
        }
        break;
    default: Fail(); break;
    }
}

// A finger held still may send no events, so the time limit has to be checked from outside as
// well. A pending tap is not touched: its finger has already lifted in time.
void CTapGestureRecognizer::CheckTimeout(std::uint32_t now) {
    if (state_ == kGesturePossible && Elapsed(now, downTime_) > kTapMilliseconds)
        Fail();
}

void CTapGestureRecognizer::Recognize() {
    if (state_ != kGesturePending)
        return;
    state_ = kGestureRecognized;
    // The point where the finger went down is reported, not where it lifted, so small slips do not
    // shift the tap.
    ReportTap(downPosition_);
}

// ---- four-finger tap -----------------------------------------------------------------------

CTapFourGestureRecognizer::CTapFourGestureRecognizer(std::int32_t sequence,
                                                     std::shared_ptr<IHighInputEventsListener> listener)
    : IGestureRecognizer(sequence, std::move(listener)), maxMovement_(Centimetres(0.4f)) {
    Reset();
}

void CTapFourGestureRecognizer::Reset() {
    kind_ = kGestureFourTap;
    discrete_ = true;
    state_ = kGesturePossible;
    slots_ = {};
}

void CTapFourGestureRecognizer::ProcessTouches(const STouchInfo& touch) {
    if (state_ == kGestureRecognized || state_ == kGestureFailed)
        return;
    SSlot* slot = nullptr;
    // Finds the finger's slot or gives it the first free one. Slots fill from the front and are
    // not freed before Reset, so a taken last slot means that four fingers have been seen.
    for (SSlot& each : slots_) {
        if (each.touch == touch.id) {
            slot = &each;
            break;
        }
        if (each.touch == -1) {
            each.touch = touch.id;
            slot = &each;
            break;
        }
    }
    // A fifth finger finds no slot and spoils the gesture.
    if (slot == nullptr) {
        Fail();
        return;
    }
    const bool outside = Distance(touch.position, slot->downPosition) > maxMovement_ ||
                         Elapsed(touch.time, slot->downTime) > kTapMilliseconds;
    switch (touch.phase) {
    case kTouchCancel: state_ = kGestureFailed; break;
    case kTouchBegin:
        slot->downPosition = touch.position;
        slot->downTime = touch.time;
        break;
    case kTouchMove:
        if (state_ == kGesturePossible && outside)
            Fail();
        break;
    case kTouchEnd:
        if (state_ == kGesturePossible) {
            // The first finger to lift decides. With all four down and this finger within its
            // limits the tap becomes pending, and the lifts of the other three change nothing.
            // With three fingers down, slots_[3] is still free and the lift fails the gesture.
            const bool allTaken = slots_[3].touch != -1;
            if (!allTaken || outside)
                Fail();
            else
                state_ = kGesturePending;
        }
        break;
    default: Fail(); break;
    }
}

// A slot no touch has taken counts with time 0: all four must be down by the first check.
void CTapFourGestureRecognizer::CheckTimeout(std::uint32_t now) {
    if (state_ != kGesturePossible)
        return;
    for (const SSlot& slot : slots_) {
        // Fingers are timed one by one from their own down time, so a single finger held for more
        // than 600 ms fails the whole gesture.
        if (Elapsed(now, slot.downTime) > kTapMilliseconds) {
            Fail();
            return;
        }
    }
}

void CTapFourGestureRecognizer::Recognize() {
    if (state_ != kGesturePending)
        return;
    state_ = kGestureRecognized;
    SGestureEventInfo event;
    event.kind = kGestureFourTap;
    event.state = kGestureRecognized;
    // The first slot belongs to the first finger seen, and its down point stands for all four.
    event.position = slots_[0].downPosition;
    ReportRecognized(event);
}

// ---- drag ----------------------------------------------------------------------------------

CDragGestureRecognizer::CDragGestureRecognizer(std::int32_t sequence,
                                               std::shared_ptr<IHighInputEventsListener> listener)
    : IGestureRecognizer(sequence, std::move(listener)),
      startDistance_(Centimetres(0.1f)),
      secondTolerance_(Centimetres(0.5f)) {
    kind_ = kGestureDrag;
    discrete_ = false;
    record_.kind = kGestureDrag;
    // Cancelled in the record while state_ is possible marks a drag that no finger has started. A
    // Begin writes possible here, and CheckTimeout asks for that before it measures any time.
    record_.state = kGestureCancelled;
    record_.renderGroup = 7;
}

GestureKinds CDragGestureRecognizer::GetRequiredFailures() const {
    return {kGestureTap, kGestureLongPress, kGesturePress};
}

// Positions are left as they are.
void CDragGestureRecognizer::Reset() {
    state_ = kGesturePossible;
    discrete_ = false;
    kind_ = kGestureDrag;
    record_.kind = kGestureDrag;
    record_.state = kGestureCancelled;
    touch_ = secondTouch_ = -1;
}


void CDragGestureRecognizer::ProcessTouches(const STouchInfo& touch) {
    if (touch_ == -1)
        touch_ = touch.id;
    // A second finger may rest on the screen while the first one drags. It must stay within 0.5 cm
    // of where it was first seen; moving further, or a third finger, fails or cancels the drag.
    // Its events stop here and do not move the drag.
    if (touch.id != touch_) {
        if (secondTouch_ == -1) {
            secondTouch_ = touch.id;
            secondStart_ = touch.position;
        } else if (touch.id != secondTouch_ || Distance(touch.position, secondStart_) > secondTolerance_) {
            FailOrCancel();
        }
        return;
    }
    // The translation must be taken before the position is overwritten, or it would be zero. A
    // finger going from x 10 to 14 to 19 gives steps of 4 and then 5.
    auto follow = [this, &touch] {
        record_.translation = Minus(touch.position, record_.position);
        record_.position = touch.position;
        record_.velocity = touch.velocity;
    };
    switch (touch.phase) {
    case kTouchBegin:
        record_.state = kGesturePossible;
        state_ = kGesturePossible;
        // Also stores dragStart_, which the start-distance test measures from and which Recognize
        // reports as the place where the drag began.
        record_.position = record_.startPosition = dragStart_ = touch.position;
        record_.velocity = {};
        downTime_ = touch.time;
        break;
    case kTouchMove:
        if (state_ == kGesturePossible) {
            record_.position = touch.position;
            record_.velocity = touch.velocity;
            // A failed drag stays failed: the start-distance test must not make it pending again.
            if (Elapsed(touch.time, downTime_) > kStartMilliseconds) {
                Fail();
                return;
            }
            if (Distance(dragStart_, record_.position) > startDistance_)
                state_ = kGesturePending;
        } else if (state_ == kGesturePending) {
            record_.position = touch.position;
            record_.velocity = touch.velocity;
        } else if (IsRunning()) {
            record_.state = state_ = kGestureChanged;
            follow();
            ReportChanged(record_);
        }
        break;
    case kTouchEnd:
        // A finger lifted before Recognize was called gives no drag, even if it had moved far
        // enough.
        if (IsPossibleOrPending()) {
            Fail();
        } else if (IsRunning()) {
            record_.state = state_ = kGestureEnded;
            // The last step is taken in before the report, so Ended carries the movement made
            // since the last Changed.
            follow();
            ReportEnded(record_);
        }
        break;
    case kTouchCancel:
        if (IsPossibleOrPending())
            Fail();
        else if (IsRunning())
            Cancel();
        break;
    default: Cancel(); break;
    }
}

// Fails a finger that rests without dragging for more than a second. Once the drag is pending
// there is no time limit here.
void CDragGestureRecognizer::CheckTimeout(std::uint32_t now) {
    if (state_ == kGesturePossible && record_.state == kGesturePossible &&
        Elapsed(now, downTime_) > kStartMilliseconds)
        Fail();
}

// Announces the drag as if it had been recognized at once: Began at the down point with no
// movement, then a Changed that holds the whole way so far. With a start at (100, 50) and the
// finger now at (108, 50), the Changed carries a translation of (8, 0), so the translations add up
// to the full movement.
void CDragGestureRecognizer::Recognize() {
    if (state_ != kGesturePending)
        return;
    record_.state = state_ = kGestureBegan;
    // Saved first because the Began report below overwrites both fields of the shared record.
    const vec2 savedPosition = record_.position;
    const vec2 savedVelocity = record_.velocity;
    record_.position = dragStart_;
    record_.translation = {};
    record_.velocity = {};
    ReportBegan(record_);
    if (savedPosition.x != dragStart_.x || savedPosition.y != dragStart_.y) {
        record_.state = state_ = kGestureChanged;
        record_.position = savedPosition;
        record_.translation = Minus(savedPosition, dragStart_);
        record_.velocity = savedVelocity;
        ReportChanged(record_);
    }
}

// Unlike the plain form, a failed drag is passed on to the target. The state test keeps this to
// one message, since a failed drag is no longer possible or pending.
void CDragGestureRecognizer::Fail() {
    if (!IsPossibleOrPending())
        return;
    record_.state = state_ = kGestureFailed;
    ReportToTarget(record_);
}

// Leaves the last position in the record but clears translation and velocity, so a listener that
// adds up movement gets none from the cancel.
void CDragGestureRecognizer::Cancel() {
    if (!IsRunning())
        return;
    record_.state = state_ = kGestureCancelled;
    record_.translation = {};
    record_.velocity = {};
    ReportCancelled(record_);
}

// ---- second drag ---------------------------------------------------------------------------

CSecondDragGestureRecognizer::CSecondDragGestureRecognizer(std::int32_t sequence,
                                                           std::shared_ptr<IHighInputEventsListener> listener)
    : CDragGestureRecognizer(sequence, std::move(listener)) {
    // The base constructor has just written the kind of the plain drag, so this one must be set
    // afterwards. Reset has the same order for the same reason. record_.kind is left as the base
    // set it.
    kind_ = kGestureSecondDrag;
    recognizesOnRequest_ = true;
}

// While nothing has been dragged, the recognizer counts as finished although it can still start.
// An idle second drag therefore does not look like a gesture in progress.
bool CSecondDragGestureRecognizer::IsFinished() const {
    return state_ == kGesturePossible || CDragGestureRecognizer::IsFinished();
}

// Adds the grab and the plain drag to the kinds that the plain drag already yields to.
GestureKinds CSecondDragGestureRecognizer::GetRequiredFailures() const {
    return {kGestureTap, kGestureLongPress, kGesturePress, kGestureGrab, kGestureDrag};
}

void CSecondDragGestureRecognizer::Reset() {
    CDragGestureRecognizer::Reset();
    kind_ = kGestureSecondDrag;
    recognizesOnRequest_ = true;
}

// The first lifted touch arms it; every lifted touch resets it for the next.
void CSecondDragGestureRecognizer::ProcessTouches(const STouchInfo& touch) {
    // Until a finger has lifted once, touches do not reach the drag logic. The base sees the
    // lifting event before the Reset below, and this order matters: a running drag must report
    // Ended before its state goes back to possible.
    if (!waiting_)
        CDragGestureRecognizer::ProcessTouches(touch);
    // The lift of the finger that the base tolerates as a resting second one does not reset the
    // drag.
    if (touch.id != secondTouch_ && (touch.phase == kTouchEnd || touch.phase == kTouchCancel)) {
        waiting_ = false;
        Reset();
    }
}

// ---- grab ----------------------------------------------------------------------------------

CGrabGestureRecognizer::CGrabGestureRecognizer(std::int32_t sequence,
                                               std::shared_ptr<IHighInputEventsListener> listener)
    : IGestureRecognizer(sequence, std::move(listener)), tap_(sequence, nullptr), drag_(sequence, nullptr) {
    Reset();
}

// The inner recognizers keep their state.
void CGrabGestureRecognizer::Reset() {
    // A fresh record also clears what the last grab left behind: translation, grab point,
    // keepGrabbing and drop target.
    record_ = SGrabGestureEventInfo{};
    record_.kind = kGestureGrab;
    record_.state = kGesturePossible;
    record_.button = 3;
    record_.renderGroup = 7;
    record_.endMarker = 0;
    kind_ = kGestureGrab;
    state_ = kGesturePossible;
    discrete_ = false;
    touch_ = -1;
}

// A tap picks the object up and a further tap puts it down, with no finger held in between. While
// possible, the inner tap decides whether a grab becomes pending. While running, a completed tap
// ends the grab, and a press that turns into a drag cancels it.
void CGrabGestureRecognizer::ProcessTouches(const STouchInfo& touch) {
    if (state_ == kGestureEnded || state_ == kGestureCancelled || state_ == kGestureFailed)
        return;
    if (touch_ == -1)
        touch_ = touch.id;
    if (touch.id != touch_) {
        FailOrCancel();
    } else if (state_ == kGesturePossible) {
        tap_.ProcessTouches(touch);
        if (tap_.GetState() == kGesturePending) {
            record_.translation = {};
            record_.position = touch.position;
            // The place where the tap went down is kept apart from the position, which is where it
            // was lifted.
            record_.grabPoint = tap_.GetTouchDownPosition();
            state_ = kGesturePending;
            // The inner tap is made ready at once, because the same recognizer will judge the tap
            // that ends the grab.
            tap_.Reset();
        } else if (tap_.GetState() == kGestureFailed || tap_.GetState() == kGestureCancelled) {
            Fail();
        }
    } else if (IsRunning()) {
        // Between two taps the inner recognizers may have failed through pointer moves or the time
        // check. A new press has to start them afresh, or a failed tap would ignore it and the
        // grab could not be ended.
        if (touch.phase == kTouchBegin) {
            tap_.Reset();
            drag_.Reset();
        }
        tap_.ProcessTouches(touch);
        drag_.ProcessTouches(touch);
        // Both conditions are needed. After 0.2 cm the inner drag is pending but the tap is still
        // open, so the grab goes on; after 0.5 cm the tap has failed too and the press is taken as
        // a drag. The inner drag is not recognized, so it stays pending.
        if (drag_.GetState() == kGesturePending && tap_.GetState() == kGestureFailed) {
            Cancel();
        } else if (tap_.GetState() == kGesturePending) {
            record_.translation = {};
            record_.position = touch.position;
            record_.state = state_ = kGestureEnded;
            // Cleared before the report, so that a true value found afterwards is the listener's
            // answer to this very Ended.
            record_.keepGrabbing = false;
            record_.endMarker = 0;
            ReportEnded(record_);
            tap_.Reset();
            // The listener keeps the object on the pointer.
            if (record_.keepGrabbing) {
                // Back to changed, which counts as running, so the next tap can end the grab
                // again.
                record_.state = state_ = kGestureChanged;
                record_.keepGrabbing = false;
            }
        }
    }
    // The finger is let go after each press, so the tap that drops the object may come with a
    // different touch id than the one that picked it up.
    if (touch.phase == kTouchEnd || touch.phase == kTouchCancel)
        touch_ = -1;
}

// Only the inner tap is timed. If it runs out while the grab is still possible, the grab itself
// fails at the next touch event, when ProcessTouches looks at the tap's state.
void CGrabGestureRecognizer::CheckTimeout(std::uint32_t now) { tap_.CheckTimeout(now); }

void CGrabGestureRecognizer::Recognize() {
    if (state_ != kGesturePending)
        return;
    record_.state = state_ = kGestureBegan;
    ReportBegan(record_);
}

void CGrabGestureRecognizer::Cancel() {
    if (!IsRunning())
        return;
    record_.state = state_ = kGestureCancelled;
    // An answer left from an earlier report must not look like a wish to keep the object.
    record_.keepGrabbing = false;
    ReportCancelled(record_);
}

// ---- pinch and rotation --------------------------------------------------------------------

bool STwoTouches::Adopt(std::int32_t touch) {
    // The first id becomes a and the next different one b. With fingers 5 and 9 taken, 12 gets
    // false and the caller stops its gesture. Ids stay bound after a finger lifts, until Reset
    // puts both back to -1.
    if (a == -1)
        a = touch;
    else if (touch != a && b == -1)
        b = touch;
    return touch == a || touch == b;
}

// Start and current are set together, so a finger that has just landed has not moved yet. The two
// down times are separate because the callers time their gestures from the second finger.
void STwoTouches::Begin(const STouchInfo& touch) {
    if (touch.id == a) {
        startA = currentA = touch.position;
        downA = touch.time;
    } else {
        startB = currentB = touch.position;
        downB = touch.time;
    }
}

// An id that is not a is taken for b, so this may be called only after Adopt has accepted the
// touch.
void STwoTouches::Update(const STouchInfo& touch) {
    if (touch.id == a)
        currentA = touch.position;
    else
        currentB = touch.position;
}

float STwoTouches::StartDistance() const { return Distance(startA, startB); }
float STwoTouches::CurrentDistance() const { return Distance(currentA, currentB); }
vec2 STwoTouches::Midpoint() const { return {(currentA.x + currentB.x) * 0.5f, (currentA.y + currentB.y) * 0.5f}; }

CPinchGestureRecognizer::CPinchGestureRecognizer(std::int32_t sequence,
                                                 std::shared_ptr<IHighInputEventsListener> listener)
    : IGestureRecognizer(sequence, std::move(listener)), threshold_(Centimetres(0.1f)) {
    Reset();
}

void CPinchGestureRecognizer::Reset() {
    state_ = kGesturePossible;
    discrete_ = false;
    kind_ = kGesturePinch;
    record_.kind = kGesturePinch;
    record_.state = kGestureCancelled;
    // Clearing the ids is enough: the stored points and times are written again when the fingers
    // go down.
    touches_.a = touches_.b = -1;
}

// Compares the distance between two fingers with that at the start. A change of more than 0.1 cm,
// closing or opening, makes the pinch pending; after Recognize the moves report a scale. A lift of
// either finger ends a running pinch.
void CPinchGestureRecognizer::ProcessTouches(const STouchInfo& touch) {
    if (state_ == kGestureEnded || state_ == kGestureCancelled || state_ == kGestureFailed)
        return;
    if (!touches_.Adopt(touch.id)) {
        FailOrCancel();
        return;
    }
    switch (touch.phase) {
    case kTouchBegin:
        touches_.Begin(touch);
        state_ = kGesturePossible;
        break;
    case kTouchMove:
        if (state_ == kGesturePossible) {
            if (!touches_.HasB()) {
                // With one finger down, its start point moves along with it. When the second
                // finger lands, the start distance is then measured from where the first one is
                // now, not from where it went down.
                touches_.startA = touches_.currentA = touch.position;
                break;
            }
            touches_.Update(touch);
            // The scale divides by the start distance, so fingers less than a pixel apart are
            // refused here, before the pinch can begin.
            if (touches_.StartDistance() < 1.0f || touches_.CurrentDistance() < 1.0f) {
                Fail();
                break;
            }
            if (std::fabs(touches_.CurrentDistance() - touches_.StartDistance()) > threshold_)
                state_ = kGesturePending;
            else if (Elapsed(touch.time, touches_.downB) > kStartMilliseconds)
                state_ = kGestureFailed;
        } else if (state_ == kGesturePending) {
            // Keeps following while pending, so that Recognize can start from the latest finger
            // positions.
            touches_.Update(touch);
        } else if (IsRunning()) {
            touches_.Update(touch);
            Report(false);
        }
        break;
    case kTouchEnd:
        if (IsPossibleOrPending()) {
            state_ = kGestureFailed;
        } else if (IsRunning()) {
            touches_.Update(touch);
            Report(true);
        }
        break;
    case kTouchCancel:
        if (IsPossibleOrPending())
            state_ = kGestureFailed;
        else
            Cancel();
        break;
    default: break;
    }
}

// Fingers closer than a pixel cancel a running pinch rather than end it.
void CPinchGestureRecognizer::Report(bool ended) {
    record_.position = touches_.Midpoint();
    if (touches_.CurrentDistance() < 1.0f) {
        if (ended) {
            record_.state = state_ = kGestureCancelled;
            ReportCancelled(record_);
        } else {
            // Cancel does nothing unless the pinch is running, so the state is first set to
            // changed. Both branches end in cancelled with one Cancelled report.
            record_.state = state_ = kGestureChanged;
            Cancel();
        }
        return;
    }
    record_.state = state_ = ended ? kGestureEnded : kGestureChanged;
    // The change is a ratio, not a difference. From a start distance of 100 pixels, 150 gives
    // scale 1.5 and change 1.5; a following 180 gives scale 1.8 and change 1.2. The changes
    // multiplied together give the scale. A previous scale of 0 would divide by zero, so the
    // change is then 1.
    const float previous = record_.scale;
    record_.scale = touches_.CurrentDistance() / touches_.StartDistance();
    record_.scaleChange = previous != 0.0f ? record_.scale / previous : 1.0f;
    if (ended)
        ReportEnded(record_);
    else
        ReportChanged(record_);
}

void CPinchGestureRecognizer::CheckTimeout(std::uint32_t now) {
    // downB has no meaning before the second finger is down, hence the test for it.
    if (state_ == kGesturePossible && touches_.HasB() && Elapsed(now, touches_.downB) > kStartMilliseconds)
        state_ = kGestureFailed;
}

void CPinchGestureRecognizer::Recognize() {
    if (state_ != kGesturePending)
        return;
    record_.state = state_ = kGestureBegan;
    // The current points become the start, so the movement that passed the threshold is left out
    // and the first scale starts from 1 without a jump.
    touches_.startA = touches_.currentA;
    touches_.startB = touches_.currentB;
    record_.scale = record_.scaleChange = 1.0f;
    record_.position = touches_.Midpoint();
    ReportBegan(record_);
}

void CPinchGestureRecognizer::Cancel() {
    if (!IsRunning())
        return;
    record_.state = state_ = kGestureCancelled;
    ReportCancelled(record_);
}

CRotationGestureRecognizer::CRotationGestureRecognizer(std::int32_t sequence,
                                                       std::shared_ptr<IHighInputEventsListener> listener)
    : IGestureRecognizer(sequence, std::move(listener)) {
    Reset();
}

void CRotationGestureRecognizer::Reset() {
    state_ = kGesturePossible;
    discrete_ = false;
    kind_ = kGestureRotation;
    record_.kind = kGestureRotation;
    record_.state = kGestureCancelled;
    touches_.a = touches_.b = -1;
}

// Takes the same path as the pinch, but what counts is the direction of the line from the first
// finger to the second. Once that has turned by more than ten degrees the rotation becomes
// pending: from 20 to 31 degrees is enough, from 20 to 29 is not.
void CRotationGestureRecognizer::ProcessTouches(const STouchInfo& touch) {
    if (state_ == kGestureEnded || state_ == kGestureCancelled || state_ == kGestureFailed)
        return;
    if (!touches_.Adopt(touch.id)) {
        FailOrCancel();
        return;
    }
    switch (touch.phase) {
    case kTouchBegin:
        touches_.Begin(touch);
        state_ = kGesturePossible;
        break;
    case kTouchMove:
        if (state_ == kGesturePossible) {
            if (!touches_.HasB()) {
                touches_.startA = touches_.currentA = touch.position;
                break;
            }
            touches_.Update(touch);
            // With the fingers less than a pixel apart, the line between them has no usable
            // direction.
            if (touches_.StartDistance() < 1.0f || touches_.CurrentDistance() < 1.0f) {
                Fail();
                break;
            }
            const float start = Angle(Minus(touches_.startB, touches_.startA));
            const float current = Angle(Minus(touches_.currentB, touches_.currentA));
            if (std::fabs(current - start) > kRotationThreshold)
                state_ = kGesturePending;
            else if (Elapsed(touch.time, touches_.downB) > kStartMilliseconds)
                state_ = kGestureFailed;
        } else if (state_ == kGesturePending) {
            touches_.Update(touch);
        } else if (IsRunning()) {
            touches_.Update(touch);
            Report(false);
        }
        break;
    case kTouchEnd:
        if (IsPossibleOrPending()) {
            state_ = kGestureFailed;
        } else if (IsRunning()) {
            touches_.Update(touch);
            Report(true);
        }
        break;
    case kTouchCancel:
        if (IsPossibleOrPending())
            state_ = kGestureFailed;
        else
            Cancel();
        break;
    default: break;
    }
}

// The angles are not unwrapped: crossing the angle 0 jumps the rotation by 2π.
void CRotationGestureRecognizer::Report(bool ended) {
    record_.position = touches_.Midpoint();
    record_.state = state_ = ended ? kGestureEnded : kGestureChanged;
    const float previous = record_.rotation;
    // Start minus current makes a clockwise turn on the screen positive, because Angle grows
    // counter-clockwise. If the second finger moves from 90 to 60 degrees, the rotation is 30
    // degrees, about 0.52 radians.
    record_.rotation = Angle(Minus(touches_.startB, touches_.startA)) -
                       Angle(Minus(touches_.currentB, touches_.currentA));
    // The difference to the last report; rotation itself is measured anew from the start points,
    // so errors do not add up.
    record_.rotationChange = record_.rotation - previous;
    if (ended)
        ReportEnded(record_);
    else
        ReportChanged(record_);
}

void CRotationGestureRecognizer::CheckTimeout(std::uint32_t now) {
    if (state_ == kGesturePossible && touches_.HasB() && Elapsed(now, touches_.downB) > kStartMilliseconds)
        state_ = kGestureFailed;
}

void CRotationGestureRecognizer::Recognize() {
    if (state_ != kGesturePending)
        return;
    record_.state = state_ = kGestureBegan;
    // Starts the measure over from the present finger positions. The ten or more degrees that made
    // the gesture pending are not reported, and the rotation begins at 0.
    touches_.startA = touches_.currentA;
    touches_.startB = touches_.currentB;
    record_.rotation = record_.rotationChange = 0.0f;
    record_.position = touches_.Midpoint();
    ReportBegan(record_);
}

void CRotationGestureRecognizer::Cancel() {
    if (!IsRunning())
        return;
    record_.state = state_ = kGestureCancelled;
    ReportCancelled(record_);
}

// ---- flick ---------------------------------------------------------------------------------

CFlickGestureRecognizer::CFlickGestureRecognizer(std::int32_t sequence,
                                                 std::shared_ptr<IHighInputEventsListener> listener)
    : IGestureRecognizer(sequence, std::move(listener)), flickDistance_(Centimetres(0.2f)) {
    Reset();
}

void CFlickGestureRecognizer::Reset() {
    kind_ = kGestureFlick;
    state_ = kGesturePossible;
    discrete_ = true;
    touch_ = -1;
    downTime_ = flickTime_ = 0;
    downPosition_ = flickPosition_ = velocity_ = {};
    direction_ = 0.0f;
    crossed_ = false;
}

// Watches for a quick, fairly straight stroke. The finger must travel more than 0.2 cm, keep its
// direction and lift within a second of going down. The lift makes the flick pending.
void CFlickGestureRecognizer::ProcessTouches(const STouchInfo& touch) {
    if (state_ == kGesturePending || state_ == kGestureRecognized || state_ == kGestureFailed)
        return;
    if (touch_ == -1)
        touch_ = touch.id;
    if (touch.id != touch_) {
        Fail();
        return;
    }
    switch (touch.phase) {
    case kTouchCancel: state_ = kGestureFailed; break;
    case kTouchBegin:
        downPosition_ = touch.position;
        downTime_ = touch.time;
        break;
    case kTouchMove:
        if (state_ != kGesturePossible)
            break;
        if (Elapsed(touch.time, downTime_) > kStartMilliseconds) {
            Fail();
        } else if (!crossed_) {
            // The point and time of this crossing are the base for the velocity, so a slow start
            // before it does not lower the speed. The direction found here is the one later moves
            // are held to.
            if (Distance(downPosition_, touch.position) > flickDistance_) {
                crossed_ = true;
                flickPosition_ = touch.position;
                flickTime_ = touch.time;
                direction_ = Direction(Minus(flickPosition_, downPosition_));
            }
        } else if (std::fabs(Direction(Minus(touch.position, downPosition_)) - direction_) > kFlickWander) {
            Fail();
        }
        break;
    case kTouchEnd: {
        if (state_ != kGesturePossible)
            break;
        if (Elapsed(touch.time, downTime_) > kStartMilliseconds || !crossed_) {
            Fail();
            break;
        }
        // The cast makes the difference signed, so an end stamped slightly before the crossing
        // gives a small negative number and not a huge one.
        const float seconds = static_cast<float>(static_cast<std::int32_t>(touch.time - flickTime_)) / 1000.0f;
        // A finger that crosses and lifts within the same millisecond would lead to a division by
        // zero; it gives a flick without velocity. Otherwise 60 pixels in 120 ms give 500 pixels
        // per second.
        if (std::fabs(seconds) < 0.001f)
            velocity_ = {};
        else
            velocity_ = {(touch.position.x - flickPosition_.x) / seconds,
                         (touch.position.y - flickPosition_.y) / seconds};
        state_ = kGesturePending;
        break;
    }
    default: break;
    }
}

void CFlickGestureRecognizer::CheckTimeout(std::uint32_t now) {
    // Without a bound finger downTime_ is still 0, and an idle recognizer would fail at its first
    // check.
    if (touch_ != -1 && state_ == kGesturePossible && Elapsed(now, downTime_) > kStartMilliseconds)
        Fail();
}

void CFlickGestureRecognizer::Recognize() {
    if (state_ != kGesturePending)
        return;
    state_ = kGestureRecognized;
    SFlickGestureEventInfo event;
    event.kind = kGestureFlick;
    event.state = kGestureRecognized;
    // Reports where the stroke began, so the flick belongs to what was under the finger at the
    // start.
    event.position = downPosition_;
    event.velocity = velocity_;
    ReportRecognized(event);
}

// ---- long press and press ------------------------------------------------------------------

CLongPressGestureRecognizer::CLongPressGestureRecognizer(std::int32_t sequence,
                                                         std::shared_ptr<IHighInputEventsListener> listener)
    : IGestureRecognizer(sequence, std::move(listener)), maxMovement_(Centimetres(0.5f)) {
    Reset();
}

void CLongPressGestureRecognizer::Reset() {
    kind_ = kGestureLongPress;
    state_ = kGesturePossible;
    discrete_ = false;
    record_.kind = kGestureLongPress;
    record_.state = kGesturePossible;
    touch_ = -1;
}

// The press becomes pending after more than 300 ms within 0.5 cm of the down point. Once begun, it
// sends no Changed reports: it ends when the finger lifts and is cancelled when the finger strays.
void CLongPressGestureRecognizer::ProcessTouches(const STouchInfo& touch) {
    if (state_ == kGestureEnded || state_ == kGestureCancelled || state_ == kGestureFailed)
        return;
    if (touch_ == -1)
        touch_ = touch.id;
    if (touch.id != touch_) {
        FailOrCancel();
        return;
    }
    // The record position stays where the touch went down.
    const bool beyond = Distance(record_.position, touch.position) > maxMovement_;
    switch (touch.phase) {
    case kTouchBegin:
        record_.state = kGesturePossible;
        state_ = kGesturePossible;
        record_.position = touch.position;
        downTime_ = touch.time;
        break;
    case kTouchMove:
        if (state_ == kGesturePossible && Elapsed(touch.time, downTime_) > kLongPressMilliseconds)
            state_ = kGesturePending;
        // Comes after the time test on purpose: a move that passes 300 ms and also leaves the
        // circle becomes pending first and then fails in the same event.
        if (beyond) {
            FailOrCancel();
        }
        break;
    case kTouchEnd:
        // Lifting before Recognize was called counts as no long press, even if the time was long
        // enough.
        if (IsPossibleOrPending()) {
            Fail();
        } else if (state_ == kGestureBegan) {
            // The lift may itself carry a position outside the circle; then the press is cancelled
            // and does not end.
            if (beyond) {
                Cancel();
            } else {
                record_.state = state_ = kGestureEnded;
                ReportEnded(record_);
            }
        }
        break;
    case kTouchCancel:
        FailOrCancel();
        break;
    default: break;
    }
}

// A finger held quite still may send no moves, so it is this check that makes the press pending.
// Here running out of time means success, where in the other recognizers it means failure.
void CLongPressGestureRecognizer::CheckTimeout(std::uint32_t now) {
    if (state_ == kGesturePossible && touch_ != -1 && Elapsed(now, downTime_) > kLongPressMilliseconds)
        state_ = kGesturePending;
}

void CLongPressGestureRecognizer::Recognize() {
    if (state_ != kGesturePending)
        return;
    record_.state = state_ = kGestureBegan;
    ReportBegan(record_);
}

void CLongPressGestureRecognizer::Cancel() {
    // Began is the one running state of this gesture, so it is tested directly.
    if (state_ != kGestureBegan)
        return;
    record_.state = state_ = kGestureCancelled;
    ReportCancelled(record_);
}

CPressGestureRecognizer::CPressGestureRecognizer(std::int32_t sequence,
                                                 std::shared_ptr<IHighInputEventsListener> listener)
    : IGestureRecognizer(sequence, std::move(listener)), maxMovement_(Centimetres(0.5f)) {
    Reset();
}

void CPressGestureRecognizer::Reset() {
    kind_ = kGesturePress;
    state_ = kGesturePossible;
    discrete_ = false;
    record_.kind = kGesturePress;
    record_.state = kGesturePossible;
    touch_ = -1;
}

// Like the long press but without the wait: it is pending from the moment the finger goes down,
// and Recognize can begin it at once. Moving more than 0.5 cm away fails it before it has begun
// and cancels it afterwards.
void CPressGestureRecognizer::ProcessTouches(const STouchInfo& touch) {
    if (state_ == kGestureEnded || state_ == kGestureCancelled || state_ == kGestureFailed)
        return;
    if (touch_ == -1)
        touch_ = touch.id;
    if (touch.id != touch_) {
        FailOrCancel();
        return;
    }
    const bool beyond = Distance(record_.position, touch.position) > maxMovement_;
    switch (touch.phase) {
    case kTouchBegin:
        record_.state = state_ = kGesturePending;
        record_.position = touch.position;
        break;
    case kTouchMove:
        if (beyond) {
            if (state_ == kGesturePending)
                Fail();
            else
                Cancel();
        }
        break;
    case kTouchEnd:
        // A lift while still pending means that the press was not announced, so it fails without a
        // report.
        if (state_ == kGesturePending) {
            Fail();
        } else if (state_ == kGestureBegan) {
            if (beyond) {
                Cancel();
            } else {
                record_.state = state_ = kGestureEnded;
                ReportEnded(record_);
            }
        }
        break;
    case kTouchCancel:
        if (state_ == kGesturePending)
            Fail();
        else
            Cancel();
        break;
    default: Cancel(); break;
    }
}

void CPressGestureRecognizer::Recognize() {
    if (state_ != kGesturePending)
        return;
    record_.state = state_ = kGestureBegan;
    ReportBegan(record_);
}

void CPressGestureRecognizer::Cancel() {
    if (state_ != kGestureBegan)
        return;
    record_.state = state_ = kGestureCancelled;
    ReportCancelled(record_);
}

// ---- simple touch --------------------------------------------------------------------------

CSimpleTouchGestureRecognizer::CSimpleTouchGestureRecognizer(std::int32_t sequence,
                                                             std::shared_ptr<IHighInputEventsListener> listener)
    : IGestureRecognizer(sequence, std::move(listener)) {
    Reset();
}

// Lists the one-finger kinds that may run beside the simple touch. Pinch and rotation are not
// among them, which fits the rule in ProcessTouches that a second finger stops this gesture.
GestureKinds CSimpleTouchGestureRecognizer::GetSimultaneousGestures() const {
    return {kGestureTap,   kGestureDrag,      kGestureGrab, kGestureFirstTouch,
            kGestureFlick, kGestureLongPress, kGesturePress};
}

void CSimpleTouchGestureRecognizer::Reset() {
    kind_ = kGestureSimpleTouch;
    state_ = kGesturePossible;
    discrete_ = false;
    record_.kind = kGestureSimpleTouch;
    record_.state = kGesturePossible;
    touch_ = -1;
}

// Reports a finger as it goes down, moves and lifts, with no threshold of distance or time. It is
// pending from the Begin on.
void CSimpleTouchGestureRecognizer::ProcessTouches(const STouchInfo& touch) {
    if (state_ == kGestureEnded || state_ == kGestureCancelled || state_ == kGestureFailed)
        return;
    if (touch_ == -1)
        touch_ = touch.id;
    if (touch.id != touch_) {
        FailOrCancel();
        return;
    }
    switch (touch.phase) {
    case kTouchBegin:
        record_.state = state_ = kGesturePending;
        record_.position = downPosition_ = touch.position;
        break;
    case kTouchMove:
        // A move before Recognize changes the stored position without a report; Recognize passes
        // it on later.
        if (state_ == kGesturePending) {
            record_.position = touch.position;
        } else if (IsRunning()) {
            record_.state = state_ = kGestureChanged;
            record_.position = touch.position;
            ReportChanged(record_);
        }
        break;
    case kTouchEnd:
        // Nothing has been reported yet, so there is nothing to close and the state is set without
        // telling the listener.
        if (state_ == kGesturePending) {
            state_ = kGestureFailed;
        } else if (IsRunning()) {
            record_.state = state_ = kGestureEnded;
            record_.position = touch.position;
            ReportEnded(record_);
        }
        break;
    case kTouchCancel:
        if (state_ == kGesturePending)
            state_ = kGestureFailed;
        else
            Cancel();
        break;
    default: break;
    }
}

// Catches up as the drag does: Began at the down point, then one Changed if the finger has moved
// meanwhile. A touch that went down at (20, 20) and is now at (25, 20) gives both reports.
void CSimpleTouchGestureRecognizer::Recognize() {
    if (state_ != kGesturePending)
        return;
    record_.state = state_ = kGestureBegan;
    const vec2 current = record_.position;
    record_.position = downPosition_;
    ReportBegan(record_);
    if (current.x != downPosition_.x || current.y != downPosition_.y) {
        record_.state = state_ = kGestureChanged;
        record_.position = current;
        ReportChanged(record_);
    }
}

void CSimpleTouchGestureRecognizer::Cancel() {
    if (!IsRunning())
        return;
    record_.state = state_ = kGestureCancelled;
    ReportCancelled(record_);
}

// ---- first touch ---------------------------------------------------------------------------

CFirstTouchGestureRecognizer::CFirstTouchGestureRecognizer(std::int32_t sequence,
                                                           std::shared_ptr<IHighInputEventsListener> listener)
    : IGestureRecognizer(sequence, std::move(listener)) {
    Reset();
}

void CFirstTouchGestureRecognizer::Reset() {
    kind_ = kGestureFirstTouch;
    state_ = kGesturePossible;
    discrete_ = true;
    position_ = {};
}

// Any finger going down makes it pending. Touch ids are not looked at, and a later lift or cancel
// does not take the pending state back.
void CFirstTouchGestureRecognizer::ProcessTouches(const STouchInfo& touch) {
    if (state_ == kGesturePending || state_ == kGestureRecognized || state_ == kGestureFailed)
        return;
    if (touch.phase == kTouchBegin) {
        position_ = touch.position;
        state_ = kGesturePending;
    }
}

void CFirstTouchGestureRecognizer::Recognize() {
    if (state_ != kGesturePending)
        return;
    state_ = kGestureRecognized;
    SGestureEventInfo event;
    event.kind = kGestureFirstTouch;
    event.state = kGestureRecognized;
    event.position = position_;
    ReportRecognized(event);
}

// ---- one-two-three -------------------------------------------------------------------------

COneTwoThreeGestureRecognizer::COneTwoThreeGestureRecognizer(std::int32_t sequence,
                                                             std::shared_ptr<IHighInputEventsListener> listener)
    : IGestureRecognizer(sequence, std::move(listener)) {
    Reset();
}

void COneTwoThreeGestureRecognizer::Reset() {
    kind_ = kGestureOneTwoThree;
    state_ = kGesturePossible;
    discrete_ = true;
    down_ = {};
    step_ = 0;
    touches_.clear();
}

// Watches for three fingers that go down one after another and lift in the same order. Positions
// and times play no part.
void COneTwoThreeGestureRecognizer::ProcessTouches(const STouchInfo& touch) {
    if (state_ == kGesturePending || state_ == kGestureRecognized || state_ == kGestureFailed)
        return;
    std::size_t index = 0;
    while (index < touches_.size() && touches_[index] != touch.id)
        ++index;
    // Fingers are numbered in the order they appear and keep their number after lifting. A finger
    // that returns with a new id takes the next number, and the fifth id fails the gesture.
    if (index == touches_.size())
        touches_.push_back(touch.id);
    if (index > 3) {
        Fail();
        return;
    }
    switch (touch.phase) {
    case kTouchBegin: down_[index] = true; break;
    case kTouchEnd:
    case kTouchCancel: down_[index] = false; break;
    // Moves change no finger's state, so they leave before the pattern is tested.
    default: return;
    }
    // One bit for each finger, the first one highest: the first and second down give 8 + 4 = 12,
    // or 0b1100.
    const int pattern = (down_[0] ? 8 : 0) | (down_[1] ? 4 : 0) | (down_[2] ? 2 : 0) | (down_[3] ? 1 : 0);
    // Each step's pattern, and the one that leads to the next step.
    static constexpr int kStay[6] = {-1, 0b1000, 0b1100, 0b1110, 0b0110, 0b0010};
    static constexpr int kNext[6] = {0b1000, 0b1100, 0b1110, 0b0110, 0b0010, 0b0000};
    // Keeps the index inside the six-entry tables.
    if (step_ > 5)
        return;
    // A full run goes 1000, 1100, 1110, then 0110, 0010 and 0000 as the fingers lift. If the third
    // finger lifts first, 1110 turns to 1100, which is neither the next pattern nor the one to
    // stay in, and the gesture fails. So does a fourth finger, with 1111. Before the first step a
    // wrong pattern is ignored.
    if (pattern == kNext[step_]) {
        ++step_;
        if (step_ == 6) {
            state_ = kGesturePending;
            step_ = 7;
        }
    } else if (step_ > 0 && pattern != kStay[step_]) {
        Fail();
    }
}

void COneTwoThreeGestureRecognizer::Recognize() {
    if (state_ != kGesturePending)
        return;
    state_ = kGestureRecognized;
    SGestureEventInfo event;
    event.kind = kGestureOneTwoThree;
    event.state = kGestureRecognized;
    // The position keeps its default, as this gesture belongs to no single point.
    ReportRecognized(event);
}

// ---- creation ------------------------------------------------------------------------------

std::shared_ptr<IGestureRecognizer> CreateGestureRecognizer(std::int32_t kind, std::int32_t sequence,
                                                            std::shared_ptr<IHighInputEventsListener> listener) {
    // A kind without a recognizer, such as the user kinds 11 to 20, gives a null pointer, so
    // callers must test the result. A new gesture kind needs its own case here.
    switch (kind) {
    case kGestureTap: return std::make_shared<CTapGestureRecognizer>(sequence, std::move(listener));
    case kGestureDrag: return std::make_shared<CDragGestureRecognizer>(sequence, std::move(listener));
    case kGestureGrab: return std::make_shared<CGrabGestureRecognizer>(sequence, std::move(listener));
    case kGesturePinch: return std::make_shared<CPinchGestureRecognizer>(sequence, std::move(listener));
    case kGestureRotation: return std::make_shared<CRotationGestureRecognizer>(sequence, std::move(listener));
    case kGestureFirstTouch: return std::make_shared<CFirstTouchGestureRecognizer>(sequence, std::move(listener));
    case kGestureFlick: return std::make_shared<CFlickGestureRecognizer>(sequence, std::move(listener));
    case kGestureLongPress: return std::make_shared<CLongPressGestureRecognizer>(sequence, std::move(listener));
    case kGesturePress: return std::make_shared<CPressGestureRecognizer>(sequence, std::move(listener));
    case kGestureSimpleTouch: return std::make_shared<CSimpleTouchGestureRecognizer>(sequence, std::move(listener));
    case kGestureFourTap: return std::make_shared<CTapFourGestureRecognizer>(sequence, std::move(listener));
    case kGestureSecondDrag: return std::make_shared<CSecondDragGestureRecognizer>(sequence, std::move(listener));
    case kGestureOneTwoThree: return std::make_shared<COneTwoThreeGestureRecognizer>(sequence, std::move(listener));
    default: return nullptr;
    }
}

} // namespace Velto
