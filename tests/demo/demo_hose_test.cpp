// The garden's hose, played through: the engine core on a copy of demo/ with the Direct3D 9
// back end over the OpenGL device (headless on Mesa), SDL's dummy audio device, and mouse
// drags pushed as SDL events that reach the Win32 input source through the window
// procedure. The hose hangs from the tap's spout; its nozzle dragged anywhere but the bucket
// swings back home, and dropped on the bucket it fills it. The frames before and after equal
// reviewed goldens in tests/data/demo.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "Source/LowLevel/DirectX9/d3d9_renderer_target.h"
#include "core/clock.h"
#include "core/host.h"
#include "core/kyve_interface.h"
#include "core/platform_helpers.h"
#include "core/service_creators.h"
#include "core/utf8.h"
#include "engine/engine_core.h"
#include "game/objects/active_element.h"
#include "game/objects/game_classes.h"
#include "game/objects/game_objects_library.h"
#include "game/project/project.h"
#include "game/project/project_loader.h"
#include "game/rope/rope_hint_hook.h"
#include "game/rope/rope_object.h"
#include "game/rope/rope_object_cord.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "input/input.h"
#include "input/win32_low_level_input_source.h"
#include "platform/win32/window_hooks.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "support/demo_game.h"
#include "support/golden_frames.h"
#include "support/playing_sounds.h"
#include "support/test_support.h"
#include "widgets/panel.h"

namespace Velto {
namespace {

class DemoHoseTest : public Velto::Test::DemoGame {
protected:
    // A left-button drag in steps of at most 24 pixels, one frame each.
    void Drag(int fromX, int fromY, int toX, int toY) {
        MoveTo(fromX, fromY);
        Button(fromX, fromY, true);
        const int steps = std::max(1, std::max(std::abs(toX - fromX), std::abs(toY - fromY)) / 24);
        for (int step = 1; step <= steps; ++step)
            MoveTo(fromX + (toX - fromX) * step / steps, fromY + (toY - fromY) * step / steps);
        Button(toX, toY, false);
    }
    void ExpectFrame(const std::string& golden, const std::string& when) {
        project_->Render();
        Velto::Test::ExpectGoldenFrame(ReadBack(), Velto::Test::DataFile("demo/" + golden), dir_.File("frame.rgba"),
                                       when, 2);
    }
};

TEST_F(DemoHoseTest, TheNozzleSwingsBackUnlessItIsDroppedOnTheBucket) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheGarden()) << Current();
    const auto hose = Find<CRopeObject>("Scene.Hose");
    const auto spout = Find<CPanel>("Scene.Spout");
    const auto bucket = Find<CActiveElement>("Scene.Bucket");
    ASSERT_TRUE(hose && spout && bucket);
    ASSERT_TRUE(hose->GetCord());
    EXPECT_EQ(hose->GetAnchor(), spout);
    EXPECT_TRUE(hose->IsInAnchorSpace());
    const auto& owned = spout->GetGfxObjects();
    EXPECT_NE(std::find(owned.begin(), owned.end(), std::dynamic_pointer_cast<IGfxObject2D>(hose->GetStrip())),
              owned.end())
        << "the spout draws the hose";
    ASSERT_TRUE(hose->GetHintHook());
    EXPECT_EQ(hose->GetHintHook()->GetTarget(), hose);
    EXPECT_EQ(bucket->GetStateName(), "Default");
    const vec2 home = hose->GetPosition();
    EXPECT_EQ(home.x, 680.0f);
    EXPECT_EQ(home.y, 660.0f);
    // The hose hangs between the spout and the nozzle, below the line between them.
    const auto& particles = hose->GetCord()->GetParticles();
    EXPECT_GT(particles[7].position.y, particles.front().position.y);
    ExpectFrame("garden_hose_1024x768.png", "The hose at rest");

    // Dropped on the grass, the nozzle swings back home in half a second.
    Drag(704, 660, 420, 700);
    EXPECT_TRUE(hose->IsFlightActive());
    EXPECT_TRUE(FramesUntil([&] { return !hose->IsFlightActive(); }, 20));
    EXPECT_EQ(hose->GetPosition().x, home.x);
    EXPECT_EQ(hose->GetPosition().y, home.y);
    EXPECT_EQ(bucket->GetStateName(), "Default");

    // Dropped on the bucket, it stays there and the bucket fills.
    Drag(704, 660, 796, 664);
    EXPECT_EQ(bucket->GetStateName(), "Full");
    EXPECT_FALSE(hose->IsFlightActive());
    EXPECT_GT(hose->GetPosition().x, 760.0f) << "left on the bucket";
    // The pointer moves off, so the bucket's hover light goes before the frame is taken.
    ASSERT_TRUE(PushMouseMotionEvent(host_.window, 300, 200, false));
    for (int frame = 0; frame < 12; ++frame)
        Frame();
    for (const SRopeParticle& p : hose->GetCord()->GetParticles())
        ASSERT_TRUE(std::isfinite(p.position.x) && std::isfinite(p.position.y));
    ExpectFrame("garden_hose_bucket_full_1024x768.png", "The bucket filled");
}

} // namespace
} // namespace Velto
