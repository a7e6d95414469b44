/*
 * Describes the preset's members to the class system and offers the preset to the cursor service.
 * custom_ picks the slot, and that same slot is used for the withdrawal in the destructor. A
 * preset made outside loading is offered from OnCreated; one being loaded waits for OnLoaded.
 * Without an engine core or a cursor service an offer does nothing.
 */
#include "input/cursor_preset.h"

#include <cstddef>

#include "core/kyve_interface.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CCursorPreset, CHierarchyObject, "CCursorPreset", 0);

bool CCursorPreset::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CCursorPreset;
    SetFieldDescription(classInfo->AddField(CreateBoolField("", "Custom Preset", VELTO_FIELD_OFFSET(C, custom_))),
                        "When this value is set, the preset will be marked as custom.");
    const std::size_t first = VELTO_FIELD_OFFSET(C, entries_);
    for (std::int32_t type = 0; type < kCursorTypeCount; ++type) {
        // The entries lie side by side in the array, so type 2 starts two entry sizes after the
        // first, and its picture, hot spot and other fields are then found by their offset inside
        // the entry.
        const std::size_t entry = first + static_cast<std::size_t>(type) * sizeof(SCursorPresetEntry);
        const auto at = [entry](std::size_t member) { return static_cast<std::uint16_t>(entry + member); };
        const std::string name = GetCursorTypeName(type);
        SetFieldSecondText(
            ApplyFieldFlags(
                classInfo->AddField(CreateStringField("", name, at(offsetof(SCursorPresetEntry, picture)))),
                kFieldFlagFileName),
            "Cur (*.cur)");
        classInfo->AddField(CreateVec2Field("", name + " HotSpot", at(offsetof(SCursorPresetEntry, hotSpot))));
        classInfo->AddField(
            CreateVec2Field("", name + " Hint Context Offset", at(offsetof(SCursorPresetEntry, hintContextOffset))));
        classInfo->AddField(CreateIntField("", name + " HotSpot Type", at(offsetof(SCursorPresetEntry, hotSpotType))));
    }
    return true;
}

CCursorPreset::~CCursorPreset() { OfferTo(nullptr); }

void CCursorPreset::OfferTo(const std::shared_ptr<CCursorPreset>& preset) const {
    IKyve* core = GetEngineCore();
    const std::shared_ptr<ICursor> cursor = core ? core->GetCursor() : nullptr;
    if (!cursor)
        return;
    if (custom_)
        cursor->RegisterCustomPreset(preset);
    else
        cursor->RegisterPreset(preset);
}

void CCursorPreset::OnCreated(bool createdWhileLoading) {
    CHierarchyObject::OnCreated(createdWhileLoading);
    // While loading, the offer is put off to OnLoaded, because custom_ decides the slot and is
    // itself a registered field.
    if (!createdWhileLoading)
        OfferTo(std::static_pointer_cast<CCursorPreset>(LockSelf()));
}

void CCursorPreset::OnLoaded() {
    CHierarchyObject::OnLoaded();
    OfferTo(std::static_pointer_cast<CCursorPreset>(LockSelf()));
}

} // namespace Velto
