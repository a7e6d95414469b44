/*
 * Registers the puzzle and its strip as pairs of class name and class info getter; the getters are
 * passed as pointers, not called here.
 */
#include "minigames/scrollable/scrollable_classes.h"

#include "minigames/framework/minigames_objects_library.h"
#include "minigames/scrollable/match_scrollable_parts_minigame.h"
#include "minigames/scrollable/scrollable_part.h"

namespace Velto {

void AddScrollableClassRows() {
    AddMinigameClassRows({
        {"CMatchScrollablePartsMinigame", &CMatchScrollablePartsMinigame::StaticClassInfo},
        {"CScrollablePart", &CScrollablePart::StaticClassInfo},
    });
}

} // namespace Velto
