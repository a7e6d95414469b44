#pragma once
// The jigsaw: loose pieces the player picks up by a press or a drag, turns by quarter turns
// and lays down; a piece laid within the tolerance of its saved position, with its saved
// rotation, snaps there and locks. Pieces past "Not fake blocks count" are decoys. Closed
// areas and a bottom band keep dropped pieces out; at the first start the authored layout
// may become the solution and the pieces are scattered over home strips.
#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigame_object.h"
#include "reflection/class_field.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Velto {

class CScenario;
class CWidget;
struct SEventCallInfo;

class CJigsawMGPiece : public CMinigameObject {
public:
    CJigsawMGPiece();
    ~CJigsawMGPiece() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void DragStart(SDragGestureEventInfo& info) override;
    void DragUpdate(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;

    const vec2& GetStatePosition() const { return statePosition_; }
    float GetStateRotation() const { return stateRotation_; }
    float GetDragOffsetAnimationLength() const { return offsetAnimationLength_; }
    void SetDragOffsetAnimationLength(float seconds) { offsetAnimationLength_ = seconds; }
    void SetAllowGrabInAnyPoint(bool on) { allowGrabAnyPoint_ = on; }
    const vec2& GetCurrentOffset() const { return currentOffset_; }

private:
    bool allowGrabAnyPoint_ = false;
    vec2 statePosition_{};
    float stateRotation_ = 0.0f;
    float offsetAnimationLength_ = 0.0f;

    vec2 startOffset_{};
    vec2 targetOffset_{};
    vec2 currentOffset_{};
    float offsetElapsed_ = 0.0f;
};

class CJigsawMinigame : public CBaseMinigame {
public:
    static constexpr float kQuarterTurn = 1.5707964f;
    static constexpr std::size_t kClosedAreaCount = 4;

    CJigsawMinigame();
    ~CJigsawMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void Destroy() override;
    // A click on the board lays the held piece down where it was clicked.
    void MouseClick(std::int32_t button, const vec2& position) override;
    // The base release, then the held piece is forgotten and its scenario stopped.
    void ReleaseCursorObject() override;
    void Finish() override;
    void InitMinigame() override;
    void BuildBoard() override;
    void Solve() override;

    // exact: within 1 unit, else within the tolerance; occupied: a spot another piece holds
    // in place does not count.
    bool IsPieceInPlace(const std::shared_ptr<CMinigameObject>& piece, bool exact, bool occupied) const;
    bool CheckPieceInPlace(const std::shared_ptr<CMinigameObject>& piece, bool exact) const {
        return IsPieceInPlace(piece, exact, true);
    }
    bool AreAllPiecesPlaced() const;
    void PlacePiece(const std::shared_ptr<CMinigameObject>& piece, bool snap);
    std::int32_t IndexOfPiece(const std::shared_ptr<CMinigameObject>& piece) const;
    void RestorePieceOrder();
    void PlayHoldScenario(bool start);
    void ShufflePieces();
    vec2 GetHomeSlotPosition(std::size_t index) const;
    // Where a dragged piece at that screen point comes to rest: stepped back towards the
    // anchor out of the closed areas, then kept above the bottom band.
    vec2 FindDropPosition(const vec2& dropped) const;
    // The nearest quarter turn, as the end of a rotate gesture snaps it.
    static float SnapToQuarterTurn(float rotation);

    void BlockPressed(const SEventCallInfo& info);
    void BlockClicked(const SEventCallInfo& info);
    void OnBlockDragEnd(const SEventCallInfo& info);
    void DropHoldObject() { ReleaseCursorObject(); }
    void RotateBlockRight();
    void RotateBlockLeft();
    void OnMGRotationEnded(const SEventCallInfo& info);

    const std::vector<std::shared_ptr<CMinigameObject>>& GetPieces() const { return pieces_; }
    const std::vector<reference_ptr<CMinigameObject>>& GetBlocksVec() const { return blocksVec_; }
    std::shared_ptr<CMinigameObject> GetHoldPiece() const { return held_; }
    const vec2& GetAnchor() const { return anchor_; }

private:
    void LayDown(const std::shared_ptr<CMinigameObject>& piece);
    void RotateHeld(float angle);
    bool IsPointFree(const vec2& point) const;
    void FireEvent(const char* name);

    reference_ptr<CHierarchyObject> blocks_;
    float tolerance_ = 15.0f;
    reference_ptr<CScenario> holdScenario_;
    reference_ptr<CHierarchyObject> homeParent_;
    std::int32_t bottomBorder_ = 100;
    reference_ptr<CWidget> closedAreas_[kClosedAreaCount];
    std::int32_t realCount_ = 1000;
    bool ignoreClicks_ = false;
    bool correctToBottom_ = false;
    bool hideChildren_ = true;
    bool randomize_ = true;
    std::vector<reference_ptr<CMinigameObject>> blocksVec_;
    bool rotationEnabled_ = true;
    bool useHighlighter_ = false;

    std::vector<std::shared_ptr<CMinigameObject>> pieces_;
    std::shared_ptr<CMinigameObject> held_;
    std::vector<std::shared_ptr<CWidget>> homes_;
    vec2 anchor_{};
};

} // namespace Velto
