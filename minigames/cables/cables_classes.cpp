/*
 * Adds the cable puzzles' classes, both the grid kind and the slot kind with their plugs, links,
 * ropes and actions, to the shared table of minigame classes.
 */
#include "minigames/cables/cables_classes.h"

#include "minigames/cables/cable_connector.h"
#include "minigames/cables/cables2_connector.h"
#include "minigames/cables/cables2_link.h"
#include "minigames/cables/cables2_minigame.h"
#include "minigames/cables/cables2_slot.h"
#include "minigames/cables/cable_link.h"
#include "minigames/cables/cables_minigame.h"
#include "minigames/cables/insert_cable_action.h"
#include "minigames/cables/physics_cable_object.h"
#include "minigames/framework/minigames_objects_library.h"

namespace Velto {

void AddCablesClassRows() {
    // Each row pairs a class name with the address of its StaticClassInfo, not with a result, so
    // no class info is asked for at this point. A name must match the one its class registers
    // under.
    AddMinigameClassRows({
        {"CPhysicsCableObject", &CPhysicsCableObject::StaticClassInfo},
        {"CCablesMinigame", &CCablesMinigame::StaticClassInfo},
        {"CInsertCableAction", &CInsertCableAction::StaticClassInfo},
        {"CCableConnector", &CCableConnector::StaticClassInfo},
        {"CCableLink", &CCableLink::StaticClassInfo},
        {"CCables2Minigame", &CCables2Minigame::StaticClassInfo},
        {"CInsertCable2Action", &CInsertCable2Action::StaticClassInfo},
        {"CCables2MGLink", &CCables2MGLink::StaticClassInfo},
        {"CCables2MGConnector", &CCables2MGConnector::StaticClassInfo},
        {"CCables2MGSlot", &CCables2MGSlot::StaticClassInfo},
    });
}

} // namespace Velto
