/*
 * Files fader scenarios under one of six slots by direction and type and answers how long the
 * matching fade lasts. A slot is a stack of weak entries: registering puts a scenario last, the
 * last living one holds the slot, and unregistering lets the one below return.
 */
#include "scene/fade_registry.h"

#include "reflection/rtti_cast.h"
#include "scene/fader_scenario.h"

namespace Velto {

namespace {

constexpr float kDefaultFadeSeconds = 0.5f;

// The slot of the pair, or kSlotCount when it has none.
std::size_t SlotOf(std::int32_t direction, std::int32_t type) {
    if (type < 0 || type >= 3 || (direction != 0 && direction != 1))
        return CFadeRegistry::kSlotCount;
    // Direction 1 with type 2 gives 5.
    return static_cast<std::size_t>(type + (direction == 1 ? 3 : 0));
}

} // namespace

void CFadeRegistry::Register(const std::shared_ptr<CHierarchyObject>& object) {
    const std::shared_ptr<CFaderScenario> scenario = DynamicCast<CFaderScenario>(object);
    if (!scenario)
        return;
    const std::size_t index = SlotOf(scenario->GetDirection(), scenario->GetType());
    if (index >= kSlotCount)
        return;
    std::vector<Entry>& entries = slots_[index];
    if (!entries.empty() && entries.back().identity == scenario.get())
        return;
    // An older entry of the same scenario goes first, so that it moves to the top instead of
    // appearing twice; dead entries are dropped along the way.
    std::erase_if(entries, [&](const Entry& entry) {
        return entry.identity == scenario.get() || entry.scenario.expired();
    });
    entries.push_back(Entry{scenario, scenario.get()});
}

void CFadeRegistry::Unregister(const CHierarchyObject& object) {
    const auto* scenario = dynamic_cast<const CFaderScenario*>(&object);
    if (scenario == nullptr)
        return;
    // The slot is worked out from the current pair, so direction and type must still be those it
    // was registered with.
    const std::size_t index = SlotOf(scenario->GetDirection(), scenario->GetType());
    if (index < kSlotCount)
        std::erase_if(slots_[index], [&](const Entry& entry) { return entry.identity == scenario; });
}

float CFadeRegistry::GetFadeDuration(std::int32_t direction, std::int32_t type) const {
    const std::size_t index = SlotOf(direction, type);
    // A pair without a slot gives kSlotCount here, which GetSlot turns into null, so it too gets
    // the default.
    const std::shared_ptr<CFaderScenario> scenario = GetSlot(index);
    return scenario ? scenario->ComputeDuration() : kDefaultFadeSeconds;
}

std::shared_ptr<CFaderScenario> CFadeRegistry::GetSlot(std::size_t index) const {
    if (index >= kSlotCount)
        return nullptr;
    for (auto entry = slots_[index].rbegin(); entry != slots_[index].rend(); ++entry)
        if (std::shared_ptr<CFaderScenario> scenario = entry->scenario.lock())
            return scenario;
    return nullptr;
}

} // namespace Velto
