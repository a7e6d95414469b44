#include "game/diary/graph_actions.h"

#include "game/diary/graph.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CActivateGraphNodeAction, CActionLogic, "CActivateGraphNodeAction", 0);
VELTO_RTTI_CLASS(CDeactivateGraphNodeAction, CActionLogic, "CDeactivateGraphNodeAction", 0);
VELTO_RTTI_CLASS(CActivateGraphConnectionAction, CActionLogic, "CActivateGraphConnectionAction", 0);
VELTO_RTTI_CLASS(CDeactivateGraphConnectionAction, CActionLogic, "CDeactivateGraphConnectionAction", 0);

namespace {

// Sets "Active" to the wanted value and posts its change; false without a target.
template <class T>
bool SwitchActive(const std::shared_ptr<T>& target, bool wanted, const CFieldHandle& field) {
    if (!target)
        return false;
    if (target->active == wanted)
        return true;
    target->active = wanted;
    if (const std::shared_ptr<CClassField> handle = field.Get())
        target->PostNotification(handle);
    return true;
}

} // namespace

// Actions.

bool CActivateGraphNodeAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    return classInfo->AddField(CreateReferenceField<CGraphNode>(
               "", "Target Node", VELTO_FIELD_OFFSET(CActivateGraphNodeAction, targetNode))) != nullptr;
}

bool CActivateGraphNodeAction::Execute() {
    return SwitchActive(targetNode.Lock(), true, CGraphNode::ActiveField());
}

bool CDeactivateGraphNodeAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    return classInfo->AddField(CreateReferenceField<CGraphNode>(
               "", "Target Node", VELTO_FIELD_OFFSET(CDeactivateGraphNodeAction, targetNode))) != nullptr;
}

bool CDeactivateGraphNodeAction::Execute() {
    return SwitchActive(targetNode.Lock(), false, CGraphNode::ActiveField());
}

bool CActivateGraphConnectionAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    return classInfo->AddField(CreateReferenceField<CGraphConnection>(
               "", "Target Connection", VELTO_FIELD_OFFSET(CActivateGraphConnectionAction, targetConnection))) !=
           nullptr;
}

bool CActivateGraphConnectionAction::Execute() {
    return SwitchActive(targetConnection.Lock(), true, CGraphConnection::ActiveField());
}

bool CDeactivateGraphConnectionAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    return classInfo->AddField(CreateReferenceField<CGraphConnection>(
               "", "Target Connection", VELTO_FIELD_OFFSET(CDeactivateGraphConnectionAction, targetConnection))) !=
           nullptr;
}

bool CDeactivateGraphConnectionAction::Execute() {
    return SwitchActive(targetConnection.Lock(), false, CGraphConnection::ActiveField());
}

} // namespace Velto
