// The shooting range without the demo, on a recording fixture: three rows of three cowboys
// (each middle one linked to its neighbours) under a shooting area that holds a whole row at
// home. Scroll steps and their flights, which cowboys take input, shots and their kills, the
// bullets, the reset, the skip, the cursor over the pieces, and the saved state read by
// another XML reader.
#include "minigames/framework/minigame_fixture.h"

#include "core/value_text.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/object_2d_flight.h"
#include "input/cursor.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "io/xml_node_ex.h"
#include "minigames/framework/minigames_objects_library.h"
#include "minigames/standalone/shooting_range_minigame.h"
#include "reflection/field_property.h"
#include "reflection/rtti_system.h"
#include "support/gfx_doubles.h"
#include "support/hud_target_doubles.h"
#include "support/test_support.h"

#include <cmath>
#include <numbers>

namespace Velto::Test {
namespace {

using Names = std::vector<std::string>;
using Cowboy = std::shared_ptr<CCowboy>;

// Must agree with the text "100" that Build writes to "Scroll distance". It also equals the
// spacing of the cowboys, so one step puts a cowboy exactly where its left neighbour stood: 325
// becomes 225.
constexpr float kStep = 100.0f;
// The area spans board x 200 to 500 and y 0 to 300; cowboys of 50 x 50 stand at 225, 325
// and 425 of their row at home, 25 below its top.
constexpr float kAreaLeft = 200.0f, kAreaRight = 500.0f;

// Build overwrites the area, rows, cowboys, bullets and counter held here, but the caller has to
// assign board. After a second Build, Shoot, Miss and BulletsShown therefore act on the new
// pieces.
class ShootingRangeTest : public MinigameKit {
protected:
    void SetUp() override {
        CShootingArea::StaticClassInfo();
        CCowboyRow::StaticClassInfo();
        CCowboy::StaticClassInfo();
        CShootingRangeMinigame::StaticClassInfo();
        MinigameKit::SetUp();
        // The renderer is installed and the cursor handed to the core before the library takes the
        // core's address and before the first board is built.
        installed_ = std::make_unique<RendererInstallation>(renderer);
        core.cursor = cursor;
        library_ = CreateMinigamesLibrary(&core);
        board = Build(true);
    }
    // The kit goes down while the library and the installed renderer still exist. Those two are
    // then released in the reverse of the order in which SetUp made them.
    void TearDown() override {
        MinigameKit::TearDown();
        library_.reset();
        installed_.reset();
    }

public:
    // Returns a board that is built but not activated, so a test can still add pieces or change it
    // first. The references are written as GUID text once the objects they name exist. Without
    // withCounter the counter panel is made all the same and only the reference to it stays unset.
    std::shared_ptr<CShootingRangeMinigame> Build(bool withCounter) {
        auto made = Make<CShootingRangeMinigame>("Range");
        for (const char* event : {"OnFinished", "OnNoBulletsLeft"})
            LogEvent(made, event);
        area = Make<CShootingArea>("Area", made);
        area->SetPosition({kAreaLeft, 0.0f});
        area->SetWidth(kAreaRight - kAreaLeft);
        area->SetHeight(300.0f);
        Names rowGuids;
        for (int r = 0; r < 3; ++r) {
            rows[r] = Make<CCowboyRow>("Row " + std::to_string(r), made);
            // Rows of height 100 at y 0, 100 and 200 fill the area's height of 300. Their x is 0,
            // so while a row is at home a cowboy's x in the row is also its x on the board.
            rows[r]->SetPosition({0.0f, 100.0f * static_cast<float>(r)});
            rows[r]->SetWidth(800.0f);
            rows[r]->SetHeight(100.0f);
            for (int j = 0; j < 3; ++j) {
                const std::string name = std::to_string(r) + std::to_string(j);
                Cowboy cowboy = Make<CCowboy>("Cowboy " + name, rows[r]);
                cowboy->SetPosition({225.0f + 100.0f * static_cast<float>(j), 25.0f});
                cowboy->SetWidth(50.0f);
                cowboy->SetHeight(50.0f);
                // The label replaces the bare event name in the log, so that Kills can tell which
                // of the nine cowboys fired and in what order; "killed 01" is row 0, cowboy 1.
                LogEvent(cowboy, CCowboy::kKilledEvent)->label = "killed " + name;
                cowboys[r][j] = cowboy;
            }
            // The links run from the middle cowboy to both ends. One shot at the middle of a row
            // at home takes three cowboys, so three shots clear the board and leave one of the
            // four bullets.
            cowboys[r][1]->SetLinks(cowboys[r][0], cowboys[r][2]);
        }
        Set(*made, "First row reference", FormatGuid(rows[0]->GetGuid()));
        Set(*made, "Second row reference", FormatGuid(rows[1]->GetGuid()));
        Set(*made, "Third row reference", FormatGuid(rows[2]->GetGuid()));
        Set(*made, "Shooting area reference", FormatGuid(area->GetGuid()));
        Set(*made, "Scroll distance", "100");
        std::string bulletList;
        for (int i = 0; i < 4; ++i) {
            bullets[i] = Make<CPanel>("Bullet " + std::to_string(i), made);
            // The separator goes before every entry but the first, so the list has no empty item.
            // The list order is the order in which BulletsShown reads the panels.
            bulletList += (i == 0 ? "" : "|") + FormatGuid(bullets[i]->GetGuid());
        }
        Set(*made, "Bullets Panels", bulletList);
        counter = Make<CPanel>("Counter", made);
        if (withCounter)
            Set(*made, "Counter Panel", FormatGuid(counter->GetGuid()));
        std::string textures;
        // The loop bound includes 9: ten names, one for each count from 0 to the full nine
        // cowboys, so the position in the list is the number that the texture shows.
        for (int n = 0; n <= 9; ++n)
            textures += (n == 0 ? "" : "|") + std::string("count_") + std::to_string(n) + ".png";
        Set(*made, "Counter Textures", textures);
        return made;
    }
    // Returns void because ASSERT_TRUE needs a void function. A failed ASSERT leaves only this
    // helper and the calling test runs on, which is why the messages carry the property's name.
    static void Set(CHierarchyObject& object, const std::string& name, const std::string& text) {
        const std::shared_ptr<IProperty> property = object.FindProperty(name, "");
        ASSERT_TRUE(property) << name;
        EXPECT_TRUE(property->SetText(text)) << name;
    }
    // Calls the cowboy's handler directly, without any hit test by the hierarchy. What the shot
    // does thus rests on the state of the board and the cowboy alone, even when the cowboy is dead
    // or outside the area.
    void Shoot(int r, int j) { cowboys[r][j]->MouseClick(1, cowboys[r][j]->GetPositionAbsolute()); }
    // The point (205, 290) lies inside the area but clear of the cowboys at home: the lowest row's
    // stand at y 225 to 275 and the leftmost begins at x 225.
    void Miss() { area->MouseClick(1, {kAreaLeft + 5.0f, 290.0f}); }
    // Frames until no row flies.
    void Land() {
        // The cap of 20 frames gives 2 seconds, well past the longest flight of 0.7. It keeps a
        // flight that never ends from hanging the test; the checks after the call then fail
        // instead.
        for (int frame = 0; frame < 20 && board->IsAnyRowFlying(); ++frame)
            hierarchy->Update(0.1f);
    }
    // Empties the log as it reads, so a second call sees only what came after the first. Lines
    // other than kills and the two board events are dropped, while the order of those kept stays
    // as logged.
    Names Kills() {
        Names kills;
        for (const std::string& line : TakeLog())
            if (line.rfind("killed ", 0) == 0 || line == "OnFinished" || line == "OnNoBulletsLeft")
                kills.push_back(line);
        return kills;
    }
    // One digit for each panel in list order: "1110" means that the last bullet of the list is
    // hidden, which is the first one to be spent.
    std::string BulletsShown() const {
        std::string shown;
        for (const auto& panel : bullets)
            shown += panel->IsVisible() ? '1' : '0';
        return shown;
    }

    std::shared_ptr<RecordingGfxRenderer> renderer = std::make_shared<RecordingGfxRenderer>();
    std::shared_ptr<CShootingRangeMinigame> board;
    std::shared_ptr<CShootingArea> area;
    std::shared_ptr<CCowboyRow> rows[3];
    Cowboy cowboys[3][3];
    std::shared_ptr<CPanel> bullets[4];
    std::shared_ptr<CPanel> counter;

private:
    std::unique_ptr<RendererInstallation> installed_;
    std::shared_ptr<VeltoMinigamesObjectsLibrary> library_;
};

// Build writes neither count as a property. The 4 and 9 expected here match the four bullet panels
// and the three rows of three, and 9 in turn picks the counter's texture.
TEST_F(ShootingRangeTest, TheFirstActivationBuildsAFreshAttempt) {
    board->Activate();
    EXPECT_EQ(board->GetCowboys().size(), 9u);
    EXPECT_EQ(board->GetBulletsLeft(), 4);
    EXPECT_EQ(board->GetCowboysLeft(), 9);
    EXPECT_EQ(counter->GetTextureName(), "count_9.png");
    EXPECT_EQ(BulletsShown(), "1111");
    for (const auto& row : cowboys)
        for (const Cowboy& cowboy : row)
            EXPECT_FALSE(cowboy->IsNoInput()) << cowboy->GetName() << " stands in the area";
}

// Shifts 1 to 6 move the row 100 left each time, down to x -600. The seventh scroll wraps the
// shift to 0 and covers those 600 in a single flight, which lasts 0.7 seconds instead of 0.3.
TEST_F(ShootingRangeTest, SevenScrollsWalkTheRowSixStepsLeftAndHomeInOneLongerMove) {
    board->Activate();
    for (int scroll = 1; scroll <= 7; ++scroll) {
        const float before = rows[0]->GetPosition().x;
        board->ScrollFirstRow();
        ASSERT_TRUE(rows[0]->IsFlightActive()) << scroll;
        // Keeping the flight object lets the check after the second scroll compare identity: a
        // scroll that restarted the move would have put another object in its place.
        const std::shared_ptr<CObject2DFlight> flight = rows[0]->GetFlight();
        const bool home = scroll == 7;
        EXPECT_FLOAT_EQ(flight->GetTotalDuration(), home ? 0.7f : 0.3f) << scroll;
        // While it flies: no cowboy takes input, a second scroll and a miss are ignored.
        for (const auto& row : cowboys)
            for (const Cowboy& cowboy : row)
                EXPECT_TRUE(cowboy->IsNoInput()) << cowboy->GetName();
        board->ScrollFirstRow();
        EXPECT_EQ(rows[0]->GetFlight(), flight) << scroll;
        Miss();
        EXPECT_EQ(board->GetBulletsLeft(), 4) << scroll;
        Land();
        EXPECT_FLOAT_EQ(rows[0]->GetPosition().x - before, home ? 6.0f * kStep : -kStep) << scroll;
        EXPECT_EQ(rows[0]->GetCurrentShift(), scroll % 7) << scroll;
        EXPECT_FLOAT_EQ(rows[0]->GetPosition().x, -kStep * static_cast<float>(scroll % 7)) << scroll;
        // Afterwards only the cowboys that overlap the area (touching counts) take input.
        for (int j = 0; j < 3; ++j) {
            // The cowboy's left edge after the landing. After one scroll cowboy 0 spans 125 to 175
            // and is out, while cowboy 1 spans 225 to 275 and is in; from three scrolls to six the
            // whole row is out, and the seventh brings it back.
            const float left = 225.0f + kStep * static_cast<float>(j - scroll % 7);
            const bool inArea = left + 50.0f >= kAreaLeft && left <= kAreaRight;
            EXPECT_EQ(cowboys[0][j]->IsNoInput(), !inArea) << "scroll " << scroll << ", cowboy " << j;
            EXPECT_FALSE(cowboys[1][j]->IsNoInput());
        }
    }
    // Another row has its own steps.
    board->ScrollThirdRow();
    Land();
    EXPECT_EQ(rows[2]->GetCurrentShift(), 1);
    EXPECT_EQ(rows[0]->GetCurrentShift(), 0);
}

TEST_F(ShootingRangeTest, OnlyCowboysWhoseQuadsMeetTheAreaTakeInput) {
    struct Case {
        const char* label;
        vec2 position;
        float rotation;
        bool inArea;
    };
    const float quarter = std::numbers::pi_v<float> / 2.0f;
    // A piece turns about its position, not its centre. The third case would span x 170 to 220
    // unturned and cross the edge at 200; turned by a quarter it spans 120 to 170 and misses. The
    // fourth reaches from about 155 to 225. The touching case ends exactly at 200.
    const Case cases[] = {
        {"crossing its left edge", {180.0f, 0.0f}, 0.0f, true},
        {"contained", {300.0f, 100.0f}, 0.0f, true},
        {"turned away from the edge it would cross", {170.0f, 200.0f}, quarter, false},
        {"turned across the edge", {190.0f, 200.0f}, quarter / 2.0f, true},
        {"disjoint but touching", {150.0f, 250.0f}, 0.0f, true},
        {"disjoint", {100.0f, 0.0f}, 0.0f, false},
        {"below the area", {300.0f, 320.0f}, 0.0f, false},
    };
    // This fourth row is named by none of the board's row references, yet its cowboys are judged
    // as well. They have to be in place before Activate, which is where the board decides who
    // takes input.
    const auto probes = Make<CCowboyRow>("Probes", board);
    std::vector<Cowboy> made;
    for (const Case& c : cases) {
        Cowboy probe = Make<CCowboy>(c.label, probes);
        probe->SetPosition(c.position);
        probe->SetRotation(c.rotation);
        probe->SetWidth(50.0f);
        probe->SetHeight(50.0f);
        made.push_back(probe);
    }
    board->Activate();
    for (std::size_t i = 0; i < made.size(); ++i)
        EXPECT_EQ(made[i]->IsNoInput(), !cases[i].inArea) << cases[i].label;
}

TEST_F(ShootingRangeTest, AShotKillsTheCowboyAndItsLinksInTheAreaAndLocksItsRow) {
    board->Activate();
    TakeLog();
    Shoot(0, 1);
    // The cowboy that was hit fires first, then its left and its right link. Together they cost
    // one bullet but lower the count by three.
    EXPECT_EQ(Kills(), (Names{"killed 01", "killed 00", "killed 02"}));
    EXPECT_EQ(board->GetBulletsLeft(), 3);
    EXPECT_EQ(board->GetCowboysLeft(), 6);
    EXPECT_EQ(counter->GetTextureName(), "count_6.png");
    EXPECT_EQ(BulletsShown(), "1110");
    EXPECT_TRUE(rows[0]->IsScrollLocked());
    board->ScrollFirstRow();
    EXPECT_FALSE(rows[0]->IsFlightActive()) << "a locked row does not scroll";

    // One step left: the left link stands outside and survives.
    board->ScrollSecondRow();
    Land();
    // Row 1 now stands at 125, 225 and 325, so the left cowboy ends at 175, short of the area. Two
    // kills bring the count from 6 to 4.
    Shoot(1, 1);
    EXPECT_EQ(Kills(), (Names{"killed 11", "killed 12"}));
    EXPECT_FALSE(cowboys[1][0]->IsKilled());
    EXPECT_EQ(board->GetCowboysLeft(), 4);

    // Another row's flight gives the dead cowboys in the area their input back: shooting one
    // again costs a bullet and kills nobody, as its links are dead or outside.
    board->ScrollThirdRow();
    Land();
    ASSERT_FALSE(cowboys[1][1]->IsNoInput());
    Shoot(1, 1);
    EXPECT_TRUE(Kills().empty());
    EXPECT_EQ(board->GetBulletsLeft(), 1);
    EXPECT_EQ(board->GetCowboysLeft(), 4);
    EXPECT_TRUE(rows[1]->IsScrollLocked());
}

TEST_F(ShootingRangeTest, TheLastKillFinishesBeforeItsOwnEvent) {
    board->Activate();
    Shoot(0, 1);
    Shoot(1, 1);
    TakeLog();
    Shoot(2, 1);
    // The count drops before the kill's own event fires. The ninth kill brings it to 0 and
    // finishes the board at once, so "OnFinished" is logged ahead of "killed 22".
    EXPECT_EQ(Kills(), (Names{"killed 21", "killed 20", "OnFinished", "killed 22"}));
    EXPECT_TRUE(board->IsFinished());
    EXPECT_EQ(board->GetCowboysLeft(), 0);
    EXPECT_EQ(counter->GetTextureName(), "count_0.png");
    // Finished: no more scrolls or shots.
    board->ScrollFirstRow();
    EXPECT_FALSE(rows[0]->IsFlightActive());
    Miss();
    EXPECT_EQ(board->GetBulletsLeft(), 1);
}

TEST_F(ShootingRangeTest, TheLastBulletThatTakesTheLastCowboysIsNoLostAttempt) {
    board->Activate();
    Shoot(0, 1);
    Shoot(1, 1);
    // Two shots and this miss use three bullets. The last one then has to empty the supply and
    // clear the board in the same click, and the win takes precedence over "OnNoBulletsLeft".
    Miss();
    ASSERT_EQ(board->GetBulletsLeft(), 1);
    TakeLog();
    Shoot(2, 1);
    const Names kills = Kills();
    EXPECT_TRUE(board->IsFinished());
    EXPECT_EQ(std::count(kills.begin(), kills.end(), "OnNoBulletsLeft"), 0);
    EXPECT_EQ(board->GetBulletsLeft(), 0);
}

TEST_F(ShootingRangeTest, MissesSpendTheBulletsAndTheLastFiresTheEventOnce) {
    board->Activate();
    TakeLog();
    for (const char* shown : {"1110", "1100", "1000"}) {
        Miss();
        EXPECT_EQ(BulletsShown(), shown);
    }
    EXPECT_TRUE(Kills().empty());
    // The fourth miss takes the count from 1 to 0, and that step fires the event. The fifth ends
    // at -1 and fires nothing more.
    Miss();
    EXPECT_EQ(BulletsShown(), "0000");
    EXPECT_EQ(Kills(), (Names{"OnNoBulletsLeft"}));
    Miss();
    EXPECT_EQ(board->GetBulletsLeft(), -1) << "the count is not kept from going below zero";
    EXPECT_TRUE(Kills().empty());
    // A shot without bullets is only the widget's click.
    Shoot(0, 1);
    EXPECT_TRUE(Kills().empty());
    EXPECT_FALSE(cowboys[0][1]->IsKilled());
    EXPECT_FALSE(rows[0]->IsScrollLocked());
    EXPECT_EQ(board->GetBulletsLeft(), -1);
}

TEST_F(ShootingRangeTest, TheResetCompletesAFlightBringsTheRowHomeAndStartsAgain) {
    board->Activate();
    Shoot(0, 1);
    board->ScrollSecondRow();
    Land();
    board->ScrollSecondRow();
    // One frame of 0.1 leaves the second flight of 0.3 unfinished, so the reset meets row 1 at
    // shift 1 on its way to 2.
    hierarchy->Update(0.1f);
    ASSERT_TRUE(rows[1]->IsFlightActive());
    // Three bullets are left at this point. Setting another number shows that the reset deals the
    // full four again whatever the count was.
    Set(*board, "Bullets left", "2");
    board->ResetShootingArea();
    EXPECT_FALSE(rows[1]->IsFlightActive());
    EXPECT_EQ(rows[1]->GetCurrentShift(), 0);
    EXPECT_FLOAT_EQ(rows[1]->GetPosition().x, 0.0f) << "home, after the flight's own step";
    EXPECT_FALSE(rows[0]->IsScrollLocked());
    EXPECT_EQ(board->GetBulletsLeft(), 4);
    EXPECT_EQ(board->GetCowboysLeft(), 9);
    EXPECT_EQ(counter->GetTextureName(), "count_9.png");
    EXPECT_EQ(BulletsShown(), "1111");
    for (const auto& row : cowboys)
        for (const Cowboy& cowboy : row) {
            EXPECT_FALSE(cowboy->IsKilled()) << cowboy->GetName();
            EXPECT_FALSE(cowboy->IsNoInput()) << cowboy->GetName();
        }
}

TEST_F(ShootingRangeTest, WithoutACounterPanelNothingIsCounted) {
    // The board from SetUp goes first, as the new one bears the same name. Build then points the
    // fixture's members at the new pieces.
    hierarchy->DeleteObject(board);
    board = Build(false);
    board->Activate();
    Shoot(0, 1);
    EXPECT_TRUE(cowboys[0][1]->IsKilled());
    // The kill itself happens, but the count stays at 9 and so never reaches the 0 that would
    // finish the board. The bullets are still spent: three shots leave one.
    EXPECT_EQ(board->GetCowboysLeft(), 9);
    Shoot(1, 1);
    Shoot(2, 1);
    EXPECT_FALSE(board->IsFinished()) << "kills are not counted";
    // And the reset does nothing at all.
    board->ResetShootingArea();
    EXPECT_TRUE(cowboys[0][1]->IsKilled());
    EXPECT_EQ(board->GetBulletsLeft(), 1);
}

TEST_F(ShootingRangeTest, TheSkipFinishesAsTheBoardStandsAndTheResetSaysNothing) {
    RegisterHudTargetDoubles();
    ASSERT_TRUE(InitAllTypes());
    // Answers the lookup of "Minor" with a recording comment, so that anything the reset said
    // would turn up in its shown list. The remaining calls do nothing.
    struct Comments final : InstalledService<ICommentService, &GetCommentService, &SetCommentService> {
        using InstalledService::InstalledService;
        void HideAllComments() override {}
        void SetVoiceOversEnabled(bool) override {}
        bool GetMinorCommentFont(std::string&) override { return false; }
        std::shared_ptr<CHierarchyObject> FindLiveComment(const std::string& name) override {
            return name == "Minor" ? minor : nullptr;
        }
        std::shared_ptr<CHierarchyObject> minor;
    } comments{log};
    const auto minor = Make<CRecordingComment>("Minor comment");
    comments.minor = minor;
    board->Activate();
    Shoot(0, 1);
    board->ScrollSecondRow();
    Land();
    TakeLog();
    // Reset is not ResetShootingArea: it changes nothing here, and the bullets stay at 3 after the
    // one shot.
    board->Reset();
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_TRUE(minor->shown.empty()) << "no comment that the reset is missing";
    EXPECT_EQ(board->GetBulletsLeft(), 3);
    // The skip marks the board finished without playing it out. The bullets, the count of 6, the
    // shifted row and the living cowboys stay as they were.
    board->Skip();
    EXPECT_TRUE(board->IsFinished());
    EXPECT_EQ(board->GetBulletsLeft(), 3);
    EXPECT_EQ(board->GetCowboysLeft(), 6);
    EXPECT_EQ(rows[1]->GetCurrentShift(), 1);
    EXPECT_FALSE(cowboys[1][1]->IsKilled());
}

TEST_F(ShootingRangeTest, ThePiecesSetTheirCursorOnLayerEightWhileThePointerIsOver) {
    board->Activate();
    const Cowboy cowboy = cowboys[0][0];
    struct Case {
        const char* label;
        std::int32_t kind;
        const char* custom;
        bool input;
        const char* shown;
    };
    const Case cases[] = {
        {"a cursor kind", 2, "", true, "Hand"},
        {"a custom cursor wins", 2, "gun.png", true, "gun.png"},
        {"kind 0 leaves the cursor alone", 0, "gun.png", true, ""},
        {"no input, no cursor", 2, "", false, ""},
    };
    ASSERT_STREQ(GetCursorTypeName(2), "Hand");
    for (const Case& c : cases) {
        cursor->layers.clear();
        cowboy->SetCursorKind(c.kind);
        cowboy->SetCustomCursor(c.custom);
        cowboy->SetNoInput(!c.input);
        cowboy->MouseEnter(nullptr, cowboy->GetPositionAbsolute());
        EXPECT_EQ(cursor->NameOnLayer(CCowboy::kCursorLayer), c.shown) << c.label;
        // Leaving clears the layer even without input.
        cursor->SetCursor(CCowboy::kCursorLayer, "left over");
        cowboy->SetNoInput(true);
        cowboy->MouseLeave(nullptr);
        EXPECT_EQ(cursor->NameOnLayer(CCowboy::kCursorLayer), c.kind != 0 ? "" : "left over") << c.label;
    }
    area->SetCursorKind(2);
    area->MouseEnter(nullptr, {kAreaLeft + 5.0f, 5.0f});
    EXPECT_EQ(cursor->NameOnLayer(CCowboy::kCursorLayer), "Hand");
    area->MouseLeave(nullptr);
    EXPECT_EQ(cursor->NameOnLayer(CCowboy::kCursorLayer), "");
}

TEST_F(ShootingRangeTest, AGameSavedMidwayHoldsTheStateUnderItsNamesAndPlaysOnWhenLoaded) {
    board->Activate();
    Shoot(0, 1);
    board->ScrollSecondRow();
    Land();
    core.createXml = [] { return CreateXMLNode(); };
    CMemoryStreamWriter text;
    ASSERT_TRUE(hierarchy->SaveToXmlStream(text));
    const std::vector<std::uint8_t>& bytes = text.GetBytes();
    TempDir dir;
    WriteFileBytes(dir.File("range.xml"), std::string(bytes.begin(), bytes.end()));
    // The script uses Python's own XML parser, so the names in the file are checked apart from the
    // engine's reader. For each board, row and cowboy it writes one line of sorted property names
    // joined by ";" and one line for each state value present.
    WriteFileBytes(dir.File("read.py"), R"PY(
import sys
import xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
lines = []
for obj in root.iter("OBJECT"):
    kind = obj.get("CLASSNAME")
    if kind not in ("CShootingRangeMinigame", "CCowboyRow", "CCowboy"):
        continue
    schema = obj.find("SCHEMA")
    props = {} if schema is None else {p.get("NAME"): (p.text or "") for p in schema.findall("PROPERTY")}
    lines.append(obj.get("NAME") + ": " + ";".join(sorted(props)))
    for name in ("Bullets left", "Cowboys left", "Current Shift", "Scroll locked", "Killed"):
        if name in props:
            lines.append(obj.get("NAME") + "." + name + "=" + props[name])
open(sys.argv[2], "w").write("\n".join(lines) + "\n")
)PY");
    ASSERT_EQ(RunTool("/usr/bin/python3 " + dir.File("read.py") + " " + dir.File("range.xml") + " " +
                      dir.File("read.txt")),
              0);
    const std::string read = ReadFileBytes(dir.File("read.txt"));
    // The newline added to the search ends the match at the value, so "=1" cannot be found in
    // "=10".
    for (const char* line : {"Range.Bullets left=3", "Range.Cowboys left=6", "Row 1.Current Shift=1",
                             "Row 0.Scroll locked=1", "Cowboy 01.Killed=1"})
        EXPECT_NE(read.find(std::string(line) + "\n"), std::string::npos) << line << " in\n" << read;
    // The cowboy list is the start hook's, not saved.
    const std::size_t rangeLine = read.find("Range: ");
    ASSERT_NE(rangeLine, std::string::npos);
    // The 7 is the length of "Range: "; what remains up to the line's end is the list of field
    // names.
    const std::string rangeFields = read.substr(rangeLine + 7, read.find('\n', rangeLine) - rangeLine - 7);
    std::size_t start = 0;
    while (start <= rangeFields.size()) {
        // For the last field find gives npos, which min turns into the length. The start then
        // moves one past the length and ends the loop.
        const std::size_t end = std::min(rangeFields.find(';', start), rangeFields.size());
        const std::string field = rangeFields.substr(start, end - start);
        // "owboy" catches both spellings of the first letter. The count is the one field allowed
        // to contain it.
        if (field != "Cowboys left")
            EXPECT_EQ(field.find("owboy"), std::string::npos) << field;
        start = end + 1;
    }

    const std::shared_ptr<CHierarchy> target = MakeSecondHierarchy();
    CMemoryStreamReader reader(bytes);
    const std::shared_ptr<IXMLNode> node = LoadXML(&reader);
    ASSERT_TRUE(node && target->LoadFromXml(*node));
    const auto loaded = DynamicCast<CShootingRangeMinigame>(target->FindObjectByPath("Range"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetBulletsLeft(), 3);
    EXPECT_EQ(loaded->GetCowboysLeft(), 6);
    // Entering rebuilds the list of cowboys from the loaded tree but keeps the loaded counts. Row
    // 2 was neither shot nor scrolled before the save, so the click below takes three cowboys, 6
    // to 3, for one bullet, 3 to 2.
    loaded->OnEnter();
    EXPECT_EQ(loaded->GetCowboys().size(), 9u);
    const auto cowboy = DynamicCast<CCowboy>(target->FindObjectByPath("Range.Row 2.Cowboy 21"));
    ASSERT_TRUE(cowboy);
    cowboy->MouseClick(1, cowboy->GetPositionAbsolute());
    EXPECT_EQ(loaded->GetCowboysLeft(), 3);
    EXPECT_EQ(loaded->GetBulletsLeft(), 2);
}

} // namespace
} // namespace Velto::Test
