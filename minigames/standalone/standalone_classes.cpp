#include "minigames/standalone/standalone_classes.h"

#include "minigames/framework/minigames_objects_library.h"
#include "minigames/standalone/shooting_range_minigame.h"
#include "minigames/standalone/toggle_linked_buttons_minigame.h"

namespace Velto {

void AddStandaloneMinigameClassRows() {
    AddMinigameClassRows({
        {"CShootingArea", &CShootingArea::StaticClassInfo},
        {"CCowboyRow", &CCowboyRow::StaticClassInfo},
        {"CCowboy", &CCowboy::StaticClassInfo},
        {"CShootingRangeMinigame", &CShootingRangeMinigame::StaticClassInfo},
        {"CToggleLinkedButtonsMinigame", &CToggleLinkedButtonsMinigame::StaticClassInfo},
        {"CLinkedToggleButton", &CLinkedToggleButton::StaticClassInfo},
    });
}

} // namespace Velto
