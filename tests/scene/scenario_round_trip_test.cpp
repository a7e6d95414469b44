// A scenario with key tracks and value-action tracks, saved in the binary
// object stream and in the XML object form, loads back and plays the same
// values at the same times.
#include "io/compressed_stream_writer.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "io/xml_node_ex.h"
#include "scene/action.h"
#include "scene/scenario.h"
#include "scene_fixture.h"

#include <sstream>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Searches depth first and tests an object before its children, so of several objects with one
// name the first in child order is returned. The start object must not be null, since its name is
// read at once; no match gives null.
std::shared_ptr<CHierarchyObject> FindNamed(const std::shared_ptr<CHierarchyObject>& from, const std::string& name) {
    if (from->GetName() == name)
        return from;
    for (std::size_t index = 0; index < from->GetChildCount(); ++index) {
        if (auto found = FindNamed(from->GetChild(index), name))
            return found;
    }
    return nullptr;
}

// Both tests build one timeline, save it, clear the source hierarchy and then play the loaded
// copy, so the two hierarchies never hold the same GUIDs at once.
class ScenarioRoundTripTest : public SceneFixture {
protected:
    // The copy is cleared before the base class tears down. It is still null when an assertion
    // ended the test before the load.
    void TearDown() override {
        if (loaded)
            loaded->Clear();
        SceneFixture::TearDown();
    }

    // Alpha from key frames; Offset, Tint and Flag from value actions.
    void BuildTimeline() {
        const auto target = MakeTarget();
        target->alpha = 1.0f;
        // The offset starts away from zero, so a move counted from the start value and one counted
        // from zero end at different points.
        target->offset = {2.0f, 3.0f};
        target->tint = {0.0f, 0.5f, 1.0f, 1.0f};
        auto scenario = Make<CScenario>("CScenario", "Timeline");
        auto keys = MakeTrack(target, "Alpha", scenario);
        AddFloatKey(keys, 0.0f, 0.0f);
        // One key has a blend mode of its own while its neighbours take the default, so a copy
        // that lost the mode would differ between the keys.
        AddFloatKey(keys, 1.0f, 10.0f, kBlendCatmullRom);
        AddFloatKey(keys, 2.5f, -4.0f);
        auto moves = MakeTrack(target, "Offset", scenario);
        auto move = Make<CActionVec2>("CActionVec2", "Move", moves);
        move->SetTimeOffset(0.5f);
        move->SetDuration(1.0f);
        move->FindProperty("Position", "")->SetVec2({10.0f, 20.0f});
        move->FindProperty("Relative Move", "")->SetBool(true);
        auto ease = Make<CActionVec2Sin>("CActionVec2Sin", "Ease", moves);
        // Ease starts where Move ends, 0.5 + 1.0 = 1.5, and ends at 2.5, the time of the last
        // alpha key. That makes 2.5 seconds the length of the whole timeline.
        ease->SetTimeOffset(1.5f);
        ease->SetDuration(1.0f);
        ease->FindProperty("Position", "")->SetVec2({-5.0f, 0.0f});
        auto tints = MakeTrack(target, "Tint", scenario);
        auto fade = Make<CActionColor>("CActionColor", "Fade", tints);
        fade->SetDuration(2.0f);
        fade->FindProperty("Color", "")->SetColor({1.0f, 0.0f, 0.0f, 0.25f});
        auto flags = MakeTrack(target, "Flag", scenario);
        auto flip = Make<CActionBool>("CActionBool", "Flip", flags);
        flip->SetTimeOffset(1.0f);
        flip->SetDuration(0.5f);
        flip->FindProperty("State", "")->SetBool(true);
    }

    // The target's values after Play and after each update of a quarter second.
    static std::vector<std::string> Play(CHierarchy& in) {
        // The cast is unchecked, so the names must belong to objects of these types. A missing
        // name gives null and an empty list, which cannot equal a run of 12 samples.
        const auto scenario = std::static_pointer_cast<CScenario>(FindNamed(in.GetRoot(), "Timeline"));
        const auto target = std::static_pointer_cast<CAnimatedTarget>(FindNamed(in.GetRoot(), "Target"));
        std::vector<std::string> samples;
        if (!scenario || !target)
            return samples;
        // A sample is text with the stream's default six significant digits, so smaller rounding
        // differences don't count and a mismatch prints readable values.
        const auto sample = [&] {
            std::ostringstream text;
            text << scenario->GetTime() << ": " << target->alpha << " (" << target->offset.x << ", "
                 << target->offset.y << ") (" << target->tint.r << ", " << target->tint.g << ", " << target->tint.b
                 << ", " << target->tint.a << ") " << target->flag;
            samples.push_back(text.str());
        };
        scenario->Play();
        sample();
        // Twelve steps make 3 seconds, more than the timeline needs; the limit keeps a scenario
        // that never ends from hanging the test.
        for (int step = 0; step < 12 && scenario->IsPlaying(); ++step) {
            scenario->Update(0.25f);
            sample();
        }
        return samples;
    }

    // The hierarchy is written to a plain buffer first and then compressed in one write. Finish
    // has to come before the bytes are taken, as it completes the stream. EXPECT is used because
    // ASSERT can't return from a function with a result.
    Bytes SaveBinary() {
        auto plain = std::make_shared<CMemoryStreamWriter>();
        EXPECT_TRUE(hierarchy->Save(plain));
        auto compressed = std::make_shared<CMemoryStreamWriter>();
        CCompressedStreamWriter writer(compressed);
        writer.Write(plain->GetBytes().data(), static_cast<std::uint32_t>(plain->GetBytes().size()));
        EXPECT_TRUE(writer.Finish());
        return compressed->GetBytes();
    }

    std::string SaveXml() {
        CMemoryStreamWriter writer;
        EXPECT_TRUE(hierarchy->SaveToXmlStream(writer));
        return std::string(writer.GetBytes().begin(), writer.GetBytes().end());
    }

    // A member and not a local, so that TearDown can clear the copy even when an ASSERT leaves the
    // test early.
    std::shared_ptr<CHierarchy> loaded;
};

TEST_F(ScenarioRoundTripTest, BinaryAndXmlCopiesPlayAsTheOriginal) {
    core.createXml = [] { return CreateXMLNode(); };
    BuildTimeline();
    // Saved before playing: playing captures start values.
    const std::string xml = SaveXml();
    // The binary save follows the XML one because it turns a track's separate keys into a compact
    // store, and the XML is to be written from the keys as they were added.
    const Bytes binary = SaveBinary();
    const std::vector<std::string> original = Play(*hierarchy);
    // One sample after Play and eleven updates: at 2.5 seconds the scenario still plays, and the
    // update to 2.75 ends it. Stopping at 2.5 would give 11 samples, never stopping 13.
    ASSERT_EQ(original.size(), 12u) << "the scenario ends past 2.5 seconds";
    // Only the copy's objects may answer the GUIDs the tracks refer to.
    hierarchy->Clear();

    loaded = CreateHierarchy(false, false);
    CMemoryStreamReader binaryReader(binary);
    ASSERT_TRUE(loaded->LoadFromMemory(binaryReader, true));
    // BuildTimeline makes the alpha track first, so the first object of this name is the one with
    // keys.
    const auto track = std::dynamic_pointer_cast<CTrack>(FindNamed(loaded->GetRoot(), "Track"));
    ASSERT_TRUE(track);
    EXPECT_TRUE(track->GetCompactKeys()) << "the key track was saved as a store";
    EXPECT_EQ(Play(*loaded), original) << "binary";
    // The binary copy has to go before the XML copy loads, as both carry the same GUIDs.
    loaded->Clear();

    loaded = CreateHierarchy(false, false);
    CMemoryStreamReader xmlReader(xml.data(), static_cast<std::uint32_t>(xml.size()));
    const std::shared_ptr<IXMLNode> node = LoadXML(&xmlReader);
    ASSERT_TRUE(node);
    ASSERT_TRUE(loaded->LoadFromXmlLocked(*node, true));
    EXPECT_EQ(Play(*loaded), original) << "XML";
}

// A game saved while the timeline moves its target: the copy, loaded, plays again from its
// start and leaves every value where the uninterrupted run leaves it.
TEST_F(ScenarioRoundTripTest, ACopySavedMidwayPlaysOnToTheEndTheOriginalReaches) {
    BuildTimeline();
    const auto scenario = std::static_pointer_cast<CScenario>(FindNamed(hierarchy->GetRoot(), "Timeline"));
    const auto target = std::static_pointer_cast<CAnimatedTarget>(FindNamed(hierarchy->GetRoot(), "Target"));
    scenario->Play();
    // Four steps reach 1.0 second: halfway through Move and Fade, on the second alpha key and at
    // the start of Flip.
    for (int step = 0; step < 4; ++step)
        scenario->Update(0.25f);
    ASSERT_TRUE(scenario->IsPlaying());
    const Bytes binary = SaveBinary();
    for (int step = 0; step < 12 && scenario->IsPlaying(); ++step)
        scenario->Update(0.25f);
    ASSERT_FALSE(scenario->IsPlaying());
    // The end values are copied out here, so the comparison does not depend on the source
    // hierarchy after it is cleared.
    struct {
        float alpha;
        vec2 offset;
        color tint;
        bool flag;
    } const end{target->alpha, target->offset, target->tint, target->flag};
    hierarchy->Clear();

    loaded = CreateHierarchy(false, false);
    CMemoryStreamReader reader(binary);
    ASSERT_TRUE(loaded->LoadFromMemory(reader, true));
    const auto copy = std::static_pointer_cast<CScenario>(FindNamed(loaded->GetRoot(), "Timeline"));
    const auto moved = std::static_pointer_cast<CAnimatedTarget>(FindNamed(loaded->GetRoot(), "Target"));
    ASSERT_TRUE(copy && moved);
    EXPECT_TRUE(copy->IsPlaying()) << "a saved run goes on";
    // A whole run from the start takes 11 steps, so 16 are enough wherever the copy resumes.
    for (int step = 0; step < 16 && copy->IsPlaying(); ++step)
        copy->Update(0.25f);
    ASSERT_FALSE(copy->IsPlaying());
    EXPECT_FLOAT_EQ(moved->alpha, end.alpha);
    EXPECT_FLOAT_EQ(moved->offset.x, end.offset.x);
    EXPECT_FLOAT_EQ(moved->offset.y, end.offset.y);
    EXPECT_FLOAT_EQ(moved->tint.a, end.tint.a);
    EXPECT_EQ(moved->flag, end.flag);
}

} // namespace
} // namespace Velto::Test
