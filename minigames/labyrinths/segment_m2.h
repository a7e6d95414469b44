#pragma once
// SSegmentM2: one stretch of the gears labyrinth's walkable graph, between two neighbouring
// path points. The minigame owns the segments; a segment that an activation segment names
// drives that gear, and "reversed" says the gear counts its progress from the second end.
#include <cstdint>
#include <memory>

namespace Velto {

class CGLPathpointM2;
class CGearsLabyrinthGearM2;

struct SSegmentM2 {
    std::weak_ptr<CGLPathpointM2> first;
    std::weak_ptr<CGLPathpointM2> second;
    // The screen distance at which the last candidate search reached the segment.
    float distance = 0.0f;
    std::weak_ptr<CGearsLabyrinthGearM2> gear;
    bool reversed = false;
    // Creation order: the candidate set keeps this order, so ties are broken the same way
    // on every run.
    std::uint32_t serial = 0;

    // Between the ends' absolute positions; 0 when either end is gone.
    float GetLength() const;
    bool Joins(const CGLPathpointM2* a, const CGLPathpointM2* b) const;
    bool HasEnd(const CGLPathpointM2* p) const;
};

} // namespace Velto
