/*
 * Implements script actions that change the named state of an active element. Each run resolves
 * the target reference to an interface pointer, with a local shared_ptr holding the object
 * meanwhile, and then asks the element to take a new state. Setting passes on the stored name,
 * while increment and decrement share one body that finds the current name in the element's list
 * and takes its neighbour. A reference that resolves to no element makes these runs answer false.
 */
#include "scripting/active_element_actions.h"

#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "scripting/targets/game_objects.h"

#include <vector>

namespace Velto {

VELTO_RTTI_CLASS(CSetStateAction, CActionLogic, "CSetStateAction", 0);
VELTO_RTTI_CLASS(CIncrementAEStateAction, CActionLogic, "CIncrementAEStateAction", 0);
VELTO_RTTI_CLASS(CDecrementAEStateAction, CActionLogic, "CDecrementAEStateAction", 0);
VELTO_RTTI_CLASS(CChangeAETypeAction, CActionLogic, "CChangeAETypeAction", CChangeAETypeAction::kClassFlags);

IActiveElementTarget* ResolveActiveElement(const reference_ptr<CHierarchyObject>& reference,
                                           std::shared_ptr<CHierarchyObject>& outKeepAlive) {
    // The returned raw pointer owns nothing, so the caller must hold outKeepAlive for as long as
    // it uses the pointer.
    outKeepAlive = ResolveNamedClass(reference, kActiveElementClass);
    return AsScriptTarget<IActiveElementTarget>(outKeepAlive, kActiveElementClass);
}

// Set.

bool CSetStateAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CSetStateAction;
    CClassTypeInfo::BeginGroup("");
    bool ok =
        classInfo->AddField(CreateReferenceField<CHierarchyObject>("", kTargetName, VELTO_FIELD_OFFSET(C, target))) !=
        nullptr;
    // AddField stands to the left of "&& ok" so that it runs even after an earlier field failed;
    // the other way round, the short circuit would skip this registration.
    ok = classInfo->AddField(
             CreateBoolField("", kResizeAfterChangeName, VELTO_FIELD_OFFSET(C, resizeAfterChange))) != nullptr &&
         ok;
    // Chosen from a list in the editor; no list provider is registered.
    ok = ApplyFieldFlags(classInfo->AddField(CreateStringField("", kStateName, VELTO_FIELD_OFFSET(C, state))),
                         kFieldFlag40) != nullptr &&
         ok;
    return ok;
}

bool CSetStateAction::Execute() {
    std::shared_ptr<CHierarchyObject> keepAlive;
    IActiveElementTarget* element = ResolveActiveElement(target, keepAlive);
    return element != nullptr && element->SetState(state, resizeAfterChange);
}

// Asked by IsProgressInProbe, where an opinion from a condition can outweigh this answer. It looks
// the element up and changes nothing.
bool CSetStateAction::IsGameProgress() {
    std::shared_ptr<CHierarchyObject> keepAlive;
    return ResolveActiveElement(target, keepAlive) != nullptr;
}

// Increment and decrement.

bool CStepAEStateAction::RegisterStepMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CStepAEStateAction;
    CClassTypeInfo::BeginGroup("");
    bool ok =
        classInfo->AddField(CreateReferenceField<CHierarchyObject>("", "Target", VELTO_FIELD_OFFSET(C, target))) !=
        nullptr;
    ok = SetFieldDescription(classInfo->AddField(CreateBoolField("", "Resize", VELTO_FIELD_OFFSET(C, resize))),
                             "Resize AE after changing state") != nullptr &&
         ok;
    return ok;
}

bool CIncrementAEStateAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    // Each concrete class adds the shared fields to its own class info, with offsets taken from
    // the common base.
    return RegisterStepMembers(classInfo);
}

bool CDecrementAEStateAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    return RegisterStepMembers(classInfo);
}

bool CStepAEStateAction::Execute() {
    std::shared_ptr<CHierarchyObject> keepAlive;
    IActiveElementTarget* element = ResolveActiveElement(target, keepAlive);
    if (element == nullptr)
        return false;
    // Copied: the state change may rename states.
    const std::string current = element->GetStateName();
    std::vector<std::string> names;
    element->GetStateNames(names);
    // Signed, so that an empty list starts the downward loop at -1 and ends it at once instead of
    // wrapping round.
    const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(names.size());
    if (step_ > 0) {
        // Stops one short of the end because the last name has no successor. With Default, Open,
        // Closed, a step up from Open sets Closed, and a step up from Closed matches nothing.
        for (std::ptrdiff_t i = 0; i + 1 < count; ++i) {
            if (names[i] == current)
                return element->SetState(names[i + 1], resize);
        }
    } else {
        // Index 0 is left out in the same way: Closed steps down to Open, but Default has nothing
        // before it.
        for (std::ptrdiff_t i = count - 1; i >= 1; --i) {
            if (names[i] == current)
                return element->SetState(names[i - 1], resize);
        }
    }
    // Reached when the current state is not in the list or has no neighbour in the step's
    // direction; the element is then left unchanged.
    return false;
}

// Change type.

bool CChangeAETypeAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CChangeAETypeAction;
    CClassTypeInfo::BeginGroup("");
    bool ok = ApplyFieldFlags(classInfo->AddField(CreateReferenceField<CHierarchyObject>(
                                  "", kActiveElementName, VELTO_FIELD_OFFSET(C, activeElement))),
                              kFieldFlagReported) != nullptr;
    ok = ApplyFieldFlags(classInfo->AddField(CreateStringField("", kCursorTypeName, VELTO_FIELD_OFFSET(C, cursorType))),
                         kFieldFlagReported) != nullptr &&
         ok;
    return ok;
}

} // namespace Velto
