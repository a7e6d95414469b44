// The fish rings: steps of a whole turn by the ring's count, turns timed by the rotation speed,
// the solution test once the turns have run out, the solve to the next whole turn, the random
// start of every activation, and step counts and speeds from data that would divide by zero.
#include "minigames/framework/minigame_fixture.h"

#include "core/random.h"
#include "minigames/rotation/fish_minigame.h"
#include "reflection/class_registration.h"
#include "support/object_round_trip.h"
#include "widgets/widget.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// Skipped rings are compared with this value by exact equality, so it has to be the very float the
// minigame uses for a whole turn; a constant one rounding away would fail those checks.
constexpr float kTurn = 6.2831855f;

// Matches whole log lines, so an entry that merely contains the text is not counted.
int Count(const GameKitLog& log, const std::string& line) {
    return static_cast<int>(std::count(log.begin(), log.end(), line));
}

class FishRingsTest : public MinigameKit {
protected:
    void SetUp() override {
        CFishMinigame::StaticClassInfo();
        MinigameKit::SetUp();
        core.createXml = [] { return CreateXMLNode(); };
        game = Make<CFishMinigame>("Fish");
        LogEvent(game, "OnFinished");
        const char* names[4] = {"Outmost", "Outer", "Inner", "Inmost"};
        // One index serves both sides: a test sets an angle through rings[k] and the minigame
        // reads it through Ring(k).widget, the same object. The widgets are children of the
        // minigame, which the save test relies on when it looks them up under "Fish.".
        for (std::size_t k = 0; k < 4; ++k) {
            rings[k] = Make<CWidget>(names[k], game);
            game->Ring(k).widget = rings[k];
        }
    }
    // Frames until the minigame has tested after its turns, at most a minute.
    int FramesUntilTested() {
        int frames = 0;
        // Returns 0 when no turn is running. The limit of 3840 frames keeps a turn that never ends
        // from hanging the run; the caller's own checks of angle or finish then fail instead.
        while (!game->IsTested() && frames < 64 * 60) {
            RunFrames(1);
            ++frames;
        }
        return frames;
    }
    // The activation's random start undone: every ring at 0.
    void ActivateAtZero() {
        // Activation has to come first, since it draws the random start and would overwrite angles
        // set before it.
        game->Activate();
        for (const auto& ring : rings)
            if (ring)
                ring->SetRotation(0.0f);
        // Drops what activation logged, so later counts start from nothing.
        TakeLog();
    }

    std::shared_ptr<CFishMinigame> game;
    std::shared_ptr<CWidget> rings[4];
};

TEST_F(FishRingsTest, AStepTakesItsShareOfATurnAtTheSpeedAndTwoQuickCallsEndOneStepOn) {
    struct Case {
        std::size_t ring;
        void (CFishMinigame::*rotate)();
        float seconds;
        float angle;
    };
    // Each time is the ring's share of a turn divided by 0.2 turns a second: 1/8 gives 0.625 s,
    // 1/6 gives 0.8333 s and 1/4 gives 1.25 s. The signs carry the direction: the outer and inmost
    // rings turn toward negative angles.
    const Case cases[] = {
        {CFishMinigame::kOutmost, &CFishMinigame::RotateOutmost, 0.625f, kTurn / 8.0f},
        {CFishMinigame::kOuter, &CFishMinigame::RotateOuter, 0.8333333f, -kTurn / 6.0f},
        {CFishMinigame::kInner, &CFishMinigame::RotateInner, 0.8333333f, kTurn / 6.0f},
        {CFishMinigame::kInmost, &CFishMinigame::RotateInmost, 1.25f, -kTurn / 4.0f},
    };
    ActivateAtZero();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ring);
        for (auto& ring : rings)
            ring->SetRotation(0.0f);
        (game.get()->*c.rotate)();
        EXPECT_NEAR(game->GetRemainingTime(), c.seconds, 1e-5f);
        float remaining = 0.0f;
        EXPECT_TRUE(game->IsAnimating(remaining));
        // Eight frames are 0.125 s, well inside the shortest turn of 0.625 s, so the second call
        // arrives while the ring is between two steps.
        RunFrames(8);
        // The second call aims at the step the first is turning to.
        (game.get()->*c.rotate)();
        FramesUntilTested();
        EXPECT_NEAR(rings[c.ring]->GetRotation(), c.angle, 1e-5f);
        for (std::size_t other = 0; other < 4; ++other)
            if (other != c.ring)
                EXPECT_EQ(rings[other]->GetRotation(), 0.0f) << "ring " << other << " never moves";
    }
    // Each case leaves one ring a single step away from a whole turn, so none of the tests made
    // after the turns may finish the game.
    EXPECT_FALSE(game->IsFinished());
}

TEST_F(FishRingsTest, ACounterClockwiseRingAfterAllItsStepsStandsAtMinusAWholeTurnAndFinishes) {
    ActivateAtZero();
    // The other three rings stand at 0, which counts as solved, so the inmost ring alone decides.
    // It passes -1/4, -1/2 and -3/4 of a turn unsolved, and step 4 brings it to -1, a whole turn.
    for (int step = 1; step <= 4; ++step) {
        game->RotateInmost();
        FramesUntilTested();
        EXPECT_NEAR(rings[CFishMinigame::kInmost]->GetRotation(), -kTurn * static_cast<float>(step) / 4.0f, 1e-5f);
        EXPECT_EQ(game->IsFinished(), step == 4) << step;
    }
    EXPECT_EQ(Count(TakeLog(), "OnFinished"), 1);
    EXPECT_FLOAT_EQ(rings[CFishMinigame::kInmost]->GetRotation(), -kTurn);
    for (const auto& ring : rings)
        EXPECT_TRUE(ring->IsNoInput()) << ring->GetName() << " takes no input after the finish";

    // A call after the finish still turns the ring, and the test that follows changes nothing.
    game->RotateInmost();
    FramesUntilTested();
    EXPECT_NEAR(rings[CFishMinigame::kInmost]->GetRotation(), -1.25f * kTurn, 1e-4f);
    EXPECT_TRUE(game->IsFinished());
    // The log was emptied by the count before this turn, so 0 here means that the event was not
    // raised a second time.
    EXPECT_EQ(Count(TakeLog(), "OnFinished"), 0);
}

TEST_F(FishRingsTest, StepsTruncateTowardZeroSoAnAngleJustBelowAStepCountsAsTheOneBefore) {
    // Dividing by 8 changes just the exponent of the float, so step, 2 * step and 8 * step are
    // exact and the cases below sit precisely on a boundary or one float short of it.
    const float step = kTurn / 8.0f;
    const CFishMinigame::SRing& outmost = game->Ring(CFishMinigame::kOutmost);
    struct Case {
        float angle;
        bool solved;
    };
    // The angle in steps is cut toward zero and then taken modulo 8. One float below a whole turn
    // is 7.99.. steps, cut to 7 and unsolved; exactly a turn is 8, which is 0 again. One float
    // below the first step is cut to 0 and still solved, while the step itself is 1. Negative
    // angles mirror this.
    const Case cases[] = {
        {0.0f, true},
        {std::nextafter(kTurn, 0.0f), false},
        {kTurn, true},
        {-kTurn, true},
        {std::nextafter(-kTurn, 0.0f), false},
        {2.0f * kTurn, true},
        {std::nextafter(step, 0.0f), true},
        {step, false},
    };
    for (const Case& c : cases) {
        rings[CFishMinigame::kOutmost]->SetRotation(c.angle);
        EXPECT_EQ(game->IsRingSolved(outmost), c.solved) << c.angle;
    }
    // From just below step 2 the next step is 2: a turn of a hair, not of a step.
    ActivateAtZero();
    rings[CFishMinigame::kOutmost]->SetRotation(std::nextafter(2.0f * step, 0.0f));
    game->RotateOutmost();
    // The ring counts as standing on step 1, so its target is step 2, one float away. Had the
    // angle been rounded to step 2, the target would be step 3 and the time about 0.625 s.
    EXPECT_LT(game->GetRemainingTime(), 1e-4f);
    FramesUntilTested();
    EXPECT_FLOAT_EQ(rings[CFishMinigame::kOutmost]->GetRotation(), 2.0f * step);
}

TEST_F(FishRingsTest, SolveTurnsEachRingOnToItsNextWholeTurnAndTheTestAfterTheTurnsFinishes) {
    ActivateAtZero();
    // The starts cover the different ways to a whole turn. The outmost ring stands behind 0
    // against its own direction, the outer one is two steps of six into its turn with 2/3 left,
    // the inner one rests on a whole turn, and the inmost one stays at 0.
    rings[CFishMinigame::kOutmost]->SetRotation(-kTurn / 8.0f);
    rings[CFishMinigame::kOuter]->SetRotation(-kTurn / 3.0f);
    rings[CFishMinigame::kInner]->SetRotation(kTurn);
    game->Skip();
    EXPECT_FALSE(game->IsFinished()) << "the finish waits for the turns";
    // The longest turn is the outmost ring's 2pi + 2pi/8: 5.625 s at 0.2 turns a second; rings at
    // rest on a whole turn turn a full one more (5 s).
    EXPECT_NEAR(game->GetRemainingTime(), 5.625f, 1e-5f);
    const int frames = FramesUntilTested();
    // 5.625 s at 64 frames a second are 360 frames; the two spare frames leave room for rounding
    // and for the test that follows the turns.
    EXPECT_GE(frames, 360);
    EXPECT_LE(frames, 362);
    EXPECT_TRUE(game->IsFinished());
    // The outmost ring starts at -1/8 of a turn and passes 0 on its way: the goal is the next
    // whole turn after step 0, not the nearest angle that would count as solved.
    EXPECT_NEAR(rings[CFishMinigame::kOutmost]->GetRotation(), kTurn, 1e-5f) << "through 2pi + 2pi/8";
    EXPECT_NEAR(rings[CFishMinigame::kOuter]->GetRotation(), -kTurn, 1e-5f);
    EXPECT_NEAR(rings[CFishMinigame::kInner]->GetRotation(), 2.0f * kTurn, 1e-5f);
    EXPECT_NEAR(rings[CFishMinigame::kInmost]->GetRotation(), -kTurn, 1e-5f);

}

TEST_F(FishRingsTest, ASkipFromOneStepOfSixEndsExactlyOnTheWholeTurnAndFinishes) {
    // From pi/3 the turn's own arithmetic stops one rounding short of 2pi, which the truncating
    // test would count as step 5.
    ActivateAtZero();
    rings[CFishMinigame::kInner]->SetRotation(kTurn / 6.0f);
    rings[CFishMinigame::kOuter]->SetRotation(-kTurn / 6.0f);
    game->Skip();
    FramesUntilTested();
    // Exact equality is intended. An angle one float short would pass a near comparison and still
    // be cut to step 5, leaving the puzzle unsolved.
    EXPECT_EQ(rings[CFishMinigame::kInner]->GetRotation(), kTurn);
    EXPECT_EQ(rings[CFishMinigame::kOuter]->GetRotation(), -kTurn);
    EXPECT_TRUE(game->IsFinished());

    // Cut short by finishing the animations, the same.
    game = Make<CFishMinigame>("Second");
    auto ring = Make<CWidget>("Ring", game);
    // The other three rings of this second minigame have no widget, and it still finishes below,
    // so an unresolved ring does not hold up the solution.
    game->Ring(CFishMinigame::kInner).widget = ring;
    game->Activate();
    ring->SetRotation(kTurn / 6.0f);
    game->Solve();
    // Three frames are about 0.05 s of a turn of 5/6, which needs over 4 s, so the ring is still
    // far from its goal when the animations are stopped.
    RunFrames(3);
    game->StopAnimations();
    EXPECT_EQ(ring->GetRotation(), kTurn);
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(FishRingsTest, EveryActivationDrawsAStartStepOtherThanZeroForEachResolvedRing) {
    // The fixture's own pointer has to be released as well; as a shared pointer it would keep the
    // deleted widget alive, and the ring could still resolve it.
    hierarchy->DeleteObject(rings[CFishMinigame::kOuter]);
    rings[CFishMinigame::kOuter].reset();
    for (const unsigned seed : {7u, 12345u}) {
        SCOPED_TRACE(seed);
        EngineSeedRand(seed);
        // Elements of a braced list are evaluated from left to right, so r[0] is surely the first
        // draw. The generator is seeded again afterwards, so that the activation receives the same
        // three values.
        const int r[3] = {EngineRand(), EngineRand(), EngineRand()};
        // The remainder is taken by one less than the step count and 1 is added, which leaves out
        // step 0. For the outmost ring a draw of 20 gives 20 % 7 + 1 = 7, or 7/8 of a turn. The
        // outer ring's entry is a placeholder that is not compared.
        const float expected[4] = {static_cast<float>(r[0] % 7 + 1) * (kTurn / 8.0f), 0.0f,
                                   static_cast<float>(r[1] % 5 + 1) * (kTurn / 6.0f),
                                   -static_cast<float>(r[2] % 3 + 1) * (kTurn / 4.0f)};
        EngineSeedRand(seed);
        game->Activate();
        EXPECT_EQ(DrawsSinceSeed(seed, 10), 3) << "the unresolved ring draws nothing";
        for (const std::size_t k : {CFishMinigame::kOutmost, CFishMinigame::kInner, CFishMinigame::kInmost})
            EXPECT_FLOAT_EQ(rings[k]->GetRotation(), expected[k]) << k;
        EXPECT_FALSE(game->IsSolved());
        // Ends this round, so that the next seed meets a new activation.
        game->Deactivate();
    }
}

TEST_F(FishRingsTest, FinishingTheAnimationsCompletesTheTurnsAndFinishesOnlyASolvedPuzzle) {
    ActivateAtZero();
    // No turn: only the framework's animations.
    game->StopAnimations();
    EXPECT_FALSE(game->IsFinished());
    // A turn that leaves the puzzle unsolved.
    game->RotateOutmost();
    // Four frames are 0.0625 s, a tenth of this turn; the stop has to carry the ring the rest of
    // the way.
    RunFrames(4);
    game->StopAnimations();
    EXPECT_NEAR(rings[CFishMinigame::kOutmost]->GetRotation(), kTurn / 8.0f, 1e-5f);
    EXPECT_FALSE(game->IsFinished()) << "the rings are not in place";
    float remaining = 0.0f;
    EXPECT_FALSE(game->IsAnimating(remaining));
    // Lets any test still pending run, to show that the stopped turn does not lead to a late
    // finish.
    RunFrames(2);
    EXPECT_FALSE(game->IsFinished());
    // The turn that solves it, cut short.
    rings[CFishMinigame::kOutmost]->SetRotation(7.5f * (kTurn / 8.0f));
    // 7.5 steps are cut to 7, so the turn aims at step 8, the whole turn, half a step or 0.3125 s
    // away.
    game->RotateOutmost();
    RunFrames(4);
    game->StopAnimations();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Count(TakeLog(), "OnFinished"), 1);
}

TEST_F(FishRingsTest, RingsOfFewerThanTwoStepsCountAsSolvedAndASpeedOfZeroOrBelowStillEndsItsTurns) {
    for (const std::int32_t steps : {1, 0, -3}) {
        SCOPED_TRACE(steps);
        game->Ring(CFishMinigame::kOutmost).steps = steps;
        // An angle that is no whole step makes any movement or snapping visible in the checks
        // below.
        rings[CFishMinigame::kOutmost]->SetRotation(0.5f);
        EXPECT_TRUE(game->IsRingSolved(game->Ring(CFishMinigame::kOutmost)));
        game->RotateOutmost();
        EXPECT_EQ(rings[CFishMinigame::kOutmost]->GetRotation(), 0.5f);
        EXPECT_TRUE(game->IsTested()) << "no turn started";
    }
    EngineSeedRand(3);
    // The outmost ring still has the -3 steps of the loop's last round, so the three draws belong
    // to the other rings. A remainder by steps - 1 would divide by zero for a ring of one step.
    game->BuildBoard();
    EXPECT_EQ(DrawsSinceSeed(3, 10), 3) << "the ring of fewer than two steps draws nothing";
    EXPECT_EQ(rings[CFishMinigame::kOutmost]->GetRotation(), 0.5f);

    // Dividing the angle by these speeds would give an infinite, a negative and an undefined time.
    // The last needs its own case because every ordered comparison with NaN is false, so a plain
    // test for zero or below lets it through.
    for (const float speed : {0.0f, -1.0f, std::nanf("")}) {
        SCOPED_TRACE(speed);
        game->SetRotationSpeed(speed);
        rings[CFishMinigame::kInner]->SetRotation(0.0f);
        game->RotateInner();
        EXPECT_TRUE(std::isfinite(game->GetRemainingTime()));
        EXPECT_GT(game->GetRemainingTime(), 0.0f);
        game->StopAnimations();
        EXPECT_NEAR(rings[CFishMinigame::kInner]->GetRotation(), kTurn / 6.0f, 1e-5f);
    }
}

TEST_F(FishRingsTest, EachRingKeepsItsOwnDirectionAndStepsThroughASave) {
    // The directions are the reverse of those a new minigame starts with, and the step counts
    // differ from its 8, 6, 6 and 4 and from each other. A value that is not saved, or is loaded
    // into the wrong ring, therefore shows up.
    const bool clockwise[4] = {false, true, false, true};
    const std::int32_t steps[4] = {3, 5, 7, 9};
    for (std::size_t k = 0; k < 4; ++k) {
        game->Ring(k).clockwise = clockwise[k];
        game->Ring(k).steps = steps[k];
    }
    game->SetRotationSpeed(0.75f);
    // The rings share their property names, so the second argument is needed to tell them apart.
    ASSERT_TRUE(game->FindProperty("Possible steps", "Inner Ring"));
    // Keeps the loaded hierarchies alive after the helper returns. The lambda returns its own copy
    // of the pointer, so growth of the vector does not affect it.
    std::vector<std::shared_ptr<CHierarchy>> copies;
    ExpectObjectFormsRoundTrip(*hierarchy, "Fish", {"Rotation speed"},
                               [&] { return copies.emplace_back(MakeSecondHierarchy()); });
    // Without a copy the loop below would check nothing and pass.
    ASSERT_FALSE(copies.empty());
    for (const auto& copy : copies) {
        const auto loaded = DynamicCast<CFishMinigame>(copy->FindObjectByPath("Fish"));
        ASSERT_TRUE(loaded);
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(loaded->Ring(k).clockwise, clockwise[k]) << k;
            EXPECT_EQ(loaded->Ring(k).steps, steps[k]) << k;
            // The loaded ring has to point at the widget in its own hierarchy, not at the one it
            // was saved from.
            EXPECT_EQ(loaded->Ring(k).widget.Lock(), copy->FindObjectByPath("Fish." + rings[k]->GetName())) << k;
        }
        EXPECT_FLOAT_EQ(loaded->GetRotationSpeed(), 0.75f);
    }
}

} // namespace
} // namespace Velto::Test
