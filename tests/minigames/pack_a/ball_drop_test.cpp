// The ball drop without the demo: the board text read into rows and balls, the generator's
// tree and its replacement, stored boards with other line ends and blanks, and play by the
// objects' own clicks and drags: shifts within the limit, the snap of a drag, falls that
// stack, the bottom row's verdicts, "Reset", the skip that survives a save, and a second
// finger's drag.
#include "minigames/framework/minigame_fixture.h"

#include "hierarchy/hierarchy.h"
#include "hierarchy/object_2d_flight.h"
#include "input/gesture_event_info.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "io/xml_node_ex.h"
#include "minigames/pack_a/ball_drop_board.h"
#include "minigames/pack_a/ball_drop_minigame.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "reflection/function.h"
#include "scene/group.h"
#include "support/test_support.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace Velto::Test {


namespace {

// Points are compared as text, so a failed check prints both of them. std::to_string keeps six
// decimals, which hides smaller differences, but it writes a negative zero as "-0.000000", unlike
// "0.000000".
std::string P(const vec2& v) { return std::to_string(v.x) + "," + std::to_string(v.y); }

// "1011/0" for rows, "r,c" for balls.
std::string RowsOf(const BallDropBoard& board) {
    // Only cells go into the text, a wall as 1 and anything passable as 0. A ball's own cell reads
    // 0, since the ball is listed apart from the row.
    std::string text;
    for (const auto& row : board.rows) {
        // The slash goes in only once there is text, so an empty middle row shows as "1//0", while
        // a board of one empty row and a board of no rows both give an empty string.
        if (!text.empty())
            text += "/";
        for (std::int32_t cell : row)
            text += std::to_string(cell);
    }
    return text;
}
std::string BallsOf(const BallDropBoard& board) {
    // Every ball adds a space after itself, the last one too, which is why the expected texts end
    // in a blank, as in "0,1 ".
    std::string text;
    for (const BallDropBall& ball : board.balls)
        text += std::to_string(ball.row) + "," + std::to_string(ball.cell) + " ";
    return text;
}

TEST(BallDropBoardText, RowsAndBallsFollowTheText) {
    struct Case {
        const char* name;
        std::string text;
        const char* rows;
        const char* balls;
    };
    // The literals pass through C++ first: "\\n" reaches the reader as a backslash and the letter
    // n, two characters, while "\n" is one real line feed. Ball columns count cells and not
    // characters: in "# _\t@" the blank and the tab are skipped, so the ball lands in cell 2.
    const Case cases[] = {
        {"empty", "", "", ""},
        {"the example", "#@##\n##_#\n#__#", "1011/1101/1001", "0,1 "},
        {"escaped line break", "#_@_#\\n##_##", "10001/11011", "0,2 "},
        {"real line break", "#_@_#\n##_##", "10001/11011", "0,2 "},
        {"two backslashes are one and take no cell", "#\\\\\\\\_", "10", ""},
        {"a backslash before another letter stays", "#\\t@", "10", "0,1 "},
        {"spaces, carriage returns and tabs take no cell", "# _\t@\r\n\r#", "100/1", "0,2 "},
        {"an empty middle line is a row of no cells", "#\n\n@", "1//0", "2,0 "},
        {"a trailing line break makes no row", "#@\n", "10", "0,1 "},
        {"a trailing CRLF makes no row", "#@\r\n", "10", "0,1 "},
        {"two trailing line breaks make one empty row", "#@\n\n", "10/", "0,1 "},
        {"only a line break", "\n", "", ""},
        {"balls counted over the whole text", "@@\n#@", "00/10", "0,0 0,1 1,1 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh board for each case, so nothing read for an earlier text can make a later one
        // pass.
        BallDropBoard board;
        ASSERT_TRUE(ReadBallDropBoard(c.text, board));
        EXPECT_EQ(RowsOf(board), c.rows);
        EXPECT_EQ(BallsOf(board), c.balls);
    }
}

// The limits are 256 cells in a row and 256 rows, each tried at its last allowed value and one
// beyond.
TEST(BallDropBoardText, BoardsOverTheLimitsAreRefusedQuickly) {
    BallDropBoard board;
    EXPECT_TRUE(ReadBallDropBoard(std::string(256, '#'), board));
    EXPECT_FALSE(ReadBallDropBoard(std::string(257, '_'), board));
    // The board still held the 256 walls of the call before, so an empty list shows that a refusal
    // clears the output.
    EXPECT_TRUE(board.rows.empty());
    // 256 lines of one wall, each closed by a line feed. The text ends on a line feed and still
    // counts 256 rows; one more wall after it opens row 257.
    std::string rows;
    for (int i = 0; i < 256; ++i)
        rows += "#\n";
    EXPECT_TRUE(ReadBallDropBoard(rows, board)) << "the last line feed makes no row 257";
    EXPECT_FALSE(ReadBallDropBoard(rows + "#", board));
    // The limit counts cells and not characters: 100000 blanks pass, and the ball after them is in
    // cell 0.
    EXPECT_TRUE(ReadBallDropBoard(std::string(100000, ' ') + "@", board)) << "blanks take no cell";

    // A mebibyte of cells or of line feeds is refused at once, not read to its end.
    for (const char fill : {'@', '\n'}) {
        const std::string huge(1u << 20, fill);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(ReadBallDropBoard(huge, board));
        // The bound is generous so that a slow machine passes; it is there to catch a reader that
        // works through the whole text.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        // The board last read held one ball, so this too checks that a refusal empties the lists.
        EXPECT_TRUE(board.balls.empty());
    }
}

class BallDropTest : public MinigameKit {
protected:
    // A fatal failure in SetUp makes the test framework skip the test body, so no test runs with a
    // null game.
    void SetUp() override {
        for (const auto& info : {CBallDropMinigame::StaticClassInfo(), CBDBlocksRow::StaticClassInfo(),
                                 CBDBall::StaticClassInfo(), CBDControllButton::StaticClassInfo(),
                                 CGroup::StaticClassInfo()})
            ASSERT_TRUE(info);
        MinigameKit::SetUp();
        // The name is part of the contract with At, which puts "Drop." before every path, and with
        // the tests that look the game up in a loaded copy.
        game = Make<CBallDropMinigame>("Drop");
        // Each log adds a child object to the game, which is why the child count of an empty board
        // is five and not three.
        LogEvent(game, "OnFinished");
        LogEvent(game, "OnNotProperBallReachedBottomRow");
    }
    // Sets a field through reflection by its display name and as text. The asserts return from
    // this helper only: after a bad field name the test is marked failed but goes on.
    void Set(const std::shared_ptr<CHierarchyObject>& object, const char* field, const std::string& text) {
        const auto property = object->FindProperty(field, "");
        ASSERT_TRUE(property) << field;
        ASSERT_TRUE(property->SetText(text));
    }
    // The same text again makes a fresh board too: an unchanged field sends no notification.
    void Describe(const std::string& text) {
        Set(game, "Board description", "");
        Set(game, "Board description", text);
    }
    template <class T>
    std::shared_ptr<T> At(const std::string& path) const {
        // A missing object, or one of another class, gives a null pointer, so tests that
        // dereference the result often assert it first.
        return DynamicCast<T>(hierarchy->FindObjectByPath("Drop." + path));
    }
    // The numbers follow the reading order of the whole text, not of one row: for "@_#@" in the
    // first line the balls are Ball0 and Ball1.
    std::shared_ptr<CBDBall> Ball(int n) const { return At<CBDBall>("Balls.Ball" + std::to_string(n)); }
    std::shared_ptr<CBDBlocksRow> Row(int n) const { return At<CBDBlocksRow>("Rows.Row" + std::to_string(n)); }
    std::shared_ptr<CBDControllButton> Button(const char* side, int n) const {
        return At<CBDControllButton>(std::string("Buttons.ControllButton") + side + std::to_string(n));
    }
    // A group that is missing gives the same empty list as one without children, so a test for an
    // empty group needs a second check, such as the number of the game's children.
    std::vector<std::string> Names(const std::string& group) const {
        std::vector<std::string> names;
        if (const auto object = At<CHierarchyObject>(group))
            for (const CHierarchyObject* child : object->GetChildren())
                names.push_back(child->GetName());
        return names;
    }
    // A null ball becomes "none", so a failed lookup shows up as a readable mismatch and not as a
    // crash.
    static std::string CellOf(const std::shared_ptr<CBDBall>& ball) {
        return ball ? std::to_string(ball->GetCurrentRow()) + "," + std::to_string(ball->GetPositionInRow()) : "none";
    }
    // Brings a board into play: build it, activate the game, collect the pieces. Balls with a free
    // cell below may already be in flight on return, so tests that need a still board call Settle
    // first.
    void Play(const std::string& text) {
        Describe(text);
        game->Activate();
        // The start hook ran before this board was made: collect it as a load would.
        game->CollectBoard();
        // Drops the events logged during the set-up, so that Count sees only what the test itself
        // causes.
        TakeLog();
    }
    // Frames until nothing flies (at most about ten seconds).
    void Settle() {
        // Reaching the frame cap is no failure here; the loop just ends. Tests that depend on a
        // still board check IsBusy or the final cells themselves.
        for (int frame = 0; frame < 640 && game->IsBusy(); ++frame)
            RunFrames(1);
    }
    // Counts one event and uses up the whole log in doing so. A second call sees only events
    // logged since the first, whichever line it asks for.
    int Count(const char* line) {
        int count = 0;
        for (const std::string& entry : TakeLog())
            count += entry == line ? 1 : 0;
        return count;
    }
    static SDragGestureEventInfo Gesture(float x) {
        SDragGestureEventInfo info;
        // Only x varies, since rows move sideways. The render group starts at zero so that a
        // change made by DragStart can be seen.
        info.position = {x, 0.0f};
        info.renderGroup = 0;
        return info;
    }
    // The first x starts the drag, each later one is an update, and the end repeats the last
    // position. With a single x the drag ends without any update. The list must not be empty, as
    // its first element is read unchecked.
    void Drag(const std::shared_ptr<CBDBlocksRow>& row, std::initializer_list<float> xs) {
        auto it = xs.begin();
        SDragGestureEventInfo info = Gesture(*it);
        row->DragStart(info);
        for (++it; it != xs.end(); ++it) {
            info = Gesture(*it);
            row->DragUpdate(info);
        }
        row->DragEnd(info);
    }

    // Made anew in SetUp for every test; the tests change its fields freely without affecting each
    // other.
    std::shared_ptr<CBallDropMinigame> game;
};

TEST_F(BallDropTest, TheTextBecomesThreeGroupsOfNamedRowsBallsAndButtons) {
    // The size and the textures go in before the text, so the pieces built from it are made with
    // them.
    Set(game, "Block Size", "10");
    Set(game, "Ball Texture", "ball.png");
    Set(game, "Button Texture", "arrow.png");
    Set(game, "Block Texture", "wall.png");
    Set(game, "Edge Block Texture", "edge.png");
    Describe("#_@_#\n\n##_##");
    std::vector<std::string> groups;
    // The event logs are children of the game as well, so the class name picks out the groups.
    for (const CHierarchyObject* child : game->GetChildren())
        if (child->GetClassName() == "CGroup")
            groups.push_back(child->GetName());
    EXPECT_EQ(groups, (std::vector<std::string>{"Balls", "Rows", "Buttons"}));
    EXPECT_EQ(Names("Rows"), (std::vector<std::string>{"Row0", "Row1", "Row2"}));
    EXPECT_EQ(Names("Balls"), std::vector<std::string>{"Ball0"});
    EXPECT_EQ(Names("Buttons"), (std::vector<std::string>{"ControllButtonL0", "ControllButtonR0", "ControllButtonL1",
                                                          "ControllButtonR1", "ControllButtonL2", "ControllButtonR2"}));
    const auto ball = Ball(0);
    ASSERT_TRUE(ball);
    // Cell 2 of row 0 with blocks of 10 gives x = 2 * 10 and y = 0 * 10.
    EXPECT_EQ(P(ball->GetPosition()), P({20.0f, 0.0f}));
    EXPECT_EQ(ball->GetWidth(), 10.0f);
    EXPECT_EQ(ball->GetHeight(), 10.0f);
    EXPECT_EQ(ball->GetTextureName(), "ball.png");
    EXPECT_EQ(CellOf(ball), "0,2");
    // The start values repeat the first cell and position; "Reset" is expected to bring a ball
    // back to them.
    EXPECT_EQ(ball->GetStartCurrentRow(), 0);
    EXPECT_EQ(ball->GetStartPositionInRow(), 2);
    EXPECT_EQ(P(ball->GetStartPosition()), P({20.0f, 0.0f}));
    EXPECT_EQ(ball->GetMinigame(), game);
    EXPECT_TRUE(ball->IsProper());

    const auto row = Row(2);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->GetBlocks(), (std::vector<std::int32_t>{1, 1, 0, 1, 1}));
    // The empty line counts as Row1, so the third line sits at y = 2 * 10, and its five cells make
    // it 50 wide.
    EXPECT_EQ(P(row->GetPosition()), P({0.0f, 20.0f}));
    EXPECT_EQ(row->GetWidth(), 50.0f);
    EXPECT_EQ(row->GetHeight(), 10.0f);
    EXPECT_EQ(row->GetRowNumber(), 2);
    EXPECT_EQ(row->GetMinigame(), game);
    EXPECT_EQ(Row(1)->GetWidth(), 0.0f) << "the empty line";
    EXPECT_TRUE(Row(1)->GetBlocks().empty());

    // The left button stands one block before the row, the right one directly after its last cell:
    // x = -10 and x = 50 here. The empty Row1 has no width, so its right button is at x = 0.
    EXPECT_EQ(P(Button("L", 2)->GetPosition()), P({-10.0f, 20.0f}));
    EXPECT_EQ(P(Button("R", 2)->GetPosition()), P({50.0f, 20.0f}));
    EXPECT_EQ(P(Button("L", 1)->GetPosition()), P({-10.0f, 10.0f}));
    EXPECT_EQ(P(Button("R", 1)->GetPosition()), P({0.0f, 10.0f}));
    EXPECT_TRUE(Button("L", 2)->IsLeft());
    EXPECT_FALSE(Button("R", 2)->IsLeft());
    EXPECT_EQ(Button("R", 2)->GetRow(), row);
    EXPECT_EQ(Button("R", 2)->GetWidth(), 10.0f);
    EXPECT_EQ(Button("R", 2)->GetUpTextureName(), "arrow.png");
    EXPECT_EQ(Button("R", 2)->GetDownTextureName(), "arrow.png");
    EXPECT_EQ(Button("R", 2)->GetOverTextureName(), "arrow.png");
    EXPECT_EQ(game->GetRows().size(), 3u);
    EXPECT_EQ(game->GetBalls().size(), 1u);
}

TEST_F(BallDropTest, ASecondTextReplacesTheBoardAndAnEmptyTextLeavesEmptyGroups) {
    Describe("#@#\n#_#");
    // Weak pointers, so the test itself keeps nothing alive: they expire only if the tree and the
    // game's own lists have both let go of the old pieces.
    const std::weak_ptr<CBDBall> oldBall = Ball(0);
    const std::weak_ptr<CBDBlocksRow> oldRow = Row(1);
    Describe("@");
    EXPECT_TRUE(oldBall.expired());
    EXPECT_TRUE(oldRow.expired());
    EXPECT_EQ(game->GetRows().size(), 1u) << "the lists hold only the new board";
    EXPECT_EQ(game->GetBalls().size(), 1u);
    // The list and the tree must give the same object, not two rows that look alike.
    EXPECT_EQ(game->GetRows().front(), Row(0));
    Describe("");
    EXPECT_TRUE(Names("Balls").empty());
    EXPECT_TRUE(Names("Rows").empty());
    EXPECT_TRUE(Names("Buttons").empty());
    EXPECT_EQ(game->GetChildren().size(), 5u) << "three groups and the two event logs";
    EXPECT_TRUE(game->GetRows().empty());
}

TEST_F(BallDropTest, ABoardOverTheLimitIsRefusedAndTheOldBoardStays) {
    Describe("#@#");
    // Holding the ball keeps its address from being reused, so the comparison below proves that
    // the very same object is still in the tree.
    const auto ball = Ball(0);
    // Set directly and not through Describe, which would clear the text first and so remove the
    // old board before the refusal. The 300 cells are over the limit of 256.
    Set(game, "Board description", std::string(300, '#'));
    EXPECT_EQ(Ball(0), ball);
    EXPECT_EQ(Row(0)->GetBlocks().size(), 3u);
}

TEST_F(BallDropTest, StoredBoardsWithCrlfTabsAndSpacesGiveThePlainBoard) {
    // Turns one stored board into a single line of text: rows with blocks and height, then balls
    // with their cells. A file that fails to load returns a message instead, which cannot match a
    // board.
    const auto read = [&](const char* file) {
        const std::string bytes = ReadFileBytes(DataFile(std::string("ball_drop/") + file));
        CMemoryStreamReader reader(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        const std::shared_ptr<IXMLNode> node = LoadXML(&reader);
        EXPECT_TRUE(node) << file;
        // Every file gets a hierarchy of its own, so no board can leave pieces behind for the next
        // one.
        const std::shared_ptr<CHierarchy> copy = MakeSecondHierarchy();
        if (!node || !copy->LoadFromXml(*node))
            return std::string("not loaded");
        const auto minigame = DynamicCast<CBallDropMinigame>(copy->FindObjectByPath("Board"));
        if (!minigame)
            return std::string("no minigame");
        minigame->GenerateBoard();
        std::string text;
        for (const auto& row : minigame->GetRows()) {
            text += row->GetName() + ":";
            for (std::int32_t cell : row->GetBlocks())
                text += std::to_string(cell);
            text += "@" + std::to_string(static_cast<int>(row->GetPosition().y)) + " ";
        }
        for (const auto& ball : minigame->GetBalls())
            text += ball->GetName() + ":" + CellOf(ball) + " ";
        return text;
    };
    // The plain file is checked against a literal first; only then can the others be measured
    // against it. Rows lie 40 apart, and the empty third line still takes its place at 80.
    const std::string plain = read("board_plain.xml");
    EXPECT_EQ(plain, "Row0:10001@0 Row1:11011@40 Row2:@80 Row3:1011@120 Row4:1101@160 Row5:1001@200 "
                     "Ball0:0,2 Ball1:3,1 ");
    for (const char* file : {"board_crlf.xml", "board_spaced.xml", "board_spaced_crlf.xml"})
        EXPECT_EQ(read(file), plain) << file;
}

TEST_F(BallDropTest, OneLeftShiftLetsTheBallFallAndItsLandingFinishes) {
    Play("#@##\n##_#\n#__#");
    Settle();
    EXPECT_EQ(CellOf(Ball(0)), "0,1") << "the wall of row 1 holds it";
    // Row 1 has its gap in cell 2 and the ball is in column 1. One shift to the left puts the gap
    // under the ball, which then falls on through cell 1 of row 2, the bottom row.
    Button("L", 1)->MouseClick(1, {});
    EXPECT_FALSE(game->IsBusy()) << "the right button does nothing";
    Button("L", 1)->MouseClick(0, {});
    EXPECT_TRUE(Row(1)->IsFlightActive());
    EXPECT_EQ(Row(1)->GetCurrentShift(), 0) << "the shift changes when the flight ends";
    // The shift flight is over within half a second. The cast cuts off the fraction of a frame, so
    // one frame is added to be sure of passing the end.
    RunFrames(static_cast<int>(0.5f / kFrameTime) + 1);
    EXPECT_EQ(Row(1)->GetCurrentShift(), -1);
    EXPECT_EQ(Row(1)->GetPosition().x, -40.0f);
    EXPECT_TRUE(Ball(0)->IsFlightActive()) << "the fall starts as the shift ends";
    EXPECT_FALSE(game->IsFinished());
    Settle();
    // The ball fell through two rows, so its row and cell are those of the landing, and its
    // position is (1 * 40, 2 * 40).
    EXPECT_EQ(CellOf(Ball(0)), "2,1");
    EXPECT_EQ(P(Ball(0)->GetPosition()), P({40.0f, 80.0f}));
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Count("OnFinished"), 1);
    Button("R", 1)->MouseClick(0, {});
    EXPECT_FALSE(game->IsBusy()) << "a finished board takes no clicks";
}

TEST_F(BallDropTest, ButtonsStopAtTheShiftLimitAndANegativeLimitActsAsItsSize) {
    for (const char* limit : {"2", "-2"}) {
        SCOPED_TRACE(limit);
        Set(game, "Max Row Shift", limit);
        Play("@###\n####");
        // One click more than the limit allows. Each has to settle before the next, because a
        // click during a flight is refused.
        for (int click = 0; click < 3; ++click) {
            Button("R", 1)->MouseClick(0, {});
            Settle();
        }
        EXPECT_EQ(Row(1)->GetCurrentShift(), 2);
        EXPECT_EQ(Row(1)->GetPosition().x, 80.0f);
        // The ball row's shift takes its ball along.
        Button("L", 0)->MouseClick(3, {});
        // The click above uses button code 3, and the row still moves: 0 is not the only code that
        // is accepted.
        Settle();
        EXPECT_EQ(Row(0)->GetCurrentShift(), -1);
        EXPECT_EQ(Ball(0)->GetPosition().x, -40.0f);
        EXPECT_EQ(CellOf(Ball(0)), "0,0") << "a ball keeps its cell within its row";
    }
}

TEST_F(BallDropTest, ADragStopsAtTheLimitAndSnapsToTheNearestBlock) {
    struct Case {
        const char* name;
        std::initializer_list<float> xs;
        float x;
        std::int32_t shift;
    };
    // No limit is set in this test, so the default of 2 blocks holds, which is 80 at a block size
    // of 40. Half a block rounds away from zero: 60 / 40 = 1.5 gives 2, and 59.6 / 40 = 1.49 gives
    // 1. The last case starts at 100 to show that only the distance moved counts.
    const Case cases[] = {
        {"past the limit", {0, 300}, 80, 2},
        {"past the left limit", {0, -200, -250}, -80, -2},
        {"1.5 blocks", {0, 60}, 80, 2},
        {"1.49 blocks", {0, 59.6f}, 40, 1},
        {"a little left", {100, 85}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The ball that cannot fall keeps the board from finishing.
        Play("@_##\n####\n####");
        Drag(Row(0), c.xs);
        EXPECT_FALSE(game->IsDragging());
        EXPECT_EQ(Row(0)->GetPosition().x, c.x);
        EXPECT_EQ(Row(0)->GetCurrentShift(), c.shift);
    }
    // The balls move with the dragged row, at once.
    Play("#@##\n####");
    // The drag runs from 10 to 35, so the ball goes from 40 to 65. On release 25 / 40 rounds to
    // one block, and the ball ends at 80.
    SDragGestureEventInfo info = Gesture(10);
    Row(0)->DragStart(info);
    EXPECT_EQ(info.renderGroup, CBDBlocksRow::kDragRenderGroup);
    EXPECT_TRUE(game->IsDragging());
    info = Gesture(35);
    Row(0)->DragUpdate(info);
    EXPECT_EQ(Ball(0)->GetPosition().x, 65.0f);
    EXPECT_EQ(Row(0)->GetCurrentShift(), 0) << "no shift while dragging";
    Button("R", 1)->MouseClick(0, {});
    EXPECT_FALSE(Row(1)->IsFlightActive()) << "no click while a row is dragged";
    Row(0)->DragCancel(info);
    EXPECT_EQ(Row(0)->GetCurrentShift(), 1) << "a cancel snaps like an end";
    EXPECT_EQ(Ball(0)->GetPosition().x, 80.0f);
    EXPECT_EQ(CellOf(Ball(0)), "0,1");
}

// A row whose stored position is far off (a damaged save) snaps within the limit when a drag
// ends without an update, whatever the block size and the shift limit.
TEST_F(BallDropTest, ADragEndOnARowStoredFarOffSnapsWithinTheLimit) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    struct Case {
        const char* name;
        float at;
        const char* blockSize;
        const char* maxShift;
        float x;
        std::int32_t shift;
    };
    // Not a number ends at the left limit. The lowest limit has no positive counterpart in 32
    // bits, so it acts as kMax. As a float 2147483647 rounds to 2147483648, so the last two
    // positions are equal in size.
    const Case cases[] = {
        {"3e30", 3e30f, "40", "2", 80, 2},
        {"-3e30", -3e30f, "40", "2", -80, -2},
        {"not a number", std::nanf(""), "40", "2", -80, -2},
        {"a block of 1e-30", 3e30f, "1e-30", "2", 2e-30f, 2},
        {"the widest limit", -3e30f, "40", "2147483647", -40.0f * 2147483647.0f, -kMax},
        {"the lowest limit", 3e30f, "40", "-2147483648", 40.0f * 2147483648.0f, kMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case sets both fields, since the values of the case before would otherwise stay in
        // force.
        Set(game, "Block Size", c.blockSize);
        Set(game, "Max Row Shift", c.maxShift);
        Play("@_##\n####");
        // The position is forced only after Play, because building the board places the rows
        // itself. The shift still says zero, so the end of the drag has to work from the position.
        Row(0)->SetPosition({c.at, 0.0f});
        Drag(Row(0), {0});
        EXPECT_FALSE(game->IsDragging());
        // Compared with a tolerance relative to the value, which suits both 2e-30 and numbers
        // beyond eighty billion.
        EXPECT_FLOAT_EQ(Row(0)->GetPosition().x, c.x);
        EXPECT_EQ(Row(0)->GetCurrentShift(), c.shift);
    }
}

TEST_F(BallDropTest, NoBlockSizeEndsTheDragWithoutASnapAndNoDragWhenItIsOff) {
    Play("@_##\n####");
    // The size changes under a board that is already built, and the drag uses the new value: the
    // limit becomes a number of blocks times zero, so the row cannot leave x = 0.
    Set(game, "Block Size", "0");
    Drag(Row(0), {0, 30});
    EXPECT_FALSE(game->IsDragging());
    EXPECT_EQ(Row(0)->GetPosition().x, 0.0f) << "the limit is zero too";
    EXPECT_EQ(Row(0)->GetCurrentShift(), 0);
    Set(game, "Block Size", "-40");
    // Makes sure that the field takes a negative value as it is; otherwise the checks below would
    // test some other size.
    ASSERT_EQ(game->GetBlockSize(), -40.0f);
    Drag(Row(0), {0, 30});
    EXPECT_EQ(Row(0)->GetPosition().x, 30.0f) << "left where it was dragged";
    EXPECT_EQ(Row(0)->GetCurrentShift(), 0);
    EXPECT_FALSE(game->IsDragging());

    // A usable size again before the next board is built, so that only the switched-off drag can
    // hold the row.
    Set(game, "Block Size", "40");
    Set(game, "Allow Drag Controll", "false");
    Play("#_##\n####");
    Drag(Row(0), {0, 40});
    EXPECT_EQ(Row(0)->GetPosition().x, 0.0f);
    Button("R", 0)->MouseClick(0, {});
    Settle();
    EXPECT_EQ(Row(0)->GetCurrentShift(), 1) << "the buttons still work";
}

TEST_F(BallDropTest, TwoBallsInOneColumnSettleStackedInOnePass) {
    // Column 0 has balls in rows 0 and 1, free cells in rows 2 and 3, and a wall in row 4. The
    // lower ball goes to row 3 and the upper one rests on it in row 2, at 3 * 40 and 2 * 40.
    Play("@#\n@#\n_#\n_#\n##");
    Settle();
    EXPECT_EQ(CellOf(Ball(0)), "2,0");
    EXPECT_EQ(CellOf(Ball(1)), "3,0");
    EXPECT_EQ(Ball(0)->GetPosition().y, 80.0f);
    EXPECT_EQ(Ball(1)->GetPosition().y, 120.0f);
}

// Boards drawn at random with every row shifted, settled through frames, against every ball
// dropped one cell at a time in a plain grid of the columns until none moves. A bottom row of
// walls keeps each board from finishing.
TEST_F(BallDropTest, ShiftedRowsSettleAsBallsDroppedCellByCell) {
    constexpr int kRowsDrawn = 6;
    constexpr int kCells = 6;
    // A fixed seed, and plain remainders instead of a library distribution, give the same boards
    // on every platform and run.
    std::mt19937 draw(273);
    game->Activate();
    for (int board = 0; board < 16; ++board) {
        std::vector<std::string> rows;
        std::string text;
        for (int r = 0; r < kRowsDrawn; ++r) {
            std::string row;
            for (int c = 0; c < kCells; ++c) {
                // Out of ten rolls three make a wall, three a ball and four an empty cell.
                const unsigned roll = draw() % 10;
                row += roll < 3 ? '#' : roll < 6 ? '@' : '_';
            }
            rows.push_back(row);
            text += row + "\n";
        }
        rows.push_back(std::string(kCells, '#'));
        text += rows.back();
        Describe(text);
        std::vector<int> shifts;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            // Shifts from -2 to 2. They are set on the rows directly, with no flight, so the falls
            // begin with every row already displaced.
            shifts.push_back(static_cast<int>(draw() % 5) - 2);
            Row(static_cast<int>(r))->SetCurrentShift(shifts.back());
        }
        // This has to come after the shifts: the falls that it starts are worked out from the
        // columns as they are now.
        game->CollectBoard();
        Settle();
        ASSERT_FALSE(game->IsBusy()) << "board " << board;

        // The plain grid: columns from -2 to kCells + 1, a cell free where its row has an
        // empty cell there.
        constexpr int kLeft = -2;
        // Two spare columns on each side: cell 0 shifted by -2 is index 0, and cell 5 shifted by 2
        // is column 7, index 9.
        constexpr int kWidth = kCells + 4;
        const auto rowCount = static_cast<int>(rows.size());
        // Turns a column back into a cell of the row: column 3 in a row shifted by 1 is cell 2.
        // Outside the row nothing is free. A cell drawn as a ball counts as free, since the balls
        // are tracked in a separate grid.
        const auto free = [&](int r, int column) {
            const int i = column - shifts[static_cast<std::size_t>(r)];
            return i >= 0 && i < kCells && rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(i)] != '#';
        };
        std::vector<std::vector<bool>> ball(static_cast<std::size_t>(rowCount), std::vector<bool>(kWidth, false));
        for (int r = 0; r < rowCount; ++r)
            for (int i = 0; i < kCells; ++i)
                if (rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(i)] == '@')
                    ball[static_cast<std::size_t>(r)][static_cast<std::size_t>(i + shifts[static_cast<std::size_t>(r)] - kLeft)] = true;
        // Each sweep runs from the bottom up and moves a ball by at most one cell, so a ball above
        // can follow into the cell just left. It stops after a sweep without a move.
        for (bool moved = true; moved;) {
            moved = false;
            for (int r = rowCount - 2; r >= 0; --r)
                for (int x = 0; x < kWidth; ++x)
                    if (ball[static_cast<std::size_t>(r)][static_cast<std::size_t>(x)] && free(r + 1, x + kLeft) &&
                        !ball[static_cast<std::size_t>(r + 1)][static_cast<std::size_t>(x)]) {
                        ball[static_cast<std::size_t>(r)][static_cast<std::size_t>(x)] = false;
                        ball[static_cast<std::size_t>(r + 1)][static_cast<std::size_t>(x)] = true;
                        moved = true;
                    }
        }
        std::vector<std::string> expected;
        for (int r = 0; r < rowCount; ++r)
            for (int x = 0; x < kWidth; ++x)
                if (ball[static_cast<std::size_t>(r)][static_cast<std::size_t>(x)])
                    expected.push_back(std::to_string(r) + "," + std::to_string(x + kLeft));
        // The game stores the cell within the row and the plain grid stores columns, so the row's
        // shift is added before the two are compared.
        std::vector<std::string> settled;
        for (const auto& each : game->GetBalls())
            settled.push_back(std::to_string(each->GetCurrentRow()) + "," +
                              std::to_string(each->GetPositionInRow() + shifts[static_cast<std::size_t>(each->GetCurrentRow())]));
        // Only the set of occupied cells matters, not which ball is where, so both lists are put
        // into the same order.
        std::sort(expected.begin(), expected.end());
        std::sort(settled.begin(), settled.end());
        EXPECT_EQ(settled, expected) << "board " << board << ": " << text;
    }
    EXPECT_FALSE(game->IsFinished());
}

TEST_F(BallDropTest, AnImproperBallInTheBottomRowFiresAfterEveryPassAndBlocksTheFinish) {
    // Describe and not Play, because the ball has to be marked improper before the game starts.
    Describe("@_#@\n#__#\n_#_#");
    Set(Ball(0), "Proper Ball", "false");
    game->Activate();
    game->CollectBoard();
    TakeLog();
    // Row 1 shifted right lets the improper ball down; the proper one waits at the top.
    Button("L", 1)->MouseClick(0, {});
    // The click brings row 1 to shift -1, which puts its empty cell 1 under column 0, and Ball0
    // falls through to row 2. Row 1 now covers columns -1 to 2, so nothing is free under Ball1 in
    // column 3.
    Settle();
    EXPECT_EQ(CellOf(Ball(0)), "2,0");
    EXPECT_GE(Count("OnNotProperBallReachedBottomRow"), 1);
    EXPECT_FALSE(game->IsFinished());
    Button("R", 0)->MouseClick(0, {});
    Settle();
    // Nothing falls in this pass, yet the event comes again. The count is exact because the call
    // before used up the earlier entries.
    EXPECT_EQ(Count("OnNotProperBallReachedBottomRow"), 1) << "after this pass too";
    EXPECT_FALSE(game->IsFinished());
    EXPECT_EQ(Count("OnFinished"), 0);
}

// A listed ball deleted from the scene while another falls: the board neither waits for it
// nor counts it, and the landing's check decides on the balls that are left.
TEST_F(BallDropTest, ABallDeletedWhileAnotherFallsNeitherHoldsNorCountsOnTheBoard) {
    struct Case {
        const char* name;
        int deleted;
        bool finishes;
    };
    // The finishing case last: a finished board drops nothing more.
    const Case cases[] = {
        {"the falling ball", 1, false},
        {"the ball held up top", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Play("@@\n#_\n__");
        // Column 1 is open down to the bottom row, while a wall in row 1 holds Ball0. Both cases
        // rest on this start.
        ASSERT_TRUE(Ball(1)->IsFlightActive());
        ASSERT_FALSE(Ball(0)->IsFlightActive());
        hierarchy->DeleteObject(Ball(c.deleted));
        Settle();
        EXPECT_FALSE(game->IsBusy());
        EXPECT_EQ(game->GetBalls().size(), 1u);
        // Without the falling ball, Ball0 is left at the top and the board goes on. Without Ball0,
        // the landing at 2,1 puts the only ball left in the bottom row.
        EXPECT_EQ(game->IsFinished(), c.finishes);
        if (c.finishes)
            EXPECT_EQ(CellOf(Ball(1)), "2,1");
    }
}

TEST_F(BallDropTest, ABoardWithoutBallsFinishesAtItsFirstCheck) {
    Play("#_#\n###");
    EXPECT_FALSE(game->IsFinished());
    // Five units round to no shift at all, but the end of a drag runs the check anyway, and with
    // no balls there is none that still has to arrive.
    Drag(Row(0), {0, 5});
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(BallDropTest, ResetPutsTheBoardBackWithoutAFall) {
    Play("_@\n#_\n##");
    // The cell under the ball is empty, so it is falling since Play, and the board is busy here
    // whether or not this click is taken.
    Button("L", 0)->MouseClick(0, {});
    RunFrames(3);
    ASSERT_TRUE(game->IsBusy());
    Function<void()> reset;
    // This is the function bound by name, which puts the pieces back. The game's own Reset method,
    // called in the skip test, leaves them as they are.
    ASSERT_TRUE(game->BindFunction("Reset", reset));
    reset(nullptr);
    EXPECT_FALSE(game->IsBusy()) << "the flights were completed first";
    EXPECT_EQ(Row(0)->GetCurrentShift(), 0);
    EXPECT_EQ(Row(0)->GetPosition().x, 0.0f);
    EXPECT_EQ(CellOf(Ball(0)), "0,1");
    EXPECT_EQ(P(Ball(0)->GetPosition()), P({40.0f, 0.0f}));
    // The cell under the ball is free again, so a fall would be possible; the reset must not start
    // one.
    EXPECT_FALSE(Ball(0)->IsFlightActive()) << "no fall follows";
}

TEST_F(BallDropTest, TheSkipFillsTheBottomRowAndStaysAfterASaveAndLoad) {
    Describe("@@@#\n####\n#__#");
    Set(Ball(2), "Proper Ball", "false");
    game->Activate();
    game->Reset();
    EXPECT_EQ(CellOf(Ball(0)), "0,0") << "the framework's reset changes nothing";
    // The proper balls fill the free bottom cells in order: Ball0 takes cell 1 at x = 40 and Ball1
    // takes cell 2 at x = 80, both at y = 2 * 40.
    game->Solve();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(P(Ball(0)->GetPosition()), P({40.0f, 80.0f}));
    EXPECT_EQ(P(Ball(1)->GetPosition()), P({80.0f, 80.0f}));
    EXPECT_EQ(CellOf(Ball(0)), "2,1");
    EXPECT_EQ(CellOf(Ball(1)), "2,2");
    EXPECT_EQ(CellOf(Ball(2)), "0,2") << "the improper ball stays";

    // One free bottom cell for three balls. The game is already finished from the first board, and
    // the skip still places a ball.
    Describe("@@@\n###\n#_#");
    game->Solve();
    EXPECT_EQ(CellOf(Ball(0)), "2,1");
    EXPECT_EQ(CellOf(Ball(1)), "0,1") << "no free cell left: the surplus stays at its start";
    EXPECT_EQ(P(Ball(1)->GetPosition()), P({40.0f, 0.0f}));

    // The whole tree is saved and read into a second hierarchy, so what is checked below comes
    // from the bytes and not from the live objects.
    CMemoryStreamWriter saved;
    hierarchy->SaveRaw(saved, *hierarchy->GetRoot());
    const std::shared_ptr<CHierarchy> copy = MakeSecondHierarchy();
    CMemoryStreamReader reader(saved.GetBytes());
    ASSERT_TRUE(copy->LoadRaw(reader));
    const auto loaded = DynamicCast<CBallDropMinigame>(copy->FindObjectByPath("Drop"));
    ASSERT_TRUE(loaded);
    // The copy is started by hand, first the init and then the entry, before its state is read.
    loaded->InitMinigame();
    loaded->OnEnter();
    EXPECT_TRUE(loaded->IsFinished());
    EXPECT_FALSE(loaded->IsBusy()) << "nothing falls on a finished board";
    const auto ball = DynamicCast<CBDBall>(copy->FindObjectByPath("Drop.Balls.Ball0"));
    ASSERT_TRUE(ball);
    EXPECT_EQ(CellOf(ball), "2,1");
    EXPECT_EQ(P(ball->GetPosition()), P({40.0f, 80.0f}));
    const auto row = DynamicCast<CBDBlocksRow>(copy->FindObjectByPath("Drop.Rows.Row2"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->GetBlocks(), (std::vector<std::int32_t>{1, 0, 1}));
    EXPECT_EQ(loaded->GetRows().size(), 3u) << "the start hook found the saved board";
}

TEST_F(BallDropTest, ClicksAndDragStartsAreRefusedWhileAnythingFlies) {
    Play("#@##\n##_#\n#__#\n####");
    Button("L", 1)->MouseClick(0, {});
    // Two frames into the shift, so row 1 is still in flight for everything that follows.
    RunFrames(2);
    Button("R", 2)->MouseClick(0, {});
    EXPECT_FALSE(Row(2)->IsFlightActive());
    SDragGestureEventInfo info = Gesture(0);
    Row(3)->DragStart(info);
    EXPECT_FALSE(game->IsDragging());
    // The start was refused, so the update and the end that still arrive for this gesture must not
    // move the row either.
    info = Gesture(40);
    Row(3)->DragUpdate(info);
    Row(3)->DragEnd(info);
    EXPECT_EQ(Row(3)->GetPosition().x, 0.0f);
    Settle();
    EXPECT_EQ(Row(1)->GetCurrentShift(), -1);
}

// The board's busy answer is a count kept through its events; a walk over the listed pieces
// asking each whether it flies must agree with it after every event and on every frame.
TEST_F(BallDropTest, TheBusyCountAgreesWithTheFlyingPiecesThroughEveryEvent) {
    // Works out the answer anew from the pieces and the drag, without the count, so it can serve
    // as the reference for IsBusy.
    const auto walked = [](const CBallDropMinigame& board) {
        bool flying = board.IsDragging();
        for (const auto& ball : board.GetBalls())
            flying = flying || ball->IsFlightActive();
        for (const auto& row : board.GetRows())
            flying = flying || row->IsFlightActive();
        return flying;
    };
    const auto settleChecked = [&](const std::string& when) {
        // The loop runs on the walk and not on IsBusy, so a count that stays up after the last
        // landing cannot prolong it and is caught by the checks. The assert leaves only this
        // lambda.
        for (int frame = 0; frame < 640 && walked(*game); ++frame) {
            RunFrames(1);
            ASSERT_EQ(game->IsBusy(), walked(*game)) << when << ", frame " << frame;
        }
        EXPECT_FALSE(game->IsBusy()) << when << ": settled";
    };
    // Nothing falls here at first, as row 1 holds the ball. The bottom row of walls keeps the
    // board from finishing, so later cases still get their falls.
    const std::string shiftBoard = "#@##\n##_#\n#__#\n####";
    struct Case {
        const char* name;
        std::string board;
        // The event, on a board whose first falls are in the air; true when it leaves a flight.
        std::function<bool()> event;
    };
    const Case cases[] = {
        {"the start's falls", "@@\n__\n__\n##", [] { return true; }},
        {"a shift, then the fall it lets through", shiftBoard,
         [&] {
             Settle();
             Button("L", 1)->MouseClick(0, {});
             return true;
         }},
        {"a reset while a ball falls", "_@\n#_\n##",
         [&] {
             Button("L", 0)->MouseClick(0, {});
             RunFrames(3);
             Function<void()> reset;
             EXPECT_TRUE(game->BindFunction("Reset", reset));
             reset(nullptr);
             return false;
         }},
        {"a new board while balls fall", "@@\n__\n__",
         [&] {
             // The new ball has a free cell below, but the board is only described and not
             // collected, so nothing flies. The flights of the old balls must leave the count
             // along with them.
             Describe("@_\n__\n##");
             return false;
         }},
        {"a flight completed by hand", "@_\n__\n##",
         [&] {
             // The only flight ends inside this call, with no frame run, and the count must drop
             // at once.
             Ball(0)->StopAnimations();
             return false;
         }},
        {"a falling ball deleted", "@@\n__\n##",
         [&] {
             hierarchy->DeleteObject(Ball(1));
             return true;
         }},
        {"the board collected again mid-fall", "@@\n__\n##",
         [&] {
             // A fall started anew would begin its time again, so an unchanged elapsed time shows
             // that the flight was left alone.
             const float elapsed = Ball(0)->GetFlight()->GetElapsed();
             game->CollectBoard();
             EXPECT_EQ(Ball(0)->GetFlight()->GetElapsed(), elapsed) << "the falls in the air go on";
             return true;
         }},
        {"a drag held and let go", shiftBoard,
         [&] {
             Settle();
             SDragGestureEventInfo info = Gesture(0);
             Row(1)->DragStart(info);
             EXPECT_TRUE(game->IsBusy()) << "a held drag";
             // One block to the left, so the release brings the gap of row 1 under the ball, and
             // the fall that follows keeps the board busy.
             info = Gesture(-40);
             Row(1)->DragUpdate(info);
             Row(1)->DragEnd(info);
             return true;
         }},
        // Last: a finished board drops nothing more.
        {"the landing that finishes the board", "_@\n__\n__", [] { return true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Play(c.board);
        ASSERT_EQ(game->IsBusy(), walked(*game)) << "after the start";
        RunFrames(2);
        ASSERT_EQ(game->IsBusy(), walked(*game)) << "mid-fall";
        const bool flies = c.event();
        EXPECT_EQ(game->IsBusy(), walked(*game)) << "after the event";
        // Compared with the value the case promises as well, since the count and the walk could
        // agree and both be wrong.
        EXPECT_EQ(game->IsBusy(), flies);
        settleChecked(c.name);
    }
    EXPECT_TRUE(game->IsFinished());
}

// A save taken while balls fall loads into a board whose count starts from the loaded pieces.
TEST_F(BallDropTest, ABoardSavedMidFallLoadsWithItsCountFromThePieces) {
    Play("@@\n__\n__\n##");
    RunFrames(2);
    ASSERT_TRUE(game->IsBusy());
    CMemoryStreamWriter saved;
    hierarchy->SaveRaw(saved, *hierarchy->GetRoot());
    const std::shared_ptr<CHierarchy> copy = MakeSecondHierarchy();
    CMemoryStreamReader reader(saved.GetBytes());
    ASSERT_TRUE(copy->LoadRaw(reader));
    const auto loaded = DynamicCast<CBallDropMinigame>(copy->FindObjectByPath("Drop"));
    ASSERT_TRUE(loaded);
    loaded->InitMinigame();
    // The count is compared with what the loaded pieces say, not with a fixed answer, so the test
    // does not depend on whether a flight is carried in the save.
    bool flying = false;
    for (const auto& ball : loaded->GetBalls())
        flying = flying || ball->IsFlightActive();
    EXPECT_EQ(loaded->IsBusy(), flying);
    EXPECT_EQ(loaded->GetBalls().size(), 2u);
    // The copy is a separate hierarchy, so it is updated directly here, with the same cap as
    // Settle.
    for (int frame = 0; frame < 640 && loaded->IsBusy(); ++frame)
        copy->Update(kFrameTime);
    EXPECT_FALSE(loaded->IsBusy());
    for (const auto& ball : loaded->GetBalls())
        EXPECT_FALSE(ball->IsFlightActive());
    EXPECT_EQ(loaded->GetBalls()[0]->GetCurrentRow(), 2) << "the loaded balls fell to the walls";
}

TEST_F(BallDropTest, ASecondFingersDragOnAnotherRowActsOnNeitherRowsStaleShift) {
    Play("#_##\n####\n####");
    SDragGestureEventInfo first = Gesture(0);
    Row(1)->DragStart(first);
    ASSERT_TRUE(game->IsDragging());
    SDragGestureEventInfo second = Gesture(0);
    Row(2)->DragStart(second);
    // If this drag were taken, 70 would be 1.75 blocks and the row would snap to a shift of 2.
    second = Gesture(70);
    Row(2)->DragUpdate(second);
    EXPECT_EQ(Row(2)->GetPosition().x, 0.0f) << "the refused row does not move";
    Row(2)->DragEnd(second);
    EXPECT_TRUE(game->IsDragging()) << "the refused row's end leaves the guard";
    EXPECT_EQ(Row(2)->GetCurrentShift(), 0);
    // The first drag goes on as if the second had never come: 45 / 40 rounds to a shift of 1.
    first = Gesture(45);
    Row(1)->DragUpdate(first);
    Row(1)->DragEnd(first);
    EXPECT_FALSE(game->IsDragging());
    EXPECT_EQ(Row(1)->GetCurrentShift(), 1);
    EXPECT_EQ(Row(2)->GetCurrentShift(), 0);
    EXPECT_EQ(Row(2)->GetPosition().x, 0.0f);
}

} // namespace
} // namespace Velto::Test
