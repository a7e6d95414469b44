// The achievements store's per-frame update: with an empty queue, and with 1,000 events
// over 100 achievements that the container finishes at their third offer, against a plain
// loop handing the same events to the same container from a std::deque.
#include "game/project/project_achievements.h"
#include "game/project/project_peers.h"
#include "reflection/rtti_system.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <deque>
#include <memory>
#include <vector>

namespace Velto {
namespace {

// Times an achievement store's update and a hand-written deque loop that feed events to one
// counting container. The container counts offers by event.value, so storeRound and referenceRound
// both reset it before posting, or events would finish too early. The google-benchmark loops run
// the store alone. The counters come from separate fixed-count runs through Nanoseconds, which
// cover both sides in the same way.
constexpr int kEvents = 1000;
constexpr int kAchievements = 100;
constexpr int kOffersToFinish = 3;

class CountingContainer : public IAchievementContainerPeer {
public:
    std::int32_t HandleEvent(const AchievementEvent& event) override {
        // The value is used directly as an index, so it must stay within 0 to kEvents - 1;
        // EventNumber guarantees that for the rounds here.
        int& offers = offers_[static_cast<std::size_t>(event.value)];
        progress_[static_cast<std::size_t>(event.eventId % kAchievements)] += 1;
        // Offers one and two return 0, which keeps the event waiting; the third raises the count
        // to 3 and reports it finished.
        return ++offers >= kOffersToFinish ? kAchievementEventFinished : 0;
    }
    void PublishCompletion() override {}
    void ResetUnfinished() override {}
    void ApplyGlobalCompletion() override {}
    // Clears only the offer counts; progress_ keeps adding up across rounds and has no say in the
    // result.
    void Reset() { offers_.assign(kEvents, 0); }

private:
    std::vector<int> offers_ = std::vector<int>(kEvents, 0);
    std::vector<int> progress_ = std::vector<int>(kAchievements, 0);
};

std::shared_ptr<CProject_Achievements> MakeStore(const std::shared_ptr<CountingContainer>& container) {
    CProject_Achievements::StaticClassInfo();
    InitAllTypes();
    auto store = std::make_shared<CProject_Achievements>();
    store->SetContainer(container);
    return store;
}

AchievementEvent EventNumber(int i) {
    AchievementEvent event;
    // Ten events share each achievement, while value stays unique: number 250 goes to achievement
    // 50 but to offer slot 250.
    event.eventId = i % kAchievements;
    event.value = i;
    event.hasTime = true;
    return event;
}

template <class F>
double Nanoseconds(int rounds, F&& work) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i)
        work();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / rounds;
}

void BM_UpdateEmptyQueue(benchmark::State& state) {
    const auto container = std::make_shared<CountingContainer>();
    const auto store = MakeStore(container);
    // One update before the loop keeps any first-call work out of the timing.
    store->UpdateAchievements();
    for (auto _ : state)
        store->UpdateAchievements();
    std::deque<AchievementEvent> queue;
    const double ours = Nanoseconds(1000000, [&] { store->UpdateAchievements(); });
    const double reference = Nanoseconds(1000000, [&] {
        // Without these two barriers the compiler could drop the check on a queue that never
        // changes.
        benchmark::DoNotOptimize(queue.empty());
        benchmark::ClobberMemory();
    });
    state.counters["ours_ns"] = ours;
    state.counters["reference_ns"] = reference;
    state.counters["ours_over_reference"] = ours / (reference > 0 ? reference : 1);
}
BENCHMARK(BM_UpdateEmptyQueue);

void BM_UpdateThousandEvents(benchmark::State& state) {
    const auto container = std::make_shared<CountingContainer>();
    const auto store = MakeStore(container);
    const auto storeRound = [&] {
        container->Reset();
        for (int i = 0; i < kEvents; ++i)
            store->PostEvent(EventNumber(i));
        // Three updates match the three offers an event needs; queued_after shows whether anything
        // was left over.
        for (int frame = 0; frame < kOffersToFinish; ++frame)
            store->UpdateAchievements();
    };
    const auto referenceRound = [&] {
        container->Reset();
        std::deque<AchievementEvent> queue;
        for (int i = 0; i < kEvents; ++i)
            queue.push_back(EventNumber(i));
        for (int frame = 0; frame < kOffersToFinish; ++frame) {
            std::deque<AchievementEvent> left;
            for (AchievementEvent& event : queue) {
                // A result of 0 means not finished, so the event is marked and carried to the next
                // frame in its old order; finished ones are dropped.
                if (container->HandleEvent(event) == 0) {
                    event.processed = true;
                    left.push_back(event);
                }
            }
            queue.swap(left);
        }
        benchmark::DoNotOptimize(queue.size());
    };
    for (auto _ : state)
        storeRound();
    const double ours = Nanoseconds(200, storeRound);
    const double reference = Nanoseconds(200, referenceRound);
    state.counters["ours_ns"] = ours;
    state.counters["reference_ns"] = reference;
    state.counters["ours_over_reference"] = ours / reference;
    state.counters["queued_after"] = static_cast<double>(store->GetQueue().size());
}
BENCHMARK(BM_UpdateThousandEvents);

} // namespace
} // namespace Velto
