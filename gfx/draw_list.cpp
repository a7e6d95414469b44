#include "gfx/draw_list.h"

#include <algorithm>

#include "gfx/gfx_object.h"

namespace Velto {

void CGfxDrawList::Init(std::uint32_t floorKey) {
    objects.clear();
    floorKey_ = floorKey;
}

void CGfxDrawList::Collect(const std::vector<CGfxObject*>& source) {
    objects.reserve(objects.size() + source.size());
    for (CGfxObject* object : source) {
        if (object->IsDrawn() && object->GetSortKey() >= floorKey_)
            objects.push_back(object);
    }
}

void CGfxDrawList::Sort() {
    std::sort(objects.begin(), objects.end(),
              [](const CGfxObject* a, const CGfxObject* b) { return a->GetSortKey() < b->GetSortKey(); });
}

bool CGfxDrawList::PrepareAll(const std::shared_ptr<IRenderer>& renderer) {
    bool anyTrue = false;
    for (CGfxObject* object : objects)
        anyTrue = object->Prepare(renderer) || anyTrue;
    return !anyTrue;
}

bool CGfxDrawList::DrawAll(const std::shared_ptr<IRenderer>& renderer) {
    bool anyTrue = false;
    for (CGfxObject* object : objects)
        anyTrue = object->Draw(renderer) || anyTrue;
    return !anyTrue;
}

} // namespace Velto
