// The travel map and its locations: showing and hiding with and without a progress
// controller, the shared hint rate and the per-frame pacing of the locations' hint checks,
// clicks by click action and travel method, the map's part in hints, FindGameMap, the editor
// marker sizes read from real pictures, the locations' textures by state, hover, touch, the
// first enter and its retry, the action marker by profile mode, markers under scale, and the
// saved state in both object forms.
#include "game/hud/game_map.h"

#include "game/hud/game_map_location.h"
#include "game/hud/hint_map_lookup.h"
#include "game/hud/hint_presenter.h"
#include "game/objects/game_map_pointer.h"
#include "game/project/progress_controller.h"
#include "game/project/project_constants.h"
#include "game/project/project_peers.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy_root.h"
#include "input/gesture_event_info.h"
#include "io/xml_node_ex.h"
#include "game/objects/game_classes.h"
#include "reflection/class_field.h"
#include "reflection/class_type_info.h"
#include "reflection/field_property.h"
#include "reflection/rtti_system.h"
#include "support/game_map_kit.h"
#include "support/gfx_file_access_double.h"
#include "support/object_round_trip.h"
#include "support/test_support.h"
#include "widgets/widget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {

namespace {

// Both helpers read `map` at the moment they are called. A test that points `map` at another
// object gets that object's locations and events from then on.
class GameMapTest : public GameMapKit {
protected:
    // Counts the locations whose hint check has still to run, so the pacing test can see one
    // number fall frame by frame.
    int PendingChecks() const {
        int pending = 0;
        for (const auto& location : map->GetLocations())
            pending += location->IsHintCheckPending() ? 1 : 0;
        return pending;
    }
    // Has to run before the calls under test, because an event is logged from the moment it is
    // hooked up. Start and end are logged apart so a test can tell a finished fade from one that
    // was cut short.
    void LogShowAndHide() {
        for (const char* event : {"Show Start Action", "Show End Action", "Hide Start Action", "Hide End Action"})
            LogEvent(map, event);
    }
};

// For values added up over frames or passed through matrices. The ends of a fade are compared
// exactly instead, since progress has to land on 0 or 1 and not merely close to it.
bool MapNear(float a, float b) { return std::fabs(a - b) < 1e-4f; }

// The map's and its places' pictures are file fields and their context texts key fields, as the
// tools that list a game's pictures and texts read them.
TEST(GameMapFieldsTest, PicturesAreFileFieldsAndContextTextsKeyFields) {
    // The table below looks classes and fields up by their registered names, so the classes must
    // be registered and the type system initialised before the first lookup.
    RegisterGameClasses();
    ASSERT_TRUE(InitAllTypes());
    // The names are matched as text, so renaming a field in its class breaks its row here even
    // when the C++ member is untouched.
    const struct {
        const char* owner;
        const char* field;
        std::int32_t editorKind;
    } cases[] = {
        {"CGameMap", "You Are Here Texture", kEditorKindFileName},
        {"CGameMapLocation", "Normal Texture", kEditorKindFileName},
        {"CGameMapLocation", "Context String", kEditorKindString14},
        {"CGameMapMacroLocation", "Over Locked Texture", kEditorKindFileName},
        {"CGameMapMacroLocation", "Locked Context String", kEditorKindString14},
    };
    for (const auto& entry : cases) {
        const std::shared_ptr<CClassTypeInfo> owner = FindClass(entry.owner);
        // An unknown class gives a null field as well, so the one assert below covers both
        // failures and prints which pair was missing.
        const std::shared_ptr<CClassField> field = owner ? owner->FindField(entry.field) : nullptr;
        ASSERT_TRUE(field) << entry.owner << " " << entry.field;
        EXPECT_EQ(field->GetEditorKind(), entry.editorKind) << entry.owner << " " << entry.field;
    }
}

// With no controller there is nothing to time a fade by, so even a show that is not instant
// finishes inside the call: progress is 1 and both events have fired before any frame runs.
TEST_F(GameMapTest, WithoutAControllerShowAndHideAreImmediateAndOnlyShowIsReported) {
    LogShowAndHide();
    LoadMap();
    map->ShowMap(false);
    EXPECT_TRUE(map->IsMapVisible());
    EXPECT_EQ(map->GetFadeProgress(), 1.0f);
    EXPECT_FALSE(map->IsAnimating());
    EXPECT_EQ(TakeLog(), (GameKitLog{"Show Start Action", "Show End Action"}));
    // Exactly one report, naming the map by its full path. The same reporter is checked again at
    // the end, so an additional report from the second show or from either hide would fail there.
    EXPECT_EQ(reporter->reports, (std::vector<std::string>{"showmap " + map->GetFullPath()}));
    map->ShowMap(false);
    EXPECT_EQ(TakeLog(), GameKitLog{}) << "showing a shown map does nothing";
    map->HideMap(false);
    EXPECT_FALSE(map->IsMapVisible());
    EXPECT_EQ(map->GetFadeProgress(), 0.0f);
    EXPECT_EQ(TakeLog(), (GameKitLog{"Hide Start Action", "Hide End Action"}));
    // Hiding a hidden map has to stay silent with the instant flag too, just as showing a shown
    // one does.
    map->HideMap(true);
    EXPECT_EQ(TakeLog(), GameKitLog{});
    EXPECT_EQ(reporter->reports.size(), 1u) << "hiding reports nothing";
}

TEST_F(GameMapTest, AControllerFadesAtOneOverItsDurationAndStopJumpsToTheEnd) {
    const auto panel = Make<CWidget>("Map picture", garden);
    const auto controller = Make<CColorProgressControler>("Fade", map);
    // A duration of 0.25 gives a speed of 1 / 0.25 = 4 a second. A kit frame moves the fade by
    // 0.0625, so a whole fade takes 16 frames.
    controller->time = 0.25f;
    // The two colours differ in alpha alone, running from 0 to 1, so the panel's alpha can be read
    // as the fade progress that reached the target.
    controller->start = color{1.0f, 1.0f, 1.0f, 0.0f};
    controller->end = color{1.0f, 1.0f, 1.0f, 1.0f};
    map->progressControler_ = std::static_pointer_cast<CProgressControler>(controller);
    map->progressTarget_ = std::static_pointer_cast<CHierarchyObject>(panel);
    LogShowAndHide();
    LoadMap();

    map->ShowMap(false);
    EXPECT_TRUE(map->IsMapVisible()) << "the map counts as shown from the start of the fade";
    EXPECT_EQ(map->GetFadeSpeed(), 4.0f);
    EXPECT_EQ(TakeLog(), (GameKitLog{"Show Start Action"}));
    // 8 frames of 0.0625 give 0.5. The panel is checked beside the map because progress could
    // advance without being passed on to the target.
    RunFrames(8);
    EXPECT_TRUE(MapNear(map->GetFadeProgress(), 0.5f));
    EXPECT_TRUE(MapNear(panel->GetColor().a, 0.5f));
    RunFrames(8);
    // Exact on purpose: after 16 frames the fade must have ended at 1, and the end event below
    // depends on that.
    EXPECT_EQ(map->GetFadeProgress(), 1.0f);
    EXPECT_EQ(panel->GetColor().a, 1.0f);
    EXPECT_EQ(TakeLog(), (GameKitLog{"Show End Action"}));

    // Showing during a hide continues from where the hide got to.
    map->HideMap(false);
    // Four frames down from 1 leave 1 - 4 * 0.0625 = 0.75, a value from which a restart and a
    // continuation can be told apart.
    RunFrames(4);
    EXPECT_TRUE(MapNear(map->GetFadeProgress(), 0.75f));
    map->ShowMap(false);
    RunFrames(1);
    // 0.75 + 0.0625 = 0.8125. A show that started again from 0 would stand at 0.0625 here.
    EXPECT_TRUE(MapNear(map->GetFadeProgress(), 0.8125f));
    // Stopping ends the fade in the direction it was running, here towards shown, and gives the
    // panel its final colour without another frame.
    map->StopAnimations();
    EXPECT_EQ(map->GetFadeProgress(), 1.0f);
    EXPECT_FALSE(map->IsAnimating());
    EXPECT_EQ(panel->GetColor().a, 1.0f);
    // No hide end event appears: the show cut the hide short, so the hide never completed. The
    // stop does count as completing the show, which is why its end event is there.
    EXPECT_EQ(TakeLog(), (GameKitLog{"Hide Start Action", "Show Start Action", "Show End Action"}));

    // Instant skips the fade, and the target still gets the end.
    map->HideMap(true);
    EXPECT_EQ(panel->GetColor().a, 0.0f);
    EXPECT_EQ(TakeLog(), (GameKitLog{"Hide Start Action", "Hide End Action"}));
}

TEST_F(GameMapTest, EnteringHidesTheMapTheFirstTimeAndEveryTimeWithHideOnEnter) {
    LoadMap();
    struct Case {
        bool hideOnEnter;
        bool hiddenAtSecondEnter;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.hideOnEnter ? "Hide On Enter" : "kept");
        // Each case needs a map that has never been entered, because the first enter hides the map
        // whatever its setting and happens once for each map.
        map = Add<CGameMap>(c.hideOnEnter ? "Hiding" : "Keeping", garden);
        map->hideOnEnter_ = c.hideOnEnter;
        // Written straight to the field, as a saved state would leave it, so that the first enter
        // has something to clear and no show event is involved.
        map->mapVisible_ = true;
        map->OnEnter();
        EXPECT_FALSE(map->IsMapVisible()) << "a new map always starts hidden";
        // Shown again so the second enter starts from a visible map. From here the outcome depends
        // on the setting alone.
        map->ShowMap(true);
        map->OnLeave();
        map->OnEnter();
        EXPECT_EQ(!map->IsMapVisible(), c.hiddenAtSecondEnter);
        map->OnLeave();
    }
}

// The rate is clamped to 0.05 to 30 and is static: it is set through one map and read through the
// class. The lower limit keeps a rate of 0 or below from stopping the checks altogether.
TEST_F(GameMapTest, TheHintRateIsKeptWithinItsRangeForEveryMap) {
    const auto other = Add<CGameMap>("Other map", garden);
    // The two functions are looked up by name, as callers outside C++ would reach them, so the
    // registered names are part of what is kept here.
    EXPECT_TRUE(other->FindFunction("SetHintPerFrame"));
    EXPECT_TRUE(other->FindFunction("RefreshMap"));
    struct Case {
        float asked;
        float stored;
    };
    // Both limits are tried as input and must come back unchanged. -3 and 100 lie outside and land
    // on 0.05 and 30.
    for (const Case c : {Case{0.0f, 0.05f}, Case{-3.0f, 0.05f}, Case{0.05f, 0.05f}, Case{2.5f, 2.5f},
                         Case{30.0f, 30.0f}, Case{100.0f, 30.0f}}) {
        SCOPED_TRACE(c.asked);
        other->SetHintPerFrame(c.asked);
        EXPECT_EQ(CGameMap::GetHintPerFrame(), c.stored);
    }
}

TEST_F(GameMapTest, HintChecksAreSpreadOverFramesAtTheHintRate) {
    struct Case {
        float rate;
        std::vector<int> pendingAfterEachFrame;
    };
    // At a rate of 0.5 the first frame spends the starting 1, the second has just 0.5 to spend,
    // and the third has 1 again, so checks fall on frames 1, 3 and 5 and five pending become 4, 4,
    // 3, 3, 2, 2. At 30 the first frame still makes one check, and the second clears the remaining
    // four.
    const Case cases[] = {
        {1.0f, {4, 3, 2, 1, 0, 0}},
        {0.5f, {4, 4, 3, 3, 2, 2}},
        // The accumulator starts at 1; after that at most one pass over the list a frame.
        {30.0f, {4, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        // A new map for each rate brings a new accumulator and five unchecked locations. Reusing
        // one would carry over both the remainder and the finished checks.
        map = Add<CGameMap>("Map at " + std::to_string(c.rate), garden);
        for (const char* scene : {"Hall", "Shed", "Cellar", "Attic", "Vault"})
            MapLocation(scene);
        LoadMap();
        // Guards the table: its numbers hold only if loading leaves all five checks waiting.
        ASSERT_EQ(PendingChecks(), 5);
        CGameMap::SetHintPerFrame(c.rate);
        std::vector<int> seen;
        for (std::size_t frame = 0; frame < c.pendingAfterEachFrame.size(); ++frame) {
            // The map is updated directly, one frame at a time, so the count can be read between
            // two frames.
            map->Update(kFrameTime);
            seen.push_back(PendingChecks());
        }
        EXPECT_EQ(seen, c.pendingAfterEachFrame);
    }
}

TEST_F(GameMapTest, AClickTravelsHidesOrChoosesByClickActionAndTravelMethod) {
    const auto hall = MapLocation("Hall");
    const auto here = MapLocation("Cellar");
    const auto travelSwitcher = Add<CTestMapSwitcher>("Travel switcher", map);
    const auto button = Add<CWidget>("Travel button", map);
    map->travelSwitcher_ = std::static_pointer_cast<CLocationSwitcher>(travelSwitcher);
    map->travelButton_ = button;
    // All three flags are set because a click on an unvisited or unreachable location is ignored,
    // and the table would then see empty logs for the wrong reason.
    for (const auto& location : {hall, here}) {
        LogEvent(location, "OnLocationClicked");
        LogEvent(location, "OnLocationClickedEx");
        location->visited = location->reachable = location->revealed = true;
    }
    LogEvent(map, "Hide Start Action");
    LoadMap();
    // Makes the cellar the place the player is in, which the row that clicks on the current place
    // relies on.
    map->lastVisited_ = here;
    struct Case {
        const char* name;
        std::int32_t action;
        std::int32_t travel;
        bool onCurrent;
        GameKitLog expected;
        bool buttonShown;
    };
    // The extended click event comes first in every row, even for an unknown action. The plain
    // event belongs to action 1 alone. Actions 2 and 3 do nothing more when the travel method is
    // 0.
    const Case cases[] = {
        {"nothing", 0, 1, false, {"OnLocationClickedEx"}, false},
        {"event", 1, 1, false, {"OnLocationClickedEx", "OnLocationClicked"}, false},
        {"travel", 2, 1, false, {"OnLocationClickedEx", "travel to Hall"}, false},
        {"travel on the current place hides", 2, 1, true, {"OnLocationClickedEx", "Hide Start Action"}, false},
        {"travel without a method", 2, 0, false, {"OnLocationClickedEx"}, false},
        {"choose a destination", 3, 2, false, {"OnLocationClickedEx"}, true},
        {"choose without a method", 3, 0, false, {"OnLocationClickedEx"}, false},
        {"unknown", 7, 1, false, {"OnLocationClickedEx"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        map->clickActionType_ = c.action;
        map->travelMethod_ = c.travel;
        // Each case starts from the same state, since an earlier row may have hidden the map,
        // shown the button or left a target behind. The field is set directly so that no show
        // event is raised.
        map->mapVisible_ = true;
        button->SetVisible(false);
        travelSwitcher->SetTarget(nullptr);
        TakeLog();
        (c.onCurrent ? here : hall)->OnClicked();
        EXPECT_EQ(TakeLog(), c.expected);
        EXPECT_EQ(button->IsVisibleLocal(), c.buttonShown);
        // Choosing a destination stores it in the switcher and shows the button, but does not
        // travel: the expected log of that row holds no travel entry.
        if (c.buttonShown)
            EXPECT_EQ(travelSwitcher->GetTargetHierarchy(), nodes.at("Hall"));
    }
    // An unvisited or unreachable location never starts travel.
    map->clickActionType_ = 2;
    map->travelMethod_ = 1;
    // One flag is dropped at a time, with visited put back before reachable goes, so each is shown
    // to block the click by itself. Even the extended click event stays silent.
    hall->visited = false;
    hall->OnClicked();
    hall->visited = true;
    hall->reachable = false;
    hall->OnClicked();
    EXPECT_EQ(TakeLog(), GameKitLog{});
}

TEST_F(GameMapTest, TheMapIsAHintTargetWhileHiddenAndThenOnlyForVisitedPlacesWithHints) {
    const auto hall = MapLocation("Hall");
    const auto here = MapLocation("Garden");
    LoadMap();
    EnterMap();
    // The answers are keyed by the scene's hierarchy, not by the location on the map that stands
    // for it.
    hints.answers[scenes.at("Hall").get()] = true;
    hints.answers[scenes.at("Garden").get()] = true;

    EXPECT_TRUE(map->HasHintTarget()) << "hidden, with hints on";
    // The hint search reaches the map through the slot the class list filled.
    IHintMapLookup* lookup = GetHintMapLookup();
    ASSERT_NE(lookup, nullptr);
    EXPECT_EQ(lookup->FindGameMap(hierarchy.get()), map);
    EXPECT_TRUE(lookup->HasHintTarget(map));
    EXPECT_FALSE(lookup->HasHintTarget(hall)) << "not a map";
    // The guard is static and shared by all maps, so it is raised again straight after the check.
    // Left lowered, it would make the later expectations fail.
    CGameMap::SetMapHintGuard(false);
    EXPECT_FALSE(map->HasHintTarget());
    CGameMap::SetMapHintGuard(true);
    map->useHints_ = false;
    EXPECT_FALSE(map->HasHintTarget());
    map->useHints_ = true;

    map->ShowMap(true);
    // Two frames give both locations time for their pending checks. The asserts below confirm the
    // answers have arrived, so the refusal after them cannot come from a check that had not run.
    RunFrames(2);
    ASSERT_TRUE(hall->IsHintAvailable());
    ASSERT_TRUE(here->IsHintAvailable());
    EXPECT_FALSE(map->HasHintTarget()) << "the hall is not visited, the garden is the map's own scene";
    hall->visited = true;
    EXPECT_TRUE(map->HasHintTarget());
    hints.answers[scenes.at("Hall").get()] = false;
    // Changing the service's answer is not enough, because a location keeps the result of its last
    // check. The refresh asks for new checks and the frames carry them out.
    map->RefreshMap();
    RunFrames(2);
    EXPECT_FALSE(map->HasHintTarget());
}

TEST_F(GameMapTest, AMapHintPointsAtTheButtonOrRunsTheMapHintActionAndFollowingItTravels) {
    const auto hall = MapLocation("Hall");
    const auto button = Make<CWidget>("Map button", garden);
    map->showMapButton_ = button;
    LogEvent(map, "Map Hint Action");
    LogEvent(map, "Show Start Action");
    LoadMap();
    EnterMap();
    hints.answers[scenes.at("Hall").get()] = true;
    hall->visited = true;
    CHintPresenter presenter;

    // Hidden: the hint is the button's; following it opens the map.
    map->ShowMapHint(&presenter);
    // A null presenter is accepted in the hidden state and, like the call before it, runs no map
    // hint action.
    map->ShowMapHint(nullptr);
    EXPECT_EQ(TakeLog(), GameKitLog{});
    map->FollowMapHint();
    EXPECT_TRUE(map->IsMapVisible());
    EXPECT_EQ(TakeLog(), (GameKitLog{"Show Start Action"}));
    // Lets the hall's check run. Without an available hint in a visited place the open map would
    // have nothing to point at.
    RunFrames(1);
    ASSERT_TRUE(hall->IsHintAvailable());

    map->ShowMapHint(&presenter);
    EXPECT_EQ(TakeLog(), (GameKitLog{"Map Hint Action"}));
    // The presenter hands a map step to the map.
    auto step = std::make_shared<SHintData>();
    // A map step is recognised by its kind and carries the map itself in the location field.
    // Presenting it must run the same action as the direct call above.
    step->kind = SHintData::kMap;
    step->mapLocation = map;
    presenter.PresentHint(HintPath{step}, nullptr);
    EXPECT_EQ(TakeLog(), (GameKitLog{"Map Hint Action"}));
    struct Case {
        std::int32_t travel;
        std::int32_t action;
        bool travels;
    };
    // Following a hint on the open map travels with travel method 2 and click action 2 or 3.
    // Changing either the action to 1 or the method to 1 is enough to stop it.
    for (const Case c : {Case{2, 2, true}, Case{2, 3, true}, Case{2, 1, false}, Case{1, 2, false}}) {
        SCOPED_TRACE(std::to_string(c.travel) + "/" + std::to_string(c.action));
        map->travelMethod_ = c.travel;
        map->clickActionType_ = c.action;
        map->FollowMapHint();
        EXPECT_EQ(TakeLog(), c.travels ? GameKitLog{"travel to Hall"} : GameKitLog{});
    }
    // With hints switched off on the map, both showing and following do nothing, although the hall
    // still has a hint.
    map->useHints_ = false;
    map->ShowMapHint(&presenter);
    map->FollowMapHint();
    EXPECT_EQ(TakeLog(), GameKitLog{});
}

TEST_F(GameMapTest, FindGameMapPrefersTheMapPointerEvenAnEmptyOne) {
    EXPECT_EQ(FindGameMap(hierarchy.get()), map);
    EXPECT_EQ(FindGameMap(nullptr), nullptr);
    const auto hallScene = Location("Hall");
    EXPECT_EQ(FindGameMap(scenes.at("Hall").get()), nullptr);
    // The hall's scene holds no map of its own, so this pointer is what links it to the map in the
    // other hierarchy.
    const auto pointer = Add<CGameMapPointer>("Pointer", hallScene);
    pointer->gameMap = map;
    EXPECT_EQ(FindGameMap(scenes.at("Hall").get()), map);
    // The garden's hierarchy still contains the real map that was found at the start. A pointer
    // without a map takes precedence over it and yields null; the search does not fall back.
    const auto empty = Add<CGameMapPointer>("Empty pointer", garden);
    EXPECT_EQ(FindGameMap(hierarchy.get()), nullptr) << "kept as the original does it";
    (void)empty;
}

TEST_F(GameMapTest, EscapeHidesAVisibleMapBeforeAnythingElse) {
    LoadMap();
    // The key handler works on the project's current scene, so the map's hierarchy has to be that
    // scene before the key is sent.
    project->SetSceneHierarchy(hierarchy);
    LogEvent(map, "Hide Start Action");
    map->ShowMap(true);
    TakeLog();
    project->OnNavigationKey(kKeyEscape, 0, false);
    EXPECT_FALSE(map->IsMapVisible());
    EXPECT_EQ(TakeLog(), (GameKitLog{"Hide Start Action"}));
    // The peer slot is how the project reaches a visible map. Its result says whether a map was
    // hidden, so a hidden map and a null hierarchy must both give false.
    ASSERT_NE(VisibleMapPeerSlot(), nullptr);
    EXPECT_FALSE(VisibleMapPeerSlot()->HideVisibleMap(hierarchy.get())) << "a hidden map leaves the key to others";
    EXPECT_FALSE(VisibleMapPeerSlot()->HideVisibleMap(nullptr));
}

TEST_F(GameMapTest, TheTextureFollowsTheFourFlags) {
    const auto hall = MapLocation("Hall");
    hall->normalTexture = "normal.png";
    hall->greyTexture = "grey.png";
    hall->availableTexture = "available.png";
    hall->lockedTexture = "locked.png";
    struct Case {
        bool visited, reachable, locked, revealed;
        const char* texture;
    };
    // Locked wins over everything, and a visited place that cannot be reached looks locked too.
    // Otherwise visited gives normal, reachable gives available, and neither gives grey. Revealed
    // decides visibility and leaves the texture alone, as the last row shows.
    const Case cases[] = {
        {true, true, false, true, "normal.png"},    {true, false, false, true, "locked.png"},
        {true, true, true, true, "locked.png"},     {false, true, true, true, "locked.png"},
        {false, true, false, true, "available.png"}, {false, false, false, true, "grey.png"},
        {false, false, true, true, "locked.png"},   {true, true, false, false, "normal.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.texture) + (c.revealed ? "" : " hidden"));
        hall->visited = c.visited;
        hall->reachable = c.reachable;
        hall->locked = c.locked;
        hall->revealed = c.revealed;
        // The flags are plain fields, so setting them changes nothing on screen until the look is
        // refreshed.
        hall->RefreshLook();
        EXPECT_EQ(hall->GetTextureName(), c.texture);
        EXPECT_EQ(hall->IsVisibleLocal(), c.revealed);
    }
}

TEST_F(GameMapTest, TheFirstLoadFillsEmptyTexturesFromThePanelAndHidesTheUnrevealed) {
    const auto hall = MapLocation("Hall");
    // The one texture given by hand, so the test can tell a default taken from the panel's picture
    // from one taken from the grey texture.
    hall->greyTexture = "hall_grey.png";
    hall->SetScale({2.0f, 3.0f});
    LoadMap();
    EXPECT_FALSE(hall->firstLoad);
    EXPECT_EQ(hall->normalTexture, "Hall.png");
    EXPECT_EQ(hall->overTexture, "Hall.png");
    EXPECT_EQ(hall->lockedTexture, "Hall.png");
    EXPECT_EQ(hall->availableTexture, "hall_grey.png") << "the grey texture's default";
    // The scale the location has at its first load is remembered, each axis by itself, which is
    // why the two differ.
    EXPECT_EQ(hall->savedScale.x, 2.0f);
    EXPECT_EQ(hall->savedScale.y, 3.0f);
    EXPECT_FALSE(hall->IsVisibleLocal());
    EXPECT_EQ(hall->GetTextureName(), "hall_grey.png");
    // A second load keeps what the first gave.
    hall->normalTexture = "changed.png";
    hall->OnLoaded();
    EXPECT_EQ(hall->normalTexture, "changed.png");
}

TEST_F(GameMapTest, HoverSetsTheCursorAndTheHudTextAndScalesAboutTheCentre) {
    const auto hall = MapLocation("Hall");
    hall->contextString = "MAP_HALL";
    // The size fixes the centre at (50, 25). Scaling by 1.2 about it takes x = 0 to 50 - 1.2 * 50
    // = -10 and y = 0 to 25 - 1.2 * 25 = -5.
    hall->SetWidth(100.0f);
    hall->SetHeight(50.0f);
    map->mapCursorType_ = 4;
    map->mouseOverFadeTime_ = 0.0f;
    LogEvent(hall, "OnLocationZoomed");
    LogEvent(hall, "OnLocationUnzoomed");
    LoadMap();
    // An unvisited location ignores the pointer, so it is marked first. The log is then emptied of
    // whatever the marking caused.
    hall->MarkVisited();
    TakeLog();

    hall->MouseEnter(nullptr, {10.0f, 10.0f});
    EXPECT_EQ(cursor->GetCursor(CGameMapLocationBase::kCursorLayer).name, "type 4");
    EXPECT_EQ(hud.contextObject, hall);
    RunFrames(1);
    EXPECT_EQ(hall->GetHoverProgress(), 1.0f) << "a fade time of 0 completes in one frame";
    const RecordingGfxObject* over = Drawn(hall->GetHoverImage());
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->tint.a, 1.0f);
    // The end scale 1.2 about the centre: the corner (0, 0) goes to (-10, -5).
    const vec3 corner = TransformPoint(vec3{0.0f, 0.0f, 0.0f}, over->matrix);
    EXPECT_TRUE(MapNear(corner.x, -10.0f) && MapNear(corner.y, -5.0f)) << corner.x << ", " << corner.y;
    // The centre is checked on the normal image as well: it must stay where it is while the
    // corners move outwards.
    const vec3 centre = TransformPoint(vec3{50.0f, 25.0f, 0.0f}, *Drawn(hall->GetImage())->GetMatrix());
    EXPECT_TRUE(MapNear(centre.x, 50.0f) && MapNear(centre.y, 25.0f));

    hall->MouseLeave(nullptr);
    RunFrames(1);
    EXPECT_EQ(hall->GetHoverProgress(), 0.0f);
    EXPECT_EQ(cursor->GetCursor(CGameMapLocationBase::kCursorLayer).name, "");
    EXPECT_EQ(hud.contextObject, nullptr);
    // The order matters to the HUD: the context object is set before its text is shown, and on
    // leaving the text is hidden before the object is cleared.
    EXPECT_EQ(TakeLog(), (GameKitLog{"hud context Hall", "hud show cursor text MAP_HALL", "OnLocationZoomed",
                                     "hud hide cursor text", "hud context (none)", "OnLocationUnzoomed"}));

    // A fade time of 0.25 s takes 16 frames; an unvisited location is not highlighted.
    map->mouseOverFadeTime_ = 0.25f;
    hall->MouseEnter(nullptr, {10.0f, 10.0f});
    RunFrames(8);
    EXPECT_TRUE(MapNear(hall->GetHoverProgress(), 0.5f));
    hall->MouseLeave(nullptr);
    // The hover stands at 0.5, so 16 frames are more than enough to bring it back to 0 before the
    // visited flag is taken away.
    RunFrames(16);
    hall->visited = false;
    TakeLog();
    hall->MouseEnter(nullptr, {10.0f, 10.0f});
    EXPECT_EQ(TakeLog(), GameKitLog{});
}

TEST_F(GameMapTest, TheFirstTapZoomsTheSecondTravelsAndATouchElsewhereUnzooms) {
    const auto hall = MapLocation("Hall");
    const auto shed = MapLocation("Shed");
    map->clickActionType_ = 2;
    LoadMap();
    hall->MarkVisited();
    shed->MarkVisited();
    // The first argument of a click tells a touch from the mouse. The value 0 further down stands
    // for the mouse and skips the zoom step.
    constexpr std::int32_t kTouch = 3;
    hall->MouseClick(kTouch, {1.0f, 1.0f});
    EXPECT_FALSE(hall->IsUnzoomed());
    EXPECT_EQ(hud.contextObject, hall);
    TakeLog();
    hall->MouseClick(kTouch, {1.0f, 1.0f});
    EXPECT_TRUE(hall->IsUnzoomed());
    // The second tap first ends the hover, hiding the text and clearing the context, and then
    // travels, so no hover text is left behind on the HUD.
    EXPECT_EQ(TakeLog(), (GameKitLog{"hud hide cursor text", "hud context (none)", "travel to Hall"}));

    // A first touch on another place unzooms; one on the location itself does not.
    hall->MouseClick(kTouch, {1.0f, 1.0f});
    SGestureEventInfo touch;
    touch.kind = kGestureFirstTouch;
    // The gesture is given to the map together with the touched widget. The zoomed location
    // compares that widget with itself to decide whether the touch was elsewhere.
    map->OnGestureRecognized(hall, touch);
    EXPECT_FALSE(hall->IsUnzoomed());
    map->OnGestureRecognized(shed, touch);
    EXPECT_TRUE(hall->IsUnzoomed());

    // A mouse click travels at once; with click action 3 a tap does too.
    TakeLog();
    hall->MouseClick(0, {1.0f, 1.0f});
    EXPECT_EQ(TakeLog(), (GameKitLog{"travel to Hall"}));
    // With action 3 a tap acts at once, so the location must still be unzoomed afterwards.
    map->clickActionType_ = 3;
    hall->MouseClick(kTouch, {1.0f, 1.0f});
    EXPECT_TRUE(hall->IsUnzoomed());
    std::set<std::int32_t> kinds;
    // The gesture has to be asked for by the location, or the touch that unzooms it would not be
    // expected at all.
    hall->GetExpectedGestures(kinds);
    EXPECT_EQ(kinds.count(kGestureFirstTouch), 1u);
}

TEST_F(GameMapTest, TheFirstEnterConnectsTheScenesRootAndItsEnterMakesTheLocationCurrent) {
    const auto hall = MapLocation("Hall");
    const auto here = MapLocation("Garden");
    const auto note = Make<CWidget>("Hall note", garden);
    note->SetVisible(false);
    // A linked widget appears together with the visit, so it starts hidden and is checked after
    // the scene has been entered.
    hall->linkedWidgets.emplace_back(note);
    LoadMap();
    EnterMap();
    EXPECT_FALSE(hall->IsFirstEnterPending());
    const auto hallRoot = hall->GetLocationRoot();
    ASSERT_TRUE(hallRoot);
    EXPECT_EQ(hallRoot, scenes.at("Hall")->GetRoot());
    // Connecting to the scene's root is not a visit. The flag changes when that root's enter
    // trigger fires.
    EXPECT_FALSE(hall->visited);
    // The garden's own location is entered at once: its root is the map's hierarchy's root.
    EXPECT_TRUE(here->visited);
    EXPECT_TRUE(here->IsCurrent());
    EXPECT_EQ(map->GetLastVisited(), here);
    ASSERT_NE(Drawn(here->GetYouAreHereMarker()), nullptr);
    EXPECT_TRUE(Drawn(here->GetYouAreHereMarker())->visible);

    // Fired on the scene's root, not on the location. The location reacts through the connection
    // made at the first enter, and one trigger sets all three flags, shows the note and moves the
    // marker.
    hallRoot->FireTrigger("OnEnterLocation");
    EXPECT_TRUE(hall->visited && hall->reachable && hall->revealed);
    EXPECT_TRUE(hall->IsCurrent());
    EXPECT_FALSE(here->IsCurrent());
    EXPECT_TRUE(note->IsVisibleLocal());
    EXPECT_EQ(map->GetLastVisited(), hall);
    EXPECT_TRUE(Drawn(hall->GetYouAreHereMarker())->visible);
    EXPECT_FALSE(Drawn(here->GetYouAreHereMarker())->visible) << "the previous place loses the marker";
    hallRoot->FireTrigger("OnLeaveLocation");
    EXPECT_TRUE(hall->IsCurrent()) << "only entering another place moves the marker";
}

// Mended: the flag went before the scene was found, so a scene not loaded at the map's first
// enter never linked and never became visited by entering.
TEST_F(GameMapTest, ALocationWhoseSceneWasNotLoadedTriesAgainAtTheNextEnter) {
    // The false leaves the scene out, so the location names a scene that does not exist yet.
    const auto shed = MapLocation("Shed", false);
    LoadMap();
    EnterMap();
    EXPECT_TRUE(shed->IsFirstEnterPending());
    EXPECT_FALSE(shed->GetLocationRoot());
    // The map must be left before it can be entered again, and it is the next enter that makes the
    // second attempt.
    map->OnLeave();
    const auto shedScene = Location("Shed");
    EnterMap();
    EXPECT_FALSE(shed->IsFirstEnterPending());
    ASSERT_EQ(shed->GetLocationRoot(), shedScene);
    shedScene->FireTrigger("OnEnterLocation");
    EXPECT_TRUE(shed->visited);
}

TEST_F(GameMapTest, AHintCheckLowersTheGuardAndTheActionMarkerFollowsTheProfileMode) {
    const auto hall = MapLocation("Hall");
    LoadMap();
    EnterMap();
    hints.answers[scenes.at("Hall").get()] = true;
    hall->MarkVisited();
    struct Case {
        int mode;  // -1: no active profile
        bool marker;
    };
    // The case without a profile has to come first, because the later ones make a profile active
    // and nothing here removes it. Modes 0 and 2 show the marker and mode 3 suppresses it.
    for (const Case c : {Case{-1, true}, Case{0, true}, Case{2, true}, Case{3, false}}) {
        SCOPED_TRACE(c.mode);
        if (c.mode >= 0)
            SetMode(c.mode);
        // Set to the opposite of what is expected, so the false below proves that the service was
        // really asked and that the guard was down at that moment.
        hints.guardSeen = true;
        hall->RecheckHint();
        EXPECT_FALSE(hints.guardSeen) << "the location's own search does not end on the map";
        // The guard is lowered for the length of the search and must be up again afterwards, since
        // all maps share it.
        EXPECT_TRUE(CGameMap::IsMapHintGuardSet());
        EXPECT_FALSE(hall->IsHintCheckPending());
        // The hint is found in every mode, including 3. The mode affects the marker, not the
        // result of the search.
        EXPECT_TRUE(hall->IsHintAvailable());
        EXPECT_EQ(hall->IsActionAvailable(), c.marker);
        EXPECT_EQ(Drawn(hall->GetActionMarker())->visible, c.marker);
    }
    // A profile value change refreshes the markers at once.
    manager->GetActiveProfile()->SetDifficulty(1);
    EXPECT_TRUE(Drawn(hall->GetActionMarker())->visible);
    manager->GetActiveProfile()->SetDifficulty(3);
    EXPECT_FALSE(Drawn(hall->GetActionMarker())->visible);
    // Without a hint service nothing is asked and no marker shows.
    manager->GetActiveProfile()->SetDifficulty(0);
    SetHintService(nullptr);
    hall->RefreshActionMarker();
    EXPECT_FALSE(hall->IsActionAvailable());
    // The service is a global slot, so the kit's own is put back after the check without one.
    SetHintService(&hints);
}

TEST_F(GameMapTest, MarkersKeepTheirScreenSizeUnderTheLocationsScale) {
    const auto hall = MapLocation("Hall");
    map->youAreHereTexture_ = "here.png";
    map->youAreHereSize_ = {20.0f, 10.0f};
    map->youAreHereOffset_ = {4.0f, 0.0f};
    hall->youAreHereOffset = {6.0f, 2.0f};
    hall->SetWidth(100.0f);
    hall->SetHeight(60.0f);
    // Different factors on the two axes reveal a marker that corrects for one scale on both. In
    // the location's own space the marker has to measure 20 / 2 = 10 by 10 / 4 = 2.5.
    hall->SetScale({2.0f, 4.0f});
    LoadMap();
    const RecordingGfxObject* marker = Drawn(hall->GetYouAreHereMarker());
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->imageName, "here.png");
    hall->GetWorldMatrix();
    // The marker's corners, through the location's scale, are 20 x 10 apart on screen.
    const Matrix4 toScreen = Matrix4::Multiply(marker->matrix, Matrix4::MakeScale(2.0f, 4.0f, 1.0f));
    const vec3 a = TransformPoint(vec3{0.0f, 0.0f, 0.0f}, toScreen);
    const vec3 b = TransformPoint(vec3{marker->width, marker->height, 0.0f}, toScreen);
    EXPECT_TRUE(MapNear(b.x - a.x, 20.0f) && MapNear(b.y - a.y, 10.0f)) << b.x - a.x << " x " << b.y - a.y;
    // Its centre lies at the pivot plus the two offsets (10, 2) on screen.
    const vec2& pivot = hall->GetPivot();
    // The offsets are in screen units: the map's (4, 0) and the location's (6, 2) add up to (10,
    // 2) and are not multiplied by the scale, whereas the pivot is.
    EXPECT_TRUE(MapNear((a.x + b.x) / 2.0f, pivot.x * 2.0f + 10.0f));
    EXPECT_TRUE(MapNear((a.y + b.y) / 2.0f, pivot.y * 4.0f + 2.0f));
}

TEST_F(GameMapTest, TheMapsAndLocationsStateSurvivesBothObjectForms) {
    // The XML form needs a node factory from the core. It is installed for this test and taken
    // away again at the end.
    core.createXml = [] { return std::shared_ptr<IXMLNode>(std::make_shared<CXMLNodeEx>()); };
    const std::shared_ptr<CHierarchy> saved = MakeSecondHierarchy();
    const auto savedMap = DynamicCast<CGameMap>(saved->NewObjectOfClass("Map", CGameMap::StaticClassInfo(), nullptr));
    ASSERT_TRUE(savedMap);
    const auto hall =
        DynamicCast<CGameMapLocation>(saved->NewObjectOfClass("Hall", CGameMapLocation::StaticClassInfo(), savedMap));
    ASSERT_TRUE(hall);
    savedMap->ShowMap(true);
    // A reference to another object, so it must be found again in the rebuilt tree and not just
    // copied as a value.
    savedMap->lastVisited_ = hall;
    hall->visited = hall->reachable = hall->revealed = hall->locked = true;
    // The first load flag is true on a new location, so it is saved as false. A field lost on the
    // way would come back with its default and be noticed.
    hall->firstLoad = false;
    // Set through its registered property name, the same name the round trip below compares.
    ASSERT_TRUE(hall->FindProperty("First enter location", "")->SetBool(false));
    // The factory supplies a new hierarchy to load into, so the values compared cannot be left
    // over from the saved one.
    ExpectObjectFormsRoundTrip(*saved, savedMap->GetFullPath(), {"Map Visible", "Last Visited", "Travel Method"},
                               [this] { return MakeSecondHierarchy(); });
    ExpectObjectFormsRoundTrip(*saved, hall->GetFullPath(),
                               {"Visited", "Reachable", "Revealed", "Locked", "First Load", "First enter location"},
                               [this] { return MakeSecondHierarchy(); });
    core.createXml = nullptr;
}

// The editor measures the marker textures through the image manager.
class GameMapEditorTest : public GameKit {
protected:
    // The editor kind is what makes loading measure the pictures, so these tests need a kit of
    // their own.
    GameMapEditorTest() : GameKit(HierarchyKind::Editor) {}
};

TEST_F(GameMapEditorTest, MarkerSizesComeFromThePicturesAndTheTargetStaysAsWritten) {
    TempDir dir;
    // The pictures are made with ImageMagick's command line tools, which must be installed on the
    // machine. Their sizes all differ from the 20 x 20 expected for a picture that cannot be read.
    ASSERT_EQ(RunTool("convert -size 37x21 xc:red '" + dir.File("here.png") + "'"), 0);
    ASSERT_EQ(RunTool("convert -size 9x14 xc:blue '" + dir.File("action.png") + "'"), 0);
    // 40 bytes keep the PNG signature and the header chunk, 33 bytes together, but not the image
    // data. The header still says 37 x 21, so a reader that trusted it alone would not give 20 x
    // 20.
    ASSERT_EQ(RunTool("head -c 40 '" + dir.File("here.png") + "' > '" + dir.File("cut.png") + "'"), 0);
    // Confirms with a separate tool that the picture really is 37 x 21, so a wrong size further
    // down points at the map and not at the test's input.
    ASSERT_EQ(RunTool("identify -format '%w %h' '" + dir.File("here.png") + "' > '" + dir.File("size.txt") + "'"), 0);
    EXPECT_EQ(ReadFileBytes(dir.File("size.txt")), "37 21");
    ScopedFolderAccess access(dir.Path());
    const std::shared_ptr<CGfxRenderer> renderer = CreateGfxRenderer(nullptr, &core, 1, false);
    ASSERT_TRUE(renderer);
    // The renderer must be in place before the map is loaded, because the sizes are read through
    // it.
    RendererInstallation installed(renderer);

    const auto map = Make<CGameMap>("Map");
    // The names are set before loading, since that is when the sizes are taken from the pictures.
    map->youAreHereTexture_ = "here.png";
    map->actionAvailableTexture_ = "action.png";
    map->subLocationAvailableTexture_ = "cut.png";
    map->OnLoaded();
    EXPECT_EQ(map->GetYouAreHereSize().x, 37.0f);
    EXPECT_EQ(map->GetYouAreHereSize().y, 21.0f);
    EXPECT_EQ(map->GetActionAvailableSize().x, 9.0f);
    EXPECT_EQ(map->GetActionAvailableSize().y, 14.0f);
    EXPECT_EQ(map->GetSubLocationAvailableSize().x, 20.0f) << "a truncated picture";
    EXPECT_EQ(map->GetSubLocationAvailableSize().y, 20.0f);
    // An editor-mode tree is the packing's too: the binary form holds the target as written.
    EXPECT_EQ(map->GetProgressTarget(), nullptr);
    // Shut down by hand while the temporary folder and the file access to it still exist. Both
    // were created earlier and are destroyed later.
    renderer->Shutdown();
}

} // namespace

} // namespace Velto::Test
