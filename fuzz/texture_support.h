#pragma once
// The texture harnesses' file: graphics file access that answers one in-memory
// file, and a null renderer that loads textures through it.
#include <memory>
#include <string>

#include "Source/LowLevel/Null/null_renderer.h"
#include "Source/LowLevel/gfx_file_system.h"
#include "fuzz_support.h"

namespace Velto::Fuzz {

class OneFileAccess final : public IGfxFileAccess {
public:
    std::shared_ptr<IStreamReader> OpenRead(const std::string& path, int) override {
        if (path != name) return nullptr;
        return std::make_shared<CMemoryStreamReader>(bytes.data(), static_cast<std::uint32_t>(bytes.size()),
                                                     path.c_str());
    }
    bool FileExists(const std::string& path) override { return path == name; }

    std::string name = "texture";
    std::string bytes;
};

// The file access and renderer live for the whole run.
struct TextureScope {
    TextureScope() : access(std::make_shared<OneFileAccess>()) {
        SetGfxFileAccess(access);
        renderer.Init(nullptr, 800, 600);
    }
    // Loads the bytes as a texture file the way the game does.
    void LoadTexture(const std::uint8_t* data, std::size_t size) {
        access->bytes = Text(data, size);
        {
            auto texture = renderer.LoadTexture(access->name);
            if (texture) (void)texture->GetWidth();
        }
        // Released textures of files are kept for reuse by name; each input starts afresh.
        renderer.ClearTextureCache();
    }

    std::shared_ptr<OneFileAccess> access;
    cNullRenderer renderer;
};

inline TextureScope& Textures() {
    static TextureScope scope;
    return scope;
}

} // namespace Velto::Fuzz
