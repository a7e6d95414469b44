// The visit-once board without the demo: slot numbering, the editor's parse and drawing, the
// board's build, clicks, paths, the final slot, the stuck reset, the win, the skip and the
// token's drag rules (dead zone, back to the centre, half way, flick, auto-completion,
// refusals with their cool-down and a bounce that never arrives), and a networkx oracle.
#include "minigames/framework/minigame_fixture.h"

#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "minigames/visit_once/visit_once_graph.h"
#include "minigames/visit_once/visit_once_minigame.h"
#include "minigames/visit_once/visit_once_slot.h"
#include "minigames/visit_once/visit_once_token.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "support/gfx_doubles.h"
#include "support/hierarchy_doubles.h"
#include "support/test_support.h"
#include "widgets/panel.h"

#include <cmath>
#include <set>
#include <sstream>

namespace Velto::Test {

VELTO_RTTI_CLASS(CTestMinigame, CBaseMinigame, "CTestMinigame", 0);

namespace {

using Slot = std::shared_ptr<CVisitOnceMGSlot>;

// SetUp logs each of these under the label "board " plus the name, so an expected entry reads
// "board OnTokenMoved". Events() finds such lines by the " On" in them.
constexpr const char* kBoardEvents[] = {"OnFinished",          "OnFinalSlotActivated",      "OnFinalSlotDeactivated",
                                        "OnTokenPlaced",       "OnTokenMoved",              "OnTokenMovedToVisitedSlot",
                                        "OnTokenMovedToInactiveSlot"};

// References are stored as guids in named properties, so the target must exist first. A failed
// assertion leaves only this helper, and the calling test carries on.
void SetRef(const std::shared_ptr<CHierarchyObject>& object, const char* name, const std::shared_ptr<CHierarchyObject>& to) {
    ASSERT_TRUE(object->FindProperty(name, "")->SetGuid(to->GetGuid())) << name;
}

// Tests build a board by hand in a fixed order: slots and links, then optionally the path
// templates and the token, then Start(). After that they click or drag, let frames run until the
// token rests, and read the state and the event log.
class VisitOnceTest : public MinigameKit {
protected:
    void SetUp() override {
        // The class infos of the three types are requested before the kit sets itself up, and a
        // null one ends the set-up here.
        for (const auto& info : {CVisitOnceMinigame::StaticClassInfo(), CVisitOnceMGSlot::StaticClassInfo(),
                                 CVisitOnceMGToken::StaticClassInfo()})
            ASSERT_TRUE(info);
        MinigameKit::SetUp();
        board = Make<CVisitOnceMinigame>("Board");
        for (const char* event : kBoardEvents)
            LogEvent(board, event)->label = std::string("board ") + event;
        board->FindProperty("Token End Move Sound", "")->SetText("step.wav");
        board->FindProperty("Token Start Move Sound", "")->SetText("lift.wav");
    }
    // The name comes from the current size of slots, so labels run S0, S1 and so on in creation
    // order. A test that rebuilds its board and adds slots again must clear the vector first, or
    // names and indices would go on from the old board.
    Slot AddSlot(const vec2& at, const std::shared_ptr<CHierarchyObject>& parent = nullptr) {
        const std::string name = "S" + std::to_string(slots.size());
        Slot slot = Make<CVisitOnceMGSlot>(name, parent ? parent : board);
        slot->SetWidth(40.0f);
        slot->SetHeight(40.0f);
        // Where the board draws it, whatever the parent's own origin.
        slot->SetPositionAbsolute(at);
        for (const char* event : {"OnTokenPlaced", "OnTokenMoved"})
            LogEvent(slot, event)->label = name + " " + event;
        slots.push_back(slot);
        return slot;
    }
    // AddLink works in one direction only, so a link that can be walked both ways needs both
    // calls.
    static void Link(const Slot& a, const Slot& b) {
        a->AddLink(b);
        b->AddLink(a);
    }
    // Rows x columns of slots 100 apart, linked with their neighbours.
    void Grid(int rows, int columns) {
        // Slots are created row by row, so the one at row r and column c has index r * columns +
        // c. This holds only if slots was empty before. All of them are made before any linking,
        // since a slot links to ones created after it.
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                AddSlot({100.0f * static_cast<float>(c), 100.0f * static_cast<float>(r)});
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                const Slot& here = slots[static_cast<std::size_t>(r * columns + c)];
                // Linking only to the right and downwards meets every neighbouring pair once.
                // Grid(2, 2) gives 0-1, 0-2, 1-3 and 2-3, with slot 3 at (100, 100).
                if (c + 1 < columns)
                    Link(here, slots[static_cast<std::size_t>(r * columns + c + 1)]);
                if (r + 1 < rows)
                    Link(here, slots[static_cast<std::size_t>((r + 1) * columns + c)]);
            }
    }
    // The height of 8 matters to the path checks: a path over a link of 100 must come out 108 wide
    // with its pivot at 4.
    void AddTemplates() {
        visited = Make<CPanel>("Visited", board);
        blocked = Make<CPanel>("Blocked", board);
        for (const auto& panel : {visited, blocked}) {
            panel->SetWidth(10.0f);
            panel->SetHeight(8.0f);
        }
        SetRef(board, "Visited Path Template", visited);
        SetRef(board, "Blocked Path Template", blocked);
    }
    void AddToken() {
        token = Make<CVisitOnceMGToken>("Token", board);
        SetRef(board, "Token", token);
    }
    // The final-slot option has to be written before the load and the activation that act on it.
    // Whatever the build logs or plays is then thrown away, so a test sees just what its own
    // actions cause.
    void Start(bool finalInactive = false) {
        board->FindProperty("Final slot starts inactive", "")->SetText(finalInactive ? "1" : "0");
        board->OnLoaded();
        board->Activate();
        TakeLog();
        sounds.played.clear();
    }
    // Events only, in order.
    GameKitLog Events() {
        // Reading the log also empties it, so successive calls return successive stretches of
        // events. A bare call serves to discard what happened so far.
        GameKitLog events;
        for (const std::string& line : TakeLog())
            if (line.find(" On") != std::string::npos)
                events.push_back(line);
        return events;
    }
    void Travel() {
        // The cap of 600 frames turns a token that never arrives into a failure instead of an
        // endless loop.
        for (int frame = 0; frame < 600 && token->IsMoving(); ++frame)
            RunFrames(1);
        ASSERT_FALSE(token->IsMoving());
    }
    // The click is followed by the whole journey, so arrival effects such as visits, paths, a
    // reset or the win are in place on return. A test interested in the departure or the way calls
    // MouseClick itself.
    void ClickSlot(std::size_t index) {
        slots[index]->MouseClick(0, {});
        Travel();
    }
    // One character per slot in index order: "vv." means 0 and 1 are visited and 2 is not.
    std::string Visits() const {
        std::string text;
        for (const Slot& slot : slots)
            text += slot->IsVisited() ? 'v' : '.';
        return text;
    }
    static SDragGestureEventInfo Drag(const vec2& at, const vec2& motion = {}) {
        SDragGestureEventInfo info;
        info.position = at;
        info.translation = motion;
        return info;
    }
    // The token travels towards the pointer at its own speed, so the update alone does not put it
    // there. The default of 30 frames is enough for the distances used here, while a smaller count
    // catches it on the way.
    void DragTo(const vec2& at, int frames = 30) {
        SDragGestureEventInfo info = Drag(at);
        token->DragUpdate(info);
        RunFrames(frames);
    }

    std::shared_ptr<CVisitOnceMinigame> board;
    std::shared_ptr<CVisitOnceMGToken> token;
    std::shared_ptr<CPanel> visited, blocked;
    // Index here equals the board's own slot number as long as slots are added directly under the
    // board in order.
    std::vector<Slot> slots;
    // Collects the names of played sounds in order, and Start() empties it.
    RecordingSoundHook sounds;
};

// In the row 0-1-2 the last slot is the final one. It stays closed until 0 and 1 are both visited,
// so the click on 1 opens it and the click on 2 wins.
TEST_F(VisitOnceTest, TheBuildVisitsTheFirstSlotClosesTheFinalOneAndASecondActivationKeepsThePaths) {
    Grid(1, 3);
    AddTemplates();
    AddToken();
    Start(true);
    EXPECT_EQ(board->GetSlots(), slots);
    EXPECT_EQ(Visits(), "v..");
    EXPECT_TRUE(slots[2]->IsInactive());
    EXPECT_EQ(token->GetCurrentSlot(), slots[0]);
    EXPECT_FALSE(visited->IsVisible()) << "the templates are hidden at load";
    ClickSlot(1);
    EXPECT_EQ(Visits(), "vv.");
    EXPECT_FALSE(slots[2]->IsInactive()) << "every other slot visited";
    EXPECT_FALSE(board->IsFinished());
    ClickSlot(2);
    EXPECT_EQ(Visits(), "vvv");
    EXPECT_TRUE(board->IsFinished());
    // Each arrival adds one travelled path, 0-1 and then 1-2. No blocked path appears, because
    // neither departure leaves an unvisited neighbour behind.
    ASSERT_EQ(board->GetPaths().size(), 2u);
    board->Deactivate();
    board->Activate();
    EXPECT_EQ(board->GetPaths().size(), 2u) << "the build does not delete paths";
}

TEST_F(VisitOnceTest, AClickMovesAlongALinkOnlyAndTheArrivalDrawsTheTravelledAndTheBlockedLinks) {
    // 0 - 1 - 2 in a row, 3 under 0 linked with 0 and 1, 4 under 1 linked with 1 and 2.
    Grid(1, 3);
    const Slot s3 = AddSlot({0.0f, 100.0f});
    const Slot s4 = AddSlot({100.0f, 100.0f});
    Link(slots[0], s3);
    Link(slots[1], s3);
    Link(slots[1], s4);
    Link(slots[2], s4);
    AddTemplates();
    AddToken();
    Start();
    ClickSlot(2);
    EXPECT_EQ(token->GetCurrentSlot(), slots[0]) << "2 is not linked with 0";
    EXPECT_TRUE(Events().empty());
    // Slot 1 is linked and unvisited, so the button is the one reason for the refusal. The next
    // call repeats the click with button 0 and the token leaves.
    slots[1]->MouseClick(2, {});
    EXPECT_FALSE(token->IsMoving()) << "the middle button";
    slots[1]->MouseClick(0, {});
    EXPECT_EQ(token->GetSpeed(), CVisitOnceMGToken::kDefaultSpeed) << "a click before any drag";
    // The slot being left reports before the board does, and both fire at the start of the move,
    // before any frame has run.
    EXPECT_EQ(Events(), (GameKitLog{"S0 OnTokenMoved", "board OnTokenMoved"}));
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"lift.wav"}));
    RunFrames(6);
    // Checked part of the way along, this pins a steady 400 units a second from the first frame.
    EXPECT_NEAR(token->GetPositionAbsolute().x, 400.0f * 6.0f * kFrameTime, 1e-3f);
    Travel();
    EXPECT_EQ(token->GetCurrentSlot(), slots[1]);
    EXPECT_EQ(Events(), (GameKitLog{"S1 OnTokenPlaced", "board OnTokenPlaced"}));
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"lift.wav", "step.wav"}));
    // From 0: the travelled link to 1, the blocked link to 3; each laid from 0 along the link.
    const auto paths = board->GetPaths();
    ASSERT_EQ(paths.size(), 2u);
    struct Want {
        std::shared_ptr<CPanel> from;
        float width, rotation;
    };
    // Both links are 100 long, so the width is 100 + 8 = 108. The pivot at half the height leaves
    // 4 units beyond the centre at either end. Slot 3 lies straight along positive y from slot 0,
    // which gives the quarter turn.
    const Want wants[] = {{visited, 108.0f, 0.0f}, {blocked, 108.0f, static_cast<float>(M_PI / 2.0)}};
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(paths[i]->GetClassTypeInfo(), wants[i].from->GetClassTypeInfo());
        // The path has the template's class but is an object of its own, and it is visible
        // although the template is hidden.
        EXPECT_NE(paths[i], wants[i].from);
        EXPECT_TRUE(paths[i]->IsVisible());
        EXPECT_EQ(paths[i]->GetWidth(), wants[i].width) << "the link's length plus the height";
        EXPECT_NEAR(paths[i]->GetRotation(), wants[i].rotation, 1e-6f);
        EXPECT_EQ(paths[i]->GetPivot().x, 4.0f);
        EXPECT_EQ(paths[i]->GetPivot().y, 4.0f);
        EXPECT_NEAR(paths[i]->GetPositionAbsolute().x, 0.0f, 1e-4f);
        EXPECT_NEAR(paths[i]->GetPositionAbsolute().y, 0.0f, 1e-4f);
    }
    // Both moved to the front of the board's children, under the slots.
    const auto& children = board->GetChildren();
    ASSERT_GE(children.size(), 2u);
    // Each new path is put at the very front, so the later one comes first and the order is the
    // reverse of GetPaths().
    EXPECT_EQ(children[0], paths[1].get());
    EXPECT_EQ(children[1], paths[0].get());
    // From 1 to 4: travelled; 2 and 3 blocked; the visited 0 gets nothing.
    ClickSlot(4);
    // Two paths from the first move plus three from this one make five.
    EXPECT_EQ(board->GetPaths().size(), 5u);
}

// The first half walks into a dead end, and the second takes a route on which the last visit would
// also count as a dead end. The test thereby fixes that the win is decided before the stuck check.
TEST_F(VisitOnceTest, AStuckTokenResetsTheBoardAndTheLastVisitWinsBeforeTheStuckTest) {
    // 0 - 1 - 2 in a row, 3 under 0 linked with 0, and the final 4 under 1 linked with 1.
    Grid(1, 3);
    const Slot s3 = AddSlot({0.0f, 100.0f});
    const Slot s4 = AddSlot({100.0f, 100.0f});
    Link(slots[0], s3);
    Link(slots[1], s4);
    AddTemplates();
    AddToken();
    Start(true);
    ClickSlot(1);
    ClickSlot(2);
    // 2's only link leads to the visited 1, and 3 is still unvisited: stuck.
    EXPECT_EQ(Visits(), "v....");
    EXPECT_TRUE(board->GetPaths().empty());
    EXPECT_EQ(token->GetCurrentSlot(), slots[0]);
    EXPECT_EQ(token->GetPositionAbsolute().x, 0.0f);
    EXPECT_TRUE(s4->IsInactive());
    GameKitLog events = Events();
    // Slot 3 was never visited, so 4 stayed closed all along and the reset has nothing to close.
    // The event must report a real change, not just any reset.
    EXPECT_EQ(std::count(events.begin(), events.end(), "board OnFinalSlotDeactivated"), 0)
        << "the final slot had not opened";
    EXPECT_FALSE(board->IsFinished());

    // With 2 - 3 linked, 0-3-2-1 opens 4, and the visit of 4 wins though 4 has no open neighbour.
    Link(slots[2], s3);
    for (const std::size_t slot : {3u, 2u, 1u})
        ClickSlot(slot);
    EXPECT_FALSE(s4->IsInactive());
    events = Events();
    EXPECT_NE(std::find(events.begin(), events.end(), "board OnFinalSlotActivated"), events.end());
    // The only neighbour of 4 is the visited 1. If the stuck check came first, this arrival would
    // reset the board to "v....".
    ClickSlot(4);
    EXPECT_EQ(Visits(), "vvvvv") << "not reset";
    EXPECT_TRUE(board->IsFinished());
    EXPECT_EQ(token->GetCurrentSlot(), s4);
    EXPECT_FALSE(token->CanMove());
    std::set<std::int32_t> kinds;
    token->GetExpectedGestures(kinds);
    EXPECT_TRUE(kinds.empty()) << "a finished board takes no drags";
}

TEST_F(VisitOnceTest, AResetAfterTheFinalSlotOpenedClosesItWithItsEvent) {
    Grid(1, 3);
    AddToken();
    Start(true);
    // Visiting 1 directly opens the final slot with the token still on 0, so no move events mix
    // into the log. The opening event itself is dropped by the TakeLog() below.
    slots[1]->SetVisited(true);
    EXPECT_FALSE(slots[2]->IsInactive());
    TakeLog();
    board->Reset();
    // The whole list is compared, so it also shows that putting the token back on slot 0 during a
    // reset fires no placed event.
    EXPECT_EQ(Events(), (GameKitLog{"board OnFinalSlotDeactivated"}));
    EXPECT_TRUE(slots[2]->IsInactive());
    EXPECT_EQ(Visits(), "v..");
}

TEST_F(VisitOnceTest, TheSkipVisitsEverySlotPutsTheTokenOnTheLastAndFinishesEvenAnEmptyBoard) {
    Grid(2, 2);
    AddTemplates();
    AddToken();
    Start(true);
    slots[1]->MouseClick(0, {});
    // Three frames leave the token between 0 and 1, so the skip has to cancel a move in progress.
    // It then stands on the last slot at (100, 100) with no frames run in between.
    RunFrames(3);
    board->Solve();
    EXPECT_EQ(Visits(), "vvvv");
    EXPECT_FALSE(slots[3]->IsInactive());
    EXPECT_FALSE(token->IsMoving());
    EXPECT_EQ(token->GetPositionAbsolute().x, 100.0f);
    EXPECT_EQ(token->GetPositionAbsolute().y, 100.0f);
    EXPECT_TRUE(board->GetPaths().empty());
    EXPECT_TRUE(board->IsFinished());
    const GameKitLog events = Events();
    // Visiting every slot and skipping could each end the game, so the count guards against
    // finishing twice.
    EXPECT_EQ(std::count(events.begin(), events.end(), "board OnFinished"), 1);

    // No slots at all: the skip still ends the game.
    TearDown();
    SetUp();
    AddToken();
    Start();
    board->Solve();
    EXPECT_TRUE(board->IsFinished());
}

TEST_F(VisitOnceTest, ADragFollowsTheNearestLinkPastTheDeadZoneAndTheReleaseDecidesByHalfWayOrFlick) {
    // Links are 100 long, so a pointer coordinate along a link is also its percentage. The motion
    // is the translation carried by the drag event, and ends is the index of the slot where the
    // token must come to rest.
    struct Case {
        const char* name;
        vec2 pointer;
        vec2 motion;
        std::size_t ends;
    };
    // Slot 0 at the origin links 1 to the right and 2 below.
    const Case cases[] = {
        {"inside the dead zone", {10.0f, 5.0f}, {}, 0},
        {"40 % and let go", {40.0f, 12.0f}, {}, 0},
        {"40 % with a flick", {40.0f, 12.0f}, {150.0f, 0.0f}, 1},
        {"60 %", {60.0f, -20.0f}, {}, 1},
        {"down the other link", {8.0f, 70.0f}, {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The vector still holds the slots of the board just torn down. Grid() indexes from 0 and
        // would link those instead of the new ones.
        slots.clear();
        Grid(2, 2);
        AddToken();
        Start();
        SDragGestureEventInfo start = Drag({0.0f, 0.0f});
        token->DragStart(start);
        EXPECT_TRUE(token->IsDragging());
        SDragGestureEventInfo info = Drag(c.pointer, c.motion);
        token->DragUpdate(info);
        RunFrames(30);
        // Only the first row meets this condition, since the other row that ends on 0 has its
        // pointer at x = 40.
        if (c.ends == 0 && c.pointer.x < 15.0f)
            EXPECT_EQ(token->GetPositionAbsolute().x, 0.0f) << "no move inside the dead zone";
        // Only the 60 % row gets here. The flick row also ends on 1 but is told apart by its
        // motion.
        if (c.ends == 1 && c.motion.x == 0.0f) {
            EXPECT_NEAR(token->GetPositionAbsolute().x, c.pointer.x, 1e-3f) << "on the link";
            EXPECT_EQ(token->GetPositionAbsolute().y, 0.0f);
            // DragUpdate writes to the event it is given: (60, -20) comes back with y = 0. The
            // same object then goes to DragEnd, so the release sees the corrected point.
            EXPECT_EQ(info.position.y, 0.0f) << "the event's point is put on the link";
        }
        token->DragEnd(info);
        // After the release the token either completes the link or returns, and both take frames.
        Travel();
        EXPECT_EQ(token->GetCurrentSlot(), slots[c.ends]);
    }
}

TEST_F(VisitOnceTest, TurningToAnotherLinkBringsTheTokenBackToTheCentreFirstAndPast95PercentItGoesOn) {
    Grid(2, 2);
    AddToken();
    // Set apart from the default of 400 so that the speed check below can tell where the value
    // came from.
    board->FindProperty("Token Speed", "")->SetText("800");
    Start();
    SDragGestureEventInfo start = Drag({0.0f, 0.0f});
    token->DragStart(start);
    DragTo({40.0f, 0.0f});
    EXPECT_NEAR(token->GetPositionAbsolute().x, 40.0f, 1e-3f);
    EXPECT_EQ(token->GetSpeed(), 800.0f) << "the board's speed once a drag looked for a link";
    // The pointer now favours slot 2 while the token is 40 units along the link to 1. These frames
    // only bring it back to the centre, and the identical call after them takes it down the new
    // link to 60. Moving straight across would leave the links.
    DragTo({0.0f, 60.0f});
    EXPECT_NEAR(token->GetPositionAbsolute().x, 0.0f, 1e-3f) << "back to the middle of the slot";
    EXPECT_EQ(token->GetPositionAbsolute().y, 0.0f) << "not yet down the new link";
    DragTo({0.0f, 60.0f});
    EXPECT_NEAR(token->GetPositionAbsolute().y, 60.0f, 1e-3f);
    // 97 of 100 is over the limit, so the update alone starts the final move with no release.
    SDragGestureEventInfo far = Drag({0.0f, 97.0f});
    token->DragUpdate(far);
    EXPECT_TRUE(token->IsMoving()) << "past 95 % the move completes on its own";
    Travel();
    EXPECT_EQ(token->GetCurrentSlot(), slots[2]);
    // The release arrives after the move has completed itself, and it must neither start another
    // move nor send the token back.
    token->DragEnd(far);
    EXPECT_EQ(token->GetCurrentSlot(), slots[2]);
}

// Slot 2 is never visited here, which does two jobs: it keeps the final slot 3 closed and leaves
// slot 1 an open neighbour, so the board does not reset as stuck.
TEST_F(VisitOnceTest, RefusedSlotsFireTheirEventsAtMostTwiceASecondAndTheBounceNeverArrives) {
    // 0 and 1 a row apart, 2 under 0 linked with both, and the closed final 3 six units right of 1.
    AddSlot({0.0f, 0.0f});
    AddSlot({100.0f, 0.0f});
    AddSlot({0.0f, 100.0f});
    AddSlot({106.0f, 0.0f});
    Link(slots[0], slots[1]);
    Link(slots[0], slots[2]);
    Link(slots[1], slots[2]);
    Link(slots[1], slots[3]);
    AddToken();
    Start(true);
    ClickSlot(1);
    EXPECT_EQ(token->GetCurrentSlot(), slots[1]);
    EXPECT_TRUE(slots[3]->IsInactive());
    // Discards the events of the move to 1, so that the exact list below starts with the refused
    // click.
    Events();
    // A click on the visited 0: its event and a bounce back home.
    slots[0]->MouseClick(0, {});
    EXPECT_TRUE(token->IsBouncing());
    Travel();
    EXPECT_EQ(token->GetCurrentSlot(), slots[1]);
    EXPECT_EQ(Events(), (GameKitLog{"board OnTokenMovedToVisitedSlot", "S1 OnTokenPlaced", "board OnTokenPlaced"}))
        << "no pick-up, but the return places the token";
    // The closed slot next door: the token turns back at half the link and never enters it.
    slots[3]->MouseClick(0, {});
    float farthest = 0.0f;
    // Frames are stepped by hand, unlike in Travel(), because the peak of the bounce has to be
    // sampled on the way. The link from 100 to 106 is 6 long, so half of it is 3, and such a short
    // link would show any overshoot into the closed slot.
    for (int frame = 0; frame < 120 && token->IsMoving(); ++frame) {
        RunFrames(1);
        farthest = std::max(farthest, token->GetPositionAbsolute().x - 100.0f);
    }
    EXPECT_LE(farthest, 3.0f + 1e-4f);
    EXPECT_EQ(token->GetCurrentSlot(), slots[1]);
    EXPECT_FALSE(slots[3]->IsVisited());
    EXPECT_TRUE(slots[3]->IsInactive());
    GameKitLog events = Events();
    EXPECT_EQ(events.front(), "board OnTokenMovedToInactiveSlot");
    // Dragged onto the visited 0 three times within half a second: one event.
    for (int attempt = 0; attempt < 3; ++attempt) {
        SDragGestureEventInfo start = Drag({100.0f, 0.0f});
        token->DragStart(start);
        DragTo({50.0f, 0.0f}, 1);
        SDragGestureEventInfo end = Drag({50.0f, 0.0f});
        token->DragEnd(end);
        Travel();
    }
    events = Events();
    EXPECT_EQ(std::count(events.begin(), events.end(), "board OnTokenMovedToVisitedSlot"), 1);
    EXPECT_EQ(token->GetCurrentSlot(), slots[1]);
}

TEST_F(VisitOnceTest, ALinkThatNoLongerResolvesIsPassedOverWhenLookingForADirection) {
    Grid(1, 3);
    AddToken();
    Start();
    // The first link of slot 1 names a deleted slot; the search still finds slot 2.
    ClickSlot(1);
    Slot gone = AddSlot({100.0f, -100.0f});
    // The fixture's own reference must go as well, and the vector then matches the original three
    // slots again.
    slots.pop_back();
    // A copy is taken because the list is about to be cleared. Adding the doomed slot first and
    // the old links after it puts the dead entry at the head of the search.
    std::vector<reference_ptr<CVisitOnceMGSlot>> links = slots[1]->GetLinks();
    slots[1]->ClearLinks();
    slots[1]->AddLink(gone);
    for (const auto& link : links)
        slots[1]->AddLink(link.Lock());
    hierarchy->DeleteObject(gone);
    // With the object deleted and the last local reference dropped, the link can no longer be
    // locked.
    gone.reset();
    // Slot 1 stands at (100, 0), so the first point lies to its right, towards 2, and the second
    // to its left, towards 0.
    EXPECT_EQ(token->FindLinkInDirection({200.0f, 10.0f}), slots[2]);
    EXPECT_EQ(token->FindLinkInDirection({0.0f, 10.0f}), slots[0]);
}

// Uses an editor hierarchy with a recording renderer, so drawing can be checked as lists of texts
// and lines. The board is never activated in these tests.
class VisitOnceEditorTest : public GameKit {
protected:
    VisitOnceEditorTest() : GameKit(HierarchyKind::Editor) {}
    void SetUp() override {
        CVisitOnceMinigame::StaticClassInfo();
        CVisitOnceMGSlot::StaticClassInfo();
        GameKit::SetUp();
        core.renderer = renderer;
        board = Make<CVisitOnceMinigame>("Board");
    }
    // Names come in link order, and "-" stands for a link that no longer resolves.
    std::vector<std::string> LinkNames(const std::shared_ptr<CVisitOnceMGSlot>& slot) const {
        std::vector<std::string> names;
        for (const auto& link : slot->GetLinks())
            names.push_back(link.Lock() ? link.Lock()->GetName() : "-");
        return names;
    }
    // Writing the property is what triggers the parse, so links and errors can be read right after
    // it.
    void Graph(const std::string& text) { board->FindProperty("Graph Connections", "")->SetText(text); }

    std::shared_ptr<StubGfxRenderer> renderer = std::make_shared<StubGfxRenderer>();
    std::shared_ptr<CVisitOnceMinigame> board;
};

TEST_F(VisitOnceEditorTest, SlotsAreNumberedInPreOrderAndTheParseLinksBothWaysOnce) {
    const auto a = Make<CVisitOnceMGSlot>("A", board);
    const auto nested = Make<CVisitOnceMGSlot>("A nested", a);
    const auto b = Make<CVisitOnceMGSlot>("B", board);
    // With A as 0, its child as 1 and B as 2, the first entry already makes both links. "2,0" and
    // the last "0,1" repeat them and add nothing, and "1,1" links the nested slot to itself just
    // once.
    Graph("0,1,2\n2,0\n1,1\n0,1");
    EXPECT_EQ(board->GetSlots(), (std::vector<std::shared_ptr<CVisitOnceMGSlot>>{a, nested, b}));
    EXPECT_EQ(LinkNames(a), (std::vector<std::string>{"A nested", "B"}));
    EXPECT_EQ(LinkNames(nested), (std::vector<std::string>{"A", "A nested"}));
    EXPECT_EQ(LinkNames(b), (std::vector<std::string>{"A"}));
    EXPECT_TRUE(board->GetGraphErrors().empty());
    // Moving B before A renumbers: B is 0 now.
    ASSERT_TRUE(b->MoveBackward());
    board->FindProperty("Refresh", "")->SetText("1");
    EXPECT_EQ(board->FindProperty("Refresh", "")->GetText(), "0") << "cleared at once";
    EXPECT_EQ(board->GetSlots().front(), b);
    // In the new order B is 0 and A is 1, so the same kind of text now joins B and A. The nested
    // slot ends up without links, which shows that a parse clears the old ones first.
    Graph("0,1");
    EXPECT_EQ(LinkNames(b), (std::vector<std::string>{"A"}));
    EXPECT_TRUE(LinkNames(nested).empty());
}

TEST_F(VisitOnceEditorTest, TheEditorDrawsErrorsInRedIdsBesideTheSlotsCrossesInBlueAndLinksInGreen) {
    const auto a = Make<CVisitOnceMGSlot>("A", board);
    const auto b = Make<CVisitOnceMGSlot>("B", board);
    a->SetPosition({100.0f, 50.0f});
    b->SetPosition({300.0f, 50.0f});
    Graph("0,1\n0,7\n4");
    EXPECT_EQ(board->GetGraphErrors(), "Incorrect node id: 7 in line 2\nLine 3 incorrect number of elements \n");
    renderer->debugLines.clear();
    board->Render();
    // Every error line is drawn as a text of its own, without its line break.
    ASSERT_EQ(renderer->debugTexts.size(), 2u);
    EXPECT_EQ(renderer->debugTexts[0].first, "Incorrect node id: 7 in line 2");
    EXPECT_EQ(renderer->debugTexts[0].second.r, 1.0f);
    ASSERT_EQ(renderer->centeredTexts.size(), 2u);
    EXPECT_EQ(renderer->centeredTexts[1].text, "1");
    // The id sits 5 to the left of the slot and 10 above it: 300 - 5 = 295 and 50 - 10 = 40.
    EXPECT_EQ(renderer->centeredTexts[1].at.x, 295.0f);
    EXPECT_EQ(renderer->centeredTexts[1].at.y, 40.0f);
    // Cleared so that the count below covers only what the slot itself draws.
    renderer->debugLines.clear();
    a->Render();
    // Two strokes form the cross, the first starting at (100 - 5, 50 + 5), and the third line is
    // the link that ends at B.
    ASSERT_EQ(renderer->debugLines.size(), 3u);
    EXPECT_EQ(renderer->debugLines[0].from.x, 95.0f);
    EXPECT_EQ(renderer->debugLines[0].from.y, 55.0f);
    EXPECT_EQ(renderer->debugLines[0].colour.b, 1.0f);
    EXPECT_EQ(renderer->debugLines[2].to.x, 300.0f);
    EXPECT_EQ(renderer->debugLines[2].colour.g, 1.0f);
}

// networkx writes the Petersen graph and a 3 x 3 grid graph as "Graph Connections"; the parse
// must give its edge sets, and clicks along a Hamiltonian path it finds must win the board.
TEST_F(VisitOnceTest, NetworkxGraphsParseToTheirEdgesAndAHamiltonianPathByClicksWins) {
    TempDir dir;
    const std::string script = dir.File("graphs.py");
    const std::string result = dir.File("graphs.txt");
    // For each graph the script writes four lines: the node count, the graph text, the sorted
    // edges as "a-b", and a path found by backtracking from node 0. The entries of the graph text
    // are joined by a backslash and an n instead of real line breaks, so the text fits on one line
    // and the parser's escape handling is used too.
    WriteFileBytes(script,
                   "import networkx as nx, sys, itertools\n"
                   "out = open(sys.argv[1], 'w')\n"
                   "def ham(g):\n"
                   "    n = g.number_of_nodes()\n"
                   "    def walk(p):\n"
                   "        if len(p) == n: return p\n"
                   "        for q in sorted(g[p[-1]]):\n"
                   "            if q not in p:\n"
                   "                r = walk(p + [q])\n"
                   "                if r: return r\n"
                   "    return walk([0])\n"
                   "for g in (nx.petersen_graph(), nx.convert_node_labels_to_integers(nx.grid_2d_graph(3, 3), ordering='sorted')):\n"
                   "    out.write('%d\\n' % g.number_of_nodes())\n"
                   "    out.write('\\\\n'.join('%d,%d' % e for e in g.edges()) + '\\n')\n"
                   "    out.write(' '.join('%d-%d' % tuple(sorted(e)) for e in sorted(tuple(sorted(e)) for e in g.edges())) + '\\n')\n"
                   "    p = ham(g)\n"
                   "    out.write(' '.join(map(str, p)) + '\\n')\n");
    ASSERT_EQ(RunTool("/usr/bin/python3 '" + script + "' '" + result + "'"), 0) << "python3-networkx is needed";
    std::istringstream in(ReadFileBytes(result));
    for (int graphNo = 0; graphNo < 2; ++graphNo) {
        SCOPED_TRACE(graphNo);
        int count = 0;
        std::string text, edges, path;
        in >> count;
        // Reading the number leaves its line break in the stream, and without this the next
        // getline would return an empty line.
        in.ignore();
        std::getline(in, text);
        std::getline(in, edges);
        std::getline(in, path);
        ASSERT_GT(count, 0);
        const SVisitOnceGraph graph = ParseVisitOnceGraph(text, static_cast<std::size_t>(count));
        EXPECT_TRUE(graph.errors.empty());
        std::set<std::pair<int, int>> parsed;
        // Each pair is put smaller id first and the set sorts by number, as the script does, so
        // the two strings can be compared directly.
        for (const auto& [a, b] : graph.links)
            parsed.insert({std::min(a, b), std::max(a, b)});
        std::string ours;
        for (const auto& [a, b] : parsed)
            ours += (ours.empty() ? "" : " ") + std::to_string(a) + "-" + std::to_string(b);
        EXPECT_EQ(ours, edges);

        // The same graph on a board laid out on a circle, walked by clicks.
        TearDown();
        SetUp();
        slots.clear();
        // Positions on a circle keep the slots apart for any graph. Clicks depend on the links
        // alone, so the layout need not resemble the graph.
        for (int i = 0; i < count; ++i) {
            const double angle = 2.0 * M_PI * i / count;
            AddSlot({static_cast<float>(300.0 * std::cos(angle)), static_cast<float>(300.0 * std::sin(angle))});
        }
        for (const auto& [a, b] : graph.links)
            Link(slots[static_cast<std::size_t>(a)], slots[static_cast<std::size_t>(b)]);
        AddToken();
        // The final slot starts open here, because the path may pass through the highest number
        // before its end.
        Start();
        std::istringstream steps(path);
        int step = 0;
        steps >> step;
        // The build has already visited slot 0 and put the token there, so the path must begin
        // with 0 and that step is read without a click.
        EXPECT_EQ(step, 0);
        while (steps >> step) {
            ASSERT_FALSE(board->IsFinished());
            ClickSlot(static_cast<std::size_t>(step));
            // A stuck reset would put the token back on slot 0, so this stops at the step that
            // caused it rather than at the missing win.
            ASSERT_EQ(token->GetCurrentSlot(), slots[static_cast<std::size_t>(step)]) << "reset on the way";
        }
        EXPECT_TRUE(board->IsFinished());
    }
}

} // namespace
} // namespace Velto::Test
