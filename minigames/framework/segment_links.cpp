#include "minigames/framework/segment_links.h"

#include "hierarchy/hierarchy_object.h"

namespace Velto {

std::shared_ptr<SSegment> FindLinkWithEnd(const SegmentList& links, const CHierarchyObject* object) {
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

} // namespace Velto
