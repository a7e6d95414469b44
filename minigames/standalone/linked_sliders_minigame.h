#pragma once
// Linked sliders: sliders that each run on a straight track between two points and push one
// another. Dragging a slider moves the sliders linked to it by the same distance along their
// own tracks, the same way (linked) or the other way (reverse linked), one level deep. The
// puzzle is solved when, at a drop, every slider rests within its tolerance of its correct
// point. A skip puts every slider on its correct point.
#include "minigames/framework/base_minigame.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Velto {

class CLinkedSlidersMinigame;

class CLinkedSlider : public CPanel {
public:
    static constexpr std::int32_t kDragRenderGroup = 7;
    static constexpr std::int32_t kCursorLayer = 8;
    static constexpr float kCrossSize = 5.0f;

    CLinkedSlider();
    ~CLinkedSlider() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Render() override;
    void DragStart(SDragGestureEventInfo& info) override;
    void DragUpdate(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo& info) override;
    void MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CHierarchyObject>& next) override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;

    // Within "Tolerance in pixels" of the correct point, the limit included.
    bool IsInCorrectPosition() const;
    // "OnCorrectPosition" or "OnIncorrectPosition" when the state changed.
    void UpdatePositionState();
    void MoveToStart();
    void MoveToCorrect();
    void MoveTowardTop(float distance);
    void MoveTowardBottom(float distance);
    std::shared_ptr<CLinkedSlidersMinigame> GetMinigame() const;
    // The track's point at the fraction, in position space.
    vec2 PointAt(float fraction) const;
    float GetTrackLength() const;
    bool IsDragging() const { return dragging_; }
    std::vector<reference_ptr<CLinkedSlider>>& GetLinkedSliders() { return linked_; }
    std::vector<reference_ptr<CLinkedSlider>>& GetReverseLinkedSliders() { return reverseLinked_; }

private:
    void Push(float distance, bool towardTop);

    std::vector<reference_ptr<CLinkedSlider>> linked_;
    std::vector<reference_ptr<CLinkedSlider>> reverseLinked_;
    bool dragging_ = false;
    vec2 top_{};
    vec2 bottom_{};
    float correctPercentage_ = 1.0f;
    float startPercentage_ = 0.0f;
    float tolerance_ = 50.0f;
    mutable std::weak_ptr<CLinkedSlidersMinigame> minigame_;
    std::int32_t cursor_ = 0;
    bool wasCorrect_ = false;
    vec2 dragOrigin_{};
    bool originAdjusted_ = false;
};

class CLinkedSlidersMinigame : public CBaseMinigame {
public:
    CLinkedSlidersMinigame();
    ~CLinkedSlidersMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Destroy() override;
    void InitMinigame() override;
    void Solve() override;

    // "ResetSliders": every slider back on its start point, while interactive.
    void ResetSliders();
    void CheckSolution();
    std::vector<std::shared_ptr<CLinkedSlider>> GetSliders() const;
    bool IsDragAllowed() const { return dragAllowed_; }
    void SetDragAllowed(bool allowed) { dragAllowed_ = allowed; }
    bool IsLoadedFromSave() const { return loadedFromSave_; }

private:
    std::vector<std::weak_ptr<CLinkedSlider>> sliders_;
    bool dragAllowed_ = true;
    bool loadedFromSave_ = false;
};

} // namespace Velto
