#include "support/effect_target_doubles.h"

#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

namespace Velto::Test {

VELTO_RTTI_CLASS(CParticleEffect2DDouble, CHierarchyObject2D, "CParticleEffect2D", 0);
VELTO_RTTI_CLASS(CCloth2DDouble, CHierarchyObject2D, "CCloth2D", 0);
VELTO_RTTI_CLASS(CHighLightDouble, CWidget, "CHighLight", 0);
VELTO_RTTI_CLASS(CHighLightExDouble, CWidget, "CHighLightEx", 0);

void CParticleEffect2DDouble::Play() {
    if (playing)
        return;
    calls.push_back("start");
    playing = true;
}

void CParticleEffect2DDouble::Stop() {
    calls.push_back("stop");
    playing = false;
    emittersStopped = false;
}

void CParticleEffect2DDouble::StopEmitters() {
    calls.push_back("stop emitters");
    emittersStopped = true;
}

void CParticleEffect2DDouble::ResumeAndPlay() {
    calls.push_back("resume");
    emittersStopped = false;
    Play();
}

void CParticleEffect2DDouble::Collapse(const vec2& worldPoint, float duration, float particleLifetime) {
    calls.push_back("collapse to " + std::to_string(worldPoint.x) + "," + std::to_string(worldPoint.y) + " over " +
                    std::to_string(duration) + " lifetime " + std::to_string(particleLifetime));
}

void CHighLightDouble::Invoke() {
    calls.push_back("invoke");
    if (open)
        return;
    open = true;
    closing = false;
}

void CHighLightDouble::Close() {
    calls.push_back("close");
    if (!open)
        return;
    if (labelTyping) {
        labelTyping = false;
        return;
    }
    open = false;
    closing = true;
}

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
    closing = true;
}

void RegisterEffectTargetDoubles() {
    CParticleEffect2DDouble::StaticClassInfo();
    CCloth2DDouble::StaticClassInfo();
    CHighLightDouble::StaticClassInfo();
    CHighLightExDouble::StaticClassInfo();
}

} // namespace Velto::Test
