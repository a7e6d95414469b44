/*
 * A press reaches Toggle, which flips the button and its direct links and then has the minigame
 * test the whole board. The minigame holds weak references gathered once by InitMinigame, and both
 * CheckAllToggled and Solve work on those still alive. Flip and SetToggled change only the state,
 * so each caller has to refresh the picture afterwards.
 */
#include "minigames/standalone/toggle_linked_buttons_minigame.h"

#include "input/gesture_event_info.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CLinkedToggleButton, CButton, "CLinkedToggleButton", 0);
VELTO_RTTI_CLASS(CToggleLinkedButtonsMinigame, CBaseMinigame, "CToggleLinkedButtonsMinigame", 0);

namespace {

constexpr std::int32_t kLeftButton = 1;

// The subtree in pre-order: the object itself, then each child with its own children.
void CollectToggleButtons(CHierarchyObject& object, std::vector<std::weak_ptr<CLinkedToggleButton>>& out) {
    if (std::shared_ptr<CLinkedToggleButton> button = DynamicCast<CLinkedToggleButton>(object.GetSelf()))
        out.push_back(button);
    for (CHierarchyObject* child : object.GetChildren())
        if (child != nullptr)
            CollectToggleButtons(*child, out);
}

} // namespace

bool CLinkedToggleButton::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CLinkedToggleButton;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field) {
        // AddField runs before ok is consulted, so a failure does not skip the remaining fields.
        ok = classInfo->AddField(field) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(SetFieldDescription(CreateBoolField("", kToggledName, VELTO_FIELD_OFFSET(C, toggled_)),
                            "Flag, whether the button should be toggled"));
    add(CreateReferenceVectorField<CLinkedToggleButton>("", "Connected buttons", VELTO_FIELD_OFFSET(C, connected_)));
    return ok;
}

CLinkedToggleButton::CLinkedToggleButton() = default;
CLinkedToggleButton::~CLinkedToggleButton() = default;

// The cache is weak, so a button does not keep its ancestor alive, and an expired entry simply
// causes a new walk up the parents.
std::shared_ptr<CToggleLinkedButtonsMinigame> CLinkedToggleButton::GetMinigame() {
    if (std::shared_ptr<CToggleLinkedButtonsMinigame> cached = minigame_.lock())
        return cached;
    std::shared_ptr<CToggleLinkedButtonsMinigame> found;
    for (std::shared_ptr<CHierarchyObject> up = GetParent(); up && !found; up = up->GetParent())
        found = DynamicCast<CToggleLinkedButtonsMinigame>(up);
    minigame_ = found;
    return found;
}

void CLinkedToggleButton::Toggle() {
    const std::shared_ptr<CToggleLinkedButtonsMinigame> minigame = GetMinigame();
    if (!minigame || !minigame->IsActive())
        return;
    // With this button off and its links on and off, a press gives on, off and on, so the board is
    // not yet solved. A button listed twice, or linked to itself, flips twice and ends unchanged.
    Flip();
    RefreshStateImages();
    // One step only: the connected buttons' own links are not followed.
    for (const reference_ptr<CLinkedToggleButton>& entry : connected_) {
        if (const std::shared_ptr<CLinkedToggleButton> button = entry.Lock()) {
            button->Flip();
            button->RefreshStateImages();
        }
    }
    // Tested once after all flips, so a board that is complete only halfway through does not
    // finish the game.
    minigame->CheckAllToggled();
}

void CLinkedToggleButton::RefreshStateImages() { ShowStateImage(toggled_ ? GetDownImage() : GetUpImage(), false); }

void CLinkedToggleButton::MouseButtonDown(std::int32_t key) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CButton::MouseButtonDown(key);
    // The mouse toggles on the press, while touch toggles on the release of a press gesture.
    if (key == kLeftButton)
        Toggle();
}

void CLinkedToggleButton::SimpleTouchEnd(SGestureEventInfo& info) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CButton::SimpleTouchEnd(info);
    if (IsPressGesture(info))
        Toggle();
}

// In play the minigame's flips refresh the look themselves; an edited value shows at once.
void CLinkedToggleButton::OnNotification(const std::shared_ptr<CClassField>& field) {
    CButton::OnNotification(field);
    if (field && field->GetName() == kToggledName && IsEditorHierarchyMode())
        RefreshStateImages();
}

bool CToggleLinkedButtonsMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

CToggleLinkedButtonsMinigame::CToggleLinkedButtonsMinigame() = default;
CToggleLinkedButtonsMinigame::~CToggleLinkedButtonsMinigame() = default;

std::vector<std::shared_ptr<CLinkedToggleButton>> CToggleLinkedButtonsMinigame::GetButtons() const {
    std::vector<std::shared_ptr<CLinkedToggleButton>> alive;
    for (const std::weak_ptr<CLinkedToggleButton>& entry : buttons_)
        if (std::shared_ptr<CLinkedToggleButton> button = entry.lock())
            alive.push_back(std::move(button));
    return alive;
}

void CToggleLinkedButtonsMinigame::InitMinigame() {
    CBaseMinigame::InitMinigame();
    // This appends to buttons_; Destroy is what empties it.
    CollectToggleButtons(*this, buttons_);
}

// Buttons that no longer exist do not block the win, and with none left the loop finds no
// objection and the game finishes.
void CToggleLinkedButtonsMinigame::CheckAllToggled() {
    for (const std::shared_ptr<CLinkedToggleButton>& button : GetButtons())
        if (!button->IsToggled())
            return;
    Finish();
}

void CToggleLinkedButtonsMinigame::Solve() {
    for (const std::shared_ptr<CLinkedToggleButton>& button : GetButtons()) {
        // Sets the state directly, because going through Toggle would flip linked buttons back
        // off.
        button->SetToggled(true);
        button->RefreshStateImages();
    }
    Finish();
}

void CToggleLinkedButtonsMinigame::Destroy() {
    buttons_.clear();
    CBaseMinigame::Destroy();
}

} // namespace Velto
