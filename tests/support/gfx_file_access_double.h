#pragma once
// A stand-in for the engine file system behind graphics file access: paths are
// files under one folder, opened as memory streams over their bytes.
#include <filesystem>
#include <memory>
#include <string>

#include "Source/LowLevel/gfx_file_system.h"
#include "io/memory_stream_reader.h"
#include "support/test_support.h"

namespace Velto::Test {

class FolderFileAccess final : public IGfxFileAccess {
public:
    explicit FolderFileAccess(std::filesystem::path root) : root_(std::move(root)) {}

    std::shared_ptr<IStreamReader> OpenRead(const std::string& path, int) override {
        ++opens;
        const auto file = root_ / path;
        if (!std::filesystem::is_regular_file(file))
            return nullptr;
        const std::string bytes = ReadFileBytes(file.string());
        return std::make_shared<CMemoryStreamReader>(bytes.data(), static_cast<std::uint32_t>(bytes.size()),
                                                     path.c_str());
    }
    bool FileExists(const std::string& path) override { return std::filesystem::is_regular_file(root_ / path); }

    int opens = 0;

private:
    std::filesystem::path root_;
};

// Registers a folder as the graphics file access for the life of the object.
class ScopedFolderAccess {
public:
    explicit ScopedFolderAccess(const std::filesystem::path& root)
        : access_(std::make_shared<FolderFileAccess>(root)) {
        SetGfxFileAccess(access_);
    }
    ~ScopedFolderAccess() { SetGfxFileAccess(nullptr); }
    FolderFileAccess& Access() { return *access_; }

private:
    std::shared_ptr<FolderFileAccess> access_;
};

} // namespace Velto::Test
