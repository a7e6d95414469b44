#include "support/test_support.h"

#include "support/scratch_state.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace Velto::Test {

SScratch& Scratch() {
    static SScratch* scratch = new SScratch();
    return *scratch;
}

std::filesystem::path MakeFreshFolder(const std::filesystem::path& in, const std::string& prefix) {
    std::random_device rd;
    for (;;) {
        auto candidate = in / (prefix + std::to_string(rd()) + std::to_string(rd()));
        std::error_code ec;
        if (std::filesystem::create_directory(candidate, ec))
            return candidate;
        if (ec && ec != std::errc::file_exists)
            throw std::runtime_error("cannot make a folder in " + in.string() + ": " + ec.message());
    }
}

namespace {

// A forked child's TempDirs are named as its own, so that the sweep after the case knows them
// from what the case's own process left.
std::string TempDirPrefix() {
    const SScratch& scratch = Scratch();
    return scratch.owner != 0 && scratch.owner != getpid() ? kChildFolderPrefix : kScratchFolderPrefix;
}

std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

} // namespace

TempDir::TempDir() : path_(MakeFreshFolder(std::filesystem::temp_directory_path(), TempDirPrefix())) {
    SScratch& scratch = Scratch();
    std::lock_guard<std::mutex> lock(scratch.mutex);
    scratch.live[path_] = getpid();
}

// A forked child that leaves by exit() destroys its parent's folders too: only their maker
// removes them.
TempDir::~TempDir() {
    pid_t owner = 0;
    {
        SScratch& scratch = Scratch();
        std::lock_guard<std::mutex> lock(scratch.mutex);
        const auto found = scratch.live.find(path_);
        if (found != scratch.live.end()) {
            owner = found->second;
            scratch.live.erase(found);
        }
    }
    if (owner != getpid())
        return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string DataFile(const std::string& name) {
    const char* root = std::getenv("VELTO_TEST_DATA");
    std::string base = root ? root : VELTO_TEST_DATA_DIR;
    return base + "/" + name;
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    // A file of several links (a demo copy's picture) is replaced, so the other names keep
    // their bytes.
    struct stat entry;
    if (lstat(path.c_str(), &entry) == 0 && S_ISREG(entry.st_mode) && entry.st_nlink > 1)
        unlink(path.c_str());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A tool killed by a signal (the shell reports 128 and its number) keeps its temporary files in
// the tools' folder, which the sweep empties after each case without naming them. Every other
// run removes its own, whether it succeeded or failed.
int RunTool(const std::string& commandLine) {
    const SScratch& scratch = Scratch();
    if (scratch.root.empty())
        return std::system(commandLine.c_str());
    const std::filesystem::path tools = scratch.root / kToolsFolderName;
    std::error_code ec;
    std::filesystem::create_directories(tools, ec);
    // A folder of the run's own, so that what it leaves is its own and not a run's beside it.
    const std::filesystem::path own = MakeFreshFolder(tools, "run_");
    const int status = std::system(("export TMPDIR=" + ShellQuoted(own.string()) + "; " + commandLine).c_str());
    if (status == -1 || WIFSIGNALED(status) || !WIFEXITED(status) || WEXITSTATUS(status) > 128)
        return status;
    std::vector<std::string> left;
    for (std::filesystem::directory_iterator it(own, ec), end; !ec && it != end; it.increment(ec))
        left.push_back(it->path().filename().string());
    std::sort(left.begin(), left.end());
    std::filesystem::remove_all(own, ec);
    if (!left.empty() && scratch.toolLeft != nullptr)
        scratch.toolLeft(commandLine, WEXITSTATUS(status), left);
    return status;
}

std::vector<std::pair<std::string, std::string>> ReadPackageWithPython(const std::string& package, bool plainForm) {
    const TempDir scratch;
    const std::string listing = scratch.File("listing.txt");
    const int status = RunTool("/usr/bin/python3 " + ShellQuoted(DataFile("io/read_package.py")) + " " +
                               ShellQuoted(package) + " --form " + (plainForm ? "plain" : "scrambled") + " > " +
                               ShellQuoted(listing));
    if (status != 0)
        return {{"<refused>", std::to_string(status)}};
    std::vector<std::pair<std::string, std::string>> entries;
    std::istringstream lines(ReadFileBytes(listing));
    for (std::string line; std::getline(lines, line);) {
        if (line.empty())
            continue;
        const std::size_t nameEnd = line.find('\t');
        const std::size_t sizeEnd = nameEnd == std::string::npos ? nameEnd : line.find('\t', nameEnd + 1);
        if (sizeEnd == std::string::npos || line.find('\t', sizeEnd + 1) != std::string::npos)
            return {{"<bad line>", line}};
        const std::string hex = line.substr(sizeEnd + 1);
        std::string bytes;
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
            bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
        if (std::to_string(bytes.size()) != line.substr(nameEnd + 1, sizeEnd - nameEnd - 1))
            return {{"<bad size>", line}};
        entries.emplace_back(line.substr(0, nameEnd), bytes);
    }
    return entries;
}

std::vector<bool> Lz4LiteralBytes(const std::uint8_t* block, std::size_t size) {
    std::vector<bool> literal(size, false);
    std::size_t at = 0;
    // Each sequence: token, literal length bytes, literals, 2-byte offset, match length bytes.
    while (at < size) {
        const std::uint8_t token = block[at++];
        std::size_t literals = token >> 4;
        if (literals == 15) {
            std::uint8_t more = 255;
            while (more == 255 && at < size) {
                more = block[at++];
                literals += more;
            }
        }
        for (std::size_t k = 0; k < literals && at + k < size; ++k)
            literal[at + k] = true;
        at += literals;
        if (at >= size)
            break;
        at += 2;
        if ((token & 15) == 15) {
            std::uint8_t more = 255;
            while (more == 255 && at < size)
                more = block[at++];
        }
    }
    return literal;
}

} // namespace Velto::Test
