#pragma once
// Helpers shared by the test suites: scratch folders and test data paths.
#include <filesystem>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Velto::Test {

// A fresh folder in the temporary folder (a test process's scratch folder: see
// support/scratch_folder.h), removed with its contents on destruction by the process that made it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// tests/data/<name>, from the VELTO_TEST_DATA the test runner sets.
std::string DataFile(const std::string& name);

// Reads or writes a whole file as bytes; empty on a missing file. A write to a file of several
// links replaces it, leaving the other links as they were.
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);

// Runs a shell command line of test tools (sox, ffmpeg, ...) and returns its exit status.
int RunTool(const std::string& commandLine);

// A data package's files in their order, as name and bytes, read by tests/data/io/read_package.py
// (a reader apart from the engine) in its plain or scrambled form. A refusal, or a listing line
// that is not "name<TAB>size<TAB>hex" of that size, comes back as one entry "<refused>",
// "<bad line>" or "<bad size>".
std::vector<std::pair<std::string, std::string>> ReadPackageWithPython(const std::string& package, bool plainForm);

// Which bytes of one LZ4 block are literals (copied to the output as they
// stand), from the block format itself; a flip there still decodes.
std::vector<bool> Lz4LiteralBytes(const std::uint8_t* block, std::size_t size);

} // namespace Velto::Test
