// The demo's HUD, played through the real program's road (the shared demo fixture: headless
// on Mesa, SDL's dummy audio, the pointer as SDL events through the window procedure). The
// garden's intro brings the black bars in over the top and bottom edges and takes them out
// at its end. In the hall the pointer over the chest shows "Chest" on its dark box left of
// the pointer (read back and compared with a reviewed golden in tests/data/demo;
// VELTO_WRITE_GOLDENS=1 writes it); over the painting's left end the long name would leave
// the screen, so it stands right of the pointer; and the collected coin's slot shows "Coin".
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "game/hud/hud.h"
#include "game/inventory/inventory.h"
#include "game/inventory/inventory_slot.h"
#include "game/inventory/item.h"
#include "game/zoom/cutscene_invoker.h"
#include "hierarchy/gfx_interfaces.h"
#include "platform/win32/window_hooks.h"
#include "support/demo_game.h"
#include "support/golden_frames.h"
#include "widgets/label_with_background.h"
#include "widgets/panel.h"

namespace Velto {
namespace {

struct SRgb {
    int r = 0, g = 0, b = 0;
};

SRgb PixelAt(const Velto::Test::SFrame& frame, int x, int y) {
    const std::uint8_t* pixel = &frame.rgba[(static_cast<std::size_t>(y) * frame.width + x) * 4];
    return {pixel[0], pixel[1], pixel[2]};
}

bool IsBlack(const SRgb& pixel) { return pixel.r < 8 && pixel.g < 8 && pixel.b < 8; }

class DemoHudTest : public Velto::Test::DemoGame {
protected:
    std::shared_ptr<CLabelWithBackground> Label() const {
        return Find<CLabelWithBackground>("HUDScene.HUD.Cursor text");
    }
    // The text the label shows, as the player reads it.
    std::string Shown() const {
        const auto label = Label();
        if (!label || !label->IsVisible() || label->GetLineObjects().empty())
            return std::string();
        return label->GetLineObjects().front()->GetText();
    }
    vec2 Corner() const { return Label()->LocalToWorld(vec2{0.0f, 0.0f}, true); }
    void Hover(int x, int y) {
        ASSERT_TRUE(PushMouseMotionEvent(host_.window, x, y, false));
        Frames(2);
    }
};

TEST_F(DemoHudTest, TheBarsFrameTheIntroAndTheHallsThingsNameThemselvesBesideThePointer) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheGardenIntro()) << Current();
    const auto hud = Find<CHUD>("HUDScene.HUD");
    const auto top = Find<CPanel>("HUDScene.HUD.Blackbars.Top bar");
    const auto bottom = Find<CPanel>("HUDScene.HUD.Blackbars.Bottom bar");
    ASSERT_TRUE(hud && top && bottom && Label());
    EXPECT_EQ(CHUD::GetInstance(), hud);

    // The caption's step: the bars are in, 56 units each over the top and bottom edges.
    const auto intro = Find<CCutsceneInvoker>("Scene.Intro");
    ASSERT_TRUE(intro && intro->IsPlaying());
    EXPECT_FALSE(hud->AreBlackbarsHidden());
    EXPECT_FALSE(hud->IsActive());
    EXPECT_EQ(top->GetPosition().y, 0.0f);
    EXPECT_EQ(bottom->GetPosition().y, 712.0f);
    project_->Render();
    Velto::Test::SFrame frame = ReadBack();
    ASSERT_EQ(frame.width, 1024);
    for (const int y : {2, 53, 714, 765})
        EXPECT_TRUE(IsBlack(PixelAt(frame, 512, y))) << "row " << y;
    EXPECT_FALSE(IsBlack(PixelAt(frame, 512, 60)));

    // At its end they go out again, and the HUD takes input again.
    ASSERT_TRUE(PastTheIntro());
    Frames(10);
    EXPECT_TRUE(hud->AreBlackbarsHidden());
    EXPECT_TRUE(hud->IsActive());
    EXPECT_EQ(top->GetPosition().y, -56.0f);
    EXPECT_EQ(bottom->GetPosition().y, 768.0f);
    project_->Render();
    frame = ReadBack();
    for (const int y : {2, 765})
        EXPECT_FALSE(IsBlack(PixelAt(frame, 512, y))) << "row " << y;

    // Into the hall; before the pointer is over anything the hall shows no text.
    Click(512, 444);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Hall"; })) << Current();
    Settle();
    Hover(560, 120);
    EXPECT_EQ(Shown(), "");

    // Over the chest: "Chest", left of the pointer.
    Hover(200, 610);
    ASSERT_EQ(Shown(), "Chest");
    const auto label = Label();
    const float width = label->GetWidth();
    const float height = label->GetHeight();
    EXPECT_GT(width, 20.0f) << "sized by its text";
    vec2 corner = Corner();
    EXPECT_LE(corner.x + width, 200.0f);
    EXPECT_GT(corner.x + width, 150.0f);
    EXPECT_LT(corner.y, 610.0f + 32.0f);
    Frames(4);
    project_->Render();
    frame = ReadBack();
    Velto::Test::ExpectGoldenFrame(frame, Velto::Test::DataFile("demo/hall_chest_text_1024x768.png"),
                                   dir_.File("chest.rgba"), "Chest named", 3);
    // Worked out apart from the renderer: the box's margin left of the text is its dark
    // colour 0.9 over the same frame drawn without the label; some of the text is near white.
    label->Hide();
    project_->Render();
    const Velto::Test::SFrame plain = ReadBack();
    const int marginX = static_cast<int>(corner.x) - 4;
    const int marginY = static_cast<int>(corner.y + 0.5f * height);
    const SRgb under = PixelAt(plain, marginX, marginY);
    const SRgb box = PixelAt(frame, marginX, marginY);
    const auto blend = [](int dark, int behind) { return static_cast<int>(0.9 * dark + 0.1 * behind + 0.5); };
    EXPECT_NEAR(box.r, blend(0x14, under.r), 3);
    EXPECT_NEAR(box.g, blend(0x18, under.g), 3);
    EXPECT_NEAR(box.b, blend(0x2B, under.b), 3);
    int light = 0;
    for (int y = static_cast<int>(corner.y); y < static_cast<int>(corner.y + height); ++y)
        for (int x = static_cast<int>(corner.x); x < static_cast<int>(corner.x + width); ++x) {
            const SRgb pixel = PixelAt(frame, x, y);
            light += pixel.r > 200 && pixel.g > 200 && pixel.b > 200;
        }
    EXPECT_GT(light, 20) << "the white text on the box";

    // Off the chest the text goes.
    Hover(560, 120);
    EXPECT_EQ(Shown(), "");
    EXPECT_FALSE(hud->IsCursorTextShown());

    // The painting's long name at its left end would leave the screen: it flips to the other
    // side of the pointer.
    Hover(146, 200);
    ASSERT_EQ(Shown(), "A portrait of the builder of the house");
    corner = Corner();
    EXPECT_GT(corner.x, 146.0f + 10.0f);
    EXPECT_LE(corner.x + label->GetWidth(), 1024.0f);

    // The coin collected, its slot names it.
    const auto bar = Find<CInventory>("HUDScene.Inventory");
    const auto coin = Find<CItem>("HUDScene.Coin");
    ASSERT_TRUE(bar && coin);
    const auto slot = DynamicCast<CInventorySlot>(bar->GetSlots().front());
    ASSERT_TRUE(slot);
    Click(620, 560);
    ASSERT_TRUE(FramesUntil([&] { return slot->GetItem() == coin && !coin->IsFlying(); }, 200));
    Hover(227, 760);
    ASSERT_TRUE(FramesUntil([&] { return bar->GetOpenProgress() >= 1.0f; }, 80));
    Hover(227, 715);
    EXPECT_EQ(Shown(), "Coin");
    EXPECT_EQ(label->GetText(), "ITEM_COIN");
    EXPECT_LE(Corner().x + label->GetWidth(), 227.0f);
    Hover(600, 300);
    EXPECT_EQ(Shown(), "");
}

// The bar as a player works it: the pointer at the bottom edge raises it, over an item it
// stays up (the item naming itself), above the bar it sinks; and the same after the game is
// closed and continued.
TEST_F(DemoHudTest, TheBarRisesAtTheEdgeStaysUpOverItsItemsAndSinksAboveItAlsoWhenContinued) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheHall()) << Current();
    auto bar = Find<CInventory>("HUDScene.Inventory");
    auto coin = Find<CItem>("HUDScene.Coin");
    ASSERT_TRUE(bar && coin);
    auto slot = DynamicCast<CInventorySlot>(bar->GetSlots().front());
    ASSERT_TRUE(slot);
    Click(620, 560);
    ASSERT_TRUE(FramesUntil([&] { return slot->GetItem() == coin && !coin->IsFlying(); }, 200));

    const auto workTheBar = [&](const char* when) {
        Hover(500, 400);
        ASSERT_TRUE(FramesUntil([&] { return bar->GetOpenProgress() <= 0.0f && !bar->IsOpenAnimating(); }, 200))
            << when << ": closed first";
        Hover(227, 765);
        ASSERT_TRUE(FramesUntil([&] { return bar->GetOpenProgress() >= 1.0f; }, 80))
            << when << ": raised by the edge, at " << bar->GetOpenProgress();
        Hover(227, 715);
        float lowest = bar->GetOpenProgress();
        for (int frame = 0; frame < 40; ++frame) {
            Frame();
            lowest = std::min(lowest, bar->GetOpenProgress());
        }
        EXPECT_GE(lowest, 1.0f) << when << ": up while the pointer is over the coin";
        EXPECT_EQ(Shown(), "Coin") << when;
        Hover(227, 600);
        EXPECT_TRUE(FramesUntil([&] { return bar->GetOpenProgress() <= 0.0f && !bar->IsOpenAnimating(); }, 200))
            << when << ": sunk once the pointer is above it";
    };
    workTheBar("a new game");

    ASSERT_TRUE(Restart());
    ASSERT_TRUE(PastTheSplash()) << Current();
    Click(646, 358);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Hall"; })) << Current();
    Settle();
    bar = Find<CInventory>("HUDScene.Inventory");
    coin = Find<CItem>("HUDScene.Coin");
    ASSERT_TRUE(bar && coin);
    slot = DynamicCast<CInventorySlot>(bar->GetSlots().front());
    ASSERT_TRUE(slot && slot->GetItem() == coin) << "the coin kept in its slot";
    workTheBar("a continued game");
}

} // namespace
} // namespace Velto
