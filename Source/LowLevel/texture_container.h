#pragma once
// The engine's texture container ("VTEX"): a 28-byte header, then one level
// record per stored level, largest first. Readers check every record against
// the file and the level's expected bytes before they copy anything.
#include <cstdint>
#include <memory>
#include <vector>

namespace Velto {

class IStreamReader;

#pragma pack(push, 1)
struct SEngineTextureHeader {
    char magic[4];
    std::uint16_t version;
    std::uint16_t subVersion;
    std::uint32_t fileSize;
    std::uint32_t headerSize;
    std::uint16_t width;
    std::uint16_t height;
    std::uint8_t flags;
    std::uint8_t type;
    std::uint8_t levelCount;
    std::uint8_t reserved;
    std::uint32_t subformat;
};

struct SEngineTextureLevel {
    std::uint32_t storedSize;
    std::uint32_t rawSize;
};
#pragma pack(pop)
static_assert(sizeof(SEngineTextureHeader) == 28);
static_assert(sizeof(SEngineTextureLevel) == 8);

inline constexpr std::uint32_t kContainerHeaderBytes = 28;
inline constexpr std::uint8_t kContainerCompressed = 0x01;
// Type 3 subformats carry the PVR's alpha flag in bit 31.
inline constexpr std::uint32_t kContainerAlphaFlag = 0x80000000u;

enum EContainerType : int { ContainerRaw32 = 1, ContainerDirectX = 2, ContainerPVR = 3, ContainerETC = 4 };

enum class ELevelConversion { None, RGBA4444, RGBA8888, A8, PVRTC2, PVRTC4, ETC1 };

struct SContainerFormat {
    int textureFormat = 0;
    ELevelConversion conversion = ELevelConversion::None;
    // 8 or 16 for DXT blocks; 0 otherwise.
    int blockBytes = 0;
    // "DXT2": the device texture is made as DXT2.
    bool premultiplied = false;
    // Type 2 "ARGB": rows padded to a multiple of 4 pixels.
    bool paddedRows = false;
};

// Magic, header size at least 28, file size equal to size, version at most 1.
bool ParseTextureContainerHeader(const std::uint8_t* data, std::uint32_t size, SEngineTextureHeader& out);
// Format, row rule and conversion of a type and subformat; false for pairs the
// container does not list (and for types other than 1 to 4).
bool ChooseContainerFormat(int type, std::uint32_t subformat, SContainerFormat& out);
// The raw bytes a level of wi x hi must hold for its format.
std::uint64_t ContainerLevelRawBytes(const SContainerFormat& format, int levelWidth, int levelHeight);
// Row length in bytes of the uploaded (converted) level.
std::uint32_t ContainerLevelRowLength(const SContainerFormat& format, int levelWidth);

struct SContainerLevel {
    const std::uint8_t* data = nullptr;
    std::uint32_t storedSize = 0;
    std::uint32_t rawSize = 0;
    int width = 0;
    int height = 0;
};

// The first levelCount records from offset 28. Each record and its stored bytes
// must lie inside the data; uncompressed records store exactly their raw size;
// with a format, the raw size must cover the level's expected bytes.
bool LocateContainerLevels(const std::uint8_t* data, std::uint32_t size, const SEngineTextureHeader& header,
                           const SContainerFormat* format, int levelCount, std::vector<SContainerLevel>& out);

// What the first steps of a renderer's container load found.
struct SContainerStart {
    SEngineTextureHeader header{};
    SContainerFormat format;
    // Types 1 to 4; another type has no format.
    bool listedType = false;
    // The header's level count when mip maps are wanted, else 1.
    int levelCount = 0;
    std::vector<SContainerLevel> levels;
};

enum class EContainerStart {
    // The header or the size rule failed.
    NotAContainer,
    // A later check failed; the texture's ARGB flag is set all the same.
    Refused,
    Ready,
};

// The steps every renderer's container load takes first: the header; for types
// 2 to 4 both sides powers of two unless the device takes any size; the format
// (a type other than 1 to 4 is refused when listedTypesOnly); the level count
// and its records, each inside the data. A count of 0 holds no picture and is
// refused.
EContainerStart StartContainerLoad(const std::uint8_t* data, std::uint32_t size, bool anySize, bool mipMapsWanted,
                                   bool listedTypesOnly, SContainerStart& out);

// Decompresses (when the header says so) and converts one level. outBytes points
// at outByteCount bytes of upload-ready pixels inside one of the two buffers.
bool DecodeContainerLevel(const SContainerLevel& level, bool compressed, const SContainerFormat& format,
                          std::vector<std::uint8_t>& rawBuffer, std::vector<std::uint8_t>& convertedBuffer,
                          const std::uint8_t*& outBytes, std::uint32_t& outByteCount);

// Writes a one-level container from a DDS, PVR or PKM source, tried in that order
// from the stream's position; the level is one LZ4 block when compress is set.
bool ConvertToTextureContainer(const std::shared_ptr<IStreamReader>& stream, bool compress,
                               std::vector<std::uint8_t>& out);

} // namespace Velto
