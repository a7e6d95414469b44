#include "game/profile_manager.h"

#include <algorithm>
#include <cstdio>

namespace Velto {

std::string CProfile::GetSaveName(std::int32_t contentKind) const {
    if (saveIndex_ < 0)
        return std::string();
    const char* prefix = contentKind == 1 ? "SaveCE_" : contentKind == 2 ? "SaveExtras_" : "Save_";
    char index[16];
    std::snprintf(index, sizeof index, "%02d", static_cast<int>(saveIndex_));
    return prefix + std::string(index);
}

std::string CProfile::GetSaveBackupName(std::int32_t contentKind) const {
    const std::string name = GetSaveName(contentKind);
    return name.empty() ? name : name + "_bak";
}

std::uint32_t CProfile::GetPlayTime(std::int32_t contentKind) const {
    return IsKeptKind(contentKind) ? playTime_[contentKind] : 0;
}

void CProfile::SetPlayTime(std::int32_t contentKind, std::uint32_t milliseconds) {
    if (IsKeptKind(contentKind))
        playTime_[contentKind] = milliseconds;
}

bool CProfile::IsGameStarted(std::int32_t contentKind) const {
    return IsKeptKind(contentKind) && gameStarted_[contentKind];
}

void CProfile::SetGameStarted(std::int32_t contentKind) {
    if (!IsKeptKind(contentKind) || gameStarted_[contentKind])
        return;
    gameStarted_[contentKind] = true;
    if (const std::shared_ptr<CProfileManager> manager = manager_.lock())
        manager->NotifyGameStarted(manager->FindProfile(this), contentKind);
}

void CProfile::ClearGameStarted(std::int32_t contentKind) {
    if (!IsKeptKind(contentKind) || !gameStarted_[contentKind])
        return;
    gameStarted_[contentKind] = false;
    if (const std::shared_ptr<CProfileManager> manager = manager_.lock())
        manager->NotifyGameStartedCleared(manager->FindProfile(this), contentKind);
}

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
    auto profile = std::make_shared<CProfile>(name, index);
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
