#pragma once
// ILowLevelInput: what an input source calls for every raw input. CLowLevelInput turns each
// call into one low-level event and appends it to a locked queue that the input service takes
// once per frame. On the way in it applies the touch simulation of the service's simulation
// mode and merges consecutive moves.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "input/input_types.h"

namespace Velto {

class IInput;

class ILowLevelInput {
public:
    virtual ~ILowLevelInput() = default;
    // The service connects its source again.
    virtual void OnSourceChanged() = 0;
    virtual void OnKeyDown(std::int32_t key, std::int32_t modifiers) = 0;
    virtual void OnKeyUp(std::int32_t key, std::int32_t modifiers) = 0;
    // A Unicode code point.
    virtual void OnChar(std::int32_t character) = 0;
    // Each queues a move to the position first.
    virtual void OnPointerDown(const vec2& position, std::int32_t button, std::int32_t modifiers) = 0;
    virtual void OnPointerUp(const vec2& position, std::int32_t button, std::int32_t modifiers) = 0;
    virtual void OnPointerMove(const vec2& position, std::int32_t modifiers) = 0;
    virtual void OnWheel(float delta, std::int32_t modifiers) = 0;
    virtual void OnPointerEnter() = 0;
    virtual void OnPointerLeave() = 0;
    // The primary flag is not kept.
    virtual void OnTouchBegin(std::int32_t id, const vec2& position, bool primary) = 0;
    virtual void OnTouchEnd(std::int32_t id, const vec2& position, bool primary) = 0;
    virtual void OnTouchMove(std::int32_t id, const vec2& position, bool primary) = 0;
    virtual void OnTouchCancel(std::int32_t id, const vec2& position, bool primary) = 0;
    // The engine core's activation follows; queueing stops at once on deactivation and
    // resumes in the first frame after activation.
    virtual void OnActivated() = 0;
    virtual void OnDeactivated() = 0;
    virtual bool IsCheatMode() = 0;
};

class CLowLevelInput final : public ILowLevelInput {
public:
    // The service gives the simulation mode and the window size; it may go first.
    explicit CLowLevelInput(std::weak_ptr<IInput> service);

    void OnSourceChanged() override;
    void OnKeyDown(std::int32_t key, std::int32_t modifiers) override;
    void OnKeyUp(std::int32_t key, std::int32_t modifiers) override;
    void OnChar(std::int32_t character) override;
    void OnPointerDown(const vec2& position, std::int32_t button, std::int32_t modifiers) override;
    void OnPointerUp(const vec2& position, std::int32_t button, std::int32_t modifiers) override;
    void OnPointerMove(const vec2& position, std::int32_t modifiers) override;
    void OnWheel(float delta, std::int32_t modifiers) override;
    void OnPointerEnter() override;
    void OnPointerLeave() override;
    void OnTouchBegin(std::int32_t id, const vec2& position, bool primary) override;
    void OnTouchEnd(std::int32_t id, const vec2& position, bool primary) override;
    void OnTouchMove(std::int32_t id, const vec2& position, bool primary) override;
    void OnTouchCancel(std::int32_t id, const vec2& position, bool primary) override;
    void OnActivated() override;
    void OnDeactivated() override;
    // The profile manager's cheat flag, through the hook it installs; false without one.
    bool IsCheatMode() override;

    // Under the lock: the caller's list is emptied and swapped with the queue.
    void TakeEvents(std::vector<SLowLevelEvent>& outEvents);
    void ResumeIfPending();
    bool IsEnabled() const { return enabled_; }
    // The service's simulation mode, handed down whenever it changes, so queueing an event
    // asks the service only while a simulation is on.
    void SetSimulationMode(std::int32_t mode) { simulationMode_.store(mode, std::memory_order_relaxed); }

private:
    enum class SecondTouch { None, Mirrored, Offset };

    void QueueEvent(const SLowLevelEvent& event);
    std::int32_t SimulationMode();
    void QueueTouch(std::int32_t id, const vec2& position, std::int32_t phase);
    // The mouse-to-touch simulation of the record at index; true when it handled it.
    bool SimulateTouch(std::size_t index, bool& removed);
    void MergeTail();
    // Folds `last` into `before` when the two are consecutive moves of the same pointer.
    static bool MergeInto(SLowLevelEvent& before, const SLowLevelEvent& last);

    std::weak_ptr<IInput> service_;
    std::vector<SLowLevelEvent> queue_;
    std::mutex lock_;
    std::atomic<std::int32_t> simulationMode_{0};
    bool enabled_ = true;
    bool resumePending_ = false;
    // The simulation's state lives as long as the queue, whatever the mode does.
    bool held_ = false;
    vec2 secondTouchOffset_;
    SecondTouch secondTouch_ = SecondTouch::None;
};

} // namespace Velto
