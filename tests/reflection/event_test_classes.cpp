/*
 * Registers the triggers and functions of the event test classes, so that tests can connect them
 * by name. CEventSource supplies triggers with different argument types, and CEventTarget supplies
 * functions whose parameters fit or miss them. Most of the target's methods record their own name
 * and argument, which lets a test see what ran.
 */
#include "event_test_classes.h"

namespace Velto::Test {

VELTO_RTTI_CLASS(CEventSource, CRttiClass, "CEventSource", 0);
VELTO_RTTI_CLASS(CEventTarget, CRttiClass, "CEventTarget", 0);
VELTO_RTTI_CLASS(CEventTargetDerived, CEventTarget, "CEventTargetDerived", 0);
VELTO_RTTI_CLASS(CUnrelatedObject, CRttiClass, "CUnrelatedObject", 0);

bool CEventSource::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
    info->AddTrigger(CreateVoidTriggerDef("OnClick"));
    info->AddTrigger(CreateBoolTriggerDef("OnToggled"));
    info->AddTrigger(CreateVec2TriggerDef("OnPoint"));
    info->AddTrigger(CreateDragGestureTriggerDef("OnDrag"));
    info->AddTrigger(CreateVoidTriggerDef("OnOther"));
    info->AddTrigger(CreateVoidTriggerDef("OnLast"));
    return true;
}

bool CEventTarget::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
    info->AddFunction(MakeFunctionDef("Ping", &CEventTarget::Ping));
    info->AddFunction(MakeFunctionDef("PingWithInfo", &CEventTarget::PingWithInfo));
    // The exact signature is registered first, so the newest is only a leading part.
    info->AddFunction(MakeFunctionDef("Toggle", &CEventTarget::ToggleFlag));
    // Shares its name with the bool version above, so a lookup by name alone is ambiguous and the
    // signature has to decide.
    info->AddFunction(MakeFunctionDef("Toggle", &CEventTarget::ToggleNone));
    info->AddFunction(MakeFunctionDef("SetPoint", &CEventTarget::SetPoint));
    // The registered name differs from the method's: a call through it leaves "UseInt" in
    // lastCall. The same method is registered again below as the console function "SetInt".
    info->AddFunction(MakeFunctionDef("UseOnObject", &CEventTarget::UseInt));
    info->AddFunction(MakeFunctionDef("UseSource", &CEventTarget::UseSource));
    info->AddFunction(MakeFunctionDef("IsReady", &CEventTarget::IsReady));
    // GetLevel does not record, so calling it leaves calls and lastCall unchanged.
    info->AddFunction(MakeFunctionDef("GetLevel", &CEventTarget::GetLevel));
    info->AddFunction(MakeFunctionDef("Drag", &CEventTarget::Drag, kFunctionKindConsole));
    info->AddFunction(MakeFunctionDef("SetInt", &CEventTarget::UseInt, kFunctionKindConsole));
    info->AddFunction(MakeFunctionDef("SetFloat", &CEventTarget::SetFloat, kFunctionKindConsole));
    info->AddFunction(MakeFunctionDef("SetBool", &CEventTarget::ToggleFlag, kFunctionKindConsole));
    info->AddFunction(MakeFunctionDef("SetText", &CEventTarget::SetText, kFunctionKindConsole));
    info->AddFunction(MakeFunctionDef("SetString", &CEventTarget::SetString, kFunctionKindConsole));
    info->AddFunction(MakeFunctionDef("SetPair", &CEventTarget::SetPair, kFunctionKindConsole));
    info->AddFunction(MakeFunctionDef("SetSource", &CEventTarget::UseSource, kFunctionKindConsole));
    info->AddFunction(MakeFunctionDef("Info", &CEventTarget::PingWithInfo, kFunctionKindConsole));
    return true;
}

// Adds nothing of its own; the inherited functions are registered by CEventTarget.
bool CEventTargetDerived::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

bool CUnrelatedObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
    // Same name as CEventTarget's function, but on a class that does not derive from it, and this
    // Ping records nothing.
    info->AddFunction(MakeFunctionDef("Ping", &CUnrelatedObject::Ping));
    return true;
}

} // namespace Velto::Test
