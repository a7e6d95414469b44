// The demo HUD's ways to the bar besides hovering it: the handle's click and drag, the bottom
// edge strip (the pointer below the game area counts), and the key I.
#include "game/inventory/inventory.h"

#include "core/in_game_console.h"
#include "game/inventory/inventory_grab_widget.h"
#include "game/inventory/inventory_slide_area.h"
#include "game/objects/key_trigger.h"
#include "input/gesture_event_info.h"
#include "input/key_codes.h"
#include "io/memory_stream_reader.h"
#include "io/xml_node_ex.h"
#include "support/fake_input.h"
#include "support/game_kit.h"
#include "support/test_support.h"

namespace Velto::Test {
namespace {

// Loads the demo's HUD file into a test hierarchy and drives the inventory bar through its handle,
// its edge strip and its key trigger, with a fake input in place of the real pointer. The fixture
// finds the bar once; each test then looks up one helper by path, acts on it and reads the bar
// back. The bar's y tells its state: 748 is closed, 648 fully open.
class DemoInventoryHandlesTest : public GameKit {
protected:
    void SetUp() override {
        GameKit::SetUp();
        core.input = input;
        const std::string bytes = ReadFileBytes(VELTO_DEMO_DIR "/Game/scenes/hud.kyvemap");
        CMemoryStreamReader reader(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        const std::shared_ptr<IXMLNode> document = LoadXML(&reader);
        ASSERT_TRUE(document);
        ASSERT_TRUE(hierarchy->LoadFromXmlLocked(*document, true));
        bar = DynamicCast<CInventory>(hierarchy->FindObjectByPath("HUDScene.Inventory"));
        // A failed ASSERT in SetUp keeps the test body from running, so the tests use bar without
        // checking it again.
        ASSERT_TRUE(bar);
        // Away from everything.
        input->pointer = {500.0f, 100.0f};
    }
    void TearDown() override {
        core.input.reset();
        GameKit::TearDown();
    }
    void RunUntilAtRest() {
        // The cap of 256 frames turns a bar that never settles into a failed position check
        // instead of a hang.
        for (int frame = 0; frame < 256 && bar->IsOpenAnimating(); ++frame)
            RunFrames(1);
    }

    std::shared_ptr<FakeInput> input = std::make_shared<FakeInput>();
    std::shared_ptr<CInventory> bar;
};

TEST_F(DemoInventoryHandlesTest, TheHandleTogglesAndDragsTheBar) {
    const auto handle = DynamicCast<CInventoryGrabWidget>(hierarchy->FindObjectByPath("HUDScene.Inventory handle"));
    ASSERT_TRUE(handle);
    handle->MouseClick(0, {970.0f, 730.0f});
    RunUntilAtRest();
    EXPECT_FLOAT_EQ(bar->GetPosition().y, 648.0f);
    handle->MouseClick(0, {970.0f, 730.0f});
    RunUntilAtRest();
    EXPECT_FLOAT_EQ(bar->GetPosition().y, 748.0f);

    SDragGestureEventInfo drag;
    drag.position = {970.0f, 730.0f};
    handle->DragStart(drag);
    handle->DragUpdate(drag);
    // The first update repeats the start point, so the whole movement is this step: 660 - 730 =
    // -70, and 748 - 70 = 678.
    drag.position = {970.0f, 660.0f};
    handle->DragUpdate(drag);
    EXPECT_FLOAT_EQ(bar->GetPosition().y, 678.0f) << "the bar follows the pointer";
    // Released 70 of its 100 units up, the bar goes on to fully open rather than staying at 678.
    handle->DragEnd(drag);
    RunUntilAtRest();
    EXPECT_FLOAT_EQ(bar->GetPosition().y, 648.0f);
}

TEST_F(DemoInventoryHandlesTest, TheBottomEdgeRaisesTheBar) {
    const auto edge = DynamicCast<CInventorySlideArea>(hierarchy->FindObjectByPath("HUDScene.Inventory.Inventory edge"));
    ASSERT_TRUE(edge);
    // One frame with the pointer far off shows the bar at rest, so the motion below comes from the
    // edge.
    RunFrames(1);
    EXPECT_FALSE(bar->IsOpenAnimating());
    input->transformer.inside = false;
    input->pointer = {500.0f, 790.0f};
    RunFrames(1);
    EXPECT_TRUE(edge->IsHovered());
    EXPECT_TRUE(bar->IsOpenAnimating());
    EXPECT_GT(bar->GetVelocity(), 0.0f);
}

TEST_F(DemoInventoryHandlesTest, TheKeyIOpensTheBar) {
    const auto key = DynamicCast<CKeyTrigger>(hierarchy->FindObjectByPath("HUDScene.Inventory key"));
    ASSERT_TRUE(key);
    EXPECT_EQ(key->character, CharacterToKeyCode('I'));
    // Another key is refused, and the bar is still closed for the next call.
    EXPECT_FALSE(key->KeyUp(CharacterToKeyCode('J')));
    EXPECT_TRUE(key->KeyUp(CharacterToKeyCode('I')));
    RunUntilAtRest();
    EXPECT_FLOAT_EQ(bar->GetPosition().y, 648.0f);
    EXPECT_TRUE(bar->IsCountdownRunning()) << "and closes again by itself";
}

} // namespace
} // namespace Velto::Test
