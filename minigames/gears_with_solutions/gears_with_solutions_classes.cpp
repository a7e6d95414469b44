#include "minigames/gears_with_solutions/gears_with_solutions_classes.h"

#include "minigames/framework/minigames_objects_library.h"
#include "minigames/gears_with_solutions/gear.h"
#include "minigames/gears_with_solutions/gears_with_solutions_minigame.h"
#include "minigames/path_points/path_points_classes.h"

namespace Velto {

void AddGearsWithSolutionsClassRows() {
    AddPathPointClassRows();
    AddMinigameClassRows({
        {"CGearsMinigame", &CGearsMinigame::StaticClassInfo},
        {"CGear", &CGear::StaticClassInfo},
    });
}

} // namespace Velto
