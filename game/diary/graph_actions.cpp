/*
 * Connects scripts to the node graph: its objects switch a node or connection on or off, send a
 * character to a node, test whether it stands there, or run a group of actions on arrival. Each
 * class registers its fields by byte offset with the reflection system, and Execute or Check reads
 * those fields. The on/off actions share SwitchActive, while the character classes share
 * ResolveCharacter and AddCharacterFields. CInvokeActionInNode is the one that spans time: Execute
 * starts the walk and connects to the character's move-ended trigger, and OnActionEnded later
 * disconnects and runs the group.
 */
#include "game/diary/graph_actions.h"

#include "game/diary/graph.h"
#include "game/diary/graph_character.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CActivateGraphNodeAction, CActionLogic, "CActivateGraphNodeAction", 0);
VELTO_RTTI_CLASS(CDeactivateGraphNodeAction, CActionLogic, "CDeactivateGraphNodeAction", 0);
VELTO_RTTI_CLASS(CActivateGraphConnectionAction, CActionLogic, "CActivateGraphConnectionAction", 0);
VELTO_RTTI_CLASS(CDeactivateGraphConnectionAction, CActionLogic, "CDeactivateGraphConnectionAction", 0);
VELTO_RTTI_CLASS(CMoveCharacterToNodeAction, CActionLogic, "CMoveCharacterToNodeAction", 0);
VELTO_RTTI_CLASS(CIsCharacterInNodeCondition, CCondition, "CIsCharacterInNodeCondition", 0);
VELTO_RTTI_CLASS(CPlayCharacterAnimationAction, CActionLogic, "CPlayCharacterAnimationAction", 0);
VELTO_RTTI_CLASS(CInvokeActionInNode, CActionLogic, "CInvokeActionInNode", 0);

namespace {

// Sets "Active" to the wanted value and posts its change; false without a target.
template <class T>
bool SwitchActive(const std::shared_ptr<T>& target, bool wanted, const CFieldHandle& field) {
    if (!target)
        return false;
    // A target already in the wanted state counts as success and posts nothing, so listeners hear
    // only of real changes.
    if (target->active == wanted)
        return true;
    target->active = wanted;
    // The value is stored first, so whoever the notification reaches reads the switched state.
    // With an empty field handle the switch still happens, just unannounced.
    if (const std::shared_ptr<CClassField> handle = field.Get())
        target->PostNotification(handle);
    return true;
}

// Both names are used at registration and again for lookup or connecting, and the spellings have
// to match, hence shared constants.
const std::string kActions = "Actions";
const std::string kOnActionEnded = "OnActionEnded";

// The offsets are taken from the concrete class C, because CGraphCharacterScript is a second base
// and its place inside the object depends on the class around it. The first result is stored
// before the second field is added, so both are attempted even when one fails.
template <class C>
bool AddCharacterFields(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    const bool character = classInfo->AddField(CreateReferenceField<CGraphCharacter>(
                               "", "Target Character", VELTO_FIELD_OFFSET(C, targetCharacter))) != nullptr;
    return classInfo->AddField(CreateReferenceField<CGraphNode>("", "Target Node", VELTO_FIELD_OFFSET(C, targetNode))) !=
               nullptr &&
           character;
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

// The reference is resolved anew at each call, so a script without a named target follows
// whichever character is active at that moment. The result is null when there is neither, and
// callers check for that.
std::shared_ptr<CGraphCharacter> CGraphCharacterScript::ResolveCharacter() const {
    if (std::shared_ptr<CGraphCharacter> character = targetCharacter.Lock())
        return character;
    return GetActiveGraphCharacter();
}

bool CMoveCharacterToNodeAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    return AddCharacterFields<CMoveCharacterToNodeAction>(classInfo);
}

// True means that the order was accepted or the character already stands there, not that it has
// arrived. The wait answer of GoTo is dropped because nothing here depends on the arrival.
bool CMoveCharacterToNodeAction::Execute() {
    const std::shared_ptr<CGraphCharacter> character = ResolveCharacter();
    const std::shared_ptr<CGraphNode> node = targetNode.Lock();
    bool wait = false;
    return character && node && character->GoTo(node, wait);
}

bool CIsCharacterInNodeCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    return AddCharacterFields<CIsCharacterInNodeCondition>(classInfo);
}

// IsAt is false while the character walks or plays a transition. Where an arrival transition
// plays, the condition therefore turns true only after it, later than the move-ended trigger.
bool CIsCharacterInNodeCondition::Check() {
    const std::shared_ptr<CGraphCharacter> character = ResolveCharacter();
    const std::shared_ptr<CGraphNode> node = targetNode.Lock();
    return character && node && character->IsAt(node);
}

bool CPlayCharacterAnimationAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    const bool fields = AddCharacterFields<CPlayCharacterAnimationAction>(classInfo);
    return classInfo->AddField(CreateStringField("", "Animation",
                                                 VELTO_FIELD_OFFSET(CPlayCharacterAnimationAction, animation))) !=
               nullptr &&
           fields;
}

bool CPlayCharacterAnimationAction::Execute() {
    (void)ResolveCharacter();
    (void)targetNode.Lock();
    return false;
}

// Each registering call stands to the left of "&& ok", so an earlier failure does not
// short-circuit the later ones. OnActionEnded has to be registered because the trigger connection
// names it by string.
bool CInvokeActionInNode::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    bool ok = AddCharacterFields<CInvokeActionInNode>(classInfo);
    ok = AddActionGroupField(classInfo, "", kActions) != nullptr && ok;
    return classInfo->AddFunction(MakeFunctionDef(kOnActionEnded, &CInvokeActionInNode::OnActionEnded)) && ok;
}

void CInvokeActionInNode::RunActions() {
    RunActionsOfGroup(GetSelf(), GetClassTypeInfo()->FindField(kActions));
}

bool CInvokeActionInNode::Execute() {
    const std::shared_ptr<CGraphCharacter> character = ResolveCharacter();
    const std::shared_ptr<CGraphNode> node = targetNode.Lock();
    if (!character || !node)
        return false;
    bool wait = true;
    // MoveTo, called inside GoTo, announces the interruption of the previous order before this
    // returns. The connection made further down therefore does not hear the interruption that its
    // own order causes.
    if (!character->GoTo(node, wait))
        return false;
    // Standing on the node while its arrival transition plays, no "OnMoveEnded" would come.
    if (wait && !character->IsMoving() && character->GetCurrentNode() == node)
        wait = false;
    if (!wait) {
        RunActions();
        return true;
    }
    // Disconnecting first keeps this at one connection however often the action runs before an
    // arrival.
    character->DisconnectTrigger(CGraphCharacter::kOnMoveEnded, GetSelf(), kOnActionEnded);
    character->ConnectTrigger(CGraphCharacter::kOnMoveEnded, GetSelf(), kOnActionEnded, false);
    return true;
}

// The connection is dropped before the group runs: one of the actions may execute this object
// again and connect anew, and disconnecting afterwards would remove that new connection. An
// interrupted walk ends the waiting without running anything.
void CInvokeActionInNode::OnActionEnded(const SEventCallInfo& info, bool interrupted) {
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    if (info.sender)
        info.sender->DisconnectTrigger(CGraphCharacter::kOnMoveEnded, self, kOnActionEnded);
    if (!interrupted)
        RunActions();
}

} // namespace Velto
