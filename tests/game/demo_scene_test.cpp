// The demo's first scene on screen: the engine core started on a copy of demo/ with the
// Direct3D 9 back end over the OpenGL device (headless on Mesa), the demo project loaded and
// its panels drawing their pictures. The main window read back equals a reviewed golden in tests/data/demo, which agrees
// with ImageMagick compositing the same pictures; VELTO_WRITE_GOLDENS=1 writes the goldens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "Source/LowLevel/DirectX9/d3d9_base_renderer.h"
#include "Source/LowLevel/DirectX9/d3d9_renderer_target.h"
#include "core/engine/engine_core.h"
#include "core/host.h"
#include "core/kyve.h"
#include "core/platform_helpers.h"
#include "core/service_creators.h"
#include "core/utf8.h"
#include "game/game_classes.h"
#include "game/project.h"
#include "game/project_loader.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "io/png_decoder.h"
#include "platform/d3d9/d3d9.h"
#include "reflection/field_property.h"
#include "widgets/frame.h"
#include "widgets/panel.h"
#include "support/test_support.h"

namespace Velto {
namespace {

// The largest difference per colour channel that ExpectGolden lets pass: a channel off by 2 is
// accepted, one off by 3 fails.
constexpr int kTolerance = 2;

// The engine gets this object by raw pointer in its startup info, so it has to outlive the engine
// core. The fixture holds it by value and destroys the core before the window. The sizes are those
// given to Start and are not asked of the window.
class WindowHost final : public IHost {
public:
    HWND window = nullptr;
    int width = 0;
    int height = 0;
    HWND GetWindowHandle() override { return window; }
    int GetClientWidth() override { return width; }
    int GetClientHeight() override { return height; }
};

// A picture read back, four bytes a pixel with red first, row after row without padding. When
// nothing could be read the sizes are 0 and the vector is empty, which callers must check before
// they index it.
struct SFrame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Returns the pixels as RGBA, or an empty vector when the file gives no bytes or does not decode.
// On failure the two sizes are left as they were, so callers start them at 0 and see a size
// mismatch.
std::vector<std::uint8_t> DecodePng(const std::string& path, int& outWidth, int& outHeight) {
    const std::string bytes = Velto::Test::ReadFileBytes(path);
    CPngDecoder decoder;
    std::vector<std::uint8_t> rgba;
    if (bytes.empty() ||
        decoder.DecodePng(rgba, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()) != kPngOk)
        return {};
    outWidth = static_cast<int>(decoder.GetInfo().width);
    outHeight = static_cast<int>(decoder.GetInfo().height);
    return rgba;
}

// The largest difference of a colour channel, and the mean over all colour channels.
struct SDifference {
    int worst = 0;
    int worstX = 0;
    int worstY = 0;
    double mean = 0.0;
};

// Stops at the end of the shorter picture and reports no difference for an empty one, so a caller
// has to check the sizes first. The width only serves to turn a byte index into a position.
SDifference Compare(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int width) {
    SDifference difference;
    double sum = 0.0;
    std::size_t channels = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        // Every fourth byte (3, 7, 11 and so on) is alpha. It is left out of both the worst value
        // and the mean.
        if ((i & 3) == 3)
            continue;
        // Both bytes are promoted to int before the subtraction, so it cannot wrap around: 10
        // against 12 gives -2 and then 2.
        const int d = std::abs(a[i] - b[i]);
        sum += d;
        ++channels;
        // The strict comparison keeps the first of several equally bad pixels, in row order from
        // the start of the picture.
        if (d > difference.worst) {
            difference.worst = d;
            // With width 1024, byte 8213 belongs to pixel 8213 / 4 = 2053, which is x = 2053 %
            // 1024 = 5 and y = 2053 / 1024 = 2.
            difference.worstX = static_cast<int>(i / 4) % width;
            difference.worstY = static_cast<int>(i / 4) / width;
        }
    }
    difference.mean = channels ? sum / static_cast<double>(channels) : 0.0;
    return difference;
}

class DemoSceneTest : public testing::Test {
protected:
    // Prepares the surroundings before an engine exists: the data folder and the module path must
    // already point into the temporary copy when Start creates the core. Working on a copy lets
    // the tests add pictures of their own without changing the demo folder.
    void SetUp() override {
        ASSERT_EQ(Velto::Test::RunTool("cp -r '" VELTO_DEMO_DIR "/.' '" + dir_.Path().string() + "/'"), 0);
        // The value is copied into a string because the pointer from getenv may no longer be valid
        // after the setenv below.
        if (const char* old = std::getenv("XDG_DATA_HOME"))
            savedDataHome_ = old;
        setenv("XDG_DATA_HOME", dir_.File("data").c_str(), 1);
        SetModulePathOverride(Utf8ToWide(dir_.File("velto_game")));
        GetServiceCreators() = SServiceCreators{};
    }

    // Takes things down from the user to the used: images and graphics scene, project, renderer,
    // engine core, and the window last. It also runs after a skipped test or a Start that gave up
    // halfway, so the project and the window are tested before use.
    void TearDown() override {
        images_.clear();
        gfxScene_.reset();
        if (project_) {
            // The tree is emptied while the project, the renderer and the engine core still exist,
            // so its objects do not go away after the things they work with.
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
        // An empty string stands for a variable that was not set, so the variable is removed
        // rather than set to an empty value.
        if (savedDataHome_.empty())
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", savedDataHome_.c_str(), 1);
    }

    // False (the test skips) without a video driver or an OpenGL 3.3 device.
    bool Start(int width, int height) {
        // Without a window the test is skipped and nothing has failed yet. Further down, an EXPECT
        // before a return of false marks the test as failed, and the caller's skip does not undo
        // that.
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
        // Type 0 is the Direct3D 9 back end. When the renderer came up with another one, the
        // pictures cannot be read back, so the test skips instead of failing.
        if (!renderer_ || !renderer_->GetRenderer() || renderer_->GetRenderer()->GetRendererType() != 0)
            return false;
        // Has to come before the load, which makes the project's objects from these classes.
        RegisterGameClasses();
        CHierarchyFileLoads loads;
        project_ = LoadProject(*core, loads, "project_test.kyveproject", false, false);
        EXPECT_TRUE(project_);
        if (!project_)
            return false;
        // The first two pairs stay at the design size and only the last follows the window. That
        // is why a 1280x720 window shows the 1024x768 scene scaled and with bars instead of a
        // wider scene.
        renderer_->SetSizes(1024, 768, 1024, 768, width, height);

        // The scene's panels made their images as the project loaded; until the 2D scene lists
        // them, the test's graphics scene does. The file map finds game files by their base names.
        const std::map<std::string, std::string> pictures = {{"Background", "background.png"},
                                                             {"Title card", "title_card.png"}};
        gfxScene_ = renderer_->CreateScene2D();
        const std::shared_ptr<CHierarchyObject> scenes = project_->FindChild("Scenes");
        EXPECT_TRUE(scenes);
        if (!scenes)
            return false;
        for (CHierarchyObject* child : scenes->GetChildren()) {
            // Children that are no panels, or whose names are not in the table, are passed over.
            // The count after the loop then shows whether both expected pictures were found.
            auto* panel = dynamic_cast<CPanel*>(child);
            if (!panel || !pictures.count(child->GetName()))
                continue;
            const std::shared_ptr<IGfxImage2D> image = panel->GetImage();
            EXPECT_TRUE(image) << child->GetName();
            if (!image)
                return false;
            EXPECT_EQ(image->GetImageName(), pictures.at(child->GetName()));
            // Each image is activated and put into the test's graphics scene by hand. The vector
            // holds a reference of its own until TearDown lets go of it.
            image->Activate();
            gfxScene_->AddObject(image);
            images_.push_back(image);
        }
        EXPECT_EQ(images_.size(), 2u);
        // A wrong count has already failed the test by now. Returning false only keeps it from
        // going on with an incomplete scene.
        return images_.size() == 2;
    }

    // Hands the graphics scene to the renderer, renders the project once and reads the default
    // render target back. A frame with sizes 0 and no pixels comes back when the target is not a
    // Direct3D 9 one or its pixels cannot be read, so the device tests can call this just to let a
    // frame pass.
    SFrame RenderFrame() {
        renderer_->AddScene(nullptr, nullptr, gfxScene_);
        project_->Render();
        SFrame frame;
        const std::shared_ptr<IRenderer> lowLevel = CGfxRenderer::GetLowLevelRenderer();
        // The null back end has nothing to read back.
        auto* target = lowLevel ? dynamic_cast<cD3D9RenderTarget*>(lowLevel->GetDefaultRenderTarget().get()) : nullptr;
        if (!target)
            return frame;
        frame.width = target->GetWidth();
        frame.height = target->GetHeight();
        // Four bytes a pixel, so 1024x768 needs 3,145,728. The cast to size_t comes first so that
        // the whole product is computed in the wider type.
        std::vector<std::uint8_t> bgrx(static_cast<std::size_t>(frame.width) * frame.height * 4);
        // A lost device reads nothing.
        if (!target->ReadPixels(bgrx.data(), static_cast<int>(bgrx.size())))
            return SFrame{};
        frame.rgba.resize(bgrx.size());
        for (std::size_t i = 0; i < bgrx.size(); i += 4) {
            // The target delivers blue, green, red and an unused byte. Red and blue change places
            // and alpha becomes opaque: 10, 20, 30, 0 turns into 30, 20, 10, 255, the order
            // DecodePng also yields.
            frame.rgba[i] = bgrx[i + 2];
            frame.rgba[i + 1] = bgrx[i + 1];
            frame.rgba[i + 2] = bgrx[i];
            frame.rgba[i + 3] = 255;
        }
        return frame;
    }

    // The size is part of the file name, so each window size has a golden of its own: a 1280x720
    // frame belongs to first_scene_1280x720.png.
    std::string Golden(const SFrame& frame) const {
        return Velto::Test::DataFile("demo/first_scene_" + std::to_string(frame.width) + "x" +
                              std::to_string(frame.height) + ".png");
    }

    // Compares the frame with the golden of its size, or replaces that golden when writing is
    // switched on, in which case nothing is compared. An ASSERT in here leaves only this function;
    // the calling test goes on to its next statement.
    void ExpectGolden(const SFrame& frame, const char* when) {
        const std::string golden = Golden(frame);
        const char* write = std::getenv("VELTO_WRITE_GOLDENS");
        if (write && std::string(write) == "1") {
            const std::string raw = dir_.File("frame.rgba");
            Velto::Test::WriteFileBytes(raw, std::string(frame.rgba.begin(), frame.rgba.end()));
            // The raw file has no header, so the size, the depth and the channel order must be
            // given on the command line. Stripping the metadata leaves the golden with little
            // besides its pixels.
            ASSERT_EQ(Velto::Test::RunTool("convert -size " + std::to_string(frame.width) + "x" +
                                    std::to_string(frame.height) + " -depth 8 rgba:" + raw + " -strip " + golden),
                      0);
            return;
        }
        ASSERT_FALSE(frame.rgba.empty()) << when << ": nothing read back";
        int width = 0, height = 0;
        const std::vector<std::uint8_t> expected = DecodePng(golden, width, height);
        // A golden that is missing or does not decode leaves the width at 0 and fails here, with
        // its path in the message. The matching sizes also make sure that Compare sees the whole
        // picture.
        ASSERT_EQ(width, frame.width) << golden;
        ASSERT_EQ(height, frame.height) << golden;
        const SDifference difference = Compare(frame.rgba, expected, width);
        EXPECT_LE(difference.worst, kTolerance)
            << when << ": worst channel difference at (" << difference.worstX << ", " << difference.worstY << ")";
    }

    // ImageMagick's picture of the scene at the design size: the title card centred on the background.
    std::vector<std::uint8_t> ComposedByImageMagick(const std::string& extra) {
        const std::string out = dir_.File("composed.png");
        // The offset centres a card of 400x120 on 1024x768: (1024 - 400) / 2 = 312 and (768 - 120)
        // / 2 = 324.
        EXPECT_EQ(Velto::Test::RunTool("convert '" + dir_.File("Game/pictures/background.png") + "' '" +
                                dir_.File("Game/pictures/title_card.png") +
                                "' -geometry +312+324 -composite " + extra + " -alpha off -depth 8 '" + out + "'"),
                  0);
        int width = 0, height = 0;
        return DecodePng(out, width, height);
    }

    Velto::Test::TempDir dir_;
    WindowHost host_;
    std::string savedDataHome_;
    std::shared_ptr<CGfxRenderer> renderer_;
    std::shared_ptr<CProject> project_;
    std::shared_ptr<IGfxScene2D> gfxScene_;
    std::vector<std::shared_ptr<IGfxImage2D>> images_;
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
    const SDifference difference = Compare(frame.rgba, composed, 1024);
    // One step more is allowed here than against the golden, as the other picture comes from a
    // different program's blending and rounding.
    EXPECT_LE(difference.worst, 3) << "against ImageMagick at (" << difference.worstX << ", " << difference.worstY
                                   << ")";

    // Going to the null back end and back checks that the same scene and images can be drawn again
    // without loading the project anew. The frame in between is rendered for its effect alone.
    EXPECT_TRUE(renderer_->ExecuteCommand("switch null"));
    RenderFrame();
    EXPECT_TRUE(renderer_->ExecuteCommand("switch dx9"));
    ASSERT_EQ(renderer_->GetRenderer()->GetRendererType(), 0);
    ExpectGolden(RenderFrame(), "after switching to null and back");

    // Asked for after the switches, since a pointer taken before them could belong to a back end
    // that is gone.
    auto* device = dynamic_cast<cD3D9BaseRenderer*>(renderer_->GetRenderer().get());
    ASSERT_TRUE(device);
    // Plays a device loss in its usual order: first lost, when drawing has no result, then not
    // reset, when the device is ready to be reset. One frame is rendered in each state so the
    // renderer can react, and only the frame after them has to match the golden again.
    ASSERT_TRUE(SetD3D9DeviceLossForTesting(device->GetDevice(), ED3D9DeviceLoss::Lost));
    RenderFrame();
    SetD3D9DeviceLossForTesting(device->GetDevice(), ED3D9DeviceLoss::NotReset);
    RenderFrame();
    ExpectGolden(RenderFrame(), "after a device reset");
}

// The scale is the smaller of 1280 / 1024 = 1.25 and 720 / 768 = 0.9375. The height therefore
// fills the window, and the width becomes 1024 * 0.9375 = 960.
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
            // Columns 159 and 1120 are the innermost ones of the bars, as the picture covers 160
            // to 1119, so a picture one pixel too wide or shifted is noticed. For x 159 and y 360
            // the index is (360 * 1280 + 159) * 4 = 1843836.
            const std::uint8_t* pixel = &frame.rgba[(static_cast<std::size_t>(y) * 1280 + x) * 4];
            EXPECT_EQ(pixel[0] + pixel[1] + pixel[2], 0) << x << ", " << y;
        }
    const std::vector<std::uint8_t> composed =
        ComposedByImageMagick("-resize 960x720 -background black -gravity center -extent 1280x720");
    ASSERT_EQ(composed.size(), frame.rgba.size());
    // Scaling filters differ; the pictures agree on average and nowhere by much.
    const SDifference difference = Compare(frame.rgba, composed, 1280);
    // The bars count in this mean. They are a quarter of the window and black in both pictures, so
    // a limit of 2.0 overall allows about 2.7 within the picture itself.
    EXPECT_LT(difference.mean, 2.0);
    EXPECT_LE(difference.worst, 96) << "at (" << difference.worstX << ", " << difference.worstY << ")";
}

// Panels size themselves from real pictures ImageMagick made, read through the engine's image
// resources on the real back end.
TEST_F(DemoSceneTest, PanelsFitTheirSizeToPicturesOfEachFormat) {
    struct Fixture {
        const char* file;
        const char* make;
    };
    // Width and height differ in each picture, so swapped sizes would show. The DXT5 picture keeps
    // to multiples of four because that format stores blocks of 4x4 pixels.
    const Fixture fixtures[] = {
        {"fit_png.png", "-size 37x53 gradient:red-blue"},
        {"fit_jpeg.jpg", "-size 61x29 plasma:fractal -seed 7"},
        {"fit_dxt5.dds", "-size 64x32 xc:#80402060 -define dds:compression=dxt5"},
    };
    // The pictures are written before Start, so they already lie in the game folder when the
    // engine looks for its files. The ending of each name tells ImageMagick which format to write.
    for (const Fixture& each : fixtures)
        ASSERT_EQ(Velto::Test::RunTool(std::string("convert ") + each.make + " '" +
                                       dir_.File(std::string("Game/pictures/") + each.file) + "'"),
                  0)
            << each.file;
    if (!Start(1024, 768))
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    const auto hierarchy = std::static_pointer_cast<CHierarchy>(project_->GetHierarchy());
    const std::shared_ptr<CHierarchyObject> scenes = project_->FindChild("Scenes");
    for (const Fixture& each : fixtures) {
        const std::string sizeFile = dir_.File(std::string(each.file) + ".size");
        // The expected size comes from the finished file and not from the table above. It is text
        // such as "37 53", which is the form the panel's width and height are put into below.
        ASSERT_EQ(Velto::Test::RunTool("identify -format '%w %h' '" +
                                       dir_.File(std::string("Game/pictures/") + each.file) + "' > '" + sizeFile + "'"),
                  0);
        const std::string expected = Velto::Test::ReadFileBytes(sizeFile);
        auto panel = std::dynamic_pointer_cast<CPanel>(
            hierarchy->NewObjectOfClass(each.file, CPanel::StaticClassInfo(), scenes));
        ASSERT_TRUE(panel) << each.file;
        // The texture is named without its folder. The image must exist before the panel can take
        // its size, hence the check in between.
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
// ImageMagick drawing the same rectangles over the composed scene.
TEST_F(DemoSceneTest, AFrameDrawsItsBackgroundEdgesAndCorners) {
    // Each texture is a single flat colour, so stretching a piece cannot change its pixels and the
    // comparison only concerns where each piece lies. Three different colours show which piece is
    // on top.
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
    const std::shared_ptr<CHierarchyObject> scenes = project_->FindChild("Scenes");
    auto frame = std::dynamic_pointer_cast<CFrame>(hierarchy->NewObjectOfClass("Frame", CFrame::StaticClassInfo(), scenes));
    ASSERT_TRUE(frame);
    // At this position and size the frame covers x 100 to 299 and y 80 to 179. The rectangles
    // expected below are worked out from these numbers.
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
    // The frame was made after Start filled the graphics scene, so its objects are activated and
    // added here. Without this step the picture would lack the frame.
    for (const auto& object : frame->GetGfxObjects()) {
        object->Activate();
        gfxScene_->AddObject(object);
    }
    const SFrame shown = RenderFrame();
    ASSERT_EQ(shown.width, 1024);

    // Background inset by the margin, the edges 2 pixels under the corners, the corners on top.
    const std::vector<std::uint8_t> expected = ComposedByImageMagick(
        "-fill '#2040c0' -draw 'rectangle 104,84 295,175' -fill '#20c040' -draw 'rectangle 114,80 285,95' "
        "-draw 'rectangle 114,164 285,179' -draw 'rectangle 100,94 115,165' -draw 'rectangle 284,94 299,165' "
        "-fill '#e02020' -draw 'rectangle 100,80 115,95' -draw 'rectangle 284,80 299,95' "
        "-draw 'rectangle 100,164 115,179' -draw 'rectangle 284,164 299,179'");
    ASSERT_EQ(expected.size(), shown.rgba.size());
    const SDifference difference = Compare(shown.rgba, expected, 1024);
    EXPECT_LE(difference.worst, 3) << "at (" << difference.worstX << ", " << difference.worstY << ")";
}

} // namespace
} // namespace Velto
