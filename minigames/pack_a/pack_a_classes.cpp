/*
 * Hands the minigame framework a table that pairs class names with the functions returning their
 * type info. The headers above the table supply the class declarations that its rows refer to, so
 * a new class in this pack needs both its include and its row.
 */
#include "minigames/pack_a/pack_a_classes.h"

#include "minigames/framework/minigames_objects_library.h"
#include "minigames/pack_a/catch_prey_minigame.h"
#include "minigames/pack_a/check_solution_minigame.h"
#include "minigames/pack_a/ho_minigame.h"
#include "minigames/pack_a/ladder_minigame.h"
#include "minigames/pack_a/circular_labyrinth_minigame.h"
#include "minigames/pack_a/ball_drop_minigame.h"
#include "minigames/pack_a/harbor_minigame.h"
#include "minigames/pack_a/intersecting_circles_minigame.h"
#include "minigames/pack_a/jumping_blocks_minigame.h"
#include "minigames/pack_a/book_case_minigame.h"
#include "minigames/pack_a/jigsaw_minigame.h"
#include "minigames/pack_a/automat_minigame.h"
#include "minigames/pack_a/buttons2_minigame.h"
#include "minigames/pack_a/buttons_minigame.h"
#include "minigames/pack_a/crossed_wires_minigame.h"
#include "minigames/pack_a/battery_minigame.h"
#include "minigames/pack_a/digit_mask.h"
#include "minigames/pack_a/collect_money_minigame.h"
#include "minigames/pack_a/door_lock_minigame.h"
#include "minigames/pack_a/basement_safe_minigame.h"
#include "minigames/pack_a/door_puzzle_minigame.h"
#include "minigames/pack_a/blocks_minigame.h"
#include "minigames/pack_a/find_path_minigame.h"
#include "minigames/pack_a/chapel_minigame.h"
#include "minigames/pack_a/dice_minigame.h"
#include "minigames/pack_a/gears_and_story_minigame.h"
#include "minigames/pack_a/map_minigame.h"
#include "minigames/pack_a/match_minigame.h"

namespace Velto {

// Submits the whole pack in a single call and keeps no record of having run, so a second call
// passes the same rows again. The rows are not limited to minigames: pieces that live on a board
// have their own rows too. CMapMGDestination, for example, derives from CHierarchyObject rather
// than CBaseMinigame and is listed beside CMapMinigame. When a minigame gains a new piece class
// with its own StaticClassInfo, that class needs a separate row, because the row of the minigame
// does not cover it.
void AddPackAClassRows() {
    // Each row stores the address of a static StaticClassInfo, not its result, so building the
    // list calls none of them and creates no type info by itself. The compiler checks the function
    // but not the text next to it: a misspelt name still builds, while a StaticClassInfo without a
    // definition fails at link time. Keep the text equal to the name the class gives in its own
    // registration; the CMatchMinigame row, for instance, repeats the string passed to
    // VELTO_RTTI_CLASS in match_minigame.cpp. When copying a row, change both halves, or one name
    // will lead to the type info of another class.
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
        {"CHarborMinigame", &CHarborMinigame::StaticClassInfo},
        {"CHarbor", &CHarbor::StaticClassInfo},
        {"CHarborMGShip", &CHarborMGShip::StaticClassInfo},
        {"CJumpingBlocksMinigame", &CJumpingBlocksMinigame::StaticClassInfo},
        {"CJumpingBlocksBoard", &CJumpingBlocksBoard::StaticClassInfo},
        {"CJumpingBlock", &CJumpingBlock::StaticClassInfo},
        {"CIntersectingCirclesMinigame", &CIntersectingCirclesMinigame::StaticClassInfo},
        {"CCirclesMinigameElement", &CCirclesMinigameElement::StaticClassInfo},
        {"CJigsawMGPiece", &CJigsawMGPiece::StaticClassInfo},
        {"CJigsawMinigame", &CJigsawMinigame::StaticClassInfo},
        {"CBookCaseMinigame", &CBookCaseMinigame::StaticClassInfo},
        {"CAutomatJoystick", &CAutomatJoystick::StaticClassInfo},
        {"CAutomatMinigame", &CAutomatMinigame::StaticClassInfo},
        {"CCrossedWiresMGElement", &CCrossedWiresMGElement::StaticClassInfo},
        {"CCrossedWiresMGButton", &CCrossedWiresMGButton::StaticClassInfo},
        {"CCrossedWiresMinigame", &CCrossedWiresMinigame::StaticClassInfo},
        {"CButtonsMinigame", &CButtonsMinigame::StaticClassInfo},
        {"CButtons2Toggle", &CButtons2Toggle::StaticClassInfo},
        {"CButtons2Minigame", &CButtons2Minigame::StaticClassInfo},
        {"CDoorLockMinigame", &CDoorLockMinigame::StaticClassInfo},
        {"CBasementSafeMinigame", &CBasementSafeMinigame::StaticClassInfo},
        {"CBasementSafeMGRotateAction", &CBasementSafeMGRotateAction::StaticClassInfo},
        {"CBasementSafeMGUndoAction", &CBasementSafeMGUndoAction::StaticClassInfo},
        {"CDoorPuzzleMinigame", &CDoorPuzzleMinigame::StaticClassInfo},
        {"CCollectMoneyMinigame", &CCollectMoneyMinigame::StaticClassInfo},
        {"CBatteryMinigame", &CBatteryMinigame::StaticClassInfo},
        {"CBatteryLink", &CBatteryLink::StaticClassInfo},
        {"CDigitMask", &CDigitMask::StaticClassInfo},
        {"CBlocksMinigame", &CBlocksMinigame::StaticClassInfo},
        {"CBlock", &CBlock::StaticClassInfo},
        {"CBlocksRotator", &CBlocksRotator::StaticClassInfo},
        {"CFindPathMinigame", &CFindPathMinigame::StaticClassInfo},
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
