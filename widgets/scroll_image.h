#pragma once
// CScrollImage: a horizontal carousel over a looping list of pictures ("Images"), one filling
// the widget. A drag moves it, a release snaps to the nearest page or, after a flick, to the
// next or previous one along an eased curve; with "Auto Scroll" it advances by itself after
// each pause, and a row of dots marks the current page. The page is a real number: 1.5 shows
// the second half of the second picture and the first half of the third.
#include "widgets/widget.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Velto {

class IGfxImage2D;

class CScrollImage : public CWidget {
public:
    static constexpr std::uint32_t kAutoScroll = 0x80;
    // A release faster than this, local units per second, is a flick.
    static constexpr float kFlickSpeed = 400.0f;
    // Seconds per page of distance.
    static constexpr float kSecondsPerPage = 0.5f;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // One page object per image and, with both dot names set, one dot each; then the layout.
    void Build();
    void LayoutImages();
    void UpdateDots();
    void NextPage();
    void PreviousPage();
    void NearestPage();

    float GetPage() const { return page_; }
    // Moves without a snap, as a drag does.
    void SetPage(float page);
    bool IsPaging() const { return animating_; }
    bool IsDragging() const { return dragging_; }
    bool IsPressed() const { return pressed_; }
    float GetCountdown() const { return countdown_; }
    float GetPageTarget() const { return pageTarget_; }
    void SetImages(const std::vector<std::string>& images);
    const std::vector<std::shared_ptr<IGfxImage2D>>& GetPageObjects() const { return pages_; }
    const std::vector<std::shared_ptr<IGfxImage2D>>& GetDotObjects() const { return dots_; }

    void Update(float seconds) override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void UpdateGfxVisibility() override;
    void DragStart(SDragGestureEventInfo& info) override;
    void DragUpdate(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo& info) override;
    void SimpleTouchStart(SGestureEventInfo& info) override;
    void SimpleTouchEnd(SGestureEventInfo& info) override;
    void SimpleTouchCancel(SGestureEventInfo& info) override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;

private:
    std::int32_t PageCount() const { return static_cast<std::int32_t>(pages_.size()); }
    void StartPaging(float target);
    void ClearPaging();

    std::vector<std::string> images_;
    std::string usedDot_;
    std::string unusedDot_;
    std::vector<std::shared_ptr<IGfxImage2D>> pages_;
    std::vector<std::shared_ptr<IGfxImage2D>> dots_;
    bool animating_ = false;
    bool dragging_ = false;
    bool pressed_ = false;
    vec2 dotsPosition_{50.0f, 85.0f};
    vec2 dragStartPoint_{};
    float dragStartPage_ = 0.0f;
    float dragVelocity_ = 0.0f;
    float page_ = 0.0f;
    float autoScrollTime_ = 2.0f;
    float countdown_ = 2.0f;
    float pageDuration_ = 0.0f;
    float pageElapsed_ = 0.0f;
    float pageStart_ = 0.0f;
    float pageTarget_ = 0.0f;
};

} // namespace Velto
