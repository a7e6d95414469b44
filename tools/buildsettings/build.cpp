/*
 * Publishes a build's platform, multivalue groups and resources-sets group as reflected fields,
 * and answers device queries from that group. Count and lookup both go through ResourcesSets,
 * which walks the group's children afresh on each call, so an index is good only while the tree
 * stays unchanged. A change of the group field reaches OnNotification, which compares platforms
 * and may show an editor warning but alters no data.
 */
#include "tools/buildsettings/build.h"

#include "core/device_type_info_interface.h"
#include "core/editor_mode_listener.h"
#include "core/engine_core_access.h"
#include "core/kyve_interface.h"
#include "core/string_utils.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "tools/buildsettings/build_settings_fields.h"

namespace Velto {
namespace {

// Used both to register the field and to recognise it in OnNotification; with two separate
// spellings the platform check could silently stop running.
constexpr const char* kGroupFieldName = "Resources Sets Group";

} // namespace

VELTO_RTTI_CLASS(CBuildSettings_Build, CBuildSettings_Parameters, "CBuildSettings_Build", 0);

bool CBuildSettings_Build::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CBuildSettings_Build;
    // Later calls can only turn this false, so one refused field fails the whole result while the
    // remaining fields are still added.
    bool ok = true;
    CClassTypeInfo::BeginGroup("");
    AddBuildSettingsField(classInfo, CreateIntField("", "Platform", VELTO_FIELD_OFFSET(C, platform_)),
                          kBuildSettingsListed, "Platform on which build will be launched", ok);
    AddBuildSettingsField(classInfo,
                          CreateStringListField("", "Multivalue Groups", VELTO_FIELD_OFFSET(C, multivalueGroups_)),
                          kBuildSettingsListed, "Multivalue properties groups used, in order of priority", ok);
    // The matching platform asked for in the description is not enforced here; OnNotification
    // compares the two when the reference changes.
    AddBuildSettingsField(classInfo,
                          CreateReferenceField<CBuildSettings_ResSetGroup>("", kGroupFieldName,
                                                                           VELTO_FIELD_OFFSET(C, group_)),
                          kBuildSettingsField,
                          "Reference to resources sets group object. That object must have same target platform as "
                          "this build",
                          ok);
    return ok;
}

CBuildSettings_Build::CBuildSettings_Build() = default;
CBuildSettings_Build::~CBuildSettings_Build() = default;

std::shared_ptr<CBuildSettings_ResSetGroup> CBuildSettings_Build::GetResourcesSetsGroup() const {
    return group_.Lock();
}

// Children of other classes are skipped and do not use up an index: for children set A, another
// object, set B the result is A, B, so index 1 is B although it is child 2.
std::vector<std::shared_ptr<CBuildSettings_ResourcesSet>> CBuildSettings_Build::ResourcesSets() const {
    std::vector<std::shared_ptr<CBuildSettings_ResourcesSet>> sets;
    const std::shared_ptr<CBuildSettings_ResSetGroup> group = GetResourcesSetsGroup();
    if (!group)
        return sets;
    for (std::size_t index = 0; index < group->GetChildCount(); ++index)
        if (auto set = DynamicCast<CBuildSettings_ResourcesSet>(group->GetChild(index)))
            sets.push_back(std::move(set));
    return sets;
}

// Builds the full list just to count it, so a loop that asks for count and item each time walks
// the children again and again.
std::size_t CBuildSettings_Build::GetResourcesSetCount() const { return ResourcesSets().size(); }

std::shared_ptr<CBuildSettings_ResourcesSet> CBuildSettings_Build::GetResourcesSet(std::size_t index) const {
    std::vector<std::shared_ptr<CBuildSettings_ResourcesSet>> sets = ResourcesSets();
    // Covers the empty list too: without a group the size is 0 and even index 0 gives null.
    return index < sets.size() ? sets[index] : nullptr;
}

int CBuildSettings_Build::GetDeviceCount() const { return static_cast<int>(GetResourcesSetCount()); }

const IBuildDeviceEntry* CBuildSettings_Build::GetDevice(int index) const {
    // Refused before the cast to an unsigned type, which would turn -1 into a huge index.
    if (index < 0)
        return nullptr;
    // The group's tree owns the set; the entry lives as long as the set stays in it.
    const std::shared_ptr<CBuildSettings_ResourcesSet> set = GetResourcesSet(static_cast<std::size_t>(index));
    // Past the end the set is empty and this returns null.
    return set.get();
}

void CBuildSettings_Build::OnNotification(const std::shared_ptr<CClassField>& field) {
    if (!field || field->GetName() != kGroupFieldName)
        return;
    const std::shared_ptr<CBuildSettings_ResSetGroup> group = GetResourcesSetsGroup();
    // A cleared reference or an equal platform leaves nothing to report.
    if (!group || group->GetTargetPlatform() == platform_)
        return;
    // Either the core or its listener may be absent; the warning is then dropped and the group
    // stays set.
    IKyve* core = GetEngineCore();
    IEditorModeListner* listener = core != nullptr ? core->GetEditorModeListener() : nullptr;
    if (listener == nullptr)
        return;
    // The group's platform fills the first placeholder and the build's the second.
    listener->ShowMessage(kEditorMessageWarning, "Wrong Resources Sets Group",
                          FormatString("Resources Sets Group added to build defines different platform (%s) than "
                                       "build (%s)",
                                       GetPlatformName(group->GetTargetPlatform()), GetPlatformName(platform_)));
}

} // namespace Velto
