// The hall's loose taper, played through the real program's road with mouse clicks pushed as
// SDL events: a click on the taper on the mantel carries it, an item that never goes into the
// bar, as the cursor that follows the pointer; a click on empty floor sends it flying back to the
// mantel, where its object shows again; carried again and used on the candlestick on the floor
// it stands there (read back against a reviewed golden, and pixel by pixel with the pictures as
// ImageMagick decodes them) and the mantel stays bare.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>

#include "game/inventory/inventory.h"
#include "game/inventory/inventory_slot.h"
#include "game/inventory/item.h"
#include "game/inventory/item_box.h"
#include "game/inventory/item_object.h"
#include "input/core_services.h"
#include "input/cursor.h"
#include "input/input.h"
#include "support/demo_game.h"
#include "support/golden_checks.h"
#include "support/golden_frames.h"
#include "support/test_support.h"
#include "widgets/panel.h"

namespace Velto {
namespace {

using Velto::Test::SFrame;

// The taper's place on the mantel (its middle) and the candlestick's pivot, where the taper's
// middle stands once it is in; empty floor between the chest and the pedestal.
constexpr int kTaperMantelX = 918;
constexpr int kTaperMantelY = 362;
constexpr int kTaperStickX = 450;
constexpr int kTaperStickY = 640;
constexpr int kTaperFloorX = 700;
constexpr int kTaperFloorY = 700;
// The candlestick's picture, 64 x 96, around its pivot at (32, 32).
constexpr int kTaperStickLeft = kTaperStickX - 32;
constexpr int kTaperStickTop = kTaperStickY - 32;
// The golden: the candlestick and a margin of floor.
constexpr int kTaperShotLeft = kTaperStickLeft - 16;
constexpr int kTaperShotTop = kTaperStickTop - 8;
constexpr int kTaperShotWidth = 96;
constexpr int kTaperShotHeight = 112;

SFrame CropTaperShot(const SFrame& frame, int left, int top, int width, int height) {
    SFrame part;
    part.width = width;
    part.height = height;
    part.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 4; ++c)
                part.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4 + c] =
                    Velto::Test::PixelOf(frame, left + x, top + y)[c];
    return part;
}

class DemoTaperTest : public Velto::Test::DemoGame {};

TEST_F(DemoTaperTest, TheTaperIsCarriedSentBackAndSetIntoTheCandlestick) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheHall()) << Current();
    const auto bar = Find<CInventory>("HUDScene.Inventory");
    const auto taper = Find<CItem>("Scene.Candle taper");
    const auto mantel = Find<CItemObject>("Scene.Mantel taper");
    const auto stick = Find<CItemBox>("Scene.Candlestick");
    ASSERT_TRUE(bar && taper && mantel && stick);
    ASSERT_FALSE(taper->IsCollectable());
    ASSERT_TRUE(mantel->IsVisible());
    const std::shared_ptr<ICursor> cursor = GetCoreCursor();
    ASSERT_TRUE(cursor);

    const auto pickUp = [&] {
        Click(kTaperMantelX, kTaperMantelY);
        ASSERT_TRUE(FramesUntil([&] { return bar->GetSelectedItem() == taper; }, 20));
        EXPECT_EQ(taper->GetObjectState(), CItem::kCarried);
        EXPECT_EQ(bar->GetState(), 1) << "a mouse tap: the taper is the cursor";
        EXPECT_EQ(taper->GetInventorySlot(), nullptr) << "it stays out of the bar";
        for (const auto& slot : bar->GetSlots())
            if (const auto held = DynamicCast<CInventorySlot>(slot))
                EXPECT_NE(held->GetItem(), taper);
        ASSERT_TRUE(FramesUntil([&] { return !mantel->IsVisible(); }, 60)) << "its object fades from the mantel";
    };

    // Picked up, it follows the pointer as the cursor's picture, hotspot in its middle.
    pickUp();
    const SCursorDesc carried = cursor->GetCursor(CInventory::kCarriedCursorLayer);
    EXPECT_EQ(carried.name, "taper.png");
    EXPECT_FLOAT_EQ(carried.hotSpot.x, 10.0f);
    EXPECT_FLOAT_EQ(carried.hotSpot.y, 28.0f);
    MoveTo(600, 650);
    EXPECT_FLOAT_EQ(bar->GetDragPosition().x, 600.0f - 10.0f);
    EXPECT_FLOAT_EQ(bar->GetDragPosition().y, 650.0f - 28.0f);

    // A click on empty floor: it flies back to the mantel, and its object shows again.
    Click(kTaperFloorX, kTaperFloorY);
    EXPECT_EQ(bar->GetSelectedItem(), nullptr);
    EXPECT_EQ(taper->GetObjectState(), CItem::kInWorld);
    EXPECT_EQ(cursor->GetCursor(CInventory::kCarriedCursorLayer).name, "");
    EXPECT_TRUE(taper->IsFlying());
    ASSERT_TRUE(FramesUntil([&] { return !taper->IsFlying() && mantel->IsVisible(); }, 200));
    EXPECT_FALSE(mantel->IsNoInput());
    EXPECT_EQ(stick->GetInsertedItem(), nullptr);

    // Carried again and used on the candlestick, it stands there; the mantel stays bare.
    pickUp();
    Click(kTaperStickX, kTaperStickY);
    EXPECT_EQ(stick->GetInsertedItem(), taper);
    EXPECT_EQ(bar->GetSelectedItem(), nullptr);
    EXPECT_FALSE(taper->IsFlying());
    Frames(60);
    EXPECT_FALSE(mantel->IsVisible()) << "put into the candlestick, not sent back";
    const std::shared_ptr<CPanel> shown = stick->GetDisplayPanel();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->IsVisible());
    EXPECT_EQ(shown->GetTextureName(), "taper.png");

    project_->Render();
    const SFrame frame = ReadBack();
    ASSERT_EQ(frame.width, 1024);
    Velto::Test::ExpectGoldenFrame(CropTaperShot(frame, kTaperShotLeft, kTaperShotTop, kTaperShotWidth, kTaperShotHeight),
                                   Velto::Test::DataFile("demo/hall_taper_in_candlestick_96x112.png"),
                                   dir_.File("stick.rgba"), "The taper in the candlestick", 3);
    // Apart from the renderer: the taper's 20 x 56 picture is centred on the candlestick's
    // pivot, drawn over the candlestick, and the mantel shows the bare wall where it stood.
    const auto taperPicture = Velto::Test::ReadPicture(std::string(VELTO_DEMO_DIR) + "/Game/pictures/taper.png",
                                                       dir_.File("taper.rgba"));
    const auto stickPicture = Velto::Test::ReadPicture(
        std::string(VELTO_DEMO_DIR) + "/Game/pictures/candlestick.png", dir_.File("candlestick.rgba"));
    const auto wall = Velto::Test::ReadPicture(std::string(VELTO_DEMO_DIR) + "/Game/pictures/hall.png",
                                               dir_.File("hall.rgba"));
    ASSERT_EQ(taperPicture.width, 20);
    ASSERT_EQ(stickPicture.width, 64);
    ASSERT_EQ(wall.width, 1024);
    struct Point {
        const char* label;
        int x;
        int y;
        std::array<int, 3> colour;
    };
    const Point points[] = {
        // The wax, #F4EBD0, in the taper's middle and low in the cup's rim.
        {"wax in the middle", kTaperStickX, kTaperStickY, {0xF4, 0xEB, 0xD0}},
        {"wax over the cup", kTaperStickX - 4, kTaperStickY + 24, {0xF4, 0xEB, 0xD0}},
        // The brass, #C9A227, of the stem and the foot.
        {"stem", kTaperStickX, kTaperStickTop + 74, {0xC9, 0xA2, 0x27}},
        {"foot", kTaperStickX + 16, kTaperStickTop + 89, {0xC9, 0xA2, 0x27}},
    };
    for (const Point& point : points) {
        const std::uint8_t* pixel = Velto::Test::PixelOf(frame, point.x, point.y);
        for (int c = 0; c < 3; ++c)
            EXPECT_LE(std::abs(pixel[c] - point.colour[static_cast<std::size_t>(c)]), 3)
                << point.label << " channel " << c;
    }
    ASSERT_EQ(taperPicture.At(10, 32)[3], 255);
    ASSERT_EQ(stickPicture.At(32, 74)[3], 255);
    const std::uint8_t* bare = Velto::Test::PixelOf(frame, kTaperMantelX, kTaperMantelY);
    const std::uint8_t* expected = wall.At(kTaperMantelX, kTaperMantelY);
    for (int c = 0; c < 3; ++c)
        EXPECT_LE(std::abs(bare[c] - expected[c]), 3) << "the bare wall above the mantel, channel " << c;
}

} // namespace
} // namespace Velto
