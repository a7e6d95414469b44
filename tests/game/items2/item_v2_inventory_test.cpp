// Item inventories of the second item system: the registry by kind, loading (handlers, the
// one-shot first load and enter over both object streams, snapping the width), collecting
// into the slots in layout order with its report, the slot look-up and template, what the
// inventory slots pass on and take, and the slot layout (clearing leaves no live instance).
#include "support/item_v2_kit.h"

#include "support/event_reporter_double.h"
#include "game/items2/inventory_event_handler.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "io/xml_node_ex.h"
#include "widgets/panel.h"

#include <functional>
#include <memory>
#include <utility>

namespace Velto::Test {

// Logs "<handler> <operation> <slot>".
class CTestLoggingInventoryHandler : public CInventoryEventHandler {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // The double adds no fields of its own, so there is nothing to register and the answer is
    // success.
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    void HandleItemWidgetPicked(const Inventory&, const Slot& slot, const Widget&) override { Log("picked", slot); }
    void HandleItemWidgetAnimationEnd(const Inventory&, const Slot& slot, const Widget&) override { Log("end", slot); }
    void HandleItemWidgetAnimationStart(const Inventory&, const Slot& slot, const Widget&) override {
        Log("start", slot);
    }
    void HandleItemWidgetDropped(const Inventory&, const Slot& slot, const Widget&) override { Log("dropped", slot); }
    void HandleItemWidgetClicked(const Inventory&, const Slot& slot, const Widget&) override { Log("clicked", slot); }
    void HandleItemUsed(const Inventory&, const Slot& slot, const Widget&) override { Log("used", slot); }
    void HandleItemDestroyed(const Inventory&, const Slot& slot, const Instance&) override { Log("destroyed", slot); }
    void HandleItemTransfered(const Inventory&, const Slot& slot, const Instance&) override {
        Log("transfered", slot);
    }
    void HandleItemInserted(const Inventory&, const Slot& slot, const Instance&) override { Log("inserted", slot); }
    void HandleItemReleased(const Inventory&, const Slot& slot, const Instance&) override { Log("released", slot); }

private:
    // Writes to whichever kit log is active and does nothing when none is. A handler named First
    // that hears a pick in slot Bag writes "First picked Bag"; an empty slot is written as
    // "(none)" instead of being dereferenced.
    void Log(const char* operation, const Slot& slot) const {
        if (GameKitLog* log = ActiveGameKitLog())
            log->push_back(GetName() + " " + operation + " " + (slot ? slot->GetName() : std::string("(none)")));
    }
};
VELTO_RTTI_CLASS_INLINE(CTestLoggingInventoryHandler, CInventoryEventHandler, "CTestLoggingInventoryHandler", 0);

// Logs "changed" when the inventory says its slots changed.
class CTestLoggingSlotsLayout : public CItemInvSlotsLayout {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    // Records the call and leaves out the base behaviour, so one log line stands for one
    // notification from the inventory.
    void OnSlotsChanged() override {
        if (GameKitLog* log = ActiveGameKitLog())
            log->push_back("layout changed");
    }
};
VELTO_RTTI_CLASS_INLINE(CTestLoggingSlotsLayout, CItemInvSlotsLayout, "CTestLoggingSlotsLayout", 0);

// Runs a test's step once, inside the hierarchy's update.
class CTestUpdateHook : public CWidget {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    // The step is moved out of the member before it is called, so it runs once even if it causes
    // another update, and a step that sets a new onUpdate does not have it wiped afterwards.
    void Update(float seconds) override {
        CWidget::Update(seconds);
        if (onUpdate)
            std::exchange(onUpdate, nullptr)();
    }
    // Empty until a test sets it. A lambda that captures locals by reference must run before those
    // locals go out of scope.
    std::function<void()> onUpdate;
};
// The registered name differs from the C++ class name here, so a look-up by name has to use
// CTestInventoryUpdateHook.
VELTO_RTTI_CLASS_INLINE(CTestUpdateHook, CWidget, "CTestInventoryUpdateHook", 0);

namespace {

// Keeps item-collect reports as text, for example "itemcollect Key Hall" for the item Key in the
// hierarchy Hall. Other events keep the base reporter's handling.
class CollectReporter final : public InstalledEventReporter {
public:
    using InstalledEventReporter::InstalledEventReporter;
    void ReportItemCollect(const char* item, const char* hierarchyName) override {
        reports.push_back("itemcollect " + PathText(item) + " " + PathText(hierarchyName));
    }
    // Grows until a test clears it, so a test that compares it per case has to empty it first.
    std::vector<std::string> reports;
};

class ItemV2InventoryTest : public ItemV2Kit {
protected:
    // The test classes' type infos are requested before the kit's own set-up, so they exist by the
    // time objects are made. The name Hall is what the collect reports are expected to end with.
    void SetUp() override {
        CTestLoggingInventoryHandler::StaticClassInfo();
        CTestLoggingSlotsLayout::StaticClassInfo();
        CTestUpdateHook::StaticClassInfo();
        ItemV2Kit::SetUp();
        hierarchy->SetName("Hall");
    }
    std::shared_ptr<CTestLoggingInventoryHandler> Handler(const std::string& name) {
        return Make<CTestLoggingInventoryHandler>(name, scene);
    }

    // Made while the fixture is constructed, after the kit's own members, which is why core can be
    // passed here. It is also destroyed before them.
    std::unique_ptr<CollectReporter> reporter = std::make_unique<CollectReporter>(core);
};

} // namespace

// Follows the registry entry for kind 0 through creation and deletion: the first inventory takes
// it, a later one does not replace it, and deleting the holder empties it until another inventory
// is created.
TEST_F(ItemV2InventoryTest, TheFirstInventoryOfAKindKeepsTheEntryAndADestroyedOneLeavesItEmpty) {
    EXPECT_FALSE(CItemV2Inventory::GetRegisteredInventory(0));
    const auto first = Make<CItemV2Inventory>("First", scene);
    const auto second = Make<CItemV2Inventory>("Second", scene);
    EXPECT_EQ(CItemV2Inventory::GetRegisteredInventory(0), first);
    // A default-constructed definition resolves its inventory through the same kind 0 entry.
    EXPECT_EQ(CItemV2Def().GetDefaultInventory(), first);
    hierarchy->DeleteObject(first);
    EXPECT_FALSE(CItemV2Inventory::GetRegisteredInventory(0)) << "not handed to the second";
    const auto third = Make<CItemV2Inventory>("Third", scene);
    EXPECT_EQ(CItemV2Inventory::GetRegisteredInventory(0), third);
    // Destroying one that never held the entry leaves it alone.
    hierarchy->DeleteObject(second);
    EXPECT_EQ(CItemV2Inventory::GetRegisteredInventory(0), third);
    // Kinds without an inventory, the negative one included, answer empty.
    for (const int kind : {1, 2, 3, -1})
        EXPECT_FALSE(CItemV2Inventory::GetRegisteredInventory(kind)) << kind;
}

TEST_F(ItemV2InventoryTest, UnresolvedHandlersAreSkippedAndTheOthersHearEveryNotificationInOrder) {
    const Bag bag = MakeBag("Bag", 2);
    const auto first = Handler("First");
    const auto gone = Handler("Gone");
    const auto second = Handler("Second");
    // The authored list may hold references that no longer resolve. OnLoaded turns it into the
    // list of live handlers, so Gone has to be deleted before that call for this test to mean
    // anything.
    bag.inventory->eventHandlerList = {first, gone, second};
    hierarchy->DeleteObject(gone);
    bag.inventory->OnLoaded();
    ASSERT_EQ(bag.inventory->GetEventHandlers().size(), 2u);

    const auto definition = MakeDef("Key");
    const auto slot = bag.slots[0];
    const std::string name = slot->GetName();
    const auto instance = definition->NewInstance();
    ASSERT_TRUE(slot->InsertItem(instance, false));
    // Without a flight the animation start and end are still sent, both before the insertion. For
    // each event the handlers are told in list order before the next event goes out.
    EXPECT_EQ(TakeLog(), (GameKitLog{"First start " + name, "Second start " + name, "First end " + name,
                                     "Second end " + name, "First inserted " + name, "Second inserted " + name}));
    const auto widget = slot->GetWidget();
    // Each row triggers one notification and expects one line per handler. The widget is fetched
    // after the insertion, since the slot gets it along with the item.
    const struct {
        const char* operation;
        std::function<void()> notify;
    } cases[] = {
        {"picked", [&] { slot->NotifyItemWidgetPicked(widget); }},
        {"dropped", [&] { slot->NotifyItemWidgetDropped(widget); }},
        {"clicked", [&] { slot->NotifyItemWidgetClicked(widget); }},
        {"used", [&] { slot->NotifyItemUsed(widget); }},
        {"start", [&] { slot->NotifyItemWidgetAnimationStart(widget); }},
        {"transfered", [&] { slot->NotifyItemTransfered(instance); }},
        {"released", [&] { instance->ReleaseFromOwner(); }},
    };
    for (const auto& each : cases) {
        each.notify();
        EXPECT_EQ(TakeLog(), (GameKitLog{std::string("First ") + each.operation + " " + name,
                                         std::string("Second ") + each.operation + " " + name}))
            << each.operation;
    }
    // The release above was a notification and did not cut the item from its slot: destroying the
    // instance still reaches the same slot's handlers, and just then does the slot become empty.
    DestroyItemInstance(instance);
    EXPECT_EQ(TakeLog(), (GameKitLog{"First destroyed " + name, "Second destroyed " + name}));
    EXPECT_FALSE(slot->HasItem());
}

// The layout hears of changes to what the slots hold, not of picks, uses or releases. The
// inventory has no handlers here, so layout lines are the whole log.
TEST_F(ItemV2InventoryTest, DestroyedTransferredAndInsertedAlsoTellTheLayout) {
    const auto inventory = Make<CItemV2Inventory>("Bag", scene);
    const auto layout = Make<CTestLoggingSlotsLayout>("Layout", inventory);
    inventory->slotLayout = layout;
    const auto slot = MakeSlot<CItemV2InvSlot>("Bag slot");
    // Connected by hand, because the slot is not created through the layout and would otherwise
    // have no inventory to pass its notifications to.
    slot->SetInventory(inventory);
    // This slot is given no inventory, so a transfer between the two can produce a layout line
    // from the Bag slot's side alone.
    const auto other = MakeSlot("Other");
    const auto definition = MakeDef("Key");
    const auto instance = definition->NewInstance();
    ASSERT_TRUE(slot->InsertItem(instance, false));
    EXPECT_EQ(TakeLog(), (GameKitLog{"layout changed"}));
    slot->NotifyItemWidgetPicked(slot->GetWidget());
    slot->NotifyItemUsed(slot->GetWidget());
    instance->ReleaseFromOwner();
    EXPECT_TRUE(TakeLog().empty());
    ASSERT_TRUE(slot->TransferItem(instance, other, false, false));
    EXPECT_EQ(TakeLog(), (GameKitLog{"layout changed"}));
    ASSERT_TRUE(other->TransferItem(instance, slot, false, false));
    // Drops what the move back logged, leaving the destruction below as the one source of the next
    // line.
    TakeLog();
    DestroyItemInstance(instance);
    EXPECT_EQ(TakeLog(), (GameKitLog{"layout changed"}));
}

TEST_F(ItemV2InventoryTest, FirstLoadAndFirstEnterRunOnceAndASavedFalseFirstLoadDoesNotResize) {
    // XML nodes are created through this hook of the core, so it has to be set before the
    // hierarchy is saved as XML.
    core.createXml = [] { return CreateXMLNode(); };
    const auto left = Make<CWidget>("Left", scene);
    const auto right = Make<CWidget>("Right", scene);
    // The distance is 133.9 - 10.2 = 123.7, which tells truncation (123) from rounding (124) in
    // the width checked after loading.
    left->SetPosition({10.2f, 5.0f});
    right->SetPosition({133.9f, 5.0f});
    // Two inventories alike except for the saved flags: Fresh still has its first load and first
    // enter ahead, Restored has both behind it.
    for (const bool firstLoad : {true, false}) {
        const std::string name = firstLoad ? "Fresh" : "Restored";
        const auto inventory = Make<CItemV2Inventory>(name, scene);
        inventory->SetWidth(50.0f);
        inventory->SetPosition({0.0f, 7.0f});
        inventory->snapLeft = left;
        inventory->snapRight = right;
        inventory->firstLoad = firstLoad;
        inventory->firstEnter = firstLoad;
    }
    CMemoryStreamWriter binary;
    // Both forms are written from the same untouched state before either is read, so the two
    // rounds below start from equal data.
    hierarchy->SaveRaw(binary, *hierarchy->GetRoot());
    CMemoryStreamWriter xmlText;
    ASSERT_TRUE(hierarchy->SaveToXmlStream(xmlText));
    for (const bool xml : {false, true}) {
        SCOPED_TRACE(xml ? "XML form" : "binary form");
        // Each form is read into a hierarchy of its own, so the second round cannot find objects
        // loaded by the first.
        const std::shared_ptr<CHierarchy> loaded = MakeSecondHierarchy();
        if (xml) {
            CMemoryStreamReader reader(xmlText.GetBytes());
            const std::shared_ptr<IXMLNode> node = LoadXML(&reader);
            ASSERT_TRUE(node);
            ASSERT_TRUE(loaded->LoadFromXml(*node));
        } else {
            CMemoryStreamReader reader(binary.GetBytes());
            ASSERT_TRUE(loaded->LoadRaw(reader));
        }
        const auto fresh = DynamicCast<CItemV2Inventory>(loaded->FindObjectByPath("Scene.Fresh"));
        const auto restored = DynamicCast<CItemV2Inventory>(loaded->FindObjectByPath("Scene.Restored"));
        ASSERT_TRUE(fresh && restored);
        // A width of 123 also proves that both snap references survived the round trip, since
        // snapping without the right object keeps the width at 50. Y keeps its own value.
        EXPECT_EQ(fresh->GetWidth(), 123.0f);
        EXPECT_NEAR(fresh->GetPosition().x, 10.2f, 1e-4f);
        EXPECT_EQ(fresh->GetPosition().y, 7.0f);
        EXPECT_FALSE(fresh->firstLoad);
        // A saved false must overwrite the default of a new object; otherwise each load of a saved
        // game would resize the inventory again.
        EXPECT_EQ(restored->GetWidth(), 50.0f) << "its first load ran before it was saved";
        EXPECT_FALSE(restored->firstLoad);
        // Entering clears the flag on Fresh and leaves it false on Restored.
        for (const auto& inventory : {fresh, restored}) {
            inventory->OnEnter();
            EXPECT_FALSE(inventory->firstEnter);
        }
        // Once only: a second load leaves the width the designer's again.
        fresh->SetWidth(40.0f);
        fresh->OnLoaded();
        EXPECT_EQ(fresh->GetWidth(), 40.0f);
    }
}

TEST_F(ItemV2InventoryTest, SnappingTakesTheTruncatedDistanceInEitherOrderAndXFromTheLeftObject) {
    const auto a = Make<CWidget>("A", scene);
    const auto b = Make<CWidget>("B", scene);
    a->SetPosition({10.2f, 5.0f});
    b->SetPosition({133.9f, 40.0f});
    const struct {
        const char* label;
        std::shared_ptr<CWidget> left, right;
        float x;
    } cases[] = {{"in order", a, b, 10.2f + 4.0f}, {"reversed", b, a, 133.9f + 4.0f}, {"no right", a, nullptr, 0.0f}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.label);
        const auto inventory = Make<CItemV2Inventory>("Bar", scene);
        inventory->SetWidth(50.0f);
        inventory->SetPivot({4.0f, 0.0f});
        inventory->SetPosition({0.0f, 9.0f});
        inventory->snapLeft = each.left;
        if (each.right)
            inventory->snapRight = each.right;
        // Called directly, so the result does not depend on the firstLoad flag.
        inventory->OnFirstLoad();
        EXPECT_EQ(inventory->GetWidth(), each.right ? 123.0f : 50.0f);
        EXPECT_NEAR(inventory->GetPosition().x, each.x, 1e-4f);
        EXPECT_EQ(inventory->GetPosition().y, 9.0f);
        hierarchy->DeleteObject(inventory);
    }
}

TEST_F(ItemV2InventoryTest, CollectingTriesTheSlotsInOrderAndReportsOnlyARealMove) {
    const auto definition = MakeDef("Key");
    // A slot outside the bag, where most rows place the item before it is collected.
    const auto scenery = MakeSlot("Scenery");
    struct Case {
        const char* label;
        // Prepares the bag; answers the instance to collect.
        std::function<std::shared_ptr<CItemV2Instance>(const Bag&)> prepare;
        // The return value of CollectItem. It is also true for an item that already sits in the
        // slot it would go to, so it does not by itself mean that something moved.
        bool collected;
        int endsInSlot;  // -1: stays where it was
        bool reported;
        bool markedNew;
    };
    // The first four rows fail before a slot is tried. The others walk the layout from its first
    // slot: an item in slot 2 moves forward to the empty slot 0 and is reported, while one already
    // in slot 0 stays, is marked new and is not reported.
    const Case cases[] = {
        {"not initialized", [&](const Bag& bag) { bag.inventory->initialized = false; return Place(definition, scenery); },
         false, -1, false, false},
        {"blocked", [&](const Bag& bag) { bag.inventory->SetBlocked(true); return Place(definition, scenery); }, false, -1,
         false, false},
        {"no instance", [&](const Bag&) { return std::shared_ptr<CItemV2Instance>(); }, false, -1, false, false},
        {"no layout", [&](const Bag& bag) { bag.inventory->slotLayout = std::shared_ptr<CItemInvSlotsLayout>(); return Place(definition, scenery); },
         false, -1, false, false},
        {"from a scene slot", [&](const Bag&) { return Place(definition, scenery); }, true, 0, true, false},
        {"ownerless", [&](const Bag&) { return definition->NewInstance(); }, true, 0, true, false},
        {"already in the first slot", [&](const Bag& bag) { return Place(definition, bag.slots[0]); }, true, 0, false,
         true},
        {"in a later slot", [&](const Bag& bag) { return Place(definition, bag.slots[2]); }, true, 0, true, false},
        {"first slot taken, second gone",
         [&](const Bag& bag) {
             // Slot 0 is occupied and slot 1 no longer exists, so the walk has to step over a dead
             // reference to reach slot 2.
             Place(definition, bag.slots[0]);
             hierarchy->DeleteObject(bag.slots[1]);
             return Place(definition, scenery);
         },
         true, 2, true, false},
        {"every slot taken",
         [&](const Bag& bag) {
             // With the three slots full the collect fails and the item must remain in the scenery
             // slot.
             for (const auto& slot : bag.slots)
                 Place(definition, slot);
             return Place(definition, scenery);
         },
         false, -1, false, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.label);
        const Bag bag = MakeBag(std::string("Bag ") + each.label, 3);
        const auto instance = each.prepare(bag);
        // Taken after the preparation, so a row with -1 compares against the owner the item had
        // just before the collect. For an ownerless item this is empty.
        const auto before = instance ? instance->GetItemOwner() : nullptr;
        if (instance)
            instance->ClearNew();
        // Cleared after the preparation, as the new mark was, so that what is checked below comes
        // from CollectItem alone.
        reporter->reports.clear();
        EXPECT_EQ(bag.inventory->CollectItem(instance, false), each.collected);
        if (instance) {
            EXPECT_EQ(instance->GetItemOwner(),
                      each.endsInSlot < 0 ? before : std::shared_ptr<CItemV2Owner>(bag.slots[each.endsInSlot]));
            EXPECT_EQ(instance->IsNew(), each.markedNew);
        }
        EXPECT_EQ(reporter->reports, each.reported ? std::vector<std::string>{"itemcollect Key Hall"}
                                                   : std::vector<std::string>{});
        // Rows that fail leave their item here; it has to go so that the next row can place its
        // own in the same slot.
        if (scenery->HasItem())
            DestroyItemInstance(scenery->GetInstance());
        hierarchy->DeleteObject(bag.inventory);
    }
}

// Separates two kinds of question: accepting looks at the blocked state and free slots, while
// collecting and the look-ups also require an initialized inventory.
TEST_F(ItemV2InventoryTest, AcceptingIgnoresInitializedAndFindingTheSlotOfADefinitionNeedsIt) {
    const auto key = MakeDef("Key");
    const auto coin = MakeDef("Coin");
    // The last argument leaves the bag uninitialized, so the first checks run with three free
    // slots and still get nothing from the look-ups.
    const Bag bag = MakeBag("Bag", 3, false);
    const auto loose = key->NewInstance();
    EXPECT_TRUE(bag.inventory->AcceptsItem(loose));
    EXPECT_FALSE(bag.inventory->CollectItem(loose, false));
    EXPECT_FALSE(bag.inventory->FindSlotWithDefinition(nullptr));
    std::vector<std::shared_ptr<CItemV2Instance>> items;
    EXPECT_FALSE(bag.inventory->CollectItems(items));

    bag.inventory->initialized = true;
    Place(key, bag.slots[1]);
    EXPECT_EQ(bag.inventory->FindSlotWithDefinition(key), bag.slots[1]);
    // An empty definition matches an empty slot, so slot 0 is found before slot 1, which holds the
    // key.
    EXPECT_EQ(bag.inventory->FindSlotWithDefinition(nullptr), bag.slots[0]) << "the first empty slot";
    // A definition that no slot holds gives no result; the look-up does not fall back to a free
    // slot.
    EXPECT_FALSE(bag.inventory->FindSlotWithDefinition(coin));
    EXPECT_EQ(bag.inventory->FindOwnerOfDefinition(key), bag.slots[1]);
    EXPECT_TRUE(bag.inventory->CollectItems(items));
    EXPECT_EQ(items, (std::vector<std::shared_ptr<CItemV2Instance>>{bag.slots[1]->GetInstance()}));

    // Fills the two remaining slots around the key, so a loose item has nowhere left to go.
    for (const auto& slot : {bag.slots[0], bag.slots[2]})
        Place(coin, slot);
    EXPECT_FALSE(bag.inventory->AcceptsItem(loose)) << "every slot is taken";
    EXPECT_TRUE(bag.inventory->AcceptsItem(bag.slots[2]->GetInstance())) << "a held one is accepted where it is";
    bag.inventory->SetBlocked(true);
    // Blocking outweighs the rule that a held item is accepted where it is.
    EXPECT_FALSE(bag.inventory->AcceptsItem(bag.slots[2]->GetInstance()));
    EXPECT_FALSE(bag.inventory->AcceptsItem(nullptr));
}

// The template is made on the first request and the same panel is returned afterwards, so callers
// can ask repeatedly without adding children to the inventory.
TEST_F(ItemV2InventoryTest, WithoutATemplateAGreenSlotTemplatePanelIsMadeOnce) {
    const auto inventory = Make<CItemV2Inventory>("Bag", scene);
    const auto made = DynamicCast<CPanel>(inventory->GetSlotTemplate());
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetName(), "_Slot_Template");
    EXPECT_EQ(made->GetParent(), inventory);
    EXPECT_EQ(made->GetWidth(), 100.0f);
    EXPECT_EQ(made->GetHeight(), 100.0f);
    EXPECT_TRUE(made->IsPivotInCenter());
    EXPECT_TRUE(made->IsNoInput());
    EXPECT_EQ(made->GetTextureName(), "_whiteTex.png");
    EXPECT_EQ(made->GetColor().r, 0.0f);
    EXPECT_EQ(made->GetColor().g, 1.0f);
    EXPECT_EQ(made->GetColor().b, 0.0f);
    EXPECT_EQ(made->GetColor().a, 1.0f);
    // Far up and to the left of its parent, and without input, so the stand-by panel stays out of
    // the player's way.
    EXPECT_EQ(made->GetPosition().x, -1000.0f);
    EXPECT_EQ(made->GetPosition().y, -1000.0f);
    EXPECT_EQ(inventory->GetSlotTemplate(), made);

    const auto other = Make<CItemV2Inventory>("Other", scene);
    const auto authored = Make<CWidget>("Authored", scene);
    // An authored template is returned as it is, and no panel is made in its place.
    other->slotTemplate = authored;
    EXPECT_EQ(other->GetSlotTemplate(), authored);
}

TEST_F(ItemV2InventoryTest, TheSlotPlaysThePickSoundOnlyWithAWidgetAndTheLandingSoundEvenWithoutAnInventory) {
    const auto definition = MakeDef("Key");
    const auto slot = MakeSlot<CItemV2InvSlot>("Loose slot");
    // The inventory slot asks for appearance 2, and the widget of an item placed in it is expected
    // to take that over below.
    EXPECT_EQ(slot->GetAppearanceState(), 2);
    slot->NotifyItemWidgetPicked(nullptr);
    EXPECT_TRUE(owner->playedSounds.empty());
    const auto instance = Place(definition, slot);
    // Placing the item ends its animation at once, and that end plays the landing sound.
    EXPECT_EQ(owner->playedSounds, (std::vector<std::string>{"Item_Putting_in_Inventory"})) << "no inventory";
    EXPECT_EQ(slot->GetWidget()->GetSelectedAppearance(), 2);
    owner->playedSounds.clear();
    slot->NotifyItemWidgetPicked(slot->GetWidget());
    // An animation end without a widget is silent, so the list below holds the pick sound alone.
    slot->NotifyItemWidgetAnimationEnd(nullptr);
    EXPECT_EQ(owner->playedSounds, (std::vector<std::string>{"Item_Pick_from_Inventory"}));
}

TEST_F(ItemV2InventoryTest, AnItemDroppedOnASlotMovesInOnlyWhenTheSlotIsFreeOrItsOwn) {
    const auto definition = MakeDef("Key");
    const Bag bag = MakeBag("Bag", 2);
    const auto scenery = MakeSlot("Scenery");

    const auto fromScene = Place(definition, scenery);
    // A free slot takes the item from its old owner by a transfer, and the widget flies over.
    EXPECT_TRUE(bag.slots[0]->TryUseItem(fromScene));
    EXPECT_EQ(fromScene->GetItemOwner(), bag.slots[0]);
    EXPECT_TRUE(bag.slots[0]->GetWidget()->IsFlying()) << "transferred with a flight";
    // Gives the first flight time to run before the slot is tried with another item.
    RunFrames(64);

    const auto another = Place(definition, scenery);
    EXPECT_FALSE(bag.slots[0]->TryUseItem(another)) << "occupied";
    EXPECT_EQ(another->GetItemOwner(), scenery);

    // Cleared first, so the new mark checked below can come from nothing but the drop on its own
    // slot.
    fromScene->ClearNew();
    EXPECT_TRUE(bag.slots[0]->TryUseItem(fromScene));
    EXPECT_TRUE(fromScene->IsNew()) << "its own slot only marks it";
    EXPECT_EQ(fromScene->GetItemOwner(), bag.slots[0]);

    const auto ownerless = definition->NewInstance();
    // Without an owner there is nothing to transfer from; the item is put in directly and still
    // gets a flight.
    EXPECT_TRUE(bag.slots[1]->TryUseItem(ownerless));
    const auto widget = bag.slots[1]->GetWidget();
    ASSERT_TRUE(widget);
    EXPECT_TRUE(widget->IsFlying());
    // The widget can be dragged or grabbed out of the inventory slot but does not react to clicks.
    EXPECT_FALSE(widget->allowClick);
    EXPECT_TRUE(widget->allowDrag);
    EXPECT_TRUE(widget->allowGrab);
    EXPECT_FALSE(bag.slots[1]->TryUseItem(nullptr));
    // The parameter accepts more than item instances, so an object of another type has to be
    // turned down, just like an empty one.
    EXPECT_FALSE(bag.slots[1]->TryUseItem(definition));
}

TEST_F(ItemV2InventoryTest, TheLayoutAttachesClearsWithoutLeavingALiveInstanceAndListsItsItems) {
    const auto definition = MakeDef("Key");
    const auto inventory = Make<CItemV2Inventory>("Bag", scene);
    inventory->SetWidth(300.0f);
    inventory->SetHeight(90.0f);
    inventory->SetPivot({150.0f, 45.0f});
    const auto layout = Make<CItemInvSlotsLayout>("Layout", inventory);
    // Remembered to show that a refused attachment leaves the layout's size alone.
    const float width = layout->GetWidth();
    EXPECT_FALSE(layout->AttachToInventory(nullptr));
    EXPECT_EQ(layout->GetWidth(), width) << "untouched";
    // Attaching copies the inventory's size and pivot, so both share one local frame, and turns
    // the layout's own input off.
    EXPECT_TRUE(layout->AttachToInventory(inventory));
    EXPECT_EQ(layout->GetWidth(), 300.0f);
    EXPECT_EQ(layout->GetHeight(), 90.0f);
    EXPECT_EQ(layout->GetPivot().x, 150.0f);
    EXPECT_EQ(layout->GetPivot().y, 45.0f);
    EXPECT_TRUE(layout->IsNoInput());
    EXPECT_EQ(layout->GetInventory(), inventory);
    // The base layout builds nothing by itself; the slots are therefore added by hand below.
    EXPECT_FALSE(layout->BuildSlots());

    std::vector<std::shared_ptr<CItemV2InvSlot>> slots;
    for (const char* name : {"Empty", "Full", "Gone"}) {
        slots.push_back(Make<CItemV2InvSlot>(name, layout));
        // Being a child of the layout is not enough; the slot list is what the layout goes
        // through.
        layout->slots.emplace_back(slots.back());
    }
    std::vector<std::shared_ptr<CItemV2Instance>> items;
    // False means that nothing was found: here the slots exist but are empty.
    EXPECT_FALSE(layout->CollectItems(items));
    EXPECT_TRUE(items.empty());
    const auto held = Place(definition, slots[1]);
    hierarchy->DeleteObject(slots[2]);
    // The deleted slot is still in the list and has to be skipped.
    EXPECT_TRUE(layout->CollectItems(items));
    EXPECT_EQ(items, (std::vector<std::shared_ptr<CItemV2Instance>>{held}));
    items.clear();

    // Cleared during an update, when the hierarchy defers its deletions to the update's end.
    const auto hook = Make<CTestUpdateHook>("Hook", scene);
    bool cleared = false;
    // The step captures locals by reference, which is fine as RunFrames below runs it within this
    // function.
    hook->onUpdate = [&] {
        layout->ClearSlots();
        cleared = true;
        EXPECT_TRUE(layout->GetSlots().empty());
        EXPECT_FALSE(layout->GetInventory());
        // The slot objects may outlive this call until the deferred deletion runs, so ClearSlots
        // has to destroy the held instance itself. Otherwise a search by definition could still
        // find an item whose slot is on its way out.
        EXPECT_FALSE(held->IsAlive());
        EXPECT_FALSE(FindLiveInstance(definition)) << "no instance of a cleared layout stays registered";
    };
    RunFrames(1);
    // Without this the test would pass unnoticed if the hook had not run and its expectations were
    // never reached.
    ASSERT_TRUE(cleared);
    // The local pointers keep these two slots alive, so their detachment from the layout can still
    // be checked. The third was deleted earlier.
    EXPECT_FALSE(slots[0]->GetParent());
    EXPECT_FALSE(slots[1]->GetParent());
}

} // namespace Velto::Test
