/*
 * Turns input into short text, so a test can compare what went into the input service with what
 * came out. Describe renders low-level events, and RecordingWidgetsInputManager logs the calls it
 * receives in a similar form, both using Point for positions. Key, character, pointer, wheel and
 * refresh calls share one ordered log, while roots, grabs, resets and forgotten widgets are kept
 * apart from it. CountingTouchReports works on its own, replacing the current engine core for as
 * long as it lives.
 */
#pragma once
// Stand-ins for the input road: a widgets input manager that records what the input service
// hands it, a touch-used hook that counts, and a one-line text form of low-level events.
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "input/input_types.h"
#include "support/event_reporter_double.h"
#include "input/widgets_input_manager.h"

namespace Velto::Test {

// Six significant digits are kept and trailing zeros dropped: 10.0 and 0.5 give "10,0.5", while
// 1000.001 gives "1000". Positions that differ by less than that compare equal as text.
inline std::string Point(const vec2& p) {
    char text[64];
    std::snprintf(text, sizeof(text), "%g,%g", p.x, p.y);
    return text;
}

// "move 10,20 m2 t5", "down 10,20 b0 m0 t5", "wheel 72 m0", "key+ 36 m2", "key- 14 m0",
// "char 97", "enter", "leave", "touch+ 0 100,100 t5" (phase: + begin, ~ move, - end, x cancel).
inline std::string Describe(const SLowLevelEvent& event) {
    // The time is read from the touch part for pointer moves and buttons as well, so a test that
    // builds such an event sets it there.
    const std::string time = " t" + std::to_string(event.touch.time);
    const std::string modifiers = " m" + std::to_string(event.modifiers);
    switch (event.kind) {
    case kEventTouch: {
        // Any phase other than begin, move or end is written as a cancel.
        const char* phase = event.touch.phase == kTouchBegin  ? "+"
                            : event.touch.phase == kTouchMove ? "~"
                            : event.touch.phase == kTouchEnd  ? "-"
                                                              : "x";
        return std::string("touch") + phase + " " + std::to_string(event.touch.id) + " " +
               Point(event.touch.position) + time;
    }
    case kEventPointerMove: return "move " + Point(event.position) + modifiers + time;
    case kEventButtonDown:
        return "down " + Point(event.position) + " b" + std::to_string(event.button) + modifiers + time;
    case kEventButtonUp:
        return "up " + Point(event.position) + " b" + std::to_string(event.button) + modifiers + time;
    case kEventWheel: {
        // Neither position nor time is written for a wheel event, so two events that differ only
        // in those give the same line.
        char text[32];
        std::snprintf(text, sizeof(text), "wheel %g", event.wheel);
        return text + modifiers;
    }
    case kEventPointerEnter: return "enter";
    case kEventPointerLeave: return "leave";
    case kEventKeyDown: return "key+ " + std::to_string(event.key) + modifiers;
    case kEventKeyUp: return "key- " + std::to_string(event.key) + modifiers;
    case kEventChar: return "char " + std::to_string(event.character);
    default: return "none";
    }
}

// Gives one line per event in the same order, unknown kinds included as "none", so indexes match
// the input.
inline std::vector<std::string> Describe(const std::vector<SLowLevelEvent>& events) {
    std::vector<std::string> lines;
    for (const SLowLevelEvent& event : events)
        lines.push_back(Describe(event));
    return lines;
}

class RecordingWidgetsInputManager final : public IWidgetsInputManager {
public:
    std::vector<std::string> calls;
    // Frame bracketing and resets are counted, not logged.
    int frames = 0;
    // Counts direct calls of Reset only; a RequestReset goes to its own counter, so a test can
    // tell an immediate reset from a deferred one.
    int resets = 0;
    int roots = 0;

    void OnKeyDown(std::int32_t key, std::int32_t modifiers) override {
        // The wording differs from Describe: the same key press reads "keydown 36 m2" here and
        // "key+ 36 m2" there, so the two logs cannot be compared line by line.
        calls.push_back("keydown " + std::to_string(key) + " m" + std::to_string(modifiers));
    }
    void OnKeyUp(std::int32_t key, std::int32_t modifiers) override {
        calls.push_back("keyup " + std::to_string(key) + " m" + std::to_string(modifiers));
    }
    void OnChar(std::int32_t character) override { calls.push_back("char " + std::to_string(character)); }
    void OnPointerDown(const vec2& position, std::int32_t button, std::int32_t modifiers) override {
        calls.push_back("down " + Point(position) + " b" + std::to_string(button) + " m" + std::to_string(modifiers));
    }
    void OnPointerUp(const vec2& position, std::int32_t button, std::int32_t modifiers) override {
        calls.push_back("up " + Point(position) + " b" + std::to_string(button) + " m" + std::to_string(modifiers));
    }
    void OnPointerMove(const vec2& position, std::int32_t modifiers) override {
        calls.push_back("move " + Point(position) + " m" + std::to_string(modifiers));
    }
    void OnWheel(const vec2& position, float delta, std::int32_t modifiers) override {
        char text[32];
        // The leading space parts the delta from the position, giving for example "wheel 10,20 72
        // m0". Describe leaves the position out.
        std::snprintf(text, sizeof(text), " %g", delta);
        calls.push_back("wheel " + Point(position) + text + " m" + std::to_string(modifiers));
    }
    void RefreshPointerOver(std::uint32_t time) override { calls.push_back("refresh t" + std::to_string(time)); }
    void SetRoot(const std::shared_ptr<IHierarchy>& root) override {
        // Held weakly, so the double does not keep a hierarchy alive and GetRoot returns null once
        // it is gone. Setting a null root is counted too.
        root_ = root;
        ++roots;
    }
    std::shared_ptr<IHierarchy> GetRoot() override { return root_.lock(); }
    void BeginFrame() override { ++frames; }
    // Does nothing, so the frame count is of frames begun, whether or not they were ended.
    void EndFrame() override {}
    void Reset() override { ++resets; }
    // Only the address is kept, and the widget may be destroyed afterwards; compare these pointers
    // but do not follow them.
    void ForgetWidget(const CHierarchyObject* widget) override { forgotten.push_back(widget); }
    void OnGestureTap(std::int32_t, const vec2&) override {}
    void OnGestureBegan(std::int32_t, SGestureEventInfo*) override {}
    void OnGestureChanged(std::int32_t, SGestureEventInfo*) override {}
    void OnGestureEnded(std::int32_t, SGestureEventInfo*) override {}
    void OnGestureCancelled(std::int32_t, SGestureEventInfo*) override {}
    void OnGestureRecognized(std::int32_t, SGestureEventInfo*) override {}
    void DispatchToTarget(std::int32_t, SGestureEventInfo*) override {}
    IActiveWidgetsFilter& GetFilter() override { return filter; }
    void AddInputListener(const std::shared_ptr<CHierarchyObject>&, const std::set<std::int32_t>&) override {}
    void RemoveInputListener(const CHierarchyObject*) override {}
    // Refuses each grab after noting it. The log shares ownership, so a widget listed there stays
    // alive as long as the entry does.
    bool GrabWidget(const std::shared_ptr<CHierarchyObject>& widget) override {
        grabbed.push_back(widget);
        return false;
    }
    void RequestReset() override { ++cancelRequests; }
    // Hands out the same id each time, and sequences are never reported as tracked, so this double
    // cannot tell one sequence from another.
    std::int32_t BeginSequence(const vec2&, bool) override { return 0; }
    bool UpdateSequenceTarget(std::int32_t, const vec2&) override { return false; }
    void CollectSequenceGestures(std::int32_t, std::set<std::int32_t>&) override {}
    bool IsSequenceTracked(std::int32_t) override { return false; }
    void EndSequence(std::int32_t) override {}
    void DrawDebugInfo() override {}
    void GetActiveGestures(std::vector<std::shared_ptr<SActiveGesturesInfo>>& outGestures) override {
        // Appends without clearing, so whatever the caller already had in the vector stays in
        // front.
        outGestures.insert(outGestures.end(), activeGestures.begin(), activeGestures.end());
    }

    CActiveWidgetsFilter filter;
    // What GetActiveGestures hands out, and the count of RequestReset (the cancel of all
    // pointer input at the next update).
    std::vector<std::shared_ptr<SActiveGesturesInfo>> activeGestures;
    int cancelRequests = 0;
    std::vector<const CHierarchyObject*> forgotten;
    // The widgets handed a grab, in order.
    std::vector<std::shared_ptr<CHierarchyObject>> grabbed;

private:
    std::weak_ptr<IHierarchy> root_;
};

// An engine core of its own, current while it lives, whose reporter counts the touch reports.
class CountingTouchReports final {
public:
    // The earlier core is saved before the body installs this one, and the counter is attached
    // before the core becomes current. By then the members are built, although some are declared
    // further down.
    CountingTouchReports() : previous_(GetEngineCore()) {
        core_.eventReporter = reporter_;
        SetEngineCore(&core_);
    }
    // Puts back whatever was current at construction, so nested instances must end in reverse
    // order. If an outer one ended first, the inner one would later restore a core that no longer
    // exists.
    ~CountingTouchReports() { SetEngineCore(previous_); }
    CountingTouchReports(const CountingTouchReports&) = delete;
    CountingTouchReports& operator=(const CountingTouchReports&) = delete;
    int Reports() const { return reporter_->reports; }

private:
    struct Counter final : NullEventReporter {
        void ReportTouchUsed() override { ++reports; }
        int reports = 0;
    };
    NullEngineCore core_;
    // Kept under its concrete type because Reports reads the count directly, which the reporter's
    // base type does not offer.
    std::shared_ptr<Counter> reporter_ = std::make_shared<Counter>();
    IKyve* previous_;
};

} // namespace Velto::Test
