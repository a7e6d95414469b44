#include "game/project/game_event_reporter.h"

namespace Velto {
namespace {

// Main thread only, like every caller.
IEventReporter*& ReporterSlot() {
    static IEventReporter* reporter = nullptr;
    return reporter;
}

} // namespace

IEventReporter* GetEventReporter() { return ReporterSlot(); }
void SetEventReporter(IEventReporter* reporter) { ReporterSlot() = reporter; }

} // namespace Velto
