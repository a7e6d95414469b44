// The diary page generator's cost of showing objectives: 60 objectives added one by one, each
// add laying out every entry again (a title and a description label, DejaVu Sans 24 on the
// null back end) into two 300 x 460 areas, in milliseconds per add; against laying out the
// same 120 texts once with the label layout alone, in the same run. The ratio shows the
// quadratic cost of the relayout at each add.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Source/LowLevel/Null/null_renderer.h"
#include "Source/LowLevel/gfx_file_system.h"
#include "bench/memory_face.h"
#include "game/diary/diary_objective.h"
#include "game/diary/diary_page_generation_area.h"
#include "game/diary/diary_page_generator.h"
#include "game/objects/game_classes.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/gfx_hooks.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_classes.h"
#include "io/memory_stream_reader.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "scene/scene_classes.h"
#include "scripting/scripting_classes.h"
#include "tests/support/null_engine_core.h"
#include "widgets/label.h"
#include "widgets/widgets_classes.h"

namespace Velto {
namespace {

// The counter name reference_ms_per_120_labels spells out twice this value, so the two have to
// change together.
constexpr int kObjectives = 60;
using Bench::FaceBytes;
using Bench::kFace;
using Bench::MemoryFaceAccess;

// Numbers shown to the reader start at one, so index 0 gives "Objective number 1".
std::string TitleOf(int index) { return "Objective number " + std::to_string(index + 1); }
std::string DescriptionOf(int index) {
    return "Find what the gardener hid near place " + std::to_string(index + 1) +
           " and bring it back to the hall before the lamp goes out.";
}

// Owns the engine core, renderer and hierarchy of one benchmark, and installs them in process-wide
// hooks. Only one such world can be alive at a time, since a second would replace the hooks of the
// first and its destructor would then clear them.
struct SDiaryWorld {
    SDiaryWorld() {
        SetGfxFileAccess(std::make_shared<MemoryFaceAccess>());
        CGfxRenderer::SetLowLevelFactory(
            [](int) -> std::shared_ptr<IRenderer> { return std::make_shared<cNullRenderer>(); });
        // Fills in the 95 printable ASCII characters, 32 to 126. The loop ends with c at 127,
        // which a signed char still holds, so the counter never overflows.
        for (char c = ' '; c <= '~'; ++c)
            core.fontCharacters.push_back(static_cast<std::uint32_t>(c));
        SFontDefinition body;
        body.source = kFace;
        body.size = body.gensize = 24;
        body.dynamic = true;
        core.fontDefinitions["default"] = body;
        core.language = "en";
        SetEngineCore(&core);
        renderer = CreateGfxRenderer(nullptr, &core, 0, false);
        SetGfxRenderer(renderer);
        // The classes are registered before InitAllTypes, and both come before any object is made,
        // because Make finds a class by its name.
        RegisterHierarchyClasses();
        RegisterSceneClasses();
        RegisterWidgetsClasses();
        RegisterScriptingClasses();
        RegisterGameClasses();
        InitAllTypes();
        hierarchy = CreateHierarchy(false, false);
    }
    // Takes the world down from the top: the objects go while the renderer and core are still in
    // place, the renderer is unhooked before it shuts down, and the core's pointer is withdrawn
    // before the core itself is destroyed.
    ~SDiaryWorld() {
        hierarchy->Clear();
        hierarchy.reset();
        SetGfxRenderer(nullptr);
        renderer->Shutdown();
        renderer.reset();
        SetEngineCore(nullptr);
        CGfxRenderer::SetLowLevelFactory(nullptr);
        SetGfxFileAccess(nullptr);
    }
    std::shared_ptr<CHierarchyObject> Make(const char* name, const char* className,
                                           const std::shared_ptr<CHierarchyObject>& parent) {
        return hierarchy->NewObject(name, className, parent);
    }

    // Declared first and so destroyed last: the engine hook and the renderer are both given its
    // address.
    Test::NullEngineCore core;
    std::shared_ptr<CGfxRenderer> renderer;
    std::shared_ptr<CHierarchy> hierarchy;
};

// Each round builds a new generator with the clock paused, since the objectives of an earlier
// round would make the next one's adds dearer. The library's own time covers the adds and the
// reference together; the two steady_clock sums tell them apart.
void BM_DiaryObjectivesAddedOneByOne(benchmark::State& state) {
    SDiaryWorld world;
    double addSeconds = 0.0;
    double referenceSeconds = 0.0;
    long long rounds = 0;
    int pages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto generator = DynamicCast<CDiaryPageGenerator>(world.Make("Generator", "CDiaryPageGenerator", nullptr));
        const auto style = world.Make("Style", "CDiaryObjectiveStyle", generator);
        DynamicCast<CDiaryObjectiveStyle>(style)->SetFontName("Default");
        // Both properties take the GUID of the one style, so titles and descriptions share a font,
        // the same one the reference labels use.
        for (const char* property : {"Active title font style", "Active desc font style"})
            generator->FindProperty(property, "")->SetGuid(style->GetGuid());
        for (const char* name : {"Left page", "Right page"}) {
            const auto area = DynamicCast<CDiaryPageGenerationArea>(world.Make(name, "CDiaryPageGenerationArea", generator));
            area->SetWidth(300.0f);
            area->SetHeight(460.0f);
        }
        // Called once both areas exist with their sizes set, and before the first objective is
        // added.
        generator->CollectAreas();
        std::vector<std::shared_ptr<CDiaryObjective>> objectives;
        // The objectives get their texts here, outside the timed part, so that the measured loop
        // holds nothing but the adds.
        for (int index = 0; index < kObjectives; ++index) {
            const auto objective = DynamicCast<CDiaryObjective>(world.Make("Objective", "CDiaryObjective", generator));
            objective->FindProperty("Title", "")->SetString(TitleOf(index));
            objective->FindProperty("Description", "")->SetString(DescriptionOf(index));
            objectives.push_back(objective);
        }
        // The reference: the same 120 texts, each label laid out once at the areas' width.
        std::vector<std::shared_ptr<CLabel>> labels;
        for (int index = 0; index < 2 * kObjectives; ++index) {
            const auto label = DynamicCast<CLabel>(world.Make("Plain", "CLabel", nullptr));
            label->SetFontName("Default");
            labels.push_back(label);
        }
        state.ResumeTiming();

        auto start = std::chrono::steady_clock::now();
        for (const auto& objective : objectives)
            generator->AddObjective(objective);
        addSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        start = std::chrono::steady_clock::now();
        // Even indices take titles and odd ones descriptions, in the order the generator gets
        // them: index 7 is DescriptionOf(3), which speaks of place 4. A label is used once a
        // round, so none is laid out again.
        for (int index = 0; index < 2 * kObjectives; ++index) {
            const auto& label = labels[static_cast<std::size_t>(index)];
            label->SetWidth(300.0f);
            label->SetText(index % 2 == 0 ? TitleOf(index / 2) : DescriptionOf(index / 2));
            benchmark::DoNotOptimize(label->GetHeight());
        }
        referenceSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++rounds;

        state.PauseTiming();
        // Read before the hierarchy is cleared. Every round has the same input, so the value kept
        // from the last one stands for them all.
        pages = generator->GetPageCount();
        world.hierarchy->Clear();
        // The next round starts in an empty hierarchy; the one made after the last round is left
        // to the destructor of the world.
        world.hierarchy = CreateHierarchy(false, false);
        state.ResumeTiming();
    }
    // Three rounds of 60 objectives make 180 adds.
    const double adds = static_cast<double>(rounds) * kObjectives;
    state.counters["ms_per_add"] = addSeconds / adds * 1e3;
    state.counters["reference_ms_per_120_labels"] = referenceSeconds / static_cast<double>(rounds) * 1e3;
    // Compares whole rounds, all 60 adds against all 120 labels, and not a single add against a
    // single label.
    state.counters["adds_over_reference"] = addSeconds / referenceSeconds;
    state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(BM_DiaryObjectivesAddedOneByOne)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace Velto
