/*
 * Prompts for a profile name and hands it on, with CDialog doing the showing and closing. Loading
 * wires the buttons and the edit box's accept trigger; each Show fills the box anew and sets the
 * cancel widget's state; OK passes the text to the profile dialog, then either closes this dialog
 * or opens a report. Hide tests for an active profile before anything else, so a profile has to be
 * active before any close takes effect. The widget references may resolve to nothing, and each use
 * tests for that.
 */
#include "game/dialogs/create_new_profile_dialog.h"

#include "game/dialogs/profile_dialog.h"
#include "game/profiles/profile_manager.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "widgets/edit_box.h"

namespace Velto {

VELTO_RTTI_CLASS(CCreateNewProfileDialog, CDialog, "CCreateNewProfileDialog", 0);

bool CCreateNewProfileDialog::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CCreateNewProfileDialog;
    // A text key, not the name itself: MakeDefaultPlayerName passes it through ProfileDialogText
    // before offering it.
    classInfo->AddField(MarkTextKeyField(CreateStringField("", "Default Player Name", VELTO_FIELD_OFFSET(C, defaultPlayerName))));
    classInfo->AddField(CreateReferenceField<CEditBox>("", "Edit Box", VELTO_FIELD_OFFSET(C, editBox)));
    classInfo->AddField(CreateReferenceField<CWidget>("", "OK Widget", VELTO_FIELD_OFFSET(C, okWidget)));
    classInfo->AddField(CreateReferenceField<CWidget>("", "Cancel Widget", VELTO_FIELD_OFFSET(C, cancelWidget)));
    classInfo->AddField(CreateColorField("", "Inactive Cancel Color", VELTO_FIELD_OFFSET(C, inactiveCancelColor)));
    // Both click functions are registered twice, the form taking a point first, because a call by
    // name finds the form registered last.
    classInfo->AddFunction(MakeFunctionDef("OnCancelClick", &C::OnCancelClickAt));
    classInfo->AddFunction(MakeFunctionDef("OnCancelClick", &C::OnCancelClick));
    classInfo->AddFunction(MakeFunctionDef("OnOKClick", &C::OnOKClickAt));
    classInfo->AddFunction(MakeFunctionDef("OnOKClick", &C::OnOKClick));
    return true;
}

std::string CCreateNewProfileDialog::GetEditBoxFontName() const {
    const std::shared_ptr<CEditBox> box = DynamicCast<CEditBox>(editBox.Lock());
    return box ? box->GetFontName() : std::string();
}

std::string CCreateNewProfileDialog::MakeDefaultPlayerName() const {
    const std::string base = ProfileDialogText(defaultPlayerName);
    const std::shared_ptr<CProfileManager> manager = GetProfileManager();
    std::string candidate = base;
    // The number is appended to the base, not to the last candidate. With "Player" and "Player1"
    // taken, the loop tries "Player", "Player1" and then "Player2", which it returns. Without a
    // manager the base is returned unchecked.
    for (int n = 1; manager && manager->FindProfileByName(candidate); ++n)
        candidate = base + std::to_string(n);
    return candidate;
}

void CCreateNewProfileDialog::OnLoaded() {
    CDialog::OnLoaded();
    const bool inspection = IsInspectionHierarchy();
    const std::shared_ptr<CRttiClass> self = LockSelf();
    if (!inspection)
        ConnectWidget(DynamicCast<CWidget>(okWidget.Lock()), "OnOKClick");
    if (const std::shared_ptr<CWidget> cancel = DynamicCast<CWidget>(cancelWidget.Lock())) {
        // Taken at load, before Show can tint the widget; read later, it could be the inactive
        // colour, and the original would be lost.
        activeCancelColor_ = cancel->GetColor();
        if (!inspection)
            ConnectWidget(cancel, "OnCancelClick");
    }
    // Accepting in the box runs the same function as the OK button, so both pass the same fading
    // check.
    if (const std::shared_ptr<CEditBox> box = DynamicCast<CEditBox>(editBox.Lock()); box && !inspection && self)
        box->ConnectTriggerOnce("OnAccept", self, "OnOKClick", false);
}

void CCreateNewProfileDialog::Show(const std::shared_ptr<CHierarchy>& over, float fadeSeconds) {
    CDialog::Show(over, fadeSeconds);
    if (const std::shared_ptr<CEditBox> box = DynamicCast<CEditBox>(editBox.Lock())) {
        if (const std::shared_ptr<CProfileDialog> profiles = GetProfileDialog())
            box->SetValidCharset(profiles->validCharset);
        if (!defaultPlayerName.empty()) {
            box->SetTextCaretAtEnd(MakeDefaultPlayerName());
            box->SetReplaceOnInput(true);
        } else {
            box->SetText(std::string());
        }
    }
    if (const std::shared_ptr<CWidget> cancel = DynamicCast<CWidget>(cancelWidget.Lock())) {
        // Decided at each Show, since a profile may have become active or gone since the last one.
        const bool active = HasActiveProfile();
        cancel->SetColor(active ? activeCancelColor_ : inactiveCancelColor);
        cancel->SetEnabled(active);
    }
}

void CCreateNewProfileDialog::OnOKClick() {
    // While it fades in or out a close is not taken: a profile made then would leave the
    // dialog open, or a second Enter would report the emptied box as a bad name.
    if (IsFading())
        return;
    PlayClickSound();
    const std::shared_ptr<CEditBox> box = DynamicCast<CEditBox>(editBox.Lock());
    const std::string name = box ? box->GetText() : std::string();
    const std::shared_ptr<CProfileDialog> profiles = GetProfileDialog();
    // The name is not checked here; AddProfile alone accepts or refuses it, and a missing edit box
    // submits an empty string. Hide gets false for cancel, so the profile list is not reopened.
    if (profiles && profiles->AddProfile(name)) {
        profileCreated_ = true;
        Hide(false, kFadeSeconds);
        return;
    }
    // A full list is told as such; only a refused name is a bad name.
    const bool full = profiles && profiles->GetShownProfileCount() >= profiles->GetLabelCapacity();
    if (const std::shared_ptr<CDialog> report =
            FindDialogByClass(full ? "CInfoListFullDialog" : "CInfoBadProfileNameDialog")) {
        // CDialog::Show returns at once on an empty hierarchy.
        CHierarchy* own = GetOwningHierarchy();
        report->Show(own ? own->GetSelfPointer() : nullptr, kFadeSeconds);
    }
}

void CCreateNewProfileDialog::Hide(bool cancel, float fadeSeconds) {
    // Cancel clicks arrive here too, through OnExitClick, so this one test holds the dialog open
    // for them as well.
    if (!HasActiveProfile())
        return;
    CDialog::Hide(cancel, fadeSeconds);
    if (cancel)
        if (const std::shared_ptr<CDialog> profiles = FindDialogByClass("CProfileDialog")) {
            CHierarchy* own = GetOwningHierarchy();
            profiles->Show(own ? own->GetSelfPointer() : nullptr, fadeSeconds);
        }
    // Runs for both outcomes, so the text has to be read before hiding, as OnOKClick does.
    if (const std::shared_ptr<CEditBox> box = DynamicCast<CEditBox>(editBox.Lock()))
        box->Clear();
}

// The same condition as in Hide, so Escape is offered only when a close would be taken.
bool CCreateNewProfileDialog::CancelsOnEscape() const { return HasActiveProfile(); }

void CCreateNewProfileDialog::SwapButtons() {
    SwapWidgetPositions(DynamicCast<CWidget>(cancelWidget.Lock()), DynamicCast<CWidget>(okWidget.Lock()));
}

} // namespace Velto
