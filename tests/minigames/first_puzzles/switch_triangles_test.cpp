// The switch-triangles board without the demo: neighbour lists, hit tests, the shuffle, the
// half-circle switch and its guards, the solved test's tolerances, and pieces that vanish.
#include "minigames/framework/minigame_fixture.h"

#include "core/random.h"
#include "hierarchy/hierarchy.h"
#include "minigames/first_puzzles/switch_triangles_minigame.h"
#include "minigames/first_puzzles/switch_triangles_piece.h"
#include "reflection/class_registration.h"

#include <cmath>
#include <numbers>

namespace Velto::Test {

VELTO_RTTI_CLASS(CTestMinigame, CBaseMinigame, "CTestMinigame", 0);

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kSqrt3 = 1.7320508075688772f;
// With side 100 a triangle is 86.6 high and its centroid lies a third of that, 28.9, above the
// base, so two centres across a shared edge are 57.7 apart.
constexpr float kSide = 100.0f;
// Centre to centre across a common edge.
const float kAcross = kSide * kSqrt3 / 3.0f;

using Piece = std::shared_ptr<CSwitchTrianglesPiece>;

float Distance(const vec2& a, const vec2& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Keeps one board per test and builds its pieces by hand, with no scene file. A test adds its
// pieces first and then calls Start, which sets the shuffle count and activates the board. From
// there it either calls the board directly or runs frames through the hierarchy, which also moves
// pieces in flight.
class SwitchTrianglesTest : public MinigameKit {
protected:
    void SetUp() override {
        CSwitchTrianglesMinigame::StaticClassInfo();
        CSwitchTrianglesPiece::StaticClassInfo();
        MinigameKit::SetUp();
        board = Make<CSwitchTrianglesMinigame>("Board");
        // The offset from the origin makes board-relative and absolute points differ, so a mix-up
        // of the two fails a test. At() repeats these two numbers and must change with them.
        board->SetPosition({300.0f, 200.0f});
        // The frame counts below rest on this one-second switch: 32 updates reach its middle, and
        // 70 are enough to end it.
        board->SetSwitchTime(1.0f);
    }

    // A piece centred at the board-relative point, pointing up or (turned by π) down.
    Piece AddPiece(const std::string& name, const vec2& centre, bool down, float side = kSide) {
        Piece piece = Make<CSwitchTrianglesPiece>(name, board);
        piece->SetWidth(side);
        // The height of an equilateral triangle: side 100 gives 86.6.
        piece->SetHeight(side * kSqrt3 / 2.0f);
        piece->OnLoaded();
        // The position is the centroid, not the middle of the bounding box: an upward piece
        // reaches 57.7 above it to the apex and 28.9 below it to the base.
        piece->SetPosition(centre);
        piece->SetRotation(down ? kPi : 0.0f);
        return piece;
    }
    // An upward triangle at the board's origin and the three downward ones across its edges.
    std::vector<Piece> SmallBoard() {
        // Tests use these by index: 0 Up, 1 Below, 2 Left, 3 Right. The y axis points down, so
        // Below is at (0, 57.7) and the side pieces are at (-50, -28.9) and (50, -28.9), each 57.7
        // from the centre. The names tell the starting places only; a piece keeps its name when it
        // is switched away.
        return {AddPiece("Up", {0.0f, 0.0f}, false), AddPiece("Below", {0.0f, kAcross}, true),
                AddPiece("Left", {-kAcross * kSqrt3 / 2.0f, -kAcross / 2.0f}, true),
                AddPiece("Right", {kAcross * kSqrt3 / 2.0f, -kAcross / 2.0f}, true)};
    }
    // Two rows of four: up, down, up, down / down, up, down, up, side 100.
    std::vector<Piece> StripBoard() {
        // Each piece borders the next one in its row. The rows meet only in columns 0 and 2, where
        // an upward piece stands base to base on a downward one; in columns 1 and 3 only the tips
        // touch, with the centres 115.5 apart.
        std::vector<Piece> pieces;
        const float rowHeight = kSide * kSqrt3 / 2.0f;
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 4; ++column) {
                const bool up = (row + column) % 2 == 0;
                // An upward centroid sits a third of the height above the base, a downward one two thirds.
                const float base = rowHeight * static_cast<float>(row + 1);
                // Row 0 has its base at 86.6, so upward centres lie at 57.7 and downward ones at
                // 28.9. Row 1 has its base at 173.2, which gives 144.3 and 115.5.
                const float y = up ? base - rowHeight / 3.0f : base - 2.0f * rowHeight / 3.0f;
                pieces.push_back(AddPiece("P" + std::to_string(row) + std::to_string(column),
                                          {kSide / 2.0f * static_cast<float>(column), y}, !up));
            }
        }
        return pieces;
    }
    vec2 At(const vec2& boardPoint) const { return {300.0f + boardPoint.x, 200.0f + boardPoint.y}; }
    void Start(std::int32_t shuffleSteps) {
        // The count has to be in place before the activation, since that is when the board
        // shuffles.
        board->SetShuffleSteps(shuffleSteps);
        board->Activate();
    }
    static std::vector<std::string> Names(const std::vector<Piece>& pieces) {
        std::vector<std::string> names;
        for (const Piece& piece : pieces)
            names.push_back(piece->GetName());
        return names;
    }
    // Every neighbour must list the piece in return, and the two centres must be about 57.7 apart.
    // The second check catches lists that agree with each other but no longer match where the
    // pieces stand.
    static void ExpectSymmetric(const std::vector<Piece>& pieces) {
        for (const Piece& piece : pieces) {
            for (const Piece& neighbour : piece->GetNeighbours()) {
                const std::vector<Piece> back = neighbour->GetNeighbours();
                EXPECT_NE(std::find(back.begin(), back.end(), piece), back.end())
                    << neighbour->GetName() << " lacks " << piece->GetName();
                EXPECT_NEAR(Distance(piece->GetPositionAbsolute(), neighbour->GetPositionAbsolute()), kAcross, 5.0f);
            }
        }
    }

    std::shared_ptr<CSwitchTrianglesMinigame> board;
};

TEST_F(SwitchTrianglesTest, NeighboursAreThePiecesAcrossAnEdgeWithinFiveUnits) {
    const std::vector<Piece> pieces = SmallBoard();
    Start(0);
    // Comparing vectors fixes the order of the list as well as its members.
    EXPECT_EQ(Names(pieces[0]->GetNeighbours()), (std::vector<std::string>{"Below", "Left", "Right"}));
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(Names(pieces[static_cast<std::size_t>(i)]->GetNeighbours()), (std::vector<std::string>{"Up"}));

    struct Case {
        float offset;
        bool adjacent;
    };
    // The offsets shift the probe along the line between the centres, to distances such as 57.7 +
    // 4.9 = 62.6, which is accepted, and 62.8, which is not. The negative ones check that a piece
    // too close is refused as well.
    for (const Case& c : {Case{4.9f, true}, Case{-4.9f, true}, Case{5.1f, false}, Case{-5.1f, false}}) {
        const Piece probe = AddPiece("Probe", {0.0f, kAcross + c.offset}, true);
        EXPECT_EQ(pieces[0]->IsAdjacent(*probe), c.adjacent) << c.offset;
        // Removed before the next pass, so that no more than one probe is on the board at a time.
        hierarchy->DeleteObject(probe);
    }
}

TEST_F(SwitchTrianglesTest, HitTestsAndNearestNeighbourFollowTheTriangles) {
    const std::vector<Piece> pieces = SmallBoard();
    Start(0);
    const float rowHeight = kSide * kSqrt3 / 2.0f;
    struct Case {
        const char* label;
        vec2 point;
        const char* piece;
        const char* neighbour;
    };
    // Some points are ties: the centre of Up is equally far from all three neighbours, and the
    // point below the apex equally far from Left and Right. The names expected there are the ones
    // that come first in the neighbour list.
    const Case cases[] = {
        {"the centre of the upward piece", {0.0f, 0.0f}, "Up", "Below"},
        {"near its base", {0.0f, rowHeight / 3.0f - 2.0f}, "Up", "Below"},
        {"near its left edge", {-20.0f, -5.0f}, "Up", "Left"},
        {"near its right edge", {20.0f, -5.0f}, "Up", "Right"},
        {"just below the apex", {0.0f, -2.0f * rowHeight / 3.0f + 3.0f}, "Up", "Left"},
        {"the centre of the lower piece", {0.0f, kAcross}, "Below", "Up"},
        {"outside every piece", {0.0f, -2.0f * rowHeight / 3.0f - 30.0f}, "", ""},
    };
    for (const Case& c : cases) {
        const Piece hit = board->PieceAt(At(c.point));
        EXPECT_EQ(hit ? hit->GetName() : "", c.piece) << c.label;
        if (!hit)
            continue;
        const Piece near = hit->NearestNeighbour(At(c.point));
        EXPECT_EQ(near ? near->GetName() : "", c.neighbour) << c.label;
    }
    // The lower-left corner of the upward piece touches the lower and the left piece: the one
    // whose centre is nearer the pointer wins.
    const vec2 corner{-kSide / 2.0f, rowHeight / 3.0f};
    // From (-44, 27.9) the centre of Below is 53.2 away and that of Left 57.1. Six units higher,
    // at (-44, 21.9), the distances are 56.8 and 51.1, and the answer changes.
    const vec2 towardsBelow{corner.x + 6.0f, corner.y - 1.0f};
    EXPECT_EQ(pieces[0]->NearestNeighbour(At(towardsBelow))->GetName(), "Below");
    const vec2 towardsLeft{corner.x + 6.0f, corner.y - 7.0f};
    EXPECT_EQ(pieces[0]->NearestNeighbour(At(towardsLeft))->GetName(), "Left");
    // Moving within the piece keeps the pair.
    board->MouseEnter(nullptr, At({0.0f, 10.0f}));
    // Taken alone, this point would give Left, as the table above shows, so a second selection
    // that still reads Below proves the pair was kept.
    board->MouseMoveOver(At({-20.0f, -5.0f}));
    ASSERT_TRUE(board->GetSecondSelected());
    EXPECT_EQ(board->GetFirstSelected()->GetName(), "Up");
    EXPECT_EQ(board->GetSecondSelected()->GetName(), "Below");
}

TEST_F(SwitchTrianglesTest, WithoutShuffleStepsTheBoardFinishesOnTheFirstUpdate) {
    SmallBoard();
    Start(0);
    // Activation alone does not finish a board that is already solved; the solved test takes
    // effect in the update.
    EXPECT_FALSE(board->IsFinished());
    board->Update(kFrameTime);
    EXPECT_TRUE(board->IsFinished());
}

TEST_F(SwitchTrianglesTest, ASwitchTurnsThePairAboutTheirMidpointAlongAHalfCircle) {
    const std::vector<Piece> pieces = SmallBoard();
    Start(0);
    board->SetShuffleSteps(0);
    const vec2 a0 = pieces[0]->GetPositionAbsolute();
    const vec2 b0 = pieces[1]->GetPositionAbsolute();
    const vec2 mid{(a0.x + b0.x) / 2.0f, (a0.y + b0.y) / 2.0f};
    // Not yet finished: keep the board from finishing while the flight is checked.
    board->MouseClick(0, At({0.0f, 10.0f}));
    ASSERT_TRUE(board->IsSwitching());
    for (int frame = 0; frame < 32; ++frame)
        hierarchy->Update(kFrameTime);
    // The centres start at (300, 200) and (300, 257.7), with the midpoint at (300, 228.9). Half
    // way through, the first piece is due at (328.9, 228.9) and the second at (271.1, 228.9).
    const vec2 a = pieces[0]->GetPositionAbsolute();
    const vec2 b = pieces[1]->GetPositionAbsolute();
    // Mirror images about the midpoint, a quarter turn off the line between the centres:
    // h = (0, d/2), s = (h.y, -h.x) = (d/2, 0), so the first piece is at mid + s.
    EXPECT_NEAR(a.x + b.x, 2.0f * mid.x, 0.01f);
    EXPECT_NEAR(a.y + b.y, 2.0f * mid.y, 0.01f);
    EXPECT_NEAR(a.x - mid.x, kAcross / 2.0f, 0.05f);
    EXPECT_NEAR(a.y, mid.y, 0.05f);
    for (int frame = 0; frame < 40; ++frame)
        hierarchy->Update(kFrameTime);
    EXPECT_FALSE(board->IsSwitching());
    EXPECT_NEAR(Distance(pieces[0]->GetPositionAbsolute(), b0), 0.0f, 0.01f);
    EXPECT_NEAR(Distance(pieces[1]->GetPositionAbsolute(), a0), 0.0f, 0.01f);
    // Both pieces turn by π in the same direction, and the angle is not wrapped: the second goes
    // from π to 2π, not back to 0.
    EXPECT_NEAR(pieces[0]->GetRotationAbsolute(), kPi, 1e-4f);
    EXPECT_NEAR(pieces[1]->GetRotationAbsolute(), 2.0f * kPi, 1e-4f);
    // The upward piece now sits below and has the lower piece's old neighbour list.
    EXPECT_EQ(Names(pieces[0]->GetNeighbours()), (std::vector<std::string>{"Below"}));
    EXPECT_EQ(Names(pieces[1]->GetNeighbours()), (std::vector<std::string>{"Left", "Right", "Up"}));
    EXPECT_FALSE(board->IsFinished());
}

TEST_F(SwitchTrianglesTest, AClickDuringASwitchIsIgnoredAndAResetWaitsForItsEnd) {
    const std::vector<Piece> pieces = SmallBoard();
    Start(0);
    board->MouseClick(0, At({0.0f, 10.0f}));
    ASSERT_TRUE(board->IsSwitching());
    hierarchy->Update(kFrameTime);
    const vec2 left = pieces[2]->GetPositionAbsolute();
    // Without a switch under way this point would pick Up and Left, so Left is the piece that must
    // stay where it is.
    board->MouseClick(0, At({-20.0f, -5.0f}));
    EXPECT_FALSE(pieces[2]->IsFlightActive());
    EXPECT_NEAR(Distance(pieces[2]->GetPositionAbsolute(), left), 0.0f, 1e-4f);
    board->SetShuffleSteps(0);
    board->Reset();
    EXPECT_TRUE(board->IsResetPending());
    // The loop stops as soon as the switch ends, and the limit of 70 keeps a switch that never
    // ends from hanging the test. The update after it leaves the board a frame without a switch in
    // which to carry out the reset.
    for (int frame = 0; frame < 70 && board->IsSwitching(); ++frame)
        hierarchy->Update(kFrameTime);
    hierarchy->Update(kFrameTime);
    EXPECT_FALSE(board->IsResetPending());
    // The reset arranged the board solved with no shuffle, so it finished.
    EXPECT_TRUE(board->IsSolved());
    EXPECT_TRUE(board->IsFinished());
}

TEST_F(SwitchTrianglesTest, TheSolvedTestAllowsFiveUnitsAndOneDegree) {
    const std::vector<Piece> pieces = SmallBoard();
    Start(0);
    const Piece& piece = pieces[1];
    const vec2 place = piece->GetPosition();
    struct Case {
        const char* label;
        vec2 offset;
        float turn;
        float savedRotation;
        bool solved;
    };
    const float degree = kPi / 180.0f;
    // Angles have to be compared across whole turns. A saved -0.2 degrees against a current 0.3 is
    // 0.5 apart and passes, although wrapping each to 0..360 first would give 359.8 and 0.3.
    const Case cases[] = {
        {"in place", {}, 0.0f, kPi, true},
        {"4.9 units off", {4.9f, 0.0f}, 0.0f, kPi, true},
        {"5.1 units off", {0.0f, 5.1f}, 0.0f, kPi, false},
        {"0.9 degrees off", {}, 0.9f * degree, kPi, true},
        {"1.5 degrees off", {}, 1.5f * degree, kPi, false},
        {"a full turn more", {}, 2.0f * kPi, kPi, true},
        {"two full turns less", {}, -4.0f * kPi, kPi, true},
        {"a saved rotation a full turn above", {}, 0.0f, 3.0f * kPi, true},
        {"a saved rotation below zero, 0.5 degrees across zero", {}, 0.3f * degree, -0.2f * degree, true},
        {"a saved rotation below zero, 1.5 degrees across zero", {}, 1.3f * degree, -0.2f * degree, false},
    };
    for (const Case& c : cases) {
        piece->SetSavedRotation(c.savedRotation);
        piece->SetPosition({place.x + c.offset.x, place.y + c.offset.y});
        piece->SetRotation(kPi + c.turn);
        // The rows with a saved rotation below zero give the turn as an absolute angle near zero,
        // not as an offset from the piece's own π.
        if (c.savedRotation < 0.0f)
            piece->SetRotation(c.turn);
        EXPECT_EQ(board->IsSolved(), c.solved) << c.label;
    }
}

TEST_F(SwitchTrianglesTest, RandomSwitchesKeepTheNeighbourListsSymmetric) {
    const std::vector<Piece> pieces = StripBoard();
    // Seeded ahead of the start, which draws the shuffle from this generator. That the board is
    // left unsolved holds for this seed and count; another pair could happen to bring the pieces
    // home.
    EngineSeedRand(7);
    Start(40);
    ExpectSymmetric(pieces);
    EXPECT_FALSE(board->IsSolved());
    // A fresh seed keeps the switches below the same however many numbers the shuffle has drawn.
    EngineSeedRand(11);
    for (int step = 0; step < 30; ++step) {
        const Piece& p = pieces[static_cast<std::size_t>(EngineRand() % 8)];
        const std::vector<Piece> neighbours = p->GetNeighbours();
        ASSERT_FALSE(neighbours.empty()) << p->GetName();
        // With false as the last argument the switch is complete on return: no frame is run before
        // positions and lists are checked.
        board->SwitchPieces(p, neighbours[static_cast<std::size_t>(EngineRand()) % neighbours.size()], false);
        ExpectSymmetric(pieces);
    }
    board->ArrangeSolved();
    EXPECT_TRUE(board->IsSolved());
}

TEST_F(SwitchTrianglesTest, APieceDeletedFromTheBoardIsDroppedFromEveryList) {
    std::vector<Piece> pieces = SmallBoard();
    EngineSeedRand(3);
    Start(5);
    hierarchy->DeleteObject(pieces[1]);
    // The test's own pointer has to go too, or it would keep the deleted piece alive and the board
    // would never meet an expired one.
    pieces[1].reset();
    board->MouseEnter(nullptr, At({0.0f, 10.0f}));
    board->MouseClick(0, At({0.0f, 10.0f}));
    // Lets a switch started by the click end, so that the reset below is not held back.
    for (int frame = 0; frame < 70; ++frame)
        hierarchy->Update(kFrameTime);
    board->IsSolved();
    board->Reset();
    EXPECT_EQ(board->GetPieces().size(), 3u);
    for (const Piece& piece : board->GetPieces())
        for (const Piece& neighbour : piece->GetNeighbours())
            EXPECT_NE(neighbour->GetName(), "Below");
}

TEST_F(SwitchTrianglesTest, ABoardWhosePiecesAreAllGoneIsNotSolved) {
    std::vector<Piece> pieces = SmallBoard();
    Start(5);
    // By reference, so that reset() empties the vector's own pointers and not copies of them.
    for (Piece& piece : pieces) {
        hierarchy->DeleteObject(piece);
        piece.reset();
    }
    EXPECT_TRUE(board->GetPieces().empty());
    EXPECT_FALSE(board->IsSolved());
    board->Update(kFrameTime);
    EXPECT_FALSE(board->IsFinished());
}

// Unlike a board that has lost its pieces, one that never had any counts as solved. The ten
// shuffle steps must also cope with having nothing to pick from.
TEST_F(SwitchTrianglesTest, ABoardWithoutPiecesFinishesOnItsFirstUpdate) {
    Start(10);
    board->Update(kFrameTime);
    EXPECT_TRUE(board->IsFinished());
}

// Found by fuzzing the puzzle scenes: a stored count of 200000 made the board lay itself out
// for seconds (2e9 held it for hours). The demo's eight pieces use at most 800 steps, each of
// two draws.
TEST_F(SwitchTrianglesTest, AStoredShuffleCountIsCutToWhatTheBoardCanUse) {
    ASSERT_TRUE(LoadSceneFixture(*hierarchy, "fuzz/puzzle_scene/switch_triangles_shuffle_steps.kyvemap"));
    const std::shared_ptr<CSwitchTrianglesMinigame> loaded = FindFirstOf<CSwitchTrianglesMinigame>(hierarchy->GetRoot());
    ASSERT_TRUE(loaded);
    // Checks that the scene really carries the large count: a stored 800 would give the same
    // number of draws with no cut at all.
    ASSERT_EQ(loaded->FindProperty("Shuffle Steps", "")->GetText(), "200000");
    // Seeded after the load and right before the activation, so that only the draws made by the
    // start are counted. The same seed is passed to DrawsSinceSeed.
    EngineSeedRand(5);
    loaded->Activate();
    ASSERT_TRUE(loaded->IsActive());
    ASSERT_EQ(loaded->GetPieces().size(), 8u);
    // 800 steps of two draws make 1600; the stored count, uncut, would make 400000.
    EXPECT_EQ(DrawsSinceSeed(5, 4000), 2 * 800);
}

} // namespace
} // namespace Velto::Test
