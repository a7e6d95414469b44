#include "scene/action.h"

#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CAction, CActionKey, "CAction", 0);

bool CAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
    SetFieldDescription(info->AddField(CreateFloatField("", "Duration", VELTO_FIELD_OFFSET(CAction, duration_))),
                        "Duration of the action.");
    SetFieldDescription(
        info->AddField(CreateFloatField("", "Time Offset", VELTO_FIELD_OFFSET(CAction, timeOffset_))),
        "Delay of the action in relation to the start of the scenario.");
    return true;
}

} // namespace Velto
