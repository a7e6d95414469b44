// Zoom switchers: opening the target by a click, by an item used on them and by an item held
// still over them; the conditions, the open-zoom rule, expiry, glimmering and the hover cursor.
#include "game/inventory/inventory.h"
#include "game/inventory/item_object.h"
#include "game/zoom/popup_switcher.h"
#include "game/zoom/zoom_fixture.h"
#include "game/zoom/zoom_switcher.h"
#include "input/gesture_event_info.h"
#include "reflection/function.h"
#include "scripting/condition.h"
#include "support/gfx_doubles.h"

#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

using Names = std::vector<std::string>;

// Its own test answers `holds`.
class CFixedCondition : public CCondition {
public:
    // SetUp calls this before InitAllTypes, so the test-only condition type has been touched by
    // the time the types are initialised.
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    // The answer is read from the field at each call, so a test can turn a condition that already
    // sits in a group and see the change at the next ask.
    bool Check() override { return holds; }

    bool holds = true;
};
VELTO_RTTI_CLASS(CFixedCondition, CCondition, "CTestFixedCondition", 0);

// All the tests here share one scene and one log. TakeLog serves two purposes: compared with a
// list it is the assertion, and called alone it throws away what the setup logged. A test that
// opens a zoom and goes on to another case has to close it again with Hide and AfterHide.
class ZoomSwitcherTest : public ZoomKit {
protected:
    void SetUp() override {
        ZoomKit::SetUp();
        CFixedCondition::StaticClassInfo();
        ASSERT_TRUE(InitAllTypes());
        scene = MakeScene("Scene");
        nodes = MakeNodes(scene);
        // Scene events appear in the log with the prefix "scene ", which tells them apart from the
        // switcher's own events, logged without one.
        Record(scene, "scene");
        room = Make<CWidget>("Room");
    }
    // A switcher in the room (or under `parent`) aiming at a new hidden zoom content.
    std::shared_ptr<CZoomSwitcher> MakeSwitcher(const std::string& name,
                                                const std::shared_ptr<CHierarchyObject>& parent = nullptr,
                                                const char* targetClass = "CZoomContent") {
        auto switcher = Make<CZoomSwitcher>(name, parent ? parent : room);
        // A pop-up target goes under the pop-up node and any other class under the content node.
        // The name is wrapped in std::string because == on two char pointers would compare
        // addresses, not text.
        const std::shared_ptr<CWidget> node = std::string(targetClass) == "CPopUpContent" ? nodes.popUp : nodes.content;
        auto target = DynamicCast<CZoomContent>(hierarchy->NewObject(name + " close-up", targetClass, node));
        EXPECT_TRUE(switcher && target);
        // Hidden from the start, so that a visible target later proves that this switcher opened
        // it.
        target->SetVisible(false);
        switcher->SetTarget(target);
        EXPECT_EQ(switcher->GetTarget(), target);
        LogEvent(switcher, "OnCloseUp");
        return switcher;
    }
    // Reuses the switcher's "Conditions" child if there is one, so repeated calls fill a single
    // group: true, false, true gives one group with three children.
    void AddCondition(const std::shared_ptr<CZoomSwitcher>& switcher, bool holds) {
        std::shared_ptr<CHierarchyObject> group;
        for (std::size_t i = 0; i < switcher->GetChildCount(); ++i)
            if (switcher->GetChild(i)->GetName() == "Conditions")
                group = switcher->GetChild(i);
        if (!group)
            group = Make<CHierarchyObject>("Conditions", switcher);
        // The object's name records only the starting value. It stays "False" after `holds` is
        // turned, which lets a test find the same condition again by name.
        Make<CFixedCondition>(holds ? "True" : "False", group)->holds = holds;
    }
    // The scene's animation ends, and the log is emptied.
    void Shown() {
        scene->AfterShow();
        TakeLog();
    }

    std::shared_ptr<CZoomScene> scene;
    SSceneNodes nodes;
    std::shared_ptr<CWidget> room;
};

TEST_F(ZoomSwitcherTest, AClickOpensTheTargetWhenTheConditionsHold) {
    struct Case {
        const char* label;
        std::vector<bool> conditions;
        std::int32_t button;
        bool opens;
    };
    // Buttons 0 and 3 open the target, while 1 and 2 do nothing even with no condition in the way.
    const Case cases[] = {
        {"no conditions, left click", {}, 0, true},
        {"no conditions, tap", {}, 3, true},
        {"all true", {true, true}, 0, true},
        {"one false among true", {true, false, true}, 0, false},
        {"right click", {}, 1, false},
        {"middle click", {}, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto switcher = MakeSwitcher(c.label);
        for (const bool holds : c.conditions)
            AddCondition(switcher, holds);
        // Activity depends on the conditions and not on the button. A right click has opens false
        // but no conditions, so the switcher is still active; true, false, true has opens false
        // and a filled list, so it is not.
        EXPECT_EQ(switcher->IsActive(), c.opens || c.conditions.empty());
        // Drops whatever building the switcher logged, so the next comparison sees the click
        // alone.
        TakeLog();
        switcher->MouseClick(c.button, vec2{});
        // The order counts: the scene's events come first, and the switcher reports its own
        // OnCloseUp after them.
        EXPECT_EQ(TakeLog(), c.opens ? (Names{"scene OnShowFirst", "scene OnShow", "OnCloseUp"}) : Names{});
        EXPECT_EQ(switcher->GetTarget()->IsVisibleLocal(), c.opens);
        if (c.opens) {
            Shown();
            // Uses the left button even in the tap case, since the point is the open target and
            // not the kind of click.
            switcher->MouseClick(0, vec2{});
            EXPECT_EQ(TakeLog(), Names{}) << "an open target is not opened again";
            // The cases share one scene. Were this zoom left open, the next case's switcher in the
            // room would stand behind it and not react, and OnShowFirst would not be logged.
            scene->Hide();
            scene->AfterHide();
        }
    }
}

// The conditions are asked every frame of one switcher while its group changes: a condition
// added, turned, moved away and back, deleted, and the group's holder itself deleted.
TEST_F(ZoomSwitcherTest, TheConditionsFollowTheirGroupThroughChangesBetweenAsks) {
    const auto switcher = MakeSwitcher("Changing");
    const auto elsewhere = Make<CHierarchyObject>("Elsewhere");
    // A missing group counts as conditions that hold, the same answer as for a group whose members
    // are all true.
    EXPECT_TRUE(switcher->CheckConditions()) << "no group";
    AddCondition(switcher, true);
    EXPECT_TRUE(switcher->CheckConditions());
    AddCondition(switcher, false);
    EXPECT_FALSE(switcher->CheckConditions());
    // Both the group and the false condition are kept in variables, because the later steps move
    // and delete these very objects.
    const auto group = switcher->FindChild("Conditions");
    ASSERT_TRUE(group);
    const auto falseOne = DynamicCast<CFixedCondition>(group->FindChild("False"));
    ASSERT_TRUE(falseOne);
    falseOne->holds = true;
    EXPECT_TRUE(switcher->CheckConditions()) << "turned";
    falseOne->holds = false;
    EXPECT_FALSE(switcher->CheckConditions());
    // The condition still exists and still answers false; it merely stops being a child of the
    // group. The group is left with the true one, so the answer turns to true.
    ASSERT_TRUE(hierarchy->MoveObject(falseOne, elsewhere));
    EXPECT_TRUE(switcher->CheckConditions()) << "moved away";
    ASSERT_TRUE(hierarchy->MoveObject(falseOne, group));
    EXPECT_FALSE(switcher->CheckConditions()) << "moved back";
    hierarchy->DeleteObject(falseOne);
    EXPECT_TRUE(switcher->CheckConditions()) << "deleted";
    // The group is still there after its false member was deleted, so this adds to it and makes
    // the answer false again just before the group itself goes.
    AddCondition(switcher, false);
    EXPECT_FALSE(switcher->CheckConditions());
    hierarchy->DeleteObject(group);
    EXPECT_TRUE(switcher->CheckConditions()) << "the holder deleted";
    // A few updates after the deletion show that the switcher stays active when frames run, and
    // not only when it is asked directly.
    for (int frame = 0; frame < 3; ++frame)
        hierarchy->Update(1.0f / 60.0f);
    EXPECT_TRUE(switcher->IsActive());
}

TEST_F(ZoomSwitcherTest, BehindAnOpenZoomOnlySwitchersInsideItReact) {
    const auto outer = MakeSwitcher("Outer");
    outer->MouseClick(0, vec2{});
    Shown();
    const auto behind = MakeSwitcher("Behind");
    // Its parent is the content that is now open, which is the one difference in position between
    // this switcher and the one in the room.
    const auto inside = MakeSwitcher("Inside", outer->GetTarget(), "CPopUpContent");
    behind->MouseClick(0, vec2{});
    EXPECT_FALSE(behind->TryUseItem(Make<CItemObject>("Item")));
    // This call's result is not looked at, so the empty log below is what shows that it opened
    // nothing. The same check covers the click and the refused item above.
    behind->UseOnObject(Make<CItemObject>("Other item"));
    EXPECT_EQ(TakeLog(), Names{}) << "the room's switcher behind the zoom";
    inside->MouseClick(0, vec2{});
    // With a zoom already open the scene logs the pop-up events and no OnShowFirst, which belongs
    // to the first opening from a closed scene.
    EXPECT_EQ(TakeLog(), (Names{"scene OnShowPopUp", "scene OnShowNextPopUp", "OnCloseUp"}));
}

TEST_F(ZoomSwitcherTest, AnItemUsedOnASwitcherOpensItsTargetAndTurnsOffGlimmering) {
    // Both values of the flag are run, so the glimmer check below cannot pass merely because a
    // visit always, or never, forbids glimmering.
    for (const bool turnOff : {false, true}) {
        SCOPED_TRACE(turnOff);
        const auto switcher = MakeSwitcher(turnOff ? "Turning off" : "Glimmering");
        SetBool(*switcher, "Turn off glimmering after visit", turnOff);
        EXPECT_FALSE(switcher->TryUseItem(nullptr)) << "no item";
        // The function is fetched by its name through reflection, so the test covers the
        // registered binding as well as the method. The first argument of the call below is passed
        // as null and the item comes second.
        Function<void(std::shared_ptr<CHierarchyObject>)> use;
        ASSERT_TRUE(switcher->BindFunction("UseOnObject", use));
        TakeLog();
        use(nullptr, Make<CItemObject>("Item"));
        EXPECT_EQ(TakeLog(), (Names{"scene OnShowFirst", "scene OnShow", "OnCloseUp"}));
        EXPECT_EQ(switcher->IsGlimmerForbidden(), turnOff);
        Shown();
        // The first visit has to be closed before the second item is tried, because an open target
        // is not opened again and TryUseItem could not answer true.
        scene->Hide();
        scene->AfterHide();
        EXPECT_TRUE(switcher->TryUseItem(Make<CItemObject>("Second item"))) << "answers true when it opened";
        Shown();
        scene->Hide();
        scene->AfterHide();
    }
}

TEST_F(ZoomSwitcherTest, AnExpiredTargetMakesTheSwitcherInactiveAndThenDisablesIt) {
    const auto switcher = MakeSwitcher("Switcher");
    EXPECT_TRUE(switcher->IsActive());
    // A counter of 0 makes the target expired. Two effects follow at different times: IsActive
    // changes with the next ask, whereas the input flag stays on until a frame has run.
    ASSERT_TRUE(switcher->GetTarget()->FindProperty("Expired Counter", "")->SetInt(0));
    EXPECT_FALSE(switcher->IsActive()) << "at once";
    EXPECT_TRUE(switcher->IsInputEnabled());
    RunFrames(1);
    EXPECT_FALSE(switcher->IsInputEnabled()) << "its input goes at the next update";
    // The click is handed straight to the method, so it arrives although input is off. The empty
    // log shows that the switcher itself refuses to open an expired target.
    switcher->MouseClick(0, vec2{});
    EXPECT_EQ(TakeLog(), Names{});
    // Without a target it is never active.
    const auto loose = Make<CZoomSwitcher>("Loose", room);
    EXPECT_FALSE(loose->IsActive());
    // OpenZoom is called directly, with no click before it, and a switcher that has no target must
    // still do nothing.
    loose->OpenZoom();
    EXPECT_EQ(TakeLog(), Names{});
}

TEST_F(ZoomSwitcherTest, TheHoverCursorNeedsAnActiveSwitcher) {
    const auto active = MakeSwitcher("Active");
    active->MouseEnter(nullptr, vec2{});
    EXPECT_EQ(cursor->NameOnLayer(CZoomSwitcher::kCursorLayer), "type 7");
    active->MouseLeave(nullptr);
    EXPECT_EQ(cursor->NameOnLayer(CZoomSwitcher::kCursorLayer), "");
    // The first switcher was left before this one is hovered, so its cursor cannot be mistaken for
    // one set by the blocked switcher.
    const auto blocked = MakeSwitcher("Blocked");
    AddCondition(blocked, false);
    blocked->MouseEnter(nullptr, vec2{});
    EXPECT_EQ(cursor->NameOnLayer(CZoomSwitcher::kCursorLayer), "");
}

// An item held still over a switcher, in frames of 1/64 s; 96 DPI, so a move of more than
// 15.118 pixels restarts the wait. The inventory's defaults: 0.66 s, 1.33 s for a selected item
// that the hint system finds no use for in the target.
TEST_F(ZoomSwitcherTest, AnItemHeldStillOverASwitcherOpensIt) {
    enum Selected { kNone, kUseful, kUseless };
    enum Ending { kStays, kLeaves, kDrops };
    struct Case {
        const char* label;
        bool inventory;
        bool hints;
        Selected selected;
        const char* dragged;
        vec2 move;         // at frame 32; 0:0 none
        Ending ending;     // at frame 32
        // Counted in frames of 1/64 s: a wait of 1 s is 64 frames, 0.66 s is 42.24 and 1.33 s is
        // 85.12. A fractional wait ends on the following frame, 43 or 86, and for that reason the
        // check below accepts opensAt or one more.
        int opensAt;       // -1 never
    };
    // The two moves lie on either side of the limit: 15 pixels is under 15.118 and leaves the
    // opening at 64, while 15.2 is over it and starts a new wait at frame 32, giving 32 + 64 = 96.
    // The wait without an inventory, or without a hint system, is 64 frames whatever is selected.
    const Case cases[] = {
        {"no inventory", false, true, kNone, "CItemObject", {}, kStays, 64},
        {"no hint system", true, false, kUseful, "CItemObject", {}, kStays, 64},
        {"no selected item: the drag time", true, true, kNone, "CItemObject", {}, kStays, 42},
        {"a selected item of use in the target", true, true, kUseful, "CInventorySlot", {}, kStays, 42},
        {"a selected item of no use there", true, true, kUseless, "CItemObject", {}, kStays, 85},
        {"a small move keeps the wait", false, true, kNone, "CItemObject", {15, 0}, kStays, 64},
        {"a move of 0.4 cm and more restarts it", false, true, kNone, "CItemObject", {0, 15.2f}, kStays, 96},
        {"leaving cancels", false, true, kNone, "CItemObject", {}, kLeaves, -1},
        {"dropping cancels", false, true, kNone, "CItemObject", {}, kDrops, -1},
        {"not an item", false, true, kNone, "CWidget", {}, kStays, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::shared_ptr<CTestZoomInventory> inventory;
        std::shared_ptr<CItem> item;
        if (c.inventory) {
            inventory = Make<CTestZoomInventory>("Inventory");
            // The case counts on this inventory being the current instance, so the test stops here
            // if another one is still in place.
            ASSERT_EQ(CInventory::GetInstance(), inventory);
            if (c.selected != kNone) {
                item = Make<CItem>("Selected item");
                inventory->SetSelected(item);
            }
        }
        // Declared inside the loop, so the hint service ends with its case and the next one starts
        // without it unless it asks for its own.
        std::unique_ptr<RecordingHintService> hints;
        if (c.hints) {
            hints = std::make_unique<RecordingHintService>(log);
            hints->itemHasUse = c.selected == kUseful;
        }
        const auto switcher = MakeSwitcher(c.label);
        // The class is chosen by name, so one line covers an item, an inventory slot and a plain
        // widget, which must not arm the switcher.
        const auto dragged = DynamicCast<CHierarchyObject>(hierarchy->NewObject("Dragged", c.dragged, nullptr));
        SDragGestureEventInfo info;
        // The point from which the later move is measured. The same info object is reused for
        // move, leave and drop.
        info.position = vec2{200.0f, 200.0f};
        TakeLog();
        switcher->ObjectDragEnter(dragged, info);
        // The question is logged as soon as the drag enters, before any frame runs, and it needs
        // an inventory, a hint system and a selected item all together.
        if (c.inventory && c.hints && c.selected != kNone) {
            EXPECT_EQ(TakeLog(), Names{"use of Selected item in " + switcher->GetTarget()->GetName()})
                << "the hint system is asked about the target";
        }
        int openedAt = -1;
        // The limit of 120 frames lies beyond the latest expected opening, 97, so reaching it
        // means never. The loop ends at the first frame that shows the target.
        for (int frame = 1; frame <= 120 && openedAt < 0; ++frame) {
            RunFrames(1);
            // The move is sent after frame 32 has run, so the restarted wait begins to count with
            // frame 33.
            if (frame == 32 && (c.move.x != 0.0f || c.move.y != 0.0f)) {
                info.position = vec2{200.0f + c.move.x, 200.0f + c.move.y};
                switcher->ObjectDragMove(dragged, info);
            }
            if (frame == 32 && c.ending == kLeaves) {
                // Leaving and dropping both answer false, so the switcher does not claim the drag
                // even though it was waiting on it.
                EXPECT_FALSE(switcher->ObjectDragLeave(dragged, info));
            }
            if (frame == 32 && c.ending == kDrops) {
                EXPECT_FALSE(switcher->ObjectDragDrop(dragged, info));
            }
            if (switcher->GetTarget()->IsVisibleLocal())
                openedAt = frame;
        }
        if (c.opensAt < 0) {
            EXPECT_EQ(openedAt, -1);
            // Covers both ways of not opening: a wait that was cancelled at frame 32 and a widget
            // that never started one.
            EXPECT_FALSE(switcher->IsDragArmed());
        } else {
            EXPECT_GE(openedAt, c.opensAt);
            EXPECT_LE(openedAt, c.opensAt + 1);
            EXPECT_TRUE(switcher->IsDragArmed()) << "armed until the drag ends";
            // Opening alone does not disarm the switcher; the drop does, and it too answers false.
            EXPECT_FALSE(switcher->ObjectDragDrop(dragged, info));
            EXPECT_FALSE(switcher->IsDragArmed());
            Shown();
            scene->Hide();
            scene->AfterHide();
        }
        TakeLog();
        hierarchy->DeleteObject(switcher);
        hierarchy->DeleteObject(dragged);
        if (item)
            hierarchy->DeleteObject(item);
        // Later cases without an inventory expect the 64-frame wait, so an inventory left over
        // from this case would change their timing.
        if (inventory)
            hierarchy->DeleteObject(inventory);
    }
}

// The hover glow, made from the switcher's own picture: blend mode 2, the switcher's size, its
// colour with the alpha scaled by "Intensity" and the fade, drawn after the switcher's picture.
// Frames of 1/64 s.
TEST_F(ZoomSwitcherTest, TheGlowFadesInOverTheSwitcherWhileHovered) {
    const auto renderer = std::make_shared<RecordingGfxRenderer>();
    // Lives until the end of the test, so every case draws through the same recording renderer.
    RendererInstallation installed(renderer);
    struct Case {
        const char* label;
        bool settings;
        bool enabled;
        const char* texture;
        bool condition;
        float fadeIn;
        // With a fade of 0.25 s, 8 frames are 0.125 s, or half the way: 0.8 x 0.5 x 0.5 = 0.2.
        // After 16 frames the progress is 1 and the alpha 0.4, and the third value shows that it
        // stops there.
        std::vector<float> alphas;  // after each 8 frames of hover; empty: no glow at all
    };
    // Alpha 0.8 x intensity 0.5 x progress.
    const Case cases[] = {
        {"no settings", false, true, "drawer.png", true, 0.25f, {}},
        {"glow switched off", true, false, "drawer.png", true, 0.25f, {}},
        {"no picture", true, true, "", true, 0.25f, {}},
        {"fades in over a quarter second", true, true, "drawer.png", true, 0.25f, {0.2f, 0.4f, 0.4f}},
        {"a false condition still glows", true, true, "drawer.png", false, 0.25f, {0.2f, 0.4f}},
        {"no fade time: full at once", true, true, "drawer.png", true, 0.0f, {0.4f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::unique_ptr<FixedHighlightSettings> settings;
        if (c.settings) {
            settings = std::make_unique<FixedHighlightSettings>(log);
            // The second number is the intensity and the third the fade-in time. The last is the
            // time to fade out, which stays at 0.25 s in every case, including the one without a
            // fade-in.
            settings->zoomSwitcher = SHighlightGroupSettings{c.enabled, 0.5f, c.fadeIn, 0.25f};
        }
        const auto switcher = MakeSwitcher(c.label);
        if (!c.condition)
            AddCondition(switcher, false);
        switcher->SetWidth(120.0f);
        switcher->SetHeight(80.0f);
        switcher->SetColor(color{1.0f, 0.5f, 0.25f, 0.8f});
        switcher->SetTexture(c.texture);
        // The previous case ended while its switcher was still hovered, so its cursor entry could
        // otherwise be read as this one's.
        cursor->layers.clear();
        switcher->MouseEnter(nullptr, vec2{});
        // Cursor and glow follow different rules: a false condition takes the cursor away, but the
        // glow is still expected.
        EXPECT_EQ(cursor->NameOnLayer(CZoomSwitcher::kCursorLayer), c.condition ? "type 7" : "");
        RecordingGfxObject* glow = Recorded(switcher->GetHighlightImage());
        if (c.alphas.empty()) {
            EXPECT_EQ(glow, nullptr);
            // Frames are run before asking again, so a glow made late, by an update instead of the
            // hover, would be caught as well.
            RunFrames(8);
            EXPECT_EQ(switcher->GetHighlightImage(), nullptr);
            hierarchy->DeleteObject(switcher);
            continue;
        }
        ASSERT_NE(glow, nullptr);
        EXPECT_EQ(glow->imageName, c.texture);
        EXPECT_EQ(glow->width, 120.0f);
        EXPECT_EQ(glow->height, 80.0f);
        // The starting tint is alpha 1 with red 0, not the switcher's 0.8 and 1.0; its colour and
        // the scaled alpha arrive with the first update.
        EXPECT_EQ(glow->tint.a, 1.0f) << "dark until the first update";
        EXPECT_EQ(glow->tint.r, 0.0f);
        for (const float alpha : c.alphas) {
            // Without a fade time a single frame has to be enough to reach the full alpha.
            RunFrames(c.fadeIn > 0.0f ? 8 : 1);
            EXPECT_FLOAT_EQ(glow->tint.a, alpha);
            EXPECT_EQ(glow->tint.g, 0.5f) << "the switcher's colour";
        }
        // Drawn on top of the switcher's own picture.
        switcher->UpdateGfxLayer(true);
        const auto& drawables = switcher->GetGfxObjects();
        // Two drawables are expected, with the switcher's own picture first. The check stops the
        // test before the index below could go out of range.
        ASSERT_EQ(drawables.size(), 2u);
        EXPECT_GT(glow->order, Recorded(drawables[0])->order);
        // No frame runs between this and the check, so the new width has to reach the glow at
        // once.
        switcher->SetWidth(60.0f);
        EXPECT_EQ(glow->width, 60.0f) << "the glow follows the size";
        switcher->MouseLeave(nullptr);
        RunFrames(8);
        // Every list of alphas above ends at full glow, so 8 frames of a 0.25 s fade-out leave 1 -
        // 0.125 / 0.25 = 0.5 in each case, and 8 more bring it to 0.
        EXPECT_FLOAT_EQ(switcher->GetHighlightProgress(), 0.5f);
        RunFrames(8);
        EXPECT_FLOAT_EQ(glow->tint.a, 0.0f);
        switcher->MouseEnter(nullptr, vec2{});
        RunFrames(4);
        // Compares the recorded object's address: the second hover has to light the existing glow
        // again, not make another.
        EXPECT_EQ(Recorded(switcher->GetHighlightImage()), glow) << "made once";
        hierarchy->DeleteObject(switcher);
    }
}

// The pop-up switcher fills the pop-up's record, takes no items and fades out once picked.
TEST_F(ZoomSwitcherTest, APopUpSwitcherFillsTheRecordAndFadesOutWhenPicked) {
    const auto switcher = Make<CPopupSwitcher>("Pop-up switcher", room);
    const auto target = Make<CPopUpContent>("Pop-up", nodes.popUp);
    target->SetVisible(false);
    switcher->SetTarget(target);
    LogEvent(switcher, "OnCloseUp");
    const auto hideTarget = Make<CWidget>("Diary button", room);
    hideTarget->SetPosition(vec2{900.0f, 700.0f});
    // The hide target is stored as a GUID and not as a pointer. The record filled on opening holds
    // the position of the widget found by it, here 900:700.
    ASSERT_TRUE(switcher->FindProperty("Hide Target", "Zoom Params")->SetGuid(hideTarget->GetGuid()));
    ASSERT_TRUE(switcher->FindProperty("Start Rotation", "Zoom Params")->SetFloat(0.25f));
    ASSERT_TRUE(switcher->FindProperty("Start Width", "Zoom Params")->SetFloat(30.0f));
    ASSERT_TRUE(switcher->FindProperty("Start Height", "Zoom Params")->SetFloat(20.0f));
    EXPECT_EQ(switcher->GetCursorType(), 7);

    EXPECT_FALSE(switcher->TryUseItem(Make<CItemObject>("Item"))) << "no items";
    SDragGestureEventInfo info;
    switcher->ObjectDragEnter(Make<CItemObject>("Dragged"), info);
    EXPECT_FALSE(switcher->IsDragArmed()) << "a dragged item does not arm it";
    // Neither the refused item nor the dragged one may have opened the pop-up, so the events after
    // the click below belong to the click alone.
    EXPECT_EQ(TakeLog(), Names{});

    switcher->MouseClick(0, vec2{});
    EXPECT_EQ(TakeLog(), (Names{"scene OnShowFirst", "scene OnShowPopUp", "OnCloseUp"}));
    // Read after the click, because opening is what fills the record.
    const SZoomTransition& record = target->GetTransition();
    EXPECT_EQ(record.hasHideTarget, 1);
    EXPECT_EQ(record.hideTargetPosition.x, 900.0f);
    EXPECT_EQ(record.hideTargetPosition.y, 700.0f);
    // This and the scale and particle flags were not set by the test, so the values checked are
    // the ones the switcher supplies on its own.
    EXPECT_EQ(record.hideOpenerOnShow, 0);
    EXPECT_EQ(record.scaleFromOpenerOnShow, 1);
    EXPECT_EQ(record.useCustomSize, 1);
    EXPECT_EQ(record.customWidth, 30.0f);
    EXPECT_EQ(record.customHeight, 20.0f);
    EXPECT_EQ(record.useRotation, 1);
    EXPECT_EQ(record.rotation, 0.25f);
    EXPECT_EQ(record.showParticles, 1);
    EXPECT_EQ(record.scaleFromOpenerOnHide, 1);
    EXPECT_TRUE(switcher->IsFading()) << "fades out once picked";
    // At 1/64 s per frame this is one second, by which time the fade must have finished and hidden
    // the switcher.
    RunFrames(64);
    EXPECT_FALSE(switcher->IsVisibleLocal());

    // Placed anew it stops glimmering after its first visit; loaded it keeps the stored flag.
    const auto placed = Make<CPopupSwitcher>("Placed", room);
    // Only this one bit is tested; the other object flags may have any value.
    EXPECT_NE(placed->GetObjectFlags() & CZoomSwitcher::kNoGlimmerAfterVisit, 0u);
}

TEST_F(ZoomSwitcherTest, TheMapPopUpSwitcherShowsThePictureWithoutThumb) {
    struct Case {
        const char* texture;
        const char* popUpTexture;  // as stored; empty derives it
        const char* shown;
    };
    // Only the last "_thumb" is removed, so a_thumb_b_thumb.png becomes a_thumb_b.png. A name
    // without it stays as it is, and a stored name wins over the derived one.
    const Case cases[] = {
        {"map_thumb.png", "", "map.png"},
        {"map.png", "", "map.png"},
        {"a_thumb_b_thumb.png", "", "a_thumb_b.png"},
        {"map_thumb.png", "other.png", "other.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texture);
        const auto switcher = Make<CSGPopupSwitcher>("Map switcher", room);
        const auto target = Make<CPopUpContent>("Map", nodes.popUp);
        target->SetVisible(false);
        switcher->SetTarget(target);
        switcher->SetTexture(c.texture);
        // The stored name has to be in place before OnLoaded, after which the test expects the
        // final name to be settled.
        ASSERT_TRUE(switcher->FindProperty("Popup Texture Name", "")->SetString(c.popUpTexture));
        switcher->OnLoaded();
        EXPECT_EQ(switcher->GetPopupTextureName(), c.shown);
        switcher->OpenZoom();
        // The chosen name is expected on the target as well, so opening has to hand it over and
        // not just show the pop-up.
        EXPECT_EQ(target->GetTextureName(), c.shown);
        EXPECT_TRUE(target->IsVisibleLocal());
        scene->AfterShow();
        scene->Hide();
        scene->AfterHide();
        // Switcher and target are made under the same names in every round, so both are removed
        // before the next one.
        hierarchy->DeleteObject(switcher);
        hierarchy->DeleteObject(target);
    }
}

} // namespace
} // namespace Velto::Test
