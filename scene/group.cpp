/*
 * Updates the group's children through the base walk, then lets the group go idle when they all
 * are.
 */
#include "scene/group.h"

#include "reflection/class_registration.h"

namespace Velto {

VELTO_RTTI_CLASS(CGroup, CHierarchyObject, "CGroup", 0);

void CGroup::Update(float seconds) {
    CHierarchyObject::Update(seconds);
    MarkUpdateIdleIf<CGroup>([this] { return ChildrenIdle(); });
}

} // namespace Velto
