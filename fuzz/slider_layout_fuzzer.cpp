// The slider's two layout readers over any bytes, then the board's cells laid out: an accepted
// board has rows x columns cells in row-major order with moves and targets of the legend and
// finite centres inside the board; a refused text names a reason and leaves the outputs as
// they were; an accepted block holds its pivot piece.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "minigames/slider/slider_layouts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::int32_t rows = -7;
    std::int32_t columns = -7;
    std::vector<std::shared_ptr<Velto::SSliderCell>> cells;
    Velto::SSliderLayoutBreach breach;
    if (!Velto::ParseSliderBoard(text, rows, columns, cells, {0.0f, 0.0f}, &breach)) {
        if (rows != -7 || columns != -7 || !cells.empty() || breach.reason.empty() || breach.line < 1)
            std::abort();
    } else {
        if (rows < 0 || columns < 0 ||
            cells.size() != static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns))
            std::abort();
        // Laid out on a board of 640 x 480.
        const Velto::vec2 cell{columns > 0 ? 640.0f / static_cast<float>(columns) : 0.0f,
                               rows > 0 ? 480.0f / static_cast<float>(rows) : 0.0f};
        if (!Velto::ParseSliderBoard(text, rows, columns, cells, cell, nullptr))
            std::abort();
        for (std::size_t k = 0; k < cells.size(); ++k) {
            const Velto::SSliderCell& c = *cells[k];
            if (c.x < 0 || c.y < 0 || c.x >= columns || c.y >= rows ||
                static_cast<std::size_t>(c.x) + static_cast<std::size_t>(c.y) * static_cast<std::size_t>(columns) != k)
                std::abort();
            if (c.moves < 0 || c.moves > 3 || c.target < 0 || c.target > 2 || c.block)
                std::abort();
            if (!std::isfinite(c.centre.x) || !std::isfinite(c.centre.y) || c.centre.x < 0.0f || c.centre.x > 640.0f ||
                c.centre.y < 0.0f || c.centre.y > 480.0f)
                std::abort();
        }
    }
    Velto::SliderPieces pieces{{99, 99}};
    if (!Velto::ParseSliderBlock(text, pieces, &breach)) {
        if (pieces.size() != 1 || pieces.front().first != 99)
            std::abort();
        return 0;
    }
    bool pivot = false;
    for (const auto& piece : pieces)
        pivot = pivot || (piece.first == 0 && piece.second == 0);
    if (!pivot)
        std::abort();
    return 0;
}
