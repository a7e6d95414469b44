/*
 * Adds one row for each lock class, pairing its name with the function that returns its class
 * info.
 */
#include "minigames/locks/locks_classes.h"

#include "minigames/framework/minigames_objects_library.h"
#include "minigames/locks/cipher_rotate_field.h"
#include "minigames/locks/cipher_slide_field.h"
#include "minigames/locks/cipher_slide_field2.h"
#include "minigames/locks/cipher_slide_root.h"
#include "minigames/locks/new_safe_lock_minigame.h"
#include "minigames/locks/safe_lock.h"

namespace Velto {

// The functions are passed as pointers and not called here. Each name repeats the one its class is
// declared with, so both must change together.
void AddLocksClassRows() {
    AddMinigameClassRows({
        {"CCipherSlideField", &CCipherSlideField::StaticClassInfo},
        {"CCipherSlideRoot", &CCipherSlideRoot::StaticClassInfo},
        {"CCipherSlideField2", &CCipherSlideField2::StaticClassInfo},
        {"CCipherRotateField", &CCipherRotateField::StaticClassInfo},
        {"CNewSafeLockMinigame", &CNewSafeLockMinigame::StaticClassInfo},
        {"CSafeLock", &CSafeLock::StaticClassInfo},
    });
}

} // namespace Velto
