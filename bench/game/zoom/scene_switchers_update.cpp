// One update of a location of 1,000 panels with 50 zoom switchers and 10 hidden-object
// switchers (their per-frame state checks: the zoom switchers' expiry test, the hidden-object
// switchers' instance and particle check), beside the same location with those switchers as
// plain panels, in the same run: microseconds per frame and the ratio.
#include "engine/kyve.h"
#include "hierarchy/hierarchy.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "support/gfx_doubles.h"
#include "widgets/panel.h"

#include <benchmark/benchmark.h>

#include "bench/game_classes_setup.h"

#include <chrono>
#include <memory>
#include <string>

namespace Velto {
namespace {

constexpr int kPanels = 1000;
constexpr int kZoomSwitchers = 50;
constexpr int kHOSwitchers = 10;
constexpr float kFrameSeconds = 1.0f / 60.0f;

void MakeLocation(CHierarchy& hierarchy, bool plain) {
    const std::shared_ptr<CHierarchyObject> root = hierarchy.NewObject("Scene", "CBaseScene2D", hierarchy.GetRoot());
    for (int i = 0; i < kPanels; ++i) {
        const char* className = "CPanel";
        if (!plain && i < kZoomSwitchers)
            className = "CZoomSwitcher";
        else if (!plain && i < kZoomSwitchers + kHOSwitchers)
            className = "CHOSwitcher";
        const auto panel = DynamicCast<CPanel>(hierarchy.NewObject("P" + std::to_string(i), className, root));
        panel->SetWidth(40.0f);
        panel->SetHeight(40.0f);
        panel->SetVisible(true);
    }
}

void BM_SceneSwitchersUpdate(benchmark::State& state) {
    CKyve core(nullptr, false);
    SetEngineCore(&core);
    auto renderer = std::make_shared<Test::RecordingGfxRenderer>();
    SetGfxRenderer(renderer);
    RegisterClassesUpToGame();
    {
        const std::shared_ptr<CHierarchy> ours = CreateHierarchy(false, false);
        const std::shared_ptr<CHierarchy> theirs = CreateHierarchy(false, false);
        MakeLocation(*ours, false);
        MakeLocation(*theirs, true);
        // Warm: the hidden-object switchers collect their instances on the first frame.
        ours->Update(kFrameSeconds);
        theirs->Update(kFrameSeconds);
        double oursSeconds = 0.0;
        double theirsSeconds = 0.0;
        long long frames = 0;
        for (auto _ : state) {
            auto start = std::chrono::steady_clock::now();
            ours->Update(kFrameSeconds);
            oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            start = std::chrono::steady_clock::now();
            theirs->Update(kFrameSeconds);
            theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ++frames;
        }
        state.counters["us_per_frame"] = oursSeconds / static_cast<double>(frames) * 1e6;
        state.counters["reference_us_per_frame"] = theirsSeconds / static_cast<double>(frames) * 1e6;
        state.counters["ours_over_reference"] = oursSeconds / theirsSeconds;
        ours->Clear();
        theirs->Clear();
    }
    SetGfxRenderer(nullptr);
    SetEngineCore(nullptr);
}
BENCHMARK(BM_SceneSwitchersUpdate)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
