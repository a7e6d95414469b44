// The Extras' two sokoban puzzles through SDL input: "Sokoban" on the fifth Puzzles page and
// "Sokoban trap" on the sixth. A small breadth-first solver here, apart from the board's code,
// reads each board's layout and pieces from the demo's scene file and proves it solvable (on
// the trap board the trap's field is forbidden); its moves become clicks on squares and crates.
// The cases check the solve ("OnSolved", the minigame finished), the frame of the solved board,
// the saved state after a save and load, the trap's attack on a crate pushed into its field,
// each board's Reset button, and a skip on a fresh run.
#include <gtest/gtest.h>

#include "game/effects/particle_effect_2d.h"
#include "minigames/framework/base_minigame.h"
#include "minigames/sokoban/sokoban_board.h"
#include "minigames/sokoban/sokoban_cell.h"
#include "minigames/sokoban/sokoban_minigame.h"
#include "minigames/sokoban/sokoban_object.h"
#include "minigames/sokoban/sokoban_trap.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "support/puzzle_game.h"

#include <deque>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// The board's top-left corner on the screen and its squares of 80 pixels (both scenes).
constexpr int kBoardX = 232, kBoardY = 144, kSquare = 80;
// The tiles: (288, 160) of the fifth page, (32, 32) of the sixth, both panels at (132, 60).
constexpr int kSokobanTileX = 132 + 288 + 48, kSokobanTileY = 60 + 160 + 36;
constexpr int kTrapTileX = 132 + 32 + 48, kTrapTileY = 60 + 32 + 36;
// The Reset button of both scenes.
constexpr int kResetX = 880 + 48, kResetY = 680 + 24;
// Frames after the push into the trap's field, within the spark's second of flight.
constexpr int kSparkFrames = 8;

constexpr int ScreenX(int column, int offset) { return kBoardX + column * kSquare + offset; }
constexpr int ScreenY(int row, int offset) { return kBoardY + row * kSquare + offset; }

using Square = std::pair<int, int>;

// A board as the scene file types it, read with nothing of the engine.
struct SDemoBoard {
    std::vector<std::string> rows;
    Square player{-1, -1};
    std::set<Square> crates;
    std::set<Square> forbidden;

    bool Floor(const Square& square) const {
        return square.second >= 0 && square.second < static_cast<int>(rows.size()) && square.first >= 0 &&
               square.first < static_cast<int>(rows[0].size()) && rows[square.second][square.first] != '#' &&
               forbidden.count(square) == 0;
    }
    bool Solved(const Square& at, const std::set<Square>& on) const {
        for (int row = 0; row < static_cast<int>(rows.size()); ++row)
            for (int column = 0; column < static_cast<int>(rows[row].size()); ++column) {
                const char square = rows[row][column];
                if (square == '.' && on.count({column, row}) == 0)
                    return false;
                if (square == '@' && at != Square(column, row))
                    return false;
            }
        return true;
    }
};

std::vector<std::string> SplitEscaped(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", start)) {
        lines.push_back(text.substr(start, at - start));
        start = at + 2;
    }
    lines.push_back(text.substr(start));
    return lines;
}

std::string Property(const std::string& object, const std::string& name) {
    const std::regex pattern("<PROPERTY NAME=\"" + std::regex_replace(name, std::regex(R"([()])"), R"(\$&)") +
                             "\">([^<]*)</PROPERTY>");
    std::smatch match;
    return std::regex_search(object, match, pattern) ? match[1].str() : std::string();
}

SDemoBoard ReadDemoBoard(const std::string& sceneFile) {
    SDemoBoard board;
    const std::string text = ReadFileBytes(DataFile("../../demo/Game/scenes/puzzles/" + sceneFile));
    std::vector<std::string> lines;
    for (const std::string& line : SplitEscaped(Property(text, "Board Layout")))
        if (!line.empty() && line[0] != ';')
            lines.push_back(line);
    // The first and last lines and columns are the unread border.
    for (std::size_t k = 1; k + 1 < lines.size(); ++k)
        board.rows.push_back(lines[k].substr(1, lines[k].size() - 2));
    // Each piece's object, up to the next object.
    const std::regex objectStart("<OBJECT NAME=\"[^\"]*\" CLASSNAME=\"(CSokobanPlayer|CSokobanBlock|CSokobanTrap)\"");
    for (std::sregex_iterator it(text.begin(), text.end(), objectStart), end; it != end; ++it) {
        const std::size_t from = static_cast<std::size_t>(it->position());
        const std::string object = text.substr(from, text.find("</OBJECT>", from) - from);
        const Square at{std::stoi(Property(object, "Initial coordinate (X)")),
                        std::stoi(Property(object, "Initial coordinate (Y)"))};
        const std::string kind = (*it)[1].str();
        if (kind == "CSokobanPlayer")
            board.player = at;
        else if (kind == "CSokobanBlock")
            board.crates.insert(at);
        else {
            std::vector<std::string> field;
            for (const std::string& line : SplitEscaped(Property(object, "Trap Layout")))
                if (!line.empty() && line[0] != ';')
                    field.push_back(line);
            Square pivot{0, 0};
            for (int row = 0; row < static_cast<int>(field.size()); ++row)
                if (const auto column = field[row].find('O'); column != std::string::npos)
                    pivot = {static_cast<int>(column), row};
            for (int row = 0; row < static_cast<int>(field.size()); ++row)
                for (int column = 0; column < static_cast<int>(field[row].size()); ++column)
                    if (field[row][column] == 'X')
                        board.forbidden.insert({at.first + column - pivot.first, at.second + row - pivot.second});
        }
    }
    return board;
}

// The player's single steps of a shortest solution, breadth first over (player, crates).
std::vector<Square> Solve(const SDemoBoard& board) {
    using State = std::pair<Square, std::set<Square>>;
    std::map<State, std::pair<State, Square>> came;
    const State start{board.player, board.crates};
    std::deque<State> open{start};
    came.emplace(start, std::make_pair(start, Square{0, 0}));
    while (!open.empty()) {
        const State state = open.front();
        open.pop_front();
        if (board.Solved(state.first, state.second)) {
            std::vector<Square> steps;
            for (State at = state; at != start; at = came.at(at).first)
                steps.insert(steps.begin(), came.at(at).second);
            return steps;
        }
        for (const Square& step : {Square{-1, 0}, Square{1, 0}, Square{0, -1}, Square{0, 1}}) {
            const Square next{state.first.first + step.first, state.first.second + step.second};
            if (!board.Floor(next))
                continue;
            std::set<Square> crates = state.second;
            if (crates.count(next) != 0) {
                const Square beyond{next.first + step.first, next.second + step.second};
                if (!board.Floor(beyond) || crates.count(beyond) != 0)
                    continue;
                crates.erase(next);
                crates.insert(beyond);
            }
            const State reached{next, crates};
            if (came.emplace(reached, std::make_pair(state, step)).second)
                open.push_back(reached);
        }
    }
    return {};
}

class SokobanGame : public PuzzleGame {
protected:
    std::shared_ptr<CSokobanBoard> Board() const { return Find<CSokobanBoard>("Scene.Sokoban.Board"); }
    template <class T>
    std::shared_ptr<T> Piece(const std::string& name) const {
        return Find<T>("Scene.Sokoban.Board." + name);
    }
    static Square At(const std::shared_ptr<CSokobanObject>& piece) { return {piece->GetColumn(), piece->GetRow()}; }
    // A click on the square's centre, then the frames of the walk.
    bool Step(const Square& square) {
        Click(ScreenX(square.first, kSquare / 2), ScreenY(square.second, kSquare / 2));
        const auto board = Board();
        return FramesUntil([&] { return !board->IsWalking(); }, 120);
    }
    // The solver's steps as clicks on the square beside the player or the crate there.
    void Play(const std::vector<Square>& steps) {
        const auto player = Piece<CSokobanPlayer>("Player");
        ASSERT_TRUE(player);
        for (std::size_t k = 0; k < steps.size(); ++k) {
            const Square from = At(player);
            const Square to{from.first + steps[k].first, from.second + steps[k].second};
            ASSERT_TRUE(Step(to)) << "step " << k;
            ASSERT_EQ(At(player), Board()->IsSolved() ? At(player) : to) << "step " << k << " planned nothing";
        }
    }
    static void ExpectOn(const CSokobanBoard& board, const std::shared_ptr<CSokobanObject>& piece, int column,
                         int row) {
        ASSERT_TRUE(piece);
        SCOPED_TRACE(piece->GetName());
        EXPECT_EQ(piece->GetColumn(), column);
        EXPECT_EQ(piece->GetRow(), row);
        EXPECT_FLOAT_EQ(piece->GetPosition().x, (static_cast<float>(column) + 0.5f) * kSquare);
        EXPECT_FLOAT_EQ(piece->GetPosition().y, (static_cast<float>(row) + 0.5f) * kSquare);
        const auto cell = board.GetCellAt(column, row);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->GetOccupant(), piece);
    }
    // "OnSolved", the minigame finished and its label shown, then the golden frame; after a
    // save and load the minigame is still finished and the board in its first position.
    void ExpectSolvedAndKept(const std::string& golden, const std::vector<std::pair<std::string, Square>>& start) {
        const auto board = Board();
        ASSERT_TRUE(FramesUntil([&] { return Minigame()->IsFinished(); }, 30));
        EXPECT_TRUE(board->IsSolved());
        EXPECT_TRUE(board->IsSolvedReported());
        EXPECT_TRUE(board->IsSkipped()) << "a finished minigame locks its board";
        EXPECT_TRUE(Shown("Scene.Solved"));
        const std::vector<std::string> log = Log();
        EXPECT_EQ(std::count(log.begin(), log.end(), "trigger Minigame finished"), 1);
        EXPECT_EQ(std::count(log.begin(), log.end(), "trigger Minigame skipped"), 0);
        Frames(20);
        ExpectFrame(golden);
        // The player on the final cell in the top wall, a crate on each goal.
        const auto player = Piece<CSokobanPlayer>("Player");
        EXPECT_EQ(At(player), Square(3, 0));
        ExpectColour(PixelAt(ScreenX(3, 40), ScreenY(0, 48)), 0xF2CC8F);
        ExpectColour(PixelAt(ScreenX(1, 20), ScreenY(1, 36)), 0xBC6C25);
        ExpectColour(PixelAt(ScreenX(5, 20), ScreenY(1, 36)), 0xBC6C25);

        ASSERT_TRUE(SaveAndReload()) << Current();
        Frames(3);
        EXPECT_TRUE(Minigame()->IsFinished());
        const auto reloaded = Board();
        ASSERT_TRUE(reloaded);
        for (const auto& [name, square] : start)
            ExpectOn(*reloaded, Piece<CSokobanObject>(name), square.first, square.second);
    }
};

class SokobanPlayTest : public SokobanGame {
protected:
    bool Open() { return OpenPuzzle("PZ_Sokoban", kSokobanTileX, kSokobanTileY, "Scene.Sokoban", 5); }
    void ExpectLaidOut() {
        const auto board = Board();
        ASSERT_TRUE(board);
        EXPECT_EQ(board->GetColumnCount(), 7);
        EXPECT_EQ(board->GetRowCount(), 6);
        EXPECT_EQ(board->GetCells().size(), 42u);
        EXPECT_EQ(board->FindChild("Cells")->GetChildren().size(), 42u);
        EXPECT_FLOAT_EQ(board->GetCellSize().x, static_cast<float>(kSquare));
        EXPECT_FLOAT_EQ(board->GetCellSize().y, static_cast<float>(kSquare));
        EXPECT_TRUE(board->GetCellAt(3, 0)->IsFinal());
        EXPECT_TRUE(board->GetCellAt(1, 1)->IsBlockTarget());
        EXPECT_TRUE(board->GetCellAt(5, 1)->IsBlockTarget());
        EXPECT_TRUE(board->GetCellAt(3, 3)->IsPlayerTarget());
        EXPECT_FALSE(board->GetCellAt(0, 2)->IsWalkable());
        EXPECT_TRUE(board->GetCellAt(2, 4)->IsWalkable());
        EXPECT_FALSE(board->IsBoardSolved());
        ExpectOn(*board, Piece<CSokobanPlayer>("Player"), 3, 4);
        ExpectOn(*board, Piece<CSokobanBlock>("Crate 1"), 2, 2);
        ExpectOn(*board, Piece<CSokobanBlock>("Crate 2"), 4, 2);
    }
};

TEST_F(SokobanPlayTest, TheBoardShowsItsSquaresWithThePlayerAndTheCratesOnTheirSquares) {
    if (!Open())
        return;
    ASSERT_TRUE(DynamicCast<CSokobanMinigame>(Minigame()));
    Frames(3);
    ExpectLaidOut();
    ExpectFrame("sokoban_board");
    // From the pictures of demo/make_puzzles.sh: the wall's stone, a block goal's red frame, the
    // floor, the player's face and a crate's wood.
    ExpectColour(PixelAt(ScreenX(0, 60), ScreenY(0, 10)), 0x354F52);
    ExpectColour(PixelAt(ScreenX(1, 14), ScreenY(1, 40)), 0xBC4749);
    ExpectColour(PixelAt(ScreenX(3, 40), ScreenY(2, 40)), 0xCAD2C5);
    ExpectColour(PixelAt(ScreenX(3, 40), ScreenY(4, 48)), 0xF2CC8F);
    ExpectColour(PixelAt(ScreenX(2, 20), ScreenY(2, 36)), 0xBC6C25);
    ExpectColour(PixelAt(ScreenX(4, 20), ScreenY(2, 36)), 0xBC6C25);
    // The Reset button's red, and its light bar through the middle.
    ExpectColour(PixelAt(kResetX - 40, kResetY - 14), 0x8B3A3A);
    ExpectColour(PixelAt(kResetX, kResetY), 0xF4F1DE);
}

TEST_F(SokobanPlayTest, TheSolversMovesAsClicksSolveTheBoardAndTheSolvedGameIsKept) {
    const SDemoBoard demo = ReadDemoBoard("sokoban.kyvemap");
    ASSERT_EQ(demo.rows.size(), 6u);
    ASSERT_EQ(demo.crates.size(), 2u);
    const std::vector<Square> steps = Solve(demo);
    ASSERT_FALSE(steps.empty()) << "the board is solvable";
    if (!Open())
        return;
    Frames(3);
    ExpectLaidOut();
    // A drag of a crate along its row: the player walks behind it and pushes it one square.
    const auto board = Board();
    const auto crate = Piece<CSokobanBlock>("Crate 1");
    Button(ScreenX(2, 40), ScreenY(2, 40), true);
    for (int step = 1; step <= 10; ++step)
        MoveTo(ScreenX(2, 40) - step * 8, ScreenY(2, 40));
    Button(ScreenX(1, 40), ScreenY(2, 40), false);
    ASSERT_TRUE(FramesUntil([&] { return !board->IsWalking(); }, 200));
    EXPECT_EQ(At(crate), Square(1, 2));
    EXPECT_EQ(At(Piece<CSokobanPlayer>("Player")), Square(2, 2));
    // The Reset button puts it back.
    Reset(kResetX, kResetY);
    Frames(3);
    ExpectLaidOut();
    Play(steps);
    ExpectSolvedAndKept("sokoban_solved", {{"Player", {3, 4}}, {"Crate 1", {2, 2}}, {"Crate 2", {4, 2}}});
}

// Closed while the player walks its first step: the reloaded board is played on by clicks,
// each the first step of a shortest solve from where the pieces stand, until it is solved.
TEST_F(SokobanPlayTest, ABoardClosedWhileThePlayerWalksIsSolvedByClicksOnTheReloadedGame) {
    const SDemoBoard demo = ReadDemoBoard("sokoban.kyvemap");
    if (!Open())
        return;
    Frames(3);
    const auto next = [this, &demo](SMove& move) {
        const auto player = Piece<CSokobanPlayer>("Player");
        if (!player || Board()->IsSolved())
            return false;
        SDemoBoard live = demo;
        live.player = At(player);
        live.crates = {At(Piece<CSokobanBlock>("Crate 1")), At(Piece<CSokobanBlock>("Crate 2"))};
        const std::vector<Square> steps = Solve(live);
        if (steps.empty())
            return false;
        const Square to{live.player.first + steps.front().first, live.player.second + steps.front().second};
        move = {"the step to " + std::to_string(to.first) + ", " + std::to_string(to.second),
                ScreenX(to.first, kSquare / 2), ScreenY(to.second, kSquare / 2)};
        return true;
    };
    SolveWithAReloadMidMove(next, [this] { return Board() && Board()->IsWalking(); });
    EXPECT_TRUE(Board()->IsSolved());
}

class SokobanTrapPlayTest : public SokobanGame {
protected:
    bool Open() { return OpenPuzzle("PZ_SokobanTrap", kTrapTileX, kTrapTileY, "Scene.Sokoban", 6); }
};

TEST_F(SokobanTrapPlayTest, ACratePushedIntoTheFieldIsHitTheResetBringsItBackAndTheSolverSolves) {
    const SDemoBoard demo = ReadDemoBoard("sokoban_trap.kyvemap");
    ASSERT_EQ(demo.forbidden, (std::set<Square>{{3, 3}, {3, 4}}));
    const std::vector<Square> steps = Solve(demo);
    ASSERT_FALSE(steps.empty()) << "solvable without the field";
    if (!Open())
        return;
    Frames(3);
    const auto board = Board();
    ASSERT_TRUE(board);
    const auto trap = Piece<CSokobanTrap>("Trap");
    const auto crate = Piece<CSokobanBlock>("Crate 1");
    ASSERT_TRUE(trap && crate);
    EXPECT_TRUE(board->IsCellThreatened(board->GetCellAt(3, 3)));
    EXPECT_TRUE(board->IsCellThreatened(board->GetCellAt(3, 4)));
    ExpectFrame("sokoban_trap_board");
    // The trap's red eye, a watched square's orange hatch.
    ExpectColour(PixelAt(ScreenX(3, 40), ScreenY(5, 34)), 0xE63946);
    ExpectColour(PixelAt(ScreenX(3, 40), ScreenY(3, 40)), 0xE76F51, 24);

    // The crate pushed right into the field: the spark flies up two squares in a second.
    ASSERT_TRUE(Step({1, 3}));
    ASSERT_TRUE(Step({2, 3}));
    EXPECT_EQ(At(crate), Square(3, 3));
    EXPECT_TRUE(trap->IsTriggered());
    EXPECT_EQ(trap->GetAttacksInFlight(), 1);
    EXPECT_TRUE(crate->IsActiveOnBoard());
    ASSERT_TRUE(FramesUntil([&] { return !crate->IsActiveOnBoard(); }, 90));
    EXPECT_FALSE(trap->IsTriggered());
    EXPECT_EQ(board->GetCellAt(3, 3)->GetOccupant(), nullptr) << "the hit crate leaves its square";
    Frames(30);
    EXPECT_FALSE(crate->IsVisible()) << "and fades out";
    EXPECT_FALSE(Minigame()->IsFinished());

    // The Reset button: the crate back on its square, shown again.
    Reset(kResetX, kResetY);
    Frames(3);
    EXPECT_TRUE(crate->IsActiveOnBoard());
    EXPECT_TRUE(crate->IsVisible());
    ExpectOn(*board, crate, 2, 3);
    ExpectOn(*board, Piece<CSokobanPlayer>("Player"), 1, 4);

    Play(steps);
    ExpectSolvedAndKept("sokoban_trap_solved", {{"Player", {1, 4}}, {"Crate 1", {2, 3}}, {"Crate 2", {4, 3}}});
}

// The game closed while the spark flies up the column: continued, no spark is left under the
// trap (it would stay there, saved again with every later save), the trap waits untriggered,
// and the board is solved by clicks.
TEST_F(SokobanTrapPlayTest, AGameClosedWhileTheSparkFliesLeavesNoSparkAndIsSolvedOnTheReloadedGame) {
    const std::vector<Square> steps = Solve(ReadDemoBoard("sokoban_trap.kyvemap"));
    ASSERT_FALSE(steps.empty());
    if (!Open())
        return;
    Frames(3);
    auto trap = Piece<CSokobanTrap>("Trap");
    ASSERT_TRUE(trap);
    const auto sparks = [&] {
        std::size_t count = 0;
        for (std::size_t index = 0; index < trap->GetChildCount(); ++index)
            count += DynamicCast<CParticleEffect2D>(trap->GetChild(index)) ? 1 : 0;
        return count;
    };
    ASSERT_EQ(sparks(), 0u);
    ASSERT_TRUE(Step({1, 3}));
    ASSERT_TRUE(Step({2, 3}));
    ASSERT_EQ(trap->GetAttacksInFlight(), 1);
    Frames(kSparkFrames);
    ASSERT_EQ(trap->GetAttacksInFlight(), 1) << "closed while the spark flies";
    ASSERT_EQ(sparks(), 1u);

    ASSERT_TRUE(SaveAndReload()) << Current();
    trap = Piece<CSokobanTrap>("Trap");
    ASSERT_TRUE(trap);
    EXPECT_TRUE(FramesUntil([&] { return sparks() == 0; }, 40)) << "no spark left under the trap";
    EXPECT_FALSE(trap->IsTriggered());
    EXPECT_EQ(trap->GetAttacksInFlight(), 0);
    Frames(3);
    // The Extras' board starts again in its first position.
    const auto crate = Piece<CSokobanBlock>("Crate 1");
    ExpectOn(*Board(), crate, 2, 3);
    EXPECT_TRUE(crate->IsActiveOnBoard());
    Play(steps);
    ExpectSolvedAndKept("sokoban_trap_solved", {{"Player", {1, 4}}, {"Crate 1", {2, 3}}, {"Crate 2", {4, 3}}});
    EXPECT_EQ(sparks(), 0u);
}

TEST_F(SokobanTrapPlayTest, ASkipLocksTheBoardWithThePiecesWhereTheyStand) {
    if (!Open())
        return;
    Frames(3);
    const auto board = Board();
    ASSERT_TRUE(Step({1, 3}));
    ASSERT_TRUE(Skip());
    ASSERT_TRUE(FramesUntil([&] { return Minigame()->IsFinished(); }, 30));
    EXPECT_TRUE(board->IsSkipped());
    EXPECT_FALSE(board->IsSolvedReported()) << "no OnSolved";
    EXPECT_EQ(At(Piece<CSokobanPlayer>("Player")), Square(1, 3));
    EXPECT_EQ(At(Piece<CSokobanBlock>("Crate 1")), Square(2, 3));
    const std::vector<std::string> log = Log();
    EXPECT_EQ(std::count(log.begin(), log.end(), "trigger Minigame skipped"), 1);
    Click(ScreenX(1, 40), ScreenY(4, 40));
    Frames(10);
    EXPECT_EQ(At(Piece<CSokobanPlayer>("Player")), Square(1, 3)) << "a locked board takes no click";
}

} // namespace
} // namespace Velto::Test
