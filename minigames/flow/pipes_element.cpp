/*
 * Turns one pipe piece and keeps its drawn angle in step with its rotation state. OnLoaded stores
 * the solved angle and draws a random state, and targets are later worked out from that stored
 * angle rather than from the current one. A click or a solve sets the target and starts the timer,
 * Update moves the angle, and the end of the turn calls NotifyPipeChanged on the owning minigame.
 * The minigame in turn sets the fill marks that UpdateColor reads.
 */
#include "minigames/flow/pipes_element.h"

#include "core/random.h"
#include "hierarchy/hierarchy.h"
#include "minigames/flow/pipes_minigame.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CPipesElement, CMinigameObject, "CPipesElement", 0);

bool CPipesElement::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CPipesElement;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    const auto openingOffset = [](FlowSide side) {
        return static_cast<std::uint16_t>(VELTO_FIELD_OFFSET(C, openings_) + static_cast<std::size_t>(side) * sizeof(bool));
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateBoolField("", "Flow up", openingOffset(kFlowUp)), 0);
    add(CreateBoolField("", "Flow down", openingOffset(kFlowDown)), 0);
    add(CreateBoolField("", "Flow left", openingOffset(kFlowLeft)), 0);
    add(CreateBoolField("", "Flow right", openingOffset(kFlowRight)), 0);
    add(SetFieldSecondText(CreateStringField("", "Flood animation (from up)", VELTO_FIELD_OFFSET(C, floodAnimation_)),
                           "KYVE image (*.kyveimage)"),
        kFieldFlagFileName);
    add(CreateBoolField("", "Origin", VELTO_FIELD_OFFSET(C, origin_)), 0);
    add(CreateBoolField("", "Outflow", VELTO_FIELD_OFFSET(C, outflow_)), 0);
    add(CreateBoolField("", "loaded_from_save", VELTO_FIELD_OFFSET(C, loadedFromSave_)), kFieldFlagReported);
    add(CreateFloatField("", "initial_rotation", VELTO_FIELD_OFFSET(C, initialRotation_)), kFieldFlagReported);
    add(CreateIntField("", "rotation_state", VELTO_FIELD_OFFSET(C, rotationState_)), kFieldFlagReported);
    add(SetFieldDescription(CreateBoolField("", "Is fixed", VELTO_FIELD_OFFSET(C, fixed_)),
                            "If set, orientation of this element will not be randomized."),
        0);
    return ok;
}

CPipesElement::CPipesElement() = default;
CPipesElement::~CPipesElement() = default;

std::int32_t CPipesElement::DrawRotationState() {
    // A draw of 0.6 gives 2.4 and so state 2; draws from 0 up to but not including 1 give states 0
    // to 3.
    return static_cast<std::int32_t>(std::floor(RandomUnitFloat() * 4.0f));
}

std::shared_ptr<CPipesMinigame> CPipesElement::GetMinigame() const {
    if (std::shared_ptr<CPipesMinigame> cached = owner_.lock())
        return cached;
    // The nearest matching ancestor wins and is cached weakly, so the piece does not keep its
    // owner alive. A failed search is not cached and runs again on the next call.
    for (std::shared_ptr<CHierarchyObject> parent = GetParent(); parent; parent = parent->GetParent())
        if (std::shared_ptr<CPipesMinigame> minigame = DynamicCast<CPipesMinigame>(parent)) {
            owner_ = minigame;
            return minigame;
        }
    return nullptr;
}

void CPipesElement::OnLoaded() {
    CMinigameObject::OnLoaded();
    const CHierarchy* hierarchy = GetOwningHierarchy();
    if ((hierarchy != nullptr && hierarchy->IsEditorMode()) || loadedFromSave_)
        return;
    // The solved angle must be read before the random turn, since states count quarter turns from
    // it: state 3 over an angle of 0 draws at about 4.712.
    initialRotation_ = GetRotation();
    if (!fixed_) {
        rotationState_ = DrawRotationState();
        SetRotation(static_cast<float>(rotationState_) * kFlowQuarterTurn + initialRotation_);
    }
    // Marks the draw as done, so a later load or a saved game keeps the turned angle.
    loadedFromSave_ = true;
}

void CPipesElement::MouseClick(std::int32_t button, const vec2& position) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CMinigameObject::MouseClick(button, position);
    const std::shared_ptr<CPipesMinigame> minigame = GetMinigame();
    if (!minigame || minigame->IsSolvedPending())
        return;
    if (FlowClickAllowed(minigame.get(), button) && !IsTurning())
        StartRotation();
}

void CPipesElement::StartRotation() {
    if (fixed_)
        return;
    timer_ = 0.0f;
    startAngle_ = GetRotation();
    // The state moves to its new value at the start of the turn, so a flow check made meanwhile
    // already uses the new openings.
    rotationState_ = rotationState_ + 1 > 3 ? 0 : rotationState_ + 1;
    targetAngle_ = static_cast<float>(rotationState_) * kFlowQuarterTurn + initialRotation_;
    // From state 3 to 0 the target would drop from 4.712 to 0 and the piece would spin back;
    // adding a full turn makes it go on to 6.283.
    if (startAngle_ > targetAngle_)
        targetAngle_ += kFlowFullTurn;
}

void CPipesElement::ApplySolution() {
    timer_ = 0.0f;
    startAngle_ = GetRotation();
    rotationState_ = 0;
    // No full turn is added here, so from state 3 over a solved angle of 0 the angle falls from
    // 4.712 straight to 0.
    targetAngle_ = initialRotation_;
}

void CPipesElement::Update(float seconds) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CMinigameObject::Update(seconds);
    if (!IsTurning())
        return;
    timer_ += seconds;
    const std::shared_ptr<CPipesMinigame> minigame = GetMinigame();
    const float duration = minigame ? minigame->GetRotationTime() : 0.5f;
    if (duration <= timer_) {
        // The turn ends before the owner is told, so the flow check and its events find this piece
        // at rest.
        timer_ = -1.0f;
        // Brings 6.283 back to 0 so the angle does not grow with each round.
        if (targetAngle_ >= kFlowFullTurn)
            targetAngle_ -= kFlowFullTurn;
        SetRotation(targetAngle_);
        if (minigame)
            minigame->NotifyPipeChanged();
        return;
    }
    SetRotation(startAngle_ + (targetAngle_ - startAngle_) * FlowTurnProgress(timer_, duration));
}

void CPipesElement::StopAnimations() {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CMinigameObject::StopAnimations();
    if (!IsTurning())
        return;
    timer_ = -1.0f;
    SetRotation(targetAngle_);
    if (const std::shared_ptr<CPipesMinigame> minigame = GetMinigame())
        minigame->NotifyPipeChanged();
}

bool CPipesElement::IsAnimating() const { return IsTurning() || CMinigameObject::IsAnimating(); }

// No object dies without moving the link epoch, so the owner seen under it is what
// GetMinigame's cached pointer still answers.
const CPipesMinigame* CPipesElement::KnownMinigame() const {
    const std::uint64_t epoch = GetLinkEpoch();
    if (knownOwner_ != nullptr && knownOwnerEpoch_ == epoch)
        return knownOwner_;
    knownOwner_ = GetMinigame().get();
    knownOwnerEpoch_ = epoch;
    return knownOwner_;
}

void CPipesElement::UpdateColor() {
    const CPipesMinigame* const minigame = KnownMinigame();
    // A dry piece goes white; a filled one without an owner keeps its last colour.
    if (!filled) {
        SetColor(color{1.0f, 1.0f, 1.0f, 1.0f});
    } else if (minigame != nullptr) {
        const color tint = leaking ? minigame->GetBadColor() : minigame->GetGoodColor();
        SetColor(tint);
    }
}

} // namespace Velto
