// The Direct3D 9 back end over the OpenGL device: small scenes drawn into 256 x 192
// render textures, read back through ReadPixels and compared with reviewed PNGs in
// tests/data/lowlevel_d3d9. VELTO_WRITE_GOLDENS=1 writes the PNGs instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
// Largest difference per colour channel allowed between a frame and its PNG.
constexpr int kTolerance = 2;
// Worked values round once more than the device does.
constexpr double kProbeTolerance = 3;

// Copied into the vertex buffer as it lies in memory, so its members must keep the order of the
// format the fixture asks for: position, diffuse, texture coordinates.
struct SVertex {
    float x, y, z;
    std::uint32_t color;
    float u, v;
};

// A 16 x 16 texture: four coloured quadrants, alpha falling from the top row to the bottom.
std::vector<std::uint32_t> QuadrantPixels() {
    std::vector<std::uint32_t> pixels(16 * 16);
    // Indexed by (y / 8) * 2 + x / 8: top left, top right, bottom left, bottom right. Texel (3,
    // 12) takes entry 2.
    const std::uint32_t colors[4] = {0xFF2040, 0x20C040, 0x3060FF, 0xFFE020};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Falls by 12 a row, from 255 in row 0 to 75 in row 15, so it never drops below zero
            // and a probe's alpha tells its row.
            std::uint32_t alpha = 255 - static_cast<std::uint32_t>(y) * 12;
            pixels[y * 16 + x] = alpha << 24 | colors[(y / 8) * 2 + x / 8];
        }
    return pixels;
}

// The blend and stage rules worked by hand, apart from the renderer and the
// PNGs: what a pixel must hold, channels 0..255.
struct SRgb {
    // Doubles, so a chain of blend steps keeps its fractions until Stored rounds them.
    double r, g, b;
};

constexpr SRgb kClear{51, 76, 102}; // (0.2, 0.3, 0.4) packed, truncated

SRgb Unpack(std::uint32_t rgb) {
    return {double(rgb >> 16 & 0xFF), double(rgb >> 8 & 0xFF), double(rgb & 0xFF)};
}

// The quadrant texture's texel and its alpha (0..1).
SRgb Texel(int x, int y) {
    // The same table as in QuadrantPixels; a change to one without the other makes the probes
    // disagree with the drawn texture.
    const std::uint32_t colors[4] = {0xFF2040, 0x20C040, 0x3060FF, 0xFFE020};
    return Unpack(colors[(y / 8) * 2 + x / 8]);
}
// Row 3 gives 219 / 255, about 0.86, and row 14 gives 87 / 255, about 0.34.
double TexelAlpha(int y) { return (255.0 - y * 12) / 255.0; }

SRgb Scale(const SRgb& c, double f) { return {c.r * f, c.g * f, c.b * f}; }
// Stops at 255 per channel, as an 8-bit framebuffer does when a sum is too bright.
SRgb Add(const SRgb& a, const SRgb& b) {
    return {std::min(255.0, a.r + b.r), std::min(255.0, a.g + b.g), std::min(255.0, a.b + b.b)};
}
// Destination minus source, stopped at 0: a source channel brighter than the destination leaves
// black, not a wrapped value.
SRgb ReverseSubtract(const SRgb& dst, const SRgb& src) {
    return {std::max(0.0, dst.r - src.r), std::max(0.0, dst.g - src.g), std::max(0.0, dst.b - src.b)};
}
// Source alpha, inverse source alpha.
SRgb Over(const SRgb& src, double alpha, const SRgb& dst) { return Add(Scale(src, alpha), Scale(dst, 1 - alpha)); }
// The framebuffer keeps 8 bits a channel between draws.
SRgb Stored(const SRgb& c) { return {std::round(c.r), std::round(c.g), std::round(c.b)}; }

// A pixel of the target, counted from the top left corner, with the colour worked out for it.
struct SProbe {
    int x, y;
    SRgb expected;
};

class D3D9GoldenTest : public testing::Test {
protected:
    // Skips when there is no video driver or no suitable device. The members not reached by then
    // stay null, which TearDown allows for.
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
        // Room for eight quads of six vertices, the limit DrawQuad checks.
        quads_ = renderer_->CreateVertexBuffer(VertexPosition | VertexDiffuse | VertexTexCoord1, 6 * 8);
        ASSERT_TRUE(quadrants_ && quads_);
    }

    // Textures, buffer and target are released while the renderer still exists; the window
    // outlives the device set up on it.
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
        // A fatal assertion in a helper leaves just the helper. The test goes on, so later
        // failures may follow from this one.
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
        // Starts the shared buffer over. Within a frame a quad gets its own six vertices, so a
        // later Write does not touch those of an earlier draw.
        slot_ = 0;
    }

    // One quad of the shared buffer, drawn at once with the current state.
    void DrawQuad(float left, float top, float right, float bottom, float u0, float v0, float u1, float v1,
                  std::uint32_t diffuse = 0xFFFFFFFF) {
        // Two triangles along the diagonal from top left to bottom right, with (u0, v0) at the top
        // left corner and (u1, v1) at the bottom right.
        SVertex vertices[6] = {{left, top, 0, diffuse, u0, v0},     {right, top, 0, diffuse, u1, v0},
                               {right, bottom, 0, diffuse, u1, v1}, {left, top, 0, diffuse, u0, v0},
                               {right, bottom, 0, diffuse, u1, v1}, {left, bottom, 0, diffuse, u0, v1}};
        // A ninth quad in one frame would run past the end of the buffer and fails here first.
        ASSERT_LT(slot_, 8);
        ASSERT_TRUE(quads_->Write(slot_ * 6, 6, vertices));
        renderer_->SetVertexBuffer(quads_);
        renderer_->Render(PrimTriangleList, slot_ * 6, 2);
        ++slot_;
    }

    // Ends the scene, takes the target off the device and then reads it back. The bytes arrive as
    // B, G, R, X and leave as R, G, B, A, the order of the PNG tools, with alpha set to 255 so
    // that the frame counts as opaque.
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
        // Rows follow each other without padding, four bytes a pixel: (16, 16) starts at byte (16
        // * 256 + 16) * 4 = 16448.
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * kWidth + x) * 4];
        return static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
    }

    // Each probe within the tolerance of its worked value, whatever the PNG holds.
    static void CheckProbes(const std::vector<SProbe>& probes, const std::vector<std::uint8_t>& rgba) {
        // Without this, a scene that lists no probes would pass unchecked.
        ASSERT_FALSE(probes.empty());
        for (const SProbe& probe : probes) {
            const SRgb got = Unpack(RgbAt(rgba, probe.x, probe.y));
            const double worst = std::max({std::abs(got.r - probe.expected.r), std::abs(got.g - probe.expected.g),
                                           std::abs(got.b - probe.expected.b)});
            EXPECT_LE(worst, kProbeTolerance)
                << "(" << probe.x << ", " << probe.y << ") holds " << got.r << " " << got.g << " " << got.b
                << ", the rules give " << probe.expected.r << " " << probe.expected.g << " " << probe.expected.b;
        }
    }

    // Has two modes: with the environment variable set to 1 it replaces the PNG by this frame and
    // compares nothing; otherwise it decodes the PNG and reports the largest channel difference
    // and its place.
    void CompareWithGolden(const std::string& name, const std::vector<std::uint8_t>& rgba) {
        std::string golden = Velto::Test::DataFile("lowlevel_d3d9/" + name + ".png");
        const char* write = std::getenv("VELTO_WRITE_GOLDENS");
        if (write && std::string(write) == "1") {
            Velto::Test::TempDir dir;
            std::string raw = dir.File("frame.rgba");
            Velto::Test::WriteFileBytes(raw, std::string(rgba.begin(), rgba.end()));
            // The raw file has no header, so the command states size and depth itself; 256x192 has
            // to follow kWidth and kHeight. Stripping leaves metadata out of the PNG.
            ASSERT_EQ(Velto::Test::RunTool("convert -size 256x192 -depth 8 rgba:" + raw + " -strip " + golden), 0);
            return;
        }
        std::string bytes = Velto::Test::ReadFileBytes(golden);
        // A missing PNG fails the test; it is not created on the way.
        ASSERT_FALSE(bytes.empty()) << "missing golden " << golden;
        CPngDecoder decoder;
        std::vector<std::uint8_t> expected;
        ASSERT_EQ(decoder.DecodePng(expected, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                  kPngOk);
        // Checked before the loop, which walks both images with one index and so needs equal
        // dimensions.
        ASSERT_EQ(decoder.GetInfo().width, static_cast<std::uint32_t>(kWidth));
        ASSERT_EQ(decoder.GetInfo().height, static_cast<std::uint32_t>(kHeight));
        int worst = 0;
        int worstAt = 0;
        for (std::size_t i = 0; i < rgba.size(); ++i) {
            // Leaves out alpha, which EndFrame sets to a constant.
            if ((i & 3) == 3)
                continue;
            int difference = std::abs(rgba[i] - expected[i]);
            if (difference > worst) {
                worst = difference;
                // Byte index to pixel index. The message splits it into column and row: pixel 4112
                // is column 16, row 16.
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
    // The next free quad of the shared buffer in the current frame.
    int slot_ = 0;
};

// Picture to picture, one scene each: the blend modes and the stage setups the drawables use.
TEST_F(D3D9GoldenTest, ScenesMatchTheirGoldens) {
    // draw runs between BeginFrame and EndFrame on top of the default state, so it sets just what
    // differs; probes give the worked colours for that picture.
    struct SScene {
        const char* name;
        std::function<void()> draw;
        std::vector<SProbe> probes;
    };
    // Textured quads of 96 x 96 pixels show texel (x, y) around pixel (left + 6x + 3, top + 6y + 3).
    const double half = 128.0 / 255.0;
    // What the first quad leaves under the probe at (101, 103): (101 - 16) / 6 and (103 - 16) / 6
    // both fall on texel 14. It is rounded because the second quad blends over a stored 8-bit
    // value.
    const SRgb alphaFirst = Stored(Over(Texel(14, 14), TexelAlpha(14), kClear));
    // The same step for the probes at (102, 103), which also lie on texel (14, 14) of the first
    // quad and on texel (6, 9) of the second.
    const SRgb addFirst = Stored(Add(Scale(Texel(14, 14), TexelAlpha(14)), kClear));
    const SRgb subtractFirst = Stored(ReverseSubtract(kClear, Scale(Texel(14, 14), TexelAlpha(14))));
    // 0.87 * 255 is 221.85, cut to 221.
    const double tint = 221.0 / 255.0; // 0.87 packed
    auto texturedQuad = [&](float left, float top) { DrawQuad(left, top, left + 96, top + 96, 0, 0, 1, 1); };
    std::vector<std::uint8_t> companionPixels(16 * 16);
    // A checkerboard of cells of 4 x 4 texels. Texel (2, 3) lies in a cell of 64 and texel (5, 1)
    // in one of 255, so the companion's two probes see both values.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            companionPixels[y * 16 + x] = static_cast<std::uint8_t>(((x / 4 + y / 4) & 1) ? 255 : 64);
    auto companion = renderer_->CreateTexture(16, 16, companionPixels.data(), TexFormatA8);
    ASSERT_TRUE(companion);

    const SScene scenes[] = {
        {"opaque",
         [&] {
             // With blending off the texture's alpha has no effect, so the probes expect the bare
             // texels.
             renderer_->EnableAlphaBlend(false);
             renderer_->SetTexture(0, quadrants_);
             texturedQuad(16, 16);
         },
         {{37, 37, Texel(3, 3)}, {91, 91, Texel(12, 12)}, {200, 150, kClear}}},
        {"alpha",
         [&] {
             renderer_->SetTexture(0, quadrants_);
             texturedQuad(16, 16);
             // The diffuse alpha of 0x80 halves the texture's alpha, the factor half in the
             // probes. The probe at (149, 99) lies right of the first quad, the one at (101, 103)
             // where the two overlap.
             DrawQuad(80, 48, 176, 144, 0, 0, 1, 1, 0x80FFFFFF);
         },
         {{31, 49, Over(Texel(2, 5), TexelAlpha(5), kClear)},
          {149, 99, Over(Texel(11, 8), TexelAlpha(8) * half, kClear)},
          {101, 103, Over(Texel(3, 9), TexelAlpha(9) * half, alphaFirst)}}},
        {"additive",
         [&] {
             renderer_->SetDstBlend(BlendOne);
             renderer_->SetTexture(0, quadrants_);
             texturedQuad(16, 16);
             texturedQuad(64, 48);
         },
         {{31, 37, Add(Scale(Texel(2, 3), TexelAlpha(3)), kClear)},
          {102, 103, Add(Scale(Texel(6, 9), TexelAlpha(9)), addFirst)}}},
        {"subtractive",
         [&] {
             // A destination factor of one keeps the full destination, from which source times
             // alpha is taken. At (31, 37) the red 255 * 219 / 255 = 219 exceeds the 51 there and
             // gives 0, while green gives 76 - 27.5 = 48.5.
             renderer_->SetDstBlend(BlendOne);
             renderer_->SetBlendOp(BlendOpRevSubtract);
             renderer_->SetTexture(0, quadrants_);
             texturedQuad(16, 16);
             texturedQuad(64, 48);
         },
         {{31, 37, ReverseSubtract(kClear, Scale(Texel(2, 3), TexelAlpha(3)))},
          {102, 103, ReverseSubtract(subtractFirst, Scale(Texel(6, 9), TexelAlpha(9)))}}},
        {"flat_colour",
         [&] {
             renderer_->SetTexture(0, quadrants_);
             renderer_->SetStageConstColor(0, color{1.0f, 0.5f, 0.0f, 1.0f});
             // Stage 0 takes its colour from the constant alone, but the alpha operation still
             // modulates, so the quad keeps the texture's fall in alpha and the probe blends with
             // row 3.
             renderer_->SetColorArg(0, 0, ArgConstant);
             renderer_->SetColorOp(0, StageSelectArg1);
             texturedQuad(16, 16);
         },
         {{31, 37, Over(SRgb{255, 127.5, 0}, TexelAlpha(3), kClear)}}},
        {"alpha_companion",
         [&] {
             renderer_->SetTexture(0, quadrants_);
             renderer_->SetTexture(1, companion);
             renderer_->EnableStage(1, true);
             // The second stage passes the colour of the first one through and multiplies just the
             // alpha. At (31, 37) that makes 219 / 255 * 64 / 255, about 0.22.
             renderer_->SetColorOp(1, StageSelectArg2);
             renderer_->SetAlphaOp(1, StageModulate);
             // The vertices carry a single set of texture coordinates, so both stages read set 0.
             renderer_->SetTexCoordsIndex(1, 0);
             renderer_->SetMinFilter(1, FilterPoint);
             renderer_->SetMagFilter(1, FilterPoint);
             texturedQuad(16, 16);
         },
         {{31, 37, Over(Texel(2, 3), TexelAlpha(3) * 64 / 255, kClear)}, {49, 25, Over(Texel(5, 1), TexelAlpha(1), kClear)}}},
        {"wrap_clamp",
         [&] {
             renderer_->EnableAlphaBlend(false);
             renderer_->SetTexture(0, quadrants_);
             renderer_->SetTextureWrapU(0, WrapRepeat);
             renderer_->SetTextureWrapV(0, WrapRepeat);
             // Coordinates from -1 to 2 span 48 texels on 112 x 160 pixels. Pixel (35, 27) is 11.8
             // texels in from the left and 3.45 from the top, which repeats as texel (11, 3).
             DrawQuad(8, 16, 120, 176, -1, -1, 2, 2);
             renderer_->SetTextureWrapU(0, WrapClamp);
             renderer_->SetTextureWrapV(0, WrapClamp);
             // The same coordinates clamped: the texture itself fills the middle third, and the
             // area around it repeats the edge texels, so (140, 20) shows texel (0, 0) and (244,
             // 172) texel (15, 15).
             DrawQuad(136, 16, 248, 176, -1, -1, 2, 2);
         },
         {{35, 27, Texel(11, 3)}, {140, 20, Texel(0, 0)}, {181, 80, Texel(3, 3)}, {244, 172, Texel(15, 15)}}},
        {"point_linear",
         [&] {
             renderer_->EnableAlphaBlend(false);
             renderer_->SetTexture(0, quadrants_);
             // A texel covers 7 pixels. The probes sit on the centre of texel 3, since 24.5 / 7 =
             // 3.5, where linear filtering gives its neighbours no weight; so both quads must show
             // the same colour there.
             DrawQuad(8, 16, 120, 128, 0, 0, 1, 1);
             renderer_->SetMinFilter(0, FilterLinear);
             renderer_->SetMagFilter(0, FilterLinear);
             DrawQuad(136, 16, 248, 128, 0, 0, 1, 1);
         },
         {{32, 40, Texel(3, 3)}, {160, 40, Texel(3, 3)}}},
        {"line_list",
         [&] {
             // This format has no texture coordinates, so the lines need a vertex of their own,
             // four bytes of colour after three floats.
             auto lines = renderer_->CreateVertexBuffer(VertexPosition | VertexDiffuse, 8);
             SVertex unusedTexture{};
             (void)unusedTexture;
             struct SLineVertex {
                 float x, y, z;
                 std::uint32_t color;
             };
             // Four lines, two vertices to a line: a red horizontal one, a green vertical one, a
             // slanted one that fades from white to blue, and a yellow vertical one.
             SLineVertex vertices[8] = {{10, 10, 0, 0xFFFF0000}, {246, 10, 0, 0xFFFF0000},
                                        {10, 20, 0, 0xFF00FF00}, {10, 180, 0, 0xFF00FF00},
                                        {20, 180, 0, 0xFFFFFFFF}, {240, 30, 0, 0xFF0000FF},
                                        {128, 40, 0, 0xFFFFFF00}, {128, 170, 0, 0xFFFFFF00}};
             ASSERT_TRUE(lines->Write(0, 8, vertices));
             renderer_->SetTexture(0, nullptr);
             // Without a texture the second argument is selected. It is the current colour, which
             // at stage 0 means the vertex's diffuse colour.
             renderer_->SetColorOp(0, StageSelectArg2);
             renderer_->SetAlphaOp(0, StageSelectArg2);
             renderer_->SetVertexBuffer(lines);
             renderer_->Render(PrimLineList);
         },
         // The half-pixel offset moves a line at 10 onto the edge of rows 9 and 10; it is
         // drawn on row (column) 9. The colours are the vertices' own: alpha 1 over the clear colour.
         {{100, 9, Unpack(0xFF0000)}, {9, 100, Unpack(0x00FF00)}, {100, 11, kClear}}},
        {"constant_tint",
         [&] {
             renderer_->SetTexture(0, quadrants_);
             texturedQuad(16, 16);
             renderer_->SetTintFactor(0.87f);
             renderer_->EnableConstantTint(true);
             // The probe at (150, 130) lies in this quad, yet its worked value holds no texel: it
             // is the clear colour times 221 / 255, about (44, 66, 88).
             texturedQuad(96, 64);
             // Switched off by the scene itself, as neither BeginFrame nor the defaults below
             // reset the tint.
             renderer_->EnableConstantTint(false);
         },
         {{31, 37, Over(Texel(2, 3), TexelAlpha(3), kClear)}, {150, 130, Scale(kClear, tint)}}},
    };
    for (const SScene& scene : scenes) {
        SCOPED_TRACE(scene.name);
        BeginFrame();
        // Each scene starts from the stage defaults.
        renderer_->SetColorArg(0, 0, ArgTexture);
        // With texture and current colour as the two arguments, modulating multiplies the texel by
        // the vertex colour; white vertices leave it unchanged.
        renderer_->SetColorArg(0, 1, ArgCurrent);
        renderer_->SetColorOp(0, StageModulate);
        renderer_->SetAlphaOp(0, StageModulate);
        // Undoes the alpha companion, which would otherwise go on scaling the alpha of later
        // scenes.
        renderer_->EnableStage(1, false);
        renderer_->SetTexture(1, nullptr);
        // Undoes the subtractive scene; BeginFrame resets the blend factors but not the operation.
        renderer_->SetBlendOp(BlendOpAdd);
        scene.draw();
        std::vector<std::uint8_t> frame = EndFrame();
        CompareWithGolden(scene.name, frame);
        // Runs after the PNG comparison and also when the PNGs are being written, so a golden
        // taken from a wrong frame can still fail here.
        CheckProbes(scene.probes, frame);
        if (std::string(scene.name) == "opaque") {
            // The first texel row lands on the quad's first pixel row, unfiltered.
            EXPECT_EQ(RgbAt(frame, 16, 16), 0xFF2040u);
            // The quad runs from pixel 16 to 111 inclusive, so this is its last pixel, and 112
            // already shows the clear colour.
            EXPECT_EQ(RgbAt(frame, 111, 111), 0xFFE020u);
            // The clear colour packed: 0x33 is 51, 0x4C is 76 and 0x66 is 102.
            EXPECT_EQ(RgbAt(frame, 15, 16), 0x334C66u) << "clear colour outside";
            EXPECT_EQ(RgbAt(frame, 112, 16), 0x334C66u);
        }
    }
}

// Draws a DXT1 and a DXT5 file side by side, once uploaded as compressed blocks and once decoded
// first. Both passes are held against one golden, so the two ways must agree within the tolerance.
TEST_F(D3D9GoldenTest, BlockCompressedTexturesMatchTheirGoldens) {
    Velto::Test::ScopedFolderAccess files(Velto::Test::DataFile("lowlevel_d3d9"));
    for (bool decoded : {false, true}) {
        SCOPED_TRACE(decoded ? "decoded on upload" : "S3TC upload");
        // Set before the textures are loaded, because it chooses how they are uploaded. The
        // reported format stays the file's own in both passes.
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
        const std::vector<std::uint8_t> frame = EndFrame();
        CompareWithGolden("dxt", frame);
        // ImageMagick's reading of each file's texels, blended over the clear colour by their
        // alpha: 32 x 32 texels on 96 x 96 pixels.
        std::vector<SProbe> probes;
        for (const auto& [file, left] : {std::pair<const char*, int>{"dxt1", 16}, {"dxt5", 144}}) {
            Velto::Test::TempDir dir;
            ASSERT_EQ(Velto::Test::RunTool("convert " + Velto::Test::DataFile(std::string("lowlevel_d3d9/") + file) +
                                           ".dds -depth 8 rgba:" + dir.File("texels.rgba")),
                      0);
            const std::string texels = Velto::Test::ReadFileBytes(dir.File("texels.rgba"));
            // The loop below points straight into these bytes, so their number is checked first:
            // 32 * 32 texels of 4 bytes make 4096.
            ASSERT_EQ(texels.size(), 32u * 32u * 4u);
            for (const auto& [x, y] : {std::pair<int, int>{2, 2}, {10, 5}, {5, 12}, {27, 30}}) {
                const auto* texel = reinterpret_cast<const std::uint8_t*>(texels.data()) + (y * 32 + x) * 4;
                // A texel covers 3 x 3 pixels and the + 1 picks the middle one. Texel (2, 2) of
                // the left quad is probed at (23, 39).
                probes.push_back({left + 3 * x + 1, 32 + 3 * y + 1,
                                  Over(SRgb{double(texel[0]), double(texel[1]), double(texel[2])}, texel[3] / 255.0,
                                       kClear)});
            }
        }
        CheckProbes(probes, frame);
        renderer_->SetTexture(0, nullptr);
        // Empties the cache so that the next pass loads the files again; a texture kept from the
        // first pass would bypass the other way of uploading.
        renderer_->ClearTextureCache();
    }
    // The switch is not tied to a device, so it is put back for the tests that follow.
    SetD3D9DecodeBlockTexturesForTesting(false);
}

// Draws a picture into a target with a backup, takes the device through loss and reset, then draws
// the surviving texture into a second target and compares the two frames.
TEST_F(D3D9GoldenTest, ResetKeepsTheBackupOfARenderTexture) {
    // Enabled before the drawing, so that the frame below is the one backed up.
    ASSERT_TRUE(target_->SetBackupEnabled(true));
    BeginFrame();
    renderer_->EnableAlphaBlend(false);
    renderer_->SetTexture(0, quadrants_);
    DrawQuad(0, 0, kWidth, kHeight, 0, 0, 1, 1);
    std::vector<std::uint8_t> before = EndFrame();
    IDirect3DDevice9* device = renderer_->GetDevice();
    // While the device is lost, BeginScene is still expected to answer true although the device
    // counts as invalid; no EndScene follows that call.
    ASSERT_TRUE(SetD3D9DeviceLossForTesting(device, ED3D9DeviceLoss::Lost));
    EXPECT_TRUE(renderer_->BeginScene());
    EXPECT_FALSE(renderer_->IsDeviceValid());
    // Now the device can be reset, and the next BeginScene has to do it. That one opens a real
    // scene, so it is paired with EndScene.
    SetD3D9DeviceLossForTesting(device, ED3D9DeviceLoss::NotReset);
    ASSERT_TRUE(renderer_->BeginScene()) << "reset, reload and a scene on the default window";
    EXPECT_TRUE(renderer_->EndScene());
    EXPECT_TRUE(renderer_->IsDeviceValid());

    // The backup is an ordinary texture: draw it into the (fresh, empty) render texture's twin.
    auto copy = std::dynamic_pointer_cast<cD3D9RenderTexture>(renderer_->CreateRenderTexture(kWidth, kHeight, ""));
    ASSERT_TRUE(copy);
    auto original = target_;
    // BeginFrame and EndFrame work on target_, so the member is swapped for the copy and put back
    // once the frame has been read.
    target_ = copy;
    BeginFrame();
    renderer_->EnableAlphaBlend(false);
    renderer_->SetTexture(0, original->GetTexture());
    DrawQuad(0, 0, kWidth, kHeight, 0, 0, 1, 1);
    std::vector<std::uint8_t> after = EndFrame();
    target_ = original;
    // Compared byte for byte without a tolerance: 256 x 192 texels land on as many pixels, point
    // filtered, in white and with blending off, so nothing is rounded on the way.
    EXPECT_EQ(before, after);
}

} // namespace
} // namespace Velto
