// A carried item let go over nothing by finger: the project shows its miss-tap indicator at
// the release point when its tap settings ask for it, and not for a release over an object,
// nor by the mouse.
#include "game/inventory/inventory.h"

#include "game/inventory/inventory_slot.h"
#include "game/inventory/item.h"
#include "game/project/project_dialogs_fixture.h"
#include "game/project/project_settings.h"
#include "input/gesture_event_info.h"
#include "scene/tap_indicator.h"

namespace Velto::Test {
namespace {

class InventoryMissTapTest : public ProjectDialogsFixture {
protected:
    void SetUp() override {
        ProjectDialogsFixture::SetUp();
        taps = project->GetTapSettings();
        ASSERT_TRUE(taps);
        const std::shared_ptr<CHierarchy> templates = Make();
        Add(templates, "OnMissTap", "CTapIndicator");
        project->SetTemplatesHierarchy(templates);
        input = mini.Core().GetInput();
        ASSERT_TRUE(input);
        bar = Add<CInventory>(scene, "Inventory", "CInventory", scene2D);
        slot = Add<CInventorySlot>(scene, "Slot", "CInventorySlot", bar);
        coin = Add<CItem>(scene, "Coin", "CItem", scene2D);
        chest = Add<CWidget>(scene, "Chest", "CWidget", scene2D);
        ASSERT_TRUE(bar && slot && coin && chest);
        ASSERT_TRUE(slot->PutItem(coin));
        bar->SetPlayerCanDropItem(false);
    }
    void TearDown() override {
        if (input)
            input->SetSimulationMode(0);
        ProjectDialogsFixture::TearDown();
    }
    // The indicators shown in the scene, by position.
    std::vector<vec2> Indicators() const {
        std::vector<vec2> shown;
        for (std::size_t index = 0; index < scene2D->GetChildCount(); ++index)
            if (const auto indicator = DynamicCast<CTapIndicator>(scene2D->GetChild(index)))
                shown.push_back(indicator->GetPositionAbsolute());
        return shown;
    }
    // Takes the coin by a grab and lets go at the point over the object.
    void GrabAndRelease(const vec2& at, const std::shared_ptr<CHierarchyObject>& over) {
        SGrabGestureEventInfo gesture;
        gesture.source = input->HasTouch() ? 8 : 1;
        gesture.kind = kGestureGrab;
        gesture.state = kGestureBegan;
        bar->ItemGrabStart(gesture, slot, coin);
        ASSERT_EQ(bar->GetSelectedItem(), coin);
        gesture.state = kGestureEnded;
        gesture.position = at;
        gesture.dropTarget = over;
        bar->ItemGrabEnd(gesture, slot);
        bar->DropItem(true, false);
    }

    std::shared_ptr<CProject_TapSettings> taps;
    std::shared_ptr<IInput> input;
    std::shared_ptr<CInventory> bar;
    std::shared_ptr<CInventorySlot> slot;
    std::shared_ptr<CItem> coin;
    std::shared_ptr<CWidget> chest;
};

TEST_F(InventoryMissTapTest, AFingerLettingGoOverNothingShowsTheMissTapIndicatorWhereItLetGo) {
    // Mouse to touch: the input service reports touch input.
    input->SetSimulationMode(0x12);
    ASSERT_TRUE(input->HasTouch());
    taps->missTapInGame = true;
    GrabAndRelease({300.0f, 200.0f}, nullptr);
    const std::vector<vec2> shown = Indicators();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FLOAT_EQ(shown[0].x, 300.0f);
    EXPECT_FLOAT_EQ(shown[0].y, 200.0f);

    GrabAndRelease({310.0f, 210.0f}, chest);
    EXPECT_EQ(Indicators().size(), 1u) << "the release hit an object";
    taps->missTapInGame = false;
    GrabAndRelease({320.0f, 220.0f}, nullptr);
    EXPECT_EQ(Indicators().size(), 1u) << "the project shows none";

    taps->missTapInGame = true;
    input->SetSimulationMode(0);
    ASSERT_FALSE(input->HasTouch());
    GrabAndRelease({330.0f, 230.0f}, nullptr);
    EXPECT_EQ(Indicators().size(), 1u) << "the mouse misses nothing";
}

} // namespace
} // namespace Velto::Test
