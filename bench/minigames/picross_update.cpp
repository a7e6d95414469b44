// The picross's per-frame work on a 15 x 15 board, in µs per frame of 1/60 s: the minigame's Update with
// its solved test over every tile (each tile's state against its solution and whether its
// scenario clone still runs). Idle: every tile correct but the last, no clone running. Busy:
// 225 show clones running, one per tile, each a track of two float keys on its tile's rotation.
// The reference, in the same run, compares the same states kept in plain bit arrays and, when
// busy, plays the same animations: each one's time, its key pair and the blend written to its
// own tile, kept apart on the heap as the game's tiles are. Prints the ratios and the
// allocations per frame, which should be 0.
#include "core/value_text.h"
#include "minigames/framework/minigame_object.h"
#include "minigames/pack_b/pack_b_classes.h"
#include "minigames/pack_b/picross_minigame.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "scene/scenario.h"
#include "scene/track.h"
#include "scene/typed_keys.h"
#include "support/null_engine_core.h"

#include <benchmark/benchmark.h>

#include <bitset>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/allocation_count.h"
#include "bench/game_classes_setup.h"
#include "bench/minigame_classes_setup.h"

namespace Velto {
namespace {

constexpr int kSide = 15;
constexpr int kCells = kSide * kSide;
constexpr float kShowEnd = 100000.0f;
constexpr float kFrame = 1.0f / 60.0f;

struct SPlainTile {
    float rotation = 0.0f;
};

// One running show: a track from key 0 to key 1 on its tile's rotation.
struct SPlainShow {
    float time = 0.0f;
    float keyTimes[2] = {0.0f, kShowEnd};
    float keyValues[2] = {0.0f, 0.0f};
    SPlainTile* tile = nullptr;
};

// Advances every show and writes its blend where it changed; false while any still runs.
bool PlayPlainShows(std::vector<SPlainShow>& shows, float seconds) {
    bool anyRunning = false;
    for (SPlainShow& show : shows) {
        show.time += seconds;
        if (show.time > show.keyTimes[1])
            continue;
        anyRunning = true;
        const float span = show.keyTimes[1] - show.keyTimes[0];
        const float fraction = span > 0.0f ? (show.time - show.keyTimes[0]) / span : 0.0f;
        const float value = show.keyValues[0] + (show.keyValues[1] - show.keyValues[0]) * fraction;
        if (show.tile->rotation != value)
            show.tile->rotation = value;
    }
    return !anyRunning;
}

void RunPicrossUpdate(benchmark::State& state, bool busy) {
    Test::NullEngineCore core;
    SetEngineCore(&core);
    RegisterClassesUpToGame();
    RegisterMinigameFamily(&AddPackBClassRows);
    {
        const std::shared_ptr<CHierarchy> hierarchy = CreateHierarchy(false, false);
        const auto game =
            DynamicCast<CPicrossMinigame>(hierarchy->NewObject("Picross", "CPicrossMinigame", hierarchy->GetRoot()));
        game->FindProperty("Board Width", "")->SetText(std::to_string(kSide));
        game->FindProperty("Board Height", "")->SetText(std::to_string(kSide));
        for (int i = 0; i < kCells; ++i) {
            const auto tile =
                DynamicCast<CMinigameObject>(hierarchy->NewObject("T" + std::to_string(i), "CMinigameObject", game));
            tile->SetWidth(30.0f);
            tile->SetHeight(30.0f);
            tile->SetPosition({32.0f * static_cast<float>(i % kSide), 32.0f * static_cast<float>(i / kSide)});
        }
        // A show scenario that runs far longer than the bench.
        const auto show = DynamicCast<CScenario>(hierarchy->NewObject("Show", "CScenario", hierarchy->GetRoot()));
        const auto track = DynamicCast<CTrack>(hierarchy->NewObject("Track", "CTrack", show));
        track->FindProperty("Property", "")->SetString("Transformation.Rotation");
        for (const float time : {0.0f, kShowEnd}) {
            const auto key = DynamicCast<CKeyFloat>(hierarchy->NewObject("Key", "CKeyFloat", track));
            key->SetTimeOffset(time);
        }
        game->Activate();
        // The solution is all filled (an empty stage text); every tile filled but the last.
        std::bitset<kCells> filled;
        std::bitset<kCells> solution;
        std::vector<std::unique_ptr<SPlainTile>> plainTiles;
        std::vector<SPlainShow> plainShows;
        solution.set();
        if (busy)
            game->FindProperty("Show tile scenario", "")->SetText(FormatGuid(show->GetGuid()));
        int index = 0;
        for (const auto& row : game->GetTiles())
            for (const auto& tile : row) {
                const bool fill = busy || index != kCells - 1;
                game->SetTileState(*tile, fill, false);
                filled[static_cast<std::size_t>(index)] = fill;
                if (busy) {
                    plainTiles.push_back(std::make_unique<SPlainTile>());
                    plainShows.push_back({});
                    plainShows.back().tile = plainTiles.back().get();
                }
                ++index;
            }
        // The first frames grow the walks' kept lists: steady state is what is measured.
        for (int frame = 0; frame < 3; ++frame)
            game->Update(kFrame);
        double oursSeconds = 0.0;
        double theirsSeconds = 0.0;
        long long frames = 0;
        long long allocations = 0;
        bool referenceSolved = false;
        for (auto _ : state) {
            const long long before = AllocationCount();
            auto start = std::chrono::steady_clock::now();
            game->Update(kFrame);
            oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            allocations += AllocationCount() - before;
            start = std::chrono::steady_clock::now();
            const bool showsEnded = PlayPlainShows(plainShows, kFrame);
            const bool solved = (filled ^ solution).none() && showsEnded;
            referenceSolved = referenceSolved || solved;
            benchmark::DoNotOptimize(solved);
            benchmark::DoNotOptimize(plainShows.data());
            theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ++frames;
        }
        if (game->IsFinished())
            state.SkipWithError("the board finished");
        if (referenceSolved)
            state.SkipWithError("the reference found the board solved");
        state.counters["us_per_frame"] = oursSeconds / static_cast<double>(frames) * 1e6;
        state.counters["reference_us_per_frame"] = theirsSeconds / static_cast<double>(frames) * 1e6;
        state.counters["ours_over_reference"] = oursSeconds / theirsSeconds;
        state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
        hierarchy->Clear();
    }
    SetEngineCore(nullptr);
}

void BM_PicrossUpdateIdle(benchmark::State& state) { RunPicrossUpdate(state, false); }
void BM_PicrossUpdateBusy(benchmark::State& state) { RunPicrossUpdate(state, true); }

BENCHMARK(BM_PicrossUpdateIdle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PicrossUpdateBusy)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
