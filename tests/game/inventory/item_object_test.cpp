// Item objects: the pick-up and its collect request, what stops it, uses and clicks, the
// "Pick Up" cursor, the expected gestures, the item's return, a new item, the hint answers,
// the gesture relays and the registry of loaded item objects.
#include "game/inventory/item_object.h"

#include "game/inventory/item.h"
#include "input/gesture_event_info.h"
#include "input/new_input.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "io/xml_node_ex.h"
#include "reflection/field_property.h"
#include "reflection/function.h"
#include "support/game_kit.h"
#include "support/item_doubles.h"

#include <cstdio>
#include <string>
#include <vector>

namespace Velto::Test {

// Logs every collect request with the rotation its source has at that moment.
class CRequestLoggingItem : public CItem {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    // Logs before calling the base class, so the request line precedes anything the collecting
    // itself writes. The rotation has to be read here because a pick-up may turn its source for
    // the request and turn it back afterwards. A request without a source shows as -9.00.
    bool Collect(const ItemEventRecord& request) override {
        char rotation[32];
        const float radians = request.source ? request.source->GetRotationAbsolute() : -9.0f;
        std::snprintf(rotation, sizeof rotation, "%.2f", radians);
        ItemLog("collect flags " + std::to_string(request.flags) + " from " + NameOf(request.source) + " texture '" +
                request.textureName + "' at " + rotation);
        return CItem::Collect(request);
    }
};

VELTO_RTTI_CLASS(CRequestLoggingItem, CItem, "CTestRequestLoggingItem", 0);

// Logs its texture changes and resizes.
class CLoggingItemObject : public CItemObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    // Still passes the name on to the base class, so GetTextureName answers as usual after a
    // logged change.
    void SetTexture(const std::string& name) override {
        ItemLog("texture " + name);
        CItemObject::SetTexture(name);
    }
    // Replaces the resize altogether: the log shows that it was asked for, while the object's size
    // stays as it was.
    void FitSizeToTexture() override { ItemLog("fit size"); }
};

VELTO_RTTI_CLASS(CLoggingItemObject, CItemObject, "CTestLoggingItemObject", 0);

namespace {

// Sets a property from text through the reflection layer. A failed ASSERT leaves only this helper,
// so the calling test records the failure and carries on.
void SetProperty(const std::shared_ptr<CRttiClass>& object, const char* name, const std::string& text) {
    const auto property = object->FindProperty(name, "");
    ASSERT_TRUE(property) << name;
    ASSERT_TRUE(property->SetString(text)) << name;
}

// Provides a recording inventory, an item that logs its requests and an object holding that item.
// The hierarchy kind is a parameter so that the load tests can run the same setup in the editor.
class ItemObjectTest : public GameKit {
protected:
    explicit ItemObjectTest(HierarchyKind kind = HierarchyKind::Play) : GameKit(kind) {}

    void SetUp() override {
        GameKit::SetUp();
        RegisterItemDoubles();
        // The two local doubles get their class info before InitAllTypes runs, as the shared ones
        // do, so that Make can create them afterwards.
        CRequestLoggingItem::StaticClassInfo();
        CLoggingItemObject::StaticClassInfo();
        ASSERT_TRUE(InitAllTypes());
        inventory = Make<CRecordingInventory>("Inventory");
        // The objects find the inventory through its single instance, so the tests would observe
        // nothing if the recording one had not taken that place.
        ASSERT_EQ(CInventory::GetInstance(), inventory);
        item = Make<CRequestLoggingItem>("Key");
        object = MakeObject("Key object", item);
    }

    // A null item gives an object without one. The log is emptied at the end, because inserting an
    // item writes a texture line; earlier lines are lost too, so take them before calling this.
    std::shared_ptr<CLoggingItemObject> MakeObject(const std::string& name, const std::shared_ptr<CItem>& of) {
        auto made = Make<CLoggingItemObject>(name);
        EXPECT_TRUE(made);
        if (made && of)
            made->InsertItem(of);
        TakeLog();
        return made;
    }
    // The object as a player sees it lying in the scene.
    bool LiesInTheScene(const std::shared_ptr<CItemObject>& target) const {
        // Alpha is not part of this check. Tests that care about a faded object look at its colour
        // separately.
        return target->IsVisible() && !target->IsNoInput() && target->IsInputEnabled() && !target->IsFading();
    }

    std::shared_ptr<CRecordingInventory> inventory;
    std::shared_ptr<CRequestLoggingItem> item;
    std::shared_ptr<CLoggingItemObject> object;
};

TEST_F(ItemObjectTest, PickUpSendsItsRequestAndFadesOut) {
    // In the request flags 2 stands for picking up at once and 16 for a flight texture, so both
    // together give 18. The start rotation of 0.50 appears only when the item is not taken at
    // once; otherwise the source keeps its own 0.25.
    const struct {
        const char* texture;
        bool atOnce;
        const char* request;
    } cases[] = {
        {"", false, "collect flags 0 from Key object texture '' at 0.50"},
        {"", true, "collect flags 2 from Key object texture '' at 0.25"},
        {"fly.png", false, "collect flags 16 from Key object texture 'fly.png' at 0.50"},
        {"fly.png", true, "collect flags 18 from Key object texture 'fly.png' at 0.25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "texture '" << c.texture << "', at once " << c.atOnce);
        // Each row needs a fresh object, since the previous pick-up has left the old one faded and
        // without input.
        hierarchy->DeleteObject(object);
        object = MakeObject("Key object", item);
        LogEvent(object, "OnPickup");
        SetProperty(object, "Flight item texture", c.texture);
        ASSERT_TRUE(object->FindProperty("Start rotation", "")->SetFloat(0.5f));
        object->SetRotationAbsolute(0.25f);
        // The item is shared by the rows and was collected in the previous one; resetting its
        // state makes it collectable again.
        SetProperty(item, "Object state", "0");
        object->Pickup(c.atOnce);
        const std::vector<std::string> log = TakeLog();
        // Only the first and last lines are compared. What the inventory logs between them may
        // vary with the row.
        ASSERT_GE(log.size(), 2u);
        EXPECT_EQ(log.front(), c.request);
        EXPECT_EQ(log.back(), "OnPickup");
        EXPECT_FLOAT_EQ(object->GetRotationAbsolute(), 0.25f) << "the rotation comes back";
        EXPECT_EQ(item->GetItemObject(), object);
        EXPECT_TRUE(object->IsNoInput());
        EXPECT_TRUE(object->IsFading());
        // One second at 64 frames per second, long enough for the fade to be over.
        RunFrames(64);
        EXPECT_FALSE(object->IsFading());
        EXPECT_FLOAT_EQ(object->GetColor().a, 0.0f) << "faded out over its fade time";
    }
}

// Goes through the ways a pick-up can fail: a refusing inventory, a gone item, no inventory and no
// item. The object must stay usable each time, and the missing "OnPickup" line shows that the
// trigger did not fire.
TEST_F(ItemObjectTest, NothingDisappearsWhenTheItemGoesNowhere) {
    LogEvent(object, "OnPickup");
    inventory->accepts = false;
    object->Pickup(false);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"collect flags 0 from Key object texture '' at 0.00",
                                                   "collected Key at 0 (refused)"}));
    EXPECT_TRUE(LiesInTheScene(object)) << "refused";

    inventory->accepts = true;
    SetProperty(item, "Object state", "-1");
    object->Pickup(true);
    // The single line is written by the logging item before its base class decides, so with a
    // state of -1 the inventory is never reached.
    EXPECT_EQ(TakeLog().size(), 1u) << "only the request";
    EXPECT_TRUE(LiesInTheScene(object)) << "a gone item";

    SetProperty(item, "Object state", "0");
    // The object is deleted and the fixture's pointer dropped, so that no inventory is left for
    // the pick-up to find.
    hierarchy->DeleteObject(inventory);
    inventory.reset();
    object->Pickup(false);
    EXPECT_EQ(TakeLog().size(), 1u);
    EXPECT_TRUE(LiesInTheScene(object)) << "no inventory";

    const auto empty = MakeObject("Empty", nullptr);
    LogEvent(empty, "OnPickup");
    empty->Pickup(false);
    // Without an item there is nothing to send a request to, so not even the request line appears.
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_TRUE(LiesInTheScene(empty)) << "no item";
}

TEST_F(ItemObjectTest, CarryingAnItemStopsThePickUp) {
    LogEvent(object, "OnPickup");
    const auto other = Make<CItem>("Coin");
    inventory->Carry(other);
    object->MouseClick(0, vec2{});
    EXPECT_TRUE(TakeLog().empty()) << "another item carried: nothing";
    EXPECT_TRUE(LiesInTheScene(object));

    // Clicking the object while its own item is carried puts the item back at once. One log line
    // means that no collect request was made.
    inventory->Carry(item);
    object->MouseClick(0, vec2{});
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"drop at once"}) << "its own item goes straight back";
    EXPECT_TRUE(LiesInTheScene(object));
}

TEST_F(ItemObjectTest, ClicksAndUses) {
    RecordingCommentService comments(log);
    // Buttons 0 and 3 pick up, button 1 does not. A use picks up only when the item used is the
    // one the object holds.
    const struct {
        const char* name;
        int button;  // -1: use an item on it instead
        int usedItem;  // 0 none, 1 its own, 2 another
        bool picks;
    } cases[] = {
        {"left click", 0, 0, true},      {"tap", 3, 0, true},
        {"right click", 1, 0, false},    {"its own item used on it", -1, 1, true},
        {"another item used on it", -1, 2, false}, {"no item used on it", -1, 0, false},
    };
    const auto other = Make<CItem>("Coin");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hierarchy->DeleteObject(object);
        object = MakeObject("Key object", item);
        LogEvent(object, "OnPickup");
        SetProperty(item, "Object state", "0");
        if (c.button >= 0) {
            object->MouseClick(c.button, vec2{});
        } else {
            // By name, as the inventory hands a carried item over.
            Function<void(std::shared_ptr<CHierarchyObject>)> use;
            // The bound signature has to match the registered function, which takes the base
            // class; both items are therefore passed as plain hierarchy objects, and a null one
            // stands for no item.
            ASSERT_TRUE(object->BindFunction("UseOnObject", use));
            std::shared_ptr<CHierarchyObject> used;
            if (c.usedItem == 1)
                used = item;
            else if (c.usedItem == 2)
                used = other;
            use(nullptr, used);
        }
        const std::vector<std::string> lines = TakeLog();
        // "OnPickup" comes last in a successful pick-up, so the last line decides. The empty check
        // is needed because back() on an empty vector is undefined.
        const bool picked = !lines.empty() && lines.back() == "OnPickup";
        EXPECT_EQ(picked, c.picks);
        if (c.picks) {
            // Comments are hidden before the collect request goes out, so this line precedes the
            // item's own.
            EXPECT_EQ(lines.front(), "hide all comments");
        }
        EXPECT_EQ(LiesInTheScene(object), !c.picks);
    }
}

TEST_F(ItemObjectTest, PickUpCursorOnlyWhileActive) {
    object->MouseEnter(nullptr, vec2{});
    EXPECT_EQ(cursor->NameOnLayer(CItemObject::kCursorLayer), "Pick Up");
    object->MouseLeave(nullptr);
    EXPECT_EQ(cursor->layers.count(CItemObject::kCursorLayer), 0u) << "leaving clears the layer";

    object->SetNoInput(true);
    object->MouseEnter(nullptr, vec2{});
    EXPECT_EQ(cursor->layers.count(CItemObject::kCursorLayer), 0u) << "an inactive object leaves the cursor alone";
    // Another name is put on the layer to show that leaving does not check who set it, nor whether
    // the object is active.
    cursor->SetCursor(CItemObject::kCursorLayer, "Other");
    object->MouseLeave(nullptr);
    EXPECT_EQ(cursor->layers.count(CItemObject::kCursorLayer), 0u) << "leaving any item object clears the layer";
}

TEST_F(ItemObjectTest, ExpectedGesturesFollowTouchAndCollectability) {
    // Made here because the touch answer comes from the core's input service. It is released again
    // at the end of the test.
    auto input = std::make_shared<CNewInput>();
    ASSERT_TRUE(input->Init(input));
    core.input = input;
    const auto empty = MakeObject("Empty", nullptr);
    // A collectable item or a missing one asks for a tap, with or without touch. An item that
    // cannot be collected asks for a grab, and on touch for a drag as well.
    const struct {
        const char* name;
        bool touch, hasItem, collectable;
        std::set<std::int32_t> kinds;
    } cases[] = {
        {"collectable", false, true, true, {kGestureTap}},
        {"collectable on touch", true, true, true, {kGestureTap}},
        {"not collectable", false, true, false, {kGestureGrab}},
        {"not collectable on touch", true, true, false, {kGestureDrag, kGestureGrab}},
        {"no item on touch", true, false, false, {kGestureTap}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Mouse events become touches.
        input->SetSimulationMode(c.touch ? 0x12 : 0);
        ASSERT_EQ(input->HasTouch(), c.touch);
        ASSERT_TRUE(item->FindProperty("Collectable", "")->SetBool(c.collectable));
        // A new set for every row, since the object writes into the one it is given and old
        // entries would spoil the comparison.
        std::set<std::int32_t> kinds;
        (c.hasItem ? object : empty)->GetExpectedGestures(kinds);
        EXPECT_EQ(kinds, c.kinds);
    }
    core.input.reset();
}

TEST_F(ItemObjectTest, ItemBackInPlace) {
    SetProperty(item, "Item Box Icon Image", "box.png");
    object->SetTexture("box.png");
    // The alpha of 0.3 and the disabled state are there to be overridden: the returning item makes
    // the object enabled and opaque, while red, green and blue stay as set here.
    object->SetColor(color{0.5f, 0.25f, 1.0f, 0.3f});
    object->SetEnabled(false);
    object->Pickup(false);
    ASSERT_TRUE(object->IsFading());
    // Called while the fade is still running, so the return also has to end the fade, or the
    // object would go on disappearing.
    object->ItemFlightEnd();
    EXPECT_TRUE(LiesInTheScene(object));
    EXPECT_TRUE(object->IsEnabled());
    const color colour = object->GetColor();
    EXPECT_EQ((std::vector<float>{colour.r, colour.g, colour.b, colour.a}),
              (std::vector<float>{0.5f, 0.25f, 1.0f, 1.0f}))
        << "its own colour at full alpha";

    // The object is resized only when its option is on, it holds an item and its texture equals
    // that item's box icon. Each of the last three rows breaks one of these.
    const struct {
        const char* name;
        bool resize;
        const char* texture;
        bool withItem;
        bool fits;
    } cases[] = {
        {"resize, the box icon is its texture", true, "box.png", true, true},
        {"resize, another texture", true, "other.png", true, false},
        {"no resize", false, "box.png", true, false},
        {"resize without an item", true, "__NO_TEX__", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto target = MakeObject(std::string("Object ") + c.name, c.withItem ? item : nullptr);
        ASSERT_TRUE(target->FindProperty("Resize On Flight End", "")->SetBool(c.resize));
        target->SetTexture(c.texture);
        // Drops the texture line just written, leaving only what the end of the flight logs.
        TakeLog();
        target->ItemFlightEnd();
        EXPECT_EQ(TakeLog(), c.fits ? std::vector<std::string>{"fit size"} : std::vector<std::string>{});
    }
}

TEST_F(ItemObjectTest, InsertItemSetsTheTextureOnce) {
    const auto coin = Make<CItem>("Coin");
    SetProperty(coin, "Icon Image", "coin.png");
    EXPECT_TRUE(object->InsertItem(coin));
    EXPECT_TRUE(object->InsertItem(coin));
    EXPECT_TRUE(object->InsertItem(nullptr));
    // One line for three calls: inserting the same item again does not set the texture anew, and a
    // null item reports success but changes neither item nor texture.
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"texture coin.png"});
    EXPECT_EQ(object->GetItem(), coin);
    EXPECT_EQ(object->GetTextureName(), "coin.png");

    // Through the registered function as well.
    Function<bool(std::shared_ptr<CItem>)> insert;
    ASSERT_TRUE(object->BindFunction("InsertItem", insert));
    EXPECT_TRUE(insert(nullptr, item));
    // This item has no icon image, so the object receives the placeholder name instead of keeping
    // "coin.png".
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"texture __NO_TEX__"});
}

TEST_F(ItemObjectTest, HintAnswers) {
    SetProperty(object, "Pick Up Hint", "HINT_KEY");
    SetProperty(object, "Hint text on switcher", "HINT_SWITCHER");
    SetProperty(item, "Item name", "Key");
    EXPECT_EQ(object->GetPickUpHintText(), "HINT_KEY");
    EXPECT_EQ(object->GetSwitcherHintText(), "HINT_SWITCHER");
    EXPECT_EQ(object->GetItemDisplayName(), "Key");
    EXPECT_TRUE(object->IsCollectHintTarget());
    std::vector<std::shared_ptr<CHierarchyObject>> items;
    object->CollectHintItems(items);
    EXPECT_EQ(items, std::vector<std::shared_ptr<CHierarchyObject>>{item});

    ASSERT_TRUE(item->FindProperty("Collectable", "")->SetBool(false));
    EXPECT_FALSE(object->IsCollectHintTarget()) << "not collectable";
    // Collectable again, so that the next refusal can only come from the object being hidden.
    ASSERT_TRUE(item->FindProperty("Collectable", "")->SetBool(true));
    object->SetVisible(false);
    EXPECT_FALSE(object->IsCollectHintTarget()) << "inactive";

    const auto empty = MakeObject("Empty", nullptr);
    EXPECT_FALSE(empty->IsCollectHintTarget());
    EXPECT_EQ(empty->GetItemDisplayName(), "No Item Related");
    // The vector is emptied first because it still holds the item from the earlier call.
    items.clear();
    empty->CollectHintItems(items);
    EXPECT_TRUE(items.empty());
}

TEST_F(ItemObjectTest, GesturesAndDraggedItemGoToTheInventory) {
    object->SetPosition(vec2{10.0f, 20.0f});
    SDragGestureEventInfo drag;
    // Far from the object's own position, so that an object following the drag would show up in
    // the checks below.
    drag.position = vec2{200.0f, 300.0f};
    object->HandleDragStart(drag);
    object->HandleDragUpdate(drag);
    SGrabGestureEventInfo grab;
    object->HandleGrabStart(grab);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"drag start Key object Key", "drag update",
                                                   "grab start Key object Key"}));
    EXPECT_EQ(object->GetPosition().x, 10.0f) << "the object itself stays where it lies";
    EXPECT_EQ(object->GetPosition().y, 20.0f);

    for (const char* name : {"ShowDraggedItem", "HideDraggedItem"}) {
        Function<void()> call;
        // The two functions are called by name, which also checks that they are registered without
        // parameters.
        ASSERT_TRUE(object->BindFunction(name, call));
        call(nullptr);
    }
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"show dragged", "hide dragged"}));
    hierarchy->DeleteObject(inventory);
    inventory.reset();
    // With the inventory gone the calls must do nothing rather than reach for a missing instance.
    object->ShowDraggedItem();
    object->HandleDragStart(drag);
    EXPECT_TRUE(TakeLog().empty()) << "without an inventory";
}

TEST_F(ItemObjectTest, ClassDefaultsForTheExactClassOnly) {
    const auto exact = Make<CItemObject>("Exact");
    for (const auto& target :
         {std::static_pointer_cast<CItemObject>(exact), std::static_pointer_cast<CItemObject>(object)}) {
        // Turned off first, so that a true value afterwards can only come from the defaults. The
        // logging object is of a derived class and has to keep its false.
        ASSERT_TRUE(target->FindProperty("Pivot In Center", "")->SetBool(false));
        target->ApplyDefaultProperties();
    }
    EXPECT_TRUE(exact->IsPivotInCenter());
    EXPECT_FALSE(object->IsPivotInCenter());
}

// A scene saved and loaded again: the objects join the registry in load order and tell their
// item about themselves.
class ItemObjectLoadTest : public ItemObjectTest, public ::testing::WithParamInterface<HierarchyKind> {
protected:
    // The parameter has to reach the kit's constructor, because the kind of hierarchy is fixed
    // before SetUp runs.
    ItemObjectLoadTest() : ItemObjectTest(GetParam()) {}

    void TearDown() override {
        // The second hierarchy is cleared before the kit goes down. It is null when a test stopped
        // before loading.
        if (loaded)
            loaded->Clear();
        ItemObjectTest::TearDown();
    }
    // Writes the hierarchy to XML, empties it and loads the text into a new one of the same kind.
    // Pointers made before this call refer to the old objects; use Loaded to get the new ones.
    // False means that saving, parsing or loading failed.
    bool SaveAndLoad() {
        core.createXml = [] { return CreateXMLNode(); };
        CMemoryStreamWriter writer;
        if (!hierarchy->SaveToXmlStream(writer))
            return false;
        // The bytes are copied into a string that lives until the end of the function, because the
        // reader works on its memory.
        const std::string text(writer.GetBytes().begin(), writer.GetBytes().end());
        // One copy of each object alive at a time: references resolve by GUID.
        hierarchy->Clear();
        loaded = CreateHierarchy(IsEditor(), false);
        loaded->SetOwner(owner);
        CMemoryStreamReader reader(text.data(), static_cast<std::uint32_t>(text.size()));
        const std::shared_ptr<IXMLNode> node = LoadXML(&reader);
        return node && loaded->LoadFromXmlLocked(*node, true);
    }
    // Gives null both when the path leads nowhere and when the object there has another type.
    template <class T>
    std::shared_ptr<T> Loaded(const std::string& path) {
        return DynamicCast<T>(loaded->FindObjectByPath(path));
    }

    std::shared_ptr<CHierarchy> loaded;
};

TEST_P(ItemObjectLoadTest, RegistryInLoadOrder) {
    // The fixture's own object and item would otherwise be saved too and add an entry of their own
    // to the registry.
    hierarchy->DeleteObject(object);
    hierarchy->DeleteObject(item);
    const auto scene = Make<CHierarchyObject2D>("Scene");
    const auto first = Make<CItemObject>("First", scene);
    const auto second = Make<CItemObject>("Second", scene);
    const auto coin = Make<CItem>("Coin", scene);
    const auto lonely = Make<CItem>("Lonely", scene);
    // Both objects refer to the same item, which lets the checks below tell the first in load
    // order from the last.
    first->InsertItem(coin);
    second->InsertItem(coin);
    ASSERT_TRUE(coin->FindProperty("Group Icon Count", "")->SetInt(-1));
    // The run-time state travels with the object.
    ASSERT_TRUE(coin->FindProperty("instances Collected", "")->SetInt(2));
    ASSERT_TRUE(coin->FindProperty("Item Counter", "")->SetInt(3));
    ASSERT_TRUE(coin->FindProperty("Object state", "")->SetInt(1));
    ASSERT_TRUE(coin->FindProperty("Dock Particle Spawned", "")->SetBool(true));
    ASSERT_TRUE(SaveAndLoad());

    const auto loadedCoin = Loaded<CItem>("Scene.Coin");
    const auto loadedFirst = Loaded<CItemObject>("Scene.First");
    const auto loadedSecond = Loaded<CItemObject>("Scene.Second");
    ASSERT_TRUE(loadedCoin && loadedFirst && loadedSecond);
    ASSERT_EQ(loadedFirst->GetItem(), loadedCoin);
    EXPECT_EQ(loadedCoin->GetInstancesCollected(), 2);
    EXPECT_EQ(loadedCoin->GetItemCounter(), 3);
    EXPECT_EQ(loadedCoin->GetObjectState(), 1);
    EXPECT_TRUE(loadedCoin->IsDockParticleSpawned());
    EXPECT_EQ(FindItemObjectFor(loadedCoin), loadedFirst) << "the first in load order";
    EXPECT_FALSE(FindItemObjectFor(Loaded<CItem>("Scene.Lonely")));
    EXPECT_FALSE(FindItemObjectFor(nullptr));
    // Every loaded object enters itself here, so the last one wins, while the owner set by the
    // first is kept.
    EXPECT_EQ(loadedCoin->GetItemObject(), loadedSecond) << "the object loaded last";
    if (IsEditor()) {
        EXPECT_FALSE(loadedCoin->GetOwnerSlot()) << "the editor gives the item no owner";
        EXPECT_EQ(loadedCoin->GetGroupIconCount(), -1);
    } else {
        EXPECT_EQ(loadedCoin->GetOwnerSlot(), loadedFirst) << "the first object owns it";
        EXPECT_EQ(loadedCoin->GetGroupIconCount(), 1) << "-1 is read as 1";
    }

    // The item's own load hook fills empty references from the registry.
    loadedCoin->SetOwnerSlot(nullptr);
    loadedCoin->SetItemObject(nullptr);
    // Both references are empty now, so in play the registry supplies its first entry for each.
    // The item object therefore changes from the second object to the first; in the editor both
    // stay null.
    loadedCoin->OnLoaded();
    EXPECT_EQ(loadedCoin->GetOwnerSlot(), IsEditor() ? nullptr : loadedFirst);
    EXPECT_EQ(loadedCoin->GetItemObject(), IsEditor() ? nullptr : loadedFirst);

    // The test still holds a pointer to this object, so it has to leave the list on deletion, not
    // when its last reference goes.
    loaded->DeleteObject(loadedFirst);
    EXPECT_EQ(FindItemObjectFor(loadedCoin), loadedSecond) << "a destroyed object leaves the list";
    const auto objects = GetLoadedItemObjects();
    // Exactly one entry: neither the load nor the removal of the first object may have listed it
    // twice or dropped it.
    EXPECT_EQ(std::count(objects.begin(), objects.end(), loadedSecond), 1);

    // One made but never loaded was never listed, and its end leaves the list as it was.
    const auto stray = DynamicCast<CItemObject>(loaded->NewObject("Stray", "CItemObject", loaded->GetRoot()));
    ASSERT_TRUE(stray);
    ASSERT_EQ(GetLoadedItemObjects(), objects);
    loaded->DeleteObject(stray);
    EXPECT_EQ(GetLoadedItemObjects(), objects);
}

// Runs the same test in play and in the editor, since ownership and the reading of -1 differ
// between them.
INSTANTIATE_TEST_SUITE_P(Hierarchies, ItemObjectLoadTest, ::testing::Values(HierarchyKind::Play, HierarchyKind::Editor),
                         HierarchyKindName);

} // namespace
} // namespace Velto::Test
