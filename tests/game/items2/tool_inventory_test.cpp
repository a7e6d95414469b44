// Tools of the second item system: the tool inventory's first load (its layout, the bound tool
// slots), where a collected tool lands, the slot's hover text, a spent slot after its tool is
// destroyed or taken away, redefinition only to another tool, and the tool definition's
// inventory.
#include "support/item_v2_kit.h"

#include "game/items2/tool_inventory.h"

#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// Builds tools, slots that each wait for one tool, and a loaded bar over them. Tests that watch
// the load itself make the bar by hand.
class ToolInventoryTest : public ItemV2Kit {
protected:
    // Leave the limit at 0 to take instances freely; the redefinition test passes 1 to get a tool
    // that has run out.
    std::shared_ptr<CToolItemDef> MakeTool(const std::string& name, std::int32_t maxInstances = 0) {
        auto tool = Make<CToolItemDef>(name, scene);
        // The item name is what the hover text shows, so it is set along with the object's name.
        tool->itemName = name;
        tool->maxInstances = maxInstances;
        return tool;
    }
    std::shared_ptr<CToolItemSlot> ToolSlot(const std::string& name, const std::shared_ptr<CToolItemDef>& tool) {
        auto slot = MakeSlot<CToolItemSlot>(name);
        // The slot waits for this tool. Once the definition is cleared, the slot is spent and
        // accepts nothing more.
        slot->toolDefinition = tool;
        return slot;
    }
    // A tool inventory over the slots, loaded once.
    std::shared_ptr<CToolInventory> MakeToolBar(const std::vector<std::shared_ptr<CToolItemSlot>>& slots) {
        auto bar = Make<CToolInventory>("Tools", scene);
        bar->SetWidth(240.0f);
        bar->SetHeight(80.0f);
        for (const auto& slot : slots)
            bar->toolSlots.emplace_back(slot);
        // Comes last because loading copies the bar's width to the layout and binds the slots
        // listed so far.
        bar->OnLoaded();
        return bar;
    }
};

} // namespace

// Registration and loading are separate steps. The bar can be found, and is the tools' default
// inventory, as soon as it is made; the layout and the slots' link to the bar come with OnLoaded.
TEST_F(ToolInventoryTest, TheFirstLoadMakesTheLayoutAndBindsTheToolSlots) {
    const auto shears = MakeTool("Shears");
    EXPECT_FALSE(shears->GetDefaultInventory()) << "no tool inventory yet";
    const auto first = ToolSlot("First", shears);
    const auto gone = ToolSlot("Gone", shears);
    const auto second = ToolSlot("Second", shears);
    auto bar = Make<CToolInventory>("Tools", scene);
    bar->SetWidth(240.0f);
    bar->SetHeight(80.0f);
    bar->toolSlots = {first, gone, second};
    // Deleted after it was listed, so the middle entry no longer resolves. Loading has to pass
    // over it and still bind the slot behind it.
    hierarchy->DeleteObject(gone);
    EXPECT_FALSE(bar->IsInitialized());
    // Tool inventories register under 2 and the item inventory under 0, so the two do not replace
    // each other.
    EXPECT_EQ(bar->GetRegistryIndex(), 2);
    EXPECT_EQ(CItemV2Inventory::GetRegisteredInventory(2), bar);
    EXPECT_FALSE(CItemV2Inventory::GetRegisteredInventory(0)) << "not the item inventory";
    EXPECT_EQ(shears->GetDefaultInventory(), bar);

    bar->OnLoaded();
    const auto layout = DynamicCast<CToolSlotsLayout>(bar->FindChild("__SlotLayout"));
    ASSERT_TRUE(layout);
    EXPECT_EQ(bar->GetSlotLayout(), layout);
    EXPECT_TRUE(bar->IsInitialized());
    EXPECT_FALSE(bar->firstLoad);
    EXPECT_EQ(layout->GetInventory(), bar);
    EXPECT_EQ(layout->GetWidth(), 240.0f);
    EXPECT_TRUE(layout->IsNoInput());
    EXPECT_EQ(first->GetInventory(), bar);
    EXPECT_EQ(second->GetInventory(), bar);
    ASSERT_EQ(layout->GetSlots().size(), 3u) << "the inventory's list, unresolved entries and all";
    EXPECT_EQ(layout->GetSlots()[0].Lock(), first);
    EXPECT_FALSE(layout->GetSlots()[1].Lock());
    EXPECT_TRUE(layout->BuildSlots());
    // The slots come from the bar's own list, so clearing the layout leaves all three entries, the
    // unresolved one included.
    layout->ClearSlots();
    EXPECT_EQ(layout->GetSlots().size(), 3u) << "the tool layout clears nothing";

    // Any other inventory counts as none.
    const auto plain = Make<CItemV2Inventory>("Plain", scene);
    const auto other = Make<CToolSlotsLayout>("Other layout", scene);
    // A refused inventory leaves the layout as it was, without an inventory and without slots.
    EXPECT_FALSE(other->AttachToInventory(plain));
    EXPECT_FALSE(other->GetInventory());
    EXPECT_TRUE(other->GetSlots().empty());
}

TEST_F(ToolInventoryTest, ACollectedToolLandsInTheFirstSlotOfItsToolAndAStrangerIsRefused) {
    const auto shears = MakeTool("Shears");
    const auto spade = MakeTool("Spade");
    const auto rake = MakeTool("Rake");
    // The spade's slot stands first in the bar, so shears landing in the second slot shows that
    // the tool decides and not the position. The second shears slot shows that the first match
    // wins.
    const auto spadeSlot = ToolSlot("Spade slot", spade);
    const auto firstShears = ToolSlot("Shears slot", shears);
    const auto secondShears = ToolSlot("Shears again", shears);
    const auto bar = MakeToolBar({spadeSlot, firstShears, secondShears});
    const auto scenery = MakeSlot("Scenery");

    const auto cut = Place(shears, scenery);
    EXPECT_TRUE(bar->AcceptsItem(cut));
    // The call names no inventory; the item still ends up in the bar, in the slot waiting for its
    // tool.
    EXPECT_TRUE(scenery->TransferToInventory(false));
    EXPECT_EQ(cut->GetItemOwner(), firstShears);
    EXPECT_EQ(bar->FindSlotWithDefinition(shears), firstShears);
    EXPECT_TRUE(bar->CollectItem(spade->NewInstance(), false));
    EXPECT_TRUE(spadeSlot->HasItem());
    // No slot waits for a rake. The refusal leaves the instance without an owner, so it is not
    // lost in a wrong slot.
    const auto stranger = rake->NewInstance();
    EXPECT_FALSE(bar->AcceptsItem(stranger));
    EXPECT_FALSE(bar->CollectItem(stranger, false));
    EXPECT_FALSE(stranger->GetItemOwner());
    // A plain item is not a tool either.
    const auto plain = MakeDef("Pebble");
    EXPECT_FALSE(bar->CollectItem(plain->NewInstance(), false));
    EXPECT_FALSE(secondShears->HasItem());
}

TEST_F(ToolInventoryTest, HoveringAWaitingSlotNamesItsToolAndAFilledOrSpentSlotShowsNothing) {
    const auto shears = MakeTool("Shears");
    const auto slot = ToolSlot("Shears slot", shears);
    MakeToolBar({slot});
    // The same enter and leave pair is repeated once a HUD exists, so the HUD is the one
    // difference between silence and text.
    slot->MouseEnter(nullptr, {});
    slot->MouseLeave(nullptr);
    EXPECT_TRUE(TakeLog().empty()) << "without a HUD nothing shows";
    RecordingGameHud hud(log);
    slot->MouseEnter(nullptr, {});
    slot->MouseLeave(nullptr);
    EXPECT_EQ(TakeLog(), (GameKitLog{"hud show cursor text Shears", "hud hide cursor text"}));
    const auto held = Place(shears, slot);
    TakeLog();
    slot->MouseEnter(nullptr, {});
    EXPECT_EQ(TakeLog(), GameKitLog{}) << "filled";
    // The slot is now empty as it was at first, but destroying the tool also cleared its
    // definition, so there is no name left to show.
    DestroyItemInstance(held);
    TakeLog();
    slot->MouseEnter(nullptr, {});
    EXPECT_EQ(TakeLog(), GameKitLog{}) << "spent";
}

// A slot serves one tool once. Losing the instance, by destruction or by a transfer that succeeds,
// clears the definition, and without it the slot refuses even the same kind of tool.
TEST_F(ToolInventoryTest, ADestroyedOrTransferredToolLeavesItsSlotSpent) {
    const auto shears = MakeTool("Shears");
    const auto used = ToolSlot("Used", shears);
    const auto given = ToolSlot("Given", shears);
    MakeToolBar({used, given});
    const auto scenery = MakeSlot("Scenery");

    const auto first = Place(shears, used);
    DestroyItemInstance(first);
    EXPECT_FALSE(used->HasItem());
    EXPECT_FALSE(used->GetToolDefinition());
    EXPECT_FALSE(used->InsertItem(shears->NewInstance(), false)) << "spent";

    const auto second = Place(shears, given);
    // The failed transfer must come first: it shows that the definition is cleared after the move
    // has worked and not when it is tried.
    EXPECT_FALSE(given->TransferItem(second, nullptr, false, false)) << "nowhere to go: still waiting";
    EXPECT_EQ(given->GetToolDefinition(), shears);
    ASSERT_TRUE(given->TransferItem(second, scenery, false, false));
    EXPECT_FALSE(given->GetToolDefinition());
    // The very instance that left is refused too, because the slot no longer waits for anything.
    EXPECT_FALSE(scenery->TransferItem(second, given, false, false)) << "it does not come back";
}

TEST_F(ToolInventoryTest, RedefiningTakesOnlyAToolAndKeepsTheOldToolWhenItFails) {
    const auto shears = MakeTool("Shears");
    const auto sharp = MakeTool("Sharp shears");
    const auto worn = MakeTool("Worn shears", 1);
    // One instance made out of one allowed puts this tool at its limit before the slot asks for
    // it.
    worn->createdInstances = 1;
    const auto slot = ToolSlot("Slot", shears);
    MakeToolBar({slot});
    const auto held = Place(shears, slot);

    // Refused for its type, before the slot's own definition is touched.
    EXPECT_FALSE(slot->RedefineItem(MakeDef("Pebble")));
    EXPECT_EQ(slot->GetToolDefinition(), shears);
    // This one is a tool, so the attempt gets further and fails on the limit. Both the slot and
    // the item it holds must then be back on the old tool.
    EXPECT_FALSE(slot->RedefineItem(worn)) << "at its limit, no instance to trade with";
    EXPECT_EQ(slot->GetToolDefinition(), shears) << "the old tool is back";
    EXPECT_EQ(held->GetItemDef(), shears);
    ASSERT_TRUE(slot->RedefineItem(sharp));
    EXPECT_EQ(slot->GetToolDefinition(), sharp);
    // Redefining changes the definition of the held instance and does not replace the instance, so
    // references to it stay good.
    EXPECT_EQ(slot->GetInstance(), held);
    EXPECT_EQ(held->GetItemDef(), sharp);
}

} // namespace Velto::Test
