/*
 * Hands over two rows that pair a class name with the address of its StaticClassInfo, so no class
 * info is fetched by this call itself.
 */
#include "minigames/magic_square/magic_square_classes.h"

#include "minigames/framework/minigames_objects_library.h"
#include "minigames/magic_square/magic_square_element.h"
#include "minigames/magic_square/magic_square_minigame.h"

namespace Velto {

void AddMagicSquareClassRows() {
    AddMinigameClassRows({
        {"CMagicSquareMinigame", &CMagicSquareMinigame::StaticClassInfo},
        {"CMagicSquareMGElement", &CMagicSquareMGElement::StaticClassInfo},
    });
}

} // namespace Velto
