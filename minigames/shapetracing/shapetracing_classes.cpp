/*
 * Gives the minigame class table three rows, each pairing a class name with its StaticClassInfo
 * function, which is passed as a pointer and not called here.
 */
#include "minigames/shapetracing/shapetracing_classes.h"

#include "minigames/framework/minigames_objects_library.h"
#include "minigames/shapetracing/grog_focus_object.h"
#include "minigames/shapetracing/grog_ladle_object.h"
#include "minigames/shapetracing/grog_minigame.h"

namespace Velto {

void AddShapeTracingClassRows() {
    AddMinigameClassRows({{"CGrogMinigame", &CGrogMinigame::StaticClassInfo},
                          {"CGrogFocusObject", &CGrogFocusObject::StaticClassInfo},
                          {"CGrogLadleObject", &CGrogLadleObject::StaticClassInfo}});
}

} // namespace Velto
