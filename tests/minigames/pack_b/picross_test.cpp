// The picross without the demo: a board of tile objects in a container with row-clue labels
// on its left and column-clue labels above, fill and empty scenarios of a quarter second,
// digit scenarios, a cross and an error sound. The stage reader and the clue fill (the clues
// against Python's run lengths), start-up with its locks, clicks, the finish and the stage
// order, the auto-solve, the reset, the first start's shuffle, the life cycle over saves and
// boards that break the layout rules.
#include "minigames/framework/minigame_fixture.h"

#include "core/random.h"
#include "hierarchy/hierarchy.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "minigames/framework/minigame_object.h"
#include "minigames/pack_b/picross_minigame.h"
#include "reflection/field_property.h"
#include "scene/scenario.h"
#include "scene/track.h"
#include "scene/typed_keys.h"
#include "support/hierarchy_doubles.h"
#include "support/test_support.h"
#include "widgets/label.h"

#include <algorithm>
#include <array>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

namespace Velto::Test {
namespace {

using PicrossGrid = CPicrossMinigame::Grid;

constexpr float kTileSeconds = 0.25f;
constexpr float kCell = 40.0f;
// The top left corner of tile T00. The offset leaves room for the labels: with two of them, a
// row's labels stand at x 140 and 170.
constexpr float kPicrossBoardX = 200.0f;
constexpr float kPicrossBoardY = 200.0f;

std::string GridText(const PicrossGrid& grid) {
    std::string out;
    for (const auto& row : grid) {
        for (bool cell : row)
            out += cell ? 'X' : '.';
        out += '|';
    }
    return out;
}

TEST(PicrossStage, TheReaderSplitsRowsAtBackslashNNewlineAndHashAndKeepsCellsItDoesNotReach) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"X.X\\nXXX", "X.X|XXX|"},
        {"X.X\nXXX", "X.X|XXX|"},
        {"X.X#XXX", "X.X|XXX|"},
        {"x x\r\nx0x", "X.X|X.X|"},  // lower case fills; a space, a carriage return and "0" empty
        {"", "XXX|XXX|"},
        {".", ".XX|XXX|"},
        {"..#.", "..X|.XX|"},
        {"XXXXX..#...#...", "XXX|...|"},  // beyond the board on both axes: ignored
        {"\\", ".XX|XXX|"},               // a lone backslash is an ordinary empty cell
        {"\\\\n.", ".XX|.XX|"},
    };
    for (const Case& c : cases) {
        // All cells start filled, so those the text does not reach stay X: for ..#. the first row
        // gets two empty cells and keeps its third, and the second row changes its first cell
        // alone.
        PicrossGrid grid(2, std::vector<bool>(3, true));
        CPicrossMinigame::ParseStage(c.text, grid);
        EXPECT_EQ(GridText(grid), c.expected) << '"' << c.text << '"';
    }
}

// ClueTexts returns exactly as many texts as there are labels. Runs fill them from the end, the
// unused front stays empty, and a line without runs, even one without cells, puts 0 in the last
// label. With no labels the result is empty.
TEST(PicrossStage, ClueTextsAlignRunsToTheLastLabel) {
    struct Case {
        std::vector<bool> line;
        std::size_t labels;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{true, true, false, true}, 4, {"", "", "2", "1"}},
        {{false, false, false}, 3, {"", "", "0"}},
        {{true, false, true, false, true}, 2, {"1", "1"}},  // the run nearest column 0 is dropped
        {{true}, 1, {"1"}},
        {{true, true}, 0, {}},
        {{}, 2, {"", "0"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPicrossMinigame::ClueTexts(c.line, c.labels), c.expected);
}

TEST(PicrossStage, ClueTextsEqualPythonGroupbyRunLengthsForRandomRows) {
    TempDir dir;
    // A fixed seed repeats the same 1000 rows on each run, so a failing row number can be looked
    // up again.
    EngineSeedRand(17);
    std::vector<std::vector<bool>> rows;
    std::string input;
    for (int i = 0; i < 1000; ++i) {
        const int width = 1 + EngineRand() % 15;
        std::vector<bool> row;
        for (int c = 0; c < width; ++c) {
            row.push_back(EngineRand() % 2 == 1);
            input += row.back() ? '1' : '0';
        }
        input += '\n';
        rows.push_back(std::move(row));
    }
    WriteFileBytes(dir.File("rows.txt"), input);
    // groupby splits a row into stretches of equal cells, and the lengths of the filled ones are
    // the clues: 110100 becomes 2 1. A row without filled cells gives an empty list, for which the
    // script writes 0, the text ClueTexts uses too.
    WriteFileBytes(dir.File("runs.py"),
                   "import sys\nfrom itertools import groupby\n"
                   "with open(sys.argv[2], 'w') as out:\n"
                   "    for line in open(sys.argv[1]):\n"
                   "        row = [c == '1' for c in line.strip()]\n"
                   "        runs = [len(list(g)) for k, g in groupby(row) if k]\n"
                   "        out.write(' '.join(map(str, runs or [0])) + '\\n')\n");
    // Needs a Python 3 at this path; an exit status other than 0 fails the test before any output
    // is read.
    ASSERT_EQ(RunTool("/usr/bin/python3 '" + dir.File("runs.py") + "' '" + dir.File("rows.txt") + "' '" +
                      dir.File("runs.txt") + "'"),
              0);
    std::istringstream python(ReadFileBytes(dir.File("runs.txt")));
    std::string expected;
    // A row of width w has at most (w + 1) / 2 runs, reached when every other cell is filled:
    // width 5 has 3 at most and gets 4 labels. The first label therefore stays empty in each row.
    for (std::size_t i = 0; i < rows.size() && std::getline(python, expected); ++i) {
        // Enough labels for every run, plus one left empty.
        const std::size_t labels = (rows[i].size() + 1) / 2 + 1;
        std::string joined;
        for (const std::string& text : CPicrossMinigame::ClueTexts(rows[i], labels))
            if (!text.empty())
                joined += (joined.empty() ? "" : " ") + text;
        ASSERT_EQ(joined, expected) << "row " << i;
        ASSERT_TRUE(CPicrossMinigame::ClueTexts(rows[i], labels).front().empty()) << "aligned to the end";
    }
}

class PicrossTest : public MinigameKit {
protected:
    void SetUp() override {
        ASSERT_TRUE(CPicrossMinigame::StaticClassInfo());
        MinigameKit::SetUp();
        NewGame("Picross");
    }
    // Points game and board at a new minigame without deleting the earlier one, so tests that call
    // it in a loop vary the name. The two logged events are the ones the tests count.
    void NewGame(const std::string& name) {
        game = Make<CPicrossMinigame>(name);
        for (const char* event : {"OnTilePressed", "OnFinished"})
            LogEvent(game, event);
        board = Make<CWidget>("Board", game);
        Refer(game, "Board", board);
    }

    static void Refer(const std::shared_ptr<CHierarchyObject>& object, const char* field,
                      const std::shared_ptr<CHierarchyObject>& target) {
        const auto property = object->FindProperty(field, "");
        ASSERT_TRUE(property) << field;
        property->SetGuid(target ? target->GetGuid() : KYVE_GUID{});
    }
    // The same text for all three stages, so that the first start's shuffle changes nothing.
    void SetStage(const std::string& text) {
        for (const char* field : {"Stage definition", "Stage definition 1", "Stage definition 2"})
            Set(game, field, text);
    }
    static void Set(const std::shared_ptr<CHierarchyObject>& object, const char* field, const std::string& text) {
        const auto property = object->FindProperty(field, "");
        ASSERT_TRUE(property) << field;
        ASSERT_TRUE(property->SetText(text)) << field;
    }

    // Tiles of width x height, rowLabels labels left of each row and columnRows label rows
    // above the board.
    void MakeBoard(int width, int height, int rowLabels, int columnRows) {
        // MakeBoard writes the size fields itself, so a test that wants them to disagree with the
        // tiles sets them after this call.
        Set(game, "Board Width", std::to_string(width));
        Set(game, "Board Height", std::to_string(height));
        // Made in a shuffled order: the board is read by position, not by child order.
        for (int r = height - 1; r >= 0; --r)
            for (int c = 0; c < width; ++c) {
                // The name holds the row, then the column: T02 is row 0, column 2. TileObject
                // builds the same name, and one digit for each keeps the names unambiguous.
                auto tile = Make<CMinigameObject>("T" + std::to_string(r) + std::to_string(c), board);
                tile->SetWidth(kCell);
                tile->SetHeight(kCell);
                tile->SetPosition({kPicrossBoardX + kCell * static_cast<float>(c), kPicrossBoardY + kCell * static_cast<float>(r)});
            }
        for (int r = 0; r < height; ++r)
            for (int j = 0; j < rowLabels; ++j) {
                auto label = Make<CLabel>("R" + std::to_string(r) + std::to_string(j), board);
                // Label j = 0 is the farthest from the board and the last one stands 30 to its
                // left, which is the order in which the clue texts fill them.
                label->SetPosition({kPicrossBoardX - 30.0f * static_cast<float>(rowLabels - j), kPicrossBoardY + kCell * static_cast<float>(r)});
            }
        for (int k = 0; k < columnRows; ++k)
            for (int c = 0; c < width; ++c) {
                auto label = Make<CLabel>("C" + std::to_string(k) + std::to_string(c), board);
                label->SetPosition({kPicrossBoardX + kCell * static_cast<float>(c), kPicrossBoardY - 30.0f * static_cast<float>(columnRows - k)});
            }
    }
    // A scenario under the minigame that turns its target a little over a quarter second.
    std::shared_ptr<CScenario> MakeTemplate(const char* name) {
        auto scenario = Make<CScenario>(name, game);
        auto track = Make<CTrack>("Track", scenario);
        track->FindProperty("Property", "")->SetString("Transformation.Rotation");
        // The turn itself does not matter to the tests, its length does: the last key sits at 0.25
        // seconds, and while the scenario plays the tile counts as busy.
        for (const auto& [time, value] : {std::pair{0.0f, 0.0f}, std::pair{kTileSeconds, 0.25f}}) {
            auto key = Make<CKeyFloat>("Key", track);
            key->SetTimeOffset(time);
            key->SetBlendMode(kBlendLinear);
            key->FindProperty("Position", "")->SetFloat(value);
        }
        return scenario;
    }
    // To be called before the activation. Tests that leave it out have tiles with no scenario to
    // wait for, so two frames after a click are enough.
    void Animate() {
        Refer(game, "Show tile scenario", MakeTemplate("Show"));
        Refer(game, "Hide tile scenario", MakeTemplate("Hide"));
    }
    std::shared_ptr<CMinigameObject> TileObject(int r, int c) const {
        return DynamicCast<CMinigameObject>(board->FindChild("T" + std::to_string(r) + std::to_string(c)));
    }
    std::shared_ptr<CLabel> Label(const std::string& name) const { return DynamicCast<CLabel>(board->FindChild(name)); }
    static bool State(const std::shared_ptr<CMinigameObject>& object, int index) {
        bool state = false;
        object->GetState(index, state);
        return state;
    }
    // A click at the tile's centre through its own click trigger.
    void Click(int r, int c) {
        // Row 0, column 2 gives x 300, y 220. The point is what picks the tile: a click sent to
        // T00 with a point off the board does nothing.
        const vec2 point{kPicrossBoardX + kCell * (static_cast<float>(c) + 0.5f), kPicrossBoardY + kCell * (static_cast<float>(r) + 0.5f)};
        TileObject(r, c)->MouseClick(0, point);
    }
    // Runs until no tile is busy, at most 200 frames or 3.125 seconds, so a tile that stays busy
    // cannot hang the test. The loop also ends once the stage is solved; the two extra frames give
    // a solved stage the time it needs to finish.
    void Settle() {
        for (int frame = 0; frame < 200 && !game->IsStageSolved() && AnyBusy(); ++frame)
            RunFrames(1);
        RunFrames(2);
    }
    bool AnyBusy() const {
        for (const auto& row : game->GetTiles())
            for (const auto& tile : row)
                if (tile && tile->IsBusy())
                    return true;
        return false;
    }
    // A question mark stands for a cell without a tile, so a gap on a board with too few objects
    // is not mistaken for an empty tile.
    std::string Filled() const {
        std::string out;
        for (const auto& row : game->GetTiles()) {
            for (const auto& tile : row)
                out += !tile ? '?' : tile->IsFilled() ? 'X' : '.';
            out += '|';
        }
        return out;
    }
    std::string Locked() const {
        std::string out;
        for (const auto& row : game->GetTiles()) {
            for (const auto& tile : row)
                out += tile && tile->IsLocked() ? 'L' : '-';
            out += '|';
        }
        return out;
    }
    std::string Texts(const CPicrossMinigame::LabelRows& grid) const {
        std::string out;
        for (const auto& row : grid) {
            for (const auto& label : row)
                out += "[" + label->GetText() + "]";
            out += '|';
        }
        return out;
    }
    int CountLog(const std::string& line) const { return static_cast<int>(std::count(log.begin(), log.end(), line)); }
    // Saves everything under the root and loads it into a second hierarchy, in which the minigame
    // is found by its name. The copy member keeps that hierarchy alive while the test uses the
    // result. The load is checked with EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    std::shared_ptr<CPicrossMinigame> Reload() {
        CMemoryStreamWriter saved;
        hierarchy->SaveRaw(saved, *hierarchy->GetRoot());
        copy = MakeSecondHierarchy();
        CMemoryStreamReader reader(saved.GetBytes());
        EXPECT_TRUE(copy->LoadRaw(reader));
        return DynamicCast<CPicrossMinigame>(copy->FindObjectByPath(game->GetName()));
    }

    std::shared_ptr<CPicrossMinigame> game;
    std::shared_ptr<CWidget> board;
    std::shared_ptr<CHierarchy> copy;
};

TEST_F(PicrossTest, TheBoardReadsTheStageFillsTheCluesAndLocksMatchingLinesAtStartUp) {
    MakeBoard(3, 2, 2, 2);
    SetStage("X.X\\n...");
    // One colour is pure red and the other pure blue, so one channel is enough to tell which was
    // applied: red 1 on filled tiles, blue 1 on empty ones.
    Set(game, "Solved tile color", "1:0:0:1");
    Set(game, "Solved Disabled tile color", "0:0:1:1");
    game->Activate();
    ASSERT_TRUE(game->IsBoardInitialised());
    ASSERT_EQ(game->GetTiles().size(), 2u);
    std::string solution;
    for (const auto& row : game->GetTiles()) {
        for (const auto& tile : row)
            solution += tile->GetSolution() ? 'X' : '.';
        solution += '|';
    }
    EXPECT_EQ(solution, "X.X|...|");
    EXPECT_EQ(game->GetTiles()[0][1]->GetTileObject(), TileObject(0, 1)) << "tiles by position";
    // Rows: the run nearest the last column goes into the last label; an empty row shows "0".
    EXPECT_EQ(Texts(game->GetRowClues()), "[1][1]|[][0]|");
    // Columns: label c of the label rows, bottom row last.
    EXPECT_EQ(Texts(game->GetColumnClues()), "[][][]|[1][0][1]|");
    // With nothing filled, a line matches where its solution is empty too. Row 1 and column 1 do;
    // row 0 needs two cells, and columns 0 and 2 need one each.
    EXPECT_EQ(Filled(), "...|...|");
    // The empty row and the middle column already match: locked, coloured, digits retired.
    EXPECT_EQ(Locked(), "-L-|LLL|");
    EXPECT_FLOAT_EQ(TileObject(1, 0)->GetColor().b, 1.0f) << "an empty tile of a solved line";
    EXPECT_FALSE(Label("R10")->IsVisible());
    EXPECT_FALSE(Label("R11")->IsVisible());
    EXPECT_FALSE(Label("C11")->IsVisible());
    EXPECT_TRUE(Label("R01")->IsVisible());
    // Locked tiles keep taking input, since a click on one has to reach the minigame for its error
    // to show.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_FALSE(TileObject(r, c)->IsNoInput());
}

TEST_F(PicrossTest, ClicksToggleTilesThroughTheirScenariosAndABusyTileIgnoresClicks) {
    MakeBoard(3, 2, 2, 2);
    Animate();
    SetStage("X.X#XXX");
    Set(game, "Solved tile color", "1:0:0:1");
    Set(game, "Solved Disabled tile color", "0:0:1:1");
    game->Activate();
    log.clear();
    Click(0, 0);
    EXPECT_EQ(Filled(), "X..|...|");
    ASSERT_TRUE(game->GetTiles()[0][0]->IsBusy()) << "its show scenario plays";
    EXPECT_EQ(CountLog("OnTilePressed"), 1);
    // Sent in the same frame as the first click, so the scenario still plays. If it counted, the
    // tile would be toggled back to empty.
    Click(0, 0);
    EXPECT_EQ(Filled(), "X..|...|") << "a busy tile ignores the click";
    EXPECT_EQ(CountLog("OnTilePressed"), 1);
    Settle();
    EXPECT_FALSE(game->GetTiles()[0][0]->IsBusy());
    EXPECT_EQ(Locked(), "---|---|");
    Click(0, 2);
    // The row now matches: locked at once, coloured by state, its digits retired.
    EXPECT_EQ(Locked(), "LLL|---|");
    EXPECT_FLOAT_EQ(TileObject(0, 0)->GetColor().r, 1.0f);
    EXPECT_FLOAT_EQ(TileObject(0, 1)->GetColor().b, 1.0f);
    EXPECT_FALSE(Label("R00")->IsVisible());
    EXPECT_FALSE(Label("R01")->IsVisible());
    EXPECT_FALSE(game->GetTiles()[0][2]->IsBusy()) << "marking completes the running animation";
    // Outside the board: nothing.
    TileObject(0, 0)->MouseClick(0, {kPicrossBoardX - 1.0f, kPicrossBoardY + 5.0f});
    TileObject(0, 0)->MouseClick(0, {kPicrossBoardX + 5.0f, kPicrossBoardY + 2.0f * kCell + 1.0f});
    TileObject(0, 0)->MouseClick(0, {kPicrossBoardX + 3.0f * kCell + 1.0f, kPicrossBoardY + 5.0f});
    EXPECT_EQ(Filled(), "X.X|...|");
    EXPECT_EQ(CountLog("OnTilePressed"), 2);
}

TEST_F(PicrossTest, ALockedTileShowsTheCrossAndPlaysTheErrorSound) {
    RecordingSoundHook sounds;
    MakeBoard(3, 2, 2, 2);
    // The empty first row matches from the start and locks, which gives locked tiles without a
    // click.
    SetStage("...#XXX");
    Set(game, "Error sound", "error.wav");
    auto cross = Make<CWidget>("Cross", game);
    cross->SetVisible(false);
    Refer(game, "Cross object", cross);
    game->Activate();
    ASSERT_EQ(Locked(), "LLL|---|");
    log.clear();
    Click(0, 1);
    EXPECT_EQ(Filled(), "...|...|") << "a locked tile does not change";
    EXPECT_EQ(CountLog("OnTilePressed"), 0);
    EXPECT_EQ(sounds.played, std::vector<std::string>{"error.wav"});
    EXPECT_TRUE(cross->IsVisible());
    // The cross is a child of the minigame and the tile a child of the board, so absolute
    // positions are compared: column 1 starts at 200 + 40.
    EXPECT_FLOAT_EQ(cross->GetPositionAbsolute().x, kPicrossBoardX + kCell);
    EXPECT_FLOAT_EQ(cross->GetPositionAbsolute().y, kPicrossBoardY);
    RunFrames(16);  // a quarter second into the fade in
    // Half the alpha after 0.25 seconds fits a fade in of half a second.
    EXPECT_NEAR(cross->GetColor().a, 0.5f, 0.05f);
    RunFrames(32);  // 0.75 s: fully in, the fade out not started
    EXPECT_FLOAT_EQ(cross->GetColor().a, 1.0f);
    // A second error finishes the first fades (the cross hides) and starts new ones.
    Click(0, 2);
    EXPECT_EQ(sounds.played.size(), 2u);
    EXPECT_TRUE(cross->IsVisible());
    EXPECT_FLOAT_EQ(cross->GetPositionAbsolute().x, kPicrossBoardX + 2.0f * kCell);
    // 100 frames are 1.5625 seconds, counted from the second click: its fades start afresh and do
    // not take over the 0.75 seconds already spent on the first pair.
    RunFrames(64 + 32 + 4);  // 1.5 s and a little: the second fade out has ended
    EXPECT_FALSE(cross->IsVisible());
    // Without a cross: no sound either.
    Refer(game, "Cross object", nullptr);
    Click(0, 0);
    EXPECT_EQ(sounds.played.size(), 2u);
}

TEST_F(PicrossTest, TheLastCorrectTileFinishesOnceItsAnimationEndsAndTheStageMovesOn) {
    // Pairs of the active stage and the one expected after the finish: 2 wraps to 0, and 7, which
    // is out of range, leads to 0 as well.
    for (const auto& [stage, next] : {std::pair{0, 1}, std::pair{1, 2}, std::pair{2, 0}, std::pair{7, 0}}) {
        NewGame("Picross " + std::to_string(stage));
        MakeBoard(3, 2, 2, 2);
        Animate();
        for (const char* field : {"Stage definition", "Stage definition 1", "Stage definition 2"})
            Set(game, field, "X..#...");
        // Seeded so that the first start's shuffle leaves the texts where they are.
        EngineSeedRand(1);
        Set(game, "Active Stage No", std::to_string(stage));
        game->Activate();
        log.clear();
        Click(0, 0);
        // The completed row completed the tile's animation too.
        RunFrames(1);
        // One frame is enough, far less than the scenario's 16, because completing the row has
        // ended the tile's scenario.
        ASSERT_TRUE(game->IsFinished()) << stage;
        EXPECT_EQ(game->GetActiveStage(), next) << stage;
        EXPECT_EQ(CountLog("OnFinished"), 1);
    }
}

TEST_F(PicrossTest, TheStageWaitsForEveryWrongTileInWhateverOrderTheyAreMended) {
    // Row 0 wants X.X: its first and last tiles start wrong; the rest locks at start-up.
    using Cell = std::pair<int, int>;
    // Both orders matter: a check that looked at one of the two tiles alone would pass in one
    // order and finish too early in the other.
    for (const auto& order : {std::vector<Cell>{{0, 0}, {0, 2}}, std::vector<Cell>{{0, 2}, {0, 0}}}) {
        NewGame("Picross " + std::to_string(order.front().second));
        MakeBoard(3, 2, 2, 2);
        SetStage("X.X#...");
        game->Activate();
        RunFrames(2);
        ASSERT_FALSE(game->IsFinished());
        for (std::size_t k = 0; k < order.size(); ++k) {
            Click(order[k].first, order[k].second);
            RunFrames(2);
            const bool last = k + 1 == order.size();
            EXPECT_EQ(game->IsStageSolved(), last) << "mended " << k + 1 << " from column " << order.front().second;
            EXPECT_EQ(game->IsFinished(), last) << "mended " << k + 1 << " from column " << order.front().second;
        }
        EXPECT_EQ(Filled(), "X.X|...|");
    }
}

TEST_F(PicrossTest, AnEmptyBoardFinishesAtItsFirstInteractiveFrame) {
    MakeBoard(3, 2, 2, 2);
    Set(game, "Board Height", "0");
    game->Activate();
    EXPECT_TRUE(game->GetTiles().empty());
    EXPECT_FALSE(game->IsBoardInitialised());
    // No tile is wrong, so the stage counts as solved even though no board was set up; the finish
    // itself waits for a frame.
    EXPECT_TRUE(game->IsStageSolved());
    RunFrames(1);
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(PicrossTest, TheSolveAnimatesEveryTileToTheSolutionThenFinishesAndTheResetEmptiesAndUnlocks) {
    MakeBoard(3, 2, 2, 2);
    Animate();
    SetStage("X.X#XXX");
    Set(game, "Solved tile color", "1:0:0:1");
    Set(game, "Solved Disabled tile color", "0:0:1:1");
    game->Activate();
    Click(0, 1);  // a wrong cell, undone by the solve
    Settle();
    game->Reset();
    Settle();
    EXPECT_EQ(Filled(), "...|...|");
    // Column 1 of the solution is empty above and filled below, so this one click completes and
    // locks it.
    Click(1, 1);
    Settle();
    EXPECT_EQ(Filled(), "...|.X.|");
    // Reset is for an active minigame only.
    game->Deactivate();
    game->Reset();
    EXPECT_EQ(Filled(), "...|.X.|");
    game->Activate();
    Click(0, 0);
    Click(0, 2);
    Settle();
    // Row 0 locked through the last two clicks, column 1 through the earlier click on row 1, which
    // outlived the deactivation. Row 1 still lacks its first and last cells.
    ASSERT_EQ(Locked(), "LLL|-L-|");
    game->Reset();
    EXPECT_EQ(Filled(), "...|...|");
    // No line of X.X and XXX is empty, neither row nor column, so an empty board matches nothing
    // and no lock is left.
    EXPECT_EQ(Locked(), "---|---|");
    EXPECT_TRUE(Label("R00")->IsVisible()) << "the digits come back";
    Settle();
    // The skip sets the solution and locks every line at once, while the show scenarios still run.
    // The finish has to wait for them, which is why IsFinished is still false before Settle.
    game->Skip();
    EXPECT_EQ(Locked(), "LLL|LLL|");
    // Coloured by the state before the solve: all empty.
    EXPECT_FLOAT_EQ(TileObject(0, 0)->GetColor().b, 1.0f);
    EXPECT_EQ(Filled(), "X.X|XXX|");
    EXPECT_TRUE(game->GetTiles()[1][1]->IsBusy());
    EXPECT_FALSE(game->IsFinished());
    Settle();
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(PicrossTest, TheFirstStartShufflesTheStagesAndShowsOnlyTheActiveHelpImage) {
    std::set<std::string> orders;
    // Three stages have 3! = 6 orders; the forty fixed seeds have to meet each of them, as the
    // last check asks.
    for (unsigned seed = 1; seed <= 40; ++seed) {
        NewGame("Picross " + std::to_string(seed));
        MakeBoard(2, 2, 1, 1);
        std::shared_ptr<CWidget> images[3];
        auto cover = Make<CPanel>("Cover", game);
        Refer(game, "Cover button", cover);
        for (int i = 0; i < 3; ++i) {
            const std::string suffix = i == 0 ? "" : " " + std::to_string(i);
            images[i] = Make<CWidget>("Help " + std::to_string(i), game);
            Refer(game, ("Help Image" + suffix).c_str(), images[i]);
            // The text is the stage's own number before the shuffle, so that it can be read back
            // as the index of the image it started with.
            Set(game, ("Stage definition" + suffix).c_str(), std::to_string(i));
        }
        Set(game, "Active Stage No", "1");
        // Seeded last, so that making the objects cannot use up random numbers between the seed
        // and the shuffle.
        EngineSeedRand(seed);
        game->Activate();
        std::string order;
        for (int i = 0; i < 3; ++i) {
            order += game->GetStageText(i);
            // Text and image travel together.
            EXPECT_EQ(game->GetHelpImage(i), images[std::stoi(game->GetStageText(i))]);
            // The active number is a place in the shuffled order: place 1 shows its image,
            // whichever that is.
            EXPECT_EQ(game->GetHelpImage(i)->IsVisible(), i == 1) << "seed " << seed;
        }
        EXPECT_FALSE(cover->IsVisible());
        orders.insert(order);
    }
    EXPECT_EQ(orders.size(), 6u);
}

TEST_F(PicrossTest, TheBoardIsBuiltAtTheStartHookOrAtActivationAsTheFlagAndTheSaveSay) {
    struct Case {
        bool onEnter;
        bool reload;  // a saved game started once before, else a new one
        bool builtAtEntry;
    };
    // The board waits for the activation in the first case alone: a new game with the flag off.
    // Either the flag or an earlier start is enough to build it at the hook.
    const Case cases[] = {{false, false, false}, {true, false, true}, {false, true, true}, {true, true, true}};
    for (const Case& c : cases) {
        NewGame(std::string("Picross ") + (c.onEnter ? "on entry" : "at activation") + (c.reload ? " reloaded" : ""));
        MakeBoard(3, 2, 2, 2);
        SetStage("X.X#XXX");
        Set(game, "Init Board On Loc Enter", c.onEnter ? "true" : "false");
        std::shared_ptr<CPicrossMinigame> subject = game;
        if (c.reload) {
            game->Activate();
            Click(0, 0);
            game->Deactivate();
            subject = Reload();
            ASSERT_TRUE(subject);
        }
        subject->OnEnter();  // the start hook
        EXPECT_EQ(subject->IsBoardInitialised(), c.builtAtEntry) << c.onEnter << c.reload;
        subject->Activate();
        EXPECT_TRUE(subject->IsBoardInitialised());
        const auto tiles = subject->GetTiles();
        ASSERT_EQ(tiles.size(), 2u);
        EXPECT_EQ(tiles[0][0]->IsFilled(), c.reload) << "a load keeps the tile states";
        if (c.reload) {
            EXPECT_EQ(tiles[0][0]->GetSolution(), true);
            EXPECT_EQ(tiles[0][1]->GetSolution(), false);
        }
        // Takes the original out of the hierarchy that the next reload saves from the root.
        hierarchy->DeleteObject(game);
    }
}

TEST_F(PicrossTest, AfterALoadAClickTogglesATileOnceAndTheStateTheCluesAndTheOrderSurvive) {
    MakeBoard(3, 2, 2, 2);
    // Three different texts, unlike those of SetStage, so that a second shuffle after the load
    // could show up as another order.
    Set(game, "Stage definition", "X.X#XXX");
    Set(game, "Stage definition 1", "XXX#X.X");
    Set(game, "Stage definition 2", "X..#.XX");
    EngineSeedRand(3);
    game->Activate();
    Click(1, 0);
    Click(1, 1);
    const std::string orderBefore = game->GetStageText(0) + "/" + game->GetStageText(1) + "/" + game->GetStageText(2);
    const std::string filledBefore = Filled();
    const std::string rowCluesBefore = Texts(game->GetRowClues());
    game->Deactivate();
    const std::shared_ptr<CPicrossMinigame> loaded = Reload();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetStageText(0) + "/" + loaded->GetStageText(1) + "/" + loaded->GetStageText(2), orderBefore);
    loaded->Activate();
    // From here the helpers read the copy: Filled goes through game, the tile lookup through
    // board.
    game = loaded;
    board = DynamicCast<CWidget>(loaded->FindChild("Board"));
    EXPECT_EQ(Filled(), filledBefore);
    EXPECT_EQ(Texts(loaded->GetRowClues()), rowCluesBefore);
    const auto object = DynamicCast<CMinigameObject>(board->FindChild("T02"));
    ASSERT_TRUE(object);
    // State 0 of the object flips with each toggle, so a handler bound twice would flip it back
    // and the two values would be equal.
    const bool before = State(object, 0);
    object->MouseClick(0, {kPicrossBoardX + 2.5f * kCell, kPicrossBoardY + 0.5f * kCell});
    EXPECT_NE(State(object, 0), before) << "one binding: toggled once, not twice";
}

TEST_F(PicrossTest, BoardsThatBreakTheLayoutRulesIndexNothingOutOfRange) {
    struct Case {
        const char* name;
        int width, height, madeWidth, madeHeight, rowLabels, columnRows;
        const char* stage;
        // False for a single column or row: TileAt finds nothing there although the tiles exist.
        bool clickable;
    };
    const Case cases[] = {
        {"one column", 1, 3, 1, 3, 1, 1, "X#X#.", false},
        {"one row", 3, 1, 3, 1, 1, 1, "X.X", false},
        {"fewer objects than the size", 4, 3, 3, 2, 1, 1, "XXXX#XXXX#XXXX", true},
        {"no labels", 3, 2, 3, 2, 0, 0, "X.X#XXX", true},
        {"no column labels, row labels short", 3, 2, 3, 2, 1, 0, "X.X#XXX", true},
        {"stage out of range", 3, 2, 3, 2, 2, 2, "X.X#XXX", true},
    };
    for (const Case& c : cases) {
        NewGame(std::string("Picross ") + c.name);
        Set(game, "Board Width", std::to_string(c.madeWidth));
        Set(game, "Board Height", std::to_string(c.madeHeight));
        MakeBoard(c.madeWidth, c.madeHeight, c.rowLabels, c.columnRows);
        Set(game, "Board Width", std::to_string(c.width));
        Set(game, "Board Height", std::to_string(c.height));
        SetStage(c.stage);
        if (std::string(c.name) == "stage out of range")
            Set(game, "Active Stage No", "-5");
        game->Activate();
        // The grid follows the field, not the objects: 3 rows for the board made with 2.
        ASSERT_EQ(game->GetTiles().size(), static_cast<std::size_t>(c.height)) << c.name;
        std::int32_t row = 0;
        std::int32_t column = 0;
        EXPECT_EQ(game->TileAt({kPicrossBoardX + 5.0f, kPicrossBoardY + 5.0f}, row, column) != nullptr, c.clickable) << c.name;
        EXPECT_FALSE(game->TileAt({kPicrossBoardX + 1000.0f, kPicrossBoardY + 5.0f}, row, column)) << c.name;
        EXPECT_FALSE(game->TileAt({kPicrossBoardX + 5.0f, kPicrossBoardY + 1000.0f}, row, column)) << c.name;
        EXPECT_FALSE(game->GetTile(-1, 0));
        EXPECT_FALSE(game->GetTile(0, 99));
        // From here on nothing is compared: the click, the skip and the frames just have to run
        // through without indexing past a row, a label or the grid.
        Click(0, 0);
        game->Skip();
        Settle();
    }
    // Tiles on one spot: no cell width, no tile.
    NewGame("Picross stacked");
    MakeBoard(2, 2, 1, 1);
    // Both rows go to y 200, so T00 and T10 share one spot, as do T01 and T11.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            TileObject(r, c)->SetPosition({kPicrossBoardX + kCell * static_cast<float>(c), kPicrossBoardY});
    game->Activate();
    std::int32_t row = 0;
    std::int32_t column = 0;
    EXPECT_FALSE(game->TileAt({kPicrossBoardX + 5.0f, kPicrossBoardY + 5.0f}, row, column));
}

} // namespace
} // namespace Velto::Test
