#include "minigames/gears_on_pins/gears_on_pins_classes.h"

#include "minigames/framework/minigames_objects_library.h"
#include "minigames/gears_on_pins/change_gear_locked_action.h"
#include "minigames/gears_on_pins/gear_object.h"
#include "minigames/gears_on_pins/gear_pin.h"
#include "minigames/gears_on_pins/gear_put_down_area.h"
#include "minigames/gears_on_pins/gears_minigame.h"
#include "minigames/gears_on_pins/invitation_minigame.h"
#include "minigames/gears_on_pins/invitation_pin.h"

namespace Velto {

void AddGearsOnPinsClassRows() {
    AddMinigameClassRows({
        {"CGear2Object", &CGear2Object::StaticClassInfo},
        {"CGears2Minigame", &CGears2Minigame::StaticClassInfo},
        {"CGear2Pin", &CGear2Pin::StaticClassInfo},
        {"CGear2PutDownArea", &CGear2PutDownArea::StaticClassInfo},
        {"CGears2MGChangeGearLockedAction", &CGears2MGChangeGearLockedAction::StaticClassInfo},
        {"CGears3Object", &CGears3Object::StaticClassInfo},
        {"CGears3Minigame", &CGears3Minigame::StaticClassInfo},
        {"CGears3Pin", &CGears3Pin::StaticClassInfo},
        {"CGears3PutDownArea", &CGears3PutDownArea::StaticClassInfo},
        {"CGears3MGChangeGearLockedAction", &CGears3MGChangeGearLockedAction::StaticClassInfo},
        {"CInvitationMinigame", &CInvitationMinigame::StaticClassInfo},
        {"CInvitationPin", &CInvitationPin::StaticClassInfo},
        {"CInvitationGear", &CInvitationGear::StaticClassInfo},
    });
}

} // namespace Velto
