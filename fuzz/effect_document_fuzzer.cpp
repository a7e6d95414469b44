// Particle-effect documents over arbitrary bytes: the XML part through the hierarchy's load,
// the curve block through a curve manager of its own, the curves filled in, then a save of
// what was read.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/effect_documents.h"
#include "fuzz_support.h"
#include "game/effects/particle_document.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy_support.h"
#include "io/memory_stream_writer.h"
#include "scene/curve_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Velto::Fuzz::Engine();
    static Velto::CCurveManager curves;
    auto stream = Velto::Fuzz::Stream(data, size);
    const std::shared_ptr<Velto::IHierarchy> document = Velto::LoadEffectDocument(*stream, 0, true, &curves);
    if (!document)
        return 0;
    if (const std::shared_ptr<Velto::CHierarchyObject> root = document->GetRoot()) {
        for (std::size_t k = 0; k < root->GetChildCount(); ++k) {
            const std::shared_ptr<Velto::CHierarchyObject> child = root->GetChild(k);
            if (Velto::ICurveParams* params = child ? Velto::AsCurveParams(*child) : nullptr)
                params->EnsureCurves();
        }
    }
    auto writer = std::make_shared<Velto::CMemoryStreamWriter>();
    Velto::Fuzz::Engine().core.SaveEffect(document, writer);
    document->Clear();
    return 0;
}
