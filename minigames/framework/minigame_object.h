#pragma once
// CMinigameObject: the base of a minigame's pieces (tokens, tiles, handles, mirrors). Its
// switches choose which gestures the piece asks the input system for and how it follows a
// drag or a grab; it shows an over cursor on its own cursor layer while hovered, pulses a
// highlight copy of its texture once a second, and keeps a few saved values derived pieces
// use as their state. Whether a move is legal is the owning minigame's business.
#include "game/objects/logic_object.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Velto {

class CBaseMinigame;
class CTriggerDef;
class IGfxImage2D;

class CMinigameObject : public CLogicObject {
public:
    // The cursor layer of the over cursor, and the one a grab hides.
    static constexpr std::int32_t kOverCursorLayer = 6;
    static constexpr std::int32_t kGrabCursorLayer = 8;
    static constexpr std::int32_t kCursorHand = 2;
    static constexpr std::int32_t kCursorUse = 9;
    static constexpr std::int32_t kDefaultRenderGroup = 7;
    static constexpr const char* kAllowTapName = "Allow Tap";
    static constexpr const char* kAllowDragName = "Allow Drag";
    static constexpr const char* kAllowGrabName = "Allow Grab";
    static constexpr const char* kHideCursorOnGrabName = "Hide cursor on grab";

    CMinigameObject();
    ~CMinigameObject() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void Render() override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void UpdateGfxLayer(bool changed) override;
    void DragStart(SDragGestureEventInfo& info) override;
    void DragUpdate(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo& info) override;
    void GrabStart(SGrabGestureEventInfo& info) override;
    void GrabUpdate(SGrabGestureEventInfo& info) override;
    void GrabEnd(SGrabGestureEventInfo& info) override;
    void GrabCancel(SGrabGestureEventInfo& info) override;
    void RotateUpdate(SRotationGestureEventInfo& info) override;
    void RotateEnd(SRotationGestureEventInfo& info) override;
    void RotateCancel(SRotationGestureEventInfo& info) override;
    void SimpleTouchStart(SGestureEventInfo& info) override;
    void SimpleTouchUpdate(SGestureEventInfo& info) override;
    void SimpleTouchEnd(SGestureEventInfo& info) override;
    void SimpleTouchCancel(SGestureEventInfo& info) override;
    void FirstTouch(SGestureEventInfo& info) override;
    void MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CHierarchyObject>& next) override;
    // Fires "OnGetExpectedGestures" first, so its handlers may still change the switches.
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;
    virtual bool RefusesFastGrab() const { return !allowFastGrab_; }
    // The input manager reads the refusal of a fast grab as bit 0 of the gesture mode.
    std::int32_t GetGestureMode() const override { return RefusesFastGrab() ? 1 : 0; }
    // Remembers every non-empty name in "Texture copy".
    void SetTexture(const std::string& name) override;
    // Visible with a texture, taking input and enabled.
    bool IsActive() const override;

    virtual void SetExpectRotation(bool on) { expectRotation_ = on; }
    // The pulsing highlight; needs a texture and the "MinigameObject" highlight enabled.
    void SetHighlight(bool on) override;
    virtual void EnableInput() { SetNoInput(false); }
    virtual void DisableInput() { SetNoInput(true); }
    virtual bool IsVisibleWithTexture() const;
    // Hooks for derived pieces.
    // Whether the piece stands in its solved state, and the auto-solve's move into it.
    virtual bool IsSolved() const { return false; }
    virtual void ApplySolution() {}
    virtual bool IsSpecial() const { return false; }
    virtual void OnPieceHook() {}

    const vec2& GetSavedPosition() const { return savedPosition_; }
    void SetSavedPosition(const vec2& position) { savedPosition_ = position; }
    float GetSavedRotation() const { return savedRotation_; }
    void SetSavedRotation(float rotation) { savedRotation_ = rotation; }
    void GetSavedIndex(std::int32_t& x, std::int32_t& y) const {
        x = savedIndexX_;
        y = savedIndexY_;
    }
    void SetSavedIndex(std::int32_t x, std::int32_t y) {
        savedIndexX_ = x;
        savedIndexY_ = y;
    }
    // An index of 2 or more is ignored.
    // Inline: boards read every piece's state each frame.
    void GetState(std::int32_t index, bool& outState) const {
        if (index >= 0 && index < 2)
            outState = states_[index];
    }
    void SetState(std::int32_t index, bool state);
    const vec2& GetDragPosition() const { return dragPosition_; }
    void SetDragOffset(const vec2& offset) { dragOffset_ = offset; }
    std::int32_t GetOverCursor() const { return overCursor_; }
    std::shared_ptr<CHierarchyObject> GetDropTarget() const { return dropTarget_.lock(); }
    bool IsPulsing() const { return pulsing_; }
    float GetPulsePhase() const { return pulsePhase_; }
    const std::shared_ptr<IGfxImage2D>& GetHighlightImage() const { return highlightImage_; }

    void SetExpectTap(bool on) { expectTap_ = on; }
    void SetExpectSimpleTouch(bool on) { expectSimpleTouch_ = on; }
    void SetExpectDrag(bool on) { expectDrag_ = on; }
    bool GetExpectDrag() const { return expectDrag_; }
    void SetMoveWithDrag(bool on) { moveWithDrag_ = on; }
    void SetExpectGrab(bool on) { expectGrab_ = on; }
    void SetMoveWithGrab(bool on) { moveWithGrab_ = on; }
    void SetHideCursorOnGrab(bool on) { hideCursorOnGrab_ = on; }
    void SetAllowFastGrab(bool on) { allowFastGrab_ = on; }
    void SetDragWithOffset(bool on) { dragWithOffset_ = on; }
    void SetExpectFirstTouch(bool on) { expectFirstTouch_ = on; }
    void SetDragDefaultRenderGroup(bool on) { dragDefaultRenderGroup_ = on; }

    // The texture name, or "Texture copy" while the panel has none.
    const std::string& GetEffectiveTexture() const;
    void RestoreTextureCopy();

    // A kind other than the current one clears the over-cursor layer first.
    void SetOverCursor(std::int32_t kind);
    void EnableOverCursor() { SetOverCursor(kCursorHand); }
    void SetUseOverCursor() { SetOverCursor(kCursorUse); }
    void DisableOverCursor() { SetOverCursor(0); }
    void UpdateOverCursor();

    // The nearest ancestor that is a minigame; empty when none is.
    std::shared_ptr<CBaseMinigame> FindOwnerMinigame() const;

protected:
    vec2 savedPosition_{};
    float savedRotation_ = 0.0f;
    std::int32_t savedIndexX_ = -1;
    std::int32_t savedIndexY_ = -1;
    bool states_[2] = {false, false};
    bool hideOverCursorWithEmptyTexture_ = true;
    bool renderAfterChildren_ = false;
    bool expectTap_ = true;
    bool expectSimpleTouch_ = false;
    bool expectDrag_ = false;
    bool moveWithDrag_ = true;
    bool expectGrab_ = false;
    bool moveWithGrab_ = true;
    bool hideCursorOnGrab_ = false;
    bool allowFastGrab_ = false;
    bool dragWithOffset_ = false;
    bool dragDefaultRenderGroup_ = false;
    bool hovered_ = false;
    bool expectRotation_ = false;
    bool expectFirstTouch_ = false;
    bool autoMoveOnTop_ = false;
    bool pulsing_ = false;
    float pulsePhase_ = 0.0f;
    std::string textureCopy_;
    std::int32_t overCursor_ = 0;
    vec2 dragPosition_{};
    vec2 dragOffset_{};
    std::weak_ptr<CHierarchyObject> dropTarget_;
    std::shared_ptr<IGfxImage2D> highlightImage_;
};

// In list order: EnableInput on every piece when on, else DisableInput.
void SetPiecesInputEnabled(const std::vector<std::shared_ptr<CMinigameObject>>& pieces, bool on);
// In list order: the "Use" over cursor on every piece when on, else none.
void SetPiecesUseCursor(const std::vector<std::shared_ptr<CMinigameObject>>& pieces, bool on);

} // namespace Velto
