/*
 * Answers yes-or-no questions about the player profile and the project for scripted conditions.
 * Each Check() fetches its target anew, from the profile manager or from the condition's hierarchy
 * owner, so a change of profile shows at the next check. The classes differ in what a missing
 * target means: some return plain false, the first-run check returns true, and others return
 * IsReversed(), which the reversal applied afterwards turns into a failure in both senses. The
 * saved-game query is a free function, so it can be asked without a condition object.
 */
#include "scripting/game_state_conditions.h"

#include "core/kyve_interface.h"
#include "io/file_system.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "scripting/targets/project_targets.h"

#include <string>

namespace Velto {

VELTO_RTTI_CLASS(CIsExpertModeOn, CCondition, "CIsExpertModeOn", 0);
VELTO_RTTI_CLASS(CGameProgressCondition, CCondition, "CGameProgressCondition", 0);
VELTO_RTTI_CLASS(CCEContentEnabledCondition, CCondition, "CCEContentEnabledCondition", 0);
VELTO_RTTI_CLASS(CExtrasEnabledCondition, CCondition, "CExtrasEnabledCondition", 0);
VELTO_RTTI_CLASS(CFirstRunCondition, CCondition, "CFirstRunCondition", 0);
VELTO_RTTI_CLASS(CSaveExistsCondition, CCondition, "CSaveExistsCondition", 0);
VELTO_RTTI_CLASS(CIsCECondition, CCondition, "CIsCECondition", 0);
VELTO_RTTI_CLASS(CIsInMainMenuCondition, CCondition, "CIsInMainMenuCondition", 0);
VELTO_RTTI_CLASS(CIsOpenedFromMainMenuCondition, CCondition, "CIsOpenedFromMainMenuCondition", 0);
VELTO_RTTI_CLASS(CIsDifficultyAboveCondition, CCondition, "CIsDifficultyAboveCondition", 0);
VELTO_RTTI_CLASS(CIsDifficultyBelowCondition, CCondition, "CIsDifficultyBelowCondition", 0);

namespace {

std::shared_ptr<IProfileTarget> CurrentProfileTarget() {
    // Null both before a manager exists and while no profile is active, so callers need a single
    // test. The shared pointer keeps the profile alive for the rest of the caller's check.
    const std::shared_ptr<IProfileManagerTarget> manager = GetProfileManagerTarget();
    return manager ? manager->GetActiveProfileTarget() : nullptr;
}

// The project the condition's hierarchy belongs to; null without one.
IProjectTarget* ProjectOfCondition(const CHierarchyObject& condition, std::shared_ptr<CHierarchyObject>& outKeepAlive) {
    // The raw pointer returned below refers to this owner, so outKeepAlive must live as long as
    // the pointer is used. The callers declare it as a local ahead of the pointer.
    outKeepAlive = condition.GetHierarchyOwner();
    return AsScriptTarget<IProjectTarget>(outKeepAlive, kProjectClass);
}

// The package at the path exists and its trailer verifies.
bool IsVerifiedPackage(const std::string& path) {
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IFileSystem> files = core != nullptr ? core->GetFileSystem() : nullptr;
    bool exists = false;
    // Both answers count: the call's own result and the exists flag it fills in. Without an engine
    // core or a file system the result is false and the path is not looked at.
    return files && files->CheckPackage(path, exists) && exists;
}

} // namespace

bool CIsExpertModeOn::Check() {
    const std::shared_ptr<IProfileTarget> profile = CurrentProfileTarget();
    // Returning the flag gives false for a plain condition and true for a reversed one, which the
    // reversal then makes false. A plain false here would let the reversed condition hold with no
    // profile.
    if (!profile)
        return IsReversed();
    const std::int32_t difficulty = profile->GetDifficulty();
    return difficulty == 2 || difficulty == 3;
}

bool CGameProgressCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CGameProgressCondition;
    CClassTypeInfo::BeginGroup("");
    bool ok =
        classInfo->AddField(CreateIntField("", kCompareMethodName, VELTO_FIELD_OFFSET(C, compareMethod))) != nullptr;
    // AddField stands left of && so that it runs even when an earlier field failed; with ok first,
    // one failure would leave the later fields unregistered.
    ok = classInfo->AddField(CreateIntField("", kContentTypeName, VELTO_FIELD_OFFSET(C, contentType))) != nullptr &&
         ok;
    ok = classInfo->AddField(CreateIntField("", kReferenceValueName, VELTO_FIELD_OFFSET(C, referenceValue))) !=
             nullptr &&
         ok;
    return ok;
}

bool CGameProgressCondition::Check() {
    const std::shared_ptr<IProfileTarget> profile = CurrentProfileTarget();
    if (!profile)
        return false;
    // The profile is asked for contents 0 and 1 only. Content 2 with kLess and a reference value
    // of 1 therefore holds, since 0 < 1.
    const std::int32_t counter = contentType == 0 || contentType == 1 ? profile->GetProgress(contentType) : 0;
    switch (compareMethod) {
    case kLess:
        return counter < referenceValue;
    case kLessOrEqual:
        return counter <= referenceValue;
    case kEqual:
        return counter == referenceValue;
    case kGreaterOrEqual:
        return counter >= referenceValue;
    case kGreater:
        return counter > referenceValue;
    // Reached by a value outside 0 to 4, which the plain integer field does not rule out.
    default:
        return false;
    }
}

bool CCEContentEnabledCondition::Check() {
    const std::shared_ptr<IProfileTarget> profile = CurrentProfileTarget();
    return profile && profile->IsCEContentEnabled();
}

bool CExtrasEnabledCondition::Check() {
    const std::shared_ptr<IProfileTarget> profile = CurrentProfileTarget();
    return profile && profile->IsExtrasEnabled();
}

bool CFirstRunCondition::Check() {
    const std::shared_ptr<IProfileManagerTarget> manager = GetProfileManagerTarget();
    // The missing manager is tested first, so the call on the right is made only on a real one.
    return !manager || manager->IsFirstRun();
}

bool CSaveExistsCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return classInfo->AddField(CreateIntField("", kContentTypeName,
                                              VELTO_FIELD_OFFSET(CSaveExistsCondition, contentType))) != nullptr;
}

bool CSaveExistsCondition::Check() {
    // Contents out of range are mapped before the call: 3 or -1 asks about content 0.
    // SaveGameExists() does no such mapping, so its direct callers must pass 0 to 2 themselves.
    return SaveGameExists(contentType >= 0 && contentType <= 2 ? contentType : 0);
}

bool SaveGameExists(std::int32_t content) {
    const std::shared_ptr<IProfileManagerTarget> manager = GetProfileManagerTarget();
    // A profile can come only from a manager, so the null test on the profile also covers the
    // later use of manager for the folder.
    const std::shared_ptr<IProfileTarget> profile = manager ? manager->GetActiveProfileTarget() : nullptr;
    if (!profile)
        return false;
    const std::string saveName = profile->GetSaveName(content);
    // Without a save index there is no saved game; the bare folder names nobody's file.
    if (saveName.empty())
        return false;
    const std::string folder = manager->GetProfileFolder();
    // The backup is checked only when the main save is missing or fails to verify, so one good
    // package of the two is enough. Folder and name are joined as they are; any separator has to
    // be part of the strings.
    return IsVerifiedPackage(folder + saveName) || IsVerifiedPackage(folder + profile->GetSaveBackupName(content));
}

bool CIsCECondition::Check() {
    std::shared_ptr<CHierarchyObject> keepAlive;
    IProjectTarget* project = ProjectOfCondition(*this, keepAlive);
    return project != nullptr && project->IsCE();
}

bool CIsInMainMenuCondition::Check() {
    std::shared_ptr<CHierarchyObject> keepAlive;
    const IProjectTarget* project = ProjectOfCondition(*this, keepAlive);
    // A missing project and a node of another kind both go on to the IsReversed() result, which
    // the reversal turns into a failure.
    if (project != nullptr && project->GetCurrentNodeKind() == 6)
        return true;
    return IsReversed();
}

bool CIsOpenedFromMainMenuCondition::Check() {
    std::shared_ptr<CHierarchyObject> keepAlive;
    const IProjectTarget* project = ProjectOfCondition(*this, keepAlive);
    if (project != nullptr && project->IsInMainMenu())
        return true;
    return IsReversed();
}

bool CDifficultyCondition::RegisterLevel(const std::shared_ptr<CClassTypeInfo>& classInfo, const char* levelName) {
    CClassTypeInfo::BeginGroup("");
    // The level field is declared in the shared base, so its offset is taken there and one
    // registration serves both comparisons.
    return classInfo->AddField(CreateIntField("", levelName, VELTO_FIELD_OFFSET(CDifficultyCondition, level))) !=
           nullptr;
}

bool CIsDifficultyAboveCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    return RegisterLevel(classInfo, kDifficultyLevelName);
}

bool CIsDifficultyAboveCondition::Check() {
    const std::shared_ptr<IProfileTarget> profile = CurrentProfileTarget();
    // Strict comparison: with level 1, difficulty 2 is above and difficulty 1 is neither above nor
    // below. A missing profile gives plain false here, unlike the expert-mode check, so a reversed
    // condition holds without a profile.
    return profile && profile->GetDifficulty() > level;
}

bool CIsDifficultyBelowCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    return RegisterLevel(classInfo, kDifficultyLevelName);
}

bool CIsDifficultyBelowCondition::Check() {
    const std::shared_ptr<IProfileTarget> profile = CurrentProfileTarget();
    return profile && profile->GetDifficulty() < level;
}

} // namespace Velto
