// The lamps board: the light of a lantern along its row and column up to the walls, drops on
// free tiles, walls, occupied tiles and off the board, cancelled and second drags, the drag and
// grab switch, the device's drag offset, the lanterns a board is built with, a second
// activation, the solve's timing, moved lanterns, damaged saves and the light scenarios.
#include "minigames/framework/minigame_fixture.h"

#include "config/device_type_info.h"
#include "config/porting_manager.h"
#include "input/gesture_event_info.h"
#include "minigames/lamps/lamps_lantern.h"
#include "minigames/lamps/lamps_minigame.h"
#include "minigames/lamps/lamps_tile.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "scene/scenario.h"
#include "support/fake_porting_hooks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Velto::Test {

VELTO_RTTI_CLASS(CTestMinigame, CBaseMinigame, "CTestMinigame", 0);

namespace {

// Build hands the board no tile size, so this must equal the tile width the board uses by itself.
// With another value the tiles and the drop targets would no longer match the cells the board
// works out.
constexpr float kW = 64.0f;

// A minigame whose loading flag a test may raise.
class CProbeLampsMinigame : public CLampsMinigame {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    // The real loading state still counts when the probe flag is down, so a test can add a loading
    // phase but can't hide a real one.
    bool IsLoading() const override { return loadingProbe || CLampsMinigame::IsLoading(); }
    bool loadingProbe = false;
};

VELTO_RTTI_CLASS_INLINE(CProbeLampsMinigame, CLampsMinigame, "CProbeLampsMinigame", 0);

using Cell = std::pair<int, int>;

// Cells are written {column, row}, while the fixture's tile table is indexed [row][column]. An
// empty spec gives a 3 by 3 board with two tray slots, no walls and no lantern on a tile. The sets
// drop duplicates, and the order in which cells are listed has no effect, as Build walks the grid
// row by row.
struct BoardSpec {
    int columns = 3;
    int rows = 3;
    std::set<Cell> walls;
    std::set<Cell> occupied;
    std::set<Cell> solutions;
    int slots = 2;
};

// Builds a small lamps board in code and plays it through the lanterns' own gesture hooks, without
// a scene file or mouse input. SetUp makes the bare minigame, Build hangs tiles, slots and the
// lantern template under it, and Activate then makes the lanterns. The fixture keeps its own
// pointers to tiles and slots, so a test can compare what the board did with what it was given.
class LampsTest : public MinigameKit {
protected:
    // The event log is attached here, before a test activates the game, because a board may
    // already finish inside Activate. Games a test makes later aren't logged unless it calls
    // LogEvent for them too.
    void SetUp() override {
        CProbeLampsMinigame::StaticClassInfo();
        CLampsTile::StaticClassInfo();
        CLampsLantern::StaticClassInfo();
        CScenario::StaticClassInfo();
        MinigameKit::SetUp();
        core.createXml = [] { return CreateXMLNode(); };
        game = Make<CProbeLampsMinigame>("Lamps");
        LogEvent(game, "OnFinished");
    }

    // Tiles at multiples of the tile size from the origin the lanterns share; compartment
    // slots at x 300, 70 apart.
    void Build(const BoardSpec& spec) {
        tilesRoot = Make<CWidget>("Tiles", game);
        lanternsRoot = Make<CWidget>("Lanterns", game);
        auto templates = Make<CWidget>("Templates", game);
        // The template hangs under its own parent, so the children of lanternsRoot are just the
        // lanterns the board made, and tests can count them.
        lanternTemplate = Make<CLampsLantern>("Lantern", templates);
        compartment = Make<CHierarchyObject2D>("Compartment", game);
        // Replaces the table of an earlier Build, so a test can build a second board and Tile and
        // Shown then refer to the new one.
        tiles.assign(static_cast<std::size_t>(spec.rows), {});
        for (int r = 0; r < spec.rows; ++r)
            for (int c = 0; c < spec.columns; ++c) {
                // The name is column then row: T21 is column 2, row 1.
                auto tile = Make<CLampsTile>("T" + std::to_string(c) + std::to_string(r), tilesRoot);
                tile->SetPosition({static_cast<float>(c) * kW, static_cast<float>(r) * kW});
                // A wall is a tile that is disabled. It stays in the grid and keeps its column and
                // row.
                tile->SetDisabled(spec.walls.count({c, r}) != 0);
                tile->SetInitiallyOccupied(spec.occupied.count({c, r}) != 0);
                tile->SetSolution(spec.solutions.count({c, r}) != 0);
                tiles[static_cast<std::size_t>(r)].push_back(tile);
            }
        slots.clear();
        for (int k = 0; k < spec.slots; ++k) {
            auto slot = Make<CWidget>("Slot" + std::to_string(k), compartment);
            // Slot 1 sits at (300, 70), right of the last column of a three-wide board, whose
            // tiles start at x 128, so a lantern in its slot isn't over a tile.
            slot->SetPosition({300.0f, 70.0f * static_cast<float>(k)});
            slots.push_back(slot);
        }
        // This just hands over the parents. The lanterns appear with Activate, so a test that
        // needs an inactive board calls Build alone.
        game->SetParents(tilesRoot, lanternsRoot, lanternTemplate, compartment);
    }
    void BuildAndActivate(const BoardSpec& spec) {
        Build(spec);
        game->Activate();
    }
    std::shared_ptr<CLampsTile> Tile(int c, int r) const {
        return tiles[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
    }
    // The checked access throws when the board made fewer lanterns than the test expects, so the
    // test fails there and doesn't read past the list.
    std::shared_ptr<CLampsLantern> Lantern(std::size_t k) const { return game->GetLanterns().at(k); }
    // "x" lit, "." dark, per row.
    std::vector<std::string> Shown() const {
        // Reads the tiles' visibility and not their light counts, so it checks what the player
        // would see. A wall shows as a dot, like a dark tile.
        std::vector<std::string> rows;
        for (const auto& row : tiles) {
            std::string line;
            for (const auto& tile : row)
                line += tile->IsVisible() ? 'x' : '.';
            rows.push_back(line);
        }
        return rows;
    }
    // A drag through the lantern's own hooks to a local (= scene) position.
    void Drag(const std::shared_ptr<CLampsLantern>& lantern, vec2 to, bool cancel = false) {
        // One info object goes through the whole gesture, because DragStart writes the offset into
        // it that the later steps depend on.
        SDragGestureEventInfo info;
        info.kind = kGestureDrag;
        info.position = lantern->GetPositionAbsolute();
        lantern->DragStart(info);
        // The lantern is drawn at the pointer plus the offset, so the offset is taken off to bring
        // the lantern itself to the target. For a target x of 64 and an offset of -70 the pointer
        // goes to 134, and 134 - 70 is 64 again.
        info.position = {to.x - info.offset.x, to.y - info.offset.y};
        lantern->DragUpdate(info);
        if (cancel)
            lantern->DragCancel(info);
        else
            lantern->DragEnd(info);
    }
    void DragToCell(const std::shared_ptr<CLampsLantern>& lantern, int c, int r) {
        Drag(lantern, {static_cast<float>(c) * kW, static_cast<float>(r) * kW});
    }
    // True for exactly one finish event. A second one makes it false, so EXPECT_TRUE also catches
    // a board that finishes twice, while EXPECT_FALSE alone can't tell none from two.
    bool Finished() const { return std::count(log.begin(), log.end(), "OnFinished") == 1; }

    std::shared_ptr<CProbeLampsMinigame> game;
    std::shared_ptr<CWidget> tilesRoot, lanternsRoot;
    std::shared_ptr<CLampsLantern> lanternTemplate;
    std::shared_ptr<CHierarchyObject2D> compartment;
    std::vector<std::vector<std::shared_ptr<CLampsTile>>> tiles;
    std::vector<std::shared_ptr<CWidget>> slots;
};

TEST_F(LampsTest, ALanternLightsItsRowAndColumnUpToTheWallsAndCountsEveryLight) {
    {
        SCOPED_TRACE("no wall");
        BuildAndActivate({});
        // Sets the light directly, without a lantern on the tile, so the counting is checked apart
        // from drops.
        game->SetLanternLight(1, 1, true);
        EXPECT_EQ(Shown(), (std::vector<std::string>{".x.", "xxx", ".x."}));
        EXPECT_FALSE(game->IsBoardLit());
        EXPECT_FALSE(Finished());
        game->SetLanternLight(1, 0, true);
        // The lantern at (1, 0) reaches (1, 1) down its column, and the one at (1, 1) reaches (1,
        // 0) up the same column. Each of the two tiles has its own lantern's light and the
        // other's, which makes 2. A lantern counts once on its own tile, though that tile lies in
        // both its row and its column.
        EXPECT_EQ(Tile(1, 1)->GetLightCount(), 2);
        EXPECT_EQ(Tile(1, 0)->GetLightCount(), 2);
        game->SetLanternLight(1, 0, false);
        EXPECT_EQ(Tile(1, 1)->GetLightCount(), 1);
        EXPECT_TRUE(Tile(1, 1)->IsVisible()) << "one light left";
        // This corner was lit just by the lantern at (1, 0), so it goes dark with it.
        EXPECT_FALSE(Tile(0, 0)->IsVisible());
    }
    // A fresh game starts with no lights from the first part. The log is shared by both games,
    // which works because the first one didn't finish.
    game = Make<CProbeLampsMinigame>("Lamps2");
    LogEvent(game, "OnFinished");
    BoardSpec walled;
    walled.walls = {{2, 1}};
    BuildAndActivate(walled);
    game->SetLanternLight(0, 1, true);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"x..", "xx.", "x.."}));
    EXPECT_EQ(Tile(2, 1)->GetLightCount(), 0) << "the wall stops the light";
    // Lights row 0, but the wall at (2, 1) stops the light going down column 2, so (1, 2) and (2,
    // 2) are still dark.
    game->SetLanternLight(2, 0, true);
    EXPECT_FALSE(Finished());
    // Row 2 brings the last two dark tiles. Eight of the nine tiles are now lit and the ninth is
    // the wall.
    game->SetLanternLight(1, 2, true);
    EXPECT_TRUE(game->IsBoardLit()) << "the dark wall needs no light";
    EXPECT_TRUE(Finished());
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(LampsTest, DropsLandOnTheCellUnderTheLanternOrGoBackToTheirSlot) {
    BoardSpec spec;
    spec.walls = {{2, 2}};
    spec.slots = 3;
    BuildAndActivate(spec);
    ASSERT_EQ(game->GetLanterns().size(), 3u);
    // The expected cells agree with (x + 32) / 64 cut toward zero: -64 gives -0.5 and so column 0,
    // -96 gives -1 and no cell, and 159 gives 2.98 and column 2.
    struct Case {
        const char* name;
        vec2 to;
        bool lands;
        Cell cell;
    } const cases[] = {
        {"one tile left of the board lands in column 0", {-kW, 0.0f}, true, {0, 0}},
        {"a tile and a half left is given back", {-1.5f * kW, kW}, false, {}},
        {"below the board is given back", {0.0f, 3.0f * kW}, false, {}},
        {"a wall gives it back", {2.0f * kW, 2.0f * kW}, false, {}},
        {"an occupied tile gives it back", {0.0f, 0.0f}, false, {}},
        // Found by the boundary runs over the puzzle scenes (tests/data/fuzz/puzzle_boundary).
        {"a place that is no number is no cell", {std::numeric_limits<float>::quiet_NaN(), kW}, false, {}},
        {"a place far past the int range is no cell", {3e38f, -3e38f}, false, {}},
        {"just under half a tile to the right stays in the cell", {2.0f * kW + 31.0f, kW}, true, {2, 1}},
    };
    // Moves on only after a landing, so a lantern that was given back is dragged again by the next
    // case, which shows that a failed drop leaves it usable. The order of the cases matters: the
    // first one puts the lantern on (0, 0) that makes that tile occupied for the later case.
    std::size_t next = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto lantern = Lantern(next);
        const auto slot = slots[next];
        Drag(lantern, c.to);
        EXPECT_FALSE(game->GetHeldLantern());
        if (c.lands) {
            EXPECT_TRUE(lantern->IsOnMap());
            EXPECT_EQ(lantern->GetArrX(), c.cell.first);
            EXPECT_EQ(lantern->GetArrY(), c.cell.second);
            EXPECT_TRUE(Tile(c.cell.first, c.cell.second)->IsOccupied());
            EXPECT_EQ(lantern->GetColor().a, 1.0f);
            EXPECT_FALSE(slot->IsVisible());
            ++next;
        } else {
            EXPECT_FALSE(lantern->IsOnMap());
            // Exact equality is meant: after a drop at a place that is no number, the lantern must
            // stand on its slot again with nothing of that place left in its position.
            EXPECT_EQ(lantern->GetPositionAbsolute().x, 300.0f);
            EXPECT_EQ(lantern->GetPositionAbsolute().y, slot->GetPositionAbsolute().y);
            EXPECT_EQ(lantern->GetColor().a, 0.0f) << "transparent in its slot";
            EXPECT_TRUE(slot->IsVisible()) << "the slot shows again";
        }
    }
    // The light comes from the lantern at (0, 0) down its column. The other landed lantern, at (2,
    // 1), doesn't reach this tile. A higher count would mean that a rejected drop had left its
    // light behind.
    EXPECT_EQ(Tile(0, 2)->GetLightCount(), 1);
    EXPECT_FALSE(Tile(2, 2)->IsVisible());
}

TEST_F(LampsTest, ACancelledDragReturnsTheLanternAndASecondStartDuringAMoveIsIgnored) {
    BuildAndActivate({});
    const auto first = Lantern(0);
    const auto second = Lantern(1);
    // The drag ends over the free centre tile, where a normal drop would land, so it is the cancel
    // alone that sends the lantern back.
    Drag(first, {kW, kW}, true);
    EXPECT_FALSE(first->IsOnMap()) << "a cancel gives it back even over a free tile";
    EXPECT_EQ(first->GetPositionAbsolute().x, 300.0f);
    EXPECT_FALSE(Tile(1, 1)->IsOccupied());
    EXPECT_FALSE(Tile(1, 1)->IsVisible());

    SDragGestureEventInfo info;
    info.kind = kGestureDrag;
    info.position = first->GetPositionAbsolute();
    first->DragStart(info);
    EXPECT_TRUE(game->IsMoving());
    // The second lantern gets a gesture of its own while the first is still held. Its slot must
    // stay visible, as a started drag would have hidden it.
    SDragGestureEventInfo other;
    other.kind = kGestureDrag;
    other.position = second->GetPositionAbsolute();
    second->DragStart(other);
    EXPECT_EQ(game->GetHeldLantern(), first) << "the second start is ignored";
    EXPECT_TRUE(slots[1]->IsVisible());
    info.position = {kW, 0.0f};
    first->DragUpdate(info);
    first->DragEnd(info);
    EXPECT_FALSE(game->IsMoving());
    EXPECT_TRUE(first->IsOnMap());
    EXPECT_TRUE(Tile(1, 0)->IsOccupied());
}

TEST_F(LampsTest, UseGrabChoosesWhichGestureMovesALantern) {
    for (const bool useGrab : {false, true}) {
        SCOPED_TRACE(useGrab ? "grab" : "drag");
        game = Make<CProbeLampsMinigame>(useGrab ? "Grab" : "Drag");
        // Set before the board is activated, so the lanterns made there can be checked for the
        // gesture they expect.
        game->SetUseGrab(useGrab);
        BuildAndActivate({});
        const auto lantern = Lantern(0);
        EXPECT_EQ(lantern->GetExpectDrag(), !useGrab);
        SDragGestureEventInfo drag;
        drag.kind = kGestureDrag;
        // Both gestures are sent in both modes: the chosen one must start a move and the other
        // must do nothing.
        lantern->DragStart(drag);
        EXPECT_EQ(game->IsMoving(), !useGrab);
        // Ends the move in drag mode, so the check after GrabStart can't be met by a drag left
        // running. In grab mode nothing is held, and the cancel must be harmless.
        lantern->DragCancel(drag);
        SGrabGestureEventInfo grab;
        grab.kind = kGestureGrab;
        lantern->GrabStart(grab);
        EXPECT_EQ(game->IsMoving(), useGrab);
        lantern->GrabCancel(grab);
        EXPECT_FALSE(game->IsMoving());
    }
}

TEST_F(LampsTest, ADragTakesTheDeviceProfilesOffsetEvenWithoutDragWithOffset) {
    auto device = std::make_shared<CDeviceTypeInfo>(99, "test_device", "Test device", 2, std::vector<SDeviceResolution>{});
    // The value is x:y in one string. Left-handed play mirrors x and leaves y alone.
    device->SetValue("DragOffset", "-70:-70");
    core.porting = std::make_shared<CPortingManager>([device] { return device; });
    BuildAndActivate({});
    for (const bool leftHanded : {false, true}) {
        SCOPED_TRACE(leftHanded ? "left-handed" : "right-handed");
        FakeLeftHandedMode profile(leftHanded);
        const auto lantern = Lantern(0);
        // Turned off on purpose: the offset must come from the device profile even when the
        // lantern doesn't ask for one.
        lantern->SetDragWithOffset(false);
        SDragGestureEventInfo info;
        info.kind = kGestureDrag;
        info.position = {200.0f, 200.0f};
        lantern->DragStart(info);
        EXPECT_EQ(info.offset.x, leftHanded ? 70.0f : -70.0f);
        EXPECT_EQ(info.offset.y, -70.0f);
        lantern->DragUpdate(info);
        // The pointer is at 200, so the lantern stands at 200 + 70 = 270 for the left hand and at
        // 200 - 70 = 130 for the right. Its y is 130 in both.
        EXPECT_EQ(lantern->GetPositionAbsolute().x, leftHanded ? 270.0f : 130.0f);
        EXPECT_EQ(lantern->GetPositionAbsolute().y, 130.0f);
        // Gives the lantern back, because the next round uses the same one and a start during a
        // move is ignored.
        lantern->DragCancel(info);
    }
}

TEST_F(LampsTest, TheBoardGetsALanternPerSlotAndPerOccupiedTileNamedInOrder) {
    BoardSpec spec;
    spec.occupied = {{2, 0}, {0, 2}};
    BuildAndActivate(spec);
    std::vector<std::string> names;
    for (const auto& lantern : game->GetLanterns())
        names.push_back(lantern->GetName());
    // The slot lanterns come first, then those on occupied tiles in row order: LanternI0 stands on
    // (2, 0) and LanternI1 on (0, 2).
    EXPECT_EQ(names, (std::vector<std::string>{"LanternA0", "LanternA1", "LanternI0", "LanternI1"}));
    EXPECT_EQ(game->GetCount(), 4u);
    EXPECT_EQ(game->GetSavedCompartments().size(), 4u);
    EXPECT_TRUE(GuidEquals(game->GetSavedCompartments()[1].GetGuid(), slots[1]->GetGuid()));
    // A lantern that starts on a tile has no slot, so its saved compartment is a null id. It still
    // takes a place in the list, which keeps both saved lists at the same length and index.
    EXPECT_TRUE(IsNullGuid(game->GetSavedCompartments()[2].GetGuid()));
    EXPECT_TRUE(GuidEquals(game->GetSavedLanterns()[3].GetGuid(), Lantern(3)->GetGuid()));
    EXPECT_TRUE(Tile(2, 0)->IsOccupied());
    EXPECT_TRUE(Lantern(2)->IsOnMap());
    EXPECT_EQ(Lantern(2)->GetPosition().x, 2.0f * kW);
    // Two opposite corners light the whole border, which leaves the centre dark and the board
    // unfinished.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"xxx", "x.x", "xxx"}));
    EXPECT_EQ(Lantern(0)->GetColor().a, 0.0f);
    EXPECT_EQ(Lantern(0)->GetPositionAbsolute().y, 0.0f);
    EXPECT_EQ(Lantern(1)->GetPositionAbsolute().y, 70.0f);
    EXPECT_EQ(game->FindLanternEntry(Lantern(1)), 1);
    // Lantern 2 began on a tile, so no compartment entry is found for it.
    EXPECT_EQ(game->FindLanternEntry(Lantern(2)), -1);
    EXPECT_FALSE(Finished());

    // A second activation keeps the one set of lanterns and the saved entries.
    game->Deactivate();
    game->Activate();
    EXPECT_EQ(game->GetLanterns().size(), 4u);
    EXPECT_EQ(lanternsRoot->GetChildren().size(), 4u);
    EXPECT_EQ(game->GetSavedCompartments().size(), 4u);
    EXPECT_EQ(game->GetSavedLanterns().size(), 4u);
    EXPECT_EQ(game->GetEntries().size(), 4u);
    // Just the lantern at (2, 0) reaches this tile. If the second activation added the starting
    // lights again, the count would be 2.
    EXPECT_EQ(Tile(1, 0)->GetLightCount(), 1) << "the lights counted once";
    EXPECT_EQ(Shown(), (std::vector<std::string>{"xxx", "x.x", "xxx"}));
    DragToCell(Lantern(0), 1, 1);
    EXPECT_TRUE(Finished());
}

TEST_F(LampsTest, OccupiedTilesThatLightEverythingFinishWhileTheBoardIsBuilt) {
    BoardSpec spec;
    // In row order, (0, 0) and (1, 1) leave just (2, 2) dark, so the last starting lantern lights
    // the board and the finish comes inside Activate.
    spec.occupied = {{1, 1}, {0, 0}, {2, 2}};
    BuildAndActivate(spec);
    EXPECT_TRUE(Finished());
    // Two from the slots and three from the tiles. The slot lanterns must be locked as well,
    // though they were never placed.
    ASSERT_EQ(game->GetLanterns().size(), 5u);
    for (const auto& lantern : game->GetLanterns()) {
        EXPECT_TRUE(lantern->IsNoInput()) << lantern->GetName();
        EXPECT_FALSE(lantern->GetExpectDrag()) << lantern->GetName();
    }
}

TEST_F(LampsTest, ACompartmentWithoutWidgetsGivesNoLanternsAtAll) {
    BoardSpec spec;
    spec.slots = 0;
    // The occupied tile would give a lantern on a board with slots. With an empty compartment it
    // gets none either, and nothing is saved.
    spec.occupied = {{1, 1}};
    BuildAndActivate(spec);
    EXPECT_TRUE(game->GetLanterns().empty());
    EXPECT_TRUE(lanternsRoot->GetChildren().empty());
    EXPECT_TRUE(game->GetSavedLanterns().empty());
    EXPECT_EQ(game->GetGrid().size(), 3u) << "the grid is built all the same";
}

TEST_F(LampsTest, TheSolveFliesForAThirdPlacesThenFinishesTwoThirdsLater) {
    BoardSpec spec;
    spec.solutions = {{0, 0}, {1, 1}, {2, 2}};
    spec.slots = 3;
    BuildAndActivate(spec);
    // A length of one second makes the two parts easy to read: a third of a second of flight, then
    // two thirds until the finish.
    game->SetSolveDuration(1.0f);
    game->Skip();
    EXPECT_TRUE(game->IsSolving());
    for (const auto& slot : slots)
        EXPECT_FALSE(slot->IsVisible());
    const float dt = 1.0f / 100.0f;
    float t = 0.0f;
    float landed = -1.0f, lit = -1.0f, finished = -1.0f;
    // The cap is 3 seconds of game time. A stage that isn't reached keeps its time of -1, so the
    // checks below fail and the loop still ends.
    for (int frame = 0; frame < 300 && finished < 0.0f; ++frame) {
        game->Update(dt);
        t += dt;
        const vec2 at = Lantern(2)->GetPositionAbsolute();
        if (landed < 0.0f && std::fabs(at.x - 2.0f * kW) < 0.01f && std::fabs(at.y - 2.0f * kW) < 0.01f)
            landed = t;
        if (lit < 0.0f && Tile(2, 2)->GetLightCount() > 0)
            lit = t;
        if (finished < 0.0f && game->IsFinished())
            finished = t;
    }
    // The times are read after whole steps of 0.01 s, so a stage may be seen late. The tolerance
    // of 2.5 steps, 0.025 s, covers that.
    EXPECT_NEAR(landed, 1.0f / 3.0f, 2.5f * dt);
    EXPECT_NEAR(lit, 1.0f / 3.0f, 2.5f * dt);
    EXPECT_NEAR(finished - lit, 2.0f / 3.0f, 2.5f * dt);
    EXPECT_TRUE(game->IsBoardLit());
    EXPECT_TRUE(Finished());
}

TEST_F(LampsTest, ALanternMovedOnTheBoardTakesItsLightWithItAndTheSolveEndsLit) {
    BoardSpec spec;
    spec.solutions = {{0, 0}, {1, 1}, {2, 2}};
    spec.slots = 3;
    BuildAndActivate(spec);
    DragToCell(Lantern(0), 1, 1);
    EXPECT_EQ(Shown(), (std::vector<std::string>{".x.", "xxx", ".x."}));
    // The lantern moves from tile to tile without going through its slot. The old cross must be
    // taken away and the old tile freed, or (1, 2) and (2, 1) would stay lit.
    DragToCell(Lantern(0), 0, 0);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"xxx", "x..", "x.."})) << "only the new cross";
    EXPECT_FALSE(Tile(1, 1)->IsOccupied());
    EXPECT_EQ(Lantern(0)->GetArrX(), 0);

    // A failed drop goes back to the cell it came from, with its light.
    Drag(Lantern(0), {-3.0f * kW, 0.0f});
    EXPECT_TRUE(Lantern(0)->IsOnMap());
    EXPECT_EQ(Lantern(0)->GetPosition().x, 0.0f);
    // Picking the lantern up takes its light off and the return puts it back, so the count is 1
    // again, neither 0 nor 2.
    EXPECT_EQ(Tile(0, 0)->GetLightCount(), 1);

    // Sets up a mixed start for the solve: lantern 0 is already on a solution tile, lantern 1 is
    // on a wrong one and lantern 2 is still in the tray.
    DragToCell(Lantern(1), 1, 0);
    game->Skip();
    for (int frame = 0; frame < 200 && !game->IsFinished(); ++frame)
        game->Update(1.0f / 50.0f);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_TRUE(game->IsBoardLit());
    EXPECT_TRUE(Tile(1, 1)->IsOccupied());
    EXPECT_TRUE(Tile(2, 2)->IsOccupied());
    EXPECT_FALSE(Tile(1, 0)->IsOccupied());
}

TEST_F(LampsTest, DamagedSavesLoadWithoutReadingPastTheBoard) {
    struct Case {
        const char* name;
        bool shortTemp2, ragged, offBoard;
    } const cases[] = {
        {"temp2 shorter than temp1", true, false, false},
        {"a ragged row", false, true, false},
        {"an arrx off the board", false, false, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new board for each case keeps one case's damage out of the next. No event log is
        // attached to it, so the test asks IsFinished and not the helper.
        game = Make<CProbeLampsMinigame>("Saved" + std::to_string(n++));
        BuildAndActivate({});
        DragToCell(Lantern(0), 0, 0);
        DragToCell(Lantern(1), 2, 2);
        if (c.shortTemp2) {
            // Leaves four saved compartments against one saved lantern, so code that used the
            // first list's length on the second would read past its end.
            auto compartments = game->GetSavedCompartments();
            compartments.push_back(compartments.front());
            compartments.push_back(compartments.front());
            auto lanterns = game->GetSavedLanterns();
            lanterns.pop_back();
            game->SetSavedEntries(compartments, lanterns);
        }
        // Row 1 is left with two tiles while its neighbours have three, so a column valid in one
        // row isn't valid in another.
        if (c.ragged)
            hierarchy->DeleteObject(Tile(2, 1));
        // Column 7 is too large and row -3 is negative, so both ends of the range are tried.
        if (c.offBoard)
            Lantern(1)->SetCell(7, -3);
        game->OnLoaded();
        EXPECT_LE(game->GetEntries().size(), game->GetSavedLanterns().size());
        // Loading must count the light afresh and not add it to what was there. The other lantern,
        // at (2, 2), doesn't reach this corner.
        EXPECT_EQ(Tile(0, 0)->GetLightCount(), 1);
        EXPECT_TRUE(Tile(0, 0)->IsOccupied());
        // Every lantern can still be moved and the board still played.
        game->Skip();
        // At most 4 seconds of game time. These boards have no solution tiles, and the solve must
        // still come to an end.
        for (int frame = 0; frame < 200 && !game->IsFinished(); ++frame)
            game->Update(1.0f / 50.0f);
        EXPECT_TRUE(game->IsFinished());
    }
}

TEST_F(LampsTest, ASaveAndLoadBringsBackEveryLightAndTheBoardCanStillBeWon) {
    BoardSpec spec;
    spec.slots = 3;
    spec.solutions = {{0, 0}, {1, 1}, {2, 2}};
    BuildAndActivate(spec);
    const std::vector<std::shared_ptr<CLampsLantern>> lanterns = game->GetLanterns();
    DragToCell(lanterns[0], 0, 0);
    for (const auto& row : tiles)
        for (const auto& tile : row) {
            // Stands in for a freshly loaded scene: the counts are gone and each tile shows.
            // OnLoaded must work out both from the lanterns' saved cells, hiding the tiles that no
            // light reaches.
            tile->SetLightCount(0); // not saved
            tile->SetVisible(true);
        }
    game->OnLoaded();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"xxx", "x..", "x.."}));
    EXPECT_EQ(game->GetCount(), 3u) << "a loaded board counts its solution tiles";
    EXPECT_EQ(lanterns[0]->GetOwner(), game);
    Drag(lanterns[1], {-3.0f * kW, 0.0f});
    EXPECT_EQ(lanterns[1]->GetPositionAbsolute().y, 70.0f) << "still returned to its slot";
    // With lanterns on (0, 0) and (1, 1) just the corner (2, 2) is dark, so the next drop is the
    // one that finishes.
    DragToCell(lanterns[1], 1, 1);
    EXPECT_FALSE(Finished());
    DragToCell(lanterns[2], 2, 2);
    EXPECT_TRUE(Finished());
}

TEST_F(LampsTest, SetLitPlaysTheNamedScenarioOnlyWhileTheMinigameRunsAndIsNotLoading) {
    auto on = Make<CScenario>("On");
    auto off = Make<CScenario>("Off");
    for (const auto& scenario : {on, off}) {
        // The scenarios are made with nothing in them, so they are given a forced time before the
        // test asks whether they are playing.
        scenario->SetForcedTime(10.0f);
        scenario->SetBit(CScenario::kForceTime, true);
    }
    Build({});
    auto lantern = Make<CLampsLantern>("Loose", lanternsRoot);
    lantern->SetLightScenarios(on, off);
    // The lantern's parent is a plain widget and not the minigame, so the owner has to be set by
    // hand for SetLit to ask it whether it is running.
    lantern->SetOwner(game);
    lantern->SetLit(true);
    EXPECT_FALSE(on->IsPlaying()) << "not active";
    game->Activate();
    game->loadingProbe = true;
    lantern->SetLit(true);
    EXPECT_FALSE(on->IsPlaying()) << "loading";
    game->loadingProbe = false;
    lantern->SetLit(true);
    EXPECT_TRUE(on->IsPlaying());
    EXPECT_FALSE(off->IsPlaying());
    lantern->SetLit(false);
    EXPECT_TRUE(off->IsPlaying());

    // Back to its return position, transparent, off the board; its visibility stays.
    lantern->SetReturnPosition(12.0f, 34.0f);
    // Raised by hand so that the check below shows ReturnToCompartment clearing it. A new lantern
    // starts with it down.
    lantern->SetOnMap(true);
    lantern->ReturnToCompartment();
    EXPECT_EQ(lantern->GetPosition().x, 12.0f);
    EXPECT_EQ(lantern->GetPosition().y, 34.0f);
    EXPECT_EQ(lantern->GetColor().a, 0.0f);
    EXPECT_FALSE(lantern->IsOnMap());
    EXPECT_TRUE(lantern->IsVisible());
}

TEST_F(LampsTest, NewPiecesStartEmptyAndTheSavedFieldsCarryFlagOne) {
    auto tile = Make<CLampsTile>("Fresh");
    auto lantern = Make<CLampsLantern>("Fresh lantern");
    EXPECT_EQ(tile->GetLightCount(), 0);
    EXPECT_FALSE(tile->IsSolution() || tile->IsInitiallyOccupied() || tile->IsDisabled() || tile->IsOccupied());
    EXPECT_FALSE(lantern->IsOnMap());
    EXPECT_EQ(lantern->GetArrX(), 0);
    EXPECT_EQ(lantern->GetReturnPosition().x, 0.0f);
    EXPECT_FALSE(lantern->GetOwner()) << "its parent is no lamps minigame";
    auto child = Make<CLampsLantern>("Child", game);
    EXPECT_EQ(child->GetOwner(), game) << "the parent minigame is taken as owner";
    // Fields are looked up by their registered names, which differ from the C++ ones, so renaming
    // one of these strings fails here.
    for (const auto& [info, name] : std::vector<std::pair<std::shared_ptr<CClassTypeInfo>, const char*>>{
             {CLampsTile::StaticClassInfo(), "Is occupied"},
             {CLampsLantern::StaticClassInfo(), "on_map"},
             {CLampsLantern::StaticClassInfo(), "arry"},
             {CLampsMinigame::StaticClassInfo(), "temp2"}}) {
        const std::shared_ptr<CClassField> field = info->FindField(name);
        ASSERT_TRUE(field) << name;
        // Tests the one bit, so a field may carry other flags as well.
        EXPECT_TRUE((field->GetFlags() & kFieldFlagReported) != 0) << name;
    }
    const std::shared_ptr<CClassField> width = CLampsMinigame::StaticClassInfo()->FindField("Tile Width");
    ASSERT_TRUE(width);
    EXPECT_EQ(width->GetDescription(), "Width of Tiles / Lanterns");
}

// Found by fuzzing the puzzle scenes: a damaged scene whose lantern compartment holds the
// minigame (here the compartment is the minigame itself) put the minigame into its own list of
// compartment widgets, and that list kept the minigame, its tiles and its lanterns alive after
// the scene was deleted.
TEST_F(LampsTest, ABoardInsideItsOwnCompartmentGoesWithTheScene) {
    // An ASSERT, as the rest of the test has nothing to work on without the scene.
    ASSERT_TRUE(LoadSceneFixture(*hierarchy, "fuzz/puzzle_scene/lamps_compartment_holds_board.kyvemap"));
    const std::shared_ptr<CHierarchyObject> scene = hierarchy->FindObjectByPath("fixture.Scene");
    ASSERT_TRUE(scene);
    std::shared_ptr<CLampsMinigame> loaded = FindFirstOf<CLampsMinigame>(scene);
    ASSERT_TRUE(loaded);
    loaded->Activate();
    const auto& widgets = loaded->GetCompartment();
    // Proves that the loaded scene really forms the loop. Without it the checks at the end would
    // pass without testing anything.
    ASSERT_NE(std::find(widgets.begin(), widgets.end(), loaded), widgets.end()) << "the board counts itself";
    ASSERT_FALSE(loaded->GetLanterns().empty());
    // Weak pointers watch the objects without keeping them alive, so they expire once the last
    // owner lets go.
    const std::weak_ptr<CLampsMinigame> board = loaded;
    const std::weak_ptr<CLampsLantern> lantern = loaded->GetLanterns().front();
    const std::weak_ptr<CLampsTile> tile = FindFirstOf<CLampsTile>(loaded);
    ASSERT_FALSE(tile.expired());
    // The test's own reference has to go first, or it would keep the board alive by itself. The
    // scene's root is still held by a local, so it is DeleteObject that must release what lies
    // under it.
    loaded.reset();
    hierarchy->DeleteObject(scene);
    EXPECT_TRUE(board.expired()) << "the minigame outlived its scene";
    EXPECT_TRUE(lantern.expired()) << "a lantern outlived its scene";
    EXPECT_TRUE(tile.expired()) << "a tile outlived its scene";
}

} // namespace
} // namespace Velto::Test
