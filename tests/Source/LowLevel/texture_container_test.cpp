/*
 * Follows textures from a source file into the engine's container and back out. A container is a
 * 28-byte header, then for each level an 8-byte record with stored and raw size and the level's
 * data. Reading goes in a fixed order: ParseTextureContainerHeader, ChooseContainerFormat,
 * LocateContainerLevels and DecodeContainerLevel, each working on what the step before gave.
 * StartContainerLoad bundles the steps up to the decode. Most failure cases copy a good file and
 * overwrite bytes at fixed offsets, so a change of the layout has to be carried into those
 * offsets.
 */
#include "Source/LowLevel/texture_container.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "Source/LowLevel/dds_file.h"
#include "Source/LowLevel/gfx_file_system.h"
#include "io/memory_stream_reader.h"
#include "support/test_support.h"
#include "support/texture_fixtures.h"

namespace Velto {
namespace {

using Velto::Test::TextureFixtures;

// Runs the conversion on bytes held in memory. The output is returned even when the conversion
// fails, so callers that expect a failure have to pass ok.
std::vector<std::uint8_t> Convert(const std::string& bytes, bool compress, bool* ok = nullptr) {
    auto stream = std::make_shared<CMemoryStreamReader>(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    std::vector<std::uint8_t> out;
    const bool converted = ConvertToTextureContainer(stream, compress, out);
    if (ok)
        *ok = converted;
    return out;
}

// Copies the header out instead of casting the pointer, so alignment does not matter. It does not
// check the size: the container must hold at least a whole header.
SEngineTextureHeader HeaderOf(const std::vector<std::uint8_t>& container) {
    SEngineTextureHeader header{};
    std::memcpy(&header, container.data(), sizeof(header));
    return header;
}

TEST(TextureContainer, ImageMagickDxt5BecomesOneRawLevel) {
    const auto& fixtures = TextureFixtures::Get();
    ASSERT_TRUE(fixtures.made);
    const std::string dds = fixtures.Bytes("dxt5_64.dds");
    // A 64x64 DXT5 picture is 16x16 blocks of 16 bytes, which makes 4096 bytes after the 128-byte
    // DDS header.
    ASSERT_EQ(dds.size(), 128u + 4096u);
    const auto container = Convert(dds, false);
    ASSERT_EQ(container.size(), 28u + 8u + 4096u);
    const SEngineTextureHeader header = HeaderOf(container);
    EXPECT_EQ(std::memcmp(header.magic, "VTEX", 4), 0);
    EXPECT_EQ(header.version, 1);
    EXPECT_EQ(header.subVersion, 1);
    EXPECT_EQ(header.fileSize, container.size());
    EXPECT_EQ(header.headerSize, 28u);
    EXPECT_EQ(header.width, 64);
    EXPECT_EQ(header.height, 64);
    EXPECT_EQ(header.flags, 0);
    EXPECT_EQ(header.type, 2);
    EXPECT_EQ(header.levelCount, 1);
    EXPECT_EQ(std::memcmp(&header.subformat, "DXT5", 4), 0);
    SEngineTextureLevel level;
    std::memcpy(&level, container.data() + 28, sizeof(level));
    EXPECT_EQ(level.storedSize, 4096u);
    EXPECT_EQ(level.rawSize, 4096u);
    // The pixels start at 36, after the 28-byte header and the 8-byte level record, and are the
    // DDS blocks byte for byte.
    EXPECT_EQ(std::memcmp(container.data() + 36, dds.data() + 128, 4096), 0);
}

// A round trip through our own code alone would miss an error that writer and reader share, so the
// block is also decoded by an independent LZ4 implementation.
TEST(TextureContainer, CompressedLevelIsAnLz4BlockAnotherDecoderReads) {
    const auto& fixtures = TextureFixtures::Get();
    ASSERT_TRUE(fixtures.made);
    const std::string dds = fixtures.Bytes("dxt5_64.dds");
    const auto container = Convert(dds, true);
    const SEngineTextureHeader header = HeaderOf(container);
    EXPECT_EQ(header.flags, 1);
    SEngineTextureLevel level;
    std::memcpy(&level, container.data() + 28, sizeof(level));
    EXPECT_EQ(level.rawSize, 4096u);
    // The compressed length depends on the compressor, so the file size is checked against the
    // stored size in the record and not against a fixed number.
    EXPECT_EQ(header.fileSize, 36u + level.storedSize);
    ASSERT_EQ(container.size(), header.fileSize);

    // python3's lz4 decodes our block into the DDS level bytes.
    Velto::Test::TempDir dir;
    Velto::Test::WriteFileBytes(dir.File("block.bin"),
                         std::string(container.begin() + 36, container.end()));
    Velto::Test::WriteFileBytes(dir.File("expected.bin"), dds.substr(128));
    const std::string script = "import lz4.block,sys; b=open(sys.argv[1],'rb').read(); "
                               "e=open(sys.argv[2],'rb').read(); "
                               "sys.exit(0 if lz4.block.decompress(b, uncompressed_size=4096)==e else 1)";
    EXPECT_EQ(Velto::Test::RunTool("/usr/bin/python3 -c \"" + script + "\" '" + dir.File("block.bin") + "' '" +
                            dir.File("expected.bin") + "'"),
              0);

    // And our own reader decodes it back.
    SEngineTextureHeader parsed;
    ASSERT_TRUE(ParseTextureContainerHeader(container.data(), std::uint32_t(container.size()), parsed));
    SContainerFormat format;
    ASSERT_TRUE(ChooseContainerFormat(parsed.type, parsed.subformat, format));
    EXPECT_EQ(format.textureFormat, 7);
    std::vector<SContainerLevel> levels;
    ASSERT_TRUE(LocateContainerLevels(container.data(), std::uint32_t(container.size()), parsed, &format, 1, levels));
    std::vector<std::uint8_t> raw, converted;
    const std::uint8_t* bytes = nullptr;
    std::uint32_t count = 0;
    // The second argument says that the level is compressed. The result is a bare pointer and a
    // count that own nothing, so the container and both buffers must stay alive until the
    // comparison is done.
    ASSERT_TRUE(DecodeContainerLevel(levels[0], true, format, raw, converted, bytes, count));
    ASSERT_EQ(count, 4096u);
    EXPECT_EQ(std::memcmp(bytes, dds.data() + 128, 4096), 0);
}

// A full chain halves the larger side down to 1: 64 gives 7 levels and 16 gives 5. The 0 in the
// first row means that the level count is not checked there.
TEST(TextureContainer, DdsSubsetAcceptsWhatImageMagickWrites) {
    const auto& fixtures = TextureFixtures::Get();
    ASSERT_TRUE(fixtures.made);
    struct Case {
        const char* file;
        bool accepted;
        int format;
        int width;
        std::uint32_t levels;
    } cases[] = {
        {"dxt5_64.dds", true, 7, 64, 0},
        {"dxt1_64_mips.dds", true, 3, 64, 7},
        {"argb_16.dds", true, 0, 16, 5},
        // Without alpha ImageMagick writes 24-bit pixels, which the subset refuses.
        {"rgb24_16.dds", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string bytes = fixtures.Bytes(c.file);
        ASSERT_GE(bytes.size(), 128u);
        SDdsInfo info;
        ASSERT_EQ(ParseDdsHeader(reinterpret_cast<const std::uint8_t*>(bytes.data()), info), c.accepted);
        if (!c.accepted)
            continue;
        EXPECT_EQ(info.textureFormat, c.format);
        EXPECT_EQ(info.width, c.width);
        if (c.levels > 1) {
            EXPECT_TRUE(info.headerFlags & kDdsLevelCountValid);
            EXPECT_EQ(info.levelCount, c.levels);
            // The file holds exactly the whole chain.
            EXPECT_EQ(128 + DdsLevelsFileBytes(info, c.levels), bytes.size());
        }
        CGfxStream stream(bytes.data(), std::uint32_t(bytes.size()));
        stream.Seek(5);
        stream.Seek(0);
        // The two checks disagree on purpose for the uncompressed file: ParseDdsHeader accepts it
        // as format 0, while IsDDSStream answers false. The probe must also leave the stream at
        // its start for the next reader.
        EXPECT_EQ(IsDDSStream(stream), c.format != 0);
        EXPECT_EQ(stream.Tell(), 0u);
    }
    // Masks in RGBA order are refused.
    std::string swapped = fixtures.Bytes("argb_16.dds");
    // In a DDS file the red mask is at offset 92 and the blue mask at 100. Exchanging them turns
    // the accepted channel order into RGBA.
    Velto::Test::PutLittle32(swapped, 92, 0x000000FF);
    Velto::Test::PutLittle32(swapped, 100, 0x00FF0000);
    SDdsInfo info;
    EXPECT_FALSE(ParseDdsHeader(reinterpret_cast<const std::uint8_t*>(swapped.data()), info));
    // Starts as true, so that false can only come from the conversion.
    bool converted = true;
    Convert(swapped, false, &converted);
    EXPECT_FALSE(converted);
}

// A stored mip count beyond what the sides allow counts only the levels there can be,
// so summing a count of 0xFFFFFFFF is over after one level of a 1x1 texture.
TEST(TextureContainer, DdsLevelCountIsCappedAtTheLevelsTheSidesAllow) {
    const std::string bytes = Velto::Test::ReadFileBytes(Velto::Test::DataFile("fuzz/dds/mip_count.dds"));
    // That is the 128-byte header and a single 8-byte block, the least a 1x1 block-compressed
    // texture can hold.
    ASSERT_EQ(bytes.size(), 136u);
    SDdsInfo info;
    ASSERT_TRUE(ParseDdsHeader(reinterpret_cast<const std::uint8_t*>(bytes.data()), info));
    EXPECT_EQ(info.levelCount, 1u);
    // The byte counts cap the level count they are given as well, so a caller passing a huge
    // number gets the size of the one real level.
    EXPECT_EQ(DdsLevelsFileBytes(info, 0xFFFFFFFFu), 8u);
    EXPECT_EQ(DdsLevelsBytes(info, 0xFFFFFFFFu), 8u);
    struct Case {
        int width, height;
        std::uint32_t stored, expected;
    } cases[] = {{1, 1, 0, 0}, {64, 16, 99, 7}, {64, 16, 3, 3}, {5, 300, 0xFFFFFFFFu, 9}, {16384, 16384, 40, 15}};
    for (const Case& c : cases) {
        std::string header = bytes.substr(0, 128);
        // The DDS header keeps the height at offset 12, before the width at 16; the mip count is
        // at 28.
        Velto::Test::PutLittle32(header, 12, std::uint32_t(c.height));
        Velto::Test::PutLittle32(header, 16, std::uint32_t(c.width));
        Velto::Test::PutLittle32(header, 28, c.stored);
        ASSERT_TRUE(ParseDdsHeader(reinterpret_cast<const std::uint8_t*>(header.data()), info)) << c.width;
        EXPECT_EQ(info.levelCount, c.expected) << c.width << "x" << c.height;
    }
}

// The stated file size must match the real one exactly, in both directions. Versions above 1 are
// refused but 0 passes, the sub-version is ignored, and the header size may be larger than 28 but
// not smaller.
TEST(TextureContainer, HeaderRejectionTable) {
    const auto& fixtures = TextureFixtures::Get();
    ASSERT_TRUE(fixtures.made);
    const std::string good = fixtures.Bytes("raw.vtex");
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
        bool accepted;
    } cases[] = {
        {"as written", [](std::string&) {}, true},
        {"file size one more", [](std::string& b) { Velto::Test::PutLittle32(b, 8, std::uint32_t(b.size() + 1)); }, false},
        {"file size one less", [](std::string& b) { Velto::Test::PutLittle32(b, 8, std::uint32_t(b.size() - 1)); }, false},
        {"one byte more in the file", [](std::string& b) { b.push_back('\0'); }, false},
        {"version 2", [](std::string& b) { b[4] = 2; }, false},
        {"version 0", [](std::string& b) { b[4] = 0; }, true},
        {"sub-version 9", [](std::string& b) { b[6] = 9; }, true},
        {"header size 27", [](std::string& b) { Velto::Test::PutLittle32(b, 12, 27); }, false},
        {"header size 40", [](std::string& b) { Velto::Test::PutLittle32(b, 12, 40); }, true},
        {"magic", [](std::string& b) { b[0] = 'X'; }, false},
        {"short", [](std::string& b) { b.resize(20); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = good;
        c.damage(bytes);
        SEngineTextureHeader header;
        const bool parsed =
            ParseTextureContainerHeader(reinterpret_cast<const std::uint8_t*>(bytes.data()), std::uint32_t(bytes.size()), header);
        EXPECT_EQ(parsed, c.accepted);
        if (parsed) {
            // The first record is at offset 28 whatever the header size says.
            SContainerFormat format;
            ASSERT_TRUE(ChooseContainerFormat(header.type, header.subformat, format));
            std::vector<SContainerLevel> levels;
            EXPECT_TRUE(LocateContainerLevels(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                              std::uint32_t(bytes.size()), header, &format, 1, levels));
        }
    }
}

// What the subformat means depends on the type. Type 1 ignores it, type 2 takes a four-character
// code, and types 3 and 4 take small numbers. The top bit may be set on a type 3 value, whereas on
// type 4 it turns the valid 1 into a refusal.
TEST(TextureContainer, SubformatTable) {
    // Copies the four characters in memory order, so the number equals the one read straight from
    // the same four bytes of a file.
    auto fourCC = [](const char* t) {
        std::uint32_t v;
        std::memcpy(&v, t, 4);
        return v;
    };
    struct Case {
        int type;
        std::uint32_t subformat;
        bool accepted;
        int format;
    } cases[] = {
        {1, 12345, true, 0},
        {2, fourCC("DXT1"), true, 3},
        {2, fourCC("DXT2"), true, 5},
        {2, fourCC("DXT3"), true, 5},
        {2, fourCC("DXT5"), true, 7},
        {2, fourCC("ARGB"), true, 0},
        {2, fourCC("DXT4"), false, 0},
        {3, 0, true, 0},
        {3, 2 | 0x80000000u, true, 0},
        {3, 6, true, 0},
        {3, 8, true, 0},
        {3, 9, true, 0},
        {3, 1, false, 0},
        {3, 3, false, 0},
        {3, 4, false, 0},
        {3, 5, false, 0},
        {3, 7, false, 0},
        {4, 0, true, 0},
        {4, 1, true, 0},
        {4, 2, false, 0},
        {4, 1 | 0x80000000u, false, 0},
        {0, 0, false, 0},
        {5, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << c.type << " subformat " << c.subformat);
        SContainerFormat format;
        ASSERT_EQ(ChooseContainerFormat(c.type, c.subformat, format), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(format.textureFormat, c.format);
        }
    }
}

// The damage leaves the header acceptable, and where a case changes the length it also corrects
// the file size at offset 8. The refusal therefore has to come from LocateContainerLevels and not
// from the header check.
TEST(TextureContainer, LevelRecordsAreCheckedBeforeUse) {
    const auto& fixtures = TextureFixtures::Get();
    ASSERT_TRUE(fixtures.made);
    struct Case {
        const char* name;
        const char* file;
        std::function<void(std::string&)> damage;
    } cases[] = {
        {"raw size above stored size", "raw.vtex", [](std::string& b) { Velto::Test::PutLittle32(b, 32, 8192); }},
        {"raw size below the level", "raw.vtex",
         [](std::string& b) {
             // Both sizes agree with each other and with the shortened file, but 1024 bytes are
             // too few for a level that needs 4096. Checking the record only against the file
             // would let this pass.
             Velto::Test::PutLittle32(b, 28, 1024);
             Velto::Test::PutLittle32(b, 32, 1024);
             b.resize(36 + 1024);
             Velto::Test::PutLittle32(b, 8, std::uint32_t(b.size()));
         }},
        {"stored size past the end", "lz4.vtex",
         [](std::string& b) { Velto::Test::PutLittle32(b, 28, Velto::Test::GetLittle32(b, 28) + 1); }},
        {"record past the end", "raw.vtex",
         [](std::string& b) {
             // Of the 8-byte record that starts at 28 only 2 bytes are left, so the sizes
             // themselves cannot be read.
             b.resize(30);
             Velto::Test::PutLittle32(b, 8, 30);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = fixtures.Bytes(c.file);
        c.damage(bytes);
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
        SEngineTextureHeader header;
        ASSERT_TRUE(ParseTextureContainerHeader(data, std::uint32_t(bytes.size()), header));
        SContainerFormat format;
        ASSERT_TRUE(ChooseContainerFormat(header.type, header.subformat, format));
        std::vector<SContainerLevel> levels;
        EXPECT_FALSE(LocateContainerLevels(data, std::uint32_t(bytes.size()), header, &format, 1, levels));
    }
    // More levels than the file holds.
    const std::string raw = fixtures.Bytes("raw.vtex");
    const auto* data = reinterpret_cast<const std::uint8_t*>(raw.data());
    SEngineTextureHeader header;
    ASSERT_TRUE(ParseTextureContainerHeader(data, std::uint32_t(raw.size()), header));
    SContainerFormat format;
    ASSERT_TRUE(ChooseContainerFormat(header.type, header.subformat, format));
    std::vector<SContainerLevel> levels;
    // The file stores one level, so asking for two runs out of data. A count of zero is refused as
    // well and does not succeed with an empty list.
    EXPECT_FALSE(LocateContainerLevels(data, std::uint32_t(raw.size()), header, &format, 2, levels));
    EXPECT_FALSE(LocateContainerLevels(data, std::uint32_t(raw.size()), header, &format, 0, levels));
}

// The steps both renderers' container loads share.
TEST(TextureContainer, LoadStartFollowsTheLevelCountTheSizeRuleAndTheTypes) {
    const std::string raw = TextureFixtures::Get().Bytes("raw.vtex");
    // The rows below change single header bytes: 16 is the low byte of the width, 21 the type and
    // 22 the level count.
    ASSERT_EQ(raw[22], 1) << "one stored level";
    struct Case {
        const char* name;
        std::function<void(std::string&)> change;
        bool anySize;
        bool mipMapsWanted;
        bool listedTypesOnly;
        EContainerStart result;
        int levelCount;
    } cases[] = {
        {"one level, mip maps wanted", [](std::string&) {}, false, true, true, EContainerStart::Ready, 1},
        {"one level, mip maps not wanted", [](std::string&) {}, false, false, true, EContainerStart::Ready, 1},
        {"no levels, mip maps wanted", [](std::string& b) { b[22] = 0; }, false, true, true,
         EContainerStart::Refused, 0},
        {"no levels, mip maps not wanted", [](std::string& b) { b[22] = 0; }, false, false, true,
         EContainerStart::Ready, 1},
        {"two levels, one stored", [](std::string& b) { b[22] = 2; }, false, true, true, EContainerStart::Refused, 2},
        {"width 48 on a power-of-two device", [](std::string& b) { b[16] = 48; }, false, true, true,
         EContainerStart::NotAContainer, 0},
        {"width 48 on a device of any size", [](std::string& b) { b[16] = 48; }, true, true, true,
         EContainerStart::Ready, 1},
        {"type 7 where only listed types load", [](std::string& b) { b[21] = 7; }, false, true, true,
         EContainerStart::Refused, 0},
        {"type 7 where any type loads", [](std::string& b) { b[21] = 7; }, false, true, false,
         EContainerStart::Ready, 1},
        {"another magic", [](std::string& b) { b[0] = 'W'; }, true, true, false, EContainerStart::NotAContainer, 0},
    };
    // With mip maps wanted the stored count is used, so 0 is refused; without them one level is
    // loaded whatever the header says. Width 48 is no power of two, and the size rule then answers
    // NotAContainer rather than Refused.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = raw;
        c.change(bytes);
        SContainerStart start;
        EXPECT_EQ(StartContainerLoad(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                     std::uint32_t(bytes.size()), c.anySize, c.mipMapsWanted, c.listedTypesOnly,
                                     start),
                  c.result);
        // The count can be set on a refusal too: two stated levels give 2, because the count is
        // taken before the missing second record is noticed. A refused type leaves it at 0.
        EXPECT_EQ(start.levelCount, c.levelCount);
        if (c.result == EContainerStart::Ready) {
            ASSERT_EQ(start.levels.size(), std::size_t(c.levelCount));
            EXPECT_EQ(start.levels[0].rawSize, 4096u);
        }
    }
}

// The header and the level record stay intact, so each step before the decode still succeeds and
// only the LZ4 decoder can notice the damage.
TEST(TextureContainer, CorruptBlockFailsTheDecode) {
    const auto& fixtures = TextureFixtures::Get();
    ASSERT_TRUE(fixtures.made);
    std::string bytes = fixtures.Bytes("lz4.vtex");
    // The block starts at offset 36. In LZ4 a first byte of 0xFF announces 15 or more literal
    // bytes and the next 0xFF adds another 255, so the block claims at least 270 literals.
    bytes[36] = char(0xFF);
    bytes[37] = char(0xFF);
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    SEngineTextureHeader header;
    ASSERT_TRUE(ParseTextureContainerHeader(data, std::uint32_t(bytes.size()), header));
    SContainerFormat format;
    ASSERT_TRUE(ChooseContainerFormat(header.type, header.subformat, format));
    std::vector<SContainerLevel> levels;
    ASSERT_TRUE(LocateContainerLevels(data, std::uint32_t(bytes.size()), header, &format, 1, levels));
    std::vector<std::uint8_t> raw, converted;
    const std::uint8_t* out = nullptr;
    std::uint32_t count = 0;
    EXPECT_FALSE(DecodeContainerLevel(levels[0], true, format, raw, converted, out, count));
}

// The container records where the data came from: PVR files become type 3 and PKM files type 4.
// The top bit of the PVR pixel format is carried over into the subformat, where
// ChooseContainerFormat accepts it.
TEST(TextureContainer, PvrAndPkmSourcesBecomeTypes3And4) {
    const auto& fixtures = TextureFixtures::Get();
    struct Case {
        const char* file;
        int type;
        std::uint32_t subformat;
        std::uint32_t rawSize;
    } cases[] = {
        {"rgba8888.pvr", 3, 2 | 0x80000000u, 64},
        {"pvrtc4_16.pvr", 3, 9, 128},
        {"etc_8.pkm", 4, 1, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        bool ok = false;
        const auto container = Convert(fixtures.Bytes(c.file), false, &ok);
        ASSERT_TRUE(ok);
        const SEngineTextureHeader header = HeaderOf(container);
        EXPECT_EQ(header.type, c.type);
        EXPECT_EQ(header.subformat, c.subformat);
        // Each source yields exactly one uncompressed level, so the total is 28 + 8 plus the
        // pixels, for example 164 bytes for the 128-byte level.
        EXPECT_EQ(container.size(), 36u + c.rawSize);
    }
    bool ok = true;
    Convert("not a texture at all, just some words", false, &ok);
    EXPECT_FALSE(ok);
}

} // namespace
} // namespace Velto
