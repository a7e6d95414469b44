// Particle-effect documents as the game loads them: a particle effect in a scene names the
// document, the effect manager finds no compiled stream and has the engine core load the
// document, whose particle objects fill the manager's instance; the effect then plays for a
// second of frames and stops. The input is the document.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/effect_documents.h"
#include "fuzz_support.h"
#include "game/effects/effect_manager.h"
#include "game/effects/particle_effect_2d.h"
#include "player_world.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "scene/curve_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Velto::Fuzz::PlayerWorld& world = Velto::Fuzz::World();
    static Velto::CCurveManager curves;
    world.core.effectManager = std::make_shared<Velto::CEffectManager>();
    world.core.loadEffectDocument = [data, size](const std::string& fileName) {
        Velto::CMemoryStreamReader reader(data, static_cast<std::uint32_t>(size), fileName.c_str());
        return Velto::LoadEffectDocument(reader, 0, false, &curves);
    };
    {
        Velto::Fuzz::PlayerHierarchy scene;
        auto root = scene->NewObject("effects", "CHierarchyRoot", nullptr);
        auto scene2d = scene->NewObject("Scene", "CBaseScene2D", root);
        auto effect = Velto::DynamicCast<Velto::CParticleEffect2D>(scene->NewObject("Sparks", "CParticleEffect2D", scene2d));
        if (effect) {
            if (const auto property = effect->FindProperty("Effect File", ""))
                (void)property->SetText("fuzz.kyve_effect");  // the effect loads on the change
            effect->Play();
            for (int frame = 0; frame < 64; ++frame)
                scene->Update(1.0f / 64.0f);
            effect->Stop();
        }
    }
    world.core.loadEffectDocument = nullptr;
    world.core.effectManager.reset();
    return 0;
}
