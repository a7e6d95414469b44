// The travel graph of the map: which roads pass, which places are reachable from the current
// one (a road counts only where the scene holds an active switcher to the other end), how
// entering a place reveals its neighbours and moves the you-are-here marker, what
// EnableElement does by class, the roads' available marker and debug line, macro-locations
// built from their sub-locations, and a road's lock kept with the saved game.
#include "game/hud/game_map.h"

#include "game/hud/game_map_connector.h"
#include "game/hud/game_map_location.h"
#include "io/xml_node_ex.h"
#include "reflection/field_property.h"
#include "support/game_map_kit.h"
#include "support/object_round_trip.h"
#include "widgets/widget.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {

namespace {

// Garden - Hall - Shed -> Cellar (one way), Hall - Attic, Garden - Shed. Each scene has a
// switcher to each place its roads lead to.
class GameMapGraphTest : public GameMapKit {
protected:
    void SetUp() override {
        GameMapKit::SetUp();
        for (const char* name : {"Garden", "Hall", "Shed", "Cellar", "Attic"}) {
            places[name] = MapLocation(name);
            // Tests start with everything revealed so that roads are closed only by what a test
            // changes. The test about entering places takes this back first.
            places[name]->revealed = true;
        }
        // Each road has a switcher in both directions, including Cellar to Shed. What keeps the
        // player from going back up from the cellar is therefore the road's one-way flag and not a
        // missing door.
        const std::pair<const char*, const char*> switchers[] = {
            {"Garden", "Hall"}, {"Garden", "Shed"}, {"Hall", "Garden"}, {"Hall", "Shed"}, {"Hall", "Attic"},
            {"Shed", "Hall"},   {"Shed", "Cellar"}, {"Shed", "Garden"}, {"Cellar", "Shed"}, {"Attic", "Hall"},
        };
        // The switcher hangs under the root of the scene it leads out of, and its key reads as a
        // direction, such as Garden>Hall. Roads use a dash, as one road serves both directions.
        for (const auto& [from, to] : switchers)
            doors[std::string(from) + ">" + to] =
                Switcher<CLocationSwitcher>(std::string("To ") + to, scenes.at(from)->GetRoot(), to);
        roads["Garden-Hall"] = Road("Garden-Hall", places["Garden"], places["Hall"]);
        roads["Hall-Shed"] = Road("Hall-Shed", places["Hall"], places["Shed"]);
        // The last argument makes this road one way, from its start to its end.
        roads["Shed-Cellar"] = Road("Shed-Cellar", places["Shed"], places["Cellar"], true);
        roads["Hall-Attic"] = Road("Hall-Attic", places["Hall"], places["Attic"]);
        roads["Garden-Shed"] = Road("Garden-Shed", places["Garden"], places["Shed"]);
    }
    void TearDown() override {
        // The fixture's references are dropped before the base takes the map and scenes down.
        places.clear();
        roads.clear();
        doors.clear();
        GameMapKit::TearDown();
    }
    // Joins the names in the order of the map's own list, so the expected strings must list places
    // in that order: Garden, Hall, Shed, Cellar, Attic.
    std::string Reachable() const {
        std::string list;
        for (const auto& location : map->GetLocations())
            if (location->reachable)
                list += (list.empty() ? "" : " ") + location->GetName();
        return list;
    }
    std::map<std::string, std::shared_ptr<CGameMapLocation>> places;
    std::map<std::string, std::shared_ptr<CGameMapConnector>> roads;
    std::map<std::string, std::shared_ptr<CLocationSwitcher>> doors;
};

TEST_F(GameMapGraphTest, ARoadPassesOnlyBetweenOpenEndsAndOneWayOnlyForward) {
    const auto road = roads["Hall-Shed"];
    const auto& hall = places["Hall"];
    const auto& shed = places["Shed"];
    struct Case {
        const char* name;
        bool locked, oneWay, startRevealed, startLocked, endRevealed;
        bool forward, backward;
    };
    // A locked or unrevealed end closes the road in both directions, whichever end it is. One way
    // closes only the way back: with both ends open, forward is true and backward is false.
    const Case cases[] = {
        {"open", false, false, true, false, true, true, true},
        {"locked road", true, false, true, false, true, false, false},
        {"one way", false, true, true, false, true, true, false},
        {"unrevealed end", false, false, true, false, false, false, false},
        {"locked start", false, false, true, true, true, false, false},
        {"unrevealed start, one way", false, true, false, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row sets the five inputs anew, so the order of the rows does not matter.
        road->SetLocked(c.locked);
        road->oneWay = c.oneWay;
        hall->revealed = c.startRevealed;
        hall->locked = c.startLocked;
        shed->revealed = c.endRevealed;
        EXPECT_EQ(road->CanPassForward(), c.forward);
        EXPECT_EQ(road->CanPassBackward(), c.backward);
    }
    // An emptied reference must count as a closed road and must not be followed.
    road->startLocation = reference_ptr<CGameMapLocation>();
    EXPECT_FALSE(road->CanPassForward()) << "a missing end";
}

TEST_F(GameMapGraphTest, ReachabilityFollowsPassableRoadsWithActiveSwitchers) {
    LoadMap();
    EnterMap();
    struct Case {
        const char* name;
        const char* current;
        const char* hiddenDoor;
        const char* reachable;
    };
    // With Garden>Hall closed, the hall is still reached through Garden>Shed and then Shed>Hall.
    // With Shed>Cellar closed, nothing else leads to the cellar. From the cellar the door to the
    // shed is open, but its road runs one way, so only the cellar itself remains.
    const Case cases[] = {
        {"from the garden", "Garden", nullptr, "Garden Hall Shed Cellar"},
        {"one garden door closed: round by the shed", "Garden", "Garden>Hall", "Garden Hall Shed Cellar"},
        {"the shed's door to the cellar closed", "Garden", "Shed>Cellar", "Garden Hall Shed"},
        {"against the one-way road", "Cellar", nullptr, "Cellar"},
        {"the locked attic is reachable while current", "Attic", nullptr, "Attic"},
    };
    // The lock keeps the attic out of the garden rows, while the last row shows that the current
    // place counts as reachable even when locked.
    places["Attic"]->locked = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every door is set again in each row, which reopens the one closed before. The null test
        // comes first because a string must not be compared with a null pointer.
        for (const auto& [name, door] : doors)
            door->SetVisible(c.hiddenDoor == nullptr || name != c.hiddenDoor);
        // Sets the current place directly, without the events and reveals that entering its scene
        // would bring.
        map->lastVisited_ = places[c.current];
        map->RefreshLocations();
        EXPECT_EQ(Reachable(), c.reachable);
        for (const auto& location : map->GetLocations())
            EXPECT_TRUE(location->Neighbours().empty()) << "the neighbour lists exist only during a refresh";
    }
    // One garden door closed and the other leading elsewhere: the garden alone.
    doors["Garden>Hall"]->SetVisible(false);
    // The door stays visible but no longer leads to the shed, so the garden's second road loses
    // its support as well.
    doors["Garden>Shed"]->SetTarget(nodes.at("Vault"));
    map->lastVisited_ = places["Garden"];
    map->RefreshLocations();
    EXPECT_EQ(Reachable(), "Garden");
}

TEST_F(GameMapGraphTest, ScriptedTravelOnlyTakesReachabilityFromLockedPlacesAndNoCurrentChangesNothing) {
    LoadMap();
    // Starting with everything reachable makes it visible that the refresh only takes the flag
    // away.
    for (const auto& [name, place] : places)
        place->reachable = true;
    places["Attic"]->locked = true;
    map->RefreshLocations();
    EXPECT_EQ(Reachable(), "Garden Hall Shed Cellar Attic") << "without a current location nothing changes";
    map->lastVisited_ = places["Cellar"];
    // By road, the cellar would reach only itself. With scripted travel the other places keep
    // their flag and just the locked attic loses it.
    map->travelMethod_ = CGameMap::kTravelScripted;
    map->RefreshLocations();
    EXPECT_EQ(Reachable(), "Garden Hall Shed Cellar") << "the roads play no part";
}

TEST_F(GameMapGraphTest, EnteringAPlaceRevealsItsNeighboursAndMovesTheMarker) {
    // Undoes the fixture's reveal, so that whatever is revealed later comes from entering places.
    for (const auto& [name, place] : places)
        place->revealed = false;
    LoadMap();
    EnterMap();
    // The garden is the map's own scene: entered at once.
    EXPECT_TRUE(places["Garden"]->IsCurrent());
    EXPECT_TRUE(places["Hall"]->revealed && places["Shed"]->revealed);
    // The cellar is two roads away, and entering a place reveals its direct neighbours only.
    EXPECT_FALSE(places["Cellar"]->revealed);
    // The shed's road to the cellar does not pass yet, because its far end is unrevealed.
    EXPECT_EQ(Reachable(), "Garden Hall Shed");
    EXPECT_EQ(places["Hall"]->GetTextureName(), places["Hall"]->availableTexture);

    // From the cellar the one-way road reveals nothing.
    places["Cellar"]->GetLocationRoot()->FireTrigger("OnEnterLocation");
    EXPECT_TRUE(places["Cellar"]->IsCurrent());
    EXPECT_FALSE(places["Garden"]->IsCurrent());
    // Checks the drawn marker and not just the flag, so the change has to reach the graphics
    // object.
    EXPECT_TRUE(Drawn(places["Cellar"]->GetYouAreHereMarker())->visible);
    EXPECT_FALSE(Drawn(places["Garden"]->GetYouAreHereMarker())->visible);
    EXPECT_EQ(Reachable(), "Cellar");
    // From the shed it does, and a locked neighbour stays hidden.
    places["Attic"]->locked = true;
    places["Hall"]->GetLocationRoot()->FireTrigger("OnEnterLocation");
    // The road from the hall is open, so it is the attic's own lock that keeps it hidden.
    EXPECT_FALSE(places["Attic"]->revealed);
    places["Shed"]->GetLocationRoot()->FireTrigger("OnEnterLocation");
    EXPECT_EQ(Reachable(), "Garden Hall Shed Cellar");
    // A locked road reveals nothing either.
    places["Attic"]->locked = false;
    roads["Hall-Attic"]->SetLocked(true);
    map->RefreshMap();
    EXPECT_FALSE(places["Attic"]->revealed);
    roads["Hall-Attic"]->SetLocked(false);
    map->RefreshMap();
    // The current place is still the shed, which has no road to the attic. The reveal comes
    // through the hall, entered earlier, so a refresh looks beyond the current place's neighbours.
    EXPECT_TRUE(places["Attic"]->revealed);
}

TEST_F(GameMapGraphTest, EnableElementShowsRoadsRevealsPlacesAndWalksOtherObjects) {
    LoadMap();
    const auto road = roads["Hall-Attic"];
    EXPECT_FALSE(road->IsVisibleLocal()) << "a road is hidden on its first load";
    struct RoadCase {
        bool enable, autoShow, visible;
    };
    // A road shows only when it is enabled and automatic showing is on. In the second row it is
    // enabled but still ends up hidden.
    for (const RoadCase c : {RoadCase{true, true, true}, RoadCase{true, false, false}, RoadCase{false, true, false}}) {
        SCOPED_TRACE(std::string(c.enable ? "enable" : "disable") + (c.autoShow ? " auto" : ""));
        // Starts from the opposite state, so a call that did nothing would fail in each row.
        road->SetVisible(!c.visible);
        map->autoShowConnections_ = c.autoShow;
        map->EnableElement(c.enable, road, true);
        EXPECT_EQ(road->IsVisibleLocal(), c.visible);
    }
    const auto& hall = places["Hall"];
    map->EnableElement(false, hall, false);
    EXPECT_FALSE(hall->revealed || hall->reachable || hall->IsVisibleLocal());
    map->EnableElement(true, hall, false);
    EXPECT_TRUE(hall->revealed && hall->IsVisibleLocal());
    EXPECT_FALSE(hall->visited);
    // The last argument marks the place visited, and that reveals it again although the first
    // argument asked for it to be concealed.
    map->EnableElement(false, hall, true);
    EXPECT_TRUE(hall->visited && hall->revealed) << "marked visited after the conceal";

    // Any other object: every location in its subtree, the object first.
    const auto area = Add<CWidget>("Area", map);
    // South sits one level deeper than North, so a walk over direct children alone would miss it.
    const auto deep = Add<CWidget>("Deep", area);
    const auto north = Add<CGameMapLocation>("North", area);
    const auto south = Add<CGameMapLocation>("South", deep);
    map->EnableElement(true, area, false);
    EXPECT_TRUE(north->revealed && south->revealed);
    EXPECT_FALSE(north->visited);
    map->EnableElement(false, area, false);
    EXPECT_FALSE(north->revealed || south->revealed);
    // A null element must simply be ignored.
    map->EnableElement(true, nullptr, true);
}

TEST_F(GameMapGraphTest, ARoadsMarkerPointsAtAReachablePlaceNextToAVisitedOne) {
    const auto road = roads["Hall-Shed"];
    road->showAvailableLocation = true;
    LoadMap();
    // Loading hid the road. It is shown again so that the marker depends only on the flags set in
    // the table.
    road->SetVisible(true);
    const auto& hall = places["Hall"];
    const auto& shed = places["Shed"];
    struct Case {
        const char* name;
        bool oneWay, startVisited, startReachable, endVisited, endReachable;
        bool shown;
    };
    // On a two-way road the marker needs one visited end and, at the other, a reachable place not
    // yet visited. A one-way road looks at its end alone: in the fifth row the start is neither
    // visited nor reachable, and the marker still shows.
    const Case cases[] = {
        {"from the visited start", false, true, true, false, true, true},
        {"from the visited end", false, false, true, true, true, true},
        {"both visited", false, true, true, true, true, false},
        {"the other end unreachable", false, true, true, false, false, false},
        {"one way, the end unvisited", true, false, false, false, true, true},
        {"one way, the end visited", true, true, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        road->oneWay = c.oneWay;
        hall->visited = c.startVisited;
        hall->reachable = c.startReachable;
        shed->visited = c.endVisited;
        shed->reachable = c.endReachable;
        // The road works out its marker during Update, so flags changed directly have no effect
        // until then.
        road->Update(kFrameTime);
        EXPECT_EQ(road->IsMarkerShown(), c.shown);
        EXPECT_EQ(Drawn(road->GetMarker())->visible, c.shown);
    }
    road->showAvailableLocation = false;
    road->UpdateGfxVisibility();
    EXPECT_FALSE(Drawn(road->GetMarker())->visible);
}

TEST_F(GameMapGraphTest, ARoadsLockIsKeptWithTheSavedGame) {
    // Writing the object as XML needs a factory for nodes. It is removed again at the end of the
    // test.
    core.createXml = [] { return std::shared_ptr<IXMLNode>(std::make_shared<CXMLNodeEx>()); };
    const std::shared_ptr<CHierarchy> saved = MakeSecondHierarchy();
    const auto road =
        DynamicCast<CGameMapConnector>(saved->NewObjectOfClass("Road", CGameMapConnector::StaticClassInfo(), nullptr));
    ASSERT_TRUE(road);
    EXPECT_FALSE(road->IsLocked()) << "a saved game without the field loads unlocked";
    // Both fields are moved off their defaults, because a field lost on the way would otherwise
    // load with the right value by chance.
    road->SetLocked(true);
    road->firstLoad = false;
    // The lambda supplies a separate hierarchy to load into, so the values must come from the
    // written form and not from the original object.
    ExpectObjectFormsRoundTrip(*saved, road->GetFullPath(), {"Locked", "First Load"},
                               [this] { return MakeSecondHierarchy(); });
    EXPECT_EQ(road->FindProperty("Locked", "")->GetText(), "1");
    core.createXml = nullptr;
}

// Macro-locations.

class GameMapMacroTest : public GameMapKit {
protected:
    void SetUp() override {
        GameMapKit::SetUp();
        macro = Add<CGameMapMacroLocation>("District", map);
        // Four different names let a test read the chosen state from the texture.
        macro->normalTexture = "normal.png";
        macro->lockedTexture = "locked.png";
        macro->greyTexture = "grey.png";
        macro->availableTexture = "available.png";
        for (const char* name : {"Hall", "Shed"}) {
            subs.push_back(MapLocation(name));
            // Only the sub-location knows of the link at this point. The macro-location's own list
            // is filled when the sub-locations load, so tests that need the list call LoadMap
            // first.
            subs.back()->macroLocation = macro;
        }
    }
    void TearDown() override {
        // These references go before the base tears the map down.
        macro.reset();
        subs.clear();
        GameMapKit::TearDown();
    }
    // Derives revealed from the other flags: a reachable or visited place is revealed, and one
    // that is merely locked is not.
    void Flags(const std::shared_ptr<CGameMapLocation>& sub, bool reachable, bool visited, bool locked) {
        sub->reachable = reachable;
        sub->visited = visited;
        sub->locked = locked;
        sub->revealed = reachable || visited;
    }
    std::shared_ptr<CGameMapMacroLocation> macro;
    std::vector<std::shared_ptr<CGameMapLocation>> subs;
};

TEST_F(GameMapMacroTest, AMacroLocationTakesItsStateFromItsSubLocations) {
    LoadMap();
    ASSERT_EQ(macro->connectedLocations.size(), 2u) << "filled as the sub-locations load";
    macro->AddSubLocation(subs[0]);
    macro->AddSubLocation(nullptr);
    EXPECT_EQ(macro->connectedLocations.size(), 2u) << "no duplicates";
    struct Sub {
        bool reachable, visited, locked;
    };
    struct Case {
        const char* name;
        Sub hall, shed;
        bool revealed, reachable, visited, locked, marker;
        const char* texture;
    };
    // Reachable and visited need one sub-location, locked needs all of them: in the first row one
    // lock out of two is not enough. The marker needs a visited sub-location and another that is
    // reachable but unvisited, as in the third row; in the second nothing is visited yet, so it
    // stays off. In the last row the visited shed does not make the macro-location revealed,
    // because none of its sub-locations is reachable.
    const Case cases[] = {
        {"nothing open", {false, false, true}, {false, false, false}, false, false, false, false, false, "grey.png"},
        {"one reachable, none visited", {true, false, false}, {false, false, false}, true, true, false, false, false,
         "available.png"},
        {"visited through the other", {true, false, false}, {true, true, false}, true, true, true, false, true,
         "normal.png"},
        {"all locked", {false, false, true}, {false, true, true}, false, false, true, true, false, "locked.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Flags(subs[0], c.hall.reachable, c.hall.visited, c.hall.locked);
        Flags(subs[1], c.shed.reachable, c.shed.visited, c.shed.locked);
        // The macro-location's flags are worked out here from the sub-locations, replacing those
        // of the row before.
        macro->RefreshLook();
        EXPECT_EQ(macro->revealed, c.revealed);
        EXPECT_EQ(macro->reachable, c.reachable);
        EXPECT_EQ(macro->visited, c.visited);
        EXPECT_EQ(macro->locked, c.locked);
        EXPECT_EQ(macro->subLocationAvailableVisible, c.marker);
        EXPECT_EQ(Drawn(macro->GetSubLocationMarker())->visible, c.marker);
        EXPECT_EQ(macro->GetTextureName(), c.texture);
        EXPECT_TRUE(macro->IsVisibleLocal()) << "a macro-location is always shown";
    }
    // Without sub-locations: locked, and shown with the locked texture.
    const auto empty = Add<CGameMapMacroLocation>("Empty", map);
    empty->lockedTexture = "locked.png";
    empty->RefreshLook();
    // With an empty list "all locked" holds and "one reachable" or "one visited" does not.
    EXPECT_TRUE(empty->locked);
    EXPECT_FALSE(empty->revealed || empty->reachable || empty->visited);
    EXPECT_EQ(empty->GetTextureName(), "locked.png");
    EXPECT_TRUE(empty->IsVisibleLocal());
}

TEST_F(GameMapMacroTest, OverTexturesTextsAndCursorsFollowTheState) {
    macro->overNormalTexture = "over normal";
    macro->overLockedTexture = "over locked";
    macro->overAvailableTexture = "over available";
    macro->overGreyTexture = "over grey";
    macro->contextString = "OPEN";
    macro->lockedContextString = "CLOSED";
    map->mapCursorType_ = 4;
    map->lockedMacroCursorType_ = 9;
    struct Case {
        bool reachable, visited, locked;
        const char* over;
        const char* text;
        std::int32_t cursor;
    };
    // The three answers follow different rules. The text depends on reachable alone. The cursor is
    // 9 when unreachable, 4 when reachable and visited, and 0 when reachable but unvisited. The
    // texture takes the locked one when the place is locked, or visited but unreachable; without
    // either, a reachable place is normal or available by whether it was visited, and the rest is
    // grey.
    const Case cases[] = {
        {true, true, false, "over normal", "OPEN", 4},     {false, true, false, "over locked", "CLOSED", 9},
        {true, true, true, "over locked", "OPEN", 4},      {true, false, true, "over locked", "OPEN", 0},
        {true, false, false, "over available", "OPEN", 0}, {false, false, false, "over grey", "CLOSED", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.over);
        // The flags are written straight to the macro-location with no RefreshLook, which would
        // replace them with values from the sub-locations.
        macro->reachable = c.reachable;
        macro->visited = c.visited;
        macro->locked = c.locked;
        EXPECT_EQ(macro->GetOverTexture(), c.over);
        EXPECT_EQ(macro->GetContextString(), c.text);
        EXPECT_EQ(macro->GetCursorType(map.get()), c.cursor);
    }
    // Without a map there are no cursor types to choose from, so the answer is 0.
    EXPECT_EQ(macro->GetCursorType(nullptr), 0);
}

TEST_F(GameMapMacroTest, AClickActsThroughTheMainLocation) {
    LoadMap();
    macro->mainLocation = subs[0];
    for (const auto& object : std::vector<std::shared_ptr<CHierarchyObject>>{macro, subs[0]}) {
        // The same names are logged for the macro-location and its main location, so the expected
        // logs show how often and in what order an event fires, not on which object.
        LogEvent(object, "OnLocationClicked");
        LogEvent(object, "OnLocationClickedEx");
        LogEvent(object, "OnRemoveMeHideRequest");
    }
    LogEvent(map, "OnRemoveMeHideRequest");
    Flags(subs[0], true, true, false);
    macro->RefreshLook();
    // The click cases rely on a macro-location that is both reachable and visited, so this stops
    // the test early if the flags did not come through.
    ASSERT_TRUE(macro->reachable && macro->visited);
    struct Case {
        const char* name;
        std::int32_t action;
        bool current;
        bool withMain;
        GameKitLog expected;
    };
    // Action 1 raises events and action 2 travels. The removal request is logged on three objects,
    // the macro-location, the hall and the map, and the third row expects it three times. Without
    // a main location the Ex event is absent, and action 2 does nothing.
    const Case cases[] = {
        {"event", 1, false, true, {"OnLocationClickedEx", "OnLocationClicked"}},
        {"travel", 2, false, true, {"OnLocationClickedEx", "travel to Hall"}},
        {"travel to the current place hides and asks for removal", 2, true, true,
         {"OnLocationClickedEx", "OnRemoveMeHideRequest", "OnRemoveMeHideRequest", "OnRemoveMeHideRequest"}},
        {"no main location: only its own event", 1, false, false, {"OnLocationClicked"}},
        {"no main location travels nowhere", 2, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        map->clickActionType_ = c.action;
        // Making the hall current turns travel to the main location into travel to the place the
        // player is already in.
        map->lastVisited_ = c.current ? subs[0] : subs[1];
        macro->mainLocation = c.withMain ? reference_ptr<CGameMapLocation>(subs[0]) : reference_ptr<CGameMapLocation>();
        // The case that hides the map would otherwise affect the ones after it.
        map->mapVisible_ = true;
        // Empties the log, so that only the click's own entries are compared.
        TakeLog();
        macro->OnClicked();
        EXPECT_EQ(TakeLog(), c.expected);
    }
}

TEST_F(GameMapMacroTest, ActionMarkersNeedAnActiveProfile) {
    LoadMap();
    EnterMap();
    // The hint source says that something can be done in the hall. The visit and the recheck below
    // carry that answer to the sub-location.
    hints.answers[scenes.at("Hall").get()] = true;
    subs[0]->MarkVisited();
    subs[0]->RecheckHint();
    macro->RefreshLook();
    EXPECT_FALSE(macro->IsActionAvailable()) << "no profile";
    EXPECT_TRUE(subs[0]->IsActionAvailable()) << "a plain location shows it without a profile";
    SetMode(0);
    // RefreshLook is called on the sub-location only, yet the macro-location's answer must change
    // as well.
    subs[0]->RefreshLook();
    EXPECT_TRUE(subs[0]->IsActionAvailable());
    EXPECT_TRUE(macro->IsActionAvailable());
}

// The editor draws each road as a red line between its ends.
class GameMapEditorGraphTest : public GameKit {
protected:
    // The kind of hierarchy is passed to the base constructor, so the objects exist in an editor
    // tree from the start.
    GameMapEditorGraphTest() : GameKit(HierarchyKind::Editor) {}
};

TEST_F(GameMapEditorGraphTest, ARoadDrawsARedDebugLineBetweenItsEnds) {
    const auto renderer = std::make_shared<RecordingGfxRenderer>();
    // Declared after the renderer, so it is destroyed first and the installation never outlasts
    // what it installs.
    RendererInstallation installed(renderer);
    const auto map = Make<CGameMap>("Map");
    const auto a = Make<CGameMapLocation>("A", map);
    const auto b = Make<CGameMapLocation>("B", map);
    // The two places share no coordinate, so a line with swapped ends or axes cannot pass the
    // checks below.
    a->SetPosition({10.0f, 20.0f});
    b->SetPosition({110.0f, 70.0f});
    const auto road = Make<CGameMapConnector>("Road", map);
    road->startLocation = a;
    road->endLocation = b;
    // The objects are made by hand, so the load step that normally follows reading them has to be
    // called explicitly.
    road->OnLoaded();
    EXPECT_TRUE(road->firstLoad) << "the editor keeps the first load for the game";
    road->Render();
    ASSERT_EQ(renderer->debugLines.size(), 1u);
    // One coordinate from each end is enough to show that the line starts at the first place and
    // stops at the second.
    EXPECT_EQ(renderer->debugLines[0].from.x, a->GetPositionAbsolute().x);
    EXPECT_EQ(renderer->debugLines[0].to.y, b->GetPositionAbsolute().y);
    EXPECT_EQ(renderer->debugLines[0].colour.r, 1.0f);
    EXPECT_EQ(renderer->debugLines[0].colour.g, 0.0f);
}

// A map the packing loads in the editor's tree is written as its data has it: the sub-locations
// join their macro-location's list only when the game loads them.
TEST_F(GameMapEditorGraphTest, ASubLocationLoadedInTheEditorLeavesItsMacroLocationsListAlone) {
    const auto map = Make<CGameMap>("Map");
    const auto macro = Make<CGameMapMacroLocation>("District", map);
    const auto sub = Make<CGameMapLocation>("Hall", map);
    sub->macroLocation = macro;
    // This is the step that adds a sub-location to the list in the game. Here it must leave the
    // list empty, or the extra entries would be written into the map's data.
    sub->OnLoaded();
    EXPECT_TRUE(macro->connectedLocations.empty());
}

} // namespace

} // namespace Velto::Test
