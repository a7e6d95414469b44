// CEvidence::Update for 40 pieces on a board of 8 deductions in magnify mode, half of them
// hovered so that their scale animations run, in microseconds per frame; the reference, in the
// same run, is the update of 40 plain panels. Also counts the heap allocations per frame (0
// expected).
#include "game/deduction/deduction.h"
#include "game/deduction/evidence.h"
#include "game/deduction/mosaic.h"
#include "reflection/rtti_cast.h"
#include "widgets/panel.h"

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
constexpr int kDeductions = 8;
constexpr float kFrame = 1.0f / 60.0f;

void BM_EvidenceUpdate40(benchmark::State& state) {
    SGameBenchWorld world;
    CMosaic::StaticClassInfo();
    InitAllTypes();
    // The live board, in full mode and magnify mode, without a glass.
    const auto board = DynamicCast<CMosaic>(world.hierarchy->NewObject("Board", "CMosaic", nullptr));
    board->SetSimpleMode(false);
    board->SwitchToMagnifyMode();
    std::vector<std::shared_ptr<CEvidence>> pieces;
    std::vector<std::shared_ptr<CPanel>> panels;
    for (int d = 0; d < kDeductions; ++d) {
        const auto deduction = DynamicCast<CDeduction>(
            world.hierarchy->NewObject("Deduction" + std::to_string(d), "CDeduction", board));
        deduction->SetPosition({static_cast<float>(d % 4) * 250.0f, static_cast<float>(d / 4) * 300.0f});
        for (int p = 0; p < kPieces / kDeductions; ++p) {
            const auto piece = DynamicCast<CEvidence>(
                world.hierarchy->NewObject("Piece" + std::to_string(pieces.size()), "CEvidence", deduction));
            piece->SetPosition({static_cast<float>(p) * 40.0f, 20.0f});
            piece->SetWidth(60.0f);
            piece->SetHeight(40.0f);
            piece->OnLoaded();
            pieces.push_back(piece);
        }
    }
    for (int k = 0; k < kPieces; ++k)
        panels.push_back(DynamicCast<CPanel>(world.hierarchy->NewObject("Panel" + std::to_string(k), "CPanel", nullptr)));

    double ours = 0.0;
    double theirs = 0.0;
    long long frames = 0;
    long long allocated = 0;
    for (auto _ : state) {
        // Half the pieces start a magnify, the other half a shrink, so scale animations run.
        for (int k = 0; k < kPieces; ++k) {
            if (k % 2 == 0)
                pieces[k]->StartMagnify();
            else
                pieces[k]->StartShrink();
        }
        const long long before = AllocationCount();
        auto start = std::chrono::steady_clock::now();
        for (int frame = 0; frame < 30; ++frame)
            for (const auto& piece : pieces)
                piece->Update(kFrame);
        ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocated += AllocationCount() - before;
        start = std::chrono::steady_clock::now();
        for (int frame = 0; frame < 30; ++frame)
            for (const auto& panel : panels)
                panel->Update(kFrame);
        theirs += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        frames += 30;
        for (const auto& piece : pieces)
            piece->StopAnimations();
    }
    state.counters["us_per_frame"] = ours * 1e6 / static_cast<double>(frames);
    state.counters["reference_us_per_frame"] = theirs * 1e6 / static_cast<double>(frames);
    state.counters["ours_over_reference"] = theirs > 0.0 ? ours / theirs : 0.0;
    state.counters["allocations_per_frame"] = static_cast<double>(allocated) / static_cast<double>(frames);
}

} // namespace
} // namespace Velto

BENCHMARK(Velto::BM_EvidenceUpdate40)->Unit(benchmark::kMicrosecond);
