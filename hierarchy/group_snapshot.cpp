#include "hierarchy/group_snapshot.h"

#include "hierarchy/hierarchy_object.h"

#include <algorithm>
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

void EndLevel(SSnapshotStack& stack, std::size_t begin) {
    stack.members.resize(begin);
    if (!stack.kept.empty()) [[unlikely]]
        ReleaseKept(stack, begin);
}

} // namespace

SSnapshotStack::~SSnapshotStack() { currentStack = nullptr; }

CGroupSnapshot::CGroupSnapshot(CHierarchyObject& object, const std::string& group, const CClassTypeInfo* classInfo)
    : stack_(Stack()), list_(stack_.members), begin_(stack_.members.size()), end_(begin_) {
    std::vector<CHierarchyObject*>& members = stack_.members;
    const auto take = [&](CHierarchyObject& member) {
        ++groupSize_;
        if (classInfo == nullptr || member.IsKindOf(classInfo))
            members.push_back(&member);
    };
    // No code runs in the walk.
    if (const CHierarchyObject* holder = object.FindChildObject(group)) {
        for (CHierarchyObject* member : holder->GetChildren())
            take(*member);
    }
    for (CHierarchyObject* child : object.GetChildren()) {
        if (child->IsNamedUnderPrefix(group))
            take(*child);
    }
    end_ = members.size();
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

void ForgetSnapshotMember(const CHierarchyObject* object) {
    SSnapshotStack* stack = currentStack;
    if (stack == nullptr || stack->members.empty())
        return;
    std::replace(stack->members.begin(), stack->members.end(), const_cast<CHierarchyObject*>(object),
                 static_cast<CHierarchyObject*>(nullptr));
}

} // namespace Velto
