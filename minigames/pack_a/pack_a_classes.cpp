#include "minigames/pack_a/pack_a_classes.h"

#include "minigames/framework/minigames_objects_library.h"
#include "minigames/pack_a/ball_drop_minigame.h"

namespace Velto {

void AddPackAClassRows() {
    AddMinigameClassRows({
        {"CBallDropMinigame", &CBallDropMinigame::StaticClassInfo},
        {"CBDBlocksRow", &CBDBlocksRow::StaticClassInfo},
        {"CBDBall", &CBDBall::StaticClassInfo},
        {"CBDControllButton", &CBDControllButton::StaticClassInfo},
    });
}

} // namespace Velto
