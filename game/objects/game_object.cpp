#include "game/objects/game_object.h"

#include "game/inventory/inventory.h"
#include "game/objects/game_services.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "scripting/action_probe.h"

namespace Velto {

VELTO_RTTI_CLASS(CGameObject, CLogicObject, "CGameObject", 0);

namespace {

// The hint texts are references: callers copy them.
const std::string& EmptyText() {
    static const std::string empty;
    return empty;
}

} // namespace

bool CGameObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    return classInfo->AddField(CreateFlagField("", "No glimmering", VELTO_FIELD_OFFSET(CGameObject, objectFlags_),
                                               kNoGlimmering)) != nullptr;
}

CGameObject::CGameObject() {
    static_assert(std::is_same_v<decltype(&CGameObject::OnNotification), void (CPanel::*)(const std::shared_ptr<CClassField>&)>,
                  "a game object hears fields as a panel does");
    MarkPositionUnheard<CGameObject>();
}

CGameObject::~CGameObject() = default;

void CGameObject::EnableInput() { SetNoInput(false); }

void CGameObject::DisableInput() { SetNoInput(true); }

void CGameObject::SetInputEnabled(bool enabled) {
    if (enabled)
        EnableInput();
    else
        DisableInput();
}

bool CGameObject::CanGlimmer() const { return IsActive() && !IsGlimmerForbidden(); }

bool CGameObject::AcceptsSelectedItem() const { return false; }

bool CGameObject::IsUseHintTarget() const { return false; }

void CGameObject::TryItemHint() {}

void CGameObject::FireUseEvent() {}

bool CGameObject::AllowsHintEffects() const { return true; }

bool CGameObject::HasOwnHint() const { return false; }

void CGameObject::ShowOwnHint() {}

void CGameObject::CollectHintItems(std::vector<std::shared_ptr<CHierarchyObject>>&) {}

bool CGameObject::HasActiveHint() const { return false; }

const std::string& CGameObject::GetHintText() const { return EmptyText(); }

const std::string& CGameObject::GetSwitcherHintText() const { return EmptyText(); }

bool CGameObject::IsCollectHintTarget() const { return false; }

const std::string& CGameObject::GetPickUpHintText() const { return EmptyText(); }

void CGameObject::CancelHint() {
    if (IHintService* hints = GetHintService())
        hints->CancelHint();
}

void CGameObject::UseItemInstance(const std::shared_ptr<CHierarchyObject>& instance) {
    if (!instance)
        return;
    // A copy of its own: the caller's pointer may be reset while the use runs.
    const std::shared_ptr<CHierarchyObject> copy = instance;
    TryUseItem(copy);
}

void CGameObject::ApplyItem(const std::shared_ptr<CHierarchyObject>& object) {
    if (!object) {
        MouseClick(0, vec2{0.0f, 0.0f});
        return;
    }
    // An installed inventory service takes the use; otherwise the game's inventory. Without
    // either there is nothing to use the item with.
    if (IInventoryService* inventory = GetInventoryService())
        inventory->UseItemOnObject(object, GetSelf());
    else if (const std::shared_ptr<CInventory> game = CInventory::GetInstance())
        game->UseItemOnObject(object, GetSelf());
}

bool CGameObject::TryUseItem(const std::shared_ptr<CHierarchyObject>& instance) {
    if (!instance)
        return false;
    // The event's actions may delete the object.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    // A probe is the hint system's trial run: the player sees nothing of it.
    if (!IsActionProbeMode()) {
        if (ICommentService* comments = GetCommentService())
            comments->HideAllComments();
    }
    if (IUsedItemService* usedItem = GetUsedItemService())
        usedItem->SetAsUsedItem(instance);
    const bool ran = RunEventActions("OnUseItem");
    // Asked again: the service may have gone while the actions ran.
    if (IUsedItemService* usedItem = GetUsedItemService())
        usedItem->ClearUsedItem();
    return ran;
}

bool CGameObject::IsActive() const { return IsVisible() && IsInputEnabled() && IsEnabled(); }

void CGameObject::FadeOut() { FadeOut(fadeTime_); }

void CGameObject::SetGlimmerEnabled(bool enabled) {
    if (enabled)
        objectFlags_ &= ~kNoGlimmering;
    else
        objectFlags_ |= kNoGlimmering;
}

} // namespace Velto
