#include "minigames/block_rotation/block_paths.h"

#include "core/saturating_cast.h"
#include "minigames/path_points/block_routines.h"
#include "minigames/path_points/pathpoint.h"

#include <cmath>
#include <map>
#include <unordered_map>
#include <utility>

namespace Velto {

std::int32_t BlockLinkLength(const CPathpoint& a, const CPathpoint& b) {
    const vec2& p = a.GetPositionAbsolute();
    const vec2& q = b.GetPositionAbsolute();
    return SaturatingFloatToInt(std::floor(std::sqrt(BlockSquaredDistance(p, q))));
}

std::vector<std::shared_ptr<CPathpoint>> FindBlockPath(const std::shared_ptr<CPathpoint>& start,
                                                       const std::shared_ptr<CPathpoint>& target,
                                                       const PathpointOccupied& occupied) {
    std::vector<std::shared_ptr<CPathpoint>> path;
    if (!start || !target || start == target)
        return path;
    // The open set is ordered by distance, then by the order points were put in: of equal
    // distances the first put in comes out first, and no distance overtakes a shorter one.
    using OpenKey = std::pair<std::int64_t, std::uint64_t>;
    struct Reached {
        std::int64_t distance = 0;
        std::shared_ptr<CPathpoint> previous;
        OpenKey key;
        bool open = false;
    };
    std::map<OpenKey, std::shared_ptr<CPathpoint>> open;
    std::unordered_map<const CPathpoint*, Reached> reached;
    std::uint64_t inserted = 0;
    open.emplace(OpenKey{0, inserted}, start);
    reached[start.get()] = Reached{0, nullptr, OpenKey{0, inserted}, true};
    ++inserted;
    while (!open.empty()) {
        const auto first = open.begin();
        const std::shared_ptr<CPathpoint> current = first->second;
        open.erase(first);
        Reached& here = reached[current.get()];
        here.open = false;
        if (current == target)
            break;
        const std::int64_t base = here.distance;
        for (std::int32_t i = 0; i < SAuthoredNeighbours::Count(*current); ++i) {
            std::shared_ptr<CPathpoint> next = SAuthoredNeighbours::At(*current, i);
            if (!next || next->IsNoInput() || (occupied && occupied(*next)))
                continue;
            const std::int64_t distance = base + BlockLinkLength(*current, *next);
            const auto found = reached.find(next.get());
            if (found != reached.end()) {
                Reached& there = found->second;
                if (distance >= there.distance)
                    continue;
                if (there.open)
                    open.erase(there.key);
                there.distance = distance;
                there.previous = current;
                there.key = OpenKey{distance, inserted++};
                there.open = true;
                open.emplace(there.key, std::move(next));
                continue;
            }
            const OpenKey key{distance, inserted++};
            reached.emplace(next.get(), Reached{distance, current, key, true});
            open.emplace(key, std::move(next));
        }
    }
    const auto end = reached.find(target.get());
    if (end == reached.end())
        return path;
    for (std::shared_ptr<CPathpoint> walk = target; walk && walk != start;) {
        path.push_back(walk);
        const auto entry = reached.find(walk.get());
        walk = entry != reached.end() ? entry->second.previous : nullptr;
    }
    return {path.rbegin(), path.rend()};
}

} // namespace Velto
