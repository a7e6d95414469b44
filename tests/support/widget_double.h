#pragma once
// A widget that records what the hierarchy and the input layer tell it: the real CWidget with
// a settable hit band (left <= x < right, 0 <= y < 100), visibility, enabled state and expected
// gestures, logging the broadcast input, pointer calls and gesture handlers it gets. Registered
// by each suite that uses it (VELTO_RTTI_CLASS(CRecordingWidget, CWidget, "CRecordingWidget", 0)).
#include "core/value_text.h"
#include "input/gesture_event_info.h"
#include "widgets/widget.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Velto::Test {

class CRecordingWidget : public CWidget {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    bool ContainsPoint(const vec2& point) const override {
        return point.x >= left && point.x < right && point.y >= 0.0f && point.y < 100.0f;
    }
    bool IsVisible() const override { return visible; }
    bool IsEnabled() const override { return enabled; }
    bool IsInputEnabled() const override { return inputEnabled; }

    bool KeyDown(std::int32_t key) override { return Record("down " + std::to_string(key)); }
    bool KeyUp(std::int32_t key) override { return Record("up " + std::to_string(key)); }
    bool Char(std::uint32_t character) override { return Record("char " + std::to_string(character)); }

    void MouseEnter(const std::shared_ptr<CHierarchyObject>&, const vec2&) override { Log("enter"); }
    void MouseLeave(const std::shared_ptr<CHierarchyObject>&) override {
        broadcasts.push_back("mouse leave");
        Log("leave");
    }
    void MouseMoveOver(const vec2& position) override { Log("over " + Vec2ToString(position)); }
    void MouseButtonDown(std::int32_t key) override { Log("button down " + std::to_string(key)); }
    void MouseButtonUp(std::int32_t key) override { Log("button up " + std::to_string(key)); }
    void MouseClick(std::int32_t button, const vec2&) override {
        Log("click " + std::to_string(button));
        if (onClick)
            onClick();
    }
    void MouseWheel(float delta, std::int32_t) override { Log("wheel " + std::to_string(static_cast<int>(delta))); }
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override {
        kinds.insert(expectedGestures.begin(), expectedGestures.end());
    }
    std::int32_t GetGestureMode() const override { return gestureMode; }

    void HandleDragStart(SDragGestureEventInfo& event) override {
        Log("drag start");
        if (dragRenderGroup)
            event.renderGroup = *dragRenderGroup;
    }
    void HandleDragEnd(SDragGestureEventInfo&) override { Log("drag end"); }
    void HandleDragCancel(SDragGestureEventInfo&) override { Log("drag cancel"); }
    void ObjectDragEnter(const std::shared_ptr<CHierarchyObject>& dragged, SDragGestureEventInfo&) override {
        Log("drag enter " + dragged->GetName());
    }
    void ObjectDragMove(const std::shared_ptr<CHierarchyObject>&, SDragGestureEventInfo&) override { Log("drag over"); }
    bool ObjectDragLeave(const std::shared_ptr<CHierarchyObject>&, SDragGestureEventInfo&) override {
        Log("drag leave");
        return false;
    }
    bool ObjectDragDrop(const std::shared_ptr<CHierarchyObject>& dragged, SDragGestureEventInfo&) override {
        Log("drop " + dragged->GetName());
        return acceptsDrop;
    }
    void HandleGrabStart(SGrabGestureEventInfo& event) override { Log(event.fast ? "fast grab start" : "grab start"); }
    void HandleGrabEnd(SGrabGestureEventInfo& event) override {
        Log(event.keepGrabbing ? "grab end, keeps grabbing" : "grab end");
        event.keepGrabbing = event.keepGrabbing || keepGrabbing;
    }
    void HandleGrabCancel(SGrabGestureEventInfo&) override { Log("grab cancel"); }
    void HandleSimpleTouchCancel(SGestureEventInfo&) override { Log("touch cancel"); }
    void HandleZoomStart(SPinchGestureEventInfo& event) override {
        Log("zoom start from " + Vec2ToString(event.startScale));
        CWidget::HandleZoomStart(event);
    }
    void HandleRotateStart(SRotationGestureEventInfo& event) override {
        Log("rotate start from " + std::to_string(static_cast<int>(event.startRotation * 100.0f)));
        CWidget::HandleRotateStart(event);
    }

    float left = 0.0f;
    float right = 100.0f;
    bool visible = true;
    bool enabled = true;
    bool inputEnabled = true;
    // What every broadcast answers.
    bool handles = false;
    // The CWidget default expects a tap.
    std::set<std::int32_t> expectedGestures{0};
    std::function<void()> onClick;
    // What a drop answers, and the group the drag start handler sets.
    bool acceptsDrop = false;
    std::optional<std::int32_t> dragRenderGroup;
    // Gesture options (bit 0: no fast grab), and whether a grab's end keeps grabbing.
    std::int32_t gestureMode = 0;
    bool keepGrabbing = false;
    std::vector<std::string> broadcasts;
    // Pointer and gesture calls, each "<name> <call>"; shared by the widgets of a test when set.
    std::vector<std::string>* log = nullptr;
    std::vector<std::string> calls;

private:
    bool Record(std::string call) {
        broadcasts.push_back(std::move(call));
        return handles;
    }
    void Log(const std::string& call) {
        calls.push_back(call);
        if (log != nullptr)
            log->push_back(GetName() + " " + call);
    }
};

} // namespace Velto::Test
