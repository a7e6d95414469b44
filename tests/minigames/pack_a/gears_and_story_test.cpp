// Gears and story without the demo: gears turned by clicks through their connections, rings,
// inactive gears and the gear button, the drums' rolls picture by picture with their images'
// geometry, the stall before an empty picture, the finish and the skip.
#include "minigames/framework/minigame_fixture.h"

#include "minigames/pack_a/gears_and_story_minigame.h"
#include "reflection/field_property.h"

#include <cmath>
#include <string>

namespace Velto::Test {
namespace {

// Builds gears and picture drums under a minigame, wires them through their reference properties,
// and drives them with clicks and counted frames. A click turns a gear and the active gears
// reached through its connections, and a turned gear rolls its linked drum on by one picture. A
// turn and a roll each last 64 frames, so tests look at the state right after the click, part-way,
// or at the last frame. The minigame finishes when its drums show their correct pictures.
class GearsTest : public MinigameKit {
protected:
    void SetUp() override {
        for (const auto& info : {CGearsAndStoryMinigame::StaticClassInfo(), CGearGAS::StaticClassInfo(),
                                 CGearButtonGAS::StaticClassInfo(), CStoryPartGAS::StaticClassInfo()})
            ASSERT_TRUE(info);
        MinigameKit::SetUp();
        game = Make<CGearsAndStoryMinigame>("Gears");
        LogEvent(game, "OnFinished");
    }
    // The two texture names are built from the gear's name, so a test can tell the active state
    // from GetTextureName. The angle is set in degrees, while the rotation is read back in
    // radians.
    std::shared_ptr<CGearGAS> Gear(const std::string& name, const char* angle = "120") {
        auto gear = Make<CGearGAS>(name, game);
        Set(gear, "Active Texture", name + "_on.png");
        Set(gear, "Not Active Texture", name + "_off.png");
        Set(gear, "Rotation angle", angle);
        return gear;
    }
    // Without fourTextures, picture 2 has no texture, which leaves a roll from 1 with nothing to
    // show next.
    std::shared_ptr<CStoryPartGAS> Part(const std::string& name, int start, int correct, bool fourTextures = true) {
        auto part = Make<CStoryPartGAS>(name, game);
        part->SetWidth(200.0f);
        part->SetHeight(100.0f);
        for (int i = 0; i < 4; ++i)
            if (fourTextures || i != 2)
                Set(part, ("Texture " + std::to_string(i)).c_str(), name + std::to_string(i) + ".png");
        Set(part, "Start texture number", std::to_string(start));
        Set(part, "Correct texture number", std::to_string(correct));
        return part;
    }
    // Connections are one-way: a link that should carry a turn in both directions needs a call for
    // each gear. Elements are inserted from index 0, so the list order is the argument order when
    // the list starts empty.
    static void Connect(const std::shared_ptr<CGearGAS>& gear, const std::vector<std::shared_ptr<CGearGAS>>& others) {
        const auto property = gear->FindProperty("Connected Gears", "");
        for (std::size_t i = 0; i < others.size(); ++i)
            ASSERT_TRUE(property->InsertElementGuid(i, others[i]->GetGuid()));
    }
    static void Link(const std::shared_ptr<CGearGAS>& gear, const std::shared_ptr<CStoryPartGAS>& part) {
        gear->FindProperty("Connected Story Part", "")->SetGuid(part->GetGuid());
    }
    // The object is notified of the changed field after the write, as for an edit. Connect and
    // Link write their GUIDs without this step.
    static void Set(const std::shared_ptr<CHierarchyObject>& object, const char* field, const std::string& text) {
        const auto property = object->FindProperty(field, "");
        ASSERT_TRUE(property) << field;
        ASSERT_TRUE(property->SetText(text)) << field;
        object->OnNotification(object->GetClassTypeInfo()->FindField(field));
    }
    // A second's frames: one whole turn, one whole roll.
    void Second() { RunFrames(64); }

    std::shared_ptr<CGearsAndStoryMinigame> game;
};

TEST_F(GearsTest, ARingTurnsEachGearOnceAndARingOfStillGearsEnds) {
    const auto a = Gear("A");
    const auto b = Gear("B", "90");
    Connect(a, {b});
    Connect(b, {a});
    game->Activate();
    a->MouseClick(0, {});
    EXPECT_TRUE(a->IsTurning());
    // B leads back to A, so the walk meets a gear already turning and has to stop there.
    EXPECT_TRUE(b->IsTurning());
    Second();
    EXPECT_NEAR(a->GetRotation(), 120.0f * CGearGAS::kDegreesToRadians, 1e-4f);
    EXPECT_NEAR(b->GetRotation(), 90.0f * CGearGAS::kDegreesToRadians, 1e-4f) << "each by its own angle, once";
    EXPECT_FALSE(a->IsTurning());
    // Gears whose angle leaves them unmarked still end their ring.
    const auto c = Gear("C", "0");
    const auto d = Gear("D", "-30");
    Connect(c, {d, c});
    Connect(d, {c});
    c->MouseClick(0, {});
    EXPECT_FALSE(c->IsTurning());
    EXPECT_FALSE(d->IsTurning());
}

TEST_F(GearsTest, EachTurnFollowsTheConnectionsAsTheyStandThen) {
    // A chain A-B-C and a spare D; C rolls a drum. Each turn after the first must read what the
    // references answer at that turn: an edit moves no object, a deletion or a move out does.
    const auto a = Gear("A");
    const auto b = Gear("B");
    const auto c = Gear("C");
    auto d = Gear("D");
    Connect(a, {b});
    Connect(b, {a, c});
    Connect(c, {b});
    // Each drum is rolled twice below, from 0 to 2, so neither reaches its correct picture 3 and
    // the minigame does not finish midway.
    const auto p = Part("P", 0, 3);
    const auto q = Part("Q", 0, 3);
    Link(c, p);
    game->Activate();
    std::vector<std::shared_ptr<CGearGAS>> all{a, b, c, d};
    // Reads the states straight after the click, then runs a full second so that the next turn
    // starts from rest. The letters follow the order of the list, not the order in which the gears
    // were reached.
    const auto turn = [&] {
        a->MouseClick(0, {});
        std::string turned;
        for (const auto& gear : all)
            if (gear->IsTurning())
                turned += gear->GetName();
        turned += p->IsRolling() ? " P" : "";
        turned += q->IsRolling() ? " Q" : "";
        Second();
        return turned;
    };
    EXPECT_EQ(turn(), "ABC P");
    EXPECT_EQ(turn(), "ABC P") << "a second turn the same way";
    // Element 1 of B was C. With C out of the chain, its drum P stays still too.
    b->FindProperty("Connected Gears", "")->SetElementGuid(1, d->GetGuid());
    EXPECT_EQ(turn(), "ABD") << "B's second link re-pointed";
    a->FindProperty("Connected Gears", "")->InsertElementGuid(1, c->GetGuid());
    Link(c, q);
    // C is now reached from A directly and D through B.
    EXPECT_EQ(turn(), "ABCD Q") << "a link more on A, and C's drum re-pointed";
    a->FindProperty("Connected Gears", "")->RemoveElementAt(1);
    EXPECT_EQ(turn(), "ABD") << "the list one shorter";
    // The local pointer keeps D alive, so a gear that only checked whether its target still exists
    // would go on turning it.
    hierarchy->DeleteObject(d);
    all.pop_back();
    EXPECT_EQ(turn(), "AB") << "D out of the hierarchy, though still held here";
    d.reset();
    // The deleted gear's slot is still in B's list, so it is pointed at C again and not inserted
    // anew.
    b->FindProperty("Connected Gears", "")->SetElementGuid(1, c->GetGuid());
    EXPECT_EQ(turn(), "ABC Q");
    hierarchy->DeleteObject(q);
    EXPECT_EQ(turn(), "ABC") << "the drum deleted";
}

TEST_F(GearsTest, ClicksDuringATurnOrOnAnInactiveGearDoNothingAndARollIsNotStartedTwice) {
    const auto a = Gear("A");
    const auto part = Part("P", 0, 3);
    Link(a, part);
    game->Activate();
    a->MouseClick(0, {});
    RunFrames(32);
    a->MouseClick(0, {});
    // Half of 120 degrees is left after 32 of 64 frames; a renewed turn would show 120.
    EXPECT_NEAR(a->GetRemainingTurn(), 60.0f * CGearGAS::kDegreesToRadians, 1e-3f) << "the turn was not renewed";
    EXPECT_NEAR(part->GetRollTime(), 0.5f, 1e-4f);
    RunFrames(32);
    EXPECT_EQ(part->GetPicture(), 1);
    // A turn that meets a drum still rolling starts no second roll.
    const auto b = Gear("B");
    Link(b, part);
    a->MouseClick(0, {});
    RunFrames(16);
    b->MouseClick(0, {});
    // The roll time counts down from 1, so 16 frames leave 0.75. A second start would have put it
    // back to 1.
    EXPECT_NEAR(part->GetRollTime(), 0.75f, 1e-4f);
    RunFrames(48);
    // One step on from 1, although two gears drove the drum during this roll.
    EXPECT_EQ(part->GetPicture(), 2);
    Set(a, "Active State", "0");
    a->MouseClick(0, {});
    EXPECT_FALSE(a->IsTurning());
    a->MouseClick(1, {});
    EXPECT_FALSE(part->IsRolling());
}

TEST_F(GearsTest, AButtonActivatesEveryGearAndFlipsItsOwn) {
    const auto a = Gear("A");
    const auto b = Gear("B");
    const auto c = Gear("C");
    Set(b, "Active State", "0");
    const auto button = Make<CGearButtonGAS>("Button", game);
    button->FindProperty("Connected Gear", "")->SetGuid(a->GetGuid());
    button->MouseClick(0, {});
    // Activating all and flipping its own does not mean A ends up active: the flip goes by A's
    // state before the click.
    EXPECT_FALSE(a->IsActiveGear()) << "its own gear was active";
    EXPECT_TRUE(b->IsActiveGear());
    EXPECT_TRUE(c->IsActiveGear());
    EXPECT_EQ(a->GetTextureName(), "A_off.png");
    EXPECT_EQ(b->GetTextureName(), "B_on.png");
    // A comes back on while B and C stay on, so the other gears are switched on, not toggled.
    button->MouseClick(0, {});
    for (const auto& gear : {a, b, c})
        EXPECT_TRUE(gear->IsActiveGear());
    // A chain passes only through active gears.
    Connect(b, {a});
    Connect(a, {c});
    // A is off again. B still links to it, but the walk stops there, so C stays still although it
    // is active itself.
    button->MouseClick(0, {});
    b->MouseClick(0, {});
    EXPECT_TRUE(b->IsTurning());
    EXPECT_FALSE(a->IsTurning());
    EXPECT_FALSE(c->IsTurning());
}

TEST_F(GearsTest, MidRollTheImagesShowTheBottomOfOnePictureAndTheTopOfTheNext) {
    // The last argument is the share of the roll still to go. At 0.5 the upper image is 50 high
    // and shows the lower half of its picture, v from 0.5 to 1; the lower image starts at 50 and
    // shows v from 0 to 0.5.
    const SStoryRollGeometry g = CStoryPartGAS::RollGeometry(200.0f, 100.0f, 0.5f);
    EXPECT_FLOAT_EQ(g.upperSize.x, 200.0f);
    EXPECT_FLOAT_EQ(g.upperSize.y, 50.0f);
    const float upper[4][2] = {{0.0f, 0.5f}, {1.0f, 0.5f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
    const float lower[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 0.5f}, {1.0f, 0.5f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(g.upperCoords[static_cast<std::size_t>(i)].x, upper[i][0]) << i;
        EXPECT_FLOAT_EQ(g.upperCoords[static_cast<std::size_t>(i)].y, upper[i][1]) << i;
        EXPECT_FLOAT_EQ(g.lowerCoords[static_cast<std::size_t>(i)].x, lower[i][0]) << i;
        EXPECT_FLOAT_EQ(g.lowerCoords[static_cast<std::size_t>(i)].y, lower[i][1]) << i;
    }
    EXPECT_FLOAT_EQ(g.lowerOffset.y, 50.0f);
    EXPECT_FLOAT_EQ(g.lowerSize.y, 50.0f);
    const SStoryRollGeometry start = CStoryPartGAS::RollGeometry(200.0f, 100.0f, 1.0f);
    EXPECT_FLOAT_EQ(start.upperSize.y, 100.0f) << "a roll starts on the whole current picture";
    EXPECT_FLOAT_EQ(start.lowerSize.y, 0.0f);
}

TEST_F(GearsTest, ThreeTurnsRollOneToTwoThreeAndZeroAndTheLastRollFinishes) {
    const auto a = Gear("A");
    const auto part = Part("P", 1, 0);
    Link(a, part);
    game->Activate();
    RunFrames(1);
    EXPECT_FALSE(game->IsFinished());
    // Pictures wrap after 3, so three rolls lead from 1 to the correct picture 0.
    for (const int expected : {2, 3, 0}) {
        a->MouseClick(0, {});
        // One frame short of the full roll, to pin the change of picture to the 64th frame.
        RunFrames(63);
        EXPECT_NE(part->GetPicture(), expected) << "the picture changes at the roll's end";
        RunFrames(1);
        EXPECT_EQ(part->GetPicture(), expected);
        EXPECT_EQ(game->IsFinished(), expected == 0);
        RunFrames(1);
    }
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(GearsTest, PartsThatStartCorrectFinishAtTheFirstInteractiveFrame) {
    Part("P", 2, 2);
    Part("Q", 3, 3);
    game->Activate();
    EXPECT_EQ(game->GetStoryPartCount(), 2u);
    // Activation alone does not finish the minigame; the check is made in a frame's update.
    EXPECT_FALSE(game->IsFinished());
    RunFrames(1);
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(GearsTest, AnEmptyPictureStallsTheRollAndSolveSetsEveryCorrectPicture) {
    const auto a = Gear("A");
    const auto stalled = Part("P", 1, 3, false);
    const auto other = Part("Q", 0, 2);
    Link(a, stalled);
    // Picture numbers run from 0 to 3, so 9 is brought down to 3.
    Set(stalled, "Start texture number", "9");
    EXPECT_EQ(stalled->FindProperty("Start texture number", "")->GetText(), "3") << "clamped at an edit";
    Set(stalled, "Start texture number", "1");
    game->Activate();
    a->MouseClick(0, {});
    // Time enough for three rolls, yet picture 2 has no texture and the drum stays on 1.
    RunFrames(200);
    EXPECT_EQ(stalled->GetPicture(), 1);
    EXPECT_TRUE(stalled->IsRolling()) << "the roll waits for the picture";
    // The skip sets the pictures directly, without passing through the empty one, and ends the
    // waiting roll. Q is set as well, though no gear drives it.
    game->Skip();
    EXPECT_EQ(stalled->GetPicture(), 3);
    EXPECT_EQ(other->GetPicture(), 2);
    EXPECT_FALSE(stalled->IsRolling());
    EXPECT_TRUE(game->IsFinished());
}

} // namespace
} // namespace Velto::Test
