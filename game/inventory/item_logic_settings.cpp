/*
 * Keeps a single pointer to the settings object whose OnCreated ran last and answers the drop
 * question from it. OnCreated sets the pointer, while Destroy and the destructor clear it if it
 * still points at the object that goes.
 */
#include "game/inventory/item_logic_settings.h"

#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CItemLogicSettings, CHierarchyObject, "CItemLogicSettings", 2);

namespace {

// Main thread only; not owning.
CItemLogicSettings*& Current() {
    static CItemLogicSettings* current = nullptr;
    return current;
}

} // namespace

bool CItemLogicSettings::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    return classInfo->AddField(CreateBoolField("", "Drop Item On Wrong Move",
                                               VELTO_FIELD_OFFSET(CItemLogicSettings, dropItemOnWrongMove))) !=
           nullptr;
}

CItemLogicSettings::CItemLogicSettings() = default;

CItemLogicSettings::~CItemLogicSettings() {
    // An object that goes without Destroy must not stay current.
    if (Current() == this)
        Current() = nullptr;
}

bool CItemLogicSettings::IsDropItemOnWrongMove() {
    const CItemLogicSettings* current = Current();
    return current != nullptr && current->dropItemOnWrongMove;
}

CItemLogicSettings* CItemLogicSettings::GetCurrent() { return Current(); }

void CItemLogicSettings::OnCreated(bool createdWhileLoading) {
    CHierarchyObject::OnCreated(createdWhileLoading);
    Current() = this;
}

void CItemLogicSettings::Destroy() {
    CHierarchyObject::Destroy();
    // A replaced object leaves the pointer alone: with A created and then B, destroying A keeps B
    // current. Destroying B leaves none, not A, and the switch then reads false.
    if (Current() == this)
        Current() = nullptr;
}

} // namespace Velto
