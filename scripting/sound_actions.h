#pragma once
// Actions that play and stop sounds, steer the music, and start, stop and re-choose a
// location's ambient sounds and playlists. Each acts once and answers at once; none waits
// for what it started.
#include "reflection/reference_ptr.h"
#include "scripting/action_logic.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

class CProject_MusicPlaylist;
class CSoundInstance;

// Plays "Sound" with its own volume, pitch and pan, and ends the sound it started last
// when it leaves its scene or is destroyed. Starts nothing while a scene switch is
// pending, the hierarchy finishes its animations at once or the project auto-plays.
class CPlaySoundAction : public CActionLogic {
public:
    static constexpr const char* kSoundName = "Sound";
    static constexpr const char* kPanName = "Pan";
    static constexpr const char* kPitchName = "Pitch";
    static constexpr const char* kVolumeName = "Volume";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // False only without a sound manager.
    bool Execute() override;
    void OnLeave() override;
    void Destroy() override;
    // A changed "Pan", "Pitch" or "Volume" is clamped into its range.
    void OnNotification(const std::shared_ptr<CClassField>& field) override;

    std::shared_ptr<CSoundInstance> GetLastSound() const { return lastSound_.lock(); }

    std::string sound;
    float pan = 0.0f;
    float pitch = 1.0f;
    float volume = 1.0f;

protected:
    std::weak_ptr<CSoundInstance> lastSound_;

private:
    // Why a run plays nothing and still succeeds.
    bool IsPlayingSuppressed() const;
    void EndLastSound();
};

// Of the sounds started under one "Group ID", only the last keeps playing.
class CPlayUniqueSoundAction : public CPlaySoundAction {
public:
    static constexpr const char* kGroupIDName = "Group ID";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool Execute() override;

    std::int32_t groupId = 0;
};

class CStopSoundAction : public CActionLogic {
public:
    static constexpr const char* kSoundName = "Sound";
    static constexpr const char* kUseFadeName = "Use Fade";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Every playing instance of the sound, at once or through its fade-out.
    bool Execute() override;

    std::string sound;
    bool useFade = false;
};

class CStopSongAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;

    bool Execute() override;
};

// The song fades out and comes back after the silence.
class CStopSongForTimeAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool Execute() override;

    float silenceTime = 1.0f;
};

class CSetMusicVolumeMultiplerAction : public CActionLogic {
public:
    static constexpr const char* kVolumeName = "Volume";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool Execute() override;

    float volume = 1.0f;
};

// A "Fade Time" of 0 sets the ambient volume at once.
class CSetAmbientVolumeAction : public CActionLogic {
public:
    static constexpr const char* kVolumeName = "Volume";
    static constexpr const char* kFadeTimeName = "Fade Time";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool Execute() override;

    float volume = 1.0f;
    float fadeTime = 0.0f;
};

// Forces the playlist on the music manager and starts the music.
class CForcePlaylistAction : public CActionLogic {
public:
    static constexpr const char* kPlaylistName = "Playlist";
    static constexpr const char* kStopOnLocationLeaveName = "Stop On Location Leave";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool Execute() override;

    reference_ptr<CProject_MusicPlaylist> playlist;
    bool stopOnLocationLeave = false;
};

class CRefreshLocationPlaylistAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool Execute() override;

    reference_ptr<CHierarchyObject> location;
};

// Without a music manager false; a location that does not resolve is no failure.
class CSwapLocationPlaylistAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool Execute() override;

    reference_ptr<CProject_MusicPlaylist> playlist;
    reference_ptr<CHierarchyObject> location;
    bool forceNewTrack = false;
    bool replaceImmediately = false;
};

class CStartLocationAmbientsAction : public CActionLogic {
public:
    static constexpr const char* kTargetName = "Target";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool Execute() override;

    reference_ptr<CHierarchyObject> target;
};

class CStopLocationAmbientsAction : public CActionLogic {
public:
    static constexpr const char* kTargetName = "Target";
    static constexpr const char* kDestroySoundsName = "Destroy Sounds";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool Execute() override;

    reference_ptr<CHierarchyObject> target;
    bool destroySounds = false;
};

} // namespace Velto
