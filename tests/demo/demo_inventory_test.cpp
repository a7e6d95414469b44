// The demo's HUD holds the inventory bar along the bottom edge: loaded from the demo's own
// file, it rises by 100 units and fades in, with "Inventory_up", while the pointer is over it,
// and sinks again within a second after the pointer has left. The pointer's enter and leave
// reach the bar from its edge strip, which rides on the bar's top, through the strip's saved
// triggers.
#include "game/inventory/inventory.h"

#include "game/inventory/inv_open_behavior.h"
#include "game/inventory/inventory_slide_area.h"
#include "io/memory_stream_reader.h"
#include "io/xml_node_ex.h"
#include "support/game_kit.h"
#include "support/test_support.h"

namespace Velto::Test {
namespace {

using DemoInventoryTest = GameKit;

TEST_F(DemoInventoryTest, HudBarRisesWhileThePointerIsOverIt) {
    const std::string bytes = ReadFileBytes(VELTO_DEMO_DIR "/Game/scenes/hud.kyvemap");
    CMemoryStreamReader reader(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    const std::shared_ptr<IXMLNode> document = LoadXML(&reader);
    ASSERT_TRUE(document);
    ASSERT_TRUE(hierarchy->LoadFromXmlLocked(*document, true));
    ASSERT_TRUE(hierarchy->FindObjectByPath("HUDScene"));
    const auto object = hierarchy->FindObjectByPath("HUDScene.Inventory");
    ASSERT_TRUE(object);
    const auto bar = DynamicCast<CInventory>(object);
    ASSERT_TRUE(bar) << object->GetClassName();
    EXPECT_EQ(CInventory::GetInstance(), bar);
    ASSERT_EQ(bar->GetOpenBehaviors().size(), 2u);
    EXPECT_TRUE(bar->GetDragBehavior());
    EXPECT_FLOAT_EQ(bar->GetPosition().y, 748.0f) << "only the top edge shows";
    EXPECT_FLOAT_EQ(bar->GetColor().a, 0.5f);

    const auto edge = DynamicCast<CInventorySlideArea>(hierarchy->FindObjectByPath("HUDScene.Inventory.Inventory edge"));
    ASSERT_TRUE(edge);
    EXPECT_FLOAT_EQ(edge->LocalToWorld(vec2{0.0f, 0.0f}, true).y, 748.0f);

    edge->MouseEnter(nullptr, {512.0f, 760.0f});
    EXPECT_EQ(std::exchange(owner->playedSounds, {}), std::vector<std::string>{"Inventory_up"});
    RunFrames(64);
    EXPECT_FLOAT_EQ(bar->GetPosition().y, 648.0f);
    EXPECT_FLOAT_EQ(bar->GetColor().a, 1.0f);
    RunFrames(120);
    EXPECT_FLOAT_EQ(bar->GetPosition().y, 648.0f) << "open while the pointer stays";
    EXPECT_FLOAT_EQ(edge->LocalToWorld(vec2{0.0f, 0.0f}, true).y, 648.0f) << "the strip rides on the bar's top";

    edge->MouseLeave(nullptr);
    EXPECT_EQ(std::exchange(owner->playedSounds, {}), std::vector<std::string>{"Inventory_down"});
    RunFrames(32);
    EXPECT_FLOAT_EQ(bar->GetPosition().y, 698.0f);
    RunFrames(32);
    EXPECT_FLOAT_EQ(bar->GetPosition().y, 748.0f);
    EXPECT_FLOAT_EQ(bar->GetColor().a, 0.5f);
}

} // namespace
} // namespace Velto::Test
