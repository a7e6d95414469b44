// The picross stage reader and clue fill over any text, on boards of 1 to 15 cells a side:
// the grid keeps its size, and the clues of every row and column are decimal runs aligned to
// the last label whose sum is the line's filled count whenever the labels suffice.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "minigames/pack_b/picross_minigame.h"

namespace {

void CheckLine(const std::vector<bool>& line, std::size_t labels) {
    const std::vector<std::string> texts = Velto::CPicrossMinigame::ClueTexts(line, labels);
    if (texts.size() != labels)
        std::abort();
    if (labels == 0)
        return;
    std::size_t filled = 0;
    for (bool cell : line)
        filled += cell ? 1 : 0;
    std::size_t sum = 0;
    bool seen = false;
    for (const std::string& text : texts) {
        if (text.empty()) {
            if (seen)
                std::abort();  // a gap after the first shown run
            continue;
        }
        seen = true;
        for (char c : text)
            if (c < '0' || c > '9')
                std::abort();
        sum += std::stoul(text);
    }
    if (!seen || sum > filled)
        std::abort();
    if (labels >= (line.size() + 1) / 2 && sum != filled)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3)
        return 0;
    const std::size_t width = 1 + data[0] % 15;
    const std::size_t height = 1 + data[1] % 15;
    const std::size_t labels = data[2] % 9;
    const std::string text(reinterpret_cast<const char*>(data + 3), size - 3);
    Velto::CPicrossMinigame::Grid grid(height, std::vector<bool>(width, true));
    Velto::CPicrossMinigame::ParseStage(text, grid);
    if (grid.size() != height)
        std::abort();
    for (const auto& row : grid) {
        if (row.size() != width)
            std::abort();
        CheckLine(row, labels);
    }
    for (std::size_t c = 0; c < width; ++c) {
        std::vector<bool> column;
        for (const auto& row : grid)
            column.push_back(row[c]);
        CheckLine(column, labels);
    }
    return 0;
}
