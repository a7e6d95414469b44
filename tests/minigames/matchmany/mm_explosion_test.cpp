// The board's blasts: which cells each shape takes and in what order, the delays growing with
// the distance from the centre, chains of explosives, the nearest object to a point, and the
// shake of the board's physics object.
#include "matchmany_fixture.h"

#include "core/random.h"
#include "game/effects/physics_2d.h"
#include "reflection/class_registration.h"

#include <cmath>
#include <limits>

namespace Velto::Test {
namespace {

// Records blasts and compares them with expected cells, order and delays. Probe objects fill the
// board, and each adds its cell and delay to one shared list when its destruction is asked for, so
// the list follows the order of the calls. Explosives are not probes and therefore never appear in
// it, even when a blast reaches them. A test lays the board from text rows, which also empties the
// list, then sets off a blast and reads the list; a second blast on the same board needs the list
// cleared by hand.
struct Hit {
    int column;
    int row;
    float delay;
};
// Kept outside the fixture because the probes on the tiles are created by the board and have no
// link to the test object.
std::vector<Hit> hits;

// "CMMBlastProbe": notes every destruction asked of it, with its cell and delay.
class CMMBlastProbe final : public CMMObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    // The note is made before the base class acts, so a request to an object already counting down
    // is listed too. A probe without a tile is listed at -1, -1.
    void StartDestruction(float delay) override {
        const auto tile = GetTile();
        hits.push_back({tile ? tile->GetGridColumn() : -1, tile ? tile->GetGridRow() : -1, delay});
        // The base call starts the real countdown, which the tests read afterwards as state and
        // timer.
        CMMObject::StartDestruction(delay);
    }
};

VELTO_RTTI_CLASS_INLINE(CMMBlastProbe, CMMObject, "CMMBlastProbe", 0);

// Delays are the distance in board units times 0.001, so one tile away means 0.025.
constexpr float kTile = 25.0f;

// Writes the hits as "column,row" in call order, separated by spaces; an empty list gives an empty
// string. Delays are left out and checked separately.
std::string Cells(const std::vector<Hit>& list) {
    std::string text;
    for (const Hit& hit : list)
        text += (text.empty() ? "" : " ") + std::to_string(hit.column) + "," + std::to_string(hit.row);
    return text;
}

class MatchManyExplosionTest : public MatchManyKit {
protected:
    void SetUp() override {
        // The kit's own list of classes does not include the probe, so its registration is checked
        // here before the kit sets up.
        ASSERT_TRUE(CMMBlastProbe::StaticClassInfo());
        MatchManyKit::SetUp();
        // The list outlives each test, so leftovers from an earlier one are dropped.
        hits.clear();
    }
    // Probes everywhere, 'X' an explosive of the type, '.' a tile without an object.
    void Board(const std::vector<std::string>& rows, std::int32_t explosiveType = kExplosionCross) {
        // The first row sets the width, so there must be at least one row, and all should be
        // equally long.
        NewBoard(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()), kTile);
        probe = MakeTemplate<CMMBlastProbe>("Probe", "probe.png");
        bomb = MakeTemplate<CMMExplosiveItem>("Bomb", "bomb.png");
        // Must come before Lay, since the tiles get their own objects from the template while
        // loading.
        bomb->SetExplosionType(explosiveType);
        Lay(rows, {{'P', probe}, {'X', bomb}});
        // Whatever was noted while the board was laid does not belong to the blast under test.
        hits.clear();
    }
    // Column first, like the hit list and unlike the kit's Tile(). Gives null for an empty tile.
    std::shared_ptr<CMMObject> At(int column, int row) const {
        const auto tile = board->TileAt(column, row);
        return tile ? tile->GetCurrentGem() : nullptr;
    }
    static std::vector<std::string> Full(int columns, int rows) {
        return std::vector<std::string>(static_cast<std::size_t>(rows), std::string(static_cast<std::size_t>(columns), 'P'));
    }

    std::shared_ptr<CMMBlastProbe> probe;
    std::shared_ptr<CMMExplosiveItem> bomb;
};

TEST_F(MatchManyExplosionTest, EachShapeTakesItsCellsInItsOrderWithDelaysFromTheDistance) {
    struct Case {
        const char* what;
        std::int32_t type;
        int size;
        int column, row;
        const char* cells;
    };
    // Size counts the cells on each side of the centre, for rectangles only. Size 2 at 4,4 reaches
    // columns and rows 2 to 6, of which 2 to 4 exist on a board of five. The cross ignores its
    // size of 3: it takes row 2 without the centre, then column 1 without it, and 1,2 last.
    const Case cases[] = {
        {"RECTANGLE 0: the centre only", kExplosionRectangle, 0, 2, 2, "2,2"},
        {"RECTANGLE 1: columns outside, rows inside", kExplosionRectangle, 1, 2, 2,
         "1,1 1,2 1,3 2,1 2,2 2,3 3,1 3,2 3,3"},
        {"RECTANGLE 1 clipped at a corner", kExplosionRectangle, 1, 0, 0, "0,0 0,1 1,0 1,1"},
        {"RECTANGLE 2 clipped at the far corner", kExplosionRectangle, 2, 4, 4, "2,2 2,3 2,4 3,2 3,3 3,4 4,2 4,3 4,4"},
        {"RECTANGLE of a negative size: nothing", kExplosionRectangle, -1, 2, 2, ""},
        {"CROSS: the row, the column, then the centre", kExplosionCross, 3, 1, 2,
         "0,2 2,2 3,2 4,2 1,0 1,1 1,3 1,4 1,2"},
        {"HORIZONTAL takes the column, size aside", kExplosionHorizontal, 0, 1, 2, "1,0 1,1 1,2 1,3 1,4"},
        {"VERTICAL takes the row, size aside", kExplosionVertical, 4, 1, 2, "0,2 1,2 2,2 3,2 4,2"},
        {"any other type: the centre", 7, 1, 3, 1, "3,1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Laid afresh for each case, so no object is still counting down from the blast before.
        Board(Full(5, 5));
        board->Explode(c.type, At(c.column, c.row), c.size, false);
        EXPECT_EQ(Cells(hits), c.cells);
        for (const Hit& hit : hits) {
            // The distance is a straight line: from 2,2 the cell 1,1 is about 1.414 tiles away and
            // gets 0.0354, later than the 0.025 of a direct neighbour.
            const float dc = static_cast<float>(hit.column - c.column), dr = static_cast<float>(hit.row - c.row);
            EXPECT_NEAR(hit.delay, std::sqrt(dc * dc + dr * dr) * kTile * 0.001f, 1e-6f) << hit.column << "," << hit.row;
            // Even the centre, with a delay of 0, only enters the countdown; no object goes within
            // the call itself.
            EXPECT_EQ(At(hit.column, hit.row)->GetState(), CMMObject::kCountdown);
        }
    }

    // Empty tiles add nothing; a centre on no cell blasts nothing.
    Board({"P.P", "PPP", ".PP"});
    // The cross would also take 1,0, but that tile is empty and is passed over without a gap in
    // the order.
    board->Explode(kExplosionCross, At(1, 1), 0, false);
    EXPECT_EQ(Cells(hits), "0,1 2,1 1,2 1,1");
    hits.clear();
    board->Explode(kExplosionRectangle, probe, 1, false);
    board->Explode(kExplosionRectangle, nullptr, 1, false);
    EXPECT_TRUE(hits.empty()) << "a template stands on no tile";
}

TEST_F(MatchManyExplosionTest, AnExplosiveInTheCornerOfAFullBoardTakesItsRowAndColumnByDistance) {
    std::vector<std::string> rows = Full(30, 15);
    rows[0][0] = 'X';
    Board(rows);
    const auto explosive = DynamicCast<CMMExplosiveItem>(At(0, 0));
    ASSERT_TRUE(explosive);
    EXPECT_EQ(explosive->GetExplosionType(), kExplosionCross) << "a new explosive is a cross";
    explosive->StartDestruction(0.5f);
    ASSERT_EQ(hits.size(), 29u + 14u) << "every other object of its row and column, itself excluded";
    for (std::size_t k = 0; k < hits.size(); ++k) {
        const bool inRow = k < 29;
        SCOPED_TRACE(k);
        // The first 29 hits are row 0, columns 1 to 29; the next 14 are column 0, so hit 29 is row
        // 1 and hit 42 is row 14.
        EXPECT_EQ(hits[k].row, inRow ? 0 : static_cast<int>(k) - 28);
        EXPECT_EQ(hits[k].column, inRow ? static_cast<int>(k) + 1 : 0);
        // Hit 0 has nothing before it, and hit 29 starts the column one tile from the centre,
        // right after the row's farthest cell, so neither can be later than its predecessor.
        if (k != 0 && k != 29)
            EXPECT_GT(hits[k].delay, hits[k - 1].delay) << "further is later";
    }
    // 29 tiles give 0.725. The explosive's own 0.5 is not added to the delays of the objects it
    // hits.
    EXPECT_NEAR(hits[28].delay, 29 * kTile * 0.001f, 1e-5f);
    EXPECT_EQ(explosive->GetState(), CMMObject::kCountdown);
    EXPECT_NEAR(explosive->GetTimer(), 0.5f, 1e-6f) << "the blast goes now, the explosive after its own delay";
    EXPECT_EQ(At(1, 1)->GetState(), CMMObject::kResting);
    // A depth of 1 means that no blast ran inside another.
    EXPECT_EQ(board->GetPeakBlastDepth(), 1u);
}

// Found by fuzzing the puzzle scenes: a stored "Explosion size" of 2147483647 overflowed the
// rectangle's far side, and 2e9 walked 1.6e19 cells before the click returned. The rectangle
// is clipped to the board first; a size below zero still takes nothing.
TEST_F(MatchManyExplosionTest, ARectangleOfAnySizeIsClippedToTheBoard) {
    // The stored scene only supplies the type and the extreme size; the blast itself runs on a
    // board laid below.
    ASSERT_TRUE(LoadSceneFixture(*hierarchy, "fuzz/puzzle_scene/match_many_explosion_size.kyvemap"));
    const auto stored = DynamicCast<CMMExplosiveItem>(hierarchy->GetRoot()->FindChild("Square bomb"));
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->GetExplosionSize(), std::numeric_limits<std::int32_t>::max());
    std::vector<std::string> rows = Full(5, 4);
    rows[3][1] = 'X';
    Board(rows, stored->GetExplosionType());
    const auto explosive = DynamicCast<CMMExplosiveItem>(At(1, 3));
    ASSERT_TRUE(explosive);
    // The type came through the template, but the size is set on the placed explosive itself,
    // before it is started.
    explosive->SetExplosionSize(stored->GetExplosionSize());
    explosive->StartDestruction(0.0f);
    EXPECT_EQ(hits.size(), 19u) << "every other object of the board";
    // Eleven characters are exactly the first three cells, enough to show that the rows run inside
    // the columns.
    EXPECT_EQ(Cells(hits).substr(0, 11), "0,0 0,1 0,2") << "column by column, as a small rectangle";

    struct Case {
        std::int32_t size;
        std::size_t hits;
    };
    // A direct call takes the centre as well, so a huge size hits all 5 * 4 = 20 objects, against
    // 19 when the explosive itself was the centre. The smallest values must not turn positive when
    // negated or added.
    for (const Case& c : {Case{2000000000, 20}, Case{std::numeric_limits<std::int32_t>::max(), 20},
                          Case{std::numeric_limits<std::int32_t>::min(), 0}, Case{-2000000000, 0}}) {
        SCOPED_TRACE(c.size);
        Board(Full(5, 4));
        board->Explode(kExplosionRectangle, At(4, 0), c.size, false);
        EXPECT_EQ(hits.size(), c.hits);
        // The power explosion's blast at a point takes its own stored size the same way.
        Board(Full(5, 4));
        // Column 0, row 3 is the corner opposite the 4,0 used above, so the clipping is tried from
        // both sides.
        const vec2 corner = board->TileAt(0, 3)->GetPositionAbsolute();
        board->ExplodeAtPoint(kExplosionRectangle, corner.x, corner.y, c.size);
        EXPECT_EQ(hits.size(), c.hits);
    }
}

TEST_F(MatchManyExplosionTest, TwoExplosivesSideBySideEachGoOffOnceTheInnerBlastFirst) {
    Board({"PPPPP", "PPPPP", "PXXPP", "PPPPP", "PPPPP"});
    const auto first = DynamicCast<CMMExplosiveItem>(At(1, 2));
    const auto second = DynamicCast<CMMExplosiveItem>(At(2, 2));
    // The first cross takes 0,2 and then reaches the second explosive, which at once adds 0,2 3,2
    // 4,2 and its column 2. Only then does the first continue with 3,2 4,2 and column 1, so three
    // cells are listed twice.
    first->StartDestruction(0.0f);
    // The first's row reaches the second, whose whole blast runs before the first goes on.
    EXPECT_EQ(Cells(hits), "0,2 0,2 3,2 4,2 2,0 2,1 2,3 2,4 3,2 4,2 1,0 1,1 1,3 1,4");
    // The second blast's row contains the first explosive again. Its exploded mark is what keeps
    // the two from setting each other off without end.
    EXPECT_TRUE(first->HasExploded());
    EXPECT_TRUE(second->HasExploded());
    EXPECT_EQ(board->GetPeakBlastDepth(), 2u);
    // A cell reached twice keeps the first delay: the first's, one tile away.
    EXPECT_NEAR(At(0, 2)->GetTimer(), kTile * 0.001f, 1e-6f);
    // The second explosive stands one tile from the first, hence 0.025. Its own blast would have
    // given 0,2 a delay of 0.05, but that request came later.
    EXPECT_NEAR(second->GetTimer(), kTile * 0.001f, 1e-6f);

    // Started again, neither blasts again.
    hits.clear();
    first->StartDestruction(0.0f);
    second->StartDestruction(0.0f);
    EXPECT_TRUE(hits.empty());
}

TEST_F(MatchManyExplosionTest, AnExplosivesShieldBreaksWithItsDelayAndOffABoardNothingBlasts) {
    // Laid by hand and not with Board(), because the shield template has to be on the tile before
    // loading.
    NewBoard(3, 1, kTile);
    probe = MakeTemplate<CMMBlastProbe>("Probe", "probe.png");
    bomb = MakeTemplate<CMMExplosiveItem>("Bomb", "bomb.png");
    const auto shield = MakeTemplate<CMMShield>("Shield", "shield.png");
    Tile(0, 1)->SetShieldTemplate(shield);
    Lay({"PXP"}, {{'P', probe}, {'X', bomb}});
    hits.clear();
    const auto cover = Tile(0, 1)->GetCurrentShield();
    ASSERT_TRUE(cover);
    const auto effect = Make<CParticleEffect2D>("Sparks", board);
    // Far from the explosive's tile, so an effect moved to the blast would be noticed.
    effect->SetPosition({400.0f, 300.0f});
    SetGuidProperty(At(1, 0), "Explosion particle effect", effect);
    At(1, 0)->StartDestruction(0.3f);
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_FLOAT_EQ(effect->GetPosition().x, 400.0f) << "where it stands";
    // The shield on the explosive's own tile gets the explosive's delay of 0.3, not one measured
    // by distance.
    EXPECT_EQ(cover->GetState(), CMMObject::kCountdown);
    EXPECT_NEAR(cover->GetTimer(), 0.3f, 1e-6f);
    // With a single row, the column part of the cross holds only the centre, which leaves the two
    // neighbours.
    EXPECT_EQ(Cells(hits), "0,0 2,0");

    // An explosive outside any board: the base countdown only.
    const auto loose = Make<CMMExplosiveItem>("Loose");
    // Without a tile or board it must not count as exploded, and the hit count below stays at the
    // two from before.
    loose->StartDestruction(0.2f);
    EXPECT_EQ(loose->GetState(), CMMObject::kCountdown);
    EXPECT_FALSE(loose->HasExploded());
    EXPECT_EQ(hits.size(), 2u);
}

TEST_F(MatchManyExplosionTest, APointBlastCentresOnTheNearestObjectTheFirstOfEquals) {
    Board({"PPP", "P.P", "PPP"});
    vec2 found;
    // The empty centre tile is passed over; (0,1) and (1,0) are as near as (1,2) and (2,1),
    // and (1,0) comes first in the rows' order.
    const vec2 centre = board->TileAt(1, 1)->GetPositionAbsolute();
    ASSERT_TRUE(board->FindNearestObjectPosition(centre, found));
    EXPECT_EQ(found.x, At(1, 0)->GetPositionAbsolute().x) << "the object's position, not its tile's";
    EXPECT_EQ(found.y, At(1, 0)->GetPositionAbsolute().y);
    // A rectangle of size 0 takes its centre only, so the single hit names the object that was
    // chosen.
    board->ExplodeAtPoint(kExplosionRectangle, centre.x, centre.y, 0);
    EXPECT_EQ(Cells(hits), "1,0") << "the centre object goes too";

    hits.clear();
    const vec2 corner = board->TileAt(2, 2)->GetPositionAbsolute();
    // The point lies 100 units beside the last column, outside the board. The nearest object is
    // still 2,2, so the vertical shape takes row 2.
    board->ExplodeAtPoint(kExplosionVertical, corner.x + 100.0f, corner.y + 3.0f, 0);
    EXPECT_EQ(Cells(hits), "0,2 1,2 2,2");

    // No object left: no position and no blast.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (const auto tile = board->TileAt(c, r))
                tile->ClearTile();
    // Clears the list in case emptying the tiles added to it. The position found earlier is still
    // in the variable, so the return value alone tells that nothing was found.
    hits.clear();
    EXPECT_FALSE(board->FindNearestObjectPosition(centre, found));
    board->ExplodeAtPoint(kExplosionRectangle, centre.x, centre.y, 3);
    EXPECT_TRUE(hits.empty());
}

TEST_F(MatchManyExplosionTest, AShakePushesTheBoardsOwnPhysicsObjectByTheStrength) {
    Board(Full(2, 2));
    // No physics object exists yet, so this shake has nothing to push and must simply return.
    board->Shake(100.0f);
    // A subclass is not the board's physics object; only the exact class is.
    const auto other = Make<CMMBlastProbe>("Not physics", board);
    const auto physics = Make<CPhysicsObject2D>("Physics", board);
    const auto body = Make<CPhysicsBodyPoint2D>("body", physics);
    physics->SetBody(body);
    // The same seed is set again after the shake, so the test can repeat the draw and work out the
    // same angle. This holds only while the angle is the first number that Shake draws.
    EngineSeedRand(7);
    board->Shake(100.0f);
    EngineSeedRand(7);
    const float angle = 6.2831855f * RandomUnitFloat();
    // Exactly one force: the shake made before the body existed left nothing behind.
    ASSERT_EQ(body->GetOneShotForces().size(), 1u);
    EXPECT_NEAR(body->GetOneShotForces()[0].x, 100.0f * std::cos(angle), 1e-3f);
    EXPECT_NEAR(body->GetOneShotForces()[0].y, 100.0f * std::sin(angle), 1e-3f);
    board->Shake(40.0f);
    // The angle of this shake is not recomputed, so only the length of the force is compared with
    // the strength.
    const vec2 second = body->GetOneShotForces().back();
    EXPECT_NEAR(std::sqrt(second.x * second.x + second.y * second.y), 40.0f, 1e-3f);
    (void)other;
}

} // namespace
} // namespace Velto::Test
