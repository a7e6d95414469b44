// Emission and simulation with the seeded generator: births per step (frequency, explode,
// endless windows, the cap), birth offsets of every shape, birth directions, the World Space
// transform under a scaled and turned matrix, damping, colour and size curves, attraction
// (with a time of 0 as well), removal in birth order, births strung along the motion, and the
// hit-map shape on an ImageMagick mask read back by python3-pil.
#include "game/effects/particle_simulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/random.h"
#include "game/effects/effect_instance.h"
#include "hierarchy/matrix4.h"
#include "scene/curve.h"
#include "scene/hitmap_image.h"
#include "support/fake_data_files.h"
#include "support/test_support.h"

namespace Velto::Test {
namespace particle_simulation {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

SEmitterData StillEmitter() {
    SEmitterData record;
    record.initialSpeed = {0.0f, 0.0f, 0.0f};
    record.lifeTime = {100.0f, 100.0f, 100.0f};
    return record;
}

std::shared_ptr<ICurve> Constant(float value) {
    auto curve = std::make_shared<CCatmulRomSpline>("", "");
    curve->AddPoint({0.0f, value});
    return curve;
}

// One effect played step by step with a fixed seed.
struct Playback {
    CEffectInstance2D instance;
    SParticleEffectState state;
    Matrix4 world;

    explicit Playback(const SEmitterData& record, unsigned int seed = 5) {
        EngineSeedRand(seed);
        instance.GetEmitters().push_back(record);
        instance.ResetState(state, world);
        state.alive = true;
    }
    SEmitterParticles& Container() { return state.containers[0]; }
    // The particles born in one step of dt, with the ones that died in it counted back in (the
    // births of a step live longer than it).
    std::size_t Step(float dt = 0.05f) {
        const std::size_t before = Container().states.size();
        std::size_t dying = 0;
        for (const SParticleState& particle : Container().states)
            dying += particle.age + dt >= particle.lifeTime ? 1 : 0;
        EmitterStep(instance, state, {}, world, dt);
        return Container().states.size() + dying - before;
    }
    std::vector<std::size_t> Births(int steps, float dt = 0.05f) {
        std::vector<std::size_t> births;
        for (int k = 0; k < steps; ++k)
            births.push_back(Step(dt));
        return births;
    }
};

// A container holding one particle of the given velocity, damping and colour.
SEmitterParticles OneParticle(const vec3& velocity, const vec2& damping = {}, const color& tint = {1, 1, 1, 1}) {
    SEmitterParticles container;
    SParticleRenderData drawn;
    drawn.red = tint.r;
    drawn.green = tint.g;
    drawn.blue = tint.b;
    drawn.alpha = tint.a;
    drawn.width = 10.0f;
    drawn.height = 20.0f;
    SParticleState particle;
    particle.lifeTime = 10.0f;
    particle.birthWidth = 10.0f;
    particle.birthHeight = 20.0f;
    particle.birthColor = tint;
    particle.velocity = velocity;
    particle.damping = damping;
    container.render.push_back(drawn);
    container.states.push_back(particle);
    return container;
}

TEST(ParticleSimulation, BirthsPerStepFollowTheWindowAndTheCap) {
    struct Case {
        const char* name;
        float frequency;
        bool explode;
        std::int32_t maxParticles;
        float lifeTime;
        std::vector<std::size_t> births;
    };
    const Case cases[] = {
        // 0.5 a step: the first step forces one and keeps 0.5.
        {"frequency 10", 10.0f, false, 100, 100.0f, {1, 1, 0, 1, 0, 1, 0, 1}},
        {"frequency 30", 30.0f, false, 100, 100.0f, {1, 2, 1, 2, 1, 2}},
        {"explode of 100", 0.0f, true, 100, 100.0f, {100, 0, 0, 0, 0}},
        // A stored maximum is any four bytes: an explosion stops at the emitter's ceiling.
        {"explode past the ceiling", 0.0f, true, 40000, 100.0f, {static_cast<std::size_t>(kMaxEmitterParticles), 0}},
        {"frequency past the ceiling", 1e9f, false, 40000, 100.0f, {static_cast<std::size_t>(kMaxEmitterParticles), 0}},
        // Five live ones fill the cap until they die in the fourth step; new ones come after.
        {"the cap", 1000.0f, false, 5, 0.19f, {5, 0, 0, 0, 5, 0}},
        // Only the forced first particle.
        {"no room at all", 1000.0f, false, 0, 100.0f, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SEmitterData record = StillEmitter();
        record.particleFrequency = c.frequency;
        record.explodeOnStart = c.explode;
        record.maxParticles = c.maxParticles;
        record.lifeTime = {c.lifeTime, c.lifeTime, c.lifeTime};
        record.duration = 5.0f;
        Playback play(record);
        EXPECT_EQ(play.Births(static_cast<int>(c.births.size())), c.births);
    }
}

TEST(ParticleSimulation, TheWindowClosesUnlessItsDurationIsZero) {
    SEmitterData record = StillEmitter();
    record.lifeTime = {0.1f, 0.1f, 0.1f};
    record.duration = 0.0f;
    Playback endless(record);
    for (int k = 0; k < 1000; ++k)
        endless.Step();
    EXPECT_TRUE(endless.state.alive);
    const std::vector<std::size_t> late = endless.Births(4);
    EXPECT_EQ(late[0] + late[1] + late[2] + late[3], 2u) << "still emitting after 50 s";

    record.duration = 0.5f;
    Playback finite(record);
    int steps = 0;
    while (finite.state.alive && steps < 100) {
        finite.Step();
        ++steps;
    }
    // The window closes at 0.5 s, and its last particle lives at most 0.1 s more.
    EXPECT_FALSE(finite.state.alive);
    EXPECT_GE(steps, 10);
    EXPECT_LE(steps, 13);
    // An explode is over once its particles are.
    record.explodeOnStart = true;
    record.maxParticles = 3;
    Playback burst(record);
    burst.Births(3);
    EXPECT_FALSE(burst.state.alive);
}

TEST(ParticleSimulation, StoppedEmittersOnlyLetTheirParticlesRunOut) {
    SEmitterData record = StillEmitter();
    record.duration = 0.0f;
    record.lifeTime = {0.2f, 0.2f, 0.2f};
    record.particleFrequency = 100.0f;
    Playback play(record);
    play.Births(4);
    play.state.emittersStopped = true;
    EXPECT_EQ(play.Births(1)[0], 0u);
    int steps = 0;
    while (!play.Container().states.empty() && steps++ < 10) {
        EXPECT_TRUE(play.state.alive);
        play.Step();
    }
    // The step in which the last one died ends the effect.
    EXPECT_FALSE(play.state.alive);
    // Not alive: nothing moves any more.
    const float time = play.state.time;
    play.Step();
    EXPECT_EQ(play.state.time, time);
}

TEST(ParticleSimulation, BirthOffsetsLieOnTheirShape) {
    struct Case {
        const char* name;
        std::uint32_t shape;
        bool onEdge;
        // True when the offset belongs to the shape of a field of 30 x 40.
        bool (*fits)(const vec2& o);
    };
    const float w = 30.0f;
    const float h = 40.0f;
    static const auto near = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
    const Case cases[] = {
        {"point", kEmitterShapePoint, true, [](const vec2& o) { return o.x == 0.0f && o.y == 0.0f; }},
        {"line", kEmitterShapeLine, true,
         [](const vec2& o) { return near(o.y, o.x * 40.0f / 30.0f) && std::fabs(o.x) <= 15.0f; }},
        // The circle's radius is half the field's diagonal, 25.
        {"circle rim", kEmitterShapeCircle, true, [](const vec2& o) { return near(o.Length(), 25.0f); }},
        {"circle", kEmitterShapeCircle, false, [](const vec2& o) { return o.Length() <= 25.0f + 1e-3f; }},
        {"ellipse rim", kEmitterShapeEllipse, true,
         [](const vec2& o) { return near((o.x / 15.0f) * (o.x / 15.0f) + (o.y / 20.0f) * (o.y / 20.0f), 1.0f); }},
        {"rectangle outline", kEmitterShapeRectangle, true,
         [](const vec2& o) {
             return (near(std::fabs(o.x), 15.0f) && std::fabs(o.y) <= 20.0f + 1e-3f) ||
                    (near(std::fabs(o.y), 20.0f) && std::fabs(o.x) <= 15.0f + 1e-3f);
         }},
        {"rectangle", kEmitterShapeRectangle, false,
         [](const vec2& o) { return std::fabs(o.x) <= 15.0f && std::fabs(o.y) <= 20.0f; }},
        // Without a map image: the rectangle of the source size, 16 x 8.
        {"hit map without an image", kEmitterShapeHitMap, true,
         [](const vec2& o) { return std::fabs(o.x) <= 8.0f && std::fabs(o.y) <= 4.0f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineSeedRand(11);
        SEmitterData record = StillEmitter();
        record.shape = c.shape;
        record.emitOnEdge = c.onEdge;
        record.fieldSize = {w, h};
        SEmitterParticles container;
        SpawnParticles(record, container, 300, {}, Matrix4::Identity(), {{16.0f, 8.0f}, nullptr});
        ASSERT_EQ(container.render.size(), 300u);
        float least = 0.0f;
        float most = 0.0f;
        for (const SParticleRenderData& drawn : container.render) {
            const vec2 o{drawn.x, drawn.y};
            EXPECT_TRUE(c.fits(o)) << o.x << ", " << o.y;
            least = std::min(least, o.x + o.y);
            most = std::max(most, o.x + o.y);
        }
        // Spread over the shape, not stuck in one place.
        if (c.shape != kEmitterShapePoint) {
            EXPECT_GT(most - least, 8.0f);
        }
    }
}

TEST(ParticleSimulation, BirthVelocitiesFollowTheDirectionType) {
    struct Case {
        const char* name;
        std::uint32_t shape;
        std::uint32_t type;
        float angle;
        vec2 fieldSize;
        // Expected velocity for a birth offset o.
        vec2 (*expected)(const vec2& o);
    };
    const Case cases[] = {
        {"point, angle 0", kEmitterShapePoint, kDirectionOutward, 0.0f, {20, 20}, [](const vec2&) { return vec2{0, 5}; }},
        {"point, angle pi/2", kEmitterShapePoint, kDirectionInward, kPi / 2, {20, 20},
         [](const vec2&) { return vec2{-5, 0}; }},
        {"outward", kEmitterShapeRectangle, kDirectionOutward, 1.0f, {20, 30},
         [](const vec2& o) { return vec2{5 * o.x / o.Length(), 5 * o.y / o.Length()}; }},
        {"inward", kEmitterShapeCircle, kDirectionInward, 1.0f, {20, 30},
         [](const vec2& o) { return vec2{-5 * o.x / o.Length(), -5 * o.y / o.Length()}; }},
        {"by angle", kEmitterShapeLine, kDirectionAngle, kPi, {20, 30}, [](const vec2&) { return vec2{0, -5}; }},
        {"unknown type", kEmitterShapeLine, 7, 1.0f, {20, 30}, [](const vec2&) { return vec2{0, 5}; }},
        // Born at the centre: no direction to go.
        {"outward from the centre", kEmitterShapeRectangle, kDirectionOutward, 1.0f, {0, 0},
         [](const vec2&) { return vec2{0, 0}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineSeedRand(3);
        SEmitterData record = StillEmitter();
        record.initialSpeed = {5.0f, 5.0f, 5.0f};
        record.initialDirection = {c.angle, c.angle, c.angle};
        record.shape = c.shape;
        record.initialDirectionType = c.type;
        record.emitOnEdge = false;
        record.fieldSize = c.fieldSize;
        SEmitterParticles container;
        SpawnParticles(record, container, 20, {}, Matrix4::Identity(), {});
        for (std::size_t k = 0; k < container.states.size(); ++k) {
            const vec2 o{container.render[k].x, container.render[k].y};
            const vec3 v = container.states[k].velocity;
            const vec2 want = c.expected(o);
            EXPECT_NEAR(v.x, want.x, 1e-4f);
            EXPECT_NEAR(v.y, want.y, 1e-4f);
            EXPECT_EQ(v.z, 0.0f);
        }
    }
}

TEST(ParticleSimulation, WorldSpaceBirthsTakeTheWorldTransform) {
    // Scale 2, a quarter turn, then a move to (100, 50), written out: the x axis goes to (0, 2)
    // and the y axis to (-2, 0).
    Matrix4 world;
    world.m[0] = 0.0f;
    world.m[1] = 2.0f;
    world.m[4] = -2.0f;
    world.m[5] = 0.0f;
    world.m[12] = 100.0f;
    world.m[13] = 50.0f;
    struct Case {
        const char* name;
        float rotation;
        vec2 velocity;
    };
    // The emitter at (10, 0) lands at (10 * 0 + 100, 10 * 2 + 50); a size of 10 x 10 becomes
    // 20 x 20 turned by a quarter. The velocity (0, 5), first turned by the emitter's own
    // rotation, goes through the matrix without its move.
    const Case cases[] = {
        {"unturned emitter", 0.0f, {-10.0f, 0.0f}},
        {"emitter turned a quarter", kPi / 2, {0.0f, -10.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SEmitterData record = StillEmitter();
        record.worldSpace = true;
        record.position = {10.0f, 0.0f};
        record.rotation = c.rotation;
        record.initialSpeed = {5.0f, 5.0f, 5.0f};
        record.gravity.value = {0.0f, 3.0f};
        record.dumpForce.value = {1.0f, 0.0f};
        SEmitterParticles container;
        SpawnParticles(record, container, 1, {}, world, {});
        ASSERT_EQ(container.render.size(), 1u);
        const SParticleRenderData& drawn = container.render[0];
        const SParticleState particle = container.states[0];
        EXPECT_NEAR(drawn.x, 100.0f, 1e-4f);
        EXPECT_NEAR(drawn.y, 70.0f, 1e-4f);
        EXPECT_FLOAT_EQ(drawn.width, 20.0f);
        EXPECT_FLOAT_EQ(drawn.height, 20.0f);
        EXPECT_FLOAT_EQ(particle.birthWidth, 20.0f);
        EXPECT_FLOAT_EQ(drawn.angle, kPi / 2);
        EXPECT_NEAR(particle.velocity.x, c.velocity.x, 1e-4f);
        EXPECT_NEAR(particle.velocity.y, c.velocity.y, 1e-4f);
        EXPECT_NEAR(particle.gravity.x, -6.0f, 1e-5f);
        EXPECT_NEAR(particle.gravity.y, 0.0f, 1e-5f);
        EXPECT_NEAR(particle.damping.x, 0.0f, 1e-5f);
        EXPECT_NEAR(particle.damping.y, 2.0f, 1e-5f);
    }
}

TEST(ParticleSimulation, DampingSlowsToRestAndNeverTurns) {
    struct Case {
        const char* name;
        bool perAxis;
        vec3 velocity;
        vec2 damping;
        vec2 after;
    };
    const Case cases[] = {
        {"per axis, to rest", true, {5, 0, 0}, {100, 100}, {0, 0}},
        {"along the motion, to rest", false, {5, 0, 0}, {100, 100}, {0, 0}},
        // d = (0.5, 50) per axis; along the motion |d| = 50.0025 split as (5, 3) / |(5, 3)|.
        {"per axis, one slowed", true, {5, -3, 0}, {10, 1000}, {4.5f, 0}},
        {"along the motion, both stopped", false, {5, -3, 0}, {10, 1000}, {0, 0}},
        {"negative damping does nothing", true, {-5, 3, 0}, {-100, -100}, {-5, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SEmitterData record;
        record.perAxis = c.perAxis;
        SEmitterParticles container = OneParticle(c.velocity, c.damping);
        UpdateParticles(record, container, 0.05f);
        ASSERT_EQ(container.states.size(), 1u);
        EXPECT_NEAR(container.states[0].velocity.x, c.after.x, 1e-5f);
        EXPECT_NEAR(container.states[0].velocity.y, c.after.y, 1e-5f);
        // Moved with the new velocity.
        EXPECT_NEAR(container.render[0].x, c.after.x * 0.05f, 1e-6f);
    }
}

TEST(ParticleSimulation, CurvesMultiplyTheBirthValues) {
    SEmitterData record;
    record.color.useCurve = true;
    record.color.curves[0] = Constant(2.0f);
    record.color.curves[3] = Constant(0.5f);
    record.size.useCurve = true;
    record.size.curves[1] = Constant(0.25f);
    record.rotationSpeed.useCurve = true;
    record.rotationSpeed.curve = Constant(3.0f);
    struct Case {
        const char* name;
        color birth;
        color drawn;
    };
    const Case cases[] = {
        // 1 x 2 clamps to 1; a missing curve counts as 1.
        {"clamped", {1.0f, 0.5f, 0.2f, 1.0f}, {1.0f, 0.5f, 0.2f, 0.5f}},
        {"doubled", {0.25f, 0.5f, 0.2f, 0.4f}, {0.5f, 0.5f, 0.2f, 0.2f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SEmitterParticles container = OneParticle({}, {}, c.birth);
        container.states.Array(CParticleStates::kRotationSpeed)[0] = 0.5f;
        UpdateParticles(record, container, 0.1f);
        const SParticleRenderData& drawn = container.render[0];
        EXPECT_FLOAT_EQ(drawn.red, c.drawn.r);
        EXPECT_FLOAT_EQ(drawn.green, c.drawn.g);
        EXPECT_FLOAT_EQ(drawn.blue, c.drawn.b);
        EXPECT_FLOAT_EQ(drawn.alpha, c.drawn.a);
        EXPECT_FLOAT_EQ(drawn.width, 10.0f);
        EXPECT_FLOAT_EQ(drawn.height, 5.0f);
        EXPECT_FLOAT_EQ(drawn.angle, 0.5f * 3.0f * 0.1f);
        // The birth values stay for the next frame's product.
        EXPECT_FLOAT_EQ(container.states[0].birthColor.r, c.birth.r);
    }
}

TEST(ParticleSimulation, AttractedParticlesReachTheTargetInTheTimeGiven) {
    struct Case {
        const char* name;
        float time;
    };
    const Case cases[] = {{"one second", 1.0f}, {"a quarter", 0.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CEffectInstance2D instance;
        SEmitterData local;
        local.lifeTime = {10.0f, 10.0f, 10.0f};
        SEmitterData world = local;
        world.worldSpace = true;
        instance.GetEmitters() = {local, world};
        SParticleEffectState state;
        state.containers = {OneParticle({}), OneParticle({})};
        state.containers[1].render[0].x = 40.0f;
        AttractParticles(instance, state, {-20.0f, 10.0f}, {100.0f, 50.0f}, c.time, 0.5f);
        EXPECT_TRUE(state.emittersStopped);
        EXPECT_FLOAT_EQ(state.containers[0].states[0].age, 0.5f);
        // From rest, x(T) = g T^2 / 2 = the way there; n explicit steps (velocity first) go
        // (1 + 1/n) times as far.
        const int steps = static_cast<int>(std::lround(c.time / 0.001f));
        for (int k = 0; k < steps; ++k) {
            UpdateParticles(local, state.containers[0], 0.001f);
            UpdateParticles(world, state.containers[1], 0.001f);
        }
        const float over = 1.0f + 1.0f / static_cast<float>(steps);
        EXPECT_NEAR(state.containers[0].render[0].x, 100.0f * over, 0.01f);
        EXPECT_NEAR(state.containers[0].render[0].y, 50.0f * over, 0.01f);
        EXPECT_NEAR(state.containers[1].render[0].x, 40.0f - 60.0f * over, 0.01f)
            << "World Space aims at the world point";
        EXPECT_NEAR(state.containers[1].render[0].y, 10.0f * over, 0.01f);
    }
}

TEST(ParticleSimulation, AttractingInNoTimePutsTheParticlesThere) {
    for (const float time : {0.0f, -1.0f, 1e-30f, std::nanf("")}) {
        SCOPED_TRACE(time);
        CEffectInstance2D instance;
        instance.GetEmitters().resize(1);
        instance.GetEmitters()[0].lifeTime = {10.0f, 10.0f, 10.0f};
        SParticleEffectState state;
        state.containers = {OneParticle({3.0f, 4.0f, 0.0f})};
        AttractParticles(instance, state, {}, {100.0f, 50.0f}, time, 0.0f);
        for (int k = 0; k < 3; ++k)
            UpdateParticles(instance.GetEmitters()[0], state.containers[0], 0.05f);
        ASSERT_EQ(state.containers[0].render.size(), 1u);
        EXPECT_FLOAT_EQ(state.containers[0].render[0].x, 100.0f);
        EXPECT_FLOAT_EQ(state.containers[0].render[0].y, 50.0f);
        EXPECT_TRUE(state.emittersStopped);
    }
}

TEST(ParticleSimulation, RemovalKeepsTheOrderOfTheOthers) {
    SEmitterData record;
    SEmitterParticles container;
    const float lives[] = {1.0f, 0.3f, 1.0f, 0.3f, 0.3f, 1.0f};
    for (std::size_t k = 0; k < std::size(lives); ++k) {
        SEmitterParticles one = OneParticle({});
        one.render[0].x = static_cast<float>(k);
        one.states.Array(CParticleStates::kLifeTime)[0] = lives[k];
        container.render.push_back(one.render[0]);
        container.states.push_back(one.states[0]);
    }
    UpdateParticles(record, container, 0.5f);
    std::vector<float> left;
    for (const SParticleRenderData& drawn : container.render)
        left.push_back(drawn.x);
    EXPECT_EQ(left, (std::vector<float>{0.0f, 2.0f, 5.0f}));
    ASSERT_EQ(container.states.size(), 3u);
    EXPECT_FLOAT_EQ(container.states[2].lifeTime, 1.0f);
    // Removed in the step in which the age reaches the life time.
    UpdateParticles(record, container, 0.5f);
    EXPECT_TRUE(container.states.empty() && container.render.empty());
}

// A line from one value at t = 0 to another at t = 1, baked.
std::shared_ptr<ICurve> Line(float from, float to) {
    auto curve = std::make_shared<CCatmulRomSpline>("", "");
    curve->Bake(32);
    curve->AddPoint({0.0f, from});
    curve->AddPoint({1.0f, to});
    return curve;
}

// Two seeded emitters played for 1.5 s, every live particle drawn as it stands in the end, in
// birth order, bit for bit against a table recorded from an earlier build of the step.
// The first uses every curve: colours that clamp, a channel left without one, width and height
// through separate curves of one shape, spin, gravity and damping over both axes and lives of
// different lengths, so that deaths fall between survivors. The second is in World Space
// under a scaled, moved matrix with differing size curves and no others.
TEST(ParticleSimulation, ASeededPlayMatchesItsRecordedParticles) {
    SEmitterData curved;
    curved.shape = kEmitterShapeCircle;
    curved.emitOnEdge = false;
    curved.fieldSize = {30.0f, 20.0f};
    curved.duration = 0.0f;
    curved.maxParticles = 40;
    curved.particleFrequency = 15.0f;
    curved.lifeTime = {1.0f, 0.3f, 1.2f, true, false};
    curved.initialSpeed = {20.0f, 10.0f, 40.0f, true, false};
    curved.color = {{1, 1, 1, 1}, {0.2f, 0.5f, 0.9f, 0.8f}, {1.4f, 1.2f, 1.0f, 1.3f}, true, true, false};
    curved.color.curves[0] = Line(1.5f, 0.2f);
    curved.color.curves[2] = Line(0.5f, 1.5f);
    curved.color.curves[3] = Line(1.0f, 0.0f);
    curved.size = {{8.0f, 8.0f}, {4.0f, 6.0f}, {9.0f, 12.0f}, true, true, true};
    curved.size.curves[0] = Line(1.0f, 3.0f);
    curved.size.curves[1] = Line(1.0f, 3.0f);
    curved.gravity = {{3.0f, 50.0f}, {}, {}, true, false, false};
    curved.gravity.curves[0] = Line(-1.0f, 1.0f);
    curved.gravity.curves[1] = Line(1.0f, 0.5f);
    curved.dumpForce = {{4.0f, 6.0f}, {}, {}, true, false, false};
    curved.dumpForce.curves[1] = Line(2.0f, 0.0f);
    curved.perAxis = false;
    curved.rotationSpeed = {2.0f, 1.0f, 3.0f, true, true, false, Line(1.0f, -1.0f)};

    SEmitterData plain;
    plain.shape = kEmitterShapeRectangle;
    plain.emitOnEdge = true;
    plain.worldSpace = true;
    plain.rotation = 0.3f;
    plain.position = {5.0f, -3.0f};
    plain.duration = 0.0f;
    plain.maxParticles = 40;
    plain.particleFrequency = 12.0f;
    plain.lifeTime = {0.5f, 0.2f, 0.9f, true, false};
    plain.initialSpeed = {30.0f, 10.0f, 30.0f, true, false};
    plain.size.useCurve = true;
    plain.size.curves[0] = Line(1.0f, 0.5f);
    plain.size.curves[1] = Line(2.0f, 1.0f);
    plain.gravity.value = {0.0f, 25.0f};
    plain.dumpForce.value = {3.0f, 2.0f};
    plain.rotationSpeed.value = 1.5f;

    CEffectInstance2D instance;
    instance.GetEmitters() = {curved, plain};
    Matrix4 world;
    world.m[0] = 1.5f;
    world.m[5] = 0.6f;
    world.m[12] = 40.0f;
    world.m[13] = -10.0f;
    SParticleEffectState state;
    EngineSeedRand(11);
    instance.ResetState(state, world);
    state.alive = true;
    for (int frame = 0; frame < 45; ++frame)
        EmitterStep(instance, state, {}, world, 1.0f / 30.0f);

    struct Row {
        float x, y, width, height, red, green, blue, alpha, angle;
    };
    const std::vector<Row> recorded[2] = {
        {
            {-0x1.7d4734p+1, 0x1.241c9ep+6, 0x1.78007ep+4, 0x1.fc9e4p+4, 0x1.5836b2p-4, 0x1.28c006p-1, 0x1p+0, 0x1.1eba44p-8, -0x1.f3381p-6},
            {-0x1.5ae8f2p+3, -0x1.763204p+0, 0x1.d03d36p+3, 0x1.4ccf08p+4, 0x1.5bb75ep-2, 0x1p+0, 0x1p+0, 0x1.91188cp-4, 0x1.e2f154p-4},
            {0x1.e811dcp+3, 0x1.11b54p+3, 0x1.4bbda8p+3, 0x1.ec74d8p+3, 0x1.5dd0cp-3, 0x1p+0, 0x1p+0, 0x1.214f0ep-2, 0x1.993de6p-2},
            {0x1.f45b88p+3, -0x1.a4b6cp+3, 0x1.45cadcp+4, 0x1.bc6facp+4, 0x1.2a2224p-2, 0x1.107358p-1, 0x1p+0, 0x1.757016p-4, 0x1.3a57ep-3},
            {-0x1.aa24e4p+4, -0x1.79f3b8p+3, 0x1.03dd2cp+3, 0x1.7cfce2p+3, 0x1.eb617ap-2, 0x1.11465ep-1, 0x1.b25c66p-1, 0x1.feaec8p-2, 0x1.789b36p-1},
            {-0x1.b58b48p+4, 0x1.49ed96p+3, 0x1.f675fep+3, 0x1.5052c4p+4, 0x1.6fec32p-1, 0x1p+0, 0x1.b50e9cp-1, 0x1.67ab2p-1, 0x1.2373a8p-1},
            {0x1.ab8656p+3, 0x1.c4021ap+2, 0x1.025046p+4, 0x1.62190ep+4, 0x1.48bd9p-1, 0x1p+0, 0x1p+0, 0x1.211a48p-2, 0x1.6064cap-2},
            {0x1.8e9338p+4, 0x1.0d02f6p+3, 0x1.4f07b8p+3, 0x1.ea33b8p+3, 0x1.b8b1d8p-2, 0x1p+0, 0x1p+0, 0x1.210c9ap-2, 0x1.ab5d86p-3},
            {-0x1.306c96p+1, 0x1.11c652p+4, 0x1.c99eaep+2, 0x1.4b3b3ep+3, 0x1.d443acp-1, 0x1.2460aap-1, 0x1.621584p-1, 0x1.e62dcap-1, 0x1.4c3206p-3},
            {0x1.4fe1cp+3, 0x1.a2052cp-1, 0x1.19d346p+3, 0x1.849668p+3, 0x1.9c62bcp-2, 0x1p+0, 0x1.3434a8p-1, 0x1.6ab912p-1, 0x1.01d016p-2},
            {-0x1.23b19p+3, -0x1.84b98cp+3, 0x1.faebap+2, 0x1.593162p+3, 0x1.f8f2fcp-2, 0x1.cede56p-1, 0x1.089618p-1, 0x1p+0, 0x1.781974p-4},
        },
        {
            {0x1.2f9e3p+6, -0x1.5d54e2p+2, 0x1.0e5226p+3, 0x1.b0837p+2, 0x1p+0, 0x1p+0, 0x1p+0, 0x1p+0, 0x1.0ccccep+0},
            {0x1.f0d764p+5, -0x1.13123p+4, 0x1.349ef4p+3, 0x1.edcb2p+2, 0x1p+0, 0x1p+0, 0x1p+0, 0x1p+0, 0x1.99999ep-1},
            {0x1.176a9ap+5, -0x1.496272p+0, 0x1.2979aep+3, 0x1.dbf5e4p+2, 0x1p+0, 0x1p+0, 0x1p+0, 0x1p+0, 0x1.4cccdp-1},
            {0x1.fe60d6p+4, -0x1.46930cp+4, 0x1.4df248p+3, 0x1.0b283ap+3, 0x1p+0, 0x1p+0, 0x1p+0, 0x1p+0, 0x1.19999cp-1},
            {0x1.23ce56p+6, -0x1.182d7cp+3, 0x1.7b31d8p+3, 0x1.2f5b12p+3, 0x1p+0, 0x1p+0, 0x1p+0, 0x1p+0, 0x1.99999ep-2},
            {0x1.b9a632p+5, -0x1.2f17b8p+4, 0x1.3f9c56p+3, 0x1.ff6088p+2, 0x1p+0, 0x1p+0, 0x1p+0, 0x1p+0, 0x1.333336p-2},
            {0x1.0e2e5ep+6, -0x1.eba086p+3, 0x1.b75a74p+3, 0x1.5f7b9p+3, 0x1p+0, 0x1p+0, 0x1p+0, 0x1p+0, 0x1.333334p-3},
            {0x1.df8d3cp+4, -0x1.613574p+3, 0x1.d9f44p+3, 0x1.7b29ccp+3, 0x1p+0, 0x1p+0, 0x1p+0, 0x1p+0, 0x1.99999cp-5},
        },
    };
    ASSERT_EQ(state.containers.size(), 2u);
    for (std::size_t e = 0; e < 2; ++e) {
        SCOPED_TRACE(e);
        const std::vector<SParticleRenderData>& drawn = state.containers[e].render;
        ASSERT_EQ(drawn.size(), recorded[e].size());
        for (std::size_t k = 0; k < drawn.size(); ++k) {
            SCOPED_TRACE(k);
            const SParticleRenderData& got = drawn[k];
            const Row& want = recorded[e][k];
            const float gotFields[] = {got.x,   got.y,     got.width, got.height, got.red,
                                       got.green, got.blue, got.alpha, got.angle};
            const float wantFields[] = {want.x,   want.y,     want.width, want.height, want.red,
                                        want.green, want.blue, want.alpha, want.angle};
            for (std::size_t f = 0; f < std::size(gotFields); ++f)
                EXPECT_EQ(std::bit_cast<std::uint32_t>(gotFields[f]), std::bit_cast<std::uint32_t>(wantFields[f]))
                    << "field " << f << ": " << gotFields[f] << " against " << wantFields[f];
        }
    }
}

// A curve table set directly, over any range.
class TableCurve final : public CCurve {
public:
    TableCurve(std::vector<float> samples, float minX, float maxX) : CCurve("", "") {
        samples_ = std::move(samples);
        minX_ = minX;
        maxX_ = maxX;
    }
};

// A step reads a curve that stands in several places once, and tables alike in all but their
// range apart: every factor is the one its own curve gives.
TEST(ParticleSimulation, EachUseReadsItsOwnCurve) {
    const std::vector<float> rising{1.0f, 3.0f};
    const auto unit = std::make_shared<TableCurve>(rising, 0.0f, 1.0f);
    const auto alike = std::make_shared<TableCurve>(rising, 0.0f, 1.0f);
    const auto wide = std::make_shared<TableCurve>(rising, 0.0f, 2.0f);
    const auto shifted = std::make_shared<TableCurve>(rising, 0.25f, 1.0f);
    const auto falling = std::make_shared<TableCurve>(std::vector<float>{3.0f, 1.0f, 0.5f}, 0.0f, 1.0f);
    struct Case {
        const char* name;
        std::shared_ptr<ICurve> width;
        std::shared_ptr<ICurve> height;
    };
    const Case cases[] = {
        {"one curve for both", unit, unit},
        {"equal tables", unit, alike},
        {"the same table over twice the range", unit, wide},
        {"the same table from a later start", unit, shifted},
        {"different tables", unit, falling},
        {"height without a curve", wide, nullptr},
    };
    constexpr float kDt = 0.1f;
    constexpr float kLife = 10.0f;
    const float ages[] = {0.0f, 0.4f, 2.4f, 4.9f, 7.3f, 9.85f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SEmitterData record;
        record.size.useCurve = true;
        record.size.curves[0] = c.width;
        record.size.curves[1] = c.height;
        // The same curves in other groups as well.
        record.color.useCurve = true;
        record.color.curves[3] = c.height;
        record.gravity.useCurve = true;
        record.gravity.curves[1] = c.width;
        SEmitterParticles container;
        for (const float age : ages) {
            SEmitterParticles one = OneParticle({}, {}, {1.0f, 1.0f, 1.0f, 0.4f});
            one.states.Array(CParticleStates::kLifeTime)[0] = kLife;
            one.states.Array(CParticleStates::kAge)[0] = age;
            one.states.Array(CParticleStates::kGravityY)[0] = 5.0f;
            container.render.push_back(one.render[0]);
            container.states.push_back(one.states[0]);
        }
        UpdateParticles(record, container, kDt);
        ASSERT_EQ(container.render.size(), std::size(ages));
        const auto factor = [](const std::shared_ptr<ICurve>& curve, float t) {
            return curve ? curve->EvaluateFast(t) : 1.0f;
        };
        for (std::size_t k = 0; k < std::size(ages); ++k) {
            SCOPED_TRACE(k);
            const float t = (ages[k] + kDt) / kLife;
            const SParticleRenderData& drawn = container.render[k];
            EXPECT_EQ(drawn.width, 10.0f * factor(c.width, t));
            EXPECT_EQ(drawn.height, 20.0f * factor(c.height, t));
            EXPECT_EQ(drawn.alpha, std::clamp(0.4f * factor(c.height, t), 0.0f, 1.0f));
            EXPECT_EQ(container.states[k].velocity.y, 5.0f * factor(c.width, t) * kDt);
        }
    }
}

// A table is read at every kind of place, many particles to a step: before and after its
// range, inside its end margins, on and beside its samples, NaN and infinite places, over
// ranges that are the unit, shifted, wide, backwards or not finite. Each factor is the one
// ReadBakedSamples gives at the particle's place, bit for bit.
TEST(ParticleSimulation, ATableReadsAsReadBakedSamplesAtEveryPlace) {
    std::vector<float> ramp;
    for (int k = 0; k < 33; ++k)
        ramp.push_back(std::sin(0.37f * static_cast<float>(k)) + 1.5f);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<float> samples;
        float minX;
        float maxX;
    };
    const Case cases[] = {
        {"two samples over the unit", {1.0f, 3.0f}, 0.0f, 1.0f},
        {"33 samples over the unit", ramp, 0.0f, 1.0f},
        {"33 samples from a later start", ramp, 0.25f, 1.0f},
        {"33 samples over a wide range", ramp, -2.0f, 3.0f},
        {"a backwards range", ramp, 1.0f, 0.0f},
        {"an endless range", ramp, 0.0f, inf},
        {"a NaN end", ramp, 0.0f, nan},
    };
    // Places t = age / life; a negative life puts them past 1, an endless one at 0.
    struct Place {
        float age;
        float life;
    };
    std::vector<Place> places;
    for (const float t : {0.0f, -0.0f, -0.5f, 0.0005f, 0.001f, 0.0011f, 0.25f, 0.26f, 0.5f, 0.999f, 0.9995f,
                          0.99999f, 0.1f, 0.3f, 0.7f, 1.0f / 3.0f})
        places.push_back({t, 1.0f});
    // The knots and the floats just below them; the last knot is the end of a life.
    for (int k = 0; k <= 32; ++k) {
        const float knot = static_cast<float>(k) / 32.0f;
        if (k < 32)
            places.push_back({knot, 1.0f});
        places.push_back({std::nextafter(knot, 0.0f), 1.0f});
    }
    places.push_back({-2.0f, -1.0f});
    places.push_back({-1.5f, -1.0f});
    places.push_back({0.5f, inf});
    places.push_back({nan, 1.0f});
    places.push_back({-inf, 1.0f});
    places.push_back({-3.0f, -1.0f / 1024.0f});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SEmitterData record;
        record.size.useCurve = true;
        record.size.curves[0] = std::make_shared<TableCurve>(c.samples, c.minX, c.maxX);
        SEmitterParticles container;
        for (const Place& place : places) {
            SEmitterParticles one = OneParticle({});
            one.states.Array(CParticleStates::kLifeTime)[0] = place.life;
            one.states.Array(CParticleStates::kAge)[0] = place.age;
            one.states.Array(CParticleStates::kBirthWidth)[0] = 1.0f;
            container.render.push_back(one.render[0]);
            container.states.push_back(one.states[0]);
        }
        UpdateParticles(record, container, 0.0f);
        ASSERT_EQ(container.render.size(), places.size());
        for (std::size_t k = 0; k < places.size(); ++k) {
            const float t = places[k].age / places[k].life;
            const float want = ReadBakedSamples(c.samples, c.minX, c.maxX, t);
            EXPECT_EQ(std::bit_cast<std::uint32_t>(container.render[k].width), std::bit_cast<std::uint32_t>(want))
                << "at " << t;
        }
    }
}

// Every kept field of a survivor moves with it, whether it stands alone between deaths or in a
// long run after them, and in a container that grew past its first room.
TEST(ParticleSimulation, SurvivorsKeepEveryFieldOfTheirOwn) {
    struct Case {
        const char* name;
        std::size_t count;
        std::vector<std::size_t> dying;
    };
    const Case cases[] = {
        {"every other", 40, {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 34, 36, 38}},
        {"long runs", 100, {0, 1, 37, 99}},
        {"none", 70, {}},
    };
    // Particle k's fields all tell k apart; a still, uncurved step keeps them but the age.
    const auto particleOf = [](std::size_t k) {
        const float f = static_cast<float>(k);
        SParticleState particle;
        particle.lifeTime = 1000.0f + f;
        particle.birthWidth = 1.0f + f;
        particle.birthHeight = 2.0f + f;
        particle.birthColor = {0.001f * f, 0.002f * f, 0.003f * f, 0.004f * f};
        particle.rotationSpeed = 3.0f + f;
        particle.damping = {};
        particle.velocity = {5.0f + f, 6.0f + f, 7.0f + f};
        return particle;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SEmitterParticles container;
        for (std::size_t k = 0; k < c.count; ++k) {
            SParticleState particle = particleOf(k);
            if (std::find(c.dying.begin(), c.dying.end(), k) != c.dying.end())
                particle.lifeTime = 0.5f;
            SParticleRenderData drawn;
            drawn.x = static_cast<float>(k);
            drawn.uMin = 0.01f * static_cast<float>(k);
            container.render.push_back(drawn);
            container.states.push_back(particle);
        }
        UpdateParticles(SEmitterData{}, container, 1.0f);
        ASSERT_EQ(container.states.size(), c.count - c.dying.size());
        ASSERT_EQ(container.render.size(), container.states.size());
        std::size_t at = 0;
        for (std::size_t k = 0; k < c.count; ++k) {
            if (std::find(c.dying.begin(), c.dying.end(), k) != c.dying.end())
                continue;
            const SParticleState want = particleOf(k);
            const SParticleState got = container.states[at];
            const SParticleRenderData& drawn = container.render[at];
            SCOPED_TRACE(k);
            EXPECT_EQ(got.lifeTime, want.lifeTime);
            EXPECT_EQ(got.birthWidth, want.birthWidth);
            EXPECT_EQ(got.birthHeight, want.birthHeight);
            EXPECT_EQ(got.birthColor.r, want.birthColor.r);
            EXPECT_EQ(got.birthColor.a, want.birthColor.a);
            EXPECT_EQ(got.rotationSpeed, want.rotationSpeed);
            EXPECT_EQ(got.velocity.x, want.velocity.x);
            EXPECT_EQ(got.velocity.z, want.velocity.z);
            EXPECT_EQ(got.age, 1.0f);
            EXPECT_EQ(drawn.uMin, 0.01f * static_cast<float>(k));
            EXPECT_EQ(drawn.x, static_cast<float>(k) + want.velocity.x);
            EXPECT_EQ(drawn.angle, want.rotationSpeed);
            ++at;
        }
    }
}

// Particles of every kind of value (signed zeros, NaNs, infinities, tiny and huge numbers,
// colours and damping out of range) stepped many to a container, with deaths among them, step
// as each does alone, under curves of every use and under none: every drawn field and the
// velocity the same bits, or NaN where alone it is NaN.
TEST(ParticleSimulation, AParticleStepsAmongOthersAsItDoesAlone) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float speeds[] = {0.0f, -0.0f, 5.0f, -5.0f, 0.01f, -0.04f, 1e-30f, 1e30f, -1e30f, nan, inf, -inf, 123.5f};
    const float dampings[] = {0.0f, -0.0f, 3.0f, -3.0f, 1e6f, 0.2f, nan, inf, 7.5f};
    const float pulls[] = {0.0f, 40.0f, -40.0f, 1e-38f, nan, inf, 2.5f};
    const float tints[] = {0.3f, -0.5f, 0.0f, -0.0f, 1.0f, 1.7f, nan, 0.999f, inf, -inf, 0.5f};
    const auto pick = [](const auto& values, std::size_t k, std::size_t stride) {
        return values[(k * stride + k / 3) % std::size(values)];
    };
    struct Particle {
        SParticleRenderData drawn;
        SParticleState state;
    };
    std::vector<Particle> particles;
    for (std::size_t k = 0; k < 75; ++k) {
        Particle p;
        p.drawn.x = pick(speeds, k, 5);
        p.drawn.y = 0.25f * static_cast<float>(k);
        p.drawn.z = pick(pulls, k, 2);
        p.drawn.angle = pick(tints, k, 4);
        p.drawn.width = pick(tints, k, 6);
        p.drawn.height = 3.0f;
        p.drawn.red = pick(tints, k, 1);
        p.drawn.green = 2.0f;
        p.drawn.blue = -1.0f;
        p.drawn.alpha = pick(tints, k, 3);
        p.drawn.uMin = 0.1f * static_cast<float>(k);
        p.drawn.vMin = -0.2f * static_cast<float>(k);
        p.drawn.uMax = 0.3f + static_cast<float>(k);
        p.drawn.vMax = 0.4f - static_cast<float>(k);
        // Every seventh dies in the first step, so that the survivors after it move down.
        p.state.lifeTime = k % 7 == 3 ? 0.01f : 10.0f + static_cast<float>(k);
        p.state.age = 0.001f * static_cast<float>(k);
        p.state.birthWidth = pick(tints, k, 2);
        p.state.birthHeight = pick(speeds, k, 3);
        p.state.birthColor = {pick(tints, k, 5), pick(tints, k, 7), pick(tints, k, 8), pick(tints, k, 9)};
        p.state.rotationSpeed = pick(speeds, k, 7);
        p.state.gravity = {pick(pulls, k, 3), pick(pulls, k, 5)};
        p.state.damping = {pick(dampings, k, 1), pick(dampings, k, 4)};
        p.state.velocity = {pick(speeds, k, 1), pick(speeds, k, 2), pick(speeds, k, 4)};
        particles.push_back(p);
    }
    SEmitterData curved;
    curved.color.useCurve = true;
    curved.color.curves[0] = Line(1.5f, 0.2f);
    curved.color.curves[3] = Line(1.0f, 0.0f);
    curved.size.useCurve = true;
    curved.size.curves[0] = Line(1.0f, 2.0f);
    curved.size.curves[1] = Line(0.5f, 3.0f);
    curved.gravity.useCurve = true;
    curved.gravity.curves[0] = Line(-1.0f, 1.0f);
    curved.gravity.curves[1] = Line(1.0f, 0.5f);
    curved.rotationSpeed.useCurve = true;
    curved.rotationSpeed.curve = Line(1.0f, -1.0f);
    struct Case {
        const char* name;
        SEmitterData record;
        float dt;
    };
    const Case cases[] = {
        {"curves of every use", curved, 0.05f},
        {"no curve", SEmitterData{}, 1.0f / 60.0f},
        {"no time", curved, 0.0f},
    };
    const auto same = [](float a, float b) {
        return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b) || (std::isnan(a) && std::isnan(b));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.record.perAxis);
        SEmitterParticles together;
        for (const Particle& p : particles) {
            together.render.push_back(p.drawn);
            together.states.push_back(p.state);
        }
        // Two steps: the first with its deaths, the second over the moved survivors.
        UpdateParticles(c.record, together, c.dt);
        UpdateParticles(c.record, together, c.dt);
        std::size_t at = 0;
        for (std::size_t k = 0; k < particles.size(); ++k) {
            SEmitterParticles alone;
            alone.render.push_back(particles[k].drawn);
            alone.states.push_back(particles[k].state);
            UpdateParticles(c.record, alone, c.dt);
            UpdateParticles(c.record, alone, c.dt);
            if (alone.states.empty())
                continue;
            SCOPED_TRACE(k);
            ASSERT_LT(at, together.render.size());
            const SParticleRenderData& want = alone.render[0];
            const SParticleRenderData& got = together.render[at];
            const float wantFields[] = {want.x,     want.y,    want.z,     want.angle, want.width,
                                        want.height, want.red,  want.green, want.blue,  want.alpha,
                                        want.uMin,  want.vMin, want.uMax,  want.vMax};
            const float gotFields[] = {got.x,     got.y,    got.z,     got.angle, got.width,
                                       got.height, got.red,  got.green, got.blue,  got.alpha,
                                       got.uMin,  got.vMin, got.uMax,  got.vMax};
            for (std::size_t f = 0; f < std::size(wantFields); ++f)
                EXPECT_TRUE(same(gotFields[f], wantFields[f]))
                    << "field " << f << ": " << gotFields[f] << " against " << wantFields[f];
            const SParticleState wantState = alone.states[0];
            const SParticleState gotState = together.states[at];
            EXPECT_TRUE(same(gotState.velocity.x, wantState.velocity.x)) << gotState.velocity.x;
            EXPECT_TRUE(same(gotState.velocity.y, wantState.velocity.y)) << gotState.velocity.y;
            EXPECT_TRUE(same(gotState.age, wantState.age));
            ++at;
        }
        EXPECT_EQ(at, together.render.size());
    }
}

TEST(ParticleSimulation, BirthsOfOneStepAreStrungAlongTheMotion) {
    SEmitterData record = StillEmitter();
    record.explodeOnStart = true;
    record.maxParticles = 3;
    Playback play(record);
    // The object moved by (30, 0) since the reset.
    play.instance.Advance(play.state, Matrix4::MakeTranslation({30.0f, 0.0f, 0.0f}), 0.05f);
    std::vector<float> xs;
    for (const SParticleRenderData& drawn : play.Container().render)
        xs.push_back(drawn.x);
    EXPECT_EQ(xs, (std::vector<float>{0.0f, 10.0f, 20.0f}));
}

// A 16 x 16 mask with the rectangle (2, 2)-(5, 9) set, as ImageMagick writes the 1-bit BMP the
// hit-map cache reads; python3-pil lists its set pixels.
class HitMapEmission : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new TempDir();
        const std::string bmp = dir_->File("map.bmp");
        ASSERT_EQ(RunTool("convert -size 16x16 xc:black -fill white -draw \"rectangle 2,2 5,9\" -monochrome BMP3:'" +
                          bmp + "'"),
                  0);
        WriteFileBytes(dir_->File("read.py"),
                       "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1]).convert('L')\n"
                       "print(' '.join('%d,%d' % (x, y) for y in range(im.height) for x in range(im.width)"
                       " if im.getpixel((x, y)) > 127))\n");
        ASSERT_EQ(RunTool("/usr/bin/python3 '" + dir_->File("read.py") + "' '" + bmp + "' > '" +
                          dir_->File("pixels.txt") + "'"),
                  0);
        std::istringstream pixels(ReadFileBytes(dir_->File("pixels.txt")));
        std::string pixel;
        while (pixels >> pixel) {
            const std::size_t comma = pixel.find(',');
            set_.emplace(std::stoi(pixel.substr(0, comma)), std::stoi(pixel.substr(comma + 1)));
        }
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override {
        auto files = std::make_shared<FakeDataFiles>();
        files->Add("map.bmp", ReadFileBytes(dir_->File("map.bmp")));
        files->Add("item.bmp", ReadFileBytes(dir_->File("map.bmp")));
        GetHitmapCache().SetFileSource(files);
    }
    void TearDown() override { DestroyHitmapCache(); }

    static TempDir* dir_;
    static std::set<std::pair<int, int>> set_;
};

TempDir* HitMapEmission::dir_ = nullptr;
std::set<std::pair<int, int>> HitMapEmission::set_;

TEST_F(HitMapEmission, OffsetsFallOnSetPixels) {
    ASSERT_EQ(set_.size(), 32u) << "PIL reads the 4 x 8 rectangle";
    struct Case {
        const char* name;
        const char* shapeImage;
        vec2 shapeSize;
        // Births of the explode of 200: scaled by the share of set pixels, 32 / 256, and by the
        // source's area over the effect's own map area.
        std::size_t births;
        float scale;
    };
    const Case cases[] = {
        {"the effect's map", "", {}, 25, 1.0f},
        {"the object's own image", "item.bmp", {32.0f, 32.0f}, 100, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SEmitterData record = StillEmitter();
        record.shape = kEmitterShapeHitMap;
        record.explodeOnStart = true;
        record.maxParticles = 200;
        Playback play(record);
        play.instance.SetGenMapName("map.bmp");
        play.instance.SetGenMapSize({16.0f, 16.0f});
        play.state.shapeImage = c.shapeImage;
        play.state.shapeSize = c.shapeSize;
        EXPECT_EQ(play.Step(), c.births);
        std::set<std::pair<int, int>> hit;
        for (const SParticleRenderData& drawn : play.Container().render) {
            // o = (x / 16 - 0.5) * size, so x = o / scale + 8 exactly.
            const float x = drawn.x / c.scale + 8.0f;
            const float y = drawn.y / c.scale + 8.0f;
            ASSERT_EQ(x, std::floor(x));
            ASSERT_EQ(y, std::floor(y));
            const std::pair<int, int> pixel{static_cast<int>(x), static_cast<int>(y)};
            EXPECT_TRUE(set_.count(pixel)) << pixel.first << ", " << pixel.second;
            hit.insert(pixel);
        }
        EXPECT_GT(hit.size(), 10u) << "spread over the set pixels";
    }
}

TEST_F(HitMapEmission, WithoutTheMapTheRectangleEmitsAtThePlainRate) {
    SEmitterData record = StillEmitter();
    record.shape = kEmitterShapeHitMap;
    record.explodeOnStart = true;
    record.maxParticles = 200;
    Playback play(record);
    play.instance.SetGenMapName("missing.bmp");
    play.instance.SetGenMapSize({16.0f, 8.0f});
    EXPECT_EQ(play.Step(), 200u);
    for (const SParticleRenderData& drawn : play.Container().render) {
        EXPECT_LE(std::fabs(drawn.x), 8.0f);
        EXPECT_LE(std::fabs(drawn.y), 4.0f);
    }
}

} // namespace
} // namespace particle_simulation
} // namespace Velto::Test
