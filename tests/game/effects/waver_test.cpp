// Wavers: the wave's values against numpy's float32 evaluation with the same roundings, the
// properties they drive, queued transitions, the legacy rotation upgrade, the rest states
// of both kinds of waver and the finish-animations pass.
#include "game/effects/waver.h"

#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "io/xml_node_ex.h"
#include "support/game_kit.h"
#include "support/gfx_doubles.h"
#include "support/object_round_trip.h"
#include "support/test_support.h"
#include "widgets/panel.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <sstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Velto::Test {

// A target that hears its moves, as a class with a notification of its own does: a move may
// run code, here whatever the test hands it.
class CWaverHeardTarget : public CHierarchyObject2D {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // The class adds no reflected members of its own. "Position", which the handler below looks
    // for, comes from the base class.
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    // The base class hears the change first. Then a change of "Position" runs the stored callback
    // once: the exchange empties the member before the call, so a move made inside the callback
    // cannot run it again, and the callable being run stays alive as a temporary until it returns.
    void OnNotification(const std::shared_ptr<CClassField>& field) override {
        CHierarchyObject2D::OnNotification(field);
        if (field && field->GetName() == "Position" && onMove)
            std::exchange(onMove, nullptr)();
    }
    // One-shot. It is empty again as soon as it has started, and the long frame test relies on
    // that to tell whether the deletion it planted is still to come.
    std::function<void()> onMove;
};
VELTO_RTTI_CLASS(CWaverHeardTarget, CHierarchyObject2D, "CTestWaverHeardTarget", 0);

namespace {

// One frame at 60 frames a second, in seconds. The numpy script gets the same float, so both sides
// accumulate identical steps.
constexpr float kFrame = 1.0f / 60.0f;

// Goes through the reflected property and not the wave's field, because the setter also keeps
// derived values such as the amplitude multiplier up to date. A failed assertion leaves only this
// helper; the calling test is marked failed but runs on.
void SetFloat(CRttiClass& object, const char* name, float value) {
    const std::shared_ptr<IProperty> property = object.FindProperty(name, "");
    ASSERT_TRUE(property) << name;
    ASSERT_TRUE(property->SetFloat(value)) << name;
}

// Works like SetFloat, but with a group: the driven properties are looked up by name within
// "Affect", so "X" here means "drive X" and not a coordinate.
void SetFlag(CRttiClass& object, const char* name, const char* group, bool value) {
    const std::shared_ptr<IProperty> property = object.FindProperty(name, group);
    ASSERT_TRUE(property) << name;
    ASSERT_TRUE(property->SetBool(value)) << name;
}

// Parses as double and then narrows. The script prints each float32 exactly as a double, so the
// cast gives back the same bits. Reading stops at the first text that is not a number, so a broken
// output shows up as a short list.
std::vector<float> Floats(const std::string& text) {
    std::istringstream in(text);
    std::vector<float> out;
    double value = 0.0;
    while (in >> value)
        out.push_back(static_cast<float>(value));
    return out;
}

// The wave as numpy evaluates it in float32 with the same roundings: one value per frame of
// dt, the phase accumulating as time += f(dt * frequency).
std::vector<float> NumpyWave(float phaseShift, float frequency, float randomize, float multiplier, float amplitude,
                             float offset, float phase1, float phase2, float dt, int frames) {
    // Holds the script and its output, so it has to outlive both the run and the read at the end.
    TempDir dir;
    std::ostringstream script;
    // Nine significant digits are enough to carry any float32 through text unchanged. With the
    // stream's default of six, numpy would start from slightly different parameters.
    script.precision(9);
    // Time is advanced before the wave is evaluated, so the first value belongs to one step and
    // not to time 0. The first sine runs at full speed, the second at half and the third at about
    // a third, weighted 1, r and r squared. Sums and products are formed in float64 and rounded to
    // float32 at each f(), since rounding anywhere else would change the last bits.
    script << "import numpy as np, sys\nf = np.float32\nd64 = np.float64\n"
           << "ps, fr, r, m, A, off, p1, p2, dt = [f(x) for x in (" << phaseShift << ", " << frequency << ", "
           << randomize << ", " << multiplier << ", " << amplitude << ", " << offset << ", " << phase1 << ", "
           << phase2 << ", " << dt << ")]\n"
           << "pi = f(3.1415927)\nt = f(0)\nout = []\n"
           << "for i in range(" << frames << "):\n"
           << "    t = f(t + f(dt * fr))\n"
           << "    d = f((d64(ps) + d64(t)) * d64(pi) * 2.0)\n"
           << "    s0 = f(np.sin(d64(d)))\n"
           << "    s1 = f(np.sin(d64(f(d64(p1) + d64(d) * 0.5))))\n"
           << "    s2 = f(np.sin(d64(f(d64(p2) + d64(d) * 0.33333))))\n"
           << "    r2 = f(d64(r) * d64(r))\n"
           << "    out.append(f((d64(s2) * d64(r2) + (d64(s0) + d64(s1) * d64(r))) * d64(m) * d64(A) + d64(off)))\n"
           << "open(sys.argv[1], 'w').write(' '.join(repr(float(x)) for x in out))\n";
    WriteFileBytes(dir.File("wave.py"), script.str());
    // A failed run is reported here but does not stop the function; the caller's check for 30
    // values then ends the test.
    EXPECT_EQ(RunTool("/usr/bin/python3 '" + dir.File("wave.py") + "' '" + dir.File("wave.txt") + "'"), 0);
    return Floats(ReadFileBytes(dir.File("wave.txt")));
}

class WaverTest : public GameKit {
protected:
    void SetUp() override {
        GameKit::SetUp();
        // The saved forms of the round trips write XML.
        core.createXml = [] { return CreateXMLNode(); };
    }
    // Strong pointers: a test that wants one of these objects to die must reset the rig's pointer
    // besides deleting the object from the hierarchy.
    struct SRig {
        std::shared_ptr<CWaver> waver;
        std::shared_ptr<CWaverElement> element;
        std::shared_ptr<CPanel> target;
    };
    // A waver with one element under its "Objects" child, driving a panel at (10, 20).
    SRig MakeRig() {
        // Nothing is loaded yet. Tests set flags, parameters and positions first and then call
        // Load, which captures the rest state the wave is added to.
        SRig rig;
        rig.target = Make<CPanel>("Target");
        rig.target->SetPosition({10.0f, 20.0f});
        rig.target->SetWidth(40.0f);
        rig.target->SetHeight(30.0f);
        // All four channels are exact in binary, so tests can compare colours with EXPECT_EQ.
        rig.target->SetColor({0.25f, 0.5f, 0.75f, 0.5f});
        rig.waver = Make<CWaver>("Waver");
        const auto objects = Make<CHierarchyObject>("Objects", rig.waver);
        rig.element = Make<CWaverElement>("Element", objects);
        rig.element->object = rig.target;
        return rig;
    }
    // Parents before children, as a hierarchy load runs them.
    static void Load(const SRig& rig) {
        // The waver collects its elements here, and each element then captures the rest state of
        // its target. An element added later is not driven until the waver is loaded again.
        rig.waver->OnLoaded();
        rig.element->OnLoaded();
    }
};

// Compares two independent evaluations frame by frame. The target starts at x = 10, so each
// expected x is 10 plus numpy's value for that frame, never a sum over frames.
TEST_F(WaverTest, TheWaveMatchesNumpysFloat32Evaluation) {
    struct Case {
        const char* label;
        float randomize;
        float amplitude;
        float phaseShift;
        float frequency;
        float offset;
    };
    // With Randomize 0 the two slower sines have no weight, which allows the closed-form check
    // below; the other rows bring them in partly and fully.
    const Case cases[] = {
        {"a plain sine", 0.0f, 3.0f, 0.25f, 0.5f, 1.0f},
        {"both companions", 0.6f, 12.0f, 0.0f, 1.3f, 0.0f},
        {"full randomness", 1.0f, 2.5f, 0.7f, 2.0f, -4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SRig rig = MakeRig();
        SetFlag(*rig.waver, "X", "Affect", true);
        SetFloat(*rig.waver, "Randomize", c.randomize);
        SetFloat(*rig.waver, "Amplitude", c.amplitude);
        SetFloat(*rig.waver, "Phase shift", c.phaseShift);
        SetFloat(*rig.waver, "Frequency", c.frequency);
        SetFloat(*rig.waver, "Amplitude Offset", c.offset);
        Load(rig);
        // The random phases are whatever the generator gave; numpy is told them.
        const SWaverWave& wave = rig.waver->GetWave();
        // The multiplier is read back from the waver as well, so this test checks the wave built
        // on it and not how it is derived; the parameter test covers that.
        const std::vector<float> expected =
            NumpyWave(c.phaseShift, c.frequency, c.randomize, wave.amplitudeMultiplier, c.amplitude, c.offset,
                      wave.randomPhase1, wave.randomPhase2, kFrame, 30);
        ASSERT_EQ(expected.size(), 30u);
        for (int frame = 0; frame < 30; ++frame) {
            rig.waver->Update(kFrame);
            // Floats between 8 and 16 lie about 9.5e-7 apart, so the tolerance allows two steps
            // there and only one between 16 and 32, where the larger amplitude can carry x.
            EXPECT_NEAR(rig.target->GetPosition().x, 10.0f + expected[frame], 2e-6f) << "frame " << frame;
            EXPECT_EQ(rig.target->GetPosition().y, 20.0f) << "only X is driven";
            if (c.randomize == 0.0f) {
                // Checks the numpy values themselves against the formula. For the plain sine in
                // frame 0, t = 1/60 * 0.5 = 0.00833 and the result is 3 sin(2 pi * 0.25833) + 1,
                // about 3.996. The tolerance is wider because the script accumulates its time in
                // float32 while this product does not.
                const double t = (frame + 1) * static_cast<double>(kFrame) * c.frequency;
                EXPECT_NEAR(expected[frame], c.amplitude * std::sin(2.0 * M_PI * (c.phaseShift + t)) + c.offset, 1e-4)
                    << "Randomize 0 is A sin(2 pi (phase + t)) + offset";
            }
        }
    }
}

// Each block builds its own rig, so no parameter or rest state carries over from one rule to the
// next.
TEST_F(WaverTest, ParametersAndTheDrivenProperties) {
    {
        SCOPED_TRACE("a multiplier never set through the properties puts out the offset only");
        SRig rig = MakeRig();
        // Writing the fields directly bypasses the setters, so the multiplier keeps its initial
        // value and cancels the sines. Despite amplitude 5, x is 10 + 0 + 2 = 12 in each frame.
        // The test of kept pointers uses the same trick to get a constant wave.
        rig.waver->Wave().amplitude = 5.0f;
        rig.waver->Wave().frequency = 1.0f;
        rig.waver->Wave().amplitudeOffset = 2.0f;
        SetFlag(*rig.waver, "X", "Affect", true);
        Load(rig);
        for (int frame = 0; frame < 10; ++frame) {
            rig.waver->Update(kFrame);
            EXPECT_EQ(rig.target->GetPosition().x, 12.0f);
        }
    }
    {
        SCOPED_TRACE("Randomize 1.5 stores 1 with multiplier 1/3");
        SRig rig = MakeRig();
        SetFloat(*rig.waver, "Randomize", 1.5f);
        // Randomize is capped at 1. The three sines then weigh 1 each and could add up to 3, so a
        // multiplier of 1/3 keeps the peak within the amplitude.
        EXPECT_EQ(rig.waver->GetWave().randomize, 1.0f);
        EXPECT_FLOAT_EQ(rig.waver->GetWave().amplitudeMultiplier, 1.0f / 3.0f);
    }
    {
        SCOPED_TRACE("Frequency 0 freezes the value");
        SRig rig = MakeRig();
        SetFlag(*rig.waver, "Y", "Affect", true);
        SetFloat(*rig.waver, "Amplitude", 4.0f);
        SetFloat(*rig.waver, "Phase shift", 0.1f);
        Load(rig);
        rig.waver->Update(kFrame);
        // With no frequency the phase stays at 0.1 of a turn: 4 sin(0.2 pi) is about 2.351, so y
        // is about 22.351. The exact comparison in the loop also shows that the value is added to
        // the rest position and does not pile up.
        const float first = rig.target->GetPosition().y;
        EXPECT_NEAR(first, 20.0f + 4.0f * std::sin(2.0 * M_PI * 0.1), 1e-4);
        for (int frame = 0; frame < 20; ++frame) {
            rig.waver->Update(kFrame);
            EXPECT_EQ(rig.target->GetPosition().y, first);
        }
    }
    {
        SCOPED_TRACE("X and Y move the target diagonally; Alpha keeps red, green and blue");
        SRig rig = MakeRig();
        SetFlag(*rig.waver, "X", "Affect", true);
        SetFlag(*rig.waver, "Y", "Affect", true);
        SetFlag(*rig.waver, "Alpha", "Affect", true);
        // A small amplitude keeps the driven alpha between 0.25 and 0.75, inside the normal range
        // of a colour channel.
        SetFloat(*rig.waver, "Amplitude", 0.25f);
        SetFloat(*rig.waver, "Frequency", 0.5f);
        Load(rig);
        EXPECT_EQ(rig.waver->GetWave().affect, kWaverAffectX | kWaverAffectY | kWaverAffectAlpha);
        for (int frame = 0; frame < 12; ++frame) {
            rig.waver->Update(kFrame);
            // One value per frame serves every driven property, so x, y and alpha can all be
            // checked against it. The test repeats the same float addition, rest plus value, which
            // is why exact equality holds.
            const float value = rig.waver->GetWave().lastValue;
            EXPECT_EQ(rig.target->GetPosition().x, 10.0f + value);
            EXPECT_EQ(rig.target->GetPosition().y, 20.0f + value);
            const color& colour = rig.target->GetColor();
            EXPECT_EQ(colour.r, 0.25f);
            EXPECT_EQ(colour.g, 0.5f);
            EXPECT_EQ(colour.b, 0.75f);
            EXPECT_EQ(colour.a, 0.5f + value);
        }
    }
    {
        SCOPED_TRACE("rotation counts in degrees; width, height and scale add the value");
        SRig rig = MakeRig();
        for (const char* name : {"Rotation", "Width", "Height", "Scale X"})
            SetFlag(*rig.waver, name, "Affect", true);
        SetFloat(*rig.waver, "Amplitude", 10.0f);
        SetFloat(*rig.waver, "Phase shift", 0.25f);
        Load(rig);
        // A step of 0 still evaluates this kind of waver: time stays 0 and the phase shift of a
        // quarter turn puts the sine at its peak, giving the value 10. The second kind of waver
        // does nothing for a step of 0.
        rig.waver->Update(0.0f);
        const float value = rig.waver->GetWave().lastValue;
        EXPECT_NEAR(value, 10.0f, 1e-4f);
        // The value is taken as degrees and turned into radians with this factor, which is a
        // little below pi / 180: 10 degrees give 0.17444 and not 0.17453. The exact factor is part
        // of what is checked.
        EXPECT_FLOAT_EQ(rig.target->GetRotation(), value * 0.017444445f);
        EXPECT_EQ(rig.target->GetWidth(), 40.0f + value);
        EXPECT_EQ(rig.target->GetHeight(), 30.0f + value);
        EXPECT_EQ(rig.target->GetScale().x, 1.0f + value);
        EXPECT_EQ(rig.target->GetScale().y, 1.0f) << "Scale Y is not driven";
    }
}

TEST_F(WaverTest, TransitionsMoveAmplitudeAndFrequencyInTime) {
    {
        SCOPED_TRACE("Auto Change Time 2 keeps the values for 2 s, then moves over the next 2 s");
        SRig rig = MakeRig();
        SetFloat(*rig.waver, "Amplitude", 1.0f);
        SetFloat(*rig.waver, "Frequency", 1.0f);
        SetFloat(*rig.waver, "Auto Change Time", 2.0f);
        SetFloat(*rig.waver, "New Amplitude", 3.0f);
        SetFloat(*rig.waver, "New Frequency", 2.0f);
        Load(rig);
        // Loading turns the three auto-change settings into one queued transition, with 2 s as
        // both its delay and its duration.
        ASSERT_EQ(rig.waver->GetWave().transitions.size(), 1u);
        // Quarter-second frames: waiting through the frame that ends at 2 s, where the change
        // starts with the whole frame; each frame then moves an eighth of the way.
        const float amplitudes[] = {1, 1, 1, 1, 1, 1, 1, 1.25f, 1.5f, 1.75f, 2, 2.25f, 2.5f, 2.75f, 3, 3};
        // The new amplitude 3 is reached in frame 14, which ends at 3.75 s and not at 4 s, because
        // the frame that ends the delay already counts in full. The last entry checks that the
        // value then stays.
        for (int frame = 0; frame < 16; ++frame) {
            rig.waver->Update(0.25f);
            EXPECT_FLOAT_EQ(rig.waver->GetWave().amplitude, amplitudes[frame]) << "frame " << frame;
            // Frequency goes from 1 to 2 while amplitude goes from 1 to 3, so it covers half the
            // distance in the same time: at amplitude 2 the frequency is 1.5.
            EXPECT_FLOAT_EQ(rig.waver->GetWave().frequency, 1.0f + (amplitudes[frame] - 1.0f) / 2.0f)
                << "frame " << frame;
        }
        EXPECT_TRUE(rig.waver->GetWave().transitions.empty());
    }
    {
        SCOPED_TRACE("a duration of 0 jumps when its delay runs out and is removed in that frame");
        SRig rig = MakeRig();
        SetFloat(*rig.waver, "Amplitude", 1.0f);
        Load(rig);
        // The arguments are duration, new frequency, new amplitude, the mask of what changes and
        // the delay. The mask 3 changes both values, as the checks below show.
        rig.waver->AddTransition(0.0f, 5.0f, 7.0f, 3, 0.5f);
        rig.waver->Update(0.25f);
        EXPECT_EQ(rig.waver->GetWave().amplitude, 1.0f);
        EXPECT_EQ(rig.waver->GetWave().transitions.size(), 1u);
        rig.waver->Update(0.25f);
        EXPECT_EQ(rig.waver->GetWave().amplitude, 7.0f);
        EXPECT_EQ(rig.waver->GetWave().frequency, 5.0f);
        EXPECT_TRUE(rig.waver->GetWave().transitions.empty());
    }
    {
        SCOPED_TRACE("of two amplitude transitions the later wins");
        SRig rig = MakeRig();
        SetFloat(*rig.waver, "Amplitude", 1.0f);
        Load(rig);
        // Both transitions run at once and are applied in the order they were added. Each starts
        // from what the one before it has just written, so the order decides the result.
        rig.waver->AddTransition(1.0f, 0.0f, 5.0f, SWaverChange::kAmplitude, 0.0f);
        rig.waver->AddTransition(1.0f, 0.0f, 9.0f, SWaverChange::kAmplitude, 0.0f);
        rig.waver->Update(0.5f);
        // The first goes halfway from 1 to 5 (3); the second starts from there, halfway to 9.
        EXPECT_FLOAT_EQ(rig.waver->GetWave().amplitude, 6.0f);
        // Both end in this frame: the first writes 5 and the second then writes 9, the value that
        // stays.
        rig.waver->Update(0.5f);
        EXPECT_FLOAT_EQ(rig.waver->GetWave().amplitude, 9.0f);
    }
    {
        SCOPED_TRACE("IsAnimating lowers the time to the smallest delay field");
        SRig rig = MakeRig();
        float remaining = 10.0f;
        // With nothing queued and nothing to finish, the answer is false and the caller's time is
        // left as it was.
        EXPECT_FALSE(rig.waver->IsAnimating(remaining));
        EXPECT_EQ(remaining, 10.0f);
        // The durations are 1, below both delays, so a result of 1.5 shows that only the delays
        // are compared: the smallest of 10, 3 and 1.5.
        rig.waver->AddTransition(1.0f, 0.0f, 0.0f, 3, 3.0f);
        rig.waver->AddTransition(1.0f, 0.0f, 0.0f, 3, 1.5f);
        EXPECT_TRUE(rig.waver->IsAnimating(remaining));
        EXPECT_EQ(remaining, 1.5f);
    }
    {
        SCOPED_TRACE("a waver without elements leaves its transitions waiting");
        const auto lonely = Make<CWaver>("Lonely");
        lonely->OnLoaded();
        // With neither delay nor duration this would be carried out in the first frame of a waver
        // that has elements. Here a whole second passes and it is still queued.
        lonely->AddTransition(0.0f, 0.0f, 4.0f, 3, 0.0f);
        lonely->Update(1.0f);
        EXPECT_EQ(lonely->GetWave().transitions.size(), 1u);
    }
}

// The upgrade turns an old radian amplitude into degrees when the stored flag is clear and
// rotation is the only driven property. It sets the flag as it does so, which is what keeps it
// from happening twice.
TEST_F(WaverTest, TheLegacyRotationAmplitudeIsUpgradedOnceAndKept) {
    SRig rig = MakeRig();
    SetFlag(*rig.waver, "Rotation", "Affect", true);
    rig.waver->Wave().amplitude = 0.2f;
    // Saved before "Rotation Fixed" existed: the flag is clear in the stored word.
    rig.waver->SetExtraWord(rig.waver->GetExtraWord() & ~CWaverBase::kRotationFixed);
    // Only a rotation: X, Y, sizes and scales would keep the old amplitude.
    Load(rig);
    // 0.2 / 3.14 * 180 is about 11.465. The divisor 3.14 belongs to the expected result; a more
    // exact pi would give 11.459, outside this tolerance.
    EXPECT_NEAR(rig.waver->GetWave().amplitude, 0.2f / 3.14f * 180.0f, 1e-4f);
    EXPECT_NEAR(rig.waver->GetWave().amplitude, 11.46f, 0.01f);
    // Were the flag not set by the first load, this one would multiply again and give about 657.
    rig.waver->OnLoaded();
    EXPECT_NEAR(rig.waver->GetWave().amplitude, 11.46f, 0.01f) << "a second load does not upgrade again";
    // Amplitude and flag have to be saved together: an upgraded amplitude stored with a clear flag
    // would be upgraded again when read back.
    ExpectObjectFormsRoundTrip(*hierarchy, "Waver", {"Amplitude", "Rotation Fixed"},
                               [this] { return MakeSecondHierarchy(); });

    // One amplitude serves all driven properties. Scaling it for the rotation would also enlarge
    // the movement in x about 57 times, so it is left alone when anything else is driven.
    SRig moving = MakeRig();
    SetFlag(*moving.waver, "Rotation", "Affect", true);
    SetFlag(*moving.waver, "X", "Affect", true);
    moving.waver->Wave().amplitude = 0.2f;
    moving.waver->SetExtraWord(moving.waver->GetExtraWord() & ~CWaverBase::kRotationFixed);
    Load(moving);
    EXPECT_EQ(moving.waver->GetWave().amplitude, 0.2f) << "a rotation with a move keeps its amplitude";
}

TEST_F(WaverTest, AnElementCapturesItsRestStateOnceAndKeepsIt) {
    SRig rig = MakeRig();
    SetFlag(*rig.waver, "X", "Affect", true);
    SetFloat(*rig.waver, "Amplitude", 3.0f);
    Load(rig);
    EXPECT_TRUE(rig.element->targetSaved);
    EXPECT_EQ(rig.element->savedPosition.x, 10.0f);
    EXPECT_EQ(rig.element->savedSize.x, 40.0f);
    // A saved game puts the target elsewhere; the stored rest state stays the rest.
    rig.target->SetPosition({100.0f, 200.0f});
    // The saved flag is already set, so this load skips the capture. Without that the wave would
    // swing around 100 from now on.
    rig.element->OnLoaded();
    EXPECT_EQ(rig.element->savedPosition.x, 10.0f);
    // One frame brings the target from 100 back to within the amplitude, 3, of its stored rest at
    // 10.
    rig.waver->Update(kFrame);
    EXPECT_NEAR(rig.target->GetPosition().x, 10.0f, 3.0f);
    // The flag is saved along with the values, so a loaded element knows that it has a rest state
    // and does not take a displaced target for one.
    ExpectObjectFormsRoundTrip(*hierarchy, "Waver.Objects.Element", {"Saved Pos", "Saved Size", "Target Saved"},
                               [this] { return MakeSecondHierarchy(); });
}

// This kind names its targets in its own list and keeps their rest states in a second list,
// matched by index and filled at load. There are no element children, and the waver itself reports
// as animating while its target is off its rest.
TEST_F(WaverTest, TheSecondWaverCapturesAtLoadAndGoesBackToRestWhenAnimationsFinish) {
    const auto target = Make<CPanel>("Target");
    target->SetPosition({5.0f, 6.0f});
    const auto waver = Make<CWaver2>("Waver2");
    waver->objects.emplace_back();
    waver->objects.back() = target;
    SetFlag(*waver, "X", "Affect", true);
    SetFloat(*waver, "Amplitude", 2.0f);
    SetFloat(*waver, "Phase shift", 0.25f);
    SetFloat(*waver, "Amplitude", 2.0f);
    waver->OnLoaded();
    ASSERT_EQ(waver->GetRestStates().size(), 1u);
    EXPECT_EQ(waver->GetRestStates()[0].x, 5.0f);

    waver->Update(0.0f);
    EXPECT_EQ(target->GetPosition().x, 5.0f) << "dt 0 does nothing";
    RunFrames(3);
    EXPECT_NE(target->GetPosition().x, 5.0f);
    float remaining = 0.0f;
    // No transition is queued at this point, so the answer comes from the applied wave alone. It
    // is what makes the finishing pass deal with this waver.
    EXPECT_TRUE(waver->IsAnimating(remaining)) << "applied since the last rest";

    // Finished in key order: the waiting record with a delay sorts first (key 0), the one
    // that starts at once by its duration (key 2), so the latter's amplitude is the one left.
    waver->AddTransition(2.0f, 0.0f, 7.0f, SWaverChange::kAmplitude, 0.0f);
    waver->AddTransition(1.0f, 0.0f, 4.0f, SWaverChange::kAmplitude, 5.0f);
    hierarchy->FinishAllAnimations(waver);
    // The rest position is written back as stored, and not reached by subtracting the last value,
    // so the comparison can be exact.
    EXPECT_EQ(target->GetPosition().x, 5.0f);
    EXPECT_EQ(waver->GetWave().amplitude, 7.0f);
    EXPECT_TRUE(waver->GetWave().transitions.empty());
    // Queue empty and target at rest: both reasons to report an animation are gone.
    EXPECT_FALSE(waver->IsAnimating(remaining));

    // An entry added after the load has no rest state: it is left alone, never read past the end.
    const auto late = Make<CPanel>("Late");
    late->SetPosition({70.0f, 80.0f});
    waver->objects.emplace_back();
    waver->objects.back() = late;
    RunFrames(5);
    EXPECT_EQ(late->GetPosition().x, 70.0f);
    // Finishing is no stop: the next frames drive the loaded target again, beside the late entry
    // that they skip.
    EXPECT_NE(target->GetPosition().x, 5.0f);
}

TEST_F(WaverTest, InTheEditorNothingMoves) {
    hierarchy->Clear();
    // The editor hierarchy has to replace the fixture's before the rig is made, so that the rig's
    // objects are created in it.
    hierarchy = CreateHierarchy(true, false);
    hierarchy->SetOwner(owner);
    SRig rig = MakeRig();
    SetFlag(*rig.waver, "X", "Affect", true);
    SetFloat(*rig.waver, "Amplitude", 3.0f);
    // Frequency is 0, so without this quarter turn the wave would be 0 and the test would pass
    // even if the waver ran. At the peak, a running waver would put x at 13.
    SetFloat(*rig.waver, "Phase shift", 0.25f);
    Load(rig);
    EXPECT_FALSE(rig.element->targetSaved) << "no rest state is captured in the editor";
    rig.waver->Update(kFrame);
    EXPECT_EQ(rig.target->GetPosition().x, 10.0f);
}

// A waver keeps plain pointers to its elements and their targets between frames: a frame after
// an element or a target died, was moved or was swapped for another must drive exactly the
// live targets the elements name now.
TEST_F(WaverTest, KeptPointersFollowDeathsMovesAndNewTargets) {
    struct Rigs {
        SRig first;
        std::shared_ptr<CWaverElement> secondElement;
        std::shared_ptr<CPanel> secondTarget;
        // No element names the spare at first, so it must stay put unless a case hands it to one.
        std::shared_ptr<CPanel> spare;
    };
    struct Case {
        const char* label;
        std::function<void(Rigs&)> change;
        // Which of first target, second target and spare the frame moves.
        bool moved[3];
    };
    const Case cases[] = {
        {"nothing changed", [](Rigs&) {}, {true, true, false}},
        {"an element destroyed",
         [this](Rigs& r) {
             // Two steps are needed for the element to die: the hierarchy lets go of it, and then
             // the test drops its own strong pointer. The target case below does the same.
             hierarchy->DeleteObject(r.secondElement);
             r.secondElement.reset();
         },
         {true, false, false}},
        {"a target destroyed",
         [this](Rigs& r) {
             hierarchy->DeleteObject(r.first.target);
             r.first.target.reset();
         },
         {false, true, false}},
        {"a target swapped for another", [](Rigs& r) { r.first.element->object = r.spare; }, {false, true, true}},
        {"a target moved under another parent",
         [this](Rigs& r) { EXPECT_TRUE(hierarchy->MoveObject(r.first.target, r.spare)); }, {true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Rigs r;
        r.first = MakeRig();
        r.secondTarget = Make<CPanel>("Second");
        r.secondTarget->SetPosition({10.0f, 20.0f});
        r.secondElement = Make<CWaverElement>("Element2", r.first.waver->FindChild("Objects"));
        r.secondElement->object = r.secondTarget;
        r.spare = Make<CPanel>("Spare");
        r.spare->SetPosition({10.0f, 20.0f});
        // The offset alone: every driven target stands at its rest x plus 2.
        r.first.waver->Wave().amplitude = 5.0f;
        r.first.waver->Wave().frequency = 1.0f;
        r.first.waver->Wave().amplitudeOffset = 2.0f;
        SetFlag(*r.first.waver, "X", "Affect", true);
        Load(r.first);
        // The second element already stood under "Objects" when the waver was loaded, so it has
        // been collected; only its own capture of the rest state is left to do.
        r.secondElement->OnLoaded();
        r.first.waver->Update(kFrame);
        ASSERT_EQ(r.first.target->GetPosition().x, 12.0f);
        ASSERT_EQ(r.secondTarget->GetPosition().x, 12.0f);
        // Weak pointers, so that this array does not keep a target alive which a case is meant to
        // destroy.
        const std::weak_ptr<CPanel> targets[3] = {r.first.target, r.secondTarget, r.spare};
        // Neither the rest x of 10 nor the driven x of 12, so after the next frame -1 means that
        // the target was not touched.
        for (const auto& target : targets)
            target.lock()->SetPosition({-1.0f, 20.0f});
        c.change(r);
        r.first.waver->Update(kFrame);
        // Destroyed targets are skipped. A spare that was swapped in lands on 12 because the rest
        // position comes from the element, which captured 10 from its first target, and not from
        // where the new target stands.
        for (int index = 0; index < 3; ++index)
            if (const std::shared_ptr<CPanel> target = targets[index].lock())
                EXPECT_EQ(target->GetPosition().x, c.moved[index] ? 12.0f : -1.0f) << "target " << index;
        // Shows that the waver's kept pointers do not prolong a target's life, and that the other
        // cases destroyed nothing.
        EXPECT_EQ(targets[0].expired(), r.first.target == nullptr) << "a destroyed target is gone";
    }
}

// Frames of a waver whose elements and targets die, move and change while it runs, the wave
// changed midway: each frame every element still alive at its turn moves the target it names
// then, to its rest plus the frame's value on the driven axes, and nothing else moves. An
// element destroyed by an earlier target's move is not reached in that frame.
TEST_F(WaverTest, EachFrameMovesExactlyTheTargetsTheLiveElementsNameThen) {
    // The test runs a model beside the waver: it repeats the walk over the elements by the stated
    // rules, records where each target should be, and compares all targets after each frame.
    const auto waver = Make<CWaver>("Waver");
    const auto objects = Make<CHierarchyObject>("Objects", waver);
    std::vector<std::shared_ptr<CHierarchyObject2D>> targets;
    for (int index = 0; index < 6; ++index) {
        targets.push_back(index == 1 ? std::static_pointer_cast<CHierarchyObject2D>(
                                           Make<CWaverHeardTarget>("Heard", nullptr))
                                     : std::static_pointer_cast<CHierarchyObject2D>(
                                           Make<CPanel>("Target" + std::to_string(index))));
        // Each target gets its own position, for example (40, 24) for index 4, so a rest state
        // taken from the wrong element gives a wrong number.
        targets.back()->SetPosition({10.0f * static_cast<float>(index), 20.0f + static_cast<float>(index)});
    }
    const auto spare = Make<CPanel>("Spare");
    spare->SetPosition({-7.0f, -9.0f});
    const auto holder = Make<CPanel>("Holder");
    holder->SetPosition({300.0f, 400.0f});
    targets.push_back(spare);
    targets.push_back(holder);
    std::vector<std::shared_ptr<CWaverElement>> elements;
    // The element is not loaded here. Its rest state is captured only when its OnLoaded runs,
    // which each user of this helper has to see to.
    const auto addElement = [&](const std::shared_ptr<CHierarchyObject2D>& target) {
        elements.push_back(Make<CWaverElement>("Element" + std::to_string(elements.size()), objects));
        elements.back()->object = target;
    };
    for (int index = 0; index < 6; ++index)
        addElement(targets[static_cast<std::size_t>(index)]);
    SetFlag(*waver, "X", "Affect", true);
    SetFloat(*waver, "Randomize", 0.4f);
    SetFloat(*waver, "Amplitude", 6.0f);
    SetFloat(*waver, "Frequency", 0.8f);
    waver->OnLoaded();
    for (const auto& element : elements)
        element->OnLoaded();

    // The elements the waver collected at its last load, in their order, and what each target
    // should stand at.
    std::vector<std::weak_ptr<CWaverElement>> order(elements.begin(), elements.end());
    // Keyed by plain address, so a target's entry has to be removed before the target dies;
    // otherwise it could be looked up for a later object at the same address.
    std::map<const CHierarchyObject2D*, vec2> expected;
    for (const auto& target : targets)
        expected[target.get()] = target->GetPosition();
    auto* heard = static_cast<CWaverHeardTarget*>(targets[1].get());

    for (int frame = 0; frame < 48; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        switch (frame) {
        case 4:
            // Its target stays alive and must keep the position of the last frame that drove it.
            hierarchy->DeleteObject(elements[3]);
            elements[3].reset();
            break;
        case 8:
            expected.erase(targets[0].get());
            hierarchy->DeleteObject(targets[0]);
            targets[0].reset();
            break;
        case 12:
            // The spare takes over the rest position of element 4: its x becomes 40 plus the
            // value, while its y stays at -9 until Y is driven from frame 26 on.
            elements[4]->object = spare;
            break;
        case 16:
            ASSERT_TRUE(hierarchy->MoveObject(targets[5], holder));
            break;
        case 20:
            // A quarter of a second is about 15 frames, so the change is still running when Y is
            // switched on and is over well before the loop ends.
            waver->AddTransition(0.25f, 1.7f, 9.0f, SWaverChange::kFrequency | SWaverChange::kAmplitude, 0.0f);
            break;
        case 26:
            SetFlag(*waver, "Y", "Affect", true);
            break;
        case 30:
            // The heard target's move destroys a later element within the frame.
            heard->onMove = [this, &elements] {
                hierarchy->DeleteObject(elements[2]);
                elements[2].reset();
            };
            break;
        case 36:
            // Two elements on one target: the later in the list wins.
            elements[0]->object = spare;
            break;
        case 40:
            // The new element counts only once the waver has been loaded again, so the model's
            // order is renewed in the same step. Deleted elements are null in the list and become
            // empty weak pointers, which the model skips.
            addElement(holder);
            elements.back()->OnLoaded();
            waver->OnLoaded();
            order.assign(elements.begin(), elements.end());
            break;
        default:
            break;
        }
        // Alive before the frame, held by plain pointers only, so that a deletion frees.
        std::vector<CWaverElement*> alive;
        // The temporary strong pointer ends with this statement. Holding it through the frame
        // would keep the doomed element alive during the deletion under test.
        for (const auto& element : order)
            alive.push_back(element.lock().get());
        // Taken before the frame, because the callback clears both itself and the element.
        // Afterwards the address may only be compared, not followed.
        const CWaverElement* doomed = heard->onMove ? elements[2].get() : nullptr;
        waver->Update(kFrame);
        const float value = waver->GetWave().lastValue;
        const std::uint32_t mask = waver->GetWave().affect;
        bool heardMoved = false;
        for (CWaverElement* element : alive) {
            // The comparison with the doomed element has to come before any access to it: once the
            // heard target has moved, that element no longer exists. Element 1 drives the heard
            // target, so element 2 is dropped later in the same frame.
            if (element == nullptr || (heardMoved && element == doomed))
                continue;
            const std::shared_ptr<CHierarchyObject2D> target = element->object.Lock();
            if (!target || expected.count(target.get()) == 0)
                continue;
            // A later element on the same target overwrites the entry, just as its move overwrites
            // the earlier one. Axes outside the mask keep their last expected value.
            vec2& at = expected[target.get()];
            if (mask & kWaverAffectX)
                at.x = element->savedPosition.x + value;
            if (mask & kWaverAffectY)
                at.y = element->savedPosition.y + value;
            heardMoved = heardMoved || target.get() == heard;
        }
        if (doomed != nullptr) {
            EXPECT_EQ(elements[2], nullptr) << "the move ran its code";
        }
        // Covers the targets that no element drives as well, so a stray move of the holder or of
        // an abandoned target fails too.
        for (const auto& target : targets) {
            if (!target)
                continue;
            EXPECT_EQ(target->GetPosition().x, expected[target.get()].x) << target->GetName();
            EXPECT_EQ(target->GetPosition().y, expected[target.get()].y) << target->GetName();
        }
    }
    EXPECT_TRUE(waver->GetWave().transitions.empty()) << "the changed wave ran to its end";
    EXPECT_EQ(waver->GetWave().amplitude, 9.0f);
}

// The bits the waver put out before its frame was made inline, recorded from that code: an
// amplitude change midway, whose hand-over blends the old wave into the new, on the position
// alone and with the other properties beside it.
TEST_F(WaverTest, TheFramesKeepTheirBits) {
    struct Case {
        const char* label;
        std::vector<const char*> affect;
        std::vector<std::uint32_t> x;
        std::vector<std::uint32_t> rotation;
    };
    // Both x lists are the same, which says that driving further properties must not change a
    // single bit of the position.
    const Case cases[] = {
        {"the position alone",
         {"X"},
         {
             0x415eb8a4, 0x41608099, 0x4161ee42, 0x4162fe5e, 0x4163ae6e, 0x4163fcba,
             0x4163e858, 0x41637128, 0x41628cfa, 0x41611edf, 0x415f0c6c, 0x415c3acc,
             0x41588fc1, 0x4153f2ea, 0x414e4f42, 0x414794de, 0x413fbad3, 0x4136c140,
             0x412cb35c, 0x4121a972, 0x4115ca9c, 0x41094e0c, 0x40f8f785, 0x40e00eee,
             0x40c93de2, 0x40b5067e, 0x40a3d750, 0x40960884, 0x408bd998, 0x40856fcc,
             0x4082d554, 0x4083f93f,
         },
         {}},
        {"beside rotation, alpha and scale",
         {"X", "Rotation", "Alpha", "Scale X"},
         {
             0x415eb8a4, 0x41608099, 0x4161ee42, 0x4162fe5e, 0x4163ae6e, 0x4163fcba,
             0x4163e858, 0x41637128, 0x41628cfa, 0x41611edf, 0x415f0c6c, 0x415c3acc,
             0x41588fc1, 0x4153f2ea, 0x414e4f42, 0x414794de, 0x413fbad3, 0x4136c140,
             0x412cb35c, 0x4121a972, 0x4115ca9c, 0x41094e0c, 0x40f8f785, 0x40e00eee,
             0x40c93de2, 0x40b5067e, 0x40a3d750, 0x40960884, 0x408bd998, 0x40856fcc,
             0x4082d554, 0x4083f93f,
         },
         {
             0x3d8c0cb1, 0x3d9006cc, 0x3d933746, 0x3d9596dc, 0x3d971ffe, 0x3d97ced3,
             0x3d97a14f, 0x3d96972c, 0x3d9499ae, 0x3d916834, 0x3d8cc7c5, 0x3d867c76,
             0x3d7c975d, 0x3d67fdfd, 0x3d4ecef5, 0x3d30c325, 0x3d0db2bc, 0x3ccb3c89,
             0x3c62df65, 0x3aed7e6d, 0xbc365b45, 0xbccab3e7, 0xbd1e9bed, 0xbd563a23,
             0xbd849647, 0xbd9b2850, 0xbdae57c0, 0xbdbdc228, 0xbdc920a4, 0xbdd0499d,
             0xbdd331b1, 0xbdd1ebc8,
         }},
    };
    // Copies the bytes into an integer, so the comparison asks for identical bits and even tells 0
    // from -0. A failure prints words that can be set against the table.
    const auto bits = [](float value) {
        std::uint32_t word = 0;
        std::memcpy(&word, &value, sizeof word);
        return word;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SRig rig = MakeRig();
        for (const char* name : c.affect)
            SetFlag(*rig.waver, name, "Affect", true);
        SetFloat(*rig.waver, "Randomize", 0.45f);
        SetFloat(*rig.waver, "Amplitude", 4.0f);
        SetFloat(*rig.waver, "Frequency", 0.9f);
        SetFloat(*rig.waver, "Phase shift", 0.15f);
        SetFloat(*rig.waver, "Amplitude Offset", 0.5f);
        Load(rig);
        // Fixed by hand after the load, because the generator's phases would make the recorded
        // bits unrepeatable.
        rig.waver->Wave().randomPhase1 = 0.7f;
        rig.waver->Wave().randomPhase2 = 2.1f;
        std::vector<std::uint32_t> x;
        std::vector<std::uint32_t> rotation;
        for (int frame = 0; frame < 32; ++frame) {
            // Queued before the update, so frame 8 is the first to blend. A quarter of a second
            // takes about 15 frames, which leaves frames of the old wave, of the blend and of the
            // new wave in the 32.
            if (frame == 8)
                rig.waver->AddTransition(0.25f, 1.6f, 7.0f, SWaverChange::kFrequency | SWaverChange::kAmplitude, 0.0f);
            rig.waver->Update(kFrame);
            x.push_back(bits(rig.target->GetPosition().x));
            // The first case does not drive the rotation; its list stays empty and matches the
            // empty expected one.
            if (c.affect.size() > 1)
                rotation.push_back(bits(rig.target->GetRotation()));
        }
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(rotation, c.rotation);
    }
}

// A waver passes by its children while they all stay idle, as its elements and their group do,
// and walks them again in the frame something gives one work, the wave moving its target
// either way.
TEST_F(WaverTest, IdleChildrenArePassedByUntilGivenWork) {
    // Has to be in place before any picture is created, since the test counts updates on the
    // recorded pictures.
    RendererInstallation installation{std::make_shared<RecordingGfxRenderer>()};
    SRig rig = MakeRig();
    SetFlag(*rig.waver, "X", "Affect", true);
    SetFloat(*rig.waver, "Amplitude", 4.0f);
    SetFloat(*rig.waver, "Frequency", 0.9f);
    Load(rig);
    // A branch beside "Objects" that the wave does not drive, so the waver has reason to walk it
    // only when something in it needs an update.
    const auto decor = Make<CHierarchyObject2D>("Decor", rig.waver);
    const auto leaf = Make<CHierarchyObject2D>("Leaf", decor);
    RecordingGfxObject* image = Recorded(leaf->CreateImage2D());
    ASSERT_TRUE(image);
    // Each work answers the picture that must be updated in the next frame.
    struct Case {
        const char* name;
        std::function<RecordingGfxObject*()> work;
    };
    const Case cases[] = {
        {"a moved leaf",
         [&] {
             leaf->SetPosition({3.0f, 4.0f});
             return image;
         }},
        {"a new child",
         [&] {
             Make<CHierarchyObject2D>("New", leaf);
             return image;
         }},
        {"a picture that starts to move",
         [&] {
             // Changing the picture's state is not enough: the leaf is being passed by, so it has
             // to be woken before anyone looks at the picture again.
             image->standsStill = false;
             leaf->WakeUpdate();
             return image;
         }},
        {"a new child of the elements' group",
         [&] {
             // The work lies in the other branch this time, under the group that holds the
             // elements, and a different picture is the one to watch.
             const auto extra = Make<CHierarchyObject2D>("Extra", rig.element->GetParent());
             return Recorded(extra->CreateImage2D());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undone for each case, because the third case leaves the picture moving and the branch
        // could then never become idle.
        image->standsStill = true;
        for (int frame = 0; frame < 3; ++frame)
            rig.waver->Update(kFrame);
        // The precondition of the case: if either branch were still awake, the unchanged count
        // below would prove nothing.
        ASSERT_TRUE(decor->IsUpdateIdle() && rig.element->GetParent()->IsUpdateIdle());
        const int before = image->updates;
        const float x = rig.target->GetPosition().x;
        rig.waver->Update(kFrame);
        EXPECT_EQ(image->updates, before) << "passed by while idle";
        EXPECT_NE(rig.target->GetPosition().x, x) << "the wave still moves its target";
        RecordingGfxObject* watched = c.work();
        ASSERT_TRUE(watched);
        // Counted after the work, so updates made while setting it up are left out and the
        // difference is that of the next frame alone.
        const int watchedBefore = watched->updates;
        rig.waver->Update(kFrame);
        EXPECT_EQ(watched->updates, watchedBefore + 1) << "updated in the next frame";
    }
}

// Construction into storage supplied by the caller: null storage gives null back, and real storage
// gives an element with its defaults, scale 1 and no captured rest state.
TEST(WaverElementTest, ConstructInPlaceGivenNoMemoryMakesNothing) {
    EXPECT_EQ(CWaverElement::ConstructInPlace(nullptr), nullptr);
    // Raw bytes with the size and alignment of the class, as building an object in place requires.
    alignas(CWaverElement) unsigned char memory[sizeof(CWaverElement)];
    CWaverElement* element = CWaverElement::ConstructInPlace(memory);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->savedScale.x, 1.0f);
    EXPECT_FALSE(element->targetSaved);
    // The storage is on the stack, so the destructor is called by hand; delete would also try to
    // free memory that was never allocated.
    element->~CWaverElement();
}

} // namespace
} // namespace Velto::Test
