// Carrying an item out of the bar and using it on scene objects: the selection and where the
// carried item is drawn, the input filter while it is carried, the judgement of a use with
// its notice and report, the drop after a wrong use, hints on items, the cheat collect, the
// item logic settings and the grabbed-item icon.
#include "game/inventory/inventory.h"

#include "support/event_reporter_double.h"
#include "game/inventory/grabbed_item_icon.h"
#include "game/inventory/inventory_slot.h"
#include "game/inventory/item.h"
#include "game/inventory/item_box.h"
#include "game/inventory/item_logic_settings.h"
#include "game/inventory/item_object.h"
#include "game/profiles/profile.h"
#include "game/profiles/profile_manager.h"
#include "hierarchy/delayed_call.h"
#include "input/widgets_input_manager.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "reflection/function_def_impl.h"
#include "scripting/action_probe.h"
#include "scripting/item_actions.h"
#include "scripting/object_conditions.h"
#include "support/fake_input.h"
#include "support/game_kit.h"
#include "support/input_doubles.h"
#include "support/item_doubles.h"
#include "widgets/panel.h"

#include <algorithm>

namespace Velto::Test {
namespace inventory_carry {

using Names = std::vector<std::string>;

// "CCarryTestTarget": a scene object whose hint answers a test sets; its "UseOnObject"
// writes the used item and that item's state into the log.
class CCarryTestTarget : public CGameObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // The function must be registered under exactly this name: UseItemOnObject passes over an
    // object without "UseOnObject", as a later test checks. A null from AddFunction makes the
    // registration report failure.
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        return classInfo->AddFunction(MakeFunctionDef("UseOnObject", &CCarryTestTarget::UseOnObject)) != nullptr;
    }
    // Logs the item's state at the moment of the call, which lets a test tell a use made while the
    // item is carried (2) from one made after it went back. An object that is no CItem is logged
    // as -9, and a call made inside a probe gets a suffix, so a real use and a tried one cannot be
    // mixed up.
    void UseOnObject(std::shared_ptr<CHierarchyObject> item) override {
        const auto used = DynamicCast<CItem>(item);
        ItemLog("use " + NameOf(item) + " state " + std::to_string(used ? used->GetObjectState() : -9) +
                (IsActionProbeMode() ? " (probe)" : ""));
    }
    bool AcceptsSelectedItem() const override { return accepts; }
    // Plays the hint attempt inside FinishUse's probe. Nothing is returned, so the answer travels
    // through the probe: with progresses set it marks progress found, which FinishUse takes as a
    // good use.
    void TryItemHint() override {
        ItemLog(std::string("try hint") + (IsActionProbeMode() ? " (probe)" : ""));
        if (progresses)
            MarkProgressFoundInProbe();
    }

    // Answer of AcceptsSelectedItem. When it is true FinishUse has its judgement and TryItemHint
    // is not called, so progresses matters only while this is false.
    bool accepts = false;
    bool progresses = false;
};

VELTO_RTTI_CLASS(CCarryTestTarget, CGameObject, "CCarryTestTarget", 0);

namespace {

class RecordingReporter final : public Test::NullEventReporter {
public:
    void ReportItemGoodUse(const char* path, const char* hierarchy, std::int32_t ms) override {
        reports.push_back("itemgooduse " + Test::PathText(path) + " " + Test::PathText(hierarchy) + " " + std::to_string(ms));
    }
    Names reports;
};

class InventoryCarryTest : public GameKit {
protected:
    // The doubles and the target class are touched before InitAllTypes so that they are registered
    // when the types are initialised, and the input is in core before the bar is made.
    void SetUp() override {
        GameKit::SetUp();
        RegisterItemDoubles();
        CCarryTestTarget::StaticClassInfo();
        ASSERT_TRUE(InitAllTypes());
        input = std::make_shared<FakeInput>();
        core.input = input;
        bar = Make<CInventory>("Inventory");
        ASSERT_TRUE(bar);
    }
    // Lets go of the bar before the input it works with, and of both before the base teardown. The
    // reporter is put into core by a single test; clearing it here keeps it from outliving that
    // test even when an assertion ends it early.
    void TearDown() override {
        bar.reset();
        core.input.reset();
        core.eventReporter.reset();
        GameKit::TearDown();
    }
    // An item in a new slot of the bar.
    std::shared_ptr<CItem> InBar(const std::string& name) {
        const auto item = Make<CItem>(name);
        const auto slot = Make<CInventorySlot>(name + " slot", bar);
        // EXPECT and not ASSERT, because a GoogleTest ASSERT returns without a value and does not
        // compile in a function that returns one.
        EXPECT_TRUE(slot->PutItem(item));
        return item;
    }
    IActiveWidgetsFilter& Filter() { return input->manager->GetFilter(); }
    // A static item: not collectable, it never goes into the bar.
    std::shared_ptr<CItem> StaticItem(const std::string& name) {
        const auto item = Make<CItem>(name);
        item->SetCollectable(false);
        return item;
    }

    std::shared_ptr<FakeInput> input;
    std::shared_ptr<CInventory> bar;
};

TEST_F(InventoryCarryTest, SelectingCarriesTheItemUnderTheCarryFilterAndDroppingPutsItBack) {
    const auto coin = InBar("Coin");
    const auto slot = DynamicCast<CInventorySlot>(coin->GetInventorySlot());
    const auto plain = Make<CPanel>("Background");
    const auto box = Make<CItemBox>("Box");
    ASSERT_TRUE(slot && plain && box);
    LogEvent(bar, "OnItemPickFromInv");
    LogEvent(slot, "OnSelectItem");
    EXPECT_EQ(Filter().GetActiveFilterName(), "NO FILTER");

    bar->SelectItem(coin);
    EXPECT_EQ(TakeLog(), (Names{"OnSelectItem", "OnItemPickFromInv"}));
    EXPECT_EQ(bar->GetSelectedItem(), coin);
    EXPECT_EQ(coin->GetObjectState(), CItem::kCarried);
    EXPECT_TRUE(bar->IsAnimating()) << "a carried item keeps the bar busy";
    EXPECT_EQ(owner->playedSounds, Names{"Item_Pick_from_Inventory"});
    EXPECT_EQ(Filter().GetActiveFilterName(), "3");
    EXPECT_FALSE(Filter().IsWidgetAllowed(plain.get())) << "plain widgets are refused";
    EXPECT_TRUE(Filter().IsWidgetAllowed(box.get()));
    EXPECT_TRUE(Filter().IsWidgetAllowed(slot.get()));
    EXPECT_TRUE(Filter().IsWidgetAllowed(coin.get()));

    // The first argument puts the item back at once, without a flight; the second, when true,
    // would keep the pointer capture. Tests here use this pair to return to a known state between
    // steps.
    bar->DropItem(true, false);
    EXPECT_EQ(Filter().GetActiveFilterName(), "NO FILTER");
    EXPECT_EQ(bar->GetSelectedItem(), nullptr);
    EXPECT_EQ(coin->GetObjectState(), CItem::kInBar);
    EXPECT_EQ(slot->GetItem(), coin);

    // A blocked bar gives nothing out.
    bar->AddBlocker(plain);
    bar->SelectItem(coin);
    EXPECT_EQ(bar->GetSelectedItem(), nullptr);
}

TEST_F(InventoryCarryTest, TheDragPositionFollowsTheSelectionMode) {
    const auto coin = InBar("Coin");
    coin->GetHotspotOffset() = {10.0f, 5.0f};
    input->pointer = {300.0f, 200.0f};
    const auto placed = Make<CPanel>("Placed");
    placed->SetPosition({40.0f, 70.0f});
    const struct {
        std::int32_t mode;
        bool selected;
        bool shown;
        vec2 expected;
    } cases[] = {
        {0, true, false, {290.0f, 195.0f}}, {0, false, false, {300.0f, 200.0f}},
        {1, true, false, {290.0f, 195.0f}}, {1, false, false, {300.0f, 200.0f}},
        {2, true, false, {0.0f, 0.0f}},     {2, true, true, {40.0f, 70.0f}},
        {3, true, false, {0.0f, 0.0f}},     {3, true, true, {40.0f, 70.0f}},
        {4, true, true, {0.0f, 0.0f}},      {4, false, false, {0.0f, 0.0f}},
    };
    // Mode, selection and panel are set in that order before the position is asked for. Modes 0
    // and 1 take the pointer less the hotspot offset of a carried item, 300 - 10 = 290 and 200 - 5
    // = 195, or the bare pointer when nothing is carried. Modes 2 and 3 take the place of the
    // shown panel, and mode 4 gives zero even with a panel shown.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.selected ? " selected" : "")
                                        << (c.shown ? " shown" : ""));
        bar->SetSelectionMode(c.mode);
        bar->SetSelectedItem(c.selected ? coin : nullptr);
        bar->SetDraggedItemVisible(false);
        if (c.shown) {
            bar->SetDraggedItemVisible(true);
            ASSERT_TRUE(bar->GetDragPanel());
            bar->GetDragPanel()->SetPositionAbsolute({40.0f, 70.0f});
        }
        const vec2 position = c.shown || c.mode < 2 ? bar->GetDragPosition() : vec2{};
        // Mode 2 goes on reading the panel once there is one, hidden or not, so an expected 40 is
        // where a former case left it. Mode 3 reads the highlighted widget, which hiding has
        // cleared, and gives 0 even after a mode 2 case placed the panel. That is why the expected
        // column is not used for these cases.
        if (!c.shown && c.mode >= 2) {
            // No panel made yet, or no highlighted widget remembered.
            EXPECT_EQ(bar->GetDragPosition().x, c.mode == 2 && bar->GetDragPanel() ? 40.0f : 0.0f);
            continue;
        }
        EXPECT_FLOAT_EQ(position.x, c.expected.x);
        EXPECT_FLOAT_EQ(position.y, c.expected.y);
    }
    bar->SetSelectedItem(nullptr);
}

TEST_F(InventoryCarryTest, ModeOneShowsTheItemAsTheCursorAndModeThreeHighlightsThePanel) {
    const auto coin = InBar("Coin");
    const std::shared_ptr<IProperty> icon = coin->FindProperty("Icon Image", "");
    ASSERT_TRUE(icon && icon->SetString("coin.png"));
    coin->GetHotspotOffset() = {4.0f, 6.0f};
    bar->SetSelectionMode(1);
    bar->SelectItem(coin);
    // In mode 1 the picture sits on a cursor layer of its own, with the item's hotspot offset as
    // the cursor's hot spot, and the drop must remove the layer and not leave an empty entry
    // behind.
    const SCursorDesc shown = cursor->GetCursor(CInventory::kCarriedCursorLayer);
    EXPECT_EQ(shown.name, coin->GetIcon());
    EXPECT_FLOAT_EQ(shown.hotSpot.x, 4.0f);
    bar->DropItem(true, false);
    EXPECT_EQ(cursor->layers.count(CInventory::kCarriedCursorLayer), 0u);

    bar->SetSelectionMode(3);
    bar->SelectItem(coin);
    const std::shared_ptr<CPanel> panel = bar->GetDragPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->GetName(), CInventory::kDragPanelName);
    EXPECT_EQ(panel->GetParent(), bar) << "no grabbed-item icon";
    EXPECT_TRUE(panel->IsVisibleLocal());
    EXPECT_TRUE(panel->IsNoInput());
    EXPECT_EQ(bar->GetHighlightedDragWidget(), panel);
    // The highlighted panel stays on the slot that holds the carried item.
    coin->GetInventorySlot()->SetPosition({128.0f, 16.0f});
    bar->Update(kFrameTime);
    EXPECT_FLOAT_EQ(panel->GetPositionAbsolute().x, coin->GetInventorySlot()->GetPositionAbsolute().x);
    bar->DropItem(true, false);
    EXPECT_FALSE(panel->IsVisibleLocal());
    EXPECT_EQ(bar->GetHighlightedDragWidget(), nullptr);
}

// FinishUse answers at once whether the use was good, but the notice goes through the delayed-call
// queue and can be read from the bar only after RunAll. A good use needs either the target's own
// acceptance or progress found by a probe; only a good one is reported.
TEST_F(InventoryCarryTest, FinishUseJudgesQueuesANoticeAndReportsGoodUses) {
    const auto reporter = std::make_shared<RecordingReporter>();
    core.eventReporter = reporter;
    const auto coin = InBar("Coin");
    const auto target = Make<CCarryTestTarget>("Chest");
    // The reports below end in 1000 ms, so these frames must run before the uses, and none may run
    // between the cases.
    RunFrames(64);
    const struct {
        const char* label;
        bool accepts, progresses;
        bool good;
        Names log;
    } cases[] = {
        {"accepted without a probe", true, false, true, {}},
        {"the probe finds progress", false, true, true, {"try hint (probe)"}},
        {"neither", false, false, false, {"try hint (probe)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        target->accepts = c.accepts;
        target->progresses = c.progresses;
        owner->queue->calls.clear();
        reporter->reports.clear();
        TakeLog();
        EXPECT_EQ(bar->FinishUse(target, coin), c.good);
        EXPECT_EQ(TakeLog(), c.log);
        EXPECT_FALSE(IsActionProbeMode()) << "no outer probe";
        ASSERT_EQ(owner->queue->calls.size(), 1u);
        EXPECT_EQ(owner->queue->calls[0]->GetTarget(), bar);
        EXPECT_FALSE(owner->queue->calls[0]->HasDelay()) << "delay -1: the queue's own";
        owner->queue->RunAll();
        EXPECT_EQ(bar->GetLastUseNotice().kind, 6);
        EXPECT_EQ(bar->GetLastUseNotice().code, c.good ? 1024 : 1280);
        EXPECT_EQ(bar->GetLastUseNotice().flags, 7);
        EXPECT_EQ(bar->GetLastUseNoticeItem(), coin);
        EXPECT_EQ(reporter->reports,
                  c.good ? Names{"itemgooduse " + coin->GetFullPath() + " " + hierarchy->GetName() + " 1000"} : Names{});
    }

    // Inside an outer probe the probe stays on, with what it found so far.
    target->accepts = false;
    target->progresses = false;
    // The outer probe has already found progress when FinishUse judges a use that finds none. The
    // false answer shows that the judgement rests on its own probe alone, and the two checks after
    // it that the outer one is restored with its mark.
    ActionProbeScope outer;
    MarkProgressFoundInProbe();
    EXPECT_FALSE(bar->FinishUse(target, coin));
    EXPECT_TRUE(IsActionProbeMode());
    EXPECT_TRUE(outer.ProgressFound());
}

TEST_F(InventoryCarryTest, AWrongUseDropsTheItemBackOnlyWithTheSettingOn) {
    const auto coin = InBar("Coin");
    const auto target = Make<CCarryTestTarget>("Chest");
    const auto settings = Make<CItemLogicSettings>("Item logic");
    ASSERT_EQ(CItemLogicSettings::GetCurrent(), settings.get());
    // False comes first: the coin then stays carried and the drop at the end of the loop returns
    // it, so that the second pass also begins with the coin in the bar. In the second pass the use
    // itself has put it back and that drop finds nothing carried.
    for (const bool drop : {false, true}) {
        SCOPED_TRACE(drop);
        settings->dropItemOnWrongMove = drop;
        TakeLog();
        bar->UseItemOnObject(coin, target);
        // The hint is tried inside the probe but the use carries no probe suffix, so it is the
        // real one. It runs although the use was judged wrong, and state 2 shows that the drop
        // comes after it.
        EXPECT_EQ(TakeLog(), (Names{"try hint (probe)", "use Coin state 2"}))
            << "taken out of the bar, judged, then used while still carried";
        EXPECT_EQ(bar->GetSelectedItem(), drop ? nullptr : coin);
        EXPECT_EQ(coin->GetObjectState(), drop ? CItem::kInBar : CItem::kCarried);
        bar->DropItem(true, false);
    }

    // A target without "UseOnObject" gets nothing: no judgement, no notice, no drop.
    const auto plain = Make<CGameObject>("Plain");
    owner->queue->calls.clear();
    bar->UseItemOnObject(coin, plain);
    EXPECT_TRUE(owner->queue->calls.empty());
    EXPECT_EQ(bar->GetSelectedItem(), coin);
    bar->DropItem(true, false);

    // ApplyItem of a scene object goes the same way.
    settings->dropItemOnWrongMove = false;
    TakeLog();
    target->ApplyItem(coin);
    EXPECT_EQ(TakeLog(), (Names{"try hint (probe)", "use Coin state 2"}));
    bar->DropItem(true, false);
}

TEST_F(InventoryCarryTest, AnItemThatCannotBeInTheBarIsClickedOutOfItsOwnerFirst) {
    const auto lever = Make<CItem>("Lever");
    lever->SetCollectable(false);
    const auto holder = Make<CItemBox>("Holder");
    holder->itemPattern = "Lever";
    holder->OnLoaded();
    ASSERT_TRUE(holder->InsertItem(lever));
    const auto target = Make<CCarryTestTarget>("Machine");

    // The holder's click takes the lever back onto the pointer; then the use goes on.
    TakeLog();
    bar->UseItemOnObject(lever, target);
    EXPECT_EQ(TakeLog(), (Names{"try hint (probe)", "use Lever state 2"}));
    EXPECT_EQ(bar->GetSelectedItem(), lever);
    // The use does not take a static item off the pointer, so the carry has to be ended by hand;
    // otherwise the lever would still be selected in the check on the stray item below.
    EXPECT_TRUE(bar->ReleaseNonCollectable(lever));
    EXPECT_EQ(lever->GetObjectState(), CItem::kInWorld);

    // An owner whose click does not carry the item stops the use.
    const auto stray = Make<CItem>("Stray");
    stray->SetCollectable(false);
    bar->UseItemOnObject(stray, target);
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(bar->GetSelectedItem(), nullptr);
}

TEST_F(InventoryCarryTest, HintsOnAnItemOpenTheBarEvenWithoutASlot) {
    LogEvent(bar, "OnHint");
    const auto loose = Make<CItem>("Loose");
    bar->ShowItemHint(loose);
    EXPECT_EQ(TakeLog(), Names{"OnHint"});
    EXPECT_TRUE(bar->IsCountdownRunning()) << "open for the auto-hide delay";
    bar->ShowItemHint(nullptr);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(InventoryCarryTest, TheCheatCollectVisitsConditionsBeforeActionsOnlyWithTheFlag) {
    // One slot for each of the three items, so the bad one cannot stay out just for want of room.
    for (const char* name : {"Slot 1", "Slot 2", "Slot 3"})
        Make<CInventorySlot>(name, bar);
    const auto fromAction = Make<CItem>("From action");
    const auto fromCondition = Make<CItem>("From condition");
    const auto bad = Make<CItem>("Bad");
    for (const auto& item : {fromAction, fromCondition, bad})
        LogEvent(item, "OnFlightEnd")->label = item->GetName() + " collected";
    // The action is made before the conditions, while the expected log has the condition's item
    // first. The order therefore comes from the kind of the referring object and not from the
    // order of creation.
    const auto use = Make<CUseItemAction>("Use");
    ASSERT_TRUE(use);
    use->target = fromAction;
    const auto picked = Make<CItemPickedCondition>("Picked");
    picked->item = fromCondition;
    const auto badPicked = Make<CItemPickedCondition>("Bad picked");
    badPicked->item = bad;
    badPicked->isBadItemCondition = true;

    const auto manager = std::make_shared<CProfileManager>();
    // The cheat flag follows the name of the active profile, so each switch makes a new profile
    // and activates it. An ASSERT inside a lambda leaves only the lambda; a mismatch is recorded
    // as a failure but the test body runs on.
    const auto setCheat = [&](bool on) {
        const auto profile = CreateProfileObject(manager);
        profile->SetName(on ? "r8vdnw" : "Ann");
        manager->SetActiveProfile(profile);
        ASSERT_EQ(IsCheatFlagSet(), on);
    };
    setCheat(false);
    TakeLog();
    bar->CollectAllReferencedItems();
    EXPECT_TRUE(TakeLog().empty());
    setCheat(true);
    bar->CollectAllReferencedItems();
    EXPECT_EQ(TakeLog(), (Names{"From condition collected", "From action collected"}));
    EXPECT_EQ(fromCondition->GetObjectState(), CItem::kInBar);
    EXPECT_EQ(bad->GetObjectState(), CItem::kInWorld) << "a bad-item condition names no needed item";
    // IsCheatFlagSet takes no argument and so reads shared state; switching it off again keeps the
    // flag from reaching later tests.
    setCheat(false);
}

TEST_F(InventoryCarryTest, TheSettingsCreatedLastAreCurrentUntilDestroyed) {
    EXPECT_FALSE(CItemLogicSettings::IsDropItemOnWrongMove()) << "none loaded";
    const auto a = Make<CItemLogicSettings>("A");
    a->dropItemOnWrongMove = true;
    const auto b = Make<CItemLogicSettings>("B");
    EXPECT_EQ(CItemLogicSettings::GetCurrent(), b.get());
    EXPECT_FALSE(CItemLogicSettings::IsDropItemOnWrongMove());
    // Destroying settings that are not current must leave the current pointer alone. Once B goes
    // too, the pointer has to become null, because it is a raw pointer and would otherwise dangle;
    // the setting then reads as false.
    a->Destroy();
    EXPECT_EQ(CItemLogicSettings::GetCurrent(), b.get()) << "A was not current";
    b->Destroy();
    EXPECT_EQ(CItemLogicSettings::GetCurrent(), nullptr);
    EXPECT_FALSE(CItemLogicSettings::IsDropItemOnWrongMove());
}

TEST_F(InventoryCarryTest, TheDragPanelGoesUnderTheGrabbedItemIconsParent) {
    const auto layer = Make<CPanel>("Carried layer");
    const auto icon = Make<CGrabbedItemIcon>("Icon", layer);
    ASSERT_EQ(GetGrabbedItemIcon(), icon);
    icon->OnLoaded();
    EXPECT_FALSE(icon->IsVisibleLocal());
    EXPECT_TRUE(icon->IsNoInput());
    // The panel becomes a sibling of the icon and not its child, so it does not depend on the
    // icon, which is hidden by now.
    bar->EnsureDragPanel();
    ASSERT_TRUE(bar->GetDragPanel());
    EXPECT_EQ(bar->GetDragPanel()->GetParent(), layer);

    // An icon whose hierarchy goes stops being current.
    const auto other = CreateHierarchy(false, false);
    other->SetOwner(owner);
    auto second = DynamicCast<CGrabbedItemIcon>(other->NewObjectOfClass("Second", ClassInfoOf<CGrabbedItemIcon>(), nullptr));
    ASSERT_EQ(GetGrabbedItemIcon(), second);
    // The test's own reference goes first; held longer, it would keep the icon alive through
    // Clear.
    second.reset();
    other->Clear();
    EXPECT_EQ(GetGrabbedItemIcon(), nullptr) << "the earlier icon does not come back";
}

TEST_F(InventoryCarryTest, SelectingWhileCarryingExchangesTheSlotsAndDrawsTheSlotLast) {
    const auto coin = InBar("Coin");
    const auto key = InBar("Key");
    const auto lamp = StaticItem("Lamp");
    // Both slots are kept from the start, because after the exchange each item answers with the
    // other one's slot.
    const auto coinSlot = DynamicCast<CInventorySlot>(coin->GetInventorySlot());
    const auto keySlot = DynamicCast<CInventorySlot>(key->GetInventorySlot());
    ASSERT_TRUE(coinSlot && keySlot);
    RecordingHintService hints(log);
    LogEvent(bar, "OnItemPickFromInv");

    bar->SelectItem(coin);
    EXPECT_EQ(TakeLog(), (Names{"OnItemPickFromInv", "cancel hint"}));
    EXPECT_EQ(bar->GetChildren().back(), coinSlot.get()) << "the carried item's slot is drawn last";

    // The key comes onto the pointer; the coin goes back into the bar in the key's place.
    bar->SelectItem(key);
    // After the exchange the key is on the pointer but belongs to the coin's old slot, and the
    // coin lies in the key's. The drop then returns the key to that slot, so the two have changed
    // places for good and a drop does not undo it.
    EXPECT_EQ(bar->GetSelectedItem(), key);
    EXPECT_EQ(key->GetObjectState(), CItem::kCarried);
    EXPECT_EQ(coin->GetObjectState(), CItem::kInBar);
    EXPECT_EQ(keySlot->GetItem(), coin);
    EXPECT_EQ(coinSlot->GetItem(), key);
    bar->DropItem(true, false);
    EXPECT_EQ(coinSlot->GetItem(), key);

    // Nothing changes for a hidden bar or while a static item is carried.
    ASSERT_TRUE(bar->CarryNonCollectable(lamp));
    TakeLog();
    // A carried static item has no slot to trade with, so the pick is refused without an event and
    // the coin keeps its place.
    bar->SelectItem(coin);
    EXPECT_EQ(bar->GetSelectedItem(), lamp);
    EXPECT_EQ(coin->GetObjectState(), CItem::kInBar);
    EXPECT_TRUE(TakeLog().empty());
    bar->TakeNonCollectable();
}

TEST_F(InventoryCarryTest, DroppingPutsACollectableItemBackAndHandsAStaticOneToItsSource) {
    const auto coin = InBar("Coin");
    const auto slot = DynamicCast<CInventorySlot>(coin->GetInventorySlot());
    const struct {
        bool showOnCollect;
        bool opens;
    } cases[] = {{true, true}, {false, false}};
    LogEvent(bar, "OnItemDropToInv");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.showOnCollect);
        ASSERT_TRUE(bar->FindProperty("Show on object collect", "")->SetBool(c.showOnCollect));
        bar->SelectItem(coin);
        TakeLog();
        bar->DropItem(true, false);
        EXPECT_EQ(TakeLog(), Names{"OnItemDropToInv"});
        EXPECT_EQ(slot->GetItem(), coin);
        EXPECT_EQ(coin->GetObjectState(), CItem::kInBar);
        EXPECT_FALSE(coin->IsFlying()) << "at once";
        EXPECT_EQ(bar->IsOpenAnimating(), c.opens) << "the bar opens, or closes from closed";
        // The qualified name calls the base version directly, without virtual dispatch, and stops
        // the opening so that the next case does not start with it still running.
        bar->CInventoryBase::StopAnimations();
    }

    // A static item goes back into the box it was taken from, at once with its events.
    const auto lamp = StaticItem("Lamp");
    const auto stand = Make<CItemBox>("Stand");
    stand->itemPattern = "Lamp";
    stand->OnLoaded();
    ASSERT_TRUE(stand->InsertItem(lamp));
    // Clicking the box with no item in hand puts its lamp on the pointer, which makes the stand
    // the source the drop must return to.
    stand->UseObject(nullptr);
    ASSERT_EQ(bar->GetSelectedItem(), lamp);
    LogEvent(lamp, "OnReturnedToMap");
    LogEvent(stand, "Item Returned");
    bar->DropItem(true, false);
    EXPECT_EQ(TakeLog(), (Names{"OnReturnedToMap", "Item Returned"}));
    EXPECT_EQ(stand->GetInsertedItem(), lamp);
    EXPECT_EQ(lamp->GetObjectState(), CItem::kInWorld);
    EXPECT_EQ(bar->GetSelectedItem(), nullptr);
}

TEST_F(InventoryCarryTest, InsertItemSwapsOnlyAStaticItemForTheCarriedStaticOne) {
    const auto coin = InBar("Coin");
    const auto lamp = StaticItem("Lamp");
    const auto candle = StaticItem("Candle");
    const auto stand = Make<CItemBox>("Stand");
    stand->itemPattern = "Lamp";
    stand->OnLoaded();
    ASSERT_TRUE(stand->InsertItem(lamp));

    // Refusals change nothing.
    EXPECT_FALSE(bar->InsertItem(std::shared_ptr<CItem>()));
    EXPECT_FALSE(bar->InsertItem(candle)) << "nothing carried";
    bar->SelectItem(coin);
    EXPECT_FALSE(bar->InsertItem(candle)) << "a collectable item is carried";
    EXPECT_EQ(bar->GetSelectedItem(), coin);
    bar->DropItem(true, false);
    stand->UseObject(nullptr);
    ASSERT_EQ(bar->GetSelectedItem(), lamp);
    EXPECT_EQ(stand->GetInsertedItem(), nullptr);
    EXPECT_FALSE(bar->InsertItem(coin)) << "a collectable item cannot take the place";
    EXPECT_EQ(bar->GetSelectedItem(), lamp);

    // The swap: the lamp goes back to the stand it came from, the candle comes onto the pointer.
    LogEvent(lamp, "OnReturnedToMap");
    EXPECT_TRUE(bar->InsertItem(candle));
    EXPECT_EQ(TakeLog(), Names{"OnReturnedToMap"});
    EXPECT_EQ(stand->GetInsertedItem(), lamp);
    EXPECT_EQ(lamp->GetObjectState(), CItem::kInWorld);
    EXPECT_EQ(bar->GetSelectedItem(), candle);
    EXPECT_EQ(candle->GetObjectState(), CItem::kCarried) << "carried, as every item on the pointer";
    EXPECT_EQ(Filter().GetActiveFilterName(), "3");
    // The script path reaches the same swap.
    IInventoryTarget& target = *bar;
    EXPECT_FALSE(target.InsertItem(std::shared_ptr<CHierarchyObject>(coin)));
    // Asking for the item that is already carried counts as success and leaves it on the pointer,
    // which the release after it confirms.
    EXPECT_TRUE(target.InsertItem(std::shared_ptr<CHierarchyObject>(candle))) << "the carried one itself";
    EXPECT_TRUE(bar->ReleaseNonCollectable(candle));
}

TEST_F(InventoryCarryTest, TakingAndReleasingAStaticItemEndTheCarryInPlace) {
    const auto coin = InBar("Coin");
    const auto lamp = StaticItem("Lamp");
    const auto other = StaticItem("Other");
    EXPECT_EQ(bar->TakeNonCollectable(), nullptr) << "nothing carried";
    EXPECT_FALSE(bar->ReleaseNonCollectable(lamp));
    bar->SelectItem(coin);
    EXPECT_EQ(bar->TakeNonCollectable(), nullptr) << "a collectable item stays carried";
    EXPECT_FALSE(bar->ReleaseNonCollectable(coin));
    EXPECT_EQ(bar->GetSelectedItem(), coin);
    bar->DropItem(true, false);

    // Only the row that releases another item leaves the lamp carried, so selection, state and
    // filter must all stay as they were there, while the other two rows reset all three together.
    const struct {
        const char* label;
        bool take;
        std::shared_ptr<CItem> released;
        bool ends;
    } cases[] = {
        {"take", true, nullptr, true},
        {"release the carried one", false, lamp, true},
        {"release another", false, other, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(bar->CarryNonCollectable(lamp));
        ASSERT_EQ(Filter().GetActiveFilterName(), "3");
        if (c.take)
            EXPECT_EQ(bar->TakeNonCollectable(), lamp);
        else
            EXPECT_EQ(bar->ReleaseNonCollectable(c.released), c.ends);
        EXPECT_EQ(bar->GetSelectedItem(), c.ends ? nullptr : lamp);
        EXPECT_EQ(lamp->GetObjectState(), c.ends ? CItem::kInWorld : CItem::kCarried);
        EXPECT_EQ(Filter().GetActiveFilterName(), c.ends ? "NO FILTER" : "3");
        bar->TakeNonCollectable();
    }
}

TEST_F(InventoryCarryTest, TheCarriedItemIsShownByModeAndSizedAsInItsScene) {
    const auto coin = InBar("Coin");
    ASSERT_TRUE(coin->FindProperty("Icon Image", "")->SetString("coin.png"));
    // Mode 3 without a grab target opens the bar for a collectable item; mode 2 does not.
    ASSERT_TRUE(bar->FindProperty("Show on object collect", "")->SetBool(false));
    // The collect setting is off so that a drop does not open the bar as well; an opening seen in
    // this loop can then come only from the pick.
    for (const std::int32_t mode : {2, 3}) {
        SCOPED_TRACE(mode);
        bar->SetSelectionMode(mode);
        ASSERT_FALSE(bar->IsOpenAnimating());
        bar->SelectItem(coin);
        EXPECT_EQ(bar->IsOpenAnimating(), mode == 3);
        bar->DropItem(true, false);
        bar->StopAnimations();
    }

    // Modes 0 and 3 show no cursor image; mode 1 does and nothing carried resets it.
    for (const std::int32_t mode : {0, 3}) {
        SCOPED_TRACE(mode);
        // A leftover picture is planted on the layer first. Without it an absent layer would prove
        // nothing; with it, the check shows that the pick really cleared the layer.
        cursor->SetCursor(CInventory::kCarriedCursorLayer, "stale.png", vec2{1.0f, 1.0f});
        bar->SetSelectionMode(mode);
        bar->SelectItem(coin);
        EXPECT_EQ(cursor->layers.count(CInventory::kCarriedCursorLayer), 0u);
        bar->DropItem(true, false);
    }

    // The icon takes the scale the item's object has within its scene.
    bar->SetSelectionMode(2);
    bar->SelectItem(coin);
    const std::shared_ptr<CPanel> panel = bar->GetDragPanel();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->IsVisibleLocal());
    const float width = panel->GetWidth();
    const float height = panel->GetHeight();
    bar->DropItem(true, false);
    const auto shelf = Make<CPanel>("Shelf");
    shelf->SetScale({2.0f, 2.0f});
    const auto place = Make<CItemObject>("Coin place", shelf);
    // The shelf's scale multiplies with the place's own: 2 x 0.5 = 1 across and 2 x 1.5 = 3 down.
    // The unequal factors would show width and height being mixed up, or the shelf's part being
    // left out.
    place->SetScale({0.5f, 1.5f});
    coin->SetItemObject(place);
    bar->SelectItem(coin);
    EXPECT_FLOAT_EQ(panel->GetWidth(), width * 1.0f);
    EXPECT_FLOAT_EQ(panel->GetHeight(), height * 3.0f);
    bar->DropItem(true, false);
    EXPECT_FALSE(panel->IsVisibleLocal());
}

// A grab record as the widgets input manager hands it to the grabbed widget: the offset
// from the pointer to the widget and the carried render group.
SGrabGestureEventInfo GrabAt(std::int32_t source, const vec2& position, const std::shared_ptr<CWidget>& widget) {
    SGrabGestureEventInfo gesture;
    gesture.source = source;
    gesture.kind = kGestureGrab;
    gesture.state = kGestureBegan;
    gesture.position = position;
    const vec2 place = widget->GetPositionAbsolute();
    // Leads from the pointer to the widget's position: for a slot at (100, 500) grabbed at (120,
    // 530) it is (-20, -30).
    gesture.offset = {place.x - position.x, place.y - position.y};
    gesture.renderGroup = 7;
    return gesture;
}

// In the tests below a grab from the first source puts the bar into state 1, with the item as the
// cursor picture, and one from the second into state 3, with a highlighted widget.
constexpr std::int32_t kMouse = 1;
constexpr std::int32_t kTouch = 8;

TEST_F(InventoryCarryTest, AGrabStartTakesTheItemAtTheWidgetAndPicksSilentlyAfterAFastGrab) {
    const auto coin = InBar("Coin");
    const auto slot = DynamicCast<CInventorySlot>(coin->GetInventorySlot());
    slot->SetPosition({100.0f, 500.0f});
    slot->SetWidth(64.0f);
    slot->SetHeight(64.0f);
    // The test does not clear the played sounds, so the count is a running total: 1 after the
    // first grab and still 1 after the fast one.
    const auto picks = [&] {
        const auto& sounds = owner->playedSounds;
        return std::count(sounds.begin(), sounds.end(), std::string("Item_Pick_from_Inventory"));
    };

    // By finger: the grab target is the icon, placed on the slot, and the slot keeps its group.
    SGrabGestureEventInfo gesture = GrabAt(kTouch, {120.0f, 530.0f}, slot);
    // The call writes into the record it is given. The offset, (-20, -30) before, becomes zero and
    // the render group goes from 7 to -1, so a caller must read the record again afterwards.
    bar->ItemGrabStart(gesture, slot, coin);
    ASSERT_EQ(bar->GetSelectedItem(), coin);
    EXPECT_EQ(bar->GetState(), 3);
    EXPECT_FLOAT_EQ(gesture.offset.x, 0.0f);
    EXPECT_FLOAT_EQ(gesture.offset.y, 0.0f);
    EXPECT_EQ(gesture.renderGroup, -1) << "the slot keeps its own render group";
    const std::shared_ptr<CWidget> target = bar->GetHighlightedDragWidget();
    ASSERT_TRUE(target);
    EXPECT_FLOAT_EQ(target->GetPositionAbsolute().x, 100.0f) << "at the start point";
    EXPECT_FLOAT_EQ(target->GetPositionAbsolute().y, 500.0f);
    EXPECT_EQ(picks(), 1);
    bar->DropItem(true, false);

    // A quick short drag became this grab: its pick was heard already.
    gesture = GrabAt(kMouse, {120.0f, 530.0f}, slot);
    gesture.fast = true;
    bar->ItemGrabStart(gesture, slot, coin);
    ASSERT_EQ(bar->GetSelectedItem(), coin);
    EXPECT_EQ(bar->GetState(), 1);
    EXPECT_EQ(picks(), 1) << "silent";
    bar->DropItem(true, false);

    // A mouse grab with another secondary word takes nothing.
    gesture = GrabAt(kMouse, {120.0f, 530.0f}, slot);
    gesture.endMarker = 1;
    bar->ItemGrabStart(gesture, slot, coin);
    EXPECT_EQ(bar->GetSelectedItem(), nullptr);
    EXPECT_EQ(gesture.renderGroup, 7);
}

TEST_F(InventoryCarryTest, AGrabEndingOverItsOwnWidgetHandsTheItemToTheIconUnderThePointer) {
    const auto coin = InBar("Coin");
    const auto slot = DynamicCast<CInventorySlot>(coin->GetInventorySlot());
    slot->SetPosition({100.0f, 500.0f});
    slot->SetWidth(64.0f);
    slot->SetHeight(64.0f);
    ASSERT_TRUE(coin->FindProperty("Icon Image", "")->SetString("coin.png"));
    SGrabGestureEventInfo gesture = GrabAt(kMouse, {120.0f, 530.0f}, slot);
    bar->ItemGrabStart(gesture, slot, coin);
    ASSERT_EQ(bar->GetState(), 1);
    ASSERT_EQ(cursor->NameOnLayer(CInventory::kCarriedCursorLayer), "coin.png");

    // Moves, and an end away from the slot, keep the cursor picture.
    const struct {
        std::int32_t state;
        vec2 position;
    } kept[] = {{kGestureChanged, {130.0f, 540.0f}}, {kGestureEnded, {400.0f, 200.0f}}};
    // The slot covers x 100 to 164 and y 500 to 564. The first row lies inside it but is only a
    // move, and the second ends the grab but far outside, so neither alone is enough for the
    // hand-over.
    for (const auto& k : kept) {
        gesture.state = k.state;
        gesture.position = k.position;
        bar->ItemGrabUpdate(gesture, slot);
        EXPECT_EQ(bar->GetState(), 1);
    }

    gesture.state = kGestureEnded;
    gesture.position = {140.0f, 520.0f};
    // Now both hold: the grab ends and (140, 520) lies inside the slot. The item stays selected
    // and passes from the cursor picture to the icon, with state 2 from here on.
    bar->ItemGrabUpdate(gesture, slot);
    EXPECT_EQ(bar->GetState(), 2);
    EXPECT_EQ(cursor->layers.count(CInventory::kCarriedCursorLayer), 0u) << "the icon, not the cursor";
    const std::shared_ptr<CPanel> icon = bar->GetDragPanel();
    ASSERT_TRUE(icon);
    EXPECT_TRUE(icon->IsVisibleLocal());
    EXPECT_EQ(icon->GetTextureName(), "coin.png");
    EXPECT_FLOAT_EQ(icon->GetPositionAbsolute().x, 140.0f) << "under the pointer";
    EXPECT_FLOAT_EQ(icon->GetPositionAbsolute().y, 520.0f);
    gesture.state = kGestureChanged;
    gesture.position = {300.0f, 250.0f};
    bar->ItemGrabUpdate(gesture, slot);
    EXPECT_FLOAT_EQ(icon->GetPositionAbsolute().x, 300.0f) << "and it follows";
    EXPECT_EQ(bar->GetSelectedItem(), coin);
    bar->DropItem(true, false);
    EXPECT_FALSE(icon->IsVisibleLocal());
}

TEST_F(InventoryCarryTest, AGrabReleaseDropsTheItemByItsSecondaryWordTheDropSettingsAndTheUse) {
    const auto coin = InBar("Coin");
    const auto slot = DynamicCast<CInventorySlot>(coin->GetInventorySlot());
    const auto chest = Make<CCarryTestTarget>("Chest");
    const auto zoom = DynamicCast<CHierarchyObject>(hierarchy->NewObject("Zoom", "CZoomSwitcher", nullptr));
    const auto settings = Make<CItemLogicSettings>("Item logic");
    ASSERT_TRUE(chest && zoom && settings);
    ASSERT_TRUE(bar->FindProperty("Show on object collect", "")->SetBool(false));
    const auto flights = Make<CPanel>("Flights");
    ASSERT_TRUE(bar->FindProperty("Item Flight Root", "")->SetGuid(flights->GetGuid()));
    enum Target { kNothing, kRefusing, kAccepting, kZoom };
    // The rules the rows pin down: a press drops the item whatever the two settings say, except by
    // word 3 on a zoom switcher. For a grab, word 1 or nothing hit drops it when dropping is
    // allowed, a refused use needs both settings on, an accepted use keeps it, and word 3 keeps it
    // even with both on.
    const struct {
        const char* label;
        std::int32_t kind;
        std::int32_t word;
        Target target;
        bool canDrop;
        bool dropOnWrongMove;
        bool dropped;
    } cases[] = {
        {"a press on an object", kGesturePress, 0, kRefusing, false, false, true},
        {"a press on a zoom switcher by finger", kGesturePress, 3, kZoom, false, false, false},
        {"a press on a zoom switcher by another word", kGesturePress, 0, kZoom, false, false, true},
        {"a press on an object by finger", kGesturePress, 3, kRefusing, false, false, true},
        {"word 1", kGestureGrab, 1, kRefusing, true, false, true},
        {"word 1 without dropping", kGestureGrab, 1, kRefusing, false, true, false},
        {"a refused use", kGestureGrab, 0, kRefusing, true, true, true},
        {"a refused use, wrong moves kept", kGestureGrab, 0, kRefusing, true, false, false},
        {"a refused use without dropping", kGestureGrab, 0, kRefusing, false, true, false},
        {"an accepted use", kGestureGrab, 0, kAccepting, true, true, false},
        {"nothing hit", kGestureGrab, 0, kNothing, true, false, true},
        {"nothing hit without dropping", kGestureGrab, 0, kNothing, false, false, false},
        {"word 3", kGestureGrab, 3, kRefusing, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        bar->SetPlayerCanDropItem(c.canDrop);
        settings->dropItemOnWrongMove = c.dropOnWrongMove;
        chest->accepts = c.target == kAccepting;
        SGrabGestureEventInfo gesture = GrabAt(kTouch, {10.0f, 10.0f}, slot);
        gesture.kind = c.kind;
        bar->ItemGrabStart(gesture, slot, coin);
        ASSERT_EQ(bar->GetSelectedItem(), coin);
        TakeLog();
        gesture.state = kGestureEnded;
        // Away from the slot, which would take the coin back itself.
        gesture.position = {900.0f, 700.0f};
        // Written only now, after the start: a secondary word of 1 at the start makes a mouse grab
        // take nothing, as an earlier test shows.
        gesture.endMarker = c.word;
        gesture.dropTarget = c.target == kNothing ? nullptr : c.target == kZoom ? zoom : chest;
        bar->ItemGrabEnd(gesture, slot);
        const Names log = TakeLog();
        const bool used = std::find(log.begin(), log.end(), "use Coin state 2") != log.end();
        // Word 3 uses the item on the target although the item is then kept, while word 1 does not
        // reach the target. The zoom switcher is hit but the item is not used on it.
        EXPECT_EQ(used, (c.word == 0 || c.word == 3) && c.target != kNothing && c.target != kZoom);
        EXPECT_EQ(bar->GetSelectedItem(), c.dropped ? nullptr : coin);
        EXPECT_EQ(gesture.keepGrabbing, !c.dropped) << "a kept item keeps the grab";
        if (c.dropped)
            EXPECT_EQ(coin->IsFlying(), !(c.kind == kGesturePress)) << "a finger's press drops at once";
        bar->DropItem(true, false);
        // The bound turns a flight that does not land into a failed assertion instead of an
        // endless loop; the next row needs the coin back in its slot.
        for (int frame = 0; frame < 600 && coin->IsFlying(); ++frame)
            RunFrames(1);
        ASSERT_FALSE(coin->IsFlying());
    }
}

TEST_F(InventoryCarryTest, ADropCancelsThePointerCaptureOfAGrabUnlessAskedToKeepIt) {
    // The bar was made in SetUp with the former input in place, so the test relies on the bar
    // asking core for the input at the time of the drop. The fixture's pointer and core's are
    // replaced together to stay the same object.
    const auto manager = std::make_shared<RecordingWidgetsInputManager>();
    input = std::make_shared<FakeInput>(manager);
    core.input = input;
    const auto coin = InBar("Coin");
    for (const std::int32_t mode : {0, 1, 2, 3}) {
        for (const bool keep : {false, true}) {
            SCOPED_TRACE(std::to_string(mode) + (keep ? " keep" : ""));
            bar->SetSelectionMode(mode);
            bar->SelectItem(coin);
            ASSERT_EQ(bar->GetSelectedItem(), coin);
            manager->cancelRequests = 0;
            bar->DropItem(true, keep);
            EXPECT_EQ(manager->cancelRequests, (mode == 1 || mode == 3) && !keep ? 1 : 0);
            bar->StopAnimations();
        }
    }
    // A cancelled drag keeps it.
    bar->SetSelectionMode(1);
    bar->SelectItem(coin);
    manager->cancelRequests = 0;
    SDragGestureEventInfo drag;
    bar->ItemDragCancel(drag);
    EXPECT_EQ(bar->GetSelectedItem(), nullptr);
    EXPECT_EQ(manager->cancelRequests, 0);
}

TEST_F(InventoryCarryTest, TheIconOfAnItemWithoutAPictureKeepsItsSizeFromCarryToCarry) {
    const auto coin = InBar("Coin");
    ASSERT_TRUE(coin->FindProperty("Icon Image", "")->SetString("no such picture.png"));
    const auto shelf = Make<CPanel>("Shelf");
    const auto place = Make<CItemObject>("Coin place", shelf);
    place->SetScale({2.0f, 0.5f});
    coin->SetItemObject(place);
    bar->SetSelectionMode(2);
    // The panel is made ahead of the first carry so that it can be given a size of its own; with
    // no picture to take a size from, this 40 x 30 is the base.
    bar->EnsureDragPanel();
    const std::shared_ptr<CPanel> icon = bar->GetDragPanel();
    ASSERT_TRUE(icon);
    icon->SetWidth(40.0f);
    icon->SetHeight(30.0f);
    // Each showing must scale the base and not the last result: 40 x 2 = 80 and 30 x 0.5 = 15.
    // Scaling what is there already would give 160 and 7.5 at the second showing, which comes
    // within the first carry.
    for (int carry = 0; carry < 3; ++carry) {
        SCOPED_TRACE(carry);
        bar->SelectItem(coin);
        // Shown again within the carry, as the hand-over to the icon does.
        bar->SetDraggedItemVisible(true);
        EXPECT_FLOAT_EQ(icon->GetWidth(), 80.0f);
        EXPECT_FLOAT_EQ(icon->GetHeight(), 15.0f);
        bar->DropItem(true, false);
    }
}

class GrabbedItemIconEditorTest : public GameKit {
protected:
    GrabbedItemIconEditorTest() : GameKit(HierarchyKind::Editor) {}
};

TEST_F(GrabbedItemIconEditorTest, StaysVisibleAndTakesInputInTheEditor) {
    const auto icon = Make<CGrabbedItemIcon>("Icon");
    // The same call hides the icon and turns off its input in a game hierarchy; here it must leave
    // both alone, so that the icon can still be seen and clicked in the editor.
    icon->OnLoaded();
    EXPECT_TRUE(icon->IsVisibleLocal());
    EXPECT_FALSE(icon->IsNoInput());
}

} // namespace
} // namespace inventory_carry
} // namespace Velto::Test
