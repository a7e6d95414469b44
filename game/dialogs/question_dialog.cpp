#include "game/dialogs/question_dialog.h"

#include "game/dialogs/ok_cancel_buttons.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CQuestionDialog, CDialog, "CQuestionDialog", 0);
VELTO_RTTI_CLASS(CQuestionQuitDialog, CQuestionDialog, "CQuestionQuitDialog", 0);
VELTO_RTTI_CLASS(CQuestionBackToMenuDialog, CQuestionDialog, "CQuestionBackToMenuDialog", 0);

bool CQuestionDialog::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    RegisterOkCancelButtons<CQuestionDialog>(classInfo);
    return true;
}

void CQuestionDialog::OnCancelClick() {
    PlayClickSound();
    Hide(true, kFadeSeconds);
}

void CQuestionDialog::OnOKClick() {
    PlayClickSound();
    Hide(false, kFadeSeconds);
}

void CQuestionDialog::SwapButtons() {
    SwapOkCancel(okWidget, cancelWidget);
}

void CQuestionDialog::OnLoaded() {
    CDialog::OnLoaded();
    ConnectOkCancel(okWidget, cancelWidget);
}

} // namespace Velto
