#include "gfx/draw_list.h"

#include <algorithm>

#include "gfx/gfx_object.h"
#include "hierarchy/hierarchy_object.h"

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
    keyed_.clear();
    for (CGfxObject* object : objects)
        keyed_.push_back({object->GetSortKey(), object});
    const auto before = [](const SKeyed& a, const SKeyed& b) { return a.key < b.key; };
    // Scenes mostly collect in key order already, frame after frame.
    if (std::is_sorted(keyed_.begin(), keyed_.end(), before))
        return;
    // The same comparisons on the same sequence as sorting the objects by their keys: the sort
    // moves the pairs as it would move the objects, equal keys included.
    std::sort(keyed_.begin(), keyed_.end(), before);
    for (std::size_t index = 0; index < keyed_.size(); ++index)
        objects[index] = keyed_[index].object;
}

namespace {

// How many objects ahead of the pass their lines are asked for, and how many lines: a picture
// keeps what its preparation and draw read in its first five.
constexpr std::size_t kObjectsAhead = 4;
constexpr std::size_t kObjectLines = 5;

void PrefetchObject(const std::vector<CGfxObject*>& objects, std::size_t index) {
    if (index >= objects.size())
        return;
    const char* base = reinterpret_cast<const char*>(objects[index]);
    for (std::size_t line = 0; line < kObjectLines; ++line)
        PrefetchLine(base + 64 * line);
}

} // namespace

bool CGfxDrawList::PrepareAll(const std::shared_ptr<IRenderer>& renderer) {
    bool anyTrue = false;
    for (std::size_t index = 0; index < objects.size(); ++index) {
        PrefetchObject(objects, index + kObjectsAhead);
        anyTrue = objects[index]->Prepare(renderer) || anyTrue;
    }
    return !anyTrue;
}

bool CGfxDrawList::DrawAll(const std::shared_ptr<IRenderer>& renderer) {
    bool anyTrue = false;
    for (std::size_t index = 0; index < objects.size(); ++index) {
        PrefetchObject(objects, index + kObjectsAhead);
        anyTrue = objects[index]->Draw(renderer) || anyTrue;
    }
    return !anyTrue;
}

} // namespace Velto
