/*
 * Records which devices load a resources set and which multivalue groups it uses, and answers
 * questions from those lists. The platform is not stored in the set but read from the parent group
 * at each call, so a set must hang under its group before the defaults are applied, or it gets the
 * devices of platform 0. Device names serve as plain keys: the defaults copy them from the porting
 * manager, and the HD test compares them.
 */
#include "tools/buildsettings/resources_set_base.h"

#include <algorithm>

#include "core/engine_core_access.h"
#include "core/kyve_interface.h"
#include "core/porting_manager_interface.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "tools/buildsettings/build_settings_fields.h"

namespace Velto {
namespace {

// Compares whole names, case included, so "windows" is not found in a list that holds only
// "windows_900p"; IsHdSet relies on this.
bool ListsDevice(const std::vector<std::string>& devices, const char* name) {
    return std::find(devices.begin(), devices.end(), name) != devices.end();
}

} // namespace

VELTO_RTTI_CLASS(CBuildSettings_ResourcesSetBase, CBuildSettings, "CBuildSettings_ResourcesSetBase", 0);

bool CBuildSettings_ResourcesSetBase::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CBuildSettings_ResourcesSetBase;
    bool ok = true;
    CClassTypeInfo::BeginGroup("");
    AddBuildSettingsField(classInfo,
                          CreateStringListField("", "Supported devices", VELTO_FIELD_OFFSET(C, supportedDevices_)),
                          kBuildSettingsListed, "Devices on which this resources set will be loaded", ok);
    CClassTypeInfo::BeginGroup("Maps");
    AddBuildSettingsField(
        classInfo, CreateBoolField("", "Use custom multivalue groups", VELTO_FIELD_OFFSET(C, useCustomGroups_)),
        kBuildSettingsField,
        "If checked, resources set uses own maps with properties values set for specified groups", ok);
    AddBuildSettingsField(classInfo,
                          CreateStringListField("", "Multivalue Groups", VELTO_FIELD_OFFSET(C, multivalueGroups_)),
                          kBuildSettingsListed, "Multivalue properties groups used, in order of priority", ok);
    CClassTypeInfo::BeginGroup("");
    return ok;
}

CBuildSettings_ResourcesSetBase::CBuildSettings_ResourcesSetBase() = default;
CBuildSettings_ResourcesSetBase::~CBuildSettings_ResourcesSetBase() = default;

std::shared_ptr<IPortingManager> CBuildSettings_ResourcesSetBase::PortingManager() {
    IKyve* core = GetEngineCore();
    return core != nullptr ? core->GetPortingManager() : nullptr;
}

void CBuildSettings_ResourcesSetBase::ApplyPlatformDefaults() {
    CBuildSettings::ApplyPlatformDefaults();
    const std::shared_ptr<IPortingManager> porting = PortingManager();
    // Without a porting manager there are no device profiles to ask, and the list stays as it was.
    if (!porting)
        return;
    const int platform = GetTargetPlatform();
    // Null entries and devices without a name are passed over, since a std::string must not be
    // built from a null pointer.
    for (const std::shared_ptr<IDeviceTypeInfo>& device : porting->GetDeviceTypes())
        if (device && device->GetPlatform() == platform && device->GetName() != nullptr)
            supportedDevices_.emplace_back(device->GetName());
}

int CBuildSettings_ResourcesSetBase::GetTargetPlatform() const {
    // A parent of another kind makes the cast empty, and the answer is then 0, the same number as
    // Windows.
    const std::shared_ptr<CBuildSettings_ResSetGroup> group = DynamicCast<CBuildSettings_ResSetGroup>(GetParent());
    return group ? group->GetTargetPlatform() : 0;
}

bool CBuildSettings_ResourcesSetBase::GetCustomMultivalueGroups(std::vector<std::string>& out) const {
    // Filled even when the answer is false, so a caller must test the result before using the
    // list; what out held before is lost.
    out = multivalueGroups_;
    return useCustomGroups_;
}

bool CBuildSettings_ResourcesSetBase::IsHdSet() const {
    const std::vector<std::string>& devices = supportedDevices_;
    // A plain "windows" entry does not end the test but passes it on to the Mac names: windows,
    // windows_900p and macosx_1080p together still give true, while windows with windows_1080p
    // gives false.
    if (ListsDevice(devices, "windows_900p") || ListsDevice(devices, "windows_1080p")) {
        if (!ListsDevice(devices, "windows"))
            return true;
    }
    if (ListsDevice(devices, "macosx_900p") || ListsDevice(devices, "macosx_1080p"))
        return !ListsDevice(devices, "macosx");
    return false;
}

} // namespace Velto
