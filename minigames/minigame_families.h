#pragma once
// Every puzzle family's classes, in the order the program registers them: the framework's
// first, then each family's rows, the evidence board's and the labyrinths' among them. A saved
// game's bytes follow this order, so the program, the tests and the harnesses share it. The
// game's own classes come after, registered by the caller.
#include "game/deduction/deduction_classes.h"
#include "minigames/beams/beams_classes.h"
#include "minigames/block_rotation/block_rotation_classes.h"
#include "minigames/cables/cables_classes.h"
#include "minigames/colours/colours_classes.h"
#include "minigames/first_puzzles/first_puzzles_classes.h"
#include "minigames/flow/flow_classes.h"
#include "minigames/framework/minigames_objects_library.h"
#include "minigames/gears_on_pins/gears_on_pins_classes.h"
#include "minigames/gears_with_solutions/gears_with_solutions_classes.h"
#include "minigames/labyrinths/labyrinths_classes.h"
#include "minigames/lamps/lamps_classes.h"
#include "minigames/locks/locks_classes.h"
#include "minigames/magic_square/magic_square_classes.h"
#include "minigames/mahjong/mahjong_classes.h"
#include "minigames/matchmany/matchmany_classes.h"
#include "minigames/maze/maze_classes.h"
#include "minigames/mirrors/mirrors_classes.h"
#include "minigames/pack_a/pack_a_classes.h"
#include "minigames/pack_b/pack_b_classes.h"
#include "minigames/pairmatching/pairmatching_classes.h"
#include "minigames/rotation/rotation_classes.h"
#include "minigames/scrollable/scrollable_classes.h"
#include "minigames/shapes_fit/shapes_fit_classes.h"
#include "minigames/slider/slider_classes.h"
#include "minigames/sokoban/sokoban_classes.h"
#include "minigames/shapetracing/shapetracing_classes.h"
#include "minigames/standalone/standalone_classes.h"
#include "minigames/visit_once/visit_once_classes.h"

namespace Velto {

inline void RegisterMinigameFamilyClasses() {
    RegisterMinigameFrameworkClasses();
    AddFirstPuzzleClassRows();
    AddPackAClassRows();
    AddPackBClassRows();
    AddStandaloneClassRows();
    AddMagicSquareClassRows();
    AddVisitOnceClassRows();
    AddScrollableClassRows();
    AddMirrorsClassRows();
    AddCablesClassRows();
    AddColoursClassRows();
    AddShapesFitClassRows();
    RegisterDeductionClasses();
    RegisterLabyrinthClasses();
    AddLocksClassRows();
    AddBeamsClassRows();
    AddGearsOnPinsClassRows();
    AddGearsWithSolutionsClassRows();
    AddMazeClassRows();
    AddRotationClassRows();
    AddBlockRotationClassRows();
    AddSliderClassRows();
    AddSokobanClassRows();
    AddFlowClassRows();
    AddLampsClassRows();
    AddShapeTracingClassRows();
    AddMahjongClassRows();
    AddPairMatchingClassRows();
    AddMatchManyClassRows();
}

} // namespace Velto
