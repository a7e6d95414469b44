/*
 * Creates Direct3D 9 textures from raw pixels, as render targets, or from picture files. Load
 * opens the file once and offers it to one format reader after another until one succeeds. Each
 * reader makes the device texture, copies its levels and reports the memory to the renderer, and
 * Release undoes this. A PNG may still be decoding on a worker after Load returns, with its level
 * locked, so methods that touch the level call FinishDecode first. Sizes are rounded up to powers
 * of two or refused where the device requires it.
 */
#include "Source/LowLevel/DirectX9/d3d9_texture.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Source/LowLevel/DirectX9/d3d9_base_renderer.h"
#include "Source/LowLevel/dds_file.h"
#include "Source/LowLevel/gfx_file_system.h"
#include "Source/LowLevel/image32_loader.h"
#include "Source/LowLevel/picture_decodes.h"
#include "Source/LowLevel/texture_container.h"
#include "Source/LowLevel/texture_decoders.h"
#include "Source/LowLevel/texture_readers.h"
#include "core/log.h"
#include "core/string_utils.h"

namespace Velto {

namespace {

// A power of two has a single bit set, so taking one away clears it: 64 & 63 is 0, but 96 & 95 is
// 64. Zero and negative values are refused first.
bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }

// Doubles from 1 until the value is covered, so 300 gives 512 and 256 stays 256. Values below 1
// give 1.
int NextPowerOfTwo(int value) {
    int result = 1;
    while (result < value)
        result <<= 1;
    return result;
}

cD3D9BaseRenderer* Renderer() { return GetD3D9Renderer(); }

bool DeviceTakesSize(cD3D9BaseRenderer* renderer, int width, int height) {
    return renderer->IsNPOTSupported() || (IsPowerOfTwo(width) && IsPowerOfTwo(height));
}

// DXT2 has the same block layout as DXT3 but marks the colour as premultiplied by alpha; that is
// the one format where the flag matters here. An unknown format becomes D3DFMT_UNKNOWN, which
// CreateDeviceTexture rejects.
D3DFORMAT DeviceFormat(int textureFormat, bool premultiplied) {
    switch (textureFormat) {
    case TexFormatARGB:
        return D3DFMT_A8R8G8B8;
    case TexFormatA8:
        return D3DFMT_A8;
    case TexFormatDXT1:
        return D3DFMT_DXT1;
    case TexFormatDXT3:
        return premultiplied ? D3DFMT_DXT2 : D3DFMT_DXT3;
    case TexFormatDXT5:
        return D3DFMT_DXT5;
    default:
        return D3DFMT_UNKNOWN;
    }
}

// Copies rows of rowLength bytes to rows pitch apart, or everything at once when they agree.
void CopyRows(std::uint8_t* dest, INT pitch, const std::uint8_t* source, std::size_t rowLength, std::size_t byteCount) {
    if (pitch == static_cast<INT>(rowLength)) {
        std::memcpy(dest, source, byteCount);
        return;
    }
    // Copies whole rows only. With rows of 8 bytes and 20 bytes in all, two rows are copied and
    // the last 4 bytes are left out.
    for (std::size_t done = 0; done + rowLength <= byteCount; done += rowLength) {
        std::memcpy(dest, source + done, rowLength);
        dest += pitch;
    }
}

} // namespace

// The qualified name makes it plain that no override runs from the destructor. Release also waits
// for a decode that is still writing into this texture.
cD3D9Texture::~cD3D9Texture() { cD3D9Texture::Release(); }

void cD3D9Texture::Release() {
    // The worker writes into the level: it ends before the level goes.
    FinishDecode();
    if (texture_) {
        // The order matters: AccountTexture gets this object while its size and format are still
        // set, and the renderer detaches the texture before the device object goes. The fields are
        // cleared after that. A texture that never reached the end of its load has created_ false
        // and is not taken off the account.
        if (cD3D9BaseRenderer* renderer = Renderer()) {
            if (created_)
                renderer->AccountTexture(*this, true);
            renderer->DetachTexture(this);
        }
        texture_->Release();
    }
    texture_ = nullptr;
    locked_ = false;
    memorySize_ = 0;
    renderTarget_ = false;
    format_ = 0;
    managed_ = true;
    created_ = false;
}

// Makes a texture in the managed pool, which Direct3D restores by itself after a device reset.
// Sides above 0xFFFF are refused because width_ and height_ are stored in 16 bits. On failure
// texture_ is null, so callers can simply return.
bool cD3D9Texture::CreateDeviceTexture(int width, int height, int levels, D3DFORMAT format) {
    cD3D9BaseRenderer* renderer = Renderer();
    if (!renderer || !renderer->GetDevice() || format == D3DFMT_UNKNOWN || width <= 0 || height <= 0 ||
        width > 0xFFFF || height > 0xFFFF)
        return false;
    if (FAILED(renderer->GetDevice()->CreateTexture(static_cast<UINT>(width), static_cast<UINT>(height),
                                                    static_cast<UINT>(levels), 0, format, D3DPOOL_MANAGED, &texture_,
                                                    nullptr))) {
        texture_ = nullptr;
        return false;
    }
    return true;
}

// The last step of a successful load. Callers set memorySize_ and the dimensions first, because
// the renderer takes them into account here.
void cD3D9Texture::FinishLoad(int format) {
    managed_ = true;
    created_ = true;
    format_ = format;
    if (cD3D9BaseRenderer* renderer = Renderer())
        renderer->AccountTexture(*this, false);
}

bool cD3D9Texture::Create(int width, int height, const void* pixels, int format) {
    cD3D9BaseRenderer* renderer = Renderer();
    if (!renderer || width < 1 || height < 1)
        return false;
    int bytesPerPixel;
    D3DFORMAT deviceFormat;
    if (format == TexFormatARGB) {
        bytesPerPixel = 4;
        deviceFormat = D3DFMT_A8R8G8B8;
    } else if (format == TexFormatA8) {
        bytesPerPixel = 1;
        deviceFormat = D3DFMT_A8;
    } else {
        return false;
    }
    // The old texture goes only after the size and format have been accepted, so a request refused
    // above leaves it in place.
    Release();
    int deviceWidth = width;
    int deviceHeight = height;
    if (!DeviceTakesSize(renderer, width, height)) {
        deviceWidth = NextPowerOfTwo(width);
        deviceHeight = NextPowerOfTwo(height);
    }
    // A picture of 300 x 200 becomes a 512 x 256 texture on a device that needs powers of two.
    // Just the requested 300 x 200 part is filled below, and width_ and height_ then report the
    // rounded size.
    if (!CreateDeviceTexture(deviceWidth, deviceHeight, 1, deviceFormat))
        return false;
    if (pixels) {
        D3DLOCKED_RECT locked{};
        if (FAILED(texture_->LockRect(0, &locked, nullptr, 0))) {
            Release();
            return false;
        }
        // The source rows are tightly packed while the locked rows lie Pitch bytes apart, so each
        // row is placed separately.
        const std::size_t row = static_cast<std::size_t>(width) * bytesPerPixel;
        for (int y = 0; y < height; ++y)
            std::memcpy(static_cast<std::uint8_t*>(locked.pBits) + static_cast<std::size_t>(locked.Pitch) * y,
                        static_cast<const std::uint8_t*>(pixels) + row * y, row);
        texture_->UnlockRect(0);
    }
    width_ = static_cast<std::uint16_t>(deviceWidth);
    height_ = static_cast<std::uint16_t>(deviceHeight);
    mipLevels_ = 1;
    // What the device holds: both rounded sides (the plain reading mixed requested width and device height).
    memorySize_ = deviceWidth * deviceHeight * bytesPerPixel;
    FinishLoad(format);
    return true;
}

// A render target has to live in the default pool, which Direct3D does not restore after a reset,
// so its owner must call this again. Any earlier texture is released even when the new request is
// then refused.
bool cD3D9Texture::CreateRenderTexture(int width, int height) {
    cD3D9BaseRenderer* renderer = Renderer();
    Release();
    if (!renderer || !renderer->GetDevice() || width < 1 || height < 1 || width > 0xFFFF || height > 0xFFFF)
        return false;
    int deviceWidth = width;
    int deviceHeight = height;
    if (!DeviceTakesSize(renderer, width, height)) {
        deviceWidth = NextPowerOfTwo(width);
        deviceHeight = NextPowerOfTwo(height);
    }
    if (FAILED(renderer->GetDevice()->CreateTexture(static_cast<UINT>(deviceWidth), static_cast<UINT>(deviceHeight), 1,
                                                    D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT,
                                                    &texture_, nullptr))) {
        texture_ = nullptr;
        created_ = false;
        return false;
    }
    created_ = true;
    width_ = static_cast<std::uint16_t>(deviceWidth);
    height_ = static_cast<std::uint16_t>(deviceHeight);
    mipLevels_ = 1;
    memorySize_ = deviceWidth * deviceHeight * 4;
    pitch_ = static_cast<std::uint16_t>(deviceWidth * 4);
    format_ = TexFormatARGB;
    // Marks the texture as one the CPU cannot write: UpdateData and Lock both return without
    // touching it when managed_ is false.
    managed_ = false;
    renderTarget_ = true;
    renderer->AccountTexture(*this, false);
    return true;
}

// GetSurfaceLevel adds a reference, and the caller has to release it. The result is null without a
// texture. A decode in progress is ended first, since it holds this level locked.
IDirect3DSurface9* cD3D9Texture::GetSurface() {
    FinishDecode();
    IDirect3DSurface9* surface = nullptr;
    if (texture_ && FAILED(texture_->GetSurfaceLevel(0, &surface)))
        surface = nullptr;
    return surface;
}

// Replaces the whole top level and nothing less. The size must match the device texture, so after
// rounding from 300 x 200 to 512 x 256 the caller has to pass 512 x 256 pixels.
bool cD3D9Texture::UpdateData(const void* pixels, int width, int height) {
    FinishDecode();
    if (!pixels || !texture_ || !managed_ || format_ != TexFormatARGB)
        return false;
    if (width != width_ || height != height_) {
        VELTO_LOG(LogError, "Wrong texture size passed to UpdateData");
        return false;
    }
    D3DLOCKED_RECT locked{};
    if (FAILED(texture_->LockRect(0, &locked, nullptr, 0)))
        return false;
    CopyRows(static_cast<std::uint8_t*>(locked.pBits), locked.Pitch, static_cast<const std::uint8_t*>(pixels),
             static_cast<std::size_t>(width) * 4, static_cast<std::size_t>(width) * height * 4);
    texture_->UnlockRect(0);
    return true;
}

// Allows one lock at a time; a second call before Unlock gets null. The caller must step rows by
// pitch_, which is refreshed here, because the driver may pad them.
void* cD3D9Texture::Lock(int) {
    FinishDecode();
    if (!texture_ || locked_ || !managed_ || format_ != TexFormatARGB)
        return nullptr;
    D3DLOCKED_RECT locked{};
    if (FAILED(texture_->LockRect(0, &locked, nullptr, 0)))
        return nullptr;
    pitch_ = static_cast<std::uint16_t>(locked.Pitch);
    locked_ = true;
    return locked.pBits;
}

// Does nothing unless Lock succeeded. A level held by a running decode is not marked in locked_,
// so this cannot unlock it under the worker.
void cD3D9Texture::Unlock() {
    if (!locked_)
        return;
    locked_ = false;
    texture_->UnlockRect(0);
}

bool cD3D9Texture::Load(const std::string& path) {
    Release();
    // Reset after Release and not before, because Release may finish an earlier decode that sets
    // this flag.
    decodeFailed_ = false;
    if (!Renderer())
        return false;
    // One read of the file for every format tried.
    const auto stream = OpenGfxStream(path, true);
    if (!stream)
        return false;
    // The order runs from formats recognised by their header to general pictures, and the first
    // success ends it. A reader that fails must leave no device texture behind, since the next one
    // creates its own. For a PNG on a worker, true means just that decoding has started; a later
    // failure shows in decodeFailed_.
    return TryLoadContainer(*stream, true) || TryLoadDXT(*stream, path, true) || TryLoadPVR(*stream, false) ||
           TryLoadETC(*stream, false) || TryLoadImage32(stream);
}

bool cD3D9Texture::TryLoadContainer(CGfxStream& stream, bool mipMapsWanted) {
    cD3D9BaseRenderer* renderer = Renderer();
    if (!renderer || !stream.GetMemory())
        return false;
    SContainerStart start;
    // The device's size support goes into the call, so the container code can take it into account
    // before a texture is made.
    const EContainerStart result = StartContainerLoad(stream.GetMemory(), stream.GetSize(),
                                                      renderer->IsNPOTSupported(), mipMapsWanted, true, start);
    if (result == EContainerStart::NotAContainer)
        return false;
    argb_ = true;
    if (result != EContainerStart::Ready)
        return false;
    const SEngineTextureHeader& header = start.header;
    const SContainerFormat& format = start.format;
    const int levels = start.levelCount;
    const std::vector<SContainerLevel>& records = start.levels;
    D3DFORMAT deviceFormat = DeviceFormat(format.textureFormat, format.premultiplied);
    if (!CreateDeviceTexture(header.width, header.height, levels, deviceFormat))
        return false;
    width_ = header.width;
    height_ = header.height;
    mipLevels_ = static_cast<std::uint16_t>(levels);
    memorySize_ = 0;
    // Both buffers live outside the loop, so later levels can reuse their storage. The pointer
    // bytes is set anew for each level and used before the next one is decoded.
    std::vector<std::uint8_t> rawBuffer;
    std::vector<std::uint8_t> convertedBuffer;
    const bool compressed = (header.flags & kContainerCompressed) != 0;
    for (int i = 0; i < levels; ++i) {
        D3DLOCKED_RECT locked{};
        if (FAILED(texture_->LockRect(static_cast<UINT>(i), &locked, nullptr, 0))) {
            Release();
            return false;
        }
        const std::uint8_t* bytes = nullptr;
        std::uint32_t byteCount = 0;
        if (!DecodeContainerLevel(records[i], compressed, format, rawBuffer, convertedBuffer, bytes, byteCount)) {
            texture_->UnlockRect(static_cast<UINT>(i));
            Release();
            return false;
        }
        CopyRows(static_cast<std::uint8_t*>(locked.pBits), locked.Pitch, bytes,
                 ContainerLevelRowLength(format, records[i].width), byteCount);
        texture_->UnlockRect(static_cast<UINT>(i));
        // The account counts the raw size of each level as recorded in the container, not the
        // padded size of the locked rows.
        memorySize_ += static_cast<int>(records[i].rawSize);
    }
    if (mipMapsWanted && levels < 2)
        texture_->GenerateMipSubLevels();
    FinishLoad(format.textureFormat);
    return true;
}

bool cD3D9Texture::IsDDSStream(CGfxStream& stream) { return Velto::IsDDSStream(stream); }

bool cD3D9Texture::TryLoadDXT(CGfxStream& stream, const std::string& path, bool mipMapsWanted) {
    cD3D9BaseRenderer* renderer = Renderer();
    if (!renderer || !stream.Seek(0))
        return false;
    std::uint8_t headerBytes[kDdsHeaderBytes];
    SDdsInfo info;
    if (stream.Read(headerBytes, kDdsHeaderBytes) != kDdsHeaderBytes || !ParseDdsHeader(headerBytes, info))
        return false;
    // Block data cannot be padded to a larger size here, so a size the device will not take is
    // refused, and Load goes on to the next reader.
    if (!DeviceTakesSize(renderer, info.width, info.height))
        return false;
    std::uint32_t levels = 1;
    // The level count is believed only when the header flag says it is valid, and a count of zero
    // still means one level.
    if (mipMapsWanted && (info.headerFlags & kDdsLevelCountValid))
        levels = std::max<std::uint32_t>(1, info.levelCount);
    const bool blocks = info.blockBytes > 0;
    if ((blocks && std::uint64_t(info.linearSize) * info.height == 0) || (!blocks && info.width == 0))
        VELTO_LOG(LogWarning, "There is no data size specified in %s dds file", Quoted(path).c_str());
    // Short files are refused before anything is made: each level must be there in full.
    if (kDdsHeaderBytes + DdsLevelsFileBytes(info, levels) > stream.GetSize())
        return false;
    if (!CreateDeviceTexture(info.width, info.height, static_cast<int>(levels),
                             DeviceFormat(info.textureFormat, false)))
        return false;
    width_ = static_cast<std::uint16_t>(info.width);
    height_ = static_cast<std::uint16_t>(info.height);
    mipLevels_ = static_cast<std::uint16_t>(levels);
    memorySize_ = 0;
    int levelWidth = info.width;
    int levelHeight = info.height;
    for (std::uint32_t i = 0; i < levels; ++i) {
        D3DLOCKED_RECT locked{};
        if (FAILED(texture_->LockRect(i, &locked, nullptr, 0))) {
            Release();
            return false;
        }
        std::uint32_t rowLength;
        int rows;
        if (blocks) {
            // Compressed data is counted in blocks of 4 x 4 texels. A 256-wide level with 8-byte
            // blocks has 64 blocks, or 512 bytes, per row and a quarter as many rows as its
            // height. The smallest levels still take one block: 2 / 4 is 0 and is raised to 1.
            rowLength = static_cast<std::uint32_t>(std::max(1, levelWidth / 4) * info.blockBytes);
            rows = std::max(1, levelHeight / 4);
        } else {
            rowLength = static_cast<std::uint32_t>(levelWidth * 4);
            rows = levelHeight;
        }
        bool complete = true;
        auto* dest = static_cast<std::uint8_t*>(locked.pBits);
        if (locked.Pitch == static_cast<INT>(rowLength)) {
            complete = stream.Read(dest, rowLength * rows) == rowLength * rows;
        } else {
            // The device's rows may be shorter than the file's padded ones: read a row, keep what fits.
            std::vector<std::uint8_t> row(rowLength);
            std::size_t keep = std::min<std::size_t>(rowLength, static_cast<std::size_t>(std::abs(locked.Pitch)));
            for (int r = 0; r < rows && complete; ++r) {
                complete = stream.Read(row.data(), rowLength) == rowLength;
                std::memcpy(dest + static_cast<std::size_t>(locked.Pitch) * r, row.data(), keep);
            }
        }
        texture_->UnlockRect(i);
        // Checked after the unlock, so a short read never leaves the level locked when Release
        // runs.
        if (!complete) {
            Release();
            return false;
        }
        memorySize_ += static_cast<int>(blocks ? rowLength * rows : static_cast<std::uint32_t>(locked.Pitch) * rows);
        // Each level halves both sides but stops at 1, so 8 x 2 is followed by 4 x 1, 2 x 1 and 1
        // x 1.
        levelWidth = std::max(1, levelWidth / 2);
        levelHeight = std::max(1, levelHeight / 2);
    }
    if (mipMapsWanted && levels < 2)
        texture_->GenerateMipSubLevels();
    FinishLoad(blocks ? info.textureFormat : TexFormatARGB);
    return true;
}

// Shared by the PVR and ETC readers once their pixels are in four-byte form. It sets the
// dimensions but neither the memory size nor created_, and does not report to the renderer; the
// caller does that after success.
bool cD3D9Texture::UploadConverted(const std::uint8_t* pixels, int width, int height) {
    if (!CreateDeviceTexture(width, height, 1, D3DFMT_A8R8G8B8))
        return false;
    D3DLOCKED_RECT locked{};
    if (FAILED(texture_->LockRect(0, &locked, nullptr, 0))) {
        Release();
        return false;
    }
    CopyRows(static_cast<std::uint8_t*>(locked.pBits), locked.Pitch, pixels, static_cast<std::size_t>(width) * 4,
             static_cast<std::size_t>(width) * height * 4);
    texture_->UnlockRect(0);
    width_ = static_cast<std::uint16_t>(width);
    height_ = static_cast<std::uint16_t>(height);
    mipLevels_ = 1;
    return true;
}

bool cD3D9Texture::TryLoadPVR(CGfxStream& stream, bool mipMapsWanted) {
    cD3D9BaseRenderer* renderer = Renderer();
    if (!renderer || mipMapsWanted || !stream.Seek(0))
        return false;
    STextureFileData pvr;
    if (!ReadPVRStream(stream, pvr, true))
        return false;
    // The file's own byte count is checked against the format before converting. A 64 x 64 picture
    // has 4096 pixels, so it needs 8192 bytes as RGBA4444, 16384 as RGBA8888 and 4096 as I8.
    // Without the checks a short file would be read past its end.
    const std::size_t count = static_cast<std::size_t>(pvr.width) * pvr.height;
    std::vector<std::uint8_t> converted(count * 4);
    switch (pvr.code) {
    case PvrRGBA4444:
        if (pvr.pixels.size() < count * 2)
            return false;
        ConvertRGBA4444(pvr.width, pvr.height, pvr.pixels.data(), converted.data());
        break;
    case PvrRGBA8888:
        if (pvr.pixels.size() < count * 4)
            return false;
        ConvertRGBA8888(pvr.width, pvr.height, pvr.pixels.data(), converted.data());
        break;
    case PvrI8:
        if (pvr.pixels.size() < count)
            return false;
        ConvertA8(pvr.width, pvr.height, pvr.pixels.data(), converted.data());
        break;
    default:
        return false;
    }
    if (!DeviceTakesSize(renderer, pvr.width, pvr.height))
        return false;
    if (!UploadConverted(converted.data(), pvr.width, pvr.height))
        return false;
    memorySize_ = static_cast<int>(pvr.pixels.size());
    created_ = true;
    renderer->AccountTexture(*this, false);
    return true;
}

bool cD3D9Texture::TryLoadETC(CGfxStream& stream, bool mipMapsWanted) {
    cD3D9BaseRenderer* renderer = Renderer();
    if (!renderer || mipMapsWanted || !stream.Seek(0))
        return false;
    STextureFileData pkm;
    if (!ReadPKMStream(stream, pkm, true))
        return false;
    const std::size_t count = static_cast<std::size_t>(pkm.width) * pkm.height;
    if (pkm.pixels.size() < count * 4 || !DeviceTakesSize(renderer, pkm.width, pkm.height))
        return false;
    std::vector<std::uint8_t> converted(pkm.pixels.begin(), pkm.pixels.begin() + static_cast<std::ptrdiff_t>(count * 4));
    // A8R8G8B8 lies in memory as blue, green, red, alpha, so the decoded red and blue bytes change
    // places in a copy of the pixels.
    SwapRedBlue(pkm.width, pkm.height, converted.data());
    if (!UploadConverted(converted.data(), pkm.width, pkm.height))
        return false;
    memorySize_ = static_cast<int>(count * 4);
    created_ = true;
    renderer->AccountTexture(*this, false);
    return true;
}

bool cD3D9Texture::TryLoadImage32(const std::shared_ptr<CGfxStream>& source) {
    cD3D9BaseRenderer* renderer = Renderer();
    CGfxStream& stream = *source;
    if (!renderer || !stream.Seek(0))
        return false;
    // A PNG our decoder reads is decoded straight into the level; any other picture, and a PNG
    // it refuses, comes through the loaders' own pixels, loaded before the texture is made.
    // Red and blue are swapped on the way to the texture, not in a pass of their own (a hit
    // map's black and white read the same either way).
    int width = 0;
    int height = 0;
    std::shared_ptr<Image32BitLoader> image;
    // The PNG size comes from the header alone, so the texture can be made before any pixel is
    // decoded. Other pictures have to be loaded first to learn their size.
    const bool png = ProbePngSize(stream, width, height);
    if (!png) {
        image = LoadImage32Bit(stream, false);
        if (!image || image->GetWidth() <= 0 || image->GetHeight() <= 0)
            return false;
        width = image->GetWidth();
        height = image->GetHeight();
    }
    int deviceWidth = width;
    int deviceHeight = height;
    if (!DeviceTakesSize(renderer, width, height)) {
        deviceWidth = NextPowerOfTwo(width);
        deviceHeight = NextPowerOfTwo(height);
    }
    if (!CreateDeviceTexture(deviceWidth, deviceHeight, 1, D3DFMT_A8R8G8B8))
        return false;
    // Every byte of the level is written below, so it comes unzeroed.
    D3DLOCKED_RECT locked{};
    if (FAILED(texture_->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD))) {
        Release();
        return false;
    }
    auto* const bits = static_cast<std::uint8_t*>(locked.pBits);
    const std::size_t pitch = static_cast<std::size_t>(locked.Pitch);
    width_ = static_cast<std::uint16_t>(deviceWidth);
    height_ = static_cast<std::uint16_t>(deviceHeight);
    mipLevels_ = 1;
    // EndPictureLevel finds the level through these members, whether it runs below or much later
    // from FinishDecode. They hold the picture's own size, while width_ and height_ hold the
    // rounded one.
    decodingBits_ = bits;
    decodingPitch_ = pitch;
    decodingWidth_ = width;
    decodingHeight_ = height;
    // With workers, a PNG decodes beside the frame until its texture is first used; one cut
    // short is left to fail here and now, as a load does that finds no picture.
    if (png && PngReachesItsEnd(stream))
        decoding_ = StartPictureDecode([source, bits, width, height, pitch] {
            return DecodePngInto(*source, bits, width, height, pitch, true);
        });
    // With no worker started, the level is finished right here. The && keeps DecodePngInto from
    // running on a picture that is no PNG, and such a picture passes its loaded pixels on through
    // image.
    if (decoding_)
        decodingStream_ = source;
    else if (!EndPictureLevel(stream, png && DecodePngInto(stream, bits, width, height, pitch, true), std::move(image)))
        return false;
    memorySize_ = width * height * 4;
    FinishLoad(TexFormatARGB);
    return true;
}

// Finishes the locked level, then unlocks it. If decoding failed and no loaded image was passed,
// the stream is read again from the start by the general loader. That result must have the size
// the level was made for; otherwise the texture is released.
bool cD3D9Texture::EndPictureLevel(CGfxStream& stream, bool decoded, std::shared_ptr<Image32BitLoader> image) {
    const int width = decodingWidth_;
    const int height = decodingHeight_;
    std::uint8_t* const bits = decodingBits_;
    const std::size_t pitch = decodingPitch_;
    decodingBits_ = nullptr;
    if (!decoded && !image) {
        stream.Seek(0);
        image = LoadImage32Bit(stream, false);
        if (!image || image->GetWidth() != width || image->GetHeight() != height) {
            texture_->UnlockRect(0);
            Release();
            return false;
        }
    }
    if (image)
        for (int y = 0; y < height; ++y)
            CopySwappingRedBlue(image->GetRow(y), bits + pitch * y, static_cast<std::size_t>(width));
    // The rounded level's margin stays transparent black.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // Clears what lies right of the picture. For 300 x 200 in a 512 x 256 level with a pitch of
    // 2048, the picture's row is 1200 bytes, so 848 bytes are cleared in each of its 200 rows.
    if (width_ > width)
        for (int y = 0; y < height; ++y)
            std::memset(bits + pitch * y + row, 0, pitch - row);
    // Clears the rows below the picture, full pitch included: in the same example 56 rows of 2048
    // bytes, 114,688 in all.
    if (height_ > height)
        std::memset(bits + pitch * height, 0, pitch * static_cast<std::size_t>(height_ - height));
    texture_->UnlockRect(0);
    return true;
}

// Waits for the worker and ends the level on the calling thread. Without a running decode it
// returns at once, so callers can use it freely.
void cD3D9Texture::FinishDecode() {
    if (!decoding_)
        return;
    // Moved out, so that the texture is no longer decoding while the level is ended.
    const std::shared_ptr<SPictureDecode> decode = std::move(decoding_);
    const std::shared_ptr<CGfxStream> stream = std::move(decodingStream_);
    const bool decoded = FinishPictureDecode(*decode);
    decodeFailed_ = !EndPictureLevel(*stream, decoded, nullptr);
}

} // namespace Velto
