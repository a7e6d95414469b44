/*
 * Registers CZoomGroup as a CHierarchyObject and exposes its one stored value, the hierarchy file
 * name, as a described property flagged as a file name. Registration succeeds only when the last
 * call of the nested chain gives back a field.
 */
#include "game/zoom/zoom_group.h"

#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CZoomGroup, CHierarchyObject, "CZoomGroup", 0);

bool CZoomGroup::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return SetFieldSecondText(
               SetFieldDescription(ApplyFieldFlags(classInfo->AddField(CreateStringField(
                                                       "", "Filename", VELTO_FIELD_OFFSET(CZoomGroup, fileName_))),
                                                   kFieldFlagFileName),
                                   "Hierarchy filename."),
               "KYVE map (*.kyvemap)") != nullptr;
}

CZoomGroup::CZoomGroup() = default;

CZoomGroup::~CZoomGroup() = default;

} // namespace Velto
