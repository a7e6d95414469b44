// The gears labyrinth without the demo: its path points' neighbour lists and editor look,
// the gears' turns, events and passages, the segments, the start hook over two lives, the
// handle's motion numbers, the passages of a handle (blocked, nearest, special, a single
// neighbour, a gear's carry, a repeated point), a vanished link and a zero-length segment,
// the skip, and the state fields through the XML object form.
#include "minigames/framework/minigame_fixture.h"

#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "io/xml_node_ex.h"
#include "minigames/framework/minigames_objects_library.h"
#include "minigames/standalone/gears_labyrinth_minigame.h"
#include "minigames/standalone/gears_labyrinth_pieces.h"
#include "reflection/field_property.h"
#include "scene/base_scene_2d.h"
#include "support/gfx_doubles.h"
#include "support/object_round_trip.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

using Point = std::shared_ptr<CGLPathpoint>;
// The gear's rotation is a float in radians while its setting is a whole number of degrees, so the
// tests hold the same turn in both units: 90 and this value, 45 and the next.
constexpr float kHalfPi = 1.5707964f;
constexpr float kQuarterPi = 0.7853982f;

// Builds a small board by hand: a scene, the minigame, one handle in its first slot, and whatever
// path points a test adds. The usual order is AddPoint, List, Start, DragTowards, and then either
// whole frames through RunFrames or direct calls of PassPathpoint and AdvanceHandle, which test
// one step without the rest of a frame.
class GearsLabyrinthTest : public MinigameKit {
protected:
    // An ASSERT returns only from the function it stands in, so a missing class info ends the
    // set-up here, before the scene, game and handle members are filled. Two tests also call this
    // a second time, after TearDown, to get a clean board within one test.
    void SetUp() override {
        for (const auto& info : {CGearsLabyrinthMinigame::StaticClassInfo(), CGLPathpoint::StaticClassInfo(),
                                 CGearsLabyrinthGear::StaticClassInfo(), CGearsLabyrinthHandle::StaticClassInfo()})
            ASSERT_TRUE(info);
        MinigameKit::SetUp();
        core.createXml = [] { return CreateXMLNode(); };
        scene = Make<CBaseScene2D>("Scene");
        scene->SetCameraPosition({0.0f, 0.0f});
        scene->SetCameraSize(scene->GetReferenceSize());
        game = Make<CGearsLabyrinthMinigame>("Gears", scene);
        handle = Make<CGearsLabyrinthHandle>("Handle", game);
        // Property names count the slots from 1 and the methods count them from 0: "Handle 1" is
        // the handle behind GetVelocity(0) and GetCurrentSegment(0).
        game->FindProperty("Handle 1", "")->SetGuid(handle->GetGuid());
    }
    // The log holds the event's name alone, so "OnPathpointPassed" does not tell which point
    // fired; tests ask GetCurrentPathpoint for that. A second point of the same name takes over
    // the entry in the map.
    Point AddPoint(const std::string& name, const vec2& at) {
        Point point = Make<CGLPathpoint>(name, game);
        point->SetPosition(at);
        LogEvent(point, "OnPathpointPassed");
        points[name] = point;
        return point;
    }
    // Writes the link in one direction only. The way back appears when the points are loaded, so
    // links have to be listed before LoadPoints or Start.
    static void List(const Point& from, const Point& to) {
        reference_ptr<CGLPathpoint> entry;
        entry = to;
        from->GetNextPathpoints().push_back(entry);
    }
    // The map is walked in name order, whatever order the points were made in. The order matters
    // where two points name each other, as the first test shows.
    void LoadPoints() {
        for (auto& [name, point] : points)
            point->OnLoaded();
    }
    // Loads the links first, because Activate runs the start hook that builds the segments from
    // them and places the handle. The name must belong to an added point: operator[] would insert
    // a null pointer for an unknown one, and it is dereferenced here. The log is emptied so that a
    // test sees only what it causes itself.
    void Start(const std::string& at) {
        LoadPoints();
        game->FindProperty("Start Pathpoint 1", "")->SetGuid(points[at]->GetGuid());
        game->Activate();
        TakeLog();
    }
    // Keeps the list's order and its duplicates, and shows a neighbour that no longer resolves as
    // "-" instead of dropping it.
    static std::vector<std::string> Neighbours(const CGLPathpoint& point) {
        std::vector<std::string> names;
        for (std::int32_t i = 0; i < point.GetNeighbourCount(); ++i)
            names.push_back(point.GetNeighbour(i) ? point.GetNeighbour(i)->GetName() : "-");
        return names;
    }
    // Joins the two end names of each segment, first end first, so A to B gives "AB ". Both ends
    // are dereferenced unchecked: call it only while every linked point exists.
    std::string SegmentText() const {
        std::string text;
        for (const auto& segment : game->GetSegments())
            text += segment->first.lock()->GetName() + segment->second.lock()->GetName() + " ";
        return text;
    }
    // The handle dragged towards the point: its recorded drag position.
    void DragTowards(const vec2& at) {
        // The drag starts on the handle's own position, so the pointer has no offset from it, and
        // it is never ended here. The handle therefore still counts as held in the steps that
        // follow.
        SDragGestureEventInfo info;
        info.position = handle->GetPositionAbsolute();
        handle->DragStart(info);
        info.position = at;
        handle->DragUpdate(info);
    }

    std::shared_ptr<CBaseScene2D> scene;
    std::shared_ptr<CGearsLabyrinthMinigame> game;
    std::shared_ptr<CGearsLabyrinthHandle> handle;
    // SetUp does not empty this map. A test that sets up twice relies on AddPoint overwriting the
    // entries of the earlier board.
    std::map<std::string, Point> points;
};

TEST_F(GearsLabyrinthTest, PathpointNeighboursAreTwoWayAfterLoadAndAnEditDropsTheBackLinks) {
    const Point a = AddPoint("A", {0.0f, 0.0f});
    const Point b = AddPoint("B", {100.0f, 0.0f});
    const Point c = AddPoint("C", {0.0f, 100.0f});
    // A and B name each other, C names A, and nothing names C. The links between A and B are
    // symmetrical but the expected lists are not: A loads first and sees B once, while B sees A
    // twice.
    List(a, b);
    List(b, a);
    List(c, a);
    LoadPoints();
    EXPECT_EQ(Neighbours(*a), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(Neighbours(*b), (std::vector<std::string>{"A", "A"})) << "two points naming each other";
    EXPECT_EQ(Neighbours(*c), (std::vector<std::string>{"A"}));
    // A has two neighbours, so index 2 is the first one past the end; it gives null and not a bad
    // access.
    EXPECT_FALSE(a->GetNeighbour(2));
    EXPECT_FALSE(a->IsVisible()) << "hidden in play";
    // The notification stands for an edit of A's own list in the editor. A is left with what it
    // lists itself, B; the entry that came from C's list is gone until the points are loaded
    // again.
    a->OnNotification(a->GetClassTypeInfo()->FindField("Next pathpoints"));
    EXPECT_EQ(Neighbours(*a), (std::vector<std::string>{"B"}));

    auto renderer = std::make_shared<StubGfxRenderer>();
    core.renderer = renderer;
    const auto library = CreateMinigamesLibrary(&core);
    SetMinigamesLibrary(library);
    // A still has B as a neighbour, so the empty list of lines shows that a point in play draws
    // none, not that there was nothing to draw.
    a->Update(kFrameTime);
    EXPECT_TRUE(renderer->debugLines.empty());
    // The same class in an editor hierarchy is visible, gets a texture and a size, and draws its
    // links.
    const std::shared_ptr<CHierarchy> editor = CreateHierarchy(true, false);
    editor->SetOwner(owner);
    const auto e1 = DynamicCast<CGLPathpoint>(editor->NewObject("E1", "CGLPathpoint", nullptr));
    const auto e2 = DynamicCast<CGLPathpoint>(editor->NewObject("E2", "CGLPathpoint", nullptr));
    List(e1, e2);
    // Only E1 is loaded and updated, and it lists one point, hence exactly one line below.
    e1->OnLoaded();
    EXPECT_TRUE(e1->IsVisible());
    EXPECT_EQ(e1->GetTextureName(), "_whitetex.png");
    EXPECT_EQ(e1->GetWidth(), 10.0f);
    EXPECT_TRUE(e1->IsPivotInCenter());
    e1->Update(kFrameTime);
    ASSERT_EQ(renderer->debugLines.size(), 1u);
    EXPECT_EQ(renderer->debugLines[0].colour.b, 1.0f);
    // The editor's objects go while the library is still set. The library was handed over through
    // a free function, so it is taken back before the local one goes out of scope.
    editor->Clear();
    SetMinigamesLibrary(nullptr);
}

TEST_F(GearsLabyrinthTest, GearsTurnWrapAndFireTheirEvents) {
    const auto gear = Make<CGearsLabyrinthGear>("Gear", game);
    const Point blocked = AddPoint("Block me", {0.0f, 0.0f});
    // This point belongs to no passage; the gear blocks it for as long as it turns and frees it at
    // the end.
    gear->FindProperty("Pathpoint to block", "")->SetGuid(blocked->GetGuid());
    for (const char* event : {"On Angle 0", "On Angle 90", "On Angle 180", "On Angle 270", "On Angle 45 135 225 315",
                              "On RotateLeft90 Start", "On RotateRight90 Start", "On RotateLeft45 Start",
                              "On RotateRight45 Start"})
        LogEvent(gear, event);
    // One turn as data: the setting before and after in degrees, the method to call, the signed
    // change of rotation in radians, and the events expected at the start and at the end.
    struct Case {
        const char* name;
        int from;
        void (CGearsLabyrinthGear::*turn)();
        int to;
        float step;
        const char* start;
        const char* end;
    };
    // The cases cross zero both ways: 270 + 90 wraps to 0, and 0 - 45 wraps to 315. The four odd
    // multiples of 45 share one end event, while 0, 90, 180 and 270 have one each.
    const Case cases[] = {
        {"right 90 from 270", 270, &CGearsLabyrinthGear::RotateRight90, 0, kHalfPi, "On RotateRight90 Start", "On Angle 0"},
        {"left 45 from 0", 0, &CGearsLabyrinthGear::RotateLeft45, 315, -kQuarterPi, "On RotateLeft45 Start",
         "On Angle 45 135 225 315"},
        {"left 90 from 90", 90, &CGearsLabyrinthGear::RotateLeft90, 0, -kHalfPi, "On RotateLeft90 Start", "On Angle 0"},
        {"right 45 from 135", 135, &CGearsLabyrinthGear::RotateRight45, 180, kQuarterPi, "On RotateRight45 Start",
         "On Angle 180"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gear->FindProperty("gear_current_setting", "")->SetText(std::to_string(c.from));
        // The rotation is set to a value that matches no setting. A turn must add its step to the
        // angle it finds: the first case ends at 1 + 1.5708 = 2.5708, although its setting becomes
        // 0.
        gear->SetRotation(1.0f);
        TakeLog();
        (gear.get()->*c.turn)();
        EXPECT_EQ(gear->GetSetting(), c.to);
        EXPECT_EQ(TakeLog(), (GameKitLog{c.start})) << "the start event at the call";
        EXPECT_TRUE(blocked->IsBlocked());
        EXPECT_TRUE(gear->IsAnimating());
        // The setting already shows the goal of the turn while the gear is still moving, so a
        // second turn accepted here would show up at once as another 90 degrees.
        gear->RotateRight90();
        EXPECT_EQ(gear->GetSetting(), c.to) << "ignored while turning";
        // A frame is 1/64 s, which a float holds exactly, so 32 frames add up to 0.5 s without
        // rounding. The turn ends on the first frame past that, the 33rd, at 0.515625 s.
        RunFrames(32);
        EXPECT_TRUE(gear->IsRotating()) << "exactly 0.5 s is not above it";
        EXPECT_TRUE(TakeLog().empty());
        RunFrames(1);
        EXPECT_FALSE(gear->IsRotating());
        EXPECT_FALSE(blocked->IsBlocked());
        EXPECT_EQ(TakeLog(), (GameKitLog{c.end}));
        EXPECT_NEAR(gear->GetRotation(), 1.0f + c.step, 1e-6f);
    }
    // The reversal turns the other way; during a turn it is used up by the ignored call.
    gear->FindProperty("gear_current_setting", "")->SetText("0");
    // From 0 a left turn would give 270; reversed, it gives 90 and fires the start event of the
    // right turn.
    gear->ChangeDirectionOfNextRotation();
    gear->RotateLeft90();
    EXPECT_EQ(gear->GetSetting(), 90);
    EXPECT_EQ(TakeLog(), (GameKitLog{"On RotateRight90 Start"}));
    gear->ChangeDirectionOfNextRotation();
    gear->RotateLeft90();
    EXPECT_FALSE(gear->FindProperty("change rotation direction", "")->GetText() == "1");
    EXPECT_EQ(gear->GetSetting(), 90);
    // Finishing the animations jumps to the end with the angle event.
    const float start = gear->GetRotation();
    // Four frames are 0.0625 s, an eighth of the turn. The expected angle is counted from `start`,
    // read before any frame ran, so the part already turned must not be added a second time.
    RunFrames(4);
    gear->StopAnimations();
    EXPECT_FALSE(gear->IsRotating());
    EXPECT_NEAR(gear->GetRotation(), start + kHalfPi, 1e-5f) << "the start angle plus the step";
    EXPECT_EQ(TakeLog(), (GameKitLog{"On Angle 90"}));
}

// CheckPassage gets the point a handle comes from and the point it reaches, and returns the point
// the gear carries it to, or null when the gear does not take part.
TEST_F(GearsLabyrinthTest, APassageThroughAGearBlocksTurnsAndReturnsTheFarPoint) {
    struct Case {
        const char* name;
        const char* from;
        const char* to;
        // The empty string stands for a null result.
        const char* carried;
        int setting;
        bool automatic;
        // The names of the points still blocked once the turn is over, joined in the order 1, 2,
        // 3.
        std::string blockedAfter;
    };
    // Point 2 is where the gear picks a handle up. Coming from 1 it turns right to 90 and carries
    // to 3; coming from 3 it turns left to 270 and carries to 1. Leaving point 2 for either side
    // moves nothing. The side the handle came from stays blocked afterwards, and without automatic
    // unblocking point 2 does too.
    const Case cases[] = {
        {"1 to 2", "1", "2", "3", 90, true, "1"},
        {"3 to 2", "3", "2", "1", 270, true, "3"},
        {"1 to 2, by hand", "1", "2", "3", 90, false, "12"},
        {"2 to 3", "2", "3", "", 0, true, ""},
        {"2 to 1", "2", "1", "", 0, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a gear at setting 0 and points with no blocks left over, so the whole
        // board is made anew.
        TearDown();
        SetUp();
        const auto gear = Make<CGearsLabyrinthGear>("Gear", game);
        for (const char* n : {"1", "2", "3"}) {
            // All three points lie on one spot: the passage is decided by which points they are,
            // not by where they are.
            AddPoint(n, {0.0f, 0.0f});
            gear->FindProperty(std::string("Pathpoint ") + n, "")->SetGuid(points[n]->GetGuid());
        }
        gear->FindProperty("Unblock Automatically", "")->SetText(c.automatic ? "1" : "0");
        const Point carried = gear->CheckPassage(points[c.from], points[c.to]);
        EXPECT_EQ(carried ? carried->GetName() : "", c.carried);
        EXPECT_EQ(gear->GetSetting(), c.setting);
        // 40 frames are 0.625 s, past the 0.5 s turn, so the blocks read below are those that
        // remain after it.
        RunFrames(40);
        std::string blocked;
        for (const char* n : {"1", "2", "3"})
            if (points[n]->IsBlocked())
                blocked += n;
        EXPECT_EQ(blocked, c.blockedAfter);
    }
    TearDown();
    SetUp();
    const auto lonely = Make<CGearsLabyrinthGear>("Lonely", game);
    EXPECT_FALSE(lonely->CheckPassage(AddPoint("X", {}), AddPoint("Y", {}))) << "unresolved gear points";
    EXPECT_FALSE(lonely->CheckPassage(nullptr, points["Y"]));
}

TEST_F(GearsLabyrinthTest, SegmentsFollowTheLinksAndTheStartHookPlacesTheHandle) {
    AddPoint("A", {100.0f, 100.0f});
    AddPoint("B", {300.0f, 100.0f});
    AddPoint("C", {300.0f, 300.0f});
    // B is named by both others and names A back. The link between A and B must still give a
    // single segment, and the link that C lists comes out as "BC", because B is met before C.
    List(points["A"], points["B"]);
    List(points["C"], points["B"]);
    List(points["B"], points["A"]);
    Start("A");
    EXPECT_EQ(SegmentText(), "AB BC ") << "one per link, from the point met first";
    EXPECT_EQ(game->GetCurrentSegment(0), game->GetSegments()[0]);
    EXPECT_TRUE(game->IsInitializedMg());
    EXPECT_EQ(game->GetCurrentPathpoint(0), points["A"]);
    // Nothing has been passed yet, so the previous point equals the current one.
    EXPECT_EQ(game->GetPreviousPathpoint(0), points["A"]);
    EXPECT_EQ(handle->GetPositionAbsolute().x, 100.0f);

    // A later life starts the handle on its current point.
    const auto later = Make<CGearsLabyrinthMinigame>("Later", scene);
    later->FindProperty("Handle 1", "")->SetGuid(handle->GetGuid());
    later->FindProperty("is initialized mg", "")->SetText("1");
    later->FindProperty("current pathpoint 1", "")->SetGuid(points["C"]->GetGuid());
    later->Activate();
    EXPECT_EQ(handle->GetPositionAbsolute().y, 300.0f);
    EXPECT_EQ(handle->GetRestTarget().y, 300.0f);
    // C is the second end of its segment, so a handle may start at either end of the segment it is
    // put on.
    EXPECT_EQ(later->GetCurrentSegment(0)->first.lock(), points["B"]);
}

TEST_F(GearsLabyrinthTest, AHandleAcceleratesSlowsNearThePointerAndCoastsAfterTheRelease) {
    AddPoint("A", {100.0f, 100.0f});
    AddPoint("B", {500.0f, 100.0f});
    List(points["A"], points["B"]);
    Start("A");
    const auto segment = game->GetCurrentSegment(0);
    // The pointer is 300 px away and the 30 frames cover under 60 px, so the handle stays beyond
    // the 20 px within which it slows down, and k is constant throughout the loop.
    DragTowards({400.0f, 100.0f});
    game->SetIdleTime(0, 0.0f);
    struct Step {
        float v;
        float x;
    };
    // dt = 1/64: a = 12.5; far from the pointer k = 20/21 and the limit 200 k.
    const float dt = kFrameTime;
    // The factor is the distance to the pointer, capped at 20 px, over 21. It scales the limit and
    // then the clamped velocity once more, so the top speed is 200 k k, about 181.4 px/s.
    const float k = 20.0f / 21.0f;
    float v = 0.0f;
    float x = 100.0f;
    for (int frame = 0; frame < 30; ++frame) {
        // The first frame gives 12.5 * 20/21 = 11.905 px/s and moves the handle by 0.186 px. The
        // limit takes hold at about the 27th frame, so 30 frames check both the acceleration and
        // the top speed.
        v = (v + 800.0f * dt);
        v = k * std::clamp(v, -200.0f * k, 200.0f * k);
        x += v * dt;
        // Zero means that the whole frame was used up on the segment; time is left over only when
        // its end is reached.
        EXPECT_FLOAT_EQ(game->AdvanceHandle(segment, dt, 0), 0.0f);
        ASSERT_NEAR(game->GetVelocity(0), v, 1e-3f) << frame;
        ASSERT_NEAR(handle->GetPositionAbsolute().x, x, 1e-2f) << frame;
    }
    // Released: the factor (2 - w) / 2.
    game->SetIdleTime(0, 1.5f);
    const float before = game->GetVelocity(0);
    game->AdvanceHandle(segment, dt, 0);
    EXPECT_NEAR(game->GetVelocity(0), k * std::clamp((before + 800.0f * dt) * 0.25f, -200.0f * k, 200.0f * k), 1e-3f);
    // Within 20 px the limit is 200 d / 21; braking lands on the target exactly.
    game->SetIdleTime(0, 0.0f);
    handle->SetPositionAbsolute({390.0f, 100.0f});
    game->SetVelocity(0, 0.0f);
    game->AdvanceHandle(segment, dt, 0);
    // Ten pixels from the pointer the factor is 10/21 and the limit 95.2 px/s. The first 12.5 px/s
    // stay below that limit, leaving 12.5 * 10/21 = 5.95.
    const float near = 10.0f / 21.0f;
    EXPECT_NEAR(game->GetVelocity(0), near * std::clamp(800.0f * dt, -200.0f * near, 200.0f * near), 1e-3f);
    // A long frame overshoots the pointer 10 px away: braking lands on it exactly.
    handle->SetPositionAbsolute({390.0f, 100.0f});
    game->SetVelocity(0, 0.0f);
    // In one second the velocity reaches its limit of 95.2, which the factor brings to 45.4 px/s.
    // That would carry the handle 45 px, far beyond the 10 px to the pointer.
    game->AdvanceHandle(segment, 1.0f, 0);
    EXPECT_EQ(game->GetVelocity(0), 0.0f);
    EXPECT_NEAR(handle->GetPositionAbsolute().x, 400.0f, 1e-3f);
    // Running off the end returns the time left over.
    DragTowards({900.0f, 100.0f});
    // One pixel before B at about 181 px/s, the handle needs some 0.0055 s of the 0.0156 s frame.
    // The remainder is returned so that the caller can spend it past the point. The pointer at 900
    // lies beyond B, so it is the segment's end that stops the handle.
    handle->SetPositionAbsolute({499.0f, 100.0f});
    game->SetVelocity(0, 180.0f);
    const float left = game->AdvanceHandle(segment, dt, 0);
    EXPECT_GT(left, 0.0f);
    EXPECT_LT(left, dt);
    EXPECT_EQ(handle->GetPositionAbsolute().x, 500.0f);
}

TEST_F(GearsLabyrinthTest, PassagesStopAtBlockedPointsTakeTheNearestAllowedSegmentAndHoldAtSpecialOnes) {
    // A star: B in the middle, A left, C up, D right, E down; A-B is the start segment.
    AddPoint("A", {100.0f, 300.0f});
    AddPoint("B", {300.0f, 300.0f});
    AddPoint("C", {300.0f, 100.0f});
    AddPoint("D", {500.0f, 300.0f});
    AddPoint("E", {300.0f, 500.0f});
    for (const char* n : {"A", "C", "D", "E"})
        List(points[n], points["B"]);
    Start("A");
    const auto ab = game->GetCurrentSegment(0);
    // Blocked: the handle stays and nothing fires.
    points["B"]->SetBlocked(true);
    // The pointer is just short of C, so B-C is the nearest segment as soon as B lets the handle
    // through.
    DragTowards({300.0f, 110.0f});
    // DragTowards starts from where the handle stands, so the handle is put on B only afterwards.
    // PassPathpoint is then called directly, without a frame that would move it.
    handle->SetPositionAbsolute({300.0f, 300.0f});
    game->PassPathpoint(0);
    EXPECT_EQ(game->GetCurrentSegment(0), ab);
    EXPECT_TRUE(TakeLog().empty());
    // Free: the segment nearest the pointer (towards C), the velocity carried on.
    points["B"]->SetBlocked(false);
    game->SetVelocity(0, 50.0f);
    game->PassPathpoint(0);
    const auto bc = game->GetCurrentSegment(0);
    EXPECT_EQ(bc->first.lock(), points["B"]);
    EXPECT_EQ(bc->second.lock(), points["C"]);
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnPathpointPassed"}));
    EXPECT_EQ(game->GetCurrentPathpoint(0), points["B"]);
    EXPECT_EQ(game->GetPreviousPathpoint(0), points["A"]);
    EXPECT_EQ(game->GetVelocity(0), 50.0f) << "B-C runs away from B: the sign stays";
    // Back into B along B-C and on to A.
    DragTowards({110.0f, 300.0f});
    // A velocity's sign runs along its segment, from the first end to the second. On B-C -40 heads
    // back to B, and on A-B it heads from B to A, so here too the number is carried over
    // unchanged.
    game->SetVelocity(0, -40.0f);
    game->PassPathpoint(0);
    EXPECT_EQ(game->GetCurrentSegment(0), ab);
    EXPECT_EQ(game->GetVelocity(0), -40.0f) << "towards A, the first end: away from B";
    TakeLog();
    // The passage above led on to A-B; the handle is put back on B-C while B is still its current
    // point, which makes the next passage a repeat of B.
    game->SetCurrentSegment(0, bc);
    // The same point again fires its event but calls no gear.
    const auto gear = Make<CGearsLabyrinthGear>("Gear", game);
    // This gear was made after Start, so the board is initialised once more to take it in, and the
    // segment is set again after that.
    game->InitMinigame();
    game->SetCurrentSegment(0, bc);
    game->PassPathpoint(0);
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnPathpointPassed"}));
    EXPECT_EQ(gear->GetSetting(), 0);
    // A special end with a blocked end: not chosen at a passage, and the handle is held there.
    points["C"]->FindProperty("Special pathpoint", "")->SetText("1");
    points["C"]->SetBlocked(true);
    game->SetCurrentSegment(0, ab);
    game->PassPathpoint(0);
    EXPECT_NE(game->GetCurrentSegment(0), bc);
    // The handle still stands on B, at y 300, with its pointer near A. Put on the segment with the
    // blocked special end, it is moved to C, at y 100, within one frame.
    game->SetCurrentSegment(0, bc);
    game->SetIdleTime(0, 0.0f);
    RunFrames(1);
    EXPECT_EQ(handle->GetPositionAbsolute().y, 100.0f) << "held at the special end, even while dragged";
}

TEST_F(GearsLabyrinthTest, AGearCarriesTheHandleAndASingleNeighbourStopsIt) {
    AddPoint("P1", {100.0f, 100.0f});
    AddPoint("P2", {200.0f, 100.0f});
    AddPoint("P3", {200.0f, 200.0f});
    // A dead end to the left of P1, used by the last part of the test, where a passage has no
    // other segment to go on to.
    AddPoint("End", {50.0f, 100.0f});
    List(points["End"], points["P1"]);
    List(points["P1"], points["P2"]);
    List(points["P2"], points["P3"]);
    const auto gear = Make<CGearsLabyrinthGear>("Gear", game);
    for (const char* n : {"1", "2", "3"})
        gear->FindProperty(std::string("Pathpoint ") + n, "")->SetGuid(points[std::string("P") + n]->GetGuid());
    Start("P1");
    // On P1-P2 heading for P2, having passed P1.
    game->SetCurrentSegment(0, game->GetSegments()[1]);
    // The pointer is beside P2-P3, 20 px short of P3, so the handle has a target on the segment it
    // is carried along.
    DragTowards({200.0f, 180.0f});
    handle->SetPositionAbsolute({200.0f, 100.0f});
    game->PassPathpoint(0);
    EXPECT_TRUE(gear->IsRotating());
    EXPECT_TRUE(handle->IsFlightActive()) << "carried to P3";
    EXPECT_EQ(game->GetCurrentSegment(0)->second.lock(), points["P3"]) << "the segment nearest the pointer";
    // 16 frames are 0.25 s. The flight runs from y 100 to y 200, and the wide bounds around 150 do
    // not pin down its easing.
    RunFrames(16);
    EXPECT_GT(handle->GetPositionAbsolute().y, 120.0f);
    EXPECT_LT(handle->GetPositionAbsolute().y, 180.0f) << "half way through the 0.5 s flight";
    // With these the flight is over after 0.5 s, and about 0.125 s is left in which the handle may
    // go back from P3, at y 200, towards the pointer at y 180.
    RunFrames(24);
    EXPECT_FALSE(handle->IsFlightActive());
    EXPECT_NEAR(handle->GetPositionAbsolute().x, 200.0f, 1e-3f);
    EXPECT_GE(handle->GetPositionAbsolute().y, 179.0f) << "then on towards the pointer";
    EXPECT_TRUE(points["P1"]->IsBlocked()) << "the side it came from";
    // End has a single neighbour: the handle stays on its segment and stops.
    game->SetCurrentSegment(0, game->GetSegments()[0]);
    handle->SetPositionAbsolute({50.0f, 100.0f});
    DragTowards({0.0f, 100.0f});
    // A velocity other than zero is set first, so that the zero below is the work of the passage.
    game->SetVelocity(0, -80.0f);
    game->PassPathpoint(0);
    EXPECT_EQ(game->GetCurrentSegment(0), game->GetSegments()[0]);
    EXPECT_EQ(game->GetVelocity(0), 0.0f);
}

TEST_F(GearsLabyrinthTest, AVanishedLinkIsSkippedAndAZeroLengthSegmentLeavesNoNaN) {
    AddPoint("A", {100.0f, 100.0f});
    AddPoint("B", {200.0f, 100.0f});
    AddPoint("C", {200.0f, 200.0f});
    // Twin lies exactly on B, which makes the segment B-Twin zero pixels long.
    AddPoint("Twin", {200.0f, 100.0f});
    List(points["A"], points["B"]);
    List(points["B"], points["C"]);
    List(points["B"], points["Twin"]);
    Start("A");
    // C is deleted after Start has built the segments, so the board still has a segment made for
    // it. The pointer is then put beyond C, where that segment would be the nearest.
    hierarchy->DeleteObject(points["C"]);
    DragTowards({200.0f, 300.0f});
    handle->SetPositionAbsolute({200.0f, 100.0f});
    game->PassPathpoint(0);
    const auto chosen = game->GetCurrentSegment(0);
    ASSERT_TRUE(chosen);
    EXPECT_TRUE(chosen->first.lock() && chosen->second.lock()) << "not the link to the deleted point";
    // On the zero-length segment B-Twin the handle keeps a finite position.
    for (const auto& segment : game->GetSegments())
        if (segment->second.lock() == points["Twin"])
            game->SetCurrentSegment(0, segment);
    game->SetIdleTime(0, 0.0f);
    // A direction divided by a length of zero would give NaN, and a NaN stays in the position and
    // the velocity from then on, so checking after the last frame covers all four.
    for (int frame = 0; frame < 4; ++frame)
        game->AdvanceHandle(game->GetCurrentSegment(0), kFrameTime, 0);
    EXPECT_TRUE(std::isfinite(handle->GetPositionAbsolute().x) && std::isfinite(handle->GetPositionAbsolute().y));
    EXPECT_TRUE(std::isfinite(game->GetVelocity(0)));
}

// One frame's state as text: every handle's place, both slots' velocities and idle times as
// bits, their current points and segments.
std::string FrameState(const CGearsLabyrinthMinigame& game, const std::vector<std::shared_ptr<CGearsLabyrinthHandle>>& handles) {
    std::string text;
    // The bit pattern is compared because std::to_string prints a float with six decimals and
    // would hide smaller differences.
    const auto bits = [&](float value) { text += std::to_string(std::bit_cast<std::uint32_t>(value)) + " "; };
    const auto name = [&](const std::shared_ptr<CHierarchyObject>& object) { text += object ? object->GetName() + " " : "- "; };
    // These are the test's handles and not the slots' ones, so a handle that no slot points to is
    // recorded as well.
    for (const auto& each : handles) {
        bits(each->GetPositionAbsolute().x);
        bits(each->GetPositionAbsolute().y);
    }
    for (int i = 0; i < 2; ++i) {
        bits(game.GetVelocity(i));
        bits(game.GetIdleTime(i));
        name(game.GetCurrentPathpoint(i));
        const auto segment = game.GetCurrentSegment(i);
        name(segment ? segment->first.lock() : nullptr);
        name(segment ? segment->second.lock() : nullptr);
    }
    return text;
}

// FNV-1a over the states, one after another.
std::uint64_t Digest(const std::vector<std::string>& states) {
    std::uint64_t hash = 14695981039346656037ull;
    // The line break marks where a state ends, so moving text from one state to the next changes
    // the digest. The cast to unsigned char keeps a negative char from spreading its sign into the
    // upper bits.
    for (const std::string& state : states)
        for (const char c : state + "\n")
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash;
}

TEST_F(GearsLabyrinthTest, AWalkGoesTheSameWhetherTheFramesReadTheirPiecesAfreshOrKeepThem) {
    // Two handles dragged round a 4 x 3 grid, with a spare handle, through changes that move
    // no object (a segment set, the handle re-pointed, the segments rebuilt, an end replaced, a
    // point made special) and ones that do (a point deleted). Once every frame is preceded by
    // a relink elsewhere, so nothing may be kept; once nothing else happens.
    const auto walk = [this](bool relinkEachFrame) {
        // Each walk makes its own scene and board with the same names, so both begin from an equal
        // state.
        const auto board = Make<CBaseScene2D>("Board");
        board->SetCameraPosition({0.0f, 0.0f});
        board->SetCameraSize(board->GetReferenceSize());
        const auto maze = Make<CGearsLabyrinthMinigame>("Maze", board);
        std::vector<Point> grid;
        // Point i stands in column i % 4 and row i / 4, 100 px apart: P6 is at (300, 200).
        for (int i = 0; i < 12; ++i) {
            grid.push_back(Make<CGLPathpoint>("P" + std::to_string(i), maze));
            grid.back()->SetPosition({100.0f + 100.0f * static_cast<float>(i % 4), 100.0f + 100.0f * static_cast<float>(i / 4)});
        }
        // Each point links to its right and its lower neighbour where there is one, which gives 9
        // + 8 = 17 links. The ways back come with OnLoaded.
        for (int i = 0; i < 12; ++i) {
            if (i % 4 != 3)
                List(grid[i], grid[i + 1]);
            if (i < 8)
                List(grid[i], grid[i + 4]);
        }
        for (const auto& point : grid)
            point->OnLoaded();
        std::vector<std::shared_ptr<CGearsLabyrinthHandle>> handles;
        std::vector<SDragGestureEventInfo> drags(3);
        for (int h = 0; h < 3; ++h)
            handles.push_back(Make<CGearsLabyrinthHandle>("H" + std::to_string(h), maze));
        maze->FindProperty("Handle 1", "")->SetGuid(handles[0]->GetGuid());
        maze->FindProperty("Handle 2", "")->SetGuid(handles[1]->GetGuid());
        maze->FindProperty("Start Pathpoint 1", "")->SetGuid(grid[0]->GetGuid());
        maze->FindProperty("Start Pathpoint 2", "")->SetGuid(grid[11]->GetGuid());
        maze->Activate();
        // No slot names the spare handle, so the start hook does not place it; it waits on P5
        // until frame 60.
        handles[2]->SetPositionAbsolute(grid[5]->GetPositionAbsolute());
        for (int h = 0; h < 3; ++h) {
            drags[h].position = handles[h]->GetPositionAbsolute();
            handles[h]->DragStart(drags[h]);
        }
        // Looks in the current list each time, so a segment found after the rebuild is one of the
        // new ones. The ends must be given in the segment's own direction; otherwise the result is
        // null.
        const auto segment = [&](int a, int b) {
            for (const auto& each : maze->GetSegments())
                if (each->first.lock() == grid[a] && each->second.lock() == grid[b])
                    return each;
            return std::shared_ptr<SSegment>();
        };
        std::vector<std::string> states;
        for (int frame = 0; frame < 240; ++frame) {
            for (int h = 0; h < 3; ++h) {
                // The pointers go round an ellipse, a full turn in about 126 frames and 2 radians
                // apart. It reaches 30 px past the grid at the sides and 20 px above and below, so
                // the handles are also pulled against the outer edge.
                const float angle = static_cast<float>(frame) * 0.05f + static_cast<float>(h) * 2.0f;
                drags[h].position = {250.0f + 180.0f * std::cos(angle), 200.0f + 120.0f * std::sin(angle)};
                handles[h]->DragUpdate(drags[h]);
            }
            if (frame == 40)
                maze->SetCurrentSegment(0, segment(5, 6));
            // The first slot changes handles in the middle of the run: data kept for the old
            // handle must not be used for the new one.
            if (frame == 60)
                maze->FindProperty("Handle 1", "")->SetGuid(handles[2]->GetGuid());
            if (frame == 80)
                maze->BuildSegments();
            if (frame == 90) {
                maze->SetCurrentSegment(0, segment(1, 5));
                maze->SetCurrentSegment(1, segment(6, 10));
            }
            // The end is swapped inside the segment object itself. The slot still holds the same
            // segment, so a comparison of segment pointers alone would not notice the change.
            if (frame == 110)
                if (const auto current = maze->GetCurrentSegment(1))
                    current->second = grid[3];
            // The first slot loses an end of the very segment it is on, and the frames up to 150
            // run in that state.
            if (frame == 130)
                if (const auto current = maze->GetCurrentSegment(0))
                    hierarchy->DeleteObject(current->first.lock());
            if (frame == 150)
                maze->SetCurrentSegment(0, segment(10, 11));
            if (frame == 170)
                if (const auto current = maze->GetCurrentSegment(1)) {
                    const auto end = DynamicCast<CGLPathpoint>(current->first.lock());
                    end->FindProperty("Special pathpoint", "")->SetText("1");
                    end->SetBlocked(true);
                }
            if (frame == 190)
                handles[1]->DragEnd(drags[1]);
            if (relinkEachFrame) {
                // Secures the premise of this walk: if making and deleting a panel left the epoch
                // as it was, both walks would keep their pieces and the comparison would prove
                // nothing.
                const std::uint64_t before = CHierarchyObject::GetLinkEpoch();
                hierarchy->DeleteObject(Make<CPanel>("Relinked", board));
                EXPECT_NE(CHierarchyObject::GetLinkEpoch(), before);
            }
            // The changes come before the frame, so each one already shows in the state recorded
            // under its own frame number.
            RunFrames(1);
            states.push_back(FrameState(*maze, handles));
        }
        // Takes the maze, the points and the handles along, so the second walk does not share the
        // hierarchy with the first.
        hierarchy->DeleteObject(board);
        return states;
    };
    const std::vector<std::string> afresh = walk(true);
    const std::vector<std::string> kept = walk(false);
    ASSERT_EQ(afresh.size(), kept.size());
    std::set<std::string> distinct;
    for (std::size_t frame = 0; frame < afresh.size(); ++frame) {
        // Stops at the first difference, since the frames after it would mostly differ as a result
        // of it.
        ASSERT_EQ(afresh[frame], kept[frame]) << "frame " << frame;
        distinct.insert(afresh[frame]);
    }
    // Two walks that both stood still would also be equal; more than 200 different states out of
    // 240 rule that out.
    EXPECT_GT(distinct.size(), 200u) << "the handles kept moving";
    // And as it went when every frame locked its pieces and a passage its links and ends: the
    // states' digest recorded from that code.
    EXPECT_EQ(Digest(kept), 0x3a7dc37996826387u);
}

TEST_F(GearsLabyrinthTest, TheSkipPlacesTheHandlesAndSetsTheGearsWithoutTouchingBlocks) {
    AddPoint("A", {100.0f, 100.0f});
    AddPoint("Goal", {400.0f, 250.0f});
    List(points["A"], points["Goal"]);
    // The skip jumps past this block and must not clear it; the flag is read again at the end.
    points["A"]->SetBlocked(true);
    handle->FindProperty("Skip pathpoint", "")->SetGuid(points["Goal"]->GetGuid());
    const auto gear = Make<CGearsLabyrinthGear>("Gear", game);
    gear->FindProperty("Set skip rotation", "")->SetText("1");
    gear->FindProperty("Skip rotation", "")->SetText("90");
    Start("A");
    // The skip arrives during a turn from 0 to 315. It has to end the turn and set the angle to 90
    // degrees outright, not add to it, while the setting keeps the turn's goal.
    gear->RotateLeft45();
    game->Skip();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(handle->GetPositionAbsolute().x, 400.0f);
    EXPECT_EQ(handle->GetPositionAbsolute().y, 250.0f);
    EXPECT_FALSE(gear->IsRotating());
    EXPECT_NEAR(gear->GetRotation(), kHalfPi, 1e-6f);
    EXPECT_TRUE(points["A"]->IsBlocked());
    EXPECT_EQ(gear->GetSetting(), 315) << "the setting stays";
}

TEST_F(GearsLabyrinthTest, TheStateFieldsRoundTripUnderTheirNamesAndTheRunTimeListsAreRebuilt) {
    AddPoint("A", {100.0f, 100.0f});
    AddPoint("B", {300.0f, 100.0f});
    List(points["A"], points["B"]);
    const auto gear = Make<CGearsLabyrinthGear>("Gear", game);
    Start("A");
    // A finished turn leaves the setting at 90, so the round trip carries a value other than the
    // initial 0.
    gear->RotateRight90();
    gear->StopAnimations();
    ExpectObjectFormsRoundTrip(*hierarchy, "Scene.Gears.Gear", {"gear_current_setting", "unblock 1 after rotation"},
                               [this] { return MakeSecondHierarchy(); });
    // Keeps the second hierarchies alive after the helper returns, so that the loaded objects can
    // be looked at below.
    std::vector<std::shared_ptr<CHierarchy>> copies;
    ExpectObjectFormsRoundTrip(*hierarchy, "Scene.Gears", {"is initialized mg"},
                               [&] { return copies.emplace_back(MakeSecondHierarchy()); });
    for (const auto& copy : copies) {
        const auto loaded = DynamicCast<CGearsLabyrinthMinigame>(copy->FindObjectByPath("Scene.Gears"));
        ASSERT_TRUE(loaded);
        // The stored reference has to resolve to the point A of the copy and not to that of the
        // original hierarchy.
        EXPECT_EQ(loaded->GetCurrentPathpoint(0), DynamicCast<CGLPathpoint>(copy->FindObjectByPath("Scene.Gears.A")));
        EXPECT_TRUE(loaded->GetSegments().empty()) << "built by the start hook, not saved";
        const auto b = DynamicCast<CGLPathpoint>(copy->FindObjectByPath("Scene.Gears.B"));
        // B lists no point itself; its neighbour A can only come from A's list.
        EXPECT_EQ(Neighbours(*b), (std::vector<std::string>{"A"})) << "the neighbour list rebuilt at load";
    }
}

} // namespace
} // namespace Velto::Test
