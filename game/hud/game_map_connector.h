#pragma once
// CGameMapConnector: the drawn link between two map locations (a road on the map). It tells
// the travel graph whether the player can pass from one end to the other, one way or both,
// and can show a marker pointing out a reachable place not yet visited next to a visited one.
// Its lock is set by scripts and kept with the saved game.
#include "core/math_types.h"
#include "reflection/reference_ptr.h"
#include "scripting/targets/hud_targets.h"
#include "widgets/panel.h"

#include <memory>

namespace Velto {

class CGameMap;
class CGameMapLocation;
class IGfxImage2D;

class CGameMapConnector : public CPanel, public IGameMapConnectorTarget {
public:
    CGameMapConnector();
    ~CGameMapConnector() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    std::shared_ptr<CGameMapLocation> GetStartLocation() const;
    std::shared_ptr<CGameMapLocation> GetEndLocation() const;
    bool CanPassForward() const;
    bool CanPassBackward() const;
    bool IsLocked() const { return locked; }
    void SetLocked(bool lock) { locked = lock; }
    void SetLockedFlag(bool lock) override { locked = lock; }
    bool IsMarkerShown() const { return markerShown_; }
    const std::shared_ptr<IGfxImage2D>& GetMarker() const { return marker_; }

    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void Update(float seconds) override;
    void Render() override;
    void UpdateGfxVisibility() override;
    void OnTransformUpdated() override;

    reference_ptr<CGameMapLocation> startLocation;
    reference_ptr<CGameMapLocation> endLocation;
    bool oneWay = false;
    bool showAvailableLocation = false;
    vec2 locationAvailableOffset{};
    bool firstLoad = true;
    // Saved with the game, so a road closed by a script stays closed after a reload.
    bool locked = false;

private:
    std::weak_ptr<CGameMap> map_;
    bool markerShown_ = false;
    std::shared_ptr<IGfxImage2D> marker_;
};

} // namespace Velto
