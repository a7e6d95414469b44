/*
 * Registers the two tool box actions through one shared template, so both show the same two
 * fields, and runs them alike: lock the reference, pass "Instant" on, and return the box's own
 * answer.
 */
#include "scripting/tool_box_actions.h"

#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CShowToolBoxAction, CActionLogic, "CShowToolBoxAction", 0);
VELTO_RTTI_CLASS(CHideToolBoxAction, CActionLogic, "CHideToolBoxAction", 0);

namespace {

// One registration for both classes.
template <class Action>
bool RegisterToolBoxAction(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    // Kept in a local so that "Instant" is registered even when this field is refused; joined
    // directly with &&, a refusal here would skip the second AddField.
    const bool target = classInfo->AddField(CreateReferenceField<CToolBox>(
                            "", "Target ToolBox", VELTO_FIELD_OFFSET(Action, targetToolBox))) != nullptr;
    return classInfo->AddField(CreateBoolField("", "Instant", VELTO_FIELD_OFFSET(Action, instant))) != nullptr &&
           target;
}

} // namespace

bool CShowToolBoxAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    return RegisterToolBoxAction<CShowToolBoxAction>(classInfo);
}

bool CHideToolBoxAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    return RegisterToolBoxAction<CHideToolBoxAction>(classInfo);
}

bool CShowToolBoxAction::Execute() {
    const std::shared_ptr<CToolBox> box = targetToolBox.Lock();
    // The local shared pointer keeps the box alive until ShowBox returns.
    return box && box->ShowBox(instant, false);
}

bool CHideToolBoxAction::Execute() {
    const std::shared_ptr<CToolBox> box = targetToolBox.Lock();
    return box && box->HideBox(instant, false);
}

} // namespace Velto
