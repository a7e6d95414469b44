/*
 * Registers a spot's editable fields and works out where the spot lies on the screen. The centre
 * is computed from the target on each call, so a spot follows a widget that moves, and
 * CompareSpotsByLeft orders spots by the edge that follows from that centre and the radius.
 */
#include "game/effects/highlight_spot.h"

#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "widgets/widget.h"

namespace Velto {

VELTO_RTTI_CLASS(CHighLightSpot, CHierarchyObject, "CHighLightSpot", 0);

bool CHighLightSpot::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CHighLightSpot;
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(CreateReferenceField<CWidget>("", "Target", VELTO_FIELD_OFFSET(C, target_))) != nullptr;
    ok = classInfo->AddField(CreateVec2Field("", "Offset", VELTO_FIELD_OFFSET(C, offset_))) != nullptr && ok;
    ok = classInfo->AddField(CreateFloatField("", "Radius", VELTO_FIELD_OFFSET(C, radius_))) != nullptr && ok;
    return ok;
}

CHighLightSpot::CHighLightSpot() = default;

CHighLightSpot::~CHighLightSpot() = default;

std::shared_ptr<CWidget> CHighLightSpot::GetSpotTarget() const { return target_.Lock(); }

void CHighLightSpot::SetSpotTarget(const std::shared_ptr<CWidget>& target) { target_ = target; }

vec2 CHighLightSpot::GetSpotCenter() const {
    const std::shared_ptr<CWidget> target = GetSpotTarget();
    const vec2 base = target ? target->GetPositionAbsolute() : kUntargetedCenter;
    return {base.x + offset_.x, base.y + offset_.y};
}

// Equal edges compare false both ways, as std::sort requires. Centre 512 with radius 100 gives
// edge 412, before centre 600 with radius 150 at 450.
bool CompareSpotsByLeft(const CHighLightSpot& a, const CHighLightSpot& b) {
    return a.GetSpotCenter().x - a.GetRadius() < b.GetSpotCenter().x - b.GetRadius();
}

} // namespace Velto
