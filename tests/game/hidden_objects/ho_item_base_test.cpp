/*
 * Drives hidden-object items and frog elements through their public calls, then reads back flags,
 * parents and a log of events to see what each call changed. Most tests first run StartGame, which
 * builds an inventory, a game and one item it owns, starts the game and empties the log; a pick
 * then goes from the item to the active inventory and, if accepted, on to the found event. The
 * shared log shows how far a refused pick got. Further fixtures repeat parts of this in an editor
 * hierarchy and with a hit map generated on disk.
 */
#include "game/hidden_objects/frog_element.h"
#include "ho_fixture.h"
#include "io/file_system_fixture.h"
#include "scene/hitmap_image.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace Velto::Test {
namespace {

class HOItemTest : public HOFixture {
protected:
    // A running game with the item as its own, and an inventory that is active.
    void StartGame() {
        inventory = MakeInventory<CTestActiveHOInventory>("List");
        instance = MakeInstance("Game");
        item = Make<CHOItem>("Cup", instance);
        instance->OnLoaded();
        item->OnLoaded();
        // The event is logged from here on, so a pick that succeeds leaves its name in the log
        // after the inventory's own "offered" entry.
        LogEvent(item, "On HO Item Found");
        instance->StartHoGame();
        ASSERT_TRUE(instance->IsActive());
        // TakeLog returns the log and empties it, so what loading and starting wrote cannot mix
        // with what a test expects.
        TakeLog();
    }

    std::shared_ptr<CTestActiveHOInventory> inventory;
    std::shared_ptr<CHOInstance> instance;
    std::shared_ptr<CHOItem> item;
};

// Input is opened by hand before loading, so the closed state seen afterwards must come from
// OnLoaded. The second half shows the other side: starting the game opens input for the item it
// owns.
TEST_F(HOItemTest, ALoadedItemTakesNoInputUntilItsGameStarts) {
    auto loose = Make<CHOItem>("Loose");
    loose->SetNoInput(false);
    loose->OnLoaded();
    EXPECT_TRUE(loose->IsNoInput());
    EXPECT_TRUE(loose->IsItemActive()) << "active by default";
    StartGame();
    EXPECT_FALSE(item->IsNoInput());
}

TEST_F(HOItemTest, LeftClicksAndTapsPickOtherButtonsDoNot) {
    StartGame();
    inventory->accepts = true;
    // Buttons 0 and 3 pick, 1 and 2 do not. A refused button leaves an empty log, which shows that
    // the click stopped before the inventory was asked.
    const std::pair<int, bool> cases[] = {{1, false}, {2, false}, {0, true}, {3, true}};
    for (const auto& [button, picks] : cases) {
        SCOPED_TRACE(button);
        // An item already found refuses to be picked, so the flag is cleared before each button;
        // without this, button 3 would fail because button 0 had succeeded.
        item->FindProperty("Item found", "")->SetBool(false);
        item->MouseClick(button, vec2{5.0f, 5.0f});
        EXPECT_EQ(item->IsItemFound(), picks);
        EXPECT_EQ(TakeLog(), picks ? (GameKitLog{"offered Cup", "On HO Item Found"}) : GameKitLog{});
    }
}

// Each case breaks one condition, picks, and then restores it for the next case. The log tells the
// refusals apart: the first five must stop before the inventory is asked and leave nothing, while
// the last reaches the inventory and leaves "offered Cup" without the found event.
TEST_F(HOItemTest, EveryRefusalLeavesTheItemFindable) {
    StartGame();
    struct Case {
        const char* label;
        std::function<void()> arrange;
        std::function<void()> undo;
        GameKitLog offered;
    };
    const Case cases[] = {
        {"already found", [&] { item->FindProperty("Item found", "")->SetBool(true); },
         [&] { item->FindProperty("Item found", "")->SetBool(false); }, {}},
        {"no owner", [&] { item->SetInstanceOwner(nullptr); }, [&] { item->SetInstanceOwner(instance); }, {}},
        {"owner not running", [&] { instance->Pause(); }, [&] { instance->StartHoGame(); }, {}},
        {"input blocked", [&] { instance->MarkMinigameInProgress(); }, [&] { instance->ClearMinigameInProgress(); }, {}},
        {"no active inventory", [&] { inventory->active = false; }, [&] { inventory->active = true; }, {}},
        {"the inventory refuses", [] {}, [] {}, {"offered Cup"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        c.arrange();
        // Arranging a case can write to the log itself, so it is emptied just before the pick, and
        // once more after the undo.
        TakeLog();
        // The first case starts with the flag set, so the check is that the pick changes nothing,
        // not that the item is unfound.
        const bool wasFound = item->IsItemFound();
        item->PickItem();
        EXPECT_EQ(item->IsItemFound(), wasFound);
        EXPECT_EQ(TakeLog(), c.offered) << "no event runs";
        c.undo();
        TakeLog();
    }
    // Refused, the item is still there to be picked.
    inventory->accepts = true;
    item->PickItem();
    EXPECT_TRUE(item->IsItemFound());
    EXPECT_EQ(TakeLog(), (GameKitLog{"offered Cup", "On HO Item Found"}));
}

TEST_F(HOItemTest, AnInventoryWithoutAGameRefusesEveryFind) {
    auto list = MakeInventory("Plain list");
    EXPECT_FALSE(list->IsActive());
    EXPECT_FALSE(list->OnItemFound(Make<CHOItem>("Any")));
    EXPECT_FALSE(CHOInventory::GetActiveHOInventory());
}

// The cases run in order on two shared items, and each starts from the state the last one left.
// Spare belongs to a game that is loaded but not started, so its input stays closed throughout
// while its active flag still follows the calls. The last case expects active and open input
// because the second case left the item that way.
TEST_F(HOItemTest, ActivationSwitchesInputOnlyForTheInventorysCurrentGame) {
    StartGame();
    auto other = MakeInstance("Other");
    auto spare = Make<CHOItem>("Spare", other);
    other->OnLoaded();
    spare->OnLoaded();
    struct Case {
        const char* label;
        std::shared_ptr<CHOItem> target;
        bool found;
        bool deactivate;
        bool activeAfter;
        bool noInputAfter;
    };
    const Case cases[] = {
        {"deactivate in the current game", item, false, true, false, true},
        {"activate in the current game", item, false, false, true, false},
        {"deactivate in another game: input stays", spare, false, true, false, true},
        {"activate in another game: input stays", spare, false, false, true, true},
        {"a found item ignores deactivate", item, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        c.target->FindProperty("Item found", "")->SetBool(c.found);
        if (c.deactivate)
            c.target->Deactivate();
        else
            c.target->Activate();
        EXPECT_EQ(c.target->IsItemActive(), c.activeAfter);
        EXPECT_EQ(c.target->IsNoInput(), c.noInputAfter);
    }
    // A found inactive item ignores activate.
    item->FindProperty("Item found", "")->SetBool(false);
    // This has to happen while the item is unfound, since a found item ignores Deactivate and the
    // check below would then see an item that had stayed active.
    item->Deactivate();
    item->FindProperty("Item found", "")->SetBool(true);
    item->Activate();
    EXPECT_FALSE(item->IsItemActive());
}

// The end of the flight alone marks the item found and listed and hides it; no pick comes first.
// The reset undoes all three, closes input and drops the owner, so the item needs an owner again
// before PickItem can succeed.
TEST_F(HOItemTest, TheArrivalHidesTheItemAndResetMakesItFindableAgain) {
    StartGame();
    item->PerformOnFinishedFlightToInventory();
    EXPECT_FALSE(item->IsVisible());
    EXPECT_TRUE(item->IsItemFound());
    EXPECT_TRUE(item->IsItemInInventory());
    item->ResetFindState();
    EXPECT_TRUE(item->IsVisible());
    EXPECT_TRUE(item->IsNoInput());
    EXPECT_FALSE(item->IsItemFound() || item->IsItemInInventory());
    EXPECT_FALSE(item->GetInstanceOwner());
}

TEST_F(HOItemTest, TheHitMarginIsTheMinimalSizeOnScreen) {
    auto small = Make<CHOItem>("Small");
    small->SetWidth(10.0f);
    small->SetHeight(10.0f);
    small->SetPosition(vec2{100.0f, 100.0f});
    // 1 cm at 96 dpi without tap settings.
    EXPECT_NEAR(small->GetHitMarginPixels(), 1.0f * 0.39370078f * 96.0f, 1e-4f);
    EXPECT_NEAR(small->GetHitMarginPixels(), 37.795f, 1e-3f);
    // The item covers x from 100 to 110, so with a margin of 37.795 it is hit from about 62.2 to
    // 147.8. The offsets sit just either side of these ends: 63 and 147 hit, 61.5 and 148.5 miss.
    const std::pair<float, bool> cases[] = {{-37.0f, true}, {-38.5f, false}, {10.0f + 37.0f, true}, {10.0f + 38.5f, false}};
    for (const auto& [dx, hit] : cases)
        EXPECT_EQ(small->ContainsPoint(vec2{100.0f + dx, 105.0f}), hit) << dx;
}

class HOItemEditorTest : public GameKit {
protected:
    HOItemEditorTest() : GameKit(HierarchyKind::Editor) {}
};

// The point 5 px left of the item would lie well inside the margin of a running game; here the
// margin is zero and it misses. Loading also leaves the element visible, whereas the game
// hierarchy hides it on load.
TEST_F(HOItemEditorTest, AnEditorItemHasNoMarginAndItsFrogElementStaysShown) {
    auto small = Make<CHOItem>("Small");
    small->SetWidth(10.0f);
    small->SetHeight(10.0f);
    EXPECT_EQ(small->GetHitMarginPixels(), 0.0f);
    EXPECT_FALSE(small->ContainsPoint(vec2{-5.0f, 5.0f}));
    EXPECT_TRUE(small->ContainsPoint(vec2{5.0f, 5.0f}));
    auto element = Make<CFrogElement>("Element");
    element->SetVisible(true);
    element->OnLoaded();
    EXPECT_TRUE(element->IsVisible());
}

// A mask made by ImageMagick: an opaque 40 x 40 square with a transparent hole in its middle,
// its alpha turned into the item's hit map.
class HOItemMaskTest : public HOItemTest {
protected:
    void SetUp() override {
        HOItemTest::SetUp();
        // Hit maps are cached beyond one test, so the cache is emptied before and after to make
        // the item read the mask written here.
        DestroyHitmapCache();
        TempDir dir;
        const std::string mask = dir.File("mask.png");
        // The square's alpha drawn black over the hole, then put back as its opacity.
        ASSERT_EQ(RunTool("convert -size 40x40 xc:white -alpha set \\( +clone -alpha extract -fill black "
                          "-draw 'rectangle 15,15 24,24' \\) -alpha off -compose CopyOpacity -composite " + mask),
                  0);
        // Hit maps are 1-bit bitmaps: white where the picture is opaque.
        const std::string bitmap = dir.File("mask_hitmap.bmp");
        ASSERT_EQ(RunTool("convert " + mask + " -alpha extract -monochrome BMP3:" + bitmap), 0);
        game.Put("Game/mask_hitmap.bmp", ReadFileBytes(bitmap));
        auto config = Roots("Game");
        config->values["FileSystem.AutoRefreshMap"] = "0";
        core.fileSystem = std::shared_ptr<CFileSystem>(MakeFileSystem(config).release());
    }
    void TearDown() override {
        DestroyHitmapCache();
        core.fileSystem.reset();
        HOItemTest::TearDown();
    }
    GameFolder game;
};

// With a margin of 37.795 the widened rectangle runs from about 162.2 over 115.6 px, so the hole
// lies between 205.6 and 234.4 on screen rather than 215 to 225. The point at 203 falls just
// before it. A margin point is clamped to x = 200, which is 0.327 of the span and still left of
// the hole's 0.375.
TEST_F(HOItemMaskTest, TheMaskIsSampledOverTheWidenedRectangleAtClampedPoints) {
    auto masked = Make<CHOItem>("Masked");
    masked->SetWidth(40.0f);
    masked->SetHeight(40.0f);
    masked->SetPosition(vec2{200.0f, 200.0f});
    masked->SetHitmapFile("mask_hitmap.bmp");
    masked->SetNoInput(false);
    const float margin = masked->GetHitMarginPixels();
    const float span = 40.0f + 2.0f * margin;
    // The hole covers u from 15/40 to 25/40 of the widened rectangle.
    struct Case {
        const char* label;
        vec2 point;
        bool hit;
    };
    const Case cases[] = {
        {"the middle is the hole", {220.0f, 220.0f}, false},
        {"inside the square, off the hole", {203.0f, 203.0f}, true},
        {"in the margin: clamped to the opaque edge", {200.0f - margin + 1.0f, 220.0f}, true},
        {"the hole lies where the widened span puts it",
         {200.0f - margin + span * 0.5f, 200.0f - margin + span * 0.5f}, false},
        {"past the margin", {200.0f - margin - 2.0f, 220.0f}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(masked->ContainsPoint(c.point), c.hit) << c.label;
}

TEST_F(HOItemTest, FrogElementsCompleteHideReturnHomeAndNameTheirItems) {
    auto home = Make<CWidget>("Home");
    auto element = Make<CFrogElement>("Element", home);
    auto completed = Make<CPanel>("Completed", element);
    element->FindProperty("Completed image", "")->SetGuid(completed->GetGuid());
    element->SetVisible(true);
    completed->SetVisible(true);
    element->OnLoaded();
    EXPECT_FALSE(element->IsVisible()) << "hidden from load";
    EXPECT_FALSE(completed->IsVisible()) << "not complete yet";
    EXPECT_TRUE(element->IsCompleted()) << "without items";

    auto image = Make<CPanel>("Image", element);
    auto frog = Make<CFrogItem>("Frog");
    // The frog names an image, not the element; the element is found as that image's parent.
    frog->FindProperty("Frog element image", "")->SetGuid(image->GetGuid());
    frog->OnLoaded();
    EXPECT_EQ(frog->GetFrogElement(), element);
    EXPECT_EQ(frog->GetDisplayName(), element->GetFullPath());
    EXPECT_FALSE(element->IsCompleted());
    frog->FindProperty("Item found", "")->SetBool(true);
    EXPECT_FALSE(element->IsCompleted()) << "found but not in the list";
    // Completion needs both flags on the item: found alone is not enough until it is also in the
    // inventory.
    frog->FindProperty("Item in inventory", "")->SetBool(true);
    EXPECT_TRUE(element->IsCompleted());
    auto loneFrog = Make<CFrogItem>("Lone frog");
    loneFrog->OnLoaded();
    EXPECT_EQ(loneFrog->GetDisplayName(), loneFrog->GetFullPath());

    // Moved away, it comes back keeping its place on screen.
    home->SetPosition(vec2{50.0f, 30.0f});
    // The two parents stand at different places, (50, 30) and (300, 300), so a return that merely
    // kept the local position would shift the element by 250 and 270 px and be noticed.
    element->SetPosition(vec2{5.0f, 5.0f});
    auto elsewhere = Make<CWidget>("Elsewhere");
    elsewhere->SetPosition(vec2{300.0f, 300.0f});
    ASSERT_TRUE(hierarchy->ReparentObject(element, elsewhere, true));
    // Measured after the move away, so the comparison covers ReturnHome alone.
    const vec2 before = element->GetPositionAbsolute();
    element->ReturnHome();
    EXPECT_EQ(element->GetParent(), home);
    EXPECT_NEAR(element->GetPositionAbsolute().x, before.x, 1e-3f);
    EXPECT_NEAR(element->GetPositionAbsolute().y, before.y, 1e-3f);
}

} // namespace
} // namespace Velto::Test
