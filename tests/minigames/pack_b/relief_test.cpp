// The relief without the demo: tiles the minigame cuts from its rectangle (3 x 2 on 300 x 200
// with a gap of 2 unless a case says otherwise), their image drawables recorded by a
// renderer double, flights at frames of 1/64 s, the seeded shuffle, the "Save String" both
// ways, clicks and drags on the minigame itself, and the finish.
#include "minigames/framework/minigame_fixture.h"

#include "core/random.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "minigames/pack_b/relief_minigame.h"
#include "reflection/field_property.h"
#include "support/gfx_doubles.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

using ReliefTile = std::shared_ptr<CReliefPiece>;

// Exact comparison is enough here: the expected coordinates are whole pixels such as 101 and 1,
// which a float holds without rounding.
bool ReliefSame(const vec2& a, const vec2& b) { return a.x == b.x && a.y == b.y; }

// Sets a property through its text form. A failed ASSERT leaves this helper and not the calling
// test, which then runs on with the field unset; the field name in the message tells which one it
// was.
void SetReliefField(const std::shared_ptr<CHierarchyObject>& object, const char* field, const std::string& text) {
    const auto property = object->FindProperty(field, "");
    ASSERT_TRUE(property) << field;
    ASSERT_TRUE(property->SetText(text)) << field;
}

// Each case builds a board with MakeBoard, drives it by calls and frames, then reads the tiles,
// the event log and the recorded images. The log belongs to the fixture, so boards made in one
// test write into the same list.
class ReliefTest : public MinigameKit {
protected:
    void SetUp() override {
        ASSERT_TRUE(CReliefMinigame::StaticClassInfo());
        MinigameKit::SetUp();
        // The recording renderer has to be in place before a board is made, because Image() relies
        // on the tiles' images having come from it.
        core.renderer = renderer;
        installed_ = std::make_unique<RendererInstallation>(renderer);
    }
    // Built as a load leaves it.
    std::shared_ptr<CReliefMinigame> MakeBoard(int columns, int rows, float width, float height,
                                               const std::string& name = "Relief", bool randomize = false,
                                               const std::string& saveString = "") {
        auto relief = Make<CReliefMinigame>(name);
        // The events are logged under their bare names, without the board's name, so a test with
        // two boards must call TakeLog between them to tell their events apart.
        for (const char* event : {"OnSelect", "OnDeselect", "OnSwap", "OnFinished"})
            LogEvent(relief, event);
        relief->SetWidth(width);
        relief->SetHeight(height);
        SetReliefField(relief, "Relief Image", "picture.png");
        SetReliefField(relief, "Randomize On Create", randomize ? "1" : "0");
        // Size, picture, shuffle option and save string are set ahead of the piece counts and
        // OnLoaded, so the tiles are built and laid out with these values already known. The two
        // counts follow, rows first.
        relief->SetSaveString(saveString);
        SetReliefField(relief, "Vertical Pieces", std::to_string(rows));
        SetReliefField(relief, "Horizontal Pieces", std::to_string(columns));
        relief->OnLoaded();
        return relief;
    }
    // The cast is unchecked. It holds because the renderer installed in SetUp is the recording
    // one, so a test that swaps the renderer must not use this helper.
    static RecordingGfxObject& Image(const ReliefTile& piece) { return static_cast<RecordingGfxObject&>(*piece->image); }
    static vec2 CentreOf(const ReliefTile& piece) {
        return {piece->position.x + piece->cellWidth * 0.5f - 1.0f, piece->position.y + piece->cellHeight * 0.5f - 1.0f};
    }
    // Returns as soon as no tile is flying, which may be before the first frame. The limit of 600
    // frames is about 9.4 s, well above the default flight ceiling of 1.5 s (96 frames). Reaching
    // the limit raises no failure, so callers check the state they need afterwards.
    void RunUntilRest(const std::shared_ptr<CReliefMinigame>& relief, int limit = 600) {
        for (int frame = 0; frame < limit; ++frame) {
            const auto& pieces = relief->GetPieces();
            if (std::none_of(pieces.begin(), pieces.end(), [](const ReliefTile& p) { return p->moving; }))
                return;
            RunFrames(1);
        }
    }
    int Count(const std::string& line) const { return static_cast<int>(std::count(log.begin(), log.end(), line)); }

    // Declared ahead of installed_, so it is constructed first and destroyed after the
    // installation that was made with it.
    std::shared_ptr<RecordingGfxRenderer> renderer = std::make_shared<RecordingGfxRenderer>();
    std::unique_ptr<RendererInstallation> installed_;
};

TEST_F(ReliefTest, TilesTakeTheirCellsAndThePartOfThePictureUnderThem) {
    const auto relief = MakeBoard(3, 2, 300.0f, 200.0f);
    ASSERT_EQ(relief->GetPieces().size(), 6u);
    // Tiles are stored row by row: index 5 on a board of 3 columns is row 1, column 2. Its cell
    // starts at 200, 100, and half the gap of 2 moves the tile to 201, 101 and leaves it 98 wide
    // and high.
    const ReliefTile tile = relief->GetPieces()[5];
    EXPECT_EQ(tile->homeColumn, 2);
    EXPECT_EQ(tile->homeRow, 1);
    EXPECT_EQ(tile->position.x, 201.0f);
    EXPECT_EQ(tile->position.y, 101.0f);
    RecordingGfxObject& image = Image(tile);
    EXPECT_EQ(image.width, 98.0f);
    EXPECT_EQ(image.height, 98.0f);
    EXPECT_EQ(image.imageName, "picture.png");
    const auto& corners = image.textureCorners;
    // The texture corners leave out the gap as well: left 201/300, right 299/300, top 101/200 =
    // 0.505, bottom 199/200 = 0.995. Corners 0 and 1 are the top pair, 2 and 3 the bottom pair.
    EXPECT_NEAR(corners[0].x, 2.0f / 3.0f + 1.0f / 300.0f, 1e-6f);
    EXPECT_NEAR(corners[1].x, 1.0f - 1.0f / 300.0f, 1e-6f);
    EXPECT_NEAR(corners[0].y, 0.505f, 1e-6f);
    EXPECT_NEAR(corners[2].y, 0.995f, 1e-6f);
    EXPECT_EQ(corners[3].x, corners[1].x);
    EXPECT_EQ(corners[3].y, corners[2].y);
    // The image stands at its place.
    EXPECT_EQ(image.matrix(3, 0), 201.0f);
    EXPECT_EQ(image.matrix(3, 1), 101.0f);
}

TEST_F(ReliefTest, FlightsKeepToTheSpeedFloorAndTheTimeCeilingAndSwellHalfway) {
    CReliefPiece piece;
    piece.speedFloor = 200.0f;
    piece.timeCeiling = 1.5f;
    struct Case {
        float length;
        float speed;
    };
    // The speed is the larger of the floor and length / ceiling. 150 px in 1.5 s would need 100
    // px/s, so the floor of 200 holds; 600 px need 400 px/s, so the ceiling decides.
    for (const Case c : {Case{150.0f, 200.0f}, Case{600.0f, 400.0f}}) {
        piece.PlaceAt({0.0f, 0.0f});
        piece.StartFlight({c.length, 0.0f});
        EXPECT_EQ(piece.speed, c.speed) << c.length;
    }
    // Halfway through 600 px the scale peaks.
    piece.PlaceAt({0.0f, 0.0f});
    piece.StartFlight({600.0f, 0.0f});
    // At 400 px/s, 0.75 s covers 300 of the 600 px, the middle of the flight.
    piece.StepFlight(0.75f);
    EXPECT_NEAR(piece.position.x, 300.0f, 1e-3f);
    EXPECT_NEAR(piece.scale, 1.25f, 1e-5f);
    // This step carries the total to 1.75 s, past the 1.5 s the flight takes. The tile must stop
    // exactly on its target with scale 1, hence the exact comparisons.
    piece.StepFlight(1.0f);
    EXPECT_FALSE(piece.moving);
    EXPECT_EQ(piece.position.x, 600.0f);
    EXPECT_EQ(piece.scale, 1.0f);
    // Limits below the floors, and each relief keeps its own.
    auto slow = Make<CReliefMinigame>("Slow");
    // Zero for either limit would leave a flight without a usable speed or duration; the getters
    // below show them raised to 1 px/s and 0.1 s.
    SetReliefField(slow, "Piece Move Speed", "0");
    SetReliefField(slow, "Max Move Time", "0");
    slow->SetWidth(100.0f);
    slow->SetHeight(100.0f);
    SetReliefField(slow, "Horizontal Pieces", "2");
    // The second board is made while the first still exists and keeps the defaults 200 and 1.5,
    // which shows that the limits are not shared between boards. The tile check at the end shows
    // that they also reach the pieces.
    const auto fast = MakeBoard(2, 2, 100.0f, 100.0f, "Fast");
    EXPECT_EQ(slow->GetSpeedFloor(), 1.0f);
    EXPECT_EQ(slow->GetTimeCeiling(), 0.1f);
    EXPECT_EQ(fast->GetSpeedFloor(), 200.0f);
    EXPECT_EQ(fast->GetTimeCeiling(), 1.5f);
    EXPECT_EQ(slow->GetPieces()[0]->speedFloor, 1.0f);
}

// Four tiles form two pairs, so none stays home. Five form two pairs and one tile is left over, so
// exactly one stays home. A free permutation would break these counts for some seeds.
TEST_F(ReliefTest, TheSeededShuffleExchangesDisjointPairs) {
    for (unsigned seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        // The seed must be set before MakeBoard, since the shuffle happens while the board is
        // built: the positions are read below without a frame having run.
        EngineSeedRand(seed);
        const auto four = MakeBoard(2, 2, 100.0f, 100.0f, "Four" + std::to_string(seed), true);
        int home = 0;
        for (const ReliefTile& piece : four->GetPieces())
            home += piece->position.x == four->HomeOf(piece->homeColumn, piece->homeRow).x &&
                            piece->position.y == four->HomeOf(piece->homeColumn, piece->homeRow).y
                        ? 1
                        : 0;
        EXPECT_EQ(home, 0);
        EXPECT_FALSE(four->AllTilesHome());
        const auto five = MakeBoard(5, 1, 500.0f, 100.0f, "Five" + std::to_string(seed), true);
        home = 0;
        for (const ReliefTile& piece : five->GetPieces())
            home += piece->position.x == five->HomeOf(piece->homeColumn, 0).x ? 1 : 0;
        EXPECT_EQ(home, 1);
    }
}

TEST(ReliefSaveString, WritesAndReadsOnlyPermutationsOfTheBoard) {
    // A cell is written as row * 256 + column: column 0, row 1 gives 256 and column 1, row 1 gives
    // 257. The position in the list is the tile, the number is its cell.
    EXPECT_EQ(FormatReliefSaveString({{1, 0}, {0, 0}, {0, 1}, {1, 1}}), "1:0:256:257");
    EXPECT_EQ(FormatReliefSaveString({}), "");
    struct Case {
        const char* text;
        bool ok;
    };
    // Refused are a wrong number of entries, a cell outside the 2 x 2 board (258 is column 2, 512
    // is row 2), a cell used twice, a negative number and one too large. An empty entry reads as 0
    // and "0x1" as hexadecimal 1, so both of those lists are still permutations.
    const Case cases[] = {{"1:0:256:257", true},  {"0:1:256:257", true},   {"1:0:256", false},
                          {"1:0:256:257:0", false}, {"", false},           {"1:0:256:258", false},
                          {"1:1:256:257", false}, {"1:0:512:257", false},  {"1:0:-256:257", false},
                          {":1:256:257", true},   {"1:0:256:99999999999", false}, {"0x1:0:256:257", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // One odd cell goes in beforehand, so a refusal that had cleared or partly filled the
        // output would show in the size.
        std::vector<SReliefCell> cells{{9, 9}};
        EXPECT_EQ(ParseReliefSaveString(c.text, 2, 2, cells), c.ok);
        if (c.ok)
            EXPECT_EQ(cells.size(), 4u);
        else
            EXPECT_EQ(cells.size(), 1u) << "untouched";
    }
    std::vector<SReliefCell> cells;
    ASSERT_TRUE(ParseReliefSaveString("1:0:256:257", 2, 2, cells));
    EXPECT_EQ(cells[0].column, 1);
    EXPECT_EQ(cells[0].row, 0);
    EXPECT_EQ(cells[3].column, 1);
    EXPECT_EQ(cells[3].row, 1);
    EXPECT_FALSE(ParseReliefSaveString("0", 0, 1, cells));
}

TEST_F(ReliefTest, ASwapIsWrittenAndAStoredLayoutAppliedAtLoadUnlessItIsNoPermutation) {
    const auto relief = MakeBoard(2, 2, 100.0f, 100.0f);
    relief->Activate();
    TakeLog();
    // Nothing shuffled without "Randomize On Create" until the activation's flights land.
    RunUntilRest(relief);
    // Activation shuffles the tiles, so they are put back on their home cells; the clicks below
    // then hit tiles 0 and 1 for certain.
    for (const ReliefTile& piece : relief->GetPieces())
        piece->PlaceAt(relief->HomeOf(piece->homeColumn, piece->homeRow));
    relief->MouseClick(0, {25.0f, 25.0f});
    relief->MouseClick(0, {75.0f, 25.0f});
    // No frame has run since the second click, so both tiles are still flying. The string already
    // holds their destinations: tile 0 goes to cell 1, tile 1 to cell 0, and tiles 2 and 3 stay at
    // 256 and 257.
    EXPECT_EQ(relief->GetSaveString(), "1:0:256:257") << "the code of the cell each tile flies to";
    struct Case {
        const char* text;
        bool applied;
    };
    for (const Case c : {Case{"1:0:256:257", true}, Case{"1:0:256", false}, Case{"1:0:256:258", false},
                         Case{"1:1:256:257", false}}) {
        SCOPED_TRACE(c.text);
        const auto loaded = MakeBoard(2, 2, 100.0f, 100.0f, std::string("Loaded") + c.text, false, c.text);
        const ReliefTile first = loaded->GetPieces()[0];
        // Cells are 50 px wide here, so tile 0 stands at 50 + 1 = 51 when the layout is applied
        // and at 1 when the string is refused and the board stays in order.
        EXPECT_EQ(first->position.x, c.applied ? 51.0f : 1.0f);
        EXPECT_EQ(first->position.y, 1.0f);
    }
}

TEST_F(ReliefTest, ClicksAndDragsRunTheirEventsAndOrderTheDrawables) {
    const auto relief = MakeBoard(3, 2, 300.0f, 200.0f);
    // Pure red, so the green channel alone tells a selected tile (0) from an unselected one (1).
    SetReliefField(relief, "Select Color", "1:0:0:1");
    relief->Activate();
    RunUntilRest(relief);
    for (const ReliefTile& piece : relief->GetPieces())
        piece->PlaceAt(relief->HomeOf(piece->homeColumn, piece->homeRow));
    TakeLog();
    const auto& pieces = relief->GetPieces();
    // Select, then the same tile again.
    relief->MouseClick(0, {50.0f, 50.0f});
    EXPECT_EQ(relief->GetSelected(), pieces[0]);
    EXPECT_EQ(Image(pieces[0]).tint.g, 0.0f) << "tinted with the select colour";
    relief->MouseClick(0, {50.0f, 50.0f});
    EXPECT_FALSE(relief->GetSelected());
    EXPECT_EQ(Image(pieces[0]).tint.g, 1.0f);
    // Select, then another: they exchange.
    relief->MouseClick(0, {50.0f, 50.0f});
    relief->MouseClick(0, {250.0f, 150.0f});
    EXPECT_TRUE(pieces[0]->moving && pieces[5]->moving);
    // The first two entries come from selecting and releasing tile 0, the last two from the
    // exchange. An exchange thus reports "OnSwap" without an "OnDeselect" of its own.
    EXPECT_EQ((std::vector<std::string>(log.begin(), log.end())),
              (std::vector<std::string>{"OnSelect", "OnDeselect", "OnSelect", "OnSwap"}));
    RunUntilRest(relief);
    EXPECT_EQ(pieces[0]->position.x, 201.0f);
    // A right click does nothing.
    TakeLog();
    relief->MouseClick(1, {50.0f, 50.0f});
    EXPECT_TRUE(log.empty());
    // Drag tile 1 onto tile 2: while it is dragged its image draws last.
    SDragGestureEventInfo info;
    info.position = {150.0f, 50.0f};
    relief->DragStart(info);
    EXPECT_EQ(relief->GetSelected(), pieces[1]);
    EXPECT_EQ(relief->GetDrawables().back(), pieces[1]->image);
    info.position = {180.0f, 70.0f};
    relief->DragUpdate(info);
    // The dragged tile stands 50 px, half a cell, left of and above the pointer: 180 - 50 = 130
    // and 70 - 50 = 20. The 1 px inset of a resting tile is not added.
    EXPECT_EQ(pieces[1]->position.x, 130.0f);
    EXPECT_EQ(pieces[1]->position.y, 20.0f);
    // This point lies in column 1, row 1, where tile 4 rests, so tile 4 becomes the partner. Tiles
    // 0 and 5 changed places earlier and are not involved.
    info.position = {120.0f, 150.0f};
    relief->DragEnd(info);
    EXPECT_EQ((std::vector<std::string>(log.begin(), log.end())), (std::vector<std::string>{"OnSelect", "OnSwap"}));
    const auto& drawables = relief->GetDrawables();
    ASSERT_EQ(drawables.size(), 6u);
    // After the drop the partner draws last and the dragged tile just below it.
    EXPECT_EQ(drawables[4], pieces[1]->image);
    EXPECT_EQ(drawables[5], pieces[4]->image);
    EXPECT_TRUE(ReliefSame(pieces[4]->target, {101.0f, 1.0f})) << "the partner flies to the drag start";
    // Render numbers the drawables in list order.
    relief->Render();
    for (std::size_t i = 0; i < drawables.size(); ++i)
        EXPECT_EQ(static_cast<RecordingGfxObject&>(*drawables[i]).order,
                  relief->GetFirstLayer() + static_cast<std::int32_t>(i));
    // A drop on the own cell finds no partner: back home, "OnDeselect".
    RunUntilRest(relief);
    TakeLog();
    info.position = {50.0f, 150.0f};
    relief->DragStart(info);
    // Still inside column 0, row 1, the cell the drag of tile 3 began in.
    info.position = {60.0f, 160.0f};
    relief->DragEnd(info);
    EXPECT_EQ((std::vector<std::string>(log.begin(), log.end())), (std::vector<std::string>{"OnSelect", "OnDeselect"}));
}

TEST_F(ReliefTest, AOneTileBoardFinishesAtActivationAndTheFinishActionsRunOnce) {
    const auto relief = MakeBoard(1, 1, 100.0f, 100.0f);
    TakeLog();
    relief->Activate();
    // The finish is taken in a frame after activation, not inside Activate, so one frame must run
    // before the check.
    RunFrames(1);
    EXPECT_TRUE(relief->IsFinished());
    EXPECT_EQ(Count("OnFinished"), 1);
    RunFrames(3);
    EXPECT_EQ(Count("OnFinished"), 1);
    EXPECT_EQ(relief->GetSaveString(), "0");
    // A skip sends every tile home and finishes when the last lands.
    const auto skipped = MakeBoard(3, 2, 300.0f, 200.0f, "Skipped");
    // Activation draws the shuffle, so the seed goes in just before it.
    EngineSeedRand(5);
    skipped->Activate();
    // Also drops the "OnFinished" of the one-tile board, so the count of 1 at the end belongs to
    // the skipped board.
    TakeLog();
    skipped->Solve();
    EXPECT_TRUE(skipped->IsSolving());
    std::set<std::int32_t> kinds;
    skipped->GetExpectedGestures(kinds);
    EXPECT_TRUE(kinds.empty());
    RunUntilRest(skipped);
    // RunUntilRest returns once the tiles are still; one further frame lets the board notice that
    // and finish.
    RunFrames(1);
    EXPECT_TRUE(skipped->IsFinished());
    EXPECT_EQ(Count("OnFinished"), 1);
}

TEST_F(ReliefTest, ABoardWithoutUsableCellsFindsNothingAndWritesZeros) {
    const auto relief = MakeBoard(2, 1, 200.0f, 100.0f);
    // Width 0 gives cells without width, and infinity below gives cells without a finite one. No
    // position can be turned into a column then, so lookups return null and each of the two tiles
    // is written as 0.
    relief->SetWidth(0.0f);
    relief->LayoutTiles();
    EXPECT_FALSE(relief->TileAtCell(0, 0));
    EXPECT_FALSE(relief->AllTilesHome());
    relief->WriteSaveString();
    EXPECT_EQ(relief->GetSaveString(), "0:0");
    relief->SetWidth(std::numeric_limits<float>::infinity());
    relief->LayoutTiles();
    EXPECT_FALSE(relief->TileAtCell(0, 0));
    relief->WriteSaveString();
    EXPECT_EQ(relief->GetSaveString(), "0:0");
    // Nothing is checked afterwards: the click has to get through a board without usable cells and
    // return.
    relief->MouseClick(0, {10.0f, 10.0f});
}

// A stored count of 100000 pieces a row made the board build billions of images.
TEST_F(ReliefTest, StoredPieceCountsAreTakenAsSixtyFourASide) {
    // The count is cut to 64 when it is stored, as its text shows, so 64 x 2 = 128 tiles are built
    // and the last home column is 63.
    const auto relief = MakeBoard(100000, 2, 6400.0f, 200.0f);
    EXPECT_EQ(relief->FindProperty("Horizontal Pieces", "")->GetText(), "64");
    EXPECT_EQ(relief->GetPieces().size(), 128u);
    EXPECT_EQ(relief->GetPieces().back()->homeColumn, 63);
}
} // namespace
} // namespace Velto::Test
