// The check-solution minigame's frame over adder connectors, in µs per frame: a 6 x 6 grid of
// adder tiles with a connector for every row and every column, none of them right, so that
// every frame asks all twelve sums. The reference, in the same run, adds the same active
// numbers from plain arrays and compares them with the same solutions; its answers are
// checked against the connectors'. Prints the ratio and the allocations per frame, which
// should be 0.
#include "minigames/framework/minigames_objects_library.h"
#include "minigames/pack_a/check_solution_minigame.h"
#include "minigames/pack_a/pack_a_classes.h"
#include "minigames/rotation/adder_connector.h"
#include "minigames/rotation/adder_element.h"
#include "minigames/rotation/rotation_classes.h"
#include "reflection/rtti_cast.h"
#include "support/null_engine_core.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/allocation_count.h"
#include "bench/game_classes_setup.h"
#include "bench/minigame_classes_setup.h"

namespace Velto {
namespace {

constexpr int kSide = 6;

void AddAdderRows() {
    AddPackAClassRows();
    AddRotationClassRows();
}

// The reference's tile: its four numbers by state and its state.
struct SPlainTile {
    std::array<std::int32_t, 4> numbers{};
    std::int32_t state = 0;
};

void BM_AdderCheckFrame(benchmark::State& state) {
    Test::NullEngineCore core;
    SetEngineCore(&core);
    RegisterClassesUpToGame();
    RegisterMinigameFamily(&AddAdderRows);
    {
        const std::shared_ptr<CHierarchy> hierarchy = CreateHierarchy(false, false);
        const auto game = DynamicCast<CCheckSolutionMinigame>(
            hierarchy->NewObject("Adder", "CCheckSolutionMinigame", hierarchy->GetRoot()));
        std::vector<std::shared_ptr<CAdderElement>> tiles;
        std::vector<SPlainTile> plain;
        for (int i = 0; i < kSide * kSide; ++i) {
            const auto tile =
                DynamicCast<CAdderElement>(hierarchy->NewObject("T" + std::to_string(i), "CAdderElement", game));
            const std::int32_t up = i % 7, right = i % 5 + 1, down = i % 3 + 2, left = i % 4 + 3;
            tile->SetNumbers(up, right, down, left);
            tile->SetRotationState(i % 4);
            tiles.push_back(tile);
            // By state: up, right, down, left.
            plain.push_back({{up, right, down, left}, i % 4});
        }
        // Rows first, then columns; every solution one more than the sum, so none is right.
        std::vector<std::vector<int>> lines;
        for (int r = 0; r < kSide; ++r) {
            lines.emplace_back();
            for (int c = 0; c < kSide; ++c)
                lines.back().push_back(r * kSide + c);
        }
        for (int c = 0; c < kSide; ++c) {
            lines.emplace_back();
            for (int r = 0; r < kSide; ++r)
                lines.back().push_back(r * kSide + c);
        }
        std::vector<std::shared_ptr<CAdderConnector>> connectors;
        std::vector<std::int32_t> solutions;
        for (std::size_t n = 0; n < lines.size(); ++n) {
            const auto connector = DynamicCast<CAdderConnector>(
                hierarchy->NewObject("C" + std::to_string(n), "CAdderConnector", game));
            std::int32_t sum = 0;
            for (const int index : lines[n]) {
                connector->Elements().emplace_back(tiles[static_cast<std::size_t>(index)]);
                sum += tiles[static_cast<std::size_t>(index)]->GetActiveNumber();
            }
            connector->SetSolutionNumber(sum + 1);
            solutions.push_back(sum + 1);
            game->Connectors().emplace_back(connector);
            connectors.push_back(connector);
        }
        game->Activate();
        game->Update(1.0f / 64.0f);
        double oursSeconds = 0.0;
        double theirsSeconds = 0.0;
        long long frames = 0;
        long long allocations = 0;
        int plainRight = 0;
        for (auto _ : state) {
            const long long before = AllocationCount();
            auto start = std::chrono::steady_clock::now();
            game->Update(1.0f / 64.0f);
            oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            allocations += AllocationCount() - before;
            benchmark::DoNotOptimize(game->IsFinished());
            start = std::chrono::steady_clock::now();
            plainRight = 0;
            for (std::size_t n = 0; n < lines.size(); ++n) {
                std::int32_t sum = 0;
                for (const int index : lines[n]) {
                    const SPlainTile& tile = plain[static_cast<std::size_t>(index)];
                    sum += tile.numbers[static_cast<std::size_t>(tile.state)];
                }
                plainRight += sum == solutions[n] ? 1 : 0;
            }
            benchmark::DoNotOptimize(plainRight);
            theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ++frames;
        }
        int oursRight = 0;
        for (const auto& connector : connectors)
            oursRight += connector->IsSolved() ? 1 : 0;
        if (game->IsFinished() || oursRight != plainRight || plainRight != 0)
            state.SkipWithError("the connectors' answers differ from the reference's");
        state.counters["us_per_frame"] = oursSeconds / static_cast<double>(frames) * 1e6;
        state.counters["reference_us_per_frame"] = theirsSeconds / static_cast<double>(frames) * 1e6;
        state.counters["frame_ours_over_reference"] = oursSeconds / theirsSeconds;
        state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
        hierarchy->Clear();
    }
    SetEngineCore(nullptr);
}

BENCHMARK(BM_AdderCheckFrame)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
