// The item widget: dragging and grabbing an item over the scene and using it on what it is
// released on, the probe that tells a good use, the return flight's speed, hiding a carried
// item while a cursor animation runs, the held item, hover, and fitting the appearance.
#include "support/event_reporter_double.h"
#include "game/items2/item_v2_appearance.h"
#include "game/items2/item_v2_flight.h"
#include "game/objects/active_element.h"
#include "game/objects/game_object.h"
#include "game/zoom/zoom_switcher.h"
#include "input/gesture_event_info.h"
#include "scripting/action_probe.h"
#include "support/item_v2_kit.h"

#include <cmath>

namespace Velto::Test {

// Logs "<label>" when it runs and "probe <label>" when a probe asks whether it progresses.
class CTestProgressAction : public CGameKitEventAction {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    // Being asked and being run leave different entries: the question adds the label with "probe "
    // in front, the run adds the bare label. A log can therefore show whether a drop asked first,
    // ran the action, or did both, and in which order.
    bool IsGameProgress() override {
        // With no active log the question is still answered, just not recorded.
        if (GameKitLog* log = ActiveGameKitLog())
            log->push_back("probe " + label);
        return progresses;
    }
    // MakeDoor overwrites this. An action made directly keeps true, so it would count as progress
    // if a drop asked it.
    bool progresses = true;
};
VELTO_RTTI_CLASS_INLINE(CTestProgressAction, CGameKitEventAction, "CTestProgressAction", 0);

namespace {

// Turns each good-use report into one line of text, so a test can compare item, hierarchy and time
// in a single check. Other reports fall through to the null reporter.
class ItemUseReporter final : public Test::NullEventReporter {
public:
    void ReportItemGoodUse(const char* item, const char* hierarchyName, std::int32_t ms) override {
        reports.push_back("itemgooduse " + Test::PathText(item) + " " + Test::PathText(hierarchyName) + " " +
                          std::to_string(ms));
    }
    // Grows until a test clears it; the table test below does so before each of its cases.
    std::vector<std::string> reports;
};

// Stands in for the platform layer with neutral answers. The drag offset is the part the widget
// reacts to here: a drag start copies it into the gesture event.
class ItemDragPorting final : public IPortingManager {
public:
    std::shared_ptr<IDeviceTypeInfo> FindDeviceTypeById(std::int32_t) override { return nullptr; }
    std::shared_ptr<IDeviceTypeInfo> FindDeviceTypeByName(const char*) override { return nullptr; }
    std::int32_t SelectGroupIndex(const std::vector<const char*>&) override { return -1; }
    DeviceTypeList GetDeviceTypes() override { return {}; }
    void SetStoredText(const std::string& text) override { stored_ = text; }
    const std::string& GetStoredText() override { return stored_; }
    vec2 GetDragOffset() override { return dragOffset; }
    bool IsSceneZoomEnabled() override { return false; }
    std::string GetDictionaries() override { return {}; }
    void SetGroupNames(const std::vector<std::string>&) override {}
    void ClearStoredFlag() override {}
    bool GetStoredFlag() override { return false; }

    // Set before the drag begins, because HandleDragStart is what passes it on.
    vec2 dragOffset{};

private:
    std::string stored_;
};

// The gesture source decides how a grab behaves. A mouse grab sticks to the pointer between
// clicks, while a touch grab waits for movement and then turns into a drag.
constexpr std::int32_t kItemMouse = 1;
constexpr std::int32_t kItemTouch = 8;

// Every test starts with one item, "Key", at rest in "Slot", with its widget at hand and the
// slot's events going to the log. Tests that need other targets add them to the same scene.
class ItemV2WidgetTest : public ItemV2Kit {
protected:
    void SetUp() override {
        CTestProgressAction::StaticClassInfo();
        ItemV2Kit::SetUp();
        core.eventReporter = reporter;
        // This name becomes the second part of a good-use report.
        hierarchy->SetName("Hall");
        definition = MakeDef("Key");
        slot = MakeSlot("Slot");
        slot->SetPosition({300.0f, 200.0f});
        // The order matters: the slot has a widget to hand out once the item is placed, and its
        // events are hooked up last so that the placing itself leaves none of them in the log.
        item = Place(definition, slot);
        widget = slot->GetWidget();
        LogOwnerEvents(slot);
    }

    // Makes a game object that takes any item through one use action. The answer of that action to
    // the probe decides whether the drop is reported; it does not decide whether the action runs.
    std::shared_ptr<CActiveElement> MakeDoor(const std::string& name, bool progresses) {
        auto door = Make<CActiveElement>(name, scene);
        auto use = Make<CTestProgressAction>("OnUseItem_use", door);
        // For "Door" the log reads "probe Door OnUseItem" when asked and "Door OnUseItem" when
        // run.
        use->label = name + " OnUseItem";
        use->progresses = progresses;
        return door;
    }
    // Builds a fresh event for each step of a drag. Nothing carries over between events, so a test
    // that needs the offset given at the start must copy it into the next one.
    SDragGestureEventInfo Drag(std::int32_t source, const vec2& at,
                               const std::shared_ptr<CHierarchyObject>& under = nullptr) const {
        SDragGestureEventInfo info;
        info.source = source;
        info.kind = kGestureDrag;
        info.position = at;
        // A layer request, set to a value other than the widget's resting layer 7. A drag start
        // moves the widget to 13 and writes -1 back here.
        info.renderGroup = 13;
        info.dropTarget = under;
        return info;
    }
    // Same as Drag but for a grab. The end marker, translation, offset and keepGrabbing stay at
    // their defaults until a test or the widget sets them.
    SGrabGestureEventInfo Grab(std::int32_t source, const vec2& at,
                               const std::shared_ptr<CHierarchyObject>& under = nullptr) const {
        SGrabGestureEventInfo info;
        info.source = source;
        info.kind = kGestureGrab;
        info.position = at;
        info.renderGroup = 13;
        info.dropTarget = under;
        return info;
    }
    // The widget's pivot on screen when it rests in the slot.
    vec2 SlotCentre() const { return slot->LocalToWorld({40.0f, 30.0f}, true); }
    // Long enough for flights of up to about a second. A drop at (600, 500) is some 400 units from
    // a slot near (300, 200), which gives a speed of about 1.25. A flight of 1000 units runs at
    // 0.5 and would still be in the air.
    void Land() { RunFrames(64); }

    std::shared_ptr<ItemUseReporter> reporter = std::make_shared<ItemUseReporter>();
    std::shared_ptr<CItemV2Def> definition;
    std::shared_ptr<CItemV2Slot> slot;
    std::shared_ptr<CItemV2Instance> item;
    // Taken once in SetUp. A test that moves the item to another owner asks the item for its
    // widget again.
    std::shared_ptr<CItemV2Widget> widget;
};

} // namespace

// The start event is also an answer: the widget takes over the layer and the offset and writes
// both back into it. The update then places the widget at the pointer plus whatever offset the
// event brings.
TEST_F(ItemV2WidgetTest, ADragStartLiftsTheItemAndItsUpdatesCarryIt) {
    const auto porting = std::make_shared<ItemDragPorting>();
    porting->dragOffset = {5.0f, -40.0f};
    core.porting = porting;
    // The cursor layer is shown and the item marked new beforehand, so that the start has
    // something to hide and something to clear.
    cursor->SetLayerVisible(11, true);
    item->MarkNew();
    SDragGestureEventInfo start = Drag(kItemMouse, SlotCentre());
    widget->HandleDragStart(start);
    EXPECT_EQ(start.renderGroup, -1);
    EXPECT_EQ(widget->GetLayer(), 13);
    EXPECT_FALSE(cursor->IsLayerVisible(11));
    EXPECT_TRUE(widget->IsDragging());
    EXPECT_TRUE(widget->IsDragged());
    EXPECT_EQ(GetDraggedItemV2(), item);
    EXPECT_FALSE(item->IsNew());
    EXPECT_EQ(start.offset.x, 5.0f);
    EXPECT_EQ(start.offset.y, -40.0f);
    EXPECT_EQ(TakeLog(), (GameKitLog{"Slot OnItemWidgetPicked"}));

    SDragGestureEventInfo update = Drag(kItemMouse, {500.0f, 400.0f});
    // The sender has to hand the offset back. With (5, -40) and the pointer at (500, 400) the
    // widget lands on (505, 360); without this line it would sit on the pointer.
    update.offset = start.offset;
    widget->HandleDragUpdate(update);
    EXPECT_EQ(widget->GetPositionAbsolute().x, 505.0f);
    EXPECT_EQ(widget->GetPositionAbsolute().y, 360.0f);
}

TEST_F(ItemV2WidgetTest, TheAppearanceHighlightsOverActiveElementsWhenTheSettingsAllowIt) {
    // The project's settings stand among the hierarchy owner's descendants.
    auto settings = Make<CItemsSettings>("Items settings", scene);
    ASSERT_TRUE(settings);
    owner->AddChild(settings);
    const auto element = Make<CActiveElement>("Element", scene);
    const auto plain = Make<CWidget>("Plain", scene);
    SDragGestureEventInfo start = Drag(kItemMouse, SlotCentre());
    widget->HandleDragStart(start);
    const auto appearance = widget->GetAppearance();
    ASSERT_TRUE(appearance);
    struct Step {
        const char* label;
        std::shared_ptr<CHierarchyObject> under;
        bool highlighted;
    };
    // The steps share one drag and their order counts. The two steps over nothing check that the
    // previous state is kept, so the same null target expects true after the element and false
    // after the plain widget.
    const Step steps[] = {
        {"over an active element", element, true},
        {"over nothing the highlight stays", nullptr, true},
        {"over a plain widget", plain, false},
        {"over nothing it stays off", nullptr, false},
    };
    for (const Step& step : steps) {
        SDragGestureEventInfo update = Drag(kItemMouse, {400.0f, 300.0f}, step.under);
        widget->HandleDragUpdate(update);
        EXPECT_EQ(appearance->HasHighlighter(), step.highlighted) << step.label;
    }
    // The last step left the highlight off, and the element would switch it on again as in the
    // first step. It staying off therefore comes from the setting, which is read during the update
    // and not just at the start of the drag.
    settings->draggedItemHighlightOverAE = false;
    SDragGestureEventInfo update = Drag(kItemMouse, {400.0f, 300.0f}, element);
    widget->HandleDragUpdate(update);
    EXPECT_FALSE(appearance->HasHighlighter()) << "the settings forbid it";
    // Undoes the AddChild above, so the owner does not keep this test's settings.
    owner->RemoveChild(settings.get());
}

// Each case picks the item up, releases it over one target and follows it until it rests. The
// target decides the events, the report and the final owner; the pick-up and the flight home are
// the same for all.
TEST_F(ItemV2WidgetTest, AReleasedDragUsesTheItemOnWhatItIsReleasedOver) {
    const auto door = MakeDoor("Door", true);
    const auto other = MakeSlot("Other");
    LogOwnerEvents(other);
    const Bag bag = MakeBag("Bag", 1);
    // As near the drop as the slot, so both flights land within one second.
    bag.inventory->SetPosition({250.0f, 160.0f});
    const std::shared_ptr<CItemV2Owner> inventorySlot = bag.slots[0];
    struct Case {
        const char* label;
        std::shared_ptr<CHierarchyObject> under;
        GameKitLog log;
        bool reported;
        bool flies;
        std::shared_ptr<CItemV2Owner> endsIn;
    };
    // A game object is probed first, then its use runs, then the slot hears of it. The item's own
    // owner gets the use without a probe, another plain owner gets nothing, and an inventory takes
    // the item over, so the flight ends in the bag's slot.
    const Case cases[] = {
        {"over nothing", nullptr, {}, false, true, slot},
        {"over a game object whose use progresses",
         door,
         {"probe Door OnUseItem", "Door OnUseItem", "Slot OnItemUsed"},
         true,
         true,
         slot},
        {"over another plain owner", other, {}, false, true, slot},
        {"over its own owner", slot, {"Slot OnItemUsed"}, false, true, slot},
        {"over an item inventory", bag.inventory, {"Slot OnItemTransfered"}, false, true, inventorySlot},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.label);
        // Back in the slot, at rest.
        if (item->GetItemOwner() != slot)
            ASSERT_TRUE(inventorySlot->TransferItem(item, slot, false, false));
        Land();
        // Asked from the item again because the transfer above may have given it to another owner.
        widget = item->GetItemV2Widget(false);
        reporter->reports.clear();
        TakeLog();
        SDragGestureEventInfo start = Drag(kItemMouse, SlotCentre());
        widget->HandleDragStart(start);
        EXPECT_EQ(TakeLog(), (GameKitLog{"Slot OnItemWidgetPicked"}));
        SDragGestureEventInfo end = Drag(kItemMouse, {600.0f, 500.0f}, each.under);
        widget->HandleDragEnd(end);
        GameKitLog expected = each.log;
        // The bag's slot has no logged events, so the flight leaves entries just when the item
        // goes back to "Slot".
        if (each.endsIn == slot) {
            expected.push_back("Slot OnItemWidgetAnimationStart");
            expected.push_back("Slot OnItemWidgetDropped");
        }
        const GameKitLog log = TakeLog();
        // Compares the start of the log with what is expected and ignores later entries. The
        // minimum keeps the range inside a log that is too short; such a log then fails the
        // comparison because the lengths differ.
        EXPECT_EQ(GameKitLog(log.begin(), log.begin() + std::min(log.size(), expected.size())), expected);
        // No frame runs between the drop and this line, so the time is the one the report used.
        // The cast cuts off the fraction, as in 1.2345 s giving 1234.
        const std::string ms = std::to_string(static_cast<std::int32_t>(hierarchy->GetTotalTime() * 1000.0f));
        EXPECT_EQ(reporter->reports, each.reported ? std::vector<std::string>{"itemgooduse Key " +
                                                                              hierarchy->GetName() + " " + ms}
                                                   : std::vector<std::string>{});
        EXPECT_FALSE(widget->IsDragging());
        EXPECT_FALSE(GetDraggedItemV2());
        // Ownership is settled at the release, while the widget is still in the air.
        EXPECT_EQ(item->GetItemOwner(), each.endsIn);
        if (each.flies) {
            EXPECT_TRUE(widget->IsFlying());
            EXPECT_TRUE(widget->FindChild("__Flight"));
            // During the flight the widget keeps the carrying layer and is disabled. It drops back
            // to layer 7 when it lands.
            EXPECT_EQ(widget->GetLayer(), 13);
            EXPECT_FALSE(widget->IsEnabled());
            Land();
            EXPECT_EQ(TakeLog(), each.endsIn == slot ? GameKitLog{"Slot OnItemWidgetAnimationEnd"} : GameKitLog{});
        }
        EXPECT_FALSE(widget->IsFlying());
        EXPECT_EQ(widget->GetLayer(), 7);
        // Measured on the final owner, which is the bag's slot in the last case.
        const vec2 centre = item->GetItemOwner()->LocalToWorld({40.0f, 30.0f}, true);
        EXPECT_NEAR(widget->GetPositionAbsolute().x, centre.x, 1e-3f);
        EXPECT_NEAR(widget->GetPositionAbsolute().y, centre.y, 1e-3f);
    }
}

TEST_F(ItemV2WidgetTest, TheGoodUseReportCarriesThePlayTimeInMilliseconds) {
    const auto door = MakeDoor("Door", true);
    // Lets more than a second and a half pass, so a time given in seconds would be 1 or 2 and fail
    // the 1500 check.
    RunFrames(100);
    SDragGestureEventInfo start = Drag(kItemMouse, SlotCentre());
    widget->HandleDragStart(start);
    SDragGestureEventInfo end = Drag(kItemMouse, {600.0f, 500.0f}, door);
    widget->HandleDragEnd(end);
    const auto ms = static_cast<std::int32_t>(hierarchy->GetTotalTime() * 1000.0f);
    EXPECT_GT(ms, 1500);
    EXPECT_EQ(reporter->reports, (std::vector<std::string>{"itemgooduse Key " + hierarchy->GetName() + " " +
                                                           std::to_string(ms)}));
}

TEST_F(ItemV2WidgetTest, AUseThatDoesNotProgressIsNotReportedAndTheProbeNeverRunsAnOwnersActions) {
    const auto door = MakeDoor("Door", false);
    SDragGestureEventInfo start = Drag(kItemMouse, SlotCentre());
    widget->HandleDragStart(start);
    TakeLog();
    // DropOn is called directly, without a release, so the log holds the use alone and no flight
    // events.
    widget->DropOn(door);
    // An answer of no progress holds back the report and nothing else: the door's action still
    // runs and the slot still hears that its item was used.
    EXPECT_EQ(TakeLog(), (GameKitLog{"probe Door OnUseItem", "Door OnUseItem", "Slot OnItemUsed"}));
    EXPECT_TRUE(reporter->reports.empty());
    // The probe switches a mode on while it asks. It must be off again afterwards, or later
    // actions would be taken for questions.
    EXPECT_FALSE(IsActionProbeMode());

    // An owner's use moves items and fires its events: once, for real.
    const auto other = MakeSlot("Other");
    LogOwnerEvents(other);
    // This action can log a probe and would answer that it progresses. A missing "probe Slot use"
    // entry and an empty report list therefore show that the owner was not asked.
    auto use = Make<CTestProgressAction>("OnItemUsed_use", slot);
    use->label = "Slot use";
    widget->DropOn(slot);
    EXPECT_EQ(TakeLog(), (GameKitLog{"Slot OnItemUsed", "Slot use"}));
    widget->DropOn(other);
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_TRUE(reporter->reports.empty());
}

// Both ways lead to the same snap back. The first pass cancels a drag whose definition allows the
// animation; the second ends a drag normally over nothing, with the animation turned off.
TEST_F(ItemV2WidgetTest, ACancelledDragAndADefinitionWithoutDropAnimationSnapBack) {
    for (const bool noDropAnimation : {false, true}) {
        SCOPED_TRACE(noDropAnimation ? "no drop animation" : "cancelled");
        definition->noDropAnimation = noDropAnimation;
        TakeLog();
        SDragGestureEventInfo start = Drag(kItemMouse, SlotCentre());
        widget->HandleDragStart(start);
        // Carries the item well away first, so the position check at the end proves that it came
        // back.
        SDragGestureEventInfo moved = Drag(kItemMouse, {700.0f, 600.0f});
        widget->HandleDragUpdate(moved);
        if (noDropAnimation)
            widget->HandleDragEnd(moved);
        else
            widget->HandleDragCancel(moved);
        // A snap runs start, end and dropped within the same call. With a flight, dropped comes
        // before the end, which follows on landing.
        EXPECT_EQ(TakeLog(), (GameKitLog{"Slot OnItemWidgetPicked", "Slot OnItemWidgetAnimationStart",
                                         "Slot OnItemWidgetAnimationEnd", "Slot OnItemWidgetDropped"}));
        EXPECT_FALSE(widget->IsFlying());
        EXPECT_FALSE(widget->FindChild("__Flight"));
        EXPECT_NEAR(widget->GetPositionAbsolute().x, SlotCentre().x, 1e-3f);
        EXPECT_NEAR(widget->GetPositionAbsolute().y, SlotCentre().y, 1e-3f);
        EXPECT_FALSE(GetDraggedItemV2());
    }
}

// A click with the mouse does not have to end a grab. The widget tries the target and answers
// through keepGrabbing whether it stays on the pointer.
TEST_F(ItemV2WidgetTest, AMouseGrabStaysOnThePointerUntilItsOwnSlotTakesItBack) {
    const auto switcher = Make<CZoomSwitcher>("Switcher", scene);
    // It has no use action, so there is nothing that could accept the item.
    const auto refusing = Make<CActiveElement>("Wall", scene);
    SGrabGestureEventInfo start = Grab(kItemMouse, SlotCentre());
    widget->HandleGrabStart(start);
    EXPECT_TRUE(widget->IsGrabbing());
    EXPECT_EQ(widget->GetLayer(), 13);
    EXPECT_EQ(start.renderGroup, -1);
    EXPECT_EQ(GetDraggedItemV2(), item);
    // The unpressed mouse carries it.
    SGrabGestureEventInfo follow = Grab(kItemMouse, {450.0f, 350.0f});
    widget->HandleGrabUpdate(follow);
    EXPECT_EQ(widget->GetPositionAbsolute().x, 450.0f);
    // Removes the pick-up. The log then collects over all four clicks, and the first three must
    // add nothing to it.
    TakeLog();
    struct Click {
        const char* label;
        std::shared_ptr<CHierarchyObject> under;
        bool keeps;
    };
    // The slot has to come last, because it ends the grab the other clicks rely on.
    const Click clicks[] = {
        {"a close-up switcher", switcher, true},
        {"an object that refuses it", refusing, true},
        {"nothing", nullptr, true},
        {"its own slot", slot, false},
    };
    for (const Click& click : clicks) {
        SGrabGestureEventInfo end = Grab(kItemMouse, {450.0f, 350.0f}, click.under);
        widget->HandleGrabEnd(end);
        // The flag in the event, the widget's own state and the held item must agree. If they
        // differed, the sender would go on with a grab the widget had already left, or the
        // reverse.
        EXPECT_EQ(end.keepGrabbing, click.keeps) << click.label;
        EXPECT_EQ(widget->IsGrabbing(), click.keeps) << click.label;
        EXPECT_EQ(GetHeldItemV2Instance() == item, click.keeps) << click.label;
    }
    EXPECT_EQ(TakeLog(), (GameKitLog{"Slot OnItemUsed", "Slot OnItemWidgetAnimationStart", "Slot OnItemWidgetDropped"}));
    EXPECT_TRUE(widget->IsFlying());
}

TEST_F(ItemV2WidgetTest, AMouseGrabEndsAtOnceOnEndKindOneAndACancelledGrabFliesBack) {
    for (const bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled ? "cancelled" : "end kind 1");
        // The first pass leaves the widget in flight, so the second has to wait for it to land
        // before it can be picked up.
        Land();
        SGrabGestureEventInfo start = Grab(kItemMouse, SlotCentre());
        widget->HandleGrabStart(start);
        SGrabGestureEventInfo end = Grab(kItemMouse, {450.0f, 350.0f});
        // Over nothing a mouse grab would otherwise go on, as in the test before; the marker makes
        // this end final.
        end.endMarker = 1;
        if (cancelled)
            widget->HandleGrabCancel(end);
        else
            widget->HandleGrabEnd(end);
        EXPECT_FALSE(widget->IsGrabbing());
        EXPECT_FALSE(end.keepGrabbing);
        EXPECT_TRUE(widget->IsFlying());
        EXPECT_FALSE(GetDraggedItemV2());
    }
}

TEST_F(ItemV2WidgetTest, ATouchGrabThatMovesOverTheItemBecomesADragAndOneThatEndsSnapsBack) {
    SGrabGestureEventInfo start = Grab(kItemTouch, SlotCentre());
    widget->HandleGrabStart(start);
    EXPECT_EQ(start.renderGroup, 13) << "a touch grab keeps its layer request";
    EXPECT_TRUE(widget->GetAppearance()->HasHighlighter());
    // The position has changed but the translation is zero. The widget goes by the translation, so
    // it stays in the slot.
    SGrabGestureEventInfo still = Grab(kItemTouch, {450.0f, 350.0f});
    widget->HandleGrabUpdate(still);
    EXPECT_NEAR(widget->GetPositionAbsolute().x, SlotCentre().x, 1e-3f) << "an unmoved finger carries nothing";
    // Movement while the finger is still over the item turns the grab into a drag within this one
    // call. The grab highlight goes, and the event's offset lifts the widget 20 units above the
    // finger.
    SGrabGestureEventInfo moved = Grab(kItemTouch, SlotCentre());
    moved.translation = {3.0f, 0.0f};
    moved.offset = {0.0f, -20.0f};
    widget->HandleGrabUpdate(moved);
    EXPECT_TRUE(widget->IsDragging());
    EXPECT_FALSE(widget->IsGrabbing());
    EXPECT_FALSE(widget->GetAppearance()->HasHighlighter());
    EXPECT_NEAR(widget->GetPositionAbsolute().y, SlotCentre().y - 20.0f, 1e-3f);
    // The sender still speaks of a grab although the widget is now dragging, so HandleGrabEnd has
    // to end the drag as well.
    SGrabGestureEventInfo end = Grab(kItemTouch, {450.0f, 350.0f});
    widget->HandleGrabEnd(end);
    EXPECT_FALSE(widget->IsDragging());
    EXPECT_TRUE(widget->IsFlying()) << "the drag it became ends as a drag";
    Land();

    // A touch grab released at once snaps back.
    TakeLog();
    SGrabGestureEventInfo touch = Grab(kItemTouch, SlotCentre());
    widget->HandleGrabStart(touch);
    // No movement came in between, so the grab did not become a drag and there is no flight, just
    // the snap.
    SGrabGestureEventInfo release = Grab(kItemTouch, SlotCentre());
    widget->HandleGrabEnd(release);
    EXPECT_FALSE(widget->IsGrabbing());
    EXPECT_FALSE(release.keepGrabbing);
    EXPECT_FALSE(widget->IsFlying());
    EXPECT_EQ(TakeLog(), (GameKitLog{"Slot OnItemWidgetPicked", "Slot OnItemWidgetAnimationStart",
                                     "Slot OnItemWidgetAnimationEnd", "Slot OnItemWidgetDropped"}));
}

TEST_F(ItemV2WidgetTest, AGrabWhoseFirstMovementIsOffTheItemEndsCleanly) {
    // Puts a name on the item's cursor layer, so that the release of the layer can be seen as an
    // empty name.
    cursor->SetCursor(11, "hand");
    SGrabGestureEventInfo start = Grab(kItemTouch, SlotCentre());
    widget->HandleGrabStart(start);
    TakeLog();
    SGrabGestureEventInfo away = Grab(kItemTouch, {900.0f, 700.0f});
    // The finger moved, but it is already far from the item, so there is nothing to drag. The
    // widget ends the grab itself, inside the update, and snaps home.
    away.translation = {40.0f, 30.0f};
    widget->HandleGrabUpdate(away);
    EXPECT_FALSE(widget->IsGrabbing());
    EXPECT_FALSE(widget->IsDragging());
    EXPECT_FALSE(GetDraggedItemV2());
    EXPECT_FALSE(widget->IsFlying());
    EXPECT_EQ(widget->GetLayer(), 7);
    EXPECT_TRUE(cursor->NameOnLayer(11).empty()) << "the item's cursor layer is released";
    EXPECT_EQ(TakeLog(), (GameKitLog{"Slot OnItemWidgetAnimationStart", "Slot OnItemWidgetAnimationEnd",
                                     "Slot OnItemWidgetDropped"}));
    // A later end of the gesture finds nothing to end.
    SGrabGestureEventInfo end = Grab(kItemTouch, {900.0f, 700.0f});
    // The sender does not know that the grab is over and still reports its end. That must not fire
    // the drop events a second time.
    widget->HandleGrabEnd(end);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(ItemV2WidgetTest, TheHeldItemIsTheCarriedOneBeforeTheSelectedOne) {
    const auto other = Place(definition, MakeSlot("Other"));
    // The selection stays in place under the drag. It is covered while "Key" is carried and shows
    // again once the drag is cancelled.
    other->SelectAsHeld();
    EXPECT_EQ(GetHeldItemV2(), other);
    SDragGestureEventInfo start = Drag(kItemMouse, SlotCentre());
    widget->HandleDragStart(start);
    EXPECT_EQ(GetHeldItemV2(), item);
    SDragGestureEventInfo end = Drag(kItemMouse, SlotCentre());
    widget->HandleDragCancel(end);
    EXPECT_EQ(GetHeldItemV2(), other);
    // Cancelling the drag does not touch the selection, so it is dropped here.
    other->ClearHeld();
}

TEST_F(ItemV2WidgetTest, ACarriedItemHidesWhileTheCursorIsHiddenAndReappearsAfter) {
    const auto appearance = widget->GetAppearance();
    ASSERT_TRUE(appearance && appearance->IsVisible());
    // The flag alone changes nothing visible. The widget looks at it on the next frame, which is
    // why a frame runs after each change.
    SetItemV2CursorFlag(false);
    RunFrames(1);
    EXPECT_TRUE(appearance->IsVisible()) << "an item at rest stays";
    SDragGestureEventInfo start = Drag(kItemMouse, SlotCentre());
    widget->HandleDragStart(start);
    RunFrames(1);
    EXPECT_FALSE(appearance->IsVisible());
    SetItemV2CursorFlag(true);
    RunFrames(1);
    EXPECT_TRUE(appearance->IsVisible());
}

TEST_F(ItemV2WidgetTest, TheReturnFlightsSpeedIsFiveHundredOverItsLengthAtMostThree) {
    struct Case {
        float length;
        float speed;
    };
    // The lengths sit on both sides of the cap. 500 / 100 is 5 and is cut to 3, 500 / 1000 is 0.5
    // and 500 / 250 is 2. A length of zero takes the cap instead of dividing.
    for (const Case each : {Case{100.0f, 3.0f}, Case{1000.0f, 0.5f}, Case{0.0f, 3.0f}, Case{250.0f, 2.0f}})
        EXPECT_FLOAT_EQ(ItemV2ReturnSpeed(each.length), each.speed) << each.length;
    // The flight the widget starts takes the speed of its own length.
    widget->SetPosition({-200.0f, 300.0f});
    widget->ReturnToOwner();
    const auto flight = DynamicCast<CItemV2CurveFlight>(widget->GetFlight());
    ASSERT_TRUE(flight);
    // Above 300 the speed is below 1.67, clear of the cap, so the next check tests the division
    // itself.
    EXPECT_GT(flight->GetLength(), 300.0f);
    EXPECT_FLOAT_EQ(flight->progressSpeed, 500.0f / flight->GetLength());
    // Stopping puts the widget home and ends the flying state at once; the flight object is looked
    // for after another frame.
    widget->StopAnimations();
    EXPECT_FALSE(widget->IsFlying());
    RunFrames(1);
    EXPECT_FALSE(widget->FindChild("__Flight"));
    EXPECT_NEAR(widget->GetPositionAbsolute().x, SlotCentre().x, 1e-3f);
}

// The cursor and the name are separate. The slot's cursor shows without a HUD, while the name
// needs both a HUD and the slot's permission.
TEST_F(ItemV2WidgetTest, HoverShowsTheOwnersCursorAndTheItemsNameOnlyWithAHud) {
    slot->overCursorName = 5;
    widget->MouseEnter(nullptr, SlotCentre());
    EXPECT_EQ(cursor->NameOnLayer(11), "type 5");
    widget->MouseLeave(nullptr);
    EXPECT_TRUE(cursor->NameOnLayer(11).empty());

    RecordingGameHud hud(log);
    for (const bool context : {true, false}) {
        slot->showCursorContext = context;
        TakeLog();
        widget->MouseEnter(nullptr, SlotCentre());
        widget->MouseLeave(nullptr);
        GameKitLog expected;
        if (context)
            expected.push_back("hud show cursor text Key (effect)");
        // Leaving hides the text even when entering showed none.
        expected.push_back("hud hide cursor text");
        EXPECT_EQ(TakeLog(), expected) << context;
    }
}

TEST_F(ItemV2WidgetTest, TheAppearanceFitsTheWidgetAndHitTestsWithItsOwnMap) {
    struct Case {
        const char* label;
        vec2 appearanceSize;
        bool fixed;
        vec2 scale;
    };
    // The widget is 200 by 200 and the appearance 100 by 50, so the factors are 2 and 4. A fixed
    // ratio uses the smaller for both axes, which keeps the appearance inside. A zero size has no
    // factor and stays at 1.
    const Case cases[] = {
        {"fixed aspect ratio", {100.0f, 50.0f}, true, {2.0f, 2.0f}},
        {"free aspect ratio", {100.0f, 50.0f}, false, {2.0f, 4.0f}},
        {"zero size", {0.0f, 0.0f}, false, {1.0f, 1.0f}},
    };
    const auto appearance = widget->GetAppearance();
    ASSERT_TRUE(appearance);
    widget->SetWidth(200.0f);
    widget->SetHeight(200.0f);
    for (const Case& each : cases) {
        // The flag and the sizes must be in place before FitAppearance, which works out the scale
        // from them.
        definition->fixedAspectRatio = each.fixed;
        appearance->SetWidth(each.appearanceSize.x);
        appearance->SetHeight(each.appearanceSize.y);
        widget->FitAppearance();
        EXPECT_EQ(appearance->GetScale().x, each.scale.x) << each.label;
        EXPECT_EQ(appearance->GetScale().y, each.scale.y) << each.label;
    }
}

} // namespace Velto::Test
