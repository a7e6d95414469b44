/*
 * Both calls are logged before their guards, so a refused Invoke or Close still shows in `calls`,
 * without any change of state.
 */
#include "support/effect_target_doubles.h"

#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

namespace Velto::Test {

VELTO_RTTI_CLASS(CHighLightExDouble, CWidget, "CHighLightEx", 0);

void CHighLightExDouble::Invoke() {
    calls.push_back("invoke");
    if (open)
        return;
    open = true;
    closing = false;
    calls.push_back("handed to the HUD");
}

void CHighLightExDouble::Close() {
    calls.push_back("close");
    if (!open || closing)
        return;
    open = false;
    // Stays set until the next Invoke that opens.
    closing = true;
}

void RegisterEffectTargetDoubles() {
    CHighLightExDouble::StaticClassInfo();
}

} // namespace Velto::Test
