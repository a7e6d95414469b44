// The garden's close-ups played through: the engine core on a copy of demo/ with the Direct3D
// 9 back end over the OpenGL device (headless on Mesa), and mouse clicks pushed as SDL events
// that reach the Win32 input source through the window procedure. A click on the drawer opens
// its close-up in the garden's zoom scene, whose authored scenarios fade it in over a third of
// a second (its opacity in each frame measured against the source pictures, read by
// ImageMagick) and hand back; the open close-up, read back from the renderer, equals a
// reviewed golden in tests/data/demo (VELTO_WRITE_GOLDENS=1 writes it). Its close button closes it, and after reopening so does a
// click on the shade around it. The map's thumbnail pops up the map.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Source/LowLevel/DirectX9/d3d9_renderer_target.h"
#include "core/clock.h"
#include "core/host.h"
#include "core/kyve_interface.h"
#include "core/platform_helpers.h"
#include "core/service_creators.h"
#include "core/utf8.h"
#include "engine/engine_core.h"
#include "game/objects/game_classes.h"
#include "game/project/project.h"
#include "game/project/project_loader.h"
#include "game/zoom/zoom_content.h"
#include "game/zoom/zoom_fixture.h"
#include "game/zoom/zoom_scene.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy.h"
#include "input/input.h"
#include "input/win32_low_level_input_source.h"
#include "platform/win32/window_hooks.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "support/demo_game.h"
#include "support/golden_frames.h"
#include "support/test_support.h"

namespace Velto {
namespace {

using Names = std::vector<std::string>;

// The pixel of a source picture, as ImageMagick reads it; {-1, -1, -1} when it cannot.
std::array<int, 3> PictureRgb(const std::string& picture, int x, int y, const std::string& scratch) {
    if (Velto::Test::RunTool("convert '" VELTO_DEMO_DIR "/Game/pictures/" + picture + "' -crop 1x1+" +
                             std::to_string(x) + "+" + std::to_string(y) + " -depth 8 rgb:'" + scratch + "'") != 0)
        return {-1, -1, -1};
    const std::string bytes = Velto::Test::ReadFileBytes(scratch);
    if (bytes.size() != 3)
        return {-1, -1, -1};
    return {static_cast<unsigned char>(bytes[0]), static_cast<unsigned char>(bytes[1]),
            static_cast<unsigned char>(bytes[2])};
}

class DemoDrawerZoomTest : public Velto::Test::DemoGame {
protected:
    void SetUp() override {
        DemoGame::SetUp();
        Velto::Test::ActiveGameKitLog() = &events_;
    }
    void TearDown() override {
        DemoGame::TearDown();
        Velto::Test::ActiveGameKitLog() = nullptr;
    }
    void RegisterTestClasses() override { Velto::Test::CZoomEventRecorder::StaticClassInfo(); }
    // A recorder of the object's zoom events, writing "<label> <event>" into events_.
    void Record(const std::shared_ptr<CHierarchyObject>& object, const std::string& label) {
        const std::shared_ptr<CHierarchy> scene = project_->GetCurrentScene();
        const auto recorder = DynamicCast<Velto::Test::CZoomEventRecorder>(
            scene->NewObject(label + " recorder", "CTestZoomEventRecorder", nullptr));
        ASSERT_TRUE(recorder && recorder->Watch(object));
        recorder->label = label;
    }
    Names TakeEvents() { return std::exchange(events_, {}); }

    Names events_;
};

TEST_F(DemoDrawerZoomTest, TheDrawerOpensItsCloseUpAndTheCloseButtonAndTheShadeCloseIt) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheGarden()) << Current();
    const auto zoomScene = Find<CZoomScene>("Scene.Zoom scene");
    const auto closeUp = Find<CZoomContent>("Scene.Zoom scene.Zoom holder.Zooms.Drawer close-up");
    ASSERT_TRUE(zoomScene && closeUp);
    EXPECT_FALSE(zoomScene->IsVisible());
    Record(zoomScene, "scene");
    Record(closeUp, "close-up");
    const auto opened = [&] { return !zoomScene->IsInTransition() && closeUp->IsVisible(); };
    const auto closed = [&] { return !zoomScene->IsInTransition() && !zoomScene->IsVisible(); };

    // The drawer: the open events, then the show scenario fades the close-up in and ends.
    MoveTo(920, 680);
    Button(920, 680, true);
    Button(920, 680, false);
    EXPECT_EQ(TakeEvents(), (Names{"scene OnShowFirst", "scene OnShow"}));
    EXPECT_TRUE(zoomScene->IsInTransition());
    // In each frame of the fade, a point inside the close-up blends its picture over the
    // garden that the black shade dims: the close-up's opacity rises by a sixth of the way a
    // 50 ms frame and the shade's to 0.6 alike, over the scenarios' 0.3 s. The click's own
    // frame already takes the first step.
    const std::array<int, 3> closeUpPixel = PictureRgb("drawer_closeup.png", 240, 160, dir_.File("pixel.rgb"));
    const std::array<int, 3> gardenPixel = PictureRgb("garden.png", 512, 360, dir_.File("pixel.rgb"));
    ASSERT_EQ(PictureRgb("fade_black.png", 0, 0, dir_.File("pixel.rgb")), (std::array<int, 3>{0, 0, 0}));
    ASSERT_GT(std::abs(closeUpPixel[1] - gardenPixel[1]), 40) << "the green channel tells them apart";
    int fadeFrames = 0;
    for (; !opened() && fadeFrames < 20; ++fadeFrames) {
        const float step = std::min(1.0f, static_cast<float>(fadeFrames + 1) / 6.0f);
        const float dimmed = static_cast<float>(gardenPixel[1]) * (1.0f - 0.6f * step);
        const Velto::Test::SFrame frame = ReadBack();
        ASSERT_EQ(frame.width, 1024);
        const float shown = frame.rgba[(static_cast<std::size_t>(360) * 1024 + 512) * 4 + 1];
        const float opacity = (shown - dimmed) / (static_cast<float>(closeUpPixel[1]) - dimmed);
        EXPECT_NEAR(opacity, step, 0.04f) << "frame " << fadeFrames << " of the fade";
        Frame();
    }
    EXPECT_GE(fadeFrames, 4) << "the fade takes its third of a second";
    ASSERT_TRUE(opened());
    EXPECT_EQ(TakeEvents(), (Names{"close-up AfterShow"}));
    EXPECT_EQ(zoomScene->GetContent(), closeUp);
    Velto::Test::ExpectGoldenFrame(
        ReadBack(),
        Velto::Test::DataFile("demo/garden_drawer_open_1024x768.png"), dir_.File("drawer.rgba"), "Drawer open", 2);

    // The close button at the close-up's upper right: the hide events, then it is gone.
    Click(720, 232);
    EXPECT_EQ(TakeEvents(), (Names{"close-up OnHiding", "scene OnHideLast", "scene OnHide"}));
    ASSERT_TRUE(FramesUntil(closed, 20));
    EXPECT_EQ(TakeEvents(), (Names{"close-up OnHide"}));
    EXPECT_FALSE(closeUp->IsVisible());

    // Opened again, a click on the shade beside it closes it the same way.
    Click(920, 680);
    EXPECT_EQ(TakeEvents(), (Names{"scene OnShowFirst", "scene OnShow"}));
    ASSERT_TRUE(FramesUntil(opened, 20));
    TakeEvents();
    Click(150, 300);
    EXPECT_EQ(TakeEvents(), (Names{"close-up OnHiding", "scene OnHideLast", "scene OnHide"}));
    ASSERT_TRUE(FramesUntil(closed, 20));
    EXPECT_EQ(TakeEvents(), (Names{"close-up OnHide"}));
}

TEST_F(DemoDrawerZoomTest, TheMapThumbnailPopsUpTheMap) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheGarden()) << Current();
    const auto zoomScene = Find<CZoomScene>("Scene.Zoom scene");
    const auto map = Find<CZoomContent>("Scene.Zoom scene.Pop-up holder.Pop-ups.Map");
    ASSERT_TRUE(zoomScene && map);
    Record(zoomScene, "scene");

    Click(952, 84);
    EXPECT_EQ(TakeEvents(), (Names{"scene OnShowFirst", "scene OnShowPopUp"}));
    EXPECT_EQ(map->GetTextureName(), "map.png");
    ASSERT_TRUE(FramesUntil([&] { return !zoomScene->IsInTransition(); }, 20));
    EXPECT_TRUE(map->IsVisible());
    EXPECT_TRUE(Find<CWidget>("Scene.Map button")->IsVisible()) << "the thumbnail's button stays";
    Click(150, 300);
    EXPECT_EQ(TakeEvents(), (Names{"scene OnHideLast", "scene OnHidePopUp"}));
    ASSERT_TRUE(FramesUntil([&] { return !zoomScene->IsInTransition() && !zoomScene->IsVisible(); }, 20));
    EXPECT_FALSE(map->IsVisible());
}

} // namespace
} // namespace Velto
