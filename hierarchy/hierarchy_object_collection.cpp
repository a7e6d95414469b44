#include "hierarchy/hierarchy_object_collection.h"

namespace Velto {

void CHierarchyObjectCollection::Append(const IHierarchyObjectCollection& other) {
    // Counted first: appending a collection to itself doubles it once.
    const std::size_t count = other.GetCount();
    objects_.reserve(objects_.size() + count);
    for (std::size_t index = 0; index < count; ++index)
        objects_.push_back(other.GetItem(index));
}

} // namespace Velto
