// The separate's frame, in µs per frame, for 10, 30 and 60 floating pieces with 5 attractors
// inside a round area: every piece's update, which steps it towards the strongest attractor,
// keeps it in the area and tests it against every other piece. The reference, in the same run,
// does the same n·(n + m) distance work over flat arrays of floats. Prints the ratio and the
// allocations per frame, which should be 0.
#include "core/random.h"
#include "minigames/pack_b/pack_b_classes.h"
#include "minigames/pack_b/separate_minigame.h"
#include "reflection/rtti_cast.h"
#include "support/null_engine_core.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/allocation_count.h"
#include "bench/game_classes_setup.h"
#include "bench/minigame_classes_setup.h"

namespace Velto {
namespace {

// Each benchmark iteration times one frame of the game's own pieces and then one frame of a flat
// copy of the same scene. BM_SeparateUpdate builds the scene in a hierarchy, activates the game
// and copies the piece positions into the flat arrays. From then on the two sides move
// independently, and each carries its positions over from frame to frame. The order matters: the
// pieces have their start positions only after activation, so the copy has to come after it and
// before the loop.
constexpr float kSeparateFrame = 1.0f / 60.0f;
constexpr int kSeparateAttractors = 5;
constexpr float kSeparateSpeed = 10.0f;
constexpr float kSeparateAreaRadius = 400.0f;
constexpr float kSeparatePieceRadius = 20.0f;

// Parallel arrays: one index in px, py and pr is one piece, and one index in gx, gy and gs is one
// attractor, so the arrays of a group must grow together. ax, ay and ar are the area's centre and
// radius. apart adds up over all frames and is not reset.
struct SFlatSeparate {
    std::vector<float> px, py, pr;
    std::vector<float> gx, gy, gs;
    float ax = 0.0f, ay = 0.0f, ar = 0.0f;
    std::int32_t apart = 0;
};

// One frame of the flat model: step, keep inside, test against the others.
void FlatSeparateFrame(SFlatSeparate& f, float seconds) {
    const std::size_t n = f.px.size();
    // Positions change in place, so piece i is tested against lower indices that have already
    // moved this frame and higher ones that have not.
    for (std::size_t i = 0; i < n; ++i) {
        float best = 0.0f, tx = 0.0f, ty = 0.0f;
        for (std::size_t g = 0; g < f.gx.size(); ++g) {
            const float dx = f.gx[g] - f.px[i], dy = f.gy[g] - f.py[i];
            const float d = std::sqrt(dx * dx + dy * dy);
            // Pull is strength over distance: strength 2 at distance 100 gives 0.02 and beats
            // strength 1 at distance 60, about 0.017. At distance zero the division is avoided and
            // a positive strength counts as infinite, so that attractor wins with a zero direction
            // and the piece gets no step.
            const float s = d > 0.0f ? f.gs[g] / d : (f.gs[g] > 0.0f ? INFINITY : 0.0f);
            if (s > best) {
                best = s;
                tx = dx;
                ty = dy;
            }
        }
        const float length = std::sqrt(tx * tx + ty * ty);
        // The direction stays zero when no attractor pulls, and dividing by its length would give
        // NaN. Otherwise the step has the same length at any distance: 10 / 60, about 0.17 units a
        // frame.
        if (length > 0.0f) {
            f.px[i] += tx / length * seconds * kSeparateSpeed;
            f.py[i] += ty / length * seconds * kSeparateSpeed;
        }
        const float cx = f.ax - f.px[i], cy = f.ay - f.py[i];
        const float cd = std::sqrt(cx * cx + cy * cy);
        // The whole piece must fit, so its centre may be at most 400 - 20 = 380 from the area's
        // centre. At distance 390, r is 390 - 400 + 20 = 10, and the piece moves 10 units back
        // towards the centre.
        if (f.ar - f.pr[i] < cd && cd > 0.0f) {
            const float r = cd - f.ar + f.pr[i];
            f.px[i] += r * cx / cd;
            f.py[i] += r * cy / cd;
        }
        bool alone = true;
        // The loop does not stop at the first overlap, so the number of distances per frame does
        // not depend on how the pieces lie. Two pieces exactly 40 units apart do not overlap.
        for (std::size_t j = 0; j < n; ++j) {
            if (j == i)
                continue;
            const float dx = f.px[j] - f.px[i], dy = f.py[j] - f.py[i];
            if (std::sqrt(dx * dx + dy * dy) < f.pr[i] + f.pr[j])
                alone = false;
        }
        f.apart += alone ? 1 : 0;
    }
}

void BM_SeparateUpdate(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Test::NullEngineCore core;
    SetEngineCore(&core);
    RegisterClassesUpToGame();
    RegisterMinigameFamily(&AddPackBClassRows);
    {
        const std::shared_ptr<CHierarchy> hierarchy = CreateHierarchy(false, false);
        const auto game = DynamicCast<CSeparateMinigame>(
            hierarchy->NewObject("Separate", "CSeparateMinigame", hierarchy->GetRoot()));
        const auto area = DynamicCast<CSeparateMGGameArea>(hierarchy->NewObject("Area", "CSeparateMGGameArea", game));
        area->SetPositionAbsolute({512.0f, 384.0f});
        area->SetRadius(kSeparateAreaRadius);
        game->AreaObject() = area;
        game->SetFloatSpeed(kSeparateSpeed);
        SFlatSeparate flat;
        flat.ax = 512.0f;
        flat.ay = 384.0f;
        flat.ar = kSeparateAreaRadius;
        for (int g = 0; g < kSeparateAttractors; ++g) {
            const auto group = DynamicCast<CSeparateMGGroupingObject>(
                hierarchy->NewObject("Well " + std::to_string(g), "CSeparateMGGroupingObject", game));
            // The attractors stand 72 degrees apart on a circle of radius 200, the first at (712,
            // 384). Their strengths alternate 1, 2, 1, 2, 1, so the nearest one is not always the
            // strongest.
            const float angle = 6.2831853f * static_cast<float>(g) / kSeparateAttractors;
            const vec2 at{512.0f + 200.0f * std::cos(angle), 384.0f + 200.0f * std::sin(angle)};
            group->SetPositionAbsolute(at);
            group->SetStrength(1.0f + static_cast<float>(g % 2));
            game->GroupingObjects().emplace_back(group);
            flat.gx.push_back(at.x);
            flat.gy.push_back(at.y);
            flat.gs.push_back(group->GetStrength());
        }
        std::vector<std::shared_ptr<CSeparateMGFloatingObject>> pieces;
        for (int i = 0; i < count; ++i) {
            const auto piece = DynamicCast<CSeparateMGFloatingObject>(
                hierarchy->NewObject("Stone " + std::to_string(i), "CSeparateMGFloatingObject", game));
            piece->SetRadius(kSeparatePieceRadius);
            game->FloatingObjects().emplace_back(piece);
            pieces.push_back(piece);
        }
        // The seed is fixed before Activate scatters the pieces, so that runs with the same count
        // can start from the same layout.
        EngineSeedRand(7);
        game->Activate();
        // The same start for the reference: where the scatter put each piece.
        for (const auto& piece : pieces) {
            const vec2 p = piece->GetPositionAbsolute();
            flat.px.push_back(p.x);
            flat.py.push_back(p.y);
            flat.pr.push_back(piece->GetRadius());
        }
        // One untimed pass keeps the work of a first update out of the time and allocation
        // figures.
        for (const auto& piece : pieces)
            piece->Update(kSeparateFrame);

        double oursSeconds = 0.0;
        double theirsSeconds = 0.0;
        long long frames = 0;
        long long allocations = 0;
        for (auto _ : state) {
            // The allocation counter is read outside the timed span, before the clock starts and
            // after it stops.
            const long long before = AllocationCount();
            auto start = std::chrono::steady_clock::now();
            for (const auto& piece : pieces)
                piece->Update(kSeparateFrame);
            oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            allocations += AllocationCount() - before;
            start = std::chrono::steady_clock::now();
            FlatSeparateFrame(flat, kSeparateFrame);
            // The flat results are used nowhere else, so without these two calls the compiler
            // could drop the reference's work.
            benchmark::DoNotOptimize(flat.px.data());
            benchmark::DoNotOptimize(flat.apart);
            theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ++frames;
        }
        state.counters["pieces"] = static_cast<double>(pieces.size());
        // Shows whether the game was still active after the last frame, which tells a reader if
        // the figures belong to a running game.
        state.counters["active"] = game->IsActive() ? 1.0 : 0.0;
        state.counters["us_per_frame"] = oursSeconds / static_cast<double>(frames) * 1e6;
        state.counters["reference_us_per_frame"] = theirsSeconds / static_cast<double>(frames) * 1e6;
        state.counters["frame_ours_over_reference"] = oursSeconds / theirsSeconds;
        state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
        // Drops the strong references held here before the hierarchy is cleared. The enclosing
        // block then ends while the engine core is still set.
        pieces.clear();
        hierarchy->Clear();
    }
    SetEngineCore(nullptr);
}

// Each count builds its own scene. The attractor and pair distances per frame are n * (5 + n - 1):
// 140, 1020 and 3840.
BENCHMARK(BM_SeparateUpdate)->Arg(10)->Arg(30)->Arg(60)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
