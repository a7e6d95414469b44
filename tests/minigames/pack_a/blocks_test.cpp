// The blocks without the demo: a track of path points A-B-C-D in a row with a branch B-E,
// and D linked up to T, the top stop of a rotator R at (300, 100) whose other stops are
// Right S (360, 100) and Bottom U (300, 160); L (240, 40) and F are loose points. Blocks are
// 40 x 40, centred on their points. Angles, stops, turns, drags, events, the win, skip,
// reset, the geometry against shapely's, and saves.
#include "minigames/framework/minigame_fixture.h"

#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "io/xml_node_ex.h"
#include "minigames/framework/minigame_element.h"
#include "minigames/pack_a/blocks_minigame.h"
#include "reflection/field_property.h"
#include "support/hierarchy_doubles.h"
#include "support/object_round_trip.h"
#include "support/test_support.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

constexpr float kBlocksPi = 3.1415927f;
// A quarter turn at half a turn per second, in kit frames of 1/64 s.
constexpr int kBlocksQuarterFrames = 32;

using TrackPoint = std::shared_ptr<CPathpoint>;
using TrackBlock = std::shared_ptr<CBlock>;

// Each test gets this board fresh and changes it before calling Start, since starting the game
// copies each block's start point into its current one. A test that gives a block another start
// point also moves the block there, because the start point alone does not place it in SetUp.
class BlocksTest : public MinigameKit {
protected:
    // Red goes from A to C with rotation 0, Blue from E to S with rotation 90. S, U and L have no
    // links, so a drag cannot reach them: Blue has to be dragged to T and then carried to S by the
    // rotator, which also gives it its 90 degrees.
    void SetUp() override {
        for (const auto& info : {CBlocksMinigame::StaticClassInfo(), CBlock::StaticClassInfo(),
                                 CBlocksRotator::StaticClassInfo(), CPathpoint::StaticClassInfo()})
            ASSERT_TRUE(info);
        MinigameKit::SetUp();
        core.createXml = [] { return CreateXMLNode(); };
        game = Make<CBlocksMinigame>("Blocks");
        LogEvent(game, "OnFinished");
        SetText(game, "Sound on block move", "slide.wav");
        // The board lies outside the minigame's subtree: the start hook must still find it.
        board = Make<CWidget>("Board");
        // The y axis points down, so the top stop has the smaller y. Each of T, S, U and L lies 60
        // from the rotator's centre at (300, 100), so a turn of 90 degrees takes a block from one
        // exactly to the next.
        const std::map<std::string, vec2> places = {{"A", {0, 100}},   {"B", {80, 100}},  {"C", {160, 100}},
                                                    {"D", {240, 100}}, {"E", {80, 180}},  {"T", {300, 40}},
                                                    {"S", {360, 100}}, {"U", {300, 160}}, {"L", {240, 40}},
                                                    {"F", {600, 600}}};
        // The points must exist before the links, the rotator and the blocks, which all look them
        // up by name. A name missing from the map would add a null entry.
        for (const auto& [name, at] : places) {
            points[name] = Make<CPathpoint>(name, board);
            points[name]->SetPosition(at);
        }
        for (const auto& [a, b] : std::vector<std::pair<std::string, std::string>>{
                 {"A", "B"}, {"B", "C"}, {"C", "D"}, {"B", "E"}, {"D", "T"}})
            Link(a, b);
        rotator = Make<CBlocksRotator>("R", board);
        rotator->SetWidth(60.0f);
        rotator->SetHeight(60.0f);
        rotator->SetPivotInCenter(true);
        rotator->SetPosition({300.0f, 100.0f});
        // Top, Right and Bottom are connected and Left is not. Clockwise from the bottom the
        // rotator therefore turns 180 degrees at once, past the gap, to the top.
        SetRef(rotator, "Top Connected Pathpoint", points["T"]);
        SetRef(rotator, "Right Connected Pathpoint", points["S"]);
        SetRef(rotator, "Bottom Connected Pathpoint", points["U"]);
        first = MakeBlock("Red", "A", "C", 0);
        second = MakeBlock("Blue", "E", "S", 90);
    }

    // Enters the link at both ends, so that a drag can follow it in either direction.
    void Link(const std::string& a, const std::string& b) {
        points[a]->AddNeighbour(points[b]);
        points[b]->AddNeighbour(points[a]);
    }
    // Gives a block its start point and its solution but no current point. Starting the game fills
    // that in; a block made after the start needs it set by hand.
    TrackBlock MakeBlock(const std::string& name, const std::string& start, const std::string& correct, int rotation) {
        TrackBlock block = Make<CBlock>(name, board);
        block->SetWidth(40.0f);
        block->SetHeight(40.0f);
        block->SetPivotInCenter(true);
        block->SetPosition(points[start]->GetPosition());
        SetRef(block, "Start pathpoint", points[start]);
        SetRef(block, "Correct pathpoint", points[correct]);
        SetText(block, "Correct rotation", std::to_string(rotation));
        // The log holds the event name without the block's name, so the events of two blocks look
        // the same and tests tell them apart by when they come.
        for (const char* event : {"OnCorrectPathpointSet", "OnCorrectPathpointLeft"})
            LogEvent(block, event);
        return block;
    }
    // Sets a field through its text form. As with the other void helpers, a failed ASSERT ends the
    // helper and not the test that called it.
    static void SetText(const std::shared_ptr<CHierarchyObject>& object, const char* field, const std::string& text) {
        const auto property = object->FindProperty(field, "");
        ASSERT_TRUE(property) << field;
        ASSERT_TRUE(property->SetText(text)) << field;
    }
    // A missing field gives a text that matches no expected value, so a misspelt name fails the
    // comparison.
    static std::string Text(const std::shared_ptr<CHierarchyObject>& object, const char* field) {
        const auto property = object->FindProperty(field, "");
        return property ? property->GetText() : "<none>";
    }
    // A null target writes an empty GUID, which is how tests disconnect a stop or clear a block's
    // correct point.
    static void SetRef(const std::shared_ptr<CHierarchyObject>& object, const char* field,
                       const std::shared_ptr<CHierarchyObject>& target) {
        const auto property = object->FindProperty(field, "");
        ASSERT_TRUE(property) << field;
        property->SetGuid(target ? target->GetGuid() : KYVE_GUID{});
    }
    // The name of the block's current point, or "-" if it has none. During a drag this is the
    // nearest point that the block has taken over, not the place where it stands.
    static std::string On(const TrackBlock& block) {
        const TrackPoint point = block->GetPathpoint();
        return point ? point->GetName() : "-";
    }
    // Empties the log after activating, so a later TakeLog returns just what the test itself
    // caused.
    void Start() {
        game->Activate();
        TakeLog();
    }
    // Plays a whole drag: it begins at the block's own position, gives each pointer position one
    // update and one frame, and ends at the last one. The frames matter for the move sound, whose
    // timer runs on time. Successive positions must lie close together, because far jumps are
    // refused.
    void Drag(const TrackBlock& block, const std::vector<vec2>& path) {
        SDragGestureEventInfo info;
        info.position = block->GetPositionAbsolute();
        block->DragStart(info);
        for (const vec2& at : path) {
            info.position = at;
            block->DragUpdate(info);
            RunFrames(1);
        }
        block->DragEnd(info);
    }
    // Runs 130 frames, enough for a full turn of 128, so it can be used for a turn of any size.
    // The frames left over after a shorter turn change nothing.
    void Turn() {
        rotator->MouseClick(0, rotator->GetPositionAbsolute());
        RunFrames(kBlocksQuarterFrames * 4 + 2);
    }

    std::shared_ptr<CBlocksMinigame> game;
    std::shared_ptr<CWidget> board;
    std::map<std::string, TrackPoint> points;
    std::shared_ptr<CBlocksRotator> rotator;
    TrackBlock first;
    TrackBlock second;
    // Collects the sounds that are played, so tests can count them and clear the list between
    // drags.
    RecordingSoundHook sounds;
};

TEST_F(BlocksTest, AnglesRoundHalfUpIntoAFullTurnAndTheFirstStartTakesTheBlocksRotation) {
    struct Case {
        float degrees;
        int whole;
    };
    // Rounding comes before wrapping: 359.6 becomes 360 and then 0, while -0.6 becomes -1 and then
    // 359. A negative angle counts back from a full turn, so -450 is -90 and gives 270.
    for (const Case& c : {Case{0, 0}, Case{-90, 270}, Case{359.6f, 0}, Case{359.4f, 359}, Case{360, 0}, Case{450, 90},
                          Case{720, 0}, Case{-450, 270}, Case{89.5f, 90}, Case{-0.4f, 0}, Case{-0.6f, 359}})
        EXPECT_EQ(CBlock::GetRotationDegrees(c.degrees * kBlocksPi / 180.0f), c.whole) << c.degrees;
    // Stored turns past the int range saturate (a plain conversion was undefined there).
    for (const float wild : {3e30f, -3e30f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        // For values this large, infinite or not a number, no particular angle is expected, just
        // one from 0 to 359.
        const int whole = CBlock::GetRotationDegrees(wild);
        EXPECT_TRUE(whole >= 0 && whole < 360) << wild << " gives " << whole;
    }

    // The start hook stores the rotation as whole degrees: -90 is kept as 270, and 359.6 rounds up
    // to a full turn and is kept as 0.
    first->SetRotation(-kBlocksPi / 2.0f);
    second->SetRotation(359.6f * kBlocksPi / 180.0f);
    Start();
    EXPECT_EQ(first->GetStartRotation(), 270);
    EXPECT_EQ(second->GetStartRotation(), 0);
    EXPECT_EQ(On(first), "A") << "the start point becomes the current one";
    EXPECT_EQ(On(second), "E");

    // A loaded rotator angle off the quarter turns goes back to 0 with its start and
    // rotation; 450 stays and stands at its stop modulo 360.
    for (const auto& [angle, kept] : std::vector<std::pair<int, bool>>{{45, false}, {450, true}, {-30, false}}) {
        // The fields are written after the rotator was made, so OnLoaded is called by hand to run
        // the check. The rotation of 1.0 and the start angle of 90 are there to show whether they
        // were reset: 45 and -30 clear both, while 450, a multiple of 90, leaves both.
        SetText(rotator, "Rotator Angle", std::to_string(angle));
        SetText(rotator, "Rotator Start Angle", "90");
        rotator->SetRotation(1.0f);
        rotator->OnLoaded();
        EXPECT_EQ(rotator->GetRotatorAngle(), kept ? angle : 0) << angle;
        EXPECT_EQ(Text(rotator, "Rotator Start Angle"), kept ? "90" : "0") << angle;
        EXPECT_EQ(rotator->GetRotation(), kept ? 1.0f : 0.0f) << angle;
    }
    SetText(rotator, "Rotator Angle", "450");
    // 450 is one full turn plus 90, so the right stop S stays open and the other two connected
    // stops are closed.
    rotator->UpdateStopInput();
    EXPECT_FALSE(points["S"]->IsNoInput()) << "450 is the right stop";
    EXPECT_TRUE(points["T"]->IsNoInput() && points["U"]->IsNoInput());
}

// Compares the rotator's search with a plain one written out here, for each combination of
// connected stops, both directions and five angles, 450 among them to cover an angle past a full
// turn.
TEST_F(BlocksTest, EveryStopSubsetInBothDirectionsFindsTheNearestStopOrAFullTurn) {
    const char* fields[4] = {"Top Connected Pathpoint", "Right Connected Pathpoint", "Bottom Connected Pathpoint",
                             "Left Connected Pathpoint"};
    const char* names[4] = {"T", "S", "U", "L"};
    // Bit i of the number connects stop i, which stands at 90 * i degrees clockwise from the top.
    // Number 5, for example, connects Top and Bottom.
    for (int subset = 0; subset < 16; ++subset) {
        for (int i = 0; i < 4; ++i)
            SetRef(rotator, fields[i], (subset & (1 << i)) != 0 ? points[names[i]] : nullptr);
        for (const bool ccw : {false, true}) {
            SetText(rotator, "Counterclockwise Rotation", ccw ? "1" : "0");
            for (const int from : {0, 90, 180, 270, 450}) {
                SCOPED_TRACE("subset " + std::to_string(subset) + (ccw ? " ccw" : " cw") + " from " + std::to_string(from));
                // The nearest stop angle s ahead in the direction: the least positive turn to it.
                int best = 360;
                std::string stop = "-";
                for (int i = 0; i < 4; ++i) {
                    if ((subset & (1 << i)) == 0)
                        continue;
                    // The distance to the stop, counted in the turning direction, so the two
                    // directions subtract the other way round. It can be zero or negative and is
                    // brought into range on the next line.
                    const int ahead = ccw ? from - 90 * i : 90 * i - from;
                    // Maps the distance into 1 to 360 instead of 0 to 359, so the stop the rotator
                    // stands on counts as a full turn away. A distance of 0 gives 359 + 1 = 360;
                    // one of -180 gives 179 + 1 = 180.
                    const int turn = ((ahead % 360) + 360 - 1) % 360 + 1;
                    // The second condition takes a stop that is a full turn away, since 360 is not
                    // less than the initial 360. Without it, a rotator whose one stop is the
                    // current one would seem to have no next stop.
                    if (turn < best || stop == "-") {
                        best = turn;
                        stop = names[i];
                    }
                }
                EXPECT_EQ(rotator->GetAngleToNextStop(from), best);
                const TrackPoint next = rotator->FindNextStop(from);
                EXPECT_EQ(next ? next->GetName() : "-", stop);
            }
        }
        // Only the active stop's point takes input; points not connected are untouched.
        SetText(rotator, "Rotator Angle", "180");
        // The flags are cleared first because the previous subset closed some points; otherwise a
        // point that is no longer connected would still look closed.
        for (const auto& [name, point] : points)
            point->SetNoInput(false);
        rotator->UpdateStopInput();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(points[names[i]]->IsNoInput(), (subset & (1 << i)) != 0 && i != 2) << subset << names[i];
        EXPECT_FALSE(points["A"]->IsNoInput());
    }
}

TEST_F(BlocksTest, AClickTurnsAtHalfATurnASecondAndCarriesTheBlockRoundTheCentreOntoTheNextStop) {
    SetRef(second, "Start pathpoint", points["T"]);
    second->SetPosition(points["T"]->GetPosition());
    Start();
    EXPECT_FALSE(points["T"]->IsNoInput());
    EXPECT_TRUE(points["S"]->IsNoInput() && points["U"]->IsNoInput()) << "the start hook left only the top stop open";
    // Taken before the click, to compare with the corners after the block's pivot has moved to the
    // rotator's centre.
    const std::array<vec2, 4> before = second->GetWorldCorners();
    rotator->MouseClick(0, rotator->GetPositionAbsolute());
    EXPECT_NEAR(rotator->GetAngleToRotate(), kBlocksPi / 2.0f, 1e-6f);
    EXPECT_NEAR(second->GetAngleToRotate(), kBlocksPi / 2.0f, 1e-6f);
    // The click already fixes the point the block will arrive at, but the block does not take it
    // over until the turn ends.
    EXPECT_EQ(second->GetNextPathpoint(), points["S"]);
    // The pivot moved onto the centre without moving the block on screen.
    const std::array<vec2, 4> after = second->GetWorldCorners();
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(after[i].x, before[i].x, 1e-3f);
        EXPECT_NEAR(after[i].y, before[i].y, 1e-3f);
    }
    // The block's position is now the rotator's centre, because the position is where the pivot
    // is. Turning the block about its pivot then carries it along the circle.
    EXPECT_NEAR(second->GetPosition().x, 300.0f, 1e-3f);
    EXPECT_NEAR(second->GetPosition().y, 100.0f, 1e-3f);
    RunFrames(16);
    EXPECT_NEAR(rotator->GetRotation(), kBlocksPi / 4.0f, 1e-5f) << "π/4 after a quarter second";
    EXPECT_NEAR(second->GetRotation(), kBlocksPi / 4.0f, 1e-5f);
    // (20, 20) is the middle of a 40 x 40 block in its own coordinates. After 45 degrees it must
    // lie 60 from the centre, at about (342.4, 57.6).
    const vec2 half = second->LocalToWorld({20.0f, 20.0f}, true);
    EXPECT_NEAR(half.x, 300.0f + 60.0f * std::sin(kBlocksPi / 4.0f), 1e-2f) << "on the circle round the centre";
    EXPECT_NEAR(half.y, 100.0f - 60.0f * std::cos(kBlocksPi / 4.0f), 1e-2f);
    // A second click during the turn does nothing; no drag starts while it turns.
    rotator->MouseClick(0, rotator->GetPositionAbsolute());
    // Half of the turn is still to go. A click that counted would have set a new angle.
    EXPECT_NEAR(rotator->GetAngleToRotate(), kBlocksPi / 4.0f, 1e-5f);
    SDragGestureEventInfo info;
    first->DragStart(info);
    EXPECT_FALSE(first->IsDragging());
    // Runs the other 16 of the 32 frames, so the turn must end exactly on this frame.
    RunFrames(kBlocksQuarterFrames - 16);
    EXPECT_FALSE(rotator->IsTurning());
    EXPECT_EQ(rotator->GetRotatorAngle(), 90);
    EXPECT_EQ(On(second), "S");
    // The pivot is back in the middle of the block after the turn, and the position is that of the
    // stop again.
    EXPECT_TRUE(second->IsPivotInCenter());
    EXPECT_NEAR(second->GetPosition().x, 360.0f, 1e-2f);
    EXPECT_NEAR(second->GetPosition().y, 100.0f, 1e-2f);
    EXPECT_EQ(second->GetRotationDegrees(), 90);
    EXPECT_TRUE(points["T"]->IsNoInput());
    EXPECT_FALSE(points["S"]->IsNoInput());
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnCorrectPathpointSet"})) << "S with 90 is the blue block's solution";
    EXPECT_FALSE(game->IsFinished()) << "a turn tests no win";
    first->DragStart(info);
    EXPECT_TRUE(first->IsDragging());
}

TEST_F(BlocksTest, OneStopTurnsAFullTurnAndBringsItsBlockBackAndNoStopCarriesNothing) {
    // Leaves the top stop alone, so from angle 0 the next stop is the same one, a full turn away.
    SetRef(rotator, "Right Connected Pathpoint", nullptr);
    SetRef(rotator, "Bottom Connected Pathpoint", nullptr);
    SetRef(second, "Start pathpoint", points["T"]);
    second->SetPosition(points["T"]->GetPosition());
    Start();
    rotator->MouseClick(0, {});
    EXPECT_NEAR(rotator->GetAngleToRotate(), 2.0f * kBlocksPi, 1e-5f);
    RunFrames(kBlocksQuarterFrames * 4 + 1);
    EXPECT_EQ(On(second), "T");
    EXPECT_NEAR(second->GetPosition().x, 300.0f, 1e-2f);
    EXPECT_NEAR(second->GetPosition().y, 40.0f, 1e-2f);
    // A finished turn clockwise adds to the angle without wrapping it, so code that looks for the
    // current stop has to take it modulo 360.
    EXPECT_EQ(rotator->GetRotatorAngle(), 360) << "the angle grows past a full turn";
    // Blue still has T as its point, but T is no longer a stop. The rotator turns a full circle on
    // its own and the block stays where it is.
    SetRef(rotator, "Top Connected Pathpoint", nullptr);
    rotator->MouseClick(0, {});
    EXPECT_NEAR(rotator->GetAngleToRotate(), 2.0f * kBlocksPi, 1e-5f);
    EXPECT_FALSE(second->IsTurning()) << "nothing connected, nothing carried";
    RunFrames(kBlocksQuarterFrames * 4 + 1);
    EXPECT_EQ(rotator->GetRotatorAngle(), 720);
}

// The next point depends on the rotator's angle, not on the stop a block stands on. At angle 0
// going clockwise it is S for both, although Blue starts from the bottom.
TEST_F(BlocksTest, TwoBlocksOnOneRotatorGoToTheSameNextPoint) {
    SetRef(first, "Start pathpoint", points["T"]);
    first->SetPosition(points["T"]->GetPosition());
    SetRef(second, "Start pathpoint", points["U"]);
    second->SetPosition(points["U"]->GetPosition());
    Start();
    rotator->MouseClick(0, {});
    EXPECT_EQ(first->GetNextPathpoint(), points["S"]);
    EXPECT_EQ(second->GetNextPathpoint(), points["S"]);
    RunFrames(kBlocksQuarterFrames + 1);
    EXPECT_EQ(On(first), "S");
    EXPECT_EQ(On(second), "S");
    // Blue moved 90 degrees clockwise from (300, 160), which leads to (240, 100). Its point is S
    // all the same, so point and place differ here.
    EXPECT_NEAR(second->GetPosition().x, 240.0f, 1e-2f) << "the bottom block turned round to the left";
}

TEST_F(BlocksTest, TheDirectionFlipsAfterTheStepsAndResetKeepsTheFlip) {
    struct Case {
        int steps;
        std::vector<int> angles;
    };
    // With 0 steps the direction stays clockwise: 180 to 360 is one turn of 180, because the left
    // stop at 270 is not connected, and the last turn ends at 450.
    for (const Case& c : {Case{0, {90, 180, 360, 450}}, Case{2, {90, 180, 90, 0}}}) {
        SCOPED_TRACE(c.steps);
        // The steps have to be set before ResetToStart, which reloads the count of remaining turns
        // from them. The direction is set after it, because a reset does not bring the direction
        // back.
        SetText(rotator, "Steps To Change Rotation", std::to_string(c.steps));
        rotator->ResetToStart();
        SetText(rotator, "Counterclockwise Rotation", "0");
        rotator->SetRotation(0.0f);
        Start();
        std::vector<int> angles;
        for (int turn = 0; turn < 4; ++turn) {
            Turn();
            angles.push_back(rotator->GetRotatorAngle());
        }
        // With steps 2: cw, cw, then ccw (180 -> 90 -> 0); the flip back comes after turn 4.
        EXPECT_EQ(angles, c.angles);
    }
    // Carries on from the case with 2 steps, which ended at angle 0. The fifth turn is clockwise
    // to 90; the sixth ends at 180 and flips the direction again, with no turns remaining.
    Turn();
    EXPECT_EQ(rotator->GetRotatorAngle(), 90) << "flipped back to clockwise after the fourth";
    EXPECT_FALSE(rotator->IsCounterclockwise());
    Turn();
    EXPECT_TRUE(rotator->IsCounterclockwise());
    EXPECT_EQ(rotator->GetRemainingTurns(), 0);
    // Restores angle, rotation and remaining turns, but not the direction, so after a reset the
    // rotator may start the other way round than it first did.
    game->Reset();
    EXPECT_EQ(rotator->GetRotatorAngle(), 0);
    EXPECT_EQ(rotator->GetRotation(), 0.0f);
    EXPECT_EQ(rotator->GetRemainingTurns(), 2) << "reloaded";
    EXPECT_TRUE(rotator->IsCounterclockwise()) << "the flip stays";
}

TEST_F(BlocksTest, ADragFollowsTheLinksToTheNearestOpenNeighbourAndRefusesFarPointersAndJumps) {
    // Blue is parked on the loose point F, far from the track, so no move below is refused because
    // of it.
    SetRef(second, "Start pathpoint", points["F"]);
    second->SetPosition(points["F"]->GetPosition());
    Start();
    SDragGestureEventInfo info;
    first->DragStart(info);
    ASSERT_TRUE(first->IsDragging());
    struct Step {
        vec2 pointer;
        vec2 expected;
        const char* on;
        const char* label;
    };
    // The steps build on each other: each begins where the one before left the block, so their
    // order cannot be changed.
    const auto run = [&](const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            info.position = s.pointer;
            first->DragUpdate(info);
            EXPECT_NEAR(first->GetPosition().x, s.expected.x, 1e-3f) << s.label;
            EXPECT_NEAR(first->GetPosition().y, s.expected.y, 1e-3f) << s.label;
            EXPECT_EQ(On(first), s.on) << s.label;
        }
    };
    // The block goes to the point on a link nearest the pointer, then takes over the closest path
    // point. For the pointer (262, 70) on the link from D (240, 100) to T (300, 40), the
    // projection is 26 along each axis, which gives (266, 74); D is still closer than T there. A
    // pointer 61 from the branch and a jump of 70 are refused, while 59 and 55 pass, so the steps
    // enclose both limits.
    run({Step{{30, 120}, {30, 100}, "A", "projected onto A-B, A still the nearest"},
         Step{{45, 90}, {45, 100}, "B", "past half way B is the nearest"},
         Step{{80, 110}, {80, 110}, "B", "onto the branch"},
         Step{{82, 150}, {80, 150}, "E", "down the branch, E the nearest"},
         Step{{141, 160}, {80, 150}, "E", "61 from every link: nothing moves"},
         Step{{139, 160}, {80, 160}, "E", "59 from the link: it moves"},
         Step{{80, 215}, {80, 180}, "E", "held at the branch's end"},
         Step{{80, 110}, {80, 180}, "E", "a jump of 70 is refused"},
         Step{{80, 125}, {80, 125}, "B", "a jump of 55 is allowed"},
         Step{{130, 100}, {130, 100}, "C", "round the corner"},
         Step{{170, 100}, {170, 100}, "C", "past C"},
         Step{{210, 100}, {210, 100}, "D", "along to D"},
         Step{{240, 100}, {240, 100}, "D", "on D"},
         Step{{262, 70}, {266, 74}, "D", "up the link to the open top stop"},
         Step{{240, 100}, {240, 100}, "D", "back on D"}});
    // After a turn the top stop takes no input, and its link is no longer followed.
    rotator->MouseClick(0, {});
    // One frame more than the quarter turn needs, so the rotator has reached S and closed T.
    RunFrames(kBlocksQuarterFrames + 1);
    EXPECT_TRUE(points["T"]->IsNoInput());
    EXPECT_TRUE(first->IsDragging()) << "a turn does not stop a running drag";
    // The same pointer led up the link to (266, 74) before. With T closed, the link between C and
    // D is what remains, and its nearest point to the pointer is D itself.
    run({Step{{262, 70}, {240, 100}, "D", "the closed stop's link is ignored"}});
    info.position = {250.0f, 100.0f};
    first->DragEnd(info);
    EXPECT_EQ(first->GetPosition().x, 240.0f) << "the release puts it on its point";
    EXPECT_FALSE(first->IsDragging());
    info.position = {200.0f, 100.0f};
    first->DragUpdate(info);
    EXPECT_EQ(first->GetPosition().x, 240.0f) << "no drag, no move";
}

TEST_F(BlocksTest, AMoveIntoAnotherBlockOrOntoItsPointSnapsBackInThatUpdate) {
    SetRef(second, "Start pathpoint", points["C"]);
    second->SetPosition(points["C"]->GetPosition());
    Start();
    SDragGestureEventInfo info;
    first->DragStart(info);
    // Steps of about 40 stay below the jump limit. At 119 Red's right edge is at 139 and Blue,
    // centred on 160, begins at 140.
    for (const float x : {40.0f, 79.0f, 119.0f}) {
        info.position = {x, 100.0f};
        first->DragUpdate(info);
    }
    EXPECT_EQ(first->GetPosition().x, 119.0f) << "edges 1 apart";
    info.position = {120.0f, 100.0f};
    first->DragUpdate(info);
    EXPECT_EQ(first->GetPosition().x, 120.0f) << "edges touching: no overlap";
    info.position = {125.0f, 100.0f};
    // Red would now reach to 145, into Blue, and C would become its nearest point. The update puts
    // it back to 120 with B still as its point, so a refused move leaves no trace.
    first->DragUpdate(info);
    EXPECT_EQ(first->GetPosition().x, 120.0f) << "overlaps the block on C";
    EXPECT_EQ(On(first), "B");
    first->DragEnd(info);
    // With small blocks a point held by another block refuses even without an overlap.
    for (const TrackBlock& block : {first, second}) {
        // At 4 x 4 the blocks can stand close without overlapping, which separates the rule about
        // occupied points from the one about overlaps. Both go back onto their own points after
        // the resizing.
        block->SetWidth(4.0f);
        block->SetHeight(4.0f);
        block->SetPosition(points[On(block)]->GetPosition());
    }
    second->DragStart(info);
    for (const float x : {200.0f, 240.0f}) {
        info.position = {x, 100.0f};
        second->DragUpdate(info);
    }
    second->DragEnd(info);
    EXPECT_EQ(On(second), "D");
    first->DragStart(info);
    // 205 is 35 from D and 45 from C, so D would become Red's point. Blue stands there at 240, far
    // from touching the small block, and the move is refused for the held point alone.
    for (const float x : {130.0f, 160.0f, 205.0f}) {
        info.position = {x, 100.0f};
        first->DragUpdate(info);
    }
    EXPECT_EQ(On(first), "C") << "the nearest point D holds the other block";
    EXPECT_EQ(first->GetPosition().x, 160.0f) << "back where it was";
}

TEST_F(BlocksTest, EachDragUpdateReadsTheOtherBlocksAsTheyStandThen) {
    // Blocks 4 x 4, Red on B dragged toward C: the step onto C is refused while a listed block
    // stands on C or covers the spot. Between updates the blocks' points, places and lives
    // change; each update must see them as they stand, whatever it read the update before.
    auto green = MakeBlock("Green", "F", "F", 0);
    for (const TrackBlock& block : {first, second, green})
        block->SetWidth(4.0f), block->SetHeight(4.0f);
    // Red starts on B, because each step below tries the same move from B toward C.
    SetRef(first, "Start pathpoint", points["B"]);
    first->SetPosition(points["B"]->GetPosition());
    Start();
    SDragGestureEventInfo info;
    // One drag stays open across all the steps, so anything remembered from an earlier update or
    // from the start of the drag would show up as a wrong result.
    first->DragStart(info);
    // Declared outside the step that makes it, so the block is still alive when the update after
    // the edit runs.
    TrackBlock late;
    struct Step {
        const char* label;
        std::function<void()> edit;
        bool moves;
    };
    // The edits add up from step to step. Blue's position stays on E, so it blocks C through its
    // point alone. Green at (134, 101) does the opposite: its point is F, but its area covers 132
    // to 136 and Red's would cover 133 to 137. The block made after the start does not count,
    // since it is not in the game's list. A listed block that was deleted still counts as long as
    // something holds it, and stops counting once it is released.
    const std::vector<Step> steps = {
        {"C free", [] {}, true},
        {"Blue's point set to C through its property", [&] { SetRef(second, "Current pathpoint", points["C"]); }, false},
        {"Blue's point set to D", [&] { SetRef(second, "Current pathpoint", points["D"]); }, true},
        {"Blue back on C", [&] { SetRef(second, "Current pathpoint", points["C"]); }, false},
        {"Blue deleted", [&] { hierarchy->DeleteObject(second); second.reset(); }, true},
        {"a block made after the start on C, not listed", [&] {
             late = MakeBlock("Late", "C", "C", 0);
             SetRef(late, "Current pathpoint", points["C"]);
         },
         true},
        {"Green over the spot", [&] { green->SetPosition({134.0f, 101.0f}); }, false},
        {"Green away again", [&] { green->SetPosition(points["F"]->GetPosition()); }, true},
        {"Green's point set to C", [&] { SetRef(green, "Current pathpoint", points["C"]); }, false},
        {"Green taken out of the hierarchy, still held: its point still counts", [&] { hierarchy->DeleteObject(green); },
         false},
        {"Green released", [&] { green.reset(); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        step.edit();
        // Each step begins from B again, whether or not the one before moved Red.
        SetRef(first, "Current pathpoint", points["B"]);
        first->SetPosition(points["B"]->GetPosition());
        // 135 is 55 from B, within the allowed jump, and 25 from C, so C becomes the nearest
        // point. It is also clear of a 4 x 4 block on C, which reaches from 158 to 162.
        info.position = {135.0f, 100.0f};
        first->DragUpdate(info);
        EXPECT_EQ(On(first), step.moves ? "C" : "B");
        // An accepted move leaves Red at 135 and not on C's 160, because a block is set onto its
        // point when the drag ends.
        EXPECT_EQ(first->GetPosition().x, step.moves ? 135.0f : 80.0f);
    }
}

TEST_F(BlocksTest, TheMoveSoundWaitsForItsDurationAndSkipsMovesOfOneUnit) {
    // A quarter of a second is 16 frames, short enough for a second play to fit into one drag.
    SetText(game, "Duration of sound", "0.25");
    Start();
    // 0.5 units per update plays nothing; 5 units play at once (timer 1.0), then every 0.25 s.
    std::vector<vec2> path;
    // The first two moves go to 0.5 and 1.0, too short for a sound. The twenty after them go from
    // 6 to 101 in steps of 5.
    for (int i = 1; i <= 2; ++i)
        path.push_back({0.5f * static_cast<float>(i), 100.0f});
    for (int i = 1; i <= 20; ++i)
        path.push_back({1.0f + 5.0f * static_cast<float>(i), 100.0f});
    Drag(first, path);
    // Plays at update 3 (timer 1.0 + 2 frames), then when 16 frames (0.25 s) have passed: 19.
    EXPECT_EQ(sounds.played.size(), 2u);
    sounds.played.clear();
    // The release put Red back from 101 onto B, so this drag starts from 80. That it plays at once
    // shows that the waiting time does not carry over from the previous drag.
    Drag(first, {{first->GetPosition().x - 5.0f, 100.0f}});
    EXPECT_EQ(sounds.played.size(), 1u) << "the first move after a drag end plays again";
    // The name is cleared before the drag, and the drag is otherwise the same as the one that just
    // played, so the silence comes from the name.
    SetText(game, "Sound on block move", "");
    sounds.played.clear();
    Drag(first, {{first->GetPosition().x - 5.0f, 100.0f}});
    EXPECT_TRUE(sounds.played.empty()) << "an empty name plays nothing";
}

TEST_F(BlocksTest, TheCorrectPointEventsCompareTheRightRotation) {
    struct Case {
        const char* label;
        int correctRotation;
        int rotationDegrees;
        const char* previous;
        const char* current;
        GameKitLog events;
    };
    Start();
    // The block's own rotation is 90 throughout; the passed one is the "before" rotation.
    first->SetRotation(kBlocksPi / 2.0f);
    // Arriving on C compares the block's own 90 degrees with the correct rotation; leaving it
    // compares the passed rotation. Row three therefore reports a leave with 0 and 0 although the
    // block stands at 90, and row four reports none although the block's own rotation matches.
    // Staying on C or moving between other points reports nothing.
    for (const Case& c : {Case{"arrives with its rotation", 90, 0, "B", "C", {"OnCorrectPathpointSet"}},
                          Case{"arrives turned wrong", 0, 0, "B", "C", {}},
                          Case{"leaves, passed rotation matches", 0, 0, "C", "D", {"OnCorrectPathpointLeft"}},
                          Case{"leaves, passed rotation differs", 90, 0, "C", "D", {}},
                          Case{"stays", 90, 90, "C", "C", {}},
                          Case{"elsewhere", 90, 90, "A", "B", {}}}) {
        SetText(first, "Correct rotation", std::to_string(c.correctRotation));
        SetRef(first, "Current pathpoint", points[c.current]);
        // Called directly with the point before the move, since the current point has already been
        // set, so all combinations can be tried without dragging.
        first->CheckCorrectPathpoint(points[c.previous], c.rotationDegrees);
        EXPECT_EQ(TakeLog(), c.events) << c.label;
    }
    // Both points are null-like here: there is no correct point and no previous one. Two missing
    // points must not count as a match.
    SetRef(first, "Correct pathpoint", nullptr);
    SetRef(first, "Current pathpoint", points["A"]);
    first->CheckCorrectPathpoint(nullptr, 90);
    EXPECT_TRUE(TakeLog().empty()) << "no correct point, no event";
}

TEST_F(BlocksTest, TheWinIsTestedAtADragEndEvenWhenItMovesNothing) {
    Start();
    // The blue block up the branch, along the track and onto the turntable's top stop.
    Drag(second, {{80, 140}, {80, 100}, {120, 100}, {160, 100}, {200, 100}, {240, 100}, {270, 70}, {300, 40}});
    // Blue was dragged first, because its way from the branch along B, C and D must be free. Red
    // on C would block it.
    EXPECT_EQ(On(second), "T");
    Drag(first, {{40, 100}, {80, 100}, {120, 100}, {160, 100}});
    EXPECT_EQ(On(first), "C");
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnCorrectPathpointSet"})) << "the red block on its point";
    EXPECT_FALSE(game->IsFinished());
    // The turn takes Blue from T to S and gives it the 90 degrees its solution asks for, so both
    // blocks are now right.
    rotator->MouseClick(0, {});
    RunFrames(kBlocksQuarterFrames + 1);
    EXPECT_EQ(On(second), "S");
    EXPECT_EQ(second->GetRotationDegrees(), 90);
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnCorrectPathpointSet"}));
    EXPECT_FALSE(game->IsFinished()) << "the turn completed the solution; the win waits for a drag";
    SDragGestureEventInfo info;
    info.position = first->GetPositionAbsolute();
    // A drag with no update in between: the block does not move, and the end of the drag alone
    // brings the win test.
    first->DragStart(info);
    first->DragEnd(info);
    EXPECT_TRUE(game->IsFinished());
    const GameKitLog events = TakeLog();
    EXPECT_EQ(std::count(events.begin(), events.end(), "OnFinished"), 1);
    // Red already stood on its correct point, so ending the drag there does not report an arrival
    // a second time.
    EXPECT_EQ(std::count(events.begin(), events.end(), "OnCorrectPathpointSet"), 0);
    EXPECT_TRUE(first->IsNoInput() && second->IsNoInput() && rotator->IsNoInput()) << "finished: no input";
}

TEST_F(BlocksTest, SolvePlacesEveryBlockAndResetPutsBlocksAndRotatorsBack) {
    // Turned before Start, so that 180 degrees is stored as its start rotation and the reset can
    // be told apart from one that sets 0.
    first->SetRotation(kBlocksPi);
    Start();
    Drag(first, {{40, 100}});
    rotator->MouseClick(0, {});
    // Five of the 32 frames, so the reset comes in the middle of a turn.
    RunFrames(5);
    game->Reset();
    EXPECT_FALSE(rotator->IsTurning()) << "the turn completed at once";
    EXPECT_EQ(rotator->GetRotatorAngle(), 0);
    EXPECT_EQ(On(first), "A");
    // The reset restores the rotation kept at the start, not the correct one, which is 0.
    EXPECT_EQ(first->GetRotationDegrees(), 180) << "its start rotation";
    EXPECT_EQ(first->GetPosition().x, 0.0f);
    EXPECT_FALSE(game->IsFinished()) << "reset finishes nothing";
    TakeLog();
    // Solve sets point, position and rotation of both blocks, so Red goes from 180 to 0 degrees
    // and Blue to 90 without a turn of the rotator.
    game->Solve();
    EXPECT_EQ(On(first), "C");
    EXPECT_EQ(On(second), "S");
    EXPECT_EQ(first->GetPosition().x, 160.0f);
    EXPECT_EQ(second->GetPosition().x, 360.0f);
    EXPECT_EQ(second->GetRotationDegrees(), 90);
    EXPECT_EQ(first->GetRotationDegrees(), 0);
    const GameKitLog events = TakeLog();
    // Each block reports its arrival once and the game then finishes once; the log was emptied
    // after the reset, so nothing earlier is counted.
    EXPECT_EQ(std::count(events.begin(), events.end(), "OnCorrectPathpointSet"), 2);
    EXPECT_EQ(std::count(events.begin(), events.end(), "OnFinished"), 1);
    EXPECT_TRUE(game->IsFinished());
}

// Reads the expected results from a table. A "rect" row has two rectangles of four numbers each
// and a flag for the overlap; other rows have six inputs and the two coordinates of the expected
// closest point.
TEST_F(BlocksTest, OverlapAndClosestPointAgreeWithShapely) {
    std::ifstream file(DataFile("minigames/blocks_geometry.csv"));
    ASSERT_TRUE(file);
    int rects = 0;
    int segments = 0;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::stringstream row(line);
        std::string kind;
        std::getline(row, kind, ',');
        std::vector<float> v;
        // A cell that is not a number makes std::stof throw, which fails the test instead of
        // passing over the row.
        for (std::string cell; std::getline(row, cell, ',');)
            v.push_back(std::stof(cell));
        if (kind == "rect") {
            ASSERT_EQ(v.size(), 9u) << line;
            const SBlockRect a = BlockRectFromCorners({v[0], v[1]}, {v[2], v[3]});
            const SBlockRect b = BlockRectFromCorners({v[4], v[5]}, {v[6], v[7]});
            EXPECT_EQ(BlockRectsOverlap(a, b), v[8] != 0.0f) << line;
            // The same pair with the arguments swapped, because the overlap must not depend on
            // which block is asked.
            EXPECT_EQ(BlockRectsOverlap(b, a), v[8] != 0.0f) << line;
            ++rects;
        } else {
            ASSERT_EQ(v.size(), 8u) << line;
            const vec2 c = ClosestPointOnSegment({v[0], v[1]}, {v[2], v[3]}, {v[4], v[5]});
            // The tolerance grows with the size of the expected value but does not drop below
            // 1e-4: a coordinate of 500 may be off by 0.05.
            EXPECT_NEAR(c.x, v[6], 1e-4f * std::max(1.0f, std::fabs(v[6]))) << line;
            EXPECT_NEAR(c.y, v[7], 1e-4f * std::max(1.0f, std::fabs(v[7]))) << line;
            ++segments;
        }
    }
    // Fixed counts catch a cut or partly read file, which would otherwise pass with few or no rows
    // checked.
    EXPECT_EQ(rects, 300);
    EXPECT_EQ(segments, 300);
}

TEST_F(BlocksTest, TheStateFieldsRoundTripAndATurnSavedHalfWayEndsOnItsStopAfterTheLoad) {
    // With Bottom disconnected and Left connected, the counterclockwise way from the top leads to
    // L and the clockwise one to S. Where the block ends after loading thus shows whether the
    // direction was saved.
    SetRef(second, "Start pathpoint", points["T"]);
    second->SetPosition(points["T"]->GetPosition());
    SetRef(rotator, "Bottom Connected Pathpoint", nullptr);
    SetRef(rotator, "Left Connected Pathpoint", points["L"]);
    SetText(rotator, "Counterclockwise Rotation", "1");
    Start();
    rotator->MouseClick(0, {});
    // Saves after 10 of the 32 frames, so the block's pivot is on the rotator's centre and both
    // have an angle left to turn.
    RunFrames(10);
    ASSERT_TRUE(second->IsTurning());
    EXPECT_EQ(second->GetNextPathpoint(), points["L"]) << "counterclockwise from the top: the left stop";
    std::vector<std::shared_ptr<CHierarchy>> copies;
    // The callback hands out a new hierarchy for each form and keeps it in the list, so the loaded
    // copies can be run further below.
    ExpectObjectFormsRoundTrip(*hierarchy, "Board.Blue",
                               {"Current pathpoint", "Next pathpoint", "Angle to rotate", "Start rotation"},
                               [&] { return copies.emplace_back(MakeSecondHierarchy()); });
    ExpectObjectFormsRoundTrip(*hierarchy, "Board.R", {"Rotator Angle", "Angle to rotate", "Counterclockwise Rotation"},
                               [&] { return copies.emplace_back(MakeSecondHierarchy()); });
    // Two objects in two forms each. The loop uses the first pair, made for Blue, and these copies
    // contain the rotator and the minigame too.
    ASSERT_EQ(copies.size(), 4u);
    for (const std::size_t form : {std::size_t{0}, std::size_t{1}}) {
        SCOPED_TRACE(form == 0 ? "binary" : "XML");
        const std::shared_ptr<CHierarchy> copy = copies[form];
        const auto loaded = DynamicCast<CBlocksMinigame>(copy->FindObjectByPath("Blocks"));
        const auto blue = DynamicCast<CBlock>(copy->FindObjectByPath("Board.Blue"));
        const auto turntable = DynamicCast<CBlocksRotator>(copy->FindObjectByPath("Board.R"));
        ASSERT_TRUE(loaded && blue && turntable);
        // A restored minigame is active already; entering its scene sets it up.
        loaded->OnEnter();
        // 22 frames of the turn are left after the load, so 32 more are enough to finish it in
        // either copy.
        for (int frame = 0; frame < kBlocksQuarterFrames; ++frame)
            copy->Update(kFrameTime);
        EXPECT_FALSE(blue->IsTurning());
        EXPECT_FALSE(turntable->IsTurning());
        // Counterclockwise from 0 the angle is 270 and not -90, so it is a valid stop angle, that
        // of the left stop.
        EXPECT_EQ(turntable->GetRotatorAngle(), 270);
        EXPECT_EQ(On(blue), "L");
        // Turned the saved way round: clockwise would have ended at (360, 100).
        EXPECT_NEAR(blue->GetPosition().x, 240.0f, 1e-2f);
        EXPECT_NEAR(blue->GetPosition().y, 100.0f, 1e-2f);
        // The block turned with the rotator, so its 90 degrees counterclockwise read as 270.
        EXPECT_EQ(blue->GetRotationDegrees(), 270);
    }
}

} // namespace
} // namespace Velto::Test
