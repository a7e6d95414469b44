// The find path's trail on the update path: a route walked along a chain of path points until
// it holds 1,000 or 16,000 stamps, then the pointer swung across the last link so that every
// drag update is an advance (back and forth) and relays the whole trail into the engine's own
// custom shapes, in advances per second. The reference, in the same run, is a plain loop
// filling vertex, texture-coordinate and index arrays of the same size. Prints the ratio and
// the allocations per advance, which should be 0.
#include "gfx/custom_2d.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "minigames/framework/minigames_objects_library.h"
#include "minigames/pack_a/find_path_minigame.h"
#include "minigames/pack_a/pack_a_classes.h"
#include "reflection/field_property.h"
#include "reflection/function.h"
#include "reflection/rtti_cast.h"
#include "scene/base_scene_2d.h"
#include "support/gfx_doubles.h"
#include "support/null_engine_core.h"
#include "widgets/panel.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/allocation_count.h"
#include "bench/game_classes_setup.h"
#include "bench/minigame_classes_setup.h"

namespace Velto {
namespace {

// Links of 40 with stamps 4 wide: ten stamps a link.
constexpr float kLink = 40.0f;
constexpr std::uint32_t kStampsPerLink = 10;

// Hands out the engine's real custom shapes.
class ShapeRenderer final : public Test::StubGfxRenderer {
public:
    std::shared_ptr<IGfxCustom2D> CreateCustom2D() override { return std::make_shared<CGfxCustom2D>(); }
};

void BM_FindPathTrail(benchmark::State& state) {
    const auto stamps = static_cast<std::uint32_t>(state.range(0));
    const std::uint32_t links = stamps / kStampsPerLink;
    Test::NullEngineCore core;
    SetEngineCore(&core);
    RegisterClassesUpToGame();
    RegisterMinigameFamily(&AddPackAClassRows);
    const auto renderer = std::make_shared<ShapeRenderer>();
    Test::RendererInstallation installed(renderer);
    {
        const std::shared_ptr<CHierarchy> hierarchy = CreateHierarchy(false, false);
        const std::shared_ptr<CHierarchyObject> root = hierarchy->GetRoot();
        const auto scene = DynamicCast<CBaseScene2D>(hierarchy->NewObject("Scene", "CBaseScene2D", root));
        const auto game = DynamicCast<CFindPathMinigame>(hierarchy->NewObject("Find", "CFindPathMinigame", scene));
        const auto map = DynamicCast<CPanel>(hierarchy->NewObject("Map", "CPanel", scene));
        const auto step = DynamicCast<CPanel>(hierarchy->NewObject("Step", "CPanel", scene));
        const auto flag = DynamicCast<CPanel>(hierarchy->NewObject("Flag", "CPanel", scene));
        step->SetTexture("step.png");
        step->SetWidth(4.0f);
        step->SetHeight(4.0f);
        flag->SetTexture("flag.png");
        flag->SetWidth(8.0f);
        flag->SetHeight(8.0f);
        game->FindProperty("Map panel", "")->SetGuid(map->GetGuid());
        game->FindProperty("Path texture", "")->SetGuid(step->GetGuid());
        game->FindProperty("Checkpoint texture", "")->SetGuid(flag->GetGuid());
        std::vector<std::shared_ptr<CPathpoint>> points;
        // One point past the measured route, so that the end is never reached.
        for (std::uint32_t i = 0; i <= links + 1; ++i) {
            points.push_back(DynamicCast<CPathpoint>(hierarchy->NewObject("Point", "CPathpoint", game)));
            points.back()->SetPosition({kLink * static_cast<float>(i), 0.0f});
            if (i > 0) {
                points[i - 1]->AddNeighbour(points[i]);
                points[i]->AddNeighbour(points[i - 1]);
            }
        }
        points.front()->FindProperty("Start pathpoint", "")->SetText("1");
        points.back()->FindProperty("End pathpoint", "")->SetText("1");
        game->CreateDrawables();
        game->Activate();
        SEventCallInfo call;
        SDragGestureEventInfo drag;
        drag.position = {0.0f, 0.0f};
        game->OnMapDragStart(call, &drag);
        for (std::uint32_t i = 1; i <= links; ++i) {
            drag.position = {kLink * static_cast<float>(i) - 15.0f, 0.0f};
            game->OnMapDragUpdate(call, &drag);
        }
        // The reference's arrays, of the same size as the trail's.
        std::vector<float> positions(static_cast<std::size_t>(stamps) * 4 * 3);
        std::vector<float> texCoords(static_cast<std::size_t>(stamps) * 4 * 2);
        std::vector<std::uint16_t> indices(static_cast<std::size_t>(stamps) * 6);
        double oursSeconds = 0.0;
        double theirsSeconds = 0.0;
        long long advances = 0;
        long long ourAllocations = 0;
        float swing = 0.0f;
        for (auto _ : state) {
            // Back over the last link's middle, then forward again: one advance each.
            swing = (advances % 2 == 0) ? kLink * static_cast<float>(links - 1) + 15.0f : kLink * static_cast<float>(links) - 15.0f;
            drag.position = {swing, 0.0f};
            const long long before = AllocationCount();
            auto start = std::chrono::steady_clock::now();
            game->OnMapDragUpdate(call, &drag);
            oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ourAllocations += AllocationCount() - before;
            start = std::chrono::steady_clock::now();
            std::size_t p = 0;
            std::size_t t = 0;
            std::size_t k = 0;
            for (std::uint32_t s = 0; s < stamps; ++s) {
                const float x0 = static_cast<float>(s) * kLink / kStampsPerLink - 2.0f;
                const float y0 = -2.0f;
                const float corners[4][2] = {{x0, y0}, {x0 + 4.0f, y0}, {x0, y0 + 4.0f}, {x0 + 4.0f, y0 + 4.0f}};
                static constexpr float kUv[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
                for (int c = 0; c < 4; ++c) {
                    positions[p++] = corners[c][0];
                    positions[p++] = corners[c][1];
                    positions[p++] = 0.0f;
                    texCoords[t++] = kUv[c][0];
                    texCoords[t++] = kUv[c][1];
                }
                const auto v = static_cast<std::uint16_t>((4 * s) & 0xFFFF);
                for (const std::uint16_t index : {v, static_cast<std::uint16_t>(v + 1), static_cast<std::uint16_t>(v + 3), v,
                                                  static_cast<std::uint16_t>(v + 3), static_cast<std::uint16_t>(v + 2)})
                    indices[k++] = index;
            }
            theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            benchmark::DoNotOptimize(positions.data());
            benchmark::DoNotOptimize(texCoords.data());
            benchmark::DoNotOptimize(indices.data());
            ++advances;
        }
        state.counters["advances_per_second"] = static_cast<double>(advances) / oursSeconds;
        state.counters["reference_fills_per_second"] = static_cast<double>(advances) / theirsSeconds;
        state.counters["ours_over_reference"] = oursSeconds / theirsSeconds;
        state.counters["allocations_per_advance"] = static_cast<double>(ourAllocations) / static_cast<double>(advances);
        state.counters["stamps"] = static_cast<double>(game->GetStampCount());
        state.counters["drawables"] = static_cast<double>(game->GetPathDrawables().size());
        hierarchy->Clear();
    }
    SetEngineCore(nullptr);
}

BENCHMARK(BM_FindPathTrail)->Arg(1000)->Arg(16000)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
