// The input road per frame: 1,000 pointer moves queued through the low-level queue (a time
// stamp, a lock and the merge of consecutive moves per event), then the frame's dispatch of
// 1,000 events that do not merge to a counting manager. Each beside the same records stamped
// and merged into an std::vector under a plain std::mutex, and handed to the same manager from
// that vector with their positions mapped to the game's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "core/clock.h"
#include "input/input_types.h"
#include "input/low_level_input.h"
#include "input/new_input.h"
#include "input/widgets_input_manager.h"

#include "bench/allocation_count.h"

namespace Velto {
namespace {

constexpr int kEventsPerFrame = 1000;

class CountingManager final : public IWidgetsInputManager {
public:
    std::uint64_t events = 0;
    void OnKeyDown(std::int32_t, std::int32_t) override { ++events; }
    void OnKeyUp(std::int32_t, std::int32_t) override { ++events; }
    void OnChar(std::int32_t) override { ++events; }
    void OnPointerDown(const vec2&, std::int32_t, std::int32_t) override { ++events; }
    void OnPointerUp(const vec2&, std::int32_t, std::int32_t) override { ++events; }
    void OnPointerMove(const vec2&, std::int32_t) override { ++events; }
    void OnWheel(const vec2&, float, std::int32_t) override { ++events; }
    void RefreshPointerOver(std::uint32_t) override {}
    void SetRoot(const std::shared_ptr<IHierarchy>&) override {}
    std::shared_ptr<IHierarchy> GetRoot() override { return nullptr; }
    void BeginFrame() override {}
    void EndFrame() override {}
    void Reset() override {}
    void ForgetWidget(const CHierarchyObject*) override {}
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
    bool GrabWidget(const std::shared_ptr<CHierarchyObject>&) override { return false; }
    void RequestReset() override {}
    std::int32_t BeginSequence(const vec2&, bool) override { return 0; }
    bool UpdateSequenceTarget(std::int32_t, const vec2&) override { return false; }
    void CollectSequenceGestures(std::int32_t, std::set<std::int32_t>&) override {}
    bool IsSequenceTracked(std::int32_t) override { return false; }
    void EndSequence(std::int32_t) override {}
    void DrawDebugInfo() override {}
    void GetActiveGestures(std::vector<std::shared_ptr<SActiveGesturesInfo>>&) override {}

    CActiveWidgetsFilter filter;
};

// The same records stamped and appended under a plain lock, the usual C++ way; a move right
// after a move only updates it.
struct ReferenceQueue {
    std::mutex lock;
    std::vector<SLowLevelEvent> events;
    void Append(SLowLevelEvent event) {
        event.touch.time = GetMillisecondsSinceStart();
        std::lock_guard<std::mutex> guard(lock);
        if (!events.empty() && events.back().kind == kEventPointerMove && event.kind == kEventPointerMove) {
            events.back().position = event.position;
            events.back().modifiers = event.modifiers;
            return;
        }
        events.push_back(event);
    }
};

// The service's mapping of window pixels to the game's: offset, scale, the clamp and the
// active-rectangle test, with its default values.
struct ReferenceMapping {
    vec2 offset{0.0f, 0.0f};
    vec2 scale{1.0f, 1.0f};
    vec2 minimum{-100000.0f, -100000.0f};
    vec2 maximum{100000.0f, 100000.0f};
    bool inside = false;
    vec2 Map(const vec2& p) {
        vec2 q{(p.x - offset.x) * scale.x, (p.y - offset.y) * scale.y};
        inside = q.x >= minimum.x && q.y >= minimum.y && q.x < maximum.x && q.y < maximum.y;
        q.x = std::max(std::min(q.x, maximum.x), minimum.x);
        q.y = std::max(std::min(q.y, maximum.y), minimum.y);
        return q;
    }
};

SLowLevelEvent Move(int i) {
    SLowLevelEvent event;
    event.kind = kEventPointerMove;
    event.position = {static_cast<float>(i % 1024), static_cast<float>(i % 768)};
    return event;
}

template <class F>
double NanosecondsPerEvent(int frames, F&& frame) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i)
        frame();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return std::chrono::duration<double, std::nano>(elapsed).count() / (static_cast<double>(frames) * kEventsPerFrame);
}

void ReportAgainst(benchmark::State& state, double oursNs, double referenceNs) {
    state.counters["ours_ns_per_event"] = oursNs;
    state.counters["reference_ns_per_event"] = referenceNs;
    state.counters["ours_over_reference"] = oursNs / referenceNs;
}

struct Service {
    std::shared_ptr<CountingManager> manager = std::make_shared<CountingManager>();
    std::shared_ptr<CNewInput> input = std::make_shared<CNewInput>();
    Service() { input->Init(input, manager); }
};

void BM_QueueMoves(benchmark::State& state) {
    Service service;
    CLowLevelInput& queue = *service.input->GetLowLevelInput();
    std::vector<SLowLevelEvent> taken;
    auto ours = [&] {
        for (int i = 0; i < kEventsPerFrame; ++i)
            queue.OnPointerMove(Move(i).position, 0);
        queue.TakeEvents(taken);
    };
    ReferenceQueue reference;
    auto plain = [&] {
        for (int i = 0; i < kEventsPerFrame; ++i)
            reference.Append(Move(i));
        reference.events.clear();
    };
    for (auto _ : state)
        ours();
    const int frames = 2000;
    ReportAgainst(state, NanosecondsPerEvent(frames, ours), NanosecondsPerEvent(frames, plain));
    state.counters["queued_per_frame"] = static_cast<double>(taken.size());
}
BENCHMARK(BM_QueueMoves);

void BM_DispatchEvents(benchmark::State& state) {
    Service service;
    CLowLevelInput& queue = *service.input->GetLowLevelInput();
    // Moves and wheel turns in turn: nothing merges, so the frame dispatches all of them.
    auto fill = [&] {
        for (int i = 0; i < kEventsPerFrame; i += 2) {
            queue.OnPointerMove(Move(i).position, 0);
            queue.OnWheel(72.0f, 0);
        }
    };
    // The reference's records go through its own plain queue each frame, as ours go through
    // the low-level queue, so both sides dispatch from a vector filled just before.
    ReferenceQueue reference;
    auto fillReference = [&] {
        for (int i = 0; i < kEventsPerFrame; i += 2) {
            reference.Append(Move(i));
            SLowLevelEvent wheel;
            wheel.kind = kEventWheel;
            wheel.wheel = 72.0f;
            reference.Append(wheel);
        }
    };
    CountingManager& manager = *service.manager;
    // Called through the interface as the service does, not inlined away.
    IWidgetsInputManager* target = &manager;
    benchmark::DoNotOptimize(target);
    ReferenceMapping mapping;
    benchmark::DoNotOptimize(mapping);
    vec2 pointer{};
    std::vector<SLowLevelEvent> records;
    auto plain = [&] {
        for (const SLowLevelEvent& event : records) {
            if (event.kind == kEventPointerMove) {
                pointer = mapping.Map(event.position);
                target->OnPointerMove(pointer, event.modifiers);
            } else {
                target->OnWheel(pointer, event.wheel, event.modifiers);
            }
        }
        benchmark::ClobberMemory();
    };
    for (auto _ : state) {
        state.PauseTiming();
        fill();
        state.ResumeTiming();
        service.input->ProcessInput(nullptr);
    }
    // Both sides timed a frame at a time, each right after its queue was filled, in turn.
    const int frames = 2000;
    double ours = 0.0;
    double theirs = 0.0;
    std::uint64_t oursEvents = 0;
    std::uint64_t theirEvents = 0;
    long long allocations = 0;
    for (int i = 0; i < frames; ++i) {
        fill();
        const std::uint64_t before = manager.events;
        const long long allocationsBefore = AllocationCount();
        ours += NanosecondsPerEvent(1, [&] { service.input->ProcessInput(nullptr); });
        allocations += AllocationCount() - allocationsBefore;
        oursEvents += manager.events - before;
        fillReference();
        {
            // The taking of the frame's records, as the service swaps its queue out.
            std::lock_guard<std::mutex> guard(reference.lock);
            records.swap(reference.events);
            reference.events.clear();
        }
        const std::uint64_t middle = manager.events;
        theirs += NanosecondsPerEvent(1, plain);
        theirEvents += manager.events - middle;
    }
    if (oursEvents != theirEvents || theirEvents != static_cast<std::uint64_t>(frames) * kEventsPerFrame)
        state.SkipWithError("the two sides did not dispatch the same events");
    ReportAgainst(state, ours / frames, theirs / frames);
    state.counters["allocs/frame"] = static_cast<double>(allocations) / frames;
    benchmark::DoNotOptimize(manager.events);
}
BENCHMARK(BM_DispatchEvents);

} // namespace
} // namespace Velto
