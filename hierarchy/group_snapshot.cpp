#include "hierarchy/group_snapshot.h"

#include "hierarchy/hierarchy_object.h"
#include "reflection/rtti_system.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <utility>

namespace Velto {

struct SSnapshotStack {
    // Every level's members, outermost first: a level holds the range from its start to
    // the next level's, as nothing runs while a level is being filled.
    std::vector<CHierarchyObject*> members;
    // Members the hierarchy destroyed meanwhile, with their place in the list: the
    // level holding that place releases them when it ends.
    std::vector<std::pair<std::size_t, std::shared_ptr<CHierarchyObject>>> kept;
    ~SSnapshotStack();
};

namespace {

// A plain pointer, so the checks on every destruction and every level read no guard.
constinit thread_local SSnapshotStack* currentStack = nullptr;

SSnapshotStack& Stack() {
    if (currentStack != nullptr) [[likely]]
        return *currentStack;
    thread_local SSnapshotStack stack;
    currentStack = &stack;
    return stack;
}

// The kept objects may die here, and their destructors read the list: they leave it first.
[[gnu::noinline]] void ReleaseKept(SSnapshotStack& stack, std::size_t begin) {
    std::vector<std::shared_ptr<CHierarchyObject>> released;
    auto& kept = stack.kept;
    for (std::size_t index = 0; index < kept.size();) {
        if (kept[index].first >= begin) {
            released.push_back(std::move(kept[index].second));
            kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(index));
        } else {
            ++index;
        }
    }
    released.clear();
}

// Raised when an object some cache read goes (its address may come back with another
// object) or a stamp wraps; a cache made under an older value holds nothing.
constinit std::atomic<std::uint64_t> stampCacheEpoch{1};

void EndLevel(SSnapshotStack& stack, std::size_t begin) {
    stack.members.resize(begin);
    if (!stack.kept.empty()) [[unlikely]]
        ReleaseKept(stack, begin);
}

} // namespace

SSnapshotStack::~SSnapshotStack() { currentStack = nullptr; }

// The thread's caches of the groups that carry none of their own: two ways a set, the
// set by the object and the group's name.
struct SGroupCacheTable {
    struct Entry {
        std::string group;
        CGroupCacheOf<16> cache;
    };
    static constexpr std::size_t kSets = 256;
    // Room for the usual group names ("Events.On..." included) made with the table, so
    // that an entry taken over by another group later copies its name without allocating.
    static constexpr std::size_t kNameRoom = 47;
    std::array<std::array<Entry, 2>, kSets> sets;
    std::array<std::uint8_t, kSets> lastUsed{};

    SGroupCacheTable() {
        for (auto& set : sets)
            for (Entry& entry : set)
                entry.group.reserve(kNameRoom);
    }

    CGroupCache& For(const CHierarchyObject& object, const std::string& group) {
        const auto address = reinterpret_cast<std::uintptr_t>(&object);
        const std::size_t hash = (address >> 4) ^ (address >> 13) ^ (group.size() * 0x9E37u) ^
                                 static_cast<unsigned char>(group.empty() ? 0 : group.back());
        const std::size_t set = hash % kSets;
        for (std::uint8_t way = 0; way < 2; ++way) {
            Entry& entry = sets[set][way];
            if (entry.cache.object_ == &object && entry.group == group) {
                lastUsed[set] = way;
                return entry.cache;
            }
        }
        const std::uint8_t way = lastUsed[set] ^ 1;
        lastUsed[set] = way;
        Entry& entry = sets[set][way];
        entry.cache.valid_ = false;
        entry.cache.object_ = &object;
        entry.group = group;
        return entry.cache;
    }
};

namespace {

constinit thread_local SGroupCacheTable* currentTable = nullptr;

// Made on a thread's first group, as most threads run none.
[[gnu::noinline]] SGroupCacheTable& MakeCacheTable() {
    struct Owner {
        std::unique_ptr<SGroupCacheTable> table = std::make_unique<SGroupCacheTable>();
        ~Owner() { currentTable = nullptr; }
    };
    thread_local Owner owner;
    currentTable = owner.table.get();
    return *currentTable;
}

SGroupCacheTable& CacheTable() {
    if (currentTable != nullptr) [[likely]]
        return *currentTable;
    return MakeCacheTable();
}

} // namespace

bool CGroupCache::Holds(const CHierarchyObject& object, const CClassTypeInfo* classInfo, std::uint64_t epoch) const {
    return valid_ && object_ == &object && classInfo_ == classInfo && epoch_ == epoch &&
           objectStamp_ == object.GetTreeStamp() && (holder_ == nullptr || holderStamp_ == holder_->GetTreeStamp()) &&
           classGeneration_ == GetClassMapGeneration();
}

void CGroupCache::Keep(CHierarchyObject* const* members, std::size_t count) {
    count_ = count;
    if (count <= capacity_)
        std::copy(members, members + count, inPlace_);
    else
        more_.assign(members, members + count);
}

CGroupSnapshot::CGroupSnapshot(CHierarchyObject& object, const std::string& group, const CClassTypeInfo* classInfo,
                               CGroupCache* cache)
    : stack_(Stack()), list_(stack_.members), begin_(stack_.members.size()), end_(begin_) {
    std::vector<CHierarchyObject*>& members = stack_.members;
    CGroupCache& kept = cache != nullptr ? *cache : CacheTable().For(object, group);
    const std::uint64_t epoch = stampCacheEpoch.load(std::memory_order_acquire);
    if (kept.Holds(object, classInfo, epoch)) {
        members.insert(members.end(), kept.Members(), kept.Members() + kept.count_);
        groupSize_ = kept.groupSize_;
        end_ = members.size();
        return;
    }
    const auto take = [&](CHierarchyObject& member) {
        ++groupSize_;
        if (classInfo == nullptr || member.IsKindOf(classInfo))
            members.push_back(&member);
    };
    // No code runs in the walk.
    const CHierarchyObject* holder = object.FindChildObject(group);
    if (holder != nullptr) {
        for (CHierarchyObject* member : holder->GetChildren())
            take(*member);
    }
    // A name answered elsewhere may change unseen: such a group is walked every time.
    bool namesStored = true;
    for (CHierarchyObject* child : object.GetChildren()) {
        namesStored = namesStored && child->IsNameStored();
        if (child->IsNamedUnderPrefix(group))
            take(*child);
    }
    end_ = members.size();
    kept.valid_ = false;
    if (!namesStored)
        return;
    kept.Keep(members.data() + begin_, end_ - begin_);
    // Their destruction ends every cache, should a later object take one of their places.
    object.MarkStampCached();
    if (holder != nullptr)
        holder->MarkStampCached();
    for (std::size_t index = begin_; index < end_; ++index)
        members[index]->MarkStampCached();
    kept.object_ = &object;
    kept.holder_ = holder;
    kept.classInfo_ = classInfo;
    kept.epoch_ = epoch;
    kept.classGeneration_ = GetClassMapGeneration();
    kept.objectStamp_ = object.GetTreeStamp();
    kept.holderStamp_ = holder != nullptr ? holder->GetTreeStamp() : 0;
    kept.groupSize_ = groupSize_;
    kept.valid_ = true;
}

CGroupSnapshot::~CGroupSnapshot() { EndLevel(stack_, begin_); }

CObjectKeepAlive::CObjectKeepAlive(CHierarchyObject& object) : stack_(Stack()), begin_(stack_.members.size()) {
    stack_.members.push_back(&object);
}

CObjectKeepAlive::CObjectKeepAlive(CHierarchyObject& object, CHierarchyObject& other)
    : stack_(Stack()), begin_(stack_.members.size()) {
    stack_.members.push_back(&object);
    stack_.members.push_back(&other);
}

CObjectKeepAlive::~CObjectKeepAlive() { EndLevel(stack_, begin_); }

void KeepSnapshotMemberAlive(const std::shared_ptr<CHierarchyObject>& object) {
    SSnapshotStack* stack = currentStack;
    if (stack == nullptr || stack->members.empty() || !object)
        return;
    // The first place is the outermost level's, which ends last.
    const auto& members = stack->members;
    const auto found = std::find(members.begin(), members.end(), object.get());
    if (found != members.end())
        stack->kept.emplace_back(static_cast<std::size_t>(found - members.begin()), object);
}

void EndStampCaches() { stampCacheEpoch.fetch_add(1, std::memory_order_acq_rel); }

std::uint64_t StampCacheEpoch() { return stampCacheEpoch.load(std::memory_order_acquire); }

void ForgetSnapshotMember(const CHierarchyObject* object) {
    SSnapshotStack* stack = currentStack;
    if (stack == nullptr || stack->members.empty())
        return;
    std::replace(stack->members.begin(), stack->members.end(), const_cast<CHierarchyObject*>(object),
                 static_cast<CHierarchyObject*>(nullptr));
}

} // namespace Velto
