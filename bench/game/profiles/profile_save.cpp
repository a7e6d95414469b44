// Saving three player profiles and the global profile file through the profile manager,
// beside the same files written the same safe way with plain POSIX calls in the same run:
// each to a fresh temporary file, read back and compared, parsed as XML (pugixml), flushed
// to disk, renamed into place and the folder synced; every profile also to its "_bak" copy
// when the manager keeps one. Both write into temporary folders of their own.
#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/kyve.h"
#include "game/objects/game_classes.h"
#include "game/profiles/profile_manager.h"
#include "game/project/project.h"
#include "hierarchy/hierarchy_classes.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"

namespace {

using namespace Velto;
namespace fs = std::filesystem;

std::string MakeFolder() {
    std::string pattern = (fs::temp_directory_path() / "velto-profile-bench-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern + "/" : std::string();
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The plain reference: one file the way the manager writes it, step by step.
bool WriteVerifiedPlain(const std::string& folder, const std::string& name, const std::string& bytes) {
    const std::string target = folder + name;
    const std::string temporary = target + ".tmp";
    const int fd = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    std::string back(bytes.size(), '\0');
    bool good = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                ::pread(fd, back.data(), back.size(), 0) == static_cast<ssize_t>(back.size()) && back == bytes;
    pugi::xml_document document;
    good = good && document.load_buffer(back.data(), back.size()) && document.first_child();
    good = good && ::fsync(fd) == 0;
    ::close(fd);
    if (!good || ::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return false;
    const bool synced = ::fsync(folderFd) == 0;
    ::close(folderFd);
    return synced;
}

struct PlainFile {
    std::string name;
    std::string bytes;
    bool backup;
};

bool WritePlain(const std::string& folder, const std::vector<PlainFile>& files) {
    for (const PlainFile& file : files) {
        if (!WriteVerifiedPlain(folder, file.name, file.bytes))
            return false;
        if (file.backup && !WriteVerifiedPlain(folder, file.name.substr(0, file.name.size() - 4) + "_bak.prf",
                                               file.bytes))
            return false;
    }
    return true;
}

void BM_SaveProfilesBesidePlainSafeWrites(benchmark::State& state) {
    CKyve core(nullptr, false);
    SetEngineCore(&core);
    RegisterHierarchyClasses();
    RegisterGameClasses();
    InitAllTypes();
    const auto project = DynamicCast<CProject>(CProject::StaticClassInfo()->CreateInstance(KYVE_GUID{}, "project"));
    const std::string ours = MakeFolder();
    const std::string plain = MakeFolder();
    if (!project || ours.empty() || plain.empty()) {
        state.SkipWithError("no project or no temporary folder");
        SetEngineCore(nullptr);
        return;
    }
    auto manager = std::make_shared<CProfileManager>();
    manager->SetProject(project);
    manager->SetProfileFolder(ours);
    for (const char* name : {"Ann", "Bea", "Cid"})
        manager->CreateProfile(name);
    if (!manager->SaveProfiles()) {
        state.SkipWithError("the first save failed");
        SetEngineCore(nullptr);
        return;
    }
    // The manager's order: the profiles from the highest number down, then the global file.
    std::vector<PlainFile> files;
    for (const char* name : {"Profile_03.prf", "Profile_02.prf", "Profile_01.prf", "GlobalProfile.prf"}) {
        const std::string stem = std::string(name).substr(0, std::string(name).size() - 4);
        files.push_back({name, ReadBytes(ours + name), fs::exists(ours + stem + "_bak.prf")});
    }
    state.counters["files_written"] = static_cast<double>(
        std::count_if(files.begin(), files.end(), [](const PlainFile& file) { return file.backup; }) + files.size());
    double oursSeconds = 0.0;
    double plainSeconds = 0.0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        const bool saved = manager->SaveProfiles();
        oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        start = std::chrono::steady_clock::now();
        const bool written = WritePlain(plain, files);
        plainSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!saved || !written) {
            state.SkipWithError("a save failed");
            break;
        }
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["save_ms"] = oursSeconds * 1e3 / iterations;
    state.counters["reference_ms"] = plainSeconds * 1e3 / iterations;
    state.counters["ours_over_reference"] = oursSeconds / plainSeconds;
    manager.reset();
    std::error_code ignored;
    fs::remove_all(ours, ignored);
    fs::remove_all(plain, ignored);
    SetEngineCore(nullptr);
}
BENCHMARK(BM_SaveProfilesBesidePlainSafeWrites)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
