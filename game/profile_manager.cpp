#include "game/profile_manager.h"

#include <algorithm>

namespace Velto {

std::shared_ptr<CProfile> CProfileManager::FindProfile(const CProfile* profile) const {
    if (activeProfile_.get() == profile)
        return activeProfile_;
    for (const std::shared_ptr<CProfile>& known : profiles_)
        if (known.get() == profile)
            return known;
    return nullptr;
}

void CProfileManager::Adopt(const std::shared_ptr<CProfile>& profile) {
    if (profile)
        profile->SetManager(weak_from_this());
}

std::shared_ptr<CProfile> CProfileManager::CreateProfile(const std::string& name) {
    std::int32_t index = 1;
    auto taken = [this](std::int32_t candidate) {
        return std::any_of(profiles_.begin(), profiles_.end(),
                           [candidate](const std::shared_ptr<CProfile>& p) { return p->GetSaveIndex() == candidate; }) ||
               (activeProfile_ && activeProfile_->GetSaveIndex() == candidate);
    };
    while (taken(index))
        ++index;
    std::shared_ptr<CProfile> profile = CreateProfileObject(weak_from_this().lock());
    profile->SetName(name);
    profile->SetSaveIndex(index);
    profiles_.push_back(profile);
    SetActiveProfile(profile);
    return profile;
}

void CProfileManager::NotifyGameStarted(const std::shared_ptr<CProfile>& profile, std::int32_t contentKind) {
    for (const std::shared_ptr<IProfileMonitor>& monitor : MonitorsSnapshot())
        monitor->OnGameStarted(profile, contentKind);
}

void CProfileManager::NotifyGameStartedCleared(const std::shared_ptr<CProfile>& profile, std::int32_t contentKind) {
    for (const std::shared_ptr<IProfileMonitor>& monitor : MonitorsSnapshot())
        monitor->OnGameStartedCleared(profile, contentKind);
}

void CProfileManager::NotifyDifficultyChanged(const std::shared_ptr<CProfile>& profile, std::int32_t difficulty) {
    for (const std::shared_ptr<IProfileMonitor>& monitor : MonitorsSnapshot())
        monitor->OnDifficultyChanged(profile, difficulty);
}

void CProfileManager::SetActiveProfile(const std::shared_ptr<CProfile>& profile) {
    Adopt(profile);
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
