/*
 * Registers the base class of the settings tree and its container classes, and supplies the helper
 * through which settings classes add reflected fields. Containers name the kinds of children that
 * can be created in them: set definitions take groups, groups take resources sets, and build
 * definitions take builds. The base class offers no children and answers false to the editor
 * options, so a subclass overrides just what differs.
 */
#include "tools/buildsettings/build_settings.h"

#include "core/string_utils.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "tools/buildsettings/build_settings_fields.h"

namespace Velto {

VELTO_RTTI_CLASS(CBuildSettings, CHierarchyObject, "CBuildSettings", 0);
VELTO_RTTI_CLASS(CBuildSettings_Root, CHierarchyRoot, "CBuildSettings_Root", 0);
VELTO_RTTI_CLASS(CBuildSettings_ResSetDefinitions, CBuildSettings, "CBuildSettings_ResSetDefinitions", 0);
// The same class string is listed as a creatable child by CBuildSettings_ResSetDefinitions, so a
// change of name has to be made in both places.
VELTO_RTTI_CLASS(CBuildSettings_ResSetGroup, CBuildSettings, "CBuildSettings_ResSetGroup", 0);
VELTO_RTTI_CLASS(CBuildSettings_BuildDefinitions, CBuildSettings, "CBuildSettings_BuildDefinitions", 0);

// Returns the added field, or an empty pointer after clearing ok. It never sets ok to true, so the
// caller must start it as true and can then share it across many calls.
std::shared_ptr<CClassField> AddBuildSettingsField(const std::shared_ptr<CClassTypeInfo>& classInfo,
                                                   std::shared_ptr<CClassField> field, std::uint32_t flags,
                                                   const std::string& description, bool& ok,
                                                   const std::string& secondText) {
    // The argument is moved from here; flags and texts below must go to the returned field.
    std::shared_ptr<CClassField> added = classInfo->AddField(std::move(field));
    if (!added) {
        ok = false;
        return added;
    }
    ApplyFieldFlags(added, flags);
    // An empty text is not written, so the field keeps whatever it had.
    if (!description.empty())
        SetFieldDescription(added, description);
    if (!secondText.empty())
        SetFieldSecondText(added, secondText);
    return added;
}

CBuildSettings::CBuildSettings() = default;
CBuildSettings::~CBuildSettings() = default;

void CBuildSettings::ListCreatableChildren(CreatableChildList&) const {}
bool CBuildSettings::EditorOptionA() const { return false; }
bool CBuildSettings::EditorOptionB() const { return false; }
bool CBuildSettings::EditorOptionC() const { return false; }
void CBuildSettings::ApplyPlatformDefaults() {}

// The base class receives the collapsed name and its result is passed on. "a____b" becomes "a__b"
// and then "a_b", while single underscores stay. Each pass shortens the string, so the loop ends.
bool CBuildSettings::Rename(const std::string& name) {
    std::string collapsed = name;
    // One pass leaves "_" runs of three as two; go on until none is left.
    while (collapsed.find("__") != std::string::npos)
        ReplaceAll(collapsed, "__", "_");
    return CHierarchyObject::Rename(collapsed);
}

void CBuildSettings_ResSetDefinitions::ListCreatableChildren(CreatableChildList& list) const {
    // The first string is the registered class name, the second the caption.
    list.emplace_back("CBuildSettings_ResSetGroup", "Resources Sets Group");
}

bool CBuildSettings_ResSetGroup::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CBuildSettings_ResSetGroup;
    bool ok = true;
    CClassTypeInfo::BeginGroup("");
    // This is the value a build compares with its own platform when the group is assigned to it.
    AddBuildSettingsField(classInfo, CreateIntField("", "Target platform", VELTO_FIELD_OFFSET(C, targetPlatform_)),
                          kBuildSettingsListed, "Platform on which this resources settings should be applied", ok);
    return ok;
}

void CBuildSettings_ResSetGroup::ListCreatableChildren(CreatableChildList& list) const {
    list.emplace_back("CBuildSettings_ResourcesSet", "Resources Set");
}

// New definitions start with these two names; the field registered below exposes the list for
// change.
CBuildSettings_BuildDefinitions::CBuildSettings_BuildDefinitions() : multivalueGroups_{"Tablet", "Smallscreen"} {}

bool CBuildSettings_BuildDefinitions::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CBuildSettings_BuildDefinitions;
    bool ok = true;
    CClassTypeInfo::BeginGroup("");
    // Carries kBuildSettingsField, whereas the build's field of the same name carries
    // kBuildSettingsListed: this list defines the possible names, the build's holds those it uses,
    // in priority order.
    AddBuildSettingsField(classInfo,
                          CreateStringListField("", "Multivalue Groups", VELTO_FIELD_OFFSET(C, multivalueGroups_)),
                          kBuildSettingsField, "Definition of all possible multivalue groups in this project", ok);
    return ok;
}

void CBuildSettings_BuildDefinitions::ListCreatableChildren(CreatableChildList& list) const {
    list.emplace_back("CBuildSettings_Build", "Build");
}

} // namespace Velto
