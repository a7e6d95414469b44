// The switchable mosaic without the demo: the cross of the defaults (9 x 9 grid, 3 x 3 main part
// at (3, 3), big pieces 60, small 40, margins 60) and its cell table worked out by hand, the
// required-position texts, line moves by the board's own drag hooks and by scripted values, the
// ghosts, the two-sided texture halves, the queue's fast-forward, save and load, skip and reset.
#include "minigames/framework/minigame_fixture.h"

#include "core/random.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "io/png_decoder.h"
#include "minigames/pack_b/switchable_mosaic_minigame.h"
#include "reflection/class_field.h"
#include "reflection/field_property.h"
#include "support/gfx_doubles.h"
#include "support/test_support.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

using MosaicPieceRef = std::shared_ptr<CMosaicMGPiece>;

// Goes through the reflected property and its text form, so a wrong field name or an unreadable
// value fails here with the field's name. An ASSERT in a void helper leaves the helper alone: the
// calling test is marked failed but runs on.
void SetMosaicField(const std::shared_ptr<CHierarchyObject>& object, const char* field, const std::string& text) {
    const auto property = object->FindProperty(field, "");
    ASSERT_TRUE(property) << field;
    ASSERT_TRUE(property->SetText(text)) << field;
}

// "piece_0.png" .. for the pictures, as a list field's text.
std::string MosaicTextures(int pictures) {
    // The number in a name is the picture's index in the list, and the tests rely on it to match a
    // piece's type to its texture. MosaicTextures(3) gives "piece_0.png|piece_1.png|piece_2.png";
    // 0 gives an empty text, with no separator left over.
    std::string list;
    for (int k = 0; k < pictures; ++k)
        list += (k == 0 ? "" : "|") + std::string("piece_") + std::to_string(k) + ".png";
    return list;
}

std::string MosaicNineTextures() { return MosaicTextures(9); }

// The x of a main row's cells and the y of a main column's, by hand from the defaults: three
// small cells, a margin, three big cells, a margin, three small cells.
int Count(const GameKitLog& log, const std::string& line) {
    // Compares whole lines, so an event whose name merely contains the text is not counted.
    return static_cast<int>(std::count(log.begin(), log.end(), line));
}

// The left arm steps by 40 and ends at 120; the margin of 60 puts the first big cell at 180. Three
// steps of 60 end at 360, and the second margin puts the right arm at 420, 460 and 500.
constexpr float kMosaicLineStarts[9] = {0, 40, 80, 180, 240, 300, 420, 460, 500};

// Every test gets a fresh board with default fields. The usual order is fields that change the
// layout or the rules, then Build or BuildUnsolved to deal, then Start; row and column snapshots
// are taken after that, since a new deal replaces the pieces.
class MosaicTest : public MinigameKit {
protected:
    // A fatal failure here keeps the test body from running, so the tests may use game without
    // checking it again.
    void SetUp() override {
        for (const auto& info : {CSwitchableMosaicMinigame::StaticClassInfo(), CMosaicMGPiece::StaticClassInfo()})
            ASSERT_TRUE(info);
        MinigameKit::SetUp();
        game = Make<CSwitchableMosaicMinigame>("Mosaic");
        ASSERT_TRUE(game);
        // The event has to be logged before a board can finish, because later tests count its
        // lines to show that a finish is reported once.
        LogEvent(game, "OnFinished");
    }
    // The textures regenerate the board; seeded so the layout is the same every run.
    void Build(unsigned seed = 7, const std::string& textures = MosaicNineTextures()) {
        // The seed must come before the field: setting the textures is what draws the random
        // numbers, so the other order would deal from whatever state was left over.
        EngineSeedRand(seed);
        SetMosaicField(game, "Piece Textures", textures);
    }
    // Seeds until the board neither shows one picture in its main part nor meets its entries.
    void BuildUnsolved() {
        // Seeds are tried in a fixed order and the first board that CheckOneType refuses is kept,
        // so a test still gets the same board on every run. Without this a lucky deal could finish
        // on the first frame and spoil tests that go on moving lines.
        for (unsigned seed = 1; seed < 50; ++seed) {
            Build(seed);
            if (!game->CheckOneType())
                return;
        }
        FAIL() << "no unsolved board";
    }
    // The log is emptied after activation, so a later TakeLog holds just what happened since the
    // start.
    void Start() {
        game->Activate();
        ASSERT_TRUE(game->IsActive());
        TakeLog();
    }
    // Gives an empty pointer for a cell without a piece, such as the corner (0, 0); check it
    // before use when the cell may lie off the cross.
    MosaicPieceRef At(int x, int y) const { return game->FindPieceByGrid(x, y); }
    // The pieces of row y from column 0 on.
    std::vector<MosaicPieceRef> Row(int y) const {
        // The snapshot holds the pieces themselves, not their types, so a rotation is noticed even
        // where neighbours show the same picture. The index is the column: in a row through the
        // main part, row[8] is the piece that wraps to column 0 on a move to the right.
        std::vector<MosaicPieceRef> row;
        for (int x = 0; x < game->GetPiecesInRow(); ++x)
            row.push_back(At(x, y));
        return row;
    }
    std::vector<MosaicPieceRef> Column(int x) const {
        // The index is the row, so column[8] is the bottom piece and column[0] the top one.
        std::vector<MosaicPieceRef> column;
        for (int y = 0; y < game->GetPiecesInColumn(); ++y)
            column.push_back(At(x, y));
        return column;
    }
    // Indices come out in ascending order, which lets the tests compare the result with a literal
    // list.
    std::vector<int> Visible() const {
        std::vector<int> shown;
        for (std::size_t g = 0; g < game->GetGhostPieces().size(); ++g)
            if (game->GetGhostPieces()[g]->IsVisibleLocal())
                shown.push_back(static_cast<int>(g));
        return shown;
    }
    // Compares with the cell the piece belongs to now, so after a rotation the new cell counts.
    // The comparison is exact: a piece that stopped close to its cell fails it, and so does one in
    // place but still marked as moving. An empty board passes.
    bool AllOnCells() const {
        for (const MosaicPieceRef& piece : game->GetBoardPieces()) {
            const vec2 cell = game->GetCellPosition(piece->GetGridX(), piece->GetGridY());
            if (piece->IsMoving() || piece->GetPosition().x != cell.x || piece->GetPosition().y != cell.y)
                return false;
        }
        return true;
    }
    static SDragGestureEventInfo Drag(float x, float y) {
        SDragGestureEventInfo info;
        info.position = {x, y};
        return info;
    }
    // A drag from the middle of cell (x, y) by the steps, one update per step, then released.
    void DragCell(int x, int y, const std::vector<vec2>& steps, bool release = true) {
        // An offset of (30, 30) is the middle of a 60 px cell and still falls inside a 40 px arm
        // piece: cell (1, 4) stands at (40, 250) and is grabbed at (70, 280). Cell (0, 0) has no
        // piece, so the drag starts at (30, 30) on empty ground.
        const vec2 cell = game->GetCellPosition(x, y);
        vec2 at{cell.x + 30.0f, cell.y + 30.0f};
        SDragGestureEventInfo info = Drag(at.x, at.y);
        game->DragStart(info);
        for (const vec2& step : steps) {
            // Steps are relative and add up, while the event carries the absolute point. From
            // (270, 270) the steps (6, 0) and (36, 0) report x = 276 and then 312, a pull of 42 in
            // all.
            at = {at.x + step.x, at.y + step.y};
            info = Drag(at.x, at.y);
            game->DragUpdate(info);
        }
        // Without the release the line stays held, so a test can look at offsets and targets in
        // mid-drag; it then has to call DragEnd itself before the next drag.
        if (release)
            game->DragEnd(info);
    }
    void RunUntilAtRest(int limit = 600) {
        // Both conditions are needed: between two queued moves the pieces can all be on their
        // cells while a move still waits. Reaching the limit reports nothing, so a test that
        // depends on rest checks AllOnCells afterwards.
        for (int frame = 0; frame < limit && (game->HasPendingMoves() || !AllOnCells()); ++frame)
            RunFrames(1);
    }

    std::shared_ptr<CSwitchableMosaicMinigame> game;
};

TEST_F(MosaicTest, TheDefaultCrossHoldsFortyFivePiecesSixHiddenGhostsAndEveryPicture) {
    Build();
    ASSERT_EQ(game->GetBoardPieces().size(), 45u) << "3 rows of 9 and 6 more rows of 3";
    ASSERT_EQ(game->GetGhostPieces().size(), 6u);
    // Arm 120, margin 60, main part 180, margin 60 and arm 120 add up to 540, the same in both
    // directions.
    EXPECT_EQ(game->GetWidth(), 540.0f);
    EXPECT_EQ(game->GetHeight(), 540.0f);
    std::set<int> types;
    std::set<std::pair<int, int>> cells;
    for (const MosaicPieceRef& piece : game->GetBoardPieces()) {
        // A search backwards from position 0 can match at the very start alone, so this is a
        // prefix test; whatever follows the prefix is left open.
        EXPECT_EQ(piece->GetName().rfind("MosaicPiece", 0), 0u) << piece->GetName();
        EXPECT_EQ(piece->GetParent().get(), static_cast<CHierarchyObject*>(game.get()));
        EXPECT_TRUE(piece->IsHidden());
        EXPECT_TRUE(piece->IsNoInput()) << "the board, not the piece, takes the drag";
        EXPECT_FALSE(piece->GetGfxChanges());
        EXPECT_EQ(piece->GetTextureName(), "piece_" + std::to_string(piece->GetType()) + ".png");
        const bool main = game->IsMainCell(piece->GetGridX(), piece->GetGridY());
        EXPECT_EQ(piece->GetWidth(), main ? 60.0f : 40.0f);
        types.insert(piece->GetType());
        cells.insert({piece->GetGridX(), piece->GetGridY()});
    }
    EXPECT_EQ(types.size(), 9u) << "every type 0-8 occurs";
    EXPECT_EQ(cells.size(), 45u) << "one piece per cell";
    EXPECT_FALSE(At(0, 0)) << "the grid's corners hold none";
    EXPECT_FALSE(At(8, 8));
    for (int x = 0; x < 9; ++x)
        EXPECT_EQ(At(x, 4)->GetPosition().x, kMosaicLineStarts[x]) << x;
    // Ghosts 2 and 3 stand at the two ends of the main part and so have the big size; the other
    // four stand at the ends of the arms. Type -1 marks a ghost that has not yet been given a
    // piece to copy, which BeginLineMove does.
    for (int g = 0; g < 6; ++g) {
        const MosaicPieceRef& ghost = game->GetGhostPieces()[static_cast<std::size_t>(g)];
        EXPECT_TRUE(ghost->IsFake());
        EXPECT_FALSE(ghost->IsVisibleLocal());
        EXPECT_EQ(ghost->GetWidth(), g == 2 || g == 3 ? 60.0f : 40.0f) << g;
        EXPECT_EQ(ghost->GetType(), -1);
    }
    // With fewer textures than cells and none at all.
    Build(3, "");
    ASSERT_EQ(game->GetBoardPieces().size(), 45u);
    for (const MosaicPieceRef& piece : game->GetBoardPieces()) {
        EXPECT_EQ(piece->GetType(), 0);
        EXPECT_EQ(piece->GetTextureName(), "");
    }
}

TEST_F(MosaicTest, CellPositionsFollowTheCrossAndWrapAround) {
    struct Case {
        int x, y;
        vec2 expected;
    };
    // Main cells on the grid of kLineStarts; arm cells centred on the lines of big pieces
    // ((60 - 40) / 2 = 10 across the line); corners and cells off the cross at (0, 0).
    const Case cases[] = {
        {3, 3, {180, 180}}, {5, 5, {300, 300}}, {4, 3, {240, 180}},   {0, 4, {0, 250}},     {8, 4, {500, 250}},
        {2, 3, {80, 190}},  {6, 5, {420, 310}}, {4, 0, {250, 0}},     {4, 8, {250, 500}},   {3, 2, {190, 80}},
        {-1, 4, {500, 250}}, {4, -1, {250, 500}}, {9, 4, {0, 250}},  {0, 0, {0, 0}},       {8, 8, {0, 0}},
        {1, 7, {0, 0}},
    };
    // No board is dealt in this test: positions follow from the layout fields alone. For (0, 4)
    // the line starts at 240 and the small piece is centred across it, 240 + 10 = 250. Column -1
    // wraps to 8 and gives the same 500; column 9 wraps to 0.
    for (const Case& c : cases) {
        const vec2 at = game->GetCellPosition(c.x, c.y);
        EXPECT_EQ(at.x, c.expected.x) << c.x << "," << c.y;
        EXPECT_EQ(at.y, c.expected.y) << c.x << "," << c.y;
    }
    EXPECT_EQ(game->GetCellPosition(-1, 4).x, game->GetCellPosition(8, 4).x);
    // A gap of 2 between cells: each cell after the first adds it, the margins replace one.
    SetMosaicField(game, "Space", "2");
    EXPECT_EQ(game->GetCellPosition(2, 4).x, 84.0f) << "2 · (2 + 40)";
    // Three arm cells with their gaps take 126. The last gap comes off because the margin stands
    // in its place, so the main part starts at 126 - 2 + 60 = 184, and the next cell follows at
    // 184 + 62 = 246.
    EXPECT_EQ(game->GetCellPosition(3, 4).x, 3 * 42.0f - 2.0f + 60.0f) << "the left margin after the arm";
    EXPECT_EQ(game->GetCellPosition(4, 4).x, 184.0f + 62.0f);
    EXPECT_EQ(game->GetCellPosition(4, 4).y, 184.0f + 62.0f);
    SetMosaicField(game, "Pieces in row", "0");
    EXPECT_EQ(game->GetCellPosition(4, 4).x, 0.0f) << "no grid";
    EXPECT_TRUE(game->GetBoardPieces().empty());
}

TEST_F(MosaicTest, ALayoutChangedWhileTheBoardRestsKeepsEveryPieceOnItsNewCell) {
    // The changes pile up on one board instead of starting afresh. The last one sets the gap back
    // to 0 while the changed margins stay.
    const std::pair<const char*, const char*> changes[] = {
        {"Space", "3"}, {"Margin Left", "20"}, {"Margin Top", "75"}, {"Margin Right", "0"}, {"Space", "0"}};
    Build();
    Start();
    RunFrames(2);
    ASSERT_TRUE(AllOnCells());
    for (const auto& [field, text] : changes) {
        // One x and one y are added so that a change in either direction shows. The sum starts at
        // 500 + 500 = 1000; a gap of 3 adds six gaps to each part and gives 1036, and a left
        // margin of 20 instead of 60 then gives 996.
        const float before = At(8, 4)->GetPosition().x + At(4, 8)->GetPosition().y;
        SetMosaicField(game, field, text);
        RunFrames(2);
        EXPECT_TRUE(AllOnCells()) << field << " " << text << ": the resting frames place by the new layout";
        EXPECT_NE(At(8, 4)->GetPosition().x + At(4, 8)->GetPosition().y, before) << field << " moved the arms";
        for (const MosaicPieceRef& piece : game->GetBoardPieces())
            EXPECT_EQ(piece->GetWidth(), game->IsMainCell(piece->GetGridX(), piece->GetGridY()) ? 60.0f : 40.0f);
    }
}

TEST_F(MosaicTest, RequiredPositionTextsKeepOnlyThreeFieldEntries) {
    struct Case {
        const char* text;
        bool kept;
        SMosaicRequired expected;
    };
    // The number of fields decides, not their content: three fields are kept even if they are
    // empty or letters, which read as 0. 0x10 is read as hexadecimal 16, and 99999999999, too
    // large for a 32-bit int, becomes 0 while the other two fields keep their values.
    const Case cases[] = {
        {"4:4:2", true, {4, 4, 2}},  {"4:4", false, {}},        {"0x4:4:2", true, {4, 4, 2}},
        {"a:b:c", true, {0, 0, 0}},  {"1:2:3:4", false, {}},    {"::", true, {0, 0, 0}},
        {"-1:0x10:7", true, {-1, 16, 7}}, {"99999999999:1:1", true, {0, 1, 1}}, {"", false, {}},
    };
    for (const Case& c : cases) {
        const std::vector<SMosaicRequired> parsed = ParseMosaicRequiredPositions({c.text});
        ASSERT_EQ(parsed.size(), c.kept ? 1u : 0u) << c.text;
        // A dropped entry leaves the list empty, so there is no parsed[0] to compare.
        if (!c.kept)
            continue;
        EXPECT_EQ(parsed[0].x, c.expected.x) << c.text;
        EXPECT_EQ(parsed[0].y, c.expected.y) << c.text;
        EXPECT_EQ(parsed[0].type, c.expected.type) << c.text;
    }
    // An entry that is dropped does not stop the ones after it from being read.
    EXPECT_EQ(ParseMosaicRequiredPositions({"1:1:1", "bad", "2:2:2"}).size(), 2u);
}

TEST_F(MosaicTest, ARequiredCellFinishesOnceItHoldsItsPicture) {
    // With "One Type" off, the entry is the one rule that can finish this board by play: cell (4,
    // 4) must hold type 2.
    SetMosaicField(game, "Required Positions", "4:4:2");
    SetMosaicField(game, "One Type", "0");
    BuildUnsolved();
    game->ParseRequiredPositions();
    Start();
    const MosaicPieceRef centre = At(4, 4);
    ASSERT_TRUE(centre);
    // If the deal already put picture 2 in the centre it is changed to 3; otherwise the type
    // stays. Either way the frames that follow start from an unmet entry.
    centre->SetType(centre->GetType() == 2 ? 3 : centre->GetType());
    RunFrames(3);
    EXPECT_FALSE(game->IsFinished());
    EXPECT_EQ(centre->GetSide(), 1) << "the test marks the pieces on required cells";
    centre->SetType(2);
    RunFrames(1);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Count(TakeLog(), "OnFinished"), 1);
    EXPECT_EQ(centre->GetTextureName(), "piece_2.png") << "the settled piece follows its type";
}

TEST_F(MosaicTest, OneTypeFinishesWhenTheMainPartShowsOnePictureAndNotWithoutIt) {
    // "One Type" is left at its default, which is on. The board need not be unsolved here, because
    // the loop below gives the main part its single picture anyway.
    Build();
    Start();
    for (const MosaicPieceRef& piece : game->GetBoardPieces())
        if (game->IsMainCell(piece->GetGridX(), piece->GetGridY()))
            piece->SetType(5);
    RunFrames(1);
    EXPECT_TRUE(game->IsFinished());

    // An empty list and "One Type" off never finish by play.
    const auto other = Make<CSwitchableMosaicMinigame>("Other");
    // With a single texture all pieces show the same picture, so "One Type" would be met at once
    // if it were on. Staying unfinished over five frames therefore shows that the switch, and not
    // the arrangement, holds the finish back.
    SetMosaicField(other, "One Type", "0");
    SetMosaicField(other, "Piece Textures", "one.png");
    other->Activate();
    RunFrames(5);
    EXPECT_FALSE(other->IsFinished());
}

TEST_F(MosaicTest, ShortDragsMoveNothingAndATieChoosesTheColumn) {
    BuildUnsolved();
    Start();
    const std::vector<MosaicPieceRef> row = Row(4);
    const std::vector<MosaicPieceRef> column = Column(4);
    // The pull is 3 on each axis and about 4.2 along the diagonal, so it is under the threshold of
    // 5 by either measure.
    DragCell(4, 4, {{3.0f, 3.0f}}, false);
    EXPECT_TRUE(game->GetLineList().empty()) << "under 5 px no line is chosen";
    EXPECT_EQ(At(4, 4)->GetTarget().x, 240.0f);
    // The release is reported at (0, 0), far from the last update near (273, 273). It must end the
    // drag without pulling a line towards that point.
    SDragGestureEventInfo info = Drag(0, 0);
    game->DragEnd(info);
    EXPECT_FALSE(game->IsDragging());

    DragCell(4, 4, {{12.0f, 12.0f}}, false);
    // The line being moved holds the column's nine pieces and all six ghosts, which travel with
    // them.
    ASSERT_EQ(game->GetLineList().size(), 9u + 6u);
    // A pull of 12 over a cell of 60 is 0.2, and each piece moves by that share of its own height:
    // the centre goes from 240 to 252, the small piece at the top from 0 to 8.
    for (const MosaicPieceRef& piece : column)
        EXPECT_EQ(piece->GetTarget().y, game->GetCellPosition(4, piece->GetGridY()).y +
                                            12.0f / 60.0f * (piece->GetHeight()))
            << "the column follows by a fifth of a cell";
    EXPECT_EQ(At(3, 4)->GetTarget().x, 180.0f) << "the row stays";
    game->DragEnd(info);
    RunUntilAtRest();
    EXPECT_TRUE(AllOnCells());
    EXPECT_EQ(Column(4), column);
    EXPECT_EQ(Row(4), row);

    // A drag that starts on an arm piece or off the pieces moves nothing.
    DragCell(1, 4, {{42.0f, 0.0f}});
    DragCell(0, 0, {{42.0f, 0.0f}});
    RunUntilAtRest();
    EXPECT_EQ(Row(4), row);
}

TEST_F(MosaicTest, ARowPulledPastSixTenthsRotatesAndAShorterPullGlidesBack) {
    BuildUnsolved();
    Start();
    const std::vector<MosaicPieceRef> row = Row(4);
    // The first step of 6 px passes the threshold of 5 along x and picks the row; the second step
    // is what pulls it past the point of rotation.
    DragCell(4, 4, {{6.0f, 0.0f}, {36.0f, 0.0f}}, false);
    // 42 of 60 px: the row rotated by one and its pieces stand 0.3 of a cell before their cells.
    EXPECT_EQ(At(0, 4), row[8]) << "column 8 wrapped to 0";
    for (int x = 1; x < 9; ++x)
        EXPECT_EQ(At(x, 4), row[static_cast<std::size_t>(x - 1)]) << x;
    EXPECT_NEAR(game->GetLineOffset(), -0.3f, 1e-5f);
    // The offset is a share of a cell, so big and small pieces stand back by different distances:
    // the centre is at 240 - 18 = 222, the arm piece at 40 - 12 = 28. This keeps them from
    // overlapping while the line moves.
    EXPECT_NEAR(At(4, 4)->GetTarget().x, 240.0f - 0.3f * 60.0f, 1e-3f);
    EXPECT_NEAR(At(1, 4)->GetTarget().x, 40.0f - 0.3f * 40.0f, 1e-3f);
    // Sizes follow the new cell at once, before the glide ends: the piece now at column 3 came
    // from arm column 2, and the one at column 6 came from main column 5.
    EXPECT_EQ(At(3, 4)->GetWidth(), 60.0f) << "the piece entering the main part is big";
    EXPECT_EQ(At(6, 4)->GetWidth(), 40.0f) << "the one leaving it small";
    SDragGestureEventInfo info = Drag(0, 0);
    game->DragEnd(info);
    RunUntilAtRest();
    EXPECT_TRUE(AllOnCells()) << "released, the row glides to its cells";
    EXPECT_NEAR(game->GetLineOffset(), 0.0f, 1e-5f);
    EXPECT_EQ(At(0, 4), row[8]);

    const std::vector<MosaicPieceRef> rotated = Row(4);
    DragCell(4, 4, {{33.0f, 0.0f}});
    EXPECT_TRUE(At(4, 4)->IsMoving()) << "the row glides back";
    RunUntilAtRest();
    EXPECT_TRUE(AllOnCells());
    EXPECT_EQ(Row(4), rotated) << "0.55 of a cell rotates nothing";
    EXPECT_FALSE(game->IsDragging());
}

TEST_F(MosaicTest, MovesRotateOnlyBeyondSixTenthsOfACell) {
    struct Case {
        float amount;
        int step;
    };
    // The limit itself does not rotate: 0.6 and -0.6 keep the row, and their whole amount stays as
    // the offset.
    const Case cases[] = {{0.55f, 0}, {-0.55f, 0}, {0.6f, 0}, {-0.6f, 0}, {0.7f, 1}, {-0.7f, -1}};
    BuildUnsolved();
    Start();
    for (const Case& c : cases) {
        const std::vector<MosaicPieceRef> row = Row(4);
        ASSERT_TRUE(game->BeginLineMove(4, false));
        game->MoveRow(c.amount);
        // Cell x now holds the piece that stood step cells before it. The added 9 keeps the
        // remainder from going negative: for x = 0 and a step of 1 it gives 8, and for x = 8 and a
        // step of -1 it gives 0.
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(At(x, 4), row[static_cast<std::size_t>((x - c.step + 9) % 9)]) << c.amount << " cell " << x;
        // What the rotation did not use up stays as the offset: 0.7 leaves -0.3, -0.7 leaves 0.3,
        // and 0.55 stays whole.
        EXPECT_NEAR(game->GetLineOffset(), c.amount - static_cast<float>(c.step), 1e-5f) << c.amount;
        // The remainder brought back before the next case.
        game->MoveRow(-game->GetLineOffset());
        // Puts the pieces on their targets without waiting for the glide. A remainder left from
        // one case would add to the next amount and could push it past the limit.
        game->FinishAnimations();
        RunFrames(1);
        EXPECT_TRUE(AllOnCells()) << c.amount;
    }
    // Columns the same way, down and up.
    const std::vector<MosaicPieceRef> column = Column(3);
    ASSERT_TRUE(game->BeginLineMove(3, true));
    game->MoveColumn(0.7f);
    EXPECT_EQ(At(3, 0), column[8]);
    // Moves add to the offset already there. After 0.7 the column has rotated and stands at -0.3,
    // so this passes -0.4; together they make -0.7, which is past the limit upwards and rotates
    // the column back.
    game->MoveColumn(-0.7f - game->GetLineOffset());
    EXPECT_EQ(Column(3), column);
}

TEST_F(MosaicTest, GhostsShowByDirectionAndByTheArmsThereAre) {
    BuildUnsolved();
    Start();
    ASSERT_TRUE(game->BeginLineMove(4, false));
    game->MoveRow(0.2f);
    EXPECT_EQ(Visible(), std::vector<int>({0, 2, 4})) << "rightward";
    // The amount adds to the 0.2 before it, so the offset becomes -0.2 and the direction turns.
    // The even ghosts stand before the three parts of the row and the odd ones after them, so the
    // set changes completely.
    game->MoveRow(-0.4f);
    EXPECT_EQ(Visible(), std::vector<int>({1, 3, 5})) << "leftward";
    game->ShowGhostPieces(0.0f);
    EXPECT_TRUE(Visible().empty());
    // Ghost 0 copies the row's last piece one small cell before cell 0; ghost 3 the piece after
    // the main part one big cell after its last cell.
    const auto& ghosts = game->GetGhostPieces();
    ASSERT_TRUE(game->BeginLineMove(4, false));
    EXPECT_EQ(ghosts[0]->GetType(), At(8, 4)->GetType());
    EXPECT_EQ(ghosts[0]->GetPosition().x, -40.0f);
    EXPECT_EQ(ghosts[0]->GetPosition().y, 250.0f);
    EXPECT_EQ(ghosts[3]->GetType(), At(6, 4)->GetType());
    EXPECT_EQ(ghosts[3]->GetPosition().x, 360.0f);
    EXPECT_EQ(ghosts[3]->GetPosition().y, 240.0f);
    // Ghost 2 stands one big cell before the main part, 180 - 60 = 120, and ghost 5 one small cell
    // after the last piece, 500 + 40 = 540. The places are those of the resting row, although the
    // offset was not 0 when the line was begun again.
    EXPECT_EQ(ghosts[2]->GetPosition().x, 120.0f);
    EXPECT_EQ(ghosts[5]->GetPosition().x, 540.0f);
    game->MoveRow(-game->GetLineOffset());
    RunUntilAtRest();
    RunFrames(10);
    EXPECT_TRUE(Visible().empty()) << "idle ghosts are hidden";

    // A main part against the left edge has no left arm, one against the right edge no right
    // arm: their ghosts stay hidden.
    struct Arms {
        const char* field;
        const char* value;
        std::size_t pieces;
        std::vector<int> right, left;
    };
    // A main part at column 0 still gives 3 rows of 9 and 6 rows of 3, 45 pieces, but has no left
    // arm, so ghosts 0 and 1 drop out. With 6 columns the main part takes 3 to 5 and ends the row:
    // 3 · 6 + 6 · 3 = 36 pieces, without ghosts 4 and 5.
    const Arms cases[] = {{"First active cell", "0:3", 45, {2, 4}, {3, 5}},
                          {"Pieces in row", "6", 36, {0, 2}, {1, 3}}};
    for (const Arms& c : cases) {
        const auto other = Make<CSwitchableMosaicMinigame>(std::string("Arms ") + c.value);
        SetMosaicField(other, c.field, c.value);
        SetMosaicField(other, "Piece Textures", MosaicNineTextures());
        other->Activate();
        ASSERT_EQ(other->GetBoardPieces().size(), c.pieces) << c.value;
        ASSERT_TRUE(other->BeginLineMove(4, false)) << c.value;
        std::vector<int> shown;
        const auto visible = [&] {
            shown.clear();
            for (std::size_t g = 0; g < 6; ++g)
                if (other->GetGhostPieces()[g]->IsVisibleLocal())
                    shown.push_back(static_cast<int>(g));
            return shown;
        };
        other->MoveRow(0.2f);
        EXPECT_EQ(visible(), c.right) << c.value;
        other->MoveRow(-0.4f);
        EXPECT_EQ(visible(), c.left) << c.value;
    }
}

TEST_F(MosaicTest, ScriptedValuesQueueARowAndAColumnRunOnePerRestingFrame) {
    BuildUnsolved();
    Start();
    const std::vector<MosaicPieceRef> row = Row(4);
    game->ReceiveCustomValue("h:4:1");
    // One value makes two moves with the same line number and amount, one in each direction. The
    // letter decides which goes first: h the row, v the column.
    ASSERT_EQ(game->GetMoveQueue().size(), 2u);
    EXPECT_FALSE(game->GetMoveQueue()[0].vertical);
    EXPECT_TRUE(game->GetMoveQueue()[1].vertical);
    RunFrames(1);
    EXPECT_EQ(game->GetMoveQueue().size(), 1u);
    EXPECT_EQ(At(0, 4), row[8]) << "row 4 by one cell";
    // Taken after the row has moved, because row 4 and column 4 share the centre cell and the row
    // has just put another piece there.
    const std::vector<MosaicPieceRef> column = Column(4);
    RunFrames(1);
    EXPECT_TRUE(game->GetMoveQueue().empty()) << "the row's pieces arrived: the column ran";
    EXPECT_EQ(At(4, 0), column[8]) << "then column 4 down by one";
    RunUntilAtRest();
    EXPECT_TRUE(AllOnCells());

    // v:4:-1: column 4 up, then row 4 left.
    const std::vector<MosaicPieceRef> column2 = Column(4);
    game->ReceiveCustomValue("v:4:-1");
    RunFrames(1);
    EXPECT_EQ(At(4, 8), column2[0]);
    // The column has run and the row has not, so this is the one moment at which the row already
    // has its new centre piece but still has its old order.
    const std::vector<MosaicPieceRef> row2 = Row(4);
    RunUntilAtRest();
    EXPECT_EQ(At(8, 4), row2[0]);

    // Malformed values, and values while pieces move, queue nothing.
    for (const char* text : {"x:4:1", "h:4", "", "H:4:1", "v", "h:4:nan"})
        game->ReceiveCustomValue(text);
    // The first five texts queue nothing: a letter other than h or v, a capital, or fewer than
    // three fields. The last has three fields and reads nan as 0, so it gives one row move and one
    // column move.
    EXPECT_EQ(game->GetMoveQueue().size(), 2u) << "only h:4:nan (an amount of 0) is read";
    RunUntilAtRest();
    ASSERT_TRUE(game->BeginLineMove(4, false));
    game->MoveRow(0.3f);
    RunFrames(1);
    EXPECT_TRUE(game->IsAnyPieceMoving());
    game->ReceiveCustomValue("h:4:1");
    EXPECT_TRUE(game->GetMoveQueue().empty()) << "ignored while pieces move";
}

TEST_F(MosaicTest, ALineOffTheMainPartIsRefused) {
    BuildUnsolved();
    Start();
    // The keys serve for identity alone and are never followed. The board must keep the same
    // pieces throughout, as refused moves do not deal a new one.
    std::map<CMosaicMGPiece*, std::pair<int, int>> before;
    for (const MosaicPieceRef& piece : game->GetBoardPieces())
        before[piece.get()] = {piece->GetGridX(), piece->GetGridY()};
    // Row 0 and column 1 hold 3 pieces of 9 cells; row 20 none.
    for (const char* text : {"h:0:1", "v:1:-1", "h:20:1", "v:-3:1"}) {
        game->ReceiveCustomValue(text);
        RunUntilAtRest();
    }
    EXPECT_FALSE(game->BeginLineMove(0, false));
    EXPECT_TRUE(game->GetLineList().empty());
    // An amount of 1 is well past the limit for a rotation, so an unchanged board shows that no
    // line was left selected by the refused start.
    game->MoveRow(1.0f);
    for (const MosaicPieceRef& piece : game->GetBoardPieces())
        EXPECT_EQ(before[piece.get()], std::make_pair(piece->GetGridX(), piece->GetGridY()));
    EXPECT_TRUE(AllOnCells());
}

TEST_F(MosaicTest, FinishingAnimationsDrainsTheQueueWithEveryPieceOnItsTarget) {
    BuildUnsolved();
    Start();
    const std::vector<MosaicPieceRef> row = Row(3);
    game->ReceiveCustomValue("h:3:1");
    game->ReceiveCustomValue("h:5:0.5");
    // The second value is still accepted because no frame has run since the first: two moves wait,
    // but no piece is moving yet.
    EXPECT_EQ(game->GetMoveQueue().size(), 4u);
    float remaining = 0.0f;
    // Waiting moves count as animation even before a piece has started.
    EXPECT_TRUE(game->IsAnimating(remaining));
    game->FinishAnimations();
    EXPECT_TRUE(game->GetMoveQueue().empty());
    EXPECT_FALSE(game->HasPendingMoves());
    for (const MosaicPieceRef& piece : game->GetBoardPieces()) {
        EXPECT_FALSE(piece->IsMoving());
        EXPECT_EQ(piece->GetPosition().x, piece->GetTarget().x);
        EXPECT_EQ(piece->GetPosition().y, piece->GetTarget().y);
    }
    // The queue also moves columns 3 and 5 and row 5, and none of these passes cell (0, 3), so
    // this cell shows the effect of the row 3 move alone.
    EXPECT_EQ(At(0, 3), row[8]);
    RunFrames(1);
    EXPECT_TRUE(AllOnCells());
}

TEST_F(MosaicTest, ARestingPieceIsPassedByUntilItIsSetMovingAndThenGlidesToItsTarget) {
    const auto piece = Make<CMosaicMGPiece>("Resting");
    piece->PlaceAt({10.0f, 20.0f});
    RunFrames(3);
    // The later checks mean something only from this state: an idle piece is skipped by the frame
    // update, so SetMoving has to bring it back in, or the piece would stay at x = 10 for good.
    ASSERT_TRUE(piece->IsUpdateIdle()) << "at rest on its cell";
    piece->SetTarget({110.0f, 20.0f});
    piece->SetMoving(true);
    RunFrames(1);
    EXPECT_GT(piece->GetPosition().x, 10.0f) << "the first frame after the move starts steps it";
    EXPECT_LT(piece->GetPosition().x, 110.0f) << "at its speed, not at once";
    // More frames than the 100 px glide needs. The exact comparison below requires the last step
    // to land on the target instead of passing it or stopping short.
    RunFrames(120);
    EXPECT_EQ(piece->GetPosition().x, 110.0f);
    EXPECT_EQ(piece->GetPosition().y, 20.0f);
    EXPECT_FALSE(piece->IsMoving());
    EXPECT_TRUE(piece->IsSettled());
    RunFrames(2);
    EXPECT_TRUE(piece->IsUpdateIdle()) << "at rest again on the target";
}

TEST_F(MosaicTest, TwoSidedPiecesSampleTheirTexturesHalves) {
    TempDir folder;
    const std::string png = (folder.Path() / "halves.png").string();
    // Two 8 x 4 pictures are joined side by side into one of 16 x 4: columns 0 to 7 are red and 8
    // to 15 blue. Each half of the texture thus has a colour of its own.
    ASSERT_EQ(RunTool("convert -size 8x4 xc:'#ff0000' xc:'#0000ff' +append PNG32:'" + png + "'"), 0)
        << "ImageMagick is needed";
    const std::string bytes = ReadFileBytes(png);
    CPngDecoder decoder;
    std::vector<std::uint8_t> rgba;
    ASSERT_EQ(decoder.DecodePng(rgba, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), kPngOk);
    const int width = static_cast<int>(decoder.GetInfo().width);
    ASSERT_EQ(width, 16);

    auto renderer = std::make_shared<LoggingImageRenderer>();
    renderer->logging = false;
    // Has to be in place before SetTexture, because the image made there is cast to the double's
    // type below.
    RendererInstallation installed{renderer};
    const auto piece = Make<CMosaicMGPiece>("Two sided");
    piece->SetWidth(60.0f);
    piece->SetHeight(60.0f);
    piece->SetTexture("halves.png");
    const auto* image = dynamic_cast<LoggingImage*>(piece->GetImage().get());
    ASSERT_TRUE(image);
    // The colour at the middle of the sampled range, read from the decoded picture.
    const auto sampled = [&] {
        // Side 0 covers 0 to 0.5, so the middle is 0.25 and column 4 of 16, in the red half; side
        // 1 gives 0.75 and column 12, in the blue half. Four bytes make a pixel, and reading the
        // first row is enough since the colours do not change downwards.
        const float u = (image->uv.left + image->uv.right) * 0.5f;
        const std::size_t column = static_cast<std::size_t>(u * static_cast<float>(width));
        return std::array<int, 3>{rgba[column * 4], rgba[column * 4 + 1], rgba[column * 4 + 2]};
    };
    EXPECT_TRUE(piece->GetGfxChanges());
    EXPECT_EQ(image->uv.left, 0.0f);
    EXPECT_EQ(image->uv.right, 0.5f) << "a new texture shows side 0";
    EXPECT_EQ(sampled(), (std::array<int, 3>{255, 0, 0}));
    piece->SetSide(1);
    EXPECT_EQ(image->uv.left, 0.5f);
    EXPECT_EQ(image->uv.right, 1.0f);
    EXPECT_EQ(sampled(), (std::array<int, 3>{0, 0, 255}));
    // The board sets every settled piece's texture each frame: the same name rebuilds nothing
    // and keeps the side.
    const std::size_t made = renderer->made.size();
    piece->SetTexture("halves.png");
    EXPECT_EQ(renderer->made.size(), made);
    EXPECT_EQ(piece->GetImage().get(), image);
    EXPECT_EQ(image->uv.left, 0.5f);
    piece->SetGfxChanges(false);
    // On a two-sided piece side 1 would choose 0.5 to 1; with the flag off the side number no
    // longer selects a half.
    piece->SetSide(1);
    EXPECT_EQ(image->uv.left, 0.0f);
    EXPECT_EQ(image->uv.right, 1.0f) << "one-sided: the whole texture";
    EXPECT_EQ(image->uv.top, 0.0f);
    EXPECT_EQ(image->uv.bottom, 1.0f);
}

TEST_F(MosaicTest, ASaveAndLoadKeepsTheArrangementAndAFinishedMosaicStaysFinished) {
    SetMosaicField(game, "Required Positions", "4:4:4");
    BuildUnsolved();
    Start();
    game->ReceiveCustomValue("h:4:1");
    RunUntilAtRest();
    // Keyed by cell because the loaded pieces are different objects and cannot be compared by
    // pointer. 45 keys also prove that no two pieces share a cell.
    std::map<std::pair<int, int>, std::string> arrangement;
    for (const MosaicPieceRef& piece : game->GetBoardPieces())
        arrangement[{piece->GetGridX(), piece->GetGridY()}] = piece->GetTextureName();
    ASSERT_EQ(arrangement.size(), 45u);

    // Writes the whole tree to memory and reads it into a second hierarchy, leaving the running
    // game as it is, so it can be used again after Solve. It checks with EXPECT because an ASSERT
    // cannot be used in a function that returns a value.
    const auto reload = [&]() -> std::shared_ptr<CSwitchableMosaicMinigame> {
        CMemoryStreamWriter saved;
        hierarchy->SaveRaw(saved, *hierarchy->GetRoot());
        const std::shared_ptr<CHierarchy> copy = MakeSecondHierarchy();
        CMemoryStreamReader reader(saved.GetBytes());
        EXPECT_TRUE(copy->LoadRaw(reader));
        return DynamicCast<CSwitchableMosaicMinigame>(copy->FindObjectByPath("Mosaic"));
    };
    // Changes the random state before loading: pieces dealt anew instead of read back would then
    // not fall into the saved arrangement.
    EngineSeedRand(1234);
    const auto loaded = reload();
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->GetBoardPieces().size(), 45u);
    EXPECT_EQ(loaded->GetGhostPieces().size(), 6u);
    std::size_t pieces = 0;
    // Counts the children themselves instead of the board's lists, so pieces left over from
    // another deal would show up: 45 on the board and 6 ghosts make 51.
    for (CHierarchyObject* child : loaded->GetChildren())
        pieces += DynamicCast<CMosaicMGPiece>(child->GetSelf()) ? 1 : 0;
    EXPECT_EQ(pieces, 51u) << "no second board";
    for (const MosaicPieceRef& piece : loaded->GetBoardPieces()) {
        EXPECT_EQ(arrangement[std::make_pair(piece->GetGridX(), piece->GetGridY())], piece->GetTextureName());
        EXPECT_EQ(piece->GetTextureName(), "piece_" + std::to_string(piece->GetType()) + ".png")
            << "the type is found from the texture";
    }
    ASSERT_EQ(loaded->GetRequiredPositions().size(), 1u);

    // Finished, the framework's "Finished" alone is stored and comes back.
    game->Solve();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_FALSE(game->IsMarkedFinished());
    int finishedFields = 0;
    const auto& info = game->GetClassTypeInfo();
    // Counts the class's fields by name; a second finished flag under the same name would give 2.
    for (std::size_t k = 0; k < info->GetFieldCount(); ++k)
        finishedFields += info->GetField(k) && info->GetField(k)->GetName() == "Finished" ? 1 : 0;
    EXPECT_EQ(finishedFields, 1);
    const auto finished = reload();
    ASSERT_TRUE(finished);
    EXPECT_TRUE(finished->IsFinished());
    EXPECT_FALSE(finished->IsMarkedFinished());
    EXPECT_EQ(finished->GetBoardPieces().size(), 45u);
}

TEST_F(MosaicTest, EveryDealtBoardHoldsAMainPartOfOnePictureAndEveryPicture) {
    // Lines only move pieces: a board without nine of one picture could never be finished.
    for (const int pictures : {7, 9, 12}) {
        const std::string list = MosaicTextures(pictures);
        int unsolvable = 0;
        for (unsigned seed = 1; seed <= 50; ++seed) {
            // The list is the same for all fifty seeds of a picture count, so emptying it first
            // makes each Build a real change of the field.
            SetMosaicField(game, "Piece Textures", "");
            Build(seed, list);
            // The main part has nine cells, so some type must occur at least nine times. An even
            // deal of 9 pictures over 45 pieces would give five of each and could not be finished,
            // while all pictures must still appear.
            std::map<int, int> counts;
            for (const MosaicPieceRef& piece : game->GetBoardPieces())
                ++counts[piece->GetType()];
            int most = 0;
            for (const auto& [type, count] : counts)
                most = std::max(most, count);
            unsolvable += most < 9 ? 1 : 0;
            EXPECT_EQ(counts.size(), static_cast<std::size_t>(pictures)) << pictures << " pictures, seed " << seed;
        }
        EXPECT_EQ(unsolvable, 0) << pictures << " pictures";
    }
}

TEST_F(MosaicTest, ASkipFinishesInPlaceAndAResetDealsANewCross) {
    BuildUnsolved();
    Start();
    std::vector<std::string> textures;
    for (const MosaicPieceRef& piece : game->GetBoardPieces())
        textures.push_back(piece->GetTextureName());
    // Holding the pointer keeps the old piece alive, so a new piece cannot take over its address
    // and make the comparison below fail by chance.
    const MosaicPieceRef firstPiece = game->GetBoardPieces().front();
    // With no record of the start there is nothing to put back, which is why the reset that
    // follows deals anew.
    EXPECT_TRUE(game->GetInitialTypes().empty()) << "the corners hold no piece";
    game->Reset();
    ASSERT_EQ(game->GetBoardPieces().size(), 45u);
    EXPECT_EQ(game->GetGhostPieces().size(), 6u);
    EXPECT_NE(game->GetBoardPieces().front(), firstPiece) << "a new board is dealt";
    std::vector<std::string> dealt;
    for (const MosaicPieceRef& piece : game->GetBoardPieces())
        dealt.push_back(piece->GetTextureName());
    EXPECT_NE(dealt, textures);
    EXPECT_TRUE(AllOnCells());
    EXPECT_FALSE(game->IsFinished());
    std::vector<vec2> places;
    for (const MosaicPieceRef& piece : game->GetBoardPieces())
        places.push_back(piece->GetPosition());
    game->Solve();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Count(TakeLog(), "OnFinished"), 1);
    for (std::size_t k = 0; k < places.size(); ++k) {
        EXPECT_EQ(game->GetBoardPieces()[k]->GetPosition().x, places[k].x);
        EXPECT_EQ(game->GetBoardPieces()[k]->GetPosition().y, places[k].y);
    }
    game->Solve();
    EXPECT_EQ(Count(TakeLog(), "OnFinished"), 0) << "a finish acts once";
}

TEST_F(MosaicTest, NoResetDealsABoardThatIsAlreadySolved) {
    // A shuffle alone puts the one required picture on its cell about one deal in nine, and two
    // main cells show one picture about every other deal: a player would see the board finish
    // before the first move.
    struct Case {
        const char* required;
        const char* oneType;
        const char* rows;
        const char* columns;
        int pictures;
    };
    int made = 0;
    // The cases cover a required cell alone, one picture alone and both together. The main part of
    // two cells with two pictures leaves the least room for an arrangement that is unsolved and
    // still shows both.
    for (const Case& c : {Case{"4:4:4", "0", "3", "3", 9}, Case{"", "1", "1", "2", 2}, Case{"3:3:0", "1", "1", "2", 2}}) {
        const auto board = Make<CSwitchableMosaicMinigame>("Dealt " + std::to_string(++made));
        ASSERT_TRUE(board);
        SetMosaicField(board, "Required Positions", c.required);
        SetMosaicField(board, "One Type", c.oneType);
        SetMosaicField(board, "Rows", c.rows);
        SetMosaicField(board, "Columns", c.columns);
        // The rules and the size of the main part are set before this point, since the textures
        // deal the board from the fields as they stand then.
        EngineSeedRand(11);
        SetMosaicField(board, "Piece Textures", MosaicTextures(c.pictures));
        board->ParseRequiredPositions();
        board->Activate();
        ASSERT_TRUE(board->IsActive());
        // The count depends on the case: a main part of 3 by 3 gives 45 cells, one of 1 by 2 gives
        // a full row of 9 and 8 more rows of 2, 25 in all.
        const std::size_t cells = board->GetBoardCellCount();
        for (int deal = 0; deal < 60; ++deal) {
            board->Reset();
            ASSERT_EQ(board->GetBoardPieces().size(), cells);
            const std::string where = std::string(c.required) + " one type " + c.oneType + ", deal " +
                                      std::to_string(deal);
            EXPECT_FALSE(board->CheckRequiredPositions()) << where;
            EXPECT_FALSE(board->CheckOneType()) << where;
            std::set<int> shown;
            for (const MosaicPieceRef& piece : board->GetBoardPieces()) {
                shown.insert(piece->GetType());
                EXPECT_EQ(piece->GetTextureName(), "piece_" + std::to_string(piece->GetType()) + ".png") << where;
            }
            // Steering clear of a solved deal must not cost a picture: all of them still have to
            // be on the board.
            EXPECT_EQ(shown.size(), static_cast<std::size_t>(c.pictures)) << where;
            // The checks above ask the rules directly; this frame lets the board run its own test
            // and finish if it finds itself solved.
            RunFrames(1);
            EXPECT_FALSE(board->IsFinished()) << where;
        }
    }

    // One main cell with "One Type" is solved by every arrangement: the deal is kept as it is.
    const auto single = Make<CSwitchableMosaicMinigame>("Single");
    ASSERT_TRUE(single);
    SetMosaicField(single, "Rows", "1");
    SetMosaicField(single, "Columns", "1");
    EngineSeedRand(3);
    SetMosaicField(single, "Piece Textures", MosaicNineTextures());
    // No rearrangement can make a main part of one cell unsolved, so the deal has to end with the
    // solved board instead of looking for another.
    EXPECT_EQ(single->GetBoardPieces().size(), single->GetBoardCellCount());
    EXPECT_TRUE(single->CheckOneType());
}

TEST_F(MosaicTest, AFullGridWithoutMarginsRecordsItsTypesAndAResetRestoresTheirPictures) {
    // The main part over the whole grid, no margins: every cell of the equal-cell look-up
    // holds a piece, so the record is kept.
    for (const char* field : {"Pieces in row", "Pieces in column"})
        SetMosaicField(game, field, "3");
    for (const char* field : {"Margin Top", "Margin Left", "Margin Bottom", "Margin Right"})
        SetMosaicField(game, field, "0");
    SetMosaicField(game, "First active cell", "0:0");
    Build(11);
    ASSERT_EQ(game->GetBoardPieces().size(), 9u);
    EXPECT_EQ(game->GetWidth(), 160.0f) << "cells at 0, 60, 120 and a small piece's width";
    Start();
    ASSERT_EQ(game->GetInitialTypes().size(), 9u);
    // The held pointer is the point of this check: the reset must give the picture back to this
    // same piece, not put a new piece in its cell.
    const MosaicPieceRef corner = At(2, 2);
    const std::string texture = corner->GetTextureName();
    corner->SetTexture("other.png");
    game->Reset();
    EXPECT_EQ(corner->GetTextureName(), texture);
}

// Found by the boundary runs over the puzzle scenes (tests/data/fuzz/puzzle_boundary): a billion
// pieces a row held the load in its loops, rows of 2147483647 overflowed the cells' sums, a
// first active cell of 2147483647 reached a plain conversion, and big pieces of no size never
// matched a piece's own and recursed until the stack ran out. The load bounds them all.
TEST_F(MosaicTest, StoredCountsCellsAndSizesAreBoundAtLoad) {
    ASSERT_TRUE(LoadSceneFixture(*hierarchy, "fuzz/puzzle_scene/mosaic_stored_counts.kyvemap"));
    const std::shared_ptr<CSwitchableMosaicMinigame> loaded = FindFirstOf<CSwitchableMosaicMinigame>(hierarchy->GetRoot());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetPiecesInRow(), CSwitchableMosaicMinigame::kMaxPiecesInLine);
    EXPECT_EQ(loaded->GetPiecesInColumn(), 9);
    EXPECT_EQ(loaded->FindProperty("Rows", "")->GetText(), "9") << "within the column";
    EXPECT_EQ(loaded->FindProperty("Columns", "")->GetText(), "0");
    EXPECT_EQ(loaded->GetBigSize().x, 0.0f);
    EXPECT_EQ(loaded->GetBigSize().y, 0.0f);
    EXPECT_EQ(loaded->GetSmallSize().x, 40.0f) << "a size that is a number stays";
    // The main part takes all nine rows, so each row runs the full width: 32 · 9 = 288 pieces,
    // although the main part has no column.
    EXPECT_EQ(loaded->GetBoardPieces().size(), 32u * 9u) << "every cell of the nine rows";
    loaded->Activate();
    RunFrames(4);
}

// Found by fuzzing the puzzle scenes: a mosaic 1e-30 wide divides its pieces' places into far
// more than an int when the start looks pieces up by cell (the sanitized build stopped there),
// and so does a piece stored at 3e30. Such pieces are in no cell.
TEST_F(MosaicTest, PiecesFarOutsideTheIntRangeAreInNoCell) {
    ASSERT_TRUE(LoadSceneFixture(*hierarchy, "fuzz/puzzle_scene/mosaic_tiny_width.kyvemap"));
    const std::shared_ptr<CSwitchableMosaicMinigame> tiny = FindFirstOf<CSwitchableMosaicMinigame>(hierarchy->GetRoot());
    ASSERT_TRUE(tiny);
    ASSERT_EQ(tiny->FindProperty("Width", "")->GetText(), tiny->FindProperty("Height", "")->GetText());
    // Makes sure the fixture is still tiny enough to matter. A place of 180 divided by a width of
    // 1e-30 is 1.8e32, while a 32-bit int ends near 2.1e9.
    ASSERT_LT(tiny->GetWidth(), 1e-20f);
    tiny->Activate();
    EXPECT_TRUE(tiny->IsActive());
    EXPECT_EQ(tiny->FindPieceAtCell(0, 0), nullptr);

    Build();
    ASSERT_FALSE(game->GetBoardPieces().empty());
    const MosaicPieceRef far = game->GetBoardPieces().front();
    // One position is far out to the right and the other far above, so both axes and both signs
    // are tried; the other coordinate stays at 0, which is a valid row or column.
    for (const vec2 at : {vec2{3e30f, 0.0f}, vec2{0.0f, -3e30f}}) {
        far->SetPosition(at);
        // The first, middle and last columns of row 0 include the edge cells where a place merely
        // clamped to the grid would end up: column 8 for the first position, row 0 for the second.
        for (std::int32_t cell : {0, 4, 8})
            EXPECT_NE(game->FindPieceAtCell(cell, 0), far);
    }
}
} // namespace
} // namespace Velto::Test
