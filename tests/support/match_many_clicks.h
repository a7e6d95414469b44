#pragma once
// Reading the demo's match-many board as a player does: where its tiles lie on screen, whether
// it has stopped moving, its chests, and which stone to click next.
#include "minigames/matchmany/match_many_minigame.h"
#include "minigames/matchmany/mm_gem.h"
#include "minigames/matchmany/mm_ghost.h"
#include "minigames/matchmany/mm_ho_pick_item.h"
#include "minigames/matchmany/mm_tile.h"
#include "reflection/rtti_cast.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Velto::Test::MatchManyClicks {

// The centre of the board's tile on screen.
inline constexpr int CellX(int column) { return 256 + column * 64 + 32; }
inline constexpr int CellY(int row) { return 150 + row * 64 + 32; }

// A board that has stopped moving: every tile holds a resting object and no flung stone is left.
inline bool IsStill(const CMatchManyMinigame& board) {
    for (std::int32_t row = 0; row < 6; ++row)
        for (std::int32_t column = 0; column < 8; ++column) {
            const auto tile = board.TileAt(column, row);
            const auto held = tile ? tile->GetCurrentGem() : nullptr;
            if (!held || held->GetState() != CMMObject::kResting)
                return false;
        }
    const auto garbage = board.GetGarbage();
    if (!garbage)
        return false;
    // The idle ghosts wait there.
    for (CHierarchyObject* child : garbage->GetChildren())
        if (!DynamicCast<CMMGhost>(child->GetSelf()))
            return false;
    return true;
}

// The board's chests, in grid order.
inline std::vector<std::shared_ptr<CMMHOPickItem>> Chests(const CMatchManyMinigame& board) {
    std::vector<std::shared_ptr<CMMHOPickItem>> chests;
    for (std::int32_t row = 0; row < 6; ++row)
        for (std::int32_t column = 0; column < 8; ++column)
            if (const auto tile = board.TileAt(column, row))
                if (const auto chest = DynamicCast<CMMHOPickItem>(tile->GetCurrentGem()))
                    chests.push_back(chest);
    return chests;
}

inline std::size_t GhostsIn(const CHierarchyObject& garbage) {
    std::size_t ghosts = 0;
    for (CHierarchyObject* child : garbage.GetChildren())
        ghosts += DynamicCast<CMMGhost>(child->GetSelf()) ? 1 : 0;
    return ghosts;
}

// What a player clicks next on a still board: a stone whose group of three or more takes a
// chest, else the stone of the largest group; empty when no group is left.
inline std::optional<std::pair<int, int>> NextClick(const CMatchManyMinigame& board) {
    std::optional<std::pair<int, int>> best;
    std::size_t bestSize = 0;
    for (std::int32_t row = 0; row < 6; ++row)
        for (std::int32_t column = 0; column < 8; ++column) {
            const auto tile = board.TileAt(column, row);
            const auto gem = tile ? DynamicCast<CMMGem>(tile->GetCurrentGem()) : nullptr;
            if (!gem || tile->GetCurrentShield())
                continue;
            std::vector<std::shared_ptr<CMMObject>> group;
            board.CollectGroupOf(gem, group);
            std::size_t gems = 0;
            bool chest = false;
            for (const auto& member : group) {
                gems += member->GetClassName() == "CMMGem" ? 1 : 0;
                chest = chest || DynamicCast<CMMHOPickItem>(member) != nullptr;
            }
            if (gems < 3)
                continue;
            const std::size_t size = gems + (chest ? 1000 : 0);
            if (size > bestSize) {
                bestSize = size;
                best = std::pair{column, row};
            }
        }
    return best;
}

} // namespace Velto::Test::MatchManyClicks
