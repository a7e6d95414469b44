#pragma once
// The shortest way over the authored links of a path-point network, the way a block takes
// to the point it is dragged to. Links weigh their length rounded down to a whole number.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Velto {

class CPathpoint;

// True when a block stands on the point, so that no way leads onto it.
using PathpointOccupied = std::function<bool(const CPathpoint&)>;

// The points after start up to and including target, in walking order; empty when start and
// target are the same, either is empty, or no way leads there through points that take
// input and are free. Of equal ways, the point reached first is walked on first.
std::vector<std::shared_ptr<CPathpoint>> FindBlockPath(const std::shared_ptr<CPathpoint>& start,
                                                       const std::shared_ptr<CPathpoint>& target,
                                                       const PathpointOccupied& occupied);

// The weight of the link between two points: the distance of their absolute positions,
// rounded down.
std::int32_t BlockLinkLength(const CPathpoint& a, const CPathpoint& b);

} // namespace Velto
