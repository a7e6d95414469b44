#include "minigames/cables/cables_classes.h"

#include "minigames/cables/physics_cable_object.h"
#include "minigames/framework/minigames_objects_library.h"

namespace Velto {

void AddCablesClassRows() {
    AddMinigameClassRows({
        {"CPhysicsCableObject", &CPhysicsCableObject::StaticClassInfo},
    });
}

} // namespace Velto
