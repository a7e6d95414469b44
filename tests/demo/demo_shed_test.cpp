// The shed off the garden, through the real program's road: its small door leads into a dim
// room whose search list shows the help pictures of the trowel, the watering can and the seed
// packet along the top, with a fourth cell free; the glove is not wanted until the note on the
// wall is read, which lists it in the free cell. Clicks on the trowel, the watering can and the
// glove fly them into their cells; the seed packet ends the search and the garden is current
// again. The door then leads into a finished shed whose search does not
// come back, also after closing the game and continuing from its save.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "game/achievements/achievement.h"
#include "game/achievements/achievement_container.h"
#include "game/hidden_objects/ihos_instance.h"
#include "game/hidden_objects/ihos_list.h"
#include "game/items2/item_v2_pickup.h"
#include "game/items2/tool_inventory.h"
#include "game/objects/active_element.h"
#include "game/objects/game_services.h"
#include "game/project/project.h"
#include "game/project/project_achievements.h"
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
constexpr int kToolX = 112 + 28;
constexpr int kToolY = 34 + 28;
constexpr int kHedgeX = 800 + 60;
constexpr int kHedgeY = 306 + 45;
constexpr int kNoteX = 840 + 40;
constexpr int kNoteY = 140 + 30;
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
    template <class T>
    std::shared_ptr<T> FindAnywhere() const {
        const std::shared_ptr<CHierarchy> scene = project_ ? project_->GetCurrentScene() : nullptr;
        const auto found = scene ? scene->CollectObjectsOfClass(ClassInfoOf<T>()) : nullptr;
        return found && found->GetCount() > 0 ? DynamicCast<T>(found->GetItem(0)) : nullptr;
    }
    // A left-button drag in steps of at most 24 pixels, one frame each.
    void Drag(int fromX, int fromY, int toX, int toY) {
        MoveTo(fromX, fromY);
        Button(fromX, fromY, true);
        const int steps = std::max(1, std::max(std::abs(toX - fromX), std::abs(toY - fromY)) / 24);
        for (int step = 1; step <= steps; ++step)
            MoveTo(fromX + (toX - fromX) * step / steps, fromY + (toY - fromY) * step / steps);
        Button(toX, toY, false);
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
    // Four cells of 100 across the list at (312, 4), the first three with their objects' help
    // pictures in the order they lie in the room, the glove left out.
    const std::vector<std::size_t> listed = {0, 1, 3};
    for (std::size_t index = 0; index < slots.size(); ++index) {
        ASSERT_TRUE(slots[index]);
        const vec2 centre = slots[index]->GetPositionAbsolute();
        EXPECT_NEAR(centre.x, 312.0f + 100.0f * static_cast<float>(index) + 50.0f, 0.5f) << index;
        EXPECT_NEAR(centre.y, 4.0f + 42.0f, 0.5f) << index;
    }
    for (std::size_t index = 0; index < listed.size(); ++index) {
        SCOPED_TRACE(kObjects[listed[index]].name);
        ASSERT_TRUE(slots[index]->GetSlotDefinition());
        EXPECT_EQ(slots[index]->GetSlotDefinition()->GetItemName(), kObjects[listed[index]].name);
        EXPECT_TRUE(slots[index]->GetHelpAppearance());
    }
    EXPECT_FALSE(slots[3]->GetSlotDefinition()) << "a free cell";
    EXPECT_FALSE(slots[3]->GetHelpAppearance());

    // The room with its list along the top, against a reviewed golden; apart from the
    // renderer, the bare floor shows the room's picture as it is.
    project_->Render();
    const Velto::Test::SFrame start = ReadBack();
    ASSERT_EQ(start.width, 1024);
    Velto::Test::ExpectGoldenFrame(start, Velto::Test::DataFile("demo/shed_list_1024x768.png"), dir_.File("start.rgba"),
                                   "The shed with three help pictures in the list", 3);
    const auto room = Velto::Test::ReadPicture(std::string(VELTO_DEMO_DIR) + "/Game/pictures/shed.png",
                                               dir_.File("room.rgba"));
    for (const auto& [x, y] : {std::pair{300, 700}, std::pair{560, 380}}) {
        const std::uint8_t* texel = room.At(x, y);
        const std::uint8_t* onScreen = Velto::Test::PixelOf(start, x, y);
        for (int c = 0; c < 3; ++c)
            EXPECT_LE(std::abs(onScreen[c] - texel[c]), 3) << x << "," << y << " channel " << c;
    }

    // The glove is not wanted yet: a click leaves it lying.
    const auto glove = Find<CItemV2Pickup>("Scene.Objects.Glove");
    ASSERT_TRUE(glove);
    Click(kObjects[2].x, kObjects[2].y);
    Settle();
    EXPECT_TRUE(glove->HasItem());
    EXPECT_FALSE(slots[3]->HasItem());
    // The note lists it in the free cell at once.
    Click(kNoteX, kNoteY);
    ASSERT_TRUE(FramesUntil([&] { return slots[3]->GetSlotDefinition() != nullptr; }, 10));
    EXPECT_EQ(slots[3]->GetSlotDefinition()->GetItemName(), "Glove");
    EXPECT_TRUE(slots[3]->GetHelpAppearance());

    const std::pair<std::size_t, std::size_t> finds[] = {{0, 0}, {1, 1}, {2, 3}};
    for (const auto& [object, cell] : finds) {
        SCOPED_TRACE(kObjects[object].name);
        ASSERT_TRUE(Collect(object, slots[cell]));
        EXPECT_EQ(slots[cell]->GetInstance()->GetItemName(), kObjects[object].name);
        EXPECT_FALSE(slots[cell]->GetHelpAppearance()) << "the help picture goes";
        EXPECT_EQ(Current(), "Shed");
    }

    // The seed packet ends the search and leads out.
    Click(kObjects[3].x, kObjects[3].y);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Garden"; }, 120)) << Current();
    Settle();
    EXPECT_TRUE(search->IsFinished());
    EXPECT_FALSE(List()->IsVisible());
    // "Green thumb" belongs to the workbench's lamp board: the search's finish leaves it open.
    const auto achievements = project_->GetAchievements();
    const auto container =
        achievements ? std::dynamic_pointer_cast<CAchievementContainer>(achievements->GetContainer()) : nullptr;
    ASSERT_TRUE(container);
    const auto greenThumb = DynamicCast<CAchievement>(container->FindChild("Green thumb"));
    ASSERT_TRUE(greenThumb);
    EXPECT_FALSE(greenThumb->IsCompleted());

    // The search's reward: the shears fly into the tool bar's slot.
    const auto toolSlot = FindAnywhere<CToolItemSlot>();
    ASSERT_TRUE(toolSlot);
    ASSERT_TRUE(FramesUntil([&] { return toolSlot->HasItem() && !toolSlot->GetWidget()->IsFlying(); }, 80));
    EXPECT_EQ(toolSlot->GetInstance()->GetItemName(), "Shears");
    // Dragged onto the hedge they trim it and are used up; the spent slot names nothing.
    const auto hedge = Find<CActiveElement>("Scene.Hedge");
    ASSERT_TRUE(hedge);
    EXPECT_EQ(hedge->GetStateName(), "Default");
    Drag(kToolX, kToolY, kHedgeX, kHedgeY);
    ASSERT_TRUE(FramesUntil([&] { return hedge->GetStateName() == "Trimmed"; }, 10));
    EXPECT_FALSE(toolSlot->HasItem());
    EXPECT_FALSE(toolSlot->GetToolDefinition()) << "spent";
    MoveTo(kToolX, kToolY);
    Settle();
    IGameHud* hud = GetGameHud();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->GetCursorContextText(), "");
    MoveTo(512, 600);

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
    const auto continuedSlot = FindAnywhere<CToolItemSlot>();
    ASSERT_TRUE(continuedSlot);
    EXPECT_FALSE(continuedSlot->HasItem()) << "no second pair of shears";
}

}  // namespace
}  // namespace Velto
