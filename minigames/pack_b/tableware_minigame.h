#pragma once
// Tableware: a table laid from two piles. The player carries one plate or bowl at a time on
// the cursor from its pile to a place (a plate slot and the bowl slot of the same index) and
// turns each cutlery piece between its wrong and its good version. Up to eight pieces stay
// missing until a linked active element stops being active. Pieces belong to up to five
// numbered sets, each firing an event when it is complete. The state lives in the pieces:
// a piece is on the table when it is visible with a texture name.
#include "minigames/framework/base_minigame.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CActiveElement;
class CMinigameObject;
struct SEventCallInfo;

class CTableWareMinigame : public CBaseMinigame {
public:
    static constexpr std::int32_t kTurnOnPairs = 8;
    static constexpr std::int32_t kSets = 5;
    static constexpr std::int32_t kCarryFilterLevel = 1;
    static constexpr std::int32_t kPileOverCursor = 2;
    static constexpr std::int32_t kCutleryOverCursor = 9;

    CTableWareMinigame();
    ~CTableWareMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    // Whatever the minigame's state, the carried plate or bowl goes back to its pile and
    // neither its picture nor the carry-only input outlives it.
    void ReleaseCursorObject() override;
    void Finish() override;
    void InitMinigame() override;
    // Shows everything; the next update finds the board solved and finishes.
    void Solve() override;

    void CutleryPressed(const SEventCallInfo& info);
    void PlatePressed(const SEventCallInfo& info);
    void BowlPressed(const SEventCallInfo& info);
    void PlatePilePressed() { PilePressed(true); }
    void BowlPilePressed() { PilePressed(false); }

    // The texture without its first "wrong", or failing that its first "good".
    static std::string CutleryKey(const std::string& texture);
    // The digit just before the texture's last '.', or -1 (none, or the name starts with it).
    static std::int32_t SetOfTexture(const std::string& texture);
    static const std::string& SolvedSetEventName(std::int32_t set);

    std::shared_ptr<CMinigameObject> FindCutleryPartner(const CMinigameObject& piece);
    void SwapCutlery(const std::shared_ptr<CMinigameObject>& piece);
    bool IsSolved();
    bool IsSetComplete(std::int32_t set);
    bool IsCarryingPlate() const { return carryingPlate_; }
    bool IsCarryingBowl() const { return carryingBowl_; }

private:
    // A piece with its cutlery key and set, worked out again only when its texture changes.
    struct SPiece {
        std::shared_ptr<CMinigameObject> object;
        std::string texture;
        std::string key;
        std::int32_t set = -1;
        bool known = false;
    };
    using PieceList = std::vector<SPiece>;

    void Collect(const reference_ptr<CHierarchyObject>& folder, PieceList& list, const char* function);
    static void Refresh(SPiece& piece);
    void RefreshAll();
    // The cached entry of a cutlery piece; null when it is in neither cutlery list.
    SPiece* FindCutlery(const CMinigameObject& piece, bool refresh);
    // Without refresh, the keys as the last RefreshAll left them.
    std::shared_ptr<CMinigameObject> FindPartner(const CMinigameObject& piece, bool refresh);
    bool SetComplete(std::int32_t set) const;
    std::shared_ptr<CMinigameObject> SlotAt(const PieceList& from, const PieceList& to, const CMinigameObject& piece);
    void DealCutlery();
    void PlaceOrTake(const std::shared_ptr<CMinigameObject>& plate, const std::shared_ptr<CMinigameObject>& bowl);
    void PilePressed(bool plates);
    // Back on the first hidden piece of its pile, whatever guards a click has.
    bool ReturnToPile(bool plates);
    void SetCarryInputFilter(bool on);
    void UpdatePileButtons();
    void UpdateCutleryToTurnOn();
    void UpdateSets();
    bool HoldsInventoryItem() const;
    void SetTableOverCursor(std::int32_t kind);

    reference_ptr<CHierarchyObject> wrongCutlery_;
    reference_ptr<CHierarchyObject> goodCutlery_;
    reference_ptr<CHierarchyObject> plates_;
    reference_ptr<CHierarchyObject> platesPile_;
    reference_ptr<CMinigameObject> platesPileButton_;
    reference_ptr<CHierarchyObject> bowls_;
    reference_ptr<CHierarchyObject> bowlsPile_;
    reference_ptr<CMinigameObject> bowlsPileButton_;
    std::string plateCursorTexture_;
    std::string bowlCursorTexture_;
    reference_ptr<CActiveElement> cutleryAE_[kTurnOnPairs];
    reference_ptr<CMinigameObject> cutleryToTurnOn_[kTurnOnPairs];

    PieceList wrong_;
    PieceList good_;
    PieceList plateSlots_;
    PieceList platePile_;
    PieceList bowlSlots_;
    PieceList bowlPile_;
    bool carryingPlate_ = false;
    bool carryingBowl_ = false;
    bool setWasComplete_[kSets] = {false, false, false, false, false};
    // The key of a piece outside both cutlery lists.
    std::string scratchKey_;
};

} // namespace Velto
