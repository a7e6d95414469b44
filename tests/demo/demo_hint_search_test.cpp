// The hint search over the demo as the player tours it: at each step of the tour (clicks
// pushed as SDL events through the real input path) the search, shuffle off, from the scene
// the player looks at, must name one sensible next step; the table is written from the
// demo's data. Every search leaves the bar's selection and the probe as they were.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/hud/pa_hint_logic.h"
#include "game/charcoal/charcoal_target.h"
#include "game/inventory/inventory.h"
#include "game/inventory/inventory_slot.h"
#include "game/inventory/item.h"
#include "game/inventory/item_box.h"
#include "game/items2/inventory_open_logic.h"
#include "game/items2/item_v2_inv_slot.h"
#include "game/items2/item_v2_widget.h"
#include "game/objects/active_element.h"
#include "game/objects/game_services.h"
#include "game/objects/hint_logic_object_hook.h"
#include "game/project/project.h"
#include "hierarchy/hierarchy.h"
#include "platform/win32/window_hooks.h"
#include "reflection/rtti_cast.h"
#include "scene/zoom_peers.h"
#include "scripting/action_probe.h"
#include "support/demo_game.h"
#include "support/test_support.h"

namespace Velto {
namespace {

class DemoHintSearchTest : public Velto::Test::DemoGame {
protected:
    // The search as the hint button would run it, the answer in names.
    std::vector<std::string> Answer() {
        const std::shared_ptr<CHierarchy> scene = project_->GetCurrentScene();
        std::shared_ptr<CHierarchyObject> start = GetOpenZoomContent();
        if (!start && scene)
            start = scene->GetRoot();
        const std::shared_ptr<CInventory> bar = CInventory::GetInstance();
        const std::shared_ptr<CItem> selected = bar ? bar->GetSelectedItem() : nullptr;
        HintPath path;
        std::vector<std::string> lines;
        if (logic_.FindHint(start, true, path, false))
            for (const std::shared_ptr<SHintData>& record : path)
                lines.push_back(Describe(*record));
        EXPECT_EQ(bar ? bar->GetSelectedItem() : nullptr, selected);
        EXPECT_FALSE(IsActionProbeMode());
        return lines;
    }
    static std::string Describe(const SHintData& record) {
        static const char* const kinds[] = {"PickUp",        "Activate",          "ItemOnObject", "Minigame",
                                            "HiddenObjects", "HierarchySwitcher", "ZoomSwitcher", "MinigameSwitcher",
                                            "CloseZoom",     "Map",               "ItemV2OnObject", "ItemOnHook",
                                            "ItemV2OnHook",  "Hook",              "PickUpItemV2"};
        std::string text = record.kind >= 0 && record.kind < 15 ? kinds[record.kind] : "?";
        // A hook by what it stands for.
        if (const auto hook = DynamicCast<CHintLogicObjectHook>(record.hook))
            text += " " + hook->GetTargetName();
        for (const auto* object : {&record.item, &record.pickupObject, &record.object, &record.zoomSwitcher,
                                   &record.hierarchySwitcher})
            if (*object)
                text += " " + (*object)->GetName();
        return text;
    }
    // A left-button drag in steps of at most 24 pixels, one frame each.
    void Drag(int fromX, int fromY, int toX, int toY) {
        MoveTo(fromX, fromY);
        Button(fromX, fromY, true);
        const int steps = std::max(1, std::max(std::abs(toX - fromX), std::abs(toY - fromY)) / 24);
        for (int step = 1; step <= steps; ++step)
            MoveTo(fromX + (toX - fromX) * step / steps, fromY + (toY - fromY) * step / steps);
        Button(toX, toY, false);
    }

    bool LanternLit() { return Shown("HUDScene.Game hints.Lantern.Glow"); }
    // The hall's notice board opened by its switcher; each piece carried from its place on the
    // cork to its place in its card; the board closed by its button.
    struct SCarry {
        int fromX, fromY, toX, toY;
    };
    void OnTheBoard(const std::vector<SCarry>& carries) {
        const char* closeUp = "Scene.Notice board zoom.Board holder.Zooms.Notice board close-up";
        Click(696, 225);
        ASSERT_TRUE(FramesUntil([&] { return Shown(closeUp); }));
        Settle();
        for (const SCarry& carry : carries) {
            Click(carry.fromX, carry.fromY);
            MoveTo(carry.toX, carry.toY);
            Click(carry.toX, carry.toY);
            Settle();
        }
        Click(796, 180);
        ASSERT_TRUE(FramesUntil([&] { return !Shown(closeUp); }));
        Settle();
    }

    // Takes the item out of its own slot in the risen bar, wherever the note's half left it.
    void TakeFromItsSlot(const std::shared_ptr<CInventory>& bar, const std::shared_ptr<CItem>& item) {
        ASSERT_TRUE(PushMouseMotionEvent(host_.window, 227, 760, false));
        ASSERT_TRUE(FramesUntil([&] { return bar->GetOpenProgress() >= 1.0f; }, 80));
        const auto slot = DynamicCast<CHierarchyObject2D>(item->GetOwnerSlot());
        ASSERT_TRUE(slot);
        const vec2 middle = slot->GetPositionAbsolute();
        Click(static_cast<int>(middle.x), static_cast<int>(middle.y));
    }

    CPAHintLogic logic_;
};

using Lines = std::vector<std::string>;

TEST_F(DemoHintSearchTest, EachStepOfTheTourHasOneSensibleNextStep) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheGarden()) << Current();
    // The HUD's lantern glows within a second: the garden holds something to do.
    ASSERT_TRUE(FramesUntil([&] { return LanternLit(); }, 60));
    // The first visit starts the rubbing: its hook comes before the talk's and the hose's.
    EXPECT_EQ(Answer(), (Lines{"Hook Stone plate"}));

    // The stick rubbed over the whole plate finishes it; the gardener has something to say.
    const auto plate = Find<CCharcoalTarget>("Scene.Stone plate");
    ASSERT_TRUE(plate);
    MoveTo(364, 173);
    Button(364, 173, true);
    MoveTo(300, 174);
    for (int y = 74, row = 0; y <= 200 && !plate->IsFinished(); y += 8, ++row)
        for (int step = 0; step <= 30 && !plate->IsFinished(); ++step)
            MoveTo(row % 2 == 0 ? 64 + 8 * step : 304 - 8 * step, y);
    Button(300, 200, false);
    ASSERT_TRUE(plate->IsFinished());
    EXPECT_EQ(Answer(), (Lines{"Hook Gardener talk"}));

    // Asked about the fountain, the gardener only repeats himself: the loose hose is next.
    Click(80, 618);
    Click(380, 96);
    Click(380, 192);
    EXPECT_EQ(Answer(), (Lines{"Hook Hose"}));

    // The hose on the bucket: the torn note's half on the path is what the garden has left.
    Drag(704, 660, 796, 664);
    ASSERT_EQ(Find<CActiveElement>("Scene.Bucket")->GetStateName(), "Full");
    // The footprint by the hedge is still to be found; its close-up closed by its button.
    EXPECT_EQ(Answer(), (Lines{"PickUp Footprint by the hedge"}));
    Click(590, 432);
    ASSERT_TRUE(FramesUntil([&] { return Shown("Scene.Zoom scene.Zoom holder.Zooms.Footprint close-up"); }));
    Settle();
    Click(640, 296);
    ASSERT_TRUE(FramesUntil([&] { return !Shown("Scene.Zoom scene.Zoom holder.Zooms.Footprint close-up"); }));
    Settle();
    // The torn note's half on the path is what the garden has left.
    EXPECT_EQ(Answer(), (Lines{"PickUp Torn note left"}));
    const auto note = Find<CItem>("HUDScene.Torn note");
    ASSERT_TRUE(note);
    Click(512, 716);
    ASSERT_TRUE(FramesUntil([&] { return note->GetInstancesCollected() == 1 && !note->IsFlying(); }, 200));
    // The boots can be finished on the hall's notice board now, whatever else is left.
    EXPECT_EQ(Answer(), (Lines{"Minigame", "HierarchySwitcher To hall"}));

    Click(512, 444);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Hall"; }));
    Settle();
    EXPECT_EQ(Answer(), (Lines{"Minigame"}));
    // The board opened, the footprint carried from the cork into its card, the board closed.
    ASSERT_NO_FATAL_FAILURE(OnTheBoard({{322, 494, 352, 344}}));
    const auto bar = Find<CInventory>("HUDScene.Inventory");
    const auto key = Find<CItem>("HUDScene.Key");
    const auto coin = Find<CItem>("HUDScene.Coin");
    ASSERT_TRUE(bar && key && coin);
    // The chest comes before picking up the coin.
    EXPECT_EQ(Answer(), (Lines{"Activate Chest"}));

    // The key goes to the door, not into the keyhole.
    Click(200, 610);
    ASSERT_TRUE(FramesUntil([&] { return key->GetObjectState() == CItem::kInBar && !key->IsFlying(); }, 200));
    EXPECT_EQ(Answer(), (Lines{"ItemOnObject Key Door"}));

    // The open chest has nothing more to give: the coin is next.
    TakeFromItsSlot(bar, key);
    ASSERT_EQ(bar->GetSelectedItem(), key);
    Click(512, 350);
    ASSERT_EQ(key->GetObjectState(), CItem::kGone);
    EXPECT_EQ(Answer(), (Lines{"PickUp Coin"}));

    Click(620, 560);
    ASSERT_TRUE(FramesUntil([&] { return coin->GetObjectState() == CItem::kInBar && !coin->IsFlying(); }, 200));
    EXPECT_EQ(Answer(), (Lines{"ItemOnObject Coin Pedestal"}));

    // The matches on the table come next, then the fireplace they light.
    TakeFromItsSlot(bar, coin);
    ASSERT_EQ(bar->GetSelectedItem(), coin);
    Click(820, 600);
    ASSERT_EQ(Find<CItemBox>("Scene.Pedestal")->GetInsertedItem(), coin);
    // The note's other half, right of the chest, comes before the matches: item objects come
    // before the satchel's pickups.
    EXPECT_EQ(Answer(), (Lines{"PickUp Torn note right"}));
    Click(340, 632);
    ASSERT_TRUE(FramesUntil([&] { return note->GetInstancesCollected() == 2 && !note->IsFlying(); }, 200));
    // The torn letter on the floor, once the bar has sunk from over it; its other half follows
    // the written note, and the letter's card can then be finished on the board.
    EXPECT_EQ(Answer(), (Lines{"PickUp Torn letter"}));
    MoveTo(512, 300);
    ASSERT_TRUE(FramesUntil([&] { return bar->GetOpenProgress() <= 0.0f; }, 80));
    Click(696, 690);
    ASSERT_TRUE(FramesUntil([&] { return Shown("Scene.Notice board zoom.Board holder.Zooms.Letter close-up"); }));
    Frames(60);
    Click(640, 296);
    ASSERT_TRUE(FramesUntil([&] { return !Shown("Scene.Notice board zoom.Board holder.Zooms.Letter close-up"); }));
    Settle();
    EXPECT_EQ(Answer(), (Lines{"Minigame"}));
    ASSERT_NO_FATAL_FAILURE(OnTheBoard({{512, 494, 632, 328}, {702, 494, 712, 376}}));
    EXPECT_EQ(Answer(), (Lines{"PickUpItemV2"}));
    const auto satchelSlot = Find<CItemV2InvSlot>("HUDScene.Game inventories.Satchel.Slots.Slot 1");
    const auto opener = Find<CInventoryOpenLogic>("HUDScene.Game inventories.Satchel.Opener");
    const auto fireplace = Find<CActiveElement>("Scene.Fireplace");
    ASSERT_TRUE(satchelSlot && opener && fireplace);
    Click(220, 414);
    ASSERT_TRUE(FramesUntil([&] { return satchelSlot->GetWidget() && !satchelSlot->GetWidget()->IsFlying(); }, 80));
    EXPECT_EQ(Answer(), (Lines{"ItemV2OnObject Fireplace"}));
    // Taken from the satchel, down over its tab, and dropped on the fireplace.
    MoveTo(946, 8);
    ASSERT_TRUE(FramesUntil([&] { return opener->GetOpenProgress() >= 1.0f && !opener->IsRunning(); }, 60));
    Drag(770, 58, 820, 470);
    ASSERT_TRUE(FramesUntil([&] { return fireplace->GetStateName() == "Lit"; }, 4));

    // The hall solved: the attic's hidden-object game waits up the ceiling hatch.
    EXPECT_EQ(Answer(), (Lines{"HiddenObjects", "HierarchySwitcher Hatch"}));
    // The hatch's game still counts in the hall: the lantern glows on. (It goes out only
    // once nothing is left in the scenes reachable from the garden and the hall either.)
    Frames(70);
    EXPECT_TRUE(LanternLit());

    // The workshop, once the bar has sunk from over its arrow: the puzzle still open here is
    // the board behind the workbench.
    MoveTo(512, 300);
    ASSERT_TRUE(FramesUntil([&] { return bar->GetOpenProgress() <= 0.0f; }, 80));
    Click(960, 684);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Workshop"; }));
    Settle();
    EXPECT_EQ(Answer(), (Lines{"Minigame", "MinigameSwitcher Workbench"}));
    Click(500, 520);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Workbench"; }, 80));
    Settle();
    EXPECT_EQ(Answer(), (Lines{"Minigame"}));
    // Its three lamps lit, the board is done and the cabinet open: the attic's game is what is
    // left to do, back through the workshop and the hall.
    for (const int x : {344, 512, 680})
        Click(x, 310);
    const auto cabinet = DynamicCast<CActiveElement>(
        project_->GetHierarchyOfNode(project_->FindChild("Chapter1")->FindChild("Workshop"))
            ->FindObjectByPath("Scene.Scroller.Cabinet"));
    ASSERT_TRUE(cabinet);
    ASSERT_EQ(cabinet->GetStateName(), "Open");
    EXPECT_EQ(Answer(), (Lines{"HiddenObjects", "HierarchySwitcher Back"}));
    Click(64, 704);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Workshop"; }));
    Settle();
    EXPECT_EQ(Answer(), (Lines{"HiddenObjects", "HierarchySwitcher To hall"}));

}

} // namespace
} // namespace Velto
