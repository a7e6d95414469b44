/*
 * Registers the two stored values of a colour-list entry, which CMixColorsMinigame::GetColorByName
 * compares by name to find the colour to show.
 */
#include "minigames/colours/mix_colors_color_descriptor.h"

#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CMixColorsMGColorDescriptor, CHierarchyObject, "CMixColorsMGColorDescriptor", 0);

bool CMixColorsMGColorDescriptor::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CMixColorsMGColorDescriptor;
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(CreateStringField("", "Name", VELTO_FIELD_OFFSET(C, name_))) != nullptr;
    // AddField stands left of ok, so the colour field is still registered after the name field
    // failed, while the result stays false.
    ok = classInfo->AddField(CreateColorField("", "Color", VELTO_FIELD_OFFSET(C, color_))) != nullptr && ok;
    return ok;
}

CMixColorsMGColorDescriptor::CMixColorsMGColorDescriptor() = default;
CMixColorsMGColorDescriptor::~CMixColorsMGColorDescriptor() = default;

} // namespace Velto
