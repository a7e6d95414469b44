#pragma once
// The fade registry that the owner of a hierarchy keeps for its fader
// scenarios.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Velto {

class CFaderScenario;
class CHierarchyObject;

// The owner's six fade slots: type for direction 0, type + 3 for direction 1.
// A slot never keeps its scenario alive.
class CFadeRegistry {
public:
    static constexpr std::size_t kSlotCount = 6;

    // Nothing for an object that is no fader scenario or whose pair has no slot. A later
    // scenario of the same pair takes the slot over.
    void Register(const std::shared_ptr<CHierarchyObject>& scenario);
    // Takes the scenario out of its pair's slot. A scenario it had taken the slot from, still
    // alive, holds the slot again: a scene loaded once (the main menu) keeps its fades after
    // a later scene's (the HUD's) have gone.
    void Unregister(const CHierarchyObject& scenario);
    // The fade's length after CScenario::ComputeDuration; 0.5 when none is filed.
    float GetFadeDuration(std::int32_t direction, std::int32_t type) const;
    // Empty for an empty slot or one out of range.
    std::shared_ptr<CFaderScenario> GetSlot(std::size_t index) const;

private:
    struct Entry {
        std::weak_ptr<CFaderScenario> scenario;
        // Compared on unregistering, which comes while the scenario is destroyed.
        const CHierarchyObject* identity = nullptr;
    };
    // Each slot's registrations, the holder last.
    std::array<std::vector<Entry>, kSlotCount> slots_;
};

} // namespace Velto
