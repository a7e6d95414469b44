/*
 * Pairs the names of the three block-rotation classes with their StaticClassInfo functions and
 * hands them to the minigame class table; the functions are passed by address, not called here.
 */
#include "minigames/block_rotation/block_rotation_classes.h"

#include "minigames/block_rotation/block2.h"
#include "minigames/block_rotation/blocks2_minigame.h"
#include "minigames/block_rotation/blocks2_rotator.h"
#include "minigames/framework/minigames_objects_library.h"

namespace Velto {

void AddBlockRotationClassRows() {
    AddMinigameClassRows({
        {"CBlocks2Minigame", &CBlocks2Minigame::StaticClassInfo},
        {"CBlock2", &CBlock2::StaticClassInfo},
        {"CBlocks2Rotator", &CBlocks2Rotator::StaticClassInfo},
    });
}

} // namespace Velto
