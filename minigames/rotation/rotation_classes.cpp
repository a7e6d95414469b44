/*
 * Pairs the class names of the rotation puzzles with the functions that return their type
 * information and adds all the pairs to the shared minigames table in one call.
 */
#include "minigames/rotation/rotation_classes.h"

#include "minigames/framework/minigames_objects_library.h"
#include "minigames/rotation/adder_connector.h"
#include "minigames/rotation/adder_element.h"
#include "minigames/rotation/fish_minigame.h"
#include "minigames/rotation/lantern_minigame.h"
#include "minigames/rotation/snowdome_minigame.h"
#include "minigames/rotation/starfish_minigame.h"

namespace Velto {

void AddRotationClassRows() {
    // The rows hold the address of StaticClassInfo, not its result, so building the list calls
    // none of these functions. The text is the key a class is listed under.
    AddMinigameClassRows({
        {"CStarfishMinigame", &CStarfishMinigame::StaticClassInfo},
        {"CStarfishObject", &CStarfishObject::StaticClassInfo},
        {"CStarfishNotifier", &CStarfishNotifier::StaticClassInfo},
        {"CSnowdomeMinigame", &CSnowdomeMinigame::StaticClassInfo},
        {"CSnowdomeElement", &CSnowdomeElement::StaticClassInfo},
        {"CSnowdomeTextureSet", &CSnowdomeTextureSet::StaticClassInfo},
        {"CFishMinigame", &CFishMinigame::StaticClassInfo},
        {"CAdderElement", &CAdderElement::StaticClassInfo},
        {"CAdderConnector", &CAdderConnector::StaticClassInfo},
        {"CLanternMinigame", &CLanternMinigame::StaticClassInfo},
        {"CLanternPart", &CLanternPart::StaticClassInfo},
    });
}

} // namespace Velto
