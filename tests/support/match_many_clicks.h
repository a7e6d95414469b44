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

// Whether the board's refill would still bring a stone to this empty tile: from the top, from
// above, or sideways from above (a tile right under a rock or an explosive waits for nothing).
inline bool AwaitsRefill(const CMatchManyMinigame& board, std::int32_t column, std::int32_t row) {
    const auto tile = board.TileAt(column, row);
    const auto above = board.TileAt(column, row - 1);
    if (tile->IsGemDropTarget() && (row == 0 || !above))
        return true;
    if (row == 0)
        return false;
    const auto gemOn = [&](std::int32_t c, std::int32_t r) {
        const auto at = board.TileAt(c, r);
        return at && DynamicCast<CMMGem>(at->GetCurrentGem()) != nullptr;
    };
    if (above && above->GetCurrentGem())
        return gemOn(column, row - 1);
    for (const std::int32_t side : {-1, 1})
        if (gemOn(column + side, row - 1)) {
            const auto beside = board.TileAt(column + side, row);
            return !beside || beside->GetCurrentGem();
        }
    return false;
}

// A board that has stopped moving: every tile holds a resting object or waits for nothing, and
// no flung stone is left.
inline bool IsStill(const CMatchManyMinigame& board) {
    if (board.IsPickItemPending())
        return false;
    for (std::int32_t row = 0; row < 6; ++row)
        for (std::int32_t column = 0; column < 8; ++column) {
            const auto tile = board.TileAt(column, row);
            if (!tile)
                continue;
            const auto held = tile->GetCurrentGem();
            if (held ? held->GetState() != CMMObject::kResting : AwaitsRefill(board, column, row))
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
