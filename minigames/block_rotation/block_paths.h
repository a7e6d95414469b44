#pragma once
// The shortest way over the authored links of a path-point network, the way a block takes
// to the point it is dragged to. Links weigh their length rounded down to a whole number.
#include "core/math_types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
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

// FindBlockPath over a board's points kept as flat arrays between searches: each point's links
// by index, with the object each reference answered. The arrays stand while no object died or
// was relinked (CHierarchyObject::GetLinkEpoch); a link the search walks is taken from them only
// while its reference still caches the object it answered, so an edited link is never read
// stale. The search itself reuses its buffers and locks nothing but the way it returns.
class CBlockPathNetwork {
public:
    // The next Refresh builds the arrays afresh.
    void Forget() { built_ = false; }
    // The listed points, in their order, and every point their links lead to; built again only
    // when forgotten or when an object died or was relinked since.
    void Refresh(const std::vector<std::weak_ptr<CPathpoint>>& listed);
    // FindNearestPathpoint's answer over the listed points: the index of the first of the
    // nearest taking input (parent space), -1 when none does.
    std::int32_t FindNearest(float x, float y) const;
    std::size_t GetPointCount() const { return nodes_.size(); }
    const CPathpoint* PointAt(std::int32_t index) const { return index < 0 ? nullptr : nodes_[static_cast<std::size_t>(index)].point; }
    std::shared_ptr<CPathpoint> LockAt(std::int32_t index) const {
        return index < 0 ? nullptr : nodes_[static_cast<std::size_t>(index)].held.lock();
    }
    // FindBlockPath's way into outPath, the held points occupied; false, outPath untouched, when
    // the arrays cannot answer (a point outside them, a link edited since they were built), and
    // the caller asks FindBlockPath.
    bool Find(const CPathpoint& start, const CPathpoint& target, const std::vector<const CPathpoint*>& held,
              std::vector<std::shared_ptr<CPathpoint>>& outPath);

private:
    struct SNode {
        CPathpoint* point = nullptr;
        std::weak_ptr<CPathpoint> held;
        std::int32_t firstLink = 0;
        std::int32_t linkCount = 0;
    };
    struct SLink {
        // The object the reference answered; empty, with to -1, when it answered none, and the
        // search asks the reference again, as it does for an object outside the hierarchy,
        // which the reference looks up afresh at every question.
        std::weak_ptr<CPathpoint> answered;
        std::int32_t to = -1;
        bool askAgain = false;
        // The length last worked out and the two absolute positions it came from.
        std::int32_t length = -1;
        vec2 fromAt;
        vec2 toAt;
    };
    // Each field tells whether it belongs to the search of that number.
    struct SState {
        std::int64_t distance = 0;
        std::uint64_t order = 0;
        std::int32_t previous = -1;
        std::uint32_t reachedIn = 0;
        std::uint32_t heldIn = 0;
        std::uint32_t placedIn = 0;
        vec2 position;
    };
    struct SOpen {
        std::int64_t distance;
        std::uint64_t order;
        std::int32_t node;
    };

    std::int32_t IndexOf(const CPathpoint* point) const;
    const vec2& PositionOf(std::int32_t index);

    bool built_ = false;
    std::uint64_t epoch_ = 0;
    std::vector<SNode> nodes_;
    std::size_t listedCount_ = 0;
    std::vector<SLink> links_;
    // The listed nodes by address.
    std::vector<std::pair<const CPathpoint*, std::int32_t>> index_;
    std::vector<SState> state_;
    std::vector<SOpen> open_;
    std::uint32_t search_ = 0;
};

} // namespace Velto
