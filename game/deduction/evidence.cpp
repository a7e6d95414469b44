/*
 * Runs an evidence piece through its life on the board: it appears, grows under the pointer, is
 * picked up and carried, and then is set, left lying or flown back. Input ends in UseEvidence,
 * which either opens the close-up or calls PickUp; Release later asks the mosaic which deduction
 * lies under the piece and picks the outcome. With the mouse, Update moves the carried piece and
 * reads the buttons, while touch input does this through the drag handlers. Flags for carrying,
 * hovering, scaling, flight and close-up overlap, and StopAnimations winds them up in a fixed
 * order.
 */
#include "game/deduction/evidence.h"

#include "core/kyve_interface.h"
#include "core/porting_manager_interface.h"
#include "game/deduction/deduction.h"
#include "game/deduction/evidence_pin.h"
#include "game/deduction/mosaic.h"
#include "game/effects/particle_effect_2d.h"
#include "game/hud/hud.h"
#include "game/inventory/inventory.h"
#include "game/inventory/item.h"
#include "game/inventory/item_object.h"
#include "game/project/project.h"
#include "game/zoom/zoom_content.h"
#include "game/zoom/zoom_switcher.h"
#include "game/zoom/zoom_transition.h"
#include "hierarchy/hierarchy.h"
#include "input/active_widgets_filter.h"
#include "input/core_services.h"
#include "input/cursor.h"
#include "input/gesture_event_info.h"
#include "input/input.h"
#include "input/widgets_input_manager.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/image_file_filter.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

#include <cmath>
#include <numbers>

namespace Velto {

VELTO_RTTI_CLASS(CEvidence, CLogicObject, "CEvidence", 0);
VELTO_RTTI_CLASS(CIsEvidencePicked, CCondition, "CIsEvidencePicked", 0);

namespace {

// The same mouse button has two numbers here: WasKeyPressed is asked with 1 for the left one,
// while MouseClick receives 0 for it. The two sets must not be mixed.
constexpr std::int32_t kLeftButtonKey = 1;
constexpr std::int32_t kRightButtonKey = 2;
constexpr std::int32_t kLeftButton = 0;
constexpr std::int32_t kTouch = 3;
constexpr std::int32_t kDragFilterLevel = 0;
// Below this a flight counts as arrived.
constexpr float kArrivalDistance = 1e-4f;

// The trigger first, then the actions.
void FireEvidenceEvent(CHierarchyObject& object, const std::string& name) {
    object.FireTrigger(name);
    object.RunEventActions(name);
}

std::shared_ptr<IInput> CoreInput() {
    IKyve* core = GetEngineCore();
    return core != nullptr ? core->GetInput() : nullptr;
}

// Placed under the piece at its origin, deleting itself once it has played.
void PlayParticleOn(const std::shared_ptr<CParticleEffect2D>& effect, CEvidence& piece, const std::string& name) {
    effect->Rename(name + piece.GetName());
    effect->Reparent(piece.GetSelf(), false);
    effect->SetPosition({0.0f, 0.0f});
    effect->SetAutoDelete(true);
    effect->Play();
}

} // namespace

// Flight.

void EvidenceFlight::Start(const std::shared_ptr<CHierarchyObject2D>& flown, const vec2& point, float unitsPerSecond) {
    object = flown;
    target = point;
    speed = unitsPerSecond;
    absolute = true;
    running = true;
    // An old callback is dropped at each start, so the caller has to bind its own after Start and
    // not before, as FlyTo does.
    endCallback.ReleaseCaller();
}

// True only while the object is still under way after this step. The frame that lands it returns
// false, so Update goes on to its carry handling in that same frame.
bool EvidenceFlight::Step(float dt) {
    if (!running)
        return false;
    const std::shared_ptr<CHierarchyObject2D> flown = object.lock();
    if (!flown) {
        running = false;
        return false;
    }
    // A paused frame neither moves nor lands the piece (and never divides by a zero distance).
    if (!(dt > 0.0f))
        return false;
    const vec2 current = absolute ? flown->GetPositionAbsolute() : flown->GetPosition();
    const vec2 d{target.x - current.x, target.y - current.y};
    const float distance = std::sqrt(d.x * d.x + d.y * d.y);
    const float step = speed * dt;
    // A step longer than the way left would overshoot, so it lands instead. At speed 500 and a
    // frame of 0.25 the step is 125: with 100 to go the piece lands, with 200 to go it moves
    // 125/200 of the way. The second test keeps the division below away from a near-zero distance.
    if (step > distance || distance < kArrivalDistance) {
        Finish();
        return false;
    }
    const vec2 next{current.x + d.x / distance * step, current.y + d.y / distance * step};
    if (absolute)
        flown->SetPositionAbsolute(next);
    else
        flown->SetPosition(next);
    return true;
}

void EvidenceFlight::Finish() {
    if (!running)
        return;
    // Cleared before the callback runs, so the callback can start a new flight or call Finish
    // again without landing twice.
    running = false;
    const std::shared_ptr<CHierarchyObject2D> flown = object.lock();
    if (!flown)
        return;
    // Landing writes the exact target, so no rounding from the single steps remains.
    // StopAnimations relies on this to end a flight at once from wherever the piece is.
    if (absolute)
        flown->SetPositionAbsolute(target);
    else
        flown->SetPosition(target);
    if (endCallback.IsValid())
        endCallback(flown->GetSelf());
}

// Registration.

bool CEvidence::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CEvidence;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field) {
        const std::shared_ptr<CClassField> added = classInfo->AddField(field);
        // AddField has already run when the results are combined, so one failure is remembered
        // without stopping the fields after it.
        ok = added != nullptr && ok;
        return added;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateBoolField("", "Blocked", VELTO_FIELD_OFFSET(C, blocked_)));
    add(CreateReferenceField<CZoomContent>("", "Evidence zoom", VELTO_FIELD_OFFSET(C, evidenceZoom_)));
    add(CreateFloatField("", "Scale Time", VELTO_FIELD_OFFSET(C, scaleTime_)));
    add(CreateFloatField("", "Scale Max", VELTO_FIELD_OFFSET(C, scaleMax_)));
    add(CreateBoolField("", "Optional", VELTO_FIELD_OFFSET(C, optional_)));
    add(CreateVec2Field("", "Prefered Show Pos", VELTO_FIELD_OFFSET(C, preferedShowPos_)));
    ApplyFieldFlags(add(CreateIntField("", "Cursor", VELTO_FIELD_OFFSET(C, cursor))), kFieldFlag40);
    ApplyFieldFlags(add(CreateIntField("", "Inserted Cursor", VELTO_FIELD_OFFSET(C, insertedCursor))), kFieldFlag40);
    SetFieldDescription(
        SetFieldSecondText(ApplyFieldFlags(add(CreateStringField("", "Disabled Texture",
                                                                 VELTO_FIELD_OFFSET(C, disabledTexture_))),
                                           kFieldFlagFileName),
                           kImageFileFilter),
        "");
    // The piece's progress, written by the piece itself.
    const auto progress = [&](const std::shared_ptr<CClassField>& field) { ApplyFieldFlags(add(field), kFieldFlagReported); };
    progress(CreateVec2Field("", "Base Scale", VELTO_FIELD_OFFSET(C, baseScale_)));
    progress(CreateBoolField("", "First Enter Event", VELTO_FIELD_OFFSET(C, firstEnterEvent_)));
    progress(CreateBoolField("", "Set", VELTO_FIELD_OFFSET(C, set_)));
    progress(CreateBoolField("", "Do First Appear Effect", VELTO_FIELD_OFFSET(C, doFirstAppearEffect_)));
    progress(CreateBoolField("", "call OnAppear", VELTO_FIELD_OFFSET(C, callOnAppear_)));
    progress(CreateVec2Field("", "Saved Start Pos", VELTO_FIELD_OFFSET(C, savedStartPos_)));
    progress(CreateBoolField("", "Initialized", VELTO_FIELD_OFFSET(C, initialized_)));
    progress(CreateReferenceField<CHierarchyObject>("", "Saved Parent", VELTO_FIELD_OFFSET(C, savedParent_)));
    progress(CreateReferenceField<CZoomSwitcher>("", "Zoom switcher", VELTO_FIELD_OFFSET(C, zoomSwitcher_)));
    for (const char* event : {"OnCloseUp", "OnRightMatch", "OnWrongMatch", "OnAppear", "OnDrop", "OnSet"})
        ok = SetFieldDescription(AddActionGroupField(classInfo, "Events", event), "") != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    // These names are looked up as strings: FlyTo binds "OnFlightEnd" and OpenCloseUp connects
    // "OnZoomClosed". Renaming one side alone would leave the piece without input after a flight
    // or hidden after its close-up.
    ok = classInfo->AddFunction(MakeFunctionDef("OnFlightEnd", &C::OnFlightEnd)) && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("UseOnObject", &C::UseOnObject)) && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("OnZoomClosed", &C::OnZoomClosed)) && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("EnableDragEvidence", &C::EnableDragEvidence)) && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("DisableDragEvidence", &C::DisableDragEvidence)) && ok;
    return ok;
}

CEvidence::CEvidence() = default;

CEvidence::~CEvidence() = default;

// Asked afresh at each use, since the mosaic can force touch behaviour on a device without touch.
bool CEvidence::UsesTouchLogic() const {
    if (const std::shared_ptr<CMosaic> mosaic = GetMosaic(); mosaic && mosaic->IsForceTouchLogic())
        return true;
    return CoreInputHasTouch();
}

// Finds the nearest deduction above the piece, or null when there is none. The result depends on
// the current parent, which is why PlaceOnBoard restores the parent before asking.
std::shared_ptr<CDeduction> CEvidence::GetDeduction() const {
    for (CHierarchyObject* ancestor = GetParent().get(); ancestor != nullptr; ancestor = ancestor->GetParent().get()) {
        if (auto* deduction = dynamic_cast<CDeduction*>(ancestor))
            return std::static_pointer_cast<CDeduction>(deduction->GetSelf());
    }
    return nullptr;
}

vec2 CEvidence::GetTargetScale() const { return scaling_ ? scaleTo_ : GetScale(); }

// Carrying with the mouse and opening the close-up both hide the piece, so their flags keep it
// counted as collected while it is out of sight.
bool CEvidence::IsCollected() const { return IsOnBoard() || carried_ || closeUpOpen_; }

bool CEvidence::IsAnimating() const {
    if (closeUpOpen_ || carried_ || hovered_ || scaling_ || flight_.running)
        return true;
    return CLogicObject::IsAnimating();
}

// Life cycle.

void CEvidence::OnCreated(bool createdWhileLoading) {
    CLogicObject::OnCreated(createdWhileLoading);
    const CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy != nullptr && hierarchy->IsResourceScan()) {
        RegisterMechanicsSound("EvidencePickUp");
        RegisterMechanicsSound("Mosaic_OnRightMatch");
    }
}

void CEvidence::SetParent(const std::shared_ptr<CHierarchyObject>& parent) {
    CLogicObject::SetParent(parent);
    if (const std::shared_ptr<CMosaic> mosaic = GetMosaic())
        mosaic->AddEvidence(DynamicCast<CEvidence>(GetSelf()));
}

void CEvidence::Destroy() {
    // Keeps the piece alive through the base teardown, so that it can still be passed to the
    // mosaic.
    const std::shared_ptr<CEvidence> self = DynamicCast<CEvidence>(GetSelf());
    CLogicObject::Destroy();
    if (const std::shared_ptr<CMosaic> mosaic = GetMosaic())
        mosaic->RemoveEvidence(self);
}

void CEvidence::OnLoaded() {
    CLogicObject::OnLoaded();
    const CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy != nullptr && hierarchy->IsResourceScan())
        return;
    // The base scale is read again at each load, while everything below the check is done once.
    // The flag is itself a registered progress field, so a restored piece keeps its first place
    // and parent even if it now lies elsewhere.
    baseScale_ = GetScale();
    if (initialized_)
        return;
    // The piece joins the deduction it was placed under. That makes this deduction the right
    // answer for a later drop, and the position and parent saved next are where PlaceOnBoard
    // returns it.
    if (const std::shared_ptr<CDeduction> deduction = GetDeduction())
        deduction->AddEvidence(DynamicCast<CEvidence>(GetSelf()));
    const std::shared_ptr<CMosaic> mosaic = GetMosaic();
    // The form stored depends on the mosaic: board coordinates with it, the local position without
    // it. PlaceOnBoard makes the same choice when reading the value back.
    savedStartPos_ = mosaic ? mosaic->FromWorld(GetPositionAbsolute()) : GetPosition();
    SaveParent();
    initialized_ = true;
}

void CEvidence::OnEnter() {
    CLogicObject::OnEnter();
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    if (callOnAppear_) {
        // Cleared before the event, so an action that enters the scene again does not fire it
        // twice.
        callOnAppear_ = false;
        FireEvidenceEvent(*this, "OnAppear");
    }
    // The effect puts its own flag back when the HUD is still not in this hierarchy, and so waits
    // for the next entry.
    if (doFirstAppearEffect_)
        PlayFirstAppearEffect();
    EnsureZoomSwitcher();
}

void CEvidence::OnLeave() {
    CLogicObject::OnLeave();
    StopAnimations();
}

void CEvidence::StopAnimations() {
    CLogicObject::StopAnimations();
    // The close-up has to go first, because Release does nothing while it is open.
    if (closeUpOpen_)
        OnZoomClosed();
    else if (!carried_ && !hovered_ && !scaling_ && !flight_.running)
        return;
    // Cancelling the carry starts a flight back to the pick-up point, and the next step lands it
    // at once. In the other order the piece would be left in mid-flight with its input off.
    if (carried_)
        Release(false);
    if (flight_.running)
        flight_.Finish();
    if (hovered_) {
        hovered_ = false;
        // This may start a shrink, which the block below then ends by jumping to the final scale.
        StartShrink();
        ShowPins();
        UpdateCursor();
    }
    if (scaling_) {
        scaling_ = false;
        SetScale(scaleTo_);
    }
}

void CEvidence::Appear() {
    ShowNow();
    const std::shared_ptr<CHierarchyObject> owner = GetHierarchyOwner();
    if (!owner)
        return;
    const std::shared_ptr<CProject> project = CProject::GetProject();
    const std::shared_ptr<CHierarchy> held = project ? project->GetHierarchyOfNode(owner) : nullptr;
    // The event fires at once only if the project holds the piece's owner in this same hierarchy.
    // Otherwise it is kept for OnEnter; without an owner it is neither fired nor kept.
    if (held && held.get() == GetOwningHierarchy())
        FireEvidenceEvent(*this, "OnAppear");
    else
        callOnAppear_ = true;
}

void CEvidence::FireFirstEnterOnce() {
    // An invisible piece leaves the flag standing, so the event waits for a later call that finds
    // it visible.
    if (!firstEnterEvent_ || !IsVisible())
        return;
    firstEnterEvent_ = false;
    FireEvidenceEvent(*this, "OnFirstEnter");
}

void CEvidence::PlayFirstAppearEffect() {
    const std::shared_ptr<CHUD> hud = CHUD::GetInstance();
    if (!hud || hud->GetOwningHierarchy() == nullptr || hud->GetOwningHierarchy() != GetOwningHierarchy()) {
        doFirstAppearEffect_ = true;
        return;
    }
    const float grown = scaleMax_ * kFirstAppearGrowth;
    // The scale has to be raised before StartShrink, which gives up when the piece is not larger
    // than its base scale.
    SetScale({grown, grown});
    doFirstAppearEffect_ = false;
    StartShrink();
    // These replace the ordinary scale time that StartShrink has just filled in, so they must come
    // after it.
    duration_ = kFirstAppearSeconds;
    remaining_ = kFirstAppearSeconds;
    const std::shared_ptr<CMosaic> mosaic = GetMosaic();
    if (const std::shared_ptr<CParticleEffect2D> effect = mosaic ? mosaic->CreateEvidenceAppearParticle() : nullptr) {
        effect->SetPosition({0.0f, 0.0f});
        effect->Rename("___FIRST_APPEAR_EFFECT_" + GetName());
        effect->Reparent(GetSelf(), false);
        effect->SetAutoDelete(true);
        effect->Play();
    }
}

void CEvidence::SaveParent() { savedParent_ = GetParent(); }

void CEvidence::RestoreParent() {
    const std::shared_ptr<CHierarchyObject> saved = savedParent_.Lock();
    if (saved && saved != GetParent())
        Reparent(saved, true);
}

// Per frame.

void CEvidence::ApplyScaleStep(float seconds) {
    remaining_ -= seconds;
    // With a duration of 0.5 and 0.3 left, a frame of 0.1 leaves 0.2 and gives t = 0.6; from scale
    // 1 to 2 that is 1.6. A zero duration counts as done and jumps straight to the end.
    const float t = duration_ > 0.0f ? (duration_ - remaining_) / duration_ : 1.0f;
    vec2 scale{scaleFrom_.x + (scaleTo_.x - scaleFrom_.x) * t, scaleFrom_.y + (scaleTo_.y - scaleFrom_.y) * t};
    if (t >= 1.0f) {
        // The end value is assigned outright, since a long frame can push t past 1 and the scale
        // past its goal.
        scale = scaleTo_;
        scaling_ = false;
    }
    SetScale(scale);
}

void CEvidence::Update(float seconds) {
    CLogicObject::Update(seconds);
    // FinishCarry raises this flag, so it lasts from the put-down until the next update.
    putDown_ = false;
    if (scaling_)
        ApplyScaleStep(seconds);
    // A piece still flying is moved by its flight alone and must not also follow the pointer.
    if (flight_.Step(seconds))
        return;
    // With touch logic the position comes from DragUpdate and the end from DragEnd or DragCancel,
    // so there is nothing to poll here.
    if (!carried_ || UsesTouchLogic())
        return;
    const std::shared_ptr<IInput> input = CoreInput();
    if (!input)
        return;
    SetPositionAbsolute(input->GetPointerPosition());
    // The press that picked the piece up may still be reported in this frame. Skipping the button
    // tests once keeps it from being put down straight away.
    if (justPickedUp_) {
        justPickedUp_ = false;
        return;
    }
    const std::shared_ptr<CMosaic> mosaic = GetMosaic();
    // Over the magnifying glass the left button sends the piece back instead of dropping it, and
    // the right button is not looked at.
    if (mosaic && mosaic->IsUnderMagnifyGlass(*this)) {
        if (input->WasKeyPressed(kLeftButtonKey))
            Release(false);
        return;
    }
    if (input->WasKeyPressed(kLeftButtonKey))
        Release(true);
    else if (input->WasKeyPressed(kRightButtonKey))
        Release(false);
}

// Scale.

void CEvidence::StartMagnify() {
    // A carried piece is held at its base scale, so hovering must not enlarge it.
    if (carried_)
        return;
    if (scaleMax_ <= GetScale().x) {
        scaling_ = false;
        return;
    }
    duration_ = scaleTime_;
    // Tells a repeated call from a change of direction. A repeat while already growing keeps the
    // time left, so the motion does not start over.
    const bool magnifying = scaleFrom_.x == baseScale_.x && scaleFrom_.y == baseScale_.y && scaleTo_.x == scaleMax_ &&
                            scaleTo_.y == scaleMax_;
    if (scaling_ && !magnifying)
        remaining_ = scaleTime_ - remaining_;
    else if (!scaling_)
        remaining_ = scaleTime_;
    scaling_ = true;
    scaleFrom_ = baseScale_;
    scaleTo_ = {scaleMax_, scaleMax_};
}

void CEvidence::StartShrink() {
    // At or below the base scale there is nothing to shrink, and a motion still running is
    // dropped.
    if (baseScale_.x >= GetScale().x) {
        scaling_ = false;
        return;
    }
    duration_ = scaleTime_;
    const bool shrinking = scaleFrom_.x == scaleMax_ && scaleFrom_.y == scaleMax_ && scaleTo_.x == baseScale_.x &&
                           scaleTo_.y == baseScale_.y;
    if (scaling_ && !shrinking)
        remaining_ = scaleTime_ - remaining_;
    else if (!scaling_)
        remaining_ = scaleTime_;
    scaling_ = true;
    scaleFrom_ = {scaleMax_, scaleMax_};
    scaleTo_ = baseScale_;
}

// Pins.

void CEvidence::ShowPins() {
    // Simple mode keeps pins from being shown, but HidePins has no such test, so pins already
    // visible can still fade out.
    if (const std::shared_ptr<CMosaic> mosaic = GetMosaic(); mosaic && mosaic->IsSimpleMode())
        return;
    for (std::size_t index = 0; index < GetChildCount(); ++index) {
        if (auto* pin = dynamic_cast<CEvidencePin*>(GetChild(index).get()))
            pin->FadeIn(pin->GetFadeTime());
    }
}

void CEvidence::HidePins() {
    for (std::size_t index = 0; index < GetChildCount(); ++index) {
        if (auto* pin = dynamic_cast<CEvidencePin*>(GetChild(index).get()))
            pin->FadeOut();
    }
}

// Input.

void CEvidence::MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) {
    CLogicObject::MouseEnter(previous, position);
    // Set before the calls below, because UpdateCursor chooses by this flag whether to set or
    // remove the hover layer.
    hovered_ = true;
    StartMagnify();
    HidePins();
    UpdateCursor();
}

void CEvidence::MouseLeave(const std::shared_ptr<CHierarchyObject>& next) {
    CLogicObject::MouseLeave(next);
    hovered_ = false;
    StartShrink();
    ShowPins();
    UpdateCursor();
}

void CEvidence::MouseClick(std::int32_t button, const vec2& position) {
    // The click can run event actions that remove the piece, so it is kept alive until the handler
    // is done.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    CLogicObject::MouseClick(button, position);
    if (button == kLeftButton || button == kTouch)
        UseEvidence(false);
}

void CEvidence::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    kinds.insert(kGestureTap);
    // A set piece, or one with dragging disabled, still expects the tap that opens its close-up.
    if (UsesTouchLogic() && !set_ && dragEnabled_)
        kinds.insert(kGestureDrag);
}

void CEvidence::DragStart(SDragGestureEventInfo& info) {
    if (!UsesTouchLogic())
        return;
    IKyve* core = GetEngineCore();
    if (const std::shared_ptr<IPortingManager> porting = core != nullptr ? core->GetPortingManager() : nullptr)
        info.offset = porting->GetDragOffset();
    UseEvidence(true);
}

void CEvidence::DragUpdate(SDragGestureEventInfo& info) {
    if (UsesTouchLogic())
        SetPositionAbsolute(info.position);
}

void CEvidence::DragEnd(SDragGestureEventInfo&) {
    if (UsesTouchLogic())
        Release(true);
}

void CEvidence::DragCancel(SDragGestureEventInfo&) {
    if (UsesTouchLogic())
        Release(false);
}

void CEvidence::UseEvidence(bool fromDrag) {
    if (UsesTouchLogic()) {
        // With touch the gesture decides: a drag carries the piece and a tap looks at it. With the
        // mouse one click serves both, so the mosaic's mode and the set state decide below.
        if (fromDrag)
            PickUp();
        else
            OpenCloseUp();
        return;
    }
    const std::shared_ptr<CMosaic> mosaic = GetMosaic();
    const bool magnify = mosaic && mosaic->IsMagnifyMode();
    // Tested before the set state, so in magnify mode pieces already set can be looked at too.
    if (magnify) {
        OpenCloseUp();
        return;
    }
    if (!set_) {
        PickUp();
        return;
    }
    // A set piece answers the click with its event only when no inventory item is selected.
    const std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    if (!inventory || !inventory->GetSelectedItem())
        FireEvidenceEvent(*this, "OnCloseUp");
}

void CEvidence::UseOnObject(std::shared_ptr<CHierarchyObject> item) {
    // The item used on the piece plays no part in the result. In magnify mode the use counts as a
    // look at the piece.
    item.reset();
    if (UsesTouchLogic())
        return;
    if (const std::shared_ptr<CMosaic> mosaic = GetMosaic(); mosaic && mosaic->IsMagnifyMode())
        OpenCloseUp();
}

namespace {

// The object's item is held by a running grab.
bool IsInGrab(const CHierarchyObject* object) {
    const std::shared_ptr<IWidgetsInputManager> manager = GetEngineWidgetsInputManager();
    if (!manager || object == nullptr)
        return false;
    std::vector<std::shared_ptr<SActiveGesturesInfo>> gestures;
    manager->GetActiveGestures(gestures);
    for (const std::shared_ptr<SActiveGesturesInfo>& gesture : gestures) {
        if (gesture && gesture->widget.get() == object && gesture->kinds.count(kGestureGrab) != 0)
            return true;
    }
    return false;
}

} // namespace

void CEvidence::OpenCloseUp() {
    const std::shared_ptr<CZoomContent> zoom = evidenceZoom_.Lock();
    if (!zoom)
        return;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    const std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    if (UsesTouchLogic()) {
        // Touch simply drops the selected item, while the mouse path below stores it with the
        // mosaic so that OnZoomClosed can bring it back.
        SetVisible(false);
        if (inventory)
            inventory->DropSelectedItem();
    } else if (!carried_) {
        SetVisible(false);
        const std::shared_ptr<CItem> item = inventory ? inventory->GetSelectedItem() : nullptr;
        // The item is put aside only where the board can give it back.
        const std::shared_ptr<CMosaic> mosaic = GetMosaic();
        if (item && mosaic) {
            // Stored before it is released, so the item has a holder at each moment.
            mosaic->SetStoredItem(item);
            inventory->ReleaseSelectedItem();
            if (const std::shared_ptr<CItemObject> object = item->GetItemObject())
                object->Hide();
        }
    }
    // The flag and the connection both come before ShowFrom, so even a zoom that hides again at
    // once finds OnZoomClosed ready to restore the piece.
    closeUpOpen_ = true;
    zoom->ConnectTriggerOnce("OnHide", LockSelf(), "OnZoomClosed", false);
    zoom->ShowFrom(LockSelf());
}

void CEvidence::OnZoomClosed() {
    // StopAnimations can call this directly while the zoom's trigger is still connected. The flag
    // makes the later call do nothing.
    if (!closeUpOpen_)
        return;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    closeUpOpen_ = false;
    SetVisible(true);
    if (UsesTouchLogic())
        return;
    const std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    if (!inventory)
        return;
    // The hand is emptied before the stored item comes back, so that an item picked up during the
    // close-up does not stay selected beside it.
    inventory->DropSelectedItem();
    const std::shared_ptr<CMosaic> mosaic = GetMosaic();
    const std::shared_ptr<CItem> stored = mosaic ? mosaic->GetStoredItem() : nullptr;
    if (!stored)
        return;
    const std::shared_ptr<CItemObject> object = stored->GetItemObject();
    if (!object)
        return;
    // An item whose object is in a running grab is not shown here, but the stored slot is cleared
    // in either case.
    if (!IsInGrab(object.get()))
        object->ShowNow();
    mosaic->SetStoredItem(nullptr);
}

void CEvidence::AdjustZoomParameters(SZoomTransition& transition) {
    // The zoom transition takes over the piece's absolute rotation, so a piece lying at an angle
    // opens and closes at that angle.
    transition.useRotation = 1;
    transition.rotation = GetRotationAbsolute();
    transition.scaleFromOpenerOnHide = 1;
}

std::shared_ptr<CZoomSwitcher> CEvidence::GetZoomSwitcher() const { return zoomSwitcher_.Lock(); }

void CEvidence::EnsureZoomSwitcher() {
    // The switcher is made once and kept in a registered field, so entering again reuses it as
    // long as it still resolves.
    if (zoomSwitcher_.Lock())
        return;
    CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy == nullptr)
        return;
    const std::shared_ptr<CZoomSwitcher> switcher = DynamicCast<CZoomSwitcher>(
        hierarchy->NewObjectOfClass("FakeZoomSwitcher", CZoomSwitcher::StaticClassInfo(), GetSelf()));
    if (!switcher)
        return;
    zoomSwitcher_ = switcher;
    // Zero width and height leave the switcher no area of its own on top of the piece.
    switcher->SetWidth(0.0f);
    switcher->SetHeight(0.0f);
    switcher->SetPosition({0.0f, 0.0f});
    switcher->SetTarget(evidenceZoom_.Lock());
}

void CEvidence::UpdateCursor() {
    const std::shared_ptr<ICursor> pointer = GetCoreCursor();
    if (!pointer)
        return;
    if (!hovered_) {
        // Removal is tested before the magnify mode, so a layer set earlier still goes away when
        // the pointer leaves in that mode.
        pointer->RemoveLayer(kHoverCursorLayer);
        return;
    }
    if (const std::shared_ptr<CMosaic> mosaic = GetMosaic(); mosaic && mosaic->IsMagnifyMode())
        return;
    pointer->SetCursorType(kHoverCursorLayer, set_ ? insertedCursor : cursor);
}

// Carrying.

void CEvidence::BeginDragFilter() {
    // While a tutorial is shown the filter is left untouched, both here and in EndDragFilter.
    if (CProject::IsTutorialShown())
        return;
    // The level is emptied first, so repeated pick-ups do not pile up entries on it.
    EndDragFilter();
    if (const std::shared_ptr<IWidgetsInputManager> manager = GetEngineWidgetsInputManager())
        manager->GetFilter().AddAllowedClass("CWidget", kDragFilterLevel);
}

void CEvidence::EndDragFilter() {
    if (CProject::IsTutorialShown())
        return;
    if (const std::shared_ptr<IWidgetsInputManager> manager = GetEngineWidgetsInputManager())
        manager->GetFilter().ClearEntry(kDragFilterLevel);
}

void CEvidence::PickUp() {
    if (carried_ || set_)
        return;
    const std::shared_ptr<CMosaic> mosaic = GetMosaic();
    if (mosaic && mosaic->IsMagnifyMode())
        return;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    // Taken before anything moves the piece, because this is where Release flies it back to.
    pickUpPoint_ = GetPositionAbsolute();
    if (mosaic)
        mosaic->SetHeldEvidence(DynamicCast<CEvidence>(keepAlive));
    carried_ = true;
    justPickedUp_ = true;
    if (UsesTouchLogic()) {
        SetGfxParam(kDragGfxParam);
    } else {
        if (const std::shared_ptr<ICursor> pointer = GetCoreCursor()) {
            // The cursor takes degrees while the piece keeps radians: a rotation of pi/2 becomes
            // 90.
            const float degrees = GetRotationAbsolute() * 180.0f / std::numbers::pi_v<float>;
            pointer->SetCursor(kCarryCursorLayer, GetTextureName(), baseScale_, vec2{0.0f, 0.0f}, degrees);
        }
        // With the mouse the piece itself is hidden and its texture, at base scale and with its
        // rotation, travels on a cursor layer. FinishCarry has to undo both.
        SetVisible(false);
    }
    // A hover growth still running would go on changing the size in Update, so it is stopped
    // before the base scale is set.
    scaling_ = false;
    HidePins();
    SetScale(baseScale_);
    BeginDragFilter();
    // Repeats until the piece can go no further forward, which puts it in front for the time it is
    // carried.
    while (MoveForward()) {
    }
    PlayNamedSound("EvidencePickUp");
    if (mosaic)
        mosaic->RunEvidencePickup();
}

void CEvidence::Release(bool putDownHere) {
    // A close-up holds the piece in place; to cancel a carry, the close-up has to be closed first.
    if (closeUpOpen_)
        return;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    if (!putDownHere) {
        FinishCarry(true);
        FlyTo(pickUpPoint_);
        return;
    }
    const std::shared_ptr<CMosaic> mosaic = GetMosaic();
    const std::shared_ptr<CDeduction> deduction = mosaic ? mosaic->FindDeductionAt(*this) : nullptr;
    // Outside the deductions the piece stays where it was put down, unset, and can be picked up
    // again.
    if (!deduction) {
        FinishCarry(false);
        ShowPins();
        return;
    }
    // Returns before FinishCarry, so the piece remains carried and no event runs.
    if (deduction->IsDropBlocked())
        return;
    // The mosaic needs no null test because the deduction was found through it. In simple mode no
    // drop on a deduction counts as right, not even one by a listed piece.
    const bool right = deduction->ContainsEvidence(this) && !mosaic->IsSimpleMode();
    FinishCarry(!right);
    if (right) {
        PlaceOnBoard();
        ShowPins();
        UpdateCursor();
        return;
    }
    FlyTo(pickUpPoint_);
    // The deduction reacts first, then the piece with its own deduction event, and the wrong match
    // comes last.
    deduction->FireDeductionWrong();
    FireDeductionWrong();
    FireWrongMatch();
}

void CEvidence::FinishCarry(bool dropped) {
    // The event runs while the piece still counts as carried, so an action that asks about it sees
    // the state before the put-down. "OnSet" also fires for a piece left lying outside the
    // deductions, where set_ stays false.
    FireEvidenceEvent(*this, dropped ? "OnDrop" : "OnSet");
    carried_ = false;
    putDown_ = true;
    if (UsesTouchLogic()) {
        SetGfxParam(kDefaultGfxParam);
    } else {
        if (const std::shared_ptr<ICursor> pointer = GetCoreCursor())
            pointer->RemoveLayer(kCarryCursorLayer);
        SetVisible(true);
        hovered_ = false;
        if (dropped) {
            // A piece about to fly back is shown enlarged and without pins, and OnFlightEnd brings
            // the pins back.
            SetScale({scaleMax_, scaleMax_});
            HidePins();
        }
        UpdateCursor();
    }
    if (const std::shared_ptr<CMosaic> mosaic = GetMosaic())
        mosaic->EndEvidenceDrag(DynamicCast<CEvidence>(GetSelf()));
    EndDragFilter();
}

void CEvidence::FlyTo(const vec2& point) {
    // Input stays off during the flight, so the piece cannot be picked up on the way; OnFlightEnd
    // turns it on again.
    SetNoInput(true);
    flight_.Start(std::static_pointer_cast<CHierarchyObject2D>(GetSelf()), point, kFlightSpeed);
    BindFunction("OnFlightEnd", flight_.endCallback);
}

void CEvidence::OnFlightEnd() {
    SetNoInput(false);
    ShowPins();
}

void CEvidence::FireWrongMatch() { FireEvidenceEvent(*this, "OnWrongMatch"); }

void CEvidence::FireRightMatch() { FireEvidenceEvent(*this, "OnRightMatch"); }

void CEvidence::FireDeductionWrong() {
    RunEventActions("OnDeductionWrong");
    PlayNamedSound("Mosaic_Deduction_Wrong");
}

void CEvidence::PlaceOnBoard() {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    // The parent comes first: the local position is relative to it, and GetDeduction below
    // searches upwards from it.
    RestoreParent();
    const std::shared_ptr<CMosaic> mosaic = GetMosaic();
    if (mosaic)
        SetPositionAbsolute(mosaic->ToWorld(savedStartPos_));
    else
        SetPosition(savedStartPos_);
    // Has to be set before the deduction is asked, since this piece may be the last one it waits
    // for.
    set_ = true;
    const std::shared_ptr<CDeduction> deduction = GetDeduction();
    // The piece that completes the deduction fires no right match, as the finishing event takes
    // its place. With three required pieces the first two fire it and the third leads to TryFinish
    // finishing the deduction.
    if (deduction && !deduction->AreRequiredEvidencesSet())
        FireRightMatch();
    ShowPins();
    if (const std::shared_ptr<CParticleEffect2D> effect = mosaic ? mosaic->CreateMainEvidenceSetParticle() : nullptr)
        PlayParticleOn(effect, *this, "EvidenceSetParticle");
    // An optional piece never triggers the finish, so adding one to a finished deduction does not
    // run its events again.
    if (deduction && !optional_)
        deduction->TryFinish();
    PlayNamedSound("Mosaic_OnRightMatch");
    // The mosaic is told last, when position, flag and deduction events are already settled.
    if (mosaic)
        mosaic->OnEvidenceSet(DynamicCast<CEvidence>(keepAlive));
}

// The condition.

bool CIsEvidencePicked::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    return classInfo->AddField(
               CreateReferenceField<CEvidence>("", "Evidence", VELTO_FIELD_OFFSET(CIsEvidencePicked, evidence))) != nullptr;
}

bool CIsEvidencePicked::Check() {
    const std::shared_ptr<CEvidence> piece = evidence.Lock();
    if (!piece)
        return IsReversed();
    return piece->IsPicked();
}

} // namespace Velto
