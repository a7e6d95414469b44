#pragma once
// cNullTexture: parses texture files for their size, format and memory, as a
// device texture would hold them, and keeps no pixels.
#include <string>

#include "Source/LowLevel/renderer_resources.h"

namespace Velto {

class CGfxStream;

class cNullTexture final : public cTexture {
public:
    ~cNullTexture() override;

    void Release() override;
    void* Lock(int) override { return nullptr; }
    void Unlock() override {}

    // Container, PVR, ETC and DDS routes in turn, then the 32-bit image route.
    bool Load(const std::string& path);
    // Keeps only the size; nothing is accounted.
    bool Create(int width, int height, const void* pixels, int format);
    bool Create(int width, int height, const void* pixels) { return Create(width, height, pixels, 0); }
    bool CreateRenderTexture(int width, int height);
    void* QueryNothing() { return nullptr; }
    // Each reads the file's stream (read into memory) from its start; the path names it in warnings.
    bool TryLoadDXT(CGfxStream& stream, const std::string& path, bool mipMapsWanted);
    bool TryLoadPVR(CGfxStream& stream, bool mipMapsWanted);
    bool TryLoadETC(CGfxStream& stream, bool mipMapsWanted);
    bool TryLoadContainer(CGfxStream& stream, bool mipMapsWanted);

private:
    bool TryLoadImage32(CGfxStream& stream);
    void FinishLoad(int width, int height, int levels, int memorySize, int format);
};

} // namespace Velto
