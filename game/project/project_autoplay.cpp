// Fast-forward auto-play: each frame asks the hint system what a player would be told now
// and carries the last hint out as the player would, until the fast-forward action's
// "Stop Conditions" hold, eleven searches in a row find nothing, or, started for one step,
// after the first hint carried out.
#include "game/project/project.h"

#include "core/log.h"
#include "game/inventory/item_v2_peers.h"
#include "game/objects/game_services.h"
#include "game/profiles/profile_manager.h"
#include "game/project/project_peers.h"
#include "hierarchy/hierarchy.h"
#include "scripting/targets/item_v2.h"
#include "scene/zoom_peers.h"
#include "widgets/widget.h"

#include <vector>

namespace Velto {

namespace {

// Searches in a row that may find nothing before auto-play gives up.
constexpr int kAutoPlayFailureLimit = 10;

bool HudAcceptsInput(const std::shared_ptr<CHierarchyObject>& hud) {
    const auto* widget = dynamic_cast<const CWidget*>(hud.get());
    return widget != nullptr && widget->IsInputEnabled() && widget->IsEnabled();
}

// The target applies the hint's item; without an item it gets a left click. A minigame
// answers with a request to skip itself.
void ApplyHintItem(const std::shared_ptr<CHierarchyObject>& target, const std::shared_ptr<CHierarchyObject>& item) {
    if (auto* object = dynamic_cast<IHintTargetPeer*>(target.get()))
        object->ApplyItem(item);
}

} // namespace

void CProject::StartAutoPlay() {
    autoPlay_ = true;
    autoPlayStopAfterStep_ = true;
}

bool CProject::StartFastForward(const std::shared_ptr<CHierarchyObject>& action, bool render) {
    fastForwardAction_ = action;
    autoPlay_ = true;
    renderWhileAutoPlaying_ = render;
    return true;
}

void CProject::StopAutoPlay() {
    autoPlay_ = false;
    if (sceneHierarchy_)
        sceneHierarchy_->Activate();
}

bool CProject::RunAutoPlayStep() {
    IGameHud* hudService = GetGameHud();
    const std::shared_ptr<CHierarchyObject> hud = hudService != nullptr ? hudService->GetHudObject() : nullptr;
    // Outside the game contents, or before the HUD is there, try again next frame.
    if (!hud || !contentLoaded_)
        return false;
    if (const std::shared_ptr<CHierarchyObject> action = fastForwardAction_.lock()) {
        if (action->CheckConditionGroup("Stop Conditions", 1)) {
            fastForwardAction_.reset();
            StopAutoPlay();
            return false;
        }
    }
    std::vector<SHintData> hints;
    bool found = false;
    if (HudAcceptsInput(hud))
        if (IHintService* hintSystem = GetHintService())
            found = hintSystem->SearchForAutoPlay(hints);
    if (!found || hints.empty()) {
        NotifySceneHierarchy(8);
        // What keeps the HUD from input (a found item's flight, a fade) is played to its end
        // at once, so a wait of a few frames does not count as nothing left to do.
        if (sceneHierarchy_)
            sceneHierarchy_->FinishAllAnimations(nullptr);
        if (++autoPlayFailures_ > kAutoPlayFailureLimit) {
            StopAutoPlay();
            return false;
        }
        return true;
    }
    autoPlayFailures_ = 0;
    // The hint's actions may remove what the project holds; the record keeps its objects.
    const SHintData hint = hints.back();
    ExecuteHint(hint);
    if (autoPlayStopAfterStep_) {
        autoPlayStopAfterStep_ = false;
        StopAutoPlay();
    }
    return true;
}

void CProject::ExecuteHint(const SHintData& hint) {
    switch (hint.kind) {
    case 0:
        ApplyHintItem(hint.pickupObject, hint.item);
        break;
    case 1:
    case 2:
        ApplyHintItem(hint.object, hint.item);
        break;
    case 3:
        ApplyHintItem(hint.minigame, hint.item);
        break;
    case 4:
        // Solving a hidden-object scene outright is a tester's aid.
        if (IsCheatFlagSet())
            if (auto* instance = dynamic_cast<ICheatSolvePeer*>(hint.hoInstance.get()))
                instance->CheatSolve();
        break;
    case 5:
    case 7:
        ApplyHintItem(hint.hierarchySwitcher, hint.item);
        break;
    case 6:
        ApplyHintItem(hint.zoomSwitcher, hint.item);
        break;
    case 8:
        // The open close-up's zoom scene hides.
        for (std::shared_ptr<CHierarchyObject> node = GetOpenZoomContent(); node; node = node->GetParent())
            if (IZoomScenePeer* scene = AsZoomScenePeer(node.get())) {
                scene->Hide();
                break;
            }
        break;
    case 9:
        if (auto* map = dynamic_cast<IGameMapAutoPlayPeer*>(hint.mapLocation.get()))
            map->AutoPlayStep();
        break;
    case 10:
        // The target's item-use event, run for the second object.
        if (auto* target = dynamic_cast<IHintTargetPeer*>(hint.object.get()))
            target->TryUseItem(hint.itemV2);
        break;
    case 11:
        if (auto* hook = dynamic_cast<IHintLogicObjectHookPeer*>(hint.hook.get()))
            hook->ApplyHintItem(hint.item);
        break;
    case 12:
        if (auto* hook = dynamic_cast<IHintLogicObjectHookPeer*>(hint.hook.get()))
            hook->ApplyHintObject(hint.itemV2);
        break;
    case 13:
        if (auto* hook = dynamic_cast<IHintLogicObjectHookPeer*>(hint.hook.get()))
            hook->PerformHint();
        break;
    case 14:
        // The instance's pick-up collects it, unanimated, as a click on it would.
        if (auto* instance = AsScriptTarget<IItemV2InstanceTarget>(hint.itemV2, kItemV2InstanceClass)) {
            const std::shared_ptr<CHierarchyObject> owner = instance->GetOwner();
            if (auto* pickup = dynamic_cast<IItemV2PickupPeer*>(owner.get()))
                pickup->Collect(false);
        }
        break;
    default:
        StopAutoPlay();
        break;
    }
}

} // namespace Velto
