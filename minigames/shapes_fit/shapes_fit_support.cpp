/*
 * Answers the shapes-fit puzzles' questions about the platform, the input manager and the screen
 * size, from the engine core or the project.
 */
#include "minigames/shapes_fit/shapes_fit_support.h"

#include "core/device_type_info_interface.h"
#include "core/engine_core_access.h"
#include "core/kyve_interface.h"
#include "game/project/project.h"
#include "input/input.h"
#include "input/widgets_input_manager.h"
#include "minigames/framework/minigames_objects_library.h"

namespace Velto {

bool ShapesFitOnDesktop() {
    IKyve* core = GetMinigamesOrEngineCore();
    // A missing core is tested first, so the platform index is read only from an existing one.
    return core == nullptr || IsDesktopPlatform(core->GetPlatformIndex());
}

std::shared_ptr<IWidgetsInputManager> ShapesFitInputManager() {
    // The engine's own manager is preferred; the core's input is asked only when there is none.
    // The result can be null, so callers must check it.
    if (std::shared_ptr<IWidgetsInputManager> manager = GetEngineWidgetsInputManager())
        return manager;
    IKyve* core = GetMinigamesOrEngineCore();
    const std::shared_ptr<IInput> input = core != nullptr ? core->GetInput() : nullptr;
    return input ? input->GetWidgetsInputManager() : nullptr;
}

vec2 ShapesFitResolution() {
    const SIntSize size = CProject::GetGameResolution();
    return {static_cast<float>(size.width), static_cast<float>(size.height)};
}

} // namespace Velto
