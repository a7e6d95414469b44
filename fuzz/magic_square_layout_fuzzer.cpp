// The magic square's "Board Layout" as a project gives it: the first byte picks the size (1 to
// 8) and the second the magic number, the rest is the text. The reader must give exactly one
// value and one free flag per cell, count no more free cells than there are, and the line rule
// one state per line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "minigames/magic_square/magic_square_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const std::uint32_t n = 1 + data[0] % 8;
    const std::int32_t magic = static_cast<std::int8_t>(data[1]);
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    const Velto::SMagicSquareLayout layout = Velto::ParseMagicSquareLayout(text, n);
    if (layout.cells.size() != n * n || layout.freeCells.size() != n * n)
        std::abort();
    if (layout.freeCount < 0 || static_cast<std::uint32_t>(layout.freeCount) > n * n)
        std::abort();
    for (std::size_t i = 0; i < layout.cells.size(); ++i)
        if (layout.freeCells[i] && layout.cells[i] != Velto::kMagicSquareEmptyCell)
            std::abort();
    for (const bool checked : {true, false}) {
        const auto states = Velto::MagicSquareLineStates(layout.cells, n, {magic, checked, true, checked});
        if (states.size() != 2 * n + 2)
            std::abort();
    }
    // A vector of the wrong length reads its missing cells as empty, never past its end.
    std::vector<std::int32_t> shorter(layout.cells.begin(), layout.cells.begin() + layout.cells.size() / 2);
    if (Velto::MagicSquareLineStates(shorter, n, {magic, true, true, true}).size() != 2 * n + 2)
        std::abort();
    return 0;
}
