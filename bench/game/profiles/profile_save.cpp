// Saving three player profiles and the global profile file through the profile manager,
// beside writing the same four files' bytes with plain write, fsync and rename in the same
// run. Both write into temporary folders of their own.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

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

// The plain reference: each file to a temporary name, written, flushed to disk and renamed.
bool WritePlain(const std::string& folder, const std::vector<std::pair<std::string, std::string>>& files) {
    for (const auto& [name, bytes] : files) {
        const std::string target = folder + name;
        const std::string temporary = target + ".tmp";
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0)
            return false;
        const bool written = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                             ::fsync(fd) == 0;
        ::close(fd);
        if (!written || ::rename(temporary.c_str(), target.c_str()) != 0)
            return false;
    }
    return true;
}

void BM_SaveProfilesBesidePlainWrites(benchmark::State& state) {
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
    std::vector<std::pair<std::string, std::string>> files;
    for (const char* name : {"GlobalProfile.prf", "Profile_01.prf", "Profile_02.prf", "Profile_03.prf"})
        files.emplace_back(name, ReadBytes(ours + name));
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
    state.counters["plain_ms"] = plainSeconds * 1e3 / iterations;
    state.counters["ours_over_plain"] = oursSeconds / plainSeconds;
    manager.reset();
    std::error_code ignored;
    fs::remove_all(ours, ignored);
    fs::remove_all(plain, ignored);
    SetEngineCore(nullptr);
}
BENCHMARK(BM_SaveProfilesBesidePlainWrites)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
