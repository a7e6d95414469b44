#include "game/hidden_objects/ihos_list.h"

#include "game/effects/particle_effect_2d.h"
#include "game/hidden_objects/ihos_instance.h"
#include "game/items2/item_v2_appearance.h"
#include "game/items2/item_v2_pickup.h"
#include "game/items2/item_v2_widget.h"
#include "game/objects/game_services.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

#include <cstdio>
#include <deque>

namespace Velto {

VELTO_RTTI_CLASS(CIHOSItemDef, CItemV2Def, "CIHOSItemDef", 0);
VELTO_RTTI_CLASS(CIHOSItemInstance, CItemV2Instance, "CIHOSItemInstance", 0);
VELTO_RTTI_CLASS(CIHOSItemSlot, CItemV2InvSlot, "CIHOSItemSlot", 0);
VELTO_RTTI_CLASS(CIHOSSlotsLayout, CItemInvSlotsLayout, "CIHOSSlotsLayout", 0);
VELTO_RTTI_CLASS(CIHOSInventory, CItemV2Inventory, "CIHOSInventory", 0);
VELTO_RTTI_CLASS(CAddToIHOSListAction, CActionLogic, "CAddToIHOSListAction", 0);
VELTO_RTTI_CLASS(CChangeIHOSListedStateAction, CActionLogic, "CChangeIHOSListedStateAction", 0);

namespace {

// Moves the child to the front of its parent's children.
void MoveToFront(const std::shared_ptr<CHierarchyObject>& object) {
    while (object && object->MoveBackward()) {
    }
}

// Under the parent at index 0.
void ReparentToFront(const std::shared_ptr<CHierarchyObject>& object, const std::shared_ptr<CHierarchyObject>& parent) {
    if (!object || !parent)
        return;
    if (object->GetParent() != parent)
        object->Reparent(parent, false);
    MoveToFront(object);
}

} // namespace

// The definition and its instance.

bool CIHOSItemDef::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return classInfo->AddField(CreateBoolField("", "Listed", VELTO_FIELD_OFFSET(CIHOSItemDef, listed))) != nullptr;
}

std::shared_ptr<CHierarchyObject> CIHOSItemDef::GetFlyFxTemplate() const {
    const std::shared_ptr<CItemV2Inventory> list = CItemV2Inventory::GetRegisteredInventory(CIHOSInventory::kKind);
    return list ? list->GetItemFlyFX() : nullptr;
}

std::shared_ptr<CHierarchyObject> CIHOSItemDef::GetDefaultInventory() const { return CIHOSInventory::GetRegistered(); }

std::shared_ptr<CItemV2Instance> CIHOSItemDef::CreateInstanceObject() {
    CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy == nullptr)
        return nullptr;
    return DynamicCast<CItemV2Instance>(
        hierarchy->NewObjectOfClass(CItemV2Instance::kBareName, CIHOSItemInstance::StaticClassInfo(), GetSelf()));
}

bool CIHOSItemInstance::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return ApplyFieldFlags(classInfo->AddField(CreateBoolField("", "Assigned To Slot",
                                                               VELTO_FIELD_OFFSET(CIHOSItemInstance, assignedToSlot))),
                           kFieldFlagReported) != nullptr;
}

bool CIHOSItemInstance::CanBeTaken() const {
    return IsAlive() && DynamicCast<CIHOSItemSlot>(GetItemOwner()) != nullptr;
}

bool CIHOSItemInstance::CanBeStored() const {
    if (!IsAlive())
        return false;
    const std::shared_ptr<CIHOSInventory> list = DynamicCast<CIHOSInventory>(GetDefaultInventory());
    return list && list->AcceptsItem(DynamicCast<CItemV2Instance>(GetSelf()));
}

// The slot.

bool CIHOSItemSlot::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CIHOSItemSlot;
    CClassTypeInfo::BeginGroup("");
    bool ok = ApplyFieldFlags(classInfo->AddField(CreateReferenceField<CIHOSItemDef>(
                                  "", "Definition", VELTO_FIELD_OFFSET(C, slotDefinition))),
                              kFieldFlagReported) != nullptr;
    ok = ApplyFieldFlags(classInfo->AddField(CreateReferenceField<CItemV2Appearance>(
                             "", "Help Appearance", VELTO_FIELD_OFFSET(C, helpAppearance))),
                         kFieldFlagReported) != nullptr &&
         ok;
    return ok;
}

void CIHOSItemSlot::ClearHelpAppearance() {
    const std::shared_ptr<CItemV2Appearance> help = helpAppearance.Lock();
    helpAppearance = std::shared_ptr<CItemV2Appearance>();
    if (!help)
        return;
    if (CHierarchy* hierarchy = help->GetOwningHierarchy())
        hierarchy->DeleteObject(help);
}

void CIHOSItemSlot::SetSlotDefinition(const std::shared_ptr<CIHOSItemDef>& definition) {
    slotDefinition = definition;
    ClearHelpAppearance();
    if (!definition)
        return;
    const std::shared_ptr<CItemV2Appearance> look = definition->GetAppearanceForState(3);
    const std::shared_ptr<CItemV2Appearance> help = look ? CloneAppearanceTemplate(look, GetSelf()) : nullptr;
    if (!help)
        return;
    helpAppearance = help;
    ReparentToFront(help, GetSelf());
    help->SetPosition({0.0f, 0.0f});
    help->SetVisible(true);
    const float width = help->GetWidth();
    const float height = help->GetHeight();
    help->SetScale({width != 0.0f ? GetWidth() / width : 1.0f, height != 0.0f ? GetHeight() / height : 1.0f});
}

void CIHOSItemSlot::MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) {
    CItemV2InvSlot::MouseEnter(previous, position);
    IGameHud* hud = GetGameHud();
    const std::shared_ptr<CIHOSItemDef> wanted = GetSlotDefinition();
    if (hud != nullptr && !GetInstance() && wanted)
        hud->ShowCursorText(wanted->GetItemName(), color{1.0f, 1.0f, 1.0f, 1.0f}, std::string());
}

void CIHOSItemSlot::MouseLeave(const std::shared_ptr<CHierarchyObject>& next) {
    CItemV2InvSlot::MouseLeave(next);
    if (IGameHud* hud = GetGameHud())
        hud->HideCursorText();
}

bool CIHOSItemSlot::TryUseItem(const std::shared_ptr<CHierarchyObject>& item) {
    if (const std::shared_ptr<CIHOSItemInstance> found = DynamicCast<CIHOSItemInstance>(item)) {
        found->MarkNew();
        return true;
    }
    return CItemV2InvSlot::TryUseItem(item);
}

void CIHOSItemSlot::NotifyItemWidgetAnimationEnd(const std::shared_ptr<CItemV2Widget>& widget) {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    CItemV2InvSlot::NotifyItemWidgetAnimationEnd(widget);
    ClearHelpAppearance();
}

void CIHOSItemSlot::NotifyItemDestroyed(const std::shared_ptr<CItemV2Instance>& instance) {
    if (!instance || instance != GetInstance())
        return;
    slotDefinition = std::shared_ptr<CIHOSItemDef>();
    itemWidget = std::shared_ptr<CItemV2Widget>();
    ClearHelpAppearance();
    CItemV2InvSlot::NotifyItemDestroyed(instance);
    if (const std::shared_ptr<CIHOSInventory> list = DynamicCast<CIHOSInventory>(instance->GetDefaultInventory()))
        list->RefreshList();
}

bool CIHOSItemSlot::CanAcceptItem(const std::shared_ptr<CItemV2Instance>& instance, bool allowReplace,
                                  bool ignoreCurrentOwner) const {
    const std::shared_ptr<CIHOSItemInstance> found = DynamicCast<CIHOSItemInstance>(instance);
    const std::shared_ptr<CIHOSItemDef> wanted = GetSlotDefinition();
    if (!found || !wanted || found->GetItemDef() != wanted)
        return false;
    return CItemV2InvSlot::CanAcceptItem(instance, allowReplace, ignoreCurrentOwner);
}

bool CIHOSItemSlot::CanInsertItem(const std::shared_ptr<CItemV2Instance>& instance) const {
    if (!DynamicCast<CIHOSItemInstance>(instance))
        return false;
    return CItemV2InvSlot::CanInsertItem(instance);
}

bool CIHOSItemSlot::HoldsItem(const std::shared_ptr<CItemV2Instance>& instance) const { return CanInsertItem(instance); }

bool CIHOSItemSlot::RedefineItem(const std::shared_ptr<CItemV2Def>& definition) {
    const std::shared_ptr<CIHOSItemDef> findable = DynamicCast<CIHOSItemDef>(definition);
    if (!findable)
        return false;
    const reference_ptr<CIHOSItemDef> previous = slotDefinition;
    slotDefinition = findable;
    if (!CItemV2InvSlot::RedefineItem(definition)) {
        slotDefinition = previous;
        return false;
    }
    return true;
}

bool CIHOSItemSlot::InsertItem(const std::shared_ptr<CItemV2Instance>& instance, bool animate) {
    return CItemV2InvSlot::InsertItem(instance, animate);
}

bool CIHOSItemSlot::TransferItem(const std::shared_ptr<CItemV2Instance>& instance,
                                 const std::shared_ptr<CItemV2Owner>& target, bool animate, bool allowSwap) {
    if (!CItemV2InvSlot::TransferItem(instance, target, animate, allowSwap))
        return false;
    slotDefinition = std::shared_ptr<CIHOSItemDef>();
    return true;
}

// The layout.

bool CIHOSSlotsLayout::BuildSlots() {
    const std::shared_ptr<CIHOSInventory> list = DynamicCast<CIHOSInventory>(GetInventory());
    CHierarchy* hierarchy = GetOwningHierarchy();
    if (!list || hierarchy == nullptr)
        return false;
    const float width = list->GetWidth();
    const float height = list->GetHeight();
    const std::shared_ptr<CWidget> slotTemplate = list->GetSlotTemplate();
    if (!slotTemplate)
        return false;
    const int count = list->GetItemsCount();
    if (count <= 0)
        return true;
    const float cell = width / static_cast<float>(count);
    const vec2 pivot = list->GetPivot();
    for (int index = 0; index < count; ++index) {
        const std::shared_ptr<CWidget> clone = DynamicCast<CWidget>(hierarchy->CloneObject(slotTemplate, GetSelf()));
        if (!clone)
            continue;
        char name[24];
        std::snprintf(name, sizeof(name), "__Slot_%03d", index);
        clone->Rename(name);
        clone->SetNoInput(true);
        clone->SetPivotInCenter(true);
        clone->SetVisible(true);
        clone->SetPosition({static_cast<float>(index) * cell + cell * 0.5f - pivot.x, height * 0.5f - pivot.y});
        const std::shared_ptr<CIHOSItemSlot> slot = DynamicCast<CIHOSItemSlot>(
            hierarchy->NewObjectOfClass(CIHOSInventory::kSlotName, CIHOSItemSlot::StaticClassInfo(), clone));
        if (!slot)
            continue;
        slots.emplace_back(slot);
        slot->SetWidth(clone->GetWidth());
        slot->SetHeight(clone->GetHeight());
        slot->SetPivotInCenter(true);
        slot->SetPosition({0.0f, 0.0f});
        slot->SetInventory(list);
    }
    return true;
}

// The list.

std::shared_ptr<CIHOSInventory> CIHOSInventory::GetRegistered() {
    return DynamicCast<CIHOSInventory>(CItemV2Inventory::GetRegisteredInventory(kKind));
}

int CIHOSInventory::GetItemsCount() const {
    const std::shared_ptr<CIHOSInstance> game = GetGame();
    return game ? game->GetItemsCount() : 0;
}

bool CIHOSInventory::BeginRound(const std::shared_ptr<CIHOSInstance>& game) {
    if (!game)
        return false;
    if (const std::shared_ptr<CIHOSInstance> shown = GetGame())
        return shown == game;
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    if (const std::shared_ptr<CItemInvSlotsLayout> stored = game->GetStoredLayout()) {
        ReparentToFront(stored, self);
        stored->SetPosition({0.0f, 0.0f});
        stored->SetVisible(true);
        game_ = game;
        slotLayout = stored;
    } else {
        CHierarchy* hierarchy = GetOwningHierarchy();
        const std::shared_ptr<CIHOSSlotsLayout> layout =
            hierarchy != nullptr
                ? DynamicCast<CIHOSSlotsLayout>(
                      hierarchy->NewObjectOfClass(kLayoutName, CIHOSSlotsLayout::StaticClassInfo(), self))
                : nullptr;
        if (!layout)
            return false;
        layout->AttachToInventory(std::static_pointer_cast<CItemV2Inventory>(self));
        layout->SetPosition({0.0f, 0.0f});
        game_ = game;
        if (!layout->BuildSlots()) {
            game_.reset();
            // A refused game leaves no half-built row behind.
            layout->ClearSlots();
            hierarchy->DeleteObject(layout);
            return false;
        }
        slotLayout = layout;
        RefreshList();
    }
    SetVisible(true);
    return true;
}

void CIHOSInventory::RefreshList() {
    const std::shared_ptr<CItemInvSlotsLayout> layout = GetSlotLayout();
    const std::shared_ptr<CIHOSInstance> game = GetGame();
    if (!layout || !game)
        return;
    std::vector<std::shared_ptr<CItemV2Pickup>> pickups;
    game->CollectPickups(pickups);
    std::deque<std::shared_ptr<CIHOSItemInstance>> candidates;
    for (const std::shared_ptr<CItemV2Pickup>& pickup : pickups) {
        const std::shared_ptr<CIHOSItemInstance> held = DynamicCast<CIHOSItemInstance>(pickup->GetInstance());
        if (!held || held->assignedToSlot)
            continue;
        const std::shared_ptr<CIHOSItemDef> definition = DynamicCast<CIHOSItemDef>(held->GetItemDef());
        if (definition && definition->IsListed())
            candidates.push_back(held);
    }
    // A copy: defining a slot clones pictures into the layout.
    const std::vector<reference_ptr<CItemV2InvSlot>> slots = layout->GetSlots();
    for (const reference_ptr<CItemV2InvSlot>& reference : slots)
        if (const std::shared_ptr<CIHOSItemSlot> slot = DynamicCast<CIHOSItemSlot>(reference.Lock()))
            slot->SetActive(slot->GetSlotDefinition() != nullptr);
    for (const reference_ptr<CItemV2InvSlot>& reference : slots) {
        if (candidates.empty())
            break;
        const std::shared_ptr<CIHOSItemSlot> slot = DynamicCast<CIHOSItemSlot>(reference.Lock());
        if (!slot || slot->GetSlotDefinition())
            continue;
        const std::shared_ptr<CIHOSItemInstance> next = candidates.front();
        candidates.pop_front();
        slot->SetActive(true);
        slot->SetSlotDefinition(DynamicCast<CIHOSItemDef>(next->GetItemDef()));
        next->assignedToSlot = true;
    }
    layout->OnSlotsChanged();
}

bool CIHOSInventory::AddToList(const std::shared_ptr<CIHOSItemDef>& definition) {
    const std::shared_ptr<CItemInvSlotsLayout> layout = GetSlotLayout();
    if (!definition || !layout || !GetGame())
        return false;
    const std::vector<reference_ptr<CItemV2InvSlot>> slots = layout->GetSlots();
    for (const reference_ptr<CItemV2InvSlot>& reference : slots) {
        const std::shared_ptr<CIHOSItemSlot> slot = DynamicCast<CIHOSItemSlot>(reference.Lock());
        if (!slot || slot->GetSlotDefinition())
            continue;
        slot->SetActive(true);
        slot->SetSlotDefinition(definition);
        return true;
    }
    return false;
}

void CIHOSInventory::EndRound() {
    const std::shared_ptr<CIHOSInstance> game = GetGame();
    const std::shared_ptr<CItemInvSlotsLayout> layout = GetSlotLayout();
    if (!game || !layout)
        return;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    game_.reset();
    slotLayout = std::shared_ptr<CItemInvSlotsLayout>();
    // The held instances are destroyed first, so none of the deleted row stays registered.
    std::vector<std::shared_ptr<CItemV2Instance>> held;
    layout->CollectItems(held);
    for (const std::shared_ptr<CItemV2Instance>& instance : held)
        DestroyItemInstance(instance);
    // The layout is handed to the deletion before its slots: deferred deletions run last
    // first, so each slot goes while the cell above it still stands.
    if (CHierarchy* hierarchy = layout->GetOwningHierarchy())
        hierarchy->DeleteObject(layout);
    layout->ClearSlots();
    game->Finish();
    SetVisible(false);
}

void CIHOSInventory::OnEnter() {
    CItemV2Inventory::OnEnter();
    SetVisible(GetGame() != nullptr && GetSlotLayout() != nullptr);
}

void CIHOSInventory::OnLeave() {
    CItemV2Inventory::OnLeave();
    const std::shared_ptr<CIHOSInstance> game = GetGame();
    if (!game) {
        SetVisible(false);
        return;
    }
    const std::shared_ptr<CItemInvSlotsLayout> layout = GetSlotLayout();
    game_.reset();
    slotLayout = std::shared_ptr<CItemInvSlotsLayout>();
    game->SuspendRound(layout);
}

void CIHOSInventory::OnItemArrived(const std::shared_ptr<CItemV2Instance>& instance) {
    if (const std::shared_ptr<CIHOSInstance> game = GetGame())
        game->OnListItemArrived(instance);
}

void CIHOSInventory::OnFirstLoad() {
    CItemV2Inventory::OnFirstLoad();
    initialized = true;
}

bool CIHOSInventory::AcceptsItem(const std::shared_ptr<CItemV2Instance>& instance) {
    return CItemV2Inventory::AcceptsItem(DynamicCast<CIHOSItemInstance>(instance));
}

bool CIHOSInventory::CollectItem(const std::shared_ptr<CItemV2Instance>& instance, bool animate) {
    return CItemV2Inventory::CollectItem(DynamicCast<CIHOSItemInstance>(instance), animate);
}

// The actions.

bool CAddToIHOSListAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return classInfo->AddField(CreateReferenceField<CIHOSItemDef>(
               "", "Definition", VELTO_FIELD_OFFSET(CAddToIHOSListAction, definition))) != nullptr;
}

bool CAddToIHOSListAction::Execute() {
    const std::shared_ptr<CIHOSInventory> list = CIHOSInventory::GetRegistered();
    if (!list || !list->IsInitialized())
        return false;
    return list->AddToList(definition.Lock());
}

bool CChangeIHOSListedStateAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CChangeIHOSListedStateAction;
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(CreateReferenceField<CIHOSItemDef>("", "Definition",
                                                                     VELTO_FIELD_OFFSET(C, definition))) != nullptr;
    return classInfo->AddField(CreateBoolField("", "Listed", VELTO_FIELD_OFFSET(C, listed))) != nullptr && ok;
}

bool CChangeIHOSListedStateAction::Execute() {
    if (const std::shared_ptr<CIHOSItemDef> target = definition.Lock())
        target->SetListed(listed);
    CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy == nullptr)
        return true;
    const std::shared_ptr<CHierarchyObjectCollection> lists =
        hierarchy->CollectObjectsOfClass(CIHOSInventory::StaticClassInfo());
    if (lists && lists->GetCount() > 0)
        if (const std::shared_ptr<CIHOSInventory> list = DynamicCast<CIHOSInventory>(lists->GetItem(0)))
            list->RefreshList();
    return true;
}

} // namespace Velto
