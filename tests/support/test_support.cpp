#include "support/test_support.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

namespace Velto::Test {

TempDir::TempDir() {
    std::random_device rd;
    for (;;) {
        auto candidate = std::filesystem::temp_directory_path() /
                         ("velto_test_" + std::to_string(rd()) + std::to_string(rd()));
        std::error_code ec;
        if (std::filesystem::create_directory(candidate, ec)) {
            path_ = candidate;
            return;
        }
    }
}

TempDir::~TempDir() {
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
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

int RunTool(const std::string& commandLine) {
    return std::system(commandLine.c_str());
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
