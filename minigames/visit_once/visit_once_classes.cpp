/*
 * Registers the minigame, slot and token classes as pairs of a name and the address of
 * StaticClassInfo, so no class info is requested by this function itself.
 */
#include "minigames/visit_once/visit_once_classes.h"

#include "minigames/framework/minigames_objects_library.h"
#include "minigames/visit_once/visit_once_minigame.h"
#include "minigames/visit_once/visit_once_slot.h"
#include "minigames/visit_once/visit_once_token.h"

namespace Velto {

void AddVisitOnceClassRows() {
    AddMinigameClassRows({
        {"CVisitOnceMinigame", &CVisitOnceMinigame::StaticClassInfo},
        {"CVisitOnceMGSlot", &CVisitOnceMGSlot::StaticClassInfo},
        {"CVisitOnceMGToken", &CVisitOnceMGToken::StaticClassInfo},
    });
}

} // namespace Velto
