/*
 * Passes four class names to the minigame library's table, each with the address of its
 * StaticClassInfo function. Only the addresses are taken, so no type info is requested at this
 * point.
 */
#include "minigames/shapes_fit/shapes_fit_classes.h"

#include "minigames/framework/minigames_objects_library.h"
#include "minigames/shapes_fit/shapes_fit2_block.h"
#include "minigames/shapes_fit/shapes_fit2_block_set.h"
#include "minigames/shapes_fit/shapes_fit2_minigame.h"
#include "minigames/shapes_fit/shapes_fit_minigame.h"

namespace Velto {

void AddShapesFitClassRows() {
    // The rows are handed over in one call, in this order.
    AddMinigameClassRows({
        {"CShapesFitMinigame", &CShapesFitMinigame::StaticClassInfo},
        {"CShapesFit2Minigame", &CShapesFit2Minigame::StaticClassInfo},
        // The second form's pieces come after the library's own list.
        {"CShapesFit2Block", &CShapesFit2Block::StaticClassInfo},
        {"CShapesFit2BlockSet", &CShapesFit2BlockSet::StaticClassInfo},
    });
}

} // namespace Velto
