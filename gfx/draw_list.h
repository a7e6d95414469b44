#pragma once
// SGfxDrawList: the flat list of graphics objects one pass of the frame works
// on. It owns none of them; an object whose sort key is below the list's
// minimum key is never collected.
#include <cstdint>
#include <memory>
#include <vector>

namespace Velto {

class CGfxObject;
class IRenderer;

struct SGfxDrawList {
    explicit SGfxDrawList(std::uint32_t minimumKey) : minimumKey(minimumKey) {}

    // Appends the drawable objects of the source whose keys reach the minimum,
    // in the source's order; grows the storage at most once per call.
    void Collect(const std::vector<CGfxObject*>& source);
    bool IsEmpty() const { return objects.empty(); }
    // Keeps the storage for the next collection.
    void Clear() { objects.clear(); }
    // Ascending sort keys; objects with equal keys end in any order.
    void Sort();
    // Every object is called, whatever the earlier ones answered.
    void PrepareAll(std::shared_ptr<IRenderer> renderer);
    void DrawAll(std::shared_ptr<IRenderer> renderer);

    std::vector<CGfxObject*> objects;
    const std::uint32_t minimumKey;
};

} // namespace Velto
