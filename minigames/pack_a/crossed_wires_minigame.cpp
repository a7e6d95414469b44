/*
 * Runs a board of switches that raise or lower a connection count on the lamps they are wired to.
 * A click goes from the button to its connected elements, which step their counts and cross-fade
 * their pictures, and then to the board, which checks for a win. The elements report fades and
 * overload scenarios to the board, whose two pending counters block input until both are 0. The
 * last report resets an overloaded board or finishes a solved one. CollectPieces has to run first,
 * since it gives the pieces their owner and the elements their fade panels.
 */
#include "minigames/pack_a/crossed_wires_minigame.h"

#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "minigames/pack_a/grid_helpers.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/image_file_filter.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scene/scenario.h"

namespace Velto {

VELTO_RTTI_CLASS(CCrossedWiresMGElement, CPanel, "CCrossedWiresMGElement", 0);
VELTO_RTTI_CLASS(CCrossedWiresMGButton, CCheckbox, "CCrossedWiresMGButton", 0);
VELTO_RTTI_CLASS(CCrossedWiresMinigame, CBaseMinigame, "CCrossedWiresMinigame", 0);

namespace {

// The two mouse handlers number the left button differently: MouseButtonDown gets 1 for it,
// MouseClick gets 0.
constexpr std::int32_t kWiresLeftKey = 1;
constexpr std::int32_t kWiresLeftClick = 0;
// Both names serve twice, to register a function and to connect a trigger to it, so the two uses
// have to stay the same string.
constexpr const char* kFadeEnd = "FadeEnd";
constexpr const char* kScenarioFinished = "ScenarioFinished";

// Compares only the part of the field name after its last dot, so "Group.State Textures" and
// "State Textures" both match "State Textures". A null field matches nothing.
bool IsWiresField(const std::shared_ptr<CClassField>& field, const char* name) {
    if (!field)
        return false;
    const std::string& full = field->GetName();
    const std::size_t dot = full.rfind('.');
    return (dot == std::string::npos ? full : full.substr(dot + 1)) == name;
}

} // namespace

// CCrossedWiresMGElement

bool CCrossedWiresMGElement::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CCrossedWiresMGElement;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags = 0) {
        // The call stands left of "&& ok", so a field is still added after an earlier one has
        // failed, and one failure keeps the result false.
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(SetFieldSecondText(CreateStringListField("", "State Textures", VELTO_FIELD_OFFSET(C, stateTextures_)), kImageFileFilter),
        kFieldFlagFileName);
    add(CreateReferenceField<CScenario>("", "Max Exceeded Scenario", VELTO_FIELD_OFFSET(C, maxExceededScenario_)));
    add(CreateFloatField("", "Fade Time", VELTO_FIELD_OFFSET(C, fadeTime_)));
    add(CreateUIntField("", "Max Active Connections", VELTO_FIELD_OFFSET(C, maxActiveConnections_)));
    add(CreateUIntField("", "Active Connections", VELTO_FIELD_OFFSET(C, activeConnections_)), kFieldFlagReported);
    ok = classInfo->AddFunction(MakeFunctionDef(kFadeEnd, &C::FadeEnd)) != nullptr && ok;
    return ok;
}

CCrossedWiresMGElement::CCrossedWiresMGElement() = default;
CCrossedWiresMGElement::~CCrossedWiresMGElement() = default;

// An edit of the picture list shows its first entry at once, whatever the current count is.
void CCrossedWiresMGElement::OnNotification(const std::shared_ptr<CClassField>& field) {
    CPanel::OnNotification(field);
    if (IsWiresField(field, "State Textures"))
        ShowFirstState();
}

void CCrossedWiresMGElement::ShowFirstState() { SetTexture(StateTexture(0)); }

// An index outside the list has no picture.
std::string CCrossedWiresMGElement::StateTexture(std::uint32_t index) const {
    return index < stateTextures_.size() ? stateTextures_[index] : std::string();
}

// Finds or makes the child panel that carries the old picture during a cross-fade. It does nothing
// in the editor or once a panel is held, so repeated calls from CollectPieces are harmless to the
// panel.
void CCrossedWiresMGElement::CreateFadeTexture() {
    CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy == nullptr || hierarchy->IsEditorMode() || fadePanel_)
        return;
    // A saved game holds the panel made at an earlier load; a second one would pile up.
    for (CHierarchyObject* child : GetChildren())
        if (child != nullptr && child->GetName() == kFadePanelName)
            fadePanel_ = DynamicCast<CPanel>(child->GetSelf());
    if (!fadePanel_)
        fadePanel_ = DynamicCast<CPanel>(CreateChild("CPanel", kFadePanelName));
    if (!fadePanel_)
        return;
    fadePanel_->SetAlphaBlendMode(1);
    // Alpha 0 keeps the panel unseen until CrossFade gives it a picture and full alpha.
    fadePanel_->SetColor(color{1.0f, 1.0f, 1.0f, 0.0f});
    fadePanel_->SetWidth(GetWidth());
    fadePanel_->SetHeight(GetHeight());
    fadePanel_->SetVisible(true);
    fadePanel_->SetPosition(vec2{0.0f, 0.0f});
    // The end of the panel's fade-out calls FadeEnd, which is how the board learns that one
    // pending fade is over.
    fadePanel_->ConnectTriggerOnce("OnFadeOutFinished", LockSelf(), kFadeEnd, false);
}

void CCrossedWiresMGElement::IncreaseConnections() {
    const std::uint32_t old = activeConnections_;
    // Unsigned on purpose: ShowSolution steps a maximum of 0 up from one below it.
    activeConnections_ = old + 1;
    // The count is already stored here, so FadeEnd later compares the new count with the maximum.
    CrossFade(old, activeConnections_);
}

void CCrossedWiresMGElement::DecreaseConnections() {
    // The count goes no lower than 0.
    if (activeConnections_ == 0)
        return;
    const std::uint32_t old = activeConnections_;
    activeConnections_ = old - 1;
    CrossFade(old, activeConnections_);
}

// Shows the step from one count to another: the child panel starts opaque with the old picture and
// fades out, while this panel takes the new picture at alpha 0 and fades in over the same time. If
// the new count has no picture, or there is no fade panel, only the count has changed and no fade
// is reported to the board.
void CCrossedWiresMGElement::CrossFade(std::uint32_t from, std::uint32_t to) {
    const std::string picture = StateTexture(to);
    if (picture.empty())
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    if (!fadePanel_)
        return;
    // The fade-out still runs over an old count without a picture: its end unblocks the board.
    fadePanel_->SetTexture(StateTexture(from));
    fadePanel_->SetColor(color{1.0f, 1.0f, 1.0f, 1.0f});
    fadePanel_->SetVisible(true);
    fadePanel_->FadeOut(fadeTime_);
    SetTexture(picture);
    SetColor(color{1.0f, 1.0f, 1.0f, 0.0f});
    FadeIn(fadeTime_);
    // Adds exactly one pending fade per cross-fade, to be taken off again by the OnFadeEnded call
    // in FadeEnd.
    if (const std::shared_ptr<CCrossedWiresMinigame> owner = owner_.lock())
        owner->AddPendingFade();
}

// Tests for an overload only now, when the new picture has had its fade. With a maximum of 2, a
// count of 3 marks the board as exceeded and starts the scenario if one is set, while a count of 2
// just reports the fade.
void CCrossedWiresMGElement::FadeEnd() {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    const std::shared_ptr<CCrossedWiresMinigame> owner = owner_.lock();
    if (activeConnections_ > maxActiveConnections_) {
        if (owner)
            owner->SetMaxExceeded();
        if (const std::shared_ptr<CScenario> scenario = maxExceededScenario_.Lock()) {
            if (owner) {
                // The scenario is counted and connected before it starts, so its end cannot arrive
                // unnoticed.
                owner->AddPendingScenario();
                scenario->ConnectTriggerOnce("OnEnd", owner, kScenarioFinished, false);
            }
            scenario->PlayForward();
        }
    }
    // Has to come last: OnFadeEnded resets an exceeded board when no scenario is pending, so an
    // earlier call would reset it before the scenario was counted.
    if (owner)
        owner->OnFadeEnded();
}

// CCrossedWiresMGButton

bool CCrossedWiresMGButton::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CCrossedWiresMGButton;
    bool ok = true;
    CClassTypeInfo::BeginGroup("");
    ok = classInfo->AddField(SetFieldDescription(
             CreateBoolField("", "Required for solution", VELTO_FIELD_OFFSET(C, requiredForSolution_)),
             "Used by Auto Solve. Set to to true if this button should be pressed in solution")) != nullptr;
    ok = classInfo->AddField(CreateReferenceVectorField<CCrossedWiresMGElement>(
             "", "ConnectedElements", VELTO_FIELD_OFFSET(C, connectedElements_))) != nullptr &&
         ok;
    return ok;
}

CCrossedWiresMGButton::CCrossedWiresMGButton() = default;
CCrossedWiresMGButton::~CCrossedWiresMGButton() = default;

// A button without a live owner takes no input, so it stays dead until CollectPieces has reached
// it.
bool CCrossedWiresMGButton::BoardAcceptsInput() const {
    const std::shared_ptr<CCrossedWiresMinigame> owner = owner_.lock();
    return owner && owner->AcceptsInput();
}

// Adds no gesture kinds while the board is blocked.
void CCrossedWiresMGButton::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    if (!BoardAcceptsInput())
        return;
    kinds.insert(kGesturePress);
    kinds.insert(kGestureTap);
}

void CCrossedWiresMGButton::MouseButtonDown(std::int32_t key) {
    if (BoardAcceptsInput() && key == kWiresLeftKey)
        CCheckbox::MouseButtonDown(key);
}

void CCrossedWiresMGButton::MouseClick(std::int32_t button, const vec2& position) {
    if (!BoardAcceptsInput())
        return;
    // Keeps this button alive to the end of the method, even if a handler run by the click drops
    // the other references to it.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // The check box handles the click first, because ApplyToElements reads the checked state to
    // choose between stepping up and stepping down.
    CCheckbox::MouseClick(button, position);
    if (button == kWiresLeftClick)
        ApplyToElements();
}

// Steps every element that still resolves by one, up if the button is now checked and down if not.
// An element listed twice is stepped twice.
void CCrossedWiresMGButton::ApplyToElements() {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    for (const reference_ptr<CCrossedWiresMGElement>& entry : connectedElements_) {
        const std::shared_ptr<CCrossedWiresMGElement> element = entry.Lock();
        if (!element)
            continue;
        if (IsChecked())
            element->IncreaseConnections();
        else
            element->DecreaseConnections();
    }
    if (const std::shared_ptr<CCrossedWiresMinigame> owner = owner_.lock()) {
        // The win is tested only after all elements have stepped, since the counts in between
        // belong to no finished move.
        owner->CheckSolved();
        // A winning move whose lamps have no picture for their count starts no fade.
        owner->FinishIfSettled();
    }
}

// CCrossedWiresMinigame

bool CCrossedWiresMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    return classInfo->AddFunction(MakeFunctionDef(kScenarioFinished, &CCrossedWiresMinigame::ScenarioFinished)) != nullptr;
}

CCrossedWiresMinigame::CCrossedWiresMinigame() = default;
CCrossedWiresMinigame::~CCrossedWiresMinigame() = default;

void CCrossedWiresMinigame::OnLoaded() {
    CBaseMinigame::OnLoaded();
    CollectPieces();
}

void CCrossedWiresMinigame::InitMinigame() {
    CBaseMinigame::InitMinigame();
    CollectPieces();
}

// Gives each button and element below the board a weak link back to it and keeps weak links to
// them in turn, so neither side keeps the other alive.
void CCrossedWiresMinigame::CollectPieces() {
    const std::shared_ptr<CCrossedWiresMinigame> self = DynamicCast<CCrossedWiresMinigame>(GetSelf());
    if (!self)
        return;
    std::vector<std::shared_ptr<CHierarchyObject>> found;
    CollectChildrenOfType(self, CCrossedWiresMGButton::StaticClassInfo(), found);
    for (const std::shared_ptr<CHierarchyObject>& object : found)
        if (const std::shared_ptr<CCrossedWiresMGButton> button = DynamicCast<CCrossedWiresMGButton>(object)) {
            button->SetOwner(self);
            buttons_.push_back(button);
        }
    found.clear();
    CollectChildrenOfType(self, CCrossedWiresMGElement::StaticClassInfo(), found);
    for (const std::shared_ptr<CHierarchyObject>& object : found)
        if (const std::shared_ptr<CCrossedWiresMGElement> element = DynamicCast<CCrossedWiresMGElement>(object)) {
            element->SetOwner(self);
            element->CreateFadeTexture();
            elements_.push_back(element);
        }
}

// Returns owning pointers to the buttons that still exist, so they stay alive while a caller loops
// over them. Expired entries are left out.
std::vector<std::shared_ptr<CCrossedWiresMGButton>> CCrossedWiresMinigame::GetButtons() const {
    std::vector<std::shared_ptr<CCrossedWiresMGButton>> list;
    for (const auto& weak : buttons_)
        if (auto button = weak.lock())
            list.push_back(std::move(button));
    return list;
}

std::vector<std::shared_ptr<CCrossedWiresMGElement>> CCrossedWiresMinigame::GetElements() const {
    std::vector<std::shared_ptr<CCrossedWiresMGElement>> list;
    for (const auto& weak : elements_)
        if (auto element = weak.lock())
            list.push_back(std::move(element));
    return list;
}

// Solved means equality on every live element; a count above the maximum is as wrong as one below.
// With no live elements the loop finds nothing wrong and the board counts as solved.
void CCrossedWiresMinigame::CheckSolved() {
    solved_ = false;
    for (const std::shared_ptr<CCrossedWiresMGElement>& element : GetElements())
        if (element->GetActiveConnections() != element->GetMaxActiveConnections())
            return;
    solved_ = true;
}

void CCrossedWiresMinigame::FinishIfSettled() {
    // With fades still running this does nothing, and OnFadeEnded finishes the board later.
    if (solved_ && pendingFades_ == 0)
        Finish();
}

// Only the last fade of a move decides. If a click fades three lamps, the counter goes 3, 2, 1, 0
// and the first two ends change nothing else. With a scenario still pending, the reset is left to
// ScenarioFinished.
void CCrossedWiresMinigame::OnFadeEnded() {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    --pendingFades_;
    if (pendingFades_ == 0 && pendingScenarios_ == 0 && maxExceeded_)
        Reset();
    if (pendingFades_ == 0 && solved_)
        Finish();
}

void CCrossedWiresMinigame::ScenarioFinished() {
    --pendingScenarios_;
    // If fades are still running, the exceeded flag remains set and the last OnFadeEnded does the
    // reset instead.
    if (pendingScenarios_ == 0 && pendingFades_ == 0)
        Reset();
}

// Sets counts and pictures directly instead of through DecreaseConnections, so a reset starts no
// cross-fades and leaves the pending counters alone. An element whose first picture is missing
// keeps the one it shows.
void CCrossedWiresMinigame::Reset() {
    for (const std::shared_ptr<CCrossedWiresMGButton>& button : GetButtons())
        button->SetChecked(false);
    for (const std::shared_ptr<CCrossedWiresMGElement>& element : GetElements()) {
        if (!element->GetStateTextures().empty() && !element->GetStateTextures().front().empty())
            element->SetTexture(element->GetStateTextures().front());
        element->SetActiveConnections(0);
    }
    maxExceeded_ = false;
}

void CCrossedWiresMinigame::ShowSolution() {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    for (const std::shared_ptr<CCrossedWiresMGElement>& element : GetElements()) {
        // Starts one below the goal so that IncreaseConnections lands on it with a normal
        // cross-fade: for a maximum of 3 the count is set to 2 and steps to 3.
        element->SetActiveConnections(element->GetMaxActiveConnections() - 1);
        element->IncreaseConnections();
    }
    // The elements already have their final counts, so the buttons only get their checked state
    // here and ApplyToElements is not called.
    for (const std::shared_ptr<CCrossedWiresMGButton>& button : GetButtons())
        button->SetChecked(button->IsRequiredForSolution());
}

void CCrossedWiresMinigame::Solve() {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    CBaseMinigame::Solve();
    ShowSolution();
    // Finishes at once, without waiting for the fades that ShowSolution has started.
    Finish();
}

} // namespace Velto
