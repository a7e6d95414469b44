// The door lock without the demo: the pointer angle against Python's atan2, a scripted drag
// round an image until it docks, drags the wrong way, spring-backs, locked sickles, ignored
// presses, final angles of 0 and images already beyond them, the finish, the skip, a seventh
// image, and the saved rotations and connections.
#include "minigames/framework/minigame_fixture.h"

#include "core/value_text.h"
#include "hierarchy/hierarchy.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "io/xml_node_ex.h"
#include "minigames/framework/minigame_object.h"
#include "minigames/pack_a/door_lock_minigame.h"
#include "reflection/field_property.h"
#include "scene/group.h"
#include "support/fake_input.h"
#include "support/test_support.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// Plays a lock by hand: the fake pointer is placed, a sickle is given its button call directly,
// and each Update lets the lock read the pointer and turn the image with the same index. The lock
// finds sickles and images through two groups linked by GUID, which the tests fill before
// Activate. Pointer angles grow counter-clockwise, while an image's rotation grows clockwise, so a
// drag from 130 to 35 degrees turns it by +95. Docking, spring-backs and the finish all advance in
// Update, so the tests step it before looking.
constexpr float kLockDegree = 3.1415927f / 180.0f;
// A final angle in radians as the lock converts it.
constexpr float Final(float degrees) { return degrees * 3.1415927f / 180.0f; }

// A lock at the origin; sickle i sits on its image i, centred at (100 + 200 i, 300).
class DoorLockTest : public MinigameKit {
protected:
    void SetUp() override {
        CDoorLockMinigame::StaticClassInfo();
        CGroup::StaticClassInfo();
        MinigameKit::SetUp();
        // The input and the XML factory are in place before the lock is made; the last test saves
        // and loads through XML.
        core.input = input;
        core.createXml = [] { return CreateXMLNode(); };
        game = Make<CDoorLockMinigame>("Lock");
        LogEvent(game, "OnFinished");
        sickleParent = Make<CGroup>("Sickles", game);
        imageParent = Make<CGroup>("Images", game);
        // Both groups are still empty here: the links name the groups, and AddSickles fills them
        // later.
        Set("Sickle MG objects", FormatGuid(sickleParent->GetGuid()));
        Set("Sickle images", FormatGuid(imageParent->GetGuid()));
    }
    void Set(const std::string& property, const std::string& text) {
        const auto found = game->FindProperty(property, "");
        ASSERT_TRUE(found) << property;
        ASSERT_TRUE(found->SetText(text)) << property;
    }
    // Names and the final angle properties count from 1, indices from 0: sickles[0] is Sickle1,
    // turns images[0] and goes by "Sickle Final Angle 1".
    void AddSickles(int count) {
        for (int i = 0; i < count; ++i) {
            const vec2 centre{100.0f + 200.0f * static_cast<float>(i), 300.0f};
            auto sickle = Make<CMinigameObject>("Sickle" + std::to_string(i + 1), sickleParent);
            sickle->SetPositionAbsolute(centre);
            auto image = Make<CMinigameObject>("Image" + std::to_string(i + 1), imageParent);
            image->SetPositionAbsolute(centre);
            sickles.push_back(sickle);
            images.push_back(image);
        }
    }
    // The pointer at the given angle (degrees, counter-clockwise on screen) round image i.
    void PointAt(int i, float degrees) {
        const vec2 centre = images[static_cast<std::size_t>(i)]->GetPositionAbsolute();
        const float a = degrees * kLockDegree;
        // Screen y grows downwards, hence the minus: 90 degrees round a centre at (100, 300) puts
        // the pointer at (100, 220).
        input->pointer = {centre.x + 80.0f * std::cos(a), centre.y - 80.0f * std::sin(a)};
    }
    // The pointer is placed first because the drag counts from where it is at the press. No update
    // runs here.
    void Press(int i, float degrees) {
        PointAt(i, degrees);
        sickles[static_cast<std::size_t>(i)]->MouseButtonDown(0);
    }
    // The pointer stepped from one angle to another, one update per step.
    void Drag(int i, float from, float to, float step) {
        // Rounding keeps a quotient just under a whole number from losing a step. The distance
        // should be a multiple of the step, as in 95 / 5 = 19, or the drag ends off its target.
        // The starting angle itself gets no update.
        const int steps = static_cast<int>(std::lround(std::fabs(to - from) / step));
        for (int s = 1; s <= steps; ++s) {
            PointAt(i, from + (to > from ? 1.0f : -1.0f) * step * static_cast<float>(s));
            game->Update(kFrameTime);
        }
    }
    // Runs whole frames until their sum reaches the time, so it may overshoot by up to a frame.
    void Frames(float seconds) {
        for (float t = 0.0f; t < seconds; t += kFrameTime)
            game->Update(kFrameTime);
    }
    float Rotation(int i) const { return images[static_cast<std::size_t>(i)]->GetRotationAbsolute(); }
    // Reads the log without emptying it, so it counts every finish logged so far and a second one
    // would show.
    int Finishes() const {
        int count = 0;
        for (const std::string& line : log)
            count += line.find("OnFinished") != std::string::npos ? 1 : 0;
        return count;
    }

    std::shared_ptr<FakeInput> input = std::make_shared<FakeInput>();
    std::shared_ptr<CDoorLockMinigame> game;
    std::shared_ptr<CGroup> sickleParent;
    std::shared_ptr<CGroup> imageParent;
    std::vector<std::shared_ptr<CMinigameObject>> sickles;
    std::vector<std::shared_ptr<CMinigameObject>> images;
};

TEST_F(DoorLockTest, ThePointerAngleMatchesPythonsAtan2OnATableOfPoints) {
    AddSickles(1);
    game->Activate();
    // Covers the axes, all four quadrants, the centre itself and points just off an axis, at very
    // different distances.
    const std::vector<vec2> offsets = {{1, 0},    {0, -1},     {-1, 0},   {0, 1},     {3, -4},    {-3, -4},
                                       {-3, 4},   {3, 4},      {0, 0},    {1e-3f, 5}, {-7, 1e-4f}, {250, -0.5f},
                                       {-0.25f, -0.25f}, {12, 35}, {-40, -9}};
    std::ostringstream script;
    script << "import math\nfor x, y in [";
    for (const vec2& v : offsets)
        script << "(" << v.x << "," << v.y << "),";
    // The offset is scaled to length 1 first, with the centre kept at (0, 0) so that nothing
    // divides by zero. Negative results gain a full turn, which gives the range from 0 up to 2 pi.
    script << "]:\n    n = math.hypot(x, y)\n    x, y = (x / n, y / n) if n else (0.0, 0.0)\n"
              "    a = math.atan2(-y, x)\n    print(repr(a + 2 * math.pi if a < 0 else a))\n";
    TempDir dir;
    WriteFileBytes(dir.File("angles.py"), script.str());
    ASSERT_EQ(RunTool("/usr/bin/python3 '" + dir.File("angles.py") + "' > '" + dir.File("angles.txt") + "'"), 0);
    const std::string printed = ReadFileBytes(dir.File("angles.txt"));
    std::istringstream lines(printed);
    const vec2 centre = images[0]->GetPositionAbsolute();
    for (const vec2& v : offsets) {
        double expected = 0.0;
        // The script prints one angle per offset in table order, so reading in step keeps the
        // pairs together.
        ASSERT_TRUE(lines >> expected) << printed;
        input->pointer = {centre.x + v.x, centre.y + v.y};
        const float angle = game->GetCursorAngle(sickles[0]);
        EXPECT_NEAR(angle, expected, 2e-6) << v.x << "," << v.y;
        EXPECT_GE(angle, 0.0f);
        EXPECT_LT(angle, 6.2831855f);
    }
    EXPECT_EQ(game->GetCursorAngle(nullptr), 0.0f) << "no image";
}

TEST_F(DoorLockTest, ADragOfTheDefaultSickleDocksAtNinetySixDegreesAndEndsExactlyOnItsFinalAngle) {
    // No final angle is set, so both sickles keep their starting 120 degrees, and docking takes
    // 0.8 x 120 = 96.
    AddSickles(2);
    game->Activate();
    EXPECT_EQ(sickles[0]->GetOverCursor(), CMinigameObject::kCursorHand);
    // The wrong way first: nothing moves, and the drag counts again from where it turns back.
    Press(0, 90.0f);
    EXPECT_EQ(game->GetHeldSickle(), sickles[0]);
    Drag(0, 90.0f, 130.0f, 5.0f);
    EXPECT_EQ(Rotation(0), 0.0f);
    // Clockwise on screen from 130: 95 degrees covered is not enough...
    Drag(0, 130.0f, 35.0f, 5.0f);
    // The count starts from 130, where the drag turned back, and not from the press at 90: 130 -
    // 35 = 95, one degree short.
    EXPECT_NEAR(Rotation(0), 95.0f * kLockDegree, 1e-4f);
    EXPECT_EQ(game->GetHeldSickle(), sickles[0]);
    // ... 97 is.
    PointAt(0, 33.0f);
    // Moving the pointer alone changes nothing; the lock sees the 97 degrees in this update and
    // lets go.
    game->Update(kFrameTime);
    EXPECT_FALSE(game->GetHeldSickle());
    EXPECT_TRUE(sickles[0]->IsNoInput());
    EXPECT_FALSE(sickles[1]->IsNoInput());
    // The docking turn from 97 to 120 takes half a second, and two more frames make sure that it
    // has ended.
    Frames(0.5f + 2.0f * kFrameTime);
    EXPECT_EQ(Rotation(0), Final(120.0f)) << "the docking turn lands on the final angle exactly";
    EXPECT_FALSE(game->IsFinished()) << "the second sickle is still at 0";
    // The locked sickle is out of the input's reach; the other still takes a press.
    Press(1, 200.0f);
    EXPECT_EQ(game->GetHeldSickle(), sickles[1]);
}

TEST_F(DoorLockTest, AReleaseOrALeaveBeforeDockingSpringsBackToZeroInATenthOfASecond) {
    AddSickles(2);
    game->Activate();
    // The second pass uses the same lock, so it also shows that a sickle that sprang back can be
    // dragged again.
    for (const bool leave : {false, true}) {
        SCOPED_TRACE(leave ? "leave" : "button up");
        Press(0, 180.0f);
        Drag(0, 180.0f, 120.0f, 10.0f);
        // 180 - 120 = 60 degrees, short of the 96 that would dock it.
        ASSERT_NEAR(Rotation(0), 60.0f * kLockDegree, 1e-4f);
        // Another sickle's release and a press while one is held are ignored.
        sickles[1]->MouseButtonUp(0);
        sickles[1]->MouseButtonDown(0);
        EXPECT_EQ(game->GetHeldSickle(), sickles[0]);
        if (leave)
            sickles[0]->MouseLeave(nullptr);
        else
            sickles[0]->MouseButtonUp(0);
        EXPECT_FALSE(game->GetHeldSickle());
        game->Update(0.05f);
        // Half of the tenth of a second leaves half of the 60 degrees, so the return runs at an
        // even pace.
        EXPECT_NEAR(Rotation(0), 30.0f * kLockDegree, 1e-4f);
        game->Update(0.05f);
        // One more frame covers any rounding in the two halves of the tenth.
        game->Update(kFrameTime);
        EXPECT_NEAR(Rotation(0), 0.0f, 1e-6f);
    }
}

TEST_F(DoorLockTest, AFinalAngleOfZeroDocksAtOnceAndAnImageBeyondItsFinalAngleIsInPlace) {
    AddSickles(2);
    Set("Sickle Final Angle 1", "0");
    game->Activate();
    EXPECT_FALSE(game->AreAllSicklesInPlace()) << "image 2 is at 0 of 120";
    Press(0, 45.0f);
    // The docking share of 0 is 0, so the press is enough and the pointer need not move.
    game->Update(kFrameTime);
    EXPECT_FALSE(game->GetHeldSickle()) << "docked on the first update";
    EXPECT_TRUE(sickles[0]->IsNoInput());
    EXPECT_FALSE(game->IsFinished());
    // 130 is past the final 120: being in place means having reached the angle or gone beyond it,
    // not being equal to it.
    images[1]->SetRotationAbsolute(Final(130.0f));
    game->Update(kFrameTime);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Finishes(), 1);
    EXPECT_EQ(Rotation(1), Final(130.0f)) << "left where it was";
    EXPECT_EQ(sickles[1]->GetOverCursor(), 0) << "the cursor goes with the finish";
}

TEST_F(DoorLockTest, ANegativeFinalAngleFollowsACounterClockwiseDragAndTheLastSickleFinishes) {
    AddSickles(1);
    // A negative final angle reverses the direction that counts: here the pointer angle has to
    // grow.
    Set("Sickle Final Angle 1", "-60");
    game->Activate();
    Press(0, 10.0f);
    Drag(0, 10.0f, 40.0f, 10.0f);
    EXPECT_NEAR(Rotation(0), -30.0f * kLockDegree, 1e-4f);
    // This brings the drag to 60 - 10 = 50 degrees, past the 48 needed.
    Drag(0, 40.0f, 60.0f, 10.0f);
    EXPECT_FALSE(game->GetHeldSickle()) << "0.8 x 60 = 48 covered";
    Frames(0.5f + 2.0f * kFrameTime);
    EXPECT_EQ(Rotation(0), Final(-60.0f));
    game->Update(kFrameTime);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Finishes(), 1);
}

TEST_F(DoorLockTest, ASkipTurnsTheRestInThreeSecondsAndFinishesOnceTheyArrive) {
    AddSickles(3);
    Set("Sickle Final Angle 2", "90");
    Set("Sickle Final Angle 3", "-60");
    // Image 1 keeps the final angle of 120 and starts beyond it, so the skip has nothing to turn
    // there.
    images[0]->SetRotationAbsolute(130.0f * kLockDegree);
    game->Activate();
    // A sickle is held when the skip comes, to show that the skip lets go of it.
    Press(1, 0.0f);
    game->Skip();
    EXPECT_FALSE(game->GetHeldSickle());
    EXPECT_FALSE(game->IsFinished());
    Frames(2.9f);
    EXPECT_FALSE(game->IsFinished());
    // At an even pace 2.9 of 3 seconds bring it to 87 degrees, between the two bounds.
    EXPECT_GT(Rotation(1), 80.0f * kLockDegree);
    EXPECT_LT(Rotation(1), 90.0f * kLockDegree);
    Frames(0.1f + 2.0f * kFrameTime);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Finishes(), 1);
    EXPECT_EQ(Rotation(0), 130.0f * kLockDegree) << "already beyond, left alone";
    EXPECT_EQ(Rotation(1), Final(90.0f));
    EXPECT_EQ(Rotation(2), Final(-60.0f));
}

TEST_F(DoorLockTest, WithoutImagesTheLockFinishesAtOnceAndASeventhImageIsIgnored) {
    // AddSickles was not called, so no image is out of place, yet the finish still waits for the
    // first update.
    game->Activate();
    game->Update(kFrameTime);
    EXPECT_TRUE(game->IsFinished());

    auto second = Make<CDoorLockMinigame>("Lock7");
    auto parent = Make<CGroup>("Seven", second);
    for (int i = 0; i < 7; ++i)
        Make<CMinigameObject>("Image" + std::to_string(i), parent);
    // Only the image group is linked; this lock has no sickles at all.
    ASSERT_TRUE(second->FindProperty("Sickle images", "")->SetText(FormatGuid(parent->GetGuid())));
    // All six angles must be set to 0, since an image left at 120 would keep the lock open.
    for (int i = 1; i <= 6; ++i)
        ASSERT_TRUE(second->FindProperty("Sickle Final Angle " + std::to_string(i), "")->SetText("0"));
    second->Activate();
    EXPECT_EQ(second->GetImages().size(), 6u);
    second->Update(kFrameTime);
    EXPECT_TRUE(second->IsFinished()) << "six images at 0, their final angle";
}

TEST_F(DoorLockTest, RotationsAndTheSavedConnectionsComeBackFromTheXmlStream) {
    AddSickles(2);
    game->Activate();
    Press(0, 90.0f);
    // The last step takes the pointer from 0 to -10 degrees, which reads as 350. It must count as
    // 10 more, for 100 in all, and not as a jump back, or the sickle would stay at 90 and never
    // dock.
    Drag(0, 90.0f, -10.0f, 10.0f);
    Frames(0.6f);
    ASSERT_EQ(Rotation(0), Final(120.0f));
    CMemoryStreamWriter xmlText;
    ASSERT_TRUE(hierarchy->SaveToXmlStream(xmlText));
    // Loading into a second hierarchy means that the objects found by path below are the loaded
    // ones and not the originals.
    const std::shared_ptr<CHierarchy> copy = MakeSecondHierarchy();
    CMemoryStreamReader reader(xmlText.GetBytes());
    const std::shared_ptr<IXMLNode> node = LoadXML(&reader);
    ASSERT_TRUE(node);
    ASSERT_TRUE(copy->LoadFromXml(*node));
    const auto loaded = DynamicCast<CDoorLockMinigame>(copy->FindObjectByPath("Lock"));
    ASSERT_TRUE(loaded);
    const auto image1 = DynamicCast<CMinigameObject>(copy->FindObjectByPath("Lock.Images.Image1"));
    const auto sickle2 = DynamicCast<CMinigameObject>(copy->FindObjectByPath("Lock.Sickles.Sickle2"));
    ASSERT_TRUE(image1 && sickle2);
    // The stream keeps five significant digits.
    EXPECT_NEAR(image1->GetRotationAbsolute(), Final(120.0f), 1e-4f);
    EXPECT_FALSE(loaded->IsFirstTimeInitialized());
    loaded->Activate();
    // The copy was given no links by hand, so finding both sickles shows that the saved group
    // reference leads to the loaded group.
    EXPECT_EQ(loaded->GetSickles().size(), 2u);
    sickle2->MouseButtonDown(0);
    EXPECT_EQ(loaded->GetHeldSickle(), sickle2) << "the saved connection answers the press";
    sickle2->MouseButtonUp(0);
    EXPECT_FALSE(loaded->GetHeldSickle());
}

} // namespace
} // namespace Velto::Test
