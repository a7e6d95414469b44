#pragma once
// CSlider: a panel with a fixed number of states spaced evenly down its height (state 0 at
// the top). The player drags its knob (a CSliderElement named by "Slider panel") or clicks
// the track; the knob then glides to the chosen state and, on arrival, the slider runs its
// "OnSliderValueChanged" actions and plays its "Set sound". The knob's path may be straight
// or a sine curve.
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <cstdint>
#include <set>
#include <string>

namespace Velto {

// The knob: it reports its drag as four events and leaves its placing to the slider.
class CSliderElement : public CPanel {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void DragStart(SDragGestureEventInfo& info) override;
    void DragUpdate(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo& info) override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;
};

class CSlider : public CPanel {
public:
    // A remaining distance within this is no glide: input is taken again.
    static constexpr float kSettled = 0.0001f;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The knob's drag, from its events or from a drag on the slider itself; a record may be
    // null (a script call without one), which does nothing.
    virtual void DoDragStart(SDragGestureEventInfo* info);
    virtual void DoDragUpdate(SDragGestureEventInfo* info);
    virtual void DoDragEnd(SDragGestureEventInfo* info);
    // As DoDragEnd.
    virtual void DoDragCancel(SDragGestureEventInfo* info);

    // 0 below state 0, 1 from "States count" on, else state / ("States count" - 1).
    float GetStateFraction(std::int32_t state) const;
    // x across the track in position units, y as a fraction of the height.
    vec2 GetPathPoint(float fraction) const;

    void Update(float seconds) override;
    void OnLoaded() override;
    // Only the 2D object's handling, then a changed "Current state" makes the knob jump.
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void DragStart(SDragGestureEventInfo& info) override;
    void DragUpdate(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo& info) override;
    // Every button: selects the clicked band's state. No click events.
    void MouseClick(std::int32_t button, const vec2& position) override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;

    std::int32_t GetCurrentState() const { return currentState_; }
    std::int32_t GetStatesCount() const { return statesCount_; }
    float GetRemainingDistance() const { return remaining_; }
    float GetKnobFraction() const { return knobFraction_; }
    bool IsDragging() const { return dragging_; }
    bool IsGliding() const;
    void SetSliderPanel(const std::shared_ptr<CSliderElement>& knob) { sliderPanel_ = knob; }
    std::shared_ptr<CSliderElement> GetSliderPanel() const { return sliderPanel_.Lock(); }

private:
    // Places the knob at the fraction along the path, in the slider's space.
    void PlaceKnob(float fraction);
    // The pointer's local y over the height; false for a slider without height.
    bool TrackFraction(const vec2& worldPoint, float& outFraction) const;

    std::int32_t sliderType_ = 0;
    std::int32_t statesCount_ = 3;
    reference_ptr<CSliderElement> sliderPanel_;
    // The knob's fraction minus the target state's.
    float remaining_ = 0.0f;
    std::int32_t currentState_ = 0;
    // The state the knob was last brought to; a different "Current state" came from outside.
    std::int32_t previousState_ = 0;
    float speed_ = 1.2f;
    bool dragging_ = false;
    float radius_ = 1.0f;
    float knobFraction_ = 0.0f;
    // The next update has work to do.
    bool changed_ = false;
    std::string setSound_;
};

} // namespace Velto
