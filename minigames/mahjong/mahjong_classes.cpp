/*
 * Adds a row for each mahjong class to the shared minigame table; a row pairs the class name with
 * the address of its StaticClassInfo function, which is not called here.
 */
#include "minigames/mahjong/mahjong_classes.h"

#include "minigames/framework/minigames_objects_library.h"
#include "minigames/mahjong/mahjong_minigame.h"
#include "minigames/mahjong/mahjong_piece.h"
#include "minigames/mahjong/mahjong_piece_type.h"
#include "minigames/mahjong/mahjong_shuffle_button.h"

namespace Velto {

void AddMahjongClassRows() {
    AddMinigameClassRows({
        {"CMahjongMinigame", &CMahjongMinigame::StaticClassInfo},
        {"CMahjongPiece", &CMahjongPiece::StaticClassInfo},
        {"CMahjongPieceType", &CMahjongPieceType::StaticClassInfo},
        {"CMahjongShuffleButton", &CMahjongShuffleButton::StaticClassInfo},
    });
}

} // namespace Velto
