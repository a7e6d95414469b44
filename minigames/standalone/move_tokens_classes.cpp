/*
 * Adds three rows to the minigame class table, each pairing a class name with the StaticClassInfo
 * function that yields its type info.
 */
#include "minigames/standalone/move_tokens_classes.h"

#include "minigames/framework/minigames_objects_library.h"
#include "minigames/standalone/move_tokens_minigame.h"

namespace Velto {

void AddMoveTokensClassRows() {
    AddMinigameClassRows({
        {"CMoveTokensMGSlot", &CMoveTokensMGSlot::StaticClassInfo},
        {"CMoveTokensMGToken", &CMoveTokensMGToken::StaticClassInfo},
        {"CMoveTokensMinigame", &CMoveTokensMinigame::StaticClassInfo},
    });
}

} // namespace Velto
