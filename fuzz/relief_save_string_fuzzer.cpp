// The relief's "Save String" reader over any bytes on a 3 x 2 board: what it accepts names
// every cell of the board exactly once, and writing it back reads the same cells again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "minigames/pack_b/relief_minigame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<Velto::SReliefCell> cells;
    if (!Velto::ParseReliefSaveString(text, 3, 2, cells)) {
        if (!cells.empty())
            std::abort();
        return 0;
    }
    if (cells.size() != 6)
        std::abort();
    bool seen[6] = {};
    for (const Velto::SReliefCell& cell : cells) {
        if (cell.column < 0 || cell.column >= 3 || cell.row < 0 || cell.row >= 2)
            std::abort();
        bool& taken = seen[cell.row * 3 + cell.column];
        if (taken)
            std::abort();
        taken = true;
    }
    std::vector<Velto::SReliefCell> again;
    if (!Velto::ParseReliefSaveString(Velto::FormatReliefSaveString(cells), 3, 2, again) || again.size() != 6)
        std::abort();
    for (std::size_t i = 0; i < 6; ++i)
        if (again[i].column != cells[i].column || again[i].row != cells[i].row)
            std::abort();
    return 0;
}
