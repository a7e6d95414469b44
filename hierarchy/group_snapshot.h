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

    // The members of the class (every member when classInfo is null).
    CGroupSnapshot(CHierarchyObject& object, const std::string& group, const CClassTypeInfo* classInfo);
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
// register under that name (the field's own name), without looking for the field.
bool CheckRegisteredConditionGroup(CHierarchyObject& object, const std::string& group, std::int32_t mode);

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

} // namespace Velto
