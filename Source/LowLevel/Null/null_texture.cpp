/*
 * Works out what a texture file would occupy and reports that figure to the current renderer,
 * without keeping the pixels. Load releases the old state, reads the file into memory once and
 * offers it to one format reader after another; the first that accepts it ends in FinishLoad,
 * which fills the fields and has the texture accounted. Release takes the figure back, with
 * created_ marking that there is one to take back. Create and CreateRenderTexture only record
 * sizes and leave created_ unset, so they add nothing to the account.
 */
#include "Source/LowLevel/Null/null_texture.h"

#include "Source/LowLevel/Null/null_resources.h"
#include "Source/LowLevel/dds_file.h"
#include "Source/LowLevel/gfx_file_system.h"
#include "Source/LowLevel/image32_loader.h"
#include "Source/LowLevel/renderer_common.h"
#include "Source/LowLevel/texture_container.h"
#include "Source/LowLevel/texture_decoders.h"
#include "Source/LowLevel/texture_readers.h"
#include "core/log.h"
#include "core/string_utils.h"

namespace Velto {

namespace {

// A power of two has a single bit set, so clearing the lowest one leaves zero: 64 & 63 is 0, but
// 96 & 95 is 64. The test for a positive value comes first because 0 would otherwise pass.
bool IsPowerOfTwo(int value) {
    return value > 0 && (value & (value - 1)) == 0;
}

// With no current renderer every size is refused. Otherwise both sides must be powers of two
// unless the renderer supports other sizes: 256 x 64 passes anywhere, 256 x 100 only with that
// support.
bool DeviceTakesSize(int width, int height) {
    cRendererCommon* renderer = GetCurrentRenderer();
    return renderer && (renderer->IsNPOTSupported() || (IsPowerOfTwo(width) && IsPowerOfTwo(height)));
}

} // namespace

cNullTexture::~cNullTexture() {
    cNullTexture::Release();
}

// May be called repeatedly: created_ is cleared the first time, so the memory is taken off the
// account once. If the null renderer is no longer current, the accounting is skipped but the
// fields are still reset. The width and height keep their old values.
void cNullTexture::Release() {
    // This must come before memorySize_ is cleared, as the renderer is handed the texture itself
    // and would otherwise see a size of zero.
    if (created_ && IsNullRendererCurrent())
        GetCurrentRenderer()->AccountTexture(*this, true);
    created_ = false;
    memorySize_ = 0;
}

// Needs a current renderer, which Load has checked beforehand. Sides and level count are stored in
// 16 bits, so callers must pass values up to 65535. The accounting call stays last so that the
// renderer sees the finished fields.
void cNullTexture::FinishLoad(int width, int height, int levels, int memorySize, int format) {
    width_ = static_cast<std::uint16_t>(width);
    height_ = static_cast<std::uint16_t>(height);
    mipLevels_ = static_cast<std::uint16_t>(levels);
    memorySize_ = memorySize;
    format_ = format;
    managed_ = true;
    created_ = true;
    GetCurrentRenderer()->AccountTexture(*this, false);
}

// The old texture is given up before the new file is opened, so a missing or unreadable file
// leaves this one released rather than unchanged.
bool cNullTexture::Load(const std::string& path) {
    Release();
    if (!IsNullRendererCurrent())
        return false;
    format_ = 0;
    // One read of the file for every format tried.
    const auto stream = OpenGfxStream(path, true);
    if (!stream)
        return false;
    // Evaluation stops at the first reader that succeeds. The container reader works on the memory
    // copy directly; the others seek to the start themselves, because a failed attempt leaves the
    // position anywhere. Only the container route is asked for mipmaps: PVR and ETC refuse such a
    // request outright, and DDS counts just its first level here.
    return TryLoadContainer(*stream, true) || TryLoadPVR(*stream, false) || TryLoadETC(*stream, false) ||
           TryLoadDXT(*stream, path, false) || TryLoadImage32(*stream);
}

// Needs the stream's memory copy and fails without one, so a stream that reads straight from the
// engine is not accepted.
bool cNullTexture::TryLoadContainer(CGfxStream& stream, bool mipMapsWanted) {
    if (!stream.GetMemory())
        return false;
    cRendererCommon* renderer = GetCurrentRenderer();
    SContainerStart start;
    const EContainerStart result = StartContainerLoad(stream.GetMemory(), stream.GetSize(),
                                                      renderer && renderer->IsNPOTSupported(), mipMapsWanted,
                                                      false, start);
    if (result == EContainerStart::NotAContainer)
        return false;
    // Set as soon as the data is recognised as a container, thus also when the load is then
    // refused and false is returned.
    argb_ = true;
    if (result != EContainerStart::Ready)
        return false;
    const std::vector<SContainerLevel>& records = start.levels;
    // Summed in 64 bits so that large levels cannot wrap before the limit test; the total has to
    // fit the int that FinishLoad takes.
    std::uint64_t memory = 0;
    for (const SContainerLevel& level : records)
        memory += level.rawSize;
    if (memory > 0x7FFFFFFF)
        return false;
    FinishLoad(start.header.width, start.header.height, start.levelCount, static_cast<int>(memory),
               start.listedType ? start.format.textureFormat : 0);
    return true;
}

bool cNullTexture::TryLoadDXT(CGfxStream& stream, const std::string& path, bool mipMapsWanted) {
    if (!stream.Seek(0))
        return false;
    std::uint8_t headerBytes[kDdsHeaderBytes];
    SDdsInfo info;
    if (stream.Read(headerBytes, kDdsHeaderBytes) != kDdsHeaderBytes || !ParseDdsHeader(headerBytes, info))
        return false;
    if (!DeviceTakesSize(info.width, info.height))
        return false;
    // The stored level count is used only if the header flags it as valid, and a stored 0 still
    // counts as one level.
    std::uint32_t levels = 1;
    if (mipMapsWanted && (info.headerFlags & kDdsLevelCountValid))
        levels = std::max<std::uint32_t>(1, info.levelCount);
    const bool compressed = info.blockBytes > 0;
    // Serves the warning alone; the memory figure below comes from the sides and the format. For
    // 32-bit pixels it cannot be zero, since the parser has refused a zero width.
    const std::uint64_t declared =
        compressed ? std::uint64_t(info.height) * info.linearSize : std::uint64_t(info.width) * 4;
    if (declared == 0)
        LogMessage(LogWarning, "Source/LowLevel/Null/NullTexture", 177, "cNullTexture::TryLoadDXT",
                   "There is no data size specified in %s dds file", Quoted(path).c_str());
    // For a 256 x 256 DXT1 file with one level this is 64 x 64 blocks of 8 bytes, 32768 in all,
    // and the file must then have at least 32896 bytes with its header.
    const std::uint64_t memory = DdsLevelsBytes(info, levels);
    // A device upload reads every level from the file; a short file fails there.
    if (memory > 0x7FFFFFFF || kDdsHeaderBytes + DdsLevelsFileBytes(info, levels) > stream.GetSize())
        return false;
    FinishLoad(info.width, info.height, static_cast<int>(levels), static_cast<int>(memory), info.textureFormat);
    return true;
}

bool cNullTexture::TryLoadPVR(CGfxStream& stream, bool mipMapsWanted) {
    if (mipMapsWanted || !stream.Seek(0))
        return false;
    STextureFileData pvr;
    if (!ReadPVRStream(stream, pvr, false))
        return false;
    std::uint64_t memory;
    switch (pvr.code) {
    // These layouts count at the size in which the reader delivers them, with no conversion.
    case PvrRGBA4444:
    case PvrRGBA8888:
    case PvrI8:
        memory = pvr.pixels.size();
        break;
    case PvrPVRTC2:
    case PvrPVRTC4:
        // A device holds PVRTC decoded: four bytes a pixel.
        if (pvr.pixels.size() < PvrtcDataBytes(pvr.code == PvrPVRTC2, pvr.width, pvr.height))
            return false;
        // A 64 x 64 picture counts as 16384 bytes however small its compressed data is. The casts
        // keep the product from overflowing int.
        memory = std::uint64_t(pvr.width) * std::uint64_t(pvr.height) * 4;
        break;
    default:
        return false;
    }
    if (!DeviceTakesSize(pvr.width, pvr.height) || memory > 0x7FFFFFFF)
        return false;
    FinishLoad(pvr.width, pvr.height, 1, static_cast<int>(memory), 0);
    return true;
}

bool cNullTexture::TryLoadETC(CGfxStream& stream, bool mipMapsWanted) {
    if (mipMapsWanted || !stream.Seek(0))
        return false;
    STextureFileData pkm;
    if (!ReadPKMStream(stream, pkm, false))
        return false;
    // Compressed data too short for the stated sides is refused here, before the size is
    // accounted.
    if (pkm.pixels.size() < Etc1DataBytes(pkm.width, pkm.height) || !DeviceTakesSize(pkm.width, pkm.height))
        return false;
    // Decoded on a device: four bytes a pixel.
    const std::uint64_t memory = std::uint64_t(pkm.width) * std::uint64_t(pkm.height) * 4;
    if (memory > 0x7FFFFFFF)
        return false;
    FinishLoad(pkm.width, pkm.height, 1, static_cast<int>(memory), 0);
    return true;
}

bool cNullTexture::TryLoadImage32(CGfxStream& stream) {
    if (!stream.Seek(0))
        return false;
    // Decodes the whole picture although only its sides are used, so a file with a good header but
    // undecodable pixels fails as well. The decoded image is freed on return.
    auto image = LoadImage32Bit(stream, true);
    if (!image)
        return false;
    const std::uint64_t memory = std::uint64_t(image->GetWidth()) * std::uint64_t(image->GetHeight()) * 4;
    if (memory > 0x7FFFFFFF)
        return false;
    FinishLoad(image->GetWidth(), image->GetHeight(), 1, static_cast<int>(memory), 0);
    return true;
}

// The pixels are only tested for null, never read, and the format is ignored. The arguments are
// checked before Release, so a refused call leaves the existing texture as it was.
bool cNullTexture::Create(int width, int height, const void* pixels, int) {
    if (!IsNullRendererCurrent() || !pixels || width <= 0 || height <= 0)
        return false;
    Release();
    width_ = static_cast<std::uint16_t>(width);
    height_ = static_cast<std::uint16_t>(height);
    return true;
}

// The product is formed in 64 bits because two sides within the 16-bit limit can still exceed int:
// 23170 x 23170 gives 2147395600 bytes and passes, 23171 x 23171 does not. After this test the int
// product stored below cannot overflow.
bool cNullTexture::CreateRenderTexture(int width, int height) {
    if (!IsNullRendererCurrent() || width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF ||
        std::int64_t{width} * height * 4 > 0x7FFFFFFF)
        return false;
    width_ = static_cast<std::uint16_t>(width);
    height_ = static_cast<std::uint16_t>(height);
    managed_ = false;
    memorySize_ = width * height * 4;
    format_ = 0;
    return true;
}

} // namespace Velto
