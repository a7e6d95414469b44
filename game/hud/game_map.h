#pragma once
// CGameMap: the travel map. It draws nothing itself; its subtree holds the map locations,
// macro-locations and connectors. It keeps the settings its pieces share, remembers the
// current location ("Last Visited"), shows and hides itself through a progress controller,
// turns clicks on locations into travel through a location switcher, works out which
// locations are reachable, spreads the locations' hint checks over frames and is the hint
// search's map target. FindGameMap finds the map of a hierarchy.
#include "core/math_types.h"
#include "game/profiles/profile_manager.h"
#include "game/project/project_peers.h"
#include "hierarchy/hierarchy_object.h"
#include "reflection/reference_ptr.h"
#include "scripting/targets/hud_targets.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CGameMap;
class CGameMapConnector;
class CGameMapLocation;
class CGameMapMacroLocation;
class CHierarchy;
class CHintPresenter;
class CLocationSwitcher;
class CProgressControler;
class CWidget;

// Tells its map of profile value changes, so the action markers follow the playing mode.
class CGameMapPMWraper : public CProfileMonitorBase {
public:
    void OnDifficultyChanged(const std::shared_ptr<CProfile>& profile, std::int32_t value) override;

    std::weak_ptr<CGameMap> map;
};

class CGameMap : public CHierarchyObject, public IGameMapTarget, public IGameMapAutoPlayPeer {
public:
    // "Map Click Action Type".
    static constexpr std::int32_t kClickNothing = 0;
    static constexpr std::int32_t kClickEvent = 1;
    static constexpr std::int32_t kClickTravel = 2;
    static constexpr std::int32_t kClickChooseDestination = 3;
    // "Travel Method".
    static constexpr std::int32_t kTravelNone = 0;
    static constexpr std::int32_t kTravelConnectors = 1;
    static constexpr std::int32_t kTravelScripted = 2;
    // The marker size of a texture that cannot be read.
    static constexpr float kFallbackMarkerSize = 20.0f;

    CGameMap();
    ~CGameMap() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void ShowMap(bool instant) override;
    void HideMap(bool instant) override;
    bool IsMapVisible() const override { return mapVisible_; }

    // Shared by every map: checks per frame, kept within 0.05 .. 30.
    static void SetHintPerFrame(float rate);
    static float GetHintPerFrame();
    // Cleared while a location runs its own hint search, so the search does not end on the map.
    static bool IsMapHintGuardSet();
    static void SetMapHintGuard(bool set);

    // The travel graph.
    void RefreshMap() override;
    void RefreshLocations();
    void SetCurrentLocation(const std::shared_ptr<CGameMapLocation>& location);
    void EnableElement(bool enable, const std::shared_ptr<CHierarchyObject>& object, bool markVisited) override;
    void MarkLocationsForHintCheck();
    void RefreshActionMarkers();

    // Clicks on reachable, visited pieces.
    void OnLocationClicked(const std::shared_ptr<CGameMapLocation>& location);
    void OnMacroLocationClicked(const std::shared_ptr<CGameMapMacroLocation>& macro);

    // The map's part in hints.
    bool HasHintTarget();
    void ShowMapHint(CHintPresenter* presenter);
    void FollowMapHint();
    // Auto-play's map step is the map hint followed.
    void AutoPlayStep() override { FollowMapHint(); }

    void OnProfileValueChanged();

    // Accessors of the shared settings.
    const std::string& GetActionAvailableTexture() const { return actionAvailableTexture_; }
    const std::string& GetYouAreHereTexture() const { return youAreHereTexture_; }
    const std::string& GetSubLocationAvailableTexture() const { return subLocationAvailableTexture_; }
    std::int32_t GetMapCursorType() const { return mapCursorType_; }
    std::int32_t GetLockedMacroLocationCursorType() const { return lockedMacroCursorType_; }
    float GetMouseOverFadeTime() const { return mouseOverFadeTime_; }
    const vec2& GetActionAvailableOffset() const { return actionAvailableOffset_; }
    const vec2& GetYouAreHereOffset() const { return youAreHereOffset_; }
    const vec2& GetSubLocationAvailableOffset() const { return subLocationAvailableOffset_; }
    const vec2& GetMouseOverEndScale() const { return mouseOverEndScale_; }
    const vec2& GetActionAvailableSize() const { return actionAvailableSize_; }
    const vec2& GetYouAreHereSize() const { return youAreHereSize_; }
    const vec2& GetSubLocationAvailableSize() const { return subLocationAvailableSize_; }
    std::int32_t GetClickActionType() const { return clickActionType_; }
    std::int32_t GetTravelMethod() const { return travelMethod_; }
    bool GetAutoShowConnections() const { return autoShowConnections_; }
    bool GetUseHints() const { return useHints_; }
    std::shared_ptr<CGameMapLocation> GetLastVisited() const;
    std::shared_ptr<CHierarchyObject> GetProgressTarget() const { return progressTarget_.Lock(); }
    float GetFadeProgress() const { return progress_; }
    float GetFadeSpeed() const { return speed_; }
    const std::vector<std::shared_ptr<CGameMapLocation>>& GetLocations() const { return locations_; }
    const std::vector<std::shared_ptr<CGameMapConnector>>& GetConnectors() const { return connectors_; }
    const std::shared_ptr<CGameMapPMWraper>& GetProfileMonitor() const { return monitor_; }

    bool IsAnimating() const override { return speed_ != 0.0f; }
    using CHierarchyObject::IsAnimating;
    void StopAnimations() override;
    void Update(float seconds) override;
    void OnEnter() override;
    void OnLeave() override;
    void Destroy() override;
    void OnLoaded() override;
    void OnGestureRecognized(const std::shared_ptr<CHierarchyObject>& widget, const SGestureEventInfo& event) override;

    // Fields, public for the data and the tests.
    std::string actionAvailableTexture_;
    std::string youAreHereTexture_;
    std::string subLocationAvailableTexture_;
    std::int32_t mapCursorType_ = 0;
    std::int32_t lockedMacroCursorType_ = 0;
    float mouseOverFadeTime_ = 1.0f;
    vec2 actionAvailableOffset_{};
    vec2 youAreHereOffset_{};
    vec2 subLocationAvailableOffset_{};
    vec2 mouseOverEndScale_{1.2f, 1.2f};
    reference_ptr<CWidget> travelButton_;
    reference_ptr<CLocationSwitcher> travelSwitcher_;
    reference_ptr<CLocationSwitcher> mainSwitcher_;
    bool autoShowConnections_ = true;
    bool hideOnEnter_ = true;
    bool useHints_ = true;
    reference_ptr<CProgressControler> progressControler_;
    reference_ptr<CHierarchyObject> progressTarget_;
    reference_ptr<CWidget> showMapButton_;
    std::int32_t clickActionType_ = 0;
    std::int32_t travelMethod_ = kTravelConnectors;
    vec2 actionAvailableSize_{};
    vec2 youAreHereSize_{};
    vec2 subLocationAvailableSize_{};
    reference_ptr<CGameMapLocation> lastVisited_;
    bool mapVisible_ = false;

private:
    void ApplyProgress();
    void EndFade();
    // Travel to the location through the switcher: its target is set, then it switches.
    static void TravelThrough(const std::shared_ptr<CLocationSwitcher>& switcher,
                              const std::shared_ptr<CGameMapLocation>& location);
    // The first location in another scene, visited, with a hint available.
    std::shared_ptr<CGameMapLocation> FindHintLocation() const;
    bool LiesInAnotherScene(const CGameMapLocation& location) const;
    void RebuildLists();
    void ReadMarkerSizes();

    float progress_ = 0.0f;
    float speed_ = 0.0f;
    std::vector<std::shared_ptr<CGameMapLocation>> locations_;
    std::vector<std::shared_ptr<CGameMapConnector>> connectors_;
    std::size_t hintIndex_ = 0;
    float hintAccumulator_ = 1.0f;
    bool firstEnterPending_ = true;
    bool hiddenOnce_ = false;
    bool listening_ = false;
    std::shared_ptr<CGameMapPMWraper> monitor_;
};

// The map pointer's map when the hierarchy has a map pointer (even an empty one), else the
// hierarchy's first map; empty when neither exists.
std::shared_ptr<CGameMap> FindGameMap(const CHierarchy* hierarchy);

// The hint search's map slot and the project's Escape key, answered by the maps; installed by
// the game's class list.
void InstallGameMapServices();

} // namespace Velto
