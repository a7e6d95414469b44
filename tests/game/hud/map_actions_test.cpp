// The map actions of the scripts on the real map classes: which targets the lock and the
// visit take, the map shown, hidden and toggled through the map of the action's hierarchy
// (looked up again once it is gone), the current location forced, the elements enabled, empty references,
// and every action's registered surface through both object forms.
#include "scripting/map_actions.h"

#include "game/hud/game_map.h"
#include "game/hud/game_map_connector.h"
#include "game/hud/game_map_location.h"
#include "scripting/hud_actions.h"
#include "support/action_surface.h"
#include "support/game_kit.h"
#include "widgets/button.h"
#include "widgets/widget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Velto::Test {

namespace {

// Fixture with a map of two locations joined by a road, a macro-location, and a button that serves
// as a target of the wrong class. The actions live outside the map, so they reach it only through
// a reference or through their hierarchy.
class MapActionsTest : public GameKit {
protected:
    void SetUp() override {
        GameKit::SetUp();
        map = Make<CGameMap>("Map");
        hall = Make<CGameMapLocation>("Hall", map);
        shed = Make<CGameMapLocation>("Shed", map);
        road = Make<CGameMapConnector>("Road", map);
        // Both ends are set before the road is loaded.
        road->startLocation = hall;
        road->endLocation = shed;
        district = Make<CGameMapMacroLocation>("District", map);
        button = Make<CButton>("Button", map);
        // The map is loaded first and its pieces after it, once all of them exist below it.
        map->OnLoaded();
        for (const auto& piece : std::vector<std::shared_ptr<CHierarchyObject>>{hall, shed, road, district})
            piece->OnLoaded();
    }
    // Each action gets a widget of its own, named after it, as in "Owner of Lock".
    template <class T>
    std::shared_ptr<T> Action(const std::string& name) {
        return Make<T>(name, Make<CWidget>("Owner of " + name));
    }
    std::shared_ptr<CGameMap> map;
    std::shared_ptr<CGameMapLocation> hall;
    std::shared_ptr<CGameMapLocation> shed;
    std::shared_ptr<CGameMapConnector> road;
    std::shared_ptr<CGameMapMacroLocation> district;
    std::shared_ptr<CButton> button;
};

TEST_F(MapActionsTest, LockingTakesOnlyLocationsAndRoadsAndRefreshesNothing) {
    const auto action = Action<CLockMapElementsAction>("Lock");
    EXPECT_TRUE(action->lock);
    EXPECT_TRUE(action->Run()) << "an empty list";
    // The usable targets come first, followed by a macro-location, a button and an empty
    // reference. Run must pass over those it cannot use and still succeed.
    for (const std::shared_ptr<CHierarchyObject>& target :
         std::vector<std::shared_ptr<CHierarchyObject>>{hall, road, district, button, nullptr})
        action->targets.emplace_back(target);
    // An id that no object in the test has been given, so this reference is set but leads nowhere.
    action->targets.emplace_back(reference_ptr<CHierarchyObject>("{11111111-2222-3333-4444-555555555555}"));
    // Taken before the run, so that a refresh of the macro-location would show as a changed
    // texture.
    const std::string districtTexture = district->GetTextureName();
    district->locked = false;
    EXPECT_TRUE(action->Run());
    EXPECT_TRUE(hall->locked);
    EXPECT_TRUE(road->IsLocked());
    EXPECT_FALSE(district->locked) << "a macro-location is no map location";
    EXPECT_EQ(hall->GetTextureName(), std::string()) << "no refresh";
    EXPECT_EQ(district->GetTextureName(), districtTexture);
    // The same mixed list is used again, so unlocking has to pass over the same unusable targets.
    action->lock = false;
    EXPECT_TRUE(action->Run());
    EXPECT_FALSE(hall->locked);
    EXPECT_FALSE(road->IsLocked());
}

TEST_F(MapActionsTest, MarkingVisitedLeavesTheLockAndShowsTheLocation) {
    const auto action = Action<CMarkAsVisitedAction>("Visit");
    // Locked beforehand with a texture of its own, so the checks can tell whether a visit clears
    // the lock.
    hall->locked = true;
    hall->lockedTexture = "locked.png";
    action->targets = {reference_ptr<CHierarchyObject>(hall), reference_ptr<CHierarchyObject>(district),
                       reference_ptr<CHierarchyObject>(road)};
    EXPECT_TRUE(action->Run());
    EXPECT_TRUE(hall->visited && hall->reachable && hall->revealed && hall->locked);
    EXPECT_TRUE(hall->IsVisibleLocal());
    // Unlike locking, marking as visited does refresh the location: the name comes from
    // lockedTexture because the location is still locked.
    EXPECT_EQ(hall->GetTextureName(), "locked.png");
    EXPECT_FALSE(district->visited);
}

// The map is found through the action's own hierarchy, with no reference set. The events run only
// when visibility really changes.
TEST_F(MapActionsTest, ControlShowsHidesAndTogglesTheMapOfItsHierarchy) {
    const auto action = Action<CControlMapAction>("Control");
    EXPECT_EQ(action->controlType, CControlMapAction::kToggle);
    LogEvent(map, "Show Start Action");
    LogEvent(map, "Hide Start Action");
    struct Case {
        std::int32_t type;
        bool visibleAfter;
        GameKitLog events;
    };
    // Each row starts from the visibility the previous one left, with the map hidden at first.
    // Type 2 toggles, 0 shows and 1 hides. Showing a shown map runs no event, and 3, which is none
    // of these, leaves the map as it is while Run still returns true.
    const Case cases[] = {
        {2, true, {"Show Start Action"}}, {2, false, {"Hide Start Action"}}, {0, true, {"Show Start Action"}},
        {0, true, {}},                    {3, true, {}},                     {1, false, {"Hide Start Action"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        action->controlType = c.type;
        EXPECT_TRUE(action->Run());
        EXPECT_EQ(map->IsMapVisible(), c.visibleAfter);
        EXPECT_EQ(TakeLog(), c.events);
    }

    // The cached map goes with the map; the next run finds the new one.
    hierarchy->DeleteObject(map);
    // The fixture's own pointers would keep the deleted objects alive, so they are dropped before
    // the action runs again.
    map.reset();
    hall.reset();
    shed.reset();
    road.reset();
    district.reset();
    button.reset();
    action->controlType = CControlMapAction::kShow;
    EXPECT_TRUE(action->Run()) << "no map: nothing";
    // Made only after a run that found no map, so that empty result must not be remembered.
    const auto second = Make<CGameMap>("Second map");
    EXPECT_TRUE(action->Run());
    EXPECT_TRUE(second->IsMapVisible());
}

// The action is placed in a hierarchy of its own, while the fixture's map exists in another. It
// must neither borrow that map nor settle on having none: the map added later is found by the next
// run.
TEST_F(MapActionsTest, ControlInAHierarchyWithoutAMapLooksAgainOnEveryRun) {
    const std::shared_ptr<CHierarchy> other = MakeSecondHierarchy();
    const auto action = DynamicCast<CControlMapAction>(
        other->NewObjectOfClass("Control", CControlMapAction::StaticClassInfo(), nullptr));
    ASSERT_TRUE(action);
    action->controlType = CControlMapAction::kShow;
    EXPECT_TRUE(action->Run());
    EXPECT_FALSE(map->IsMapVisible()) << "another hierarchy's map";
    const auto late = DynamicCast<CGameMap>(other->NewObjectOfClass("Late map", CGameMap::StaticClassInfo(), nullptr));
    EXPECT_TRUE(action->Run());
    EXPECT_TRUE(late->IsMapVisible());
}

TEST_F(MapActionsTest, ForcingTheCurrentLocationEntersItAndRefreshingRefreshes) {
    const auto force = Action<CForceCurrentMapLocationAction>("Force");
    EXPECT_TRUE(force->Run()) << "an empty reference";
    // A macro-location is accepted without failure; the checks on entering follow only for the
    // hall.
    force->location = district;
    EXPECT_TRUE(force->Run());
    force->location = hall;
    EXPECT_TRUE(force->Run());
    EXPECT_TRUE(hall->visited && hall->IsCurrent());
    // Forcing the location also updates the map's own record, not just the flags of the location.
    EXPECT_EQ(map->GetLastVisited(), hall);

    const auto refresh = Action<CRefreshMapAction>("Refresh");
    EXPECT_TRUE(refresh->Run()) << "an empty reference";
    // An object that is not a map is passed over, and the action still succeeds.
    refresh->map = button;
    EXPECT_TRUE(refresh->Run());
    // Cleared first, so that a pending check afterwards can only come from the refresh.
    shed->SetHintCheckPending(false);
    refresh->map = map;
    EXPECT_TRUE(refresh->Run());
    EXPECT_TRUE(shed->IsHintCheckPending());
}

// Both references are needed: with the map empty or of the wrong class, Run returns true but the
// road stays hidden.
TEST_F(MapActionsTest, EnablingElementsGoesThroughTheMap) {
    const auto action = Action<CEnableMapElementsAction>("Enable");
    action->mapObjects = road;
    EXPECT_TRUE(action->Run()) << "no map";
    action->map = button;
    EXPECT_TRUE(action->Run());
    EXPECT_FALSE(road->IsVisibleLocal());
    action->map = map;
    EXPECT_TRUE(action->Run());
    EXPECT_TRUE(road->IsVisibleLocal());
    action->mapObjects = hall;
    // With this set, enabling the hall also marks it visited and revealed; the road above was
    // enabled without it.
    action->markAsVisited = true;
    EXPECT_TRUE(action->Run());
    EXPECT_TRUE(hall->visited && hall->revealed);
}

TEST_F(MapActionsTest, EachActionComesBackThroughBothObjectForms) {
    // The defaults listed agree with the tests above: "1" for Lock, which starts true, and "2" for
    // Control Type, which starts as toggle. The value after each default differs from it, so a
    // field lost on the way back would be noticed.
    const ActionSurface surfaces[] = {
        {"CRefreshMapAction", "CActionLogic", {{"Map", "", 0, 0, "", ""}}},
        {"CLockMapElementsAction",
         "CActionLogic",
         {{"Targets", "", 0, 0, "", ""}, {"Lock", "", 0, 0, "1", "0"}, {"Game Map", "", 0, 0, "", ""}}},
        {"CMarkAsVisitedAction", "CActionLogic", {{"Targets", "", 0, 0, "", ""}}},
        {"CControlMapAction",
         "CActionLogic",
         {{"Control Type", "", kFieldFlag40, 0, "2", "1"}, {"Instant", "", 0, 0, "0", "1"}}},
        {"CForceCurrentMapLocationAction", "CActionLogic", {{"Location", "", 0, 0, "", ""}}},
    };
    for (const ActionSurface& surface : surfaces)
        ExpectActionSurface(surface, [this] { return MakeSecondHierarchy(); });
}

} // namespace

} // namespace Velto::Test
