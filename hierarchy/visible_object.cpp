#include "hierarchy/visible_object.h"

#include "reflection/class_field.h"
#include "reflection/class_type_info.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"

#include <utility>

namespace Velto {

VELTO_RTTI_CLASS(CVisibleObject, CHierarchyObject, "CVisibleObject", 4);

bool CVisibleObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("|General|Graphics");
    SetFieldDescription(
        classInfo->AddField(CreateFlagField("", "Visible", VELTO_FIELD_OFFSET(CVisibleObject, objectFlags_), kVisible)),
        "This flag must be enabled for the object to be visible.");
    CClassTypeInfo::BeginGroup("");
    classInfo->AddFunction(MakeFunctionDef("Show", &CVisibleObject::Show, kFunctionKindConsole));
    classInfo->AddFunction(MakeFunctionDef("Hide", &CVisibleObject::Hide, kFunctionKindConsole));
    classInfo->AddFunction(MakeFunctionDef("IsVisible", &CVisibleObject::IsVisible, kFunctionKindConsole));
    classInfo->AddFunction(MakeFunctionDef("IsVisibleLocal", &CVisibleObject::IsVisibleLocal, kFunctionKindConsole));
    classInfo->AddTrigger(CreateVoidTriggerDef("OnShow"));
    classInfo->AddTrigger(CreateVoidTriggerDef("OnHide"));
    return true;
}

CVisibleObject::CVisibleObject() {
    SetSelfAsVisibleObject(this);
    MarkPlainVisibility<CVisibleObject>();
    objectFlags_ |= kVisible;
}

void CVisibleObject::UpdateGfxVisibility() {}

void CVisibleObject::PostFieldNotification(const char* fieldName) {
    if (const std::shared_ptr<CClassField> field = GetClassTypeInfo()->FindField(fieldName))
        PostNotification(field);
}

void CVisibleObject::ChangeVisibleFlag(bool visible) {
    if (IsVisibleLocal() == visible)
        return;
    if (visible)
        objectFlags_ |= kVisible;
    else
        objectFlags_ &= ~kVisible;
    PostFieldNotification("Visible");
    FireTrigger(visible ? "OnShow" : "OnHide");
}

void CVisibleObject::Show(const SEventCallInfo&) { ChangeVisibleFlag(true); }
void CVisibleObject::ShowNow() { ChangeVisibleFlag(true); }
void CVisibleObject::Hide() { ChangeVisibleFlag(false); }

bool CVisibleObject::IsVisible() const {
    if (!IsVisibleLocal())
        return false;
    for (const CHierarchyObject* up = GetParentObject(); up != nullptr; up = up->GetParentObject()) {
        if (const CVisibleObject* visible = up->AsVisibleObject())
            return visible->IsVisible();
    }
    return true;
}

void CVisibleObject::SetParent(const std::shared_ptr<CHierarchyObject>& parent) {
    CHierarchyObject::SetParent(parent);
    UpdateGfxVisibility();
}

void CVisibleObject::OnAncestorChanged(const std::shared_ptr<CHierarchyObject>&, std::int32_t) {
    UpdateGfxVisibility();
}

void CVisibleObject::OnLoaded() { UpdateGfxVisibility(); }

void CVisibleObject::OnNotification(const std::shared_ptr<CClassField>& field) {
    if (!field || field->GetName() != "Visible")
        return;
    UpdateGfxVisibility();
    UpdateSubtreeVisibility();
}

namespace {

// Plain objects are passed through; their visible descendants still count.
void CollectVisibleBelow(const CHierarchyObject& object, std::vector<std::shared_ptr<CHierarchyObject>>& list) {
    for (CHierarchyObject* child : object.GetChildren()) {
        if (CVisibleObject* visible = child->AsVisibleObject())
            visible->CollectVisibleSubtree(list);
        else
            CollectVisibleBelow(*child, list);
    }
}

} // namespace

void CVisibleObject::CollectVisibleSubtree(std::vector<std::shared_ptr<CHierarchyObject>>& list) {
    if (IsKindOf(StaticClassInfo().get()))
        list.push_back(GetSelf());
    CollectVisibleBelow(*this, list);
}

void CVisibleObject::UpdateSubtreeVisibility() {
    // Every hide and show walks here (a fade's end among them): the list's memory is kept per
    // thread, so a warm frame allocates nothing. A nested walk takes a list of its own.
    thread_local std::vector<std::shared_ptr<CHierarchyObject>> spareList;
    std::vector<std::shared_ptr<CHierarchyObject>> list = std::exchange(spareList, {});
    CollectVisibleSubtree(list);
    for (const auto& object : list) {
        if (CVisibleObject* visible = object ? object->AsVisibleObject() : nullptr)
            visible->UpdateGfxVisibility();
    }
    list.clear();
    if (list.capacity() > spareList.capacity())
        spareList = std::move(list);
}

} // namespace Velto
