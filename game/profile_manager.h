#pragma once
// The player profiles as the project sees them: the active profile, the folder of the
// profile files, the monitors told about profile events and the global record of
// completed achievements. The operations are virtual so a test manager can stand in.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/profile.h"

namespace Velto {

// Told about profile events; slots in this order.
class IProfileMonitor {
public:
    virtual ~IProfileMonitor() = default;
    virtual void OnGameStarted(const std::shared_ptr<CProfile>& profile, std::int32_t contentKind) = 0;
    virtual void OnGameStartedCleared(const std::shared_ptr<CProfile>& profile, std::int32_t contentKind) = 0;
    virtual void OnProfilesSaved() = 0;
    // Before the profile goes, while it may still be the active one.
    virtual void OnProfileDeleted(const std::shared_ptr<CProfile>& profile) = 0;
    virtual void OnSaveDeleted(const std::shared_ptr<CProfile>& profile, std::int32_t contentKind) = 0;
    virtual void OnActiveProfileChanged(const std::shared_ptr<CProfile>& profile) = 0;
    virtual void OnDifficultyChanged(const std::shared_ptr<CProfile>& profile, std::int32_t value) = 0;
};

// Answers every notification with nothing.
class CProfileMonitorBase : public IProfileMonitor {
public:
    void OnGameStarted(const std::shared_ptr<CProfile>&, std::int32_t) override {}
    void OnGameStartedCleared(const std::shared_ptr<CProfile>&, std::int32_t) override {}
    void OnProfilesSaved() override {}
    void OnProfileDeleted(const std::shared_ptr<CProfile>&) override {}
    void OnSaveDeleted(const std::shared_ptr<CProfile>&, std::int32_t) override {}
    void OnActiveProfileChanged(const std::shared_ptr<CProfile>&) override {}
    void OnDifficultyChanged(const std::shared_ptr<CProfile>&, std::int32_t) override {}
};

class CProject;

class CProfileManager : public std::enable_shared_from_this<CProfileManager> {
public:
    // backupsEnabled: false when "game.json" sets "disable_profile_backups";
    // profilesInGameFolder: "PROFILES_IN_GAME_DIR" as the manager is made.
    explicit CProfileManager(bool backupsEnabled = true, bool profilesInGameFolder = false)
        : backupsEnabled_(backupsEnabled), profilesInGameFolder_(profilesInGameFolder) {}
    virtual ~CProfileManager() = default;
    CProfileManager(const CProfileManager&) = delete;
    CProfileManager& operator=(const CProfileManager&) = delete;

    // Empty when no profile is active.
    virtual std::shared_ptr<CProfile> GetActiveProfile() { return activeProfile_; }
    virtual void SetActiveProfile(const std::shared_ptr<CProfile>& profile);
    // Ends in "/"; the profile files and the players' achievement progress live there:
    // "program_data:" + company + "/" + game folder + "/profile/", or "profile/" in the
    // game's folder with "PROFILES_IN_GAME_DIR", without a project, or when a name is no
    // safe path component. A folder set by SetProfileFolder wins.
    virtual std::string GetProfileFolder();
    // A folder without a closing "/" gets one; empty goes back to the computed folder.
    virtual void SetProfileFolder(const std::string& folder);
    // The project's "Game name" with its edition folder ("Velto Demo/SE"), and its
    // "Company name".
    virtual void SetGameFolderName(const std::string& name) { gameFolderName_ = name; }
    virtual void SetCompanyName(const std::string& name) { companyName_ = name; }
    const std::string& GetGameFolderName() const { return gameFolderName_; }
    const std::string& GetCompanyName() const { return companyName_; }

    // Reads "GlobalProfile.prf" and the profile files it counts; false without a readable
    // global file. Appends to the list. Nothing is written.
    virtual bool LoadProfiles();
    // The global file's values: windowed and no aspect correction until one says otherwise.
    virtual bool IsFullscreen() const { return fullscreen_; }
    virtual bool IsAspectCorrection() const { return aspectCorrection_; }
    virtual bool IsFirstRun() const { return firstRun_; }
    int GetProfileCount() const { return static_cast<int>(profiles_.size()); }
    // Empty outside the list.
    std::shared_ptr<CProfile> GetProfile(int index) const;
    // "Profile_" + the number, two digits at least, + ".prf" or "_bak.prf".
    static std::string ProfileFileName(int number, bool backup);

    // A monitor added twice is kept once; monitors are told in the order they were added.
    virtual void AddProfileMonitor(const std::shared_ptr<IProfileMonitor>& monitor);
    virtual void RemoveProfileMonitor(const std::shared_ptr<IProfileMonitor>& monitor);
    const std::vector<std::shared_ptr<IProfileMonitor>>& GetProfileMonitors() const { return monitors_; }

    virtual void SetGlobalAchievementFlag(const std::string& name, bool completed);
    // False for a name not recorded.
    virtual bool GetGlobalAchievementFlag(const std::string& name);

    // Held weakly: the project owns the manager's reason to exist, not the reverse.
    virtual void SetProject(const std::shared_ptr<CProject>& project) { project_ = project; }
    std::shared_ptr<CProject> GetProject() const { return project_.lock(); }

    // A new profile of that name with the lowest save index from 1 that no profile of the
    // manager holds; it becomes the active profile. No file is removed: a save already
    // under that index belongs to whoever wrote it.
    virtual std::shared_ptr<CProfile> CreateProfile(const std::string& name);
    const std::vector<std::shared_ptr<CProfile>>& GetProfiles() const { return profiles_; }
    virtual bool AreBackupsEnabled() const { return backupsEnabled_; }

    // The monitors hear of a profile's game-started flag.
    void NotifyGameStarted(const std::shared_ptr<CProfile>& profile, std::int32_t contentKind);
    void NotifyGameStartedCleared(const std::shared_ptr<CProfile>& profile, std::int32_t contentKind);
    void NotifyDifficultyChanged(const std::shared_ptr<CProfile>& profile, std::int32_t difficulty);
    // The manager's own pointer to the profile; empty for one it does not know.
    std::shared_ptr<CProfile> FindProfile(const CProfile* profile) const;

protected:
    std::weak_ptr<CProject> project_;
    // A copy, so a monitor that removes itself while told does not upset the walk.
    std::vector<std::shared_ptr<IProfileMonitor>> MonitorsSnapshot() const { return monitors_; }

private:
    void Adopt(const std::shared_ptr<CProfile>& profile);

    std::shared_ptr<CProfile> activeProfile_;
    std::vector<std::shared_ptr<CProfile>> profiles_;
    bool backupsEnabled_;
    bool profilesInGameFolder_;
    // Set by SetProfileFolder; empty: computed.
    std::string profileFolder_;
    std::string gameFolderName_;
    std::string companyName_;
    bool fullscreen_ = false;
    bool aspectCorrection_ = false;
    bool firstRun_ = true;
    std::vector<std::shared_ptr<IProfileMonitor>> monitors_;
    std::map<std::string, bool> globalAchievements_;
};

} // namespace Velto
