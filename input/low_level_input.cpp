/*
 * Gathers raw input calls into a queue of event records, which the frame code empties in one step.
 * The handlers for keys, pointer, wheel and touches build a record and pass it to QueueEvent,
 * which drops it while input is disabled, or else takes the lock and merges or appends it. While a
 * simulation is on, the record is appended first and may then be rewritten, removed or followed by
 * made-up touches. Deactivation disables queueing at once; after it, activation must be followed
 * by ResumeIfPending before events are accepted again.
 */
#include "input/low_level_input.h"

#include "core/clock.h"
#include "core/kyve_interface.h"
#include "input/input.h"
#include "input/cheat_mode_hook.h"
#include "input/low_level_input_source.h"

namespace Velto {

namespace {

// A mode has two halves: the low four bits pick the simulation, the high four say what becomes of
// the raw event. Mode 0x42 simulates touches and also keeps the raw events they were made from.
constexpr std::int32_t kSimulateTouchWithMouse = 2;
constexpr std::int32_t kDropUnhandled = 0x10;
constexpr std::int32_t kKeepHandled = 0x40;

// Device keys 1 to 4 of the touch simulation.
constexpr std::int32_t kKeyHome = 26;
constexpr std::int32_t kKeyPageUp = 24;
constexpr std::int32_t kKeyPageDown = 25;
constexpr std::int32_t kKeyEnd = 27;
constexpr std::int32_t kKeyDigit0 = 62;
constexpr std::int32_t kKeyDigit9 = 71;

SLowLevelEvent MakeEvent(std::int32_t kind) {
    SLowLevelEvent event;
    event.kind = kind;
    return event;
}

SLowLevelEvent MakeTouch(std::int32_t id, const vec2& position, std::int32_t phase, std::uint32_t time) {
    SLowLevelEvent event = MakeEvent(kEventTouch);
    event.touch.id = id;
    event.touch.position = position;
    event.touch.phase = phase;
    event.touch.time = time;
    return event;
}

vec2 Add(const vec2& a, const vec2& b) { return {a.x + b.x, a.y + b.y}; }
vec2 Subtract(const vec2& a, const vec2& b) { return {a.x - b.x, a.y - b.y}; }

} // namespace

CLowLevelInput::CLowLevelInput(std::weak_ptr<IInput> service) : service_(std::move(service)) {}

void CLowLevelInput::OnSourceChanged() {
    if (auto service = service_.lock())
        service->ConnectSource();
}

void CLowLevelInput::OnKeyDown(std::int32_t key, std::int32_t modifiers) {
    SLowLevelEvent event = MakeEvent(kEventKeyDown);
    event.key = key;
    event.modifiers = modifiers;
    QueueEvent(event);
}

void CLowLevelInput::OnKeyUp(std::int32_t key, std::int32_t modifiers) {
    SLowLevelEvent event = MakeEvent(kEventKeyUp);
    event.key = key;
    event.modifiers = modifiers;
    QueueEvent(event);
}

void CLowLevelInput::OnChar(std::int32_t character) {
    SLowLevelEvent event = MakeEvent(kEventChar);
    event.character = character;
    QueueEvent(event);
}

void CLowLevelInput::OnPointerDown(const vec2& position, std::int32_t button, std::int32_t modifiers) {
    // The move goes first so that the pointer is at the pressed point before the button changes.
    // Outside a simulation it merges with a move already at the tail.
    OnPointerMove(position, modifiers);
    SLowLevelEvent event = MakeEvent(kEventButtonDown);
    event.position = position;
    event.button = button;
    event.modifiers = modifiers;
    // The service turns left-button events into touches and takes their velocity from this time.
    event.touch.time = GetMillisecondsSinceStart();
    QueueEvent(event);
}

void CLowLevelInput::OnPointerUp(const vec2& position, std::int32_t button, std::int32_t modifiers) {
    OnPointerMove(position, modifiers);
    SLowLevelEvent event = MakeEvent(kEventButtonUp);
    event.position = position;
    event.button = button;
    event.modifiers = modifiers;
    event.touch.time = GetMillisecondsSinceStart();
    QueueEvent(event);
}

void CLowLevelInput::OnPointerMove(const vec2& position, std::int32_t modifiers) {
    SLowLevelEvent event = MakeEvent(kEventPointerMove);
    event.position = position;
    event.modifiers = modifiers;
    event.touch.time = GetMillisecondsSinceStart();
    QueueEvent(event);
}

void CLowLevelInput::OnWheel(float delta, std::int32_t modifiers) {
    SLowLevelEvent event = MakeEvent(kEventWheel);
    event.wheel = delta;
    event.modifiers = modifiers;
    QueueEvent(event);
}

void CLowLevelInput::OnPointerEnter() { QueueEvent(MakeEvent(kEventPointerEnter)); }

void CLowLevelInput::OnPointerLeave() { QueueEvent(MakeEvent(kEventPointerLeave)); }

void CLowLevelInput::QueueTouch(std::int32_t id, const vec2& position, std::int32_t phase) {
    QueueEvent(MakeTouch(id, position, phase, GetMillisecondsSinceStart()));
}

void CLowLevelInput::OnTouchBegin(std::int32_t id, const vec2& position, bool) { QueueTouch(id, position, kTouchBegin); }
void CLowLevelInput::OnTouchEnd(std::int32_t id, const vec2& position, bool) { QueueTouch(id, position, kTouchEnd); }
void CLowLevelInput::OnTouchMove(std::int32_t id, const vec2& position, bool) { QueueTouch(id, position, kTouchMove); }
void CLowLevelInput::OnTouchCancel(std::int32_t id, const vec2& position, bool) {
    QueueTouch(id, position, kTouchCancel);
}

void CLowLevelInput::OnActivated() {
    if (IKyve* core = GetEngineCore())
        core->SetActive(true);
    // Only a request: ResumeIfPending acts on it, so after a deactivation input arriving before
    // then is still dropped.
    resumePending_ = true;
}

void CLowLevelInput::OnDeactivated() {
    if (IKyve* core = GetEngineCore())
        core->SetActive(false);
    enabled_ = false;
    // Without this, an activation followed by a deactivation before the next frame would switch
    // queueing back on while inactive.
    resumePending_ = false;
}

bool CLowLevelInput::IsCheatMode() {
    const ICheatModeHook* hook = GetCheatModeHook();
    return hook != nullptr && hook->IsCheatMode();
}

void CLowLevelInput::TakeEvents(std::vector<SLowLevelEvent>& outEvents) {
    std::lock_guard<std::mutex> guard(lock_);
    // After the swap this vector is the queue, so old records left in it would be delivered again
    // next time. Clearing keeps its capacity for the coming events.
    outEvents.clear();
    outEvents.swap(queue_);
}

void CLowLevelInput::ResumeIfPending() {
    if (!resumePending_)
        return;
    enabled_ = true;
    resumePending_ = false;
}

std::int32_t CLowLevelInput::SimulationMode() {
    const std::shared_ptr<IInput> service = service_.lock();
    return service ? service->GetSimulationMode() : 0;
}

void CLowLevelInput::QueueEvent(const SLowLevelEvent& event) {
    if (!enabled_)
        return;
    std::lock_guard<std::mutex> guard(lock_);
    // Asked of the service only while a simulation is on; a service that is gone simulates nothing.
    const std::int32_t mode = simulationMode_.load(std::memory_order_relaxed) != 0 ? SimulationMode() : 0;
    if (mode == 0) {
        // The tail merge, without the append it would undo.
        if (queue_.empty() || !MergeInto(queue_.back(), event))
            queue_.push_back(event);
        return;
    }
    queue_.push_back(event);
    const std::int32_t simulation = mode & 0x0F;
    // These simulations leave the event exactly as it came, merging included.
    if (simulation == 4 || simulation == 8)
        return;
    const std::size_t index = queue_.size() - 1;
    bool removed = false;
    const bool handled = simulation == kSimulateTouchWithMouse && SimulateTouch(index, removed);
    const std::int32_t kept = mode & 0xF0;
    // An unhandled event has had nothing removed and nothing added after it, so index still names
    // it. With 0x40 the raw event goes behind the touches made from it.
    if (kept == kDropUnhandled && !handled && !removed)
        queue_.erase(queue_.begin() + static_cast<std::ptrdiff_t>(index));
    else if (kept == kKeepHandled && handled)
        queue_.push_back(event);
    MergeTail();
}

bool CLowLevelInput::SimulateTouch(std::size_t index, bool& removed) {
    vec2 centre;
    if (auto service = service_.lock())
        if (auto source = service->GetSource()) {
            vec2 size = source->GetWindowSize();
            centre = {size.x / 2.0f, size.y / 2.0f};
        }
    auto remove = [&] {
        queue_.erase(queue_.begin() + static_cast<std::ptrdiff_t>(index));
        removed = true;
    };
    // In an 800 by 600 window a press at (300, 200) puts the second touch at (500, 400), an offset
    // of (200, 200). Moving to (310, 200) then gives (490, 400) when mirrored, like a pinch, and
    // (510, 400) when offset, like two fingers dragging side by side.
    auto secondTouchAt = [&](const vec2& position) {
        return secondTouch_ == SecondTouch::Mirrored ? Subtract(Add(centre, centre), position)
                                                     : Add(position, secondTouchOffset_);
    };
    const std::uint32_t now = GetMillisecondsSinceStart();
    // This reference dies as soon as queue_ grows or loses a record. The cases therefore copy what
    // they need and finish writing before calling remove or push_back.
    SLowLevelEvent& record = queue_[index];
    switch (record.kind) {
    case kEventButtonDown:
    case kEventButtonUp: {
        // Other buttons make no touch. They still count as handled, so mode 0x42 puts the raw
        // event back.
        if (record.button != kMouseButtonLeft) {
            remove();
            return true;
        }
        const bool down = record.kind == kEventButtonDown;
        const vec2 position = record.position;
        const std::int32_t modifiers = record.modifiers;
        record.kind = kEventTouch;
        record.touch.id = 0;
        record.touch.phase = down ? kTouchBegin : kTouchEnd;
        record.touch.position = position;
        record.touch.time = now;
        held_ = down;
        if (down) {
            // The whole value is compared: Control and Shift together (6) start no second touch.
            if (modifiers == kModifierControl || modifiers == kModifierShift) {
                secondTouch_ = modifiers == kModifierControl ? SecondTouch::Mirrored : SecondTouch::Offset;
                const vec2 mirror = Subtract(Add(centre, centre), position);
                secondTouchOffset_ = Subtract(mirror, position);
                queue_.push_back(MakeTouch(1, mirror, kTouchBegin, now));
            }
        } else if (secondTouch_ != SecondTouch::None) {
            // The release does not look at the modifiers, so a second touch ends even if Control
            // or Shift was let go during the drag. Its position is worked out before the state is
            // cleared.
            queue_.push_back(MakeTouch(1, secondTouchAt(position), kTouchEnd, now));
            secondTouch_ = SecondTouch::None;
        }
        return true;
    }
    case kEventPointerMove: {
        // A finger cannot hover: without a held button there is no touch to move.
        if (!held_) {
            remove();
            return true;
        }
        const vec2 position = record.position;
        record.kind = kEventTouch;
        record.touch.id = 0;
        record.touch.phase = kTouchMove;
        record.touch.position = position;
        record.touch.time = now;
        if (secondTouch_ != SecondTouch::None)
            queue_.push_back(MakeTouch(1, secondTouchAt(position), kTouchMove, now));
        return true;
    }
    case kEventWheel:
    case kEventPointerEnter:
    case kEventPointerLeave: remove(); return true;
    case kEventKeyDown:
        if (record.key == kKeyDigit0) {
            remove();
            queue_.push_back(MakeTouch(2, {100.0f, 100.0f}, kTouchBegin, now));
            queue_.push_back(MakeTouch(2, {100.0f, 100.0f}, kTouchEnd, now));
            return true;
        }
        if (record.key == kKeyDigit9) {
            remove();
            // The phase is the outer loop, so all four touches, at 100, 110, 120 and 130 on both
            // axes, are down together before the first one ends.
            for (std::int32_t phase : {kTouchBegin, kTouchEnd})
                for (std::int32_t id = 0; id < 4; ++id) {
                    const float at = 100.0f + 10.0f * static_cast<float>(id);
                    queue_.push_back(MakeTouch(id, {at, at}, phase, now));
                }
            return true;
        }
        [[fallthrough]];
    case kEventKeyUp:
        // The press and the release are rewritten alike, so the service sees a matching pair.
        // Codes 131 to 134 are the last four of its key table and come from no Windows key.
        switch (record.key) {
        case kKeyHome: record.key = 131; return true;
        case kKeyPageUp: record.key = 132; return true;
        case kKeyPageDown: record.key = 133; return true;
        case kKeyEnd: record.key = 134; return true;
        default: return false;
        }
    default: return false;
    }
}

// The earlier record keeps its place and takes the newest position. Three moves of touch 5 at
// times 10, 12 and 15 leave one record with time 15. Begins and ends are never merged, so no phase
// is lost.
bool CLowLevelInput::MergeInto(SLowLevelEvent& before, const SLowLevelEvent& last) {
    if (last.kind == kEventTouch && before.kind == kEventTouch && last.touch.phase == kTouchMove &&
        before.touch.phase == kTouchMove && last.touch.id == before.touch.id) {
        before.touch.position = last.touch.position;
        before.touch.time = last.touch.time;
        return true;
    }
    if (last.kind == kEventPointerMove && before.kind == kEventPointerMove) {
        before.position = last.position;
        before.modifiers = last.modifiers;
        return true;
    }
    return false;
}

void CLowLevelInput::MergeTail() {
    if (queue_.size() >= 2 && MergeInto(queue_[queue_.size() - 2], queue_.back()))
        queue_.pop_back();
}

} // namespace Velto
