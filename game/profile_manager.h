#pragma once
// The player profiles as the project sees them: the active profile, the folder of the
// profile files, the monitors told about profile events and the global record of
// completed achievements. The operations are virtual so a test manager can stand in.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CProfile;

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
    virtual void OnProfileValueChanged(const std::shared_ptr<CProfile>& profile, std::int32_t value) = 0;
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
    void OnProfileValueChanged(const std::shared_ptr<CProfile>&, std::int32_t) override {}
};

class CProfile {
public:
    explicit CProfile(std::string name = std::string()) : name_(std::move(name)) {}
    virtual ~CProfile() = default;

    // The player's name.
    virtual const std::string& GetName() const { return name_; }

private:
    std::string name_;
};

class CProject;

class CProfileManager {
public:
    CProfileManager() = default;
    virtual ~CProfileManager() = default;
    CProfileManager(const CProfileManager&) = delete;
    CProfileManager& operator=(const CProfileManager&) = delete;

    // Empty when no profile is active.
    virtual std::shared_ptr<CProfile> GetActiveProfile() { return activeProfile_; }
    virtual void SetActiveProfile(const std::shared_ptr<CProfile>& profile);
    // Ends in "/"; the profile files and the players' achievement progress live there.
    virtual std::string GetProfileFolder() { return profileFolder_; }
    // A folder without a closing "/" gets one.
    virtual void SetProfileFolder(const std::string& folder);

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

protected:
    std::weak_ptr<CProject> project_;
    // A copy, so a monitor that removes itself while told does not upset the walk.
    std::vector<std::shared_ptr<IProfileMonitor>> MonitorsSnapshot() const { return monitors_; }

private:
    std::shared_ptr<CProfile> activeProfile_;
    std::string profileFolder_ = "profile/";
    std::vector<std::shared_ptr<IProfileMonitor>> monitors_;
    std::map<std::string, bool> globalAchievements_;
};

} // namespace Velto
