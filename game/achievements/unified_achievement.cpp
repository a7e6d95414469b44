/*
 * Fans one achievement out over a list: questions go to the front member, progress goes to the
 * whole list, and destruction hands members back through their services. The getters rely on a
 * non-empty list.
 */
#include "game/achievements/unified_achievement.h"

#include <utility>

namespace Velto {

UnifiedAchievement::UnifiedAchievement(std::vector<std::shared_ptr<IAchievement>> members)
    : members_(std::move(members)) {}

UnifiedAchievement::~UnifiedAchievement() {
    for (const std::shared_ptr<IAchievement>& member : members_) {
        if (!member)
            continue;
        // The service is asked for per member, since members can come from different ones; a
        // member without a service is simply dropped.
        if (const std::shared_ptr<IAchievementService> service = member->GetService())
            service->ReleaseAchievement(member);
    }
}

std::shared_ptr<IAchievementService> UnifiedAchievement::GetService() const {
    return members_.front()->GetService();
}

bool UnifiedAchievement::IsCompleted() const { return members_.front()->IsCompleted(); }

void UnifiedAchievement::SetProgress(float fraction) {
    for (const std::shared_ptr<IAchievement>& member : members_)
        member->SetProgress(fraction);
}

float UnifiedAchievement::GetProgress() const { return members_.front()->GetProgress(); }

std::shared_ptr<UnifiedAchievement> MakeUnifiedAchievement(std::vector<std::shared_ptr<IAchievement>> members) {
    // Calling front() on an empty vector is undefined, so an empty list yields null here.
    if (members.empty())
        return nullptr;
    return std::make_shared<UnifiedAchievement>(std::move(members));
}

} // namespace Velto
