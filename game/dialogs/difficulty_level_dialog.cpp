/*
 * Keeps one chosen difficulty level and the widgets that display it in step. A click on a custom
 * widget or a toggled box calls a function registered by name, which leads to SelectLevel; that
 * stores the level and sets boxes and labels silently. OnLoaded wires the triggers, ShowNow
 * reloads the level from the active profile unless the options dialog opened this one, and OK runs
 * event actions and may write the profile. The flag openedFromOptions steers both, and closing
 * clears it, so it must be set again before each opening from the options.
 */
#include "game/dialogs/difficulty_level_dialog.h"

#include "game/profiles/profile.h"
#include "game/profiles/profile_manager.h"
#include "game/project/project.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"
#include "widgets/checkbox.h"
#include "widgets/toggle_button.h"

#include <cstddef>

namespace Velto {

VELTO_RTTI_CLASS(CDifficultyLevelDialog, CDialog, "CDifficultyLevelDialog", 0);

namespace {

constexpr const char* kBoxDescription = "This field accepts Checkbox and ToggleButton objects";
constexpr const char* kCustomDescription =
    "Custom widget used to select given difficulty level instead of the checkbox.\n"
    "Checkbox should ignore input if this object is set.";
constexpr const char* kLabelDescription =
    "Level description labels. Widget connected to this field will be automaticly shown/hidden according to "
    "selected difficulty level";
// The leading and trailing spaces are part of the names the fields are registered under. The
// arrays here all follow the index order of SDifficultyWidgets, so entry 2 belongs to Expert,
// whose stored value is 3.
constexpr const char* kBoxNames[3] = {" Casual Checkbox", "Advanced Checkbox", "Expert Checkbox"};
constexpr const char* kLevelNames[3] = {" Casual ", "Advanced ", "Expert "};
// Connect passes these to the triggers as plain text, so a dialog that uses it must register
// functions under exactly these names. The compiler does not notice a mismatch.
constexpr const char* kClickFunctions[3] = {"OnCasualClick", "OnAdvancedClick", "OnExpertClick"};
constexpr const char* kCheckedFunctions[3] = {"OnCasualChecked", "OnAdvancedChecked", "OnExpertChecked"};

} // namespace

// The check box is tried first, then the toggle button. A null widget fails both casts and gives
// false as well.
bool SetCheckWidgetSilently(const std::shared_ptr<CWidget>& widget, bool checked) {
    if (auto* box = dynamic_cast<CCheckbox*>(widget.get())) {
        box->SetChecked(checked);
        return true;
    }
    if (auto* toggle = dynamic_cast<CToggleButton*>(widget.get())) {
        if (checked)
            toggle->SetOnSilently();
        else
            toggle->SetOffSilently();
        return true;
    }
    return false;
}

bool SetCheckWidgetNotifying(const std::shared_ptr<CWidget>& widget, bool checked) {
    if (auto* box = dynamic_cast<CCheckbox*>(widget.get())) {
        box->SetCheckedWithEvents(checked);
        return true;
    }
    if (auto* toggle = dynamic_cast<CToggleButton*>(widget.get())) {
        if (checked)
            toggle->ToggleOn();
        else
            toggle->ToggleOff();
        return true;
    }
    return false;
}

// Values and indices differ at the top: 0 gives 0, 1 gives 1, 3 gives 2, while 2 matches no entry
// and gives -1. Callers test for a negative result before they index with it.
int DifficultyIndex(std::int32_t level) {
    for (int index = 0; index < 3; ++index)
        if (SDifficultyWidgets::kLevels[index] == level)
            return index;
    return -1;
}

void SDifficultyWidgets::Register(const std::shared_ptr<CClassTypeInfo>& classInfo, std::uint16_t offset) {
    // The field's offset in the dialog class is the struct's offset, plus the array's offset in
    // the struct, plus whole references. The Expert label, for instance, lies two references past
    // the start of labels. This relies on std::array storing its elements contiguously.
    const auto at = [offset](std::size_t member, std::size_t index) {
        return static_cast<std::uint16_t>(offset + member + index * sizeof(reference_ptr<CWidget>));
    };
    for (std::size_t k = 0; k < 3; ++k)
        SetFieldDescription(classInfo->AddField(CreateReferenceField<CWidget>(
                                "", kBoxNames[k], at(offsetof(SDifficultyWidgets, boxes), k))),
                            kBoxDescription);
    for (std::size_t k = 0; k < 3; ++k)
        SetFieldDescription(classInfo->AddField(CreateReferenceField<CWidget>(
                                "Custom Input Widgets", kLevelNames[k], at(offsetof(SDifficultyWidgets, customInputs), k))),
                            kCustomDescription);
    // The same three level names serve the custom inputs and the labels; only the first argument,
    // "Custom Input Widgets" or "Description Labels", tells the two sets apart.
    for (std::size_t k = 0; k < 3; ++k)
        SetFieldDescription(classInfo->AddField(CreateReferenceField<CWidget>(
                                "Description Labels", kLevelNames[k], at(offsetof(SDifficultyWidgets, labels), k))),
                            kLabelDescription);
}

std::shared_ptr<CWidget> SDifficultyWidgets::Box(std::size_t index) const { return DynamicCast<CWidget>(boxes[index].Lock()); }

void SDifficultyWidgets::Select(std::int32_t level) const {
    const int selected = DifficultyIndex(level);
    // The boxes have to be set silently. With events, unchecking the Advanced box while Casual is
    // being selected would call OnAdvancedChecked, which selects Advanced and enters this method
    // again.
    for (int k = 0; k < 3; ++k)
        if (const std::shared_ptr<CWidget> box = Box(k))
            SetCheckWidgetSilently(box, k == selected);
    // Hiding comes before showing, so a label widget shared by two levels still ends up visible
    // when either of them is selected.
    for (int k = 0; k < 3; ++k)
        if (const std::shared_ptr<CWidget> label = DynamicCast<CWidget>(labels[k].Lock()); label && k != selected)
            label->Hide();
    if (selected >= 0)
        if (const std::shared_ptr<CWidget> label = DynamicCast<CWidget>(labels[selected].Lock()))
            label->ShowNow();
}

void SDifficultyWidgets::Connect(const std::shared_ptr<CRttiClass>& dialog) const {
    if (!dialog)
        return;
    for (std::size_t k = 0; k < 3; ++k) {
        const std::shared_ptr<CWidget> box = Box(k);
        if (!box)
            continue;
        // Only one of the two widgets drives a level. With a custom widget the box becomes a mere
        // display, changed by Select; its toggle trigger is left unconnected.
        if (const std::shared_ptr<CWidget> custom = DynamicCast<CWidget>(customInputs[k].Lock())) {
            custom->ConnectTriggerOnce("OnClick", dialog, kClickFunctions[k], false);
            box->SetNoInput(true);
        } else {
            box->ConnectTriggerOnce("OnCheckboxToggled", dialog, kCheckedFunctions[k], false);
        }
    }
}

bool CDifficultyLevelDialog::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CDifficultyLevelDialog;
    classInfo->AddField(CreateReferenceField<CWidget>("", "OK Widget", VELTO_FIELD_OFFSET(C, okWidget)));
    classInfo->AddField(CreateReferenceField<CWidget>("", "Cancel Widget", VELTO_FIELD_OFFSET(C, cancelWidget)));
    SDifficultyWidgets::Register(classInfo, VELTO_FIELD_OFFSET(C, levels));
    // The widgets' "OnClick" carries the click point; a call by name finds the plain forms.
    classInfo->AddFunction(MakeFunctionDef("OnCancelClick", &C::OnCancelClickAt));
    classInfo->AddFunction(MakeFunctionDef("OnCancelClick", &C::OnCancelClickScript));
    classInfo->AddFunction(MakeFunctionDef("OnOKClick", &C::OnOKClickAt));
    classInfo->AddFunction(MakeFunctionDef("OnOKClick", &C::OnOKClickScript));
    classInfo->AddFunction(MakeFunctionDef("OnCasualChecked", &C::OnCasualChecked));
    classInfo->AddFunction(MakeFunctionDef("OnAdvancedChecked", &C::OnAdvancedChecked));
    classInfo->AddFunction(MakeFunctionDef("OnExpertChecked", &C::OnExpertChecked));
    classInfo->AddFunction(MakeFunctionDef("OnCasualClick", &C::OnCasualClickAt));
    classInfo->AddFunction(MakeFunctionDef("OnCasualClick", &C::OnCasualClick));
    classInfo->AddFunction(MakeFunctionDef("OnAdvancedClick", &C::OnAdvancedClickAt));
    classInfo->AddFunction(MakeFunctionDef("OnAdvancedClick", &C::OnAdvancedClick));
    classInfo->AddFunction(MakeFunctionDef("OnExpertClick", &C::OnExpertClickAt));
    classInfo->AddFunction(MakeFunctionDef("OnExpertClick", &C::OnExpertClick));
    for (const char* group : {"OnAcceptInGame", "OnAcceptBeforeGameStart"})
        AddActionGroupField(classInfo, "Events", group);
    return true;
}

// All the click and checked functions end here. The value is stored even if it is no level, in
// which case Select clears all boxes and labels. The profile is not touched before OK.
void CDifficultyLevelDialog::SelectLevel(std::int32_t level) {
    if (IsVisible())
        PlayClickSound();
    difficulty = level;
    levels.Select(level);
}

void CDifficultyLevelDialog::OnLoaded() {
    CDialog::OnLoaded();
    // Without an active profile the member keeps the value it had, at first Casual.
    if (const std::shared_ptr<CProfile> profile = ActivePlayerProfile())
        difficulty = profile->GetDifficulty();
    // An inspection hierarchy gets the level but no connections, so its widgets do not drive the
    // dialog.
    if (IsInspectionHierarchy())
        return;
    ConnectWidget(DynamicCast<CWidget>(okWidget.Lock()), "OnOKClick");
    ConnectWidget(DynamicCast<CWidget>(cancelWidget.Lock()), "OnCancelClick");
    // The triggers must be connected before the box is set below. If the box has no custom widget
    // and its state changes, its event then runs through the checked function to SelectLevel,
    // which brings the other boxes and the labels into line.
    levels.Connect(LockSelf());
    const int selected = DifficultyIndex(difficulty);
    if (selected >= 0)
        if (const std::shared_ptr<CWidget> box = levels.Box(static_cast<std::size_t>(selected)))
            SetCheckWidgetNotifying(box, true);
}

void CDifficultyLevelDialog::ShowNow() {
    CDialog::ShowNow();
    // When opened from the options, the level given through SetDifficulty has to survive, so the
    // profile is not read. The caller must therefore set both the flag and the level before the
    // show.
    if (!openedFromOptions)
        if (const std::shared_ptr<CProfile> profile = ActivePlayerProfile())
            difficulty = profile->GetDifficulty();
    // A stored value of no level (the old expert box's 2) leaves the widgets as they are.
    if (DifficultyIndex(difficulty) >= 0)
        SelectLevel(difficulty);
}

void CDifficultyLevelDialog::OnOKClick() {
    PlayClickSound();
    // A dialog outside a project's hierarchies has no game running.
    const std::shared_ptr<CHierarchyObject> owner = GetHierarchyOwner();
    const auto* project = dynamic_cast<const CProject*>(owner.get());
    const bool inGame = project != nullptr && project->GetGameContent() != nullptr;
    // Two of the four cases do something besides closing. Opened from the options with no game
    // running, or not from the options during a game, OK runs no event and writes no profile; the
    // chosen level just stays in the member.
    if (!openedFromOptions && !inGame) {
        // The actions run before the profile is fetched and written, so they still find the old
        // level there, and the write goes to whichever profile is active once they are done.
        RunEventActions("OnAcceptBeforeGameStart");
        if (const std::shared_ptr<CProfile> profile = ActivePlayerProfile())
            profile->SetDifficulty(difficulty);
    } else if (openedFromOptions && inGame) {
        RunEventActions("OnAcceptInGame");
    }
    // Cleared only after the branches above have read it.
    openedFromOptions = false;
    Hide(false, kFadeSeconds);
}

// The picked level is not undone in the member, but the profile never received it, so the next
// opening outside the options loads the stored level again.
void CDifficultyLevelDialog::OnCancelClick() {
    PlayClickSound();
    openedFromOptions = false;
    Hide(true, kFadeSeconds);
}

void CDifficultyLevelDialog::OnExitClick() {
    CDialog::OnExitClick();
    openedFromOptions = false;
}

// The flag is cleared before the base class runs, so this also covers a hide that comes from
// outside, such as CHideDialogAction, and not through a button.
void CDifficultyLevelDialog::Hide(bool cancel, float fadeSeconds) {
    openedFromOptions = false;
    CDialog::Hide(cancel, fadeSeconds);
}

void CDifficultyLevelDialog::SwapButtons() {
    SwapWidgetPositions(DynamicCast<CWidget>(okWidget.Lock()), DynamicCast<CWidget>(cancelWidget.Lock()));
}

} // namespace Velto
