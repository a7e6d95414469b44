#pragma once
// CShapesFitMinigame: polyomino blocks dragged onto a board of cells. A dropped block is
// pulled back along its drag until it rests outside the closed areas and above the bottom
// border, then snaps to the board where all its filled cells lie on board cells and it
// overlaps no block already there. The puzzle is won when every block lies on the board;
// up to eight sets of blocks fire their events when all their blocks lie where they were
// authored, and again when that stops.
#include "minigames/framework/base_minigame.h"
#include "minigames/shapes_fit/shape_grid.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CMinigameObject;
class CScenario;
class CWidget;
struct SEventCallInfo;

class CShapesFitMinigame : public CBaseMinigame {
public:
    static constexpr std::int32_t kMaxFiringSets = 8;
    static constexpr std::int32_t kClosedAreaCount = 4;
    static constexpr float kOnTargetDistance = 4.0f;
    static constexpr float kSolveSeconds = 1.0f;

    struct SBlockSet {
        std::vector<std::shared_ptr<CMinigameObject>> blocks;
        bool valid = false;
    };

    CShapesFitMinigame();
    ~CShapesFitMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    // "OnValidSet_N" or "OnInvalidSet_N".
    static std::string MakeSetEventName(bool valid, std::int32_t number);

    void Update(float seconds) override;
    void Destroy() override;
    void ReleaseCursorObject() override;
    void Finish() override;
    void InitMinigame() override;
    void BuildBoard() override;
    void Solve() override;

    void OnBlockPickUp(const SEventCallInfo& info);
    void OnBlockDrop(const SEventCallInfo& info);

    // The largest int when the block is not one of the minigame's.
    std::int32_t IndexOfBlock(const std::shared_ptr<CHierarchyObject>& block) const;
    bool IsBlockOnTarget(const std::shared_ptr<CMinigameObject>& block) const;
    bool IsSetOnTarget(const SBlockSet& set) const;
    void UpdateSetStates();
    void SetBlocksDraggable(bool on);
    bool IsComplete() const;
    vec2 GetHomePosition(std::int32_t index);
    void PlaceBlocksAtHome();
    void SetHoldScenarioPlaying(bool play);
    // Where a dropped block comes to rest: the free point nearest the drop along the drag.
    vec2 FindDropPoint(const std::shared_ptr<CMinigameObject>& block) const;
    bool TryPlaceOnBoard(const std::shared_ptr<CMinigameObject>& block);

    const std::vector<std::shared_ptr<CMinigameObject>>& GetBlocks() const { return blocks_; }
    const std::vector<vec2>& GetBlockPositions() const { return blockPositions_; }
    const std::vector<SBlockSet>& GetSets() const { return sets_; }
    const std::vector<ShapeGrid>& GetBlockGrids() const { return blockGrids_; }
    const ShapeGrid& GetBoardGrid() const { return boardGrid_; }
    const std::vector<std::shared_ptr<CWidget>>& GetHomes() const { return homes_; }
    std::shared_ptr<CMinigameObject> GetBlockInHand() const { return hand_; }
    const vec2& GetGrabPoint() const { return grabPoint_; }

private:
    bool IsInteractive() const { return IsActive() && !IsFinished(); }
    bool IsEditor() const;
    vec2 ToLocal(const vec2& world) const;
    vec2 ToWorld(const vec2& local) const;
    bool IsFreePoint(const vec2& point) const;
    static void HideWidgetChildren(const std::shared_ptr<CMinigameObject>& block);

    reference_ptr<CHierarchyObject> blocksContainer_;
    reference_ptr<CScenario> holdScenario_;
    reference_ptr<CHierarchyObject> homeParent_;
    std::int32_t bottomBorder_ = 100;
    std::string boardDesc_;
    std::vector<std::string> blocksDesc_;
    reference_ptr<CWidget> boardRect_;
    reference_ptr<CWidget> unmatchedRect_;
    std::string pickUpSound_;
    std::string dropSound_;
    std::string setsText_;
    reference_ptr<CWidget> closedAreas_[kClosedAreaCount];
    std::vector<reference_ptr<CMinigameObject>> blockObjects_;
    std::vector<vec2> blockPositions_;

    std::vector<std::shared_ptr<CMinigameObject>> blocks_;
    std::shared_ptr<CMinigameObject> hand_;
    vec2 grabPoint_{};
    std::vector<std::shared_ptr<CWidget>> homes_;
    ShapeGrid boardGrid_;
    std::vector<ShapeGrid> blockGrids_;
    std::vector<SBlockSet> sets_;
};

} // namespace Velto
