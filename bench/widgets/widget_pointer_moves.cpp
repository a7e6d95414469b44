// Pointer moves over a 1,000-widget tree (depth 5, a fifth of the widgets hit-mapped, three
// in ten rotated or scaled): the input-target search with the widgets' hit tests, in ns per
// move and heap allocations per move once the hit maps are loaded. The reference is the plain
// C++ form of the same search: a flat array, in the search's visiting order, of precomputed
// inverse transforms, strict bounds and the same bit tests.
//
// The same with a write to a widget outside the tree before each move, as a frame's animations
// write: the search's copies of the widgets are made again for every move.
//
// Then one hit test on a widget whose "Hitmap file" does not exist, with the file map's
// auto-refresh off and on, against a hit test on a widget with no hit-map name.
#include "core/kyve_interface.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_classes.h"
#include "io/file_path.h"
#include "io/file_system.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "scene/hitmap_image.h"
#include "tests/support/fake_config.h"
#include "tests/support/null_engine_core.h"
#include "widgets/widget.h"
#include "widgets/widgets_classes.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/allocation_count.h"
#include "bench/disc_bitmap.h"

namespace Velto {
namespace {

constexpr int kWidgets = 1000;
constexpr int kMoves = 2000;


// A program folder with the disc and some other files, and a file system over it.
class GameFiles {
public:
    GameFiles() {
        root_ = std::filesystem::temp_directory_path() /
                ("velto-widget-bench-" + std::to_string(std::random_device()()));
        std::filesystem::create_directories(root_ / "program" / "Game" / "maps");
        std::filesystem::create_directories(root_ / "data");
        Write("Game/maps/disc_hitmap.bmp", DiscBitmap());
        for (int index = 0; index < 300; ++index)
            Write("Game/maps/other" + std::to_string(index) + ".txt", "x");
        previous_ = GetFileRoots();
        SetFileRoots({(root_ / "program").string() + "/", (root_ / "data").string() + "/"});
    }
    ~GameFiles() {
        SetFileRoots(previous_);
        std::filesystem::remove_all(root_);
    }
    std::shared_ptr<IFileSystem> MakeFileSystem(bool autoRefresh) const {
        auto config = std::make_shared<Test::FakeConfig>();
        config->values["FileSystem.RootPaths"] = "Game";
        config->values["FileSystem.AutoRefreshMap"] = autoRefresh ? "1" : "0";
        SFileSystemServices services;
        services.config = config;
        services.systemLanguages = [](std::vector<std::string>& out) { out = {"en"}; };
        auto files = std::make_shared<CFileSystem>(std::move(services));
        files->Init(false, false);
        return files;
    }

private:
    void Write(const std::string& relative, const std::string& bytes) const {
        std::ofstream(root_ / "program" / relative, std::ios::binary) << bytes;
    }
    std::filesystem::path root_;
    FileRoots previous_;
};

// An engine core answering only the file system.
class FilesCore {
public:
    explicit FilesCore(std::shared_ptr<IFileSystem> files) {
        core_.fileSystem = std::move(files);
        SetEngineCore(&core_);
    }
    ~FilesCore() { SetEngineCore(nullptr); }

private:
    Test::NullEngineCore core_;
};

struct Reference {
    // local = p * inverse + t
    float a, b, c, d, tx, ty, width, height;
    const CHitMap* map;
};

struct Scene {
    std::shared_ptr<CHierarchy> hierarchy;
    std::vector<std::shared_ptr<CWidget>> widgets;
    std::vector<Reference> flat;
    std::vector<vec2> moves;
};

// The search's visiting order: the children last to first, each subtree before its parent.
void Flatten(CHierarchyObject& object, std::vector<Reference>& out) {
    const auto& children = object.GetChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        Flatten(**it, out);
    if (!object.IsKindOf(CWidget::StaticClassInfo().get()))
        return;
    auto& widget = static_cast<CWidget&>(object);
    const Matrix4 inverse = Matrix4::Inverse(widget.GetWorldMatrix());
    out.push_back({inverse(0, 0), inverse(0, 1), inverse(1, 0), inverse(1, 1), inverse(3, 0), inverse(3, 1),
                   widget.GetWidth(), widget.GetHeight(), widget.GetHitmap().get()});
}

bool ReferenceSearch(const std::vector<Reference>& flat, const vec2& p) {
    for (const Reference& each : flat) {
        const float x = p.x * each.a + p.y * each.c + each.tx;
        const float y = p.x * each.b + p.y * each.d + each.ty;
        if (!(x > 0.0f && x < each.width && y > 0.0f && y < each.height))
            continue;
        if (each.map == nullptr || each.map->TestHitmapAt(x / each.width, y / each.height))
            return true;
    }
    return false;
}

Scene BuildScene() {
    Scene scene;
    scene.hierarchy = CreateHierarchy(false, false);
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const auto widgetClass = ClassInfoOf<CWidget>();
    // Five levels of 4, 16, 64, 256 and the rest, each widget under one of the level above.
    const int levels[] = {4, 16, 64, 256, kWidgets - 4 - 16 - 64 - 256};
    std::vector<std::shared_ptr<CWidget>> above;
    for (int level = 0; level < 5; ++level) {
        std::vector<std::shared_ptr<CWidget>> current;
        for (int index = 0; index < levels[level]; ++index) {
            const std::shared_ptr<CHierarchyObject> parent =
                above.empty() ? scene.hierarchy->GetRoot() : above[random() % above.size()];
            auto widget = DynamicCast<CWidget>(scene.hierarchy->NewObjectOfClass(
                "W" + std::to_string(level) + "_" + std::to_string(index), widgetClass, parent));
            const float extent = level == 0 ? 600.0f : 300.0f / static_cast<float>(level + 1);
            widget->SetWidth(extent * (0.5f + unit(random)));
            widget->SetHeight(extent * (0.5f + unit(random)));
            widget->SetPosition({(unit(random) - 0.2f) * (level == 0 ? 1200.0f : extent),
                                 (unit(random) - 0.2f) * (level == 0 ? 700.0f : extent)});
            if (unit(random) < 0.3f) {
                widget->SetRotation(unit(random) - 0.5f);
                widget->SetScale({0.8f + unit(random) * 0.4f, 0.8f + unit(random) * 0.4f});
            }
            if (unit(random) < 0.2f)
                widget->SetHitmapFile("maps/disc_hitmap.bmp");
            current.push_back(widget);
            scene.widgets.push_back(widget);
        }
        above = std::move(current);
    }
    for (int move = 0; move < kMoves; ++move)
        // The search answers nothing left of x 1 or above y 1.
        scene.moves.push_back({1.0f + unit(random) * 1599.0f, 1.0f + unit(random) * 899.0f});
    // Warm: every hit map is loaded once, then the flat copy takes the same maps, and one
    // sweep of the moves makes what the search keeps between moves.
    for (const auto& widget : scene.widgets)
        if (!widget->GetHitmapFile().empty())
            widget->LoadHitmap();
    Flatten(*scene.hierarchy->GetRoot(), scene.flat);
    for (const vec2& point : scene.moves)
        benchmark::DoNotOptimize(scene.hierarchy->HitTest(point, false));
    return scene;
}

void RunPointerMoves(benchmark::State& state, bool changeBeforeEachMove) {
    GameFiles game;
    FilesCore core(game.MakeFileSystem(false));
    RegisterHierarchyClasses();
    RegisterWidgetsClasses();
    InitAllTypes();
    {
        Scene scene = BuildScene();
        const auto loose = DynamicCast<CWidget>(
            scene.hierarchy->NewObjectOfClass("Loose", ClassInfoOf<CWidget>(), nullptr));
        // Where no move reaches it.
        loose->SetPosition({-5000.0f, -5000.0f});
        float looseWidth = 10.0f;
        double ours = 0.0;
        double reference = 0.0;
        std::int64_t allocated = 0;
        std::int64_t agree = 0;
        for (auto _ : state) {
            const std::int64_t before = AllocationCount();
            auto start = std::chrono::steady_clock::now();
            if (changeBeforeEachMove) {
                for (const vec2& point : scene.moves) {
                    looseWidth = 30.0f - looseWidth;
                    loose->SetWidth(looseWidth);
                    benchmark::DoNotOptimize(scene.hierarchy->HitTest(point, false));
                }
            } else {
                for (const vec2& point : scene.moves)
                    benchmark::DoNotOptimize(scene.hierarchy->HitTest(point, false));
            }
            ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            allocated += AllocationCount() - before;
            start = std::chrono::steady_clock::now();
            for (const vec2& point : scene.moves)
                benchmark::DoNotOptimize(ReferenceSearch(scene.flat, point));
            reference += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        for (const vec2& point : scene.moves)
            agree += (scene.hierarchy->HitTest(point, false) != nullptr) == ReferenceSearch(scene.flat, point);
        const double moves = static_cast<double>(scene.moves.size()) * static_cast<double>(state.iterations());
        state.counters["ns_per_move"] = ours / moves * 1e9;
        state.counters["reference_ns_per_move"] = reference / moves * 1e9;
        state.counters["ours_over_reference"] = ours / reference;
        state.counters["allocations_per_move"] = static_cast<double>(allocated) / moves;
        state.counters["moves_agreeing"] = static_cast<double>(agree) / static_cast<double>(scene.moves.size());
        scene.hierarchy->Clear();
    }
    DestroyHitmapCache();
}

void BM_PointerMoves1000Widgets(benchmark::State& state) { RunPointerMoves(state, false); }
void BM_PointerMoves1000WidgetsAfterAChange(benchmark::State& state) { RunPointerMoves(state, true); }
BENCHMARK(BM_PointerMoves1000Widgets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PointerMoves1000WidgetsAfterAChange)->Unit(benchmark::kMillisecond);

// One hit test on a widget naming a missing hit map, as a ratio to one without a name.
void RunMissingHitmap(benchmark::State& state, bool autoRefresh) {
    GameFiles game;
    FilesCore core(game.MakeFileSystem(autoRefresh));
    RegisterHierarchyClasses();
    RegisterWidgetsClasses();
    InitAllTypes();
    {
        const auto hierarchy = CreateHierarchy(false, false);
        const auto widgetClass = ClassInfoOf<CWidget>();
        const auto missing = DynamicCast<CWidget>(hierarchy->NewObjectOfClass("Missing", widgetClass, nullptr));
        missing->SetHitmapFile("maps/missing_hitmap.bmp");
        const auto plain = DynamicCast<CWidget>(hierarchy->NewObjectOfClass("Plain", widgetClass, nullptr));
        constexpr int kTests = 200;
        double withName = 0.0;
        double without = 0.0;
        for (auto _ : state) {
            auto start = std::chrono::steady_clock::now();
            for (int index = 0; index < kTests; ++index)
                benchmark::DoNotOptimize(missing->HitTest(50.0f, 50.0f));
            withName += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            start = std::chrono::steady_clock::now();
            for (int index = 0; index < kTests; ++index)
                benchmark::DoNotOptimize(plain->HitTest(50.0f, 50.0f));
            without += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        const double tests = static_cast<double>(kTests) * static_cast<double>(state.iterations());
        state.counters["ns_per_test"] = withName / tests * 1e9;
        state.counters["ns_per_test_without_name"] = without / tests * 1e9;
        state.counters["missing_over_plain"] = withName / without;
        hierarchy->Clear();
    }
    DestroyHitmapCache();
}

void BM_MissingHitmap_AutoRefreshOff(benchmark::State& state) { RunMissingHitmap(state, false); }
void BM_MissingHitmap_AutoRefreshOn(benchmark::State& state) { RunMissingHitmap(state, true); }
BENCHMARK(BM_MissingHitmap_AutoRefreshOff)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MissingHitmap_AutoRefreshOn)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Velto
