// The Extras' ball and gears played by SDL mouse input through the widgets input manager:
// the gear buttons turn the gears into their solutions, which opens the gate, and the pointer,
// moved along the track, leads the ball up the middle branch to the goal. A save and load keeps
// the gears' settings and the path points' blocks. A skip snaps the gears and puts the ball on
// the goal, also while a gear turns; the reset button gets the framework's answer.
#include <gtest/gtest.h>

#include "game/objects/game_services.h"
#include "minigames/gears_with_solutions/gear.h"
#include "minigames/gears_with_solutions/gears_with_solutions_minigame.h"
#include "minigames/path_points/pathpoint.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "scripting/targets/hud_targets.h"
#include "support/puzzle_game.h"
#include "widgets/widget.h"

#include <cmath>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// The fifth page's tile at (416, 32) of the panel at (132, 60).
constexpr int kTileX = 132 + 416 + 48, kTileY = 60 + 32 + 36;
// The turn buttons' centres, and the goal and the gate's point on the middle branch.
constexpr int kLeftGearLeftX = 144, kLeftGearRightX = 256, kRightGearLeftX = 768, kRightGearRightX = 880;
constexpr int kButtonY = 634;
constexpr int kTrackX = 512, kGoalY = 200, kGateY = 380;
constexpr float kPi = 3.1415927f;

std::string Text(const std::shared_ptr<CHierarchyObject>& object, const char* field) {
    const auto property = object ? object->FindProperty(field, "") : nullptr;
    return property ? property->GetText() : std::string("missing");
}

// The comments the minigame asks the live "Minor" comment to show.
class BallGearsComment final : public CHierarchyObject, public ICommentTarget {
public:
    const std::string& GetCommentType() const override { return type; }
    void ShowCommentText(const std::string& presetName, const std::string& textKey, float) override {
        shown.push_back(presetName + "|" + textKey);
    }
    bool GetPresetFont(const std::string&, std::string&) override { return false; }
    std::string type = "Minor";
    std::vector<std::string> shown;
};

class BallGearsComments final : public ICommentService {
public:
    BallGearsComments() : previous_(GetCommentService()) { SetCommentService(this); }
    ~BallGearsComments() override { SetCommentService(previous_); }
    BallGearsComments(const BallGearsComments&) = delete;
    BallGearsComments& operator=(const BallGearsComments&) = delete;
    void HideAllComments() override {}
    void SetVoiceOversEnabled(bool) override {}
    bool GetMinorCommentFont(std::string&) override { return false; }
    std::shared_ptr<CHierarchyObject> FindLiveComment(const std::string& name) override {
        return name == "Minor" ? comment : nullptr;
    }
    std::shared_ptr<BallGearsComment> comment = std::make_shared<BallGearsComment>();

private:
    ICommentService* previous_;
};

class BallGearsPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_BallGears", kTileX, kTileY, "Scene.Ball and gears", 5); }
    std::shared_ptr<CGearsMinigame> Board() const { return DynamicCast<CGearsMinigame>(Minigame()); }
    std::shared_ptr<CGear> Gear(const std::string& name) const {
        return Find<CGear>("Scene.Ball and gears.Gear " + name);
    }
    std::shared_ptr<CPathpoint> Point(const std::string& name) const {
        return Find<CPathpoint>("Scene.Ball and gears.Point " + name);
    }
    vec2 BallAt() const {
        const auto board = Board();
        const auto ball = board ? board->GetBall() : nullptr;
        return ball ? ball->GetPositionAbsolute() : vec2{-1.0f, -1.0f};
    }
    // A click, then the frames of the turn it starts.
    void Turn(int x) {
        Click(x, kButtonY);
        Frames(12);
    }
    // The pointer a step ahead of the ball up the track, until the ball comes near it.
    bool LeadTheBallTo(int y) {
        MoveTo(kTrackX, y);
        return FramesUntil([&] { return std::fabs(BallAt().y - static_cast<float>(y)) < 24.0f; }, 80);
    }
};

TEST_F(BallGearsPlayTest, TheGearButtonsOpenTheGateAndThePointerLeadsTheBallUpToTheGoal) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    ASSERT_TRUE(Gear("left") && Gear("right") && Point("gate") && Point("goal"));
    EXPECT_EQ(board->GetSegments().size(), 8u) << "the Y and its middle branch";
    EXPECT_EQ(board->GetStartPathpoint(), Point("start"));
    // From the start it rolls up the stem toward the pointer, left above it by the tile's click.
    EXPECT_EQ(BallAt().x, 512.0f);
    EXPECT_LT(BallAt().y, 680.0f);
    EXPECT_GE(BallAt().y, 590.0f);
    EXPECT_TRUE(Point("gate")->IsBlocked());
    EXPECT_TRUE(Shown("Scene.Gate"));

    Click(kLeftGearLeftX, kButtonY);
    EXPECT_TRUE(Gear("left")->IsTurning());
    EXPECT_EQ(Gear("left")->GetSetting(), 90);
    Frames(12);
    EXPECT_FALSE(Gear("left")->IsTurning());
    EXPECT_FALSE(Point("gate")->IsBlocked()) << "its \"On solved\" opens the gate";
    EXPECT_FALSE(Shown("Scene.Gate"));
    Turn(kRightGearRightX);
    EXPECT_EQ(Gear("right")->GetSetting(), 270);
    EXPECT_TRUE(Point("gate")->IsBlocked()) << "and the other gear's \"On not solved\" closes it";
    EXPECT_TRUE(Shown("Scene.Gate"));
    Turn(kRightGearRightX);
    EXPECT_EQ(Gear("right")->GetSetting(), 180);
    EXPECT_FALSE(Point("gate")->IsBlocked());
    EXPECT_FALSE(Shown("Scene.Gate"));
    EXPECT_NEAR(Gear("left")->GetRotation(), -kPi / 2.0f, 1e-5f);
    EXPECT_NEAR(Gear("right")->GetRotation(), kPi, 1e-5f);
    EXPECT_TRUE(Log().empty());

    for (const int y : {620, 540, 460, 400, 320, 260})
        ASSERT_TRUE(LeadTheBallTo(y)) << "toward " << y << ", the ball at " << BallAt().x << "," << BallAt().y;
    EXPECT_NEAR(BallAt().x, 512.0f, 0.01f) << "up the middle, not along an arm";
    MoveTo(kTrackX, kGoalY - 40);
    EXPECT_TRUE(FramesUntil([&] { return board->IsFinished(); }, 40));
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    EXPECT_TRUE(Shown("Scene.Solved")) << "its OnFinished shows the label";
    EXPECT_GT(BallAt().y, 199.0f) << "within reach of the goal";
    EXPECT_LT(BallAt().y, 210.0f);
    Frames(2);
    ExpectFrame("ball_gears_solved");
    // From the picture script: the ball's red on the goal, the track's grey where the gate
    // was, and the gears' hub rings in their edge colours.
    ExpectColour(PixelAt(kTrackX, 205), 0xE63946);
    ExpectColour(PixelAt(kTrackX, 358), 0x8D99AE, 12);
    ExpectColour(PixelAt(200 + 6, 520), 0x6B5413, 12);
    ExpectColour(PixelAt(824 + 6, 520), 0x495057, 12);

    ASSERT_TRUE(SaveAndReload()) << Current();
    EXPECT_EQ(Text(Minigame(), "Finished"), "1");
    EXPECT_EQ(Text(Gear("left"), "gear_current_setting"), "90");
    EXPECT_EQ(Text(Gear("right"), "gear_current_setting"), "180");
    for (const char* point : {"start", "stem", "fork", "left", "left end", "right", "right end", "gate", "goal"})
        EXPECT_EQ(Text(Point(point), "Blocked"), "0") << point;
    EXPECT_TRUE(Log().empty());
}

TEST_F(BallGearsPlayTest, AClosedGateHoldsTheBallOnItsPoint) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    for (const int y : {620, 540, 460})
        ASSERT_TRUE(LeadTheBallTo(y)) << y;
    MoveTo(kTrackX, kGoalY);
    Frames(40);
    EXPECT_NEAR(BallAt().x, 512.0f, 0.01f);
    EXPECT_NEAR(BallAt().y, static_cast<float>(kGateY), 0.01f) << "it waits at the gate";
    EXPECT_FALSE(board->IsFinished());
    EXPECT_TRUE(Log().empty());
}

TEST_F(BallGearsPlayTest, ASkipSnapsTheGearsAndPutsTheBallOnTheGoal) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    Frames(kSkipWaitFrames);
    ASSERT_TRUE(Skip());
    EXPECT_TRUE(board->IsFinished());
    EXPECT_EQ(Gear("left")->GetSetting(), 90);
    EXPECT_EQ(Gear("right")->GetSetting(), 180);
    EXPECT_NEAR(Gear("left")->GetRotation(), -kPi / 2.0f, 1e-5f);
    EXPECT_NEAR(Gear("right")->GetRotation(), -kPi, 1e-5f) << "turned left by the snap, as the setting rose";
    EXPECT_EQ(BallAt().x, 512.0f);
    EXPECT_EQ(BallAt().y, 200.0f);
    EXPECT_FALSE(Point("gate")->IsBlocked());
    EXPECT_FALSE(Shown("Scene.Gate"));
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame skipped", "trigger Minigame finished"}));
    EXPECT_TRUE(Shown("Scene.Solved"));
}

TEST_F(BallGearsPlayTest, ASkipWhileAGearTurnsLeavesItsPictureWithItsSettingAndTheGateOpen) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    Frames(kSkipWaitFrames);
    Click(kRightGearRightX, kButtonY);
    ASSERT_TRUE(Gear("right")->IsTurning());
    ASSERT_TRUE(Skip());
    EXPECT_TRUE(board->IsFinished());
    EXPECT_FALSE(Gear("right")->IsTurning());
    EXPECT_EQ(Gear("right")->GetSetting(), 180);
    // The turn completes to 270 (a quarter to the right), then the snap turns on to 180.
    EXPECT_NEAR(Gear("right")->GetRotation(), kPi, 1e-5f);
    Frames(12);
    EXPECT_NEAR(Gear("right")->GetRotation(), kPi, 1e-5f) << "no turn left to overwrite it";
    EXPECT_FALSE(Point("gate")->IsBlocked());
    EXPECT_EQ(BallAt().y, 200.0f);
}

// Closed on the frame of the left gear's turn: on the reloaded game the gear buttons open the
// gate and the pointer leads the ball up to the goal.
TEST_F(BallGearsPlayTest, ABoardClosedMidTurnIsSolvedOnTheReloadedGame) {
    if (!Open())
        return;
    const auto next = [this](SMove& move) {
        if (!Gear("left") || !Gear("right"))
            return false;
        if (Gear("left")->GetSetting() != 90)
            move = {"the left gear", kLeftGearLeftX, kButtonY};
        else if (Gear("right")->GetSetting() != 180)
            move = {"the right gear", kRightGearRightX, kButtonY};
        else {
            // The pointer a step ahead of the ball, the last one past the goal.
            const float ball = BallAt().y;
            int y = kGoalY - 40;
            for (const int step : {620, 540, 460, 400, 320, 260})
                if (ball > static_cast<float>(step) + 24.0f) {
                    y = step;
                    break;
                }
            move = {"the ball toward " + std::to_string(y), kTrackX, y};
            move.play = [this, y] {
                MoveTo(kTrackX, y);
                FramesUntil([&] { return std::fabs(BallAt().y - static_cast<float>(y)) < 24.0f ||
                                         (Board() && Board()->IsFinished()); },
                            80);
            };
        }
        return true;
    };
    SolveWithAReloadMidMove(next, [this] {
        return (Gear("left") && Gear("left")->IsTurning()) || (Gear("right") && Gear("right")->IsTurning());
    });
    EXPECT_EQ(Text(Gear("left"), "gear_current_setting"), "90");
    EXPECT_EQ(Text(Gear("right"), "gear_current_setting"), "180");
    EXPECT_FALSE(Point("gate")->IsBlocked());
}

TEST_F(BallGearsPlayTest, TheResetButtonGetsTheFrameworksAnswerAndLeavesTheGearsAsTheyAre) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    BallGearsComments comments;
    Turn(kLeftGearLeftX);
    ASSERT_EQ(Gear("left")->GetSetting(), 90);
    // The button's centre, 880:680 and 96 x 48 in the map.
    Reset(880 + 48, 680 + 24);
    Frames(2);
    EXPECT_EQ(comments.comment->shown, (std::vector<std::string>{"Default|Reset function not implemented in this minigame"}));
    EXPECT_EQ(Gear("left")->GetSetting(), 90);
    EXPECT_FALSE(board->IsFinished());
    EXPECT_TRUE(Log().empty());
}

} // namespace
} // namespace Velto::Test
