#pragma once
// A program folder of game files for one test: loose files, data packages written by
// the independent Python writer, and file systems built over them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "io/file_roots_fixture.h"
#include "io/file_system.h"
#include "io/package_checksum.h"
#include "io/stream_reader.h"
#include "support/fake_config.h"

namespace Velto::Test {

struct PackedFile {
    std::string name;
    std::string bytes;
};

// Sets the package form for one test and restores the previous one.
class PackageFormScope {
public:
    explicit PackageFormScope(bool plain) : previous_(IsPackagePlainForm()) { SetPackagePlainForm(plain); }
    ~PackageFormScope() { SetPackagePlainForm(previous_); }

private:
    bool previous_;
};

class GameFolder : public FileRootsScope {
public:
    // A file under the program folder; parent folders are made.
    void Put(const std::string& relative, const std::string& bytes = "x") const {
        const std::filesystem::path path = Program() + relative;
        std::filesystem::create_directories(path.parent_path());
        WriteFileBytes(path.string(), bytes);
    }

    // folder + ".kyv" under the program folder, in the current package form.
    void PutPackage(const std::string& folder, const std::vector<PackedFile>& files, bool streamed = false,
                    int startIndex = 7) const {
        TempDir sources;
        std::string command = "/usr/bin/python3 '" + DataFile("io/write_package.py") + "' '" + Program() + folder +
                              ".kyv' --form " + (IsPackagePlainForm() ? "plain" : "scrambled") + " --layout " +
                              (streamed ? "streamed" : "indexed") + " --start " + std::to_string(startIndex);
        for (std::size_t i = 0; i < files.size(); ++i) {
            const std::string source = sources.File("f" + std::to_string(i));
            WriteFileBytes(source, files[i].bytes);
            command += " '" + files[i].name + "=" + source + "'";
        }
        const std::filesystem::path out = Program() + folder;
        std::filesystem::create_directories(out.parent_path());
        ASSERT_EQ(RunTool(command), 0) << command;
    }

    std::string Read(const std::string& relative) const { return ReadFileBytes(Program() + relative); }
    bool Has(const std::string& relative) const { return std::filesystem::exists(Program() + relative); }
};

// A configuration naming the root paths.
inline std::shared_ptr<FakeConfig> Roots(const std::string& rootPaths) {
    auto config = std::make_shared<FakeConfig>();
    config->values["FileSystem.RootPaths"] = rootPaths;
    return config;
}

// An English interface unless a test says otherwise.
inline SFileSystemServices Services(const std::string& systemLanguage = "en",
                                    std::shared_ptr<IConfig> config = nullptr) {
    SFileSystemServices services;
    services.config = std::move(config);
    services.systemLanguages = [systemLanguage](std::vector<std::string>& out) { out = {systemLanguage}; };
    return services;
}

inline std::unique_ptr<CFileSystem> MakeFileSystem(std::shared_ptr<IConfig> config,
                                                   SFileSystemServices services = Services(),
                                                   bool requirePackages = false, bool lowResolution = false) {
    services.config = std::move(config);
    auto fileSystem = std::make_unique<CFileSystem>(std::move(services));
    fileSystem->Init(requirePackages, lowResolution);
    return fileSystem;
}

inline std::string ReadAll(IStreamReader& stream) {
    std::string bytes(stream.GetSize(), '\0');
    bytes.resize(bytes.empty() ? 0 : stream.Read(bytes.data(), static_cast<std::uint32_t>(bytes.size())));
    return bytes;
}

// The stream's bytes, or "<none>" when there is no stream.
inline std::string ReadAll(const std::shared_ptr<IStreamReader>& stream) {
    return stream ? ReadAll(*stream) : std::string("<none>");
}

} // namespace Velto::Test
