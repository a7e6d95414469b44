// Data packages: the input is written to a package file, mounted into a file map
// with and without the trailer check, and every entry it admits is read to its end.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "io/file_map.h"
#include "io/package_loader.h"
#include "io/stream_reader_package.h"

namespace {

// Built once per process, with the process id in the folder name so parallel runs don't overwrite
// each other's package. The path has no extension: the writer below appends ".kyv", while the
// loader takes it bare.
const std::string& PackagePath() {
    static const std::string path = [] {
        const auto folder = std::filesystem::temp_directory_path() / ("velto_fuzz_package_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        return (folder / "Fuzz").string();
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        // The enclosing block closes the stream, so the bytes are flushed before a loader opens
        // the file. Truncation drops the tail of a longer earlier input.
        std::ofstream out(PackagePath() + ".kyv", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    for (const bool verify : {false, true}) {
        auto loader = std::make_shared<Velto::CPackageLoader>(PackagePath());
        Velto::CFileMap map;
        if (!Velto::OpenPackage(loader, map, verify)) continue;
        std::vector<const Velto::SFileMapEntry*> entries;
        // These addresses are used after the callback returns, so the map must outlive the read
        // loop.
        map.ForEachRecord([&](const Velto::SFileMapEntry& entry) { entries.push_back(&entry); });
        std::vector<std::uint8_t> buffer(65536);
        for (const Velto::SFileMapEntry* entry : entries) {
            if (!entry->package) continue;
            Velto::CStreamReaderPackage reader(*entry);
            std::string text;
            (void)reader.ReadString(text);
            // Rewinds after the string read, so the loop covers the entry from its first byte.
            reader.Seek(0);
            while (reader.Read(buffer.data(), static_cast<std::uint32_t>(buffer.size())) != 0) {
            }
        }
    }
    return 0;
}
