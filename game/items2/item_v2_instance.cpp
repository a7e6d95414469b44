/*
 * Keeps the living item instances and the links from each to its definition, owner and widget. An
 * instance enters a shared registry when it is created, becomes alive when a definition is bound,
 * makes its widget on demand and leaves the registry when destroyed. Two further shared slots hold
 * the selected and the dragged instance; scripts and game objects reach them through the services
 * installed at the end.
 */
#include "game/items2/item_v2_instance.h"

#include "core/kyve_interface.h"
#include "game/items2/item_v2_def.h"
#include "game/items2/item_v2_owner.h"
#include "game/items2/item_v2_widget.h"
#include "game/objects/game_services.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

#include <algorithm>

namespace Velto {

VELTO_RTTI_CLASS(CItemV2Instance, CHierarchyObject, "CItemV2Instance", 0);

namespace {

// Main thread only; creation order. Weak, so a tree dropped without destroying its objects
// leaves nothing alive here.
std::vector<std::weak_ptr<CItemV2Instance>>& Registry() {
    static std::vector<std::weak_ptr<CItemV2Instance>> registry;
    return registry;
}

// The selected instance. Weak: the selection keeps nothing alive.
std::weak_ptr<CItemV2Instance>& Selected() {
    static std::weak_ptr<CItemV2Instance> selected;
    return selected;
}

// The instance whose widget is being dragged or grabbed. Weak, like the selection.
std::weak_ptr<CItemV2Instance>& Dragged() {
    static std::weak_ptr<CItemV2Instance> dragged;
    return dragged;
}

// Finds the entry by address, which works only while something still owns the instance, since an
// expired entry locks to null. Expired entries are dropped in the same pass.
void Unregister(const CItemV2Instance& instance) {
    std::vector<std::weak_ptr<CItemV2Instance>>& registry = Registry();
    const auto found = std::find_if(registry.begin(), registry.end(),
                                    [&instance](const auto& each) { return each.lock().get() == &instance; });
    if (found != registry.end())
        registry.erase(found);
    std::erase_if(registry, [](const auto& each) { return each.expired(); });
}

// The slot for scripts takes a plain function returning the base object type, so this wrapper does
// the conversion.
std::shared_ptr<CHierarchyObject> HeldForScripts() { return GetHeldItemV2Instance(); }

// Game objects select the used instance while their "OnUseItem" runs.
class CUsedItemV2Service final : public IUsedItemService {
public:
    // An item of the first item system holds no instance of this one.
    void SetAsUsedItem(const std::shared_ptr<CHierarchyObject>& item) override {
        // Anything that is not an instance of this system, null included, empties the selection,
        // so the item used before cannot be taken for the current one.
        if (const std::shared_ptr<CItemV2Instance> instance = DynamicCast<CItemV2Instance>(item))
            instance->SelectAsHeld();
        else
            Selected().reset();
    }
    void ClearUsedItem() override { Selected().reset(); }
};

} // namespace

bool CItemV2Instance::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CItemV2Instance;
    CClassTypeInfo::BeginGroup("");
    bool ok = true;
    // The flags are applied before the earlier result is looked at, so a failed field does not
    // stop the following ones from being added.
    const auto add = [&](const std::shared_ptr<CClassField>& field) {
        ok = ApplyFieldFlags(classInfo->AddField(field), kFieldFlagReported) != nullptr && ok;
    };
    add(CreateReferenceField<CItemV2Def>("", "Definition", VELTO_FIELD_OFFSET(C, definition)));
    add(CreateReferenceField<CItemV2Widget>("", "Widget", VELTO_FIELD_OFFSET(C, widget)));
    add(CreateReferenceField<CItemV2Owner>("", "Item Owner", VELTO_FIELD_OFFSET(C, itemOwner)));
    add(CreateBoolField("", "IsAlive", VELTO_FIELD_OFFSET(C, alive)));
    RegisterShutdownCallback([] {
        Registry().clear();
        Selected().reset();
    });
    return ok;
}

// A definition can be bound once; a second attempt fails while the first definition still exists.
// This is where an instance becomes alive, so one that was never bound is passed over by
// FindLiveInstance and refused by SwapDefinitionWith.
bool CItemV2Instance::BindDefinition(const std::shared_ptr<CItemV2Def>& newDefinition) {
    if (!newDefinition || definition.Lock())
        return false;
    definition = newDefinition;
    alive = true;
    return true;
}

// The work is left to the owner, and itemOwner is not touched here. An instance without an owner
// needs no release, so the call then does nothing.
void CItemV2Instance::ReleaseFromOwner() {
    if (const std::shared_ptr<CItemV2Owner> owner = GetItemOwner())
        owner->ReleaseInstance(std::static_pointer_cast<CItemV2Instance>(GetSelf()));
}

std::shared_ptr<CHierarchyObject> CItemV2Instance::GetDefinition() const { return GetItemDef(); }
std::shared_ptr<CHierarchyObject> CItemV2Instance::GetOwner() const { return GetItemOwner(); }
std::shared_ptr<CItemV2Def> CItemV2Instance::GetItemDef() const { return definition.Lock(); }
std::shared_ptr<CItemV2Owner> CItemV2Instance::GetItemOwner() const { return itemOwner.Lock(); }

void CItemV2Instance::NotifyHint() {
    if (const std::shared_ptr<CItemV2Owner> owner = GetItemOwner())
        owner->NotifyHint(std::static_pointer_cast<CItemV2Instance>(GetSelf()));
}

const std::string& CItemV2Instance::GetItemName() const {
    // The function returns a reference, so the answer for a missing definition needs a string that
    // outlives the call. Otherwise the reference points into the definition and is good only as
    // long as that exists.
    static const std::string none;
    const std::shared_ptr<CItemV2Def> own = GetItemDef();
    return own ? own->GetItemName() : none;
}

std::shared_ptr<CHierarchyObject> CItemV2Instance::GetDefaultInventory() const {
    const std::shared_ptr<CItemV2Def> own = GetItemDef();
    return own ? own->GetDefaultInventory() : nullptr;
}

std::shared_ptr<CHierarchyObject> CItemV2Instance::GetHintTarget() const {
    const std::shared_ptr<CItemV2Widget> own = widget.Lock();
    return own ? own->GetHintTarget() : nullptr;
}

void CItemV2Instance::SetOwner(const std::shared_ptr<CItemV2Owner>& owner) { itemOwner = owner; }

void CItemV2Instance::SelectAsHeld() { Selected() = std::static_pointer_cast<CItemV2Instance>(GetSelf()); }

// Empties the shared selection without asking which instance is in it. A dragged instance is kept
// in its own slot and still counts as held.
void CItemV2Instance::ClearHeld() { Selected().reset(); }

// Both instances must be alive and without an owner, otherwise nothing changes. Each keeps its
// GUID, name, widget and place in the hierarchy: if A is a key and B a lamp, A afterwards is the
// lamp under its old name. BindDefinition could not do this, as it refuses an instance that
// already has a definition.
bool CItemV2Instance::SwapDefinitionWith(const std::shared_ptr<CItemV2Instance>& other) {
    if (GetItemOwner() || !other || other->GetItemOwner() || !IsAlive() || !other->IsAlive())
        return false;
    std::swap(definition, other->definition);
    // The pictures come from the definitions, so widgets that already exist must be told to fetch
    // them again; an instance without a widget needs nothing.
    for (CItemV2Instance* each : {this, other.get()}) {
        if (const std::shared_ptr<CItemV2Widget> shown = each->widget.Lock())
            shown->RefreshAppearance();
    }
    return true;
}

std::shared_ptr<CHierarchyObject> CItemV2Instance::GetWidget(bool create) { return GetItemV2Widget(create); }

// With create false this only looks, and may return null. With create true it makes the widget as
// a child of the instance, and later calls return that same widget while it exists.
std::shared_ptr<CItemV2Widget> CItemV2Instance::GetItemV2Widget(bool create) {
    std::shared_ptr<CItemV2Widget> made = widget.Lock();
    if (made || !create)
        return made;
    CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy == nullptr)
        return nullptr;
    made = DynamicCast<CItemV2Widget>(hierarchy->NewObjectOfClass(kWidgetName, CItemV2Widget::StaticClassInfo(), GetSelf()));
    if (!made)
        return nullptr;
    // The link is stored only after the widget has accepted the instance. A widget that refuses is
    // deleted, so the next call starts afresh instead of finding one that is half set up.
    if (!made->BindInstance(std::static_pointer_cast<CItemV2Instance>(GetSelf()))) {
        hierarchy->DeleteObject(made);
        return nullptr;
    }
    widget = made;
    return made;
}

void CItemV2Instance::Dispose() { DestroyItemInstance(std::static_pointer_cast<CItemV2Instance>(GetSelf())); }

void CItemV2Instance::OnCreated(bool createdWhileLoading) {
    CHierarchyObject::OnCreated(createdWhileLoading);
    // Objects made while loading are registered as well, since the flag is not consulted.
    // Appending keeps the creation order on which FindLiveInstance relies.
    Registry().push_back(std::static_pointer_cast<CItemV2Instance>(GetSelf()));
}

void CItemV2Instance::LeaveRegistry() { Unregister(*this); }

void CItemV2Instance::Destroy() {
    // The flag and the registry entry go before the base class takes the object down, so a search
    // made during that work no longer finds this instance.
    alive = false;
    Unregister(*this);
    CHierarchyObject::Destroy();
}

// Returns the oldest match. The registry may still hold instances that are unbound or outside the
// hierarchy, so each condition is tested here and being listed is not enough.
std::shared_ptr<CItemV2Instance> FindLiveInstance(const std::shared_ptr<CItemV2Def>& definition) {
    if (!definition)
        return nullptr;
    for (const std::weak_ptr<CItemV2Instance>& weak : Registry()) {
        const std::shared_ptr<CItemV2Instance> each = weak.lock();
        if (each && each->IsAlive() && each->IsInHierarchy() && each->GetItemDef() == definition)
            return each;
    }
    return nullptr;
}

std::size_t GetItemV2InstanceCount() {
    // Entries whose objects vanished without Destroy are removed first, so they do not inflate the
    // number. Instances not yet bound to a definition are counted.
    std::erase_if(Registry(), [](const auto& each) { return each.expired(); });
    return Registry().size();
}

std::shared_ptr<CItemV2Instance> GetSelectedItemV2() {
    std::shared_ptr<CItemV2Instance> selected = Selected().lock();
    // The weak link may still resolve when another owner keeps an object that has left the
    // hierarchy; such an instance is reported as no selection.
    return selected && selected->IsInHierarchy() ? selected : nullptr;
}

std::shared_ptr<CItemV2Instance> GetDraggedItemV2() {
    std::shared_ptr<CItemV2Instance> dragged = Dragged().lock();
    return dragged && dragged->IsInHierarchy() ? dragged : nullptr;
}

// Passing null ends the drag, since the slot then refers to nothing.
void SetDraggedItemV2(const std::shared_ptr<CItemV2Instance>& instance) { Dragged() = instance; }

// Dragging takes precedence: while item A is dragged and item B is selected the answer is A, and B
// is returned again once the drag slot is empty.
std::shared_ptr<CItemV2Instance> GetHeldItemV2Instance() {
    if (std::shared_ptr<CItemV2Instance> dragged = GetDraggedItemV2())
        return dragged;
    return GetSelectedItemV2();
}

void InstallItemV2Services() {
    // The service is static because its address is handed out and must stay valid after this
    // function returns. Calling the function again installs the same object.
    static CUsedItemV2Service usedItem;
    SetUsedItemService(&usedItem);
    HeldItemV2SourceSlot() = &HeldForScripts;
}

} // namespace Velto
