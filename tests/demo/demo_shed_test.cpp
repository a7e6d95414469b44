// The shed off the garden, through the real program's road: its small door leads into a dim
// room whose search list shows four help pictures along the top; clicks on the trowel, the
// watering can and the glove fly them into their cells; the seed packet ends the search and
// the garden is current again. The door then leads into a finished shed whose search does not
// come back, also after closing the game and continuing from its save.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "game/hidden_objects/ihos_instance.h"
#include "game/hidden_objects/ihos_list.h"
#include "game/items2/item_v2_pickup.h"
#include "game/items2/item_v2_widget.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "support/demo_game.h"
#include "support/golden_checks.h"
#include "support/golden_frames.h"

namespace Velto {
namespace {

// The shed's door in the garden, and where the four objects lie in the shed (their centres).
constexpr int kDoorX = 920 + 32;
constexpr int kDoorY = 410 + 48;
struct SObjectSpot {
    const char* name;
    int x, y;
};
constexpr SObjectSpot kObjects[] = {
    {"Trowel", 120 + 32, 266 + 32},
    {"Watering can", 700 + 32, 356 + 32},
    {"Glove", 250 + 32, 166 + 32},
    {"Seed packet", 460 + 32, 600 + 32},
};

class DemoShedTest : public Velto::Test::DemoGame {
protected:
    std::shared_ptr<CIHOSInventory> List() const {
        const std::shared_ptr<CHierarchy> scene = project_ ? project_->GetCurrentScene() : nullptr;
        const auto found = scene ? scene->CollectObjectsOfClass(CIHOSInventory::StaticClassInfo()) : nullptr;
        return found && found->GetCount() > 0 ? DynamicCast<CIHOSInventory>(found->GetItem(0)) : nullptr;
    }
    std::vector<std::shared_ptr<CIHOSItemSlot>> Slots() const {
        std::vector<std::shared_ptr<CIHOSItemSlot>> slots;
        const auto list = List();
        if (const auto layout = list ? list->GetSlotLayout() : nullptr)
            for (const auto& reference : layout->GetSlots())
                slots.push_back(DynamicCast<CIHOSItemSlot>(reference.Lock()));
        return slots;
    }
    bool IntoTheShed() {
        Click(kDoorX, kDoorY);
        if (!FramesUntil([&] { return Current() == "Shed"; }))
            return false;
        Settle();
        return true;
    }
    // The object's click, then frames until its flight has landed in its cell.
    bool Collect(std::size_t index, const std::shared_ptr<CIHOSItemSlot>& cell) {
        Click(kObjects[index].x, kObjects[index].y);
        return FramesUntil([&] { return cell->HasItem() && cell->GetWidget() && !cell->GetWidget()->IsFlying(); }, 80);
    }
};

TEST_F(DemoShedTest, TheListFillsAsTheObjectsAreFoundAndTheSeedPacketEndsTheSearch) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheGarden()) << Current();
    const auto listInGarden = List();
    ASSERT_TRUE(listInGarden);
    EXPECT_FALSE(listInGarden->IsVisible()) << "no search in the garden";
    ASSERT_TRUE(IntoTheShed()) << Current();

    const auto list = List();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->IsVisible());
    const auto search = Find<CIHOSInstance>("Search");
    ASSERT_TRUE(search);
    EXPECT_TRUE(search->IsRunning());
    const auto slots = Slots();
    ASSERT_EQ(slots.size(), 4u);
    // Four cells of 100 across the list at (312, 4), each with its object's help picture.
    for (std::size_t index = 0; index < slots.size(); ++index) {
        SCOPED_TRACE(kObjects[index].name);
        ASSERT_TRUE(slots[index]);
        ASSERT_TRUE(slots[index]->GetSlotDefinition());
        EXPECT_EQ(slots[index]->GetSlotDefinition()->GetItemName(), kObjects[index].name);
        EXPECT_TRUE(slots[index]->GetHelpAppearance());
        const vec2 centre = slots[index]->GetPositionAbsolute();
        EXPECT_NEAR(centre.x, 312.0f + 100.0f * static_cast<float>(index) + 50.0f, 0.5f);
        EXPECT_NEAR(centre.y, 4.0f + 42.0f, 0.5f);
    }

    // The room with its list along the top, against a reviewed golden; apart from the
    // renderer, the bare floor shows the room's picture as it is.
    project_->Render();
    const Velto::Test::SFrame start = ReadBack();
    ASSERT_EQ(start.width, 1024);
    Velto::Test::ExpectGoldenFrame(start, Velto::Test::DataFile("demo/shed_list_1024x768.png"), dir_.File("start.rgba"),
                                   "The shed with its four help pictures in the list", 3);
    const auto room = Velto::Test::ReadPicture(std::string(VELTO_DEMO_DIR) + "/Game/pictures/shed.png",
                                               dir_.File("room.rgba"));
    for (const auto& [x, y] : {std::pair{300, 700}, std::pair{560, 380}}) {
        const std::uint8_t* texel = room.At(x, y);
        const std::uint8_t* onScreen = Velto::Test::PixelOf(start, x, y);
        for (int c = 0; c < 3; ++c)
            EXPECT_LE(std::abs(onScreen[c] - texel[c]), 3) << x << "," << y << " channel " << c;
    }

    for (std::size_t index = 0; index < 3; ++index) {
        SCOPED_TRACE(kObjects[index].name);
        ASSERT_TRUE(Collect(index, slots[index]));
        EXPECT_EQ(slots[index]->GetInstance()->GetItemName(), kObjects[index].name);
        EXPECT_FALSE(slots[index]->GetHelpAppearance()) << "the help picture goes";
        EXPECT_EQ(Current(), "Shed");
    }

    // The seed packet ends the search and leads out.
    Click(kObjects[3].x, kObjects[3].y);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Garden"; }, 120)) << Current();
    Settle();
    EXPECT_TRUE(search->IsFinished());
    EXPECT_FALSE(List()->IsVisible());

    // The door leads into a finished shed: no list, nothing to find.
    ASSERT_TRUE(IntoTheShed()) << Current();
    const auto again = Find<CIHOSInstance>("Search");
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->IsFinished());
    EXPECT_FALSE(again->IsRunning());
    EXPECT_FALSE(List()->IsVisible());
    for (const SObjectSpot& spot : kObjects)
        if (const auto pickup = Find<CItemV2Pickup>(std::string("Scene.Objects.") + spot.name))
            EXPECT_FALSE(pickup->HasItem()) << spot.name;

    // Closed and continued from its save: still finished.
    ASSERT_TRUE(Restart());
    ASSERT_TRUE(PastTheSplash()) << Current();
    Click(646, 358);
    ASSERT_TRUE(FramesUntil([&] { return !Current().empty() && Current() != "DMainMenu" && Current() != "-"; }, 80))
        << Current();
    Settle();
    if (Current() != "Shed") {
        ASSERT_EQ(Current(), "Garden");
        ASSERT_TRUE(IntoTheShed()) << Current();
    }
    const auto continued = Find<CIHOSInstance>("Search");
    ASSERT_TRUE(continued);
    EXPECT_TRUE(continued->IsFinished());
    EXPECT_FALSE(continued->IsRunning());
    EXPECT_FALSE(List()->IsVisible());
}

}  // namespace
}  // namespace Velto
