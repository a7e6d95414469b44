// The tilt labyrinth without the demo: the angle helpers, the ring and sweep queries, the
// walls and gaps the counts make and delete, the ball's roll, falls and home, the turn by
// dragging with its sound, and the minigame's win, reset and re-activation.
#include "minigames/framework/minigame_fixture.h"

#include "audio/sound/sound_manager.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "minigames/framework/minigame_element.h"
#include "minigames/labyrinths/tree_relief_mg_ball.h"
#include "minigames/labyrinths/tree_relief_mg_labyrinth.h"
#include "minigames/labyrinths/tree_relief_mg_wall.h"
#include "minigames/labyrinths/tree_relief_minigame.h"
#include "reflection/field_property.h"
#include "support/gfx_doubles.h"
#include "support/hierarchy_doubles.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Velto::Test {
namespace TreeReliefTests {
namespace {

// In single precision kTurn is exactly twice kHalf, which lets the tests below compare whole and
// half turns with EXPECT_EQ.
constexpr float kTurn = 6.2831855f;
constexpr float kHalf = 3.1415927f;

// The two normalizers agree except at exactly one turn: the plain one gives 0 and stays below
// kTurn, while the ball's keeps kTurn.
TEST(TreeReliefAngleTest, NormalizeAndDifferenceByTable) {
    struct Case {
        // In the first table out belongs to NormalizeAngle and ballOut to NormalizeAngleForBall;
        // the second table uses the same fields differently.
        float in, out, ballOut;
    };
    const Case normal[] = {
        {0.0f, 0.0f, 0.0f},          {1.0f, 1.0f, 1.0f},
        {-1.0f, kTurn - 1.0f, kTurn - 1.0f},
        {kTurn, 0.0f, kTurn},        {kTurn + 1.0f, 1.0f, 1.0f},
        {-3.0f * kTurn + 0.5f, 0.5f, 0.5f},
    };
    for (const Case& c : normal) {
        EXPECT_NEAR(NormalizeAngle(c.in), c.out, 1e-5f) << c.in;
        EXPECT_NEAR(NormalizeAngleForBall(c.in), c.ballOut, 1e-5f) << c.in;
    }
    EXPECT_EQ(NormalizeAngleForBall(kTurn), kTurn) << "the ball's variant keeps a whole turn";
    EXPECT_EQ(NormalizeAngle(kTurn), 0.0f);
    // Far beyond any turn a step no longer moves the float; the reduction still ends.
    const float huge = NormalizeAngle(1.0e12f);
    // Floats near 1e12 stand 65536 apart, so taking away one turn at a time would leave the value
    // as it is. Which angle comes out depends on rounding, so only the range is checked.
    EXPECT_GE(huge, 0.0f);
    EXPECT_LT(huge, kTurn);

    // The result is the shorter way from a to b. From 6.2 to 0.1 the plain difference is -6.1, and
    // adding a turn gives about 0.183 across zero; the reverse pair gives about -0.183.
    const Case difference[] = {
        // in = a, out = b, ballOut = expected b - a wrapped.
        {0.0f, 1.0f, 1.0f},
        {1.0f, 0.0f, -1.0f},
        {6.2f, 0.1f, 0.1f - 6.2f + kTurn},
        {0.1f, 6.2f, 6.2f - 0.1f - kTurn},
        {-0.5f, 0.5f, 1.0f},
        {0.0f, kHalf, kHalf},
        {kHalf, 0.0f, -kHalf},
    };
    for (const Case& c : difference)
        EXPECT_NEAR(GetSignedAngleDifference(c.in, c.out), c.ballOut, 1e-5f) << c.in << " -> " << c.out;
    // At half a turn both ways are equally long, and the sign of the plain difference is kept: 0
    // to kHalf is positive, kHalf to 0 negative.
    EXPECT_EQ(GetSignedAngleDifference(0.0f, kHalf), kHalf) << "exactly a half turn stays";
    EXPECT_EQ(GetSignedAngleDifference(kHalf, 0.0f), -kHalf);
}

// Records what the labyrinth hands the sound manager.
class RecordingSoundManager final : public CSoundManager {
public:
    // No instance is returned, so the caller has to manage without one. The names are kept in the
    // order of the calls.
    std::shared_ptr<CSoundInstance> PlaySound(const std::string& name) override {
        played.push_back(name);
        return nullptr;
    }
    std::vector<std::string> played;
};

// The numbers in these tests rest on the labyrinth's defaults: four rings, an inner circle of 100
// and corridors of 20, which puts the ring centre lines at 110, 130, 150 and 170; a ball radius of
// 10 and a home tolerance of 5. Changing a default shifts many of the expected values. Pieces and
// balls are added before Start, which loads them.
class TreeReliefTest : public MinigameKit {
protected:
    void SetUp() override {
        for (const auto& info : {CTreeReliefMinigame::StaticClassInfo(), CTreeReliefMGLabyrinth::StaticClassInfo(),
                                 CTreeReliefMGWall::StaticClassInfo(), CTreeReliefMGGap::StaticClassInfo(),
                                 CTreeReliefMGBall::StaticClassInfo(), CTreeReliefMGBallHome::StaticClassInfo()})
            ASSERT_TRUE(info);
        MinigameKit::SetUp();
        sounds = std::make_shared<RecordingSoundManager>();
        // Put in after the base has set up the core, and taken out again in TearDown before the
        // base ends.
        core.soundManager = sounds;
        game = Make<CTreeReliefMinigame>("Tilt");
        // Off the origin: every query works in the minigame's frame.
        game->SetPosition({40.0f, 30.0f});
        LogEvent(game, "OnFinished");
        labyrinth = Make<CTreeReliefMGLabyrinth>("Labyrinth", game);
        labyrinth->SetWidth(400.0f);
        labyrinth->SetHeight(400.0f);
        labyrinth->SetPosition({300.0f, 250.0f});
        // The link is set on the minigame's side. The labyrinth learns of its minigame only when
        // the game runs, so before Start it has no link back.
        Set(*game, "Labyrinth", FormatGuid(labyrinth->GetGuid()));
        Set(*game, "Sound on rotate", "turn.wav");
    }
    void TearDown() override {
        core.soundManager.reset();
        MinigameKit::TearDown();
    }
    static void Set(CHierarchyObject& object, const char* name, const std::string& text) {
        ASSERT_TRUE(object.FindProperty(name, "")->SetText(text)) << name;
    }
    // With the minigame at (40, 30) and the labyrinth at (300, 250) this is (340, 280).
    vec2 Centre() const { return labyrinth->GetPositionAbsolute(); }
    // The absolute point at the radius and angle about the centre.
    vec2 At(float radius, float angle) const {
        // Sine goes to x and cosine to y because angle 0 points straight down, where y grows; a
        // quarter turn points to the right. At(150, 0) is (340, 430).
        return {Centre().x + radius * std::sin(angle), Centre().y + radius * std::cos(angle)};
    }
    // A piece placed by its own "Ring" and "Angle", collected when the labyrinth loads.
    template <class Piece>
    std::shared_ptr<Piece> AddPiece(const std::string& name, std::uint32_t ring, float degrees, float width) {
        // Size and labyrinth go in before "Ring" and "Angle", because the piece's place about the
        // centre depends on both.
        auto piece = Make<Piece>(name, labyrinth);
        piece->SetWidth(width);
        piece->SetHeight(labyrinth->GetCorridorWidth());
        piece->SetLabyrinth(labyrinth);
        Set(*piece, "Ring", std::to_string(ring));
        // In degrees and with the opposite sign to the angles the queries use: "Angle" 90 puts the
        // piece at -kHalf / 2, left of the centre.
        Set(*piece, "Angle", std::to_string(degrees));
        return piece;
    }
    std::shared_ptr<CTreeReliefMGWall> AddWall(std::uint32_t ring, float degrees) {
        return AddPiece<CTreeReliefMGWall>("Wall", ring, degrees, 10.0f);
    }
    std::shared_ptr<CTreeReliefMGGap> AddGap(std::uint32_t ring, float degrees) {
        return AddPiece<CTreeReliefMGGap>("Gap", ring, degrees, labyrinth->GetCorridorWidth());
    }
    // The ball is given a place on the ring's centre line and not a ring number, so it has to find
    // its ring from where it stands.
    std::shared_ptr<CTreeReliefMGBall> AddBall(const std::string& name, std::uint32_t ring, float angle) {
        auto ball = Make<CTreeReliefMGBall>(name, game);
        ball->SetPositionAbsolute(At(labyrinth->GetRingCenterRadius(ring), angle));
        balls.push_back(ball);
        return ball;
    }
    // The ball refers to its home by GUID, and this also works after Start: the home test below
    // adds one to a running game.
    std::shared_ptr<CTreeReliefMGBallHome> AddHome(const std::shared_ptr<CTreeReliefMGBall>& ball, const vec2& at) {
        auto home = Make<CTreeReliefMGBallHome>(ball->GetName() + " home", game);
        home->SetPositionAbsolute(at);
        Set(*ball, "Ball Home", FormatGuid(home->GetGuid()));
        return home;
    }
    // The labyrinth loads first, so its walls and gaps are collected before the minigame loads and
    // starts. The balls are listed in the order they were added, and with none added the list is
    // left empty.
    void Start() {
        std::string text;
        for (const auto& ball : balls)
            text += (text.empty() ? "" : "|") + FormatGuid(ball->GetGuid());
        Set(*game, "Balls", text);
        labyrinth->OnLoaded();
        game->OnLoaded();
        game->Activate();
        // A game that does not take input would make many of the later checks pass for nothing, so
        // this is settled here. The assertion ends only Start; the test itself runs on.
        ASSERT_TRUE(game->IsInteractive());
        TakeLog();
    }
    float AngleOf(const std::shared_ptr<CTreeReliefMGBall>& ball) const {
        return labyrinth->GetAngleOfPoint(ball->GetPositionAbsolute());
    }
    float RadiusOf(const std::shared_ptr<CTreeReliefMGBall>& ball) const {
        const vec2 p = ball->GetPositionAbsolute();
        return std::hypot(p.x - Centre().x, p.y - Centre().y);
    }
    // Only the position is filled in. The default radius of 150 lies on ring 2's centre line, well
    // away from the centre, where an angle would mean little.
    SDragGestureEventInfo Pointer(float angle, float radius = 150.0f) const {
        SDragGestureEventInfo info;
        info.position = At(radius, angle);
        return info;
    }

    std::shared_ptr<RecordingSoundManager> sounds;
    std::shared_ptr<CTreeReliefMinigame> game;
    std::shared_ptr<CTreeReliefMGLabyrinth> labyrinth;
    std::vector<std::shared_ptr<CTreeReliefMGBall>> balls;
};

// Angles, rings and sweeps.

TEST_F(TreeReliefTest, AnglesAreMeasuredFromStraightBelowAndRingsFromTheInnerCircle) {
    // The labyrinth's own load is left out, as there are no pieces to collect here.
    game->OnLoaded();
    game->Activate();
    const float r0 = 100.0f, c = 20.0f;
    EXPECT_NEAR(labyrinth->GetAngleOfPoint(At(50.0f, 0.0f)), 0.0f, 1e-5f);
    EXPECT_NEAR(labyrinth->GetAngleOfPoint({Centre().x + 50.0f, Centre().y}), kHalf / 2.0f, 1e-5f);
    // Straight above is where the angle jumps from plus to minus half a turn. Rounding decides the
    // sign, so only the size is compared.
    EXPECT_NEAR(std::fabs(labyrinth->GetAngleOfPoint({Centre().x, Centre().y - 50.0f})), kHalf, 1e-5f);
    EXPECT_EQ(labyrinth->GetRingCenterRadius(0), r0 + c / 2.0f);
    EXPECT_EQ(labyrinth->GetRingCenterRadius(2), r0 + 2.0f * c + c / 2.0f);
    struct Case {
        float distance;
        std::uint32_t ring;
    };
    // A ring's outer edge still belongs to it: 120 is ring 0 and 120.5 is ring 1. Inside the inner
    // circle the answer is ring 0 as well. 170 lies 70 beyond the inner circle, three whole
    // corridors and a half, hence ring 3.
    const Case cases[] = {{0.0f, 0}, {50.0f, 0}, {r0, 0}, {r0 + c, 0}, {r0 + c + 0.5f, 1}, {r0 + 2.0f * c + 1.0f, 2},
                          {r0 + 3.5f * c, 3}};
    for (const Case& k : cases)
        EXPECT_EQ(labyrinth->GetRingOfPoint(At(k.distance, 0.0f)), k.ring) << k.distance;
    // No corridor width: everything is the first ring, never an infinite one.
    Set(*labyrinth, "Corridor Width", "0");
    EXPECT_EQ(labyrinth->GetRingOfPoint(At(500.0f, 0.7f)), 0u);
    Set(*labyrinth, "Corridor Width", "-5");
    EXPECT_EQ(labyrinth->GetRingOfPoint(At(500.0f, 0.7f)), 0u);
}

TEST_F(TreeReliefTest, TheSweepIncludesBothEndsWidensTowardTheMoveAndCrossesZero) {
    // Ring 0: inner edge 100, half-size atan(10 / 100). Angles of pieces are minus "Angle".
    const float half = std::atan(10.0f / 100.0f);
    // Turns the angle a test wants into the "Angle" property: 0.5 rad becomes about -28.65
    // degrees, and the wall's centre angle comes out as 0.5 again.
    auto at = [](float radians) { return -radians * 180.0f / kHalf; };
    auto low = AddWall(0, at(0.5f));
    auto high = AddWall(0, at(1.0f));
    auto other = AddWall(1, at(0.7f));
    auto beforeZero = AddWall(2, at(6.25f));
    auto afterZero = AddWall(2, at(0.05f));
    labyrinth->OnLoaded();
    game->OnLoaded();
    game->Activate();
    // The centre angle is not wrapped by itself, so it is normalized before it is compared with a
    // plain angle.
    EXPECT_NEAR(NormalizeAngle(low->GetCenterAngle()), 0.5f, 1e-4f);
    EXPECT_EQ(labyrinth->FindBlockingWall(0.2f, 0.6f, 0), low);
    EXPECT_EQ(labyrinth->FindBlockingWall(0.6f, 0.2f, 0), low) << "a backward sweep";
    // Low and high both belong to ring 0, so a search that ignored the ring could not be told
    // apart without this wall on ring 1.
    EXPECT_EQ(labyrinth->FindBlockingWall(0.7f, 0.9f, 1), other) << "only the ring's walls";
    // The half-size is about 0.0997. The arc ends at about 0.9013 and is stretched to 1.001, just
    // past the wall at 1.0.
    EXPECT_EQ(labyrinth->FindBlockingWall(0.6f, 1.0f - half + 0.001f, 0), high)
        << "the move's side is widened by the half-size";
    // Two thousandths shorter, the stretched end is about 0.999 and misses. The low wall at 0.5
    // lies behind the start and is not met either.
    EXPECT_EQ(labyrinth->FindBlockingWall(0.6f, 1.0f - half - 0.001f, 0), nullptr);
    EXPECT_EQ(labyrinth->FindBlockingWall(1.4f, 1.0f + half - 0.001f, 0), high) << "and backward";
    EXPECT_EQ(labyrinth->FindBlockingWall(1.4f, 1.0f + half + 0.001f, 0), nullptr);
    // The other end is not widened: a wall just behind the start is not met.
    EXPECT_EQ(labyrinth->FindBlockingWall(0.51f, 0.6f, 0), nullptr);
    // Both ends count: a wall exactly at the start or the end of the arc (no ball radius,
    // so that the arc's ends are the very angles given).
    Set(*labyrinth, "Ball Radius", "0");
    // Read back from the wall, because 0.5 went through degrees and text on its way in. The end
    // checks need the very value the search compares.
    const float exact = NormalizeAngle(low->GetCenterAngle());
    EXPECT_EQ(labyrinth->FindBlockingWall(exact, exact + 0.05f, 0), low);
    EXPECT_EQ(labyrinth->FindBlockingWall(exact - 0.05f, exact, 0), low);
    EXPECT_EQ(labyrinth->FindBlockingWall(exact + 0.05f, exact, 0), low);
    EXPECT_EQ(labyrinth->FindBlockingWall(exact - 0.05f, exact - 0.001f, 0), nullptr);
    // Put back, since the checks across zero count on the widening again.
    Set(*labyrinth, "Ball Radius", "10");
    // Across zero, both ways: the walls on either side of it are found, the first listed
    // first.
    EXPECT_EQ(labyrinth->FindBlockingWall(6.2f, 0.1f, 2), beforeZero);
    // The way from 0.1 to 6.2 runs backward through zero, only about 0.183 long, and not forward
    // through almost the whole circle. Both walls lie on it, and the one listed first wins over
    // the nearer one.
    EXPECT_EQ(labyrinth->FindBlockingWall(0.1f, 6.2f, 2), beforeZero);
    // The start at 6.26 is already past the wall at 6.25, so only the wall beyond zero is left.
    EXPECT_EQ(labyrinth->FindBlockingWall(6.26f, 0.1f, 2), afterZero);
    // On ring 2 the inner edge is 140, so the half-size is atan(10 / 140), about 0.071. The arc
    // reaches 6.271 and so meets the wall at 6.25.
    EXPECT_EQ(labyrinth->FindBlockingWall(6.1f, 6.2f, 2), beforeZero);
    // The backward end is stretched from 0.1 to about 0.029, which takes in the wall at 0.05.
    EXPECT_EQ(labyrinth->FindBlockingWall(0.2f, 0.1f, 2), afterZero);
    // With no inner radius, the first ring's half-size is 0: only the plain arc.
    EXPECT_EQ(labyrinth->FindBlockingWall(0.3f, 0.49f, 0), low);
    Set(*labyrinth, "Inner Circle Radius", "0");
    // The same arc met the wall a moment ago, when its end was stretched to about 0.59. Without an
    // inner edge to divide by it stops at 0.49, short of the wall at 0.5.
    EXPECT_EQ(labyrinth->FindBlockingWall(0.3f, 0.49f, 0), nullptr);
    EXPECT_EQ(labyrinth->FindBlockingWall(0.3f, 0.5f, 0), low) << "the end itself still counts";
}

TEST_F(TreeReliefTest, GapsAreFoundWithinTheirToleranceHalfOnEachSide) {
    auto gap = AddGap(1, -30.0f);
    labyrinth->OnLoaded();
    game->OnLoaded();
    game->Activate();
    const float phi = NormalizeAngle(gap->GetCenterAngle());
    EXPECT_NEAR(phi, 30.0f * kHalf / 180.0f, 1e-4f);
    EXPECT_EQ(labyrinth->FindGap(phi - 0.1f, phi + 0.1f, 1), gap);
    EXPECT_EQ(labyrinth->FindGap(phi + 0.1f, phi - 0.1f, 1), gap);
    // The same arc on another ring finds nothing, as a gap belongs to the ring it is in.
    EXPECT_EQ(labyrinth->FindGap(phi - 0.1f, phi + 0.1f, 0), nullptr);
    EXPECT_EQ(labyrinth->FindGap(phi + 0.05f, phi + 0.2f, 1), nullptr);
    // The 0.2 is split into 0.1 on each side of the gap's middle. An arc that starts 0.05 past the
    // middle now meets it, and one that starts 0.11 past still does not.
    Set(*labyrinth, "Gap Additional Tolerance", "0.2");
    EXPECT_EQ(labyrinth->FindGap(phi + 0.05f, phi + 0.2f, 1), gap);
    EXPECT_EQ(labyrinth->FindGap(phi + 0.11f, phi + 0.2f, 1), nullptr);
}

// Walls and gaps made by the counts.

TEST_F(TreeReliefTest, TheCountsMakeNamedPiecesBelowTheCentreAndDeleteFromTheEnd) {
    // Setting the count makes the pieces at once, with neither a load nor a running game.
    Set(*labyrinth, "Number of walls", "3");
    ASSERT_EQ(labyrinth->GetWalls().size(), 3u);
    // These copies of the pointers keep removed walls alive, so the test can still ask them for
    // their parent.
    std::vector<std::shared_ptr<CTreeReliefMGWall>> made = labyrinth->GetWalls();
    for (std::size_t i = 0; i < made.size(); ++i) {
        ASSERT_TRUE(made[i]);
        EXPECT_EQ(made[i]->GetName(), "TreeReliefWall_" + std::to_string(i));
        EXPECT_EQ(made[i]->GetParent(), labyrinth);
        EXPECT_EQ(made[i]->GetWidth(), 10.0f);
        EXPECT_EQ(made[i]->GetHeight(), 20.0f);
    }
    EXPECT_FALSE(core.GetCoreFlag()) << "the flag is back to its value";
    Set(*labyrinth, "Number of walls", "1");
    // The list shrinks from its end, so the walls that stay keep their place and the number in
    // their name.
    ASSERT_EQ(labyrinth->GetWalls().size(), 1u);
    EXPECT_EQ(labyrinth->GetWalls()[0], made[0]);
    EXPECT_EQ(made[1]->GetParent(), nullptr) << "deleted";
    EXPECT_EQ(made[2]->GetParent(), nullptr) << "deleted";
    // The hierarchy is checked as well as the list: a wall dropped from the list alone would still
    // be a child and would still be drawn.
    EXPECT_EQ(labyrinth->GetChildren().size(), 1u);

    Set(*labyrinth, "Number of gaps", "2");
    ASSERT_EQ(labyrinth->GetGaps().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& gap = labyrinth->GetGaps()[i];
        ASSERT_TRUE(gap);
        EXPECT_EQ(gap->GetName(), "TreeReliefGap_" + std::to_string(i));
        EXPECT_EQ(gap->GetWidth(), 20.0f);
        EXPECT_EQ(gap->GetHeight(), 20.0f);
        EXPECT_EQ(gap->GetRotation(), 0.0f);
        // Its middle at r0 + c straight below the centre; its pivot on the centre.
        const vec2 middle = gap->LocalToWorld({10.0f, 10.0f}, true);
        // (10, 10) is the middle of the 20 by 20 gap. A gap opens the way to the next ring, so its
        // middle lies on the outer edge of its ring, at 100 + 20, and not on the centre line.
        EXPECT_NEAR(middle.x, Centre().x, 1e-3f);
        EXPECT_NEAR(middle.y, Centre().y + 120.0f, 1e-3f);
        EXPECT_NEAR(gap->GetPositionAbsolute().x, Centre().x, 1e-3f);
        EXPECT_NEAR(gap->GetPositionAbsolute().y, Centre().y, 1e-3f);
    }
    // The wall is 10 by 20, so its middle is (5, 10), and it lies inside the corridor at 100 + 10.
    const vec2 wallMiddle = made[0]->LocalToWorld({5.0f, 10.0f}, true);
    EXPECT_NEAR(wallMiddle.y, Centre().y + 110.0f, 1e-3f) << "a new wall on the first ring's centre line";
}

TEST_F(TreeReliefTest, RingAndAngleChangesPlaceTheWallAgain) {
    Set(*labyrinth, "Number of walls", "1");
    const auto wall = labyrinth->GetWalls().at(0);
    game->OnLoaded();
    game->Activate();
    // Ring 2 starts at 100 + 2 * 20 = 140, and half a corridor more gives 150. The place must
    // follow the property at once, without another load.
    Set(*wall, "Ring", "2");
    vec2 middle = wall->LocalToWorld({5.0f, 10.0f}, true);
    EXPECT_NEAR(middle.x, Centre().x, 1e-3f);
    EXPECT_NEAR(middle.y, Centre().y + 150.0f, 1e-3f);
    Set(*wall, "Angle", "90");
    middle = wall->LocalToWorld({5.0f, 10.0f}, true);
    EXPECT_NEAR(middle.x, Centre().x - 150.0f, 1e-2f) << "a positive angle turns clockwise on screen";
    EXPECT_NEAR(middle.y, Centre().y, 1e-2f);
    // The value is the raw one, negative and not wrapped into a whole turn.
    EXPECT_NEAR(wall->GetCenterAngle(), -kHalf / 2.0f, 1e-4f);
    // The corridor width re-sizes and so re-places every listed piece.
    Set(*labyrinth, "Corridor Width", "30");
    EXPECT_EQ(wall->GetHeight(), 30.0f);
    middle = wall->LocalToWorld({5.0f, 15.0f}, true);
    // The width counts three times here: two full corridors of 30 inside ring 2 and half of its
    // own, so the middle lies at 175. The wall's height is now 30 too, which is why its local
    // middle moved to (5, 15).
    EXPECT_NEAR(middle.x, Centre().x - (100.0f + 2.0f * 30.0f + 15.0f), 1e-2f);
}

TEST_F(TreeReliefTest, ALowerCountAfterAWallWasDeletedByHandDeletesOnlyLivePieces) {
    Set(*labyrinth, "Number of walls", "3");
    const std::vector<std::shared_ptr<CTreeReliefMGWall>> made = labyrinth->GetWalls();
    // Deleted directly in the hierarchy, behind the labyrinth's back: its count still says three.
    hierarchy->DeleteObject(made[1]);
    hierarchy->DeleteObject(made[2]);
    // Both entries this removes are gone from the hierarchy already. They must be dropped without
    // a second deletion, and the living first wall must not be taken in their place.
    Set(*labyrinth, "Number of walls", "1");
    ASSERT_EQ(labyrinth->GetWalls().size(), 1u);
    EXPECT_EQ(labyrinth->GetWalls()[0], made[0]);
    Set(*labyrinth, "Number of walls", "0");
    EXPECT_TRUE(labyrinth->GetWalls().empty());
    EXPECT_TRUE(labyrinth->GetChildren().empty());
    // And up again: the missing ones are made afresh.
    Set(*labyrinth, "Number of walls", "2");
    // Both entries must hold a wall, not an empty place left over from the earlier deletions.
    ASSERT_EQ(labyrinth->GetWalls().size(), 2u);
    EXPECT_TRUE(labyrinth->GetWalls()[0] && labyrinth->GetWalls()[1]);
    EXPECT_EQ(labyrinth->GetChildren().size(), 2u);
}

// The ball.

TEST_F(TreeReliefTest, ABallAtRestStraightBelowStaysAndOneAsideSwingsBackDamped) {
    auto still = AddBall("Still", 1, 0.0f);
    auto swinging = AddBall("Swinging", 2, 0.6f);
    Start();
    const vec2 before = still->GetPositionAbsolute();
    RunFrames(30);
    EXPECT_NEAR(still->GetPositionAbsolute().x, before.x, 1e-4f);
    EXPECT_NEAR(still->GetPositionAbsolute().y, before.y, 1e-4f);
    // Exactly zero and not merely small: at angle 0 nothing pulls sideways, so no speed may build
    // up from rounding.
    EXPECT_EQ(still->GetAngularSpeed(), 0.0f);
    EXPECT_LT(AngleOf(swinging), 0.6f) << "pulled toward the bottom";
    // The ball moves by its angle alone, so swinging must not let its radius drift.
    EXPECT_NEAR(RadiusOf(swinging), labyrinth->GetRingCenterRadius(2), 1e-2f) << "on its ring's centre line";
    EXPECT_EQ(swinging->GetRingIndex(), 2u);
}

TEST_F(TreeReliefTest, AWallReachedThisFrameStopsTheBallWhereItIs) {
    // A wall at 0.3 rad on ring 1, the ball above it at 0.5 rolling down fast.
    AddWall(1, -0.3f * 180.0f / kHalf);
    auto ball = AddBall("Ball", 1, 0.5f);
    Start();
    // At 64 frames a second this is about 0.125 rad in one frame. From 0.5 the ball would come to
    // about 0.375, and the half-size of 0.083 on ring 1 reaches 0.292, past the wall at 0.3. So
    // the wall is met in the very first frame.
    ball->SetAngularSpeed(-8.0f);
    const vec2 before = ball->GetPositionAbsolute();
    RunFrames(1);
    EXPECT_EQ(ball->GetAngularSpeed(), 0.0f);
    EXPECT_NEAR(ball->GetPositionAbsolute().x, before.x, 1e-4f) << "it does not move up to the wall";
    EXPECT_NEAR(ball->GetPositionAbsolute().y, before.y, 1e-4f);
    // The pull keeps working on the stopped ball, so it tries the wall again and again during
    // these frames.
    RunFrames(200);
    EXPECT_GT(AngleOf(ball), 0.3f) << "it never passes the wall";
}

TEST_F(TreeReliefTest, NearTheHorizontalLineNoGapIsTaken) {
    // Four rings of 20: the margin is 20. A gap of ring 1 where a ball of ring 1 rolls
    // 15 below the centre line: not looked for.
    const float y = 15.0f, r = labyrinth->GetRingCenterRadius(1);
    // A ball at angle theta stands r * cos(theta) below the centre. acos(15 / 130), about 1.455
    // rad, therefore puts it 15 below the centre line, inside the margin of 20.
    const float theta = std::acos(y / r);
    // The gap lies 0.02 rad further down, on the side the ball is pulled to.
    AddGap(1, -(theta - 0.02f) * 180.0f / kHalf);
    auto ball = AddBall("Ball", 1, theta);
    Start();
    RunFrames(1);
    EXPECT_FALSE(ball->IsFallingOutward());
    EXPECT_FALSE(ball->IsFallingInward());
    EXPECT_EQ(ball->GetRingIndex(), 1u);
}

TEST_F(TreeReliefTest, AGapBelowLetsTheBallFallOutwardToTheNextRing) {
    auto gap = AddGap(1, -6.0f);
    auto ball = AddBall("Ball", 1, 0.3f);
    Start();
    bool fell = false;
    // The ring number changes on arrival and not when the fall begins, so the loop runs through
    // the whole fall. The falling flag is cleared by then, which is why it is noted frame by
    // frame.
    for (int frame = 0; frame < 200 && ball->GetRingIndex() == 1; ++frame) {
        RunFrames(1);
        fell = fell || ball->IsFallingOutward();
    }
    EXPECT_TRUE(fell);
    EXPECT_EQ(ball->GetRingIndex(), 2u);
    EXPECT_FALSE(ball->IsFallingOutward()) << "arrived";
    EXPECT_NEAR(RadiusOf(ball), labyrinth->GetRingCenterRadius(2), 1e-2f);
    // The gap is at 6 degrees, about 0.105 rad, and the ball started at 0.3, so it has to roll to
    // the gap before it falls.
    EXPECT_NEAR(AngleOf(ball), NormalizeAngle(gap->GetCenterAngle()), 0.05f) << "through the gap";
}

TEST_F(TreeReliefTest, AnInwardFallTurnedBelowTheCentreFallsOutwardFromTheSameRadius) {
    // A ball above the centre on ring 2 falling inward through a gap of ring 1.
    auto ball = AddBall("Ball", 2, 2.8f);
    Start();
    // With no time passed this starts the fall without covering any distance; the two frames after
    // it do the moving.
    ball->FallInward(2.8f, 0.0f);
    RunFrames(2);
    ASSERT_TRUE(ball->IsFallingInward());
    const float radius = RadiusOf(ball);
    EXPECT_LT(radius, labyrinth->GetRingCenterRadius(2));
    EXPECT_GT(radius, labyrinth->GetRingCenterRadius(1));
    // Turned below the centre (to an angle of the same radial speed): the next step reverses.
    const float below = kHalf - 2.8f;
    // Moves the ball by hand to the mirrored angle, about 0.342, where the cosine has the same
    // size and the opposite sign: what was inward is now the way up.
    ball->SetPositionAbsolute(At(radius, below));
    ball->FallInward(below, 0.0f);
    EXPECT_TRUE(ball->IsFallingOutward());
    EXPECT_FALSE(ball->IsFallingInward());
    // An outward fall counts from the ring it leaves. The ball is between 130 and 150, so turning
    // round changes the ring from 2 to 1, and arriving makes it 2 again.
    EXPECT_EQ(ball->GetRingIndex(), 1u);
    EXPECT_NEAR(RadiusOf(ball), radius, 0.05f) << "from the same radius";
    RunFrames(60);
    EXPECT_FALSE(ball->IsFallingOutward());
    EXPECT_EQ(ball->GetRingIndex(), 2u);
    EXPECT_NEAR(RadiusOf(ball), labyrinth->GetRingCenterRadius(2), 1e-2f);
}

TEST_F(TreeReliefTest, AFallAtTheSideEnds) {
    // Just below the side the radial speed by the cosine is 0.3 a second, a fall of a
    // minute; the floor ends it within a second.
    const float side = kHalf / 2.0f - 1e-3f;
    auto ball = AddBall("Ball", 1, side);
    Start();
    ball->FallOutward(side, 0.0f);
    ASSERT_TRUE(ball->IsFallingOutward());
    for (int frame = 0; frame < 64 && ball->IsFallingOutward(); ++frame)
        ball->FallOutward(side, kFrameTime);
    EXPECT_FALSE(ball->IsFallingOutward());
    EXPECT_EQ(ball->GetRingIndex(), 2u);
    // A fall this close to the side works with a cosine of about 0.001, so the place is checked
    // for a value that ran away.
    EXPECT_TRUE(std::isfinite(ball->GetPositionAbsolute().x));
}

TEST_F(TreeReliefTest, TheHomeTestIsStrictAndAnUnresolvedHomeIsNeverReached) {
    auto ball = AddBall("Ball", 0, 0.0f);
    Start();
    EXPECT_FALSE(ball->IsAtHome()) << "no home";
    const vec2 b = ball->GetPositionAbsolute();
    // The home is added to a running game, so the ball has to find it without another load.
    auto home = AddHome(ball, {b.x + 5.0f, b.y});
    // The distance must be less than the tolerance of 5: at 5 the ball is not home, at 4.99 it is.
    EXPECT_FALSE(ball->IsAtHome()) << "exactly the tolerance away";
    home->SetPositionAbsolute({b.x + 4.99f, b.y});
    EXPECT_TRUE(ball->IsAtHome());
}

// Turning.

TEST_F(TreeReliefTest, AFullCircleDragTurnsOneFullTurnAndTheSeamFrameAddsNothing) {
    Start();
    const float start = labyrinth->GetRotation();
    SDragGestureEventInfo info = Pointer(0.0f);
    labyrinth->DragStart(info);
    // The start of a drag also fills in the labyrinth's own render group for the caller.
    EXPECT_EQ(info.renderGroup, labyrinth->GetGfxParam());
    // 1440 steps round the centre, toward +x first: each turns the board with the pointer,
    // except the one across straight above.
    constexpr int kSteps = 1440;
    // A quarter of a degree, about 0.00436 rad.
    const float step = kTurn / static_cast<float>(kSteps);
    int still = 0;
    for (int i = 1; i <= kSteps; ++i) {
        const float before = labyrinth->GetRotation();
        // The pointer stands at half steps, so it never lies exactly on the seam: steps 720 and
        // 721 are on either side of it. It also makes the first move half a step long.
        info = Pointer(step * (static_cast<float>(i) - 0.5f));
        labyrinth->DragUpdate(info);
        const float turned = labyrinth->GetRotation() - before;
        // The rotation falls while the pointer's angle grows, because the two are measured in
        // opposite directions.
        if (turned == 0.0f)
            ++still;
        else
            EXPECT_NEAR(turned, i == 1 ? -step / 2.0f : -step, 1e-4f) << i;
    }
    labyrinth->DragEnd(info);
    EXPECT_EQ(still, 1) << "the step across straight above";
    // The pointer travels 1439.5 steps and the one across the seam is lost, so the turn is 1.5
    // steps short of a full circle, inside the tolerance of two.
    EXPECT_NEAR(labyrinth->GetRotation() - start, -kTurn, 2.0f * step) << "a whole turn, less that step";
}

TEST_F(TreeReliefTest, TurnsOfHalfATurnOrMoreDoNothing) {
    auto wall = AddWall(1, 0.0f);
    auto ball = AddBall("Ball", 1, 0.05f);
    Start();
    const vec2 before = ball->GetPositionAbsolute();
    // A jump of half a turn has no clear direction, so exactly kHalf is refused as well as
    // anything larger, either way round. Neither the board nor the ball may move, though a wall
    // stands right beside the ball.
    for (float x : {kHalf, -kHalf, 4.0f, -7.0f}) {
        labyrinth->TurnBy(x);
        EXPECT_EQ(labyrinth->GetRotation(), 0.0f) << x;
        EXPECT_EQ(ball->GetPositionAbsolute().x, before.x) << x;
    }
    // An ordinary turn still works afterwards, so the refused ones left nothing behind.
    labyrinth->TurnBy(0.5f);
    EXPECT_EQ(labyrinth->GetRotation(), 0.5f);
    (void)wall;
}

TEST_F(TreeReliefTest, AWallTurnedAgainstABallPushesItWhileAFreeBallStays) {
    // A wall of ring 1 at -0.1 rad; the pushed ball rests just past it at 0.05, the free one
    // sits on ring 2 where nothing is.
    AddWall(1, 0.1f * 180.0f / kHalf);
    auto pushed = AddBall("Pushed", 1, 0.05f);
    auto free = AddBall("Free", 2, 0.05f);
    // No frame is run in this test, so gravity never acts and any change in a ball's angle comes
    // from the turning.
    Start();
    // Turned by -0.3: the wall's points go from -0.1 to 0.2, over the ball.
    for (int i = 0; i < 6; ++i)
        labyrinth->TurnBy(-0.05f);
    EXPECT_NEAR(labyrinth->GetRotation(), -0.3f, 1e-5f);
    // All six steps of 0.05 carry the ball, so it goes from 0.05 to 0.35. The wall ends at 0.2,
    // the same 0.15 behind the ball as at the beginning.
    EXPECT_NEAR(AngleOf(pushed), 0.35f, 1e-3f) << "carried with the wall";
    EXPECT_NEAR(RadiusOf(pushed), labyrinth->GetRingCenterRadius(1), 1e-2f);
    EXPECT_NEAR(AngleOf(free), 0.05f, 1e-5f) << "the labyrinth turned under it";
    // A turn away from the ball does not pull it.
    labyrinth->TurnBy(0.05f);
    EXPECT_NEAR(AngleOf(pushed), 0.35f, 1e-3f);
}

TEST_F(TreeReliefTest, TheRotateSoundPlaysOnTheFirstTurnedFrameAndRepeatsOnlyInTurnedFrames) {
    Set(*game, "Sound length", "0.1");
    Start();
    SDragGestureEventInfo info = Pointer(0.0f);
    labyrinth->DragStart(info);
    // The drag has started but the pointer has not moved, and that is enough for the first sound.
    RunFrames(1);
    EXPECT_EQ(sounds->played, (std::vector<std::string>{"turn.wav"})) << "a start alone plays it once";
    // Frames without a move: the countdown waits.
    RunFrames(20);
    EXPECT_EQ(sounds->played.size(), 1u);
    // 0.1 s is 6.4 frames: turned frames play it again on the seventh.
    int frame = 0;
    std::vector<int> playedAt;
    for (frame = 1; frame <= 14; ++frame) {
        // A hundredth of a radian each frame, so the board really turns in each of them.
        info = Pointer(0.01f * static_cast<float>(frame));
        labyrinth->DragUpdate(info);
        const std::size_t before = sounds->played.size();
        RunFrames(1);
        if (sounds->played.size() > before)
            playedAt.push_back(frame);
    }
    // The 6.4 frames run out during the seventh. The countdown then starts afresh from the full
    // length, so the next sound comes on the fourteenth and not on the thirteenth.
    EXPECT_EQ(playedAt, (std::vector<int>{7, 14}));
    labyrinth->DragEnd(info);
    EXPECT_FALSE(labyrinth->IsTurned());
    // With no length, every turned frame plays it, an empty name too.
    Set(*game, "Sound length", "0");
    Set(*game, "Sound on rotate", "");
    sounds->played.clear();
    info = Pointer(0.2f);
    labyrinth->DragStart(info);
    for (int i = 1; i <= 3; ++i) {
        info = Pointer(0.2f + 0.01f * static_cast<float>(i));
        labyrinth->DragUpdate(info);
        RunFrames(1);
    }
    // These two frames have no move in them and must not add to the three plays.
    RunFrames(2);
    EXPECT_EQ(sounds->played, (std::vector<std::string>{"", "", ""}));
}

TEST_F(TreeReliefTest, WithoutARunningMinigameNoDragIsExpectedAndMovesTurnNothing) {
    std::set<std::int32_t> kinds;
    // Asked before Start, when the labyrinth has no minigame to tell it that play is on.
    labyrinth->GetExpectedGestures(kinds);
    EXPECT_TRUE(kinds.empty()) << "no link";
    Start();
    labyrinth->GetExpectedGestures(kinds);
    EXPECT_EQ(kinds, (std::set<std::int32_t>{kGestureDrag}));
    game->Finish();
    // Emptied by hand, so the drag from the answer before cannot be mistaken for a new one.
    kinds.clear();
    labyrinth->GetExpectedGestures(kinds);
    EXPECT_TRUE(kinds.empty()) << "finished";
    SDragGestureEventInfo info = Pointer(0.0f);
    // The gesture is sent all the same, so the refusal has to come from the labyrinth's own
    // handlers and not just from the list of expected gestures.
    labyrinth->DragStart(info);
    info = Pointer(0.5f);
    labyrinth->DragUpdate(info);
    EXPECT_EQ(labyrinth->GetRotation(), 0.0f);
}

// The minigame.

TEST_F(TreeReliefTest, TwoBallsFinishInTheFirstFrameBothAreHome) {
    // Both roll down their rings toward homes straight below; the first is home early.
    auto first = AddBall("First", 0, 0.02f);
    // Starts far up the outer ring and swings for a while, which keeps the win well away from the
    // first frame.
    auto second = AddBall("Second", 2, 1.2f);
    AddHome(first, At(labyrinth->GetRingCenterRadius(0), 0.0f));
    AddHome(second, At(labyrinth->GetRingCenterRadius(2), 0.0f));
    // The first ball begins 0.02 rad from its home on a radius of 110, about 2.2 away, so it is
    // within 8 from the start.
    Set(*labyrinth, "Home Tolerance", "8");
    Set(*labyrinth, "Speed Damping Factor", "0.9");
    Start();
    int finishedAt = -1, bothAt = -1;
    for (int frame = 1; frame <= 400 && finishedAt < 0; ++frame) {
        RunFrames(1);
        // Noted before the finish is looked at, in the same frame. Equal numbers mean the win is
        // decided after the balls have moved and not one frame late.
        if (bothAt < 0 && first->IsAtHome() && second->IsAtHome())
            bothAt = frame;
        if (game->IsFinished())
            finishedAt = frame;
    }
    ASSERT_GT(finishedAt, 0);
    EXPECT_EQ(finishedAt, bothAt);
    EXPECT_GT(finishedAt, 1) << "the first alone does not win";
    // The log is read in place because Start has emptied it already; a win reported in two frames
    // would show as two lines.
    EXPECT_EQ(std::count(log.begin(), log.end(), "OnFinished"), 1);
    // Finished: the balls stop.
    const vec2 at = second->GetPositionAbsolute();
    RunFrames(10);
    EXPECT_EQ(second->GetPositionAbsolute().x, at.x);
}

TEST_F(TreeReliefTest, AResetRestoresTheStartRotationAndPlacesWithoutCarryingAnyBall) {
    Set(*labyrinth, "Speed Damping Factor", "0.9");
    // Set before the game starts, so it becomes the rotation a reset returns to.
    labyrinth->SetRotation(0.25f);
    AddWall(1, 0.0f);
    auto ball = AddBall("Ball", 1, 0.6f);
    auto falling = AddBall("Falling", 2, 2.9f);
    Start();
    EXPECT_EQ(labyrinth->GetInitialRotation(), 0.25f);
    const vec2 start = ball->GetPositionAbsolute();
    const vec2 fallStart = falling->GetPositionAbsolute();
    // Turns, rolls and a fall in the middle.
    for (int i = 0; i < 10; ++i) {
        // Ten turns of 0.1 add one radian, from 0.25 to 1.25, with frames between them so the
        // balls roll as well.
        labyrinth->TurnBy(0.1f);
        RunFrames(3);
    }
    falling->FallInward(AngleOf(falling), 0.0f);
    RunFrames(2);
    ASSERT_TRUE(falling->IsFallingInward());
    EXPECT_NEAR(labyrinth->GetRotation(), 1.25f, 1e-4f);
    EXPECT_EQ(labyrinth->GetInitialRotation(), 0.25f) << "a player's turn is not a new start";
    // Going back turns the wall through a whole radian. Handled like a player's turn, that could
    // push the ball on ring 1 away from its restored place.
    game->Reset();
    EXPECT_EQ(labyrinth->GetRotation(), 0.25f);
    EXPECT_NEAR(ball->GetPositionAbsolute().x, start.x, 1e-3f) << "the turn back carried nothing";
    EXPECT_NEAR(ball->GetPositionAbsolute().y, start.y, 1e-3f);
    EXPECT_NEAR(falling->GetPositionAbsolute().x, fallStart.x, 1e-3f);
    EXPECT_FALSE(falling->IsFallingInward());
    EXPECT_FALSE(falling->IsFallingOutward());
    EXPECT_EQ(falling->GetRingIndex(), 2u);
    // Speed left over from before the reset would send the ball off from its start at once.
    EXPECT_EQ(falling->GetAngularSpeed(), 0.0f);
    // The next frame rolls from the start on the start's ring, with no stale fall.
    RunFrames(1);
    EXPECT_NEAR(RadiusOf(falling), labyrinth->GetRingCenterRadius(2), 1e-2f);
    EXPECT_FALSE(falling->IsFallingInward());
}

TEST_F(TreeReliefTest, AnEmptyBallListIsNeverWonByPlay) {
    Start();
    // True because there is no ball to say otherwise. The win in play therefore needs more than
    // this answer, or an empty board would finish in its first frame.
    EXPECT_TRUE(game->AreAllBallsHome());
    RunFrames(50);
    labyrinth->TurnBy(1.0f);
    RunFrames(50);
    EXPECT_FALSE(game->IsFinished());
}

TEST_F(TreeReliefTest, AReactivationTakesTheBallsWhereTheyAreAsTheirStarts) {
    Set(*labyrinth, "Speed Damping Factor", "0.9");
    auto ball = AddBall("Ball", 1, 0.8f);
    Start();
    RunFrames(20);
    // Taken before the turn, which may not change it: this board has no wall that could carry the
    // ball along.
    const vec2 moved = ball->GetPositionAbsolute();
    labyrinth->TurnBy(0.4f);
    game->Deactivate();
    game->Activate();
    // The start is kept in the minigame's own frame, so the screen position has to be converted
    // before the two are compared.
    EXPECT_NEAR(ball->GetStartPosition().x, game->WorldToLocal(moved, false).x, 1e-3f);
    EXPECT_EQ(labyrinth->GetInitialRotation(), 0.4f);
    // Rolls the ball away from its new start, so the reset has something to undo.
    RunFrames(20);
    game->Reset();
    EXPECT_NEAR(ball->GetPositionAbsolute().x, moved.x, 1e-3f);
    EXPECT_NEAR(ball->GetPositionAbsolute().y, moved.y, 1e-3f);
    EXPECT_EQ(labyrinth->GetRotation(), 0.4f);
}

} // namespace
} // namespace TreeReliefTests
} // namespace Velto::Test

namespace Velto::Test {
namespace TreeReliefEditorTests {
namespace {

// Runs the same test in a play hierarchy and in an editor hierarchy. The stub renderer collects
// the debug lines, so what was drawn can be counted by colour and measured.
class TreeReliefOutlineTest : public GameKitByKind {
protected:
    void SetUp() override {
        CTreeReliefMGLabyrinth::StaticClassInfo();
        GameKitByKind::SetUp();
        renderer = std::make_shared<StubGfxRenderer>();
        core.renderer = renderer;
        game = Make<CTreeReliefMinigame>("Tilt");
        labyrinth = Make<CTreeReliefMGLabyrinth>("Labyrinth", game);
        labyrinth->SetWidth(400.0f);
        labyrinth->SetHeight(400.0f);
        // The creation step is called by hand and leaves the pivot in the middle, as the test
        // checks first. The position set after it is then the centre of the circles.
        labyrinth->OnCreated(false);
        labyrinth->SetPosition({300.0f, 250.0f});
        labyrinth->FindProperty("Number of walls", "")->SetText("1");
        labyrinth->FindProperty("Number of gaps", "")->SetText("1");
        game->FindProperty("Labyrinth", "")->SetText(FormatGuid(labyrinth->GetGuid()));
    }
    // Compares red, green and blue exactly and leaves out the alpha.
    std::size_t LinesOf(const color& colour) const {
        const auto same = [&](const auto& line) {
            return line.colour.r == colour.r && line.colour.g == colour.g && line.colour.b == colour.b;
        };
        return static_cast<std::size_t>(std::count_if(renderer->debugLines.begin(), renderer->debugLines.end(), same));
    }

    std::shared_ptr<StubGfxRenderer> renderer;
    std::shared_ptr<CTreeReliefMinigame> game;
    std::shared_ptr<CTreeReliefMGLabyrinth> labyrinth;
};

TEST_P(TreeReliefOutlineTest, TheEditorDrawsTheCirclesWallsAndGapsAndKeepsTheDesignersRotation) {
    EXPECT_TRUE(labyrinth->IsPivotInCenter()) << "a new labyrinth turns about its middle";
    const vec2 centre = labyrinth->GetPositionAbsolute();
    // The panel's render draws the children too.
    labyrinth->Render();
    // The designer's turn is the start the reset goes back to; a turn in play is not.
    labyrinth->SetRotation(0.5f);
    // The same call means two things: in the editor it is a designer's choice and becomes the
    // start, in play the start stays at 0. The lines were drawn before this turn, so the places
    // checked below are those of an unturned board.
    EXPECT_EQ(labyrinth->GetInitialRotation(), IsEditor() ? 0.5f : 0.0f);
    game->OnLoaded();
    EXPECT_FALSE(labyrinth->GetMinigame()) << "nothing is linked before the game runs, nor in the editor";
    // In play the outline must not be drawn at all, so the rest applies to the editor alone.
    if (!IsEditor()) {
        EXPECT_TRUE(renderer->debugLines.empty());
        return;
    }
    // Five circles (0 to 4 of the four rings) of 20 segments in green, one red line along the
    // wall's middle, the gap's four sides in blue.
    EXPECT_EQ(LinesOf({0.0f, 1.0f, 0.0f, 1.0f}), 5u * 20u);
    EXPECT_EQ(LinesOf({1.0f, 0.0f, 0.0f, 1.0f}), 1u);
    EXPECT_EQ(LinesOf({0.0f, 0.0f, 1.0f, 1.0f}), 4u);
    ASSERT_FALSE(renderer->debugLines.empty());
    // Green marks the circles, so the first such line belongs to the innermost one, and its
    // beginning shows where a circle is started.
    const auto& first = *std::find_if(renderer->debugLines.begin(), renderer->debugLines.end(),
                                      [](const auto& line) { return line.colour.g == 1.0f; });
    EXPECT_NEAR(first.from.x, centre.x + 100.0f, 1e-3f) << "the inner circle from its rightmost point";
    EXPECT_NEAR(first.from.y, centre.y, 1e-3f);
    const auto wall = std::find_if(renderer->debugLines.begin(), renderer->debugLines.end(),
                                   [](const auto& line) { return line.colour.r == 1.0f; });
    ASSERT_NE(wall, renderer->debugLines.end());
    // The wall sits straight below the centre, so its line keeps the centre's x and runs from 100
    // to 120, one corridor long.
    EXPECT_NEAR(wall->from.x, centre.x, 1e-3f);
    EXPECT_NEAR(wall->from.y, centre.y + 100.0f, 1e-3f) << "across the first ring's corridor";
    EXPECT_NEAR(wall->to.y, centre.y + 120.0f, 1e-3f);
}

// HierarchyKindName gives each run a readable name, so a failure shows which kind of hierarchy it
// came from.
INSTANTIATE_TEST_SUITE_P(Kinds, TreeReliefOutlineTest, ::testing::Values(HierarchyKind::Play, HierarchyKind::Editor),
                         HierarchyKindName);

} // namespace
} // namespace TreeReliefEditorTests
} // namespace Velto::Test
