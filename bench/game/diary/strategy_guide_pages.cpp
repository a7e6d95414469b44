// The strategy guide's page building: 20 chapters of 25 steps of about 80 characters, packed
// on pages by DejaVu Sans 24 through the template's content label, beside the reference of
// the same text laid out once by a label alone at the same width. The ratio is printed: the
// pages are built inside a scene switch.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Source/LowLevel/Null/null_renderer.h"
#include "Source/LowLevel/gfx_file_system.h"
#include "bench/memory_face.h"
#include "game/diary/strategy_guide.h"
#include "game/objects/game_classes.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/gfx_hooks.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_classes.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "scene/scene_classes.h"
#include "scripting/scripting_classes.h"
#include "tests/support/null_engine_core.h"
#include "widgets/dynamic_label.h"
#include "widgets/widgets_classes.h"

namespace {

using namespace Velto;

// Together 20 x 25 = 500 steps. The printed line takes both numbers from these constants.
constexpr int kChapters = 20;
constexpr int kSteps = 25;

// Both numbers are shown from one, so chapter 0, step 4 begins "Step 5 of part 1".
std::string StepText(int chapter, int step) {
    return "Step " + std::to_string(step + 1) + " of part " + std::to_string(chapter + 1) +
           ": take the lamp from the shelf and light the hall's old stove.";
}

// Keeps a null-backed engine installed in process-wide hooks for as long as it lives, so two of
// these must not overlap.
struct SGuideWorld {
    SGuideWorld() {
        SetGfxFileAccess(std::make_shared<Bench::MemoryFaceAccess>());
        CGfxRenderer::SetLowLevelFactory(
            [](int) -> std::shared_ptr<IRenderer> { return std::make_shared<cNullRenderer>(); });
        for (char c = ' '; c <= '~'; ++c)
            core.fontCharacters.push_back(static_cast<std::uint32_t>(c));
        SFontDefinition body;
        body.source = Bench::kFace;
        body.size = body.gensize = 24;
        body.dynamic = true;
        core.fontDefinitions["default"] = body;
        core.language = "en";
        // Keys are the texts themselves.
        core.resolveText = [](const std::string& key, std::string& out) {
            out = key;
            return true;
        };
        // The core is filled in before it is installed, and installed before the renderer is
        // created with it.
        SetEngineCore(&core);
        renderer = CreateGfxRenderer(nullptr, &core, 0, false);
        SetGfxRenderer(renderer);
        RegisterHierarchyClasses();
        RegisterSceneClasses();
        RegisterWidgetsClasses();
        RegisterScriptingClasses();
        RegisterGameClasses();
        InitAllTypes();
        hierarchy = CreateHierarchy(false, false);
    }
    // Objects first, then the renderer, then the core and the hooks beneath it: each part goes
    // while what it was built on is still there.
    ~SGuideWorld() {
        hierarchy->Clear();
        hierarchy.reset();
        SetGfxRenderer(nullptr);
        renderer->Shutdown();
        renderer.reset();
        SetEngineCore(nullptr);
        CGfxRenderer::SetLowLevelFactory(nullptr);
        SetGfxFileAccess(nullptr);
    }
    // The type gives both the class to create and the cast of the result, so the two can't
    // disagree.
    template <class T>
    std::shared_ptr<T> Make(const char* name, const std::shared_ptr<CHierarchyObject>& parent) {
        return DynamicCast<T>(hierarchy->NewObjectOfClass(name, ClassInfoOf<T>(), parent));
    }
    // Used for the template's content label and for the reference alike. Sharing the font and the
    // 472 width makes lines break at the same width on both sides; a change made for one alone
    // would spoil the ratio.
    std::shared_ptr<CDynamicLabel> Label(const char* name, const std::shared_ptr<CHierarchyObject>& parent) {
        auto label = Make<CDynamicLabel>(name, parent);
        label->SetFontName("Default");
        label->SetWidth(472.0f);
        label->SetHeight(400.0f);
        label->SetVerticalAlign(1);
        return label;
    }

    // Must stay the first member: members are destroyed in reverse order, and the engine hook
    // holds its address.
    Test::NullEngineCore core;
    std::shared_ptr<CGfxRenderer> renderer;
    std::shared_ptr<CHierarchy> hierarchy;
};

void BM_GuideBuildPagesAgainstOneLayout(benchmark::State& state) {
    SGuideWorld world;
    const auto guide = world.Make<CStrategyGuide>("Guide", nullptr);
    const auto page = world.Make<CStrategyGuidePage>("Template", guide);
    // The template is completed with its label before the guide receives it, and well before the
    // first BuildPages.
    page->contentLabel = world.Label("Content", page);
    guide->templatePage = page;
    std::string whole;
    for (int chapter = 0; chapter < kChapters; ++chapter) {
        const auto made = world.Make<CStrategyGuideChapter>("Chapter", guide);
        made->chapterTitle = "Part " + std::to_string(chapter + 1);
        for (int step = 0; step < kSteps; ++step) {
            made->chapterSteps.push_back(StepText(chapter, step));
            // The separator is a backslash followed by the letter n, two characters and not a line
            // feed. It is left out before the first step, so 500 steps have 499 separators.
            whole += (whole.empty() ? "" : "\\n") + StepText(chapter, step);
        }
    }
    const auto reference = world.Label("Reference", nullptr);
    // Replaces the 400 set by Label, giving the whole text room in one label.
    reference->SetHeight(100000.0f);
    // Without a font there would be no text layout to measure, so the benchmark stops with an
    // error and prints no ratio.
    if (!reference->FindFont()) {
        state.SkipWithError("no font");
        return;
    }
    double buildSeconds = 0.0;
    double referenceSeconds = 0.0;
    std::size_t pages = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        guide->BuildPages();
        buildSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Taken between the two timed spans, so it counts towards neither.
        pages = guide->GetPages().size();
        start = std::chrono::steady_clock::now();
        reference->SetPlainText(whole);
        // Asking for the line count puts the layout's result to use within the timed span.
        benchmark::DoNotOptimize(reference->GetLineCount());
        referenceSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Empties the label outside the timed span, so every round sets the text anew.
        reference->Clear();
    }
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["build ms"] = 1000.0 * buildSeconds / static_cast<double>(state.iterations());
    state.counters["one layout ms"] = 1000.0 * referenceSeconds / static_cast<double>(state.iterations());
    // With no reference time measured the ratio prints as 0.0, which avoids a division by zero.
    std::printf("BuildPages of %d x %d steps: %.1f times one layout of the whole text (%zu pages)\n", kChapters,
                kSteps, referenceSeconds > 0.0 ? buildSeconds / referenceSeconds : 0.0, pages);
}
// A fixed count of three spares the library its trial runs to choose one, so the function body,
// and with it the printed line, isn't repeated for them.
BENCHMARK(BM_GuideBuildPagesAgainstOneLayout)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
