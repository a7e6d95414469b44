/*
 * Shows and closes highlights, and flies a highlight spot to a new place while changing its
 * radius. The move resolves the spot's widget and lets the base class start the flight, then
 * connects two functions of this action to the widget's flight triggers. Each update blends the
 * radius from the value saved at the start, and the end function sets the final radius and removes
 * the connections. The spot's radius and target are reached as named properties, not through a
 * typed interface.
 */
#include "scripting/highlight_actions.h"

#include "hierarchy/object_2d_flight.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/function_def_impl.h"
#include "reflection/typed_field.h"
#include "scene/object_2d_ref.h"
#include "scripting/targets/effects.h"
#include "widgets/widget.h"

#include <string>

namespace Velto {

VELTO_RTTI_CLASS(CInvokeHLAction, CActionLogic, "CInvokeHLAction", 0);
VELTO_RTTI_CLASS(CCloseHLAction, CActionLogic, "CCloseHLAction", 0);
VELTO_RTTI_CLASS(CMoveHLSpotAction, CFlyToAction, "CMoveHLSpotAction", 0);

namespace {

const std::string kSpotTarget = "Target";
const std::string kSpotRadius = "Radius";
const std::string kOnFlightUpdate = "OnFlightUpdate";
const std::string kOnFlightFinished = "OnFlightFinished";
const std::string kOnFlightEnd = "OnFlightEnd";

// Either highlight class; null for anything else.
IHighlightTarget* AsHighlight(const std::shared_ptr<CHierarchyObject>& object) {
    // The two highlight classes are tried in turn under their own class names, since both offer
    // the same interface.
    if (IHighlightTarget* highlight = AsScriptTarget<IHighlightTarget>(object, kHighLightClass))
        return highlight;
    return AsScriptTarget<IHighlightTarget>(object, kHighLightExClass);
}

std::shared_ptr<CClassField> HighlightField(const char* name, std::uint16_t offset, const char* description) {
    return SetFieldDescription(CreateReferenceField<CHierarchyObject>("", name, offset), description);
}

// The widget that the spot's "Target" names.
std::shared_ptr<CWidget> SpotWidget(CHierarchyObject& spot) {
    const std::shared_ptr<IProperty> property = spot.FindProperty(kSpotTarget, "");
    KYVE_GUID guid{};
    // The target is read as a GUID and resolved through a typed reference, so a missing property,
    // an unreadable GUID and a GUID that resolves to no widget all end as null.
    if (!property || !property->GetGuid(guid))
        return nullptr;
    return reference_ptr<CWidget>(guid).Lock();
}

bool ReadRadius(CHierarchyObject& spot, float& outRadius) {
    const std::shared_ptr<IProperty> property = spot.FindProperty(kSpotRadius, "");
    return property && property->GetFloat(outRadius);
}

void WriteRadius(CHierarchyObject& spot, float radius) {
    if (const std::shared_ptr<IProperty> property = spot.FindProperty(kSpotRadius, ""))
        property->SetFloat(radius);
}

} // namespace

bool CInvokeHLAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return classInfo->AddField(HighlightField(kHighlightName, VELTO_FIELD_OFFSET(CInvokeHLAction, highlight),
                                              "Target Highlight object to be shown by this action.")) != nullptr;
}

bool CInvokeHLAction::Execute() {
    const std::shared_ptr<CHierarchyObject> object = highlight.Lock();
    // False means only that the reference resolves to nothing. A live object of some other class
    // is left alone and the action still returns true.
    if (!object)
        return false;
    if (IHighlightTarget* target = AsHighlight(object))
        target->Invoke();
    return true;
}

bool CCloseHLAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return classInfo->AddField(HighlightField(kHighlightName, VELTO_FIELD_OFFSET(CCloseHLAction, highlight),
                                              "Target Highlight object to be closed by this action.")) != nullptr;
}

bool CCloseHLAction::Execute() {
    const std::shared_ptr<CHierarchyObject> object = highlight.Lock();
    if (!object)
        return false;
    if (IHighlightTarget* target = AsHighlight(object))
        target->Close();
    return true;
}

bool CMoveHLSpotAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CMoveHLSpotAction;
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(
                  CreateReferenceField<CHierarchyObject>("", "Highlight spot", VELTO_FIELD_OFFSET(C, highlightSpot))) !=
              nullptr;
    ok = classInfo->AddField(CreateFloatField("", "Target radius", VELTO_FIELD_OFFSET(C, targetRadius))) != nullptr &&
         ok;
    // The connections made in Execute() name these functions by string, so they have to be
    // registered under exactly the same names.
    classInfo->AddFunction(MakeFunctionDef(kOnFlightUpdate, &C::OnFlightUpdate));
    classInfo->AddFunction(MakeFunctionDef(kOnFlightEnd, &C::OnFlightEnd));
    return ok;
}

bool CMoveHLSpotAction::Execute() {
    const std::shared_ptr<CHierarchyObject> spot = ResolveNamedClass(highlightSpot, kHighLightSpotClass);
    const std::shared_ptr<CWidget> widget = spot ? SpotWidget(*spot) : nullptr;
    if (!widget)
        return false;
    // Set before the base Execute() runs, and read again by both flight functions to find the same
    // widget.
    target = widget;
    // Nothing is connected until the flight has started, so a refused start leaves no connections
    // behind.
    if (!CFlyToAction::Execute())
        return false;
    // A radius of zero or less means the spot only moves: no triggers are connected and its radius
    // stays as it is.
    if (targetRadius > 0.0f) {
        const std::shared_ptr<CRttiClass> self = GetSelf();
        // Once: a run during the flight must not double the calls, nor the saved connections.
        widget->ConnectTriggerOnce(kOnFlightUpdate, self, kOnFlightUpdate, false);
        // The widget's trigger is OnFlightFinished but the function here is OnFlightEnd. The
        // disconnect has to name the same pair.
        widget->ConnectTriggerOnce(kOnFlightFinished, self, kOnFlightEnd, false);
        // Kept as the fixed start of the blend. Reading the radius afresh at each update would
        // compound the change, because the updates write to that same property.
        ReadRadius(*spot, startRadius_);
    }
    return true;
}

void CMoveHLSpotAction::OnFlightUpdate() {
    // Spot and widget are resolved again on each call, as either may have gone since the flight
    // began; then the update does nothing.
    const std::shared_ptr<CHierarchyObject> spot = ResolveNamedClass(highlightSpot, kHighLightSpotClass);
    const std::shared_ptr<CHierarchyObject2D> widget = ResolveObject2DRef(target);
    if (!spot || !widget)
        return;
    const std::shared_ptr<CObject2DFlight>& flight = widget->GetFlight();
    // Also keeps the division below from a zero duration.
    if (!flight || flight->GetTotalDuration() <= 0.0f)
        return;
    // Linear in elapsed time: from radius 40 to 100, with 0.5 of a total of 2 elapsed, progress is
    // 0.25 and the radius becomes 55.
    const float progress = flight->GetElapsed() / flight->GetTotalDuration();
    WriteRadius(*spot, startRadius_ + progress * (targetRadius - startRadius_));
}

void CMoveHLSpotAction::OnFlightEnd() {
    const std::shared_ptr<CHierarchyObject> spot = ResolveNamedClass(highlightSpot, kHighLightSpotClass);
    const std::shared_ptr<CHierarchyObject2D> widget = ResolveObject2DRef(target);
    if (!spot || !widget)
        return;
    // Written directly, so the final radius is exact even if the last update came before progress
    // reached 1.
    WriteRadius(*spot, targetRadius);
    const std::shared_ptr<CRttiClass> self = GetSelf();
    // Without this, a later flight of the same widget, started by something else, would go on
    // changing the spot's radius through this action.
    widget->DisconnectTrigger(kOnFlightUpdate, self, kOnFlightUpdate);
    widget->DisconnectTrigger(kOnFlightFinished, self, kOnFlightEnd);
}

} // namespace Velto
