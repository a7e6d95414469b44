#pragma once
// Two-ended links between objects of a board (path points of a labyrinth, beam ends): a
// link keeps weak references to its ends, and a list of links is searched by one end or by
// both. The list owns its links; everything else refers to them weakly.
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

} // namespace Velto
