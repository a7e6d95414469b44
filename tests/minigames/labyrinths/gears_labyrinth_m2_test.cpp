// The gears labyrinth without the demo: a gear's spokes joined by angle and cut while it
// turns, its events, connected gears and their timelines, its sound; the segments, the
// candidate search and the route; the handle's motion along the graph, its passages and the
// gear turns it drives; the win, the skip, the missing reset and a second start.
#include "minigames/framework/minigame_fixture.h"

#include "core/value_text.h"
#include "game/objects/game_services.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "minigames/labyrinths/gears_labyrinth_gear_m2.h"
#include "minigames/labyrinths/gears_labyrinth_handle_m2.h"
#include "minigames/labyrinths/gears_labyrinth_minigame_m2.h"
#include "minigames/labyrinths/gl_pathpoint_m2.h"
#include "minigames/labyrinths/segment_m2.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "scripting/targets/hud_targets.h"
#include "scene/base_scene_2d.h"
#include "scene/scenario.h"
#include "support/hierarchy_doubles.h"

#include <cmath>
#include <functional>
#include <map>

namespace Velto::Test {

// A timeline of 4 seconds that records the times it is set to.
class CGearsM2Scenario : public CScenario {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    // Const in the base, so the call count and the cached duration are mutable members. The
    // duration stays 0 until the first call here, so a timeline set to progress 0.5 before that
    // would record time 0 instead of 2.
    float ComputeDuration() const override {
        ++computed;
        duration = 4.0f;
        return duration;
    }
    float GetDuration() const override { return duration; }
    // Records the time and moves nothing; the tests compare the whole list, so an extra or missing
    // call shows up as well as a wrong time.
    void ApplyTracksAt(float t) override { applied.push_back(t); }
    mutable int computed = 0;
    mutable float duration = 0.0f;
    std::vector<float> applied;
};
VELTO_RTTI_CLASS(CGearsM2Scenario, CScenario, "CTestGearsM2Scenario", 0);

// Animates until the hierarchy's finishing pass stops it, and runs the test's step then.
class CGearsM2FlushProbe : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    // Reports one second left for as long as it is armed, which gives a pass that finishes
    // animations a reason to stop this object.
    bool IsAnimating(float& remaining) const override {
        remaining = 1.0f;
        return armed;
    }
    using CHierarchyObject::IsAnimating;
    // Disarms before the step runs, so IsAnimating already answers false while the step changes
    // other objects. An empty step is allowed.
    void StopAnimations() override {
        armed = false;
        if (step)
            step();
    }
    // True from the start, so a new probe is ready for one pass; StopAnimations clears it, and a
    // test that wants a second pass must set it again.
    bool armed = true;
    std::function<void()> step;
};
VELTO_RTTI_CLASS(CGearsM2FlushProbe, CHierarchyObject, "CTestGearsM2FlushProbe", 0);

namespace GearsLabyrinthM2Tests {
namespace {

using Point = std::shared_ptr<CGLPathpointM2>;
using Gear = std::shared_ptr<CGearsLabyrinthGearM2>;
using Handle = std::shared_ptr<CGearsLabyrinthHandleM2>;
// Radians in a degree. Gears take their rotation and path angles in radians, while the table of
// spoke cases is written in degrees.
constexpr float kDegree = 3.1415927f / 180.0f;
constexpr float kHalfPi = 1.5707964f;

// Sets a reference property through its guid; a null target writes the empty guid. The property
// has to exist, since the result of FindProperty is used directly. A failed ASSERT leaves this
// helper, not the test that called it.
void SetRef(CHierarchyObject& object, const char* name, const std::shared_ptr<CHierarchyObject>& to) {
    ASSERT_TRUE(object.FindProperty(name, "")->SetGuid(to ? to->GetGuid() : KYVE_GUID{})) << name;
}

// Sets a property from its text form, whatever its type: a flag as "1", a number as "0.5", a list
// of guids joined by "|".
void SetText(CHierarchyObject& object, const char* name, const std::string& text) {
    ASSERT_TRUE(object.FindProperty(name, "")->SetText(text)) << name;
}

// Builds a board out of named pieces. Points come first, because links, gears, activation segments
// and handles look them up by name with at(), which throws for an unknown one. Start() comes last:
// the segments that tests look up and compare are there once the game has started.
class GearsLabyrinthM2Test : public MinigameKit {
protected:
    void SetUp() override {
        // Every class the fixture makes is asked for its type info, which must not be null, before
        // the kit's SetUp runs and before Make builds objects of them.
        for (const auto& info : {CGearsLabyrinthMinigameM2::StaticClassInfo(), CGearsLabyrinthGearM2::StaticClassInfo(),
                                 CGearsLabyrinthGearM2ActivationSegment::StaticClassInfo(),
                                 CGearsLabyrinthGearM2ConnectionData::StaticClassInfo(),
                                 CGearsLabyrinthHandleM2::StaticClassInfo(), CGLPathpointM2::StaticClassInfo(),
                                 CGearsM2Scenario::StaticClassInfo(), CGearsM2FlushProbe::StaticClassInfo()})
            ASSERT_TRUE(info);
        MinigameKit::SetUp();
        core.createXml = [] { return CreateXMLNode(); };
        scene = Make<CBaseScene2D>("Scene");
        scene->SetCameraPosition({0.0f, 0.0f});
        scene->SetCameraSize(scene->GetReferenceSize());
        game = Make<CGearsLabyrinthMinigameM2>("Gears", scene);
        LogEvent(game, "OnFinished");
    }
    Point AddPoint(const std::string& name, const vec2& at) {
        Point point = Make<CGLPathpointM2>(name, game);
        point->SetPosition(at);
        // The label replaces the event's own name in the log. Otherwise the entries of different
        // points could not be told apart; with it the log reads "passed B".
        LogEvent(point, CGLPathpointM2::kPassedEvent)->label = "passed " + name;
        points[name] = point;
        return point;
    }
    // Writes the link into the first point's list alone. The game still walks it both ways: with A
    // naming B and C, a route from B to C goes through A.
    void Link(const std::string& from, const std::string& to) {
        reference_ptr<CGLPathpointM2> entry;
        entry = points.at(to);
        points.at(from)->GetNextPathpoints().push_back(entry);
    }
    // A straight chain of links through the named points.
    void Chain(const std::vector<std::string>& names) {
        // Comparing i + 1 with the size keeps an empty list from wrapping round below zero; a
        // single name makes no link.
        for (std::size_t i = 0; i + 1 < names.size(); ++i)
            Link(names[i], names[i + 1]);
    }
    // The angles are the spokes' directions in radians, 0 straight up and growing clockwise on the
    // screen, so a quarter turn points right. The outer points must already have been added; an
    // empty list gives a gear without a centre.
    Gear AddGear(const std::string& name, const vec2& at, const std::vector<float>& angles,
                 const std::vector<std::string>& outer) {
        Gear gear = Make<CGearsLabyrinthGearM2>(name, game);
        gear->SetPosition(at);
        gear->GetInputPathAngles() = angles;
        for (const std::string& point : outer) {
            reference_ptr<CGLPathpointM2> entry;
            entry = points.at(point);
            gear->GetConnectedPathpoints().push_back(entry);
        }
        return gear;
    }
    // The segment is a child of its gear, and the order of start and end sets the sense of the
    // turn. The amount is what the gear turns over the whole segment, in radians. std::to_string
    // keeps six decimals, so a quarter turn arrives as 1.570796, well within the tests'
    // tolerances.
    void Activation(const Gear& gear, const std::string& start, const std::string& end, float amount) {
        const auto segment =
            Make<CGearsLabyrinthGearM2ActivationSegment>("Activation Segments_" + start + end, gear);
        SetRef(*segment, "Start pathpoint", points.at(start));
        SetRef(*segment, "End pathpoint", points.at(end));
        SetText(*segment, "Rotation Amount", std::to_string(amount));
    }
    // A one-way connection, kept as a child of the driving gear. The multiplier is relative to
    // that gear's own turn, so multipliers along a chain are multiplied together.
    std::shared_ptr<CGearsLabyrinthGearM2ConnectionData> Connect(const Gear& from, const Gear& to, float multiplier) {
        const auto connection =
            Make<CGearsLabyrinthGearM2ConnectionData>("Connected Gears_" + to->GetName(), from);
        SetRef(*connection, "Connected Gear", to);
        SetText(*connection, "Rotation Multiplier", std::to_string(multiplier));
        return connection;
    }
    // Both points must have been added before. The skip point is where the handle has to stand for
    // the win, and where a skip puts it.
    Handle AddHandle(const std::string& name, const std::string& start, const std::string& skip) {
        Handle handle = Make<CGearsLabyrinthHandleM2>(name, game);
        SetRef(*handle, "Start pathpoint", points.at(start));
        SetRef(*handle, "Skip pathpoint", points.at(skip));
        handles.push_back(handle);
        std::string text;
        // The game's list is written anew with each added handle, as guids joined by "|" in the
        // order of adding, because setting the property replaces its whole value.
        for (const Handle& each : handles)
            text += (text.empty() ? "" : "|") + FormatGuid(each->GetGuid());
        SetText(*game, "Handles", text);
        return handle;
    }
    void Start() {
        // The points get their loaded call by hand before the game is activated. The map is sorted
        // by name, so they get it in name order, not in the order they were made.
        for (auto& [name, point] : points)
            point->OnLoaded();
        game->Activate();
        // Events fired by the start itself are dropped, so the first TakeLog of a test holds just
        // what the test caused.
        TakeLog();
    }
    // The handle dragged to the point: the drag's start where it stands, then one move.
    static void DragTo(const Handle& handle, const vec2& at) {
        // The move only tells the handle where the pointer is; the handle travels in its Update
        // calls. The drag is left open, so the handle goes on following this pointer until DragEnd
        // or the next DragTo.
        SDragGestureEventInfo info;
        info.position = handle->GetPositionAbsolute();
        handle->DragStart(info);
        info.position = at;
        handle->DragUpdate(info);
    }
    static std::string Name(const std::shared_ptr<CGLPathpointM2>& point) { return point ? point->GetName() : "-"; }
    // The segment holds its ends weakly, so they are locked for the name. A null segment reads
    // "-", and one that has lost both points reads "--".
    static std::string SegmentName(const std::shared_ptr<SSegmentM2>& segment) {
        return segment ? Name(segment->first.lock()) + Name(segment->second.lock()) : "-";
    }
    // The names keep the order in which the game holds its segments, and the tests compare that
    // order too: authored links first, then the spokes joined by the gears.
    std::string Segments() const {
        std::string text;
        for (const auto& segment : game->GetSegments())
            text += (text.empty() ? "" : " ") + SegmentName(segment);
        return text;
    }
    std::string Candidates() const {
        std::string text;
        for (const auto& segment : game->GetCandidates())
            text += (text.empty() ? "" : " ") + SegmentName(segment);
        return text;
    }
    // Point names run together without a separator, so a route through B, D and E reads "BDE". The
    // point the route starts from is not in it.
    std::string Route() const {
        std::string text;
        for (const auto& point : game->GetPlannedRoute())
            text += Name(point);
        return text;
    }
    static std::vector<std::string> Neighbours(const CGLPathpointM2& point) {
        std::vector<std::string> names;
        for (std::int32_t i = 0; i < point.GetNeighbourCount(); ++i)
            names.push_back(Name(point.GetNeighbour(i)));
        return names;
    }
    // Frames of the handle alone, as many as it takes (at most the cap) for the condition.
    bool StepUntil(const Handle& handle, float seconds, const std::function<bool()>& done, int cap = 400) {
        // The condition is checked before a step is made, so one that already holds costs no
        // frame. When the cap runs out, it is checked once more after the last step.
        for (int i = 0; i < cap; ++i) {
            if (done())
                return true;
            handle->Update(seconds);
        }
        return done();
    }

    std::shared_ptr<CBaseScene2D> scene;
    std::shared_ptr<CGearsLabyrinthMinigameM2> game;
    // Keeps the points alive and findable by the names the tests use.
    std::map<std::string, Point> points;
    std::vector<Handle> handles;
};

// The gear.

TEST_F(GearsLabyrinthM2Test, ASpokeIsJoinedWithinFiveDegreesOfATurnedPathAngleAcrossTheWrap) {
    struct Case {
        const char* name;
        float pathAngle;
        float pointAngle;
        float rotation;
        bool joined;
    };
    const Case cases[] = {
        {"straight above", 0.0f, 0.0f, 0.0f, true},
        {"4 degrees off", 0.0f, 4.0f, 0.0f, true},
        {"6 degrees off", 0.0f, 6.0f, 0.0f, false},
        {"4 degrees the other way", 0.0f, -4.0f, 0.0f, true},
        {"359 against 1 across the wrap", 359.0f, 1.0f, 0.0f, true},
        {"1 against 359 across the wrap", 1.0f, 359.0f, 0.0f, true},
        {"turned a quarter onto the right", 0.0f, 90.0f, 90.0f, true},
        {"turned a quarter away", 90.0f, 90.0f, 90.0f, false},
    };
    int index = 0;
    // All eight gears share one board and one place. The numbered suffix gives each its own outer
    // point, so a join made for one case cannot show up in another.
    for (const Case& c : cases) {
        const std::string suffix = std::to_string(index++);
        const vec2 centre{300.0f, 300.0f};
        const float a = c.pointAngle * kDegree;
        // The screen's y grows downwards, hence the minus before the cosine: 0 degrees gives (300,
        // 200), straight above the centre, and 90 degrees gives (400, 300), to its right.
        const Point outer = AddPoint("P" + suffix, {centre.x + 100.0f * std::sin(a), centre.y - 100.0f * std::cos(a)});
        const Gear gear = AddGear("G" + suffix, centre, {c.pathAngle * kDegree}, {"P" + suffix});
        // The rotation is set before the join because it is added to the path angle: 0 + 90 meets
        // a point at 90, while 90 + 90 = 180 misses the same point by a quarter turn.
        gear->SetRotation(c.rotation * kDegree);
        gear->AttachPaths();
        const Point center = gear->GetCenterPathpoint();
        ASSERT_TRUE(center) << c.name;
        EXPECT_EQ(center->GetName(), "G" + suffix + "_PathPoint");
        EXPECT_FALSE(center->IsVisible()) << c.name;
        EXPECT_EQ(center->GetPositionAbsolute().x, centre.x) << c.name;
        // A join is mutual: the outer point lists the centre, and below, the centre lists the
        // outer point. A miss must leave both lists empty.
        EXPECT_EQ(Neighbours(*outer), c.joined ? std::vector<std::string>{center->GetName()} : std::vector<std::string>{})
            << c.name;
        EXPECT_EQ(Neighbours(*center).size(), c.joined ? 1u : 0u) << c.name;
    }
    // Without outer points there is no centre, and neither step does anything.
    const Gear bare = AddGear("Bare", {0.0f, 0.0f}, {0.0f}, {});
    bare->AttachPaths();
    bare->DetachPaths();
    EXPECT_FALSE(bare->GetCenterPathpoint());
    EXPECT_TRUE(bare->GetChildren().empty());
}

TEST_F(GearsLabyrinthM2Test, TheCentrePointStaysOnTheHubOfATurnedPictureAsItTurns) {
    AddPoint("P", {512.0f, 220.0f});
    const Gear gear = AddGear("G", {512.0f, 340.0f}, {0.0f}, {"P"});
    // With the pivot in the middle of a 200 x 200 picture, the hub is away from the picture's
    // corner. A centre placed without regard to the pivot would swing round as the gear turns.
    gear->SetPivot({100.0f, 100.0f});
    gear->SetWidth(200.0f);
    gear->SetHeight(200.0f);
    gear->SetRotation(kHalfPi);
    // Neither AttachPaths nor Start has run here: a gear with an outer point already has its
    // centre when asked.
    const Point center = gear->GetCenterPathpoint();
    ASSERT_TRUE(center);
    const vec2 hub = gear->GetPositionAbsolute();
    EXPECT_NEAR(center->GetPositionAbsolute().x, hub.x, 1e-3f);
    EXPECT_NEAR(center->GetPositionAbsolute().y, hub.y, 1e-3f);
    gear->Rotate(kHalfPi);
    EXPECT_NEAR(center->GetPositionAbsolute().x, hub.x, 1e-3f);
    EXPECT_NEAR(center->GetPositionAbsolute().y, hub.y, 1e-3f);
}

// A gear at (300, 300) with spokes up and right to U and R; U continues up to Top, R has
// nothing beyond. A-B along the bottom drives the gear by a quarter turn.
class GearsBoardTest : public GearsLabyrinthM2Test {
protected:
    void SetUp() override {
        GearsLabyrinthM2Test::SetUp();
        AddPoint("A", {100.0f, 500.0f});
        AddPoint("B", {300.0f, 500.0f});
        AddPoint("U", {300.0f, 200.0f});
        AddPoint("R", {400.0f, 300.0f});
        AddPoint("Top", {300.0f, 100.0f});
        Link("A", "B");
        Link("U", "Top");
        // Both spokes meet their points at rotation 0: the path at 0 points up at U, the one at a
        // quarter turn points right at R. Tests that turn the gear rely on this starting match.
        gear = AddGear("Gear", {300.0f, 300.0f}, {0.0f, kHalfPi}, {"U", "R"});
        Activation(gear, "A", "B", kHalfPi);
        for (const char* event : {CGearsLabyrinthGearM2::kRotateStartEvent, CGearsLabyrinthGearM2::kRotateEndEvent,
                                  CGearsLabyrinthGearM2::kDirChangedEvent})
            LogEvent(gear, event);
    }
    Gear gear;
};

TEST_F(GearsBoardTest, TheStartJoinsTheSpokesAndATurnCutsThemUntilItEnds) {
    // The handle starts on Top, away from A-B, so the gear is not already turning and the test can
    // drive it by hand.
    AddHandle("H", "Top", "A");
    Start();
    const Point center = gear->GetCenterPathpoint();
    ASSERT_TRUE(center);
    EXPECT_EQ(Segments(), "AB UTop UGear_PathPoint RGear_PathPoint");
    EXPECT_EQ(Neighbours(*center), (std::vector<std::string>{"U", "R"}));
    // The visited marks belong to one walk through the connected gears, so they are cleared before
    // the next one; the gear then counts as not yet reached when its turn begins or ends.
    game->ClearVisited();
    // The argument is the progress at which the turn starts. Later progress is measured against
    // it, so beginning turns the gear by nothing.
    gear->BeginRotation(0.0f);
    EXPECT_EQ(TakeLog(), (GameKitLog{"On Rotate Start"}));
    EXPECT_TRUE(gear->IsDuringRotation());
    EXPECT_EQ(Segments(), "AB UTop") << "both spokes cut with their segments";
    EXPECT_TRUE(Neighbours(*center).empty());
    EXPECT_EQ(Neighbours(*points["U"]), (std::vector<std::string>{"Top"}));
    // Half a quarter turn: no path angle meets an outer point at the end of the turn.
    game->ClearVisited();
    // Half of the quarter turn leaves the spokes at 45 and 135 degrees, while U and R lie at 0 and
    // 90: both are 45 degrees off, far outside the five allowed.
    gear->ApplySegmentProgress(0.5f, game->FindLinkByEnds(points["A"].get(), points["B"].get()));
    EXPECT_NEAR(gear->GetRotation(), kHalfPi / 2.0f, 1e-5f);
    game->ClearVisited();
    gear->EndRotation();
    EXPECT_EQ(TakeLog(), (GameKitLog{"On Rotate End"}));
    EXPECT_EQ(Segments(), "AB UTop");
    // A full quarter: the up spoke now points right, the right one down.
    game->ClearVisited();
    gear->BeginRotation(0.5f);
    game->ClearVisited();
    // The gear adds the change of progress times the amount. It stands at 45 degrees with progress
    // 0.5, so going down to 0 takes it back to 0 degrees, and going up to 1 then takes it to 90.
    gear->ApplySegmentProgress(0.0f, game->FindLinkByEnds(points["A"].get(), points["B"].get()));
    game->ClearVisited();
    gear->ApplySegmentProgress(1.0f, game->FindLinkByEnds(points["A"].get(), points["B"].get()));
    game->ClearVisited();
    gear->EndRotation();
    EXPECT_NEAR(gear->GetRotation(), kHalfPi, 1e-5f);
    // The spokes now point at 90 and 180 degrees. R lies at 90 and is joined again, this time by
    // the spoke that used to point up; U at 0 has no spoke.
    EXPECT_EQ(Segments(), "AB UTop RGear_PathPoint");
    EXPECT_EQ(Neighbours(*center), (std::vector<std::string>{"R"}));
}

TEST_F(GearsBoardTest, AReversalFiresTheDirectionEventOnceAndAStrangeSegmentTurnsNothing) {
    AddHandle("H", "A", "Top");
    Start();
    // Looked up after Start, since the start makes the segments.
    const auto ab = game->FindLinkByEnds(points["A"].get(), points["B"].get());
    game->ClearVisited();
    gear->BeginRotation(0.0f);
    EXPECT_TRUE(gear->GetRotationDirection()) << "from the start the turn goes forwards";
    TakeLog();
    // The progress rises to 0.5 and then falls twice. The step to 0.25 is the one reversal; the
    // step to 0.1 goes on in the same direction and fires nothing more.
    for (float p : {0.1f, 0.3f, 0.5f, 0.25f, 0.1f})
        gear->ApplySegmentProgress(p, ab);
    EXPECT_EQ(TakeLog(), (GameKitLog{"On Rotate Dir Changed"}));
    EXPECT_FALSE(gear->GetRotationDirection());
    // The five changes add up to the last progress, so the gear stands at a tenth of the quarter
    // turn however the progress went there.
    EXPECT_NEAR(gear->GetRotation(), 0.1f * kHalfPi, 1e-5f);
    // Clamped; the same progress again changes nothing.
    gear->ApplySegmentProgress(-3.0f, ab);
    EXPECT_EQ(gear->GetLastRotation(), 0.0f);
    EXPECT_NEAR(gear->GetRotation(), 0.0f, 1e-5f);
    // A segment that names no activation segment of the gear turns it by nothing, but still
    // follows the progress.
    const auto other = game->FindLinkByEnds(points["U"].get(), points["Top"].get());
    ASSERT_TRUE(other);
    gear->ApplySegmentProgress(0.75f, other);
    EXPECT_NEAR(gear->GetRotation(), 0.0f, 1e-5f);
    EXPECT_EQ(gear->GetLastRotation(), 0.75f);
    // Going from 0 up to 0.75 reverses the backward motion, so the direction event fires although
    // this segment turns the gear by nothing.
    EXPECT_EQ(TakeLog(), (GameKitLog{"On Rotate Dir Changed"}));
}

TEST_F(GearsBoardTest, ConnectedGearsTurnByTheirMultipliersOncePerWalkAndSetTheirTimelines) {
    const Gear second = AddGear("Second", {600.0f, 300.0f}, {}, {});
    const Gear third = AddGear("Third", {800.0f, 300.0f}, {}, {});
    // The second gear mirrors the first. The third takes half of the second's turn, so half
    // progress gives 45, -45 and -22.5 degrees.
    Connect(gear, second, -1.0f);
    const auto timeline = Make<CGearsM2Scenario>("Timeline", game);
    const auto toThird = Connect(second, third, 0.5f);
    SetRef(*toThird, "Connection Scenario", timeline);
    // A cycle back to the first gear: each walk still visits every gear once.
    Connect(third, gear, 1.0f);
    AddHandle("H", "A", "Top");
    Start();
    const auto ab = game->FindLinkByEnds(points["A"].get(), points["B"].get());
    game->ClearVisited();
    // Begun on the first gear alone; the walk along the connections puts the other two into
    // rotation as well, and EndRotation below ends them the same way.
    gear->BeginRotation(0.0f);
    EXPECT_TRUE(second->IsDuringRotation());
    EXPECT_TRUE(third->IsDuringRotation());
    gear->ApplySegmentProgress(0.5f, ab);
    EXPECT_NEAR(gear->GetRotation(), kHalfPi * 0.5f, 1e-5f);
    EXPECT_NEAR(second->GetRotation(), -kHalfPi * 0.5f, 1e-5f) << "the other way by the same amount";
    EXPECT_NEAR(third->GetRotation(), -kHalfPi * 0.25f, 1e-5f) << "both multipliers";
    EXPECT_EQ(timeline->computed, 1);
    EXPECT_EQ(timeline->applied, (std::vector<float>{2.0f})) << "the progress times the 4 seconds";
    gear->ApplySegmentProgress(1.0f, ab);
    EXPECT_NEAR(second->GetRotation(), -kHalfPi, 1e-5f);
    EXPECT_EQ(timeline->computed, 1) << "the duration is computed once";
    EXPECT_EQ(timeline->applied, (std::vector<float>{2.0f, 4.0f}));
    game->ClearVisited();
    gear->EndRotation();
    EXPECT_FALSE(second->IsDuringRotation());
    EXPECT_FALSE(third->IsDuringRotation());
}

TEST_F(GearsBoardTest, TheRotationSoundPlaysAtMostOncePerSoundLength) {
    RecordingSoundHook sounds;
    SetText(*gear, "Rotation sound", "gear.wav");
    SetText(*gear, "Sound length", "0.5");
    AddHandle("H", "A", "Top");
    Start();
    const auto ab = game->FindLinkByEnds(points["A"].get(), points["B"].get());
    game->ClearVisited();
    gear->BeginRotation(0.0f);
    // Turning every frame for two seconds: a play after each full half second.
    for (int frame = 1; frame <= 128; ++frame) {
        // Each frame adds 1/256, so the gear turns in all 128 frames and ends at progress 0.5,
        // half its quarter turn. The sound is requested throughout, and what limits it is the
        // sound length.
        gear->ApplySegmentProgress(static_cast<float>(frame) / 256.0f, ab);
        gear->Update(kFrameTime);
    }
    EXPECT_EQ(sounds.played, (std::vector<std::string>(3, "gear.wav")));
    // Standing still requests nothing.
    for (int frame = 0; frame < 64; ++frame)
        gear->Update(kFrameTime);
    EXPECT_EQ(sounds.played.size(), 3u);
    // A single step of turning after a second of standing still. The sound length has long run
    // out, so the next Update plays at once.
    gear->ApplySegmentProgress(0.9f, ab);
    gear->Update(kFrameTime);
    EXPECT_EQ(sounds.played.size(), 4u) << "the first request after the pause";
}

// Segments and routes.

TEST_F(GearsLabyrinthM2Test, PointsNamingEachOtherGiveOneSegmentAndABackwardsActivationIsReversed) {
    AddPoint("A", {0.0f, 0.0f});
    AddPoint("B", {100.0f, 0.0f});
    AddPoint("C", {200.0f, 0.0f});
    AddPoint("D", {300.0f, 0.0f});
    // A and B name each other, yet one segment must come out of it, running from A to B as the
    // first of the two links says.
    Link("A", "B");
    Link("B", "A");
    Link("B", "C");
    Link("C", "D");
    const Gear first = AddGear("First", {0.0f, 200.0f}, {}, {});
    Activation(first, "B", "A", 1.0f);
    Activation(first, "C", "D", 1.0f);
    // No link joins A and D directly, so this activation finds no segment to drive and must
    // neither add one nor disturb the others.
    Activation(first, "A", "D", 1.0f);
    const Gear later = AddGear("Later", {0.0f, 400.0f}, {}, {});
    // Names the same two points as the first gear's C to D, but the other way round. It takes over
    // both the gear and the sense of the turn, so C-D ends up reversed.
    Activation(later, "D", "C", 2.0f);
    AddHandle("H", "A", "D");
    Start();
    EXPECT_EQ(Segments(), "AB BC CD");
    const auto& segments = game->GetSegments();
    EXPECT_TRUE(segments[0]->reversed) << "authored from B to A";
    EXPECT_EQ(segments[0]->gear.lock(), first);
    EXPECT_FALSE(segments[1]->gear.lock()) << "B-C drives nothing";
    EXPECT_EQ(segments[2]->gear.lock(), later) << "a later gear naming the same segment wins";
    EXPECT_TRUE(segments[2]->reversed);
    EXPECT_EQ(segments[1]->GetLength(), 100.0f);
}

TEST_F(GearsLabyrinthM2Test, TheSearchTakesASegmentReachedBelowTheLimitHoweverLongButNothingBeyondIt) {
    // The handle on A-B; B lies 140 from A, C 300 beyond B, D beyond C. E hangs off B.
    AddPoint("A", {0.0f, 0.0f});
    AddPoint("B", {140.0f, 0.0f});
    AddPoint("C", {440.0f, 0.0f});
    AddPoint("D", {540.0f, 0.0f});
    AddPoint("E", {140.0f, 5.0f});
    AddPoint("F", {140.0f, 100.0f});
    Chain({"A", "B", "C", "D"});
    Chain({"B", "E", "F"});
    const Handle handle = AddHandle("H", "A", "D");
    Start();
    // Distances run along the links from the handle at A: B-C and B-E are reached at 140 and E-F
    // at 145. B-C is taken although it is 300 long, but its far end C lies at 440, beyond the
    // limit, so C-D stays out.
    game->UpdateTarget(*handle);
    // E-F is reached at 145 (140 + 5) and taken; its far end at 240 searches no further.
    EXPECT_EQ(Candidates(), "AB BC BE EF");
    EXPECT_EQ(SegmentName(game->GetTargetSegment()), "AB") << "the pointer rests on the handle";
    // A wider limit reaches C-D; a change takes effect at the next search.
    SetText(*game, "Search Path Distance", "450");
    game->UpdateTarget(*handle);
    EXPECT_EQ(Candidates(), "AB BC BE EF") << "kept until cleared";
    // Once the kept candidates are dropped, the search reads the new limit of 450. C at 440 is now
    // below it, which lets C-D in.
    game->ClearSearch();
    game->UpdateTarget(*handle);
    EXPECT_EQ(Candidates(), "AB BC BE CD EF") << "in the order the segments were made";
    // Dragged to the far end: the search starts at the pointer's distances from A and B
    // (530 and 390), so C-D is out of reach again; the route to B-C runs to its near end.
    DragTo(handle, {530.0f, 0.0f});
    // No ClearSearch is needed after a new drag. B now counts as 390 away, so E-F is reached at
    // 395, below 450, but C would be at 390 + 300 = 690 and C-D drops out.
    game->UpdateTarget(*handle);
    EXPECT_EQ(Candidates(), "AB BC BE EF");
    // The pointer at 530 lies on C-D itself, but that is no candidate. The nearest one is B-C,
    // whose end C is 90 away.
    EXPECT_EQ(SegmentName(game->GetTargetSegment()), "BC");
    EXPECT_EQ(Route(), "B");
}

TEST_F(GearsLabyrinthM2Test, TheRouteStopsShortOfRunningAlongTheTargetAndEqualDistancesKeepTheirOrder) {
    // A to D either through B or through C, both 100 + 100; A lists B first.
    AddPoint("A", {0.0f, 0.0f});
    AddPoint("B", {100.0f, 0.0f});
    AddPoint("C", {0.0f, 100.0f});
    AddPoint("D", {100.0f, 100.0f});
    AddPoint("E", {200.0f, 100.0f});
    // The order of these two links decides the tie below, since both ways to D are 200 long.
    Link("A", "B");
    Link("A", "C");
    Link("B", "D");
    Link("C", "D");
    Link("D", "E");
    AddHandle("H", "A", "E");
    Start();
    const Point a = points["A"], b = points["B"], c = points["C"], d = points["D"], e = points["E"];
    // Equal keys do not overwrite each other: B, taken out first, leads the way.
    EXPECT_TRUE(game->FindPath(a, e, nullptr));
    EXPECT_EQ(Route(), "BDE");
    game->ClearSearch();
    // Arriving at E over the target D-E: the route ends at D.
    EXPECT_TRUE(game->FindPath(a, e, game->FindLinkByEnds(d.get(), e.get()).get()));
    EXPECT_EQ(Route(), "BD");
    game->ClearSearch();
    // A direct link to the target's end that is the target itself adds nothing.
    EXPECT_TRUE(game->FindPath(d, e, game->FindLinkByEnds(d.get(), e.get()).get()));
    EXPECT_EQ(Route(), "");
    EXPECT_TRUE(game->FindPath(d, e, nullptr));
    EXPECT_EQ(Route(), "E");
    game->ClearSearch();
    // From B to C the way is B-A-C, whose last step is the target A-C: it ends at A.
    EXPECT_TRUE(game->FindPath(b, c, game->FindLinkByEnds(a.get(), c.get()).get()));
    EXPECT_EQ(Route(), "A");
    game->ClearSearch();
    // A start equal to the goal, a missing point and a point outside the graph are all refused,
    // and the route is still empty afterwards.
    EXPECT_FALSE(game->FindPath(a, a, nullptr));
    EXPECT_FALSE(game->FindPath(nullptr, a, nullptr));
    // Added after the start and linked to nothing, so the graph made by Start does not hold it.
    const Point lone = AddPoint("Lone", {900.0f, 900.0f});
    EXPECT_FALSE(game->FindPath(a, lone, nullptr)) << "not in the graph";
    EXPECT_EQ(Route(), "");
}

TEST_F(GearsBoardTest, AHandleOnASpokeThatIsCutFliesToItsOuterPointAndStandsThere) {
    // The handle starts at R, whose first segment is the spoke R-centre.
    const Handle handle = AddHandle("H", "R", "Top");
    Start();
    ASSERT_EQ(SegmentName(handle->GetCurrentSegment()), "RGear_PathPoint");
    // Half-way along the spoke between R at (400, 300) and the centre at (300, 300). Only the
    // position changes; the handle keeps R as its point and the spoke as its segment.
    handle->SetPositionAbsolute({350.0f, 300.0f});
    game->ClearVisited();
    gear->BeginRotation(0.0f);
    EXPECT_FALSE(handle->GetCurrentSegment()) << "no segment";
    EXPECT_EQ(Name(handle->GetCurrentPathpoint()), "R");
    EXPECT_TRUE(handle->IsFlightActive());
    // The frames are 1/64 of a second: six make 0.094 s and seven 0.109 s, so the flight has to
    // end between the two.
    RunFrames(6);
    EXPECT_TRUE(handle->IsFlightActive()) << "0.094 s";
    RunFrames(1);
    EXPECT_FALSE(handle->IsFlightActive()) << "0.109 s";
    EXPECT_EQ(handle->GetPositionAbsolute().x, 400.0f);
    EXPECT_EQ(handle->GetPositionAbsolute().y, 300.0f);
}

// The handle.

TEST_F(GearsLabyrinthM2Test, ADraggedHandleMovesEightUnitsAFrameAndLandsExactlyOnThePointAhead) {
    AddPoint("A", {0.0f, 0.0f});
    AddPoint("B", {100.0f, 0.0f});
    AddPoint("C", {100.0f, 200.0f});
    Chain({"A", "B", "C"});
    const Handle handle = AddHandle("H", "A", "C");
    Start();
    // 400 units a second over steps of 0.02 s give the 8 units a frame used in the tests of the
    // handle's motion.
    EXPECT_EQ(game->GetVelocity(), 400.0f);
    DragTo(handle, {100.0f, 150.0f});
    for (int frame = 1; frame <= 12; ++frame) {
        handle->Update(0.02f);
        ASSERT_NEAR(handle->GetPositionAbsolute().x, 8.0f * static_cast<float>(frame), 1e-3f) << frame;
        ASSERT_EQ(Name(handle->GetCurrentPathpoint()), "A") << frame;
    }
    // After twelve frames the handle is at 96. A full step would reach 104, so it is cut to the 4
    // left, and the other 4 are not spent on the next segment: y stays 0.
    handle->Update(0.02f);
    EXPECT_EQ(handle->GetPositionAbsolute().x, 100.0f) << "4 short of B: on it exactly";
    EXPECT_EQ(handle->GetPositionAbsolute().y, 0.0f);
    EXPECT_EQ(Name(handle->GetCurrentPathpoint()), "B");
    EXPECT_EQ(TakeLog(), GameKitLog{}) << "B is reached, not yet passed";
    // Leaving B for the next segment is what fires its passed event. This frame starts on the
    // point, so the whole 8 units go down B-C.
    handle->Update(0.02f);
    EXPECT_EQ(SegmentName(handle->GetCurrentSegment()), "BC");
    EXPECT_EQ(TakeLog(), (GameKitLog{"passed B"}));
    EXPECT_NEAR(handle->GetPositionAbsolute().y, 8.0f, 1e-3f);
    // Dragged beyond the end of its segment, it stops on the end point.
    DragTo(handle, {100.0f, 600.0f});
    ASSERT_TRUE(StepUntil(handle, 0.02f, [&] { return handle->GetCurrentPathpoint() == points["C"]; }));
    // Ten more frames with the pointer 400 below C would show any creeping past the end.
    for (int frame = 0; frame < 10; ++frame)
        handle->Update(0.02f);
    EXPECT_EQ(handle->GetPositionAbsolute().y, 200.0f);
    EXPECT_TRUE(game->IsFinished()) << "C is the skip point";
}

TEST_F(GearsLabyrinthM2Test, PartWayAlongASegmentTheHandleFirstReturnsToItsPoint) {
    AddPoint("A", {0.0f, 0.0f});
    AddPoint("B", {100.0f, 0.0f});
    AddPoint("D", {0.0f, 100.0f});
    Link("A", "B");
    Link("A", "D");
    const Handle handle = AddHandle("H", "A", "D");
    Start();
    // Only the position is moved; the handle still belongs to A and to the segment A-B, now
    // half-way along it.
    handle->SetPositionAbsolute({50.0f, 0.0f});
    DragTo(handle, {0.0f, 150.0f});
    handle->Update(0.02f);
    EXPECT_NEAR(handle->GetPositionAbsolute().x, 42.0f, 1e-3f) << "back towards A";
    EXPECT_EQ(handle->GetPositionAbsolute().y, 0.0f);
    // Steps of 8 bring it from 42 down to 2 and then onto A. The first frame with y above 0 must
    // find x at exactly 0, which rules out cutting the corner towards D.
    ASSERT_TRUE(StepUntil(handle, 0.02f, [&] { return handle->GetPositionAbsolute().y > 0.0f; }));
    EXPECT_EQ(handle->GetPositionAbsolute().x, 0.0f) << "down A-D only from A";
    EXPECT_EQ(SegmentName(handle->GetCurrentSegment()), "AD");
    ASSERT_TRUE(StepUntil(handle, 0.02f, [&] { return game->IsFinished(); }));
    EXPECT_EQ(handle->GetPositionAbsolute().y, 100.0f) << "on D, the skip point, though the pointer is beyond";
}

TEST_F(GearsLabyrinthM2Test, OnlyTheSkipPointAsksForTheWinAndRequireManualFinishWaitsForAScript) {
    AddPoint("A", {0.0f, 0.0f});
    AddPoint("B", {100.0f, 0.0f});
    AddPoint("C", {200.0f, 0.0f});
    Chain({"A", "B", "C"});
    const Handle first = AddHandle("H1", "A", "C");
    // The two handles swap ends, so each one's start is the other's goal and neither is at home
    // when the game begins.
    const Handle second = AddHandle("H2", "C", "A");
    SetText(*game, "Require manual finish", "1");
    Start();
    EXPECT_EQ(Name(first->GetPrevPathpoint()), "A");
    first->SetCurrentPathpoint(points["C"]);
    second->SetCurrentPathpoint(points["A"]);
    EXPECT_FALSE(game->IsFinished()) << "waits for a script";
    // Lifting the flag wins nothing by itself. The win is checked as a handle gets its point, so
    // both are moved away to B and brought home again, one after the other.
    SetText(*game, "Require manual finish", "0");
    second->SetCurrentPathpoint(points["B"]);
    first->SetCurrentPathpoint(points["B"]);
    first->SetCurrentPathpoint(points["C"]);
    EXPECT_FALSE(game->IsFinished()) << "H2 is not home";
    second->SetCurrentPathpoint(points["A"]);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_TRUE(first->IsNoInput());
    EXPECT_TRUE(second->IsNoInput());
    // The earlier arrivals, with the flag set or with one handle away, must not have fired the
    // event; just the last one does.
    EXPECT_EQ(std::count(log.begin(), log.end(), "OnFinished"), 1);
    // Finished, the handles no longer move.
    first->SetPositionAbsolute({150.0f, 0.0f});
    DragTo(first, {0.0f, 0.0f});
    first->Update(0.02f);
    EXPECT_EQ(first->GetPositionAbsolute().x, 150.0f);
}

TEST_F(GearsBoardTest, EnteringAnActivationSegmentAtItsEndStartsTheTurnAtOneAndSlidingBackTurnsItBack) {
    // B is the far end of A-B, so the gear's turn is entered at progress 1 and can only go
    // backwards from there.
    const Handle handle = AddHandle("H", "B", "A");
    // Its turn starts from where the handle was placed, before it is moved to its start.
    handle->SetPosition({300.0f, 500.0f});
    Start();
    EXPECT_EQ(SegmentName(handle->GetCurrentSegment()), "AB");
    EXPECT_TRUE(gear->IsDuringRotation());
    EXPECT_EQ(gear->GetLastRotation(), 1.0f);
    EXPECT_FALSE(gear->GetRotationDirection());
    // Entering the turn at 1 does not turn the gear by the whole amount: the entry progress is the
    // zero from which changes are counted.
    EXPECT_EQ(gear->GetRotation(), 0.0f);
    DragTo(handle, {100.0f, 500.0f});
    // Five steps of 8 make 40 units. The progress falls by 40 / 200 = 0.2, and the gear goes to
    // -18 degrees, below the rotation it started with.
    for (int frame = 0; frame < 5; ++frame)
        handle->Update(0.02f);
    // 40 of the 200 back: the progress is 0.8, the gear a fifth of a quarter back.
    EXPECT_NEAR(gear->GetLastRotation(), 0.8f, 1e-4f);
    EXPECT_NEAR(gear->GetRotation(), -0.2f * kHalfPi, 1e-4f);
    // Released part way, the gear keeps its part of the turn.
    SDragGestureEventInfo info;
    info.position = handle->GetPositionAbsolute();
    handle->DragEnd(info);
    RunFrames(5);
    EXPECT_NEAR(gear->GetRotation(), -0.2f * kHalfPi, 1e-4f);
    // The handle still stands on the driving segment, so the turn stays open and a new drag can
    // carry on from there. Letting go is not the end of a turn; leaving the segment is.
    EXPECT_TRUE(gear->IsDuringRotation());
}

TEST_F(GearsBoardTest, WhileTheHierarchyFinishesAllAnimationsNoTurnBeginsOrEnds) {
    const Handle handle = AddHandle("H", "U", "Top");
    Start();
    ASSERT_EQ(SegmentName(handle->GetCurrentSegment()), "UTop");
    const auto ab = game->FindLinkByEnds(points["A"].get(), points["B"].get());
    const auto probe = Make<CGearsM2FlushProbe>("Probe", game);
    // Runs from within the finishing pass, when the probe is told to stop. The segment is still
    // taken over there; just the turn that normally goes with it is left out.
    probe->step = [&] { handle->SetCurrentSegment(ab); };
    hierarchy->FinishAllAnimations(nullptr, 0, false);
    EXPECT_EQ(handle->GetCurrentSegment(), ab);
    EXPECT_FALSE(gear->IsDuringRotation()) << "no turn began";
    // The first pass disarmed the probe. Without arming it again the second pass would have
    // nothing to stop and the step would not run.
    probe->armed = true;
    probe->step = [&] { handle->SetCurrentSegment(nullptr); };
    // The handle still holds A-B from the first pass. Clearing it makes the next line a real
    // change of segment, which outside a pass begins the turn that the second pass must leave
    // open.
    handle->SetCurrentSegment(nullptr);
    handle->SetCurrentSegment(ab);
    ASSERT_TRUE(gear->IsDuringRotation());
    hierarchy->FinishAllAnimations(nullptr, 0, false);
    EXPECT_FALSE(handle->GetCurrentSegment());
    EXPECT_TRUE(gear->IsDuringRotation()) << "no turn ended";
}

// The minigame.

TEST_F(GearsBoardTest, SolveSnapsTheHandlesAndTurnsOnlyTheGearsThatRotateOnSkip) {
    // The counterpart to the board's gear: it has a skip rotation too, but not the flag, so the
    // skip must leave it at 0.3.
    const Gear still = AddGear("Still", {600.0f, 300.0f}, {}, {});
    still->SetRotation(0.3f);
    SetText(*gear, "Rotate on skip", "1");
    gear->FindProperty("Skip rotation", "")->SetText("1.25");
    SetText(*still, "Skip rotation", "2");
    // Starting on B puts the handle on the driving segment, so the skip meets a turn in progress
    // and has to end it.
    const Handle handle = AddHandle("H", "B", "Top");
    Start();
    ASSERT_TRUE(gear->IsDuringRotation());
    game->Skip();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_TRUE(handle->IsNoInput());
    EXPECT_EQ(handle->GetPositionAbsolute().x, 300.0f);
    // The handle is placed on Top, its skip point, without walking the route.
    EXPECT_EQ(handle->GetPositionAbsolute().y, 100.0f);
    EXPECT_EQ(Name(handle->GetCurrentPathpoint()), "B") << "its point stays";
    EXPECT_FALSE(gear->IsDuringRotation());
    EXPECT_NEAR(gear->GetRotation(), 1.25f, 1e-5f);
    EXPECT_EQ(still->GetRotation(), 0.3f);
}

TEST_F(GearsBoardTest, AResetGetsTheFrameworksAnswer) {
    struct Comment final : CHierarchyObject, ICommentTarget {
        const std::string& GetCommentType() const override { return type; }
        void ShowCommentText(const std::string& preset, const std::string& key, float) override {
            shown.push_back(preset + "|" + key);
        }
        bool GetPresetFont(const std::string&, std::string&) override { return false; }
        std::string type = "Minor";
        std::vector<std::string> shown;
    };
    struct Comments final : ICommentService {
        // Puts itself in place of the current comment service for as long as the object lives. The
        // destructor gives the previous one back, so later tests are not left with a pointer to
        // this local.
        Comments() : previous(GetCommentService()) { SetCommentService(this); }
        ~Comments() override { SetCommentService(previous); }
        void HideAllComments() override {}
        void SetVoiceOversEnabled(bool) override {}
        bool GetMinorCommentFont(std::string&) override { return false; }
        // Answers to the name "Minor" alone, so a request for another kind of comment would record
        // nothing and fail the test.
        std::shared_ptr<CHierarchyObject> FindLiveComment(const std::string& name) override {
            return name == "Minor" ? comment : nullptr;
        }
        ICommentService* previous;
        std::shared_ptr<Comment> comment = std::make_shared<Comment>();
    } comments;
    const Handle handle = AddHandle("H", "A", "Top");
    Start();
    // Moved off its start first, so that a reset which did put the handle back would be noticed.
    handle->SetPositionAbsolute({200.0f, 500.0f});
    game->Reset();
    EXPECT_EQ(comments.comment->shown, (std::vector<std::string>{"Default|Reset function not implemented in this minigame"}));
    EXPECT_EQ(handle->GetPositionAbsolute().x, 200.0f) << "nothing moves";
}

TEST_F(GearsBoardTest, ASecondStartPlacesAHandleOnADrivingSegmentInItsMiddle) {
    // One handle stands on A-B, which drives the gear, the other on U-Top, which drives nothing;
    // the second start treats the two differently.
    const Handle driving = AddHandle("Driving", "A", "Top");
    const Handle plain = AddHandle("Plain", "U", "Top");
    Start();
    EXPECT_TRUE(game->IsInitialized());
    // 20 units above U, part way along its segment. If the second start put this handle back on
    // its point, y would read 200 instead of 180.
    plain->SetPositionAbsolute({300.0f, 180.0f});
    driving->SetPositionAbsolute({100.0f, 500.0f});
    // Called straight on the running game, without Activate, so this is the second initialisation
    // alone.
    game->InitMinigame();
    EXPECT_EQ(driving->GetPositionAbsolute().x, 200.0f) << "the middle of A-B";
    EXPECT_EQ(driving->GetPositionAbsolute().y, 500.0f);
    EXPECT_TRUE(gear->IsDuringRotation());
    // A-B runs from x = 100 to 300, so the middle is 200 and the progress 0.5, which makes 45
    // degrees of the quarter turn.
    EXPECT_NEAR(gear->GetRotation(), kHalfPi / 2.0f, 1e-5f) << "half the turn";
    EXPECT_EQ(plain->GetPositionAbsolute().y, 180.0f) << "an ordinary segment moves nothing";
    EXPECT_EQ(Name(plain->GetCurrentPathpoint()), "U");
}

TEST_F(GearsLabyrinthM2Test, ABoardStartingOnItsSkipPointsIsWonOncePlayBegins) {
    AddPoint("A", {0.0f, 0.0f});
    AddPoint("B", {100.0f, 0.0f});
    Link("A", "B");
    const Handle handle = AddHandle("H", "A", "A");
    for (auto& [name, point] : points)
        point->OnLoaded();
    // Done apart from Activate, instead of through Start(), so that the state between the two can
    // be looked at: the handle is already on its goal and must still take input.
    game->InitMinigame();
    EXPECT_FALSE(handle->IsNoInput()) << "nothing taken away before the start";
    game->Activate();
    EXPECT_TRUE(game->IsActive());
    // One frame is run before the win is looked for; no drag and no change of point is needed.
    RunFrames(1);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_TRUE(handle->IsNoInput());
    EXPECT_EQ(std::count(log.begin(), log.end(), "OnFinished"), 1);
}

TEST_F(GearsLabyrinthM2Test, AZeroLengthSegmentHasProgressZeroAndTurnsNothing) {
    // A and B lie on the same spot but are still two linked points, so a segment of length 0 is
    // made between them.
    AddPoint("A", {50.0f, 50.0f});
    AddPoint("B", {50.0f, 50.0f});
    AddPoint("C", {50.0f, 150.0f});
    Chain({"A", "B", "C"});
    const Gear gear = AddGear("Gear", {300.0f, 300.0f}, {}, {});
    Activation(gear, "B", "A", 1.0f);
    const Handle handle = AddHandle("H", "A", "C");
    Start();
    const auto ab = game->FindLinkByEnds(points["A"].get(), points["B"].get());
    ASSERT_TRUE(ab && ab->reversed);
    // A projection divides by the segment's length, which is 0 here. The answer has to be a plain
    // 0 even for a pointer 20 units away.
    EXPECT_EQ(game->ProjectOnSegment({70.0f, 50.0f}, *ab), 0.0f);
    EXPECT_TRUE(gear->IsDuringRotation());
    EXPECT_EQ(gear->GetLastRotation(), 1.0f) << "reversed: 1 - 0";
    DragTo(handle, {50.0f, 150.0f});
    // 60 frames of 8 units are far more than the 100 to C. The finite checks in each frame catch a
    // NaN where it first appears, before it spreads into later positions.
    for (int frame = 0; frame < 60; ++frame) {
        handle->Update(0.02f);
        ASSERT_TRUE(std::isfinite(gear->GetRotation())) << frame;
        ASSERT_TRUE(std::isfinite(handle->GetPositionAbsolute().x)) << frame;
    }
    // The activation's amount is 1, but the progress cannot change along a segment without length,
    // so crossing it adds nothing.
    EXPECT_EQ(gear->GetRotation(), 0.0f);
    EXPECT_TRUE(game->IsFinished());
}

// The editor loads a board without making centres or joining spokes.
class GearsLabyrinthM2EditorTest : public GameKit {
protected:
    // The same kit on an editor hierarchy; that is the one difference from the play tests that
    // matters here.
    GearsLabyrinthM2EditorTest() : GameKit(HierarchyKind::Editor) {}
};

TEST_F(GearsLabyrinthM2EditorTest, AGearMakesNoCentreInTheEditor) {
    CGearsLabyrinthGearM2::StaticClassInfo();
    CGLPathpointM2::StaticClassInfo();
    const auto gear = Make<CGearsLabyrinthGearM2>("Gear");
    const auto outer = Make<CGLPathpointM2>("P");
    // Straight above the gear with a path angle of 0: in play this pair is joined, so the missing
    // centre is due to the editor and not to the angles.
    outer->SetPosition({0.0f, -100.0f});
    gear->GetInputPathAngles() = {0.0f};
    reference_ptr<CGLPathpointM2> entry;
    entry = outer;
    gear->GetConnectedPathpoints().push_back(entry);
    gear->AttachPaths();
    EXPECT_FALSE(gear->GetCenterPathpoint());
    EXPECT_TRUE(gear->GetChildren().empty());
    EXPECT_EQ(outer->GetNeighbourCount(), 0);
    // The group entries offer their classes to the editor.
    const auto field = gear->GetClassTypeInfo()->FindField(CGearsLabyrinthGearM2::kActivationSegmentsName);
    ASSERT_TRUE(field);
    // Any bit of the mask is enough: the field has to carry an editor kind, whichever one it is.
    EXPECT_NE(field->GetFlags() & kFieldFlagEditorKind1, 0u);
}

} // namespace
} // namespace GearsLabyrinthM2Tests
} // namespace Velto::Test
