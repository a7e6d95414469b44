// One update pass over 1,000 panels: 100 of them fading, 20 faders wavering and 50 playing a
// stop-motion animation over quiet logging images (the graphics layer's own cost stays out). The
// reference does the same arithmetic over plain arrays: the fade step, the fader's three sines
// and the frame step. Also counts the heap allocations of a warm frame (0 expected).
#include "engine/kyve.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_classes.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "support/gfx_doubles.h"
#include "widgets/fader.h"
#include "widgets/panel.h"
#include "widgets/widgets_classes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/allocation_count.h"

namespace Velto {
namespace {

constexpr int kPanels = 1000;
constexpr int kFading = 100;
constexpr int kFaders = 20;
constexpr int kPlaying = 50;
constexpr float kFrameSeconds = 1.0f / 60.0f;

struct Reference {
    std::vector<float> alpha = std::vector<float>(kFading, 1.0f);
    std::vector<float> rate = std::vector<float>(kFading, -0.001f);
    std::vector<float> faderTime = std::vector<float>(kFaders, 0.0f);
    std::vector<float> faderAlpha = std::vector<float>(kFaders, 0.0f);
    std::vector<float> clock = std::vector<float>(kPlaying, 0.0f);
    std::vector<unsigned> frame = std::vector<unsigned>(kPlaying, 0u);

    void Step(float dt) {
        for (int i = 0; i < kFading; ++i)
            alpha[static_cast<std::size_t>(i)] =
                std::clamp(alpha[static_cast<std::size_t>(i)] + rate[static_cast<std::size_t>(i)] * dt, 0.0f, 1.0f);
        for (int i = 0; i < kFaders; ++i) {
            float& t = faderTime[static_cast<std::size_t>(i)];
            t += dt;
            const float g = t * 6.2831853f;
            const float r = 0.5f;
            const float w = std::sin(g) + r * std::sin(1.0f + g * 0.5f) + r * r * std::sin(2.0f + g * 0.33333f);
            faderAlpha[static_cast<std::size_t>(i)] = (w / (r * r + r + 1.0f) + 1.0f) * 0.5f;
        }
        for (int i = 0; i < kPlaying; ++i) {
            float& c = clock[static_cast<std::size_t>(i)];
            c += dt;
            while (c >= 0.1f) {
                c -= 0.1f;
                unsigned& f = frame[static_cast<std::size_t>(i)];
                f = f + 1 < 5 ? f + 1 : 0;
            }
        }
    }
};

void BM_PanelUpdate1000(benchmark::State& state) {
    CKyve core(nullptr, false);
    SetEngineCore(&core);
    auto renderer = std::make_shared<Test::LoggingImageRenderer>();
    renderer->textures["anim/loop.kyveimage"] = {64.0f, 64.0f, 5, 0.1f};
    renderer->logging = false;
    SetGfxRenderer(renderer);
    RegisterHierarchyClasses();
    RegisterWidgetsClasses();
    InitAllTypes();
    {
        const std::shared_ptr<CHierarchy> hierarchy = CreateHierarchy(false, false);
        const std::shared_ptr<CHierarchyObject> root = hierarchy->GetRoot();
        std::vector<std::shared_ptr<CPanel>> fading;
        for (int i = 0; i < kPanels; ++i) {
            const bool fader = i >= kPanels - kFaders;
            const auto classInfo = fader ? ClassInfoOf<CFader>() : ClassInfoOf<CPanel>();
            auto panel = DynamicCast<CPanel>(hierarchy->NewObjectOfClass("P" + std::to_string(i), classInfo, root));
            if (fader)
                panel->OnLoaded();
            if (i < kPlaying) {
                panel->ChangeLooped(true);
                panel->SetTexture("anim/loop.kyveimage");
                panel->Play();
            }
            if (i >= kPlaying && i < kPlaying + kFading)
                fading.push_back(panel);
        }
        // Each fading panel starts as if its fade-in had just ended.
        std::vector<bool> fadingIn(fading.size(), true);
        Reference reference;
        double ours = 0.0;
        double theirs = 0.0;
        long long frames = 0;
        long long allocated = 0;
        // The first frames make what the panels keep (animation state, fade records): not counted.
        for (int warm = 0; warm < 3; ++warm) {
            root->Update(kFrameSeconds);
            reference.Step(kFrameSeconds);
        }
        // A fade's end hides or shows its panel, and the first hide of the program makes what
        // every later one reuses. One instant round of both leaves each panel as it was.
        for (const auto& panel : fading)
            panel->FadeOut(0.0f);
        root->Update(kFrameSeconds);
        for (const auto& panel : fading)
            panel->FadeIn(0.0f);
        root->Update(kFrameSeconds);
        for (auto _ : state) {
            state.PauseTiming();
            // A fade that ends turns round: a fade-out started again from nothing would end
            // at once, every frame.
            for (std::size_t i = 0; i < fading.size(); ++i) {
                if (fading[i]->IsFading())
                    continue;
                fadingIn[i] = !fadingIn[i];
                if (fadingIn[i])
                    fading[i]->FadeIn(1000.0f);
                else
                    fading[i]->FadeOut(1000.0f);
            }
            state.ResumeTiming();
            const long long before = AllocationCount();
            auto start = std::chrono::steady_clock::now();
            root->Update(kFrameSeconds);
            ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            allocated += AllocationCount() - before;
            start = std::chrono::steady_clock::now();
            reference.Step(kFrameSeconds);
            benchmark::DoNotOptimize(reference.alpha.data());
            theirs += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ++frames;
        }
        state.counters["us_per_frame"] = ours / static_cast<double>(frames) * 1e6;
        state.counters["reference_us_per_frame"] = theirs / static_cast<double>(frames) * 1e6;
        state.counters["ours_over_reference"] = ours / theirs;
        state.counters["allocations_per_frame"] = static_cast<double>(allocated) / static_cast<double>(frames);
        hierarchy->Clear();
    }
    SetGfxRenderer(nullptr);
    SetEngineCore(nullptr);
}
BENCHMARK(BM_PanelUpdate1000)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
