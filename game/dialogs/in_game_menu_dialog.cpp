/*
 * Turns clicks on the menu's widgets into closing the menu or showing another dialog over it.
 * OnLoaded connects the widgets to functions by the names that RegisterMembers publishes, so a
 * click travels from widget to name to handler. Continue hides the menu directly; options and help
 * go through ShowChild, which finds the dialog by class name. Quitting first shows a question, and
 * the menu closes when that question's "OnAccept" calls OnQuitToMenu.
 */
#include "game/dialogs/in_game_menu_dialog.h"

#include "hierarchy/hierarchy.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CInGameMenuDialog, CDialog, "CInGameMenuDialog", 0);

namespace {

// The hierarchy in the shared form that Show takes. An object outside a hierarchy gives an empty
// pointer, which the callers pass on as it is.
std::shared_ptr<CHierarchy> MenuHierarchyOf(const CHierarchyObject& object) {
    CHierarchy* hierarchy = object.GetOwningHierarchy();
    return hierarchy != nullptr ? hierarchy->GetSelfPointer() : nullptr;
}

} // namespace

bool CInGameMenuDialog::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CInGameMenuDialog;
    classInfo->AddField(CreateReferenceField<CWidget>("", "Continue Widget", VELTO_FIELD_OFFSET(C, continueWidget)));
    classInfo->AddField(CreateReferenceField<CWidget>("", "Options Widget", VELTO_FIELD_OFFSET(C, optionsWidget)));
    classInfo->AddField(CreateReferenceField<CWidget>("", "Help Widget", VELTO_FIELD_OFFSET(C, helpWidget)));
    classInfo->AddField(
        CreateReferenceField<CWidget>("", "Back To Menu Widget Widget", VELTO_FIELD_OFFSET(C, backToMenuWidget)));
    // The widgets' "OnClick" carries the click point; a call by name finds the plain forms.
    classInfo->AddFunction(MakeFunctionDef("OnContinueClick", &C::OnContinueClickAt));
    classInfo->AddFunction(MakeFunctionDef("OnContinueClick", &C::OnContinueClick));
    classInfo->AddFunction(MakeFunctionDef("OnOptionsClick", &C::OnOptionsClickAt));
    classInfo->AddFunction(MakeFunctionDef("OnOptionsClick", &C::OnOptionsClick));
    classInfo->AddFunction(MakeFunctionDef("OnHelpClick", &C::OnHelpClickAt));
    classInfo->AddFunction(MakeFunctionDef("OnHelpClick", &C::OnHelpClick));
    classInfo->AddFunction(MakeFunctionDef("OnQuitClick", &C::OnQuitClickAt));
    classInfo->AddFunction(MakeFunctionDef("OnQuitClick", &C::OnQuitClick));
    classInfo->AddFunction(MakeFunctionDef("OnChildHide", &C::OnChildHide));
    classInfo->AddFunction(MakeFunctionDef("OnQuitToMenu", &C::OnQuitToMenu));
    return true;
}

void CInGameMenuDialog::OnLoaded() {
    CDialog::OnLoaded();
    if (IsInspectionHierarchy())
        return;
    // These strings must match the names registered above: a click looks its function up by name,
    // so renaming one side alone would cut the button off.
    ConnectWidget(DynamicCast<CWidget>(continueWidget.Lock()), "OnContinueClick");
    ConnectWidget(DynamicCast<CWidget>(optionsWidget.Lock()), "OnOptionsClick");
    ConnectWidget(DynamicCast<CWidget>(helpWidget.Lock()), "OnHelpClick");
    ConnectWidget(DynamicCast<CWidget>(backToMenuWidget.Lock()), "OnQuitClick");
}

void CInGameMenuDialog::OnContinueClick() {
    PlayClickSound();
    Hide(false, kFadeSeconds);
}

void CInGameMenuDialog::ShowChild(const char* className) {
    PlayClickSound();
    // A class name that finds no dialog leaves just the click sound.
    if (const std::shared_ptr<CDialog> child = FindDialogByClass(className))
        child->Show(MenuHierarchyOf(*this), kFadeSeconds);
}

void CInGameMenuDialog::OnOptionsClick() { ShowChild("COptionsDialog"); }

void CInGameMenuDialog::OnHelpClick() { ShowChild("CHelpDialog"); }

void CInGameMenuDialog::OnQuitClick() {
    PlayClickSound();
    const std::shared_ptr<CDialog> question = FindDialogByClass("CQuestionBackToMenuDialog");
    // Without the question there is nothing to accept, so the menu stays open.
    if (!question)
        return;
    // Once: a question cancelled and asked again must not hide the menu once per asking.
    question->ConnectTriggerOnce("OnAccept", LockSelf(), "OnQuitToMenu", false);
    question->Show(MenuHierarchyOf(*this), kFadeSeconds);
}

void CInGameMenuDialog::OnQuitToMenu(const SEventCallInfo& info) {
    // Undoes the connection made in OnQuitClick. A cancelled question keeps it, so asking,
    // cancelling, asking again and accepting still makes a single call here.
    if (info.sender)
        info.sender->DisconnectTrigger("OnAccept", LockSelf(), "OnQuitToMenu");
    Hide(false, kFadeSeconds);
}

void CInGameMenuDialog::OnChildHide(const SEventCallInfo& info) {
    std::shared_ptr<CHierarchy> over = MenuHierarchyOf(*this);
    if (info.sender) {
        // The link goes after one call, so whoever wants the menu back must connect again for the
        // next child shown.
        info.sender->DisconnectTrigger("OnDialogHide", LockSelf(), "OnChildHide");
        // The menu returns over the sender's hierarchy when the sender is a hierarchy object, and
        // over its own otherwise.
        if (const auto* sender = dynamic_cast<const CHierarchyObject*>(info.sender.get()))
            over = MenuHierarchyOf(*sender);
    }
    Show(over, kFadeSeconds);
}

} // namespace Velto
