/*
 * Runs small scripted steps on HUD objects by one pattern: resolve a stored reference against an
 * expected class name, view the result through a narrow target interface, and make one call on it.
 * The resolved shared pointer stays in a local for as long as the raw interface pointer is used.
 * RegisterMembers ties the fields to their names, and Execute reads them at each run. The answer
 * for an unresolved target is not uniform: the tutorial and counter actions give false, the map
 * action true.
 */
#include "scripting/hud_actions.h"

#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "scripting/targets/hud_targets.h"

namespace Velto {

VELTO_RTTI_CLASS(CHideTutorialAction, CActionLogic, "CHideTutorialAction", 0);
VELTO_RTTI_CLASS(CEnableMapElementsAction, CActionLogic, "CEnableMapElementsAction", 0);
VELTO_RTTI_CLASS(CDecCounterAction, CActionLogic, "CDecCounterAction", 0);

bool CHideTutorialAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CHideTutorialAction;
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(
                  CreateReferenceField<CHierarchyObject>("", kTutorialName, VELTO_FIELD_OFFSET(C, tutorial))) != nullptr;
    // The AddField call stands left of && ok, so a failed earlier field does not keep this one
    // from being registered.
    ok = classInfo->AddField(CreateBoolField("", kFinishName, VELTO_FIELD_OFFSET(C, finish))) != nullptr && ok;
    return ApplyFieldFlags(classInfo->AddField(CreateBoolField("", kShowName, VELTO_FIELD_OFFSET(C, show))),
                           kFieldFlagReported) != nullptr &&
           ok;
}

void CHideTutorialAction::OnCreated(bool createdWhileLoading) {
    CActionLogic::OnCreated(createdWhileLoading);
    // The member initializer is true, so only a freshly created action is flipped. A loaded one
    // keeps true until a stored value replaces it.
    if (!createdWhileLoading)
        show = false;
}

bool CHideTutorialAction::Execute() {
    const std::shared_ptr<CHierarchyObject> held = ResolveNamedClass(tutorial, kTutorialObjectClass);
    ITutorialObjectTarget* step = AsScriptTarget<ITutorialObjectTarget>(held, kTutorialObjectClass);
    if (step == nullptr)
        return false;
    // finish matters only on the hiding branch; with show set it is not read.
    if (show)
        step->ShowTutorial();
    else
        step->CloseTutorial(finish);
    return true;
}

bool CEnableMapElementsAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CEnableMapElementsAction;
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(CreateReferenceField<CHierarchyObject>("", "Map Objects Reference",
                                                                         VELTO_FIELD_OFFSET(C, mapObjects))) != nullptr;
    ok = classInfo->AddField(CreateReferenceField<CHierarchyObject>("", "Map Reference", VELTO_FIELD_OFFSET(C, map))) !=
             nullptr &&
         ok;
    ok = classInfo->AddField(CreateBoolField("", "Enable", VELTO_FIELD_OFFSET(C, enable))) != nullptr && ok;
    return classInfo->AddField(CreateBoolField("", "Mark As Visited", VELTO_FIELD_OFFSET(C, markAsVisited))) !=
               nullptr &&
           ok;
}

bool CEnableMapElementsAction::Execute() {
    const std::shared_ptr<CHierarchyObject> mapObject = ResolveNamedClass(map, kGameMapClass);
    IGameMapTarget* gameMap = AsScriptTarget<IGameMapTarget>(mapObject, kGameMapClass);
    if (gameMap == nullptr)
        return true;
    // mapObjects is passed on unchecked, so an empty reference reaches the map as an empty
    // pointer.
    gameMap->EnableElement(enable, mapObjects.Lock(), markAsVisited);
    return true;
}

bool CDecCounterAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return classInfo->AddField(CreateReferenceField<CHierarchyObject>(
               "", kTargetName, VELTO_FIELD_OFFSET(CDecCounterAction, target))) != nullptr;
}

bool CDecCounterAction::Execute() {
    if (target.IsNull())
        return false;
    const std::shared_ptr<CHierarchyObject> object = ResolveNamedClass(target, kCounterClass);
    ICounterTarget* counter = AsScriptTarget<ICounterTarget>(object, kCounterClass);
    if (counter == nullptr)
        return false;
    counter->Decrement();
    return true;
}

// The empty override also keeps the base class's handler from running for this action.
void CDecCounterAction::OnNotification(const std::shared_ptr<CClassField>&) {}

} // namespace Velto
