/*
 * Remembers whether the question was accepted and acts on it only when the dialog hides. Show
 * clears the answer, OnAccepted sets it, and Hide consumes it to ask the owning project to play
 * the referenced node.
 */
#include "game/dialogs/bonus_chapter_unlocked_dialog.h"

#include "game/profiles/profile.h"
#include "game/profiles/profile_manager.h"
#include "game/project/project.h"
#include "game/project/project_nodes.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CBonusChapterUnlockedDialog, CQuestionDialog, "CBonusChapterUnlockedDialog", 0);

bool CBonusChapterUnlockedDialog::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    classInfo->AddField(CreateReferenceField<CProject_CutSceneWorkingThread>(
        "", "Bonus Chapter Loading Screen", VELTO_FIELD_OFFSET(CBonusChapterUnlockedDialog, loadingScreen)));
    return true;
}

void CBonusChapterUnlockedDialog::Show(const std::shared_ptr<CHierarchy>& over, float) {
    CQuestionDialog::Show(over, kFadeSeconds);
    // An acceptance left from an earlier showing must not count if this one is declined.
    accepted_ = false;
    // Once per profile: the player is not told again, whatever the answer.
    if (const std::shared_ptr<CProfileManager> manager = GetProfileManager())
        if (const std::shared_ptr<CProfile> profile = manager->GetActiveProfile())
            profile->SetCEContentNotifyShown();
}

void CBonusChapterUnlockedDialog::OnAccepted() { accepted_ = true; }

void CBonusChapterUnlockedDialog::Hide() {
    CQuestionDialog::Hide();
    if (!accepted_)
        return;
    // Cleared before the request, so a repeated Hide does not ask for playback twice.
    accepted_ = false;
    const std::shared_ptr<CHierarchyObject> owner = GetHierarchyOwner();
    // Playback needs an owner that is a project and a node that still resolves; otherwise the
    // acceptance is dropped silently.
    auto* project = dynamic_cast<CProject*>(owner.get());
    const std::shared_ptr<CProject_CutSceneWorkingThread> node = DynamicCast<CProject_CutSceneWorkingThread>(loadingScreen.Lock());
    if (project != nullptr && node)
        project->RequestPlay(node);
}

} // namespace Velto
