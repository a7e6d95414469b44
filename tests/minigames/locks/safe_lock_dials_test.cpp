// The two combination dials. The new dial: entries from drags about its centre and from the
// two-finger rotation record, the settle into the nearest notch, the text and step tests and
// their events, the left and right replacement texts kept apart through a save, the reset
// spin with its clicks, the forced solution, the clicks on a locked dial, the spaced step
// sound and a tampered saved game. The old dial: the ratchet that follows the pointer one way,
// alternating entries, the first direction, the seam straight above the centre and the reset.
#include "minigames/framework/minigame_fixture.h"

#include "input/gesture_event_info.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "minigames/locks/new_safe_lock_minigame.h"
#include "minigames/locks/safe_lock.h"
#include "reflection/class_field.h"
#include "support/fake_input.h"
#include "support/hierarchy_doubles.h"
#include "support/test_support.h"
#include "widgets/label.h"

#include <cmath>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

constexpr float kStep = 6.2831855f / 10.0f;
constexpr float kRadius = 100.0f;
const vec2 kCentre{300.0f, 200.0f};

using Log = std::vector<std::string>;

// Where the pointer stands at this angle about the centre, as both dials read it.
vec2 PointAt(float angle) {
    return {kCentre.x + kRadius * std::sin(angle), kCentre.y + kRadius * std::cos(angle)};
}

class NewSafeLockTest : public MinigameKit {
protected:
    void SetUp() override {
        CNewSafeLockMinigame::StaticClassInfo();
        MinigameKit::SetUp();
        dial = Make<CNewSafeLockMinigame>("Dial");
        dial->SetPosition(kCentre);
        for (std::size_t i = 0; i < 5; ++i) {
            labels.push_back(Make<CLabel>("Label" + std::to_string(i + 1)));
            dial->SetLabel(i, labels.back());
        }
        for (const char* event : {"OnCorrectSymbolSet", "OnIncorrectSymbolSet", "OnSequenceCompleted",
                                  "OnWrongSequenceCompleted", "OnSequenceCorrupted", "OnSafeBlocked",
                                  "OnClickWhenAllSet"})
            LogEvent(dial, event);
    }
    void Set(const std::string& name, const std::string& text, const std::string& group = "") {
        const auto property = dial->FindProperty(name, group);
        ASSERT_TRUE(property) << group << "/" << name;
        ASSERT_TRUE(property->SetText(text)) << name;
    }
    std::string Get(const std::string& name, const std::string& group = "") {
        const auto property = dial->FindProperty(name, group);
        return property ? property->GetText() : "(none)";
    }
    void Solutions(const std::vector<std::string>& texts) {
        for (std::size_t i = 0; i < texts.size(); ++i)
            Set("Solution" + std::to_string(i + 1), texts[i]);
        dial->OnLoaded();
    }
    // A drag about the centre that turns the dial by each of the angles in turn (positive is
    // clockwise), in small moves, then its settle.
    void Drag(const std::vector<float>& turns) {
        float angle = 0.0f;
        SDragGestureEventInfo info;
        info.position = PointAt(angle);
        dial->DragStart(info);
        for (const float turn : turns) {
            const int moves = static_cast<int>(std::ceil(std::fabs(turn) / 0.05f));
            for (int k = 0; k < moves; ++k) {
                angle -= turn / static_cast<float>(moves);
                info.position = PointAt(angle);
                dial->DragUpdate(info);
            }
        }
        dial->DragEnd(info);
        Settle();
    }
    void Twist(float turn) {
        SRotationGestureEventInfo info;
        dial->RotateStart(info);
        const int moves = static_cast<int>(std::ceil(std::fabs(turn) / 0.05f));
        for (int k = 0; k < moves; ++k) {
            info.rotationChange = turn / static_cast<float>(moves);
            dial->RotateUpdate(info);
        }
        dial->RotateEnd(info);
        Settle();
    }
    void Settle() {
        for (int frames = 0; (dial->IsSettling() || dial->IsResetting()) && frames < 1000; ++frames)
            RunFrames(1);
        ASSERT_FALSE(dial->IsSettling());
    }
    std::string Entries() const {
        std::string text;
        for (const auto& label : labels)
            text += (text.empty() ? "" : " ") + (label->GetText().empty() ? std::string("-") : label->GetText());
        return text;
    }

    RecordingSoundHook sounds;
    std::shared_ptr<CNewSafeLockMinigame> dial;
    std::vector<std::shared_ptr<CLabel>> labels;
};

TEST_F(NewSafeLockTest, TurnsBecomeOneEntryOfTheDigitTheDialEndsOnAndTheNetDirection) {
    struct Case {
        const char* name;
        std::vector<float> turns;
        bool twoFingers;
        const char* entry;
        int step;
    };
    // Without solution texts every expected step change is 0.
    const Case cases[] = {
        {"left 3", {-3 * kStep}, false, "L3", 3},
        {"right 3", {3 * kStep}, false, "R7", 7},
        {"right 12", {12 * kStep}, false, "R8", 8},
        {"right 10", {10 * kStep}, false, "R0", 0},
        {"left 10", {-10 * kStep}, false, "L0", 0},
        {"right 2 then left 3", {2 * kStep, -3 * kStep}, false, "L1", 1},
        {"two fingers left 3", {-3 * kStep}, true, "L3", 3},
        {"two fingers right 12", {12 * kStep}, true, "R8", 8},
        {"0.6 of a step right", {0.6f * kStep}, false, "R9", 9},
        {"0.6 of a step left, two fingers", {-0.6f * kStep}, true, "L1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dial->Reset();
        Settle();
        TakeLog();
        if (c.twoFingers)
            Twist(c.turns[0]);
        else
            Drag(c.turns);
        EXPECT_EQ(labels[0]->GetText(), c.entry);
        EXPECT_EQ(labels[1]->GetText(), "");
        EXPECT_EQ(dial->GetCurrentStep(), c.step);
        EXPECT_EQ(Get("Entered Length"), "1");
        // The dial stands in the notch of its digit, up to whole turns.
        const float turnsAround = (dial->GetRotation() + static_cast<float>(c.step) * kStep) / 6.2831855f;
        EXPECT_NEAR(turnsAround, std::round(turnsAround), 1e-4f);
        EXPECT_EQ(TakeLog(), (Log{"OnSequenceCorrupted", c.step == 0 ? "OnCorrectSymbolSet" : "OnIncorrectSymbolSet"}))
            << "no solution texts";
    }
    // Left three steps stands at minus three steps.
    dial->Reset();
    Settle();
    Drag({-3 * kStep});
    EXPECT_NEAR(dial->GetRotation(), -3 * kStep, 1e-5f);
}

TEST_F(NewSafeLockTest, ATurnUnderHalfAStepSettlesBackAndAPointerJumpOfHalfATurnIsDropped) {
    Drag({0.4f * kStep});
    EXPECT_NEAR(dial->GetRotation(), 0.0f, 1e-6f);
    Drag({-0.45f * kStep});
    EXPECT_NEAR(dial->GetRotation(), 0.0f, 1e-6f);
    EXPECT_EQ(Get("Entered Length"), "0");
    EXPECT_EQ(Entries(), "- - - - -");
    EXPECT_TRUE(TakeLog().empty());

    // Straight across the centre: the pointer angle moves by exactly half a turn.
    SDragGestureEventInfo info;
    info.position = PointAt(0.0f);
    dial->DragStart(info);
    info.position = PointAt(3.14159265f);
    dial->DragUpdate(info);
    EXPECT_EQ(dial->GetRotation(), 0.0f);
    // Across the seam of the pointer angle: a small move reads as nearly a whole turn.
    info.position = PointAt(3.1f);
    dial->DragUpdate(info);
    const float before = dial->GetRotation();
    info.position = PointAt(-3.1f);
    dial->DragUpdate(info);
    EXPECT_EQ(dial->GetRotation(), before);
    dial->DragEnd(info);
    Settle();
    EXPECT_EQ(Get("Entered Length"), "0");
}

TEST_F(NewSafeLockTest, TheRightCombinationCompletesAndAWrongFirstEntryEndsInAWrongSequence) {
    Solutions({"R5", "L2", "R7", "L1", "R9"});
    EXPECT_EQ(Get("Solution2_0") + " " + Get("Solution2_1") + " " + Get("Solution2_2") + " " + Get("Solution2_3") +
                  " " + Get("Solution2_4"),
              "-5 7 -5 4 -2");
    TakeLog();
    for (const float turn : {5 * kStep, -7 * kStep, 5 * kStep, -4 * kStep, 2 * kStep})
        Drag({turn});
    EXPECT_EQ(Entries(), "R5 L2 R7 L1 R9");
    EXPECT_EQ(TakeLog(), (Log{"OnCorrectSymbolSet", "OnCorrectSymbolSet", "OnCorrectSymbolSet", "OnCorrectSymbolSet",
                              "OnCorrectSymbolSet", "OnSequenceCompleted"}));
    EXPECT_EQ(Get("Is locked"), "1");
    // Locked: a drag does nothing, and every click reports itself.
    Drag({3 * kStep});
    EXPECT_EQ(dial->GetCurrentStep(), 9);
    dial->MouseClick(0, kCentre);
    dial->MouseClick(1, kCentre);
    EXPECT_EQ(TakeLog(), (Log{"OnClickWhenAllSet", "OnClickWhenAllSet"}));
    // Solved: a reset is refused.
    dial->Reset();
    EXPECT_FALSE(dial->IsResetting());
    EXPECT_EQ(Entries(), "R5 L2 R7 L1 R9");
    EXPECT_EQ(Get("Is locked"), "1");

    // A fresh dial, and L5 first.
    auto second = Make<CNewSafeLockMinigame>("Second");
    for (const char* event : {"OnCorrectSymbolSet", "OnIncorrectSymbolSet", "OnSequenceCompleted",
                              "OnWrongSequenceCompleted", "OnSequenceCorrupted"})
        LogEvent(second, event);
    dial = second;
    dial->SetPosition(kCentre);
    for (std::size_t i = 0; i < 5; ++i)
        dial->SetLabel(i, labels[i]);
    Solutions({"R5", "L2", "R7", "L1", "R9"});
    TakeLog();
    Drag({-5 * kStep});
    EXPECT_EQ(TakeLog(), (Log{"OnSequenceCorrupted", "OnIncorrectSymbolSet"}));
    // From 5 the next entries move as the solution's steps do: the step test passes while the
    // text test has failed already.
    for (const float turn : {-7 * kStep, 5 * kStep, -4 * kStep, 2 * kStep})
        Drag({turn});
    EXPECT_EQ(Entries(), "L5 L2 R7 L1 R9");
    EXPECT_EQ(TakeLog(), (Log{"OnCorrectSymbolSet", "OnCorrectSymbolSet", "OnCorrectSymbolSet", "OnCorrectSymbolSet",
                              "OnWrongSequenceCompleted"}));
    EXPECT_EQ(Get("Is locked"), "1");
    // After a wrong sequence the reset clears the labels and unlocks the dial.
    dial->Reset();
    EXPECT_EQ(Entries(), "- - - - -");
    EXPECT_EQ(Get("Is locked"), "0");
    EXPECT_EQ(Get("Entered Length"), "0");
    Settle();
    Drag({-3 * kStep});
    EXPECT_EQ(labels[0]->GetText(), "L3");
}

TEST_F(NewSafeLockTest, ALeftTextShowsInsteadOfTheEntryWhileTheTestsUseTheEntryAndBothGroupsSurviveASave) {
    Set("Text4", "Moon", "Left Texts");
    Set("Text4", "Sun", "Right Texts");
    EXPECT_EQ(Get("Text4", "Left Texts"), "Moon");
    EXPECT_EQ(Get("Text4", "Right Texts"), "Sun");
    Solutions({"L3", "R3"});
    TakeLog();
    Drag({-3 * kStep});
    EXPECT_EQ(labels[0]->GetText(), "Moon");
    Drag({10 * kStep});
    EXPECT_EQ(labels[1]->GetText(), "Sun");
    EXPECT_EQ(TakeLog(), (Log{"OnCorrectSymbolSet", "OnCorrectSymbolSet"})) << "a whole turn from 3 is a change of 0";

    CMemoryStreamWriter saved;
    hierarchy->SaveRaw(saved, *hierarchy->GetRoot());
    const std::shared_ptr<CHierarchy> copy = MakeSecondHierarchy();
    CMemoryStreamReader reader(saved.GetBytes());
    ASSERT_TRUE(copy->LoadRaw(reader));
    const auto loaded = DynamicCast<CNewSafeLockMinigame>(copy->FindObjectByPath("Dial"));
    ASSERT_TRUE(loaded);
    loaded->OnLoaded();
    EXPECT_EQ(loaded->FindProperty("Text4", "Left Texts")->GetText(), "Moon");
    EXPECT_EQ(loaded->FindProperty("Text4", "Right Texts")->GetText(), "Sun");
    EXPECT_EQ(loaded->GetEnteredLength(), 2);
    EXPECT_EQ(loaded->GetCurrentStep(), 3);
    EXPECT_NEAR(loaded->GetRotation(), -3 * kStep, 1e-5f) << "the rotation comes from the digit";

    std::vector<std::pair<std::string, std::string>> pairs;
    labels[0]->SetFontName("Caption");
    labels[2]->SetFontName("Body");
    dial->CollectPropertyPairs(pairs);
    const auto has = [&](const std::string& font, const std::string& text) {
        return std::find(pairs.begin(), pairs.end(), std::pair{font, text}) != pairs.end();
    };
    EXPECT_TRUE(has("Body", "LR0123456789"));
    EXPECT_TRUE(has("Caption", "LR0123456789"));
    EXPECT_TRUE(has("Caption", "Moon"));
    EXPECT_TRUE(has("Body", "Sun"));
}

TEST_F(NewSafeLockTest, AResetSpinsTheShortWayBackWithAClickAtEveryStepAndEndsAtExactlyZero) {
    Set("Step sound", "notch");
    struct Case {
        float degrees;
        float spin;
        int clicks;
    };
    for (const Case& c : {Case{-108.0f, 108.0f, 3}, Case{-200.0f, -160.0f, 4}}) {
        SCOPED_TRACE(c.degrees);
        const float start = c.degrees * 3.14159265f / 180.0f;
        dial->SetRotation(start);
        sounds.played.clear();
        dial->Reset();
        ASSERT_TRUE(dial->IsResetting());
        EXPECT_NEAR(dial->GetResetAngle(), c.spin * 3.14159265f / 180.0f, 1e-4f);
        const int clicks = static_cast<int>(std::trunc(std::fabs(dial->GetResetAngle()) / kStep + 1e-4f));
        EXPECT_EQ(clicks, c.clicks);
        float previous = dial->GetRotation();
        float furthest = 0.0f;
        int frames = 0;
        while (dial->IsResetting() && frames++ < 1000) {
            RunFrames(1);
            if (!dial->IsResetting())
                break;
            // One way only, the way of the spin.
            EXPECT_GE((dial->GetRotation() - previous) * c.spin, 0.0f);
            previous = dial->GetRotation();
            furthest = dial->GetRotation() - start;
        }
        EXPECT_EQ(dial->GetRotation(), 0.0f);
        EXPECT_NEAR(furthest, c.spin * 3.14159265f / 180.0f, 0.06f);
        // The last whole step may fall within the final 0.01.
        EXPECT_GE(static_cast<int>(sounds.played.size()), clicks - 1);
        EXPECT_LE(static_cast<int>(sounds.played.size()), clicks);
        for (const std::string& name : sounds.played)
            EXPECT_EQ(name, "notch");
    }
    // The reset sound plays when a committed turn left the dial off zero.
    Set("Reset sound", "spin");
    Drag({-3 * kStep});
    sounds.played.clear();
    dial->Reset();
    EXPECT_EQ(sounds.played, Log{"spin"});
    Settle();
    EXPECT_EQ(dial->GetRotation(), 0.0f);
}

TEST_F(NewSafeLockTest, ForceSolveCompletesWithoutTurningAndKeepsTheLastDigitForItsStepTest) {
    Solutions({"R5", "L2", "R7", "L1", "R9"});
    TakeLog();
    dial->ForceSolve();
    EXPECT_EQ(Entries(), "R5 L2 R7 L1 R9");
    EXPECT_EQ(dial->GetRotation(), 0.0f);
    EXPECT_EQ(Get("Is locked"), "1");
    EXPECT_EQ(Get("Current Step"), "0") << "the dial does not turn";
    EXPECT_EQ(TakeLog(), (Log{"OnCorrectSymbolSet", "OnCorrectSymbolSet", "OnCorrectSymbolSet", "OnCorrectSymbolSet",
                              "OnCorrectSymbolSet", "OnSequenceCompleted"}));

    // After an entry L5 the last digit stays 5: the first forced entry's step test fails.
    auto second = Make<CNewSafeLockMinigame>("Second");
    for (const char* event : {"OnCorrectSymbolSet", "OnIncorrectSymbolSet", "OnSequenceCompleted",
                              "OnWrongSequenceCompleted", "OnSequenceCorrupted"})
        LogEvent(second, event);
    dial = second;
    dial->SetPosition(kCentre);
    Solutions({"R5", "L2", "R7", "L1", "R9"});
    Drag({-5 * kStep});
    TakeLog();
    const float turned = dial->GetRotation();
    dial->ForceSolve();
    EXPECT_EQ(dial->GetRotation(), turned);
    EXPECT_EQ(TakeLog(), (Log{"OnIncorrectSymbolSet", "OnCorrectSymbolSet", "OnCorrectSymbolSet",
                              "OnCorrectSymbolSet", "OnCorrectSymbolSet", "OnSequenceCompleted"}));

    // Texts of other lengths are skipped: four entries leave the dial open.
    auto third = Make<CNewSafeLockMinigame>("Third");
    dial = third;
    Solutions({"R5", "L", "R7x", "L1", "R9"});
    dial->ForceSolve();
    EXPECT_EQ(dial->GetEnteredLength(), 3);
    EXPECT_EQ(Get("Is locked"), "0");
}

TEST_F(NewSafeLockTest, TheStepSoundFollowsTheTurnEveryStepWithItsCooldown) {
    Set("Step sound", "notch");
    SDragGestureEventInfo info;
    float angle = 0.0f;
    info.position = PointAt(angle);
    dial->DragStart(info);
    const auto turn = [&](float by) {
        angle -= by;
        info.position = PointAt(angle);
        dial->DragUpdate(info);
    };
    turn(0.9f * kStep);
    RunFrames(1);
    EXPECT_TRUE(sounds.played.empty()) << "under 36 degrees";
    turn(0.2f * kStep);
    RunFrames(1);
    EXPECT_EQ(sounds.played.size(), 1u);
    // Another step at once: the cooldown of 0.1 s holds it for seven frames of 1/64 s.
    turn(1.1f * kStep);
    RunFrames(6);
    EXPECT_EQ(sounds.played.size(), 1u);
    RunFrames(1);
    EXPECT_EQ(sounds.played.size(), 2u);
    RunFrames(10);
    EXPECT_EQ(sounds.played.size(), 2u);
}

TEST_F(NewSafeLockTest, ATamperedSavedGameCannotIndexPastTheFields) {
    Solutions({"R5", "L2", "R7", "L1", "R9"});
    Set("Entered Length", "7");
    Set("Current Step", "25");
    CMemoryStreamWriter saved;
    hierarchy->SaveRaw(saved, *hierarchy->GetRoot());
    const std::shared_ptr<CHierarchy> copy = MakeSecondHierarchy();
    CMemoryStreamReader reader(saved.GetBytes());
    ASSERT_TRUE(copy->LoadRaw(reader));
    const auto loaded = DynamicCast<CNewSafeLockMinigame>(copy->FindObjectByPath("Dial"));
    ASSERT_TRUE(loaded);
    loaded->OnLoaded();
    EXPECT_EQ(loaded->GetEnteredLength(), 5);
    EXPECT_TRUE(loaded->IsLocked());
    EXPECT_EQ(loaded->GetCurrentStep(), 5);
    EXPECT_NEAR(loaded->GetRotation(), -5 * kStep, 1e-5f);
    // Locked: no entry can follow; an entry asked for directly is refused.
    loaded->SetSymbol(25, CNewSafeLockMinigame::kLeft);
    EXPECT_EQ(loaded->GetEnteredLength(), 5);

    for (const char* length : {"-3", "2147483647"}) {
        Set("Entered Length", length);
        Set("Current Step", "-13");
        dial->OnLoaded();
        EXPECT_GE(dial->GetEnteredLength(), 0);
        EXPECT_LE(dial->GetEnteredLength(), 5);
        EXPECT_EQ(dial->GetCurrentStep(), 7);
    }
    // A digit out of range never reads past the replacement texts.
    Set("Entered Length", "0");
    Set("Is locked", "0");
    dial->OnLoaded();
    dial->SetSymbol(-4, CNewSafeLockMinigame::kLeft);
    dial->SetSymbol(42, CNewSafeLockMinigame::kRight);
    EXPECT_EQ(labels[0]->GetText(), "L-4");
    EXPECT_EQ(labels[1]->GetText(), "R42");
}

// The old dial.

class SafeLockTest : public MinigameKit {
protected:
    void SetUp() override {
        CSafeLock::StaticClassInfo();
        MinigameKit::SetUp();
        input = std::make_shared<FakeInput>();
        core.input = input;
        dial = Make<CSafeLock>("OldDial");
        dial->SetPosition(kCentre);
        for (std::size_t i = 0; i < 5; ++i) {
            labels.push_back(Make<CLabel>("Label" + std::to_string(i + 1)));
            dial->SetLabel(i, labels.back());
        }
        for (const char* event : {"OnCorrectSymbolSet", "OnIncorrectSymbolSet", "OnSequenceCompleted",
                                  "OnSequenceCorrupted"})
            LogEvent(dial, event);
        dial->FindProperty("Step sound", "")->SetText("tick");
        dial->OnLoaded();
    }
    void Press() {
        input->pointer = PointAt(pointer);
        dial->MouseButtonDown(1);
    }
    // The pointer moves about the centre by this angle (positive is clockwise), a frame a move.
    void Move(float turn) {
        const int moves = static_cast<int>(std::ceil(std::fabs(turn) / 0.05f));
        for (int k = 0; k < moves; ++k) {
            pointer -= turn / static_cast<float>(moves);
            input->pointer = PointAt(pointer);
            RunFrames(1);
        }
    }
    void Release() {
        input->released.insert(CSafeLock::kLeftButtonKey);
        RunFrames(1);
        input->released.clear();
    }
    void Turn(float turn) {
        Press();
        Move(turn);
        Release();
    }
    std::string Entries() const {
        std::string text;
        for (const auto& label : labels)
            text += (text.empty() ? "" : " ") + (label->GetText().empty() ? std::string("-") : label->GetText());
        return text;
    }

    RecordingSoundHook sounds;
    std::shared_ptr<FakeInput> input;
    std::shared_ptr<CSafeLock> dial;
    std::vector<std::shared_ptr<CLabel>> labels;
    float pointer = 0.0f;
};

TEST_F(SafeLockTest, HalfAStepClockwiseJumpsANotchWithAClickAndTheReleaseEntersR9) {
    Press();
    Move(0.6f * kStep);
    EXPECT_EQ(dial->GetCurrentNotch(), 1);
    EXPECT_NEAR(dial->GetRotation(), kStep, 1e-6f);
    EXPECT_EQ(sounds.played, Log{"tick"});
    // Back counter-clockwise: the ratchet holds.
    Move(-0.5f * kStep);
    EXPECT_EQ(dial->GetCurrentNotch(), 1);
    EXPECT_NEAR(dial->GetRotation(), kStep, 1e-6f);
    EXPECT_TRUE(TakeLog().empty());
    Release();
    EXPECT_EQ(labels[0]->GetText(), "R9");
    EXPECT_EQ(TakeLog(), (Log{"OnSequenceCorrupted", "OnIncorrectSymbolSet"})) << "solution 1 is 0";
    EXPECT_FALSE(dial->IsPressed());
}

TEST_F(SafeLockTest, AlternatingTurnsEnterTheCombinationAndASixthReleaseEntersNothing) {
    const int digits[] = {9, 5, 8, 2, 0};
    for (int i = 0; i < 5; ++i)
        dial->FindProperty("Solution" + std::to_string(i + 1), "")->SetText(std::to_string(digits[i]));
    const float pi = 3.14159265f;
    Turn(0.6f * kStep);           // to notch 1, digit 9
    Turn(-(kStep + pi));          // down through 0 to notch 5, digit 5
    Turn(2.0f * pi - pi + 2 * kStep);  // on through the top to notch 2, digit 8
    Turn(-(2 * kStep + 2.0f * pi - 8 * kStep));  // to notch 8, digit 2
    Turn(2 * kStep + 0.3f * kStep);  // past the whole turn to notch 0, digit 0
    EXPECT_EQ(Entries(), "R9 L5 R8 L2 R0");
    EXPECT_EQ(TakeLog(), (Log{"OnCorrectSymbolSet", "OnCorrectSymbolSet", "OnCorrectSymbolSet", "OnCorrectSymbolSet",
                              "OnCorrectSymbolSet", "OnSequenceCompleted"}));
    // A sixth turn moves the dial and enters nothing.
    Turn(-1.0f * kStep);
    EXPECT_EQ(dial->GetCurrentNotch(), 9);
    EXPECT_EQ(dial->GetEnteredLength(), 5);
    EXPECT_EQ(Entries(), "R9 L5 R8 L2 R0");
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(SafeLockTest, AFirstLeftTurnCorruptsTheSequenceAndAClickEntersTheCurrentDigit) {
    // A click without moving: the current digit, to the left before any entry.
    Press();
    Release();
    EXPECT_EQ(labels[0]->GetText(), "L0");
    EXPECT_EQ(TakeLog(), (Log{"OnSequenceCorrupted", "OnIncorrectSymbolSet"}));
    // Back to notch 0 only from below 0.5 of a notch: the nearest notch is not taken round the circle.
    for (int i = 0; i < 4; ++i)
        Turn(i % 2 == 0 ? 0.7f * kStep : -0.7f * kStep);
    EXPECT_EQ(Entries(), "L0 R9 L0 R9 L0");
    EXPECT_EQ(TakeLog(), (Log(4, "OnIncorrectSymbolSet")));
    // A click enters the digit where the dial stands, in the direction due.
    dial->Reset();
    Turn(-2 * kStep);
    EXPECT_EQ(labels[0]->GetText(), "L2");
    Press();
    Release();
    EXPECT_EQ(labels[1]->GetText(), "R2");
}

TEST_F(SafeLockTest, AResetMidTurnClearsTheSequenceAndTheTurnGoesOnFromZero) {
    Turn(0.6f * kStep);
    Press();
    Move(-2.2f * kStep);
    EXPECT_EQ(dial->GetCurrentNotch(), 9) << "left from notch 1 past 0";
    dial->Reset();
    EXPECT_EQ(Entries(), "- - - - -");
    EXPECT_EQ(dial->GetRotation(), 0.0f);
    EXPECT_TRUE(dial->IsPressed());
    // The direction is taken again from the next motion.
    Move(1.0f * kStep);
    EXPECT_EQ(dial->GetCurrentNotch(), 1);
    Release();
    EXPECT_EQ(labels[0]->GetText(), "R9");
    EXPECT_EQ(dial->GetEnteredLength(), 1);
}

TEST_F(SafeLockTest, ACrossingStraightAboveTheCentreAgainstTheTurnMovesTheRatchetBack) {
    const float pi = 3.14159265f;
    pointer = pi - 0.3f;  // above the centre, a little to its right
    Press();
    Move(2.4f * kStep);
    ASSERT_EQ(dial->GetCurrentNotch(), 2);
    // Back up to where the turn began: held by the ratchet.
    Move(-2.4f * kStep);
    EXPECT_EQ(dial->GetCurrentNotch(), 2);
    // Across the top against the turn: nearly a whole turn the other way, applied, and the
    // wrap leaves the dial 0.6 radians back.
    pointer = -(pi - 0.3f);
    input->pointer = PointAt(pointer);
    RunFrames(1);
    EXPECT_EQ(dial->GetCurrentNotch(), 1);
    // Across the top with the turn: nearly a whole turn against it, dropped.
    pointer = pi - 0.3f;
    input->pointer = PointAt(pointer);
    RunFrames(1);
    EXPECT_EQ(dial->GetCurrentNotch(), 1);
    Release();
    EXPECT_EQ(labels[0]->GetText(), "R9");
}

} // namespace
} // namespace Velto::Test
