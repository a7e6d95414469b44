/*
 * Links a texture record to the match-many object above it. Attaching the record adds it to that
 * object's stages, and a later change of its "Texture" field is passed on to the same object. Both
 * paths find the object afresh through GetOwnerObject, so no pointer to it is kept.
 */
#include "minigames/matchmany/mm_texture.h"

#include "minigames/matchmany/mm_common.h"
#include "minigames/matchmany/mm_object.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CMMTexture, CHierarchyObject, "CMMTexture", 0);

bool CMMTexture::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return SetFieldSecondText(ApplyFieldFlags(classInfo->AddField(CreateStringField(
                                                  "", "Texture", VELTO_FIELD_OFFSET(CMMTexture, texture_))),
                                              kFieldFlagFileName),
                              kMMImageFilter) != nullptr;
}

CMMTexture::CMMTexture() = default;
CMMTexture::~CMMTexture() = default;

std::shared_ptr<CMMObject> CMMTexture::GetOwnerObject() const {
    const std::shared_ptr<CHierarchyObject> parent = GetParent();
    const std::shared_ptr<CHierarchyObject> grandparent = parent ? parent->GetParent() : nullptr;
    if (!grandparent)
        return nullptr;
    // The grandparent is tried first, so if both are objects it wins over the parent.
    if (std::shared_ptr<CMMObject> owner = DynamicCast<CMMObject>(grandparent))
        return owner;
    return DynamicCast<CMMObject>(parent);
}

void CMMTexture::SetParent(const std::shared_ptr<CHierarchyObject>& parent) {
    // The base class must set the parent first, because GetOwnerObject walks up from it. A null
    // parent gives no owner, and no stage is added.
    CHierarchyObject::SetParent(parent);
    if (const std::shared_ptr<CMMObject> owner = GetOwnerObject())
        owner->AddTextureStage(DynamicCast<CMMTexture>(GetSelf()));
}

void CMMTexture::OnNotification(const std::shared_ptr<CClassField>& field) {
    CHierarchyObject::OnNotification(field);
    // Other fields don't affect the object's look, so they stop here.
    if (!field || field->GetName() != "Texture")
        return;
    if (const std::shared_ptr<CMMObject> owner = GetOwnerObject())
        owner->OnTextureStageChanged(DynamicCast<CMMTexture>(GetSelf()));
}

} // namespace Velto
