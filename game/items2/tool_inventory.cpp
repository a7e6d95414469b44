/*
 * Ties tool items to an inventory of kind 2 whose slots each stand for one tool. OnFirstLoad
 * creates the layout, attaches it and then binds the slots; the layout builds none itself, and
 * GetSlots copies the inventory's references on demand. The state that matters is a slot's
 * toolDefinition: CanAcceptItem compares against it, RedefineItem replaces it, and losing the item
 * by destruction or transfer empties it. From then on CanAcceptItem refuses every instance until
 * RedefineItem succeeds.
 */
#include "game/items2/tool_inventory.h"

#include "game/items2/item_v2_instance.h"
#include "game/items2/item_v2_widget.h"
#include "game/objects/game_services.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CToolItemDef, CItemV2Def, "CToolItemDef", 0);
VELTO_RTTI_CLASS(CToolInventory, CItemV2Inventory, "CToolInventory", 0);
VELTO_RTTI_CLASS(CToolItemSlot, CItemV2InvSlot, "CToolItemSlot", 0);
VELTO_RTTI_CLASS(CToolSlotsLayout, CItemInvSlotsLayout, "CToolSlotsLayout", 0);

std::shared_ptr<CHierarchyObject> CToolItemDef::GetDefaultInventory() const {
    // The lookup goes by kind number alone, so the cast is what guarantees the class; an inventory
    // of another class gives an empty pointer.
    return DynamicCast<CToolInventory>(CItemV2Inventory::GetRegisteredInventory(CToolInventory::kKind));
}

bool CToolInventory::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return classInfo->AddField(CreateReferenceVectorField<CToolItemSlot>(
               "", "Tool Slots", VELTO_FIELD_OFFSET(CToolInventory, toolSlots))) != nullptr;
}

void CToolInventory::OnFirstLoad() {
    CHierarchy* hierarchy = GetOwningHierarchy();
    const std::shared_ptr<CToolSlotsLayout> layout =
        hierarchy != nullptr
            ? DynamicCast<CToolSlotsLayout>(hierarchy->NewObjectOfClass(kLayoutName, CToolSlotsLayout::StaticClassInfo(),
                                                                        GetSelf()))
            : nullptr;
    const auto self = std::static_pointer_cast<CItemV2Inventory>(GetSelf());
    // Also the way out without an owning hierarchy, since layout is then empty. slotLayout and
    // initialized stay untouched and no slot is bound.
    if (!layout || !layout->AttachToInventory(self))
        return;
    slotLayout = layout;
    initialized = true;
    for (const reference_ptr<CToolItemSlot>& reference : toolSlots)
        if (const std::shared_ptr<CToolItemSlot> slot = reference.Lock())
            slot->SetInventory(self);
}

bool CToolInventory::AcceptsItem(const std::shared_ptr<CItemV2Instance>& instance) {
    return CItemV2Inventory::AcceptsItem(instance);
}

bool CToolInventory::CollectItem(const std::shared_ptr<CItemV2Instance>& instance, bool animate) {
    return CItemV2Inventory::CollectItem(instance, animate);
}

bool CToolItemSlot::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return classInfo->AddField(CreateReferenceField<CToolItemDef>(
               "", "Definition", VELTO_FIELD_OFFSET(CToolItemSlot, toolDefinition))) != nullptr;
}

void CToolItemSlot::MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) {
    CItemV2InvSlot::MouseEnter(previous, position);
    IGameHud* hud = GetGameHud();
    // The text names the tool that belongs here, so a filled slot shows none, and a spent slot has
    // no tool to name.
    const std::shared_ptr<CToolItemDef> tool = GetToolDefinition();
    if (hud != nullptr && !HasItem() && tool)
        hud->ShowCursorText(tool->GetItemName(), color{1.0f, 1.0f, 1.0f, 1.0f}, std::string());
}

void CToolItemSlot::MouseLeave(const std::shared_ptr<CHierarchyObject>& next) {
    CItemV2InvSlot::MouseLeave(next);
    if (IGameHud* hud = GetGameHud())
        hud->HideCursorText();
}

void CToolItemSlot::NotifyItemDestroyed(const std::shared_ptr<CItemV2Instance>& instance) {
    // Tested before the base handles the notice, so the comparison sees the slot's instance as it
    // stood; notices about other instances leave the tool alone.
    if (instance && instance == GetInstance()) {
        toolDefinition = std::shared_ptr<CToolItemDef>();
        itemWidget = std::shared_ptr<CItemV2Widget>();
    }
    CItemV2InvSlot::NotifyItemDestroyed(instance);
}

bool CToolItemSlot::CanAcceptItem(const std::shared_ptr<CItemV2Instance>& instance, bool allowReplace,
                                  bool ignoreCurrentOwner) const {
    if (!instance)
        return false;
    const std::shared_ptr<CToolItemDef> tool = GetToolDefinition();
    // The empty test is needed for a spent slot: an instance without a definition would otherwise
    // compare equal to the empty tool and reach the base check.
    if (!tool || instance->GetItemDef() != tool)
        return false;
    return CItemV2InvSlot::CanAcceptItem(instance, allowReplace, ignoreCurrentOwner);
}

bool CToolItemSlot::RedefineItem(const std::shared_ptr<CItemV2Def>& definition) {
    const std::shared_ptr<CToolItemDef> tool = DynamicCast<CToolItemDef>(definition);
    if (!tool)
        return false;
    const reference_ptr<CToolItemDef> previous = toolDefinition;
    // Set before the base call, so that an acceptance check made during it sees the new tool.
    // Going from tool A to B, a failing base call puts A back.
    toolDefinition = tool;
    if (!CItemV2InvSlot::RedefineItem(definition)) {
        toolDefinition = previous;
        return false;
    }
    return true;
}

bool CToolItemSlot::InsertItem(const std::shared_ptr<CItemV2Instance>& instance, bool animate) {
    return CItemV2InvSlot::InsertItem(instance, animate);
}

bool CToolItemSlot::TransferItem(const std::shared_ptr<CItemV2Instance>& instance,
                                 const std::shared_ptr<CItemV2Owner>& target, bool animate, bool allowSwap) {
    if (!CItemV2InvSlot::TransferItem(instance, target, animate, allowSwap))
        return false;
    // Reached only after a successful transfer; a refused one leaves the slot its tool.
    toolDefinition = std::shared_ptr<CToolItemDef>();
    return true;
}

bool CToolSlotsLayout::AttachToInventory(const std::shared_ptr<CItemV2Inventory>& target) {
    return CItemInvSlotsLayout::AttachToInventory(DynamicCast<CToolInventory>(target));
}

CItemInvSlotsLayout::SlotList& CToolSlotsLayout::GetSlots() {
    const std::shared_ptr<CToolInventory> tools = DynamicCast<CToolInventory>(GetInventory());
    if (!tools)
        return slots;
    // The same references, as the base's slot type.
    toolSlots_.clear();
    // Refilled on every call, so iterators from an earlier call are invalid. Three tool slots give
    // three entries in the same order, unresolvable ones included.
    for (const reference_ptr<CToolItemSlot>& reference : tools->GetToolSlots())
        toolSlots_.emplace_back(reference.GetGuid());
    return toolSlots_;
}

} // namespace Velto
