/*
 * Asks whether to delete the selected profile, putting its name into the question, and on
 * acceptance hands the deletion to the registered profile dialog. Both steps read that dialog's
 * current selection.
 */
#include "game/dialogs/question_delete_profile_dialog.h"

#include "game/dialogs/profile_dialog.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "widgets/label.h"

namespace Velto {

VELTO_RTTI_CLASS(CQuestionDeleteProfileDialog, CQuestionDialog, "CQuestionDeleteProfileDialog", 0);

bool CQuestionDeleteProfileDialog::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CQuestionDeleteProfileDialog;
    classInfo->AddField(CreateReferenceField<CLabel>("", "Question Label", VELTO_FIELD_OFFSET(C, questionLabel)));
    classInfo->AddField(CreateStringField("", "Default Question", VELTO_FIELD_OFFSET(C, defaultQuestion)));
    return true;
}

void CQuestionDeleteProfileDialog::Show(const std::shared_ptr<CHierarchy>& over, float fadeSeconds) {
    CQuestionDialog::Show(over, fadeSeconds);
    const std::shared_ptr<CLabel> label = DynamicCast<CLabel>(questionLabel.Lock());
    if (!label)
        return;
    // Kept on the first showing because the label is overwritten below; reading it again later
    // would find the previous player's name and no placeholder.
    if (defaultQuestion.empty())
        defaultQuestion = ProfileDialogText(label->GetText());
    std::string question = defaultQuestion;
    static const std::string kPlaceholder = "$(PLAYER_NAME)";
    // Only the first placeholder is replaced: "Delete $(PLAYER_NAME)?" with Ann selected gives
    // "Delete Ann?".
    if (const std::size_t at = question.find(kPlaceholder); at != std::string::npos) {
        const std::shared_ptr<CProfileDialog> profiles = GetProfileDialog();
        question.replace(at, kPlaceholder.size(), profiles ? profiles->GetSelectedProfileName() : std::string());
    }
    // The name is the player's own: shown as typed.
    label->SetPlainText(question);
}

void CQuestionDeleteProfileDialog::OnAccepted() {
    if (const std::shared_ptr<CProfileDialog> profiles = GetProfileDialog()) {
        CHierarchy* own = GetOwningHierarchy();
        // This hierarchy is passed on so that the new-profile dialog can open over it when the
        // last profile has gone.
        profiles->DeleteSelectedProfile(own ? own->GetSelfPointer() : nullptr);
    }
}

} // namespace Velto
