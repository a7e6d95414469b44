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
#include "scripting/if_else_action.h"
#include "scripting/interface_conditions.h"
#include "scripting/inventory_actions.h"
#include "scripting/item_actions.h"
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

void RegisterScriptingClasses() {
    // Actions, in the catalogue's order.
    CActionLogic::StaticClassInfo();
    CSetStateAction::StaticClassInfo();
    CActivateAction::StaticClassInfo();
    CDeactivateAction::StaticClassInfo();
    CHideAction::StaticClassInfo();
    CShowAction::StaticClassInfo();
    CStopAnimAction::StaticClassInfo();
    CSetScenarioTimeAction::StaticClassInfo();
    CSwitchAction::StaticClassInfo();
    CDelayAction::StaticClassInfo();
    CDestroyKyveObjectAction::StaticClassInfo();
    CPlayAnimationAction::StaticClassInfo();
    CSetSwitchTargetAction::StaticClassInfo();
    CPlaySoundAction::StaticClassInfo();
    CPlayUniqueSoundAction::StaticClassInfo();
    CStopSoundAction::StaticClassInfo();
    CTriggerAction::StaticClassInfo();
    CCustomAction::StaticClassInfo();
    CRandomAction::StaticClassInfo();
    CChangeAETypeAction::StaticClassInfo();
    CForcePlaylistAction::StaticClassInfo();
    CStopSongAction::StaticClassInfo();
    CStopSongForTimeAction::StaticClassInfo();
    CCallFunctionAction::StaticClassInfo();
    CLogDebugInfoAction::StaticClassInfo();
    CGroupAction::StaticClassInfo();
    CResetRadioGroupAction::StaticClassInfo();
    CMoveObjectAction::StaticClassInfo();
    CSetAmbientVolumeAction::StaticClassInfo();
    CSetMusicVolumeMultiplerAction::StaticClassInfo();
    CToggleButtonAction::StaticClassInfo();
    CSolveAction::StaticClassInfo();
    CSendValueAction::StaticClassInfo();
    CStopLocationAmbientsAction::StaticClassInfo();
    CStartLocationAmbientsAction::StaticClassInfo();
    CIfElseAction::StaticClassInfo();
    CJumpToAnimationTimeAction::StaticClassInfo();
    CToggleGlimmeringAction::StaticClassInfo();
    CSwapLocationPlaylistAction::StaticClassInfo();
    CRefreshLocationPlaylistAction::StaticClassInfo();
    CHighlightObjectAction::StaticClassInfo();
    CIncrementAEStateAction::StaticClassInfo();
    CDecrementAEStateAction::StaticClassInfo();
    CChangePropertyColorAction::StaticClassInfo();
    CChangePropertyPivotAction::StaticClassInfo();
    CChangePropertyPositionAction::StaticClassInfo();
    CChangePropertyRotationAction::StaticClassInfo();
    CChangePropertyScaleAction::StaticClassInfo();
    CStartTimerAction::StaticClassInfo();
    CStopTimerAction::StaticClassInfo();
    CPauseTimerAction::StaticClassInfo();
    CFlyToAction::StaticClassInfo();
    CFlyToSinAction::StaticClassInfo();
    CSetZoomingRectangleAction::StaticClassInfo();
    CEnsureSceneZoomAction::StaticClassInfo();
    CShowToolBoxAction::StaticClassInfo();
    CHideToolBoxAction::StaticClassInfo();
    CInvokeRotorStartingAnimAction::StaticClassInfo();

    // Item, item-box and inventory actions.
    CAddItemAction::StaticClassInfo();
    CSwapStaticAction::StaticClassInfo();
    CDestroyItemAction::StaticClassInfo();
    CDropItemAction::StaticClassInfo();
    CUseItemAction::StaticClassInfo();
    CInsertItemToBox::StaticClassInfo();
    CBlockInventoryAction::StaticClassInfo();
    CFreezeInventoryAction::StaticClassInfo();
    CSetInventoryAutoHidingAction::StaticClassInfo();
    // Game flow and copying out.
    CPlayGameAction::StaticClassInfo();
    CSetDifficultyAction::StaticClassInfo();
    CPushGameProgressAction::StaticClassInfo();
    CFastForwardAction::StaticClassInfo();
    CCheckBonusChapterUnlockedAction::StaticClassInfo();
    CCollectAchievementAction::StaticClassInfo();
    CShowExtrasPageAction::StaticClassInfo();
    COpenURLAction::StaticClassInfo();
    CSaveSoundtrackAction::StaticClassInfo();
    CSaveWallpaperAction::StaticClassInfo();

    // Comment, diary, tutorial and map actions.
    CInvokeCommentAction::StaticClassInfo();
    CInvokeSubtitleCommentAction::StaticClassInfo();
    CInvokeLipsyncCommentAction::StaticClassInfo();
    CInvokeMajorCommentAction::StaticClassInfo();
    CInvokeLipsyncMajorCommentAction::StaticClassInfo();
    CActivateDiaryButtonAction::StaticClassInfo();
    COpenCloseDiaryAction::StaticClassInfo();
    CChangeDiaryPageAction::StaticClassInfo();
    CSwitchDiaryPageAction::StaticClassInfo();
    CShowDiaryTabAction::StaticClassInfo();
    CUnlockDiaryEntryAction::StaticClassInfo();
    CUnlockDiaryObjectiveAction::StaticClassInfo();
    CCompleteDiaryObjectiveAction::StaticClassInfo();
    CHideTutorialAction::StaticClassInfo();
    CEnableMapElementsAction::StaticClassInfo();

    // Camera, background, render-texture, zoom-effect, zoom-counter, cut-scene and
    // cursor-animation actions.
    CInvokeCutsceneAction::StaticClassInfo();
    CDecZoomCounterAction::StaticClassInfo();
    CPlayCursorAnimationAction::StaticClassInfo();
    CSuddenZoomAction::StaticClassInfo();
    CBlockZoomingAction::StaticClassInfo();
    CUnblockZoomingAction::StaticClassInfo();
    CUnzoomAction::StaticClassInfo();
    CZoomToPointAction::StaticClassInfo();
    CRenderToTextureAction::StaticClassInfo();
    CSwapBackgroundAction::StaticClassInfo();
    CStartSuddenZoomAction::StaticClassInfo();

    // Effect, physics, highlight and minigame actions.
    CPlayFXAction::StaticClassInfo();
    CStopFXAction::StaticClassInfo();
    CCollapseFXAction::StaticClassInfo();
    CTriggerWaverAction::StaticClassInfo();
    CTriggerFaderAction::StaticClassInfo();
    CForceImpulseAction::StaticClassInfo();
    CChangeClothParams::StaticClassInfo();
    CInvokeHLAction::StaticClassInfo();
    CCloseHLAction::StaticClassInfo();
    CMoveHLSpotAction::StaticClassInfo();
    CStartMGAction::StaticClassInfo();
    CResetMGAction::StaticClassInfo();
    CFinishMinigameAction::StaticClassInfo();
    CStartNextMgStageAction::StaticClassInfo();

    // Conditions, in theirs.
    CIsItemPickedV2Condition::StaticClassInfo();
    CCondition::StaticClassInfo();
    // Objects, items, scene progress and game state.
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
    // Main menu and item boxes.
    CIsInMainMenuCondition::StaticClassInfo();
    CIsOpenedFromMainMenuCondition::StaticClassInfo();
    CItemInBoxCondition::StaticClassInfo();
    CSliderPositionCondition::StaticClassInfo();
    // Difficulty.
    CIsDifficultyAboveCondition::StaticClassInfo();
    CIsDifficultyBelowCondition::StaticClassInfo();
    // Combinations.
    CCustomCondition::StaticClassInfo();
    CCheckCustomCondition::StaticClassInfo();
    CGroupCondition::StaticClassInfo();
    CVarCondition::StaticClassInfo();
    SetScriptHook(&GetScriptRunner());
    SetOptimizeHooks(&GetScriptingOptimizeHooks());
}

} // namespace Velto
