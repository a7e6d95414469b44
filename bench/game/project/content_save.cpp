// Saving and restoring a game content of 40 scenes of 5,000 objects each through its saved
// package: wall time and the peak of bytes allocated, the share of the save spent verifying
// the written package, and the compressed-stream path (one 512 KB work buffer) in MB/s beside
// liblz4's LZ4_compress_default and LZ4_decompress_safe over the same serialised bytes:
// x_lz4_compress and x_lz4_decompress are our time over liblz4's.
#include <benchmark/benchmark.h>

#include <lz4.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/config_interface.h"
#include "core/service_creators.h"
#include "engine/engine_core.h"
#include "engine/kyve.h"
#include "game/objects/game_classes.h"
#include "game/profiles/profile_manager.h"
#include "game/project/project.h"
#include "game/project/project_constants.h"
#include "game/project/project_game_content.h"
#include "game/project/project_loader.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_classes.h"
#include "io/compressed_stream_reader.h"
#include "io/compressed_stream_writer.h"
#include "io/dynamic_buffer.h"
#include "io/file_path.h"
#include "io/file_system.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "reflection/typed_field.h"

#include "bench/counted_allocations.h"

namespace Velto {

// A scene object with a few saved fields.
class CBenchSceneObject : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // Ties each saved name to the offset of its member. A new member has to be added here too if
    // it is to count among the described fields.
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
        info->AddField(CreateIntField("", "Layer", VELTO_FIELD_OFFSET(CBenchSceneObject, layer)));
        info->AddField(CreateFloatField("", "Alpha", VELTO_FIELD_OFFSET(CBenchSceneObject, alpha)));
        info->AddField(CreateStringField("", "Texture", VELTO_FIELD_OFFSET(CBenchSceneObject, texture)));
        return true;
    }
    std::int32_t layer = 0;
    float alpha = 1.0f;
    std::string texture;
};
// The quoted name is the one BuildScene hands to NewObject, so the two strings must stay equal.
VELTO_RTTI_CLASS(CBenchSceneObject, CHierarchyObject, "CBenchSceneObject", 0);

namespace {

constexpr int kScenes = 40;
constexpr int kObjects = 5000;
// Children per object at most. With 5,000 objects the tree gets six levels: 1, 8, 64, 512 and
// 4,096 objects, then the remaining 319.
constexpr int kBranching = 8;

// Answers a single key and the design size. The other getters return false and leave the output
// argument untouched, and the setters discard what they are given.
class RootsConfig final : public IConfig {
public:
    bool GetString(const std::string& key, std::string& outValue) override {
        if (key != "FileSystem.RootPaths")
            return false;
        // Matches the "Game" folder that the fixture creates under its temporary root and fills
        // with the scene and project files.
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

std::string SceneName(int scene) { return "scene_" + std::to_string(scene); }

void BuildScene(CHierarchy& scene, int index) {
    std::vector<std::shared_ptr<CHierarchyObject>> objects;
    for (int i = 0; i < kObjects; ++i) {
        // Parents come earlier in the vector than their children, so the lookup is valid at the
        // time it is made. Objects 1 to 8 hang under object 0, and object 9 gets (9 - 1) / 8 = 1.
        const auto parent = i == 0 ? nullptr : objects[static_cast<std::size_t>((i - 1) / kBranching)];
        // The static cast does not check the type; it holds because the class name passed in is
        // that of CBenchSceneObject. A null result ends the process, since a smaller scene would
        // falsify the figures.
        auto object = std::static_pointer_cast<CBenchSceneObject>(
            scene.NewObject("object_" + std::to_string(i), "CBenchSceneObject", parent));
        if (!object) {
            std::fprintf(stderr, "no scene object could be made\n");
            std::exit(1);
        }
        // Layers run from 1 to 7, shifted by the scene index: object 10 of scene 3 gets 13 % 7 + 1
        // = 7.
        object->layer = (i + index) % 7 + 1;
        object->alpha = 0.5f;
        // Names repeat after 300 objects, so object 301 uses item_1.png again. This repetition
        // affects how well the stream compresses.
        object->texture = "scene_" + std::to_string(index) + "/item_" + std::to_string(i % 300) + ".png";
        objects.push_back(object);
    }
}

std::string ProjectText() {
    std::string text = "<HIERARCHY>\n<OBJECT NAME=\"project\" CLASSNAME=\"CProject\" GUID=\"7:1:0:0:0:0:0:0:0:0:1\">\n"
                       "<OBJECT NAME=\"Main game\" CLASSNAME=\"CProject_GameContent\" "
                       "GUID=\"7:1:0:0:0:0:0:0:0:0:2\">\n";
    // The last GUID part must be unique: 1 is the project, 2 the content, and the scenes take 3 to
    // 42. The nodes name .kyvemap files, while the fixture writes the scenes as .kyvebin under the
    // same stems.
    for (int scene = 0; scene < kScenes; ++scene)
        text += "<OBJECT NAME=\"" + SceneName(scene) + "\" CLASSNAME=\"CProject_Location\" GUID=\"7:1:0:0:0:0:0:0:0:0:" +
                std::to_string(scene + 3) + "\"><SCHEMA><PROPERTY NAME=\"Filename\">" + SceneName(scene) +
                ".kyvemap</PROPERTY></SCHEMA></OBJECT>\n";
    return text + "</OBJECT>\n</OBJECT>\n</HIERARCHY>\n";
}

// Owns the temporary folder, the engine and the loaded content. Members are destroyed in reverse
// order, so core, declared before project and content, outlives both pointers.
struct Fixture {
    std::filesystem::path root;
    CKyve core{nullptr, false};
    SServiceCreators creators;
    std::shared_ptr<CProject> project;
    std::shared_ptr<CProject_GameContent> content;
    std::string profileFolder;
    // One scene's object stream, uncompressed, for the compressed-path comparison.
    std::vector<std::uint8_t> sceneStream;

    Fixture() {
        // The process id keeps two runs at the same time from sharing, and later deleting, one
        // folder.
        root = std::filesystem::temp_directory_path() / ("velto_bench_content_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "Game");
        std::filesystem::create_directories(root / "profile");
        SetFileRoots({root.string() + "/", (root / "data").string() + "/"});
        SetEngineCore(&core);
        RegisterHierarchyClasses();
        RegisterGameClasses();
        // Requested before InitAllTypes so that the bench class is known along with the engine's
        // classes when the scenes below create objects by name.
        CBenchSceneObject::StaticClassInfo();
        InitAllTypes();
        for (int scene = 0; scene < kScenes; ++scene) {
            // One scene lives at a time: it is built, saved and cleared before the next, so setup
            // does not hold all 200,000 objects at once.
            auto hierarchy = CreateHierarchy(false, false);
            BuildScene(*hierarchy, scene);
            auto writer = std::make_shared<CMemoryStreamWriter>();
            hierarchy->SaveCompressed(writer);
            const auto& bytes = writer->GetBytes();
            FILE* file = std::fopen((root / "Game" / (SceneName(scene) + ".kyvebin")).c_str(), "wb");
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
            // Only the first scene is saved a second time, uncompressed; BM_CompressedPath works
            // on these bytes.
            if (scene == 0) {
                auto plain = std::make_shared<CMemoryStreamWriter>();
                hierarchy->Save(plain);
                sceneStream = plain->GetBytes();
            }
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
        creators.profileManager.create = [](const SServiceContext&) { return std::make_shared<CProfileManager>(); };
        SEngineStartupInfo startup;
        // The profile manager is asked for only after the services were created; either failure
        // gives null and ends the process, as nothing could be saved without it.
        const auto manager = core.CreateServices(startup, creators) ? core.GetProfileManager() : nullptr;
        if (!manager) {
            std::fprintf(stderr, "the engine's services did not start\n");
            std::exit(1);
        }
        // The trailing slash matters, because the benchmarks append file names directly to this
        // string.
        profileFolder = (root / "profile").string() + "/";
        // Set before the profile is created, so that the bench profile belongs to the temporary
        // folder.
        manager->SetProfileFolder(profileFolder);
        manager->CreateProfile("bench");
        CHierarchyFileLoads loads;
        project = LoadProject(core, loads, "bench.kyveproject", false, false);
        // The path must match the object name in ProjectText. A project that failed to load gives
        // null here, which the benchmarks report as an error instead of crashing.
        content = project ? DynamicCast<CProject_GameContent>(project->GetHierarchy()->FindObjectByPath("Main game"))
                          : nullptr;
        if (content) {
            // The registry is prepared before the content is handed to the project and loaded;
            // BM_SaveContent later checks that it holds 40 entries.
            content->PrepareContentRegistry();
            project->SetGameContentOfKind(0, content);
            content->LoadContent(false);
        }
    }
    // Content is unloaded and the hierarchy cleared while the services still exist. The pointers
    // go next, then the services and the global core, and the folder last, once its users are
    // gone.
    ~Fixture() {
        if (content)
            content->UnloadContent();
        if (project)
            std::static_pointer_cast<CHierarchy>(project->GetHierarchy())->Clear();
        project.reset();
        content.reset();
        core.ReleaseServices(creators);
        SetEngineCore(nullptr);
        std::filesystem::remove_all(root);
    }
};

// Built on the first call and shared by the three benchmarks, so setup is paid once, outside their
// loops. Whatever one benchmark leaves loaded or saved is what the next one finds.
Fixture& Data() {
    static Fixture fixture;
    return fixture;
}

double Milliseconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

void BM_SaveContent(benchmark::State& state) {
    Fixture& data = Data();
    if (!data.content || data.content->GetRegistry().size() != kScenes) {
        state.SkipWithError("the content did not load");
        return;
    }
    double saveMs = 0;
    double verifyMs = 0;
    double peak = 0;
    for (auto _ : state) {
        const std::size_t before = liveBytes.load();
        // Restarting the peak at the current live bytes makes the difference below count only what
        // the save needs on top of the loaded content.
        peakBytes.store(before);
        const auto start = std::chrono::steady_clock::now();
        data.content->SaveContent(false);
        saveMs += Milliseconds(start);
        peak += static_cast<double>(peakBytes.load() - before);
        // The checks below stay out of the framework's time; save_ms has its own clock and has
        // already stopped.
        state.PauseTiming();
        if (data.content->GetSaveOutcome() != ESaveOutcome::Saved)
            state.SkipWithError("the save failed");
        // The verify step alone, over the package just written.
        const auto verifyStart = std::chrono::steady_clock::now();
        // Takes the path without an extension, while the size below is read from Save_01.kyv. This
        // is a separate run, so verify_share is an estimate: 30 ms here beside a 120 ms save gives
        // 0.25.
        CProject_GameContent::VerifySavedPackage(data.profileFolder + "Save_01");
        verifyMs += Milliseconds(verifyStart);
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["save_ms"] = saveMs / runs;
    state.counters["peak_MiB"] = peak / runs / (1024.0 * 1024.0);
    state.counters["verify_share"] = saveMs > 0 ? verifyMs / saveMs : 0;
    state.counters["package_MiB"] =
        static_cast<double>(std::filesystem::file_size(data.profileFolder + "Save_01.kyv")) / (1024.0 * 1024.0);
}

void BM_RestoreContent(benchmark::State& state) {
    Fixture& data = Data();
    if (!data.content) {
        state.SkipWithError("the content did not load");
        return;
    }
    // Writes a package first, so the restore has something to read even when this benchmark is run
    // alone.
    data.content->SaveContent(false);
    double restoreMs = 0;
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        data.content->UnloadContent();
        // Taken after the unload, so unlike in BM_SaveContent the peak includes the restored
        // objects themselves.
        const std::size_t before = liveBytes.load();
        peakBytes.store(before);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        data.content->LoadContent(true);
        restoreMs += Milliseconds(start);
        state.PauseTiming();
        peak += static_cast<double>(peakBytes.load() - before);
        // Guards the figures: a load that took its scenes from elsewhere would otherwise be timed
        // as a restore.
        if (data.content->GetRestoreOutcome() != ERestoreOutcome::FromSave)
            state.SkipWithError("the restore did not read the save");
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["restore_ms"] = restoreMs / runs;
    state.counters["peak_MiB"] = peak / runs / (1024.0 * 1024.0);
}

// One scene's object stream through the compressed stream with the content's one work
// buffer, and through liblz4 in one call, both ways.
void BM_CompressedPath(benchmark::State& state) {
    const std::vector<std::uint8_t>& plain = Data().sceneStream;
    // The writer and the reader use this buffer in turn; the writer's scope closes before the
    // reader is built, so they do not overlap.
    const auto workBuffer = std::make_shared<CDynamicBuffer>(kContentWorkBufferSize);
    // The bound is LZ4's worst-case output size, so incompressible input still fits and the call
    // does not fail for lack of room.
    std::vector<char> reference(static_cast<std::size_t>(LZ4_compressBound(static_cast<int>(plain.size()))));
    std::vector<char> unpacked(plain.size());
    std::vector<std::uint8_t> decoded(plain.size());
    // Index 0 sums the milliseconds of compressing, index 1 those of decompressing.
    double ours[2] = {0, 0};
    double theirs[2] = {0, 0};
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        // Created inside the timing, so growing the memory stream counts as our cost, while liblz4
        // writes into storage allocated before the loop.
        auto target = std::make_shared<CMemoryStreamWriter>();
        {
            CCompressedStreamWriter writer(target, workBuffer);
            writer.Write(plain.data(), static_cast<std::uint32_t>(plain.size()));
            // Ends the stream before its bytes are read back, and inside the timing, so the
            // closing work is counted too.
            writer.Finish();
        }
        ours[0] += Milliseconds(start);

        start = std::chrono::steady_clock::now();
        {
            auto source = std::make_shared<CMemoryStreamReader>(target->GetBytes());
            CCompressedStreamReader reader(source, workBuffer);
            reader.Read(decoded.data(), static_cast<std::uint32_t>(decoded.size()));
        }
        ours[1] += Milliseconds(start);

        start = std::chrono::steady_clock::now();
        // The returned size is needed below, since the reference buffer is larger than the packed
        // data and liblz4 must be told where the block ends.
        const int packed = LZ4_compress_default(reinterpret_cast<const char*>(plain.data()), reference.data(),
                                                static_cast<int>(plain.size()), static_cast<int>(reference.size()));
        theirs[0] += Milliseconds(start);
        start = std::chrono::steady_clock::now();
        LZ4_decompress_safe(reference.data(), unpacked.data(), packed, static_cast<int>(unpacked.size()));
        theirs[1] += Milliseconds(start);
        benchmark::DoNotOptimize(unpacked.data());
    }
    // Compared once after the loop, so the check adds nothing to the timings; it sees the bytes of
    // the last iteration.
    if (decoded != plain)
        state.SkipWithError("the compressed stream did not give the bytes back");
    // Megabytes of 1e6 bytes over all iterations. A 2 MB stream run 10 times in 100 ms gives 20 /
    // 0.1 = 200 MB/s.
    const double megabytes = static_cast<double>(plain.size()) * static_cast<double>(state.iterations()) / 1e6;
    state.counters["compress_MBps"] = megabytes / (ours[0] / 1000.0);
    state.counters["decompress_MBps"] = megabytes / (ours[1] / 1000.0);
    state.counters["lz4_compress_MBps"] = megabytes / (theirs[0] / 1000.0);
    state.counters["lz4_decompress_MBps"] = megabytes / (theirs[1] / 1000.0);
    // Above 1 means our path is slower than liblz4; 0 stands for a reference time that measured as
    // zero.
    state.counters["x_lz4_compress"] = theirs[0] > 0 ? ours[0] / theirs[0] : 0;
    state.counters["x_lz4_decompress"] = theirs[1] > 0 ? ours[1] / theirs[1] : 0;
    state.counters["stream_KiB"] = static_cast<double>(plain.size()) / 1024.0;
}

// The count is fixed at three, each iteration handling the full 200,000 objects.
BENCHMARK(BM_SaveContent)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RestoreContent)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CompressedPath)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Velto
