/*
 * Looks up the engine services the move-mirrors pieces use, afresh on each call, and answers with
 * an empty pointer or false when there is no core.
 */
#include "minigames/mirrors/mirrors_services.h"

#include "core/device_type_info_interface.h"
#include "core/engine_core_access.h"
#include "core/kyve_interface.h"
#include "input/input.h"
#include "input/widgets_input_manager.h"
#include "minigames/framework/minigames_objects_library.h"

namespace Velto {

IKyve* MirrorsCore() {
    return GetMinigamesOrEngineCore();
}

std::shared_ptr<IGfxRenderer> MirrorsRenderer() {
    IKyve* core = MirrorsCore();
    return core != nullptr ? core->GetRenderer() : nullptr;
}

std::shared_ptr<IWidgetsInputManager> MirrorsInputManager() {
    // The engine's own manager wins; the core's input is asked only when that is empty, and may
    // itself be absent.
    if (std::shared_ptr<IWidgetsInputManager> manager = GetEngineWidgetsInputManager())
        return manager;
    IKyve* core = MirrorsCore();
    const std::shared_ptr<IInput> input = core != nullptr ? core->GetInput() : nullptr;
    return input ? input->GetWidgetsInputManager() : nullptr;
}

bool MirrorsOnMobilePlatform() {
    IKyve* core = MirrorsCore();
    return core != nullptr && IsMobilePlatform(core->GetPlatformIndex());
}

} // namespace Velto
