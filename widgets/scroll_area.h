#pragma once
// CScrollArea: moves a tall content object ("Anchor to move") vertically inside the area's
// rectangle. The player drags, flicks, turns the wheel or moves a bound scroll bar; the content
// glides out with a fixed deceleration, may snap to section boundaries or scroll by itself, a
// scroll indicator fades in beside it, and arriving at the end runs "OnScrollEnd" once.
// Positions grow downwards through the content: 0 shows its top.
#include "reflection/reference_ptr.h"
#include "widgets/widget.h"

#include <cstdint>
#include <vector>

namespace Velto {

class CScrollBar;

class CScrollArea : public CWidget {
public:
    static constexpr std::uint32_t kAutoScroll = 0x80;
    static constexpr std::uint32_t kAutoScrollLoop = 0x100;
    // The glide's fixed deceleration, pixels per second squared, and its speed limit.
    static constexpr float kDeceleration = 1000.0f;
    static constexpr float kMaxGlideSpeed = 950.0f;
    // A release slower than this, pixels per second, does not glide.
    static constexpr float kMinGlideSpeed = 5.0f;

    CScrollArea();

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The content's height in the area's space; 0 without content.
    float GetContentHeight() const;
    // How far the content is moved up; 0 when it fits or is missing.
    float GetScrollPosition() const;
    // Content height less the area's height.
    float GetScrollRange() const;
    // Moves the content; true when the position lay inside the range. A position past the end
    // is clamped to it and marks the end.
    bool ScrollTo(float position, bool round, bool updateIndicator);
    void StartGlide(float position, float velocity);
    // Back to the top with the indicator hidden.
    void Reset();
    // Registration waits for the next update.
    void RequestInput();
    void ReleaseInput();
    void SetIndicatorFraction(float fraction);
    // Bound on load to the scroll bar's "On change value".
    void ScrollBarChangedValue();

    void SetAnchor(const std::shared_ptr<CHierarchyObject2D>& content) { anchor_ = content; }
    void SetScrollbarPanel(const std::shared_ptr<CWidget>& panel) { scrollbarPanel_ = panel; }
    void SetScrollBar(const std::shared_ptr<CScrollBar>& bar);
    bool IsGliding() const { return animating_; }
    bool IsDragging() const { return dragging_; }
    bool IsAtEnd() const { return atEnd_; }
    bool IsInputRegistered() const { return registered_; }
    bool IsIndicatorShown() const { return indicatorShown_; }
    float GetGlideTarget() const { return glideTarget_; }
    float GetGlideDuration() const { return glideDuration_; }

    void Update(float seconds) override;
    void OnAncestorChanged(const std::shared_ptr<CHierarchyObject>& movedObject, std::int32_t depth) override;
    void OnEnter() override;
    void OnLeave() override;
    void OnLoaded() override;
    void SetParent(const std::shared_ptr<CHierarchyObject>& parent) override;
    void OnWheel(const std::shared_ptr<CHierarchyObject>& widget, std::int32_t delta, std::uint32_t modifiers) override;
    void OnGestureBegan(const std::shared_ptr<CHierarchyObject>& widget, const SGestureEventInfo& event) override;
    void OnGestureChanged(const std::shared_ptr<CHierarchyObject>& widget, const SGestureEventInfo& event) override;
    void OnGestureEnded(const std::shared_ptr<CHierarchyObject>& widget, const SGestureEventInfo& event) override;
    void OnGestureCancelled(const std::shared_ptr<CHierarchyObject>& widget, const SGestureEventInfo& event) override;
    void UpdateGfxVisibility() override;
    void Show(const SEventCallInfo& info) override;
    void ShowNow() override;
    void Hide() override;

private:
    bool IsEditorHierarchy() const;
    bool IsBarDragging() const;
    void StopGlide();
    void GlideStep(float seconds);
    void Register();
    // The drag's position for a touch at the local y.
    float DragPosition(float localY) const { return dragStartPosition_ - (localY - dragStartPoint_.y); }

    reference_ptr<CHierarchyObject2D> anchor_;
    reference_ptr<CWidget> scrollbarPanel_;
    reference_ptr<CScrollBar> scrollBar_;
    bool registered_ = false;
    bool dragging_ = false;
    bool animating_ = false;
    bool indicatorShown_ = false;
    bool inputWanted_ = false;
    bool snapMode_ = false;
    bool barSyncPending_ = false;
    bool syncingBar_ = false;
    bool atEnd_ = false;
    bool endReported_ = false;
    vec2 dragStartPoint_{};
    float dragStartPosition_ = 0.0f;
    float dragVelocity_ = 0.0f;
    float lastDragY_ = 0.0f;
    std::uint32_t lastDragTime_ = 0;
    float glideStart_ = 0.0f;
    float glideTarget_ = 0.0f;
    float glideDuration_ = 0.0f;
    float glideElapsed_ = 1.0f;
    float indicatorTime_ = 0.0f;
    float autoScrollSpeed_ = 50.0f;
    float autoScrollRestoreTime_ = 3.0f;
    float restoreCountdown_ = 0.0f;
    std::uint32_t snapTopOffset_ = 0;
    std::uint32_t snapBottomOffset_ = 0;
    std::uint32_t snapSections_ = 0;
    // Reused by every snapping glide.
    std::vector<float> snapPoints_;
};

} // namespace Velto
