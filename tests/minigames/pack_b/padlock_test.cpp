// The padlock without the demo: a dial of four pieces turned by buttons, the angles of its
// turns and rests against tables python3 works out with math.fmod and math.remainder, the
// toggles by piece number, the final turn home, the skip, and dials of no positions.
#include "minigames/framework/minigame_fixture.h"

#include "hierarchy/hierarchy.h"
#include "reflection/field_property.h"
#include "minigames/framework/forwarder.h"
#include "minigames/pack_b/padlock_minigame.h"
#include "reflection/function.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "support/test_support.h"

#include <cmath>
#include <fstream>
#include <map>

namespace Velto::Test {
namespace {

constexpr float kPi = 3.1415927f;

// Named angles (radians) from python3, so the expectations do not come from the code tested.
std::map<std::string, double> PythonAngles() {
    TempDir folder;
    const std::string out = (folder.Path() / "angles.txt").string();
    const std::string script =
        "import math\n"
        "t = 2 * math.pi\n"
        "d = math.pi / 180\n"
        "print('rest_left', math.fmod(math.fmod(-t / 4, t) + t, t))\n"
        "print('end_right', t / 4)\n"
        "print('end_left2', -t / 2)\n"
        "print('turn_100', math.remainder(100 * d, t))\n"
        "print('turn_3', math.remainder(3 * d, t))\n"
        "print('turn_190', math.remainder(190 * d, t))\n";
    std::map<std::string, double> angles;
    if (RunTool("python3 -c \"" + script + "\" > '" + out + "'") != 0)
        return angles;
    std::ifstream in(out);
    std::string name;
    double value = 0.0;
    while (in >> name >> value)
        angles[name] = value;
    return angles;
}

class PadlockTest : public MinigameKit {
protected:
    void SetUp() override {
        for (const auto& info : {CPadlockMinigame::StaticClassInfo(), CPadlockObject::StaticClassInfo(),
                                 CPadlockPiece::StaticClassInfo(), CPadlockButton::StaticClassInfo()})
            ASSERT_TRUE(info);
        MinigameKit::SetUp();
        angles = PythonAngles();
        ASSERT_EQ(angles.size(), 6u) << "python3 is needed for the angle tables";
        game = Make<CPadlockMinigame>("Padlock game");
        LogEvent(game, "OnFinished");
        dial = Make<CPadlockObject>("Dial");
        dial->FindProperty("Pieces count", "")->SetText("4");
        // Made in reverse, so the scene order is not the number order.
        for (int number = 3; number >= 0; --number) {
            auto piece = Make<CPadlockPiece>("Piece " + std::to_string(number), dial);
            piece->FindProperty("Piece number", "")->SetText(std::to_string(number));
            piece->FindProperty("Texture - state 0", "")->SetText("off.png");
            piece->FindProperty("Texture - state 1", "")->SetText("on.png");
            pieces[number] = piece;
        }
        left = MakeButton("Left", true, 1);
        right = MakeButton("Right", false, 1);
        dial->OnLoaded();
        for (auto& [number, piece] : pieces)
            piece->OnLoaded();
        game->Activate();
    }
    std::shared_ptr<CPadlockButton> MakeButton(const std::string& name, bool leftTurn, int count) {
        auto button = Make<CPadlockButton>(name);
        button->FindProperty("Left rotation", "")->SetText(leftTurn ? "1" : "0");
        button->FindProperty("Element count", "")->SetText(std::to_string(count));
        return button;
    }
    void Press(const std::shared_ptr<CPadlockButton>& button) { button->MouseClick(0, {}); }
    std::string States() const {
        std::string text;
        for (const auto& [number, piece] : pieces)
            text += std::to_string(piece->GetState());
        return text;
    }
    // Whole frames of the kit's clock, enough for the seconds.
    void RunSeconds(float seconds) { RunFrames(static_cast<int>(std::ceil(seconds / kFrameTime))); }

    std::map<std::string, double> angles;
    std::shared_ptr<CPadlockMinigame> game;
    std::shared_ptr<CPadlockObject> dial;
    std::map<int, std::shared_ptr<CPadlockPiece>> pieces;
    std::shared_ptr<CPadlockButton> left;
    std::shared_ptr<CPadlockButton> right;
};

TEST_F(PadlockTest, ButtonsTurnTheDialAndTheDestinationPieceToggles) {
    ASSERT_EQ(dial->GetPieces().size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(dial->GetPieces()[static_cast<std::size_t>(i)]->GetNumber(), i) << "by number";
    struct Case {
        const char* name;
        bool leftTurn;
        int count;
        int target;
        const char* end;
        int rest;
        float seconds;
        const char* states;
    };
    const Case cases[] = {
        {"left by 1", true, 1, 1, "", 1, 0.2f, "0100"},
        {"right by 1", false, 1, -1, "end_right", 3, 0.2f, "0001"},
        {"left by 2", true, 2, 2, "end_left2", 2, 0.4f, "0010"},
        {"count 0", true, 0, 0, "", 0, 0.0f, "0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const auto button = MakeButton("Pressed", c.leftTurn, c.count);
        game->BuildBoard();
        Press(button);
        EXPECT_EQ(dial->GetTargetPiece(), c.target);
        if (c.count == 0) {
            EXPECT_FALSE(dial->IsTurning());
            RunFrames(20);
            EXPECT_EQ(States(), c.states);
            continue;
        }
        if (c.end[0] != '\0')
            EXPECT_NEAR(dial->GetEndRotation(), angles[c.end], 1e-5);
        else
            EXPECT_NEAR(dial->GetEndRotation(), -kPi / 2.0f, 1e-5);
        // A second press during the turn neither restarts nor extends it.
        RunFrames(2);
        Press(left);
        Press(right);
        EXPECT_EQ(dial->GetTargetPiece(), c.target);
        RunFrames(static_cast<int>(std::lround(c.seconds / kFrameTime)) - 3);
        EXPECT_TRUE(dial->IsTurning()) << "a frame before the end";
        EXPECT_EQ(States(), "0000") << "nothing toggles on the way";
        RunFrames(1);
        EXPECT_FALSE(dial->IsTurning());
        EXPECT_EQ(dial->GetCurrentPiece(), c.rest);
        EXPECT_EQ(dial->GetTargetPiece(), c.rest);
        EXPECT_EQ(States(), c.states);
        if (c.target == 1)
            EXPECT_NEAR(dial->GetRotation(), angles["rest_left"], 1e-5);
        EXPECT_GE(dial->GetRotation(), 0.0f);
        EXPECT_LE(dial->GetRotation(), 2.0f * kPi);
    }
}

TEST_F(PadlockTest, TheFinalTurnTakesTheShortWayHomeAndFinishesWhenItEnds) {
    struct Case {
        const char* name;
        float degreesAway;
        const char* turn;
        float seconds;
    };
    const Case cases[] = {{"100 degrees", 100.0f, "turn_100", 1.0f},
                          {"3 degrees", 3.0f, "turn_3", 0.1f},
                          {"190 degrees", 190.0f, "turn_190", 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        dial->SetRotation(-c.degreesAway * kPi / 180.0f);
        for (int number = 0; number < 3; ++number)
            pieces[number]->Toggle();
        // The last piece goes on through the dial's own turn: from 0 right by 1 lands on 3.
        dial->SetRotation(-c.degreesAway * kPi / 180.0f);
        pieces[3]->Toggle();
        TakeLog();
        RunFrames(1);
        const auto& turn = game->GetFinalRotation();
        ASSERT_TRUE(turn);
        EXPECT_NEAR(turn->GetEndAngle() - (-c.degreesAway * kPi / 180.0f), angles[c.turn], 1e-5);
        EXPECT_NEAR(turn->GetSpeed() * c.seconds, angles[c.turn], 1e-4);
        EXPECT_FALSE(game->IsFinished());
        RunSeconds(c.seconds + 2 * kFrameTime);
        EXPECT_TRUE(game->IsFinished());
        EXPECT_NEAR(dial->GetRotation(), -c.degreesAway * kPi / 180.0f + angles[c.turn], 1e-4);
        EXPECT_EQ(std::count(log.begin(), log.end(), "OnFinished"), 1);
        Press(left);
        EXPECT_FALSE(dial->IsTurning()) << "a solved dial turns no more";
    }
}

TEST_F(PadlockTest, ASkipDuringATurnSetsEveryPieceStopsTheTurnAndFinishesHome) {
    Press(left);
    RunFrames(4);
    ASSERT_TRUE(dial->IsTurning());
    const float stopped = dial->GetRotation();
    game->Skip();
    EXPECT_EQ(States(), "1111");
    EXPECT_EQ(pieces[2]->GetTextureName(), "on.png");
    RunSeconds(1.1f);
    EXPECT_TRUE(dial->IsTurning()) << "the turn stopped where it stood, its fields untouched";
    EXPECT_TRUE(game->IsFinished());
    EXPECT_NEAR(dial->GetRotation(), stopped + (dial->GetBaseRotation() - stopped), 1e-4);
}

TEST_F(PadlockTest, AStrayStateShowsTheOnPictureAndIsNotSolvedWhileAnEmptyDialNeitherHangsNorDivides) {
    pieces[1]->FindProperty("Current state", "")->SetText("5");
    pieces[1]->FindProperty("Initial state", "")->SetText("-1");
    pieces[1]->OnLoaded();
    EXPECT_EQ(pieces[1]->GetTextureName(), "on.png");
    for (int number : {0, 2, 3})
        pieces[number]->Toggle();
    EXPECT_FALSE(dial->IsSolved());
    pieces[1]->Toggle();
    EXPECT_EQ(pieces[1]->GetState(), -4);

    // No positions: presses are ignored; a dial restored mid-turn ends the turn without a wrap.
    dial->FindProperty("Pieces count", "")->SetText("0");
    pieces[1]->FindProperty("Current state", "")->SetText("0");
    Press(left);
    EXPECT_FALSE(dial->IsTurning());
    dial->FindProperty("Target piece", "")->SetText("7");
    dial->FindProperty("End rotation", "")->SetText("inf");
    RunSeconds(2.0f);
    EXPECT_FALSE(dial->IsTurning());
    EXPECT_EQ(dial->GetCurrentPiece(), 7);
}

TEST_F(PadlockTest, PressesByTheButtonsClickEventReachTheMinigameOnce) {
    // The board set-up connected each button once, however often it runs.
    game->BuildBoard();
    game->BuildBoard();
    Press(left);
    RunSeconds(0.25f);
    EXPECT_EQ(dial->GetCurrentPiece(), 1);
    EXPECT_EQ(States(), "0100") << "one toggle";
    // A sender that is no padlock button is ignored.
    game->PadlockButtonPressed(SEventCallInfo{dial});
    game->PadlockButtonPressed(SEventCallInfo{});
    EXPECT_FALSE(dial->IsTurning());
}

TEST_F(PadlockTest, ASavedGameKeepsTheLaterStatesAndResumesATurnWhereItStood) {
    // Piece 1 starts on and is switched off by play; the dial stands half way into a turn.
    pieces[1]->FindProperty("Initial state", "")->SetText("1");
    pieces[1]->OnLoaded();
    Press(left);
    RunSeconds(0.25f);
    EXPECT_EQ(States(), "0000") << "the first turn switched piece 1 off again";
    Press(left);
    RunFrames(6);
    ASSERT_TRUE(dial->IsTurning());
    const float elapsed = dial->GetAnimationTime();
    const float angle = dial->GetRotation();

    CMemoryStreamWriter saved;
    hierarchy->SaveRaw(saved, *hierarchy->GetRoot());
    const std::shared_ptr<CHierarchy> copy = MakeSecondHierarchy();
    CMemoryStreamReader reader(saved.GetBytes());
    ASSERT_TRUE(copy->LoadRaw(reader));
    const auto loadedDial = DynamicCast<CPadlockObject>(copy->FindObjectByPath("Dial"));
    const auto loadedPiece = DynamicCast<CPadlockPiece>(copy->FindObjectByPath("Dial.Piece 1"));
    ASSERT_TRUE(loadedDial && loadedPiece);
    EXPECT_EQ(loadedPiece->GetState(), 0) << "the initial state was applied once, before the save";
    EXPECT_EQ(loadedPiece->GetInitialState(), -1);
    EXPECT_TRUE(loadedDial->IsTurning());
    EXPECT_EQ(loadedDial->GetAnimationTime(), elapsed);
    EXPECT_EQ(loadedDial->GetBaseRotation(), 0.0f) << "the base is taken at the first load only";
    EXPECT_NEAR(loadedDial->GetRotation(), angle, 1e-6f);
    const auto loadedGame = DynamicCast<CPadlockMinigame>(copy->FindObjectByPath("Padlock game"));
    ASSERT_TRUE(loadedGame);
    ASSERT_EQ(loadedDial->GetPieces().size(), 4u) << "the minigame's load collected the pieces";
    for (int frame = 0; frame < 16 && loadedDial->IsTurning(); ++frame)
        loadedDial->Update(kFrameTime);
    EXPECT_FALSE(loadedDial->IsTurning());
    EXPECT_EQ(loadedDial->GetCurrentPiece(), 2);
    EXPECT_EQ(DynamicCast<CPadlockPiece>(copy->FindObjectByPath("Dial.Piece 2"))->GetState(), 1);
}

} // namespace
} // namespace Velto::Test
