#pragma once
// CShapesFit2Minigame: the second shapes-fit puzzle. Its blocks and block sets are found
// anywhere below it; the blocks start scattered along their home widgets and the puzzle is
// won only when every block lies on the board at its authored place.
#include "minigames/framework/base_minigame.h"
#include "minigames/shapes_fit/shape_grid.h"
#include "reflection/reference_ptr.h"

#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CShapesFit2Block;
class CShapesFit2BlockSet;
class CWidget;

class CShapesFit2Minigame : public CBaseMinigame {
public:
    static constexpr float kSolveSeconds = 1.0f;

    CShapesFit2Minigame();
    ~CShapesFit2Minigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void Destroy() override;
    void Finish() override;
    void InitMinigame() override;
    void BuildBoard() override;
    void Solve() override;

    void SetBlocksDraggable(bool on);
    void ScatterBlocks();
    void UpdateSetStates();
    bool TryPlaceOnBoard(const std::shared_ptr<CShapesFit2Block>& block);
    bool IsPointFree(const vec2& point) const;
    void PlayBlockSound(bool pickUp);

    // The minigame's frame measured from its pivot.
    vec2 ToLocal(const vec2& world) const { return WorldToLocal(world, false); }
    vec2 ToWorld(const vec2& local) const { return LocalToWorld(local, false); }

    void SetBlockMoved() { blockMoved_ = true; }
    bool GetBlockMoved() const { return blockMoved_; }
    const std::vector<std::shared_ptr<CShapesFit2Block>>& GetBlocks() const { return blocks_; }
    const std::vector<std::shared_ptr<CShapesFit2BlockSet>>& GetSets() const { return sets_; }
    const std::vector<std::shared_ptr<CWidget>>& GetHomes() const { return homes_; }
    const std::vector<std::shared_ptr<CWidget>>& GetClosedAreas() const { return closedAreas_; }
    const ShapeGrid& GetBoardGrid() const { return boardGrid_; }

private:
    bool IsInteractive() const { return IsActive() && !IsFinished(); }

    std::string boardDesc_;
    reference_ptr<CWidget> boardRect_;
    reference_ptr<CHierarchyObject> homeParent_;
    reference_ptr<CHierarchyObject> closedParent_;
    std::string pickUpSound_;
    std::string dropSound_;

    std::vector<std::shared_ptr<CShapesFit2Block>> blocks_;
    std::vector<std::shared_ptr<CShapesFit2BlockSet>> sets_;
    std::vector<std::shared_ptr<CWidget>> homes_;
    std::vector<std::shared_ptr<CWidget>> closedAreas_;
    ShapeGrid boardGrid_;
    bool blockMoved_ = false;
};

} // namespace Velto
