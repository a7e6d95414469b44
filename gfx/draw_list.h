#pragma once
// CGfxDrawList: the flat list of graphics objects one pass of the frame works
// on. It owns none of them; an object whose sort key is below the list's
// floor key is never collected.
#include <cstdint>
#include <memory>
#include <vector>

namespace Velto {

class CGfxObject;
class IRenderer;

class CGfxDrawList {
public:
    explicit CGfxDrawList(std::uint32_t floorKey = 0) : floorKey_(floorKey) {}

    // Empty, with the given floor.
    void Init(std::uint32_t floorKey);
    // Appends the drawn objects of the source whose keys reach the floor, in the
    // source's order; grows the storage at most once per call.
    void Collect(const std::vector<CGfxObject*>& source);
    bool IsEmpty() const { return objects.empty(); }
    // Keeps the floor and the storage.
    void Clear() { objects.clear(); }
    // Ascending sort keys; objects with equal keys end in any order.
    void Sort();
    // Every object is called, whatever the earlier ones answered; true when none answered true.
    bool PrepareAll(const std::shared_ptr<IRenderer>& renderer);
    bool DrawAll(const std::shared_ptr<IRenderer>& renderer);
    std::uint32_t GetFloorKey() const { return floorKey_; }

    std::vector<CGfxObject*> objects;

private:
    std::uint32_t floorKey_;
    // The sort's keys beside their objects, kept between frames: a sort reads them in one block
    // instead of each object's own line at every comparison.
    struct SKeyed {
        std::uint32_t key;
        CGfxObject* object;
    };
    std::vector<SKeyed> keyed_;
};

} // namespace Velto
