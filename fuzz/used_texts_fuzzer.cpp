// The resource reports' readers over arbitrary bytes: the text spreadsheet searched for the
// keys a collection gathered (some of them cut from the input itself), and the used-texture
// dump read back by the resource information manager through a real file system over a
// folder of its own.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "config/config.h"
#include "core/service_creators.h"
#include "engine/engine_core.h"
#include "fuzz_support.h"
#include "hierarchy_support.h"
#include "io/file_system.h"
#include "io/xml_node.h"
#include "io/xml_node_ex.h"
#include "tools/resourceinfo/resource_information_manager.h"

namespace {

struct DumpWorld {
    DumpWorld() {
        char pattern[] = "/tmp/velto_used_texts_fuzz_XXXXXX";
        const char* made = mkdtemp(pattern);
        folder = made ? made : "/tmp";
        std::filesystem::create_directories(folder + "/Game");
        dump = folder + "/Game/usedtextures.dump";
        std::ofstream(dump, std::ios::binary) << "<used_textures/>\n";
        const std::string options = "<OPTIONS><OPTION NAME=\"FileSystem\"><OPTION NAME=\"RootPaths\">" + folder +
                                    "/Game</OPTION><OPTION NAME=\"NoPacks\">1</OPTION></OPTION></OPTIONS>";
        auto text = Velto::Fuzz::Stream(reinterpret_cast<const std::uint8_t*>(options.data()), options.size());
        const std::shared_ptr<Velto::IXMLNode> root = Velto::LoadXML(text.get());
        Velto::SFileSystemServices services;
        services.config = std::make_shared<Velto::CConfig>(*root);
        files = std::make_shared<Velto::CFileSystem>(std::move(services));
        files->Init(false, false);
        creators.fileSystem.create = [this](const Velto::SServiceContext&) -> std::shared_ptr<Velto::IFileSystem> {
            return files;
        };
        Velto::SEngineStartupInfo startup;
        Velto::Fuzz::Engine().core.CreateServices(startup, creators);
    }
    ~DumpWorld() {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }

    std::string folder;
    std::string dump;
    std::shared_ptr<Velto::CFileSystem> files;
    Velto::SServiceCreators creators;
};

void SearchSheet(const std::string& sheet) {
    std::vector<std::string> keys = {"GAME_TITLE", "", "A_KEY", "A_KEY"};
    // Pieces of the input as keys, so that some of them are found.
    for (std::size_t at = 0; at + 1 < sheet.size() && keys.size() < 24; at += 1 + sheet.size() / 16)
        keys.push_back(sheet.substr(at, 1 + (static_cast<unsigned char>(sheet[at]) % 12)));
    const std::vector<std::string> found = Velto::FindTextKeysInSheet(sheet, keys);
    std::vector<std::pair<std::string, std::string>> rows;
    for (const std::string& key : found) {
        if (sheet.find(key) == std::string::npos)
            std::abort();
        rows.emplace_back(key, sheet.substr(0, 32));
    }
    if (found.size() > keys.size() || Velto::MakeUsedTextsSheet(rows).empty())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static DumpWorld world;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    SearchSheet(bytes);

    std::ofstream(world.dump, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The map keeps the size it saw; the file was rewritten.
    world.files->Refresh(nullptr);
    Velto::CResourceInformationManager manager;
    manager.LoadUsedTextures("none.kyveres");
    for (const std::string& name : manager.GetUsedResources())
        if (manager.GetResourceState(name) != 0 || manager.GetResourceUse(name) != 0)
            std::abort();
    return 0;
}
