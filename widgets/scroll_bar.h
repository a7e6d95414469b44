#pragma once
// CScrollBar: a value between "Min Value" and "Max Value" shown as a thumb (the slider) on a
// track between two arrows, vertical or horizontal, with an optional background, foreground
// and a bar filled from the first arrow to the thumb's centre. The player drags the thumb,
// clicks the track to jump or clicks an arrow to step; every change is immediate and fires
// "On change value", and an interaction's end fires "ValueSteady".
#include "widgets/widget.h"

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

namespace Velto {

class IGfxImage2D;

class CScrollBar : public CWidget {
public:
    // Creation order of the images.
    enum Image : int {
        kBackground,
        kBar,
        kTopArrow,
        kBottomArrow,
        kTopArrowOver,
        kBottomArrowOver,
        kSlider,
        kForeground,
        kImageCount
    };
    static constexpr float kDefaultWidth = 17.0f;
    static constexpr float kDefaultHeight = 100.0f;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The value at the track position under the screen point, the thumb centred on it.
    virtual void SetValueFromPoint(const vec2& point);

    float GetValue() const { return value_; }
    float GetMinValue() const { return minValue_; }
    float GetMaxValue() const { return maxValue_; }
    float GetStep() const { return step_; }
    // Unclamped; notified only when it differs, as every change of the bar's own.
    void SetValue(float value);
    void SetStep(float step);
    void SetRange(float minimum, float maximum);

    // (Value - Min) / (Max - Min); 0 when the range is empty.
    float GetFraction() const;
    // The free length of the track: the extent less both arrows and the thumb.
    float GetTrackLength() const;
    // Where the thumb starts along the axis, in local units.
    float GetSliderStart() const;
    bool IsHorizontal() const { return horizontal_; }
    bool IsDragging() const { return dragging_; }
    bool IsLayoutDirty() const { return layoutDirty_; }
    bool IsTopHovered() const { return topHover_; }
    bool IsBottomHovered() const { return bottomHover_; }
    const std::shared_ptr<IGfxImage2D>& GetImage(int which) const { return images_[which]; }

    void UpdateLayout();
    void ApplyTextures();
    void UpdateArrowHighlights();
    void UpdateOptionalImages();

    void Update(float seconds) override;
    void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void UpdateGfxVisibility() override;
    void UpdateGfxLayer(bool changed) override;
    void UpdateGfxObjects() override;
    void DragStart(SDragGestureEventInfo& info) override;
    void DragUpdate(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo& info) override;
    void SimpleTouchStart(SGestureEventInfo& info) override;
    void SimpleTouchUpdate(SGestureEventInfo& info) override;
    void SimpleTouchEnd(SGestureEventInfo& info) override;
    void SimpleTouchCancel(SGestureEventInfo& info) override;
    void MouseLeave(const std::shared_ptr<CHierarchyObject>& next) override;
    void MouseMoveOver(const vec2& position) override;
    void MouseClick(std::int32_t button, const vec2& position) override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;

private:
    float Along(const vec2& local) const { return horizontal_ ? local.x : local.y; }
    float Extent() const { return horizontal_ ? GetWidth() : GetHeight(); }
    float Across() const { return horizontal_ ? GetHeight() : GetWidth(); }
    float OffsetAlong() const { return horizontal_ ? GetActiveAreaOffset().x : GetActiveAreaOffset().y; }
    void SetImageSize(int which, float along, float across);
    void ApplyTexture(int which);
    void UpdateArrowHover(const vec2& worldPoint);
    void ClearHover();
    void PlayEndSound();

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    float step_ = 0.1f;
    float value_ = 0.0f;
    float topArrowHeight_ = 17.0f;
    float bottomArrowHeight_ = 17.0f;
    float sliderHeight_ = 17.0f;
    bool flipBottomArrow_ = true;
    bool horizontal_ = false;
    bool sliderOverForeground_ = false;
    bool wrapBarUV_ = false;
    // By Image.
    std::array<std::string, kImageCount> sources_{"@scroll_background.png", "", "scroll_arrow.png",
                                                  "scroll_arrow.png",       "", "",
                                                  "scroll_slider.png",      ""};
    std::string dragEndSound_;
    std::uint32_t arrowOverBlendMode_ = 1;
    std::array<std::shared_ptr<IGfxImage2D>, kImageCount> images_;
    bool topHover_ = false;
    bool bottomHover_ = false;
    bool dragging_ = false;
    bool layoutDirty_ = true;
};

} // namespace Velto
