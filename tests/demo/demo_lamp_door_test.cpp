// The garden's scripted lamp and door, played through: the engine core on a copy of demo/
// with the Direct3D 9 back end over the OpenGL device (headless on Mesa), SDL's dummy audio
// device, and mouse clicks pushed as SDL events that reach the Win32 input source through
// the window procedure. The locked door only knocks; the switch lights the lamp (its glow
// fades in, with the lamp's sound); then the door leads into the hall.
#include <gtest/gtest.h>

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
#include "game/objects/game_classes.h"
#include "game/project/project.h"
#include "game/project/project_loader.h"
#include "gfx/gfx_renderer.h"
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
#include "widgets/toggle_button.h"

namespace Velto {
namespace {


class DemoLampDoorTest : public Velto::Test::DemoGame {};

TEST_F(DemoLampDoorTest, TheDoorOpensOnlyOnceTheLampIsLit) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheGarden()) << Current();
    const auto glow = Find<CPanel>("Scene.Lamp glow");
    const auto lampSwitch = Find<CToggleButton>("Scene.Lamp switch");
    ASSERT_TRUE(glow && lampSwitch);
    EXPECT_FALSE(glow->IsVisible());
    EXPECT_FALSE(lampSwitch->IsToggled());

    // The door while the lamp is dark: a knock, no switch.
    Click(700, 490);
    EXPECT_TRUE(Playing("Door_Locked.snd"));
    EXPECT_FALSE(project_->IsFadeOutPending());
    for (int frame = 0; frame < 12; ++frame)
        Frame();
    EXPECT_EQ(Current(), "Garden");

    // The switch: the glow fades in to full alpha, with the lamp's sound.
    Click(332, 568);
    EXPECT_TRUE(lampSwitch->IsToggled());
    EXPECT_TRUE(Playing("Lamp_On.snd"));
    EXPECT_TRUE(glow->IsVisible());
    EXPECT_TRUE(FramesUntil([&] { return glow->GetColor().a == 1.0f && !glow->IsFading(); }, 20));

    // Now the door leads into the hall.
    Click(700, 490);
    EXPECT_TRUE(FramesUntil([&] { return Current() == "Hall"; }));
}

} // namespace
} // namespace Velto
