/*
 * Gives a location its sound while its hierarchy is entered. Entering saves the current volumes,
 * applies the location's own, runs the enter events, then picks music, starts the ambient sounds
 * and connects to the zoom scene; leaving disconnects, restores the saved volumes, runs the leave
 * events and stops the sound. The groups "Ambient Sounds" and "Playlists" are read anew at each
 * use, so a change in them counts from the next call on. The zoom handlers share one remembered
 * zoom content with the ambient sounds, and the managers may be absent, in which case their part
 * is skipped.
 */
#include "game/objects/location.h"

#include "audio/music/music_manager.h"
#include "audio/music/project_music_playlist.h"
#include "audio/sound/sound_manager.h"
#include "game/objects/ambient_sound.h"
#include "game/objects/game_audio.h"
#include "game/project/project.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/drop_down_list.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scene/zoom_peers.h"
#include "scripting/group_condition.h"

namespace Velto {

VELTO_RTTI_CLASS(CLocationPlaylist, CHierarchyObject, "CLocationPlaylist", 0);
VELTO_RTTI_CLASS(CLocation, CLogicObject, "CLocation", 0);

namespace {

constexpr const char* kMusicGroup = "Music";
const std::string kAmbientSounds = "Ambient Sounds";
const std::string kPlaylistCondition = "Playlist Condition";
const std::string kPlaylists = "Playlists";
const std::string kZoomOpened = "ZoomOpened";
const std::string kZoomClosed = "ZoomClosed";
const std::string kOnShowFirst = "OnShowFirst";
const std::string kOnHideLast = "OnHideLast";

// A valueless list entry of the action-list kind whose editor offers the class and its
// subclasses.
std::shared_ptr<CClassField> AddListField(const std::shared_ptr<CClassTypeInfo>& classInfo, const std::string& name,
                                          const char* className) {
    return SetFieldExtra(ApplyFieldFlags(classInfo->AddField(CreateValuelessField("", name)), kFieldFlagEditorKind1),
                         FindClassListProvider(className));
}

// The group is found through the field of that name in the object's class info, so the name must
// match the registered one exactly. The constants above serve both sides for that reason.
std::shared_ptr<CHierarchyObjectCollection> CollectGroup(const CHierarchyObject& object, const std::string& name) {
    return CHierarchyObject::CollectNamedGroup(object.GetSelf(), object.GetClassTypeInfo()->FindField(name));
}

std::shared_ptr<CHierarchyObject> FindOwnZoomScene(const CHierarchyObject& object) {
    return FindZoomSceneByHierarchy(object.GetOwningHierarchy(), false);
}

} // namespace

bool CLocationPlaylist::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CLocationPlaylist;
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(CreateReferenceField<CProject_MusicPlaylist>(
                  "", "Location Playlist", VELTO_FIELD_OFFSET(C, playlist))) != nullptr;
    ok = classInfo->AddField(CreateBoolField("", "Replace Immediately", VELTO_FIELD_OFFSET(C, replaceImmediately))) !=
             nullptr &&
         ok;
    ok = classInfo->AddField(CreateBoolField("", "Force New Track", VELTO_FIELD_OFFSET(C, forceNewTrack))) != nullptr &&
         ok;
    // The setting is one bit of objectFlags_, not a bool of its own, so the field needs the mask
    // as well as the offset. The constructor sets the bit, which makes "all" the default here,
    // while the location's own allConditionsMustBeTrue starts false.
    ok = SetFieldDescription(
             classInfo->AddField(CreateFlagField("", "All conditions must be true", VELTO_FIELD_OFFSET(C, objectFlags_),
                                                 kAllConditionsMustBeTrue)),
             "Indicates that all of the conditions must be true to fire the action.") != nullptr &&
         ok;
    return AddConditionGroupField(classInfo) != nullptr && ok;
}

CLocationPlaylist::CLocationPlaylist() { objectFlags_ |= kAllConditionsMustBeTrue; }

CLocationPlaylist::~CLocationPlaylist() = default;

bool CLocationPlaylist::Passes() { return CheckConditionGroup("Conditions", AreAllConditionsRequired() ? 1 : 0); }

bool CLocation::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CLocation;
    bool ok = ApplyFieldFlags(classInfo->AddField(CreateFloatField("", "Ambient Sounds Volume",
                                                                   VELTO_FIELD_OFFSET(C, ambientSoundsVolume))),
                              kFieldFlagReported) != nullptr;
    ok = ApplyFieldFlags(classInfo->AddField(CreateFloatField("", "Music Volume", VELTO_FIELD_OFFSET(C, musicVolume))),
                         kFieldFlagReported) != nullptr &&
         ok;
    ok = classInfo->AddField(CreateReferenceField<CProject_MusicPlaylist>(
             kMusicGroup, "Location Playlist", VELTO_FIELD_OFFSET(C, locationPlaylist))) != nullptr &&
         ok;
    ok = classInfo->AddField(CreateBoolField(kMusicGroup, "Replace Immediately",
                                             VELTO_FIELD_OFFSET(C, replaceImmediately))) != nullptr &&
         ok;
    ok = classInfo->AddField(CreateBoolField(kMusicGroup, "Force New Track", VELTO_FIELD_OFFSET(C, forceNewTrack))) !=
             nullptr &&
         ok;
    ok = AddListField(classInfo, kAmbientSounds, "CAmbientSound") != nullptr && ok;
    ok = AddListField(classInfo, kPlaylistCondition, "CCondition") != nullptr && ok;
    ok = classInfo->AddField(CreateBoolField("", "All conditions must be true",
                                             VELTO_FIELD_OFFSET(C, allConditionsMustBeTrue))) != nullptr &&
         ok;
    ok = AddListField(classInfo, kPlaylists, "CLocationPlaylist") != nullptr && ok;
    // BindZoomEvents connects the zoom scene's triggers to these functions by name, so they must
    // be registered under the same two constants.
    classInfo->AddFunction(MakeFunctionDef(kZoomOpened, &C::ZoomOpened));
    classInfo->AddFunction(MakeFunctionDef(kZoomClosed, &C::ZoomClosed));
    return ok;
}

CLocation::CLocation() = default;

CLocation::~CLocation() = default;

void CLocation::OnEnter() {
    if (const std::shared_ptr<CSoundManager> sound = GetGameSoundManager()) {
        // The level is saved even when the location sets none, because OnLeave restores it without
        // asking. With a level of 0.8 and ambientSoundsVolume 0.5, 0.8 is saved, the level moves
        // to 0.5 within a second and returns to 0.8 on leave. With ambientSoundsVolume 0 it stays
        // at 0.8, and leaving sets 0.8 again, which also undoes a change made in between.
        savedAmbientSoundsVolume_ = sound->GetAmbientLevel();
        if (ambientSoundsVolume != 0.0f)
            sound->SetAmbientLevel(ambientSoundsVolume, kVolumeFadeSeconds);
    }
    if (const std::shared_ptr<CMusicManager> music = GetGameMusicManager()) {
        savedMusicVolume_ = music->GetVolumeMultiplier();
        if (musicVolume != 0.0f)
            music->SetVolumeMultiplier(musicVolume);
    }
    // The enter events may delete the location.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    CLogicObject::OnEnter();
    // Runs after the enter events, so a playlist set by one of their actions, or a condition they
    // changed, already counts in the choice.
    StartPlaylists();
    BindZoomEvents();
}

void CLocation::OnLeave() {
    // Disconnected first, so the zoom scene's triggers no longer reach this location while the
    // leave events run.
    UnbindZoomEvents();
    if (const std::shared_ptr<CSoundManager> sound = GetGameSoundManager())
        sound->SetAmbientLevel(savedAmbientSoundsVolume_, kVolumeFadeSeconds);
    if (const std::shared_ptr<CMusicManager> music = GetGameMusicManager())
        music->SetVolumeMultiplier(savedMusicVolume_);
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    CLogicObject::OnLeave();
    // The music and the ambient sounds end only after the leave events, which therefore still run
    // with them in place.
    StopMusic();
}

void CLocation::ApplyDefaultProperties() { ApplyNoInputDefault(*this, "CLocation"); }

void CLocation::StartPlaylists() {
    ChooseMusic();
    StartAmbientSounds();
}

void CLocation::StopMusic() {
    StopAmbientSounds(false);
    if (const std::shared_ptr<CMusicManager> music = GetGameMusicManager())
        music->EndForcedPlaylist();
}

// The sounds are gathered into a local list first, so deleting them from the hierarchy does not
// disturb the loop, and each stays alive until the list goes. With destroy set but no owning
// hierarchy, nothing happens.
void CLocation::StopAmbientSounds(bool destroy) {
    std::vector<std::shared_ptr<CAmbientSound>> sounds;
    GetAmbientSounds(sounds);
    CHierarchy* hierarchy = GetOwningHierarchy();
    for (const auto& ambient : sounds) {
        if (!destroy)
            ambient->Stop();
        else if (hierarchy != nullptr)
            hierarchy->DeleteObjectByGuid(ambient->GetGuid());
    }
}

void CLocation::StartAmbientSounds() {
    std::vector<std::shared_ptr<CAmbientSound>> sounds;
    GetAmbientSounds(sounds);
    // Null when no zoom is open or its content has gone; otherwise a sound started now gets the
    // same content that ZoomOpened handed to the others.
    const std::shared_ptr<CHierarchyObject> zoomContent = zoomContent_.lock();
    for (const auto& ambient : sounds)
        ambient->Start(zoomContent);
}

void CLocation::SetLocationPlaylist(const std::shared_ptr<CProject_MusicPlaylist>& newPlaylist, bool newForceNewTrack,
                                    bool newReplaceImmediately) {
    // The playlist is stored in every case, while the two flags serve this call alone and leave
    // the location's own forceNewTrack and replaceImmediately as they were. A null playlist clears
    // the stored one, so the next ChooseMusic goes straight to the "Playlists" entries.
    locationPlaylist = newPlaylist;
    if (!newPlaylist || !newForceNewTrack)
        return;
    const std::shared_ptr<CMusicManager> music = GetGameMusicManager();
    if (!music)
        return;
    const std::shared_ptr<CProject> project = DynamicCast<CProject>(GetHierarchyOwner());
    CHierarchy* own = GetOwningHierarchy();
    // The location's hierarchy must be the very scene the project shows now, compared by pointer.
    // Without this test a script could start the music of a location the player is not in.
    if (!project || own == nullptr || project->GetCurrentScene().get() != own)
        return;
    music->PlayPlaylist(newPlaylist, newReplaceImmediately, newForceNewTrack);
    music->PlayNext();
}

void CLocation::GetAmbientSounds(std::vector<std::shared_ptr<CAmbientSound>>& outSounds) {
    const std::shared_ptr<CHierarchyObjectCollection> group = CollectGroup(*this, kAmbientSounds);
    // Members of other classes are skipped. The sounds are appended and the vector is not cleared,
    // so callers pass an empty one.
    for (const auto& member : group->GetObjects()) {
        if (std::shared_ptr<CAmbientSound> ambient = DynamicCast<CAmbientSound>(member))
            outSounds.push_back(std::move(ambient));
    }
}

void CLocation::ChooseMusic() {
    const std::shared_ptr<CMusicManager> music = GetGameMusicManager();
    if (!music)
        return;
    const std::shared_ptr<CProject_MusicPlaylist> own = locationPlaylist.Lock();
    // The location's own playlist comes before the entries: once it is set and its condition
    // holds, the "Playlists" group is not looked at.
    if (own && CheckConditionGroup(kPlaylistCondition, allConditionsMustBeTrue ? 1 : 0)) {
        music->PlayPlaylist(own, replaceImmediately, forceNewTrack);
        music->PlayNext();
        return;
    }
    const std::shared_ptr<CHierarchyObjectCollection> entries = CollectGroup(*this, kPlaylists);
    // The order in the group is the priority. If the first entry fails and the second and third
    // pass, the second plays and the third is not tested. When none passes, the music manager is
    // not called and goes on as it was.
    for (const auto& member : entries->GetObjects()) {
        const std::shared_ptr<CLocationPlaylist> entry = DynamicCast<CLocationPlaylist>(member);
        if (!entry || !entry->Passes())
            continue;
        music->PlayPlaylist(entry->playlist.Lock(), entry->replaceImmediately, entry->forceNewTrack);
        music->PlayNext();
        return;
    }
}

void CLocation::BindZoomEvents() {
    const std::shared_ptr<CHierarchyObject> scene = FindOwnZoomScene(*this);
    if (!scene)
        return;
    const auto self = std::static_pointer_cast<CRttiClass>(GetSelf());
    scene->ConnectTrigger(kOnShowFirst, self, kZoomOpened, false);
    // The target is this object and the handler a registered function name. UnbindZoomEvents must
    // name the same trigger, object and function for each pair, so a change here has to be
    // repeated there.
    scene->ConnectTrigger(kOnHideLast, self, kZoomClosed, false);
}

void CLocation::UnbindZoomEvents() {
    const std::shared_ptr<CHierarchyObject> scene = FindOwnZoomScene(*this);
    if (!scene)
        return;
    const auto self = std::static_pointer_cast<CRttiClass>(GetSelf());
    scene->DisconnectTrigger(kOnShowFirst, self, kZoomOpened);
    scene->DisconnectTrigger(kOnHideLast, self, kZoomClosed);
}

void CLocation::ZoomOpened() {
    // Kept as a weak pointer, so the location does not hold the zoom content alive after its scene
    // lets go of it.
    zoomContent_ = GetOpenZoomContent();
    UpdateAmbientSoundsForZoom();
}

void CLocation::ZoomClosed() {
    // Cleared before the update, because the update passes on whatever is remembered: the sounds
    // then receive null, which stands for no open zoom.
    zoomContent_.reset();
    UpdateAmbientSoundsForZoom();
}

void CLocation::UpdateAmbientSoundsForZoom() {
    std::vector<std::shared_ptr<CAmbientSound>> sounds;
    GetAmbientSounds(sounds);
    const std::shared_ptr<CHierarchyObject> zoomContent = zoomContent_.lock();
    for (const auto& ambient : sounds)
        ambient->OnZoomChanged(zoomContent);
}

} // namespace Velto
