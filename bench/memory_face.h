#pragma once
// DejaVu Sans read once from the system's fonts and served from memory, so that font
// benchmarks measure no disk.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "Source/LowLevel/gfx_file_system.h"
#include "io/memory_stream_reader.h"

namespace Velto::Bench {

inline const std::string kFace = "DejaVuSans.ttf";

// The face's bytes; empty where the system has no DejaVu fonts.
inline const std::string& FaceBytes() {
    static const std::string bytes = [] {
        std::string read;
        if (std::FILE* file = std::fopen(("/usr/share/fonts/truetype/dejavu/" + kFace).c_str(), "rb")) {
            char buffer[65536];
            for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
                read.append(buffer, got);
            std::fclose(file);
        }
        return read;
    }();
    return bytes;
}

class MemoryFaceAccess final : public IGfxFileAccess {
public:
    std::shared_ptr<IStreamReader> OpenRead(const std::string&, int) override {
        return std::make_shared<CMemoryStreamReader>(FaceBytes().data(), static_cast<std::uint32_t>(FaceBytes().size()),
                                                     kFace.c_str());
    }
    bool FileExists(const std::string& path) override { return path == kFace; }
};

} // namespace Velto::Bench
