// The satchel in the HUD's top right corner and the hall's matches, through the real program's
// road. The satchel waits above the screen with its tab showing, comes down when the pointer
// is over it and goes up again a second after the pointer left. A click on the matches on the table flies them into the satchel's first slot and
// reports "itemcollect"; dragged onto the painting they are refused and fly back; dragged onto
// the fireplace they light it, are used up, and the candle on the mantel, the same instance,
// shows its lit picture (the lit hall against a reviewed golden, and pixel by pixel with the
// pictures as ImageMagick decodes them). After closing the game and continuing from its save
// the satchel is empty and the fire and the candle are still lit.
// (The satchel's open and shut is its CInventoryOpenLogic "Opener" with a move behaviour.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game/items2/inventory_open_logic.h"
#include "game/items2/item_v2_appearance.h"
#include "game/items2/item_v2_def.h"
#include "game/items2/item_v2_instance.h"
#include "game/items2/item_v2_inv_slot.h"
#include "game/items2/item_v2_inventory.h"
#include "game/items2/item_v2_owner.h"
#include "game/items2/item_v2_pickup.h"
#include "game/items2/item_v2_widget.h"
#include "game/objects/active_element.h"
#include "hierarchy/hierarchy.h"
#include "support/demo_game.h"
#include "support/event_reporter_double.h"
#include "support/golden_checks.h"
#include "support/golden_frames.h"
#include "support/test_support.h"

namespace Velto {
namespace {

class CollectReporter final : public Velto::Test::NullEventReporter {
public:
    void ReportItemCollect(const char* item, const char* hierarchy) override {
        collected.push_back(Velto::Test::PathText(item) + " in " + Velto::Test::PathText(hierarchy));
    }
    std::vector<std::string> collected;
};

// The satchel's tab while it waits above the screen, its first slot's centre while it is open,
// the matches on the table, the painting, the fireplace.
constexpr int kTabX = 716 + 230;
constexpr int kTabY = 8;
constexpr float kOpenY = 8.0f;
constexpr float kClosedY = -102.0f;
constexpr int kLeatherX = 716 + 284;
constexpr int kLeatherY = 8 + 50;
constexpr int kSatchelSlotX = 716 + 14 + 40;
constexpr int kSatchelSlotY = 8 + 10 + 40;
constexpr int kMatchesX = 192 + 28;
constexpr int kMatchesY = 386 + 28;
constexpr int kPaintingX = 220;
constexpr int kPaintingY = 200;
constexpr int kFireX = 820;
constexpr int kFireY = 470;

class DemoSatchelTest : public Velto::Test::DemoGame {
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
    // The pointer on the tab until the satchel is fully down.
    bool OpenSatchel(const std::shared_ptr<CInventoryOpenLogic>& opener) {
        MoveTo(kTabX, kTabY);
        return FramesUntil([&] { return opener->GetOpenProgress() >= 1.0f && !opener->IsRunning(); }, 40);
    }
    std::shared_ptr<CItemV2InvSlot> FirstSlot() const { return Find<CItemV2InvSlot>("HUDScene.Game inventories.Satchel.Slots.Slot 1"); }
    bool SatchelEmpty() const {
        for (const char* name : {"Slot 1", "Slot 2", "Slot 3"}) {
            const auto slot = Find<CItemV2InvSlot>(std::string("HUDScene.Game inventories.Satchel.Slots.") + name);
            if (!slot || slot->HasItem())
                return false;
        }
        return true;
    }
};

TEST_F(DemoSatchelTest, TheMatchesGoIntoTheSatchelAndLightTheFireAndTheCandle) {
    const auto reporter = Velto::Test::ReporterForNextCore<CollectReporter>();
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheHall()) << Current();
    const auto satchel = Find<CItemV2Inventory>("HUDScene.Game inventories.Satchel");
    const auto slot = FirstSlot();
    const auto pickup = Find<CItemV2Pickup>("Scene.Matches pickup");
    const auto fireplace = Find<CActiveElement>("Scene.Fireplace");
    const auto mantel = Find<CItemV2Slot>("Scene.Mantel slot");
    const auto litCandle = Find<CItemV2Def>("Lit candle");
    const auto opener = Find<CInventoryOpenLogic>("HUDScene.Game inventories.Satchel.Opener");
    ASSERT_TRUE(satchel && slot && pickup && fireplace && mantel && litCandle && opener);
    ASSERT_EQ(satchel->GetEventHandlers(), (std::vector<std::shared_ptr<CInventoryEventHandler>>{opener}));

    // Up above the screen until the pointer is on its tab; down over it, and up again within a
    // second of the pointer leaving.
    ASSERT_TRUE(FramesUntil([&] { return !opener->IsRunning(); }, 40));
    EXPECT_LE(opener->GetOpenProgress(), 0.0f);
    EXPECT_FLOAT_EQ(satchel->GetPosition().y, kClosedY);
    ASSERT_TRUE(OpenSatchel(opener));
    EXPECT_FLOAT_EQ(satchel->GetPosition().y, kOpenY);
    // Down, the satchel's top edge is where the tab was: the pointer goes on into its leather,
    // right of the slots.
    MoveTo(kLeatherX, kLeatherY);
    Frames(10);
    EXPECT_FLOAT_EQ(satchel->GetPosition().y, kOpenY) << "it stays while the pointer is over it";
    MoveTo(512, 600);
    Frames(10);
    EXPECT_FLOAT_EQ(satchel->GetPosition().y, kOpenY) << "still down half a second after";
    EXPECT_TRUE(FramesUntil([&] { return opener->GetOpenProgress() <= 0.0f && !opener->IsRunning(); }, 14))
        << "up a second after the pointer left";
    EXPECT_FLOAT_EQ(satchel->GetPosition().y, kClosedY);
    EXPECT_EQ(CItemV2Inventory::GetRegisteredInventory(0), satchel);
    EXPECT_EQ(slot->GetInventory(), satchel);
    const auto candle = mantel->GetInstance();
    ASSERT_TRUE(candle);
    ASSERT_TRUE(FramesUntil([&] { return mantel->GetWidget() && !mantel->GetWidget()->IsFlying(); }, 80));
    const KYVE_GUID candleGuid = candle->GetGuid();

    // A click on the matches flies them into the satchel's first slot.
    const auto matches = pickup->GetInstance();
    ASSERT_TRUE(matches);
    EXPECT_EQ(pickup->pickupsCount, 0);
    Click(kMatchesX, kMatchesY);
    ASSERT_TRUE(FramesUntil([&] { return slot->GetInstance() == matches; }, 4));
    EXPECT_EQ(reporter->collected,
              (std::vector<std::string>{"Matches in " + satchel->GetOwningHierarchy()->GetName()}));
    EXPECT_FALSE(pickup->HasItem());
    EXPECT_FALSE(pickup->IsEnabled()) << "used up, it fades out";
    // The satchel comes down to take them in, and goes up again a moment later.
    EXPECT_TRUE(FramesUntil([&] { return opener->GetOpenProgress() >= 1.0f; }, 4));
    const auto widget = slot->GetWidget();
    ASSERT_TRUE(widget);
    ASSERT_TRUE(FramesUntil([&] { return !widget->IsFlying(); }, 80));
    EXPECT_TRUE(widget->allowDrag);
    ASSERT_TRUE(FramesUntil([&] { return opener->GetOpenProgress() <= 0.0f; }, 80)) << "it goes up by itself";

    // Taken from the open satchel, they stay in the hand while it is held open.
    ASSERT_TRUE(OpenSatchel(opener));
    EXPECT_NEAR(widget->GetPositionAbsolute().x, kSatchelSlotX, 0.5f);
    EXPECT_NEAR(widget->GetPositionAbsolute().y, kSatchelSlotY, 0.5f);

    // The painting refuses them: they fly back into the slot.
    Drag(kSatchelSlotX, kSatchelSlotY, kPaintingX, kPaintingY);
    ASSERT_TRUE(FramesUntil([&] { return !widget->IsDragging(); }, 4));
    EXPECT_EQ(matches->GetItemOwner(), slot);
    EXPECT_TRUE(FramesUntil([&] { return !widget->IsFlying(); }, 80));
    EXPECT_EQ(fireplace->GetStateName(), "Default");
    const vec2 home = slot->LocalToWorld({40.0f, 40.0f}, true);
    EXPECT_NEAR(widget->GetPositionAbsolute().x, home.x, 0.5f);
    EXPECT_NEAR(widget->GetPositionAbsolute().y, home.y, 0.5f);
    ASSERT_TRUE(OpenSatchel(opener));

    // The fireplace takes them: lit, the matches gone, the candle lit and still the same one.
    Drag(kSatchelSlotX, kSatchelSlotY, kFireX, kFireY);
    ASSERT_TRUE(FramesUntil([&] { return fireplace->GetStateName() == "Lit"; }, 4));
    EXPECT_FALSE(matches->IsAlive());
    EXPECT_FALSE(slot->HasItem());
    EXPECT_EQ(mantel->GetInstance(), candle);
    EXPECT_TRUE(GuidEquals(candle->GetGuid(), candleGuid));
    EXPECT_EQ(candle->GetItemDef(), litCandle);
    ASSERT_TRUE(mantel->GetWidget());
    const auto shown = std::dynamic_pointer_cast<CItemV2SimpleAppearance>(mantel->GetWidget()->GetAppearance());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->GetTextureName(), "candle_lit.png");
    // The pointer off the fireplace, so no hover glow brightens it, and the satchel up again.
    MoveTo(512, 600);
    ASSERT_TRUE(FramesUntil([&] { return opener->GetOpenProgress() <= 0.0f && !opener->IsRunning(); }, 80));
    Settle();

    project_->Render();
    const Velto::Test::SFrame frame = ReadBack();
    ASSERT_EQ(frame.width, 1024);
    Velto::Test::ExpectGoldenFrame(frame, Velto::Test::DataFile("demo/hall_lit_1024x768.png"),
                                   dir_.File("lit.rgba"), "The hall with the fire and the candle lit", 3);
    // Apart from the renderer: the flames of both lit pictures stand where their objects put them.
    const auto fire = Velto::Test::ReadPicture(std::string(VELTO_DEMO_DIR) + "/Game/pictures/fireplace_lit.png",
                                               dir_.File("fire.rgba"));
    const auto flame = Velto::Test::ReadPicture(std::string(VELTO_DEMO_DIR) + "/Game/pictures/candle_lit.png",
                                                dir_.File("flame.rgba"));
    struct Point {
        const char* label;
        const Velto::Test::SPicture* picture;
        int originX, originY, x, y;
    };
    const Point points[] = {
        {"the fire's heart", &fire, 710, 420, 110, 62},
        {"the fire's outer flame", &fire, 710, 420, 110, 32},
        {"the candle's flame", &flame, 770, 296, 50, 16},
    };
    for (const Point& point : points) {
        const std::uint8_t* texel = point.picture->At(point.x, point.y);
        ASSERT_EQ(texel[3], 255) << point.label;
        const std::uint8_t* onScreen = Velto::Test::PixelOf(frame, point.originX + point.x, point.originY + point.y);
        for (int c = 0; c < 3; ++c)
            EXPECT_LE(std::abs(onScreen[c] - texel[c]), 3) << point.label << " channel " << c;
    }

    // Closed and continued from its save.
    ASSERT_TRUE(Restart());
    ASSERT_TRUE(PastTheSplash()) << Current();
    Click(646, 358);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Hall"; })) << Current();
    Settle();
    EXPECT_TRUE(SatchelEmpty());
    const auto fireAgain = Find<CActiveElement>("Scene.Fireplace");
    const auto mantelAgain = Find<CItemV2Slot>("Scene.Mantel slot");
    const auto pickupAgain = Find<CItemV2Pickup>("Scene.Matches pickup");
    ASSERT_TRUE(fireAgain && mantelAgain && pickupAgain);
    EXPECT_EQ(fireAgain->GetStateName(), "Lit");
    EXPECT_FALSE(pickupAgain->HasItem()) << "no second box of matches";
    const auto candleAgain = mantelAgain->GetInstance();
    ASSERT_TRUE(candleAgain);
    EXPECT_TRUE(GuidEquals(candleAgain->GetGuid(), candleGuid));
    ASSERT_TRUE(candleAgain->GetItemDef());
    EXPECT_EQ(candleAgain->GetItemDef()->GetItemName(), "Lit candle");
}

}  // namespace
}  // namespace Velto
