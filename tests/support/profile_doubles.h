#pragma once
// A profile manager of the test's own: it records the monitor registrations and the
// global achievement record, and tells its monitors what the test asks.
#include "game/profiles/profile_manager.h"

#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {

class RecordingProfileManager : public CProfileManager {
public:
    using CProfileManager::CProfileManager;
    void AddProfileMonitor(const std::shared_ptr<IProfileMonitor>& monitor) override {
        log.push_back("add monitor");
        CProfileManager::AddProfileMonitor(monitor);
    }
    void RemoveProfileMonitor(const std::shared_ptr<IProfileMonitor>& monitor) override {
        log.push_back("remove monitor");
        CProfileManager::RemoveProfileMonitor(monitor);
    }
    void SetGlobalAchievementFlag(const std::string& name, bool completed) override {
        log.push_back("global " + name + (completed ? " 1" : " 0"));
        CProfileManager::SetGlobalAchievementFlag(name, completed);
    }

    void RequestDefaultCredentials() override { log.push_back("credentials"); }

    // Makes a profile of the name active; an empty name makes none active.
    std::shared_ptr<CProfile> Activate(const std::string& name) {
        std::shared_ptr<CProfile> profile = name.empty() ? nullptr : std::make_shared<CProfile>(name);
        if (profile)
            SetActiveProfile(profile);
        else
            ClearActiveProfile();
        return profile;
    }

    void TellGameStarted(const std::shared_ptr<CProfile>& profile, int kind) {
        for (const auto& monitor : MonitorsSnapshot())
            monitor->OnGameStarted(profile, kind);
    }
    void TellProfilesSaved() {
        for (const auto& monitor : MonitorsSnapshot())
            monitor->OnProfilesSaved();
    }
    void TellProfileDeleted(const std::shared_ptr<CProfile>& profile) {
        for (const auto& monitor : MonitorsSnapshot())
            monitor->OnProfileDeleted(profile);
    }
    void TellValueChanged(const std::shared_ptr<CProfile>& profile, int value) {
        for (const auto& monitor : MonitorsSnapshot())
            monitor->OnDifficultyChanged(profile, value);
    }

    std::vector<std::string> log;
};

} // namespace Velto::Test
