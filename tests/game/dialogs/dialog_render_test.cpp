// A full-screen dialog with its screen background drawn by the real renderer: the engine
// core on the Direct3D 9 back end over OpenGL (headless on Mesa), a scene whose picture
// fills the 256 x 192 window and a white dialog over it. While the dialog fades in the scene
// shows through the dimmed background; once it is fully shown only the background and the
// dialog are drawn; from the first frame of the fade-out the scene is drawn again. Each frame
// read back equals a reviewed golden in tests/data/dialogs (VELTO_WRITE_GOLDENS=1 writes
// them), and its pixels are checked against the pictures' own colours.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Source/LowLevel/DirectX9/d3d9_renderer_target.h"
#include "core/kyve_interface.h"
#include "core/platform_helpers.h"
#include "core/service_creators.h"
#include "core/utf8.h"
#include "engine/engine_core.h"
#include "game/dialogs/dialog.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy.h"
#include "reflection/field_property.h"
#include "scene/base_scene_2d.h"
#include "support/golden_frames.h"
#include "support/scene_owner_double.h"
#include "support/test_support.h"
#include "widgets/panel.h"

namespace Velto::Test {
namespace {

constexpr int kTolerance = 2;
// The sky of the demo's background picture, "#6FA8DC", at its top left.
constexpr int kSky[3] = {0x6F, 0xA8, 0xDC};

class DialogRenderTest : public testing::Test {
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
        dialog_.reset();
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

    // False (the test skips) without a video driver or an OpenGL 3.3 device.
    bool Start() {
        host_.window = CreateSdlWindow("dialog", 256, 192, false);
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
        owner_->screen = vec2{256.0f, 192.0f};
        owner_->game = owner_->screen;
        owner_->Own(*hierarchy_);
        const auto scene = std::dynamic_pointer_cast<CBaseScene2D>(hierarchy_->NewObject("Scene", "CBaseScene2D", nullptr));
        const auto behind = std::dynamic_pointer_cast<CPanel>(hierarchy_->NewObject("Behind", "CPanel", scene));
        dialog_ = std::dynamic_pointer_cast<CDialog>(hierarchy_->NewObject("Dialog", "CDialog", scene));
        EXPECT_TRUE(scene && behind && dialog_);
        if (!scene || !behind || !dialog_)
            return false;
        hierarchy_->Activate();
        // Scene units are the window's pixels.
        scene->MoveCameraTo({0.0f, 0.0f}, {256.0f, 192.0f}, 0.0f);
        behind->SetWidth(256.0f);
        behind->SetHeight(192.0f);
        behind->SetTexture("background.png");
        dialog_->SetPosition({64.0f, 48.0f});
        dialog_->SetWidth(128.0f);
        dialog_->SetHeight(96.0f);
        dialog_->SetTexture("splash_white.png");
        dialog_->FindProperty("Treat as FullScreen Dialog", "")->SetBool(true);
        dialog_->FindProperty("Screen Background", "")->SetBool(true);
        dialog_->Hide();
        EXPECT_TRUE(dialog_->GetScreenBackground());
        return dialog_->GetScreenBackground() != nullptr;
    }

    SFrame RenderWindow() {
        hierarchy_->Render();
        const std::shared_ptr<IRenderer> lowLevel = CGfxRenderer::GetLowLevelRenderer();
        return ReadFrame(lowLevel ? dynamic_cast<cD3D9RenderTarget*>(lowLevel->GetDefaultRenderTarget().get())
                                  : nullptr);
    }
    void ExpectGolden(const SFrame& frame, const std::string& name) {
        ExpectGoldenFrame(frame, DataFile("dialogs/" + name + "_256x192.png"), dir_.File("frame.rgba"), name,
                          kTolerance);
    }
    // A pixel's colour channels against the expected ones.
    static void ExpectPixel(const SFrame& frame, int x, int y, const float (&expected)[3], const char* what) {
        const std::size_t at = (static_cast<std::size_t>(y) * frame.width + x) * 4;
        ASSERT_LT(at + 2, frame.rgba.size());
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(frame.rgba[at + channel], expected[channel], kTolerance + 0.5f) << what << " channel " << channel;
    }
    // The sky seen through a black background of that alpha.
    static void Dimmed(float alpha, float (&outColour)[3]) {
        for (int channel = 0; channel < 3; ++channel)
            outColour[channel] = kSky[channel] * (1.0f - alpha);
    }

    TempDir dir_;
    WindowHost host_;
    std::string savedDataHome_;
    std::shared_ptr<CGfxRenderer> renderer_;
    std::shared_ptr<CHierarchy> hierarchy_;
    std::shared_ptr<SceneOwnerDouble> owner_ = MakeSceneOwner();
    std::shared_ptr<CDialog> dialog_;
};

TEST_F(DialogRenderTest, TheSceneBehindAFullScreenDialogIsDrawnOnlyWhileItFades) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    const float white[3] = {255.0f, 255.0f, 255.0f};
    float colour[3];

    // Half-way through the fade-in: the scene through a background at half its alpha.
    dialog_->Show(hierarchy_, 0.125f);
    hierarchy_->Update(0.0625f);
    const SFrame fading = RenderWindow();
    ASSERT_EQ(fading.width, 256);
    ExpectGolden(fading, "fading_in");
    Dimmed(100.0f / 255.0f, colour);
    ExpectPixel(fading, 8, 8, colour, "the sky through the background");

    // Fully shown: nothing of the scene, the black background over the cleared frame.
    hierarchy_->Update(0.1f);
    ASSERT_FALSE(dialog_->IsFading());
    const SFrame shown = RenderWindow();
    ExpectGolden(shown, "fully_shown");
    const float black[3] = {0.0f, 0.0f, 0.0f};
    ExpectPixel(shown, 8, 8, black, "no sky");
    ExpectPixel(shown, 128, 96, white, "the dialog");

    // The first frame of the fade-out draws the scene again, through the whole background.
    dialog_->Hide(false, 0.125f);
    const SFrame closing = RenderWindow();
    ExpectGolden(closing, "fading_out");
    Dimmed(200.0f / 255.0f, colour);
    ExpectPixel(closing, 8, 8, colour, "the sky through the background");
    ExpectPixel(closing, 128, 96, white, "the dialog");
}

} // namespace
} // namespace Velto::Test
