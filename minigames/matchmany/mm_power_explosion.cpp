/*
 * Counts objects made from one template as charge and, at the full count, lets the player carry
 * the power-up over the board and drop it to set off an explosion. ChargeFrom fills the count,
 * GetExpectedGestures offers the gesture, and a drag or grab then ends in UseAt or CancelDrag. The
 * handlers share dragging_, which UseAt sets again to report a miss. A successful use empties the
 * charge and either detonates at once or arms delayTimer_ for Update to run. homePosition_ and
 * usePoint_ keep the resting place and the drop point between these calls.
 */
#include "minigames/matchmany/mm_power_explosion.h"

#include "core/device_type_info_interface.h"
#include "core/kyve_interface.h"
#include "core/random.h"
#include "game/effects/particle_effect_2d.h"
#include "input/active_widgets_filter.h"
#include "input/cursor.h"
#include "input/input.h"
#include "input/widgets_input_manager.h"
#include "minigames/framework/minigames_objects_library.h"
#include "minigames/matchmany/match_many_minigame.h"
#include "minigames/matchmany/mm_object.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scene/scenario.h"
#include "scene/track.h"
#include "scripting/action_logic.h"

#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CMMPowerExplosion, CProgressBar, "CMMPowerExplosion", 0);

namespace {

// Names both the owner's trigger and the function registered below; Subscribe passes it for each,
// so the registration and the connection have to keep the same string.
constexpr const char* kOpenDialog = "OnOpenDialog";

std::shared_ptr<ICursor> PowerCursor() {
    IKyve* core = GetMinigamesOrEngineCore();
    return core != nullptr ? core->GetCursor() : nullptr;
}

IActiveWidgetsFilter* PowerFilter() {
    std::shared_ptr<IWidgetsInputManager> manager = GetEngineWidgetsInputManager();
    if (!manager) {
        IKyve* core = GetMinigamesOrEngineCore();
        const std::shared_ptr<IInput> input = core != nullptr ? core->GetInput() : nullptr;
        manager = input ? input->GetWidgetsInputManager() : nullptr;
    }
    // The manager lives with the input service, which outlives this call.
    return manager ? &manager->GetFilter() : nullptr;
}

// Compares the template the object was made from, by guid, with the given one. A null object, an
// object without a template or a missing source never matches.
bool SameTemplate(const std::shared_ptr<CMMObject>& object, const std::shared_ptr<CMMObject>& source) {
    const std::shared_ptr<CMMObject> made = object ? object->GetTemplateObject() : nullptr;
    return made && source && GuidEquals(made->GetGuid(), source->GetGuid());
}

} // namespace

bool CMMPowerExplosion::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CMMPowerExplosion;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        std::shared_ptr<CClassField> added = classInfo->AddField(field);
        if (added && flags != 0)
            added = ApplyFieldFlags(added, flags);
        // The field is added before ok is looked at, so one failure does not stop the later fields
        // from registering, yet the result stays false.
        ok = added != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateIntField("", "Activation object count", VELTO_FIELD_OFFSET(C, activationCount_)), 0);
    add(CreateIntField("", "corrent_objects_count", VELTO_FIELD_OFFSET(C, charge_)), kFieldFlagReported);
    add(CreateReferenceField<CMMObject>("", "Object template", VELTO_FIELD_OFFSET(C, objectTemplate_)), 0);
    add(CreateFloatField("", "Shake power", VELTO_FIELD_OFFSET(C, shakePower_)), 0);
    add(CreateIntField("", "Shake count", VELTO_FIELD_OFFSET(C, shakeCount_)), 0);
    add(CreateFloatField("", "Shake interval", VELTO_FIELD_OFFSET(C, shakeInterval_)), 0);
    add(CreateIntField("", "Explosion type", VELTO_FIELD_OFFSET(C, explosionType_)), kFieldFlag40);
    add(CreateIntField("", "Explosion size", VELTO_FIELD_OFFSET(C, explosionSize_)), 0);
    add(CreateIntField("", "Explosion max offset", VELTO_FIELD_OFFSET(C, explosionMaxOffset_)), 0);
    add(CreateReferenceField<CParticleEffect2D>("", "Explosion particle effect", VELTO_FIELD_OFFSET(C, particleEffect_)),
        0);
    add(CreateBoolField("", "Center particle effect", VELTO_FIELD_OFFSET(C, centreParticleEffect_)), 0);
    add(CreateReferenceField<CScenario>("", "OnFull scenario", VELTO_FIELD_OFFSET(C, onFullScenario_)), 0);
    add(CreateReferenceField<CScenario>("", "OnUse scenario", VELTO_FIELD_OFFSET(C, onUseScenario_)), 0);
    add(CreateReferenceField<CScenario>("", "Progress scenario", VELTO_FIELD_OFFSET(C, progressScenario_)), 0);
    add(CreateBoolField("", "Set powerup to mouse height", VELTO_FIELD_OFFSET(C, alignToMouseY_)), 0);
    add(CreateBoolField("", "Set powerup to mouse X", VELTO_FIELD_OFFSET(C, alignToMouseX_)), 0);
    add(CreateFloatField("", "Delay to explosion", VELTO_FIELD_OFFSET(C, delayToExplosion_)), 0);
    ok = AddActionGroupField(classInfo, "Events", "OnPowerUpFull") != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    ok = classInfo->AddFunction(MakeFunctionDef(kOpenDialog, &C::OnOpenDialog)) != nullptr && ok;
    return ok;
}

CMMPowerExplosion::CMMPowerExplosion() = default;
CMMPowerExplosion::~CMMPowerExplosion() = default;

// The board is the nearest ancestor of that class, remembered weakly so that the power-up does not
// keep it alive. A failed search stores an empty pointer, so the next call walks the parents
// again.
std::shared_ptr<CMatchManyMinigame> CMMPowerExplosion::GetMinigame() const {
    if (std::shared_ptr<CMatchManyMinigame> known = minigame_.lock())
        return known;
    std::shared_ptr<CMatchManyMinigame> found;
    for (std::shared_ptr<CHierarchyObject> at = GetParent(); at && !found; at = at->GetParent())
        found = DynamicCast<CMatchManyMinigame>(at);
    minigame_ = found;
    return found;
}

// The charge.

void CMMPowerExplosion::ShowCharge() {
    // The share drives both the bar and the progress scenario: 3 of 12 gives 0.25, which poses an
    // 8 second scenario at 2 seconds. A count of zero shows an empty bar instead of dividing by
    // it.
    const float share = activationCount_ != 0 ? static_cast<float>(charge_) / static_cast<float>(activationCount_) : 0.0f;
    SetValue(share);
    if (const std::shared_ptr<CScenario> scenario = progressScenario_.Lock())
        scenario->ApplyTracksAt(scenario->GetDuration() * share);
}

bool CMMPowerExplosion::ChargeFrom(const std::shared_ptr<CMMObject>& object) {
    const bool counted = SameTemplate(object, objectTemplate_.Lock());
    if (counted) {
        // Tested before the increment, so the scenario starts on the step that fills the bar: with
        // a count of 10, on going from 9 to 10. Further objects find 10 + 1 and do not start it
        // again.
        if (charge_ + 1 == activationCount_)
            if (const std::shared_ptr<CScenario> scenario = onFullScenario_.Lock()) {
                scenario->Play();
                RunEventActions("OnPowerUpFull");
            }
        ++charge_;
    }
    // Objects counted past the full charge are dropped here. GetExpectedGestures tests for
    // equality, so a charge left at 11 of 10 would make the power-up impossible to pick up.
    if (charge_ > activationCount_)
        charge_ = activationCount_;
    ShowCharge();
    return counted;
}

bool CMMPowerExplosion::IsChargedBy(const std::shared_ptr<CMMObject>& object) const {
    return SameTemplate(object, objectTemplate_.Lock());
}

void CMMPowerExplosion::ResetCharge() {
    charge_ = 0;
    SetValue(0.0f);
    if (const std::shared_ptr<CScenario> scenario = progressScenario_.Lock())
        scenario->ApplyTracksAt(0.0f);
}

// Gestures.

void CMMPowerExplosion::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    const std::shared_ptr<CMatchManyMinigame> minigame = GetMinigame();
    // Outside a board there is nothing to drop it on.
    if (!minigame || minigame->IsHintScreenVisible() || charge_ != activationCount_)
        return;
    IKyve* core = GetMinigamesOrEngineCore();
    const std::int32_t platform = core != nullptr ? core->GetPlatformIndex() : 0;
    // Desktop platforms pick it up with a grab and mobile ones with a drag, which is why the
    // update and end handlers come in two versions. Another platform gets neither gesture.
    if (IsDesktopPlatform(platform))
        kinds.insert(kGestureGrab);
    else if (IsMobilePlatform(platform))
        kinds.insert(kGestureDrag);
}

// The position has to be stored before the first move, since both CancelDrag and a successful use
// put the power-up back there.
void CMMPowerExplosion::OnDragBegin() {
    homePosition_ = GetPositionAbsolute();
    // The carried power-up stands for the pointer.
    if (const std::shared_ptr<ICursor> cursor = PowerCursor())
        cursor->SetLayerVisible(kCursorLayer, false);
    SetDragInputFilter();
    dragging_ = true;
}

void CMMPowerExplosion::SetDragInputFilter() {
    IActiveWidgetsFilter* filter = PowerFilter();
    if (filter == nullptr)
        return;
    // Clearing first drops what an earlier drag may have left under this key, so the entry is
    // rebuilt whole. It stays in force until ClearPowerUpInputFilter, which both CancelDrag and a
    // successful use call.
    filter->ClearEntry(kFilterKey);
    filter->AddDeniedClass("CWidget", kFilterKey);
    for (const char* name : {"CMMGem", "CMMShield", "CMMObject", "CMMPowerExplosion"})
        filter->AddAllowedClass(name, kFilterKey);
}

void CMMPowerExplosion::ClearPowerUpInputFilter() {
    if (IActiveWidgetsFilter* filter = PowerFilter())
        filter->ClearEntry(kFilterKey);
}

void CMMPowerExplosion::DragUpdate(SDragGestureEventInfo& info) {
    if (dragging_)
        SetPositionAbsolute({info.position.x + info.offset.x, info.position.y + info.offset.y});
}

void CMMPowerExplosion::GrabUpdate(SGrabGestureEventInfo& info) {
    if (dragging_)
        SetPositionAbsolute({info.position.x + info.offset.x, info.position.y + info.offset.y});
}

void CMMPowerExplosion::DragEnd(SDragGestureEventInfo& info) {
    // A drag cancelled by a pause or a dialog goes on in the input until the pointer lets go:
    // that end drops nothing.
    if (!dragging_)
        return;
    // Cleared before UseAt because UseAt answers through it: still false means used, true again
    // means missed. A missed drag goes home, as the gesture is over.
    dragging_ = false;
    UseAt({info.position.x + info.offset.x, info.position.y + info.offset.y});
    if (dragging_)
        CancelDrag();
}

void CMMPowerExplosion::GrabEnd(SGrabGestureEventInfo& info) {
    // This end cancels without trying a use, and does so even when no drag is running;
    // homePosition_ is then the one stored by OnLoaded or by the last pick-up.
    if (info.endMarker == 1) {
        CancelDrag();
        return;
    }
    if (!dragging_)
        return;
    dragging_ = false;
    UseAt({info.position.x + info.offset.x, info.position.y + info.offset.y});
    // A miss: the power-up stays in hand and the grab goes on.
    if (dragging_)
        info.keepGrabbing = true;
}

// Takes back what OnDragBegin set up: the place, the cursor layer and the input filter. The charge
// is untouched, so the power-up can be picked up again.
void CMMPowerExplosion::CancelDrag() {
    dragging_ = false;
    SetPositionAbsolute(homePosition_);
    if (const std::shared_ptr<ICursor> cursor = PowerCursor())
        cursor->RemoveLayer(kCursorLayer);
    ClearPowerUpInputFilter();
}

// Without this the drag's filter would stay in force while the dialog is open.
void CMMPowerExplosion::OnOpenDialog() {
    if (dragging_)
        CancelDrag();
}

// The use.

void CMMPowerExplosion::UseAt(const vec2& point) {
    // Kept in a member because AlignUseScenario reads it below and a delayed Detonate reads it
    // frames later.
    usePoint_ = point;
    const std::shared_ptr<CMatchManyMinigame> minigame = GetMinigame();
    vec2 nearest{0.0f, 0.0f};
    const bool found = minigame && minigame->FindNearestObjectPosition(point, nearest);
    const float dx = nearest.x - point.x, dy = nearest.y - point.y;
    // The drop counts only strictly within kUseDistance of the nearest object. Dropped at (100,
    // 100) with that object at (130, 140), the distance is 50. Nothing but usePoint_ has changed
    // yet, so a miss leaves the filter, cursor and charge as they were.
    if (!found || !(std::sqrt(dx * dx + dy * dy) < kUseDistance)) {
        dragging_ = true;
        return;
    }
    // The tracks have to be aligned before the scenario is played further down. With both options
    // set, the vec2 keys take both coordinates of the nearest object.
    if (alignToMouseY_)
        AlignUseScenario(false);
    if (alignToMouseX_)
        AlignUseScenario(true);
    SetPositionAbsolute(homePosition_);
    ClearPowerUpInputFilter();
    if (const std::shared_ptr<CParticleEffect2D> effect = particleEffect_.Lock()) {
        if (centreParticleEffect_)
            effect->SetPositionAbsolute(point);
        effect->Play();
    }
    if (const std::shared_ptr<CScenario> scenario = onUseScenario_.Lock())
        scenario->Play();
    if (const std::shared_ptr<ICursor> cursor = PowerCursor())
        cursor->RemoveLayer(kCursorLayer);
    // Emptied before Detonate, so any charge added from within the explosion counts towards the
    // next use instead of being wiped.
    ResetCharge();
    // Zero arms the timer that Update counts up; a negative value means that none is pending.
    // Without a positive delay the explosion happens within this call.
    if (delayToExplosion_ > 0.0f)
        delayTimer_ = 0.0f;
    else
        Detonate();
}

void CMMPowerExplosion::AlignUseScenario(bool alongX) {
    const std::shared_ptr<CScenario> scenario = onUseScenario_.Lock();
    const std::shared_ptr<CMatchManyMinigame> minigame = GetMinigame();
    vec2 nearest{0.0f, 0.0f};
    if (!scenario || !minigame || !minigame->FindNearestObjectPosition(usePoint_, nearest))
        return;
    // The value comes from the nearest object, not from the pointer itself. For an object at (300,
    // 220) aligned in height, a key at (50, 400) becomes (50, 220).
    const float value = alongX ? nearest.x : nearest.y;
    for (std::uint32_t t = 0; t < scenario->GetTrackCount(); ++t) {
        const std::shared_ptr<CTrack> track = scenario->GetTrack(t);
        if (!track)
            continue;
        if (const std::shared_ptr<CHierarchyObject2D> target = DynamicCast<CHierarchyObject2D>(track->GetTargetObject())) {
            vec2 at = target->GetPositionAbsolute();
            (alongX ? at.x : at.y) = value;
            target->SetPositionAbsolute(at);
        }
        // The keys are rewritten as well as the target's position, since playing the old keys
        // would move the target back off the line. Keys that do not read as a vec2 are left alone.
        for (std::uint32_t k = 0; k < track->GetKeyCount(); ++k) {
            vec2 key;
            if (!track->GetKeyVec2(k, key))
                continue;
            (alongX ? key.x : key.y) = value;
            track->SetKeyVec2(k, key);
        }
    }
}

// Explodes around the drop point, not around the object that was found near it. Without a board it
// does nothing.
void CMMPowerExplosion::Detonate() {
    const std::shared_ptr<CMatchManyMinigame> minigame = GetMinigame();
    if (!minigame)
        return;
    minigame->ExplodeAtPoint(explosionType_, usePoint_.x, usePoint_.y, explosionSize_);
    minigame->Shake(shakePower_);
}

// The frame and the scene.

void CMMPowerExplosion::Update(float seconds) {
    CProgressBar::Update(seconds);
    if (dragging_) {
        const std::shared_ptr<CMatchManyMinigame> minigame = GetMinigame();
        // A board that is not ready, frozen time or a zero-length frame ends the carrying.
        // dragging_ is then false, so the timers below are skipped for this frame only.
        if (!minigame || !minigame->IsBoardReady() || minigame->IsTimeFrozen() || seconds == 0.0f) {
            CancelDrag();
            return;
        }
    }
    // Connects a power-up that has had no Subscribe call yet. Subscribe clears
    // subscribeOnFirstUpdate_ in both directions, so an Update after OnLeave does not connect it
    // again.
    if (!subscribed_ && subscribeOnFirstUpdate_)
        Subscribe(true);
    // Nothing starts a repeat; a count left by a saved game still runs out.
    if (shakesRemaining_ > 0) {
        shakeTimer_ -= seconds;
        if (shakeTimer_ < 0.0f) {
            // Restarts from the full interval, so a long frame yields one repeat at most and its
            // excess time is dropped.
            shakeTimer_ = shakeInterval_;
            --shakesRemaining_;
            if (const std::shared_ptr<CMatchManyMinigame> minigame = GetMinigame()) {
                minigame->ExplodeAtPoint(explosionType_, usePoint_.x, usePoint_.y, explosionSize_);
                minigame->Shake(shakePower_ + RandomUnitFloat() * 0.1f);
            }
        }
    }
    if (delayTimer_ >= 0.0f) {
        delayTimer_ += seconds;
        // The delay must be exceeded: with 0.5 and frames of 0.2 seconds, the timer reads 0.2, 0.4
        // and 0.6 and fires on the third. It is disarmed before Detonate so that one use explodes
        // once.
        if (delayTimer_ > delayToExplosion_) {
            delayTimer_ = -1.0f;
            Detonate();
        }
    }
}

void CMMPowerExplosion::Render() {
    CProgressBar::Render();
    if (dragging_)
        SetLayer(kDragLayer);
}

void CMMPowerExplosion::Subscribe(bool on) {
    const std::shared_ptr<CHierarchyObject> owner = GetHierarchyOwner();
    if (owner) {
        if (on)
            owner->ConnectTriggerOnce(kOpenDialog, GetSelf(), kOpenDialog, false);
        else
            owner->DisconnectTrigger(kOpenDialog, GetSelf(), kOpenDialog);
    }
    subscribed_ = on;
    subscribeOnFirstUpdate_ = false;
}

void CMMPowerExplosion::OnEnter() {
    CProgressBar::OnEnter();
    Subscribe(true);
}

void CMMPowerExplosion::OnLeave() {
    CProgressBar::OnLeave();
    Subscribe(false);
}

void CMMPowerExplosion::OnLoaded() {
    CProgressBar::OnLoaded();
    // Gives CancelDrag a valid place to return to before any pick-up has stored one.
    homePosition_ = GetPositionAbsolute();
}

} // namespace Velto
