/*
 * Looks the core up anew on each call and keeps nothing, so an answer can change when the core or
 * its services do.
 */
#include "input/core_services.h"

#include "core/kyve_interface.h"
#include "input/cursor.h"
#include "input/input.h"

namespace Velto {

std::shared_ptr<ICursor> GetCoreCursor() {
    IKyve* core = GetEngineCore();
    return core != nullptr ? core->GetCursor() : nullptr;
}

bool CoreInputHasTouch() {
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IInput> input = core != nullptr ? core->GetInput() : nullptr;
    return input != nullptr && input->HasTouch();
}

} // namespace Velto
