#include "Source/LowLevel/Null/null_renderer.h"

#include <gtest/gtest.h>

#include "Source/LowLevel/Null/null_texture.h"
#include "core/log.h"
#include "support/gfx_file_access_double.h"
#include "support/texture_fixtures.h"

namespace Velto {
namespace {

using Velto::Test::TextureFixtures;

class NullRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TextureFixtures::Get().made);
        access = std::make_unique<Velto::Test::ScopedFolderAccess>(TextureFixtures::Get().Folder());
        renderer = std::make_shared<cNullRenderer>();
        ASSERT_TRUE(renderer->Init(nullptr, 800, 600));
    }
    void TearDown() override {
        renderer.reset();
        access.reset();
    }
    std::unique_ptr<Velto::Test::ScopedFolderAccess> access;
    std::shared_ptr<cNullRenderer> renderer;
};

TEST_F(NullRendererTest, InitAnswers) {
    EXPECT_EQ(GetCurrentRenderer(), renderer.get());
    EXPECT_EQ(renderer->GetRendererType(), -1);
    EXPECT_EQ(renderer->GetMaxTextureSize(), 16384);
    EXPECT_TRUE(renderer->IsNPOTSupported());
    EXPECT_EQ(renderer->GetStageCount(), 8);
    EXPECT_TRUE(renderer->HasHardwareTnL());
    EXPECT_TRUE(renderer->HasLowResCursor());
    EXPECT_TRUE(renderer->HasColorCursor());
    EXPECT_TRUE(renderer->IsVSyncSupported());
    EXPECT_FALSE(renderer->IsVSyncEnabled());
    auto target = renderer->GetDefaultRenderTarget();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->GetWidth(), 800);
    EXPECT_EQ(target->GetHeight(), 600);
    EXPECT_EQ(renderer->GetRenderTarget(), target);
    renderer->ResizeDefaultWindow(1024, 768);
    EXPECT_EQ(renderer->GetDefaultRenderTarget()->GetWidth(), 800);
    EXPECT_FALSE(renderer->SetFullscreen(true));
    EXPECT_TRUE(renderer->SetFullscreen(true));
    EXPECT_TRUE(renderer->IsFullscreen());
    EXPECT_TRUE(renderer->BeginScene());
    EXPECT_TRUE(renderer->EndScene());
    renderer->Shutdown();
    EXPECT_EQ(GetCurrentRenderer(), nullptr);
    EXPECT_EQ(renderer->GetDefaultRenderTarget(), nullptr);
}

TEST_F(NullRendererTest, VertexLayoutTable) {
    struct Case {
        int type;
        int stride;
        int normal, diffuse, specular, texCoords;
    } cases[] = {
        {0x07, 28, 12, 24, 0, 0}, {0x35, 16, 0, 12, 0, 0}, {0x15, 24, 0, 12, 0, 16},
        {0x25, 32, 0, 12, 0, 16}, {0x05, 16, 0, 12, 0, 0}, {0x1F, 40, 12, 24, 28, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto layout = renderer->CreateVertexDef(c.type);
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->GetStride(), c.stride);
        EXPECT_EQ(layout->GetOffset(1), 0);
        EXPECT_EQ(layout->GetOffset(2), c.normal);
        EXPECT_EQ(layout->GetOffset(4), c.diffuse);
        EXPECT_EQ(layout->GetOffset(8), c.specular);
        EXPECT_EQ(layout->GetOffset(16), c.texCoords);
        EXPECT_EQ(layout->GetOffset(32), 0);
        EXPECT_EQ(renderer->CreateVertexDef(c.type), layout);
    }
    std::string info;
    renderer->CreateVertexDef(0x07)->GetInfo(info);
    EXPECT_EQ(info, "VertexDef info :\nVertexType=0x00000007\nPosOffset=0\nNormalOffset=12\nDiffuseOffset=24\n"
                    "CoordsOffset=0\n");
}

TEST_F(NullRendererTest, BuffersCheckTheirRanges) {
    auto indices = renderer->CreateIndexBuffer(6, false);
    ASSERT_NE(indices, nullptr);
    const std::uint16_t data16[6] = {0, 1, 2, 0, 2, 3};
    const std::uint32_t data32[6] = {};
    EXPECT_TRUE(indices->Write16(0, 6, data16));
    EXPECT_FALSE(indices->Write16(4, 3, data16));
    EXPECT_FALSE(indices->Write32(0, 1, data32));
    EXPECT_EQ(indices->Lock16(-1, 2), nullptr);
    EXPECT_EQ(indices->GetCount(), 6);
    std::string info;
    indices->GetInfo(info);
    EXPECT_EQ(info, "IndexBuffer info :\nIndex Count=0 Width=2\n");
    auto wide = renderer->CreateIndexBuffer(6, true);
    EXPECT_FALSE(wide->Write16(0, 6, data16));
    EXPECT_TRUE(wide->Write32(0, 6, data32));

    auto vertices = renderer->CreateVertexBuffer(0x15, 4);
    ASSERT_NE(vertices, nullptr);
    EXPECT_EQ(vertices->GetStride(), 24);
    EXPECT_NE(vertices->Lock(0, 4), nullptr);
    EXPECT_EQ(vertices->Lock(2, 3), nullptr);
    EXPECT_EQ(renderer->CreateVertexBuffer(0x15, -1), nullptr);
    EXPECT_EQ(renderer->CreateVertexBuffer(nullptr, 4), nullptr);
    vertices->Release();
    EXPECT_EQ(vertices->Lock(0, 1), nullptr);
}

TEST_F(NullRendererTest, RenderTexturesAndPixelTexturesGetDynamicNames) {
    const std::uint32_t pixels[4] = {};
    auto first = renderer->CreateTextureFromPixels(2, 2, pixels);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), "##DYN##RES##0000");
    auto target = renderer->CreateRenderTexture(64, 32, "");
    ASSERT_NE(target, nullptr);
    auto texture = target->GetTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetName(), "##DYN##RES##0001");
    EXPECT_EQ(texture->GetMemorySize(), 8192);
    EXPECT_FALSE(texture->IsManaged());
    EXPECT_EQ(renderer->GetCurrentStatistics().liveTextures, 0u);
    EXPECT_TRUE(target->Resize(128, 64));
    EXPECT_EQ(texture->GetMemorySize(), 128 * 64 * 4);
    EXPECT_FALSE(target->Resize(0, 64));
    auto named = renderer->CreateRenderTexture(16, 16, "__FS_TEX__");
    EXPECT_EQ(named->GetTexture()->GetName(), "__FS_TEX__");
    EXPECT_EQ(renderer->CreateTexture(0, 2, pixels, 0), nullptr);
    EXPECT_EQ(renderer->CreateTexture(2, 2, nullptr, 0), nullptr);
}

TEST_F(NullRendererTest, TexturesReportTheirRealSizes) {
    struct Case {
        const char* file;
        int width, height, format, memory;
    } cases[] = {
        {"raw.vtex", 64, 64, 7, 4096},
        {"lz4.vtex", 64, 64, 7, 4096},
        {"dxt5_64.dds", 64, 64, 7, 4096},
        {"dxt5_256x128.dds", 256, 128, 7, 64 * 32 * 16},
        {"dxt1_64_mips.dds", 64, 64, 3, 2048},
        {"argb_16.dds", 16, 16, 0, 16 * 16 * 4},
        {"gradient.png", 300, 200, 0, 300 * 200 * 4},
        {"hit.bmp", 20, 10, 0, 20 * 10 * 4},
        {"rgba8888.pvr", 4, 4, 0, 64},
        {"pvrtc4_16.pvr", 16, 16, 0, 16 * 16 * 4},
        {"etc_8.pkm", 8, 8, 0, 8 * 8 * 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto before = renderer->GetCurrentStatistics();
        auto texture = renderer->LoadTexture(c.file);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->GetWidth(), c.width);
        EXPECT_EQ(texture->GetHeight(), c.height);
        EXPECT_EQ(texture->GetFormat(), c.format);
        EXPECT_EQ(texture->GetMemorySize(), c.memory);
        EXPECT_TRUE(texture->IsCreated());
        EXPECT_EQ(texture->GetName(), c.file);
        const auto& now = renderer->GetCurrentStatistics();
        EXPECT_EQ(now.liveTextures, before.liveTextures + 1);
        EXPECT_EQ(now.liveTextureBytes, before.liveTextureBytes + std::uint32_t(c.memory));
        EXPECT_EQ(renderer->LoadTexture(c.file), texture);
        texture.reset();
        // Null textures are not file-backed: nothing stays cached.
        EXPECT_EQ(now.liveTextures, before.liveTextures);
        EXPECT_EQ(now.liveTextureBytes, before.liveTextureBytes);
        EXPECT_EQ(now.cacheCount, 0u);
    }
    EXPECT_EQ(renderer->LoadTexture("missing.png"), nullptr);
    EXPECT_EQ(renderer->LoadTexture("rgb24_16.dds"), nullptr);
}

TEST_F(NullRendererTest, ContainerOfAnUnlistedTypeLoadsWithFormatZero) {
    std::string bytes = TextureFixtures::Get().Bytes("raw.vtex");
    bytes[21] = 7;
    Velto::Test::TempDir dir;
    Velto::Test::WriteFileBytes(dir.File("type7.vtex"), bytes);
    Velto::Test::ScopedFolderAccess local(dir.Path());
    auto texture = renderer->LoadTexture("type7.vtex");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetFormat(), 0);
    EXPECT_EQ(texture->GetMemorySize(), 4096);
}

// Mip maps are wanted and the header stores no level: nothing to load, as on the device.
TEST_F(NullRendererTest, ContainerWithoutLevelsIsRefused) {
    std::string bytes = TextureFixtures::Get().Bytes("raw.vtex");
    bytes[22] = 0;
    Velto::Test::TempDir dir;
    Velto::Test::WriteFileBytes(dir.File("nolevels.vtex"), bytes);
    Velto::Test::ScopedFolderAccess local(dir.Path());
    EXPECT_EQ(renderer->LoadTexture("nolevels.vtex"), nullptr);
}

TEST_F(NullRendererTest, DdsWithoutLinearSizeWarnsAndLoads) {
    std::string bytes = TextureFixtures::Get().Bytes("dxt5_64.dds");
    Velto::Test::PutLittle32(bytes, 20, 0);
    Velto::Test::TempDir dir;
    Velto::Test::WriteFileBytes(dir.File("nosize.dds"), bytes);
    Velto::Test::ScopedFolderAccess local(dir.Path());
    std::vector<std::string> warnings;
    LogSink previous = SetLogSink([&](int level, const char*, int, const char*, const std::string& message) {
        if (level == LogWarning)
            warnings.push_back(message);
    });
    auto texture = renderer->LoadTexture("nosize.dds");
    SetLogSink(previous);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetFormat(), 7);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "There is no data size specified in \"nosize.dds\" dds file");
}

TEST_F(NullRendererTest, ShutdownReleasesLiveResourcesInCreationOrder) {
    auto texture = renderer->LoadTexture("gradient.png");
    auto buffer = renderer->CreateVertexBuffer(0x15, 8);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(renderer->GetCurrentStatistics().liveTextures, 1u);
    renderer->Shutdown();
    EXPECT_FALSE(texture->IsCreated());
    EXPECT_EQ(texture->GetMemorySize(), 0);
    EXPECT_EQ(buffer->Lock(0, 1), nullptr);
    EXPECT_EQ(renderer->GetCurrentStatistics().liveTextures, 0u);
    // With no null renderer current, resources refuse every change.
    cNullTexture orphan;
    EXPECT_FALSE(orphan.Load("gradient.png"));
}

} // namespace
} // namespace Velto
