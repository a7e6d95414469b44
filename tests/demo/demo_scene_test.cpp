// The demo's first scene on screen: the engine core started on a copy of demo/ with the
// Direct3D 9 back end over the OpenGL device (headless on Mesa), the demo project loaded, its
// wide scene drawing its background, its title card (a text overlay of the dictionary's game
// title in the "Title" font), a logo on each of its four docks (one added to what lies under
// it) and the logo its timers fly between the two upper docks. The main window read back
// equals a reviewed golden in tests/data/demo, which agrees with ImageMagick compositing the
// same pictures outside the title's box; the scene's timers zoom the camera in and back out,
// and a mouse drag pans it. VELTO_WRITE_GOLDENS=1 writes the goldens.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "Source/LowLevel/DirectX9/d3d9_base_renderer.h"
#include "Source/LowLevel/DirectX9/d3d9_renderer_target.h"
#include "core/clock.h"
#include "core/host.h"
#include "core/kyve_interface.h"
#include "core/platform_helpers.h"
#include "core/service_creators.h"
#include "core/utf8.h"
#include "engine/engine_core.h"
#include "game/deduction/deduction_classes.h"
#include "game/objects/game_classes.h"
#include "game/objects/game_objects_library.h"
#include "game/project/project.h"
#include "game/project/project_loader.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "input/input.h"
#include "input/win32_low_level_input_source.h"
#include "io/png_decoder.h"
#include "platform/d3d9/d3d9.h"
#include "reflection/field_property.h"
#include "scene/text_overlay.h"
#include "scene/texture_overlay.h"
#include "scene/wide_scene_2d.h"
#include "support/demo_copy.h"
#include "support/golden_frames.h"
#include "support/input_script.h"
#include "support/test_support.h"
#include "widgets/frame.h"
#include "widgets/panel.h"

namespace Velto {
namespace {

constexpr int kTolerance = 2;

using Velto::Test::Compare;
using Velto::Test::DecodePng;
using Velto::Test::SBox;
using Velto::Test::SDifference;
using Velto::Test::SFrame;
using Velto::Test::WindowHost;

class DemoSceneTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(Velto::Test::CopyDemoWithFonts(dir_.Path()), "");
        if (const char* old = std::getenv("XDG_DATA_HOME"))
            savedDataHome_ = old;
        setenv("XDG_DATA_HOME", dir_.File("data").c_str(), 1);
        SetModulePathOverride(Utf8ToWide(dir_.File("velto_game")));
        GetServiceCreators() = SServiceCreators{};
    }

    void TearDown() override {
        title_.reset();
        scene_.reset();
        if (project_) {
            if (std::shared_ptr<IHierarchy> hierarchy = project_->GetHierarchy())
                std::static_pointer_cast<CHierarchy>(hierarchy)->Clear();
            project_.reset();
        }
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
    // The goldens of the scene itself are drawn without the showcase panels unless asked: they
    // are taken out of the project copy before it loads.
    bool Start(int width, int height, bool withShowcase = false) {
        host_.window = CreateSdlWindow("demo", width, height, false);
        if (!host_.window)
            return false;
        host_.width = width;
        host_.height = height;
        SEngineStartupInfo startup;
        startup.host = &host_;
        startup.rendererType = "Direct3D9";
        IKyve* core = CreateEngineCore(startup);
        EXPECT_TRUE(core);
        if (!core)
            return false;
        renderer_ = std::dynamic_pointer_cast<CGfxRenderer>(core->GetRenderer());
        EXPECT_TRUE(renderer_);
        if (!renderer_ || !renderer_->GetRenderer() || renderer_->GetRenderer()->GetRendererType() != 0)
            return false;
        if (!withShowcase)
            RemoveShowcase();
        RegisterGameClasses();
        RegisterDeductionClasses();
        // As the program does: the game's object library comes with the core.
        core->RegisterObjectLibrary(GameObjectsLibrary::Create(core));
        CHierarchyFileLoads loads;
        project_ = LoadProject(*core, loads, "project_test.kyveproject", false, false);
        EXPECT_TRUE(project_);
        if (!project_)
            return false;
        renderer_->SetSizes(1024, 768, 1024, 768, width, height);

        // The project's tree is the running scene: active, so its drawables show.
        const auto tree = std::static_pointer_cast<CHierarchy>(project_->GetHierarchy());
        tree->Activate();
        project_->SetSceneHierarchy(tree);
        const std::shared_ptr<CHierarchyObject> scenes = project_->FindChild("Scenes");
        EXPECT_TRUE(scenes);
        if (!scenes)
            return false;
        scene_ = std::dynamic_pointer_cast<CWideScene2D>(scenes->FindChild("Start scene"));
        EXPECT_TRUE(scene_);
        if (!scene_)
            return false;

        // The title card is a text overlay: its text object holds the dictionary's game title.
        const std::shared_ptr<CHierarchyObject> cardObject = scene_->FindChild("Title card");
        card_ = std::dynamic_pointer_cast<CTextOverlay>(cardObject);
        EXPECT_TRUE(card_);
        if (!card_)
            return false;
        EXPECT_EQ(card_->GetFontName(), "Title");
        EXPECT_EQ(card_->GetCaption(), "GAME_TITLE");
        title_ = card_->GetTextObject();
        EXPECT_TRUE(title_);
        if (!title_)
            return false;
        EXPECT_EQ(title_->GetText(), "Velto Demo");
        EXPECT_GT(title_->GetWidth(), 100.0f) << "the Title font is built from its face";
        return scene_->GetBackgroundImage() != nullptr;
    }

    void RemoveShowcase() {
        const std::string path = dir_.File("Game/project_test.kyveproject");
        std::string project = Velto::Test::ReadFileBytes(path);
        for (const char* name : kShowcase) {
            const std::size_t begin = project.find(std::string("<OBJECT NAME=\"") + name + "\"");
            ASSERT_NE(begin, std::string::npos) << name;
            const std::size_t end = project.find("</OBJECT>", begin);
            ASSERT_NE(end, std::string::npos) << name;
            project.erase(begin, end + 9 - begin);
        }
        Velto::Test::WriteFileBytes(path, project);
    }

    // The title's box at the design size, shadow included, with a pixel of filtering around it.
    SBox TitleBox() const {
        const vec2 position = card_->GetPositionAbsolute();
        const int left = static_cast<int>(position.x - card_->GetPivot().x) - 2;
        const int top = static_cast<int>(position.y - card_->GetPivot().y) - 2;
        return {left, top, left + static_cast<int>(title_->GetWidth()) + 6,
                top + static_cast<int>(title_->GetFullHeight()) + 6};
    }

    SFrame RenderFrame() {
        project_->Render();
        const std::shared_ptr<IRenderer> lowLevel = CGfxRenderer::GetLowLevelRenderer();
        // The null back end has nothing to read back.
        return Velto::Test::ReadFrame(
            lowLevel ? dynamic_cast<cD3D9RenderTarget*>(lowLevel->GetDefaultRenderTarget().get()) : nullptr);
    }

    std::string Golden(const SFrame& frame, const std::string& name) const {
        return Velto::Test::DataFile("demo/" + name + "_" + std::to_string(frame.width) + "x" +
                                     std::to_string(frame.height) + ".png");
    }

    void ExpectGolden(const SFrame& frame, const char* when, const std::string& name = "first_scene") {
        Velto::Test::ExpectGoldenFrame(frame, Golden(frame, name), dir_.File("frame.rgba"), when, kTolerance);
    }

    // ImageMagick's picture of the scene at the design size: the background, the docks' logos
    // 48, 28 into each 160 x 120 corner dock (the bottom right one's glow added), and the
    // flying logo where it rests, on the top left dock's corner.
    std::vector<std::uint8_t> ComposedByImageMagick(const std::string& extra) {
        const std::string out = dir_.File("composed.png");
        const std::string logo = "'" + dir_.File("Game/pictures/dock_logo.png") + "'";
        EXPECT_EQ(Velto::Test::RunTool("convert '" + dir_.File("Game/pictures/background.png") + "' " + logo +
                                       " -geometry +48+28 -composite " + logo + " -geometry +912+28 -composite " +
                                       logo + " -geometry +48+676 -composite '" +
                                       dir_.File("Game/pictures/dock_glow.png") +
                                       "' -geometry +912+676 -compose plus -composite -compose over '" +
                                       dir_.File("Game/pictures/fly_logo.png") + "' -geometry +0+0 -composite " +
                                       extra + " -alpha off -depth 8 '" + out + "'"),
                  0);
        int width = 0, height = 0;
        return DecodePng(out, width, height);
    }

    static constexpr const char* kShowcase[] = {"Showcase WebM movie", "Showcase stop motion", "Showcase Ogg movie"};

    Velto::Test::TempDir dir_;
    WindowHost host_;
    std::string savedDataHome_;
    std::shared_ptr<CGfxRenderer> renderer_;
    std::shared_ptr<CProject> project_;
    std::shared_ptr<CWideScene2D> scene_;
    std::shared_ptr<CTextOverlay> card_;
    std::shared_ptr<IGfxText2D> title_;
};

TEST_F(DemoSceneTest, FirstSceneAtTheDesignSize) {
    if (!Start(1024, 768))
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    const SFrame frame = RenderFrame();
    ASSERT_EQ(frame.width, 1024);
    ASSERT_EQ(frame.height, 768);
    ExpectGolden(frame, "first frame");

    const std::vector<std::uint8_t> composed = ComposedByImageMagick("");
    ASSERT_EQ(composed.size(), frame.rgba.size());
    const SBox title = TitleBox();
    const SDifference difference = Compare(frame.rgba, composed, 1024, title);
    EXPECT_LE(difference.worst, 3) << "against ImageMagick at (" << difference.worstX << ", " << difference.worstY
                                   << ")";
    // The title is there: bright glyphs and their shadow, darker than the sky, inside its box.
    int bright = 0, dark = 0;
    for (int y = title.top; y < title.bottom; ++y)
        for (int x = title.left; x < title.right; ++x) {
            const std::uint8_t* pixel = &frame.rgba[(static_cast<std::size_t>(y) * 1024 + x) * 4];
            bright += pixel[0] > 230 && pixel[1] > 230 && pixel[2] > 230;
            dark += pixel[0] + pixel[1] + pixel[2] < 300;
        }
    EXPECT_GT(bright, 300);
    EXPECT_GT(dark, 100);
    // The glow on the bottom right dock adds to the ground under it: its centre is brighter
    // than the ground's colour on every channel, and nowhere darker.
    const std::uint8_t* glow = &frame.rgba[(static_cast<std::size_t>(676 + 32) * 1024 + 912 + 32) * 4];
    const std::uint8_t* ground = &frame.rgba[(static_cast<std::size_t>(676 + 32) * 1024 + 800) * 4];
    EXPECT_GT(glow[0], ground[0] + 100);
    EXPECT_GE(glow[1], ground[1]);
    EXPECT_GE(glow[2], ground[2]);

    EXPECT_TRUE(renderer_->ExecuteCommand("switch null"));
    RenderFrame();
    EXPECT_TRUE(renderer_->ExecuteCommand("switch dx9"));
    ASSERT_EQ(renderer_->GetRenderer()->GetRendererType(), 0);
    ExpectGolden(RenderFrame(), "after switching to null and back");

    auto* device = dynamic_cast<cD3D9BaseRenderer*>(renderer_->GetRenderer().get());
    ASSERT_TRUE(device);
    ASSERT_TRUE(SetD3D9DeviceLossForTesting(device->GetDevice(), ED3D9DeviceLoss::Lost));
    RenderFrame();
    SetD3D9DeviceLossForTesting(device->GetDevice(), ED3D9DeviceLoss::NotReset);
    RenderFrame();
    ExpectGolden(RenderFrame(), "after a device reset");
}

// The statistics text, the FPS chart from a fixed frame-time ring and the grey-scale strip
// over the first scene, which the strip's flag draws with the constant tint.
TEST_F(DemoSceneTest, FirstSceneUnderTheDebugOverlay) {
    if (!Start(1024, 768))
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    float ring[200];
    for (int k = 0; k < 200; ++k)
        ring[k] = k % 50 == 0 ? 0.0f : 8000.0f + 200.0f * static_cast<float>(k % 40);
    constexpr std::uint32_t kOverlay = GfxFlagStatistics | GfxFlagFpsChart | GfxFlagGreyScale;
    // The flags are the process's: later tests start without them.
    struct SFlagsOff {
        CGfxRenderer& renderer;
        ~SFlagsOff() { renderer.DisableFlags(kOverlay); }
    } flagsOff{*renderer_};
    renderer_->EnableFlags(kOverlay);
    // The second pass shows the average after the statistics the first one left.
    renderer_->SetFrameTimes(ring, 120);
    RenderFrame();
    renderer_->SetFrameTimes(ring, 120);
    const SFrame frame = RenderFrame();
    ASSERT_EQ(frame.width, 1024);
    ASSERT_EQ(frame.height, 768);
    ExpectGolden(frame, "debug overlay", "debug_overlay");
}

TEST_F(DemoSceneTest, FirstSceneLetterBoxedInAWideWindow) {
    if (!Start(1280, 720))
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    const SFrame frame = RenderFrame();
    ASSERT_EQ(frame.width, 1280);
    ASSERT_EQ(frame.height, 720);
    ExpectGolden(frame, "letter-boxed");

    // The design picture is 960 wide at x 160; the bars stay the viewport's black.
    for (int y : {0, 360, 719})
        for (int x : {0, 159, 1120, 1279}) {
            const std::uint8_t* pixel = &frame.rgba[(static_cast<std::size_t>(y) * 1280 + x) * 4];
            EXPECT_EQ(pixel[0] + pixel[1] + pixel[2], 0) << x << ", " << y;
        }
    const std::vector<std::uint8_t> composed =
        ComposedByImageMagick("-resize 960x720 -background black -gravity center -extent 1280x720");
    ASSERT_EQ(composed.size(), frame.rgba.size());
    // Scaling filters differ; the pictures agree on average and nowhere by much.
    // The design picture is scaled by 720 / 768 into the window, 160 pixels from the left.
    const SBox design = TitleBox();
    const SBox title{160 + design.left * 15 / 16 - 1, design.top * 15 / 16 - 1, 160 + design.right * 15 / 16 + 2,
                     design.bottom * 15 / 16 + 2};
    const SDifference difference = Compare(frame.rgba, composed, 1280, title);
    EXPECT_LT(difference.mean, 2.0);
    EXPECT_LE(difference.worst, 96) << "at (" << difference.worstX << ", " << difference.worstY << ")";
}

// The scene's looped timer zooms the camera in about the centre, and a second timer it starts
// takes it back to the whole scene.
TEST_F(DemoSceneTest, TheTimersZoomTheCameraInAndBackOut) {
    if (!Start(1024, 768))
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    const auto advance = [this](int frames) {
        for (int frame = 0; frame < frames; ++frame)
            project_->Update(0.1);
    };
    // The camera zooms in from the first update and back out from 3 s. Once it shows the whole
    // scene again, the logo flies along a wave to the top right dock (from about 4.7 s, for
    // half a second) and back (from about 5.6 s).
    const std::shared_ptr<CHierarchyObject2D> logo =
        std::dynamic_pointer_cast<CHierarchyObject2D>(scene_->FindChild("Flying logo"));
    const std::shared_ptr<CHierarchyObject2D> right =
        std::dynamic_pointer_cast<CHierarchyObject2D>(scene_->FindChild("Dock top right"));
    ASSERT_TRUE(logo && right);
    ASSERT_NEAR(right->GetPositionAbsolute().x, 864.0f, 0.01f);
    EXPECT_NEAR(logo->GetPositionAbsolute().x, 0.0f, 0.01f);
    advance(50);
    EXPECT_EQ(scene_->GetCameraSize().x, 1024.0f);
    EXPECT_GT(logo->GetPositionAbsolute().x, 100.0f);
    EXPECT_LT(logo->GetPositionAbsolute().x, 764.0f);
    EXPECT_GT(std::abs(logo->GetPositionAbsolute().y), 20.0f) << "along a wave, not straight";
    advance(4);
    EXPECT_NEAR(logo->GetPositionAbsolute().x, 864.0f, 0.5f);
    EXPECT_NEAR(logo->GetPositionAbsolute().y, 0.0f, 0.5f);
    // Back where the top left dock is with the whole scene in view; the camera has begun its
    // next zoom, so this is in scene units.
    advance(8);
    EXPECT_NEAR(logo->GetPosition().x, 0.0f, 0.5f);
    EXPECT_NEAR(logo->GetPosition().y, 0.0f, 0.5f);
    advance(14);
    EXPECT_FALSE(scene_->IsCameraAnimating());
    EXPECT_NEAR(scene_->GetCameraSize().x, 640.0f, 0.01f);
    EXPECT_NEAR(scene_->GetCameraPosition().x, 192.0f, 0.01f);
    const SFrame zoomed = RenderFrame();
    ExpectGolden(zoomed, "zoomed in", "zoomed_in");
    // The camera shows the middle 640 x 480 of the scene over the whole window, 1.6 times larger.
    const std::vector<std::uint8_t> composed =
        ComposedByImageMagick("-crop 640x480+192+144 +repage -resize 1024x768!");
    ASSERT_EQ(composed.size(), zoomed.rgba.size());
    const SBox design = TitleBox();
    const SBox title{(design.left - 192) * 8 / 5 - 2, (design.top - 144) * 8 / 5 - 2, (design.right - 192) * 8 / 5 + 3,
                     (design.bottom - 144) * 8 / 5 + 3};
    const SDifference difference = Compare(zoomed.rgba, composed, 1024, title);
    EXPECT_LT(difference.mean, 2.0);
    EXPECT_LE(difference.worst, 96) << "at (" << difference.worstX << ", " << difference.worstY << ")";
    // Back out, with the logo resting on the top right dock between its two flights.
    advance(38);
    EXPECT_FALSE(scene_->IsCameraAnimating());
    EXPECT_NEAR(scene_->GetCameraSize().x, 1024.0f, 0.01f);
    EXPECT_NEAR(logo->GetPositionAbsolute().x, 864.0f, 0.5f);
    ExpectGolden(RenderFrame(), "zoomed back out", "zoomed_back_out");
}

// The player drags in the window while the camera is zoomed in: the window's mouse messages go
// through the input source, the input service and the gesture recognizers to the scene, which
// pans the camera against the drag.
TEST_F(DemoSceneTest, DraggingInTheWindowPansTheZoomedCamera) {
    if (!Start(1024, 768))
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    IKyve* core = GetEngineCore();
    ASSERT_TRUE(core && core->GetInput());
    const std::shared_ptr<Win32LowLevelInputSource> source = Win32LowLevelInputSource::Create(host_.window);
    ASSERT_TRUE(source);
    core->GetInput()->SetSource(source);
    std::static_pointer_cast<CHierarchy>(project_->GetHierarchy())->Enter();
    for (int frame = 0; frame < 76; ++frame)
        project_->Update(0.1);
    ASSERT_NEAR(scene_->GetCameraPosition().x, 192.0f, 0.01f);
    std::uint32_t now = 100000;
    const auto send = [&](UINT message, int x, int y) {
        SetMillisecondsOverride(now);
        source->HandleMessage(host_.window, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON,
                              Velto::Test::ClientPoint(x, y));
        project_->Update(0.016);
        now += 16;
    };
    send(WM_MOUSEMOVE, 600, 400);
    send(WM_LBUTTONDOWN, 600, 400);
    for (int x = 590; x >= 400; x -= 10)
        send(WM_MOUSEMOVE, x, 400);
    send(WM_LBUTTONUP, 400, 400);
    ClearMillisecondsOverride();
    // The pointer went 200 pixels left: the camera goes right by 200 screen pixels in scene
    // units, 640 / 1024 of them.
    EXPECT_NEAR(scene_->GetCameraPosition().x, 192.0f + 125.0f, 0.01f);
    EXPECT_NEAR(scene_->GetCameraPosition().y, 144.0f, 0.01f);
    core->GetInput()->SetSource(nullptr);
}

// The showcase along the bottom of the start scene: a WebM movie with its alpha companion, an Ogg
// movie and a stop-motion animation, each a panel that starts looping when the scene is entered.
TEST_F(DemoSceneTest, TheShowcasePlaysBothMoviesAndTheAnimationLooping) {
    if (!Start(1024, 768, true))
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    std::vector<std::shared_ptr<IGfxImage2D>> images;
    for (const char* name : kShowcase) {
        auto* panel = dynamic_cast<CPanel*>(scene_->FindChild(name).get());
        ASSERT_TRUE(panel) << name;
        ASSERT_TRUE(panel->GetImage()) << name;
        EXPECT_GT(panel->GetImage()->GetImageWidth(), 0.0f) << name << ": an animated element";
        EXPECT_FALSE(panel->IsPlaying()) << name << ": nothing plays before the scene is entered";
        images.push_back(panel->GetImage());
    }
    EXPECT_EQ(images[1]->GetFrameCount(), 8u);
    // The camera stays put, so the frames compare.
    for (const char* timer : {"Zoom in timer", "Zoom out timer"}) {
        const std::shared_ptr<CHierarchyObject> object = scene_->FindChild(timer);
        ASSERT_TRUE(object) << timer;
        object->FindProperty("Active", "")->SetString("0");
    }
    std::static_pointer_cast<CHierarchy>(project_->GetHierarchy())->Enter();
    for (const std::shared_ptr<IGfxImage2D>& image : images) {
        EXPECT_TRUE(image->IsPlaying());
        EXPECT_TRUE(image->IsLooping());
    }
    // Half a second in, each shows a later frame than at the start (the camera has not moved
    // yet); past the movies' three seconds they have wrapped and still play.
    const SFrame first = RenderFrame();
    ASSERT_FALSE(first.rgba.empty());
    // The ring's top, light on the dark ground, from the first frame on.
    EXPECT_GT(first.rgba[(static_cast<std::size_t>(604) * 1024 + 512) * 4], 200);
    for (int frame = 0; frame < 5; ++frame)
        project_->Update(0.1);
    EXPECT_EQ(scene_->GetCameraSize().x, 1024.0f);
    EXPECT_EQ(images[1]->GetCurrentFrame(), 4u) << "frames of 1/8 s";
    const SFrame later = RenderFrame();
    ASSERT_EQ(first.rgba.size(), later.rgba.size());
    for (const SBox& box : {SBox{48, 568, 272, 736}, SBox{440, 580, 584, 724}, SBox{752, 568, 976, 736}}) {
        int changed = 0;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x) {
                const std::size_t at = (static_cast<std::size_t>(y) * 1024 + x) * 4;
                changed += first.rgba[at] != later.rgba[at] || first.rgba[at + 1] != later.rgba[at + 1];
            }
        EXPECT_GT(changed, 200) << "box at " << box.left << ", " << box.top;
    }
    ExpectGolden(later, "half a second in", "showcase");
    // A lost and reset device: the movies make their textures again and show the same frames.
    auto* device = dynamic_cast<cD3D9BaseRenderer*>(renderer_->GetRenderer().get());
    ASSERT_TRUE(device);
    ASSERT_TRUE(SetD3D9DeviceLossForTesting(device->GetDevice(), ED3D9DeviceLoss::Lost));
    RenderFrame();
    SetD3D9DeviceLossForTesting(device->GetDevice(), ED3D9DeviceLoss::NotReset);
    RenderFrame();
    ExpectGolden(RenderFrame(), "after a device reset", "showcase");
    for (int frame = 0; frame < 30; ++frame)
        project_->Update(0.1);
    for (const std::shared_ptr<IGfxImage2D>& image : images)
        EXPECT_TRUE(image->IsPlaying());
}

// Panels size themselves from real pictures ImageMagick made, read through the engine's image
// resources on the real back end.
TEST_F(DemoSceneTest, PanelsFitTheirSizeToPicturesOfEachFormat) {
    struct Fixture {
        const char* file;
        const char* make;
    };
    const Fixture fixtures[] = {
        {"fit_png.png", "-size 37x53 gradient:red-blue"},
        {"fit_jpeg.jpg", "-size 61x29 plasma:fractal -seed 7"},
        {"fit_dxt5.dds", "-size 64x32 xc:#80402060 -define dds:compression=dxt5"},
    };
    for (const Fixture& each : fixtures)
        ASSERT_EQ(Velto::Test::RunTool(std::string("convert ") + each.make + " '" +
                                       dir_.File(std::string("Game/pictures/") + each.file) + "'"),
                  0)
            << each.file;
    if (!Start(1024, 768))
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    const auto hierarchy = std::static_pointer_cast<CHierarchy>(project_->GetHierarchy());
    for (const Fixture& each : fixtures) {
        const std::string sizeFile = dir_.File(std::string(each.file) + ".size");
        ASSERT_EQ(Velto::Test::RunTool("identify -format '%w %h' '" +
                                       dir_.File(std::string("Game/pictures/") + each.file) + "' > '" + sizeFile + "'"),
                  0);
        const std::string expected = Velto::Test::ReadFileBytes(sizeFile);
        auto panel = std::dynamic_pointer_cast<CPanel>(
            hierarchy->NewObjectOfClass(each.file, CPanel::StaticClassInfo(), scene_));
        ASSERT_TRUE(panel) << each.file;
        panel->SetTexture(each.file);
        ASSERT_TRUE(panel->GetImage()) << each.file;
        panel->FitSizeToTexture();
        EXPECT_EQ(std::to_string(static_cast<int>(panel->GetWidth())) + " " +
                      std::to_string(static_cast<int>(panel->GetHeight())),
                  expected)
            << each.file;
    }
}

// A frame on the scene: its background and eight pieces drawn by the real back end, against
// ImageMagick drawing the same rectangles over the composed scene (the title's box aside).
TEST_F(DemoSceneTest, AFrameDrawsItsBackgroundEdgesAndCorners) {
    const struct {
        const char* file;
        const char* colour;
        int width, height;
    } textures[] = {{"frame_back.png", "#2040c0", 32, 32},
                    {"frame_edge.png", "#20c040", 16, 16},
                    {"frame_corner.png", "#e02020", 16, 16}};
    for (const auto& each : textures)
        ASSERT_EQ(Velto::Test::RunTool("convert -size " + std::to_string(each.width) + "x" +
                                       std::to_string(each.height) + " 'xc:" + each.colour + "' '" +
                                       dir_.File(std::string("Game/pictures/") + each.file) + "'"),
                  0);
    if (!Start(1024, 768))
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    const auto hierarchy = std::static_pointer_cast<CHierarchy>(project_->GetHierarchy());
    auto frame = std::dynamic_pointer_cast<CFrame>(hierarchy->NewObjectOfClass("Frame", CFrame::StaticClassInfo(), scene_));
    ASSERT_TRUE(frame);
    frame->SetPosition({100.0f, 80.0f});
    frame->SetWidth(200.0f);
    frame->SetHeight(100.0f);
    for (const char* edge : {"Top Edge Texture", "Bottom Edge Texture", "Left Edge Texture", "Right Edge Texture"})
        ASSERT_TRUE(frame->FindProperty(edge, "")->SetString("frame_edge.png"));
    for (const char* corner : {"Top Left Corner Texture", "Top Right Corner Texture", "Bottom Left Corner Texture",
                               "Bottom Right Corner Texture"})
        ASSERT_TRUE(frame->FindProperty(corner, "")->SetString("frame_corner.png"));
    ASSERT_TRUE(frame->FindProperty("Background Texture", "")->SetString("frame_back.png"));
    ASSERT_TRUE(frame->FindProperty("Margin", "")->SetVec2({4.0f, 4.0f}));
    const SFrame shown = RenderFrame();
    ASSERT_EQ(shown.width, 1024);

    // Background inset by the margin, the edges 2 pixels under the corners, the corners on top.
    const std::vector<std::uint8_t> expected = ComposedByImageMagick(
        "-fill '#2040c0' -draw 'rectangle 104,84 295,175' -fill '#20c040' -draw 'rectangle 114,80 285,95' "
        "-draw 'rectangle 114,164 285,179' -draw 'rectangle 100,94 115,165' -draw 'rectangle 284,94 299,165' "
        "-fill '#e02020' -draw 'rectangle 100,80 115,95' -draw 'rectangle 284,80 299,95' "
        "-draw 'rectangle 100,164 115,179' -draw 'rectangle 284,164 299,179'");
    ASSERT_EQ(expected.size(), shown.rgba.size());
    const SDifference difference = Compare(shown.rgba, expected, 1024, TitleBox());
    EXPECT_LE(difference.worst, 3) << "at (" << difference.worstX << ", " << difference.worstY << ")";
}

} // namespace
} // namespace Velto
