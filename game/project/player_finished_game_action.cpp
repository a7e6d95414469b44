/*
 * Carries out the end of a game content as one script action: it applies the configured unlocks to
 * the active profile, then finds the current content through the hierarchy's owner, marks it
 * finished and has the profile manager delete its save.
 */
#include "game/project/player_finished_game_action.h"

#include "game/profiles/profile_manager.h"
#include "game/project/project.h"
#include "game/project/project_game_content.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CPlayerFinishedGameAction, CActionLogic, "CPlayerFinishedGameAction", 0);

bool CPlayerFinishedGameAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(CreateBoolField("", "Enable CE Content",
                                                  VELTO_FIELD_OFFSET(CPlayerFinishedGameAction, enableCEContent))) !=
              nullptr;
    // AddField stands before "&& ok", so this field is registered even when the first one failed.
    ok = classInfo->AddField(CreateBoolField("", "Enable Extras",
                                             VELTO_FIELD_OFFSET(CPlayerFinishedGameAction, enableExtras))) != nullptr &&
         ok;
    return ok;
}

bool CPlayerFinishedGameAction::Execute() {
    const std::shared_ptr<CProfileManager> manager = GetProfileManager();
    if (!manager)
        return false;
    const std::shared_ptr<CProfile> profile = manager->GetActiveProfile();
    if (!profile)
        return false;
    // The unlocks come before the content lookup, so they stay in the profile even when the action
    // later answers false.
    if (enableCEContent)
        profile->EnableCEContent();
    if (enableExtras)
        profile->EnableExtras();
    CHierarchy* hierarchy = GetOwningHierarchy();
    // The project is reached as the owner that CProject::SetHierarchy sets on its hierarchy.
    const std::shared_ptr<CProject> project = hierarchy ? DynamicCast<CProject>(hierarchy->GetOwner()) : nullptr;
    const std::shared_ptr<CProject_GameContent> content =
        project ? DynamicCast<CProject_GameContent>(project->GetGameContent()) : nullptr;
    if (!content)
        return false;
    const std::int32_t contentIndex = content->GetContentType();
    // Marking comes before deleting: a finished content writes no more saves, so the deleted one
    // is not written anew.
    project->MarkGameContentFinished();
    return manager->DeleteSave(profile, contentIndex);
}

} // namespace Velto
