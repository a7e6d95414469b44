#pragma once
// Two-ended links between objects of a board (path points of a labyrinth, beam ends): a
// link keeps weak references to its ends, and a list of links is searched by one end or by
// both. The list owns its links; everything else refers to them weakly.
#include "core/math_types.h"

#include <memory>
#include <vector>

namespace Velto {

class CHierarchyObject;

struct SSegment {
    SSegment() = default;
    SSegment(const std::shared_ptr<CHierarchyObject>& firstEnd, const std::shared_ptr<CHierarchyObject>& secondEnd)
        : first(firstEnd), second(secondEnd) {}

    std::weak_ptr<CHierarchyObject> first;
    std::weak_ptr<CHierarchyObject> second;
};

using SegmentList = std::vector<std::shared_ptr<SSegment>>;

// The first link with the object at either end; empty when none or for no object.
std::shared_ptr<SSegment> FindLinkWithEnd(const SegmentList& links, const CHierarchyObject* object);
// The first link joining a and b, in either order; empty when none.
std::shared_ptr<SSegment> FindLinkByEnds(const SegmentList& links, const CHierarchyObject* a, const CHierarchyObject* b);

// The parameter of p's foot on the line through the link's ends (0 at the first end, 1 at
// the second), unclamped; the ends are taken at their scene positions. 0 when an end is gone
// or is no placed object, or when both ends stand on one point: no division by a length of 0.
float ProjectPointOnSegment(const vec2& p, const SSegment& link);

} // namespace Velto
