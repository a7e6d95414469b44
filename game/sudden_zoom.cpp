/*
 * Registers a point, a magnification and a scenario reference as editable fields of a hierarchy
 * object, and adds no behaviour of its own here.
 */
#include "game/sudden_zoom.h"

#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "scene/scenario.h"

namespace Velto {

VELTO_RTTI_CLASS(CSuddenZoom, CHierarchyObject, "CSuddenZoom", 0);

bool CSuddenZoom::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CSuddenZoom;
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(CreateVec2Field("", "Zooming Point", VELTO_FIELD_OFFSET(C, zoomingPoint))) != nullptr;
    // AddField stands before ok in the expression, so a field is still added after an earlier one
    // has failed, and the result reports any failure.
    ok = classInfo->AddField(CreateFloatField("", "Magnification", VELTO_FIELD_OFFSET(C, magnification))) != nullptr &&
         ok;
    return classInfo->AddField(CreateReferenceField<CScenario>("", "Sudden Zoom Scenario",
                                                               VELTO_FIELD_OFFSET(C, scenario))) != nullptr &&
           ok;
}

CSuddenZoom::CSuddenZoom() = default;

CSuddenZoom::~CSuddenZoom() = default;

} // namespace Velto
