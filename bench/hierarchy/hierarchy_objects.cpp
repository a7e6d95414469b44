// Creating and destroying 100,000 objects by class name in a hierarchy
// (unique names, object table, GUID registry, editor report, deletion with
// the subtree), against the same shape of work done the usual C++ way: a
// name-to-factory std::unordered_map, nodes owned by an id-keyed
// std::unordered_map and linked by plain pointers.
#include "bench/allocation_count.h"
#include "engine/kyve.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_classes.h"
#include "hierarchy/hierarchy_object.h"
#include "reflection/rtti_system.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Velto {
namespace {

// Groups count towards this number: with 100 per parent, a round makes 1,000 groups and 99,000
// items, besides the root.
constexpr int kObjects = 100000;
// Children per parent: a wide tree keeps the unique-name search realistic.
constexpr int kChildrenPerParent = 100;

// One round of the engine's work; the wall time in seconds.
double RunHierarchyRound() {
    const auto start = std::chrono::steady_clock::now();
    auto hierarchy = CreateHierarchy(false, false);
    const auto root = hierarchy->GetRoot();
    std::shared_ptr<CHierarchyObject> parent;
    std::vector<KYVE_GUID> parents;
    for (int i = 0; i < kObjects; ++i) {
        // Index 0 makes a group, so parent is set before the first item needs it. Item250, for
        // example, goes under Group200.
        if (i % kChildrenPerParent == 0) {
            parent = hierarchy->NewObject("Group" + std::to_string(i), "CHierarchyObject", root);
            parents.push_back(parent->GetGuid());
        } else {
            hierarchy->NewObject("Item" + std::to_string(i), "CHierarchyObject", parent);
        }
    }
    // Drops the last group's reference, so this function keeps no group alive while they are
    // deleted; the list holds only GUIDs.
    parent.reset();
    for (const KYVE_GUID& guid : parents)
        hierarchy->DeleteObjectByGuid(guid);
    benchmark::DoNotOptimize(root->GetChildCount());
    hierarchy->Clear();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The links are plain pointers and own nothing. A node lives as long as its entry in the table of
// RunReferenceRound, so erasing the entry frees it.
struct PlainNode {
    std::uint64_t id = 0;
    std::string name;
    PlainNode* parent = nullptr;
    std::vector<PlainNode*> children;
};

double RunReferenceRound() {
    // Built on the first call and before the clock starts, so no round's time includes it.
    static const std::unordered_map<std::string, std::function<std::shared_ptr<PlainNode>()>> factories{
        {"CHierarchyObject", [] { return std::make_shared<PlainNode>(); }}};
    const auto start = std::chrono::steady_clock::now();
    std::unordered_map<std::uint64_t, std::shared_ptr<PlainNode>> table;
    std::uint64_t nextId = 1;
    auto create = [&](const std::string& name, PlainNode* parent) {
        auto node = factories.at("CHierarchyObject")();
        node->id = nextId++;
        // The same linear name check a creation makes.
        const bool taken = parent && std::any_of(parent->children.begin(), parent->children.end(),
                                                 [&](PlainNode* c) { return c->name == name; });
        // The names made here never collide, so each scan runs to its end: filling one group with
        // 99 items takes 4,851 comparisons. The suffixed name is not checked again.
        node->name = taken ? name + "_1" : name;
        node->parent = parent;
        if (parent)
            parent->children.push_back(node.get());
        // The table's copy of the pointer keeps the node alive after this lambda returns the plain
        // one.
        table.emplace(node->id, node);
        return node.get();
    };
    PlainNode* root = create("root", nullptr);
    std::vector<PlainNode*> parents;
    PlainNode* parent = nullptr;
    for (int i = 0; i < kObjects; ++i) {
        if (i % kChildrenPerParent == 0) {
            parent = create("Group" + std::to_string(i), root);
            parents.push_back(parent);
        } else {
            create("Item" + std::to_string(i), parent);
        }
    }
    // Children go first, since the list of them lives inside the group, and the group's own entry
    // goes last. Groups leave in the order they were made, so find stops at the first element, and
    // the erase then shifts the rest down.
    for (PlainNode* group : parents) {
        for (PlainNode* child : group->children)
            table.erase(child->id);
        root->children.erase(std::find(root->children.begin(), root->children.end(), group));
        table.erase(group->id);
    }
    benchmark::DoNotOptimize(root->children.size());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_HierarchyCreateDestroy(benchmark::State& state) {
    // The core is local to this function, so the global pointer is cleared before it goes out of
    // scope. Classes are registered and types initialised before the first round creates objects
    // by class name.
    CKyve core(nullptr, false);
    SetEngineCore(&core);
    RegisterHierarchyClasses();
    InitAllTypes();
    double ours = 0.0;
    double reference = 0.0;
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = AllocationCount();
        ours += RunHierarchyRound();
        allocations += AllocationCount() - before;
        // Keeps the reference out of the library's own time. The counters use the seconds each
        // round returns, and alternating the rounds lets both sides meet similar machine
        // conditions.
        state.PauseTiming();
        reference += RunReferenceRound();
        state.ResumeTiming();
    }
    SetEngineCore(nullptr);
    // Objects over all iterations, the common base of both rates and of the allocations per
    // object.
    const double objects = static_cast<double>(kObjects) * static_cast<double>(state.iterations());
    state.counters["objects/s"] = objects / ours;
    state.counters["reference_objects/s"] = objects / reference;
    state.counters["ours_over_reference"] = ours / reference;
    state.counters["allocations_per_object"] = static_cast<double>(allocations) / objects;
}
BENCHMARK(BM_HierarchyCreateDestroy)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Velto
