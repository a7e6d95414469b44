/*
 * Places the eye panel anew in each update, after the base panel's own, from the pointer and this
 * object's absolute position. Without an eye panel or an input service the eye stays where it is.
 */
#include "game/objects/eye_object.h"

#include "core/kyve_interface.h"
#include "input/input.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

#include <cmath>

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

void CEyeObject::Update(float seconds) {
    CPanel::Update(seconds);
    const std::shared_ptr<CPanel> eye = eyePanel.Lock();
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IInput> input = core != nullptr ? core->GetInput() : nullptr;
    if (!eye || !input)
        return;
    const vec2 pointer = input->GetPointerPosition();
    const vec2 centre = GetPositionAbsolute();
    const vec2 d{pointer.x - centre.x, pointer.y - centre.y};
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // Outside the radius the offset is scaled down to it: centre (100, 100), pointer (400, 500)
    // and radius 50 give length 500 and the eye at (130, 140). With a radius of 0 or more, length
    // is above 0 here, so the division is defined.
    if (moveRadius < length)
        eye->SetPositionAbsolute({centre.x + d.x / length * moveRadius, centre.y + d.y / length * moveRadius});
    else
        eye->SetPositionAbsolute(pointer);
}

} // namespace Velto
