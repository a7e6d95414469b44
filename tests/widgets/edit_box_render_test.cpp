// The edit box on screen: the engine core on the Direct3D 9 back end over OpenGL (headless on
// Mesa) with the demo's fonts, a 2D scene at one scene unit a pixel, and a box whose text is
// drawn in the demo's "Default" font with its caret. Frames read back equal reviewed goldens
// in tests/data/widgets; VELTO_WRITE_GOLDENS=1 writes them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "Source/LowLevel/DirectX9/d3d9_renderer_target.h"
#include "core/kyve_interface.h"
#include "core/platform_helpers.h"
#include "core/service_creators.h"
#include "core/utf8.h"
#include "engine/engine_core.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy.h"
#include "reflection/field_property.h"
#include "scene/base_scene_2d.h"
#include "support/demo_copy.h"
#include "support/golden_frames.h"
#include "support/scene_owner_double.h"
#include "support/test_support.h"
#include "widgets/edit_box.h"

namespace Velto::Test {
namespace edit_box_render {
namespace {

constexpr int kTolerance = 2;
constexpr int kWidth = 256;
constexpr int kHeight = 64;

// Each test runs the engine on a temporary copy of the demo, with the data folder and the module
// path pointed there. Both are process-wide, so TearDown puts them back for the tests that follow.
class EditBoxRenderTest : public testing::Test {
protected:
    void SetUp() override {
        // The copy reports trouble as text, and an empty string means it worked.
        ASSERT_EQ(CopyDemoWithFonts(dir_.Path()), "");
        if (const char* old = std::getenv("XDG_DATA_HOME"))
            savedDataHome_ = old;
        setenv("XDG_DATA_HOME", dir_.File("data").c_str(), 1);
        // Both this path and the data folder are set before Start creates the core.
        SetModulePathOverride(Utf8ToWide(dir_.File("velto_game")));
        GetServiceCreators() = SServiceCreators{};
    }

    void TearDown() override {
        // Objects go in reverse order of dependence: box, scene, hierarchy and renderer are
        // released while the core still exists, and the window it drew into goes last. The checks
        // for null are needed because this also runs when Start gave up early.
        box_.reset();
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
        host_.window = CreateSdlWindow("edit box", kWidth, kHeight, false);
        if (!host_.window)
            return false;
        host_.width = kWidth;
        host_.height = kHeight;
        SEngineStartupInfo startup;
        startup.host = &host_;
        startup.rendererType = "Direct3D9";
        IKyve* core = CreateEngineCore(startup);
        // A missing window or device only returns false, which skips the test. A missing core,
        // scene or box also records a failure here, and a skip afterwards does not hide it.
        EXPECT_TRUE(core);
        if (!core)
            return false;
        renderer_ = std::dynamic_pointer_cast<CGfxRenderer>(core->GetRenderer());
        // Any other back end would not match the goldens, so a renderer type other than 0 skips
        // the test.
        if (!renderer_ || !renderer_->GetRenderer() || renderer_->GetRenderer()->GetRendererType() != 0)
            return false;
        renderer_->SetSizes(kWidth, kHeight, kWidth, kHeight, kWidth, kHeight);
        hierarchy_ = std::static_pointer_cast<CHierarchy>(core->CreateHierarchy(false, false));
        // One size serves as screen, game and native size and as the camera's view, so nothing is
        // scaled and box coordinates can be used directly as pixel columns.
        const vec2 size{static_cast<float>(kWidth), static_cast<float>(kHeight)};
        owner_->screen = size;
        owner_->game = size;
        owner_->native = size;
        owner_->Own(*hierarchy_);
        scene_ = std::dynamic_pointer_cast<CBaseScene2D>(hierarchy_->NewObject("Scene", "CBaseScene2D", nullptr));
        EXPECT_TRUE(scene_);
        if (!scene_)
            return false;
        scene_->MoveCameraTo({0.0f, 0.0f}, size, 0.0f);
        hierarchy_->Activate();
        box_ = std::dynamic_pointer_cast<CEditBox>(hierarchy_->NewObject("Name", "CEditBox", scene_));
        const bool laidOut = box_ && box_->GetTextObject() && box_->GetTextObject()->GetWidth() >= 0.0f;
        EXPECT_TRUE(laidOut) << "the box and its text object";
        return laidOut;
    }

    SFrame RenderWindow() {
        // An update of zero seconds refreshes the scene without moving the caret's blink on, so
        // taking a picture does not change what the next one shows.
        hierarchy_->Update(0.0f);
        hierarchy_->Render();
        const std::shared_ptr<IRenderer> lowLevel = CGfxRenderer::GetLowLevelRenderer();
        return ReadFrame(lowLevel ? dynamic_cast<cD3D9RenderTarget*>(lowLevel->GetDefaultRenderTarget().get())
                                  : nullptr);
    }

    void ExpectGolden(const SFrame& frame, const std::string& name) {
        // The size is part of the file name, so "edit_box_caret" is compared with
        // widgets/edit_box_caret_256x64.png. A change of kWidth or kHeight needs this suffix
        // changed too.
        ExpectGoldenFrame(frame, DataFile("widgets/" + name + "_256x64.png"), dir_.File("frame.rgba"), name,
                          kTolerance);
    }

    // Declared first and so destroyed last: the folder outlives the members declared below it.
    TempDir dir_;
    WindowHost host_;
    std::string savedDataHome_;
    std::shared_ptr<CGfxRenderer> renderer_;
    std::shared_ptr<CHierarchy> hierarchy_;
    std::shared_ptr<SceneOwnerDouble> owner_ = MakeSceneOwner();
    std::shared_ptr<CBaseScene2D> scene_;
    std::shared_ptr<CEditBox> box_;
};

}  // namespace

TEST_F(EditBoxRenderTest, TheTextIsCentredAndTheCaretBlinksAtItsEnd) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    box_->SetPosition({28.0f, 20.0f});
    box_->SetWidth(200.0f);
    box_->SetHeight(24.0f);
    ASSERT_TRUE(box_->FindProperty("Horizontal Align", "")->SetInt(2));
    box_->SetTextCaretAtEnd("Player 1");
    box_->SetActive(true);
    // Real font widths are not fixed numbers, so they are measured here and the caret's place is
    // worked out from them below.
    const float w = box_->GetTextObject()->GetWidth();
    const float c = box_->GetCaretObject()->GetWidth();
    // Guards the goldens against a font that did not load: eight characters narrower than 30
    // pixels would mean no usable glyphs.
    ASSERT_GT(w, 30.0f) << "the Default font is built from its face";
    ASSERT_GT(c, 0.0f);

    const SFrame shown = RenderWindow();
    // The sizes are checked first because the later comparison walks both pixel buffers by kWidth.
    ASSERT_EQ(shown.width, kWidth);
    ASSERT_EQ(shown.height, kHeight);
    ExpectGolden(shown, "edit_box_caret");

    // Half a second later the caret is off; nothing else changed.
    box_->Update(0.6f);
    ASSERT_FALSE(box_->GetCaretObject()->IsVisible());
    const SFrame hidden = RenderWindow();
    ExpectGolden(hidden, "edit_box_no_caret");
    // Centred text starts at 28 + (200 - w) / 2, and the caret is centred on its end. With w = 100
    // and c = 4 that is 28 + 50 + 100 - 2 = 176, less one pixel of margin: 175.
    const int caretLeft = static_cast<int>(28.0f + (200.0f - w) / 2.0f + w - c / 2.0f) - 1;
    // Covers the full height and a few spare columns for rounding: in the same example, from 175
    // to 175 + 4 + 3 = 182.
    const SBox caret{caretLeft, 0, caretLeft + static_cast<int>(c) + 3, kHeight};
    // Outside the caret's box the frames have to be identical. The golden tolerance is not needed,
    // as both come from the same device in the same run.
    EXPECT_EQ(Compare(shown.rgba, hidden.rgba, kWidth, caret).worst, 0) << "only the caret goes";
    // Without this, a caret that was never drawn would pass the check above, since two equal
    // frames differ nowhere.
    EXPECT_GT(Compare(shown.rgba, hidden.rgba, kWidth).worst, 100) << "the caret is drawn";
}

} // namespace edit_box_render
}  // namespace Velto::Test
