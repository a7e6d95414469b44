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
    auto before = [](const CGfxObject* a, const CGfxObject* b) { return a->GetSortKey() < b->GetSortKey(); };
    // Scenes mostly collect in key order already, frame after frame.
    if (!std::is_sorted(objects.begin(), objects.end(), before))
        std::sort(objects.begin(), objects.end(), before);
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
