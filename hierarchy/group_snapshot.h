#pragma once
// CGroupSnapshot: the members of one named group of a hierarchy object (the
// children of its holder child, then its own children named "<group>_..."),
// held alive for the snapshot's life so that the tree may change meanwhile.
// CObjectKeepAlive holds one object the same way.
//
// Both hold plain pointers: the hierarchy hands a snapshot a counted copy of
// a member only when it is about to destroy it (KeepSnapshotMemberAlive), so
// a member deleted meanwhile lives, as before, until the snapshot ends, and a
// run that deletes nothing changes no reference count. The members live in one
// list per thread, each snapshot's after the ones it runs inside, so a warm run
// of actions and conditions allocates nothing. Snapshots end in the reverse
// order of their making (they live on the stack).
//
// A group's walk is kept (CGroupCache) with the tree stamps of the object and
// its holder, and copied instead of walked again while neither stamp moved, no
// object a cache read was destroyed and the class map is the same.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CClassTypeInfo;
class CHierarchyObject;

// The members of the snapshots alive on one thread, one level after another.
struct SSnapshotStack;

// What one walk of a group of one object found, the members in place up to a capacity
// (CGroupCacheOf), so that a group's first walk allocates nothing either. A copy starts empty.
class CGroupCache {
public:
    CGroupCache(const CGroupCache&) = delete;
    CGroupCache& operator=(const CGroupCache&) = delete;

protected:
    CGroupCache(CHierarchyObject** storage, std::size_t capacity) : inPlace_(storage), capacity_(capacity) {}
    ~CGroupCache() = default;
    void Drop() { valid_ = false; }

private:
    friend class CGroupSnapshot;
    friend struct SGroupCacheTable;

    bool Holds(const CHierarchyObject& object, const CClassTypeInfo* classInfo, std::uint64_t epoch) const;
    void Keep(CHierarchyObject* const* members, std::size_t count);
    CHierarchyObject* const* Members() const { return count_ <= capacity_ ? inPlace_ : more_.data(); }

    CHierarchyObject** inPlace_;
    std::size_t capacity_;
    std::size_t count_ = 0;
    const CHierarchyObject* object_ = nullptr;
    const CHierarchyObject* holder_ = nullptr;
    const CClassTypeInfo* classInfo_ = nullptr;
    std::uint64_t epoch_ = 0;
    std::uint64_t classGeneration_ = 0;
    std::uint32_t objectStamp_ = 0;
    std::uint32_t holderStamp_ = 0;
    std::size_t groupSize_ = 0;
    bool valid_ = false;
    // Every member, for a group past the capacity.
    std::vector<CHierarchyObject*> more_;
};

template <std::size_t Capacity>
class CGroupCacheOf final : public CGroupCache {
public:
    CGroupCacheOf() : CGroupCache(storage_, Capacity) {}
    CGroupCacheOf(const CGroupCacheOf&) : CGroupCacheOf() {}
    CGroupCacheOf& operator=(const CGroupCacheOf&) {
        Drop();
        return *this;
    }

private:
    CHierarchyObject* storage_[Capacity];
};

class CGroupSnapshot {
public:
    // The members in order: null for one destroyed past the hierarchy (its owner dropped
    // it without deleting it). Read through the thread's list, which later levels may move.
    class Members {
    public:
        class Iterator {
        public:
            Iterator(const std::vector<CHierarchyObject*>& list, std::size_t index) : list_(&list), index_(index) {}
            CHierarchyObject* operator*() const { return (*list_)[index_]; }
            Iterator& operator++() {
                ++index_;
                return *this;
            }
            bool operator!=(const Iterator& other) const { return index_ != other.index_; }

        private:
            const std::vector<CHierarchyObject*>* list_;
            std::size_t index_;
        };

        Members(const std::vector<CHierarchyObject*>& list, std::size_t begin, std::size_t end)
            : list_(list), begin_(begin), end_(end) {}
        Iterator begin() const { return Iterator(list_, begin_); }
        Iterator end() const { return Iterator(list_, end_); }
        std::size_t size() const { return end_ - begin_; }
        bool empty() const { return end_ == begin_; }

    private:
        const std::vector<CHierarchyObject*>& list_;
        std::size_t begin_;
        std::size_t end_;
    };

    // The members of the class (every member when classInfo is null). The walk is kept in
    // the cache given, which the caller keeps for this object and group alone, or else
    // in the thread's own.
    CGroupSnapshot(CHierarchyObject& object, const std::string& group, const CClassTypeInfo* classInfo,
                   CGroupCache* cache = nullptr);
    ~CGroupSnapshot();
    CGroupSnapshot(const CGroupSnapshot&) = delete;
    CGroupSnapshot& operator=(const CGroupSnapshot&) = delete;

    Members GetMembers() const { return Members(list_, begin_, end_); }
    // The group's members of every class, the ones held included.
    std::size_t GetGroupSize() const { return groupSize_; }

private:
    SSnapshotStack& stack_;
    const std::vector<CHierarchyObject*>& list_;
    std::size_t begin_;
    std::size_t end_;
    std::size_t groupSize_ = 0;
};

// CHierarchyObject::CheckConditionGroup for a group the object's class is known to
// register under that name (the field's own name), without looking for the field; the
// walk is kept as the snapshot's.
bool CheckRegisteredConditionGroup(CHierarchyObject& object, const std::string& group, std::int32_t mode,
                                   CGroupCache* cache = nullptr);
// The class registered as "CCondition", which that check keeps the group to; null without one.
const CClassTypeInfo* RegisteredConditionClass();

// One object (or two) kept alive, like a snapshot's members, while code that may delete it runs.
class CObjectKeepAlive {
public:
    explicit CObjectKeepAlive(CHierarchyObject& object);
    CObjectKeepAlive(CHierarchyObject& object, CHierarchyObject& other);
    ~CObjectKeepAlive();
    CObjectKeepAlive(const CObjectKeepAlive&) = delete;
    CObjectKeepAlive& operator=(const CObjectKeepAlive&) = delete;

private:
    SSnapshotStack& stack_;
    std::size_t begin_;
};

// The hierarchy, before it destroys an object: a snapshot of this thread
// holding it takes a counted copy, released when that snapshot ends.
void KeepSnapshotMemberAlive(const std::shared_ptr<CHierarchyObject>& object);
// An object's destructor: the snapshots of this thread forget it.
void ForgetSnapshotMember(const CHierarchyObject* object);
// An object a group cache read is destroyed, or a tree stamp wrapped: every cache, on
// every thread, walks again.
void EndStampCaches();
// Moves at each EndStampCaches: a cache kept by an object's address holds only while it stays.
std::uint64_t StampCacheEpoch();

} // namespace Velto
