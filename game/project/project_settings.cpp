/*
 * Registers the settings classes and acts once their data is read. The container hides itself at
 * creation and again after loading, the porting node deletes its children, and the tap settings
 * hand themselves to the project that owns their hierarchy. The tap fields are described by name
 * and member offset, so a new setting needs both the member and its line in RegisterMembers.
 */
#include "game/project/project_settings.h"

#include "game/project/project.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

namespace Velto {

// The porting classes carry class flag 8 besides the project-node flag.
constexpr std::uint32_t kPortingClassFlags = kClassProjectNode | 0x08;

VELTO_RTTI_CLASS(CProject_Settings, CHierarchyObject, "CProject_Settings", kClassProjectNode);
VELTO_RTTI_CLASS(CProject_PortingSettings, CHierarchyObject, "CProject_PortingSettings", kPortingClassFlags);
VELTO_RTTI_CLASS(CPlatformGroupBinding, CHierarchyObject, "CPlatformGroupBinding", kPortingClassFlags);
VELTO_RTTI_CLASS(CProject_TapSettings, CHierarchyObject, "CProject_TapSettings", kClassProjectNode);

void CProject_Settings::OnCreated(bool createdWhileLoading) {
    CHierarchyObject::OnCreated(createdWhileLoading);
    SetHidden(true);
}

// The file's own hidden flag was read after creation.
void CProject_Settings::OnLoaded() {
    CHierarchyObject::OnLoaded();
    SetHidden(true);
}

void CProject_PortingSettings::OnLoaded() {
    CHierarchyObject::OnLoaded();
    // Deleted through the hierarchy, not only unlinked: an unlinked child would stay
    // registered and keep pointing at this node as its parent.
    while (GetChildCount() > 0) {
        // Held by a shared pointer, so the comparison after the deletion still has a valid object
        // to compare.
        const std::shared_ptr<CHierarchyObject> child = GetChild(0);
        if (CHierarchy* hierarchy = GetOwningHierarchy())
            hierarchy->DeleteObject(child);
        // Guarantees progress: with no hierarchy, or when the deletion left the child in first
        // place, it is unlinked here. Without this the loop would never end.
        if (GetChildCount() > 0 && GetChild(0) == child)
            RemoveChildAt(0);
    }
}

bool CProject_TapSettings::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CProject_TapSettings;
    // The Create function must fit the member's type, since the offset alone carries no type.
    classInfo->AddField(CreateBoolField("", "Tap In Menu", VELTO_FIELD_OFFSET(C, tapInMenu)));
    classInfo->AddField(CreateBoolField("", "Tap In Game", VELTO_FIELD_OFFSET(C, tapInGame)));
    classInfo->AddField(CreateBoolField("", "Miss Tap In Menu", VELTO_FIELD_OFFSET(C, missTapInMenu)));
    classInfo->AddField(CreateBoolField("", "Miss Tap In Game", VELTO_FIELD_OFFSET(C, missTapInGame)));
    classInfo->AddField(CreateBoolField("", "Miss Tap In HO", VELTO_FIELD_OFFSET(C, missTapInHO)));
    classInfo->AddField(CreateIntField("", "Miss Tap Count In Game", VELTO_FIELD_OFFSET(C, missTapCountInGame)));
    classInfo->AddField(CreateBoolField("", "Enable Touch Effects On Switchers",
                                        VELTO_FIELD_OFFSET(C, enableTouchEffectsOnSwitchers)));
    classInfo->AddField(CreateFloatField("", "Minimal HOItem size in cm", VELTO_FIELD_OFFSET(C, minimalHOItemSize)));
    return true;
}

void CProject_TapSettings::OnLoaded() {
    CHierarchyObject::OnLoaded();
    // The cast gives null when the owner is not a project; the settings then stay unregistered.
    const std::shared_ptr<CProject> project = DynamicCast<CProject>(GetHierarchyOwner());
    if (project)
        project->RegisterTapSettings(DynamicCast<CProject_TapSettings>(LockSelf()));
}

} // namespace Velto
