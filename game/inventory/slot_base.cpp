/*
 * Keeps a slot listed with the nearest inventory bar above it and shows a picture through a child
 * panel. SetParent and Destroy share ownerBar_, a weak reference, so a slot never keeps its bar
 * alive. OnEnter makes the panel if there is none; SetDisplayTexture needs it and without it only
 * wakes the update.
 */
#include "game/inventory/slot_base.h"

#include "game/inventory/inventory_base.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CSlotBase, CMovablePanel, "CSlotBase", 0);

bool CSlotBase::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return classInfo->AddField(
               CreateReferenceField<CPanel>("", "m_DisplayPanel", VELTO_FIELD_OFFSET(CSlotBase, displayPanel_))) !=
           nullptr;
}

CSlotBase::CSlotBase() = default;

CSlotBase::~CSlotBase() = default;

void CSlotBase::SetParent(const std::shared_ptr<CHierarchyObject>& parent) {
    const auto self = std::static_pointer_cast<CSlotBase>(GetSelf());
    if (const std::shared_ptr<CInventoryBase> bar = ownerBar_.lock())
        bar->RemoveSlot(self);
    // Cleared before the walk below, so a slot moved under a parent with no bar, or under null,
    // ends up with none.
    ownerBar_.reset();
    CMovablePanel::SetParent(parent);
    // The parent itself is tried first, then what stands above it, and the first bar found ends
    // the search.
    for (std::shared_ptr<CHierarchyObject> ancestor = parent; ancestor; ancestor = ancestor->GetParent()) {
        if (std::shared_ptr<CInventoryBase> bar = DynamicCast<CInventoryBase>(ancestor)) {
            ownerBar_ = bar;
            bar->AddSlot(self);
            return;
        }
    }
}

void CSlotBase::Destroy() {
    if (const std::shared_ptr<CInventoryBase> bar = ownerBar_.lock())
        bar->RemoveSlot(std::static_pointer_cast<CSlotBase>(GetSelf()));
    ownerBar_.reset();
    CMovablePanel::Destroy();
}

void CSlotBase::OnEnter() {
    CMovablePanel::OnEnter();
    CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy == nullptr || hierarchy->IsEditorMode() || displayPanel_.Lock())
        return;
    const std::shared_ptr<CPanel> panel =
        DynamicCast<CPanel>(hierarchy->NewObject(kDisplayPanelName, "CPanel", GetSelf()));
    if (!panel)
        return;
    displayPanel_ = panel;
    panel->SetWidth(GetWidth());
    panel->SetHeight(GetHeight());
    panel->SetNoInput(true);
    // Half the size puts the pivot in the middle: a slot of 80 by 60 gets (40, 30).
    panel->SetPivot({GetWidth() * 0.5f, GetHeight() * 0.5f});
    panel->SetPosition({0.0f, 0.0f});
    if (const std::shared_ptr<IProperty> property = panel->FindProperty("Alpha Blend Mode", ""))
        property->SetUInt(1);
}

void CSlotBase::SetDisplayTexture(const std::string& name) {
    // A subclass's update may decide what the panel shows after this.
    WakeUpdate();
    const std::shared_ptr<CPanel> panel = displayPanel_.Lock();
    if (!panel)
        return;
    if (name.empty()) {
        panel->SetVisible(false);
        panel->SetTexture(name);
        return;
    }
    // The texture must be set before the fit, and the fit done before the pivot, which halves the
    // new size: a 64 by 48 texture gives (32, 24).
    panel->SetTexture(name);
    panel->FitSizeToTexture();
    panel->SetVisible(true);
    panel->SetPivot({panel->GetWidth() * 0.5f, panel->GetHeight() * 0.5f});
    panel->SetPosition({0.0f, 0.0f});
}

} // namespace Velto
