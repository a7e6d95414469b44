// Emitter records and compiled effect streams: both record forms and the header word read from
// python3-written fixtures, the byte counts of the two forms, curve masks and unknown curve
// kinds, what an older record keeps, distinct curves per read, and damaged streams refused
// whole (counts, lengths and every truncation); the draws at a particle's birth.
#include "game/effects/emitter_data.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "core/random.h"
#include "effect_fixtures.h"
#include "game/effects/effect_instance.h"
#include "scene/curve.h"

namespace Velto::Test {
namespace {

// The values make_fixtures.py gives its "full" emitter.
void ExpectFullRecord(const SEmitterData& r, bool explodeOnStart) {
    // The caller passes this flag in because stream forms older than version 2 do not carry it:
    // the same record is expected with true from version 2 and with false from versions 1 and 0.
    EXPECT_TRUE(r.worldSpace);
    EXPECT_FALSE(r.emitOnEdge);
    EXPECT_FALSE(r.perAxis);
    EXPECT_EQ(r.explodeOnStart, explodeOnStart);
    EXPECT_EQ(r.maxParticles, 250);
    EXPECT_EQ(r.alphaBlendMode, 3u);
    EXPECT_EQ(r.initialDirectionType, 2u);
    EXPECT_EQ(r.shape, 4u);
    EXPECT_FLOAT_EQ(r.rotation, 0.5f);
    EXPECT_FLOAT_EQ(r.particleFrequency, 12.5f);
    EXPECT_FLOAT_EQ(r.startOffset, 0.25f);
    EXPECT_FLOAT_EQ(r.duration, 3.0f);
    EXPECT_FLOAT_EQ(r.position.x, 7.0f);
    EXPECT_FLOAT_EQ(r.position.y, -3.0f);
    EXPECT_FLOAT_EQ(r.fieldSize.x, 40.0f);
    EXPECT_FLOAT_EQ(r.fieldSize.y, 30.0f);
    EXPECT_EQ(r.texture, "fx/spark.png");
    EXPECT_FLOAT_EQ(r.initialSpeed.value, 5.0f);
    EXPECT_FLOAT_EQ(r.initialSpeed.min, 2.0f);
    EXPECT_FLOAT_EQ(r.initialSpeed.max, 8.0f);
    // The two random flags appear in different combinations: both set for the speed, useRandom
    // alone for the direction and proportionalRandom alone for the life time. A reader that
    // swapped them would pass here but fail on the other two.
    EXPECT_TRUE(r.initialSpeed.useRandom && r.initialSpeed.proportionalRandom);
    EXPECT_FLOAT_EQ(r.initialDirection.value, 1.5f);
    EXPECT_TRUE(r.initialDirection.useRandom && !r.initialDirection.proportionalRandom);
    EXPECT_FLOAT_EQ(r.lifeTime.max, 2.5f);
    EXPECT_TRUE(!r.lifeTime.useRandom && r.lifeTime.proportionalRandom);

    EXPECT_FLOAT_EQ(r.size.value.y, 14.0f);
    EXPECT_FLOAT_EQ(r.size.min.x, 10.0f);
    EXPECT_FLOAT_EQ(r.size.max.y, 17.0f);
    EXPECT_TRUE(r.size.useCurve && r.size.useRandom && !r.size.proportionalRandom);
    // A null curve would be dereferenced just below, so this has to be an ASSERT. It returns from
    // this helper alone; the calling test carries on with the failure recorded.
    ASSERT_TRUE(r.size.curves[0] && r.size.curves[1]);
    EXPECT_FLOAT_EQ(r.size.curves[0]->EvaluateFast(1.0f), 0.5f);
    EXPECT_NEAR(r.size.curves[1]->EvaluateFast(0.5f), 2.0f, 0.02f);
    EXPECT_FLOAT_EQ(r.gravity.value.y, 9.5f);
    // The slot index is the component. Gravity has a curve for y and none for x, so its curve must
    // land in slot 1 and not in the first free slot.
    EXPECT_FALSE(r.gravity.curves[0]);
    ASSERT_TRUE(r.gravity.curves[1]);
    EXPECT_FLOAT_EQ(r.gravity.curves[1]->EvaluateFast(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(r.dumpForce.value.x, 1.0f);
    EXPECT_TRUE(r.dumpForce.proportionalRandom && !r.dumpForce.useCurve);
    EXPECT_FALSE(r.dumpForce.curves[0] || r.dumpForce.curves[1]);
    EXPECT_FLOAT_EQ(r.rotationSpeed.value, 0.75f);
    ASSERT_TRUE(r.rotationSpeed.curve);
    EXPECT_FLOAT_EQ(r.rotationSpeed.curve->EvaluateFast(0.3f), 3.0f);
    EXPECT_FLOAT_EQ(r.color.value.g, 0.5f);
    EXPECT_FLOAT_EQ(r.color.min.a, 0.8f);
    EXPECT_FLOAT_EQ(r.color.max.b, 0.3f);
    ASSERT_TRUE(r.color.curves[0] && r.color.curves[3]);
    // Colour slots follow r, g, b, a. Red and alpha have curves here, so a reader that filled the
    // slots in order of arrival would put the alpha curve in slot 1 and fail.
    EXPECT_FALSE(r.color.curves[1] || r.color.curves[2]);
    EXPECT_FLOAT_EQ(r.color.curves[3]->EvaluateFast(1.0f), 0.0f);
}

// "plain": the defaults with texture "abc" and Max Particles 7.
void ExpectPlainRecord(const SEmitterData& r) {
    const SEmitterData defaults;
    EXPECT_EQ(r.texture, "abc");
    EXPECT_EQ(r.maxParticles, 7);
    // Both flags are true in a default record, as DefaultsAreTheRecordTable checks, while the
    // "full" record has them false. Between the two records each flag is therefore read in both
    // states.
    EXPECT_EQ(r.emitOnEdge, defaults.emitOnEdge);
    EXPECT_EQ(r.perAxis, defaults.perAxis);
    EXPECT_EQ(r.alphaBlendMode, 1u);
    EXPECT_FLOAT_EQ(r.particleFrequency, 10.0f);
    EXPECT_FLOAT_EQ(r.duration, 1.0f);
    EXPECT_FLOAT_EQ(r.fieldSize.x, 20.0f);
    EXPECT_FLOAT_EQ(r.initialSpeed.value, 1.0f);
    EXPECT_FLOAT_EQ(r.lifeTime.min, 1.0f);
    EXPECT_FLOAT_EQ(r.size.max.y, 10.0f);
    EXPECT_FLOAT_EQ(r.color.value.a, 1.0f);
    EXPECT_FALSE(r.size.curves[0] || r.color.curves[3] || r.rotationSpeed.curve);
}

// Sets the instance's header values to ones that none of the streams contain. After a read, a
// field that still holds its value here was left alone, and any other value must have come from
// the stream.
struct SHeaderProbe {
    CEffectInstance2D instance;
    SHeaderProbe() {
        instance.SetStartOffset(-9.0f);
        instance.SetGenMapSize({-1.0f, -2.0f});
        instance.SetGenMapName("before.bmp");
    }
    // Holds only if a failed read wrote none of the header values back, even where the header
    // itself was readable and the damage came later in the stream.
    void ExpectUntouched() const {
        EXPECT_FLOAT_EQ(instance.GetStartOffset(), -9.0f);
        EXPECT_FLOAT_EQ(instance.GetGenMapSize().y, -2.0f);
        EXPECT_EQ(instance.GetGenMapName(), "before.bmp");
    }
};

TEST(EmitterData, DefaultsAreTheRecordTable) {
    // These initial values matter beyond construction: reading an older record leaves fields it
    // does not carry as they are, so for a fresh record the default is what the caller ends up
    // with.
    const SEmitterData r;
    EXPECT_FALSE(r.worldSpace || r.explodeOnStart);
    EXPECT_TRUE(r.emitOnEdge && r.perAxis);
    EXPECT_EQ(r.maxParticles, 100);
    EXPECT_EQ(r.alphaBlendMode, 1u);
    EXPECT_FLOAT_EQ(r.particleFrequency, 10.0f);
    EXPECT_FLOAT_EQ(r.duration, 1.0f);
    EXPECT_FLOAT_EQ(r.fieldSize.y, 20.0f);
    EXPECT_FLOAT_EQ(r.initialSpeed.max, 1.0f);
    EXPECT_FLOAT_EQ(r.initialDirection.max, 0.0f);
    EXPECT_FLOAT_EQ(r.lifeTime.min, 1.0f);
    EXPECT_FLOAT_EQ(r.size.min.x, 10.0f);
    EXPECT_FLOAT_EQ(r.gravity.max.y, 0.0f);
    EXPECT_FLOAT_EQ(r.color.max.a, 1.0f);
    EXPECT_FALSE(r.size.useCurve || r.color.useRandom || r.rotationSpeed.proportionalRandom);
}

TEST(EmitterData, CurrentAndOlderFormsReadTheSameRecords) {
    struct Case {
        const char* file;
        std::uint32_t version;
        float startOffset;
        vec2 genMapSize;
        const char* genMapName;
        std::size_t emitters;
    };
    const Case cases[] = {
        {"full_v2.veltoeffect", 2, 1.25f, {64.0f, 32.0f}, "maps/gen.bmp", 2},
        {"full_v1.veltoeffect", 1, 1.25f, {64.0f, 32.0f}, "maps/gen.bmp", 2},
        // The oldest form opens with the start offset; the generation map stays as it was.
        {"full_v0.veltoeffect", 0, 0.75f, {-1.0f, -2.0f}, "before.bmp", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string bytes = EffectFixture(c.file);
        auto stream = MemoryStream(bytes);
        SHeaderProbe probe;
        ASSERT_EQ(ReadEffectHeader(*stream, probe.instance), static_cast<std::int32_t>(c.version));
        // ReadEffectStream reads the header itself, so the stream must go back to its start.
        // Without this the bytes behind the header would be taken for a header.
        stream->Seek(0);
        ASSERT_TRUE(probe.instance.ReadEffectStream(*stream));
        // A record read too short or too long can still give plausible values in its first fields.
        // The end position shows that the sizes of all blocks added up.
        EXPECT_EQ(stream->Tell(), bytes.size()) << "every byte read";
        CEffectInstance2D& instance = probe.instance;
        EXPECT_FLOAT_EQ(instance.GetStartOffset(), c.startOffset);
        EXPECT_FLOAT_EQ(instance.GetGenMapSize().x, c.genMapSize.x);
        EXPECT_FLOAT_EQ(instance.GetGenMapSize().y, c.genMapSize.y);
        EXPECT_EQ(instance.GetGenMapName(), c.genMapName);
        // The size has to be asserted before the index below, because an empty list would
        // otherwise be read out of bounds.
        ASSERT_EQ(instance.GetEmitters().size(), c.emitters);
        // The older form has no Explode On Start: a fresh record keeps false.
        ExpectFullRecord(instance.GetEmitters()[0], c.version >= 2);
        if (c.emitters > 1)
            ExpectPlainRecord(instance.GetEmitters()[1]);
    }
}

// The word counts as a version mark when its upper 24 bits are 0xFFFF37 and its low byte is not
// zero; that byte is then the version. So 0xFFFF37FF gives 255, while 0xFFFF3700, its neighbours
// 0xFFFF36FF and 0xFFFF3800, and 0xFFFE3702 all give 0.
TEST(EmitterData, HeaderWordCarriesTheVersionOnlyInsideItsRange) {
    struct Case {
        const char* file;
        std::int32_t version;
        std::uint32_t word;
    };
    const Case cases[] = {
        {"word_3700.veltoeffect", 0, 0xFFFF3700u},
        {"word_37ff.veltoeffect", 255, 0xFFFF37FFu},
        {"word_3800.veltoeffect", 0, 0xFFFF3800u},
        {"word_36ff.veltoeffect", 0, 0xFFFF36FFu},
        {"word_fffe37.veltoeffect", 0, 0xFFFE3702u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string bytes = EffectFixture(c.file);
        auto stream = MemoryStream(bytes);
        SHeaderProbe probe;
        ASSERT_EQ(ReadEffectHeader(*stream, probe.instance), c.version);
        // The words in the version 0 cases are NaN patterns when taken as floats, and a NaN never
        // equals itself. The start offset is therefore compared by its bits.
        if (c.version == 0) {
            // The word is the start offset itself.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(probe.instance.GetStartOffset()), c.word);
            EXPECT_EQ(probe.instance.GetGenMapName(), "before.bmp");
        } else {
            EXPECT_FLOAT_EQ(probe.instance.GetStartOffset(), 0.5f);
            EXPECT_FLOAT_EQ(probe.instance.GetGenMapSize().y, 3.0f);
            EXPECT_EQ(probe.instance.GetGenMapName(), "g.bmp");
        }
        stream->Seek(0);
        // A version of 255 is far above the 2 of the other fixtures, yet it is read and not
        // refused. The whole stream must be consumed in the version 0 cases as well.
        ASSERT_TRUE(probe.instance.ReadEffectStream(*stream));
        ASSERT_EQ(probe.instance.GetEmitters().size(), 1u);
        ExpectPlainRecord(probe.instance.GetEmitters()[0]);
        EXPECT_EQ(stream->Tell(), bytes.size());
    }
}

// A random block is three floats and two one-byte flags, 3 * 4 + 2 = 14. Size, gravity and
// dumpForce are the three vector curve blocks, and a block without curves has a fixed length,
// which makes the sums below exact.
TEST(EmitterData, RecordsWithoutCurvesTakeTheBytesOfTheirForm) {
    // 4 flags, 4 words, 4 floats, 2 vectors, the texture, 3 random blocks of 14 bytes, 3 vector
    // curve blocks of 31, the float curve block of 19 and the colour block of 55; the older
    // form: the texture, the 108-byte block, then blocks one byte longer.
    const std::uint32_t texture = 3;
    struct Case {
        const char* file;
        std::uint32_t version;
        std::uint32_t bytes;
    };
    // The sums come to 268 bytes for the current form and 287 for the older one. Versions 0 and 1
    // read the same file, since they differ in the stream's header and not in the layout of a
    // record.
    const Case cases[] = {
        {"plain_v2.record", 2, 4 + 16 + 16 + 16 + (4 + texture) + 3 * 14 + 3 * 31 + 19 + 55},
        {"plain_older.record", 1, 4 + texture + 108 + 3 * 32 + 20 + 56},
        {"plain_older.record", 0, 4 + texture + 108 + 3 * 32 + 20 + 56},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " version " + std::to_string(c.version));
        const std::string bytes = EffectFixture(c.file);
        // The fixture's length is checked apart from the reader's end position, so a failure tells
        // whether the writer or the reader disagrees with the sum.
        EXPECT_EQ(bytes.size(), c.bytes) << "the writer's record";
        auto stream = MemoryStream(bytes);
        SEmitterData record;
        ASSERT_TRUE(ReadEmitterData(*stream, c.version, record));
        EXPECT_EQ(stream->Tell(), c.bytes) << "the reader's record";
        ExpectPlainRecord(record);
        // The smallest record is one with an empty texture name and no curves: 268 - 3 = 265 bytes
        // in the current form, 287 - 3 = 284 in the older one.
        EXPECT_EQ(MinEmitterRecordSize(c.version), c.bytes - texture);
    }
}

TEST(EmitterData, CurveMaskAndUnknownKindsReadOnlyWhatTheyClaim) {
    struct Case {
        const char* file;
        bool curveX;
        bool curveY;
    };
    // A mask of 2 reads one curve, for y; a curve of kind 7 is skipped by its length.
    const Case cases[] = {{"size_mask2.record", false, true}, {"unknown_kind.record", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string bytes = EffectFixture(c.file);
        auto stream = MemoryStream(bytes);
        SEmitterData record;
        // The reader must clear a slot whose curve it does not read. Had this slot started out
        // null, a reader that merely skips it would pass unnoticed.
        record.size.curves[0] = std::make_shared<CCatmulRomSpline>("stale", "");
        ASSERT_TRUE(ReadEmitterData(*stream, 2, record));
        EXPECT_EQ(stream->Tell(), bytes.size());
        EXPECT_EQ(static_cast<bool>(record.size.curves[0]), c.curveX);
        ASSERT_EQ(static_cast<bool>(record.size.curves[1]), c.curveY);
        if (c.curveY) {
            EXPECT_FLOAT_EQ(record.size.curves[1]->EvaluateFast(0.5f), 2.0f);
        }
        // The flag is kept as stored even when the only curve was of an unknown kind and both
        // slots are null. Code that samples the curves cannot take a true flag as a promise that a
        // curve exists.
        EXPECT_TRUE(record.size.useCurve);
        // The next group comes out whole behind the curves.
        EXPECT_FLOAT_EQ(record.gravity.value.x, 5.0f);
        EXPECT_FLOAT_EQ(record.gravity.value.y, 6.0f);
        EXPECT_FLOAT_EQ(record.color.value.r, 1.0f);
    }
}

TEST(EmitterData, OlderRecordsKeepTheirOwnExplodeOnStart) {
    const std::string bytes = EffectFixture("plain_older.record");
    // Both starting values are needed: with false alone, a reader that resets the field would look
    // the same as one that leaves it alone.
    for (const bool before : {false, true}) {
        SEmitterData record;
        record.explodeOnStart = before;
        ASSERT_TRUE(ReadEmitterData(*MemoryStream(bytes), 1, record));
        EXPECT_EQ(record.explodeOnStart, before);
    }
    // Through the stream: the records held stay where the stream has as many.
    CEffectInstance2D instance;
    // One record is held and the stream brings two. The first is read into the existing record and
    // keeps its true; the second is newly made and starts from the default, false.
    instance.GetEmitters().resize(1);
    instance.GetEmitters()[0].explodeOnStart = true;
    ASSERT_TRUE(instance.ReadEffectStream(*MemoryStream(EffectFixture("full_v1.veltoeffect"))));
    ASSERT_EQ(instance.GetEmitters().size(), 2u);
    EXPECT_TRUE(instance.GetEmitters()[0].explodeOnStart);
    EXPECT_FALSE(instance.GetEmitters()[1].explodeOnStart);
}

TEST(EmitterData, EachReadMakesCurvesOfItsOwn) {
    const std::string bytes = EffectFixture("full_v2.veltoeffect");
    CEffectInstance2D first;
    CEffectInstance2D second;
    ASSERT_TRUE(first.ReadEffectStream(*MemoryStream(bytes)));
    ASSERT_TRUE(second.ReadEffectStream(*MemoryStream(bytes)));
    const SEmitterData& a = first.GetEmitters()[0];
    const SEmitterData& b = second.GetEmitters()[0];
    ASSERT_TRUE(a.size.curves[0] && b.size.curves[0]);
    // Comparing the shared pointers compares addresses, so this asks for separate curve objects
    // although the bytes were the same. The evaluation below shows that they still have equal
    // content.
    EXPECT_NE(a.size.curves[0], b.size.curves[0]);
    EXPECT_NE(a.color.curves[3], b.color.curves[3]);
    EXPECT_NE(a.rotationSpeed.curve, b.rotationSpeed.curve);
    EXPECT_FLOAT_EQ(a.size.curves[0]->EvaluateFast(0.5f), b.size.curves[0]->EvaluateFast(0.5f));
    // A copied record shares them.
    const SEmitterData copy = a;
    EXPECT_EQ(copy.size.curves[0], a.size.curves[0]);
}

TEST(EmitterData, DamagedStreamsAreRefusedWhole) {
    const char* const damaged[] = {
        // A count of 2^32 - 1, and one past the cap of 4096 with the bytes for all of them.
        "count_max.veltoeffect", "count_over_cap.veltoeffect",
        // Three records announced, two there.
        "count_short.veltoeffect",
        // Curve lengths: negative for a spline, negative (a seek backwards) and past the end for
        // a kind that is skipped.
        "negative_curve.veltoeffect", "backwards_curve.veltoeffect", "overlong_curve.veltoeffect",
        // String lengths past the end: a texture in both forms, the generation map's name.
        "texture_past_end.veltoeffect", "older_texture_past_end.veltoeffect", "genmap_past_end.veltoeffect",
    };
    for (const char* file : damaged) {
        SCOPED_TRACE(file);
        SHeaderProbe probe;
        // Two records are put in beforehand so that the empty list expected below proves a
        // clearing. On an instance that starts empty, a refused read that kept its old records
        // would go unnoticed.
        probe.instance.GetEmitters().resize(2);
        EXPECT_FALSE(probe.instance.ReadEffectStream(*MemoryStream(EffectFixture(file))));
        // A refused read drops the records held before as well as those read so far, but leaves
        // the header values as they were.
        EXPECT_TRUE(probe.instance.GetEmitters().empty());
        probe.ExpectUntouched();
    }
    // The cap itself is a count like any other.
    CEffectInstance2D atCap;
    ASSERT_TRUE(atCap.ReadEffectStream(*MemoryStream(EffectFixture("count_at_cap.veltoeffect"))));
    // The limit is inclusive: 4096 records are read and 4097 are refused. Checking the last record
    // shows that the reader was still in step after all the others.
    ASSERT_EQ(atCap.GetEmitters().size(), kMaxEffectEmitters);
    ExpectPlainRecord(atCap.GetEmitters().back());
}

TEST(EmitterData, EveryTruncationOfAStreamIsRefused) {
    for (const char* file : {"full_v2.veltoeffect", "full_v1.veltoeffect", "full_v0.veltoeffect"}) {
        SCOPED_TRACE(file);
        const std::string bytes = EffectFixture(file);
        // The full length is left out because that stream is valid. Length 0 is included, so an
        // empty stream must be refused too. A new instance for each cut keeps one read from
        // affecting the next.
        for (std::size_t length = 0; length < bytes.size(); ++length) {
            CEffectInstance2D instance;
            if (instance.ReadEffectStream(*MemoryStream(bytes.substr(0, length))) ||
                !instance.GetEmitters().empty()) {
                ADD_FAILURE() << "a stream cut at " << length << " of " << bytes.size() << " bytes was read";
                // One failure per file is enough; neighbouring cuts would often fail for the same
                // reason and bury the first length that matters.
                break;
            }
        }
    }
}

TEST(EmitterData, DrawsFollowTheGroupsFlags) {
    struct Case {
        const char* name;
        bool useRandom;
        bool proportional;
    };
    const Case cases[] = {{"fixed", false, false}, {"per component", true, false}, {"proportional", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SColorCurveParam tint;
        tint.value = {0.1f, 0.2f, 0.3f, 0.4f};
        tint.min = {0.0f, 0.0f, 1.0f, 2.0f};
        tint.max = {1.0f, 2.0f, 0.0f, 4.0f};
        tint.useRandom = c.useRandom;
        tint.proportionalRandom = c.proportional;
        // Seeding twice with the same number replays one sequence. The first pass works out by
        // hand the fractions, from 0 to 0.9999, that DrawParam must take from the generator in the
        // second.
        EngineSeedRand(99);
        float u[4] = {};
        for (float& draw : u)
            draw = static_cast<float>(EngineRand() % 10000) / 10000.0f;
        EngineSeedRand(99);
        const color drawn = DrawParam(tint);
        // The number that follows the draw tells how far the generator has moved. It is compared
        // at the end with the number reached by skipping the expected count.
        const int after = EngineRand();
        if (!c.useRandom) {
            // Without useRandom the stored value comes back, although min and max are set and
            // would give something else.
            EXPECT_FLOAT_EQ(drawn.g, 0.2f);
        } else {
            // Independent draws use one number per component in the order r, g, b, a. A
            // proportional draw uses its single number for all four, so the components keep the
            // same place between their own min and max.
            const float* used = u;
            const float one[4] = {u[0], u[0], u[0], u[0]};
            if (c.proportional)
                used = one;
            EXPECT_FLOAT_EQ(drawn.r, used[0]);
            // Each component is min + (max - min) * u. Green runs from 0 to 2, so u = 0.25 gives
            // 0.5; alpha runs from 2 to 4 and would give 2.5.
            EXPECT_FLOAT_EQ(drawn.g, 2.0f * used[1]);
            // A min above max is used as it stands.
            EXPECT_FLOAT_EQ(drawn.b, 1.0f - used[2]);
            EXPECT_FLOAT_EQ(drawn.a, 2.0f + 2.0f * used[3]);
        }
        // What the draw took from the generator: nothing, four numbers, or one.
        EngineSeedRand(99);
        const int skip = !c.useRandom ? 0 : (c.proportional ? 1 : 4);
        for (int k = 0; k < skip; ++k)
            EngineRand();
        // Taking one number too many or too few would leave the drawn values right but shift
        // everything drawn afterwards from the same generator, which this comparison catches.
        EXPECT_EQ(EngineRand(), after);
    }
}

} // namespace
} // namespace Velto::Test
