// A puzzle road with a row of four switch triangles of side 120 (up, down, up, down) on the
// screen: which slot each piece stands in and belongs to, and a player who sorts the row by
// clicking each piece by the edge it shares with its left neighbour.
#pragma once

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "minigames/first_puzzles/switch_triangles_minigame.h"
#include "minigames/first_puzzles/switch_triangles_piece.h"
#include "support/puzzle_game.h"

namespace Velto::Test {

class TriangleRowGame : public PuzzleGame {
protected:
    static constexpr int kRowSlots = 4;

    // The board's path in its scene and its top left corner on the screen.
    TriangleRowGame(std::string boardPath, vec2 origin) : boardPath_(std::move(boardPath)), origin_(origin) {}

    std::shared_ptr<CSwitchTrianglesMinigame> Triangles() const { return Find<CSwitchTrianglesMinigame>(boardPath_); }

    vec2 SlotCentre(int slot) const {
        const float row = 120.0f * std::sqrt(3.0f) / 2.0f;
        const bool up = slot % 2 == 0;
        return {origin_.x + 60.0f + 60.0f * static_cast<float>(slot), origin_.y + (up ? 2.0f * row / 3.0f : row / 3.0f)};
    }
    int SlotAt(const vec2& point) const {
        for (int slot = 0; slot < kRowSlots; ++slot) {
            const vec2 centre = SlotCentre(slot);
            if (std::hypot(point.x - centre.x, point.y - centre.y) < 5.0f)
                return slot;
        }
        return -1;
    }
    // Each piece's slot now and its home slot, by name.
    std::map<std::string, std::pair<int, int>> Places() const {
        std::map<std::string, std::pair<int, int>> places;
        const auto board = Triangles();
        for (int piece = 0; piece < kRowSlots; ++piece) {
            const auto found = Find<CSwitchTrianglesPiece>(boardPath_ + ".Piece 0" + std::to_string(piece));
            if (found)
                places[found->GetName()] = {SlotAt(found->GetPositionAbsolute()),
                                            SlotAt(board->LocalToWorld(found->GetSavedPosition(), false))};
        }
        return places;
    }
    int InPlace() const {
        int count = 0;
        for (const auto& [name, place] : Places())
            count += place.first == place.second && place.first >= 0 ? 1 : 0;
        return count;
    }
    // A point inside slot a's piece by the edge it shares with slot b.
    SMove SwitchPoint(int a, int b) const {
        const vec2 ca = SlotCentre(a);
        const vec2 cb = SlotCentre(b);
        const vec2 mid{(ca.x + cb.x) / 2.0f, (ca.y + cb.y) / 2.0f};
        const vec2 at{mid.x + (ca.x - mid.x) * 0.35f, mid.y + (ca.y - mid.y) * 0.35f};
        return {"slot " + std::to_string(a) + " to " + std::to_string(b), static_cast<int>(std::lround(at.x)),
                static_cast<int>(std::lround(at.y))};
    }
    // The first switch a sort of the row from the left makes; false when the row is sorted.
    bool NextSortSwitch(SMove& move) const {
        for (int target = 0; target < kRowSlots; ++target)
            for (const auto& [name, place] : Places())
                if (place.second == target && place.first > target) {
                    move = SwitchPoint(place.first, place.first - 1);
                    return true;
                }
        return false;
    }
    // A click inside slot a's piece by the edge it shares with slot b; the switch plays out.
    void SwitchSlots(int a, int b) {
        const SMove at = SwitchPoint(a, b);
        Click(at.x, at.y);
        const auto board = Triangles();
        EXPECT_TRUE(FramesUntil([&] { return !board->IsSwitching(); }, 60)) << a << " to " << b;
        Frames(2);
    }
    // The row's slots from the left: each home piece walks there along the row.
    void SortTheRow() {
        for (int target = 0; target < kRowSlots; ++target) {
            int from = -1;
            for (const auto& [name, place] : Places())
                if (place.second == target)
                    from = place.first;
            ASSERT_GE(from, target) << "no piece belongs in slot " << target;
            for (int at = from; at > target; --at)
                SwitchSlots(at, at - 1);
        }
    }

private:
    std::string boardPath_;
    vec2 origin_;
};

} // namespace Velto::Test
