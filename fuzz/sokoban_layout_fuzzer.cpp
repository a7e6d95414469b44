// Any bytes as the three sokoban layout texts: the piece grammars must keep their contracts
// (the pivot among the offsets, no duplicates, a failure that leaves the object list alone) and
// the board reader its counts and one square per cell; then a board of a headless hierarchy
// is built from the text with a player and a block of that layout, reset, edited and cleared.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "minigames/sokoban/sokoban_board.h"
#include "minigames/sokoban/sokoban_cell.h"
#include "minigames/sokoban/sokoban_layouts.h"
#include "minigames/sokoban/sokoban_object.h"
#include "puzzle_world.h"
#include "reflection/field_property.h"

namespace {

void CheckOffsets(const std::vector<Velto::SokobanOffset>& offsets) {
    if (std::find(offsets.begin(), offsets.end(), Velto::SokobanOffset{0, 0}) == offsets.end())
        std::abort();
    if (std::set<Velto::SokobanOffset>(offsets.begin(), offsets.end()).size() != offsets.size())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Velto;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<SokobanOffset> marker{{1234, 5678}};
    std::vector<SokobanOffset> object = marker;
    SLayoutReport report;
    if (ParseObjectLayout(text, object, &report)) {
        CheckOffsets(object);
        if (!report.empty())
            std::abort();
    } else if (object != marker || report.size() != 1) {
        std::abort();
    }
    std::vector<SokobanOffset> trap;
    report.clear();
    if (ParseTrapLayout(text, trap, &report))
        CheckOffsets(trap);
    else if (report.size() != 1)
        std::abort();
    report.clear();
    const SBoardText board = ReadBoardText(text, &report);
    if (board.rows < 0 || board.columns < 0 ||
        board.squares.size() != static_cast<std::size_t>(board.rows) * static_cast<std::size_t>(board.columns))
        std::abort();
    if (board.squares.size() > kMaxBoardSquares)
        std::abort();

    Fuzz::PuzzleWorld();
    Fuzz::PlayerHierarchy scene;
    const auto made = DynamicCast<CSokobanBoard>(scene->NewObject("Board", "CSokobanBoard", nullptr));
    if (!made)
        std::abort();
    made->SetWidth(320.0f);
    made->SetHeight(240.0f);
    made->FindProperty("Board Layout", "")->SetText(text);
    const auto player = DynamicCast<CSokobanObject>(scene->NewObject("Player", "CSokobanPlayer", made));
    const auto block = DynamicCast<CSokobanObject>(scene->NewObject("Block", "CSokobanBlock", made));
    if (!player || !block)
        std::abort();
    block->FindProperty("Object Layout", "")->SetText(text);
    block->FindProperty("Initial coordinate (X)", "")->SetText(std::to_string(board.columns / 2));
    scene->Update(1.0f / 64.0f);
    if (made->GetRowCount() != board.rows || made->GetColumnCount() != board.columns)
        std::abort();
    std::size_t cells = 0;
    for (std::int32_t row = 0; row < board.rows; ++row)
        for (std::int32_t column = 0; column < board.columns; ++column)
            if (const auto cell = made->GetCellAt(column, row)) {
                ++cells;
                if (cell->GetColumn() != column || cell->GetRow() != row)
                    std::abort();
            }
    if (cells > board.squares.size())
        std::abort();
    made->IsBoardSolved();
    made->Skip();
    made->Reset();
    made->FindProperty("Board Layout", "")->SetText(kDefaultBoardLayout);
    made->FindProperty("Width", "")->SetText("0");
    made->ResetBoard();
    return 0;
}
