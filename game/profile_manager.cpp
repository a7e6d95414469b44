#include "game/profile_manager.h"

#include <algorithm>

namespace Velto {

void CProfileManager::SetActiveProfile(const std::shared_ptr<CProfile>& profile) {
    if (profile == activeProfile_)
        return;
    activeProfile_ = profile;
    for (const std::shared_ptr<IProfileMonitor>& monitor : MonitorsSnapshot())
        monitor->OnActiveProfileChanged(profile);
}

void CProfileManager::SetProfileFolder(const std::string& folder) {
    profileFolder_ = folder;
    if (!profileFolder_.empty() && profileFolder_.back() != '/')
        profileFolder_ += '/';
}

void CProfileManager::AddProfileMonitor(const std::shared_ptr<IProfileMonitor>& monitor) {
    if (!monitor || std::find(monitors_.begin(), monitors_.end(), monitor) != monitors_.end())
        return;
    monitors_.push_back(monitor);
}

void CProfileManager::RemoveProfileMonitor(const std::shared_ptr<IProfileMonitor>& monitor) {
    monitors_.erase(std::remove(monitors_.begin(), monitors_.end(), monitor), monitors_.end());
}

void CProfileManager::SetGlobalAchievementFlag(const std::string& name, bool completed) {
    globalAchievements_[name] = completed;
}

bool CProfileManager::GetGlobalAchievementFlag(const std::string& name) {
    const auto found = globalAchievements_.find(name);
    return found != globalAchievements_.end() && found->second;
}

} // namespace Velto
