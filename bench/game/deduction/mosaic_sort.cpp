// CMosaic::ForceEvidencesSort with 40 loose pieces (60 x 40) on a board of 1024 x 768 with 8
// deductions, and a worst case where a deduction covers the board so that no place is free;
// the reference, in the same run, is a plain grid search over the same axis-aligned
// rectangles. Then CMosaic::Update in magnify mode in a scene of 500 widgets with an item
// object. Prints the ratios and the heap allocations per sort and per frame (0 expected once
// the board's work list has grown).
#include "game/deduction/deduction.h"
#include "game/deduction/evidence.h"
#include "game/deduction/mosaic.h"
#include "game/inventory/item_object.h"
#include "reflection/rtti_cast.h"
#include "widgets/widget.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/game_classes_setup.h"
#include "bench/allocation_count.h"

namespace Velto {
namespace {

constexpr int kPieces = 40;
constexpr float kBoardW = 1024.0f;
constexpr float kBoardH = 768.0f;
constexpr float kPieceW = 60.0f;
constexpr float kPieceH = 40.0f;

struct SRect {
    float x0, y0, x1, y1;
};

bool Meet(const SRect& a, const SRect& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }

// The same search as the board's: preferred places are not used, pieces at three quarters of
// their size against full-size pieces, two passes, the centre as the fallback.
int PlainSort(const std::vector<SRect>& deductions, std::vector<SRect>& placed) {
    placed.clear();
    int tests = 0;
    const float w = kPieceW * 0.75f;
    const float h = kPieceH * 0.75f;
    for (int k = 0; k < kPieces; ++k) {
        bool found = false;
        SRect at{};
        for (int pass = 0; pass < 2 && !found; ++pass) {
            for (float y = kPieceH / 2.0f + 150.0f; y < kBoardH - 150.0f && !found; y += 100.0f) {
                for (float x = kPieceW / 2.0f; x < kBoardW && !found; x += 100.0f) {
                    at = {x, y, x + w, y + h};
                    ++tests;
                    bool taken = false;
                    for (const SRect& d : deductions)
                        taken = taken || Meet(at, d);
                    if (pass == 0) {
                        for (const SRect& p : placed)
                            taken = taken || Meet(at, {p.x0, p.y0, p.x0 + kPieceW, p.y0 + kPieceH});
                    }
                    found = !taken;
                }
            }
        }
        if (!found)
            at = {kBoardW / 2.0f, kBoardH / 2.0f, kBoardW / 2.0f + w, kBoardH / 2.0f + h};
        placed.push_back(at);
    }
    return tests;
}

struct SBoard {
    std::shared_ptr<CMosaic> board;
    std::vector<SRect> deductionRects;
};

SBoard MakeBoard(SGameBenchWorld& world, bool full) {
    SBoard made;
    made.board = DynamicCast<CMosaic>(world.hierarchy->NewObject("Board", "CMosaic", nullptr));
    made.board->SetSimpleMode(false);
    made.board->SetWidth(kBoardW);
    made.board->SetHeight(kBoardH);
    std::shared_ptr<CDeduction> first;
    for (int d = 0; d < 8; ++d) {
        const auto deduction = DynamicCast<CDeduction>(
            world.hierarchy->NewObject("Deduction" + std::to_string(d), "CDeduction", made.board));
        const vec2 at{40.0f + static_cast<float>(d % 4) * 250.0f, 40.0f + static_cast<float>(d / 4) * 380.0f};
        const vec2 size = full && d == 0 ? vec2{kBoardW + 100.0f, kBoardH + 100.0f} : vec2{180.0f, 120.0f};
        const vec2 place = full && d == 0 ? vec2{-50.0f, -50.0f} : at;
        deduction->SetPosition(place);
        deduction->SetWidth(size.x);
        deduction->SetHeight(size.y);
        made.deductionRects.push_back({place.x, place.y, place.x + size.x, place.y + size.y});
        if (!first)
            first = deduction;
    }
    for (int k = 0; k < kPieces; ++k) {
        const auto piece = DynamicCast<CEvidence>(
            world.hierarchy->NewObject("Piece" + std::to_string(k), "CEvidence", first));
        piece->SetWidth(kPieceW);
        piece->SetHeight(kPieceH);
        piece->OnLoaded();
        piece->SetVisible(false);
        made.board->CollectEvidence(piece);
    }
    return made;
}

void RunSort(benchmark::State& state, bool full) {
    SGameBenchWorld world;
    CMosaic::StaticClassInfo();
    InitAllTypes();
    SBoard made = MakeBoard(world, full);
    std::vector<SRect> placed;
    placed.reserve(kPieces);
    made.board->ForceEvidencesSort();
    double ours = 0.0;
    double theirs = 0.0;
    long long sorts = 0;
    long long allocated = 0;
    long long tests = 0;
    for (auto _ : state) {
        const long long before = AllocationCount();
        auto start = std::chrono::steady_clock::now();
        made.board->ForceEvidencesSort();
        ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocated += AllocationCount() - before;
        start = std::chrono::steady_clock::now();
        tests += PlainSort(made.deductionRects, placed);
        benchmark::DoNotOptimize(placed.data());
        theirs += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++sorts;
    }
    state.counters["us_per_sort"] = ours * 1e6 / static_cast<double>(sorts);
    state.counters["reference_us_per_sort"] = theirs * 1e6 / static_cast<double>(sorts);
    state.counters["ours_over_reference"] = theirs > 0.0 ? ours / theirs : 0.0;
    state.counters["places_tested_per_sort"] = static_cast<double>(tests) / static_cast<double>(sorts);
    state.counters["allocations_per_sort"] = static_cast<double>(allocated) / static_cast<double>(sorts);
}

void BM_MosaicSort40(benchmark::State& state) { RunSort(state, false); }
void BM_MosaicSortEveryPlaceTaken(benchmark::State& state) { RunSort(state, true); }

// The hover tracking's frame: the item object made transparent, one hit test from the root at
// the pointer (where the bench core's input leaves it), the item object restored. The
// reference is the same frame outside magnify mode.
void BM_MosaicUpdateMagnify500(benchmark::State& state) {
    SGameBenchWorld world;
    CMosaic::StaticClassInfo();
    InitAllTypes();
    SBoard made = MakeBoard(world, false);
    made.board->ForceEvidencesSort();
    for (int k = 0; k < 500 - kPieces - 10; ++k) {
        const auto widget =
            DynamicCast<CWidget>(world.hierarchy->NewObject("Widget" + std::to_string(k), "CWidget", nullptr));
        widget->SetPosition({static_cast<float>(k % 25) * 40.0f, static_cast<float>(k / 25) * 38.0f});
        widget->SetWidth(40.0f);
        widget->SetHeight(38.0f);
    }
    const auto item = DynamicCast<CItemObject>(world.hierarchy->NewObject("Item", "CItemObject", made.board));
    item->SetWidth(kBoardW);
    item->SetHeight(kBoardH);
    made.board->OnLoaded();
    constexpr float kFrame = 1.0f / 60.0f;
    double ours = 0.0;
    double theirs = 0.0;
    long long frames = 0;
    long long allocated = 0;
    for (auto _ : state) {
        made.board->SwitchToMagnifyMode();
        made.board->Update(kFrame);
        const long long before = AllocationCount();
        auto start = std::chrono::steady_clock::now();
        for (int frame = 0; frame < 30; ++frame)
            made.board->Update(kFrame);
        ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocated += AllocationCount() - before;
        made.board->SwitchToNormalMode();
        made.board->Update(kFrame);
        start = std::chrono::steady_clock::now();
        for (int frame = 0; frame < 30; ++frame)
            made.board->Update(kFrame);
        theirs += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        frames += 30;
    }
    state.counters["us_per_frame"] = ours * 1e6 / static_cast<double>(frames);
    state.counters["normal_mode_us_per_frame"] = theirs * 1e6 / static_cast<double>(frames);
    state.counters["magnify_over_normal"] = theirs > 0.0 ? ours / theirs : 0.0;
    state.counters["allocations_per_frame"] = static_cast<double>(allocated) / static_cast<double>(frames);
}

} // namespace
} // namespace Velto

BENCHMARK(Velto::BM_MosaicSort40)->Unit(benchmark::kMicrosecond);
BENCHMARK(Velto::BM_MosaicSortEveryPlaceTaken)->Unit(benchmark::kMicrosecond);
BENCHMARK(Velto::BM_MosaicUpdateMagnify500)->Unit(benchmark::kMicrosecond);
