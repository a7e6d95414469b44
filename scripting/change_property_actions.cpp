/*
 * Writes a stored value into a 2D object through one of its setters. Every Execute goes through
 * SetOnTarget, which differs per action only in the setter it is given. Registration exposes
 * "Target" and "Value" for each class, with a shared template for the vec2 actions and separate
 * code where the value is a colour or an angle.
 */
#include "scripting/change_property_actions.h"

#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CChangePropertyColorAction, CActionLogic, "CChangePropertyColorAction", 0);
VELTO_RTTI_CLASS(CChangePropertyPivotAction, CActionLogic, "CChangePropertyPivotAction", 0);
VELTO_RTTI_CLASS(CChangePropertyPositionAction, CActionLogic, "CChangePropertyPositionAction", 0);
VELTO_RTTI_CLASS(CChangePropertyRotationAction, CActionLogic, "CChangePropertyRotationAction", 0);
VELTO_RTTI_CLASS(CChangePropertyScaleAction, CActionLogic, "CChangePropertyScaleAction", 0);

namespace {

// The pivot, position and scale actions share one layout and one registration.
template <class Action>
bool RegisterVec2Action(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    // Kept in a local so that "Value" is added even if "Target" was refused. The template needs
    // Action to have a member target and a vec2 member value, because it takes the offsets of
    // both.
    const bool targetAdded = classInfo->AddField(CreateReferenceField<CHierarchyObject2D>(
                                 "", "Target", VELTO_FIELD_OFFSET(Action, target))) != nullptr;
    return classInfo->AddField(CreateVec2Field("", "Value", VELTO_FIELD_OFFSET(Action, value))) != nullptr &&
           targetAdded;
}

// Setter is a pointer to a member function of CHierarchyObject2D that accepts the type of
// action.value, so a mismatched pair fails to compile.
template <class Action, class Setter>
bool SetOnTarget(Action& action, Setter setter) {
    // The shared pointer keeps the object alive until the setter has returned, even if the setter
    // causes other owners to let go of it.
    const std::shared_ptr<CHierarchyObject2D> object = action.target.Lock();
    if (!object)
        return false;
    ((*object).*setter)(action.value);
    return true;
}

} // namespace

// Written out because the value needs a colour field; the order, "Target" then "Value", is that of
// the vec2 actions.
bool CChangePropertyColorAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    const bool targetAdded = classInfo->AddField(CreateReferenceField<CHierarchyObject2D>(
                                 "", "Target", VELTO_FIELD_OFFSET(CChangePropertyColorAction, target))) != nullptr;
    return classInfo->AddField(CreateColorField("", "Value", VELTO_FIELD_OFFSET(CChangePropertyColorAction, value))) !=
               nullptr &&
           targetAdded;
}

bool CChangePropertyPivotAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    return RegisterVec2Action<CChangePropertyPivotAction>(classInfo);
}
bool CChangePropertyPositionAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    return RegisterVec2Action<CChangePropertyPositionAction>(classInfo);
}
bool CChangePropertyScaleAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    return RegisterVec2Action<CChangePropertyScaleAction>(classInfo);
}

// The field returned by AddField passes through the angle flag, a precision of 2 and a step of
// 1.0, and the null test looks at what comes out last. "Target" is added first and its result
// joined at the end.
bool CChangePropertyRotationAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    const bool targetAdded = classInfo->AddField(CreateReferenceField<CHierarchyObject2D>(
                                 "", "Target", VELTO_FIELD_OFFSET(CChangePropertyRotationAction, target))) != nullptr;
    // Stored in radians, shown and edited in degrees.
    return SetFieldStep(SetFieldPrecision(ApplyFieldFlags(classInfo->AddField(CreateFloatField(
                                                              "", "Value",
                                                              VELTO_FIELD_OFFSET(CChangePropertyRotationAction, value))),
                                                          kFieldFlagAngle),
                                          2),
                        1.0f) != nullptr &&
           targetAdded;
}

bool CChangePropertyColorAction::Execute() { return SetOnTarget(*this, &CHierarchyObject2D::SetColor); }
bool CChangePropertyPivotAction::Execute() { return SetOnTarget(*this, &CHierarchyObject2D::SetPivot); }
bool CChangePropertyPositionAction::Execute() { return SetOnTarget(*this, &CHierarchyObject2D::SetPosition); }
// The stored radians go to SetRotation unconverted: a field edited as 90 degrees holds about
// 1.5708, and that number is what the setter gets.
bool CChangePropertyRotationAction::Execute() { return SetOnTarget(*this, &CHierarchyObject2D::SetRotation); }
bool CChangePropertyScaleAction::Execute() { return SetOnTarget(*this, &CHierarchyObject2D::SetScale); }

} // namespace Velto
