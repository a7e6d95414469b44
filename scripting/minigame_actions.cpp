/*
 * Starts, resets and finishes minigames and moves staged ones to their next stage. Each action
 * holds one reference, registered through AddMinigameReference and resolved anew on every call, so
 * nothing is cached between runs. ResolveMinigameTarget returns a raw interface together with the
 * shared pointer that keeps its object alive. Only the reset falls back to the owner when its
 * reference names no minigame.
 */
#include "scripting/minigame_actions.h"

#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "scripting/targets/minigames.h"

namespace Velto {

VELTO_RTTI_CLASS(CStartMGAction, CActionLogic, "CStartMGAction", 0);
VELTO_RTTI_CLASS(CResetMGAction, CActionLogic, "CResetMGAction", 0);
VELTO_RTTI_CLASS(CFinishMinigameAction, CActionLogic, "CFinishMinigameAction", 0);
VELTO_RTTI_CLASS(CStartNextMgStageAction, CActionLogic, "CStartNextMgStageAction", 0);

namespace {

// The offset must be taken from the same class that classInfo describes, since the helper cannot
// check it. A description is attached before the field is added, and null leaves the field without
// one.
bool AddMinigameReference(const std::shared_ptr<CClassTypeInfo>& classInfo, const char* name, std::uint16_t offset,
                  const char* description = nullptr) {
    std::shared_ptr<CClassField> field = CreateReferenceField<CHierarchyObject>("", name, offset);
    if (description != nullptr)
        field = SetFieldDescription(field, description);
    return classInfo->AddField(field) != nullptr;
}

// The interface of what the reference names, when it is of the class.
template <class Interface>
Interface* ResolveMinigameTarget(const reference_ptr<CHierarchyObject>& reference, const CNamedClass& namedClass,
                   std::shared_ptr<CHierarchyObject>& outKeepAlive) {
    // The returned pointer refers into the object held by outKeepAlive, so the caller must keep
    // that variable in scope for as long as it uses the interface.
    outKeepAlive = ResolveNamedClass(reference, namedClass);
    return AsScriptTarget<Interface>(outKeepAlive, namedClass);
}

} // namespace

bool CStartMGAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return AddMinigameReference(classInfo, kMinigameName, VELTO_FIELD_OFFSET(CStartMGAction, minigame),
                        "Select a Minigame to be started by this action.");
}

// True means that a minigame was found and told to start; Start itself reports nothing back.
bool CStartMGAction::Execute() {
    std::shared_ptr<CHierarchyObject> keepAlive;
    IMinigameTarget* target = ResolveMinigameTarget<IMinigameTarget>(minigame, kBaseMinigameClass, keepAlive);
    if (target == nullptr)
        return false;
    target->Start();
    return true;
}

bool CResetMGAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return AddMinigameReference(classInfo, "Minigame", VELTO_FIELD_OFFSET(CResetMGAction, minigame));
}

bool CResetMGAction::Execute() {
    // What does not resolve to a minigame leaves the reference empty, so the owner is asked.
    const reference_ptr<CHierarchyObject> named(ResolveNamedClass(minigame, kBaseMinigameClass));
    // If "Minigame" names a button, for example, named is empty and the owner is tried; when the
    // owner is a minigame, it is the one reset.
    const std::shared_ptr<CHierarchyObject> object = ResolveTargetOrOwner(named);
    // The class is checked again because the owner may be an object of any kind.
    IMinigameTarget* target = AsScriptTarget<IMinigameTarget>(object, kBaseMinigameClass);
    if (target == nullptr)
        return false;
    target->Reset();
    return true;
}

bool CFinishMinigameAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return AddMinigameReference(classInfo, kTargetName, VELTO_FIELD_OFFSET(CFinishMinigameAction, target));
}

// Only resolves the reference and does not finish anything, so it can be asked at any time.
bool CFinishMinigameAction::IsGameProgress() {
    std::shared_ptr<CHierarchyObject> keepAlive;
    return ResolveMinigameTarget<IMinigameTarget>(target, kBaseMinigameClass, keepAlive) != nullptr;
}

bool CFinishMinigameAction::Execute() {
    std::shared_ptr<CHierarchyObject> keepAlive;
    // An unresolved target skips the call but still answers true, unlike CStartMGAction, so a
    // script goes on past it. IsGameProgress is what tells the two cases apart.
    if (IMinigameTarget* minigame = ResolveMinigameTarget<IMinigameTarget>(target, kBaseMinigameClass, keepAlive))
        minigame->Finish();
    return true;
}

bool CStartNextMgStageAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return AddMinigameReference(classInfo, kStageMinigameName, VELTO_FIELD_OFFSET(CStartNextMgStageAction, stageMinigame));
}

// Tests for the stage class rather than the base minigame class, so a minigame without that class
// does not count.
bool CStartNextMgStageAction::IsGameProgress() {
    std::shared_ptr<CHierarchyObject> keepAlive;
    return ResolveMinigameTarget<IStageMinigameTarget>(stageMinigame, kStageMinigameClass, keepAlive) != nullptr;
}

bool CStartNextMgStageAction::Execute() {
    std::shared_ptr<CHierarchyObject> keepAlive;
    IStageMinigameTarget* target = ResolveMinigameTarget<IStageMinigameTarget>(stageMinigame, kStageMinigameClass, keepAlive);
    // The minigame's own answer is passed on: false can mean either that no staged minigame was
    // found or that it did not start another stage.
    return target != nullptr && target->StartNextStage();
}

} // namespace Velto
