/*
 * Runs the zoom actions: one animates a scale itself, one starts another object's effect, and one
 * counts a close-up down. The animation is armed by Execute and carried on by Update, which share
 * the running flag and the elapsed time. The count-down and its probe look up the close-up through
 * the same helper, so both act on the same object as long as the hierarchy and the target stay as
 * they are.
 */
#include "scripting/zoom_effect_actions.h"

#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "scene/object_2d_ref.h"
#include "scripting/targets/effects.h"
#include "scripting/targets/zooms.h"

#include <algorithm>

namespace Velto {

VELTO_RTTI_CLASS(CSuddenZoomAction, CActionLogic, "CSuddenZoomAction", 0);
VELTO_RTTI_CLASS(CStartSuddenZoomAction, CActionLogic, "CStartSuddenZoomAction", 0);
VELTO_RTTI_CLASS(CDecZoomCounterAction, CActionLogic, "CDecZoomCounterAction", 0);

namespace {

constexpr const char* kOnExpired = "OnExpired";

// AddField runs before the earlier result is looked at, so one refused field does not keep the
// later ones from being registered.
bool AddZoomField(const std::shared_ptr<CClassTypeInfo>& classInfo, bool ok, const std::shared_ptr<CClassField>& field) {
    return classInfo->AddField(field) != nullptr && ok;
}

// The close-up an action counts down: its zoom content, else its full-screen zoom logic.
struct SCloseUp {
    // Owns the object behind the raw pointer below, which may be used only while this struct
    // lives.
    std::shared_ptr<CHierarchyObject> keepAlive;
    IZoomContentTarget* content = nullptr;
    IFullscreenZoomLogicTarget* logic = nullptr;
};

// Tries the zoom content first. If that gives none, even though a target is named, the search goes
// up from the action itself, not from the target.
SCloseUp FindCloseUp(const CHierarchyObject& action, const reference_ptr<CHierarchyObject>& target) {
    SCloseUp closeUp;
    closeUp.keepAlive = target.IsNull() ? action.GetZoomContent() : ResolveNamedClass(target, kZoomContentClass);
    closeUp.content = AsScriptTarget<IZoomContentTarget>(closeUp.keepAlive, kZoomContentClass);
    if (closeUp.content != nullptr)
        return closeUp;
    const std::shared_ptr<CClassTypeInfo> logicClass = kFullscreenZoomLogicClass.Get();
    closeUp.keepAlive = logicClass ? action.FindAncestorOfClass(logicClass.get()) : nullptr;
    closeUp.logic = AsScriptTarget<IFullscreenZoomLogicTarget>(closeUp.keepAlive, kFullscreenZoomLogicClass);
    return closeUp;
}

} // namespace

// Sudden zoom.

bool CSuddenZoomAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CSuddenZoomAction;
    CClassTypeInfo::BeginGroup("");
    bool ok = AddZoomField(classInfo, true, CreateObject2DRefField("", kZoomTargetName, VELTO_FIELD_OFFSET(C, zoomTarget)));
    ok = AddZoomField(classInfo, ok, CreateVec2Field("", kStartScaleName, VELTO_FIELD_OFFSET(C, startScale)));
    ok = AddZoomField(classInfo, ok, CreateVec2Field("", kEndScaleName, VELTO_FIELD_OFFSET(C, endScale)));
    ok = AddZoomField(classInfo, ok, CreateFloatField("", kZoomTimeName, VELTO_FIELD_OFFSET(C, zoomTime)));
    return ok;
}

bool CSuddenZoomAction::Execute() {
    // An unresolved target leaves a run in progress untouched. The start scale is not applied
    // here; the first Update sets a scale.
    if (!ResolveObject2DRef(zoomTarget))
        return false;
    running_ = true;
    // Keeps the divisor in Update above zero: a stored time of 0 becomes 0.01.
    zoomTime = std::max(zoomTime, kShortestTime);
    elapsed_ = 0.0f;
    return true;
}

void CSuddenZoomAction::Update(float seconds) {
    CActionLogic::Update(seconds);
    if (!running_)
        return;
    // With the default fields and 0.15 of 0.3 seconds gone, t is 0.5 and the scale 1.5 on both
    // axes.
    elapsed_ += seconds;
    if (zoomTime <= elapsed_) {
        running_ = false;
        // Clamped so that a long last frame cannot carry t past 1.
        elapsed_ = zoomTime;
    }
    const float t = elapsed_ / zoomTime;
    const vec2 scale{startScale.x + (endScale.x - startScale.x) * t, startScale.y + (endScale.y - startScale.y) * t};
    // A target gone meanwhile: the zoom runs out without scaling anything.
    if (const std::shared_ptr<CHierarchyObject2D> object = ResolveObject2DRef(zoomTarget))
        object->SetScale(running_ ? scale : endScale);
}

bool CStartSuddenZoomAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return AddZoomField(classInfo, true,
               CreateReferenceField<CHierarchyObject>("", kTargetName, VELTO_FIELD_OFFSET(CStartSuddenZoomAction, target)));
}

bool CStartSuddenZoomAction::Execute() {
    // Holds the object while the raw effect pointer taken from it is in use.
    const std::shared_ptr<CHierarchyObject> object = ResolveNamedClass(target, kSuddenZoomClass);
    ISuddenZoomTarget* effect = AsScriptTarget<ISuddenZoomTarget>(object, kSuddenZoomClass);
    return effect != nullptr && effect->Start();
}

// Zoom counter.

bool CDecZoomCounterAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return AddZoomField(classInfo, true,
               CreateReferenceField<CHierarchyObject>("", "Target", VELTO_FIELD_OFFSET(CDecZoomCounterAction, target)));
}

bool CDecZoomCounterAction::Execute() {
    const SCloseUp closeUp = FindCloseUp(*this, target);
    if (closeUp.content != nullptr) {
        closeUp.content->DecExpiredCounter();
        return true;
    }
    if (closeUp.logic != nullptr) {
        closeUp.logic->DecrementCounter();
        return true;
    }
    return false;
}

// Answers true even when no close-up is found, where Execute answers false.
bool CDecZoomCounterAction::ProbeProgress() {
    const SCloseUp closeUp = FindCloseUp(*this, target);
    if (closeUp.content != nullptr)
        closeUp.content->FireLastUse();
    else if (closeUp.logic != nullptr && closeUp.logic->GetExpiredCounter() == 1)
        closeUp.keepAlive->RunEventActions(kOnExpired);
    return true;
}

void CDecZoomCounterAction::OnNotification(const std::shared_ptr<CClassField>&) {}

} // namespace Velto
