/*
 * Runs the actions that fly one 2D object to where another stands, straight or along a sine wave.
 * Execute resolves both references, picks a flight object, works out the two ends in the chosen
 * space and hands everything to the flyer's FlyTo. CreateFlight and RenewFlight are the virtual
 * steps that make the path straight or wavy, so a new path type overrides both and leaves Execute
 * alone. The last flight stays in kept_ between runs, to be flown again instead of allocating a
 * new one.
 */
#include "scripting/fly_actions.h"

#include "hierarchy/object_2d_flight.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "scene/object_2d_flights.h"
#include "scene/object_2d_ref.h"

#include <typeinfo>

namespace Velto {

VELTO_RTTI_CLASS(CFlyToAction, CActionLogic, "CFlyToAction", 0);
VELTO_RTTI_CLASS(CFlyToSinAction, CFlyToAction, "CFlyToSinAction", 0);

namespace {

// The position in the object's parent space at which its absolute position
// would be the given point: the same mapping SetPositionAbsolute makes.
vec2 AbsoluteToPosition(const CHierarchyObject2D& object, const vec2& absolute) {
    const vec2& here = object.GetPositionAbsolute();
    // Only the difference between the two absolute points is converted, then added to the local
    // position. With the object at absolute (100, 50) and local (10, 5), the point (140, 50) gives
    // (40, 0); if the parent space turns that into (20, 0), the result is (30, 5).
    const vec2 delta = object.WorldVectorToParent({absolute.x - here.x, absolute.y - here.y});
    const vec2& position = object.GetPosition();
    return {position.x + delta.x, position.y + delta.y};
}

} // namespace

bool CFlyToAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(CreateObject2DRefField("", "Target Object2D",
                                                         VELTO_FIELD_OFFSET(CFlyToAction, target))) != nullptr;
    // AddField stands left of && so that a field is still registered after an earlier one failed.
    ok = classInfo->AddField(CreateObject2DRefField("", "End Position Object2D",
                                                    VELTO_FIELD_OFFSET(CFlyToAction, endPosition))) != nullptr &&
         ok;
    ok = ApplyFieldFlags(classInfo->AddField(CreateIntField("", "Type", VELTO_FIELD_OFFSET(CFlyToAction, type))),
                         kFieldFlag40) != nullptr &&
         ok;
    ok = classInfo->AddField(CreateFloatField("", "Type Value", VELTO_FIELD_OFFSET(CFlyToAction, typeValue))) !=
             nullptr &&
         ok;
    ok = classInfo->AddField(CreateBoolField("", "Absolute Flight",
                                             VELTO_FIELD_OFFSET(CFlyToAction, absoluteFlight))) != nullptr &&
         ok;
    return ok;
}

// Adds the wave's own two fields; the others belong to CFlyToAction, which the RTTI macro names as
// the base.
bool CFlyToSinAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    const bool amplitudeAdded =
        SetFieldStep(SetFieldPrecision(classInfo->AddField(CreateFloatField(
                                           "", "Amplitude", VELTO_FIELD_OFFSET(CFlyToSinAction, amplitude))),
                                       2),
                     0.5f) != nullptr;
    return classInfo->AddField(CreateIntField("", "Repetitions", VELTO_FIELD_OFFSET(CFlyToSinAction, repetitions))) !=
               nullptr &&
           amplitudeAdded;
}

std::shared_ptr<CObject2DFlight> CFlyToAction::CreateFlight() { return std::make_shared<CObject2DFlight>(); }

std::shared_ptr<CObject2DFlight> CFlyToSinAction::CreateFlight() {
    return std::make_shared<CObject2DSinFlight>(amplitude, repetitions);
}

// The exact type is compared, since a flight of a derived class would follow another path. A plain
// flight has no settings of its own to refresh.
bool CFlyToAction::RenewFlight(CObject2DFlight& flight) { return typeid(flight) == typeid(CObject2DFlight); }

bool CFlyToSinAction::RenewFlight(CObject2DFlight& flight) {
    if (typeid(flight) != typeid(CObject2DSinFlight))
        return false;
    // Amplitude and repetitions may have changed since the last run, so the kept flight gets the
    // current values.
    static_cast<CObject2DSinFlight&>(flight).SetWave(amplitude, repetitions);
    return true;
}

bool CFlyToAction::Execute() {
    const std::shared_ptr<CHierarchyObject2D> flyer = ResolveObject2DRef(target);
    const std::shared_ptr<CHierarchyObject2D> end = ResolveObject2DRef(endPosition);
    if (!flyer || !end)
        return false;
    // A finished flight is dropped by its object: the kept one is flown again.
    const bool renew = kept_ && kept_.use_count() == 1 && !kept_->IsRunning() && RenewFlight(*kept_);
    // A use count of 1 means that only this action holds the flight. RenewFlight comes last in the
    // condition because it may rewrite the wave, which must not happen to a flight still in use.
    const std::shared_ptr<CObject2DFlight> flight = renew ? kept_ : CreateFlight();
    if (!flight)
        return false;
    kept_ = flight;
    vec2 from{};
    vec2 to{};
    if (absoluteFlight) {
        from = flyer->GetPositionAbsolute();
        to = end->GetPositionAbsolute();
    } else {
        from = flyer->GetPosition();
        // Both ends must be in one space: the flyer's start is already in its parent space, while
        // the end object may have another parent, so its absolute point is converted.
        to = AbsoluteToPosition(*flyer, end->GetPositionAbsolute());
    }
    flyer->FlyTo(from, to, typeValue, absoluteFlight, type, flight);
    return true;
}

} // namespace Velto
