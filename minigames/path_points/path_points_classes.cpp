/*
 * Hands the minigame library one row, the name "CPathpoint" with its class-info getter.
 */
#include "minigames/path_points/path_points_classes.h"

#include "minigames/framework/minigames_objects_library.h"
#include "minigames/path_points/pathpoint.h"

namespace Velto {

void AddPathPointClassRows() { AddMinigameClassRows({{"CPathpoint", &CPathpoint::StaticClassInfo}}); }

} // namespace Velto
