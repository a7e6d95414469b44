#pragma once
// The player profiles as the project sees them: the active profile, the folder of the
// profile files, the monitors told about profile events and the global record of
// completed achievements. The operations are virtual so a test manager can stand in.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "config/porting_hooks.h"
#include "game/profiles/profile.h"
#include "input/cheat_mode_hook.h"
#include "scripting/targets/project_targets.h"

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

class CProfileManager : public std::enable_shared_from_this<CProfileManager>,
                        public ILeftHandedModeHook,
                        public ICheatModeHook,
                        public IProfileManagerTarget {
public:
    // backupsEnabled: false when "game.json" sets "disable_profile_backups";
    // profilesInGameFolder: "PROFILES_IN_GAME_DIR" as the manager is made; maxProfiles:
    // "max_profiles_count", where only a number above 0 replaces the 100.
    explicit CProfileManager(bool backupsEnabled = true, bool profilesInGameFolder = false, int maxProfiles = 100)
        : backupsEnabled_(backupsEnabled), profilesInGameFolder_(profilesInGameFolder),
          maxProfiles_(maxProfiles > 0 ? maxProfiles : kMaxProfileFiles) {}
    // Takes its left-handed-mode hook with it.
    ~CProfileManager() override;
    CProfileManager(const CProfileManager&) = delete;
    CProfileManager& operator=(const CProfileManager&) = delete;

    // The profile files are numbered 1 to 100.
    static constexpr int kMaxProfileFiles = 100;
    // "max_profiles_count" as the constructor takes it: 0 (so 100) unless a number above 0.
    static int MaxProfilesFromSetting(const std::string& text);
    // "disable_profile_backups": "1" or "true" in any case.
    static bool BackupsDisabledBySetting(const std::string& text);

    // Empty when no profile is active.
    virtual std::shared_ptr<CProfile> GetActiveProfile() { return activeProfile_; }
    std::shared_ptr<IProfileTarget> GetActiveProfileTarget() override { return GetActiveProfile(); }
    // Applies the profile's volumes and options, recomputes the cheat flag and tells the
    // monitors, also when it is already active. An empty or corrupted profile changes nothing.
    virtual void SetActiveProfile(const std::shared_ptr<CProfile>& profile);
    // List position of the active profile; -1 when none is active or it is not in the list.
    int GetActiveProfileIndex() const;
    // Ends in "/"; the profile files and the players' achievement progress live there:
    // "program_data:" + company + "/" + game folder + "/profile/", or "profile/" in the
    // game's folder with "PROFILES_IN_GAME_DIR", without a project, or when a name is no
    // safe path component. A folder set by SetProfileFolder wins.
    std::string GetProfileFolder() override;
    // A folder without a closing "/" gets one; empty goes back to the computed folder.
    virtual void SetProfileFolder(const std::string& folder);
    // The project's "Game name" with its edition folder ("Velto Demo/SE"), and its
    // "Company name".
    virtual void SetGameFolderName(const std::string& name) { gameFolderName_ = name; }
    virtual void SetCompanyName(const std::string& name) { companyName_ = name; }
    const std::string& GetGameFolderName() const { return gameFolderName_; }
    const std::string& GetCompanyName() const { return companyName_; }

    // Reads "GlobalProfile.prf" and the profile files it counts (at least 10, one more than
    // it counts, at most 100). Without a readable global file every number from 1 to 100 is
    // tried with the global defaults and false comes back. A profile whose name and save
    // index repeat an earlier one's is a leftover of an interrupted save and is dropped.
    // Appends to the list. Nothing is written.
    virtual bool LoadProfiles();
    // Writes the profile files from the highest number down, then the global file, then
    // deletes the files of numbers this manager read or wrote that no profile holds any
    // more; every profile is in some file at every moment. False without a project or when
    // a write failed (the log names the file; the files not yet written are left as they were).
    // Nothing is written, and false comes back, while a profile marked damaged is in the list.
    virtual bool SaveProfiles();
    // False, with no notification and nothing deleted, for a profile not in the list.
    // Otherwise the monitors hear of it, its saves go, the last healthy profile left becomes
    // the active one without the selection steps when it was active, and the files are saved.
    virtual bool DeleteProfile(const std::shared_ptr<CProfile>& profile);
    // For a profile that could not be read: out of the list as DeleteProfile takes it, but
    // its profile files and saves are kept beside under ".damaged" (".damaged.1" and on when
    // that name is taken; nothing is ever renamed over a file) for whoever can mend them.
    // False for a profile not in the list.
    virtual bool SetAsideProfile(const std::shared_ptr<CProfile>& profile);
    // Tells the monitors, then drops and deletes the save package of that content and its
    // backup. True when either file existed and was removed.
    virtual bool DeleteSave(const std::shared_ptr<CProfile>& profile, std::int32_t content);
    // Refuses a name that is empty without blanks, tabs and line feeds, or that names an
    // existing profile ignoring ASCII case.
    virtual bool IsProfileNameValid(const std::string& name);
    // The first profile in list order of that name, ignoring ASCII case.
    virtual std::shared_ptr<CProfile> FindProfileByName(const std::string& name);
    // For the profile menu; CreateProfile refuses at the lower of this and 100.
    virtual int GetMaxProfilesCount() const { return maxProfiles_; }
    virtual const std::string& GetGlobalUserId() const { return globalUserId_; }
    // Asks the feature pack's credentials service of the project's "Default Credentials" kind
    // to sign in; nothing without a feature pack, a project or a service of that kind.
    virtual void RequestDefaultCredentials();
    // The sign-in's answer: the profile keeps nothing of it.
    void OnCredentialsReceived(bool success, const std::string& userName);
    // Starts the feature pack's event tracking, when there is one and a project. The global
    // user id is made here, and only when the project enables reporting.
    virtual void StartEventTracking();
    // Names separated by "|" (as "CHEAT_PROFILE_NAMES" holds them); "|" alone gives none.
    void SetCheatProfileNames(const std::string& names);

    // The global file's values: windowed and no aspect correction until one says otherwise.
    virtual bool IsFullscreen() const { return fullscreen_; }
    virtual bool IsAspectCorrection() const { return aspectCorrection_; }
    bool IsFirstRun() const override { return firstRun_; }
    int GetProfileCount() const { return static_cast<int>(profiles_.size()); }
    // Empty outside the list.
    std::shared_ptr<CProfile> GetProfile(int index) const;
    // "Profile_" + the number, two digits at least, + ".prf" or "_bak.prf".
    static std::string ProfileFileName(int number, bool backup);

    // Monitors are told in the order they were added; one added twice is told twice, and
    // removing it removes every entry.
    virtual void AddProfileMonitor(const std::shared_ptr<IProfileMonitor>& monitor);
    virtual void RemoveProfileMonitor(const std::shared_ptr<IProfileMonitor>& monitor);
    const std::vector<std::shared_ptr<IProfileMonitor>>& GetProfileMonitors() const { return monitors_; }

    virtual void SetGlobalAchievementFlag(const std::string& name, bool completed);
    // False for a name not recorded.
    virtual bool GetGlobalAchievementFlag(const std::string& name);
    void ClearAchievementCompletion() { globalAchievements_.clear(); }
    const std::map<std::string, bool>& GetAchievementCompletion() const { return globalAchievements_; }
    // "first|true|second|false", in name order.
    static std::string FormatAchievementCompletion(const std::map<std::string, bool>& completion);
    // Pieces trimmed and taken in pairs; a value is true when it begins "true" or "1" in any
    // case (T, tr), false when it begins "false" or "0"; other pairs and a last odd piece are dropped.
    static std::map<std::string, bool> ParseAchievementCompletion(const std::string& text);

    // Held weakly: the project owns the manager's reason to exist, not the reverse.
    virtual void SetProject(const std::shared_ptr<CProject>& project) { project_ = project; }
    std::shared_ptr<CProject> GetProject() const { return project_.lock(); }

    // A new profile of that name at the front of the list, with the lowest save index from 1
    // that no profile holds; the saves left under that index by a deleted profile are removed
    // first, the files are saved, and it becomes active when none is. Empty for a refused name
    // or once the lower of the maximum and 100 profiles exist.
    virtual std::shared_ptr<CProfile> CreateProfile(const std::string& name);
    const std::vector<std::shared_ptr<CProfile>>& GetProfiles() const { return profiles_; }
    virtual bool AreBackupsEnabled() const { return backupsEnabled_; }

    // The monitors hear of a profile's game-started flag.
    void NotifyGameStarted(const std::shared_ptr<CProfile>& profile, std::int32_t contentKind);
    void NotifyGameStartedCleared(const std::shared_ptr<CProfile>& profile, std::int32_t contentKind);
    void NotifyDifficultyChanged(const std::shared_ptr<CProfile>& profile, std::int32_t difficulty);
    // The manager's own pointer to the profile; empty for one it does not know.
    std::shared_ptr<CProfile> FindProfile(const CProfile* profile) const;

    // The active profile's; false without one.
    bool IsLeftHandedMode() const override { return activeProfile_ && activeProfile_->IsLeftHandedMode(); }
    // The process-wide cheat flag, for the input layer.
    bool IsCheatMode() const override;

protected:
    // No profile active, told to nobody (tests and deletion).
    void ClearActiveProfile() { activeProfile_.reset(); }
    std::weak_ptr<CProject> project_;
    // A copy, so a monitor that removes itself while told does not upset the walk.
    std::vector<std::shared_ptr<IProfileMonitor>> MonitorsSnapshot() const { return monitors_; }

private:
    void Adopt(const std::shared_ptr<CProfile>& profile);
    // Takes the listed profile out, hands the active mark to the last healthy one if it had
    // it, and saves the list.
    void DropFromList(std::vector<std::shared_ptr<CProfile>>::iterator entry);
    // The listed profile the loaded one repeats; empty when none.
    std::shared_ptr<CProfile> FindDuplicate(const CProfile& profile) const;
    bool WriteGlobalFile(const std::string& folder);
    void LoadProfileFiles(const std::string& folder, int lastNumber, int activeIndex);
    bool IsCheatName(const std::string& name) const;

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
    int maxProfiles_;
    std::string globalUserId_;
    std::vector<std::string> cheatNames_{"r8vdnw", "tomlyxe"};
    // The file numbers read or written by this manager (the only ones a save may delete), each
    // with the profile whose bytes it holds; an expired pointer: a profile no longer listed.
    std::map<int, std::weak_ptr<CProfile>> fileHolders_;
    // The next number a save may write: one whose bytes belong to no listed profile that has
    // yet to reach its own number; 0 when every number left is held so.
    int NextNumberToWrite(const std::set<int>& pending) const;
};

// The engine core's profile manager; empty before start-up and after shut-down.
std::shared_ptr<CProfileManager> GetProfileManager();
// The profile manager's active profile; empty without a manager or a profile.
std::shared_ptr<CProfile> ActivePlayerProfile();
// True while the active profile's name is one of the cheat names.
bool IsCheatFlagSet();

} // namespace Velto
