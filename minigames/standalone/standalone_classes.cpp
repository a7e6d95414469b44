#include "minigames/standalone/standalone_classes.h"

#include "minigames/framework/minigames_objects_library.h"
#include "minigames/standalone/linked_sliders_minigame.h"
#include "minigames/standalone/move_tokens_minigame.h"

namespace Velto {

void AddStandaloneClassRows() {
    AddMinigameClassRows({
        {"CLinkedSlider", &CLinkedSlider::StaticClassInfo},
        {"CLinkedSlidersMinigame", &CLinkedSlidersMinigame::StaticClassInfo},
        {"CMoveTokensMGSlot", &CMoveTokensMGSlot::StaticClassInfo},
        {"CMoveTokensMGToken", &CMoveTokensMGToken::StaticClassInfo},
        {"CMoveTokensMinigame", &CMoveTokensMinigame::StaticClassInfo},
    });
}

} // namespace Velto
