#include "minigames/standalone/standalone_classes.h"

#include "minigames/framework/minigames_objects_library.h"
#include "minigames/standalone/gears_labyrinth_minigame.h"
#include "minigames/standalone/gears_labyrinth_pieces.h"
#include "minigames/standalone/linked_sliders_minigame.h"
#include "minigames/standalone/move_tokens_minigame.h"

namespace Velto {

void AddStandaloneClassRows() {
    AddMinigameClassRows({
        {"CGLPathpoint", &CGLPathpoint::StaticClassInfo},
        {"CGearsLabyrinthGear", &CGearsLabyrinthGear::StaticClassInfo},
        {"CGearsLabyrinthHandle", &CGearsLabyrinthHandle::StaticClassInfo},
        {"CGearsLabyrinthMinigame", &CGearsLabyrinthMinigame::StaticClassInfo},
        {"CLinkedSlider", &CLinkedSlider::StaticClassInfo},
        {"CLinkedSlidersMinigame", &CLinkedSlidersMinigame::StaticClassInfo},
        {"CMoveTokensMGSlot", &CMoveTokensMGSlot::StaticClassInfo},
        {"CMoveTokensMGToken", &CMoveTokensMGToken::StaticClassInfo},
        {"CMoveTokensMinigame", &CMoveTokensMinigame::StaticClassInfo},
    });
}

} // namespace Velto
