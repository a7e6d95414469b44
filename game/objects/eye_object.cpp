#include "game/objects/eye_object.h"

#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CEyeObject, CPanel, "CEyeObject", 0);

bool CEyeObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(
                  CreateReferenceField<CPanel>("", "Eye Panel", VELTO_FIELD_OFFSET(CEyeObject, eyePanel))) != nullptr;
    return classInfo->AddField(CreateFloatField("", "Move Radius", VELTO_FIELD_OFFSET(CEyeObject, moveRadius))) !=
               nullptr &&
           ok;
}

CEyeObject::CEyeObject() = default;

CEyeObject::~CEyeObject() = default;

} // namespace Velto
