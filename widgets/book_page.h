#pragma once
// CBookPage: one face of a leaf of a page-flipping book. The book turns it by squeezing it
// horizontally towards its pivot; it runs its "OnShow" and "OnHide" groups as it becomes part
// of the shown spread or leaves it, turns on a click or a sideways drag, can be required by
// the hints and sets cursor layer 4 while the pointer is over it.
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

class CBook;

class CBookPage : public CPanel {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Nothing while the page turns or before the book gave it an index.
    void StartFlipForward();
    void StartFlipBackward();
    // A turn at progress x; unless keep, a turn short of half way reverses (the page falls
    // back the way it came).
    void SetFlipState(float x, bool forward, bool keep);
    // The squeeze at progress t: the leaving face narrows to nothing by half way, the
    // arriving face widens from nothing after it; a hidden face has scale (0, 0).
    void SetFlipScale(float t, bool forward);
    void RunShowActions();
    void RunHideActions();
    // Asks the hint system with the page shown and taking input, then restores both; a
    // required page not yet visited needs a hint too.
    bool NeedsHint();

    bool IsFlipping() const { return flippingForward_ || flippingBackward_; }
    bool IsFlippingForward() const { return flippingForward_; }
    bool IsFlippingBackward() const { return flippingBackward_; }
    bool IsDragging() const { return dragging_; }
    float GetFlipElapsed() const { return flipElapsed_; }
    float GetFlipDuration() const { return flipDuration_; }
    void RaiseFlipElapsed(float seconds);
    std::int32_t GetPageIndex() const { return pageIndex_; }
    bool IsRequired() const { return required_; }
    bool IsVisited() const { return visited_; }
    bool IsActive() const { return active_; }
    void SetActive(bool active) { active_ = active; }
    void SetVisited(bool visited) { visited_ = visited; }
    // The book's set-up at its load.
    void AttachToBook(const std::shared_ptr<CBook>& book, std::int32_t index, float flipDuration);

    bool IsAnimating() const override;
    using CPanel::IsAnimating;
    // A dragged page falls back, a turning page ends its turn at once.
    void StopAnimations() override;
    void Update(float seconds) override;
    void DragStart(SDragGestureEventInfo& info) override;
    void DragUpdate(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo& info) override;
    void MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CHierarchyObject>& next) override;
    void MouseClick(std::int32_t button, const vec2& position) override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;

private:
    struct SDragProgress {
        float progress = 0.0f;
        bool forward = true;
        vec2 delta;
    };
    // The drag's pointer, moved by its grab offset, in the parent's coordinates.
    vec2 DragPoint(const SDragGestureEventInfo& info) const;
    // An even page only turns forward (dragged left), an odd one only backward (dragged
    // right); the other way is progress 0.
    SDragProgress MeasureDrag(const SDragGestureEventInfo& info) const;
    void AdvanceFlip(float seconds);
    bool IsEvenPage() const { return pageIndex_ % 2 == 0; }

    bool required_ = false;
    std::string cursor_ = "Default";
    std::string customCursor_;
    bool visited_ = false;
    bool active_ = false;

    bool flippingForward_ = false;
    bool flippingBackward_ = false;
    float flipElapsed_ = 0.0f;
    float flipDuration_ = 1.0f;
    std::int32_t pageIndex_ = -1;
    std::weak_ptr<CBook> book_;
    vec2 dragStart_{};
    bool dragging_ = false;
    float dragTime_ = 0.0f;
};

} // namespace Velto
