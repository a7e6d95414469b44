// The scripts of the second item system over the real classes: a new instance put into a slot
// (and destroyed again when the slot is taken), the slot's item redefined, and the held item
// (the one a game object is being offered) asked about and destroyed.
#include "support/item_v2_kit.h"

#include "game/objects/active_element.h"
#include "scripting/item_v2_actions.h"
#include "scripting/object_conditions.h"

namespace Velto::Test {
namespace {

class ItemV2ScriptsTest : public ItemV2Kit {
protected:
    std::shared_ptr<CCreateItemV2InstanceAction> MakeCreate(const std::shared_ptr<CItemV2Def>& definition,
                                                            const std::shared_ptr<CWidget>& into) {
        auto action = Make<CCreateItemV2InstanceAction>("Create", scene);
        action->newItemDefinition = definition;
        action->itemOwner = into;
        return action;
    }
};

} // namespace

TEST_F(ItemV2ScriptsTest, TheCreateActionFillsASlotAndDestroysWhatAFullSlotRefuses) {
    const auto candle = MakeDef("Candle", 2);
    const auto slot = MakeSlot("Mantel");
    const auto create = MakeCreate(candle, slot);
    ASSERT_TRUE(create->Execute());
    const auto placed = slot->GetInstance();
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->GetItemDef(), candle);
    EXPECT_EQ(FindLiveInstance(candle), placed);
    EXPECT_EQ(slot->GetWidget()->GetSelectedAppearance(), 1);
    const std::size_t registered = GetItemV2InstanceCount();

    // The slot is taken: the second instance is made, refused and destroyed.
    EXPECT_FALSE(create->Execute());
    EXPECT_EQ(candle->createdInstances, 2);
    EXPECT_EQ(GetItemV2InstanceCount(), registered);
    EXPECT_EQ(slot->GetInstance(), placed);
    EXPECT_EQ(candle->GetChildCount(), 1u) << "only the appearance template stays under the definition";

    // At the limit nothing is made.
    DestroyItemInstance(placed);
    EXPECT_FALSE(create->Execute());
    EXPECT_FALSE(slot->HasItem());
}

TEST_F(ItemV2ScriptsTest, TheRedefineActionGivesTheSlotsItemTheNewDefinition) {
    const auto candle = MakeDef("Candle");
    const auto lit = MakeDef("Lit candle");
    const auto slot = MakeSlot("Mantel");
    const auto held = Place(candle, slot);
    auto redefine = Make<CRedefineItemV2InstanceAction>("Redefine", scene);
    redefine->itemOwner = slot;
    redefine->newItemDefinition = lit;
    ASSERT_TRUE(redefine->Execute());
    EXPECT_EQ(slot->GetInstance(), held);
    EXPECT_EQ(held->GetItemDef(), lit);
    EXPECT_EQ(lit->createdInstances, 1);
}

TEST_F(ItemV2ScriptsTest, WithoutAnOwnerTheScriptsReachTheRegisteredInventory) {
    const auto shears = MakeDef("Shears");
    const auto sharp = MakeDef("Sharp shears");
    const auto create = MakeCreate(shears, nullptr);
    EXPECT_FALSE(create->Execute()) << "no inventory is registered";
    EXPECT_EQ(shears->createdInstances, 0);
    const Bag bag = MakeBag("Bag", 2);
    ASSERT_TRUE(create->Execute());
    const auto made = bag.slots[0]->GetInstance();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetItemDef(), shears);

    // Into a full inventory: made, refused and destroyed again.
    Place(shears, bag.slots[1]);
    const std::size_t registered = GetItemV2InstanceCount();
    EXPECT_FALSE(create->Execute());
    EXPECT_EQ(GetItemV2InstanceCount(), registered);

    // The redefinition finds the slot of the definition through the inventory.
    auto redefine = Make<CRedefineItemV2InstanceAction>("Redefine", scene);
    redefine->itemOwner = bag.inventory;
    redefine->newItemDefinition = shears;
    EXPECT_TRUE(redefine->Execute()) << "the first slot holding the definition";
    EXPECT_EQ(bag.slots[0]->GetInstance(), made);
    redefine->newItemDefinition = sharp;
    EXPECT_FALSE(redefine->Execute()) << "no slot holds the sharp shears' definition";
}

TEST_F(ItemV2ScriptsTest, TheItemOfferedToAGameObjectIsTheHeldItemOfItsScripts) {
    const auto candle = MakeDef("Candle");
    const auto coin = MakeDef("Coin");
    const auto slot = MakeSlot("Mantel");
    const auto held = Place(candle, slot);
    auto isCandle = Make<CIsItemPickedV2Condition>("Is candle", scene);
    isCandle->itemDefinition = candle;
    auto isCoin = Make<CIsItemPickedV2Condition>("Is coin", scene);
    isCoin->itemDefinition = coin;
    EXPECT_FALSE(isCandle->Check()) << "nothing is held";

    held->SelectAsHeld();
    EXPECT_EQ(GetHeldItemV2(), held);
    EXPECT_TRUE(isCandle->Check());
    EXPECT_FALSE(isCoin->Check());
    held->ClearHeld();
    EXPECT_FALSE(GetHeldItemV2());

    // An active element offered the item runs "OnUseItem" with the item held: here it is destroyed.
    const auto candlestick = Make<CActiveElement>("Candlestick", scene);
    Make<CDestroyItemV2Action>("OnUseItem_Destroy", candlestick);
    EXPECT_FALSE(Make<CDestroyItemV2Action>("Nothing held", scene)->Execute());
    EXPECT_TRUE(candlestick->TryUseItem(held));
    EXPECT_FALSE(held->IsAlive());
    EXPECT_FALSE(slot->HasItem());
    EXPECT_FALSE(FindLiveInstance(candle));
    EXPECT_FALSE(GetHeldItemV2());
}

} // namespace Velto::Test
