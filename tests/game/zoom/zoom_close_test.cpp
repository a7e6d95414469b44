// Closing an open zoom from inside it: the background and the close button bind their clicks
// to the scene's "Hide" when they load, and close the zoom for an item used on them unless the
// item belongs to the open close-up.
#include "game/inventory/inventory.h"
#include "game/inventory/item.h"
#include "game/inventory/item_object.h"
#include "game/items2/item_v2_instance.h"
#include "game/items2/item_v2_widget.h"
#include "game/zoom/zoom_background.h"
#include "game/zoom/zoom_close_button.h"
#include "game/zoom/zoom_fixture.h"
#include "input/gesture_event_info.h"
#include "reflection/function.h"

#include <string>
#include <vector>

namespace Velto::Test {
namespace {

using Names = std::vector<std::string>;

// An item widget that reports a drag in progress while `dragged`.
class CTestDraggedItemV2Widget : public CItemV2Widget {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // The class registers no fields of its own; `dragged` is a plain member that the tests set
    // directly, and IsDragging hands it straight to whoever asks.
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    bool IsDragging() const override { return dragged; }
    bool dragged = false;
};
VELTO_RTTI_CLASS(CTestDraggedItemV2Widget, CItemV2Widget, "CTestDraggedItemV2Widget", 0);

// Each test starts with a zoom scene, its content nodes and a frame widget below the scene. The
// closers are made in that frame, so a look upwards from them reaches the scene; a closer made
// without a parent shows what happens when there is none.
class ZoomCloseTest : public ZoomKit {
protected:
    void SetUp() override {
        ZoomKit::SetUp();
        scene = MakeScene("Scene");
        nodes = MakeNodes(scene);
        frame = Make<CWidget>("Frame", scene);
        Record(scene, "scene");
    }
    // An open zoom: shown, its animation ended.
    std::shared_ptr<CZoomContent> OpenZoom(const std::string& name) {
        auto content = Make<CZoomContent>(name, nodes.content);
        // ShowNow skips a content that is already visible, so it is hidden first.
        content->SetVisible(false);
        content->ShowNow();
        // Ends the opening animation. Without it the scene would still be in transition, and a
        // later IsInTransition could not tell a closing zoom from one that is still opening.
        scene->AfterShow();
        TakeLog();
        return content;
    }
    // One of the two closers, loaded in the scene's frame.
    std::shared_ptr<CWidget> MakeCloser(const char* className, const std::shared_ptr<CHierarchyObject>& parent) {
        auto closer = DynamicCast<CWidget>(hierarchy->NewObject(std::string(className), className, parent));
        // The function returns a value, so a fatal ASSERT is not possible here; a failed creation
        // is reported and the empty pointer goes back to the caller.
        EXPECT_TRUE(closer) << className;
        return closer;
    }
    static void UseItem(const std::shared_ptr<CHierarchyObject>& target, const std::shared_ptr<CHierarchyObject>& item) {
        // The use goes through the function looked up by its name, not through a direct call. An
        // ASSERT that fails here ends this helper and not the test that called it.
        Function<void(std::shared_ptr<CHierarchyObject>)> use;
        ASSERT_TRUE(target->BindFunction("UseOnObject", use));
        ASSERT_TRUE(use.IsValid());
        use(nullptr, item);
    }

    std::shared_ptr<CZoomScene> scene;
    SSceneNodes nodes;
    std::shared_ptr<CWidget> frame;
};

// Class names as hierarchy->NewObject takes them, so one loop can put both closers through the
// same steps; where the two differ, the tests compare the name.
const char* const kClosers[] = {"CZoomBackground", "CZoomCloseButton"};

TEST_F(ZoomCloseTest, EditorConnectionsGiveWayToTheScenesHideOnLoad) {
    for (const char* className : kClosers) {
        SCOPED_TRACE(className);
        OpenZoom(std::string("Zoom of ") + className);
        const auto closer = MakeCloser(className, frame);
        closer->SetNoInput(true);
        // The recorder is connected before OnLoaded, and loading must drop that connection: the
        // left click below then logs "scene OnHide" alone, without "OnMouseLeftClick".
        const auto recorder = WatchTriggers(closer, {"OnMouseLeftClick"});
        closer->OnLoaded();
        EXPECT_FALSE(closer->IsNoInput()) << "input is switched on";
        closer->MouseClick(1, vec2{});
        EXPECT_FALSE(scene->IsInTransition()) << "a right click does nothing";
        closer->MouseClick(0, vec2{});
        EXPECT_EQ(TakeLog(), Names{"scene OnHide"}) << "the editor's connection is gone";
        scene->AfterHide();
        OpenZoom(std::string("Tapped zoom of ") + className);
        if (std::string(className) == "CZoomCloseButton") {
            // An image button takes a tap as a touch press, never as a click of button 3.
            closer->MouseClick(3, vec2{});
            EXPECT_FALSE(scene->IsInTransition()) << "a touch click is left to the press";
            SGestureEventInfo press;
            press.source = 8;
            press.kind = kGesturePress;
            // The tap is a start followed by an end with the same info, and the zoom is checked
            // after both.
            closer->SimpleTouchStart(press);
            closer->SimpleTouchEnd(press);
        } else {
            closer->MouseClick(3, vec2{});
        }
        EXPECT_TRUE(scene->IsInTransition()) << "a tap closes as well";
        scene->AfterHide();
        // Both objects go before the next class has its turn, so a closer left in the frame or an
        // old recorder cannot add to its log.
        hierarchy->DeleteObject(closer);
        hierarchy->DeleteObject(recorder);
    }
    // The second close of the loop has left its own events in the log; they are dropped so that
    // the check below sees the loose button's click alone.
    TakeLog();
    // Outside a zoom scene nothing is bound, but input is still switched on.
    const auto loose = MakeCloser("CZoomCloseButton", nullptr);
    loose->SetNoInput(true);
    const auto recorder = WatchTriggers(loose, {"OnMouseLeftClick"});
    loose->OnLoaded();
    EXPECT_FALSE(loose->IsNoInput());
    loose->MouseClick(0, vec2{});
    EXPECT_EQ(TakeLog(), Names{"OnMouseLeftClick"}) << "connections stay without a scene";
}

TEST_F(ZoomCloseTest, AnItemClosesTheZoomUnlessItBelongsToTheOpenCloseUp) {
    // The zoom stays open for one combination only: the item is not collectable and its object
    // lies in the open close-up. The other rows change one or both of these, down to an item
    // without any object.
    struct Case {
        const char* label;
        bool collectable;
        const char* objectPlace;  // "open", "elsewhere", or nullptr for no item object
        bool closes;
    };
    const Case cases[] = {
        {"collectable, object in the open close-up", true, "open", true},
        {"collectable, object elsewhere", true, "elsewhere", true},
        {"not collectable, object in the open close-up", false, "open", false},
        {"not collectable, object elsewhere", false, "elsewhere", true},
        {"not collectable, no item object", false, nullptr, true},
    };
    const auto elsewhere = Make<CWidget>("Room");
    for (const char* className : kClosers) {
        const auto closer = MakeCloser(className, frame);
        closer->OnLoaded();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(className) + ": " + c.label);
            const auto open = OpenZoom("Open");
            const auto item = Make<CItem>("Item");
            ASSERT_TRUE(item->FindProperty("Collectable", "")->SetBool(c.collectable));
            if (c.objectPlace != nullptr) {
                const auto place = std::string(c.objectPlace) == "open" ? std::shared_ptr<CHierarchyObject>(open)
                                                                         : std::shared_ptr<CHierarchyObject>(elsewhere);
                const auto object = Make<CItemObject>("Item object", place);
                // The item names its object by GUID, so the object has to exist before the item
                // can refer to it, and its place is found through that reference.
                ASSERT_TRUE(item->FindProperty("Item Object", "")->SetGuid(object->GetGuid()));
            }
            UseItem(closer, item);
            EXPECT_EQ(scene->IsInTransition(), c.closes);
            // A zoom that stayed open is closed by hand, so that AfterHide has a hide to finish in
            // both outcomes and the next case opens onto an empty scene.
            if (!c.closes)
                scene->Hide();
            scene->AfterHide();
            EXPECT_FALSE(scene->GetContent());
            hierarchy->DeleteObject(open);
            hierarchy->DeleteObject(item);
        }
        // No item at all, and no zoom scene above: the first closes, the second does nothing.
        OpenZoom("Open");
        UseItem(closer, nullptr);
        EXPECT_TRUE(scene->IsInTransition());
        scene->AfterHide();
        hierarchy->DeleteObject(closer);
    }
    const auto loose = MakeCloser("CZoomBackground", nullptr);
    UseItem(loose, Make<CItem>("Loose item"));
    EXPECT_FALSE(scene->IsInTransition());
}

// The background lets an instance whose widget is still being dragged pass; the close button
// closes for every instance. Neither takes it.
TEST_F(ZoomCloseTest, AnItemInstanceDroppedOnACloserClosesAndIsNeverTaken) {
    struct Case {
        const char* closer;
        const char* widget;  // "none", "still", "dragged"; nullptr: not an instance at all
        bool closes;
    };
    const Case cases[] = {
        {"CZoomBackground", "none", true},     {"CZoomBackground", "still", true},
        {"CZoomBackground", "dragged", false}, {"CZoomBackground", nullptr, true},
        {"CZoomCloseButton", "none", true},    {"CZoomCloseButton", "dragged", true},
        {"CZoomCloseButton", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.closer) + " " + (c.widget ? c.widget : "other object"));
        const auto closer = MakeCloser(c.closer, frame);
        OpenZoom("Open");
        // Any other object is the default; it is replaced by an instance when the case names a
        // widget, even "none", which means an instance whose widget is empty.
        std::shared_ptr<CHierarchyObject> dropped = Make<CWidget>("Other object");
        std::shared_ptr<CItemV2Instance> instance;
        if (c.widget != nullptr) {
            instance = Make<CItemV2Instance>("Instance");
            if (std::string(c.widget) != "none") {
                const auto widget = Make<CTestDraggedItemV2Widget>("Item widget");
                widget->dragged = std::string(c.widget) == "dragged";
                instance->widget = widget;
            }
            dropped = instance;
        }
        // The result tells whether the item was taken, which is a different question from closing:
        // it stays false in the rows where the zoom closes as well as in the one where it does
        // not.
        EXPECT_FALSE(closer->TryUseItem(dropped));
        EXPECT_EQ(scene->IsInTransition(), c.closes);
        if (instance) {
            EXPECT_EQ(instance->GetItemV2Widget(false) == nullptr, std::string(c.widget) == "none")
                << "no widget is made for the question";
        }
        if (!c.closes)
            scene->Hide();
        scene->AfterHide();
        hierarchy->DeleteObject(closer);
    }
}

// In inventory states 0 and 2 the background ignores items used on it; the close button does
// not ask the state.
TEST_F(ZoomCloseTest, TheBackgroundIgnoresItemUsesInInventoryStatesZeroAndTwo) {
    const auto inventory = Make<CTestZoomInventory>("Inventory");
    // The states are set on this very object, so it has to be the inventory that
    // CInventory::GetInstance gives out; otherwise the loop would change a state that the closers
    // do not see.
    ASSERT_EQ(CInventory::GetInstance(), inventory);
    for (const char* className : kClosers) {
        const auto closer = MakeCloser(className, frame);
        closer->OnLoaded();
        for (const std::int32_t state : {0, 1, 2, 3, 4}) {
            SCOPED_TRACE(std::string(className) + " in state " + std::to_string(state));
            inventory->SetStateWord(state);
            OpenZoom("Open");
            const auto item = Make<CItem>("Collectable item");
            // A collectable item closes the zoom wherever its object is, so when it is ignored the
            // inventory state is the one reason left.
            ASSERT_TRUE(item->FindProperty("Collectable", "")->SetBool(true));
            UseItem(closer, item);
            // For the background, states 0 and 2 give true and 1, 3 and 4 give false; for the
            // close button each of the five gives false, so it must close.
            const bool ignored = std::string(className) == "CZoomBackground" && (state == 0 || state == 2);
            EXPECT_EQ(scene->IsInTransition(), !ignored);
            if (ignored)
                scene->Hide();
            scene->AfterHide();
            hierarchy->DeleteObject(item);
        }
        hierarchy->DeleteObject(closer);
    }
}

// An item dragged or grabbed over the close button lights it ("Press", "Button_Over" with
// mechanics sounds, "OnEnter"), unless it belongs to the open close-up; the light goes when the
// item leaves ("Out", "OnLeave"). Only a drag starts the timer.
TEST_F(ZoomCloseTest, AnItemOverTheCloseButtonLightsIt) {
    enum Selected { kNoItem, kOfTheCloseUp, kFromElsewhere };
    // For a dragged slot or item object the inventory's selected item decides, not the dragged
    // object itself. An item widget lights the button even when the selected item is of the
    // close-up. Without an inventory the gestures differ: a dragged item object lights, a grabbed
    // one does not.
    struct Case {
        const char* label;
        bool grab;
        bool inventory;
        Selected selected;
        const char* dragged;
        bool lights;
    };
    const Case cases[] = {
        {"drag of an item from elsewhere", false, true, kFromElsewhere, "CItemObject", true},
        {"drag of an item of the open close-up", false, true, kOfTheCloseUp, "CItemObject", false},
        {"drag of a slot without a selected item", false, true, kNoItem, "CInventorySlot", true},
        {"drag of a slot without an inventory", false, false, kNoItem, "CInventorySlot", false},
        {"drag of an item object without an inventory", false, false, kNoItem, "CItemObject", true},
        {"drag of an item widget", false, true, kOfTheCloseUp, "CItemV2Widget", true},
        {"drag of something else", false, true, kFromElsewhere, "CWidget", false},
        {"grab of an item from elsewhere", true, true, kFromElsewhere, "CItemObject", true},
        {"grab of an item of the open close-up", true, true, kOfTheCloseUp, "CItemObject", false},
        {"grab of an item object without an inventory", true, false, kNoItem, "CItemObject", false},
        {"grab of an item widget without an inventory", true, false, kNoItem, "CItemV2Widget", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto open = OpenZoom("Open");
        std::shared_ptr<CTestZoomInventory> inventory;
        std::shared_ptr<CItem> item;
        if (c.inventory) {
            inventory = Make<CTestZoomInventory>("Inventory");
            ASSERT_EQ(CInventory::GetInstance(), inventory);
            if (c.selected != kNoItem) {
                item = Make<CItem>("Selected item");
                // Not collectable, so that the place of the item's object is what decides, as it
                // does when an item is used on the button.
                ASSERT_TRUE(item->FindProperty("Collectable", "")->SetBool(false));
                const auto object = Make<CItemObject>("Item object", c.selected == kOfTheCloseUp
                                                                         ? std::shared_ptr<CHierarchyObject>(open)
                                                                         : std::shared_ptr<CHierarchyObject>(frame));
                ASSERT_TRUE(item->FindProperty("Item Object", "")->SetGuid(object->GetGuid()));
                inventory->SetSelected(item);
            }
        }
        const auto button = DynamicCast<CZoomCloseButton>(MakeCloser("CZoomCloseButton", frame));
        ASSERT_TRUE(button);
        // The children carry the names of the button's states and exist before OnLoaded, after
        // which the button has to be in "Out".
        Make<CWidget>("Out", button);
        Make<CWidget>("Press", button);
        ASSERT_TRUE(button->FindProperty("Plays mechanics sounds", "")->SetBool(true));
        LogEvent(button, "OnEnter");
        LogEvent(button, "OnLeave");
        button->OnLoaded();
        EXPECT_EQ(button->GetState(), "Out");
        // Opening the zoom has played a sound already, so the list is emptied; otherwise
        // "Button_Over" could not be checked as the sole entry.
        owner->playedSounds.clear();
        TakeLog();

        const auto dragged = DynamicCast<CHierarchyObject>(hierarchy->NewObject("Dragged", c.dragged, nullptr));
        ASSERT_TRUE(dragged);
        SDragGestureEventInfo drag;
        SGrabGestureEventInfo grab;
        if (c.grab)
            button->ObjectGrabEnter(dragged, grab);
        else
            button->ObjectDragEnter(dragged, drag);
        EXPECT_EQ(button->IsHovered(), c.lights);
        EXPECT_EQ(button->GetState(), c.lights ? "Press" : "Out");
        EXPECT_EQ(TakeLog(), c.lights ? Names{"OnEnter"} : Names{});
        EXPECT_EQ(owner->playedSounds, c.lights ? Names{"Button_Over"} : Names{});
        EXPECT_EQ(button->IsDragOverActive(), c.lights && !c.grab) << "only a drag starts the timer";
        // The leave is sent in the dark cases too: it must return false and bring no OnLeave when
        // there was no light to take away.
        if (c.grab) {
            EXPECT_FALSE(button->ObjectGrabLeave(dragged, grab));
        } else {
            EXPECT_FALSE(button->ObjectDragLeave(dragged, drag));
        }
        EXPECT_FALSE(button->IsHovered());
        EXPECT_EQ(button->GetState(), "Out");
        EXPECT_EQ(TakeLog(), c.lights ? Names{"OnLeave"} : Names{});
        EXPECT_FALSE(scene->IsInTransition());

        // Nothing here closed the zoom, as entering alone is not enough, so it is closed by hand
        // before its content is deleted.
        scene->Hide();
        scene->AfterHide();
        TakeLog();
        for (const auto& made : std::vector<std::shared_ptr<CHierarchyObject>>{button, dragged, item, inventory, open})
            if (made)
                hierarchy->DeleteObject(made);
        // The test's own reference must go as well. An inventory still registered would be found
        // by the next case, and some of the cases need none.
        inventory.reset();
        EXPECT_FALSE(CInventory::GetInstance());
    }
}

// An item held over the close button: the inventory's drag time 1.5 s, 96 DPI, so a move of more
// than 15.118 pixels restarts the wait. Times in frames of 1/64 s.
TEST_F(ZoomCloseTest, AnItemRestingOverTheCloseButtonClosesTheZoom) {
    struct Step {
        int frame;
        const char* what;  // "enter", "move", "leave", "drop"
        vec2 point;
    };
    struct Case {
        const char* label;
        const char* dragged;  // class of the dragged object
        bool withInventory;
        std::vector<Step> steps;
        int closesAt;  // frame by which the zoom is hiding; -1 never
    };
    const vec2 at{100.0f, 100.0f};
    // The frames follow from the delay: 1.5 s * 64 = 96, and a restart at frame 64 gives 64 + 96 =
    // 160. In the case of two small moves each is 10 pixels, under the limit, but the second ends
    // 20 from the start, so the wait begins anew at 64.
    const Case cases[] = {
        {"held still", "CItemObject", true, {{0, "enter", at}}, 96},
        {"a 10-pixel move keeps the wait", "CItemObject", true, {{0, "enter", at}, {64, "move", {110, 100}}}, 96},
        {"a 0.5 cm move restarts it", "CItemObject", true, {{0, "enter", at}, {64, "move", {100, 118.9f}}}, 160},
        {"two small moves add up from the last start",
         "CItemObject",
         true,
         {{0, "enter", at}, {32, "move", {110, 100}}, {64, "move", {120, 100}}},
         160},
        {"leaving cancels", "CItemObject", true, {{0, "enter", at}, {64, "leave", at}}, -1},
        {"dropping cancels", "CItemObject", true, {{0, "enter", at}, {64, "drop", at}}, -1},
        {"without an inventory 1 s", "CItemObject", false, {{0, "enter", at}}, 64},
        {"not an item", "CWidget", true, {{0, "enter", at}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::shared_ptr<CInventory> inventory;
        if (c.withInventory) {
            inventory = Make<CInventory>("Inventory");
            ASSERT_EQ(CInventory::GetInstance(), inventory);
            ASSERT_TRUE(inventory->FindProperty("Item drag time over ZS to open", "")->SetFloat(1.5f));
        }
        const auto button = DynamicCast<CZoomCloseButton>(MakeCloser("CZoomCloseButton", frame));
        ASSERT_TRUE(button);
        button->OnLoaded();
        OpenZoom("Open");
        const auto dragged = DynamicCast<CHierarchyObject>(hierarchy->NewObject("Dragged", c.dragged, nullptr));
        ASSERT_TRUE(dragged);
        int closedAt = -1;
        std::size_t next = 0;
        // 200 lies well past the latest expected close at 160 or 161, so a zoom still open after
        // the loop counts as one that does not close.
        for (int frame = 0; frame <= 200 && closedAt < 0; ++frame) {
            // All steps due in this frame run before the frame itself. `next` only moves forward,
            // so a case must list its steps by rising frame; one out of order would hold back
            // those after it.
            for (; next < c.steps.size() && c.steps[next].frame == frame; ++next) {
                SDragGestureEventInfo info;
                info.position = c.steps[next].point;
                const std::string what = c.steps[next].what;
                if (what == "enter")
                    button->ObjectDragEnter(dragged, info);
                else if (what == "move")
                    button->ObjectDragMove(dragged, info);
                else if (what == "leave")
                    EXPECT_FALSE(button->ObjectDragLeave(dragged, info));
                else
                    EXPECT_FALSE(button->ObjectDragDrop(dragged, info));
            }
            // The check comes before the next frame is run, so closedAt is the number of frames
            // run so far: an item entering at 0 with a delay of 96 is found closed at 96 or 97.
            if (scene->IsInTransition())
                closedAt = frame;
            else
                RunFrames(1);
        }
        if (c.closesAt < 0) {
            EXPECT_EQ(closedAt, -1);
        } else {
            // The timer ends within a frame of its delay.
            EXPECT_GE(closedAt, c.closesAt);
            EXPECT_LE(closedAt, c.closesAt + 1);
            EXPECT_TRUE(button->IsDragOverActive()) << "armed until the drag leaves";
            EXPECT_FALSE(button->IsHovered()) << "the light goes when the zoom closes";
            SDragGestureEventInfo info;
            button->ObjectDragLeave(dragged, info);
            EXPECT_FALSE(button->IsDragOverActive());
            scene->AfterHide();
        }
        // The zoom is still open here in the cases that end at -1; the others have finished their
        // hide above and have no content left.
        if (scene->GetContent()) {
            scene->Hide();
            scene->AfterHide();
        }
        hierarchy->DeleteObject(button);
        hierarchy->DeleteObject(dragged);
        if (inventory)
            hierarchy->DeleteObject(inventory);
        inventory.reset();
        EXPECT_FALSE(CInventory::GetInstance());
    }
}

} // namespace
} // namespace Velto::Test
