#pragma once
// Every object of class T (or derived from it) in a subtree: the object itself first, then its
// children depth first in child order.
#include "hierarchy/hierarchy_object.h"
#include "reflection/rtti_cast.h"

#include <memory>
#include <vector>

namespace Velto {

template <class T>
void CollectSubtreeObjects(CHierarchyObject& object, std::vector<std::shared_ptr<T>>& out) {
    if (std::shared_ptr<T> match = DynamicCast<T>(object.GetSelf()))
        out.push_back(std::move(match));
    for (CHierarchyObject* child : object.GetChildren())
        if (child != nullptr)
            CollectSubtreeObjects<T>(*child, out);
}

} // namespace Velto
