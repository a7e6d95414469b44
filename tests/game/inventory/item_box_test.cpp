// Item boxes: which items a box accepts, the items it holds and gives back, its display panel
// and cursor, and the items an active box keeps active.
#include "game/inventory/item_box.h"

#include "game/inventory/inventory.h"
#include "game/inventory/inventory_slot.h"
#include "game/inventory/item.h"
#include "game/inventory/item_object.h"
#include "hierarchy/hierarchy.h"
#include "io/memory_stream_reader.h"
#include "io/xml_node_ex.h"
#include "reflection/class_field.h"
#include "reflection/field_property.h"
#include "support/fake_input.h"
#include "support/game_kit.h"
#include "support/test_support.h"
#include "widgets/panel.h"

namespace Velto::Test {
namespace item_box {
namespace {

using Names = std::vector<std::string>;

// Keeps the bar and its slot as members so that a test can still reach them after BarWith, which
// replaces both at every call.
class ItemBoxTest : public GameKit {
protected:
    std::shared_ptr<CItemBox> MakeBox(const std::string& name) {
        auto box = Make<CItemBox>(name);
        // The size is set before OnLoaded because the display panel is made there and takes its
        // width from the box: 60 here, 60 on the panel.
        box->SetWidth(60.0f);
        box->SetHeight(40.0f);
        box->OnLoaded();
        return box;
    }
    // An item lying in the scene's world, not collectable, so the inventory carries it as it is.
    std::shared_ptr<CItem> SceneItem(const std::string& name) {
        auto item = Make<CItem>(name);
        item->SetCollectable(false);
        return item;
    }
    // A bar of one slot holding the item.
    std::shared_ptr<CInventory> BarWith(const std::shared_ptr<CItem>& item) {
        bar = Make<CInventory>("Inventory");
        slot = Make<CInventorySlot>("Slot", bar);
        // A null item leaves the slot empty, for tests that need a free place in the bar.
        if (item) {
            // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
            // with a return type cannot do.
            EXPECT_TRUE(slot->PutItem(item));
        }
        return bar;
    }

    std::shared_ptr<CInventory> bar;
    std::shared_ptr<CInventorySlot> slot;
};

TEST_F(ItemBoxTest, AcceptsByPatternGoodPatternOrReference) {
    const auto box = MakeBox("Keyhole");
    const auto key = Make<CItem>("Key");
    const auto red = Make<CItem>("Key_Red");
    const auto ke = Make<CItem>("Ke");
    const auto lower = Make<CItem>("key");
    const auto gem = Make<CItem>("Gem");
    const auto coin = Make<CItem>("Coin");
    // The first row fixes how names are matched. "Key_Red" is longer than the pattern "Key" and
    // passes, and so does the shorter "Ke", so requiring the whole pattern at the start of the
    // name would be too strict. "key" fails, so case counts. An empty pattern matches nothing, as
    // the last row shows, and a null item is refused.
    const struct {
        const char* label;
        std::string pattern, goodPattern;
        bool coinInsertable;
        std::vector<std::pair<std::shared_ptr<CItem>, bool>> answers;
    } cases[] = {
        {"pattern Key", "Key", "", false, {{key, true}, {red, true}, {ke, true}, {lower, false}, {gem, false}}},
        {"only a good pattern", "", "Gem", false, {{gem, true}, {key, false}, {coin, false}}},
        {"by reference", "", "", true, {{coin, true}, {key, false}, {gem, false}}},
        {"nothing set", "", "", false, {{key, false}, {gem, false}, {coin, false}, {nullptr, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        box->itemPattern = c.pattern;
        box->goodItemPattern = c.goodPattern;
        // All rows share one box, so each row sets both patterns and empties the list. Otherwise
        // the coin of the third row would still be accepted in the fourth.
        box->insertableItems.clear();
        if (c.coinInsertable)
            box->insertableItems.emplace_back(coin);
        for (const auto& [item, accepted] : c.answers)
            EXPECT_EQ(box->AcceptsItem(item), accepted) << NameOf(item);
    }

    // With nothing set the box is never the place for the carried item.
    const auto inventory = BarWith(key);
    // The box still has the empty patterns and list of the last row, and the next check rests on
    // that. A row added at the end must leave them empty too.
    inventory->SetSelectedItem(key);
    EXPECT_FALSE(box->AcceptsSelectedItem());
    box->goodItemPattern = "Key";
    EXPECT_TRUE(box->AcceptsSelectedItem()) << "the carried key is the good item";
    // The field is written directly, without InsertItem and its events. "Key_Red" matches the good
    // pattern "Key", so it counts as the good item and the carried key has no place left.
    box->insertedItem = red;
    EXPECT_FALSE(box->AcceptsSelectedItem()) << "the box holds its good item already";
}

TEST_F(ItemBoxTest, AStateZeroItemHeldByAnActiveBoxIsActive) {
    const auto box = MakeBox("Pedestal");
    const auto statue = SceneItem("Statue");
    statue->Hide();
    ASSERT_EQ(statue->GetObjectState(), CItem::kInWorld);
    EXPECT_FALSE(statue->IsActive()) << "hidden and in no box";
    // Only the hold changes here: the statue itself stays hidden, so the box alone makes it
    // active.
    box->insertedItem = statue;
    EXPECT_TRUE(statue->IsActive());
    box->Hide();
    EXPECT_FALSE(statue->IsActive()) << "the box is not active";
    box->ShowNow();
    // With the box active again but no longer holding the statue, the statue's own visibility and
    // input decide. That is why switching its input off is enough to make it inactive.
    box->insertedItem = reference_ptr<CItem>();
    statue->ShowNow();
    EXPECT_TRUE(statue->IsActive()) << "its own visibility and input";
    statue->SetNoInput(true);
    EXPECT_FALSE(statue->IsActive());
}

TEST_F(ItemBoxTest, InsertingShowsTheItemAndRunsTheEvents) {
    const auto box = MakeBox("Keyhole");
    // The two patterns separate the three items: the key fits the good pattern, the coins fit the
    // plain one and the gem fits neither.
    box->goodItemPattern = "Key";
    box->itemPattern = "Coin";
    for (const char* event : {"Good Item Inserted", "Item Inserted", "Unfit Item Clicked", "Item Removed"})
        LogEvent(box, event);
    const auto key = SceneItem("Key");
    const auto gem = SceneItem("Gem");
    const auto coins = SceneItem("Coins");
    const std::shared_ptr<IProperty> type = coins->FindProperty("Type", "");
    // "Coins" matches the pattern "Coin", so its type is the only ground left for refusing it.
    // That refusal is silent, while the gem's runs "Unfit Item Clicked".
    ASSERT_TRUE(type && type->SetInt(CItem::kMultiInstance));

    EXPECT_FALSE(box->InsertItem(gem));
    EXPECT_EQ(TakeLog(), Names{"Unfit Item Clicked"});
    EXPECT_FALSE(box->InsertItem(coins)) << "copies never go into a box";
    EXPECT_TRUE(TakeLog().empty());

    ASSERT_TRUE(box->InsertItem(key));
    // A good item runs both events, the good one first. Scripts that hang on either event depend
    // on this order.
    EXPECT_EQ(TakeLog(), (Names{"Good Item Inserted", "Item Inserted"}));
    EXPECT_EQ(box->GetInsertedItem(), key);
    EXPECT_EQ(key->GetOwnerSlot(), box);
    EXPECT_TRUE(box->HasGoodItem());

    // A second box does not take an item the first one holds, and leaves the item as it was.
    const auto other = MakeBox("Other");
    // The pattern fits the key, so the refusal below can only come from the first box holding it.
    other->itemPattern = "Key";
    // SceneItem made the key not collectable. Setting it to true gives a value that a refused
    // insertion would visibly spoil if it changed the item before checking.
    key->SetCollectable(true);
    EXPECT_FALSE(other->InsertItem(key));
    EXPECT_EQ(key->GetOwnerSlot(), box);
    EXPECT_TRUE(key->IsCollectable());
    // The search leaves out the box it is called on: the holder gets null for its own item, the
    // other box gets the holder.
    EXPECT_EQ(box->FindOtherBoxHolding(key), nullptr);
    EXPECT_EQ(other->FindOtherBoxHolding(key), box);
}

TEST_F(ItemBoxTest, ARefusedTakeBackKeepsTheItemAfterGoodItemRemoved) {
    const auto box = MakeBox("Pedestal");
    box->goodItemPattern = "Statue";
    const auto statue = SceneItem("Statue");
    ASSERT_TRUE(box->InsertItem(statue));
    const auto coin = Make<CItem>("Coin");
    const auto inventory = BarWith(coin);
    inventory->SelectItem(coin);
    ASSERT_EQ(inventory->GetSelectedItem(), coin);
    LogEvent(box, "Good Item Removed");
    LogEvent(box, "Item Removed");
    TakeLog();

    box->MouseClick(0, box->GetPositionAbsolute());
    // "Good Item Removed" runs before the box finds out whether the item can be taken, so it runs
    // on a refused click and again on the click that succeeds. "Item Removed" runs only when the
    // statue really leaves.
    EXPECT_EQ(TakeLog(), Names{"Good Item Removed"});
    EXPECT_EQ(box->GetInsertedItem(), statue) << "the player carries the coin";

    inventory->DropItem(true, false);
    box->MouseClick(0, box->GetPositionAbsolute());
    EXPECT_EQ(TakeLog(), (Names{"Good Item Removed", "Item Removed"}));
    EXPECT_EQ(box->GetInsertedItem(), nullptr);
    EXPECT_EQ(inventory->GetSelectedItem(), statue);
    EXPECT_EQ(statue->GetObjectState(), CItem::kCarried);

    // An empty box clicked opens its close-up.
    LogEvent(box, "OnCloseUp");
    // The statue taken a moment ago is still the selected item during this click.
    box->MouseClick(0, box->GetPositionAbsolute());
    EXPECT_EQ(TakeLog(), Names{"OnCloseUp"});
}

TEST_F(ItemBoxTest, AnItemPutIntoTheBarLeavesItsBoxForAnotherBoxToTake) {
    const auto box = MakeBox("Pedestal");
    box->goodItemPattern = "Statue";
    const auto statue = SceneItem("Statue");
    ASSERT_TRUE(box->InsertItem(statue));

    // No free slot: the box keeps the item.
    const auto inventory = BarWith(Make<CItem>("Coin"));
    // The one slot is taken by the coin. The bar has to find a free slot before the box lets go,
    // or the statue would end up in neither.
    EXPECT_FALSE(inventory->InsertItem(statue));
    EXPECT_EQ(box->GetInsertedItem(), statue);
    EXPECT_EQ(statue->GetOwnerSlot(), box);

    ASSERT_TRUE(slot->TakeItem());
    LogEvent(box, "Good Item Removed");
    LogEvent(box, "Item Removed");
    ASSERT_TRUE(inventory->InsertItem(statue));
    // The call was made on the inventory, yet the box runs its removal events just as it does for
    // a click.
    EXPECT_EQ(TakeLog(), (Names{"Good Item Removed", "Item Removed"}));
    EXPECT_EQ(box->GetInsertedItem(), nullptr);
    EXPECT_EQ(slot->GetItem(), statue);
    EXPECT_EQ(statue->GetOwnerSlot(), slot);
    EXPECT_EQ(statue->GetObjectState(), CItem::kInBar);
    const auto panel = box->GetDisplayPanel();
    EXPECT_TRUE(!panel || !panel->IsVisibleLocal());

    const auto other = MakeBox("Other");
    other->itemPattern = "Statue";
    // The statue lies in the bar and no box holds it, so the second box takes it straight from the
    // slot, without it being carried first.
    EXPECT_TRUE(other->InsertItem(statue));
    EXPECT_EQ(other->GetInsertedItem(), statue);
}

TEST_F(ItemBoxTest, TheDisplayPanelShowsTheItemOnceItLandsInTheProductOfTheColours) {
    const auto box = MakeBox("Frame");
    const std::shared_ptr<CPanel> panel = box->GetDisplayPanel();
    ASSERT_TRUE(panel) << "made on load";
    EXPECT_EQ(panel->GetName(), CItemBox::kDisplayPanelName);
    EXPECT_EQ(panel->GetParent(), box);
    EXPECT_FLOAT_EQ(panel->GetWidth(), 60.0f);
    EXPECT_TRUE(panel->IsNoInput());
    box->itemPattern = "Picture";
    const auto picture = SceneItem("Picture");
    // The flight is started before the insertion, so the box receives an item that is already on
    // its way. The box holds it at once; the panel waits for the flight to end and is brought up
    // to date by Update.
    picture->OnFlightStart();
    ASSERT_TRUE(box->InsertItem(picture));
    box->Update(kFrameTime);
    EXPECT_FALSE(panel->IsVisibleLocal()) << "still flying in";
    picture->OnFlightEnd();
    box->Update(kFrameTime);
    EXPECT_TRUE(panel->IsVisibleLocal());

    // The colours multiply channel by channel: alpha 0.5 * 0.5 = 0.25, red 1.0 * 0.5 = 0.5, green
    // 0.5 * 1.0 = 0.5. Red and green are dimmed on opposite sides, so copying just one of the two
    // colours would fail on one of them.
    box->SetColor({1.0f, 0.5f, 1.0f, 0.5f});
    picture->SetColor({0.5f, 1.0f, 1.0f, 0.5f});
    box->UpdateGfxObjects();
    EXPECT_FLOAT_EQ(panel->GetColor().a, 0.25f);
    EXPECT_FLOAT_EQ(panel->GetColor().r, 0.5f);
    EXPECT_FLOAT_EQ(panel->GetColor().g, 0.5f);
}

TEST_F(ItemBoxTest, TheCursorShowsCloseUpWhenEmptyAndHandWhenFull) {
    const auto box = MakeBox("Keyhole");
    box->itemPattern = "Key";
    box->MouseEnter(nullptr, {0.0f, 0.0f});
    EXPECT_EQ(cursor->NameOnLayer(CItemBox::kCursorLayer), "Close Up");
    ASSERT_TRUE(box->InsertItem(SceneItem("Key")));
    // The pointer has not left the box, so there is no new MouseEnter; UpdateCursor picks the
    // cursor again for the box that is now full.
    box->UpdateCursor();
    EXPECT_EQ(cursor->NameOnLayer(CItemBox::kCursorLayer), "Hand");
    box->MouseLeave(nullptr);
    EXPECT_EQ(cursor->layers.count(CItemBox::kCursorLayer), 0u);
}

// The static item picked up in the scene and put into a box ends its carry there: its
// object does not come back where it was picked up.
TEST_F(ItemBoxTest, AStaticItemCarriedIntoABoxLeavesItsObjectHidden) {
    const auto input = std::make_shared<FakeInput>();
    core.input = input;
    BarWith(nullptr);
    const auto candle = SceneItem("Candle");
    const auto mantel = Make<CItemObject>("Mantel candle");
    ASSERT_TRUE(mantel->InsertItem(candle));
    const auto stick = MakeBox("Candlestick");
    stick->itemPattern = "Candle";
    mantel->Pickup(true);
    ASSERT_EQ(bar->GetSelectedItem(), candle);
    RunFrames(30);
    ASSERT_FALSE(mantel->IsVisible());

    LogEvent(candle, "OnReturnedToMap");
    LogEvent(stick, "Item Inserted");
    // Puts the carried candle into the box. This ends the carry: the selection is cleared and the
    // input filter is lifted.
    stick->UseOnObject(candle);
    EXPECT_EQ(TakeLog(), Names{"Item Inserted"}) << "no return to the map";
    EXPECT_EQ(stick->GetInsertedItem(), candle);
    EXPECT_EQ(bar->GetSelectedItem(), nullptr);
    // An item in a box has the in-world state, which is why its activity has to be asked of the
    // box that holds it.
    EXPECT_EQ(candle->GetObjectState(), CItem::kInWorld);
    EXPECT_EQ(input->manager->GetFilter().GetActiveFilterName(), "NO FILTER");
    // Gives a delayed return of the mantel object time to show itself before the last checks.
    RunFrames(30);
    EXPECT_FALSE(mantel->IsVisible());
    EXPECT_TRUE(mantel->IsNoInput());
    bar.reset();
    core.input.reset();
}

TEST_F(ItemBoxTest, TheHintTextsUseTheBlackBarStyleAndTheMinorFont) {
    const auto box = MakeBox("Keyhole");
    const struct {
        const char* property;
        std::int32_t edition;
        Names values;
    } cases[] = {
        {"Hint On Insert Item", 0, {"BlackBar_SE"}},
        {"Hint text on switcher", 1, {"BlackBar_CE"}},
        {"Hint On Insert Item", 2, {"BlackBar_Extras"}},
        {"Hint text on switcher", 5, {"BlackBar"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.property << " " << c.edition);
        Names values;
        EXPECT_TRUE(box->CollectPropertyValues(c.property, c.edition, values, ""));
        EXPECT_EQ(values, c.values);
    }
    Names values;
    // A property that is no hint text adds no values.
    box->CollectPropertyValues("Item Pattern Name", 0, values, "");
    EXPECT_TRUE(values.empty());

    using Pairs = std::vector<std::pair<std::string, std::string>>;
    Pairs pairs;
    box->CollectPropertyPairs(pairs);
    EXPECT_EQ(pairs, Pairs{}) << "no Minor comment";
    // Constructing the service is enough for the box to find its font; it is never handed to the
    // box.
    RecordingCommentService comments(log);
    comments.minorCommentFont = "MinorFont";
    box->CollectPropertyPairs(pairs);
    EXPECT_EQ(pairs, (Pairs{{"MinorFont", "Hint On Insert Item"}, {"MinorFont", "Hint text on switcher"}}));
}

TEST_F(ItemBoxTest, OldNumberedInsertableItemsLoadIntoTheList) {
    const std::string path = DataFile("inventory/legacy_insertable.kyvemap");
    // Checks that the data file is well-formed XML first, so that a broken file is not mistaken
    // for a loader failure. This needs xmllint on the machine.
    EXPECT_EQ(RunTool("xmllint --noout '" + path + "' 2>&1"), 0) << path;
    const std::string bytes = ReadFileBytes(path);
    CMemoryStreamReader reader(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    const std::shared_ptr<IXMLNode> node = LoadXML(&reader);
    ASSERT_TRUE(node);
    const std::shared_ptr<CHierarchy> legacy = MakeSecondHierarchy();
    ASSERT_TRUE(legacy->LoadFromXml(*node));
    const auto socket = DynamicCast<CItemBox>(legacy->FindObjectByPath("Socket"));
    ASSERT_TRUE(socket);
    Names names;
    // An unresolved reference gets a placeholder name, so the comparison fails with a readable
    // list instead of dereferencing null.
    for (const auto& reference : socket->insertableItems)
        names.push_back(reference.Lock() ? reference.Lock()->GetName() : "(unresolved)");
    EXPECT_EQ(names, (Names{"Gem", "Key", "Ring"}));

    // Starts as true so that the lookup has to clear it. False means that the old field adds one
    // entry to the list and does not stand for all of it.
    bool whole = true;
    for (const char* name : {"Insertable Item 1", "Insertable Item 8"}) {
        const auto field = socket->FindLegacyField(name, "", whole);
        ASSERT_TRUE(field) << name;
        EXPECT_EQ(field->GetName(), "Insertable Items");
        EXPECT_FALSE(whole) << "appended";
    }
    // Numbers 1 to 8 are valid, so 0 and 9 lie just outside. "Insertable Item 12" guards against
    // reading only the first digit, which would take it for number 1.
    for (const char* name : {"Insertable Item 0", "Insertable Item 9", "Insertable Item", "Insertable Item 12"})
        EXPECT_FALSE(socket->FindLegacyField(name, "", whole)) << name;
}

} // namespace
} // namespace item_box
} // namespace Velto::Test
