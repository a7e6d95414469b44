#pragma once
// CMultiMinigame: runs up to five sub-minigames ("Minigame 1" to "Minigame 5") at the same
// time as one puzzle and finishes when every one that is set has finished.
#include "minigames/framework/base_minigame.h"

#include <array>
#include <memory>

namespace Velto {

struct SEventCallInfo;

class CMultiMinigame : public CBaseMinigame {
public:
    static constexpr std::size_t kSlots = 5;
    // Completed with the slot's number counted from 1.
    static constexpr const char* kSlotPrefix = "Minigame ";
    static constexpr const char* kSlotFinishedPrefix = "OnMGFinished_";

    CMultiMinigame();
    ~CMultiMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void InitMinigame() override;
    void BuildBoard() override;
    void Solve() override;
    void OnEnter() override;
    void MinigameFinished(const SEventCallInfo& info);

    // Slot 0 is "Minigame 1".
    void SetSlot(std::size_t index, const std::shared_ptr<CBaseMinigame>& minigame) { slots_.at(index) = minigame; }

private:
    std::array<reference_ptr<CBaseMinigame>, kSlots> slots_;
};

} // namespace Velto
