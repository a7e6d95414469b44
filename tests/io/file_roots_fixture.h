#pragma once
// Points the program and data folders at fresh temporary folders for one test.
#include <filesystem>
#include <string>

#include "io/file_path.h"
#include "support/test_support.h"

namespace Velto::Test {

class FileRootsScope {
public:
    FileRootsScope() : previous_(GetFileRoots()) {
        std::filesystem::create_directories(dir_.Path() / "program");
        std::filesystem::create_directories(dir_.Path() / "data");
        SetFileRoots({Program(), Data()});
    }
    ~FileRootsScope() { SetFileRoots(previous_); }

    std::string Program() const { return (dir_.Path() / "program").string() + "/"; }
    std::string Data() const { return (dir_.Path() / "data").string() + "/"; }

private:
    TempDir dir_;
    FileRoots previous_;
};

} // namespace Velto::Test
