// The shapes, the wide image and the particles through the graphics renderer on
// the Direct3D 9 back end over the OpenGL device (headless on Mesa), read back
// from the main window and compared with reviewed PNGs in tests/data/gfx_drawables.
// The pictures are made by ImageMagick in the test; the wide image also agrees with
// ImageMagick's own placing of its pieces. VELTO_WRITE_GOLDENS=1 writes the PNGs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "Source/LowLevel/DirectX9/d3d9_base_renderer.h"
#include "Source/LowLevel/DirectX9/d3d9_renderer.h"
#include "Source/LowLevel/DirectX9/d3d9_renderer_target.h"
#include "Source/LowLevel/Null/null_renderer.h"
#include "atlas_file.h"
#include "core/host.h"
#include "gfx/custom_2d.h"
#include "gfx/gfx_renderer.h"
#include "gfx/gfx_scene.h"
#include "gfx/particle_emitter_2d.h"
#include "gfx/wide_image_2d.h"
#include "io/kyve_atlas_manager.h"
#include "io/png_decoder.h"
#include "platform/win32/win32_window.h"
#include "support/fake_data_files.h"
#include "support/gfx_file_access_double.h"
#include "support/null_engine_core.h"
#include "support/golden_frames.h"
#include "support/test_support.h"

namespace Velto::Test {
namespace drawables_golden {
namespace {

constexpr int kWidth = 256;
constexpr int kHeight = 192;
// Largest difference from a stored picture that still passes.
constexpr int kTolerance = 2;

// Gives the renderer the test's window and a fixed client size. The handle is null until SetUp has
// created the window.
class WindowHost final : public IHost {
public:
    HWND window = nullptr;
    HWND GetWindowHandle() override { return window; }
    int GetClientWidth() override { return kWidth; }
    int GetClientHeight() override { return kHeight; }
};

// The manager is built from the three fakes, so it is declared last: they are constructed before
// it and destroyed after it.
struct Atlases {
    FakeConfig config;
    FakeLoadInfo loadInfo;
    FakeDataFiles files;
    CKyveAtlasManager manager{config, loadInfo, files};
};


// Gives each test its own window, renderer and 2D scene. A test writes its pictures, adds
// drawables, renders one frame and compares the bytes read back. Without a video driver or a
// suitable device the test is skipped rather than failed.
class DrawablesGoldenTest : public testing::Test {
protected:
    void SetUp() override {
        host_.window = CreateSdlWindow("drawables", kWidth, kHeight, false);
        if (!host_.window)
            GTEST_SKIP() << "no video driver";
        ASSERT_TRUE(LoadD3D9ModuleForRenderer());
        // Installed before CreateGfxRenderer, which obtains its low-level renderer through it.
        // Type 255 gets the null renderer and other types get the Direct3D 9 one.
        CGfxRenderer::SetLowLevelFactory([](int type) -> std::shared_ptr<IRenderer> {
            if (type == 255)
                return std::make_shared<cNullRenderer>();
            return std::make_shared<cD3D9Renderer>();
        });
        // This shared_ptr points at the manager but shares ownership of the whole Atlases struct,
        // so the fakes the manager uses live as long as the core holds it.
        core_.atlases = std::shared_ptr<IKyveAtlasManager>(atlases_, &atlases_->manager);
        renderer_ = CreateGfxRenderer(&host_, &core_, 0, false);
        ASSERT_TRUE(renderer_);
        // The renderer can exist without the requested back end, so the type is checked as well.
        // Anything but type 0 would not give pictures worth comparing.
        if (!renderer_->GetRenderer() || renderer_->GetRenderer()->GetRendererType() != 0)
            GTEST_SKIP() << "no OpenGL 3.3 device";
        // All three size pairs are equal, so the coordinates in the tests can be read as pixels of
        // the frame.
        renderer_->SetSizes(kWidth, kHeight, kWidth, kHeight, kWidth, kHeight);
        scene_ = renderer_->CreateScene2D();
    }

    // GoogleTest also runs this after SetUp has skipped, so the renderer and the window may be
    // null. Drawables and scene are released before the renderer shuts down, and the window it
    // presents to goes last. The factory is static and has to be reset, or the next test would
    // inherit it.
    void TearDown() override {
        drawables_.clear();
        scene_.reset();
        if (renderer_)
            renderer_->Shutdown();
        renderer_.reset();
        CGfxRenderer::SetLowLevelFactory(nullptr);
        if (host_.window)
            DestroyWindow(host_.window);
    }

    // Writes one picture with ImageMagick into the folder that access_ opens for reading, so a
    // test can then name it without a path. Call it before the image is set on a drawable.
    void Picture(const std::string& arguments, const std::string& name) {
        ASSERT_EQ(RunTool("convert " + arguments + " -depth 8 '" + dir_.File(name) + "'"), 0) << name;
    }

    // Activates the drawable, puts it in the scene and keeps a reference until TearDown. The
    // concrete type is returned so the test can go on to set up what is special to it.
    template <class Drawable>
    std::shared_ptr<Drawable> Add(std::shared_ptr<Drawable> drawable) {
        drawable->Activate();
        scene_->AddObject(drawable);
        drawables_.push_back(drawable);
        return drawable;
    }

    // One frame of the scene, as R, G, B, 255 bytes from the top row.
    std::vector<std::uint8_t> RenderFrame() {
        // A job lasts one frame, so the scene is handed over again for each call. The null target
        // stands for the main window.
        renderer_->AddScene(nullptr, nullptr, scene_);
        EXPECT_TRUE(renderer_->Update());
        auto* target = dynamic_cast<cD3D9RenderTarget*>(renderer_->GetRenderer()->GetDefaultRenderTarget().get());
        // An empty result means that nothing could be read. ExpectGolden reports it through its
        // size check.
        if (!target)
            return {};
        std::vector<std::uint8_t> bgrx(static_cast<std::size_t>(kWidth) * kHeight * 4);
        if (!target->ReadPixels(bgrx.data(), static_cast<int>(bgrx.size())))
            return {};
        std::vector<std::uint8_t> rgba(bgrx.size());
        // The back end delivers blue, green, red and an unused byte. Red and blue change places,
        // and the fourth byte becomes 255 so that it matches an opaque PNG.
        for (std::size_t i = 0; i < bgrx.size(); i += 4) {
            rgba[i] = bgrx[i + 2];
            rgba[i + 1] = bgrx[i + 1];
            rgba[i + 2] = bgrx[i];
            rgba[i + 3] = 255;
        }
        return rgba;
    }

    // Compares a frame with its stored picture or, when VELTO_WRITE_GOLDENS is exactly "1", writes
    // that picture instead and compares nothing.
    void ExpectGolden(const std::string& name, const std::vector<std::uint8_t>& rgba) {
        ASSERT_EQ(rgba.size(), static_cast<std::size_t>(kWidth) * kHeight * 4) << "nothing read back";
        const std::string golden = DataFile("gfx_drawables/" + name + ".png");
        const char* write = std::getenv("VELTO_WRITE_GOLDENS");
        if (write && std::string(write) == "1") {
            const std::string raw = dir_.File("frame.rgba");
            WriteFileBytes(raw, std::string(rgba.begin(), rgba.end()));
            // Raw bytes carry no header, so the size and depth have to be given on the command
            // line.
            ASSERT_EQ(RunTool("convert -size " + std::to_string(kWidth) + "x" + std::to_string(kHeight) +
                              " -depth 8 rgba:" + raw + " -strip " + golden),
                      0);
            return;
        }
        int width = 0, height = 0;
        const std::vector<std::uint8_t> expected = DecodePng(golden, width, height);
        // Both sizes are checked before Compare, which is given one width for the two pictures.
        ASSERT_EQ(width, kWidth) << golden;
        ASSERT_EQ(height, kHeight) << golden;
        const SDifference difference = Compare(rgba, expected, kWidth);
        EXPECT_LE(difference.worst, kTolerance) << name << ": at (" << difference.worstX << ", " << difference.worstY << ")";
    }

    // Packs a pixel as 0xRRGGBB and leaves out the fourth byte, so the black clear colour reads as
    // 0. The pixel (20, 100) starts at byte (100 * 256 + 20) * 4 = 102480. The frame must not be
    // empty.
    static std::uint32_t RgbAt(const std::vector<std::uint8_t>& rgba, int x, int y) {
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * kWidth + x) * 4];
        return static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
    }

    // Declared before access_, which is built from its path, so the folder also outlives the
    // access to it.
    TempDir dir_;
    ScopedFolderAccess access_{dir_.Path()};
    WindowHost host_;
    std::shared_ptr<Atlases> atlases_ = std::make_shared<Atlases>();
    NullEngineCore core_;
    std::shared_ptr<CGfxRenderer> renderer_;
    std::shared_ptr<IGfxScene2D> scene_;
    std::vector<std::shared_ptr<IGfxObject2D>> drawables_;
};

TEST_F(DrawablesGoldenTest, TexturedQuadWithASecondTextureAndAnAlphaCompanion) {
    // The first texture is an atlas member, so its page may have an "_alpha" companion: a
    // vertical ramp of opacity. The second is a checkerboard laid over it twice.
    Picture("-size 64x64 gradient:orange-navy -rotate 90", "page.png");
    // The page finds its companion by name, page.png with page_alpha.png. Copying the grey ramp
    // into the alpha channel makes the top opaque and the bottom transparent.
    Picture("-size 64x64 gradient:white-black -alpha copy", "page_alpha.png");
    Picture("-size 32x32 pattern:checkerboard -fill white -opaque white", "checker.png");
    // The four numbers after a member's name are its left, right, top and bottom edges on the
    // page, so quad.png covers the whole 64 x 64 page.
    atlases_->files.Add("atlas.veltoatlas", AtlasFileBytes({{"page.png", 64, 64, {{"quad.png", 0, 64, 0, 64}}}}));
    ASSERT_TRUE(atlases_->manager.ReadBinaryAtlas("atlas.veltoatlas"));

    auto shape = Add(std::dynamic_pointer_cast<CGfxCustom2D>(renderer_->CreateCustom2D()));
    shape->SetImage("quad.png");
    shape->SetSecondImage("checker.png");
    shape->SetSecondTextureEnabled(true);
    shape->SetSecondColorOp(StageModulate);
    shape->SetSecondAlphaOp(StageModulate);
    shape->BeginBuild(kGfxShapeTriangles);
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const color tints[4] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {0.5f, 1, 0.5f, 1}, {1, 1, 1, 1}};
    for (int i = 0; i < 4; ++i) {
        // The unit corners are scaled by 160 and moved by (48, 16), so the quad covers x 48 to 208
        // and y 16 to 176. Each vertex gets its own colour and one coordinate for each texture.
        shape->AddVertex(48 + corners[i][0] * 160, 16 + corners[i][1] * 160);
        shape->AddColor(tints[i]);
        shape->AddTexCoord(corners[i][0], corners[i][1]);
        // Coordinates up to 2 run past the texture's edge, which repeats the checkerboard twice in
        // each direction.
        shape->AddSecondTexCoord(corners[i][0] * 2, corners[i][1] * 2);
    }
    shape->AddQuad(0, 1, 2, 3);
    ASSERT_TRUE(shape->EndBuild());
    const std::vector<std::uint8_t> frame = RenderFrame();
    ExpectGolden("custom_two_textures", frame);
    // A failed ASSERT inside ExpectGolden leaves that helper but not this test, so the frame is
    // checked again before RgbAt indexes into it.
    ASSERT_FALSE(frame.empty());
    // Outside the quad the clear colour; near the bottom the companion makes the quad transparent.
    EXPECT_EQ(RgbAt(frame, 20, 100), 0u);
    // Row 174 lies about 0.99 of the way down the quad, where the ramp leaves almost no opacity,
    // so red stays below 0x10. Row 20 is near the opaque top and must show something.
    EXPECT_LT(RgbAt(frame, 128, 174) & 0xFF0000u, 0x100000u);
    EXPECT_GT(RgbAt(frame, 128, 20), 0u);
}

TEST_F(DrawablesGoldenTest, LineListShape) {
    // A plain white texture leaves the vertex colours unchanged when it is multiplied with them.
    Picture("-size 4x4 xc:white", "white.png");
    auto shape = Add(std::dynamic_pointer_cast<CGfxCustom2D>(renderer_->CreateCustom2D()));
    shape->SetImage("white.png");
    shape->BeginBuild(kGfxShapeLines);
    // A star of twelve spokes from the centre, each from its own colour to white.
    constexpr int kSpokes = 12;
    for (int spoke = 0; spoke < kSpokes; ++spoke) {
        const float angle = static_cast<float>(spoke) * 6.2831853f / kSpokes;
        shape->AddVertex(128.0f, 96.0f);
        shape->AddVertex(128.0f + 80.0f * std::cos(angle), 96.0f + 80.0f * std::sin(angle));
        // The remainder picks the strong channel: spokes 0, 3, 6 and 9 are red, the next of each
        // three green, then blue.
        shape->AddColor({spoke % 3 == 0 ? 1.0f : 0.2f, spoke % 3 == 1 ? 1.0f : 0.2f, spoke % 3 == 2 ? 1.0f : 0.2f, 1});
        shape->AddColor({1, 1, 1, 1});
        // Each spoke has two vertices of its own, so spoke 5 uses indices 10 and 11. The 24
        // indices make the 12 primitives checked below.
        shape->AddIndex(static_cast<std::uint16_t>(2 * spoke));
        shape->AddIndex(static_cast<std::uint16_t>(2 * spoke + 1));
    }
    ASSERT_TRUE(shape->EndBuild());
    EXPECT_EQ(shape->GetPrimitiveCount(), 12u);
    const std::vector<std::uint8_t> frame = RenderFrame();
    ExpectGolden("custom_lines", frame);
    ASSERT_FALSE(frame.empty());
    EXPECT_EQ(RgbAt(frame, 10, 10), 0u) << "only the lines are drawn";
}

TEST_F(DrawablesGoldenTest, WideImageFromThreeAtlasPiecesEqualsImageMagicksMontage) {
    // Left 60, centre 70 and right 50 pixels wide: a picture of 176 x 40 with 2-pixel overlaps.
    Picture("-size 40x60 gradient:red-yellow -rotate 90", "left.png");
    Picture("-size 70x40 pattern:checkerboard -fill teal -opaque black", "center.png");
    Picture("-size 40x50 gradient:blue-lime -rotate 90", "right.png");
    ASSERT_EQ(RunTool("convert '" + dir_.File("left.png") + "' '" + dir_.File("center.png") + "' '" +
                      dir_.File("right.png") + "' +append -depth 8 '" + dir_.File("sheet.png") + "'"),
              0);
    // The pieces lie side by side on a sheet of 60 + 70 + 50 = 180 pixels. The drawable is given
    // the bare name wide.png and finds them by the suffixes _left, _center and _right.
    atlases_->files.Add("atlas.veltoatlas", AtlasFileBytes({{"sheet.png",
                                                             180,
                                                             40,
                                                             {{"wide.png_left", 0, 60, 0, 40},
                                                              {"wide.png_center", 60, 130, 0, 40},
                                                              {"wide.png_right", 130, 180, 0, 40}}}}));
    ASSERT_TRUE(atlases_->manager.ReadBinaryAtlas("atlas.veltoatlas"));

    auto image = Add(std::dynamic_pointer_cast<CGfxWideImage2D>(renderer_->CreateWideImage2D()));
    image->SetImage("wide.png");
    // Two overlaps of 2 pixels come off the sum of the widths: 180 - 4 = 176.
    ASSERT_EQ(image->GetImageWidth(), 176.0f);
    image->SetSize(176.0f, 40.0f);
    Matrix4 at;
    // Elements 12 and 13 hold the translation, so the top left corner of the image lands on (40,
    // 76).
    at.m[12] = 40.0f;
    at.m[13] = 76.0f;
    image->SetMatrix(at);
    const std::vector<std::uint8_t> frame = RenderFrame();
    ExpectGolden("wide_image_three_pieces", frame);

    // ImageMagick places the pieces as the drawable does: left, right, then the centre over both overlaps.
    const std::string placed = dir_.File("placed.png");
    // The centre starts at 40 + 60 - 2 = 98 and the right piece at 98 + 70 - 2 = 166, so the
    // picture ends at 216 = 40 + 176.
    ASSERT_EQ(RunTool("convert -size 256x192 xc:black '" + dir_.File("left.png") + "' -geometry +40+76 -composite '" +
                      dir_.File("right.png") + "' -geometry +166+76 -composite '" + dir_.File("center.png") +
                      "' -geometry +98+76 -composite -alpha off -depth 8 '" + placed + "'"),
              0);
    int width = 0, height = 0;
    const std::vector<std::uint8_t> expected = DecodePng(placed, width, height);
    // Also stops the test when the frame could not be read back and is empty.
    ASSERT_EQ(expected.size(), frame.size());
    const SDifference difference = Compare(frame, expected, kWidth);
    EXPECT_LE(difference.worst, 3) << "against ImageMagick at (" << difference.worstX << ", " << difference.worstY << ")";
}

TEST_F(DrawablesGoldenTest, TwoHundredAdditiveParticles) {
    // The gradient goes into the alpha channel first and the colour is painted white afterwards.
    // In the other order the spark would lose its soft edge.
    Picture("-size 16x16 radial-gradient:white-black -alpha copy -fill white -colorize 100", "spark.png");
    auto emitter = Add(std::dynamic_pointer_cast<CGfxParticleEmitter2D>(renderer_->CreateParticleEmitter2D()));
    emitter->SetImage("spark.png");
    // Overlapping particles add up in this mode, so the crowded middle of the spiral becomes
    // brighter.
    emitter->SetBlendMode(GfxBlendAdditive);
    std::vector<SGfxParticle> particles(200);
    // A spiral: positions, sizes, turns and colours from the index alone.
    for (std::size_t i = 0; i < particles.size(); ++i) {
        SGfxParticle& particle = particles[i];
        const float t = static_cast<float>(i);
        // The radius grows by 0.4 per particle to 79.6 at index 199. With half the diagonal of the
        // largest particle, about 12.6, the spiral still fits the 192 rows.
        particle.x = 128.0f + 0.4f * t * std::cos(t * 0.3f);
        particle.y = 96.0f + 0.4f * t * std::sin(t * 0.3f);
        particle.width = 6.0f + static_cast<float>(i % 5) * 2.0f;
        particle.height = particle.width * 1.5f;
        particle.angle = t * 0.1f;
        // Cycles of 7, 3 and 11 for the channels and 5 for the size keep neighbours different. Red
        // runs from 0.3 to 1.0, green from 0.2 to 0.7 and blue from 1.0 down to 0.2.
        particle.red = 0.3f + 0.7f * static_cast<float>(i % 7) / 6.0f;
        particle.green = 0.2f + 0.5f * static_cast<float>(i % 3) / 2.0f;
        particle.blue = 1.0f - 0.8f * static_cast<float>(i % 11) / 10.0f;
        particle.alpha = 0.8f;
    }
    emitter->SetParticles(particles);
    const std::vector<std::uint8_t> frame = RenderFrame();
    ExpectGolden("particles_additive", frame);
    ASSERT_FALSE(frame.empty());
    EXPECT_EQ(RgbAt(frame, 2, 2), 0u);
}

} // namespace
} // namespace drawables_golden
} // namespace Velto::Test
