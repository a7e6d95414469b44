/*
 * Moves items between the scene, the inventory, the player's cursor and item boxes on behalf of
 * scripts. A target may be an item itself or an item object that contains one, and the adding and
 * swapping actions accept both. The inventory comes from FindScriptInventory on each run, and the
 * actions that need it return false without it. The using action separates a real run, which
 * changes the inventory and the owner, from a probe, which only checks the carried item and runs
 * its events.
 */
#include "scripting/item_actions.h"

#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/guid_registry.h"
#include "reflection/typed_field.h"
#include "scripting/targets/game_objects.h"
#include "scripting/targets/inventory_targets.h"

namespace Velto {

VELTO_RTTI_CLASS(CAddItemAction, CActionLogic, "CAddItemAction", 0);
VELTO_RTTI_CLASS(CSwapStaticAction, CActionLogic, "CSwapStaticAction", 0);
VELTO_RTTI_CLASS(CDestroyItemAction, CActionLogic, "CDestroyItemAction", 0);
VELTO_RTTI_CLASS(CDropItemAction, CActionLogic, "CDropItemAction", 0);
VELTO_RTTI_CLASS(CUseItemAction, CActionLogic, "CUseItemAction", 0);
VELTO_RTTI_CLASS(CInsertItemToBox, CActionLogic, "CInsertItemToBox", 0);

namespace {

constexpr const char* kItemImageFilter = "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; KYVE image (*.kyveimage);;All "
                                     "image formats (*.dds *.jpg *.jpeg *.png)";

// Null for an object of another class, which is how the callers tell an item from an item object.
IItemTarget* ItemTargetOf(const std::shared_ptr<CHierarchyObject>& object) {
    return AsScriptTarget<IItemTarget>(object, kItemClass);
}

// The field is declared for any hierarchy object; the narrower class is tested only when an action
// resolves it.
bool AddTargetField(const std::shared_ptr<CClassTypeInfo>& classInfo, const char* name, std::size_t offset) {
    return classInfo->AddField(CreateReferenceField<CHierarchyObject>("", name, offset)) != nullptr;
}

// The object a reference property of the object names; empty when unset or gone.
std::shared_ptr<CRttiClass> ReferencedByProperty(const CRttiClass& object, const char* name) {
    const std::shared_ptr<IProperty> property = object.FindProperty(name, "");
    KYVE_GUID guid{};
    // The tests run left to right: the property must exist before it is read, and guid counts only
    // after a successful read. A null id means the reference is unset, so no search is made.
    if (!property || !property->GetGuid(guid) || IsNullGuid(guid))
        return nullptr;
    return FindObjectByGuid(guid);
}

} // namespace

// Add item.

bool CAddItemAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CAddItemAction;
    CClassTypeInfo::BeginGroup("");
    bool ok = AddTargetField(classInfo, kTargetName, VELTO_FIELD_OFFSET(C, target));
    ok = classInfo->AddField(CreateBoolField("", kInstantCollectName, VELTO_FIELD_OFFSET(C, instantCollect))) != nullptr &&
         ok;
    ok = classInfo->AddField(CreateBoolField("", kCollectFromCursorPositionName,
                                             VELTO_FIELD_OFFSET(C, collectFromCursorPosition))) != nullptr &&
         ok;
    // The name is spelled so in every saved project.
    ok = SetFieldSecondText(ApplyFieldFlags(classInfo->AddField(CreateStringField(
                                                "", kCustomPickTetxureName, VELTO_FIELD_OFFSET(C, customPickTexture))),
                                            kFieldFlagFileName),
                            kItemImageFilter) != nullptr &&
         ok;
    return ok;
}

// Adds a pair of font name and item name on top of what the base class lists. The font is found by
// a chain: the inventory's item panel, the label that the panel's property names, then that
// label's font property. A missing link ends the walk with the base class's pairs left in place.
void CAddItemAction::CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) {
    CActionLogic::CollectPropertyPairs(list);
    const std::shared_ptr<CHierarchyObject> object = ResolveNamedClass(target, kItemClass);
    IItemTarget* item = ItemTargetOf(object);
    const SScriptInventory inventory = FindScriptInventory();
    if (item == nullptr || !inventory)
        return;
    const std::shared_ptr<CHierarchyObject> panel = inventory->GetItemPanel();
    if (!panel)
        return;
    const std::shared_ptr<CRttiClass> label = ReferencedByProperty(*panel, "Item name label");
    if (!label)
        return;
    const std::shared_ptr<IProperty> font = label->FindProperty("Font Name", "");
    std::string fontName;
    // The pair is added only when the font could be read, so an unreadable font leaves no entry
    // with an empty name.
    if (font && font->GetString(fontName))
        list.emplace_back(fontName, item->GetItemName());
}

// Asks only whether the target resolves. Whether the item can be collected is decided in Execute,
// which may still return false.
bool CAddItemAction::IsGameProgress() { return ResolveNamedClass(target, kGameObjectClass) != nullptr; }

// Resolves to the wider game object class first, because the target may be an item object or an
// item. An item object does its own pickup and is told only about instantCollect; the cursor and
// texture settings apply to a direct item alone.
bool CAddItemAction::Execute() {
    const std::shared_ptr<CHierarchyObject> object = ResolveNamedClass(target, kGameObjectClass);
    if (auto* itemObject = AsScriptTarget<IItemObjectTarget>(object, kItemObjectClass)) {
        // An item object without an item is still picked up.
        if (IItemTarget* item = ItemTargetOf(itemObject->GetObjectItem()); item != nullptr && !item->IsCollectable())
            return false;
        itemObject->Pickup(instantCollect);
        return true;
    }
    IItemTarget* item = ItemTargetOf(object);
    if (item == nullptr || !item->IsCollectable())
        return false;
    ItemEventRecord request;
    request.textureName = customPickTexture;
    if (instantCollect)
        request.flags |= ItemEventRecord::kAtOnce;
    if (collectFromCursorPosition)
        request.flags |= ItemEventRecord::kDropAnimation;
    // Shown in the panel only when neither other mode is chosen. With both settings off this flag
    // is added; with instantCollect alone kAtOnce is added; with both on, kAtOnce and
    // kDropAnimation are added and this one is not.
    if (!instantCollect && !collectFromCursorPosition)
        request.flags |= ItemEventRecord::kPresentInPanel;
    // Independent of the modes above: the flag tells that textureName was filled in, so an empty
    // name leaves it unset.
    if (!customPickTexture.empty())
        request.flags |= ItemEventRecord::kCustomTexture;
    item->Collect(request);
    return true;
}

// Swap static.

bool CSwapStaticAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return AddTargetField(classInfo, kTargetName, VELTO_FIELD_OFFSET(CSwapStaticAction, target));
}

bool CSwapStaticAction::Execute() {
    const std::shared_ptr<CHierarchyObject> object = ResolveNamedClass(target, kGameObjectClass);
    std::shared_ptr<CHierarchyObject> item;
    // A direct item is taken as it is; otherwise the item inside an item object is used. Any other
    // target leaves item empty.
    if (ItemTargetOf(object) != nullptr)
        item = object;
    else if (auto* itemObject = AsScriptTarget<IItemObjectTarget>(object, kItemObjectClass))
        item = itemObject->GetObjectItem();
    const SScriptInventory inventory = FindScriptInventory();
    // The item is tested again because an item object may have given nothing.
    if (ItemTargetOf(item) == nullptr || !inventory)
        return false;
    // The inventory's own answer becomes the action's result, so a refused insertion counts as
    // failure.
    return inventory->InsertItem(item);
}

bool CSwapStaticAction::IsGameProgress() { return ResolveNamedClass(target, kGameObjectClass) != nullptr; }

// Destroy item.

bool CDestroyItemAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return AddTargetField(classInfo, kTargetName, VELTO_FIELD_OFFSET(CDestroyItemAction, target));
}

bool CDestroyItemAction::Execute() {
    const SScriptInventory inventory = FindScriptInventory();
    if (!inventory)
        return false;
    // An unset target means the item being carried, and here, unlike with a named target, having
    // nothing to remove is a failure.
    if (target.IsNull()) {
        const std::shared_ptr<CHierarchyObject> carried = inventory->GetCarriedItem();
        if (!carried)
            return false;
        inventory->RemoveItemFromInventory(carried);
        return true;
    }
    // A target that does not resolve removes nothing, and the answer stays true.
    if (const std::shared_ptr<CHierarchyObject> item = ResolveNamedClass(target, kItemClass))
        inventory->RemoveItemFromInventory(item);
    return true;
}

// Drop item.

bool CDropItemAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return AddTargetField(classInfo, kTargetName, VELTO_FIELD_OFFSET(CDropItemAction, target));
}

bool CDropItemAction::Execute() {
    const SScriptInventory inventory = FindScriptInventory();
    if (!inventory)
        return false;
    const std::shared_ptr<CHierarchyObject> carried = inventory->GetCarriedItem();
    if (!carried)
        return false;
    const std::shared_ptr<CHierarchyObject> item = ResolveNamedClass(target, kItemClass);
    // A resolved target must be the carried item. An empty one, whether unset or not found, makes
    // no demand, so with item A carried the action drops A for target A or for no target, and
    // refuses for target B.
    if (item && item != carried)
        return false;
    inventory->DropCarriedItem();
    return true;
}

// Use item.

bool CUseItemAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CUseItemAction;
    CClassTypeInfo::BeginGroup("");
    bool ok = AddTargetField(classInfo, kTargetName, VELTO_FIELD_OFFSET(C, target));
    // Chosen from a list in the editor.
    ok = ApplyFieldFlags(classInfo->AddField(CreateIntField("", kActionName, VELTO_FIELD_OFFSET(C, action))),
                         kFieldFlag40) != nullptr &&
         ok;
    ok = classInfo->AddField(CreateBoolField("", kDeactivateOwnerName, VELTO_FIELD_OFFSET(C, deactivateOwner))) !=
             nullptr &&
         ok;
    ok = AddActionGroupField(classInfo, "Events", kActionsName) != nullptr && ok;
    return ok;
}

bool CUseItemAction::IsTargetCarried() {
    const SScriptInventory inventory = FindScriptInventory();
    const std::shared_ptr<CHierarchyObject> item = ResolveNamedClass(target, kItemClass);
    // The item must be tested before the comparison: with an unresolved target and nothing
    // carried, two empty pointers would compare equal.
    return inventory && item && inventory->GetCarriedItem() == item;
}

bool CUseItemAction::IsGameProgress() { return IsTargetCarried(); }

// Repeats the test of IsTargetCarried because it needs the inventory and the item themselves
// afterwards. Nothing is changed unless that test passes.
bool CUseItemAction::Execute() {
    const SScriptInventory inventory = FindScriptInventory();
    const std::shared_ptr<CHierarchyObject> item = ResolveNamedClass(target, kItemClass);
    if (!inventory || !item || inventory->GetCarriedItem() != item)
        return false;
    // Any other value of action leaves the item where it is, and the steps below still run.
    if (action == kRemove)
        inventory->RemoveItemFromInventory(item);
    else if (action == kDropBack)
        inventory->DropCarriedItem();
    if (deactivateOwner) {
        const std::shared_ptr<CHierarchyObject> owner = FindOwnerLogicObject();
        // An owner that is missing or is no game object is skipped without failing the action.
        if (auto* gameObject = AsScriptTarget<IGameObjectTarget>(owner, kGameObjectClass))
            gameObject->DisableInput();
    }
    // Runs last, so the event actions start after the item has been dealt with and the owner's
    // input switched off.
    RunEventActions(kActionsName);
    return true;
}

// Leaves out the removal, the drop and the disabling of input, so a probe does not itself touch
// the item or the owner.
bool CUseItemAction::ProbeProgress() {
    if (!IsTargetCarried())
        return false;
    // The group's runs probe as well: the probe mode is still on.
    RunEventActions(kActionsName);
    return true;
}

// Insert into a box.

bool CInsertItemToBox::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CInsertItemToBox;
    CClassTypeInfo::BeginGroup("");
    bool ok = AddTargetField(classInfo, kItemName, VELTO_FIELD_OFFSET(C, item));
    ok = AddTargetField(classInfo, kItemBoxName, VELTO_FIELD_OFFSET(C, itemBox)) && ok;
    return ok;
}

bool CInsertItemToBox::Execute() {
    const std::shared_ptr<CHierarchyObject> box = ResolveNamedClass(itemBox, kItemBoxClass);
    const std::shared_ptr<CHierarchyObject> inserted = ResolveNamedClass(item, kItemClass);
    auto* boxTarget = AsScriptTarget<IItemBoxTarget>(box, kItemBoxClass);
    // Both references must resolve before the box is asked; after that the result is the box's own
    // answer.
    if (boxTarget == nullptr || !inserted)
        return false;
    return boxTarget->InsertItemIntoBox(inserted);
}

} // namespace Velto
