// The frame pass: jobs, the order of calls per target and per job, the scaled
// presentation, capture, the frame-time ring and the default texture.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gfx/gfx_scene.h"
#include "gfx/image_2d.h"
#include "gfx/render_targets.h"
#include "gfx_fixture.h"

namespace Velto::Test {
namespace {

using FramePassTest = GfxRendererFixture;

// Drops what was recorded before the window first became the target, so setup calls do not disturb
// the comparison. The result is empty if the window was not selected at all.
std::vector<std::string> FrameCalls(const std::vector<std::string>& calls) {
    const auto first = std::find(calls.begin(), calls.end(), "SetRenderTarget window");
    return std::vector<std::string>(first, calls.end());
}

// Adds an active image to the scene with the given order. The order goes into the sort key and so
// decides when the image is drawn relative to others of its group.
std::shared_ptr<CGfxImage2D> Image(CGfxRenderer& renderer, const std::shared_ptr<IGfxScene2D>& scene,
                                   std::uint32_t order) {
    auto image = std::dynamic_pointer_cast<CGfxImage2D>(renderer.CreateImage2D());
    image->SetImage("__NO_TEX__");
    image->SetOrder(order);
    image->Activate();
    scene->AddObject(image);
    return image;
}

TEST_F(FramePassTest, OneTargetOneJobInTheFixedOrder) {
    MakeRenderer();
    auto scene = renderer_->CreateScene2D();
    auto image = Image(*renderer_, scene, 1);
    LowLevel().calls.clear();
    EXPECT_TRUE(renderer_->AddScene(nullptr, nullptr, scene));
    EXPECT_TRUE(renderer_->Update());
    // The whole sequence is compared, so an extra or missing call fails as well. The half-pixel
    // offset is turned on before Render and put back to 0 before EndScene.
    EXPECT_EQ(FrameCalls(LowLevel().calls),
              (std::vector<std::string>{"SetRenderTarget window", "BeginScene", "SetClearColor", "SetViewport 0 0 1024 768",
                                        "Clear 11", "SetProjTransform", "SetViewTransform", "SetCullMode 2",
                                        "SetHalfPixelOffset 1", "Render", "EnableConstantTint 0",
                                        "SetCullMode 2", "SetHalfPixelOffset 0", "EndScene"}));
    EXPECT_EQ(renderer_->TakeFrameCount(), 1);
    LowLevel().calls.clear();
    // No scene was added since the last Update, so there is no job left to run.
    EXPECT_TRUE(renderer_->Update());
    EXPECT_EQ(std::count(LowLevel().calls.begin(), LowLevel().calls.end(), "BeginScene"), 0)
        << "jobs last one frame; a target without jobs is not presented";
}

TEST_F(FramePassTest, JobsWithOneViewportMergeAndSortTogether) {
    MakeRenderer();
    auto first = renderer_->CreateScene2D();
    auto second = renderer_->CreateScene2D();
    // The scene added first holds the larger order, so drawing scene after scene would give the
    // wrong result. Only sorting the merged jobs puts the blue image first.
    auto late = Image(*renderer_, first, 9);
    auto early = Image(*renderer_, second, 3);
    late->SetColor({1, 0, 0, 1});
    early->SetColor({0, 0, 1, 1});
    renderer_->AddScene(nullptr, nullptr, first);
    renderer_->AddScene(nullptr, nullptr, second);
    LowLevel().draws.clear();
    renderer_->Update();
    ASSERT_EQ(LowLevel().draws.size(), 2u);
    // Two jobs with the same viewport share one clear. A second one would wipe out what the first
    // job had drawn.
    EXPECT_EQ(std::count(LowLevel().calls.begin(), LowLevel().calls.end(), "Clear 11"), 1);
    // The recorded colour is packed as alpha, red, green, blue, so opaque blue is 0xFF0000FF and
    // opaque red 0xFFFF0000.
    EXPECT_EQ(LowLevel().draws[0].vertices[0].diffuse, 0xFF0000FFu) << "the smaller key of the second scene first";
    EXPECT_EQ(LowLevel().draws[1].vertices[0].diffuse, 0xFFFF0000u);
}

TEST_F(FramePassTest, JobWithoutA2DSceneDrawsNothingAndDoesNotClear) {
    MakeRenderer();
    auto plain = std::make_shared<CGfxScene>();
    LowLevel().calls.clear();
    renderer_->AddScene(nullptr, nullptr, plain);
    renderer_->Update();
    // Matches by the start of the call, so a clear with other flags than 11 would be counted too.
    EXPECT_EQ(std::count_if(LowLevel().calls.begin(), LowLevel().calls.end(),
                            [](const std::string& call) { return call.rfind("Clear", 0) == 0; }),
              0);
    // An empty list of scenes makes no job and is answered with false.
    EXPECT_FALSE(renderer_->AddScenes(nullptr, nullptr, {}));
}

TEST_F(FramePassTest, GreyScaleFlagTintsTheMainList) {
    MakeRenderer();
    auto scene = renderer_->CreateScene2D();
    auto image = Image(*renderer_, scene, 1);
    renderer_->EnableFlags(GfxFlagGreyScale);
    renderer_->AddScene(nullptr, nullptr, scene);
    LowLevel().calls.clear();
    renderer_->Update();
    renderer_->DisableFlags(GfxFlagGreyScale);
    const auto& calls = LowLevel().calls;
    const auto tint = std::find(calls.begin(), calls.end(), "EnableConstantTint 1");
    // Has to hold before the positions are compared, because a missing tint would be found at the
    // end of the list.
    ASSERT_NE(tint, calls.end());
    EXPECT_LT(tint - calls.begin(), std::find(calls.begin(), calls.end(), "Render") - calls.begin());
}

TEST(FramePassProjection, RotationsTurnAboutTheTargetCentre) {
    struct Case {
        int rotation;
        float x, y;
        float expectedX, expectedY;
    };
    // Points of a 200 x 100 target in clip space; the quarter turns take the top left to another corner.
    const Case cases[] = {{0, 0, 0, -1, 1},      {0, 200, 100, 1, -1},  {1, 0, 0, -1, -1},
                          {2, 0, 0, 1, -1},      {3, 0, 0, 1, 1},     {7, 3, 4, 3, 4}};
    for (const Case& c : cases) {
        // Points are row vectors, so the translation sits in elements 12 and 13. Without rotation
        // (200, 100) goes to (1, -1), since y points down in the target and up in clip space.
        // Rotation 7 is outside 0 to 3 and leaves the point (3, 4) as it is.
        const Matrix4x4 m = BuildTargetProjection(200, 100, c.rotation);
        const float x = c.x * m.m[0] + c.y * m.m[4] + m.m[12];
        const float y = c.x * m.m[1] + c.y * m.m[5] + m.m[13];
        EXPECT_NEAR(x, c.expectedX, 1e-5f) << c.rotation;
        EXPECT_NEAR(y, c.expectedY, 1e-5f) << c.rotation;
    }
}

TEST(FramePassScaling, DesignPictureFitsTheScreen) {
    struct Case {
        int designWidth, designHeight, width, height;
        bool keepAspect;
        int fittedWidth, fittedHeight;
    };
    const Case cases[] = {
        {1024, 768, 1280, 720, true, 960, 720},
        {1024, 768, 1024, 1280, true, 1024, 768},
        {1366, 768, 1024, 768, false, 1366, 768},
        {1366, 768, 1280, 1024, false, static_cast<int>(1024 * (1366.0f / 768.0f) * 1.25f / 1.333333f + 0.5f), 1024},
        {1024, 768, 1280, 720, false, 1280, 720},
    };
    // With the aspect kept, 1024 x 768 on 1280 x 720 is limited by the height: 720 * 1024 / 768 =
    // 960. Without it the width may exceed the screen, as in the third case, where 1366 stays on a
    // screen 1024 wide. The computed width of the fourth case comes to about 1708.
    for (const Case& c : cases) {
        const SScaledPresentation fitted = FitDesignSize(c.designWidth, c.designHeight, c.width, c.height, c.keepAspect);
        EXPECT_EQ(fitted.width, c.fittedWidth) << c.designWidth << " on " << c.width << "x" << c.height;
        EXPECT_EQ(fitted.height, c.fittedHeight) << c.designWidth << " on " << c.width << "x" << c.height;
    }
}

TEST_F(FramePassTest, PresentationThroughTheDesignTextureLetterBoxes) {
    MakeRenderer(0, true);
    // The design size is 1024 x 768 and the last pair is the screen, 1280 x 720. The differing
    // shapes are what leaves bars at the sides.
    renderer_->SetSizes(1024, 768, 1024, 768, 1280, 720);
    auto scene = renderer_->CreateScene2D();
    auto image = Image(*renderer_, scene, 1);
    renderer_->AddScene(nullptr, nullptr, scene);
    LowLevel().calls.clear();
    LowLevel().draws.clear();
    renderer_->Update();
    const auto& calls = LowLevel().calls;
    const auto texture = std::find(calls.begin(), calls.end(), "SetRenderTarget texture");
    const auto window = std::find(calls.begin(), calls.end(), "SetRenderTarget window");
    ASSERT_NE(texture, calls.end());
    ASSERT_NE(window, calls.end());
    EXPECT_LT(texture, window) << "the design texture is drawn before the window";
    // The first draw is the image into the design texture, the second is that texture onto the
    // window.
    ASSERT_EQ(LowLevel().draws.size(), 2u);
    const SRecordedDraw& screen = LowLevel().draws[1];
    EXPECT_EQ(screen.textures[0], "__FS_TEX__");
    EXPECT_EQ(screen.world.m[0], 960.0f);
    EXPECT_EQ(screen.world.m[5], 720.0f);
    // The bars share the width that is left over: (1280 - 960) / 2 = 160.
    EXPECT_EQ(screen.world.m[12], 160.0f);
    EXPECT_EQ(screen.srcBlend, BlendOne) << "the design picture is copied opaque";
}

TEST_F(FramePassTest, CaptureOnlyForTheDesignTexture) {
    MakeRenderer(0, true);
    auto scene = renderer_->CreateScene2D();
    auto image = Image(*renderer_, scene, 1);
    auto other = renderer_->CreateRenderTexture("other", 64, 64, 0);
    ASSERT_TRUE(other->Create());
    renderer_->RequestCapture();
    // This frame has a job for another texture and none for the design texture, so the capture
    // request has to stay pending.
    renderer_->AddScene(other, nullptr, scene);
    other->RequestRender();
    LowLevel().calls.clear();
    renderer_->Update();
    EXPECT_EQ(std::count(LowLevel().calls.begin(), LowLevel().calls.end(), "CaptureFrame"), 0);
    renderer_->AddScene(nullptr, nullptr, scene);
    renderer_->Update();
    // The request made two frames earlier is served here. The calls are not cleared between these
    // frames, so the count must still be 1 after the third one.
    EXPECT_EQ(std::count(LowLevel().calls.begin(), LowLevel().calls.end(), "CaptureFrame"), 1);
    EXPECT_EQ(std::count(LowLevel().calls.begin(), LowLevel().calls.end(), "PaintCapturedFrame"), 1);
    renderer_->AddScene(nullptr, nullptr, scene);
    renderer_->Update();
    EXPECT_EQ(std::count(LowLevel().calls.begin(), LowLevel().calls.end(), "CaptureFrame"), 1) << "cleared";
}

TEST_F(FramePassTest, FrameTimeRingWrapsAt200) {
    MakeRenderer();
    // Update moves the ring on even when no scene was added. After 199 calls the index is 199, the
    // last of 200 places, and the next call takes it back to 0.
    for (int frame = 0; frame < 199; ++frame)
        renderer_->Update();
    EXPECT_EQ(renderer_->GetFrameTimeIndex(), 199);
    renderer_->Update();
    EXPECT_EQ(renderer_->GetFrameTimeIndex(), 0);
}

TEST(DefaultTexture, FirstRowsMatchTheHandComputedPattern) {
    const std::vector<std::uint32_t> pixels = BuildDefaultTexturePixels();
    // The texture is 32 x 32, so the pixel in row r and column c is at r * 32 + c.
    ASSERT_EQ(pixels.size(), 1024u);
    // B: 0xFFFF4C4C, C: 0xFF4CFF4C, D: 0, A: 0xFF7F00CC.
    const std::uint32_t B = 0xFFFF4C4Cu, C = 0xFF4CFF4Cu, D = 0, A = 0xFF7F00CCu;
    const std::uint32_t row0[8] = {D, C, B, C, B, D, B, C};
    const std::uint32_t row3[8] = {C, B, A, B, C, B, A, D};
    for (int j = 0; j < 8; ++j) {
        EXPECT_EQ(pixels[j], row0[j]) << "row 0 column " << j;
        EXPECT_EQ(pixels[3 * 32 + j], row3[j]) << "row 3 column " << j;
    }
    EXPECT_EQ(pixels[2 * 32 + 2], B) << "row 2 is the pattern's empty row";
    // Row 10 is 7 + 3, so it must show the same as row 3, where column 2 is A.
    EXPECT_EQ(pixels[10 * 32 + 2], A) << "the pattern repeats every 7 rows";
    EXPECT_EQ(pixels[31 * 32 + 4], D);
}

} // namespace
} // namespace Velto::Test
