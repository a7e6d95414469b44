#pragma once
// CPlayerFinishedGameAction: run by the script at the end of a game content. Unlocks the
// bonus chapter and the extras in the active profile as configured, marks the current
// content finished and deletes the profile's saved game of it, so the next start begins anew.
#include "scripting/action_logic.h"

#include <cstdint>
#include <string>

namespace Velto {

class CPlayerFinishedGameAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // False without a profile manager, an active profile, a project or a current content;
    // otherwise the answer of deleting the save. The unlocks reach the profile file at the
    // next save of the profiles.
    bool Execute() override;

    bool enableCEContent = false;
    bool enableExtras = false;
};

} // namespace Velto
