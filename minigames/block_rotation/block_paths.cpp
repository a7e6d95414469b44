/*
 * Finds the shortest way between two path points in two forms that share one rule for weights and
 * ties. FindBlockPath asks the points themselves and needs no preparation. CBlockPathNetwork
 * copies points and links into flat arrays in Refresh, and Find walks those arrays, comparing the
 * links of a point it expands with the live references as it goes. When they differ, Find returns
 * false and the caller turns to a rebuild or to FindBlockPath. Refresh has to run before
 * FindNearest or Find, because both work on indices and raw pointers that are only good for the
 * arrays as last built.
 */
#include "minigames/block_rotation/block_paths.h"

#include "core/saturating_cast.h"
#include "minigames/path_points/block_routines.h"
#include "minigames/path_points/pathpoint.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <utility>

namespace Velto {

namespace {

// Both searches weigh links through this one function, so they agree on which way is shorter.
// Points at (0, 0) and (3, 4.9) lie about 5.7 apart and weigh 5; points less than one unit apart
// weigh 0.
std::int32_t LinkLengthBetween(const vec2& p, const vec2& q) {
    return SaturatingFloatToInt(std::floor(std::sqrt(BlockSquaredDistance(p, q))));
}

// The open set's order: distance, then the order put in, as FindBlockPath's map keys.
struct SOpensLater {
    // The standard heap keeps its greatest element on top, so the comparison is turned round to
    // bring out the smallest. Of {5, order 2} and {5, order 7} the second opens later, and order 2
    // comes out first.
    template <class Entry>
    bool operator()(const Entry& a, const Entry& b) const {
        return a.distance != b.distance ? a.distance > b.distance : a.order > b.order;
    }
};

} // namespace

std::int32_t BlockLinkLength(const CPathpoint& a, const CPathpoint& b) {
    return LinkLengthBetween(a.GetPositionAbsolute(), b.GetPositionAbsolute());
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
    // The key is kept beside the distance so that a point's entry in the open map can be found and
    // erased when a shorter way to it turns up.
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
        // No link weighs less than zero, so once the target comes out first, no entry still open
        // can lead to it by a shorter way.
        if (current == target)
            break;
        const std::int64_t base = here.distance;
        for (std::int32_t i = 0; i < SAuthoredNeighbours::Count(*current); ++i) {
            std::shared_ptr<CPathpoint> next = SAuthoredNeighbours::At(*current, i);
            // Only points being entered are tested. The start may therefore be occupied, as it is
            // by the block being moved, while an occupied target is never reached and gives an
            // empty path.
            if (!next || next->IsNoInput() || (occupied && occupied(*next)))
                continue;
            const std::int64_t distance = base + BlockLinkLength(*current, *next);
            const auto found = reached.find(next.get());
            if (found != reached.end()) {
                Reached& there = found->second;
                // An equal distance does not replace the earlier way. A direct link of 20.5 weighs
                // 20, and a detour of 10.9 and 10.2 weighs 10 + 10 = 20 as well; the direct link
                // was put in first and stays.
                if (distance >= there.distance)
                    continue;
                // The old entry has to go before its key is overwritten below, or the map would
                // hold the point twice under two distances.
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
            // The address is taken here before the next line moves the pointer away; the other way
            // round, the entry would be filed under null.
            reached.emplace(next.get(), Reached{distance, current, key, true});
            open.emplace(key, std::move(next));
        }
    }
    const auto end = reached.find(target.get());
    if (end == reached.end())
        return path;
    // The links back run from target to start, so the points are gathered in reverse and the start
    // is left out. For S, A, T this collects T, A, and A, T is returned.
    for (std::shared_ptr<CPathpoint> walk = target; walk && walk != start;) {
        path.push_back(walk);
        const auto entry = reached.find(walk.get());
        walk = entry != reached.end() ? entry->second.previous : nullptr;
    }
    return {path.rbegin(), path.rend()};
}

// A change in the list alone is not noticed while the epoch stands still, so a caller with a new
// list calls Forget first.
void CBlockPathNetwork::Refresh(const std::vector<std::weak_ptr<CPathpoint>>& listed) {
    const std::uint64_t epoch = CHierarchyObject::GetLinkEpoch();
    if (built_ && epoch == epoch_)
        return;
    built_ = true;
    epoch_ = epoch;
    nodes_.clear();
    links_.clear();
    index_.clear();
    for (const std::weak_ptr<CPathpoint>& entry : listed)
        if (std::shared_ptr<CPathpoint> point = entry.lock()) {
            // The size before the push is the index the point is about to get. Dead entries are
            // skipped, so an index may be lower than the point's position in the list.
            index_.emplace_back(point.get(), static_cast<std::int32_t>(nodes_.size()));
            nodes_.push_back(SNode{point.get(), point, 0, 0});
        }
    listedCount_ = nodes_.size();
    std::sort(index_.begin(), index_.end());
    // Points reached by links but not listed join behind the listed ones.
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        const auto first = static_cast<std::int32_t>(links_.size());
        // The node array can grow inside this loop and move its elements, so nodes are reached by
        // index; the reference list iterated here belongs to the point and stays put.
        for (const reference_ptr<CPathpoint>& reference : nodes_[i].point->GetNextPathpoints()) {
            const std::shared_ptr<CPathpoint> next = reference.Lock();
            if (!next) {
                // An empty link keeps its slot, because Find matches links to the point's
                // references by position and by count.
                links_.push_back(SLink{});
                continue;
            }
            std::int32_t to = IndexOf(next.get());
            if (to < 0) {
                to = static_cast<std::int32_t>(nodes_.size());
                nodes_.push_back(SNode{next.get(), next, 0, 0});
            }
            links_.push_back(SLink{next, to, !next->IsInHierarchy(), -1, {}, {}});
        }
        nodes_[i].firstLink = first;
        nodes_[i].linkCount = static_cast<std::int32_t>(links_.size()) - first;
    }
    // Left-over stamps belong to earlier searches, which the search number has passed.
    state_.resize(nodes_.size());
    // A search pushes at most once for its start and once for each link.
    open_.reserve(links_.size() + 1);
}

// Listed points are found by binary search over sorted addresses. Points that joined through links
// are not in that index and are searched one by one, which also serves Refresh while it is still
// adding them. A point listed twice answers with its lower index.
std::int32_t CBlockPathNetwork::IndexOf(const CPathpoint* point) const {
    const auto found = std::lower_bound(index_.begin(), index_.end(), point,
                                        [](const std::pair<const CPathpoint*, std::int32_t>& entry, const CPathpoint* key) {
                                            return entry.first < key;
                                        });
    if (found != index_.end() && found->first == point)
        return found->second;
    for (std::size_t i = listedCount_; i < nodes_.size(); ++i)
        if (nodes_[i].point == point)
            return static_cast<std::int32_t>(i);
    return -1;
}

// Squared distances give the same order as real ones, so no root is taken. With 9, 4 and 4 the
// answer is index 1, since an equal distance does not replace the first.
std::int32_t CBlockPathNetwork::FindNearest(float x, float y) const {
    std::int32_t best = -1;
    float bestDistance = 0.0f;
    for (std::size_t i = 0; i < listedCount_; ++i) {
        const CPathpoint& point = *nodes_[i].point;
        if (point.IsNoInput())
            continue;
        const float distance = BlockSquaredDistance(point.GetPosition(), {x, y});
        if (best < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<std::int32_t>(i);
        }
    }
    return best;
}

// A point's absolute position is asked for at most once in a search and then read from its state,
// however many links lead to it.
const vec2& CBlockPathNetwork::PositionOf(std::int32_t index) {
    SState& state = state_[static_cast<std::size_t>(index)];
    if (state.placedIn != search_) {
        state.placedIn = search_;
        state.position = nodes_[static_cast<std::size_t>(index)].point->GetPositionAbsolute();
    }
    return state.position;
}

bool CBlockPathNetwork::Find(const CPathpoint& start, const CPathpoint& target, const std::vector<const CPathpoint*>& held,
                             std::vector<std::shared_ptr<CPathpoint>>& outPath) {
    const std::int32_t from = IndexOf(&start);
    const std::int32_t to = IndexOf(&target);
    if (from < 0 || to < 0)
        return false;
    // This is a full answer and not a refusal: the way is empty and the caller has no need to try
    // again.
    if (from == to) {
        outPath.clear();
        return true;
    }
    // Raising the number makes all earlier stamps stale at once, so the states need no clearing: a
    // reachedIn of 7 means nothing to search 8. Fresh states carry 0, which no search uses.
    if (++search_ == 0) {
        // A wrapped number would take stamps of old searches for this one's.
        for (SState& state : state_)
            state = SState{};
        search_ = 1;
    }
    // A held point outside the arrays can be left out, as no link in them leads there.
    for (const CPathpoint* point : held)
        if (const std::int32_t index = IndexOf(point); index >= 0)
            state_[static_cast<std::size_t>(index)].heldIn = search_;
    // Entries a shorter distance replaced stay in the heap and are passed over when they come
    // out: the live entries come out in the order of FindBlockPath's map.
    open_.clear();
    std::uint64_t inserted = 0;
    {
        SState& first = state_[static_cast<std::size_t>(from)];
        first.reachedIn = search_;
        first.distance = 0;
        first.previous = -1;
        first.order = inserted++;
        open_.push_back(SOpen{0, first.order, from});
    }
    while (!open_.empty()) {
        std::pop_heap(open_.begin(), open_.end(), SOpensLater{});
        const SOpen current = open_.back();
        open_.pop_back();
        const std::int64_t base = state_[static_cast<std::size_t>(current.node)].distance;
        // The order number is unique to one push, so it shows whether an entry is still the
        // latest. A point pushed at 12 with order 3 and again at 9 with order 5 comes out first
        // with 5; the later entry with 3 no longer matches.
        if (current.order != state_[static_cast<std::size_t>(current.node)].order)
            continue;
        if (current.node == to)
            break;
        const SNode& node = nodes_[static_cast<std::size_t>(current.node)];
        std::vector<reference_ptr<CPathpoint>>& references = node.point->GetNextPathpoints();
        // A different count means a link was added or removed, and the positions of the others can
        // no longer be relied on.
        if (references.size() != static_cast<std::size_t>(node.linkCount))
            return false;
        const vec2 here = PositionOf(current.node);
        for (std::int32_t i = 0; i < node.linkCount; ++i) {
            SLink& link = links_[static_cast<std::size_t>(node.firstLink + i)];
            const reference_ptr<CPathpoint>& reference = references[static_cast<std::size_t>(i)];
            if (link.to < 0) {
                // It answered nothing when the arrays were built.
                if (reference.Lock())
                    return false;
                continue;
            }
            if (link.askAgain) {
                const std::shared_ptr<CPathpoint> again = reference.Lock();
                // A reference that answers nothing now is a dead end, just as FindBlockPath skips
                // an empty neighbour; only a different object makes the arrays useless.
                if (!again)
                    continue;
                if (again.get() != nodes_[static_cast<std::size_t>(link.to)].point)
                    return false;
            } else if (!reference.CachesSameObjectAs(link.answered)) {
                return false;
            }
            SState& there = state_[static_cast<std::size_t>(link.to)];
            if (nodes_[static_cast<std::size_t>(link.to)].point->IsNoInput() || there.heldIn == search_)
                continue;
            // Points rarely move between searches: the length is worked out again only when
            // either end stands elsewhere than when it last was.
            const vec2& thereAt = PositionOf(link.to);
            if (link.length < 0 || link.fromAt.x != here.x || link.fromAt.y != here.y || link.toAt.x != thereAt.x ||
                link.toAt.y != thereAt.y) {
                link.length = LinkLengthBetween(here, thereAt);
                link.fromAt = here;
                link.toAt = thereAt;
            }
            const std::int64_t distance = base + link.length;
            // The stamp is tested first because a distance left by an earlier search must not be
            // compared with this one.
            if (there.reachedIn == search_ && distance >= there.distance)
                continue;
            there.reachedIn = search_;
            there.distance = distance;
            there.previous = current.node;
            there.order = inserted++;
            open_.push_back(SOpen{distance, there.order, link.to});
            std::push_heap(open_.begin(), open_.end(), SOpensLater{});
        }
    }
    // All refusals lie above this line, which is how outPath stays untouched when the result is
    // false.
    outPath.clear();
    // True with an empty way says that the target cannot be reached, so the caller does not search
    // again.
    if (state_[static_cast<std::size_t>(to)].reachedIn != search_)
        return true;
    for (std::int32_t walk = to; walk >= 0 && walk != from; walk = state_[static_cast<std::size_t>(walk)].previous)
        outPath.push_back(nodes_[static_cast<std::size_t>(walk)].held.lock());
    std::reverse(outPath.begin(), outPath.end());
    return true;
}

} // namespace Velto
