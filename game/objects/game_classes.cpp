#include "game/objects/game_classes.h"

#include "game/achievements/achievement.h"
#include "game/achievements/achievement_container.h"
#include "game/achievements/achievement_panels.h"
#include "game/achievements/basic_achievement.h"
#include "game/achievements/finish_achievements.h"
#include "game/dialogs/dialog_classes.h"
#include "game/diary/chat.h"
#include "game/diary/chat_actions.h"
#include "game/diary/chat_panel.h"
#include "game/diary/diary.h"
#include "game/diary/diary_objective.h"
#include "game/diary/diary_page.h"
#include "game/diary/diary_page_generation_area.h"
#include "game/diary/diary_page_generator.h"
#include "game/diary/diary_page_number.h"
#include "game/diary/diary_tab.h"
#include "game/diary/graph.h"
#include "game/diary/graph_actions.h"
#include "game/diary/graph_character.h"
#include "game/diary/scene_scroller.h"
#include "game/diary/strategy_guide.h"
#include "game/diary/strategy_guide_actions.h"
#include "game/diary/strategy_guide_popup_switcher.h"
#include "game/effects/particle_document.h"
#include "game/effects/morphing.h"
#include "game/effects/particle_effect_2d.h"
#include "game/effects/cloth.h"
#include "game/effects/fluid_surface.h"
#include "game/effects/highlight.h"
#include "game/effects/highlight_spot.h"
#include "game/effects/clip_window.h"
#include "game/effects/highlight_ex.h"
#include "game/effects/physics_2d.h"
#include "game/effects/waver.h"
#include "game/hidden_objects/hidden_object_classes.h"
#include "game/hud/hint_compass.h"
#include "game/diary/diary_button.h"
#include "game/diary/diary_map_objective.h"
#include "game/hud/map_button.h"
#include "game/hud/counter.h"
#include "game/hud/current_location_notifier.h"
#include "game/hud/hierarchy_pointer.h"
#include "game/hud/comment.h"
#include "game/hud/subtitle.h"
#include "game/hud/tutorial_arrow.h"
#include "game/hud/tutorial_object.h"
#include "game/hud/location_group_indicator.h"
#include "game/hud/game_map.h"
#include "game/hud/game_map_connector.h"
#include "game/hud/game_map_location.h"
#include "game/hud/hint_system.h"
#include "game/hud/hud.h"
#include "game/hud/new_object_panel.h"
#include "game/inventory/grabbed_item_icon.h"
#include "game/inventory/inv_open_behavior.h"
#include "game/inventory/inventory.h"
#include "game/inventory/inventory_grab_widget.h"
#include "game/inventory/inventory_slide_area.h"
#include "game/inventory/inventory_slot.h"
#include "game/inventory/item.h"
#include "game/inventory/item_box.h"
#include "game/inventory/item_flight.h"
#include "game/inventory/item_logic_settings.h"
#include "game/inventory/item_object.h"
#include "game/inventory/movable_panel.h"
#include "game/inventory/object_flight_action.h"
#include "game/inventory/slot_base.h"
#include "game/items2/item_v2_appearance.h"
#include "game/items2/item_v2_def.h"
#include "game/items2/item_v2_flight.h"
#include "game/items2/inventory_event_handler.h"
#include "game/items2/inventory_open_logic.h"
#include "game/items2/item_inv_slots_layout.h"
#include "game/items2/item_v2_instance.h"
#include "game/items2/item_v2_inv_slot.h"
#include "game/items2/item_v2_inventory.h"
#include "game/items2/item_v2_owner.h"
#include "game/items2/item_v2_pickup.h"
#include "game/items2/item_v2_widget.h"
#include "game/items2/tool_inventory.h"
#include "game/objects/active_element.h"
#include "game/objects/ambient_sound.h"
#include "game/objects/eye_object.h"
#include "game/objects/flick_listener.h"
#include "game/objects/game_map_pointer.h"
#include "game/objects/game_object.h"
#include "game/objects/game_services.h"
#include "game/objects/hint_logic_object_hook.h"
#include "game/objects/image_button.h"
#include "game/objects/key_trigger.h"
#include "game/objects/level_actions.h"
#include "game/objects/location.h"
#include "game/objects/logic_object.h"
#include "game/objects/m2_dialog_list.h"
#include "game/objects/no_input_button.h"
#include "game/objects/object_highlight_settings.h"
#include "game/objects/passive_element.h"
#include "game/profiles/profile_manager.h"
#include "game/project/mechanics_sound.h"
#include "game/project/player_finished_game_action.h"
#include "game/project/progress_controller.h"
#include "game/project/project.h"
#include "game/project/project_achievements.h"
#include "game/project/project_game_content.h"
#include "game/project/project_nodes.h"
#include "game/project/project_resources.h"
#include "game/project/project_settings.h"
#include "game/zoom/book_page_switcher.h"
#include "game/zoom/cutscene_invoker.h"
#include "game/zoom/fullscreen_zoom_logic.h"
#include "game/zoom/hierarchy_switcher.h"
#include "game/zoom/ho_switcher.h"
#include "game/zoom/popup_switcher.h"
#include "game/zoom/scene_switchers.h"
#include "game/zoom/sudden_zoom.h"
#include "game/zoom/zoom_background.h"
#include "game/zoom/zoom_close_button.h"
#include "game/zoom/zoom_content.h"
#include "game/zoom/zoom_group.h"
#include "game/zoom/zoom_scene.h"
#include "game/zoom/zoom_switcher.h"
#include "game/project/project_peers.h"
#include "scripting/targets/diary_targets.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/input_hold.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "reflection/rtti_cast.h"
#include "scene/scene_guard_hook.h"
#include "scripting/targets/inventory_targets.h"
#include "widgets/widgets_project_hook.h"

namespace Velto {
namespace {

// Widgets read the game resolution of the loaded project.
class CGameWidgetsProjectHook final : public IWidgetsProjectHook {
public:
    SGameResolution GetGameResolution() override {
        const SIntSize size = CProject::GetGameResolution();
        return {size.width, size.height};
    }
};

// Only the diary is asked here so far; the other guards answer false.
class CGameSceneGuardHook final : public ISceneGuardHook {
public:
    bool IsZoomSceneOpen(const CBaseScene2D&) override { return false; }
    bool IsHiddenObjectInstanceBlocking(const CBaseScene2D&) override { return false; }
    bool IsDiaryShown() override {
        const std::shared_ptr<CDiary> diary = GetDiary();
        return diary && diary->IsShowing();
    }
    bool IsItemBeingDragged() override { return false; }
    bool IsDragWidget(const CHierarchyObject&) override { return false; }
    bool IsBlockingZoom(const CHierarchyObject&) override { return false; }
};

// The project's Escape and Back keys close a showing diary first.
class CGameShowingDiaryPeer final : public IShowingDiaryPeer {
public:
    bool CloseShowingDiary() override {
        const std::shared_ptr<CDiary> diary = GetDiary();
        if (!diary || !diary->IsShowing())
            return false;
        const std::shared_ptr<CHierarchyObject> button = diary->GetDiaryButton();
        if (auto* target = dynamic_cast<IDiaryButtonTarget*>(button.get());
            target != nullptr && !target->IsOpenOrCloseScenarioPlaying())
            target->CloseDiary();
        return true;
    }
};

// The open dialog list drawn last, else the chat panel's chat, when it is in the hierarchy.
class CGameOpenTalkPeer final : public IOpenTalkPeer {
public:
    bool CloseOpenTalk(CHierarchy* hierarchy) override {
        if (hierarchy == nullptr)
            return false;
        if (const auto lists = hierarchy->CollectObjectsOfClass(CM2DialogList::StaticClassInfo())) {
            const std::vector<std::shared_ptr<CHierarchyObject>>& found = lists->GetObjects();
            for (auto it = found.rbegin(); it != found.rend(); ++it) {
                const std::shared_ptr<CM2DialogList> list = DynamicCast<CM2DialogList>(*it);
                if (list && list->opened && list->IsVisible()) {
                    list->CloseDialog();
                    return true;
                }
            }
        }
        const std::shared_ptr<CChatPanel> panel = GetChatPanel();
        return panel && panel->GetOwningHierarchy() == hierarchy && panel->EndChat();
    }
};

// An open dialog list holds its place: a click beside its answers lands on its cover even
// where an object after the list in the scene lies over it.
bool HoldsInputAsOpenTalk(const CHierarchyObject& object) {
    const auto* list = dynamic_cast<const CM2DialogList*>(&object);
    return list != nullptr && list->opened;
}

std::shared_ptr<CHierarchyObject> FindGameInventory() { return CInventory::GetInstance(); }

} // namespace

// The project classes in their registration order.
void RegisterGameClasses() {
    CProject_Dashboard::StaticClassInfo();
    CProject_Achievements::StaticClassInfo();
    CProject_CommentPresets::StaticClassInfo();
    CProject_CutScene::StaticClassInfo();
    CProject_CutSceneWorkingThread::StaticClassInfo();
    CProject_CustomMap::StaticClassInfo();
    CProject_GameContent::StaticClassInfo();
    CProject_Group::StaticClassInfo();
    CProject_Hierarchy::StaticClassInfo();
    CProject_HOGame::StaticClassInfo();
    CProject_Location::StaticClassInfo();
    CProject_Items::StaticClassInfo();
    CProject_MiniGame::StaticClassInfo();
    CProject::StaticClassInfo();
    CProject_Diary::StaticClassInfo();
    CProject_Zoom::StaticClassInfo();
    CProject_InGameMenu::StaticClassInfo();
    CProject_HUD::StaticClassInfo();
    CProject_ResourcesRoot::StaticClassInfo();
    CProject_Resources::StaticClassInfo();
    CProject_TextureResources::StaticClassInfo();
    CProject_TextureResourcesUsed::StaticClassInfo();
    CProject_TextureResourcesUnused::StaticClassInfo();
    CProject_Resource::StaticClassInfo();
    CProject_FontResource::StaticClassInfo();
    CProject_SoundResource::StaticClassInfo();
    CProject_VideoResource::StaticClassInfo();
    CProject_TextureResource::StaticClassInfo();
    CProject_LocalizedTextResource::StaticClassInfo();
    CPlatformGroupBinding::StaticClassInfo();
    CProject_PortingSettings::StaticClassInfo();
    CProject_StrategyGuide::StaticClassInfo();
    CProject_Extras::StaticClassInfo();
    CProject_Dialogs::StaticClassInfo();
    CProject_Templates::StaticClassInfo();
    CProject_TapSettings::StaticClassInfo();
    CProject_Settings::StaticClassInfo();
    CProject_StartupMap::StaticClassInfo();
    CPlayerFinishedGameAction::StaticClassInfo();
    CLogicObject::StaticClassInfo();
    CGameObject::StaticClassInfo();
    CHierarchySwitcher::StaticClassInfo();
    CInventoryBase::StaticClassInfo();
    CInventory::StaticClassInfo();
    CInvOpenBehavior::StaticClassInfo();
    CInvOpenBehaviorScenario::StaticClassInfo();
    CInvOpenBehaviorColor::StaticClassInfo();
    CInvOpenBehaviorMove::StaticClassInfo();
    CInvOpenBehaviorItemsBlock::StaticClassInfo();
    CBookPageSwitcher::StaticClassInfo();
    // Zoom scenes and their contents.
    CZoomScene::StaticClassInfo();
    CZoomContent::StaticClassInfo();
    CMiniZoomContent::StaticClassInfo();
    CPopUpContent::StaticClassInfo();
    CZoomBackground::StaticClassInfo();
    CZoomCloseButton::StaticClassInfo();
    CZoomSwitcher::StaticClassInfo();
    CPopupSwitcher::StaticClassInfo();
    CSGPopupSwitcher::StaticClassInfo();
    // Scene switchers, zoom groups and cut scenes.
    CLocationSwitcher::StaticClassInfo();
    CBackSwitcher::StaticClassInfo();
    CFullscreenZoomSwitcher::StaticClassInfo();
    CMinigameSwitcher::StaticClassInfo();
    CHOSwitcher::StaticClassInfo();
    CExitGameSwitcher::StaticClassInfo();
    CForceNewGameSwitcher::StaticClassInfo();
    CZoomGroup::StaticClassInfo();
    CFullscreenZoomLogic::StaticClassInfo();
    CCutsceneInvoker::StaticClassInfo();
    CCutsceneInvokerLooped::StaticClassInfo();
    SetZoomSceneList(&GetZoomSceneListPeer());
    // Locations, their sounds and the small scene objects.
    CAmbientSound::StaticClassInfo();
    CZoomAmbientSound::StaticClassInfo();
    CMechanicsSound::StaticClassInfo();
    CProject_MechanicsSounds::StaticClassInfo();
    CLocationPlaylist::StaticClassInfo();
    CLocation::StaticClassInfo();
    CImageButton::StaticClassInfo();
    CEyeObject::StaticClassInfo();
    CSuddenZoom::StaticClassInfo();
    CGameMapPointer::StaticClassInfo();
    CItem::StaticClassInfo();
    CItemObject::StaticClassInfo();
    // Slots, their moves and the flights of items into them.
    CObjectFlightAction::StaticClassInfo();
    CMovablePanel::StaticClassInfo();
    CSlotBase::StaticClassInfo();
    CInventorySlot::StaticClassInfo();
    CItemFlight::StaticClassInfo();
    // Item boxes, the item logic settings and the place of the carried item.
    CItemBox::StaticClassInfo();
    CItemLogicSettings::StaticClassInfo();
    CGrabbedItemIcon::StaticClassInfo();
    // The bar's handles and the small trigger objects.
    CInventoryGrabWidget::StaticClassInfo();
    CNoInputButton::StaticClassInfo();
    CInventorySlideArea::StaticClassInfo();
    CFlickListener::StaticClassInfo();
    CKeyTrigger::StaticClassInfo();
    CLevelActions::StaticClassInfo();
    // Active and passive elements, the settings of their hover highlight, and the progress
    // controllers.
    CObjectHighlightSettings::StaticClassInfo();
    CActiveElementState::StaticClassInfo();
    CActiveElement::StaticClassInfo();
    CPassiveElement::StaticClassInfo();
    CProgressControler::StaticClassInfo();
    CScenarioProgressControler::StaticClassInfo();
    CColorProgressControler::StaticClassInfo();
    CHierarchySwitchController::StaticClassInfo();
    // The base of the hint hooks of the game's own objects.
    CHintLogicObjectHook::StaticClassInfo();
    // Wavers and the spring-mass bodies.
    CWaverBase::StaticClassInfo();
    CWaver::StaticClassInfo();
    CWaver2::StaticClassInfo();
    CWaverElement::StaticClassInfo();
    CPhysicsObject2D::StaticClassInfo();
    CPhysicsBody2D::StaticClassInfo();
    CPhysicsBodyPoint2D::StaticClassInfo();
    CSpringJoint2D::StaticClassInfo();
    // Particle-effect documents: the system, its emitters and their particle parameters.
    CParticleSystem::StaticClassInfo();
    CEmitter2D::StaticClassInfo();
    CParticle2D::StaticClassInfo();
    // Effect objects in scenes; the particle-effect service plays them.
    CParticleEffect2D::StaticClassInfo();
    InstallParticleEffectService();
    CMorphingObject::StaticClassInfo();
    CMorphingObjectsManager::StaticClassInfo();
    CHighLight::StaticClassInfo();
    CHighLightSpot::StaticClassInfo();
    CHighLightEx::StaticClassInfo();
    CClipWindow::StaticClassInfo();
    // Cloth: curtains and flags swaying on a vertex image.
    CSimpleCloth::StaticClassInfo();
    CCloth2D::StaticClassInfo();
    // The water surface, its wave generators and the probes that float widgets on it.
    CFluidWaveGenerator::StaticClassInfo();
    CFluidSurfaceProbe::StaticClassInfo();
    CFluidSurface::StaticClassInfo();
    // The diary: objectives and their styles, the page generator and its areas.
    CDiaryObjective::StaticClassInfo();
    CStrategyGuideChapter::StaticClassInfo();
    CStrategyGuidePage::StaticClassInfo();
    CStrategyGuidePopupSwitcher::StaticClassInfo();
    CStrategyGuide::StaticClassInfo();
    CShowStrategyGuideChapterAction::StaticClassInfo();
    CDiaryObjectiveStyle::StaticClassInfo();
    CDiaryPageGenerator::StaticClassInfo();
    CDiaryPageGenerationArea::StaticClassInfo();
    // Chats: their states and answers, the panel that shows them, the script classes.
    CChat::StaticClassInfo();
    CChatState::StaticClassInfo();
    CChatOption::StaticClassInfo();
    CChatPanel::StaticClassInfo();
    CInvokeChatAction::StaticClassInfo();
    CIsChatStateReachedCondition::StaticClassInfo();
    // The diary book, its tabs, pages, contents and page numbers.
    CDiary::StaticClassInfo();
    CDiaryTab::StaticClassInfo();
    CDiaryPage::StaticClassInfo();
    CDiaryPageContent::StaticClassInfo();
    CDiaryPageNumber::StaticClassInfo();
    // The scene scroller the player drags, and the action that centres it.
    CSceneScroller::StaticClassInfo();
    CSetSceneScrollerAction::StaticClassInfo();
    // The node graph characters walk, and the actions that switch its nodes and connections.
    CGraph::StaticClassInfo();
    CGraphNode::StaticClassInfo();
    CGraphConnection::StaticClassInfo();
    CActivateGraphNodeAction::StaticClassInfo();
    CDeactivateGraphNodeAction::StaticClassInfo();
    CActivateGraphConnectionAction::StaticClassInfo();
    CDeactivateGraphConnectionAction::StaticClassInfo();
    CGraphCharacter::StaticClassInfo();
    CMoveCharacterToNodeAction::StaticClassInfo();
    CIsCharacterInNodeCondition::StaticClassInfo();
    CPlayCharacterAnimationAction::StaticClassInfo();
    CInvokeActionInNode::StaticClassInfo();
    CDiaryMapObjective::StaticClassInfo();
    CDiaryButton::StaticClassInfo();
    COrvessiaMapButton::StaticClassInfo();
    // The HUD's small pieces: the event counter, scene pointers and the markers built on them.
    CCounter::StaticClassInfo();
    CHierarchyPointer::StaticClassInfo();
    CLocationGroupResolvedIndicator::StaticClassInfo();
    CCurrentLocationNotifier::StaticClassInfo();
    // The HUD; loading one publishes it to the game services, the scripts and the widgets.
    CHUD::StaticClassInfo();
    // The hint button's system; loading one publishes it as the hint service.
    CHintSystem::StaticClassInfo();
    CHintCompass::StaticClassInfo();
    CNewObjectPanel::StaticClassInfo();
    // Tutorial steps and their arrows.
    CTutorialObject::StaticClassInfo();
    CGestureTutorialObject::StaticClassInfo();
    CLocationSwitcherTutorialObject::StaticClassInfo();
    CTutorialArrow::StaticClassInfo();
    // Comment bubbles, their presets and the subtitles that speak; the comment services
    // come with them.
    CComment::StaticClassInfo();
    CCommentPreset::StaticClassInfo();
    CSubtitle::StaticClassInfo();
    InstallCommentServices();
    // The travel map and its pieces; the hint search and the Escape key reach the maps.
    CGameMap::StaticClassInfo();
    CGameMapLocationBase::StaticClassInfo();
    CGameMapLocation::StaticClassInfo();
    CGameMapMacroLocation::StaticClassInfo();
    CGameMapConnector::StaticClassInfo();
    InstallGameMapServices();
    // The dialogs and the actions that show and hide them.
    RegisterDialogClasses();
    // The achievement base and the container of the achievements hierarchy.
    CAchievement::StaticClassInfo();
    CAchievementContainer::StaticClassInfo();
    // The achievement kinds and the panels that show them.
    CBasicAchievement::StaticClassInfo();
    CEventAchievement::StaticClassInfo();
    CFinishGameAchievement::StaticClassInfo();
    CFinishHiddenObjectAchievement::StaticClassInfo();
    CFinishMiniGameAchievement::StaticClassInfo();
    CFinishHOMiniGameAchievement::StaticClassInfo();
    CAchievementItemPanel::StaticClassInfo();
    CAchievementGroupPanel::StaticClassInfo();
    // The second item system: definitions and instances, appearances, owners, widgets; it
    // answers the scripts' held item and the game objects' used item.
    CItemV2Def::StaticClassInfo();
    CItemV2Instance::StaticClassInfo();
    CItemsSettings::StaticClassInfo();
    CItemV2Appearance::StaticClassInfo();
    CItemV2SimpleAppearance::StaticClassInfo();
    CItemAppearancePreset::StaticClassInfo();
    CItemV2Owner::StaticClassInfo();
    CItemV2Slot::StaticClassInfo();
    CItemV2Widget::StaticClassInfo();
    CItemV2Animation::StaticClassInfo();
    CItemV2Flight::StaticClassInfo();
    CItemV2CurveFlight::StaticClassInfo();
    // The pick-ups, the item inventory with its handlers, slots and slot layouts.
    CItemV2Pickup::StaticClassInfo();
    CItemV2Inventory::StaticClassInfo();
    CInventoryEventHandler::StaticClassInfo();
    CItemV2InvSlot::StaticClassInfo();
    CItemInvSlotsLayout::StaticClassInfo();
    // The inventory's open logic, and the tools with their inventory, slots and layout.
    CInventoryOpenLogic::StaticClassInfo();
    CToolItemDef::StaticClassInfo();
    CToolInventory::StaticClassInfo();
    CToolItemSlot::StaticClassInfo();
    CToolSlotsLayout::StaticClassInfo();
    InstallItemV2Services();
    // Hidden-object games, their items and the item list; the hidden-object service.
    RegisterHiddenObjectClasses();
    static CGameWidgetsProjectHook widgetsHook;
    SetWidgetsProjectHook(&widgetsHook);
    // A showing diary keeps the scenes' cameras still.
    static CGameSceneGuardHook sceneGuardHook;
    SetSceneGuardHook(&sceneGuardHook);
    static CGameShowingDiaryPeer showingDiaryPeer;
    ShowingDiaryPeerSlot() = &showingDiaryPeer;
    static CGameOpenTalkPeer openTalkPeer;
    OpenTalkPeerSlot() = &openTalkPeer;
    InputHoldTestSlot() = &HoldsInputAsOpenTalk;
    // The item and inventory actions reach the one inventory through it.
    SetInventoryLookup(&FindGameInventory);
    // Where the conditions find the profiles.
    ProfileManagerTargetSourceSlot() = [] { return std::shared_ptr<IProfileManagerTarget>(GetProfileManager()); };
}

} // namespace Velto
