/*
 * Finds an object's owner interface by run-time cross-cast; null gives null.
 */
#include "hierarchy/hierarchy_owner.h"

#include "hierarchy/hierarchy_object.h"

namespace Velto {

IHierarchyOwner* AsHierarchyOwner(CHierarchyObject* object) { return dynamic_cast<IHierarchyOwner*>(object); }

} // namespace Velto
