#include "minigames/gears_on_pins/gears_services.h"

#include "core/kyve_interface.h"
#include "core/porting_manager_interface.h"
#include "input/cursor.h"
#include "input/input.h"
#include "input/widgets_input_manager.h"
#include "minigames/framework/minigames_objects_library.h"

namespace Velto {

IKyve* GearsCore() { return GetMinigamesOrEngineCore(); }

std::shared_ptr<ICursor> GearsCursor() {
    IKyve* core = GearsCore();
    return core != nullptr ? core->GetCursor() : nullptr;
}

std::shared_ptr<IGfxRenderer> GearsRenderer() {
    IKyve* core = GearsCore();
    return core != nullptr ? core->GetRenderer() : nullptr;
}

bool GearsInputHasTouch() {
    IKyve* core = GearsCore();
    const std::shared_ptr<IInput> input = core != nullptr ? core->GetInput() : nullptr;
    return input && input->HasTouch();
}

std::shared_ptr<IWidgetsInputManager> GearsInputManager() {
    IKyve* core = GearsCore();
    const std::shared_ptr<IInput> input = core != nullptr ? core->GetInput() : nullptr;
    return input ? input->GetWidgetsInputManager() : nullptr;
}

vec2 GearsDragOffset() {
    IKyve* core = GearsCore();
    const std::shared_ptr<IPortingManager> porting = core != nullptr ? core->GetPortingManager() : nullptr;
    return porting ? porting->GetDragOffset() : vec2{};
}

} // namespace Velto
