// The hidden-object list, on the graphics renderer over the null back end with DejaVu Sans 24
// served from memory:
// - CHOInventory::Update per frame with a tap pending every frame, a punishment running and the
//   list sliding back and forth, against a plain loop doing the same classification, counting
//   and progress over the same objects. Also prints the heap allocations per frame (0 expected).
// - GetActiveHOInventory after 50 loads of a list (each load replaces the last), against a plain
//   loop over the same entries; prints the entries kept (1 expected: expired ones are dropped).
// - One redraw of a list of 20 labels through the real found-item pipeline (grouping, texts,
//   text layout, column layout), against summing the FreeType advances of the same 20 names
//   directly. Prints the allocations per redraw.
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/LowLevel/Null/null_renderer.h"
#include "Source/LowLevel/gfx_file_system.h"
#include "bench/memory_face.h"
#include "core/utf8.h"
#include "game/hidden_objects/ho_effects.h"
#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_inventory.h"
#include "game/hidden_objects/ho_item_base.h"
#include "game/inventory/inv_open_behavior.h"
#include "game/objects/active_element.h"
#include "game/objects/game_classes.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/gfx_hooks.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_classes.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "scene/scene_classes.h"
#include "scripting/scripting_classes.h"
#include "scripting/targets/project_targets.h"
#include "tests/support/null_engine_core.h"
#include "widgets/label.h"
#include "widgets/panel.h"
#include "widgets/widgets_classes.h"

#include "bench/allocation_count.h"

namespace Velto {
namespace {

using Bench::FaceBytes;
using Bench::kFace;
using Bench::MemoryFaceAccess;

// One iteration plays this many frames on each side, so the clock is read a few times per 2000
// frames instead of around each one. At 1/60 s a frame that is about 33 s of game time, which is
// why the punishment below is set so long.
constexpr int kFrames = 2000;
constexpr float kFrameTime = 1.0f / 60.0f;

// Keeps no state: getters give constants, SetDifficulty drops its argument and IncrementProgress
// gives 0, so nothing the game does during a run can change the profile that later iterations see.
class BenchProfile final : public IProfileTarget {
public:
    std::int32_t GetDifficulty() const override { return 1; }
    std::int32_t GetProgress(std::int32_t) const override { return 0; }
    bool IsCEContentEnabled() const override { return false; }
    bool IsExtrasEnabled() const override { return false; }
    std::string GetSaveName(std::int32_t) const override { return {}; }
    std::string GetSaveBackupName(std::int32_t) const override { return {}; }
    void SetDifficulty(std::int32_t) override {}
    std::int32_t IncrementProgress(std::int32_t) override { return 0; }
    bool IsCEContentNotifyShown() const override { return false; }
};

// Hands out one shared profile, created with the manager, so callers get the same object on
// repeated calls.
class BenchProfiles final : public IProfileManagerTarget {
public:
    std::shared_ptr<IProfileTarget> GetActiveProfileTarget() override { return profile; }
    bool IsFirstRun() const override { return false; }
    std::string GetProfileFolder() override { return {}; }
    std::shared_ptr<BenchProfile> profile = std::make_shared<BenchProfile>();
};

// The slot is null until SListWorld fills it and null again once that world is gone. There is one
// slot for the whole process, so two worlds must not be alive at once: the second would replace
// the first one's profiles, and whichever ended first would clear them for both.
std::shared_ptr<BenchProfiles>& Profiles() {
    static std::shared_ptr<BenchProfiles> profiles;
    return profiles;
}

// The renderer over the null back end with DejaVu Sans 24 as "Default", the classes up to the
// game's, a profile at difficulty 1; all gone at the end of scope.
struct SListWorld {
    // The order matters: the file access, back end factory and font definition are in place before
    // CreateGfxRenderer, so whatever it asks for is already there. Types are registered next,
    // InitAllTypes follows the last registration, and only then is the hierarchy made that creates
    // objects of those types.
    SListWorld() {
        SetGfxFileAccess(std::make_shared<MemoryFaceAccess>());
        CGfxRenderer::SetLowLevelFactory([](int) -> std::shared_ptr<IRenderer> { return std::make_shared<cNullRenderer>(); });
        // Printable ASCII, 0x20 to 0x7E, 95 characters. The bound must stay below 127, because
        // where char is signed ++c could never pass that value and the loop would not end.
        for (char c = ' '; c <= '~'; ++c)
            core.fontCharacters.push_back(static_cast<std::uint32_t>(c));
        SFontDefinition body;
        body.source = kFace;
        // Both sizes get 24, the size SumAdvances also asks FreeType for; change them together, or
        // label_widths and freetype_widths will describe different text.
        body.size = body.gensize = 24;
        body.dynamic = true;
        core.fontDefinitions["default"] = body;
        core.language = "en";
        // Hands over the address of a member, so this object has to stay where it is until the
        // destructor sets the core back to null.
        SetEngineCore(&core);
        renderer = CreateGfxRenderer(nullptr, &core, 0, false);
        SetGfxRenderer(renderer);
        RegisterHierarchyClasses();
        RegisterSceneClasses();
        RegisterWidgetsClasses();
        RegisterScriptingClasses();
        RegisterGameClasses();
        InitAllTypes();
        Profiles() = std::make_shared<BenchProfiles>();
        // The lambda captures nothing and reads the slot when called, so it always gives the
        // manager stored there at that moment.
        ProfileManagerTargetSourceSlot() = [] { return std::static_pointer_cast<IProfileManagerTarget>(Profiles()); };
        hierarchy = CreateHierarchy(false, false);
    }
    ~SListWorld() {
        // Clear empties the hierarchy while the renderer, core and profiles are still set.
        // Resetting the pointer alone would drop just this one reference, and the objects would
        // stay if something else held the hierarchy.
        hierarchy->Clear();
        hierarchy.reset();
        ProfileManagerTargetSourceSlot() = nullptr;
        Profiles().reset();
        SetGfxRenderer(nullptr);
        // Shutdown is called through our own pointer, since the global one has just been dropped,
        // and before SetEngineCore(nullptr), so the core is still set while the renderer closes.
        renderer->Shutdown();
        renderer.reset();
        SetEngineCore(nullptr);
        CGfxRenderer::SetLowLevelFactory(nullptr);
        SetGfxFileAccess(nullptr);
    }
    // A copy would run the same global teardown a second time and would hold a core whose address
    // was never registered. Declaring these also leaves the struct without implicit moves.
    SListWorld(const SListWorld&) = delete;
    SListWorld& operator=(const SListWorld&) = delete;

    template <class T>
    std::shared_ptr<T> Make(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent = nullptr) {
        return DynamicCast<T>(hierarchy->NewObjectOfClass(name, ClassInfoOf<T>(), parent));
    }
    // A list 1000 x 80 serving a started game of the named items.
    std::shared_ptr<CHOInventory> StartGame(const std::vector<std::string>& names) {
        // The list is loaded before the game exists, and the items are loaded before the instance
        // that owns them; StartHoGame comes last. The list and the instance are kept in members,
        // so they live as long as the world, and a second call would replace both. Callers check
        // IsActive to learn whether the game really started.
        list = Make<CHOInventory>("List");
        list->SetWidth(1000.0f);
        list->SetHeight(80.0f);
        list->OnLoaded();
        instance = Make<CHOInstance>("Game");
        for (const std::string& name : names) {
            auto item = Make<CHOItem>(name, instance);
            item->FindProperty("HO Item name", "")->SetString(name);
            item->OnLoaded();
        }
        instance->OnLoaded();
        instance->StartHoGame();
        return list;
    }

    // Declared first, so it is destroyed last, after the renderer and hierarchy pointers that were
    // set up on top of it.
    Test::NullEngineCore core;
    std::shared_ptr<CGfxRenderer> renderer;
    std::shared_ptr<CHierarchy> hierarchy;
    std::shared_ptr<CHOInventory> list;
    std::shared_ptr<CHOInstance> instance;
};

// Both sides run inside one iteration, one after the other, so the time the library itself reports
// covers the two together. Only the counters, built from the separate clocks, tell them apart.
void BM_ListUpdatePerFrame(benchmark::State& state) {
    SListWorld world;
    const auto list = world.StartGame({"Cup", "Key", "Owl"});
    if (!list->IsActive()) {
        state.SkipWithError("the game did not start");
        return;
    }
    // StartGame loaded the list before this child existed, so OnLoaded is called again once the
    // slide is attached and its fields are set.
    auto slide = world.Make<CInvOpenBehaviorMove>("Slide", list);
    slide->start = {0.0f, 96.0f};
    slide->end = {0.0f, 0.0f};
    slide->time = 0.5f;
    list->OnLoaded();
    // Three matches the number of misses sent below. They come one frame apart, so they span about
    // 0.05 s and fit well within the 1 s click time.
    list->FindProperty("Click count to punish", "Advanced mode")->SetInt(3);
    list->FindProperty("Click time to punish", "Advanced mode")->SetFloat(1.0f);
    // Long enough to run through every frame measured.
    list->FindProperty("Punishment Time", "")->SetFloat(1.0e6f);
    const auto wall = world.Make<CPanel>("Wall");
    const vec2 at{500.0f, 300.0f};
    // Three misses start the punishment; then every frame's tap lands outside the game's scene,
    // so it is classified but neither counts nor restarts the punishment.
    for (int miss = 0; miss < 3; ++miss) {
        list->OnPointerClick(wall, at, 0);
        list->Update(kFrameTime);
    }
    // A second hierarchy, so that the panel's owning hierarchy differs from the list's; the wall
    // above shares the list's own.
    const std::shared_ptr<CHierarchy> elsewhere = CreateHierarchy(false, false);
    const auto outside = DynamicCast<CPanel>(elsewhere->NewObject("Outside", "CPanel", nullptr));
    // Warm: the first slides make what they keep.
    for (int frame = 0; frame < 120; ++frame) {
        list->OnPointerClick(outside, at, 0);
        list->Update(kFrameTime);
        // Once a slide has finished, the opposite one starts: a fully open list is hidden,
        // otherwise it is shown. With slides of 0.5 s, about 30 frames, the 120 warm frames leave
        // room for up to four of them.
        if (!list->IsListMoving())
            list->GetOpenProgress() >= 1.0f ? list->HideList() : list->ShowList();
    }
    double ours = 0.0;
    double reference = 0.0;
    std::int64_t allocated = 0;
    float progress = 1.0f;
    // Progress per second: one full sweep in the slide's 0.5 s is 2, negative because progress
    // starts at 1. Both values live outside the measuring loop, so the sweep carries on from one
    // iteration to the next.
    float velocity = -2.0f;
    std::int32_t misses = 0;
    float window = 0.0f;
    for (auto _ : state) {
        // The allocation count is read before the clock starts and again after it stops, so the
        // reading itself is not timed.
        const std::int64_t before = AllocationCount();
        auto start = std::chrono::steady_clock::now();
        for (int frame = 0; frame < kFrames; ++frame) {
            // The tap goes in before Update, so the update finds it pending.
            list->OnPointerClick(outside, at, 0);
            list->Update(kFrameTime);
            if (!list->IsListMoving())
                list->GetOpenProgress() >= 1.0f ? list->HideList() : list->ShowList();
        }
        ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocated += AllocationCount() - before;
        // The same decisions over the same objects: the target's class, the miss count and its
        // window, the slide's progress through the behaviour.
        start = std::chrono::steady_clock::now();
        for (int frame = 0; frame < kFrames; ++frame) {
            const std::shared_ptr<CHierarchyObject> target = outside;
            // False for this target, as it belongs to the other hierarchy. The && then stops here,
            // missed stays false, misses stays 0 and window only counts down.
            const bool inScene = target->GetOwningHierarchy() == list->GetOwningHierarchy();
            const bool missed = inScene && DynamicCast<CHOItemBase>(target) == nullptr &&
                                DynamicCast<CActiveElement>(target) == nullptr;
            if (missed) {
                ++misses;
                window = 1.0f;
            }
            window -= kFrameTime;
            if (misses >= 3 && missed)
                window = 2.0f;
            // A frame moves progress by 2/60, about 0.033: from 1 to 0.967, 0.933 and so on down
            // to 0 in about 30 frames. There the velocity turns to +2 and the clamp below puts
            // progress back on the limit, so the next step goes inward and does not turn it again.
            progress += kFrameTime * velocity;
            if (progress <= 0.0f || progress >= 1.0f)
                velocity = -velocity;
            progress = progress < 0.0f ? 0.0f : (progress > 1.0f ? 1.0f : progress);
            slide->ApplyProgress(progress, list);
            // Nothing else reads window after the loop, so without this the compiler could drop
            // its arithmetic.
            benchmark::DoNotOptimize(window);
        }
        reference += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // Total frames per side over the whole run. For example, 0.002 s over 2000 frames gives 1000
    // ns per frame.
    const double frames = static_cast<double>(kFrames) * static_cast<double>(state.iterations());
    state.counters["ns_per_frame"] = ours / frames * 1e9;
    state.counters["reference_ns_per_frame"] = reference / frames * 1e9;
    state.counters["ours_over_reference"] = ours / reference;
    state.counters["allocations_per_frame"] = static_cast<double>(allocated) / frames;
    // 1 shows that the punishment was still running at the end, so the frames measured were the
    // punished ones.
    state.counters["punishing"] = list->IsPunishing() ? 1.0 : 0.0;
    // The world does not own this hierarchy, so it is cleared here, while the renderer and core
    // are still set.
    elsewhere->Clear();
}
BENCHMARK(BM_ListUpdatePerFrame)->Unit(benchmark::kMillisecond);

void BM_ActiveListAfter50Loads(benchmark::State& state) {
    SListWorld world;
    std::shared_ptr<CHierarchy> loaded;
    std::shared_ptr<CHOInventory> list;
    std::shared_ptr<CHOInstance> instance;
    // Each load of the room makes a fresh hierarchy with its list; the last one stays.
    for (int load = 0; load < 50; ++load) {
        // The old room is cleared and our own references to its list and game are dropped before
        // the new list is made. Holding them longer would keep the replaced list alive past its
        // load. On the first pass there is nothing to clear.
        if (loaded)
            loaded->Clear();
        list.reset();
        instance.reset();
        loaded = CreateHierarchy(false, false);
        list = DynamicCast<CHOInventory>(loaded->NewObject("List", "CHOInventory", nullptr));
        list->OnLoaded();
        instance = DynamicCast<CHOInstance>(loaded->NewObject("Game", "CHOInstance", nullptr));
        auto item = DynamicCast<CHOItem>(loaded->NewObject("Cup", "CHOItem", instance));
        item->OnLoaded();
        instance->OnLoaded();
        instance->StartHoGame();
    }
    // These shared pointers keep the listed inventories alive through the timing, so the weak
    // entries built from them cannot expire midway and the plain loop pays for a successful lock.
    const std::vector<std::shared_ptr<CHOInventory>> entries = CHOInventory::GetLoadedInventories();
    std::vector<std::weak_ptr<CHOInventory>> plain(entries.begin(), entries.end());
    constexpr int kQueries = 10000;
    double ours = 0.0;
    double reference = 0.0;
    bool found = false;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (int query = 0; query < kQueries; ++query)
            found = CHOInventory::GetActiveHOInventory() == list;
        ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        start = std::chrono::steady_clock::now();
        for (int query = 0; query < kQueries; ++query)
            for (const std::weak_ptr<CHOInventory>& entry : plain)
                if (const std::shared_ptr<CHOInventory> alive = entry.lock(); alive && alive->IsActive()) {
                    benchmark::DoNotOptimize(alive.get());
                    // Leaves the loop over the entries only; the next query starts again from the
                    // first entry.
                    break;
                }
        reference += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double queries = static_cast<double>(kQueries) * static_cast<double>(state.iterations());
    state.counters["ns_per_query"] = ours / queries * 1e9;
    state.counters["reference_ns_per_query"] = reference / queries * 1e9;
    state.counters["ours_over_reference"] = ours / reference;
    state.counters["entries_kept"] = static_cast<double>(entries.size());
    state.counters["found_the_last"] = found ? 1.0 : 0.0;
    loaded->Clear();
}
BENCHMARK(BM_ActiveListAfter50Loads)->Unit(benchmark::kMillisecond);

// The FreeType advances of the names at DejaVu Sans 24, summed directly: the text measuring the
// redraw does inside its labels.
double SumAdvances(const std::vector<std::string>& texts) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // FreeType reads the font from this buffer without copying it, so the bytes must stay in place
    // until FT_Done_Face.
    const std::string& bytes = FaceBytes();
    double total = 0.0;
    // The checks run left to right and stop at the first failure, so the face is opened only on a
    // working library; a failure gives 0. The size is in 1/64 point: 24 * 64 is 24 points, which
    // at 96 dpi makes 32 pixels per em.
    if (FT_Init_FreeType(&library) != 0 ||
        FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()), static_cast<FT_Long>(bytes.size()), 0,
                           &face) != 0 ||
        FT_Set_Char_Size(face, 0, 24 * 64, 96, 96) != 0)
        return 0.0;
    for (const std::string& text : texts)
        for (const char* cursor = text.c_str(); *cursor != '\0';) {
            // Starts at 0, so a glyph whose advance cannot be read adds nothing. Utf8DecodeNext
            // moves the cursor on, which is why the loop has no step of its own. The advance comes
            // in 16.16 fixed point: 1310720 / 65536 is 20 pixels.
            FT_Fixed advance = 0;
            FT_Get_Advance(face, FT_Get_Char_Index(face, Utf8DecodeNext(cursor)), FT_LOAD_NO_HINTING, &advance);
            total += static_cast<double>(advance) / 65536.0;
        }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return total;
}

void BM_RedrawOf20Labels(benchmark::State& state) {
    // Without the font there would be no text to measure, so the run is skipped before the world
    // is built.
    if (FaceBytes().empty()) {
        state.SkipWithError("no DejaVu Sans");
        return;
    }
    SListWorld world;
    std::vector<std::string> names;
    for (int index = 0; index < 20; ++index)
        names.push_back("Item number " + std::to_string(index + 1));
    const auto list = world.StartGame(names);
    if (!list->IsActive()) {
        state.SkipWithError("the game did not start");
        return;
    }
    std::vector<std::string> texts = names;
    double ours = 0.0;
    double reference = 0.0;
    std::int64_t allocated = 0;
    double measured = 0.0;
    for (auto _ : state) {
        const std::int64_t before = AllocationCount();
        auto start = std::chrono::steady_clock::now();
        // One iteration is one redraw, so the totals below are divided by the iteration count
        // alone.
        list->RefreshItemList();
        ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocated += AllocationCount() - before;
        start = std::chrono::steady_clock::now();
        // Each call opens and closes the FreeType library and the face again, and that time is
        // part of the reference.
        measured = SumAdvances(texts);
        reference += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // Taken after the timing, from the labels the last redraw left. Children of other classes fail
    // the cast and are passed over. The sum is reported next to freetype_widths for comparison by
    // eye; no check depends on it.
    double widths = 0.0;
    for (std::size_t index = 0; index < list->GetChildCount(); ++index)
        if (const auto label = DynamicCast<CLabel>(list->GetChild(index)))
            widths += label->GetWidth();
    const double runs = static_cast<double>(state.iterations());
    state.counters["us_per_redraw"] = ours / runs * 1e6;
    state.counters["reference_us_per_redraw"] = reference / runs * 1e6;
    state.counters["ours_over_reference"] = ours / reference;
    state.counters["allocations_per_redraw"] = static_cast<double>(allocated) / runs;
    state.counters["label_widths"] = widths;
    state.counters["freetype_widths"] = measured;
}
BENCHMARK(BM_RedrawOf20Labels)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
