/*
 * Lets a hidden-object inventory vary what a found item leads to and how a round sits in its
 * scene. Methods that need the inventory lock their weak pointer for that one call and do nothing,
 * or report no active round, once it is gone. A find is shown in the list first and completed
 * afterwards, either directly or by a named callback. In fullscreen play the player's own
 * inventory is hidden at the start of a round and restored on leaving or ending it, while a
 * close-up round is tied to its zoom content.
 */
#include "game/hidden_objects/ho_mechanics.h"

#include "game/hidden_objects/frog_element.h"
#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_inventory.h"
#include "game/hidden_objects/ho_item_base.h"
#include "game/inventory/inventory.h"
#include "game/objects/game_services.h"
#include "game/zoom/scene_switchers.h"
#include "hierarchy/hierarchy.h"
#include "reflection/rtti_cast.h"

namespace Velto {

void CHOStandardMechanics::OnItemFound(const std::shared_ptr<CHOItemBase>& item) {
    const std::shared_ptr<CHOInventory> owner = owner_.lock();
    if (!owner)
        return;
    owner->ShowFoundItem(item, std::string());
    // Completion runs within the same call here, whereas the frog variant passes this step's name
    // along to be called later.
    owner->InventoryEffectsOnItemFoundFinished();
}

void CHOFrogMechanics::OnItemFound(const std::shared_ptr<CHOItemBase>& item) {
    const std::shared_ptr<CHOInventory> owner = owner_.lock();
    if (!owner)
        return;
    // The frog effects call the completion step back, exactly once per found item.
    owner->ShowFoundItem(item, "InventoryEffectsOnItemFoundFinished");
}

void CHOFrogMechanics::OnRoundFinished() {
    const std::shared_ptr<CHOInventory> owner = owner_.lock();
    if (!owner)
        return;
    for (const std::weak_ptr<CHOItemBase>& entry : owner->GetListedItems())
        if (const auto frog = DynamicCast<CFrogItem>(entry.lock()))
            if (const std::shared_ptr<CFrogElement> element = frog->GetFrogElement())
                element->ReturnHome();
}

bool CHOFullscreenMechanics::IsRoundActive() const {
    const std::shared_ptr<CHOInventory> owner = owner_.lock();
    if (!owner)
        return false;
    const std::shared_ptr<CHOInstance> instance = owner->GetCurrentHOInstance();
    // An active game counts only if it lives in the same hierarchy as the inventory.
    return instance && instance->IsActive() && instance->GetOwningHierarchy() == owner->GetOwningHierarchy();
}

void CHOFullscreenMechanics::OnRoundStarted() {
    if (const std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
        inventory->FullHide();
}

void CHOFullscreenMechanics::OnItemFound() {
    const std::shared_ptr<CHOInventory> owner = owner_.lock();
    const std::shared_ptr<CHOInstance> instance = owner ? owner->GetCurrentHOInstance() : nullptr;
    if (!instance)
        return;
    // Items in flight are treated as found. With 12 real items and 2 in flight, the HUD goes off
    // once the found count is exactly 10; at 9 one item is still open and the method returns.
    if (instance->GetRealItemsToFound() - instance->GetItemsInFlight() != instance->GetFoundItems())
        return;
    if (IGameHud* hud = GetGameHud())
        hud->Deactivate();
}

void CHOFullscreenMechanics::OnRoundLeft() {
    if (const std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
        inventory->RevertFullHide();
}

void CHOFullscreenMechanics::End() {
    const std::shared_ptr<CHOInventory> owner = owner_.lock();
    if (!owner)
        return;
    owner->Hide();
    if (const std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
        inventory->RevertFullHide();
    const std::shared_ptr<CHOInstance> instance = owner->GetCurrentHOInstance();
    // A game built into the location has no scene of its own to leave, so ending it stops after
    // the inventories are switched.
    if (!instance || instance->IsBuiltInLocation())
        return;
    std::shared_ptr<CBackSwitcher> switcher = backSwitcher_.Lock();
    // The search runs only while the stored reference does not lock; its result is kept for the
    // next end.
    if (!switcher) {
        switcher = owner->FindBackSwitcher();
        backSwitcher_ = switcher;
    }
    if (switcher)
        switcher->SwitchToTarget();
}

bool CHOMiniMechanics::IsRoundActive() const {
    const std::shared_ptr<CHOInventory> owner = owner_.lock();
    const std::shared_ptr<CHOInstance> instance = owner ? owner->GetCurrentHOInstance() : nullptr;
    if (!instance || !instance->IsActive())
        return false;
    // The round pauses in effect when the close-up is hidden, even if the instance is still
    // active.
    const std::shared_ptr<CHierarchyObject> zoom = instance->GetZoomContent();
    return zoom && zoom->IsVisible();
}

void CHOMiniMechanics::End() {
    const std::shared_ptr<CHOInventory> owner = owner_.lock();
    const std::shared_ptr<CHOInstance> instance = owner ? owner->GetCurrentHOInstance() : nullptr;
    if (!instance)
        return;
    if (const auto zoom = DynamicCast<CVisibleObject>(instance->GetZoomContent()))
        zoom->Hide();
}

} // namespace Velto
