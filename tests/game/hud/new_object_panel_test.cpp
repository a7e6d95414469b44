// The new-object panel: items presented in a row wait in it and one dismissal sends the ones
// the inventory takes into the bar in order; the refusals change nothing; an empty dismissal
// is silent; and a finish pass ends also when the inventory refuses an item or an item has
// gone, leaving the panel hidden and clear and the refused item uncollected.
#include "game/hud/new_object_panel.h"

#include "game/inventory/inventory.h"
#include "game/inventory/inventory_slot.h"
#include "game/inventory/item.h"
#include "hierarchy/hierarchy.h"
#include "input/active_widgets_filter.h"
#include "input/widgets_input_manager.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "io/xml_node_ex.h"
#include "reflection/class_field.h"
#include "reflection/field_property.h"
#include "support/fake_input.h"
#include "support/game_kit.h"
#include "support/item_doubles.h"
#include "support/test_support.h"
#include "scene/scenario.h"
#include "widgets/panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// Builds a bar with four slots and a panel that shows an item's picture and hands the item to that
// bar. The objects are tied together through reference properties holding GUIDs, so the tests
// exercise the same lookup that loaded data uses. Two lists matter throughout: the pending items,
// which wait in the panel, and the uncollected references, which outlive some failed hand-overs
// and are written to a save.
class NewObjectPanelTest : public GameKit {
protected:
    void SetUp() override {
        GameKit::SetUp();
        // The test doubles are registered before the types are initialised, and both steps come
        // before the first object is made.
        RegisterItemDoubles();
        ASSERT_TRUE(InitAllTypes());
        input = std::make_shared<FakeInput>();
        core.input = input;
        bar = Make<CInventory>("Inventory");
        strip = Make<CPanel>("Slots", bar);
        ASSERT_TRUE(Refer(bar, "Slots panel", strip));
        for (int i = 0; i < 4; ++i) {
            // This local variable hides the fixture's member of the same name, which is the
            // panel's picture and is assigned further down.
            auto slot = Make<CInventorySlot>("Slot " + std::to_string(i), strip);
            slot->SetWidth(64.0f);
            slot->SetHeight(64.0f);
            slot->OnEnter();
        }
        panel = Make<CNewObjectPanel>("Item panel");
        slot = Make<CPanel>("Picture", panel);
        ASSERT_TRUE(Refer(panel, "Item slot", slot));
        ASSERT_TRUE(Refer(bar, "Item panel", panel));
    }
    void TearDown() override {
        // The hierarchy is emptied while core.input is still set; the base class tears down its
        // part last.
        hierarchy->Clear();
        core.input.reset();
        GameKit::TearDown();
    }
    // Points a reference property at an object by GUID. A null target writes an empty GUID, which
    // clears the reference. A wrong property name returns false, so the callers assert the result.
    static bool Refer(const std::shared_ptr<CHierarchyObject>& object, const char* name,
                      const std::shared_ptr<CHierarchyObject>& target) {
        const std::shared_ptr<IProperty> property = object->FindProperty(name, "");
        return property && property->SetGuid(target ? target->GetGuid() : KYVE_GUID{});
    }
    // The texture is named after the item, so a test can tell from the picture which item is
    // shown. The 40 by 30 size differs from the 64 by 64 slots of the bar.
    std::shared_ptr<CItem> MakeItem(const std::string& name) {
        auto item = Make<CItem>(name);
        item->SetWidth(40.0f);
        item->SetHeight(30.0f);
        item->SetTexture(name + ".png");
        return item;
    }
    std::vector<std::string> Names(const std::vector<std::shared_ptr<CItem>>& items) const {
        std::vector<std::string> names;
        // A null entry becomes a visible marker, so a comparison reports it instead of crashing.
        for (const auto& item : items)
            names.push_back(item ? item->GetName() : "(gone)");
        return names;
    }
    // Counts the entries in the owner's sound log since the test began, so a later expectation
    // includes the sounds of earlier steps.
    long Played(const std::string& sound) const {
        return std::count(owner->playedSounds.begin(), owner->playedSounds.end(), sound);
    }

    std::shared_ptr<FakeInput> input;
    std::shared_ptr<CInventory> bar;
    std::shared_ptr<CPanel> strip;
    std::shared_ptr<CNewObjectPanel> panel;
    std::shared_ptr<CPanel> slot;
};

TEST_F(NewObjectPanelTest, ThreeItemsWaitInTheirOrderAndOneDismissalSendsThemIntoTheBar) {
    const std::vector<std::shared_ptr<CItem>> items{MakeItem("Letter"), MakeItem("Ring"), MakeItem("Map")};
    for (const auto& item : items)
        ASSERT_TRUE(panel->ShowNewObject(item, ItemEventRecord{}));
    EXPECT_EQ(Names(panel->GetPendingItems()), (std::vector<std::string>{"Letter", "Ring", "Map"}));
    EXPECT_EQ(panel->GetUncollected().size(), 3u);
    EXPECT_TRUE(panel->IsShowingItem());
    EXPECT_TRUE(panel->IsAnimating()) << "items wait";
    // Each presentation replaces the picture and its size, while the waiting list keeps the order
    // of arrival.
    EXPECT_EQ(slot->GetTextureName(), "Map.png") << "the last one's picture";
    EXPECT_FLOAT_EQ(slot->GetWidth(), 40.0f);
    EXPECT_EQ(Played(CNewObjectPanel::kOpeningSound), 3);

    // One call empties both lists, and the items are in the bar without a frame being run. The
    // closing sound belongs to the dismissal, so it is heard once for three items, whereas the
    // opening sound was played per item.
    panel->DropToInventory();
    EXPECT_TRUE(panel->GetPendingItems().empty());
    EXPECT_TRUE(panel->GetUncollected().empty());
    EXPECT_FALSE(panel->IsShowingItem());
    EXPECT_EQ(Names(bar->GetItems()), (std::vector<std::string>{"Letter", "Ring", "Map"}));
    EXPECT_EQ(slot->GetTextureName(), "");
    EXPECT_EQ(Played(CNewObjectPanel::kClosingSound), 1);
}

TEST_F(NewObjectPanelTest, RefusedPresentationsChangeNothing) {
    const auto first = MakeItem("Letter");
    ASSERT_TRUE(panel->ShowNewObject(first, ItemEventRecord{}));
    const auto fixed = MakeItem("Statue");
    fixed->SetCollectable(false);
    struct Row {
        const char* name;
        std::shared_ptr<CItem> item;
        bool allowMultiple;
        bool withSlot;
    };
    // Each row breaks one condition, with Letter already waiting. The fourth row is refused
    // because of that waiting item, since its own item is collectable.
    const Row rows[] = {
        {"the same item again", first, true, true},
        {"an empty item", nullptr, true, true},
        {"an item that cannot be collected", fixed, true, true},
        {"a second item when only one may show", MakeItem("Ring"), false, true},
        {"no slot", MakeItem("Map"), true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Both settings are written again for each row, so the single-item mode of the fourth row
        // does not become the reason for the refusal in the fifth.
        ASSERT_TRUE(panel->FindProperty("Allow multiple objects", "")->SetBool(row.allowMultiple));
        ASSERT_TRUE(Refer(panel, "Item slot", row.withSlot ? slot : nullptr));
        EXPECT_FALSE(panel->ShowNewObject(row.item, ItemEventRecord{}));
        EXPECT_EQ(Names(panel->GetPendingItems()), (std::vector<std::string>{"Letter"}));
        EXPECT_EQ(panel->GetUncollected().size(), 1u);
    }
    EXPECT_EQ(Played(CNewObjectPanel::kOpeningSound), 1);
}

TEST_F(NewObjectPanelTest, AnEmptyDismissalPlaysNoSoundAndNoFade) {
    // The scenario is linked to the panel, so its not playing shows that the dismissal stopped
    // early and not that there was nothing to play.
    const auto fadeOut = Make<CScenario>("Fade out", panel);
    ASSERT_TRUE(Refer(panel, "Fade Out Scenario", fadeOut));
    panel->DropToInventory();
    EXPECT_EQ(Played(CNewObjectPanel::kClosingSound), 0);
    EXPECT_FALSE(fadeOut->IsPlaying());
}

TEST_F(NewObjectPanelTest, AFinishPassEndsWithARefusedAndAGoneItemAndKeepsTheRefusedOneUncollected) {
    // The bar's four slots full: a fifth item finds no slot.
    for (const char* name : {"A", "B", "C", "D"})
        ASSERT_TRUE(bar->OnCollected(MakeItem(name)));
    const auto refused = MakeItem("Letter");
    const auto gone = MakeItem("Ring");
    ASSERT_TRUE(panel->ShowNewObject(refused, ItemEventRecord{}));
    ASSERT_TRUE(panel->ShowNewObject(gone, ItemEventRecord{}));
    // Ring is deleted while the panel still lists it as waiting, behind the item the bar is going
    // to refuse.
    hierarchy->DeleteObjectByGuid(gone->GetGuid());
    RunFrames(1);

    hierarchy->FinishAllAnimations(panel);
    // The panel counts as animating while items wait. If a refused item kept it in that state, a
    // pass that repeats until nothing animates could not finish.
    EXPECT_FALSE(panel->IsAnimating()) << "the pass came to an end";
    EXPECT_FALSE(panel->IsVisible());
    EXPECT_FLOAT_EQ(panel->GetColor().a, 0.0f);
    // Neither reference is dropped: the refused item is still first and the deleted one keeps its
    // entry after it.
    ASSERT_EQ(panel->GetUncollected().size(), 2u) << "the refused item stays for the next entry";
    EXPECT_EQ(panel->GetUncollected().front().Lock(), refused);
    const std::vector<std::shared_ptr<CItem>> inBar = bar->GetItems();
    EXPECT_EQ(std::count(inBar.begin(), inBar.end(), refused), 0);
}

TEST_F(NewObjectPanelTest, AFinishPassForAKeepingReasonLeavesTheItemsWaiting) {
    struct Row {
        const char* name;
        std::uint32_t reason;
        bool dropped;
    };
    // Bit 4 alone keeps the items waiting. With 4 | 1 = 5 the lower bit wins and they are dropped
    // into the bar, and bit 2 has no influence, so it behaves like 0.
    const Row rows[] = {
        {"a plain pass", 0, true},
        {"the keeping bit", 4, false},
        {"the keeping bit overridden", 4 | 1, true},
        {"another bit", 2, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto item = MakeItem(std::string("Letter ") + row.name);
        ASSERT_TRUE(panel->ShowNewObject(item, ItemEventRecord{}));
        hierarchy->FinishAllAnimations(panel, row.reason);
        EXPECT_EQ(panel->GetPendingItems().empty(), row.dropped);
        EXPECT_EQ(panel->GetUncollected().empty(), row.dropped);
        // Clears what the keeping row left behind. For the other rows nothing waits any more, so
        // this is an empty dismissal.
        panel->DropToInventory();
        ASSERT_TRUE(panel->GetPendingItems().empty());
        // Works on a copy of the list, because RemoveItem changes the bar's contents while the
        // loop runs. Each row thus starts with an empty bar.
        const std::vector<std::shared_ptr<CItem>> inBar = bar->GetItems();
        for (const auto& collected : inBar)
            bar->RemoveItem(collected);
    }
}

TEST_F(NewObjectPanelTest, WhileAnItemShowsTheSlotsTakeNoInputAndTheWindowShowsAHand) {
    IActiveWidgetsFilter& filter = input->manager->GetFilter();
    const std::shared_ptr<CHierarchyObject> barSlot = strip->GetChild(0);
    ASSERT_TRUE(filter.IsWidgetAllowed(barSlot.get()));

    panel->OnEnterItemArea();
    EXPECT_EQ(cursor->layers.count(CNewObjectPanel::kCursorLayer), 0u) << "nothing waits: the cursor stays";
    ASSERT_TRUE(panel->ShowNewObject(MakeItem("Letter"), ItemEventRecord{}));
    // The item has to be waiting before the panel is entered for this check: the slots are then
    // denied while the panel itself still takes input.
    panel->OnEnter();
    EXPECT_FALSE(filter.IsWidgetAllowed(barSlot.get())) << "the slots are denied";
    EXPECT_TRUE(filter.IsWidgetAllowed(panel.get()));
    panel->OnEnterItemArea();
    EXPECT_EQ(cursor->GetCursor(CNewObjectPanel::kCursorLayer).name, "Hand");
    panel->OnLeaveItemArea();
    EXPECT_EQ(cursor->layers.count(CNewObjectPanel::kCursorLayer), 0u);

    // Puts the hand back after the leave above removed it. Otherwise the final check would hold
    // without the dismissal doing anything.
    panel->OnEnterItemArea();
    panel->DropToInventory();
    EXPECT_TRUE(filter.IsWidgetAllowed(barSlot.get()));
    EXPECT_EQ(cursor->layers.count(CNewObjectPanel::kCursorLayer), 0u) << "the dismissal withdraws the hand";
}

TEST_F(NewObjectPanelTest, AfterALoadTheNextEntryCollectsTheUncollectedItemsAtOnce) {
    const auto letter = MakeItem("Letter");
    const auto ring = MakeItem("Ring");
    for (const auto& item : {letter, ring})
        ASSERT_TRUE(panel->ShowNewObject(item, ItemEventRecord{}));
    // Each item's event is logged, so the test can see that both were completed even though no
    // frame runs between loading and entering.
    LogEvent(letter, "OnFlightEnd");
    LogEvent(ring, "OnFlightEnd");
    // Loading alone does not collect. It prepares the next OnEnter, which hands the items over in
    // order and hides the panel.
    panel->OnLoaded();
    panel->OnEnter();
    EXPECT_TRUE(panel->GetUncollected().empty());
    EXPECT_TRUE(panel->GetPendingItems().empty());
    EXPECT_FALSE(panel->IsVisibleLocal());
    EXPECT_EQ(Names(bar->GetItems()), (std::vector<std::string>{"Letter", "Ring"}));
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnFlightEnd", "OnFlightEnd"})) << "completed without a flight";

    // Only the entry after a load does it.
    ASSERT_TRUE(panel->ShowNewObject(MakeItem("Map"), ItemEventRecord{}));
    // No load came before this entry, so Map stays uncollected although the bar has room for it.
    panel->OnEnter();
    EXPECT_EQ(panel->GetUncollected().size(), 1u);
}

TEST_F(NewObjectPanelTest, AnItemTheBarRefusesAfterALoadStaysUncollectedAndPendingThroughASave) {
    for (const char* name : {"A", "B", "C", "D"})
        ASSERT_TRUE(bar->OnCollected(MakeItem(name)));
    const auto letter = MakeItem("Letter");
    ASSERT_TRUE(panel->ShowNewObject(letter, ItemEventRecord{}));
    panel->OnLoaded();
    panel->OnEnter();
    ASSERT_EQ(panel->GetUncollected().size(), 1u);
    EXPECT_EQ(panel->GetUncollected().front().Lock(), letter);
    // Unlike a finish pass, a refusal on entry leaves the item waiting in the panel as well as in
    // the uncollected list.
    EXPECT_EQ(panel->GetPendingItems(), std::vector<std::shared_ptr<CItem>>{letter});

    // Saving needs a factory for XML nodes. It is set for this one call and removed right after
    // it.
    core.createXml = [] { return std::shared_ptr<IXMLNode>(std::make_shared<CXMLNodeEx>()); };
    CMemoryStreamWriter xmlText;
    ASSERT_TRUE(hierarchy->SaveToXmlStream(xmlText));
    core.createXml = nullptr;
    const std::shared_ptr<CHierarchy> copy = MakeSecondHierarchy();
    CMemoryStreamReader reader(xmlText.GetBytes());
    const std::shared_ptr<IXMLNode> node = LoadXML(&reader);
    ASSERT_TRUE(node);
    ASSERT_TRUE(copy->LoadFromXml(*node));
    const auto loaded = DynamicCast<CNewObjectPanel>(copy->FindObjectByPath("Item panel"));
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->GetUncollected().size(), 1u);
    // The reference must resolve inside the second hierarchy. The item is compared by name, since
    // the loaded object is not the one in the first hierarchy.
    const std::shared_ptr<CItem> kept = loaded->GetUncollected().front().Lock();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->GetName(), "Letter");
}

TEST_F(NewObjectPanelTest, AnElementTreeFileWithAnOldNumberedFieldLoadsBothItems) {
    const std::string path = DataFile("hud/legacy_uncollected.kyvemap");
    // Checks that the data file is well-formed XML first, so a damaged file is not mistaken for a
    // loading error. The test needs xmllint to be installed.
    EXPECT_EQ(RunTool("xmllint --noout '" + path + "' 2>&1"), 0) << path;
    const std::string bytes = ReadFileBytes(path);
    CMemoryStreamReader reader(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    const std::shared_ptr<IXMLNode> node = LoadXML(&reader);
    ASSERT_TRUE(node);
    const std::shared_ptr<CHierarchy> legacy = MakeSecondHierarchy();
    ASSERT_TRUE(legacy->LoadFromXml(*node));
    const auto loaded = DynamicCast<CNewObjectPanel>(legacy->FindObjectByPath("Item panel"));
    ASSERT_TRUE(loaded);
    std::vector<std::string> names;
    // An entry that was read but points to nothing shows up under its own marker, which separates
    // a lost reference from a lost entry.
    for (const auto& reference : loaded->GetUncollected())
        names.push_back(reference.Lock() ? reference.Lock()->GetName() : "(unresolved)");
    EXPECT_EQ(names, (std::vector<std::string>{"Letter", "Ring"}));
}

TEST_F(NewObjectPanelTest, AnOldNumberedUncollectedFieldAppendsToTheList) {
    // Starts as true, so the first lookup has to clear it. False tells the loader to add the value
    // to the list instead of replacing the list.
    bool whole = true;
    for (const char* name : {"Uncollected0", "Uncollected3", "Uncollected7"}) {
        SCOPED_TRACE(name);
        const auto field = panel->FindLegacyField(name, "", whole);
        ASSERT_TRUE(field);
        EXPECT_EQ(field->GetName(), "Uncollected");
        EXPECT_FALSE(whole) << "appended";
    }
    // The accepted names end in one digit from 0 to 7. These fail in turn by a digit too high, no
    // digit, two digits, and a wrong letter in a name of the right length.
    for (const char* name : {"Uncollected8", "Uncollected", "Uncollected33", "Uncollectex3"})
        EXPECT_FALSE(panel->FindLegacyField(name, "", whole)) << name;
}

class NewObjectPanelKindsTest : public GameKitByKind {};

// Making the panel is enough to register the sounds, the opening one first. In a play hierarchy
// the list stays empty.
TEST_P(NewObjectPanelKindsTest, OnlyAnEditorHierarchyDeclaresTheWindowsSounds) {
    ASSERT_TRUE(InitAllTypes());
    Make<CNewObjectPanel>("Item panel");
    const std::vector<std::string> expected =
        IsEditor() ? std::vector<std::string>{CNewObjectPanel::kOpeningSound, CNewObjectPanel::kClosingSound}
                   : std::vector<std::string>{};
    EXPECT_EQ(owner->registeredSounds, expected);
}

INSTANTIATE_TEST_SUITE_P(Kinds, NewObjectPanelKindsTest,
                         ::testing::Values(HierarchyKind::Play, HierarchyKind::Editor), HierarchyKindName);

} // namespace
} // namespace Velto::Test
