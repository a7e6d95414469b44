#include "game/items2/item_v2_widget.h"

#include "game/items2/item_v2_appearance.h"
#include "game/items2/item_v2_def.h"
#include "game/items2/item_v2_instance.h"
#include "game/items2/item_v2_owner.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

#include <algorithm>

namespace Velto {

VELTO_RTTI_CLASS(CItemV2Widget, CWidget, "CItemV2Widget", 8);

std::shared_ptr<CItemV2Appearance> CloneAppearanceTemplate(const std::shared_ptr<CItemV2Appearance>& appearanceTemplate,
                                                           const std::shared_ptr<CHierarchyObject>& parent) {
    if (!appearanceTemplate || !parent)
        return nullptr;
    CHierarchy* hierarchy = appearanceTemplate->GetOwningHierarchy();
    if (hierarchy == nullptr)
        return nullptr;
    return DynamicCast<CItemV2Appearance>(hierarchy->CloneObject(appearanceTemplate, parent));
}

bool CItemV2Widget::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CItemV2Widget;
    CClassTypeInfo::BeginGroup("");
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field) {
        ok = ApplyFieldFlags(classInfo->AddField(field), kFieldFlagReported) != nullptr && ok;
    };
    add(CreateReferenceField<CItemV2Instance>("", "Instance", VELTO_FIELD_OFFSET(C, instance)));
    add(CreateReferenceField<CItemV2Appearance>("", "Appearance", VELTO_FIELD_OFFSET(C, appearance)));
    add(CreateIntField("", "Selected Appearance", VELTO_FIELD_OFFSET(C, selectedAppearance)));
    add(CreateBoolField("", "Allow Drag", VELTO_FIELD_OFFSET(C, allowDrag)));
    add(CreateBoolField("", "Allow Grab", VELTO_FIELD_OFFSET(C, allowGrab)));
    add(CreateBoolField("", "Allow Click", VELTO_FIELD_OFFSET(C, allowClick)));
    add(CreateBoolField("", "Appearance Visible", VELTO_FIELD_OFFSET(C, appearanceVisible)));
    return ok;
}

std::shared_ptr<CItemV2Appearance> CItemV2Widget::GetAppearance() const { return appearance.Lock(); }
std::shared_ptr<CItemV2Instance> CItemV2Widget::GetInstance() const { return instance.Lock(); }

std::shared_ptr<CItemV2Owner> CItemV2Widget::GetOwner() const {
    const std::shared_ptr<CItemV2Instance> shown = GetInstance();
    return shown ? shown->GetItemOwner() : nullptr;
}

std::shared_ptr<CHierarchyObject> CItemV2Widget::GetHintTarget() const {
    const std::shared_ptr<CItemV2Appearance> shown = GetAppearance();
    if (!shown)
        return GetSelf();
    return shown->GetHintTarget();
}

void CItemV2Widget::TakeAppearance(const std::shared_ptr<CItemV2Appearance>& appearanceTemplate, std::int32_t state) {
    const std::shared_ptr<CItemV2Appearance> clone = CloneAppearanceTemplate(appearanceTemplate, GetSelf());
    appearance = clone;
    selectedAppearance = state;
    if (!clone)
        return;
    clone->SetPosition({0.0f, 0.0f});
    clone->SetVisible(appearanceVisible && !hiddenWhileMoving_);
    FitAppearance();
}

bool CItemV2Widget::BindInstance(const std::shared_ptr<CItemV2Instance>& newInstance) {
    if (!newInstance)
        return false;
    UnbindInstance();
    instance = newInstance;
    if (const std::shared_ptr<CItemV2Def> definition = newInstance->GetItemDef())
        if (const std::shared_ptr<CItemV2Appearance> appearanceTemplate = definition->GetDefaultAppearance())
            TakeAppearance(appearanceTemplate, 0);
    return true;
}

bool CItemV2Widget::SetAppearanceState(std::int32_t state) {
    const std::shared_ptr<CItemV2Instance> shown = GetInstance();
    if (!shown)
        return false;
    if (state == selectedAppearance) {
        FitAppearance();
        return true;
    }
    const std::shared_ptr<CItemV2Def> definition = shown->GetItemDef();
    const std::shared_ptr<CItemV2Appearance> appearanceTemplate =
        definition ? definition->GetAppearanceForState(state) : nullptr;
    if (!appearanceTemplate)
        return false;
    DestroyAppearance();
    TakeAppearance(appearanceTemplate, state);
    return true;
}

bool CItemV2Widget::RefreshAppearance() {
    const std::shared_ptr<CItemV2Instance> shown = GetInstance();
    const std::shared_ptr<CItemV2Def> definition = shown ? shown->GetItemDef() : nullptr;
    if (!definition)
        return false;
    std::int32_t state = selectedAppearance;
    std::shared_ptr<CItemV2Appearance> appearanceTemplate = definition->GetAppearanceForState(state);
    if (!appearanceTemplate) {
        state = 0;
        selectedAppearance = 0;
        appearanceTemplate = definition->GetAppearanceForState(state);
    }
    if (!appearanceTemplate)
        return false;
    DestroyAppearance();
    TakeAppearance(appearanceTemplate, state);
    return true;
}

void CItemV2Widget::FlyIntoOwner() {
    const std::shared_ptr<CItemV2Owner> owner = GetOwner();
    if (!owner)
        return;
    const auto self = std::static_pointer_cast<CItemV2Widget>(GetSelf());
    owner->NotifyItemWidgetAnimationStart(self);
    owner->NotifyItemWidgetAnimationEnd(self);
}

void CItemV2Widget::SetAppearanceVisible(bool visible) {
    appearanceVisible = visible;
    if (const std::shared_ptr<CItemV2Appearance> shown = GetAppearance())
        shown->SetVisible(appearanceVisible && !hiddenWhileMoving_);
}

void CItemV2Widget::FitAppearance() {
    const std::shared_ptr<CItemV2Appearance> shown = GetAppearance();
    if (!shown)
        return;
    float sx = shown->GetWidth() != 0.0f ? GetWidth() / shown->GetWidth() : 1.0f;
    float sy = shown->GetHeight() != 0.0f ? GetHeight() / shown->GetHeight() : 1.0f;
    const std::shared_ptr<CItemV2Instance> item = GetInstance();
    const std::shared_ptr<CItemV2Def> definition = item ? item->GetItemDef() : nullptr;
    if (definition && definition->IsFixedAspectRatio()) {
        sx = std::min(sx, sy);
        sy = sx;
    }
    shown->SetScale({sx, sy});
    shown->SetPosition({0.0f, 0.0f});
}

void CItemV2Widget::UnbindInstance() {
    instance = std::shared_ptr<CItemV2Instance>();
    DestroyAppearance();
}

void CItemV2Widget::DestroyAppearance() {
    if (const std::shared_ptr<CItemV2Appearance> shown = GetAppearance())
        if (CHierarchy* hierarchy = shown->GetOwningHierarchy())
            hierarchy->DeleteObject(shown);
    appearance = std::shared_ptr<CItemV2Appearance>();
    selectedAppearance = 0;
}

bool CItemV2Widget::ContainsPoint(const vec2& worldPoint) const {
    if (!CWidget::ContainsPoint(worldPoint))
        return false;
    const std::shared_ptr<CItemV2Appearance> shown = GetAppearance();
    if (shown && !shown->GetHitmapFile().empty())
        return shown->HitTestPoint(worldPoint);
    return true;
}

void CItemV2Widget::OnCreated(bool createdWhileLoading) {
    CWidget::OnCreated(createdWhileLoading);
    if (!createdWhileLoading)
        SetPivotInCenter(true);
}

void CItemV2Widget::OnNotification(const std::shared_ptr<CClassField>& field) {
    CWidget::OnNotification(field);
    if (field && (field->GetName() == "Width" || field->GetName() == "Height"))
        FitAppearance();
}

void CItemV2Widget::SetActiveAreaOffset(const vec2& offset) {
    CWidget::SetActiveAreaOffset(offset);
    FitAppearance();
}

} // namespace Velto
