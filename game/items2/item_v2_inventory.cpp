/*
 * Puts items into the slots of a layout, relays the slots' notifications to event handlers, and
 * keeps one registered inventory per kind. OnCreated claims the registry entry, OnLoaded turns the
 * handler references into the strong list that ForEachHandler walks, and Destroy gives up both.
 * Collecting needs the initialized flag, a layout and an unblocked inventory. The script and hint
 * entry points at the end only convert types and delegate.
 */
#include "game/items2/item_v2_inventory.h"

#include "game/effects/particle_effect_2d.h"
#include "game/items2/inventory_event_handler.h"
#include "game/items2/item_inv_slots_layout.h"
#include "game/items2/item_v2_def.h"
#include "game/items2/item_v2_instance.h"
#include "game/items2/item_v2_inv_slot.h"
#include "core/event_reporter_interface.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "widgets/panel.h"

#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CItemV2Inventory, CWidget, "CItemV2Inventory", 0);


bool CItemV2Inventory::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CItemV2Inventory;
    CClassTypeInfo::BeginGroup("");
    bool ok = true;
    // The null test stands before "&& ok", so one failed field makes the result false for good
    // while the remaining fields are still added. Flags of 0 leave the field's own flags alone.
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        const std::shared_ptr<CClassField> added = classInfo->AddField(field);
        ok = added != nullptr && ok;
        if (added && flags != 0)
            ApplyFieldFlags(added, flags);
    };
    add(CreateReferenceField<CWidget>("", "Slot Template", VELTO_FIELD_OFFSET(C, slotTemplate)), 0);
    add(CreateReferenceField<CParticleEffect2D>("", "Item Fly FX Template", VELTO_FIELD_OFFSET(C, itemFlyFxTemplate)),
        0);
    add(CreateReferenceVectorField<CInventoryEventHandler>("", "Event Handlers List",
                                                           VELTO_FIELD_OFFSET(C, eventHandlerList)),
        0);
    add(CreateBoolField("", "Initialized", VELTO_FIELD_OFFSET(C, initialized)), kFieldFlagReported);
    add(CreateBoolField("", "FirstEnter", VELTO_FIELD_OFFSET(C, firstEnter)), kFieldFlagReported);
    add(CreateBoolField("", "FirstLoad", VELTO_FIELD_OFFSET(C, firstLoad)), kFieldFlagReported);
    add(CreateReferenceField<CItemInvSlotsLayout>("", "Slot Layout", VELTO_FIELD_OFFSET(C, slotLayout)), 0);
    add(CreateReferenceField<CHierarchyObject2D>("", "Snap To Object Left", VELTO_FIELD_OFFSET(C, snapLeft)), 0);
    add(CreateReferenceField<CHierarchyObject2D>("", "Snap To Object Right", VELTO_FIELD_OFFSET(C, snapRight)), 0);
    return ok;
}

void CItemV2Inventory::OnCreated(bool createdWhileLoading) {
    CWidget::OnCreated(createdWhileLoading);
    // The entry is null for a kind outside the registry. An expired entry covers both one never
    // set and one whose inventory is gone. With two inventories of kind 0, the first keeps the
    // entry and the second stays unregistered, since an entry is claimed only here.
    std::weak_ptr<CItemV2Inventory>* entry = RegistryEntry(registryIndex_);
    if (entry != nullptr && entry->expired())
        *entry = std::static_pointer_cast<CItemV2Inventory>(GetSelf());
}

void CItemV2Inventory::Destroy() {
    CWidget::Destroy();
    // Only its own entry: a second inventory of the kind never took it over.
    if (std::weak_ptr<CItemV2Inventory>* entry = RegistryEntry(registryIndex_)) {
        // An entry that no longer locks is reset as well, so no dead entry is left behind; one
        // that names another live inventory stays.
        if (const std::shared_ptr<CItemV2Inventory> registered = entry->lock(); !registered || registered.get() == this)
            entry->reset();
    }
    // The list holds shared pointers, so clearing it ends this inventory's hold on its handlers.
    eventHandlers_.clear();
}

void CItemV2Inventory::OnLoaded() {
    CWidget::OnLoaded();
    // In the editor, or without a hierarchy, no handlers are resolved and firstLoad stays set, so
    // the first-load work waits for a load in a playing hierarchy.
    if (const CHierarchy* hierarchy = GetOwningHierarchy(); hierarchy == nullptr || hierarchy->IsEditorMode())
        return;
    // Rebuilt from the references on each load; without the clear, a second load would list every
    // handler twice and notify it twice. References that don't resolve are skipped, and the list's
    // order becomes the order of notification.
    eventHandlers_.clear();
    for (const reference_ptr<CInventoryEventHandler>& reference : eventHandlerList)
        if (std::shared_ptr<CInventoryEventHandler> handler = DynamicCast<CInventoryEventHandler>(reference.Lock()))
            eventHandlers_.push_back(std::move(handler));
    if (firstLoad) {
        OnFirstLoad();
        firstLoad = false;
    }
}

void CItemV2Inventory::OnEnter() {
    CWidget::OnEnter();
    if (firstEnter) {
        OnFirstEnter();
        firstEnter = false;
    }
}

// Needs both snap objects and a 2D parent; with one missing, the size and position from the data
// stay.
void CItemV2Inventory::OnFirstLoad() {
    const std::shared_ptr<CHierarchyObject2D> left = snapLeft.Lock();
    const std::shared_ptr<CHierarchyObject2D> right = snapRight.Lock();
    const std::shared_ptr<CHierarchyObject2D> parent = DynamicCast<CHierarchyObject2D>(GetParent());
    if (!left || !right || !parent)
        return;
    // Both points are brought into the parent's space, the space in which the inventory's own
    // position is set.
    const vec2 l = parent->WorldToLocal(left->GetPositionAbsolute(), true);
    const vec2 r = parent->WorldToLocal(right->GetPositionAbsolute(), true);
    // The absolute value makes the width independent of which object lies further left, and the
    // fraction is cut off. With l.x = 100 and r.x = 740.6 the width is 640.
    const float width = std::trunc(std::fabs(r.x - l.x));
    // An equal width ends the work before the position is touched, so the inventory is moved only
    // together with a change of width.
    if (width == GetWidth())
        return;
    SetWidth(width);
    // Only x changes. With a pivot x of 320 and l.x = 100 the new x is 420; y is kept. The pivot
    // is read after SetWidth, so it is the one that goes with the new width.
    SetPosition({GetPivot().x + l.x, GetPosition().y});
}

// Calls each handler in list order. The local self keeps the inventory alive until the loop ends,
// even if a handler destroys it, and the handlers copied beforehand still get the call after
// Destroy has cleared the member list.
template <class Call>
void CItemV2Inventory::ForEachHandler(const Call& call) {
    const auto self = std::static_pointer_cast<CItemV2Inventory>(GetSelf());
    // A copy: a handler may reload or destroy the inventory meanwhile.
    const std::vector<std::shared_ptr<CInventoryEventHandler>> handlers = eventHandlers_;
    for (const std::shared_ptr<CInventoryEventHandler>& handler : handlers)
        if (handler)
            call(*handler, self);
}

void CItemV2Inventory::NotifyItemWidgetPicked(const std::shared_ptr<CItemV2InvSlot>& slot,
                                              const std::shared_ptr<CItemV2Widget>& widget) {
    // The lambda may capture slot and widget by reference because ForEachHandler runs it before
    // returning and doesn't store it. The other notifications rely on the same.
    ForEachHandler([&](CInventoryEventHandler& handler, const std::shared_ptr<CItemV2Inventory>& self) {
        handler.HandleItemWidgetPicked(self, slot, widget);
    });
}

void CItemV2Inventory::NotifyItemWidgetAnimationEnd(const std::shared_ptr<CItemV2InvSlot>& slot,
                                                    const std::shared_ptr<CItemV2Widget>& widget) {
    ForEachHandler([&](CInventoryEventHandler& handler, const std::shared_ptr<CItemV2Inventory>& self) {
        handler.HandleItemWidgetAnimationEnd(self, slot, widget);
    });
}

void CItemV2Inventory::NotifyItemWidgetAnimationStart(const std::shared_ptr<CItemV2InvSlot>& slot,
                                                      const std::shared_ptr<CItemV2Widget>& widget) {
    ForEachHandler([&](CInventoryEventHandler& handler, const std::shared_ptr<CItemV2Inventory>& self) {
        handler.HandleItemWidgetAnimationStart(self, slot, widget);
    });
}

void CItemV2Inventory::NotifyItemWidgetDropped(const std::shared_ptr<CItemV2InvSlot>& slot,
                                               const std::shared_ptr<CItemV2Widget>& widget) {
    ForEachHandler([&](CInventoryEventHandler& handler, const std::shared_ptr<CItemV2Inventory>& self) {
        handler.HandleItemWidgetDropped(self, slot, widget);
    });
}

void CItemV2Inventory::NotifyItemWidgetClicked(const std::shared_ptr<CItemV2InvSlot>& slot,
                                               const std::shared_ptr<CItemV2Widget>& widget) {
    ForEachHandler([&](CInventoryEventHandler& handler, const std::shared_ptr<CItemV2Inventory>& self) {
        handler.HandleItemWidgetClicked(self, slot, widget);
    });
}

void CItemV2Inventory::NotifyItemUsed(const std::shared_ptr<CItemV2InvSlot>& slot,
                                      const std::shared_ptr<CItemV2Widget>& widget) {
    ForEachHandler([&](CInventoryEventHandler& handler, const std::shared_ptr<CItemV2Inventory>& self) {
        handler.HandleItemUsed(self, slot, widget);
    });
}

void CItemV2Inventory::NotifyItemDestroyed(const std::shared_ptr<CItemV2InvSlot>& slot,
                                           const std::shared_ptr<CItemV2Instance>& instance) {
    ForEachHandler([&](CInventoryEventHandler& handler, const std::shared_ptr<CItemV2Inventory>& self) {
        handler.HandleItemDestroyed(self, slot, instance);
    });
    // Looked up after the handlers have run, so the layout told is the one in place once they are
    // done. Transfers and inserts keep this order too.
    if (const std::shared_ptr<CItemInvSlotsLayout> layout = GetSlotLayout())
        layout->OnSlotsChanged();
}

void CItemV2Inventory::NotifyItemTransfered(const std::shared_ptr<CItemV2InvSlot>& slot,
                                            const std::shared_ptr<CItemV2Instance>& instance) {
    ForEachHandler([&](CInventoryEventHandler& handler, const std::shared_ptr<CItemV2Inventory>& self) {
        handler.HandleItemTransfered(self, slot, instance);
    });
    if (const std::shared_ptr<CItemInvSlotsLayout> layout = GetSlotLayout())
        layout->OnSlotsChanged();
}

void CItemV2Inventory::NotifyItemInserted(const std::shared_ptr<CItemV2InvSlot>& slot,
                                          const std::shared_ptr<CItemV2Instance>& instance) {
    ForEachHandler([&](CInventoryEventHandler& handler, const std::shared_ptr<CItemV2Inventory>& self) {
        handler.HandleItemInserted(self, slot, instance);
    });
    if (const std::shared_ptr<CItemInvSlotsLayout> layout = GetSlotLayout())
        layout->OnSlotsChanged();
}

void CItemV2Inventory::NotifyItemReleased(const std::shared_ptr<CItemV2InvSlot>& slot,
                                          const std::shared_ptr<CItemV2Instance>& instance) {
    ForEachHandler([&](CInventoryEventHandler& handler, const std::shared_ptr<CItemV2Inventory>& self) {
        handler.HandleItemReleased(self, slot, instance);
    });
}

std::shared_ptr<CItemInvSlotsLayout> CItemV2Inventory::GetSlotLayout() const { return slotLayout.Lock(); }

// Definitions are compared by pointer, so two definitions with the same name don't match each
// other.
std::shared_ptr<CItemV2InvSlot> CItemV2Inventory::FindSlotWithDefinition(const std::shared_ptr<CItemV2Def>& definition) {
    const std::shared_ptr<CItemInvSlotsLayout> layout = GetSlotLayout();
    if (!initialized || !layout)
        return nullptr;
    for (const reference_ptr<CItemV2InvSlot>& reference : layout->GetSlots())
        if (std::shared_ptr<CItemV2InvSlot> slot = reference.Lock(); slot && slot->GetDefinition() == definition)
            return slot;
    return nullptr;
}

// A yes here doesn't ensure that CollectItem succeeds, as that also requires the initialized flag.
bool CItemV2Inventory::AcceptsItem(const std::shared_ptr<CItemV2Instance>& instance) {
    const std::shared_ptr<CItemInvSlotsLayout> layout = GetSlotLayout();
    if (!instance || blocked_ || !layout)
        return false;
    for (const reference_ptr<CItemV2InvSlot>& reference : layout->GetSlots())
        if (const std::shared_ptr<CItemV2InvSlot> slot = reference.Lock(); slot && slot->CanAcceptItem(instance, false, true))
            return true;
    return false;
}

bool CItemV2Inventory::CollectItem(const std::shared_ptr<CItemV2Instance>& instance, bool animate) {
    if (!initialized || !instance || blocked_)
        return false;
    const std::shared_ptr<CItemInvSlotsLayout> layout = GetSlotLayout();
    if (!layout)
        return false;
    const std::shared_ptr<CItemV2Owner> owner = instance->GetItemOwner();
    // A copy: a transfer may change the layout's list.
    const std::vector<reference_ptr<CItemV2InvSlot>> slots = layout->GetSlots();
    for (const reference_ptr<CItemV2InvSlot>& reference : slots) {
        const std::shared_ptr<CItemV2InvSlot> slot = reference.Lock();
        if (!slot)
            continue;
        // The slots are tried in order, so an owned item can move forward. With slots A, B and C
        // and the item in C, A refusing and B accepting, it is transferred to B; if both refuse,
        // the loop reaches C, marks the item new and reports nothing.
        if (slot == owner) {
            instance->MarkNew();
            return true;
        }
        // An owned item is moved by its owner, an ownerless one goes straight into the slot. A
        // refusal moves on to the next slot.
        const bool taken = owner ? owner->TransferItem(instance, slot, animate, false) : slot->InsertItem(instance, animate);
        if (taken) {
            ReportCollected(instance);
            return true;
        }
    }
    return false;
}

// Reads the instance without a null test; CollectItem has ruled out an empty one before calling.
void CItemV2Inventory::ReportCollected(const std::shared_ptr<CItemV2Instance>& instance) const {
    const std::shared_ptr<IEventReporter> reporter = GetCoreEventReporter();
    if (!reporter)
        return;
    const std::shared_ptr<CItemV2Def> definition = instance->GetItemDef();
    const CHierarchy* hierarchy = GetOwningHierarchy();
    // A local copy, so the pointer from c_str() stays valid during the report. Without a
    // definition or a hierarchy the matching text is empty.
    const std::string name = definition ? definition->GetItemName() : std::string();
    reporter->ReportItemCollect(name.c_str(), hierarchy != nullptr ? hierarchy->GetName().c_str() : "");
}

bool CItemV2Inventory::CollectItems(std::vector<std::shared_ptr<CItemV2Instance>>& list) {
    const std::shared_ptr<CItemInvSlotsLayout> layout = GetSlotLayout();
    // Stops at the first failed condition, so the list is untouched before initialization or
    // without a layout.
    return initialized && layout && layout->CollectItems(list);
}

std::shared_ptr<CParticleEffect2D> CItemV2Inventory::GetItemFlyFX() const { return itemFlyFxTemplate.Lock(); }

// Makes the panel at most once while it lives: it is stored in slotTemplate, and later calls
// return it from there. Empty without a hierarchy to create it in.
std::shared_ptr<CWidget> CItemV2Inventory::GetSlotTemplate() {
    if (std::shared_ptr<CWidget> existing = slotTemplate.Lock())
        return existing;
    CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy == nullptr)
        return nullptr;
    const std::shared_ptr<CPanel> panel =
        DynamicCast<CPanel>(hierarchy->NewObjectOfClass(kSlotTemplateName, CPanel::StaticClassInfo(), GetSelf()));
    if (!panel)
        return nullptr;
    panel->SetWidth(100.0f);
    panel->SetHeight(100.0f);
    panel->SetPivotInCenter(true);
    // Without input and placed at (-1000, -1000), the template keeps out of the way of the real
    // slots.
    panel->SetNoInput(true);
    panel->SetTexture(kSlotTemplateTexture);
    panel->SetColor({0.0f, 1.0f, 0.0f, 1.0f});
    panel->SetPosition({-1000.0f, -1000.0f});
    slotTemplate = panel;
    return panel;
}

// An object of another class casts to empty, which CollectItem refuses.
bool CItemV2Inventory::TakeInstance(const std::shared_ptr<CHierarchyObject>& instance, bool fly) {
    return CollectItem(DynamicCast<CItemV2Instance>(instance), fly);
}

std::shared_ptr<CHierarchyObject> CItemV2Inventory::FindOwnerOfDefinition(
    const std::shared_ptr<CHierarchyObject>& definition) {
    // An object that is no CItemV2Def casts to empty, and the search then looks for the first
    // empty slot, just as for an empty definition.
    return FindSlotWithDefinition(DynamicCast<CItemV2Def>(definition));
}

void CItemV2Inventory::CollectHeldInstances(std::vector<std::shared_ptr<CHierarchyObject>>& out) {
    // CollectItems fills a vector of instance pointers, which can't stand in for a vector of base
    // pointers, so the result is gathered here and converted element by element. Entries already
    // in out are kept.
    std::vector<std::shared_ptr<CItemV2Instance>> held;
    CollectItems(held);
    out.insert(out.end(), held.begin(), held.end());
}

} // namespace Velto
