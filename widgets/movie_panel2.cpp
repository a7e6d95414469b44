/*
 * Plays a movie together with its own sound and hands the audio back to the music afterwards. Play
 * stops the music, starts the soundtrack and builds a timer over it; Update moves the scenario to
 * that timer. Stop and AnimationEnded both go through StopSoundtrack, which undoes this and drops
 * the timer. Whether timer_ is set decides who drives the scenario: Update when it is, the
 * scenario's own playback when it is not. Sizing is separate and may narrow the picture inside the
 * panel.
 */
#include "widgets/movie_panel2.h"

#include "audio/music/music_manager.h"
#include "audio/sound/sound_manager.h"
#include "audio/sound/sound_tree.h"
#include "audio/sound_low.h"
#include "core/kyve_interface.h"
#include "core/platform_helpers.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy_owner.h"
#include "hierarchy/matrix4.h"
#include "io/load_info.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "scene/scenario.h"
#include "scene/scenario_ref.h"
#include "widgets/av_sync_timer2.h"
#include "widgets/movie_panel.h"

#include <algorithm>
#include <vector>

namespace Velto {

VELTO_RTTI_CLASS(CMoviePanel2, CPanel, "CMoviePanel2", 0);

namespace {

// The platform whose music must stop at once, without its fade.
constexpr std::int32_t kPlatformStopMusicNow = 2;

// Returns the first voice only while it plays or is paused. A finished voice gives null, so
// StopSoundtrack falls back to the longest fade instead of computing one from a stale position.
std::shared_ptr<ISoundLow> FirstVoiceOf(CSoundInstance& sound) {
    std::vector<std::shared_ptr<ISoundLow>> voices;
    sound.CollectSounds(voices);
    if (voices.empty() || !voices.front())
        return nullptr;
    const std::shared_ptr<ISoundLow>& voice = voices.front();
    return voice->IsPlaying() || voice->IsPaused() ? voice : nullptr;
}

} // namespace

bool CMoviePanel2::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CMoviePanel2;
    SetFieldThirdText(classInfo->AddField(CreateBoolField("", "AV Sync", VELTO_FIELD_OFFSET(C, avSync_))), "Graphics");
    SetFieldThirdText(classInfo->AddField(CreateFloatField("", "Time Offset", VELTO_FIELD_OFFSET(C, timeOffset_))),
                      "Graphics");
    SetFieldThirdText(
        classInfo->AddField(CreateBoolField("", "Fullscreen movie", VELTO_FIELD_OFFSET(C, fullscreenMovie_))),
        "Graphics");
    classInfo->AddField(
        CreateScenarioRefField("", "Fire Track Scenario", VELTO_FIELD_OFFSET(C, fireTrackScenario_)));
    SetFieldDescription(
        ApplyFieldFlags(classInfo->AddField(CreateStringField("", "Soundtrack", VELTO_FIELD_OFFSET(C, soundtrack_))),
                        kFieldFlagFileName),
        "Soundtrack which movie will be synchronized with");
    return true;
}

std::shared_ptr<CScenario> CMoviePanel2::GetFireTrackScenario() const {
    return ResolveScenarioRef(fireTrackScenario_);
}

void CMoviePanel2::Play() {
    const std::shared_ptr<IGfxImage2D>& image = GetImage();
    if (image && !image->IsPlaying()) {
        IKyve* core = GetEngineCore();
        if (avSync_ && !soundtrack_.empty() && core != nullptr && CanSyncMovieWithSound()) {
            const std::shared_ptr<CMusicManager> music = core->GetMusicManager();
            if (core->GetPlatformIndex() == kPlatformStopMusicNow)
                music->StopSongNow();
            else
                music->StopSong();
            std::shared_ptr<CSoundInstance> sound;
            const std::shared_ptr<CSoundManager> sounds = core->GetSoundManager();
            // The name comes from projects and saved games: only the game's own files.
            if (sounds && IsSafeRelativePath(soundtrack_))
                sound = sounds->PlaySound(soundtrack_);
            // Held weakly, so the panel does not prolong the sound; it is empty when the
            // soundtrack could not be started, and then no timer is made either.
            soundtrackSound_ = sound;
            if (sound)
                timer_ = std::make_shared<CAVSyncTimer2>(timeOffset_, sound);
        }
        if (const std::shared_ptr<CScenario> scenario = GetFireTrackScenario()) {
            scenario->ComputeDuration();
            // Rewound on each new start, because a replayed movie begins at frame 0 and the
            // scenario has to begin with it.
            scenario->ResetToStart();
            if (!timer_)
                scenario->Play();
        }
    }
    CPanel::Play();
}

void CMoviePanel2::StopSoundtrack() {
    float fade = kMaxMusicFadeIn;
    IKyve* core = GetEngineCore();
    if (const std::shared_ptr<CSoundInstance> sound = soundtrackSound_.lock()) {
        // The fade lasts as long as the soundtrack had left, up to the limit: stopped at 58.5 s of
        // 60 s it takes 1.5 s, stopped at 10 s it takes 2.01 s.
        if (const std::shared_ptr<ISoundLow> voice = FirstVoiceOf(*sound))
            fade = std::min(voice->GetDuration() - voice->GetPosition(), kMaxMusicFadeIn);
        if (const std::shared_ptr<CSoundManager> sounds = core ? core->GetSoundManager() : nullptr)
            sounds->StopSound(soundtrack_, false);
    }
    soundtrackSound_.reset();
    if (const std::shared_ptr<CMusicManager> music = core ? core->GetMusicManager() : nullptr) {
        music->SetFadeInTime(fade);
        music->PlayNext();
    }
    // Has to run before timer_ is reset: a null timer here means that Play started the scenario on
    // its own clock, so it must be stopped. With a timer it was only moved by Update and simply
    // stays put.
    if (const std::shared_ptr<CScenario> scenario = GetFireTrackScenario(); scenario && !timer_)
        scenario->Stop();
    timer_.reset();
}

void CMoviePanel2::Stop() {
    // Asked before the base class stops the image, since afterwards IsPlaying would be false and
    // the soundtrack would run on. The check also keeps a Stop on an idle panel from starting the
    // next song.
    if (IsPlaying())
        StopSoundtrack();
    CPanel::Stop();
}

void CMoviePanel2::AnimationEnded() {
    // Stopping the scenario or the base class's end events may release the last outside reference
    // to this panel; the lock keeps it alive until the method returns.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    StopSoundtrack();
    CPanel::AnimationEnded();
}

void CMoviePanel2::Update(float seconds) {
    CPanel::Update(seconds);
    const std::shared_ptr<IGfxImage2D>& image = GetImage();
    // avSync_ needs no check here, because timer_ is set only by a synced Play.
    if (!image || !image->IsPlaying() || !timer_)
        return;
    const std::shared_ptr<CScenario> scenario = GetFireTrackScenario();
    if (!scenario)
        return;
    const float t = timer_->GetTime();
    // The second test allows a last step past the end. With a duration of 10 s, a scenario at 9.9
    // s and a clock at 10.3 s, the first test fails but the second still lets the keys between 9.9
    // and 10 be reached. Once the scenario is at its end too, it is left alone.
    if (t <= scenario->GetDuration() || scenario->GetDuration() > scenario->GetTime()) {
        scenario->Seek(t);
        scenario->ApplyTracksAt(t);
    }
}

void CMoviePanel2::ApplySizeToImage() {
    const std::shared_ptr<IGfxImage2D>& image = GetImage();
    if (!image)
        return;
    const float width = GetWidth();
    const float height = GetHeight();
    IKyve* core = GetEngineCore();
    const std::shared_ptr<ILoadInfo> loadInfo = fullscreenMovie_ && core ? core->GetLoadInfo() : nullptr;
    if (loadInfo && loadInfo->IsLoaded() && loadInfo->IsClamp43V()) {
        // The default has a 4:3 ratio, so without a hierarchy owner to overwrite it the picture
        // keeps the panel's full width.
        vec2 native{1024.0f, 768.0f};
        if (IHierarchyOwner* owner = AsHierarchyOwner(GetHierarchyOwner().get()))
            owner->GetSceneNativeResolution(native);
        if (native.x > 0.0f && native.y > 0.0f) {
            // A 4:3 picture at the panel's height, centred.
            const float shown = width / (native.x / native.y) * 4.0f / 3.0f;
            // Dividing by the scene's aspect and multiplying by 4/3 undoes the widening. A panel
            // 1920 wide in a 1920x1080 scene gives 1920 / 1.778 * 4 / 3 = 1440, and the
            // translation below moves it right by (1920 - 1440) / 2 = 240.
            image->SetSize(shown, height);
            image->SetMatrix(Matrix4::MakeTranslation(vec3{(width - shown) * 0.5f, 0.0f, 0.0f}));
            return;
        }
    }
    image->SetSize(width, height);
    // Clears the centring shift that an earlier call may have left, for example after "Fullscreen
    // movie" was switched off.
    image->SetMatrix(Matrix4::Identity());
}

void CMoviePanel2::OnNotification(const std::shared_ptr<CClassField>& field) {
    CPanel::OnNotification(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    // The panel's own steps size the image to the panel; the movie may want less.
    if (name == "Width" || name == "Height" || name == "Texture Name" || name == "Fullscreen movie")
        ApplySizeToImage();
}

void CMoviePanel2::OnActivate() {
    // Calls CVisibleObject directly, passing over the classes between, so that the graphics of a
    // hidden panel are not activated.
    CVisibleObject::OnActivate();
    ActivateWhenVisible(*this);
}

void CMoviePanel2::UpdateGfxVisibility() {
    CPanel::UpdateGfxVisibility();
    FollowVisibilityWithActivation(*this);
}

void CMoviePanel2::Destroy() {
    CPanel::Destroy();
    timer_.reset();
}

} // namespace Velto
