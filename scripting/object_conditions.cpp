/*
 * Answers yes-or-no questions about scene objects for the scripting layer. RegisterMembers
 * publishes a condition's fields by name and offset; Check then resolves the references, borrows a
 * target interface from the locked object and compares its state. Where a reference gives nothing,
 * most Check methods return IsReversed() instead of false, which cancels the later reversal and
 * makes the condition fail either way. The two "picked" conditions also tell, through
 * GetProgressOverride, whether they make their action count as progress. Nothing is cached between
 * calls, so each Check sees the current state.
 */
#include "scripting/object_conditions.h"

#include "core/editor_mode_listener.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "scripting/active_element_actions.h"
#include "scripting/targets/game_objects.h"
#include "scripting/targets/inventory_targets.h"
#include "scripting/targets/item_v2.h"
#include "scripting/targets/zooms.h"
#include "widgets/widget.h"

namespace Velto {

VELTO_RTTI_CLASS(CIsActiveCondition, CCondition, "CIsActiveCondition", 0);
// The three conditions on an item's state name CCondition as their parent here, although in C++
// they derive from CItemStateCondition. That shared base has no class description of its own, so
// each of the three registers "Item" itself through RegisterItem.
VELTO_RTTI_CLASS(CItemInInvCondition, CCondition, "CItemInInvCondition", 0);
VELTO_RTTI_CLASS(CItemUsedUpCondition, CCondition, "CItemUsedUpCondition", 0);
VELTO_RTTI_CLASS(CItemOnMapCondition, CCondition, "CItemOnMapCondition", 0);
VELTO_RTTI_CLASS(CItemPickedCondition, CCondition, "CItemPickedCondition", 0);
VELTO_RTTI_CLASS(CIsItemPickedV2Condition, CCondition, "CIsItemPickedV2Condition", 0);
VELTO_RTTI_CLASS(CItemIsCompletedCondition, CCondition, "CItemIsCompletedCondition", 0);
VELTO_RTTI_CLASS(CItemInBoxCondition, CCondition, "CItemInBoxCondition", 0);
VELTO_RTTI_CLASS(CIsAEInStateCondition, CCondition, "CIsAEInStateCondition", 0);
VELTO_RTTI_CLASS(CCompareStatesCondition, CCondition, "CCompareStatesCondition", 0);

namespace {

const char* const kItemDescription = "An Item object to be checked by this condition.";

std::shared_ptr<CClassField> AddConditionReference(const std::shared_ptr<CClassTypeInfo>& classInfo, const std::string& name,
                                          std::uint16_t offset, const char* description = nullptr) {
    std::shared_ptr<CClassField> field =
        classInfo->AddField(CreateReferenceField<CHierarchyObject>("", name, offset));
    // Without a description the field is returned as it was added; callers only test the result
    // for null.
    return description != nullptr ? SetFieldDescription(field, description) : field;
}

IItemTarget* ConditionItemTarget(const std::shared_ptr<CHierarchyObject>& object) {
    return AsScriptTarget<IItemTarget>(object, kItemClass);
}

// The item the player carries out of the bar; empty without an inventory or a carried item.
// outHasInventory tells the two apart.
std::shared_ptr<CHierarchyObject> CarriedItem(bool& outHasInventory) {
    const SScriptInventory inventory = FindScriptInventory();
    outHasInventory = static_cast<bool>(inventory);
    return inventory ? inventory->GetCarriedItem() : nullptr;
}

} // namespace

// Active.

bool CIsActiveCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return SetFieldDescription(classInfo->AddField(CreateReferenceField<CWidget>(
                                   "", kTargetName, VELTO_FIELD_OFFSET(CIsActiveCondition, target))),
                               "Select a target to be checked by this condition.") != nullptr;
}

bool CIsActiveCondition::Check() {
    const std::shared_ptr<CWidget> widget = target.Lock();
    // IsReversed() makes a missing target fail both ways: with "Reverse" off it is false already,
    // with "Reverse" on it is true and the reversal turns it into false. A plain false here would
    // let the reversed condition pass.
    if (!widget)
        return IsReversed();
    // The interface pointer is borrowed; the locked widget keeps the object alive until the
    // function returns.
    const ILogicObjectTarget* logic = AsScriptTarget<ILogicObjectTarget>(widget.get(), kLogicObjectClass);
    if (logic == nullptr)
        return widget->IsInputEnabled();
    if (!kGameObjectClass.IsClassOf(*widget))
        return logic->IsActive();
    // Judged as if its zoom were open: the zoom counts as shown while it is forced.
    const std::shared_ptr<CHierarchyObject> zoomObject = widget->GetZoomContent();
    IZoomContentTarget* zoom = AsScriptTarget<IZoomContentTarget>(zoomObject, kZoomContentClass);
    if (zoom == nullptr)
        return logic->IsActive();
    // The flag is changed only for the one IsActive() call. The earlier value is put back rather
    // than false, because the zoom may already have been forced before this check. A return added
    // between the two SetForcedShown calls would leave the zoom forced.
    const bool wasForced = zoom->IsForcedShown();
    zoom->SetForcedShown(true);
    const bool active = logic->IsActive();
    zoom->SetForcedShown(wasForced);
    return active;
}

// Item state.

bool CItemStateCondition::RegisterItem(const std::shared_ptr<CClassTypeInfo>& classInfo, const char* itemName) {
    CClassTypeInfo::BeginGroup("");
    return AddConditionReference(classInfo, itemName, VELTO_FIELD_OFFSET(CItemStateCondition, item), kItemDescription) !=
           nullptr;
}

bool CItemStateCondition::ReadItemState(std::int32_t& outState) const {
    // The locked object has to stay in scope while target is used, since target is only a raw
    // pointer into it.
    const std::shared_ptr<CHierarchyObject> object = ResolveNamedClass(item, kItemClass);
    const IItemTarget* target = ConditionItemTarget(object);
    if (target == nullptr)
        return false;
    outState = target->GetObjectState();
    return true;
}

bool CItemInInvCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    return RegisterItem(classInfo, kItemName);
}

bool CItemInInvCondition::Check() {
    std::int32_t state = 0;
    if (!ReadItemState(state))
        return IsReversed();
    // Two states count as being in the inventory, so picking the item up out of its slot does not
    // change the answer.
    return state == 1 || state == 2;
}

bool CItemUsedUpCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    return RegisterItem(classInfo, kItemName);
}

bool CItemUsedUpCondition::Check() {
    std::int32_t state = 0;
    if (!ReadItemState(state))
        return IsReversed();
    // For an item that resolves, the three state conditions exclude one another: -1 passes only
    // here, 0 only in CItemOnMapCondition, and 1 or 2 only in CItemInInvCondition.
    return state == -1;
}

bool CItemOnMapCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    return RegisterItem(classInfo, kItemName);
}

bool CItemOnMapCondition::Check() {
    std::int32_t state = 0;
    if (!ReadItemState(state))
        return IsReversed();
    return state == 0;
}

// Picked.

bool CItemPickedCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CItemPickedCondition;
    CClassTypeInfo::BeginGroup("");
    bool ok = AddConditionReference(classInfo, kItemName, VELTO_FIELD_OFFSET(C, item), kItemDescription) != nullptr;
    // The call stands to the left of "&& ok", so this field is added even when the one before it
    // failed. Written as "ok && ...", a first failure would skip it.
    ok = SetFieldDescription(classInfo->AddField(CreateBoolField("", kIsBadItemConditionName,
                                                                 VELTO_FIELD_OFFSET(C, isBadItemCondition))),
                             "When selected, the action to which this condition is attached will not be treated "
                             "as a GPA.") != nullptr &&
         ok;
    return ok;
}

bool CItemPickedCondition::Check() {
    const std::shared_ptr<CHierarchyObject> object = ResolveNamedClass(item, kItemClass);
    if (!object)
        return IsReversed();
    // An empty carried item has two meanings, and the flag separates them. Without an inventory
    // the condition fails both ways; with an inventory and nothing carried it falls through to a
    // plain false, which "Reverse" turns into a pass.
    bool hasInventory = false;
    const std::shared_ptr<CHierarchyObject> carried = CarriedItem(hasInventory);
    if (!hasInventory)
        return IsReversed();
    // Compares identity: another item with the same properties does not match.
    return carried == object;
}

std::int32_t CItemPickedCondition::GetProgressOverride() {
    // Tested first, so the flag wins even when the item resolves and the condition is not
    // reversed.
    if (isBadItemCondition)
        return kIsNoProgress;
    // A reversed condition passes when the item is not carried, so it claims no progress. The item
    // only has to resolve; whether it is carried right now is not asked.
    if (ResolveNamedClass(item, kItemClass) && !IsReversed())
        return kIsProgress;
    return kNoOpinion;
}

bool CIsItemPickedV2Condition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CIsItemPickedV2Condition;
    CClassTypeInfo::BeginGroup("");
    bool ok = AddConditionReference(classInfo, kItemDefinitionName, VELTO_FIELD_OFFSET(C, itemDefinition)) != nullptr;
    ok = classInfo->AddField(CreateBoolField("", kNotGPAName, VELTO_FIELD_OFFSET(C, notGpa))) != nullptr && ok;
    return ok;
}

bool CIsItemPickedV2Condition::Check() {
    const std::shared_ptr<CHierarchyObject> definition = ResolveNamedClass(itemDefinition, kItemV2DefClass);
    if (!definition)
        return IsReversed();
    const std::shared_ptr<CHierarchyObject> held = GetHeldItemV2();
    const IItemV2InstanceTarget* instance = AsScriptTarget<IItemV2InstanceTarget>(held, kItemV2InstanceClass);
    // Holding nothing fails both ways here, unlike in CItemPickedCondition, where an empty hand is
    // a plain false. "Reverse" therefore means that something of another definition is held.
    if (instance == nullptr)
        return IsReversed();
    // The definition is compared, not the instance, so two instances sharing one definition both
    // match.
    return instance->GetDefinition() == definition;
}

std::int32_t CIsItemPickedV2Condition::GetProgressOverride() {
    // Same ranking as in CItemPickedCondition: the flag first, then a resolving reference without
    // "Reverse", then no opinion.
    if (notGpa)
        return kIsNoProgress;
    if (ResolveNamedClass(itemDefinition, kItemV2DefClass) && !IsReversed())
        return kIsProgress;
    return kNoOpinion;
}

// Completed.

bool CItemIsCompletedCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return AddConditionReference(classInfo, kTargetName, VELTO_FIELD_OFFSET(CItemIsCompletedCondition, target)) !=
           nullptr;
}

bool CItemIsCompletedCondition::Check() {
    std::shared_ptr<CHierarchyObject> object = ResolveNamedClass(target, kItemClass);
    // The carried item steps in for every "Target" that does not resolve: an empty one, one whose
    // object is gone, and one that is not an item.
    if (!object) {
        // Required by CarriedItem but not read afterwards, because a missing inventory and an
        // empty hand both leave object empty and end in IsReversed() below.
        bool hasInventory = false;
        object = CarriedItem(hasInventory);
    }
    const IItemTarget* itemTarget = ConditionItemTarget(object);
    if (itemTarget == nullptr)
        return IsReversed();
    return itemTarget->IsComplete();
}

// In box.

bool CItemInBoxCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CItemInBoxCondition;
    CClassTypeInfo::BeginGroup("");
    bool ok = AddConditionReference(classInfo, kItemBoxName, VELTO_FIELD_OFFSET(C, itemBox)) != nullptr;
    ok = AddConditionReference(classInfo, kItemName, VELTO_FIELD_OFFSET(C, item)) != nullptr && ok;
    return ok;
}

bool CItemInBoxCondition::Check() {
    const std::shared_ptr<CHierarchyObject> boxObject = ResolveNamedClass(itemBox, kItemBoxClass);
    const IItemBoxTarget* box = AsScriptTarget<IItemBoxTarget>(boxObject, kItemBoxClass);
    // A plain false, so with "Reverse" on a missing box makes the condition pass.
    if (box == nullptr)
        return false;
    const std::shared_ptr<CHierarchyObject> wanted = ResolveNamedClass(item, kItemClass);
    // An "Item" that is set but no longer resolves also lands here and widens the question to any
    // fitting item.
    if (!wanted)
        return box->HoldsFittingItem();
    // wanted is not null at this point, so an empty box cannot match by comparing null with null.
    return box->GetBoxItem() == wanted;
}

// Element states.

bool CIsAEInStateCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CIsAEInStateCondition;
    CClassTypeInfo::BeginGroup("");
    bool ok = AddConditionReference(classInfo, kActiveElementName, VELTO_FIELD_OFFSET(C, activeElement),
                           "An ActiveElement object to be checked by this condition.") != nullptr;
    ok = classInfo->AddField(CreateStringField("", kStateNameName, VELTO_FIELD_OFFSET(C, stateName))) != nullptr && ok;
    return ok;
}

bool CIsAEInStateCondition::Check() {
    // Holds the element for as long as the raw interface pointer below is in use, so it must
    // outlive that pointer.
    std::shared_ptr<CHierarchyObject> keepAlive;
    const IActiveElementTarget* element = ResolveActiveElement(activeElement, keepAlive);
    if (element == nullptr)
        return IsReversed();
    return element->GetStateName() == stateName;
}

void CIsAEInStateCondition::OnLoaded() {
    // The base class handles the load first; the editor is told afterwards, when this object's own
    // loading step is done.
    CCondition::OnLoaded();
    RefreshStateNameProperty();
}

void CIsAEInStateCondition::OnNotification(const std::shared_ptr<CClassField>& field) {
    CCondition::OnNotification(field);
    // A notification without a field still reaches the base class but refreshes nothing here. A
    // change to "State name" itself does not trigger a refresh either.
    if (field && field->GetName() == kActiveElementName)
        RefreshStateNameProperty();
}

void CIsAEInStateCondition::RefreshStateNameProperty() {
    // The choices are the editor's; it hears that "State name" changed and lists them anew.
    if (IEditorModeListner* listener = GetEditorModeListener())
        listener->OnPropertyChanged(GetSelf(), FindProperty(kStateNameName, ""));
}

bool CCompareStatesCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CCompareStatesCondition;
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(CreateBoolField("", kEqualName, VELTO_FIELD_OFFSET(C, equal))) != nullptr;
    ok = AddConditionReference(classInfo, kTargetAName, VELTO_FIELD_OFFSET(C, targetA)) != nullptr && ok;
    ok = AddConditionReference(classInfo, kTargetBName, VELTO_FIELD_OFFSET(C, targetB)) != nullptr && ok;
    return ok;
}

bool CCompareStatesCondition::Check() {
    std::shared_ptr<CHierarchyObject> keepA;
    std::shared_ptr<CHierarchyObject> keepB;
    const IActiveElementTarget* a = ResolveActiveElement(targetA, keepA);
    const IActiveElementTarget* b = ResolveActiveElement(targetB, keepB);
    // One unresolved element is enough to fail both ways, whatever "Equal" says.
    if (a == nullptr || b == nullptr)
        return IsReversed();
    // Comparing with equal flips the result when "Equal" is off. For states "Open" and "Closed"
    // the inner test is false: with equal true the answer is false, with equal false it is true.
    return (a->GetStateName() == b->GetStateName()) == equal;
}

} // namespace Velto
