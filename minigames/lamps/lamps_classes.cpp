/*
 * Adds the lamps tile, lantern and minigame to the shared class table, each as a name with the
 * function that returns its type info.
 */
#include "minigames/lamps/lamps_classes.h"

#include "minigames/framework/minigames_objects_library.h"
#include "minigames/lamps/lamps_lantern.h"
#include "minigames/lamps/lamps_minigame.h"
#include "minigames/lamps/lamps_tile.h"

namespace Velto {

void AddLampsClassRows() {
    AddMinigameClassRows({
        {"CLampsTile", &CLampsTile::StaticClassInfo},
        {"CLampsLantern", &CLampsLantern::StaticClassInfo},
        {"CLampsMinigame", &CLampsMinigame::StaticClassInfo},
    });
}

} // namespace Velto
