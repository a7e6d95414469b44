// The circular labyrinth without the demo: the angle helper, the fixed steps, the field
// clamps, the entry list, single ball steps worked out by hand (rolling, bounces, links,
// transitions, end points), a long trace's invariants, the board's drag and rotate sound,
// Reset, Solve, the start captured once, and the saved fields read by another XML reader.
#include "minigames/framework/minigame_fixture.h"

#include "hierarchy/hierarchy.h"
#include "hierarchy/sound_hook.h"
#include "input/gesture_event_info.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "io/xml_node_ex.h"
#include "minigames/framework/minigame_element.h"
#include "minigames/pack_a/circular_labyrinth_minigame.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "scene/group.h"
#include "support/game_audio_doubles.h"
#include "support/hierarchy_doubles.h"
#include "support/test_support.h"

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace Velto::Test {


namespace {

// Angles here are in radians and stored as float. Tests that need a whole turn use these values,
// so their expected results round much as the code's do.
constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.1415927f;

TEST(SignedAngleDifference, ShortestTurnWithinHalfATurn) {
    struct Case {
        const char* name;
        float a;
        float b;
        float expected;
    };
    // The result is the turn that leads from a to b. For a = 6.0 and b = 0.2, a is first taken
    // back a turn to -0.2832, which gives +0.4832 and not -5.8. At exactly half a turn both signs
    // are equally short, so the sign of the plain difference is kept.
    const Case cases[] = {
        {"plain", 0.5f, 1.5f, 1.0f},
        {"backwards", 1.5f, 0.5f, -1.0f},
        {"across 0 forwards", 6.0f, 0.2f, 0.2f - (6.0f - kTwoPi)},
        {"across 0 backwards", 0.2f, 6.0f, (6.0f - kTwoPi) - 0.2f},
        {"a full turn is none", 1.0f, 1.0f + kTwoPi, 0.0f},
        {"exactly half a turn stays positive", 0.0f, kPi, kPi},
        {"exactly half a turn back stays negative", kPi, 0.0f, -kPi},
        {"negative inputs", -0.5f, -1.0f, -0.5f},
        {"negative to positive", -0.25f, 0.25f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(GetSignedAngleDifference(c.a, c.b), c.expected, 1e-5f);
    }
}

// A one-minigame scene: the minigame at (400, 300), optionally a board at the same place,
// a "Blockades" group and balls 20 pixels wide.
class CircularLabyrinthTest : public MinigameKit {
protected:
    void SetUp() override {
        for (const auto& info : {CCircularLabyrinthMG::StaticClassInfo(), CCircularLabyrinthBoard::StaticClassInfo(),
                                 CCircularLabyrinthBall::StaticClassInfo(), CCircularLabyrinthObject::StaticClassInfo(),
                                 CCircularLabyrinthBlockade::StaticClassInfo(), CCircularLabyrinthLink::StaticClassInfo(),
                                 CCircularLabyrinthEndPoint::StaticClassInfo(), CGroup::StaticClassInfo()})
            ASSERT_TRUE(info);
        MinigameKit::SetUp();
        game = Make<CCircularLabyrinthMG>("Labyrinth");
        game->SetPositionAbsolute({400.0f, 300.0f});
        LogEvent(game, "OnFinished");
        blockades = Make<CGroup>("Blockades", game);
    }

    // Places a ball at rest on its ring: current and target ring agree and all three radii are
    // that ring's. The radius is worked out here, so a test that changes the ring fields must do
    // so before it adds balls. With the default fields ring 0 lies at 100 pixels and ring 1 at
    // 130.
    std::shared_ptr<CCircularLabyrinthBall> AddBall(const std::string& name, std::int32_t ring, float angle,
                                                    float speed = 0.0f) {
        auto ball = Make<CCircularLabyrinthBall>(name, game);
        ball->SetWidth(20.0f);
        ball->SetHeight(20.0f);
        ball->currentRing = ball->targetRing = ring;
        ball->ballAngle = angle;
        ball->curRadius = ball->savedRadius = ball->targetRadius = game->RingRadius(ring);
        ball->curSpeed = speed;
        LogEvent(ball, "OnEndReached");
        return ball;
    }
    // The width is an angle too, and the blockade is centred on its angle: 1.05 with width 0.02
    // covers 1.04 to 1.06. A ball meets it earlier by its own half width, 20 / (2 * 100) = 0.1 on
    // ring 0.
    std::shared_ptr<CCircularLabyrinthBlockade> AddBlockade(std::int32_t ring, float angle, float width) {
        auto blockade = Make<CCircularLabyrinthBlockade>("Blockade", blockades);
        blockade->ringNumber = ring;
        blockade->angle = angle;
        blockade->width = width;
        return blockade;
    }
    std::shared_ptr<CCircularLabyrinthLink> AddLink(std::int32_t a, std::int32_t b, float angle, float width) {
        auto link = Make<CCircularLabyrinthLink>("Link", blockades);
        link->ringA = a;
        link->ringB = b;
        link->angle = angle;
        link->width = width;
        return link;
    }
    std::shared_ptr<CCircularLabyrinthEndPoint> AddEnd(std::int32_t ring, float angle, float width) {
        auto end = Make<CCircularLabyrinthEndPoint>("End", blockades);
        end->ringNumber = ring;
        end->angle = angle;
        end->width = width;
        return end;
    }
    // The pivot is in the centre and the centre lies on the minigame's own position, so turning
    // the board leaves the rings where they are.
    std::shared_ptr<CCircularLabyrinthBoard> AddBoard() {
        auto board = Make<CCircularLabyrinthBoard>("Board", game);
        board->SetWidth(400.0f);
        board->SetHeight(400.0f);
        board->SetPivotInCenter(true);
        board->SetPositionAbsolute({400.0f, 300.0f});
        Refer("Board", board);
        return board;
    }
    // What a load does: the board told, the balls listed, the start captured once.
    void Load() { game->OnLoaded(); }
    // Goes through the property's text as an editor would, so the clamps apply; writing the member
    // directly would skip them. A failed ASSERT leaves this helper only, and the test goes on.
    void Set(const char* field, const std::string& text) {
        const auto property = game->FindProperty(field, "");
        ASSERT_TRUE(property) << field;
        ASSERT_TRUE(property->SetText(text));
    }
    void Refer(const char* field, const std::shared_ptr<CHierarchyObject>& target) {
        const auto property = game->FindProperty(field, "");
        ASSERT_TRUE(property) << field;
        ASSERT_TRUE(property->SetGuid(target->GetGuid()));
    }
    std::string Get(const char* field) const { return game->FindProperty(field, "")->GetText(); }
    // The hierarchy's clock moves on without a step of the puzzle.
    void AdvanceClock(float seconds) {
        // An invisible game takes no steps, so the hierarchy's update moves the clock and leaves
        // the balls alone.
        game->SetVisible(false);
        hierarchy->Update(seconds);
        game->SetVisible(true);
    }
    int Count(const std::string& line) const { return static_cast<int>(std::count(log.begin(), log.end(), line)); }

    std::shared_ptr<CCircularLabyrinthMG> game;
    std::shared_ptr<CGroup> blockades;
};

TEST_F(CircularLabyrinthTest, FixedStepsOfAHundredthOfASecondAndTheRemainderWaits) {
    struct Case {
        const char* name;
        float dt;
        int steps;
        float remainder;
    };
    const Case cases[] = {
        {"three and a half", 0.035f, 3, 0.005f},
        {"half a step", 0.005f, 0, 0.005f},
        {"two and a half", 0.025f, 2, 0.005f},
        {"a paused frame runs none", 0.0f, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The twin runs the same number of whole frames of one step each.
        auto twin = Make<CCircularLabyrinthMG>("Twin");
        // The twin's ball is set up exactly as the one below. Both then go through the same
        // arithmetic, which is why their angles and speeds can be compared without a tolerance.
        auto twinBall = Make<CCircularLabyrinthBall>("Ball", twin);
        twinBall->SetWidth(20.0f);
        twinBall->SetHeight(20.0f);
        twinBall->ballAngle = 1.0f;
        twin->OnLoaded();
        auto ball = Make<CCircularLabyrinthBall>("Ball", game);
        ball->SetWidth(20.0f);
        ball->SetHeight(20.0f);
        ball->ballAngle = 1.0f;
        Load();
        game->cumulativeDt = 0.0f;
        game->Update(c.dt);
        for (int i = 0; i < c.steps; ++i)
            twin->Update(0.01f);
        EXPECT_NEAR(game->cumulativeDt, c.remainder, 1e-6f);
        EXPECT_EQ(ball->ballAngle, twinBall->ballAngle);
        EXPECT_EQ(ball->curSpeed, twinBall->curSpeed);
        // At angle 1 gravity has a part along the ring, so a single step is enough to give the
        // resting ball some speed. A speed of exactly 0 therefore means that no step ran.
        EXPECT_EQ(ball->curSpeed == 0.0f, c.steps == 0);
        hierarchy->DeleteObject(twin);
        hierarchy->DeleteObject(ball);
    }
    // A saved remainder counts.
    auto ball = AddBall("Ball", 0, 1.0f);
    Load();
    // 0.006 + 0.005 = 0.011 makes one step and leaves 0.001. The frame's own 0.005 would not have
    // been enough.
    game->cumulativeDt = 0.006f;
    game->Update(0.005f);
    EXPECT_NE(ball->curSpeed, 0.0f);
    EXPECT_NEAR(game->cumulativeDt, 0.001f, 1e-6f);
    // Nothing runs while invisible or finished.
    const float speed = ball->curSpeed;
    game->SetVisible(false);
    // This would be five steps. The time is dropped and not saved up, so the balls do not jump
    // when the game is shown again.
    game->Update(0.05f);
    EXPECT_EQ(ball->curSpeed, speed);
    EXPECT_NEAR(game->cumulativeDt, 0.001f, 1e-6f);
}

// Found by the boundary runs over the puzzle scenes (tests/data/fuzz/puzzle_boundary): a saved
// remainder of 2e9 ran hours of steps in one update and 3e38 never ran down; a stored ring of
// -2147483648 overflowed its radius. A remainder no save makes starts again from nothing.
TEST_F(CircularLabyrinthTest, ADamagedSavedRemainderStartsFromNothingAndFarRingsHaveRadii) {
    ASSERT_TRUE(AddBall("Ball", 0, 1.0f));
    // Even 0.01 is refused: a remainder of a whole step would already have been run, so it must be
    // smaller than that. NaN is in the list because ordinary comparisons with it are false and a
    // simple range test can let it through.
    for (const float saved : {2e9f, 3e38f, -1.0f, std::numeric_limits<float>::quiet_NaN(), 0.01f}) {
        SCOPED_TRACE(saved);
        game->cumulativeDt = saved;
        Load();
        EXPECT_EQ(game->cumulativeDt, 0.0f);
        game->Update(0.015f);
        EXPECT_NEAR(game->cumulativeDt, 0.005f, 1e-6f) << "one step ran";
    }
    game->cumulativeDt = 0.0075f;
    Load();
    EXPECT_EQ(game->cumulativeDt, 0.0075f) << "a save's own remainder stays";
    Set("First Ring Distandce", "40");
    Set("Ring Width", "25");
    // The product has to be formed in float, since 25 times this ring does not fit in 32 bits. At
    // this size neighbouring floats lie 4096 apart, so the 40 is lost in rounding, and the
    // expected value is written the same way to lose it too.
    EXPECT_EQ(game->RingRadius(std::numeric_limits<std::int32_t>::min()), -25.0f * 2147483648.0f + 40.0f);
    EXPECT_EQ(game->RingRadius(std::numeric_limits<std::int32_t>::max()), 25.0f * 2147483647.0f + 40.0f);
}

TEST_F(CircularLabyrinthTest, RingRadiiAndTheEditorsClamps) {
    Set("First Ring Distandce", "40");
    Set("Ring Width", "25");
    EXPECT_EQ(game->RingRadius(0), 40.0f);
    EXPECT_EQ(game->RingRadius(3), 115.0f);
    struct Case {
        const char* field;
        const char* typed;
        const char* kept;
    };
    // Each typed value lies just outside or well outside one end of its range, and the nearest end
    // must be kept. The ends seen here are 1 to 10 rings, width 5 to 200, first distance 10 to
    // 500, threshold from 20 and damping 0.05 to 0.95.
    const Case cases[] = {
        {"Rings Count", "0", "1"},          {"Rings Count", "11", "10"},
        {"Ring Width", "300", "200"},       {"Ring Width", "4", "5"},
        {"First Ring Distandce", "5", "10"}, {"First Ring Distandce", "600", "500"},
        {"Threshold Speed", "10", "20"},    {"Hit Damping Factor", "1", "0.95"},
        {"Hit Damping Factor", "0", "0.05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        Set(c.field, c.typed);
        // Compared as numbers, so the way the property writes its text does not matter.
        EXPECT_EQ(std::stof(Get(c.field)), std::stof(c.kept));
    }
    Set("Sound on rotate delay", "-3");
    EXPECT_EQ(game->soundOnRotateDelay, -3.0f) << "other fields are left alone";
}

TEST_F(CircularLabyrinthTest, EntriesAreFiveShiftedCopiesInAStableAscendingOrder) {
    auto ball = AddBall("Ball", 1, 0.0f);
    AddBlockade(1, 6.2f, 0.1f);
    AddLink(1, 2, 6.2f, 0.3f);
    AddBlockade(2, 1.0f, 0.1f) /* another ring */;
    AddLink(0, 1, -1.0f, 0.2f);
    Load();
    // The ring objects are gathered first; the entries for the ball are then picked from them.
    game->CollectRingObjects();
    const auto entries = game->EntriesFor(*ball);
    // Three objects touch ring 1: one blockade and two links. Each is listed at its angle shifted
    // by -2, -1, 0, 1 and 2 turns, which makes 15. The blockade on ring 2 adds nothing.
    ASSERT_EQ(entries.size(), 15u);
    for (std::size_t i = 1; i < entries.size(); ++i)
        EXPECT_LE(entries[i - 1].angle, entries[i].angle);
    // The blockade and the link at 6.2 share their angles; the blockade came first.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (std::fabs(entries[i].angle - (6.2f - 2.0f * kTwoPi)) < 1e-4f) {
            EXPECT_EQ(entries[i].kind, CCircularLabyrinthObject::kKindBlockade);
            EXPECT_EQ(entries[i + 1].kind, CCircularLabyrinthObject::kKindLink);
            // Rings are told from the ball's side. This link runs from 1 to 2 and the one at the
            // front from 0 to 1, yet both give 1 as the ball's own ring, whichever end of the link
            // that is.
            EXPECT_EQ(entries[i + 1].ownRing, 1);
            EXPECT_EQ(entries[i + 1].otherRing, 2);
            break;
        }
    // -1.0 less two turns is -13.57. Had the angle been brought into 0 to 2 pi first, it would
    // have started at 5.28 and the lowest copy would be -7.28.
    EXPECT_NEAR(entries.front().angle, -1.0f - 2.0f * kTwoPi, 1e-4f) << "the remainder keeps its sign";
    EXPECT_EQ(entries.front().ownRing, 1);
    EXPECT_EQ(entries.front().otherRing, 0);
    EXPECT_NEAR(entries.back().angle, 6.2f + 2.0f * kTwoPi, 1e-4f);
}

TEST_F(CircularLabyrinthTest, AChangedRingObjectIsSeenByTheNextStep) {
    auto ball = AddBall("Ball", 0, 1.0f, 300.0f);
    Load();
    struct Case {
        const char* name;
        std::function<void(CCircularLabyrinthBlockade&)> change;
        bool bounces;
    };
    // In a step the ball rolls from 1.0 to about 1.03, and its half width is 0.1. A blockade at
    // 1.5 with width 0.02 is met from 1.39 on and stays out of reach, while with width 0.8 it is
    // met from 1.5 - 0.4 - 0.1 = 1.0 and turns the ball back.
    const Case cases[] = {
        {"left as it was", [](CCircularLabyrinthBlockade&) {}, true},
        {"moved away", [](CCircularLabyrinthBlockade& b) { b.angle = 3.0f; }, false},
        {"moved to another ring", [](CCircularLabyrinthBlockade& b) { b.ringNumber = 1; }, false},
        {"moved a little further on", [](CCircularLabyrinthBlockade& b) { b.angle = 1.5f; }, false},
        {"moved as far and widened",
         [](CCircularLabyrinthBlockade& b) {
             b.angle = 1.5f;
             b.width = 0.8f;
         },
         true},
        {"deleted", [&](CCircularLabyrinthBlockade& b) { hierarchy->DeleteObject(b.GetSelf()); }, false},
        {"moved away with another put in the way",
         [&](CCircularLabyrinthBlockade& b) {
             b.angle = 3.0f;
             AddBlockade(0, 1.05f, 0.02f);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto blockade = AddBlockade(0, 1.05f, 0.02f);
        // The first step reads the board as it is, the second after the change.
        for (const bool changed : {false, true}) {
            // Place and speed are set again before both steps, so the two differ by nothing but
            // the change to the board.
            ball->ballAngle = 1.0f;
            ball->curSpeed = 300.0f;
            if (changed)
                c.change(*blockade);
            game->StepBalls(0.01f);
            EXPECT_EQ(ball->curSpeed < 0.0f, changed ? c.bounces : true) << (changed ? "after" : "before");
        }
        // The group is emptied by its children and not by this pointer, because a case may have
        // deleted its blockade already or added another one.
        blockade.reset();
        while (!blockades->GetChildren().empty())
            hierarchy->DeleteObject(blockades->GetChildren().front()->GetSelf());
    }
}

// Each ring's sweep reads only the entries within reach of the ball; a ring holding an end
// point at a NaN angle (which nothing meets) is swept whole. Two labyrinths, the second with
// such an end point first on every ring, roll the same random boards the same, bit for bit.
TEST_F(CircularLabyrinthTest, ASweepOfTheReachableEntriesRollsAsASweepOfThemAll) {
    // A fixed seed gives the same boards in each run, so a failing board number can be looked at
    // again.
    std::mt19937 random(2718);
    const auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    constexpr int kRingCount = 4;
    int bounces = 0;
    int links = 0;
    int ends = 0;
    for (int boardNumber = 0; boardNumber < 24; ++boardNumber) {
        SCOPED_TRACE("board " + std::to_string(boardNumber));
        struct SObject {
            int kind;
            int ringA;
            int ringB;
            float angle;
            float width;
        };
        std::vector<SObject> objects;
        for (int i = 0; i < 14; ++i) {
            const int a = pick(kRingCount);
            // Values in braces are evaluated from left to right, which keeps the order of the
            // random draws fixed. Angles run from -7 to 14, beyond one turn on both sides. On the
            // last ring a link joins the ring to itself.
            objects.push_back({1 + pick(3), a, std::min(a + 1, kRingCount - 1), uniform(-7.0f, 14.0f),
                               uniform(0.01f, 0.6f)});
        }
        struct SBall {
            int ring;
            float angle;
            float speed;
        };
        std::vector<SBall> startBalls;
        for (int i = 0; i < 4; ++i)
            startBalls.push_back({pick(kRingCount), uniform(0.0f, kTwoPi), uniform(-300.0f, 300.0f)});
        struct STwin {
            std::shared_ptr<CCircularLabyrinthMG> game;
            std::shared_ptr<CCircularLabyrinthBoard> board;
            std::vector<std::shared_ptr<CCircularLabyrinthBall>> balls;
        };
        std::vector<STwin> twins;
        // Both labyrinths are built from the same drawn objects and balls. Nothing may be drawn
        // inside this loop, or the two would no longer be alike.
        for (const bool wholeSweeps : {false, true}) {
            STwin twin;
            twin.game = Make<CCircularLabyrinthMG>(wholeSweeps ? "Whole" : "Reachable");
            twin.game->SetPositionAbsolute({400.0f, 300.0f});
            const auto group = Make<CGroup>("Blockades", twin.game);
            if (wholeSweeps)
                for (int ring = 0; ring < kRingCount; ++ring) {
                    auto end = Make<CCircularLabyrinthEndPoint>("Nowhere", group);
                    end->ringNumber = ring;
                    end->angle = std::nanf("");
                    end->width = 0.1f;
                }
            for (const SObject& o : objects) {
                std::shared_ptr<CCircularLabyrinthObject> made;
                if (o.kind == CCircularLabyrinthObject::kKindLink) {
                    auto link = Make<CCircularLabyrinthLink>("Link", group);
                    link->ringA = o.ringA;
                    link->ringB = o.ringB;
                    made = link;
                } else if (o.kind == CCircularLabyrinthObject::kKindBlockade) {
                    auto blockade = Make<CCircularLabyrinthBlockade>("Blockade", group);
                    blockade->ringNumber = o.ringA;
                    made = blockade;
                } else {
                    auto end = Make<CCircularLabyrinthEndPoint>("End", group);
                    end->ringNumber = o.ringA;
                    made = end;
                }
                made->angle = o.angle;
                made->width = o.width;
            }
            twin.board = Make<CCircularLabyrinthBoard>("Board", twin.game);
            twin.board->SetPivotInCenter(true);
            twin.board->SetPositionAbsolute({400.0f, 300.0f});
            ASSERT_TRUE(twin.game->FindProperty("Board", "")->SetGuid(twin.board->GetGuid()));
            for (const SBall& b : startBalls) {
                auto ball = Make<CCircularLabyrinthBall>("Ball", twin.game);
                ball->SetWidth(20.0f);
                ball->SetHeight(20.0f);
                ball->currentRing = ball->targetRing = b.ring;
                ball->ballAngle = b.angle;
                ball->curSpeed = b.speed;
                ball->curRadius = ball->savedRadius = ball->targetRadius = twin.game->RingRadius(b.ring);
                twin.balls.push_back(ball);
            }
            twin.game->OnLoaded();
            twins.push_back(std::move(twin));
        }
        std::vector<float> speeds;
        for (const SBall& b : startBalls)
            speeds.push_back(b.speed);
        float turn = 0.0f;
        for (int step = 0; step < 400; ++step) {
            // A new turn is drawn every 40 steps, ten times a board, and is shared by both
            // labyrinths. This also covers rings whose objects move against the balls.
            if (step % 40 == 0)
                turn = uniform(-0.05f, 0.05f);
            for (STwin& twin : twins) {
                twin.board->SetRotationAbsolute(twin.board->GetRotationAbsolute() + turn);
                twin.game->StepBalls(0.01f);
            }
            for (std::size_t i = 0; i < startBalls.size(); ++i) {
                const CCircularLabyrinthBall& a = *twins[0].balls[i];
                const CCircularLabyrinthBall& b = *twins[1].balls[i];
                // The comparison is exact on purpose. A tiny difference would mean that the
                // shorter sweep handled other entries, or handled them in another order, and it
                // would grow over the 400 steps.
                ASSERT_EQ(a.ballAngle, b.ballAngle) << "step " << step << " ball " << i;
                ASSERT_EQ(a.curSpeed, b.curSpeed) << "step " << step << " ball " << i;
                ASSERT_EQ(a.curRadius, b.curRadius) << "step " << step << " ball " << i;
                ASSERT_EQ(a.currentRing, b.currentRing) << "step " << step << " ball " << i;
                ASSERT_EQ(a.inTransition, b.inTransition) << "step " << step << " ball " << i;
                ASSERT_EQ(a.finalPos, b.finalPos) << "step " << step << " ball " << i;
                // Gravity alone turns a ball back only through a slow crawl; a bounce, at once.
                bounces += (a.curSpeed < 0.0f) != (speeds[i] < 0.0f) && std::fabs(speeds[i]) > 20.0f ? 1 : 0;
                links += a.inTransition ? 1 : 0;
                ends += a.finalPos ? 1 : 0;
                speeds[i] = a.curSpeed;
            }
        }
        for (STwin& twin : twins)
            hierarchy->DeleteObject(twin.game);
    }
    // These totals guard the test itself: boards on which nothing was met would agree as well.
    // Links and end points are counted per ball and step, so a ball that stays in either state is
    // counted again each time.
    EXPECT_GT(bounces, 20);
    EXPECT_GT(links, 20);
    EXPECT_GT(ends, 20);
}

TEST_F(CircularLabyrinthTest, GravityComesFromTheDirectionWidget) {
    EXPECT_EQ(game->GetGravity().x, 0.0f);
    EXPECT_EQ(game->GetGravity().y, 10.0f);
    auto widget = Make<CWidget>("Gravity", game);
    widget->SetWidth(10.0f);
        widget->SetHeight(10.0f);
    Refer("Gravity Direction Widget", widget);
    // A quarter turn takes the default gravity, 10 downward, to the horizontal, and the scale of 2
    // doubles it to 20. The sign of x is left open by the check below.
    widget->SetRotationAbsolute(kPi / 2.0f);
    widget->SetScale({2.0f, 2.0f});
    const vec2 g = game->GetGravity();
    EXPECT_NEAR(std::hypot(g.x, g.y), 20.0f, 1e-3f);
    EXPECT_NEAR(g.y, 0.0f, 1e-3f);
    EXPECT_NEAR(std::fabs(g.x), 20.0f, 1e-3f);
}

TEST_F(CircularLabyrinthTest, ARollingStepIsGravityAlongTheRingAndThePlace) {
    auto ball = AddBall("Ball", 0, kPi / 2.0f);
    Load();
    game->StepBalls(0.01f);
    // On the right of the centre gravity (0, 10) runs fully along growing angles.
    const float speed = (0.0f + 100.0f * 0.01f * 10.0f) * 0.98f;
    EXPECT_NEAR(ball->curSpeed, speed, 1e-4f);
    // Speed is in pixels a second along the ring, so dividing by the radius gives radians: 9.8 *
    // 0.01 / 100 = 0.00098. The new speed, not the old one, moves the ball.
    const float angle = kPi / 2.0f + speed * 0.01f / 100.0f;
    EXPECT_NEAR(ball->ballAngle, angle, 1e-6f);
    // Angle 0 is at the top and grows clockwise on the screen, where y points down. Hence sine for
    // x and minus cosine for y.
    EXPECT_NEAR(ball->GetPositionAbsolute().x, 400.0f + 100.0f * std::sin(angle), 1e-3f);
    EXPECT_NEAR(ball->GetPositionAbsolute().y, 300.0f - 100.0f * std::cos(angle), 1e-3f);
    EXPECT_EQ(ball->GetRotationAbsolute(), 0.0f);
}

TEST_F(CircularLabyrinthTest, ABlockadeBouncesTheBallBackDampedAndPlaysTheHitSoundOnlyWhenHardAndNotTooSoon) {
    RecordingSoundHook sounds;
    Set("Hit Sound", "click");
    auto ball = AddBall("Ball", 0, 1.0f, 300.0f);
    AddBlockade(0, 1.05f, 0.02f);
    Load();
    // The clock is taken well past the quarter second first, so the spacing between two sounds
    // cannot decide whether the first hit is heard.
    AdvanceClock(1.0f);
    game->StepBalls(0.01f);
    // Gravity is added before the damping: (300 + 8.41) * 0.98 = 302.25, which would roll the ball
    // to 1.0302.
    const float speed = (300.0f + 100.0f * 0.01f * 10.0f * std::sin(1.0f)) * 0.98f;
    const float rolled = 1.0f + speed * 0.01f / 100.0f;
    const float h = 20.0f / (2.0f * 100.0f);
    const float r = 0.01f + h;
    // The ball touches at 1.05 - 0.11 = 0.94 and has gone 0.0902 past that. It is set to 0.935, a
    // gap of 0.005 before the touching point, and then back by 0.6 of the overshoot, to 0.8809.
    // The speed turns round at 0.8 of its size, to -241.8.
    EXPECT_NEAR(ball->ballAngle, 1.05f - 0.005f - r - 0.6f * ((rolled - 1.05f) + r), 1e-5f);
    EXPECT_NEAR(ball->curSpeed, -0.8f * speed, 1e-3f);
    EXPECT_EQ(sounds.played, std::vector<std::string>{"click"});
    // Again within a quarter second of the hierarchy's clock: no second click.
    ball->ballAngle = 1.0f;
    ball->curSpeed = 300.0f;
    game->StepBalls(0.01f);
    EXPECT_EQ(sounds.played.size(), 1u);
    AdvanceClock(0.3f);
    ball->ballAngle = 1.0f;
    ball->curSpeed = 300.0f;
    game->StepBalls(0.01f);
    EXPECT_EQ(sounds.played.size(), 2u);
    // A soft bounce (70 or less after the rebound) is silent.
    AdvanceClock(1.0f);
    // Chosen to end just under the limit. (80 + 8.05) * 0.98 = 86.29 rolls the ball to 0.9436,
    // past the touching point of 0.94, and 0.8 of that speed is 69.03.
    ball->ballAngle = 0.9350f;
    ball->curSpeed = 80.0f;
    game->StepBalls(0.01f);
    EXPECT_LT(ball->curSpeed, 0.0f) << "it bounced";
    EXPECT_EQ(sounds.played.size(), 2u);
}

TEST_F(CircularLabyrinthTest, ALinkTakesASlowBallTowardGravityAndLetsAFastOnePass) {
    // At the top of ring 1, gravity points to the centre, toward ring 0; there it adds
    // nothing along the ring, so the speed only decays.
    struct Case {
        const char* name;
        float threshold;
        bool drops;
    };
    const float after = 250.0f * 0.98f;
    // After one step the speed is 250 * 0.98 = 245. A threshold of 245 lets the ball pass because
    // the speed must be strictly below it; with 245.5 the ball is taken in and starts toward the
    // centre at -61.25.
    const Case cases[] = {
        {"exactly at the threshold it passes", after, false},
        {"slower it drops in", after + 0.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto ball = AddBall("Ball", 1, 0.0f, 250.0f);
        auto link = AddLink(0, 1, 0.01f, 0.5f);
        game->thresholdSpeed = c.threshold;
        Load();
        game->StepBalls(0.01f);
        EXPECT_EQ(ball->inTransition, c.drops);
        if (c.drops) {
            EXPECT_NEAR(ball->curSpeed, -0.25f * after, 1e-3f) << "inward, a quarter of the speed";
            EXPECT_EQ(ball->targetRing, 0);
            EXPECT_EQ(ball->savedRadius, game->RingRadius(1));
            EXPECT_EQ(ball->targetRadius, game->RingRadius(0));
        } else {
            EXPECT_EQ(ball->curSpeed, after);
        }
        // Ball and link both go, so that the next case meets only its own.
        hierarchy->DeleteObject(ball);
        hierarchy->DeleteObject(link);
    }
    // Away from gravity (a link up to ring 2 at the top) a slow ball rolls over it.
    auto ball = AddBall("Ball", 1, 0.0f, 50.0f);
    AddLink(1, 2, 0.003f, 0.5f);
    Load();
    // At 50 the ball is slow enough for the links above, so the direction of gravity is what keeps
    // it on its ring here.
    game->StepBalls(0.01f);
    EXPECT_FALSE(ball->inTransition);
}

TEST_F(CircularLabyrinthTest, ATransitionOutOfSpeedFallsBackAndAnArrivalLeavesABlockade) {
    // Rising at the top against gravity with little speed.
    auto ball = AddBall("Ball", 0, 0.0f, 10.0f);
    ball->inTransition = true;
    ball->targetRing = 1;
    ball->targetRadius = game->RingRadius(1);
    // The ball starts one pixel above ring 0 and rises at 10 pixels a second, far too slowly for
    // the 30 pixels to ring 1.
    ball->curRadius = 101.0f;
    Load();
    int steps = 0;
    // The limit on the steps ends the loop if the ball should never settle, and the check after it
    // then fails instead of the test hanging.
    while (ball->inTransition && steps < 1000) {
        game->StepBalls(0.01f);
        ++steps;
        if (ball->inTransition)
            EXPECT_GE(ball->curRadius, 100.0f);
    }
    EXPECT_FALSE(ball->inTransition);
    EXPECT_EQ(ball->currentRing, 0);
    EXPECT_EQ(ball->targetRing, 0);
    // An exact match: the ball is set on the ring it came from and is not left where the last step
    // happened to take it.
    EXPECT_EQ(ball->curRadius, 100.0f);
    EXPECT_EQ(ball->curSpeed, 0.0f);

    // Falling outward at the bottom onto ring 1, where a blockade sits on its angle.
    hierarchy->DeleteObject(ball);
    auto faller = AddBall("Faller", 0, kPi, 500.0f);
    faller->inTransition = true;
    faller->targetRing = 1;
    faller->targetRadius = game->RingRadius(1);
    AddBlockade(1, kPi + 0.01f, 0.04f);
    Load();
    for (int i = 0; i < 20 && faller->inTransition; ++i)
        game->StepBalls(0.01f);
    ASSERT_FALSE(faller->inTransition);
    EXPECT_EQ(faller->currentRing, 1);
    EXPECT_EQ(faller->curRadius, 130.0f);
    const float h = 20.0f / (2.0f * 130.0f);
    const float r = 0.02f + h;
    // On ring 1 the half width is 20 / 260 = 0.0769. The ball lands at pi, just short of the
    // blockade's centre at pi + 0.01, so it is moved to the near side, at pi - 0.0946. A tenth of
    // its half width is left free so that it does not arrive touching.
    EXPECT_NEAR(faller->ballAngle, kPi + 0.01f - r - 0.1f * h, 1e-5f);
}

TEST_F(CircularLabyrinthTest, AnEndPointHoldsTheBallAndFiresOnceOnlyWithTheLockWhileInteractive) {
    struct Case {
        const char* name;
        bool lock;
        bool active;
        bool snapped;
        int events;
    };
    // The ball reaches the end point in all three cases, but the lock and the activation decide
    // what follows. Snapping and the event need both. Holding the ball needs the lock alone, so in
    // the third case it stays at about 0.0049, where it rolled to, and not at 0.004.
    const Case cases[] = {
        {"locked and interactive", true, true, true, 1},
        {"without the lock it rolls over", false, true, false, 0},
        {"not interactive", true, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The events are counted for each case, so lines from the case before must go.
        log.clear();
        game = Make<CCircularLabyrinthMG>("Labyrinth");
        game->SetPositionAbsolute({400.0f, 300.0f});
        blockades = Make<CGroup>("Blockades", game);
        game->lockBallOnFinalPos = c.lock;
        auto ball = AddBall("Ball", 0, 0.0f, 50.0f);
        AddEnd(0, 0.004f, 0.01f);
        Load();
        if (c.active)
            game->Activate();
        game->StepBalls(0.01f);
        EXPECT_TRUE(ball->finalPos);
        // The angle is brought into one turn through 2 pi, which rounds.
        EXPECT_EQ(std::fabs(ball->ballAngle - 0.004f) < 1e-6f, c.snapped) << ball->ballAngle;
        const float angle = ball->ballAngle;
        // A second step on a ball that is already final shows that the event is not fired again.
        game->StepBalls(0.01f);
        EXPECT_EQ(Count("OnEndReached"), c.events);
        if (c.lock)
            EXPECT_EQ(ball->ballAngle, angle) << "held where it is";
        else
            EXPECT_GT(ball->ballAngle, angle) << "rolled on";
        hierarchy->DeleteObject(game);
    }
}

TEST_F(CircularLabyrinthTest, TheMinigameFinishesWhenEveryBallIsFinalOrAtOnceWithoutBalls) {
    // Loaded without a ball, the game has nothing to wait for. It finishes in its first update
    // after activation.
    Load();
    game->Activate();
    game->Update(0.01f);
    EXPECT_TRUE(game->IsFinished()) << "no balls";

    game = Make<CCircularLabyrinthMG>("Second");
    blockades = Make<CGroup>("Blockades", game);
    auto first = AddBall("First", 0, 0.0f, 50.0f);
    // Starts almost half a turn from the end point, so it cannot arrive in the one step that
    // brings the first ball home.
    auto second = AddBall("Second", 0, 3.0f);
    AddEnd(0, 0.004f, 0.01f);
    Load();
    game->Activate();
    game->Update(0.01f);
    EXPECT_TRUE(first->finalPos);
    EXPECT_FALSE(game->IsFinished());
    // Marks the ball by hand as arrived. The finish asks for this flag and not for the ball's
    // place.
    second->finalPos = true;
    game->Update(0.01f);
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(CircularLabyrinthTest, ABallSqueezedBetweenTwoBlockadesEndsItsStepAfterAHundredPasses) {
    // The ball's centre has room from 1.105 to 1.195, which is 0.09, while one step at this speed
    // would roll it about 0.49. It is thrown back and forth within the step, and with a damping of
    // 0.95 the speed falls slowly, so the limit on passes has to end it. Where it stops is not
    // fixed here, only that angle and speed stay usable.
    auto ball = AddBall("Ball", 0, 1.15f, 5000.0f);
    AddBlockade(0, 1.0f, 0.01f);
    AddBlockade(0, 1.3f, 0.01f);
    game->hitDampingFactor = 0.95f;
    Load();
    game->StepBalls(0.01f);
    EXPECT_GE(ball->ballAngle, 0.0f);
    EXPECT_LT(ball->ballAngle, kTwoPi);
    EXPECT_TRUE(std::isfinite(ball->curSpeed));
}

TEST_F(CircularLabyrinthTest, ALongTraceKeepsBallsOnTheirRingsAndAnglesInOneTurn) {
    // Must come before the balls, whose radii are worked out from it when they are added.
    Set("Ring Width", "40");
    auto board = AddBoard();
    std::vector<std::shared_ptr<CCircularLabyrinthBall>> balls = {AddBall("A", 0, 0.3f, 100.0f),
                                                                  AddBall("B", 1, 2.0f), AddBall("C", 2, 4.0f, -80.0f)};
    AddBlockade(0, 1.0f, 0.2f);
    AddBlockade(1, 3.5f, 0.1f);
    AddBlockade(2, 5.0f, 0.1f);
    AddLink(0, 1, 3.0f, 0.4f);
    AddLink(1, 2, 0.5f, 0.4f);
    AddEnd(2, 2.0f, 0.05f);
    Load();
    for (int i = 0; i < 2000; ++i) {
        // The board jumps by 0.3 at a time, which moves the blockades by far more than a ball
        // rolls in a step.
        if (i % 300 == 0)
            board->SetRotationAbsolute(static_cast<float>(i) * 0.001f);
        game->StepBalls(0.01f);
        for (const auto& ball : balls) {
            ASSERT_GE(ball->ballAngle, 0.0f) << i;
            ASSERT_LT(ball->ballAngle, kTwoPi) << i;
            // During a transition the radius lies between two rings, so it is compared only when
            // the ball is on one.
            if (!ball->inTransition)
                ASSERT_EQ(ball->curRadius, game->RingRadius(ball->currentRing)) << ball->GetName() << " " << i;
        }
    }
}

TEST_F(CircularLabyrinthTest, WithoutGravityASpeedDecaysByTwoPercentAStepAndALinkCountsAsDownhill) {
    // A direction widget shrunk to nothing gives gravity (0, 0).
    auto widget = Make<CWidget>("Gravity", game);
    Refer("Gravity Direction Widget", widget);
    // A scale of zero takes the length of gravity to zero, so no direction is left that could
    // count as down.
    widget->SetScale({0.0f, 0.0f});
    ASSERT_EQ(game->GetGravity().x, 0.0f);
    ASSERT_EQ(game->GetGravity().y, 0.0f);
    auto ball = AddBall("Ball", 1, 0.5f, 100.0f);
    Load();
    for (int i = 0; i < 50; ++i) {
        const float before = ball->curSpeed;
        game->StepBalls(0.01f);
        // The expected value is the same single product the step forms, so it can match exactly.
        // After 50 steps the speed is down to about 36.4.
        ASSERT_EQ(ball->curSpeed, before * 0.98f) << i;
    }
    // Gravity across a link is 0, which lets a slow ball in.
    AddLink(1, 2, ball->ballAngle + 0.01f, 0.5f);
    game->StepBalls(0.01f);
    EXPECT_TRUE(ball->inTransition);
    EXPECT_EQ(ball->targetRing, 2);
}

TEST_F(CircularLabyrinthTest, ABoardTurnIsTakenTheShortWayAndFrictionDragsTheBall) {
    auto board = AddBoard();
    auto ball = AddBall("Ball", 0, 0.0f);
    Load();
    board->SetRotationAbsolute(3.0f);
    // Set by hand so that the step sees one turn, from 3.0 to -3.0. The plain difference of -6.0
    // would drag the ball the wrong way and about twenty times too hard.
    game->lastBoardAngle = 3.0f;
    board->SetRotationAbsolute(-3.0f);
    game->StepBalls(0.01f);
    const float d = -3.0f - 3.0f + kTwoPi;
    EXPECT_NEAR(d, 0.2831853f, 1e-5f);
    EXPECT_NEAR(game->lastBoardAngle, -3.0f, 1e-6f);
    // The ball keeps its place in the world: its board angle moved back by the turn, and
    // the board's surface speed pulled it along.
    const float surface = (d / kTwoPi) * 100.0f * (kTwoPi * 100.0f);
    // Gravity along the ring first, at the ball's world angle of -3.
    const float rolled = (100.0f * 0.01f * 10.0f * std::sin(-3.0f)) * 0.98f;
    // The surface moves 0.2832 * 100 pixels in a hundredth of a second, or 2832 a second. Friction
    // takes up a hundredth of the gap between that and the rolling speed of -1.38, which gives
    // about 26.95.
    EXPECT_NEAR(ball->curSpeed, rolled + 0.01f * (surface - rolled), 1e-3f);
}

TEST_F(CircularLabyrinthTest, ABoardTurnPushesTheBallOffABlockade) {
    auto board = AddBoard();
    auto ball = AddBall("Ball", 0, 1.0f);
    AddBlockade(0, 0.95f, 0.02f);
    Load();
    // The board's turn is the difference between this and its rotation, here 0.1. It carries the
    // ball from 1.0 to 0.9 in board angles and so across the blockade at 0.95.
    game->lastBoardAngle = 0.0f;
    board->SetRotationAbsolute(0.1f);
    game->StepBalls(0.01f);
    const float h = 20.0f / 200.0f;
    // new = 0.9 <= old = 1.0: pushed to the blockade's far side, then rolled a little.
    EXPECT_NEAR(ball->ballAngle, 0.95f + 0.005f + 0.01f + h + ball->curSpeed * 0.01f / 100.0f, 1e-5f);
}

// Puts itself in place as the sound hook for as long as it lives and leaves none behind. It cannot
// be copied, because the installed pointer is to this one object. PlaySound hands out weak
// pointers, so instances has to own the sounds; otherwise each would be gone as soon as the call
// returned.
class InstanceHook final : public ISoundHook {
public:
    InstanceHook() { SetSoundHook(this); }
    ~InstanceHook() override { SetSoundHook(nullptr); }
    InstanceHook(const InstanceHook&) = delete;
    InstanceHook& operator=(const InstanceHook&) = delete;
    std::weak_ptr<ISoundInstance> PlaySound(const std::string& name) override {
        played.push_back(name);
        instances.push_back(std::make_shared<RecordingSoundInstance>(audio, name));
        return instances.back();
    }
    AudioLog audio;
    std::vector<std::string> played;
    std::vector<std::shared_ptr<RecordingSoundInstance>> instances;
};

TEST_F(CircularLabyrinthTest, TheBoardTurnsTowardTheDraggedAngleAtOneTurnASecondWithItsHum) {
    InstanceHook sounds;
    Set("Sound on rotate", "hum");
    Set("Sound on rotate delay", "0.05");
    auto board = AddBoard();
    board->OnLoaded();
    Load();
    std::set<std::int32_t> kinds;
    board->GetExpectedGestures(kinds);
    EXPECT_TRUE(kinds.empty()) << "not allowed before the board is built";
    SDragGestureEventInfo drag;
    drag.position = {600.0f, 300.0f};
    // A drag that starts before the board may be dragged must not be taken up, which shows in the
    // render group staying at -1.
    board->DragStart(drag);
    EXPECT_EQ(drag.renderGroup, -1);
    game->Activate();
    ASSERT_TRUE(board->GetAllowDrag());
    board->GetExpectedGestures(kinds);
    EXPECT_EQ(kinds, std::set<std::int32_t>{kGestureDrag});
    // From the right of the centre to below it: a quarter turn clockwise.
    drag.position = {600.0f, 300.0f};
    board->DragStart(drag);
    drag.position = {400.0f, 500.0f};
    board->DragUpdate(drag);
    // The target follows from the angle between the two drag points as seen from the centre, not
    // from the distance dragged.
    EXPECT_NEAR(board->GetTargetAngle(), kPi / 2.0f, 1e-5f);
    board->Step(0.01f);
    EXPECT_NEAR(board->GetRotationAbsolute(), kTwoPi * 0.01f, 1e-5f);
    EXPECT_EQ(sounds.played, std::vector<std::string>{"hum"});
    // At one turn a second a quarter turn needs 25 steps. Of the 31 taken in all, about six find
    // the board at rest; that is 0.06 seconds and just over the delay of 0.05.
    for (int i = 0; i < 30; ++i)
        board->Step(0.01f);
    EXPECT_NEAR(board->GetRotationAbsolute(), kPi / 2.0f, 1e-5f) << "the last step takes the target";
    EXPECT_EQ(sounds.played.size(), 1u) << "one hum while it plays";
    EXPECT_FALSE(board->HoldsRotateSound()) << "still for longer than the delay";
    EXPECT_FALSE(sounds.instances[0]->playing);
    // More than half a turn away goes the other way round.
    drag.position = {600.0f, 300.0f};
    board->DragStart(drag);
    drag.position = {200.0f, 310.0f};
    board->DragUpdate(drag);
    board->Step(0.01f);
    EXPECT_LT(board->GetRotationAbsolute(), kPi / 2.0f + kTwoPi * 0.01f + 1e-5f);
    EXPECT_TRUE(board->HoldsRotateSound());
    // Forbidding the drag ends the hum at once, without waiting for the delay.
    board->SetAllowDrag(false);
    EXPECT_FALSE(board->HoldsRotateSound());
    EXPECT_FALSE(sounds.instances.back()->playing);
    // A finish turns dragging off.
    board->SetAllowDrag(true);
    game->Finish();
    EXPECT_FALSE(board->GetAllowDrag());
}

TEST_F(CircularLabyrinthTest, ResetRestoresTheSavedStartAndSolveFinishesWhereTheBallsAre) {
    auto board = AddBoard();
    auto ball = AddBall("Ball", 1, 2.0f);
    Load();
    EXPECT_EQ(Get("Initialized2"), "1");
    EXPECT_EQ(ball->savedRing, 1);
    EXPECT_EQ(ball->savedAngle, 2.0f);
    // A second load does not capture again.
    ball->currentRing = 2;
    ball->ballAngle = 4.0f;
    Load();
    EXPECT_EQ(ball->savedRing, 1);
    EXPECT_EQ(ball->savedAngle, 2.0f);
    // Before activation Reset does nothing, so the ball stays on ring 2.
    game->Reset();
    EXPECT_EQ(ball->currentRing, 2) << "not interactive yet";
    game->Activate();
    // The board and the ball's changing fields are all disturbed, so a field that Reset forgot
    // would be seen below. The board's angle is not part of the saved start.
    board->SetRotationAbsolute(0.7f);
    ball->curSpeed = 30.0f;
    ball->inTransition = true;
    ball->finalPos = true;
    game->Reset();
    EXPECT_EQ(ball->currentRing, 1);
    EXPECT_EQ(ball->targetRing, 1);
    EXPECT_EQ(ball->ballAngle, 2.0f);
    EXPECT_EQ(ball->curRadius, game->RingRadius(1));
    EXPECT_EQ(ball->curSpeed, 0.0f);
    EXPECT_FALSE(ball->inTransition);
    EXPECT_FALSE(ball->finalPos);
    EXPECT_EQ(board->GetRotationAbsolute(), 0.7f) << "the board keeps its angle";
    ball->ballAngle = 3.0f;
    // Solve finishes within the call, without an update, and does not move the ball to an end
    // point.
    game->Solve();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(ball->ballAngle, 3.0f);
    EXPECT_EQ(Count("OnFinished"), 1);
}

TEST_F(CircularLabyrinthTest, TheSavedFieldsReadBackByAnotherXmlReader) {
    Set("First Ring Distandce", "90");
    // Ring 2 lies at 90 + 2 * 30 = 150, the current radius that the script expects. The first
    // distance is set earlier for that reason.
    auto ball = AddBall("Ball", 2, 1.25f, 12.5f);
    ball->finalPos = true;
    ball->inTransition = true;
    ball->targetRing = 1;
    Load();
    // Set after the load and kept below a step of 0.01, so that the value is still there once the
    // copy has been loaded.
    game->cumulativeDt = 0.0075f;
    game->lastBoardAngle = 0.5f;
    CXMLNodeEx node;
    hierarchy->SaveObjectToXml(node, *game, true);
    CMemoryStreamWriter writer;
    node.WriteXML(&writer);
    const std::vector<std::uint8_t>& bytes = writer.GetBytes();
    TempDir dir;
    WriteFileBytes(dir.File("labyrinth.xml"), std::string(bytes.begin(), bytes.end()));
    const std::string script = dir.File("read.py");
    // The values as written, by element and property name; defaults are left out.
    WriteFileBytes(script, R"(import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
def props(name):
    element = next(e for e in root.iter('OBJECT') if e.get('NAME') == name)
    schema = element.find('SCHEMA')
    return {p.get('NAME'): p.text for p in schema.findall('PROPERTY')}
game = props('Labyrinth')
ball = props('Ball')
expected_game = {'First Ring Distandce': '90', 'Initialized2': '1', 'Last Board Angle': '0.5', 'Cumulative DT': '0.0075'}
expected_ball = {'Current Ring Number': '2', 'Ball Angle': '1.25', 'Cur Radius': '150', 'Cur Speed': '12.5',
                 'In Transition': '1', 'Target Ring Number': '1', 'Saved Ring': '2', 'Saved Angle': '1.25', 'Final Pos': '1'}
for found, expected in ((game, expected_game), (ball, expected_ball)):
    for name, value in expected.items():
        if found.get(name) != value:
            print(name, found.get(name), '!=', value); sys.exit(1)
if any('Ball' in name and name != 'Ball Angle' for name in game):
    print('a ball list was written'); sys.exit(1)
)");
    // The script ends with 1 at the first value that differs, or if the game wrote a property that
    // looks like a list of balls, so 0 means that all the values were found. On a failure the
    // start of the XML is shown.
    EXPECT_EQ(RunTool("/usr/bin/python3 '" + script + "' '" + dir.File("labyrinth.xml") + "'"), 0)
        << std::string(bytes.begin(), bytes.end()).substr(0, 4000);
    // And it reads back.
    const std::shared_ptr<CHierarchy> copy = MakeSecondHierarchy();
    CMemoryStreamWriter raw;
    // The whole tree is saved from its root, which lets the copy find the ball by its full path.
    hierarchy->SaveRaw(raw, *hierarchy->GetRoot());
    CMemoryStreamReader reader(raw.GetBytes());
    ASSERT_TRUE(copy->LoadRaw(reader));
    const auto loaded = DynamicCast<CCircularLabyrinthBall>(copy->FindObjectByPath("Labyrinth.Ball"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->currentRing, 2);
    EXPECT_EQ(loaded->ballAngle, 1.25f);
    EXPECT_TRUE(loaded->finalPos);
    const auto loadedGame = DynamicCast<CCircularLabyrinthMG>(copy->FindObjectByPath("Labyrinth"));
    ASSERT_TRUE(loadedGame);
    EXPECT_EQ(loadedGame->cumulativeDt, 0.0075f);
    // The flag travels with the save, so loading the copy does not take the ball's present place
    // as a new start.
    EXPECT_TRUE(loadedGame->initialized);
    EXPECT_EQ(loadedGame->GetBalls().size(), 1u) << "the list is rebuilt by the load";
}

} // namespace
} // namespace Velto::Test
