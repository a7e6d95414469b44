#include "minigames/sokoban/sokoban_classes.h"

#include "minigames/framework/minigames_objects_library.h"
#include "minigames/sokoban/sokoban_board.h"
#include "minigames/sokoban/sokoban_cell.h"
#include "minigames/sokoban/sokoban_object.h"

namespace Velto {

void AddSokobanClassRows() {
    AddMinigameClassRows({
        {"CSokobanObject", &CSokobanObject::StaticClassInfo},
        {"CSokobanBlock", &CSokobanBlock::StaticClassInfo},
        {"CSokobanPlayer", &CSokobanPlayer::StaticClassInfo},
        {"CSokobanCell", &CSokobanCell::StaticClassInfo},
        {"CSokobanBoard", &CSokobanBoard::StaticClassInfo},
    });
}

} // namespace Velto
