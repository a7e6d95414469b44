// The tile puzzles' frames. The relief: 8 x 6 tiles, every one in flight, one Update per
// frame, against a plain loop of the same flight step over flat arrays of positions. The
// portal: 6 x 6 pieces idle with 10 required cells, counting the texture rectangles set per
// frame (0 once the sides are cached). Both print the heap allocations per frame.
#include "bench/allocation_count.h"
#include "hierarchy/gfx_hooks.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/matrix4.h"
#include "minigames/pack_b/pack_b_classes.h"
#include "minigames/pack_b/portal_minigame.h"
#include "minigames/pack_b/relief_minigame.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "support/gfx_doubles.h"
#include "support/null_engine_core.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "bench/game_classes_setup.h"
#include "bench/minigame_classes_setup.h"

namespace Velto {
namespace {

// Two benchmarks share one fixture that puts an engine core, a recording renderer and an empty
// hierarchy in place, and takes them away again at the end. Both make a minigame by class name,
// set its fields as text, load and activate it, and then call Update in the timed loop. Time and
// heap allocations are summed by hand around that call and divided by the frame count afterwards,
// because the relief's loop also times its reference in the same iteration.
constexpr float kTileFrame = 1.0f / 1000.0f;

// The core is registered by its address, so a world has to stay where it was built for as long as
// it lives.
struct TileWorld {
    Test::NullEngineCore core;
    std::shared_ptr<Test::RecordingGfxRenderer> renderer = std::make_shared<Test::RecordingGfxRenderer>();
    std::shared_ptr<CHierarchy> hierarchy;

    // The core and renderer go in first, so that class registration and the creation of the
    // hierarchy already run with both set.
    TileWorld() {
        core.renderer = renderer;
        SetEngineCore(&core);
        SetGfxRenderer(renderer);
        RegisterClassesUpToGame();
        RegisterMinigameFamily(&AddPackBClassRows);
        hierarchy = CreateHierarchy(false, false);
    }
    // The hierarchy is cleared while the renderer and core are still set, since the objects may
    // need them as they go. The members are destroyed after this body.
    ~TileWorld() {
        hierarchy->Clear();
        SetGfxRenderer(nullptr);
        SetEngineCore(nullptr);
    }
    template <class T>
    std::shared_ptr<T> Make(const char* name, const char* className) {
        return DynamicCast<T>(hierarchy->NewObject(name, className, hierarchy->GetRoot()));
    }
};

// A field that is not found is passed over silently, so a misspelled name leaves the object's
// default in force.
void SetTileField(const std::shared_ptr<CHierarchyObject>& object, const char* field, const std::string& text) {
    if (const auto property = object->FindProperty(field, ""))
        property->SetText(text);
}

// Every tile flies to the mirrored cell, slowly: no flight lands within a run of frames.
void LaunchAll(CReliefMinigame& relief) {
    // A 100 by 100 tile at (0, 0) on the 800 by 600 board gets the target (700, 500). With even
    // counts both ways no grid cell is its own mirror, so no tile on the grid gets a flight of
    // zero length.
    const float w = relief.GetWidth();
    const float h = relief.GetHeight();
    for (const auto& piece : relief.GetPieces())
        piece->StartFlight({w - piece->position.x - piece->cellWidth, h - piece->position.y - piece->cellHeight});
}

void BM_ReliefAllTilesInFlight(benchmark::State& state) {
    TileWorld world;
    const auto relief = world.Make<CReliefMinigame>("Relief", "CReliefMinigame");
    relief->SetWidth(800.0f);
    relief->SetHeight(600.0f);
    SetTileField(relief, "Piece Move Speed", "1");
    SetTileField(relief, "Max Move Time", "100000");
    SetTileField(relief, "Vertical Pieces", "6");
    SetTileField(relief, "Horizontal Pieces", "8");
    relief->OnLoaded();
    relief->Activate();
    LaunchAll(*relief);
    // The reference: the same step over flat arrays.
    const std::size_t n = relief->GetPieces().size();
    std::vector<float> px(n), py(n), tx(n), ty(n), length(n), speed(n), scale(n, 1.0f);
    std::vector<Matrix4> matrices(n);
    // The copy is taken after the launch, so both sides start from the same positions, targets,
    // lengths and speeds.
    for (std::size_t i = 0; i < n; ++i) {
        const auto& piece = relief->GetPieces()[i];
        px[i] = piece->position.x;
        py[i] = piece->position.y;
        tx[i] = piece->target.x;
        ty[i] = piece->target.y;
        length[i] = piece->flightLength;
        speed[i] = piece->speed;
    }
    // Half a tile: 800 / 8 / 2 and 600 / 6 / 2 are both 50. A change of the board's size or its
    // piece counts has to be carried over here.
    const float hw = 50.0f;
    const float hh = 50.0f;
    double oursSeconds = 0.0;
    double plainSeconds = 0.0;
    long long frames = 0;
    long long allocations = 0;
    for (auto _ : state) {
        // The allocation counter is read outside the clocked span, and again before the reference
        // starts, so the count covers Update alone.
        const long long before = AllocationCount();
        auto start = std::chrono::steady_clock::now();
        relief->Update(kTileFrame);
        oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocations += AllocationCount() - before;
        start = std::chrono::steady_clock::now();
        for (std::size_t i = 0; i < n; ++i) {
            const float step = speed[i] * kTileFrame;
            const float dx = tx[i] - px[i];
            const float dy = ty[i] - py[i];
            const float remaining = std::sqrt(dx * dx + dy * dy);
            // Skipping an arriving tile also keeps a remaining distance of 0 out of the divisions
            // below.
            if (!(step < remaining))
                continue;
            // With dx 300, dy 400 and a step of 1, remaining is 500 and the tile moves by (0.6,
            // 0.8).
            px[i] += dx / remaining * step;
            py[i] += dy / remaining * step;
            // The tile swells along half a sine wave over the distance flown: 250 of 500 gives 1 +
            // 0.25 = 1.25, and both ends give 1.
            scale[i] = 1.0f + 0.25f * std::sin(std::numbers::pi_v<float> * (length[i] - remaining + step) / length[i]);
            // The shift by half a tile before and after the scaling makes the tile grow about its
            // centre, not its corner.
            matrices[i] = Matrix4::Multiply(Matrix4::Multiply(Matrix4::MakeTranslation({-hw, -hh, 0.0f}),
                                                              Matrix4::MakeScale(scale[i], scale[i], 1.0f)),
                                            Matrix4::MakeTranslation({px[i] + hw, py[i] + hh, 0.0f}));
        }
        benchmark::DoNotOptimize(matrices.data());
        plainSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++frames;
    }
    state.counters["us_per_frame"] = oursSeconds / static_cast<double>(frames) * 1e6;
    state.counters["plain_us_per_frame"] = plainSeconds / static_cast<double>(frames) * 1e6;
    state.counters["ours_over_plain"] = oursSeconds / plainSeconds;
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["tiles"] = static_cast<double>(n);
}

void BM_PortalIdleWithRequiredCells(benchmark::State& state) {
    TileWorld world;
    const auto portal = world.Make<CPortalMinigame>("Portal", "CPortalMinigame");
    portal->SetWidth(600.0f);
    portal->SetHeight(600.0f);
    std::string textures;
    for (int k = 0; k < 36; ++k)
        textures += (k > 0 ? "|" : "") + std::string("piece") + std::to_string(k) + ".png";
    SetTileField(portal, "Pieces Textures", textures);
    // Ten cells that never all hold their type: the board stays unsolved and idle.
    std::string required;
    // The division comes before the multiplication: k = 5 gives 5:0:99, k = 6 gives 0:3:99 and k =
    // 9 gives 3:3:99, so the ten cells are distinct.
    for (int k = 0; k < 10; ++k)
        required += (k > 0 ? "|" : "") + std::to_string(k % 6) + ":" + std::to_string(k / 6 * 3) + ":99";
    SetTileField(portal, "Required Positions", required);
    SetTileField(portal, "Vertical Pieces", "6");
    SetTileField(portal, "Horizontal Pieces", "6");
    portal->OnLoaded();
    portal->Activate();
    // One frame runs before the baseline is read, which keeps the first update's work out of the
    // averages.
    portal->Update(kTileFrame);
    const auto rects = [&] {
        long long total = 0;
        for (const auto& piece : portal->GetPieces())
            total += piece->GetRectUpdates();
        return total;
    };
    double seconds = 0.0;
    long long frames = 0;
    long long allocations = 0;
    // GetRectUpdates is a running total, so the counter is a difference from this baseline.
    const long long rectsBefore = rects();
    for (auto _ : state) {
        const long long before = AllocationCount();
        const auto start = std::chrono::steady_clock::now();
        portal->Update(kTileFrame);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocations += AllocationCount() - before;
        ++frames;
    }
    state.counters["us_per_frame"] = seconds / static_cast<double>(frames) * 1e6;
    state.counters["rect_updates_per_frame"] = static_cast<double>(rects() - rectsBefore) / static_cast<double>(frames);
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    // Taken from the minigame, not from the loop above, so a list that was not read in full shows
    // as fewer than 10.
    state.counters["required_cells"] = static_cast<double>(portal->GetRequired().size());
}

// The fixed count keeps the run at 2000 frames of 1 ms, or two seconds of flight, whatever the
// machine's speed.
BENCHMARK(BM_ReliefAllTilesInFlight)->Iterations(2000);
BENCHMARK(BM_PortalIdleWithRequiredCells)->Iterations(2000);

} // namespace
} // namespace Velto
