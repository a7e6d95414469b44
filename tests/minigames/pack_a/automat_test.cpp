// The claw machine and its joystick without the demo: the perspective grid's points, the
// line-count clamp, the script's moves and releases with their scenarios and events, the
// claw's travel and depth scale, the finishing pass, reset and skip, the knob's drag, return
// and flags, the stick's transform against numpy, and the saved state.
#include "minigames/framework/minigame_fixture.h"

#include "core/value_text.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "io/xml_node_ex.h"
#include "minigames/pack_a/automat_minigame.h"
#include "reflection/field_property.h"
#include "scene/base_scene_2d.h"
#include "scene/scenario.h"
#include "support/hierarchy_doubles.h"
#include "support/object_round_trip.h"
#include "support/test_support.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// Pi / 6, thirty degrees, passed to both skews in the even cases. Its tangent is kLean, so on a
// floor 200 high the far edge sits 115.47 to the right of the near one.
constexpr float kSixth = 0.5235988f;
// 1 / tan(pi/3): the lean of a border at the default skew, per unit of height.
constexpr float kLean = 0.57735027f;

// Fixture for the claw machine: a 300 x 200 floor at (100, 100) in a scene, with a plain widget as
// the claw. The minigame is left inactive, so a test sets its cells and scenarios first and then
// calls Activate itself. Scenarios are absent until WithScenarios is called.
class AutomatTest : public MinigameKit {
protected:
    void SetUp() override {
        for (const auto& info : {CAutomatMinigame::StaticClassInfo(), CAutomatJoystick::StaticClassInfo(),
                                 CBaseScene2D::StaticClassInfo(), CScenario::StaticClassInfo()})
            ASSERT_TRUE(info);
        MinigameKit::SetUp();
        core.createXml = [] { return CreateXMLNode(); };
        scene = Make<CBaseScene2D>("Scene");
        scene->SetCameraPosition({0.0f, 0.0f});
        scene->SetCameraSize(scene->GetReferenceSize());
        game = Make<CAutomatMinigame>("Claw machine", scene);
        game->SetPosition({100.0f, 100.0f});
        game->SetWidth(300.0f);
        game->SetHeight(200.0f);
        // Only events hooked here reach the log that Events() filters. A test that replaces the
        // game has to hook its own.
        for (const char* event : {"OnGrab", "OnDrop", "OnOverTarget", "OnFinished"})
            LogEvent(game, event);
        claw = Make<CWidget>("Claw", scene);
        SetRef("Claw Reference", claw);
        Set("Claw Move Sound", "whirr.wav");
    }
    // Writes through the property's text form, so the value passes the same conversion and
    // clamping as an edit. The assertions leave only this helper when they fail; the calling test
    // goes on.
    void Set(const char* property, const std::string& text) {
        const auto found = game->FindProperty(property, "");
        ASSERT_TRUE(found) << property;
        ASSERT_TRUE(found->SetText(text)) << property;
    }
    // Returns "missing" for an unknown property, because a fatal assertion cannot be used in a
    // function that returns a value. The comparison in the test then fails with a readable text.
    std::string Get(const char* property) const {
        const auto found = game->FindProperty(property, "");
        return found ? found->GetText() : std::string("missing");
    }
    // An object reference is stored as a GUID, so it is set by formatting the object's GUID as
    // text.
    void SetRef(const char* property, const std::shared_ptr<CHierarchyObject>& object) {
        Set(property, FormatGuid(object->GetGuid()));
    }
    // Forces a scenario to last 0.25 s, which is 16 frames of 1/64 s. RunFrames(20) therefore gets
    // past one scenario but not two in a row, and RunFrames(40) gets past a release followed by a
    // grab.
    std::shared_ptr<CScenario> TimedScenario(const std::string& name) {
        auto scenario = Make<CScenario>(name, scene);
        scenario->SetForcedTime(0.25f);
        scenario->SetBit(CScenario::kForceTime, true);
        return scenario;
    }
    // Release, grab and drop, each a quarter second.
    void WithScenarios() {
        release = TimedScenario("Release");
        grab = TimedScenario("Grab");
        drop = TimedScenario("Drop");
        // The activation is where the scenario ends are connected, so the tests set these
        // references before they call Activate.
        SetRef("Claw Release Scenario", release);
        SetRef("Claw Grab Scenario", grab);
        SetRef("Claw Drop Scenario", drop);
    }
    // Sends the command and lets the claw arrive.
    void Command(const std::string& text) {
        game->ReceiveCustomValue(text);
        // Runs no frame at all if the command was refused. The limit of 400 frames keeps a claw
        // that never arrives from hanging the test; the longest single step here, 150 units at 100
        // a second, takes 96.
        for (int frame = 0; frame < 400 && game->IsMoving(); ++frame)
            RunFrames(1);
    }
    // Column first, then row, both counted from the far left corner, so "2,0" is the right end of
    // the far edge.
    std::string Cell() const { return std::to_string(game->GetClawColumn()) + "," + std::to_string(game->GetClawRow()); }
    // Takes the log as it reads it, so each call returns only the events since the previous call
    // or the last TakeLog.
    std::vector<std::string> Events() {
        std::vector<std::string> events;
        // rfind with position 0 is a prefix test: it keeps the lines that begin with "On" and
        // drops whatever else the kit logged.
        for (const std::string& line : TakeLog())
            if (line.rfind("On", 0) == 0)
                events.push_back(line);
        return events;
    }
    // The claw's position relative to the minigame's, which puts it in the same coordinates as
    // GridPoint.
    vec2 ClawOffset() const {
        return {claw->GetPositionAbsolute().x - game->GetPositionAbsolute().x,
                claw->GetPositionAbsolute().y - game->GetPositionAbsolute().y};
    }

    std::shared_ptr<CBaseScene2D> scene;
    std::shared_ptr<CAutomatMinigame> game;
    std::shared_ptr<CWidget> claw;
    // These three stay null until WithScenarios fills them, so only tests that call it may look at
    // them.
    std::shared_ptr<CScenario> release;
    std::shared_ptr<CScenario> grab;
    std::shared_ptr<CScenario> drop;
    RecordingSoundHook sounds;
};

// The expected x is column * W / V plus the lean at that row. With h the height above the near
// edge, the lean is h * (tan left + (tan right - tan left) * column / (H + 1)). For H = 4, column
// 1, row 2 and skews of 0 and 45 degrees, h is 100, so x = 150 + 100 * 1 / 5 = 170.
TEST_F(AutomatTest, GridPointsLeanWithTheSkewsAndShareTheLeanOverTheRowsPlusOne) {
    struct Case {
        const char* name;
        int lines[2];
        float skews[2];
        int cell[2];
        vec2 expected;
    };
    // The floor is 300 x 200; H = lines[0], V = lines[1].
    const Case cases[] = {
        {"no rows", {0, 2}, {kSixth, kSixth}, {1, 1}, {0.0f, 0.0f}},
        {"no columns", {2, 0}, {kSixth, kSixth}, {1, 1}, {0.0f, 0.0f}},
        {"far left corner", {2, 2}, {kSixth, kSixth}, {0, 0}, {kLean * 200.0f, 0.0f}},
        {"far middle", {2, 2}, {kSixth, kSixth}, {1, 0}, {150.0f + kLean * 200.0f, 0.0f}},
        {"middle row", {2, 2}, {kSixth, kSixth}, {2, 1}, {300.0f + kLean * 100.0f, 100.0f}},
        {"near edge stands upright", {2, 2}, {kSixth, kSixth}, {2, 2}, {300.0f, 200.0f}},
        // Left upright, right at 45 degrees: the right lean of 200 is shared as a / (H + 1),
        // 2/3 of it at column 2, where a share by V would give all of it.
        {"uneven skews divide by H + 1", {2, 2}, {0.0f, 0.7853982f}, {2, 0}, {300.0f + 200.0f * 2.0f / 3.0f, 0.0f}},
        {"uneven skews, four rows", {4, 2}, {0.0f, 0.7853982f}, {1, 2}, {150.0f + 100.0f / 5.0f, 100.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read from stored data: an edit would clamp a 0 to 1.
        std::ostringstream xml;
        xml << "<HIERARCHY><OBJECT NAME=\"root\" CLASSNAME=\"CHierarchyRoot\" GUID=\"7:7:7:7:7:7:7:7:189:1:1\">"
            << "<OBJECT NAME=\"Stored\" CLASSNAME=\"CAutomatMinigame\" GUID=\"7:7:7:7:7:7:7:7:189:1:2\"><SCHEMA>"
            << "<PROPERTY NAME=\"Width\">300</PROPERTY><PROPERTY NAME=\"Height\">200</PROPERTY>"
            << "<PROPERTY NAME=\"Horizontal Lines\">" << c.lines[0] << "</PROPERTY>"
            << "<PROPERTY NAME=\"Vertical Lines\">" << c.lines[1] << "</PROPERTY>"
            << "<PROPERTY NAME=\"Skew Angle 1\">" << c.skews[0] << "</PROPERTY>"
            << "<PROPERTY NAME=\"Skew Angle 2\">" << c.skews[1] << "</PROPERTY>"
            << "</SCHEMA></OBJECT></OBJECT></HIERARCHY>";
        const std::string text = xml.str();
        const std::vector<std::uint8_t> bytes(text.begin(), text.end());
        CMemoryStreamReader reader(bytes);
        const std::shared_ptr<IXMLNode> node = LoadXML(&reader);
        ASSERT_TRUE(node);
        const std::shared_ptr<CHierarchy> stored = MakeSecondHierarchy();
        ASSERT_TRUE(stored->LoadFromXml(*node));
        const auto loaded = DynamicCast<CAutomatMinigame>(stored->FindObjectByPath("Stored"));
        ASSERT_TRUE(loaded);
        // Shows that a stored 0 was loaded unclamped. If it had become 1, the "no rows" and "no
        // columns" cases would not reach the grid without lines, whose points are all (0, 0).
        EXPECT_EQ(loaded->FindProperty("Horizontal Lines", "")->GetText(), std::to_string(c.lines[0]));
        const vec2 point = loaded->GridPoint(c.cell[0], c.cell[1]);
        EXPECT_NEAR(point.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(point.y, c.expected.y, 1e-3f);
    }
    // Equal skews: within every row the columns stand W / V apart.
    game = Make<CAutomatMinigame>("Even", scene);
    game->SetWidth(300.0f);
    game->SetHeight(200.0f);
    game->FindProperty("Horizontal Lines", "")->SetText("4");
    game->FindProperty("Vertical Lines", "")->SetText("3");
    // The lean of a row is the same for every column when the skews are equal, so it cancels in
    // the difference and leaves 300 / 3 = 100. Both loops include the outer lines: 4 rows of cells
    // have 5 lines.
    for (int row = 0; row <= 4; ++row)
        for (int column = 1; column <= 3; ++column)
            EXPECT_NEAR(game->GridPoint(column, row).x - game->GridPoint(column - 1, row).x, 100.0f, 1e-3f)
                << column << "," << row;
}

TEST_F(AutomatTest, LineCountEditsAreClampedToOneThroughAThousand) {
    const std::pair<const char*, const char*> cases[] = {{"0", "1"}, {"-3", "1"}, {"7", "7"}, {"1000", "1000"}, {"5000", "1000"}};
    for (const char* field : {"Horizontal Lines", "Vertical Lines"})
        for (const auto& [typed, kept] : cases) {
            // Set also asserts that SetText succeeded, so a value out of range is accepted and
            // adjusted, not refused.
            Set(field, typed);
            EXPECT_EQ(Get(field), kept) << field << " typed " << typed;
        }
}

// With the default two lines each way the claw has columns and rows 0 to 2. Every accepted command
// costs one sound, so the sound count tells a real step from a refused one.
TEST_F(AutomatTest, MoveCommandsStepColumnByColumnWithTheSoundAndStopAtTheBorder) {
    game->Activate();
    EXPECT_EQ(Cell(), "0,0");
    EXPECT_NEAR(ClawOffset().x, kLean * 200.0f, 1e-3f) << "placed on its cell at the activation";
    for (int step = 1; step <= 2; ++step) {
        Command("moveright");
        EXPECT_EQ(Cell(), std::to_string(step) + ",0");
        EXPECT_EQ(sounds.played.size(), static_cast<std::size_t>(step));
        EXPECT_NEAR(ClawOffset().x, game->GridPoint(step, 0).x, 1e-3f);
    }
    Command("moveright");
    EXPECT_EQ(Cell(), "2,0");
    EXPECT_FALSE(game->IsMoving());
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"whirr.wav", "whirr.wav"})) << "no move, no sound";
    // Commands are matched exactly: a different case, an unknown word and an empty text all leave
    // the cell alone.
    for (const char* other : {"MoveRight", "up", ""}) {
        Command(other);
        EXPECT_EQ(Cell(), "2,0") << other;
    }
    Command("movedown");
    Command("moveleft");
    EXPECT_EQ(Cell(), "1,1");
    Command("moveup");
    EXPECT_EQ(Cell(), "1,0");
    Command("moveup");
    EXPECT_EQ(Cell(), "1,0");
    // Two steps right, then down, left and up make five. The refused steps at the right border and
    // at the far row add none.
    EXPECT_EQ(sounds.played.size(), 5u);
}

TEST_F(AutomatTest, CommandsWaitForTheMoveAndTheScenariosAndNeedAnInteractiveMinigame) {
    WithScenarios();
    // Before the activation neither a move nor a release may have an effect, even though the
    // scenarios are already assigned.
    game->ReceiveCustomValue("moveright");
    EXPECT_EQ(Cell(), "0,0") << "not active";
    game->ReceiveCustomValue("release");
    EXPECT_FALSE(release->IsPlaying());
    game->Activate();
    game->ReceiveCustomValue("moveright");
    ASSERT_TRUE(game->IsMoving());
    game->ReceiveCustomValue("movedown");
    game->ReceiveCustomValue("release");
    // The cell changes as soon as the move is accepted and the widget follows over the next
    // frames. The "movedown" sent on the way is dropped, not queued: the cell is still "1,0" after
    // the arrival.
    EXPECT_EQ(Cell(), "1,0");
    EXPECT_FALSE(release->IsPlaying()) << "a release while moving does nothing";
    while (game->IsMoving())
        RunFrames(1);
    game->ReceiveCustomValue("release");
    ASSERT_TRUE(release->IsPlaying());
    game->ReceiveCustomValue("moveright");
    EXPECT_EQ(Cell(), "1,0") << "no move while animating";
    EXPECT_EQ(sounds.played.size(), 1u);
    game->Finish();
    // Sixty frames outlast the release and a grab after it, so the next command is refused because
    // the minigame is finished and not because a scenario still plays.
    RunFrames(60);
    game->ReceiveCustomValue("moveleft");
    EXPECT_EQ(Cell(), "1,0") << "finished";
}

// The full winning path. A release without the prize plays the release scenario, its end starts
// the grab, and the grab's end unlocks the claw. A release with the prize plays the drop instead
// and, on the drop cell, finishes at once.
TEST_F(AutomatTest, AGrabOverThePrizeAndADropAtTheChuteFinish) {
    WithScenarios();
    Set("Target Pos", "1:0");
    // The fractions are cut off, not rounded: 1.9 becomes column 1 and 0.2 becomes row 0. Rounding
    // would put the chute at column 2 and the second release would lose the prize.
    Set("Drop Pos", "1.9:0.2");
    game->Activate();
    Command("moveright");
    TakeLog();
    game->ReceiveCustomValue("release");
    EXPECT_EQ(Events(), (std::vector<std::string>{"OnOverTarget"})) << "at once";
    EXPECT_TRUE(release->IsPlaying());
    EXPECT_TRUE(game->IsClawAnimating());
    // The release ends after 16 frames, so at 20 the grab has started but still has about 12
    // frames to go.
    RunFrames(20);
    EXPECT_FALSE(release->IsPlaying());
    EXPECT_TRUE(grab->IsPlaying()) << "the release's end lowered the claw: OnClawDown";
    EXPECT_EQ(Events(), (std::vector<std::string>{"OnGrab"}));
    EXPECT_EQ(Get("Picked"), "1");
    EXPECT_TRUE(game->IsClawAnimating());
    RunFrames(20);
    EXPECT_FALSE(game->IsClawAnimating()) << "the grab's end: OnClawAnimEnd";
    // Drop Pos (1.9, 0.2) is the cell (1, 0): the claw is over it already.
    game->ReceiveCustomValue("release");
    EXPECT_TRUE(game->IsFinished());
    EXPECT_TRUE(drop->IsPlaying()) << "the drop keeps playing";
    // A drop on the right cell reports only OnFinished; OnDrop is kept for a prize lost elsewhere.
    EXPECT_EQ(Events(), (std::vector<std::string>{"OnFinished"}));
    EXPECT_EQ(Get("Picked"), "1");
}

// Activating three times must not stack up connections, or one scenario end would be handled three
// times. Target Pos is left at its default, which is the claw's starting cell (0, 0), so the
// single release there is a grab.
TEST_F(AutomatTest, EveryActivationConnectsTheScenarioEndsOnce) {
    WithScenarios();
    game->Activate();
    game->Deactivate();
    game->Activate();
    game->Deactivate();
    game->Activate();
    TakeLog();
    game->ReceiveCustomValue("release");
    RunFrames(40);
    EXPECT_EQ(Events(), (std::vector<std::string>{"OnOverTarget", "OnGrab"})) << "one grab, not three";
    EXPECT_FALSE(game->IsClawAnimating());
}

// The prize is taken at (0, 0) and let go at (1, 0), away from the chute at (2, 2). After that the
// claw is neither holding nor over the prize, which is the third way a release can go.
TEST_F(AutomatTest, ADropElsewhereLosesThePrizeAndAReleaseWithoutItGrabsNothing) {
    WithScenarios();
    Set("Target Pos", "0:0");
    Set("Drop Pos", "2:2");
    game->Activate();
    game->ReceiveCustomValue("release");
    RunFrames(40);
    ASSERT_EQ(Get("Picked"), "1");
    Command("moveright");
    TakeLog();
    game->ReceiveCustomValue("release");
    EXPECT_TRUE(drop->IsPlaying());
    EXPECT_FALSE(game->IsFinished());
    // The prize is lost at the call itself, not at the end of the drop scenario, which is still
    // playing here.
    EXPECT_EQ(Get("Picked"), "0");
    EXPECT_EQ(Events(), (std::vector<std::string>{"OnDrop"}));
    RunFrames(20);
    EXPECT_FALSE(game->IsClawAnimating());
    // Not holding, not over the prize: both scenarios, no event, nothing picked.
    game->ReceiveCustomValue("release");
    EXPECT_TRUE(release->IsPlaying());
    RunFrames(20);
    EXPECT_TRUE(grab->IsPlaying());
    RunFrames(20);
    EXPECT_FALSE(game->IsClawAnimating());
    EXPECT_EQ(Get("Picked"), "0");
    EXPECT_TRUE(Events().empty());
}

// With no scenario to wait for, the whole chain of release, grab and unlock runs inside the one
// call. Nothing may be left waiting for an end that never comes, or the claw would stay locked.
TEST_F(AutomatTest, WithoutScenariosAReleaseEndsAtOnceAndTheClawMovesAgain) {
    Set("Target Pos", "0:0");
    Set("Drop Pos", "1:0");
    game->Activate();
    TakeLog();
    game->ReceiveCustomValue("release");
    EXPECT_EQ(Events(), (std::vector<std::string>{"OnOverTarget", "OnGrab"}));
    EXPECT_FALSE(game->IsClawAnimating());
    EXPECT_EQ(Get("Picked"), "1");
    Command("moveright");
    EXPECT_EQ(Cell(), "1,0") << "not locked";
    game->ReceiveCustomValue("release");
    EXPECT_TRUE(game->IsFinished());
    EXPECT_FALSE(game->IsClawAnimating());
}

// Cells stored far off or not a number (a damaged save) compare as the nearest int cell; a
// cell that is not a number counts as the cell 0.
TEST_F(AutomatTest, FarOffOrNaNStoredCellsAreComparedWithoutAnOverflow) {
    struct Case {
        const char* target;
        const char* drop;
        std::vector<std::string> grab;
        bool finished;
    };
    // Each row gives the target, the chute, the events of the first release and whether the second
    // one finishes. For "nan:nan" as target both parts count as 0, which is the claw's cell, so it
    // grabs; the second release is then at the chute (0, 0) and finishes. For 3e30 the column is
    // the largest int, so nothing is grabbed and nothing can finish.
    const Case cases[] = {
        {"3e30:0", "0:0", {}, false},
        {"-3e30:-3e30", "0:0", {}, false},
        {"0:3e30", "0:0", {}, false},
        {"nan:nan", "0:0", {"OnOverTarget", "OnGrab"}, true},
        {"0:0", "3e30:-3e30", {"OnOverTarget", "OnGrab"}, false},
        {"0:0", "nan:nan", {"OnOverTarget", "OnGrab"}, true},
    };
    for (const Case& c : cases) {
        const std::string name = std::string(c.target) + " " + c.drop;
        SCOPED_TRACE(name);
        game = Make<CAutomatMinigame>(name, scene);
        game->SetWidth(300.0f);
        game->SetHeight(200.0f);
        // OnDrop and OnFinished are not logged for these games; the outcome of the second release
        // is read from IsFinished instead.
        for (const char* event : {"OnGrab", "OnOverTarget"})
            LogEvent(game, event);
        SetRef("Claw Reference", claw);
        Set("Target Pos", c.target);
        Set("Drop Pos", c.drop);
        game->Activate();
        TakeLog();
        // The claw stays on the cell (0, 0): a grab, then a drop.
        game->ReceiveCustomValue("release");
        EXPECT_EQ(Events(), c.grab);
        game->ReceiveCustomValue("release");
        EXPECT_EQ(game->IsFinished(), c.finished);
        EXPECT_EQ(Cell(), "0,0");
    }
}

// The step goes from (115.47, 0) to (57.74, 100). It is measured along the slanted border, so
// speed and duration depend on the real distance and not on the row height alone.
TEST_F(AutomatTest, TheClawTravelsAtAHundredUnitsASecondAndShrinksTowardsTheFarEdge) {
    Set("Far Scale", "0.5:0.5");
    game->Activate();
    // Down from (0, 0) to (0, 1): the left border leans, so the way is 100 / cos(30 deg).
    game->ReceiveCustomValue("movedown");
    const vec2 from = ClawOffset();
    const vec2 to = game->GridPoint(0, 1);
    const float way = std::hypot(to.x - from.x, to.y - from.y);
    EXPECT_NEAR(way, 115.47f, 0.01f);
    float remaining = 0.0f;
    EXPECT_TRUE(game->IsAnimating(remaining));
    // While the claw travels the remaining time is reported as this fixed figure, not as the
    // roughly 1.15 s the trip takes.
    EXPECT_EQ(remaining, 10000.0f);
    int frames = 0;
    while (game->IsMoving() && frames < 400) {
        RunFrames(1);
        ++frames;
        const float y = ClawOffset().y;
        // Full size at the near edge (y = 200), "Far Scale" at the far one.
        const float f = (200.0f - y) / 200.0f;
        EXPECT_NEAR(claw->GetScale().x, 1.0f - 0.5f * f, 1e-4f) << frames;
        EXPECT_NEAR(claw->GetScale().y, 1.0f - 0.5f * f, 1e-4f) << frames;
        // Frames are 1/64 s, so 32 of them are half a second and 50 units at 100 a second.
        if (frames == 32) {
            EXPECT_NEAR(std::hypot(ClawOffset().x - from.x, ClawOffset().y - from.y), 50.0f, 0.01f) << "half a second";
        }
    }
    // 115.47 units take 1.1547 s, or 73.9 frames. The tolerance of one allows for the last,
    // partial frame.
    EXPECT_NEAR(frames, way / 100.0f * 64.0f, 1.0f);
    EXPECT_NEAR(ClawOffset().x, to.x, 1e-3f);
    EXPECT_NEAR(ClawOffset().y, to.y, 1e-3f);
    // Row 1 lies at y = 100, half way to the far edge, so the scale is 1 - 0.5 * 0.5 = 0.75.
    EXPECT_NEAR(claw->GetScale().x, 0.75f, 1e-4f);
    EXPECT_FALSE(game->IsAnimating(remaining));
}

TEST_F(AutomatTest, TheFinishingPassSnapsATravellingClawAndEndsWithoutOne) {
    game->Activate();
    game->ReceiveCustomValue("moveright");
    // Three frames cover under 5 of the 150 units, so the claw is certainly still on its way when
    // the pass runs.
    RunFrames(3);
    ASSERT_TRUE(game->IsMoving());
    hierarchy->FinishAllAnimations(nullptr);
    EXPECT_FALSE(game->IsMoving());
    EXPECT_NEAR(ClawOffset().x, game->GridPoint(1, 0).x, 1e-3f);
    EXPECT_NEAR(ClawOffset().y, 0.0f, 1e-3f);
    // Without a claw the cell still changes; the pass must end all the same.
    Set("Claw Reference", "");
    // The move is opened even with no widget to carry, and IsMoving holds until something closes
    // it. A pass that waited for a claw to arrive would never end.
    game->ReceiveCustomValue("moveright");
    ASSERT_TRUE(game->IsMoving());
    hierarchy->FinishAllAnimations(nullptr);
    EXPECT_FALSE(game->IsMoving());
}

// A reset must undo everything in progress: the cell, the travel, the running scenario and the
// prize. It works only while the minigame is interactive, whereas Solve finishes without moving
// the claw.
TEST_F(AutomatTest, AResetWhileInteractivePutsTheClawHomeAndASkipFinishesWhereItIs) {
    WithScenarios();
    game->Reset();
    Command("movedown");
    game->Activate();
    Command("movedown");
    Command("moveright");
    game->ReceiveCustomValue("release");
    ASSERT_TRUE(game->IsClawAnimating());
    game->Reset();
    EXPECT_EQ(Cell(), "0,0");
    EXPECT_FALSE(game->IsClawAnimating());
    EXPECT_FALSE(game->IsMoving());
    EXPECT_EQ(Get("Picked"), "0");
    EXPECT_NEAR(ClawOffset().x, kLean * 200.0f, 1e-3f);
    EXPECT_NEAR(ClawOffset().y, 0.0f, 1e-3f);
    // Long enough for a release and a grab to run out, so an end that still arrived from the
    // interrupted release would show up before the next command, which has to be accepted.
    RunFrames(40);
    Command("movedown");
    const vec2 before = ClawOffset();
    game->Solve();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Cell(), "0,1");
    // Compared exactly, since a skip must not touch the claw's position at all.
    EXPECT_EQ(ClawOffset().x, before.x);
    game->Reset();
    EXPECT_EQ(Cell(), "0,1") << "not interactive after the finish";
}

TEST_F(AutomatTest, TheStateRoundTripsAndALoadedBoardPlacesTheClawOnItsCell) {
    Set("Target Pos", "1:1");
    game->Activate();
    Command("moveright");
    Command("movedown");
    game->ReceiveCustomValue("release");
    // Both flags are false at rest, so they are set by hand. Otherwise the round trip could not
    // tell a restored value from a default one.
    game->FindProperty("Moving", "")->SetText("1");
    game->FindProperty("Animating", "")->SetText("1");
    std::vector<std::shared_ptr<CHierarchy>> copies;
    // The factory is called for each stored form and keeps the hierarchies in "copies", so that
    // the second one can be examined after the comparison.
    ExpectObjectFormsRoundTrip(*hierarchy, "Scene.Claw machine", {"Claw Pos X", "Claw Pos Y", "Picked", "Moving", "Animating"},
                               [&] { return copies.emplace_back(MakeSecondHierarchy()); });
    ASSERT_EQ(copies.size(), 2u);
    const auto loaded = DynamicCast<CAutomatMinigame>(copies[1]->FindObjectByPath("Scene.Claw machine"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetClawColumn(), 1);
    EXPECT_EQ(loaded->GetClawRow(), 1);
    EXPECT_TRUE(loaded->IsPicked()) << "without scenarios the release grabbed at once";
    const auto loadedClaw = DynamicCast<CWidget>(copies[1]->FindObjectByPath("Scene.Claw"));
    ASSERT_TRUE(loadedClaw);
    // Moves the claw away first, so that its position afterwards can only come from BuildBoard
    // putting it on the loaded cell (1, 1).
    loadedClaw->SetPositionAbsolute({0.0f, 0.0f});
    loaded->BuildBoard();
    EXPECT_NEAR(loadedClaw->GetPositionAbsolute().x, 100.0f + loaded->GridPoint(1, 1).x, 1e-3f);
    EXPECT_NEAR(loadedClaw->GetPositionAbsolute().y, 100.0f + 100.0f, 1e-3f);
}

// --- The joystick ---

class AutomatJoystickTest : public AutomatTest {
protected:
    // The stick is 120 x 120 and pivots on its centre, so in its own coordinates the knob rests at
    // (60, 60).
    void SetUp() override {
        AutomatTest::SetUp();
        stick = Make<CAutomatJoystick>("Joystick", scene);
        stick->SetWidth(120.0f);
        stick->SetHeight(120.0f);
        stick->SetPosition({500.0f, 500.0f});
        stick->OnLoaded();
    }
    // A point of the widget's rectangle in the world: its centre (60, 60) is at (500, 500).
    static vec2 World(float x, float y) { return {440.0f + x, 440.0f + y}; }
    // Takes points in the widget's coordinates and leaves the stick held if the start was on the
    // knob. The caller ends the drag with LetGo.
    void Drag(const vec2& from, const vec2& to) {
        SDragGestureEventInfo info;
        info.position = World(from.x, from.y);
        stick->DragStart(info);
        info.position = World(to.x, to.y);
        stick->DragUpdate(info);
    }
    // Ends the drag either way. The info stays empty because a release needs no position.
    void LetGo(bool cancel = false) {
        SDragGestureEventInfo info;
        if (cancel)
            stick->DragCancel(info);
        else
            stick->DragEnd(info);
    }
    // Lists the set flags in the fixed order U, D, L, R; an empty text means that none is set.
    std::string Flags() const {
        return std::string(stick->IsUp() ? "U" : "") + (stick->IsDown() ? "D" : "") + (stick->IsLeft() ? "L" : "") +
               (stick->IsRight() ? "R" : "");
    }

    std::shared_ptr<CAutomatJoystick> stick;
};

TEST_F(AutomatJoystickTest, ANewJoystickIsCentredAndExpectsOnlyDrags) {
    EXPECT_TRUE(stick->IsPivotInCenter());
    EXPECT_EQ(stick->GetKnobPosition().x, 60.0f);
    EXPECT_EQ(stick->GetKnobPosition().y, 60.0f);
    // The travel is half the widget less the knob radius. A travel of 40 out of 60 leaves a knob
    // radius of 20.
    EXPECT_EQ(stick->GetTravelRadius(), 40.0f);
    std::set<std::int32_t> kinds;
    stick->GetExpectedGestures(kinds);
    EXPECT_EQ(kinds, (std::set<std::int32_t>{kGestureDrag}));
    EXPECT_EQ(stick->FindProperty("Stick Texture", "")->GetText(), "pm_drazek.png");
    EXPECT_EQ(stick->FindProperty("Knob Texture", "")->GetText(), "pm_galka.png");
}

// The start at (81, 60) is 21 from the knob's centre, just past its radius of 20, so it is not
// taken. Once held, the knob goes to the pointer itself, without keeping the offset of the grip:
// from (70, 60) to (80, 70) it lands on (80, 70). A pointer outside the circle is pulled back
// along its direction to 40 from the centre.
TEST_F(AutomatJoystickTest, ADragMustStartOnTheKnobAndStaysInsideTheTravelCircle) {
    struct Case {
        const char* name;
        vec2 from;
        vec2 to;
        bool held;
        vec2 knob;
    };
    const Case cases[] = {
        {"started beyond the knob's radius", {81.0f, 60.0f}, {100.0f, 60.0f}, false, {60.0f, 60.0f}},
        {"inside the circle", {70.0f, 60.0f}, {80.0f, 70.0f}, true, {80.0f, 70.0f}},
        {"beyond it to the right", {55.0f, 60.0f}, {160.0f, 60.0f}, true, {100.0f, 60.0f}},
        {"beyond it on the diagonal", {60.0f, 65.0f}, {0.0f, 0.0f}, true, {60.0f - 28.284271f, 60.0f - 28.284271f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A knob let go needs frames to return and none run in this loop, so it is put back by
        // hand before each case.
        stick->SetKnobPosition({60.0f, 60.0f});
        Drag(c.from, c.to);
        EXPECT_EQ(stick->IsDragging(), c.held);
        EXPECT_NEAR(stick->GetKnobPosition().x, c.knob.x, 1e-3f);
        EXPECT_NEAR(stick->GetKnobPosition().y, c.knob.y, 1e-3f);
        LetGo();
        EXPECT_FALSE(stick->IsDragging());
    }
}

// The four points lie 40 above, below, left and right of the centre, and a flag is set while the
// knob is closer than 17.2 to its point. The knob at (83, 60) is 17 from (100, 60) and counts as
// right; on the diagonal it is about 30.6 from the two nearest points, so there are no diagonal
// directions.
TEST_F(AutomatJoystickTest, TheFlagsAreSetNearTheFourPointsOnly) {
    struct Case {
        const char* name;
        vec2 knob;
        const char* flags;
        vec2 direction;
    };
    // u = 40, the threshold 0.43 u = 17.2.
    const Case cases[] = {
        {"centre", {60.0f, 60.0f}, "", {0.0f, 0.0f}},
        {"up", {60.0f, 20.0f}, "U", {0.0f, -1.0f}},
        {"down", {60.0f, 100.0f}, "D", {0.0f, 1.0f}},
        {"left", {20.0f, 60.0f}, "L", {-1.0f, 0.0f}},
        {"right", {100.0f, 60.0f}, "R", {1.0f, 0.0f}},
        {"17 short of right", {83.0f, 60.0f}, "R", {1.0f, 0.0f}},
        {"17.3 short of right", {82.7f, 60.0f}, "", {0.0f, 0.0f}},
        {"17 short of up", {60.0f, 37.0f}, "U", {0.0f, -1.0f}},
        {"diagonal", {60.0f + 28.284271f, 60.0f - 28.284271f}, "", {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drag({60.0f, 60.0f}, c.knob);
        // A step of no time recomputes the flags without moving anything.
        stick->Update(0.0f);
        EXPECT_EQ(Flags(), c.flags);
        EXPECT_EQ(stick->GetDirection().x, c.direction.x);
        EXPECT_EQ(stick->GetDirection().y, c.direction.y);
        LetGo();
        // Needed for the next Drag, which starts at (60, 60): a knob left at (60, 20) would be 40
        // away and the drag would not take hold.
        stick->SetKnobPosition({60.0f, 60.0f});
    }
}

TEST_F(AutomatJoystickTest, AKnobLetGoReturnsAtTwoHundredUnitsASecondAndACancelLetsGoToo) {
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "ended");
        Drag({60.0f, 60.0f}, {60.0f, -100.0f});
        ASSERT_NEAR(stick->GetKnobPosition().y, 20.0f, 1e-4f);
        RunFrames(10);
        EXPECT_NEAR(stick->GetKnobPosition().y, 20.0f, 1e-4f) << "held";
        EXPECT_EQ(Flags(), "U");
        LetGo(cancel);
        EXPECT_FALSE(stick->IsDragging());
        // 3.125 units a frame: up while less than 17.2 has come back, so for five frames.
        for (int frame = 1; frame <= 13; ++frame) {
            RunFrames(1);
            const float back = std::min(40.0f, 3.125f * static_cast<float>(frame));
            EXPECT_NEAR(stick->GetKnobPosition().y, 20.0f + back, 1e-3f) << frame;
            EXPECT_EQ(Flags(), back < 17.2f ? "U" : "") << frame;
        }
        // Exact on purpose: the last step has to land on the centre and not swing past it or stop
        // just short.
        EXPECT_EQ(stick->GetKnobPosition().y, 60.0f);
        EXPECT_EQ(stick->GetKnobPosition().x, 60.0f);
    }
}

TEST_F(AutomatJoystickTest, AKnobAsLargeAsTheWidgetHasNoTravelAndNoNaN) {
    // A radius of 60 leaves no travel and 80 would make it negative, so both must give 0. Any
    // direction then has a length of zero, which must not be divided by.
    for (const char* radius : {"60", "80"}) {
        SCOPED_TRACE(radius);
        stick->FindProperty("Knob Radius", "")->SetText(radius);
        EXPECT_EQ(stick->GetTravelRadius(), 0.0f);
        stick->SetKnobPosition({60.0f, 60.0f});
        Drag({60.0f, 60.0f}, {60.0f, 60.0f});
        EXPECT_TRUE(stick->IsDragging());
        EXPECT_EQ(stick->GetKnobPosition().x, 60.0f);
        EXPECT_EQ(stick->GetKnobPosition().y, 60.0f);
        Drag({60.0f, 60.0f}, {90.0f, 20.0f});
        EXPECT_EQ(stick->GetKnobPosition().x, 60.0f);
        EXPECT_EQ(stick->GetKnobPosition().y, 60.0f);
        stick->Update(1.0f / 64.0f);
        // With no travel the four points fall together on the centre and the threshold is 0 too. A
        // distance of 0 is not below 0, so no flag is set.
        EXPECT_EQ(Flags(), "");
        const Matrix4 matrix = stick->GetStickMatrix();
        for (float value : matrix.m)
            EXPECT_TRUE(std::isfinite(value));
        LetGo();
    }
}

// Checks the matrix against the same transform built independently from its factors. For the knob
// at (60, 20) the distance is 40 and the angle pi: the point (8, 64) moves to (0, 64), shrinks to
// (0, 40), turns to (0, -40) and ends at (60, 20), on the knob.
TEST_F(AutomatJoystickTest, TheStickTransformMatchesNumpy) {
    // Every point is within 40 of the centre, so the travel circle changes none of them and the
    // file may hold the requested positions. The centre itself covers a stick of no length.
    const vec2 knobs[] = {{60.0f, 20.0f}, {100.0f, 60.0f}, {30.0f, 85.0f}, {75.5f, 44.25f}, {60.0f, 60.0f}, {41.0f, 41.0f}};
    TempDir folder;
    const std::string cases = (folder.Path() / "stick.txt").string();
    const std::string report = (folder.Path() / "report.txt").string();
    {
        // The block closes the file, so all of it is on disk before the script reads it.
        std::ofstream out(cases);
        // Nine significant digits are enough to give back any float exactly, so the text adds no
        // error of its own.
        out.precision(9);
        for (const vec2& knob : knobs) {
            stick->SetKnobPosition(knob);
            const Matrix4 matrix = stick->GetStickMatrix();
            out << knob.x << " " << knob.y;
            for (float value : matrix.m)
                out << " " << value;
            out << "\n";
        }
    }
    // Row vectors: the product applies its factors left to right.
    const std::string script = R"(
import sys
import numpy as np
def translate(x, y):
    m = np.identity(4); m[3, 0] = x; m[3, 1] = y; return m
def scale(x, y):
    return np.diag([x, y, 1.0, 1.0])
def rotate(a):
    m = np.identity(4); m[0, 0] = np.cos(a); m[0, 1] = np.sin(a); m[1, 0] = -np.sin(a); m[1, 1] = np.cos(a); return m
worst = 0.0
n = 0
for line in open(sys.argv[1]):
    v = [float(t) for t in line.split()]
    kx, ky, got = v[0], v[1], np.array(v[2:]).reshape(4, 4)
    cx, cy = 60.0, 60.0
    dx, dy = kx - cx, ky - cy
    angle = np.arctan2(dx, -dy) + np.pi
    want = translate(-8, 0) @ scale(1, np.hypot(dx, dy) / 64) @ rotate(angle) @ translate(cx, cy)
    worst = max(worst, float(np.max(np.abs(want - got))))
    n += 1
open(sys.argv[2], 'w').write('%d %s\n' % (n, 'ok' if worst < 1e-4 else 'off by %g' % worst))
)";
    const std::string scriptFile = (folder.Path() / "check.py").string();
    // The temporary stream is closed at the end of this statement, so the script is complete
    // before it is run.
    std::ofstream(scriptFile) << script;
    const std::string python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    ASSERT_EQ(RunTool(python + " '" + scriptFile + "' '" + cases + "' '" + report + "'"), 0) << "python3 with numpy is needed";
    std::ifstream in(report);
    std::string line;
    std::getline(in, line);
    // The count is part of the answer: a script that read fewer than the six knobs would fail here
    // even if those matched.
    EXPECT_EQ(line, "6 ok");
}

// The stick is read every frame, so a held knob keeps asking for steps. A sound may come only with
// an actual change of cell, not with each request.
TEST_F(AutomatJoystickTest, TheClawFollowsTheStickAndWhirrsOncePerCellChange) {
    SetRef("Joystick Reference", stick);
    game->Activate();
    RunFrames(120);
    EXPECT_TRUE(sounds.played.empty()) << "an idle stick asks for no sound";
    EXPECT_EQ(Cell(), "0,0");
    Drag({60.0f, 60.0f}, {200.0f, 60.0f});
    // Two columns of 150 units, 96 frames each, then the border.
    RunFrames(240);
    EXPECT_EQ(Cell(), "2,0");
    EXPECT_EQ(sounds.played.size(), 2u);
    EXPECT_FALSE(game->IsMoving());
    LetGo(true);
    // The knob is back in 13 frames; the rest shows that nothing more happens once it is centred.
    RunFrames(120);
    EXPECT_EQ(sounds.played.size(), 2u);
    EXPECT_EQ(Flags(), "");
}

} // namespace
} // namespace Velto::Test
