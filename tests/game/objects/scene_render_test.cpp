// 2D scenes drawn by the real renderer: the engine core on the Direct3D 9 back end over
// OpenGL (headless on Mesa), a hierarchy whose owner reports a 256 x 192 screen, and a wide
// scene whose background is the demo's ImageMagick picture. Each frame read back equals a
// reviewed golden in tests/data/scene; VELTO_WRITE_GOLDENS=1 writes them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Source/LowLevel/DirectX9/d3d9_renderer_target.h"
#include "core/kyve_interface.h"
#include "core/platform_helpers.h"
#include "core/service_creators.h"
#include "core/utf8.h"
#include "engine/engine_core.h"
#include "gfx/gfx_renderer.h"
#include "gfx/render_targets.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "reflection/field_property.h"
#include "scene/wide_scene_2d.h"
#include "support/golden_frames.h"
#include "support/scene_owner_double.h"
#include "support/test_support.h"

namespace Velto::Test {
namespace scene_render {
namespace {

constexpr int kTolerance = 2;

class SceneRenderTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(RunTool("cp -r '" VELTO_DEMO_DIR "/.' '" + dir_.Path().string() + "/'"), 0);
        if (const char* old = std::getenv("XDG_DATA_HOME"))
            savedDataHome_ = old;
        setenv("XDG_DATA_HOME", dir_.File("data").c_str(), 1);
        SetModulePathOverride(Utf8ToWide(dir_.File("velto_game")));
        GetServiceCreators() = SServiceCreators{};
    }

    void TearDown() override {
        card_.reset();
        scene_.reset();
        if (hierarchy_)
            hierarchy_->Clear();
        hierarchy_.reset();
        renderer_.reset();
        DestroyEngineCore();
        GetServiceCreators() = SServiceCreators{};
        SetModulePathOverride(u"");
        if (host_.window)
            DestroyWindow(host_.window);
        if (savedDataHome_.empty())
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", savedDataHome_.c_str(), 1);
    }

    // False (the test skips) without a video driver or an OpenGL 3.3 device. The screen
    // resolution is the scenes' reference size.
    bool Start(const vec2& screen) {
        host_.window = CreateSdlWindow("scene", 256, 192, false);
        if (!host_.window)
            return false;
        host_.width = 256;
        host_.height = 192;
        SEngineStartupInfo startup;
        startup.host = &host_;
        startup.rendererType = "Direct3D9";
        IKyve* core = CreateEngineCore(startup);
        EXPECT_TRUE(core);
        if (!core)
            return false;
        renderer_ = std::dynamic_pointer_cast<CGfxRenderer>(core->GetRenderer());
        if (!renderer_ || !renderer_->GetRenderer() || renderer_->GetRenderer()->GetRendererType() != 0)
            return false;
        renderer_->SetSizes(256, 192, 256, 192, 256, 192);
        hierarchy_ = std::static_pointer_cast<CHierarchy>(core->CreateHierarchy(false, false));
        owner_->screen = screen;
        owner_->game = screen;
        owner_->native = vec2{1024.0f, 768.0f};
        owner_->Own(*hierarchy_);
        scene_ = std::dynamic_pointer_cast<CWideScene2D>(hierarchy_->NewObject("Scene", "CWideScene2D", nullptr));
        EXPECT_TRUE(scene_);
        if (!scene_)
            return false;
        scene_->AuthoredZoomOptions().maxZoom = 1;
        scene_->AuthoredZoomOptions().maxZoomFactor = 4.0f;
        scene_->FitRuntimeZoomOptions();
        hierarchy_->Activate();
        scene_->FindProperty("Background Texture", "")->SetString("background.png");
        EXPECT_TRUE(scene_->GetBackgroundImage());
        return scene_->GetBackgroundImage() != nullptr;
    }

    // A 2D object drawing the title card, at the position in its scene's units.
    std::shared_ptr<CHierarchyObject2D> AddCard(const std::shared_ptr<CHierarchyObject>& parent, const vec2& position) {
        auto card = std::dynamic_pointer_cast<CHierarchyObject2D>(
            hierarchy_->NewObject("Card", "CHierarchyObject2D", parent));
        card->SetWidth(400.0f);
        card->SetHeight(120.0f);
        card->SetPosition(position);
        auto image = std::dynamic_pointer_cast<IGfxImage2D>(card->CreateImage2D());
        EXPECT_TRUE(image);
        if (image) {
            image->SetImage("title_card.png");
            image->SetSize(400.0f, 120.0f);
        }
        return card;
    }

    SFrame RenderWindow() {
        hierarchy_->Update(0.0f);
        hierarchy_->Render();
        const std::shared_ptr<IRenderer> lowLevel = CGfxRenderer::GetLowLevelRenderer();
        return ReadFrame(lowLevel ? dynamic_cast<cD3D9RenderTarget*>(lowLevel->GetDefaultRenderTarget().get())
                                  : nullptr);
    }

    void ExpectGolden(const SFrame& frame, const std::string& name) {
        ExpectGoldenFrame(frame, DataFile("scene/" + name + "_256x192.png"), dir_.File("frame.rgba"), name,
                          kTolerance);
    }

    TempDir dir_;
    WindowHost host_;
    std::string savedDataHome_;
    std::shared_ptr<CGfxRenderer> renderer_;
    std::shared_ptr<CHierarchy> hierarchy_;
    std::shared_ptr<SceneOwnerDouble> owner_ = MakeSceneOwner();
    std::shared_ptr<CWideScene2D> scene_;
    std::shared_ptr<CHierarchyObject2D> card_;
};

TEST_F(SceneRenderTest, AWideSceneDrawsItsBackgroundAndZoomsIntoARectangle) {
    if (!Start({256.0f, 192.0f}))
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    card_ = AddCard(scene_, {312.0f, 324.0f});
    const SFrame whole = RenderWindow();
    ASSERT_EQ(whole.width, 256);
    ExpectGolden(whole, "wide_background");

    // The right half of the top half, over the whole target.
    scene_->ZoomToRect({512.0f, 0.0f, 1024.0f, 384.0f}, 0.0f, true);
    EXPECT_EQ(scene_->GetCameraSize().x, 512.0f);
    const SFrame zoomed = RenderWindow();
    ExpectGolden(zoomed, "zoomed_rect");
    // Its top-left pixel is the scene's (512, 0), which the whole frame shows at (128, 0).
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(zoomed.rgba[channel], whole.rgba[128 * 4 + channel], 3);

    // The second background takes the first's place.
    scene_->FindProperty("Alternative Background", "")->SetString("title_card.png");
    scene_->ToggleBackground();
    EXPECT_EQ(scene_->GetCurrentBackground(), 1);
    scene_->ToggleBackground();
    ExpectGolden(RenderWindow(), "zoomed_rect");
}

TEST_F(SceneRenderTest, ANestedSceneDrawsWithItsOwnCamera) {
    if (!Start({256.0f, 192.0f}))
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    const auto inset = std::dynamic_pointer_cast<CBaseScene2D>(hierarchy_->NewObject("Inset", "CBaseScene2D", scene_));
    ASSERT_TRUE(inset);
    EXPECT_EQ(inset->GetParentScene(), scene_);
    // Half the outer scale: the card is drawn at a quarter of its size in screen units.
    inset->MoveCameraTo({-200.0f, -100.0f}, {2048.0f, 1536.0f}, 0.0f);
    card_ = AddCard(inset, {0.0f, 0.0f});
    ExpectGolden(RenderWindow(), "nested");
    // Leaving the outer scene takes the inset's drawables out of its frame.
    ASSERT_TRUE(hierarchy_->ReparentObject(inset, hierarchy_->GetRoot(), false));
    EXPECT_EQ(inset->GetParentScene(), nullptr);
}

TEST_F(SceneRenderTest, TheRenderTextureAtDownscale2) {
    if (!Start({512.0f, 384.0f}))
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    card_ = AddCard(scene_, {312.0f, 324.0f});
    scene_->FindProperty("Render Texture Name", "")->SetString("scene_texture");
    scene_->SetRenderTextureDownscale(2);
    RenderWindow();
    const std::shared_ptr<IGfxRenderTexture> texture = CBaseScene2D::GetRenderTexture();
    ASSERT_TRUE(texture);
    EXPECT_EQ(*texture->GetName(), "scene_texture");
    EXPECT_EQ(texture->GetWidth(), 256u);
    EXPECT_EQ(texture->GetHeight(), 192u);
    auto* gfxTexture = dynamic_cast<CGfxRenderTexture*>(texture.get());
    ASSERT_TRUE(gfxTexture);
    const SFrame frame = ReadFrame(dynamic_cast<cD3D9RenderTarget*>(gfxTexture->GetLowLevelTarget().get()));
    ExpectGolden(frame, "render_texture");
    // The same picture as the window at the smaller reference size, up to filtering.
    int width = 0, height = 0;
    const std::vector<std::uint8_t> window = DecodePng(DataFile("scene/wide_background_256x192.png"), width, height);
    ASSERT_EQ(window.size(), frame.rgba.size());
    EXPECT_LT(Compare(frame.rgba, window, 256).mean, 1.0);
}

} // namespace
} // namespace scene_render
} // namespace Velto::Test
