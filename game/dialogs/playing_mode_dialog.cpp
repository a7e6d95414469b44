/*
 * Gives a two-button dialog its behaviour: loading connects both widgets, and each click handler
 * plays the click sound and then hides the dialog with a flag that tells a cancel from an accept.
 * The other four dialogs get type information here, and only the collectible one adds a member of
 * its own.
 */
#include "game/dialogs/playing_mode_dialog.h"

#include "game/dialogs/ok_cancel_buttons.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CPlayingModeDialog, CDialog, "CPlayingModeDialog", 0);
VELTO_RTTI_CLASS(CMoreInfoDialog, CDialog, "CMoreInfoDialog", 0);
VELTO_RTTI_CLASS(CHelpDialog, CDialog, "CHelpDialog", 0);
VELTO_RTTI_CLASS(CExtrasDialog, CDialog, "CExtrasDialog", 0);
VELTO_RTTI_CLASS(CCollectibleDialog, CDialog, "CCollectibleDialog", 0);

bool CPlayingModeDialog::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    RegisterOkCancelButtons<CPlayingModeDialog>(classInfo);
    return true;
}

void CPlayingModeDialog::OnCancelClick() {
    PlayClickSound();
    // True marks the hide as a cancel; OnOKClick passes false for an accept.
    Hide(true, kFadeSeconds);
}

void CPlayingModeDialog::OnOKClick() {
    PlayClickSound();
    Hide(false, kFadeSeconds);
}

void CPlayingModeDialog::SwapButtons() {
    SwapOkCancel(okWidget, cancelWidget);
}

void CPlayingModeDialog::OnLoaded() {
    CDialog::OnLoaded();
    ConnectOkCancel(okWidget, cancelWidget);
}

bool CCollectibleDialog::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    // The flag comes back through CountsAsOpenDialog; left false, the dialog does not count as
    // open.
    SetFieldDescription(classInfo->AddField(CreateBoolField("", "Pausing game",
                                                            VELTO_FIELD_OFFSET(CCollectibleDialog, pausingGame))),
                        "When selected dialog will pause game when shown");
    return true;
}

} // namespace Velto
