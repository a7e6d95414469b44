/*
 * Keeps the colour's name as a reflected field and, when told that this field has changed, hands
 * the name to the base class to take up the colour.
 */
#include "minigames/colours/mix_colors_source.h"

#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CMixColorsMGColorSource, CMixColorsMGObject, "CMixColorsMGColorSource", 0);

bool CMixColorsMGColorSource::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CMixColorsMGColorSource;
    CClassTypeInfo::BeginGroup("");
    return ApplyFieldFlags(classInfo->AddField(CreateStringField("", "Color Name", VELTO_FIELD_OFFSET(C, colorName_))),
                           kFieldFlag40) != nullptr;
}

CMixColorsMGColorSource::CMixColorsMGColorSource() { compareSkip_ = 0; }
CMixColorsMGColorSource::~CMixColorsMGColorSource() = default;

void CMixColorsMGColorSource::OnNotification(const std::shared_ptr<CClassField>& field) {
    CMixColorsMGObject::OnNotification(field);
    // Matched by the field's display name, so a new name in RegisterMembers has to be repeated
    // here, or edits no longer change the colour.
    if (field && field->GetName() == "Color Name")
        AssignColor(colorName_);
}

} // namespace Velto
