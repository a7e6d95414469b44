#pragma once
// One game achievement as several outside services know it: the first platform
// achievement answers, every one of them hears the progress.
#include "game/project/project_peers.h"

#include <memory>
#include <vector>

namespace Velto {

class UnifiedAchievement final : public IAchievement {
public:
    explicit UnifiedAchievement(std::vector<std::shared_ptr<IAchievement>> members);
    // Every member goes back to the service that made it.
    ~UnifiedAchievement() override;
    UnifiedAchievement(const UnifiedAchievement&) = delete;
    UnifiedAchievement& operator=(const UnifiedAchievement&) = delete;

    std::shared_ptr<IAchievementService> GetService() const override;
    bool IsCompleted() const override;
    void SetProgress(float fraction) override;
    float GetProgress() const override;

    const std::vector<std::shared_ptr<IAchievement>>& GetMembers() const { return members_; }

private:
    std::vector<std::shared_ptr<IAchievement>> members_;
};

// Empty for an empty list.
std::shared_ptr<UnifiedAchievement> MakeUnifiedAchievement(std::vector<std::shared_ptr<IAchievement>> members);

} // namespace Velto
