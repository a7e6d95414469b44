// The candle on the hall's mantel, through the real program's road: the hall's first entry puts
// an instance of the candle's definition into the mantel's slot, where it stands unlit and
// centred (read back and compared with a reviewed golden in tests/data/demo, and pixel by pixel
// with the picture as ImageMagick decodes it); after closing the game and continuing from its
// save the same instance stands there and no second candle was made.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <regex>
#include <string>

#include "game/items2/item_v2_def.h"
#include "game/items2/item_v2_instance.h"
#include "game/items2/item_v2_owner.h"
#include "game/items2/item_v2_widget.h"
#include "hierarchy/hierarchy.h"
#include "support/demo_game.h"
#include "support/golden_checks.h"
#include "support/golden_frames.h"
#include "support/test_support.h"

namespace Velto {
namespace {

using Velto::Test::SFrame;

// The mantel and what stands on it, in screen pixels.
constexpr int kLeft = 680;
constexpr int kTop = 280;
constexpr int kWidth = 280;
constexpr int kHeight = 140;
// The slot's corner (the candle's 100 x 100 picture fills the slot).
constexpr int kSlotX = 770;
constexpr int kSlotY = 296;

SFrame Crop(const SFrame& frame, int left, int top, int width, int height) {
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

class DemoCandleTest : public Velto::Test::DemoGame {
protected:
    // The candle instances in the current scene.
    int CandlesInScene(const std::shared_ptr<CItemV2Def>& candle) const {
        int count = 0;
        const std::shared_ptr<CHierarchy> scene = project_->GetCurrentScene();
        for (CHierarchyTreeWalk walk(scene->GetRoot()); auto each = walk.Current(); walk.Next())
            if (const auto instance = DynamicCast<CItemV2Instance>(each); instance && instance->GetItemDef() == candle)
                ++count;
        return count;
    }
};

TEST_F(DemoCandleTest, TheCandleStandsOnTheMantelAndIsTheSameOneAfterContinuing) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheHall()) << Current();
    auto slot = Find<CItemV2Slot>("Scene.Mantel slot");
    auto candle = Find<CItemV2Def>("Candle");
    ASSERT_TRUE(slot && candle);
    const auto instance = slot->GetInstance();
    ASSERT_TRUE(instance);
    EXPECT_TRUE(instance->IsAlive());
    EXPECT_EQ(instance->GetItemDef(), candle);
    EXPECT_EQ(instance->GetItemName(), "Candle");
    EXPECT_EQ(instance->GetName(), MakeItemV2InstanceName(instance->GetGuid()));
    EXPECT_TRUE(std::regex_match(instance->GetName(), std::regex("__ItemV2Instance(_(0|[1-9A-F][0-9A-F]*)){4}")));
    EXPECT_EQ(FindLiveInstance(candle), instance);
    EXPECT_EQ(candle->createdInstances, 1);
    const auto widget = slot->GetWidget();
    ASSERT_TRUE(widget);
    EXPECT_EQ(widget->GetSelectedAppearance(), 1);
    const vec2 centre = slot->LocalToWorld({50.0f, 50.0f}, true);
    EXPECT_NEAR(widget->GetPositionAbsolute().x, centre.x, 1e-3f);
    EXPECT_NEAR(widget->GetPositionAbsolute().y, centre.y, 1e-3f);
    EXPECT_NEAR(centre.x, kSlotX + 50.0f, 1e-3f);
    EXPECT_NEAR(centre.y, kSlotY + 50.0f, 1e-3f);

    project_->Render();
    const SFrame frame = ReadBack();
    ASSERT_EQ(frame.width, 1024);
    Velto::Test::ExpectGoldenFrame(Crop(frame, kLeft, kTop, kWidth, kHeight),
                                   Velto::Test::DataFile("demo/hall_mantel_candle_280x140.png"),
                                   dir_.File("mantel.rgba"), "The candle on the mantel", 3);
    // Apart from the renderer: the candle's opaque texels stand where the slot puts them, and
    // where the picture is clear the wall shows through.
    const auto picture = Velto::Test::ReadPicture(std::string(VELTO_DEMO_DIR) + "/Game/pictures/candle.png",
                                                  dir_.File("candle.rgba"));
    const auto wall = Velto::Test::ReadPicture(std::string(VELTO_DEMO_DIR) + "/Game/pictures/hall.png",
                                               dir_.File("hall.rgba"));
    ASSERT_EQ(picture.width, 100);
    ASSERT_EQ(wall.width, 1024);
    struct Point {
        const char* label;
        int x;
        int y;
        bool clear;
    };
    const Point points[] = {
        {"candle body", 50, 58, false}, {"brass holder", 30, 90, false}, {"beside the candle", 12, 40, true},
        {"above the wick", 50, 8, true},
    };
    for (const Point& point : points) {
        const std::uint8_t* texel = picture.At(point.x, point.y);
        ASSERT_EQ(texel[3], point.clear ? 0 : 255) << point.label;
        const std::uint8_t* expected = point.clear ? wall.At(kSlotX + point.x, kSlotY + point.y) : texel;
        const std::uint8_t* shown = Velto::Test::PixelOf(frame, kSlotX + point.x, kSlotY + point.y);
        for (int c = 0; c < 3; ++c)
            EXPECT_LE(std::abs(shown[c] - expected[c]), 3) << point.label << " channel " << c;
    }

    // Closed and continued from its save: the same candle, and no second one.
    const std::string name = instance->GetName();
    ASSERT_TRUE(Restart());
    ASSERT_TRUE(PastTheSplash()) << Current();
    Click(646, 358);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Hall"; })) << Current();
    Settle();
    slot = Find<CItemV2Slot>("Scene.Mantel slot");
    candle = Find<CItemV2Def>("Candle");
    ASSERT_TRUE(slot && candle);
    const auto again = slot->GetInstance();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetName(), name);
    EXPECT_TRUE(again->IsAlive());
    EXPECT_EQ(again->GetItemDef(), candle);
    EXPECT_EQ(again->GetItemOwner(), slot);
    EXPECT_EQ(candle->createdInstances, 1);
    EXPECT_EQ(CandlesInScene(candle), 1);
    EXPECT_EQ(FindLiveInstance(candle), again);
    ASSERT_TRUE(slot->GetWidget());
    EXPECT_EQ(slot->GetWidget()->GetSelectedAppearance(), 1);
    EXPECT_EQ(slot->GetWidget()->GetInstance(), again);
}

} // namespace
} // namespace Velto
