/*
 * Runs background sounds as scene objects that hold at most one sound instance in playing_. Start
 * checks the conditions, then takes volume and pan through the virtual GetVolumeFor and GetPanFor,
 * which lets the close-up variant change the values without a Start of its own. OnZoomChanged
 * moves the held instance when the zoom content changes, while Stop and Destroy end it and let it
 * go. Loading and editing share the compatibility flag, which decides whether stored zoom values
 * are kept or overwritten.
 */
#include "game/objects/ambient_sound.h"

#include "audio/sound/sound_manager.h"
#include "audio/sound/sound_tree.h"
#include "game/objects/game_audio.h"
#include "game/zoom/zoom_content.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_owner.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "scripting/group_condition.h"

namespace Velto {

VELTO_RTTI_CLASS(CAmbientSound, CHierarchyObject, "CAmbientSound", 0);
VELTO_RTTI_CLASS(CZoomAmbientSound, CAmbientSound, "CZoomAmbientSound", 0);

namespace {

constexpr const char* kSoundFilter = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";
// OnNotification compares the changed field's name with these four, so registration and comparison
// must use the same constants.
const std::string kVolume = "Volume";
const std::string kPan = "Pan";
const std::string kZoomVolume = "Zoom volume";
const std::string kZoomPan = "Zoom pan";
const std::string kConditions = "Conditions";

// An object whose owner offers no owner hooks counts as having no switch pending.
bool IsSwitchPendingFor(const CHierarchyObject& object) {
    const std::shared_ptr<CHierarchyObject> owner = object.GetHierarchyOwner();
    IHierarchyOwner* hooks = AsHierarchyOwner(owner.get());
    return hooks != nullptr && hooks->IsSwitchPending();
}

} // namespace

bool CAmbientSound::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CAmbientSound;
    CClassTypeInfo::BeginGroup("");
    bool ok = MarkSoundFileField(SetFieldDescription(
                  SetFieldSecondText(ApplyFieldFlags(classInfo->AddField(CreateStringField(
                                                         "", "Sound", VELTO_FIELD_OFFSET(C, sound))),
                                                     kFieldFlagFileName),
                                     kSoundFilter),
                  "")) != nullptr;
    // The call stands before "&& ok", so one field that fails to register does not keep the later
    // ones from being added.
    ok = classInfo->AddField(CreateFloatField("", kPan, VELTO_FIELD_OFFSET(C, pan))) != nullptr && ok;
    ok = classInfo->AddField(CreateFloatField("", kZoomPan, VELTO_FIELD_OFFSET(C, zoomPan))) != nullptr && ok;
    ok = classInfo->AddField(CreateFloatField("", "Pitch", VELTO_FIELD_OFFSET(C, pitch))) != nullptr && ok;
    ok = classInfo->AddField(CreateFloatField("", kVolume, VELTO_FIELD_OFFSET(C, volume))) != nullptr && ok;
    ok = classInfo->AddField(CreateFloatField("", kZoomVolume, VELTO_FIELD_OFFSET(C, zoomVolume))) != nullptr && ok;
    ok = SetFieldDescription(
             classInfo->AddField(CreateFlagField("", "All conditions must be true", VELTO_FIELD_OFFSET(C, objectFlags_),
                                                 kAllConditionsMustBeTrue)),
             "Indicates that all of the conditions must be true to fire the action.") != nullptr &&
         ok;
    ok = ApplyFieldFlags(classInfo->AddField(
                             CreateFlagField("", "Compatibility", VELTO_FIELD_OFFSET(C, objectFlags_), kCompatibility)),
                         kFieldFlagReported) != nullptr &&
         ok;
    return AddConditionGroupField(classInfo) != nullptr && ok;
}

// A new object requires all its conditions and has compatibility on, so a load replaces its zoom
// values until the flag is cleared.
CAmbientSound::CAmbientSound() { objectFlags_ |= kAllConditionsMustBeTrue | kCompatibility; }

CAmbientSound::~CAmbientSound() = default;

bool CAmbientSound::Start(const std::shared_ptr<CHierarchyObject>& zoomContent) {
    const std::shared_ptr<CSoundManager> manager = GetGameSoundManager();
    if (!manager)
        return false;
    // Comes before the playing test: a sound that already plays gives false once its conditions
    // fail, but it is not ended here.
    if (!CheckConditionGroup(kConditions, AreAllConditionsRequired() ? 1 : 0))
        return false;
    // playing_ may still hold an instance that has finished; that one fails this test and is
    // replaced below.
    if (playing_ && playing_->IsPlaying())
        return true;
    if (IsSwitchPendingFor(*this))
        return true;
    const float startVolume = GetVolumeFor(zoomContent);
    if (startVolume <= 0.0f)
        return false;
    const float startPan = GetPanFor(zoomContent);
    playing_ = PlaySoundByName(*manager, sound);
    if (!playing_)
        return false;
    playing_->SetVolume(startVolume);
    playing_->SetPitch(pitch);
    playing_->SetPan(startPan);
    return true;
}

void CAmbientSound::OnZoomChanged(const std::shared_ptr<CHierarchyObject>& zoomContent) {
    if (!playing_)
        return;
    // Nothing is started or ended here: with a target of 0 the instance stays held, so a later
    // change can raise it again.
    playing_->FadeVolume(zoomContent ? zoomVolume : volume, kZoomFadeSeconds);
    playing_->MovePan(zoomContent ? zoomPan : pan, kZoomFadeSeconds);
}

bool CAmbientSound::Stop() {
    if (!playing_)
        return false;
    // Dropped first: ending the sound may reach back into this object.
    const std::shared_ptr<CSoundInstance> ending = std::move(playing_);
    ending->ForceEnd();
    return true;
}

float CAmbientSound::GetVolumeFor(const std::shared_ptr<CHierarchyObject>& zoomContent) const {
    return zoomContent ? zoomVolume : volume;
}

float CAmbientSound::GetPanFor(const std::shared_ptr<CHierarchyObject>& zoomContent) const {
    return zoomContent ? zoomPan : pan;
}

void CAmbientSound::Destroy() {
    CHierarchyObject::Destroy();
    Stop();
}

void CAmbientSound::OnLoaded() {
    CHierarchyObject::OnLoaded();
    // With volume 0.8 and a stored zoom volume of 0.3, the flag makes both 0.8; without it the 0.3
    // is kept.
    if (IsCompatibility()) {
        zoomVolume = volume;
        zoomPan = pan;
    }
}

void CAmbientSound::OnNotification(const std::shared_ptr<CClassField>& field) {
    CHierarchyObject::OnNotification(field);
    const CHierarchy* hierarchy = GetOwningHierarchy();
    if (!field || hierarchy == nullptr || !hierarchy->IsEditorMode())
        return;
    const std::string& name = field->GetName();
    // Once the flag is cleared and saved, the next load no longer overwrites the zoom values.
    if (name == kVolume || name == kZoomVolume || name == kPan || name == kZoomPan)
        objectFlags_ &= ~kCompatibility;
}

bool CZoomAmbientSound::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return SetFieldDescription(classInfo->AddField(CreateReferenceField<CZoomContent>(
                                   "", "Zoom content", VELTO_FIELD_OFFSET(CZoomAmbientSound, zoomContentRef))),
                               "First level zoom content in which this sound will use 'Zoom volume'") != nullptr;
}

CZoomAmbientSound::~CZoomAmbientSound() = default;

// An empty content, or a reference that does not resolve, gives false, so the sound then uses its
// normal values.
bool CZoomAmbientSound::IsOwnZoom(const std::shared_ptr<CHierarchyObject>& zoomContent) const {
    if (!zoomContent)
        return false;
    const std::shared_ptr<CZoomContent> own = zoomContentRef.Lock();
    return own != nullptr && std::static_pointer_cast<CHierarchyObject>(own) == zoomContent;
}

float CZoomAmbientSound::GetVolumeFor(const std::shared_ptr<CHierarchyObject>& zoomContent) const {
    return IsOwnZoom(zoomContent) ? zoomVolume : volume;
}

float CZoomAmbientSound::GetPanFor(const std::shared_ptr<CHierarchyObject>& zoomContent) const {
    return IsOwnZoom(zoomContent) ? zoomPan : pan;
}

// With volume 0 and zoom volume 0.6, opening the named close-up starts the sound and fades it from
// 0 to 0.6 in half a second. Closing it gives a target of 0, which ends the sound at once without
// a fade.
void CZoomAmbientSound::OnZoomChanged(const std::shared_ptr<CHierarchyObject>& zoomContent) {
    const float target = GetVolumeFor(zoomContent);
    if (playing_ && playing_->IsPlaying()) {
        if (target > 0.0f) {
            playing_->FadeVolume(target, kZoomFadeSeconds);
            playing_->MovePan(GetPanFor(zoomContent), kZoomFadeSeconds);
        } else {
            Stop();
        }
        return;
    }
    if (target <= 0.0f)
        return;
    Start(zoomContent);
    // The instance is tested, not Start's result, which is also true when a pending switch kept
    // the sound from playing. Start has set the full volume and the pan, so only the volume is
    // reset and faded in.
    if (playing_) {
        playing_->SetVolume(0.0f);
        playing_->FadeVolume(target, kZoomFadeSeconds);
    }
}

} // namespace Velto
