#include "game/dialogs/question_dialog.h"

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
    using C = CQuestionDialog;
    classInfo->AddField(CreateReferenceField<CWidget>("", "OK Widget", VELTO_FIELD_OFFSET(C, okWidget)));
    classInfo->AddField(CreateReferenceField<CWidget>("", "Cancel Widget", VELTO_FIELD_OFFSET(C, cancelWidget)));
    // The widgets' "OnClick" carries the click point; a call by name finds the plain forms.
    classInfo->AddFunction(MakeFunctionDef("OnCancelClick", &C::OnCancelClickAt));
    classInfo->AddFunction(MakeFunctionDef("OnCancelClick", &C::OnCancelClickScript));
    classInfo->AddFunction(MakeFunctionDef("OnOKClick", &C::OnOKClickAt));
    classInfo->AddFunction(MakeFunctionDef("OnOKClick", &C::OnOKClickScript));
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
    SwapWidgetPositions(DynamicCast<CWidget>(okWidget.Lock()), DynamicCast<CWidget>(cancelWidget.Lock()));
}

void CQuestionDialog::OnLoaded() {
    CDialog::OnLoaded();
    if (IsInspectionHierarchy())
        return;
    ConnectWidget(DynamicCast<CWidget>(okWidget.Lock()), "OnOKClick");
    ConnectWidget(DynamicCast<CWidget>(cancelWidget.Lock()), "OnCancelClick");
}

} // namespace Velto
