// The widget's hit test: its rectangle widened by an offset, refined by a hit map loaded on
// first need, and the margin that grows a small widget towards a physical size.
#include "widgets/widget.h"

#include "config/porting_manager.h"
#include "core/kyve_interface.h"
#include "core/platform_helpers.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/input_target_search.h"
#include "io/file_system.h"
#include "reflection/hit_data_stamp.h"
#include "scene/hitmap_image.h"
#include "widgets/input_search_cache.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <unordered_map>

namespace Velto {

// Here beside the hit test, which asks it for every pointer event.
bool CWidget::IsEditorHierarchy() const {
    const CHierarchy* hierarchy = GetOwningHierarchy();
    return hierarchy != nullptr && hierarchy->IsEditorMode();
}

namespace {

// The classes marked for the input-target search's own hit test. Objects are made on loading
// threads too: entries are written under the lock, then published by the count.
constexpr std::size_t kPlainInputSearchTypes = 32;
std::atomic<const std::type_info*> plainInputSearchTypes[kPlainInputSearchTypes];
std::atomic<std::size_t> plainInputSearchTypeCount{0};
std::mutex plainInputSearchTypesLock;

} // namespace

bool CWidget::AddPlainInputSearchType(const std::type_info& type) {
    const std::lock_guard<std::mutex> lock(plainInputSearchTypesLock);
    const std::size_t count = plainInputSearchTypeCount.load(std::memory_order_relaxed);
    // Past the table a class keeps the virtual calls.
    if (count == kPlainInputSearchTypes)
        return false;
    plainInputSearchTypes[count].store(&type, std::memory_order_relaxed);
    plainInputSearchTypeCount.store(count + 1, std::memory_order_release);
    // A search's copies of a new class's objects were made for the virtual calls.
    NoteHitDataChanged();
    return true;
}

bool CWidget::IsPlainInputSearch(const CHierarchyObject& object) {
    const std::type_info* type = &typeid(object);
    // The class most trees are made of, marked by its constructor.
    if (type == &typeid(CWidget))
        return true;
    const std::size_t count = plainInputSearchTypeCount.load(std::memory_order_acquire);
    for (std::size_t index = 0; index < count; ++index)
        if (plainInputSearchTypes[index].load(std::memory_order_relaxed) == type)
            return true;
    return false;
}

[[gnu::always_inline]] inline bool CWidget::HitTestLocal(const vec2& local, const vec2& offset, bool force,
                                                         float width, float height) const {
    // A zero offset is zero in the editor too: the hierarchy is asked only for a real one.
    const bool noOffset = (offset.x == 0.0f) & (offset.y == 0.0f);
    const vec2 o = !noOffset && IsEditorHierarchy() ? vec2{} : offset;
    // All four tests at once: a pointer misses most widgets, on no side in particular, so
    // separate branches would be mispredicted.
    const bool inside =
        (-o.x < local.x) & (local.x < o.x + width) & (-o.y < local.y) & (local.y < o.y + height);
    return inside && HitTestInside(local, o, width, height, force);
}

bool CWidget::HitTestArea(const vec2& worldPoint, const vec2& offset, bool force) const {
    const vec2 local = WorldToLocal(worldPoint, true);
    return HitTestLocal(local, offset, force, GetWidth(), GetHeight());
}

// Flattened: the pointer search asks it of every widget it tests, and most miss.
[[gnu::flatten]] bool CWidget::ContainsPoint(const vec2& worldPoint) const {
    if (IsNoInput() && !IsEditorHierarchy())
        return true;
    return HitTest(worldPoint.x, worldPoint.y);
}

bool CWidget::HitTest(float x, float y) const { return HitTestArea({x, y}, activeAreaOffset_, false); }

// ContainsPoint of a marked class, whose size is the 2D object's own.
[[gnu::always_inline]] inline bool CWidget::SearchContainsPoint(const vec2& worldPoint) const {
    if (IsNoInput() && !IsEditorHierarchy())
        return true;
    const vec2 local = WorldToLocal(worldPoint, true);
    return HitTestLocal(local, activeAreaOffset_, false, CHierarchyObject2D::GetWidth(),
                        CHierarchyObject2D::GetHeight());
}

std::shared_ptr<CHierarchyObject> CWidget::FindInputTarget(const vec2& position, bool all, bool& outFound) {
    const bool selfHit = ContainsPoint(position);
    // Most objects searched are leaves, and most of those miss: they need nothing more.
    if (GetChildren().empty())
        return selfHit ? FinishInputTargetSearch(*this, outFound) : nullptr;
    return SearchChildrenThroughCache(position, all, selfHit, outFound);
}

// The search of SearchChildrenForInputTarget<CWidget> over the cache's entries: a plain
// child's flags, size, offset, inverse and count of children are read from its entry, in one
// line, while the stamp holds; once it moves (code the search ran changed something), the rest
// of the walk asks the children themselves, as the uncached walk would, over the list as it
// was when the walk began.
struct SCachedInputSearch {
    using SEntry = SInputSearchEntry;
    using EInherited = EInputSearchInherited;

    // Appends an entry for each of the owner's children; each is filled at its first visit.
    static void List(CInputSearchCache& cache, const CHierarchyObject& owner) {
        for (CHierarchyObject* child : owner.GetChildren()) {
            SEntry entry{};
            entry.object = child;
            cache.entries.push_back(entry);
        }
    }

    // What the search reads of the child, read when it first comes to it.
    static void Fill(CInputSearchCache& cache, const CHierarchyObject& owner, std::uint32_t at) {
        SEntry& entry = cache.entries[at];
        const CHierarchyObject* child = entry.object;
        const std::size_t count = child->GetChildren().size();
        std::uint32_t bits = SEntry::kFilled;
        // A list too long to count is searched by the children themselves.
        if (count <= SEntry::kMaxCount && CWidget::IsPlainInputSearch(*child)) {
            const CWidget& widget = static_cast<const CWidget&>(*child);
            bits |= SEntry::kPlain;
            if (widget.HasPlainVisibility() && child->GetParentObject() == &owner)
                bits |= SEntry::kPlainVisibility;
            if (widget.IsVisibleLocal())
                bits |= SEntry::kVisibleLocal;
            if (widget.SearchIsEnabled())
                bits |= SEntry::kEnabled;
            const bool editor = widget.IsEditorHierarchy();
            if (widget.IsNoInput() && !editor)
                bits |= SEntry::kTakesEveryPoint;
            // HitTestLocal's offset.
            const vec2& offset = widget.activeAreaOffset_;
            const bool noOffset = (offset.x == 0.0f) & (offset.y == 0.0f);
            entry.offset = !noOffset && editor ? vec2{} : offset;
            entry.width = widget.CHierarchyObject2D::GetWidth();
            entry.height = widget.CHierarchyObject2D::GetHeight();
            bits |= static_cast<std::uint32_t>(count) << SEntry::kCountShift;
        }
        entry.word = bits;
    }

    // SearchContainsPoint over the entry.
    static bool Contains(CInputSearchCache& cache, std::uint32_t at, const vec2& point) {
        if (cache.entries[at].word & SEntry::kTakesEveryPoint)
            return true;
        const CWidget& widget = static_cast<const CWidget&>(*cache.entries[at].object);
        // Read when the uncached search would first read them, so a stale matrix is made
        // at the same point of the walk. Making it runs the class's transform hook: what that
        // may change is read again, and the entries may have moved.
        if (!(cache.entries[at].word & SEntry::kInverseRead)) {
            float x[4];
            float y[4];
            widget.CopyInverseTerms(x, y);
            if (!Current(cache))
                return widget.HitTestLocal(widget.WorldToLocal(point, true), widget.activeAreaOffset_, false,
                                           widget.CHierarchyObject2D::GetWidth(),
                                           widget.CHierarchyObject2D::GetHeight());
            SEntry& entry = cache.entries[at];
            std::copy(x, x + 4, entry.x);
            std::copy(y, y + 4, entry.y);
            entry.word |= SEntry::kInverseRead;
            if (std::isfinite(x[2]) && std::isfinite(y[2]))
                entry.word |= SEntry::kFiniteZ;
        }
        const SEntry& entry = cache.entries[at];
        const vec2 local = LocalPoint(entry, point);
        return InsideRectangle(entry, local) &&
               widget.HitTestInside(local, entry.offset, entry.width, entry.height, false);
    }

    // WorldToLocal's sums.
    [[gnu::always_inline]] static vec2 LocalPoint(const SEntry& entry, const vec2& point) {
        constexpr float z = 0.0f;
        return {point.x * entry.x[0] + point.y * entry.x[1] + z * entry.x[2] + entry.x[3],
                point.x * entry.y[0] + point.y * entry.y[1] + z * entry.y[2] + entry.y[3]};
    }
    // HitTestLocal's bounds, for a local point.
    [[gnu::always_inline]] static bool InsideRectangle(const SEntry& entry, const vec2& local) {
        const vec2 o = entry.offset;
        return (-o.x < local.x) & (local.x < o.x + entry.width) & (-o.y < local.y) & (local.y < o.y + entry.height);
    }
    // InsideRectangle of LocalPoint without the zero z terms, for an entry whose z terms are
    // finite: they add a zero, which changes at most the sign of a zero sum, and no bound
    // tells the signs of zero apart.
    [[gnu::always_inline]] static bool InsideRectangleFast(const SEntry& entry, const vec2& point) {
        const vec2 local{point.x * entry.x[0] + point.y * entry.x[1] + entry.x[3],
                         point.x * entry.y[0] + point.y * entry.y[1] + entry.y[3]};
        return InsideRectangle(entry, local);
    }

    static constexpr std::uint32_t kNone = 0xffffffffu;

    // From the index down, the first entry that is not a leaf the point misses; kNone when
    // there is none. Its own loop, so that it keeps all it reads in registers.
    [[gnu::always_inline]] static std::uint32_t SkipMissedLeaves(const SEntry* entries, std::uint32_t index,
                                                                 const vec2& position) {
        const vec2 point = position;
        for (;; --index) {
            const SEntry& entry = entries[index];
            if ((entry.word & kLeafMask) != kFastBits || InsideRectangleFast(entry, point))
                return index;
            if (index == 0)
                return kNone;
        }
    }

    // The entry of a visible, enabled widget whose inverse is read and whose z terms are
    // finite: a point outside its rectangle is outside it.
    static constexpr std::uint32_t kFastMask = SEntry::kPlain | SEntry::kPlainVisibility | SEntry::kVisibleLocal |
                                               SEntry::kEnabled | SEntry::kTakesEveryPoint | SEntry::kInverseRead |
                                               SEntry::kFiniteZ;
    static constexpr std::uint32_t kLeafMask = kFastMask | SEntry::kMaxCount << SEntry::kCountShift;
    static constexpr std::uint32_t kFastBits = SEntry::kPlain | SEntry::kPlainVisibility | SEntry::kVisibleLocal |
                                               SEntry::kEnabled | SEntry::kInverseRead | SEntry::kFiniteZ;

    static bool Current(const CInputSearchCache& cache) { return cache.stamp == GetHitDataStamp(); }

    // SearchChildForInputTarget<CWidget> for a plain child whose entry is current.
    static bool SearchPlainChild(CInputSearchCache& cache, CHierarchyObject& owner, std::uint32_t at,
                                 const vec2& position, bool all, EInherited& inherited,
                                 std::shared_ptr<CHierarchyObject>& outTarget) {
        CHierarchyObject* child = cache.entries[at].object;
        const std::uint32_t word = cache.entries[at].word;
        const auto visible = [&] {
            if (!(word & SEntry::kPlainVisibility))
                return child->IsVisible();
            if (!(word & SEntry::kVisibleLocal))
                return false;
            if (inherited == EInherited::Unknown)
                inherited = InheritedInputVisibility(owner) ? EInherited::Shown : EInherited::Hidden;
            return inherited == EInherited::Shown;
        };
        if (all || (visible() && (word & SEntry::kEnabled))) {
            const bool hit = Contains(cache, at, position);
            const EInherited below = all ? EInherited::Unknown : EInherited::Shown;
            bool found = false;
            std::shared_ptr<CHierarchyObject> target;
            if (!Current(cache)) {
                if (child->GetChildren().empty()) {
                    if (hit)
                        target = FinishInputTargetSearch(*child, found);
                } else {
                    target = SearchChildrenForInputTarget<CWidget>(*child, position, all, hit, found, below);
                }
            } else if ((word >> SEntry::kCountShift) == 0) {
                if (hit)
                    target = FinishInputTargetSearch(*child, found);
            } else if (cache.entries[at].word & SEntry::kListed || ListChildrenOf(cache, at)) {
                target = Search(cache, *child, cache.entries[at].first, word >> SEntry::kCountShift, position, all,
                                hit, found, below);
            } else {
                target = SearchChildrenForInputTarget<CWidget>(*child, position, all, hit, found, below);
            }
            if (found) {
                outTarget = std::move(target);
                return true;
            }
            return false;
        }
        if (visible() && Contains(cache, at, position)) {
            if (IsWidgetPassedOverByInput(*child))
                return false;
            outTarget = nullptr;
            return true;
        }
        return false;
    }

    static bool ListChildrenOf(CInputSearchCache& cache, std::uint32_t at) {
        const std::size_t begin = cache.entries.size();
        if (begin > 0xffffffffu - SEntry::kMaxCount)
            return false;
        List(cache, *cache.entries[at].object);
        cache.entries[at].first = static_cast<std::uint32_t>(begin);
        cache.entries[at].word |= SEntry::kListed;
        return true;
    }

    // The search of the owner's children over the copies the slot keeps, made at need.
    static std::shared_ptr<CHierarchyObject> SearchOwner(CHierarchyObject& owner,
                                                         std::unique_ptr<CInputSearchCache>& slot,
                                                         const vec2& position, bool all, bool selfHit, bool& outFound);

    static std::shared_ptr<CHierarchyObject> Search(CInputSearchCache& cache, CHierarchyObject& owner,
                                                    std::uint32_t first, std::uint32_t count, const vec2& position,
                                                    bool all, bool selfHit, bool& outFound, EInherited inherited) {
        // Only the calls below run code that may move the stamp.
        bool current = Current(cache);
        for (std::uint32_t index = count; index-- > 0;) {
            // Most children are visible, enabled widgets the point misses: a leaf's test is then
            // its rectangle alone, and a missed parent's is the search of its children.
            if (!all && current && inherited == EInherited::Shown) {
                index = SkipMissedLeaves(cache.entries.data() + first, index, position);
                if (index == kNone)
                    break;
                const SEntry& entry = cache.entries[first + index];
                const std::uint32_t word = entry.word;
                if ((word & kFastMask) == kFastBits && !InsideRectangleFast(entry, position)) {
                    const std::uint32_t children = word >> SEntry::kCountShift;
                    if (children == 0)
                        continue;
                    if (word & SEntry::kListed) {
                        bool found = false;
                        std::shared_ptr<CHierarchyObject> target = Search(
                            cache, *entry.object, entry.first, children, position, false, false, found, inherited);
                        if (found) {
                            outFound = true;
                            return target;
                        }
                        current = Current(cache);
                        continue;
                    }
                }
            }
            const std::uint32_t at = first + index;
            if (current && !(cache.entries[at].word & SEntry::kFilled))
                Fill(cache, owner, at);
            std::shared_ptr<CHierarchyObject> target;
            const bool settled = (cache.entries[at].word & SEntry::kPlain) && current
                                     ? SearchPlainChild(cache, owner, at, position, all, inherited, target)
                                     : SearchChildForInputTarget<CWidget>(owner, cache.entries[at].object, position,
                                                                          all, inherited, target);
            if (settled) {
                outFound = true;
                return target;
            }
            current = Current(cache);
        }
        return selfHit ? FinishInputTargetSearch(owner, outFound) : nullptr;
    }
};

std::shared_ptr<CHierarchyObject> SCachedInputSearch::SearchOwner(CHierarchyObject& owner,
                                                                  std::unique_ptr<CInputSearchCache>& slot,
                                                                  const vec2& position, bool all, bool selfHit,
                                                                  bool& outFound) {
    const std::uint64_t stamp = GetHitDataStamp();
    CInputSearchCache* cache = slot.get();
    if (cache == nullptr || cache->stamp != stamp) {
        // A search over the entries runs further out and keeps them: this one asks the children.
        if (cache != nullptr && cache->walks != 0)
            return SearchChildrenForInputTarget<CWidget>(owner, position, all, selfHit, outFound);
        if (cache == nullptr) {
            slot = std::make_unique<CInputSearchCache>();
            cache = slot.get();
        }
        // The copies pay once the data holds from one search to the next: while something
        // changes between every two searches (each frame's animations), the search asks the
        // children themselves.
        if (cache->seen != stamp || owner.GetChildren().size() > SInputSearchEntry::kMaxCount) {
            cache->seen = stamp;
            return SearchChildrenForInputTarget<CWidget>(owner, position, all, selfHit, outFound);
        }
        cache->entries.clear();
        List(*cache, owner);
        cache->ownCount = static_cast<std::uint32_t>(owner.GetChildren().size());
        cache->stamp = stamp;
    }
    struct SWalk {
        explicit SWalk(CInputSearchCache& cache) : cache_(cache) { ++cache_.walks; }
        ~SWalk() { --cache_.walks; }
        CInputSearchCache& cache_;
    } walk(*cache);
    return Search(*cache, owner, 0, cache->ownCount, position, all, selfHit, outFound, EInputSearchInherited::Unknown);
}

std::shared_ptr<CHierarchyObject> CWidget::SearchChildrenThroughCache(const vec2& position, bool all, bool selfHit,
                                                                      bool& outFound) {
    return SCachedInputSearch::SearchOwner(*this, inputSearchCache_, position, all, selfHit, outFound);
}

namespace {

// Lists shorter than this are walked as they are: their copies would cost more than they save.
constexpr std::size_t kCopiedListMin = 8;
// Owners whose copies are kept at once before the unused ones go.
constexpr std::size_t kKeptOwners = 64;

// The copies kept for the lists of objects that are not widgets (a scene, a plain 2D group):
// by the owner's address, on the thread that searches. An owner gone, or a new one at its
// address, changed the tree, so its copies no longer hold and are made again.
using OtherOwnerCaches = std::unordered_map<const CHierarchyObject*, std::unique_ptr<CInputSearchCache>>;

bool SearchChildrenOfOtherOwner(CHierarchyObject& owner, const vec2& position, bool all, bool selfHit, bool& outFound,
                                std::shared_ptr<CHierarchyObject>& outTarget) {
    if (owner.GetChildren().size() < kCopiedListMin)
        return false;
    static thread_local OtherOwnerCaches caches;
    if (caches.size() >= kKeptOwners && caches.find(&owner) == caches.end()) {
        // Those used at the present stamp stay, and those a search walks now.
        const std::uint64_t stamp = GetHitDataStamp();
        std::erase_if(caches, [stamp](const auto& each) {
            const CInputSearchCache& cache = *each.second;
            return cache.walks == 0 && cache.stamp != stamp && cache.seen != stamp;
        });
    }
    outTarget = SCachedInputSearch::SearchOwner(owner, caches[&owner], position, all, selfHit, outFound);
    return true;
}

[[maybe_unused]] const bool otherOwnersSearched = (SetInputChildrenSearch(&SearchChildrenOfOtherOwner), true);

} // namespace

// Out of line: most tests miss the rectangle before it.
[[gnu::noinline]] bool CWidget::HitTestInside(const vec2& local, const vec2& o, float width, float height, bool force) const {
    // A widened area is a rectangle unless the caller asks for the hit map as well.
    const bool large = std::fabs(o.x) > 0.1f || std::fabs(o.y) > 0.1f;
    if (large && !force)
        return true;
    if (!hitmap_ && !hitmapFile_.empty())
        LoadHitmapForHitTest();
    if (!hitmap_)
        return true;
    // The bounds above keep both spans positive.
    const float u = std::clamp((local.x + o.x) / (2.0f * o.x + width), 0.0f, 1.0f);
    const float v = std::clamp((local.y + o.y) / (2.0f * o.y + height), 0.0f, 1.0f);
    return hitmap_->TestHitmapAt(u, v);
}

void CWidget::LoadHitmapNow() const {
    hitmap_.reset();
    // The name comes from projects and saved games: only plain relative names reach the files.
    if (hitmapFile_.empty() || !IsSafeRelativePath(hitmapFile_))
        return;
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IFileSystem> files = core ? core->GetFileSystem() : nullptr;
    if (!files)
        return;
    if (!files->Exists(hitmapFile_)) {
        // Read after the look, which may have rebuilt the map.
        missingHitmapFile_ = hitmapFile_;
        missingHitmapSignature_ = files->GetMapSignature();
        return;
    }
    missingHitmapFile_.clear();
    hitmap_ = GetHitmapCache().Get(hitmapFile_);
}

void CWidget::LoadHitmapForHitTest() const {
    if (!missingHitmapFile_.empty() && missingHitmapFile_ == hitmapFile_) {
        IKyve* core = GetEngineCore();
        const std::shared_ptr<IFileSystem> files = core ? core->GetFileSystem() : nullptr;
        if (files && files->GetMapSignature() == missingHitmapSignature_)
            return;
    }
    LoadHitmapNow();
}

vec2 CWidget::GetMinimalHitMargin(float centimetres) const {
    IKyve* core = GetEngineCore();
    const float dpi = core ? GetDeviceDpi(core->GetDeviceTypeInfo().get(), core->IsDeviceSimulation()) : 96.0f;
    return GetMinimalHitMargin(centimetres, dpi);
}

vec2 CWidget::GetMinimalHitMargin(float centimetres, float dpi) const {
    // 1 / 2.54 in single precision, each product rounded to a float.
    const float inches = centimetres * 0.39370078f;
    const float minimal = inches * dpi;
    const vec2 extent{GetWidth() + activeAreaOffset_.x, GetHeight() + activeAreaOffset_.y};
    // The extent on screen, measured along the widget's own axes.
    const vec2 world = LocalVectorToWorld(extent);
    const float angle = GetRotationAbsolute();
    const float cosine = std::cos(angle);
    const float sine = std::sin(angle);
    const float along = world.x * cosine + world.y * sine;
    const float across = -world.x * sine + world.y * cosine;
    const vec2 shortfall{std::max(minimal - along, 0.0f) / 2.0f, std::max(minimal - across, 0.0f) / 2.0f};
    // Into local units, then turned by the rotation again.
    const vec2 local = WorldVectorToLocal(shortfall);
    const vec2 margin{local.x * cosine - local.y * sine, local.x * sine + local.y * cosine};
    return margin;
}

} // namespace Velto
