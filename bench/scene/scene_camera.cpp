// A 2D scene of 2,000 2D objects, each with one graphics object: the per-frame update and
// render with the camera dragged and pinched every frame, beside the same frames with a still
// camera, which is the reference the ratio is printed against. A camera move marks no object:
// each world matrix is made again when read, which these graphics objects never do (a real
// one reads its owner's when it draws). Also the heap allocations per frame (a counting global operator new),
// which must be 0 once warm.
#include "engine/kyve.h"
#include "hierarchy/gfx_hooks.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_classes.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "input/gesture_event_info.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "scene/scene_classes.h"
#include "scene/wide_scene_2d.h"
#include "tests/support/gfx_doubles.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/allocation_count.h"

namespace Velto {
namespace {

constexpr int kObjects = 2000;

// Graphics objects and scenes that only keep what they are given.
class CountingRenderer final : public Test::StubGfxRenderer {
public:
    std::shared_ptr<IGfxScene2D> CreateScene2D() override { return std::make_shared<Test::RecordingGfxScene>(); }
    std::shared_ptr<IGfxImage2D> CreateImage2D() override { return std::make_shared<Test::RecordingGfxObject>("image"); }
    std::int32_t NextId() override { return nextId++; }
    void SetNextId(std::int32_t value) override { nextId = value; }
    bool AddScenes(const std::shared_ptr<IGfxRenderTarget>&, const std::shared_ptr<IGfxViewport>&,
                   const std::vector<std::shared_ptr<IGfxScene>>& scenes) override {
        jobs += static_cast<std::int32_t>(scenes.size());
        return true;
    }
    bool Update() override { return true; }

    std::int32_t nextId = 1;
    std::int32_t jobs = 0;
};

struct Scene {
    CKyve core{nullptr, false};
    std::shared_ptr<CountingRenderer> renderer = std::make_shared<CountingRenderer>();
    std::shared_ptr<CHierarchy> hierarchy;
    std::shared_ptr<CNonWideScene2D> scene;
    std::vector<std::shared_ptr<CHierarchyObject2D>> objects;

    Scene() {
        SetEngineCore(&core);
        RegisterHierarchyClasses();
        RegisterSceneClasses();
        InitAllTypes();
        SetGfxRenderer(renderer);
        hierarchy = CreateHierarchy(false, false);
        scene = DynamicCast<CNonWideScene2D>(hierarchy->NewObject("Scene", "CNonWideScene2D", nullptr));
        scene->ZoomOptions().maxZoom = 1;
        scene->ZoomOptions().maxZoomFactor = 4.0f;
        for (int index = 0; index < kObjects; ++index) {
            auto object = DynamicCast<CHierarchyObject2D>(
                hierarchy->NewObject("O" + std::to_string(index), "CHierarchyObject2D", scene));
            object->SetPosition({static_cast<float>(index % 50) * 20.0f, static_cast<float>(index / 50) * 19.0f});
            object->CreateImage2D();
            objects.push_back(object);
        }
        hierarchy->Activate();
        scene->MoveCameraTo({256.0f, 192.0f}, {512.0f, 384.0f}, 0.0f);
    }
    ~Scene() {
        objects.clear();
        scene.reset();
        hierarchy->Clear();
        SetGfxRenderer(nullptr);
        SetEngineCore(nullptr);
    }
};

// A drag of a few pixels back and forth, then a pinch about the centre breathing in and out.
void MoveCamera(CNonWideScene2D& scene, int frame) {
    SDragGestureEventInfo drag;
    drag.kind = kGestureDrag;
    drag.state = kGestureBegan;
    scene.OnGestureBegan(nullptr, drag);
    drag.state = kGestureChanged;
    drag.translation = {(frame & 1) ? 6.0f : -6.0f, (frame & 2) ? 4.0f : -4.0f};
    scene.OnGestureChanged(nullptr, drag);
    drag.state = kGestureEnded;
    scene.OnGestureEnded(nullptr, drag);
    SPinchGestureEventInfo pinch;
    pinch.kind = kGesturePinch;
    pinch.state = kGestureBegan;
    pinch.position = {512.0f, 384.0f};
    scene.OnGestureBegan(nullptr, pinch);
    pinch.state = kGestureChanged;
    pinch.scale = (frame & 4) ? 1.02f : 0.98f;
    scene.OnGestureChanged(nullptr, pinch);
    pinch.state = kGestureEnded;
    scene.OnGestureEnded(nullptr, pinch);
}

void BM_SceneFrameWithAMovingCamera(benchmark::State& state) {
    Scene moving;
    int frame = 0;
    const auto movingFrame = [&] {
        MoveCamera(*moving.scene, frame++);
        moving.hierarchy->Update(0.016f);
        moving.hierarchy->Render();
    };
    const auto stillFrame = [&] {
        moving.hierarchy->Update(0.016f);
        moving.hierarchy->Render();
    };
    // Warm: the iteration records, the render lists and every cache exist.
    for (int i = 0; i < 3; ++i) {
        movingFrame();
        stillFrame();
    }
    std::uint64_t allocations = 0;
    double ours = 0.0;
    double still = 0.0;
    for (auto _ : state) {
        const std::uint64_t allocationsBefore = AllocationCount();
        const auto start = std::chrono::steady_clock::now();
        movingFrame();
        ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocations += AllocationCount() - allocationsBefore;
        state.PauseTiming();
        const std::uint64_t stillAllocationsBefore = AllocationCount();
        const auto stillStart = std::chrono::steady_clock::now();
        stillFrame();
        still += std::chrono::duration<double>(std::chrono::steady_clock::now() - stillStart).count();
        allocations += AllocationCount() - stillAllocationsBefore;
        state.ResumeTiming();
    }
    const double iterations = static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(moving.renderer->jobs);
    state.counters["moving_us_per_frame"] = ours * 1e6 / iterations;
    state.counters["still_us_per_frame"] = still * 1e6 / iterations;
    state.counters["moving_over_still"] = ours / still;
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / (2.0 * iterations);
}

BENCHMARK(BM_SceneFrameWithAMovingCamera)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
