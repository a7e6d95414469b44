// The gesture recognizers, driven by touch scripts with timestamps: what each decides and what
// it reports to its listener.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "input/gesture_recognizer.h"
#include "input/high_input_events_listener.h"
#include "input/input.h"

namespace Velto::Test {
namespace {

using Lines = std::vector<std::string>;

// The format must hold exactly two floating-point conversions. With %g whole numbers print without
// decimals, so expected reports read "10,10", and a midpoint can still read "149.75,50".
std::string Text(const char* format, float x, float y) {
    char text[64];
    std::snprintf(text, sizeof(text), format, x, y);
    return text;
}

// Logs every report; a Grab listener may keep the grab in its Ended report.
class RecordingGestureListener final : public IHighInputEventsListener {
public:
    Lines reports;
    bool keepGrabbing = false;
    // The rotation change and the flick velocity are not part of the report lines, so the last
    // value of each is kept for tests that check them.
    float lastRotationChange = 0.0f;
    vec2 lastVelocity;

    void OnKeyDown(std::int32_t, std::int32_t) override {}
    void OnKeyUp(std::int32_t, std::int32_t) override {}
    void OnChar(std::int32_t) override {}
    void OnPointerDown(const vec2&, std::int32_t, std::int32_t) override {}
    void OnPointerUp(const vec2&, std::int32_t, std::int32_t) override {}
    void OnPointerMove(const vec2&, std::int32_t) override {}
    void OnWheel(const vec2&, float, std::int32_t) override {}
    void RefreshPointerOver(std::uint32_t) override {}
    // Taps arrive through their own callback with a bare position, so their line carries no kind
    // or state.
    void OnGestureTap(std::int32_t, const vec2& position) override {
        reports.push_back(Text("tap %g,%g", position.x, position.y));
    }
    void OnGestureBegan(std::int32_t, SGestureEventInfo* event) override { Log("began", *event); }
    void OnGestureChanged(std::int32_t, SGestureEventInfo* event) override { Log("changed", *event); }
    void OnGestureEnded(std::int32_t, SGestureEventInfo* event) override {
        Log("ended", *event);
        // The listener answers through the event: the recognizer reads the flag after this call
        // returns. The kind is checked first, since static_cast itself checks nothing.
        if (event->kind == kGestureGrab && keepGrabbing)
            static_cast<SGrabGestureEventInfo*>(event)->keepGrabbing = true;
    }
    void OnGestureCancelled(std::int32_t, SGestureEventInfo* event) override { Log("cancelled", *event); }
    void OnGestureRecognized(std::int32_t, SGestureEventInfo* event) override {
        Log("recognized", *event);
        if (event->kind == kGestureFlick)
            lastVelocity = static_cast<SFlickGestureEventInfo*>(event)->velocity;
    }
    // Logged apart from the other callbacks. In the scripts below it is the report of a drag that
    // fails before it began.
    void DispatchToTarget(std::int32_t, SGestureEventInfo* event) override { Log("to target", *event); }

private:
    // Builds lines such as "began 1 state 3 at 10,10": the callback, the gesture kind, the
    // recognizer's state and the position. The state comes from the event, so a callback sent with
    // the wrong state is noticed too.
    void Log(const char* what, const SGestureEventInfo& event) {
        if (event.kind == kGestureRotation)
            lastRotationChange = static_cast<const SRotationGestureEventInfo&>(event).rotationChange;
        reports.push_back(std::string(what) + " " + std::to_string(event.kind) + " state " +
                          std::to_string(event.state) + Text(" at %g,%g", event.position.x, event.position.y));
    }
};

// One step of a script: a touch record, a time check or the sequence's recognition.
struct Step {
    // A touch step uses all fields, a time check uses just the time, and a recognition uses none
    // of them.
    enum Kind { Touch, Timeout, Recognize } kind = Touch;
    std::int32_t id = 0;
    std::int32_t phase = kTouchBegin;
    vec2 position;
    std::uint32_t time = 0;
};

// These helpers fill Step in the order of its members, so reordering the members breaks them.
// Times are in milliseconds and are made up by the script; no real clock is read.
Step Down(std::int32_t id, float x, float y, std::uint32_t time) { return {Step::Touch, id, kTouchBegin, {x, y}, time}; }
Step Move(std::int32_t id, float x, float y, std::uint32_t time) { return {Step::Touch, id, kTouchMove, {x, y}, time}; }
Step Up(std::int32_t id, float x, float y, std::uint32_t time) { return {Step::Touch, id, kTouchEnd, {x, y}, time}; }
Step Lost(std::int32_t id, float x, float y, std::uint32_t time) { return {Step::Touch, id, kTouchCancel, {x, y}, time}; }
// Stands for time passing without a touch record, which is how a finger held still can run out of
// time.
Step Check(std::uint32_t now) { return {Step::Timeout, 0, 0, {}, now}; }
// The sequence recognizes the recognizer when it is pending, as the arbitration would.
Step Win() {
    Step step;
    step.kind = Step::Recognize;
    return step;
}

// Gesture limits are in centimetres and touch positions in pixels. Scripts that probe a limit
// multiply by this, so they hold at whatever density the function reports.
const float kCm = GetPixelsPerCentimetre();

// Feeds the steps in order and does not reset the recognizer, so a second call carries on the same
// gesture. A test that wants a fresh one calls Reset in between.
void Play(IGestureRecognizer& recognizer, const std::vector<Step>& script) {
    for (const Step& step : script) {
        switch (step.kind) {
        case Step::Touch: {
            STouchInfo touch;
            touch.id = step.id;
            touch.phase = step.phase;
            touch.position = step.position;
            touch.time = step.time;
            recognizer.ProcessTouches(touch);
            break;
        }
        case Step::Timeout: recognizer.CheckTimeout(step.time); break;
        case Step::Recognize:
            // A recognizer that has already failed, or is still undecided, is left alone. A script
            // can therefore end with Win and still expect failure, as the tap lifted at 601 ms
            // does.
            if (recognizer.GetState() == kGesturePending)
                recognizer.Recognize();
            break;
        }
    }
}

TEST(GestureRecognizerTest, TouchScriptsGiveTheirStatesAndReports) {
    // The tap's distance limit is inclusive: a move of exactly 0.4 cm still counts, and 0.01 pixel
    // more fails.
    const float tapLimit = 0.4f * kCm;
    // A drag has to go beyond this distance, and a move of exactly 0.1 cm leaves it possible.
    const float drag = 0.1f * kCm;
    struct Case {
        const char* name;
        std::int32_t kind;
        // Touch ids matter, as recognizers tell fingers apart by them: in the one-two-three
        // scripts the fingers have to lift in the order they came down.
        std::vector<Step> script;
        // The state after the last step. A failure can be silent, so the state is checked besides
        // the reports.
        std::int32_t state;
        // The complete list in order; an extra or missing report fails the case. For kinds such as
        // tap and pinch an empty list states that failing is not reported at all.
        Lines reports;
        // With this set, the listener asks to go on in its Ended report. The grab then returns to
        // Changed, although "ended" with state 5 was already logged.
        bool keepGrabbing = false;
    };
    // Time limits are inclusive: a tap from 1000 to 1600 ms passes and one to 1601 fails.
    // Two-finger reports give the midpoint: fingers at x 50 and 120 report 85, and after a move to
    // 150 they report 100. In the cancelled pinch the fingers end at 149.5 and 150, half a pixel
    // apart, with the midpoint at 149.75. Long press and press keep reporting the point where the
    // finger came down, so the lift at 12,10 still reads 10,10.
    const Case cases[] = {
        {"tap moved exactly 0.4 cm and lifted at exactly 600 ms",
         kGestureTap,
         {Down(1, 0, 50, 1000), Move(1, tapLimit, 50, 1300), Check(1600), Up(1, tapLimit, 50, 1600), Win()},
         kGestureRecognized,
         {"tap 0,50"}},
        {"tap lifted at 601 ms", kGestureTap, {Down(1, 0, 50, 1000), Up(1, 0, 50, 1601), Win()}, kGestureFailed, {}},
        {"tap checked at 601 ms", kGestureTap, {Down(1, 0, 50, 1000), Check(1601)}, kGestureFailed, {}},
        {"tap moved past 0.4 cm", kGestureTap, {Down(1, 0, 50, 10), Move(1, tapLimit + 0.01f, 50, 20)},
         kGestureFailed, {}},
        {"tap with a cancelled touch fails without a report", kGestureTap, {Down(1, 5, 5, 10), Lost(1, 5, 5, 20)},
         kGestureFailed, {}},
        {"tap with a second touch", kGestureTap, {Down(1, 5, 5, 10), Down(2, 9, 9, 20)}, kGestureFailed, {}},

        {"drag gives Began at the touch-down point, then at once Changed",
         kGestureDrag,
         {Down(1, 10, 10, 0), Move(1, 30, 10, 100), Win(), Move(1, 40, 10, 150), Up(1, 45, 10, 200)},
         kGestureEnded,
         {"began 1 state 3 at 10,10", "changed 1 state 4 at 30,10", "changed 1 state 4 at 40,10",
          "ended 1 state 5 at 45,10"}},
        {"drag not past its start distance stays possible",
         kGestureDrag, {Down(1, 10, 10, 0), Move(1, 10 + drag, 10, 100)}, kGesturePossible, {}},
        {"drag lifted before it began fails and tells the target",
         kGestureDrag, {Down(1, 10, 10, 0), Up(1, 10, 10, 100)}, kGestureFailed, {"to target 1 state 7 at 10,10"}},
        {"drag tolerates a second finger inside 0.5 cm",
         kGestureDrag,
         {Down(1, 10, 10, 0), Move(1, 30, 10, 50), Win(), Down(2, 0, 50, 60), Move(2, 0.5f * kCm, 50, 70),
          Move(1, 40, 10, 80)},
         kGestureChanged,
         {"began 1 state 3 at 10,10", "changed 1 state 4 at 30,10", "changed 1 state 4 at 40,10"}},
        {"a second finger moved past 0.5 cm cancels the running drag",
         kGestureDrag,
         {Down(1, 10, 10, 0), Move(1, 30, 10, 50), Win(), Down(2, 200, 50, 60), Move(2, 200 + 0.6f * kCm, 50, 70)},
         kGestureCancelled,
         {"began 1 state 3 at 10,10", "changed 1 state 4 at 30,10", "cancelled 1 state 6 at 30,10"}},
        {"a third finger cancels the running drag",
         kGestureDrag,
         {Down(1, 10, 10, 0), Move(1, 30, 10, 50), Win(), Down(2, 200, 50, 60), Down(3, 300, 50, 70)},
         kGestureCancelled,
         {"began 1 state 3 at 10,10", "changed 1 state 4 at 30,10", "cancelled 1 state 6 at 30,10"}},
        {"a late drag move fails it for good",
         kGestureDrag,
         {Down(1, 10, 10, 0), Move(1, 60, 10, 1001), Win(), Move(1, 80, 10, 1100)},
         kGestureFailed,
         {"to target 1 state 7 at 60,10"}},
        {"a drag's time check fails it after 1000 ms", kGestureDrag, {Down(1, 10, 10, 0), Check(1001)},
         kGestureFailed, {"to target 1 state 7 at 10,10"}},

        {"pinch from one point fails",
         kGesturePinch, {Down(1, 50, 50, 0), Down(2, 50, 50, 10), Move(2, 80, 50, 20)}, kGestureFailed, {}},
        {"pinch spread, then ended with the fingers under 1 pixel apart, is cancelled",
         kGesturePinch,
         {Down(1, 50, 50, 0), Down(2, 100, 50, 10), Move(2, 120, 50, 20), Win(), Move(2, 150, 50, 30),
          Move(1, 149.5f, 50, 40), Up(1, 149.5f, 50, 50)},
         kGestureCancelled,
         {"began 3 state 3 at 85,50", "changed 3 state 4 at 100,50", "cancelled 3 state 6 at 149.75,50"}},
        {"pinch ended apart is ended",
         kGesturePinch,
         {Down(1, 50, 50, 0), Down(2, 100, 50, 10), Move(2, 120, 50, 20), Win(), Up(2, 130, 50, 30)},
         kGestureEnded, {"began 3 state 3 at 85,50", "ended 3 state 5 at 90,50"}},
        {"pinch whose second finger came over 1000 ms ago fails",
         kGesturePinch, {Down(1, 50, 50, 0), Down(2, 100, 50, 10), Check(1011)}, kGestureFailed, {}},

        {"flick lifted in the crossing millisecond",
         kGestureFlick,
         {Down(1, 0, 0, 0), Move(1, 0, 10, 100), Up(1, 0, 30, 100), Win()},
         kGestureRecognized,
         {"recognized 6 state 2 at 0,0"}},
        {"flick wandering 30 degrees off fails",
         kGestureFlick,
         {Down(1, 0, 0, 0), Move(1, 0, 10, 100), Move(1, 10, 10, 120), Up(1, 10, 10, 130)},
         kGestureFailed, {}},
        {"flick that never crossed fails", kGestureFlick, {Down(1, 0, 0, 0), Up(1, 0, 5, 100)}, kGestureFailed,
         {}},

        {"four-finger tap",
         kGestureFourTap,
         {Down(1, 10, 10, 100), Down(2, 20, 10, 110), Down(3, 30, 10, 120), Down(4, 40, 10, 130), Check(300),
          Up(1, 10, 10, 200), Win()},
         kGestureRecognized,
         {"recognized 10 state 2 at 10,10"}},
        {"four-finger tap with a late finger fails at the time check",
         kGestureFourTap,
         {Down(1, 10, 10, 700), Down(2, 20, 10, 710), Down(3, 30, 10, 720), Check(730), Down(4, 40, 10, 740)},
         kGestureFailed, {}},
        {"four-finger tap with a fifth finger fails",
         kGestureFourTap,
         {Down(1, 1, 1, 1), Down(2, 2, 1, 1), Down(3, 3, 1, 1), Down(4, 4, 1, 1), Down(5, 5, 1, 1)},
         kGestureFailed, {}},

        {"one-two-three",
         kGestureOneTwoThree,
         {Down(1, 1, 1, 0), Down(2, 2, 1, 10), Move(2, 3, 1, 15), Down(3, 3, 1, 20), Up(1, 1, 1, 30),
          Up(2, 2, 1, 40), Up(3, 3, 1, 50), Win()},
         kGestureRecognized,
         {"recognized 22 state 2 at 0,0"}},
        {"one-two-three lifted in the wrong order fails",
         kGestureOneTwoThree,
         {Down(1, 1, 1, 0), Down(2, 2, 1, 10), Down(3, 3, 1, 20), Up(2, 2, 1, 30)},
         kGestureFailed, {}},

        {"grab: a tap picks up, a second tap puts down",
         kGestureGrab,
         {Down(1, 10, 10, 0), Up(1, 10, 10, 100), Win(), Down(2, 60, 60, 500), Up(2, 60, 60, 600)},
         kGestureEnded,
         {"began 2 state 3 at 10,10", "ended 2 state 5 at 60,60"}},
        {"grab whose listener keeps grabbing stays changed",
         kGestureGrab,
         {Down(1, 10, 10, 0), Up(1, 10, 10, 100), Win(), Down(2, 60, 60, 500), Up(2, 60, 60, 600)},
         kGestureChanged,
         {"began 2 state 3 at 10,10", "ended 2 state 5 at 60,60"},
         true},
        {"a grab dragged away is cancelled",
         kGestureGrab,
         {Down(1, 10, 10, 0), Up(1, 10, 10, 100), Win(), Down(2, 60, 60, 500), Move(2, 120, 60, 550)},
         kGestureCancelled,
         {"began 2 state 3 at 10,10", "cancelled 2 state 6 at 10,10"}},

        {"long press after 300 ms",
         kGestureLongPress,
         {Down(1, 10, 10, 0), Check(301), Win(), Up(1, 12, 10, 400)},
         kGestureEnded, {"began 7 state 3 at 10,10", "ended 7 state 5 at 10,10"}},
        {"press moved past 0.5 cm is cancelled",
         kGesturePress,
         {Down(1, 10, 10, 0), Win(), Move(1, 10 + 0.6f * kCm, 10, 100)},
         kGestureCancelled, {"began 8 state 3 at 10,10", "cancelled 8 state 6 at 10,10"}},
        {"simple touch reports its down point, then where it is",
         kGestureSimpleTouch,
         {Down(1, 10, 10, 0), Move(1, 20, 10, 10), Win(), Up(1, 25, 10, 20)},
         kGestureEnded,
         {"began 9 state 3 at 10,10", "changed 9 state 4 at 20,10", "ended 9 state 5 at 25,10"}},
        {"first touch", kGestureFirstTouch, {Down(4, 7, 8, 0), Win()}, kGestureRecognized,
         {"recognized 5 state 2 at 7,8"}},
    };
    for (const Case& test : cases) {
        // Adds the case's name to any failure below, since all rows share the same few checks.
        SCOPED_TRACE(test.name);
        // Each row gets its own listener and recognizer, so no state or report carries over from
        // the row before.
        auto listener = std::make_shared<RecordingGestureListener>();
        listener->keepGrabbing = test.keepGrabbing;
        const auto recognizer = CreateGestureRecognizer(test.kind, 123, listener);
        // A null result ends the whole test, including the rows after this one, because the next
        // lines use the recognizer.
        ASSERT_TRUE(recognizer);
        EXPECT_EQ(recognizer->GetKind(), test.kind);
        Play(*recognizer, test.script);
        EXPECT_EQ(recognizer->GetState(), test.state);
        EXPECT_EQ(listener->reports, test.reports);
    }
}

// Velocity is measured from the moment the flick crosses its start distance to the lift. When both
// carry the same timestamp there is no time to divide by, and the velocity is zero.
TEST(GestureRecognizerTest, AFlickLiftedAsItCrossesHasNoVelocityAndALaterOneHas) {
    auto listener = std::make_shared<RecordingGestureListener>();
    CFlickGestureRecognizer flick(1, listener);
    Play(flick, {Down(1, 0, 0, 0), Move(1, 0, 10, 100), Up(1, 0, 30, 100), Win()});
    EXPECT_EQ(listener->lastVelocity.x, 0.0f);
    EXPECT_EQ(listener->lastVelocity.y, 0.0f);
    // Puts the finished recognizer back to its start, so the same object and listener can take a
    // second flick.
    flick.Reset();
    // The same path, lifted 100 ms after the crossing at y 10: 30 - 10 = 20 pixels in 0.1 s.
    Play(flick, {Down(1, 0, 0, 0), Move(1, 0, 10, 100), Up(1, 0, 30, 200), Win()});
    EXPECT_FLOAT_EQ(listener->lastVelocity.y, 200.0f) << "20 pixels in 0.1 s";
}

// Angles run from 0 to a full turn, so 5 degrees below the axis reads as 355. The step from 5 to
// 355 comes out as -350 degrees, which is 10 - 360, and not as a turn of 10.
TEST(GestureRecognizerTest, ARotationAcrossTheAngleZeroJumpsByTwoPi) {
    auto listener = std::make_shared<RecordingGestureListener>();
    CRotationGestureRecognizer rotation(1, listener);
    // B starts 20 degrees above A's right, turns to 5 degrees (pending), then to 5 below.
    auto at = [](float degrees) {
        const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
        // Screen y grows downwards, so the sine is subtracted to put positive angles above the
        // centre, which is finger 1 at 100, 100.
        return vec2{100.0f + 100.0f * std::cos(radians), 100.0f - 100.0f * std::sin(radians)};
    };
    const vec2 b20 = at(20), b5 = at(5), bMinus5 = at(-5);
    // The first move makes the gesture pending and Win starts it at 5 degrees. The turn from 20 to
    // 5 degrees is not in the expected rotation, which covers just the last move.
    Play(rotation, {Down(1, 100, 100, 0), Down(2, b20.x, b20.y, 10), Move(2, b5.x, b5.y, 20), Win(),
                    Move(2, bMinus5.x, bMinus5.y, 30)});
    ASSERT_EQ(rotation.GetState(), kGestureChanged);
    const float tenDegrees = 10.0f * std::numbers::pi_v<float> / 180.0f;
    EXPECT_NEAR(rotation.GetRecord().rotation, tenDegrees - 2.0f * std::numbers::pi_v<float>, 1e-4);
    // One move followed the start, so the change in the last report equals the total in the
    // record.
    EXPECT_NEAR(listener->lastRotationChange, tenDegrees - 2.0f * std::numbers::pi_v<float>, 1e-4);
}

TEST(GestureRecognizerTest, TheSecondDragWaitsForTheFirstTouchToLift) {
    auto listener = std::make_shared<RecordingGestureListener>();
    // Made directly, since the test calls members of this class that deal with recognition on
    // request.
    CSecondDragGestureRecognizer second(5, listener);
    EXPECT_TRUE(second.RecognizesOnRequest());
    EXPECT_TRUE(second.IsFinished()) << "finished while possible";
    // A move of 40 pixels would be enough for a drag, as the same distance is for the second
    // finger below. Here it changes nothing, because it belongs to the first touch.
    Play(second, {Down(1, 10, 10, 0), Move(1, 50, 10, 10)});
    EXPECT_EQ(second.GetState(), kGesturePossible) << "the first touch is not tracked";
    // The lift of finger 1 opens the way, and the next touch is followed like an ordinary drag
    // until it is pending.
    Play(second, {Up(1, 50, 10, 20), Down(2, 100, 10, 30), Move(2, 140, 10, 40)});
    EXPECT_EQ(second.GetState(), kGesturePending);
    EXPECT_EQ(second.GetKind(), kGestureSecondDrag);
    // The recognizer's kind and its record's kind differ: arbitration can tell it from the first
    // drag, while the event record says plain drag.
    EXPECT_EQ(second.GetRecord().kind, kGestureDrag);
    // This notes a request that can be read back through IsRecognizeRequested. It is the
    // counterpart to Recognize for recognizers that answer true to RecognizesOnRequest.
    second.RecognizeAlternate();
    EXPECT_TRUE(second.IsRecognizeRequested());
}

TEST(GestureRecognizerTest, KindsWithoutAClassMakeNoRecognizer) {
    // Gaps inside the range of kinds, and values below and above it. The answer is a null pointer,
    // so callers have to check it.
    for (std::int32_t kind : {11, 15, 20, 23, -1, 99})
        EXPECT_FALSE(CreateGestureRecognizer(kind, 1, nullptr)) << kind;
    // Without a listener a recognizer decides but reports nothing.
    CDragGestureRecognizer drag(1, nullptr);
    // Win leads into the Began and Changed reports, which is where a null listener would be used.
    // The state still has to advance to Changed.
    Play(drag, {Down(1, 10, 10, 0), Move(1, 40, 10, 10), Win()});
    EXPECT_EQ(drag.GetState(), kGestureChanged);
}

// Checks the sets that decide between competing gestures. They belong to the kind and not to a
// running gesture, so no touches are played.
TEST(GestureRecognizerTest, TheFamilyDeclaresItsArbitrationSets) {
    struct Case {
        std::int32_t kind;
        // The sets hold kind numbers as they appear in the report lines: 1 is drag, 3 pinch, 7
        // long press and 8 press. Required lists kinds that have to fail first, so a pinch waits
        // for the drag to fail.
        GestureKinds required, prevented, simultaneous;
        // Discrete kinds give a single report and end as recognized. The others go through began,
        // changed and ended.
        bool discrete;
    };
    // Pinch and rotation name each other as simultaneous, so both can run on the same two fingers.
    // A change to one of these rows usually needs its partner changed too.
    const Case cases[] = {
        {kGestureTap, {}, {}, {}, true},
        {kGestureDrag, {0, 7, 8}, {}, {}, false},
        {kGestureSecondDrag, {0, 1, 2, 7, 8}, {}, {}, false},
        {kGestureGrab, {}, {0}, {}, false},
        {kGesturePinch, {1}, {}, {4}, false},
        {kGestureRotation, {}, {}, {3}, false},
        {kGestureFlick, {0}, {}, {}, true},
        {kGestureLongPress, {0}, {}, {}, false},
        {kGestureSimpleTouch, {}, {}, {0, 1, 2, 5, 6, 7, 8}, false},
        {kGestureOneTwoThree, {}, {}, {}, true},
    };
    for (const Case& test : cases) {
        const auto recognizer = CreateGestureRecognizer(test.kind, 1, nullptr);
        ASSERT_TRUE(recognizer) << test.kind;
        EXPECT_EQ(recognizer->GetRequiredFailures(), test.required) << test.kind;
        EXPECT_EQ(recognizer->GetPreventedGestures(), test.prevented) << test.kind;
        EXPECT_EQ(recognizer->GetSimultaneousGestures(), test.simultaneous) << test.kind;
        // Checked for every row, so a kind that gains an excluding set needs a column of its own
        // in this table.
        EXPECT_TRUE(recognizer->GetExcludingGestures().empty()) << test.kind;
        EXPECT_EQ(recognizer->IsDiscrete(), test.discrete) << test.kind;
    }
}

} // namespace
} // namespace Velto::Test
