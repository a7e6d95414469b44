/*
 * Gathers the fields and lock buttons below the minigame as weak references and checks the board
 * when asked. InitMinigame has to run before the lists hold anything; the check, the skip and the
 * button switches then work on the entries still alive. A right board and a skip both end in
 * Finish, while a wrong one runs the wrong-solution event and lets the game go on.
 */
#include "minigames/first_puzzles/rotating_fields_minigame.h"

#include "minigames/first_puzzles/lock_button.h"
#include "minigames/first_puzzles/rotating_field.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"
#include "widgets/widget.h"

namespace Velto {

VELTO_RTTI_CLASS(CRotatingFieldsMinigame, CBaseMinigame, "CRotatingFieldsMinigame", 0);

namespace {

// The subtree in pre-order: the object itself, then each child with its own children.
template <class T>
void CollectInSubtree(CHierarchyObject& object, std::vector<std::weak_ptr<T>>& out) {
    if (std::shared_ptr<T> found = DynamicCast<T>(object.GetSelf()))
        out.push_back(found);
    // The children of a match are searched as well, so a button nested in a field is found.
    for (CHierarchyObject* child : object.GetChildren())
        if (child != nullptr)
            CollectInSubtree(*child, out);
}

template <class T>
std::vector<std::shared_ptr<T>> Alive(const std::vector<std::weak_ptr<T>>& entries) {
    // The strong pointers keep the objects alive while a caller loops over them, even if an event
    // removes one. Expired entries are skipped, not erased.
    std::vector<std::shared_ptr<T>> alive;
    for (const std::weak_ptr<T>& entry : entries)
        if (std::shared_ptr<T> object = entry.lock())
            alive.push_back(std::move(object));
    return alive;
}

} // namespace

bool CRotatingFieldsMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CRotatingFieldsMinigame;
    bool ok = true;
    CClassTypeInfo::BeginGroup("");
    // The call stands to the left of "&& ok" so that it runs even after an earlier failure; the
    // other way round, the rest would be left unregistered.
    ok = classInfo->AddFunction(MakeFunctionDef("CheckSolution", &C::CheckSolution)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("DisableAllButtons", &C::DisableAllButtons)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("EnableAllButtons", &C::EnableAllButtons)) != nullptr && ok;
    const auto add = [&](const std::shared_ptr<CClassField>& field) {
        const std::shared_ptr<CClassField> added = classInfo->AddField(field);
        ok = added != nullptr && ok;
        return added;
    };
    add(CreateReferenceField<CWidget>("", "Check Button", VELTO_FIELD_OFFSET(C, checkButton_)));
    add(CreateFloatField("", "Speed multiplier", VELTO_FIELD_OFFSET(C, speedMultiplier_)));
    // State: set in the first life, so that a restored game knows its locks are stale.
    add(ApplyFieldFlags(CreateBoolField("", "loadedfromsave", VELTO_FIELD_OFFSET(C, loadedFromSave_)),
                        kFieldFlagReported));
    ok = AddActionGroupField(classInfo, "Events", kWrongSolutionEvent) != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    return ok;
}

CRotatingFieldsMinigame::CRotatingFieldsMinigame() = default;
CRotatingFieldsMinigame::~CRotatingFieldsMinigame() = default;

void CRotatingFieldsMinigame::SetCheckButton(const std::shared_ptr<CWidget>& button) { checkButton_ = button; }

std::vector<std::shared_ptr<CRotatingField>> CRotatingFieldsMinigame::GetFields() const { return Alive(fields_); }

std::vector<std::shared_ptr<CLockButton>> CRotatingFieldsMinigame::GetLockButtons() const {
    return Alive(lockButtons_);
}

void CRotatingFieldsMinigame::InitMinigame() {
    CBaseMinigame::InitMinigame();
    fields_.clear();
    CollectInSubtree(*this, fields_);
    lockButtons_.clear();
    CollectInSubtree(*this, lockButtons_);
    // The first run only sets the flag. A later run finds it true and unlocks the buttons: a
    // field's progress isn't a registered member, so a turn that was under way isn't there to
    // unlock its button at the end.
    if (!loadedFromSave_) {
        loadedFromSave_ = true;
        return;
    }
    for (const std::shared_ptr<CLockButton>& button : GetLockButtons())
        button->Unlock();
    if (const std::shared_ptr<CWidget> check = checkButton_.Lock())
        check->SetNoInput(false);
}

void CRotatingFieldsMinigame::CheckSolution() {
    if (!IsActive())
        return;
    // Without this test a board with no fields would pass the loop below and finish the game.
    if (fields_.empty()) {
        RunEventActions(kWrongSolutionEvent);
        return;
    }
    for (const std::shared_ptr<CRotatingField>& field : GetFields()) {
        // The index moves on only at the end of a turn, so a field turning away from its correct
        // picture still has the right number. A turning field therefore counts as wrong.
        if (field->IsRotating() || field->GetTextureNumber() != field->GetCorrectTextureNumber()) {
            // The first wrong field ends the check, so the event runs once however many are wrong.
            RunEventActions(kWrongSolutionEvent);
            return;
        }
    }
    Finish();
}

// Unlike Lock and Unlock this doesn't set the images. A turn that ends later still unlocks its own
// button.
void CRotatingFieldsMinigame::SetButtonsNoInput(bool noInput) {
    for (const std::shared_ptr<CLockButton>& button : GetLockButtons())
        button->SetNoInput(noInput);
    if (const std::shared_ptr<CWidget> check = checkButton_.Lock())
        check->SetNoInput(noInput);
}

void CRotatingFieldsMinigame::DisableAllButtons() { SetButtonsNoInput(true); }
void CRotatingFieldsMinigame::EnableAllButtons() { SetButtonsNoInput(false); }

void CRotatingFieldsMinigame::Solve() {
    // The fields are set directly and CheckSolution is passed by, so the board is right before
    // Finish runs and no wrong-solution event can fire.
    for (const std::shared_ptr<CRotatingField>& field : GetFields())
        field->SetSolvedState();
    Finish();
}

void CRotatingFieldsMinigame::Destroy() {
    fields_.clear();
    lockButtons_.clear();
    CBaseMinigame::Destroy();
}

} // namespace Velto
