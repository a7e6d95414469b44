// Effect instances driving a playback state: sub-steps of at most 0.05 s, the change report
// after a reset and after edits, the object's motion in its own frame, pre-warming (also by a
// start offset too large to step through), the document's edits of the emitter list, and
// containers that keep their room across resets; and the fuzzer's findings replayed.
#include "game/effects/effect_instance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "core/random.h"
#include "effect_fixtures.h"
#include "hierarchy/matrix4.h"

namespace Velto::Test {
namespace {

// Particles that neither move nor die, so their ages and positions tell the steps apart.
SEmitterData StillEmitter() {
    SEmitterData record;
    record.initialSpeed = {0.0f, 0.0f, 0.0f};
    record.lifeTime = {100.0f, 100.0f, 100.0f};
    record.duration = 0.0f;
    return record;
}

struct Playback {
    CEffectInstance2D instance;
    SParticleEffectState state;

    void Reset(const Matrix4& world = Matrix4::Identity()) {
        instance.ResetState(state, world);
        state.alive = true;
        state.emittersStopped = false;
    }
    const CParticleStates& Particles(std::size_t emitter = 0) const {
        return state.containers[emitter].states;
    }
};

TEST(EffectInstance, AdvanceRunsStepsOfAtMostAFiftiethOfASecond) {
    struct Case {
        float dt;
        std::vector<float> steps;
    };
    const Case cases[] = {
        {0.12f, {0.05f, 0.05f, 0.02f}},
        {0.05f, {0.05f}},
        {0.01f, {0.01f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dt);
        Playback play;
        SEmitterData record = StillEmitter();
        // 1000 per second: each step emits its length times 1000, all of one age.
        record.particleFrequency = 1000.0f;
        record.maxParticles = 1000;
        play.instance.GetEmitters().push_back(record);
        play.Reset();
        play.instance.Advance(play.state, Matrix4::Identity(), c.dt);
        EXPECT_NEAR(play.state.time, c.dt, 1e-6f);

        // The births of each step share an age: the time from that step to the end.
        std::vector<float> ages;
        std::vector<int> counts;
        for (const SParticleState& particle : play.Particles()) {
            if (ages.empty() || std::fabs(ages.back() - particle.age) > 1e-5f) {
                ages.push_back(particle.age);
                counts.push_back(0);
            }
            ++counts.back();
        }
        ASSERT_EQ(ages.size(), c.steps.size());
        for (std::size_t k = 0; k < ages.size(); ++k) {
            const float next = k + 1 < ages.size() ? ages[k + 1] : 0.0f;
            EXPECT_NEAR(ages[k] - next, c.steps[k], 1e-5f) << "step " << k;
            EXPECT_NEAR(counts[k], 1000.0f * c.steps[k], 1.0f) << "step " << k;
        }
    }
}

TEST(EffectInstance, AdvanceReportsEveryChangeOfTheEmitterList) {
    Playback play;
    play.instance.GetEmitters().push_back(StillEmitter());
    play.Reset();
    EXPECT_EQ(play.state.revision, 0);
    EXPECT_TRUE(play.instance.Advance(play.state, Matrix4::Identity(), 0.01f)) << "the first advance after a reset";
    EXPECT_FALSE(play.instance.Advance(play.state, Matrix4::Identity(), 0.01f));
    const std::size_t live = play.Particles().size();

    // An emitter added while playing gets a container of its own; the first keeps its particles.
    play.instance.AppendEmitterRecord();
    EXPECT_TRUE(play.instance.Advance(play.state, Matrix4::Identity(), 0.01f));
    ASSERT_EQ(play.state.containers.size(), 2u);
    EXPECT_GE(play.Particles(0).size(), live);
    EXPECT_EQ(play.state.revision, play.instance.GetRevision());

    play.instance.EraseEmitterRecord(1);
    EXPECT_TRUE(play.instance.Advance(play.state, Matrix4::Identity(), 0.01f));
    EXPECT_EQ(play.state.containers.size(), 1u);
}

TEST(EffectInstance, TheMotionIsTakenInTheObjectsOwnFrame) {
    // Two particles at once, strung along the motion: the second sits half way.
    Playback play;
    SEmitterData record = StillEmitter();
    record.explodeOnStart = true;
    record.maxParticles = 2;
    play.instance.GetEmitters().push_back(record);
    play.Reset();
    // Scaled by 2 and moved by (10, 0) since the reset: (5, 0) in the object's frame.
    Matrix4 world = Matrix4::MakeScale(2.0f, 2.0f, 1.0f);
    world.m[12] = 10.0f;
    play.instance.Advance(play.state, world, 0.01f);
    const std::vector<SParticleRenderData>& drawn = play.state.containers[0].render;
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_FLOAT_EQ(drawn[0].x, 0.0f);
    EXPECT_FLOAT_EQ(drawn[1].x, 2.5f);
    EXPECT_FLOAT_EQ(drawn[1].y, 0.0f);
    EXPECT_FLOAT_EQ(play.state.lastPosition.x, 10.0f);
}

TEST(EffectInstance, PreWarmRunsUpToTheStartOffset) {
    struct Case {
        const char* name;
        float startOffset;
        float timeAfter;
    };
    const Case cases[] = {
        {"two seconds", 2.0f, 2.0f},
        {"none", 0.0f, 0.0f},
        {"negative", -1.0f, 0.0f},
        // Too large for a step of 0.05 s to shorten: the rest runs in one step.
        {"beyond the steps", 1e30f, 1e30f},
        {"infinite", std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Playback play;
        play.instance.GetEmitters().push_back(StillEmitter());
        play.instance.SetStartOffset(c.startOffset);
        play.Reset();
        play.instance.PreWarm(play.state, Matrix4::Identity());
        if (std::isinf(c.timeAfter)) {
            EXPECT_TRUE(std::isinf(play.state.time));
        } else {
            EXPECT_NEAR(play.state.time, c.timeAfter, c.timeAfter * 1e-4f + 1e-6f);
        }
        const float time = play.state.time;
        play.instance.PreWarm(play.state, Matrix4::Identity());
        if (!std::isinf(time)) {
            EXPECT_NEAR(play.state.time, time, time * 1e-6f) << "nothing left to run";
        }
    }
}

TEST(EffectInstance, EditsOfTheEmitterListRaiseTheRevision) {
    CEffectInstance2D instance;
    EXPECT_EQ(instance.GetRevision(), 1);
    for (int k = 0; k < 3; ++k) {
        instance.AppendEmitterRecord();
        instance.GetEmitters().back().maxParticles = k;
    }
    EXPECT_EQ(instance.GetRevision(), 4);
    const auto order = [&] {
        std::vector<int> values;
        for (const SEmitterData& record : instance.GetEmitters())
            values.push_back(record.maxParticles);
        return values;
    };
    instance.MoveEmitterRecord(2, 1);
    EXPECT_EQ(order(), (std::vector<int>{0, 2, 1}));
    instance.MoveEmitterRecord(0, 2);
    EXPECT_EQ(order(), (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(instance.GetRevision(), 6);
    // No move and out of range change nothing.
    instance.MoveEmitterRecord(1, 1);
    instance.MoveEmitterRecord(0, 3);
    instance.EraseEmitterRecord(-1);
    instance.EraseEmitterRecord(3);
    EXPECT_EQ(instance.GetRevision(), 6);
    instance.EraseEmitterRecord(1);
    EXPECT_EQ(order(), (std::vector<int>{2, 0}));
    EXPECT_EQ(instance.GetRevision(), 7);
}

TEST(EffectInstance, ResetEmptiesTheContainersAndKeepsTheirRoom) {
    Playback play;
    SEmitterData record = StillEmitter();
    record.particleFrequency = 200.0f;
    record.maxParticles = 40;
    play.instance.GetEmitters().push_back(record);
    play.Reset(Matrix4::MakeTranslation({3.0f, 4.0f, 0.0f}));
    EXPECT_FLOAT_EQ(play.state.lastPosition.y, 4.0f);
    ASSERT_EQ(play.state.containers.size(), 1u);
    EXPECT_GE(play.state.containers[0].render.capacity(), 40u);
    const SParticleRenderData* room = play.state.containers[0].render.data();
    for (int k = 0; k < 10; ++k)
        play.instance.Advance(play.state, Matrix4::Identity(), 0.05f);
    EXPECT_EQ(play.Particles().size(), 40u);
    EXPECT_EQ(play.state.containers[0].render.data(), room) << "no growth up to Max Particles";
    play.state.containers[0].accumulator = 0.7f;
    play.Reset();
    EXPECT_TRUE(play.Particles().empty());
    EXPECT_EQ(play.state.containers[0].accumulator, 0.0f);
    EXPECT_EQ(play.state.time, 0.0f);
    EXPECT_EQ(play.state.containers[0].render.data(), room);
}

// Streams the fuzzer found harmful, each with what must come of it: refused, or read and
// played for a second under a scaled, moving matrix, its particles finite and within their
// emitters' limits. Every stream of the folder has its row.
TEST(EffectInstance, RegressionStreamsAreRefusedOrReadAndPlayed) {
    const struct {
        const char* file;
        bool read;
        std::size_t emitters;
        // Alive after the second of play, all emitters together.
        std::size_t particles;
    } streams[] = {
        // Its first record runs out of bytes.
        {"nan_curve_range.veltoeffect", false, 0, 0},
    };
    std::set<std::string> inFolder;
    for (const auto& entry : std::filesystem::directory_iterator(DataFile("effects")))
        if (entry.path().extension() == ".veltoeffect")
            inFolder.insert(entry.path().filename().string());
    std::set<std::string> inTable;
    for (const auto& stream : streams)
        inTable.insert(stream.file);
    EXPECT_EQ(inFolder, inTable);

    for (const auto& stream : streams) {
        SCOPED_TRACE(stream.file);
        const std::string bytes = ReadFileBytes(DataFile(std::string("effects/") + stream.file));
        ASSERT_FALSE(bytes.empty());
        CEffectInstance2D effect;
        ASSERT_EQ(effect.ReadEffectStream(*MemoryStream(bytes)), stream.read);
        if (!stream.read) {
            EXPECT_TRUE(effect.GetEmitters().empty()) << "a refused stream leaves no emitter";
            continue;
        }
        ASSERT_EQ(effect.GetEmitters().size(), stream.emitters);
        SParticleEffectState state;
        Matrix4 world = Matrix4::MakeScale(2.0f, 1.5f, 1.0f);
        effect.ResetState(state, world);
        state.alive = true;
        for (int frame = 0; frame < 60; ++frame) {
            world.m[12] += 3.0f;
            effect.Advance(state, world, 1.0f / 60.0f);
        }
        ASSERT_EQ(state.containers.size(), stream.emitters);
        std::size_t particles = 0;
        for (std::size_t emitter = 0; emitter < stream.emitters; ++emitter) {
            const std::vector<SParticleRenderData>& drawn = state.containers[emitter].render;
            EXPECT_LE(drawn.size(), static_cast<std::size_t>(std::max(effect.GetEmitters()[emitter].maxParticles, 0)));
            for (const SParticleRenderData& particle : drawn)
                EXPECT_TRUE(std::isfinite(particle.x) && std::isfinite(particle.y) && std::isfinite(particle.width) &&
                            std::isfinite(particle.height))
                    << "emitter " << emitter;
            particles += drawn.size();
        }
        EXPECT_EQ(particles, stream.particles);
    }
}

} // namespace
} // namespace Velto::Test
