#pragma once
// CSwitchableField: a field that shows one of a list of symbol objects and switches to the
// next one on a click. The symbols not shown wait at the "Widget Store"; a switch flies the
// old one there and the new one into the field. A vertical drag scrolls the shown symbol, and
// a fast release flings it on, slowing down, before the field moves to the next symbol.
#include "game/objects/game_object.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace Velto {

class CSwitchableField : public CGameObject {
public:
    static constexpr float kGlideBackSpeed = 15.0f;
    static constexpr float kMaxFlingSpeed = 750.0f;
    static constexpr float kFlingDeceleration = 1000.0f;
    static constexpr float kFlingStopSpeed = 5.0f;
    // The finish-all-animations reason bit that asks the fields to solve themselves.
    static constexpr std::uint32_t kFinishSolvesFields = 8;

    CSwitchableField();
    ~CSwitchableField() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool IsAnimating() const override;
    using CGameObject::IsAnimating;
    // Leaves the field solved on its first valid symbol.
    void StopAnimations() override;
    void Update(float seconds) override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void DragStart(SDragGestureEventInfo& info) override;
    void DragUpdate(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo& info) override;
    void SimpleTouchStart(SGestureEventInfo& info) override;
    void SimpleTouchEnd(SGestureEventInfo& info) override;
    void SimpleTouchCancel(SGestureEventInfo& info) override;
    void MouseClick(std::int32_t button, const vec2& position) override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;

    virtual void Solve();
    virtual bool IsSolved() const;
    virtual void SwitchToNext();
    virtual void SwitchToPrev();
    virtual void PlaceSymbols(bool immediate);
    virtual void AnimateSymbols() { PlaceSymbols(false); }
    virtual void SelectSymbol(std::int32_t index, bool silent);
    virtual void SwitchTo(std::int32_t index) { SelectSymbol(index, false); }

    float GetScrollOffset() const;
    // False when there is nothing to scroll or the offset was clamped.
    bool SetScrollOffset(float offset);
    void StartFling(float speed);
    void StopFling();
    // Whether the field can be solved: symbols, valid entries and a first one in the list.
    bool CanBeSolved() const;

    bool IsSwitching() const { return switching_; }
    bool IsBusy() const { return busy_; }
    bool IsFlinging() const { return fling_; }
    bool IsDragging() const { return dragging_; }
    float GetFlingSpeed() const { return flingSpeed_; }
    float GetSwitchTimer() const { return switchTimer_; }

    std::int32_t cursorUp = 12;
    std::int32_t cursorDown = 16;
    std::vector<reference_ptr<CHierarchyObject2D>> objects;
    std::int32_t initialObject = 0;
    reference_ptr<CHierarchyObject2D> widgetStore;
    bool startCollapsed = false;
    float switchDuration = 1.0f;
    std::int32_t currentPosition = 0;
    bool started = false;
    std::vector<std::int32_t> validObjects;

private:
    std::shared_ptr<CHierarchyObject2D> SymbolAt(std::int32_t index) const;
    void Post(const char* fieldName);
    // The end of a switch: the flags down, then the two events.
    void EndSwitch();
    void EndUnanimatedSwitch();
    void ReleaseDrag(const vec2& point, const vec2& velocity);
    vec2 ToField(const vec2& world) const { return WorldToLocal(world, true); }

    std::int32_t previousPosition_ = 0;
    bool busy_ = false;
    float switchTimer_ = 0.0f;
    bool switching_ = false;
    bool endPending_ = false;
    bool dragging_ = false;
    vec2 dragStart_{};
    float dragStartOffset_ = 0.0f;
    vec2 lastVelocity_{};
    bool fling_ = false;
    float flingStartOffset_ = 0.0f;
    float flingSpeed_ = 0.0f;
    float flingElapsed_ = 0.0f;
    float flingDirection_ = 1.0f;
};

} // namespace Velto
