#pragma once
// The fade registry that the owner of a hierarchy keeps for its fader
// scenarios.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace Velto {

class CFaderScenario;
class CHierarchyObject;

// The owner's six fade slots: type for direction 0, type + 3 for direction 1.
// A slot never keeps its scenario alive.
class CFadeRegistry {
public:
    static constexpr std::size_t kSlotCount = 6;

    // Nothing for an object that is no fader scenario or whose pair has no slot.
    void Register(const std::shared_ptr<CHierarchyObject>& scenario);
    // Clears the slot of the scenario's present pair when it holds the scenario.
    void Unregister(const CHierarchyObject& scenario);
    // The fade's length after CScenario::ComputeDuration; 0.5 when none is filed.
    float GetFadeDuration(std::int32_t direction, std::int32_t type) const;
    // Empty for an empty slot or one out of range.
    std::shared_ptr<CFaderScenario> GetSlot(std::size_t index) const;

private:
    struct Slot {
        std::weak_ptr<CFaderScenario> scenario;
        // Compared on unregistering, which comes while the scenario is destroyed.
        const CHierarchyObject* identity = nullptr;
    };
    std::array<Slot, kSlotCount> slots_;
};

} // namespace Velto
