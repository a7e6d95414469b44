// The gardener's talk in the garden, played through: the engine core on a copy of demo/ with
// the Direct3D 9 back end over the OpenGL device (headless on Mesa), the game's object
// library made right after the core as the program makes it, and mouse clicks pushed as SDL
// events that reach the Win32 input source through the window procedure. The talk button
// opens the list; the fountain answers one way first and another after; goodbye closes the
// list; the coin becomes a topic once it lies on the hall's pedestal, and its answer gives a
// letter that the HUD's item window presents until a click on it sends it into the bar. The open talk, read
// back from the renderer, equals a reviewed golden in tests/data/demo (VELTO_WRITE_GOLDENS=1
// writes it): its labels are drawn in the demo's DejaVu font.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "Source/LowLevel/DirectX9/d3d9_renderer_target.h"
#include "core/host.h"
#include "core/kyve_interface.h"
#include "core/platform_helpers.h"
#include "core/service_creators.h"
#include "core/utf8.h"
#include "engine/engine_core.h"
#include "game/hud/new_object_panel.h"
#include "game/inventory/inventory.h"
#include "game/inventory/inventory_slot.h"
#include "game/inventory/item.h"
#include "game/inventory/item_box.h"
#include "game/objects/game_classes.h"
#include "game/objects/game_objects_library.h"
#include "game/objects/m2_dialog_list.h"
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

namespace Velto {
namespace {


class DemoGardenerTalkTest : public Velto::Test::DemoGame {};

// Where the choices are: the list's panel at (160, 60), each choice 400 x 40.
constexpr int kChoiceX = 380;
constexpr int kFountainY = 96;
constexpr int kCoinY = 144;
constexpr int kGoodbyeY = 192;
constexpr const char* kTalk = "Scene.Gardener talk";

TEST_F(DemoGardenerTalkTest, TheGardenerTalksOfTheFountainAndOfTheCoinOnceItLiesOnThePedestal) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheGarden()) << Current();
    const auto list = Find<CM2DialogList>(kTalk);
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->IsVisible()) << "hidden until the talk button opens it";
    EXPECT_TRUE(Find<CM2DialogListHintHook>(std::string(kTalk) + ".__Hook"));
    const std::string fountain = std::string(kTalk) + ".Fountain answer";
    const std::string again = fountain + " again";

    // The talk button: the fountain and goodbye, not yet the coin.
    Click(80, 618);
    ASSERT_TRUE(list->opened);
    EXPECT_TRUE(list->IsVisible());
    EXPECT_TRUE(Shown(std::string(kTalk) + ".Ask about the fountain"));
    EXPECT_TRUE(Shown(std::string(kTalk) + ".Goodbye"));
    EXPECT_FALSE(Shown(std::string(kTalk) + ".About the coin"));

    // The first answer, then the other on every later ask.
    Click(kChoiceX, kFountainY);
    EXPECT_TRUE(Shown(fountain));
    EXPECT_FALSE(Shown(again));
    Velto::Test::ExpectGoldenFrame(
        ReadBack(),
        Velto::Test::DataFile("demo/garden_gardener_talk_1024x768.png"), dir_.File("talk.rgba"), "Gardener talk", 2);
    for (int ask = 0; ask < 2; ++ask) {
        Click(kChoiceX, kFountainY);
        EXPECT_FALSE(Shown(fountain)) << ask;
        EXPECT_TRUE(Shown(again)) << ask;
    }

    // Goodbye closes the list.
    Click(kChoiceX, kGoodbyeY);
    EXPECT_FALSE(list->opened);
    EXPECT_FALSE(list->IsVisible());

    // Into the hall: the coin into the bar and from there onto the pedestal.
    Click(512, 444);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Hall"; }));
    Settle();
    const auto bar = Find<CInventory>("HUDScene.Inventory");
    const auto coin = Find<CItem>("HUDScene.Coin");
    const auto pedestal = Find<CItemBox>("Scene.Pedestal");
    ASSERT_TRUE(bar && coin && pedestal);
    const auto slot = DynamicCast<CInventorySlot>(bar->GetSlots().front());
    ASSERT_TRUE(slot);
    Click(620, 560);
    ASSERT_TRUE(FramesUntil([&] { return slot->GetItem() == coin && !coin->IsFlying(); }, 200));
    ASSERT_TRUE(PushMouseMotionEvent(host_.window, 227, 760, false));
    ASSERT_TRUE(FramesUntil([&] { return bar->GetOpenProgress() >= 1.0f; }, 80));
    Click(227, 715);
    ASSERT_EQ(bar->GetSelectedItem(), coin);
    Click(820, 600);
    ASSERT_EQ(pedestal->GetInsertedItem(), coin);

    // Back in the garden the coin is a topic.
    ASSERT_TRUE(PushMouseMotionEvent(host_.window, 512, 300, false));
    ASSERT_TRUE(FramesUntil([&] { return bar->GetOpenProgress() <= 0.0f; }, 80));
    Click(64, 704);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Garden"; }));
    Settle();
    ASSERT_EQ(Find<CM2DialogList>(kTalk), list);
    Click(80, 618);
    ASSERT_TRUE(list->opened);
    EXPECT_TRUE(Shown(std::string(kTalk) + ".About the coin"));
    EXPECT_TRUE(Shown(std::string(kTalk) + ".Ask about the fountain")) << "asked once, it stays";
    EXPECT_FALSE(Velto::Test::IsSoundFilePlaying("item_window_opening"));
    Click(kChoiceX, kCoinY);
    EXPECT_TRUE(Shown(std::string(kTalk) + ".Coin answer"));

    // With the answer comes a letter, presented in the HUD's item window before the bar, with
    // the window's opening tone.
    const auto window = Find<CNewObjectPanel>("HUDScene.Item window");
    const auto letter = Find<CItem>("HUDScene.Letter");
    ASSERT_TRUE(window && letter);
    EXPECT_EQ(window->GetPendingItems(), std::vector<std::shared_ptr<CItem>>{letter});
    EXPECT_TRUE(Velto::Test::IsSoundFilePlaying("item_window_opening"));
    EXPECT_FALSE(Velto::Test::IsSoundFilePlaying("item_window_closing"));
    Settle();
    EXPECT_TRUE(window->IsVisible());
    const auto picture = window->GetItemSlot();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->GetTextureName(), "letter.png");
    // The letter's red seal ("#B23A48" of demo/make_pictures.sh) at the window's picture: the
    // window at (660, 180), the picture's centre 150 and 96 in, the seal 4 below the centre.
    {
        const Velto::Test::SFrame frame = ReadBack();
        const std::size_t at = (static_cast<std::size_t>(180 + 96 + 4) * frame.width + 660 + 150) * 4;
        ASSERT_LT(at + 2, frame.rgba.size());
        EXPECT_NEAR(frame.rgba[at], 0xB2, 3);
        EXPECT_NEAR(frame.rgba[at + 1], 0x3A, 3);
        EXPECT_NEAR(frame.rgba[at + 2], 0x48, 3);
    }

    // Goodbye closes the talk; the window stays until it is clicked.
    Click(kChoiceX, kGoodbyeY);
    EXPECT_FALSE(list->opened);
    Settle();
    EXPECT_TRUE(window->IsVisible());
    EXPECT_EQ(window->GetPendingItems(), std::vector<std::shared_ptr<CItem>>{letter});

    // A click on the window sends the letter into the bar, and the window fades out with its
    // closing tone.
    Click(810, 300);
    EXPECT_TRUE(Velto::Test::IsSoundFilePlaying("item_window_closing"));
    EXPECT_TRUE(window->GetPendingItems().empty());
    EXPECT_TRUE(window->GetUncollected().empty());
    ASSERT_TRUE(FramesUntil([&] { return slot->GetItem() == letter && !letter->IsFlying(); }, 200));
    ASSERT_TRUE(FramesUntil([&] { return !window->IsVisible(); }, 40));
}

} // namespace
} // namespace Velto
