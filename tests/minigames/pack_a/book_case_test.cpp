// The bookcase without the demo: shelves into rows, short shelves padded with gaps, home cells
// in the saved grid index, the swap's probe, the direction operations and their order; the
// seeded scramble's limits; clicks with the hover arrow and the move action; drags in the
// touch mode; the key book's slide, the win check, the skip and the finish; books under a
// moved and scaled parent; and a board saved mid-puzzle.
#include "minigames/framework/minigame_fixture.h"

#include "core/random.h"
#include "core/value_text.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "minigames/framework/minigame_object.h"
#include "minigames/pack_a/book_case_minigame.h"
#include "reflection/field_property.h"
#include "reflection/function.h"
#include "scene/typed_keys.h"
#include "scene/scenario.h"
#include "scene/track.h"
#include "scripting/custom_action.h"
#include "support/fake_input.h"
#include "widgets/widget.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

constexpr float kBookW = 50.0f, kBookH = 80.0f;

class BookCaseTest : public MinigameKit {
protected:
    void SetUp() override {
        CBookCaseMinigame::StaticClassInfo();
        MinigameKit::SetUp();
        input = std::make_shared<FakeInput>();
        core.input = input;
        game = Make<CBookCaseMinigame>("Books");
        LogEvent(game, "OnFinished");
        EngineSeedRand(7);
    }
    void Set(const std::shared_ptr<CHierarchyObject>& object, const char* field, const std::string& text) {
        const auto property = object->FindProperty(field, "");
        ASSERT_TRUE(property) << field;
        ASSERT_TRUE(property->SetText(text)) << field;
    }
    // Started as after a load, so the authored board is not scrambled; moves are instant.
    void StartUnscrambled() {
        Set(game, "FirstTimeInitialized", "0");
        game->Activate();
        game->SetAnimateMoves(false);
    }
    std::shared_ptr<CMinigameObject> Book(const std::string& name, vec2 at,
                                          const std::shared_ptr<CHierarchyObject>& parent = nullptr) {
        auto book = Make<CMinigameObject>(name, parent ? parent : game);
        book->SetWidth(kBookW);
        book->SetHeight(kBookH);
        book->SetPosition(at);
        return book;
    }
    // Two shelves of three cells 60 apart, 100 apart in y; the gap at the end of the second.
    void TwoShelves(const std::shared_ptr<CHierarchyObject>& parent = nullptr) {
        for (int c = 0; c < 3; ++c)
            books.push_back(Book("Top " + std::to_string(c), {60.0f * static_cast<float>(c), 0.0f}, parent));
        for (int c = 0; c < 2; ++c)
            books.push_back(Book("Bottom " + std::to_string(c), {60.0f * static_cast<float>(c), 100.0f}, parent));
    }
    // "name@row,col" per cell, "_" for a gap, rows split by "/".
    std::string Layout() const {
        std::string text;
        for (const auto& row : game->GetGrid()) {
            if (!text.empty())
                text += "/";
            for (const auto& block : row) {
                const auto piece = block->GetPiece();
                text += piece ? piece->GetName().substr(0, 1) + piece->GetName().back() : std::string("__");
                text += " ";
            }
        }
        return text;
    }
    std::shared_ptr<CBookBlock> BlockOf(const std::shared_ptr<CMinigameObject>& book) const {
        std::int32_t r = -1, c = -1;
        return game->FindBlock(book, r, c);
    }
    static std::string P(const vec2& v) {
        char text[64];
        std::snprintf(text, sizeof text, "%.3f,%.3f", v.x, v.y);
        return text;
    }
    // The pointer over the book's centre, offset by (dx, dy).
    void Point(const std::shared_ptr<CMinigameObject>& book, float dx, float dy) {
        const vec2 centre = book->LocalToWorld({kBookW * 0.5f, kBookH * 0.5f}, true);
        input->pointer = {centre.x + dx, centre.y + dy};
    }
    void Press(const std::shared_ptr<CMinigameObject>& book) { book->FireTrigger("OnMouseLeftButtonDown"); }
    void Drag(const std::shared_ptr<CMinigameObject>& book, vec2 from, std::initializer_list<vec2> path) {
        SDragGestureEventInfo info;
        info.position = from;
        book->HandleDragStart(info);
        for (const vec2& at : path) {
            info.position = at;
            book->HandleDragUpdate(info);
        }
        book->HandleDragEnd(info);
    }
    int Count(const GameKitLog& entries, const std::string& line) {
        return static_cast<int>(std::count(entries.begin(), entries.end(), line));
    }

    std::shared_ptr<FakeInput> input;
    std::shared_ptr<CBookCaseMinigame> game;
    std::vector<std::shared_ptr<CMinigameObject>> books;
};

TEST_F(BookCaseTest, ShelvesRowsGapsHomeCellsSwapsAndDirections) {
    {
        SCOPED_TRACE("20.0 apart are two shelves, 19.9 one");
        Book("A1", {0.0f, 0.0f});
        Book("B1", {60.0f, 20.0f});
        game->BuildGrid();
        EXPECT_EQ(game->GetGrid().size(), 2u);
        hierarchy->DeleteObject(game);
        game = Make<CBookCaseMinigame>("Books 2");
        Book("A1", {0.0f, 0.0f});
        Book("B1", {60.0f, 19.9f});
        game->BuildGrid();
        EXPECT_EQ(Layout(), "A1 B1 ");
        hierarchy->DeleteObject(game);
    }
    struct Case {
        const char* name;
        std::vector<float> shortXs;
        const char* layout;
    };
    // 0.75 x 50 is 37.5, taken as 37 units.
    const Case cases[] = {
        {"a gap at the end", {0.0f, 60.0f}, "T0 T1 T2 /B0 B1 __ "},
        {"a gap in the middle", {0.0f, 120.0f}, "T0 T1 T2 /B0 __ B1 "},
        {"36 off still stands in the column", {0.0f, 96.0f}, "T0 T1 T2 /B0 B1 __ "},
        {"37 off takes the next column", {0.0f, 97.0f}, "T0 T1 T2 /B0 __ B1 "},
        {"a gap in front", {60.0f, 120.0f}, "T0 T1 T2 /__ B0 B1 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game = Make<CBookCaseMinigame>(c.name);
        for (int i = 0; i < 3; ++i)
            Book("Top " + std::to_string(i), {60.0f * static_cast<float>(i), 0.0f});
        for (std::size_t i = 0; i < c.shortXs.size(); ++i)
            Book("Bottom " + std::to_string(i), {c.shortXs[i], 100.0f});
        game->BuildGrid();
        EXPECT_EQ(Layout(), c.layout);
        for (std::size_t r = 0; r < game->GetGrid().size(); ++r)
            for (std::size_t col = 0; col < game->GetGrid()[r].size(); ++col) {
                const auto block = game->GetBlock(r, col);
                EXPECT_EQ(block->row, static_cast<std::int32_t>(r));
                EXPECT_EQ(block->column, static_cast<std::int32_t>(col));
                if (const auto piece = block->GetPiece()) {
                    std::int32_t x = -1, y = -1;
                    piece->GetSavedIndex(x, y);
                    EXPECT_EQ(x, static_cast<std::int32_t>(r)) << "Index saved X is the row";
                    EXPECT_EQ(y, static_cast<std::int32_t>(col));
                } else {
                    EXPECT_EQ(block->GetPosition().y, 100.0f) << "the gap stands on its shelf";
                }
            }
        hierarchy->DeleteObject(game);
    }
}

TEST_F(BookCaseTest, TheSwapProbesOrMovesAndTheDirectionsKeepTheirBoundsAndOrder) {
    TwoShelves();
    game->SetAnimateMoves(false);
    game->BuildGrid();
    ASSERT_EQ(Layout(), "T0 T1 T2 /B0 B1 __ ");
    game->SetProbe(true);
    EXPECT_TRUE(game->SwapCells(0, 2, 1, 2));
    EXPECT_FALSE(game->SwapCells(0, 1, 0, 2)) << "the target holds a book";
    EXPECT_EQ(Layout(), "T0 T1 T2 /B0 B1 __ ") << "the probe moves nothing";
    game->SetProbe(false);
    EXPECT_TRUE(game->SwapCells(0, 2, 1, 2));
    EXPECT_EQ(Layout(), "T0 T1 __ /B0 B1 T2 ");
    EXPECT_EQ(P(books[2]->GetPosition()), P({120.0f, 100.0f}));
    EXPECT_EQ(P(game->GetBlock(0, 2)->GetPosition()), P({120.0f, 0.0f})) << "the gap took the book's place";

    // Bounds: the corner book cannot leave the grid, and every move needs the gap.
    std::int32_t dx = 0, dy = 0;
    const auto corner = BlockOf(books[0]);
    EXPECT_FALSE(game->TryMoveBlock(corner, -1, 0));
    EXPECT_FALSE(game->TryMoveBlock(corner, 0, -1));
    EXPECT_FALSE(game->TryMoveBlock(corner, 1, 1)) << "no diagonal";
    EXPECT_FALSE(game->TryAnyDirection(corner, dx, dy));
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 1) << "all failed: the last tried stays";
    EXPECT_FALSE(game->TryMoveBlock(nullptr, 1, 0));
    // T1 can go right (the gap at (0, 2)); B1 below it can go up? No: T1 is there. B1 right: T2.
    const auto t1 = BlockOf(books[1]);
    EXPECT_TRUE(game->CanMoveBlock(t1, dx = 0, dy = 0, false)) << "(0, 0) counts as right";
    EXPECT_EQ(Layout(), "T0 T1 __ /B0 B1 T2 ");
    dx = 0;
    dy = 1;
    EXPECT_TRUE(game->CanMoveBlock(t1, dx, dy, true));
    EXPECT_EQ(dx, 1) << "down blocked: the first free of right, up, left, down";
    EXPECT_EQ(dy, 0);
    // T2 at (1, 2): right out of the grid, up free.
    const auto t2 = BlockOf(books[2]);
    // The raw swap kept no current cell; the direction operations do.
    t2->row = 1;
    EXPECT_TRUE(game->TryAnyDirection(t2, dx, dy));
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, -1);
    EXPECT_EQ(Layout(), "T0 T1 T2 /B0 B1 __ ");
    EXPECT_EQ(t2->row, 0);
    EXPECT_EQ(t2->column, 2);
}

TEST_F(BookCaseTest, TheSeededScrambleKeepsItsLimitsAndLeavesFixedAndKeyBooks) {
    // Two shelves, A B over C and a gap. The same draws replayed on a model of the board say
    // how many attempts the 100 moves took; the next draw must follow them.
    Book("A", {0.0f, 0.0f});
    Book("B", {60.0f, 0.0f});
    Book("C", {0.0f, 100.0f});
    game->BuildGrid();
    ASSERT_EQ(Layout(), "AA BB /CC __ ");
    EngineSeedRand(11);
    game->Shuffle();
    const int after = EngineRand();
    const std::string shuffled = Layout();
    EngineSeedRand(11);
    char board[2][2] = {{'A', 'B'}, {'C', ' '}};
    int moves = 0;
    int attempts = 0;
    for (; attempts < 1000 && moves < 100; ++attempts) {
        const int r = static_cast<int>(RandomUnitFloat() * 2.0f);
        const int c = static_cast<int>(RandomUnitFloat() * 2.0f);
        if (board[r][c] == ' ')
            continue;
        for (const auto& [dc, dr] : {std::pair{1, 0}, std::pair{0, -1}, std::pair{-1, 0}, std::pair{0, 1}}) {
            const int tr = r + dr, tc = c + dc;
            if (tr < 0 || tr > 1 || tc < 0 || tc > 1 || board[tr][tc] != ' ')
                continue;
            std::swap(board[r][c], board[tr][tc]);
            ++moves;
            break;
        }
    }
    EXPECT_EQ(moves, 100);
    EXPECT_LT(attempts, 1000);
    EXPECT_EQ(EngineRand(), after);
    std::string model;
    for (int r = 0; r < 2; ++r) {
        if (r == 1)
            model += "/";
        for (int c = 0; c < 2; ++c)
            model += board[r][c] == ' ' ? std::string("__ ") : std::string(2, board[r][c]) + " ";
    }
    EXPECT_EQ(shuffled, model);

    // No gap: 1000 attempts, two draws each, and nothing moves; solved at the first update.
    game = Make<CBookCaseMinigame>("Full");
    LogEvent(game, "OnFinished");
    auto a = Book("A", {0.0f, 0.0f}, game);
    auto b = Book("B", {60.0f, 0.0f}, game);
    EngineSeedRand(5);
    game->Activate();
    const int afterFull = EngineRand();
    EngineSeedRand(5);
    for (int i = 0; i < 2000; ++i)
        EngineRand();
    EXPECT_EQ(EngineRand(), afterFull);
    EXPECT_EQ(P(a->GetPosition()), P({0.0f, 0.0f}));
    TakeLog();
    game->Update(kFrameTime);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Count(TakeLog(), "OnFinished"), 1);

    // A fixed book and the key book never move; the others are scrambled, and the scramble's
    // moves run no move action.
    game = Make<CBookCaseMinigame>("Mixed");
    auto action = Make<CCustomAction>("Moved");
    LogEvent(action, "OnTrigger");
    Set(game, "Action on move block", FormatGuid(action->GetGuid()));
    books.clear();
    TwoShelves(game);
    TakeLog();
    books[0]->SetNoInput(true);
    Set(game, "Key object", FormatGuid(books[4]->GetGuid()));
    game->BuildGrid();
    game->Shuffle();
    EXPECT_EQ(BlockOf(books[0])->row, 0);
    EXPECT_EQ(BlockOf(books[0])->column, 0);
    EXPECT_EQ(P(books[0]->GetPosition()), P({0.0f, 0.0f}));
    EXPECT_EQ(P(books[4]->GetPosition()), P({60.0f, 100.0f}));
    EXPECT_TRUE(BlockOf(books[0])->fixed);
    EXPECT_EQ(BlockOf(books[4])->column, 1);
    EXPECT_EQ(Count(TakeLog(), "OnTrigger"), 0);

    // No rows at all: nothing to draw from.
    game = Make<CBookCaseMinigame>("Empty");
    game->BuildGrid();
    game->Shuffle();
    EXPECT_TRUE(game->GetGrid().empty());
    EXPECT_TRUE(game->CheckSolved());
}

TEST_F(BookCaseTest, ClicksFollowThePointerAxisOrTheFirstFreeDirectionAndRunTheMoveAction) {
    auto action = Make<CCustomAction>("Moved");
    LogEvent(action, "OnTrigger");
    Set(game, "Action on move block", FormatGuid(action->GetGuid()));
    // The gap in the middle of the lower shelf.
    books.push_back(Book("T0", {0.0f, 0.0f}));
    books.push_back(Book("T1", {60.0f, 0.0f}));
    books.push_back(Book("T2", {120.0f, 0.0f}));
    books.push_back(Book("B0", {0.0f, 100.0f}));
    books.push_back(Book("B2", {120.0f, 100.0f}));
    StartUnscrambled();
    ASSERT_TRUE(game->IsActive());
    ASSERT_EQ(Layout(), "T0 T1 T2 /B0 __ B2 ");
    TakeLog();

    // B0 pointed at from its right: it moves right.
    Point(books[3], 10.0f, 2.0f);
    Press(books[3]);
    EXPECT_EQ(Layout(), "T0 T1 T2 /__ B0 B2 ");
    EXPECT_EQ(Count(TakeLog(), "OnTrigger"), 1) << "a player's move runs the action";
    // B0 pointed at from below (blocked: out of the grid): the first free is left.
    Point(books[3], 1.0f, 30.0f);
    Press(books[3]);
    EXPECT_EQ(Layout(), "T0 T1 T2 /B0 __ B2 ");
    // T1 with the pointer on the diagonal below-right: the tie takes the horizontal, blocked
    // (T2), then right, up, left are blocked and down is free.
    Point(books[1], 10.0f, 10.0f);
    Press(books[1]);
    EXPECT_EQ(Layout(), "T0 __ T2 /B0 T1 B2 ");
    EXPECT_EQ(Count(TakeLog(), "OnTrigger"), 2);
    // T0 cannot move anywhere but right, whatever the pointer says.
    Point(books[0], -20.0f, -30.0f);
    Press(books[0]);
    EXPECT_EQ(Layout(), "__ T0 T2 /B0 T1 B2 ");

    // A press while the minigame is not active does nothing.
    game->Deactivate();
    Press(books[1]);
    EXPECT_EQ(Layout(), "__ T0 T2 /B0 T1 B2 ");
}

// A book whose stored size is far off or not a number still gives a pointer offset in the int
// range, and a press on it still moves it into the only free cell.
TEST_F(BookCaseTest, AFarOffOrNaNBookSizeKeepsThePointerOffsetInRange) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    struct Case {
        const char* name;
        float width, height;
        std::int32_t x, y;
    };
    const Case cases[] = {
        {"width 3e30", 3e30f, kBookH, 35 - kMax, 2},
        {"width -3e30", -3e30f, kBookH, kMax, 2},
        {"width not a number", std::nanf(""), kBookH, 35, 2},
        {"height 3e30", kBookW, 3e30f, 10, 42 - kMax},
        {"height 1e-30", kBookW, 1e-30f, 10, 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game = Make<CBookCaseMinigame>(std::string("Books, ") + c.name);
        books.clear();
        books.push_back(Book("T0", {0.0f, 0.0f}));
        books.push_back(Book("T1", {60.0f, 0.0f}));
        books.push_back(Book("T2", {120.0f, 0.0f}));
        books.push_back(Book("B0", {0.0f, 100.0f}));
        StartUnscrambled();
        ASSERT_EQ(Layout(), "T0 T1 T2 /B0 __ __ ");
        Point(books[3], 10.0f, 2.0f);
        books[3]->SetWidth(c.width);
        books[3]->SetHeight(c.height);
        std::int32_t x = 0, y = 0;
        CBookCaseMinigame::GetPointerOffset(*books[3], input->pointer, x, y);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        Press(books[3]);
        EXPECT_EQ(Layout(), "T0 T1 T2 /__ B0 __ ");
    }
}

TEST_F(BookCaseTest, TheHoverArrowFollowsTheHoveredBookAndItsScenario) {
    auto arrow = Make<CWidget>("Arrow");
    arrow->SetWidth(20.0f);
    arrow->SetHeight(20.0f);
    auto scenario = Make<CScenario>("Bob", arrow);
    auto track = Make<CTrack>("Track", scenario);
    track->SetTargetObject(arrow);
    track->FindProperty("Property", "")->SetString("Transformation.Scale");
    for (const auto& [time, value] : {std::pair{0.0f, 1.0f}, std::pair{0.5f, 1.2f}}) {
        auto key = Make<CKeyFloat>("Key", track);
        key->SetTimeOffset(time);
        key->FindProperty("Position", "")->SetFloat(value);
    }
    Set(game, "Arrow scenario", FormatGuid(scenario->GetGuid()));
    TwoShelves();
    arrow->SetVisible(true);
    StartUnscrambled();
    EXPECT_FALSE(arrow->IsVisible()) << "hidden at the start";
    const auto b1 = books[4];
    std::int32_t r = -1, c = -1;
    ASSERT_TRUE(game->FindBlock(b1, r, c));
    Point(b1, 0.0f, -30.0f);
    b1->FireTrigger("OnMouseEnter");
    ASSERT_EQ(game->GetHoveredBlock(), BlockOf(b1));
    std::int32_t dx = 0, dy = -1;
    ASSERT_TRUE(game->CanMoveBlock(BlockOf(b1), dx, dy, true));
    EXPECT_TRUE(arrow->IsVisible());
    EXPECT_TRUE(scenario->IsPlaying());
    const vec2 expected = b1->LocalToWorld({kBookW * 0.5f + static_cast<float>(dx) * kBookW * 0.25f,
                                            kBookH * 0.5f + static_cast<float>(dy) * kBookH * 0.25f},
                                           true);
    EXPECT_EQ(P(arrow->GetPositionAbsolute()), P(expected));
    EXPECT_FLOAT_EQ(arrow->GetRotation(), std::atan2(static_cast<float>(dy), static_cast<float>(dx)));
    b1->FireTrigger("OnMouseLeave");
    EXPECT_FALSE(arrow->IsVisible());
    EXPECT_FALSE(scenario->IsPlaying());
    EXPECT_FALSE(game->GetHoveredBlock());
}

TEST_F(BookCaseTest, TouchDragsTakeTheDominantAxisAfterAThirdOfTheWidthOneCellPerDrag) {
    input->touch = true;
    auto action = Make<CCustomAction>("Moved");
    LogEvent(action, "OnTrigger");
    Set(game, "Action on move block", FormatGuid(action->GetGuid()));
    TwoShelves();
    StartUnscrambled();
    ASSERT_TRUE(game->IsTouchMode());
    ASSERT_EQ(Layout(), "T0 T1 T2 /B0 B1 __ ");
    EXPECT_TRUE(books[4]->GetExpectDrag());
    TakeLog();
    const vec2 at{80.0f, 140.0f};
    // 16 is not above 50 / 3.
    Drag(books[4], at, {{at.x + 16.0f, at.y}});
    EXPECT_EQ(Layout(), "T0 T1 T2 /B0 B1 __ ");
    // A tie takes the vertical: down is out of the grid and nothing else is tried.
    Drag(books[4], at, {{at.x + 20.0f, at.y + 20.0f}});
    EXPECT_EQ(Layout(), "T0 T1 T2 /B0 B1 __ ");
    // Right, and the rest of the drag does nothing more.
    Drag(books[4], at, {{at.x + 20.0f, at.y + 5.0f}, {at.x + 80.0f, at.y}, {at.x + 140.0f, at.y}});
    EXPECT_EQ(Layout(), "T0 T1 T2 /B0 __ B1 ");
    EXPECT_EQ(Count(TakeLog(), "OnTrigger"), 1);
    // Up is T1's cell... B0 is blocked up by T0, right goes into the gap.
    Drag(books[3], {25.0f, 140.0f}, {{25.0f, 100.0f}});
    EXPECT_EQ(Layout(), "T0 T1 T2 /B0 __ B1 ") << "up blocked: no other direction";
    Drag(books[1], {85.0f, 40.0f}, {{85.0f, 80.0f}});
    EXPECT_EQ(Layout(), "T0 __ T2 /B0 T1 B1 ");
}

TEST_F(BookCaseTest, TheKeyBookSlidesBeforeTheWinAndSolveSlidesHomeThenFinishes) {
    // The key book stands off its line on the lower shelf: at (70, 110) below T1's column.
    books.push_back(Book("T0", {0.0f, 0.0f}));
    books.push_back(Book("T1", {60.0f, 0.0f}));
    books.push_back(Book("B0", {0.0f, 100.0f}));
    auto key = Book("Key", {70.0f, 110.0f});
    key->SetVisible(false);
    Set(game, "Key object", FormatGuid(key->GetGuid()));
    game->BuildGrid();
    ASSERT_EQ(Layout(), "T0 T1 /B0 Ky ");
    // Solved as authored, but the slide of the key runs for two seconds.
    game->Activate();
    EXPECT_TRUE(key->IsVisible());
    RunFrames(127);
    EXPECT_FALSE(game->IsFinished()) << "the key still slides";
    RunFrames(1);
    EXPECT_EQ(P(key->GetPosition()), P({60.0f, 100.0f})) << "x of the cell above, y of the cell beside";
    EXPECT_TRUE(game->IsFinished()) << "in the frame the slide ends";
    for (const auto& book : books)
        EXPECT_TRUE(book->IsNoInput());
}

TEST_F(BookCaseTest, SolveSlidesTheMisplacedBooksHomeInASecond) {
    TwoShelves();
    game->Activate();
    ASSERT_FALSE(game->CheckSolved()) << "scrambled";
    RunFrames(1);
    game->Solve();
    RunFrames(63);
    EXPECT_FALSE(game->IsFinished());
    RunFrames(2);
    EXPECT_TRUE(game->IsFinished());
    for (int i = 0; i < 5; ++i) {
        const vec2 home{60.0f * static_cast<float>(i % 3), i < 3 ? 0.0f : 100.0f};
        EXPECT_EQ(P(books[static_cast<std::size_t>(i)]->GetPosition()), P(home)) << i;
    }
}

TEST_F(BookCaseTest, MovesStartedDuringSlidesEndInTheirCellsUnderAMovedScaledParent) {
    auto shelf = Make<CWidget>("Shelf", game);
    shelf->SetPosition({40.0f, 25.0f});
    shelf->SetScale({1.5f, 1.5f});
    TwoShelves(shelf);
    game->BuildGrid();
    ASSERT_EQ(Layout(), "T0 T1 T2 /B0 B1 __ ");
    // B1 slides right and, still sliding, back left: the gap it leaves takes the end of its
    // first slide. T2 drops into that gap while B1 slides, and T1 follows into T2's.
    ASSERT_TRUE(game->TryMoveBlock(BlockOf(books[4]), 1, 0));
    RunFrames(4);
    ASSERT_TRUE(game->TryMoveBlock(BlockOf(books[4]), -1, 0));
    RunFrames(4);
    ASSERT_TRUE(game->TryMoveBlock(BlockOf(books[2]), 0, 1));
    RunFrames(4);
    ASSERT_TRUE(game->TryMoveBlock(BlockOf(books[1]), 1, 0));
    RunFrames(40);
    ASSERT_EQ(Layout(), "T0 __ T1 /B0 B1 T2 ");
    for (std::size_t r = 0; r < 2; ++r)
        for (std::size_t c = 0; c < 3; ++c) {
            const vec2 cell{60.0f * static_cast<float>(c), 100.0f * static_cast<float>(r)};
            EXPECT_EQ(P(game->GetBlock(r, c)->GetPosition()), P(cell)) << r << "," << c;
        }
}

TEST_F(BookCaseTest, ABoardSavedMidPuzzleComesBackWithoutANewScramble) {
    TwoShelves();
    game->Activate();
    RunFrames(2);
    const std::string scrambled = Layout();
    ASSERT_NE(scrambled, "T0 T1 T2 /B0 B1 __ ");

    CMemoryStreamWriter saved;
    hierarchy->SaveRaw(saved, *hierarchy->GetRoot());
    const std::shared_ptr<CHierarchy> copy = MakeSecondHierarchy();
    CMemoryStreamReader reader(saved.GetBytes());
    ASSERT_TRUE(copy->LoadRaw(reader));
    const auto loaded = DynamicCast<CBookCaseMinigame>(copy->FindObjectByPath("Books"));
    ASSERT_TRUE(loaded);
    EngineSeedRand(99);
    const int expected = EngineRand();
    EngineSeedRand(99);
    loaded->InitMinigame();
    EXPECT_EQ(EngineRand(), expected) << "no scramble drew";
    game = loaded;
    EXPECT_EQ(Layout(), scrambled);
    for (const auto& row : game->GetGrid())
        for (const auto& block : row)
            if (const auto piece = block->GetPiece()) {
                std::int32_t x = -1, y = -1;
                piece->GetSavedIndex(x, y);
                EXPECT_EQ(block->homeRow, x);
                EXPECT_EQ(block->homeColumn, y);
            }
    game->Solve();
    for (int i = 0; i < 70; ++i)
        game->Update(kFrameTime);
    EXPECT_TRUE(game->CheckSolved()) << "the solution came back";
}

} // namespace
} // namespace Velto::Test
