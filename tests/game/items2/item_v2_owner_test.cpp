// Owners of the second item system: what they accept, how an inserted item settles, swaps
// between owners (a refused return loses nothing), redefinition, destruction, the active flag,
// the owner's own item dropped back on it, and the hand-over to an item inventory.
#include "support/item_v2_kit.h"

#include <cmath>

namespace Velto::Test {
namespace {

// Drives the owners through inserts, swaps, redefinition and destruction, and checks both ends of
// the link after a change: the instance an owner reports and the owner an instance reports. Items
// come from MakeDef and then either NewInstance, which leaves them loose, or Place, which puts
// them into a slot. Tests that check events call LogOwnerEvents after their Place calls, so the
// setup stays out of the log. TakeLog empties the log as it returns it, so each check sees what
// happened since the one before. Instance counts are compared with a figure read just before the
// step under test, not with fixed numbers.
class ItemV2OwnerTest : public ItemV2Kit {};

// The hierarchy kind goes in through the kit's constructor, so a test in the editor needs a
// fixture of its own and can't switch over halfway.
class ItemV2OwnerEditorTest : public ItemV2Kit {
protected:
    ItemV2OwnerEditorTest() : ItemV2Kit(HierarchyKind::Editor) {}
};

} // namespace

TEST_F(ItemV2OwnerTest, AcceptanceFollowsTheHeldInstanceTheOwnerAndTheTwoFlags) {
    const auto definition = MakeDef("Key");
    const auto slot = MakeSlot("Slot");
    const auto other = MakeSlot("Other");
    // Three instances of one definition stand in three relations to the slot: its own item, one
    // that was put nowhere, and one that sits in another owner. The slot is occupied in every row
    // below.
    const auto held = Place(definition, slot);
    const auto loose = definition->NewInstance();
    const auto elsewhere = Place(definition, other);
    struct Case {
        const char* label;
        std::shared_ptr<CItemV2Instance> instance;
        bool allowReplace;
        bool ignoreCurrentOwner;
        bool accepted;
    };
    // The two flags lift separate obstacles. For the other owner's item, ignoreCurrentOwner alone
    // fails because the slot is occupied, and allowReplace alone fails because the item still
    // belongs elsewhere; both together pass. The slot's own item needs neither flag, and null
    // fails even with both.
    const Case cases[] = {
        {"none", nullptr, true, true, false},
        {"held", held, false, false, true},
        {"held, both flags", held, true, true, true},
        {"loose, occupied", loose, false, false, false},
        {"loose, replace", loose, true, false, true},
        {"another owner's, occupied", elsewhere, false, true, false},
        {"another owner's, replace", elsewhere, true, false, false},
        {"another owner's, both flags", elsewhere, true, true, true},
    };
    // The rows share one slot and run in order, so the table holds as long as CanAcceptItem is a
    // pure question that moves nothing.
    for (const Case& each : cases)
        EXPECT_EQ(slot->CanAcceptItem(each.instance, each.allowReplace, each.ignoreCurrentOwner), each.accepted)
            << each.label;
}

TEST_F(ItemV2OwnerEditorTest, AnOwnerMadeInTheEditorDeclaresItsSoundsAndCentresItsPivot) {
    const auto slot = MakeSlot("Slot");
    // Comparing whole vectors fixes the order and the number too: making one slot registers
    // exactly these two names.
    EXPECT_EQ(owner->registeredSounds, (std::vector<std::string>{"Item_Finding", "Item_Static_Finding"}));
    EXPECT_TRUE(slot->IsPivotInCenter());
    EXPECT_FALSE(slot->IsInShownZoom()) << "not in a zoom";
}

TEST_F(ItemV2OwnerTest, AnInsertedItemSettlesCentredAtTheOwnersSizeAndStateOne) {
    const auto definition = MakeDef("Key");
    const auto slot = MakeSlot("Slot", {80.0f, 60.0f});
    // Off the origin, local and screen coordinates differ, so a widget placed in the wrong space
    // would miss the centre checked below.
    slot->SetPosition({300.0f, 200.0f});
    // An inactive slot makes the widget's input state visible: this is why IsNoInput is expected
    // to be true at the end.
    slot->SetActive(false);
    LogOwnerEvents(slot);
    const auto instance = definition->NewInstance();
    ASSERT_TRUE(slot->InsertItem(instance, false));
    // Without a flight, the animation's start and end both fire inside InsertItem, ahead of
    // OnItemInserted.
    EXPECT_EQ(TakeLog(), (GameKitLog{"Slot OnItemWidgetAnimationStart", "Slot OnItemWidgetAnimationEnd",
                                     "Slot OnItemInserted"}));

    const auto widget = slot->GetWidget();
    ASSERT_TRUE(widget);
    EXPECT_EQ(widget->GetName(), CItemV2Instance::kWidgetName);
    EXPECT_EQ(widget->GetParent(), slot);
    EXPECT_EQ(instance->GetParent(), slot);
    EXPECT_EQ(instance->GetItemOwner(), slot);
    EXPECT_EQ(slot->GetInstance(), instance);
    EXPECT_EQ(widget->GetSelectedAppearance(), 1);
    EXPECT_EQ(widget->GetScale().x, 1.0f);
    EXPECT_EQ(widget->GetScale().y, 1.0f);
    EXPECT_EQ(widget->GetWidth(), 80.0f);
    EXPECT_EQ(widget->GetHeight(), 60.0f);
    // Centred: the widget's pivot stands on the slot's centre on screen.
    const vec2 centre = slot->LocalToWorld({40.0f, 30.0f}, true);
    // The point is half of the 80 by 60 slot, taken through its transform; the tolerance allows
    // for float rounding on the way.
    EXPECT_NEAR(widget->GetPositionAbsolute().x, centre.x, 1e-3f);
    EXPECT_NEAR(widget->GetPositionAbsolute().y, centre.y, 1e-3f);
    EXPECT_TRUE(widget->allowClick);
    EXPECT_FALSE(widget->allowDrag);
    EXPECT_FALSE(widget->allowGrab);
    // The block on input comes from the inactive slot and is separate from allowClick, which stays
    // true.
    EXPECT_TRUE(widget->IsNoInput());
    EXPECT_TRUE(slot->HoldsItem());
    EXPECT_EQ(slot->GetHeldItem(), widget);
}

TEST_F(ItemV2OwnerTest, NoInsertAnimationSettlesAtOnceAndAFlyingInsertSettlesWhenItsFlightLands) {
    for (const bool noInsertAnimation : {false, true}) {
        SCOPED_TRACE(noInsertAnimation ? "no insert animation" : "plain");
        const auto definition = MakeDef(noInsertAnimation ? "Still" : "Plain");
        definition->noInsertAnimation = noInsertAnimation;
        const auto slot = MakeSlot(noInsertAnimation ? "StillSlot" : "PlainSlot");
        LogOwnerEvents(slot);
        // Both rounds ask for a flying insert, so the definition's flag is the one thing that can
        // suppress the flight.
        ASSERT_TRUE(slot->InsertItem(definition->NewInstance(), true));
        const std::string name = slot->GetName();
        if (noInsertAnimation) {
            EXPECT_EQ(TakeLog(), (GameKitLog{name + " OnItemWidgetAnimationStart", name + " OnItemWidgetAnimationEnd",
                                             name + " OnItemInserted"}));
        } else {
            // The flight lands at the next updates (a third of a second at the fastest).
            EXPECT_EQ(TakeLog(), (GameKitLog{name + " OnItemWidgetAnimationStart", name + " OnItemInserted"}));
            // The item already belongs to the slot while its widget is in the air. Code that needs
            // the widget at rest has to wait for OnItemWidgetAnimationEnd, not for OnItemInserted.
            EXPECT_TRUE(slot->GetWidget()->IsFlying());
            RunFrames(32);
            EXPECT_EQ(TakeLog(), (GameKitLog{name + " OnItemWidgetAnimationEnd"}));
            EXPECT_FALSE(slot->GetWidget()->IsFlying());
            // The flight's helper child must go with the landing, or it would stay under the
            // widget.
            EXPECT_FALSE(slot->GetWidget()->FindChild("__Flight"));
        }
        EXPECT_EQ(slot->GetWidget()->GetSelectedAppearance(), 1);
    }
}

TEST_F(ItemV2OwnerTest, TheHeldItemGoesInAgainButAnOccupiedOwnerOrAForeignItemIsRefused) {
    const auto definition = MakeDef("Key");
    const auto slot = MakeSlot("Slot");
    const auto other = MakeSlot("Other");
    const auto held = Place(definition, slot);
    const auto elsewhere = Place(definition, other);
    LogOwnerEvents(slot);
    // Inserting the held item again isn't skipped as a no-op: it settles once more and fires the
    // full set of events.
    EXPECT_TRUE(slot->InsertItem(held, false));
    EXPECT_EQ(TakeLog(), (GameKitLog{"Slot OnItemWidgetAnimationStart", "Slot OnItemWidgetAnimationEnd",
                                     "Slot OnItemInserted"}));
    // InsertItem doesn't replace: a loose item of the same definition is turned away because the
    // slot is taken.
    EXPECT_FALSE(slot->InsertItem(definition->NewInstance(), false));
    EXPECT_FALSE(slot->InsertItem(elsewhere, false));
    EXPECT_FALSE(slot->InsertItem(nullptr, false));
    // A refusal is decided before the first event, so not even the animation's start is logged for
    // the three attempts.
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(slot->GetInstance(), held);
    EXPECT_EQ(elsewhere->GetItemOwner(), other);
}

TEST_F(ItemV2OwnerTest, ASwapExchangesTheItemsWithTheEventsInOrder) {
    const auto definition = MakeDef("Key");
    const auto first = MakeSlot("First");
    const auto second = MakeSlot("Second");
    const auto mine = Place(definition, first);
    const auto theirs = Place(definition, second);
    LogOwnerEvents(first);
    LogOwnerEvents(second);
    // The last argument permits the exchange. Without it the occupied target refuses; with it, the
    // next call still fails because the item isn't the first slot's to give.
    EXPECT_FALSE(first->TransferItem(mine, second, false, false));
    EXPECT_FALSE(first->TransferItem(theirs, second, false, true));
    EXPECT_TRUE(TakeLog().empty());

    ASSERT_TRUE(first->TransferItem(mine, second, false, true));
    GameKitLog events;
    // The animation events are filtered out, which leaves the order of the ownership events as the
    // thing under test.
    for (const std::string& line : TakeLog())
        if (line.find("Animation") == std::string::npos)
            events.push_back(line);
    // The returned item lands first: First receives theirs and Second reports it gone, then Second
    // receives mine and First reports it gone. OnItemTransfered therefore fires on the giving
    // side, after the receiver's OnItemInserted.
    EXPECT_EQ(events, (GameKitLog{"First OnItemInserted", "Second OnItemTransfered", "Second OnItemInserted",
                                  "First OnItemTransfered"}));
    EXPECT_EQ(first->GetInstance(), theirs);
    EXPECT_EQ(second->GetInstance(), mine);
    EXPECT_EQ(theirs->GetItemOwner(), first);
    EXPECT_EQ(mine->GetItemOwner(), second);
    // The widget travels with its instance, so the slot now shows the widget that came from the
    // other one.
    EXPECT_EQ(first->GetWidget(), theirs->GetItemV2Widget(false));
    EXPECT_EQ(mine->GetParent(), second);
}

TEST_F(ItemV2OwnerTest, ASwapWhoseReturnIsRefusedLeavesBothItemsWhereTheyWere) {
    const auto key = MakeDef("Key");
    const auto coin = MakeDef("Coin");
    // The key slot takes no coin back, and the coin slot takes no key: neither direction.
    const auto keySlot = MakeSlot<CTestTypedItemV2Slot>("KeySlot");
    keySlot->only = key;
    const auto coinSlot = MakeSlot<CTestTypedItemV2Slot>("CoinSlot");
    coinSlot->only = coin;
    const auto plain = MakeSlot("Plain");
    const auto theKey = Place(key, keySlot);
    const auto theCoin = Place(coin, coinSlot);
    Place(key, plain);
    LogOwnerEvents(keySlot);
    LogOwnerEvents(coinSlot);
    LogOwnerEvents(plain);
    struct Case {
        const char* label;
        std::shared_ptr<CItemV2Owner> from;
        std::shared_ptr<CItemV2Instance> instance;
        std::shared_ptr<CItemV2Owner> to;
    };
    // In the second row the plain slot would take the coin, but the coin slot can't take the key
    // in return. The return has to be tested before anything moves, or the coin would already be
    // gone from its slot.
    const Case cases[] = {
        {"the target refuses the item", keySlot, theKey, coinSlot},
        {"this owner refuses the target's item", coinSlot, theCoin, plain},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.label);
        // Read before the attempt, so that the checks below compare the target with its state from
        // before the swap.
        const std::shared_ptr<CItemV2Instance> targetItem = each.to->GetInstance();
        // Replacing is allowed here, so the refusal comes from the slots' definitions and not from
        // the target being occupied.
        EXPECT_FALSE(each.from->TransferItem(each.instance, each.to, false, true));
        EXPECT_EQ(each.from->GetInstance(), each.instance);
        EXPECT_EQ(each.instance->GetItemOwner(), each.from);
        EXPECT_EQ(each.from->GetWidget(), each.instance->GetItemV2Widget(false));
        EXPECT_EQ(each.to->GetInstance(), targetItem);
        EXPECT_EQ(targetItem->GetItemOwner(), each.to);
    }
    // Checked once for both rows: a swap that was carried out and then undone would leave events
    // here.
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(ItemV2OwnerTest, RedefiningKeepsTheHeldInstanceAndCountsTheNewDefinition) {
    const auto candle = MakeDef("Candle");
    // The second argument limits how many instances may be created. With a limit of 1, the first
    // redefinition uses it up and the second must fail.
    const auto lit = MakeDef("Lit candle", 1);
    const auto slot = MakeSlot("Slot");
    const auto held = Place(candle, slot);
    const std::string name = held->GetName();
    const KYVE_GUID guid = held->GetGuid();
    const std::size_t registered = GetItemV2InstanceCount();
    LogOwnerEvents(slot);

    EXPECT_FALSE(slot->RedefineItem(nullptr));
    ASSERT_TRUE(slot->RedefineItem(lit));
    // Listeners hear of a redefinition, not of a removal followed by an insertion.
    EXPECT_EQ(TakeLog(), (GameKitLog{"Slot OnItemRedefined"}));
    EXPECT_EQ(slot->GetInstance(), held);
    EXPECT_EQ(held->GetName(), name);
    EXPECT_TRUE(GuidEquals(held->GetGuid(), guid));
    EXPECT_EQ(held->GetItemDef(), lit);
    EXPECT_EQ(held->GetItemOwner(), slot);
    // The redefinition counts as a creation, 0 to 1, although the number of registered instances
    // stays the same: the held instance lives on and no extra one remains.
    EXPECT_EQ(lit->createdInstances, 1);
    EXPECT_EQ(GetItemV2InstanceCount(), registered);
    // The lookup goes by the current definition, so the old one no longer finds the instance.
    EXPECT_EQ(FindLiveInstance(candle), nullptr);

    // At the limit nothing changes.
    EXPECT_FALSE(slot->RedefineItem(lit));
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(held->GetItemDef(), lit);
    EXPECT_EQ(lit->createdInstances, 1);
}

TEST_F(ItemV2OwnerTest, ARefusedTemporaryInstanceLeavesNoTrace) {
    const auto key = MakeDef("Key");
    const auto coin = MakeDef("Coin");
    const auto slot = MakeSlot<CTestTypedItemV2Slot>("KeySlot");
    slot->only = key;
    const auto held = Place(key, slot);
    const std::size_t registered = GetItemV2InstanceCount();
    // A new instance hangs under its definition until it is placed, so a forgotten temporary would
    // show as an extra child here as well as in the instance count.
    const std::size_t children = coin->GetChildCount();
    // Coin has no reached limit in the way; it is the slot's restriction to keys that refuses.
    EXPECT_FALSE(slot->RedefineItem(coin));
    EXPECT_EQ(GetItemV2InstanceCount(), registered);
    EXPECT_EQ(coin->GetChildCount(), children);
    EXPECT_EQ(FindLiveInstance(coin), nullptr);
    EXPECT_EQ(held->GetItemDef(), key);
}

TEST_F(ItemV2OwnerTest, DestroyingTheHeldInstanceEmptiesTheOwnerAndDeletesItAll) {
    const auto definition = MakeDef("Key");
    const auto slot = MakeSlot("Slot");
    const auto other = MakeSlot("Other");
    const auto held = Place(definition, slot);
    const auto elsewhere = Place(definition, other);
    // Kept in a local, because the slot lets go of its widget and the widget must still be there
    // to be asked whether it left the hierarchy.
    const auto widget = slot->GetWidget();
    // Makes the item the globally held one too, so that its destruction has a second reference to
    // clear.
    held->SelectAsHeld();
    ASSERT_EQ(GetHeldItemV2Instance(), held);
    const std::size_t registered = GetItemV2InstanceCount();
    LogOwnerEvents(slot);

    // An item of the same definition in another owner is destroyed first: the logged slot must
    // stay silent, since the match is by instance.
    DestroyItemInstance(elsewhere);
    EXPECT_TRUE(TakeLog().empty());
    DestroyItemInstance(held);
    EXPECT_EQ(TakeLog(), (GameKitLog{"Slot OnItemDestroyed"}));
    EXPECT_FALSE(held->IsAlive());
    EXPECT_FALSE(held->IsInHierarchy());
    EXPECT_FALSE(widget->IsInHierarchy());
    EXPECT_FALSE(slot->HasItem());
    EXPECT_FALSE(slot->GetWidget());
    EXPECT_EQ(GetHeldItemV2Instance(), nullptr);
    // The count was read with both items alive, and both have been destroyed since, hence 2 fewer.
    EXPECT_EQ(GetItemV2InstanceCount(), registered - 2);
    EXPECT_EQ(FindLiveInstance(definition), nullptr);
    // Null is accepted and does nothing, which lets callers pass an empty slot's GetInstance
    // straight in.
    DestroyItemInstance(nullptr);
}

TEST_F(ItemV2OwnerTest, SetActiveChangesTheWidgetsInputOnlyOnAChange) {
    const auto slot = MakeSlot("Slot");
    // The comma runs Place first; the widget can be fetched once the item is in the slot.
    const auto widget = (Place(MakeDef("Key"), slot), slot->GetWidget());
    ASSERT_TRUE(widget);
    EXPECT_FALSE(widget->IsNoInput());
    slot->SetActive(false);
    EXPECT_TRUE(widget->IsNoInput());
    EXPECT_FALSE(slot->IsActiveAndVisible());
    EXPECT_FALSE(slot->CanTakeItem());
    // The same value leaves a widget changed by someone else alone.
    widget->SetNoInput(false);
    slot->SetActive(false);
    EXPECT_FALSE(widget->IsNoInput());
    slot->SetActive(true);
    EXPECT_FALSE(widget->IsNoInput());
    EXPECT_TRUE(slot->CanTakeItem());
}

TEST_F(ItemV2OwnerTest, OnlyTheOwnersOwnItemDroppedBackIsTakenAndMarkedNew) {
    const auto definition = MakeDef("Key");
    const auto slot = MakeSlot("Slot");
    const auto held = Place(definition, slot);
    const auto loose = definition->NewInstance();
    // Sharing the definition isn't enough: the dropped object must be the very instance the slot
    // holds. The slot itself, which is no item at all, is refused as well.
    EXPECT_FALSE(slot->TryUseItem(loose));
    EXPECT_FALSE(slot->TryUseItem(slot));
    EXPECT_FALSE(loose->IsNew());
    EXPECT_FALSE(held->IsNew());
    EXPECT_TRUE(slot->TryUseItem(held));
    EXPECT_TRUE(held->IsNew());
}

TEST_F(ItemV2OwnerTest, TheHandOverToTheInventoryPlaysTheFindSoundThenFiresItsEvents) {
    const auto definition = MakeDef("Key");
    const auto pickup = MakeSlot<CTestPickingItemV2Slot>("Pickup");
    const auto held = Place(definition, pickup);
    LogOwnerEvents(pickup);

    EXPECT_FALSE(pickup->TransferToInventory(false)) << "no inventory is registered";
    const Bag bag = MakeBag("Bag", 1);
    // A registered but blocked inventory refuses like a missing one: the item stays, with no event
    // and no sound.
    bag.inventory->SetBlocked(true);
    EXPECT_FALSE(pickup->TransferToInventory(false));
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_TRUE(owner->playedSounds.empty());

    bag.inventory->SetBlocked(false);
    ASSERT_TRUE(pickup->TransferToInventory(false));
    EXPECT_EQ(TakeLog(), (GameKitLog{"Pickup OnItemTransfered", "Pickup OnItemTransferedToInventory", "Pickup OnPick"}));
    // The inventory's own sound comes first and the find sound second, so the latter belongs to a
    // hand-over that has already succeeded.
    EXPECT_EQ(owner->playedSounds, (std::vector<std::string>{"Item_Putting_in_Inventory", "Item_Finding"}));
    EXPECT_EQ(bag.slots[0]->GetInstance(), held);
    EXPECT_FALSE(pickup->HasItem());
    // The pick-up is empty by now, so asking again fails instead of repeating the events.
    EXPECT_FALSE(pickup->TransferToInventory(false));
}

} // namespace Velto::Test
