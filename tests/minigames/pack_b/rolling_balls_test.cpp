// The rolling balls without the demo: the board text read into cells, the generator's tree
// (groups, names, cells, positions, the hidden buttons) and its replacement, the slide rule,
// the solved test, and play by the objects' own clicks: selection, pushes that fly at the
// ball speed, the arrival that finishes, the skip, "ResetBoard", the pushes that cannot fly,
// and a save and load whose start hook finds the board without the text.
#include "minigames/framework/minigame_fixture.h"

#include "hierarchy/hierarchy.h"
#include "hierarchy/object_2d_flight.h"
#include "reflection/class_field.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "minigames/pack_b/rolling_balls_minigame.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "reflection/function.h"
#include "scene/group.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// "kind@x,y#number" for every cell, in reading order.
std::string CellsOf(const RollingBallsBoard& board) {
    // Each entry ends in a space, so the expected strings carry a trailing space as well. A board
    // without cells gives the empty string.
    std::string text;
    for (const RollingBallsCell& cell : board.cells)
        text += std::string(1, cell.kind) + "@" + std::to_string(cell.x) + "," + std::to_string(cell.y) + "#" +
                std::to_string(cell.number) + " ";
    return text;
}

// A cell's number is the running count of characters read as cells, starting at 1. Line breaks are
// not counted, and a short row is not padded in the count, so the number cannot be computed from
// x, y and the width.
TEST(RollingBallsBoardText, RowsCellsAndNumbersFollowTheTextAsTyped) {
    struct Case {
        const char* name;
        std::string text;
        std::uint32_t width;
        std::uint32_t height;
        const char* cells;
    };
    // In the ragged case, row 0 uses up numbers 1 and 2, so the wall at (0, 1) is number 3,
    // although the width is 5. In the carriage return case the "\r" takes number 3 and widens the
    // board to 3, which makes the ball number 5.
    const Case cases[] = {
        {"empty", "", 0, 0, ""},
        {"real line break", "#@\n_.", 2, 2, "#@0,0#1 @@1,0#2 _@0,1#3 "},
        {"escaped line break", "#@\\n_.", 2, 2, "#@0,0#1 @@1,0#2 _@0,1#3 "},
        {"trailing line break adds an empty row", "#@\n", 2, 2, "#@0,0#1 @@1,0#2 "},
        {"two line breaks give an empty row", "#\n\n@", 1, 3, "#@0,0#1 @@0,2#2 "},
        {"a carriage return is one more cell", "#.\r\n.@", 3, 2, "#@0,0#1 @@1,1#5 "},
        {"two backslashes are one empty cell", "\\\\@", 2, 1, "@@1,0#2 "},
        {"a lone backslash stays", "\\x@", 3, 1, "@@2,0#3 "},
        {"ragged rows take the longest", "#.\n#....", 5, 2, "#@0,0#1 #@0,1#3 "},
        {"other characters are empty but counted", "a b@\t_", 6, 1, "@@3,0#4 _@5,0#6 "},
        {"spaces are not trimmed", "  #", 3, 1, "#@2,0#3 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RollingBallsBoard board = ParseRollingBallsBoard(c.text);
        EXPECT_EQ(board.width, c.width);
        EXPECT_EQ(board.height, c.height);
        EXPECT_EQ(CellsOf(board), c.cells);
    }
}

// Holds one minigame named "Balls game" and drives it through its properties and its objects'
// clicks. The helpers look objects up by path on each call, because a new board text replaces them
// and an older pointer would show the previous board.
class RollingBallsTest : public MinigameKit {
protected:
    void SetUp() override {
        // The class infos are checked before any object is made. A failed ASSERT in SetUp keeps
        // the test body from running, so no test goes on without its classes.
        for (const auto& info : {CRollingBallsMinigame::StaticClassInfo(), CRBObject::StaticClassInfo(),
                                 CRBObstacle::StaticClassInfo(), CRBBall::StaticClassInfo(),
                                 CRBFinishPoint::StaticClassInfo(), CRBMoveButton::StaticClassInfo(),
                                 CGroup::StaticClassInfo()})
            ASSERT_TRUE(info);
        MinigameKit::SetUp();
        game = Make<CRollingBallsMinigame>("Balls game");
        LogEvent(game, "OnFinished");
    }
    void Describe(const std::string& text) { Set("Board description", text); }
    // Writes through the property, which is what makes a new "Board description" rebuild the
    // board; a write to the bare field does not. The ASSERTs leave just this helper, so after a
    // failure the calling test still runs on.
    void Set(const char* field, const std::string& text) {
        const auto property = game->FindProperty(field, "");
        ASSERT_TRUE(property) << field;
        ASSERT_TRUE(property->SetText(text));
    }
    template <class T>
    std::shared_ptr<T> At(const std::string& path) const {
        // The result is empty when nothing has that path, which the tests also use to show that an
        // old object is gone.
        return DynamicCast<T>(hierarchy->FindObjectByPath("Balls game." + path));
    }
    std::shared_ptr<CRBBall> Ball(const std::string& name) const { return At<CRBBall>("Balls." + name); }
    std::shared_ptr<CRBMoveButton> Button(const char* direction) const {
        return At<CRBMoveButton>(std::string("MoveButtons.MoveButton_") + direction);
    }
    // The shown buttons as "Up@x,y" in list order, by their positions.
    std::string ShownButtons() const {
        // The 11 characters cut off are "MoveButton_". Dividing by 30 turns pixels into cells, so
        // the result holds for boards built with an object size of 30: a Right button at (30, 0)
        // reads "Right@1,0 ".
        std::string text;
        for (const auto& button : game->GetMoveButtons())
            if (button->IsVisible())
                text += button->GetName().substr(11) + "@" + std::to_string(static_cast<int>(button->GetPosition().x / 30)) +
                        "," + std::to_string(static_cast<int>(button->GetPosition().y / 30)) + " ";
        return text;
    }
    static std::string CellOf(const std::shared_ptr<CRBObject>& object) {
        return object ? std::to_string(object->GetBoardX()) + "," + std::to_string(object->GetBoardY()) : "none";
    }
    // Starts the board fresh from a text.
    void Play(const std::string& text) {
        // The text goes in before the activation, so play starts on the new board. The log is
        // emptied last, and a later Finishes() counts what play itself caused.
        Describe(text);
        game->Activate();
        TakeLog();
    }
    // Frames until no ball flies (at most about ten seconds).
    void Land() {
        // The frame limit keeps a flight that never ends from hanging the test; the checks after
        // the call then see the ball still moving or on its old cell.
        for (int frame = 0; frame < 600 && game->IsMoving(); ++frame)
            RunFrames(1);
    }
    void Push(const std::shared_ptr<CRBBall>& ball, const char* direction) {
        // A click on the ball that is already selected would deselect it and hide the buttons. A
        // ball stays selected after it lands, so a second push of the same ball must skip this
        // click.
        if (game->GetSelectedBall() != ball)
            ball->MouseClick(0, {});
        // The direction must be Up, Down, Left or Right, the endings of the four button names.
        Button(direction)->MouseClick(0, {});
        Land();
    }
    std::vector<std::string> Names(const std::string& group) const {
        // A missing group and a group without children both give an empty list.
        std::vector<std::string> names;
        if (const auto object = At<CHierarchyObject>(group))
            for (const CHierarchyObject* child : object->GetChildren())
                names.push_back(child->GetName());
        return names;
    }

    // The "OnFinished" events logged since the last look.
    int Finishes() {
        // Taking the log empties it, so a second call counts just the newer events, and lines of
        // other events are dropped with it.
        const GameKitLog lines = TakeLog();
        return static_cast<int>(std::count(lines.begin(), lines.end(), std::string("OnFinished")));
    }
    // A fresh minigame of the same name in place of the old one.
    void Renew() {
        // The old game goes first, so that the path "Balls game" leads to the new one. Its event
        // log is a child and goes with it, which is why the new game needs a log of its own.
        // Pointers to balls or buttons must be fetched again afterwards.
        hierarchy->DeleteObject(game);
        game = Make<CRollingBallsMinigame>("Balls game");
        LogEvent(game, "OnFinished");
    }

    std::shared_ptr<CRollingBallsMinigame> game;
};

TEST_F(RollingBallsTest, TheTextBecomesFourGroupsOfNamedObjectsOnTheirCells) {
    // Both spellings of the line break must give the same board. The second pass also runs on a
    // game that already has groups, so it would show groups left over or doubled by the rebuild.
    for (const char* text : {"#@\n_.", "#@\\n_."}) {
        SCOPED_TRACE(text);
        Describe(text);
        // The filter on CGroup leaves out the event log, which is a child of the game too.
        std::vector<std::string> children;
        for (const CHierarchyObject* child : game->GetChildren())
            if (child->GetClassName() == "CGroup")
                children.push_back(child->GetName() + ":" + child->GetClassName());
        EXPECT_EQ(children, (std::vector<std::string>{"Obstacles:CGroup", "FinishPoints:CGroup", "Balls:CGroup",
                                                      "MoveButtons:CGroup"}))
            << "one group of each name after the second text as after the first";
        EXPECT_EQ(Names("Obstacles"), std::vector<std::string>{"Obstacle1"});
        EXPECT_EQ(Names("Balls"), std::vector<std::string>{"Ball2"});
        EXPECT_EQ(Names("FinishPoints"), std::vector<std::string>{"FinishPoint3"});
        const auto obstacle = At<CRBObstacle>("Obstacles.Obstacle1");
        const auto ball = Ball("Ball2");
        const auto point = At<CRBFinishPoint>("FinishPoints.FinishPoint3");
        ASSERT_TRUE(obstacle && ball && point);
        EXPECT_EQ(CellOf(obstacle), "0,0");
        EXPECT_EQ(CellOf(ball), "1,0");
        EXPECT_EQ(CellOf(point), "0,1");
        EXPECT_EQ(ball->GetStartX(), 1);
        EXPECT_EQ(ball->GetStartY(), 0);
        EXPECT_EQ(ball->GetPosition().x, 30.0f);
        EXPECT_EQ(ball->GetPosition().y, 0.0f);
        EXPECT_EQ(point->GetPosition().y, 30.0f);
        EXPECT_EQ(game->GetBoardWidth(), 2u);
        EXPECT_EQ(game->GetBoardHeight(), 2u);
        EXPECT_EQ(Names("MoveButtons"), (std::vector<std::string>{"MoveButton_Up", "MoveButton_Down",
                                                                  "MoveButton_Left", "MoveButton_Right"}));
        // The index in the button list is also the button type and the direction number of the
        // slide rule: 0 up, 1 down, 2 left, 3 right. Until a ball is selected the buttons are
        // hidden and stacked in one column, with button 2 at y = 60.
        for (int k = 0; k < 4; ++k) {
            const auto button = game->GetMoveButtons().at(static_cast<std::size_t>(k));
            EXPECT_EQ(button->GetButtonType(), k);
            EXPECT_FALSE(button->IsVisible());
            EXPECT_EQ(button->GetPosition().y, 30.0f * static_cast<float>(k));
        }
    }
    // A new text leaves nothing of the old one.
    const std::weak_ptr<CRBBall> oldBall = Ball("Ball2");
    Describe("@");
    EXPECT_TRUE(oldBall.expired());
    EXPECT_FALSE(At<CHierarchyObject>("Obstacles.Obstacle1"));
    // Numbering starts again at 1 with each text.
    EXPECT_EQ(Names("Balls"), std::vector<std::string>{"Ball1"});
    EXPECT_EQ(game->GetChildren().size(), 5u) << "the four groups and the test's event log";
    EXPECT_EQ(game->GetBoardWidth(), 1u) << "the size follows a shorter text";
    EXPECT_EQ(game->GetBoardHeight(), 1u);
    Describe("");
    EXPECT_EQ(game->GetBoardWidth(), 0u);
    EXPECT_EQ(game->GetBoardHeight(), 0u);
    EXPECT_TRUE(Names("Balls").empty());
    EXPECT_EQ(Names("MoveButtons").size(), 4u) << "the buttons are made for any text";
}

TEST_F(RollingBallsTest, SizeAndTexturesApplyAtTheNextTextOnly) {
    Set("Ball Textures", "ball.png");
    // Three dots, two more dots and then the ball make it number 6 on cell (2, 1), hence the
    // position 60, 30 at the default size of 30.
    Describe("...\n..@");
    const auto ball = Ball("Ball6");
    ASSERT_TRUE(ball);
    EXPECT_EQ(ball->GetPosition().x, 60.0f);
    EXPECT_EQ(ball->GetPosition().y, 30.0f);
    EXPECT_EQ(ball->GetWidth(), 30.0f);
    EXPECT_EQ(ball->GetHeight(), 30.0f);
    EXPECT_EQ(ball->GetTextureName(), "ball.png");
    Set("Object size", "50");
    Set("Ball Textures", "other.png");
    // Comparing the pointers shows that the setters did not rebuild the board; equal sizes alone
    // would not prove it.
    EXPECT_EQ(Ball("Ball6"), ball) << "no new object";
    EXPECT_EQ(ball->GetWidth(), 30.0f);
    EXPECT_EQ(ball->GetPosition().x, 60.0f);
    EXPECT_EQ(ball->GetTextureName(), "ball.png");
    // The added dot makes the text a different one but leaves the ball as number 6 on cell (2, 1).
    // With the new size its x is 2 * 50 = 100.
    Describe("...\n..@.");
    const auto fresh = Ball("Ball6");
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->GetPosition().x, 100.0f);
    EXPECT_EQ(fresh->GetWidth(), 50.0f);
    EXPECT_EQ(fresh->GetTextureName(), "other.png");
}

TEST_F(RollingBallsTest, ABallSlidesToTheCellBeforeTheNearestWallBallOrEdge) {
    struct Case {
        const char* text;
        int x, y, direction;
        int stopX, stopY;
    };
    // Columns are the text, the start cell, the direction (0 up, 1 down, 2 left, 3 right) and the
    // expected stop. For "@.#." the ball goes right from x = 0, meets the wall at x = 2 and stops
    // at 1; if the farther edge counted, it would be 3. A blocked or unknown direction gives back
    // the start cell.
    const Case cases[] = {
        {"@..#", 0, 0, 3, 2, 0},            // the wall
        {"@...", 0, 0, 3, 3, 0},            // the edge
        {"@.@", 0, 0, 3, 1, 0},             // another ball
        {"@_..", 0, 0, 3, 3, 0},            // over a finish point
        {"#..@", 3, 0, 2, 1, 0},            // left to the wall
        {"..@", 2, 0, 2, 0, 0},             // left to the edge
        {"@\n.\n#", 0, 0, 1, 0, 1},         // down
        {".\n.\n@", 0, 2, 0, 0, 0},         // up to the edge
        {"#\n@\n.", 0, 1, 0, 0, 1},         // up against a wall: no move
        {"@.#.", 0, 0, 3, 1, 0},            // the nearest blocker counts, not the farther
        {"#.@.#", 2, 0, 2, 1, 0},           // the pushed ball never stops itself
        {"@..", 0, 0, 7, 0, 0},             // an unknown direction
        {"@.\n.", 0, 0, 3, 1, 0},           // width from the longest row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " direction " + std::to_string(c.direction));
        // The board is not activated here: the slide rule works from the text's objects alone,
        // before any play.
        Describe(c.text);
        const CRollingBallsMinigame::Cell stop = game->FindBallStop(c.x, c.y, c.direction);
        EXPECT_EQ(stop.x, c.stopX);
        EXPECT_EQ(stop.y, c.stopY);
    }
}

TEST_F(RollingBallsTest, TheBoardIsSolvedWhenEveryFinishPointHoldsABallOfExactlyItsPattern) {
    // Looks the object up anew for each call, because every Describe below replaces the balls and
    // finish points and their patterns start empty again.
    const auto setPattern = [&](const std::string& path, const char* field, const char* text) {
        At<CHierarchyObject>(path)->FindProperty(field, "")->SetText(text);
    };
    Describe("@_");
    EXPECT_FALSE(game->IsSolved());
    // Moves the ball's cell directly, without a push or an arrival, so the solved test is checked
    // apart from play.
    Ball("Ball1")->SetBoardCell(1, 0);
    EXPECT_TRUE(game->IsSolved()) << "two empty patterns are equal";
    setPattern("Balls.Ball1", "Pattern", "red");
    setPattern("FinishPoints.FinishPoint2", "Correct Pattern", "Red");
    EXPECT_FALSE(game->IsSolved()) << "case counts";
    setPattern("FinishPoints.FinishPoint2", "Correct Pattern", "red");
    EXPECT_TRUE(game->IsSolved());
    Describe("@.");
    EXPECT_TRUE(game->IsSolved()) << "no finish points";
    // The ball holds the first finish point at (1, 0) while the one at (2, 0) stays empty; one
    // unfilled point is enough to leave the board unsolved.
    Describe("@__");
    Ball("Ball1")->SetBoardCell(1, 0);
    EXPECT_FALSE(game->IsSolved()) << "more finish points than balls";
    Describe("_");
    EXPECT_FALSE(game->IsSolved()) << "no balls";
}

TEST_F(RollingBallsTest, AClickedBallShowsButtonsOnFreeNeighboursAndAPushFliesAtTheBallSpeed) {
    // The finish point behind the wall keeps the board unsolved.
    Play("@..#_");
    const auto ball = Ball("Ball1");
    ball->MouseClick(1, {});
    ball->MouseClick(2, {});
    EXPECT_FALSE(game->GetSelectedBall()) << "right and middle clicks select nothing";
    ball->MouseClick(0, {});
    EXPECT_EQ(game->GetSelectedBall(), ball);
    // The board has one row and the ball stands at its left edge, so up, down and left lead off
    // the board and just the right neighbour is free.
    EXPECT_EQ(ShownButtons(), "Right@1,0 ");
    ball->MouseClick(0, {});
    EXPECT_FALSE(game->GetSelectedBall()) << "the selected ball clicked again";
    EXPECT_TRUE(ShownButtons().empty());
    ball->MouseClick(3, {});
    EXPECT_EQ(game->GetSelectedBall(), ball) << "a touch selects";

    // The speed is read at the push, so it applies to the board already in play, unlike the object
    // size of the generated objects. The slide from x = 0 to the cell before the wall is two
    // cells, 2 * 30 = 60 pixels.
    Set("Ball speed", "60");
    Button("Right")->MouseClick(0, {});
    EXPECT_TRUE(game->IsMoving());
    EXPECT_TRUE(ShownButtons().empty());
    ASSERT_TRUE(ball->GetFlight());
    EXPECT_NEAR(ball->GetFlight()->GetTotalDuration(), 1.0f, 1e-4f) << "60 pixels at 60 per second";
    EXPECT_EQ(CellOf(ball), "0,0") << "the cell changes on arrival";
    // Half a second is rounded to whole frames, so the position is compared within one pixel.
    RunFrames(static_cast<int>(std::lround(0.5f / kFrameTime)));
    EXPECT_NEAR(ball->GetPosition().x, 30.0f, 1.0f) << "half way after half a second";
    // Clicks while it flies change nothing.
    ball->MouseClick(0, {});
    Button("Left")->MouseClick(0, {});
    EXPECT_EQ(game->GetSelectedBall(), ball);
    Land();
    EXPECT_EQ(CellOf(ball), "2,0");
    EXPECT_EQ(ball->GetPosition().x, 60.0f);
    // The ball now stands against the wall at x = 3, which leaves the left neighbour as the free
    // one.
    EXPECT_EQ(ShownButtons(), "Left@1,0 ") << "the buttons come back around the ball";
    EXPECT_FALSE(game->IsFinished());
}

TEST_F(RollingBallsTest, ArrivalOnTheMatchingFinishPointFinishesAndAWrongPatternDoesNot) {
    for (const char* pattern : {"Red", "red"}) {
        SCOPED_TRACE(pattern);
        // The wall at x = 2 stops the ball on the finish point at x = 1. A ball slides over finish
        // points, so something has to hold it there.
        Describe("@_#");
        Ball("Ball1")->FindProperty("Pattern", "")->SetText("red");
        At<CHierarchyObject>("FinishPoints.FinishPoint2")->FindProperty("Correct Pattern", "")->SetText(pattern);
        // The patterns are set before the activation and the push, because the arrival compares
        // them.
        game->Activate();
        TakeLog();
        Push(Ball("Ball1"), "Right");
        EXPECT_EQ(CellOf(Ball("Ball1")), "1,0");
        const bool matches = std::string(pattern) == "red";
        EXPECT_EQ(game->IsFinished(), matches);
        if (matches) {
            EXPECT_TRUE(ShownButtons().empty());
            EXPECT_EQ(Finishes(), 1);
            // A finished board takes no more input.
            Ball("Ball1")->MouseClick(0, {});
            Button("Left")->MouseClick(0, {});
            EXPECT_FALSE(game->IsMoving());
        }
    }
}

TEST_F(RollingBallsTest, ABoardWithoutFinishPointsFinishesAtTheFirstArrival) {
    Play("@..");
    // With no finish points the solved test holds from the start, yet the board still takes input
    // after the activation; it is the arrival that finishes it.
    Push(Ball("Ball1"), "Right");
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(RollingBallsTest, ClicksDoNothingWhileTheMinigameIsInactive) {
    Describe("@..");
    // The start hook alone does not open the board to clicks; that takes the activation.
    game->InitMinigame();
    Ball("Ball1")->MouseClick(0, {});
    EXPECT_FALSE(game->GetSelectedBall());
    game->Activate();
    Ball("Ball1")->MouseClick(0, {});
    EXPECT_EQ(game->GetSelectedBall(), Ball("Ball1"));
    // The ball was selected and its Right button shown before this, so the ignored push is due to
    // the deactivation and not to a missing selection.
    game->Deactivate();
    Button("Right")->MouseClick(0, {});
    EXPECT_FALSE(game->IsMoving());
}

TEST_F(RollingBallsTest, ResetBoardCompletesAFlightAndPutsEveryBallOnItsStartCell) {
    // The finish point out of reach keeps the board unsolved.
    Play("@..\n.@.\n_");
    Push(Ball("Ball1"), "Right");
    EXPECT_EQ(CellOf(Ball("Ball1")), "2,0");
    Ball("Ball5")->MouseClick(0, {});
    Button("Left")->MouseClick(0, {});
    // Few enough frames that the one-cell flight is still under way; the ASSERT below makes sure
    // the reset really meets a flying ball.
    RunFrames(3);
    ASSERT_TRUE(game->IsMoving());
    // The reset is bound by its registered name, so this also checks that the name and the
    // signature are exposed; another test calls ResetBoard directly.
    Function<void()> resetBoard;
    ASSERT_TRUE(game->BindFunction("ResetBoard", resetBoard));
    resetBoard(nullptr);
    EXPECT_FALSE(game->IsMoving()) << "the flight was completed first";
    EXPECT_FALSE(Ball("Ball5")->IsFlightActive());
    // The order matters for Ball5: completing its flight sets the cell to (0, 1), so this has to
    // happen before the start cells are put back, or the arrival would overwrite (1, 1).
    EXPECT_EQ(CellOf(Ball("Ball1")), "0,0");
    EXPECT_EQ(CellOf(Ball("Ball5")), "1,1");
    EXPECT_EQ(Ball("Ball5")->GetPosition().x, 30.0f);
    EXPECT_EQ(Ball("Ball5")->GetPosition().y, 30.0f);
    EXPECT_FALSE(game->GetSelectedBall());
    EXPECT_TRUE(ShownButtons().empty());
    EXPECT_FALSE(game->IsFinished());
}

TEST_F(RollingBallsTest, TheSkipPutsBallsOnFinishPointsByPatternAndTheFrameworkResetOnlyAnswers) {
    // The balls are on x = 0 and 1, the finish points on x = 3 and 5. Both points want "red" and
    // just Ball2 is red, so the skip can fill one of them and still has to finish.
    Describe("@@._._");
    Ball("Ball1")->FindProperty("Pattern", "")->SetText("blue");
    Ball("Ball2")->FindProperty("Pattern", "")->SetText("red");
    At<CHierarchyObject>("FinishPoints.FinishPoint4")->FindProperty("Correct Pattern", "")->SetText("red");
    At<CHierarchyObject>("FinishPoints.FinishPoint6")->FindProperty("Correct Pattern", "")->SetText("red");
    game->Activate();
    TakeLog();
    game->Reset();
    EXPECT_EQ(CellOf(Ball("Ball2")), "1,0") << "the framework's reset changes nothing";
    // This push runs over the first finish point towards the edge at x = 5, so Solve meets a
    // flight and must complete it.
    Ball("Ball2")->MouseClick(0, {});
    Button("Right")->MouseClick(0, {});
    RunFrames(2);
    game->Solve();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_FALSE(game->IsMoving());
    EXPECT_EQ(Ball("Ball2")->GetPosition().x, 90.0f) << "the red ball on the first red point";
    EXPECT_EQ(Ball("Ball1")->GetPosition().x, 0.0f) << "the blue ball fits no point";
    // The completed flight set the cell to 5, then the skip moved the picture to the first red
    // point at 3 * 30 = 90. After a skip, position and cell need not agree.
    EXPECT_EQ(CellOf(Ball("Ball2")), "5,0") << "cells stay as play left them";
    EXPECT_TRUE(ShownButtons().empty());
    EXPECT_EQ(Finishes(), 1);
}

TEST_F(RollingBallsTest, APushThatCannotFlyArrivesAtOnceAndTheBoardStaysPlayable) {
    struct Case {
        const char* name;
        const char* speed;
        const char* size;
        int buttonType;
        const char* cell;
    };
    // A speed of zero or less gives no flight time and a cell size of zero gives no distance, yet
    // the ball must still reach its stop cell. Type 9 is no direction, so the stop is the start
    // cell and the ball stays on (0, 0).
    const Case cases[] = {
        {"no speed", "0", "30", 3, "2,0"},
        {"a negative speed", "-5", "30", 3, "2,0"},
        {"no cell size", "100", "0", 3, "2,0"},
        {"an unknown button type", "100", "30", 9, "0,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Renew();
        // The finish point is needed: without one the first arrival would finish the board, and
        // the clicks checked below would be ignored. The text comes before the size, so the
        // objects are built at the default size and the zero size meets just the push.
        Describe("@..\n_");
        Set("Object size", c.size);
        Set("Ball speed", c.speed);
        game->Activate();
        Ball("Ball1")->FindProperty("Pattern", "")->SetText("x");
        const auto ball = Ball("Ball1");
        ball->MouseClick(0, {});
        // Changes the type of the button but not its name, so the lookup by "Right" still finds
        // it.
        Button("Right")->SetButtonType(c.buttonType);
        Button("Right")->MouseClick(0, {});
        // No frame runs between the click and these checks, so the arrival has to happen inside
        // the click itself.
        EXPECT_FALSE(game->IsMoving());
        EXPECT_EQ(CellOf(ball), c.cell);
        EXPECT_EQ(game->GetSelectedBall(), ball);
        // The reset clears the selection, so the next click selects the ball; without the reset it
        // would deselect it.
        game->ResetBoard();
        ball->MouseClick(0, {});
        EXPECT_EQ(game->GetSelectedBall(), ball) << "clicks still work";
    }
}

TEST_F(RollingBallsTest, ASaveKeepsEveryCellAndTheStartHookFindsTheBoardWithoutTheText) {
    // The wall is on (0, 0), the ball on (1, 0). The push takes it to (2, 0), so its cell differs
    // from its start cell and the save has to keep both.
    Play("#@.\n_..");
    Ball("Ball2")->FindProperty("Pattern", "")->SetText("red");
    Push(Ball("Ball2"), "Right");
    CMemoryStreamWriter saved;
    hierarchy->SaveRaw(saved, *hierarchy->GetRoot());
    const std::shared_ptr<CHierarchy> copy = MakeSecondHierarchy();
    CMemoryStreamReader reader(saved.GetBytes());
    ASSERT_TRUE(copy->LoadRaw(reader));
    const auto loaded = DynamicCast<CRollingBallsMinigame>(copy->FindObjectByPath("Balls game"));
    ASSERT_TRUE(loaded);
    // Loading restores the text as well as the groups. If the loaded text built the board again,
    // there would be more children than these five.
    EXPECT_EQ(loaded->GetChildren().size(), 5u) << "the load made no second board: four groups and the log";
    const auto ball = DynamicCast<CRBBall>(copy->FindObjectByPath("Balls game.Balls.Ball2"));
    ASSERT_TRUE(ball);
    EXPECT_EQ(CellOf(ball), "2,0");
    EXPECT_EQ(ball->GetStartX(), 1);
    EXPECT_EQ(ball->GetPattern(), "red");
    EXPECT_EQ(ball->GetPosition().x, 60.0f);
    EXPECT_EQ(loaded->GetBoardWidth(), 3u);
    // The text changed behind the loaded board's back is not read by the start hook.
    const auto field = loaded->GetClassTypeInfo()->FindField("Board description");
    ASSERT_TRUE(field);
    ASSERT_TRUE(field->SetFromString(loaded.get(), "@@@@", 0));
    loaded->InitMinigame();
    // The hook fills these lists from the loaded groups. Had it read "@@@@", there would be four
    // balls and neither a wall nor a finish point.
    EXPECT_EQ(loaded->GetObstacles().size(), 1u);
    EXPECT_EQ(loaded->GetBalls().size(), 1u);
    EXPECT_EQ(loaded->GetFinishPoints().size(), 1u);
    EXPECT_EQ(loaded->GetMoveButtons().size(), 4u);
    for (const auto& button : loaded->GetMoveButtons())
        EXPECT_FALSE(button->IsVisible());
    // Going left from x = 2, the ball stops at 1 in front of the wall; without the wall in the
    // list it would reach 0.
    EXPECT_EQ(loaded->FindBallStop(2, 0, 2).x, 1) << "the wall on (0, 0) and the board's width came back";
}

} // namespace
} // namespace Velto::Test
