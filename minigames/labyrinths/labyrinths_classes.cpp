/*
 * Adds the labyrinth classes to the game's object library in one call. It hands over the accessors
 * of their type information, not objects, in a fixed order, together with the name of the class
 * they are placed after. No state is kept here and no result is returned.
 */
#include "minigames/labyrinths/labyrinths_classes.h"

#include "game/objects/game_objects_library.h"
#include "minigames/labyrinths/gears_labyrinth_gear_m2.h"
#include "minigames/labyrinths/gears_labyrinth_handle_m2.h"
#include "minigames/labyrinths/gears_labyrinth_minigame_m2.h"
#include "minigames/labyrinths/gl_pathpoint_m2.h"
#include "minigames/labyrinths/labyrinth_mg_token.h"
#include "minigames/labyrinths/labyrinth_minigame.h"
#include "minigames/labyrinths/tree_relief_mg_ball.h"
#include "minigames/labyrinths/tree_relief_mg_labyrinth.h"
#include "minigames/labyrinths/tree_relief_mg_wall.h"
#include "minigames/labyrinths/tree_relief_minigame.h"

namespace Velto {

// The class named by the string belongs to the evidence rows, which is why those have to be added
// first. The order of the entries carries meaning, so a new class goes at its place in the
// library's order, not simply at the end. The accessors are passed by address; this function
// itself reads no type information. The ball and its home have separate rows although they share a
// source file, as each is a class of its own.
void RegisterLabyrinthClasses() {
    // After the evidence conditions, in the library's order; the gear's activation segments
    // and connection data come along with the gear.
    GameObjectsLibrary::AddLibraryRows("CEvidCollectedCondition", {
                                                                      &CTreeReliefMGBallHome::StaticClassInfo,
                                                                      &CTreeReliefMGGap::StaticClassInfo,
                                                                      &CTreeReliefMGWall::StaticClassInfo,
                                                                      &CTreeReliefMGBall::StaticClassInfo,
                                                                      &CTreeReliefMinigame::StaticClassInfo,
                                                                      &CTreeReliefMGLabyrinth::StaticClassInfo,
                                                                      &CGLPathpointM2::StaticClassInfo,
                                                                      &CGearsLabyrinthGearM2::StaticClassInfo,
                                                                      &CGearsLabyrinthGearM2ActivationSegment::StaticClassInfo,
                                                                      &CGearsLabyrinthGearM2ConnectionData::StaticClassInfo,
                                                                      &CGearsLabyrinthHandleM2::StaticClassInfo,
                                                                      &CGearsLabyrinthMinigameM2::StaticClassInfo,
                                                                      &CLabyrinthMinigame::StaticClassInfo,
                                                                      &CLabyrinthMGToken::StaticClassInfo,
                                                                  });
}

} // namespace Velto
