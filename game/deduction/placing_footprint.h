#pragma once
// PlacingFootprint: a search that tries an object at many places, moving nothing else, asks
// here whether a place is free without moving the object there. The object's world corners are
// read once, as offsets from its pivot's world position, and the shapes it is tested against
// once, leaving out those no place of the search comes near; at each place the same test
// IntersectsAnyShape makes is run on those corners. Where that test would read the moved
// object's own matrix, or the corners lie within rounding of a margin the test draws, the
// answer is unsure and the caller moves the object and asks it.
#include "core/math_types.h"
#include "hierarchy/hierarchy_object_2d.h"

#include <array>
#include <cstddef>
#include <vector>

namespace Velto {

class PlacingFootprint {
public:
    enum class EAnswer { kFree, kTaken, kUnsure };

    // Known only for an axis-aligned rectangle with finite corners: then moving it changes each
    // corner by the move alone. The places its pivot will be tried at lie within the world
    // rectangle from areaLow to areaHigh.
    bool Read(const CHierarchyObject2D& object, const CHierarchyObject2D::SWorldShape* shapes, std::size_t count,
              const vec2& areaLow, const vec2& areaHigh);
    bool IsKnown() const { return known_; }
    // The object with its pivot at the world point target, against the first count shapes read.
    EAnswer Test(const vec2& target, std::size_t count) const;

private:
    // A shape some place may come near, with its index among those read.
    struct SNear {
        const CHierarchyObject2D::SWorldShape* shape;
        std::size_t index;
    };
    std::array<vec2, 4> offsets_{};
    std::vector<SNear> near_;
    bool known_ = false;
};

} // namespace Velto
