/*
 * Adds the three sliding-block classes to the minigame class table, pairing each class name with
 * its StaticClassInfo function, whose address is handed over without being called here.
 */
#include "minigames/slider/slider_classes.h"

#include "minigames/framework/minigames_objects_library.h"
#include "minigames/slider/slider_block.h"
#include "minigames/slider/slider_board.h"
#include "minigames/slider/slider_minigame.h"

namespace Velto {

void AddSliderClassRows() {
    AddMinigameClassRows({
        {"CSliderBlock", &CSliderBlock::StaticClassInfo},
        {"CSliderBoard", &CSliderBoard::StaticClassInfo},
        {"CSliderMinigame", &CSliderMinigame::StaticClassInfo},
    });
}

} // namespace Velto
