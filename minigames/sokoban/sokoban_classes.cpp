/*
 * Gives the minigames class table one row per sokoban class, pairing the class name with the
 * address of its StaticClassInfo. The function is passed and not called, so building the list asks
 * for no type info.
 */
#include "minigames/sokoban/sokoban_classes.h"

#include "minigames/framework/minigames_objects_library.h"
#include "minigames/sokoban/sokoban_board.h"
#include "minigames/sokoban/sokoban_cell.h"
#include "minigames/sokoban/sokoban_minigame.h"
#include "minigames/sokoban/sokoban_object.h"
#include "minigames/sokoban/sokoban_trap.h"

namespace Velto {

void AddSokobanClassRows() {
    AddMinigameClassRows({
        {"CSokobanObject", &CSokobanObject::StaticClassInfo},
        {"CSokobanBlock", &CSokobanBlock::StaticClassInfo},
        {"CSokobanPlayer", &CSokobanPlayer::StaticClassInfo},
        {"CSokobanCell", &CSokobanCell::StaticClassInfo},
        {"CSokobanBoard", &CSokobanBoard::StaticClassInfo},
        {"CSokobanTrap", &CSokobanTrap::StaticClassInfo},
        {"CSokobanMinigame", &CSokobanMinigame::StaticClassInfo},
    });
}

} // namespace Velto
