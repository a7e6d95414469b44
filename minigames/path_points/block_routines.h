#pragma once
// What the blocks of the two blocks puzzles share: the rotation in whole degrees, the
// nearest reachable point, the projection onto the links round the current point, the
// events of reaching and leaving the correct point, the in-place test and the board's win
// check. A block type offers IsDragging, GetPathpoint, GetCorrectPathpoint, GetCorrectRotation,
// GetRotation, GetPosition and RunEventActions; the neighbour view says which links it walks.
#include "core/math_types.h"
#include "core/saturating_cast.h"
#include "hierarchy/hierarchy.h"
#include "minigames/framework/minigame_element.h"
#include "minigames/path_points/pathpoint.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace Velto {

// The two-way list every point builds at load.
struct SLoadedNeighbours {
    static std::int32_t Count(const CPathpoint& point) { return point.GetNeighbourCount(); }
    static std::shared_ptr<CPathpoint> At(const CPathpoint& point, std::int32_t i) { return point.GetNeighbour(i); }
};

// "Next pathpoints" as authored: a link leads one way only.
struct SAuthoredNeighbours {
    static std::int32_t Count(const CPathpoint& point) { return point.GetNextPathpointsCount(); }
    static std::shared_ptr<CPathpoint> At(const CPathpoint& point, std::int32_t i) {
        return point.GetNextPathpointsEntry(i);
    }
};

inline constexpr const char* kCorrectPathpointSet = "OnCorrectPathpointSet";
inline constexpr const char* kCorrectPathpointLeft = "OnCorrectPathpointLeft";

// Whole degrees in 0..359, rounded half up; a stored turn past the int range saturates.
inline std::int32_t GetRotationDegrees(float radians) {
    constexpr float pi = 3.1415927f;
    std::int32_t degrees = SaturatingFloatToInt(std::floor(radians * 180.0f / pi + 0.5f)) % 360;
    if (degrees < 0)
        degrees += 360;
    return degrees;
}

inline float BlockSquaredDistance(const vec2& a, const vec2& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// Not dragged, on its correct point (a block without one is never in place) and turned right.
template <class Block>
bool IsInPlace(const Block& block) {
    const std::shared_ptr<CPathpoint> current = block.GetPathpoint();
    return !block.IsDragging() && current && current == block.GetCorrectPathpoint() &&
           GetRotationDegrees(block.GetRotation()) == block.GetCorrectRotation();
}

// The current point or a neighbour taking input, whichever is strictly nearest to p; empty
// without a current point.
template <class View, class Block>
std::shared_ptr<CPathpoint> FindNearestReachablePathpoint(const Block& block, const vec2& p) {
    std::shared_ptr<CPathpoint> best = block.GetPathpoint();
    if (!best)
        return nullptr;
    const std::shared_ptr<CPathpoint> current = best;
    float bestDistance = BlockSquaredDistance(best->GetPosition(), p);
    for (std::int32_t i = 0; i < View::Count(*current); ++i) {
        const std::shared_ptr<CPathpoint> neighbour = View::At(*current, i);
        if (!neighbour || neighbour->IsNoInput())
            continue;
        const float distance = BlockSquaredDistance(neighbour->GetPosition(), p);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = neighbour;
        }
    }
    return best;
}

// The point nearest to p on the links from the current point to its neighbours taking
// input; the current point's own position when none is nearer, the fallback without one.
template <class View, class Block>
vec2 ProjectOntoPath(const Block& block, const vec2& p, const vec2& fallback) {
    const std::shared_ptr<CPathpoint> current = block.GetPathpoint();
    if (!current)
        return fallback;
    const vec2 from = current->GetPosition();
    vec2 best = from;
    float bestDistance = BlockSquaredDistance(best, p);
    for (std::int32_t i = 0; i < View::Count(*current); ++i) {
        const std::shared_ptr<CPathpoint> neighbour = View::At(*current, i);
        if (!neighbour || neighbour->IsNoInput())
            continue;
        const vec2 candidate = ClosestPointOnSegment(p, from, neighbour->GetPosition());
        const float distance = BlockSquaredDistance(candidate, p);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}

// After the current point changed from previous: leaving the correct point runs its event
// when the rotation before matched, reaching it when the rotation now matches. A block
// without a correct point neither reaches nor leaves it.
template <class Block>
void CheckCorrectPathpoint(Block& block, const std::shared_ptr<CPathpoint>& previous, std::int32_t rotationDegrees) {
    const std::shared_ptr<CPathpoint> correct = block.GetCorrectPathpoint();
    if (!correct)
        return;
    const std::shared_ptr<CPathpoint> current = block.GetPathpoint();
    if (correct == previous) {
        if (correct != current && rotationDegrees == block.GetCorrectRotation())
            block.RunEventActions(kCorrectPathpointLeft);
        return;
    }
    if (correct == current && GetRotationDegrees(block.GetRotation()) == block.GetCorrectRotation())
        block.RunEventActions(kCorrectPathpointSet);
}

// Finishes the board, through its own Finish, when every block is in place; not in the
// editor, not while the board takes no input, never without blocks.
template <class Board, class Block>
void CheckBlocksSolved(Board& board, const std::vector<std::weak_ptr<Block>>& blocks) {
    if (const CHierarchy* hierarchy = board.GetOwningHierarchy(); hierarchy != nullptr && hierarchy->IsEditorMode())
        return;
    if (!board.CanInteract())
        return;
    bool any = false;
    for (const std::weak_ptr<Block>& entry : blocks) {
        const std::shared_ptr<Block> block = entry.lock();
        if (!block)
            continue;
        if (!block->IsInPlace())
            return;
        any = true;
    }
    if (any)
        board.Finish();
}

} // namespace Velto
