// The texture analysis of a synthetic project: 200 scene files of 500 objects each, every
// object naming one of 5,000 textures in a file field, against a plain pass over the same
// field values with a hand-written bare-name test and one hash map. The analysis also loads
// and walks every scene file; the reference is handed the values already read.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "config/config.h"
#include "core/service_creators.h"
#include "engine/engine_core.h"
#include "engine/kyve.h"
#include "hierarchy/hierarchy_object.h"
#include "reflection/field_property.h"
#include "bench/game_classes_setup.h"
#include "io/file_system.h"
#include "io/memory_stream_reader.h"
#include "io/xml_node_ex.h"
#include "tools/resourceinfo/texture_information_manager.h"

namespace {

using namespace Velto;

// 200 scenes of 500 objects give 100,000 values, so each of the 5,000 texture numbers comes up 20
// times.
constexpr int kScenes = 200;
constexpr int kObjects = 500;
constexpr int kTextures = 5000;

// Splits each number into a low and a high byte, so pairs stay distinct while both are below
// 65536: object 500 becomes 244:1. Object 0 is the scene's root, and the others count from 1.
std::string Guid(int file, int object) {
    return "9:" + std::to_string(file % 256) + ":" + std::to_string(file / 256) + ":" + std::to_string(object % 256) +
           ":" + std::to_string(object / 256) + ":0:0:0:0:0:1";
}

// Every tenth value names a folder as well: no texture.
std::string ValueOf(int scene, int object) {
    // 500 and 5,000 are multiples of 10, so the texture number ends in the same digit as the
    // object number. The folder therefore always falls on textures ending in 9: those 500 are
    // never named bare, and the other 4,500 are.
    const int texture = (scene * kObjects + object) % kTextures;
    return (object % 10 == 9 ? "Sub/Tex_" : "Tex_") + std::to_string(texture) + ".PNG";
}

struct World {
    World() {
        // mkdtemp needs the six X's at the end and writes the chosen name over them, so the
        // pattern has to be a modifiable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "velto_texture_bench_XXXXXX").string();
        folder = mkdtemp(pattern.data());
        const std::string game = folder + "/Game";
        std::filesystem::create_directories(game + "/textures");
        std::filesystem::create_directories(game + "/scenes");
        for (int texture = 0; texture < kTextures; ++texture)
            std::ofstream(game + "/textures/tex_" + std::to_string(texture) + ".png") << "x";
        for (int scene = 0; scene < kScenes; ++scene) {
            std::string text = "<HIERARCHY>\n<OBJECT NAME=\"s\" CLASSNAME=\"CHierarchyRoot\" GUID=\"" +
                               Guid(scene, 0) + "\">\n";
            for (int object = 1; object <= kObjects; ++object) {
                const std::string value = ValueOf(scene, object);
                // The plain pass gets the very strings written to the scene files, in the same
                // order. They say "Tex_5.PNG" while the file on disk is "tex_5.png", so a match
                // depends on ignoring case.
                values.push_back(value);
                text += "<OBJECT NAME=\"o" + std::to_string(object) + "\" CLASSNAME=\"CProject_Hierarchy\" GUID=\"" +
                        Guid(scene, object) + "\"><SCHEMA><PROPERTY NAME=\"Filename\">" + value +
                        "</PROPERTY></SCHEMA></OBJECT>\n";
            }
            // The stream is a temporary that closes at the end of the statement, so the scenes are
            // complete on disk before the file system is initialised below.
            std::ofstream(game + "/scenes/scene_" + std::to_string(scene) + ".kyvemap") << text << "</OBJECT>\n</HIERARCHY>\n";
        }

        SetEngineCore(&core);
        RegisterClassesUpToGame();
        const std::string options = "<OPTIONS><OPTION NAME=\"FileSystem\"><OPTION NAME=\"RootPaths\">" + game +
                                    "</OPTION><OPTION NAME=\"NoPacks\">1</OPTION></OPTION></OPTIONS>";
        CMemoryStreamReader stream(options.data(), static_cast<std::uint32_t>(options.size()), "options");
        SFileSystemServices services;
        services.config = std::make_shared<CConfig>(*LoadXML(&stream));
        files = std::make_shared<CFileSystem>(std::move(services));
        files->Init(false, false);
        // Hands the services the file system already set up on the temporary folder. It has to be
        // in place before CreateServices runs, and because it captures this, the World must not be
        // copied or moved.
        creators.fileSystem.create = [this](const SServiceContext&) -> std::shared_ptr<IFileSystem> { return files; };
        SEngineStartupInfo startup;
        core.CreateServices(startup, creators);

        project = std::static_pointer_cast<CHierarchy>(core.CreateHierarchy(true, false));
        auto root = project->NewObject("Game", "CProject_Group", nullptr);
        for (int scene = 0; scene < kScenes; ++scene) {
            auto node = project->NewObject("L" + std::to_string(scene), "CProject_Location", root);
            node->FindProperty("Filename", "")->SetText("scene_" + std::to_string(scene) + ".kyvemap");
        }
    }
    ~World() {
        // The order matters: the project's objects go first, while the services and the core are
        // still there, and the global core pointer is reset before the core member is destroyed.
        project->Clear();
        core.ReleaseServices(creators);
        SetEngineCore(nullptr);
        std::error_code error;
        // The overload with an error code does not throw on a file it cannot delete, which matters
        // inside a destructor.
        std::filesystem::remove_all(folder, error);
    }

    std::string folder;
    std::vector<std::string> values;
    CKyve core{nullptr, false};
    SServiceCreators creators;
    std::shared_ptr<CFileSystem> files;
    std::shared_ptr<CHierarchy> project;
};

// Built on the first call, so a run that filters this benchmark out writes no files. Later calls
// reuse the same world, and it is removed at program exit.
World& TheWorld() {
    static World world;
    return world;
}

// Expects a lowercased value, since the extension is compared exactly. "tex_10.png" passes;
// "sub/tex_9.png" fails on the slash, ".png" because nothing precedes the dot, and "tex_10"
// because it has no dot.
bool PlainBareName(const std::string& value) {
    const std::size_t dot = value.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return false;
    for (std::size_t index = 0; index < dot; ++index)
        if (std::string_view("\\/:*?\"<>|").find(value[index]) != std::string_view::npos)
            return false;
    const std::string_view extension(value.c_str() + dot + 1);
    for (const char* wanted : {"png", "jpg", "jpeg", "dds", "bmp", "ogv", "webm", "veltomovie"})
        if (extension == wanted)
            return true;
    return false;
}

// Distinct textures of the values, each with its users counted.
std::size_t PlainPass(const std::vector<std::string>& values) {
    std::unordered_map<std::string, int> textures;
    for (const std::string& value : values) {
        // Works on a copy because the values are used again in the next iteration. Only A to Z are
        // folded, whatever the locale.
        std::string lowered = value;
        for (char& character : lowered)
            if (character >= 'A' && character <= 'Z')
                character = static_cast<char>(character - 'A' + 'a');
        if (PlainBareName(lowered))
            ++textures[lowered];
    }
    return textures.size();
}

void BM_TextureAnalysisAgainstPlainPass(benchmark::State& state) {
    World& world = TheWorld();
    double analysisSeconds = 0.0;
    double plainSeconds = 0.0;
    for (auto _ : state) {
        // A new manager for each iteration keeps one analysis from finding the results of the
        // last. It is constructed before the clock starts.
        CTextureInformationManager manager;
        const auto t0 = std::chrono::steady_clock::now();
        const bool complete = manager.Analyze(world.project);
        const auto t1 = std::chrono::steady_clock::now();
        const std::size_t plain = PlainPass(world.values);
        const auto t2 = std::chrono::steady_clock::now();
        // The textures named only with a folder stay unused.
        if (!complete || manager.GetUsedMap().size() != plain ||
            manager.GetUnusedMap().size() != static_cast<std::size_t>(kTextures) - plain) {
            // Checked after t2, so neither time includes it. With these constants 4,500 used and
            // 500 unused are expected; the missing count is printed but not compared.
            std::fprintf(stderr, "analysis: complete %d, %zu used, %zu unused, %zu missing; plain %zu\n",
                         complete ? 1 : 0, manager.GetUsedMap().size(), manager.GetUnusedMap().size(),
                         manager.GetMissingMap().size(), plain);
            state.SkipWithError("the analysis and the plain pass disagree");
            return;
        }
        analysisSeconds += std::chrono::duration<double>(t1 - t0).count();
        plainSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["analysis_ms"] = 1000.0 * analysisSeconds / static_cast<double>(state.iterations());
    state.counters["plain_ms"] = 1000.0 * plainSeconds / static_cast<double>(state.iterations());
    state.counters["ratio"] = analysisSeconds / plainSeconds;
}
// The iteration count is fixed at 3 and the counters are means over those. The time the library
// prints covers the analysis, the plain pass and the check together.
BENCHMARK(BM_TextureAnalysisAgainstPlainPass)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
