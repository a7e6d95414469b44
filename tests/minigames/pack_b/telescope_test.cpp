// The telescope without the demo: the speed factor and the scale ratios, the pointer style's
// moving panel, cursor and input filter, the steering and its move sound, the border's
// push-back and cool-down, the clamp, the control points' events, the cross-faded views, the
// drag style, the skip, a finish from a found point, and a game saved after the first start.
#include "minigames/framework/minigame_fixture.h"

#include "core/device_type_info_interface.h"
#include "core/value_text.h"
#include "game/zoom/hierarchy_switcher.h"
#include "hierarchy/hierarchy.h"
#include "input/active_widgets_filter.h"
#include "input/gesture_event_info.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "io/xml_node_ex.h"
#include "minigames/framework/minigame_object.h"
#include "minigames/pack_b/telescope_minigame.h"
#include "reflection/field_property.h"
#include "scene/base_scene_2d.h"
#include "scripting/minigame_actions.h"
#include "support/fake_input.h"
#include "support/hierarchy_doubles.h"
#include "support/test_support.h"
#include "widgets/widget.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// The factor is (distance - 30) / 200, held between 0 and 1: 31 gives 1 / 200 = 0.005 and 130
// gives 100 / 200 = 0.5. The row at 500 shows that it stops at 1.
TEST(TelescopeMathTest, TheSpeedFactorIsZeroWithinThirtyUnitsAndFullFromTwoHundredThirty) {
    const float rows[][2] = {{0.0f, 0.0f}, {30.0f, 0.0f}, {31.0f, 0.005f}, {130.0f, 0.5f},
                             {230.0f, 1.0f}, {500.0f, 1.0f}};
    for (const auto& row : rows)
        EXPECT_FLOAT_EQ(TelescopeSpeedFactor(row[0]), row[1]) << row[0];
}

// The ratio is the distance between the two centres divided by half the size difference, here
// (2000 - 600) / 2 = 700. A panorama centred at 862 is 350 off and gives 0.5, and one at 5000 is
// held at 1.
TEST(TelescopeMathTest, TheScaleRatioRunsFromMinusOneToOneAndStaysZeroForAnEquallySizedPanorama) {
    // Panorama 2000 wide over an eyepiece 600 wide centred at 512: the span is 700.
    const float rows[][3] = {{512.0f, 0.0f, 0.0f}, {1212.0f, 1.0f, 0.0f}, {-188.0f, -1.0f, 0.0f},
                             {862.0f, 0.5f, 0.0f}, {5000.0f, 1.0f, 0.0f}};
    for (const auto& row : rows)
        EXPECT_FLOAT_EQ(TelescopeScaleRatio(row[0], 512.0f, 2000.0f, 600.0f), row[1]) << row[0];
    // An equal size would divide 0 by 0 or x by 0; a smaller one has no span either.
    for (const float centre : {512.0f, 600.0f}) {
        const float equal = TelescopeScaleRatio(centre, 512.0f, 600.0f, 600.0f);
        // The comparison is exact on purpose: a NaN from 0 / 0 equals nothing, so it would fail
        // here as surely as an infinity from x / 0.
        EXPECT_EQ(equal, 0.0f);
        EXPECT_EQ(TelescopeScaleRatio(centre, 512.0f, 500.0f, 600.0f), 0.0f);
    }
}

// Compares rect::Intersect with an independent geometry library, because the border rule depends
// on the height of this overlap.
TEST(TelescopeMathTest, TheBorderOverlapMatchesShapelysIntersection) {
    // A nonzero exit status means the import failed, so the test is skipped on machines without
    // the library instead of failing there.
    if (RunTool("/usr/bin/python3 -c 'import shapely'") != 0)
        GTEST_SKIP() << "python3-shapely is not installed";
    // The eyepiece against border strips: apart, touching, 19.9 and 20 units deep, inside, wider.
    const rect clip{212.0f, 134.0f, 812.0f, 634.0f};
    // Two rows are easy to get wrong. The first strip lies 66 units below the eyepiece and must
    // give height 0, not -66. The last one only touches the right edge, so the overlap has no
    // width but still has the full height of 500.
    const rect borders[] = {{0.0f, 700.0f, 2000.0f, 800.0f}, {0.0f, 634.0f, 2000.0f, 734.0f},
                            {0.0f, 614.1f, 2000.0f, 714.1f}, {0.0f, 614.0f, 2000.0f, 714.0f},
                            {300.0f, 200.0f, 400.0f, 300.0f}, {-50.0f, 100.0f, 900.0f, 700.0f},
                            {812.0f, 134.0f, 900.0f, 634.0f}};
    // The script repeats the numbers of clip as its box c, so the two must change together. box
    // takes its arguments in the order left, top, right, bottom.
    std::string script = "import sys\nfrom shapely.geometry import box\nout = open(sys.argv[1], 'w')\n"
                         "c = box(212, 134, 812, 634)\nfor b in [";
    for (const rect& b : borders)
        script += "(" + FloatToString(b.left) + "," + FloatToString(b.top) + "," + FloatToString(b.right) + "," +
                  FloatToString(b.bottom) + "),";
    // The bounds are (min x, min y, max x, max y), so index 3 minus index 1 is the height. A mere
    // touch gives a line, which is not empty and still has bounds; only an empty result needs the
    // explicit 0.0.
    script += "]:\n"
              "    g = c.intersection(box(*b))\n"
              "    out.write(repr(0.0 if g.is_empty else g.bounds[3] - g.bounds[1]) + '\\n')\n";
    TempDir dir;
    WriteFileBytes(dir.File("overlap.py"), script);
    ASSERT_EQ(RunTool("/usr/bin/python3 '" + dir.File("overlap.py") + "' '" + dir.File("overlap.txt") + "'"), 0);
    std::istringstream expected(ReadFileBytes(dir.File("overlap.txt")));
    for (const rect& b : borders) {
        double height = 0.0;
        // The output holds one height per line in the order of borders. A line that is absent or
        // not a number stops the test here, so no row is compared with a stale value.
        ASSERT_TRUE(expected >> height);
        const rect both = clip.Intersect(b);
        EXPECT_NEAR(both.bottom - both.top, static_cast<float>(height), 1e-3f) << b.top;
    }
}

// A telescope over the screen's centre (512, 384): the close eyepiece is (212, 134)-(812, 634),
// the panorama 2000 × 1000 with a border strip along its top edge, the Control Area
// (462, 334)-(562, 434); control points 1 and 2 are children of the panorama.
class TelescopeTest : public MinigameKit {
protected:
    // Builds the whole scene but does not start the game, so a test can still change fields or the
    // input before it calls Start.
    void SetUp() override {
        ASSERT_TRUE(CTelescopeMinigame::StaticClassInfo());
        CFinishMinigameAction::StaticClassInfo();
        CHierarchySwitcher::StaticClassInfo();
        CBaseScene2D::StaticClassInfo();
        MinigameKit::SetUp();
        core.input = input;
        core.platformIndex = kPlatformWindows;
        core.createXml = [] { return CreateXMLNode(); };
        game = Make<CTelescopeMinigame>("Scope");
        // Count can only find events that are hooked to the log. An event used by a new test has
        // to be added here, or watched with WatchTriggers as the tap test does.
        for (const char* event : {"OnFinished", "OnFoundCtrlPoint_1", "OnFoundCtrlPoint_2", "Move out of border"})
            LogEvent(game, event);
        // Index 0 is the close view, 1 the middle and 2 the far one. GetCurrentFocus uses the same
        // numbering, and the link loop below relies on this order.
        for (int i = 0; i < 3; ++i) {
            views.push_back(Sized(Make<CWidget>("View" + std::to_string(i), game), {0, 0}, {10, 10}));
            clips.push_back(Sized(Make<CWidget>("Clip" + std::to_string(i), game), {212, 134}, {600, 500}));
        }
        // The panorama stands at (0, 0) while its children are placed, so their absolute positions
        // here are also their offsets inside it. Once the game moves the panorama they travel with
        // it: centred at (-488, -116), Ship1 stands at (712, 484).
        panorama = Sized(Make<CWidget>("Panorama", game), {0, 0}, {2000, 1000});
        border = Sized(Make<CWidget>("Border", panorama), {0, 0}, {2000, 100});
        points.push_back(Sized(Make<CWidget>("Ship1", panorama), {1200, 600}, {40, 30}));
        points.push_back(Sized(Make<CWidget>("Ship2", panorama), {300, 700}, {40, 30}));
        area = Sized(Make<CWidget>("Area", game), {462, 334}, {100, 100});
        // Made without the game as its parent, so the reloaded copy finds it under the path
        // "Moving" and not below "Scope". Sized returns a plain CWidget pointer, which is why the
        // object is stored first and sized afterwards.
        moving = Make<CMinigameObject>("Moving");
        Sized(moving, {0, 0}, {1024, 768});
        stop = Sized(Make<CWidget>("Stop", game), {0, 700}, {100, 60});
        back = Sized(Make<CHierarchySwitcher>("Back", game), {900, 700}, {100, 60});
        inclination = Sized(Make<CWidget>("Inclination", game), {950, 100}, {20, 400});
        direction = Sized(Make<CWidget>("Direction", game), {200, 700}, {400, 20});
        const char* views3[] = {"Close view group", "Middle view group", "Far view group"};
        const char* clips3[] = {"Close clip window", "Middle clip window", "Far clip window"};
        for (int i = 0; i < 3; ++i) {
            Link(views3[i], views[static_cast<std::size_t>(i)]);
            Link(clips3[i], clips[static_cast<std::size_t>(i)]);
        }
        Link("Panorama group", panorama);
        // The game takes the panorama's size from this field and not from the widget, as the test
        // with an equally sized panorama shows, so it has to agree with the size given to the
        // widget above.
        Set("Panorama size", "2000:1000");
        Link("Control point 1", points[0]);
        Link("Control point 2", points[1]);
        Link("Control Area", area);
        Link("Border widget", border);
        Link("Back switcher", back);
        Link("Telescope moving panel", moving);
        Link("Telescope stop moving panel", stop);
        Link("Inclination scale", inclination);
        Link("Direction scale", direction);
        Set("Telescope move sound", "creak.wav");
        Set("Switch View Sound", "switch.wav");
    }
    static std::shared_ptr<CWidget> Sized(const std::shared_ptr<CWidget>& widget, vec2 at, vec2 size) {
        widget->SetPositionAbsolute(at);
        widget->SetWidth(size.x);
        widget->SetHeight(size.y);
        return widget;
    }
    // A failed ASSERT in here leaves only this helper. The calling test goes on, though it is
    // already marked as failed, so the first message is the one to read.
    void Set(const char* field, const std::string& text) {
        const auto property = game->FindProperty(field, "");
        ASSERT_TRUE(property) << field;
        ASSERT_TRUE(property->SetText(text)) << field << " = " << text;
    }
    // An object reference is set as the text of its guid, through the same text property as any
    // other field. The test of the back switcher also uses this to change a link after the start.
    void Link(const char* field, const std::shared_ptr<CHierarchyObject>& object) {
        Set(field, FormatGuid(object->GetGuid()));
    }
    // Each frame is 1/64 s, so a duration divided by kFrameTime and cut to an integer gives the
    // count: 0.25 s is 16 frames, and 0.6 s is 38 frames or 0.59375 s.
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            game->Update(kFrameTime);
    }
    vec2 Panorama() const { return panorama->GetPositionAbsolute(); }
    // Counts exact matches since the log was last emptied by TakeLog and leaves the log as it is,
    // so the expected numbers add up within a test.
    int Count(const std::string& line) const { return static_cast<int>(std::count(log.begin(), log.end(), line)); }
    IActiveWidgetsFilter& Filter() { return input->manager->GetFilter(); }
    // How far the border strip reaches down into the eyepiece, whose top edge is at 134.
    float Overlap() const { return border->GetPositionAbsolute().y + 100.0f - 134.0f; }

    std::shared_ptr<FakeInput> input = std::make_shared<FakeInput>();
    RecordingSoundHook sounds;
    std::shared_ptr<CTelescopeMinigame> game;
    std::vector<std::shared_ptr<CWidget>> views;
    std::vector<std::shared_ptr<CWidget>> clips;
    std::vector<std::shared_ptr<CWidget>> points;
    std::shared_ptr<CWidget> panorama;
    std::shared_ptr<CWidget> border;
    std::shared_ptr<CWidget> area;
    std::shared_ptr<CMinigameObject> moving;
    std::shared_ptr<CWidget> stop;
    std::shared_ptr<CWidget> back;
    std::shared_ptr<CWidget> inclination;
    std::shared_ptr<CWidget> direction;
};

TEST_F(TelescopeTest, TheFirstStartCentresThePanoramaShowsTheMiddleViewAndWaitsForAClick) {
    game->Start();
    ASSERT_TRUE(game->IsActive());
    EXPECT_FLOAT_EQ(Panorama().x, 512.0f - 1000.0f);
    EXPECT_FLOAT_EQ(Panorama().y, 384.0f - 500.0f);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(views[i]->IsVisible(), i == 1) << i;
        EXPECT_EQ(clips[i]->GetColor().a, i == 1 ? 1.0f : 0.0f) << i;
    }
    EXPECT_FALSE(game->IsDragStyle());
    EXPECT_FALSE(game->IsMoving());
    // Before any click the moving panel takes input and the stop panel does not. Starting to move
    // swaps the two, so a click always has one meaning.
    EXPECT_FALSE(moving->IsNoInput());
    EXPECT_TRUE(stop->IsNoInput());
    // Centred: both scales stand where they were.
    EXPECT_FLOAT_EQ(direction->GetPositionAbsolute().x, 200.0f);
    EXPECT_FLOAT_EQ(inclination->GetPositionAbsolute().y, 100.0f);
}

TEST_F(TelescopeTest, TheBackSwitcherIsALocationSwitcherAndAPlainWidgetIsNotTakenForOne) {
    const auto plain = Sized(Make<CWidget>("Plain", game), {900, 600}, {100, 60});
    Link("Back switcher", plain);
    game->Start();
    moving->MouseClick(0, {512.0f, 384.0f});
    ASSERT_TRUE(game->IsMoving());
    EXPECT_FALSE(plain->IsNoInput()) << "not a switcher: never locked";
    stop->MouseClick(0, {50.0f, 730.0f});
    ASSERT_FALSE(game->IsMoving());
    // The link is changed after the start, and the next click already locks the new object, so the
    // switcher is looked up when moving begins and not just at the first start.
    Link("Back switcher", back);
    moving->MouseClick(0, {512.0f, 384.0f});
    EXPECT_TRUE(back->IsNoInput());
}

TEST_F(TelescopeTest, AClickOnTheMovingPanelShowsTheCursorLetsOnlyTheStopPanelTakeInputAndLocksTheBackSwitcher) {
    game->Start();
    moving->MouseClick(0, {512.0f, 384.0f});
    ASSERT_TRUE(game->IsMoving());
    EXPECT_EQ(cursor->GetCursor(8).name, "telescope_cursor.png");
    EXPECT_TRUE(back->IsNoInput());
    EXPECT_TRUE(moving->IsNoInput());
    EXPECT_FALSE(stop->IsNoInput());
    EXPECT_TRUE(Filter().IsWidgetAllowed(stop.get()));
    // The cursor's filter lets location switchers through by class: the back switcher is
    // kept shut by its "No Input".
    EXPECT_TRUE(Filter().IsWidgetAllowed(back.get()));
    // The pointer rests on the eyepiece's centre, where the speed factor is 0, so these frames
    // test the cursor and the filter without any drift of the panorama.
    input->pointer = {512.0f, 384.0f};
    Frames(3);
    EXPECT_EQ(cursor->GetCursor(8).name, "telescope_cursor.png") << "re-applied every frame";
    EXPECT_TRUE(Filter().IsWidgetAllowed(stop.get()));
    EXPECT_TRUE(back->IsNoInput());
    stop->MouseClick(0, {50.0f, 730.0f});
    EXPECT_FALSE(game->IsMoving());
    EXPECT_EQ(cursor->GetCursor(8).name, "");
    EXPECT_FALSE(back->IsNoInput());
    EXPECT_TRUE(Filter().IsWidgetAllowed(back.get()));
}

// The panorama moves against the pointer's offset: a pointer to the right makes its x smaller. The
// rows at 349 and 351 enclose the radius of 350, beyond which the speed drops from full to
// nothing.
TEST_F(TelescopeTest, ThePanoramaDriftsAlongTheOffsetFasterWithDistanceAndNotBeyondTheRadius) {
    game->Start();
    game->StartMove();
    struct Row {
        float d;
        float expected;
    };
    // One frame of 1/64 s at 500 units per second: 7.8125 at full speed.
    const Row rows[] = {{0.0f, 0.0f}, {30.0f, 0.0f}, {130.0f, 3.90625f}, {230.0f, 7.8125f},
                        {349.0f, 7.8125f}, {351.0f, 0.0f}, {500.0f, 0.0f}};
    for (const Row& row : rows) {
        // Each row starts again from the centre, so the steps do not add up and bring the panorama
        // near its clamp.
        game->CenterPanorama();
        const float before = Panorama().x;
        input->pointer = {512.0f + row.d, 384.0f};
        Frames(1);
        EXPECT_NEAR(before - Panorama().x, row.expected, 1e-4f) << row.d;
        EXPECT_FLOAT_EQ(Panorama().y, -116.0f) << row.d;
    }
    // Outside the game area nothing moves, and moving stays on.
    game->CenterPanorama();
    // At 230 units the panorama would move at full speed, so the unchanged position can only come
    // from the pointer being outside the game area.
    input->pointer = {512.0f + 230.0f, 384.0f};
    input->transformer.inside = false;
    Frames(3);
    EXPECT_FLOAT_EQ(Panorama().x, -488.0f);
    EXPECT_TRUE(game->IsMoving());
}

// The distance is two full-speed frames, 2 × 7.8125 = 15.625. Both numbers are exact in binary, so
// the second frame reaches the limit without rounding. The pointer at 300 units lies between full
// speed at 230 and the radius at 350.
TEST_F(TelescopeTest, TheMoveSoundPlaysEachTimeTheDistanceIsReachedExactly) {
    Set("Telescope distance to play sound", "15.625");
    game->Start();
    game->StartMove();
    input->pointer = {512.0f + 300.0f, 384.0f};
    Frames(1);
    EXPECT_TRUE(sounds.played.empty());
    Frames(1);
    EXPECT_EQ(sounds.played, std::vector<std::string>{"creak.wav"});
    EXPECT_EQ(game->GetMovedDistance(), 0.0f);
    // Stopping and starting keep the distance.
    Frames(1);
    // One frame has added 7.8125 since the last sound. If stopping cleared the distance, the next
    // frame would reach only 7.8125 and the second sound would not play.
    game->StopMove();
    game->StartMove();
    Frames(1);
    EXPECT_EQ(sounds.played.size(), 2u);
}

// The steps are made by direct calls to MovePanorama, without StartMove, so each overlap and each
// elapsed time is chosen by the test and does not depend on the pointer.
TEST_F(TelescopeTest, TheBorderPushesBackFromTwentyUnitsOfOverlapAndTakesBackDownwardStepsInItsCoolDown) {
    game->Start();
    // The border's bottom edge lies on the eyepiece's top edge.
    game->SetPanoramaPosition({-488.0f, 34.0f});
    ASSERT_FLOAT_EQ(Overlap(), 0.0f);
    game->MovePanorama({0.0f, 19.9f}, kFrameTime);
    EXPECT_NEAR(Overlap(), 19.9f, 1e-4f);
    EXPECT_EQ(Count("Move out of border"), 0);
    EXPECT_EQ(game->GetCoolDown(), 0.0f);
    game->SetPanoramaPosition({-488.0f, 34.0f});
    game->MovePanorama({0.0f, 20.0f}, kFrameTime);
    EXPECT_EQ(Count("Move out of border"), 1);
    EXPECT_EQ(game->GetCoolDown(), 5.0f);
    // 16 frames are 0.25 s, enough for the whole push of 0.2 s. It runs in Update although moving
    // was never started, and it stops with 1 unit of overlap left.
    Frames(static_cast<int>(0.25f / kFrameTime));
    EXPECT_NEAR(Overlap(), 1.0f, 1e-3f) << "pushed back over 0.2 s";
    // Within the cool-down the downward part is taken back at once, and the event waits.
    game->MovePanorama({3.0f, 10.0f}, 0.5f);
    EXPECT_NEAR(Overlap(), 1.0f, 1e-3f);
    // The value is 5 - 0.5, although 16 frames have passed since the push began. The cool-down did
    // not run in those updates; it went down by the time handed to this downward step.
    EXPECT_FLOAT_EQ(game->GetCoolDown(), 4.5f);
    EXPECT_EQ(Count("Move out of border"), 1);
    // Upward steps leave the cool-down as it is.
    game->MovePanorama({0.0f, -0.5f}, 0.5f);
    EXPECT_FLOAT_EQ(game->GetCoolDown(), 4.5f);
    // Without the border the rule is off.
    game->RemoveTelescopeBorder();
    // The overlap was 1, the upward step left 0.5, and 30 more make 30.5. The cool-down still
    // stood at 4.5, so without the removal this step would have been taken back.
    game->MovePanorama({0.0f, 30.0f}, 0.5f);
    EXPECT_NEAR(Overlap(), 30.5f, 1e-3f);
}

// The panorama's left edge may lie between 812 - 2000 = -1188 and 212, and its top edge between
// 634 - 1000 = -366 and 134. The fifth row breaks both limits at once, and the last one is inside
// them and must not move.
TEST_F(TelescopeTest, TheClampKeepsTheEyepieceCoveredOnEverySide) {
    game->Start();
    struct Row {
        vec2 at;
        vec2 expected;
    };
    const Row rows[] = {{{300.0f, -116.0f}, {212.0f, -116.0f}},      {{-1900.0f, -116.0f}, {812.0f - 2000.0f, -116.0f}},
                        {{-488.0f, 200.0f}, {-488.0f, 134.0f}},      {{-488.0f, -900.0f}, {-488.0f, 634.0f - 1000.0f}},
                        {{400.0f, 300.0f}, {212.0f, 134.0f}},        {{-488.0f, -116.0f}, {-488.0f, -116.0f}}};
    // With its top edge at 134 the panorama would put the border strip over the eyepiece's upper
    // 100 units. Removing the strip leaves the clamp as the one rule these rows depend on.
    game->RemoveTelescopeBorder();
    for (const Row& row : rows) {
        game->SetPanoramaPosition(row.at);
        game->ClampPanorama();
        EXPECT_FLOAT_EQ(Panorama().x, row.expected.x) << row.at.x << "," << row.at.y;
        EXPECT_FLOAT_EQ(Panorama().y, row.expected.y) << row.at.x << "," << row.at.y;
    }
    // At the left and top edges the scales stand at their ends: 0.485 of their length.
    game->SetPanoramaPosition({212.0f, 134.0f});
    EXPECT_FLOAT_EQ(direction->GetPositionAbsolute().x, 200.0f + 400.0f * 0.485f);
    EXPECT_FLOAT_EQ(inclination->GetPositionAbsolute().y, 100.0f + 400.0f * 0.485f);
}

TEST_F(TelescopeTest, AnEquallySizedPanoramaLeavesTheScalesCentredAndFinite) {
    // The widget itself stays 2000 × 1000. Measured by the widget, the position below would drive
    // both scales to their ends; measured by this field, both spans are 0 and the scales stay at
    // home.
    Set("Panorama size", "600:500");
    game->Start();
    game->SetPanoramaPosition({212.0f, 134.0f});
    EXPECT_FLOAT_EQ(direction->GetPositionAbsolute().x, 200.0f);
    EXPECT_FLOAT_EQ(inclination->GetPositionAbsolute().y, 100.0f);
}

TEST_F(TelescopeTest, EachPointRunsItsEventOncePerEntryAndTwoPointsInsideRunBothEveryCheck) {
    game->Start();
    // What is tested against the area is the point's absolute position and not its 40 × 30 extent,
    // so (562, 434), the area's far corner, still counts as inside.
    const auto place = [&](std::size_t point, vec2 at) { points[point]->SetPositionAbsolute(at); };
    place(0, {500.0f, 400.0f});
    for (int i = 0; i < 3; ++i)
        game->CheckControlPoints();
    EXPECT_EQ(Count("OnFoundCtrlPoint_1"), 1);
    // Out for a check and back in: once more.
    place(0, {100.0f, 100.0f});
    game->CheckControlPoints();
    place(0, {562.0f, 434.0f});
    game->CheckControlPoints();
    game->CheckControlPoints();
    EXPECT_EQ(Count("OnFoundCtrlPoint_1"), 2) << "edges included";
    // Two inside at once run both events in every check once the second has come in: each
    // event in between makes the other point new again.
    place(1, {470.0f, 340.0f});
    game->CheckControlPoints();
    EXPECT_EQ(Count("OnFoundCtrlPoint_1"), 2);
    EXPECT_EQ(Count("OnFoundCtrlPoint_2"), 1);
    // In the check before, point 1 was the last one found and stayed quiet while point 2 ran. Now
    // point 1 is new again and runs, which makes point 2 new as well. Two checks add two runs
    // each: 2 + 2 = 4 and 1 + 2 = 3.
    game->CheckControlPoints();
    game->CheckControlPoints();
    EXPECT_EQ(Count("OnFoundCtrlPoint_1"), 4);
    EXPECT_EQ(Count("OnFoundCtrlPoint_2"), 3);
    // A hidden point is not found.
    place(1, {100.0f, 100.0f});
    TakeLog();
    // Point 1 still stands on the area's corner and point 2 has been moved away, so only the
    // visibility of point 1 changes between these two checks.
    points[0]->Hide();
    game->CheckControlPoints();
    points[0]->ShowNow();
    game->CheckControlPoints();
    EXPECT_EQ(Count("OnFoundCtrlPoint_1"), 1);
}

TEST_F(TelescopeTest, SkippingToAPointBringsItToTheAreasCentreAndAnIndexOfSixIsIgnored) {
    game->Start();
    game->RemoveTelescopeBorder();
    game->SkipToCtrlPoint(6);
    EXPECT_FLOAT_EQ(Panorama().x, -488.0f);
    // Ship1 lies at (1200, 600) inside the panorama, so the panorama goes to (512 - 1200, 384 -
    // 600) = (-688, -216). That is within the clamp's limits, so the point lands exactly on the
    // centre.
    game->SkipToCtrlPoint1();
    EXPECT_FLOAT_EQ(points[0]->GetPositionAbsolute().x, 512.0f);
    EXPECT_FLOAT_EQ(points[0]->GetPositionAbsolute().y, 384.0f);
    // StartMove was never called in this test, so the event does not depend on moving: one update
    // is enough for a point that has been brought into the area.
    Frames(1);
    EXPECT_EQ(Count("OnFoundCtrlPoint_1"), 1);
}

TEST_F(TelescopeTest, ViewsCrossFadeAndTheSwitchSoundPlaysAlsoForTheCurrentView) {
    game->Start();
    game->SwitchToMiddleView();
    EXPECT_EQ(sounds.played, std::vector<std::string>{"switch.wav"});
    EXPECT_EQ(game->GetCurrentFocus(), 1u);
    game->SwitchToCloseView();
    EXPECT_EQ(game->GetCurrentFocus(), 0u);
    EXPECT_TRUE(views[0]->IsVisible());
    EXPECT_TRUE(views[1]->IsVisible());
    // After 16 frames, or 0.25 s, the new view is already fading in while the old one is still
    // fully opaque. The 38 frames that follow bring the total to about 0.84 s, by which time the
    // old view and its clip window are hidden.
    Frames(static_cast<int>(0.25f / kFrameTime));
    EXPECT_EQ(views[1]->GetColor().a, 1.0f) << "the old view waits 0.3 s";
    EXPECT_GT(views[0]->GetColorAbsolute().a, 0.0f);
    Frames(static_cast<int>(0.6f / kFrameTime));
    EXPECT_FALSE(views[1]->IsVisible());
    EXPECT_FALSE(clips[1]->IsVisible());
    EXPECT_TRUE(views[0]->IsVisible());
    EXPECT_FALSE(views[2]->IsVisible());
    EXPECT_EQ(sounds.played.size(), 2u);
}

TEST_F(TelescopeTest, InDragStyleTheDragMovesTheViewAndATapReachesTheControlPoint) {
    // Touch input is switched on before Start, because the style is read right after it and the
    // moving panel must already expect drags.
    input->touch = true;
    game->Start();
    ASSERT_TRUE(game->IsDragStyle());
    EXPECT_TRUE(moving->GetExpectDrag());
    game->StartStopMove();
    EXPECT_FALSE(game->IsMoving()) << "no toggle in drag style";
    SDragGestureEventInfo drag;
    drag.position = {512.0f, 384.0f};
    moving->HandleDragStart(drag);
    ASSERT_TRUE(game->IsMoving());
    // The drag goes 230 units to the left, where the speed factor is 1, so one frame moves the
    // panorama 500 / 64 = 7.8125 to the right. The drag's own position steers here; the pointer is
    // not set.
    drag.position = {512.0f - 230.0f, 384.0f};
    moving->HandleDragUpdate(drag);
    const float before = Panorama().x;
    Frames(1);
    EXPECT_NEAR(Panorama().x - before, 7.8125f, 1e-4f) << "the view turns toward the drag";
    moving->HandleDragEnd(drag);
    EXPECT_FALSE(game->IsMoving());
    // A tap through the drag surface on a ship inside the area.
    points[1]->SetPositionAbsolute({480.0f, 350.0f});
    WatchTriggers(points[1], {"OnClick"});
    game->OnMovePanelTap({490.0f, 360.0f});
    EXPECT_EQ(Count("OnClick(490:360)"), 1);
    game->OnMovePanelTap({100.0f, 100.0f});
    EXPECT_EQ(Count("OnClick(100:100)"), 0);
}

TEST_F(TelescopeTest, ASkipLeavesItActiveAndAFinishActionOnAFoundPointFinishesIt) {
    game->Start();
    game->Skip();
    EXPECT_TRUE(game->IsActive());
    EXPECT_FALSE(game->IsFinished());
    EXPECT_EQ(game->GetCurrentFocus(), 1u);
    // Only the target field is set by hand. The action is a child of the game and its name begins
    // with the event's name; nothing else in this test ties it to the event.
    auto finish = Make<CFinishMinigameAction>("OnFoundCtrlPoint_2_Finish", game);
    ASSERT_TRUE(finish);
    const auto target = finish->FindProperty(CFinishMinigameAction::kTargetName, "");
    ASSERT_TRUE(target && target->SetText(FormatGuid(game->GetGuid())));
    game->StartMove();
    points[1]->SetPositionAbsolute({500.0f, 400.0f});
    // The point is found during this update, so its event finishes the game from inside Update.
    // Moving must be switched off on that path too, without a click on the stop panel.
    Frames(1);
    EXPECT_EQ(Count("OnFoundCtrlPoint_2"), 1);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Count("OnFinished"), 1);
    EXPECT_FALSE(game->IsMoving()) << "finishing stops moving";
}

TEST_F(TelescopeTest, OverSixHundredFramesOfMovingTheZoomFactorIsSearchedOnce) {
    const auto scene = Make<CBaseScene2D>("Scene");
    ASSERT_TRUE(scene);
    // A camera as large as the reference size gives a zoom factor of 1, the value expected at the
    // end.
    scene->SetCameraSize(scene->GetReferenceSize());
    game->Start();
    game->StartMove();
    // The offset (188, -84) is about 206 units long, inside the radius and with a factor near
    // 0.88, so the game really steers in these frames. The zoom factor has to be kept after its
    // first search and not looked up again in each frame.
    input->pointer = {700.0f, 300.0f};
    Frames(600);
    EXPECT_EQ(game->GetZoomSearchCount(), 1);
    EXPECT_FLOAT_EQ(game->GetSceneZoomFactor().x, 1.0f);
}

TEST_F(TelescopeTest, TheFirstStartStateRoundTripsAndALoadAddsNoSecondSetOfBindings) {
    game->Start();
    game->SwitchToFarView();
    // 60 frames are about 0.94 s, longer than the cross-fade needs, so the far view has settled
    // before the state is saved.
    Frames(60);
    CMemoryStreamWriter xmlText;
    ASSERT_TRUE(hierarchy->SaveToXmlStream(xmlText));
    const std::shared_ptr<CHierarchy> copy = MakeSecondHierarchy();
    CMemoryStreamReader reader(xmlText.GetBytes());
    const std::shared_ptr<IXMLNode> node = LoadXML(&reader);
    ASSERT_TRUE(node);
    ASSERT_TRUE(copy->LoadFromXml(*node));
    const auto loaded = DynamicCast<CTelescopeMinigame>(copy->FindObjectByPath("Scope"));
    const auto panel = DynamicCast<CMinigameObject>(copy->FindObjectByPath("Moving"));
    ASSERT_TRUE(loaded && panel);
    EXPECT_EQ(loaded->GetCurrentFocus(), 2u);
    EXPECT_FALSE(loaded->IsFirstTimeInitialized());
    // This is the position SetUp gave the direction scale. It is saved in a field of its own, so
    // the loaded game has the scale's home position and need not take it from wherever the scale
    // stands.
    EXPECT_EQ(loaded->FindProperty("Direction scale Pos", "")->GetText(), "200:700");
    EXPECT_EQ(loaded->FindProperty("DragTelMov", "")->GetText(), "0");
    // The copy becomes the host's current hierarchy before its game is activated, so the
    // activation and the click that follows run with the loaded objects as the current ones.
    host->current = copy;
    loaded->Activate();
    EXPECT_FALSE(loaded->IsMoving());
    // The click toggles moving. If the load or the activation added a second binding next to the
    // saved one, this click would start moving and stop it again at once, and the check below
    // would fail.
    panel->MouseClick(0, {512.0f, 384.0f});
    EXPECT_TRUE(loaded->IsMoving()) << "one saved binding toggles once";
}

} // namespace
} // namespace Velto::Test
