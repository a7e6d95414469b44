// A gears-on-pins board's frame: 200 gears on pins and 20 driving gears whose rotation spreads
// through the meshed gears, in a chain, a ring (both turn) and a dense cluster (whose odd
// loops jam every group each frame). The reference, in the same run and on the same mesh
// graph, is a plain breadth-first spread with the same ratio checks over flat adjacency
// arrays, and for each gear it turned the image's 2D transform from its angle, as the board's
// turned gears take a new world matrix for their images; its steps are checked against the
// turns the board made and its transforms against the gears' world matrices. Prints the ratios, the
// deepest spread recursion and the allocations per frame; a second case times the meshing
// rebuild of the 200 gears.
#include "minigames/gears_on_pins/gear_object.h"
#include "minigames/gears_on_pins/gear_pin.h"
#include "minigames/gears_on_pins/gears_minigame.h"
#include "minigames/gears_on_pins/gears_on_pins_classes.h"
#include "reflection/rtti_cast.h"
#include "scene/base_scene_2d.h"
#include "support/null_engine_core.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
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

constexpr int kGears = 200;
constexpr int kDrivers = 20;
constexpr float kDt = 1.0f / 60.0f;
constexpr float kSpeed = 90.0f;

enum class Layout { Chain, Ring, Cluster };

struct SGearPlace {
    vec2 at;
    float radius;
};

// Equal gears meshing with their neighbours only: a line, a closed ring of an even count, and a
// 10 x 20 block whose diagonals mesh as well.
std::vector<SGearPlace> Places(Layout layout) {
    std::vector<SGearPlace> places;
    for (int i = 0; i < kGears; ++i) {
        switch (layout) {
        case Layout::Chain:
            places.push_back({{20.0f + 39.0f * static_cast<float>(i), 300.0f}, 20.0f});
            break;
        case Layout::Ring: {
            // Neighbours 39 apart on the circle, the next but one 78.
            const float radius = 39.0f / (2.0f * std::sin(3.14159265f / kGears));
            const float angle = 2.0f * 3.14159265f * static_cast<float>(i) / kGears;
            places.push_back({{1500.0f + radius * std::cos(angle), 1500.0f + radius * std::sin(angle)}, 20.0f});
            break;
        }
        case Layout::Cluster:
            places.push_back(
                {{100.0f + 30.0f * static_cast<float>(i % 20), 100.0f + 30.0f * static_cast<float>(i / 20)}, 22.0f});
            break;
        }
    }
    return places;
}

struct SGearBoard {
    std::shared_ptr<CHierarchy> hierarchy;
    std::shared_ptr<CGears2Minigame> board;
    std::vector<std::shared_ptr<CGear2Object>> gears;
};

// Drivers every tenth gear, their signs alternating with the gear's place so that in a chain
// and a ring they agree.
SGearBoard BuildBoard(Layout layout) {
    SGearBoard made;
    made.hierarchy = CreateHierarchy(false, false);
    const auto scene =
        DynamicCast<CBaseScene2D>(made.hierarchy->NewObject("Scene", "CBaseScene2D", made.hierarchy->GetRoot()));
    scene->SetCameraPosition({0.0f, 0.0f});
    scene->SetCameraSize(scene->GetReferenceSize());
    made.board = DynamicCast<CGears2Minigame>(made.hierarchy->NewObject("Board", "CGears2Minigame", scene));
    const std::vector<SGearPlace> places = Places(layout);
    for (int i = 0; i < kGears; ++i) {
        const auto pin =
            DynamicCast<CGear2Pin>(made.hierarchy->NewObject("Pin " + std::to_string(i), "CGear2Pin", made.board));
        pin->SetPosition(places[static_cast<std::size_t>(i)].at);
        const auto gear = DynamicCast<CGear2Object>(
            made.hierarchy->NewObject("Gear " + std::to_string(i), "CGear2Object", made.board));
        const float r = places[static_cast<std::size_t>(i)].radius;
        gear->SetWidth(2.0f * r);
        gear->SetHeight(2.0f * r);
        gear->SetPosition(places[static_cast<std::size_t>(i)].at);
        if (i % (kGears / kDrivers) == 0) {
            gear->SetGearLocked(true);
            gear->SetRotationSpeed(i % 2 == 0 ? kSpeed : -kSpeed);
        }
        made.gears.push_back(gear);
    }
    made.board->OnLoaded();
    return made;
}

// The reference: the board's mesh graph as flat arrays, and a breadth-first spread over it.
struct SFlatGears {
    std::vector<std::int32_t> first;  // kGears + 1 offsets into neighbours
    std::vector<std::int32_t> neighbours;
    std::vector<float> radius;
    std::vector<float> speed;         // 0 unless a driver
    std::vector<std::int32_t> drivers;
    std::vector<float> step;
    std::vector<std::int32_t> group;
    std::vector<std::int32_t> queue;
    std::vector<float> rotation;
    // Each gear's angle in radians, place and pivot, and its image's 2D transform
    // (x axis, y axis, translation) as last turned.
    std::vector<float> angle;
    std::vector<vec2> position;
    std::vector<vec2> pivot;
    std::vector<std::array<float, 6>> image;
};

// The image of a gear turned by its angle about its pivot, at its place.
void PlaceImage(SFlatGears& flat, std::size_t i) {
    const float c = std::cos(flat.angle[i]);
    const float s = std::sin(flat.angle[i]);
    const vec2 at = flat.position[i];
    const vec2 pivot = flat.pivot[i];
    flat.image[i] = {c, s, -s, c, at.x - pivot.x * c + pivot.y * s, at.y - pivot.x * s - pivot.y * c};
}

SFlatGears Flatten(const SGearBoard& made) {
    SFlatGears flat;
    const std::size_t n = made.gears.size();
    flat.first.push_back(0);
    for (std::size_t i = 0; i < n; ++i) {
        for (const auto& entry : made.gears[i]->GetMeshedGears()) {
            const auto other = entry.lock();
            for (std::size_t j = 0; j < n; ++j)
                if (made.gears[j] == other)
                    flat.neighbours.push_back(static_cast<std::int32_t>(j));
        }
        flat.first.push_back(static_cast<std::int32_t>(flat.neighbours.size()));
        flat.radius.push_back(made.gears[i]->GetRadius());
        flat.speed.push_back(made.gears[i]->HasOwnSay() ? made.gears[i]->GetRotationSpeed() : 0.0f);
        if (made.gears[i]->HasOwnSay())
            flat.drivers.push_back(static_cast<std::int32_t>(i));
    }
    flat.step.assign(n, 0.0f);
    flat.group.assign(n, 0);
    flat.queue.reserve(n);
    flat.rotation.assign(n, 0.0f);
    for (const auto& gear : made.gears) {
        flat.angle.push_back(gear->GetRotation());
        flat.position.push_back(gear->GetPosition());
        flat.pivot.push_back(gear->GetPivot());
    }
    flat.image.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        PlaceImage(flat, i);
    return flat;
}

// One frame: each driver not yet grouped takes its component breadth first, every edge checked
// against the radius ratio and every driver against its own step; a contradiction clears the
// component. Then the grouped gears turn, each one that moved with its image's transform.
void ReferenceFrame(SFlatGears& flat, float dt) {
    std::int32_t key = 0;
    for (const std::int32_t driver : flat.drivers) {
        if (flat.group[static_cast<std::size_t>(driver)] != 0)
            continue;
        ++key;
        bool sound = true;
        flat.queue.clear();
        flat.queue.push_back(driver);
        flat.group[static_cast<std::size_t>(driver)] = key;
        flat.step[static_cast<std::size_t>(driver)] = dt * flat.speed[static_cast<std::size_t>(driver)];
        for (std::size_t head = 0; head < flat.queue.size(); ++head) {
            const auto u = static_cast<std::size_t>(flat.queue[head]);
            for (std::int32_t e = flat.first[u]; e < flat.first[u + 1]; ++e) {
                const auto v = static_cast<std::size_t>(flat.neighbours[static_cast<std::size_t>(e)]);
                const float demanded = -(flat.radius[u] / flat.radius[v]) * flat.step[u];
                const float own = flat.speed[v] != 0.0f ? dt * flat.speed[v] : 0.0f;
                if (flat.group[v] == 0) {
                    flat.group[v] = key;
                    flat.queue.push_back(static_cast<std::int32_t>(v));
                    if (own != 0.0f && std::fabs(own - demanded) > 1e-4f * std::fabs(own))
                        sound = false;
                    flat.step[v] = own != 0.0f ? own : demanded;
                } else if (std::fabs(flat.step[v] - demanded) >= 0.01f) {
                    sound = false;
                }
            }
        }
        if (!sound)
            for (const std::int32_t g : flat.queue) {
                flat.group[static_cast<std::size_t>(g)] = 0;
                flat.step[static_cast<std::size_t>(g)] = 0.0f;
            }
    }
    for (std::size_t i = 0; i < flat.step.size(); ++i) {
        if (flat.group[i] != 0)
            flat.rotation[i] += flat.step[i];
        if (flat.group[i] != 0 && flat.step[i] != 0.0f) {
            flat.angle[i] += flat.step[i] * (3.14159265f / 180.0f);
            PlaceImage(flat, i);
        }
        flat.step[i] = 0.0f;
        flat.group[i] = 0;
    }
}

void BM_GearSpreading(benchmark::State& state) {
    const auto layout = static_cast<Layout>(state.range(0));
    Test::NullEngineCore core;
    SetEngineCore(&core);
    RegisterClassesUpToGame();
    RegisterMinigameFamily(&AddGearsOnPinsClassRows);
    {
        SGearBoard made = BuildBoard(layout);
        SFlatGears flat = Flatten(made);
        // One frame of each, checked against each other: the board turned by what the
        // reference stepped, in radians.
        made.board->Update(kDt);
        ReferenceFrame(flat, kDt);
        int turning = 0;
        for (std::size_t i = 0; i < made.gears.size(); ++i) {
            const float expected = flat.rotation[i] * 3.14159265f / 180.0f;
            if (std::fabs(made.gears[i]->GetRotation() - expected) > 1e-4f * std::fabs(expected) + 1e-7f) {
                state.SkipWithError("the board and the reference disagree");
                break;
            }
            turning += made.gears[i]->GetRotation() != 0.0f ? 1 : 0;
            const Matrix4 world = made.gears[i]->GetWorldMatrix();
            const std::array<float, 6>& image = flat.image[i];
            const float drawn[6] = {world.m[0], world.m[1], world.m[4], world.m[5], world.m[12], world.m[13]};
            bool same = true;
            for (std::size_t k = 0; k < 6; ++k)
                same = same && std::fabs(drawn[k] - image[k]) <= 1e-4f * std::max(1.0f, std::fabs(image[k]));
            if (!same) {
                state.SkipWithError("the board's gear images and the reference's transforms disagree");
                break;
            }
        }
        TGearObject<SGears2Variant>::ResetDeepestSpread();
        double oursSeconds = 0.0;
        double theirsSeconds = 0.0;
        long long allocations = 0;
        for (auto _ : state) {
            const long long before = AllocationCount();
            auto begin = std::chrono::steady_clock::now();
            made.board->Update(kDt);
            oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
            allocations += AllocationCount() - before;
            begin = std::chrono::steady_clock::now();
            ReferenceFrame(flat, kDt);
            benchmark::DoNotOptimize(flat.rotation.data());
            benchmark::DoNotOptimize(flat.image.data());
            theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        }
        const double frames = static_cast<double>(state.iterations());
        state.counters["us_per_frame"] = oursSeconds / frames * 1e6;
        state.counters["reference_us_per_frame"] = theirsSeconds / frames * 1e6;
        state.counters["ours_over_reference"] = oursSeconds / theirsSeconds;
        state.counters["deepest_spread"] = static_cast<double>(TGearObject<SGears2Variant>::GetDeepestSpread());
        state.counters["allocations_per_frame"] = static_cast<double>(allocations) / frames;
        state.counters["turning_gears"] = turning;
        state.counters["mesh_edges"] = static_cast<double>(flat.neighbours.size() / 2);
        made.hierarchy->Clear();
    }
    SetEngineCore(nullptr);
}

void BM_GearMeshingRebuild(benchmark::State& state) {
    Test::NullEngineCore core;
    SetEngineCore(&core);
    RegisterClassesUpToGame();
    RegisterMinigameFamily(&AddGearsOnPinsClassRows);
    {
        SGearBoard made = BuildBoard(Layout::Cluster);
        made.board->RebuildMeshing();
        long long allocations = 0;
        for (auto _ : state) {
            const long long before = AllocationCount();
            made.board->RebuildMeshing();
            allocations += AllocationCount() - before;
        }
        state.counters["allocations_per_rebuild"] =
            static_cast<double>(allocations) / static_cast<double>(state.iterations());
        made.hierarchy->Clear();
    }
    SetEngineCore(nullptr);
}

BENCHMARK(BM_GearSpreading)->Arg(0)->Arg(1)->Arg(2)->ArgName("chain_ring_cluster")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GearMeshingRebuild)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
