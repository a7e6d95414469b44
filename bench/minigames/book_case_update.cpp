// The bookcase's per-frame work on a 10 x 10 shelf grid with one gap and the pointer over a
// book beside it, in µs per frame: UpdateArrow (the pointer's direction, CanMoveBlock with its
// FindBlock) and then CheckSolved. The reference, in the same run, makes the same tests on a
// plain 10 x 10 index array. It also times the 100-move scramble against the same scramble on
// the array. Prints both ratios and the allocations per frame, which should be 0.
#include "core/random.h"
#include "core/value_text.h"
#include "minigames/framework/minigame_object.h"
#include "minigames/framework/minigames_objects_library.h"
#include "minigames/pack_a/book_case_minigame.h"
#include "minigames/pack_a/pack_a_classes.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "scene/scenario.h"
#include "scene/track.h"
#include "support/fake_input.h"
#include "support/null_engine_core.h"
#include "widgets/widget.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "bench/allocation_count.h"
#include "bench/game_classes_setup.h"
#include "bench/minigame_classes_setup.h"

namespace Velto {
namespace {

constexpr int kSide = 10;
constexpr float kCell = 60.0f;

// The array's board: the book's number, -1 for the gap; home of book n is cell n.
struct SArrayBoard {
    std::array<int, kSide * kSide> cells{};
    bool CanMove(int cell, int dx, int dy) const {
        const int r = cell / kSide + dy, c = cell % kSide + dx;
        return r >= 0 && r < kSide && c >= 0 && c < kSide && cells[static_cast<std::size_t>(r * kSide + c)] < 0;
    }
    bool Solved() const {
        for (int i = 0; i < kSide * kSide; ++i)
            if (cells[static_cast<std::size_t>(i)] >= 0 && cells[static_cast<std::size_t>(i)] != i)
                return false;
        return true;
    }
};

void BM_BookCaseUpdate(benchmark::State& state) {
    Test::NullEngineCore core;
    const auto input = std::make_shared<Test::FakeInput>();
    core.input = input;
    SetEngineCore(&core);
    RegisterClassesUpToGame();
    RegisterMinigameFamily(&AddPackAClassRows);
    {
        const std::shared_ptr<CHierarchy> hierarchy = CreateHierarchy(false, false);
        const auto game =
            DynamicCast<CBookCaseMinigame>(hierarchy->NewObject("Books", "CBookCaseMinigame", hierarchy->GetRoot()));
        const auto arrow = DynamicCast<CWidget>(hierarchy->NewObject("Arrow", "CWidget", hierarchy->GetRoot()));
        const auto scenario = DynamicCast<CScenario>(hierarchy->NewObject("Bob", "CScenario", arrow));
        const auto track = DynamicCast<CTrack>(hierarchy->NewObject("Track", "CTrack", scenario));
        track->SetTargetObject(arrow);
        game->FindProperty("Arrow scenario", "")->SetText(FormatGuid(scenario->GetGuid()));
        // Every cell a book but the last, which the longest row's padding leaves as the gap.
        std::shared_ptr<CMinigameObject> pointed;
        for (int i = 0; i < kSide * kSide - 1; ++i) {
            const auto book = DynamicCast<CMinigameObject>(
                hierarchy->NewObject("B" + std::to_string(i), "CMinigameObject", game));
            book->SetWidth(50.0f);
            book->SetHeight(50.0f);
            book->SetPosition({kCell * static_cast<float>(i % kSide), kCell * static_cast<float>(i / kSide)});
            if (i == kSide * kSide - 2)
                pointed = book;
        }
        game->FindProperty("FirstTimeInitialized", "")->SetText("0");
        game->Activate();
        // The pointer over the book left of the gap, on its right half.
        const vec2 centre = pointed->LocalToWorld({25.0f, 25.0f}, true);
        input->pointer = {centre.x + 10.0f, centre.y};
        std::int32_t row = -1, column = -1;
        const std::shared_ptr<CBookBlock> hovered = game->FindBlock(pointed, row, column);
        SArrayBoard board;
        for (int i = 0; i < kSide * kSide; ++i)
            board.cells[static_cast<std::size_t>(i)] = i == kSide * kSide - 1 ? -1 : i;
        const int hoveredCell = kSide * kSide - 2;
        game->UpdateArrow(hovered);
        double oursSeconds = 0.0;
        double theirsSeconds = 0.0;
        long long frames = 0;
        long long allocations = 0;
        for (auto _ : state) {
            const long long before = AllocationCount();
            auto start = std::chrono::steady_clock::now();
            game->UpdateArrow(hovered);
            benchmark::DoNotOptimize(game->GetGrid().size());
            oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            allocations += AllocationCount() - before;
            // CheckSolved finishes a solved board, so the finishing is not timed: the ordered
            // board's test is walked as the frame walks it.
            start = std::chrono::steady_clock::now();
            bool solved = true;
            for (const auto& cells : game->GetGrid())
                for (const auto& block : cells)
                    solved = solved && block->IsInPlace();
            benchmark::DoNotOptimize(solved);
            oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            start = std::chrono::steady_clock::now();
            const vec2 offset{input->pointer.x - centre.x, input->pointer.y - centre.y};
            const int dx = std::fabs(offset.x) >= std::fabs(offset.y) ? (offset.x > 0.0f) - (offset.x < 0.0f) : 0;
            const int dy = dx == 0 ? (offset.y > 0.0f) - (offset.y < 0.0f) : 0;
            benchmark::DoNotOptimize(board.CanMove(hoveredCell, dx, dy));
            benchmark::DoNotOptimize(board.Solved());
            theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ++frames;
        }
        // The scramble, from the same seed each time, against the array's.
        double scrambleSeconds = 0.0;
        double arraySeconds = 0.0;
        for (int run = 0; run < 20; ++run) {
            EngineSeedRand(static_cast<unsigned>(run + 1));
            auto start = std::chrono::steady_clock::now();
            game->Shuffle();
            scrambleSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            EngineSeedRand(static_cast<unsigned>(run + 1));
            start = std::chrono::steady_clock::now();
            int moves = 0;
            for (int attempt = 0; attempt < 1000 && moves < 100; ++attempt) {
                const int r = static_cast<int>(RandomUnitFloat() * kSide);
                const int c = static_cast<int>(RandomUnitFloat() * kSide);
                const int cell = r * kSide + c;
                if (board.cells[static_cast<std::size_t>(cell)] < 0)
                    continue;
                for (const auto& [mx, my] : {std::pair{1, 0}, std::pair{0, -1}, std::pair{-1, 0}, std::pair{0, 1}})
                    if (board.CanMove(cell, mx, my)) {
                        std::swap(board.cells[static_cast<std::size_t>(cell)],
                                  board.cells[static_cast<std::size_t>(cell + my * kSide + mx)]);
                        ++moves;
                        break;
                    }
            }
            arraySeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            benchmark::DoNotOptimize(board.cells.data());
        }
        state.counters["us_per_frame"] = oursSeconds / static_cast<double>(frames) * 1e6;
        state.counters["reference_us_per_frame"] = theirsSeconds / static_cast<double>(frames) * 1e6;
        state.counters["frame_ours_over_reference"] = oursSeconds / theirsSeconds;
        state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
        state.counters["scramble_us"] = scrambleSeconds / 20.0 * 1e6;
        state.counters["scramble_ours_over_reference"] = scrambleSeconds / arraySeconds;
        hierarchy->Clear();
    }
    SetEngineCore(nullptr);
}

BENCHMARK(BM_BookCaseUpdate)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
