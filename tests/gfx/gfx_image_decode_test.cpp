// A picture damaged inside its data is known to fail only when its decode on a worker ends:
// the image's answers (its texture, the one it draws, its alpha companion, its rect) and the
// warnings told are those of the load on the loading thread. Run under ThreadSanitizer.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Source/LowLevel/DirectX9/d3d9_base_renderer.h"
#include "Source/LowLevel/DirectX9/d3d9_renderer.h"
#include "Source/LowLevel/Null/renderer_factory.h"
#include "core/async_task.h"
#include "core/host.h"
#include "gfx/gfx_font_instance.h"
#include "gfx/gfx_image.h"
#include "gfx/glyph_cache.h"
#include "gfx/gfx_renderer.h"
#include "io/kyve_atlas_manager.h"
#include "support/gfx_file_access_double.h"
#include "support/null_engine_core.h"
#include "support/recording_d3d9.h"
#include "support/test_support.h"
#include "support/told_log.h"

namespace Velto::Test {
namespace {

class WindowHost final : public IHost {
public:
    HWND GetWindowHandle() override { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x5000)); }
    int GetClientWidth() override { return 640; }
    int GetClientHeight() override { return 480; }
};

// Pictures named "page_..." are each an atlas page of one member, the whole page: only those
// of an atlas, or of a texture container, take an alpha companion.
class WholePageAtlas final : public IKyveAtlasManager {
public:
    void InitAtlases() override {}
    void ClearAtlases() override {}
    bool IsInAtlas(const std::string& path) const override { return path.rfind("page_", 0) == 0; }
    const std::string& GetAtlasName(const std::string& path) const override { return path; }
    SAtlasRect GetUVRect(const std::string&) const override { return {}; }
    SAtlasRect TransformRect(const std::string&, const SAtlasRect& rect) const override { return rect; }
    std::shared_ptr<uv_transformer> GetUVTransformer(const std::string&) const override { return nullptr; }
    bool IsRotated(const std::string&) const override { return false; }
    bool GetTextureInfo(const std::string& path, std::string& outAtlasName, SAtlasRect& outUV, bool& outRotated,
                        std::int32_t& outWidth, std::int32_t& outHeight, std::int32_t& outSourceWidth,
                        std::int32_t& outSourceHeight) const override {
        if (!IsInAtlas(path))
            return false;
        outAtlasName = path;
        outUV = {0.0f, 0.0f, 1.0f, 1.0f};
        outRotated = false;
        outWidth = outSourceWidth = 256;
        outHeight = outSourceHeight = 192;
        return true;
    }
    void ReloadAtlases() override {}
    int GetLayout(const std::string&) const override { return 0; }
    bool GetParts(const std::string&, int, std::vector<std::string>&, std::vector<SAtlasRect>&, std::int32_t&,
                  std::int32_t&) const override {
        return false;
    }
};

std::uint32_t Crc32(const std::string& bytes, std::size_t from, std::size_t count) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t at = from; at < from + count; ++at) {
        crc ^= static_cast<std::uint8_t>(bytes[at]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::uint32_t BigEndian(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t index = 0; index < 4; ++index)
        value = (value << 8) | static_cast<std::uint8_t>(bytes[at + index]);
    return value;
}

// The PNG with its first deflate block given the reserved type, its chunk's CRC made good
// again: header and chunks whole, the data no inflater takes.
std::string WithDamagedData(std::string png) {
    std::size_t at = 8;
    while (at + 12 <= png.size()) {
        const std::uint32_t length = BigEndian(png, at);
        if (png.compare(at + 4, 4, "IDAT") == 0) {
            png[at + 8 + 2] = static_cast<char>(png[at + 8 + 2] | 0x06);
            const std::uint32_t crc = Crc32(png, at + 4, length + 4);
            for (std::size_t index = 0; index < 4; ++index)
                png[at + 8 + length + index] = static_cast<char>(crc >> (24 - 8 * index));
            return png;
        }
        at += 12 + length;
    }
    return {};
}

struct SAnswers {
    bool hasColor = false;
    bool drawsDefault = false;
    bool hasAlpha = false;
    vec2 corner{};
    // A prerendered font's page of the picture.
    bool fontPage = false;
    std::vector<std::string> warnings;
};

class GfxImageDecodeTest : public testing::Test {
protected:
    static constexpr std::array<const char*, 4> kNames = {"damaged.png", "page_damaged.png", "page_sound.png",
                                                          "page_both.png"};

    void SetUp() override {
        // Rounded up to powers of two: a loaded picture's rect differs from a failed one's.
        device_.script.caps.TextureCaps = D3DPTEXTURECAPS_POW2;
        ASSERT_TRUE(LoadD3D9ModuleForRenderer());
        RegisterDirect3D9Renderer();
        const std::string caption = ReadFileBytes(DataFile("widgets/button_caption_256x192.png"));
        const std::string damaged = WithDamagedData(caption);
        ASSERT_FALSE(damaged.empty());
        ASSERT_NE(damaged, caption);
        // The damaged picture alone (its rect is asked), as colour with a sound companion, and
        // as the companion of a sound one; a sound pair beside them shows the case is damage's.
        WriteFileBytes(dir_.File("damaged.png"), damaged);
        WriteFileBytes(dir_.File("page_damaged.png"), damaged);
        WriteFileBytes(dir_.File("page_damaged_alpha.png"), caption);
        WriteFileBytes(dir_.File("page_sound.png"), caption);
        WriteFileBytes(dir_.File("page_sound_alpha.png"), damaged);
        WriteFileBytes(dir_.File("page_both.png"), caption);
        WriteFileBytes(dir_.File("page_both_alpha.png"), caption);
        core_.atlases = std::make_shared<WholePageAtlas>();
        // A prerendered font of one glyph over each picture.
        std::filesystem::create_directories(dir_.Path() / "FONTS");
        for (std::size_t index = 0; index < kNames.size(); ++index) {
            std::string description(kDescriptionHeaderSize + kDescriptionRecordSize, '\0');
            description[0] = 1;
            description.replace(4, std::string(kNames[index]).size(), kNames[index]);
            description[260] = 24;
            description[264] = 19;
            description[kDescriptionHeaderSize] = 'A';
            description[kDescriptionHeaderSize + 4] = 2;
            description[kDescriptionHeaderSize + 6] = 9;
            WriteFileBytes(dir_.File("FONTS/FACE" + std::to_string(index) + "_TTF_24.desc"), description);
        }
    }
    void TearDown() override {
        SetDirect3D9RendererCreator(nullptr);
        SetBackgroundWorkInline(false);
    }

    // Each picture's answers, asked through a renderer of its own right after the image loads.
    std::vector<SAnswers> Ask(bool inline_) {
        SetBackgroundWorkInline(inline_);
        ScopedFolderAccess local(dir_.Path());
        WindowHost host;
        std::shared_ptr<CGfxRenderer> renderer = CreateGfxRenderer(&host, &core_, 0, false);
        std::vector<SAnswers> answers;
        if (!renderer || !dynamic_cast<cD3D9BaseRenderer*>(renderer->GetRenderer().get())) {
            ADD_FAILURE() << "no Direct3D 9 renderer";
            return answers;
        }
        const std::shared_ptr<ITexture> fallback = renderer->GetDefaultTexture();
        for (std::size_t index = 0; index < kNames.size(); ++index) {
            const char* const name = kNames[index];
            SAnswers answer;
            ToldLog told;
            const std::shared_ptr<CGfxImage> image = renderer->GetImageHandle(name);
            if (!image) {
                ADD_FAILURE() << name;
                continue;
            }
            answer.hasColor = image->HasColorTexture();
            answer.drawsDefault = image->GetColorTexture() == fallback;
            answer.hasAlpha = image->GetAlphaTexture() != nullptr;
            answer.corner = image->MapTexCoord({1.0f, 1.0f});
            CGfxFontInstance font;
            if (!font.LoadDescription("FONTS/FACE" + std::to_string(index) + "_TTF_24")) {
                ADD_FAILURE() << name;
                continue;
            }
            const std::shared_ptr<CGfxFontInstance> pages = font.AcquireTextures();
            answer.fontPage = font.GetPageTexture(0) != nullptr;
            for (const std::string& line : told.lines)
                if (line.rfind("info: ", 0) != 0)
                    answer.warnings.push_back(line);
            answers.push_back(answer);
        }
        renderer->Shutdown();
        SetBackgroundWorkInline(false);
        return answers;
    }

    RecordingD3D9 device_;
    NullEngineCore core_;
    TempDir dir_;
};

TEST_F(GfxImageDecodeTest, ADamagedPictureOrCompanionGivesWhatItsLoadHereGives) {
    const std::vector<SAnswers> here = Ask(true);
    ASSERT_EQ(here.size(), 4u);
    // Loaded here: the damaged colour has no texture and draws the default one, with the rect
    // of no load and no companion; a damaged companion is absent; the sound pair has both.
    EXPECT_FALSE(here[0].hasColor);
    EXPECT_TRUE(here[0].drawsDefault);
    EXPECT_EQ(here[0].corner.y, 1.0f) << "no rounded texture's rect";
    EXPECT_FALSE(here[1].hasColor);
    EXPECT_TRUE(here[1].drawsDefault);
    EXPECT_FALSE(here[1].hasAlpha);
    EXPECT_TRUE(here[2].hasColor);
    EXPECT_FALSE(here[2].drawsDefault);
    EXPECT_FALSE(here[2].hasAlpha);
    EXPECT_TRUE(here[3].hasColor);
    EXPECT_TRUE(here[3].hasAlpha);
    EXPECT_FALSE(here[0].fontPage);
    EXPECT_TRUE(here[3].fontPage);
    // Several rounds: each asks while the decodes may still run, or once they have ended.
    for (int round = 0; round < 4; ++round) {
        const std::vector<SAnswers> there = Ask(false);
        ASSERT_EQ(there.size(), here.size());
        for (std::size_t index = 0; index < here.size(); ++index) {
            SCOPED_TRACE("round " + std::to_string(round) + ", picture " + std::to_string(index));
            EXPECT_EQ(there[index].hasColor, here[index].hasColor);
            EXPECT_EQ(there[index].drawsDefault, here[index].drawsDefault);
            EXPECT_EQ(there[index].hasAlpha, here[index].hasAlpha);
            EXPECT_EQ(there[index].corner.x, here[index].corner.x);
            EXPECT_EQ(there[index].corner.y, here[index].corner.y);
            EXPECT_EQ(there[index].fontPage, here[index].fontPage);
            EXPECT_EQ(there[index].warnings, here[index].warnings);
        }
    }
}

} // namespace
} // namespace Velto::Test
