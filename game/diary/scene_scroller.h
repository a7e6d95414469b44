#pragma once
// CSceneScroller: a widget as large as a scrollable part of a scene; the player drags it to
// look around, and when the drag ends it glides back to where the first drag began, or
// centres its target. Scripts centre it on an object and wait for the end of the glide with
// CSetSceneScrollerAction. The glide is a fraction of the remaining way each frame.
#include "reflection/reference_ptr.h"
#include "scripting/action_logic.h"
#include "widgets/widget.h"

#include <cstdint>
#include <memory>

namespace Velto {

class CHierarchyObject2D;
struct SEventCallInfo;

class CSceneScroller : public CWidget {
public:
    static constexpr const char* kOnScrollFinished = "OnScrollFinished";
    // "Duration" as the glide uses it: far from the goal each frame covers (1.3 - countdown)/5
    // of the way, which must stay positive.
    static constexpr float kLongestDuration = 1.25f;
    static constexpr float kShortestDuration = 0.001f;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    CSceneScroller();
    ~CSceneScroller() override;

    void Update(float seconds) override;
    void OnEnter() override;
    void OnLeave() override;
    void Destroy() override;
    void OnGestureBegan(const std::shared_ptr<CHierarchyObject>& widget, const SGestureEventInfo& event) override;
    void OnGestureChanged(const std::shared_ptr<CHierarchyObject>& widget, const SGestureEventInfo& event) override;
    void OnGestureEnded(const std::shared_ptr<CHierarchyObject>& widget, const SGestureEventInfo& event) override;
    void OnGestureCancelled(const std::shared_ptr<CHierarchyObject>& widget, const SGestureEventInfo& event) override;

    void AutocenterScreen();
    void StartAutocenter(bool fireFinished);
    // Glides so that the absolute point (x, y) comes to the middle of the screen.
    void CenterOnPoint(bool fireFinished, float x, float y);
    void DisableInput();
    void EnableInput();
    void DisableConstant() { constantAutocenter = false; }
    void EnableConstant() { constantAutocenter = true; }
    void DragTo(float x, float y, float xFactor, float yFactor);
    // Moves by (dx, dy) kept inside the borders of the visible rectangle (left, top, right,
    // bottom); true when the glide is over: the goal within a unit, or a border holds it.
    bool MoveClamped(float dx, float dy, float left, float top, float right, float bottom);
    vec2 GetGameSize() const;

    bool IsInputRegistered() const { return inputRegistered_; }
    bool IsDragging() const { return dragging_; }
    bool IsCentering() const { return centering_; }
    const vec2& GetGoal() const { return goal_; }

    reference_ptr<CHierarchyObject2D> autocenterTarget;
    float duration = 1.0f;
    float scrollRangeMultiplier = 2.0f;
    bool enableScrolling = true;
    bool constantAutocenter = false;

private:
    bool InResourceScan() const;
    void RegisterInput(bool skip);
    bool DragBlocked(const std::shared_ptr<CHierarchyObject>& widget, const SGestureEventInfo& event) const;
    void EndDrag();
    void FireFinishedIfPending();
    float UsedDuration() const;

    bool inputRegistered_ = false;
    bool centering_ = false;
    bool dragging_ = false;
    bool finishPending_ = false;
    float countdown_ = 0.0f;
    vec2 goal_{0.0f, 0.0f};
    vec2 lastPointer_{0.0f, 0.0f};
};

class CSetSceneScrollerAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool Execute() override;
    void OnActionEnded(const SEventCallInfo& info);

    reference_ptr<CSceneScroller> targetScroller;
    reference_ptr<CWidget> targetWidget;
    bool disableScrolling = false;
    // 0 leaves "Constant Autocenter" as it is, 1 turns it on, 2 off.
    std::int32_t autoScrolling = 0;
};

} // namespace Velto
