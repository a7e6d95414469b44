// A chain of 200 spring-mass bodies joined by 199 springs, one 1/60 s step per frame, against
// the same Euler steps over flat arrays and against Box2D doing the same work (200 dynamic
// bodies with their mass set and no fixtures, distance joints whose stiffness and damping
// b2LinearStiffness works out from our k and b, gravity off, one velocity and one position
// iteration a step, the counts reported); and 100 wavers
// of 4 elements each against a plain loop evaluating the same three sines and writing the
// same positions. Also counts the heap allocations of our frames (0 expected).
#include "game/effects/physics_2d.h"
#include "game/effects/waver.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "widgets/panel.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/allocation_count.h"
#include "bench/game_classes_setup.h"

namespace Velto {
namespace {

constexpr int kBodies = 200;
constexpr float kSpacing = 10.0f;
constexpr float kK = 20.0f;
constexpr float kB = 0.5f;
constexpr float kStep = 1.0f / 60.0f;
constexpr int kWavers = 100;
constexpr int kElements = 4;

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The same chain over flat arrays: per body its springs to the neighbours, in the order our
// bodies take them, then the position.
struct FlatChain {
    std::vector<float> x, y, vx, vy;
    std::vector<int> jointA, jointB;
    std::vector<float> rest;
    // Each body's joints, as indices into the joint arrays.
    std::vector<std::vector<int>> bodyJoints;

    FlatChain() {
        for (int i = 0; i < kBodies; ++i) {
            x.push_back(static_cast<float>(i) * kSpacing);
            y.push_back(0.0f);
            vx.push_back(0.0f);
            vy.push_back(0.0f);
        }
        bodyJoints.resize(kBodies);
        for (int i = 0; i + 1 < kBodies; ++i) {
            jointA.push_back(i);
            jointB.push_back(i + 1);
            rest.push_back(kSpacing);
            bodyJoints[static_cast<std::size_t>(i)].push_back(i);
            bodyJoints[static_cast<std::size_t>(i + 1)].push_back(i);
        }
    }
    void Step() {
        for (int body = 0; body < kBodies; ++body) {
            const auto b = static_cast<std::size_t>(body);
            float velocityX = vx[b];
            float velocityY = vy[b];
            for (const int joint : bodyJoints[b]) {
                const auto a = static_cast<std::size_t>(jointA[static_cast<std::size_t>(joint)]);
                const auto e = static_cast<std::size_t>(jointB[static_cast<std::size_t>(joint)]);
                float nx = x[e] - x[a];
                float ny = y[e] - y[a];
                const float length = std::sqrt(nx * nx + ny * ny);
                if (length > 0.0f) {
                    nx /= length;
                    ny /= length;
                }
                if (e == b) {
                    nx = -nx;
                    ny = -ny;
                }
                const float u = velocityX * nx + velocityY * ny;
                const float acceleration = kK * 1.0f * (length - rest[static_cast<std::size_t>(joint)]) - kB * u;
                x[b] += u * kStep * nx;
                y[b] += u * kStep * ny;
                velocityX += acceleration * kStep * nx;
                velocityY += acceleration * kStep * ny;
            }
            vx[b] = velocityX;
            vy[b] = velocityY;
        }
    }
};

// Box2D's solver passes a step; the counters report them.
constexpr int kBox2DVelocityIterations = 1;
constexpr int kBox2DPositionIterations = 1;

struct Box2DChain {
    b2World world{b2Vec2(0.0f, 0.0f)};
    float stiffness = 0.0f;
    float damping = 0.0f;
    std::vector<b2Body*> bodies;

    Box2DChain() {
        // Our bodies step every frame; a sleeping Box2D body would skip its share of the work,
        // which a long enough run reaches (the chain settles after some 10,000 steps).
        world.SetAllowSleeping(false);
        for (int i = 0; i < kBodies; ++i) {
            b2BodyDef definition;
            definition.type = b2_dynamicBody;
            definition.position.Set(static_cast<float>(i) * kSpacing, 0.0f);
            b2Body* body = world.CreateBody(&definition);
            b2MassData mass;
            mass.mass = 1.0f;
            mass.center.SetZero();
            mass.I = 1.0f;
            body->SetMassData(&mass);
            bodies.push_back(body);
        }
        for (int i = 0; i + 1 < kBodies; ++i) {
            b2DistanceJointDef joint;
            joint.Initialize(bodies[static_cast<std::size_t>(i)], bodies[static_cast<std::size_t>(i + 1)],
                             bodies[static_cast<std::size_t>(i)]->GetPosition(),
                             bodies[static_cast<std::size_t>(i + 1)]->GetPosition());
            // The frequency and damping ratio of our spring on the pair's reduced mass, so
            // that b2LinearStiffness gives back k and b.
            const float reduced = 1.0f * 1.0f / (1.0f + 1.0f);
            const float omega = std::sqrt(kK / reduced);
            b2LinearStiffness(joint.stiffness, joint.damping, omega / (2.0f * b2_pi), kB / (2.0f * reduced * omega),
                              joint.bodyA, joint.bodyB);
            stiffness = joint.stiffness;
            damping = joint.damping;
            world.CreateJoint(&joint);
        }
    }
    void Step() { world.Step(kStep, kBox2DVelocityIterations, kBox2DPositionIterations); }
    bool AllAwake() const {
        return std::all_of(bodies.begin(), bodies.end(), [](const b2Body* body) { return body->IsAwake(); });
    }
};

void BM_SpringChainStep(benchmark::State& state) {
    {
        SGameBenchWorld world;
        const std::shared_ptr<CHierarchy>& hierarchy = world.hierarchy;
        const std::shared_ptr<CHierarchyObject> root = hierarchy->GetRoot();
        std::vector<std::shared_ptr<CPhysicsObject2D>> objects;
        std::vector<std::shared_ptr<CPhysicsBodyPoint2D>> bodies;
        for (int i = 0; i < kBodies; ++i) {
            auto object = DynamicCast<CPhysicsObject2D>(
                hierarchy->NewObject("Body " + std::to_string(i), "CPhysicsObject2D", root));
            object->SetPosition({static_cast<float>(i) * kSpacing, 0.0f});
            const auto group = hierarchy->NewObject("PhysicsBody", "CHierarchyObject", object);
            auto body = DynamicCast<CPhysicsBodyPoint2D>(hierarchy->NewObject("Point", "CPhysicsBodyPoint2D", group));
            object->OnLoaded();
            body->OnLoaded();
            objects.push_back(std::move(object));
            bodies.push_back(std::move(body));
        }
        for (int i = 0; i + 1 < kBodies; ++i) {
            auto joint = DynamicCast<CSpringJoint2D>(
                hierarchy->NewObject("Spring " + std::to_string(i), "CSpringJoint2D", root));
            joint->nodeA = objects[static_cast<std::size_t>(i)];
            joint->nodeB = objects[static_cast<std::size_t>(i + 1)];
            joint->k = kK;
            joint->b = kB;
            joint->OnLoaded();
        }
        FlatChain flat;
        Box2DChain box2d;
        if (std::fabs(box2d.stiffness - kK) > 1e-3f * kK || std::fabs(box2d.damping - kB) > 1e-3f * kB) {
            state.SkipWithError("Box2D's spring is not our k and b");
            return;
        }
        // Every body moving along the chain, so that none sleeps and every spring works: our
        // bodies move only along their springs, and a kick across a straight chain would move
        // nothing.
        for (int i = 0; i < kBodies; ++i) {
            const float kick = (i % 2 == 0) ? 30.0f : -30.0f;
            bodies[static_cast<std::size_t>(i)]->velocity = {kick, 0.0f};
            flat.vx[static_cast<std::size_t>(i)] = kick;
            box2d.bodies[static_cast<std::size_t>(i)]->SetLinearVelocity(b2Vec2(kick, 0.0f));
        }
        // Warm: the first step's kept lists take their sizes (every side steps once).
        for (const auto& object : objects)
            object->Update(kStep);
        flat.Step();
        box2d.Step();
        double ours = 0.0, plain = 0.0, theirs = 0.0;
        long long steps = 0, allocated = 0;
        bool asleep = false;
        for (auto _ : state) {
            for (const auto& body : bodies)
                body->Wake();
            const long long before = AllocationCount();
            auto start = Clock::now();
            for (const auto& object : objects)
                object->Update(kStep);
            ours += Since(start);
            allocated += AllocationCount() - before;
            start = Clock::now();
            flat.Step();
            benchmark::DoNotOptimize(flat.x.data());
            plain += Since(start);
            start = Clock::now();
            box2d.Step();
            theirs += Since(start);
            asleep = asleep || !box2d.AllAwake();
            ++steps;
        }
        if (asleep) {
            state.SkipWithError("a Box2D body slept during the measured steps");
            return;
        }
        // The same Euler steps in the same order: our chain ends where the plain one does, and
        // both have moved; so has Box2D's.
        float apart = 0.0f;
        float travelled = 0.0f;
        for (int i = 0; i < kBodies; ++i) {
            const vec2& at = objects[static_cast<std::size_t>(i)]->GetPositionAbsolute();
            apart = std::max({apart, std::fabs(at.x - flat.x[static_cast<std::size_t>(i)]),
                              std::fabs(at.y - flat.y[static_cast<std::size_t>(i)])});
            travelled = std::max(travelled, std::fabs(at.x - static_cast<float>(i) * kSpacing));
        }
        const b2Vec2 moved = box2d.bodies.back()->GetPosition();
        if (!(apart < 1e-2f) || !(travelled > 0.1f) || !std::isfinite(moved.x) || !std::isfinite(moved.y) ||
            moved.x == (kBodies - 1) * kSpacing) {
            state.SkipWithError("a chain did not do the same steps");
            return;
        }
        state.counters["box2d_velocity_iterations"] = kBox2DVelocityIterations;
        state.counters["box2d_position_iterations"] = kBox2DPositionIterations;
        state.counters["us_per_step"] = ours / static_cast<double>(steps) * 1e6;
        state.counters["plain_us_per_step"] = plain / static_cast<double>(steps) * 1e6;
        state.counters["box2d_us_per_step"] = theirs / static_cast<double>(steps) * 1e6;
        state.counters["ours_over_plain"] = ours / plain;
        state.counters["ours_over_box2d"] = ours / theirs;
        state.counters["allocations_per_step"] = static_cast<double>(allocated) / static_cast<double>(steps);
        objects.clear();
        bodies.clear();
    }
}

// The plain side: per waver its phase, the same three sines and four positions.
struct PlainWaver {
    float time = 0.0f, frequency, phase1, phase2, multiplier;
    float x[kElements] = {};
};

// Out of line and on a line of its own: its speed then does not follow the code around the timing.
[[gnu::noinline, gnu::aligned(64)]] void StepPlainWavers(std::vector<PlainWaver>& plain) {
    for (PlainWaver& each : plain) {
        each.time += kStep * each.frequency;
        const float d = each.time * 3.1415927f * 2.0f;
        const float value = (std::sin(each.phase2 + d * 0.33333f) * 0.25f +
                             (std::sin(d) + std::sin(each.phase1 + d * 0.5f) * 0.5f)) *
                            each.multiplier * 4.0f;
        for (float& x : each.x)
            x = value;
    }
}

void BM_WaversUpdate(benchmark::State& state) {
    {
        SGameBenchWorld world;
        const std::shared_ptr<CHierarchy>& hierarchy = world.hierarchy;
        const std::shared_ptr<CHierarchyObject> root = hierarchy->GetRoot();
        std::vector<std::shared_ptr<CWaver>> wavers;
        std::vector<std::shared_ptr<CPanel>> targets;
        for (int w = 0; w < kWavers; ++w) {
            auto waver = DynamicCast<CWaver>(hierarchy->NewObject("Waver " + std::to_string(w), "CWaver", root));
            waver->FindProperty("X", "Affect")->SetBool(true);
            waver->FindProperty("Randomize", "")->SetFloat(0.5f);
            waver->FindProperty("Amplitude", "")->SetFloat(4.0f);
            waver->FindProperty("Frequency", "")->SetFloat(0.5f + 0.01f * static_cast<float>(w));
            const auto group = hierarchy->NewObject("Objects", "CHierarchyObject", waver);
            std::vector<std::shared_ptr<CWaverElement>> elements;
            for (int e = 0; e < kElements; ++e) {
                auto target = DynamicCast<CPanel>(hierarchy->NewObject("Leaf", "CPanel", root));
                auto element = DynamicCast<CWaverElement>(hierarchy->NewObject("Element", "CWaverElement", group));
                element->object = target;
                targets.push_back(std::move(target));
                elements.push_back(std::move(element));
            }
            waver->OnLoaded();
            for (const auto& element : elements)
                element->OnLoaded();
            wavers.push_back(std::move(waver));
        }
        std::vector<PlainWaver> plain;
        for (const auto& waver : wavers) {
            const SWaverWave& wave = waver->GetWave();
            plain.push_back({0.0f, wave.frequency, wave.randomPhase1, wave.randomPhase2, wave.amplitudeMultiplier});
        }
        // Warm: the first frame's kept lists take their sizes.
        for (const auto& waver : wavers)
            waver->Update(kStep);
        for (PlainWaver& each : plain)
            each.time += kStep * each.frequency;
        double ours = 0.0, theirs = 0.0;
        long long frames = 0, allocated = 0;
        for (auto _ : state) {
            const long long before = AllocationCount();
            auto start = Clock::now();
            for (const auto& waver : wavers)
                waver->Update(kStep);
            ours += Since(start);
            allocated += AllocationCount() - before;
            start = Clock::now();
            StepPlainWavers(plain);
            benchmark::DoNotOptimize(plain.data());
            theirs += Since(start);
            ++frames;
        }
        // The same wave on both sides: each waver's targets stand where the plain side puts them.
        for (std::size_t w = 0; w < plain.size(); ++w) {
            for (int e = 0; e < kElements; ++e) {
                const float x = targets[w * kElements + static_cast<std::size_t>(e)]->GetPosition().x;
                if (!(std::fabs(x - plain[w].x[e]) < 1e-3f)) {
                    state.SkipWithError("the plain wavers moved elsewhere");
                    return;
                }
            }
        }
        state.counters["us_per_frame"] = ours / static_cast<double>(frames) * 1e6;
        state.counters["reference_us_per_frame"] = theirs / static_cast<double>(frames) * 1e6;
        state.counters["ours_over_reference"] = ours / theirs;
        state.counters["allocations_per_frame"] = static_cast<double>(allocated) / static_cast<double>(frames);
        wavers.clear();
        targets.clear();
    }
}

BENCHMARK(BM_SpringChainStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaversUpdate)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
