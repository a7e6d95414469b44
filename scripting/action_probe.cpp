/*
 * Holds the one probe state of the process behind free functions: a function-local static, built
 * on first use and shared without a lock, so mode, progress mark and visit table outlive any
 * single action run.
 */
#include "scripting/action_probe.h"

namespace Velto {
namespace {

struct ProbeState {
    bool probeMode = false;
    bool progressFound = false;
    ActionProbeVisitTable visits;
};

ProbeState& State() {
    static ProbeState state;
    return state;
}

} // namespace

void SetActionProbeMode(bool on) { State().probeMode = on; }
bool IsActionProbeMode() { return State().probeMode; }
bool WasProgressFoundInProbe() { return State().progressFound; }
void MarkProgressFoundInProbe() { State().progressFound = true; }

void ResetActionProbe() {
    State().progressFound = false;
    State().visits.clear();
}

ActionProbeVisitTable& ActionProbeVisits() { return State().visits; }

} // namespace Velto
