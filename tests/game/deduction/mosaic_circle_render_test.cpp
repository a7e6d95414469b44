// The progress ring drawn by the real renderer: the engine core on the Direct3D 9 back end
// over OpenGL (headless on Mesa), a 256 x 192 screen, the ring at three quarters over the
// demo's background picture, which demo/make_pictures.sh makes with ImageMagick. The frame equals a reviewed golden in tests/data/deduction
// (VELTO_WRITE_GOLDENS=1 writes it), and the pixels it covers agree with python3-pil's
// drawing of the same triangles, apart from a band along the edges.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "Source/LowLevel/DirectX9/d3d9_renderer_target.h"
#include "core/kyve_interface.h"
#include "core/platform_helpers.h"
#include "core/service_creators.h"
#include "core/utf8.h"
#include "engine/engine_core.h"
#include "game/deduction/mosaic_circle_widget.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy.h"
#include "reflection/field_property.h"
#include "reflection/rtti_system.h"
#include "scene/base_scene_2d.h"
#include "support/golden_frames.h"
#include "support/scene_owner_double.h"
#include "support/test_support.h"

namespace Velto::Test {
namespace mosaic_circle_render {
namespace {

constexpr int kWidth = 256;
constexpr int kHeight = 192;

class RingRenderTest : public testing::Test {
protected:
    void SetUp() override {
        // The engine core starts from the demo's game files.
        ASSERT_EQ(RunTool("cp -r '" VELTO_DEMO_DIR "/.' '" + dir_.Path().string() + "/'"), 0);
        if (const char* old = std::getenv("XDG_DATA_HOME"))
            savedDataHome_ = old;
        setenv("XDG_DATA_HOME", dir_.File("data").c_str(), 1);
        SetModulePathOverride(Utf8ToWide(dir_.File("velto_game")));
        GetServiceCreators() = SServiceCreators{};
    }
    void TearDown() override {
        ring_.reset();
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
        host_.window = CreateSdlWindow("ring", kWidth, kHeight, false);
        if (!host_.window)
            return false;
        host_.width = kWidth;
        host_.height = kHeight;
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
        renderer_->SetSizes(kWidth, kHeight, kWidth, kHeight, kWidth, kHeight);
        CMosaicCircleWidget::StaticClassInfo();
        InitAllTypes();
        hierarchy_ = std::static_pointer_cast<CHierarchy>(core->CreateHierarchy(false, false));
        owner_->screen = vec2{kWidth, kHeight};
        owner_->game = vec2{kWidth, kHeight};
        owner_->native = vec2{kWidth, kHeight};
        owner_->Own(*hierarchy_);
        scene_ = std::dynamic_pointer_cast<CBaseScene2D>(hierarchy_->NewObject("Scene", "CBaseScene2D", nullptr));
        EXPECT_TRUE(scene_);
        if (!scene_)
            return false;
        hierarchy_->Activate();
        return true;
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
    std::shared_ptr<CBaseScene2D> scene_;
    std::shared_ptr<CMosaicCircleWidget> ring_;
};

TEST_F(RingRenderTest, ThreeQuartersOfTheRingOverTheDemoBackground) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ring_ = std::dynamic_pointer_cast<CMosaicCircleWidget>(hierarchy_->NewObject("Ring", "CMosaicCircleWidget", scene_));
    ASSERT_TRUE(ring_);
    // Scene units are four screen pixels: the ring covers (48, 16) to (208, 176) on screen.
    ring_->SetPosition({192.0f, 64.0f});
    ring_->SetWidth(640.0f);
    ring_->SetHeight(640.0f);
    ring_->FindProperty("Elipse Width", "")->SetFloat(120.0f);
    ring_->FindProperty("Progress", "")->SetFloat(0.75f);
    ring_->FindProperty("Texture", "")->SetText("background.png");
    ring_->OnLoaded();
    const SFrame frame = RenderWindow();
    ASSERT_EQ(frame.width, kWidth);
    ExpectGoldenFrame(frame, DataFile("deduction/ring_progress_256x192.png"), dir_.File("frame.rgba"), "ring", 2);

    // The hole and the missing quarter stay black; the band is lit.
    const auto pixel = [&](int x, int y) { return &frame.rgba[4 * (static_cast<std::size_t>(y) * kWidth + x)]; };
    const auto lit = [&](int x, int y) {
        const std::uint8_t* p = pixel(x, y);
        return p[0] + p[1] + p[2] > 60;
    };
    EXPECT_FALSE(lit(128, 96)) << "the centre";
    // The band starts at the bottom middle, (128, 176) less half the thickness.
    EXPECT_TRUE(lit(128, 176 - 15));

    // PIL fills the same triangles, in the widget's space moved to its place.
    std::ostringstream script;
    script << "from PIL import Image, ImageDraw\n"
           << "im = Image.new('L', (" << kWidth << ", " << kHeight << "), 0)\n"
           << "d = ImageDraw.Draw(im)\n";
    const std::vector<vec2>& v = ring_->GetVertices();
    for (const auto& t : ring_->GetTriangles()) {
        script << "d.polygon([";
        for (int k = 0; k < 3; ++k)
            script << "(" << (v[t[k]].x + 192.0f) * 0.25f << ", " << (v[t[k]].y + 64.0f) * 0.25f << "),";
        script << "], fill=255)\n";
    }
    script << "open('" << dir_.File("mask.txt") << "', 'w').write(''.join('1' if p else '0' for p in im.getdata()))\n";
    WriteFileBytes(dir_.File("mask.py"), script.str());
    ASSERT_EQ(RunTool("/usr/bin/python3 '" + dir_.File("mask.py") + "'"), 0);
    const std::string mask = ReadFileBytes(dir_.File("mask.txt"));
    ASSERT_EQ(mask.size(), static_cast<std::size_t>(kWidth * kHeight));
    const auto maskAt = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < kWidth && y < kHeight && mask[static_cast<std::size_t>(y * kWidth + x)] == '1';
    };
    int disagreements = 0;
    int covered = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const bool inMask = maskAt(x, y);
            covered += inMask ? 1 : 0;
            if (inMask == lit(x, y))
                continue;
            // Pixels next to an edge of the drawing may go either way.
            bool nearEdge = false;
            for (int dy = -1; dy <= 1 && !nearEdge; ++dy)
                for (int dx = -1; dx <= 1 && !nearEdge; ++dx)
                    nearEdge = maskAt(x + dx, y + dy) != inMask;
            if (!nearEdge)
                ++disagreements;
        }
    }
    EXPECT_GT(covered, 5000);
    EXPECT_EQ(disagreements, 0);
}

} // namespace
} // namespace mosaic_circle_render
} // namespace Velto::Test
