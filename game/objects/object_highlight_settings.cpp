/*
 * Holds one bare pointer to the settings object attached last and installs that object as the
 * highlight settings service, where callers ask for a group by name. SetHierarchy installs;
 * Destroy and the destructor take the object out again. RegisterMembers publishes the groups as
 * fields under the same names that GetGroup compares with, so a group renamed in one place has to
 * be renamed in the other.
 */
#include "game/objects/object_highlight_settings.h"

#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

#include <cstddef>
#include <cstdint>

namespace Velto {

VELTO_RTTI_CLASS(CObjectHighlightSettings, CHierarchyObject, "CObjectHighlightSettings", 0);

namespace {

// Main thread only; not owning.
CObjectHighlightSettings*& Current() {
    static CObjectHighlightSettings* current = nullptr;
    return current;
}

// The pieces' group has no fades: only "Enabled" and "Intensity".
bool AddGroup(const std::shared_ptr<CClassTypeInfo>& classInfo, const char* group, std::uint16_t groupOffset,
              bool withFades = true) {
    using S = SHighlightGroupSettings;
    // A field's offset is counted from the start of the whole object: a group at 200 with a member
    // at 4 inside it gives 204.
    const auto offset = [groupOffset](std::size_t member) { return static_cast<std::uint16_t>(groupOffset + member); };
    bool ok = classInfo->AddField(CreateBoolField(group, "Enabled", offset(offsetof(S, enabled)))) != nullptr;
    // "&& ok" stands last, so a field that failed earlier does not keep the later ones from being
    // added.
    ok = classInfo->AddField(CreateFloatField(group, "Intensity", offset(offsetof(S, intensity)))) != nullptr && ok;
    if (!withFades)
        return ok;
    ok = classInfo->AddField(CreateFloatField(group, "FadeIn Time", offset(offsetof(S, fadeInTime)))) != nullptr &&
         ok;
    ok = classInfo->AddField(CreateFloatField(group, "FadeOut Time", offset(offsetof(S, fadeOutTime)))) != nullptr &&
         ok;
    return ok;
}

} // namespace

bool CObjectHighlightSettings::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CObjectHighlightSettings;
    bool ok = AddGroup(classInfo, "ActiveElement", VELTO_FIELD_OFFSET(C, activeElement));
    // The group's name is spelled so in every saved project.
    ok = AddGroup(classInfo, "PasiveElement", VELTO_FIELD_OFFSET(C, passiveElement)) && ok;
    ok = AddGroup(classInfo, "ZoomSwitcher", VELTO_FIELD_OFFSET(C, zoomSwitcher)) && ok;
    ok = AddGroup(classInfo, "MinigameObject", VELTO_FIELD_OFFSET(C, minigameObject), false) && ok;
    return ok;
}

CObjectHighlightSettings::CObjectHighlightSettings() {
    minigameObject.enabled = true;
    minigameObject.intensity = 1.0f;
}

CObjectHighlightSettings::~CObjectHighlightSettings() {
    // An object that goes without Destroy must not stay installed.
    Uninstall();
}

// The slot holds no ownership, so the shared pointer comes from the object itself. The static cast
// holds because only this class's SetHierarchy fills the slot.
std::shared_ptr<CObjectHighlightSettings> CObjectHighlightSettings::GetInstance() {
    CObjectHighlightSettings* current = Current();
    return current != nullptr ? std::static_pointer_cast<CObjectHighlightSettings>(current->LockSelf()) : nullptr;
}

// Names match exactly: "PassiveElement" with a double "s" gives false. On false outSettings keeps
// its old values.
bool CObjectHighlightSettings::GetGroup(const std::string& groupName, SHighlightGroupSettings& outSettings) {
    const SHighlightGroupSettings* group = nullptr;
    if (groupName == "ActiveElement")
        group = &activeElement;
    else if (groupName == "PasiveElement")
        group = &passiveElement;
    else if (groupName == "ZoomSwitcher")
        group = &zoomSwitcher;
    else if (groupName == "MinigameObject")
        group = &minigameObject;
    if (group == nullptr)
        return false;
    outSettings = *group;
    return true;
}

void CObjectHighlightSettings::SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) {
    CHierarchyObject::SetHierarchy(hierarchy);
    // The last one attached wins.
    if (!hierarchy)
        return;
    // The object replaced here is not told; its later Uninstall finds another pointer in the slot
    // and does nothing.
    Current() = this;
    SetHighlightSettingsService(this);
}

void CObjectHighlightSettings::Destroy() {
    CHierarchyObject::Destroy();
    // Destroying any settings object leaves none installed.
    if (Current() != nullptr && GetHighlightSettingsService() == Current())
        SetHighlightSettingsService(nullptr);
    Current() = nullptr;
}

// Acts only for the installed object, so the destructor of one replaced earlier leaves its
// successor in place.
void CObjectHighlightSettings::Uninstall() {
    if (Current() != this)
        return;
    Current() = nullptr;
    if (GetHighlightSettingsService() == this)
        SetHighlightSettingsService(nullptr);
}

} // namespace Velto
