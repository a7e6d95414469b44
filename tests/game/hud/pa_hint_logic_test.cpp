// The hint search's walk over the scenes a player can reach: one record for a local action,
// the far record and the start scene's switcher for a far one, the switcher order, loops and
// unloaded targets, unfinished interactive scenes, the map-aware mode, the close-zoom and map
// fallbacks, what every search puts back, and repeatable orders with shuffle off or seeded.
#include "game/hud/hint_random.h"
#include "game/hud/pa_hint_logic.h"
#include "game/zoom/scene_switchers.h"
#include "support/hint_scene_kit.h"
#include "support/zoom_doubles.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace Velto::Test {
namespace {

using Lines = std::vector<std::string>;

// Adds nothing to the kit and gives the suite its name. Search fills the path from the target back
// to the start: the front record is the action to perform, and the last one is the step to take in
// the scene where the search began. The scenes are built by name, and a switcher finds its target
// through that name.
class HintSearchTest : public HintSceneKit {};

TEST_F(HintSearchTest, ALocalActionGivesOneRecordAndNothingIsGiven) {
    // The lamp comes first in the scene, but it offers no progress, so the search goes on to the
    // chest.
    const auto hall = Location("Hall");
    Counting("Lamp", hall);
    Useful("Chest", hall);
    ASSERT_TRUE(Search(hall));
    EXPECT_EQ(Describe(path), (Lines{"Activate Chest"}));
}

TEST_F(HintSearchTest, AnObjectAskingForAHintIsPointedAtInItsPlaceAmongTheActiveObjects) {
    const auto hall = Location("Hall");
    const auto runes = Add<CTestHintObject>("Runes", hall);
    Useful("Chest", hall);
    ASSERT_TRUE(Search(hall));
    EXPECT_EQ(Describe(path), (Lines{"Activate Chest"})) << "not asking yet";
    // Runes stands before Chest in the hall, so it wins as soon as it asks for a hint. The chest
    // is still usable and is simply reached later.
    runes->activeHint = true;
    ASSERT_TRUE(Search(hall));
    EXPECT_EQ(Describe(path), (Lines{"Activate Runes"}));
}

TEST_F(HintSearchTest, AFarActionGivesItsRecordThenTheStartScenesSwitcher) {
    // Hall --first--> middle scene --ToShed--> Shed, whose spade is the action.
    const struct {
        const char* name;
        const char* expectedStep;
    } cases[] = {
        {"location switcher", "HierarchySwitcher First"},
        {"zoom switcher", "ZoomSwitcher First"},
        {"minigame switcher", "MinigameSwitcher First"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds the kit for each case, because the scenes reuse the same names and leftovers
        // would add further routes.
        TearDown();
        SetUp();
        const auto hall = Location("Hall");
        const auto garden = Location("Garden");
        const auto shed = Location("Shed");
        Useful("Spade", shed);
        std::shared_ptr<CHierarchyObject> middle = garden;
        // Copied into a string so that the comparisons below look at the text and not at the
        // pointers.
        const std::string kind = c.name;
        if (kind == "location switcher") {
            Switcher<CLocationSwitcher>("First", hall, "Garden");
        } else if (kind == "zoom switcher") {
            // The middle scene is now the close-up's content inside the hall, so the garden plays
            // no part in this case.
            middle = Zoom("Drawer", hall);
            ZoomSwitcher("First", hall, DynamicCast<CZoomContent>(middle));
        } else {
            Switcher<CMinigameSwitcher>("First", hall, "Garden");
        }
        Switcher<CLocationSwitcher>("ToShed", middle, "Shed");
        // Leads back to the start scene, so the walk must recognise a scene it has already
        // visited.
        Switcher<CBackSwitcher>("Back", middle, "Hall");
        ASSERT_TRUE(Search(hall));
        // The route takes two switchers but yields two records in total: the action and the hall's
        // own switcher. ToShed is left out, because the player cannot use it from the hall.
        EXPECT_EQ(Describe(path), (Lines{"Activate Spade", c.expectedStep}));
    }
}

TEST_F(HintSearchTest, CloseUpsComeFirstInReverseSceneOrderThenTheOtherSwitchersInOrder) {
    const auto hall = Location("Hall");
    Location("Garden");
    Switcher<CLocationSwitcher>("Loc1", hall, "Garden");
    ZoomSwitcher("ZoomA", hall, Zoom("DrawerA", hall));
    HOSwitcher("HO", hall, "Garden");
    Switcher<CLocationSwitcher>("Loc2", hall, "Garden");
    Switcher<CFullscreenZoomSwitcher>("Fullscreen", hall, "Garden");
    ZoomSwitcher("ZoomB", hall, Zoom("DrawerB", hall));
    Switcher<CMinigameSwitcher>("Puzzle", hall, "Garden");
    // The last search's shuffle flag holds: one without shuffle first.
    EXPECT_FALSE(Search(hall, true, false));
    std::vector<CPAHintLogic::CSwitcherHolder> holders;
    // In scene order the close-ups are ZoomA, HO, Fullscreen and ZoomB, and they are taken from
    // the back. Loc1, Loc2 and Puzzle follow in their own order, so a minigame switcher does not
    // count as a close-up.
    logic.CollectSwitchers(hall, holders, false);
    Lines order;
    // A holder carries either a zoom switcher or a hierarchy switcher, so the first pointer
    // decides where the name comes from.
    for (const auto& holder : holders)
        order.push_back(holder.zoomSwitcher ? holder.zoomSwitcher->GetName() : holder.hierarchySwitcher->GetName());
    EXPECT_EQ(order, (Lines{"ZoomB", "Fullscreen", "HO", "ZoomA", "Loc1", "Loc2", "Puzzle"}));
}

TEST_F(HintSearchTest, ALaterZoomSwitcherBeatsAnEarlierOneAndBothBeatALocationSwitcher) {
    const auto hall = Location("Hall");
    const auto garden = Location("Garden");
    Switcher<CLocationSwitcher>("ToGarden", hall, "Garden");
    const auto drawerA = Zoom("DrawerA", hall);
    const auto drawerB = Zoom("DrawerB", hall);
    ZoomSwitcher("ZoomA", hall, drawerA);
    ZoomSwitcher("ZoomB", hall, drawerB);
    Useful("Rake", garden);
    Useful("Letter", drawerA);
    Useful("Ring", drawerB);
    ASSERT_TRUE(Search(hall));
    // ToGarden is the first switcher in the hall and still comes last, while ZoomB is the last one
    // and is tried first.
    EXPECT_EQ(Describe(path), (Lines{"Activate Ring", "ZoomSwitcher ZoomB"}));
    // Without the close-ups, the location wins.
    drawerA->Destroy();
    drawerB->Destroy();
    ASSERT_TRUE(Search(hall));
    EXPECT_EQ(Describe(path), (Lines{"Activate Rake", "HierarchySwitcher ToGarden"}));
}

TEST_F(HintSearchTest, LoopsEndEachSceneIsProbedOnceAndUnloadedTargetsAreNotFollowed) {
    // Hall <-> Garden <-> Shed, Garden -> Hall again, Shed -> Unloaded; nothing useful.
    const auto hall = Location("Hall");
    const auto garden = Location("Garden");
    const auto shed = Location("Shed");
    const auto drawer = Zoom("Drawer", hall);
    Counting("HallLamp", hall);
    Counting("DrawerLamp", drawer);
    Counting("GardenLamp", garden);
    Counting("ShedLamp", shed);
    ZoomSwitcher("ToDrawer", hall, drawer);
    Switcher<CLocationSwitcher>("ToGarden", hall, "Garden");
    // A second way into the garden. Together with the switcher back from the shed it would have
    // the garden's lamp probed again if visited scenes were not remembered.
    Switcher<CLocationSwitcher>("ToGardenAgain", hall, "Garden");
    Switcher<CBackSwitcher>("BackToHall", garden, "Hall");
    Switcher<CLocationSwitcher>("ToShed", garden, "Shed");
    Switcher<CLocationSwitcher>("ShedToGarden", shed, "Garden");
    // No scene of this name exists, so the walk has to pass over the switcher without failing.
    Switcher<CLocationSwitcher>("ShedToNowhere", shed, "Unloaded");
    EXPECT_FALSE(Search(hall));
    EXPECT_TRUE(path.empty());
    // The drawer's lamp too is tried once, in the drawer: closed, it is no candidate of the hall.
    for (const auto& counter : counters)
        EXPECT_EQ(counter->probes, 1) << counter->GetParent()->GetName();
}

TEST_F(HintSearchTest, AnUnfinishedInteractiveSceneGivesTheSingleSwitcherRecord) {
    const auto hall = Location("Hall");
    const auto cellar = Location("Cellar");
    Switcher<CHOSwitcher>("ToCellar", hall, "Cellar");
    // The interactive scene sits below another object and not directly in the cellar, so the
    // cellar has to be recognised through a deeper descendant.
    const auto holder = Add<CHierarchyObject>("Holder", cellar);
    const auto ihos = Add<CTestIHOSInstance>("Scene", holder);
    hiddenObjects.ihos.push_back(ihos);
    ASSERT_TRUE(Search(hall));
    // There is no action record here, because the unfinished scene is itself the goal and going
    // there is the whole hint. Once it is finished, the cellar has nothing more to offer.
    EXPECT_EQ(Describe(path), (Lines{"HierarchySwitcher ToCellar"}));
    ihos->finished = true;
    EXPECT_FALSE(Search(hall));
}

TEST_F(HintSearchTest, WithoutMapSwitchersDiaryMapTravelIsSkippedButCloseUpsAndMinigamesAreEntered) {
    const auto hall = Location("Hall");
    const auto garden = Location("Garden");
    const auto puzzle = Location("Puzzle");
    const auto onMap = Switcher<CLocationSwitcher>("ToGarden", hall, "Garden");
    // This mark on the switcher, and not its type, is what makes the search without map switchers
    // leave it out.
    ASSERT_TRUE(onMap->FindProperty("Is On Diary Map", "")->SetBool(true));
    Switcher<CMinigameSwitcher>("ToPuzzle", hall, "Puzzle");
    Useful("Rake", garden);
    Counting("Board", puzzle);

    // The garden comes before the puzzle in scene order, so only skipping it reaches the puzzle.
    ASSERT_TRUE(Search(hall, true));
    EXPECT_EQ(Describe(path), (Lines{"Activate Rake", "HierarchySwitcher ToGarden"}));
    // The rake is still in the garden, but the route to it is skipped and the puzzle offers
    // nothing yet. Adding the piece then gives a result through the minigame switcher, which
    // carries no such mark.
    EXPECT_FALSE(Search(hall, false));
    Useful("Piece", puzzle);
    ASSERT_TRUE(Search(hall, false));
    EXPECT_EQ(Describe(path), (Lines{"Activate Piece", "MinigameSwitcher ToPuzzle"}));

    // Close-ups, hidden-object and full-screen switchers lead on too.
    TearDown();
    SetUp();
    const auto start = Location("Hall");
    const auto drawer = Zoom("Drawer", start);
    ZoomSwitcher("ToDrawer", start, drawer);
    const auto cellar = Location("Cellar");
    const auto attic = Location("Attic");
    HOSwitcher("ToCellar", start, "Cellar");
    Switcher<CFullscreenZoomSwitcher>("ToAttic", start, "Attic");
    // The drawer is converted to the base type so that the three pairs have one type, as a braced
    // list in a range loop requires.
    for (const auto& [scene, name] : {std::pair{std::shared_ptr<CHierarchyObject>(drawer), "Key"},
                                      std::pair{cellar, "Candle"}, std::pair{attic, "Map"}}) {
        const auto element = Useful(name, scene);
        ASSERT_TRUE(Search(start, false)) << name;
        ASSERT_EQ(path.size(), 2u) << name;
        EXPECT_EQ(Describe(*path.front()), std::string("Activate ") + name);
        // Removes the action again, so in the next round the scene under test is the only one that
        // has something to offer.
        element->Destroy();
    }
}

TEST_F(HintSearchTest, NothingFoundWithAZoomOpenClosesItExceptInProbeMode) {
    FakeZoomSceneList zoomList;
    const auto hall = Location("Hall");
    const auto drawer = Zoom("Drawer", hall);
    Counting("Lamp", drawer);
    // Starting inside the close-up is not enough. Until the list reports it as open, the failed
    // search has no zoom to close.
    EXPECT_FALSE(Search(drawer));
    zoomList.openContent = drawer;
    ASSERT_TRUE(Search(drawer));
    EXPECT_EQ(Describe(path), (Lines{"CloseZoom"}));
    // Probe mode asks whether there is something to do, and closing a zoom does not count as that.
    // The search leaves the mode switched on.
    logic.SetProbeMode(true);
    EXPECT_FALSE(Search(drawer));
    EXPECT_TRUE(logic.IsProbeMode()) << "the caller owns the probe mode";
}

TEST_F(HintSearchTest, TheMapFallbackNeedsAMapWithAHintTarget) {
    FakeHintMaps maps;
    const auto hall = Location("Hall");
    Counting("Lamp", hall);
    EXPECT_FALSE(Search(hall));
    maps.map = Add<CHierarchyObject>("Map", hall);
    // A map without a target gives no hint, although the question was put to the hierarchy that
    // owns the start scene.
    EXPECT_FALSE(Search(hall));
    EXPECT_EQ(maps.asked, hall->GetOwningHierarchy());
    maps.hasTarget = true;
    ASSERT_TRUE(Search(hall));
    EXPECT_EQ(Describe(path), (Lines{"Map Map"}));
    // A found action comes first.
    Useful("Chest", hall);
    ASSERT_TRUE(Search(hall));
    EXPECT_EQ(Describe(path), (Lines{"Activate Chest"}));
}

TEST_F(HintSearchTest, AFailedSearchLeavesThePathAndASelectionAndOuterProbeAsTheyWere) {
    const auto hall = Location("Hall");
    const auto drawer = Zoom("Drawer", hall);
    ZoomSwitcher("ToDrawer", hall, drawer);
    Counting("Lamp", drawer);
    const auto rope = InBar("Rope");
    rope->SetCollectable(false);
    inventory->SetSelectedItem(rope);
    // A record placed in the path beforehand makes it visible if a failed search clears or
    // overwrites the caller's path.
    path = {std::make_shared<SHintData>(SHintData::kMap)};
    EXPECT_FALSE(logic.FindHint(hall, true, path, true));
    EXPECT_EQ(Describe(path), (Lines{"Map"})) << "left as it was";
    ExpectRestored(rope);
    // Asked from inside a running probe: that probe stays on, and its finding stands.
    SetActionProbeMode(true);
    MarkProgressFoundInProbe();
    EXPECT_FALSE(logic.FindHint(hall, true, path, false));
    EXPECT_TRUE(IsActionProbeMode());
    EXPECT_TRUE(WasProgressFoundInProbe());
    // Turning the probe off does not remove the mark, which is the state the next search starts
    // from.
    SetActionProbeMode(false);
    // With the probe off, a mark left over from an earlier probe does not outlive the search:
    // the step played after it probes afresh.
    EXPECT_FALSE(logic.FindHint(hall, true, path, false));
    EXPECT_FALSE(IsActionProbeMode());
    EXPECT_FALSE(WasProgressFoundInProbe());
    // Clears the shared probe state so that it does not carry over into another test.
    ResetActionProbe();
}

TEST_F(HintSearchTest, ShuffleOffRepeatsAndASeededShuffleRepeatsForItsSeed) {
    const auto hall = Location("Hall");
    const auto garden = Location("Garden");
    for (const char* name : {"Chest", "Box", "Crate", "Urn", "Jar", "Sack"})
        Useful(name, hall);
    for (const char* name : {"Rake", "Hoe", "Shovel"})
        Useful(name, garden);
    ASSERT_TRUE(Search(hall, true, false));
    const Lines plain = Describe(path);
    EXPECT_EQ(plain, (Lines{"Activate Chest"}));
    ASSERT_TRUE(Search(hall, true, false));
    EXPECT_EQ(Describe(path), plain);

    const auto seeded = [&](int seed) {
        // The seed is set before each search, because a search that draws numbers moves the
        // sequence on and a second run would otherwise begin elsewhere. Deterministic mode is
        // switched off again before returning.
        SetHintSeed(seed);
        SetHintRandomDeterministic(true);
        EXPECT_TRUE(Search(hall, true, true));
        SetHintRandomDeterministic(false);
        return Describe(path);
    };
    std::vector<Lines> bySeed;
    for (int seed = 1; seed <= 8; ++seed) {
        bySeed.push_back(seeded(seed));
        // Searches a second time with the same seed and expects the same path. The earlier result
        // is stored first, so the two runs are independent.
        EXPECT_EQ(seeded(seed), bySeed.back()) << "seed " << seed;
    }
    // Some seed picks another candidate than the plain order does.
    EXPECT_TRUE(std::any_of(bySeed.begin(), bySeed.end(), [&](const Lines& lines) { return lines != plain; }));
}

} // namespace
} // namespace Velto::Test
