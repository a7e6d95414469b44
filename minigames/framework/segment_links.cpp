/*
 * Searches a list of two-ended links by their ends and measures where a point falls along one. The
 * ends are weak references, so each function locks them at the time of the call and allows for
 * ends that are gone.
 */
#include "minigames/framework/segment_links.h"

#include "hierarchy/hierarchy_object_2d.h"

namespace Velto {

std::shared_ptr<SSegment> FindLinkWithEnd(const SegmentList& links, const CHierarchyObject* object) {
    // An end that is gone locks to null, so a null object would match such a link if it were let
    // through.
    if (object == nullptr)
        return nullptr;
    for (const std::shared_ptr<SSegment>& link : links)
        if (link && (link->first.lock().get() == object || link->second.lock().get() == object))
            return link;
    return nullptr;
}

std::shared_ptr<SSegment> FindLinkByEnds(const SegmentList& links, const CHierarchyObject* a, const CHierarchyObject* b) {
    if (a == nullptr || b == nullptr)
        return nullptr;
    for (const std::shared_ptr<SSegment>& link : links) {
        if (!link)
            continue;
        const CHierarchyObject* first = link->first.lock().get();
        const CHierarchyObject* second = link->second.lock().get();
        if ((first == a && second == b) || (first == b && second == a))
            return link;
    }
    return nullptr;
}

float ProjectPointOnSegment(const vec2& p, const SSegment& link) {
    const auto first = std::dynamic_pointer_cast<CHierarchyObject2D>(link.first.lock());
    const auto second = std::dynamic_pointer_cast<CHierarchyObject2D>(link.second.lock());
    if (!first || !second)
        return 0.0f;
    const vec2 a = first->GetPositionAbsolute();
    const vec2 b = second->GetPositionAbsolute();
    const float abx = b.x - a.x;
    const float aby = b.y - a.y;
    const float lengthSquared = abx * abx + aby * aby;
    if (lengthSquared == 0.0f)
        return 0.0f;
    // For ends (0, 0) and (10, 0), the point (5, 3) gives 50 / 100 = 0.5 and (20, 0) gives 2,
    // beyond the second end.
    return ((p.x - a.x) * abx + (p.y - a.y) * aby) / lengthSquared;
}

} // namespace Velto
