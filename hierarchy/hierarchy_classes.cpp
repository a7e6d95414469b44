/*
 * Asks the four hierarchy classes for their class info, one after another, and then hands the
 * reflection layer the address of the field notification hook as its hierarchy hook.
 */
#include "hierarchy/hierarchy_classes.h"

#include "hierarchy/field_notification_hook.h"
#include "hierarchy/hierarchy_object.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "hierarchy/hierarchy_root.h"
#include "hierarchy/visible_object.h"
#include "reflection/hierarchy_hook.h"

namespace Velto {

void RegisterHierarchyClasses() {
    CHierarchyObject::StaticClassInfo();
    CHierarchyRoot::StaticClassInfo();
    CVisibleObject::StaticClassInfo();
    CHierarchyObject2D::StaticClassInfo();
    SetHierarchyHook(&GetFieldNotificationHook());
}

} // namespace Velto
