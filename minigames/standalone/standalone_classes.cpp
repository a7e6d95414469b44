#include "minigames/standalone/standalone_classes.h"

#include "minigames/framework/minigames_objects_library.h"
#include "minigames/standalone/toggle_linked_buttons_minigame.h"

namespace Velto {

void AddStandaloneMinigameClassRows() {
    AddMinigameClassRows({
        {"CToggleLinkedButtonsMinigame", &CToggleLinkedButtonsMinigame::StaticClassInfo},
        {"CLinkedToggleButton", &CLinkedToggleButton::StaticClassInfo},
    });
}

} // namespace Velto
