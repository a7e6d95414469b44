#pragma once
// The map suites' kit: the hint kit's project with a travel map in the garden's scene, map
// locations made for scenes of the project, a location switcher that logs its travel instead
// of switching, a hint service answering per scene, a reporter of "showmap", a profile
// manager and a recording renderer, so the markers are real graphics objects.
#include "support/event_reporter_double.h"
#include "game/hud/game_map.h"
#include "game/hud/game_map_connector.h"
#include "game/hud/game_map_location.h"
#include "game/profiles/profile.h"
#include "game/profiles/profile_manager.h"
#include "game/zoom/scene_switchers.h"
#include "support/gfx_doubles.h"
#include "support/hint_scene_kit.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {

// "CTestMapSwitcher": logs "travel to <node>" where a real one would switch scenes.
class CTestMapSwitcher : public CLocationSwitcher {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    void SwitchToTarget() override;
};

class RecordingShowMaps final : public NullEventReporter {
public:
    void ReportShowMap(const char* path) override { reports.push_back("showmap " + PathText(path)); }
    std::vector<std::string> reports;
};

// Answers HasHintIn per scene and counts the questions.
class MapHintService final : public InstalledService<IHintService, &GetHintService, &SetHintService> {
public:
    using InstalledService::InstalledService;
    void CancelHint() override {}
    void ShowHintAtPoints(const std::vector<vec2>&, const vec2&) override {}
    bool HasHintIn(const std::shared_ptr<CHierarchy>& hierarchy) override {
        ++questions;
        guardSeen = CGameMap::IsMapHintGuardSet();
        const auto found = answers.find(hierarchy.get());
        return found != answers.end() && found->second;
    }
    std::map<const CHierarchy*, bool> answers;
    int questions = 0;
    bool guardSeen = true;
};

class GameMapKit : public HintSceneKit {
protected:
    void SetUp() override;
    void TearDown() override;

    // A location of the map for the project's scene of that name (loaded when asked).
    std::shared_ptr<CGameMapLocation> MapLocation(const std::string& scene, bool loaded = true);
    std::shared_ptr<CGameMapConnector> Road(const std::string& name, const std::shared_ptr<CGameMapLocation>& from,
                                            const std::shared_ptr<CGameMapLocation>& to, bool oneWay = false);
    // The map's pieces loaded, then the map; a play hierarchy loads children after parents.
    void LoadMap();
    // The map and its pieces entered, as the garden's hierarchy is.
    void EnterMap();
    // An active profile playing in the mode.
    void SetMode(int mode);
    RecordingGfxObject* Drawn(const std::shared_ptr<IGfxImage2D>& image) const;

    std::shared_ptr<RecordingGfxRenderer> renderer = std::make_shared<RecordingGfxRenderer>();
    std::unique_ptr<RendererInstallation> installed;
    std::shared_ptr<RecordingShowMaps> reporter = std::make_shared<RecordingShowMaps>();
    std::shared_ptr<CProfileManager> manager = std::make_shared<CProfileManager>();
    MapHintService hints{log};
    RecordingGameHud hud{log};
    std::shared_ptr<CHierarchyObject> garden;
    std::shared_ptr<CGameMap> map;
    std::shared_ptr<CTestMapSwitcher> mainSwitcher;
};

} // namespace Velto::Test
