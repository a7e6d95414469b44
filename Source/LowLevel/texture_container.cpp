/*
 * Reads and writes the engine's texture container: a header followed by levels, each a size record
 * and then its bytes, optionally LZ4-packed. Loading goes through StartContainerLoad, which checks
 * the header, picks a pixel format and locates the levels; DecodeContainerLevel then turns one
 * located level into bytes for the device. Conversion goes the other way, trying DDS, PVR and PKM
 * input in turn and wrapping the pixels as a container with a single level. Located levels point
 * into the caller's data, so that memory must outlive them.
 */
#include "Source/LowLevel/texture_container.h"

#include <algorithm>
#include <cstring>

#include "Source/LowLevel/dds_file.h"
#include "Source/LowLevel/gfx_file_system.h"
#include "Source/LowLevel/renderer_types.h"
#include "Source/LowLevel/texture_decoders.h"
#include "Source/LowLevel/texture_readers.h"
#include "core/compression.h"

namespace Velto {

namespace {

// The first character goes into the lowest byte, so "DXT1" becomes 0x31545844.
std::uint32_t FourCC(const char* text) {
    return std::uint32_t(std::uint8_t(text[0])) | (std::uint32_t(std::uint8_t(text[1])) << 8) |
           (std::uint32_t(std::uint8_t(text[2])) << 16) | (std::uint32_t(std::uint8_t(text[3])) << 24);
}

// Halves the side once per level but never goes below 1: a side of 4 gives 4, 2, 1, 1.
int LevelSide(int side, int level) {
    return std::max(1, side >> level);
}

bool WriteContainer(int type, std::uint32_t subformat, int width, int height, const std::vector<std::uint8_t>& raw,
                    bool compress, std::vector<std::uint8_t>& out) {
    // This bound comes before the casts to int below, and it applies to uncompressed output too.
    if (raw.size() >= std::size_t(kLz4MaxInputSize))
        return false;
    std::vector<std::uint8_t> stored;
    if (compress) {
        // The buffer starts at the worst-case packed size, since packing can enlarge the data, and
        // shrinks to the real size afterwards.
        stored.resize(std::size_t(Lz4CompressBound(static_cast<int>(raw.size()))));
        const int packed = Lz4Compress(raw.data(), stored.data(), static_cast<int>(raw.size()));
        if (packed < 1)
            return false;
        stored.resize(std::size_t(packed));
    } else {
        stored = raw;
    }
    SEngineTextureHeader header{};
    std::memcpy(header.magic, "VTEX", 4);
    header.version = 1;
    header.subVersion = 1;
    // The total must be exact, because ParseTextureContainerHeader rejects a container whose
    // fileSize differs from the size it is given.
    header.fileSize = static_cast<std::uint32_t>(kContainerHeaderBytes + sizeof(SEngineTextureLevel) + stored.size());
    header.headerSize = kContainerHeaderBytes;
    header.width = static_cast<std::uint16_t>(width);
    header.height = static_cast<std::uint16_t>(height);
    header.flags = compress ? kContainerCompressed : 0;
    header.type = static_cast<std::uint8_t>(type);
    header.levelCount = 1;
    header.reserved = 0;
    header.subformat = subformat;
    // Without compression both sizes are equal, which LocateContainerLevels insists on when it
    // reads the record back.
    const SEngineTextureLevel level{static_cast<std::uint32_t>(stored.size()), static_cast<std::uint32_t>(raw.size())};
    out.resize(header.fileSize);
    std::memcpy(out.data(), &header, sizeof(header));
    std::memcpy(out.data() + sizeof(header), &level, sizeof(level));
    // Skips the copy for an empty payload, where the vector's data pointer may be null.
    if (!stored.empty())
        std::memcpy(out.data() + sizeof(header) + sizeof(level), stored.data(), stored.size());
    return true;
}

// Takes only the first image after the DDS header; further mip levels in the stream are not read.
bool DdsToContainer(CGfxStream& stream, bool compress, std::vector<std::uint8_t>& out) {
    std::uint8_t headerBytes[kDdsHeaderBytes];
    SDdsInfo info;
    if (stream.Read(headerBytes, kDdsHeaderBytes) != kDdsHeaderBytes || !ParseDdsHeader(headerBytes, info))
        return false;
    std::uint64_t rawBytes;
    // Block formats are sized by their blocks, the others at 4 bytes per pixel: an unpacked 64x32
    // image needs 8192 bytes. The 64-bit factors keep large sides from overflowing int.
    if (info.blockBytes > 0)
        rawBytes = DdsLevelBytes(info, info.width, info.height);
    else
        rawBytes = std::uint64_t(info.width) * std::uint64_t(info.height) * 4;
    // Checked before the vector is allocated, so a header claiming huge sides fails here instead
    // of requesting that much memory.
    if (std::uint64_t{stream.Tell()} + rawBytes > stream.GetSize())
        return false;
    std::vector<std::uint8_t> raw(rawBytes);
    if (stream.Read(raw.data(), static_cast<std::uint32_t>(rawBytes)) != rawBytes)
        return false;
    return WriteContainer(ContainerDirectX, FourCC(info.subformat), info.width, info.height, raw, compress, out);
}

bool PvrToContainer(CGfxStream& stream, bool compress, std::vector<std::uint8_t>& out) {
    STextureFileData pvr;
    if (!ReadPVRStream(stream, pvr, false))
        return false;
    // The alpha flag shares the word with the pixel code; ChooseContainerFormat masks it off
    // before comparing codes.
    const std::uint32_t subformat = std::uint32_t(pvr.code) | (pvr.hasAlpha ? kContainerAlphaFlag : 0);
    return WriteContainer(ContainerPVR, subformat, pvr.width, pvr.height, pvr.pixels, compress, out);
}

bool PkmToContainer(CGfxStream& stream, bool compress, std::vector<std::uint8_t>& out) {
    STextureFileData pkm;
    if (!ReadPKMStream(stream, pkm, false))
        return false;
    return WriteContainer(ContainerETC, std::uint32_t(pkm.code), pkm.width, pkm.height, pkm.pixels, compress, out);
}

} // namespace

// Checks only the header, not the levels, and writes out only on success. The size given must be
// that of the whole container, since it has to equal the stored fileSize.
bool ParseTextureContainerHeader(const std::uint8_t* data, std::uint32_t size, SEngineTextureHeader& out) {
    if (!data || size < kContainerHeaderBytes)
        return false;
    SEngineTextureHeader header;
    // Copied rather than cast, as the bytes need not be aligned for the struct.
    std::memcpy(&header, data, sizeof(header));
    if (std::memcmp(header.magic, "VTEX", 4) != 0)
        return false;
    if (header.headerSize < kContainerHeaderBytes || header.fileSize != size || header.version > 1)
        return false;
    out = header;
    return true;
}

// Turns the type and subformat pair into a device format or a conversion to run first. An unknown
// pair gives false and leaves out unchanged, since the result is built in a local.
bool ChooseContainerFormat(int type, std::uint32_t subformat, SContainerFormat& out) {
    SContainerFormat format;
    switch (type) {
    case ContainerRaw32:
        format.textureFormat = TexFormatARGB;
        break;
    case ContainerDirectX:
        if (subformat == FourCC("DXT1")) {
            format.textureFormat = TexFormatDXT1;
            format.blockBytes = 8;
        } else if (subformat == FourCC("DXT2") || subformat == FourCC("DXT3")) {
            format.textureFormat = TexFormatDXT3;
            format.blockBytes = 16;
            format.premultiplied = subformat == FourCC("DXT2");
        } else if (subformat == FourCC("DXT5")) {
            format.textureFormat = TexFormatDXT5;
            format.blockBytes = 16;
        } else if (subformat == FourCC("ARGB")) {
            format.textureFormat = TexFormatARGB;
            format.paddedRows = true;
        } else {
            return false;
        }
        break;
    case ContainerPVR:
        switch (subformat & ~kContainerAlphaFlag) {
        case PvrRGBA4444: format.conversion = ELevelConversion::RGBA4444; break;
        case PvrRGBA8888: format.conversion = ELevelConversion::RGBA8888; break;
        case PvrI8: format.conversion = ELevelConversion::A8; break;
        case PvrPVRTC2: format.conversion = ELevelConversion::PVRTC2; break;
        case PvrPVRTC4: format.conversion = ELevelConversion::PVRTC4; break;
        default: return false;
        }
        break;
    case ContainerETC:
        if (subformat == PkmDecodedRGBA)
            format.conversion = ELevelConversion::RGBA8888;
        else if (subformat == PkmEtc1Blocks)
            format.conversion = ELevelConversion::ETC1;
        else
            return false;
        break;
    default:
        return false;
    }
    out = format;
    return true;
}

// Gives the unpacked size a level must at least have, before any pixel conversion. A 16x16 DXT1
// level is 4 * 4 blocks of 8 bytes, 128 in all, and a 2x2 level still takes one whole block.
// LocateContainerLevels and DecodeContainerLevel both compare a record's rawSize with this.
std::uint64_t ContainerLevelRawBytes(const SContainerFormat& format, int levelWidth, int levelHeight) {
    const std::uint64_t w = std::uint64_t(levelWidth);
    const std::uint64_t h = std::uint64_t(levelHeight);
    if (format.blockBytes > 0)
        return std::uint64_t(std::max(1, levelWidth / 4)) * std::uint64_t(std::max(1, levelHeight / 4)) *
               std::uint64_t(format.blockBytes);
    switch (format.conversion) {
    case ELevelConversion::None: return w * h * 4;
    case ELevelConversion::RGBA4444: return w * h * 2;
    case ELevelConversion::RGBA8888: return w * h * 4;
    case ELevelConversion::A8: return w * h;
    case ELevelConversion::PVRTC2: return PvrtcDataBytes(true, levelWidth, levelHeight);
    case ELevelConversion::PVRTC4: return PvrtcDataBytes(false, levelWidth, levelHeight);
    case ELevelConversion::ETC1: return Etc1DataBytes(levelWidth, levelHeight);
    }
    return 0;
}

// For block formats a row is a row of blocks: a DXT1 level 64 wide gives 16 * 8 = 128 bytes.
std::uint32_t ContainerLevelRowLength(const SContainerFormat& format, int levelWidth) {
    if (format.blockBytes > 0)
        return static_cast<std::uint32_t>(std::max(1, levelWidth / 4) * format.blockBytes);
    // Rounds the width up to a multiple of 4 pixels: a width of 5 counts as 8 pixels, so 32 bytes.
    if (format.paddedRows)
        return static_cast<std::uint32_t>((levelWidth + 3) / 4 * 4 * 4);
    return static_cast<std::uint32_t>(levelWidth) * 4;
}

// Walks the records in order, as each one's position depends on the stored sizes before it. A null
// format skips the minimum-size check. On failure out may already hold the earlier levels, so it
// must not be used.
bool LocateContainerLevels(const std::uint8_t* data, std::uint32_t size, const SEngineTextureHeader& header,
                           const SContainerFormat* format, int levelCount, std::vector<SContainerLevel>& out) {
    out.clear();
    if (levelCount < 1)
        return false;
    const bool compressed = (header.flags & kContainerCompressed) != 0;
    // Kept in 64 bits so that adding a 32-bit stored size cannot wrap round and slip past the
    // comparison with size.
    std::uint64_t offset = kContainerHeaderBytes;
    for (int i = 0; i < levelCount; ++i) {
        if (offset + sizeof(SEngineTextureLevel) > size)
            return false;
        SEngineTextureLevel record;
        std::memcpy(&record, data + offset, sizeof(record));
        offset += sizeof(record);
        if (offset + record.storedSize > size)
            return false;
        if (!compressed && record.storedSize != record.rawSize)
            return false;
        SContainerLevel level;
        level.data = data + offset;
        level.storedSize = record.storedSize;
        level.rawSize = record.rawSize;
        level.width = LevelSide(header.width, i);
        level.height = LevelSide(header.height, i);
        if (format && record.rawSize < ContainerLevelRawBytes(*format, level.width, level.height))
            return false;
        out.push_back(level);
        offset += record.storedSize;
    }
    return true;
}

// NotAContainer and Refused are separate answers: the first covers a bad header or unwanted sides,
// the second a container whose format or levels are not accepted. The levels in out are usable
// only after Ready.
EContainerStart StartContainerLoad(const std::uint8_t* data, std::uint32_t size, bool anySize, bool mipMapsWanted,
                                   bool listedTypesOnly, SContainerStart& out) {
    out = SContainerStart{};
    if (data == nullptr || !ParseTextureContainerHeader(data, size, out.header))
        return EContainerStart::NotAContainer;
    const int type = out.header.type;
    // A power of two has a single bit set, so 64 & 63 is 0 while 96 & 95 is 64. Zero is excluded
    // first, because it would pass the bit test.
    const auto powerOfTwo = [](int side) { return side > 0 && (side & (side - 1)) == 0; };
    if (type >= ContainerDirectX && type <= ContainerETC && !anySize &&
        !(powerOfTwo(out.header.width) && powerOfTwo(out.header.height)))
        return EContainerStart::NotAContainer;
    out.listedType = type >= ContainerRaw32 && type <= ContainerETC;
    // A listed type must have a known format. An unlisted one is refused only if the caller asked
    // for listed types; otherwise it goes on with the default format and no minimum-size check.
    if (out.listedType ? !ChooseContainerFormat(type, out.header.subformat, out.format) : listedTypesOnly)
        return EContainerStart::Refused;
    // A header with a level count of 0 is refused by LocateContainerLevels when mip maps are
    // wanted.
    out.levelCount = mipMapsWanted ? out.header.levelCount : 1;
    if (!LocateContainerLevels(data, size, out.header, out.listedType ? &out.format : nullptr, out.levelCount,
                               out.levels))
        return EContainerStart::Refused;
    return EContainerStart::Ready;
}

// The result points into the level's own data, rawBuffer or convertedBuffer, depending on the path
// taken, so it lasts only until that memory is changed or freed. Passing the same buffers for
// successive levels reuses their storage but overwrites the previous result.
bool DecodeContainerLevel(const SContainerLevel& level, bool compressed, const SContainerFormat& format,
                          std::vector<std::uint8_t>& rawBuffer, std::vector<std::uint8_t>& convertedBuffer,
                          const std::uint8_t*& outBytes, std::uint32_t& outByteCount) {
    // Checked here as well, because levels located without a format have not been measured against
    // one.
    const std::uint64_t expected = ContainerLevelRawBytes(format, level.width, level.height);
    if (level.rawSize < expected)
        return false;
    const std::uint8_t* raw = level.data;
    if (compressed) {
        // Both sizes are cast to int for the decompressor, so they have to fit first.
        if (level.rawSize >= std::uint32_t(kLz4MaxInputSize) || level.storedSize > 0x7FFFFFFFu)
            return false;
        rawBuffer.resize(level.rawSize);
        const int consumed = Lz4Decompress(level.data, static_cast<int>(level.storedSize), rawBuffer.data(),
                                           static_cast<int>(level.rawSize));
        // The return value is the number of packed bytes used; anything but the full stored size
        // means the record and its data disagree.
        if (consumed < 0 || std::uint32_t(consumed) != level.storedSize)
            return false;
        raw = rawBuffer.data();
    }
    if (format.conversion == ELevelConversion::None) {
        outBytes = raw;
        // Only the level's own bytes go to the device, however long the record is.
        outByteCount = static_cast<std::uint32_t>(expected);
        return true;
    }
    const int w = level.width;
    const int h = level.height;
    // Each conversion writes 4 bytes per pixel whatever it reads: an 8x8 A8 level has 64 bytes in
    // and 256 out.
    convertedBuffer.resize(std::size_t(w) * std::size_t(h) * 4);
    std::uint8_t* target = convertedBuffer.data();
    bool converted = true;
    switch (format.conversion) {
    // The first three conversions get no input size and report no failure, so they depend on the
    // rawSize check at the top. The block decoders below receive the size and can fail.
    case ELevelConversion::RGBA4444: ConvertRGBA4444(w, h, raw, target); break;
    case ELevelConversion::RGBA8888: ConvertRGBA8888(w, h, raw, target); break;
    case ELevelConversion::A8: ConvertA8(w, h, raw, target); break;
    case ELevelConversion::PVRTC2: converted = ConvertPVRTC2(w, h, raw, level.rawSize, target); break;
    case ELevelConversion::PVRTC4: converted = ConvertPVRTC4(w, h, raw, level.rawSize, target); break;
    case ELevelConversion::ETC1: converted = ConvertETC1(w, h, raw, level.rawSize, target); break;
    case ELevelConversion::None: break;
    }
    if (!converted)
        return false;
    outBytes = target;
    outByteCount = static_cast<std::uint32_t>(convertedBuffer.size());
    return true;
}

// Any failure in one reader, not just a wrong signature, moves on to the next. The caller's out is
// replaced only on success.
bool ConvertToTextureContainer(const std::shared_ptr<IStreamReader>& stream, bool compress,
                               std::vector<std::uint8_t>& out) {
    if (!stream)
        return false;
    CGfxStream source(stream, false);
    // The stream may be handed over part-way through, so rewinding goes back to this position
    // rather than to 0.
    const std::uint32_t start = source.Tell();
    std::vector<std::uint8_t> result;
    bool done = DdsToContainer(source, compress, result);
    if (!done) {
        // The failed attempt has already consumed bytes, and the next reader must see its header
        // from the beginning.
        source.Seek(start);
        done = PvrToContainer(source, compress, result);
    }
    if (!done) {
        source.Seek(start);
        done = PkmToContainer(source, compress, result);
    }
    if (!done) {
        // Leaves the stream where the caller had it, so another loader can try.
        source.Seek(start);
        return false;
    }
    out = std::move(result);
    return true;
}

} // namespace Velto
