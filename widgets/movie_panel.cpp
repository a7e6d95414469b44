/*
 * Ties a movie's playback to the music clock and its graphics to the panel's visibility. Play
 * builds a timer and gives it to the image before the base class starts the animation; Update then
 * reads the same timer to move the scenario. The two free helpers that switch graphics objects on
 * and off hold no state of their own and serve CMoviePanel2 as well.
 */
#include "widgets/movie_panel.h"

#include "audio/audio_device.h"
#include "audio/music/av_sync_timer.h"
#include "audio/music/music_manager.h"
#include "core/kyve_interface.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "scene/scenario.h"
#include "scene/scenario_ref.h"

namespace Velto {

VELTO_RTTI_CLASS(CMoviePanel, CPanel, "CMoviePanel", 0);

bool CanSyncMovieWithSound() {
    IKyve* core = GetEngineCore();
    if (core == nullptr)
        return false;
    const std::shared_ptr<IAudioDevice> device = core->GetAudioDevice();
    const std::shared_ptr<CMusicManager> music = core->GetMusicManager();
    return device && music && !music->IsDisabled() && !device->IsPaused();
}

void FollowVisibilityWithActivation(CHierarchyObject2D& panel) {
    const CHierarchy* hierarchy = panel.GetOwningHierarchy();
    // In an inactive hierarchy the objects are left as they are; OnActivate activates them later
    // if the panel is visible by then.
    if (hierarchy == nullptr || !hierarchy->IsActive())
        return;
    const bool visible = panel.IsVisible();
    for (const auto& object : panel.GetGfxObjects()) {
        if (visible)
            object->Activate();
        else
            object->Deactivate();
    }
}

void ActivateWhenVisible(CHierarchyObject2D& panel) {
    if (!panel.IsVisible())
        return;
    for (const auto& object : panel.GetGfxObjects())
        object->Activate();
}

bool CMoviePanel::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CMoviePanel;
    SetFieldThirdText(classInfo->AddField(CreateBoolField("", "AV Sync", VELTO_FIELD_OFFSET(C, avSync_))), "Graphics");
    SetFieldThirdText(classInfo->AddField(CreateFloatField("", "Time Offset", VELTO_FIELD_OFFSET(C, timeOffset_))),
                      "Graphics");
    classInfo->AddField(
        CreateScenarioRefField("", "Fire Track Scenario", VELTO_FIELD_OFFSET(C, fireTrackScenario_)));
    return true;
}

std::shared_ptr<CScenario> CMoviePanel::GetFireTrackScenario() const { return ResolveScenarioRef(fireTrackScenario_); }

void CMoviePanel::Play() {
    const std::shared_ptr<IGfxImage2D>& image = GetImage();
    // A movie that is already running keeps its clock: a second Play must not swap the time source
    // in the middle of playback.
    if (image && !image->IsPlaying() && avSync_) {
        if (CanSyncMovieWithSound()) {
            const auto timer = std::make_shared<CAVSyncTimer>(timeOffset_);
            image->SetTimeSource(timer);
            // Only a weak reference stays here, so the clock lives as long as the image holds it
            // and GetSyncTimer turns empty afterwards.
            timer_ = timer;
        }
        if (const std::shared_ptr<CScenario> scenario = GetFireTrackScenario())
            scenario->ComputeDuration();
    }
    // Comes last because it starts the image, which must already have its time source by then.
    CPanel::Play();
}

void CMoviePanel::Update(float seconds) {
    CPanel::Update(seconds);
    // Fetched after the base update, whose loop and end events may have stopped or dropped the
    // image.
    const std::shared_ptr<IGfxImage2D>& image = GetImage();
    if (!image || !image->IsPlaying() || !avSync_)
        return;
    const std::shared_ptr<CScenario> scenario = GetFireTrackScenario();
    // Without a living clock the scenario stays where it is.
    const std::shared_ptr<IAVSyncTimer> timer = timer_.lock();
    // A scenario that reached its end is no longer moved.
    if (scenario && timer && scenario->GetDuration() > scenario->GetTime())
        scenario->Seek(timer->GetTime());
}

void CMoviePanel::OnActivate() {
    // The 2D step would activate the movie whether or not the panel shows.
    CVisibleObject::OnActivate();
    ActivateWhenVisible(*this);
}

void CMoviePanel::UpdateGfxVisibility() {
    CPanel::UpdateGfxVisibility();
    FollowVisibilityWithActivation(*this);
}

} // namespace Velto
