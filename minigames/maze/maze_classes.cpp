/*
 * Adds one row to the minigame class table: the maze's name and its class info function.
 */
#include "minigames/maze/maze_classes.h"

#include "minigames/framework/minigames_objects_library.h"
#include "minigames/maze/maze_minigame.h"

namespace Velto {

void AddMazeClassRows() {
    AddMinigameClassRows({
        {"CMazeMinigame", &CMazeMinigame::StaticClassInfo},
    });
}

} // namespace Velto
