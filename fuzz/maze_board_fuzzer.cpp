// The maze's board text as a project or a saved game gives it, any bytes. The board must come
// out rectangular with an even width and an even number of rows, its cells numbered by their
// place, its start one of its cells; laid out at 400 x 300 every piece's wall pattern lies in
// 0..15 and every cell's corner and anchor inside the rectangle.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "minigames/maze/maze_board_text.h"

namespace {

void Check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Velto::SMazeBoardText board =
        Velto::ReadMazeBoardText(std::string_view(reinterpret_cast<const char*>(data), size));
    const Velto::MazeRows& rows = board.rows;
    Check(!rows.empty() && rows.size() % 2 == 0);
    const std::size_t width = rows.front().size();
    Check(width >= 2 && width % 2 == 0);
    bool startFound = !board.start;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        Check(rows[r].size() == width);
        for (std::size_t c = 0; c < width; ++c) {
            const auto& cell = rows[r][c];
            Check(cell && cell->row == static_cast<std::int32_t>(r) && cell->column == static_cast<std::int32_t>(c));
            startFound = startFound || cell == board.start;
        }
    }
    Check(startFound);
    const auto columns = static_cast<std::uint32_t>(width);
    const auto height = static_cast<std::uint32_t>(rows.size());
    Check(!Velto::MazeBlockAt(rows, columns, 0) && !Velto::MazeBlockAt(rows, 0, height) &&
          !Velto::MazeBlockAt(rows, static_cast<std::uint32_t>(-1), 0));
    const Velto::vec2 cell = Velto::MazeCellSize(rows, 400.0f, 300.0f);
    Check(cell.x > 0.0f && cell.y > 0.0f);
    for (std::uint32_t r = 0; r < height; r += 2)
        for (std::int32_t c = static_cast<std::int32_t>(width) - 2; c >= 0; c -= 2) {
            const std::int32_t index = Velto::MazePieceIndex(rows, c, static_cast<std::int32_t>(r));
            Check(index >= 0 && index <= 15);
            const float x = static_cast<float>(c) * cell.x;
            const float y = static_cast<float>(r) * cell.y;
            Check(std::isfinite(x) && std::isfinite(y) && x >= 0.0f && x < 400.0f && y >= 0.0f && y < 300.0f);
            const float anchorX = x + 0.75f * cell.x;
            const float anchorY = y + 0.75f * cell.y;
            Check(anchorX <= 400.0f && anchorY <= 300.0f);
        }
    return 0;
}
