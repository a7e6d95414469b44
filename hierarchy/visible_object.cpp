#include "hierarchy/visible_object.h"

#include "reflection/class_field.h"
#include "reflection/class_type_info.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_system.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"

#include <array>
#include <cstdint>
#include <utility>

namespace Velto {

VELTO_RTTI_CLASS(CVisibleObject, CHierarchyObject, "CVisibleObject", 4);

bool CVisibleObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("|General|Graphics");
    SetFieldDescription(
        classInfo->AddField(
            MarkHitDataField(CreateFlagField("", "Visible", VELTO_FIELD_OFFSET(CVisibleObject, objectFlags_), kVisible))),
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

namespace {

// The field a class has under a name given as a literal: fades and flights post "Color" or
// "Position" every frame. Kept per thread while the class map stays; only found fields.
struct SPostedField {
    const CClassTypeInfo* classInfo = nullptr;
    const char* name = nullptr;
    std::uint64_t generation = 0;
    std::shared_ptr<CClassField> field;
};

std::shared_ptr<CClassField> FindPostedField(const CClassTypeInfo& classInfo, const char* fieldName) {
    thread_local std::array<SPostedField, 16> slots;
    const auto key = reinterpret_cast<std::uintptr_t>(&classInfo) ^ (reinterpret_cast<std::uintptr_t>(fieldName) >> 3);
    SPostedField& slot = slots[(key ^ (key >> 7)) % slots.size()];
    const std::uint64_t generation = GetClassMapGeneration();
    if (slot.classInfo == &classInfo && slot.name == fieldName && slot.generation == generation)
        return slot.field;
    std::shared_ptr<CClassField> field = classInfo.FindField(fieldName);
    if (field) {
        slot.classInfo = &classInfo;
        slot.name = fieldName;
        slot.generation = generation;
        slot.field = field;
    }
    return field;
}

} // namespace

void CVisibleObject::PostFieldNotification(const char* fieldName) {
    // A copy: the notification may post others that take the slot.
    if (const std::shared_ptr<CClassField> field = FindPostedField(*GetClassTypeInfo(), fieldName))
        PostNotification(field);
}

void CVisibleObject::ChangeVisibleFlag(bool visible) {
    if (IsVisibleLocal() == visible)
        return;
    if (visible)
        objectFlags_ |= kVisible;
    else
        objectFlags_ &= ~kVisible;
    NoteHitDataChanged();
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
