/*
 * Registers the do-nothing handler base with the class system by name.
 */
#include "game/items2/inventory_event_handler.h"

#include "reflection/class_registration.h"

namespace Velto {

VELTO_RTTI_CLASS(CInventoryEventHandler, CHierarchyObject, "CInventoryEventHandler", 0);

} // namespace Velto
