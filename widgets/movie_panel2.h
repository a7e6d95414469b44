#pragma once
// CMoviePanel2: a panel that plays its movie with its own "Soundtrack" sound. While the
// soundtrack plays the music is stopped; when the movie stops or ends the soundtrack
// stops and the music fades back in over what was left of the soundtrack (at most
// 2.01 s). The "Fire Track Scenario" follows the soundtrack's clock, or its own clock
// when there is no soundtrack. "Fullscreen movie" keeps a 4:3 movie undistorted on a
// wide screen when the device asks for it ("clamp43v").
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <memory>
#include <string>

namespace Velto {

class CScenario;
class CSoundInstance;
class IAVSyncTimer;

class CMoviePanel2 : public CPanel {
public:
    static constexpr float kMaxMusicFadeIn = 2.01f;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Play() override;
    void Stop() override;
    void AnimationEnded() override;
    void ApplySizeToImage() override;
    void Update(float seconds) override;
    void OnActivate() override;
    void UpdateGfxVisibility() override;
    void Destroy() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;

    // Stops the soundtrack and gives the music back; also run by Stop and at the end.
    void StopSoundtrack();

    const std::shared_ptr<IAVSyncTimer>& GetSyncTimer() const { return timer_; }
    std::shared_ptr<CSoundInstance> GetSoundtrackSound() const { return soundtrackSound_.lock(); }
    std::shared_ptr<CScenario> GetFireTrackScenario() const;

private:
    bool avSync_ = true;
    bool fullscreenMovie_ = false;
    float timeOffset_ = 0.0f;
    reference_ptr<CScenario> fireTrackScenario_;
    std::string soundtrack_;
    std::shared_ptr<IAVSyncTimer> timer_;
    std::weak_ptr<CSoundInstance> soundtrackSound_;
};

} // namespace Velto
