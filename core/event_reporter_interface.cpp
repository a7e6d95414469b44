/*
 * Asks the core anew on every call, so no reporter is kept here.
 */
#include "core/event_reporter_interface.h"

#include "core/kyve_interface.h"

namespace Velto {

std::shared_ptr<IEventReporter> GetCoreEventReporter() {
    IKyve* core = GetEngineCore();
    return core ? core->GetEventReporter() : nullptr;
}

} // namespace Velto
