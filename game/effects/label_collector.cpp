/*
 * Walks a subtree recursively and appends shared pointers to its labels, so the list keeps them
 * alive; a null root adds nothing.
 */
#include "game/effects/label_collector.h"

#include "hierarchy/hierarchy_object.h"
#include "reflection/rtti_cast.h"
#include "widgets/label.h"

namespace Velto {

namespace {

void CollectLabelsFrom(CHierarchyObject& object, std::vector<std::shared_ptr<CLabel>>& out) {
    if (std::shared_ptr<CLabel> label = DynamicCast<CLabel>(object.GetSelf()))
        out.push_back(std::move(label));
    // Null children are skipped; the list is added to, so earlier content stays.
    for (CHierarchyObject* child : object.GetChildren())
        if (child != nullptr)
            CollectLabelsFrom(*child, out);
}

} // namespace

void CollectLabelsInSubtree(const std::shared_ptr<CHierarchyObject>& object, std::vector<std::shared_ptr<CLabel>>& out) {
    if (object)
        CollectLabelsFrom(*object, out);
}

} // namespace Velto
