#pragma once
// The player-file harnesses' world: a profile folder of the process's own, filled afresh for
// every input, and the check that reading it changed and deleted nothing of the player's.
// A violation aborts, so libFuzzer keeps the input.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace Velto::Fuzz {

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        std::abort();
}

// File name to bytes.
using FolderFiles = std::map<std::string, std::string>;

class PlayerFolder {
public:
    PlayerFolder() {
        // A folder of this process's own, so parallel runs never share one.
        std::string pattern = (std::filesystem::temp_directory_path() / "velto_player_XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        path_ = pattern + "/";
    }
    ~PlayerFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    PlayerFolder(const PlayerFolder&) = delete;
    PlayerFolder& operator=(const PlayerFolder&) = delete;

    const std::string& Path() const { return path_; }

    // The folder holds exactly these files.
    void Fill(const FolderFiles& files) const {
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            std::filesystem::remove_all(entry.path());
        for (const auto& [name, bytes] : files)
            WriteBytes(path_ + name, bytes);
    }

    FolderFiles Read() const {
        FolderFiles files;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            files[entry.path().filename().string()] = ReadBytes(entry.path().string());
        return files;
    }

    // Aborts unless every file is still there with its bytes and nothing was added. A file
    // named in `keptAside` may instead have moved, whole, to its name with that suffix (a
    // reader that keeps a damaged file for a look).
    void ExpectUnchanged(const FolderFiles& before, const std::string& keptAside = std::string(),
                         const std::string& suffix = std::string()) const {
        FolderFiles after = Read();
        for (const auto& [name, bytes] : before) {
            auto found = after.find(name);
            if (found == after.end() && name == keptAside)
                found = after.find(name + suffix);
            if (found == after.end() || found->second != bytes) {
                std::fprintf(stderr, "player file %s was %s by a read\n", name.c_str(),
                             found == after.end() ? "deleted" : "changed");
                std::abort();
            }
            after.erase(found);
        }
        if (!after.empty()) {
            std::fprintf(stderr, "a read left the new file %s\n", after.begin()->first.c_str());
            std::abort();
        }
    }

private:
    std::string path_;
};

} // namespace Velto::Fuzz
