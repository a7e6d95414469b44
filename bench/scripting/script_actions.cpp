// Running scripted actions: RunEventActions on an object with 20 children
// whose 10-action "OnClick" group has 3 conditions per action (calls per
// second and heap allocations per call, counted by a global operator new),
// and one probe sweep over 200 logic objects x 3 event groups x 5 actions
// with 3 conditions each. The reference runs the same action and condition
// objects from plain vectors through the same virtual Evaluate and Execute,
// without group collection or field look-up.
#include "engine/kyve.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_classes.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"
#include "scripting/action_probe.h"
#include "scripting/condition.h"
#include "scripting/scripting_classes.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/allocation_count.h"

namespace Velto {
namespace {

// Builds trees of actions and conditions in one shared World and times RunEventActions on them
// against loops over the same objects. AddGroup creates a group in the hierarchy and also returns
// raw pointers to its parts, so both sides call the same instances. RunPlain stands beside an
// ordinary run and ProbePlain beside a probe run; Report turns the summed times and allocation
// counts into counters. The names listed here serve as event fields, as holder children and as the
// events the sweep fires, which keeps the three in step.
const char* const kEvents[] = {"OnClick", "OnUse", "OnHover"};

class CBenchOwner : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
};

// Does next to nothing, so the timing shows the cost of reaching an action rather than of its
// work. Returning true makes RunPlain report that something ran.
class CBenchAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    bool Execute() override {
        ++runs;
        return true;
    }
    std::uint64_t runs = 0;
};

// Check reads no state and gives a fixed answer, so the test costs almost nothing and the work
// does not vary between iterations.
class CBenchCondition : public CCondition {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    bool Check() override { return true; }
};

VELTO_RTTI_CLASS(CBenchOwner, CHierarchyObject, "CBenchOwner", 0);
VELTO_RTTI_CLASS(CBenchAction, CActionLogic, "CBenchAction", 0);
VELTO_RTTI_CLASS(CBenchCondition, CCondition, "CBenchCondition", 0);

bool CBenchOwner::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
    // AddField hands back the new field, which is flagged in the same step. The fields carry no
    // value; they only declare the event names on the class.
    for (const char* event : kEvents)
        ApplyFieldFlags(info->AddField(CreateValuelessField("Events", event)), kFieldFlagEditorKind1);
    return true;
}

// The reference's form of one action: its conditions and the action itself.
struct PlainAction {
    // Both kinds of pointer are borrowed. The World's hierarchy keeps the objects alive, and
    // nothing here deletes them while a list is in use.
    CActionLogic* action;
    std::vector<CCondition*> conditions;
};

// Executes each action whose conditions all hold and tells whether one of them returned true. A
// failed condition skips only its own action; later ones still get their turn. An action without
// conditions runs, and an empty list gives false.
bool RunPlain(const std::vector<PlainAction>& actions) {
    bool ran = false;
    for (const PlainAction& each : actions) {
        bool holds = true;
        for (CCondition* condition : each.conditions) {
            if (!condition->Evaluate()) {
                holds = false;
                break;
            }
        }
        if (holds && each.action->Execute())
            ran = true;
    }
    return ran;
}

// Asks whether the actions would count as progress and executes none of them. The overrides are
// gathered in a second pass, once all conditions of the action are known to hold.
bool ProbePlain(const std::vector<PlainAction>& actions) {
    bool any = false;
    for (const PlainAction& each : actions) {
        bool holds = true;
        std::int32_t opinions = 0;
        for (CCondition* condition : each.conditions) {
            if (!condition->Evaluate()) {
                holds = false;
                break;
            }
        }
        if (!holds)
            continue;
        for (CCondition* condition : each.conditions)
            opinions |= condition->GetProgressOverride();
        // The overrides are joined by OR. A result of 0 leaves the decision to the action, exactly
        // 1 means progress, and anything else means none: overrides of 1 and 2 join to 3, so
        // progress is false.
        const bool progress = opinions == 0 ? each.action->IsGameProgress() : opinions == 1;
        // any stands last so that an earlier hit does not cut the call short: ProbeProgress is
        // still asked of each action that passed its conditions and is not progress already.
        any = (progress || each.action->ProbeProgress()) || any;
    }
    return any;
}

// The engine core and hierarchy that both benchmarks share. SetEngineCore is given the address of
// the core member, so a World must stay where it was built.
struct World {
    CKyve core{nullptr, false};
    std::shared_ptr<CHierarchy> hierarchy;

    World() {
        SetEngineCore(&core);
        // Classes are registered before InitAllTypes, and the first objects are made after it.
        RegisterHierarchyClasses();
        RegisterScriptingClasses();
        InitAllTypes();
        hierarchy = CreateHierarchy(false, false);
    }

    // A group of actions under the owner's holder child, each with its conditions.
    std::vector<PlainAction> AddGroup(const std::shared_ptr<CHierarchyObject>& owner, const std::string& event,
                                      int actions, int conditionsPerAction) {
        // The tree runs owner, holder named after the event, action, child named "Conditions",
        // condition. The holder has to carry the event name that is later passed to
        // RunEventActions.
        const auto holder = hierarchy->NewObject(event, "CHierarchyObject", owner);
        std::vector<PlainAction> plain;
        for (int a = 0; a < actions; ++a) {
            const auto action = DynamicCast<CBenchAction>(
                hierarchy->NewObjectOfClass("A" + std::to_string(a), ClassInfoOf<CBenchAction>(), holder));
            const auto conditions = hierarchy->NewObject("Conditions", "CHierarchyObject", action);
            PlainAction entry{action.get(), {}};
            // The shared pointer from the cast dies with the statement; the raw one stays usable
            // because the condition hangs in the hierarchy under its action.
            for (int c = 0; c < conditionsPerAction; ++c)
                entry.conditions.push_back(DynamicCast<CBenchCondition>(hierarchy->NewObjectOfClass(
                                                                             "C" + std::to_string(c),
                                                                             ClassInfoOf<CBenchCondition>(), conditions))
                                               .get());
            plain.push_back(std::move(entry));
        }
        return plain;
    }

    std::shared_ptr<CHierarchyObject> NewOwner(const std::string& name) {
        return hierarchy->NewObjectOfClass(name, ClassInfoOf<CBenchOwner>(), nullptr);
    }
};

// Built on the first call and then reused, so registration runs once even though the library may
// enter a benchmark function several times. Owners made by earlier entries stay in the hierarchy.
World& TheWorld() {
    static World world;
    return world;
}

// Needs at least one call, since it divides by the count. For 1,000 calls taking 0.002 s against
// 0.001 s it reports 500,000 and 1,000,000 calls per second and a ratio of 2: the ratio compares
// times, so higher means slower.
void Report(benchmark::State& state, double oursSeconds, double referenceSeconds, std::uint64_t allocations,
            std::uint64_t calls) {
    const double n = static_cast<double>(calls);
    state.counters["ours_calls_per_s"] = n / oursSeconds;
    state.counters["reference_calls_per_s"] = n / referenceSeconds;
    state.counters["ours_over_reference"] = oursSeconds / referenceSeconds;
    state.counters["allocations_per_call"] = static_cast<double>(allocations) / n;
}

void BM_RunEventActions(benchmark::State& state) {
    World& world = TheWorld();
    const auto owner = world.NewOwner("Door");
    // These 19 and the "OnClick" holder added next make the 20 children.
    for (int i = 0; i < 19; ++i)
        world.hierarchy->NewObject("Child" + std::to_string(i), "CHierarchyObject", owner);
    const std::vector<PlainAction> plain = world.AddGroup(owner, "OnClick", 10, 3);

    double ours = 0.0;
    double reference = 0.0;
    std::uint64_t allocations = 0;
    std::uint64_t calls = 0;
    for (auto _ : state) {
        const std::uint64_t before = AllocationCount();
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(owner->RunEventActions("OnClick"));
        const auto middle = std::chrono::steady_clock::now();
        // Read before RunPlain starts, so only RunEventActions is charged with allocations.
        allocations += AllocationCount() - before;
        benchmark::DoNotOptimize(RunPlain(plain));
        const auto end = std::chrono::steady_clock::now();
        ours += std::chrono::duration<double>(middle - start).count();
        reference += std::chrono::duration<double>(end - middle).count();
        ++calls;
    }
    Report(state, ours, reference, allocations, calls);
}
BENCHMARK(BM_RunEventActions);

// One call in the report is a whole sweep: 200 owners by 3 events make 600 RunEventActions calls,
// over 3,000 actions and 9,000 conditions.
void BM_ProbeSweep(benchmark::State& state) {
    World& world = TheWorld();
    std::vector<std::shared_ptr<CHierarchyObject>> owners;
    std::vector<std::vector<PlainAction>> plain;
    for (int i = 0; i < 200; ++i) {
        owners.push_back(world.NewOwner("Logic" + std::to_string(i)));
        for (const char* event : kEvents)
            plain.push_back(world.AddGroup(owners.back(), event, 5, 3));
    }

    double ours = 0.0;
    double reference = 0.0;
    std::uint64_t allocations = 0;
    std::uint64_t sweeps = 0;
    for (auto _ : state) {
        const std::uint64_t before = AllocationCount();
        const auto start = std::chrono::steady_clock::now();
        // The reset comes first so that the answer read below belongs to this sweep alone. The
        // mode is a global switch, not a property of an owner, so it must go off again or later
        // RunEventActions calls would still run as probes.
        ResetActionProbe();
        SetActionProbeMode(true);
        for (const auto& owner : owners) {
            for (const char* event : kEvents)
                owner->RunEventActions(event);
        }
        SetActionProbeMode(false);
        benchmark::DoNotOptimize(WasProgressFoundInProbe());
        const auto middle = std::chrono::steady_clock::now();
        allocations += AllocationCount() - before;
        bool any = false;
        // The call stands before any in the OR, so each group is probed even after one has found
        // progress.
        for (const auto& group : plain)
            any = ProbePlain(group) || any;
        benchmark::DoNotOptimize(any);
        const auto end = std::chrono::steady_clock::now();
        ours += std::chrono::duration<double>(middle - start).count();
        reference += std::chrono::duration<double>(end - middle).count();
        ++sweeps;
    }
    Report(state, ours, reference, allocations, sweeps);
}
BENCHMARK(BM_ProbeSweep)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
