/*
 * Describes the three deployment settings to the reflection system as named fields at offsets into
 * the object. Each offset is paired with a creator for the member's type, so a member and its
 * creator must change together.
 */
#include "tools/buildsettings/deployment.h"

#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "tools/buildsettings/build_settings_fields.h"

namespace Velto {

VELTO_RTTI_CLASS(CBuildSettings_Deployment, CBuildSettings, "CBuildSettings_Deployment", 0);

bool CBuildSettings_Deployment::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CBuildSettings_Deployment;
    // AddBuildSettingsField only clears this, so one failed field makes the result false while the
    // later ones are still tried.
    bool ok = true;
    CClassTypeInfo::BeginGroup("");
    AddBuildSettingsField(classInfo, CreateStringListField("", "Files to copy", VELTO_FIELD_OFFSET(C, filesToCopy_)),
                          kBuildSettingsField, "", ok);
    AddBuildSettingsField(classInfo, CreateStringField("", "Nant file", VELTO_FIELD_OFFSET(C, nantFile_)),
                          kBuildSettingsField, "", ok);
    AddBuildSettingsField(classInfo, CreateStringListField("", "Nant targets", VELTO_FIELD_OFFSET(C, nantTargets_)),
                          kBuildSettingsField, "", ok);
    return ok;
}

CBuildSettings_Deployment::CBuildSettings_Deployment() = default;
CBuildSettings_Deployment::~CBuildSettings_Deployment() = default;

} // namespace Velto
