// Real levels: every microban level of Debian's cavepacker-data, framed in a rectangle of '#'
// so the unread border is the frame, its player and blocks made pieces, played by its shipped
// solution as clicks on the neighbouring square or block. Every move must plan a walk and every
// level must end with "OnSolved".
#include "minigames/framework/minigame_fixture.h"

#include "minigames/sokoban/sokoban_board.h"
#include "minigames/sokoban/sokoban_cell.h"
#include "minigames/sokoban/sokoban_object.h"
#include "reflection/field_property.h"
#include "scene/group.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// The directory is read in place, and std::filesystem::directory_iterator throws when it does not
// exist, so the level test needs the package installed.
const char* const kMaps = "/usr/share/games/cavepacker/maps";

// After ReadLevel all rows have exactly width characters, so rows[row][column] is valid for any
// column below width.
struct SLevel {
    std::vector<std::string> rows;
    std::size_t width = 0;
};

// Binary mode leaves line ends as they are in the file. A file that cannot be opened gives an
// empty string, which the level test catches through its checks for empty rows and empty moves.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

SLevel ReadLevel(const std::string& text) {
    SLevel level;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // std::getline removes only the '\n'. A '\r' left behind by a CRLF file would count as one
        // more square and widen the level.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == ';' || line.find_first_not_of(' ') == std::string::npos)
            continue;
        level.rows.push_back(line);
        level.width = std::max(level.width, line.size());
    }
    // Rows may end early in the file. Padding them with floor squares makes the level a rectangle,
    // which the frame of '#' needs.
    for (std::string& row : level.rows)
        row.resize(level.width, ' ');
    return level;
}

// "ll3d2(ur)": letters with run lengths, a count before a parenthesised group repeats it.
std::string DecodeSolution(const std::string& text, std::size_t& at) {
    std::string moves;
    // The ')' that ends a group is left unread, so the call that opened the group steps over it.
    // For "2(l2(ud))" the inner group gives "ud", twice that after 'l' gives "ludud", and the
    // outer count doubles it to "lududludud".
    while (at < text.size() && text[at] != ')') {
        int count = 0;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0)
            count = count * 10 + (text[at++] - '0');
        // A count with nothing after it adds no move.
        if (at >= text.size())
            break;
        std::string piece;
        if (text[at] == '(') {
            ++at;
            piece = DecodeSolution(text, at);
            ++at;
        } else if (std::isspace(static_cast<unsigned char>(text[at])) != 0) {
            // Whitespace also drops a count read just before it, since count starts at 0 again in
            // the next round.
            ++at;
            continue;
        } else {
            // Solutions write pushes in capitals. The board decides by itself whether a step
            // pushes, so only the direction is kept.
            piece = std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(text[at++]))));
        }
        // A count of 0 stands for "no number given" and still yields the piece once.
        for (int k = 0; k < std::max(count, 1); ++k)
            moves += piece;
    }
    return moves;
}

std::string DecodeSolution(const std::string& text) {
    std::size_t at = 0;
    return DecodeSolution(text, at);
}

class SokobanMicrobanTest : public MinigameKit {
protected:
    void SetUp() override {
        CSokobanBoard::StaticClassInfo();
        CSokobanCell::StaticClassInfo();
        CSokobanPlayer::StaticClassInfo();
        CSokobanBlock::StaticClassInfo();
        CGroup::StaticClassInfo();
        MinigameKit::SetUp();
    }
    // ASSERT_TRUE returns only from this helper. A missing property marks the test as failed, but
    // the caller goes on with its next line.
    static void Set(const std::shared_ptr<CHierarchyObject>& object, const std::string& property,
                    const std::string& text) {
        const auto found = object->FindProperty(property, "");
        ASSERT_TRUE(found) << property;
        ASSERT_TRUE(found->SetText(text)) << property;
    }
    template <class T>
    std::shared_ptr<T> Piece(const std::shared_ptr<CSokobanBoard>& board, const std::string& name, std::size_t column,
                             std::size_t row) {
        auto piece = DynamicCast<T>(board->GetOwningHierarchy()->NewObjectOfClass(name, ClassInfoOf<T>(), board));
        EXPECT_TRUE(piece);
        Set(piece, "Initial coordinate (X)", std::to_string(column));
        Set(piece, "Initial coordinate (Y)", std::to_string(row));
        Set(piece, "Is Movable", "1");
        return piece;
    }
};

TEST(SokobanSolutionText, RunLengthsAndRepeatedGroupsDecode) {
    EXPECT_EQ(DecodeSolution("ll3d"), "llddd");
    // 'u' and 'R' give "ur", the group "dlu" comes twice, and 'r' closes: "ur" + "dludlu" + "r".
    EXPECT_EQ(DecodeSolution("uR2(dlU)r"), "urdludlur");
    EXPECT_EQ(DecodeSolution("2(l2(ud))"), "lududludud");
    EXPECT_EQ(DecodeSolution("12r\n"), std::string(12, 'r'));
}

TEST_F(SokobanMicrobanTest, EveryShippedSolutionSolvesItsLevelClickByClick) {
    std::vector<std::filesystem::path> levels;
    for (const auto& entry : std::filesystem::directory_iterator(kMaps)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("microban", 0) == 0 && entry.path().extension() == ".sok")
            levels.push_back(entry.path());
    }
    // Directory iteration has no fixed order, so sorting makes runs and their failure messages
    // comparable.
    std::sort(levels.begin(), levels.end());
    // Without this lower bound a directory with few or no matching files would pass without
    // playing anything.
    ASSERT_GE(levels.size(), 150u) << "cavepacker-data's microban levels";
    int solvedLevels = 0;
    for (const std::filesystem::path& path : levels) {
        std::filesystem::path solutionPath = path;
        solutionPath.replace_extension(".sol");
        ASSERT_TRUE(std::filesystem::exists(solutionPath)) << solutionPath;
        SCOPED_TRACE(path.filename().string());
        const SLevel level = ReadLevel(ReadText(path));
        ASSERT_FALSE(level.rows.empty());
        const std::string moves = DecodeSolution(ReadText(solutionPath));
        ASSERT_FALSE(moves.empty());

        // A scene of its own per level, cleared at once afterwards.
        const std::shared_ptr<CHierarchy> scene = MakeSecondHierarchy();
        auto board = DynamicCast<CSokobanBoard>(
            scene->NewObjectOfClass("Board", ClassInfoOf<CSokobanBoard>(), nullptr));
        ASSERT_TRUE(board);
        board->SetWidth(10.0f * static_cast<float>(level.width));
        board->SetHeight(10.0f * static_cast<float>(level.rows.size()));
        // Speeds this high let a turn and a step finish within the few one-second updates given to
        // each move below.
        Set(board, "Walk Speed", "1000");
        Set(board, "Rotation Speed", "1000");
        // The layout text uses the two characters backslash and 'n' between rows, not a real line
        // break. The frame adds one square on each side, hence width + 2.
        std::string layout(level.width + 2, '#');
        std::shared_ptr<CSokobanPlayer> player;
        int blocks = 0;
        for (std::size_t row = 0; row < level.rows.size(); ++row) {
            std::string squares;
            for (std::size_t column = 0; column < level.width; ++column) {
                const char square = level.rows[row][column];
                // '*' is a block on a goal and '+' the player on a goal. Both leave a '.' in the
                // layout while the piece itself becomes an object, so "#*+ #" turns into "#.. #"
                // with a block and a player on top.
                const bool goal = square == '.' || square == '*' || square == '+';
                squares += square == '#' ? '#' : (goal ? '.' : ' ');
                if (square == '$' || square == '*')
                    Piece<CSokobanBlock>(board, "Block " + std::to_string(blocks++), column, row);
                if (square == '@' || square == '+')
                    player = Piece<CSokobanPlayer>(board, "Player", column, row);
            }
            layout += "\\n#" + squares + "#";
        }
        layout += "\\n" + std::string(level.width + 2, '#');
        Set(board, "Board Layout", layout);
        ASSERT_TRUE(player);
        auto logged = DynamicCast<CGameKitEventAction>(
            scene->NewObjectOfClass("OnSolved_log", ClassInfoOf<CGameKitEventAction>(), board));
        ASSERT_TRUE(logged);
        logged->label = "OnSolved";
        scene->Update(kFrameTime);
        // The frame is not part of the grid, so the board must report the level's own size and the
        // columns and rows of the file serve directly as coordinates.
        ASSERT_EQ(board->GetColumnCount(), static_cast<std::int32_t>(level.width));
        ASSERT_EQ(board->GetRowCount(), static_cast<std::int32_t>(level.rows.size()));
        TakeLog();
        for (std::size_t k = 0; k < moves.size(); ++k) {
            int dc = 0, dr = 0;
            switch (moves[k]) {
            case 'l': dc = -1; break;
            case 'r': dc = 1; break;
            case 'u': dr = -1; break;
            case 'd': dr = 1; break;
            default: FAIL() << "move " << moves[k];
            }
            // The target is taken from where the player really stands, so an error in one move
            // shows at that move.
            const int column = player->GetColumn() + dc, row = player->GetRow() + dr;
            const auto cell = board->GetCellAt(column, row);
            ASSERT_TRUE(cell) << "move " << k;
            // The occupant has to be read before the click, because the push moves it off this
            // cell.
            const std::shared_ptr<CSokobanObject> pushed = cell->GetOccupant();
            board->MouseClick(0, board->SquareCentre(column, row));
            ASSERT_TRUE(board->IsWalking()) << "move " << k << " '" << moves[k] << "' planned nothing";
            ASSERT_EQ(board->GetWalkPath().size(), 2u) << "move " << k;
            // The frame limit turns a walk that never ends into a failed check instead of a hang.
            for (int frame = 0; frame < 4 && board->IsWalking(); ++frame)
                board->UpdateWalk(1.0f);
            ASSERT_FALSE(board->IsWalking());
            ASSERT_EQ(player->GetColumn(), column) << "move " << k;
            ASSERT_EQ(player->GetRow(), row) << "move " << k;
            if (pushed) {
                // A player at (2, 1) moving right onto a block at (3, 1) must leave the block at
                // (4, 1).
                ASSERT_EQ(pushed->GetColumn(), column + dc) << "move " << k;
                ASSERT_EQ(pushed->GetRow(), row + dr) << "move " << k;
            }
        }
        EXPECT_TRUE(board->IsSolved());
        // The whole log is compared, so a second "OnSolved" or one fired for an earlier move would
        // still have to match this single entry.
        EXPECT_EQ(TakeLog(), GameKitLog{"OnSolved"});
        solvedLevels += board->IsSolved() ? 1 : 0;
        scene->Clear();
    }
    EXPECT_EQ(solvedLevels, static_cast<int>(levels.size()));
}

} // namespace
} // namespace Velto::Test
