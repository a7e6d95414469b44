#pragma once
// Intersecting circles: rings of pieces on evenly spaced slots that overlap; where two rings
// cross, a slot of one lies on a slot of the other and the piece there travels with whichever
// ring turns. A ring turns one step by a click, or follows a drag and snaps to the nearest step.
// Pieces change ring only at a turn's start (the turning ring gathers the crossing pieces) and
// end (pieces on slots that belong to the other ring are handed over). The puzzle is solved when
// every ring carries only its own type apart from its excluded slots. The first start scrambles
// the rings; the arrangement is saved as each ring's steps, types and piece rotations.
#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigame_object.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CCirclesMinigameElement;
class CIntersectingCirclesMinigame;
class CRotator;
class IGfxImage2D;

// A piece: two images (the picture and its highlight) owned by the ring that holds it.
class CCirclesMinigamePiece {
public:
    CCirclesMinigamePiece(const std::shared_ptr<CIntersectingCirclesMinigame>& minigame,
                          const std::shared_ptr<CCirclesMinigameElement>& circle, float width, float height,
                          std::int32_t type, float textureRotation);
    ~CCirclesMinigamePiece();
    CCirclesMinigamePiece(const CCirclesMinigamePiece&) = delete;
    CCirclesMinigamePiece& operator=(const CCirclesMinigamePiece&) = delete;

    void ApplyTextures();
    void DetachImages();
    // translate(-w/2, -h/2), then rotate, then translate to the slot, for both images.
    void UpdateTransform(float x, float y, float angle);
    // Keeps the picture's on-screen angle across the change of ring.
    void MoveToCircle(const std::shared_ptr<CCirclesMinigameElement>& circle, float x, float y, float angle);
    // translate(-w/2, -h/2) * rotate(texture rotation + angle + the minigame's) * translate(x, y).
    Matrix4 TransformFor(float x, float y, float angle) const;

    std::int32_t GetType() const { return type_; }
    void SetType(std::int32_t type) { type_ = type; }
    float GetTextureRotation() const { return textureRotation_; }
    float GetAngle() const { return angle_; }
    std::shared_ptr<CCirclesMinigameElement> GetCircle() const { return circle_.lock(); }
    const std::shared_ptr<IGfxImage2D>& GetImage() const { return image_; }
    const std::shared_ptr<IGfxImage2D>& GetHighlight() const { return highlight_; }

private:
    std::shared_ptr<IGfxImage2D> image_;
    std::shared_ptr<IGfxImage2D> highlight_;
    std::int32_t type_ = 0;
    float width_ = 0.0f;
    float height_ = 0.0f;
    float angle_ = 0.0f;
    float textureRotation_ = 0.0f;
    // Weak: the ring holds its pieces, and the minigame its rings.
    std::weak_ptr<CIntersectingCirclesMinigame> minigame_;
    std::weak_ptr<CCirclesMinigameElement> circle_;
};

using CirclesPiecePtr = std::shared_ptr<CCirclesMinigamePiece>;

// A slot of the asking ring that lies on a slot of another ring.
struct SCirclesSharedSlot {
    std::uint32_t slot = 0;
    std::shared_ptr<CCirclesMinigameElement> other;
    std::uint32_t otherSlot = 0;
};

class CCirclesMinigameElement : public CMinigameObject {
public:
    static constexpr std::uint32_t kMaxPieces = 64;

    CCirclesMinigameElement();
    ~CCirclesMinigameElement() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    using CMinigameObject::IsAnimating;
    bool IsAnimating() const override;
    // Completes a running turn, with its hand-over and check.
    void StopAnimations() override;
    void Update(float seconds) override;
    void Render() override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    // The pieces' images show as the ring's own logic says.
    void UpdateGfxVisibility() override {}
    void DragStart(SDragGestureEventInfo& info) override;
    void DragUpdate(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo& info) override;
    // In play a point hits only the ring the minigame picks for it.
    bool ContainsPoint(const vec2& worldPoint) const override;
    void MouseClick(std::int32_t button, const vec2& position) override;

    // "Number of pieces" as stored (at most 64); divisions use at least 1.
    std::uint32_t GetPieceCount() const { return count_; }
    float GetStep() const;
    float GetSlotAngle(std::int64_t slot) const;
    // In the ring's local frame, from its upper-left corner.
    vec2 GetSlotPosition(std::int64_t slot) const;
    vec2 GetSlotWorldPosition(std::int64_t slot) const;
    // Empty for a free slot and when the ring has no slots.
    CirclesPiecePtr GetPiece(std::int64_t slot) const;
    bool IsExcludedSlot(std::int64_t slot) const;
    bool IsSolved() const;
    void MakeSolved();
    void LayoutPieces();
    void RemovePiece(const CirclesPiecePtr& piece);
    // Into a free slot; an occupied slot leaves the piece where it was. True when it moved.
    bool PlacePiece(const CirclesPiecePtr& piece, std::int64_t slot);
    void UpdateHighlights();
    void HideHighlights();
    void SnapRotation(bool immediate);
    bool RingContains(const vec2& worldPoint) const;
    void SetMinigame(const std::shared_ptr<CIntersectingCirclesMinigame>& minigame) { minigame_ = minigame; }
    std::shared_ptr<CIntersectingCirclesMinigame> GetMinigame() const { return minigame_.lock(); }
    void BuildPieces(bool rebuild);
    // Whole turns change nothing a ring shows: a saved count of steps far past any play is
    // brought within one, so the next turns cannot overflow it. The board's load may turn the
    // rings before their own load.
    void KeepStepsWithinATurn();
    // Back to the authored rotation and the starting types; a running turn completes first.
    void ResetElement();
    // k steps, animated at "Rotation Speed" or at once; only while every ring is idle.
    void RotateBySteps(std::int32_t steps, bool immediate);
    void GatherSharedPieces();
    void ReleaseSharedPieces();
    // Completes a running turn at once, with its hand-over.
    void CompleteTurn();

    bool IsDragging() const { return dragging_; }
    bool IsTurning() const { return turn_ != nullptr; }
    bool ArePiecesBuilt() const { return built_; }
    std::int32_t GetNumSteps() const { return numSteps_; }
    float GetBaseRotation() const { return baseRotation_; }
    std::int32_t GetTargetType() const { return pieceType_; }
    const std::vector<std::int32_t>& GetTypes() const { return types_; }
    const std::vector<float>& GetRotations() const { return rotations_; }
    const std::vector<std::int32_t>& GetStartingTypes() const { return startingTypes_; }
    const std::vector<std::uint32_t>& GetExcluded() const { return excluded_; }
    float GetCircleRadius() const { return radius_; }
    const std::vector<CirclesPiecePtr>& GetSlots() const { return slots_; }

private:
    void ClampPieceCount();
    void WriteSlotState(std::size_t slot);
    void FinishTurn();
    std::uint32_t Divisor() const { return count_ == 0 ? 1u : count_; }

    std::uint32_t count_ = 6;
    float radius_ = 100.0f;
    std::vector<std::uint32_t> excluded_;
    std::int32_t pieceType_ = 0;
    std::vector<std::int32_t> startingTypes_;
    std::int32_t numSteps_ = 0;
    std::vector<std::int32_t> types_;
    std::vector<float> rotations_;

    std::weak_ptr<CIntersectingCirclesMinigame> minigame_;
    std::vector<CirclesPiecePtr> slots_;
    std::shared_ptr<CRotator> turn_;
    float baseRotation_ = 0.0f;
    vec2 lastDrag_{};
    bool dragging_ = false;
    bool built_ = false;
    // Reused by every turn's gathering and hand-over.
    std::vector<SCirclesSharedSlot> shared_;
};

class CIntersectingCirclesMinigame : public CBaseMinigame {
public:
    static constexpr float kDefaultRotationSpeed = 3.1415927f;

    CIntersectingCirclesMinigame();
    ~CIntersectingCirclesMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void Finish() override;
    void BuildBoard() override;
    void Solve() override;
    void Reset() override;

    void InitElements();
    void Shuffle();
    bool CirclesMeet(const CCirclesMinigameElement* a, const CCirclesMinigameElement* b) const;
    // Appends the records of a's slots lying within 5 x the world scale of b's.
    void FindSharedSlots(const std::shared_ptr<CCirclesMinigameElement>& a, const std::shared_ptr<CCirclesMinigameElement>& b,
                         std::vector<SCirclesSharedSlot>& out) const;
    // Clears out, then the records of every meeting ring.
    void CollectSharedSlots(const std::shared_ptr<CCirclesMinigameElement>& circle, std::vector<SCirclesSharedSlot>& out) const;
    void PlayMoveSound();
    void SolveAllCircles();
    void CheckSolved();
    std::shared_ptr<CCirclesMinigameElement> FindCircleAt(const vec2& worldPoint) const;
    bool AllIdle() const;
    std::vector<std::shared_ptr<CCirclesMinigameElement>> GetCircles() const;
    // The world distance of one local unit.
    float GetWorldScale() const;

    const std::string& GetPieceTexture(std::int32_t type) const;
    const std::string& GetHighlightTexture(std::int32_t type) const;
    float GetPieceRadius() const { return pieceRadius_; }
    float GetPieceWidth() const { return texWidth_ != 0 ? static_cast<float>(texWidth_) : 2.0f * pieceRadius_; }
    float GetPieceHeight() const { return texHeight_ != 0 ? static_cast<float>(texHeight_) : 2.0f * pieceRadius_; }
    bool GetRandomizeOnStart() const { return randomize_; }
    bool GetDoNotRotatePieces() const { return noRotatePieces_; }
    float GetRotationSpeed() const { return rotationSpeed_; }
    float GetTextureRotation() const { return textureRotation_; }
    std::uint32_t GetHighlightAlphaMode() const { return highlightAlphaMode_; }
    bool ShowsTextures() const { return showTextures_; }
    bool IsInteractive() const { return IsActive() && !IsFinished(); }

private:
    float pieceRadius_ = 20.0f;
    std::int32_t texWidth_ = 0;
    std::int32_t texHeight_ = 0;
    bool randomize_ = true;
    bool noRotatePieces_ = false;
    float rotationSpeed_ = kDefaultRotationSpeed;
    std::string moveSound_;
    float soundLength_ = 1.0f;
    float textureRotation_ = 0.0f;
    std::vector<std::string> pieceTextures_;
    std::vector<std::string> highlightTextures_;
    std::uint32_t highlightAlphaMode_ = 1;
    std::vector<reference_ptr<CCirclesMinigameElement>> connected_;
    bool showTextures_ = false;

    float soundTimer_ = 0.0f;
    bool initialised_ = false;
};

} // namespace Velto
