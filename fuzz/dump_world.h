#pragma once
// A real file system over a folder of its own whose "usedtextures.dump" each input rewrites,
// for the harnesses that read the used-texture dump back as a build does.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "config/config.h"
#include "core/service_creators.h"
#include "engine/engine_core.h"
#include "fuzz_support.h"
#include "hierarchy_support.h"
#include "io/file_system.h"
#include "io/xml_node.h"
#include "io/xml_node_ex.h"

namespace Velto::Fuzz {

struct DumpWorld {
    // The folder is made in the temporary folder with that name in front: a run that ends its
    // process without destructors (the corpora runner's children) leaves it in the runner's own
    // temporary folder, which the runner removes.
    explicit DumpWorld(const std::string& name) {
        std::error_code error;
        std::string pattern = (std::filesystem::temp_directory_path(error) / (name + "_XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::fprintf(stderr, "DumpWorld: cannot make %s\n", pattern.c_str());
            std::abort();
        }
        folder = pattern;
        std::filesystem::create_directories(folder + "/Game");
        dump = folder + "/Game/usedtextures.dump";
        std::ofstream(dump, std::ios::binary) << "<used_textures/>\n";
        const std::string options = "<OPTIONS><OPTION NAME=\"FileSystem\"><OPTION NAME=\"RootPaths\">" + folder +
                                    "/Game</OPTION><OPTION NAME=\"NoPacks\">1</OPTION></OPTION></OPTIONS>";
        auto text = Stream(reinterpret_cast<const std::uint8_t*>(options.data()), options.size());
        const std::shared_ptr<IXMLNode> root = LoadXML(text.get());
        SFileSystemServices services;
        services.config = std::make_shared<CConfig>(*root);
        files = std::make_shared<CFileSystem>(std::move(services));
        files->Init(false, false);
        creators.fileSystem.create = [this](const SServiceContext&) -> std::shared_ptr<IFileSystem> { return files; };
        SEngineStartupInfo startup;
        Engine().core.CreateServices(startup, creators);
    }
    ~DumpWorld() {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
    // The dump holds these bytes, and the file system knows it was rewritten.
    void Write(const std::uint8_t* data, std::size_t size) {
        std::ofstream(dump, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        // The map keeps the size it saw.
        files->Refresh(nullptr);
    }

    std::string folder;
    std::string dump;
    std::shared_ptr<CFileSystem> files;
    SServiceCreators creators;
};

} // namespace Velto::Fuzz
