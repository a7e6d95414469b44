/*
 * Forwards the console's tree questions to the objects themselves and keeps no state of its own.
 * AsHierarchyObject narrows an object to the hierarchy's kind; the other calls work on whatever
 * object they are given.
 */
#include "engine/hierarchy_console_tree.h"

#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object.h"
#include "reflection/rtti_cast.h"

namespace Velto {

std::shared_ptr<CRttiClass> CHierarchyConsoleTree::AsHierarchyObject(const std::shared_ptr<CRttiClass>& object) {
    return DynamicCast<CHierarchyObject>(object);
}

std::shared_ptr<CRttiClass> CHierarchyConsoleTree::GetParent(const CRttiClass& object) { return object.GetParent(); }

std::size_t CHierarchyConsoleTree::GetChildCount(const CRttiClass& object) { return object.GetChildCount(); }

std::shared_ptr<CRttiClass> CHierarchyConsoleTree::GetChild(const CRttiClass& object, std::size_t index) {
    return object.GetChild(index);
}

std::shared_ptr<CRttiClass> CHierarchyConsoleTree::FindChild(const CRttiClass& object, const std::string& name) {
    return object.FindChild(name);
}

void CHierarchyConsoleTree::SetHierarchyActive(const CRttiClass& object, bool active) {
    auto hierarchy = std::dynamic_pointer_cast<CHierarchy>(object.GetHierarchy());
    // An object outside a hierarchy, or one whose hierarchy is not a CHierarchy, leaves everything
    // as it was.
    if (!hierarchy)
        return;
    if (active)
        hierarchy->Activate();
    else
        hierarchy->Deactivate();
}

} // namespace Velto
