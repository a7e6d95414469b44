#pragma once
// CMoviePanel: a panel whose movie follows the music stream. While "AV Sync" is on, Play
// hands the movie a clock over the music manager's current song (shifted by "Time
// Offset") and, every frame, moves the "Fire Track Scenario" to that clock so its keys
// fire at moments of the movie. The movie's graphics are active only while the panel
// is visible.
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <memory>

namespace Velto {

class CHierarchyObject2D;
class CScenario;
class IAVSyncTimer;

// A movie may follow sound: there is an audio device that is not interrupted and a
// music manager that is not disabled.
bool CanSyncMovieWithSound();
// Activates or deactivates every graphics object of the panel after its visibility,
// but only while its hierarchy is active.
void FollowVisibilityWithActivation(CHierarchyObject2D& panel);
// Activates every graphics object of a visible panel.
void ActivateWhenVisible(CHierarchyObject2D& panel);

class CMoviePanel : public CPanel {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Play() override;
    void Update(float seconds) override;
    void OnActivate() override;
    void UpdateGfxVisibility() override;

    // Empty until a synced play started; the movie element owns the clock.
    std::shared_ptr<IAVSyncTimer> GetSyncTimer() const { return timer_.lock(); }
    std::shared_ptr<CScenario> GetFireTrackScenario() const;

private:
    bool avSync_ = true;
    float timeOffset_ = 0.0f;
    reference_ptr<CScenario> fireTrackScenario_;
    std::weak_ptr<IAVSyncTimer> timer_;
};

} // namespace Velto
