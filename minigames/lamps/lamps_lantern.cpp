/*
 * Passes a lantern's gestures on to its minigame and changes the lantern's look and place when
 * told to. Each gesture method runs the base class first and then calls the owner found by
 * GetOwner. The start calls name the lantern, while the end and cancel calls name none, because
 * the owner remembers which one it holds. Without an owner the gesture stops at the base class.
 */
#include "minigames/lamps/lamps_lantern.h"

#include "core/kyve_interface.h"
#include "core/porting_manager_interface.h"
#include "input/gesture_event_info.h"
#include "minigames/framework/minigames_objects_library.h"
#include "minigames/lamps/lamps_minigame.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scene/scenario.h"
#include "scene/scenario_ref.h"

namespace Velto {

VELTO_RTTI_CLASS(CLampsLantern, CMinigameObject, "CLampsLantern", 0);

bool CLampsLantern::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CLampsLantern;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, const char* description, std::uint32_t flags) {
        std::shared_ptr<CClassField> added = classInfo->AddField(field);
        // An empty description or zero flags skip their step. A null from a step that did run
        // makes the result false, while the remaining fields are still added.
        if (added && *description != '\0')
            added = SetFieldDescription(added, description);
        if (added && flags != 0)
            added = ApplyFieldFlags(added, flags);
        ok = added != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateScenarioRefField("", "Light On", VELTO_FIELD_OFFSET(C, lightOn_)), "Select Scenario that dims the Lantern",
        0);
    add(CreateScenarioRefField("", "Light Off", VELTO_FIELD_OFFSET(C, lightOff_)),
        "Select Scenario that lights the Lantern", 0);
    // These three fields are what the minigame's RestoreBoard reads to occupy and light the board
    // again, so they have to be registered along with the scenarios.
    add(CreateBoolField("", "on_map", VELTO_FIELD_OFFSET(C, onMap_)), "", kFieldFlagReported);
    add(CreateIntField("", "arrx", VELTO_FIELD_OFFSET(C, arrX_)), "", kFieldFlagReported);
    add(CreateIntField("", "arry", VELTO_FIELD_OFFSET(C, arrY_)), "", kFieldFlagReported);
    return ok;
}

CLampsLantern::CLampsLantern() = default;
CLampsLantern::~CLampsLantern() = default;

// The offset is written before the base call so that the base starts the drag with it. Without a
// core or a porting manager, info keeps the offset it came with.
void CLampsLantern::DragStart(SDragGestureEventInfo& info) {
    if (IKyve* core = GetMinigamesOrEngineCore())
        if (const std::shared_ptr<IPortingManager> porting = core->GetPortingManager())
            info.offset = porting->GetDragOffset();
    CMinigameObject::DragStart(info);
    if (const std::shared_ptr<CLampsMinigame> owner = GetOwner())
        owner->OnLanternDragStart(DynamicCast<CLampsLantern>(GetSelf()));
}

void CLampsLantern::DragEnd(SDragGestureEventInfo& info) {
    CMinigameObject::DragEnd(info);
    if (const std::shared_ptr<CLampsMinigame> owner = GetOwner())
        owner->OnLanternDragEnd();
}

void CLampsLantern::DragCancel(SDragGestureEventInfo& info) {
    CMinigameObject::DragCancel(info);
    if (const std::shared_ptr<CLampsMinigame> owner = GetOwner())
        owner->OnLanternDragCancel();
}

void CLampsLantern::GrabStart(SGrabGestureEventInfo& info) {
    CMinigameObject::GrabStart(info);
    if (const std::shared_ptr<CLampsMinigame> owner = GetOwner())
        owner->OnLanternGrabStart(DynamicCast<CLampsLantern>(GetSelf()));
}

void CLampsLantern::GrabEnd(SGrabGestureEventInfo& info) {
    CMinigameObject::GrabEnd(info);
    if (const std::shared_ptr<CLampsMinigame> owner = GetOwner())
        owner->OnLanternGrabEnd();
}

void CLampsLantern::GrabCancel(SGrabGestureEventInfo& info) {
    CMinigameObject::GrabCancel(info);
    if (const std::shared_ptr<CLampsMinigame> owner = GetOwner())
        owner->OnLanternGrabCancel();
}

bool CLampsLantern::IsVisibleWithTexture() const { return IsVisible(); }

// The owner is held weakly, so lantern and minigame do not keep each other alive. Null means that
// neither a stored owner nor a suitable parent exists.
std::shared_ptr<CLampsMinigame> CLampsLantern::GetOwner() {
    if (std::shared_ptr<CLampsMinigame> owner = owner_.lock())
        return owner;
    std::shared_ptr<CLampsMinigame> parent = DynamicCast<CLampsMinigame>(GetParent());
    if (parent)
        owner_ = parent;
    return parent;
}

void CLampsLantern::SetOwner(const std::shared_ptr<CLampsMinigame>& owner) { owner_ = owner; }

void CLampsLantern::SetReturnPosition(float x, float y) { returnPosition_ = {x, y}; }

void CLampsLantern::SetLightScenarios(const std::shared_ptr<CScenario>& on, const std::shared_ptr<CScenario>& off) {
    lightOn_ = on;
    lightOff_ = off;
}

// The owner can veto the scenario, but a lantern without an owner still plays it.
void CLampsLantern::SetLit(bool lit) {
    if (const std::shared_ptr<CLampsMinigame> owner = GetOwner())
        if (!owner->IsInteractive() || owner->IsLoading())
            return;
    if (const std::shared_ptr<CScenario> scenario = ResolveScenarioRef(lit ? lightOn_ : lightOff_))
        scenario->Play();
}

// Alpha 0 hides the lantern's own picture, since the compartment widget shows it there. The cell
// numbers keep their old values and mean nothing while onMap_ is false.
void CLampsLantern::ReturnToCompartment() {
    SetLit(false);
    SetPosition(returnPosition_);
    SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    onMap_ = false;
}

} // namespace Velto
