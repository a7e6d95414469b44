#pragma once
// CWidgetsInputManager: decides which objects of the current scene hear of the input service's
// events: the widget under or held by the pointer (through its proxy) and the registered input
// listeners. It is also the delegate the gesture recognizers report to.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "input/active_widgets_filter.h"
#include "input/gesture_event_info.h"
#include "input/high_input_events_listener.h"

namespace Velto {

class CHierarchy;
class CHierarchyObject;
class CInputEventsProxy;
class IHierarchy;
class IInput;

struct SActiveGesturesInfo {
    std::shared_ptr<CHierarchyObject> widget;
    std::set<std::int32_t> kinds;
};

class IWidgetsInputManager : public IHighInputEventsListener {
public:
    virtual IActiveWidgetsFilter& GetFilter() = 0;
    virtual void SetRoot(const std::shared_ptr<IHierarchy>& root) = 0;
    virtual std::shared_ptr<IHierarchy> GetRoot() = 0;
    // A second registration appends again; the kinds are the gestures the listener wants.
    virtual void AddInputListener(const std::shared_ptr<CHierarchyObject>& object,
                                  const std::set<std::int32_t>& kinds) = 0;
    virtual void RemoveInputListener(const CHierarchyObject* object) = 0;
    // Puts a widget expecting Grab on the cursor at the end of the frame.
    virtual bool GrabWidget(const std::shared_ptr<CHierarchyObject>& widget) = 0;
    // Hands the running grab to another widget (or back to the one that held it): the grab
    // goes on with it from the end of the frame.
    virtual bool TakeOverGrab(const std::shared_ptr<CHierarchyObject>& widget) { return GrabWidget(widget); }
    virtual void RequestReset() = 0;
    // Ignored while dispatching.
    virtual void ForgetWidget(const CHierarchyObject* widget) = 0;
    virtual void BeginFrame() = 0;
    virtual void EndFrame() = 0;
    // Deferred to EndFrame while dispatching.
    virtual void Reset() = 0;
    // The sequence a new touch joins (999 for the mouse, 123 for every finger); the first
    // touch of a sequence picks its target.
    virtual std::int32_t BeginSequence(const vec2& position, bool fromMouse) = 0;
    // Hit-tests again for a second drag; false only for an untracked sequence.
    virtual bool UpdateSequenceTarget(std::int32_t sequence, const vec2& position) = 0;
    // The gesture kinds the sequence's target and listeners want, narrowed by the filter.
    virtual void CollectSequenceGestures(std::int32_t sequence, std::set<std::int32_t>& kinds) = 0;
    virtual bool IsSequenceTracked(std::int32_t sequence) = 0;
    virtual void EndSequence(std::int32_t sequence) = 0;
    virtual void DrawDebugInfo() = 0;
    virtual void GetActiveGestures(std::vector<std::shared_ptr<SActiveGesturesInfo>>& outGestures) = 0;
};

// The engine core's input service's widgets input manager; empty without either.
std::shared_ptr<IWidgetsInputManager> GetEngineWidgetsInputManager();

class CWidgetsInputManager final : public IWidgetsInputManager {
public:
    // The mouse's own gesture sequence.
    static constexpr std::int32_t kMouseSequence = 999;
    static constexpr std::int32_t kTouchSequence = 123;

    CWidgetsInputManager();
    ~CWidgetsInputManager() override;

    void OnKeyDown(std::int32_t key, std::int32_t modifiers) override;
    void OnKeyUp(std::int32_t key, std::int32_t modifiers) override;
    void OnChar(std::int32_t character) override;
    void OnPointerDown(const vec2& position, std::int32_t button, std::int32_t modifiers) override;
    void OnPointerUp(const vec2& position, std::int32_t button, std::int32_t modifiers) override;
    void OnPointerMove(const vec2& position, std::int32_t modifiers) override;
    void OnWheel(const vec2& position, float delta, std::int32_t modifiers) override;
    void OnGestureTap(std::int32_t sequence, const vec2& position) override;
    void OnGestureBegan(std::int32_t sequence, SGestureEventInfo* event) override;
    void OnGestureChanged(std::int32_t sequence, SGestureEventInfo* event) override;
    void OnGestureEnded(std::int32_t sequence, SGestureEventInfo* event) override;
    void OnGestureCancelled(std::int32_t sequence, SGestureEventInfo* event) override;
    void OnGestureRecognized(std::int32_t sequence, SGestureEventInfo* event) override;
    void DispatchToTarget(std::int32_t sequence, SGestureEventInfo* event) override;
    void RefreshPointerOver(std::uint32_t time) override;

    IActiveWidgetsFilter& GetFilter() override { return filter_; }
    CActiveWidgetsFilter& GetActiveFilter() { return filter_; }
    void SetRoot(const std::shared_ptr<IHierarchy>& root) override;
    std::shared_ptr<IHierarchy> GetRoot() override { return root_.lock(); }
    void AddInputListener(const std::shared_ptr<CHierarchyObject>& object,
                          const std::set<std::int32_t>& kinds) override;
    void RemoveInputListener(const CHierarchyObject* object) override;
    bool GrabWidget(const std::shared_ptr<CHierarchyObject>& widget) override;
    void RequestReset() override;
    void ForgetWidget(const CHierarchyObject* widget) override;
    void BeginFrame() override { dispatching_ = true; }
    void EndFrame() override;
    void Reset() override;
    std::int32_t BeginSequence(const vec2& position, bool fromMouse) override;
    bool UpdateSequenceTarget(std::int32_t sequence, const vec2& position) override;
    void CollectSequenceGestures(std::int32_t sequence, std::set<std::int32_t>& kinds) override;
    bool IsSequenceTracked(std::int32_t sequence) override { return trackedSequences_.count(sequence) != 0; }
    void EndSequence(std::int32_t sequence) override;
    void DrawDebugInfo() override;
    void GetActiveGestures(std::vector<std::shared_ptr<SActiveGesturesInfo>>& outGestures) override;

    // The service whose pointer position, modifiers and key names the manager reads; without
    // one, the engine core's.
    void SetInputService(const std::weak_ptr<IInput>& input) { input_ = input; }
    // The debug text DrawDebugInfo writes, in order, without asking for the debug flags.
    std::vector<SDebugTextLine> GetDebugLines();
    // For the gesture stage and tests: a sequence and the proxy its gestures go to.
    void TrackSequence(std::int32_t sequence, const std::shared_ptr<CHierarchyObject>& target);
    std::shared_ptr<CHierarchyObject> GetPointerWidget() const;
    // The widget a sequence's gestures go to, or null.
    std::shared_ptr<CHierarchyObject> GetSequenceWidget(std::int32_t sequence) const;
    std::size_t GetListenerCount() const { return listeners_.size(); }

private:
    std::shared_ptr<IInput> LockInput() const;
    std::shared_ptr<CHierarchy> LockRoot() const;
    std::shared_ptr<CHierarchyObject> HitTest(const vec2& position) const;
    std::vector<std::shared_ptr<CHierarchyObject>> CollectListeners();
    std::shared_ptr<CInputEventsProxy> MakeProxy(const std::shared_ptr<CHierarchyObject>& widget);
    std::shared_ptr<CInputEventsProxy> TargetOf(std::int32_t sequence) const;
    void ReleasePointerProxy();
    void MouseGrab(const vec2& position, std::int32_t button, std::int32_t modifiers, bool fast);
    void ReportGesture(std::int32_t sequence, SGestureEventInfo& event);
    void AppendProxyLines(std::vector<SDebugTextLine>& lines, const CInputEventsProxy& proxy,
                          std::int32_t sequence) const;

    CActiveWidgetsFilter filter_;
    std::vector<std::weak_ptr<CHierarchyObject>> listeners_;
    std::map<std::weak_ptr<CHierarchyObject>, std::set<std::int32_t>, std::owner_less<>> listenerKinds_;
    std::set<std::int32_t> trackedSequences_;
    std::map<std::int32_t, std::vector<std::weak_ptr<CHierarchyObject>>> sequenceListeners_;
    std::map<std::int32_t, std::shared_ptr<CInputEventsProxy>> sequenceTargets_;
    std::weak_ptr<IHierarchy> root_;
    std::shared_ptr<CInputEventsProxy> pointerProxy_;
    SGrabGestureEventInfo mouseGrab_;
    bool resetRequested_ = false;
    std::shared_ptr<CHierarchyObject> pendingGrab_;
    bool dispatching_ = false;
    std::weak_ptr<IInput> input_;
};

} // namespace Velto
