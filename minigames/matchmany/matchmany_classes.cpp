/*
 * Adds the match-many classes to the minigames library's table in a single call, each row pairing
 * a class name with the function that supplies its type information. It keeps no state of its own;
 * the names given here are what lets the rest of the program refer to these classes by string.
 */
#include "minigames/matchmany/matchmany_classes.h"

#include "minigames/framework/minigames_objects_library.h"
#include "minigames/matchmany/match_many_minigame.h"
#include "minigames/matchmany/mm_explosive_item.h"
#include "minigames/matchmany/mm_gem.h"
#include "minigames/matchmany/mm_ghost.h"
#include "minigames/matchmany/mm_ho_item_generator.h"
#include "minigames/matchmany/mm_ho_pick_item.h"
#include "minigames/matchmany/mm_is_tile_in_group_condition.h"
#include "minigames/matchmany/mm_launch_button.h"
#include "minigames/matchmany/mm_shuffle_button.h"
#include "minigames/matchmany/mm_object.h"
#include "minigames/matchmany/mm_obstacle.h"
#include "minigames/matchmany/mm_power_explosion.h"
#include "minigames/matchmany/mm_shield.h"
#include "minigames/matchmany/mm_texture.h"
#include "minigames/matchmany/mm_tile.h"

namespace Velto {

void AddMatchManyClassRows() {
    // The rows hold the addresses of the StaticClassInfo functions and do not call them. The
    // board's code uses some of the same spellings, such as "CMMObstacle" in BuildBarricades and
    // "CMMGem" in RemoveGroupAt, so renaming a class means changing those strings too.
    AddMinigameClassRows({
        {"CMatchManyMinigame", &CMatchManyMinigame::StaticClassInfo},
        {"CMMTile", &CMMTile::StaticClassInfo},
        {"CMMObject", &CMMObject::StaticClassInfo},
        {"CMMShield", &CMMShield::StaticClassInfo},
        {"CMMGem", &CMMGem::StaticClassInfo},
        {"CMMObstacle", &CMMObstacle::StaticClassInfo},
        {"CMMTexture", &CMMTexture::StaticClassInfo},
        {"CMMHOPickItem", &CMMHOPickItem::StaticClassInfo},
        {"CMMHOItemGenerator", &CMMHOItemGenerator::StaticClassInfo},
        {"CMMGhost", &CMMGhost::StaticClassInfo},
        {"CMMShuffleButton", &CMMShuffleButton::StaticClassInfo},
        {"CMMLaunchButton", &CMMLaunchButton::StaticClassInfo},
        {"CMMIsTileInGroupCondition", &CMMIsTileInGroupCondition::StaticClassInfo},
        {"CMMExplosiveItem", &CMMExplosiveItem::StaticClassInfo},
        {"CMMPowerExplosion", &CMMPowerExplosion::StaticClassInfo},
    });
}

} // namespace Velto
