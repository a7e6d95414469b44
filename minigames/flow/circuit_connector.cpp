/*
 * Turns a connector and carries power across it. A click or a solve sets a new rotation state and
 * a target angle at once, Update moves the angle there, and CompleteTurn asks the minigame to
 * recompute power. In such a pass PassPower and the fragments' ReceivePower call each other
 * recursively along the open sides and leave only a pending flag; ApplyPowerState then turns that
 * flag into the lasting state and fires the event on a change.
 */
#include "minigames/flow/circuit_connector.h"

#include "core/kyve_interface.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "minigames/flow/circuit_fragment.h"
#include "minigames/flow/circuit_minigame.h"
#include "minigames/framework/minigames_objects_library.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

namespace Velto {

VELTO_RTTI_CLASS(CCircuitConnector, CMinigameObject, "CCircuitConnector", 0);

namespace {

constexpr std::array<FlowSide, 4> kClockOrder{kFlowUp, kFlowRight, kFlowDown, kFlowLeft};
// Conduction looks at the sides in this order.
constexpr std::array<FlowSide, 4> kPassOrder{kFlowUp, kFlowDown, kFlowLeft, kFlowRight};

} // namespace

bool CCircuitConnector::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CCircuitConnector;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        // The field is added before ok is tested, so one failure does not keep the later fields
        // from being registered.
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    // Each array element is registered as a field of its own, at the array's offset plus index
    // times element size. The FlowSide values therefore have to be valid indices from 0 to 3.
    const auto sideOffset = [](FlowSide side) {
        return static_cast<std::uint16_t>(VELTO_FIELD_OFFSET(C, sides_) +
                                          static_cast<std::size_t>(side) * sizeof(reference_ptr<CCircuitFragment>));
    };
    const auto openingOffset = [](FlowSide side) {
        return static_cast<std::uint16_t>(VELTO_FIELD_OFFSET(C, openings_) + static_cast<std::size_t>(side) * sizeof(bool));
    };
    CClassTypeInfo::BeginGroup("");
    const struct {
        const char* name;
        FlowSide side;
        const char* text;
    } sides[] = {{"Up Side", kFlowUp, "Neighbouring fragment of circuit, above connector"},
                 {"Right Side", kFlowRight, "Neighbouring fragment of circuit, right of connector"},
                 {"Down Side", kFlowDown, "Neighbouring fragment of circuit, below connector"},
                 {"Left Side", kFlowLeft, "Neighbouring fragment of circuit, left of connector"}};
    for (const auto& side : sides)
        add(SetFieldDescription(CreateReferenceField<CCircuitFragment>("", side.name, sideOffset(side.side)), side.text),
            0);
    add(CreateBoolField("", "Flow up", openingOffset(kFlowUp)), 0);
    add(CreateBoolField("", "Flow down", openingOffset(kFlowDown)), 0);
    add(CreateBoolField("", "Flow left", openingOffset(kFlowLeft)), 0);
    add(CreateBoolField("", "Flow right", openingOffset(kFlowRight)), 0);
    add(CreateIntField("", "Rotations to solve", VELTO_FIELD_OFFSET(C, rotationsToSolve_)), 0);
    add(CreateBoolField("", "loaded_from_save", VELTO_FIELD_OFFSET(C, loadedFromSave_)), kFieldFlagReported);
    add(CreateFloatField("", "initial_rotation", VELTO_FIELD_OFFSET(C, initialRotation_)), kFieldFlagReported);
    add(CreateIntField("", "rotation_state", VELTO_FIELD_OFFSET(C, rotationState_)), kFieldFlagReported);
    add(CreateBoolField("", "Has Power", VELTO_FIELD_OFFSET(C, hasPower_)), kFieldFlagReported);
    for (const char* event : {CCircuitFragment::kPowerOn, CCircuitFragment::kPowerOff})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    return ok;
}

CCircuitConnector::CCircuitConnector() = default;
CCircuitConnector::~CCircuitConnector() = default;

std::shared_ptr<CCircuitFragment> CCircuitConnector::GetSide(FlowSide side) const {
    return sides_[static_cast<std::size_t>(side)].Lock();
}

void CCircuitConnector::SetSideReference(FlowSide side, const std::shared_ptr<CCircuitFragment>& fragment) {
    sides_[static_cast<std::size_t>(side)] = fragment;
}

// Walks up the parents to the nearest circuit minigame and remembers it weakly; once that one is
// gone the walk is done again.
std::shared_ptr<CCircuitMinigame> CCircuitConnector::GetMinigame() const {
    if (std::shared_ptr<CCircuitMinigame> cached = owner_.lock())
        return cached;
    for (std::shared_ptr<CHierarchyObject> parent = GetParent(); parent; parent = parent->GetParent())
        if (std::shared_ptr<CCircuitMinigame> minigame = DynamicCast<CCircuitMinigame>(parent)) {
            owner_ = minigame;
            return minigame;
        }
    return nullptr;
}

// The references run from connector to fragment; this gives each attached fragment the way back,
// which its SpreadPower needs to find the connectors.
void CCircuitConnector::OnLoaded() {
    CMinigameObject::OnLoaded();
    const std::shared_ptr<CCircuitConnector> self = std::static_pointer_cast<CCircuitConnector>(GetSelf());
    for (const FlowSide side : kClockOrder)
        if (const std::shared_ptr<CCircuitFragment> fragment = GetSide(side))
            fragment->AddConnector(self);
}

bool CCircuitConnector::ConnectsTo(const CCircuitFragment& fragment) const {
    for (const FlowSide side : kPassOrder)
        if (IsFlowSideOpen(openings_, rotationState_, side) && SideFragment(side) == &fragment)
            return true;
    return false;
}

// Hands power on to the fragments on open sides, except the one it came from. A connector open
// only towards that fragment is a dead end and stays without pending power.
void CCircuitConnector::PassPower(const CCircuitFragment* from) {
    pendingPower_ = false;
    // What the counted self would compare as: nothing once no pointer owns this.
    const CCircuitConnector* const self = IsSelfGone() ? nullptr : this;
    for (const FlowSide side : kPassOrder) {
        if (!IsFlowSideOpen(openings_, rotationState_, side))
            continue;
        CCircuitFragment* const fragment = SideFragment(side);
        if (fragment == nullptr || fragment == from)
            continue;
        fragment->ReceivePower(self);
        // Set after the call, so it holds even if the power went round a loop and ran this method
        // again in between.
        pendingPower_ = true;
    }
}

void CCircuitConnector::ApplyPowerState() {
    // Copied before the event, whose actions could start another pass and change the flag. Until
    // they return, HasPower still gives the old state.
    const bool pending = pendingPower_;
    // A hold only around an event, whose actions may drop the last other one.
    std::shared_ptr<CRttiClass> keepAlive;
    if (hasPower_ != pending) {
        keepAlive = LockSelf();
        RunEventActions(pending ? CCircuitFragment::kPowerOn : CCircuitFragment::kPowerOff);
    }
    hasPower_ = pending;
    // Cleared for the next pass, so a connector which that pass does not reach ends up without
    // power.
    pendingPower_ = false;
}

// The state counts 0 to 3 and wraps. From state 3 with initial rotation 0 the angle is three
// quarters and the new target is 0; adding a full turn makes it four quarters, so the piece goes
// on clockwise instead of spinning back. The new state applies to the openings from here on,
// before the angle arrives.
void CCircuitConnector::StartRotation() {
    elapsed_ = 0.0f;
    startAngle_ = GetRotation();
    rotationState_ = rotationState_ + 1 > 3 ? 0 : rotationState_ + 1;
    targetAngle_ = static_cast<float>(rotationState_) * kFlowQuarterTurn + initialRotation_;
    if (startAngle_ > targetAngle_)
        targetAngle_ += kFlowFullTurn;
}

// Adds no full turn: from state 3 to a solution of 1 it goes back two quarters. It also starts
// from the middle of a running turn, at the current angle.
void CCircuitConnector::StartSolveRotation() {
    elapsed_ = 0.0f;
    startAngle_ = GetRotation();
    rotationState_ = rotationsToSolve_;
    targetAngle_ = static_cast<float>(rotationsToSolve_) * kFlowQuarterTurn + initialRotation_;
}

void CCircuitConnector::MouseClick(std::int32_t button, const vec2& position) {
    // The base class call may run actions that drop the last other owner, and members are still
    // used after it.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CMinigameObject::MouseClick(button, position);
    const std::shared_ptr<CCircuitMinigame> minigame = GetMinigame();
    // A click during a turn is dropped, not queued.
    if (FlowClickAllowed(minigame.get(), button) && !IsTurning())
        StartRotation();
}

void CCircuitConnector::CompleteTurn(bool reduce) {
    // Ends the turn first, so IsTurning is already false while the minigame recomputes power.
    elapsed_ = -1.0f;
    // StartRotation adds at most one full turn, so the resting angle must not pile up over several
    // rounds. With an initial rotation of 1.5 quarters, state 3 ends at 4.5 and is stored as 0.5;
    // the next target, 1.5, is again one quarter ahead.
    if (reduce && targetAngle_ >= kFlowFullTurn)
        targetAngle_ -= kFlowFullTurn;
    SetRotation(targetAngle_);
    if (const std::shared_ptr<CCircuitMinigame> minigame = GetMinigame())
        minigame->RecomputePower();
}

void CCircuitConnector::Update(float seconds) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CMinigameObject::Update(seconds);
    const CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy != nullptr && hierarchy->IsEditorMode() && IsVisible()) {
        IKyve* core = GetMinigamesOrEngineCore();
        if (const std::shared_ptr<IGfxRenderer> renderer = core != nullptr ? core->GetRenderer() : nullptr)
            for (const FlowSide side : kClockOrder)
                if (const std::shared_ptr<CCircuitFragment> fragment = GetSide(side))
                    renderer->AddDebugLine(GetPositionAbsolute(), fragment->GetPositionAbsolute(),
                                           color{1.0f, 1.0f, 1.0f, 1.0f});
    }
    if (!IsTurning())
        return;
    elapsed_ += seconds;
    // A long frame lands exactly on the target instead of overshooting it.
    if (kRotationDuration <= elapsed_) {
        CompleteTurn(true);
        return;
    }
    SetRotation(startAngle_ + FlowTurnProgress(elapsed_, kRotationDuration) * (targetAngle_ - startAngle_));
}

void CCircuitConnector::StopAnimations() {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CMinigameObject::StopAnimations();
    if (IsTurning())
        CompleteTurn(false);
}

bool CCircuitConnector::IsAnimating() const { return IsTurning() || CMinigameObject::IsAnimating(); }

} // namespace Velto
