#pragma once
// cD3D9Texture: a device texture made from data, loaded from a texture file
// (engine container, DDS, PVR, ETC, any 32-bit image) or made as a render target.
#include <cstdint>
#include <string>

#include "Source/LowLevel/renderer_resources.h"
#include "Source/LowLevel/renderer_types.h"
#include "platform/d3d9/d3d9.h"

namespace Velto {

class CGfxStream;

class cD3D9Texture final : public cTexture {
public:
    ~cD3D9Texture() override;

    void Release() override;
    // Level 0 of a managed 32-bit texture; the pitch is kept (GetPitch).
    void* Lock(int level) override;
    void Unlock() override;

    bool Load(const std::string& path);
    bool Create(int width, int height, const void* pixels, int format);
    bool Create(int width, int height, const void* pixels) { return Create(width, height, pixels, TexFormatARGB); }
    bool CreateRenderTexture(int width, int height);
    IDirect3DSurface9* GetSurface();
    bool UpdateData(const void* pixels, int width, int height);
    // Each reads the file's stream (read into memory) from its start; the path names it in warnings.
    bool TryLoadDXT(CGfxStream& stream, const std::string& path, bool mipMapsWanted);
    bool TryLoadPVR(CGfxStream& stream, bool mipMapsWanted);
    bool TryLoadETC(CGfxStream& stream, bool mipMapsWanted);
    bool TryLoadContainer(CGfxStream& stream, bool mipMapsWanted);
    static bool IsDDSStream(CGfxStream& stream);

    IDirect3DTexture9* GetDeviceTexture() const { return texture_; }
    std::uint16_t GetPitch() const { return pitch_; }
    std::uint16_t GetLockPitch() override { return pitch_; }
    bool IsRenderTargetTexture() const { return renderTarget_; }
    void SetFileBacked(bool on) { fileBacked_ = on; }

private:
    bool TryLoadImage32(CGfxStream& stream);
    bool CreateDeviceTexture(int width, int height, int levels, D3DFORMAT format);
    bool UploadConverted(const std::uint8_t* pixels, int width, int height);
    void FinishLoad(int format);

    IDirect3DTexture9* texture_ = nullptr;
    std::uint16_t pitch_ = 0;
    bool locked_ = false;
};

} // namespace Velto
