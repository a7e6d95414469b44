// The jigsaw's per-frame win check (AreAllPiecesPlaced, each real piece's exact test with its
// occupancy scan) for 150 and 200 pieces at rest, the first half of them placed, in µs per
// frame. The reference, in the same run, answers the same question from the solution spots
// looked up in a hash map built once outside the timing (O(n)). Prints the ratio and the
// allocations per frame, which should be 0.
#include "core/value_text.h"
#include "minigames/framework/minigames_objects_library.h"
#include "minigames/pack_a/jigsaw_minigame.h"
#include "minigames/pack_a/pack_a_classes.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "support/null_engine_core.h"
#include "widgets/widget.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/allocation_count.h"
#include "bench/game_classes_setup.h"
#include "bench/minigame_classes_setup.h"

namespace Velto {
namespace {

// A piece's solution place, kept beside the pieces under the same index so that the reference can
// judge piece i by spots[i].
struct SSpot {
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
};

// Rounds both coordinates to whole units and packs x in the upper half and y in the lower. The
// mask matters for a negative y, whose sign bits would otherwise flip the x half. Spots that round
// to the same units share a key; here they are 40 apart, so each has its own.
std::int64_t SpotKey(float x, float y) {
    return (static_cast<std::int64_t>(std::lround(x)) << 32) ^ static_cast<std::int64_t>(std::lround(y) & 0xFFFFFFFF);
}

void BM_JigsawWinCheck(benchmark::State& state) {
    // The piece count comes from the Arg values at the registration, 150 or 200.
    const int count = static_cast<int>(state.range(0));
    Test::NullEngineCore core;
    SetEngineCore(&core);
    RegisterClassesUpToGame();
    RegisterMinigameFamily(&AddPackAClassRows);
    {
        const std::shared_ptr<CHierarchy> hierarchy = CreateHierarchy(false, false);
        const auto game =
            DynamicCast<CJigsawMinigame>(hierarchy->NewObject("Jigsaw", "CJigsawMinigame", hierarchy->GetRoot()));
        const auto blocks = hierarchy->NewObject("Blocks", "CWidget", game);
        game->FindProperty("Blocks", "")->SetText(FormatGuid(blocks->GetGuid()));
        // Set before Activate, since the measure rests on the half-placed layout made below.
        game->FindProperty("Randomize pieces", "")->SetText("0");
        std::vector<std::shared_ptr<CJigsawMGPiece>> pieces;
        std::vector<SSpot> spots;
        for (int i = 0; i < count; ++i) {
            const auto piece = DynamicCast<CJigsawMGPiece>(hierarchy->NewObject("P" + std::to_string(i), "CJigsawMGPiece", blocks));
            // Twenty spots to a row, 40 apart: piece 25 gets (200, 40). 200 pieces fill ten rows,
            // and 150 fill seven and a half.
            const SSpot spot{40.0f * static_cast<float>(i % 20), 40.0f * static_cast<float>(i / 20), 0.0f};
            piece->SetSavedPosition({spot.x, spot.y});
            piece->SetSavedRotation(spot.rotation);
            // The first half lies on its spot, the rest in a tray below.
            piece->SetPosition(i < count / 2 ? vec2{spot.x, spot.y} : vec2{spot.x, spot.y + 2000.0f});
            pieces.push_back(piece);
            spots.push_back(spot);
        }
        game->Activate();
        // Maps each spot to its piece index. emplace keeps the first entry for a key, so a second
        // piece on an equal spot would fail the index test in the reference.
        std::unordered_map<std::int64_t, int> bySpot;
        for (int i = 0; i < count; ++i)
            bySpot.emplace(SpotKey(spots[static_cast<std::size_t>(i)].x, spots[static_cast<std::size_t>(i)].y), i);
        std::vector<vec2> positions(static_cast<std::size_t>(count));
        // Copies every position first, then tests the pieces in order and returns at the first one
        // off its spot. On the half-placed board the copying costs the full count, but the testing
        // ends early.
        const auto reference = [&] {
            for (int i = 0; i < count; ++i) {
                const vec2& at = pieces[static_cast<std::size_t>(i)]->GetPositionAbsolute();
                positions[static_cast<std::size_t>(i)] = at;
            }
            for (int i = 0; i < count; ++i) {
                const SSpot& spot = spots[static_cast<std::size_t>(i)];
                const vec2& at = positions[static_cast<std::size_t>(i)];
                // A distance of up to 1 unit still counts as placed; the test is on the straight
                // distance, not on each axis.
                if (std::hypot(at.x - spot.x, at.y - spot.y) > 1.0f)
                    return false;
                // The key is made from the spot, not from the piece's position, so the look-up
                // asks whether this spot belongs to piece i.
                const auto found = bySpot.find(SpotKey(spot.x, spot.y));
                if (found == bySpot.end() || found->second != i)
                    return false;
            }
            return true;
        };
        // One call ahead of the loop keeps anything the first check sets up out of the timed
        // frames.
        benchmark::DoNotOptimize(game->AreAllPiecesPlaced());
        double oursSeconds = 0.0;
        double theirsSeconds = 0.0;
        long long frames = 0;
        long long allocations = 0;
        for (auto _ : state) {
            // The count is read before the clock starts and again after it stops, and the
            // reference runs after both, so its allocations are not in the figure.
            const long long before = AllocationCount();
            auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(game->AreAllPiecesPlaced());
            oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            allocations += AllocationCount() - before;
            start = std::chrono::steady_clock::now();
            // The result is passed on so that the compiler can't drop the reference's work.
            benchmark::DoNotOptimize(reference());
            theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ++frames;
        }
        // The clocks sum seconds over the frames, so dividing by the frames and multiplying by 1e6
        // gives µs for one check.
        state.counters["us_per_frame"] = oursSeconds / static_cast<double>(frames) * 1e6;
        state.counters["reference_us_per_frame"] = theirsSeconds / static_cast<double>(frames) * 1e6;
        state.counters["ours_over_reference"] = oursSeconds / theirsSeconds;
        state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
        // The hierarchy is emptied before the engine core is unset below.
        hierarchy->Clear();
    }
    SetEngineCore(nullptr);
}

// Each Arg is a benchmark of its own, which builds its hierarchy anew, so comparing the two shows
// how the check grows with the piece count.
BENCHMARK(BM_JigsawWinCheck)->Arg(150)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
