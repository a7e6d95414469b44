/*
 * Registers the inventory's editable fields, events and script functions, tracks the current
 * inventory through a weak global slot, and adds its own conditions for closing and animating to
 * those of CInventoryBase. SetHierarchy fills the slot and GetInstance reads it, so the first
 * inventory attached to a hierarchy is the one found while it lives. A selected item ties the rest
 * together: GetCarriedItem returns it, IsAnimating reports true while there is one, and
 * StopAnimations handles it last.
 */
#include "game/inventory.h"

#include "game/item.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

namespace Velto {

VELTO_RTTI_CLASS(CInventory, CInventoryBase, "CInventory", 0);

namespace {

// Main thread only.
std::weak_ptr<CInventory>& InventorySlot() {
    // Built on the first call, so no start-up order matters. Being weak, it does not keep the
    // inventory alive, and it reads as empty once the object is destroyed.
    static std::weak_ptr<CInventory> instance;
    return instance;
}

} // namespace

bool CInventory::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CInventory;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field) {
        // AddField stands before ok in the expression on purpose: with ok first, one failed field
        // would short-circuit the call and leave all later fields unregistered. One failure still
        // makes the final result false.
        ok = classInfo->AddField(field) != nullptr && ok;
    };
    // Each line ties a group, a name and a member together. The strings are registered exactly as
    // spelled here, so a lookup by name has to use the same spelling, and the Create function has
    // to fit the member's type.
    add(CreateReferenceField<CHierarchyObject>("", "Item panel", VELTO_FIELD_OFFSET(C, itemPanel_)));
    add(CreateBoolField("", "Show on object collect", VELTO_FIELD_OFFSET(C, showOnCollect_)));
    add(CreateBoolField("", "Property Player Can Drop Item", VELTO_FIELD_OFFSET(C, playerCanDrop_)));
    add(CreateFloatField("Item Flight", "Averange Speed", VELTO_FIELD_OFFSET(C, averageSpeed_)));
    add(CreateFloatField("Item Flight", "Speed sin multipler", VELTO_FIELD_OFFSET(C, speedMultiplier_)));
    add(CreateFloatField("Item Flight", "Min flight time", VELTO_FIELD_OFFSET(C, minFlightTime_)));
    add(CreateFloatField("Item Flight", "Start Scale", VELTO_FIELD_OFFSET(C, startScale_)));
    add(CreateFloatField("", "Pause time", VELTO_FIELD_OFFSET(C, pauseTime_)));
    // Both positions take a CHierarchyObject2D, while the panel and particle references accept a
    // plain CHierarchyObject.
    add(CreateReferenceField<CHierarchyObject2D>("", "Pause position", VELTO_FIELD_OFFSET(C, pausePosition_)));
    add(CreateReferenceField<CHierarchyObject2D>("", "Panel start position",
                                                 VELTO_FIELD_OFFSET(C, panelStartPosition_)));
    add(CreateReferenceField<CHierarchyObject>("", "Particle", VELTO_FIELD_OFFSET(C, particle_)));
    add(CreateReferenceField<CHierarchyObject>("", "Flight end Particle", VELTO_FIELD_OFFSET(C, flightEndParticle_)));
    add(CreateStringField("Item Label", "Font", VELTO_FIELD_OFFSET(C, font_)));
    add(CreateColorField("Item Label", "Color", VELTO_FIELD_OFFSET(C, counterColor_)));
    add(CreateColorField("Item Label", "Completed Color", VELTO_FIELD_OFFSET(C, completedCounterColor_)));
    add(CreateStringField("Item Label", "Item Count Charset", VELTO_FIELD_OFFSET(C, counterCharset_)));
    add(CreateFloatField("", "Inv Up Time After Hint", VELTO_FIELD_OFFSET(C, hintOpenTime_)));
    add(CreateFloatField("", "Item drag time over ZS to open", VELTO_FIELD_OFFSET(C, dragTimeOverZoomSwitcher_)));
    add(CreateFloatField("", "Bad item drag time over ZS to open",
                         VELTO_FIELD_OFFSET(C, badDragTimeOverZoomSwitcher_)));
    add(CreateBoolField("", "Dragged item highlight over AE", VELTO_FIELD_OFFSET(C, highlightOverActiveElement_)));
    for (const char* event : {"OnItemPickFromInv", "OnItemDropToInv", "OnHint"})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    // The registered name is shorter than the method's name; callers by name use DropSelected.
    ok = classInfo->AddFunction(MakeFunctionDef("DropSelected", &C::DropSelectedItem)) && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("OnDropAnimEnded", &C::OnDropAnimEnded)) && ok;
    return ok;
}

CInventory::CInventory() = default;

CInventory::~CInventory() = default;

// Null before an inventory has been attached and after the recorded one is destroyed, so callers
// must test the result.
std::shared_ptr<CInventory> CInventory::GetInstance() { return InventorySlot().lock(); }

std::shared_ptr<CHierarchyObject> CInventory::GetCarriedItem() const { return GetSelectedItem(); }

// A null hierarchy leaves the slot as it is. With A recorded and alive, attaching B changes
// nothing; after A is destroyed, GetInstance returns null until some inventory gets its next
// SetHierarchy call with a hierarchy.
void CInventory::SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) {
    CInventoryBase::SetHierarchy(hierarchy);
    // A second inventory never replaces a live first one.
    if (hierarchy && InventorySlot().expired())
        InventorySlot() = std::static_pointer_cast<CInventory>(GetSelf());
}

void CInventory::OnCreated(bool createdWhileLoading) {
    // The editor's declaration of the item sounds joins with the mechanics-sound table.
    CInventoryBase::OnCreated(createdWhileLoading);
}

// The item operations below are filled in by the item, slot and carried-item classes.
bool CInventory::OnCollected(const std::shared_ptr<CItem>&) { return false; }
bool CInventory::InsertItem(const std::shared_ptr<CItem>&) { return false; }
void CInventory::DropItem(bool, bool) {}
void CInventory::SelectItem(const std::shared_ptr<CItem>&) {}
std::vector<std::shared_ptr<CItem>> CInventory::GetItems() const { return {}; }
void CInventory::StartCollectFlight(const std::shared_ptr<CItem>&, const std::shared_ptr<CHierarchyObject>&,
                                    const std::string&) {}
void CInventory::StartPanelFlight(const std::shared_ptr<CItem>&, const std::shared_ptr<CHierarchyObject>&) {}
void CInventory::StartDropAnimation(const std::shared_ptr<CItem>&) {}
void CInventory::StartReturnToMapFlight(const std::shared_ptr<CItem>&) {}
void CInventory::UseItemOnObject(const std::shared_ptr<CHierarchyObject>&, const std::shared_ptr<CHierarchyObject>&) {}
std::shared_ptr<CItem> CInventory::ReleaseCarriedItem() { return nullptr; }
bool CInventory::CarryItem(const std::shared_ptr<CItem>&) { return false; }
bool CInventory::PutDownCarriedItem(const std::shared_ptr<CItem>&) { return false; }
void CInventory::RelayoutSlots() {}
void CInventory::ShowItem(const std::shared_ptr<CItem>&) {}
bool CInventory::OverrideDragUse(const std::shared_ptr<CHierarchyObject>&, SGestureEventInfo&) { return false; }
bool CInventory::OverrideTapUse(const std::shared_ptr<CHierarchyObject>&, SGestureEventInfo&) { return false; }
bool CInventory::OverrideTapSelect(const std::shared_ptr<CHierarchyObject>&, SGestureEventInfo&) { return false; }
bool CInventory::OverrideDragSelect(const std::shared_ptr<CHierarchyObject>&, SGestureEventInfo&) { return false; }
bool CInventory::FinishUse(const std::shared_ptr<CHierarchyObject>&, const std::shared_ptr<CItem>&) { return false; }
void CInventory::DropSelectedItem() {}
// Resolves the reference at each call instead of caching it, so a changed panel is picked up at
// once.
std::shared_ptr<CHierarchyObject> CInventory::GetItemPanel() const { return itemPanel_.Lock(); }
void CInventory::PresentInItemPanel(const std::shared_ptr<CItem>&, const ItemEventRecord&) {}
void CInventory::SetDraggedItemVisible(bool) {}
void CInventory::ItemDragStart(SDragGestureEventInfo&, const std::shared_ptr<CWidget>&,
                               const std::shared_ptr<CItem>&) {}
void CInventory::ItemDragUpdate(SDragGestureEventInfo&) {}
void CInventory::ItemDragEnd(SDragGestureEventInfo&) {}
void CInventory::ItemDragCancel(SDragGestureEventInfo&) {}
void CInventory::ItemGrabStart(SGrabGestureEventInfo&, const std::shared_ptr<CWidget>&,
                               const std::shared_ptr<CItem>&) {}
void CInventory::ItemGrabUpdate(SGrabGestureEventInfo&, const std::shared_ptr<CWidget>&) {}
void CInventory::ItemGrabEnd(SGrabGestureEventInfo&, const std::shared_ptr<CWidget>&) {}
void CInventory::ItemGrabCancel(SGrabGestureEventInfo&) {}
// Read by CanCloseNow, where true would hold the panel open; false leaves the decision to the
// other conditions there.
bool CInventory::HasFlyingSlotItem() const { return false; }

void CInventory::ShowItemHint(const std::shared_ptr<CItem>& item) {
    if (!item)
        return;
    // The OnHint actions may release the last outside reference to this inventory; the local
    // pointer keeps it alive until the method returns.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    ShowItem(item);
    TimedOpen();
    // Runs last, so the actions start after TimedOpen has been called. The name must match the
    // event added in RegisterMembers.
    RunEventActions("OnHint");
}

// Also callable by its registered name. It plays the sound only and changes no item or slot.
void CInventory::OnDropAnimEnded() { PlayNamedSound("Item_Putting_in_Inventory"); }

// All four conditions must hold. A live source slot or a positive keep-open time refuses: 0.5 left
// means no, 0 or less no longer blocks. A source slot that has been destroyed counts as none.
bool CInventory::CanCloseNow() const {
    return CInventoryBase::CanCloseNow() && sourceSlot_.expired() && !HasFlyingSlotItem() && keepOpenTime_ <= 0.0f;
}

// A selected item counts as an animation even when the base class is idle.
bool CInventory::IsAnimating() const { return HasSelectedItem() || CInventoryBase::IsAnimating(); }

// The base class stops its own animations first; DropItem is then called only if an item is still
// selected, matching the extra case in IsAnimating.
void CInventory::StopAnimations() {
    CInventoryBase::StopAnimations();
    if (HasSelectedItem())
        DropItem(false, false);
}

} // namespace Velto
