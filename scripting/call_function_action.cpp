/*
 * Turns a name and an object reference into a direct call through the reflection layer. Each
 * Execute locks its reference, has the object bind the name into a Function of the wanted
 * signature, and calls that only when the binding worked. The fields added by RegisterMembers are
 * the same ones Execute reads. The classes differ mainly in which failures they report to the
 * caller.
 */
#include "scripting/call_function_action.h"

#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CCallFunctionAction, CActionLogic, "CCallFunctionAction", 0);
VELTO_RTTI_CLASS(CSolveAction, CActionLogic, "CSolveAction", 0);
VELTO_RTTI_CLASS(CSendValueAction, CActionLogic, "CSendValueAction", 0);

bool CCallFunctionAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    // The result is kept in a local, so "Function" is still registered when adding "Object" fails;
    // the method then answers false.
    const bool objectAdded = classInfo->AddField(CreateReferenceField<CHierarchyObject>(
                                 "", kObjectName, VELTO_FIELD_OFFSET(CCallFunctionAction, object))) != nullptr;
    return ApplyFieldFlags(classInfo->AddField(CreateStringField("", kFunctionName,
                                                                 VELTO_FIELD_OFFSET(CCallFunctionAction, function))),
                           kFieldFlag40) != nullptr &&
           objectAdded;
}

bool CCallFunctionAction::Execute() {
    // Stays unbound when the reference is dead or the name does not bind, so the one IsValid test
    // below covers both cases.
    Function<void()> call;
    if (const std::shared_ptr<CHierarchyObject> target = object.Lock())
        target->BindFunction(function, call);
    if (!call.IsValid())
        return false;
    // The first argument is null here, while the other two actions pass themselves through
    // LockSelf().
    call(nullptr);
    return true;
}

bool CSolveAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return classInfo->AddField(CreateReferenceField<CHierarchyObject>("", "Target",
                                                                      VELTO_FIELD_OFFSET(CSolveAction, target))) !=
           nullptr;
}

bool CSolveAction::Execute() {
    const std::shared_ptr<CHierarchyObject> solved = target.Lock();
    if (!solved)
        return false;
    Function<void()> solve;
    // A live target on which "Solve" does not bind is passed over, and the result is still true.
    if (solved->BindFunction("Solve", solve))
        solve(LockSelf());
    return true;
}

bool CSendValueAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    const bool valueAdded =
        classInfo->AddField(CreateStringField("", "Value", VELTO_FIELD_OFFSET(CSendValueAction, value))) != nullptr;
    return classInfo->AddField(CreateReferenceField<CHierarchyObject>(
               "", "Target", VELTO_FIELD_OFFSET(CSendValueAction, target))) != nullptr &&
           valueAdded;
}

bool CSendValueAction::Execute() {
    const std::shared_ptr<CHierarchyObject> receiver = target.Lock();
    // A dead reference counts as success here, whereas the other two actions answer false for it.
    if (!receiver)
        return true;
    Function<void(const std::string&)> receive;
    if (receiver->BindFunction("ReceiveCustomValue", receive))
        receive(LockSelf(), value);
    return true;
}

} // namespace Velto
