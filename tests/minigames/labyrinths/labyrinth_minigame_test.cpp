// The token labyrinth without the demo: the direction sectors, presses moving every token
// that can go that way, the lock and the sound of a press, the landing on the end point, the
// finish, reset and solve in the middle of a move, the editor's load, and the saved token.
#include "minigames/framework/minigame_fixture.h"

#include "core/value_text.h"
#include "hierarchy/hierarchy.h"
#include "minigames/labyrinths/gl_pathpoint_m2.h"
#include "minigames/labyrinths/labyrinth_mg_token.h"
#include "minigames/labyrinths/labyrinth_minigame.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "reflection/function.h"
#include "support/hierarchy_doubles.h"
#include "support/object_round_trip.h"
#include "widgets/button.h"

#include <cmath>
#include <map>

namespace Velto::Test {

VELTO_RTTI_CLASS(CTestMinigame, CBaseMinigame, "CTestMinigame", 0);

namespace TokenLabyrinthTests {
namespace {

using Point = std::shared_ptr<CGLPathpointM2>;
using Token = std::shared_ptr<CLabyrinthMGToken>;
// The sector numbers double as indexes into the fixture's buttons, which SetUp fills in this same
// order: kRight is 1, and buttons[1] is the one set as "Right". Changing one order without the
// other would press the wrong arrow.
constexpr std::int32_t kTop = 0, kRight = 1, kBottom = 2, kLeft = 3;

// Screen y grows downward, so "up" is a negative y in the table.
TEST(DirectionSectorTest, EachQuarterCentredOnItsDirectionInSinglePrecision) {
    // The float literals keep std::sin and std::cos in their float overloads, so the table's
    // vectors carry single-precision rounding.
    const float rad = 3.1415927f / 180.0f;
    struct Case {
        const char* name;
        vec2 difference;
        std::int32_t sector;
    };
    // The borders between sectors lie 45 degrees from each axis. 30 degrees right of up is about
    // (50, -86.6) and still counts as up; 60 degrees is about (86.6, -50) and already counts as
    // right. A zero vector has no direction and is pinned to kTop.
    const Case cases[] = {
        {"up", {0.0f, -100.0f}, kTop},
        {"right", {100.0f, 0.0f}, kRight},
        {"below", {0.0f, 100.0f}, kBottom},
        {"left", {-100.0f, 0.0f}, kLeft},
        {"30 degrees right of up", {100.0f * std::sin(30.0f * rad), -100.0f * std::cos(30.0f * rad)}, kTop},
        {"60 degrees right of up", {100.0f * std::sin(60.0f * rad), -100.0f * std::cos(60.0f * rad)}, kRight},
        {"30 degrees left of up", {-100.0f * std::sin(30.0f * rad), -100.0f * std::cos(30.0f * rad)}, kTop},
        {"just left of straight below", {-0.001f, 100.0f}, kBottom},
        {"below and a little right", {30.0f, 100.0f}, kBottom},
        {"zero length", {0.0f, 0.0f}, kTop},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DirectionSector(c.difference), c.sector) << c.name;
    // A point on a diagonal lands in one of the two quarters beside it, never outside them.
    for (int k = 1; k <= 3000; ++k) {
        // The lengths run from 0.37 to 1110, so the rounding differs from step to step. On an
        // exact diagonal either neighbour is therefore accepted.
        const float d = 0.37f * static_cast<float>(k);
        const std::int32_t upLeft = DirectionSector({-d, -d});
        const std::int32_t upRight = DirectionSector({d, -d});
        const std::int32_t downRight = DirectionSector({d, d});
        const std::int32_t downLeft = DirectionSector({-d, d});
        // This pair spans the wrap of the numbering, sectors 0 and 3, so it has to name both
        // values; a range check would let 1 and 2 through.
        EXPECT_TRUE(upLeft == kTop || upLeft == kLeft) << d << " " << upLeft;
        EXPECT_TRUE(upRight == kTop || upRight == kRight) << d << " " << upRight;
        EXPECT_TRUE(downRight == kRight || downRight == kBottom) << d << " " << downRight;
        EXPECT_TRUE(downLeft == kBottom || downLeft == kLeft) << d << " " << downLeft;
    }
}

// References are written as GUIDs through the property, the way saved data sets them; a null
// target writes a default KYVE_GUID. ASSERT_TRUE needs a void function and ends only this helper,
// so the caller runs on after a failure and the printed name tells which property refused.
void SetRef(CHierarchyObject& object, const char* name, const std::shared_ptr<CHierarchyObject>& to) {
    ASSERT_TRUE(object.FindProperty(name, "")->SetGuid(to ? to->GetGuid() : KYVE_GUID{})) << name;
}

// Goes through the property's own text parsing, so "0.25" reaches the board as a number just as it
// would from a file.
void SetText(CHierarchyObject& object, const char* name, const std::string& text) {
    ASSERT_TRUE(object.FindProperty(name, "")->SetText(text)) << name;
}

// A board is built in a fixed order: points, then links and tokens, which look the points up by
// name, then ListTokens, then Start. Points are kept in a map, so they load in the order of their
// names and not of their creation.
class TokenLabyrinthTest : public MinigameKit {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so a class without its info
    // stops the test here instead of failing later in Make or a cast.
    void SetUp() override {
        for (const auto& info : {CLabyrinthMinigame::StaticClassInfo(), CLabyrinthMGToken::StaticClassInfo(),
                                 CGLPathpointM2::StaticClassInfo(), CButton::StaticClassInfo()})
            ASSERT_TRUE(info);
        MinigameKit::SetUp();
        core.createXml = [] { return CreateXMLNode(); };
        board = Make<CLabyrinthMinigame>("Board");
        // Off the origin: flights go to absolute places, directions come from relative ones.
        board->SetPosition({50.0f, 20.0f});
        LogEvent(board, "OnFinished");
        SetText(*board, "Move Sound", "move.wav");
        // Chosen to differ from the 0.5 a token has by itself (the editor test reads that value),
        // so finding 0.25 on a token proves the board handed it over. At 64 frames a second a
        // flight lasts 16 frames.
        SetText(*board, "Token Move Time", "0.25");
        const char* names[] = {"Top", "Right", "Bottom", "Left"};
        for (const char* name : names) {
            // The buttons have no parent board; the board knows them through the four references
            // alone.
            buttons.push_back(Make<CButton>(std::string(name) + " button"));
            SetRef(*board, name, buttons.back());
        }
    }
    // The position is relative to the board, so a point added at (0, 0) stands at (50, 20) on the
    // screen.
    Point AddPoint(const std::string& name, float x, float y) {
        Point point = Make<CGLPathpointM2>(name, board);
        point->SetPosition({x, y});
        points[name] = point;
        return point;
    }
    // Writes one direction only; the way back is added when the points load. Both points must
    // exist already, since at() throws for an unknown name.
    void Link(const std::string& from, const std::string& to) {
        reference_ptr<CGLPathpointM2> entry;
        entry = points.at(to);
        points.at(from)->GetNextPathpoints().push_back(entry);
    }
    // The final event is logged as the token's name plus " final", which lets a test tell whose
    // landing came first.
    Token AddToken(const std::string& name, const std::string& start, const std::string& end) {
        Token token = Make<CLabyrinthMGToken>(name, board);
        SetRef(*token, "Start Pathpoint", points.at(start));
        SetRef(*token, "End Pathpoint", points.at(end));
        LogEvent(token, CLabyrinthMGToken::kFinalReachedEvent)->label = name + " final";
        tokens.push_back(token);
        return token;
    }
    // The list property takes GUIDs joined by "|", with no separator before the first.
    void ListTokens(const std::vector<std::shared_ptr<CHierarchyObject>>& listed) {
        std::string text;
        for (const auto& object : listed)
            text += (text.empty() ? "" : "|") + FormatGuid(object->GetGuid());
        SetText(*board, "Tokens", text);
    }
    // A B C along the top, D E under A and B; A-B, B-C, A-D, B-E and D-E linked. The first
    // token goes from A to C, the second from D to E.
    void TwoTokenBoard() {
        AddPoint("A", 0.0f, 0.0f);
        AddPoint("B", 100.0f, 0.0f);
        AddPoint("C", 200.0f, 0.0f);
        AddPoint("D", 0.0f, 100.0f);
        AddPoint("E", 100.0f, 100.0f);
        for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
                 {"A", "B"}, {"B", "C"}, {"A", "D"}, {"B", "E"}, {"D", "E"}})
            Link(from, to);
        AddToken("T1", "A", "C");
        AddToken("T2", "D", "E");
        ListTokens({tokens[0], tokens[1]});
    }
    // Points load first, so that links run both ways before anything moves. The board goes last
    // because its load reaches into the others: it copies its move time to the tokens and connects
    // the buttons.
    void Load() {
        for (const auto& [name, point] : points)
            point->OnLoaded();
        for (const Token& token : tokens)
            token->OnLoaded();
        board->OnLoaded();
    }
    // What loading and activating logged or played is thrown away, so the tests count events and
    // sounds from the first press on.
    void Start() {
        Load();
        board->Activate();
        TakeLog();
        sounds.played.clear();
    }
    // The click goes through the real button, so a missing connection to the board fails the test
    // as surely as a wrong move.
    void Press(std::int32_t direction) { buttons[static_cast<std::size_t>(direction)]->MouseClick(0, {}); }
    // Not the opposite of Unlocked: this one needs all four buttons shut and Unlocked needs all
    // four open, so a half-locked board fails both.
    bool Locked() const {
        for (const auto& button : buttons)
            if (!button->IsNoInput())
                return false;
        return true;
    }
    bool Unlocked() const {
        for (const auto& button : buttons)
            if (button->IsNoInput())
                return false;
        return true;
    }
    // The limit of 100 frames is far above the 16 of one flight. It turns a move that never ends
    // into a failed assertion instead of a hang.
    void Land() {
        for (int frame = 0; frame < 100 && board->GetMovingTokenCount() != 0; ++frame)
            RunFrames(1);
        ASSERT_EQ(board->GetMovingTokenCount(), 0);
    }
    // Where the tokens stand (their current points) and whether each is final.
    std::string Standing() const {
        std::string text;
        for (const Token& token : tokens) {
            const Point current = token->GetCurrentPathpoint();
            // The current point changes at the take-off, so during a flight this names the target:
            // right after the first right press on the two-token board the text is already "B E!
            // ".
            text += current ? current->GetName() : "-";
            text += token->IsOnFinalPosition() ? "!" : "";
            text += " ";
        }
        return text;
    }
    // Compares with exact equality: a landing must put the token on the point itself, not merely
    // where the last step of the flight came out.
    void ExpectOnPoints() const {
        for (const Token& token : tokens) {
            const Point current = token->GetCurrentPathpoint();
            ASSERT_TRUE(current) << token->GetName();
            EXPECT_EQ(token->GetPositionAbsolute().x, current->GetPositionAbsolute().x) << token->GetName();
            EXPECT_EQ(token->GetPositionAbsolute().y, current->GetPositionAbsolute().y) << token->GetName();
        }
    }

    std::shared_ptr<CLabyrinthMinigame> board;
    std::vector<std::shared_ptr<CButton>> buttons;
    std::map<std::string, Point> points;
    std::vector<Token> tokens;
    RecordingSoundHook sounds;
};

// T1 needs two moves right to reach C and T2 only one to reach E, so the board passes through a
// state with one token final and the other not.
TEST_F(TokenLabyrinthTest, APressMovesEveryTokenThatCanAndTheLandingThatLeavesAllFinalFinishes) {
    TwoTokenBoard();
    Start();
    EXPECT_EQ(tokens[0]->GetFlightTime(), 0.25f) << "the board's move time";
    EXPECT_EQ(Standing(), "A D ");
    ExpectOnPoints();
    EXPECT_EQ(tokens[0]->GetPositionAbsolute().x, 50.0f);
    EXPECT_TRUE(Unlocked());

    // Both go right together: one sound, the buttons locked until the second lands; the
    // second is final at once, its event waits for the landing.
    Press(kRight);
    EXPECT_EQ(Standing(), "B E! ");
    EXPECT_EQ(board->GetMovingTokenCount(), 2);
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"move.wav"}));
    EXPECT_TRUE(Locked());
    // Eight of the flight's 16 frames.
    RunFrames(8);
    EXPECT_TRUE(Locked());
    EXPECT_TRUE(TakeLog().empty()) << "nothing lands half way";
    EXPECT_NEAR(tokens[0]->GetPositionAbsolute().x, 100.0f, 1.0f) << "half way from 50 to 150";
    Land();
    EXPECT_TRUE(Unlocked());
    ExpectOnPoints();
    // T1 has landed too, but B is not its end point, so only T2 reports.
    EXPECT_EQ(TakeLog(), (GameKitLog{"T2 final"}));
    EXPECT_FALSE(board->IsFinished());

    // Nothing lies above B; the final token ignores the press though B lies above E.
    Press(kTop);
    EXPECT_EQ(Standing(), "B E! ");
    EXPECT_EQ(board->GetMovingTokenCount(), 0);
    EXPECT_EQ(sounds.played.size(), 1u);
    EXPECT_TRUE(Unlocked());

    Press(kRight);
    EXPECT_EQ(Standing(), "C! E! ");
    EXPECT_EQ(board->GetMovingTokenCount(), 1);
    EXPECT_EQ(sounds.played.size(), 2u);
    EXPECT_FALSE(board->IsFinished()) << "at the take-off";
    Land();
    EXPECT_TRUE(board->IsFinished());
    const GameKitLog landed = TakeLog();
    // Finishing may log other lines as well, so the test fixes only that T1's landing comes first
    // and that OnFinished comes once.
    ASSERT_FALSE(landed.empty());
    EXPECT_EQ(landed.front(), "T1 final");
    EXPECT_EQ(std::count(landed.begin(), landed.end(), "OnFinished"), 1);
    ExpectOnPoints();
}

TEST_F(TokenLabyrinthTest, TheFirstNeighbourInTheSectorIsTakenAndOtherObjectsMoveNothing) {
    AddPoint("P", 0.0f, 0.0f);
    AddPoint("Q1", 100.0f, 10.0f);
    AddPoint("Q2", 100.0f, -10.0f);
    AddPoint("Goal", 0.0f, -100.0f);
    // Q2 is linked before Q1 although Q1 was created first and sorts first by name, so only the
    // order of the links can explain the choice below.
    Link("P", "Q2");
    Link("P", "Q1");
    Link("Q2", "Goal");
    AddToken("T", "P", "Goal");
    ListTokens({tokens[0]});
    Start();
    // Neither the board itself nor null is one of the four arrows, so neither call may be taken
    // for a direction.
    board->OnButtonClicked(board);
    board->OnButtonClicked(nullptr);
    EXPECT_EQ(Standing(), "P ");
    Press(kRight);
    EXPECT_EQ(Standing(), "Q2 ") << "both lie right of P; Q2 is listed first";
    Land();
    // The registered function, as a script calls it with a button as the sender.
    Function<void()> call;
    // Binding goes by the registered name, so a renamed handler fails here before the call is
    // made.
    ASSERT_TRUE(board->BindFunction(CLabyrinthMinigame::kButtonClickedFunction, call));
    call(buttons[kLeft]);
    EXPECT_EQ(Standing(), "P ") << "back left along the link Q2 learned at load";
}

TEST_F(TokenLabyrinthTest, ATokenThatDoesNotResolveIsNotWaitedFor) {
    AddPoint("A", 0.0f, 0.0f);
    AddPoint("B", 0.0f, 100.0f);
    Link("A", "B");
    AddToken("T", "A", "B");
    const Token gone = Make<CLabyrinthMGToken>("Gone", board);
    // The missing token is listed ahead of the good one, so an entry that does not resolve must be
    // stepped over and must not end the list.
    ListTokens({gone, tokens[0]});
    // The local pointer keeps the object alive. It is therefore its removal from the hierarchy,
    // not its destruction, that must drop it from the board's tokens; if it were still counted,
    // the finish would wait for it.
    hierarchy->DeleteObject(gone);
    Start();
    EXPECT_EQ(board->GetTokens().size(), 1u);
    Press(kBottom);
    EXPECT_EQ(board->GetMovingTokenCount(), 1);
    Land();
    EXPECT_TRUE(board->IsFinished());
}

TEST_F(TokenLabyrinthTest, AResetMidMoveStartsOverAndTheNextPressLocksAndSoundsAgain) {
    TwoTokenBoard();
    Start();
    Press(kRight);
    RunFrames(4);
    ASSERT_EQ(board->GetMovingTokenCount(), 2);
    board->Reset();
    EXPECT_EQ(Standing(), "A D ");
    ExpectOnPoints();
    EXPECT_EQ(board->GetMovingTokenCount(), 0);
    EXPECT_TRUE(Unlocked());
    // Longer than the 16 frames of a whole flight, so a flight the reset had left running would
    // have landed by now.
    RunFrames(30);
    EXPECT_EQ(Standing(), "A D ") << "the stopped flights never land";
    ExpectOnPoints();
    EXPECT_TRUE(TakeLog().empty());

    sounds.played.clear();
    Press(kRight);
    EXPECT_TRUE(Locked());
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"move.wav"}));
    Land();
    EXPECT_TRUE(Unlocked());
    // T1 needs this second move to C; T2 is already final and stays on E.
    Press(kRight);
    Land();
    EXPECT_TRUE(board->IsFinished()) << "the last landing finishes after a reset";
    EXPECT_EQ(Standing(), "C! E! ");
}

// At the moment of the solve T2 is already marked final but its event has not fired, because it is
// still in the air. The solve has to send that event exactly once.
TEST_F(TokenLabyrinthTest, SolveMidMoveSendsEveryTokenHomeAndFinishesWithNothingLeftFlying) {
    TwoTokenBoard();
    Start();
    Press(kRight);
    RunFrames(4);
    board->Solve();
    EXPECT_TRUE(board->IsFinished());
    EXPECT_EQ(board->GetMovingTokenCount(), 0);
    EXPECT_EQ(Standing(), "C! E! ");
    ExpectOnPoints();
    EXPECT_TRUE(Locked());
    GameKitLog events;
    // Keeps the landings and the finish and drops other lines, so the comparison below fixes both
    // their order and their number.
    for (const std::string& line : TakeLog())
        if (line.find("final") != std::string::npos || line == "OnFinished")
            events.push_back(line);
    EXPECT_EQ(events, (GameKitLog{"T1 final", "T2 final", "OnFinished"}));
    RunFrames(30);
    ExpectOnPoints();
    EXPECT_TRUE(TakeLog().empty()) << "no late landing";
    EXPECT_EQ(board->GetMovingTokenCount(), 0);
}

TEST_F(TokenLabyrinthTest, AGameSavedWhileTheTokensFlyLoadsWithTheTokensLandedAndTheArrowsFree) {
    TwoTokenBoard();
    Start();
    Press(kRight);
    RunFrames(4);
    ASSERT_TRUE(Locked());
    // The copies are kept here because the helper gets each new hierarchy from the lambda; holding
    // them lets the test look inside after the helper returns.
    std::vector<std::shared_ptr<CHierarchy>> copies;
    ExpectObjectFormsRoundTrip(*hierarchy, "Board", {"Active", "Finished"},
                               [&] { return copies.emplace_back(MakeSecondHierarchy()); });
    ASSERT_EQ(copies.size(), 2u);
    for (const auto& copy : copies) {
        const auto loaded = DynamicCast<CLabyrinthMinigame>(copy->FindObjectByPath("Board"));
        ASSERT_TRUE(loaded);
        EXPECT_TRUE(loaded->IsActive());
        EXPECT_EQ(loaded->GetMovingTokenCount(), 0);
        for (std::int32_t direction = 0; direction < CLabyrinthMinigame::kDirections; ++direction) {
            ASSERT_TRUE(loaded->GetButton(direction));
            EXPECT_FALSE(loaded->GetButton(direction)->IsNoInput()) << direction;
        }
        const Token red = DynamicCast<CLabyrinthMGToken>(copy->FindObjectByPath("Board.T1"));
        // T1 was on its way from A to B when saved, and B was already its current point, so the
        // loaded token must stand on B and not in between.
        ASSERT_TRUE(red && red->GetCurrentPathpoint());
        EXPECT_EQ(red->GetPositionAbsolute().x, red->GetCurrentPathpoint()->GetPositionAbsolute().x) << "on B";
    }
    // A board solved by the skip keeps its arrows locked.
    board->Solve();
    // Emptied first, so that the last entry below surely comes from the solved board.
    copies.clear();
    ExpectObjectFormsRoundTrip(*hierarchy, "Board", {"Finished"},
                               [&] { return copies.emplace_back(MakeSecondHierarchy()); });
    ASSERT_FALSE(copies.empty());
    const auto solved = DynamicCast<CLabyrinthMinigame>(copies.back()->FindObjectByPath("Board"));
    ASSERT_TRUE(solved && solved->GetButton(0));
    EXPECT_TRUE(solved->GetButton(0)->IsNoInput());
}

TEST_F(TokenLabyrinthTest, ActivationUnlocksTheButtons) {
    TwoTokenBoard();
    // Locked by hand, since a fresh button accepts input and the change at activation could not be
    // seen otherwise.
    for (const auto& button : buttons)
        button->SetNoInput(true);
    Load();
    EXPECT_TRUE(Locked());
    board->Activate();
    EXPECT_TRUE(Unlocked());
}

TEST_F(TokenLabyrinthTest, TheTokensPlaceAndStateSurviveBothObjectForms) {
    TwoTokenBoard();
    Start();
    Press(kRight);
    Land();
    std::vector<std::shared_ptr<CHierarchy>> copies;
    for (const char* token : {"Board.T1", "Board.T2"})
        ExpectObjectFormsRoundTrip(*hierarchy, token, {"Current Pathpoint", "OnFinalPosition", "Flight time"},
                                   [&] { return copies.emplace_back(MakeSecondHierarchy()); });
    // Two tokens, each saved and loaded in two forms.
    ASSERT_EQ(copies.size(), 4u);
    // This copy was made while T2 was being compared, yet T1 is read from it as well, so one trip
    // has to carry more than the object it was asked for.
    const auto copy = copies.back();
    const Token loaded = DynamicCast<CLabyrinthMGToken>(copy->FindObjectByPath("Board.T1"));
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(loaded->GetCurrentPathpoint());
    EXPECT_EQ(loaded->GetCurrentPathpoint()->GetName(), "B");
    EXPECT_EQ(loaded->GetPositionAbsolute().x, loaded->GetCurrentPathpoint()->GetPositionAbsolute().x);
    EXPECT_FALSE(loaded->IsOnFinalPosition());
    const Token final = DynamicCast<CLabyrinthMGToken>(copy->FindObjectByPath("Board.T2"));
    ASSERT_TRUE(final);
    EXPECT_TRUE(final->IsOnFinalPosition());
}

// The editor loads the board without wiring it up.
class TokenLabyrinthEditorTest : public GameKit {
protected:
    TokenLabyrinthEditorTest() : GameKit(HierarchyKind::Editor) {}
};

TEST_F(TokenLabyrinthEditorTest, LoadNeitherCopiesTheMoveTimeNorConnectsTheButtons) {
    CLabyrinthMinigame::StaticClassInfo();
    CLabyrinthMGToken::StaticClassInfo();
    const auto board = Make<CLabyrinthMinigame>("Board");
    const auto a = Make<CGLPathpointM2>("A", board);
    const auto b = Make<CGLPathpointM2>("B", board);
    b->SetPosition({100.0f, 0.0f});
    reference_ptr<CGLPathpointM2> entry;
    entry = b;
    a->GetNextPathpoints().push_back(entry);
    const auto token = Make<CLabyrinthMGToken>("T", board);
    SetRef(*token, "Start Pathpoint", a);
    SetText(*board, "Tokens", FormatGuid(token->GetGuid()));
    // Different from the token's own 0.5, so a copied move time would show.
    SetText(*board, "Token Move Time", "2");
    const auto right = Make<CButton>("Right button");
    SetRef(*board, "Right", right);
    a->OnLoaded();
    b->OnLoaded();
    token->OnLoaded();
    board->OnLoaded();
    EXPECT_EQ(token->GetFlightTime(), 0.5f);
    EXPECT_FALSE(right->GetFirstTrigger()) << "no connection on the button";
    right->MouseClick(0, {});
    ASSERT_TRUE(token->GetCurrentPathpoint());
    EXPECT_EQ(token->GetCurrentPathpoint(), a);
}

} // namespace
} // namespace TokenLabyrinthTests
} // namespace Velto::Test
