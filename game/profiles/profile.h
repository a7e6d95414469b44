#pragma once
// A player profile: what the game remembers about one player apart from the saved
// scenes, and the XML file it lives in with its checksum and backup copy.
#include "scripting/targets/project_targets.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CProfileManager;
class CRttiClass;
class IStreamReader;

// Contents are 0 (main game), 1 (bonus chapter) and 2 (extras); progress, game-started flags
// and played times are kept for 0 and 1 only.
class IProfile : public IProfileTarget {
public:
    virtual ~IProfile() = default;

    virtual std::string GetName() const = 0;
    virtual float GetSoundVolume() const = 0;
    virtual float GetMusicVolume() const = 0;
    virtual float GetVoiceoversVolume() const = 0;
    virtual bool IsCustomCursor() const = 0;
    virtual std::int32_t GetDifficulty() const = 0;
    virtual void SetSoundVolume(float volume) = 0;
    virtual void SetMusicVolume(float volume) = 0;
    virtual void SetVoiceoversVolume(float volume) = 0;
    virtual void SetCustomCursor(bool on) = 0;
    // A change tells the monitors and reports "difficultychanged".
    virtual void SetDifficulty(std::int32_t difficulty) = 0;
    virtual std::string GetSaveName(std::int32_t content) const = 0;
    virtual std::string GetSaveBackupName(std::int32_t content) const = 0;
    virtual bool IsCorrupted() const = 0;
    virtual std::int32_t GetProgress(std::int32_t content) const = 0;
    // The new value; 0 and no change for a content without a counter.
    virtual std::int32_t IncrementProgress(std::int32_t content) = 0;
    // A change tells the monitors.
    virtual void SetGameStarted(std::int32_t content) = 0;
    virtual void ClearGameStarted(std::int32_t content) = 0;
    virtual bool IsGameStarted(std::int32_t content) const = 0;
    virtual bool IsCEContentEnabled() const = 0;
    virtual bool IsExtrasEnabled() const = 0;
    // Unlocks stay on.
    virtual void EnableCEContent() = 0;
    virtual void EnableExtras() = 0;
    virtual bool IsCEContentNotifyShown() const = 0;
    virtual void SetCEContentNotifyShown() = 0;
    // A change reports "voiceoversenabledchanged".
    virtual void SetVoiceoversEnabled(bool on) = 0;
    virtual bool IsVoiceoversEnabled() const = 0;
    virtual void SetTutorialEnabled(bool on) = 0;
    virtual bool IsTutorialEnabled() const = 0;
    // A change reports "lefthandedmodechanged".
    virtual void SetLeftHandedMode(bool on) = 0;
    virtual bool IsLeftHandedMode() const = 0;
    virtual std::int32_t GetPlayedTime(std::int32_t content) const = 0;
    virtual void SetPlayedTime(std::int32_t content, std::int32_t time) = 0;
    // The objective is read by its "Description", "Use in live tile" and
    // "Associated live tile graphic" properties.
    virtual void AddLastObjective(const std::shared_ptr<CRttiClass>& objective) = 0;
    virtual void RemoveLastObjective(const std::shared_ptr<CRttiClass>& objective) = 0;
};

// What LoadFromFiles found.
enum class EProfileLoad {
    Loaded,
    LoadedFromBackup,
    // In the list with the values last read, but never to be made active.
    Corrupted,
    // Neither file could be opened.
    Absent,
};

class CProfile : public IProfile {
public:
    // The volumes start at the project's "Default sound volume" when the manager knows a
    // project. A negative save index: the profile has no saved games.
    explicit CProfile(std::string name = std::string(), std::int32_t saveIndex = -1,
                      const std::shared_ptr<CProfileManager>& manager = nullptr);

    std::string GetName() const override { return name_; }
    // The name itself, for callers that compare it every frame.
    const std::string& Name() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }
    float GetSoundVolume() const override { return soundVolume_; }
    float GetMusicVolume() const override { return musicVolume_; }
    float GetVoiceoversVolume() const override { return voiceoversVolume_; }
    bool IsCustomCursor() const override { return customCursor_; }
    std::int32_t GetDifficulty() const override { return difficulty_; }
    void SetSoundVolume(float volume) override { soundVolume_ = volume; }
    void SetMusicVolume(float volume) override { musicVolume_ = volume; }
    void SetVoiceoversVolume(float volume) override { voiceoversVolume_ = volume; }
    void SetCustomCursor(bool on) override { customCursor_ = on; }
    void SetDifficulty(std::int32_t difficulty) override;
    // "Save_", "SaveCE_" (content 1) or "SaveExtras_" (content 2), then the save index with at
    // least two digits; empty without a save index.
    std::string GetSaveName(std::int32_t content) const override;
    // The save name followed by "_bak" ("_bak" alone without a save index).
    std::string GetSaveBackupName(std::int32_t content) const override;
    bool IsCorrupted() const override { return corrupted_; }
    std::int32_t GetProgress(std::int32_t content) const override;
    std::int32_t IncrementProgress(std::int32_t content) override;
    void SetGameStarted(std::int32_t content) override;
    void ClearGameStarted(std::int32_t content) override;
    bool IsGameStarted(std::int32_t content) const override;
    bool IsCEContentEnabled() const override { return ceContentEnabled_; }
    bool IsExtrasEnabled() const override { return extrasEnabled_; }
    void EnableCEContent() override { ceContentEnabled_ = true; }
    void EnableExtras() override { extrasEnabled_ = true; }
    bool IsCEContentNotifyShown() const override { return ceContentNotifyShown_; }
    void SetCEContentNotifyShown() override { ceContentNotifyShown_ = true; }
    void SetVoiceoversEnabled(bool on) override;
    bool IsVoiceoversEnabled() const override { return voiceoversEnabled_; }
    void SetTutorialEnabled(bool on) override { tutorialEnabled_ = on; }
    bool IsTutorialEnabled() const override { return tutorialEnabled_; }
    void SetLeftHandedMode(bool on) override;
    bool IsLeftHandedMode() const override { return leftHandedMode_; }
    std::int32_t GetPlayedTime(std::int32_t content) const override;
    void SetPlayedTime(std::int32_t content, std::int32_t time) override;
    void AddLastObjective(const std::shared_ptr<CRttiClass>& objective) override;
    void RemoveLastObjective(const std::shared_ptr<CRttiClass>& objective) override;
    const std::vector<std::string>& GetLastObjectives() const { return lastObjectives_; }

    // The project's play-time counters are milliseconds; the profile stores them as they come.
    std::uint32_t GetPlayTime(std::int32_t content) const { return static_cast<std::uint32_t>(GetPlayedTime(content)); }
    void SetPlayTime(std::int32_t content, std::uint32_t milliseconds) {
        SetPlayedTime(content, static_cast<std::int32_t>(milliseconds));
    }

    std::int32_t GetSaveIndex() const { return saveIndex_; }
    void SetSaveIndex(std::int32_t index) { saveIndex_ = index; }

    // The manager whose monitors hear of this profile and whose project and folder it uses.
    void SetManager(const std::weak_ptr<CProfileManager>& manager) { manager_ = manager; }
    // Set by CreateProfileObject; without it the monitors get the manager's own pointer.
    void SetSelf(const std::weak_ptr<CProfile>& self) { self_ = self; }

    // The profile file exactly as WriteValues writes it.
    std::string BuildDocument() const;
    // Writes folder/fileName through a temporary file that is read back and checked before it
    // replaces the old file; then refreshes folder/backupFileName the same way from the verified
    // bytes (or deletes it with backups off). False, with every earlier file as it was, when the
    // profile file could not be written; false, with the new profile file in place and the old
    // backup untouched, when only the backup could not be.
    bool WriteValues(const std::string& fileName, const std::string& backupFileName, const std::string& folder);
    // True when the stream held a profile document whose checksum matched. Without a root
    // element, over 1 MiB or carrying a DOCTYPE, false with the profile unchanged; otherwise
    // every value is taken, even when the checksum fails.
    bool ReadValues(IStreamReader* stream);
    bool ReadValues(const std::string& document);
    EProfileLoad LoadFromFiles(const std::string& path, const std::string& backupPath);
    // The same over streams already open; a null stream is a file that could not be opened.
    EProfileLoad LoadFromStreams(IStreamReader* main, IStreamReader* backup);
    // True when, for some content, the save or its backup exists and neither passes.
    bool CheckSaveFiles() const;
    // Whether that content's save or its backup exists and neither passes.
    bool IsSaveDamaged(std::int32_t content) const;
    // Deletes the six save packages in the folder; missing ones are fine.
    void DeleteSaveFiles(const std::string& folder) const;
    std::int32_t ComputeHash() const;

private:
    static bool HasCounters(std::int32_t content) { return content == 0 || content == 1; }
    std::shared_ptr<CProfile> SelfForMonitors() const;
    std::string ProfileFolder() const;

    std::weak_ptr<CProfile> self_;
    std::string name_;
    float soundVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
    float voiceoversVolume_ = 1.0f;
    bool customCursor_ = true;
    std::int32_t difficulty_ = 0;
    std::int32_t saveIndex_ = -1;
    bool corrupted_ = false;
    std::int32_t progress_[2] = {0, 0};
    bool gameStarted_[2] = {false, false};
    bool tutorialEnabled_ = true;
    std::int32_t playedTime_[2] = {0, 0};
    bool ceContentEnabled_ = false;
    bool extrasEnabled_ = false;
    bool ceContentNotifyShown_ = false;
    bool voiceoversEnabled_ = true;
    bool leftHandedMode_ = false;
    std::vector<std::string> lastObjectives_;
    std::weak_ptr<CProfileManager> manager_;
};

// A new profile in a shared pointer that knows itself.
std::shared_ptr<CProfile> CreateProfileObject(const std::shared_ptr<CProfileManager>& manager = nullptr);

} // namespace Velto
