/*
 * Calls StaticClassInfo on a fixed list of action and condition classes, dropping the results, and
 * then installs the script hook and the content-optimisation hooks. The calls matter as
 * references: a linker takes an object file out of a static library only when something refers to
 * a symbol in it, and a class that content knows just by its text name gives no such reference.
 * The hooks come last, when the class info of the whole list has been asked for.
 */
#include "scripting/scripting_classes.h"

#include "scripting/action_logic.h"
#include "scripting/active_element_actions.h"
#include "scripting/animation_actions.h"
#include "scripting/call_function_action.h"
#include "scripting/change_property_actions.h"
#include "scripting/comment_actions.h"
#include "scripting/condition.h"
#include "scripting/copy_out_actions.h"
#include "scripting/custom_action.h"
#include "scripting/cutscene_actions.h"
#include "scripting/custom_condition.h"
#include "scripting/delay_action.h"
#include "scripting/diary_actions.h"
#include "scripting/effect_actions.h"
#include "scripting/fly_actions.h"
#include "scripting/game_flow_actions.h"
#include "scripting/game_state_conditions.h"
#include "scripting/group_action.h"
#include "scripting/group_condition.h"
#include "scripting/highlight_actions.h"
#include "scripting/hud_actions.h"
#include "scripting/map_actions.h"
#include "scripting/if_else_action.h"
#include "scripting/interface_conditions.h"
#include "scripting/inventory_actions.h"
#include "scripting/item_actions.h"
#include "scripting/item_v2_actions.h"
#include "scripting/log_debug_info_action.h"
#include "scripting/minigame_actions.h"
#include "scripting/object_conditions.h"
#include "scripting/object_state_actions.h"
#include "scripting/random_action.h"
#include "scripting/rotor_actions.h"
#include "scripting/scene_camera_actions.h"
#include "scripting/scene_progress_conditions.h"
#include "scripting/scene_zoom_actions.h"
#include "scripting/script_runner.h"
#include "scripting/show_hide_actions.h"
#include "scripting/sound_actions.h"
#include "scripting/switch_actions.h"
#include "scripting/timer_actions.h"
#include "scripting/tool_box_actions.h"
#include "scripting/var_condition.h"
#include "scripting/zoom_effect_actions.h"

#include "hierarchy/optimize_hooks.h"

namespace Velto {

// Takes no input and reports no failure. A new reflected class of this library needs its header
// among the includes above and a call in the block it belongs to: the action catalogue, the other
// actions, or the condition catalogue. Within the two catalogues the place in the list is meant to
// match the catalogue, so insert there and do not sort.
void RegisterScriptingClasses() {
    // The action catalogue, in its order; the property-changing actions come last there.
    CShowExtrasPageAction::StaticClassInfo();
    CDestroyItemV2Action::StaticClassInfo();
    CRedefineItemV2InstanceAction::StaticClassInfo();
    CCreateItemV2InstanceAction::StaticClassInfo();
    // The class CScriptRunner tests an object against before it runs it as an action. It stands at
    // its catalogue place, fifth, and not ahead of the list, so the position of a line says
    // nothing about which class is the base of which.
    CActionLogic::StaticClassInfo();
    CSetStateAction::StaticClassInfo();
    // This line and the next three are the classes of show_hide_actions.cpp. Their shared C++
    // bases, CWidgetListAction and CInputSwitchAction, declare no StaticClassInfo of their own and
    // so have no line here; reflection sees the four as direct children of CActionLogic.
    CActivateAction::StaticClassInfo();
    CDeactivateAction::StaticClassInfo();
    CHideAction::StaticClassInfo();
    CShowAction::StaticClassInfo();
    CCollectAchievementAction::StaticClassInfo();
    CInvokeCutsceneAction::StaticClassInfo();
    CInvokeCommentAction::StaticClassInfo();
    CInvokeSubtitleCommentAction::StaticClassInfo();
    CPlayFXAction::StaticClassInfo();
    CStopFXAction::StaticClassInfo();
    CCollapseFXAction::StaticClassInfo();
    CDecZoomCounterAction::StaticClassInfo();
    CStopAnimAction::StaticClassInfo();
    CSetScenarioTimeAction::StaticClassInfo();
    CSwitchAction::StaticClassInfo();
    CAddItemAction::StaticClassInfo();
    CDelayAction::StaticClassInfo();
    CDestroyItemAction::StaticClassInfo();
    CDestroyKyveObjectAction::StaticClassInfo();
    CDropItemAction::StaticClassInfo();
    CDropItemV2Action::StaticClassInfo();
    CPlayAnimationAction::StaticClassInfo();
    CPlayCursorAnimationAction::StaticClassInfo();
    CStartMGAction::StaticClassInfo();
    CResetMGAction::StaticClassInfo();
    CStartNextMgStageAction::StaticClassInfo();
    CSetSwitchTargetAction::StaticClassInfo();
    CPlaySoundAction::StaticClassInfo();
    // Its reflected parent is CPlaySoundAction, listed just above. Both need a line, since each
    // has a class info of its own, and the derived class registers just its group id itself.
    CPlayUniqueSoundAction::StaticClassInfo();
    CStopSoundAction::StaticClassInfo();
    CTriggerAction::StaticClassInfo();
    CCustomAction::StaticClassInfo();
    CRandomAction::StaticClassInfo();
    CInvokeHLAction::StaticClassInfo();
    CChangeAETypeAction::StaticClassInfo();
    CTriggerWaverAction::StaticClassInfo();
    CTriggerFaderAction::StaticClassInfo();
    // Classes of one source file lie apart in this list. The twelve of sound_actions.cpp, for
    // example, stand in five places: three from CPlaySoundAction, three from here, and a pair each
    // at the volume, the location ambient and the location playlist actions. Check them one by one
    // against the VELTO_RTTI_CLASS lines of that file when either side changes.
    CForcePlaylistAction::StaticClassInfo();
    CStopSongAction::StaticClassInfo();
    // Not a variant of CStopSongAction to reflection: both name CActionLogic as parent, so a kind
    // test for one does not accept the other.
    CStopSongForTimeAction::StaticClassInfo();
    CCloseHLAction::StaticClassInfo();
    CInvokeMajorCommentAction::StaticClassInfo();
    CInvokeLipsyncMajorCommentAction::StaticClassInfo();
    CInvokeLipsyncCommentAction::StaticClassInfo();
    CCallFunctionAction::StaticClassInfo();
    CUnlockDiaryEntryAction::StaticClassInfo();
    COpenCloseDiaryAction::StaticClassInfo();
    CUnlockDiaryObjectiveAction::StaticClassInfo();
    CCompleteDiaryObjectiveAction::StaticClassInfo();
    CShowDiaryTabAction::StaticClassInfo();
    CLogDebugInfoAction::StaticClassInfo();
    CSwitchDiaryPageAction::StaticClassInfo();
    CChangeDiaryPageAction::StaticClassInfo();
    CGroupAction::StaticClassInfo();
    CForceImpulseAction::StaticClassInfo();
    CResetRadioGroupAction::StaticClassInfo();
    // This class and CInsertItemToBox further down do not end in "Action", and CIsExpertModeOn
    // among the conditions does not end in "Condition". A text search by ending misses them when
    // the list is compared with the headers.
    CChangeClothParams::StaticClassInfo();
    CMoveObjectAction::StaticClassInfo();
    CSuddenZoomAction::StaticClassInfo();
    CInsertItemToBox::StaticClassInfo();
    CSetAmbientVolumeAction::StaticClassInfo();
    CSetMusicVolumeMultiplerAction::StaticClassInfo();
    CBlockInventoryAction::StaticClassInfo();
    CPushGameProgressAction::StaticClassInfo();
    CSetDifficultyAction::StaticClassInfo();
    CToggleButtonAction::StaticClassInfo();
    CSolveAction::StaticClassInfo();
    CHideTutorialAction::StaticClassInfo();
    CFastForwardAction::StaticClassInfo();
    CBlockZoomingAction::StaticClassInfo();
    CUnblockZoomingAction::StaticClassInfo();
    CUnzoomAction::StaticClassInfo();
    CZoomToPointAction::StaticClassInfo();
    CFinishMinigameAction::StaticClassInfo();
    CSendValueAction::StaticClassInfo();
    CRenderToTextureAction::StaticClassInfo();
    CSwapBackgroundAction::StaticClassInfo();
    CStopLocationAmbientsAction::StaticClassInfo();
    CStartLocationAmbientsAction::StaticClassInfo();
    CIfElseAction::StaticClassInfo();
    CActivateDiaryButtonAction::StaticClassInfo();
    COpenURLAction::StaticClassInfo();
    CSaveSoundtrackAction::StaticClassInfo();
    CSaveWallpaperAction::StaticClassInfo();
    CResetHoInstancesAction::StaticClassInfo();
    CSwapStaticAction::StaticClassInfo();
    CFreezeInventoryAction::StaticClassInfo();
    CJumpToAnimationTimeAction::StaticClassInfo();
    CStartSuddenZoomAction::StaticClassInfo();
    CUseItemAction::StaticClassInfo();
    CEnableMapElementsAction::StaticClassInfo();
    CRefreshMapAction::StaticClassInfo();
    CLockMapElementsAction::StaticClassInfo();
    CMarkAsVisitedAction::StaticClassInfo();
    CControlMapAction::StaticClassInfo();
    CForceCurrentMapLocationAction::StaticClassInfo();
    CToggleGlimmeringAction::StaticClassInfo();
    CSwapLocationPlaylistAction::StaticClassInfo();
    CRefreshLocationPlaylistAction::StaticClassInfo();
    CFinishIHOSInstanceAction::StaticClassInfo();
    CStartIHOSInstanceAction::StaticClassInfo();
    CSetInventoryAutoHidingAction::StaticClassInfo();
    CMoveHLSpotAction::StaticClassInfo();
    CHighlightObjectAction::StaticClassInfo();
    CPlayGameAction::StaticClassInfo();
    CCheckBonusChapterUnlockedAction::StaticClassInfo();
    CIncrementAEStateAction::StaticClassInfo();
    CDecrementAEStateAction::StaticClassInfo();
    CDecCounterAction::StaticClassInfo();
    CChangePropertyColorAction::StaticClassInfo();
    CChangePropertyPivotAction::StaticClassInfo();
    CChangePropertyPositionAction::StaticClassInfo();
    CChangePropertyRotationAction::StaticClassInfo();
    CChangePropertyScaleAction::StaticClassInfo();
    // The other action classes of this library.
    CStartTimerAction::StaticClassInfo();
    // The timer actions are listed here, but CTimer itself is not: it comes from the scene
    // headers, and CScriptRunner asks for its class info directly when it is told to start,
    // restart or stop a timer.
    CStopTimerAction::StaticClassInfo();
    CPauseTimerAction::StaticClassInfo();
    CFlyToAction::StaticClassInfo();
    CFlyToSinAction::StaticClassInfo();
    CSetZoomingRectangleAction::StaticClassInfo();
    CEnsureSceneZoomAction::StaticClassInfo();
    CShowToolBoxAction::StaticClassInfo();
    CHideToolBoxAction::StaticClassInfo();
    CInvokeRotorStartingAnimAction::StaticClassInfo();
    // The condition catalogue, in its order.
    CIsItemPickedV2Condition::StaticClassInfo();
    // The counterpart of CActionLogic for conditions: CScriptRunner evaluates an object only if it
    // is of this kind or its group is kept to this kind. It too stands at its catalogue place,
    // second, and not first.
    CCondition::StaticClassInfo();
    CIsActiveCondition::StaticClassInfo();
    CItemInInvCondition::StaticClassInfo();
    CItemPickedCondition::StaticClassInfo();
    CItemUsedUpCondition::StaticClassInfo();
    CMinigamePassedCondition::StaticClassInfo();
    CHOPassedCondition::StaticClassInfo();
    CCutscenePlayedCondition::StaticClassInfo();
    CZoomFinishedCondition::StaticClassInfo();
    CZoomShownCondition::StaticClassInfo();
    CZoomCurrentlyOpenCondition::StaticClassInfo();
    CIsAEInStateCondition::StaticClassInfo();
    CItemOnMapCondition::StaticClassInfo();
    CItemIsCompletedCondition::StaticClassInfo();
    CObjectiveStateCondition::StaticClassInfo();
    CIsLocationVisitedCondition::StaticClassInfo();
    CIsExpertModeOn::StaticClassInfo();
    CCompareStatesCondition::StaticClassInfo();
    CGameProgressCondition::StaticClassInfo();
    CCEContentEnabledCondition::StaticClassInfo();
    CExtrasEnabledCondition::StaticClassInfo();
    CFirstRunCondition::StaticClassInfo();
    CSaveExistsCondition::StaticClassInfo();
    CIsCECondition::StaticClassInfo();
    CIsTutorialActiveCondition::StaticClassInfo();
    CIsTutorialFinishedCondition::StaticClassInfo();
    CIsToggledCondition::StaticClassInfo();
    CIsCheckboxCheckedCondition::StaticClassInfo();
    CIsInMainMenuCondition::StaticClassInfo();
    CIsOpenedFromMainMenuCondition::StaticClassInfo();
    CItemInBoxCondition::StaticClassInfo();
    CSliderPositionCondition::StaticClassInfo();
    CIsDifficultyAboveCondition::StaticClassInfo();
    CIsDifficultyBelowCondition::StaticClassInfo();
    CCustomCondition::StaticClassInfo();
    CCheckCustomCondition::StaticClassInfo();
    CGroupCondition::StaticClassInfo();
    CVarCondition::StaticClassInfo();
    // A plain pointer is passed, with no ownership: the runner is a function-local static, built
    // by this call if nothing asked for it earlier. A repeated registration would pass the same
    // address again.
    SetScriptHook(&GetScriptRunner());
    // Also passed by address, so the getter has to return a reference to an object that outlives
    // this function. This hook is separate from the script hook: replacing one leaves the other in
    // place.
    SetOptimizeHooks(&GetScriptingOptimizeHooks());
}

} // namespace Velto
