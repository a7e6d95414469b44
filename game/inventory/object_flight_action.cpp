#include "game/inventory/object_flight_action.h"

#include "hierarchy/group_snapshot.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"

#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CObjectFlightAction, CHierarchyObject, "CObjectFlightAction", 0);

namespace {

// Lengths whose square is a normal float: sqrt(d * d) is then |d| exactly, so d / |d| is ±1.
bool IsExactRootRange(float length) {
    const float size = std::fabs(length);
    return size >= 0x1p-60f && size <= 0x1p60f;
}

} // namespace

bool CObjectFlightAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CObjectFlightAction;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field) { ok = classInfo->AddField(field) != nullptr && ok; };
    CClassTypeInfo::BeginGroup("");
    add(CreateReferenceField<CHierarchyObject2D>("", "Target Object", VELTO_FIELD_OFFSET(C, target_)));
    add(CreateReferenceField<CHierarchyObject2D>("", "Destination Object", VELTO_FIELD_OFFSET(C, destination_)));
    add(CreateVec2Field("", "Destination Pos", VELTO_FIELD_OFFSET(C, destinationPos_)));
    add(CreateVec2Field("", "Destination Shift", VELTO_FIELD_OFFSET(C, destinationShift_)));
    add(CreateBoolField("", "Destroy on finish", VELTO_FIELD_OFFSET(C, destroyOnFinish_)));
    add(CreateFloatField("", "Flight Speed", VELTO_FIELD_OFFSET(C, speed_)));
    add(CreateFloatField("", "Delay", VELTO_FIELD_OFFSET(C, delay_)));
    add(CreateBoolField("", "Absolute mode", VELTO_FIELD_OFFSET(C, absolute_)));
    // Run-time state: a saved flying action resumes after loading.
    add(CreateBoolField("", "m_Flying", VELTO_FIELD_OFFSET(C, flying_)));
    add(CreateVec2Field("", "m_SavedPos", VELTO_FIELD_OFFSET(C, currentPos_)));
    ok = classInfo->AddFunction(MakeFunctionDef("Stop", &C::Stop)) && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("KillSelf", &C::KillSelf)) && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("Finish", &C::Finish)) && ok;
    ok = classInfo->AddTrigger(CreateVoidTriggerDef("OnFinished")) != nullptr && ok;
    return ok;
}

CObjectFlightAction::CObjectFlightAction() = default;

CObjectFlightAction::~CObjectFlightAction() = default;

vec2 CObjectFlightAction::PositionOf(const CHierarchyObject2D& object) const {
    return absolute_ ? object.GetPositionAbsolute() : object.GetPosition();
}

void CObjectFlightAction::Place(CHierarchyObject2D& object, const vec2& position) const {
    if (absolute_)
        object.SetPositionAbsolute(position);
    else
        object.SetPosition(position);
}

void CObjectFlightAction::KillSelf() {
    if (CHierarchy* hierarchy = GetOwningHierarchy())
        hierarchy->DeleteObjectByGuid(GetGuid());
}

void CObjectFlightAction::StartFlight(bool start) {
    if (!start)
        return;
    const std::shared_ptr<CHierarchyObject2D> target = target_.Lock();
    if (!target)
        return;
    currentPos_ = PositionOf(*target);
    flying_ = true;
    delayLeft_ = delay_;
}

void CObjectFlightAction::UpdateDestination() {
    // A flight to a place (every slot's) has no object to resolve: a null reference never does.
    if (destination_.IsNull() && !destination_.HasCachedObject())
        return;
    // Reading a position runs nothing that could delete the object: no hold is taken.
    if (const CHierarchyObject2D* destination = liveDestination_.Get(destination_))
        destinationPos_ = PositionOf(*destination);
}

void CObjectFlightAction::Update(float seconds) {
    CHierarchyObject::Update(seconds);
    if (!flying_)
        return;
    delayLeft_ -= seconds;
    if (delayLeft_ > 0.0f)
        return;
    // A speed of 0 or below would never arrive: the move ends at once.
    const float step = seconds * speed_;
    CHierarchyObject2D* target = liveTarget_.Get(target_);
    if (target != nullptr && speed_ > 0.0f) {
        UpdateDestination();
        const vec2 goal{destinationPos_.x + destinationShift_.x, destinationPos_.y + destinationShift_.y};
        const vec2 towards{goal.x - currentPos_.x, goal.y - currentPos_.y};
        // Along one axis (every slide of a strip) the root of the one square is the length
        // itself within these bounds: the unit vector is ±1 and the other axis's signed 0, so
        // the steps below are the general ones' bits without the root and the two quotients.
        const bool alongX = towards.y == 0.0f && IsExactRootRange(towards.x);
        const bool alongY = !alongX && towards.x == 0.0f && IsExactRootRange(towards.y);
        const float distance = alongX   ? std::fabs(towards.x)
                               : alongY ? std::fabs(towards.y)
                                        : std::sqrt(towards.x * towards.x + towards.y * towards.y);
        if (step <= distance && distance > 0.0f) {
            if (alongX) {
                currentPos_.x += towards.x > 0.0f ? step : -step;
                currentPos_.y += towards.y * step;
            } else if (alongY) {
                currentPos_.x += towards.x * step;
                currentPos_.y += towards.y > 0.0f ? step : -step;
            } else {
                currentPos_.x += towards.x / distance * step;
                currentPos_.y += towards.y / distance * step;
            }
            // Whoever hears the move may delete the target: it is kept alive until the move returns.
            const CObjectKeepAlive hold(*target);
            Place(*target, currentPos_);
            return;
        }
    }
    Finish();
}

void CObjectFlightAction::Finish() {
    if (!flying_)
        return;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    if (const std::shared_ptr<CHierarchyObject2D> target = target_.Lock()) {
        UpdateDestination();
        currentPos_ = {destinationPos_.x + destinationShift_.x, destinationPos_.y + destinationShift_.y};
        Place(*target, currentPos_);
    }
    flying_ = false;
    FireTrigger("OnFinished");
    if (destroyOnFinish_)
        KillSelf();
}

void CObjectFlightAction::StopAnimations() {
    CHierarchyObject::StopAnimations();
    if (flying_)
        Finish();
}

} // namespace Velto
