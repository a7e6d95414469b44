/*
 * Adds the move-mirrors minigame and its pieces to the shared class table in one call, pairing
 * each name with the function that returns its class info.
 */
#include "minigames/mirrors/mirrors_classes.h"

#include "minigames/framework/minigames_objects_library.h"
#include "minigames/mirrors/move_mirrors_box.h"
#include "minigames/mirrors/move_mirrors_emiter.h"
#include "minigames/mirrors/move_mirrors_minigame.h"
#include "minigames/mirrors/move_mirrors_mirror.h"
#include "minigames/mirrors/move_mirrors_target.h"

namespace Velto {

void AddMirrorsClassRows() {
    // The rows hold function addresses, so listing a class here does not yet call its
    // StaticClassInfo.
    AddMinigameClassRows({
        {"CMoveMirrorsMinigame", &CMoveMirrorsMinigame::StaticClassInfo},
        {"CMoveMirrorsMGBox", &CMoveMirrorsMGBox::StaticClassInfo},
        {"CMoveMirrorsMGEmiter", &CMoveMirrorsMGEmiter::StaticClassInfo},
        {"CMoveMirrorsMGTarget", &CMoveMirrorsMGTarget::StaticClassInfo},
        {"CMoveMirrorsMGMirror", &CMoveMirrorsMGMirror::StaticClassInfo},
    });
}

} // namespace Velto
