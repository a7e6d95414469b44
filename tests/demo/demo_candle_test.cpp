// The candle on the hall's mantel, through the real program's road: the hall's first entry puts
// an instance of the candle's definition into the mantel's slot, flying in from the hall's
// window along its curve (caught halfway against a reviewed golden), and it settles unlit and
// centred (read back and compared with a reviewed golden in tests/data/demo, and pixel by pixel
// with the picture as ImageMagick decodes it); after closing the game and continuing from its
// save the same instance stands there and no second candle was made.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <regex>
#include <string>

#include "game/items2/item_v2_def.h"
#include "game/items2/item_v2_flight.h"
#include "game/items2/item_v2_instance.h"
#include "game/items2/item_v2_owner.h"
#include "game/items2/item_v2_widget.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "scene/scene_math.h"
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
// Around the candle halfway through its flight from the window.
constexpr int kFlightLeft = 468;
constexpr int kFlightTop = 330;
constexpr int kFlightSide = 160;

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
    ASSERT_TRUE(IntoTheGarden()) << Current();
    Click(512, 444);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Hall"; })) << Current();
    auto slot = Find<CItemV2Slot>("Scene.Mantel slot");
    auto candle = Find<CItemV2Def>("Candle");
    ASSERT_TRUE(slot && candle);
    const auto instance = slot->GetInstance();
    ASSERT_TRUE(instance);

    // The candle flies in from the window: caught once its flight is halfway.
    const auto flying = slot->GetWidget();
    ASSERT_TRUE(flying);
    const auto flight = DynamicCast<CItemV2CurveFlight>(flying->GetFlight());
    ASSERT_TRUE(flight) << "the candle is not flying";
    const auto window = Find<CHierarchyObject2D>("Scene.Window");
    ASSERT_TRUE(window);
    const vec2 from = slot->LocalToWorld(flight->startPosition, true);
    EXPECT_NEAR(from.x, window->GetPositionAbsolute().x, 1e-3f) << "it starts at the window";
    EXPECT_NEAR(from.y, window->GetPositionAbsolute().y, 1e-3f);
    const float flightSeconds = 1.0f / flight->progressSpeed;
    ASSERT_TRUE(FramesUntil([&] { return flight->progress >= 0.5f; })) << flight->progress;
    project_->Render();
    const SFrame halfway = ReadBack();
    Velto::Test::ExpectGoldenFrame(Crop(halfway, kFlightLeft, kFlightTop, kFlightSide, kFlightSide),
                                   Velto::Test::DataFile("demo/hall_candle_flight_160x160.png"),
                                   dir_.File("flight.rgba"), "The candle halfway from the window", 3);
    // Apart from the renderer: the widget stands where the curve puts it, and the middle of the
    // candle's wax shows the wax's colour there.
    const vec2 onCurve = slot->LocalToWorld(
        CatmullRomVec2(flight->p0, flight->p1, flight->p2, flight->p3,
                       0.5f + 0.5f * std::atan(3.14159265f * flight->progress - 1.55f)),
        true);
    const vec2 at = flying->GetPositionAbsolute();
    EXPECT_NEAR(at.x, onCurve.x, 0.01f);
    EXPECT_NEAR(at.y, onCurve.y, 0.01f);
    ASSERT_GT(at.x, kFlightLeft + 30.0f);
    ASSERT_LT(at.x, kFlightLeft + kFlightSide - 30.0f);
    ASSERT_GT(at.y, kFlightTop + 30.0f);
    ASSERT_LT(at.y, kFlightTop + kFlightSide - 30.0f);
    const float wax = 8.0f * flying->GetHeight() / 100.0f;
    const std::uint8_t* body = Velto::Test::PixelOf(halfway, static_cast<int>(at.x), static_cast<int>(at.y + wax));
    const int waxColour[] = {0xF4, 0xEB, 0xD0};
    for (int c = 0; c < 3; ++c)
        EXPECT_LE(std::abs(body[c] - waxColour[c]), 3) << "wax channel " << c;

    // It lands within the flight's time and settles in the slot.
    const int framesLeft = static_cast<int>(std::ceil(flightSeconds * 0.5f / 0.05f)) + 2;
    EXPECT_TRUE(FramesUntil([&] { return !flying->IsFlying(); }, framesLeft));
    EXPECT_FALSE(flying->FindChild("__Flight"));
    Settle();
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
