// The pointer-event hit test over 2,000 visible 2D objects: 40 rotated and
// scaled panels of 50 widgets each, searched front to back for the widget
// under the pointer (the input-target search with the 2D objects' cached
// world matrices and strict rectangle tests). The panels are plain 2D objects
// under the root, or, as a game's scenes hold them, widgets under a scene
// object that is not a 2D one. The reference does the same search the usual
// C++ way: a flat array of precomputed inverse affine transforms, front to
// back, with the same strict bounds.
#include "engine/kyve.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_classes.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "reflection/class_registration.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "widgets/widget.h"
#include "widgets/widgets_classes.h"

#include <benchmark/benchmark.h>

#include "bench/allocation_count.h"

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace Velto {

namespace {

constexpr int kPanels = 40;
constexpr int kWidgetsPerPanel = 50;
constexpr int kEvents = 1000;

struct Affine {
    // local = (p - t) * inverse 2x2
    float a, b, c, d, tx, ty, width, height;
};

struct Scene {
    std::shared_ptr<CHierarchy> hierarchy;
    std::shared_ptr<CHierarchyObject> root;
    std::vector<Affine> reference;
    std::vector<vec2> hits;
    std::vector<vec2> misses;
};

Scene BuildScene(bool widgetPanels) {
    Scene scene;
    scene.hierarchy = CreateHierarchy(false, false);
    scene.root = scene.hierarchy->GetRoot();
    const std::shared_ptr<CHierarchyObject> holder =
        widgetPanels ? scene.hierarchy->NewObjectOfClass("Scene", ClassInfoOf<CHierarchyObject>(), scene.root)
                     : scene.root;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const auto widgetClass = ClassInfoOf<CWidget>();
    const auto panelClass = widgetPanels ? widgetClass : ClassInfoOf<CHierarchyObject2D>();
    for (int p = 0; p < kPanels; ++p) {
        const auto panel = DynamicCast<CHierarchyObject2D>(
            scene.hierarchy->NewObjectOfClass("Panel" + std::to_string(p), panelClass, holder));
        panel->SetPosition({unit(random) * 1600.0f, unit(random) * 900.0f});
        panel->SetRotation(unit(random) * 0.5f - 0.25f);
        panel->SetScale({0.8f + unit(random) * 0.4f, 0.8f + unit(random) * 0.4f});
        // A holder of widgets, taking no point itself.
        panel->SetWidth(0.0f);
        panel->SetHeight(0.0f);
        for (int w = 0; w < kWidgetsPerPanel; ++w) {
            const auto widget = DynamicCast<CHierarchyObject2D>(
                scene.hierarchy->NewObjectOfClass("Widget" + std::to_string(w), widgetClass, panel));
            widget->SetWidth(10.0f + unit(random) * 30.0f);
            widget->SetHeight(10.0f + unit(random) * 30.0f);
            widget->SetPosition({unit(random) * 300.0f, unit(random) * 200.0f});
            widget->SetRotation(unit(random) * 6.2831853f);
            const Matrix4 inverse = Matrix4::Inverse(widget->GetWorldMatrix());
            scene.reference.push_back({inverse(0, 0), inverse(0, 1), inverse(1, 0), inverse(1, 1), inverse(3, 0),
                                       inverse(3, 1), widget->GetWidth(), widget->GetHeight()});
        }
    }
    while (scene.hits.size() < kEvents || scene.misses.size() < kEvents) {
        const vec2 point{unit(random) * 2000.0f, unit(random) * 1200.0f};
        bool found = false;
        scene.root->FindInputTarget(point, false, found);
        auto& list = found ? scene.hits : scene.misses;
        if (list.size() < kEvents)
            list.push_back(point);
    }
    return scene;
}

bool ReferenceHit(const std::vector<Affine>& objects, const vec2& p) {
    // Front to back: later objects are drawn above earlier ones.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        const float x = p.x * it->a + p.y * it->c + it->tx;
        const float y = p.x * it->b + p.y * it->d + it->ty;
        if (x > 0.0f && x < it->width && y > 0.0f && y < it->height)
            return true;
    }
    return false;
}

void RunHitTest(benchmark::State& state, bool hits, bool widgetPanels) {
    CKyve core(nullptr, false);
    SetEngineCore(&core);
    RegisterHierarchyClasses();
    RegisterWidgetsClasses();
    InitAllTypes();
    {
        Scene scene = BuildScene(widgetPanels);
        const std::vector<vec2>& points = hits ? scene.hits : scene.misses;
        // Both searches agree on every point.
        for (const vec2& point : points) {
            bool found = false;
            scene.root->FindInputTarget(point, false, found);
            if (found != hits || ReferenceHit(scene.reference, point) != hits) {
                state.SkipWithError("the searches disagree");
                return;
            }
        }
        double ours = 0.0;
        double reference = 0.0;
        const long long before = AllocationCount();
        for (auto _ : state) {
            auto start = std::chrono::steady_clock::now();
            for (const vec2& point : points) {
                bool found = false;
                benchmark::DoNotOptimize(scene.root->FindInputTarget(point, false, found));
            }
            ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            start = std::chrono::steady_clock::now();
            for (const vec2& point : points)
                benchmark::DoNotOptimize(ReferenceHit(scene.reference, point));
            reference += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        const double events = static_cast<double>(points.size()) * static_cast<double>(state.iterations());
        state.counters["allocations_per_event"] = static_cast<double>(AllocationCount() - before) / events;
        state.counters["us_per_event"] = ours / events * 1e6;
        state.counters["reference_us_per_event"] = reference / events * 1e6;
        state.counters["ours_over_reference"] = ours / reference;
        scene.hierarchy->Clear();
    }
    SetEngineCore(nullptr);
}

void BM_HitTest2000_Hits(benchmark::State& state) { RunHitTest(state, true, false); }
void BM_HitTest2000_Misses(benchmark::State& state) { RunHitTest(state, false, false); }
void BM_HitTest2000WidgetPanels_Hits(benchmark::State& state) { RunHitTest(state, true, true); }
void BM_HitTest2000WidgetPanels_Misses(benchmark::State& state) { RunHitTest(state, false, true); }
BENCHMARK(BM_HitTest2000_Hits)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HitTest2000_Misses)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HitTest2000WidgetPanels_Hits)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HitTest2000WidgetPanels_Misses)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Velto
