/*
 * Pairs the class names of the first puzzles with the functions that yield their type info and
 * adds all the rows in one call.
 */
#include "minigames/first_puzzles/first_puzzles_classes.h"

#include "minigames/first_puzzles/lock_button.h"
#include "minigames/first_puzzles/rotating_field.h"
#include "minigames/first_puzzles/rotating_fields_minigame.h"
#include "minigames/first_puzzles/switch_triangles_minigame.h"
#include "minigames/first_puzzles/switch_triangles_piece.h"
#include "minigames/framework/minigames_objects_library.h"

namespace Velto {

void AddFirstPuzzleClassRows() {
    // Each row holds the address of StaticClassInfo, not its result, so building the list asks for
    // no type info.
    AddMinigameClassRows({
        {"CLockButton", &CLockButton::StaticClassInfo},
        {"CRotatingField", &CRotatingField::StaticClassInfo},
        {"CRotatingFieldsMinigame", &CRotatingFieldsMinigame::StaticClassInfo},
        {"CSwitchTrianglesMinigame", &CSwitchTrianglesMinigame::StaticClassInfo},
        {"CSwitchTrianglesPiece", &CSwitchTrianglesPiece::StaticClassInfo},
    });
}

} // namespace Velto
