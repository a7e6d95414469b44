#pragma once
// The invitation puzzle's pieces: CInvitationPin, an item box that holds one gear (the pins of
// the pin groups know their board, the container slots do not), and CInvitationGear, the gear
// item, which comes back to its box without the box's "Item Returned".
#include "game/inventory/item.h"
#include "game/inventory/item_box.h"
#include "reflection/reference_ptr.h"

#include <memory>
#include <string>

namespace Velto {

class CInvitationMinigame;

class CInvitationPin : public CItemBox {
public:
    static constexpr float kFullTurn = 6.2831855f;

    CInvitationPin();
    ~CInvitationPin() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The box's own test, then, on a board's pin, the board's placement test.
    bool AcceptsItem(const std::shared_ptr<CItem>& item) const override;
    // A gear that went in may solve the board.
    bool InsertItem(std::shared_ptr<CItem> item) override;
    // The gear taken off its pin gives that pin its own hit map back.
    void GrabStart(SGrabGestureEventInfo& info) override;
    void OnLoaded() override;
    void Update(float seconds) override;

    void SetMinigame(const std::shared_ptr<CInvitationMinigame>& minigame) { minigame_ = minigame; }
    void ClearMinigame() { minigame_.reset(); }
    const std::shared_ptr<CInvitationMinigame>& GetMinigame() const { return minigame_; }
    // The insertion that also gives the pin the gear's hit map.
    bool PlaceItem(const std::shared_ptr<CItem>& item);
    // The first child, when it is an item, placed into the pin.
    void InsertChildItem();
    std::shared_ptr<CItem> GetValidGear() const { return validGear_.Lock(); }
    // The inserted item is the valid gear; a pin wanting none and holding none counts too.
    bool HasValidGear() const;
    // Inserts the valid gear, takes no more input and turns from the current rotation.
    void StartRotation(float duration, float turns);
    const std::string& GetSavedHitmapFile() const { return savedHitmapFile_; }

private:
    reference_ptr<CItem> validGear_;
    bool rotationDirection_ = true;

    std::shared_ptr<CInvitationMinigame> minigame_;
    float elapsed_ = 0.0f;
    float rotationDuration_ = 0.0f;
    float startAngle_ = 0.0f;
    float targetAngle_ = 0.0f;
    std::string savedHitmapFile_;
};

class CInvitationGear : public CItem {
public:
    CInvitationGear();
    ~CInvitationGear() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;

    // The item's own return, calling only the owner's "ItemFlightEnd".
    void OnReturnedToMap() override;
};

} // namespace Velto
