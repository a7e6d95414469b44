#include "support/mm_pick_item_stand_in.h"

#include "game/effects/particle_effect_2d.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

namespace Velto::Test {

VELTO_RTTI_CLASS(CMMPickItemStandIn, CMMObject, "CMMHOPickItem", 0);

bool CMMPickItemStandIn::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    // A null answer from AddField makes the whole registration report false.
    return classInfo->AddField(CreateReferenceField<CParticleEffect2D>(
               "", "Barricade particle effect", VELTO_FIELD_OFFSET(CMMPickItemStandIn, barricadeEffect))) != nullptr;
}

std::shared_ptr<CParticleEffect2D> CMMPickItemStandIn::GetBarricadeEffect() const { return barricadeEffect.Lock(); }

} // namespace Velto::Test
