// The ball-and-gears puzzle without the demo: the segment list and its projection, the ball's
// speed and steps with the pointer set through the input service, a walk over a Y network
// with the path points' passage events, the network's stops and finishes, the gear's turns
// and events, and the skip, also in the middle of a turn.
#include "minigames/framework/minigame_fixture.h"

#include "minigames/framework/minigame_element.h"
#include "minigames/framework/minigames_objects_library.h"
#include "minigames/gears_with_solutions/gear.h"
#include "minigames/gears_with_solutions/gears_with_solutions_minigame.h"
#include "minigames/path_points/pathpoint.h"
#include "reflection/field_property.h"
#include "reflection/class_registration.h"
#include "reflection/function.h"
#include "scripting/call_function_action.h"
#include "support/fake_input.h"
#include "widgets/widget.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace Velto::Test {

// Builds small boards in memory and steps them by hand, so time passes only through explicit
// Update calls. The base fixture makes the game and its ball, and the derived ones add points,
// neighbour lists and flags. Activation comes after these, because it builds the segments and puts
// the ball on the start. Tests then set the pointer in the shared fake input, run frames, and
// compare the ball's place, the current segment's text and the event log. The log accumulates, so
// TakeLog empties it before the part under test.
VELTO_RTTI_CLASS(CTestMinigame, CBaseMinigame, "CTestMinigame", 0);

namespace {

using Point = std::shared_ptr<CPathpoint>;
// A quarter turn in radians. Gear settings are whole degrees while the picture's rotation is in
// radians, so 90 degrees answers to this value and 45 to half of it.
constexpr float kHalfPi = 1.5707964f;

class GearsWithSolutionsTest : public MinigameKit {
protected:
    void SetUp() override {
        for (const auto& info : {CGearsMinigame::StaticClassInfo(), CGear::StaticClassInfo(),
                                 CPathpoint::StaticClassInfo(), CCallFunctionAction::StaticClassInfo()})
            ASSERT_TRUE(info);
        MinigameKit::SetUp();
        // The game and the test share this one input object, so assigning input->pointer in a test
        // is what the ball follows in the next update.
        core.input = input;
        game = Make<CGearsMinigame>("Gears");
        LogEvent(game, "OnFinished");
        ball = Make<CWidget>("Ball", game);
        // The ball is linked by GUID through the registered property, as a reference in scene data
        // would be. Being a child of the game does not make the widget its ball.
        game->FindProperty("Ball", "")->SetGuid(ball->GetGuid());
    }
    // The order of the calls matters: an earlier point becomes the first end of a mutual segment,
    // and of two flagged starts the later one wins. The name is also the key in points and the
    // prefix of the logged events, so it should be unique within a test.
    Point AddPoint(const std::string& name, const vec2& at, float progress = 0.0f) {
        Point point = Make<CPathpoint>(name, game);
        point->SetPositionAbsolute(at);
        point->FindProperty("Progress", "")->SetText(std::to_string(progress));
        for (const char* event : {"OnPathpointPassedForward", "OnPathpointPassedBackward", "OnPathpointPassed"})
            LogEvent(point, event)->label = name + " " + event;
        points[name] = point;
        return point;
    }
    // Adds entries in one direction only. A network whose points know each other needs a call from
    // both sides, and the order of the entries is kept.
    static void List(const Point& from, const std::vector<Point>& to) {
        for (const Point& each : to) {
            reference_ptr<CPathpoint> entry;
            entry = each;
            from->GetNextPathpoints().push_back(entry);
        }
    }
    static void Flag(const Point& point, const char* flag) { point->FindProperty(flag, "")->SetText("1"); }
    // The segments as "first-second" by name, "?" for an empty end.
    std::string SegmentText() const {
        std::string text;
        for (const auto& segment : game->GetSegments()) {
            // The segment holds its ends weakly, so each is locked before use and may come back
            // empty.
            const auto first = segment->first.lock();
            const auto second = segment->second.lock();
            text += (first ? first->GetName() : "?") + "-" + (second ? second->GetName() : "?") + " ";
        }
        return text;
    }
    std::string CurrentText() const {
        const auto segment = game->GetCurrentSegment();
        if (!segment)
            return "none";
        const auto first = segment->first.lock();
        const auto second = segment->second.lock();
        return (first ? first->GetName() : "?") + "-" + (second ? second->GetName() : "?");
    }
    void Frames(int count, float seconds = 0.1f) {
        for (int i = 0; i < count; ++i)
            game->Update(seconds);
    }
    // Frames until the ball stands on the point (at most limit).
    bool RollTo(const std::string& name, int limit = 200) {
        // The name must already be stored by AddPoint, as operator[] would insert an empty pointer
        // for an unknown one. The place is tested before each update, so a ball already there
        // costs no frame, and the loop stops in the frame of the landing. The default limit is 200
        // x 0.05 = 10 s of game time.
        const vec2 at = points[name]->GetPositionAbsolute();
        for (int i = 0; i < limit; ++i) {
            const vec2 b = ball->GetPositionAbsolute();
            if (std::fabs(b.x - at.x) < 0.01f && std::fabs(b.y - at.y) < 0.01f)
                return true;
            game->Update(0.05f);
        }
        return false;
    }
    vec2 BallAt() const { return ball->GetPositionAbsolute(); }

    std::shared_ptr<FakeInput> input = std::make_shared<FakeInput>();
    std::shared_ptr<CGearsMinigame> game;
    std::shared_ptr<CWidget> ball;
    std::map<std::string, Point> points;
};

// ---- The segment list ----

TEST_F(GearsWithSolutionsTest, TheSegmentListJoinsNeighboursOnceAndSkipsEntriesThatNameNothing) {
    const Point a = AddPoint("A", {0.0f, 0.0f});
    const Point b = AddPoint("B", {100.0f, 0.0f});
    const Point c = AddPoint("C", {100.0f, 100.0f});
    const Point d = AddPoint("D", {200.0f, 0.0f});
    const Point lonely = AddPoint("Lonely", {300.0f, 300.0f});
    const Point twin = AddPoint("Twin", {200.0f, 0.0f});
    reference_ptr<CPathpoint> nowhere;
    nowhere.SetGuid(KYVE_GUID{{0x7A7A7A7Au, 9, 9, {9, 9, 9, 9, 9, 9, 9, 9}}, 0});
    // B lists A back; C lists itself; A has two entries that name nothing; D and its twin
    // share a spot.
    List(b, {a, c});
    List(a, {b});
    a->GetNextPathpoints().push_back(nowhere);
    a->GetNextPathpoints().push_back(nowhere);
    List(c, {c, d});
    List(d, {twin});
    game->CollectPathpoints();
    ASSERT_EQ(game->GetPathpoints().size(), 6u);
    game->BuildSegments();
    // Traced in point order: A gives A-B; B finds A already joined and gives B-C; C gives C-C and
    // C-D; D's only entry shares its spot and gives nothing. The text ends in a space because
    // SegmentText adds one after each segment.
    EXPECT_EQ(SegmentText(), "A-B B-C C-C C-D ")
        << "a mutual pair once, its first end the earlier point; a self-listing on both ends; no empty end";
    const SegmentList& list = game->GetSegments();
    EXPECT_EQ(FindLinkByEnds(list, b.get(), a.get()), list[0]) << "either order";
    EXPECT_EQ(FindLinkByEnds(list, c.get(), b.get()), list[1]);
    EXPECT_EQ(FindLinkByEnds(list, c.get(), c.get()), list[2]);
    // C stands at an end of list[1], list[2] and list[3], so this result depends on the list
    // keeping its build order.
    EXPECT_EQ(FindLinkWithEnd(list, c.get()), list[1]) << "the earliest with the point at an end";
    EXPECT_EQ(FindLinkWithEnd(list, d.get()), list[3]);
    EXPECT_EQ(FindLinkWithEnd(list, b.get()), list[0]);
    EXPECT_FALSE(FindLinkWithEnd(list, lonely.get()));
    EXPECT_FALSE(FindLinkWithEnd(list, twin.get())) << "two points on one spot make no segment";

    const SSegment& ab = *list[0];
    struct Case {
        vec2 p;
        float t;
    };
    // The result is a share of the length measured from the first end, and it is not clamped. For
    // (25, 40) on the 100 long A-B it is 25 x 100 / 10000 = 0.25, the sideways 40 playing no part;
    // x = -50 gives -0.5 and x = 150 gives 1.5.
    for (const Case& k : {Case{{0.0f, 0.0f}, 0.0f}, Case{{100.0f, 0.0f}, 1.0f}, Case{{50.0f, 0.0f}, 0.5f},
                          Case{{25.0f, 40.0f}, 0.25f}, Case{{-50.0f, 7.0f}, -0.5f}, Case{{150.0f, -3.0f}, 1.5f}}) {
        SCOPED_TRACE(std::to_string(k.p.x) + "," + std::to_string(k.p.y));
        EXPECT_FLOAT_EQ(ProjectPointOnSegment(k.p, ab), k.t);
    }
    // The foot agrees with the framework's nearest point inside the segment.
    const vec2 foot = ClosestPointOnSegment({25.0f, 40.0f}, a->GetPositionAbsolute(), b->GetPositionAbsolute());
    // A stands at x = 0, so the share times the length of 100 is the foot's x itself: 0.25 gives
    // 25.
    EXPECT_FLOAT_EQ(foot.x, 100.0f * ProjectPointOnSegment({25.0f, 40.0f}, ab));
    // The segment C-C has a squared length of 0, and dividing by it would give NaN. NaN equals
    // nothing, so this comparison would catch it.
    EXPECT_EQ(ProjectPointOnSegment({50.0f, 50.0f}, *list[2]), 0.0f) << "no length: 0, no NaN";
    EXPECT_EQ(ProjectPointOnSegment({50.0f, 50.0f}, SSegment(a, nullptr)), 0.0f) << "an empty end: 0";
}

// ---- The ball ----

class GearsBallTest : public GearsWithSolutionsTest {
protected:
    // A (start) to B along x, 200 long; B goes on to C, so the ball may pass it.
    void SetUp() override {
        GearsWithSolutionsTest::SetUp();
        a = AddPoint("A", {100.0f, 100.0f});
        b = AddPoint("B", {300.0f, 100.0f});
        c = AddPoint("C", {300.0f, 300.0f});
        List(a, {b});
        List(b, {a, c});
        Flag(a, "Start pathpoint");
        // Activation comes last because it builds the board from the lists and the start flag. A
        // list changed afterwards needs another BuildBoard.
        game->Activate();
        TakeLog();
    }
    Point a, b, c;
};

// Two rules act in turn: the speed changes by 400 per second toward the pointer, then its size is
// cut to 7.5 times the distance, at most 150. With the pointer 10 ahead, 140 + 4 = 144 is cut to
// 75. With it 5 behind, 100 - 4 = 96 is cut to 37.5 and keeps its sign, so the ball still rolls
// ahead.
TEST_F(GearsBallTest, TheBallSpeedsUpTowardThePointerWithinALimitThatShrinksNearIt) {
    ASSERT_EQ(CurrentText(), "A-B");
    EXPECT_EQ(BallAt().x, 100.0f) << "the build put the ball on the start";
    input->pointer = {900.0f, 100.0f};
    // A return of 0 means the whole step was used up on the segment; a positive one is the part
    // left over when an end came first.
    EXPECT_EQ(game->MoveBallAlongSegment(game->GetCurrentSegment(), 0.1f), 0.0f);
    EXPECT_FLOAT_EQ(game->GetBallSpeed(), 40.0f) << "400 x 0.1 from rest";
    EXPECT_FLOAT_EQ(BallAt().x, 104.0f);
    EXPECT_FLOAT_EQ(BallAt().y, 100.0f);

    struct Case {
        const char* what;
        float pointerAhead;
        float speedBefore;
        float speedAfter;
    };
    for (const Case& k : {Case{"on the ball", 0.0f, 120.0f, 0.0f}, Case{"10 ahead", 10.0f, 140.0f, 75.0f},
                          Case{"20 ahead", 20.0f, 149.0f, 150.0f}, Case{"far ahead", 500.0f, 150.0f, 150.0f},
                          Case{"10 behind", -10.0f, -140.0f, -75.0f}, Case{"5 behind, rolling ahead", -5.0f, 100.0f, 37.5f}}) {
        SCOPED_TRACE(k.what);
        // Each case starts again from the middle, x = 200, so the pointer's offset is the distance
        // along the segment and no end is within reach of a 0.01 s step.
        game->PlaceBallOnSegment(game->GetCurrentSegment(), 0.5f);
        input->pointer = {200.0f + k.pointerAhead, 100.0f};
        game->SetBallSpeed(k.speedBefore);
        game->MoveBallAlongSegment(game->GetCurrentSegment(), 0.01f);
        EXPECT_FLOAT_EQ(game->GetBallSpeed(), k.speedAfter);
        // The ball moves by the speed after the cut, not the one before: 10 ahead gives 200 + 75 x
        // 0.01 = 200.75.
        EXPECT_NEAR(BallAt().x, 200.0f + k.speedAfter * 0.01f, 1e-3f);
    }
}

TEST_F(GearsBallTest, AnOvershootLandsOnTheEndAndChoosesTheNextSegmentInTheSameFrame) {
    // 0.99 of the 200 long segment is x = 298, which leaves 2 units to B, while 0.1 s at a speed
    // of 150 would cover 15.
    game->PlaceBallOnSegment(game->GetCurrentSegment(), 0.99f);
    input->pointer = {300.0f, 900.0f};
    game->SetBallSpeed(150.0f);
    const float leftover = game->MoveBallAlongSegment(game->GetCurrentSegment(), 0.1f);
    EXPECT_GT(leftover, 0.0f);
    EXPECT_LT(leftover, 0.1f);
    EXPECT_EQ(BallAt().x, 300.0f) << "exactly on the end";

    // The direct call above left the ball on B but did not change the current segment. Choosing
    // the next one belongs to Update, so the ball is set back and the same overshoot is run
    // through a whole frame.
    game->PlaceBallOnSegment(game->GetCurrentSegment(), 0.99f);
    game->SetBallSpeed(150.0f);
    game->Update(0.1f);
    EXPECT_EQ(BallAt().x, 300.0f);
    EXPECT_EQ(BallAt().y, 100.0f) << "the rest of the step is not carried on";
    EXPECT_EQ(CurrentText(), "B-C") << "chosen in the same frame";
    // The speed is signed along the segment: positive runs from the first end to the second. On
    // B-C the ball leaves from the first end, so moving away from B is positive.
    EXPECT_GT(game->GetBallSpeed(), 0.0f) << "B is C's segment's first end: the speed keeps its sign";
    // The points here share the default Progress of 0, and an equal Progress counts as forward.
    // The event with the direction comes before the general one.
    EXPECT_EQ(TakeLog(), (GameKitLog{"B OnPathpointPassedForward", "B OnPathpointPassed"}));
    game->Update(0.1f);
    EXPECT_GT(BallAt().y, 100.0f) << "and rolls on toward C";
}

TEST_F(GearsBallTest, AZeroLengthSelfSegmentIsLeftThroughItsPointWithoutNaN) {
    // A lists itself first, so the start's first segment has no length.
    a->GetNextPathpoints().insert(a->GetNextPathpoints().begin(), [&] {
        reference_ptr<CPathpoint> self;
        self = a;
        return self;
    }());
    // The set-up has already built the board from the old list, so the new entry takes effect only
    // through this second build.
    game->BuildBoard();
    ASSERT_EQ(CurrentText(), "A-A");
    input->pointer = {900.0f, 100.0f};
    Frames(3);
    EXPECT_EQ(CurrentText(), "A-B");
    EXPECT_FALSE(std::isnan(BallAt().x));
    EXPECT_FALSE(std::isnan(game->GetBallSpeed()));
    // Beyond x = 100 the ball has really moved along A-B, not just had that segment chosen for it.
    EXPECT_GT(BallAt().x, 100.0f);
}

// ---- The network ----

class GearsNetworkTest : public GearsWithSolutionsTest {
protected:
    // A Y: the stem S-J, its arms J-U up and J-D down; Progress 0 at S, 1 at J and D, 2 at U.
    void SetUp() override {
        // The board is not activated here, so that a test can still flag, block or shorten lists
        // before it calls Start.
        GearsWithSolutionsTest::SetUp();
        s = AddPoint("S", {100.0f, 300.0f}, 0.0f);
        j = AddPoint("J", {300.0f, 300.0f}, 1.0f);
        u = AddPoint("U", {500.0f, 100.0f}, 2.0f);
        d = AddPoint("D", {500.0f, 500.0f}, 1.0f);
        List(s, {j});
        List(j, {s, u, d});
        List(u, {j});
        List(d, {j});
        Flag(s, "Start pathpoint");
    }
    // Call once the board is prepared. Emptying the log drops whatever the activation wrote, so a
    // test compares only its own events.
    void Start() {
        game->Activate();
        TakeLog();
    }
    Point s, j, u, d;
};

// Seen from J, the pointer lies at (400, -400), exactly along the arm (200, -200) to U, so that
// branch wins. U's Progress of 2 is above J's 1, which makes the passage forward.
TEST_F(GearsNetworkTest, AWalkTakesTheBranchTowardThePointerAndFiresThePassagesInOrder) {
    Start();
    input->pointer = {700.0f, -100.0f};
    ASSERT_TRUE(RollTo("J"));
    ASSERT_TRUE(RollTo("U"));
    EXPECT_EQ(CurrentText(), "J-U");
    // Only the first two entries are compared, as the frame that lands on U may already have added
    // U's own events.
    GameKitLog walk = TakeLog();
    ASSERT_GE(walk.size(), 2u);
    EXPECT_EQ(walk[0], "J OnPathpointPassedForward");
    EXPECT_EQ(walk[1], "J OnPathpointPassed");
    // U lists only J: the ball stays, pushing, and U's events repeat (J lies behind: backward).
    game->Update(0.05f);
    EXPECT_EQ(CurrentText(), "J-U");
    // A point listing a single neighbour sets the speed to 0, whereas a blocked point leaves the
    // ball pushing with its speed.
    EXPECT_EQ(game->GetBallSpeed(), 0.0f);
    EXPECT_EQ(TakeLog(), (GameKitLog{"U OnPathpointPassedBackward", "U OnPathpointPassed"}));

    // Back to J and down: D's equal Progress counts as forward.
    input->pointer = {600.0f, 700.0f};
    ASSERT_TRUE(RollTo("J"));
    ASSERT_TRUE(RollTo("D"));
    EXPECT_EQ(CurrentText(), "J-D");
    // The log was emptied at U, so J's events standing first also show that leaving U fired
    // nothing more there.
    walk = TakeLog();
    ASSERT_GE(walk.size(), 2u);
    EXPECT_EQ(walk[0], "J OnPathpointPassedForward");
    EXPECT_EQ(walk[1], "J OnPathpointPassed");

    // With the pointer behind, at the junction the way back to S wins: backward.
    input->pointer = {-200.0f, 300.0f};
    ASSERT_TRUE(RollTo("J"));
    ASSERT_TRUE(RollTo("S"));
    EXPECT_EQ(CurrentText(), "S-J");
    walk = TakeLog();
    ASSERT_GE(walk.size(), 2u);
    // S has Progress 0, below J's 1, so the direction comes from comparing the passed point with
    // the one the ball heads for.
    EXPECT_EQ(walk[0], "J OnPathpointPassedBackward");
    EXPECT_EQ(walk[1], "J OnPathpointPassed");
    EXPECT_FALSE(game->IsFinished());
}

TEST_F(GearsNetworkTest, APointListingFewerThanTwoNeighboursStopsTheBallThoughOthersListIt) {
    // J keeps one entry of its own; S, U and D still list it.
    j->GetNextPathpoints().resize(1);
    // The segments J-U and J-D are still built, because U and D list J. The stop therefore depends
    // on the length of J's own list, not on the segments that meet there.
    Start();
    input->pointer = {700.0f, -100.0f};
    ASSERT_TRUE(RollTo("J"));
    Frames(10, 0.05f);
    EXPECT_EQ(CurrentText(), "S-J");
    EXPECT_EQ(BallAt().x, 300.0f);
    EXPECT_EQ(game->GetBallSpeed(), 0.0f);
}

TEST_F(GearsNetworkTest, ABlockedPointHoldsTheBallUntilUnblocked) {
    // Blocked before the build, and still blocked after it: activation does not free a point.
    j->Block();
    Start();
    input->pointer = {700.0f, -100.0f};
    ASSERT_TRUE(RollTo("J"));
    Frames(10, 0.05f);
    EXPECT_EQ(CurrentText(), "S-J");
    EXPECT_EQ(BallAt().x, 300.0f);
    EXPECT_NE(game->GetBallSpeed(), 0.0f) << "it keeps pushing";
    EXPECT_TRUE(TakeLog().empty()) << "no passage at a blocked point";
    j->Unblock();
    // One frame is enough, because the ball has been pushing against J all along. The passage
    // events held back until now fire with the choice of J-U.
    game->Update(0.05f);
    EXPECT_EQ(CurrentText(), "J-U");
    EXPECT_EQ(TakeLog(), (GameKitLog{"J OnPathpointPassedForward", "J OnPathpointPassed"}));
}

TEST_F(GearsNetworkTest, TheBallFinishesWithinFivePercentOfAnEndPoint) {
    Flag(u, "End pathpoint");
    Start();
    input->pointer = {700.0f, -100.0f};
    ASSERT_TRUE(RollTo("J"));
    // J-U is about 283 long: 5 % is about 14 units short of U.
    int frames = 0;
    // At the limit of 150 a frame of 0.02 s moves the ball at most 3 units, so it cannot step over
    // the 14 unit zone before U. Larger steps could land on U and miss what is tested here.
    while (!game->IsFinished() && frames++ < 200)
        game->Update(0.02f);
    ASSERT_TRUE(game->IsFinished());
    const float t = ProjectPointOnSegment(BallAt(), *game->GetCurrentSegment());
    EXPECT_GT(t, 0.95f);
    EXPECT_LT(t, 1.0f) << "without reaching the point";
    const GameKitLog finished = TakeLog();
    EXPECT_EQ(std::count(finished.begin(), finished.end(), "OnFinished"), 1);
    const vec2 at = BallAt();
    Frames(5);
    EXPECT_EQ(BallAt().x, at.x) << "a finished board leaves the ball";
}

// The Y's set-up has already flagged S, so flagging D gives the board two starts.
TEST_F(GearsNetworkTest, AStartThatIsAlsoTheEndFinishesInTheFirstFrameAndTheLaterStartWins) {
    Flag(d, "Start pathpoint");
    Flag(d, "End pathpoint");
    Start();
    EXPECT_EQ(game->GetStartPathpoint(), d) << "the later of the two flagged";
    EXPECT_EQ(BallAt().x, 500.0f);
    EXPECT_EQ(BallAt().y, 500.0f);
    // Activation places the ball but does not test for the end; that happens in Update, so the
    // finish needs one frame.
    EXPECT_FALSE(game->IsFinished());
    game->Update(0.02f);
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(GearsNetworkTest, AStoppedMinigameStillMovesItsBallButDoesNotFinish) {
    Flag(u, "End pathpoint");
    Start();
    game->Deactivate();
    ASSERT_FALSE(game->IsActive());
    input->pointer = {700.0f, -100.0f};
    ASSERT_TRUE(RollTo("J"));
    // Reaching U takes the ball through the last 5 % of J-U, where an active board would have
    // finished.
    ASSERT_TRUE(RollTo("U"));
    EXPECT_FALSE(game->IsFinished());
}

TEST_F(GearsNetworkTest, WithoutAStartPointTheBallStaysAndOnlyTheSkipFinishes) {
    // Takes back the flag from the set-up before the build, so no start is found and no current
    // segment is chosen.
    s->FindProperty("Start pathpoint", "")->SetText("0");
    Flag(u, "End pathpoint");
    ball->SetPositionAbsolute({40.0f, 40.0f});
    Start();
    EXPECT_EQ(CurrentText(), "none");
    input->pointer = {700.0f, -100.0f};
    Frames(5);
    EXPECT_EQ(BallAt().x, 40.0f);
    game->Skip();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(BallAt().x, 500.0f);
    EXPECT_EQ(BallAt().y, 100.0f);
}

// ---- The gear ----

class GearTest : public GearsWithSolutionsTest {
protected:
    void SetUp() override {
        GearsWithSolutionsTest::SetUp();
        gate = AddPoint("Gate", {0.0f, 0.0f});
        gear = Make<CGear>("Gear", game);
        // Names the point that the gear blocks while it turns. The gate has no neighbours, as most
        // gear tests look only at whether it is blocked.
        gear->FindProperty("Pathpoint to block", "")->SetGuid(gate->GetGuid());
        LogEvent(gear, "On solved");
        LogEvent(gear, "On not solved");
    }
    // One function of the gear called by its registered name, as scripts do.
    void Call(const std::string& function) {
        Function<void()> call;
        ASSERT_TRUE(gear->BindFunction(function, call)) << function;
        call(nullptr);
    }
    std::shared_ptr<CGear> gear;
    Point gate;
};

// A left turn adds to the setting and turns the picture by a negative angle; a right turn does the
// opposite. The sum is wrapped into 0..359: 270 + 90 = 360 becomes 0, 0 - 45 becomes 315 and 400 +
// 90 = 490 becomes 130.
TEST_F(GearTest, EachTurnChangesTheSettingOnceAndThePictureTheOtherWay) {
    struct Case {
        std::int32_t from;
        const char* function;
        std::int32_t to;
        float rotation;
    };
    for (const Case& k : {Case{270, "RotateLeft90", 0, -kHalfPi}, Case{0, "RotateRight45", 315, kHalfPi / 2.0f},
                          Case{315, "RotateLeft45", 0, -kHalfPi / 2.0f}, Case{400, "RotateLeft90", 130, -kHalfPi},
                          Case{400, "RotateRight45", 355, kHalfPi / 2.0f}, Case{0, "RotateRight90", 270, kHalfPi}}) {
        SCOPED_TRACE(std::to_string(k.from) + " " + k.function);
        gear->SetRotation(0.0f);
        gear->SetSetting(k.from);
        Call(k.function);
        // Read before the animation ends, because the setting changes at once when the turn starts
        // and only the picture takes time.
        EXPECT_EQ(gear->GetSetting(), k.to);
        EXPECT_EQ(gear->FindProperty("gear_current_setting", "")->GetText(), std::to_string(k.to));
        // Brings the picture to its target and also ends the turn. Without this the next case's
        // call would be dropped as a request made during a turn.
        gear->StopAnimations();
        EXPECT_NEAR(gear->GetRotation(), k.rotation, 1e-6f);
    }
}

TEST_F(GearTest, ATurnTakesHalfASecondBlocksItsPointAndASecondRequestIsDropped) {
    gear->RotateLeft90();
    gear->RotateLeft90();
    EXPECT_EQ(gear->GetSetting(), 90) << "the second call in the same frame is dropped";
    EXPECT_TRUE(gear->IsAnimating());
    EXPECT_TRUE(gate->IsBlocked());
    // Two steps of 0.25 add up to exactly 0.5 in binary floating point, so the next checks stand
    // right on the boundary. Steps such as 0.1 could round to either side of it.
    gear->Update(0.25f);
    EXPECT_NEAR(gear->GetRotation(), -kHalfPi / 2.0f, 1e-6f) << "linear in time";
    gear->Update(0.25f);
    EXPECT_NEAR(gear->GetRotation(), -kHalfPi, 1e-6f) << "at its target after exactly 0.5 s";
    EXPECT_TRUE(gear->IsTurning()) << "but the turn ends only when more than 0.5 s went by";
    EXPECT_TRUE(gate->IsBlocked());
    gear->Update(0.01f);
    EXPECT_FALSE(gear->IsTurning());
    EXPECT_FALSE(gear->IsAnimating());
    EXPECT_FALSE(gate->IsBlocked());
    EXPECT_NEAR(gear->GetRotation(), -kHalfPi, 1e-6f);
}

// Each turn logs twice: "On not solved" when it starts, whatever the setting, and the outcome of
// the check when it ends. Two steps of 0.3 s pass the 0.5 s a turn needs.
TEST_F(GearTest, TwoTurnsFromOneSolutionToTheOtherRunTheEventsInOrder) {
    gear->SetSolutions(0, 180);
    TakeLog();
    gear->RotateLeft90();
    gear->Update(0.3f);
    gear->Update(0.3f);
    gear->RotateLeft90();
    gear->Update(0.3f);
    gear->Update(0.3f);
    EXPECT_EQ(TakeLog(), (GameKitLog{"On not solved", "On not solved", "On not solved", "On solved"}))
        << "at both starts, after 90 and after 180";
    EXPECT_EQ(gear->GetSetting(), 180);
}

TEST_F(GearTest, FinishingATurnAtOnceChecksItAndAnActionThatBlocksAgainIsKept) {
    // The gate's own action: "On not solved" blocks the gear's point again.
    const auto block = Make<CCallFunctionAction>("On not solved_Block", gear);
    block->object = gate;
    block->function = "Block";
    // With both solutions at 0, the right turn to 270 ends unsolved and the left turn back to 0
    // ends solved.
    gear->SetSolutions(0, 0);
    gear->RotateRight90();
    ASSERT_TRUE(gate->IsBlocked());
    TakeLog();
    // The order inside the finish is what counts: the point is freed, then the setting is checked,
    // and "On not solved" runs the action that blocks it again. Freeing after the check would undo
    // the action's block.
    gear->StopAnimations();
    EXPECT_FALSE(gear->IsTurning());
    EXPECT_NEAR(gear->GetRotation(), kHalfPi, 1e-6f);
    EXPECT_EQ(TakeLog(), (GameKitLog{"On not solved"}));
    EXPECT_TRUE(gate->IsBlocked()) << "the finish frees the point before the check, as a turn's end does";
    gear->RotateLeft90();
    gear->Update(0.6f);
    EXPECT_EQ(TakeLog(), (GameKitLog{"On not solved", "On solved"}));
    // The action blocked the gate at this turn's start too, but the turn's end freed it, and "On
    // solved" does not run the action.
    EXPECT_FALSE(gate->IsBlocked());
}

TEST_F(GearTest, TheSkipSnapsEveryGearToItsFirstSolutionAndPutsTheBallOnTheEnd) {
    const Point start = AddPoint("Start", {100.0f, 100.0f});
    const Point end = AddPoint("End", {400.0f, 100.0f});
    List(start, {end});
    Flag(start, "Start pathpoint");
    Flag(end, "End pathpoint");
    const auto other = Make<CGear>("Other", game);
    // Its two solutions differ, and so do the other gear's, so the settings after the skip show
    // that the first one is taken: 90 here and 180 there.
    other->SetSolutions(90, 270);
    other->SetSetting(0);
    gear->SetSolutions(180, 0);
    gear->SetSetting(0);
    game->Activate();
    gear->RotateLeft90();
    // 0.2 s of the 0.5 s turn, so the skip meets the gear with its setting already at 90 and its
    // picture still on the way.
    gear->Update(0.2f);
    TakeLog();
    game->Skip();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(BallAt().x, 400.0f);
    EXPECT_EQ(BallAt().y, 100.0f);
    EXPECT_EQ(other->GetSetting(), 90);
    EXPECT_NEAR(other->GetRotation(), -kHalfPi, 1e-6f);
    // Skipped mid-turn: the turn completes (to 90, the picture at -pi/2), then the snap turns
    // on to 180, so picture and setting agree, and the gear's point is free.
    EXPECT_EQ(gear->GetSetting(), 180);
    EXPECT_FALSE(gear->IsTurning());
    EXPECT_NEAR(gear->GetRotation(), -2.0f * kHalfPi, 1e-5f);
    EXPECT_FALSE(gate->IsBlocked());
    const GameKitLog skipped = TakeLog();
    // Only the fixture's gear has its events logged, so the other gear's snap adds nothing to this
    // count.
    EXPECT_EQ(std::count(skipped.begin(), skipped.end(), "On solved"), 1) << "the gear's own";
    EXPECT_EQ(std::count(skipped.begin(), skipped.end(), "On not solved"), 0) << "no check of the completed turn";
    EXPECT_EQ(std::count(skipped.begin(), skipped.end(), "OnFinished"), 1);
    gear->Update(0.5f);
    EXPECT_NEAR(gear->GetRotation(), -2.0f * kHalfPi, 1e-5f) << "no turn left to overwrite the picture";
}

// Found by fuzzing the saved games: a saved "gear_current_setting" of -2147483648 overflowed
// the snap's turn when the puzzle was skipped (the sanitized build stopped there), and one of
// 2147483647 the next turn. The load brings the setting into 0..359, where the turns keep it.
TEST_F(GearTest, ASavedSettingFarOutsideATurnIsBroughtIntoOneAtLoad) {
    ASSERT_TRUE(LoadSceneFixture(*hierarchy, "fuzz/puzzle_scene/gear_saved_setting.kyvemap"));
    const auto loaded = DynamicCast<CGear>(hierarchy->GetRoot()->FindChild("Gear"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetSetting(), 232) << "-2147483648 is 232 degrees short of whole turns";
    // Puts the picture at 0, so the rotation after the snap is the snap's own turn.
    loaded->SetRotation(0.0f);
    loaded->SnapToSolution();
    EXPECT_EQ(loaded->GetSetting(), 90);
    // The snap goes straight from 232 to 90, a change of -142 degrees, and the picture turns the
    // other way by +142 degrees, about 2.478 radians.
    EXPECT_NEAR(loaded->GetRotation(), (232.0f - 90.0f) * kHalfPi / 90.0f, 1e-5f);

    struct Case {
        const char* saved;
        std::int32_t loaded;
        std::int32_t turned;
    };
    // 2147483647 is 5965232 whole turns and 127 degrees, and a left turn makes that 217. For -1
    // the remainder is negative and is lifted by 360 to 359, from which 90 more wraps to 89.
    for (const Case& c : {Case{"2147483647", 127, 217}, Case{"-1", 359, 89}, Case{"400", 40, 130}, Case{"90", 90, 180}}) {
        SCOPED_TRACE(c.saved);
        ASSERT_TRUE(loaded->FindProperty("gear_current_setting", "")->SetText(c.saved));
        // Setting the property's text only stores the number; OnLoaded is the step that brings it
        // into range, so it has to run before the setting is read.
        loaded->OnLoaded();
        EXPECT_EQ(loaded->GetSetting(), c.loaded);
        loaded->RotateLeft90();
        loaded->StopAnimations();
        EXPECT_EQ(loaded->GetSetting(), c.turned);
    }
}

// These names are looked up as text, so the compiler does not notice when one changes. A renamed
// entry shows up here as a failed lookup.
TEST_F(GearTest, TheRegistrationNamesTheFourTurnsTheSettingAndTheBall) {
    for (const char* function : {"RotateLeft45", "RotateLeft90", "RotateRight90", "RotateRight45"}) {
        Function<void()> call;
        EXPECT_TRUE(gear->BindFunction(function, call)) << function;
    }
    for (const char* field : {"Solution 1", "Solution 2", "Pathpoint to block", "gear_current_setting"})
        EXPECT_TRUE(gear->FindProperty(field, "")) << field;
    EXPECT_TRUE(game->FindProperty("Ball", ""));
    const auto& names = GetMinigameClassNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "CGearsMinigame"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "CGear"), names.end());
}

} // namespace
} // namespace Velto::Test
