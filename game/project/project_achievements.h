#pragma once
// The achievements store: the project node whose hierarchy holds the achievement
// container, kept per player profile in "<hex of the name>.ach" files of the profile
// folder. Events from game objects queue here and reach the container once per frame.
// Also the dashboard node, which lets a feature-pack dashboard return to the main menu.
#include "game/profiles/profile_manager.h"
#include "game/project/project_nodes.h"
#include "hierarchy/achievement_event.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CHierarchy;
class CProject;
class IAchievementContainerPeer;
class IDashboardService;

class CProject_Achievements : public CProject_Hierarchy {
public:
    // Steps of writing a progress file, for the fault hook of the tests.
    enum class ProgressWriteStep { Write, ReadBack, Rename };
    // Answering true makes the step fail.
    using ProgressWriteFault = std::function<bool(ProgressWriteStep)>;

    class ProfileMonitor : public CProfileMonitorBase {
    public:
        explicit ProfileMonitor(CProject_Achievements* node) : node_(node) {}
        void OnGameStarted(const std::shared_ptr<CProfile>& profile, std::int32_t contentKind) override;
        void OnProfilesSaved() override;
        void OnProfileDeleted(const std::shared_ptr<CProfile>& profile) override;
        void OnDifficultyChanged(const std::shared_ptr<CProfile>& profile, std::int32_t value) override;

    private:
        CProject_Achievements* node_;
    };

    CProject_Achievements() = default;
    ~CProject_Achievements() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void Destroy() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;

    // The hierarchy the project start loaded from "Filename" (the defaults). The next update
    // loads the active profile's file into it, whenever the profile became active.
    void SetAchievementsHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) {
        hierarchy_ = hierarchy;
        profileKey_.clear();
    }
    std::shared_ptr<CHierarchy> GetAchievementsHierarchy() const { return hierarchy_; }
    // The container calls these when it is set up in the hierarchy and when it goes.
    void SetContainer(const std::shared_ptr<IAchievementContainerPeer>& container) { container_ = container; }
    void ClearContainer(const IAchievementContainerPeer* container);
    std::shared_ptr<IAchievementContainerPeer> GetContainer() const { return container_.lock(); }

    bool IsEnabled() const;
    std::string GetProfileKey() const;
    void SyncProfile();
    void LoadProgress();
    void LoadDefaultProgress();
    void SaveProgress();
    void PostEvent(const AchievementEvent& event);
    void UpdateAchievements();
    void DeleteProfileProgress(const std::shared_ptr<CProfile>& profile);
    // The console's "gain achievements": the completion record emptied, the active profile's
    // file deleted and the defaults loaded, then every achievement completed.
    void GainAchievements();

    // "<two upper-case hex digits per byte>.ach".
    static std::string ProgressFileName(const std::string& key);
    const std::string& GetLoadedProfileKey() const { return profileKey_; }
    const std::deque<AchievementEvent>& GetQueue() const { return queue_; }
    std::int32_t GetPrimaryType() const { return primaryType_; }
    const std::shared_ptr<ProfileMonitor>& GetMonitor() const { return monitor_; }

    static void SetProgressWriteFault(ProgressWriteFault fault);

private:
    std::shared_ptr<CProject> GetProject() const;
    void CreateMonitor();
    void ApplyGlobalIfKept();
    void ClearLoaded();
    bool ReadProgressFile(const std::string& folder, const std::string& name, bool& outDamaged);
    bool WriteProgressFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
    void OnPrimaryTypeChanged();

    // Registered properties.
    std::int32_t primaryType_ = 0;
    bool keepCompletedGlobal_ = false;
    bool enableInStandardContent_ = true;

    std::int32_t appliedPrimaryType_ = 0;
    std::shared_ptr<CHierarchy> hierarchy_;
    // Weak: the hierarchy owns the container.
    std::weak_ptr<IAchievementContainerPeer> container_;
    std::deque<AchievementEvent> queue_;
    std::string profileKey_;
    std::shared_ptr<ProfileMonitor> monitor_;
    // The events of a running update.
    std::vector<AchievementEvent> working_;
    // The maker's achievements are checked the first time their defaults load.
    bool defaultsChecked_ = false;
};

class CProject_Dashboard : public CProject_Hierarchy {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;

    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void Destroy() override;

    bool HasCallback() const { return static_cast<bool>(callback_); }

private:
    void RegisterWithDashboard();

    std::function<void()> callback_;
};

} // namespace Velto
