/*
 * Gives the information dialogs their button: OnLoaded ties the OK widget's click to "OnOKClick",
 * which plays the click sound and hides the dialog as accepted. The subclasses registered here
 * inherit that connection and differ in their class names.
 */
#include "game/dialogs/info_dialog.h"

#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CInfoDialog, CDialog, "CInfoDialog", 0);
VELTO_RTTI_CLASS(CInfoListFullDialog, CInfoDialog, "CInfoListFullDialog", 0);
VELTO_RTTI_CLASS(CInfoBadProfileNameDialog, CInfoDialog, "CInfoBadProfileNameDialog", 0);
VELTO_RTTI_CLASS(CInfoNoProfileSelectedDialog, CInfoDialog, "CInfoNoProfileSelectedDialog", 0);
VELTO_RTTI_CLASS(CInfoBadScreenSizeDialog, CInfoDialog, "CInfoBadScreenSizeDialog", 0);
VELTO_RTTI_CLASS(CInfoNoSoundCardDialog, CInfoDialog, "CInfoNoSoundCardDialog", 0);

bool CInfoDialog::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CInfoDialog;
    classInfo->AddField(CreateReferenceField<CWidget>("", "OK Widget", VELTO_FIELD_OFFSET(C, okWidget)));
    // The widget's "OnClick" carries the click point; a call by name finds the plain form.
    classInfo->AddFunction(MakeFunctionDef("OnOKClick", &C::OnOKClickAt));
    // Both forms forward to the virtual OnOKClick, so an override in a subclass is reached by the
    // widget's click and by a call by name alike.
    classInfo->AddFunction(MakeFunctionDef("OnOKClick", &C::OnOKClickScript));
    return true;
}

void CInfoDialog::OnOKClick() {
    PlayClickSound();
    // False closes as accepted; true would close as cancelled.
    Hide(false, kFadeSeconds);
}

void CInfoDialog::OnLoaded() {
    CDialog::OnLoaded();
    if (IsInspectionHierarchy())
        return;
    ConnectWidget(DynamicCast<CWidget>(okWidget.Lock()), "OnOKClick");
}

} // namespace Velto
