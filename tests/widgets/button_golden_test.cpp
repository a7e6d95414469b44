// A button drawn by the real renderer: the engine core on the Direct3D 9 back end over
// OpenGL (headless on Mesa) with the demo's DejaVu fonts through FreeType. The caption sits
// where its measured width puts it, and the frame read back equals a reviewed golden in
// tests/data/widgets; VELTO_WRITE_GOLDENS=1 writes it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Source/LowLevel/DirectX9/d3d9_renderer_target.h"
#include "core/engine/engine_core.h"
#include "core/kyve.h"
#include "core/platform_helpers.h"
#include "core/service_creators.h"
#include "core/utf8.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "reflection/field_property.h"
#include "scene/wide_scene_2d.h"
#include "support/golden_frames.h"
#include "support/scene_owner_double.h"
#include "support/test_support.h"
#include "widgets/button.h"

namespace Velto::Test {
namespace {

constexpr int kTolerance = 2;

class ButtonGoldenTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(RunTool("cp -r '" VELTO_DEMO_DIR "/.' '" + dir_.Path().string() + "/'"), 0);
        ASSERT_EQ(RunTool("'" + dir_.File("copy_fonts.sh") + "'"), 0);
        if (const char* old = std::getenv("XDG_DATA_HOME"))
            savedDataHome_ = old;
        setenv("XDG_DATA_HOME", dir_.File("data").c_str(), 1);
        SetModulePathOverride(Utf8ToWide(dir_.File("velto_game")));
        GetServiceCreators() = SServiceCreators{};
    }

    void TearDown() override {
        button_.reset();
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

    // False (the test skips) without a video driver or an OpenGL 3.3 device.
    bool Start() {
        host_.window = CreateSdlWindow("button", 256, 192, false);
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
        owner_->native = vec2{1024.0f, 768.0f};
        owner_->Own(*hierarchy_);
        scene_ = std::dynamic_pointer_cast<CWideScene2D>(hierarchy_->NewObject("Scene", "CWideScene2D", nullptr));
        EXPECT_TRUE(scene_);
        if (!scene_)
            return false;
        hierarchy_->Activate();
        scene_->FindProperty("Background Texture", "")->SetString("background.png");
        return scene_->GetBackgroundImage() != nullptr;
    }

    SFrame RenderWindow() {
        hierarchy_->Update(0.0f);
        hierarchy_->Render();
        const std::shared_ptr<IRenderer> lowLevel = CGfxRenderer::GetLowLevelRenderer();
        return ReadFrame(lowLevel ? dynamic_cast<cD3D9RenderTarget*>(lowLevel->GetDefaultRenderTarget().get())
                                  : nullptr);
    }

    TempDir dir_;
    WindowHost host_;
    std::string savedDataHome_;
    std::shared_ptr<CGfxRenderer> renderer_;
    std::shared_ptr<CHierarchy> hierarchy_;
    std::shared_ptr<SceneOwnerDouble> owner_ = MakeSceneOwner();
    std::shared_ptr<CWideScene2D> scene_;
    std::shared_ptr<CButton> button_;
};

TEST_F(ButtonGoldenTest, HoveredButtonWithACentredDejaVuCaption) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    button_ = std::dynamic_pointer_cast<CButton>(hierarchy_->NewObject("Play", "CButton", scene_));
    ASSERT_TRUE(button_);
    button_->SetPosition({312.0f, 304.0f});
    button_->SetWidth(400.0f);
    button_->SetHeight(160.0f);
    const auto set = [&](const char* name, const std::string& value) {
        const std::shared_ptr<IProperty> property = button_->FindProperty(name, "");
        ASSERT_TRUE(property) << name;
        EXPECT_TRUE(property->SetString(value)) << name;
    };
    set("Texture Name (up)", "title_card.png");
    set("Font Name", "Title");
    set("Caption", "Play the demo");
    button_->FindProperty("Text Color", "")->SetColor({1.0f, 0.9f, 0.4f, 1.0f});
    button_->FindProperty("Image Color", "")->SetColor({0.6f, 0.6f, 0.6f, 1.0f});
    button_->MouseEnter(nullptr, {});
    const std::shared_ptr<IGfxText2D> caption = button_->GetCaptionText();
    ASSERT_TRUE(caption);
    const float width = caption->GetWidth();
    ASSERT_GT(width, 100.0f) << "measured through FreeType";
    RenderWindow();
    const Matrix4* placed = caption->GetMatrix();
    ASSERT_TRUE(placed);
    EXPECT_EQ((*placed)(3, 0), static_cast<float>(static_cast<int>(0.5f * (400.0f - width) + 0.5f)));
    EXPECT_EQ((*placed)(3, 1),
              static_cast<float>(static_cast<int>(0.5f * (160.0f - caption->GetFontHeight()) + 0.5f)));
    ExpectGoldenFrame(RenderWindow(), DataFile("widgets/button_caption_256x192.png"), dir_.File("frame.rgba"),
                      "button_caption", kTolerance);
}

} // namespace
} // namespace Velto::Test
