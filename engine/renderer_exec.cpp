/*
 * Registers the console's renderer commands and carries them out by passing the current renderer
 * to callbacks from the service creators, not by calling the renderer directly. Each handler
 * fetches the core and its callback anew and returns silently when one of them, or the renderer,
 * is absent.
 */
#include "engine/renderer_exec.h"

#include "core/kyve_interface.h"
#include "core/service_creators.h"
#include "engine/exec.h"
#include "reflection/class_registration.h"
#include "reflection/function_def.h"
#include "reflection/function_def_impl.h"

namespace Velto {

VELTO_RTTI_CLASS(CRendererExec, CRttiClass, "CRendererExec", kConsoleSetClassFlags);

bool CRendererExec::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    classInfo->SetConsoleName("renderer");
    return classInfo->AddFunction(SetFunctionDescription(
               MakeFunctionDef("Switch", &CRendererExec::Switch, kFunctionKindConsole), "switch")) &&
           classInfo->AddFunction(MakeFunctionDef("reset", &CRendererExec::Reset, kFunctionKindConsole));
}

void CRendererExec::Switch(const std::string& name) {
    IKyve* core = GetEngineCore();
    const auto& command = GetServiceCreators().renderer.command;
    if (!core || !command)
        return;
    // The name goes on as typed: "soft" gives "switch soft". The local shared pointer keeps the
    // renderer alive during the call.
    if (auto renderer = core->GetRenderer())
        command(renderer, "switch " + name);
}

void CRendererExec::Reset() {
    IKyve* core = GetEngineCore();
    const auto& reset = GetServiceCreators().renderer.resetRequest;
    if (!core || !reset)
        return;
    if (auto renderer = core->GetRenderer())
        reset(renderer);
}

} // namespace Velto
