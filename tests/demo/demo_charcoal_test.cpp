// The garden wall's stone plate, rubbed with the charcoal stick, played through: the engine
// core on a copy of demo/ with the Direct3D 9 back end over the OpenGL device (headless on
// Mesa), the game's object library made right after the core as the program makes it, SDL's
// dummy audio device, and mouse drags pushed as SDL events that reach the Win32 input source
// through the window procedure. Game time is set per frame, so a loaded machine cannot turn
// a drag into something else. The rubbing runs from the first visit; the stick dropped off
// the plate goes back to its place; the lamp lights once the first digit shows; at three
// quarters of the plate's face the plate finishes, shows its frame and takes no more input,
// and dusk falls: three fireflies come and go, each caught by a click while it shows.
// The rubbed plate, read back from the renderer, equals a reviewed golden in tests/data/demo
// (VELTO_WRITE_GOLDENS=1 writes it).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "Source/LowLevel/DirectX9/d3d9_renderer_target.h"
#include "core/clock.h"
#include "core/random.h"
#include "core/host.h"
#include "core/kyve_interface.h"
#include "core/platform_helpers.h"
#include "core/service_creators.h"
#include "core/utf8.h"
#include "engine/engine_core.h"
#include "game/charcoal/charcoal.h"
#include "game/charcoal/charcoal_sub_region.h"
#include "game/charcoal/charcoal_target.h"
#include "game/effects/morphing.h"
#include "game/effects/particle_effect_2d.h"
#include "game/diary/diary_page.h"
#include "game/diary/diary_tab.h"
#include "game/objects/game_classes.h"
#include "game/objects/game_objects_library.h"
#include "game/project/project.h"
#include "game/project/project_loader.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/matrix4.h"
#include "input/input.h"
#include "input/win32_low_level_input_source.h"
#include "platform/win32/window_hooks.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "support/demo_game.h"
#include "support/golden_frames.h"
#include "support/playing_sounds.h"
#include "support/test_support.h"
#include "widgets/label.h"
#include "widgets/panel.h"

namespace Velto {
namespace {

// The plate lies at (56, 64), 256 x 144; its first digit covers (112, 98) to (176, 174); the
// stick lies beside it at (328, 164), 72 x 18.
constexpr int kStickX = 364;
constexpr int kStickY = 173;

class DemoCharcoalTest : public Velto::Test::DemoGame {
protected:
    // Picks the stick up where it lies.
    void GrabStick() {
        MoveTo(kStickX, kStickY);
        Button(kStickX, kStickY, true);
    }
    // Back and forth across the rectangle in rows 8 pixels apart, a frame per 8 pixels; stops
    // early once the condition holds.
    void Scrub(int left, int top, int right, int bottom, const std::function<bool()>& done) {
        bool rightward = true;
        for (int y = top; y <= bottom && !done(); y += 8, rightward = !rightward) {
            for (int step = 0; step <= (right - left) / 8 && !done(); ++step)
                MoveTo(rightward ? left + 8 * step : right - 8 * step, y);
        }
    }
};

TEST_F(DemoCharcoalTest, TheStickRubsTheNumberOutOfThePlate) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheGarden()) << Current();
    const auto plate = Find<CCharcoalTarget>("Scene.Stone plate");
    const auto stick = Find<CCharcoal>("Scene.Charcoal stick");
    const auto digit = Find<CCharcoalSubRegion>("Scene.Stone plate.Sub Regions_First digit");
    const auto lamp = Find<CPanel>("Scene.Plate lamp lit");
    const auto frame = Find<CPanel>("Scene.Plate frame");
    ASSERT_TRUE(plate && stick && digit && lamp && frame);
    // The first visit started the rubbing; the hit map counts only the plate's face.
    EXPECT_TRUE(plate->IsRunning());
    EXPECT_TRUE(stick->IsActive());
    EXPECT_EQ(stick->GetMinigame(), plate);
    EXPECT_GT(plate->GetTotalMaxCoverage(), 0);
    EXPECT_LT(plate->GetTotalMaxCoverage(), 255 * static_cast<int>(plate->GetGridData().size()));
    EXPECT_FALSE(plate->IsVertexCounted(0)) << "the frame's corner does not count";
    ASSERT_EQ(plate->GetSubRegions().size(), 1u);
    EXPECT_GT(digit->GetSum(), 0);
    EXPECT_FALSE(lamp->IsVisible());
    EXPECT_FALSE(frame->IsVisible());

    // Dropped off the plate, the stick goes back to its place and nothing is rubbed.
    const vec2 home = stick->GetPositionAbsolute();
    GrabStick();
    for (int x = kStickX + 16; x <= 620; x += 32)
        MoveTo(x, 284);
    EXPECT_NE(stick->GetPositionAbsolute().x, home.x) << "the stick follows the drag";
    Button(620, 284, false);
    EXPECT_EQ(stick->GetPositionAbsolute().x, home.x);
    EXPECT_EQ(stick->GetPositionAbsolute().y, home.y);
    EXPECT_EQ(plate->GetRevealedShare(), 0.0f);

    // Over the plate the scraping plays; over the first digit the lamp lights once the digit
    // shows, long before the plate is done.
    GrabStick();
    MoveTo(300, 174);
    MoveTo(290, 174);
    // Checked at once: the mixer plays it in real time, which a loaded machine runs through.
    EXPECT_TRUE(Velto::Test::IsSoundScriptPlaying("Charcoal_Scrape.snd"));
    // The first stroke over the plate raises the stick's dust: a clone of its effect, playing.
    const auto dust = DynamicCast<CParticleEffect2D>(stick->GetLiveEffect());
    ASSERT_TRUE(dust);
    EXPECT_EQ(dust->GetParent(), stick);
    EXPECT_TRUE(dust->IsEmitting());
    EXPECT_TRUE(FramesUntil([&] { return !dust->GetState().containers.empty() &&
                                         !dust->GetState().containers[0].render.empty(); }, 10));
    Scrub(112, 102, 176, 170, [&] { return lamp->IsVisible(); });
    EXPECT_TRUE(FramesUntil([&] { return lamp->IsVisible(); }, 2));
    EXPECT_TRUE(digit->IsFinished());
    EXPECT_FALSE(plate->IsFinished());
    EXPECT_LT(plate->GetRevealedShare(), 0.75f);

    // The whole face: at three quarters the plate finishes, shows its frame and stops there.
    Scrub(64, 74, 304, 200, [&] { return plate->IsFinished(); });
    ASSERT_TRUE(plate->IsFinished());
    EXPECT_FALSE(plate->IsRunning());
    EXPECT_GE(plate->GetRevealedShare(), 0.75f);
    EXPECT_LT(plate->GetRevealedShare(), 0.9f) << "it finished at its required share";
    const float finishedShare = plate->GetRevealedShare();
    const vec2 dropped = stick->GetPositionAbsolute();
    Button(200, 134, false);
    EXPECT_TRUE(FramesUntil([&] { return frame->IsVisible() && !frame->IsFading(); }, 20));
    EXPECT_FALSE(stick->IsActive());
    EXPECT_TRUE(plate->IsNoInput());
    EXPECT_TRUE(stick->IsNoInput());
    EXPECT_NEAR(stick->GetPositionAbsolute().x, dropped.x, 8.0f) << "dropped on the plate, it stays";
    // 0.2 s after the last drag the dust stops emitting; what is out drains, an animation that
    // ends by itself, which finishing the animations ends at once for the picture.
    EXPECT_FALSE(dust->IsEmitting());
    EXPECT_TRUE(dust->IsAnimating());
    dust->StopAnimations();
    EXPECT_FALSE(dust->IsPlaying());
    // Rubbed, the plate writes its page into the diary's notes, after the garden's.
    const auto notes = Find<CDiaryTab>("HUDScene.Diary.Notes");
    ASSERT_TRUE(notes);
    ASSERT_EQ(notes->GetUnlockedPages().size(), 2u);
    EXPECT_EQ(notes->GetUnlockedPages().back().Lock()->GetName(), "The stone");

    // Rubbed, the plate lets the dusk fall.
    const auto dusk = Find<CPanel>("Scene.Dusk");
    ASSERT_TRUE(dusk);
    EXPECT_TRUE(FramesUntil([&] { return dusk->IsVisible() && !dusk->IsFading(); }, 30));

    Velto::Test::ExpectGoldenFrame(
        ReadBack(),
        Velto::Test::DataFile("demo/garden_plate_rubbed_1024x768.png"), dir_.File("plate.rgba"), "Rubbed plate", 2);

    // Done, the plate takes no more rubbing: the stick does not move and nothing changes.
    const vec2 rest = stick->GetPositionAbsolute();
    const std::array<vec2, 4> corners = stick->GetWorldCorners();
    const int x = static_cast<int>((corners[0].x + corners[3].x) / 2.0f);
    const int y = static_cast<int>((corners[0].y + corners[3].y) / 2.0f);
    MoveTo(x, y);
    Button(x, y, true);
    for (int step = 1; step <= 6; ++step)
        MoveTo(x - 16 * step, y);
    Button(x - 96, y, false);
    EXPECT_EQ(stick->GetPositionAbsolute().x, rest.x);
    EXPECT_EQ(plate->GetRevealedShare(), finishedShare);

    // At dusk three fireflies come and go; each clicked while it shows is caught, the count
    // follows, and the last plays the chime.
    const auto count = Find<CLabel>("Scene.Dusk.Fireflies count");
    ASSERT_TRUE(count);
    EXPECT_EQ(count->GetText(), "Fireflies 0/3");
    for (int n = 1; n <= 3; ++n) {
        const auto firefly = Find<CMorphingObject>("Scene.Dusk.Firefly " + std::to_string(n));
        ASSERT_TRUE(firefly) << n;
        const auto glow = Find<CParticleEffect2D>("Scene.Dusk.Firefly " + std::to_string(n) + ".Glow");
        ASSERT_TRUE(glow && glow->IsPlaying()) << n;
        EXPECT_FALSE(glow->GetState().containers[0].render.empty()) << n << ": the swarm glows";
        // Shown: faded in, taking input (a fade-out ends hidden a frame before input goes).
        ASSERT_TRUE(FramesUntil(
            [&] { return firefly->IsVisible() && !firefly->IsNoInput() && !firefly->IsFading(); }, 120))
            << n;
        const std::array<vec2, 4> at = firefly->GetWorldCorners();
        Click(static_cast<int>((at[0].x + at[3].x) / 2.0f), static_cast<int>((at[0].y + at[3].y) / 2.0f));
        EXPECT_TRUE(firefly->IsCollected()) << n;
        EXPECT_EQ(count->GetText(), "Fireflies " + std::to_string(n) + "/3");
        EXPECT_EQ(Velto::Test::IsSoundScriptPlaying("Chime.snd"), n == 3) << n;
    }
}

// Mid-rub, with the generator seeded at the first stroke and game time fixed per frame, the dust
// is the same every run. Apart from the renderer: the pixels the dust changes lie inside the
// box of its live particles, worked out from their records and the effect's world matrix.
TEST_F(DemoCharcoalTest, TheDustMidRubMatchesItsGolden) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheGarden()) << Current();
    const auto stick = Find<CCharcoal>("Scene.Charcoal stick");
    ASSERT_TRUE(stick);
    GrabStick();
    EngineSeedRand(2024);
    for (int x = 300; x >= 180; x -= 8)
        MoveTo(x, 134);
    const auto dust = DynamicCast<CParticleEffect2D>(stick->GetLiveEffect());
    ASSERT_TRUE(dust);
    ASSERT_TRUE(dust->IsEmitting());
    ASSERT_FALSE(dust->GetState().containers.empty());
    const auto& particles = dust->GetState().containers[0].render;
    ASSERT_GT(particles.size(), 5u);

    const Velto::Test::SFrame withDust = ReadBack();
    Velto::Test::ExpectGoldenFrame(withDust, Velto::Test::DataFile("demo/garden_plate_dust_1024x768.png"),
                                   dir_.File("dust.rgba"), "Dust mid-rub", 2);

    // The particles' box in the frame: each record is its centre in the effect's frame, the
    // box widened by the largest half size.
    const Matrix4 scene = dust->GetWorldMatrix();
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f, reach = 0.0f;
    for (const SParticleRenderData& p : particles) {
        const float x = p.x * scene(0, 0) + p.y * scene(1, 0) + scene(3, 0);
        const float y = p.x * scene(0, 1) + p.y * scene(1, 1) + scene(3, 1);
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        reach = std::max(reach, 0.75f * std::max(p.width, p.height));
    }
    dust->StopAnimations();
    ASSERT_TRUE(dust->GetGfxEmitters().empty() || !dust->IsPlaying());
    const Velto::Test::SFrame without = ReadBack();
    ASSERT_EQ(without.rgba.size(), withDust.rgba.size());
    int changed = 0;
    int outside = 0;
    for (int y = 0; y < withDust.height; ++y) {
        for (int x = 0; x < withDust.width; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * withDust.width + x) * 4;
            int d = 0;
            for (int c = 0; c < 3; ++c)
                d = std::max(d, std::abs(withDust.rgba[i + c] - without.rgba[i + c]));
            if (d <= 2)
                continue;
            ++changed;
            if (x < left - reach || x > right + reach || y < top - reach || y > bottom + reach)
                ++outside;
        }
    }
    EXPECT_GT(changed, 50) << "the dust shows";
    EXPECT_EQ(outside, 0) << "box (" << left << ", " << top << ") to (" << right << ", " << bottom << ")";
}

} // namespace
} // namespace Velto
