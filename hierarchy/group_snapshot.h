#pragma once
// CGroupSnapshot: the members of one named group of a hierarchy object (the
// children of its holder child, then its own children named "<group>_..."),
// held alive for the snapshot's life so that the tree may change meanwhile.
// The lists are kept per thread and per nesting depth, so a warm run of
// actions and conditions allocates nothing. Snapshots end in the reverse
// order of their making (they live on the stack).
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CClassTypeInfo;
class CHierarchyObject;

class CGroupSnapshot {
public:
    using Members = std::vector<std::shared_ptr<CHierarchyObject>>;

    // The members of the class (every member when classInfo is null).
    CGroupSnapshot(CHierarchyObject& object, const std::string& group, const CClassTypeInfo* classInfo);
    ~CGroupSnapshot();
    CGroupSnapshot(const CGroupSnapshot&) = delete;
    CGroupSnapshot& operator=(const CGroupSnapshot&) = delete;

    const Members& GetMembers() const { return members_; }
    // The group's members of every class, the ones held included.
    std::size_t GetGroupSize() const { return groupSize_; }

private:
    Members& members_;
    std::size_t groupSize_ = 0;
};

} // namespace Velto
