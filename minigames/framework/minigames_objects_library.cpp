/*
 * Matches a fixed table of class names with getter functions handed in by the minigame libraries,
 * so that classes register in the table's order whatever order the getters arrive in. Getters have
 * to come in through AddMinigameClassRows first; setting a library then calls
 * RegisterMinigameClasses, which runs the getters it finds. The getters and a weak reference to
 * the library sit in one shared state, and the core lookups go through that reference, so they
 * notice when the library is gone. The framework's own classes are registered separately, together
 * with a test that lets some presses through while a piece is carried.
 */
#include "minigames/framework/minigames_objects_library.h"

#include "core/engine_core_access.h"
#include "game/zoom/hierarchy_switcher.h"
#include "input/carry_way_out.h"

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigame_object.h"
#include "minigames/framework/multi_minigame.h"
#include "minigames/framework/stage_minigame.h"

#include <map>

namespace Velto {

namespace {

// Every minigame class, its pieces and helpers, in the order they register.
const std::vector<std::string> kMinigameClassNames = {
    "CBookCaseMinigame",
    "CChapelMinigame",
    "CLadderMinigame",
    "CPicrossMinigame",
    "CTelescopeMinigame",
    "CTableWareMinigame",
    "CSymbolsMinigame",
    "CLampsMinigame",
    "CLampsLantern",
    "CLampsTile",
    "CPadlockMinigame",
    "CPadlockObject",
    "CPadlockPiece",
    "CPadlockButton",
    "CButtonsMinigame",
    "CJigsawMinigame",
    "CTrapDoorMinigame",
    "CRingsMinigame",
    "CDoorLockMinigame",
    "CDoorPuzzleMinigame",
    "CMatchManyMinigame",
    "CReliefMinigame",
    "CMMTile",
    "CMMObject",
    "CMMShield",
    "CMMGem",
    "CMMObstacle",
    "CMMTexture",
    "CMMPowerExplosion",
    "CMMHOPickItem",
    "CMMExplosiveItem",
    "CMMHOItemGenerator",
    "CMMLaunchButton",
    "CMMShuffleButton",
    "CMMGhost",
    "CMMIsTileInGroupCondition",
    "CDigitMask",
    "CUntangleMinigame",
    "CUntangledThread",
    "CUntangledKnot",
    "CStarfishMinigame",
    "CStarfishObject",
    "CStarfishNotifier",
    "CGrogMinigame",
    "CGrogFocusObject",
    "CGrogLadleObject",
    "CCipherSlideField",
    "CCipherSlideField2",
    "CCipherRotateField",
    "CSequenceObject",
    "CSequenceObject2",
    "CSafeLock",
    "CNewSafeLockMinigame",
    "CCollectMoneyMinigame",
    "CVendingMachineMinigame",
    "CVendingMachineShelf",
    "CBasementSafeMinigame",
    "CPathpoint",
    "CGearsMinigame",
    "CGear",
    "CPicklockMinigame",
    "CCircuitMinigame",
    "CCircuitConnector",
    "CCircuitFragment",
    "CCipherSlideRoot",
    "CHOMinigame",
    "CMahjongMinigame",
    "CMahjongPiece",
    "CMahjongPieceType",
    "CMahjongShuffleButton",
    "CPipesMinigame",
    "CPipesElement",
    "CBatteryMinigame",
    "CBatteryLink",
    "CPortalMinigame",
    "CPortalPiece",
    "CSnowdomeMinigame",
    "CSnowdomeElement",
    "CSnowdomeTextureSet",
    "CSliderBlock",
    "CSliderBoard",
    "CSliderMinigame",
    "CInvitationMinigame",
    "CInvitationGear",
    "CInvitationPin",
    "CFishMinigame",
    "CLanternMinigame",
    "CLanternPart",
    "CSokobanTrap",
    "CSokobanPlayer",
    "CSokobanObject",
    "CSokobanBlock",
    "CSokobanBoard",
    "CSokobanMinigame",
    "CAdderElement",
    "CAdderConnector",
    "CCheckSolutionMinigame",
    "CSokobanCell",
    "CMazeMinigame",
    "CHarborMGShip",
    "CHarbor",
    "CHarborMinigame",
    "CMapMGDestination",
    "CMapMinigame",
    "CSequenceMinigame",
    "CSequenceList",
    "CMatchMinigame",
    "CRiddleMinigame",
    "CRiddleLetter",
    "CWordRiddle",
    "CMemoMinigame",
    "CMemoGem",
    "CMemoGateMinigame",
    "CAutomatMinigame",
    "CAutomatJoystick",
    "CFindPathMinigame",
    "CPositionMGCheckStateAction",
    "CPositionsMinigameElement",
    "CPositionsMinigame",
    "CDiceObject",
    "CDiceLink",
    "CDiceMinigame",
    "CGearGAS",
    "CGearButtonGAS",
    "CStoryPartGAS",
    "CGearsAndStoryMinigame",
    "CCirclesMinigameElement",
    "CIntersectingCirclesMinigame",
    "CMeter",
    "CMeterSlider",
    "CMeterMinigame",
    "CBlock",
    "CBlocksRotator",
    "CBlocksMinigame",
    "CBlock2",
    "CBlocks2Rotator",
    "CBlocks2Minigame",
    "CRotatingIcon",
    "CRotateButton",
    "CRotationStopPoint",
    "CRotatingIconsMinigame",
    "CPlaceAndToggleMinigameElement",
    "CPlaceAndToggleMinigameElContainer",
    "CPlaceAndToggleMinigame",
    "CMosaicMGPiece",
    "CSwitchableMosaicMinigame",
    "CJumpingBlock",
    "CJumpingBlocksBoard",
    "CJumpingBlocksMinigame",
    "CRBObject",
    "CRBObstacle",
    "CRBBall",
    "CRBFinishPoint",
    "CRBMoveButton",
    "CRollingBallsMinigame",
    "CBDControllButton",
    "CBDBall",
    "CBDBlocksRow",
    "CBallDropMinigame",
    "CCatchPreyBlock",
    "CCatchPreyMinigame",
    "CGear2Pin",
    "CGear2Object",
    "CGears2Minigame",
    "CGears2MGChangeGearLockedAction",
    "CGear2PutDownArea",
    "CGears3Minigame",
    "CGears3Object",
    "CGears3Pin",
    "CGears3PutDownArea",
    "CGears3MGChangeGearLockedAction",
    "CStatueObjectSlot",
    "CStatueObject",
    "CStatueMinigame",
    "CBeamsMGBeam",
    "CBeamsMGElement",
    "CBeamsMGBoundingBox",
    "CBeamsMGSource",
    "CBeamsMGTarget",
    "CBeamsMGMirror",
    "CBeamsMinigame",
    "CSwapObjectsMinigame",
    "CSwapObject",
    "CSwapObjectSlot",
    "CCrossedWiresMGElement",
    "CCrossedWiresMGButton",
    "CCrossedWiresMinigame",
    "CSeparateMinigame",
    "CSeparateMGFloatingObject",
    "CSeparateMGGameArea",
    "CSeparateMGGroupingObject",
    "CSwapNeighboursMGElement",
    "CSwapNeighboursMinigame",
    "CSwapSimilarMGElement",
    "CSwapSimilarMinigame",
    "CMagicSquareMinigame",
    "CMagicSquareMGElement",
    "CCableConnector",
    "CCableLink",
    "CCablesMinigame",
    "CCables2Minigame",
    "CPhysicsCableObject",
    "CScrollablePart",
    "CMatchScrollablePartsMinigame",
    "CMixColorsMinigame",
    "CMixColorsMGColorDescriptor",
    "CMixColorsMGCompoundColor",
    "CMixColorsMGObject",
    "CMixColorsMGColorSource",
    "CMixColorsMGColorMixer",
    "CMixColorsMGMeasure",
    "CMixColorsMGConditionObject",
    "CMoveMirrorsMGMirror",
    "CMoveMirrorsMGBox",
    "CMoveMirrorsMGTarget",
    "CMoveMirrorsMGEmiter",
    "CMoveMirrorsMinigame",
    "CVisitOnceMGSlot",
    "CVisitOnceMGToken",
    "CVisitOnceMinigame",
    "CShapesFitMinigame",
    "CShapesFit2Minigame",
    "CCircularLabyrinthMG",
    "CRotatingPart",
    "CRotateTwoPartsMinigame",
    "CLinkedToggleButton",
    "CToggleLinkedButtonsMinigame",
    "CCheckConditionsMinigame",
    "CSwitchableField",
    "CGearsLabyrinthMinigame",
    "CGearsLabyrinthGear",
    "CGearsLabyrinthHandle",
    "CGLPathpoint",
    "CLetterItemBox",
    "CLetterItem",
    "CLettersMinigame",
    "CLinkedSlider",
    "CLinkedSlidersMinigame",
    "CMoveTokensMGSlot",
    "CMoveTokensMGToken",
    "CMoveTokensMinigame",
    "CShootingArea",
    "CCowboyRow",
    "CCowboy",
    "CShootingRangeMinigame",
    "CLockButton",
    "CRotatingField",
    "CRotatingFieldsMinigame",
    "CSwitchTrianglesMinigame",
    "CSwitchTrianglesPiece",
};

// Classes the cable and colour puzzles need that the table above leaves out; registered after it.
const std::vector<std::string> kUnlistedMinigameClassNames = {
    "CInsertCableAction", "CInsertCable2Action", "CCables2MGLink", "CCables2MGConnector", "CCables2MGSlot",
    "CMixColorsMGCleaner", "CMixColorsMinigameClearStateAction",
};

// Nothing in this file removes a getter, so a library set after an earlier one has gone finds the
// rows that were added for the first.
struct SLibraryState {
    // Holds no ownership: the engine core keeps the library.
    std::weak_ptr<VeltoMinigamesObjectsLibrary> library;
    // Keyed by class name. The map's alphabetical order must not decide registration, so the loops
    // walk the name tables and only look names up here.
    std::map<std::string, MinigameClassGetter> getters;
};

// Main thread only.
SLibraryState& State() {
    // Built at the first call, so the map exists before the first row is added, whichever function
    // gets here first.
    static SLibraryState state;
    return state;
}

// Exact, case-sensitive search through both tables. A name in neither is turned away because
// RegisterMinigameClasses walks the same two tables and would never reach its getter.
bool IsListed(const std::string& name) {
    // The list holds pointers; a list of the vectors themselves would copy every string at each
    // call.
    for (const std::vector<std::string>* names : {&kMinigameClassNames, &kUnlistedMinigameClassNames})
        for (const std::string& listed : *names)
            if (listed == name)
                return true;
    return false;
}

} // namespace

// The state keeps only a weak reference, so the returned pointer is the one that owns the library:
// a caller that drops it destroys the library at once, and a later call may then create another.
std::shared_ptr<VeltoMinigamesObjectsLibrary> CreateMinigamesLibrary(IKyve* core) {
    if (State().library.lock())
        return nullptr;
    // Not std::make_shared: the constructor is private and only this function is a friend.
    std::shared_ptr<VeltoMinigamesObjectsLibrary> library(new VeltoMinigamesObjectsLibrary(core));
    SetMinigamesLibrary(library);
    return library;
}

// Unlike CreateMinigamesLibrary, this replaces the reference without asking whether an earlier
// library is alive. An empty pointer clears it. Either way the getters run again.
void SetMinigamesLibrary(const std::shared_ptr<VeltoMinigamesObjectsLibrary>& library) {
    // Stored before the classes register, so a getter that asks for the library or its core
    // already finds the new one.
    State().library = library;
    RegisterMinigameClasses();
}

// The caller shares ownership for as long as it holds the result, so it should not be kept longer
// than needed.
std::shared_ptr<VeltoMinigamesObjectsLibrary> GetMinigamesLibrary() { return State().library.lock(); }

// The local pointer keeps the library alive while its core is read. The library does not own the
// core, so letting go of the library here leaves the returned pointer as it was.
IKyve* GetMinigamesCore() {
    const std::shared_ptr<VeltoMinigamesObjectsLibrary> library = GetMinigamesLibrary();
    return library ? library->GetCore() : nullptr;
}

// Falls back in two cases: no library is alive, or the live one was created with a null core.
IKyve* GetMinigamesOrEngineCore() {
    IKyve* core = GetMinigamesCore();
    return core != nullptr ? core : GetEngineCore();
}

// The main table only; names from the second table, such as "CInsertCableAction", are not in it
// although they register too.
const std::vector<std::string>& GetMinigameClassNames() { return kMinigameClassNames; }

// emplace keeps the first getter: rows {"CMeter", A} and then {"CMeter", B} leave A in place. A
// row added after the library was set is stored, but its getter waits for the next
// RegisterMinigameClasses.
void AddMinigameClassRows(const std::vector<SMinigameClassRow>& rows) {
    // The null test on the name has to come before IsListed, which builds a std::string from it; a
    // string must not be built from a null pointer.
    for (const SMinigameClassRow& row : rows)
        if (row.name != nullptr && row.getter != nullptr && IsListed(row.name))
            State().getters.emplace(row.name, row.getter);
}

// Walks the main table, so the result follows its order and not the map's, and a getter stored for
// a name of the second table does not show up here.
std::vector<std::string> GetPresentMinigameClasses() {
    std::vector<std::string> present;
    for (const std::string& name : kMinigameClassNames)
        if (State().getters.count(name) != 0)
            present.push_back(name);
    return present;
}

namespace {

// A board's way out (its arrow back, a switcher to another scene) takes a press even while a
// piece of the board is carried: the board keeps no piece on the cursor once it is left.
bool IsBoardWayOut(const CHierarchyObject& carried, const CHierarchyObject& pressed) {
    // A cast of a pointer gives null on a mismatch where a cast of a reference would throw.
    // Presses on anything but a switcher end here, before the hierarchy is walked.
    if (dynamic_cast<const CHierarchySwitcher*>(&pressed) == nullptr)
        return false;
    // Starts at the parent, so the carried object does not count as its own board. The board may
    // be any number of levels up: for piece, tray, minigame the second step finds it.
    for (const CHierarchyObject* above = carried.GetParentObject(); above != nullptr; above = above->GetParentObject())
        if (dynamic_cast<const CBaseMinigame*>(above) != nullptr)
            return true;
    // No minigame stands above the carried object, so it is not a piece of a board and this
    // exception does not apply.
    return false;
}

} // namespace

// The call itself is what counts; the class info a getter returns is dropped. With getters for
// "CGear" and "CLampsTile" alone, "CLampsTile" runs first because it stands earlier in the table,
// though the map sorts it second.
void RegisterMinigameClasses() {
    const std::map<std::string, MinigameClassGetter>& getters = State().getters;
    // The main table is finished before the second one starts; swapping the two would change the
    // registration order.
    for (const std::vector<std::string>* names : {&kMinigameClassNames, &kUnlistedMinigameClassNames})
        for (const std::string& name : *names)
            if (const auto found = getters.find(name); found != getters.end())
                found->second();
}

void RegisterMinigameFrameworkClasses() {
    // The slot holds one test, so this replaces the one it had. The function stays private to this
    // file and is reached only through the pointer.
    CarryWayOutTestSlot() = &IsBoardWayOut;
    // Goes first because the stage and multi minigames below name this class as their parent.
    CBaseMinigame::StaticClassInfo();
    CMinigameObject::StaticClassInfo();
    CStageMinigame::StaticClassInfo();
    CMultiMinigame::StaticClassInfo();
}

} // namespace Velto
