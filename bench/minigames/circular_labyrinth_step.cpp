// The circular labyrinth's frame: the minigame's update at a frame time of 0.1 s (ten fixed
// steps) with 4 and with 8 balls on a board of 60 ring objects over six rings. The reference,
// in the same run, is a plain loop doing the same sweeps over pre-sorted flat arrays of each
// ring's angles and widths, each object's reach from its own width, and placing each ball on
// screen, without the group collection and the hierarchy look-ups. Prints the ratio and the
// heap allocations per step.
#include "minigames/framework/minigames_objects_library.h"
#include "minigames/pack_a/circular_labyrinth_minigame.h"
#include "minigames/pack_a/pack_a_classes.h"
#include "reflection/rtti_cast.h"
#include "support/null_engine_core.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/allocation_count.h"
#include "bench/game_classes_setup.h"
#include "bench/minigame_classes_setup.h"

namespace Velto {
namespace {

constexpr int kObjects = 60;
constexpr int kRings = 6;
constexpr float kBenchTwoPi = 6.2831855f;

struct SFlatBall {
    int ring = 0;
    float angle = 0.0f;
    float speed = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
};

struct SFlatEntry {
    float angle = 0.0f;
    float width = 0.0f;
};

// The same sweep as the ball's roll over one ring's sorted entries: gravity, the roll, the
// first blockade met bounces, and the ball's place on screen.
float FlatSweep(const std::vector<std::vector<SFlatEntry>>& rings, std::vector<SFlatBall>& balls) {
    float sum = 0.0f;
    for (SFlatBall& ball : balls) {
        const float radius = 100.0f + 30.0f * static_cast<float>(ball.ring);
        ball.speed = (ball.speed + 10.0f * std::cos(ball.angle)) * 0.98f;
        const float start = ball.angle;
        ball.angle += ball.speed * 0.01f / radius;
        const float lo = std::min(start, ball.angle), hi = std::max(start, ball.angle);
        const std::vector<SFlatEntry>& entries = rings[static_cast<std::size_t>(ball.ring)];
        const float half = 10.0f / radius;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const SFlatEntry& entry = entries[ball.speed <= 0.0f ? entries.size() - 1 - i : i];
            const float reach = entry.width * 0.5f + half;
            if (lo - reach <= entry.angle && entry.angle <= hi + reach) {
                ball.angle = ball.speed <= 0.0f ? entry.angle + reach : entry.angle - reach;
                ball.speed *= -0.8f;
                break;
            }
        }
        ball.angle = std::fmod(std::fmod(ball.angle, kBenchTwoPi) + kBenchTwoPi, kBenchTwoPi);
        ball.x = 400.0f + radius * std::sin(ball.angle);
        ball.y = 300.0f - radius * std::cos(ball.angle);
        sum += ball.angle + ball.x + ball.y;
    }
    return sum;
}

void BM_CircularLabyrinthFrame(benchmark::State& state) {
    const int ballCount = static_cast<int>(state.range(0));
    Test::NullEngineCore core;
    SetEngineCore(&core);
    RegisterClassesUpToGame();
    RegisterMinigameFamily(&AddPackAClassRows);
    {
        const std::shared_ptr<CHierarchy> hierarchy = CreateHierarchy(false, false);
        const std::shared_ptr<CHierarchyObject> root = hierarchy->GetRoot();
        const auto game = DynamicCast<CCircularLabyrinthMG>(hierarchy->NewObject("Labyrinth", "CCircularLabyrinthMG", root));
        const auto group = hierarchy->NewObject("Blockades", "CGroup", game);
        std::vector<std::vector<SFlatEntry>> rings(kRings);
        for (int i = 0; i < kObjects; ++i) {
            const auto blockade = DynamicCast<CCircularLabyrinthBlockade>(
                hierarchy->NewObject("Blockade" + std::to_string(i), "CCircularLabyrinthBlockade", group));
            blockade->ringNumber = i % kRings;
            blockade->angle = static_cast<float>(i) * 0.61f;
            blockade->width = 0.1f;
            for (int shift = -2; shift <= 2; ++shift)
                rings[static_cast<std::size_t>(blockade->ringNumber)].push_back(
                    {std::fmod(blockade->angle, kBenchTwoPi) + static_cast<float>(shift) * kBenchTwoPi,
                     blockade->width});
        }
        for (std::vector<SFlatEntry>& ring : rings)
            std::sort(ring.begin(), ring.end(),
                      [](const SFlatEntry& a, const SFlatEntry& b) { return a.angle < b.angle; });
        std::vector<SFlatBall> flat;
        for (int i = 0; i < ballCount; ++i) {
            const auto ball =
                DynamicCast<CCircularLabyrinthBall>(hierarchy->NewObject("Ball" + std::to_string(i), "CCircularLabyrinthBall", game));
            ball->SetWidth(20.0f);
            ball->currentRing = ball->targetRing = i % kRings;
            ball->ballAngle = 0.3f + static_cast<float>(i);
            ball->curRadius = game->RingRadius(ball->currentRing);
            flat.push_back({ball->currentRing, ball->ballAngle, 0.0f, 0.0f, 0.0f});
        }
        game->OnLoaded();
        // The first frame sizes the lists and the group's kept walk that later frames reuse.
        game->Update(0.1f);
        double oursSeconds = 0.0;
        double theirsSeconds = 0.0;
        long long frames = 0;
        long long allocations = 0;
        float sink = 0.0f;
        for (auto _ : state) {
            const long long before = AllocationCount();
            auto start = std::chrono::steady_clock::now();
            game->Update(0.1f);
            oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            allocations += AllocationCount() - before;
            start = std::chrono::steady_clock::now();
            for (int step = 0; step < 10; ++step)
                sink += FlatSweep(rings, flat);
            theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ++frames;
        }
        benchmark::DoNotOptimize(sink);
        state.counters["us_per_frame"] = oursSeconds / static_cast<double>(frames) * 1e6;
        state.counters["reference_us_per_frame"] = theirsSeconds / static_cast<double>(frames) * 1e6;
        state.counters["ours_over_reference"] = oursSeconds / theirsSeconds;
        state.counters["allocations_per_step"] = static_cast<double>(allocations) / static_cast<double>(frames * 10);
        hierarchy->Clear();
    }
    SetEngineCore(nullptr);
}

BENCHMARK(BM_CircularLabyrinthFrame)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
