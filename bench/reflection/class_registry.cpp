// Class registry over 1,000 generated classes: start-up registration, creation
// by class name and kind tests, each against the same work done the usual C++
// way (a name-to-factory std::unordered_map, dynamic_cast).
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/rtti_system.h"
#include "reflection/type_info.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <random>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Velto {
namespace {

// Builds a class tree at compile time from one template, gathers a row of function pointers per
// class in kEntries, and turns that table into the names, factories and cast tests the benchmarks
// share. TheGenerated calls StaticClassInfo of every class, so each benchmark runs it before
// InitAllTypes and only then looks classes up by name. Where there is a reference to compare with,
// the reported loop covers the registry alone; two hand-timed loops of equal length follow it and
// fill the counters.
constexpr int kGeneratedClasses = 1000;
constexpr std::uint16_t kFieldsPerClass = 3;

// An int field: enough member registration for start-up to do real work.
class BenchIntField : public CClassField {
public:
    using CClassField::CClassField;
    // The plain type is stored first because InitFromValueType takes no argument and can only work
    // from what valueType_ already holds.
    bool InitValueType() override {
        valueType_.type = GetPlainType(PlainType::Int32);
        return InitFromValueType();
    }
    bool IsDefault(const void* object) const override { return Value(object) == default_; }
    // Remembers the prototype's value for IsDefault to compare with. Class 5 initialises its array
    // to {5, 6, 7}, so its second field captures 6, and an object that still holds 6 there counts
    // as default.
    bool CaptureDefault(const void* prototype) override {
        default_ = Value(prototype);
        return true;
    }
    const void* GetStorageAddress(const void* object) const override {
        return static_cast<const char*>(object) + offset_;
    }

private:
    // The object arrives untyped, so it must point to the address offset_ was measured from, and
    // an int must lie at that offset.
    int Value(const void* object) const { return *static_cast<const int*>(GetStorageAddress(object)); }
    int default_ = 0;
};

std::string GeneratedName(int n) { return "CGenerated" + std::to_string(n); }

// Both numbers go into the name, as in Value5_0, so a class's own fields never share a name with
// those it inherits. SetSelf takes the owning shared pointer, which exists only once make_shared
// has returned.
std::shared_ptr<CClassField> MakeBenchField(int n, int i, std::uint16_t offset) {
    auto field = std::make_shared<BenchIntField>("", "Value" + std::to_string(n) + "_" + std::to_string(i), offset, 0);
    field->SetSelf(field);
    return field;
}

template <int N>
class CGenerated;

// A forest of four-way trees: class N derives from class (N - 1) / 4.
template <int N>
struct GeneratedBase {
    using type = CGenerated<(N - 1) / 4>;
};
// Ends the recursion. In C++ (0 - 1) / 4 truncates to 0, so without this specialisation class 0
// would name itself as its base. Class 999, for example, climbs through 249, 62, 15, 3 and 0 to
// CRttiClass.
template <>
struct GeneratedBase<0> {
    using type = CRttiClass;
};

template <int N>
class CGenerated : public GeneratedBase<N>::type {
public:
    using Base = typename GeneratedBase<N>::type;
    using Registration = ClassRegistration<CGenerated, Base>;

    // The holder is a function-local static: it is built on the first call and lives until the
    // program ends, so callers may keep the returned reference.
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo() {
        static CClassTypeHolder holder(Registration::Describe(GeneratedName(N).c_str(), 0),
                                       &Registration::plainPointer);
        return holder.Get();
    }
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override { return StaticClassInfo(); }

    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
        for (std::uint16_t i = 0; i < kFieldsPerClass; ++i) {
            const std::uint16_t offset = static_cast<std::uint16_t>(
                reinterpret_cast<std::uintptr_t>(&static_cast<CGenerated*>(nullptr)->values[i]));
            info->AddField(MakeBenchField(N, i, offset));
        }
        return true;
    }

    // Every level adds an array of its own that hides the inherited one. An object of class 5
    // therefore carries nine ints, three each from classes 0, 1 and 5, and RegisterMembers adds
    // fields only for the last three.
    int values[kFieldsPerClass] = {N, N + 1, N + 2};
};

using Factory = std::shared_ptr<CRttiClass> (*)();
using KindTest = bool (*)(const CRttiClass*);

template <int N>
std::shared_ptr<CRttiClass> MakeDirectly() {
    // Wrapping a raw pointer allocates the control block apart from the object, so the reference
    // pays for two allocations per creation.
    return std::shared_ptr<CRttiClass>(static_cast<CRttiClass*>(new CGenerated<N>()));
}

// True for class N itself and for classes derived from it, false for a null object.
template <int N>
bool IsGenerated(const CRttiClass* object) {
    return dynamic_cast<const CGenerated<N>*>(object) != nullptr;
}

// Plain function pointers hide the template argument, so a loop can choose a class by a run-time
// index.
struct GeneratedEntry {
    const std::shared_ptr<CClassTypeInfo>& (*describe)();
    Factory factory;
    KindTest dynamicCast;
};

// The bench's registration list: one entry per class, a table rather than one
// huge function, which keeps the compile short.
template <int... I>
constexpr std::array<GeneratedEntry, sizeof...(I)> MakeEntries(std::integer_sequence<int, I...>) {
    return {GeneratedEntry{&CGenerated<I>::StaticClassInfo, &MakeDirectly<I>, &IsGenerated<I>}...};
}
constexpr auto kEntries = MakeEntries(std::make_integer_sequence<int, kGeneratedClasses>());

// Position i in names and in dynamicCasts belongs to class i, and MakeKindPairs relies on that.
// Code that wants another order must work on a copy.
struct Generated {
    std::vector<std::string> names;
    std::unordered_map<std::string, Factory> factories;
    std::vector<KindTest> dynamicCasts;
};

Generated& TheGenerated() {
    static Generated generated = [] {
        Generated g;
        for (int i = 0; i < kGeneratedClasses; ++i) {
            // Called for its effect, the creation of the class's static description; the result is
            // not used. A base always has a smaller number than its derived class, so bases are
            // described first.
            kEntries[i].describe();
            g.names.push_back(GeneratedName(i));
            g.factories.emplace(g.names.back(), kEntries[i].factory);
            g.dynamicCasts.push_back(kEntries[i].dynamicCast);
        }
        return g;
    }();
    return generated;
}

// The index lets the callee walk through its data. Loop and index arithmetic are part of the
// result, so both sides of a comparison should use the same pattern. calls must be above zero, as
// it is the divisor.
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
    // Below 1 the registry is the faster side: 30 ns against 60 ns gives 0.5.
    state.counters["ours_over_reference"] = oursNs / referenceNs;
}

// The first run does the real start-up work: registration, numbering,
// prototypes and member registration of every class.
void BM_InitAllTypesFirstRun(benchmark::State& state) {
    // Kept outside the timed span, so creating the descriptions does not count as start-up work.
    TheGenerated();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool ok = InitAllTypes();
        const auto elapsed = std::chrono::steady_clock::now() - start;
        benchmark::DoNotOptimize(ok);
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
        if (!ok)
            state.SkipWithError("InitAllTypes failed");
    }
    state.counters["classes"] = kGeneratedClasses;
}
// Fixed at one iteration because a repeated call would no longer be a first run. The reported time
// is the one handed to SetIterationTime.
BENCHMARK(BM_InitAllTypesFirstRun)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Unregistering the trees and registering them again: registration, numbering
// and the sort, without member registration (already done).
void BM_RegisterAndNumberAgain(benchmark::State& state) {
    TheGenerated();
    InitAllTypes();
    // A copy of the shared pointer, so the description stays alive while it is unregistered. Each
    // iteration ends with InitAllTypes, which leaves the classes registered for the benchmarks
    // that follow.
    const auto root = CGenerated<0>::StaticClassInfo();
    for (auto _ : state) {
        state.PauseTiming();
        UnregisterType(root);
        state.ResumeTiming();
        benchmark::DoNotOptimize(InitAllTypes());
    }
}
BENCHMARK(BM_RegisterAndNumberAgain)->Unit(benchmark::kMicrosecond);

void BM_CreateByName(benchmark::State& state) {
    Generated& generated = TheGenerated();
    InitAllTypes();
    // Shuffles a copy, since the shared names must stay in class order. The fixed seed repeats the
    // same order on each run.
    std::vector<std::string> order = generated.names;
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    const KYVE_GUID guid{};
    const std::string empty;
    std::size_t next = 0;
    for (auto _ : state) {
        auto object = FindClass(order[next])->CreateInstance(guid, empty);
        benchmark::DoNotOptimize(object.get());
        next = (next + 1) % order.size();
    }
    const std::size_t calls = 200000;
    // 200,000 calls over 1,000 names make 200 passes for each side.
    const double ours = NanosecondsPerCall(calls, [&](std::size_t i) {
        auto object = FindClass(order[i % order.size()])->CreateInstance(guid, empty);
        benchmark::DoNotOptimize(object.get());
    });
    const double reference = NanosecondsPerCall(calls, [&](std::size_t i) {
        // The result of find is used unchecked: every name in order was also put into factories by
        // TheGenerated.
        auto object = generated.factories.find(order[i % order.size()])->second();
        benchmark::DoNotOptimize(object.get());
    });
    ReportAgainst(state, ours, reference);
}
BENCHMARK(BM_CreateByName);

void BM_FindClass(benchmark::State& state) {
    Generated& generated = TheGenerated();
    InitAllTypes();
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FindClass(generated.names[next]).get());
        next = (next + 1) % generated.names.size();
    }
}
BENCHMARK(BM_FindClass);

struct KindPair {
    std::shared_ptr<CRttiClass> object;
    const CTypeInfo* objectClass;
    const CTypeInfo* testedClass;
    KindTest dynamicCast;
};

std::vector<KindPair> MakeKindPairs() {
    Generated& generated = TheGenerated();
    InitAllTypes();
    std::mt19937 random(11);
    std::uniform_int_distribution<int> pick(0, kGeneratedClasses - 1);
    std::vector<KindPair> pairs;
    for (int i = 0; i < 4096; ++i) {
        const int objectIndex = pick(random);
        // Half the tests against an ancestor, half against any class.
        int tested = pick(random);
        if (i % 2 == 0) {
            // Starts at the object's own class and climbs one base with a chance of one half per
            // step, stopping at class 0 at the latest. From class 100 the path is 24, 5, 1, 0, so
            // these pairs always test true.
            tested = objectIndex;
            while (tested > 0 && random() % 2)
                tested = (tested - 1) / 4;
        }
        KindPair pair;
        pair.object = FindClass(generated.names[objectIndex])->CreateInstance(KYVE_GUID{}, "");
        // Raw pointers, to keep reference counting out of the timed loops; the descriptions must
        // outlive the pairs.
        pair.objectClass = FindClass(generated.names[objectIndex]).get();
        pair.testedClass = FindClass(generated.names[tested]).get();
        pair.dynamicCast = generated.dynamicCasts[tested];
        pairs.push_back(pair);
    }
    return pairs;
}

void BM_IsKindOf(benchmark::State& state) {
    const std::vector<KindPair> pairs = MakeKindPairs();
    std::size_t next = 0;
    for (auto _ : state) {
        const KindPair& pair = pairs[next];
        // The object's class was looked up beforehand, so only the test itself is timed.
        // BM_ObjectIsKindOf adds the step from object to class.
        benchmark::DoNotOptimize(pair.objectClass->IsKindOf(pair.testedClass));
        next = (next + 1) % pairs.size();
    }
    const std::size_t calls = 2000000;
    const double ours = NanosecondsPerCall(calls, [&](std::size_t i) {
        const KindPair& pair = pairs[i % pairs.size()];
        benchmark::DoNotOptimize(pair.objectClass->IsKindOf(pair.testedClass));
    });
    const double reference = NanosecondsPerCall(calls, [&](std::size_t i) {
        const KindPair& pair = pairs[i % pairs.size()];
        benchmark::DoNotOptimize(pair.dynamicCast(pair.object.get()));
    });
    ReportAgainst(state, ours, reference);
}
BENCHMARK(BM_IsKindOf);

// From the object: its class description first (a shared pointer copy).
void BM_ObjectIsKindOf(benchmark::State& state) {
    const std::vector<KindPair> pairs = MakeKindPairs();
    std::size_t next = 0;
    for (auto _ : state) {
        const KindPair& pair = pairs[next];
        // GetClassTypeInfo is a virtual call that returns a reference to the class's shared
        // pointer.
        benchmark::DoNotOptimize(pair.object->GetClassTypeInfo()->IsKindOf(pair.testedClass));
        next = (next + 1) % pairs.size();
    }
}
BENCHMARK(BM_ObjectIsKindOf);

} // namespace
} // namespace Velto
