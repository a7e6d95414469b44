// Particle-effect documents through the engine core: the effect manager's document fallback
// fills the instance it asked for, once; the curve block's layout, read and written; damaged
// and hostile documents load what they can; file names that would leave the folder are
// refused; the XML part is checked by xmllint and python3's ElementTree.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/kyve_interface.h"
#include "core/log.h"
#include "engine/engine_core.h"
#include "engine_fixture.h"
#include "game/effects/effect_fixtures.h"
#include "game/effects/effect_instance.h"
#include "game/effects/effect_manager.h"
#include "game/effects/particle_document.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "scene/curve.h"

namespace Velto {
namespace {

namespace fs = std::filesystem;
using Test::EffectFixture;
using Test::EffectFixtureDir;

// Collects warnings for as long as the object lives. The constructor swaps the log sink for its
// own and the destructor puts the previous one back, so nested objects have to end in the reverse
// order of their creation, which block scope gives. The tests make a new one per case, so a
// message from an earlier case cannot satisfy a later check.
class WarningLog {
public:
    WarningLog() {
        // The lambda keeps this, so the object must stay at its address while the sink is
        // installed. Messages of other levels are dropped here; they are not passed on to the
        // previous sink.
        previous_ = SetLogSink([this](int level, const char*, int, const char*, const std::string& message) {
            if (level == LogWarning)
                messages.push_back(message);
        });
    }
    ~WarningLog() { SetLogSink(previous_); }
    // A copy would put the previous sink back when it ends, while the original still expects to
    // receive messages.
    WarningLog(const WarningLog&) = delete;
    WarningLog& operator=(const WarningLog&) = delete;

    // Looks for a part of the text, so a test depends on the telling words and not on the file
    // name or detail around them.
    bool Has(const std::string& part) const {
        for (const std::string& message : messages) {
            if (message.find(part) != std::string::npos)
                return true;
        }
        return false;
    }

    std::vector<std::string> messages;

private:
    LogSink previous_;
};

// Copies four bytes in the host's byte order, which on a little-endian machine agrees with the
// low-byte-first words of the documents. memcpy is used because a word after the XML starts at 4 +
// length, which need not be a multiple of 4. There is no range check: at + 4 must not pass the end
// of the bytes.
std::uint32_t WordAt(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    std::uint32_t word = 0;
    std::memcpy(&word, bytes.data() + at, 4);
    return word;
}

// Starts a core of its own for each test, on a temporary game folder that holds the fixture
// documents and the demo document. Tests reach a document in two ways: Effect() asks the manager,
// which loads the file by itself, while LoadFile() and LoadBytes() load a hierarchy and fill the
// manager's instance of the same base name on the way.
class EffectDocumentTest : public Test::EngineCoreFixture {
protected:
    void SetUp() override {
        EngineCoreFixture::SetUp();
        // The null renderer needs no window, and NoPacks lets the core start on a folder that has
        // no data packages. Both have to be written before the core is created.
        WriteConfig("<OPTION NAME=\"RendererType\">Null</OPTION><OPTION NAME=\"FileSystem.NoPacks\">1</OPTION>");
        fs::create_directories(dir_.Path() / "Game" / "Effects");
        fs::create_directories(dir_.Path() / "out");
        for (const auto& entry : fs::directory_iterator(EffectFixtureDir().Path())) {
            if (entry.path().extension() == ".kyve_effect")
                fs::copy_file(entry.path(), dir_.Path() / "Game" / "Effects" / entry.path().filename());
        }
        // copy_file fails when the target exists, so a fixture with this same name would stop
        // every test here in SetUp.
        fs::copy_file(fs::path(VELTO_DEMO_DIR) / "Game" / "Effects" / "fireflies.kyve_effect",
                      dir_.Path() / "Game" / "Effects" / "fireflies.kyve_effect");
        core_ = CreateEngineCore(startup_);
        // A fatal failure in SetUp skips the test body but not TearDown, which therefore has to
        // cope with an empty manager_ and no documents.
        ASSERT_NE(core_, nullptr);
        manager_ = core_->GetEffectManager();
        ASSERT_TRUE(manager_);
    }

    void TearDown() override {
        // Documents hold themselves until they are cleared.
        for (const std::shared_ptr<IHierarchy>& document : documents_) {
            // Keep() also stores the null result of a failed load, hence the check. Many tests
            // have already cleared their documents by now, so Clear() is called on those a second
            // time.
            if (document)
                document->Clear();
        }
        // Drops the test's own reference before the base fixture tears down, so that the test is
        // not what keeps the manager alive beyond that point.
        manager_.reset();
        EngineCoreFixture::TearDown();
    }

    // The instance the manager fills for the path, through the document fallback.
    std::shared_ptr<CEffectInstance2D> Effect(const std::string& path) { return manager_->GetEffect(path, true); }

    // Registers the document for TearDown and hands it back, so a test that stops at a failed
    // assertion still gets its documents cleared.
    std::shared_ptr<IHierarchy> Keep(std::shared_ptr<IHierarchy> document) {
        documents_.push_back(document);
        return document;
    }

    // The 0 is the tag for the identifiers of the loaded objects;
    // ASecondLoadOfTheDocumentReplacesItsRecords passes another one.
    std::shared_ptr<IHierarchy> LoadFile(const std::string& name) {
        return Keep(core_->LoadEffectFromFile(name, 0, true));
    }

    // The stream's name picks the effect instance that is filled: folder and extension are
    // dropped, so "copy.kyve_effect" fills "copy" and "resaved/fireflies_again.kyve_effect" fills
    // "fireflies_again".
    std::shared_ptr<IHierarchy> LoadBytes(const std::string& bytes, const char* name) {
        return Keep(core_->LoadEffect(::Velto::Test::MemoryStream(bytes, name), 0, true));
    }

    // Returns the whole saved form: a word with the length of the XML, the XML itself, then the
    // curve block. With a length of 100 the block starts at byte 104.
    std::vector<std::uint8_t> Save(const std::shared_ptr<IHierarchy>& document) {
        auto writer = std::make_shared<CMemoryStreamWriter>();
        core_->SaveEffect(document, writer);
        return writer->GetBytes();
    }

    // Written files go to a folder beside Game, apart from the effects the core loads.
    std::string OutFile(const std::string& name) { return (dir_.Path() / "out" / name).string(); }

    IKyve* core_ = nullptr;
    std::shared_ptr<CEffectManager> manager_;
    std::vector<std::shared_ptr<IHierarchy>> documents_;
};

// What the fixture writer put into the three-emitter document.
void ExpectThreeEmitters(const CEffectInstance2D& instance) {
    const std::vector<SEmitterData>& records = instance.GetEmitters();
    // A fatal failure leaves this helper but not the calling test, which goes on with its next
    // line. The check protects the indexing below.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].maxParticles, 10);
    EXPECT_EQ(records[1].maxParticles, 20);
    EXPECT_EQ(records[2].maxParticles, 30);
    EXPECT_EQ(records[0].texture, "fx/spark.png");
    EXPECT_EQ(records[1].texture, "fx/smoke.png");
    EXPECT_EQ(records[2].texture, "fx/glow.png");
    EXPECT_EQ(records[1].shape, 1u);
    EXPECT_FLOAT_EQ(records[1].particleFrequency, 4.0f);
    EXPECT_FLOAT_EQ(records[2].color.value.g, 0.4f);
    EXPECT_FLOAT_EQ(records[2].color.value.a, 0.8f);

    const SEmitterData& sparks = records[0];
    EXPECT_EQ(sparks.shape, 4u);
    EXPECT_EQ(sparks.initialDirectionType, 2u);
    EXPECT_EQ(sparks.alphaBlendMode, 3u);
    EXPECT_TRUE(sparks.worldSpace);
    EXPECT_FALSE(sparks.emitOnEdge);
    EXPECT_TRUE(sparks.explodeOnStart);
    EXPECT_FALSE(sparks.perAxis);
    EXPECT_FLOAT_EQ(sparks.rotation, 0.5f);
    EXPECT_FLOAT_EQ(sparks.particleFrequency, 12.5f);
    EXPECT_FLOAT_EQ(sparks.startOffset, 0.25f);
    EXPECT_FLOAT_EQ(sparks.duration, 3.0f);
    EXPECT_FLOAT_EQ(sparks.position.x, 7.0f);
    EXPECT_FLOAT_EQ(sparks.position.y, -3.0f);
    EXPECT_FLOAT_EQ(sparks.fieldSize.x, 40.0f);
    EXPECT_FLOAT_EQ(sparks.initialSpeed.max, 8.0f);
    EXPECT_TRUE(sparks.initialSpeed.useRandom);
    EXPECT_TRUE(sparks.initialSpeed.proportionalRandom);
    EXPECT_FLOAT_EQ(sparks.initialDirection.min, 1.0f);
    EXPECT_FLOAT_EQ(sparks.lifeTime.max, 2.5f);
    EXPECT_FLOAT_EQ(sparks.size.max.y, 17.0f);
    EXPECT_TRUE(sparks.size.useCurve);
    EXPECT_TRUE(sparks.size.useRandom);
    EXPECT_FLOAT_EQ(sparks.gravity.value.y, 9.5f);
    EXPECT_TRUE(sparks.dumpForce.proportionalRandom);
    EXPECT_FLOAT_EQ(sparks.rotationSpeed.min, 0.5f);
    EXPECT_FLOAT_EQ(sparks.color.min.r, 0.9f);

    // The curves: the block fills the groups that use them, an empty slot stays empty.
    ASSERT_TRUE(sparks.size.curves[0] && sparks.size.curves[1]);
    // Size has two curve slots, rotation speed one and colour four. Sampling a curve away from its
    // start shows that its points were read, and not merely that some curve object was made.
    EXPECT_FLOAT_EQ(sparks.size.curves[0]->Evaluate(1.0f), 0.5f);
    EXPECT_FLOAT_EQ(sparks.size.curves[1]->Evaluate(0.5f), 2.0f);
    ASSERT_TRUE(sparks.rotationSpeed.curve);
    EXPECT_FLOAT_EQ(sparks.rotationSpeed.curve->Evaluate(0.5f), 3.0f);
    ASSERT_TRUE(sparks.color.curves[0] && sparks.color.curves[3]);
    // A slot saved empty loads as a curve at the single point (0, 0).
    for (int c : {1, 2}) {
        ASSERT_TRUE(sparks.color.curves[c]);
        EXPECT_EQ(sparks.color.curves[c]->GetPointCount(), 1);
        EXPECT_FLOAT_EQ(sparks.color.curves[c]->GetPoint(0).y, 0.0f);
    }
    EXPECT_FLOAT_EQ(sparks.color.curves[3]->Evaluate(1.0f), 0.0f);
    // A group without an entry in the curve block keeps null slots. This differs from colour slots
    // 1 and 2 above, which the block names but marks as empty.
    EXPECT_FALSE(sparks.gravity.curves[0]);
    EXPECT_FALSE(records[1].size.curves[0]);
    EXPECT_FALSE(records[2].color.curves[3]);

    // These values belong to the particle system, the root object, and not to an emitter.
    EXPECT_FLOAT_EQ(instance.GetStartOffset(), 0.5f);
    EXPECT_EQ(instance.GetGenMapName(), "maps/gen.png");
    EXPECT_FLOAT_EQ(instance.GetGenMapSize().x, 64.0f);
    EXPECT_FLOAT_EQ(instance.GetGenMapSize().y, 32.0f);
}

TEST_F(EffectDocumentTest, TheFallbackFillsTheInstanceWithTheDocumentsEmittersInChildOrder) {
    const std::shared_ptr<CEffectInstance2D> instance = Effect("three.kyve_effect");
    ASSERT_TRUE(instance);
    ExpectThreeEmitters(*instance);
    // One append per emitter at the least, from the revision 1 of a new instance.
    EXPECT_GE(instance->GetRevision(), 4);
    // The document itself was dropped: the records outlived its tear-down.
    EXPECT_EQ(manager_->GetEffectCount(), 1u);
}

TEST_F(EffectDocumentTest, ASecondLoadOfTheDocumentReplacesItsRecords) {
    const std::shared_ptr<IHierarchy> first = LoadFile("three.kyve_effect");
    ASSERT_TRUE(first);
    // The load above already filled the instance under the base name, so it is looked up here
    // without the extension. Holding the pointer lets the test see that the second load changes
    // this same object.
    const std::shared_ptr<CEffectInstance2D> instance = manager_->GetEffect("three", false);
    ASSERT_EQ(instance->GetEmitters().size(), 3u);
    const std::int32_t revision = instance->GetRevision();
    // The second load tags its identifiers with a word wider than a byte.
    const std::shared_ptr<IHierarchy> second = Keep(core_->LoadEffectFromFile("three.kyve_effect", 0x10002, true));
    ASSERT_TRUE(second);
    // The low byte of 0x10002 is 2, so a tag cut to one byte would come back as 2 and fail here.
    // The next check finds the full value on the third emitter too, below the root.
    EXPECT_EQ(second->GetGuidTag(), 0x10002u);
    EXPECT_EQ(second->GetRoot()->GetChild(2)->GetGuid().trailing, 0x10002u);
    ExpectThreeEmitters(*instance);
    // ExpectThreeEmitters has just required exactly three records, so the second load replaced
    // them instead of making six. The higher revision is what tells a user of the instance that
    // its records changed.
    EXPECT_GT(instance->GetRevision(), revision);
    // Tearing either document down leaves the records with the instance.
    first->Clear();
    second->Clear();
    EXPECT_EQ(instance->GetEmitters().size(), 3u);
}

// Builds the expected curve block by hand and compares it byte for byte. The block of this
// document also carries a rotation speed curve, as TheCurveBlockReadsItsEdgeCases shows, yet one
// group is expected: a curve that its group does not use is not written.
TEST_F(EffectDocumentTest, SavingWritesTheCurvesOfTheGroupsThatUseThem) {
    // One emitter whose parameter set uses curves only for Size.
    const std::shared_ptr<IHierarchy> document = LoadFile("count_zero.kyve_effect");
    ASSERT_TRUE(document);
    const std::shared_ptr<CHierarchyObject> emitter = document->GetRoot()->GetChild(0);
    ASSERT_TRUE(emitter);
    const std::shared_ptr<CParticle2D> particle = DynamicCast<CParticle2D>(emitter->GetChild(0));
    ASSERT_TRUE(particle);
    const std::shared_ptr<ICurve> curve = std::make_shared<CCatmulRomSpline>("", "");
    curve->AddPoint(vec2{0.0f, 2.0f});
    curve->AddPoint(vec2{1.0f, 3.0f});
    // The second slot is left null on purpose, to see how an empty slot is written beside a filled
    // one.
    particle->SetCurves("Size", {curve, nullptr});

    const std::vector<std::uint8_t> bytes = Save(document);
    ASSERT_GE(bytes.size(), 8u);
    const std::uint32_t length = WordAt(bytes, 0);
    // Keeps the start of the block, bytes.begin() + 4 + length, within the vector before iterators
    // are built from it.
    ASSERT_LE(4u + length, bytes.size());
    CMemoryStreamWriter curveForm;
    // Saving the curve alone gives its byte form, so this test fixes the words around a curve and
    // leaves the layout of the curve to the curve class.
    curve->Save(curveForm);
    std::vector<std::uint8_t> expected;
    // Appends a word low byte first on any host: 4 becomes 04 00 00 00.
    const auto word = [&](std::uint32_t value) {
        for (int k = 0; k < 4; ++k)
            expected.push_back(static_cast<std::uint8_t>(value >> (8 * k)));
    };
    word(0);  // the emitter
    // The parameter set follows its emitter, parent before child. It writes its number of groups,
    // 1, then the group name as a length word, 4, and the four letters without a terminator.
    word(1);
    word(4);
    for (char c : std::string("Size"))
        expected.push_back(static_cast<std::uint8_t>(c));
    // Two slots follow. Each begins with a presence word: 1 and the curve's bytes for the first, a
    // lone 0 for the second. Without the curve the block is 28 bytes long: six words before the
    // curve including the name's four letters, and one after it.
    word(2);
    word(1);
    expected.insert(expected.end(), curveForm.GetBytes().begin(), curveForm.GetBytes().end());
    word(0);
    // The comparison runs to the end of the saved bytes, so anything written after the last slot
    // would fail it as well.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 4 + length, bytes.end()), expected);

    // A parameter set without curves writes a 0 like the emitters.
    const std::vector<std::uint8_t> plain = Save(LoadFile("length_zero.kyve_effect"));
    const std::uint32_t plainLength = WordAt(plain, 0);
    ASSERT_LE(4u + plainLength, plain.size());
    std::vector<std::uint8_t> tail(plain.begin() + 4 + plainLength, plain.end());
    // Of the three emitters only the first parameter set has groups that use curves, and the
    // length-zero document carried none: those groups are written with empty slots.
    ASSERT_GE(tail.size(), 8u);
    // The first emitter writes 0 groups; the next word is the group count of its parameter set.
    EXPECT_EQ(WordAt(tail, 0), 0u);
    EXPECT_EQ(WordAt(tail, 4), 3u) << "Color, Size and Rotation Speed use curves";
    // The second and third emitter and their parameter sets have no groups to write, two objects
    // each, which gives the four zero words that end the block.
    EXPECT_EQ(WordAt(tail, tail.size() - 4), 0u);
    EXPECT_EQ(WordAt(tail, tail.size() - 8), 0u);
    EXPECT_EQ(WordAt(tail, tail.size() - 12), 0u);
    EXPECT_EQ(WordAt(tail, tail.size() - 16), 0u);
}

TEST_F(EffectDocumentTest, TheCurveBlockReadsItsEdgeCases) {
    // The length word 0: the XML runs to the end, and no curves are set.
    const std::shared_ptr<CEffectInstance2D> whole = Effect("length_zero.kyve_effect");
    ASSERT_EQ(whole->GetEmitters().size(), 3u);
    EXPECT_EQ(whole->GetEmitters()[0].maxParticles, 10);
    // The XML marks this group as using curves, but the curves themselves are stored in the block
    // alone, so without one the slots stay null.
    EXPECT_FALSE(whole->GetEmitters()[0].size.curves[0]);
    EXPECT_FALSE(whole->GetEmitters()[0].color.curves[0]);

    // Presence word 0: a curve at the single point (0, 0); the curve beside it loads.
    const std::shared_ptr<CEffectInstance2D> presence = Effect("presence_zero.kyve_effect");
    ASSERT_EQ(presence->GetEmitters().size(), 1u);
    const SEmitterData& present = presence->GetEmitters()[0];
    ASSERT_TRUE(present.size.curves[0] && present.size.curves[1]);
    EXPECT_EQ(present.size.curves[0]->GetPointCount(), 1);
    EXPECT_FLOAT_EQ(present.size.curves[0]->GetPoint(0).x, 0.0f);
    EXPECT_FLOAT_EQ(present.size.curves[0]->GetPoint(0).y, 0.0f);
    EXPECT_FLOAT_EQ(present.size.curves[1]->Evaluate(0.5f), 4.0f);

    // A saved count of 0 keeps the curves of the XML load; the entry after it still loads.
    const std::shared_ptr<CEffectInstance2D> kept = Effect("count_zero.kyve_effect");
    ASSERT_EQ(kept->GetEmitters().size(), 1u);
    EXPECT_FALSE(kept->GetEmitters()[0].size.curves[0]);
    ASSERT_TRUE(kept->GetEmitters()[0].rotationSpeed.curve);
    EXPECT_FLOAT_EQ(kept->GetEmitters()[0].rotationSpeed.curve->Evaluate(0.0f), 4.0f);

    // A curve of a kind the engine does not know is passed over by its length.
    const std::shared_ptr<CEffectInstance2D> unknown = Effect("unknown_kind.kyve_effect");
    ASSERT_EQ(unknown->GetEmitters().size(), 1u);
    ASSERT_TRUE(unknown->GetEmitters()[0].size.curves[0] && unknown->GetEmitters()[0].size.curves[1]);
    // The unknown curve leaves its slot with a single-point curve, as a presence word of 0 does.
    // The value 4 in the second slot proves that the reader stopped exactly at the next presence
    // word after the skip.
    EXPECT_EQ(unknown->GetEmitters()[0].size.curves[0]->GetPointCount(), 1);
    EXPECT_FLOAT_EQ(unknown->GetEmitters()[0].size.curves[1]->Evaluate(0.5f), 4.0f);
}

// Each document has a sound XML part and a count or length in the block that its bytes cannot
// back. The emitter and its useCurve flag come from the XML and must survive, while both slots
// stay null because the block ended before it filled them.
TEST_F(EffectDocumentTest, HostileCountsEndTheCurveBlockAndKeepTheXmlLoad) {
    for (const char* name : {"entries_max", "curves_max", "name_past_end", "curve_past_end"}) {
        SCOPED_TRACE(name);
        const std::shared_ptr<CEffectInstance2D> instance = Effect(std::string(name) + ".kyve_effect");
        ASSERT_TRUE(instance);
        ASSERT_EQ(instance->GetEmitters().size(), 1u);
        EXPECT_TRUE(instance->GetEmitters()[0].size.useCurve);
        EXPECT_FALSE(instance->GetEmitters()[0].size.curves[0]);
        EXPECT_FALSE(instance->GetEmitters()[0].size.curves[1]);
    }
}

TEST_F(EffectDocumentTest, DamagedOrMissingDocumentsGiveAnEmptyEffectAndAWarning) {
    struct Case {
        const char* file;
        std::size_t emitters;
        const char* warning;
    };
    // A null warning means that the log is not checked for that case; it does not demand silence.
    const Case cases[] = {
        {"truncated_xml.kyve_effect", 0, "is damaged"},
        {"length_past_end.kyve_effect", 0, "is damaged"},
        {"not_xml.kyve_effect", 0, "is damaged"},
        {"short_word.kyve_effect", 0, "is damaged"},
        {"missing.kyve_effect", 0, "cannot be opened"},
        // The XML is whole: the emitters load, the curve block ends where the bytes do.
        {"truncated_block.kyve_effect", 3, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        WarningLog log;
        const std::shared_ptr<CEffectInstance2D> instance = Effect(c.file);
        // Even a missing file yields an instance, so a caller gets an effect without emitters
        // instead of null.
        ASSERT_TRUE(instance);
        EXPECT_EQ(instance->GetEmitters().size(), c.emitters);
        if (c.warning != nullptr)
            EXPECT_TRUE(log.Has(c.warning)) << (log.messages.empty() ? "" : log.messages.front());
    }
    // With no name or no stream there is nothing to load, and the result is null. That is unlike
    // damaged bytes, which give a document without a particle system.
    EXPECT_FALSE(core_->LoadEffectFromFile("", 0, true));
    EXPECT_FALSE(core_->LoadEffect(nullptr, 0, true));
    // A document that parses to no hierarchy still answers one, without a particle system.
    const std::shared_ptr<IHierarchy> damaged = LoadBytes(EffectFixture("not_xml.kyve_effect"), "not_xml.kyve_effect");
    ASSERT_TRUE(damaged);
    EXPECT_FALSE(CParticleSystem::From(damaged->GetRoot()));
    damaged->Clear();
}

TEST_F(EffectDocumentTest, FlippedAndCutDocumentsLoadWithoutHarm) {
    // Deterministic damage to the three-emitter document: a cut at every length in steps, and
    // bytes flipped in the XML and in the curve block.
    const std::string whole = EffectFixture("three.kyve_effect");
    // A fixed seed gives the same inputs on each run, so a failure can be repeated. Adding or
    // dropping one draw changes all inputs after it.
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after a few steps, and the % 4 below would use
        // just those, so the lowest eight are dropped.
        return seed >> 8;
    };
    std::vector<std::string> inputs;
    // Cuts at 0, 97, 194 and so on; the first input is an empty document.
    for (std::size_t cut = 0; cut < whole.size(); cut += 97)
        inputs.push_back(whole.substr(0, cut));
    for (int round = 0; round < 300; ++round) {
        std::string bytes = whole;
        for (int flips = 1 + static_cast<int>(next() % 4); flips > 0; --flips)
            bytes[next() % bytes.size()] = static_cast<char>(next());
        inputs.push_back(std::move(bytes));
    }
    for (const std::string& bytes : inputs) {
        // Not passed through Keep(): each document is cleared at the end of its round, so hundreds
        // of them do not pile up until TearDown.
        const std::shared_ptr<IHierarchy> document = core_->LoadEffect(::Velto::Test::MemoryStream(bytes, "m"), 0, true);
        ASSERT_TRUE(document);
        // What was left of the damaged document must also be saveable. Four bytes is the least,
        // the length word alone.
        const std::vector<std::uint8_t> saved = Save(document);
        EXPECT_GE(saved.size(), 4u);
        document->Clear();
    }
    // All inputs carried the same stream name and so filled one instance. At most three records
    // after more than 300 loads shows that they were replaced and not added up.
    EXPECT_LE(manager_->GetEffect("m", false)->GetEmitters().size(), 3u);
}

TEST_F(EffectDocumentTest, CreateEffectNamesTheDocumentByTheBaseNameAndSavesIt) {
    struct Case {
        const char* file;
        const char* name;
    };
    // Just the last extension goes: "ember.old.kyve_effect" keeps "ember.old". A name without an
    // extension is kept whole, for the document and for its file.
    const Case cases[] = {{"ember.kyve_effect", "ember"}, {"ember.old.kyve_effect", "ember.old"}, {"ember", "ember"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::shared_ptr<IHierarchy> document = Keep(core_->CreateEffect((dir_.Path() / "out").string(), c.file, 1));
        ASSERT_TRUE(document);
        EXPECT_EQ(document->GetName(), c.name);
        const std::shared_ptr<CHierarchyObject> root = document->GetRoot();
        ASSERT_TRUE(CParticleSystem::From(root));
        EXPECT_EQ(root->GetName(), c.name);
        const std::string saved = ::Velto::Test::ReadFileBytes(OutFile(c.file));
        ASSERT_GE(saved.size(), 8u);
        // Read back: the same named system, no emitters.
        const std::shared_ptr<IHierarchy> again = LoadBytes(saved, c.file);
        ASSERT_TRUE(again);
        EXPECT_TRUE(CParticleSystem::From(again->GetRoot()));
        again->Clear();
        document->Clear();
    }
    // Without a folder: a document without objects, and no file.
    const std::shared_ptr<IHierarchy> loose = Keep(core_->CreateEffect("", "loose.kyve_effect", 1));
    ASSERT_TRUE(loose);
    // With a folder the new document has a particle system as its root; without one it has no
    // root. The checks below look in the two places where a file with a bare name might have
    // landed.
    EXPECT_FALSE(loose->HasRoot());
    EXPECT_FALSE(fs::exists(dir_.Path() / "loose.kyve_effect"));
    EXPECT_FALSE(fs::exists(dir_.Path() / "Game" / "loose.kyve_effect"));
    loose->Clear();
}

TEST_F(EffectDocumentTest, ANameThatLeavesTheFolderIsNotSaved) {
    const std::shared_ptr<IHierarchy> document = LoadFile("three.kyve_effect");
    ASSERT_TRUE(document);
    // One level deeper than the other tests write, so that "../escaped.kyve_effect" would land in
    // out, inside the temporary folder, where it is looked for below.
    const std::string folder = (dir_.Path() / "out" / "inner").string();
    fs::create_directories(folder);
    // A step upwards, the parent itself, an absolute path, a drive prefix, a subfolder and an
    // empty name: each must be refused before anything is written.
    for (const char* name : {"../escaped.kyve_effect", "..", "/tmp/absolute.kyve_effect", "C:drive.kyve_effect",
                             "sub/nested.kyve_effect", ""}) {
        SCOPED_TRACE(name);
        WarningLog log;
        core_->SaveEffectToFile(document, folder, name);
        EXPECT_TRUE(log.Has("not a plain file name"));
    }
    EXPECT_FALSE(fs::exists(dir_.Path() / "out" / "escaped.kyve_effect"));
    EXPECT_FALSE(fs::exists("/tmp/absolute.kyve_effect"));
    EXPECT_TRUE(fs::is_empty(folder));
    // A plain name is written, and reads back to the same records.
    core_->SaveEffectToFile(document, folder, "copy.kyve_effect");
    // Cleared before the copy is read, so the records checked below come from the written bytes.
    document->Clear();
    const std::string copy = ::Velto::Test::ReadFileBytes(folder + "/copy.kyve_effect");
    ASSERT_FALSE(copy.empty());
    const std::shared_ptr<IHierarchy> reread = LoadBytes(copy, "copy.kyve_effect");
    ASSERT_TRUE(reread);
    // The copy fills an instance of its own, "copy". Looking up "three" would find the records of
    // the first load and prove nothing.
    ExpectThreeEmitters(*manager_->GetEffect("copy", false));
    reread->Clear();
}

TEST_F(EffectDocumentTest, TheXmlPartIsReadByOtherTools) {
    const std::shared_ptr<IHierarchy> document = LoadFile("three.kyve_effect");
    ASSERT_TRUE(document);
    const std::vector<std::uint8_t> bytes = Save(document);
    document->Clear();
    const std::uint32_t length = WordAt(bytes, 0);
    ASSERT_LE(4u + length, bytes.size());
    const std::string xmlPath = OutFile("three.xml");
    ::Velto::Test::WriteFileBytes(xmlPath, std::string(bytes.begin() + 4, bytes.begin() + 4 + length));
    // The tool gets the XML alone; the length word before it and the binary block after it would
    // make it fail. Exit code 0 means well-formed.
    EXPECT_EQ(::Velto::Test::RunTool("xmllint --noout '" + xmlPath + "' 2>&1"), 0);
    // ElementTree reads the values we wrote: per emitter its name, Max Particles and Texture,
    // and of the first parameter set its Size and colour minimum.
    const std::string script = OutFile("read.py");
    const std::string result = OutFile("read.txt");
    ::Velto::Test::WriteFileBytes(script,
                         "import sys, xml.etree.ElementTree as ET\n"
                         "root = ET.parse(sys.argv[1]).getroot()\n"
                         "assert root.tag == 'HIERARCHY'\n"
                         "system = root.find('OBJECT')\n"
                         "out = [system.get('CLASSNAME')]\n"
                         "def prop(node, name):\n"
                         "    for p in node.find('SCHEMA').findall('PROPERTY'):\n"
                         "        if p.get('NAME') == name: return p.text\n"
                         "    return '-'\n"
                         "out.append(prop(system, 'Particles GenMap'))\n"
                         "for e in system.findall('OBJECT'):\n"
                         "    out.append('%s,%s,%s,%s' % (e.get('NAME'), e.get('CLASSNAME'), prop(e, 'Max Particles'),"
                         " prop(e, 'Texture')))\n"
                         "p = system.find('OBJECT').find('OBJECT')\n"
                         "out.append('%s,%s,%s' % (p.get('CLASSNAME'), prop(p, 'Size.Value'), prop(p, 'Color.Min')))\n"
                         "open(sys.argv[2], 'w').write('\\n'.join(out))\n");
    // A failed assert in the script ends python3 with a non-zero code, so this line also covers
    // the check of the root tag.
    ASSERT_EQ(::Velto::Test::RunTool("/usr/bin/python3 '" + script + "' '" + xmlPath + "' '" + result + "'"), 0);
    // Vectors and colours are stored as their components joined by colons: Color.Min is
    // 0.9:0.4:0.2:0.8, whose first part is the color.min.r of 0.9 in ExpectThreeEmitters.
    EXPECT_EQ(::Velto::Test::ReadFileBytes(result),
              "CParticleSystem\nmaps/gen.png\n"
              "sparks,CEmitter2D,10,fx/spark.png\nsmoke,CEmitter2D,20,fx/smoke.png\nglow,CEmitter2D,30,fx/glow.png\n"
              "CParticle2D,12:14,0.9:0.4:0.2:0.8");
}

TEST_F(EffectDocumentTest, TheDemoDocumentSavesAndReadsBackToTheSameRecords) {
    const std::shared_ptr<IHierarchy> document = LoadFile("fireflies.kyve_effect");
    ASSERT_TRUE(document);
    // A copy of the records, not a reference, so the baseline does not depend on what later loads
    // do to the manager's instances.
    const std::vector<SEmitterData> loaded = manager_->GetEffect("fireflies", false)->GetEmitters();
    ASSERT_EQ(loaded.size(), 2u);
    // Makes sure the demo document really has a colour curve; otherwise the curve comparison at
    // the end could pass with nothing to compare.
    ASSERT_TRUE(loaded[0].color.curves[3]);
    EXPECT_FLOAT_EQ(loaded[0].color.curves[3]->Evaluate(0.3f), 1.0f);
    const std::vector<std::uint8_t> bytes = Save(document);
    document->Clear();

    const std::string xmlPath = OutFile("fireflies.xml");
    const std::uint32_t length = WordAt(bytes, 0);
    ASSERT_LE(4u + length, bytes.size());
    ::Velto::Test::WriteFileBytes(xmlPath, std::string(bytes.begin() + 4, bytes.begin() + 4 + length));
    EXPECT_EQ(::Velto::Test::RunTool("xmllint --noout '" + xmlPath + "' 2>&1"), 0);

    const std::shared_ptr<IHierarchy> reread =
        LoadBytes(std::string(bytes.begin(), bytes.end()), "resaved/fireflies_again.kyve_effect");
    ASSERT_TRUE(reread);
    const std::vector<SEmitterData>& again = manager_->GetEffect("fireflies_again", false)->GetEmitters();
    ASSERT_EQ(again.size(), loaded.size());
    for (std::size_t k = 0; k < loaded.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(again[k].maxParticles, loaded[k].maxParticles);
        EXPECT_EQ(again[k].texture, loaded[k].texture);
        EXPECT_EQ(again[k].shape, loaded[k].shape);
        EXPECT_FLOAT_EQ(again[k].position.x, loaded[k].position.x);
        EXPECT_FLOAT_EQ(again[k].initialDirection.min, loaded[k].initialDirection.min);
        EXPECT_FLOAT_EQ(again[k].size.min.x, loaded[k].size.min.x);
        for (int c = 0; c < 4; ++c) {
            // Has to be fatal: if the reread slot were null while the first one is filled, the
            // next comparison would dereference a null pointer.
            ASSERT_EQ(static_cast<bool>(again[k].color.curves[c]), static_cast<bool>(loaded[k].color.curves[c]));
            if (loaded[k].color.curves[c])
                EXPECT_FLOAT_EQ(again[k].color.curves[c]->Evaluate(0.6f), loaded[k].color.curves[c]->Evaluate(0.6f));
        }
    }
    reread->Clear();
}

} // namespace
} // namespace Velto
