// The hint candidate finders inside one scene: their order with one candidate of each kind,
// what an item must be to be offered, zoom switchers and item-system instances, minigames
// that start on enter, the yes/no queries (IsItemUsefulIn, HasDirectAction), the game's own
// hooks with real actions, and a query asked from inside a running search.
#include "game/charcoal/charcoal_target.h"
#include "game/charcoal/charcoal_target_hint_hook.h"
#include "game/hud/pa_hint_logic.h"
#include "game/objects/m2_dialog_list.h"
#include "game/rope/rope_hint_hook.h"
#include "game/rope/rope_object.h"
#include "support/hint_scene_kit.h"
#include "widgets/widget.h"

#include <functional>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

using Lines = std::vector<std::string>;

// A charcoal target mid-rubbing, as far as its hook asks.
class CRunningCharcoalTarget : public CCharcoalTarget {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    bool IsRunning() const override { return true; }
};

VELTO_RTTI_CLASS(CRunningCharcoalTarget, CCharcoalTarget, "CTestRunningCharcoalTarget", 0);

class HintFindersTest : public HintSceneKit {
protected:
    void SetUp() override {
        CRunningCharcoalTarget::StaticClassInfo();
        HintSceneKit::SetUp();
    }
    // An active element whose "OnUseItem" uses the item up: the demo door's logic.
    std::shared_ptr<CActiveElement> TakesItem(const std::string& name, const std::shared_ptr<CHierarchyObject>& scene,
                                              const std::shared_ptr<CItem>& item) {
        const auto element = Add<CActiveElement>(name, scene);
        const auto use = Add<CUseItemAction>("OnUseItem_" + item->GetName(), element);
        use->target = std::static_pointer_cast<CRttiClass>(item);
        return element;
    }
    std::shared_ptr<CHierarchyObject> Instance(const std::string& name) {
        return items->NewObjectOfClass(name, CHierarchyObject::StaticClassInfo(), nullptr);
    }
    std::shared_ptr<CTestItemV2Inventory> ItemV2Inventory() {
        const auto held = DynamicCast<CTestItemV2Inventory>(
            items->NewObjectOfClass("Satchel", CTestItemV2Inventory::StaticClassInfo(), nullptr));
        return held;
    }
};

TEST_F(HintFindersTest, OneCandidateOfEachKindIsFoundInTheFindersOrder) {
    const auto hall = Location("Hall");
    const auto gem = Instance("Gem");
    const auto pearl = Instance("Pearl");
    ItemV2Inventory()->held = {gem};
    const auto key = InBar("Key");

    const auto ho = Add<CTestHOInstance>("Search", hall);
    hiddenObjects.hoInstances.push_back(ho);
    const auto board = Add<CTestHintMinigame>("Board", hall);
    // Not started yet, it counts as one the player meets on entering.
    board->startOnEnter = true;
    const auto altar = Add<CTestHintObject>("Altar", hall);
    altar->wantedInstance = gem;
    altar->progress = ProgressAction("AltarProgress", altar);
    const auto altarHook = Add<CTestHintHook>("AltarHook", hall);
    altarHook->wantedInstance = gem;
    altarHook->progress = ProgressAction("AltarHookProgress", altarHook);
    const auto door = TakesItem("Door", hall, key);
    const auto lockHook = Add<CTestHintHook>("LockHook", hall);
    lockHook->wantedItem = key;
    lockHook->progress = ProgressAction("LockHookProgress", lockHook);
    const auto chest = Useful("Chest", hall);
    const auto ropeHook = Add<CTestHintHook>("RopeHook", hall);
    ropeHook->wantsHint = true;
    const auto coin = Item("Coin");
    const auto coinObject = Add<CItemObject>("CoinObject", hall);
    ASSERT_TRUE(coinObject->InsertItem(coin));
    const auto pickup = Add<CTestItemV2Pickup>("PearlPickup", hall);
    pickup->instance = pearl;

    const struct {
        const char* expected;
        std::function<void()> remove;
    } rounds[] = {
        {"HiddenObjects Search", [&] { hiddenObjects.hoInstances.clear(); }},
        {"Minigame Board", [&] { board->canInteract = false; }},
        {"ItemV2OnObject Gem Altar", [&] { altar->wantedInstance.reset(); }},
        {"ItemV2OnHook Gem AltarHook", [&] { altarHook->wantedInstance.reset(); }},
        {"ItemOnObject Key Door", [&] { door->Destroy(); }},
        {"ItemOnHook Key LockHook", [&] { lockHook->wantedItem.reset(); }},
        {"Activate Chest", [&] { chest->Destroy(); }},
        {"Hook RopeHook", [&] { ropeHook->wantsHint = false; }},
        {"PickUp CoinObject", [&] { coinObject->SetVisible(false); }},
        {"PickUpItemV2 Pearl", [&] { pickup->takeable = false; }},
    };
    for (const auto& round : rounds) {
        ASSERT_TRUE(Search(hall)) << round.expected;
        EXPECT_EQ(Describe(path), (Lines{round.expected}));
        round.remove();
    }
    EXPECT_FALSE(Search(hall));
    EXPECT_EQ(key->GetObjectState(), CItem::kInBar) << "the key was not used up";
    EXPECT_EQ(coin->GetObjectState(), CItem::kInWorld);
}

TEST_F(HintFindersTest, ARunningHiddenObjectScenePointsAtAnItemOrGivesWayWithNoneLeft) {
    const auto hall = Location("Hall");
    const auto ho = Add<CTestHOInstance>("Search", hall);
    ho->running = true;
    hiddenObjects.hoInstances.push_back(ho);
    Useful("Chest", hall);
    // Nothing left to find in this scene: the other finders answer.
    ASSERT_TRUE(Search(hall));
    EXPECT_EQ(Describe(path), (Lines{"Activate Chest"}));
    ho->hintItem = Add<CHierarchyObject>("Feather", ho);
    ASSERT_TRUE(Search(hall));
    EXPECT_EQ(Describe(path), (Lines{"HiddenObjects Search Feather"}));
    // An instance of another scene is not this scene's.
    const auto garden = Location("Garden");
    EXPECT_FALSE(Search(garden));
}

TEST_F(HintFindersTest, ACollectableItemStillInTheSceneIsOnlyOfferedForPickUp) {
    const auto hall = Location("Hall");
    const auto coin = Item("Coin");
    const auto coinObject = Add<CItemObject>("CoinObject", hall);
    ASSERT_TRUE(coinObject->InsertItem(coin));
    TakesItem("Pedestal", hall, coin);
    ASSERT_TRUE(Search(hall));
    EXPECT_EQ(Describe(path), (Lines{"PickUp CoinObject"}));
}

TEST_F(HintFindersTest, ThePlayersUncollectableItemComesAfterTheBarsItemsInTheFirstSceneOnly) {
    const auto hall = Location("Hall");
    const auto garden = Location("Garden");
    const auto key = InBar("Key");
    const auto rope = Item("Rope");
    rope->SetCollectable(false);
    inventory->SetSelectedItem(rope);
    const auto post = TakesItem("Post", hall, rope);
    const auto keyUse = Add<CUseItemAction>("OnUseItem_Key", post);
    ASSERT_TRUE(key->IsCollectable());
    keyUse->target = std::static_pointer_cast<CRttiClass>(key);
    ASSERT_TRUE(Search(hall));
    EXPECT_EQ(Describe(path), (Lines{"ItemOnObject Key Post"}));
    // A collectable item back in the scene is no longer offered.
    key->SetObjectState(CItem::kInWorld);
    ASSERT_TRUE(Search(hall));
    EXPECT_EQ(Describe(path), (Lines{"ItemOnObject Rope Post"}));
    // Needed only in the garden: the hall's item finder has let go of the selection by then.
    post->Destroy();
    Switcher<CLocationSwitcher>("ToGarden", hall, "Garden");
    TakesItem("Tree", garden, rope);
    EXPECT_FALSE(Search(hall));
    EXPECT_EQ(inventory->GetSelectedItem(), rope);
}

TEST_F(HintFindersTest, ZoomSwitchersAreNeverTriedWithInstancesAndStartOnEnterMinigamesCount) {
    const auto hall = Location("Hall");
    ItemV2Inventory()->held = {Instance("Gem")};
    const auto drawer = Zoom("Drawer", hall);
    ZoomSwitcher("ToDrawer", hall, drawer);
    // Tried with the instance, the switcher would open its close-up for real.
    EXPECT_FALSE(Search(hall));
    EXPECT_FALSE(drawer->CLogicObject::IsVisible());

    const auto board = Add<CTestHintMinigame>("Board", hall);
    board->SetVisible(false);
    EXPECT_FALSE(Search(hall)) << "neither active nor starting on enter";
    board->startOnEnter = true;
    ASSERT_TRUE(Search(hall));
    EXPECT_EQ(Describe(path), (Lines{"Minigame Board"}));
}

TEST_F(HintFindersTest, IsItemUsefulInAsksOnlyOfItemsInHandAndPutsEverythingBack) {
    const auto hall = Location("Hall");
    const auto drawer = Zoom("Drawer", hall);
    const auto key = Item("Key");
    TakesItem("Lock", drawer, key);
    Counting("Lamp", drawer);
    const auto rope = InBar("Rope");
    inventory->SetSelectedItem(rope);

    const struct {
        const char* name;
        std::int32_t state;
        bool useful;
    } cases[] = {
        {"in the scene", CItem::kInWorld, false},
        {"used up", CItem::kGone, false},
        {"in the bar", CItem::kInBar, true},
        {"carried", CItem::kCarried, true},
    };
    for (const auto& c : cases) {
        key->SetObjectState(c.state);
        EXPECT_EQ(logic.IsItemUsefulIn(drawer, key), c.useful) << c.name;
        EXPECT_EQ(key->GetObjectState(), c.state) << c.name;
        ExpectRestored(rope);
    }
    EXPECT_EQ(counters.back()->probes, 0) << "an item query tries no plain use";
    EXPECT_FALSE(logic.IsItemUsefulIn(drawer, nullptr));
    EXPECT_FALSE(logic.IsItemUsefulIn(nullptr, key));
}

TEST_F(HintFindersTest, HasDirectActionLeavesTheProbeModeAndTheSearchsCacheAlone) {
    const auto hall = Location("Hall");
    // A page switcher asks of its page, as a book's does; it comes before the page.
    const auto pageSwitcher = Add<CTestHintObject>("PageSwitcher", hall);
    const auto page = Add<CHierarchyObject>("Page", hall);
    const auto note = Useful("Note", page);
    note->SetVisible(false);
    // Outside a search: asked with the probe on, then nothing of it stays.
    EXPECT_FALSE(logic.HasDirectAction(page));
    note->SetVisible(true);
    EXPECT_TRUE(logic.HasDirectAction(page));
    ExpectRestored(nullptr);
    EXPECT_FALSE(logic.HasDirectAction(nullptr));

    // Inside a search: the page's list joins the search's cache and the probe stays on.
    pageSwitcher->askLogic = &logic;
    pageSwitcher->askScene = page;
    ASSERT_TRUE(Search(hall));
    EXPECT_EQ(pageSwitcher->asked, 1);
    EXPECT_TRUE(pageSwitcher->nestedAnswer);
    EXPECT_EQ(Describe(path), (Lines{"Activate PageSwitcher"}));
}

TEST_F(HintFindersTest, AQueryFromInsideASearchAnswersFalseAndLeavesTheSearchIntact) {
    const auto hall = Location("Hall");
    const auto drawer = Zoom("Drawer", hall);
    const auto key = InBar("Key");
    TakesItem("Lock", drawer, key);
    // Asked before the chest, as a zoom switcher under a held item asks of its close-up.
    const auto switcher = Add<CTestHintObject>("Switcher", hall);
    switcher->askLogic = &logic;
    switcher->askScene = drawer;
    switcher->askItem = key;
    Useful("Chest", hall);
    Counting("Lamp", hall);
    ASSERT_TRUE(Search(hall));
    EXPECT_EQ(switcher->asked, 1);
    EXPECT_FALSE(switcher->nestedAnswer);
    EXPECT_EQ(Describe(path), (Lines{"Activate Chest"}));
    // The same question outside a search answers.
    EXPECT_TRUE(logic.IsItemUsefulIn(drawer, key));
}

TEST_F(HintFindersTest, TheGamesHooksGiveAHookHintAndAPlainHookNever) {
    const auto hall = Location("Hall");
    InBar("Key");
    Add<CHintLogicObjectHook>("Plain", hall);
    EXPECT_FALSE(Search(hall));

    const auto hose = Add<CWidget>("Hose", hall);
    const auto rope = Add<CRopeObject>("Rope", hall);
    rope->SetTarget(hose);
    const auto ropeHook = Add<CRopeHintHook>("RopeHook", rope);
    ropeHook->SetTarget(rope);
    ASSERT_TRUE(Search(hall));
    EXPECT_EQ(Describe(path), (Lines{"Hook RopeHook"}));
    rope->SetVisible(false);
    EXPECT_FALSE(Search(hall)) << "an inactive rope wants nothing";

    const auto charcoal = Add<CRunningCharcoalTarget>("Rubbing", hall);
    const auto charcoalHook = Add<CCharcoalTargetHintHook>("CharcoalHook", charcoal);
    charcoalHook->SetTarget(charcoal);
    ASSERT_TRUE(Search(hall));
    EXPECT_EQ(Describe(path), (Lines{"Hook CharcoalHook"}));
    charcoal->SetVisible(false);
    charcoalHook->SetTarget(nullptr);

    const auto dialog = Add<CM2DialogList>("Talk", hall);
    dialog->opened = true;
    const auto dialogHook = Add<CM2DialogListHintHook>("TalkHook", hall);
    dialogHook->dialogList = dialog;
    ASSERT_TRUE(Search(hall));
    EXPECT_EQ(Describe(path), (Lines{"Hook TalkHook"}));
}

} // namespace
} // namespace Velto::Test
