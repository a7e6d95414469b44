/*
 * Holds a scene's camera on one point for as long as a scenario plays. Start looks up the
 * enclosing 2D scene, hooks the scenario's end, records the camera and switches the cursor layer
 * and widget filter. Update then reapplies the zoom from the current field values, and
 * OnScenarioEnd undoes it all and reports the end to this object's own listeners. active_ and
 * scene_ link the three steps; the scene is held weakly, so a zoom does not keep it alive.
 */
#include "game/zoom/sudden_zoom.h"

#include "game/project/project.h"
#include "hierarchy/hierarchy.h"
#include "input/active_widgets_filter.h"
#include "input/core_services.h"
#include "input/cursor.h"
#include "input/widgets_input_manager.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/typed_field.h"
#include "scene/base_scene_2d.h"
#include "scene/scenario.h"
#include "scene/wide_scene_2d.h"
#include "scripting/action_logic.h"

namespace Velto {

VELTO_RTTI_CLASS(CSuddenZoom, CHierarchyObject, "CSuddenZoom", 0);

namespace {

// Used in two roles: the scenario's trigger that Start listens to, and this object's own trigger
// and event group.
const std::string kOnEnd = "OnEnd";
const std::string kOnScenarioEnd = "OnScenarioEnd";

} // namespace

bool CSuddenZoom::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CSuddenZoom;
    CClassTypeInfo::BeginGroup("");
    // Each later call stands before "&& ok", so a failed field does not stop the remaining ones
    // from being registered.
    bool ok = classInfo->AddField(CreateVec2Field("", "Zooming Point", VELTO_FIELD_OFFSET(C, zoomingPoint))) != nullptr;
    ok = classInfo->AddField(CreateFloatField("", "Magnification", VELTO_FIELD_OFFSET(C, magnification))) != nullptr &&
         ok;
    ok = classInfo->AddField(CreateReferenceField<CScenario>("", "Sudden Zoom Scenario",
                                                             VELTO_FIELD_OFFSET(C, scenario))) != nullptr &&
         ok;
    ok = classInfo->AddFunction(MakeFunctionDef(kOnScenarioEnd, &C::OnScenarioEnd)) && ok;
    return AddActionGroupField(classInfo, "Events", kOnEnd.c_str()) != nullptr && ok;
}

bool CSuddenZoom::Start() {
    if (active_)
        return false;
    // The walk begins at the parent and stops at the nearest ancestor that casts to a 2D scene.
    std::shared_ptr<CBaseScene2D> scene;
    for (std::shared_ptr<CHierarchyObject> up = GetParent(); up && !scene; up = up->GetParent())
        scene = DynamicCast<CBaseScene2D>(up);
    const std::shared_ptr<CScenario> timing = scenario.Lock();
    // Nothing has been changed up to here, so a refused start leaves nothing to undo.
    if (!scene || !timing)
        return false;
    // The handler is given by its registered name, so it must match the one in RegisterMembers.
    timing->ConnectTriggerOnce(kOnEnd, GetSelf(), kOnScenarioEnd, false);
    timing->Play();
    // Read while active_ is still false and Update does not zoom yet, so these are the values to
    // return to.
    savedCameraPosition_ = scene->GetCameraPosition();
    savedCameraSize_ = scene->GetCameraSize();
    active_ = true;
    scene_ = scene;
    if (const std::shared_ptr<ICursor> cursor = GetCoreCursor())
        cursor->SetLayerVisible(kCursorLayer, false);
    if (const std::shared_ptr<IWidgetsInputManager> manager = GetEngineWidgetsInputManager())
        manager->GetFilter().AddAllowedClass("CWidget", kFilterEntry);
    return true;
}

void CSuddenZoom::Update(float seconds) {
    CHierarchyObject::Update(seconds);
    const std::shared_ptr<CBaseScene2D> scene = scene_.lock();
    if (!active_ || !scene)
        return;
    vec2 offset{};
    if (DynamicCast<CWideScene2D>(scene)) {
        // A wide scene shown in its 4:3 form is drawn 128 units further right.
        const CHierarchy* own = GetOwningHierarchy();
        const std::shared_ptr<CHierarchyObject> owner = own != nullptr ? own->GetOwner() : nullptr;
        const std::shared_ptr<CProject> project = DynamicCast<CProject>(owner);
        // Both the project and the device must be wide. An owner that is not a project counts as
        // not wide and gets the shift; without an owner there is none. A point at (500, 300) then
        // becomes (372, 300).
        const bool wide = project && project->IsWidescreenProject() && CProject::IsWideScreenDevice();
        if (owner && !wide)
            offset = {-128.0f, 0.0f};
    }
    scene->ZoomAtPoint({zoomingPoint.x + offset.x, zoomingPoint.y + offset.y}, 0.0f, {magnification, magnification},
                       false);
}

void CSuddenZoom::OnScenarioEnd() {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    if (const std::shared_ptr<CScenario> timing = scenario.Lock())
        timing->DisconnectTrigger(kOnEnd, keepAlive, kOnScenarioEnd);
    // The camera is restored only for an active zoom whose scene still exists; the cursor layer
    // and filter entry are released in either case.
    if (const std::shared_ptr<CBaseScene2D> scene = scene_.lock(); scene && active_) {
        scene->SetCameraPosition(savedCameraPosition_);
        scene->SetCameraSize(savedCameraSize_);
    }
    if (const std::shared_ptr<ICursor> cursor = GetCoreCursor())
        cursor->RemoveLayer(kCursorLayer);
    if (const std::shared_ptr<IWidgetsInputManager> manager = GetEngineWidgetsInputManager())
        manager->GetFilter().ClearEntry(kFilterEntry);
    // Cleared before the trigger and the actions run, so that an "OnEnd" action can call Start
    // again without being refused by active_.
    active_ = false;
    scene_.reset();
    FireTrigger(kOnEnd);
    RunEventActions(kOnEnd);
}

CSuddenZoom::CSuddenZoom() = default;

CSuddenZoom::~CSuddenZoom() = default;

} // namespace Velto
