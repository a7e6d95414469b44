// The trap door without the demo: the pointer angle against python's atan2, sweeps that turn
// an image only towards its final angle (re-anchoring against it and past a half turn), the
// insertion and its dock, the release and its return, the focus checks between handles, a
// negative final angle, the skip, the sound's interval, and a game saved after one insertion.
#include "minigames/framework/minigame_fixture.h"

#include "core/value_text.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "minigames/framework/minigame_object.h"
#include "minigames/pack_b/pack_angles.h"
#include "minigames/pack_b/trap_door_minigame.h"
#include "reflection/field_property.h"
#include "support/hierarchy_doubles.h"
#include "support/test_support.h"
#include "widgets/widget.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// Multiplying by this turns degrees into radians and dividing by it turns radians into degrees;
// the helpers below do both.
constexpr float kTrapDeg = kPackPi / 180.0f;

TEST(TrapDoorAnglesTest, ThePointerAngleMatchesPythonsAtan2OnTheAxesAndDiagonals) {
    const vec2 centre{200.0f, 100.0f};
    // Screen offsets with y downwards, so (0, -1) points up and must give a quarter turn. (0, 0)
    // is the pointer exactly on the centre, and (3, -4) has the whole length 5 without lying on an
    // axis or a diagonal.
    const vec2 offsets[] = {{1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {0, 0}, {3, -4}};
    // The script flips y before atan2, because screen y grows downwards, and lifts negative
    // results by a whole turn into 0..2 pi. "or 1.0" replaces the zero length of the offset (0,
    // 0), which would otherwise divide by zero; its angle is then 0.
    std::string script = "import math, sys\nout = open(sys.argv[1], 'w')\n"
                         "for x, y in [";
    for (const vec2& o : offsets)
        script += "(" + FloatToString(o.x) + "," + FloatToString(o.y) + "),";
    script += "]:\n"
              "    n = math.hypot(x, y) or 1.0\n"
              "    a = math.atan2(-y / n, x / n)\n"
              "    out.write(repr(a + 2 * math.pi if a < 0 else a) + '\\n')\n";
    TempDir dir;
    WriteFileBytes(dir.File("angles.py"), script);
    ASSERT_EQ(RunTool("/usr/bin/python3 '" + dir.File("angles.py") + "' '" + dir.File("angles.txt") + "'"), 0);
    std::istringstream expected(ReadFileBytes(dir.File("angles.txt")));
    // The angles are read back in the order the offsets were written into the script, one per
    // line. A missing line fails the extraction and stops the test.
    for (const vec2& o : offsets) {
        double angle = 0.0;
        ASSERT_TRUE(expected >> angle);
        // The offsets are scaled by 50 because only the direction may matter: (1, -1) puts the
        // pointer at (250, 50), an eighth of a turn.
        const float actual = TrapDoorPointerAngle({centre.x + 50.0f * o.x, centre.y + 50.0f * o.y}, centre);
        EXPECT_NEAR(actual, static_cast<float>(angle), 1e-6f) << o.x << "," << o.y;
        EXPECT_GE(actual, 0.0f);
        // A whole turn itself is excluded, so each direction has one angle only.
        EXPECT_LT(actual, kPackTwoPi);
    }
}

TEST(TrapDoorAnglesTest, TheWrapBringsTurnsWithinAHalfTurnByWholeTurns) {
    // Each row is an input and its wrapped value. A half turn in either direction stays as it is,
    // 1.5 pi loses one turn and becomes -0.5 pi, and the last row has two turns to lose, which a
    // single correction would not manage.
    const float rows[][2] = {{0.0f, 0.0f},
                             {kPackPi, kPackPi},
                             {-kPackPi, -kPackPi},
                             {1.5f * kPackPi, -0.5f * kPackPi},
                             {-1.5f * kPackPi, 0.5f * kPackPi},
                             {2.0f * kPackTwoPi + 0.25f, 0.25f}};
    for (const auto& row : rows)
        EXPECT_NEAR(TrapDoorWrap(row[0]), row[1], 1e-5f) << row[0];
}

class TrapDoorTest : public MinigameKit {
protected:
    void SetUp() override {
        ASSERT_TRUE(CTrapDoorMinigame::StaticClassInfo());
        MinigameKit::SetUp();
        game = Make<CTrapDoorMinigame>("Trap");
        // The events are logged from before the activation, so the counts in the tests cover the
        // whole run.
        for (const char* event : {"OnFinished", CTrapDoorMinigame::kSickleDrop, CTrapDoorMinigame::kSickleInserted})
            LogEvent(game, event);
        auto handleParent = Make<CWidget>("Handles", game);
        auto imageParent = Make<CWidget>("Images", game);
        // The minigame finds its handles and images through the GUIDs of these two parents. Handle
        // i turns image i, so both loops below must add their children in the same order.
        Set(game, "Sickle MG objects", FormatGuid(handleParent->GetGuid()));
        Set(game, "Sickle images", FormatGuid(imageParent->GetGuid()));
        Set(game, "Sound on rotate", "creak.wav");
        // Two overlapping handles, the second drawn over the first in (300..400)²; the
        // first image turns about (200, 200), the second about (500, 500).
        for (int i = 0; i < 2; ++i) {
            auto handle = Make<CMinigameObject>("H" + std::to_string(i), handleParent);
            // The handles cover 0..400 and 300..700 on both axes, so their middles, (200, 200) and
            // (500, 500), are the centres of the images they turn.
            handle->SetPosition({300.0f * static_cast<float>(i), 300.0f * static_cast<float>(i)});
            handle->SetWidth(400.0f);
            handle->SetHeight(400.0f);
            handle->SetTexture("handle.png");
            handles.push_back(handle);
            auto image = Make<CMinigameObject>("I" + std::to_string(i), imageParent);
            image->SetPosition({200.0f + 300.0f * static_cast<float>(i), 200.0f + 300.0f * static_cast<float>(i)});
            images.push_back(image);
        }
    }
    // An ASSERT in a helper leaves only the helper: after a wrong field name the test is marked as
    // failed but carries on with the old value.
    void Set(const std::shared_ptr<CHierarchyObject>& object, const char* field, const std::string& text) {
        const auto property = object->FindProperty(field, "");
        ASSERT_TRUE(property) << field;
        ASSERT_TRUE(property->SetText(text)) << field << " = " << text;
    }
    // The pointer at the angle about image 0's centre, counter-clockwise on screen.
    static vec2 At(float degrees, float centre = 200.0f) {
        // The sine is subtracted because screen y grows downwards: At(0) is (300, 200) and At(-90)
        // is (200, 300), so falling degrees run clockwise. With a radius of 100 the circle stays
        // inside its own handle and out of the overlap of the two.
        return {centre + 100.0f * std::cos(degrees * kTrapDeg), centre - 100.0f * std::sin(degrees * kTrapDeg)};
    }
    // Drives the loaded copy once a test has set it, and the fixture's own hierarchy until then.
    void Frame() { (world ? world : hierarchy)->Update(kFrameTime); }
    // Starts the drag without running a frame. The event info is shared with Move and End, so a
    // release happens at the last position given.
    void Press(std::size_t handle, vec2 at) {
        info.position = at;
        handles[handle]->HandleDragStart(info);
    }
    // A drag update and the frame that turns the image after it.
    void Move(std::size_t handle, vec2 at) {
        info.position = at;
        handles[handle]->HandleDragUpdate(info);
        Frame();
    }
    void End(std::size_t handle) { handles[handle]->HandleDragEnd(info); }
    // The rotation is kept in radians and is not wrapped here, so an image that has turned further
    // than a whole turn reads as more than 360.
    float Degrees(std::size_t image) const { return images[image]->GetRotationAbsolute() / kTrapDeg; }
    int Count(const char* line) const { return static_cast<int>(std::count(log.begin(), log.end(), line)); }

    std::shared_ptr<CTrapDoorMinigame> game;
    std::vector<std::shared_ptr<CMinigameObject>> handles;
    std::vector<std::shared_ptr<CMinigameObject>> images;
    SDragGestureEventInfo info;
    // Null except in the save test, where it holds the second hierarchy.
    std::shared_ptr<CHierarchy> world;
    RecordingSoundHook sounds;
};

TEST_F(TrapDoorTest, ClockwiseSweepsTurnTheImageAndFromFourFifthsTheSickleDocksAtItsFinalAngle) {
    game->Activate();
    EXPECT_FALSE(handles[0]->IsNoInput()) << "the board set-up enabled the handles";
    Press(0, At(0.0f));
    ASSERT_EQ(game->GetHeldHandle(), handles[0]);
    for (int step = 1; step <= 9; ++step) {
        // The pointer goes from 0 to -90 degrees in steps of 10 while the image goes from 0 to
        // +90. The first step already crosses the seam of the pointer angle, from 0 to 350
        // degrees.
        Move(0, At(-10.0f * static_cast<float>(step)));
        EXPECT_NEAR(Degrees(0), 10.0f * static_cast<float>(step), 1e-3f) << step;
    }
    EXPECT_EQ(Count(CTrapDoorMinigame::kSickleInserted), 0);
    // Four fifths of the final 120 degrees is 96. The 90 degrees reached so far were too few, and
    // 96.5 is just enough.
    Move(0, At(-96.5f));
    EXPECT_EQ(Count(CTrapDoorMinigame::kSickleInserted), 1);
    EXPECT_TRUE(game->IsInserted(0));
    // The insertion ends the hold by itself; no drag end is sent in this test.
    EXPECT_FALSE(game->GetHeldHandle());
    EXPECT_TRUE(handles[0]->IsNoInput());
    EXPECT_FALSE(handles[0]->GetExpectDrag());
    // A frame is 1/64 s, so half a second is 32 frames and the 33rd makes sure the dock is over.
    for (int frame = 0; frame < 33; ++frame)
        Frame();
    EXPECT_NEAR(Degrees(0), 120.0f, 1e-3f) << "docked over half a second";
    // The drop event belongs to a release; a sickle that goes in does not send it.
    EXPECT_EQ(Count(CTrapDoorMinigame::kSickleDrop), 0);
    EXPECT_FALSE(game->IsFinished()) << "the second sickle is still out";
}

TEST_F(TrapDoorTest, AFinalAngleBeyondAWholeTurnDocksByTheSameSweepAsItsAngleWithinOne) {
    // 480 degrees shows where 120 does. Counted from 0, the turn still needed would wrap to
    // -240 degrees, more than one drag can turn, and the sickle could never be inserted.
    Set(game, "Sickle Final Angle 1", "480");
    game->Activate();
    Press(0, At(0.0f));
    for (int step = 1; step <= 9; ++step)
        Move(0, At(-10.0f * static_cast<float>(step)));
    EXPECT_NEAR(Degrees(0), 90.0f, 1e-3f);
    EXPECT_EQ(Count(CTrapDoorMinigame::kSickleInserted), 0);
    Move(0, At(-96.5f));
    EXPECT_EQ(Count(CTrapDoorMinigame::kSickleInserted), 1) << "four fifths of the 120 degrees it shows";
    for (int frame = 0; frame < 33; ++frame)
        Frame();
    // The image may rest at any angle equal to 120 by whole turns. std::fmod keeps the sign of its
    // first argument, so 720 is added first: 480 gives 1200 and then 120, and -240 gives 480 and
    // then 120.
    const float shown = std::fmod(Degrees(0) + 720.0f, 360.0f);
    EXPECT_NEAR(shown, 120.0f, 1e-2f) << "docked where 120 degrees docks";
}

TEST_F(TrapDoorTest, ACounterClockwiseSweepReAnchorsAndSoDoesASweepPastAHalfTurn) {
    // The sweep needed becomes 2 x 120 = 240 degrees, more than the half turn one drag can reach.
    Set(game, "Minimum Angle factor", "2");  // never inserted
    game->Activate();
    Press(0, At(0.0f));
    Move(0, At(10.0f));
    EXPECT_EQ(Degrees(0), 0.0f) << "against the allowed direction";
    // The move to 10 degrees made 10 the anchor, so coming back to 0 is already a clockwise sweep
    // of 10.
    Move(0, At(0.0f));
    EXPECT_NEAR(Degrees(0), 10.0f, 1e-3f) << "from the new anchor";
    // The anchor is still at 10, so the pointer at -160 gives 170 degrees and not 160.
    for (int step = 1; step <= 16; ++step)
        Move(0, At(-10.0f * static_cast<float>(step)));
    EXPECT_NEAR(Degrees(0), 170.0f, 1e-3f);
    // From the anchor at 10 this is a sweep of 205 degrees, which wraps to 155 the other way. The
    // image falls back to its start and -195 becomes the anchor, so the next move to -205 counts
    // as 10 degrees.
    Move(0, At(-195.0f));
    EXPECT_NEAR(Degrees(0), 0.0f, 1e-3f) << "a sweep past 180 degrees turns against the direction";
    Move(0, At(-205.0f));
    EXPECT_NEAR(Degrees(0), 10.0f, 1e-3f);
}

TEST_F(TrapDoorTest, AReleaseTurnsTheImageBackInATenthOfASecond) {
    game->Activate();
    Press(0, At(0.0f));
    for (int step = 1; step <= 5; ++step)
        Move(0, At(-10.0f * static_cast<float>(step)));
    EXPECT_NEAR(Degrees(0), 50.0f, 1e-3f);
    End(0);
    EXPECT_EQ(Count(CTrapDoorMinigame::kSickleDrop), 1);
    EXPECT_FALSE(game->GetHeldHandle());
    // A tenth of a second is 6.4 frames: after three the image is still on its way, after seven it
    // must be back.
    RunFrames(3);
    EXPECT_GT(Degrees(0), 1.0f);
    RunFrames(4);
    EXPECT_NEAR(Degrees(0), 0.0f, 1e-3f);
}

TEST_F(TrapDoorTest, LeavingTheHandleReleasesIt) {
    game->Activate();
    Press(0, At(0.0f));
    Move(0, At(-20.0f));
    // This point is right of handle 0, which ends at x = 400, and above handle 1, which starts at
    // y = 300. Leaving the handle alone ends the hold, with no drag end and no other handle
    // involved.
    Move(0, {450.0f, 100.0f});
    EXPECT_FALSE(game->GetHeldHandle());
    EXPECT_EQ(Count(CTrapDoorMinigame::kSickleDrop), 1);
}

TEST_F(TrapDoorTest, ALaterHandleStillOutBlocksAnEarlierOneButNotTheReverse) {
    game->Activate();
    // The press is on handle 0 above the overlap, and the move goes into the overlap, where handle
    // 1 lies on top.
    Press(0, {390.0f, 250.0f});
    Move(0, {350.0f, 350.0f});
    EXPECT_FALSE(game->GetHeldHandle()) << "handle 1 over handle 2, which is out";
    EXPECT_EQ(Count(CTrapDoorMinigame::kSickleDrop), 1);
    // Handle 1 drawn on top now; dragging handle 2 across it keeps the hold.
    while (handles[0]->MoveForward()) {
    }
    Press(1, {350.0f, 500.0f});
    Move(1, {350.0f, 350.0f});
    EXPECT_EQ(game->GetHeldHandle(), handles[1]);
}

TEST_F(TrapDoorTest, ANegativeFinalAngleTurnsOnlyCounterClockwise) {
    Set(game, "Sickle Final Angle 1", "-60");
    game->Activate();
    Press(0, At(0.0f));
    Move(0, At(-10.0f));
    EXPECT_EQ(Degrees(0), 0.0f);
    // The first move went the wrong way and left the anchor at -10, so the pointer back at 0 has
    // swept 10 degrees counter-clockwise.
    Move(0, At(0.0f));
    EXPECT_NEAR(Degrees(0), -10.0f, 1e-3f) << "from the anchor at -10 degrees";
    Move(0, At(30.0f));
    EXPECT_NEAR(Degrees(0), -40.0f, 1e-3f);
    EXPECT_EQ(Count(CTrapDoorMinigame::kSickleInserted), 0);
    // From the anchor at -10 to 39 is a sweep of 49 degrees, just past the 48 needed; the 40
    // before were too few.
    Move(0, At(39.0f));
    EXPECT_EQ(Count(CTrapDoorMinigame::kSickleInserted), 1) << "beyond 0.8 x -60 degrees";
    RunFrames(33);
    EXPECT_NEAR(Degrees(0), -60.0f, 1e-3f);
}

TEST_F(TrapDoorTest, TheSkipTurnsTheRestOverThreeSecondsThenFinishes) {
    Set(game, "Sickle Final Angle 2", "90");
    game->Activate();
    Press(0, At(0.0f));
    // The tenth step reaches 100 degrees, past the 96 needed, so the skip starts while the first
    // image is still docking.
    for (int step = 1; step <= 10; ++step)
        Move(0, At(-10.0f * static_cast<float>(step)));
    ASSERT_TRUE(game->IsInserted(0));
    game->Solve();
    EXPECT_TRUE(handles[1]->IsNoInput());
    // 100 frames are about 1.56 s, roughly half of the three seconds. The wide bounds ask only
    // that the second image is under way, without fixing its speed curve.
    RunFrames(100);
    EXPECT_GT(Degrees(1), 20.0f);
    EXPECT_LT(Degrees(1), 70.0f);
    EXPECT_EQ(Count("OnFinished"), 0);
    // 195 frames in all, three more than the 192 that make three seconds. The first image must
    // have completed its own dock meanwhile.
    RunFrames(95);
    EXPECT_NEAR(Degrees(0), 120.0f, 1e-3f);
    EXPECT_NEAR(Degrees(1), 90.0f, 1e-3f);
    EXPECT_EQ(Count("OnFinished"), 1);
}

TEST_F(TrapDoorTest, TheRotateSoundPlaysOncePerIntervalInFramesThatTurn) {
    Set(game, "Minimum Angle factor", "2");
    game->Activate();
    Press(0, At(0.0f));
    // Each of these 16 frames turns the image by 5 degrees, so only the interval holds the sound
    // back. A third sound would be due at frame 27.
    for (int step = 1; step <= 16; ++step)
        Move(0, At(-5.0f * static_cast<float>(step)));
    // 0.2 s is 12.8 frames: frames 1 and 14 play.
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"creak.wav", "creak.wav"}));
    // These frames run past frame 27 with the pointer at rest, so a sound tied to the interval
    // alone would be heard here.
    for (int frame = 0; frame < 20; ++frame)
        Move(0, At(-80.0f));
    EXPECT_EQ(sounds.played.size(), 2u) << "a still image is silent";
}

TEST_F(TrapDoorTest, AGameSavedAfterOneInsertionKeepsTheHandlesBindingsAndTheInsertion) {
    game->Activate();
    // The second sickle first: its image turns about the same centre.
    Press(1, At(0.0f, 500.0f));
    for (int step = 1; step <= 10; ++step)
        Move(1, At(-10.0f * static_cast<float>(step), 500.0f));
    ASSERT_TRUE(game->IsInserted(1));
    // Longer than the half second of the dock, so the image is saved at its final angle and not on
    // the way to it.
    RunFrames(40);

    CMemoryStreamWriter saved;
    hierarchy->SaveRaw(saved, *hierarchy->GetRoot());
    const std::shared_ptr<CHierarchy> copy = MakeSecondHierarchy();
    CMemoryStreamReader reader(saved.GetBytes());
    ASSERT_TRUE(copy->LoadRaw(reader));
    const auto loaded = DynamicCast<CTrapDoorMinigame>(copy->FindObjectByPath("Trap"));
    ASSERT_TRUE(loaded);
    // The fixture's pointers still lead to the first hierarchy. They are replaced by the loaded
    // objects, looked up by path, so that Press, Move and Degrees act on the copy.
    for (std::size_t i = 0; i < 2; ++i) {
        handles[i] = DynamicCast<CMinigameObject>(copy->FindObjectByPath("Trap.Handles.H" + std::to_string(i)));
        images[i] = DynamicCast<CMinigameObject>(copy->FindObjectByPath("Trap.Images.I" + std::to_string(i)));
        ASSERT_TRUE(handles[i] && images[i]);
    }
    // From here on Frame updates the copy; without this the drag below would run frames of the old
    // hierarchy.
    world = copy;
    game = loaded;
    host->current = copy;
    // Entering the scene runs the start hook of the minigame, saved while active.
    copy->Enter();
    ASSERT_TRUE(game->IsActive());
    ASSERT_EQ(game->GetHandles().size(), 2u);
    ASSERT_EQ(game->GetImages().size(), 2u);
    ASSERT_FALSE(game->IsFinished());
    EXPECT_TRUE(game->IsInserted(1)) << "the handle that no longer expects the drag";
    EXPECT_FALSE(game->IsInserted(0));
    EXPECT_NEAR(Degrees(1), 120.0f, 1e-3f);
    // The saved bindings still reach the minigame, and the inserted later sickle, taking
    // input again after the board set-up of an activation, does not block the earlier one.
    game->BuildBoard();
    EXPECT_FALSE(handles[1]->IsNoInput());
    // The same path as in the blocking test, where handle 1 took the hold away. Here its sickle is
    // in, so the hold must survive the overlap.
    Press(0, {390.0f, 250.0f});
    EXPECT_EQ(game->GetHeldHandle(), handles[0]);
    Move(0, {350.0f, 350.0f});
    EXPECT_EQ(game->GetHeldHandle(), handles[0]);
    // About (200, 200) the press lies at -14.7 degrees and the move at -45, so the sweep is 30.3
    // degrees.
    EXPECT_NEAR(Degrees(0), 30.3f, 0.1f) << "a sweep of about 30 degrees";
}

} // namespace
} // namespace Velto::Test
