#include "minigames/labyrinths/labyrinths_classes.h"

#include "game/objects/game_objects_library.h"
#include "minigames/framework/minigames_objects_library.h"
#include "minigames/labyrinths/gears_labyrinth_gear_m2.h"
#include "minigames/labyrinths/gears_labyrinth_handle_m2.h"
#include "minigames/labyrinths/gears_labyrinth_minigame_m2.h"
#include "minigames/labyrinths/gl_pathpoint_m2.h"
#include "minigames/labyrinths/labyrinth_mg_token.h"
#include "minigames/labyrinths/labyrinth_minigame.h"

namespace Velto {

void RegisterLabyrinthClasses() {
    // After the evidence conditions, in the library's order.
    GameObjectsLibrary::AddLibraryRows("CEvidCollectedCondition", {
                                                                      &CGLPathpointM2::StaticClassInfo,
                                                                      &CLabyrinthMinigame::StaticClassInfo,
                                                                      &CLabyrinthMGToken::StaticClassInfo,
                                                                  });
}

void AddGearsLabyrinthM2ClassRows() {
    AddMinigameClassRows({{"CGearsLabyrinthMinigameM2", &CGearsLabyrinthMinigameM2::StaticClassInfo},
                          {"CGearsLabyrinthGearM2", &CGearsLabyrinthGearM2::StaticClassInfo},
                          {"CGearsLabyrinthGearM2ActivationSegment", &CGearsLabyrinthGearM2ActivationSegment::StaticClassInfo},
                          {"CGearsLabyrinthGearM2ConnectionData", &CGearsLabyrinthGearM2ConnectionData::StaticClassInfo},
                          {"CGearsLabyrinthHandleM2", &CGearsLabyrinthHandleM2::StaticClassInfo}});
}

} // namespace Velto
