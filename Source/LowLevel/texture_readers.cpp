/*
 * Recognises and loads texture files from a stream: the engine's container, PVR and PKM, plus the
 * header of 1-bit BMP hit maps. The probes report only a picture's size and put the stream back
 * where it was. The readers parse the same headers, check the sides and the data length against
 * the stream, and only then allocate and read. With decode set, compressed blocks come out as R,
 * G, B, A pixels; otherwise the file's bytes are handed over as they are. The path versions open a
 * stream and pass it on.
 */
#include "Source/LowLevel/texture_readers.h"

#include <algorithm>
#include <cstring>

#include "Source/LowLevel/gfx_file_system.h"
#include "Source/LowLevel/texture_decoders.h"

namespace Velto {

namespace {

std::uint32_t LittleEndian32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
           (std::uint32_t{p[3]} << 24);
}

std::uint16_t LittleEndian16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint16_t BigEndian16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

// Puts the stream back where it was when the probe leaves.
class PositionKeeper {
public:
    // Takes the position at construction, so it must be declared before the first read or seek. It
    // holds a reference, and the stream has to outlive it.
    explicit PositionKeeper(CGfxStream& stream) : stream_(stream), position_(stream.Tell()) {}
    ~PositionKeeper() { stream_.Seek(position_); }

private:
    CGfxStream& stream_;
    std::uint32_t position_;
};

// Takes 64 bits so that unsigned 32-bit header fields, and the negated height of a BMP, arrive
// without changing value.
bool SaneSide(std::int64_t side) {
    return side > 0 && side <= kMaxTextureSide;
}

// Thirteen words in file order; ReadPvrHeader copies its array straight over them, so the order
// and types of the fields must not change.
struct SPvrHeader {
    std::uint32_t headerSize, height, width, mipCount, flags, dataSize, bitCount;
    std::uint32_t redMask, greenMask, blueMask, alphaMask, tag, surfaceCount;
};

constexpr std::uint32_t kPvrSixFaces = 0x1000;
constexpr std::uint32_t kPvrTwiddled = 0x200;

// Reads the legacy header (44 or 52 bytes) and applies the acceptance rules.
bool ReadPvrHeader(CGfxStream& stream, SPvrHeader& header) {
    std::uint8_t bytes[52] = {};
    if (stream.Read(bytes, 44) != 44)
        return false;
    // Starts at zero so that the short header, which ends after 11 words, leaves tag and
    // surfaceCount at 0.
    std::uint32_t words[13] = {};
    for (int i = 0; i < 11; ++i)
        words[i] = LittleEndian32(bytes + i * 4);
    const std::uint32_t headerSize = words[0];
    if (headerSize == 52) {
        if (stream.Read(bytes + 44, 8) != 8)
            return false;
        words[11] = LittleEndian32(bytes + 44);
        words[12] = LittleEndian32(bytes + 48);
    }
    std::memcpy(&header, words, sizeof(words));
    const std::uint32_t flags = header.flags;
    bool accepted;
    // The long header is taken with one surface, or with a count of 0 if the six-face flag is
    // clear. The short one has no count, so the flag alone decides; any other header size is
    // refused.
    if (headerSize == 52)
        accepted = header.surfaceCount == 1 || (header.surfaceCount == 0 && !(flags & kPvrSixFaces));
    else
        accepted = headerSize == 44 && !(flags & kPvrSixFaces);
    const std::uint32_t pixelType = flags & 0xFF;
    if (!accepted || pixelType < 16 || pixelType > 25)
        return false;
    // The twiddled flag is tolerated only for the last two pixel types, 24 and 25.
    if ((flags & kPvrTwiddled) && pixelType != 24 && pixelType != 25)
        return false;
    return true;
}

struct SPkmHeader {
    int width = 0;
    int height = 0;
};

// Success leaves the stream right after the 16 bytes, where ReadPKMStream expects the blocks to
// begin. The fields are big-endian, unlike those of the other formats here.
bool ReadPkmHeader(CGfxStream& stream, SPkmHeader& header) {
    std::uint8_t bytes[16];
    if (stream.Read(bytes, 16) != 16)
        return false;
    if (std::memcmp(bytes, "PKM 10", 6) != 0)
        return false;
    const int type = BigEndian16(bytes + 6);
    const int extendedWidth = BigEndian16(bytes + 8);
    const int extendedHeight = BigEndian16(bytes + 10);
    const int width = BigEndian16(bytes + 12);
    const int height = BigEndian16(bytes + 14);
    // Only type 0 passes, and the two pairs of sides must agree, so it makes no difference which
    // pair is returned.
    if (type != 0 || extendedWidth != width || extendedHeight != height)
        return false;
    header.width = extendedWidth;
    header.height = extendedHeight;
    return true;
}

// The code is the header's pixel type less 16. Codes outside the table give 0.
int PvrBytesPerPixel(int code) {
    static const int kBytes[8] = {2, 2, 4, 2, 2, 3, 1, 2};
    return code >= 0 && code < 8 ? kBytes[code] : 0;
}

} // namespace

bool ProbeTextureContainer(CGfxStream& stream, int& outWidth, int& outHeight) {
    PositionKeeper keep(stream);
    std::uint8_t header[28];
    if (stream.Read(header, 28) != 28)
        return false;
    const std::uint32_t fileSize = LittleEndian32(header + 8);
    const std::uint32_t headerSize = LittleEndian32(header + 12);
    const int type = header[21];
    // The stored file size must match the whole stream, not just what follows the current
    // position. The outputs are set only after these checks, so a failed probe leaves them as they
    // were.
    if (fileSize != stream.GetSize() || headerSize < 28 || type < 1 || type > 4)
        return false;
    outWidth = LittleEndian16(header + 16);
    outHeight = LittleEndian16(header + 18);
    return true;
}

bool ProbePVR(CGfxStream& stream, int& outWidth, int& outHeight) {
    PositionKeeper keep(stream);
    SPvrHeader header;
    if (!ReadPvrHeader(stream, header))
        return false;
    outWidth = static_cast<int>(header.width);
    outHeight = static_cast<int>(header.height);
    return true;
}

bool ProbePKM(CGfxStream& stream, int& outWidth, int& outHeight) {
    PositionKeeper keep(stream);
    SPkmHeader header;
    if (!ReadPkmHeader(stream, header))
        return false;
    outWidth = header.width;
    outHeight = header.height;
    return true;
}

// The caller must supply at least 34 bytes, since the last field read is at offset 30 and is four
// bytes long. Only uncompressed pictures with one plane and one bit a pixel pass.
bool ParseHitmapBMPHeader(const std::uint8_t* header, int& outWidth, int& outHeight) {
    if (header[0] != 'B' || header[1] != 'M')
        return false;
    const std::uint32_t dataOffset = LittleEndian32(header + 10);
    const std::uint32_t infoSize = LittleEndian32(header + 14);
    const auto width = static_cast<std::int32_t>(LittleEndian32(header + 18));
    const auto height = static_cast<std::int32_t>(LittleEndian32(header + 22));
    const int planes = LittleEndian16(header + 26);
    const int bits = LittleEndian16(header + 28);
    const std::uint32_t compression = LittleEndian32(header + 30);
    if (infoSize <= 39 || infoSize == 64 || compression != 0 || planes != 1 || bits != 1)
        return false;
    if (dataOffset > 54 && dataOffset != 62)
        return false;
    // A negative height is a BMP stored top row first; only its size matters here. Widening before
    // the negation matters because the lowest 32-bit value has no positive counterpart in 32 bits.
    const std::int64_t absoluteHeight = height < 0 ? -std::int64_t{height} : height;
    if (!SaneSide(width) || !SaneSide(absoluteHeight))
        return false;
    outWidth = width;
    outHeight = static_cast<int>(absoluteHeight);
    return true;
}

bool ProbeHitmapBMP(CGfxStream& stream, int& outWidth, int& outHeight) {
    PositionKeeper keep(stream);
    std::uint8_t header[54];
    // Reads from the start of the stream wherever it stands, unlike the other probes, which begin
    // at the current position.
    if (!stream.Seek(0) || stream.Read(header, 54) != 54)
        return false;
    return ParseHitmapBMPHeader(header, outWidth, outHeight);
}

bool ReadPVRStream(CGfxStream& stream, STextureFileData& out, bool decode) {
    const std::uint32_t start = stream.Tell();
    SPvrHeader header;
    if (!ReadPvrHeader(stream, header))
        return false;
    // The limits come before the size arithmetic, so the products below are formed from bounded
    // sides.
    if (!SaneSide(header.width) || !SaneSide(header.height))
        return false;
    const int code = static_cast<int>(header.flags & 0xFF) - 16;
    const bool compressed = code == PvrPVRTC2 || code == PvrPVRTC4;
    const std::uint64_t width = header.width;
    const std::uint64_t height = header.height;
    std::uint64_t dataBytes;
    if (compressed) {
        // Small pictures still store 2 x 2 blocks, which is 16 x 8 pixels at 2 bits and 8 x 8 at 4
        // bits. A 4 x 4 picture at 4 bits therefore takes 8 * 8 * 4 / 8 = 32 bytes.
        const std::uint64_t paddedWidth = std::max<std::uint64_t>(width, code == PvrPVRTC2 ? 16 : 8);
        const std::uint64_t paddedHeight = std::max<std::uint64_t>(height, 8);
        // The format's own bits: a header's bit count of 0 would let an empty stream pass.
        const std::uint64_t bitsPerPixel = code == PvrPVRTC2 ? 2 : 4;
        dataBytes = (paddedWidth * paddedHeight * bitsPerPixel + 7) / 8;
    } else {
        dataBytes = std::uint64_t(PvrBytesPerPixel(code)) * width * height;
    }
    // The data begin right after the header, whichever of its two sizes it has.
    const std::uint64_t dataStart = std::uint64_t{start} + header.headerSize;
    // The sum is made in 64 bits and compared before the buffer is allocated, so a header cannot
    // ask for more memory than the stream has data.
    if (dataStart + dataBytes > stream.GetSize() || !stream.Seek(static_cast<std::uint32_t>(dataStart)))
        return false;
    std::vector<std::uint8_t> data(dataBytes);
    if (stream.Read(data.data(), static_cast<std::uint32_t>(dataBytes)) != dataBytes)
        return false;

    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.hasAlpha = header.alphaMask != 0;
    // Holds for plain pixels and for blocks left undecoded; a successful decode below replaces it,
    // so that code describes what pixels contains.
    out.code = code;
    if (compressed && decode) {
        std::vector<std::uint8_t> pixels(width * height * 4);
        // The size is checked again inside, against the decoder's own block grid, and a shortfall
        // there fails the read. The 4-bit form wraps at the edges and the 2-bit form clamps.
        if (!DecodePVRTC(pixels.data(), data.data(), data.size(), code == PvrPVRTC2, out.width, out.height,
                         code == PvrPVRTC4))
            return false;
        out.pixels = std::move(pixels);
        out.code = PvrRGBA8888;
        return true;
    }
    out.pixels = std::move(data);
    return true;
}

bool ReadPKMStream(CGfxStream& stream, STextureFileData& out, bool decode) {
    SPkmHeader header;
    if (!ReadPkmHeader(stream, header) || !SaneSide(header.width) || !SaneSide(header.height))
        return false;
    const std::uint64_t dataBytes = std::uint64_t(header.width / 4) * std::uint64_t(header.height / 4) * 8;
    // Tell is already past the header here, so this asks whether the blocks fit in the rest of the
    // stream, again before anything is allocated.
    if (std::uint64_t{stream.Tell()} + dataBytes > stream.GetSize())
        return false;
    std::vector<std::uint8_t> data(dataBytes);
    if (stream.Read(data.data(), static_cast<std::uint32_t>(dataBytes)) != dataBytes)
        return false;
    out.width = header.width;
    out.height = header.height;
    // ETC1 has no alpha; DecodeETC1 writes 255 for it.
    out.hasAlpha = false;
    if (decode) {
        std::vector<std::uint8_t> pixels(std::size_t(header.width) * header.height * 4);
        if (!DecodeETC1(data.data(), data.size(), pixels.data(), header.width, header.height))
            return false;
        out.pixels = std::move(pixels);
        out.code = PkmDecodedRGBA;
        return true;
    }
    out.pixels = std::move(data);
    out.code = PkmEtc1Blocks;
    return true;
}

bool ReadPVR(const std::string& path, STextureFileData& out, bool decode) {
    auto stream = OpenGfxStream(path, false);
    // A stream that did not open gives false, and out is left alone.
    return stream && ReadPVRStream(*stream, out, decode);
}

bool ReadPKM(const std::string& path, STextureFileData& out, bool decode) {
    auto stream = OpenGfxStream(path, false);
    return stream && ReadPKMStream(*stream, out, decode);
}

} // namespace Velto
