// The drawn cursor through the real frame pass: the engine core started on a copy of demo/
// with the Direct3D 9 back end over the OpenGL device (headless on Mesa), a cursor object
// handed to the cursor service, and a 64 x 64 picture, too large for the system, drawn in group
// 14 over a group-7 backdrop at the pointer the input service heard of. The read-back frame
// equals a reviewed golden in tests/data/cursor and ImageMagick's composite of the same
// pictures; VELTO_WRITE_GOLDENS=1 writes the golden.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Source/LowLevel/DirectX9/d3d9_renderer_target.h"
#include "core/host.h"
#include "core/kyve_interface.h"
#include "core/platform_helpers.h"
#include "core/service_creators.h"
#include "core/utf8.h"
#include "engine/engine_core.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy.h"
#include "input/cursor.h"
#include "input/cursor_object.h"
#include "input/input.h"
#include "input/low_level_input.h"
#include "input/new_input.h"
#include "io/png_decoder.h"
#include "support/golden_frames.h"
#include "support/test_support.h"

namespace Velto {
namespace cursor_scene {
namespace {

// The window, the renderer sizes, the backdrop and the read-back share this size. ExpectGolden
// spells it out again as 320x240 in its convert command, so a change here needs the same change
// there and a new golden.
constexpr int kWidth = 320;
constexpr int kHeight = 240;

// The engine core is given a pointer to this host, so the window it names must stay alive until
// TearDown has destroyed the core.
class WindowHost final : public IHost {
public:
    HWND window = nullptr;
    HWND GetWindowHandle() override { return window; }
    int GetClientWidth() override { return kWidth; }
    int GetClientHeight() override { return kHeight; }
};

using Velto::Test::DecodePng;
using Velto::Test::SDifference;

SDifference Compare(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    return Velto::Test::Compare(a, b, kWidth);
}

class CursorSceneTest : public testing::Test {
protected:
    // The demo copy comes first, because the two test pictures are then written into its picture
    // folder; the ASSERT ends the set-up if the copy fails.
    void SetUp() override {
        ASSERT_EQ(Velto::Test::RunTool("cp -r '" VELTO_DEMO_DIR "/.' '" + dir_.Path().string() + "/'"), 0);
        // The prefix is added on the way: cursor/backdrop.png becomes
        // Game/pictures/test_backdrop.png, the name Start asks for.
        for (const char* picture : {"backdrop.png", "cursor_64.png"})
            Velto::Test::WriteFileBytes(dir_.File(std::string("Game/pictures/test_") + picture),
                                 Velto::Test::ReadFileBytes(Velto::Test::DataFile(std::string("cursor/") + picture)));
        if (const char* old = std::getenv("XDG_DATA_HOME"))
            savedDataHome_ = old;
        setenv("XDG_DATA_HOME", dir_.File("data").c_str(), 1);
        SetModulePathOverride(Utf8ToWide(dir_.File("velto_game")));
        GetServiceCreators() = SServiceCreators{};
    }

    // gtest runs this after a skip too, so members may still be null here. Drawables and scene go
    // before the renderer, the renderer before the core, and the core before the window its host
    // names.
    void TearDown() override {
        backdrop_.reset();
        gfxScene_.reset();
        object_.reset();
        cursor_.reset();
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
        host_.window = CreateSdlWindow("cursor", kWidth, kHeight, false);
        if (!host_.window)
            return false;
        SEngineStartupInfo startup;
        startup.host = &host_;
        startup.rendererType = "Direct3D9";
        core_ = CreateEngineCore(startup);
        // The EXPECT records a failure before the false return, so the skip that follows can't
        // hide a core that didn't start; a missing window just skips.
        EXPECT_TRUE(core_);
        if (!core_)
            return false;
        renderer_ = std::dynamic_pointer_cast<CGfxRenderer>(core_->GetRenderer());
        if (!renderer_ || !renderer_->GetRenderer() || renderer_->GetRenderer()->GetRendererType() != 0)
            return false;
        // The three pairs are equal so that no scaling comes in: the pointer at (100, 90) is pixel
        // (100, 90) of the read-back.
        renderer_->SetSizes(kWidth, kHeight, kWidth, kHeight, kWidth, kHeight);
        cursor_ = core_->GetCursor();
        EXPECT_TRUE(cursor_);

        hierarchy_ = CreateHierarchy(false, false);
        object_ = std::dynamic_pointer_cast<CCursorObject>(hierarchy_->NewObject("CCursorObject", "CCursorObject", nullptr));
        EXPECT_TRUE(object_);
        if (!cursor_ || !object_)
            return false;
        cursor_->SetCursorObject(object_);

        // The cursor's drawables and a backdrop in one scene; the backdrop comes later in the
        // list and in draw order, so only the group puts the cursor on top.
        gfxScene_ = renderer_->CreateScene2D();
        backdrop_ = renderer_->CreateImage2D();
        backdrop_->SetImage("test_backdrop.png");
        backdrop_->SetSize(kWidth, kHeight);
        backdrop_->Activate();
        return true;
    }

    // The move enters at the low-level input, as a device's would, and ProcessInput then has the
    // service act on it before the test draws. The cast is unchecked and relies on the core's
    // input service being a CNewInput.
    void MovePointer(float x, float y) {
        auto input = std::static_pointer_cast<CNewInput>(core_->GetInput());
        input->GetLowLevelInput()->OnPointerMove({x, y}, 0);
        input->ProcessInput(nullptr);
    }

    // Runs one frame by hand and reads it back as opaque RGBA. It returns an empty vector when the
    // target is missing, has another size or can't be read, which the first frame's size check
    // turns into a failure.
    std::vector<std::uint8_t> RenderFrame() {
        for (const auto& drawable : object_->GetGfxObjects())
            gfxScene_->AddObject(drawable);
        gfxScene_->AddObject(backdrop_);
        object_->Update(0.0f);
        object_->Render();
        // The number is taken after the cursor's Render, so the backdrop is the later one; taken
        // earlier, order alone could put the cursor on top and the group would go untested.
        backdrop_->SetOrder(static_cast<std::uint32_t>(renderer_->NextId()));
        renderer_->AddScene(nullptr, nullptr, gfxScene_);
        renderer_->Update();
        const std::shared_ptr<IRenderer> lowLevel = CGfxRenderer::GetLowLevelRenderer();
        auto* target = lowLevel ? dynamic_cast<cD3D9RenderTarget*>(lowLevel->GetDefaultRenderTarget().get()) : nullptr;
        if (!target || target->GetWidth() != kWidth || target->GetHeight() != kHeight)
            return {};
        std::vector<std::uint8_t> bgrx(static_cast<std::size_t>(kWidth) * kHeight * 4);
        if (!target->ReadPixels(bgrx.data(), static_cast<int>(bgrx.size())))
            return {};
        std::vector<std::uint8_t> rgba(bgrx.size());
        // Swaps blue and red and sets the fourth byte to 255: the bytes 10, 20, 30, x become 30,
        // 20, 10, 255. The composite is made with alpha off, so both pictures are opaque.
        for (std::size_t i = 0; i < bgrx.size(); i += 4) {
            rgba[i] = bgrx[i + 2];
            rgba[i + 1] = bgrx[i + 1];
            rgba[i + 2] = bgrx[i];
            rgba[i + 3] = 255;
        }
        return rgba;
    }

    // ImageMagick's picture: the cursor over the backdrop with its top-left corner at (x, y).
    std::vector<std::uint8_t> Composite(int x, int y) {
        const std::string out = dir_.File("composite.png");
        EXPECT_EQ(Velto::Test::RunTool("convert '" + Velto::Test::DataFile("cursor/backdrop.png") + "' '" +
                                Velto::Test::DataFile("cursor/cursor_64.png") + "' -geometry +" + std::to_string(x) + "+" +
                                std::to_string(y) + " -composite -alpha off -depth 8 '" + out + "'"),
                  0);
        int width = 0, height = 0;
        return DecodePng(out, width, height);
    }

    // In write mode the frame becomes the golden and the function returns before comparing, so
    // such a run checks the picture against ImageMagick alone.
    void ExpectGolden(const std::vector<std::uint8_t>& frame) {
        const std::string golden = Velto::Test::DataFile("cursor/drawn_cursor.png");
        const char* write = std::getenv("VELTO_WRITE_GOLDENS");
        if (write && std::string(write) == "1") {
            const std::string raw = dir_.File("frame.rgba");
            Velto::Test::WriteFileBytes(raw, std::string(frame.begin(), frame.end()));
            ASSERT_EQ(Velto::Test::RunTool("convert -size 320x240 -depth 8 rgba:'" + raw + "' -strip '" + golden + "'"), 0);
            return;
        }
        int width = 0, height = 0;
        const std::vector<std::uint8_t> expected = DecodePng(golden, width, height);
        // Sizes are checked before the buffers are compared. An ASSERT here leaves just this
        // helper; the test goes on to the ImageMagick comparison.
        ASSERT_EQ(width, kWidth);
        ASSERT_EQ(height, kHeight);
        const SDifference difference = Compare(frame, expected);
        EXPECT_LE(difference.worst, 2) << "against the golden at (" << difference.worstX << ", " << difference.worstY << ")";
    }

    Velto::Test::TempDir dir_;
    WindowHost host_;
    std::string savedDataHome_;
    // Not owned: DestroyEngineCore ends the core.
    IKyve* core_ = nullptr;
    std::shared_ptr<CGfxRenderer> renderer_;
    std::shared_ptr<ICursor> cursor_;
    std::shared_ptr<CHierarchy> hierarchy_;
    std::shared_ptr<CCursorObject> object_;
    std::shared_ptr<IGfxScene2D> gfxScene_;
    std::shared_ptr<IGfxImage2D> backdrop_;
};

TEST_F(CursorSceneTest, ALargeCursorIsDrawnAtThePointerAboveTheScene) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    MovePointer(100.0f, 90.0f);
    ASSERT_TRUE(cursor_->SetCursor(5, "test_cursor_64.png"));
    // If the system took the picture, nothing would be drawn and the frame checks below would mean
    // nothing.
    ASSERT_EQ(cursor_->GetCurrentCursor().displayMode, CursorModeDrawn);
    ASSERT_TRUE(object_->IsCursorVisible());
    EXPECT_EQ(object_->GetDrawable()->GetGroup(), 14u);
    EXPECT_EQ(backdrop_->GetGroup(), 7u);
    EXPECT_EQ(renderer_->GetCursorDrawable(), object_->GetDrawable());

    const std::vector<std::uint8_t> frame = RenderFrame();
    ASSERT_EQ(frame.size(), static_cast<std::size_t>(kWidth) * kHeight * 4) << "nothing read back";
    ExpectGolden(frame);
    // The hot spot (0, 0) is the picture's centre: its corner is 32 up and left of the pointer.
    SDifference difference = Compare(frame, Composite(68, 58));
    // ImageMagick blends on its own, so a difference of 3 is let through here, against 2 for the
    // golden.
    EXPECT_LE(difference.worst, 3) << "against ImageMagick at (" << difference.worstX << ", " << difference.worstY << ")";

    // 250 - 32 = 218 and 170 - 32 = 138, and the picture ends at x 281 and y 201, inside the
    // frame. The old place must show the backdrop again.
    MovePointer(250.0f, 170.0f);
    difference = Compare(RenderFrame(), Composite(218, 138));
    EXPECT_LE(difference.worst, 3) << "after the move, at (" << difference.worstX << ", " << difference.worstY << ")";

    // Hidden, it is not drawn, but still follows the pointer.
    cursor_->HideDrawnCursor();
    MovePointer(30.0f, 40.0f);
    const std::vector<std::uint8_t> hidden = RenderFrame();
    int width = 0, height = 0;
    difference = Compare(hidden, DecodePng(Velto::Test::DataFile("cursor/backdrop.png"), width, height));
    EXPECT_LE(difference.worst, 2);
    EXPECT_FLOAT_EQ(object_->GetPositionAbsolute().x, 30.0f);
}

} // namespace
} // namespace cursor_scene
} // namespace Velto
