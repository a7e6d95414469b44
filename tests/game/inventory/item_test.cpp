// Items: icons and names by kind and count, what the slot shows, the item counter, the
// collect request against a recording inventory, flight ends, use-up, the return to the map,
// validation, the cheat collection, class defaults and activity.
#include "game/hud/new_object_panel.h"
#include "game/inventory/item.h"

#include "support/event_reporter_double.h"
#include "game/inventory/item_object.h"
#include "game/objects/location.h"
#include "hierarchy/achievement_event.h"
#include "game/profiles/profile.h"
#include "game/profiles/profile_manager.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/validation_report.h"
#include "reflection/field_property.h"
#include "support/game_kit.h"
#include "support/item_doubles.h"

#include <string>
#include <utility>
#include <vector>

namespace Velto::Test {

// A subclass, for the defaults that only the exact class takes.
class CDerivedItem : public CItem {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // It adds no members of its own, so every property the tests set by name on a derived item is
    // one it gets from CItem.
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
};

// The registered class name is not the C++ name. The item report test later expects an object of
// this class to be listed beside plain items.
VELTO_RTTI_CLASS(CDerivedItem, CItem, "CTestDerivedItem", 0);

namespace {

// Installed as core.eventReporter for one test at a time. It overrides just the collect report and
// leaves the rest to the null base, so other kinds of report leave no trace here.
class RecordingCollectReports final : public Test::NullEventReporter {
public:
    // One line per report: the item's path, a space, then the location. With no location the line
    // still ends in that space, which the test without a location relies on.
    void ReportItemCollect(const char* path, const char* location) override {
        reports.push_back("itemcollect " + Test::PathText(path) + " " + Test::PathText(location));
    }
    std::vector<std::string> reports;
};

// Keeps each validation message with the path of the object it is about. The third argument is
// ignored, so no test here checks it.
class RecordingReport final : public IValidationReport {
public:
    void AddMessage(const std::string& text, const std::string& objectPath, std::int32_t) override {
        messages.push_back(text + " @ " + objectPath);
    }
    std::vector<std::string> messages;
};

// Writes through reflection, by the property's registered name. An ASSERT in a helper leaves only
// the helper: a misspelt name marks the test as failed and prints the name, but the calling test
// carries on with the value unset.
void SetInt(const std::shared_ptr<CRttiClass>& object, const char* name, std::int32_t value) {
    const auto property = object->FindProperty(name, "");
    ASSERT_TRUE(property) << name;
    ASSERT_TRUE(property->SetInt(value)) << name;
}

void SetText(const std::shared_ptr<CRttiClass>& object, const char* name, const std::string& value) {
    const auto property = object->FindProperty(name, "");
    ASSERT_TRUE(property) << name;
    ASSERT_TRUE(property->SetString(value)) << name;
}

void SetFlag(const std::shared_ptr<CRttiClass>& object, const char* name, bool value) {
    const auto property = object->FindProperty(name, "");
    ASSERT_TRUE(property) << name;
    ASSERT_TRUE(property->SetBool(value)) << name;
}

// It returns a value, so it cannot use ASSERT. A missing property reads as false, so a test that
// expects false should first set the same name through SetFlag, which does check that the property
// exists.
bool GetFlag(const std::shared_ptr<CRttiClass>& object, const char* name) {
    const auto property = object->FindProperty(name, "");
    return property && property->GetBoolValue();
}

// Every test starts with a recording inventory that is also the global instance, and one item
// named Key. The inventory, slots and logged events write to one shared log, and TakeLog hands
// over what has gathered since the last call, so the expected lists check order as well as
// content.
class ItemTest : public GameKit {
protected:
    void SetUp() override {
        GameKit::SetUp();
        // The doubles and the derived class are registered before InitAllTypes, and objects are
        // made only after it has succeeded.
        RegisterItemDoubles();
        CDerivedItem::StaticClassInfo();
        ASSERT_TRUE(InitAllTypes());
        inventory = Make<CRecordingInventory>("Inventory");
        ASSERT_TRUE(inventory);
        // Items look up the inventory through the global instance and not through this pointer, so
        // the tests mean something only if both are the same object.
        ASSERT_EQ(CInventory::GetInstance(), inventory);
        item = NewItem("Key");
    }

    // EXPECT instead of ASSERT, because a function that returns a value cannot use ASSERT. If
    // creation fails, the caller gets null back.
    std::shared_ptr<CItem> NewItem(const std::string& name) {
        auto made = Make<CItem>(name);
        EXPECT_TRUE(made);
        return made;
    }
    // Kind, then "instances Collected" pieces brought in through flights, then the state.
    void Hold(const std::shared_ptr<CItem>& target, std::int32_t kind, std::int32_t collected,
              std::int32_t state = CItem::kInBar) {
        // In the case tables kind 0 is a plain item, 1 is an item made of pieces and 2 is an item
        // held in copies. State 0 is in the world, 1 in the bar, 2 carried and -1 used up. The
        // values are written directly, so a case can start from any combination without running
        // flights first.
        SetInt(target, "Type", kind);
        SetInt(target, "instances Collected", collected);
        SetInt(target, "Object state", state);
    }
    // Reading also empties the list, so each call returns just the sounds since the previous one.
    // Called with the result ignored, it discards what the setup played.
    std::vector<std::string> TakeSounds() { return std::exchange(owner->playedSounds, {}); }

    std::shared_ptr<CRecordingInventory> inventory;
    std::shared_ptr<CItem> item;
};

// Three getters, three rules. The slot takes the completed icon at full pieces, then the group
// icon from the group count on, then the plain icon: 3 of 5 with a group from 3 gives group.png, 2
// of 5 gives icon.png. For copies only the slot uses the group icon. The box puts its own icon
// before all others. With nothing suitable, slot and box answer "__NO_TEX__", while the flight
// falls back to the item's own texture.
TEST_F(ItemTest, IconsByKindCountAndImagesSet) {
    // A bit mask of the images a case provides. An image whose bit is missing is set to an empty
    // text, which the getters treat as no image, so 5 of 5 pieces without the completed bit drops
    // to group.png.
    enum Images { kIcon = 1, kGroup = 2, kCompleted = 4, kBox = 8 };
    const struct {
        const char* name;
        std::int32_t kind, collected, partsNeeded, groupCount;
        int images;
        const char *slot, *box, *flight;
    } cases[] = {
        {"no image at all", 0, 0, 0, 1, 0, "__NO_TEX__", "__NO_TEX__", "own.png"},
        {"plain item with an icon", 0, 1, 0, 1, kIcon | kGroup, "icon.png", "icon.png", "icon.png"},
        {"box icon first for the box only", 0, 1, 0, 1, kIcon | kBox, "icon.png", "box.png", "icon.png"},
        {"3 of 5 pieces, group from 3", 1, 3, 5, 3, kIcon | kGroup | kCompleted, "group.png", "group.png",
         "group.png"},
        {"2 of 5 pieces, group from 3", 1, 2, 5, 3, kIcon | kGroup | kCompleted, "icon.png", "icon.png", "icon.png"},
        {"5 of 5 pieces", 1, 5, 5, 3, kIcon | kGroup | kCompleted, "completed.png", "completed.png",
         "completed.png"},
        {"5 of 5 pieces without a completed icon", 1, 5, 5, 9, kIcon | kGroup, "group.png", "group.png", "group.png"},
        {"5 of 5 pieces with a box icon", 1, 5, 5, 3, kIcon | kCompleted | kBox, "completed.png", "box.png",
         "completed.png"},
        {"3 copies, group from 2: slot only", 2, 3, 0, 2, kIcon | kGroup | kCompleted, "group.png", "icon.png",
         "icon.png"},
        {"1 copy, group from 2", 2, 1, 0, 2, kIcon | kGroup, "icon.png", "icon.png", "icon.png"},
        {"3 copies, only a group icon", 2, 3, 0, 2, kGroup, "group.png", "__NO_TEX__", "own.png"},
        {"plain item ignores its group icon", 0, 5, 0, 1, kGroup | kCompleted, "__NO_TEX__", "__NO_TEX__",
         "own.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto subject = NewItem(std::string("Item ") + c.name);
        // Every case has an own texture, so the flight's fallback can be told apart from the
        // "__NO_TEX__" of the slot and the box.
        subject->SetTexture("own.png");
        Hold(subject, c.kind, c.collected);
        SetInt(subject, "Parts Needed", c.partsNeeded);
        SetInt(subject, "Group Icon Count", c.groupCount);
        SetText(subject, "Icon Image", (c.images & kIcon) ? "icon.png" : "");
        SetText(subject, "Group Icon Image", (c.images & kGroup) ? "group.png" : "");
        SetText(subject, "Completed Icon Image", (c.images & kCompleted) ? "completed.png" : "");
        SetText(subject, "Item Box Icon Image", (c.images & kBox) ? "box.png" : "");
        EXPECT_EQ(subject->GetSlotIcon(), c.slot);
        EXPECT_EQ(subject->GetBoxIcon(), c.box);
        EXPECT_EQ(subject->GetIcon(), c.flight);
    }
}

// The plural name needs a kind other than plain and a text that is not empty, and for copies also
// more than one held: 1 copy is "Coin", 2 are "Coins", 2 with no plural stay "Coin". Pieces
// already use it at 2 of 5. The counter is "held/needed" for pieces, as in "2/5", and the bare
// number for the other kinds, even when a plain item has Parts Needed set.
TEST_F(ItemTest, DisplayNameAndCounterText) {
    // Asked before any name is set, so this is the placeholder for an item without one.
    EXPECT_EQ(item->GetDisplayName(), "NO NAME");
    EXPECT_EQ(item->GetItemName(), "NO NAME");
    const struct {
        std::int32_t kind, collected, partsNeeded;
        const char* plural;
        const char *name, *counter;
    } cases[] = {
        {0, 1, 0, "Coins", "Coin", "1"},       {2, 1, 0, "Coins", "Coin", "1"},
        {2, 2, 0, "Coins", "Coins", "2"},      {2, 2, 0, "", "Coin", "2"},
        {2, 12, 0, "Coins", "Coins", "12"},    {1, 2, 5, "Pieces", "Pieces", "2/5"},
        {1, 0, 0, "", "Coin", "0/0"},          {1, 5, 5, "", "Coin", "5/5"},
        {0, 0, 3, "Coins", "Coin", "0"},
    };
    // One item serves all the cases, so each pass has to write every input again. An empty plural
    // must be written too, or the one from the previous case would remain.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << ", " << c.collected << " of " << c.partsNeeded
                                          << ", plural '" << c.plural << "'");
        SetText(item, "Item name", "Coin");
        SetText(item, "Item name (multiple instances)", c.plural);
        Hold(item, c.kind, c.collected);
        SetInt(item, "Parts Needed", c.partsNeeded);
        EXPECT_EQ(item->GetDisplayName(), c.name);
        EXPECT_EQ(item->GetCounterText(), c.counter);
    }
}

// A plain item shows only at rest in the bar. Pieces are hidden while carried, and a flight hides
// them unless another piece is on its way. Copies lose one to the hand or to the flight: 2 carried
// still show, 1 carried does not, 3 held and flying do. The counter needs a shown slot, and for
// copies at least 2 held, while pieces show it from the first case with any held.
TEST_F(ItemTest, WhatTheSlotShows) {
    const struct {
        const char* name;
        std::int32_t kind, state, collected;
        bool flying, pieceOnItsWay;
        bool shown, counter;
    } cases[] = {
        {"plain item at rest", 0, 1, 1, false, false, true, false},
        {"plain item flying", 0, 1, 1, true, false, false, false},
        {"plain item carried", 0, 2, 1, false, false, false, false},
        {"pieces: none held", 1, 1, 0, false, false, false, false},
        {"pieces: 2 held, flying", 1, 1, 2, true, false, false, false},
        {"pieces: 2 held, one more on its way", 1, 1, 2, true, true, true, true},
        {"pieces: 2 held at rest", 1, 1, 2, false, false, true, true},
        {"pieces: carried", 1, 2, 2, false, false, false, false},
        {"copies: 2 carried", 2, 2, 2, false, false, true, true},
        {"copies: the only one carried", 2, 2, 1, false, false, false, false},
        {"copies: 1 at rest", 2, 1, 1, false, false, true, false},
        {"copies: 1 flying", 2, 1, 1, true, false, false, false},
        {"copies: 1 held, another on its way", 2, 1, 1, true, true, true, false},
        {"copies: 3 held, flying", 2, 1, 3, true, false, true, true},
        {"copies: none held", 2, 1, 0, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto subject = NewItem(std::string("Item ") + c.name);
        Hold(subject, c.kind, c.collected, c.state);
        // Flights and pending pieces are counted apart. Starting a flight makes IsFlying true
        // without announcing a piece, and AddPendingPiece announces a piece without starting a
        // flight, so a case can have one without the other.
        if (c.flying)
            subject->OnFlightStart();
        if (c.pieceOnItsWay)
            subject->AddPendingPiece();
        EXPECT_EQ(subject->IsFlying(), c.flying);
        EXPECT_EQ(subject->IsShownInSlot(), c.shown);
        EXPECT_EQ(subject->IsCounterShown(), c.counter);
    }
}

// From 2 the first call gives 1 and the change event, the second gives 0 and the finished event,
// and the third gives -1 with no event. The finished event belongs to the step that reaches zero,
// not to every value at or below it.
TEST_F(ItemTest, CounterRunsChangeThenFinishedThenNothing) {
    LogEvent(item, "OnItemCounterChange");
    LogEvent(item, "OnItemCounterFinished");
    SetInt(item, "Item Counter", 2);
    const std::vector<std::vector<std::string>> expected = {{"OnItemCounterChange"}, {"OnItemCounterFinished"}, {}};
    for (std::size_t call = 0; call < expected.size(); ++call) {
        item->DecrementCounter();
        EXPECT_EQ(TakeLog(), expected[call]) << "call " << call + 1;
        // The expected value is 1, 0 and then -1: the number keeps falling after the events have
        // stopped.
        EXPECT_EQ(item->GetItemCounter(), 1 - static_cast<std::int32_t>(call));
    }
    // Setting the counter again after it ran out makes it usable again. From 1 the first step
    // lands on zero, so only the finished event comes and no change event before it.
    item->SetItemCounter(1);
    item->DecrementCounter();
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"OnItemCounterFinished"});
}

// Flag values in the table: 2 at once, 4 drop animation, 8 item panel, 16 custom texture, and 18
// is 16 with 2. An item that is not collectable overrides 2, 4 and 8: it always flies, hides its
// source and plays the static sound. A refusal stops everything after the inventory's answer, so
// there is no flight, event, sound or report. The number in "collected Key at 0" is the count
// before the new piece arrives.
TEST_F(ItemTest, CollectRequests) {
    enum Panel { kNoPanel, kPanel };
    const struct {
        const char* name;
        std::uint32_t flags;
        bool collectable, accepts;
        Panel panel;
        const char* texture;
        bool taken;
        std::vector<std::string> log;
        std::vector<std::string> sounds;
        bool sourceHidden;
    } cases[] = {
        {"a flight", 0, true, true, kNoPanel, "fly.png", true,
         {"collected Key at 0", "flight Key from Source texture ''", "OnPickedFromLocation"}, {"Item_Finding"}, false},
        {"refused", 0, true, false, kNoPanel, "", false, {"collected Key at 0 (refused)"}, {}, false},
        {"not collectable: to the pointer", 0, false, true, kNoPanel, "", true,
         {"collected Key at 0", "flight Key from Source texture ''", "OnPickedFromLocation"}, {"Item_Static_Finding"},
         true},
        {"at once", 2, true, true, kNoPanel, "", true,
         {"collected Key at 0", "OnFlightStart", "OnFlightEnd", "OnPickedFromLocation"}, {"Item_Finding"}, false},
        {"at once, not collectable", 2, false, true, kNoPanel, "", true,
         {"collected Key at 0", "flight Key from Source texture ''", "OnPickedFromLocation"}, {"Item_Static_Finding"},
         true},
        {"at once, refused", 2, true, false, kNoPanel, "", false, {"collected Key at 0 (refused)"}, {}, false},
        {"drop animation", 4, true, true, kNoPanel, "", true,
         {"collected Key at 0", "drop animation Key", "OnPickedFromLocation"}, {"Item_Finding"}, false},
        {"drop animation, not collectable", 4, false, true, kNoPanel, "", true,
         {"collected Key at 0", "flight Key from Source texture ''", "OnPickedFromLocation"}, {"Item_Static_Finding"},
         true},
        {"drop animation, refused", 4, true, false, kNoPanel, "", false, {"collected Key at 0 (refused)"}, {}, false},
        // The panel shows the item, the carried one goes back, and the item waits there.
        {"item panel", 8, true, true, kPanel, "", true, {"present Key flags 8", "drop", "OnPickedFromLocation"},
         {"Item_Finding_Window_Opening"}, false},
        {"item panel, the inventory would refuse", 8, true, false, kPanel, "", true,
         {"present Key flags 8", "drop", "OnPickedFromLocation"}, {"Item_Finding_Window_Opening"}, false},
        // The item is not lost: it flies into the bar.
        {"item panel asked for, none there", 8, true, true, kNoPanel, "", true,
         {"collected Key at 0", "flight Key from Source texture ''", "OnPickedFromLocation"}, {"Item_Finding"}, false},
        {"item panel asked for, none there, refused", 8, true, false, kNoPanel, "", false,
         {"collected Key at 0 (refused)"}, {}, false},
        {"item panel, not collectable", 8, false, true, kPanel, "", true,
         {"collected Key at 0", "flight Key from Source texture ''", "OnPickedFromLocation"}, {"Item_Static_Finding"},
         true},
        {"custom texture", 16, true, true, kNoPanel, "fly.png", true,
         {"collected Key at 0", "flight Key from Source texture 'fly.png'", "OnPickedFromLocation"}, {"Item_Finding"},
         false},
        {"custom texture at once", 18, true, true, kNoPanel, "fly.png", true,
         {"collected Key at 0", "OnFlightStart", "OnFlightEnd", "OnPickedFromLocation"}, {"Item_Finding"}, false},
        {"custom texture, refused", 16, true, false, kNoPanel, "fly.png", false, {"collected Key at 0 (refused)"}, {},
         false},
    };
    // Each case makes its own item named Key, so the fixture's one is removed first and the
    // hierarchy never holds two.
    hierarchy->DeleteObject(item);
    const auto reporter = std::make_shared<RecordingCollectReports>();
    core.eventReporter = reporter;
    // This is the location that the collect reports name. The next test makes none and gets an
    // empty name.
    Make<CLocation>("Garden");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, because the check further down wants exactly one event per
        // request.
        owner->achievementEvents.clear();
        const auto key = NewItem("Key");
        const auto source = Make<CPanel>("Source");
        const auto panel = Make<CNewObjectPanel>("Item panel");
        const auto picture = Make<CPanel>("Picture", panel);
        // The panel finds the picture for its item through this GUID property, so the picture has
        // to exist before the link is made.
        ASSERT_TRUE(panel->FindProperty("Item slot", "")->SetGuid(picture->GetGuid()));
        for (const char* event : {"OnPickedFromLocation", "OnFlightStart", "OnFlightEnd"})
            LogEvent(key, event);
        SetFlag(key, "Collectable", c.collectable);
        inventory->accepts = c.accepts;
        // The panel object exists in every case. Passing null to the inventory is what makes a
        // case one where no panel is there, and the request then falls back to a flight.
        inventory->SetItemPanel(c.panel == kPanel ? panel : nullptr);
        TakeSounds();
        ItemEventRecord request;
        request.flags = c.flags;
        request.source = source;
        // The first case gives a texture without flag 16 and expects an empty one in the flight:
        // the name counts only together with its flag.
        request.textureName = c.texture;
        EXPECT_EQ(key->Collect(request), c.taken);
        EXPECT_EQ(TakeLog(), c.log);
        EXPECT_EQ(TakeSounds(), c.sounds);
        // The source is hidden only for items that are not collectable. In every other case,
        // refusals included, it must still be visible.
        EXPECT_EQ(source->IsVisibleLocal(), !c.sourceHidden);
        EXPECT_FALSE(key->IsFlying()) << "no flight is left counted";
        // Taking the reports also empties the reporter for the next case. An item shown in the
        // panel is reported at once, although the inventory has not collected it yet.
        EXPECT_EQ(std::exchange(reporter->reports, {}),
                  c.taken ? std::vector<std::string>{"itemcollect " + key->GetFullPath() + " Garden"} : std::vector<std::string>{});
        // One event per request even when the inventory refuses, so the achievement is sent
        // whatever the outcome. Only a gone item or a missing inventory prevents it, as a later
        // test checks.
        ASSERT_EQ(owner->achievementEvents.size(), 1u);
        const AchievementEvent& event = owner->achievementEvents.front();
        EXPECT_EQ(event.eventId, 5);
        EXPECT_EQ(event.eventKind, 7);
        EXPECT_EQ(event.value, 0);
        EXPECT_EQ(event.sender, key);
        EXPECT_EQ(event.argument, key);
        EXPECT_FALSE(event.hasTime) << "the achievements' own delay";
        // rfind with position 0 is a starts-with test: "present Key flags 8" matches at 0,
        // "collected Key at 0" does not match. The panel must hold the item exactly when the log
        // opens with the presentation.
        const bool presented = !c.log.empty() && c.log.front().rfind("present", 0) == 0;
        EXPECT_EQ(panel->GetPendingItems(), presented ? std::vector<std::shared_ptr<CItem>>{key}
                                                      : std::vector<std::shared_ptr<CItem>>{});
        EXPECT_EQ(panel->GetUncollected().size(), presented ? 1u : 0u);
        // The next case makes objects with the same four names, so these have to go first. The
        // picture is deleted before the panel that is its parent.
        for (const auto& object : std::vector<std::shared_ptr<CHierarchyObject>>{key, source, picture, panel})
            hierarchy->DeleteObject(object);
    }
    // The reporter is installed for this test only, so it is taken out again before the test ends.
    core.eventReporter.reset();
}

TEST_F(ItemTest, CollectionReportWithoutALocationNamesNone) {
    const auto reporter = std::make_shared<RecordingCollectReports>();
    core.eventReporter = reporter;
    ItemEventRecord request;
    request.flags = ItemEventRecord::kAtOnce;
    ASSERT_TRUE(item->Collect(request));
    EXPECT_EQ(reporter->reports, std::vector<std::string>{"itemcollect " + item->GetFullPath() + " "});
    core.eventReporter.reset();
}

// When Collect returns, the piece has already moved from left to collected, and both the pending
// pieces and the running flights are back at 0. A caller may read the new count right after the
// call.
TEST_F(ItemTest, AtOnceBringsThePieceInWithinTheCall) {
    ItemEventRecord request;
    request.flags = ItemEventRecord::kAtOnce;
    ASSERT_TRUE(item->Collect(request));
    EXPECT_EQ(item->GetInstancesCollected(), 1);
    EXPECT_EQ(item->GetInstancesLeft(), 0);
    EXPECT_EQ(item->GetPiecesInFlight(), 0);
    EXPECT_EQ(item->GetFlightsRunning(), 0);
}

// The item's state and the inventory are both checked before anything is sent. This is stricter
// than a refusal by the inventory, which still sends the achievement event.
TEST_F(ItemTest, NoInventoryOrAGoneItemCollectsNothing) {
    LogEvent(item, "OnPickedFromLocation");
    ItemEventRecord request;
    request.flags = ItemEventRecord::kAtOnce;
    SetInt(item, "Object state", CItem::kGone);
    EXPECT_FALSE(item->Collect(request));
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_TRUE(owner->achievementEvents.empty()) << "not even the achievement";

    SetInt(item, "Object state", CItem::kInWorld);
    hierarchy->DeleteObject(inventory);
    // The fixture holds a reference of its own, so it is dropped after the deletion. The assert
    // then confirms that the global instance is really empty, otherwise the refusal below would
    // prove nothing.
    inventory.reset();
    ASSERT_FALSE(CInventory::GetInstance());
    EXPECT_FALSE(item->Collect(request));
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_TRUE(TakeSounds().empty());
    EXPECT_EQ(item->GetInstancesCollected(), 0);
    EXPECT_TRUE(owner->achievementEvents.empty());
}

// The trigger connected to the event runs before the event itself, so the recorder's
// "OnMouseClick" comes first in the log. The sound depends on Collectable, and the argument
// silences it without holding back the trigger or the event.
TEST_F(ItemTest, PickedFromLocationFiresTriggerEventAndSound) {
    const auto recorder = Make<CGameKitTriggerRecorder>("Recorder");
    ASSERT_TRUE(item->ConnectTrigger("OnPickedFromLocation", recorder, "OnMouseClick", false));
    LogEvent(item, "OnPickedFromLocation");
    const struct {
        bool collectable, withSound;
        std::vector<std::string> sounds;
    } cases[] = {
        {true, true, {"Item_Finding"}},
        {false, true, {"Item_Static_Finding"}},
        {true, false, {}},
    };
    for (const auto& c : cases) {
        SetFlag(item, "Collectable", c.collectable);
        TakeSounds();
        item->FirePickedFromLocation(c.withSound);
        EXPECT_EQ(TakeLog(), (std::vector<std::string>{"OnMouseClick", "OnPickedFromLocation"}));
        EXPECT_EQ(TakeSounds(), c.sounds);
    }
}

// The order at landing is fixed: docking effect, slot refresh, the item's event, then the owner's
// ItemFlightEnd. By the time the event and the owner function run, the slot has already been
// refreshed.
TEST_F(ItemTest, FlightEndMovesAPieceAndCallsTheOwnerSlot) {
    const auto slot = Make<CTestItemSlot>("Slot");
    LogEvent(item, "OnFlightEnd");
    item->SetOwnerSlot(slot);
    SetInt(item, "Object state", CItem::kInBar);
    // The pending piece is what the landing turns into a collected one. A flight alone moves
    // nothing, which the second flight below shows: the count stays at 1.
    item->AddPendingPiece();
    item->OnFlightStart();
    item->OnFlightEnd();
    EXPECT_EQ(TakeLog(),
              (std::vector<std::string>{"dock effect Slot", "refresh Slot", "OnFlightEnd", "Slot ItemFlightEnd Key"}));
    EXPECT_EQ(item->GetInstancesCollected(), 1);
    EXPECT_EQ(item->GetInstancesLeft(), 0);
    EXPECT_FALSE(item->IsFlying());
    EXPECT_TRUE(item->IsDockParticleSpawned());
    EXPECT_EQ(item->GetInventorySlot(), slot);

    // A later flight with nothing on its way: no piece, no second docking effect.
    item->OnFlightStart();
    item->OnFlightEnd();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"refresh Slot", "OnFlightEnd", "Slot ItemFlightEnd Key"}));
    EXPECT_EQ(item->GetInstancesCollected(), 1);

    // In the world there is no dock effect; an owner without the function is skipped.
    const auto other = NewItem("Coin");
    // A panel can be an owner but is not an item slot. The landing still fires the item's event,
    // and GetInventorySlot answers null because the owner is of another type.
    const auto plain = Make<CPanel>("Plain owner");
    LogEvent(other, "OnFlightEnd");
    other->SetOwnerSlot(plain);
    other->OnFlightStart();
    other->OnFlightEnd();
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"OnFlightEnd"});
    EXPECT_FALSE(other->IsDockParticleSpawned());
    EXPECT_FALSE(other->GetInventorySlot()) << "an owner that is no slot";
}

// UseUp returns how many are still held. Plain items and pieces go as a whole, so 3 pieces become
// 0 and the state is -1. Copies lose one: 3 held leave 2 in the bar. When the last copy goes, the
// state is 1 if another is on its way, 0 if more can be found, and -1 otherwise.
TEST_F(ItemTest, UseUpByKind) {
    const struct {
        const char* name;
        std::int32_t kind, collected, left;
        bool pieceOnItsWay;
        std::int32_t state, answer;
        bool ownerKept;
        std::vector<std::string> log;
    } cases[] = {
        {"plain item", 0, 1, 0, false, -1, 0, false, {}},
        {"pieces", 1, 3, 2, false, -1, 0, false, {}},
        {"copies: 3 held", 2, 3, 2, false, 1, 2, true, {"refresh Slot"}},
        {"copies: the last held, more to find", 2, 1, 2, false, 0, 0, false, {}},
        {"copies: the last held, none to find", 2, 1, 0, false, -1, 0, false, {}},
        {"copies: the last held, one on its way", 2, 1, 0, true, 1, 0, true, {"refresh Slot"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto slot = Make<CTestItemSlot>("Slot");
        const auto subject = NewItem(std::string("Item ") + c.name);
        Hold(subject, c.kind, c.collected, CItem::kCarried);
        SetInt(subject, "instances left", c.left);
        subject->SetOwnerSlot(slot);
        if (c.pieceOnItsWay)
            subject->AddPendingPiece();
        // Setting the owner and adding a piece may have written to the log, so it is emptied to
        // leave only what UseUp does.
        TakeLog();
        EXPECT_EQ(subject->UseUp(), c.answer);
        EXPECT_EQ(subject->GetObjectState(), c.state);
        EXPECT_EQ(subject->GetInstancesCollected(), c.answer);
        // The owner slot is kept only while the item stays in the bar. Once it is back in the
        // world or gone, the link is cleared and the slot gets no refresh from the item.
        EXPECT_EQ(subject->GetOwnerSlot() != nullptr, c.ownerKept);
        EXPECT_EQ(TakeLog(), c.log);
        // Every case makes a slot named Slot, so the old one is removed before the next is made.
        hierarchy->DeleteObject(slot);
    }
}

// The item's own event comes first, then ItemFlightEnd and ItemReturnedToMap on the owner. A
// return counts as the end of a flight for the owner, so a holder has to expect both calls, in
// that order.
TEST_F(ItemTest, ReturnedToMapRunsTheEventThenTheOwnerFunctions) {
    LogEvent(item, "OnReturnedToMap");
    const auto box = Make<CTestItemHolder>("Box");
    item->SetOwnerSlot(box);

    SetInt(item, "Object state", CItem::kGone);
    item->OnReturnedToMap();
    EXPECT_TRUE(TakeLog().empty()) << "a gone item does nothing, not even its event";

    SetInt(item, "Object state", CItem::kInWorld);
    item->OnReturnedToMap();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"OnReturnedToMap", "Box ItemFlightEnd Key",
                                                   "Box ItemReturnedToMap Key"}));

    // Through the script function as well.
    Function<void()> call;
    ASSERT_TRUE(item->BindFunction("OnReturnedToMap", call));
    call(nullptr);
    // The bound function must give the same three entries as the direct call: the event and the
    // two owner functions.
    EXPECT_EQ(TakeLog().size(), 3u);

    // An owner that has gone counts as none.
    hierarchy->DeleteObject(box);
    // The item was never told to forget its owner. It must notice by itself that the box is gone,
    // and still fire its own event.
    item->OnReturnedToMap();
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"OnReturnedToMap"});
}

// A name made only of spaces, tabs or line breaks counts as missing, while " Pieces " with spaces
// around it is accepted. Plain items pass with any plural, as they never show it.
TEST_F(ItemTest, ValidationWantsAPluralNameForPiecesAndCopies) {
    const auto parent = Make<CHierarchyObject2D>("Items");
    const auto subject = Make<CItem>("Coin", parent);
    const struct {
        std::int32_t kind;
        const char* plural;
        bool valid;
    } cases[] = {
        {0, "", true},      {0, "  ", true},        {1, "", false},         {1, "  ", false},
        {2, "  ", false},   {2, " \t\r\n", false},  {2, "Coins", true},     {1, " Pieces ", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << ", plural '" << c.plural << "'");
        SetInt(subject, "Type", c.kind);
        SetText(subject, "Item name (multiple instances)", c.plural);
        // A new report for each case, so a message from an invalid case cannot show up in the next
        // one.
        RecordingReport report;
        EXPECT_EQ(subject->Validate(report), c.valid);
        if (c.valid) {
            EXPECT_TRUE(report.messages.empty());
        } else {
            EXPECT_EQ(report.messages, std::vector<std::string>{"Not specified name for item multiple instances @ " +
                                                                 subject->GetFullPath()});
        }
    }
    EXPECT_NE(subject->GetFullPath().find("Items"), std::string::npos) << "the full path";
}

// Adds a profile manager to the item fixture, because the cheat flag follows the name of the
// active profile.
class ItemCheatTest : public ItemTest {
protected:
    void SetUp() override {
        ItemTest::SetUp();
        manager = std::make_shared<CProfileManager>();
    }
    // The flag is switched off while the manager is still there and before the base fixture is
    // taken down, so no later test starts with cheats on.
    void TearDown() override {
        SetCheat(false);
        ItemTest::TearDown();
    }
    // Makes a new profile for each call and names it before making it active. The closing assert
    // stops a test from going on with a name that did not give the wanted flag.
    void SetCheat(bool on) {
        const auto profile = CreateProfileObject(manager);
        profile->SetName(on ? "r8vdnw" : "Ann");
        manager->SetActiveProfile(profile);
        ASSERT_EQ(IsCheatFlagSet(), on);
    }
    std::shared_ptr<CProfileManager> manager;
};

// With the flag off nothing happens and the counter stays "1/5". With it on, the count is first
// raised from 1 to 4 and the last piece is then collected the normal way, so the inventory sees a
// single request at "4/5" and the item ends at "5/5".
TEST_F(ItemCheatTest, CheatCollectNeedsTheFlagAndBringsTheLastPiece) {
    Hold(item, CItem::kMultiPart, 1, CItem::kInBar);
    SetInt(item, "Parts Needed", 5);
    SetInt(item, "instances left", 4);
    SetCheat(false);
    item->CheatCollect();
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(item->GetCounterText(), "1/5");

    SetCheat(true);
    item->CheatCollect();
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"collected Key at 4/5"}) << "raised to 4 before collecting";
    EXPECT_EQ(item->GetCounterText(), "5/5");
    EXPECT_FALSE(item->IsFlying()) << "at once, without a flight";
    item->CheatCollect();
    EXPECT_TRUE(TakeLog().empty()) << "a complete item";
}

// An item is collected when it is collectable and something is still missing: it is not in the bar
// yet, or it is in the bar with instances left. The inventory gets one request at most, and the
// count goes up by exactly one, for example from 4 to 5 for the last missing piece.
TEST_F(ItemCheatTest, CheatCollectSkipsWhatIsAlreadyHeld) {
    SetCheat(true);
    const struct {
        const char* name;
        std::int32_t kind, state, collected, left;
        bool collectable, collects;
    } cases[] = {
        {"plain item in the world", 0, 0, 0, 1, true, true},
        {"plain item in the bar", 0, 1, 1, 0, true, false},
        {"not collectable", 0, 0, 0, 1, false, false},
        {"copies in the bar, more to find", 2, 1, 1, 2, true, true},
        {"copies in the bar, none to find", 2, 1, 1, 0, true, false},
        {"the last missing piece", 1, 1, 4, 1, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto subject = NewItem("Coin");
        Hold(subject, c.kind, c.collected, c.state);
        SetInt(subject, "Parts Needed", 5);
        SetInt(subject, "instances left", c.left);
        SetFlag(subject, "Collectable", c.collectable);
        TakeLog();
        subject->CheatCollect();
        EXPECT_EQ(TakeLog().size(), c.collects ? 1u : 0u);
        EXPECT_EQ(subject->GetInstancesCollected(), c.collected + (c.collects ? 1 : 0));
    }
}

// Both flags are set to false first. A true afterwards can then come only from
// ApplyDefaultProperties, and a false on the derived item shows that the call left it alone.
TEST_F(ItemTest, ClassDefaultsForTheExactClassOnly) {
    const auto derived = Make<CDerivedItem>("Derived");
    ASSERT_TRUE(derived);
    // The casts give both elements the same type, which the braced list needs.
    for (const auto& subject : {std::static_pointer_cast<CItem>(item), std::static_pointer_cast<CItem>(derived)}) {
        SetFlag(subject, "No Input", false);
        SetFlag(subject, "Pivot In Center", false);
        subject->ApplyDefaultProperties();
    }
    EXPECT_TRUE(GetFlag(item, "No Input"));
    EXPECT_TRUE(GetFlag(item, "Pivot In Center"));
    EXPECT_FALSE(GetFlag(derived, "No Input"));
    EXPECT_FALSE(GetFlag(derived, "Pivot In Center"));
}

// In the bar or carried, an item is active whatever its visibility and input. Used up, it is
// inactive even with both on. In the world it needs both, so losing either one makes it inactive.
TEST_F(ItemTest, ActivityByState) {
    const struct {
        std::int32_t state;
        bool visible, input;
        bool active;
    } cases[] = {
        {1, false, false, true}, {2, false, false, true}, {-1, true, true, false},
        {0, true, true, true},   {0, false, true, false}, {0, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "state " << c.state << ", visible " << c.visible << ", input "
                                          << c.input);
        SetInt(item, "Object state", c.state);
        item->SetVisible(c.visible);
        // The property is the reverse of the table's column: input true means No Input false.
        item->SetNoInput(!c.input);
        EXPECT_EQ(item->IsActive(), c.active);
        EXPECT_FALSE(item->CanGlimmer());
    }
}

// The hierarchy's item report finds items by class name and reads three of their properties.
TEST_F(ItemTest, TheItemReportReadsRealItems) {
    SetText(item, "Item name", "key");
    SetText(item, "Item name (multiple instances)", "keys");
    SetText(item, "Texture Name", "key.png");
    const auto untextured = NewItem("Coin");
    SetText(untextured, "Item name", "coin");
    const auto derived = Make<CDerivedItem>("Ring");
    SetText(derived, "Item name", "ring");
    SetText(derived, "Texture Name", "ring.png");
    std::vector<std::string> names, textures;
    // The two lists run in parallel, one texture for each name. An item with two names therefore
    // repeats its texture: "key" and "keys" both stand beside key.png. The coin has a name but no
    // texture and is left out of both lists.
    hierarchy->CollectItemTextures(names, textures);
    EXPECT_EQ(names, (std::vector<std::string>{"key", "keys", "ring"}));
    EXPECT_EQ(textures, (std::vector<std::string>{"key.png", "key.png", "ring.png"}));
}

} // namespace
} // namespace Velto::Test

namespace Velto::Test {
namespace {

// The edition number picks the font's ending: 0 gives _SE, 1 gives _CE, 2 gives _Extras, and 3
// gives the bare name. Both name properties get the same answer. For a property that is not a
// shown text the call returns false and leaves the list empty.
TEST_F(ItemTest, TextToolsPairBothNamesWithTheCursorLabelFont) {
    const struct {
        const char* property;
        std::int32_t edition;
        bool answered;
        std::vector<std::string> values;
    } cases[] = {
        {"Item name", 0, true, {"CursorContext_SE"}},
        {"Item name", 1, true, {"CursorContext_CE"}},
        {"Item name", 2, true, {"CursorContext_Extras"}},
        {"Item name", 3, true, {"CursorContext"}},
        {"Item name (multiple instances)", 1, true, {"CursorContext_CE"}},
        {"Icon Image", 0, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.property) + " " + std::to_string(c.edition));
        std::vector<std::string> values;
        EXPECT_EQ(item->CollectPropertyValues(c.property, c.edition, values, ""), c.answered);
        EXPECT_EQ(values, c.values);
    }
    SetText(item, "Item name", "ITEM_KEY");
    SetText(item, "Item name (multiple instances)", "ITEM_KEYS");
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    Pairs pairs;
    item->CollectPropertyPairs(pairs);
    EXPECT_TRUE(pairs.empty()) << "no HUD";
    // Creating the HUD double is enough for the item to find it, but pairs appear only once its
    // label has a font. Each pair is the font first, then the text of the name property.
    RecordingGameHud hud(log);
    item->CollectPropertyPairs(pairs);
    EXPECT_TRUE(pairs.empty()) << "a HUD without its label";
    hud.cursorLabelFont = "Cursor Font";
    item->CollectPropertyPairs(pairs);
    EXPECT_EQ(pairs, (Pairs{{"Cursor Font", "ITEM_KEY"}, {"Cursor Font", "ITEM_KEYS"}}));
}

// The same contract as for items, with another font family: edition 7, like any number without an
// ending of its own in the table, gives the bare "BlackBar". The flight texture is no text and
// gets no answer.
TEST_F(ItemTest, ItemObjectTextToolsPairBothHintsWithTheMinorCommentFont) {
    const auto object = Make<CItemObject>("Key object");
    ASSERT_TRUE(object->FindProperty("Pick Up Hint", "")->SetString("HINT_KEY"));
    ASSERT_TRUE(object->FindProperty("Hint text on switcher", "")->SetString("HINT_KEY_SWITCHER"));
    const struct {
        const char* property;
        std::int32_t edition;
        bool answered;
        std::vector<std::string> values;
    } cases[] = {
        {"Pick Up Hint", 0, true, {"BlackBar_SE"}},
        {"Pick Up Hint", 2, true, {"BlackBar_Extras"}},
        {"Hint text on switcher", 1, true, {"BlackBar_CE"}},
        {"Hint text on switcher", 7, true, {"BlackBar"}},
        {"Flight item texture", 0, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.property) + " " + std::to_string(c.edition));
        std::vector<std::string> values;
        EXPECT_EQ(object->CollectPropertyValues(c.property, c.edition, values, ""), c.answered);
        EXPECT_EQ(values, c.values);
    }
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    Pairs pairs;
    object->CollectPropertyPairs(pairs);
    EXPECT_TRUE(pairs.empty()) << "no comment service";
    // Here the font comes from the comment service instead of the HUD. The service alone yields no
    // pairs. They appear once it reports a font for the minor comment, and both hints then share
    // that font.
    RecordingCommentService comments(log);
    object->CollectPropertyPairs(pairs);
    EXPECT_TRUE(pairs.empty()) << "no live \"Minor\" comment";
    comments.minorCommentFont = "Minor Font";
    object->CollectPropertyPairs(pairs);
    EXPECT_EQ(pairs, (Pairs{{"Minor Font", "HINT_KEY"}, {"Minor Font", "HINT_KEY_SWITCHER"}}));
}

} // namespace
} // namespace Velto::Test
