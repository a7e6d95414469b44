// Truncated and bit-flipped texture files through every reader: each gives an
// answer, none crashes or reads outside its data (the debug build runs ASan).
#include <gtest/gtest.h>

#include <random>

#include "Source/LowLevel/Null/null_renderer.h"
#include "Source/LowLevel/Null/null_texture.h"
#include "Source/LowLevel/dds_file.h"
#include "Source/LowLevel/image32_loader.h"
#include "Source/LowLevel/texture_container.h"
#include "Source/LowLevel/texture_readers.h"
#include "io/memory_stream_reader.h"
#include "support/gfx_file_access_double.h"
#include "support/texture_fixtures.h"

namespace Velto {
namespace {

using Velto::Test::TextureFixtures;

// Feeds one damaged file to every route; true when the null renderer loaded it.
bool RunAllReaders(cNullRenderer& renderer, const Velto::Test::TempDir& dir, const std::string& bytes, int round) {
    const std::string name = "damaged" + std::to_string(round);
    Velto::Test::WriteFileBytes(dir.File(name), bytes);
    const std::uint32_t bytesBefore = renderer.GetCurrentStatistics().liveTextureBytes;
    auto texture = renderer.LoadTexture(name);
    if (texture) {
        // What the texture holds: at most a full chain of 32-bit levels, rows
        // rounded up to whole 4x4 blocks, and what the renderer counted.
        const std::int64_t width = texture->GetWidth();
        const std::int64_t height = texture->GetHeight();
        EXPECT_GT(width, 0);
        EXPECT_GT(height, 0);
        EXPECT_GT(texture->GetMemorySize(), 0);
        if (bytes.compare(0, 4, "VTEX") == 0) {
            // A container counts the raw sizes its level records state.
            std::int64_t stated = 0;
            for (int level = 0, at = 28; level < static_cast<unsigned char>(bytes[22]); ++level) {
                stated += Velto::Test::GetLittle32(bytes, at + 4);
                at += 8 + static_cast<int>(Velto::Test::GetLittle32(bytes, at));
            }
            EXPECT_EQ(texture->GetMemorySize(), stated);
        } else {
            EXPECT_LE(texture->GetMemorySize(), (width + 3) * (height + 3) * 4 * 2);
        }
        EXPECT_EQ(renderer.GetCurrentStatistics().liveTextureBytes - bytesBefore,
                  std::uint32_t(texture->GetMemorySize()));
    } else {
        // A refused load leaves the texture empty and counts nothing.
        cNullTexture refused;
        EXPECT_FALSE(refused.Load(name));
        EXPECT_EQ(refused.GetMemorySize(), 0);
        EXPECT_FALSE(refused.IsCreated());
        EXPECT_EQ(renderer.GetCurrentStatistics().liveTextureBytes, bytesBefore);
    }
    auto stream = std::make_shared<CMemoryStreamReader>(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    std::vector<std::uint8_t> container;
    if (ConvertToTextureContainer(stream, round % 2 == 0, container)) {
        SEngineTextureHeader header;
        EXPECT_TRUE(ParseTextureContainerHeader(container.data(), std::uint32_t(container.size()), header));
    }
    CGfxStream memory(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    STextureFileData data;
    ReadPVRStream(memory, data, true);
    memory.Seek(0);
    ReadPKMStream(memory, data, true);
    memory.Seek(0);
    Image32BitHitmapLoader hitmap;
    hitmap.Load(memory, false);
    LoadImage32Bit(name, true);
    return texture != nullptr;
}

TEST(TextureDamage, TruncatedFilesFailAndFlippedBitsNeverCrash) {
    const auto& fixtures = TextureFixtures::Get();
    ASSERT_TRUE(fixtures.made);
    Velto::Test::TempDir dir;
    Velto::Test::ScopedFolderAccess access(dir.Path());
    cNullRenderer renderer;
    ASSERT_TRUE(renderer.Init(nullptr, 800, 600));
    std::mt19937 random(25);
    int round = 0;
    for (const std::string& file : fixtures.names) {
        SCOPED_TRACE(file);
        const std::string original = fixtures.Bytes(file);
        ASSERT_FALSE(original.empty());
        EXPECT_TRUE(RunAllReaders(renderer, dir, original, round++));
        // Every format whose sizes our own readers check refuses a file cut short of the
        // level it loads; stb_image decodes cut PNG and BMP files as far as they go.
        const bool sized = file.find(".png") == std::string::npos && file.find(".bmp") == std::string::npos;
        std::size_t needed = original.size();
        SDdsInfo dds;
        if (ParseDdsHeader(reinterpret_cast<const std::uint8_t*>(original.data()), dds))
            needed = kDdsHeaderBytes + DdsLevelsFileBytes(dds, 1);
        for (std::size_t cut : {std::size_t(0), std::size_t(1), std::size_t(12), std::size_t(27), std::size_t(60),
                                original.size() / 2, original.size() - 1}) {
            if (cut >= original.size())
                continue;
            const bool loaded = RunAllReaders(renderer, dir, original.substr(0, cut), round++);
            if (sized && cut < needed) {
                EXPECT_FALSE(loaded) << "cut at " << cut;
            }
        }
        for (int flip = 0; flip < 40; ++flip) {
            std::string damaged = original;
            const std::size_t limit = std::min<std::size_t>(damaged.size(), flip < 30 ? 140 : damaged.size());
            for (int bits = 0; bits < 3; ++bits) {
                const std::size_t at = random() % limit;
                damaged[at] = static_cast<char>(damaged[at] ^ (1 << (random() % 8)));
            }
            RunAllReaders(renderer, dir, damaged, round++);
        }
    }
    renderer.Shutdown();
}

} // namespace
} // namespace Velto
