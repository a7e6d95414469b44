/*
 * Registers the resource nodes of the project tree with the reflection system and keeps their
 * settings consistent. A resource holds its messages as two parallel lists, keys and texts, which
 * the message methods search and change together. The video and texture kinds react to field
 * notifications: a change to one setting can reset another that conflicts with it, and that reset
 * goes through the property rather than the member. Both kinds also answer with a default resource
 * type while none is stored.
 */
#include "game/project/project_resources.h"

#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/typed_field.h"

#include <algorithm>
#include <memory>

namespace Velto {
namespace {

// Project nodes that the editor keeps apart (0x08); the root is one more kind of root (0x10).
constexpr std::uint32_t kResourceFlags = kClassProjectNode | 0x08;
constexpr std::uint32_t kResourcesRootFlags = kResourceFlags | 0x10;

// These names serve both to register a field and to recognise or look it up again later, so each
// spelling is kept in one place. If the two differed, the rules in the OnNotification methods
// would silently stop applying.
constexpr const char* kForceSourceFormat = "Force source format";
constexpr const char* kSizeScale = "Size scale";
constexpr const char* kBitrateScale = "Bitrate scale";
constexpr const char* kAtlasDownscaleFactor = "Atlas downscale factor";
constexpr const char* kSharpenIfScaled = "Sharpen if scaled";

// Joins the three parts in the order given, so ("atlas", "size", "4") becomes "atlas-size-4".
// Empty parts keep their dashes: ("x", "", "") gives "x--". The methods that read and write
// messages all build their keys here, and a lookup matches only on the whole string.
std::string MessageKey(const std::string& a, const std::string& b, const std::string& c) {
    return a + "-" + b + "-" + c;
}

// Through the property, so the change is notified and saved like an edit.
void SetBoolProperty(CRttiClass& object, const char* name, bool value) {
    // An object without a property of this name is left as it is.
    if (const std::shared_ptr<IProperty> property = object.FindProperty(name, ""))
        property->SetBool(value);
}

void SetFloatProperty(CRttiClass& object, const char* name, float value) {
    if (const std::shared_ptr<IProperty> property = object.FindProperty(name, ""))
        property->SetFloat(value);
}

} // namespace

VELTO_RTTI_CLASS(CProject_ResourcesRoot, CHierarchyRoot, "CProject_ResourcesRoot", kResourcesRootFlags);
VELTO_RTTI_CLASS(CProject_Resources, CHierarchyObject, "CProject_Resources", kResourceFlags);
VELTO_RTTI_CLASS(CProject_TextureResources, CProject_Resources, "CProject_TextureResources", kResourceFlags);
VELTO_RTTI_CLASS(CProject_TextureResourcesUsed, CProject_Resources, "CProject_TextureResourcesUsed", kResourceFlags);
VELTO_RTTI_CLASS(CProject_TextureResourcesUnused, CProject_Resources, "CProject_TextureResourcesUnused",
                 kResourceFlags);
VELTO_RTTI_CLASS(CProject_Resource, CHierarchyObject, "CProject_Resource", kResourceFlags);
VELTO_RTTI_CLASS(CProject_FontResource, CProject_Resource, "CProject_FontResource", kResourceFlags);
VELTO_RTTI_CLASS(CProject_SoundResource, CProject_Resource, "CProject_SoundResource", kResourceFlags);
VELTO_RTTI_CLASS(CProject_VideoResource, CProject_Resource, "CProject_VideoResource", kResourceFlags);
VELTO_RTTI_CLASS(CProject_TextureResource, CProject_Resource, "CProject_TextureResource", kResourceFlags);
VELTO_RTTI_CLASS(CProject_LocalizedTextResource, CProject_Resource, "CProject_LocalizedTextResource", kResourceFlags);

bool CProject_ResourcesRoot::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    classInfo->AddField(
        CreateStringListField("", "GatheredContexts", VELTO_FIELD_OFFSET(CProject_ResourcesRoot, gatheredContexts_)));
    return true;
}

bool CProject_Resource::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CProject_Resource;
    // Entry i of "ErrorMessages" belongs to entry i of "MessageKeys". They are registered as two
    // separate fields, so nothing here ties their lengths together.
    classInfo->AddField(CreateStringListField("", "ErrorMessages", VELTO_FIELD_OFFSET(C, errorMessages_)));
    classInfo->AddField(CreateStringListField("", "MessageKeys", VELTO_FIELD_OFFSET(C, messageKeys_)));
    classInfo->AddField(CreateIntField("", "Resource type", VELTO_FIELD_OFFSET(C, resourceType_)));
    return true;
}

void CProject_Resource::ClearMessages() {
    // Both lists are emptied together, because a text finds its key by position alone.
    messageKeys_.clear();
    errorMessages_.clear();
}

// Looks at the keys only. A key without a matching text still counts here, while GetMessage
// returns an empty string for it.
bool CProject_Resource::HasMessage(const std::string& a, const std::string& b, const std::string& c) const {
    return std::find(messageKeys_.begin(), messageKeys_.end(), MessageKey(a, b, c)) != messageKeys_.end();
}

std::string CProject_Resource::GetMessage(const std::string& a, const std::string& b, const std::string& c) const {
    const auto found = std::find(messageKeys_.begin(), messageKeys_.end(), MessageKey(a, b, c));
    // For a key that is not found this equals the number of keys, which is no valid position, so
    // the check below must come before the index is used.
    const auto index = static_cast<std::size_t>(found - messageKeys_.begin());
    // A loaded file may hold lists of different lengths.
    if (found == messageKeys_.end() || index >= errorMessages_.size())
        return std::string();
    return errorMessages_[index];
}

// Adds, replaces or removes the text of one key; an empty message means removal. With keys {k1,
// k2} and texts {m1}, the resize first makes the texts {m1, ""}, so a new k3 lands at position 2
// in both lists. Surplus texts are cut off the same way.
void CProject_Resource::SetMessage(const std::string& message, const std::string& a, const std::string& b,
                                   const std::string& c) {
    const std::string key = MessageKey(a, b, c);
    // A loaded file may hold lists of different lengths: the messages follow the keys.
    errorMessages_.resize(messageKeys_.size());
    const auto found = std::find(messageKeys_.begin(), messageKeys_.end(), key);
    if (found == messageKeys_.end()) {
        // Removing a key that is not there changes nothing.
        if (!message.empty()) {
            messageKeys_.push_back(key);
            errorMessages_.push_back(message);
        }
        return;
    }
    // Taken as a number before anything is erased: erasing from the keys invalidates the iterator,
    // yet the same position is still needed for the texts.
    const auto index = found - messageKeys_.begin();
    if (!message.empty()) {
        errorMessages_[static_cast<std::size_t>(index)] = message;
        return;
    }
    messageKeys_.erase(found);
    errorMessages_.erase(errorMessages_.begin() + index);
}

bool CProject_SoundResource::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    classInfo->AddField(
        CreateIntField("", "Sound category", VELTO_FIELD_OFFSET(CProject_SoundResource, soundCategory_)));
    return true;
}

bool CProject_VideoResource::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CProject_VideoResource;
    classInfo->AddField(CreateBoolField("", "Fullscreen video", VELTO_FIELD_OFFSET(C, fullscreenVideo_)));
    classInfo->AddField(CreateBoolField("", kForceSourceFormat, VELTO_FIELD_OFFSET(C, forceSourceFormat_)));
    classInfo->AddField(CreateFloatField("", kSizeScale, VELTO_FIELD_OFFSET(C, sizeScale_)));
    classInfo->AddField(CreateFloatField("", kBitrateScale, VELTO_FIELD_OFFSET(C, bitrateScale_)));
    return true;
}

// Each setting below notifies again; a scale set to 1 and the forcing set to false start no
// further change, so the rules come to rest after one pass.
void CProject_VideoResource::OnNotification(const std::shared_ptr<CClassField>& field) {
    CProject_Resource::OnNotification(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    if (name == kForceSourceFormat) {
        // Forcing the source format and scaling exclude each other, and the latest change wins.
        // Switching the forcing on with a size scale of 0.5 puts both scales back to 1; setting a
        // scale to 0.5 afterwards switches the forcing off. Switching it off leaves the scales
        // alone.
        if (forceSourceFormat_) {
            SetFloatProperty(*this, kSizeScale, 1.0f);
            SetFloatProperty(*this, kBitrateScale, 1.0f);
        }
    } else if (name == kSizeScale) {
        // The exact comparison works because 1 has an exact float representation and the reset
        // above writes that same value.
        if (sizeScale_ != 1.0f)
            SetBoolProperty(*this, kForceSourceFormat, false);
    } else if (name == kBitrateScale) {
        if (bitrateScale_ != 1.0f)
            SetBoolProperty(*this, kForceSourceFormat, false);
    }
}

// A video without a stored type reports 2; any stored type takes precedence.
std::int32_t CProject_VideoResource::GetResourceType() const {
    const std::int32_t stored = CProject_Resource::GetResourceType();
    return stored == kNoResourceType ? 2 : stored;
}

// Setting the default 2 while nothing is stored leaves the field unset, as the getter already
// answers 2. Once another type is stored, 2 is passed on like any other value, since otherwise the
// old type would remain.
void CProject_VideoResource::SetResourceType(std::int32_t kind) {
    if (kind == 2 && CProject_Resource::GetResourceType() == kNoResourceType)
        return;
    CProject_Resource::SetResourceType(kind);
}

bool CProject_TextureResource::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CProject_TextureResource;
    SetFieldDescription(
        classInfo->AddField(CreateBoolField("", "Exclude from atlas", VELTO_FIELD_OFFSET(C, excludeFromAtlas_))),
        "When this flag is set, the texture will not be stored in atlases, but added to packs as-is.");
    SetFieldDescription(
        classInfo->AddField(CreateBoolField("", "Force common group", VELTO_FIELD_OFFSET(C, forceCommonGroup_))),
        "When this flag is set, the texture will be stored in common group (i.e. HUD), instead of automatic "
        "assignment to per-location atlas.");
    classInfo->AddField(CreateIntField("", kAtlasDownscaleFactor, VELTO_FIELD_OFFSET(C, atlasDownscaleFactor_)));
    SetFieldDescription(
        classInfo->AddField(CreateBoolField("", kSharpenIfScaled, VELTO_FIELD_OFFSET(C, sharpenIfScaled_))),
        "For now sharpen is always disabled when downsaling texture");
    SetFieldDescription(classInfo->AddField(CreateBoolField("", "Is wrapped", VELTO_FIELD_OFFSET(C, wrapped_))),
                        "Check this flag when texture is used wrapped or with UV values beyond [0,1] range");
    classInfo->AddField(CreateIntField("", "Atlas category", VELTO_FIELD_OFFSET(C, atlasCategory_)));
    return true;
}

void CProject_TextureResource::ClearSharpeningWhenDownscaled() {
    // Codes 1 to 3 scale the texture down.
    if (atlasDownscaleFactor_ >= 1 && atlasDownscaleFactor_ <= 3)
        SetBoolProperty(*this, kSharpenIfScaled, false);
}

void CProject_TextureResource::OnLoaded() {
    CProject_Resource::OnLoaded();
    // Loaded data may combine the sharpen flag with a downscaling code, so the rule applied to
    // edits is applied here as well.
    ClearSharpeningWhenDownscaled();
}

void CProject_TextureResource::OnNotification(const std::shared_ptr<CClassField>& field) {
    CProject_Resource::OnNotification(field);
    // Both fields are watched: choosing a downscaling code clears the flag, and switching the flag
    // on while such a code is set clears it again.
    if (field && (field->GetName() == kAtlasDownscaleFactor || field->GetName() == kSharpenIfScaled))
        ClearSharpeningWhenDownscaled();
}

// The same scheme as for videos, with 0 as the type reported while none is stored.
std::int32_t CProject_TextureResource::GetResourceType() const {
    const std::int32_t stored = CProject_Resource::GetResourceType();
    return stored == kNoResourceType ? 0 : stored;
}

void CProject_TextureResource::SetResourceType(std::int32_t kind) {
    if (kind == 0 && CProject_Resource::GetResourceType() == kNoResourceType)
        return;
    CProject_Resource::SetResourceType(kind);
}

// Turns the stored code into a divisor for the size. Codes 1 to 3 give 2, 4 and 8, which shrink
// the texture; codes 4 to 6 give the fractions 0.5, 0.25 and 0.125, which enlarge it. Any other
// value, including 0 and negative numbers, leaves the size unchanged. The range tested in
// ClearSharpeningWhenDownscaled must match the codes that return more than 1 here.
float CProject_TextureResource::GetAtlasDownscale() const {
    switch (atlasDownscaleFactor_) {
    case 1: return 2.0f;
    case 2: return 4.0f;
    case 3: return 8.0f;
    case 4: return 0.5f;
    case 5: return 0.25f;
    case 6: return 0.125f;
    default: return 1.0f;
    }
}

} // namespace Velto
