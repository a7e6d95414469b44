/*
 * Registers one string field, "Path", which reflection reaches through the offset of path_ in the
 * object.
 */
#include "tools/buildsettings/resources_location.h"

#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CBuildSettings_ResourcesLocation, CBuildSettings, "CBuildSettings_ResourcesLocation", 0);

// With a single field there is no ok flag to gather: a null result from AddField is the failure.
bool CBuildSettings_ResourcesLocation::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CBuildSettings_ResourcesLocation;
    // Keeps "Path" out of any group that an earlier registration left open.
    CClassTypeInfo::BeginGroup("");
    // The one field of the tree without the settings flag.
    return classInfo->AddField(CreateStringField("", "Path", VELTO_FIELD_OFFSET(C, path_))) != nullptr;
}

CBuildSettings_ResourcesLocation::CBuildSettings_ResourcesLocation() = default;
CBuildSettings_ResourcesLocation::~CBuildSettings_ResourcesLocation() = default;

} // namespace Velto
