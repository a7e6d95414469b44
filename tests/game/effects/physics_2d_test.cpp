// Spring-mass bodies: a panel moved by the body under its "PhysicsBody" group, one Euler step
// of 1/60 s per frame, forces once or in every step, sleep and wake, springs that pull back
// to their rest length and die away, the mass after a load, and the body group's warning.
#include "game/effects/physics_2d.h"

#include "core/log.h"
#include "input/gesture_event_info.h"
#include "reflection/field_property.h"
#include "io/xml_node_ex.h"
#include "support/game_kit.h"
#include "support/object_round_trip.h"
#include "support/test_support.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <sstream>
#include <span>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

constexpr float kStep = 1.0f / 60.0f;

// The positions tests/data/effects/spring_model.py gives for a scenario (its JSON form is
// described there): one row per frame, x and y of each body in order. The model steps the same
// springs in numpy float32 from their physics, apart from the panels and their hierarchy.
std::vector<std::vector<float>> ModelPositions(const std::string& scenario) {
    TempDir dir;
    WriteFileBytes(dir.File("scenario.json"), scenario);
    EXPECT_EQ(RunTool("/usr/bin/python3 '" + DataFile("effects/spring_model.py") + "' '" + dir.File("scenario.json") +
                      "' '" + dir.File("positions.txt") + "'"),
              0)
        << "python3-numpy runs the model";
    std::vector<std::vector<float>> rows;
    std::istringstream lines(ReadFileBytes(dir.File("positions.txt")));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream values(line);
        std::vector<float> row;
        for (double value = 0.0; values >> value;)
            row.push_back(static_cast<float>(value));
        rows.push_back(row);
    }
    return rows;
}

// Both sides round to float32 at each operation in the same order, but a body under a scaled
// parent goes through its parent's transform and back in the engine, which the model does not:
// that leaves a unit or two in the last place (under 1e-5 at these sizes). A damping 3 % off
// moves the bodies by 0.007 to 0.09 within these frames.
constexpr float kModelTolerance = 1e-4f;

// Under a turned parent the engine's rotation and its inverse round apart from the model's and
// a body on a moved panel is carried through both: the units in the last place that leaves
// grow over 60 frames to 3e-4 at most. A spring left pulling where it no longer joins moves the
// bodies by 0.02 to 0.8 within a frame of it.
constexpr float kTurnedModelTolerance = 1e-3f;

void ExpectModel(const std::vector<std::vector<float>>& ours, const std::vector<std::vector<float>>& model,
                 float tolerance = kModelTolerance) {
    ASSERT_EQ(ours.size(), model.size()) << "frames";
    for (std::size_t frame = 0; frame < ours.size(); ++frame) {
        ASSERT_EQ(ours[frame].size(), model[frame].size()) << "frame " << frame + 1;
        for (std::size_t i = 0; i < ours[frame].size(); ++i)
            EXPECT_NEAR(ours[frame][i], model[frame][i], tolerance)
                << "frame " << frame + 1 << ", body " << i / 2 << (i % 2 == 0 ? " x" : " y");
    }
}

class Physics2DTest : public GameKit {
protected:
    void SetUp() override {
        GameKit::SetUp();
        // The saved forms of the round trips write XML.
        core.createXml = [] { return CreateXMLNode(); };
    }
    struct SRig {
        std::shared_ptr<CPhysicsObject2D> object;
        std::shared_ptr<CPhysicsBodyPoint2D> body;
    };
    // An object at the position with a point body under its "PhysicsBody" child, loaded
    // parent first as a hierarchy load runs them.
    SRig MakeBody(const std::string& name, vec2 position) {
        SRig rig;
        rig.object = Make<CPhysicsObject2D>(name);
        rig.object->SetPosition(position);
        const auto group = Make<CHierarchyObject>("PhysicsBody", rig.object);
        rig.body = Make<CPhysicsBodyPoint2D>("Body", group);
        rig.object->OnLoaded();
        rig.body->OnLoaded();
        return rig;
    }
    // A loaded spring between the ends (either may be none), placed away from both.
    std::shared_ptr<CSpringJoint2D> Join(const char* name, const std::shared_ptr<CHierarchyObject2D>& a,
                                         const std::shared_ptr<CHierarchyObject2D>& b, float k, float damping) {
        const auto joint = Make<CSpringJoint2D>(name);
        joint->SetPosition({-20.0f, 150.0f});
        if (a)
            joint->nodeA = a;
        if (b)
            joint->nodeB = b;
        joint->k = k;
        joint->b = damping;
        joint->OnLoaded();
        return joint;
    }
    // Kept bits against those recorded from the steps, and every frame's hash against its own.
    static void ExpectRecorded(const std::vector<std::uint32_t>& bits, std::span<const std::uint32_t> recorded,
                               std::uint64_t hash, std::uint64_t recordedHash) {
        ASSERT_EQ(bits.size(), recorded.size());
        for (std::size_t i = 0; i < bits.size(); ++i)
            EXPECT_EQ(bits[i], recorded[i]) << "value " << i << ": " << std::bit_cast<float>(bits[i]) << " for "
                                            << std::bit_cast<float>(recorded[i]);
        EXPECT_EQ(hash, recordedHash) << "every frame's positions and velocities";
    }
};

TEST_F(Physics2DTest, ABodyMovesItsPanelOneStepPerFrame) {
    {
        SCOPED_TRACE("a new body wakes at load and sleeps after its first still step");
        SRig rig = MakeBody("Still", {0.0f, 0.0f});
        EXPECT_EQ(rig.object->GetBody(), rig.body);
        EXPECT_EQ(rig.body->GetPanel(), rig.object);
        EXPECT_TRUE(rig.body->IsAwake());
        rig.object->Update(kStep);
        EXPECT_FALSE(rig.body->IsAwake());
    }
    {
        SCOPED_TRACE("a velocity without forces or joints moves nothing; the body sleeps below 1e-6");
        SRig rig = MakeBody("Drifting", {3.0f, 4.0f});
        rig.body->velocity = {0.01f, 0.0f};
        for (int frame = 0; frame < 5; ++frame) {
            rig.object->Update(kStep);
            EXPECT_EQ(rig.object->GetPosition().x, 3.0f);
            EXPECT_TRUE(rig.body->IsAwake());
        }
        rig.body->velocity = {0.0005f, 0.0005f};
        rig.object->Update(kStep);
        EXPECT_FALSE(rig.body->IsAwake());
    }
    struct Case {
        const char* label;
        bool constant;
        float frames[3];
        // Velocity x after each of three steps, position x after them.
        float velocities[3];
        float position;
    };
    // A force of 60 on a mass of 1 adds 1 unit per second each step it acts; the position
    // follows the velocity only in a step with a force.
    const Case cases[] = {
        {"a one-shot force acts once", false, {kStep, kStep, kStep}, {1, 1, 1}, 0.0f},
        {"a constant force acts in every step", true, {kStep, kStep, kStep}, {1, 2, 3}, 3.0f * kStep},
        {"dt 0 runs no step, any dt above 0 exactly one", true, {0.0f, 0.5f, 0.0f}, {0, 1, 1}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SRig rig = MakeBody(c.label, {0.0f, 0.0f});
        if (c.constant)
            rig.object->AddConstantForce({60.0f, 0.0f});
        else
            rig.object->AddForce({60.0f, 0.0f});
        for (int i = 0; i < 3; ++i) {
            rig.object->Update(c.frames[i]);
            EXPECT_FLOAT_EQ(rig.body->velocity.x, c.velocities[i]) << "step " << i;
        }
        EXPECT_NEAR(rig.object->GetPosition().x, c.position, 1e-6f);
    }
}

TEST_F(Physics2DTest, TheMassComesBackFromASaveAndNoMassDoesNotMove) {
    SRig rig = MakeBody("Heavy", {0.0f, 0.0f});
    ASSERT_TRUE(rig.body->FindProperty("Mass", "")->SetFloat(4.0f));
    EXPECT_EQ(rig.body->GetInverseMass(), 0.25f);
    ExpectObjectFormsRoundTrip(*hierarchy, "Heavy.PhysicsBody.Body", {"Mass", "Velocity"}, [this] { return MakeSecondHierarchy(); });

    // Loads do not notify: the load itself works out the inverse mass.
    const auto loaded = Make<CPhysicsBodyPoint2D>("Loaded");
    loaded->mass = 4.0f;
    loaded->OnLoaded();
    EXPECT_EQ(loaded->GetInverseMass(), 0.25f);

    std::vector<std::string> warnings;
    const LogSink previous = SetLogSink([&](int level, const char*, int, const char*, const std::string& message) {
        if (level == LogWarning)
            warnings.push_back(message);
    });
    SRig still = MakeBody("Massless", {0.0f, 0.0f});
    still.body->mass = 0.0f;
    still.body->OnLoaded();
    SetLogSink(previous);
    EXPECT_EQ(still.body->GetInverseMass(), 0.0f);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Massless"), std::string::npos) << warnings[0];
    still.object->AddConstantForce({600.0f, 0.0f});
    for (int frame = 0; frame < 10; ++frame)
        still.object->Update(kStep);
    EXPECT_EQ(still.object->GetPosition().x, 0.0f);
}

TEST_F(Physics2DTest, TwoBodiesInTheGroupUseTheFirstAndSaySo) {
    std::vector<std::string> warnings;
    const LogSink previous = SetLogSink([&](int level, const char*, int, const char*, const std::string& message) {
        if (level == LogWarning)
            warnings.push_back(message);
    });
    const auto object = Make<CPhysicsObject2D>("Sign");
    const auto group = Make<CHierarchyObject>("PhysicsBody", object);
    const auto first = Make<CPhysicsBodyPoint2D>("First", group);
    Make<CPhysicsBodyPoint2D>("Second", group);
    object->OnLoaded();
    SetLogSink(previous);
    EXPECT_EQ(object->GetBody(), first);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "Object " + object->GetFullPath() + " has more than one physics body! Using first one!");
}

TEST_F(Physics2DTest, ASpringPullsBackToItsRestLengthAndSettles) {
    const auto anchor = Make<CPanel>("Anchor");
    anchor->SetPosition({0.0f, 0.0f});
    SRig rig = MakeBody("Weight", {0.0f, 100.0f});
    const auto joint = Make<CSpringJoint2D>("Spring");
    joint->nodeA = anchor;
    joint->nodeB = rig.object;
    joint->k = 40.0f;
    joint->b = 4.0f;
    joint->OnLoaded();
    EXPECT_TRUE(joint->initialized);
    EXPECT_FLOAT_EQ(joint->x0, 100.0f) << "the rest length comes from the ends' positions";
    EXPECT_EQ(joint->GetAcceleration(1.0f, 0.0f), 0.0f) << "no spring term until the ends move";

    // Stretched by 50 and released: the weight swings back, each swing smaller, and rests.
    rig.object->SetPosition({0.0f, 150.0f});
    rig.body->Wake();
    std::vector<float> peaks;
    float previousOffset = 50.0f;
    float previousStep = 0.0f;
    int settledAt = -1;
    for (int step = 0; step < 600; ++step) {
        rig.object->Update(kStep);
        const float offset = rig.object->GetPosition().y - 100.0f;
        const float change = offset - previousOffset;
        if (step > 0 && (change > 0.0f) != (previousStep > 0.0f) && previousStep != 0.0f)
            peaks.push_back(std::fabs(previousOffset));
        previousStep = change;
        previousOffset = offset;
        if (settledAt < 0 && std::fabs(offset) < 0.5f && std::fabs(rig.body->velocity.y) < 0.5f)
            settledAt = step;
    }
    EXPECT_GE(settledAt, 0) << "at rest within 600 steps";
    EXPECT_NEAR(rig.object->GetPosition().y, 100.0f, 0.5f);
    ASSERT_GE(peaks.size(), 2u) << "it swings";
    for (std::size_t i = 1; i < peaks.size(); ++i)
        EXPECT_LT(peaks[i], peaks[i - 1]) << "swing " << i << " is smaller than the one before";
    EXPECT_LT(peaks.front(), 50.0f);
}

TEST_F(Physics2DTest, JointEndsAndTheDragEnd) {
    {
        SCOPED_TRACE("two ends at one place give no direction: the joint changes nothing");
        SRig rig = MakeBody("Here", {5.0f, 5.0f});
        const auto other = Make<CPanel>("There");
        other->SetPosition({5.0f, 5.0f});
        const auto joint = Make<CSpringJoint2D>("Spring");
        joint->nodeA = rig.object;
        joint->nodeB = other;
        joint->initRestFromPosition = false;
        joint->x0 = 20.0f;
        joint->OnLoaded();
        rig.body->velocity = {1.0f, 0.0f};
        rig.object->Update(kStep);
        EXPECT_EQ(rig.object->GetPosition().x, 5.0f);
        EXPECT_EQ(rig.body->velocity.x, 1.0f);
    }
    {
        SCOPED_TRACE("a missing end is the joint's own position, and a load measures only once");
        const auto joint = Make<CSpringJoint2D>("Lonely");
        joint->SetPosition({0.0f, 30.0f});
        const auto end = Make<CPanel>("End");
        end->SetPosition({40.0f, 0.0f});
        joint->nodeB = end;
        joint->OnLoaded();
        EXPECT_FLOAT_EQ(joint->x0, 50.0f);
        end->SetPosition({80.0f, 0.0f});
        joint->OnLoaded();
        EXPECT_FLOAT_EQ(joint->x0, 50.0f);
    }
    {
        SCOPED_TRACE("the end of a drag wakes the body");
        SRig rig = MakeBody("Dragged", {0.0f, 0.0f});
        rig.object->Update(kStep);
        ASSERT_FALSE(rig.body->IsAwake());
        SDragGestureEventInfo info{};
        rig.object->DragEnd(info);
        EXPECT_TRUE(rig.body->IsAwake());
    }
}

// A small rig of every kind of joint end: a fixed anchor, two bodies, a body under a moved
// parent and a spring with a missing end, pushed once, pulled in every step, its stiffness
// changed by its field halfway and one body moved by hand. Every frame's positions follow the
// spring model; the positions after some frames, as bits, were recorded from the step and guard
// against any change to its arithmetic (the model says whether a changed step is still right).
TEST_F(Physics2DTest, AChainStepsAsTheSpringModelAndToTheRecordedPositions) {
    const auto anchor = Make<CPanel>("Anchor");
    anchor->SetPosition({0.0f, 0.0f});
    const auto holder = Make<CPanel>("Holder");
    holder->SetPosition({5.0f, 7.0f});
    SRig first = MakeBody("First", {0.0f, 40.0f});
    SRig second = MakeBody("Second", {10.0f, 80.0f});
    SRig held;
    held.object = Make<CPhysicsObject2D>("Held", holder);
    held.object->SetPosition({25.0f, 113.0f});
    held.body = Make<CPhysicsBodyPoint2D>("Body", Make<CHierarchyObject>("PhysicsBody", held.object));
    held.object->OnLoaded();
    held.body->OnLoaded();
    Join("Top", anchor, first.object, 30.0f, 1.0f);
    const auto middle = Join("Middle", first.object, second.object, 20.0f, 0.5f);
    Join("Low", held.object, second.object, 25.0f, 0.75f);
    Join("Loose", nullptr, held.object, 10.0f, 0.25f);
    // Stretched away from the rest lengths the loads measured.
    first.object->SetPosition({3.0f, 52.0f});
    held.object->SetPosition({31.0f, 104.0f});
    second.object->AddForce({120.0f, -60.0f});
    held.object->AddConstantForce({0.0f, 30.0f});
    first.body->velocity = {-4.0f, 2.0f};

    const std::vector<SRig> rigs = {first, second, held};
    std::vector<std::uint32_t> bits;
    std::vector<std::vector<float>> everyFrame;
    const int recordAfter[] = {1, 2, 3, 10, 20, 21, 40};
    int frame = 0;
    for (const int until : recordAfter) {
        for (; frame < until; ++frame) {
            if (frame == 15) {
                ASSERT_TRUE(middle->FindProperty("k", "")->SetFloat(45.0f));
            }
            if (frame == 20) {
                second.object->SetPosition({-6.0f, 90.0f});
                second.body->Wake();
            }
            for (const SRig& rig : rigs)
                rig.object->Update(kStep);
            std::vector<float> row;
            for (const SRig& rig : rigs) {
                row.push_back(rig.object->GetPositionAbsolute().x);
                row.push_back(rig.object->GetPositionAbsolute().y);
            }
            everyFrame.push_back(row);
        }
        for (const SRig& rig : rigs) {
            const vec2& at = rig.object->GetPositionAbsolute();
            bits.push_back(std::bit_cast<std::uint32_t>(at.x));
            bits.push_back(std::bit_cast<std::uint32_t>(at.y));
        }
    }
    // x and y of First, Second and Held after each frame of recordAfter.
    const std::uint32_t recorded[] = {
        0x403ed098, 0x424fcb5d, 0x41209609, 0x42a02e35, 0x420fff03, 0x42de1322, // 1
        0x403a76f9, 0x424e4771, 0x4121baaa, 0x42a0654d, 0x420ff8ad, 0x42de5489, // 2
        0x4033233f, 0x424b838b, 0x4123403c, 0x42a0b7f5, 0x420fedb4, 0x42dec433, // 3
        0x3f9f6fcc, 0x42209142, 0x412ef680, 0x42a3c194, 0x420f3d15, 0x42e6ae25, // 10
        0x3e6e7400, 0x41fa96f2, 0x4112bafa, 0x429b81d3, 0x4208207c, 0x42fa4732, // 20
        0x3e3d7ae4, 0x4200d934, 0xc0cc440b, 0x42b23f2f, 0x4206025e, 0x42fb975e, // 21
        0xbf6c2bfb, 0x422944eb, 0xc08d1a82, 0x42b8d986, 0x413930df, 0x42eff7c9, // 40
    };
    std::ostringstream scenario;
    scenario.precision(9);
    scenario << R"({"dt": )" << kStep << R"(, "frames": 40,
        "points": {"Anchor": [0, 0]}, "parents": {"Holder": {"at": [5, 7]}},
        "bodies": [{"name": "First", "local": [0, 40], "velocity": [-4, 2]},
                   {"name": "Second", "local": [10, 80], "forces": [[120, -60]]},
                   {"name": "Held", "parent": "Holder", "local": [25, 113], "constant": [[0, 30]]}],
        "springs": [{"name": "Top", "a": "Anchor", "b": "First", "k": 30, "damping": 1},
                    {"name": "Middle", "a": "First", "b": "Second", "k": 20, "damping": 0.5},
                    {"name": "Low", "a": "Held", "b": "Second", "k": 25, "damping": 0.75},
                    {"name": "Loose", "b": "Held", "at": [-20, 150], "k": 10, "damping": 0.25}],
        "start": [{"body": "First", "local": [3, 52]}, {"body": "Held", "local": [31, 104]}],
        "events": [{"frame": 15, "op": "k", "spring": "Middle", "value": 45},
                   {"frame": 20, "op": "move", "body": "Second", "local": [-6, 90]},
                   {"frame": 20, "op": "wake", "body": "Second"}]})";
    ExpectModel(everyFrame, ModelPositions(scenario.str()));

    ASSERT_EQ(bits.size(), std::size(recorded));
    for (std::size_t i = 0; i < bits.size(); ++i)
        EXPECT_EQ(bits[i], recorded[i]) << "frame " << recordAfter[i / 6] << ", body " << (i % 6) / 2
                                        << ((i % 2) == 0 ? " x " : " y ") << std::bit_cast<float>(bits[i]) << " for "
                                        << std::bit_cast<float>(recorded[i]);
}

// A joint or an end deleted, or an end or number set through its field, between two steps:
// from then on the body steps as a twin made with the joint as it now is, bit for bit.
TEST_F(Physics2DTest, ABodyStepsWithItsJointsAsTheyAreNow) {
    struct SSpringRig {
        SRig rig;
        std::shared_ptr<CPanel> anchor;
        std::shared_ptr<CPanel> other;
        std::shared_ptr<CSpringJoint2D> joint;
    };
    // A weight below an anchor on a spring of rest length 60, and another panel aside.
    const auto makeRig = [this](const std::string& name, bool withAnchor) {
        SSpringRig made;
        made.anchor = Make<CPanel>(name + " anchor");
        made.anchor->SetPosition({0.0f, 0.0f});
        made.other = Make<CPanel>(name + " other");
        made.other->SetPosition({70.0f, 20.0f});
        made.rig = MakeBody(name, {10.0f, 90.0f});
        made.joint = Make<CSpringJoint2D>(name + " spring");
        made.joint->SetPosition({-30.0f, 40.0f});
        if (withAnchor)
            made.joint->nodeA = made.anchor;
        made.joint->nodeB = made.rig.object;
        made.joint->initRestFromPosition = false;
        made.joint->x0 = 60.0f;
        made.joint->k = 30.0f;
        made.joint->b = 0.5f;
        made.joint->OnLoaded();
        made.rig.body->velocity = {3.0f, -5.0f};
        return made;
    };
    struct Case {
        const char* label;
        bool twinHasAnchor;
        // What happens to the stepping rig; then the same done to the twin before it is loaded.
        void (*change)(SSpringRig& rig, CHierarchy& hierarchy);
        void (*twin)(SSpringRig& twin);
        bool twinHasJoint;
    };
    const Case cases[] = {
        {"the joint deleted: nothing pulls", true,
         [](SSpringRig& rig, CHierarchy& hierarchy) { hierarchy.DeleteObject(rig.joint); }, nullptr, false},
        {"the anchor deleted: the end is the joint's own position", false,
         [](SSpringRig& rig, CHierarchy& hierarchy) { hierarchy.DeleteObject(rig.anchor); }, nullptr, true},
        {"end A set to the other panel", true,
         [](SSpringRig& rig, CHierarchy&) {
             ASSERT_TRUE(rig.joint->FindProperty("Node A", "")->SetGuid(rig.other->GetGuid()));
         },
         [](SSpringRig& twin) { twin.joint->nodeA = twin.other; }, true},
        {"k and the rest length set", true,
         [](SSpringRig& rig, CHierarchy&) {
             ASSERT_TRUE(rig.joint->FindProperty("k", "")->SetFloat(80.0f));
             ASSERT_TRUE(rig.joint->FindProperty("x0", "")->SetFloat(35.0f));
         },
         [](SSpringRig& twin) {
             twin.joint->k = 80.0f;
             twin.joint->x0 = 35.0f;
         },
         true},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string name = "Case " + std::to_string(index++);
        SSpringRig stepping = makeRig(name, true);
        for (int frame = 0; frame < 5; ++frame)
            stepping.rig.object->Update(kStep);
        c.change(stepping, *hierarchy);
        if (HasFatalFailure())
            return;
        SSpringRig twin = makeRig(name + " twin", c.twinHasAnchor);
        if (c.twin != nullptr)
            c.twin(twin);
        if (!c.twinHasJoint)
            hierarchy->DeleteObject(twin.joint);
        twin.rig.object->SetPosition(stepping.rig.object->GetPosition());
        twin.rig.body->velocity = stepping.rig.body->velocity;
        for (int frame = 0; frame < 30; ++frame) {
            stepping.rig.object->Update(kStep);
            twin.rig.object->Update(kStep);
            const vec2& at = stepping.rig.object->GetPosition();
            const vec2& expected = twin.rig.object->GetPosition();
            ASSERT_EQ(std::bit_cast<std::uint64_t>(at), std::bit_cast<std::uint64_t>(expected))
                << "frame " << frame << ": " << at.x << ", " << at.y << " for " << expected.x << ", " << expected.y;
        }
        if (c.twinHasJoint) {
            EXPECT_NE(twin.rig.object->GetPosition().y, 90.0f) << "the spring moved the twin";
        }
    }
}

// Bodies under a turned, scaled and offset parent, one body on another's panel, and between
// steps: an end moved by hand, the parent scaled, a body added with its spring, a spring
// re-pointed, a body's panel deleted, a body deleted, a sleeping body pushed awake and a
// sleeping one moved and woken. Every frame's positions follow the spring model; the bits of
// every frame's positions and velocities the stepping gave are kept as a change guard.
TEST_F(Physics2DTest, ATransformedChainWithChangesStepsAsTheSpringModelAndToTheRecordedBits) {
    const auto anchor = Make<CPanel>("Anchor");
    anchor->SetPosition({-15.0f, 5.0f});
    const auto holder = Make<CPanel>("Holder");
    holder->SetPosition({12.0f, -7.0f});
    holder->SetScale({1.5f, 0.75f});
    holder->SetRotation(0.3f);
    const auto bodyUnder = [&](const std::string& name, const std::shared_ptr<CHierarchyObject>& parent, vec2 at) {
        SRig rig;
        rig.object = Make<CPhysicsObject2D>(name, parent);
        rig.object->SetPosition(at);
        rig.body = Make<CPhysicsBodyPoint2D>("Body", Make<CHierarchyObject>("PhysicsBody", rig.object));
        rig.object->OnLoaded();
        rig.body->OnLoaded();
        return rig;
    };
    SRig a = MakeBody("A", {0.0f, 40.0f});
    SRig b = bodyUnder("B", holder, {10.0f, 30.0f});
    SRig c = bodyUnder("C", holder, {30.0f, 45.0f});
    // On B's panel: B's moves carry it.
    SRig d = bodyUnder("D", b.object, {8.0f, 20.0f});
    SRig resting = MakeBody("Resting", {200.0f, 200.0f});
    // At its rest length from the anchor: it sleeps from its first step until woken.
    SRig hanging = MakeBody("Hanging", {-15.0f, 85.0f});
    Join("Hanger", anchor, hanging.object, 18.0f, 0.5f);
    Join("Top", anchor, a.object, 30.0f, 1.0f);
    const auto middle = Join("Middle", a.object, b.object, 20.0f, 0.5f);
    Join("Low", b.object, c.object, 25.0f, 0.75f);
    Join("Nested", c.object, d.object, 15.0f, 0.25f);
    Join("Loose", nullptr, d.object, 10.0f, 0.25f);
    a.object->SetPosition({3.0f, 52.0f});
    c.object->SetPosition({36.0f, 40.0f});
    a.body->velocity = {-4.0f, 2.0f};
    d.body->velocity = {1.0f, 6.0f};
    b.object->AddConstantForce({0.0f, 20.0f});

    std::vector<SRig> rigs = {a, b, c, d, resting, hanging};
    SRig added;
    // FNV-1a over every frame's bits, and the bits of a few frames kept whole.
    std::uint64_t hash = 14695981039346656037ull;
    const auto mix = [&hash](float value) {
        hash = (hash ^ std::bit_cast<std::uint32_t>(value)) * 1099511628211ull;
    };
    std::vector<std::uint32_t> bits;
    const int kept[] = {1, 9, 13, 19, 26, 31, 36, 41, 51, 60};
    std::size_t nextKept = 0;
    std::vector<std::vector<float>> everyFrame;
    for (int frame = 0; frame < 60; ++frame) {
        switch (frame) {
        case 8:
            anchor->SetPosition({-25.0f, 15.0f});
            a.body->Wake();
            break;
        case 12:
            holder->SetScale({1.25f, 1.0f});
            break;
        case 18:
            added = MakeBody("Added", {60.0f, 10.0f});
            Join("To added", c.object, added.object, 12.0f, 0.5f);
            rigs.push_back(added);
            break;
        case 25:
            ASSERT_TRUE(middle->FindProperty("Node B", "")->SetGuid(c.object->GetGuid()));
            break;
        case 30:
            hierarchy->DeleteObject(c.object);
            rigs.erase(rigs.begin() + 2);
            c = SRig{};
            break;
        case 35:
            hierarchy->DeleteObject(b.body);
            b.body.reset();
            rigs[1].body.reset();
            break;
        case 40:
            ASSERT_FALSE(resting.body->IsAwake()) << "a body without springs sleeps";
            resting.object->AddConstantForce({30.0f, -12.0f});
            break;
        case 44:
            ASSERT_FALSE(hanging.body->IsAwake()) << "a body at rest sleeps";
            hanging.body->Wake();
            break;
        case 50:
            resting.object->SetPosition({190.0f, 215.0f});
            resting.body->Wake();
            break;
        default:
            break;
        }
        for (const SRig& rig : rigs)
            rig.object->Update(kStep);
        const bool keep = nextKept < std::size(kept) && kept[nextKept] == frame + 1;
        everyFrame.emplace_back();
        for (const SRig& rig : rigs) {
            const vec2& at = rig.object->GetPositionAbsolute();
            everyFrame.back().push_back(at.x);
            everyFrame.back().push_back(at.y);
            const vec2& local = rig.object->GetPosition();
            const vec2 velocity = rig.body ? rig.body->velocity : vec2{};
            for (const float value : {at.x, at.y, local.x, local.y, velocity.x, velocity.y})
                mix(value);
            if (keep) {
                bits.push_back(std::bit_cast<std::uint32_t>(at.x));
                bits.push_back(std::bit_cast<std::uint32_t>(at.y));
            }
        }
        nextKept += keep ? 1 : 0;
    }
    // x and y of each stepping body, in the update order, after each frame of kept.
    const std::uint32_t recorded[] = {
        0x40406d02, 0x424ffec0, 0x419daa87, 0x4197f3fe, 0x425ab37b, 0x421677d8,
        0x41d6266a, 0x4213f740, 0x43480000, 0x43480000, 0xc1700000, 0x42aa0000,
        0x403ce2b6, 0x42372b43, 0x41ab0a3c, 0x41b9e6c7, 0x4247afac, 0x42130c01,
        0x4206ba79, 0x421fca84, 0x43480000, 0x43480000, 0xc1700000, 0x42aa0000,
        0x3ffe476a, 0x4229d04a, 0x4185e1e8, 0x420653cd, 0x421392e0, 0x42303308,
        0x41dbde20, 0x424e2308, 0x43480000, 0x43480000, 0xc1700000, 0x42aa0000,
        0xc00470e5, 0x421d139e, 0x419383be, 0x420bd86a, 0x42140bc6, 0x422df6b0,
        0x41f66a1d, 0x424b84d1, 0x43480000, 0x43480000, 0xc1700000, 0x42aa0000,
        0x42700000, 0x41200000, 0xc0f14bea, 0x42113027, 0x4185d25c, 0x420962be,
        0x4233b455, 0x42238a5e, 0x41f510d2, 0x42425346, 0x43480000, 0x43480000,
        0xc1700000, 0x42aa0000, 0x4270529c, 0x411da7bd, 0xc0d3c8ad, 0x4213cd92,
        0x416898cb, 0x4208f10e, 0x41f325a4, 0x423b50bc, 0x43480000, 0x43480000,
        0xc1700000, 0x42aa0000, 0x42715ac0, 0x4113f8d6, 0xc03ba57d, 0x424d39c9,
        0x411a8018, 0x423ecf15, 0x410b1bac, 0x42bb7800, 0x43480000, 0x43480000,
        0xc1700000, 0x42aa0000, 0x42674d5a, 0x415a6aff, 0x3e7aa170, 0x429f4097,
        0x411a8018, 0x423ecf15, 0xc12b6430, 0x4303c992, 0x43480000, 0x43480000,
        0xc1700000, 0x42aa0000, 0x424aa83a, 0x41d1947c, 0xc0402e6b, 0x42ee8df7,
        0x411a8018, 0x423ecf15, 0x4158ae86, 0x42a8746a, 0x433e1555, 0x4356f777,
        0xc16dd76f, 0x42abe37f, 0x41cc16a8, 0x428c87eb, 0xc08ffb0b, 0x42b083f4,
        0x411a8018, 0x423ecf15, 0x419e5514, 0x428ff2b2, 0x433f3555, 0x43568444,
        0xc164c3c1, 0x42b3d4b7, 0xc04c8acd, 0x42f11e8b,
    };
    std::ostringstream scenario;
    scenario.precision(9);
    scenario << R"({"dt": )" << kStep << R"(, "frames": 60,
        "points": {"Anchor": [-15, 5]},
        "parents": {"Holder": {"at": [12, -7], "scale": [1.5, 0.75], "turn": 0.3}},
        "bodies": [{"name": "A", "local": [0, 40], "velocity": [-4, 2]},
                   {"name": "B", "parent": "Holder", "local": [10, 30], "constant": [[0, 20]]},
                   {"name": "C", "parent": "Holder", "local": [30, 45]},
                   {"name": "D", "parent": "B", "local": [8, 20], "velocity": [1, 6]},
                   {"name": "Resting", "local": [200, 200]},
                   {"name": "Hanging", "local": [-15, 85]}],
        "springs": [{"name": "Hanger", "a": "Anchor", "b": "Hanging", "k": 18, "damping": 0.5, "at": [-20, 150]},
                    {"name": "Top", "a": "Anchor", "b": "A", "k": 30, "damping": 1, "at": [-20, 150]},
                    {"name": "Middle", "a": "A", "b": "B", "k": 20, "damping": 0.5, "at": [-20, 150]},
                    {"name": "Low", "a": "B", "b": "C", "k": 25, "damping": 0.75, "at": [-20, 150]},
                    {"name": "Nested", "a": "C", "b": "D", "k": 15, "damping": 0.25, "at": [-20, 150]},
                    {"name": "Loose", "b": "D", "k": 10, "damping": 0.25, "at": [-20, 150]}],
        "start": [{"body": "A", "local": [3, 52]}, {"body": "C", "local": [36, 40]}],
        "events": [{"frame": 8, "op": "point", "name": "Anchor", "at": [-25, 15]},
                   {"frame": 8, "op": "wake", "body": "A"},
                   {"frame": 12, "op": "parent", "name": "Holder", "at": [12, -7], "scale": [1.25, 1], "turn": 0.3},
                   {"frame": 18, "op": "add", "spec": {"name": "Added", "local": [60, 10]}},
                   {"frame": 18, "op": "join", "spec": {"name": "To added", "a": "C", "b": "Added", "k": 12,
                                                        "damping": 0.5, "at": [-20, 150]}},
                   {"frame": 25, "op": "end", "spring": "Middle", "end": "b", "to": "C"},
                   {"frame": 30, "op": "delete", "body": "C"},
                   {"frame": 35, "op": "still", "body": "B"},
                   {"frame": 40, "op": "force", "body": "Resting", "force": [30, -12]},
                   {"frame": 44, "op": "wake", "body": "Hanging"},
                   {"frame": 50, "op": "move", "body": "Resting", "local": [190, 215]},
                   {"frame": 50, "op": "wake", "body": "Resting"}]})";
    ExpectModel(everyFrame, ModelPositions(scenario.str()), kTurnedModelTolerance);
    ExpectRecorded(bits, recorded, hash, 0xd2dc71017a9a78b8ull);
}

// Moves made between two bodies' steps of one frame, of a spring's end, of a stepped body's
// panel and of a body's parent, reach the next body's step, as the spring model has it; the
// bits the stepping gave are kept as a change guard.
TEST_F(Physics2DTest, MovesBetweenTwoStepsOfAFrameReachTheNextStep) {
    const auto holder = Make<CPanel>("Holder");
    holder->SetPosition({4.0f, -3.0f});
    holder->SetScale({1.25f, 0.8f});
    const auto end = Make<CPanel>("End");
    end->SetPosition({60.0f, 10.0f});
    SRig first = MakeBody("First", {0.0f, 0.0f});
    SRig second;
    second.object = Make<CPhysicsObject2D>("Second", holder);
    second.object->SetPosition({20.0f, 5.0f});
    second.body = Make<CPhysicsBodyPoint2D>("Body", Make<CHierarchyObject>("PhysicsBody", second.object));
    second.object->OnLoaded();
    second.body->OnLoaded();
    Join("Pair", first.object, second.object, 22.0f, 0.5f);
    Join("To end", second.object, end, 17.0f, 0.25f);
    first.body->velocity = {5.0f, -3.0f};
    second.body->velocity = {-2.0f, 4.0f};
    std::uint64_t hash = 14695981039346656037ull;
    std::vector<std::uint32_t> bits;
    std::vector<std::vector<float>> everyFrame;
    for (int frame = 0; frame < 24; ++frame) {
        first.object->Update(kStep);
        // Between the two steps of the frame.
        end->SetPosition({60.0f + 0.5f * static_cast<float>(frame), 10.0f - 0.25f * static_cast<float>(frame)});
        if (frame % 5 == 2)
            first.object->SetPosition({first.object->GetPosition().x + 1.5f, first.object->GetPosition().y});
        if (frame == 9)
            holder->SetScale({1.5f, 0.8f});
        if (frame == 15)
            holder->SetPosition({1.0f, 2.0f});
        second.object->Update(kStep);
        for (const SRig* rig : {&first, &second}) {
            const vec2& at = rig->object->GetPositionAbsolute();
            for (const float value : {at.x, at.y, rig->body->velocity.x, rig->body->velocity.y})
                hash = (hash ^ std::bit_cast<std::uint32_t>(value)) * 1099511628211ull;
            if (frame % 8 == 7) {
                bits.push_back(std::bit_cast<std::uint32_t>(at.x));
                bits.push_back(std::bit_cast<std::uint32_t>(at.y));
            }
        }
        everyFrame.push_back({first.object->GetPositionAbsolute().x, first.object->GetPositionAbsolute().y,
                              second.object->GetPositionAbsolute().x, second.object->GetPositionAbsolute().y});
    }
    std::ostringstream scenario;
    scenario.precision(9);
    scenario << R"({"dt": )" << kStep << R"(, "frames": 24,
        "points": {"End": [60, 10]}, "parents": {"Holder": {"at": [4, -3], "scale": [1.25, 0.8]}},
        "bodies": [{"name": "First", "local": [0, 0], "velocity": [5, -3]},
                   {"name": "Second", "parent": "Holder", "local": [20, 5], "velocity": [-2, 4]}],
        "springs": [{"name": "Pair", "a": "First", "b": "Second", "k": 22, "damping": 0.5},
                    {"name": "To end", "a": "Second", "b": "End", "k": 17, "damping": 0.25}],
        "events": [)";
    for (int frame = 0; frame < 24; ++frame) {
        scenario << (frame == 0 ? "" : ",\n") << R"({"frame": )" << frame << R"(, "before": 1, "op": "point", "name": "End", "at": [)"
                 << 60.0f + 0.5f * static_cast<float>(frame) << ", " << 10.0f - 0.25f * static_cast<float>(frame) << "]}";
        if (frame % 5 == 2)
            scenario << R"(, {"frame": )" << frame << R"(, "before": 1, "op": "nudge", "body": "First", "by": [1.5, 0]})";
    }
    scenario << R"(, {"frame": 9, "before": 1, "op": "parent", "name": "Holder", "at": [4, -3], "scale": [1.5, 0.8]},
                   {"frame": 15, "before": 1, "op": "parent", "name": "Holder", "at": [1, 2], "scale": [1.5, 0.8]}]})";
    ExpectModel(everyFrame, ModelPositions(scenario.str()));
    // x and y of First and Second after frames 8, 16 and 24.
    const std::uint32_t recorded[] = {
        0x40605fea, 0x3c931c60, 0x41ea7a4e, 0x3f8748ec,
        0x40a395e6, 0x3cb55388, 0x4202cc3d, 0x40c6c872,
        0x4103ae5e, 0x3d4892ed, 0x420bbe60, 0x40ce009b,
    };
    ExpectRecorded(bits, recorded, hash, 0x2854475ed224b73eull);
}

TEST(IntegrateEulerTest, ThePositionMovesBeforeTheVelocity) {
    float position = 1.0f;
    float velocity = 2.0f;
    IntegrateEuler(10.0f, 0.5f, position, velocity);
    EXPECT_EQ(position, 2.0f);
    EXPECT_EQ(velocity, 7.0f);
}

} // namespace
} // namespace Velto::Test
