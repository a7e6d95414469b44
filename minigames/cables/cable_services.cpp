/*
 * Gives the cable puzzles one way to reach engine services. Without a core or the service itself
 * the getters yield null, a zero offset or false, so callers test a pointer before using it.
 */
#include "minigames/cables/cable_services.h"

#include "core/engine_core_access.h"
#include "core/kyve_interface.h"
#include "core/porting_manager_interface.h"
#include "input/cursor.h"
#include "input/input.h"
#include "input/widgets_input_manager.h"
#include "minigames/framework/minigames_objects_library.h"

namespace Velto {

IKyve* CablesCore() {
    return GetMinigamesOrEngineCore();
}

std::shared_ptr<ICursor> CablesCursor() {
    IKyve* core = CablesCore();
    return core != nullptr ? core->GetCursor() : nullptr;
}

std::shared_ptr<IGfxRenderer> CablesRenderer() {
    IKyve* core = CablesCore();
    return core != nullptr ? core->GetRenderer() : nullptr;
}

std::shared_ptr<IWidgetsInputManager> CablesInputManager() {
    // The engine-wide manager takes precedence; the one of the core's input is asked for just when
    // there is none.
    if (std::shared_ptr<IWidgetsInputManager> manager = GetEngineWidgetsInputManager())
        return manager;
    IKyve* core = CablesCore();
    const std::shared_ptr<IInput> input = core != nullptr ? core->GetInput() : nullptr;
    return input ? input->GetWidgetsInputManager() : nullptr;
}

vec2 CablesDragOffset() {
    IKyve* core = CablesCore();
    const std::shared_ptr<IPortingManager> porting = core != nullptr ? core->GetPortingManager() : nullptr;
    return porting ? porting->GetDragOffset() : vec2{};
}

bool CablesTouchInput() {
    IKyve* core = CablesCore();
    const std::shared_ptr<IInput> input = core != nullptr ? core->GetInput() : nullptr;
    // A device with both touch and mouse counts as not touch, so plugs there offer the grab
    // without the puzzle's touch setting.
    return input && input->HasTouch() && !input->HasMouse();
}

} // namespace Velto
