/*
 * Answers questions about the player's progress by resolving a hierarchy reference to an object of
 * a named class and asking that object. The references are typed as plain CHierarchyObject, so the
 * class is tested during Check and not by the field's type. When something on the way is missing,
 * Check returns IsReversed() instead of false, so that the answer still counts as failed once the
 * reversal is applied. No result is stored in the condition: each Check resolves its reference
 * again.
 */
#include "scripting/scene_progress_conditions.h"

#include "hierarchy/hierarchy.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "scripting/targets/diary_targets.h"
#include "scripting/targets/hidden_object.h"
#include "scripting/targets/minigames.h"
#include "scripting/targets/project_targets.h"
#include "scripting/targets/zooms.h"

#include <string>

namespace Velto {

VELTO_RTTI_CLASS(CMinigamePassedCondition, CCondition, "CMinigamePassedCondition", 0);
VELTO_RTTI_CLASS(CHOPassedCondition, CCondition, "CHOPassedCondition", 0);
VELTO_RTTI_CLASS(CCutscenePlayedCondition, CCondition, "CCutscenePlayedCondition", 0);
VELTO_RTTI_CLASS(CZoomFinishedCondition, CCondition, "CZoomFinishedCondition", 0);
VELTO_RTTI_CLASS(CZoomShownCondition, CCondition, "CZoomShownCondition", 0);
VELTO_RTTI_CLASS(CZoomCurrentlyOpenCondition, CCondition, "CZoomCurrentlyOpenCondition", 0);
VELTO_RTTI_CLASS(CObjectiveStateCondition, CCondition, "CObjectiveStateCondition", 0);
VELTO_RTTI_CLASS(CIsLocationVisitedCondition, CCondition, "CIsLocationVisitedCondition", 0);

namespace {

// The field accepts a CHierarchyObject whatever class is wanted, so the description is where the
// wanted class is named. The field is added first and AddField's result is then described; callers
// take a null from this helper as a failed registration.
std::shared_ptr<CClassField> AddProgressReference(const std::shared_ptr<CClassTypeInfo>& classInfo, const std::string& name,
                                          std::uint16_t offset, const char* description) {
    return SetFieldDescription(classInfo->AddField(CreateReferenceField<CHierarchyObject>("", name, offset)),
                               description);
}

// The object the reference names when it is of the class and implements its interface.
template <class Interface>
Interface* ResolveProgressTarget(const reference_ptr<CHierarchyObject>& reference, const CNamedClass& namedClass,
                   std::shared_ptr<CHierarchyObject>& outKeepAlive) {
    // The interface pointer returned below does not own the object, so the caller's outKeepAlive
    // must outlive its use of that pointer.
    outKeepAlive = ResolveNamedClass(reference, namedClass);
    return AsScriptTarget<Interface>(outKeepAlive, namedClass);
}

} // namespace

bool CMinigamePassedCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return AddProgressReference(classInfo, kMinigameName, VELTO_FIELD_OFFSET(CMinigamePassedCondition, minigame),
                        "A Minigame object to be checked by this condition.") != nullptr;
}

bool CMinigamePassedCondition::Check() {
    std::shared_ptr<CHierarchyObject> keepAlive;
    const IMinigameTarget* target = ResolveProgressTarget<IMinigameTarget>(minigame, kBaseMinigameClass, keepAlive);
    // With the condition reversed, a missing minigame makes Check answer true, which the reversal
    // turns into a failure; not reversed, it answers false directly. A plain false here would let
    // the reversed condition pass without a minigame.
    return target != nullptr ? target->IsFinished() : IsReversed();
}

bool CHOPassedCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return AddProgressReference(classInfo, kHoInstanceName, VELTO_FIELD_OFFSET(CHOPassedCondition, hoInstance),
                        "Select a HOInstance object to be checked by this condition.") != nullptr;
}

// There are two kinds of no here. An unresolved instance returns IsReversed() and fails in both
// senses, while the instance being played returns a plain false, so the reversed condition holds
// during play.
bool CHOPassedCondition::Check() {
    std::shared_ptr<CHierarchyObject> keepAlive;
    const IHOInstanceTarget* target = ResolveProgressTarget<IHOInstanceTarget>(hoInstance, kHOInstanceClass, keepAlive);
    if (target == nullptr)
        return IsReversed();
    // The scene being played is not passed yet, complete or not.
    if (GetCurrentHOInstance() == keepAlive)
        return false;
    return target->IsComplete(false);
}

bool CCutscenePlayedCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return AddProgressReference(classInfo, kCutsceneName, VELTO_FIELD_OFFSET(CCutscenePlayedCondition, cutscene),
                        "Select a CutsceneInvoker object to be checked by this condition.") != nullptr;
}

bool CCutscenePlayedCondition::Check() {
    std::shared_ptr<CHierarchyObject> keepAlive;
    const ICutsceneInvokerTarget* target = ResolveProgressTarget<ICutsceneInvokerTarget>(cutscene, kCutsceneInvokerClass, keepAlive);
    return target != nullptr ? target->IsAlreadyPlayed() : IsReversed();
}

bool CZoomCondition::RegisterZoom(const std::shared_ptr<CClassTypeInfo>& classInfo, const char* zoomName) {
    CClassTypeInfo::BeginGroup("");
    // The offset is taken in CZoomCondition, where the field is declared, so one registration
    // serves the three derived classes. Each passes its own kZoomName, and the three are equal.
    return AddProgressReference(classInfo, zoomName, VELTO_FIELD_OFFSET(CZoomCondition, zoom),
                        "A ZoomContent object to be checked by this condition.") != nullptr;
}

bool CZoomFinishedCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    return RegisterZoom(classInfo, kZoomName);
}

bool CZoomFinishedCondition::Check() {
    std::shared_ptr<CHierarchyObject> keepAlive;
    const IZoomContentTarget* target = ResolveProgressTarget<IZoomContentTarget>(zoom, kZoomContentClass, keepAlive);
    return target != nullptr ? target->IsExpired() : IsReversed();
}

bool CZoomShownCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    return RegisterZoom(classInfo, kZoomName);
}

bool CZoomShownCondition::Check() {
    std::shared_ptr<CHierarchyObject> keepAlive;
    const IZoomContentTarget* target = ResolveProgressTarget<IZoomContentTarget>(zoom, kZoomContentClass, keepAlive);
    return target != nullptr ? target->WasShown() : IsReversed();
}

bool CZoomCurrentlyOpenCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    return RegisterZoom(classInfo, kZoomName);
}

bool CZoomCurrentlyOpenCondition::Check() {
    // IsVisible is called on CHierarchyObject itself, so the class test is enough and no
    // IZoomContentTarget is needed. The shared pointer both keeps the object alive and serves as
    // the test.
    const std::shared_ptr<CHierarchyObject> content = ResolveNamedClass(zoom, kZoomContentClass);
    return content ? content->IsVisible() : IsReversed();
}

bool CObjectiveStateCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CObjectiveStateCondition;
    CClassTypeInfo::BeginGroup("");
    bool ok = AddProgressReference(classInfo, kTargetName, VELTO_FIELD_OFFSET(C, target),
                           "A DiaryObjective object to be checked by this condition.") != nullptr;
    // The second field is added even if the first failed, since ok is tested last.
    ok = SetFieldDescription(
             classInfo->AddField(CreateIntField("", kObjectiveStateName, VELTO_FIELD_OFFSET(C, objectiveState))),
             "Objective state") != nullptr &&
         ok;
    return ok;
}

bool CObjectiveStateCondition::Check() {
    std::shared_ptr<CHierarchyObject> keepAlive;
    const IDiaryObjectiveTarget* objective = ResolveProgressTarget<IDiaryObjectiveTarget>(target, kDiaryObjectiveClass, keepAlive);
    // The comparison is exact, not "at least": with objectiveState 1, an objective already in
    // state 2 gives false.
    return objective != nullptr ? objective->GetState() == objectiveState : IsReversed();
}

bool CIsLocationVisitedCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return AddProgressReference(classInfo, kLocationName, VELTO_FIELD_OFFSET(CIsLocationVisitedCondition, location),
                        "A Project_Location target to be checked by this condition.") != nullptr;
}

// Goes from the location node to its owner, asks that owner as a project for the hierarchy kept
// for the node, and reads the hierarchy's first-enter mark. Each step can come up empty, and each
// then fails in both senses.
bool CIsLocationVisitedCondition::Check() {
    const std::shared_ptr<CHierarchyObject> node = ResolveNamedClass(location, kProjectLocationClass);
    if (!node)
        return IsReversed();
    const std::shared_ptr<CHierarchyObject> owner = node->GetHierarchyOwner();
    // The project pointer does not own its object, so owner has to stay in scope until
    // GetHierarchyOfNode has returned.
    const IProjectTarget* project = AsScriptTarget<IProjectTarget>(owner, kProjectClass);
    if (project == nullptr)
        return IsReversed();
    const std::shared_ptr<CHierarchy> hierarchy = project->GetHierarchyOfNode(node);
    if (!hierarchy)
        return IsReversed();
    // Only here is false a real answer: a hierarchy without the mark lets the reversed condition
    // pass for an unvisited location.
    return hierarchy->HasFirstEnter();
}

} // namespace Velto
