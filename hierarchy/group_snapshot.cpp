#include "hierarchy/group_snapshot.h"

#include "hierarchy/hierarchy_object.h"

namespace Velto {
namespace {

struct ListPool {
    std::vector<std::unique_ptr<CGroupSnapshot::Members>> lists;
    std::size_t depth = 0;
};

ListPool& Pool() {
    thread_local ListPool pool;
    return pool;
}

CGroupSnapshot::Members& AcquireList() {
    ListPool& pool = Pool();
    if (pool.depth == pool.lists.size())
        pool.lists.push_back(std::make_unique<CGroupSnapshot::Members>());
    return *pool.lists[pool.depth++];
}

} // namespace

CGroupSnapshot::CGroupSnapshot(CHierarchyObject& object, const std::string& group, const CClassTypeInfo* classInfo)
    : members_(AcquireList()) {
    const auto take = [&](CHierarchyObject& member) {
        ++groupSize_;
        if (classInfo == nullptr || member.IsKindOf(classInfo))
            members_.push_back(member.GetSelf());
    };
    // No code runs in the walk: the holder needs no counted copy.
    if (const CHierarchyObject* holder = object.FindChildObject(group)) {
        for (CHierarchyObject* member : holder->GetChildren())
            take(*member);
    }
    for (CHierarchyObject* child : object.GetChildren()) {
        if (child->IsNamedUnderPrefix(group))
            take(*child);
    }
}

CGroupSnapshot::~CGroupSnapshot() {
    members_.clear();
    --Pool().depth;
}

} // namespace Velto
