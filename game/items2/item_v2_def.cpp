/*
 * Turns an item definition into its instances and its appearance templates. CreateInstance checks
 * the limit, makes a child object, names it from its GUID, binds it to the definition and only
 * then counts it. Appearances are made on first request and kept in references, so later requests
 * return the same template; a state without a preset falls back to the default one. Both ways of
 * making a template set the hint offset before the hint target is made, because the target is not
 * moved afterwards.
 */
#include "game/items2/item_v2_def.h"

#include "core/kyve_interface.h"
#include "core/porting_manager_interface.h"
#include "game/items2/item_v2_appearance.h"
#include "game/items2/item_v2_instance.h"
#include "game/items2/item_v2_inventory.h"
#include "game/objects/game_services.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/drop_down_list.h"
#include "reflection/field_offset.h"
#include "reflection/image_file_filter.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

#include <cstdio>
#include <cstring>

namespace Velto {

VELTO_RTTI_CLASS(CItemV2Def, CHierarchyObject, "CItemV2Def", 0);
VELTO_RTTI_CLASS(CItemsSettings, CHierarchyObject, "CItemsSettings", 0);

namespace {

// A made appearance template: hidden, transparent to input, centre-pivoted, with its hint
// point; the texture is set by the caller's order.
void PrepareTemplate(CItemV2Appearance& appearance, const std::string& hitmapName) {
    appearance.SetPivotInCenter(true);
    appearance.SetNoInput(true);
    appearance.SetVisible(false);
    appearance.SetHitmapFile(hitmapName);
}

// The result is a child of the definition and of the simple class, the one that carries a texture
// name. It is null when the definition is in no hierarchy, so callers must test it before
// configuring it.
std::shared_ptr<CItemV2Appearance> NewTemplate(CItemV2Def& definition) {
    CHierarchy* hierarchy = definition.GetOwningHierarchy();
    if (hierarchy == nullptr)
        return nullptr;
    return DynamicCast<CItemV2Appearance>(hierarchy->NewObjectOfClass(
        CItemV2Appearance::kTemplateName, CItemV2SimpleAppearance::StaticClassInfo(), definition.GetSelf()));
}

// An appearance of a class other than the simple one has no texture name to set and is left as it
// is.
void SetTemplateTexture(CItemV2Appearance& appearance, const std::string& name) {
    if (auto* simple = dynamic_cast<CItemV2SimpleAppearance*>(&appearance))
        simple->SetTextureName(name);
}

} // namespace

// The words are taken in the machine's byte order and printed without leading zeros, so a word of
// 0x0000001F appears as "1F". The underscores therefore matter: without them, words of different
// lengths could run together into the same text.
std::string MakeItemV2InstanceName(const KYVE_GUID& guid) {
    std::uint32_t words[4] = {};
    static_assert(sizeof(words) == sizeof(guid.guid));
    // Copying the bytes reads the GUID as four words whatever its declared type and alignment; the
    // assertion above stops the build if the sizes ever differ.
    std::memcpy(words, &guid.guid, sizeof(words));
    // The longest name is 16 characters of bare name plus four times an underscore and 8 digits,
    // 52 in all, so 64 leaves room for the terminator. A longer bare name uses up that room.
    char text[64];
    std::snprintf(text, sizeof(text), "%s_%X_%X_%X_%X", CItemV2Instance::kBareName, words[0], words[1], words[2],
                  words[3]);
    return text;
}

bool CItemV2Def::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CItemV2Def;
    CClassTypeInfo::BeginGroup("");
    bool ok = true;
    // Adds one field and hands it back, so that a filter, flags or a list provider can be attached
    // in the same expression. One failed field makes the whole result false, yet the remaining
    // fields are still added.
    const auto add = [&](const std::shared_ptr<CClassField>& field) {
        const std::shared_ptr<CClassField> added = classInfo->AddField(field);
        ok = added != nullptr && ok;
        return added;
    };
    add(CreateStringField("", "Item Name", VELTO_FIELD_OFFSET(C, itemName)));
    add(CreateIntField("", kMaxInstancesName, VELTO_FIELD_OFFSET(C, maxInstances)));
    SetFieldSecondText(add(CreateStringField("", "Default Texture Name", VELTO_FIELD_OFFSET(C, defaultTextureName))),
                       kImageFileFilter);
    SetFieldSecondText(add(CreateStringField("", "Default Hitmap Name", VELTO_FIELD_OFFSET(C, defaultHitmapName))),
                       kImageFileFilter);
    add(CreateVec2Field("", "Default Hint Offset", VELTO_FIELD_OFFSET(C, defaultHintOffset)));
    add(CreateBoolField("", "No Drop Animation", VELTO_FIELD_OFFSET(C, noDropAnimation)));
    add(CreateBoolField("", "No Insert Animation", VELTO_FIELD_OFFSET(C, noInsertAnimation)));
    add(CreateReferenceField<CItemV2Appearance>("", "Default Appearance", VELTO_FIELD_OFFSET(C, defaultAppearance)));
    add(CreateBoolField("", "Fixed Aspect Ratio", VELTO_FIELD_OFFSET(C, fixedAspectRatio)));
    // This field has no offset because it stores nothing in the object: it names the group of
    // presets that GetAppearanceForState collects by the same constant.
    SetFieldExtra(ApplyFieldFlags(add(CreateValuelessField("", kAppearancesName)), kFieldFlagEditorKind1),
                  FindClassListProvider("CItemAppearancePreset"));
    ApplyFieldFlags(add(CreateIntField("", kCreatedInstancesName, VELTO_FIELD_OFFSET(C, createdInstances))),
                    kFieldFlagReported);
    return ok;
}

std::shared_ptr<CHierarchyObject> CItemV2Def::CreateInstance() {
    // Zero means no limit. The test uses the running total, not the number of living copies: with
    // a limit of 3 and 3 already made, the answer stays null even after one of them is destroyed.
    if (maxInstances != 0 && createdInstances >= maxInstances)
        return nullptr;
    const std::shared_ptr<CItemV2Instance> instance = CreateInstanceObject();
    if (!instance)
        return nullptr;
    instance->Rename(MakeItemV2InstanceName(instance->GetGuid()));
    // Binding fails if the new object already has a definition. The object is then deleted, so
    // that no unbound child stays under this one, and the counter is untouched, so a failed
    // attempt uses up none of the limit.
    if (!instance->BindDefinition(std::static_pointer_cast<CItemV2Def>(GetSelf()))) {
        if (CHierarchy* hierarchy = instance->GetOwningHierarchy())
            hierarchy->DeleteObject(instance);
        return nullptr;
    }
    ++createdInstances;
    return instance;
}

// Goes through CreateInstance, so the limit, the naming and the counting apply here too.
std::shared_ptr<CItemV2Instance> CItemV2Def::NewInstance() { return DynamicCast<CItemV2Instance>(CreateInstance()); }

std::shared_ptr<CItemV2Instance> CItemV2Def::CreateInstanceObject() {
    CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy == nullptr)
        return nullptr;
    return DynamicCast<CItemV2Instance>(
        hierarchy->NewObjectOfClass(CItemV2Instance::kBareName, CItemV2Instance::StaticClassInfo(), GetSelf()));
}

// Looks the template up through the reference first. If that object has gone, a new one is built
// from the default fields and takes its place, so later changes to those fields do not reach a
// template that already exists.
std::shared_ptr<CItemV2Appearance> CItemV2Def::GetDefaultAppearance() {
    if (std::shared_ptr<CItemV2Appearance> made = defaultAppearance.Lock())
        return made;
    const std::shared_ptr<CItemV2Appearance> made = NewTemplate(*this);
    if (made) {
        SetTemplateTexture(*made, defaultTextureName);
        // The offset has to be in place first, since EnsureHintTarget puts the child at the
        // current offset and leaves an existing child where it is.
        made->SetHintOffset(defaultHintOffset);
        made->EnsureHintTarget();
        PrepareTemplate(*made, defaultHitmapName);
    }
    defaultAppearance = made;
    return made;
}

std::shared_ptr<CItemV2Appearance> CItemV2Def::GetAppearanceForState(std::int32_t state) {
    std::shared_ptr<CItemAppearancePreset> preset;
    if (const std::shared_ptr<CHierarchyObjectCollection> presets =
            CollectNamedGroup(GetSelf(), GetClassTypeInfo()->FindField(kAppearancesName))) {
        // The loop stops at the first match, so when two presets share a state the earlier one in
        // the group wins. Entries of another class are skipped.
        for (std::size_t i = 0; i < presets->GetCount() && !preset; ++i) {
            std::shared_ptr<CItemAppearancePreset> each = DynamicCast<CItemAppearancePreset>(presets->GetItem(i));
            if (each && each->appearanceState == state)
                preset = std::move(each);
        }
    }
    if (!preset)
        return GetDefaultAppearance();
    // A template that is already linked to the preset is used as it stands; only a hint target
    // that no longer resolves is made again.
    if (std::shared_ptr<CItemV2Appearance> made = preset->appearance.Lock()) {
        made->EnsureHintTarget();
        return made;
    }
    const std::shared_ptr<CItemV2Appearance> made = NewTemplate(*this);
    // A preset was found but its template could not be made: the answer is null here, not the
    // default appearance.
    if (!made)
        return nullptr;
    preset->appearance = made;
    made->SetHintOffset(preset->hintOffset);
    made->EnsureHintTarget();
    SetTemplateTexture(*made, preset->textureName);
    PrepareTemplate(*made, preset->hitmapName);
    return made;
}

std::shared_ptr<CHierarchyObject> CItemV2Def::GetDefaultInventory() const {
    return CItemV2Inventory::GetRegisteredInventory(0);
}

vec2 CItemV2Def::GetDragOffset() const {
    if (IKyve* core = GetEngineCore())
        if (const std::shared_ptr<IPortingManager> porting = core->GetPortingManager())
            return porting->GetDragOffset();
    return {};
}

void CItemV2Def::CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) {
    // The base class adds its pairs first, so they are present even when there is no HUD or its
    // text is empty.
    CHierarchyObject::CollectPropertyPairs(list);
    IGameHud* hud = GetGameHud();
    if (hud == nullptr)
        return;
    const std::string text = hud->GetCursorContextText();
    if (!text.empty())
        list.emplace_back(text, itemName);
}

bool CItemsSettings::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return classInfo->AddField(CreateBoolField("", "Dragged item highlight over AE",
                                               VELTO_FIELD_OFFSET(CItemsSettings, draggedItemHighlightOverAE))) !=
           nullptr;
}

} // namespace Velto
