// One update pass over 1,000 panels: 100 of them fading, 20 faders wavering and 50 playing a
// stop-motion animation over quiet logging images (the graphics layer's own cost stays out; a
// still one answers idle, as a real image without an animation does). The
// reference does the same work in plain C++: it visits 1,000 panel records in tree order, each
// with a drawable of its own on the heap, and does the fade step, the fader's three sines and
// the frame step where a panel has them, writing the alpha and the frame into the drawable.
// Also counts the heap allocations of a warm frame (0 expected).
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

// What a panel's image holds of the pass's results.
struct PlainDrawable {
    float alpha = 1.0f;
    unsigned frame = 0;
};

struct PlainPanel {
    bool fading = false;
    bool fader = false;
    bool playing = false;
    float alpha = 1.0f;
    float rate = 0.0f;
    float time = 0.0f;
    float clock = 0.0f;
    unsigned frame = 0;
    std::unique_ptr<PlainDrawable> image = std::make_unique<PlainDrawable>();
};

struct Reference {
    std::vector<PlainPanel> panels = std::vector<PlainPanel>(kPanels);

    Reference() {
        for (int i = 0; i < kPanels; ++i) {
            PlainPanel& panel = panels[static_cast<std::size_t>(i)];
            panel.playing = i < kPlaying;
            panel.fading = i >= kPlaying && i < kPlaying + kFading;
            panel.rate = -0.001f;
            panel.fader = i >= kPanels - kFaders;
        }
    }

    // Out of line and on a line of its own: its speed then does not follow the code around the timing.
    [[gnu::noinline, gnu::aligned(64)]] void Step(float dt) {
        for (PlainPanel& panel : panels) {
            if (panel.fading) {
                panel.alpha = std::clamp(panel.alpha + panel.rate * dt, 0.0f, 1.0f);
                panel.image->alpha = panel.alpha;
            }
            if (panel.fader) {
                panel.time += dt;
                const float g = panel.time * 6.2831853f;
                const float r = 0.5f;
                const float w = std::sin(g) + r * std::sin(1.0f + g * 0.5f) + r * r * std::sin(2.0f + g * 0.33333f);
                panel.alpha = (w / (r * r + r + 1.0f) + 1.0f) * 0.5f;
                panel.image->alpha = panel.alpha;
            }
            if (panel.playing) {
                panel.clock += dt;
                while (panel.clock >= 0.1f) {
                    panel.clock -= 0.1f;
                    panel.frame = panel.frame + 1 < 5 ? panel.frame + 1 : 0;
                }
                panel.image->frame = panel.frame;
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
    renderer->idleWhenStill = true;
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
            // Outside both intervals, and not paused: the pause's own clock reads cost more
            // than the loop.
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
            const long long before = AllocationCount();
            auto start = std::chrono::steady_clock::now();
            root->Update(kFrameSeconds);
            ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            allocated += AllocationCount() - before;
            start = std::chrono::steady_clock::now();
            reference.Step(kFrameSeconds);
            benchmark::DoNotOptimize(reference.panels.data());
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
