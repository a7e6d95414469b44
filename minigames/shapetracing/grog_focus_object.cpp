/*
 * Turns a pointer's inside or outside state into enter and leave triggers. SetFocused compares the
 * new state with inside_ and calls one of the two fire methods on a change. The lit flag is
 * separate: nothing here changes it when focus changes.
 */
#include "minigames/shapetracing/grog_focus_object.h"

#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CGrogFocusObject, CPanel, "CGrogFocusObject", 0);

bool CGrogFocusObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CGrogFocusObject;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        // Testing ok last lets registration go on after a failure while still reporting it.
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateIntField("", "Order number", VELTO_FIELD_OFFSET(C, orderNumber_)), 0);
    add(CreateBoolField("", "active", VELTO_FIELD_OFFSET(C, active_)), kFieldFlagReported);
    add(CreateIntField("", "Type", VELTO_FIELD_OFFSET(C, type_)), kFieldFlag40);
    for (const char* trigger : {kEnterTrigger, kLeaveTrigger})
        ok = classInfo->AddTrigger(CreateVoidTriggerDef(trigger)) != nullptr && ok;
    return ok;
}

CGrogFocusObject::CGrogFocusObject() = default;
CGrogFocusObject::~CGrogFocusObject() = default;

void CGrogFocusObject::Update(float seconds) { CPanel::Update(seconds); }

void CGrogFocusObject::FireFocusEnter() {
    // Keeps this object alive while the trigger runs, in case a connected handler releases it.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    FireTrigger(kEnterTrigger);
}

void CGrogFocusObject::FireFocusLeave() {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    FireTrigger(kLeaveTrigger);
}

void CGrogFocusObject::SetFocused(bool inside) {
    // Calls with true, true, false fire one enter and one leave.
    if (inside == inside_)
        return;
    if (inside)
        FireFocusEnter();
    else
        FireFocusLeave();
    // Stored after the trigger, so handlers run while inside_ still has its old value.
    inside_ = inside;
}

} // namespace Velto
