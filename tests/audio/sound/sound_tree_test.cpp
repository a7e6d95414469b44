/*
 * Checks the tree that a sound script becomes: how it is read from XML, written back, cloned and
 * played over a device that records calls instead of sounding. Tests build a tree with Script,
 * reach its nodes with Child and the recorded sounds with Low, and move time forward through
 * Update alone. Play merely queues work, which later Updates carry out, so the tests count steps
 * to pin down when a sound starts and ends. The log stream and the random seed lie outside the
 * fixture, which therefore sets them before each test and resets them after it.
 */
#include "audio/sound/sample_file.h"
#include "audio/sound/sound_log.h"
#include "audio/sound/sound_tree.h"
#include "core/random.h"
#include "io/xml_node_ex.h"

#include "support/byte_streams.h"
#include "support/null_engine_core.h"
#include "support/sound_doubles.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Velto {
namespace {

using Velto::Test::ByteStringReader;
using Velto::Test::ByteStringWriter;
using Velto::Test::NullEngineCore;
using Velto::Test::RecordingSoundDevice;
using Velto::Test::RecordingSoundLow;
using Velto::Test::ScopedEngineCore;

// Trees read from script text over a device of recording sounds.
class SoundTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        core_.audio = device_;
        previousLog_ = SetSoundLogStream(log_);
        // A fixed seed repeats the drawn children and delays from run to run, so the statistical
        // checks below cannot pass once and fail the next time.
        EngineSeedRand(7);
    }
    void TearDown() override {
        SetSoundLogStream(previousLog_);
        EngineSeedRand(1);
    }

    static std::shared_ptr<IXMLNode> Parse(const std::string& text) {
        // The reader is a temporary that dies at the end of this statement, so the nodes must not
        // depend on it afterwards.
        return LoadXML(std::make_shared<ByteStringReader>(text).get());
    }
    std::shared_ptr<CSoundInstance> Script(const std::string& text) {
        std::shared_ptr<IXMLNode> root = Parse(text);
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. After a failed parse the code goes on with a null root, which
        // LoadFromXml refuses by returning false.
        EXPECT_TRUE(root) << text;
        auto instance = std::make_shared<CSoundInstance>();
        EXPECT_TRUE(instance->LoadFromXml(root.get()));
        return instance;
    }
    template <class Node>
    static std::shared_ptr<Node> Child(CSoundContainer& container, int index) {
        // Null when the child is of another type, so a wrong tree shows up at the caller's check
        // or first use.
        return std::dynamic_pointer_cast<Node>(container.GetChild(index));
    }
    static RecordingSoundLow& Low(const CSample& sample, std::size_t file = 0) {
        // The cast holds because the fixture's device makes the sounds. A file index that is out
        // of range throws from at().
        return static_cast<RecordingSoundLow&>(*sample.GetFiles().at(file)->GetLowSound());
    }
    // Consumes the record: the calls gathered so far are gone afterwards, including those behind
    // the first Play. A second call therefore returns false until the sound is played again, which
    // lets the tests count starts.
    static bool Started(RecordingSoundLow& low) {
        for (const std::string& call : low.Take())
            if (call == "Play")
                return true;
        return false;
    }

    NullEngineCore core_;
    ScopedEngineCore scope_{&core_};
    std::shared_ptr<RecordingSoundDevice> device_ = std::make_shared<RecordingSoundDevice>();
    std::shared_ptr<ByteStringWriter> log_ = std::make_shared<ByteStringWriter>();
    // Weak, so the fixture does not keep the earlier stream alive; it just puts it back.
    std::weak_ptr<IStreamWriter> previousLog_;
};

TEST_F(SoundTreeTest, DelaysAndWaitsAreReadAndOrdered) {
    struct Case {
        const char* attributes;
        float delayMin, delayMax, waitMin, waitMax;
    };
    // A plain value sets both ends of the range, then Min and Max replace their own end, and a
    // maximum below the minimum is lifted to it. WaitAfter 2 with a minimum of 3 starts as 2..2,
    // becomes 3..2 and ends as 3..3. Text that is not a number reads as 0.
    const Case cases[] = {
        {R"(Delay="1" DelayMax="0.5")", 1, 1, 0, 0},
        {R"(DelayMax="2")", 0, 2, 0, 0},
        {R"(Delay="3" DelayMin="1")", 1, 3, 0, 0},
        {R"(WaitAfter="2" WaitAfterMin="3")", 0, 0, 3, 3},
        {R"(WaitAfterMax="4")", 0, 0, 0, 4},
        {R"(Delay="x")", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        auto root = Script(std::string("<S><CSoundContainer ") + c.attributes + "/></S>");
        auto container = Child<CSoundContainer>(*root, 0);
        ASSERT_TRUE(container) << c.attributes;
        EXPECT_FLOAT_EQ(container->GetDelayMin(), c.delayMin) << c.attributes;
        EXPECT_FLOAT_EQ(container->GetDelayMax(), c.delayMax) << c.attributes;
        EXPECT_FLOAT_EQ(container->GetWaitAfterMin(), c.waitMin) << c.attributes;
        EXPECT_FLOAT_EQ(container->GetWaitAfterMax(), c.waitMax) << c.attributes;
    }
}

TEST_F(SoundTreeTest, ChildrenInheritTimesTheyDoNotGiveThemselves) {
    auto root = Script(R"(<S><CSoundContainer FadeOutTime="2" ForcedEndTime="5">
        <CSample><F FileName="a.wav"/></CSample>
        <CSample FadeOutTime="0.5"><F FileName="b.wav" FadeOutTime="1"/></CSample>
        <CSample><F FileName="c.wav" ForcedEndTime="3"/></CSample>
      </CSoundContainer></S>)");
    auto container = Child<CSoundContainer>(*root, 0);
    ASSERT_TRUE(container);
    auto a = Child<CSample>(*container, 0), b = Child<CSample>(*container, 1), c = Child<CSample>(*container, 2);
    // The container's 2 s passes through the sample down to its file. In the second sample both
    // levels give their own time, so neither takes the value from above.
    EXPECT_FLOAT_EQ(a->GetFadeOutTime(), 2.0f);
    EXPECT_FLOAT_EQ(a->GetFiles()[0]->GetFadeOutTime(), 2.0f);
    EXPECT_FLOAT_EQ(b->GetFadeOutTime(), 0.5f);
    EXPECT_FLOAT_EQ(b->GetFiles()[0]->GetFadeOutTime(), 1.0f);
    // ForcedEndTime travels the same way: 5 s from the container, except where the file has its
    // own 3 s.
    EXPECT_FLOAT_EQ(a->GetFiles()[0]->GetForcedEndTime(), 5.0f);
    EXPECT_FLOAT_EQ(c->GetFiles()[0]->GetForcedEndTime(), 3.0f);
    // Setting a time later passes only to nodes without their own.
    container->SetFadeOutTime(4.0f);
    // The container got its 2 s from the script, so the setter leaves it alone. The setter hands
    // down a time and does not override one.
    EXPECT_FLOAT_EQ(container->GetFadeOutTime(), 2.0f);
}

TEST_F(SoundTreeTest, LoopedIsTrueOnlyForOneOrT) {
    const std::pair<const char*, bool> cases[] = {{"T", true},  {"t", true},  {"1", true},   {"true", true},
                                                  {"y", false}, {"0", false}, {"", false},   {"F", false}};
    for (const auto& [value, looped] : cases) {
        auto root = Script(std::string(R"(<S Looped=")") + value + R"("><CSoundContainer Looped=")" + value +
                           R"("/></S>)");
        // The same text goes to the instance and to the container, because both must read it
        // alike.
        EXPECT_EQ(root->IsLooped(), looped) << value;
        EXPECT_EQ(Child<CSoundContainer>(*root, 0)->IsLooped(), looped) << value;
    }
}

TEST_F(SoundTreeTest, RootValuesBecomeMultipliersAndAreWrittenBackAsOne) {
    auto root = Script(R"(<S Volume="0.5" Pan="0.5" Pitch="1.5"><CSample Volume="0.5" Pan="0.5">
        <F FileName="a.wav"/></CSample></S>)");
    // Values on the root move into its multipliers and its own volume goes back to 1. A child
    // instead keeps its own 0.5 and has the root's 0.5 as its multiplier.
    EXPECT_FLOAT_EQ(root->GetVolumeMultiplier(), 0.5f);
    EXPECT_FLOAT_EQ(root->GetPanOffset(), 0.5f);
    EXPECT_FLOAT_EQ(root->GetPitchMultiplier(), 1.5f);
    EXPECT_FLOAT_EQ(root->GetVolume(), 1.0f);
    auto sample = Child<CSample>(*root, 0);
    EXPECT_FLOAT_EQ(sample->GetVolumeMultiplier(), 0.5f);
    EXPECT_FLOAT_EQ(sample->GetPanOffset(), 0.5f);
    // The file hears 0.5 x 0.5 and the two pans combined.
    RecordingSoundLow& low = Low(*sample);
    // Loading passes the combined volume on to the low sound, so the check has to come after it.
    sample->GetFiles()[0]->Load();
    EXPECT_FLOAT_EQ(low.volume, 0.25f);
    std::shared_ptr<IXMLNode> written = CreateXMLNode();
    written->SetName("S");
    ASSERT_TRUE(root->SaveToXml(written.get()));
    // Saving writes the root's own values as they are after loading, 1 and 0, and not the 0.5 that
    // was read.
    EXPECT_STREQ(written->GetAttribute("Volume"), "1");
    EXPECT_STREQ(written->GetAttribute("Pan"), "0");
}

TEST_F(SoundTreeTest, PansCombineDownTheTree) {
    struct Case {
        float outer, inner, offset;
    };
    // Pans to the same side close part of the distance that is left: 0.5 + 0.5 x (1 - 0.5) = 0.75.
    // Equal pans to opposite sides cancel out.
    const Case cases[] = {{0.5f, 0.5f, 0.75f}, {-0.5f, -0.5f, -0.75f}, {0.5f, -0.5f, 0.0f}, {0.0f, 0.3f, 0.3f}};
    for (const Case& c : cases) {
        auto root = Script("<S><CSoundContainer Pan=\"" + std::to_string(c.outer) + "\"><CSample Pan=\"" +
                           std::to_string(c.inner) + "\"><F FileName=\"a.wav\"/></CSample></CSoundContainer></S>");
        auto sample = Child<CSample>(*Child<CSoundContainer>(*root, 0), 0);
        // What the sample got from its container, combined with its own pan, must equal combining
        // the two numbers directly.
        EXPECT_NEAR(CombinePan(sample->GetPanOffset(), sample->GetPan()), c.offset, 1e-6) << c.outer << c.inner;
        EXPECT_NEAR(CombinePan(c.outer, c.inner), c.offset, 1e-6);
    }
}

TEST_F(SoundTreeTest, UnknownElementsAreLoggedAndTheRestLoads) {
    auto root = Script(R"(<S><CSample><F FileName="a.wav"/></CSample><CMystery/><CRandomContainer/></S>)");
    ASSERT_EQ(root->GetChildCount(), 2);
    // The unknown element leaves no gap: the random container is third in the script but child 1
    // in the tree.
    EXPECT_STREQ(root->GetChild(1)->GetTypeName(), "CRandomContainer");
    EXPECT_NE(log_->Bytes().find("E:[-1,0]  Unknown container type 'CMystery' found during load of sound script"),
              std::string::npos)
        << log_->Bytes();
}

// A tree's nodes in order, each sample with its file names in brackets and each container's
// children in parentheses.
std::string Shape(ISoundComponent& node) {
    std::string shape;
    for (int i = 0; i < node.GetChildCount(); ++i) {
        const std::shared_ptr<ISoundComponent> child = node.GetChild(i);
        if (!child)
            continue;
        shape += shape.empty() ? "" : " ";
        shape += child->GetTypeName();
        // A sample gets its brackets even without files, while a container without children gets
        // no parentheses. The damaged scripts below depend on that difference.
        if (const auto sample = std::dynamic_pointer_cast<CSample>(child)) {
            shape += "[";
            // The last character tells whether this is the first name: straight after the opening
            // bracket no comma is put.
            for (const auto& file : sample->GetFiles())
                shape += (shape.back() == '[' ? "" : ",") + file->GetFileName();
            shape += "]";
        } else if (child->GetChildCount() > 0) {
            shape += "(" + Shape(*child) + ")";
        }
    }
    return shape;
}

// The XML reader keeps every element that was open or closed before the damage and drops a
// tag that was cut; the tree holds what those elements describe and plays without a fault.
TEST_F(SoundTreeTest, DamagedScriptsGiveThePartThatWasRead) {
    struct Case {
        const char* text;
        const char* shape;
        std::vector<std::string> files;
    };
    // In the first sample the F tag is cut before it closes, so the sample stays and its file is
    // lost. The wrongly nested closing tags do no harm to the sample that was already open.
    const Case cases[] = {
        {"", "", {}},
        {"no xml at all", "", {}},
        {R"(<S><CSample><F FileName="a.wav")", "CSample[]", {}},
        {R"(<S><CSample><F FileName="a.wav"/></CSample><CSoundContainer Delay="1">)", "CSample[a.wav] CSoundContainer",
         {"a.wav"}},
        {R"(<S Volume="0.5"><CSample></S></CSample>)", "CSample[]", {}},
        {R"(<S><CRandomContainer><CSample><F FileName="b.ogg"/></CSample></CRandomContainer><CSample><F FileNa)",
         "CRandomContainer(CSample[b.ogg]) CSample[]", {"b.ogg"}},
        {"<S>\x01\x02<</S>", "", {}},
    };
    for (const Case& c : cases) {
        std::shared_ptr<IXMLNode> root = Parse(c.text);
        // Text without an element still gives a root, and loading it succeeds with an empty tree.
        ASSERT_TRUE(root) << c.text;
        auto instance = std::make_shared<CSoundInstance>();
        EXPECT_TRUE(instance->LoadFromXml(root.get())) << c.text;
        EXPECT_EQ(Shape(*instance), c.shape) << c.text;
        // Played without Load first, so both an empty tree and files that were not loaded have to
        // get through the steps.
        instance->Play();
        for (int i = 0; i < 5; ++i)
            instance->Update(0.1f);
        std::vector<std::string> names;
        instance->CollectFileNames(names);
        EXPECT_EQ(names, c.files) << c.text;
    }
    // A null node, in contrast to damaged text, is reported as a failure.
    EXPECT_FALSE(CSoundInstance().LoadFromXml(nullptr));
}

// What the tree writes passes an independent XML checker and reads back the same.
TEST_F(SoundTreeTest, WrittenScriptsAreWellFormedAndReadBackTheSame) {
    // Chosen for what writing can get wrong: an ampersand and a quote in file names, ranges of
    // times, and nodes without children.
    auto root = Script(R"(<S Volume="0.5" Looped="1" Ambient="1">
        <CRandomContainer Weight="3" Delay="0.25" DelayMax="1" WaitAfter="2"><CSample Weight="2" Pan="-0.5">
          <CSampleFile FileName="a &amp; b.wav" Volume="0.75" Looped="T"/><Other FileName="c&quot;d.ogg"/></CSample>
        </CRandomContainer>
        <CSequenceContainer><CSample/><CSoundContainer/></CSequenceContainer></S>)");
    std::shared_ptr<IXMLNode> written = CreateXMLNode();
    written->SetName("CSoundInstance");
    ASSERT_TRUE(root->SaveToXml(written.get()));
    ByteStringWriter out;
    written->WriteXML(&out);
    Velto::Test::TempDir dir;
    const std::string path = dir.File("written.snd");
    Velto::Test::WriteFileBytes(path, out.Bytes());
    EXPECT_EQ(Velto::Test::RunTool("xmllint --noout '" + path + "'"), 0) << out.Bytes();

    // Element names and attribute sets in document order, as python's reader sees them.
    const std::string script = dir.File("dump.py");
    // Prints one line per element: the tag, a space, then the sorted attributes. The walk below
    // builds the same text from the engine's own nodes.
    Velto::Test::WriteFileBytes(script, "import sys, xml.etree.ElementTree as E\n"
                                        "for e in E.parse(sys.argv[1]).getroot().iter():\n"
                                        "    print(e.tag, ' '.join(sorted(k + '=' + v for k, v in e.attrib.items())))\n");
    const std::string dump = dir.File("dump.txt");
    ASSERT_EQ(Velto::Test::RunTool("python3 '" + script + "' '" + path + "' > '" + dump + "'"), 0);
    std::string expected;
    // A std::function and not a plain lambda, because it calls itself for the children.
    std::function<void(const IXMLNode&)> walk = [&](const IXMLNode& node) {
        expected += node.GetName();
        expected += ' ';
        std::vector<std::string> pairs;
        // The names stand in alphabetical order to match the sorting in the script. An attribute
        // that is written but not listed here makes the comparison fail.
        for (const char* name : {"Ambient", "DelayMax", "DelayMin", "FileName", "Looped", "Pan", "Pitch", "Volume",
                                 "WaitAfterMax", "WaitAfterMin", "Weight"})
            if (node.HasAttribute(name))
                pairs.push_back(std::string(name) + "=" + node.GetAttribute(name));
        for (std::size_t i = 0; i < pairs.size(); ++i)
            expected += (i ? " " : "") + pairs[i];
        expected += '\n';
        for (int i = 0; i < node.GetChildCount(); ++i)
            walk(*node.GetChild(i));
    };
    walk(*written);
    EXPECT_EQ(Velto::Test::ReadFileBytes(dump), expected);
    // Both sides hold decoded values, so the name shows a plain ampersand although the file has it
    // escaped.
    EXPECT_NE(expected.find("FileName=a & b.wav"), std::string::npos) << expected;

    // And the engine reads its own text back into the same tree.
    auto again = Script(out.Bytes());
    std::shared_ptr<IXMLNode> rewritten = CreateXMLNode();
    rewritten->SetName("CSoundInstance");
    ASSERT_TRUE(again->SaveToXml(rewritten.get()));
    ByteStringWriter out2;
    rewritten->WriteXML(&out2);
    // Compared with the first output and not with the script, because loading turns the root's
    // volume of 0.5 into a multiplier and the first save writes 1.
    EXPECT_EQ(out2.Bytes(), out.Bytes());
}

TEST_F(SoundTreeTest, RandomContainersFollowTheWeights) {
    auto root = Script(R"(<S><CRandomContainer>
        <CSample Weight="1"><F FileName="a.wav"/></CSample>
        <CSample Weight="0"><F FileName="b.wav"/></CSample>
        <CSample Weight="3"><F FileName="c.wav"/></CSample></CRandomContainer></S>)");
    auto random = Child<CRandomContainer>(*root, 0);
    root->Load();
    int counts[3] = {0, 0, 0};
    for (int play = 0; play < 10000; ++play) {
        // Called directly, past the queue and its delays, so one call is one draw.
        random->ExecutePlay();
        for (int i = 0; i < 3; ++i) {
            auto sample = Child<CSample>(*random, i);
            if (Started(Low(*sample)))
                ++counts[i];
            // Stopping also records calls, so the record is emptied before the next draw.
            sample->Stop();
            Low(*sample).Take();
        }
    }
    EXPECT_EQ(counts[1], 0);
    // Each draw must start one child, so none may fall on the zero weight or come to nothing.
    EXPECT_EQ(counts[0] + counts[2], 10000);
    // r ranges over 0..3 and only r = 0 lands on the first child.
    EXPECT_NEAR(counts[0], 2500, 200);
}

// With a total weight of 0 there is no child to draw. The container must still finish, or the root
// would play for ever.
TEST_F(SoundTreeTest, RandomContainersWithoutWeightPlayNothingAndFinish) {
    auto root = Script(R"(<S><CRandomContainer><CSample Weight="0"><F FileName="a.wav"/></CSample>
        </CRandomContainer></S>)");
    root->Load();
    root->Play();
    for (int i = 0; i < 3; ++i)
        root->Update(0.1f);
    EXPECT_FALSE(root->IsPlaying());
    EXPECT_FALSE(Started(Low(*Child<CSample>(*Child<CRandomContainer>(*root, 0), 0))));
}

TEST_F(SoundTreeTest, SequencesKeepTheirWaitBetweenAndAfterTheChildren) {
    auto root = Script(R"(<S><CSequenceContainer WaitAfter="0.5">
        <CSample><F FileName="a.wav"/></CSample><CSample><F FileName="b.wav"/></CSample>
        <CSample><F FileName="c.wav"/></CSample></CSequenceContainer></S>)");
    auto sequence = Child<CSequenceContainer>(*root, 0);
    root->Load();
    root->Play();
    // Each sample sounds for 1 s; the steps are 1/8 s long.
    std::vector<int> starts[3];
    int endedAt[3] = {-1, -1, -1};
    int finished = -1;
    // The bound of 80 steps stops a sequence that never ends. If the first sample starts at step 0
    // it is ended at 8, the second runs from 14 to 22, the third from 28 to 36, and the root
    // finishes at 41.
    for (int step = 0; step < 80 && finished < 0; ++step) {
        root->Update(0.125f);
        for (int i = 0; i < 3; ++i) {
            RecordingSoundLow& low = Low(*Child<CSample>(*sequence, i));
            if (Started(low))
                starts[i].push_back(step);
            // Plays the part of the file's length: eight steps of 1/8 s after its start the sound
            // falls silent. This happens after the Update, so the tree notices it one step later.
            if (low.playing && !starts[i].empty() && step - starts[i].back() >= 8) {
                low.playing = false;
                endedAt[i] = step;
            }
        }
        if (!root->IsPlaying())
            finished = step;
    }
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(starts[i].size(), 1u) << i;
    // The step that finds a sample silent ends it, four steps wait, and the next step starts the next one.
    EXPECT_EQ(starts[1][0] - endedAt[0], 1 + 4 + 1);
    EXPECT_EQ(starts[2][0] - endedAt[1], 1 + 4 + 1);
    // One step shorter than between the samples, since no further sample has to start after the
    // wait.
    EXPECT_EQ(finished - endedAt[2], 1 + 4);
}

TEST_F(SoundTreeTest, LoopedContainersDrawNewDelaysAndForceEndLetsTheFilesFade) {
    auto root = Script(R"(<S><CSoundContainer Looped="1" DelayMax="1">
        <CSample><F FileName="a.wav"/></CSample></CSoundContainer></S>)");
    auto container = Child<CSoundContainer>(*root, 0);
    RecordingSoundLow& low = Low(*Child<CSample>(*container, 0));
    root->Load();
    root->Play();
    std::vector<int> starts;
    for (int step = 0; step < 200; ++step) {
        root->Update(0.05f);
        if (Started(low))
            starts.push_back(step);
        // Ends the sound in the step that started it, so the gaps between starts vary with the
        // drawn delay alone.
        if (low.playing)
            low.playing = false;
    }
    ASSERT_GE(starts.size(), 4u);
    std::vector<int> gaps;
    for (std::size_t i = 1; i < starts.size(); ++i)
        gaps.push_back(starts[i] - starts[i - 1]);
    EXPECT_NE(*std::min_element(gaps.begin(), gaps.end()), *std::max_element(gaps.begin(), gaps.end()))
        << "each loop draws its own delay";

    // Ended early while the file sounds: looping stops, the file fades over its forced-end time.
    while (!low.playing)
        root->Update(0.05f);
    // Called while the file sounds, which is why its play step stays in the queue and the file
    // fades instead of being cut off.
    container->ForceEnd();
    EXPECT_FALSE(container->IsLooped());
    EXPECT_EQ(container->GetQueuedActionCount(), 1u) << "only the running play step stays";
    EXPECT_TRUE(Child<CSample>(*container, 0)->GetFiles()[0]->IsFading());
    // Fifty steps give the fade 2.5 s. Nothing here clears the playing flag, so the sound has to
    // be stopped by the end of its fade.
    for (int step = 0; step < 50; ++step)
        root->Update(0.05f);
    EXPECT_FALSE(low.playing);
    EXPECT_FALSE(container->IsPlaying());
}

TEST_F(SoundTreeTest, ForceEndDropsPendingWaits) {
    auto root = Script(R"(<S><CSoundContainer Delay="5"><CSample><F FileName="a.wav"/></CSample>
        </CSoundContainer></S>)");
    auto container = Child<CSoundContainer>(*root, 0);
    root->Load();
    root->Play();
    root->Update(0.1f);
    // Just 0.1 s of the 5 s delay has passed, so both actions still wait. No file sounds yet, so
    // ForceEnd may clear the queue completely, unlike in the test above.
    ASSERT_EQ(container->GetQueuedActionCount(), 2u);
    container->ForceEnd();
    EXPECT_EQ(container->GetQueuedActionCount(), 0u);
    root->Update(0.1f);
    EXPECT_FALSE(container->IsPlaying());
}

TEST_F(SoundTreeTest, ForceEndBeforeTheFirstUpdateStartsNothing) {
    // Played and ended in one frame, as a sound stopped by the action that started it: the play
    // step has not run, so nothing may start afterwards.
    auto root = Script(R"(<S Looped="1"><CSample><F FileName="a.wav" Looped="1"/></CSample></S>)");
    // The low sound exists as soon as the script is read, so the reference can be taken before
    // Load and stays good after it.
    RecordingSoundLow& low = Low(*Child<CSample>(*root, 0));
    root->Load();
    root->Play();
    // Playing counts from the call to Play, before any Update has run.
    EXPECT_TRUE(root->IsPlaying());
    root->ForceEnd();
    EXPECT_EQ(root->GetQueuedActionCount(), 0u);
    for (int step = 0; step < 5; ++step)
        root->Update(0.05f);
    EXPECT_FALSE(Started(low));
    EXPECT_FALSE(low.playing);
    EXPECT_FALSE(root->IsPlaying());
}

TEST_F(SoundTreeTest, FadesAndPanMovesWithoutLengthApplyAtOnce) {
    auto root = Script(R"(<S><CSoundContainer><CSample><F FileName="a.wav"/></CSample></CSoundContainer></S>)");
    auto container = Child<CSoundContainer>(*root, 0);
    // A fade divides its way by its length, so zero and negative lengths need a path of their own;
    // the check for NaN below watches over that.
    for (float seconds : {0.0f, -1.0f}) {
        container->FadeVolume(0.25f, seconds);
        EXPECT_FLOAT_EQ(container->GetVolume(), 0.25f);
        container->MovePan(-0.5f, seconds);
        EXPECT_FLOAT_EQ(container->GetPan(), -0.5f);
        // The Update must find no fade left to run, or the value would move away from 0.25.
        container->Update(0.1f);
        EXPECT_FLOAT_EQ(container->GetVolume(), 0.25f);
        EXPECT_FALSE(std::isnan(container->GetPan()));
        // Back to 1, so that the second pass has to change the volume again and cannot pass on the
        // value left by the first.
        container->SetVolume(1.0f);
    }
    container->FadeVolume(0.0f, 1.0f);
    // Half of the 1 s fade from 1 to 0 gives 0.5. The container was never played, so fades run on
    // an idle node too.
    for (int i = 0; i < 5; ++i)
        container->Update(0.1f);
    EXPECT_NEAR(container->GetVolume(), 0.5f, 1e-5);
    // Starts from the 0.5 reached so far and takes four steps of 0.125 s. Had the old fade stayed
    // active, it would go on pulling the volume towards 0.
    container->FadeVolume(1.0f, 0.5f);
    for (int i = 0; i < 4; ++i)
        container->Update(0.125f);
    EXPECT_FLOAT_EQ(container->GetVolume(), 1.0f) << "a later fade replaces the running one";
}

TEST_F(SoundTreeTest, ClonesShareTheCopyCounterAndStartIdle) {
    auto root = Script(R"(<S Ambient="1"><CSample Volume="0.5"><F FileName="a.wav"/></CSample></S>)");
    root->SetName("a.snd");
    EXPECT_EQ(root->GetCopyCount(), 1);
    {
        auto copy = root->CloneInstance(false);
        // Cloned from the clone, and it still counts on the root's counter: root, copy and second
        // make 3. When both go out of scope the count returns to 1.
        auto second = copy->CloneInstance(false);
        EXPECT_EQ(root->GetCopyCount(), 3);
        EXPECT_EQ(copy->GetName(), "a.snd");
        EXPECT_TRUE(copy->IsAmbient());
        EXPECT_EQ(copy->GetDebugIndex(), -1);
        EXPECT_FALSE(copy->IsPlaying());
        auto sample = Child<CSample>(*copy, 0);
        EXPECT_FLOAT_EQ(sample->GetVolume(), 0.5f);
        // A clone has a low sound of its own, so stopping one copy leaves the others sounding.
        EXPECT_NE(sample->GetFiles()[0]->GetLowSound(), Child<CSample>(*root, 0)->GetFiles()[0]->GetLowSound());
    }
    EXPECT_EQ(root->GetCopyCount(), 1);
}

TEST_F(SoundTreeTest, APlainAudioFileBecomesOneSample) {
    CSoundInstance instance;
    // The name of an audio file is not read as a script. It becomes an instance with a single
    // sample and default values.
    ASSERT_TRUE(instance.LoadFromFile("x.wav"));
    ASSERT_EQ(instance.GetChildCount(), 1);
    std::vector<std::string> names;
    instance.CollectFileNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"x.wav"}));
    EXPECT_FALSE(instance.IsLooped());
    EXPECT_FLOAT_EQ(instance.GetVolume(), 1.0f);
}

TEST_F(SoundTreeTest, HeldInstancesStayPausedAcrossResume) {
    auto root = Script(R"(<S><CSample><F FileName="a.wav"/></CSample></S>)");
    root->Load();
    root->Play();
    root->Update(0.1f);
    RecordingSoundLow& low = Low(*Child<CSample>(*root, 0));
    ASSERT_TRUE(low.playing);
    root->SetHeld(true);
    EXPECT_FALSE(low.playing);
    // Held and paused are separate states: a resume lifts the pause but must not start a sound
    // that is still held. Releasing the hold then sets it playing without another Play.
    root->SetPaused(false);
    EXPECT_FALSE(low.playing) << "held survives a resume";
    root->SetHeld(false);
    EXPECT_TRUE(low.playing);
}

} // namespace
} // namespace Velto
