// The file map: building it over 20,000 loose files and 5 packages of 5,000 entries,
// looking names up, and reading package entries against the same bytes as loose files.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/bench_files.h"
#include "io/file_map.h"
#include "io/file_path.h"
#include "io/file_system.h"
#include "io/package_checksum.h"
#include "io/package_format.h"
#include "io/stream_reader.h"

namespace Velto {
namespace {

// Spread evenly over the folders, so 200 files in each. The count must stay divisible by
// kLooseFolders, or the remainder is not written.
constexpr int kLooseFiles = 20000;
constexpr int kLooseFolders = 100;
constexpr int kPackageEntries = 5000;
constexpr int kReadFiles = 64;
constexpr std::uint32_t kReadFileSize = 64 * 1024;
// Each name becomes a package called name.kyv directly under the root. Five packages of 5,000
// entries add 25,000 names to the 20,000 loose ones.
const char* const kPackageFolders[] = {"Game", "Game_hires", "Game_en", "Game_hires_en", "Extra"};

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// An indexed package in the scrambled form, with its checksum trailer.
void WritePackage(const std::filesystem::path& path, const std::vector<std::pair<std::string, std::string>>& files) {
    // Room for the header and the entry table is set aside first, so body.size() is already the
    // position of the first file's bytes.
    std::string body(kPackageHeaderSize + files.size() * kPackageEntrySize, '\0');
    SPackageHeader header;
    header.entryCount = static_cast<std::uint32_t>(files.size());
    std::uint8_t headerBytes[kPackageHeaderSize];
    EncodePackageHeader(header, headerBytes);
    body.replace(0, kPackageHeaderSize, reinterpret_cast<const char*>(headerBytes), kPackageHeaderSize);
    // Offsets count from the start of the package. With two files of 10 and 20 bytes, the first
    // lies right after the table and the second 10 bytes further on.
    std::uint32_t offset = static_cast<std::uint32_t>(body.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::uint8_t entryBytes[kPackageEntrySize];
        EncodePackageEntry({files[i].first, offset, static_cast<std::uint32_t>(files[i].second.size())}, entryBytes);
        body.replace(kPackageHeaderSize + i * kPackageEntrySize, kPackageEntrySize,
                     reinterpret_cast<const char*>(entryBytes), kPackageEntrySize);
        offset += static_cast<std::uint32_t>(files[i].second.size());
    }
    // The contents must follow in the order in which the offsets were handed out above.
    for (const auto& file : files)
        body += file.second;
    // Scrambling comes before the checksum, so the checksum covers the bytes as they are stored.
    // The trailer is added last and is neither scrambled nor summed.
    ScramblePackageBytes(body.data(), body.size());
    SPackageChecksum checksum;
    InitPackageChecksum(checksum, 3);
    UpdatePackageChecksum(checksum, body.data(), body.size());
    // The second word repeats the value given to InitPackageChecksum, so the two must change
    // together.
    const std::uint32_t trailer[2] = {GetPackageChecksum(checksum), 3};
    body.append(reinterpret_cast<const char*>(trailer), sizeof(trailer));
    WriteFile(path, body);
}

// The seed shifts the whole pattern: seed 0 begins 0, 31, 62 and seed 1 begins 7, 38, 69. Files
// made with different seeds below 256 therefore differ from the first byte on.
std::string Bytes(std::size_t size, int seed) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 31 + static_cast<std::size_t>(seed) * 7) & 0xFF);
    return bytes;
}

// A tree of files on disk under the temporary folder, removed again by the destructor. The process
// id in its name keeps runs at the same time apart.
struct Fixture {
    std::filesystem::path root;
    std::vector<std::string> names;

    Fixture() {
        root = std::filesystem::temp_directory_path() / ("velto_bench_fs_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root);
        // The roots are set here, so a benchmark has to call Data() before it constructs a
        // CFileSystem that should find these files.
        SetFileRoots({root.string(), (root / "data").string()});
        for (int folder = 0; folder < kLooseFolders; ++folder) {
            const std::filesystem::path dir = root / "Game" / ("f" + std::to_string(folder));
            std::filesystem::create_directories(dir);
            for (int i = 0; i < kLooseFiles / kLooseFolders; ++i) {
                // Folder and index make the bare file name unique over the whole tree, which
                // matters because the look-ups use names without a folder.
                const std::string name = "loose_" + std::to_string(folder) + "_" + std::to_string(i) + ".png";
                WriteFile(dir / name, "png");
                names.push_back(name);
            }
        }
        int package = 0;
        for (const char* folder : kPackageFolders) {
            std::vector<std::pair<std::string, std::string>> files;
            for (int i = 0; i < kPackageEntries; ++i) {
                files.emplace_back("packed_" + std::to_string(package) + "_" + std::to_string(i) + ".xml", "<x/>");
                names.push_back(files.back().first);
            }
            WritePackage(root / (std::string(folder) + ".kyv"), files);
            ++package;
        }
        std::vector<std::pair<std::string, std::string>> reads;
        std::filesystem::create_directories(root / "Reads");
        for (int i = 0; i < kReadFiles; ++i) {
            const std::string bytes = Bytes(kReadFileSize, i);
            reads.emplace_back("p_" + std::to_string(i) + ".bin", bytes);
            // The loose copy gets the prefix l_ and the packed one p_, so both can be found in one
            // file system without hiding each other.
            WriteFile(root / "Reads" / ("l_" + std::to_string(i) + ".bin"), bytes);
        }
        WritePackage(root / "Reads.kyv", reads);
    }
    ~Fixture() { std::filesystem::remove_all(root); }
};

const Fixture& Data() {
    static const Fixture fixture;
    return fixture;
}

using Bench::Roots;

void BM_BuildFileMap(benchmark::State& state) {
    // Called only for its side effect: the files and the roots must be there before the loop
    // starts.
    Data();
    std::uint32_t count = 0;
    for (auto _ : state) {
        // The file system is made and destroyed within the iteration, so its teardown is part of
        // the time.
        CFileSystem fileSystem(Roots("Game;Extra"));
        fileSystem.Init(false, false);
        count = fileSystem.GetFileCount();
    }
    state.counters["names"] = count;
}
BENCHMARK(BM_BuildFileMap)->Unit(benchmark::kMillisecond);

void BM_FindEntry(benchmark::State& state) {
    const Fixture& f = Data();
    CFileMap map;
    // Entries are added with a folder in front but looked up below by the bare name.
    for (const std::string& name : f.names)
        map.AddEntry("Folder/" + name, 1, nullptr, 0);
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(map.FindEntry(f.names[next]));
        // 7919 is prime and does not divide 45,000, so the walk jumps about (0, 7919, 15838 and so
        // on) yet visits every name once before it repeats.
        next = (next + 7919) % f.names.size();
    }
}
BENCHMARK(BM_FindEntry);

// The same look-up through the file system, with its lock.
void BM_Exists(benchmark::State& state) {
    const Fixture& f = Data();
    CFileSystem fileSystem(Roots("Game;Extra"));
    fileSystem.Init(false, false);
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fileSystem.Exists(f.names[next]));
        next = (next + 7919) % f.names.size();
    }
}
BENCHMARK(BM_Exists);

// The buffer must hold the largest file, as each is read whole in one call. Opening the stream is
// part of what the caller times. A full pass returns 64 times 64 KiB, or 4 MiB.
std::uint64_t ReadAll(IFileSystem& fileSystem, const char* prefix, std::vector<char>& buffer) {
    std::uint64_t total = 0;
    for (int i = 0; i < kReadFiles; ++i) {
        auto stream = fileSystem.OpenForRead(prefix + std::to_string(i) + ".bin");
        total += stream->Read(buffer.data(), stream->GetSize());
    }
    return total;
}

// Package entries against loose files of the same bytes, in one loop.
void BM_PackageReadOverLooseRead(benchmark::State& state) {
    Data();
    CFileSystem fileSystem(Roots("Reads"));
    fileSystem.Init(false, false);
    std::vector<char> buffer(kReadFileSize);
    double packageSeconds = 0;
    double looseSeconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(ReadAll(fileSystem, "p_", buffer));
        // One time stamp ends the package half and starts the loose half, so nothing falls between
        // them.
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(ReadAll(fileSystem, "l_", buffer));
        const auto t2 = std::chrono::steady_clock::now();
        packageSeconds += std::chrono::duration<double>(t1 - t0).count();
        looseSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double megabytes = static_cast<double>(state.iterations()) * kReadFiles * kReadFileSize / 1e6;
    state.counters["package_MBps"] = megabytes / packageSeconds;
    state.counters["loose_MBps"] = megabytes / looseSeconds;
    // Times are divided the other way round to give a ratio of speeds: 2 s for loose files and 1 s
    // for packages gives 2, and above 1 the packages are faster.
    state.counters["package_over_loose"] = looseSeconds / packageSeconds;
}
BENCHMARK(BM_PackageReadOverLooseRead)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Velto
