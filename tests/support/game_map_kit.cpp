/*
 * Builds a small travel-map scene for tests and drives it by hand. SetUp puts the recording
 * renderer, the reporter and the profile manager in place, then hangs the map under the garden and
 * gives it a switcher that logs. Tests add locations and roads, call LoadMap and EnterMap to send
 * the callbacks, and read the log and the recorded drawables. TearDown keeps the renderer
 * installed until the base kit has been taken down.
 */
#include "support/game_map_kit.h"

#include "game/project/project_nodes.h"
#include "reflection/class_registration.h"

namespace Velto::Test {

VELTO_RTTI_CLASS(CTestMapSwitcher, CLocationSwitcher, "CTestMapSwitcher", 0);

void CTestMapSwitcher::SwitchToTarget() {
    if (GameKitLog* log = ActiveGameKitLog()) {
        const std::shared_ptr<CProject_Hierarchy> target = GetTargetHierarchy();
        log->push_back("travel to " + (target ? target->GetName() : std::string("(none)")));
    }
}

void GameMapKit::SetUp() {
    CTestMapSwitcher::StaticClassInfo();
    HintSceneKit::SetUp();
    // In place before the garden and the map are made, so that drawables they ask for come from
    // the recording renderer.
    installed = std::make_unique<RendererInstallation>(renderer);
    core.eventReporter = reporter;
    core.profiles = manager;
    CGameMap::SetHintPerFrame(1.0f);
    garden = Location("Garden");
    map = Add<CGameMap>("Map", garden);
    ASSERT_TRUE(map);
    mainSwitcher = Add<CTestMapSwitcher>("Map switcher", map);
    ASSERT_TRUE(mainSwitcher);
    map->mainSwitcher_ = std::static_pointer_cast<CLocationSwitcher>(mainSwitcher);
}

void GameMapKit::TearDown() {
    CGameMap::SetHintPerFrame(1.0f);
    CGameMap::SetMapHintGuard(true);
    mainSwitcher.reset();
    map.reset();
    garden.reset();
    HintSceneKit::TearDown();
    installed.reset();
}

std::shared_ptr<CGameMapLocation> GameMapKit::MapLocation(const std::string& scene, bool loaded) {
    if (loaded && scenes.find(scene) == scenes.end())
        Location(scene);
    const auto location = Add<CGameMapLocation>(scene, map);
    if (location) {
        // Expects an entry for the scene in nodes even when loaded is false.
        location->locationReference = std::static_pointer_cast<CProject_Location>(nodes.at(scene));
        location->SetTexture(scene + ".png");
    }
    return location;
}

std::shared_ptr<CGameMapConnector> GameMapKit::Road(const std::string& name,
                                                    const std::shared_ptr<CGameMapLocation>& from,
                                                    const std::shared_ptr<CGameMapLocation>& to, bool oneWay) {
    const auto road = Add<CGameMapConnector>(name, map);
    if (road) {
        road->startLocation = from;
        road->endLocation = to;
        road->oneWay = oneWay;
    }
    return road;
}

void GameMapKit::LoadMap() {
    map->OnLoaded();
    // Owning pointers are gathered first, so a handler that adds or drops children cannot upset
    // the walk. Children made by the map's own OnLoaded are included.
    std::vector<std::shared_ptr<CHierarchyObject>> pieces;
    for (CHierarchyObject* child : map->GetChildren())
        pieces.push_back(child->GetSelf());
    for (const std::shared_ptr<CHierarchyObject>& piece : pieces)
        if (piece != mainSwitcher)
            piece->OnLoaded();
}

void GameMapKit::EnterMap() {
    map->OnEnter();
    std::vector<std::shared_ptr<CHierarchyObject>> pieces;
    for (CHierarchyObject* child : map->GetChildren())
        pieces.push_back(child->GetSelf());
    // The switcher and other children are passed by.
    for (const std::shared_ptr<CHierarchyObject>& piece : pieces)
        if (DynamicCast<CGameMapLocationBase>(piece) || DynamicCast<CGameMapConnector>(piece))
            piece->OnEnter();
}

void GameMapKit::SetMode(int mode) {
    const auto profile = CreateProfileObject(manager);
    profile->SetName("Ann");
    profile->SetDifficulty(mode);
    manager->SetActiveProfile(profile);
}

RecordingGfxObject* GameMapKit::Drawn(const std::shared_ptr<IGfxImage2D>& image) const {
    // Null for an empty image or one of another class.
    return dynamic_cast<RecordingGfxObject*>(image.get());
}

} // namespace Velto::Test
