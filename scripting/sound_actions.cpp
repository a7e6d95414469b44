/*
 * Plays and stops sounds, steers the music manager, and changes the ambient sounds and playlist of
 * a location, with one action class for each job. An Execute fetches its manager or location anew
 * on each run, gives up early when it is missing, and otherwise passes the action's fields on. The
 * play actions also remember what they started: each holds its last sound weakly, and the
 * unique-sound actions share one map from group id to the sound started last. RegisterMembers
 * exposes the fields to the editor and to loading by name and offset.
 */
#include "scripting/sound_actions.h"

#include "audio/music/music_manager.h"
#include "audio/music/project_music_playlist.h"
#include "audio/sound/sound_manager.h"
#include "audio/sound/sound_tree.h"
#include "core/kyve_interface.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_owner.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "scripting/targets/game_objects.h"

#include <algorithm>
#include <map>

namespace Velto {

VELTO_RTTI_CLASS(CPlaySoundAction, CActionLogic, "CPlaySoundAction", 0);
// The one class here with a reflected parent other than CActionLogic. Sound, pan, pitch and volume
// belong to that parent, so this class registers just its group id.
VELTO_RTTI_CLASS(CPlayUniqueSoundAction, CPlaySoundAction, "CPlayUniqueSoundAction", 0);
VELTO_RTTI_CLASS(CStopSoundAction, CActionLogic, "CStopSoundAction", 0);
VELTO_RTTI_CLASS(CStopSongAction, CActionLogic, "CStopSongAction", 0);
VELTO_RTTI_CLASS(CStopSongForTimeAction, CActionLogic, "CStopSongForTimeAction", 0);
VELTO_RTTI_CLASS(CSetMusicVolumeMultiplerAction, CActionLogic, "CSetMusicVolumeMultiplerAction", 0);
VELTO_RTTI_CLASS(CSetAmbientVolumeAction, CActionLogic, "CSetAmbientVolumeAction", 0);
VELTO_RTTI_CLASS(CForcePlaylistAction, CActionLogic, "CForcePlaylistAction", 0);
VELTO_RTTI_CLASS(CRefreshLocationPlaylistAction, CActionLogic, "CRefreshLocationPlaylistAction", 0);
VELTO_RTTI_CLASS(CSwapLocationPlaylistAction, CActionLogic, "CSwapLocationPlaylistAction", 0);
VELTO_RTTI_CLASS(CStartLocationAmbientsAction, CActionLogic, "CStartLocationAmbientsAction", 0);
VELTO_RTTI_CLASS(CStopLocationAmbientsAction, CActionLogic, "CStopLocationAmbientsAction", 0);

namespace {

const std::string kSilenceTime = "Silence time";
const std::string kPlaylist = "Playlist";
const std::string kLocation = "Location";
const std::string kForceNewTrack = "Force New Track";
const std::string kReplaceImmediately = "Replace Immediately";
// A file dialog filter: ";;" separates the choices, and each choice is a label with its patterns
// in brackets. The first offers both file kinds together.
const char* const kSoundFilter = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";

// Null when there is no engine core, or when the core has no sound manager. Each caller tests for
// it and returns false.
std::shared_ptr<CSoundManager> SoundManager() {
    IKyve* core = GetEngineCore();
    return core != nullptr ? core->GetSoundManager() : nullptr;
}

// The sound each unique-sound group started last; entries are replaced, never removed.
std::map<std::int32_t, std::weak_ptr<CSoundInstance>>& UniqueSounds() {
    // The pointers are weak, so the map keeps no sound alive; the entry of a sound that has been
    // released simply locks to null. The map is shared by all unique-sound actions in the program,
    // not kept per scene.
    static std::map<std::int32_t, std::weak_ptr<CSoundInstance>> groups;
    return groups;
}

// The returned interface pointer owns nothing. The object behind it is held by outHeld, so the
// caller's variable has to stay in scope for as long as the pointer is used. The result is null
// when the reference does not lead to a location.
ILocationTarget* ResolveLocation(const reference_ptr<CHierarchyObject>& reference,
                                 std::shared_ptr<CHierarchyObject>& outHeld) {
    outHeld = ResolveNamedClass(reference, kLocationClass);
    return AsScriptTarget<ILocationTarget>(outHeld, kLocationClass);
}

// Works from the inside out: the field is added, flagged as a file name, given the filter as its
// second text and marked as a sound file. Callers compare the result with null to learn whether
// the registration worked.
std::shared_ptr<CClassField> AddSoundNameField(const std::shared_ptr<CClassTypeInfo>& classInfo, const char* name,
                                               std::uint16_t offset) {
    // Chosen in the editor from the game's sound files; played (or stopped) by the name's ending.
    return MarkSoundFileField(SetFieldSecondText(
        ApplyFieldFlags(classInfo->AddField(CreateStringField("", name, offset)), kFieldFlagFileName), kSoundFilter));
}

} // namespace

// Play.

bool CPlaySoundAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CPlaySoundAction;
    CClassTypeInfo::BeginGroup("");
    bool ok = AddSoundNameField(classInfo, kSoundName, VELTO_FIELD_OFFSET(C, sound)) != nullptr;
    ok = classInfo->AddField(CreateFloatField("", kPanName, VELTO_FIELD_OFFSET(C, pan))) != nullptr && ok;
    ok = classInfo->AddField(CreateFloatField("", kPitchName, VELTO_FIELD_OFFSET(C, pitch))) != nullptr && ok;
    ok = classInfo->AddField(CreateFloatField("", kVolumeName, VELTO_FIELD_OFFSET(C, volume))) != nullptr && ok;
    return ok;
}

// True while the owning project has a switch pending or plays by itself, or while the hierarchy is
// finishing its animations. An action without such an owner is not suppressed by that test alone;
// the hierarchy is still asked. With neither, the sound plays.
bool CPlaySoundAction::IsPlayingSuppressed() const {
    if (const std::shared_ptr<CHierarchyObject> owner = GetHierarchyOwner()) {
        if (IHierarchyOwner* project = AsHierarchyOwner(owner.get());
            project != nullptr && (project->IsSwitchPending() || project->IsAutoPlaying()))
            return true;
    }
    const CHierarchy* hierarchy = GetOwningHierarchy();
    return hierarchy != nullptr && hierarchy->IsFinishingAnimations();
}

bool CPlaySoundAction::Execute() {
    const std::shared_ptr<CSoundManager> manager = SoundManager();
    if (!manager)
        return false;
    // A suppressed run answers true, the same as one that played, and leaves lastSound_ as it was.
    // False is kept for a missing sound manager.
    if (IsPlayingSuppressed())
        return true;
    const std::shared_ptr<CSoundInstance> started = PlaySoundByName(*manager, sound);
    // Stored even when nothing started, which clears the memory of the earlier sound. An earlier
    // sound that still plays is not ended here; it is just no longer tracked, so EndLastSound
    // reaches the newest one only.
    lastSound_ = started;
    if (started) {
        // Set on the instance after it has started and for this instance alone, so editing the
        // action's fields later does not change a sound already playing.
        started->SetVolume(volume);
        started->SetPitch(pitch);
        started->SetPan(pan);
    }
    return true;
}

// Can be called again without harm: the reset leaves nothing to lock, so a Destroy that follows an
// OnLeave ends nothing twice. A sound that is already gone is skipped.
void CPlaySoundAction::EndLastSound() {
    if (const std::shared_ptr<CSoundInstance> last = lastSound_.lock())
        last->ForceEnd();
    lastSound_.reset();
}

void CPlaySoundAction::OnLeave() {
    CActionLogic::OnLeave();
    EndLastSound();
}

void CPlaySoundAction::Destroy() {
    CActionLogic::Destroy();
    EndLastSound();
}

void CPlaySoundAction::OnNotification(const std::shared_ptr<CClassField>& field) {
    CActionLogic::OnNotification(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    if (name == kPanName)
        pan = std::clamp(pan, -1.0f, 1.0f);
    else if (name == kPitchName)
        pitch = std::clamp(pitch, 0.5f, 2.0f);
    else if (name == kVolumeName)
        volume = std::clamp(volume, 0.0f, 1.0f);
}

// Unique.

bool CPlayUniqueSoundAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return classInfo->AddField(CreateIntField("", kGroupIDName, VELTO_FIELD_OFFSET(CPlayUniqueSoundAction, groupId))) !=
           nullptr;
}

bool CPlayUniqueSoundAction::Execute() {
    // One sound per group, whichever action started it. If one action with group 3 is playing and
    // another with group 3 runs, the first sound is stopped and the entry then points to the
    // second. An unknown group id gets an empty entry here, which locks to null.
    std::weak_ptr<CSoundInstance>& entry = UniqueSounds()[groupId];
    if (const std::shared_ptr<CSoundInstance> previous = entry.lock())
        previous->Stop();
    // The previous sound has been stopped by now, whether or not the base run starts a new one.
    // The base run leaves its result in lastSound_, which is then stored for the group, so it has
    // to come before that assignment.
    const bool answer = CPlaySoundAction::Execute();
    // A suppressed run keeps whatever this action held before.
    UniqueSounds()[groupId] = lastSound_;
    return answer;
}

// Stop.

bool CStopSoundAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CStopSoundAction;
    CClassTypeInfo::BeginGroup("");
    bool ok = AddSoundNameField(classInfo, kSoundName, VELTO_FIELD_OFFSET(C, sound)) != nullptr;
    ok = classInfo->AddField(CreateBoolField("", kUseFadeName, VELTO_FIELD_OFFSET(C, useFade))) != nullptr && ok;
    return ok;
}

bool CStopSoundAction::Execute() {
    const std::shared_ptr<CSoundManager> manager = SoundManager();
    if (!manager)
        return false;
    // Stops by sound name, not through the action that started it, so no link between the two is
    // needed. The answer is true whether or not such a sound was playing.
    manager->StopSound(sound, useFade);
    return true;
}

// Music.

bool CStopSongAction::Execute() {
    const std::shared_ptr<CMusicManager> music = CMusicManager::GetInstance();
    if (!music)
        return false;
    music->StopSong();
    return true;
}

bool CStopSongForTimeAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return classInfo->AddField(CreateFloatField("", kSilenceTime,
                                                VELTO_FIELD_OFFSET(CStopSongForTimeAction, silenceTime))) != nullptr;
}

bool CStopSongForTimeAction::Execute() {
    const std::shared_ptr<CMusicManager> music = CMusicManager::GetInstance();
    if (!music)
        return false;
    // The time is handed on as entered; nothing is checked or converted on the way.
    music->StopSongForTime(silenceTime);
    return true;
}

bool CSetMusicVolumeMultiplerAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return classInfo->AddField(CreateFloatField("", kVolumeName,
                                                VELTO_FIELD_OFFSET(CSetMusicVolumeMultiplerAction, volume))) != nullptr;
}

bool CSetMusicVolumeMultiplerAction::Execute() {
    const std::shared_ptr<CMusicManager> music = CMusicManager::GetInstance();
    if (!music)
        return false;
    // Changes the music manager's multiplier and not a single song. The action does not put the
    // earlier value back; another run with a different volume has to do that.
    music->SetVolumeMultiplier(volume);
    return true;
}

bool CSetAmbientVolumeAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CSetAmbientVolumeAction;
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(CreateFloatField("", kVolumeName, VELTO_FIELD_OFFSET(C, volume))) != nullptr;
    ok = classInfo->AddField(CreateFloatField("", kFadeTimeName, VELTO_FIELD_OFFSET(C, fadeTime))) != nullptr && ok;
    return ok;
}

bool CSetAmbientVolumeAction::Execute() {
    const std::shared_ptr<CSoundManager> manager = SoundManager();
    if (!manager)
        return false;
    manager->SetAmbientLevel(volume, fadeTime);
    return true;
}

bool CForcePlaylistAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CForcePlaylistAction;
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(CreateReferenceField<CProject_MusicPlaylist>("", kPlaylistName,
                                                                               VELTO_FIELD_OFFSET(C, playlist))) !=
              nullptr;
    ok = classInfo->AddField(CreateBoolField("", kStopOnLocationLeaveName, VELTO_FIELD_OFFSET(C, stopOnLocationLeave))) !=
             nullptr &&
         ok;
    return ok;
}

bool CForcePlaylistAction::Execute() {
    const std::shared_ptr<CMusicManager> music = CMusicManager::GetInstance();
    const std::shared_ptr<CProject_MusicPlaylist> list = playlist.Lock();
    // Both are needed. An unset playlist, or one that no longer exists, returns false before the
    // music manager is touched, so the current music goes on.
    if (!music || !list)
        return false;
    // The list is forced first so that PlayNext moves on within it. In the other order the next
    // track would be chosen before the new list is in force.
    music->ForcePlaylist(list, stopOnLocationLeave);
    music->PlayNext();
    return true;
}

// Locations.

bool CRefreshLocationPlaylistAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    // Registered as a plain hierarchy object, so the field's type does not limit it to locations.
    // ResolveLocation tests the class when the action runs, and an object of another kind counts
    // as no location.
    return classInfo->AddField(CreateReferenceField<CHierarchyObject>(
               "", kLocation, VELTO_FIELD_OFFSET(CRefreshLocationPlaylistAction, location))) != nullptr;
}

bool CRefreshLocationPlaylistAction::Execute() {
    std::shared_ptr<CHierarchyObject> held;
    ILocationTarget* place = ResolveLocation(location, held);
    if (place == nullptr)
        return false;
    // The choice is left to the location, so this action passes no playlist;
    // CSwapLocationPlaylistAction is the one that gives it a new list.
    place->ChooseMusic();
    return true;
}

bool CSwapLocationPlaylistAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CSwapLocationPlaylistAction;
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(CreateReferenceField<CProject_MusicPlaylist>("", kPlaylist,
                                                                               VELTO_FIELD_OFFSET(C, playlist))) !=
              nullptr;
    ok = classInfo->AddField(CreateReferenceField<CHierarchyObject>("", kLocation, VELTO_FIELD_OFFSET(C, location))) !=
             nullptr &&
         ok;
    ok = classInfo->AddField(CreateBoolField("", kForceNewTrack, VELTO_FIELD_OFFSET(C, forceNewTrack))) != nullptr &&
         ok;
    ok = classInfo->AddField(CreateBoolField("", kReplaceImmediately, VELTO_FIELD_OFFSET(C, replaceImmediately))) !=
             nullptr &&
         ok;
    return ok;
}

bool CSwapLocationPlaylistAction::Execute() {
    // The music manager is only tested for here and not used: the change itself goes through the
    // location. Without a manager the run stops before the location is looked up.
    if (!CMusicManager::GetInstance())
        return false;
    std::shared_ptr<CHierarchyObject> held;
    ILocationTarget* place = ResolveLocation(location, held);
    // A missing location answers true, unlike in the refresh and ambient actions, which answer
    // false in the same case.
    if (place == nullptr)
        return true;
    // The playlist is locked without a test, so an unset or vanished one reaches the location as
    // null. This differs from CForcePlaylistAction, which stops at that point.
    place->SetLocationPlaylist(playlist.Lock(), forceNewTrack, replaceImmediately);
    return true;
}

bool CStartLocationAmbientsAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return classInfo->AddField(CreateReferenceField<CHierarchyObject>(
               "", kTargetName, VELTO_FIELD_OFFSET(CStartLocationAmbientsAction, target))) != nullptr;
}

bool CStartLocationAmbientsAction::Execute() {
    std::shared_ptr<CHierarchyObject> held;
    // The local variable "held" keeps the location alive until the function returns, which covers
    // the call through the bare pointer below.
    ILocationTarget* place = ResolveLocation(target, held);
    if (place == nullptr)
        return false;
    place->StartAmbientSounds();
    return true;
}

bool CStopLocationAmbientsAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CStopLocationAmbientsAction;
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(CreateReferenceField<CHierarchyObject>("", kTargetName, VELTO_FIELD_OFFSET(C, target))) !=
              nullptr;
    ok = classInfo->AddField(CreateBoolField("", kDestroySoundsName, VELTO_FIELD_OFFSET(C, destroySounds))) != nullptr &&
         ok;
    return ok;
}

bool CStopLocationAmbientsAction::Execute() {
    std::shared_ptr<CHierarchyObject> held;
    ILocationTarget* place = ResolveLocation(target, held);
    if (place == nullptr)
        return false;
    // The flag goes to the location unread, so what becomes of the stopped sounds is decided
    // there. The answer is true once a location was found, whether or not any ambient sound was
    // playing.
    place->StopAmbientSounds(destroySounds);
    return true;
}

} // namespace Velto
