// The rolling balls' board reader over arbitrary text of up to 64 rows of 64 cells: every
// cell it gives lies on the board it measures, in reading order, with rising numbers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "minigames/pack_b/rolling_balls_minigame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // 64 rows of 64 cells with their line breaks, escaped or not.
    if (size > 64 * 66 * 2)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Velto::RollingBallsBoard board = Velto::ParseRollingBallsBoard(text);
    std::uint32_t last = 0;
    for (const Velto::RollingBallsCell& cell : board.cells) {
        if (cell.x < 0 || cell.y < 0 || static_cast<std::uint32_t>(cell.x) >= board.width ||
            static_cast<std::uint32_t>(cell.y) >= board.height || cell.number <= last)
            std::abort();
        if (cell.kind != '#' && cell.kind != '@' && cell.kind != '_')
            std::abort();
        last = cell.number;
    }
    return 0;
}
