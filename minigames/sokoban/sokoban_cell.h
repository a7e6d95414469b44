#pragma once
// CSokobanCell: one square of a sokoban board, made by the board from its layout text. It
// never moves; it tells whether its square is floor, whether it is a goal for a block or for
// the player, whether the player walks to it once the board is solved or may not pick it, and
// it holds the one piece that stands on it.
#include "minigames/sokoban/sokoban_object.h"

namespace Velto {

class CSokobanCell : public CSokobanObject {
public:
    CSokobanCell();
    ~CSokobanCell() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    std::int32_t GetKind() const override { return kCell; }
    // A new cell is not movable, as a new block.
    void OnCreated(bool createdWhileLoading) override;
    // The occupant goes with the cell.
    void Destroy() override;

    bool IsFree() const { return walkable_ && !occupant_; }
    bool HoldsMovableObject() const { return occupant_ && occupant_->IsMovable(); }
    bool HoldsObjectOfKind(std::int32_t kind) const { return occupant_ && occupant_->GetKind() == kind; }
    bool IsAdjacentTo(const CSokobanCell& other) const;

    const std::shared_ptr<CSokobanObject>& GetOccupant() const { return occupant_; }
    void SetOccupant(std::shared_ptr<CSokobanObject> occupant) { occupant_ = std::move(occupant); }

    bool IsWalkable() const { return walkable_; }
    void SetWalkable(bool on) { walkable_ = on; }
    bool IsFinal() const { return final_; }
    void SetFinal(bool on) { final_ = on; }
    bool IsPlayerTarget() const { return playerTarget_; }
    void SetPlayerTarget(bool on) { playerTarget_ = on; }
    bool IsBlockTarget() const { return blockTarget_; }
    void SetBlockTarget(bool on) { blockTarget_ = on; }
    bool IsProtected() const { return protected_; }

private:
    std::shared_ptr<CSokobanObject> occupant_;
    bool walkable_ = false;
    bool final_ = false;
    bool playerTarget_ = false;
    bool blockTarget_ = false;
    bool protected_ = false;
};

} // namespace Velto
