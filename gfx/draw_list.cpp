#include "gfx/draw_list.h"

#include <algorithm>

#include "gfx/gfx_object.h"

namespace Velto {

void SGfxDrawList::Collect(const std::vector<CGfxObject*>& source) {
    objects.reserve(objects.size() + source.size());
    for (CGfxObject* object : source) {
        if (object->IsDrawable() && object->GetSortKey() >= minimumKey)
            objects.push_back(object);
    }
}

void SGfxDrawList::Sort() {
    std::sort(objects.begin(), objects.end(),
              [](const CGfxObject* a, const CGfxObject* b) { return a->GetSortKey() < b->GetSortKey(); });
}

void SGfxDrawList::PrepareAll(std::shared_ptr<IRenderer> renderer) {
    for (CGfxObject* object : objects)
        object->Prepare(renderer);
    renderer.reset();
}

void SGfxDrawList::DrawAll(std::shared_ptr<IRenderer> renderer) {
    for (CGfxObject* object : objects)
        object->Draw(renderer);
    renderer.reset();
}

} // namespace Velto
