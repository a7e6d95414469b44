#include "game/zoom/sudden_zoom.h"

#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/typed_field.h"
#include "scene/base_scene_2d.h"
#include "scene/scenario.h"

namespace Velto {

VELTO_RTTI_CLASS(CSuddenZoom, CHierarchyObject, "CSuddenZoom", 0);

namespace {

const std::string kOnEnd = "OnEnd";
const std::string kOnScenarioEnd = "OnScenarioEnd";

} // namespace

bool CSuddenZoom::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CSuddenZoom;
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(CreateVec2Field("", "Zooming Point", VELTO_FIELD_OFFSET(C, zoomingPoint))) != nullptr;
    ok = classInfo->AddField(CreateFloatField("", "Magnification", VELTO_FIELD_OFFSET(C, magnification))) != nullptr &&
         ok;
    ok = classInfo->AddField(CreateReferenceField<CScenario>("", "Sudden Zoom Scenario",
                                                             VELTO_FIELD_OFFSET(C, scenario))) != nullptr &&
         ok;
    return classInfo->AddFunction(MakeFunctionDef(kOnScenarioEnd, &C::OnScenarioEnd)) && ok;
}

bool CSuddenZoom::Start() {
    if (active_)
        return false;
    std::shared_ptr<CBaseScene2D> scene;
    for (std::shared_ptr<CHierarchyObject> up = GetParent(); up && !scene; up = up->GetParent())
        scene = DynamicCast<CBaseScene2D>(up);
    const std::shared_ptr<CScenario> timing = scenario.Lock();
    if (!scene || !timing)
        return false;
    timing->ConnectTriggerOnce(kOnEnd, GetSelf(), kOnScenarioEnd, false);
    timing->Play();
    active_ = true;
    scene_ = scene;
    return true;
}

void CSuddenZoom::OnScenarioEnd() {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    if (const std::shared_ptr<CScenario> timing = scenario.Lock())
        timing->DisconnectTrigger(kOnEnd, keepAlive, kOnScenarioEnd);
    active_ = false;
    scene_.reset();
    FireTrigger(kOnEnd);
}

CSuddenZoom::CSuddenZoom() = default;

CSuddenZoom::~CSuddenZoom() = default;

} // namespace Velto
