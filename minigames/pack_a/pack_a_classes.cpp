#include "minigames/pack_a/pack_a_classes.h"

#include "minigames/framework/minigames_objects_library.h"
#include "minigames/pack_a/catch_prey_minigame.h"
#include "minigames/pack_a/check_solution_minigame.h"
#include "minigames/pack_a/ho_minigame.h"
#include "minigames/pack_a/ladder_minigame.h"
#include "minigames/pack_a/circular_labyrinth_minigame.h"
#include "minigames/pack_a/ball_drop_minigame.h"
#include "minigames/pack_a/chapel_minigame.h"
#include "minigames/pack_a/dice_minigame.h"
#include "minigames/pack_a/gears_and_story_minigame.h"
#include "minigames/pack_a/map_minigame.h"
#include "minigames/pack_a/match_minigame.h"

namespace Velto {

void AddPackAClassRows() {
    AddMinigameClassRows({
        {"CHOMinigame", &CHOMinigame::StaticClassInfo},
        {"CLadderMinigame", &CLadderMinigame::StaticClassInfo},
        {"CCheckSolutionMinigame", &CCheckSolutionMinigame::StaticClassInfo},
        {"CCatchPreyBlock", &CCatchPreyBlock::StaticClassInfo},
        {"CCatchPreyMinigame", &CCatchPreyMinigame::StaticClassInfo},
        {"CCircularLabyrinthObject", &CCircularLabyrinthObject::StaticClassInfo},
        {"CCircularLabyrinthBlockade", &CCircularLabyrinthBlockade::StaticClassInfo},
        {"CCircularLabyrinthLink", &CCircularLabyrinthLink::StaticClassInfo},
        {"CCircularLabyrinthEndPoint", &CCircularLabyrinthEndPoint::StaticClassInfo},
        {"CCircularLabyrinthBall", &CCircularLabyrinthBall::StaticClassInfo},
        {"CCircularLabyrinthBoard", &CCircularLabyrinthBoard::StaticClassInfo},
        {"CCircularLabyrinthMG", &CCircularLabyrinthMG::StaticClassInfo},
        {"CBallDropMinigame", &CBallDropMinigame::StaticClassInfo},
        {"CBDBlocksRow", &CBDBlocksRow::StaticClassInfo},
        {"CBDBall", &CBDBall::StaticClassInfo},
        {"CBDControllButton", &CBDControllButton::StaticClassInfo},
        {"CChapelMinigame", &CChapelMinigame::StaticClassInfo},
        {"CMatchMinigame", &CMatchMinigame::StaticClassInfo},
        {"CDiceObject", &CDiceObject::StaticClassInfo},
        {"CDiceLink", &CDiceLink::StaticClassInfo},
        {"CDiceMinigame", &CDiceMinigame::StaticClassInfo},
        {"CMapMGDestination", &CMapMGDestination::StaticClassInfo},
        {"CMapMinigame", &CMapMinigame::StaticClassInfo},
        {"CGearsAndStoryMinigame", &CGearsAndStoryMinigame::StaticClassInfo},
        {"CGearGAS", &CGearGAS::StaticClassInfo},
        {"CGearButtonGAS", &CGearButtonGAS::StaticClassInfo},
        {"CStoryPartGAS", &CStoryPartGAS::StaticClassInfo},
    });
}

} // namespace Velto
