#pragma once
// The telescope: a large panorama slides behind a fixed eyepiece while the player steers.
// Six control points count as found when they come to lie inside the aiming area, which
// runs each point's event. Three views (close, middle, far) cross-fade into one another;
// a border object pushes the panorama back. The telescope never finishes itself: the
// project's actions finish it.
#include "minigames/framework/base_minigame.h"
#include "reflection/reference_ptr.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

class CHierarchySwitcher;
class CMinigameObject;
class CWidget;
struct rect;

// The scale's ratio of one axis: where the panorama's centre lies between its two end
// positions, in [-1, 1]; 0 when the panorama is no larger than the eyepiece on that axis.
float TelescopeScaleRatio(float panoramaCentre, float clipCentre, float panoramaSize, float clipSize);
// The speed factor at distance d from the reference point.
float TelescopeSpeedFactor(float distance);

class CTelescopeMinigame : public CBaseMinigame {
public:
    static constexpr std::size_t kPointCount = 6;
    static constexpr std::size_t kViewCount = 3;
    static constexpr std::int32_t kFilterLevel = 1;
    static constexpr float kBorderPush = 20.0f;
    static constexpr float kBorderCoolDown = 5.0f;
    static constexpr float kBorderSeconds = 0.2f;
    static constexpr float kFadeInSeconds = 0.5f;
    static constexpr float kFadeOutDelay = 0.3f;
    static constexpr float kFadeOutSeconds = 0.5f;
    static constexpr const char* kBorderEvent = "Move out of border";

    CTelescopeMinigame();
    ~CTelescopeMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void OnLeave() override;
    void Destroy() override;
    void Finish() override;
    void InitMinigame() override { StartHook(); }
    void BuildBoard() override { StopMove(); }
    // The telescope has no solved state of its own.
    void Solve() override {}

    void StartHook();
    void SwitchToView(std::uint32_t index);
    void StartMove();
    void StopMove();
    void StartStopMove();
    void SkipToCtrlPoint(std::uint32_t index);
    void OnMovePanelTap(vec2 point);
    void ViewDragStart();
    void ViewDragEnd();
    void RemoveTelescopeBorder();
    void SwitchToCloseView() { SwitchToView(0); }
    void SwitchToMiddleView() { SwitchToView(1); }
    void SwitchToFarView() { SwitchToView(2); }
    void SkipToCtrlPoint1() { SkipToCtrlPoint(0); }
    void SkipToCtrlPoint2() { SkipToCtrlPoint(1); }
    void SkipToCtrlPoint3() { SkipToCtrlPoint(2); }
    void SkipToCtrlPoint4() { SkipToCtrlPoint(3); }
    void SkipToCtrlPoint5() { SkipToCtrlPoint(4); }
    void SkipToCtrlPoint6() { SkipToCtrlPoint(5); }
    void PauseGame();
    void ResumeGame();

    void ShowView(const reference_ptr<CWidget>& view, bool instant);
    void HideView(const reference_ptr<CWidget>& view, bool instant);
    void SetTelescopeCursor(bool on);
    void SetPanelsInput(bool movingPanel, bool stopPanel);

    vec2 GetTelescopeCenter() const;
    vec2 GetSceneZoomFactor();
    rect GetPanoramaRect();
    rect GetObjectRect(const std::shared_ptr<CHierarchyObject2D>& object);
    void SetPanoramaPosition(const vec2& point);
    void CenterPanorama();
    void MovePanorama(const vec2& step, float seconds);
    void ClampPanorama();
    void UpdateScales();
    void MoveStep(float seconds);
    bool IsPointerOverControlPoint();
    void CheckControlPoints();
    void UpdatePanelsAndCursor();

    bool IsMoving() const { return moving_; }
    bool IsDragStyle() const { return dragStyle_; }
    std::uint32_t GetCurrentFocus() const { return currentFocus_; }
    float GetCoolDown() const { return coolDown_; }
    float GetMovedDistance() const { return movedDistance_; }
    // How many times the scene's zoom factor was searched for.
    std::int32_t GetZoomSearchCount() const { return zoomSearches_; }

private:
    std::shared_ptr<CWidget> ControlPoint(std::size_t index) const;
    vec2 ToLocal(const vec2& point) const;
    bool TouchInput() const;

    std::array<reference_ptr<CWidget>, kViewCount> viewGroups_;
    std::array<reference_ptr<CWidget>, kViewCount> clipWindows_;
    reference_ptr<CWidget> panorama_;
    reference_ptr<CHierarchyObject2D> centre_;
    vec2 panoramaSize_{};
    float maxSpeed_ = 500.0f;
    reference_ptr<CWidget> inclinationScale_;
    reference_ptr<CWidget> directionScale_;
    std::array<reference_ptr<CWidget>, kPointCount> controlPoints_;
    reference_ptr<CWidget> controlArea_;
    reference_ptr<CHierarchyObject2D> border_;
    float activeRadius_ = 350.0f;
    std::string overCursor_ = "telescope_cursor.png";
    std::string moveSound_;
    float soundDistance_ = 150.0f;
    reference_ptr<CHierarchySwitcher> backSwitcher_;
    reference_ptr<CMinigameObject> movingPanel_;
    reference_ptr<CWidget> stopPanel_;
    std::string switchSound_;
    std::uint32_t currentFocus_ = 1;
    vec2 directionScalePos_{};
    vec2 inclinationScalePos_{};
    bool dragStyle_ = false;

    // Run-time state, not saved.
    bool moving_ = false;
    bool cursorOn_ = false;
    vec2 dragStart_{};
    float movedDistance_ = 0.0f;
    float coolDown_ = 0.0f;
    bool pointWasFound_ = false;
    std::int32_t lastFound_ = -1;
    vec2 zoom_{};
    std::int32_t zoomSearches_ = 0;
};

} // namespace Velto
