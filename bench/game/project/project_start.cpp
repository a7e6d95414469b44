// The project's start on a project of one main menu and 20 scenes of 5,000 objects each:
// the time from Start to the first scene entered (the main menu loads at once, the scenes on
// the preload's worker) and the preload's duration, beside loading the same 21 files one
// after another on the main thread in the same run. x_first_scene and x_preload are those
// times over the sequential load's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/config_interface.h"
#include "core/service_creators.h"
#include "engine/default_services.h"
#include "engine/engine_core.h"
#include "engine/kyve.h"
#include "game/objects/game_classes.h"
#include "game/profiles/profile_manager.h"
#include "game/project/project.h"
#include "game/project/project_loader.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_classes.h"
#include "io/file_path.h"
#include "io/file_system.h"
#include "io/memory_stream_writer.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_system.h"
#include "reflection/typed_field.h"

namespace Velto {

// Builds a project of generated scene files once, then measures how soon its first scene is
// entered and when its preload ends, against loading the same files in a row. This small object
// type fills the scenes, which the fixture writes to a temporary folder before starting the
// engine's services. Each iteration loads a fresh project, starts it, enters the first scene and
// waits for the preload. It then clears that project before the sequential load, so the two sets
// of scenes are not held together.
class CBenchStartObject : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // The names given here describe the saved fields, and each offset must belong to the member of
    // matching type.
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
        info->AddField(CreateIntField("", "Layer", VELTO_FIELD_OFFSET(CBenchStartObject, layer)));
        info->AddField(CreateStringField("", "Texture", VELTO_FIELD_OFFSET(CBenchStartObject, texture)));
        return true;
    }
    std::int32_t layer = 0;
    std::string texture;
};
// BuildScene creates objects by this quoted name, so a change here must be made there as well.
VELTO_RTTI_CLASS(CBenchStartObject, CHierarchyObject, "CBenchStartObject", 0);

namespace {

constexpr int kScenes = 20;
constexpr int kObjects = 5000;
constexpr int kBranching = 8;

// Supplies only the root path and the design size; other lookups report that they found nothing
// and leave their output as it was.
class RootsConfig final : public IConfig {
public:
    bool GetString(const std::string& key, std::string& outValue) override {
        if (key != "FileSystem.RootPaths")
            return false;
        outValue = "Game";
        return true;
    }
    bool GetBool(const std::string&, bool&) override { return false; }
    bool GetDouble(const std::string&, double&) override { return false; }
    bool GetFloat(const std::string&, float&) override { return false; }
    bool GetInt(const std::string&, std::int32_t&) override { return false; }
    void SetString(const std::string&, const std::string&) override {}
    void SetBool(const std::string&, bool) override {}
    void SetDouble(const std::string&, double) override {}
    void SetInt(const std::string&, std::int32_t) override {}
    bool ReservedHook(std::int32_t) override { return false; }
    bool IsWidescreen(bool) override { return false; }
    int GetDesignWidth() override { return 1024; }
    int GetDesignHeight() override { return 768; }
};

// Scene -1 stands for the main menu, which lets the loops below run from -1 to kScenes - 1 and
// cover 21 files.
std::string SceneName(int scene) { return scene < 0 ? std::string("main_menu") : "scene_" + std::to_string(scene); }

void BuildScene(CHierarchy& scene, int index) {
    std::vector<std::shared_ptr<CHierarchyObject>> objects;
    for (int i = 0; i < kObjects; ++i) {
        // Gives each object up to eight children: object 17 gets parent (17 - 1) / 8 = 2, which is
        // already in the vector.
        const auto parent = i == 0 ? nullptr : objects[static_cast<std::size_t>((i - 1) / kBranching)];
        auto object = std::static_pointer_cast<CBenchStartObject>(
            scene.NewObject("object_" + std::to_string(i), "CBenchStartObject", parent));
        // Stops the process, because a scene with fewer objects would make the times meaningless.
        if (!object) {
            std::fprintf(stderr, "no scene object could be made\n");
            std::exit(1);
        }
        object->layer = (i + index) % 7 + 1;
        object->texture = "scene_" + std::to_string(index) + "/item_" + std::to_string(i % 300) + ".png";
        objects.push_back(object);
    }
}

// Adding 3 keeps the GUIDs clear of the project's own 1: the menu at -1 gets 2, and scenes 0 to 19
// get 3 to 22.
std::string Node(int scene, bool mainMenu) {
    return "<OBJECT NAME=\"" + SceneName(scene) + "\" CLASSNAME=\"CProject_Hierarchy\" GUID=\"7:1:0:0:0:0:0:0:0:0:" +
           std::to_string(scene + 3) + "\"><SCHEMA><PROPERTY NAME=\"Filename\">" + SceneName(scene) +
           ".kyvemap</PROPERTY>" + (mainMenu ? "<PROPERTY NAME=\"Is Main Menu\">1</PROPERTY>" : "") +
           "</SCHEMA></OBJECT>\n";
}

std::string ProjectText() {
    // The startup property refers to the GUID ending in 2, which is the one Node gives the main
    // menu; changing the offset there breaks this link.
    std::string text = "<HIERARCHY>\n<OBJECT NAME=\"project\" CLASSNAME=\"CProject\" GUID=\"7:1:0:0:0:0:0:0:0:0:1\">\n"
                       "<SCHEMA><PROPERTY NAME=\"StartUp Hierarchy\">7:1:0:0:0:0:0:0:0:0:2</PROPERTY></SCHEMA>\n";
    for (int scene = -1; scene < kScenes; ++scene)
        text += Node(scene, scene < 0);
    return text + "</OBJECT>\n</HIERARCHY>\n";
}

struct Fixture {
    std::filesystem::path root;
    CKyve core{nullptr, false};
    SServiceCreators creators;
    bool started = false;

    Fixture() {
        // The process id separates the folders of runs that overlap.
        root = std::filesystem::temp_directory_path() / ("velto_bench_start_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "Game");
        SetFileRoots({root.string() + "/", (root / "data").string() + "/"});
        SetEngineCore(&core);
        RegisterHierarchyClasses();
        RegisterGameClasses();
        // Comes before InitAllTypes, so the bench class takes part in the setup that object
        // creation by name relies on.
        CBenchStartObject::StaticClassInfo();
        InitAllTypes();
        for (int scene = -1; scene < kScenes; ++scene) {
            auto hierarchy = CreateHierarchy(false, false);
            // The shift by one keeps the index from going negative for the menu, so the menu's
            // textures start with scene_0 and those of scene 5 with scene_6.
            BuildScene(*hierarchy, scene + 1);
            auto writer = std::make_shared<CMemoryStreamWriter>();
            hierarchy->SaveCompressed(writer);
            const auto& bytes = writer->GetBytes();
            FILE* file = std::fopen((root / "Game" / (SceneName(scene) + ".kyvebin")).c_str(), "wb");
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
            hierarchy->Clear();
        }
        FILE* file = std::fopen((root / "Game" / "bench.kyveproject").c_str(), "wb");
        const std::string text = ProjectText();
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);

        creators.fileSystem.create = [](const SServiceContext&) -> std::shared_ptr<IFileSystem> {
            SFileSystemServices services;
            services.config = std::make_shared<RootsConfig>();
            auto files = std::make_shared<CFileSystem>(std::move(services));
            files->Init(false, false);
            return files;
        };
        // The real I/O manager, whose tasks run the preload.
        SServiceCreators defaults;
        InstallDefaultServiceCreators(defaults);
        // Only this creator is taken from the defaults; the file system stays the one configured
        // above for the temporary folder.
        creators.ioManager = defaults.ioManager;
        SEngineStartupInfo startup;
        // A failure is only recorded here, and the benchmark turns it into a skip.
        started = core.CreateServices(startup, creators);
    }
    // The services go first, while the core is still the global one, and the folder is deleted
    // after them.
    ~Fixture() {
        core.ReleaseServices(creators);
        SetEngineCore(nullptr);
        std::filesystem::remove_all(root);
    }
};

Fixture& Data() {
    static Fixture fixture;
    return fixture;
}

double Milliseconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

void BM_ProjectStart(benchmark::State& state) {
    Fixture& data = Data();
    if (!data.started) {
        state.SkipWithError("the engine's services did not start");
        return;
    }
    double firstSceneMs = 0;
    double preloadMs = 0;
    double sequentialMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Declared before the project and handed to its loading, so it outlives the project
        // pointer within the iteration.
        CHierarchyFileLoads loads;
        std::shared_ptr<CProject> project = LoadProject(data.core, loads, "bench.kyveproject", false, false);
        if (!project) {
            state.SkipWithError("the project did not load");
            return;
        }
        state.ResumeTiming();
        // Both project times count from this point, so preload_ms includes entering the first
        // scene and cannot be shorter than first_scene_ms.
        const auto start = std::chrono::steady_clock::now();
        project->Start();
        const bool entered = project->EnterFirstScene() != nullptr;
        firstSceneMs += Milliseconds(start);
        // Blocks until the background loading is over, which also means it no longer runs beside
        // the sequential load below.
        project->WaitForPreload();
        preloadMs += Milliseconds(start);
        state.PauseTiming();
        // The registry must hold the 20 scenes and the menu, 21 in all; otherwise the times would
        // describe less work than the reference does.
        if (!entered || project->GetNodeRegistry().size() != kScenes + 1)
            state.SkipWithError("the start did not register and enter the scenes");
        std::static_pointer_cast<CHierarchy>(project->GetHierarchy())->Clear();
        project.reset();

        // The reference: the same files, one after another, on this thread.
        const auto sequentialStart = std::chrono::steady_clock::now();
        // Keeps the loaded hierarchies alive until the clock is read, so their teardown stays out
        // of the sequential time.
        std::vector<std::shared_ptr<CHierarchy>> loaded;
        for (int scene = -1; scene < kScenes; ++scene) {
            loaded.push_back(std::static_pointer_cast<CHierarchy>(data.core.CreateHierarchy(false, false)));
            loaded.back()->LoadFile(SceneName(scene) + ".kyvemap");
        }
        sequentialMs += Milliseconds(sequentialStart);
        for (const auto& hierarchy : loaded)
            hierarchy->Clear();
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["first_scene_ms"] = firstSceneMs / runs;
    state.counters["preload_ms"] = preloadMs / runs;
    state.counters["sequential_ms"] = sequentialMs / runs;
    // Below 1 means faster than the plain load: 50 ms to the first scene beside 1,000 ms in
    // sequence gives 0.05.
    state.counters["x_first_scene"] = sequentialMs > 0 ? firstSceneMs / sequentialMs : 0;
    state.counters["x_preload"] = sequentialMs > 0 ? preloadMs / sequentialMs : 0;
}
BENCHMARK(BM_ProjectStart)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace Velto
