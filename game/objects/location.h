#pragma once
// CLocation: the logic object every location scene carries. Entering its hierarchy sets the
// location's sound and music volumes, fires its enter events, chooses and starts its music
// playlist by conditions, starts its ambient sounds and follows the location's zoom scene so
// the ambient sounds move to their close-up values; leaving undoes it. CLocationPlaylist is
// one conditional playlist choice in the location's "Playlists" group.
#include "game/objects/logic_object.h"
#include "reflection/reference_ptr.h"
#include "scripting/targets/game_objects.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Velto {

class CAmbientSound;
class CProject_MusicPlaylist;

class CLocationPlaylist : public CHierarchyObject {
public:
    static constexpr std::uint32_t kAllConditionsMustBeTrue = 0x20000000;

    CLocationPlaylist();
    ~CLocationPlaylist() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool AreAllConditionsRequired() const { return (objectFlags_ & kAllConditionsMustBeTrue) != 0; }
    void SetAllConditionsRequired(bool on) {
        objectFlags_ = on ? (objectFlags_ | kAllConditionsMustBeTrue) : (objectFlags_ & ~kAllConditionsMustBeTrue);
    }
    // Its "Conditions" group holds (an empty group does).
    bool Passes();

    reference_ptr<CProject_MusicPlaylist> playlist;
    bool forceNewTrack = false;
    bool replaceImmediately = false;
};

// The scripts reach its ambient sounds and playlists through ILocationTarget.
class CLocation : public CLogicObject, public ILocationTarget {
public:
    // Seconds of the sound-volume move on enter and leave.
    static constexpr float kVolumeFadeSeconds = 1.0f;

    CLocation();
    ~CLocation() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The music, then the ambient sounds.
    virtual void StartPlaylists();
    // The ambient sounds stop; a temporary playlist that ends with its location ends.
    virtual void StopMusic();
    // With destroy the sound objects are deleted from the hierarchy instead.
    void StopAmbientSounds(bool destroy) override;
    // Each with the remembered zoom content.
    void StartAmbientSounds() override;
    // Plays the playlist at once only with forceNewTrack while this location is the
    // project's current scene; otherwise it takes effect at the next enter.
    void SetLocationPlaylist(const std::shared_ptr<CProject_MusicPlaylist>& newPlaylist, bool forceNewTrack,
                             bool replaceImmediately) override;
    // The "Ambient Sounds" members that are ambient sounds, in group order.
    virtual void GetAmbientSounds(std::vector<std::shared_ptr<CAmbientSound>>& outSounds);

    void OnEnter() override;
    void OnLeave() override;
    // A plain location starts transparent to input; subclasses keep the panel default.
    void ApplyDefaultProperties() override;

    // The location's own playlist when its "Playlist Condition" holds, else the first
    // "Playlists" entry that passes; nothing when none does.
    void ChooseMusic() override;
    // "OnShowFirst" and "OnHideLast" of the location's zoom scene to "ZoomOpened" and
    // "ZoomClosed"; nothing when the hierarchy has no zoom scene.
    void BindZoomEvents();
    void UnbindZoomEvents();
    void ZoomOpened();
    void ZoomClosed();
    void UpdateAmbientSoundsForZoom();

    std::shared_ptr<CHierarchyObject> GetRememberedZoomContent() const { return zoomContent_.lock(); }
    float GetSavedAmbientSoundsVolume() const { return savedAmbientSoundsVolume_; }
    float GetSavedMusicVolume() const { return savedMusicVolume_; }

    reference_ptr<CProject_MusicPlaylist> locationPlaylist;
    bool forceNewTrack = false;
    bool replaceImmediately = false;
    bool allConditionsMustBeTrue = false;
    // 0 keeps the volume in place.
    float ambientSoundsVolume = 0.0f;
    float musicVolume = 0.0f;

private:
    std::weak_ptr<CHierarchyObject> zoomContent_;
    float savedAmbientSoundsVolume_ = 1.0f;
    float savedMusicVolume_ = 1.0f;
};

} // namespace Velto
