#include "minigames/pack_a/pack_a_classes.h"

#include "minigames/framework/minigames_objects_library.h"
#include "minigames/pack_a/circular_labyrinth_minigame.h"

namespace Velto {

void AddPackAClassRows() {
    AddMinigameClassRows({
        {"CCircularLabyrinthObject", &CCircularLabyrinthObject::StaticClassInfo},
        {"CCircularLabyrinthBlockade", &CCircularLabyrinthBlockade::StaticClassInfo},
        {"CCircularLabyrinthLink", &CCircularLabyrinthLink::StaticClassInfo},
        {"CCircularLabyrinthEndPoint", &CCircularLabyrinthEndPoint::StaticClassInfo},
        {"CCircularLabyrinthBall", &CCircularLabyrinthBall::StaticClassInfo},
        {"CCircularLabyrinthBoard", &CCircularLabyrinthBoard::StaticClassInfo},
        {"CCircularLabyrinthMG", &CCircularLabyrinthMG::StaticClassInfo},
    });
}

} // namespace Velto
