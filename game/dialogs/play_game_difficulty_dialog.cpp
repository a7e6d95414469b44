/*
 * Runs two dialogs offered around starting a game: one picks a difficulty level, the other offers
 * two choices and reports the one clicked. The difficulty dialog keeps the level as a number and
 * mirrors it in its level widgets; accepting writes the number to the active profile unless the
 * dialog was opened from the options. The content dialog stores nothing: a click fires the trigger
 * of the same name and hides the dialog.
 */
#include "game/dialogs/play_game_difficulty_dialog.h"

#include "game/profiles/profile.h"
#include "game/profiles/profile_manager.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CPlayGameDifficultyDialog, CQuestionDialog, "CPlayGameDifficultyDialog", 0);
VELTO_RTTI_CLASS(CPlayGameContentDialog, CDialog, "CPlayGameContentDialog", 0);

bool CPlayGameDifficultyDialog::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CPlayGameDifficultyDialog;
    SDifficultyWidgets::Register(classInfo, VELTO_FIELD_OFFSET(C, levels));
    classInfo->AddFunction(MakeFunctionDef("OnCasualChecked", &C::OnCasualChecked));
    classInfo->AddFunction(MakeFunctionDef("OnAdvancedChecked", &C::OnAdvancedChecked));
    classInfo->AddFunction(MakeFunctionDef("OnExpertChecked", &C::OnExpertChecked));
    // The custom widgets' "OnClick" carries the click point; a call by name finds the plain forms.
    classInfo->AddFunction(MakeFunctionDef("OnCasualClick", &C::OnCasualClickAt));
    classInfo->AddFunction(MakeFunctionDef("OnCasualClick", &C::OnCasualClick));
    classInfo->AddFunction(MakeFunctionDef("OnAdvancedClick", &C::OnAdvancedClickAt));
    classInfo->AddFunction(MakeFunctionDef("OnAdvancedClick", &C::OnAdvancedClick));
    classInfo->AddFunction(MakeFunctionDef("OnExpertClick", &C::OnExpertClickAt));
    classInfo->AddFunction(MakeFunctionDef("OnExpertClick", &C::OnExpertClick));
    return true;
}

// The one place here that changes the number and the widgets together. The level is not
// range-checked, so callers must pass a valid one.
void CPlayGameDifficultyDialog::SelectDifficulty(std::int32_t level) {
    difficulty = level;
    levels.Select(level);
}

void CPlayGameDifficultyDialog::Pick(std::int32_t level) {
    // The click sound is tied to visibility, so a level picked while the dialog is hidden is set
    // silently.
    if (IsVisible())
        PlayClickSound();
    SelectDifficulty(level);
}

void CPlayGameDifficultyDialog::OnLoaded() {
    CQuestionDialog::OnLoaded();
    if (IsInspectionHierarchy())
        return;
    // Skipped for a hierarchy loaded for inspection, whose widgets therefore stay unconnected.
    levels.Connect(LockSelf());
}

// Each showing starts from the profile's level, or from casual when there is no active profile,
// and drops a level picked earlier but not accepted. It also clears openedFromOptions, so an
// opener that needs the flag or another starting level must set them after this call.
void CPlayGameDifficultyDialog::Show(const std::shared_ptr<CHierarchy>& over, float fadeSeconds) {
    CQuestionDialog::Show(over, fadeSeconds);
    difficulty = kDifficultyCasual;
    openedFromOptions = false;
    if (const std::shared_ptr<CProfile> profile = ActivePlayerProfile())
        difficulty = profile->GetDifficulty();
    SelectDifficulty(difficulty);
}

void CPlayGameDifficultyDialog::OnAccepted() {
    // When opened from the options the profile is left untouched; the chosen level stays in the
    // difficulty member for the opener to read.
    if (openedFromOptions)
        return;
    if (const std::shared_ptr<CProfile> profile = ActivePlayerProfile())
        profile->SetDifficulty(difficulty);
}

bool CPlayGameContentDialog::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CPlayGameContentDialog;
    classInfo->AddField(CreateReferenceField<CWidget>("", "SE Widget", VELTO_FIELD_OFFSET(C, seWidget)));
    classInfo->AddField(CreateReferenceField<CWidget>("", "CE Widget", VELTO_FIELD_OFFSET(C, ceWidget)));
    classInfo->AddFunction(MakeFunctionDef("OnSEClick", &C::OnSEClickAt));
    classInfo->AddFunction(MakeFunctionDef("OnSEClick", &C::OnSEClickScript));
    classInfo->AddFunction(MakeFunctionDef("OnCEClick", &C::OnCEClickAt));
    classInfo->AddFunction(MakeFunctionDef("OnCEClick", &C::OnCEClickScript));
    // These strings serve both as function names and as trigger names. Choose fires by them, so a
    // new choice needs its entry in this list too.
    for (const char* name : {"OnSEClick", "OnCEClick"})
        classInfo->AddTrigger(CreateVoidTriggerDef(name));
    return true;
}

void CPlayGameContentDialog::OnLoaded() {
    CDialog::OnLoaded();
    if (IsInspectionHierarchy())
        return;
    ConnectWidget(DynamicCast<CWidget>(seWidget.Lock()), "OnSEClick");
    ConnectWidget(DynamicCast<CWidget>(ceWidget.Lock()), "OnCEClick");
}

void CPlayGameContentDialog::OnSEClick() { Choose("OnSEClick"); }
void CPlayGameContentDialog::OnCEClick() { Choose("OnCEClick"); }

// The trigger fires before hiding starts, so what is connected to it is notified ahead of the Hide
// call.
void CPlayGameContentDialog::Choose(const char* trigger) {
    PlayClickSound();
    FireTrigger(trigger);
    Hide(false, kFadeSeconds);
}

} // namespace Velto
