// Events through the achievement container: 200 achievements and 1,000 tap events (category
// 2) that change nothing (each tapped object already counted for every achievement), against
// a plain loop handing the same events to the same achievements' HandleEvent in the same run.
// Also counts the answers that would make the store save the ".ach" file (0 expected).
#include "bench/game_classes_setup.h"
#include "game/achievements/achievement_container.h"
#include "support/achievement_doubles.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace Velto {
namespace {

// Builds one container holding kAchievements achievements, marks the same few objects as visited
// in each of them, and prepares one list of tap events on those objects. Two lambdas then consume
// that list: one goes through the container's ProcessEvent, the other calls HandleEvent on the
// achievements directly. The benchmark loop times the first, and a separate timing of both
// afterwards supplies the rates and the ratio.
constexpr int kAchievements = 200;
constexpr int kEvents = 1000;
constexpr int kTapped = 10;

// Returns the mean time of one call in nanoseconds. The clock is read once before and once after
// all rounds, so its cost is spread over them; rounds must be above zero because it is the
// divisor.
template <class F>
double Nanoseconds(int rounds, F&& work) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i)
        work();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / rounds;
}

void BM_ProcessTapsThatChangeNothing(benchmark::State& state) {
    CTestAchievement::StaticClassInfo();
    SGameBenchWorld world;
    InitAllTypes();
    const auto root = world.hierarchy->NewObject("achievements", "CHierarchyRoot", nullptr);
    const auto container =
        DynamicCast<CAchievementContainer>(world.hierarchy->NewObject("Container", "CAchievementContainer", root));
    std::vector<std::shared_ptr<CHierarchyObject>> tapped;
    for (int i = 0; i < kTapped; ++i)
        tapped.push_back(world.hierarchy->NewObject("Tapped " + std::to_string(i), "CHierarchyObject", root));
    std::vector<std::shared_ptr<CTestAchievement>> achievements;
    for (int i = 0; i < kAchievements; ++i) {
        auto achievement = DynamicCast<CTestAchievement>(
            world.hierarchy->NewObject("Achievement " + std::to_string(i), "CTestAchievement", container));
        // Category 2 and type 3 are the same numbers as eventId and eventKind in the events below;
        // change them together.
        achievement->category = 2;
        achievement->type = 3;
        achievement->step = 0.01f;
        for (const auto& object : tapped)
            achievement->MarkVisited(object);
        // Taken once after the marking, with the answer dropped, so that a change left by the
        // setup is not counted in saves.
        achievement->TakeStateChanged();
        achievements.push_back(achievement);
    }
    std::vector<AchievementEvent> events;
    for (int i = 0; i < kEvents; ++i) {
        AchievementEvent event;
        event.eventId = 2;
        event.eventKind = 3;
        // The objects repeat in turn: events 0, 10 and 20 tap the same one, so each is tapped 100
        // times per pass.
        event.argument = tapped[static_cast<std::size_t>(i % kTapped)];
        event.hasTime = true;
        events.push_back(event);
    }
    // Never reset, so ach_saves is a total over the benchmark's iterations and the 20 extra
    // rounds, not a figure per pass.
    int saves = 0;
    const auto ours = [&] {
        for (const AchievementEvent& event : events)
            if ((container->ProcessEvent(event) & CAchievementContainer::kStateChanged) != 0)
                ++saves;
    };
    // Up to 200 x 1,000 = 200,000 HandleEvent calls per pass. The idle count exists only to give
    // the loop a result that must be computed.
    const auto reference = [&] {
        int idle = 0;
        for (const AchievementEvent& event : events)
            for (const auto& achievement : achievements)
                if (!achievement->IsCompleted())
                    idle += achievement->HandleEvent(container, event) == CAchievement::kIdle;
        benchmark::DoNotOptimize(idle);
    };
    for (auto _ : state)
        ours();
    const double oursNs = Nanoseconds(20, ours);
    const double referenceNs = Nanoseconds(20, reference);
    // oursNs covers a whole pass of events: a pass of 2,000,000 ns gives 1000 * 1e9 / 2e6 =
    // 500,000 events per second.
    state.counters["events_per_s"] = kEvents * 1e9 / oursNs;
    state.counters["reference_events_per_s"] = kEvents * 1e9 / referenceNs;
    state.counters["ours_over_reference"] = oursNs / referenceNs;
    state.counters["ach_saves"] = saves;
}
BENCHMARK(BM_ProcessTapsThatChangeNothing);

} // namespace
} // namespace Velto
