// The jigsaw without the demo: the in-place test with its tolerance, rotation window and
// occupied spots; the quarter-turn snap; drops that snap, stay, step out of closed areas and
// keep above the bottom band; the home strips; picking, turning and switching by clicks;
// locking, decoys, the auto-solve and the win check; the grab offset's glide, "Save State",
// and a half-solved puzzle saved and loaded that still answers through its saved connections.
#include "minigames/framework/minigame_fixture.h"

#include "core/value_text.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "minigames/pack_a/jigsaw_minigame.h"
#include "reflection/field_property.h"
#include "reflection/function.h"
#include "widgets/widget.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// Half pi as a float. Several tests compare rotations with EXPECT_EQ, so this has to be the very
// value the game snaps to and not one close to it.
constexpr float kQuarter = 1.5707964f;

// Fixture for a puzzle whose pieces are children of one widget. A test makes pieces on their
// solutions, activates the game, then moves pieces away, because a piece lying in place is not
// picked up. Drag and Click send the input, and the event log shows in which order the game
// answered.
class JigsawTest : public MinigameKit {
protected:
    void SetUp() override {
        CJigsawMinigame::StaticClassInfo();
        CJigsawMGPiece::StaticClassInfo();
        MinigameKit::SetUp();
        game = Make<CJigsawMinigame>("Jigsaw");
        blocks = Make<CWidget>("Blocks", game);
        // The game finds the parent of its pieces through this GUID, so a test that makes another
        // game has to write it again.
        Set(game, "Blocks", FormatGuid(blocks->GetGuid()));
        // Pieces stay where the test puts them. The test of the home strips turns this on.
        Set(game, "Randomize pieces", "0");
        // The log holds just the events connected here and each piece's own placement event, so a
        // test can compare it whole, order included.
        for (const char* event : {"OnFinished", "OnBlockRotated", "OnBlockLaidDownRight", "OnBlockLaidDownWrong"})
            LogEvent(game, event);
    }
    // Looks in the unnamed property group. A field in a named group, such as "Saved State", needs
    // its own lookup.
    void Set(const std::shared_ptr<CHierarchyObject>& object, const char* field, const std::string& text) {
        const auto property = object->FindProperty(field, "");
        ASSERT_TRUE(property) << field;
        ASSERT_TRUE(property->SetText(text)) << field;
    }
    // A 40 x 40 piece whose solution is where it is made.
    std::shared_ptr<CJigsawMGPiece> Piece(const std::string& name, vec2 at, float rotation = 0.0f) {
        auto piece = Make<CJigsawMGPiece>(name, blocks);
        piece->SetWidth(40.0f);
        piece->SetHeight(40.0f);
        piece->SetPosition(at);
        // The solution is written as well as the current place, so moving the piece afterwards
        // leaves the target where it was.
        piece->SetSavedPosition(at);
        piece->SetSavedRotation(rotation);
        piece->SetRotation(rotation);
        // The log line carries no piece name, so a test with several pieces empties the log
        // between drops to tell them apart.
        LogEvent(piece, "OnCorrectPlacement");
        return piece;
    }
    // The position is the upper left corner: an area at x 390 with a width of 200 covers 390 to
    // 590.
    std::shared_ptr<CWidget> Area(const std::string& name, vec2 at, float w, float h,
                                  const std::shared_ptr<CHierarchyObject>& parent = nullptr) {
        auto area = Make<CWidget>(name, parent);
        area->SetPosition(at);
        area->SetWidth(w);
        area->SetHeight(h);
        return area;
    }
    int Count(const GameKitLog& entries, const std::string& line) {
        return static_cast<int>(std::count(entries.begin(), entries.end(), line));
    }
    static SDragGestureEventInfo Gesture(vec2 at) {
        SDragGestureEventInfo info;
        info.position = at;
        return info;
    }
    // A drag through the widget's gesture handlers, so the start hook's connections answer.
    void Drag(const std::shared_ptr<CMinigameObject>& piece, vec2 to) {
        // The drag begins at the piece's own position with no offset, so the piece ends exactly
        // where the pointer does unless the drop rules move it.
        SDragGestureEventInfo info = Gesture(piece->GetPositionAbsolute());
        piece->HandleDragStart(info);
        info = Gesture(to);
        piece->HandleDragUpdate(info);
        piece->HandleDragEnd(info);
    }
    void Click(const std::shared_ptr<CMinigameObject>& piece) { piece->MouseClick(0, piece->GetPositionAbsolute()); }
    // Positions are compared as text with three decimals. That forgives tiny float differences and
    // prints both points when a check fails.
    static std::string P(const vec2& v) {
        char text[64];
        std::snprintf(text, sizeof text, "%.3f,%.3f", v.x, v.y);
        return text;
    }

    std::shared_ptr<CJigsawMinigame> game;
    std::shared_ptr<CWidget> blocks;
};

TEST_F(JigsawTest, InPlaceTakesTheToleranceOrOneUnitAndARotationWindowOfOneDegree) {
    auto piece = Piece("A", {200.0f, 200.0f}, kQuarter);
    game->Activate();
    struct Case {
        const char* name;
        vec2 offset;
        float rotation;
        bool exact;
        bool expected;
    };
    const float degree = 3.1415927f / 180.0f;
    // Both limits include their end. The offset (9, 12) is 15 long and passes, 15.1 fails; in the
    // exact test 1 passes and 1.5 fails. Whole turns are taken off before the rotation is judged,
    // so one turn more or three less change nothing.
    const Case cases[] = {
        {"on the spot", {0, 0}, kQuarter, true, true},
        {"15 away, tolerance", {9, 12}, kQuarter, false, true},
        {"15.1 away, tolerance", {15.1f, 0}, kQuarter, false, false},
        {"1 away, exact", {1, 0}, kQuarter, true, true},
        {"1.5 away, exact", {1.5f, 0}, kQuarter, true, false},
        {"a whole turn more", {0, 0}, kQuarter + 6.2831855f, true, true},
        {"three turns less", {0, 0}, kQuarter - 3 * 6.2831855f, false, true},
        {"0.9 degree off", {0, 0}, kQuarter + 0.9f * degree, true, true},
        {"1.1 degree off", {0, 0}, kQuarter - 1.1f * degree, true, false},
        {"a quarter off", {0, 0}, 0.0f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        piece->SetPosition({200.0f + c.offset.x, 200.0f + c.offset.y});
        piece->SetRotation(c.rotation);
        // The second argument picks the limit of one unit instead of the tolerance, the third asks
        // whether another piece holds the spot.
        EXPECT_EQ(game->IsPieceInPlace(piece, c.exact, true), c.expected);
    }
    EXPECT_FALSE(game->IsPieceInPlace(nullptr, false, false));

    // Across a full turn: saved near 2π, the piece near 0.
    piece->SetSavedRotation(6.2831855f - 0.5f * degree);
    piece->SetPosition({200.0f, 200.0f});
    piece->SetRotation(0.4f * degree);
    // The plain difference of the two rotations is 359.1 degrees; measured across the full turn it
    // is 0.9, inside the window.
    EXPECT_TRUE(game->IsPieceInPlace(piece, true, true));
}

TEST_F(JigsawTest, ASpotHeldByAnotherPlacedPieceIsRefused) {
    auto first = Piece("First", {300.0f, 300.0f});
    auto second = Piece("Second", {300.0f, 300.0f});
    game->Activate();
    // Five units off is well within the tolerance, so a refusal can come just from the first
    // piece.
    second->SetPosition({305.0f, 300.0f});
    EXPECT_FALSE(game->IsPieceInPlace(second, false, true)) << "the first lies on the spot";
    EXPECT_TRUE(game->IsPieceInPlace(second, false, false)) << "without the occupancy test";
    first->SetPosition({600.0f, 300.0f});
    EXPECT_TRUE(game->IsPieceInPlace(second, false, true));
    first->SetPosition({300.0f, 300.0f});
    // A piece holds a spot when it would count as placed there, rotation included. Turned by a
    // quarter it does not, even with its position exactly right.
    first->SetRotation(kQuarter);
    EXPECT_TRUE(game->IsPieceInPlace(second, false, true)) << "a piece lying there turned does not hold it";
}

TEST_F(JigsawTest, TheRotateEndSnapsToTheNearestQuarterTurnInFloat) {
    struct Case {
        float in;
        float out;
    };
    // The angle is divided by a quarter turn, rounded to the nearest whole, and full turns are
    // dropped with the sign kept. 2.4 is 1.53 quarters and gives 2; -5 is -3.18 and gives -3; 7 is
    // 4.46, rounded to 4, a full turn and so 0. Not-a-number and an angle too large to count in
    // quarters give 0.
    const Case cases[] = {{-0.7f, 0.0f},  {0.7f, 0.0f},         {2.4f, 2 * kQuarter}, {-2.4f, -2 * kQuarter},
                          {7.0f, 0.0f},   {0.0f, 0.0f},         {0.8f, kQuarter},     {-5.0f, -3 * kQuarter},
                          {6.0f, 0.0f},   {std::nanf(""), 0.0f}, {1e20f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        // An exact comparison, which still takes 0 and -0 as equal, so a small negative angle may
        // round to either.
        EXPECT_EQ(CJigsawMinigame::SnapToQuarterTurn(c.in), c.out);
    }
    // 2 x the quarter in float, as the engine multiplies it.
    EXPECT_EQ(CJigsawMinigame::SnapToQuarterTurn(2.4f), static_cast<float>(2) * 1.5707964f);

    Set(game, "Blocks rotation enabled", "1");
    auto piece = Piece("A", {100.0f, 100.0f});
    game->Activate();
    // Moved off its solution, or the rotate start would pick up nothing.
    piece->SetPosition({400.0f, 400.0f});
    SRotationGestureEventInfo rotate;
    piece->HandleRotateStart(rotate);
    ASSERT_EQ(game->GetHoldPiece(), piece) << "the rotate start picks it up";
    piece->SetRotation(2.4f);
    piece->HandleRotateEnd(rotate);
    EXPECT_EQ(piece->GetRotation(), 2 * kQuarter);
}

TEST_F(JigsawTest, ADropWithinTheToleranceSnapsLocksAndFiresRightAndOneFurtherStays) {
    auto piece = Piece("A", {200.0f, 200.0f});
    auto other = Piece("B", {500.0f, 200.0f});
    game->Activate();
    // Both pieces leave their solutions first; lying in place they could not be dragged.
    piece->SetPosition({100.0f, 500.0f});
    other->SetPosition({100.0f, 600.0f});
    TakeLog();

    // 15.1 from its solution at x 500, just past the tolerance.
    Drag(other, {515.1f, 200.0f});
    EXPECT_EQ(P(other->GetPositionAbsolute()), P({515.1f, 200.0f})) << "it stays where it was dropped";
    EXPECT_TRUE(other->GetExpectDrag());
    EXPECT_FALSE(game->GetHoldPiece());
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnBlockLaidDownWrong"}));

    // Exactly 15 away, the last distance that still snaps.
    Drag(piece, {215.0f, 200.0f});
    EXPECT_EQ(P(piece->GetPosition()), P({200.0f, 200.0f})) << "snapped exactly";
    EXPECT_FALSE(piece->GetExpectDrag());
    EXPECT_TRUE(piece->IsNoInput());
    EXPECT_EQ(piece->GetOverCursor(), 0);
    // The piece's own event comes before the game's.
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnCorrectPlacement", "OnBlockLaidDownRight"}));
    EXPECT_FALSE(game->GetHoldPiece());
}

TEST_F(JigsawTest, ADropInAClosedAreaWalksBackTryingThePointThenYOnlyThenXOnly) {
    auto piece = Piece("A", {900.0f, 50.0f});
    // It covers x 390 to 590 over the whole height of the screen and beyond, so in the last case a
    // drag that stays between x 450 and 550 finds no free point on its way back.
    auto tall = Area("Tall", {390.0f, 0.0f}, 200.0f, 1000.0f);
    auto wide = Area("Wide", {0.0f, 300.0f}, 300.0f, 200.0f);
    Set(game, "Closed area 1", FormatGuid(tall->GetGuid()));
    Set(game, "Closed area 3", FormatGuid(wide->GetGuid()));
    game->Activate();
    struct Case {
        const char* name;
        vec2 from;
        vec2 to;
        vec2 expected;
    };
    // From (100, 100) to (500, 100): step (80, 0). At 95 % the point (480, 100) and its x-only
    // variant (400, 100) lie in the area from x 390; at 90 % the x-only (380, 100) is free.
    // From (100, 100) to (100, 400): step (0, 60); at 85 % the y-only (100, 295) is free.
    const Case cases[] = {
        {"x only", {100, 100}, {500, 100}, {380, 100}},
        {"y only", {100, 100}, {100, 400}, {100, 295}},
        {"free at once", {100, 100}, {350, 250}, {350, 250}},
        {"below the bottom band", {100, 100}, {200, 760}, {200, 693}},
        {"off screen", {100, 100}, {-50, 900}, {0, 693}},
        {"nothing free: the anchor, unclamped", {450, 800}, {550, 900}, {450, 800}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The solution at (900, 50) is far from all drops here, so no snap hides the result of the
        // search.
        piece->SetPositionAbsolute(c.from);
        SDragGestureEventInfo info = Gesture(c.from);
        piece->HandleDragStart(info);
        EXPECT_EQ(P(game->GetAnchor()), P(c.from));
        // Asked first as a plain question, then checked through a real drop below. The two agree,
        // so asking has not moved the piece or the anchor.
        EXPECT_EQ(P(game->FindDropPosition(c.to)), P(c.expected));
        info = Gesture(c.to);
        piece->HandleDragEnd(info);
        EXPECT_EQ(P(piece->GetPositionAbsolute()), P(c.expected));
    }
}

TEST_F(JigsawTest, HomeStripsSpreadThePiecesAndWithoutThemEveryPieceGoesToTheCentre) {
    // The parent of the strips has no size, but it still counts as the first home, so a piece sent
    // to it lands on its corner.
    auto homes = Area("Homes", {0.0f, 0.0f}, 0.0f, 0.0f);
    auto tall = Area("Strip 1", {900.0f, 100.0f}, 50.0f, 300.0f, homes);
    auto wide = Area("Strip 2", {100.0f, 700.0f}, 400.0f, 50.0f, homes);
    // Kept aside, because the start moves the pieces and the saved positions are compared with
    // these later.
    std::vector<vec2> solutions;
    for (int i = 0; i < 4; ++i)
        solutions.push_back({100.0f + 100.0f * static_cast<float>(i), 100.0f});
    std::vector<std::shared_ptr<CJigsawMGPiece>> pieces;
    for (int i = 0; i < 4; ++i)
        pieces.push_back(Piece("P" + std::to_string(i), solutions[static_cast<std::size_t>(i)]));
    Set(game, "Blocks home parent", FormatGuid(homes->GetGuid()));
    Set(game, "Randomize pieces", "1");
    // Written before the start, which is where the pieces would get their random turns.
    Set(game, "Blocks rotation enabled", "0");
    game->Activate();
    // Three home widgets: the parent itself (0 x 0, first), the tall strip, the wide one;
    // t = (i + 0.5) / 4 x 3 = 0.375, 1.125, 1.875, 2.625.
    const vec2 expected[] = {{0.0f, 0.0f}, {900.0f, 100.0f + 0.125f * 300.0f}, {900.0f, 100.0f + 0.875f * 300.0f},
                             {100.0f + 0.625f * 400.0f, 700.0f}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(P(game->GetHomeSlotPosition(i)), P(expected[i]));
        EXPECT_EQ(P(pieces[i]->GetPositionAbsolute()), P(expected[i]));
        EXPECT_EQ(P(pieces[i]->GetSavedPosition()), P(solutions[i])) << "the layout became the solution";
        EXPECT_EQ(pieces[i]->GetRotation(), 0.0f) << "no turns without rotation";
    }

    game = Make<CJigsawMinigame>("Plain");
    blocks = Make<CWidget>("Blocks 2", game);
    Set(game, "Blocks", FormatGuid(blocks->GetGuid()));
    // Asked while the game has no pieces, when there is no count to spread over; the answer is the
    // middle of the screen.
    EXPECT_EQ(P(game->GetHomeSlotPosition(0)), P({512.0f, 384.0f})) << "no pieces";
    auto a = Piece("A", {10.0f, 10.0f});
    auto b = Piece("B", {60.0f, 10.0f});
    game->Activate();
    for (const auto& piece : {a, b}) {
        EXPECT_EQ(P(piece->GetPositionAbsolute()), P({512.0f, 384.0f}));
        const float turns = piece->GetRotation() / kQuarter;
        // The turns are random, so the test checks what holds for any draw: a whole number of
        // quarters from 0 to 3.
        EXPECT_EQ(turns, std::floor(turns)) << "whole quarter turns";
        EXPECT_GE(turns, 0.0f);
        EXPECT_LT(turns, 4.0f);
    }
}

TEST_F(JigsawTest, ClicksPickUpTurnPlaceAndSwitchTheHeldPiece) {
    auto a = Piece("A", {200.0f, 200.0f}, kQuarter);
    auto b = Piece("B", {400.0f, 200.0f});
    game->Activate();
    // A is within the tolerance but a quarter turn short, so it is not in place and can be picked
    // up. One more turn will finish it.
    a->SetPosition({205.0f, 200.0f});
    a->SetRotation(0.0f);
    b->SetPosition({600.0f, 600.0f});
    TakeLog();

    Click(a);
    EXPECT_EQ(game->GetHoldPiece(), a) << "picked up";
    EXPECT_EQ(a->GetRotation(), 0.0f) << "the first click does not turn";
    // Clicking another piece while one is held changes the held piece without laying the first one
    // down: the log is still empty two clicks later.
    Click(b);
    EXPECT_EQ(game->GetHoldPiece(), b) << "switched";
    // Index 1 of two children is the last, and the last child is drawn over the others.
    EXPECT_EQ(b->GetIndexInParent(b.get()), 1) << "drawn on top";
    Click(a);
    EXPECT_EQ(game->GetHoldPiece(), a);
    EXPECT_TRUE(TakeLog().empty());
    // A is held, so this click turns it by a quarter. That puts it in place, and the game lays it
    // down by itself.
    Click(a);
    EXPECT_EQ(P(a->GetPosition()), P({200.0f, 200.0f})) << "turned into place and snapped";
    EXPECT_EQ(a->GetRotation(), kQuarter);
    EXPECT_FALSE(game->GetHoldPiece());
    // The turn is reported before the placement it leads to.
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnBlockRotated", "OnCorrectPlacement", "OnBlockLaidDownRight"}));

    // A click on the board lays the held piece down there.
    Click(b);
    game->MouseClick(0, {700.0f, 650.0f});
    EXPECT_EQ(P(b->GetPositionAbsolute()), P({700.0f, 650.0f})) << "no bottom band for a click";
    EXPECT_FALSE(game->GetHoldPiece());
    EXPECT_EQ(Count(TakeLog(), "OnBlockLaidDownWrong"), 1);
    Click(b);
    // Ten units from B's solution, so a click on the board snaps just as a drop does.
    game->MouseClick(0, {410.0f, 200.0f});
    EXPECT_EQ(P(b->GetPosition()), P({400.0f, 200.0f}));
    EXPECT_EQ(Count(TakeLog(), "OnBlockLaidDownRight"), 1);
    EXPECT_TRUE(b->IsNoInput());
}

// A piece in place can be clicked as long as the game has not locked it. Such a click has to clear
// the held piece without taking the new one, and do nothing more when repeated.
TEST_F(JigsawTest, APressOnAPieceInPlacePicksNothingAndDropsTheHeldOne) {
    auto placed = Piece("Placed", {200.0f, 200.0f});
    auto loose = Piece("Loose", {400.0f, 200.0f});
    game->Activate();
    loose->SetPosition({600.0f, 600.0f});
    Click(loose);
    ASSERT_EQ(game->GetHoldPiece(), loose);
    Click(placed);
    EXPECT_FALSE(game->GetHoldPiece());
    Click(placed);
    EXPECT_FALSE(game->GetHoldPiece());
}

TEST_F(JigsawTest, WithIgnoreClicksNothingIsBoundToClicks) {
    // Set before the start, because the start is where clicks are connected.
    Set(game, "Ignore clicks", "1");
    auto piece = Piece("A", {200.0f, 200.0f});
    game->Activate();
    piece->SetPosition({600.0f, 600.0f});
    Click(piece);
    EXPECT_FALSE(game->GetHoldPiece());
    SDragGestureEventInfo info = Gesture(piece->GetPositionAbsolute());
    piece->HandleDragStart(info);
    ASSERT_EQ(game->GetHoldPiece(), piece) << "a drag still picks it up";
    // The click is on the piece's own solution: if it laid the piece down, the piece would snap
    // there and its position would change.
    game->MouseClick(0, {200.0f, 200.0f});
    EXPECT_EQ(game->GetHoldPiece(), piece) << "a click on the board lays nothing down";
    EXPECT_EQ(P(piece->GetPositionAbsolute()), P({600.0f, 600.0f}));
}

TEST_F(JigsawTest, PlacingLocksRealPiecesHidesChildrenAndRestoresOrDropsTheOrder) {
    for (const bool toBottom : {false, true}) {
        SCOPED_TRACE(toBottom ? "to the bottom" : "restored order");
        // Both rounds build their board in the same hierarchy, so the names differ.
        game = Make<CJigsawMinigame>(toBottom ? "Bottom" : "Order");
        blocks = Make<CWidget>(toBottom ? "Blocks B" : "Blocks O", game);
        Set(game, "Blocks", FormatGuid(blocks->GetGuid()));
        Set(game, "Randomize pieces", "0");
        // The first two pieces in child order are real and the third is a decoy, so the order of
        // the Piece calls below matters.
        Set(game, "Not fake blocks count", "2");
        Set(game, "Correct Piece To Bottom", toBottom ? "1" : "0");
        auto a = Piece("A", {100.0f, 100.0f});
        auto b = Piece("B", {200.0f, 100.0f});
        auto decoy = Piece("Decoy", {300.0f, 100.0f});
        auto mark = Make<CWidget>("Mark", b);
        game->Activate();
        // The decoy is moved away too; left in place it could not be dragged later.
        for (const auto& piece : {a, b, decoy})
            piece->SetPosition({500.0f, 500.0f});
        // B is picked up (moved on top), then placed.
        Drag(b, {200.0f, 100.0f});
        EXPECT_FALSE(b->GetExpectDrag());
        EXPECT_FALSE(mark->IsVisible()) << "child widgets hidden";
        // Picked up, B went on top: A, Decoy, B. Placed, it goes to the front, or the free
        // pieces go back to their list places around it.
        EXPECT_EQ(b->GetIndexInParent(b.get()), toBottom ? 0 : 1);
        EXPECT_EQ(a->GetIndexInParent(a.get()), toBottom ? 1 : 0);
        EXPECT_EQ(decoy->GetIndexInParent(decoy.get()), 2);
        // A decoy laid on its spot is snapped there but stays free.
        Drag(decoy, {300.0f, 100.0f});
        EXPECT_EQ(P(decoy->GetPosition()), P({300.0f, 100.0f}));
        // Just real pieces are locked. The decoy stays free, so the player can take it off the
        // spot again.
        EXPECT_TRUE(decoy->GetExpectDrag());
        EXPECT_FALSE(decoy->IsNoInput());
    }
}

TEST_F(JigsawTest, ADecoyOnItsSpotBlocksARealPieceAndSolveMovesItAwayAndFliesTheRestHome) {
    Set(game, "Not fake blocks count", "2");
    auto a = Piece("A", {100.0f, 100.0f}, kQuarter);
    auto b = Piece("B", {200.0f, 100.0f});
    auto decoy = Piece("Decoy", {200.0f, 100.0f});
    game->Activate();
    a->SetPosition({600.0f, 500.0f});
    a->SetRotation(0.0f);
    b->SetPosition({650.0f, 500.0f});
    TakeLog();
    // B lands exactly on its solution, and still counts as wrong because the decoy, whose solution
    // is the same, lies there.
    Drag(b, {200.0f, 100.0f});
    EXPECT_TRUE(b->GetExpectDrag()) << "the decoy holds the spot";
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnBlockLaidDownWrong"}));

    Click(a);
    ASSERT_EQ(game->GetHoldPiece(), a);
    // The held piece is let go, decoys on a real piece's spot are moved off, and real pieces are
    // turned, locked and sent flying. Locking before the flight keeps the player from grabbing a
    // piece in the air.
    game->Solve();
    EXPECT_FALSE(game->GetHoldPiece()) << "dropped first";
    EXPECT_EQ(a->GetRotation(), kQuarter) << "turned at once";
    EXPECT_TRUE(a->IsFlightActive());
    EXPECT_TRUE(a->IsNoInput()) << "locked before the flight";
    RunFrames(4);
    EXPECT_FALSE(game->IsFinished()) << "the flights last a second";
    // 66 frames in all, a little more than the one second a flight takes.
    RunFrames(62);
    EXPECT_EQ(P(decoy->GetPositionAbsolute()), P({300.0f, 200.0f})) << "moved by (100, 100)";
    EXPECT_TRUE(decoy->GetExpectDrag());
    // A few more frames let the update see the pieces at rest and finish the game.
    RunFrames(4);
    EXPECT_EQ(P(a->GetPosition()), P({100.0f, 100.0f}));
    EXPECT_EQ(P(b->GetPosition()), P({200.0f, 100.0f}));
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Count(TakeLog(), "OnFinished"), 1);
}

TEST_F(JigsawTest, TheWinCheckWaitsForTheHeldPieceAndNoRealPiecesFinishAtOnce) {
    auto a = Piece("A", {100.0f, 100.0f});
    game->Activate();
    // The board is solved already, but no frame has run since the start, so the win check has not
    // looked at it yet.
    Click(a);
    ASSERT_FALSE(game->GetHoldPiece()) << "in place: nothing picked up";
    a->SetPosition({400.0f, 400.0f});
    Click(a);
    ASSERT_EQ(game->GetHoldPiece(), a);
    // Put on its solution while still held: all the pieces are right, and the held piece alone
    // stops the finish.
    a->SetPosition({100.0f, 100.0f});
    RunFrames(2);
    EXPECT_FALSE(game->IsFinished()) << "held";
    game->ReleaseCursorObject();
    RunFrames(1);
    EXPECT_TRUE(game->IsFinished());

    game = Make<CJigsawMinigame>("None real");
    blocks = Make<CWidget>("Blocks 2", game);
    Set(game, "Blocks", FormatGuid(blocks->GetGuid()));
    Set(game, "Randomize pieces", "0");
    // With no real pieces there is nothing to wait for, so a loose decoy does not keep the first
    // update from finishing the game.
    Set(game, "Not fake blocks count", "0");
    auto loose = Piece("Loose", {100.0f, 100.0f});
    game->Activate();
    loose->SetPosition({600.0f, 600.0f});
    game->Update(kFrameTime);
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(JigsawTest, TheGrabOffsetGlidesOverItsLengthAndSaveStateCopiesTheSolution) {
    auto piece = Piece("A", {100.0f, 100.0f});
    piece->SetDragOffsetAnimationLength(0.5f);
    game->Activate();
    piece->SetPosition({300.0f, 300.0f});
    SDragGestureEventInfo info = Gesture({300.0f, 300.0f});
    // The pointer grabs the piece 20 to the right and 10 below its reference point.
    info.offset = {20.0f, 10.0f};
    piece->HandleDragStart(info);
    EXPECT_EQ(P(info.offset), P({20.0f, 10.0f})) << "the old offset is put back";
    // The glide starts from the grab offset, so the piece does not jump when it is picked up.
    EXPECT_EQ(P(piece->GetCurrentOffset()), P({20.0f, 10.0f}));
    piece->Update(0.25f);
    EXPECT_EQ(P(piece->GetCurrentOffset()), P({10.0f, 5.0f})) << "half way to the base's (0, 0)";
    // The piece stands at the pointer less the current offset: 300 - 10 and 300 - 5.
    EXPECT_EQ(P(piece->GetPositionAbsolute()), P({290.0f, 295.0f}));
    // Twice the whole length and far more than the time left; the glide stops at its target and
    // does not run past it.
    piece->Update(1.0f);
    EXPECT_EQ(P(piece->GetCurrentOffset()), P({0.0f, 0.0f}));
    info = Gesture({310.0f, 300.0f});
    piece->HandleDragUpdate(info);
    EXPECT_EQ(P(piece->GetPositionAbsolute()), P({310.0f, 300.0f}));

    auto instant = Piece("B", {500.0f, 100.0f});
    // Grabbing at any point makes the grab offset itself the target, so there is nothing to glide
    // to.
    instant->SetAllowGrabInAnyPoint(true);
    info = Gesture({500.0f, 100.0f});
    info.offset = {7.0f, 3.0f};
    instant->HandleDragStart(info);
    EXPECT_EQ(P(info.offset), P({7.0f, 3.0f})) << "no length: the target at once, the grab point kept";

    piece->SetPosition({42.0f, 24.0f});
    piece->SetRotation(kQuarter);
    // The name is the group and the field joined by a dot. Notifying the piece of this field is
    // what sets off the copy, as if it were a button.
    const auto field = piece->GetClassTypeInfo()->FindField("Saved State.Save State");
    ASSERT_TRUE(field);
    piece->OnNotification(field);
    EXPECT_EQ(P(piece->GetSavedPosition()), P({42.0f, 24.0f}));
    EXPECT_EQ(piece->GetSavedRotation(), kQuarter);
    EXPECT_EQ(P(piece->GetStatePosition()), P({42.0f, 24.0f}));
    // "Position" is looked up in its group, which keeps it apart from the piece's current
    // position. The text has x and y joined by a colon.
    const auto property = piece->FindProperty("Position", "Saved State");
    ASSERT_TRUE(property);
    ASSERT_TRUE(property->SetText("7:8"));
    EXPECT_EQ(P(piece->GetSavedPosition()), P({7.0f, 8.0f}));
}

TEST_F(JigsawTest, AHalfSolvedPuzzleSavedAndLoadedKeepsItsLocksAndAnswersThroughItsConnections) {
    auto a = Piece("A", {100.0f, 100.0f});
    auto b = Piece("B", {200.0f, 100.0f});
    game->Activate();
    a->SetPosition({500.0f, 500.0f});
    b->SetPosition({550.0f, 500.0f});
    // Dropped on its solution, A is locked; B is left loose, so the saved puzzle holds one piece
    // of each kind.
    Drag(a, {100.0f, 100.0f});
    ASSERT_FALSE(a->GetExpectDrag());

    CMemoryStreamWriter saved;
    hierarchy->SaveRaw(saved, *hierarchy->GetRoot());
    const std::shared_ptr<CHierarchy> copy = MakeSecondHierarchy();
    CMemoryStreamReader reader(saved.GetBytes());
    ASSERT_TRUE(copy->LoadRaw(reader));
    const auto loaded = DynamicCast<CJigsawMinigame>(copy->FindObjectByPath("Jigsaw"));
    ASSERT_TRUE(loaded);
    // The list of pieces in the saved data has to be there before the start hook runs, since the
    // hook rebuilds the pieces from it.
    ASSERT_EQ(loaded->GetBlocksVec().size(), 2u);
    // Saved active: the start hook runs as the game's entry runs it.
    loaded->InitMinigame();
    ASSERT_EQ(loaded->GetPieces().size(), 2u) << "rebuilt from blocksVec";
    const auto la = DynamicCast<CJigsawMGPiece>(copy->FindObjectByPath("Jigsaw.Blocks.A"));
    const auto lb = DynamicCast<CJigsawMGPiece>(copy->FindObjectByPath("Jigsaw.Blocks.B"));
    ASSERT_TRUE(la && lb);
    EXPECT_EQ(loaded->GetPieces()[0], la);
    // The lock comes from the saved state; nothing in the copy has been dropped yet.
    EXPECT_FALSE(la->GetExpectDrag()) << "still locked";
    EXPECT_TRUE(la->IsNoInput());
    EXPECT_TRUE(lb->GetExpectDrag());
    EXPECT_EQ(P(lb->GetSavedPosition()), P({200.0f, 100.0f}));
    // Empties the log, so that what follows comes from the drag in the copy.
    TakeLog();
    // About 3.2 from B's solution, well inside the tolerance.
    Drag(lb, {203.0f, 101.0f});
    EXPECT_FALSE(lb->GetExpectDrag()) << "the saved connections answered the drag";
    // LogEvent was not called on the copy, so these lines arrive through connections that were
    // saved with the tree.
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnCorrectPlacement", "OnBlockLaidDownRight"}));
    // A was placed before the save and B after the load; one update sees both and finishes.
    loaded->Update(kFrameTime);
    EXPECT_TRUE(loaded->IsFinished());
}

} // namespace
} // namespace Velto::Test
