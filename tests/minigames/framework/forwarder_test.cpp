// The timed forwarders on real panels inside a minigame: fades, turns and walks, their
// delays, completion, end-position queries, and the starting operations of the minigame.
#include "minigames/framework/forwarder.h"

#include "minigames/framework/minigame_fixture.h"
#include "widgets/panel.h"

#include <cmath>
#include <memory>

namespace Velto::Test {

namespace {

// Drives timed fades, turns and walks on a real panel and checks the state after hand-fed amounts
// of time. A test asks the minigame for an effect, which puts a forwarder in the minigame's list,
// and then calls Feed, whose update counts down the delay and steps the forwarder. Results are
// read from the panel, from the returned forwarder and from Busy, which asks the minigame whether
// anything is still running. SetUp builds a new minigame and piece for a test, but table-driven
// cases share them, so those loops reset what they depend on. The last test checks the line path's
// arithmetic without a minigame.
class ForwarderTest : public MinigameKit {
public:
    using GameKit::Make;

    void SetUp() override {
        MinigameKit::SetUp();
        minigame = MakeMinigame();
        piece = Make<CPanel>("Piece", minigame);
        // The start point enters later sums: a relative move to (110, 20) is a walk of exactly 100
        // to the right with no change in y.
        piece->SetPosition({10.0f, 20.0f});
    }
    // One update of the minigame by the given frame time.
    void Feed(float seconds) { minigame->Update(seconds); }
    // IsAnimating also reports a remaining time through its parameter; it is dropped here because
    // the tests ask just whether something runs.
    bool Busy() const {
        float remaining = 0.0f;
        return minigame->IsAnimating(remaining);
    }

    std::shared_ptr<CTestMinigame> minigame;
    std::shared_ptr<CPanel> piece;
};

TEST_F(ForwarderTest, AFaderOfNoDurationAppliesItsFinalAlphaInOneStepAndHides) {
    struct Case {
        const char* name;
        bool fadeIn;
        float alpha;
        bool visible;
    } const cases[] = {{"fade in", true, 1.0f, true}, {"fade out", false, 0.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The piece is shown again and its alpha set to 0.6, which is neither end value, so the
        // alpha and visibility checked below must come from this case's fader.
        piece->ShowNow();
        piece->SetColor({0.25f, 0.5f, 0.75f, 0.6f});
        const auto fader = minigame->FadeObject(piece, c.fadeIn, 0.0f, 0.0f);
        ASSERT_TRUE(fader);
        // Even with no duration the fader is queued rather than applied by the call; the update
        // that follows does the work.
        EXPECT_TRUE(Busy());
        Feed(kFrameTime);
        const color after = piece->GetColor();
        EXPECT_FLOAT_EQ(after.r, 0.25f);
        EXPECT_FLOAT_EQ(after.g, 0.5f);
        EXPECT_FLOAT_EQ(after.b, 0.75f);
        EXPECT_FLOAT_EQ(after.a, c.alpha);
        EXPECT_EQ(piece->IsVisible(), c.visible);
        EXPECT_TRUE(fader->IsDone());
        EXPECT_FALSE(Busy());
    }
}

TEST_F(ForwarderTest, AFadeOutHalfwayGivesHalfTheAlpha) {
    piece->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    const auto fader = minigame->FadeObject(piece, false, 1.0f, 0.0f);
    Feed(0.5f);
    // Half of the one-second fade has passed, so alpha is 1 - 0.5 / 1 = 0.5, and the piece stays
    // visible until the fade ends.
    EXPECT_FLOAT_EQ(piece->GetColor().a, 0.5f);
    EXPECT_TRUE(piece->IsVisible());
    EXPECT_FALSE(fader->IsDone());
}

TEST_F(ForwarderTest, ARotatorEndsExactlyOnItsEndAngle) {
    struct Case {
        const char* name;
        float start;
        float angle;
        float duration;
        float speed;
        // Number of updates until the turn is over: the minigame must still be busy after frames -
        // 1 of them and idle after the last. The speed is angle / duration, for example -0.3 / 0.1
        // = -3.
        int frames;
    } const cases[] = {
        {"no duration turns at angle / 0.01", 0.5f, 1.0f, 0.0f, 100.0f, 1},
        {"negative angle", 1.0f, -0.3f, 0.1f, -3.0f, 7},
        {"positive over several frames", 0.0f, 0.7f, 0.2f, 3.5f, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        piece->SetRotationAbsolute(c.start);
        const auto rotator = minigame->RotateObject(piece, c.angle, c.duration, 0.0f);
        ASSERT_TRUE(rotator);
        EXPECT_FLOAT_EQ(rotator->GetSpeed(), c.speed);
        for (int frame = 0; frame < c.frames - 1; ++frame) {
            Feed(kFrameTime);
            EXPECT_TRUE(Busy()) << "frame " << frame;
        }
        Feed(kFrameTime);
        EXPECT_FALSE(Busy());
        // An exact comparison on purpose: the last step has to land on start + angle itself,
        // without the rounding error or overshoot that summed steps can leave.
        EXPECT_EQ(piece->GetRotationAbsolute(), c.start + c.angle);
    }
}

// No time is fed here. The angle is set by hand, which shows that IsDone judges by the target's
// current rotation; for a negative turn the end is reached from above, so -2 counts as past -1.
TEST_F(ForwarderTest, ANegativeRotatorIsDoneAtOrBelowItsEnd) {
    piece->SetRotationAbsolute(0.0f);
    const auto rotator = minigame->RotateObject(piece, -1.0f, 1.0f, 0.0f);
    EXPECT_FALSE(rotator->IsDone());
    piece->SetRotationAbsolute(-1.0f);
    EXPECT_TRUE(rotator->IsDone());
    piece->SetRotationAbsolute(-2.0f);
    EXPECT_TRUE(rotator->IsDone());
}

// Records the seconds handed to each Step, which makes the delay's arithmetic visible without a
// panel.
class StepLog final : public CForwarder {
public:
    void Complete() override {}
    // Never done, so the minigame keeps stepping it for as long as a case runs.
    bool IsDone() const override { return false; }
    void Step(float seconds) override { steps.push_back(seconds); }
    std::vector<float> steps;
};

TEST_F(ForwarderTest, ADelayIsCountedDownBeforeTheFirstStep) {
    struct Case {
        const char* name;
        float delay;
        float frame;
        // With delay 0.5 and frames of 0.3, the first leaves 0.2, the second overshoots by 0.1 and
        // steps by that, and the third steps by 0.3. With frames of 0.25 the second brings the
        // delay to exactly 0 without a step, so just the third is logged.
        std::vector<float> steps;  // after three frames
    } const cases[] = {
        {"overshoot steps by the rest", 0.5f, 0.3f, {0.1f, 0.3f}},
        {"reaching exactly 0 waits a frame", 0.5f, 0.25f, {0.25f}},
        {"no delay steps every frame", 0.0f, 0.25f, {0.25f, 0.25f, 0.25f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto forwarder = std::make_shared<StepLog>();
        forwarder->SetDelay(c.delay);
        minigame->AddForwarder(forwarder);
        for (int frame = 0; frame < 3; ++frame)
            Feed(c.frame);
        // Fatal on a mismatch, because the loop below indexes both lists by the expected size.
        ASSERT_EQ(forwarder->steps.size(), c.steps.size());
        for (std::size_t i = 0; i < c.steps.size(); ++i)
            EXPECT_NEAR(forwarder->steps[i], c.steps[i], 1e-6f) << i;
        // The log never ends by itself, so it is cleared out before the next case adds its own.
        minigame->FinishAnimations();
    }
}

TEST_F(ForwarderTest, AWalkerReportsWhereItsRemainingMovesEnd) {
    const vec2 start = piece->GetPositionAbsolute();
    const auto walker = minigame->AddPathWalker(piece, CLinePath(1.0f, {100.0f, 0.0f}), 0.0f);
    ASSERT_TRUE(walker);
    Feed(0.5f);
    EXPECT_FLOAT_EQ(piece->GetPositionAbsolute().x, start.x + 50.0f);
    // The end is the current position plus what is left of the path: 50 of the 100 after half a
    // second.
    EXPECT_FLOAT_EQ(walker->GetEndPositionAbsolute().x, piece->GetPositionAbsolute().x + 50.0f);
    EXPECT_FLOAT_EQ(walker->GetEndPositionAbsolute().y, start.y);
    EXPECT_FLOAT_EQ(walker->GetEndPosition().x, piece->GetPosition().x + 50.0f);

    // Other moves during the walk add up with it.
    piece->Move({0.0f, 5.0f});
    // 0.5 + 0.75 runs 0.25 past the one-second path; x must still stop at 100. The y offset of 5
    // survives because the walker adds its deltas to the position instead of overwriting it.
    Feed(0.75f);
    EXPECT_FALSE(Busy());
    EXPECT_FLOAT_EQ(piece->GetPositionAbsolute().x, start.x + 100.0f);
    EXPECT_FLOAT_EQ(piece->GetPositionAbsolute().y, start.y + 5.0f);
    // No segment left: the target's own position.
    EXPECT_FLOAT_EQ(walker->GetEndPositionAbsolute().x, piece->GetPositionAbsolute().x);
    EXPECT_FLOAT_EQ(walker->GetEndPositionAbsolute().y, piece->GetPositionAbsolute().y);
}

TEST_F(ForwarderTest, AWalkerWithoutItsTargetUsesUpItsTimeAndAnswersTheOrigin) {
    auto lost = std::make_shared<CPanel>();
    const auto walker = minigame->AddPathWalker(lost, CLinePath(0.5f, {10.0f, 10.0f}), 0.0f);
    // Releasing the test's pointer must destroy the panel, so the walker may not keep its target
    // alive.
    lost.reset();
    EXPECT_EQ(walker->GetEndPositionAbsolute().x, 0.0f);
    EXPECT_EQ(walker->GetEndPositionAbsolute().y, 0.0f);
    // Time is still used up without a target: two updates of 0.25 make up the path's 0.5 seconds,
    // and the walker then leaves the list like a normal one.
    Feed(0.25f);
    EXPECT_TRUE(Busy());
    Feed(0.25f);
    EXPECT_TRUE(walker->IsDone());
    EXPECT_FALSE(Busy());
}

TEST_F(ForwarderTest, EmptyWalksAndMissingObjectsStartNothingThatLasts) {
    // A path of no duration gives a walker done at once, removed at the next update.
    const auto still = minigame->AddPathWalker(piece, CLinePath(0.0f, {30.0f, 0.0f}), 0.0f);
    ASSERT_TRUE(still);
    EXPECT_TRUE(still->IsDone());
    // A full second is given, but the piece is already there; a path of no length has no duration,
    // so this walker is done at once too.
    const auto here = minigame->MoveObjectTo(piece, piece->GetPositionAbsolute(), 1.0f);
    ASSERT_TRUE(here);
    EXPECT_TRUE(here->IsDone());
    EXPECT_TRUE(Busy());
    Feed(kFrameTime);
    EXPECT_FALSE(Busy());

    const std::shared_ptr<CHierarchyObject2D> none;
    // With a null object each call returns a null forwarder, and the final Busy check proves that
    // nothing was queued.
    EXPECT_FALSE(minigame->FadeObject(none, true, 1.0f, 0.0f));
    EXPECT_FALSE(minigame->RotateObject(none, 1.0f, 1.0f, 0.0f));
    EXPECT_FALSE(minigame->MoveObjectTo(none, {1.0f, 1.0f}, 1.0f));
    EXPECT_FALSE(minigame->MoveObjectRelative(none, {1.0f, 1.0f}, 1.0f));
    EXPECT_FALSE(minigame->AddPathWalker(none, CLinePath(1.0f, {1.0f, 0.0f}), 0.0f));
    EXPECT_FALSE(Busy());
}

TEST_F(ForwarderTest, MovesWithoutDurationPlaceAtOnce) {
    EXPECT_FALSE(minigame->MoveObjectTo(piece, {300.0f, 200.0f}, 0.0f));
    EXPECT_FALSE(Busy());
    EXPECT_FLOAT_EQ(piece->GetPositionAbsolute().x, 300.0f);
    EXPECT_FLOAT_EQ(piece->GetPositionAbsolute().y, 200.0f);
    // A negative duration is treated like zero. The point is a position in the parent's space, not
    // an offset: the piece goes to (7, 8), not 7 and 8 further on.
    EXPECT_FALSE(minigame->MoveObjectRelative(piece, {7.0f, 8.0f}, -1.0f));
    EXPECT_FALSE(Busy());
    EXPECT_FLOAT_EQ(piece->GetPosition().x, 7.0f);
    EXPECT_FLOAT_EQ(piece->GetPosition().y, 8.0f);
}

TEST_F(ForwarderTest, MovesLandOnTheirPointUnderAScaledMinigame) {
    minigame->SetPosition({40.0f, 30.0f});
    // At scale 2 one unit of the piece's own position covers two absolute units, so a move to an
    // absolute point has to convert its distance or it would overshoot.
    minigame->SetScale({2.0f, 2.0f});
    piece->SetPosition({10.0f, 10.0f});
    const auto walker = minigame->MoveObjectTo(piece, {500.0f, 300.0f}, 0.5f);
    ASSERT_TRUE(walker);
    EXPECT_NEAR(walker->GetEndPositionAbsolute().x, piece->GetPositionAbsolute().x + (500.0f - piece->GetPositionAbsolute().x) / 2.0f, 1e-3f);
    // More updates than the half second needs; the extra ones must not carry the piece past its
    // point.
    for (int frame = 0; frame < 40; ++frame)
        Feed(kFrameTime);
    EXPECT_FALSE(Busy());
    EXPECT_NEAR(piece->GetPositionAbsolute().x, 500.0f, 1e-3f);
    EXPECT_NEAR(piece->GetPositionAbsolute().y, 300.0f, 1e-3f);

    // Here the target is in the parent's space, so the minigame's scale and position do not enter
    // the expected values.
    minigame->MoveObjectRelative(piece, {-5.0f, 6.0f}, 0.25f);
    for (int frame = 0; frame < 20; ++frame)
        Feed(kFrameTime);
    EXPECT_NEAR(piece->GetPosition().x, -5.0f, 1e-4f);
    EXPECT_NEAR(piece->GetPosition().y, 6.0f, 1e-4f);
}

TEST_F(ForwarderTest, FinishAnimationsCompletesEveryKindAndEmptiesTheList) {
    auto turned = Make<CPanel>("Turned", minigame);
    auto faded = Make<CPanel>("Faded", minigame);
    faded->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    minigame->MoveObjectRelative(piece, {110.0f, 20.0f}, 2.0f);
    minigame->RotateObject(turned, 2.0f, 3.0f, 1.0f);
    minigame->FadeObject(faded, false, 4.0f, 0.5f);
    // At 0.25 seconds the walk is under way while the turn and the fade are still inside their
    // delays of 1 and 0.5, so finishing must also complete forwarders that have not taken a step.
    Feed(0.25f);
    minigame->FinishAnimations();
    EXPECT_FALSE(Busy());
    EXPECT_TRUE(minigame->AreForwardersIdle());
    EXPECT_NEAR(piece->GetPosition().x, 110.0f, 1e-4f);
    EXPECT_NEAR(piece->GetPosition().y, 20.0f, 1e-4f);
    EXPECT_FLOAT_EQ(turned->GetRotationAbsolute(), 2.0f);
    EXPECT_EQ(faded->GetColor().a, 0.0f);
    EXPECT_FALSE(faded->IsVisible());
}

// A save writes the pieces where their moves end and puts them back at once: the saved game
// finds them in place, the running one goes on from where they were.
TEST_F(ForwarderTest, TheSavePoseSetsEveryPieceAtItsMovesEndAndPutsItBack) {
    auto turned = Make<CPanel>("Turned", minigame);
    auto faded = Make<CPanel>("Faded", minigame);
    faded->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    minigame->MoveObjectRelative(piece, {110.0f, 20.0f}, 2.0f);
    minigame->RotateObject(turned, 2.0f, 2.0f, 0.0f);
    minigame->FadeObject(faded, false, 2.0f, 0.0f);
    // A quarter of the two seconds: by constant speed x is near 10 + 100 / 4 = 35, well short of
    // its end.
    Feed(0.5f);
    const vec2 position = piece->GetPosition();
    const float rotation = turned->GetRotation();
    const float alpha = faded->GetColor().a;
    // Guards the test itself: if the walk were already near its end, posing and restoring would
    // prove nothing.
    ASSERT_LT(position.x, 100.0f);

    minigame->PoseForSave(true);
    EXPECT_NEAR(piece->GetPosition().x, 110.0f, 1e-4f);
    EXPECT_NEAR(piece->GetPosition().y, 20.0f, 1e-4f);
    EXPECT_FLOAT_EQ(turned->GetRotationAbsolute(), 2.0f);
    EXPECT_EQ(faded->GetColor().a, 0.0f);
    minigame->PoseForSave(false);
    // Exact equality, since the pose must give back the stored values; undoing it by arithmetic
    // could leave a rounding drift in the running game.
    EXPECT_EQ(piece->GetPosition().x, position.x);
    EXPECT_EQ(piece->GetPosition().y, position.y);
    EXPECT_EQ(turned->GetRotation(), rotation);
    EXPECT_EQ(faded->GetColor().a, alpha);
    EXPECT_TRUE(Busy()) << "the moves go on";
    // 1.5 seconds remain, so this outlasts all three moves and shows that the pose did not disturb
    // their progress.
    Feed(2.0f);
    EXPECT_NEAR(piece->GetPosition().x, 110.0f, 1e-4f);
    EXPECT_FLOAT_EQ(turned->GetRotationAbsolute(), 2.0f);
    EXPECT_FALSE(faded->IsVisible());
}

TEST(LinePathTest, ALineIsWalkedAtConstantSpeedAndClampsItsDeltas) {
    const CLinePath line(2.0f, {30.0f, 40.0f});
    EXPECT_FLOAT_EQ(line.Duration(), 2.0f);
    EXPECT_FLOAT_EQ(line.PositionAt(1.0f).x, 15.0f);
    EXPECT_FLOAT_EQ(line.PositionAt(1.0f).y, 20.0f);
    // The request reaches past the path's end at 2 seconds, so it is cut to the second half: 30 -
    // 15 = 15 and 40 - 20 = 20.
    const vec2 beyond = line.Delta(1.0f, 5.0f);
    EXPECT_FLOAT_EQ(beyond.x, 15.0f);
    EXPECT_FLOAT_EQ(beyond.y, 20.0f);
    // No length or no time: a path of no duration, never an endless or undefined one.
    for (const CLinePath& empty : {CLinePath(1.0f, {0.0f, 0.0f}), CLinePath(0.0f, {5.0f, 0.0f})}) {
        EXPECT_EQ(empty.Duration(), 0.0f);
        EXPECT_EQ(empty.Delta(0.0f, 1.0f).x, 0.0f);
    }
}

} // namespace

} // namespace Velto::Test
