// Calls by name and trigger firing with 100,000 objects in the GUID
// registry: one connection call (its target looked up by GUID on every
// call) and the firing of triggers with 1 and 10 connections, each against
// the same work done the usual C++ way (an std::unordered_map from id to
// std::weak_ptr, locked on every call, and a std::function per connection).
#include "reflection/class_registration.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "reflection/guid_registry.h"
#include "reflection/rtti_system.h"
#include "reflection/trigger.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <random>
#include <unordered_map>
#include <vector>

namespace Velto {
namespace {

// Creates one lasting population of targets and reaches it in two ways, through the GUID registry
// and through a standard map of weak pointers. Both sides use the same randomly picked targets and
// end in the same Ping, so the difference lies in the path to the call. TheWorld does the costly
// set-up on first use, before any timed loop. The hand-timed loops behind each reported loop
// supply the comparison counters.
constexpr int kObjects = 100000;

class CBenchTarget : public CRttiClass {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    // Has a visible effect, so a call is never empty work. The functions are found by the
    // registered text "Ping", which both benchmarks repeat.
    void Ping() { ++calls; }
    std::uint64_t calls = 0;
};

class CBenchSource : public CRttiClass {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
};

VELTO_RTTI_CLASS(CBenchTarget, CRttiClass, "CBenchTarget", 0);
VELTO_RTTI_CLASS(CBenchSource, CRttiClass, "CBenchSource", 0);

bool CBenchTarget::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
    info->AddFunction(MakeFunctionDef("Ping", &CBenchTarget::Ping));
    return true;
}

bool CBenchSource::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
    info->AddTrigger(CreateVoidTriggerDef("OnClick"));
    return true;
}

struct GuidKeyHash {
    std::size_t operator()(const KYVE_GUID& guid) const {
        std::uint64_t halves[2];
        // memcpy reads the 16 bytes as two integers without breaking alignment or aliasing rules.
        std::memcpy(halves, &guid.guid, sizeof(halves));
        // The second half is multiplied before the XOR; otherwise any GUID with two equal halves
        // would hash like zero, and swapping the halves would change nothing.
        return std::hash<std::uint64_t>()(halves[0] ^ (halves[1] * 0x9E3779B97F4A7C15ull));
    }
};

struct World {
    std::vector<std::shared_ptr<CBenchTarget>> targets;
    // The reference: the same objects by GUID in a standard map of weak pointers.
    std::unordered_map<KYVE_GUID, std::weak_ptr<CBenchTarget>, GuidKeyHash> byGuid;

    // targets owns the objects, while the map only observes them. Reserving up front avoids
    // rehashing during the fill, and the pointer is moved into targets last because the lines
    // before still use it.
    World() {
        InitAllTypes();
        targets.reserve(kObjects);
        byGuid.reserve(kObjects);
        for (int i = 0; i < kObjects; ++i) {
            auto object = std::static_pointer_cast<CBenchTarget>(
                CBenchTarget::StaticClassInfo()->CreateInstance(CreateGuid(), ""));
            RegisterObjectGuid(object);
            byGuid.emplace(object->GetGuid(), object);
            targets.push_back(std::move(object));
        }
    }

    // A connection the usual way: look the target up, lock it, call.
    std::function<void()> ReferenceConnection(const KYVE_GUID& guid) {
        // Captures the world by address, so it must outlive the connection; the static in TheWorld
        // does. A GUID that is not found or a target that is gone makes the call do nothing.
        return [this, guid] {
            const auto it = byGuid.find(guid);
            if (it == byGuid.end())
                return;
            if (const auto target = it->second.lock())
                target->Ping();
        };
    }
};

World& TheWorld() {
    static World world;
    return world;
}

template <class F>
double NanosecondsPerCall(std::size_t calls, F&& call) {
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < calls; ++i)
        call(i);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return std::chrono::duration<double, std::nano>(elapsed).count() / static_cast<double>(calls);
}

void ReportAgainst(benchmark::State& state, double oursNs, double referenceNs) {
    state.counters["ours_ns"] = oursNs;
    state.counters["reference_ns"] = referenceNs;
    state.counters["ours_over_reference"] = oursNs / referenceNs;
}

// The fixed seed returns the same sequence on every call, so Picks(1) is the first entry of
// Picks(10). A target may occur more than once.
std::vector<std::size_t> Picks(std::size_t count) {
    std::mt19937 random(11);
    std::uniform_int_distribution<std::size_t> pick(0, kObjects - 1);
    std::vector<std::size_t> picks(count);
    for (auto& p : picks)
        p = pick(random);
    return picks;
}

void BM_ConnectionCall(benchmark::State& state) {
    World& world = TheWorld();
    // Many connections to scattered targets, so look-ups do not stay in one cache line.
    const std::vector<std::size_t> picks = Picks(1024);
    // Sized in advance because BindFunction fills an existing element by reference.
    std::vector<Function<void()>> connections(picks.size());
    std::vector<std::function<void()>> references;
    for (std::size_t i = 0; i < picks.size(); ++i) {
        world.targets[picks[i]]->BindFunction("Ping", connections[i]);
        references.push_back(world.ReferenceConnection(world.targets[picks[i]]->GetGuid()));
    }
    SEventCallInfo info;
    // Holds one pointer per argument; the 1 passed to CallIfValid is the length of this array.
    void* elements[] = {&info};
    std::size_t next = 0;
    for (auto _ : state) {
        connections[next].CallIfValid(1, elements);
        next = (next + 1) % connections.size();
    }
    const std::size_t calls = 1000000;
    const double ours =
        NanosecondsPerCall(calls, [&](std::size_t i) { connections[i % connections.size()].CallIfValid(1, elements); });
    const double reference = NanosecondsPerCall(calls, [&](std::size_t i) { references[i % references.size()](); });
    ReportAgainst(state, ours, reference);
}
BENCHMARK(BM_ConnectionCall);

void BM_FireTrigger(benchmark::State& state) {
    World& world = TheWorld();
    const auto count = static_cast<std::size_t>(state.range(0));
    // A new source for each run, so connections do not pile up when the library calls this
    // function repeatedly.
    const auto source = CBenchSource::StaticClassInfo()->CreateInstance(CreateGuid(), "");
    std::vector<std::function<void()>> references;
    for (const std::size_t p : Picks(count)) {
        source->ConnectTrigger("OnClick", world.targets[p], "Ping", false);
        references.push_back(world.ReferenceConnection(world.targets[p]->GetGuid()));
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(source->FireTrigger("OnClick"));
    const std::size_t calls = 200000;
    const double ours = NanosecondsPerCall(calls, [&](std::size_t) { benchmark::DoNotOptimize(source->FireTrigger("OnClick")); });
    // One call runs all references, just as one FireTrigger serves all connections. The times are
    // therefore per firing: 500 ns with 10 connections means 50 ns for each.
    const double reference = NanosecondsPerCall(calls, [&](std::size_t) {
        for (auto& connection : references)
            connection();
    });
    ReportAgainst(state, ours, reference);
    state.counters["connections"] = static_cast<double>(count);
}
BENCHMARK(BM_FireTrigger)->Arg(1)->Arg(10);

} // namespace
} // namespace Velto
