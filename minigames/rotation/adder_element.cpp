/*
 * Registers a tile's numbers and state, and turns the tile by a quarter on a click. A click moves
 * rotationState_ on at once and starts the animation after it, so state and picture differ until
 * lastTurn_ is done. ApplySolutionState sets both together.
 */
#include "minigames/rotation/adder_element.h"

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/forwarder.h"
#include "minigames/rotation/rotation_input.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CAdderElement, CPanel, "CAdderElement", 0);

bool CAdderElement::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CAdderElement;
    bool ok = true;
    const auto add = [&](std::shared_ptr<CClassField> field, std::uint32_t flags) {
        // The call stands before "&& ok", so a field that fails does not keep the later ones from
        // being added.
        ok = ApplyFieldFlags(classInfo->AddField(std::move(field)), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateIntField("", "Number up", VELTO_FIELD_OFFSET(C, up_)), 0);
    add(CreateIntField("", "Number down", VELTO_FIELD_OFFSET(C, down_)), 0);
    add(CreateIntField("", "Number left", VELTO_FIELD_OFFSET(C, left_)), 0);
    add(CreateIntField("", "Number right", VELTO_FIELD_OFFSET(C, right_)), 0);
    add(CreateBoolField("", "loaded_from_save", VELTO_FIELD_OFFSET(C, loadedFromSave_)), 0);
    add(CreateIntField("", "rotation_state", VELTO_FIELD_OFFSET(C, rotationState_)), 0);
    add(CreateIntField("", "Solution", VELTO_FIELD_OFFSET(C, solution_)), kFieldFlag40);
    return ok;
}

CAdderElement::CAdderElement() = default;
CAdderElement::~CAdderElement() = default;

// The link is weak, so a tile does not keep its minigame alive. A search that finds nothing is
// repeated at the next call.
std::shared_ptr<CBaseMinigame> CAdderElement::GetMinigame() {
    if (std::shared_ptr<CBaseMinigame> cached = minigame_.lock())
        return cached;
    std::shared_ptr<CBaseMinigame> found =
        DynamicCast<CBaseMinigame>(FindAncestorOfClass(CBaseMinigame::StaticClassInfo().get()));
    minigame_ = found;
    return found;
}

void CAdderElement::Update(float seconds) {
    CPanel::Update(seconds);
    MarkUpdateIdleIf<CAdderElement>([this] { return HasNothingToUpdateAsPanel(); });
}

void CAdderElement::ApplySolutionState() {
    rotationState_ = solution_;
    SetRotationAbsolute(static_cast<float>(solution_) * kQuarterTurn);
}

void CAdderElement::MouseClick(std::int32_t button, const vec2& position) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CPanel::MouseClick(button, position);
    const std::shared_ptr<CBaseMinigame> minigame = GetMinigame();
    // A click during a turn is dropped; otherwise the state would run ahead of the picture by more
    // than one quarter.
    if (!minigame || !minigame->IsActive() || minigame->IsFinished() || minigame->IsTimeFrozen() || IsTurning())
        return;
    if (!IsCurrentCursorShown() || !IsPressButton(button))
        return;
    // The turn starts from the exact angle of the present state, whatever it drifted to.
    SetRotationAbsolute(static_cast<float>(rotationState_) * kQuarterTurn);
    ++rotationState_;
    // From state 3 the tile turns on from 270 to 360 degrees while the state wraps to 0. The next
    // click starts from angle 0, which looks the same.
    if (rotationState_ > 3)
        rotationState_ = 0;
    lastTurn_ = minigame->RotateObject(DynamicCast<CHierarchyObject2D>(GetSelf()), kQuarterTurn, kTurnSeconds, 0.0f);
}

} // namespace Velto
