#pragma once
// Vending machine: shelves of slots, one selected on each and marked by a pointer. A script
// sends "left" or "right" to a shelf, which moves its selection one slot cyclically and moves
// the shelf before it by "Up Shift" and the one after it by "Low Shift" times that direction.
// The machine is won when the shelves' selected slot numbers, read in order, spell "Sequence".
#include "game/objects/game_object.h"
#include "minigames/framework/base_minigame.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CVendingMachineMinigame;
class CWidget;

class CVendingMachineShelf : public CGameObject {
public:
    static constexpr float kFadeSeconds = 0.75f;

    struct SSlot {
        std::shared_ptr<CWidget> normalLook;
        std::shared_ptr<CWidget> selectedLook;
    };

    CVendingMachineShelf();
    ~CVendingMachineShelf() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void Destroy() override;
    void OnLoaded() override;

    // Only "left" and "right", while the machine takes input.
    virtual void ReceiveCustomValue(const std::string& text);
    // Cyclic; nothing without slots or for 0.
    virtual void Shift(std::int32_t delta);
    // An index outside the slots is ignored.
    virtual void SelectSlot(std::int32_t index);
    virtual std::int32_t GetCurrentSlot() const { return currentSlot_; }
    virtual void ResetSelection();
    virtual void RefreshSlotLooks();

    const std::vector<SSlot>& GetSlots() const { return slots_; }
    std::shared_ptr<CWidget> GetPointer() const { return pointer_; }
    std::shared_ptr<CVendingMachineMinigame> GetOwner() const { return owner_.lock(); }

private:
    void PlacePointer();

    std::int32_t currentSlot_ = 0;
    std::shared_ptr<CWidget> pointer_;
    std::weak_ptr<CVendingMachineMinigame> owner_;
    std::vector<SSlot> slots_;
};

class CVendingMachineMinigame : public CBaseMinigame {
public:
    CVendingMachineMinigame();
    ~CVendingMachineMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Solve() override;

    virtual void ResetShelves();
    virtual void RefreshShelves();
    // "reset" and "launch"; other texts are ignored.
    virtual void ReceiveCustomValue(const std::string& text);
    virtual void OnShelfShifted(const std::shared_ptr<CVendingMachineShelf>& shelf, std::int32_t delta);
    virtual void RegisterShelf(const std::shared_ptr<CVendingMachineShelf>& shelf);

    // The selected slots of the live shelves, in order, as the win check reads them.
    std::string GetSlotDigits() const;
    const std::string& GetSequence() const { return sequence_; }
    std::size_t GetShelfCount() const { return shelves_.size(); }

private:
    std::int32_t upShift_ = -1;
    std::int32_t lowShift_ = 2;
    std::string sequence_ = "0000";
    std::vector<std::weak_ptr<CVendingMachineShelf>> shelves_;
};

} // namespace Velto
