/*
 * Takes a container from pick-up to pouring or return, and counts its animations as busy periods
 * of the minigame. DragEnd and GrabEnd share one path: DropTargetAt finds the recipient, its
 * CanReceive decides, and its Receive starts the state changes and the piece's PlayPourAnimation,
 * which ends in OnAnimationEnd through a scenario trigger. A drop that leads to no pouring is
 * settled by FlyHome, a jump to home_ or, for a grab, by staying in the hand. stateBusy_,
 * flightBusy_ and pourBusy_ each remember one open BeginBusy, so that its EndBusy is called once.
 * OnLoaded has to run before the first drop, because it records home_.
 */
#include "minigames/colours/mix_colors_object.h"

#include "game/effects/particle_effect_2d.h"
#include "game/objects/game_services.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/object_2d_flight.h"
#include "input/gesture_event_info.h"
#include "minigames/colours/mix_colors_minigame.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scene/scenario.h"
#include "scripting/action_logic.h"
#include "widgets/widget.h"

#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CMixColorsMGObject, CMinigameObject, "CMixColorsMGObject", kClassHiddenFromDropDown);

namespace {

// The script name of ScriptAnimationEnd. RegisterMembers publishes the function under it and the
// scenario's "OnEnd" trigger is connected and disconnected by it, so the three uses must keep the
// same text.
constexpr const char* kPourEnd = "OnAnimationEnd";
constexpr const char* kStateChangeEnd = "OnStateChangeAnimEnd";
// Looked up by exact name below animationRoot_. If either object is missing or of the wrong class,
// PlayPourAnimation returns before it changes anything.
constexpr const char* kAnimatedObjectName = "OBJECT";
constexpr const char* kScenarioName = "ANIM";
constexpr std::int32_t kPieceRightButton = 1;
constexpr std::int32_t kPieceTouchButton = 3;
constexpr std::int32_t kTouchSource = 8;
const color kContextTextColor{1.0f, 1.0f, 1.0f, 1.0f};

// The last object of that name in pre-order, the root included.
void FindLastNamed(const std::shared_ptr<CHierarchyObject>& object, const std::string& name,
                   std::shared_ptr<CHierarchyObject>& found) {
    if (!object)
        return;
    // A match doesn't stop the walk: a later one overwrites it, so with an OBJECT inside an OBJECT
    // the inner one wins. Without a match found keeps what the caller put in, which is null in
    // PlayPourAnimation.
    if (object->GetName() == name)
        found = object;
    for (std::size_t i = 0; i < object->GetChildCount(); ++i)
        FindLastNamed(object->GetChild(i), name, found);
}

} // namespace

// Builds the reflected fields from member offsets and adds the events and the two script
// functions. One failure makes the result false but doesn't stop the rest from being registered.
bool CMixColorsMGObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CMixColorsMGObject;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags, const char* description) {
        std::shared_ptr<CClassField> added = ApplyFieldFlags(classInfo->AddField(field), flags);
        if (added && description != nullptr)
            added = SetFieldDescription(added, description);
        ok = added != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateIntField("", "No State Cursor", VELTO_FIELD_OFFSET(C, noStateCursor_)), kFieldFlag40,
        "Cursor displayed for objects which do not have any state set (i.e. are empty)");
    add(CreateBoolField("", "Can Be Moved", VELTO_FIELD_OFFSET(C, canBeMoved_)), 0,
        "Set this to true if this object should be grabbed/dragged by user");
    add(CreateReferenceVectorField<CMixColorsMGObject>("", "InputObjects", VELTO_FIELD_OFFSET(C, inputObjects_)), 0,
        "List of objects which can be used on this object");
    add(CreateVec2Field("", "Animation Pivot Offset", VELTO_FIELD_OFFSET(C, animationPivotOffset_)), 0,
        "Location of point used as pivot when this object is used as animation target. <br /> (0 means that normal "
        "pivot will be used)");
    add(CreateReferenceField<CWidget>("", "Animation Root Object", VELTO_FIELD_OFFSET(C, animationRoot_)), 0,
        "Root object of 'pour liquid' animation. Must include at least 2 other objects:<br /> ANIM - scenario used to "
        "control animation.<br /> OBJECT- animated object <br /> These objects must be named exactly as seen above ");
    add(CreateReferenceVectorField<CHierarchyObject2D>("", "Color Dependent Objects",
                                                       VELTO_FIELD_OFFSET(C, colorDependentObjects_)),
        0, "List of objects in 'Animation Root' tree whose color has to be changed to match current color.");
    add(SetFieldSecondText(CreateStringField("", "On Pick Sound", VELTO_FIELD_OFFSET(C, onPickSound_)),
                           "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)"),
        kFieldFlagFileName, "Sound played when object is picked up");
    add(CreateStringField("", "Context Name", VELTO_FIELD_OFFSET(C, contextName_)), kFieldFlagStringEditor14, nullptr);
    add(CreateReferenceField<CMixColorsMinigame>("", "Minigame", VELTO_FIELD_OFFSET(C, minigame_)), kFieldFlagReported,
        nullptr);
    CClassTypeInfo::BeginGroup("StateProperties");
    // The same two texts that GetStateProperty and SetStateProperty address as index 0 and index
    // 1.
    add(CreateStringField("StateProperties", "Color", VELTO_FIELD_OFFSET(C, color_)), kFieldFlagReported, nullptr);
    add(CreateStringField("StateProperties", "Amount", VELTO_FIELD_OFFSET(C, amount_)), kFieldFlagReported, nullptr);
    CClassTypeInfo::BeginGroup("");
    add(CreateIntField("", "State Cursor", VELTO_FIELD_OFFSET(C, stateCursor_)), kFieldFlagReported, nullptr);
    const auto event = [&](const char* name, const char* description) {
        std::shared_ptr<CClassField> field = AddActionGroupField(classInfo, "Events", name);
        if (field && description != nullptr)
            field = SetFieldDescription(field, description);
        ok = field != nullptr && ok;
    };
    event("OnNoState", "This event is invoked when player tries to grab object with no state (i.e. empty)");
    event("OnIncorrectObjectUsed",
          "Invoked if player tries to use unknown object on this object <br /> Invoked on the recipient of interaction");
    event("OnIncorrectInteraction",
          "Invoked if correct object is used but interaction can not be performed in correct state of object (e.g. "
          "color differs or result is undefined)<br /> Invoked for the recipient of interaction ");
    event("OnCorrectInteraction", "Invoked for the recipient of interaction");
    event("OnPickUp", nullptr);
    event("OnDropDown", nullptr);
    event("OnBadDrop", "Invoked if object is dropped on empty space other than its starting position");
    CClassTypeInfo::BeginGroup("");
    // The call stands before "&& ok" so that it runs even after an earlier failure; the other way
    // round, short-circuiting would skip it.
    ok = classInfo->AddFunction(MakeFunctionDef(kPourEnd, &C::ScriptAnimationEnd)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef(kStateChangeEnd, &C::ScriptStateChangeAnimEnd)) != nullptr && ok;
    return ok;
}

CMixColorsMGObject::CMixColorsMGObject() = default;
CMixColorsMGObject::~CMixColorsMGObject() = default;

void CMixColorsMGObject::Destroy() {
    // Both are owning pointers, unlike the reference_ptr members that are locked for each use.
    // Kept, they would hold the old parent and the scenario alive past this object's destruction.
    pourParent_.reset();
    pourScenario_.reset();
    CMinigameObject::Destroy();
}

std::shared_ptr<CMixColorsMinigame> CMixColorsMGObject::GetMinigame() const { return minigame_.Lock(); }

void CMixColorsMGObject::SetMinigame(const std::shared_ptr<CMixColorsMinigame>& minigame) { minigame_ = minigame; }

// State.

std::string CMixColorsMGObject::GetStateProperty(std::int32_t index) const {
    if (index == 0)
        return color_;
    if (index == 1)
        return amount_;
    return {};
}

void CMixColorsMGObject::SetStateProperty(std::int32_t index, const std::string& text) {
    if (index == 0) {
        // Only one step of history is kept, and assigning an empty colour counts as a step. From
        // "Red", clearing leaves previous "Red" and current empty; assigning "Blue" then makes the
        // previous colour empty.
        previousColor_ = color_;
        color_ = text;
    } else if (index == 1) {
        amount_ = text;
    }
    // Runs for either index, since a change of one text can turn the container empty or filled and
    // so change which cursor it needs.
    RefreshOverCursor();
}

void CMixColorsMGObject::AssignColor(const std::string& name) { SetStateProperty(0, name); }
void CMixColorsMGObject::AssignAmount(const std::string& amount) { SetStateProperty(1, amount); }

void CMixColorsMGObject::RefreshOverCursor() { SetOverCursor(IsEmpty() ? noStateCursor_ : stateCursor_); }

color CMixColorsMGObject::GetDisplayColor() const {
    const std::shared_ptr<CMixColorsMinigame> minigame = minigame_.Lock();
    if (!minigame)
        return {0.0f, 0.0f, 0.0f, 0.0f};
    // Receive changes the states before it starts the pouring, so the poured piece may already
    // have lost its colour here. The previous one lets the animated liquid still show what is
    // being poured.
    return minigame->GetColorByName(color_.empty() ? previousColor_ : color_);
}

// Both texts have to be empty. A container with an amount but no colour counts as filled: it keeps
// the state cursor and, if movable, can be carried.
bool CMixColorsMGObject::IsEmpty() const { return color_.empty() && amount_.empty(); }

void CMixColorsMGObject::ClearState() {
    SetStateProperty(0, {});
    SetStateProperty(1, {});
}

// The rules of a pouring.

bool CMixColorsMGObject::IsAcceptedInput(const std::shared_ptr<CMixColorsMGObject>& piece) {
    // Compares by identity, not by name or state. A null piece matches nothing because expired
    // entries are skipped, and an empty list refuses every piece.
    for (const reference_ptr<CMixColorsMGObject>& entry : inputObjects_)
        if (const std::shared_ptr<CMixColorsMGObject> listed = entry.Lock(); listed && listed == piece)
            return true;
    // The test has a side effect: each refused call runs the recipient's event. Call it for a real
    // drop, not to probe whether a piece would fit.
    RunEventActions("OnIncorrectObjectUsed");
    return false;
}

bool CMixColorsMGObject::IsStateCompatible(const std::shared_ptr<CMixColorsMGObject>& piece) {
    for (std::int32_t index = 0; index < 2; ++index) {
        // With compareSkip_ at -1 no index is skipped and both texts are compared; 0 leaves out
        // the colour, 1 the amount.
        if (index == compareSkip_)
            continue;
        const std::string mine = GetStateProperty(index);
        // An empty text of the recipient accepts anything. A recipient with "Red" and no amount
        // takes "Red" with "2", but refuses "Blue" with "2" at index 0. A null piece passes only
        // where the recipient's own text is empty.
        if (mine.empty() || (piece && mine == piece->GetStateProperty(index)))
            continue;
        RunEventActions("OnIncorrectInteraction");
        return false;
    }
    return true;
}

bool CMixColorsMGObject::CanReceive(const std::shared_ptr<CMixColorsMGObject>& piece) {
    // The list is checked first. For a piece that isn't listed the state test is not reached, so
    // these base tests run at most one of the two refusal events.
    return IsAcceptedInput(piece) && IsStateCompatible(piece);
}

void CMixColorsMGObject::Receive(const std::shared_ptr<CMixColorsMGObject>& piece) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // Recipient first, then the piece, and the pouring last. A container kind that overrides
    // ShowStateChange has to expect this order if one side's new state depends on the other's.
    ShowStateChange(false);
    if (piece) {
        piece->ShowStateChange(false);
        // The pivot offset is in the recipient's own space, while the animation root is placed
        // absolutely, hence the conversion to world coordinates.
        piece->PlayPourAnimation(LocalToWorld(animationPivotOffset_, true));
    }
    // Runs once the pouring has been started, not when it has finished.
    RunEventActions("OnCorrectInteraction");
}

// The state change's busy period.

bool CMixColorsMGObject::BeginStateChange(bool instant) {
    const std::shared_ptr<CMixColorsMinigame> minigame = minigame_.Lock();
    if (!minigame)
        return false;
    // A second change while one is open doesn't call BeginBusy again, because EndStateChange will
    // call EndBusy only once. It does restart the countdown or start the animation anew.
    if (!stateBusy_) {
        stateBusy_ = true;
        minigame->BeginBusy();
    }
    // No positive delay would never count down: start at once.
    if (instant || !(minigame->GetStateAnimationDelay() > 0.0f)) {
        // Stops a countdown still pending from an earlier change; otherwise Update would start the
        // state animation a second time.
        stateCountdown_ = -1.0f;
        StartStateAnimation();
    } else {
        stateCountdown_ = minigame->GetStateAnimationDelay();
    }
    return true;
}

void CMixColorsMGObject::EndStateChange() {
    if (!stateBusy_)
        return;
    // Cleared before EndBusy, so that a call coming back here from the minigame finds nothing left
    // to close.
    stateBusy_ = false;
    if (const std::shared_ptr<CMixColorsMinigame> minigame = minigame_.Lock())
        minigame->EndBusy();
}

void CMixColorsMGObject::Update(float seconds) {
    CMinigameObject::Update(seconds);
    // Zero or less means that no countdown runs. With a delay of 0.5 and steps of 0.2 the value
    // goes 0.3, 0.1, -0.1, and the animation starts on the third update.
    if (stateCountdown_ > 0.0f) {
        stateCountdown_ -= seconds;
        if (stateCountdown_ <= 0.0f) {
            // Reset before the start, so that a new countdown set from within StartStateAnimation
            // isn't overwritten.
            stateCountdown_ = -1.0f;
            StartStateAnimation();
        }
    }
}

void CMixColorsMGObject::OnLoaded() {
    CMinigameObject::OnLoaded();
    // The object's own cursor has to be read before RefreshOverCursor replaces it. After the
    // refresh an empty container would take noStateCursor_ for its state cursor as well.
    if (stateCursor_ == kStateCursorUnset)
        stateCursor_ = GetOverCursor();
    RefreshOverCursor();
    home_ = GetPosition();
}

// The pouring animation.

void CMixColorsMGObject::PlayPourAnimation(const vec2& target) {
    const std::shared_ptr<CWidget> root = animationRoot_.Lock();
    CHierarchy* hierarchy = GetOwningHierarchy();
    // pourScenario_ doubles as the mark of a running pouring. A second start would save the
    // position and parent under the animated object as the place to return to.
    if (!root || !hierarchy || pourScenario_)
        return;
    std::shared_ptr<CHierarchyObject> animated;
    std::shared_ptr<CHierarchyObject> scenarioObject;
    FindLastNamed(root, kAnimatedObjectName, animated);
    FindLastNamed(root, kScenarioName, scenarioObject);
    const std::shared_ptr<CWidget> object = DynamicCast<CWidget>(animated);
    std::shared_ptr<CScenario> scenario = DynamicCast<CScenario>(scenarioObject);
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    // Under itself the piece could never be put back.
    if (!object || !scenario || !self || object == self || object->IsDescendantOf(this))
        return;
    // Saved before the reparenting, which changes all three. DragEnd and GrabEnd have already put
    // the piece at home_, so that is the position it gets back after a pouring they start.
    pourPosition_ = GetPosition();
    pourParent_ = GetParent();
    pourIndex_ = GetIndexInParent(this);
    if (!hierarchy->ReparentObject(self, object, false)) {
        // The piece has not been moved under the animated object, so the saved parent is let go
        // and no pouring counts as begun.
        pourParent_.reset();
        return;
    }
    // The position is now relative to the animated object; zero puts the piece on its origin, so
    // it moves with it.
    SetPosition({0.0f, 0.0f});
    root->SetGfxParamInSubtree(kHeldGroup);
    root->SetPositionAbsolute(target);
    const color shown = GetDisplayColor();
    for (const reference_ptr<CHierarchyObject2D>& entry : colorDependentObjects_)
        if (const std::shared_ptr<CHierarchyObject2D> dependent = entry.Lock())
            dependent->SetColor(shown);
    pourScenario_ = scenario;
    // Busy before the play: a scenario could end inside it.
    if (const std::shared_ptr<CMixColorsMinigame> minigame = minigame_.Lock()) {
        pourBusy_ = true;
        minigame->BeginBusy();
    }
    // Connected before Play for the same reason: an end inside Play must still reach
    // OnAnimationEnd.
    scenario->ConnectTriggerOnce("OnEnd", LockSelf(), kPourEnd, false);
    scenario->Play();
}

void CMixColorsMGObject::OnAnimationEnd() {
    // Makes a repeated call, for example from a script, harmless to the saved position and the
    // busy count.
    if (!pourScenario_)
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // Taken into locals, so that IsPouring is false from here on while the scenario and the old
    // parent stay alive until the function returns.
    const std::shared_ptr<CScenario> scenario = std::move(pourScenario_);
    const std::shared_ptr<CHierarchyObject> parent = std::move(pourParent_);
    pourScenario_.reset();
    pourParent_.reset();
    const std::shared_ptr<CWidget> root = animationRoot_.Lock();
    if (root)
        root->SetGfxParamInSubtree(kRestGroup);
    // Set only if a minigame was there when the pouring began, so a pouring that opened no busy
    // period closes none.
    if (pourBusy_) {
        pourBusy_ = false;
        if (const std::shared_ptr<CMixColorsMinigame> minigame = minigame_.Lock())
            minigame->EndBusy();
    }
    if (root)
        root->SetPositionAbsolute({0.0f, 0.0f});
    scenario->DisconnectTrigger("OnEnd", LockSelf(), kPourEnd);
    if (CHierarchy* hierarchy = GetOwningHierarchy(); hierarchy && parent)
        hierarchy->ReparentObject(GetSelf(), parent, false);
    SetGfxParamInSubtree(kRestGroup);
    SetPosition(pourPosition_);
    RunEventActions("OnDropDown");
    // Steps the piece back to its old place among its siblings. If it returned at index 5 and had
    // been at 2, it moves back three times; a refused step ends the loop.
    for (std::int32_t k = GetIndexInParent(this) - pourIndex_; k > 0; --k)
        if (!MoveBackward())
            break;
}

// Flights home.

void CMixColorsMGObject::FlyHome() {
    const std::shared_ptr<CMixColorsMinigame> minigame = minigame_.Lock();
    if (!minigame)
        return;
    FlyTo(GetPosition(), home_, minigame->GetReturnFlightTime(), false, CObject2DFlight::kFixedTime);
    // A flight restarted before the last one was closed reuses its busy period, since the finish
    // hook ends only one.
    if (!flightBusy_) {
        flightBusy_ = true;
        minigame->BeginBusy();
    }
    SetGfxParamInSubtree(kFlyingGroup);
    // If FlyTo leaves no flight active, no later finish can be expected. Calling the hook by hand
    // restores the rest group and closes the busy period just opened.
    if (!IsFlightActive())
        OnFlightFinishedHook();
}

void CMixColorsMGObject::OnFlightFinishedHook() {
    CMinigameObject::OnFlightFinishedHook();
    SetGfxParamInSubtree(kRestGroup);
    if (!flightBusy_)
        return;
    flightBusy_ = false;
    if (const std::shared_ptr<CMixColorsMinigame> minigame = minigame_.Lock())
        minigame->EndBusy();
}

std::shared_ptr<CMixColorsMGObject> CMixColorsMGObject::DropTargetAt(const vec2& pointer,
                                                                     const std::shared_ptr<CHierarchyObject>& hit) const {
    // The player aims the vessel by the point it was taken by, under the pointer; the hit
    // test beneath the carried piece's corner only answers when no piece is under it.
    if (const std::shared_ptr<CMixColorsMinigame> minigame = minigame_.Lock()) {
        const auto& pieces = minigame->GetPieces();
        // Goes from the end of the list, so where pieces overlap the later one is chosen.
        for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) {
            if (!*piece || piece->get() == this || !(*piece)->IsVisible())
                continue;
            const vec2 local = (*piece)->WorldToLocal(pointer, true);
            // The left and top edges count as inside, the right and bottom ones don't: a piece 100
            // wide is hit at x 0 to just under 100, so two adjoining pieces never share a point.
            if (local.x >= 0.0f && local.y >= 0.0f && local.x < (*piece)->GetWidth() && local.y < (*piece)->GetHeight())
                return *piece;
        }
    }
    std::shared_ptr<CMixColorsMGObject> target = DynamicCast<CMixColorsMGObject>(hit);
    return target.get() == this ? nullptr : target;
}

float CMixColorsMGObject::DistanceFromHome() const {
    const vec2& position = GetPosition();
    // Both positions are relative to the parent. From home (100, 100) to (190, 220) it is 150,
    // which isn't yet a bad drop because the callers test for more than kBadDropDistance.
    return std::hypot(position.x - home_.x, position.y - home_.y);
}

// The HUD's cursor text and the highlight.

void CMixColorsMGObject::CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) {
    CMinigameObject::CollectPropertyPairs(list);
    if (IGameHud* hud = GetGameHud()) {
        const std::string shown = hud->GetCursorContextText();
        if (!shown.empty())
            list.emplace_back(shown, contextName_);
    }
}

void CMixColorsMGObject::ShowContextText(bool touch, bool onTouchOnly) {
    IGameHud* hud = GetGameHud();
    if (!hud)
        return;
    hud->HideCursorText();
    // The old text is hidden in any case; the new one appears only if the two flags agree. The
    // start of a drag or grab passes true, so only touch shows it while carrying; GrabEnd passes
    // false, so only other sources show it again.
    if (touch == onTouchOnly && !contextName_.empty()) {
        hud->SetContextObject(GetSelf());
        hud->ShowCursorText(contextName_, kContextTextColor, {});
    }
}

void CMixColorsMGObject::HideContextText(bool clearContext) {
    IGameHud* hud = GetGameHud();
    if (!hud)
        return;
    hud->HideCursorText();
    if (clearContext)
        hud->SetContextObject(nullptr);
}

void CMixColorsMGObject::StartHighlight() {
    const std::shared_ptr<CMixColorsMinigame> minigame = minigame_.Lock();
    const std::shared_ptr<CParticleEffect2D> effect = minigame ? minigame->GetHighlightFX() : nullptr;
    if (!effect)
        return;
    // The effect is the minigame's, not this container's, so it has to be brought here before its
    // emitters restart. GrabUpdate then keeps it with the piece.
    effect->SetPositionAbsolute(GetPositionAbsolute());
    if (IParticleEffectService* service = GetParticleEffectService())
        service->RestartEmitters(effect);
}

void CMixColorsMGObject::StopHighlight() {
    const std::shared_ptr<CMixColorsMinigame> minigame = minigame_.Lock();
    const std::shared_ptr<CParticleEffect2D> effect = minigame ? minigame->GetHighlightFX() : nullptr;
    if (!effect)
        return;
    if (IParticleEffectService* service = GetParticleEffectService())
        service->StopEmitters(effect);
}

void CMixColorsMGObject::PlayPickUp() {
    if (!onPickSound_.empty())
        PlaySound(onPickSound_);
    RunEventActions("OnPickUp");
}

// Gestures.

void CMixColorsMGObject::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    // An empty container offers no drag or grab. Tap stays available, and through MouseClick an
    // attempt on an empty movable container runs "OnNoState".
    if (canBeMoved_ && !IsEmpty()) {
        kinds.insert(kGestureDrag);
        kinds.insert(kGestureGrab);
    }
    kinds.insert(kGestureTap);
}

void CMixColorsMGObject::MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) {
    CMinigameObject::MouseEnter(previous, position);
    IGameHud* hud = GetGameHud();
    if (contextName_.empty() || !hud)
        return;
    hud->SetContextObject(GetSelf());
    hud->ShowCursorText(contextName_, kContextTextColor, {});
}

void CMixColorsMGObject::MouseLeave(const std::shared_ptr<CHierarchyObject>& next) {
    CMinigameObject::MouseLeave(next);
    HideContextText(true);
}

void CMixColorsMGObject::MouseClick(std::int32_t button, const vec2& position) {
    CMinigameObject::MouseClick(button, position);
    if (canBeMoved_ && IsEmpty())
        RunEventActions("OnNoState");
}

void CMixColorsMGObject::DragStart(SDragGestureEventInfo& info) {
    // A flight still under way would go on moving the piece against the pointer.
    if (IsFlightActive())
        CancelFlight();
    CMinigameObject::DragStart(info);
    info.renderGroup = -1;
    SetGfxParamInSubtree(kHeldGroup);
    PlayPickUp();
    ShowContextText(info.source == kTouchSource, true);
}

void CMixColorsMGObject::GrabStart(SGrabGestureEventInfo& info) {
    if (IsFlightActive())
        CancelFlight();
    CMinigameObject::GrabStart(info);
    info.renderGroup = -1;
    // Carried by the point it was taken by, as a drag carries it.
    const vec2 corner = GetPositionAbsolute();
    // The vector from the pointer to the piece's corner. With the corner at (100, 50) and the
    // pointer at (130, 70) it is (-30, -20), so the piece doesn't jump when taken.
    info.offset = {corner.x - info.position.x, corner.y - info.position.y};
    SetGfxParamInSubtree(kHeldGroup);
    ShowContextText(info.source == kTouchSource, true);
    StartHighlight();
    PlayPickUp();
}

void CMixColorsMGObject::GrabUpdate(SGrabGestureEventInfo& info) {
    CMinigameObject::GrabUpdate(info);
    const std::shared_ptr<CMixColorsMinigame> minigame = minigame_.Lock();
    if (const std::shared_ptr<CParticleEffect2D> effect = minigame ? minigame->GetHighlightFX() : nullptr)
        effect->SetPositionAbsolute(GetPositionAbsolute());
}

void CMixColorsMGObject::DragEnd(SDragGestureEventInfo& info) {
    // The event actions and the recipient's handling run before the last use of this object, and
    // one of them may release it.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CMinigameObject::DragEnd(info);
    SetGfxParamInSubtree(kRestGroup);
    const std::shared_ptr<CMixColorsMGObject> self = DynamicCast<CMixColorsMGObject>(GetSelf());
    const std::shared_ptr<CMixColorsMGObject> target = DropTargetAt(info.position, info.dropTarget);
    const std::shared_ptr<CMixColorsMinigame> minigame = minigame_.Lock();
    if (target && minigame) {
        if (target->CanReceive(self)) {
            // Has to come before Receive: PlayPourAnimation saves the current position as the one
            // to return to, and would otherwise save the drop point.
            SetPosition(home_);
            target->Receive(self);
        } else {
            // A refused piece runs neither "OnBadDrop" nor "OnDropDown" here; the recipient has
            // already run its own refusal event. After an accepted pouring "OnDropDown" comes from
            // OnAnimationEnd.
            FlyHome();
        }
    } else {
        // Measured where the piece was let go, before the flight moves it.
        const bool bad = DistanceFromHome() > kBadDropDistance;
        FlyHome();
        if (bad)
            RunEventActions("OnBadDrop");
        RunEventActions("OnDropDown");
    }
    HideContextText(true);
}

void CMixColorsMGObject::DragCancel(SDragGestureEventInfo& info) {
    CMinigameObject::DragCancel(info);
    SetGfxParamInSubtree(kRestGroup);
    // A cancelled drag jumps home without a flight, so it opens no busy period, and it never
    // counts as a bad drop.
    SetPosition(home_);
    RunEventActions("OnDropDown");
    HideContextText(true);
}

void CMixColorsMGObject::GrabEnd(SGrabGestureEventInfo& info) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CMinigameObject::GrabEnd(info);
    const std::shared_ptr<CMixColorsMinigame> minigame = minigame_.Lock();
    if (minigame && info.button == kPieceRightButton) {
        // This button gives the piece up wherever it is: no recipient is looked for and no drop
        // event runs.
        FlyHome();
        return;
    }
    ShowContextText(info.source == kTouchSource, false);
    SetGfxParamInSubtree(kRestGroup);
    const std::shared_ptr<CMixColorsMGObject> self = DynamicCast<CMixColorsMGObject>(GetSelf());
    const std::shared_ptr<CMixColorsMGObject> target = DropTargetAt(info.position, info.dropTarget);
    const bool touch = info.button == kPieceTouchButton;
    if (target && minigame) {
        if (target->CanReceive(self)) {
            SetPosition(home_);
            target->Receive(self);
        } else if (touch) {
            SetPosition(home_);
        } else {
            // Refused with the mouse, the piece stays in the hand for another try, whereas a touch
            // has ended and sends it straight home.
            info.keepGrabbing = true;
        }
    } else {
        const bool far = DistanceFromHome() > kBadDropDistance;
        // Without touch, a release 200 from home keeps the piece held and runs "OnBadDrop"; one at
        // 100 sends it flying home. "OnDropDown" follows in both cases.
        if (!touch && far)
            info.keepGrabbing = true;
        else if (!touch)
            FlyHome();
        if (far)
            RunEventActions("OnBadDrop");
        RunEventActions("OnDropDown");
    }
    StopHighlight();
}

void CMixColorsMGObject::GrabCancel(SGrabGestureEventInfo& info) {
    CMinigameObject::GrabCancel(info);
    SetGfxParamInSubtree(kRestGroup);
    SetPosition(home_);
    RunEventActions("OnDropDown");
    StopHighlight();
}

} // namespace Velto
