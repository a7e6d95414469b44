#pragma once
// The places on the travel map. CGameMapLocationBase holds what every clickable place shares:
// the four state flags, a texture per state, the hover highlight with its cursor and HUD text,
// and the you-are-here and action markers drawn over it. CGameMapLocation ties a picture to one
// game location: it finds the root of that location's scene, becomes visited and current when
// the player enters the scene, lists the scene's switchers for the travel graph and asks the
// hint service whether something is left to do there. CGameMapMacroLocation stands for several
// locations at once and takes its state from them.
#include "core/math_types.h"
#include "reflection/reference_ptr.h"
#include "scripting/targets/hud_targets.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CGameMap;
class CGameMapConnector;
class CGameMapMacroLocation;
class CHierarchyRoot;
class CHierarchySwitcher;
class CProject;
class CProject_Location;
class IGfxImage2D;

class CGameMapLocationBase : public CPanel {
public:
    // The cursor layer of the map's hover cursor.
    static constexpr std::int32_t kCursorLayer = 6;
    // The fade speed that a "Mouse Over Fade Time" of 0 stands for.
    static constexpr float kInstantFadeSpeed = 100000.0f;

    CGameMapLocationBase();
    ~CGameMapLocationBase() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    virtual std::string GetOverTexture() const { return overTexture; }
    virtual std::string GetContextString() const { return contextString; }
    virtual std::int32_t GetCursorType(const CGameMap* map) const;
    virtual void Zoom(bool fromTouch);
    virtual void Unzoom();
    virtual void ApplyFirstLoadDefaults();
    virtual void OnClicked() {}
    virtual bool CanHighlight() const { return true; }
    // Visibility and texture from the state flags.
    virtual void RefreshLook();
    virtual bool SetsHudContext() const { return false; }

    std::shared_ptr<CGameMap> GetMap() const { return map_.lock(); }
    bool IsCurrent() const { return current_; }
    void SetCurrent(bool current) { current_ = current; }
    bool IsActionAvailable() const { return actionAvailable_; }
    bool IsUnzoomed() const { return unzoomed_; }
    float GetHoverProgress() const { return hoverProgress_; }
    const std::shared_ptr<IGfxImage2D>& GetHoverImage() const { return hoverImage_; }
    const std::shared_ptr<IGfxImage2D>& GetYouAreHereMarker() const { return youAreHereMarker_; }
    const std::shared_ptr<IGfxImage2D>& GetActionMarker() const { return actionMarker_; }

    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void Update(float seconds) override;
    void UpdateGfxLayer(bool changed) override;
    void UpdateGfxVisibility() override;
    void UpdateGfxObjects() override;
    void OnTransformUpdated() override;
    void CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) override;
    void MouseClick(std::int32_t button, const vec2& position) override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;
    void OnGestureRecognized(const std::shared_ptr<CHierarchyObject>& widget, const SGestureEventInfo& event) override;

    std::string normalTexture;
    std::string greyTexture;
    std::string availableTexture;
    std::string overTexture;
    std::string lockedTexture;
    std::string contextString;
    vec2 actionAvailableOffset{};
    vec2 youAreHereOffset{};
    bool additiveOver = false;
    vec2 savedScale{};
    bool firstLoad = true;
    bool reachable = false;
    bool visited = false;
    bool revealed = false;
    bool locked = false;

protected:
    // Places the marker so that it keeps its screen size under the location's scale.
    void PlaceMarker(const std::shared_ptr<IGfxImage2D>& marker, const vec2& position) const;
    std::shared_ptr<IGfxImage2D> MakeMarker(bool visible);
    void SetupMarker(const std::shared_ptr<IGfxImage2D>& marker, const std::string& texture, const vec2& size);
    static void SetMarkerVisible(const std::shared_ptr<IGfxImage2D>& marker, bool visible);

    std::weak_ptr<CGameMap> map_;
    vec2 youAreHerePosition_{};
    vec2 actionPosition_{};
    bool current_ = false;
    bool actionAvailable_ = false;
    bool unzoomed_ = true;
    float hoverSpeed_ = 0.0f;
    float hoverProgress_ = 0.0f;
    std::shared_ptr<IGfxImage2D> hoverImage_;
    std::shared_ptr<IGfxImage2D> youAreHereMarker_;
    std::shared_ptr<IGfxImage2D> actionMarker_;

private:
    float HoverFadeSpeed(const CGameMap& map) const;
    void ApplyHoverTransform();
};

class CGameMapLocation : public CGameMapLocationBase, public IGameMapLocationTarget {
public:
    // "First enter location" in the flags word.
    static constexpr std::uint32_t kFirstEnterLocation = 0x200;

    CGameMapLocation();
    ~CGameMapLocation() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    virtual void OnEnterLocation();
    virtual void OnLeaveLocation();
    virtual std::shared_ptr<CHierarchyRoot> GetLocationRoot() const;
    virtual std::shared_ptr<CProject_Location> GetLocationReference() const;

    void Reveal();
    void Conceal();
    void MarkVisited();

    // The map actions.
    void SetLockedFlag(bool lock) override { locked = lock; }
    void MarkVisitedByScript() override;
    void EnterLocation() override { OnEnterLocation(); }
    void RecheckHint();
    void RefreshActionMarker();
    bool IsHintCheckPending() const { return hintCheckPending_; }
    void SetHintCheckPending(bool pending) { hintCheckPending_ = pending; }
    bool IsHintAvailable() const { return hintAvailable_; }
    bool IsFirstEnterPending() const { return (objectFlags_ & kFirstEnterLocation) != 0; }

    // The travel graph.
    void CollectSwitchers();
    std::shared_ptr<CHierarchySwitcher> FindSwitcherTo(const CGameMapLocation& other) const;
    void AddNeighbour(const std::shared_ptr<CGameMapLocation>& other);
    void RevealNeighbours(const std::vector<std::shared_ptr<CGameMapConnector>>& connectors);
    std::vector<std::shared_ptr<CGameMapLocation>>& Neighbours() { return neighbours_; }
    const std::vector<std::shared_ptr<CHierarchySwitcher>>& GetSwitchers() const { return switchers_; }

    void OnClicked() override;
    bool CanHighlight() const override { return reachable; }
    void RefreshLook() override;
    bool SetsHudContext() const override { return true; }
    void ApplyFirstLoadDefaults() override;
    void OnEnter() override;
    void Destroy() override;
    void OnLoaded() override;
    void MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CHierarchyObject>& next) override;

    reference_ptr<CProject_Location> locationReference;
    bool hasBackground = false;
    std::vector<reference_ptr<CWidget>> linkedWidgets;
    reference_ptr<CGameMapMacroLocation> macroLocation;
    reference_ptr<CHierarchyRoot> locationRoot;

private:
    // Finds the scene's root and connects its enter and leave; false while the scene is not loaded.
    bool ConnectLocationRoot();

    bool hintAvailable_ = false;
    bool hintFound_ = false;
    bool hintCheckPending_ = true;
    std::vector<std::shared_ptr<CGameMapLocation>> neighbours_;
    std::vector<std::shared_ptr<CHierarchySwitcher>> switchers_;
};

class CGameMapMacroLocation : public CGameMapLocationBase {
public:
    CGameMapMacroLocation();
    ~CGameMapMacroLocation() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // No duplicates.
    virtual void AddSubLocation(const std::shared_ptr<CGameMapLocation>& location);
    std::shared_ptr<CGameMapLocation> GetMainLocation() const { return mainLocation.Lock(); }
    const std::shared_ptr<IGfxImage2D>& GetSubLocationMarker() const { return subLocationMarker_; }

    std::string GetOverTexture() const override;
    std::string GetContextString() const override;
    std::int32_t GetCursorType(const CGameMap* map) const override;
    void ApplyFirstLoadDefaults() override;
    void OnClicked() override;
    void RefreshLook() override;
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void UpdateGfxLayer(bool changed) override;
    void UpdateGfxVisibility() override;
    void OnTransformUpdated() override;
    void MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CHierarchyObject>& next) override;

    std::string overNormalTexture;
    std::string overGreyTexture;
    std::string overAvailableTexture;
    std::string overLockedTexture;
    vec2 subLocationAvailableOffset{};
    reference_ptr<CGameMapLocation> mainLocation;
    std::string lockedContextString;
    bool subLocationAvailableVisible = false;
    std::vector<reference_ptr<CGameMapLocation>> connectedLocations;

private:
    vec2 subLocationPosition_{};
    bool subLocationAvailable_ = false;
    std::shared_ptr<IGfxImage2D> subLocationMarker_;
};

// The nearest ancestor that is a game map; empty without one.
std::shared_ptr<CGameMap> FindOwningGameMap(const CHierarchyObject& object);
// The project that owns the object's hierarchy, else the running project.
std::shared_ptr<CProject> FindOwningProject(const CHierarchyObject& object);
// The active profile's playing mode; mode 3 plays without the map's action markers.
inline constexpr std::int32_t kNoActiveProfile = -1;
inline constexpr std::int32_t kNoMapHelpMode = 3;
std::int32_t ActiveProfileMode();

} // namespace Velto
