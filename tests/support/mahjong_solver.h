#pragma once
// The mahjong tests' own reading of the rules over flat arrays: which piece is free, which
// two match, and whether a board can be cleared at all, and in which order of pairs.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Velto::Test {

// The test's own reading of the rules, over flat arrays.
struct Solver {
    std::int32_t layers = 0, columns = 0, rows = 0;
    std::vector<int> cells; // piece index or -1
    std::vector<std::string> faces;
    std::vector<bool> locked;
    std::vector<std::array<int, 3>> where; // layer, column, row
    std::vector<std::vector<std::string>> ordinaryFaces;
    // Pairs of this face are tried after every other pair.
    std::string takenLast;
    // The pairs of the last board Solve cleared, in the order they can be taken.
    std::vector<std::array<int, 2>> order;
    std::set<std::uint64_t> failed;

    void SetSize(std::int32_t layerCount, std::int32_t columnCount, std::int32_t rowCount) {
        layers = layerCount;
        columns = columnCount;
        rows = rowCount;
        cells.assign(static_cast<std::size_t>(layers * rows * columns), -1);
    }
    // The next piece, on its cell; its index.
    int Add(const std::string& face, int layer, int column, int row, bool isLocked = false) {
        const int id = static_cast<int>(faces.size());
        faces.push_back(face);
        locked.push_back(isLocked);
        where.push_back({layer, column, row});
        cells[static_cast<std::size_t>((layer * rows + row) * columns + column)] = id;
        return id;
    }

    int At(int layer, int column, int row) const {
        if (layer < 0 || layer >= layers || column < 0 || column >= columns || row < 0 || row >= rows)
            return -1;
        return cells[static_cast<std::size_t>((layer * rows + row) * columns + column)];
    }
    static bool Has(std::uint64_t mask, int piece) { return piece >= 0 && ((mask >> piece) & 1u) != 0; }
    // A piece is free when nothing stands on the cell directly above it, and it stands at an
    // end of its row or one of its two neighbours in the row is gone. The final pair opens
    // only when it is all that is left.
    bool Free(std::uint64_t mask, int piece) const {
        if (!Has(mask, piece))
            return false;
        if (locked[static_cast<std::size_t>(piece)] && std::popcount(mask) > 2)
            return false;
        const auto [layer, column, row] = where[static_cast<std::size_t>(piece)];
        if (Has(mask, At(layer + 1, column, row)))
            return false;
        if (column == 0 || column == columns - 1)
            return true;
        return !Has(mask, At(layer, column - 1, row)) || !Has(mask, At(layer, column + 1, row));
    }
    bool Match(int a, int b) const {
        const std::string& fa = faces[static_cast<std::size_t>(a)];
        const std::string& fb = faces[static_cast<std::size_t>(b)];
        if (a == b)
            return false;
        if (fa == fb)
            return true;
        for (const auto& list : ordinaryFaces)
            if (std::find(list.begin(), list.end(), fa) != list.end())
                return std::find(list.begin(), list.end(), fb) != list.end();
        return false;
    }
    bool Solve(std::uint64_t mask) {
        if (mask == 0) {
            order.clear();
            return true;
        }
        if (failed.count(mask) != 0)
            return false;
        const int count = static_cast<int>(faces.size());
        for (const bool last : {false, true})
            for (int a = 0; a < count; ++a) {
                if (!Free(mask, a) || (faces[static_cast<std::size_t>(a)] == takenLast) != last)
                    continue;
                for (int b = a + 1; b < count; ++b)
                    if (Free(mask, b) && Match(a, b) && Solve(mask & ~(1ull << a) & ~(1ull << b))) {
                        order.insert(order.begin(), {a, b});
                        return true;
                    }
            }
        failed.insert(mask);
        return false;
    }
};

} // namespace Velto::Test
