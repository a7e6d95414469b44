// Inventory slots and movable panels: registration with the nearest bar, the display panel,
// the counter's place, the legacy counter margin, the gestures a slot expects, the icon fit
// scale against pictures made by ImageMagick, and the object-flight action behind every move.
#include "game/inventory/inventory.h"
#include "game/inventory/inventory_slot.h"
#include "game/inventory/item.h"
#include "game/inventory/object_flight_action.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/matrix4.h"
#include "io/xml_node_ex.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "reflection/function_def_impl.h"
#include "reflection/guid_replacer.h"
#include "support/game_kit.h"
#include "support/gfx_doubles.h"
#include "support/gfx_file_access_double.h"
#include "support/test_support.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <utility>

namespace Velto::Test {

// "CSlotTestFinishRecorder": its "Finished" writes "finished" into the kit's log.
class CSlotTestFinishRecorder : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        return classInfo->AddFunction(MakeFunctionDef("Finished", &CSlotTestFinishRecorder::Finished)) != nullptr;
    }
    // Connected to a trigger by WatchFinish, so each "finished" line in the log stands for one
    // firing of that trigger.
    void Finished() {
        if (GameKitLog* log = ActiveGameKitLog())
            log->push_back("finished");
    }
};

VELTO_RTTI_CLASS(CSlotTestFinishRecorder, CHierarchyObject, "CSlotTestFinishRecorder", 0);

// "CSlotTestDeletedOnMove": a panel that, once armed, deletes itself when it hears its move.
class CSlotTestDeletedOnMove : public CPanel {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    // The base class hears the change first. The name is matched by substring, so a field whose
    // name merely contains "Position" counts as well, and a null field is ignored.
    void OnNotification(const std::shared_ptr<CClassField>& field) override {
        CPanel::OnNotification(field);
        if (!armed || !field || field->GetName().find("Position") == std::string::npos)
            return;
        // Disarmed before the deletion, so a further position notice raised on the way out can't
        // start a second one. No member is touched after DeleteObject, because the object may end
        // there if the hierarchy held the last reference.
        armed = false;
        ++deletions;
        if (CHierarchy* owner = GetOwningHierarchy())
            owner->DeleteObject(GetSelf());
    }
    // Starts false so that the panel can be placed and flown normally; a test sets it when the
    // next move is to be the fatal one.
    bool armed = false;
    int deletions = 0;
};

VELTO_RTTI_CLASS(CSlotTestDeletedOnMove, CPanel, "CSlotTestDeletedOnMove", 0);

namespace {

// Compares pointers, so two slots with equal names are still told apart.
bool Holds(const std::vector<std::shared_ptr<CSlotBase>>& slots, const std::shared_ptr<CSlotBase>& slot) {
    return std::find(slots.begin(), slots.end(), slot) != slots.end();
}

// Sets up a bar with a strip under it. Slots are made under the strip and so are grandchildren of
// the bar, which means that registration has to search upwards past the direct parent.
class InventorySlotTest : public GameKit {
protected:
    void SetUp() override {
        GameKit::SetUp();
        bar = Make<CInventory>("Inventory");
        strip = Make<CPanel>("Strip", bar);
        ASSERT_TRUE(bar && strip);
    }

    // The slot is square and has not been entered. Tests that need its display panel or its
    // counter call OnEnter themselves.
    std::shared_ptr<CInventorySlot> MakeSlot(const std::string& name, float size = 64.0f) {
        auto slot = Make<CInventorySlot>(name, strip);
        slot->SetWidth(size);
        slot->SetHeight(size);
        return slot;
    }

    // Makes a recorder that logs "finished" when the object fires "OnFinished". It is returned so
    // that a test with several flights can delete it after its own row.
    std::shared_ptr<CSlotTestFinishRecorder> WatchFinish(const std::shared_ptr<CHierarchyObject>& object) {
        auto recorder = Make<CSlotTestFinishRecorder>("Recorder");
        EXPECT_TRUE(object->ConnectTrigger("OnFinished", recorder, "Finished", false));
        return recorder;
    }

    std::shared_ptr<CInventory> bar;
    std::shared_ptr<CPanel> strip;
};

TEST_F(InventorySlotTest, HoveringAUsableItemShowsTheHandAndItsNameWhileNothingIsCarried) {
    RecordingGameHud hud(log);
    const auto slot = MakeSlot("Slot");
    const auto coin = Make<CItem>("Coin");
    ASSERT_TRUE(coin->FindProperty("Item name", "")->SetString("ITEM_COIN"));
    const auto key = Make<CItem>("Key");
    // Each case changes one condition before the hover and restores it after. The empty slot needs
    // no undo, because the loop puts the coin back when it finds the slot without an item.
    const struct {
        const char* name;
        std::function<void()> arrange;
        std::function<void()> undo;
        bool shown;
    } cases[] = {
        {"a usable item", [] {}, [] {}, true},
        {"an empty slot", [&] { slot->TakeItem(); }, [] {}, false},
        {"the items closed", [&] { bar->SetItemsOpen(false); }, [&] { bar->SetItemsOpen(true); }, false},
        {"a blocked bar", [&] { bar->AddBlocker(key); }, [&] { bar->RemoveBlocker(key); }, false},
        {"an item carried", [&] { bar->SelectItem(coin); }, [&] { bar->DropItem(true, false); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!slot->GetItem())
            ASSERT_TRUE(slot->PutItem(coin));
        c.arrange();
        // Throws away what the arranging logged, so the next check sees the hover alone.
        TakeLog();
        slot->MouseEnter(nullptr, vec2{});
        EXPECT_EQ(cursor->NameOnLayer(CInventorySlot::kCursorLayer), c.shown ? "Hand" : "");
        EXPECT_EQ(TakeLog(), c.shown ? GameKitLog{"hud show cursor text ITEM_COIN"} : GameKitLog{});
        slot->MouseLeave(nullptr);
        EXPECT_EQ(cursor->NameOnLayer(CInventorySlot::kCursorLayer), "");
        // Leaving hides the text in every case, including those where the hover showed none.
        EXPECT_EQ(TakeLog(), GameKitLog{"hud hide cursor text"});
        c.undo();
    }
}

TEST_F(InventorySlotTest, SlotsRegisterWithTheNearestBarAndMoveBetweenBars) {
    const auto slot = MakeSlot("Slot");
    EXPECT_EQ(slot->GetOwnerBar(), bar);
    EXPECT_TRUE(Holds(bar->GetSlots(), slot));

    const auto other = Make<CInventory>("Other Inventory");
    // Reparenting alone must take the slot out of the old list and put it into the new one; the
    // test makes no registration call of its own.
    ASSERT_TRUE(hierarchy->ReparentObject(slot, other, false));
    EXPECT_FALSE(Holds(bar->GetSlots(), slot));
    EXPECT_TRUE(Holds(other->GetSlots(), slot));
    EXPECT_EQ(slot->GetOwnerBar(), other);
    // The size shows that the slot was entered once, which Holds could not tell.
    EXPECT_EQ(other->GetSlots().size(), 1u);

    // Outside any bar a slot is a plain panel in no strip.
    const auto loose = Make<CPanel>("Loose");
    ASSERT_TRUE(hierarchy->ReparentObject(slot, loose, false));
    EXPECT_TRUE(other->GetSlots().empty());
    EXPECT_FALSE(slot->GetOwnerBar());

    // A destroyed slot leaves its bar's list.
    const auto doomed = MakeSlot("Doomed");
    ASSERT_TRUE(Holds(bar->GetSlots(), doomed));
    // The local pointer still keeps the object in memory here, so it is the deletion from the
    // hierarchy that must clear the list and not the destructor.
    hierarchy->DeleteObject(doomed);
    EXPECT_FALSE(Holds(bar->GetSlots(), doomed));
}

TEST_F(InventorySlotTest, DisplayPanelIsMadeOnlyWhenNoneResolves) {
    const auto slot = MakeSlot("Slot", 48.0f);
    slot->OnEnter();
    const std::shared_ptr<CPanel> made = slot->GetDisplayPanel();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetName(), CSlotBase::kDisplayPanelName);
    EXPECT_EQ(made->GetParent(), slot);
    EXPECT_EQ(made->GetWidth(), 48.0f);
    EXPECT_EQ(made->GetHeight(), 48.0f);
    // The pivot is the centre of the made panel: 48 / 2 = 24 on both axes.
    EXPECT_EQ(made->GetPivot().x, 24.0f);
    EXPECT_EQ(made->GetPivot().y, 24.0f);
    EXPECT_TRUE(made->IsNoInput());
    EXPECT_EQ(made->GetAlphaBlendMode(), 1u);
    slot->OnEnter();
    EXPECT_EQ(slot->GetChildCount(), 1u) << "entering again makes no second panel";

    const auto preset = MakeSlot("Preset");
    const auto own = Make<CPanel>("Own Picture", preset);
    const std::shared_ptr<IProperty> property = preset->FindProperty("m_DisplayPanel", "");
    // The reference is set by GUID before the slot is entered. OnEnter then finds a panel that
    // resolves and must not add one under the default name.
    ASSERT_TRUE(property && property->SetGuid(own->GetGuid()));
    preset->OnEnter();
    EXPECT_EQ(preset->GetDisplayPanel(), own);
    EXPECT_FALSE(preset->FindChild(CSlotBase::kDisplayPanelName));
}

TEST_F(InventorySlotTest, CounterSitsInTheBottomRightCornerInsetByTheOffset) {
    const auto renderer = std::make_shared<RecordingGfxRenderer>();
    // Installed before OnEnter, because the counter text is made there and must come from the
    // recording renderer.
    RendererInstallation installed(renderer);
    const auto slot = MakeSlot("Slot");
    slot->SetCounterOffset({4.0f, 2.0f});
    slot->OnEnter();
    ASSERT_TRUE(slot->GetCounterText());
    RecordingGfxObject* text = Recorded(std::dynamic_pointer_cast<IGfxObject2D>(slot->GetCounterText()));
    ASSERT_NE(text, nullptr);
    // The recording text has the size it is given here. That happens after OnEnter, so the place
    // has to be worked out again by PositionCounter.
    text->width = 20.0f;
    text->textHeight = 10.0f;
    slot->PositionCounter();
    // The place is slot size less text size less offset: 64 - 20 - 4 = 40 across and 64 - 10 - 2 =
    // 52 down.
    EXPECT_EQ(text->matrix.m[12], 40.0f);
    EXPECT_EQ(text->matrix.m[13], 52.0f);

    // The counter follows the item's pieces and the inventory's font.
    const auto item = Make<CItem>("Gear");
    ASSERT_TRUE(item->FindProperty("Type", "")->SetInt(CItem::kMultiPart));
    ASSERT_TRUE(item->FindProperty("Parts Needed", "")->SetInt(3));
    ASSERT_TRUE(slot->PutItem(item));
    slot->UpdateCounter();
    // Nothing has been collected yet and three parts are needed, hence "0/3".
    EXPECT_EQ(text->text, "0/3");
    EXPECT_EQ(text->fontName, "Default");
}

// A colour fade above a slot brings it to its counter each frame: the counter takes each new
// tint, while its font, text and place are set again only when they change.
TEST_F(InventorySlotTest, ABarFadeRetintsTheCounterAndSetsItsTextFontAndPlaceOnlyOnChange) {
    const auto renderer = std::make_shared<RecordingGfxRenderer>();
    RendererInstallation installed(renderer);
    const auto slot = MakeSlot("Slot");
    slot->SetCounterOffset({4.0f, 2.0f});
    slot->OnEnter();
    const auto item = Make<CItem>("Coins");
    ASSERT_TRUE(item->FindProperty("Type", "")->SetInt(CItem::kMultiInstance));
    ASSERT_TRUE(item->FindProperty("instances Collected", "")->SetInt(3));
    ASSERT_TRUE(slot->PutItem(item));
    RecordingGfxObject* text = Recorded(std::dynamic_pointer_cast<IGfxObject2D>(slot->GetCounterText()));
    ASSERT_NE(text, nullptr);
    text->width = 20.0f;
    text->textHeight = 10.0f;
    slot->PositionCounter();
    // Lets the slot settle on its text, font and place, so that the call counts read below are a
    // steady baseline.
    RunFrames(1);
    ASSERT_EQ(text->text, "3");
    ASSERT_EQ(text->matrix.m[12], 40.0f);
    const int texts = text->textCalls;
    const int fonts = text->fontCalls;
    const int places = text->matrixCalls;
    const color tint = bar->GetCompletedCounterColor();
    // The slot's alpha multiplies that of the counter colour, while blue stays as it is because
    // the slot's blue is 1.
    for (const float alpha : {0.75f, 0.5f, 0.25f}) {
        slot->SetColor({1.0f, 1.0f, 1.0f, alpha});
        slot->UpdateCounter();
        EXPECT_FLOAT_EQ(text->tint.a, alpha * tint.a) << alpha;
        EXPECT_FLOAT_EQ(text->tint.b, tint.b) << alpha;
    }
    // Three colour changes and three updates must leave these counts where they were.
    EXPECT_EQ(text->textCalls, texts);
    EXPECT_EQ(text->fontCalls, fonts);
    EXPECT_EQ(text->matrixCalls, places);

    // A copy used up: the new count, a wider text placed further left, under a new font.
    text->width = 30.0f;
    // No UpdateCounter follows, so using up a copy must itself reach the counter. The count goes
    // from 3 to 2, and with the text now 30 wide its x becomes 64 - 30 - 4 = 30.
    item->UseUp();
    EXPECT_EQ(text->text, "2");
    EXPECT_EQ(text->textCalls, texts + 1);
    EXPECT_EQ(text->matrix.m[12], 30.0f);
    EXPECT_EQ(text->matrix.m[13], 52.0f);
    ASSERT_TRUE(bar->FindProperty("Font", "Item Label")->SetString("Counter"));
    slot->UpdateCounter();
    EXPECT_EQ(text->fontName, "Counter");
    EXPECT_EQ(text->fontCalls, fonts + 1);
    EXPECT_EQ(text->textCalls, texts + 1);
    // One placement for the new count and none for the font, as the recorded text keeps its size
    // when the font changes.
    EXPECT_EQ(text->matrixCalls, places + 1);
}

TEST_F(InventorySlotTest, LegacyCounterMarginBecomesTheHorizontalOffset) {
    const auto slot = MakeSlot("Slot");
    // The node is built by hand in the shape of a saved object. The single value 7 must land in x
    // and leave y at 0.
    const std::shared_ptr<IXMLNode> schema = CreateXMLNode();
    schema->SetName("SCHEMA");
    const std::shared_ptr<IXMLNode> property = schema->CreateChild();
    property->SetName("PROPERTY");
    property->SetAttribute("NAME", "Counter margin");
    property->SetText("7");
    slot->ReadXml(*schema, CGuidReplacer());
    EXPECT_EQ(slot->GetCounterOffset().x, 7.0f);
    EXPECT_EQ(slot->GetCounterOffset().y, 0.0f);
}

TEST_F(InventorySlotTest, SlotsExpectDragAndGrabOnlyWhileTheirItemCanBeTaken) {
    const auto slot = MakeSlot("Slot");
    // Starts from a fresh set on each call, so kinds from an earlier query can't linger and hide a
    // change.
    const auto gestures = [&] {
        std::set<std::int32_t> kinds;
        slot->GetExpectedGestures(kinds);
        return kinds;
    };
    using Kinds = std::set<std::int32_t>;
    // A slot that can't give up an item reports the set {0} and not an empty one. Once the item
    // can be taken, the set is {1, 2}.
    EXPECT_EQ(gestures(), Kinds{0}) << "no item";
    const auto item = Make<CItem>("Key");
    ASSERT_TRUE(slot->PutItem(item));
    EXPECT_EQ(item->GetObjectState(), CItem::kInBar);
    EXPECT_EQ(item->GetInventorySlot(), slot);
    bar->SetItemsOpen(true);
    EXPECT_EQ(gestures(), (Kinds{1, 2}));
    bar->SetItemsOpen(false);
    EXPECT_EQ(gestures(), Kinds{0}) << "a partly open bar";
    bar->SetItemsOpen(true);
    // The way is 10 units at 100 per second, about 7 frames of 1/64 second. The query below runs
    // while the slot is still moving, and the 64 frames after it are ample.
    slot->MoveTo({10.0f, 0.0f}, 100.0f, true);
    EXPECT_EQ(gestures(), Kinds{0}) << "a moving slot";
    RunFrames(64);
    EXPECT_EQ(gestures(), (Kinds{1, 2}));
    // The blocker is an ordinary panel and not an item; its presence alone is enough to stop the
    // gestures.
    bar->AddBlocker(strip);
    EXPECT_EQ(gestures(), Kinds{0}) << "a blocked bar";
}

TEST_F(InventorySlotTest, SwappingExchangesTheItemsOfTwoSlotsEvenWhenOneIsEmpty) {
    const auto first = MakeSlot("First");
    const auto second = MakeSlot("Second");
    const auto key = Make<CItem>("Key");
    const auto coin = Make<CItem>("Coin");
    const struct {
        const char* label;
        std::shared_ptr<CItem> inFirst;
        std::shared_ptr<CItem> inSecond;
    } cases[] = {
        {"two items", key, coin},
        {"an empty other", key, nullptr},
        {"an empty self", nullptr, coin},
        {"both empty", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Both slots are emptied first, which also has to work on a slot that holds nothing.
        first->TakeItem();
        second->TakeItem();
        // For the empty cases this puts in null, which must count as a success and leave the slot
        // empty.
        ASSERT_TRUE(first->PutItem(c.inFirst));
        ASSERT_TRUE(second->PutItem(c.inSecond));
        // The first item is marked as carried before the swap, so that the check for kInBar below
        // proves the swap sets the state and doesn't just find it unchanged.
        if (c.inFirst)
            c.inFirst->SetObjectState(CItem::kCarried);
        EXPECT_TRUE(first->SwapWith(second));
        EXPECT_EQ(first->GetItem(), c.inSecond);
        EXPECT_EQ(second->GetItem(), c.inFirst);
        if (c.inFirst) {
            EXPECT_EQ(c.inFirst->GetInventorySlot(), second) << "the item follows its slot";
            EXPECT_EQ(c.inFirst->GetObjectState(), CItem::kInBar);
        }
        if (c.inSecond)
            EXPECT_EQ(c.inSecond->GetInventorySlot(), first);
    }

    // With itself a slot keeps its item; without another slot nothing happens.
    first->TakeItem();
    second->TakeItem();
    ASSERT_TRUE(first->PutItem(key));
    // Swapping with itself reports success. The item must survive it, which a plain take and put
    // on the same slot could easily break.
    EXPECT_TRUE(first->SwapWith(first));
    EXPECT_EQ(first->GetItem(), key);
    EXPECT_EQ(key->GetInventorySlot(), first);
    EXPECT_FALSE(first->SwapWith(nullptr));
    EXPECT_EQ(first->GetItem(), key);
}

// The null renderer reads the sizes of the pictures ImageMagick made.
TEST_F(InventorySlotTest, ItemFitScaleShowsTheIconAtItsTextureSize) {
    TempDir dir;
    // Needs ImageMagick's convert on the machine; the assertion stops the test here if the tool
    // can't run.
    ASSERT_EQ(RunTool("convert -size 64x64 xc:orange '" + dir.File("icon.png") + "'"), 0);
    // The folder is opened before the renderer is made and stays open until the end of the test,
    // so the icon can be found by its bare name.
    ScopedFolderAccess access(dir.Path());
    const std::shared_ptr<CGfxRenderer> renderer = CreateGfxRenderer(nullptr, &core, 1, false);
    ASSERT_TRUE(renderer);
    RendererInstallation installed(renderer);

    const auto slot = MakeSlot("Slot", 80.0f);
    const auto item = Make<CItem>("Lamp");
    const auto scaleOf = [&](float width, float height, const char* icon) {
        item->SetWidth(width);
        item->SetHeight(height);
        item->FindProperty("Icon Image", "")->SetString(icon);
        return slot->GetItemFitScale(item);
    };
    // The smaller ratio wins on both axes. For the 64 x 64 icon these are 64 / 100 = 0.64 and 64 /
    // 50 = 1.28, so 0.64. The missing icon falls back to the slot: 80 / 100 = 0.8 against 80 / 50
    // = 1.6. A zero width or height gives 1, since a ratio would divide by zero.
    const struct {
        const char* name;
        float width, height;
        const char* icon;
        float expected;
    } rows[] = {
        {"64 x 64 icon, 100 x 50 item", 100.0f, 50.0f, "icon.png", 0.64f},
        {"missing icon fits the 80 x 80 slot", 100.0f, 50.0f, "missing.png", 0.8f},
        {"no width", 0.0f, 50.0f, "icon.png", 1.0f},
        {"no height", 100.0f, 0.0f, "icon.png", 1.0f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const vec2 scale = scaleOf(row.width, row.height, row.icon);
        EXPECT_FLOAT_EQ(scale.x, row.expected);
        EXPECT_FLOAT_EQ(scale.y, row.expected);
    }
    const vec2 none = slot->GetItemFitScale(nullptr);
    EXPECT_EQ(none.x, 1.0f);
    EXPECT_EQ(none.y, 1.0f);
    // Shut down while the folder access and the installation are still in scope.
    renderer->Shutdown();
}

TEST_F(InventorySlotTest, ObjectFlightMovesAtItsSpeedAndSnapsInThePassingFrame) {
    const auto target = Make<CPanel>("Target");
    const auto action = Make<CObjectFlightAction>("Flight");
    WatchFinish(action);
    action->SetTargetObject(target);
    action->SetDestinationPos({250.0f, 0.0f});
    action->Start();
    ASSERT_TRUE(action->IsAnimating());
    // No speed is set, so the default shows: 64 frames make one second and carry the target 100
    // units.
    RunFrames(64);
    EXPECT_FLOAT_EQ(target->GetPositionAbsolute().x, 100.0f);
    RunFrames(64);
    EXPECT_FLOAT_EQ(target->GetPositionAbsolute().x, 200.0f);
    // A step of 0.4 seconds is 40 units, from 200 to 240. The next such step would pass the goal
    // at 250, so the target lands on it exactly, which is why that check needs no tolerance.
    hierarchy->Update(0.4f);
    EXPECT_FLOAT_EQ(target->GetPositionAbsolute().x, 240.0f);
    EXPECT_TRUE(TakeLog().empty());
    hierarchy->Update(0.4f);
    EXPECT_EQ(target->GetPositionAbsolute().x, 250.0f);
    EXPECT_FALSE(action->IsFlying());
    EXPECT_EQ(TakeLog(), GameKitLog{"finished"});
}

// A flight reads its target and its destination afresh whenever they change between frames:
// a target replaced, deleted, or deleting itself as it hears its move; a destination that
// moves or goes.
TEST_F(InventorySlotTest, AFlightFollowsItsReferencesThroughChangesBetweenFrames) {
    {
        SCOPED_TRACE("target replaced");
        const auto first = Make<CPanel>("First");
        const auto second = Make<CPanel>("Second");
        const auto action = Make<CObjectFlightAction>("Flight replaced");
        action->SetTargetObject(first);
        action->SetDestinationPos({1000.0f, 0.0f});
        action->Start();
        RunFrames(64);
        EXPECT_FLOAT_EQ(first->GetPositionAbsolute().x, 100.0f);
        // The second panel stands at 0 but is found at 200 one second later. The flight keeps its
        // own position and puts the new target there, and does not start from where that target
        // stood.
        action->SetTargetObject(second);
        RunFrames(64);
        EXPECT_FLOAT_EQ(first->GetPositionAbsolute().x, 100.0f) << "left where it was";
        EXPECT_FLOAT_EQ(second->GetPositionAbsolute().x, 200.0f) << "on from where the flight stood";
    }
    {
        SCOPED_TRACE("destination moved, then deleted");
        const auto target = Make<CPanel>("Target");
        const auto destination = Make<CPanel>("Destination");
        destination->SetPosition({300.0f, 0.0f});
        const auto action = Make<CObjectFlightAction>("Flight to an object");
        action->SetTargetObject(target);
        action->SetDestinationObject(destination);
        action->Start();
        RunFrames(64);
        EXPECT_FLOAT_EQ(target->GetPositionAbsolute().x, 100.0f);
        // The goal moves to the other side in mid-flight. From 100 the target goes back 100 units
        // in a second and reaches 0, which shows that the destination is read again after the
        // start.
        destination->SetPosition({-300.0f, 0.0f});
        RunFrames(64);
        EXPECT_FLOAT_EQ(target->GetPositionAbsolute().x, 0.0f);
        hierarchy->DeleteObject(destination);
        RunFrames(64);
        // With the destination deleted, the flight keeps the last goal of -300 and goes on from 0
        // to -100.
        EXPECT_FLOAT_EQ(target->GetPositionAbsolute().x, -100.0f) << "towards the last place read";
        EXPECT_FLOAT_EQ(action->GetDestinationPos().x, -300.0f);
    }
    {
        SCOPED_TRACE("target deleted in flight");
        auto target = Make<CPanel>("Deleted");
        const auto action = Make<CObjectFlightAction>("Flight of the deleted");
        const auto recorder = WatchFinish(action);
        action->SetTargetObject(target);
        action->SetDestinationPos({500.0f, 0.0f});
        action->Start();
        RunFrames(10);
        TakeLog();
        hierarchy->DeleteObject(target);
        // Drops the test's own reference as well, so that the flight faces a target that is really
        // gone.
        target.reset();
        RunFrames(1);
        EXPECT_FALSE(action->IsFlying());
        EXPECT_EQ(TakeLog(), GameKitLog{"finished"});
        hierarchy->DeleteObject(recorder);
    }
    {
        SCOPED_TRACE("target deleting itself as it hears its move");
        // Only the hierarchy holds the target: its deletion is its end.
        std::weak_ptr<CSlotTestDeletedOnMove> target = Make<CSlotTestDeletedOnMove>("Self-deleting");
        const auto action = Make<CObjectFlightAction>("Flight of the self-deleting");
        action->SetTargetObject(target.lock());
        action->SetDestinationPos({500.0f, 0.0f});
        action->Start();
        // A few ordinary frames first, so that the deletion falls in the middle of a running
        // flight.
        RunFrames(3);
        target.lock()->armed = true;
        // In this frame the action moves its target and the target deletes itself inside that very
        // call.
        RunFrames(1);
        // Expired means that no strong reference is left, so the action must not hold on to its
        // target beyond its own update.
        EXPECT_TRUE(target.expired());
        RunFrames(1);
        EXPECT_FALSE(action->IsFlying()) << "its target gone, the flight ends";
    }
}

// A flight along one axis steps without the root and the quotients of the general step: the
// same bits each frame as that step written out here, and the same frame of arrival, in both
// directions of both axes, from and to signed zeros, over lengths too small or too large for
// the root to be exact, a slant and a frame of no time.
TEST_F(InventorySlotTest, AFlightAlongAnAxisStepsAsTheGeneralStepDoes) {
    // Squaring 1e-20 gives 1e-40, below the smallest normal float, so the root loses digits.
    // Squaring 3e22 overflows to infinity, so the quotient is zero and the panel stays at its
    // start. For the slant the distance is 500 and a step 1000 * 0.02 = 20, which adds (12, 16) in
    // the first frame.
    const struct {
        const char* name;
        vec2 from;
        vec2 to;
        float speed;
        float seconds;
    } rows[] = {
        {"right", {40.0f, 40.0f}, {-2200.0f, 40.0f}, 2400.0f, 1.0f / 60.0f},
        {"left", {-37.5f, 3.0f}, {0.1f, 3.0f}, 100.0f, 1.0f / 60.0f},
        {"down", {5.0f, 1.0f}, {5.0f, 333.3f}, 77.0f, 0.031f},
        {"up", {-0.0f, 12.0f}, {-0.0f, -12.0f}, 100.0f, 0.01f},
        {"from a negative zero", {0.0f, -0.0f}, {90.0f, -0.0f}, 1000.0f, 0.013f},
        {"to a negative zero", {-0.0f, 0.0f}, {-0.0f, -80.0f}, 1000.0f, 0.013f},
        {"below the exact roots", {0.0f, 0.0f}, {1e-20f, 0.0f}, 1e-19f, 0.04f},
        {"above the exact roots", {0.0f, 0.0f}, {-3e22f, 0.0f}, 1e23f, 0.02f},
        {"slanted", {0.0f, 0.0f}, {300.0f, 400.0f}, 1000.0f, 0.02f},
        {"no time", {1.0f, 2.0f}, {50.0f, 2.0f}, 100.0f, 0.0f},
    };
    // Compares the bit patterns, because -0 and +0 are equal as floats and a difference between
    // them would slip through.
    const auto bits = [](const vec2& p) {
        return std::pair{std::bit_cast<std::uint32_t>(p.x), std::bit_cast<std::uint32_t>(p.y)};
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto target = Make<CPanel>(std::string("Target ") + row.name);
        target->SetPosition(row.from);
        const auto action = Make<CObjectFlightAction>(std::string("Flight ") + row.name);
        // Relative to the parent, to match the GetPosition call that the result is read with.
        action->SetAbsoluteMode(false);
        action->SetTargetObject(target);
        action->SetDestinationPos(row.to);
        action->SetFlightSpeed(row.speed);
        action->Start();
        // The destination plus its shift of zeros: a -0 in it becomes +0.
        const vec2 goal{row.to.x + 0.0f, row.to.y + 0.0f};
        vec2 expected = row.from;
        bool flying = true;
        // The limit ends rows that don't arrive, such as the one whose frames take no time.
        for (int frame = 0; frame < 120 && flying; ++frame) {
            const float step = row.seconds * row.speed;
            const vec2 towards{goal.x - expected.x, goal.y - expected.y};
            const float distance = std::sqrt(towards.x * towards.x + towards.y * towards.y);
            // A step equal to the distance still counts as moving; the arrival comes when the step
            // would pass the goal. The second condition keeps a zero distance out of the division
            // below.
            if (step <= distance && distance > 0.0f) {
                expected.x += towards.x / distance * step;
                expected.y += towards.y / distance * step;
            } else {
                // Arrival takes the goal itself and not a sum of steps, so no rounding is left in
                // the final position.
                expected = goal;
                flying = false;
            }
            // The action is updated directly, not through the hierarchy, so that each row can use
            // its own frame time.
            action->Update(row.seconds);
            ASSERT_EQ(bits(target->GetPosition()), bits(expected)) << "frame " << frame;
            ASSERT_EQ(action->IsFlying(), flying) << "frame " << frame;
        }
    }
}

// A speed of 0 or below, or a target that has gone, would leave the move running for ever.
TEST_F(InventorySlotTest, ObjectFlightThatCannotMoveFinishesOnItsNextUpdate) {
    // With a speed of 0 or below, the target is put at its goal in the next frame. With the target
    // gone there is nothing to place, but the flight must still finish once.
    const struct {
        const char* name;
        float speed;
        bool dropTarget;
        bool placed;
    } rows[] = {
        {"speed 0", 0.0f, false, true},
        {"negative speed", -50.0f, false, true},
        {"target gone", 100.0f, true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto target = Make<CPanel>(std::string("Target ") + row.name);
        const auto action = Make<CObjectFlightAction>(std::string("Flight ") + row.name);
        const auto recorder = WatchFinish(action);
        action->SetTargetObject(target);
        action->SetDestinationPos({30.0f, 40.0f});
        action->SetFlightSpeed(row.speed);
        action->Start();
        // The target goes after Start, so the flight begins normally and finds out in its first
        // update.
        if (row.dropTarget) {
            hierarchy->DeleteObject(target);
            target.reset();
        }
        RunFrames(1);
        EXPECT_FALSE(action->IsFlying());
        EXPECT_EQ(TakeLog(), GameKitLog{"finished"});
        // Also guards the pointer, which is null in the row that dropped its target.
        if (row.placed) {
            EXPECT_EQ(target->GetPosition().x, 30.0f);
        }
        // Removes this row's recorder, so that the recorders don't pile up in the hierarchy over
        // the rows.
        hierarchy->DeleteObject(recorder);
    }
}

TEST_F(InventorySlotTest, RelativeMoveWhileMovingAddsToThePreviousGoal) {
    const auto slot = MakeSlot("Slot");
    slot->SetPosition({10.0f, 5.0f});
    const std::shared_ptr<CObjectFlightAction> first = slot->MoveTo({80.0f, 0.0f}, 160.0f, true);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetName(), CMovablePanel::kFlightActionName);
    EXPECT_FALSE(first->IsAbsoluteMode());
    EXPECT_TRUE(first->DestroysOnFinish());
    // 16 frames are a quarter of a second, so at 160 per second the slot has gone 40 units, from
    // 10 to 50.
    RunFrames(16);
    EXPECT_FLOAT_EQ(slot->GetPosition().x, 50.0f);
    const std::shared_ptr<CObjectFlightAction> second = slot->MoveTo({80.0f, 0.0f}, 160.0f, true);
    EXPECT_EQ(second, first) << "one action per panel";
    // The new offset is added to the old goal and not to the place reached: 10 + 80 + 80 = 170,
    // where adding to the current 50 would give 130.
    EXPECT_EQ(slot->GetTargetPosition().x, 170.0f);
    EXPECT_EQ(first->GetDestinationPos().x, 170.0f);
    // The remaining 120 units take 0.75 seconds, or 48 frames, so the flight ends well inside this
    // run.
    RunFrames(128);
    EXPECT_EQ(slot->GetPosition().x, 170.0f);
    EXPECT_EQ(slot->GetPosition().y, 5.0f);
    // The finished action destroys itself and the panel stops moving.
    EXPECT_FALSE(slot->IsMoving());
    EXPECT_FALSE(slot->FindChild(CMovablePanel::kFlightActionName));
    EXPECT_EQ(slot->GetTargetPosition().x, 170.0f);
    // A slot is disabled while it moves.
    slot->MoveTo({-20.0f, 0.0f}, 100.0f, false);
    RunFrames(1);
    EXPECT_FALSE(slot->IsEnabled());
    // With the last argument false, -20 is the goal itself. The 190 units from 170 take 1.9
    // seconds, about 122 frames.
    RunFrames(200);
    EXPECT_TRUE(slot->IsEnabled());
    EXPECT_EQ(slot->GetPosition().x, -20.0f);
}

// A slot moves exactly while its action lives under it: however the action leaves it, the
// slot stops moving at once and its move's goal is no longer its target.
TEST_F(InventorySlotTest, ASlotStopsMovingTheMomentItsActionLeavesIt) {
    const auto elsewhere = Make<CPanel>("Elsewhere");
    // Three ways destroy the action. The last keeps it alive under another parent, which shows
    // that the slot goes by where the action lives and not by whether it exists.
    const struct {
        const char* name;
        std::function<void(CObjectFlightAction&)> leave;
        bool destroyed;
    } rows[] = {
        {"finished by hand", [](CObjectFlightAction& action) { action.Finish(); }, true},
        {"killed", [](CObjectFlightAction& action) { action.KillSelf(); }, true},
        {"deleted", [&](CObjectFlightAction& action) { hierarchy->DeleteObject(action.GetSelf()); }, true},
        {"moved under another object",
         [&](CObjectFlightAction& action) { ASSERT_TRUE(hierarchy->MoveObject(action.GetSelf(), elsewhere)); },
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto slot = MakeSlot(std::string("Slot ") + row.name);
        slot->SetPosition({10.0f, 5.0f});
        EXPECT_FALSE(slot->IsMoving()) << "never moved";
        // 80 units at 40 per second take two seconds, so the flight is still under way after the
        // two frames below.
        const std::shared_ptr<CObjectFlightAction> action = slot->MoveTo({80.0f, 0.0f}, 40.0f, true);
        ASSERT_TRUE(action);
        RunFrames(2);
        ASSERT_TRUE(slot->IsMoving());
        EXPECT_EQ(slot->GetTargetPosition().x, 90.0f);
        row.leave(*action);
        // Checked with no frame in between, so the slot must learn of the loss at once and not in
        // its next update.
        EXPECT_FALSE(slot->IsMoving());
        EXPECT_EQ(slot->GetTargetPosition().x, slot->GetPosition().x);
        EXPECT_EQ(action->IsInHierarchy(), !row.destroyed);
        // A new move makes a new action under the slot.
        const std::shared_ptr<CObjectFlightAction> next = slot->MoveTo({1.0f, 0.0f}, 40.0f, true);
        ASSERT_TRUE(next);
        // The old action is still held by the local pointer, so its address can't be reused and
        // the comparison is sound.
        EXPECT_NE(next, action);
        EXPECT_TRUE(slot->IsMoving());
        next->Finish();
        EXPECT_FALSE(slot->IsMoving());
    }
}

} // namespace
} // namespace Velto::Test

namespace Velto::Test {
namespace {

// A slot reads its item, picture and bar every frame without taking a hold: after every kind of
// change to what the references name, those reads answer as the locking ones do.
TEST_F(InventorySlotTest, WhatASlotReadsEachFrameAnswersAsItsReferences) {
    const auto slot = MakeSlot("Slot");
    const auto neighbour = MakeSlot("Neighbour");
    slot->OnEnter();
    const auto coin = Make<CItem>("Coin");
    const auto key = Make<CItem>("Key");
    const auto other = Make<CInventory>("Other Inventory");
    const auto loose = Make<CPanel>("Loose");
    const auto picture = Make<CPanel>("Own Picture", slot);
    // The rows build on one another: each starts from what the one before it left. Putting the
    // coin in again works, for instance, because the swap before it emptied the slot. Keep the
    // order when adding a row.
    const struct {
        const char* name;
        std::function<void()> change;
    } rows[] = {
        {"as made", [] {}},
        {"an item put in", [&] { ASSERT_TRUE(slot->PutItem(coin)); }},
        {"the item taken out", [&] { ASSERT_EQ(slot->TakeItem(false), coin); }},
        {"another item put in", [&] { ASSERT_TRUE(slot->PutItem(key)); }},
        {"its item moved to the neighbour", [&] { ASSERT_TRUE(slot->SwapWith(neighbour)); }},
        {"an item put in again", [&] { ASSERT_TRUE(slot->PutItem(coin)); }},
        {"its item deleted while still held", [&] { hierarchy->DeleteObject(coin); }},
        {"the picture named afresh",
         [&] { ASSERT_TRUE(slot->FindProperty("m_DisplayPanel", "")->SetGuid(picture->GetGuid())); }},
        {"the picture deleted", [&] { hierarchy->DeleteObject(picture); }},
        {"the item's owner named by reference",
         [&] {
             // Either the key goes into the slot now or it is there already; both leave the slot
             // holding it.
             ASSERT_TRUE(slot->PutItem(key) || slot->GetItem() == key);
             // Now the slot holds the key while the key names the neighbour as its owner, so the
             // two directions of the link disagree and each read must answer for its own side.
             ASSERT_TRUE(key->FindProperty("Owner Slot", "")->SetGuid(neighbour->GetGuid()));
         }},
        {"moved to another bar", [&] { ASSERT_TRUE(hierarchy->ReparentObject(slot, other, false)); }},
        {"moved out of every bar", [&] { ASSERT_TRUE(hierarchy->ReparentObject(slot, loose, false)); }},
        {"moved back into a bar", [&] { ASSERT_TRUE(hierarchy->ReparentObject(slot, strip, false)); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.change();
        // Twice: the first read may resolve afresh, the second answers from what it kept.
        for (int read = 0; read < 2; ++read) {
            // The Peek reads return raw pointers, so each is compared with the address inside the
            // shared pointer of its locking counterpart. Where nothing is referenced, both must be
            // null.
            EXPECT_EQ(slot->PeekItem(), slot->GetItem().get());
            EXPECT_EQ(slot->PeekDisplayPanel(), slot->GetDisplayPanel().get());
            EXPECT_EQ(slot->PeekInventory(), slot->GetInventory().get());
            for (const auto& item : {coin, key})
                for (const CHierarchyObject2D* owner : {static_cast<const CHierarchyObject2D*>(slot.get()),
                                                        static_cast<const CHierarchyObject2D*>(neighbour.get())})
                    EXPECT_EQ(item->IsOwnerSlot(owner), item->GetOwnerSlot().get() == owner) << item->GetName();
        }
        // A frame runs after the reads, so that the next row also meets whatever the slot kept
        // from an ordinary update.
        RunFrames(1);
    }
}

TEST_F(InventorySlotTest, PutTakeAndSwapKeepOneItemPerSlot) {
    const auto first = MakeSlot("First");
    const auto second = MakeSlot("Second");
    const auto coin = Make<CItem>("Coin");
    const auto key = Make<CItem>("Key");
    ASSERT_TRUE(first->PutItem(coin));
    EXPECT_EQ(coin->GetOwnerSlot(), first);
    EXPECT_EQ(coin->GetObjectState(), CItem::kInBar);

    // Putting in the item that the slot already holds is a success without effect. A different
    // item is refused, and the refusal must leave both the slot and the refused item as they were.
    EXPECT_TRUE(first->PutItem(coin)) << "its own item again";
    EXPECT_FALSE(first->PutItem(key)) << "another item into an occupied slot";
    EXPECT_EQ(first->GetItem(), coin);
    EXPECT_FALSE(key->GetOwnerSlot());

    // Swaps: with an empty slot, with a full one, with itself, with none.
    EXPECT_TRUE(first->SwapWith(second));
    EXPECT_FALSE(first->GetItem());
    EXPECT_EQ(second->GetItem(), coin);
    EXPECT_EQ(coin->GetOwnerSlot(), second);
    // The swap left the first slot empty, so it can take the key, and the next swap exchanges two
    // full slots.
    ASSERT_TRUE(first->PutItem(key));
    EXPECT_TRUE(first->SwapWith(second));
    EXPECT_EQ(first->GetItem(), coin);
    EXPECT_EQ(second->GetItem(), key);
    EXPECT_EQ(key->GetOwnerSlot(), second);
    EXPECT_TRUE(first->SwapWith(first));
    EXPECT_EQ(first->GetItem(), coin);
    EXPECT_EQ(coin->GetOwnerSlot(), first);
    EXPECT_FALSE(first->SwapWith(nullptr));
    EXPECT_EQ(first->GetItem(), coin);
    const auto empty = MakeSlot("Empty");
    const auto alsoEmpty = MakeSlot("Also empty");
    EXPECT_TRUE(empty->SwapWith(alsoEmpty));
    EXPECT_FALSE(empty->GetItem() || alsoEmpty->GetItem());

    // Taking: the item loses its owner, an empty slot gives nothing.
    EXPECT_EQ(first->TakeItem(true), coin);
    EXPECT_FALSE(coin->GetOwnerSlot());
    EXPECT_FALSE(first->GetItem());
    // A second take finds the slot empty and returns null.
    EXPECT_FALSE(first->TakeItem(true));
}

TEST_F(InventorySlotTest, TakingWithNoticeClosesTheGapInTheBar) {
    const auto first = MakeSlot("First");
    const auto second = MakeSlot("Second");
    // The slots stand 80 apart in one row, so a closed gap shows as an exchange of the places 40
    // and 120.
    first->SetPosition({40.0f, 40.0f});
    second->SetPosition({120.0f, 40.0f});
    ASSERT_TRUE(first->PutItem(Make<CItem>("Coin")));
    ASSERT_TRUE(second->PutItem(Make<CItem>("Key")));
    first->TakeItem(false);
    // Target positions are compared, because a slot may still be on its way there and no frame is
    // run in this test.
    EXPECT_EQ(second->GetTargetPosition().x, 120.0f) << "without notice the bar keeps its order";
    // A new item is needed, as the take above left the first slot empty.
    ASSERT_TRUE(first->PutItem(Make<CItem>("Ring")));
    first->TakeItem(true);
    EXPECT_EQ(second->GetTargetPosition().x, 40.0f) << "the key moves into the freed place";
    // The emptied slot goes to the end of the row, into the place the key's slot has left.
    EXPECT_EQ(first->GetTargetPosition().x, 120.0f);
}

TEST_F(InventorySlotTest, TheCounterShowsOnlyForAnItemThatCountsAsSeveral) {
    const auto renderer = std::make_shared<RecordingGfxRenderer>();
    RendererInstallation installed(renderer);
    // Parts show a count even when one is held, because "1 of 2" still tells something. Copies
    // show one from the second on.
    const struct {
        const char* name;
        std::int32_t kind;
        std::int32_t held;
        bool shown;
    } rows[] = {
        {"a single item", CItem::kPlain, 1, false},
        {"one part of two", CItem::kMultiPart, 1, true},
        {"one copy", CItem::kMultiInstance, 1, false},
        {"two copies", CItem::kMultiInstance, 2, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto slot = MakeSlot(std::string("Slot for ") + row.name);
        // Entering makes the counter text, which the next line needs before the slot has an item.
        slot->OnEnter();
        ASSERT_TRUE(slot->GetCounterText());
        const auto item = Make<CItem>(std::string("Item for ") + row.name);
        ASSERT_TRUE(item->FindProperty("Type", "")->SetInt(row.kind));
        ASSERT_TRUE(item->FindProperty("Parts Needed", "")->SetInt(2));
        ASSERT_TRUE(item->FindProperty("instances Collected", "")->SetInt(row.held));
        ASSERT_TRUE(slot->PutItem(item));
        // One frame lets the slot bring the counter's visibility in line with its item.
        RunFrames(1);
        EXPECT_EQ(slot->GetCounterText()->IsVisible(), row.shown);
    }
}

TEST_F(InventorySlotTest, DockParticlesTakeConsecutiveNumbersAcrossSlots) {
    RecordingParticleEffects effects(log);
    const auto effect = Make<CPanel>("Sparkle template");
    ASSERT_TRUE(bar->FindProperty("Flight end Particle", "")->SetGuid(effect->GetGuid()));
    const auto clone = Make<CPanel>("Clone");
    clone->SetPosition({5.0f, 5.0f});
    // Both effects get this same panel as their clone. The second start therefore renames it,
    // which is why each name is copied before the next call.
    effects.cloneResult = clone;
    const auto first = MakeSlot("First");
    const auto second = MakeSlot("Second");
    TakeLog();
    first->StartDockEffect();
    const std::string firstName = clone->GetName();
    second->StartDockEffect();
    const std::string secondName = clone->GetName();
    const std::string prefix = CInventorySlot::kDockParticlePrefix;
    // rfind with position 0 matches at the start alone, so this checks the prefix. It must hold
    // before the rest of the name is cut out and parsed as a number.
    ASSERT_EQ(firstName.rfind(prefix, 0), 0u);
    ASSERT_EQ(secondName.rfind(prefix, 0), 0u);
    // The number is read from the first name and not assumed, so the test doesn't depend on how
    // many numbers were used before it.
    const int number = std::stoi(firstName.substr(prefix.size()));
    EXPECT_EQ(secondName, prefix + std::to_string(number + 1));
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"clone Sparkle template under First", "auto delete " + firstName + " on",
                                                   "play " + firstName, "clone Sparkle template under Second",
                                                   "auto delete " + secondName + " on", "play " + secondName}));
    // The clone stood at (5, 5), so the start of the effect must have moved it to the origin of
    // its parent.
    EXPECT_EQ(clone->GetPosition().x, 0.0f);
    EXPECT_EQ(clone->GetPosition().y, 0.0f);

    // Without a template nothing is cloned and no number is used.
    ASSERT_TRUE(bar->FindProperty("Flight end Particle", "")->SetGuid(KYVE_GUID{}));
    first->StartDockEffect();
    EXPECT_TRUE(TakeLog().empty());
    ASSERT_TRUE(bar->FindProperty("Flight end Particle", "")->SetGuid(effect->GetGuid()));
    first->StartDockEffect();
    // The failed start in between used no number, so the third effect gets the one right after the
    // second.
    EXPECT_EQ(clone->GetName(), prefix + std::to_string(number + 2));
}

// A slot at rest is passed by; each change of what it shows gives it work again, and its
// next frame shows the change before it rests again.
TEST_F(InventorySlotTest, ASlotAtRestWakesForEveryChangeOfWhatItShows) {
    const auto renderer = std::make_shared<RecordingGfxRenderer>();
    RendererInstallation installed(renderer);
    using Check = std::function<bool(CInventorySlot&)>;
    // Reads the panel's own flag, so the slot itself must have hidden or shown the picture; a
    // hidden parent would not be enough.
    const auto pictureShown = [](CInventorySlot& slot) { return slot.GetDisplayPanel()->IsVisibleLocal(); };
    const auto counterShown = [](CInventorySlot& slot) { return slot.GetCounterText()->IsVisible(); };
    // Each row names a change, what must hold at rest and what must hold one frame after the
    // change. In the first, copies go from 2 to 1, so the counter goes and the picture stays. In
    // the one disabled from elsewhere the slot enables itself again, so both checks are the same.
    const struct {
        const char* name;
        std::int32_t kind;
        std::int32_t held;
        std::function<void(CInventorySlot&, CItem&)> change;
        Check before;
        Check after;
    } rows[] = {
        {"its item's copies counted down", CItem::kMultiInstance, 2,
         [](CInventorySlot&, CItem& item) { ASSERT_TRUE(item.FindProperty("instances Collected", "")->SetInt(1)); },
         counterShown, [&](CInventorySlot& slot) { return !counterShown(slot) && pictureShown(slot); }},
        {"its item took off", CItem::kPlain, 1, [](CInventorySlot&, CItem& item) { item.OnFlightStart(); },
         pictureShown, [&](CInventorySlot& slot) { return !pictureShown(slot); }},
        {"its item carried", CItem::kPlain, 1,
         [](CInventorySlot&, CItem& item) { item.SetObjectState(CItem::kCarried); }, pictureShown,
         [&](CInventorySlot& slot) { return !pictureShown(slot); }},
        {"the strip above it hidden", CItem::kMultiInstance, 2, [&](CInventorySlot&, CItem&) { strip->Hide(); },
         counterShown, [&](CInventorySlot& slot) { return !pictureShown(slot) && !counterShown(slot); }},
        {"disabled from elsewhere", CItem::kPlain, 1, [](CInventorySlot& slot, CItem&) { slot.SetEnabled(false); },
         [](CInventorySlot& slot) { return slot.IsEnabled(); }, [](CInventorySlot& slot) { return slot.IsEnabled(); }},
        {"a move started", CItem::kPlain, 1,
         [](CInventorySlot& slot, CItem&) { ASSERT_TRUE(slot.MoveTo({80.0f, 0.0f}, 100.0f, true)); },
         [](CInventorySlot& slot) { return slot.IsEnabled(); }, [](CInventorySlot& slot) { return !slot.IsEnabled(); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // One row hides the strip, so it is shown again before the next slot is made under it.
        strip->ShowNow();
        const auto slot = MakeSlot(std::string("Slot for ") + row.name);
        slot->OnEnter();
        const auto item = Make<CItem>(std::string("Item for ") + row.name);
        ASSERT_TRUE(item->FindProperty("Type", "")->SetInt(row.kind));
        ASSERT_TRUE(item->FindProperty("instances Collected", "")->SetInt(row.held));
        ASSERT_TRUE(slot->PutItem(item));
        ASSERT_TRUE(slot->GetDisplayPanel() && slot->GetCounterText());
        // Still pictures and texts, which their owners may pass by.
        for (const auto& made : renderer->made)
            if (const auto object = made.lock())
                object->standsStill = true;
        RunFrames(2);
        // The slot must really be at rest here, or the check that the change wakes it would prove
        // nothing.
        ASSERT_TRUE(slot->IsUpdateIdle());
        EXPECT_TRUE(row.before(*slot));
        row.change(*slot, *item);
        // Checked before a frame runs, so the change itself must wake the slot.
        EXPECT_FALSE(slot->IsUpdateIdle());
        RunFrames(1);
        EXPECT_TRUE(row.after(*slot));
        // Ends a move that the row may have started and removes the slot, so later rows don't
        // share the strip with it.
        slot->StopAnimations();
        slot->Destroy();
    }
}

// An item that has left for another slot is not this slot's to hear of: the slot that still
// points at it never rests.
TEST_F(InventorySlotTest, ASlotHoldingAnItemItDoesNotOwnKeepsLooking) {
    const auto slot = MakeSlot("Slot");
    slot->OnEnter();
    const auto item = Make<CItem>("Coin");
    ASSERT_TRUE(slot->PutItem(item));
    RunFrames(2);
    ASSERT_TRUE(slot->IsUpdateIdle());
    const auto box = MakeSlot("Elsewhere");
    // The item names a new owner while the slot still points at it, so from here on the slot can't
    // count on hearing of the item's changes.
    item->SetOwnerSlot(box);
    EXPECT_FALSE(slot->IsUpdateIdle());
    // Two frames were enough to bring the slot to rest above; with the foreign item they must not
    // be.
    RunFrames(2);
    EXPECT_FALSE(slot->IsUpdateIdle());
    // The change is made on an item that belongs to another slot. The picture still disappears in
    // the next frame, because this slot has stayed awake and looks for itself.
    item->SetObjectState(CItem::kCarried);
    RunFrames(1);
    EXPECT_FALSE(slot->GetDisplayPanel()->IsVisibleLocal());
}

} // namespace
} // namespace Velto::Test
