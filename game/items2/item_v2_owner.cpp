/*
 * Links one item instance and its widget to an owner widget and moves that link around. InsertItem
 * makes the link: it reparents both objects, sets the instance's owner and the two references
 * here, then settles or flies the widget. LetGo breaks it, and TransferItem, TransferToInventory
 * and RedefineItem build on these together with the acceptance checks. The Notify methods run the
 * owner's action groups, in general after the state has changed, so actions see the new state.
 * DestroyItemInstance reaches back into the owner through NotifyItemDestroyed before it deletes
 * anything.
 */
#include "game/items2/item_v2_owner.h"

#include "game/items2/item_v2_def.h"
#include "game/items2/item_v2_instance.h"
#include "game/items2/item_v2_inventory.h"
#include "game/items2/item_v2_widget.h"
#include "game/zoom/zoom_content.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scene/zoom_peers.h"
#include "scripting/action_logic.h"

namespace Velto {

VELTO_RTTI_CLASS(CItemV2Owner, CWidget, "CItemV2Owner", 4);
VELTO_RTTI_CLASS(CItemV2Slot, CItemV2Owner, "CItemV2Slot", 0);

namespace {

// Each name is used twice, as the action group that RegisterMembers adds and as the key given to
// RunEventActions. A name changed in one place only would leave its actions unrun.
constexpr const char* kOnItemWidgetPicked = "OnItemWidgetPicked";
constexpr const char* kOnItemWidgetDropped = "OnItemWidgetDropped";
constexpr const char* kOnItemInserted = "OnItemInserted";
constexpr const char* kOnItemUsed = "OnItemUsed";
constexpr const char* kOnItemDestroyed = "OnItemDestroyed";
constexpr const char* kOnItemRedefined = "OnItemRedefined";
constexpr const char* kOnItemTransfered = "OnItemTransfered";
constexpr const char* kOnItemTransferedToInventory = "OnItemTransferedToInventory";
constexpr const char* kOnItemWidgetAnimationEnd = "OnItemWidgetAnimationEnd";
constexpr const char* kOnItemWidgetAnimationStart = "OnItemWidgetAnimationStart";
// Registered by pick-ups only; elsewhere nothing runs.
constexpr const char* kOnPick = "OnPick";

// The object under the new parent, into the parent's hierarchy when it lives elsewhere; a
// widget that keeps its place on screen flies from there into its new owner.
void MoveUnder(const std::shared_ptr<CHierarchyObject>& object, const std::shared_ptr<CHierarchyObject>& parent,
               bool keepAbsolutePosition = false) {
    // An object that belongs to no hierarchy is left where it is.
    if (CHierarchy* hierarchy = object->GetOwningHierarchy())
        hierarchy->ReparentObject(object, parent, keepAbsolutePosition);
}

} // namespace

bool CItemV2Owner::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CItemV2Owner;
    CClassTypeInfo::BeginGroup("");
    // Gathers the result of the whole registration. In the expressions below ok stands on the
    // right of &&, so the add on the left still runs after an earlier failure and one refused
    // field does not hide the others.
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        const std::shared_ptr<CClassField> added = classInfo->AddField(field);
        ok = added != nullptr && ok;
        if (added && flags != 0)
            ApplyFieldFlags(added, flags);
    };
    add(CreateBoolField("", "Active", VELTO_FIELD_OFFSET(C, active)), 0);
    add(CreateIntField("", "Over Cursor Name", VELTO_FIELD_OFFSET(C, overCursorName)), kFieldFlag40);
    add(CreateBoolField("", "Show Cursor Context", VELTO_FIELD_OFFSET(C, showCursorContext)), 0);
    add(CreateReferenceField<CItemV2Instance>("", "Item Instance", VELTO_FIELD_OFFSET(C, itemInstance)),
        kFieldFlagReported);
    add(CreateReferenceField<CItemV2Widget>("", "Item Widget", VELTO_FIELD_OFFSET(C, itemWidget)), kFieldFlagReported);
    for (const char* event : {kOnItemWidgetPicked, kOnItemWidgetDropped, kOnItemInserted, kOnItemUsed, kOnItemDestroyed,
                              kOnItemRedefined, kOnItemTransfered, kOnItemTransferedToInventory,
                              kOnItemWidgetAnimationEnd, kOnItemWidgetAnimationStart})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    return ok;
}

// The base notifications only run their action group and ignore the argument; subclasses override
// them to add behaviour and call the base to keep the event.
void CItemV2Owner::NotifyItemWidgetPicked(const std::shared_ptr<CItemV2Widget>&) { RunEventActions(kOnItemWidgetPicked); }

void CItemV2Owner::NotifyItemWidgetDropped(const std::shared_ptr<CItemV2Widget>&) {
    RunEventActions(kOnItemWidgetDropped);
}

void CItemV2Owner::NotifyItemUsed(const std::shared_ptr<CItemV2Widget>&) { RunEventActions(kOnItemUsed); }

// Reached at once from InsertItem when nothing is animated, so a flown and an unflown widget end
// in the same state.
void CItemV2Owner::NotifyItemWidgetAnimationEnd(const std::shared_ptr<CItemV2Widget>& widget) {
    if (!widget)
        return;
    // The appearance may have been switched off while a pick-up held the item hidden; settling in
    // an owner shows it again.
    widget->SetAppearanceVisible(true);
    widget->SetScale({1.0f, 1.0f});
    widget->SetWidth(GetWidth());
    widget->SetHeight(GetHeight());
    widget->SetAppearanceState(GetAppearanceState());
    // The owner's centre measured from its pivot. An owner of 80 by 60 with its pivot at (10, 10)
    // gives (30, 20); with the pivot in the centre it gives (0, 0).
    widget->SetPosition({GetWidth() * 0.5f - GetPivot().x, GetHeight() * 0.5f - GetPivot().y});
    widget->StopFlyEffect();
    RunEventActions(kOnItemWidgetAnimationEnd);
}

void CItemV2Owner::NotifyItemWidgetAnimationStart(const std::shared_ptr<CItemV2Widget>& widget) {
    if (widget)
        RunEventActions(kOnItemWidgetAnimationStart);
}

void CItemV2Owner::NotifyItemDestroyed(const std::shared_ptr<CItemV2Instance>& instance) {
    // An instance this owner does not hold is ignored, so a late or misdirected notice cannot
    // empty it.
    if (!instance || instance != GetInstance())
        return;
    // Emptied before the event, so actions that ask the owner find it free.
    LetGo();
    RunEventActions(kOnItemDestroyed);
}

void CItemV2Owner::NotifyItemTransfered(const std::shared_ptr<CItemV2Instance>&) { RunEventActions(kOnItemTransfered); }

void CItemV2Owner::NotifyItemInserted(const std::shared_ptr<CItemV2Instance>&) { RunEventActions(kOnItemInserted); }

// The two flags switch off one check each. With both false, an owner holding A accepts A again but
// refuses B, and refuses anything that another owner still has. With both true, any instance
// passes.
bool CItemV2Owner::CanAcceptItem(const std::shared_ptr<CItemV2Instance>& instance, bool allowReplace,
                                 bool ignoreCurrentOwner) const {
    if (!instance)
        return false;
    if (!allowReplace) {
        const std::shared_ptr<CItemV2Instance> held = GetInstance();
        if (held && held != instance)
            return false;
    }
    if (!ignoreCurrentOwner) {
        const std::shared_ptr<CItemV2Owner> owner = instance->GetItemOwner();
        if (owner && owner.get() != this)
            return false;
    }
    return true;
}

// The strict form used for a real insertion: an instance must have been let go by its former owner
// before it can enter here.
bool CItemV2Owner::CanInsertItem(const std::shared_ptr<CItemV2Instance>& instance) const {
    return CanAcceptItem(instance, false, false);
}

bool CItemV2Owner::HoldsItem(const std::shared_ptr<CItemV2Instance>& instance) const {
    return instance && instance == GetInstance();
}

bool CItemV2Owner::InsertItem(const std::shared_ptr<CItemV2Instance>& instance, bool animate) {
    if (!CanInsertItem(instance))
        return false;
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    // The instance moves under this owner first, then the link is set on both sides: the instance
    // knows its owner, and itemInstance knows the instance. LetGo undoes both sides together.
    MoveUnder(instance, self);
    instance->SetOwner(std::static_pointer_cast<CItemV2Owner>(self));
    itemInstance = instance;
    const std::shared_ptr<CItemV2Widget> widget = instance->GetItemV2Widget(true);
    itemWidget = widget;
    if (widget) {
        // The definition can overrule a caller that asked for animation, but it never turns
        // animation on.
        if (const std::shared_ptr<CItemV2Def> definition = instance->GetItemDef())
            if (definition->IsNoInsertAnimation())
                animate = false;
        // The widget keeps its angle on screen.
        const float rotation = widget->GetRotationAbsolute();
        MoveUnder(widget, self, true);
        widget->SetRotationAbsolute(rotation);
        if (animate) {
            widget->FlyIntoOwner();
        } else {
            // Without a flight, start and end follow each other directly, so both events still run
            // and the end step sizes and centres the widget.
            NotifyItemWidgetAnimationStart(widget);
            NotifyItemWidgetAnimationEnd(widget);
        }
        widget->SetAllowClick(true);
        widget->SetAllowDrag(false);
        widget->SetAllowGrab(false);
        // Input follows the active state at the time of insertion; SetActive keeps it in step
        // afterwards.
        widget->SetNoInput(!active);
    }
    NotifyItemInserted(instance);
    return true;
}

void CItemV2Owner::LetGo() {
    // Taken before the references are cleared, since GetInstance reads itemInstance. The objects
    // are not moved in the hierarchy and no event runs; the next owner's InsertItem reparents them
    // and the caller announces the change.
    const std::shared_ptr<CItemV2Instance> held = GetInstance();
    itemInstance = std::shared_ptr<CItemV2Instance>();
    itemWidget = std::shared_ptr<CItemV2Widget>();
    if (held)
        held->SetOwner(nullptr);
}

bool CItemV2Owner::TransferItem(const std::shared_ptr<CItemV2Instance>& instance,
                                const std::shared_ptr<CItemV2Owner>& target, bool animate, bool allowSwap) {
    const std::shared_ptr<CItemV2Instance> held = GetInstance();
    if (!held || held != instance || !target)
        return false;
    const std::shared_ptr<CItemV2Instance> targetHeld = target->GetInstance();
    if (targetHeld && !allowSwap)
        return false;
    // Both directions before anything moves: a swap whose return is refused must not start.
    if (!target->CanAcceptItem(instance, true, true))
        return false;
    if (targetHeld && targetHeld != instance && !CanAcceptItem(targetHeld, true, true))
        return false;
    const auto self = std::static_pointer_cast<CItemV2Owner>(GetSelf());
    const std::shared_ptr<CItemV2Widget> widget = GetWidget();
    // The widget reference is read before this call, because LetGo clears it and restore needs it.
    // Letting go is also what allows the target's InsertItem to accept the instance.
    LetGo();
    // Puts this owner's item back as it was, without events.
    const auto restore = [&] {
        itemInstance = instance;
        itemWidget = widget;
        instance->SetOwner(self);
    };
    // The target can hold the same instance when it is this very owner; that counts as a plain
    // insertion and not as a swap.
    const bool swapping = targetHeld && targetHeld != instance;
    // Say this owner held A and the target holds B. A has been let go, so this owner is empty and
    // B enters without a further swap, which is why false is passed. Then the target is empty and
    // A can be inserted there.
    if (swapping && !target->TransferItem(targetHeld, self, animate, false)) {
        restore();
        return false;
    }
    if (!target->InsertItem(instance, animate)) {
        // B already came over but A was refused. B has to be let go here first, as the target
        // would refuse an instance with another owner; it goes back without a flight.
        if (swapping && HoldsItem(targetHeld)) {
            LetGo();
            target->InsertItem(targetHeld, false);
        }
        restore();
        return false;
    }
    NotifyItemTransfered(instance);
    return true;
}

bool CItemV2Owner::TransferToInventory(bool animate) {
    const std::shared_ptr<CItemV2Instance> held = GetInstance();
    if (!held)
        return false;
    // An item without a default inventory, or one that is of another class, stays where it is.
    const std::shared_ptr<CItemV2Inventory> inventory = DynamicCast<CItemV2Inventory>(held->GetDefaultInventory());
    if (!inventory || !inventory->CollectItem(held, animate))
        return false;
    // Sound and events come only after the inventory has taken the item, so a refused hand-over is
    // silent.
    PlayNamedSound(kFindingSound);
    RunEventActions(kOnItemTransferedToInventory);
    RunEventActions(kOnPick);
    return true;
}

// Works by swapping definitions between the held instance and a new one, so references to the held
// instance stay valid and itemInstance is not touched.
bool CItemV2Owner::RedefineItem(const std::shared_ptr<CItemV2Def>& definition) {
    const std::shared_ptr<CItemV2Instance> held = GetInstance();
    if (!definition || !held)
        return false;
    const std::shared_ptr<CItemV2Instance> fresh = definition->NewInstance();
    if (!fresh)
        return false;
    if (!CanAcceptItem(fresh, true, false)) {
        // The new instance has no use once refused, so it is ended in full and not merely dropped.
        DestroyItemInstance(fresh);
        return false;
    }
    // The held instance has no owner while the definitions change places, and gets this one back
    // right after.
    held->SetOwner(nullptr);
    const bool swapped = fresh->SwapDefinitionWith(held);
    held->SetOwner(std::static_pointer_cast<CItemV2Owner>(GetSelf()));
    // It carries the old definition now.
    DestroyItemInstance(fresh);
    RunEventActions(kOnItemRedefined);
    return swapped;
}

// True only when the zoom content around this owner is the one currently open and is itself
// active.
bool CItemV2Owner::IsInShownZoom() const {
    const std::shared_ptr<CHierarchyObject> content = GetZoomContent();
    if (!content || content != GetOpenZoomContent())
        return false;
    const auto* zoom = dynamic_cast<const CZoomContent*>(content.get());
    return zoom != nullptr && zoom->IsActive();
}

void CItemV2Owner::SetActive(bool newActive) {
    // A repeated value does not refresh the hover again.
    if (newActive == active)
        return;
    active = newActive;
    if (const std::shared_ptr<CItemV2Widget> widget = GetWidget()) {
        widget->RefreshHover();
        widget->SetNoInput(!active);
    }
}

std::shared_ptr<CItemV2Instance> CItemV2Owner::GetInstance() const { return itemInstance.Lock(); }
std::shared_ptr<CItemV2Widget> CItemV2Owner::GetWidget() const { return itemWidget.Lock(); }

std::shared_ptr<CItemV2Def> CItemV2Owner::GetDefinition() const {
    const std::shared_ptr<CItemV2Instance> held = GetInstance();
    return held ? held->GetItemDef() : nullptr;
}

bool CItemV2Owner::HasItem() const { return GetInstance() != nullptr; }

// Goes by the widget, while HasItem goes by the instance. An instance inserted without a widget
// gives true there and false here.
bool CItemV2Owner::HoldsItem() const { return GetWidget() != nullptr; }

std::shared_ptr<CHierarchyObject> CItemV2Owner::GetHeldItem() const { return GetWidget(); }

std::shared_ptr<CWidget> CItemV2Owner::GetDelegateWidget() const { return GetWidget(); }

bool CItemV2Owner::TryUseItem(const std::shared_ptr<CHierarchyObject>& item) {
    const std::shared_ptr<CItemV2Instance> instance = DynamicCast<CItemV2Instance>(item);
    if (!HoldsItem(instance))
        return false;
    instance->MarkNew();
    return true;
}

void CItemV2Owner::OnCreated(bool createdWhileLoading) {
    CWidget::OnCreated(createdWhileLoading);
    // The sounds are registered only while editing.
    if (const CHierarchy* hierarchy = GetOwningHierarchy(); hierarchy != nullptr && hierarchy->IsEditorMode()) {
        RegisterMechanicsSound(kFindingSound);
        RegisterMechanicsSound(kStaticFindingSound);
    }
    // An owner being loaded does not have its pivot changed here.
    if (!createdWhileLoading)
        SetPivotInCenter(true);
}

bool CItemV2Owner::TakeInstance(const std::shared_ptr<CHierarchyObject>& instance, bool fly) {
    // An object of another class casts to an empty pointer, which CanAcceptItem refuses.
    return InsertItem(DynamicCast<CItemV2Instance>(instance), fly);
}

bool CItemV2Owner::Redefine(const std::shared_ptr<CHierarchyObject>& definition) {
    return RedefineItem(DynamicCast<CItemV2Def>(definition));
}

void DestroyItemInstance(const std::shared_ptr<CItemV2Instance>& instance) {
    if (!instance)
        return;
    instance->alive = false;
    if (GetSelectedItemV2() == instance)
        instance->ClearHeld();
    // The owner is told while the instance and its widget still exist, so it drops its references
    // before either is deleted.
    if (const std::shared_ptr<CItemV2Owner> owner = instance->GetItemOwner())
        owner->NotifyItemDestroyed(instance);
    if (const std::shared_ptr<CItemV2Widget> widget = instance->GetItemV2Widget(false))
        if (CHierarchy* hierarchy = widget->GetOwningHierarchy())
            hierarchy->DeleteObject(widget);
    instance->LeaveRegistry();
    if (CHierarchy* hierarchy = instance->GetOwningHierarchy())
        hierarchy->DeleteObject(instance);
}

} // namespace Velto
