// The letters' per-frame win check (every letter found in some box, then each box of the
// stage against its target) with 26 letters in 26 boxes and one box wrong, in µs per frame.
// The reference, in the same run, answers the same question from a hash set of the inserted
// items built once outside the timing. Prints the ratio and the allocations per frame, which
// should be 0.
#include "minigames/framework/minigames_objects_library.h"
#include "minigames/standalone/letters_minigame.h"
#include "minigames/standalone/standalone_classes.h"
#include "reflection/rtti_cast.h"
#include "support/null_engine_core.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "bench/allocation_count.h"
#include "bench/game_classes_setup.h"
#include "bench/minigame_classes_setup.h"

namespace Velto {
namespace {

void BM_LettersWinCheck(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Test::NullEngineCore core;
    SetEngineCore(&core);
    RegisterClassesUpToGame();
    RegisterMinigameFamily(&AddStandaloneClassRows);
    {
        const std::shared_ptr<CHierarchy> hierarchy = CreateHierarchy(false, false);
        const auto game =
            DynamicCast<CLettersMinigame>(hierarchy->NewObject("Letters", "CLettersMinigame", hierarchy->GetRoot()));
        std::vector<std::shared_ptr<CLetterItem>> letters;
        std::vector<std::shared_ptr<CLetterItemBox>> boxes;
        for (int i = 0; i < count; ++i) {
            const std::string name(1, static_cast<char>('A' + i % 26));
            const auto letter = DynamicCast<CLetterItem>(hierarchy->NewObject("Letter " + name, "CLetterItem", game));
            letter->specialName = name;
            letters.push_back(letter);
        }
        for (int i = 0; i < count; ++i) {
            const auto box = DynamicCast<CLetterItemBox>(
                hierarchy->NewObject("Box " + std::to_string(i), "CLetterItemBox", game));
            // The last box waits for a letter that is not there.
            box->goodItemPattern = i + 1 < count ? letters[static_cast<std::size_t>(i)]->specialName : "?";
            box->insertedItem = letters[static_cast<std::size_t>(i)];
            boxes.push_back(box);
        }
        game->Activate();
        std::unordered_set<const CItem*> inserted;
        const auto reference = [&] {
            inserted.clear();
            for (const auto& box : boxes)
                inserted.insert(box->GetInsertedItem().get());
            for (const auto& letter : letters)
                if (inserted.find(letter.get()) == inserted.end())
                    return false;
            bool passed = true;
            for (const auto& box : boxes)
                passed = box->HoldsOwnLetter() && passed;
            return passed;
        };
        inserted.reserve(static_cast<std::size_t>(count) * 2);
        benchmark::DoNotOptimize(reference());
        benchmark::DoNotOptimize(game->CheckStage());
        double oursSeconds = 0.0;
        double theirsSeconds = 0.0;
        long long frames = 0;
        long long allocations = 0;
        for (auto _ : state) {
            const long long before = AllocationCount();
            auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(game->CheckStage());
            oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            allocations += AllocationCount() - before;
            start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(reference());
            theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ++frames;
        }
        if (game->firstPartCompleted)
            state.SkipWithError("the wrong box passed");
        state.counters["us_per_frame"] = oursSeconds / static_cast<double>(frames) * 1e6;
        state.counters["reference_us_per_frame"] = theirsSeconds / static_cast<double>(frames) * 1e6;
        state.counters["ours_over_reference"] = oursSeconds / theirsSeconds;
        state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
        hierarchy->Clear();
    }
    SetEngineCore(nullptr);
}

BENCHMARK(BM_LettersWinCheck)->Arg(26)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
