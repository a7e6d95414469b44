#include "minigames/locks/locks_classes.h"

#include "minigames/framework/minigames_objects_library.h"
#include "minigames/locks/cipher_slide_field.h"

namespace Velto {

void AddLocksClassRows() {
    AddMinigameClassRows({
        {"CCipherSlideField", &CCipherSlideField::StaticClassInfo},
    });
}

} // namespace Velto
