// The lantern: a click turns a part one state on at its speed with the state raised at the
// end, a drag snaps to the nearest state (halves up, back from 0 below 0), the rotation sound
// spaced by its length and on clicks only when asked, the skip during a click turn, the
// random start against a python3 model of the generator, and parts of fewer than two states.
#include "minigames/framework/minigame_fixture.h"

#include "input/gesture_event_info.h"
#include "minigames/rotation/lantern_minigame.h"
#include "support/hierarchy_doubles.h"
#include "support/test_support.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

constexpr float kLanternFullTurn = 6.2831855f;
// Half a turn over 3 is the 60 degree step of a part with six states, the unit of most
// expectations here.
constexpr float kLanternHalfTurn = 3.1415927f;
// The centre shared by all parts made through Part, and of the pointer's circle with its radius of
// 100. Angle 0 puts the pointer at (300, 300) and a quarter turn at (200, 200), since y grows
// downward.
const vec2 kLanternAt{300.0f, 200.0f};

// Where the pointer stands turned clockwise on screen by this angle about the part, from
// straight below it.
vec2 LanternAround(float angle) { return {kLanternAt.x - 100.0f * std::sin(angle), kLanternAt.y + 100.0f * std::cos(angle)}; }

class LanternTest : public MinigameKit {
protected:
    void SetUp() override {
        CLanternMinigame::StaticClassInfo();
        CLanternPart::StaticClassInfo();
        MinigameKit::SetUp();
        game = Make<CLanternMinigame>("Lantern");
        LogEvent(game, "OnFinished");
    }
    std::shared_ptr<CLanternPart> Part(const std::string& name, int states) {
        auto part = Make<CLanternPart>(name, game);
        part->SetPosition(kLanternAt);
        // Goes through the property's text, so the count is converted from a string on its way
        // into the part.
        part->FindProperty("States count", "")->SetText(std::to_string(states));
        return part;
    }
    // Loaded and started, each part then put in its state with its angle.
    void Start(const std::vector<std::pair<std::shared_ptr<CLanternPart>, int>>& states) {
        // The parts have to exist before this call, as it is what fills the minigame's list of
        // them.
        game->OnLoaded();
        game->Activate();
        // Setting the state does not set the angle, so both are given: state 2 of 6 goes with 120
        // degrees. It comes after activation so that the random start cannot replace these values.
        for (const auto& [part, state] : states) {
            part->SetState(state);
            part->SetRotation(static_cast<float>(state) * part->StepAngle());
        }
        TakeLog();
    }
    void Set(const std::string& name, const std::string& text) { game->FindProperty(name, "")->SetText(text); }
    void Drag(const std::shared_ptr<CLanternPart>& part, float angle) {
        SDragGestureEventInfo info;
        info.position = LanternAround(0.0f);
        part->DragStart(info);
        // The stop halfway keeps a long drag unambiguous. For half a turn, the start and end
        // points lie opposite each other and do not tell the direction, while two quarter turns
        // do. No frame runs here, so the snap turn has yet to play when this returns.
        info.position = LanternAround(angle * 0.5f);
        part->DragUpdate(info);
        info.position = LanternAround(angle);
        part->DragUpdate(info);
        part->DragEnd(info);
    }
    int TurnFrames(const std::shared_ptr<CLanternPart>& part) {
        int frames = 0;
        // The limit ends the loop if a turn never does; a part at rest gives 0.
        while (part->IsTurning() && frames < 1000) {
            RunFrames(1);
            ++frames;
        }
        return frames;
    }

    // How often the minigame finished, from what the log took since the last call.
    int Finishes() {
        // Takes the whole log, so entries of other kinds are dropped along with the counted ones.
        const GameKitLog taken = TakeLog();
        return static_cast<int>(std::count(taken.begin(), taken.end(), "OnFinished"));
    }

    RecordingSoundHook sounds;
    std::shared_ptr<CLanternMinigame> game;
};

TEST_F(LanternTest, AClickTurnsAStepAtTheSpeedAndRaisesTheStateAtItsEnd) {
    auto part = Part("Ring", 6);
    auto other = Part("Other", 6);
    // The second part rests in state 2 and keeps the puzzle unsolved; otherwise the first part's
    // return to 0 would finish the game and end its clicks.
    Start({{part, 0}, {other, 2}});
    part->MouseClick(0, kLanternAt);
    EXPECT_NEAR(part->GetCurrentRotate(), kLanternHalfTurn / 3.0f, 1e-6f);
    // 180 degrees a second: a third of a second, 21.3 frames of 1/64 s.
    RunFrames(21);
    EXPECT_EQ(part->GetState(), 0);
    EXPECT_TRUE(part->IsTurning());
    // A click during the turn is dropped.
    part->MouseClick(0, kLanternAt);
    // Frame 22 reaches 0.344 s and passes the 0.333 s the turn needs. State 1 here also shows that
    // the second click was not queued, which would have led on to state 2.
    RunFrames(1);
    EXPECT_EQ(part->GetState(), 1);
    EXPECT_FALSE(part->IsTurning());
    EXPECT_NEAR(part->GetRotation(), kLanternHalfTurn / 3.0f, 1e-5f);
    // Five more steps from state 1 bring the part round to 0. Button 3 turns it just as button 0
    // does.
    for (int k = 0; k < 5; ++k) {
        part->MouseClick(3, kLanternAt);
        EXPECT_EQ(TurnFrames(part), 22);
    }
    EXPECT_EQ(part->GetState(), 0);
    EXPECT_NEAR(part->GetRotation(), kLanternFullTurn, 1e-4f) << "the angle is not brought back into one turn";
    // Other buttons do not turn it.
    part->MouseClick(1, kLanternAt);
    EXPECT_FALSE(part->IsTurning());
    EXPECT_TRUE(TakeLog().empty()) << "the other part is still off";
}

TEST_F(LanternTest, ADragSnapsToTheNearestStateAndBackFromZeroGoesBelowIt) {
    auto part = Part("Ring", 6);
    auto other = Part("Other", 6);
    Start({{part, 2}, {other, 3}});
    const float step = kLanternHalfTurn / 3.0f;
    SDragGestureEventInfo info;
    info.position = LanternAround(0.0f);
    part->DragStart(info);
    info.position = LanternAround(0.3f);
    // 0.3 radians are less than half of the 1.047 radian step, so releasing here falls back to
    // state 2.
    part->DragUpdate(info);
    EXPECT_NEAR(part->GetRotation(), 2 * step + 0.3f, 1e-4f) << "the part follows the pointer clockwise";
    part->DragEnd(info);
    EXPECT_EQ(part->GetState(), 2);

    struct Case {
        float angle;
        int state;
    };
    // Each case starts from the state the one before settled in. From 3, -0.48 steps give 2.52,
    // rounded to 3, and -0.52 give 2.48, rounded to 2. The last goes from 2 to -0.6, whose nearest
    // state is -1; the state is not wrapped to 5.
    for (const Case& c : {Case{0.52f * step, 3}, Case{-0.48f * step, 3}, Case{-0.52f * step, 2},
                          Case{0.48f * step, 2}, Case{-2.6f * step, -1}}) {
        SCOPED_TRACE(c.angle);
        Drag(part, c.angle);
        EXPECT_EQ(part->GetState(), c.state);
        // 40 frames are 0.625 s, enough for the half second snap to end before the next drag.
        RunFrames(40);
        const float expected = static_cast<float>(c.state) * step;
        // The remainder compares directions and ignores whole turns, as the angle itself is not
        // kept within one.
        EXPECT_NEAR(std::remainder(part->GetRotation() - expected, kLanternFullTurn), 0.0f, 1e-4f)
            << "the snap turn of half a second ends on the state";
    }
    // State -1 shows state 5; a click from it reaches 0.
    Drag(other, -3.0f * step);
    EXPECT_EQ(other->GetState(), 0);
    RunFrames(40);
    // The second part is now at 0 while the first is still at -1, so nothing may have finished
    // yet.
    EXPECT_TRUE(TakeLog().empty());
    part->MouseClick(0, kLanternAt);
    TurnFrames(part);
    EXPECT_EQ(part->GetState(), 0);
    // One more frame gives the minigame time to notice the solved state before the log is read.
    RunFrames(1);
    EXPECT_EQ(Finishes(), 1);
    EXPECT_TRUE(game->IsFinished());
    // Finished: the parts ignore clicks and drags.
    part->MouseClick(0, kLanternAt);
    EXPECT_FALSE(part->IsTurning());
}

TEST_F(LanternTest, TheRotationSoundIsSpacedByItsLengthAndPlaysOnClicksOnlyWhenAsked) {
    auto part = Part("Ring", 6);
    auto other = Part("Other", 6);
    Set("Rotation sound", "creak.wav");
    Start({{part, 2}, {other, 3}});
    RunFrames(1);
    part->MouseClick(0, kLanternAt);
    TurnFrames(part);
    EXPECT_TRUE(sounds.played.empty()) << "not on a click without the flag";
    RunFrames(64);
    SDragGestureEventInfo info;
    info.position = LanternAround(0.0f);
    part->DragStart(info);
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"creak.wav"}));
    // Each update comes before its frame, so the last one in the loop is 63 frames after the
    // sound. The update after the loop falls on frame 64, exactly one second, and the following
    // one is a single frame later.
    for (int k = 1; k <= 64; ++k) {
        info.position = LanternAround(0.001f * static_cast<float>(k));
        part->DragUpdate(info);
        RunFrames(1);
    }
    info.position = LanternAround(0.08f);
    part->DragUpdate(info);
    EXPECT_EQ(sounds.played.size(), 1u) << "exactly one second is not more than the length";
    RunFrames(1);
    info.position = LanternAround(0.1f);
    part->DragUpdate(info);
    EXPECT_EQ(sounds.played.size(), 2u);
    // Releasing the part starts the snap turn but adds no sound of its own.
    part->DragEnd(info);
    EXPECT_EQ(sounds.played.size(), 2u);
    // 70 frames outlast both the snap turn and the one second spacing, so the spacing cannot be
    // what decides whether the next click sounds.
    RunFrames(70);

    Set("Play sound on click", "1");
    other->MouseClick(0, kLanternAt);
    EXPECT_EQ(sounds.played.size(), 3u);
    for (const std::string& name : sounds.played)
        EXPECT_EQ(name, "creak.wav");
    // Checks an exact piece of the description, so rewording the property's text fails here.
    EXPECT_NE(game->FindProperty("Play sound on click", "")->GetDescription().find("set to tru it"),
              std::string::npos);
}

TEST_F(LanternTest, ASkipDuringAClickTurnCompletesItFirstAndTurnsEveryPartOnToZero) {
    auto a = Part("A", 6);
    auto b = Part("B", 4);
    auto c = Part("C", 8);
    // The three cases of a skip: a part in the middle of a click turn, one already at 0 that must
    // stay at rest, and one with nearly a whole turn ahead.
    Start({{a, 4}, {b, 0}, {c, 1}});
    a->MouseClick(0, kLanternAt);
    RunFrames(5);
    game->Solve();
    EXPECT_TRUE(game->IsFinished()) << "at once, while the parts still turn";
    // The click was made in state 4 and its turn had run for 5 of 22 frames. The skip ends it
    // first, raising the state to 5, and then starts the last step.
    EXPECT_EQ(a->GetState(), 5);
    EXPECT_NEAR(a->GetCurrentRotate(), kLanternHalfTurn / 3.0f, 1e-5f) << "the click's turn done, then one state to 0";
    EXPECT_EQ(b->GetCurrentRotate(), 0.0f);
    // A skipped part is put in its last state at once, and the raise at the end of the turn wraps
    // it to 0. Part C goes forward from 1 through 7 steps of 8, not one step back.
    EXPECT_EQ(c->GetState(), 7);
    EXPECT_NEAR(c->GetCurrentRotate(), 7.0f * kLanternFullTurn / 8.0f, 1e-5f);
    EXPECT_EQ(Finishes(), 1);
    RunFrames(200);
    for (const auto& part : {a, b, c}) {
        EXPECT_EQ(part->GetState(), 0) << part->GetName();
        EXPECT_NEAR(std::remainder(part->GetRotation(), kLanternFullTurn), 0.0f, 1e-4f) << part->GetName();
    }
    EXPECT_TRUE(TakeLog().empty()) << "finished once";
}

TEST_F(LanternTest, TheRandomStartMatchesAModelOfTheGeneratorAndPartsUnderTwoStatesStaySolved) {
    auto a = Part("A", 4);
    auto b = Part("B", 6);
    auto none = Part("None", 0);
    auto one = Part("One", 1);
    auto c = Part("C", 8);
    none->SetRotation(0.25f);
    game->OnLoaded();
    // Parts of fewer than two states are listed like the others; they are left out of the draw,
    // not out of the minigame.
    ASSERT_EQ(game->GetParts().size(), 5u);

    TempDir dir;
    const std::string script = dir.File("lantern.py");
    const std::string result = dir.File("lantern.txt");
    // The model rounds to single precision after each operation, since a product near a whole
    // number could otherwise be floored differently. The first draw from 777 is 2575, giving
    // 0.2575; times 3 that is 0.7725, floored to 0, so part A starts in state 1. The sizes 4, 6, 8
    // follow the order of A, B and C; a draw for either part between B and C would shift C's
    // value.
    WriteFileBytes(script,
                   "import math, struct, sys\n"
                   "state = 777\n"
                   "def rand():\n"
                   "    global state\n"
                   "    state = (state * 214013 + 2531011) & 0xFFFFFFFF\n"
                   "    return (state >> 16) & 0x7FFF\n"
                   "def f32(x):\n"
                   "    return struct.unpack('f', struct.pack('f', x))[0]\n"
                   "out = []\n"
                   "for n in (4, 6, 8):\n"
                   "    f = f32((rand() % 10000) / 10000.0)\n"
                   "    out.append(str(int(math.floor(f32(f32(n - 1) * f))) + 1))\n"
                   "open(sys.argv[1], 'w').write(' '.join(out))\n");
    // Stops the test if the script fails, as there would be no model to compare with. It needs
    // python3 under /usr/bin.
    ASSERT_EQ(RunTool("/usr/bin/python3 '" + script + "' '" + result + "'"), 0);
    EngineSeedRand(777);
    game->InitMinigame();
    std::ostringstream states;
    states << a->GetState() << " " << b->GetState() << " " << c->GetState();
    // Compared as text, so both sides have to use single spaces and no final line break.
    EXPECT_EQ(states.str(), ReadFileBytes(result));
    for (const auto& part : {a, b, c}) {
        // State 0 is excluded, so none of these parts starts solved.
        EXPECT_GE(part->GetState(), 1);
        EXPECT_LT(part->GetState(), part->GetStatesCount());
        EXPECT_NEAR(part->GetRotation(), static_cast<float>(part->GetState()) * kLanternFullTurn / part->GetStatesCount(), 1e-5f);
        EXPECT_EQ(part->GetInitialPos(), part->GetRotation());
    }
    EXPECT_EQ(game->FindProperty("Is loaded", "")->GetText(), "1");
    // Parts of 0 and 1 states keep their state 0 and their authored angle, take no clicks
    // or drags, and count as solved.
    for (const auto& part : {none, one}) {
        EXPECT_EQ(part->GetState(), 0);
        part->MouseClick(0, kLanternAt);
        EXPECT_FALSE(part->IsTurning());
        Drag(part, 1.0f);
        EXPECT_EQ(part->GetState(), 0);
        // With 0 states the step angle would be a division by zero, and a drag must not leave an
        // infinite or undefined angle behind.
        EXPECT_TRUE(std::isfinite(part->GetRotation()));
    }
    EXPECT_EQ(none->GetRotation(), 0.25f);
    // A second start draws nothing: the saved flag holds.
    EngineSeedRand(5);
    game->InitMinigame();
    EXPECT_EQ(DrawsSinceSeed(5, 10), 0);

    // Only those parts left: the lantern is solved once started.
    auto lone = Make<CLanternMinigame>("Lone");
    LogEvent(lone, "OnFinished");
    auto single = Make<CLanternPart>("Single", lone);
    single->FindProperty("States count", "")->SetText("1");
    lone->OnLoaded();
    lone->Activate();
    EXPECT_EQ(single->GetState(), 0);
    TakeLog();
    // The part has no turn to make, so the finish has to come from the minigame's own frame after
    // activation.
    RunFrames(1);
    EXPECT_TRUE(lone->IsFinished());
}

} // namespace
} // namespace Velto::Test
