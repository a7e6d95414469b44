// The item, item-box and inventory actions against the game's items, item objects and
// inventory (a recording inventory over the real bar), with recording stand-ins for the
// classes not built yet; and the saved form of every class.
#include "game/hud/new_object_panel.h"
#include "game/inventory/inventory.h"
#include "game/inventory/inventory_slot.h"
#include "game/inventory/item.h"
#include "game/inventory/item_box.h"
#include "game/inventory/item_object.h"
#include "game/objects/game_object.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "io/xml_node_ex.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_system.h"
#include "scripting/condition.h"
#include "scripting/inventory_actions.h"
#include "scripting/item_actions.h"
#include "scripting/show_hide_actions.h"
#include "support/game_kit.h"
#include "support/item_doubles.h"
#include "widgets/label.h"
#include "widgets/panel.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace Velto::Test {
namespace item_actions {

using Names = std::vector<std::string>;

// "CTestBarInventory": logs what is put into the bar and answers as told.
class CTestBarInventory : public CRecordingInventory {
public:
    // Declared here and in the doubles below; the definitions come from the VELTO_RTTI_CLASS lines
    // after the last of them.
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    // Nothing is stored: the item keeps its state and slot, and the caller sees just the answer. A
    // refusal is marked in the log line, so accepted and refused calls can be told apart.
    bool InsertItem(const std::shared_ptr<CItem>& item) override {
        ItemLog("insert " + NameOf(item) + (insertAnswer ? "" : " (refused)"));
        return insertAnswer;
    }

    bool insertAnswer = true;
};

// "CTestRecordingItem": logs each collect request.
class CTestRecordingItem : public CItem {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    // Does not call the base class, so the item is never really collected and stays as it was. The
    // request's flags are logged as a plain number, which lets a test check the exact bits an
    // action sent.
    bool Collect(const ItemEventRecord& request) override {
        ItemLog("collect " + GetName() + " flags " + std::to_string(request.flags) + " texture '" +
                request.textureName + "'" + (request.source ? " with a source" : ""));
        return true;
    }
};

// "CTestRecordingItemObject": logs each pick-up, then picks up as an item object does.
class CTestRecordingItemObject : public CItemObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    // The line is written before the base class runs, so it stands ahead of anything the pick-up
    // itself logs.
    void Pickup(bool atOnce) override {
        ItemLog(std::string("pickup ") + GetName() + (atOnce ? " at once" : ""));
        CItemObject::Pickup(atOnce);
    }
};

// "CTestUseTarget": a scene object that runs "OnUseItem" for an item used on it, as active
// elements do.
class CTestUseTarget : public CGameObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // Adds the "OnUseItem" group under "Events" and makes UseOnObject callable by name.
    // Registration fails if either addition yields null.
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        return AddActionGroupField(classInfo, "Events", "OnUseItem") != nullptr &&
               classInfo->AddFunction(MakeFunctionDef("UseOnObject", &CTestUseTarget::UseOnObject)) != nullptr;
    }

    // The result of TryUseItem is dropped; tests judge the use by what happened to the item and
    // the group's targets.
    void UseOnObject(std::shared_ptr<CHierarchyObject> item) override { TryUseItem(item); }
};

// "CTestOpinionCondition": holds, with the progress opinion the test sets.
class CTestOpinionCondition : public CCondition {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    // The condition is met on every check, so it never blocks an action. What a test varies is the
    // opinion returned below.
    bool Check() override { return true; }
    std::int32_t GetProgressOverride() override { return opinion; }

    // With the default the condition has no say in whether an action counts as progress.
    std::int32_t opinion = kNoOpinion;
};

// The quoted names are the ones a scene file gives as CLASSNAME, as the hand-written scene below
// does with "CTestUseTarget".
VELTO_RTTI_CLASS(CTestBarInventory, CRecordingInventory, "CTestBarInventory", 0);
VELTO_RTTI_CLASS(CTestRecordingItem, CItem, "CTestRecordingItem", 0);
VELTO_RTTI_CLASS(CTestRecordingItemObject, CItemObject, "CTestRecordingItemObject", 0);
VELTO_RTTI_CLASS(CTestUseTarget, CGameObject, "CTestUseTarget", 0);
VELTO_RTTI_CLASS(CTestOpinionCondition, CCondition, "CTestOpinionCondition", 0);

namespace {

// For logs in which other lines may stand beside the expected one; elsewhere the whole log is
// compared.
bool Contains(const Names& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The inventory is not made in SetUp, because one test needs the game to have none. Every other
// test that runs these actions calls MakeInventory first.
class ItemActionsTest : public GameKit {
protected:
    void SetUp() override {
        GameKit::SetUp();
        RegisterItemDoubles();
        // Called for their effect: asking for the class info makes each double known before
        // InitAllTypes sets up the types.
        CTestBarInventory::StaticClassInfo();
        CTestRecordingItem::StaticClassInfo();
        CTestRecordingItemObject::StaticClassInfo();
        CTestUseTarget::StaticClassInfo();
        CTestOpinionCondition::StaticClassInfo();
        ASSERT_TRUE(InitAllTypes());
    }

    // The game's one inventory; none exists until this is called.
    std::shared_ptr<CTestBarInventory> MakeInventory() {
        // Making the object must also install it as the global instance, since the actions are
        // never handed an inventory by the tests.
        inventory = Make<CTestBarInventory>("Inventory");
        EXPECT_TRUE(inventory);
        EXPECT_EQ(CInventory::GetInstance(), inventory);
        return inventory;
    }
    // An item in its own slot of the bar.
    std::shared_ptr<CItem> ItemInBar(const std::string& name) {
        // The bar is imitated from the item's side: it is given an owner slot and the in-bar
        // state, while nothing is put into the slot itself. Tests that check a slot's contents use
        // CInventorySlot instead.
        const auto item = Make<CItem>(name);
        const auto slot = Make<CTestItemSlot>(name + " slot");
        // The fixture shares ownership of the slot, so it lives at least as long as the test.
        slots.push_back(slot);
        item->SetOwnerSlot(slot);
        item->SetObjectState(CItem::kInBar);
        return item;
    }
    // Taken out of its slot onto the cursor.
    void Carry(const std::shared_ptr<CItem>& item) {
        // Needs MakeInventory to have run, as the inventory pointer is null until then. The owner
        // slot is left set, so a carried item still knows where it belongs.
        item->SetObjectState(CItem::kCarried);
        inventory->Carry(item);
    }
    // Out of the inventory: used up and out of its slot.
    static bool IsRemoved(const std::shared_ptr<CItem>& item) {
        // Both halves matter: a carried item keeps its owner slot and an item in the world may
        // have none, so neither sign alone would show a removal.
        return item->GetObjectState() == CItem::kGone && !item->GetOwnerSlot();
    }
    template <class T>
    std::shared_ptr<T> MakeAction(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent = nullptr) {
        auto action = Make<T>(name, parent);
        // A fatal assertion cannot be used in a function that returns a value, so a failed
        // creation is reported here and the null pointer goes back to the caller.
        EXPECT_TRUE(action);
        return action;
    }

    std::shared_ptr<CTestBarInventory> inventory;
    std::vector<std::shared_ptr<CTestItemSlot>> slots;
};

TEST_F(ItemActionsTest, NothingWithoutAnInventory) {
    const auto item = Make<CItem>("Key");
    const auto add = MakeAction<CAddItemAction>("Add");
    add->target = item;
    const auto swap = MakeAction<CSwapStaticAction>("Swap");
    swap->target = item;
    const auto destroy = MakeAction<CDestroyItemAction>("Destroy");
    destroy->target = item;
    const auto drop = MakeAction<CDropItemAction>("Drop");
    const auto use = MakeAction<CUseItemAction>("Use");
    use->target = item;
    // Logs the action's own group, so the empty log below also shows that a failed use does not
    // run its "Actions".
    LogEvent(use, "Actions");
    const auto block = MakeAction<CBlockInventoryAction>("Block");
    const auto freeze = MakeAction<CFreezeInventoryAction>("Freeze");
    const auto autoHiding = MakeAction<CSetInventoryAutoHidingAction>("Auto hiding");

    // The add action is left out because its Run answers true even here; it is checked on its own
    // at the end.
    for (const std::shared_ptr<CActionLogic>& action : std::vector<std::shared_ptr<CActionLogic>>{
             swap, destroy, drop, use, block, freeze, autoHiding}) {
        SCOPED_TRACE(action->GetName());
        EXPECT_FALSE(action->Run());
    }
    // Without an inventory nothing can be carried, so the use is no progress.
    EXPECT_FALSE(use->IsGameProgress());
    EXPECT_TRUE(swap->IsGameProgress()) << "the target alone decides";
    EXPECT_EQ(item->GetObjectState(), CItem::kInWorld);
    EXPECT_TRUE(TakeLog().empty());

    // The item asks for the inventory itself: the real item finds none and takes nothing.
    EXPECT_TRUE(add->Run());
    EXPECT_EQ(item->GetObjectState(), CItem::kInWorld);
}

TEST_F(ItemActionsTest, AddItemGivesItemObjectsAndItems) {
    MakeInventory();
    enum Target { kItemObject, kItemObjectNoItem, kItem, kOtherGameObject, kNoTarget };
    // Each row gives the target, the action's settings and the expected answer and log. For an
    // item the flags add up: instant gives 2, from the cursor 4, neither of them 8, and a custom
    // texture adds 16. So a texture alone is 8 + 16 = 24, and both flags with a texture are 2 + 4
    // + 16 = 22. For an item object just the instant setting gets through.
    const struct {
        const char* label;
        Target target;
        bool collectable;
        bool instant, fromCursor;
        const char* texture;
        bool answer;
        Names log;
    } cases[] = {
        {"item object, collectable item", kItemObject, true, false, false, "", true,
         {"pickup Key object", "collect Key flags 0 texture '' with a source"}},
        {"item object, instant", kItemObject, true, true, false, "", true,
         {"pickup Key object at once", "collect Key flags 2 texture '' with a source"}},
        {"item object: the cursor flag and texture play no part", kItemObject, true, false, true, "pick.png", true,
         {"pickup Key object", "collect Key flags 0 texture '' with a source"}},
        {"item object, uncollectable item", kItemObject, false, true, false, "", false, {}},
        {"item object without an item", kItemObjectNoItem, true, false, false, "", true, {"pickup Key object"}},
        {"item, neither flag flies into the panel", kItem, true, false, false, "", true,
         {"collect Key flags 8 texture ''"}},
        {"item, instant", kItem, true, true, false, "", true, {"collect Key flags 2 texture ''"}},
        {"item, from the cursor", kItem, true, false, true, "", true, {"collect Key flags 4 texture ''"}},
        {"item, both flags: no fly bit", kItem, true, true, true, "", true, {"collect Key flags 6 texture ''"}},
        {"item, custom texture", kItem, true, false, false, "pick.png", true,
         {"collect Key flags 24 texture 'pick.png'"}},
        {"item, both flags and a texture", kItem, true, true, true, "pick.png", true,
         {"collect Key flags 22 texture 'pick.png'"}},
        {"item, uncollectable", kItem, false, false, false, "", false, {}},
        {"a game object that is neither", kOtherGameObject, true, false, false, "", false, {}},
        {"no target", kNoTarget, true, false, false, "", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto item = Make<CTestRecordingItem>("Key");
        item->FindProperty("Collectable", "")->SetBool(c.collectable);
        const auto itemObject = Make<CTestRecordingItemObject>("Key object");
        // Only this row kind links the two objects; for kItemObjectNoItem the object's reference
        // stays unset although an item named "Key" exists.
        if (c.target == kItemObject)
            itemObject->FindProperty("Item reference", "")->SetGuid(item->GetGuid());
        const auto action = MakeAction<CAddItemAction>("Add");
        action->instantCollect = c.instant;
        action->collectFromCursorPosition = c.fromCursor;
        action->customPickTexture = c.texture;
        // kNoTarget leaves the target as a new action has it, which is unset.
        switch (c.target) {
        case kItemObject:
        case kItemObjectNoItem:
            action->target = itemObject;
            break;
        case kItem:
            action->target = item;
            break;
        case kOtherGameObject:
            action->target = Make<CGameObject>("Door");
            break;
        case kNoTarget:
            break;
        }
        // Clears the log after the objects are made, so the next comparison covers this one Run.
        TakeLog();
        EXPECT_EQ(action->Run(), c.answer);
        EXPECT_EQ(TakeLog(), c.log);
        // Progress follows the target and not the answer: an uncollectable item makes Run fail and
        // still counts.
        EXPECT_EQ(action->IsGameProgress(), c.target != kNoTarget);
        {
            // A probe counts every resolving target, answer or not.
            const ActionProbeScope probe;
            // Inside a probe Run answers true even with no target, so the probe's own finding is
            // the one that tells the cases apart.
            EXPECT_TRUE(action->Run());
            EXPECT_EQ(probe.ProgressFound(), c.target != kNoTarget);
        }
        EXPECT_TRUE(TakeLog().empty()) << "a probe gives nothing";
        // Every case makes new objects under the same names, so the old ones are taken out of the
        // hierarchy first.
        hierarchy->DeleteObjectByGuid(action->GetGuid());
        hierarchy->DeleteObjectByGuid(itemObject->GetGuid());
        hierarchy->DeleteObjectByGuid(item->GetGuid());
    }
}

TEST_F(ItemActionsTest, AddItemReachesTheRealItemAndItemObject) {
    MakeInventory();
    // Through the real item: without an item panel the fly bit takes the collect flight.
    const auto key = Make<CItem>("Key");
    const auto giveKey = MakeAction<CAddItemAction>("Give key");
    giveKey->target = key;
    // With neither flag set the request carries 8 + 16, fly and texture, which is why the log must
    // show a flight with this texture.
    giveKey->customPickTexture = "pick.png";
    EXPECT_TRUE(giveKey->Run());
    const Names log = TakeLog();
    EXPECT_TRUE(Contains(log, "collected Key at 0")) << ::testing::PrintToString(log);
    EXPECT_TRUE(Contains(log, "flight Key from (none) texture 'pick.png'")) << ::testing::PrintToString(log);

    // Through the real item object: it fires "OnPickup" and stops taking input.
    const auto coin = Make<CItem>("Coin");
    const auto coinObject = Make<CItemObject>("Coin object");
    // The object finds its item through the GUID in this property.
    coinObject->FindProperty("Item reference", "")->SetGuid(coin->GetGuid());
    LogEvent(coinObject, "OnPickup");
    const auto giveCoin = MakeAction<CAddItemAction>("Give coin");
    giveCoin->target = coinObject;
    // Must lead to a pick-up with no flight, which the zero count of running flights confirms at
    // the end.
    giveCoin->instantCollect = true;
    EXPECT_TRUE(giveCoin->Run());
    const Names coinLog = TakeLog();
    EXPECT_TRUE(Contains(coinLog, "collected Coin at 0")) << ::testing::PrintToString(coinLog);
    EXPECT_TRUE(Contains(coinLog, "OnPickup")) << ::testing::PrintToString(coinLog);
    EXPECT_FALSE(coinObject->IsInputEnabled());
    EXPECT_EQ(coin->GetFlightsRunning(), 0) << "collected at once";
}

TEST_F(ItemActionsTest, AddItemNamesTheItemInTheItemPanelsFont) {
    const auto item = Make<CItem>("Key");
    item->FindProperty("Item name", "")->SetString("Golden key");
    const auto action = MakeAction<CAddItemAction>("Add");
    action->target = item;
    // Builds a fresh list on every call, so pairs from one stage cannot leak into the next.
    const auto pairs = [&] {
        std::vector<std::pair<std::string, std::string>> list;
        action->CollectPropertyPairs(list);
        return list;
    };
    EXPECT_TRUE(pairs().empty()) << "no inventory";
    MakeInventory();
    EXPECT_TRUE(pairs().empty()) << "no item panel";
    const auto panel = Make<CNewObjectPanel>("Item panel");
    // The set-up grows one piece at a time: inventory, then panel, then label. Every missing link
    // must give an empty list and not an error.
    inventory->SetItemPanel(panel);
    EXPECT_TRUE(pairs().empty()) << "no name label";
    const auto label = Make<CLabel>("Item name");
    label->SetFontName("Serif");
    panel->FindProperty("Item name label", "")->SetGuid(label->GetGuid());
    // The first half comes from the label's font and the second from the item's "Item name"
    // property, not from the object name "Key".
    const std::vector<std::pair<std::string, std::string>> expected = {{"Serif", "Golden key"}};
    EXPECT_EQ(pairs(), expected);

    // The inventory, panel and label are all still in place, so the target's class alone empties
    // the list.
    action->target = Make<CItemObject>("Key object");
    EXPECT_TRUE(pairs().empty()) << "only for an item";
}

TEST_F(ItemActionsTest, SwapStaticHandsTheItemToTheInventory) {
    MakeInventory();
    const auto key = Make<CItem>("Key");
    const auto keyObject = Make<CItemObject>("Key object");
    keyObject->FindProperty("Item reference", "")->SetGuid(key->GetGuid());
    const auto emptyObject = Make<CItemObject>("Empty object");
    const auto door = Make<CGameObject>("Door");
    // Run passes on the inventory's answer, while progress asks only whether the target is a game
    // object. So "Door" is refused yet counts as progress, and a plain panel does neither.
    const struct {
        const char* label;
        std::shared_ptr<CHierarchyObject> target;
        bool inventoryAnswer;
        bool answer;
        Names log;
        bool progress;
    } cases[] = {
        {"an item", key, true, true, {"insert Key"}, true},
        {"the inventory's refusal", key, false, false, {"insert Key (refused)"}, true},
        {"the item of an item object", keyObject, true, true, {"insert Key"}, true},
        {"an item object without an item", emptyObject, true, false, {}, true},
        {"neither", door, true, false, {}, true},
        {"no game object", Make<CPanel>("Panel"), true, false, {}, false},
        {"no target", nullptr, true, false, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Set anew for every row, because the inventory is shared and one row makes it refuse.
        inventory->insertAnswer = c.inventoryAnswer;
        const auto action = MakeAction<CSwapStaticAction>("Swap");
        action->target = c.target;
        EXPECT_EQ(action->Run(), c.answer);
        EXPECT_EQ(TakeLog(), c.log);
        EXPECT_EQ(action->IsGameProgress(), c.progress);
    }
}

TEST_F(ItemActionsTest, DestroyAndDropTakeTheNamedOrCarriedItem) {
    enum Target { kNone, kA, kUnresolvable };
    // The two actions treat targets differently. Destroy takes a resolving target even when it is
    // not carried, and the carried item only if no target is set; a target that is gone makes it
    // fail. Drop needs the target to be the carried item, but with no target or one that is gone
    // it drops whatever is carried.
    const struct {
        const char* label;
        bool carryA, carryB;
        Target target;
        bool destroyAnswer;
        bool aRemoved, bRemoved;
        bool dropAnswer;
    } cases[] = {
        {"nothing carried, no target", false, false, kNone, false, false, false, false},
        {"target carried", true, false, kA, true, true, false, true},
        {"target in the bar, not carried", false, false, kA, true, true, false, false},
        {"B carried, target A", false, true, kA, true, true, false, false},
        {"B carried, no target", false, true, kNone, true, false, true, true},
        {"B carried, target gone", false, true, kUnresolvable, true, false, false, true},
    };
    // Shares the test's main log, so the HUD lines caused by a removal come back from TakeLog.
    RecordingGameHud hud(log);
    MakeInventory();
    // A GUID that belonged to a real object, since deleted: the reference is set, so it is not
    // null, but it leads nowhere.
    const KYVE_GUID gone = Make<CPanel>("Gone")->GetGuid();
    hierarchy->DeleteObjectByGuid(gone);
    for (const bool drop : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(drop ? "drop: " : "destroy: ") + c.label);
            const auto a = ItemInBar("A");
            const auto b = ItemInBar("B");
            if (c.carryA)
                Carry(a);
            if (c.carryB)
                Carry(b);
            // Noted before the action runs, to compare with the selection afterwards.
            const std::shared_ptr<CItem> carried = inventory->GetSelectedItem();
            reference_ptr<CHierarchyObject> target;
            if (c.target == kA)
                target = a;
            else if (c.target == kUnresolvable)
                target = reference_ptr<CHierarchyObject>(gone);
            // Carrying an item may already have logged HUD lines; they are discarded here.
            TakeLog();
            if (drop) {
                const auto action = MakeAction<CDropItemAction>("Drop");
                action->target = target;
                EXPECT_EQ(action->Run(), c.dropAnswer);
                EXPECT_EQ(TakeLog(), c.dropAnswer ? Names{"drop"} : Names{});
                EXPECT_EQ(inventory->GetSelectedItem(), c.dropAnswer ? nullptr : carried);
                // Dropping gives up the selection but never uses an item up.
                EXPECT_FALSE(IsRemoved(a) || IsRemoved(b));
            } else {
                const auto action = MakeAction<CDestroyItemAction>("Destroy");
                action->target = target;
                EXPECT_EQ(action->Run(), c.destroyAnswer);
                EXPECT_EQ(IsRemoved(a), c.aRemoved);
                EXPECT_EQ(IsRemoved(b), c.bRemoved);
                // In the row with B carried and A as target, A is removed while carryA is false
                // and bRemoved is false. The result is false, so B must stay selected and the log
                // must stay empty.
                const bool carriedRemoved = (c.carryA && c.aRemoved) || (c.carryB && c.bRemoved);
                EXPECT_EQ(inventory->GetSelectedItem(), carriedRemoved ? nullptr : carried);
                // Only a carried item takes the cursor text and context with it.
                const Names cursorCleared = {"hud hide cursor text", "hud context (none)"};
                EXPECT_EQ(TakeLog(), carriedRemoved ? cursorCleared : Names{});
            }
            // The inventory outlives the case, so its selection is cleared before new items are
            // made.
            inventory->Carry(nullptr);
        }
    }
}

TEST_F(ItemActionsTest, UseItemOnlyWithTheTargetCarried) {
    MakeInventory();
    // The item action decides the fate of the key: kRemove uses it up, kDropBack puts it back
    // before the "Actions" group runs, and 2 leaves it carried. If the target is not the carried
    // item, nothing happens and Run answers false.
    const struct {
        const char* label;
        std::int32_t itemAction;
        bool carryTarget, carryOther;
        bool answer;
        bool targetRemoved, targetCarriedAfter;
        Names log;
    } cases[] = {
        {"carried, removed", CUseItemAction::kRemove, true, false, true, true, false, {"Actions"}},
        {"carried, back into the bar", CUseItemAction::kDropBack, true, false, true, false, false,
         {"drop", "Actions"}},
        {"carried, kept", 2, true, false, true, false, true, {"Actions"}},
        {"the wrong item carried", CUseItemAction::kRemove, false, true, false, false, false, {}},
        {"in the bar, not carried", CUseItemAction::kDropBack, false, false, false, false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto key = ItemInBar("Key");
        const auto coin = ItemInBar("Coin");
        if (c.carryTarget)
            Carry(key);
        if (c.carryOther)
            Carry(coin);
        const auto action = MakeAction<CUseItemAction>("Use");
        action->target = key;
        action->action = c.itemAction;
        LogEvent(action, "Actions");
        // Asked before Run, because a successful use may end the carrying on which the answer
        // depends.
        EXPECT_EQ(action->IsGameProgress(), c.carryTarget);
        TakeLog();
        EXPECT_EQ(action->Run(), c.answer);
        EXPECT_EQ(TakeLog(), c.log);
        EXPECT_EQ(IsRemoved(key), c.targetRemoved);
        // The coin is a bystander, which must survive even when it is the item in hand.
        EXPECT_FALSE(IsRemoved(coin));
        EXPECT_EQ(inventory->GetSelectedItem() == key, c.targetCarriedAfter);
        inventory->Carry(nullptr);
    }

    // A target that does not resolve: false, and the group stays quiet.
    const auto unset = MakeAction<CUseItemAction>("Unset");
    LogEvent(unset, "Actions");
    EXPECT_FALSE(unset->Run());
    EXPECT_FALSE(unset->IsGameProgress());
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(ItemActionsTest, UseItemDeactivatesOnlyAGameObjectOwner) {
    MakeInventory();
    const auto key = ItemInBar("Key");
    const auto chest = Make<CGameObject>("Chest");
    const auto panel = Make<CPanel>("Panel", chest);
    // The owner is the action's direct parent here. Under the panel the action must not climb on
    // to the chest, although the chest is the panel's parent.
    for (const bool underPanel : {false, true}) {
        SCOPED_TRACE(underPanel ? "under a plain widget" : "under a game object");
        // The first pass switches the chest's input off, so it is switched on again or the second
        // pass could not show anything.
        chest->EnableInput();
        Carry(key);
        const auto action = MakeAction<CUseItemAction>("Use", underPanel ? std::shared_ptr<CHierarchyObject>(panel)
                                                                          : std::shared_ptr<CHierarchyObject>(chest));
        action->target = key;
        // Keeps the key carried, so the owner's input is the thing that changes.
        action->action = 2;
        action->deactivateOwner = true;
        EXPECT_TRUE(action->Run());
        // The first pass has underPanel false and expects the input off; the second has it true
        // and expects the input still on.
        EXPECT_EQ(chest->IsInputEnabled(), underPanel);
        EXPECT_TRUE(panel->IsInputEnabled());
        inventory->Carry(nullptr);
    }
}

TEST_F(ItemActionsTest, UseItemInAProbeUsesNothing) {
    MakeInventory();
    const auto key = ItemInBar("Key");
    const auto coin = ItemInBar("Coin");
    const auto lid = Make<CPanel>("Lid");
    // Showing the lid can only count as progress while it is hidden, so it starts hidden.
    lid->Hide();
    // In the second row the condition denies that the use is progress, so the verdict falls to the
    // "Actions" group, where showing the hidden lid counts. Without the key in hand the actions
    // are not considered, and the answer is no.
    const struct {
        const char* label;
        std::shared_ptr<CItem> carried;
        // A condition's verdict that the use itself is no progress.
        bool useIsNoProgress;
        bool progress;
    } cases[] = {
        {"the target carried", key, false, true},
        {"the target carried, the use no progress: its actions are probed", key, true, true},
        {"the wrong item carried", coin, false, false},
        {"the wrong item carried, the use no progress", coin, true, false},
        {"nothing carried", nullptr, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Both items are shared by all rows and Carry changes their state, so each row puts them
        // back in the bar first.
        key->SetObjectState(CItem::kInBar);
        coin->SetObjectState(CItem::kInBar);
        if (c.carried)
            Carry(c.carried);
        const auto action = MakeAction<CUseItemAction>("Use");
        action->target = key;
        if (c.useIsNoProgress)
            MakeAction<CTestOpinionCondition>("Conditions_no progress", action)->opinion = CCondition::kIsNoProgress;
        // The part of the name before the underscore places the child in the action's "Actions"
        // group, as "Conditions" does for the condition above.
        const auto show = MakeAction<CShowAction>("Actions_show", action);
        show->targets.emplace_back(lid);
        {
            const ActionProbeScope probe;
            EXPECT_EQ(action->Run(), c.progress);
            EXPECT_EQ(probe.ProgressFound(), c.progress);
        }
        // Even when the probe finds progress, the key must not be used up, let go or shown as
        // anything but what it was, and the lid must stay hidden.
        EXPECT_FALSE(IsRemoved(key));
        EXPECT_EQ(inventory->GetSelectedItem(), c.carried);
        EXPECT_FALSE(lid->IsVisible());
        EXPECT_TRUE(TakeLog().empty());
        hierarchy->DeleteObjectByGuid(action->GetGuid());
        inventory->Carry(nullptr);
    }
}

TEST_F(ItemActionsTest, CarriedItemUsedOnASceneObject) {
    MakeInventory();
    const auto key = Make<CItem>("Key");
    const auto keySlot = Make<CInventorySlot>("Key slot", inventory);
    ASSERT_TRUE(keySlot->PutItem(key));
    const auto coin = ItemInBar("Coin");
    const auto chest = Make<CTestUseTarget>("Chest");
    const auto lid = Make<CPanel>("Lid");
    lid->Hide();
    // The item action is left at its default, which uses the key up.
    const auto use = MakeAction<CUseItemAction>("OnUseItem_open", chest);
    use->target = key;
    const auto show = MakeAction<CShowAction>("Actions_lid", use);
    show->targets.emplace_back(lid);
    // Reaches the chest by function name, through reflection, with the chest itself as the first
    // argument. The assertion inside leaves just the lambda, so a failed binding would also show
    // up in the checks after the call.
    const auto useOnChest = [&](const std::shared_ptr<CItem>& item) {
        Function<void(std::shared_ptr<CHierarchyObject>)> function;
        ASSERT_TRUE(chest->BindFunction("UseOnObject", function));
        function(chest, item);
    };

    // The wrong item leaves everything as it was.
    Carry(coin);
    useOnChest(coin);
    // The refused coin stays in hand; it is not dropped back as a side effect.
    EXPECT_EQ(inventory->GetSelectedItem(), coin);
    EXPECT_EQ(key->GetObjectState(), CItem::kInBar);
    EXPECT_EQ(keySlot->GetItem(), key);
    EXPECT_FALSE(lid->IsVisible());
    // Clearing the selection is followed by setting the coin's state by hand, so that the next
    // part starts with it in the bar.
    inventory->Carry(nullptr);
    coin->SetObjectState(CItem::kInBar);

    Carry(key);
    useOnChest(key);
    EXPECT_FALSE(inventory->GetSelectedItem());
    EXPECT_TRUE(IsRemoved(key));
    EXPECT_FALSE(keySlot->HasItem()) << "the key left the bar";
    EXPECT_TRUE(lid->IsVisible());
    // The coin, carried and refused before, is untouched by the key's use.
    EXPECT_TRUE(coin->IsInInventorySlot());
}

// Written by hand, in the form a scene file holds its objects: the chest's "OnUseItem" and
// the use action's "Actions" are group holders.
constexpr const char* kHandWrittenScene = R"(<HIERARCHY>
  <OBJECT CLASSNAME="CHierarchyRoot" GUID="1414213562:3730:9504:88:1:68:87:24:20:7:1" NAME="root">
    <OBJECT CLASSNAME="CItem" GUID="1414213562:3730:9504:88:1:68:87:24:20:7:2" NAME="Key"/>
    <OBJECT CLASSNAME="CPanel" GUID="1414213562:3730:9504:88:1:68:87:24:20:7:3" NAME="Lid"/>
    <OBJECT CLASSNAME="CTestUseTarget" GUID="1414213562:3730:9504:88:1:68:87:24:20:7:4" NAME="Chest">
      <OBJECT CLASSNAME="CHierarchyObject" GUID="1414213562:3730:9504:88:1:68:87:24:20:7:5" NAME="OnUseItem">
        <OBJECT CLASSNAME="CUseItemAction" GUID="1414213562:3730:9504:88:1:68:87:24:20:7:6" NAME="Open">
          <SCHEMA>
            <PROPERTY NAME="Target">1414213562:3730:9504:88:1:68:87:24:20:7:2</PROPERTY>
            <PROPERTY NAME="Action">1</PROPERTY>
            <PROPERTY NAME="Deactivate Owner">1</PROPERTY>
          </SCHEMA>
          <OBJECT CLASSNAME="CHierarchyObject" GUID="1414213562:3730:9504:88:1:68:87:24:20:7:7" NAME="Actions">
            <OBJECT CLASSNAME="CShowAction" GUID="1414213562:3730:9504:88:1:68:87:24:20:7:8" NAME="Show lid">
              <SCHEMA>
                <PROPERTY NAME="Target">1414213562:3730:9504:88:1:68:87:24:20:7:3</PROPERTY>
              </SCHEMA>
            </OBJECT>
          </OBJECT>
        </OBJECT>
      </OBJECT>
    </OBJECT>
  </OBJECT>
</HIERARCHY>
)";

TEST_F(ItemActionsTest, HandWrittenSceneUsesTheCarriedItem) {
    const std::string text = kHandWrittenScene;
    // The reader is given a pointer and a size, so the string is kept in a local that outlives it.
    CMemoryStreamReader reader(text.data(), static_cast<std::uint32_t>(text.size()));
    const std::shared_ptr<IXMLNode> node = LoadXML(&reader);
    ASSERT_TRUE(node);
    ASSERT_TRUE(hierarchy->LoadFromXml(*node));
    // A failed cast gives null just as a missing path does, so the assertion below covers both a
    // lost object and one of the wrong class.
    const auto key = DynamicCast<CItem>(hierarchy->FindObjectByPath("Key"));
    const auto lid = DynamicCast<CPanel>(hierarchy->FindObjectByPath("Lid"));
    const auto chest = DynamicCast<CTestUseTarget>(hierarchy->FindObjectByPath("Chest"));
    ASSERT_TRUE(key && lid && chest);
    lid->Hide();
    MakeInventory();
    // Puts in hand the loaded key itself, the object whose GUID the action's "Target" holds.
    Carry(key);

    chest->UseOnObject(key);
    // No event is logged for the "Actions" group in this test, so the drop is the whole log; the
    // visible lid shows that the group ran.
    EXPECT_EQ(TakeLog(), Names{"drop"}) << "\"Action\" 1 puts the key back into the bar";
    EXPECT_TRUE(lid->IsVisible());
    // The action's direct parent is the group holder "OnUseItem", and still the chest is the one
    // switched off: the owner is looked for past the holder, unlike the plain panel in the earlier
    // test.
    EXPECT_FALSE(chest->IsInputEnabled());
    EXPECT_FALSE(IsRemoved(key));
}

TEST_F(ItemActionsTest, InsertItemToBoxAnswersTheBox) {
    MakeInventory();
    const auto box = Make<CItemBox>("Keyhole");
    const auto door = Make<CGameObject>("Door");
    // The box is made once for all cases, so its events are hooked up once, before the loop.
    LogEvent(box, "Item Inserted");
    LogEvent(box, "Unfit Item Clicked");
    // The three "no" columns each take away one thing the action needs, and in those rows the box
    // must not even hear of the attempt. A refusal differs: the box is asked and fires "Unfit Item
    // Clicked".
    const struct {
        const char* label;
        bool carried;
        bool accepts;
        bool noBox, notABox, noItem;
        bool answer;
        Names log;
    } cases[] = {
        {"from the bar", false, true, false, false, false, true, {"Item Inserted"}},
        {"the carried item leaves the pointer where it is, no drop", true, true, false, false, false, true,
         {"hide dragged", "Item Inserted"}},
        {"refused", true, false, false, false, false, false, {"Unfit Item Clicked"}},
        {"no box", false, true, true, false, false, false, {}},
        {"a game object that is no box", false, true, false, true, false, false, {}},
        {"no item", false, true, false, false, true, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto key = ItemInBar("Key");
        if (c.carried)
            Carry(key);
        // Accepting is steered through the pattern: "Key" fits the item's name and "Coin" does
        // not.
        box->itemPattern = c.accepts ? "Key" : "Coin";
        // Empties the shared box, so an item inserted in the case before cannot influence this
        // one.
        box->insertedItem = reference_ptr<CItem>();
        const auto action = MakeAction<CInsertItemToBox>("Insert");
        if (!c.noItem)
            action->item = key;
        if (c.notABox)
            action->itemBox = door;
        else if (!c.noBox)
            action->itemBox = box;
        TakeLog();
        EXPECT_EQ(action->Run(), c.answer);
        EXPECT_EQ(TakeLog(), c.log);
        // After a refusal or an incomplete call the box must hold nothing, which rests on the
        // reset above.
        EXPECT_EQ(box->GetBoxItem(), c.answer ? key : nullptr);
        // The box took it out of the inventory: it owns the item, which the bar no longer takes.
        EXPECT_EQ(key->GetOwnerSlot() == box, c.answer);
        // A box that takes the key also makes it uncollectable, so it cannot go back into the bar.
        EXPECT_EQ(key->IsCollectable(), !c.answer);
        inventory->Carry(nullptr);
    }
}

TEST_F(ItemActionsTest, BlocksAreCountedPerAction) {
    MakeInventory();
    const auto first = MakeAction<CBlockInventoryAction>("First");
    const auto second = MakeAction<CBlockInventoryAction>("Second");
    const auto neverBlocked = MakeAction<CBlockInventoryAction>("Never blocked");
    // Sets the direction and runs in one go, so the same action object can block and later lift
    // its own block.
    const auto run = [](const std::shared_ptr<CBlockInventoryAction>& action, bool block) {
        action->block = block;
        return action->Run();
    };
    EXPECT_TRUE(first->block) << "blocks by default";

    // Blocking closes the bar.
    inventory->SetOpenProgress(1.0f);
    EXPECT_TRUE(run(first, true));
    EXPECT_TRUE(inventory->IsHiddenOrBlocked());
    EXPECT_TRUE(inventory->IsOpenAnimating());
    // A negative velocity means the bar is moving shut from the fully open position set above.
    EXPECT_LT(inventory->GetVelocity(), 0.0f);

    // The order of the steps matters, as each starts from the state the last one left. With the
    // first action already blocking, the number of blocks runs 1, 2, 2, 1, 1, 0, 0, and the bar is
    // free only at 0.
    const struct {
        const char* label;
        std::shared_ptr<CBlockInventoryAction> action;
        bool block;
        bool blockedAfter;
    } steps[] = {
        {"the first again adds no second block", first, true, true},
        {"the second blocks too", second, true, true},
        {"an action that never blocked lifts nothing", neverBlocked, false, true},
        {"the first lifts its own block", first, false, true},
        {"the first lifting again changes nothing", first, false, true},
        {"the second lifts the last block", second, false, false},
        {"lifting with no block left changes nothing", second, false, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.label);
        // Run answers true even for the steps that change nothing, so its answer says nothing
        // about the bar's state.
        EXPECT_TRUE(run(step.action, step.block));
        EXPECT_EQ(inventory->IsHiddenOrBlocked(), step.blockedAfter);
    }

    // One action run twice with "Block" set is lifted by one run with it cleared.
    EXPECT_TRUE(run(first, true));
    EXPECT_TRUE(run(first, true));
    // Blocks are counted by action and not by run: two runs with "Block" set left one block, and
    // one run lifts it.
    EXPECT_TRUE(run(first, false));
    EXPECT_FALSE(inventory->IsHiddenOrBlocked());
    EXPECT_FALSE(first->IsGameProgress());
}

TEST_F(ItemActionsTest, FreezeAndAutoHidingReachTheBar) {
    MakeInventory();
    const auto freeze = MakeAction<CFreezeInventoryAction>("Freeze");
    const auto autoHiding = MakeAction<CSetInventoryAutoHidingAction>("Auto hiding");
    const auto block = MakeAction<CBlockInventoryAction>("Block");
    EXPECT_TRUE(autoHiding->enableAutoHiding);
    // Both settings stay on for the first two runs, so the blocked and the free bar are given the
    // same request.
    freeze->freeze = true;
    freeze->asSlidedIn = true;

    // Blocked: nothing changes, and the answer is still true.
    EXPECT_TRUE(block->Run());
    EXPECT_TRUE(freeze->Run());
    EXPECT_FALSE(inventory->IsFrozen());
    // The same action object has to lift the block, since one that never blocked would change
    // nothing.
    block->block = false;
    EXPECT_TRUE(block->Run());

    // Frozen slid in: the bar opens.
    EXPECT_FALSE(inventory->IsOpenAnimating());
    EXPECT_TRUE(freeze->Run());
    EXPECT_TRUE(inventory->IsFrozen());
    EXPECT_TRUE(inventory->IsOpenAnimating());
    // A positive velocity is the opening direction, the reverse of the one seen when the bar is
    // blocked.
    EXPECT_GT(inventory->GetVelocity(), 0.0f);
    freeze->freeze = false;
    EXPECT_TRUE(freeze->Run());
    EXPECT_FALSE(inventory->IsFrozen());

    // Auto-hiding off: freezing changes nothing either.
    autoHiding->enableAutoHiding = false;
    EXPECT_TRUE(autoHiding->Run());
    // With auto-hiding off the bar may not be closed, and in that state the freeze request below
    // is ignored as well.
    EXPECT_FALSE(inventory->CanBeClosed());
    freeze->freeze = true;
    EXPECT_TRUE(freeze->Run());
    EXPECT_FALSE(inventory->IsFrozen());
    // Turning the setting on again must restore what it took away, so the action works in both
    // directions.
    autoHiding->enableAutoHiding = true;
    EXPECT_TRUE(autoHiding->Run());
    EXPECT_TRUE(inventory->CanBeClosed());
    EXPECT_FALSE(freeze->IsGameProgress());
    EXPECT_FALSE(autoHiding->IsGameProgress());
}

// The registered surface of one class: its fields after those of the action base.
struct Surface {
    // Used to look the class up and to create the object, so it must be the registered name,
    // letter for letter.
    const char* className;
    struct Field {
        const char* name;
        // Empty for a plain field; a group entry has the heading it is registered under, such as
        // "Events".
        const char* group;
        // Compared under a mask, so flags outside kCheckedFlags may differ without failing the
        // test.
        std::uint32_t flags;
        // The text of a new object's value; empty for a reference, whose text is the null GUID,
        // and for a group entry, which holds no value.
        const char* defaultText;
        // Has to differ from the default text, or a copy that never loaded the value would still
        // look right.
        const char* otherText;
    };
    std::vector<Field> fields;
};

// Also the mark by which the round-trip test knows an entry that has no value to write or compare.
constexpr std::uint32_t kGroupEntry = kFieldFlagEditorKind1;

// Fields are listed in the order of their registration, because the test matches them by index.
// The names are compared letter for letter and serve as the keys for finding a property, so they
// must follow the registered spelling.
const Surface kSurfaces[] = {
    {"CAddItemAction",
     {{"Target", "", 0, "", ""},
      {"Instant Collect", "", 0, "0", "1"},
      {"Collect From Cursor Position", "", 0, "0", "1"},
      {"Custom Pick Tetxure", "", kFieldFlagFileName, "", "pick.png"}}},
    {"CSwapStaticAction", {{"Target", "", 0, "", ""}}},
    {"CDestroyItemAction", {{"Target", "", 0, "", ""}}},
    {"CDropItemAction", {{"Target", "", 0, "", ""}}},
    {"CUseItemAction",
     {{"Target", "", 0, "", ""},
      {"Action", "", kFieldFlag40, "0", "2"},
      {"Deactivate Owner", "", 0, "0", "1"},
      {"Actions", "Events", kGroupEntry, "", ""}}},
    {"CInsertItemToBox", {{"Item", "", 0, "", ""}, {"ItemBox", "", 0, "", ""}}},
    {"CBlockInventoryAction", {{"Block", "", 0, "1", "0"}}},
    {"CFreezeInventoryAction", {{"Freeze", "", 0, "0", "1"}, {"As Slided in", "", 0, "0", "1"}}},
    {"CSetInventoryAutoHidingAction", {{"Enable auto hiding", "", 0, "1", "0"}}},
};

// Hierarchies hold their objects until cleared, also when an assertion leaves early.
struct ClearedOnExit {
    std::shared_ptr<CHierarchy> hierarchy;
    // Runs on every way out of the scope, including the early return of a failed ASSERT.
    ~ClearedOnExit() { hierarchy->Clear(); }
};

TEST_F(ItemActionsTest, EachClassRoundTripsThroughBothObjectForms) {
    // Read at run time, so fields added to the action base do not shift the expectations here.
    const std::size_t baseFields = CActionLogic::StaticClassInfo()->GetFieldCount();
    constexpr std::uint32_t kCheckedFlags =
        kFieldFlagReported | kFieldFlagFileName | kFieldFlag40 | kFieldFlagEditorKind1;
    // Named by the references; never an object of either hierarchy.
    const KYVE_GUID named = Make<CPanel>("Named")->GetGuid();
    // The references must keep a GUID that leads to no object. That way the round trip tests the
    // stored value and not whether a target can be found.
    hierarchy->DeleteObjectByGuid(named);

    for (const Surface& surface : kSurfaces) {
        SCOPED_TRACE(surface.className);
        const auto classInfo = FindClass(surface.className);
        ASSERT_TRUE(classInfo);
        EXPECT_EQ(classInfo->GetBaseType(), CActionLogic::StaticClassInfo());
        EXPECT_EQ(classInfo->GetClassFlags(), 0u);
        // Fatal, because the loop below uses these counts to index the class's fields.
        ASSERT_EQ(classInfo->GetFieldCount(), baseFields + surface.fields.size());

        const auto saved = CreateHierarchy(false, false);
        // Declared after the hierarchy pointer, so it is destroyed first and clears the hierarchy
        // while that pointer is still held.
        const ClearedOnExit clearSaved{saved};
        const auto action = saved->NewObject("Saved", surface.className, nullptr);
        ASSERT_TRUE(action);
        std::vector<std::string> written;
        for (std::size_t i = 0; i < surface.fields.size(); ++i) {
            const Surface::Field& field = surface.fields[i];
            SCOPED_TRACE(field.name);
            // The action's own fields start after the inherited ones: with i = 0 this is the first
            // field the class adds.
            const auto registered = classInfo->GetField(baseFields + i);
            EXPECT_EQ(registered->GetName(), field.name);
            EXPECT_EQ(registered->GetGroupPrefix(), field.group);
            EXPECT_EQ(registered->GetFlags() & kCheckedFlags, field.flags);
            // A class list belongs to a group entry and to no other kind of field.
            EXPECT_EQ(registered->GetClassListBuilder() != nullptr, field.flags == kGroupEntry);
            if (field.flags == kFieldFlagFileName) {
                EXPECT_NE(registered->GetSecondText().find("*.png"), std::string::npos) << "the image filter";
            }
            if (field.flags == kGroupEntry) {
                // An empty place holder keeps written in step with surface.fields, since the
                // comparison at the end uses the same index for both.
                written.emplace_back();
                continue;
            }
            const auto property = action->FindProperty(field.name, "");
            ASSERT_TRUE(property);
            KYVE_GUID guid{};
            // GetGuid succeeds for a reference and fails for a plain value, so the property's own
            // kind chooses the branch. A new reference must be null before it is given a GUID.
            if (property->GetGuid(guid)) {
                EXPECT_TRUE(IsNullGuid(guid));
                ASSERT_TRUE(property->SetGuid(named));
            } else {
                EXPECT_EQ(property->GetText(), field.defaultText);
                ASSERT_TRUE(property->SetText(field.otherText));
                // Reading the text back at once separates a value that was not set from one that
                // was lost in saving.
                EXPECT_EQ(property->GetText(), field.otherText);
            }
            // Stores the text as the property gives it, so a reference is compared in its written
            // GUID form.
            written.push_back(property->GetText());
        }

        // Both forms are saved from the same object after all its values were changed, so they
        // must yield the same texts.
        CMemoryStreamWriter binary;
        saved->SaveRaw(binary, *saved->GetRoot());
        CXMLNodeEx document;
        ASSERT_TRUE(saved->SaveToXml(document));
        CMemoryStreamWriter xmlText;
        document.WriteXML(&xmlText);
        for (const bool xml : {false, true}) {
            SCOPED_TRACE(xml ? "XML" : "binary");
            // A new hierarchy for each form, so nothing loaded from one can hide a failure in the
            // other.
            const auto target = CreateHierarchy(false, false);
            const ClearedOnExit clearTarget{target};
            if (xml) {
                CMemoryStreamReader reader(xmlText.GetBytes());
                const std::shared_ptr<IXMLNode> node = LoadXML(&reader);
                ASSERT_TRUE(node);
                ASSERT_TRUE(target->LoadFromXml(*node));
            } else {
                CMemoryStreamReader reader(binary.GetBytes());
                ASSERT_TRUE(target->LoadRaw(reader));
            }
            const auto copy = target->FindObjectByPath("Saved");
            ASSERT_TRUE(copy);
            EXPECT_EQ(copy->GetClassName(), surface.className);
            for (std::size_t i = 0; i < surface.fields.size(); ++i) {
                // Group entries hold no text to compare; their registration was already checked
                // above.
                if (surface.fields[i].flags == kGroupEntry)
                    continue;
                const auto property = copy->FindProperty(surface.fields[i].name, "");
                ASSERT_TRUE(property);
                // Compared with what the saved object reported, not with the table, so references
                // are covered by the same line as plain values.
                EXPECT_EQ(property->GetText(), written[i]) << surface.fields[i].name;
            }
        }
    }
}

} // namespace
} // namespace item_actions
} // namespace Velto::Test
