#include "hierarchy/hierarchy_classes.h"

#include "hierarchy/field_notification_hook.h"
#include "hierarchy/hierarchy_object.h"
#include "hierarchy/hierarchy_root.h"
#include "reflection/hierarchy_hook.h"

namespace Velto {

void RegisterHierarchyClasses() {
    CHierarchyObject::StaticClassInfo();
    CHierarchyRoot::StaticClassInfo();
    SetHierarchyHook(&GetFieldNotificationHook());
}

} // namespace Velto
