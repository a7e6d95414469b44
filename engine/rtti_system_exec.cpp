/*
 * Puts two class-statistics listings, by created count and by live count, on the console under
 * "rtti". The handlers take no arguments and need no engine core.
 */
#include "engine/rtti_system_exec.h"

#include "engine/exec.h"
#include "reflection/class_registration.h"
#include "reflection/function_def.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_system.h"

namespace Velto {

VELTO_RTTI_CLASS(CRTTISystemExec, CRttiClass, "CRTTISystemExec", kConsoleSetClassFlags);

bool CRTTISystemExec::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    classInfo->SetConsoleName("rtti");
    // The chain stops at the first refusal, so "loginstances" is not added when "logcreated"
    // fails.
    return classInfo->AddFunction(MakeFunctionDef("logcreated", &CRTTISystemExec::LogCreated, kFunctionKindConsole)) &&
           classInfo->AddFunction(
               MakeFunctionDef("loginstances", &CRTTISystemExec::LogInstances, kFunctionKindConsole));
}

void CRTTISystemExec::LogCreated() { static_cast<void>(ListClassesByCreated()); }

void CRTTISystemExec::LogInstances() { static_cast<void>(ListClassesByLive()); }

} // namespace Velto
