// Writes the data's reports: starts the engine core headless on a data folder, loads its
// project as the editor does, runs the texture analysis, updates the resources tree (or builds
// one) and writes the reports into the output folder:
//
//   velto_reports [--quiet] <data folder> <output folder>
//
// The engine's warnings and errors while it loads the project go to stderr, each with its
// source line and the object it concerns; --quiet drops them.
// The data folder holds "Game/" as the game's own folder does. Written: usedtextures.dump,
// resources.kyveres, dumps/texturesDump.html and the resource reports (dumps/hoItems.html with
// the pictures in dumps/images/, dumps/missingTexts.html, dumps/usedSoundsAndMusic.html and
// dumps/usedTexts.xml), beside links "Game" and "game.json" to the data's
// and the program's configuration. Nothing is written into the data folder.
// Exit codes: 0 when every referenced texture exists; 1 when some are missing (listed on
// stderr); 2 for bad arguments, a core that does not start, a project that does not load or a
// report that cannot be written.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/kyve_engine.h"
#include "app/host_engine.h"
#include "core/engine_core_access.h"
#include "core/host.h"
#include "core/log.h"
#include "core/kyve_interface.h"
#include "core/platform_helpers.h"
#include "core/utf8.h"
#include "hierarchy/hierarchy.h"
#include "io/file_stream_writer.h"
#include "io/file_system.h"
#include "tools/resourceinfo/resource_information_manager.h"
#include "tools/resourceinfo/texture_information_manager.h"

namespace Velto {
namespace {

namespace fs = std::filesystem;

class NoWindowHost final : public IHost {
public:
    HWND GetWindowHandle() override { return nullptr; }
    int GetClientWidth() override { return 1024; }
    int GetClientHeight() override { return 768; }
};

// The program's configuration and its game folder, a link to the data's, in the output
// folder: the core counts the output folder as its own, so what it writes beside the program
// lands there and the data stay as they are.
bool PrepareOutput(const fs::path& output, const fs::path& data) {
    std::error_code error;
    fs::remove(output / "Game", error);
    fs::create_directory_symlink(data / "Game", output / "Game", error);
    if (error)
        return false;
    // The game's settings beside it name the splash screens' pictures.
    fs::remove(output / "game.json", error);
    if (fs::exists(data / "game.json"))
        fs::create_symlink(data / "game.json", output / "game.json", error);
    if (error)
        return false;
    std::ofstream file(output / "velto_reports.kyve", std::ios::binary);
    file << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<OPTIONS>\n"
         << "  <OPTION NAME=\"RendererType\">Null</OPTION>\n"
         << "  <OPTION NAME=\"FileSystem\">\n"
         << "    <OPTION NAME=\"NoPacks\">1</OPTION>\n"
         << "  </OPTION>\n</OPTIONS>\n";
    return static_cast<bool>(file);
}

bool SaveTree(CHierarchy& tree, const fs::path& path) {
    CStreamWriter writer(path.string());
    return writer.Open(FileHandle::kWrite) && tree.SaveToXmlStream(writer);
}

int Reports(IKyve& core, const fs::path& output) {
    const std::shared_ptr<IFileSystem> files = core.GetFileSystem();
    const std::shared_ptr<CTextureInformationManager> textures = core.GetTextureInformationManager();
    const std::string projectFile = files ? files->GetProjectFileName() : std::string();
    const auto project = std::dynamic_pointer_cast<CHierarchy>(core.CreateHierarchy(true, false));
    if (!textures || !project || projectFile.empty() || !project->LoadHierarchyFile(projectFile, true)) {
        std::fprintf(stderr, "velto_reports: the project \"%s\" does not load\n", projectFile.c_str());
        if (project)
            project->Clear();
        return 2;
    }
    std::shared_ptr<IHierarchy> resources =
        files->Exists("resources.kyveres") ? textures->LoadResourcesHierarchy("resources.kyveres") : nullptr;
    if (!resources)
        resources = core.CreateHierarchy(true, false);
    textures->UpdateResourcesHierarchy(resources, project);
    const bool complete = textures->GetMessages().empty();

    int status = complete ? 0 : 1;
    if (auto* tree = dynamic_cast<CHierarchy*>(resources.get())) {
        if (!SaveTree(*tree, output / "resources.kyveres"))
            status = 2;
        tree->Clear();
    }
    {
        auto dump = std::make_shared<CStreamWriter>((output / "usedtextures.dump").string());
        if (!dump->Open(FileHandle::kWrite))
            status = 2;
        else
            textures->WriteUsedTextures(dump);
    }
    std::printf("textures: %zu used, %zu unused, %zu missing\n", textures->GetUsedMap().size(),
                textures->GetUnusedMap().size(), textures->GetMissingMap().size());
    for (const std::string& message : textures->GetMessages())
        std::fprintf(stderr, "%s\n", message.c_str());
    // Which objects name each missing picture, for the maker to mend.
    for (const auto& [name, descriptor] : textures->GetMissingMap())
        for (const std::string& user : descriptor->users)
            VELTO_LOG(LogWarning, "%s: no picture \"%s\" in the game's files", user.c_str(), descriptor->name.c_str());
    project->Clear();

    // The sounds, music, texts and items of the project, with their four reports.
    if (const std::shared_ptr<CResourceInformationManager> resourceUse = core.GetResourceInformationManager()) {
        resourceUse->CollectProjectResourcesWithReports(projectFile);
        std::printf("resources: %zu used\n", resourceUse->GetUsedResources().size());
        for (const std::string& message : resourceUse->GetMessages())
            std::fprintf(stderr, "%s\n", message.c_str());
        if (!resourceUse->GetMessages().empty())
            status = 2;
    }
    return status;
}

int Run(int argc, char** argv) {
    const bool quiet = argc > 1 && std::string(argv[1]) == "--quiet";
    if (quiet) {
        --argc;
        ++argv;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: velto_reports [--quiet] <data folder> <output folder>\n");
        return 2;
    }
    if (!quiet)
        SetLogSink(MakeStderrLogSink("velto_reports", LogWarning));
    std::error_code error;
    const fs::path data = fs::absolute(argv[1], error);
    const fs::path output = fs::absolute(argv[2], error);
    if (error || !fs::is_directory(data / "Game")) {
        std::fprintf(stderr, "velto_reports: %s holds no \"Game\" folder\n", argv[1]);
        return 2;
    }
    fs::create_directories(output / "profiles", error);
    fs::create_directories(output / "run", error);
    fs::permissions(output / "run", fs::perms::owner_all, error);
    if (error || !PrepareOutput(output, data)) {
        std::fprintf(stderr, "velto_reports: the output folder %s cannot be written\n", argv[2]);
        return 2;
    }
    // The player's profile folder stays inside the output folder.
    setenv("XDG_DATA_HOME", (output / "profiles").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (output / "run").c_str(), 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SetModulePathOverride(Utf8ToWide((output / "velto_reports").string()));

    NoWindowHost host;
    std::unique_ptr<IHostEngine> engine = CreateKyveEngine();
    if (!engine->Create(&host, "windows")) {
        std::fprintf(stderr, "velto_reports: the engine core does not start (%s)\n", engine->GetStartupError().c_str());
        return 2;
    }
    engine->RegisterObjectLibraries();
    IKyve* core = GetEngineCore();
    const int status = core ? Reports(*core, output) : 2;
    engine->Destroy();
    return status;
}

} // namespace
} // namespace Velto

int main(int argc, char** argv) { return Velto::Run(argc, argv); }
