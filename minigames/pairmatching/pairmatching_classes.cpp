/*
 * Hands the object library the class-info getters of the four pair-matching classes, placed by the
 * row name "CEvidCollectedCondition".
 */
#include "minigames/pairmatching/pairmatching_classes.h"

#include "game/objects/game_objects_library.h"
#include "minigames/pairmatching/pair_matching_mg_config.h"
#include "minigames/pairmatching/pair_matching_mg_element.h"
#include "minigames/pairmatching/pair_matching_mg_reshuffle_action.h"
#include "minigames/pairmatching/pair_matching_minigame.h"

namespace Velto {

void AddPairMatchingClassRows() {
    // The getters go in as function addresses and are not called here. A further pair-matching
    // class needs its own entry in this list to reach the library through this call.
    GameObjectsLibrary::AddLibraryRows("CEvidCollectedCondition", {
                                                                      &CPairMatchingMGConfig::StaticClassInfo,
                                                                      &CPairMatchingMGElement::StaticClassInfo,
                                                                      &CPairMatchingMinigame::StaticClassInfo,
                                                                      &CPairMatchingMGReshuffleAction::StaticClassInfo,
                                                                  });
}

} // namespace Velto
