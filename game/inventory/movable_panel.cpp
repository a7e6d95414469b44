/*
 * MoveTo sets up a child flight action with the goal, the speed and this panel as its target; the
 * action's own Update then does the moving. Because the action destroys itself on finishing, the
 * panel holds it weakly and makes another for the next move. finalPos_ counts as the target only
 * while IsMoving is true.
 */
#include "game/inventory/movable_panel.h"

#include "game/inventory/object_flight_action.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CMovablePanel, CPanel, "CMovablePanel", 0);

bool CMovablePanel::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return classInfo->AddField(CreateVec2Field("", "m_FinalPos", VELTO_FIELD_OFFSET(CMovablePanel, finalPos_))) !=
           nullptr;
}

CMovablePanel::CMovablePanel() = default;

CMovablePanel::~CMovablePanel() = default;

std::shared_ptr<CObjectFlightAction> CMovablePanel::CurrentAction() const {
    std::shared_ptr<CObjectFlightAction> action = flightAction_.lock();
    if (action && action->GetParentObject() != this)
        return nullptr;
    return action;
}

std::shared_ptr<CObjectFlightAction> CMovablePanel::GetFlightAction() {
    if (std::shared_ptr<CObjectFlightAction> action = CurrentAction())
        return action;
    CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy == nullptr)
        return nullptr;
    std::shared_ptr<CObjectFlightAction> action =
        DynamicCast<CObjectFlightAction>(hierarchy->NewObject(kFlightActionName, "CObjectFlightAction", GetSelf()));
    // Both are set together, because IsMoving checks expiry on the weak pointer and then reads the
    // plain one.
    flightAction_ = action;
    flightActionObject_ = action.get();
    return action;
}

vec2 CMovablePanel::GetTargetPosition() const { return IsMoving() ? finalPos_ : GetPosition(); }

std::shared_ptr<CObjectFlightAction> CMovablePanel::MoveTo(const vec2& destination, float speed, bool relative) {
    // Read before GetFlightAction, which may add a child and so make IsMoving true with an old
    // finalPos_. At rest at x 100, a relative 60 gives 160; repeated during that move, it gives
    // 220.
    const vec2 start = GetTargetPosition();
    const std::shared_ptr<CObjectFlightAction> action = GetFlightAction();
    if (!action)
        return nullptr;
    const vec2 goal = relative ? vec2{start.x + destination.x, start.y + destination.y} : destination;
    finalPos_ = goal;
    // Actions start out in absolute mode, and Start reads the panel's position in the mode set
    // here.
    action->SetAbsoluteMode(false);
    action->SetDestinationPos(goal);
    action->SetDestroyOnFinish(true);
    action->SetTargetObject(std::static_pointer_cast<CHierarchyObject2D>(GetSelf()));
    action->SetFlightSpeed(speed);
    action->Start();
    return action;
}

} // namespace Velto
