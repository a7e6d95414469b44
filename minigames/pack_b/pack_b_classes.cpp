/*
 * Ties class names, written as strings, to the StaticClassInfo member of the class with the same
 * name and hands these rows to the minigames library. The one function first lets the path point
 * code add its own rows, then passes the pack's rows in a single list to AddMinigameClassRows. A
 * row holds the address of StaticClassInfo and does not call it, so building the list creates no
 * class information by itself. The long run of includes is needed because naming a member of a
 * class takes its full definition. No state is kept here.
 */
#include "minigames/pack_b/pack_b_classes.h"

#include "minigames/framework/minigames_objects_library.h"
#include "minigames/pack_b/memo_gate_minigame.h"
#include "minigames/pack_b/memo_gem.h"
#include "minigames/pack_b/memo_minigame.h"
#include "minigames/pack_b/meter_minigame.h"
#include "minigames/pack_b/padlock_minigame.h"
#include "minigames/pack_b/picklock_minigame.h"
#include "minigames/pack_b/picross_minigame.h"
#include "minigames/pack_b/place_and_toggle_minigame.h"
#include "minigames/pack_b/positions_minigame.h"
#include "minigames/pack_b/portal_minigame.h"
#include "minigames/pack_b/relief_minigame.h"
#include "minigames/pack_b/riddle_minigame.h"
#include "minigames/pack_b/rings_minigame.h"
#include "minigames/pack_b/rolling_balls_minigame.h"
#include "minigames/pack_b/rotating_icons_minigame.h"
#include "minigames/pack_b/separate_minigame.h"
#include "minigames/pack_b/sequence_minigame.h"
#include "minigames/pack_b/sequence_object.h"
#include "minigames/pack_b/statue_minigame.h"
#include "minigames/pack_b/swap_neighbours_minigame.h"
#include "minigames/pack_b/swap_objects_minigame.h"
#include "minigames/pack_b/swap_similar_minigame.h"
#include "minigames/pack_b/switchable_mosaic_minigame.h"
#include "minigames/pack_b/symbols_minigame.h"
#include "minigames/pack_b/tableware_minigame.h"
#include "minigames/pack_b/telescope_minigame.h"
#include "minigames/pack_b/trap_door_minigame.h"
#include "minigames/pack_b/untangle_minigame.h"
#include "minigames/pack_b/vending_machine_minigame.h"
#include "minigames/path_points/path_points_classes.h"

namespace Velto {

// Nothing is returned, so a caller is not told whether a row was accepted. There is also no guard
// against a second call, which would pass the same rows again. A new minigame needs its header
// included above and a row for its helper classes as well as for the minigame itself: the padlock,
// for example, has four rows, for the minigame, the dial, the piece and the button.
void AddPackBClassRows() {
    // The path point rows go in ahead of the pack's own and within the same call, so whoever adds
    // pack B does not have to add them separately.
    AddPathPointClassRows();
    // The string in a row is spelt exactly like the class beside it, and the padlock and picklock
    // classes give the same spelling to VELTO_RTTI_CLASS. The compiler checks the member but not
    // the string: a row that pairs "CMeter" with &CMeterSlider::StaticClassInfo would still build
    // and would put the wrong class under that name. When a class is renamed, its identifier, the
    // string here and the one in its own source have to be changed together.
    AddMinigameClassRows({
        {"CPadlockMinigame", &CPadlockMinigame::StaticClassInfo},
        {"CPadlockObject", &CPadlockObject::StaticClassInfo},
        {"CPadlockPiece", &CPadlockPiece::StaticClassInfo},
        {"CPadlockButton", &CPadlockButton::StaticClassInfo},
        {"CMemoMinigame", &CMemoMinigame::StaticClassInfo},
        {"CMemoGem", &CMemoGem::StaticClassInfo},
        {"CMemoGateMinigame", &CMemoGateMinigame::StaticClassInfo},
        {"CRotatingIcon", &CRotatingIcon::StaticClassInfo},
        {"CRotateButton", &CRotateButton::StaticClassInfo},
        {"CRotationStopPoint", &CRotationStopPoint::StaticClassInfo},
        {"CRotatingIconsMinigame", &CRotatingIconsMinigame::StaticClassInfo},
        {"CRBObject", &CRBObject::StaticClassInfo},
        {"CRBObstacle", &CRBObstacle::StaticClassInfo},
        {"CRBBall", &CRBBall::StaticClassInfo},
        {"CRBFinishPoint", &CRBFinishPoint::StaticClassInfo},
        {"CRBMoveButton", &CRBMoveButton::StaticClassInfo},
        {"CRollingBallsMinigame", &CRollingBallsMinigame::StaticClassInfo},
        {"CSequenceMinigame", &CSequenceMinigame::StaticClassInfo},
        {"CSequenceList", &CSequenceList::StaticClassInfo},
        {"CSequenceObject", &CSequenceObject::StaticClassInfo},
        {"CSequenceObject2", &CSequenceObject2::StaticClassInfo},
        {"CSwapSimilarMGElement", &CSwapSimilarMGElement::StaticClassInfo},
        {"CSwapSimilarMinigame", &CSwapSimilarMinigame::StaticClassInfo},
        {"CPositionsMinigame", &CPositionsMinigame::StaticClassInfo},
        {"CPositionsMinigameElement", &CPositionsMinigameElement::StaticClassInfo},
        {"CPositionMGCheckStateAction", &CPositionMGCheckStateAction::StaticClassInfo},
        {"CSwapObjectsMinigame", &CSwapObjectsMinigame::StaticClassInfo},
        {"CSwapObject", &CSwapObject::StaticClassInfo},
        {"CSwapObjectSlot", &CSwapObjectSlot::StaticClassInfo},
        {"CPicrossMinigame", &CPicrossMinigame::StaticClassInfo},
        {"CPlaceAndToggleMinigame", &CPlaceAndToggleMinigame::StaticClassInfo},
        {"CPlaceAndToggleMinigameElement", &CPlaceAndToggleMinigameElement::StaticClassInfo},
        {"CPlaceAndToggleMinigameElContainer", &CPlaceAndToggleMinigameElContainer::StaticClassInfo},
        {"CSymbolsMinigame", &CSymbolsMinigame::StaticClassInfo},
        {"CSwapNeighboursMGElement", &CSwapNeighboursMGElement::StaticClassInfo},
        {"CSwapNeighboursMinigame", &CSwapNeighboursMinigame::StaticClassInfo},
        {"CPortalPiece", &CPortalPiece::StaticClassInfo},
        {"CPortalMinigame", &CPortalMinigame::StaticClassInfo},
        {"CReliefMinigame", &CReliefMinigame::StaticClassInfo},
        {"CRingsMinigame", &CRingsMinigame::StaticClassInfo},
        {"CUntangledKnot", &CUntangledKnot::StaticClassInfo},
        {"CUntangledThread", &CUntangledThread::StaticClassInfo},
        {"CUntangleMinigame", &CUntangleMinigame::StaticClassInfo},
        {"CTrapDoorMinigame", &CTrapDoorMinigame::StaticClassInfo},
        {"CMosaicMGPiece", &CMosaicMGPiece::StaticClassInfo},
        {"CSwitchableMosaicMinigame", &CSwitchableMosaicMinigame::StaticClassInfo},
        {"CSeparateMGGameArea", &CSeparateMGGameArea::StaticClassInfo},
        {"CSeparateMGGroupingObject", &CSeparateMGGroupingObject::StaticClassInfo},
        {"CSeparateMGFloatingObject", &CSeparateMGFloatingObject::StaticClassInfo},
        {"CSeparateMinigame", &CSeparateMinigame::StaticClassInfo},
        {"CTelescopeMinigame", &CTelescopeMinigame::StaticClassInfo},
        {"CStatueMinigame", &CStatueMinigame::StaticClassInfo},
        {"CStatueObject", &CStatueObject::StaticClassInfo},
        {"CStatueObjectSlot", &CStatueObjectSlot::StaticClassInfo},
        {"CMeter", &CMeter::StaticClassInfo},
        {"CMeterSlider", &CMeterSlider::StaticClassInfo},
        {"CMeterMinigame", &CMeterMinigame::StaticClassInfo},
        {"CVendingMachineShelf", &CVendingMachineShelf::StaticClassInfo},
        {"CVendingMachineMinigame", &CVendingMachineMinigame::StaticClassInfo},
        {"CPicklockMinigame", &CPicklockMinigame::StaticClassInfo},
        {"CRiddleLetter", &CRiddleLetter::StaticClassInfo},
        {"CWordRiddle", &CWordRiddle::StaticClassInfo},
        {"CRiddleMinigame", &CRiddleMinigame::StaticClassInfo},
        {"CTableWareMinigame", &CTableWareMinigame::StaticClassInfo},
    });
}

} // namespace Velto
