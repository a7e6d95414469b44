// The hint compass: the arrow's target angle (checked against python3's math), the turn and
// its length, the stand-still, the tremble within its bounds, and which object each kind of
// hint points the arrow at.
#include "game/hud/hint_compass.h"

#include "core/random.h"
#include "game/objects/game_services.h"
#include "support/game_kit.h"
#include "support/test_support.h"
#include "widgets/panel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// Drives a compass widget whose arrow panel turns towards a target position, and reads the result
// back as the arrow's rotation in radians. The fixture builds the compass and its arrow afresh for
// a test, with the arrow at (100, 100), so targets are written as offsets from that point. Setting
// a target chooses the turn, and later Update calls spend frame time on turning, then standing
// still, then trembling. With a rotation speed of zero the turn finishes inside the call that sets
// the target, which lets the angle and hint-kind tests skip the frames.
constexpr float kCompassPi = std::numbers::pi_v<float>;

class HintCompassTest : public GameKit {
protected:
    void SetUp() override {
        GameKit::SetUp();
        root = Make<CWidget>("HUD");
        compass = Make<CHintCompass>("Compass", root);
        arrow = Make<CPanel>("Arrow", compass);
        // The tests add their offsets to this point by hand, so moving the arrow means changing
        // every 100 below as well.
        arrow->SetPosition({100, 100});
        compass->arrowPanel = arrow;
    }
    // The arrow's rotation after the target at the arrow plus the offset, with no turn time.
    float PointsAt(const vec2& offset) {
        compass->rotationSpeed = 0.0f;
        // Starting from zero makes the reading the target angle itself, whatever an earlier call
        // left behind.
        arrow->SetRotation(0.0f);
        compass->SetTarget({100 + offset.x, 100 + offset.y});
        return arrow->GetRotation();
    }
    std::shared_ptr<CWidget> root;
    std::shared_ptr<CHintCompass> compass;
    std::shared_ptr<CPanel> arrow;
};

TEST_F(HintCompassTest, TheTargetAngleIsTheSignedAngleFromUpAsPythonWorksItOut) {
    const std::vector<vec2> offsets{{0, -50}, {50, 0}, {-50, 0}, {30, 40}, {-30, 40}, {-1, -200}, {0, 0}};
    // Up is (0, -1); to the left is negative; no length gives 0.
    std::ostringstream script;
    script << "import math\nfor dx, dy in [";
    for (const vec2& d : offsets)
        script << "(" << d.x << "," << d.y << "),";
    // The cosine against up is -dy / n because screen y grows downwards, and dx supplies the sign
    // acos loses. For (-30, 40), n is 50, the cosine is -0.8 and the answer about -2.498. The
    // clamp keeps a rounding error just past 1 from making acos raise.
    script << "]:\n    n = math.hypot(dx, dy)\n"
              "    a = 0.0 if n == 0 else math.acos(max(-1.0, min(1.0, -dy / n)))\n"
              "    print(repr(-a if dx < 0 else a))\n";
    TempDir dir;
    const std::string program = dir.File("angles.py");
    const std::string answers = dir.File("angles.txt");
    {
        std::FILE* file = std::fopen(program.c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs(script.str().c_str(), file);
        // Closing flushes the script to disk, which has to happen before python3 reads it.
        std::fclose(file);
    }
    ASSERT_EQ(RunTool("python3 '" + program + "' > '" + answers + "'"), 0);
    std::istringstream lines(ReadFileBytes(answers));
    for (const vec2& d : offsets) {
        double expected = 0.0;
        ASSERT_TRUE(lines >> expected);
        EXPECT_NEAR(PointsAt(d), expected, 1e-5) << d.x << "," << d.y;
    }
    EXPECT_GT(PointsAt({50, 0}), 0.0f);
    EXPECT_LT(PointsAt({-50, 0}), 0.0f);
}

TEST_F(HintCompassTest, TheTurnTakesItsTimeHoldsStillThenTrembles) {
    // Inverse of the angle calculation: a point 80 units from the arrow in the given direction,
    // with 0 straight up and positive angles to the right.
    const auto towards = [](float angle) { return vec2{100 + 80 * std::sin(angle), 100 - 80 * std::cos(angle)}; };
    const struct {
        const char* name;
        float from;
        float target;
        float turn;
    } cases[] = {
        {"the short way", 0.0f, -0.9f * kCompassPi, -0.9f * kCompassPi},
        // Below -pi the turn is not brought back: the long way round.
        {"the long way", 0.95f * kCompassPi, -0.9f * kCompassPi, std::fmod(-0.9f * kCompassPi - 0.95f * kCompassPi, 2 * kCompassPi)},
        {"over the top", -0.9f * kCompassPi, 0.9f * kCompassPi, 0.9f * kCompassPi - -0.9f * kCompassPi - 2 * kCompassPi},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        compass->rotationSpeed = 0.5f;
        compass->standStillTime = 0.25f;
        arrow->SetRotation(c.from);
        compass->SetTarget(towards(c.target));
        EXPECT_NEAR(compass->GetTurnAngle(), c.turn, 1e-4f);
        // Speed counts full turns per second, so 0.5 is pi radians a second: the 1.85 pi turn
        // takes 1.85 s and the 0.2 pi one 0.2 s.
        const float duration = std::fabs(c.turn / (0.5f * 2 * kCompassPi));
        EXPECT_NEAR(compass->GetTurnDuration(), duration, 1e-4f);
        compass->Update(duration / 2);
        EXPECT_NEAR(arrow->GetRotation(), c.from + c.turn / 2, 1e-4f);
        // Half the turn is already done, so this step overshoots by half a duration and must be
        // cut off at the end. The final angle is not wrapped: the last case stops at -1.1 pi.
        compass->Update(duration);
        EXPECT_NEAR(arrow->GetRotation(), c.from + c.turn, 1e-4f) << "no further than the turn";
        // Still for 0.25 s, then a tremble step within its bounds each frame.
        const float resting = arrow->GetRotation();
        compass->Update(0.125f);
        compass->Update(0.125f);
        EXPECT_FLOAT_EQ(arrow->GetRotation(), resting);
    }
    // Both limits are radians per second, so a 0.05 s frame may move the arrow from -0.1 to
    // +0.025. The loop above has just used up the last stand-still, so trembling can start at
    // once.
    compass->clockwiseTremble = 0.5f;
    compass->counterclockwiseTremble = 2.0f;
    EngineSeedRand(17);
    bool moved = false;
    for (int frame = 0; frame < 40; ++frame) {
        const float before = arrow->GetRotation();
        compass->Update(0.05f);
        const float step = arrow->GetRotation() - before;
        EXPECT_GE(step, -2.0f * 0.05f - 1e-6f);
        EXPECT_LE(step, 0.5f * 0.05f + 1e-6f);
        moved = moved || step != 0.0f;
    }
    // An arrow that never moved would also satisfy the bounds, hence this separate check.
    EXPECT_TRUE(moved);
}

TEST_F(HintCompassTest, AnIdleOrNegativeStandStillNeverTremblesAndNoSpeedPointsAtOnce) {
    // Before its first hint the compass is idle: the arrow stays as drawn.
    for (int frame = 0; frame < 40; ++frame)
        compass->Update(0.05f);
    EXPECT_FLOAT_EQ(arrow->GetRotation(), 0.0f);
    compass->standStillTime = -1.0f;
    compass->rotationSpeed = 0.0f;
    compass->SetTarget({200, 100});
    EXPECT_FALSE(compass->IsTurning());
    EXPECT_NEAR(arrow->GetRotation(), kCompassPi / 2, 1e-5f) << "at once, no division by zero";
    for (int frame = 0; frame < 200; ++frame)
        compass->Update(0.05f);
    EXPECT_NEAR(arrow->GetRotation(), kCompassPi / 2, 1e-5f);
    EXPECT_TRUE(std::isfinite(arrow->GetRotation()));
}

TEST_F(HintCompassTest, EachKindPointsAtItsObjectAndSomeLeaveTheArrow) {
    compass->rotationSpeed = 0.0f;
    // Each field of the step names an object in a direction of its own.
    const auto at = [&](const char* name, float angle) {
        auto object = Make<CPanel>(name, root);
        object->SetPosition({100 + 60 * std::sin(angle), 100 - 60 * std::cos(angle)});
        return object;
    };
    SHintData fields(0);
    // All the fields are filled together and lie 0.1 radians apart, so reading the wrong one shows
    // up as a wrong angle.
    fields.pickupObject = at("Pick-up", 0.1f);
    fields.object = at("Object", 0.2f);
    fields.item = at("Item", 0.3f);
    fields.minigame = at("Minigame", 0.4f);
    fields.hoItem = at("HO item", 0.5f);
    fields.hierarchySwitcher = at("Switcher", 0.6f);
    fields.zoomSwitcher = at("Zoom switcher", 0.7f);
    fields.hook = at("Hook", 0.8f);
    const struct {
        int kind;
        float angle;  // -1: the arrow stays
    } rows[] = {
        {SHintData::kPickUp, 0.1f},           {SHintData::kActivate, 0.2f},
        {SHintData::kItemOnObject, 0.3f},     {SHintData::kMinigame, 0.4f},
        {SHintData::kHiddenObjects, 0.5f},    {SHintData::kHierarchySwitcher, 0.6f},
        {SHintData::kMinigameSwitcher, 0.6f}, {SHintData::kZoomSwitcher, 0.7f},
        {SHintData::kMap, -1},                {SHintData::kItemOnHook, -1},
        {SHintData::kItemV2OnHook, -1},       {SHintData::kHook, -1},
        {SHintData::kCloseZoom, -1},          {SHintData::kItemV2OnObject, -1},
        {SHintData::kPickUpItemV2, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        // No object lies at -2, so this value shows whether the arrow was left alone, and it
        // clears the previous row's result.
        arrow->SetRotation(-2.0f);
        auto step = std::make_shared<SHintData>(fields);
        step->kind = row.kind;
        compass->PointAtHint(step);
        EXPECT_NEAR(arrow->GetRotation(), row.angle < 0 ? -2.0f : row.angle, 1e-4f);
    }
    // Relies on the last row being one that leaves the arrow at -2.
    compass->PointAtHint(nullptr);
    EXPECT_NEAR(arrow->GetRotation(), -2.0f, 1e-4f) << "no step, no turn";
}

} // namespace
} // namespace Velto::Test
