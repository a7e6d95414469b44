/*
 * Runs two scripted actions on objects held by reference: one triggers a switcher, the other
 * rewrites the hierarchy a switcher leads to. Both resolve their references anew on each run and
 * report false when one does not resolve or is of the wrong class. Registration ties the editable
 * names to member offsets.
 */
#include "scripting/switch_actions.h"

#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/typed_field.h"
#include "scripting/targets/game_objects.h"
#include "scripting/targets/zooms.h"

namespace Velto {

VELTO_RTTI_CLASS(CSwitchAction, CActionLogic, "CSwitchAction", 0);
VELTO_RTTI_CLASS(CSetSwitchTargetAction, CActionLogic, "CSetSwitchTargetAction", 0);

namespace {

// Bits of a hierarchy switcher's flags word.
constexpr std::uint32_t kSwitcherActive = 0x2000;
constexpr std::uint32_t kSwitcherSwitchOnSave = 0x40000;

const CNamedClass kProjectHierarchyClass("CProject_Hierarchy");

} // namespace

bool CSwitchAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CSwitchAction;
    CClassTypeInfo::BeginGroup("");
    bool ok =
        classInfo->AddField(CreateReferenceField<CHierarchyObject>("", kTargetName, VELTO_FIELD_OFFSET(C, target))) !=
        nullptr;
    // AddField stands before "&& ok", so this field is registered even when the first one failed.
    ok = classInfo->AddField(
             CreateBoolField("", "Allow Switch On Save", VELTO_FIELD_OFFSET(C, allowSwitchOnSave))) != nullptr &&
         ok;
    return ok;
}

bool CSwitchAction::Execute() {
    const std::shared_ptr<CHierarchyObject> object = target.Lock();
    if (!object)
        return false;
    if (auto* switcher = AsScriptTarget<IHierarchySwitcherTarget>(object, kHierarchySwitcherClass)) {
        switcher->SwitchToTarget();
        // The project copies the mark into its pending switch.
        const std::uint32_t flags = object->GetExtraWord();
        // The flags are read after the switch call, so bits it changed survive the write: 0x2000
        // becomes 0x42000. With allowSwitchOnSave false, a mark already set stays.
        if (allowSwitchOnSave && (flags & kSwitcherActive) != 0)
            object->SetExtraWord(flags | kSwitcherSwitchOnSave);
        return true;
    }
    if (auto* zoomSwitcher = AsScriptTarget<IZoomSwitcherTarget>(object, kZoomSwitcherClass)) {
        zoomSwitcher->OpenZoom();
        return true;
    }
    return false;
}

// True does not promise that Execute succeeds, since the object's class is not checked here.
bool CSwitchAction::IsGameProgress() { return target.Lock() != nullptr; }

bool CSetSwitchTargetAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CSetSwitchTargetAction;
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(
                  CreateReferenceField<CHierarchyObject>("", kSwitcherName, VELTO_FIELD_OFFSET(C, switcher))) != nullptr;
    ok = classInfo->AddField(CreateReferenceField<CHierarchyObject>("", kNewTargetName,
                                                                    VELTO_FIELD_OFFSET(C, newTarget))) != nullptr &&
         ok;
    return ok;
}

bool CSetSwitchTargetAction::Execute() {
    // Both references are resolved before anything is written, so a failure here leaves the
    // switcher's old target in place.
    const std::shared_ptr<CHierarchyObject> object = ResolveNamedClass(switcher, kHierarchySwitcherClass);
    const std::shared_ptr<CHierarchyObject> hierarchy = ResolveNamedClass(newTarget, kProjectHierarchyClass);
    if (!object || !hierarchy)
        return false;
    const std::shared_ptr<IProperty> property = object->FindProperty("Target", "");
    // The target is stored as a GUID, not a pointer; a missing property gives false.
    return property && property->SetGuid(hierarchy->GetGuid());
}

} // namespace Velto
