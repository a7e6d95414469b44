/*
 * Numbers event definitions from one shared atomic counter and gives the base class hooks that
 * refuse, for typed definitions to override.
 */
#include "reflection/trigger_def.h"

#include "reflection/function_type.h"
#include "reflection/trigger.h"

#include <atomic>

namespace Velto {
namespace {

std::atomic<std::uint32_t> g_nextTriggerId{1};

} // namespace

ITriggerDef::~ITriggerDef() = default;

// fetch_add returns the old value, so the first definition gets 1.
CTriggerDef::CTriggerDef(std::string name) : name_(std::move(name)), id_(g_nextTriggerId.fetch_add(1)) {}

CTriggerDef::~CTriggerDef() = default;

std::shared_ptr<CTrigger> CTriggerDef::CreateTrigger() { return nullptr; }

bool CTriggerDef::InitSignature() { return false; }

std::uint32_t NextTriggerId() { return g_nextTriggerId.load(); }

} // namespace Velto
