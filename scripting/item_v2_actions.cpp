/*
 * Carries out the script actions that create, redefine, destroy and drop items, start and finish
 * hidden-object scenes, and reset hidden-object instances. RegisterMembers ties each editable
 * reference to a member by name and offset; Execute later resolves it to an object and asks that
 * object for a target interface. The interfaces are raw pointers, so each Execute keeps the shared
 * pointer of the object in a local while it uses them. A required object that is missing or of
 * another class ends the run with false before anything is changed.
 */
#include "scripting/item_v2_actions.h"

#include "core/kyve_interface.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "input/gesture_event_info.h"
#include "input/input.h"
#include "input/widgets_input_manager.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "scripting/targets/hidden_object.h"
#include "scripting/targets/item_v2.h"
#include "widgets/widget.h"

#include <vector>

namespace Velto {

VELTO_RTTI_CLASS(CCreateItemV2InstanceAction, CActionLogic, "CCreateItemV2InstanceAction", 0);
VELTO_RTTI_CLASS(CRedefineItemV2InstanceAction, CActionLogic, "CRedefineItemV2InstanceAction", 0);
VELTO_RTTI_CLASS(CDestroyItemV2Action, CActionLogic, "CDestroyItemV2Action", 0);
VELTO_RTTI_CLASS(CDropItemV2Action, CActionLogic, "CDropItemV2Action", 0);
VELTO_RTTI_CLASS(CStartIHOSInstanceAction, CActionLogic, "CStartIHOSInstanceAction", 0);
VELTO_RTTI_CLASS(CFinishIHOSInstanceAction, CActionLogic, "CFinishIHOSInstanceAction", 0);
VELTO_RTTI_CLASS(CResetHoInstancesAction, CActionLogic, "CResetHoInstancesAction", 0);

// Walks the loaded instances and resets those that belong to the given hierarchy, compared by
// address. The source is a slot that may be empty; then, as with a null hierarchy, nothing is
// reset and the answer is false.
bool ResetHOInstancesOfHierarchy(const IHierarchy* hierarchy) {
    const LoadedHOInstancesSource source = LoadedHOInstancesSourceSlot();
    if (hierarchy == nullptr || source == nullptr)
        return false;
    bool found = false;
    for (const std::shared_ptr<CHierarchyObject>& each : source()) {
        // The interface is tested first, so each is dereferenced for its hierarchy only when it
        // yielded an instance.
        IHOInstanceTarget* instance = AsScriptTarget<IHOInstanceTarget>(each, kHOInstanceClass);
        if (instance == nullptr || each->GetHierarchy().get() != hierarchy)
            continue;
        // The scan goes on after a match: with three loaded instances, two of them in this
        // hierarchy, both are reset and the answer is true.
        instance->Reset();
        found = true;
    }
    return found;
}

namespace {

// The field is added before ok is looked at, so an earlier failure does not stop later fields from
// being registered. With the operands swapped, everything after the first failure would be
// skipped.
bool AddField(const std::shared_ptr<CClassTypeInfo>& classInfo, bool ok, const std::shared_ptr<CClassField>& field) {
    return classInfo->AddField(field) != nullptr && ok;
}

// What a reference names, when it is alive and of the class.
template <class T>
std::shared_ptr<CHierarchyObject> LockOfClass(const reference_ptr<T>& reference, const CNamedClass& namedClass) {
    // The null test must come before IsClassOf, which takes a dereferenced object. The result has
    // the base type, so one CWidget reference can be tried against the owner class and then the
    // inventory class.
    std::shared_ptr<CHierarchyObject> object = reference.Lock();
    return object && namedClass.IsClassOf(*object) ? object : nullptr;
}


} // namespace

bool CCreateItemV2InstanceAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CCreateItemV2InstanceAction;
    CClassTypeInfo::BeginGroup("");
    bool ok = AddField(classInfo, true, CreateReferenceField<CWidget>("", kItemOwnerName, VELTO_FIELD_OFFSET(C, itemOwner)));
    ok = AddField(classInfo, ok,
                  CreateReferenceField<CHierarchyObject>("", kNewItemDefinitionName,
                                                         VELTO_FIELD_OFFSET(C, newItemDefinition)));
    return AddField(classInfo, ok,
                    CreateReferenceField<CHierarchyObject2D>("", kFlyFromName, VELTO_FIELD_OFFSET(C, flyFrom)));
}

// Checks the definition and the receiver before it creates anything, so these early exits leave no
// instance behind. The new instance is then placed at the origin, if there is one, and offered to
// the receiver, whose answer becomes the result.
bool CCreateItemV2InstanceAction::Execute() {
    const std::shared_ptr<CHierarchyObject> definitionObject = LockOfClass(newItemDefinition, kItemV2DefClass);
    IItemV2DefTarget* definition = AsScriptTarget<IItemV2DefTarget>(definitionObject, kItemV2DefClass);
    if (definition == nullptr)
        return false;

    // receiver holds whichever object is chosen and keeps it alive behind the raw pointer. Past
    // the block below, exactly one of owner and inventory is set, which the choice at the
    // hand-over relies on.
    std::shared_ptr<CHierarchyObject> receiver = LockOfClass(itemOwner, kItemV2OwnerClass);
    IItemV2OwnerTarget* owner = AsScriptTarget<IItemV2OwnerTarget>(receiver, kItemV2OwnerClass);
    IItemV2InventoryTarget* inventory = nullptr;
    if (owner == nullptr) {
        receiver = LockOfClass(itemOwner, kItemV2InventoryClass);
        // The default inventory also steps in when "Item Owner" names a live widget that is
        // neither an owner nor an inventory.
        if (!receiver)
            receiver = definition->GetDefaultInventory();
        inventory = AsScriptTarget<IItemV2InventoryTarget>(receiver, kItemV2InventoryClass);
        if (inventory == nullptr)
            return false;
    }

    // Optional: an empty or dead reference only means no flight, and the instance is still created
    // and handed over.
    const std::shared_ptr<CHierarchyObject2D> origin = flyFrom.Lock();
    const std::shared_ptr<CHierarchyObject> created = definition->CreateInstance();
    IItemV2InstanceTarget* instance = AsScriptTarget<IItemV2InstanceTarget>(created, kItemV2InstanceClass);
    if (instance == nullptr)
        return false;

    // The widget is moved under the origin before TakeInstance, so the receiver finds it there
    // when it is told to fly. The position is set after Reparent because it is meant relative to
    // the new parent; a widget that is not a 2D object is only reparented.
    if (origin) {
        if (const std::shared_ptr<CHierarchyObject> widget = instance->GetWidget(true)) {
            widget->Reparent(origin, false);
            if (auto* placed = dynamic_cast<CHierarchyObject2D*>(widget.get()))
                placed->SetPosition(vec2{0.0f, 0.0f});
        }
    }

    const bool fly = origin != nullptr;
    const bool taken = owner != nullptr ? owner->TakeInstance(created, fly) : inventory->TakeInstance(created, fly);
    if (!taken)
        instance->Dispose();
    return taken;
}

bool CRedefineItemV2InstanceAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CRedefineItemV2InstanceAction;
    CClassTypeInfo::BeginGroup("");
    const bool ok =
        AddField(classInfo, true, CreateReferenceField<CWidget>("", kItemOwnerName, VELTO_FIELD_OFFSET(C, itemOwner)));
    return AddField(classInfo, ok,
                    CreateReferenceField<CHierarchyObject>("", kNewItemDefinitionName,
                                                           VELTO_FIELD_OFFSET(C, newItemDefinition)));
}

// Looks for the owner in three steps, each tried only while the earlier ones found none. An
// unresolved definition does not stop the search: null is passed on and Redefine gives the answer.
bool CRedefineItemV2InstanceAction::Execute() {
    const std::shared_ptr<CHierarchyObject> definition = LockOfClass(newItemDefinition, kItemV2DefClass);
    std::shared_ptr<CHierarchyObject> ownerObject = LockOfClass(itemOwner, kItemV2OwnerClass);
    if (!ownerObject) {
        const std::shared_ptr<CHierarchyObject> inventoryObject = LockOfClass(itemOwner, kItemV2InventoryClass);
        if (auto* inventory = AsScriptTarget<IItemV2InventoryTarget>(inventoryObject, kItemV2InventoryClass))
            ownerObject = inventory->FindOwnerOfDefinition(definition);
    }
    // Also reached when the named inventory has no slot for the definition. If the held instance
    // then belongs to slot B, slot B is the one redefined.
    if (!ownerObject) {
        const std::shared_ptr<CHierarchyObject> held = GetHeldItemV2();
        if (auto* instance = AsScriptTarget<IItemV2InstanceTarget>(held, kItemV2InstanceClass))
            ownerObject = instance->GetOwner();
    }
    // Covers both a search that found nothing and a found object that is not of the owner class.
    IItemV2OwnerTarget* owner = AsScriptTarget<IItemV2OwnerTarget>(ownerObject, kItemV2OwnerClass);
    return owner != nullptr && owner->Redefine(definition);
}

// True means that an instance was held and Dispose was called on it; held keeps the object alive
// during that call.
bool CDestroyItemV2Action::Execute() {
    const std::shared_ptr<CHierarchyObject> held = GetHeldItemV2();
    IItemV2InstanceTarget* instance = AsScriptTarget<IItemV2InstanceTarget>(held, kItemV2InstanceClass);
    if (instance == nullptr)
        return false;
    instance->Dispose();
    return true;
}

// Never touches the item itself: it looks through the active gestures for one on an item widget
// and asks the input manager for a reset.
bool CDropItemV2Action::Execute() {
    const std::shared_ptr<IWidgetsInputManager> manager = GetEngineWidgetsInputManager();
    if (!manager)
        return false;
    std::vector<std::shared_ptr<SActiveGesturesInfo>> targets;
    manager->GetActiveGestures(targets);
    for (const std::shared_ptr<SActiveGesturesInfo>& each : targets) {
        // Entries without a widget are skipped before the class test dereferences it.
        if (!each || !each->widget || !kItemV2WidgetClass.IsClassOf(*each->widget))
            continue;
        // RequestReset takes no gesture, so one call serves for all of them and the loop can stop
        // at the first match.
        if (each->kinds.count(kGestureDrag) != 0 || each->kinds.count(kGestureGrab) != 0) {
            manager->RequestReset();
            break;
        }
    }
    return false;
}

bool CStartIHOSInstanceAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return AddField(classInfo, true,
                    CreateReferenceField<CHierarchyObject>("", kInstanceName,
                                                           VELTO_FIELD_OFFSET(CStartIHOSInstanceAction, instance)));
}

// False both when the reference does not resolve to a scene and when the scene declines to start.
bool CStartIHOSInstanceAction::Execute() {
    const std::shared_ptr<CHierarchyObject> object = ResolveNamedClass(instance, kIHOSInstanceClass);
    IIHOSInstanceTarget* scene = AsScriptTarget<IIHOSInstanceTarget>(object, kIHOSInstanceClass);
    return scene != nullptr && scene->TryStart();
}

bool CFinishIHOSInstanceAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return AddField(classInfo, true,
                    CreateReferenceField<CHierarchyObject>("", kInstanceName,
                                                           VELTO_FIELD_OFFSET(CFinishIHOSInstanceAction, instance)));
}

bool CFinishIHOSInstanceAction::Execute() {
    // Locked without a class filter, because the reference may name either of two classes, which
    // are tried in turn below. True means that one of them was found and told to finish.
    const std::shared_ptr<CHierarchyObject> object = instance.Lock();
    if (auto* scene = AsScriptTarget<IIHOSInstanceTarget>(object, kIHOSInstanceClass)) {
        scene->Finish();
        return true;
    }
    if (auto* inventory = AsScriptTarget<IIHOSInventoryTarget>(object, kIHOSInventoryClass)) {
        inventory->FinishCurrentInstance();
        return true;
    }
    return false;
}

// own keeps the hierarchy alive while its raw pointer is compared; an action without a hierarchy
// passes null and gets false.
bool CResetHoInstancesAction::Execute() {
    const std::shared_ptr<IHierarchy> own = GetHierarchy();
    return ResetHOInstancesOfHierarchy(own.get());
}

} // namespace Velto
