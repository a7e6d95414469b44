#pragma once
// CBaseMinigameElement: the board logic's handle on one element of a minigame's board. It
// holds the element's on-screen object weakly and forwards position, size and enabling to
// it; board classes of the minigames derive from it. ClosestPointOnSegment is the boards'
// shared geometry helper, GetSignedAngleDifference their angle one.
#include "core/math_types.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Velto {

class CHierarchyObject2D;

class CBaseMinigameElement {
public:
    explicit CBaseMinigameElement(const std::shared_ptr<CHierarchyObject2D>& object);
    virtual ~CBaseMinigameElement();

    // Empty when the object is gone.
    virtual std::shared_ptr<CHierarchyObject2D> GetObject() const;
    // The position and size operations expect the object to exist: check IsObjectGone first.
    virtual vec2 GetPosition() const;
    virtual void SetPosition(const vec2& position);
    virtual float GetWidth() const;
    virtual float GetHeight() const;
    virtual bool IsObjectGone() const;
    // A query for derived elements.
    virtual bool IsSpecial() const { return false; }
    // The hover cursor first, then the input; nothing when the object is gone.
    virtual void Enable();
    virtual void Disable();
    // The cursor type the object shows on hover while enabled; none here.
    virtual std::int32_t GetEnabledOverCursor() const { return 0; }

private:
    std::weak_ptr<CHierarchyObject2D> object_;
};

using MinigameElementGrid = std::vector<std::vector<std::shared_ptr<CBaseMinigameElement>>>;

// The first element whose object is the given one, rows first; row and column are written
// only when one is found.
std::shared_ptr<CBaseMinigameElement> FindElementInGrid(const MinigameElementGrid& grid,
                                                        const std::shared_ptr<CHierarchyObject2D>& object,
                                                        std::int32_t& outRow, std::int32_t& outColumn);

// The point of segment a-b nearest to p; a segment of no length gives a.
vec2 ClosestPointOnSegment(const vec2& p, const vec2& a, const vec2& b);

// The shortest signed turn from a to b in radians, within [-pi, pi]; both are first brought
// into [0, 2pi).
float GetSignedAngleDifference(float a, float b);

} // namespace Velto
