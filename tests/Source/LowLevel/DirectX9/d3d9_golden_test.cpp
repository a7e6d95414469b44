// The Direct3D 9 back end over the OpenGL device: small scenes drawn into 256 x 192
// render textures, read back through ReadPixels and compared with reviewed PNGs in
// tests/data/lowlevel_d3d9. VELTO_WRITE_GOLDENS=1 writes the PNGs instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "Source/LowLevel/DirectX9/d3d9_renderer.h"
#include "Source/LowLevel/DirectX9/d3d9_renderer_target.h"
#include "Source/LowLevel/DirectX9/d3d9_texture.h"
#include "Source/LowLevel/os_data.h"
#include "Source/LowLevel/renderer_utils.h"
#include "io/png_decoder.h"
#include "support/gfx_file_access_double.h"
#include "support/test_support.h"

namespace Velto {
namespace {

constexpr int kWidth = 256;
constexpr int kHeight = 192;
constexpr int kTolerance = 2;

struct SVertex {
    float x, y, z;
    std::uint32_t color;
    float u, v;
};

// A 16 x 16 texture: four coloured quadrants, alpha falling from the top row to the bottom.
std::vector<std::uint32_t> QuadrantPixels() {
    std::vector<std::uint32_t> pixels(16 * 16);
    const std::uint32_t colors[4] = {0xFF2040, 0x20C040, 0x3060FF, 0xFFE020};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            std::uint32_t alpha = 255 - static_cast<std::uint32_t>(y) * 12;
            pixels[y * 16 + x] = alpha << 24 | colors[(y / 8) * 2 + x / 8];
        }
    return pixels;
}

class D3D9GoldenTest : public testing::Test {
protected:
    void SetUp() override {
        window_ = CreateSdlWindow("golden", kWidth, kHeight, false);
        if (!window_)
            GTEST_SKIP() << "no video driver";
        ASSERT_TRUE(LoadD3D9ModuleForRenderer());
        renderer_ = std::make_shared<cD3D9Renderer>();
        OsWinData data(window_);
        if (!renderer_->Init(&data, kWidth, kHeight))
            GTEST_SKIP() << "no OpenGL 3.3 device";
        target_ = std::dynamic_pointer_cast<cD3D9RenderTexture>(renderer_->CreateRenderTexture(kWidth, kHeight, ""));
        ASSERT_TRUE(target_);
        std::vector<std::uint32_t> pixels = QuadrantPixels();
        quadrants_ = renderer_->CreateTexture(16, 16, pixels.data(), TexFormatARGB);
        quads_ = renderer_->CreateVertexBuffer(VertexPosition | VertexDiffuse | VertexTexCoord1, 6 * 8);
        ASSERT_TRUE(quadrants_ && quads_);
    }

    void TearDown() override {
        quads_.reset();
        quadrants_.reset();
        target_.reset();
        if (renderer_)
            renderer_->Shutdown();
        renderer_.reset();
        if (window_)
            DestroyWindow(window_);
    }

    // The frame pass's setup: pixels of the target, y down, the half-pixel offset on.
    void BeginFrame() {
        renderer_->SetRenderTarget(target_);
        ASSERT_TRUE(renderer_->BeginScene());
        renderer_->SetViewport(0, 0, kWidth, kHeight);
        renderer_->SetClearColor(color{0.2f, 0.3f, 0.4f, 1.0f});
        renderer_->Clear(true, false);
        Matrix4x4 projection;
        BuildOrthoMatrix(projection, kWidth, kHeight, 0.0f, 1.0f);
        renderer_->SetProjTransform(projection);
        renderer_->SetViewTransform(Matrix4x4{});
        renderer_->SetWorldTransform(Matrix4x4{});
        renderer_->SetCullMode(CullNone);
        renderer_->SetHalfPixelOffset(true);
        renderer_->EnableAlphaBlend(true);
        renderer_->SetSrcBlend(BlendSrcAlpha);
        renderer_->SetDstBlend(BlendInvSrcAlpha);
        renderer_->SetTextureWrapU(0, WrapClamp);
        renderer_->SetTextureWrapV(0, WrapClamp);
        renderer_->SetMinFilter(0, FilterPoint);
        renderer_->SetMagFilter(0, FilterPoint);
        slot_ = 0;
    }

    // One quad of the shared buffer, drawn at once with the current state.
    void DrawQuad(float left, float top, float right, float bottom, float u0, float v0, float u1, float v1,
                  std::uint32_t diffuse = 0xFFFFFFFF) {
        SVertex vertices[6] = {{left, top, 0, diffuse, u0, v0},     {right, top, 0, diffuse, u1, v0},
                               {right, bottom, 0, diffuse, u1, v1}, {left, top, 0, diffuse, u0, v0},
                               {right, bottom, 0, diffuse, u1, v1}, {left, bottom, 0, diffuse, u0, v1}};
        ASSERT_LT(slot_, 8);
        ASSERT_TRUE(quads_->Write(slot_ * 6, 6, vertices));
        renderer_->SetVertexBuffer(quads_);
        renderer_->Render(PrimTriangleList, slot_ * 6, 2);
        ++slot_;
    }

    std::vector<std::uint8_t> EndFrame() {
        EXPECT_TRUE(renderer_->EndScene());
        renderer_->SetRenderTarget(nullptr);
        std::vector<std::uint8_t> bgrx(kWidth * kHeight * 4);
        EXPECT_TRUE(target_->ReadPixels(bgrx.data(), static_cast<int>(bgrx.size())));
        std::vector<std::uint8_t> rgba(bgrx.size());
        for (std::size_t i = 0; i < bgrx.size(); i += 4) {
            rgba[i] = bgrx[i + 2];
            rgba[i + 1] = bgrx[i + 1];
            rgba[i + 2] = bgrx[i];
            rgba[i + 3] = 255;
        }
        return rgba;
    }

    static std::uint32_t RgbAt(const std::vector<std::uint8_t>& rgba, int x, int y) {
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * kWidth + x) * 4];
        return static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
    }

    void CompareWithGolden(const std::string& name, const std::vector<std::uint8_t>& rgba) {
        std::string golden = Velto::Test::DataFile("lowlevel_d3d9/" + name + ".png");
        const char* write = std::getenv("VELTO_WRITE_GOLDENS");
        if (write && std::string(write) == "1") {
            Velto::Test::TempDir dir;
            std::string raw = dir.File("frame.rgba");
            Velto::Test::WriteFileBytes(raw, std::string(rgba.begin(), rgba.end()));
            ASSERT_EQ(Velto::Test::RunTool("convert -size 256x192 -depth 8 rgba:" + raw + " -strip " + golden), 0);
            return;
        }
        std::string bytes = Velto::Test::ReadFileBytes(golden);
        ASSERT_FALSE(bytes.empty()) << "missing golden " << golden;
        CPngDecoder decoder;
        std::vector<std::uint8_t> expected;
        ASSERT_EQ(decoder.DecodePng(expected, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                  kPngOk);
        ASSERT_EQ(decoder.GetInfo().width, static_cast<std::uint32_t>(kWidth));
        ASSERT_EQ(decoder.GetInfo().height, static_cast<std::uint32_t>(kHeight));
        int worst = 0;
        int worstAt = 0;
        for (std::size_t i = 0; i < rgba.size(); ++i) {
            if ((i & 3) == 3)
                continue;
            int difference = std::abs(rgba[i] - expected[i]);
            if (difference > worst) {
                worst = difference;
                worstAt = static_cast<int>(i / 4);
            }
        }
        EXPECT_LE(worst, kTolerance) << name << ": worst channel difference at (" << worstAt % kWidth << ", "
                                     << worstAt / kWidth << ")";
    }

    HWND window_ = nullptr;
    std::shared_ptr<cD3D9Renderer> renderer_;
    std::shared_ptr<cD3D9RenderTexture> target_;
    std::shared_ptr<ITexture> quadrants_;
    std::shared_ptr<IVertexBuffer> quads_;
    int slot_ = 0;
};

// Picture to picture, one scene each: the blend modes and the stage setups the drawables use.
TEST_F(D3D9GoldenTest, ScenesMatchTheirGoldens) {
    struct SScene {
        const char* name;
        std::function<void()> draw;
    };
    auto texturedQuad = [&](float left, float top) { DrawQuad(left, top, left + 96, top + 96, 0, 0, 1, 1); };
    std::vector<std::uint8_t> companionPixels(16 * 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            companionPixels[y * 16 + x] = static_cast<std::uint8_t>(((x / 4 + y / 4) & 1) ? 255 : 64);
    auto companion = renderer_->CreateTexture(16, 16, companionPixels.data(), TexFormatA8);
    ASSERT_TRUE(companion);

    const SScene scenes[] = {
        {"opaque",
         [&] {
             renderer_->EnableAlphaBlend(false);
             renderer_->SetTexture(0, quadrants_);
             texturedQuad(16, 16);
         }},
        {"alpha",
         [&] {
             renderer_->SetTexture(0, quadrants_);
             texturedQuad(16, 16);
             DrawQuad(80, 48, 176, 144, 0, 0, 1, 1, 0x80FFFFFF);
         }},
        {"additive",
         [&] {
             renderer_->SetDstBlend(BlendOne);
             renderer_->SetTexture(0, quadrants_);
             texturedQuad(16, 16);
             texturedQuad(64, 48);
         }},
        {"subtractive",
         [&] {
             renderer_->SetDstBlend(BlendOne);
             renderer_->SetBlendOp(BlendOpRevSubtract);
             renderer_->SetTexture(0, quadrants_);
             texturedQuad(16, 16);
             texturedQuad(64, 48);
         }},
        {"flat_colour",
         [&] {
             renderer_->SetTexture(0, quadrants_);
             renderer_->SetStageConstColor(0, color{1.0f, 0.5f, 0.0f, 1.0f});
             renderer_->SetColorArg(0, 0, ArgConstant);
             renderer_->SetColorOp(0, StageSelectArg1);
             texturedQuad(16, 16);
         }},
        {"alpha_companion",
         [&] {
             renderer_->SetTexture(0, quadrants_);
             renderer_->SetTexture(1, companion);
             renderer_->EnableStage(1, true);
             renderer_->SetColorOp(1, StageSelectArg2);
             renderer_->SetAlphaOp(1, StageModulate);
             renderer_->SetTexCoordsIndex(1, 0);
             renderer_->SetMinFilter(1, FilterPoint);
             renderer_->SetMagFilter(1, FilterPoint);
             texturedQuad(16, 16);
         }},
        {"wrap_clamp",
         [&] {
             renderer_->EnableAlphaBlend(false);
             renderer_->SetTexture(0, quadrants_);
             renderer_->SetTextureWrapU(0, WrapRepeat);
             renderer_->SetTextureWrapV(0, WrapRepeat);
             DrawQuad(8, 16, 120, 176, -1, -1, 2, 2);
             renderer_->SetTextureWrapU(0, WrapClamp);
             renderer_->SetTextureWrapV(0, WrapClamp);
             DrawQuad(136, 16, 248, 176, -1, -1, 2, 2);
         }},
        {"point_linear",
         [&] {
             renderer_->EnableAlphaBlend(false);
             renderer_->SetTexture(0, quadrants_);
             DrawQuad(8, 16, 120, 128, 0, 0, 1, 1);
             renderer_->SetMinFilter(0, FilterLinear);
             renderer_->SetMagFilter(0, FilterLinear);
             DrawQuad(136, 16, 248, 128, 0, 0, 1, 1);
         }},
        {"line_list",
         [&] {
             auto lines = renderer_->CreateVertexBuffer(VertexPosition | VertexDiffuse, 8);
             SVertex unusedTexture{};
             (void)unusedTexture;
             struct SLineVertex {
                 float x, y, z;
                 std::uint32_t color;
             };
             SLineVertex vertices[8] = {{10, 10, 0, 0xFFFF0000}, {246, 10, 0, 0xFFFF0000},
                                        {10, 20, 0, 0xFF00FF00}, {10, 180, 0, 0xFF00FF00},
                                        {20, 180, 0, 0xFFFFFFFF}, {240, 30, 0, 0xFF0000FF},
                                        {128, 40, 0, 0xFFFFFF00}, {128, 170, 0, 0xFFFFFF00}};
             ASSERT_TRUE(lines->Write(0, 8, vertices));
             renderer_->SetTexture(0, nullptr);
             renderer_->SetColorOp(0, StageSelectArg2);
             renderer_->SetAlphaOp(0, StageSelectArg2);
             renderer_->SetVertexBuffer(lines);
             renderer_->Render(PrimLineList);
         }},
        {"constant_tint",
         [&] {
             renderer_->SetTexture(0, quadrants_);
             texturedQuad(16, 16);
             renderer_->SetTintFactor(0.87f);
             renderer_->EnableConstantTint(true);
             texturedQuad(96, 64);
             renderer_->EnableConstantTint(false);
         }},
    };
    for (const SScene& scene : scenes) {
        SCOPED_TRACE(scene.name);
        BeginFrame();
        // Each scene starts from the stage defaults.
        renderer_->SetColorArg(0, 0, ArgTexture);
        renderer_->SetColorArg(0, 1, ArgCurrent);
        renderer_->SetColorOp(0, StageModulate);
        renderer_->SetAlphaOp(0, StageModulate);
        renderer_->EnableStage(1, false);
        renderer_->SetTexture(1, nullptr);
        renderer_->SetBlendOp(BlendOpAdd);
        scene.draw();
        std::vector<std::uint8_t> frame = EndFrame();
        CompareWithGolden(scene.name, frame);
        if (std::string(scene.name) == "opaque") {
            // The first texel row lands on the quad's first pixel row, unfiltered.
            EXPECT_EQ(RgbAt(frame, 16, 16), 0xFF2040u);
            EXPECT_EQ(RgbAt(frame, 111, 111), 0xFFE020u);
            EXPECT_EQ(RgbAt(frame, 15, 16), 0x334C66u) << "clear colour outside";
            EXPECT_EQ(RgbAt(frame, 112, 16), 0x334C66u);
        }
    }
}

TEST_F(D3D9GoldenTest, BlockCompressedTexturesMatchTheirGoldens) {
    Velto::Test::ScopedFolderAccess files(Velto::Test::DataFile("lowlevel_d3d9"));
    for (bool decoded : {false, true}) {
        SCOPED_TRACE(decoded ? "decoded on upload" : "S3TC upload");
        SetD3D9DecodeBlockTexturesForTesting(decoded);
        auto dxt1 = renderer_->LoadTexture("dxt1.dds");
        auto dxt5 = renderer_->LoadTexture("dxt5.dds");
        ASSERT_TRUE(dxt1 && dxt5);
        EXPECT_EQ(dxt1->GetFormat(), TexFormatDXT1);
        EXPECT_EQ(dxt5->GetFormat(), TexFormatDXT5);
        BeginFrame();
        renderer_->SetColorArg(0, 0, ArgTexture);
        renderer_->SetColorOp(0, StageModulate);
        renderer_->SetAlphaOp(0, StageModulate);
        renderer_->SetTexture(0, dxt1);
        DrawQuad(16, 32, 112, 128, 0, 0, 1, 1);
        renderer_->SetTexture(0, dxt5);
        DrawQuad(144, 32, 240, 128, 0, 0, 1, 1);
        CompareWithGolden("dxt", EndFrame());
        renderer_->SetTexture(0, nullptr);
        renderer_->ClearTextureCache();
    }
    SetD3D9DecodeBlockTexturesForTesting(false);
}

TEST_F(D3D9GoldenTest, ResetKeepsTheBackupOfARenderTexture) {
    ASSERT_TRUE(target_->SetBackupEnabled(true));
    BeginFrame();
    renderer_->EnableAlphaBlend(false);
    renderer_->SetTexture(0, quadrants_);
    DrawQuad(0, 0, kWidth, kHeight, 0, 0, 1, 1);
    std::vector<std::uint8_t> before = EndFrame();
    IDirect3DDevice9* device = renderer_->GetDevice();
    ASSERT_TRUE(SetD3D9DeviceLossForTesting(device, ED3D9DeviceLoss::Lost));
    EXPECT_TRUE(renderer_->BeginScene());
    EXPECT_FALSE(renderer_->IsDeviceValid());
    SetD3D9DeviceLossForTesting(device, ED3D9DeviceLoss::NotReset);
    ASSERT_TRUE(renderer_->BeginScene()) << "reset, reload and a scene on the default window";
    EXPECT_TRUE(renderer_->EndScene());
    EXPECT_TRUE(renderer_->IsDeviceValid());

    // The backup is an ordinary texture: draw it into the (fresh, empty) render texture's twin.
    auto copy = std::dynamic_pointer_cast<cD3D9RenderTexture>(renderer_->CreateRenderTexture(kWidth, kHeight, ""));
    ASSERT_TRUE(copy);
    auto original = target_;
    target_ = copy;
    BeginFrame();
    renderer_->EnableAlphaBlend(false);
    renderer_->SetTexture(0, original->GetTexture());
    DrawQuad(0, 0, kWidth, kHeight, 0, 0, 1, 1);
    std::vector<std::uint8_t> after = EndFrame();
    target_ = original;
    EXPECT_EQ(before, after);
}

} // namespace
} // namespace Velto
