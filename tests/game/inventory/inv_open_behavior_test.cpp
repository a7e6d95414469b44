/*
 * Drives the inventory opening behaviours directly with progress values and checks what they write
 * into a bar or a scenario. The fixture makes a fresh inventory bar for each test, and the
 * behaviours move it, tint it, block its items or scrub a scenario's time. ApplyProgress is
 * checked against worked rows inside and outside 0 to 1, and for the movement ProgressFromPoint is
 * checked as its inverse. No frames are run, so a result must be there as soon as the call
 * returns.
 */
#include "game/inventory/inv_open_behavior.h"

#include "game/inventory/inventory.h"
#include "reflection/field_property.h"
#include "scene/scenario.h"
#include "scene/track.h"
#include "scene/typed_keys.h"
#include "support/game_kit.h"

#include <cmath>

namespace Velto::Test {
namespace {

class InvOpenBehaviorTest : public GameKit {
protected:
    void SetUp() override {
        GameKit::SetUp();
        bar = Make<CInventory>("Inventory");
        ASSERT_TRUE(bar);
    }

    std::shared_ptr<CInvOpenBehaviorMove> MakeMove(vec2 start, vec2 end, bool linear) {
        auto move = Make<CInvOpenBehaviorMove>("Move");
        move->start = start;
        move->end = end;
        move->linear = linear;
        return move;
    }

    std::shared_ptr<CInventory> bar;
};

TEST_F(InvOpenBehaviorTest, MoveEasesAlongThePathAndClamps) {
    const auto move = MakeMove({0.0f, 600.0f}, {0.0f, 500.0f}, false);
    const struct {
        float progress;
        float y;
    } rows[] = {
        {0.5f, 550.0f},
        // 600 - 100 (1 - cos(pi/4)) / 2.
        {0.25f, 585.3553f},
        {0.0f, 600.0f},
        {1.0f, 500.0f},
        {1.3f, 500.0f},
        {-0.02f, 600.0f},
    };
    // The rows beyond the ends catch a missing clamp, since the ease does not stop there by
    // itself: unclamped, 1.3 would give (1 - cos(1.3 pi)) / 2, about 0.79, and a y near 520.6
    // instead of 500.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.progress);
        move->ApplyProgress(row.progress, bar);
        EXPECT_FLOAT_EQ(bar->GetPosition().x, 0.0f);
        EXPECT_NEAR(bar->GetPosition().y, row.y, 1e-3f);
    }
}

TEST_F(InvOpenBehaviorTest, ProgressFromPointProjectsOntoThePath) {
    const auto move = MakeMove({0.0f, 600.0f}, {0.0f, 500.0f}, false);
    const struct {
        vec2 point;
        float progress;
    } rows[] = {
        {{40.0f, 550.0f}, 0.5f},
        {{0.0f, 450.0f}, 1.0f},
        {{0.0f, 700.0f}, 0.0f},
        {{0.0f, 600.0f}, 0.0f},
    };
    // For the first row the path is (0, -100) and the point lies (40, -50) from its start, so the
    // projection is 5000 / 10000 = 0.5, which the ease maps to itself. The next two project to 1.5
    // and -1 and are clamped.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.point.x + row.point.y);
        EXPECT_NEAR(move->ProgressFromPoint(row.point, bar), row.progress, 1e-6f);
    }
    // Without a bar the answer is 0, although this point lies half way along the path.
    EXPECT_EQ(move->ProgressFromPoint({0.0f, 550.0f}, nullptr), 0.0f);

    // Under a 2D parent the world point is taken into the parent's space first.
    const auto holder = Make<CPanel>("Holder");
    holder->SetPosition({100.0f, 0.0f});
    const auto child = Make<CInventory>("ChildBar", holder);
    EXPECT_NEAR(move->ProgressFromPoint({100.0f, 550.0f}, child), 0.5f, 1e-6f);
    EXPECT_NEAR(move->ProgressFromPoint({0.0f, 550.0f}, child), 0.5f, 1e-6f) << "sideways offsets are ignored";
}

TEST_F(InvOpenBehaviorTest, RoundTripOfApplyAndProgressFromPoint) {
    for (const bool linear : {true, false}) {
        SCOPED_TRACE(linear ? "linear" : "eased");
        const auto move = MakeMove({0.0f, 600.0f}, {0.0f, 500.0f}, linear);
        // Steps of 1/64 are exact in a float, and so are the linear positions 600 - 100 p, which
        // is why the linear branch can ask for equality.
        for (int step = 0; step <= 64; ++step) {
            const float p = static_cast<float>(step) / 64.0f;
            move->ApplyProgress(p, bar);
            const float back = move->ProgressFromPoint(bar->GetPosition(), bar);
            if (linear) {
                EXPECT_EQ(back, p) << step;
            } else {
                // The ease flattens at both ends, so a rounding of the position weighs more there.
                EXPECT_NEAR(back, p, 2e-4f) << step;
            }
        }
    }
}

TEST_F(InvOpenBehaviorTest, PathOfZeroLengthGivesProgressZero) {
    const auto move = MakeMove({10.0f, 10.0f}, {10.0f, 10.0f}, false);
    for (const vec2 point : {vec2{10.0f, 10.0f}, vec2{0.0f, 0.0f}, vec2{500.0f, -300.0f}}) {
        // Start equals end here, so a projection would divide by a squared length of zero; the
        // result must be a plain 0, and a NaN would fail the comparison.
        const float progress = move->ProgressFromPoint(point, bar);
        EXPECT_EQ(progress, 0.0f);
    }
    move->linear = true;
    EXPECT_EQ(move->ProgressFromPoint({20.0f, 20.0f}, bar), 0.0f);
}

TEST_F(InvOpenBehaviorTest, ColourIsLinearInTheClampedProgress) {
    auto colour = Make<CInvOpenBehaviorColor>("Colour");
    colour->start = {1.0f, 1.0f, 1.0f, 0.0f};
    colour->end = {1.0f, 0.0f, 1.0f, 1.0f};
    const struct {
        float progress;
        float green;
        float alpha;
    } rows[] = {{0.25f, 0.75f, 0.25f}, {1.3f, 0.0f, 1.0f}, {-1.0f, 1.0f, 0.0f}, {0.5f, 0.5f, 0.5f}};
    // The 0.25 row tells a linear blend from an eased one: alpha is 0.25 here, where the cosine
    // ease of the movement would give about 0.146.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.progress);
        colour->ApplyProgress(row.progress, bar);
        EXPECT_FLOAT_EQ(bar->GetColor().r, 1.0f);
        EXPECT_FLOAT_EQ(bar->GetColor().g, row.green);
        EXPECT_FLOAT_EQ(bar->GetColor().a, row.alpha);
    }
}

TEST_F(InvOpenBehaviorTest, ItemsBlockUsesItsThresholdOnAnInventoryOnly) {
    auto block = Make<CInvOpenBehaviorItemsBlock>("Block");
    block->blockThreshold = 0.5f;
    const struct {
        float progress;
        bool open;
    } rows[] = {{0.5f, false}, {0.51f, true}, {0.0f, false}, {1.7f, true}};
    // The threshold itself still counts as closed: 0.5 keeps the items shut and 0.51 opens them.
    // The expected state flips from row to row, so a call that did nothing would be noticed.
    for (const auto& row : rows) {
        block->ApplyProgress(row.progress, bar);
        EXPECT_EQ(bar->AreItemsOpen(), row.open) << row.progress;
    }
    const auto plainBar = Make<CInventoryBase>("PlainBar");
    ASSERT_TRUE(plainBar->AreItemsOpen());
    block->ApplyProgress(0.1f, plainBar);
    EXPECT_TRUE(plainBar->AreItemsOpen()) << "a plain bar is left alone";
    block->ApplyProgress(0.1f, nullptr);
}

TEST_F(InvOpenBehaviorTest, ScenarioIsScrubbedBothWays) {
    auto scenario = Make<CScenario>("Effect");
    auto track = Make<CTrack>("Track", scenario);
    for (const float time : {0.0f, 3.0f}) {
        auto key = Make<CKeyFloat>("Key", track);
        key->SetTimeOffset(time);
    }
    scenario->ComputeDuration();
    auto behavior = Make<CInvOpenBehaviorScenario>("Scrub");
    EXPECT_EQ(behavior->GetDuration(), 0.0f) << "unresolved";
    behavior->ApplyProgress(0.5f, bar);
    behavior->scenario = scenario;
    EXPECT_FLOAT_EQ(behavior->GetDuration(), 3.0f);
    // Progress is multiplied by the duration of 3 that the later key sets: 0.5 gives 1.5, going
    // back to 0.25 gives 0.75, and -0.3 is clamped to 0 rather than reaching -0.9.
    behavior->ApplyProgress(0.5f, bar);
    EXPECT_FLOAT_EQ(scenario->GetTime(), 1.5f);
    EXPECT_FALSE(scenario->IsPlaying()) << "scrubbed, not played";
    behavior->ApplyProgress(0.25f, bar);
    EXPECT_FLOAT_EQ(scenario->GetTime(), 0.75f);
    behavior->ApplyProgress(-0.3f, bar);
    EXPECT_FLOAT_EQ(scenario->GetTime(), 0.0f);
}

TEST_F(InvOpenBehaviorTest, RegisteredNamesDefaultsAndTheAbstractBase) {
    EXPECT_EQ(CInvOpenBehavior::StaticClassInfo()->GetClassFlags() & 4u, 4u);
    EXPECT_EQ(CInvOpenBehaviorMove::StaticClassInfo()->GetClassFlags() & 4u, 0u);
    auto move = Make<CInvOpenBehaviorMove>("Move");
    EXPECT_TRUE(move->IsActive());
    EXPECT_EQ(move->GetDuration(), 1.0f);
    EXPECT_EQ(move->start.x, 1.0f);
    EXPECT_EQ(move->end.y, 1.0f);
    for (const char* name : {"Active", "Time", "Start", "End", "Linear"})
        EXPECT_TRUE(move->FindProperty(name, "")) << name;
    auto block = Make<CInvOpenBehaviorItemsBlock>("Block");
    EXPECT_FLOAT_EQ(block->blockThreshold, 0.01f);
    EXPECT_TRUE(block->FindProperty("Block Threshold", ""));
    EXPECT_TRUE(Make<CInvOpenBehaviorScenario>("Scrub")->FindProperty("Scenario", ""));
}

} // namespace
} // namespace Velto::Test
