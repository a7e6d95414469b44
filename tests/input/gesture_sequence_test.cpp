// Arbitration between the recognizers of one gesture sequence, over recognizers whose states
// and kind sets a table sets.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/resource_names.h"
#include "input/gesture_recognizer.h"
#include "input/gesture_sequence.h"

namespace Velto::Test {
namespace {

// Runs CGestureSequence::Arbitrate over scripted recognizers and compares the lines they log with
// the expected ones. A table pits one pending Flick against one other recognizer, and two further
// tests put several recognizers into one sequence. The recognizers of a test append to one shared
// Lines vector, so the log also shows the order in which the sequence called them. They hold that
// vector by reference, so it has to outlive every call that logs.
class FakeRecognizer final : public IGestureRecognizer {
public:
    // Writes the base's kind and state directly, so a recognizer can start in kGestureChanged,
    // say, without any touches leading there. 123 is the number the tests also give their
    // sequence.
    FakeRecognizer(std::int32_t kind, std::int32_t state, std::vector<std::string>& log)
        : IGestureRecognizer(123, nullptr), log_(log) {
        kind_ = kind;
        state_ = state;
    }
    GestureKinds GetRequiredFailures() const override { return required; }
    GestureKinds GetExcludingGestures() const override { return excluding; }
    GestureKinds GetPreventedGestures() const override { return prevented; }
    GestureKinds GetSimultaneousGestures() const override { return simultaneous; }
    void ProcessTouches(const STouchInfo&) override {}
    void Reset() override {}
    // Leaves the pending state as a real recognition would: a discrete recognizer ends in
    // kGestureRecognized, a continuous one enters kGestureBegan.
    void Recognize() override {
        Log("recognize");
        state_ = discrete_ ? kGestureRecognized : kGestureBegan;
    }
    // Leaves the state alone, so the recognizer stays pending and is asked again by the next
    // Arbitrate.
    void RecognizeAlternate() override { Log("recognize on request"); }
    void Fail() override {
        Log("fail");
        state_ = kGestureFailed;
    }
    void Cancel() override {
        Log("cancel");
        state_ = kGestureCancelled;
    }
    void SetState(std::int32_t state) { state_ = state; }
    // Changes two things: the state Recognize leads to, and whether another gesture that fires can
    // cancel this one.
    void SetContinuous() { discrete_ = false; }
    void SetOnRequest() { recognizesOnRequest_ = true; }

    // Public so that a test can fill them between construction and Arbitrate; an empty set puts no
    // relation between the recognizers.
    GestureKinds required, excluding, prevented, simultaneous;

private:
    void Log(const std::string& what) { log_.push_back(GetGestureName(kind_) + " " + what); }
    std::vector<std::string>& log_;
};

using Lines = std::vector<std::string>;

// The sets belong to different recognizers: required and excluding go to the pending Flick,
// preventedByOther to the other one. An empty expected list means that the Flick must be left
// waiting.
struct ArbitrationCase {
    const char* name;
    // The other recognizer: its kind and state; the pending one is a Flick.
    std::int32_t otherKind;
    std::int32_t otherState;
    GestureKinds required, excluding, preventedByOther;
    Lines expected;
};

// GoogleTest finds this through argument-dependent lookup and prints the case's name instead of
// the raw bytes of the struct.
void PrintTo(const ArbitrationCase& c, std::ostream* os) { *os << c.name; }

class ArbitrationTest : public testing::TestWithParam<ArbitrationCase> {};

TEST_P(ArbitrationTest, APendingRecognizerFiresWaitsOrFails) {
    const ArbitrationCase& c = GetParam();
    Lines log;
    CGestureSequence sequence(123);
    auto other = std::make_shared<FakeRecognizer>(c.otherKind, c.otherState, log);
    other->prevented = c.preventedByOther;
    auto pending = std::make_shared<FakeRecognizer>(kGestureFlick, kGesturePending, log);
    pending->required = c.required;
    pending->excluding = c.excluding;
    sequence.Add(other);
    sequence.Add(pending);
    sequence.Arbitrate();
    // Both recognizers write to this log, so a call made on the other one would fail the case as
    // well.
    EXPECT_EQ(log, c.expected);
}

// A required kind holds the Flick back while its recognizer is possible or running, fails it once
// recognized or ended, and frees it once failed or cancelled. Exclusion and prevention count only
// while the other recognizer is active: kGestureBegan fails the Flick, kGestureFailed does not.
// The names become parts of test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, ArbitrationTest,
    testing::Values(
        ArbitrationCase{"NothingInTheWay", kGestureTap, kGesturePossible, {}, {}, {}, {"Flick recognize"}},
        ArbitrationCase{"RequiredStillPossible", kGestureTap, kGesturePossible, {kGestureTap}, {}, {}, {}},
        ArbitrationCase{"RequiredStillRunning", kGestureTap, kGestureChanged, {kGestureTap}, {}, {}, {}},
        ArbitrationCase{"RequiredRecognized", kGestureTap, kGestureRecognized, {kGestureTap}, {}, {}, {"Flick fail"}},
        ArbitrationCase{"RequiredEnded", kGestureTap, kGestureEnded, {kGestureTap}, {}, {}, {"Flick fail"}},
        ArbitrationCase{"RequiredFailed", kGestureTap, kGestureFailed, {kGestureTap}, {}, {}, {"Flick recognize"}},
        ArbitrationCase{"RequiredCancelled", kGestureTap, kGestureCancelled, {kGestureTap}, {}, {},
                        {"Flick recognize"}},
        ArbitrationCase{"RequiredKindAbsent", kGestureTap, kGesturePossible, {kGesturePress}, {}, {},
                        {"Flick recognize"}},
        ArbitrationCase{"ExcludingActive", kGesturePress, kGestureBegan, {}, {kGesturePress}, {}, {"Flick fail"}},
        ArbitrationCase{"ExcludingOnlyPossible", kGesturePress, kGesturePossible, {}, {kGesturePress}, {},
                        {"Flick recognize"}},
        ArbitrationCase{"ExcludingFinished", kGesturePress, kGestureFailed, {}, {kGesturePress}, {},
                        {"Flick recognize"}},
        ArbitrationCase{"PreventedByAnActiveOne", kGestureGrab, kGestureBegan, {}, {}, {kGestureFlick},
                        {"Flick fail"}},
        ArbitrationCase{"PreventedByAFailedOneIsNot", kGestureGrab, kGestureFailed, {}, {}, {kGestureFlick},
                        {"Flick recognize"}},
        ArbitrationCase{"PreventionOfAnotherKind", kGestureGrab, kGestureBegan, {}, {}, {kGestureTap},
                        {"Flick recognize"}}),
    [](const testing::TestParamInfo<ArbitrationCase>& info) { return std::string(info.param.name); });

TEST(GestureSequenceTest, AFiringGestureCancelsRunningContinuousOnesUnlessEitherAllowsIt) {
    Lines log;
    CGestureSequence sequence(123);
    auto drag = std::make_shared<FakeRecognizer>(kGestureDrag, kGestureChanged, log);
    drag->SetContinuous();
    auto rotation = std::make_shared<FakeRecognizer>(kGestureRotation, kGestureBegan, log);
    rotation->SetContinuous();
    // Only the rotation names the other kind; the pinch's own set stays empty, so permission from
    // one side is enough.
    rotation->simultaneous = {kGesturePinch};
    auto press = std::make_shared<FakeRecognizer>(kGesturePress, kGestureBegan, log);
    auto pinch = std::make_shared<FakeRecognizer>(kGesturePinch, kGesturePending, log);
    pinch->SetContinuous();
    for (const auto& each : {drag, rotation, press, pinch})
        sequence.Add(each);
    sequence.Arbitrate();
    // The order matters: the drag is cancelled before the pinch recognizes.
    EXPECT_EQ(log, (Lines{"Drag cancel", "Pinch recognize"}))
        << "the rotation allows the pinch beside it; the discrete press is left alone";
}

TEST(GestureSequenceTest, AWaitingRecognizerFiresWhenTheRequiredOneFailsAndOnRequestOnesAreAsked) {
    Lines log;
    CGestureSequence sequence(123);
    auto tap = std::make_shared<FakeRecognizer>(kGestureTap, kGesturePossible, log);
    auto flick = std::make_shared<FakeRecognizer>(kGestureFlick, kGesturePending, log);
    flick->required = {kGestureTap};
    auto second = std::make_shared<FakeRecognizer>(kGestureSecondDrag, kGesturePending, log);
    second->SetOnRequest();
    sequence.Add(tap);
    sequence.Add(flick);
    sequence.Add(second);
    sequence.Arbitrate();
    // The Flick is silent because the tap it requires is still possible; that does not hold up the
    // second drag, which requires nothing.
    EXPECT_EQ(log, Lines{"SecondDrag recognize on request"});
    EXPECT_EQ(flick->GetState(), kGesturePending);
    log.clear();
    // Sets the state without going through Fail, so no line for the tap enters the log.
    tap->SetState(kGestureFailed);
    sequence.Arbitrate();
    EXPECT_EQ(log, (Lines{"Flick recognize", "SecondDrag recognize on request"}));
    EXPECT_TRUE(sequence.HasUnfinished()) << "the second drag still waits";
    second->SetState(kGestureFailed);
    EXPECT_FALSE(sequence.HasUnfinished());
}

} // namespace
} // namespace Velto::Test
