#pragma once
// Swap similar: tiles on a grid, each with a few integer features. Two tiles close enough on
// the board that share a feature value at the same index trade places, in three stages
// (their "Before Swap" scenarios, the flight to each other's cell, their "After Swap"
// scenarios). The board is solved when every tile stands where the designer put it. In the
// editor the minigame builds and re-lays its grid of tiles.
#include "minigames/framework/base_minigame.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CScenario;
class CSwapSimilarMinigame;

class CSwapSimilarMGElement : public CPanel {
public:
    static constexpr std::int32_t kOverCursorLayer = 6;

    CSwapSimilarMGElement();
    ~CSwapSimilarMGElement() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Render() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    // The arrival step, after "OnFlightFinished".
    void OnFlightFinishedHook() override;
    void DragStart(SDragGestureEventInfo& info) override;
    void DragUpdate(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo& info) override;
    void MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CHierarchyObject>& next) override;
    void MouseClick(std::int32_t button, const vec2& position) override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;

    // Also takes the current position as the slot and the move target.
    void SetOwner(const std::shared_ptr<CSwapSimilarMinigame>& owner);
    std::shared_ptr<CSwapSimilarMinigame> GetOwner() const { return owner_.lock(); }
    // A move that cannot fly (no animation, no speed, already there) arrives at once.
    void MoveToSlot(const vec2& position, float speed, bool animate);
    // Drops a running flight where the tile stands: no event, no arrival.
    void DropFlight();

    void ShowSelectedHighlight();
    void HideSelectedHighlight();
    void ShowSimilarHighlight();
    void HideSimilarHighlight();
    float GetBeforeSwapDuration() const;
    float GetAfterSwapDuration() const;
    void PlayBeforeSwap(const std::shared_ptr<CRttiClass>& target, const std::string& function);
    void PlayAfterSwap(const std::shared_ptr<CRttiClass>& target, const std::string& function);

    const vec2& GetSlotPosition() const { return slot_; }
    const vec2& GetMoveTarget() const { return moveTarget_; }
    std::vector<std::int32_t>& Features() { return features_; }
    const std::vector<std::int32_t>& Features() const { return features_; }
    const vec2& GetStartPos() const { return startPos_; }
    void SetStartPos(const vec2& value) { startPos_ = value; }
    const vec2& GetSkipPosition() const { return skipPosition_; }
    void SetSkipPosition(const vec2& value) { skipPosition_ = value; }
    std::shared_ptr<CHierarchyObject2D> GetSelectedFX() const { return selectedFX_.Lock(); }
    std::shared_ptr<CHierarchyObject2D> GetSimilarFX() const { return similarFX_.Lock(); }
    void SetSelectedFX(const std::shared_ptr<CHierarchyObject2D>& fx) { selectedFX_ = fx; }
    void SetSimilarFX(const std::shared_ptr<CHierarchyObject2D>& fx) { similarFX_ = fx; }
    bool GetShowNeighbourDistance() const { return showNeighbourDistance_; }
    void SetShowNeighbourDistance(bool on) { showNeighbourDistance_ = on; }

private:
    void ShowHighlight(const reference_ptr<CScenario>& scenario, const reference_ptr<CHierarchyObject2D>& fx);
    void HideHighlight(const reference_ptr<CScenario>& scenario, const reference_ptr<CHierarchyObject2D>& fx);
    void PlayConnected(const reference_ptr<CScenario>& scenario, const std::shared_ptr<CRttiClass>& target,
                       const std::string& function);
    void RaiseAboveSiblings();
    void FollowDrag(const SDragGestureEventInfo& info);

    std::vector<std::int32_t> features_;
    reference_ptr<CScenario> selectedScenario_;
    reference_ptr<CScenario> similarScenario_;
    reference_ptr<CScenario> beforeSwap_;
    reference_ptr<CScenario> afterSwap_;
    bool showNeighbourDistance_ = false;
    reference_ptr<CHierarchyObject2D> selectedFX_;
    reference_ptr<CHierarchyObject2D> similarFX_;
    vec2 startPos_{};
    vec2 skipPosition_{-1.0f, -1.0f};
    std::int32_t overCursor_ = 0;
    vec2 slot_{};
    vec2 moveTarget_{};
    std::weak_ptr<CSwapSimilarMinigame> owner_;
};

class CSwapSimilarMinigame : public CBaseMinigame {
public:
    static constexpr std::uint32_t kMaxShuffles = 100;
    static constexpr std::uint32_t kMaxElementFeatures = 64;
    static constexpr float kFarAway = 10000.0f;
    static constexpr const char* kBeforeSwapEnd = "OnBeforeSwapAnimEnd";
    static constexpr const char* kSwapMoveEnd = "OnSwapElementsAnimEnd";
    static constexpr const char* kAfterSwapEnd = "OnAfterSwapAnimEnd";

    CSwapSimilarMinigame();
    ~CSwapSimilarMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool IsAnimating(float& remainingSeconds) const override;
    using CBaseMinigame::IsAnimating;
    void StopAnimations() override;
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void Finish() override;
    void InitMinigame() override;
    void BuildBoard() override {}
    void Solve() override;
    void Reset() override;

    void CollectSwapElements();
    void ShuffleBoard();
    bool IsSolved() const;
    bool IsShuffling() const { return shuffling_; }
    void PlaceAtSkipPositions();
    std::shared_ptr<CSwapSimilarMGElement> GetSelectedElement() const { return selected_; }
    void SetSelectedElement(const std::shared_ptr<CSwapSimilarMGElement>& element);
    void ShowSimilarElements(const std::shared_ptr<CSwapSimilarMGElement>& element);
    void HideSimilarHighlights();
    float GetTileDistance(const CSwapSimilarMGElement& a, const CSwapSimilarMGElement& b) const;
    bool CanSwap(const std::shared_ptr<CSwapSimilarMGElement>& a, const std::shared_ptr<CSwapSimilarMGElement>& b) const;
    std::shared_ptr<CSwapSimilarMGElement> FindElementAt(const vec2& point) const;
    bool TrySwap(const std::shared_ptr<CSwapSimilarMGElement>& first, const std::shared_ptr<CSwapSimilarMGElement>& second);
    bool IsSwapPending() const { return swapA_ != nullptr || swapB_ != nullptr; }
    void OnBeforeSwapAnimEnd() { StartSwapMove(); }
    void OnSwapElementsAnimEnd();
    void OnAfterSwapAnimEnd();
    // A tile's arrival: the solved test, outside a shuffle.
    void OnTileArrived();

    void RebuildGrid();
    void RelayoutTiles();
    // The template's subtree cloned under the parent; empty unless the clone is a 2D object.
    std::shared_ptr<CHierarchyObject2D> CloneObject2DInto(const std::shared_ptr<CHierarchyObject2D>& source,
                                                          const std::shared_ptr<CHierarchyObject>& parent);

    const std::vector<std::shared_ptr<CSwapSimilarMGElement>>& GetElements() const { return elements_; }
    // The stored count, at most kMaxElementFeatures: every tile holds that many values.
    std::uint32_t GetElementFeatures() const;
    const vec2& GetTileSize() const { return tileSize_; }
    float GetMaxDistance() const { return maxDistance_; }
    bool GetUseAllHighlights() const { return useAllHighlights_; }
    bool GetDragAllowed() const { return dragAllowed_; }
    bool IsRandomized() const { return randomized_; }
    bool IsInteractive() const { return CanInteract(); }

private:
    void BeginSwap();
    void StartSwapMove();
    void RunAfterSwapStage();
    void ResizeFeatures();
    bool InEditor() const;
    // The start hook's steps; the editor stops after the tiles are prepared.
    void PrepareBoard();
    void SetAllNoInput(bool noInput);

    std::uint32_t elementFeatures_ = 1;
    vec2 tileSize_{50.0f, 50.0f};
    std::uint32_t boardColumns_ = 3;
    std::uint32_t boardRows_ = 3;
    float maxDistance_ = 1.0f;
    std::uint32_t shuffleSteps_ = 100;
    bool animateMove_ = true;
    float moveSpeed_ = 200.0f;
    bool dragAllowed_ = true;
    bool useAllHighlights_ = true;
    bool randomizeOnReset_ = true;
    reference_ptr<CHierarchyObject2D> selectedFX_;
    reference_ptr<CHierarchyObject2D> similarFX_;
    std::string selectSound_;
    std::string swapSound_;
    bool randomized_ = false;

    std::vector<std::shared_ptr<CSwapSimilarMGElement>> elements_;
    std::shared_ptr<CSwapSimilarMGElement> selected_;
    std::shared_ptr<CSwapSimilarMGElement> swapA_;
    std::shared_ptr<CSwapSimilarMGElement> swapB_;
    std::uint32_t builtRows_ = 0;
    std::uint32_t builtColumns_ = 0;
    bool shuffling_ = false;
};

} // namespace Velto
