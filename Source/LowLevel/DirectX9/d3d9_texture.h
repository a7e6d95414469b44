#pragma once
// cD3D9Texture: a device texture made from data, loaded from a texture file
// (engine container, DDS, PVR, ETC, any 32-bit image) or made as a render target.
#include <cstdint>
#include <memory>
#include <string>

#include "Source/LowLevel/renderer_resources.h"
#include "Source/LowLevel/renderer_types.h"
#include "platform/d3d9/d3d9.h"

namespace Velto {

class CGfxStream;
class Image32BitLoader;
struct SPictureDecode;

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

    // Every use of the device texture, and IsCreated, waits for a picture still decoding first.
    IDirect3DTexture9* GetDeviceTexture() {
        FinishDecode();
        return texture_;
    }
    bool IsCreated() override {
        FinishDecode();
        return created_;
    }
    bool LoadFailed() override {
        FinishDecode();
        return decodeFailed_;
    }
    bool IsDecoding() const { return decoding_ != nullptr; }
    std::uint16_t GetPitch() const { return pitch_; }
    std::uint16_t GetLockPitch() override { return pitch_; }
    bool IsRenderTargetTexture() const { return renderTarget_; }
    void SetFileBacked(bool on) { fileBacked_ = on; }

private:
    bool TryLoadImage32(const std::shared_ptr<CGfxStream>& stream);
    // A PNG's level stays locked while a worker decodes into it; this ends the decode, takes the
    // loaders' pixels where our decoder failed, and unlocks. A picture no loader takes leaves
    // the texture released, as a load that fails at once does.
    void FinishDecode();
    // Copies the loaders' pixels where our decoder gave none (from the stream when image is
    // empty), clears the rounded level's margin and unlocks the level; false, the texture
    // released, when no loader takes the picture.
    bool EndPictureLevel(CGfxStream& stream, bool decoded, std::shared_ptr<Image32BitLoader> image);
    bool CreateDeviceTexture(int width, int height, int levels, D3DFORMAT format);
    bool UploadConverted(const std::uint8_t* pixels, int width, int height);
    void FinishLoad(int format);

    IDirect3DTexture9* texture_ = nullptr;
    std::shared_ptr<SPictureDecode> decoding_;
    std::shared_ptr<CGfxStream> decodingStream_;
    std::uint8_t* decodingBits_ = nullptr;
    std::size_t decodingPitch_ = 0;
    int decodingWidth_ = 0;
    int decodingHeight_ = 0;
    std::uint16_t pitch_ = 0;
    bool locked_ = false;
    bool decodeFailed_ = false;
};

} // namespace Velto
