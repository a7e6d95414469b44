// The used-texture dump over arbitrary bytes: the file "usedtextures.dump" of a real file
// system over a folder of its own, read back by the texture information manager as a build
// reads it.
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
#include "tools/resourceinfo/texture_information_manager.h"

namespace {

struct DumpWorld {
    DumpWorld() {
        char pattern[] = "/tmp/velto_dump_fuzz_XXXXXX";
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static DumpWorld world;
    std::ofstream(world.dump, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // The map keeps the size it saw; the file was rewritten.
    world.files->Refresh(nullptr);
    Velto::CTextureInformationManager manager;
    manager.LoadUsedTextures("none.kyveres");
    std::vector<Velto::TextureDescriptorPtr> used;
    manager.GetUsedTextures(used);
    for (const Velto::TextureDescriptorPtr& descriptor : used)
        if (!descriptor)
            std::abort();
    return 0;
}
