#pragma once
// The probe: a dry run of actions through their usual groups that answers
// whether an interaction would make progress in the game. Process-wide and
// used on the main thread only; a probe runs synchronously from
// ResetActionProbe and SetActionProbeMode(true) to SetActionProbeMode(false).
#include <cstdint>
#include <map>
#include <memory>

namespace Velto {

class CActionLogic;

// While on, CActionLogic::Run probes instead of executing.
void SetActionProbeMode(bool on);
bool IsActionProbeMode();
// Some action reached during the probe, whose conditions held, counts as progress.
bool WasProgressFoundInProbe();
void MarkProgressFoundInProbe();
// Clears the progress mark and the visit counts; the mode stays as it is.
void ResetActionProbe();

// Visit counts per action during the current probe (delay actions bound
// their probes with it).
using ActionProbeVisitTable = std::map<std::weak_ptr<CActionLogic>, std::int32_t, std::owner_less<>>;
ActionProbeVisitTable& ActionProbeVisits();

} // namespace Velto
