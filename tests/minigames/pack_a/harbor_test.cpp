// The harbor without the demo: the two-way links an edit makes, the free-link rule, clicks
// and drags with their events and sounds, the half-way rule, docking by update and by
// finishing animations, the scene entry's snap, a scripted solution, the skip while a ship
// sails, two drags at once towards one harbor, the editor's arrows and the saved fields.
#include "minigames/framework/minigame_fixture.h"

#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "io/xml_node_ex.h"
#include "minigames/framework/minigames_objects_library.h"
#include "minigames/pack_a/harbor_minigame.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "support/gfx_doubles.h"
#include "support/hierarchy_doubles.h"
#include "support/object_round_trip.h"

#include <algorithm>
#include <cmath>

namespace Velto::Test {
namespace {

using Harbor = std::shared_ptr<CHarbor>;
using Ship = std::shared_ptr<CHarborMGShip>;

// Each harbor made by AddHarbor logs these six under its own name, as in "A OnShipLeave". The game
// logs OnFinished and the three dock events with the prefix "game", so a leave shows up on the
// harbor's side only.
constexpr const char* kHarborEvents[] = {"OnShipDocked", "OnGoodShipDocked", "OnBadShipDocked",
                                         "OnShipLeave",  "OnGoodShipLeave",  "OnBadShipLeave"};

// Holds one small board and the helpers that drive it. A test places harbors and ships, links
// them, calls Start, then sails ships by click or drag and compares the event log, the played
// sounds and the two-way records between harbor and ship.
class HarborTest : public MinigameKit {
protected:
    void SetUp() override {
        // A null class info ends the set-up here, before the base set-up and before the first
        // Make. When a test calls SetUp itself, the assertion leaves only SetUp and the test body
        // goes on.
        for (const auto& info : {CHarborMinigame::StaticClassInfo(), CHarbor::StaticClassInfo(),
                                 CHarborMGShip::StaticClassInfo()})
            ASSERT_TRUE(info);
        MinigameKit::SetUp();
        core.createXml = [] { return CreateXMLNode(); };
        game = Make<CHarborMinigame>("Harbor");
        // The space in "game OnFinished" matters: Events() recognises event lines by the text "
        // On".
        for (const char* event : {"OnFinished", "OnShipDocked", "OnGoodShipDocked", "OnBadShipDocked"})
            LogEvent(game, event)->label = std::string("game ") + event;
        game->FindProperty("Ship Start Sound", "")->SetText("horn.wav");
        game->FindProperty("Ship Dock Sound", "")->SetText("splash.wav");
        // At 200 units a second, a link 100 units long takes half a second to sail.
        game->FindProperty("Ship Speed", "")->SetText("200");
    }
    // The harbor becomes a child of the game, so the game must exist first. The name also serves
    // as the label of its log lines.
    Harbor AddHarbor(const std::string& name, const vec2& at) {
        Harbor harbor = Make<CHarbor>(name, game);
        harbor->SetPosition(at);
        for (const char* event : kHarborEvents)
            LogEvent(harbor, event)->label = name + " " + event;
        return harbor;
    }
    // The ship docked in harbor `in`, belonging to harbor `home`.
    Ship AddShip(const std::string& name, const Harbor& in, const Harbor& home) {
        Ship ship = Make<CHarborMGShip>(name, game);
        // Docking is recorded on both sides, in the harbor's current ship and in the ship's
        // current harbor, and the ship is moved there as well. With a null harbor the ship stays
        // undocked, as the stray ship in the ring test does.
        if (in) {
            in->AssignCurrentShip(ship);
            ship->SetPositionAbsolute(in->GetPositionAbsolute());
            ship->SetCurrentHarbor(in);
        }
        // Ownership is stored on the harbor, whose "Dest Ship" names the ship by GUID; the ship
        // itself is told nothing. With a null home, no harbor claims the ship.
        if (home)
            home->FindProperty("Dest Ship", "")->SetGuid(ship->GetGuid());
        return ship;
    }
    // Appends to the existing links and then reports the field as changed, which is what drops
    // self-links and repeats and adds the reverse links. An empty list therefore just runs that
    // step again on the links already there.
    static void Link(const Harbor& a, const std::vector<Harbor>& to) {
        for (const Harbor& b : to) {
            reference_ptr<CHarbor> entry;
            entry = b;
            a->GetLinks().push_back(entry);
        }
        a->OnNotification(a->GetClassTypeInfo()->FindField("Links"));
    }
    // A link whose harbor is gone is listed as "-" instead of being left out, so a dangling entry
    // makes a comparison fail.
    static std::vector<std::string> LinkNames(const Harbor& harbor) {
        std::vector<std::string> names;
        for (const auto& link : harbor->GetLinks()) {
            const Harbor target = link.Lock();
            names.push_back(target ? target->GetName() : "-");
        }
        return names;
    }
    // Call this once the board is linked: harbors are locked from construction and offer no free
    // link until the game is loaded and active. The log is emptied last, so what the set-up caused
    // does not count as the test's events.
    void Start() {
        game->OnLoaded();
        game->Activate();
        TakeLog();
    }
    // A at (0, 0) holding S, which belongs to B at (100, 0); C at (0, 100); A links B, C.
    void Pair() {
        // One trip solves this board. S goes to B, the first link of A, and A and C have no ship
        // of their own, so they count as right when empty.
        a = AddHarbor("A", {0.0f, 0.0f});
        b = AddHarbor("B", {100.0f, 0.0f});
        c = AddHarbor("C", {0.0f, 100.0f});
        s = AddShip("S", a, b);
        Link(a, {b, c});
        Start();
    }
    // The limit of 400 frames lets a ship that does not arrive fail the checks that follow instead
    // of looping for good. A ship that is not sailing returns at once, without running a frame.
    static void Sail(const Ship& ship, HarborTest& kit) {
        for (int frame = 0; frame < 400 && ship->IsSailing(); ++frame)
            kit.RunFrames(1);
    }
    // Events only, in order; the kit's log also holds triggers and reports.
    GameKitLog Events() {
        // Takes the whole log, including the lines it filters out, so a second call returns only
        // what happened since the first.
        GameKitLog events;
        for (const std::string& line : TakeLog())
            if (line.find(" On") != std::string::npos)
                events.push_back(line);
        return events;
    }
    static SDragGestureEventInfo Drag(const vec2& at) {
        SDragGestureEventInfo info;
        info.position = at;
        return info;
    }
    static std::set<std::int32_t> Gestures(const Ship& ship) {
        std::set<std::int32_t> kinds;
        ship->GetExpectedGestures(kinds);
        return kinds;
    }

    std::shared_ptr<CHarborMinigame> game;
    Harbor a, b, c;
    Ship s;
    // This SetUp does not empty the list of played sounds, so a test that sets up again for each
    // case has to clear it itself.
    RecordingSoundHook sounds;
};

TEST_F(HarborTest, ALinksEditDropsSelfLinksAndRepeatsAddsTheReverseAndARemovalStaysOneWay) {
    struct Case {
        const char* name;
        std::vector<const char*> edit;
        std::vector<std::string> x;
        std::vector<std::string> y;
        std::vector<std::string> z;
    };
    // In the first case X's own two entries go and the second Y goes, leaving {Y}, while Y gains X
    // and Z stays untouched. In the second, Z, Y, Z becomes Z, Y: the first appearance sets the
    // order, which matters because ships take the first free link.
    const Case cases[] = {
        {"self and a repeat", {"X", "Y", "Y", "X"}, {"Y"}, {"X"}, {}},
        {"two targets", {"Z", "Y", "Z"}, {"Z", "Y"}, {"X"}, {"X"}},
        {"nothing", {}, {}, {}, {}},
    };
    for (const Case& edit : cases) {
        SCOPED_TRACE(edit.name);
        // Rebuilds the kit for each case, so that links made by an earlier case cannot show up in
        // the next one. The framework still runs its own TearDown after the last case.
        TearDown();
        SetUp();
        const Harbor x = AddHarbor("X", {0.0f, 0.0f});
        const Harbor y = AddHarbor("Y", {10.0f, 0.0f});
        const Harbor z = AddHarbor("Z", {20.0f, 0.0f});
        std::vector<Harbor> targets;
        for (const char* name : edit.edit)
            targets.push_back(name[0] == 'X' ? x : name[0] == 'Y' ? y : z);
        Link(x, targets);
        EXPECT_EQ(LinkNames(x), edit.x);
        EXPECT_EQ(LinkNames(y), edit.y);
        EXPECT_EQ(LinkNames(z), edit.z);
        // A second edit adds no repeat to the other side.
        Link(x, {});
        EXPECT_EQ(LinkNames(y), edit.y);
    }
    // Removing Y from X's links leaves X in Y's.
    const Harbor x = AddHarbor("X2", {0.0f, 0.0f});
    const Harbor y = AddHarbor("Y2", {10.0f, 0.0f});
    Link(x, {y});
    // Clearing the list and reporting the change runs the same step as an edit. That step adds
    // reverse links but takes none away, so a full removal has to be made on both harbors.
    x->GetLinks().clear();
    x->OnNotification(x->GetClassTypeInfo()->FindField("Links"));
    EXPECT_TRUE(LinkNames(x).empty());
    EXPECT_EQ(LinkNames(y), (std::vector<std::string>{"X2"}));
}

TEST_F(HarborTest, TheFreeLinkIsTheFirstUnoccupiedOneAndNoneWhileLockedOrAllTaken) {
    a = AddHarbor("A", {0.0f, 0.0f});
    b = AddHarbor("B", {100.0f, 0.0f});
    c = AddHarbor("C", {0.0f, 100.0f});
    // S has no home here, since this test is about which links are free and not about which ship
    // is right.
    s = AddShip("S", a, nullptr);
    Link(a, {b, c});
    EXPECT_FALSE(a->FindFreeLink()) << "locked from construction";
    EXPECT_TRUE(Gestures(s).empty());
    Start();
    EXPECT_EQ(a->FindFreeLink(), b);
    EXPECT_EQ(Gestures(s), (std::set<std::int32_t>{kGestureDrag, kGestureTap}));
    // Assigning a ship occupies the harbor at once, even after the start. B is taken here and C
    // below, which moves A's free link from B to C and then to none.
    const Ship t = AddShip("T", b, nullptr);
    EXPECT_EQ(a->FindFreeLink(), c) << "B holds a ship";
    const Ship u = AddShip("U", c, nullptr);
    EXPECT_FALSE(a->FindFreeLink());
    EXPECT_TRUE(Gestures(s).empty()) << "no free link: no gestures";
    // With no free link both ways of moving are refused, not just hidden from the gesture list:
    // the click starts no trip and the drag does not begin.
    s->MouseClick(0, {});
    EXPECT_FALSE(s->IsSailing());
    SDragGestureEventInfo info = Drag({0.0f, 0.0f});
    s->DragStart(info);
    EXPECT_FALSE(s->IsDragged());
    // An empty harbor with no ship of its own counts as right.
    const Harbor spare = AddHarbor("Spare", {50.0f, 50.0f});
    EXPECT_TRUE(spare->HasRightShip());
}

TEST_F(HarborTest, AClickSailsAtTheShipSpeedAndTheLeaveThenDockEventsFire) {
    Pair();
    s->MouseClick(1, {});
    EXPECT_FALSE(s->IsSailing()) << "the right button";
    s->MouseClick(0, {});
    ASSERT_TRUE(s->IsSailing());
    EXPECT_EQ(s->GetDestination(), b) << "the first free link";
    EXPECT_EQ(s->GetSpeed(), 200.0f);
    EXPECT_TRUE(s->IsAnimating());
    EXPECT_FALSE(a->GetCurrentShip());
    // The destination takes the ship when the trip starts and the old harbor lets go of it.
    // Another ship looking for a free link therefore passes over B while S is still under way.
    EXPECT_EQ(b->GetCurrentShip(), s) << "reserved while sailing";
    // The general event comes before the one for good or bad. It is the bad one because S belongs
    // to B, so A was holding a ship that is not its own.
    EXPECT_EQ(Events(), (GameKitLog{"A OnShipLeave", "A OnBadShipLeave"}));
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"horn.wav"}));
    s->MouseClick(0, {});
    EXPECT_EQ(s->GetDestination(), b) << "a click while sailing does nothing";
    RunFrames(16);
    // Checked in mid-trip: the distance is speed times elapsed time, 200 * 16 * kFrameTime, with a
    // tolerance for the rounding of the sixteen separate steps.
    EXPECT_NEAR(s->GetPositionAbsolute().x, 200.0f * 16.0f * kFrameTime, 1e-3f);
    Sail(s, *this);
    EXPECT_EQ(s->GetCurrentHarbor(), b);
    // The comparison is exact, because docking puts the ship on the harbor's own position whatever
    // the last step would have left over.
    EXPECT_EQ(s->GetPositionAbsolute().x, 100.0f);
    // The harbor reports first, then the game, and the finish comes last. S in B with A and C
    // empty is the solved state, so this single docking ends the game.
    EXPECT_EQ(Events(), (GameKitLog{"B OnShipDocked", "B OnGoodShipDocked", "game OnShipDocked", "game OnGoodShipDocked",
                                    "game OnFinished"}));
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"horn.wav", "splash.wav"}));
    EXPECT_TRUE(a->IsLocked() && b->IsLocked() && c->IsLocked());
}

TEST_F(HarborTest, ADragFollowsTheLinkClampedAndAReleaseShortOfHalfWayReturnsHome) {
    struct Case {
        const char* name;
        vec2 release;
        float along;
        const char* ends;
    };
    // The pointer is projected onto the link from (0, 0) to (100, 0), so only x counts, and it is
    // held between 0 and 100. (40, 30) gives 40 and goes home; (50, -10) gives 50, and exactly
    // half is enough for B; 180 becomes 100 and -30 becomes 0.
    const Case cases[] = {{"40 %", {40.0f, 30.0f}, 40.0f, "A"},
                          {"half way", {50.0f, -10.0f}, 50.0f, "B"},
                          {"past the end", {180.0f, 0.0f}, 100.0f, "B"},
                          {"behind", {-30.0f, 0.0f}, 0.0f, "A"}};
    for (const Case& release : cases) {
        SCOPED_TRACE(release.name);
        TearDown();
        SetUp();
        sounds.played.clear();
        Pair();
        SDragGestureEventInfo info = Drag({0.0f, 0.0f});
        // The offset and the render group get values other than zero, so the checks below can tell
        // that DragStart clears the offset and gives the ship the drag's group.
        info.offset = {3.0f, 4.0f};
        info.renderGroup = 9;
        s->DragStart(info);
        ASSERT_TRUE(s->IsDragged());
        EXPECT_EQ(info.offset.x, 0.0f);
        EXPECT_EQ(s->GetGfxParam(), 9);
        EXPECT_EQ(s->GetDestination(), b);
        // A drag chooses a destination but does not reserve it, unlike a click. The harbors'
        // records change only after the release, and until then another ship can take B.
        EXPECT_EQ(a->GetCurrentShip(), s) << "nothing reserved during the drag";
        EXPECT_FALSE(b->GetCurrentShip());
        EXPECT_EQ(sounds.played, (std::vector<std::string>{"horn.wav"}));
        info.position = release.release;
        s->DragUpdate(info);
        EXPECT_EQ(s->GetPositionAbsolute().x, release.along);
        EXPECT_EQ(s->GetPositionAbsolute().y, 0.0f) << "on the link";
        // DragUpdate writes the limited position back into the event info, so its caller also sees
        // the point on the link instead of the raw pointer.
        EXPECT_EQ(info.position.x, release.along);
        // Emptied just before the release, which shows that the leave events come from DragEnd.
        // The horn has already sounded at the start of the drag.
        TakeLog();
        s->DragEnd(info);
        EXPECT_EQ(s->GetGfxParam(), CHarborMGShip::kRestRenderGroup);
        Sail(s, *this);
        const bool home = release.ends[0] == 'A';
        EXPECT_EQ(s->GetCurrentHarbor(), home ? a : b);
        EXPECT_EQ((home ? a : b)->GetCurrentShip(), s);
        EXPECT_FALSE((home ? b : a)->GetCurrentShip());
        const GameKitLog events = Events();
        // Guards the index 2 below. The harbors alone give four lines, a general and a good or bad
        // one for the leave and again for the docking. A ship that returns to A leaves and docks
        // there too.
        ASSERT_GE(events.size(), 4u);
        EXPECT_EQ(events[0], "A OnShipLeave");
        EXPECT_EQ(events[2], std::string(release.ends) + " OnShipDocked") << "leave, then dock where it ends";
    }
}

TEST_F(HarborTest, FinishingAnimationsDocksASailingShipAtOnceWithItsEventsAndTheCheck) {
    Pair();
    s->MouseClick(0, {});
    RunFrames(2);
    TakeLog();
    // Stopping the animations completes the trip instead of breaking it off. After two frames the
    // ship is still far from B, yet it ends at x = 100 with the same events in the same order as a
    // normal arrival.
    s->StopAnimations();
    EXPECT_FALSE(s->IsSailing());
    EXPECT_EQ(s->GetPositionAbsolute().x, 100.0f);
    EXPECT_EQ(s->GetCurrentHarbor(), b);
    EXPECT_EQ(Events(), (GameKitLog{"B OnShipDocked", "B OnGoodShipDocked", "game OnShipDocked", "game OnGoodShipDocked",
                                    "game OnFinished"}));
    EXPECT_TRUE(game->IsFinished());
    s->StopAnimations();
    EXPECT_TRUE(Events().empty()) << "a docked ship does nothing";
}

TEST_F(HarborTest, EnteringTheSceneSnapsASailingShipIntoTheHarborHoldingItWithoutEvents) {
    Pair();
    s->MouseClick(0, {});
    RunFrames(5);
    TakeLog();
    // The call goes to B because B has held S since the click, while S itself still counts A as
    // its current harbor. Entering brings the two records and the position into line.
    b->OnEnter();
    EXPECT_FALSE(s->IsSailing());
    EXPECT_FALSE(s->GetDestination());
    EXPECT_EQ(s->GetCurrentHarbor(), b);
    EXPECT_EQ(s->GetPositionAbsolute().x, 100.0f);
    EXPECT_TRUE(Events().empty());
    // S now lies in its own harbor and the board is solved, but the finish check belongs to a
    // docking and the snap is not one.
    EXPECT_FALSE(game->IsFinished()) << "no check either";
    RunFrames(10);
    EXPECT_TRUE(Events().empty());
}

// Four harbors in a ring, D the spare; each ship one place from home.
class HarborRingTest : public HarborTest {
protected:
    void Ring() {
        a = AddHarbor("A", {0.0f, 0.0f});
        b = AddHarbor("B", {100.0f, 0.0f});
        c = AddHarbor("C", {100.0f, 100.0f});
        d = AddHarbor("D", {0.0f, 100.0f});
        // X lies in B and belongs to A, Y lies in C and belongs to B, Z lies in A and belongs to
        // C. D is empty and has no ship of its own.
        x = AddShip("X", b, a);
        y = AddShip("Y", c, b);
        z = AddShip("Z", a, c);
        // Each pair is linked from one side and the change step adds the other. The lists end as
        // A: B, D; B: A, C; C: B, D; D: A, C. This order decides where a click or drag goes, so
        // changing these calls changes the scripted moves.
        Link(a, {b, d});
        Link(b, {c});
        Link(c, {d});
        Start();
    }
    Harbor d;
    Ship x, y, z;
};

TEST_F(HarborRingTest, AScriptedRotationSolvesTheBoardAndLocksEveryHarbor) {
    Ring();
    EXPECT_EQ(LinkNames(d), (std::vector<std::string>{"A", "C"}));
    // Each move is the first free link at that moment. Z in A finds B taken and goes to D; X in B
    // goes to the emptied A; Y in C goes to the emptied B; Z in D finds A taken and goes to C.
    const std::pair<Ship, Harbor> moves[] = {{z, d}, {x, a}, {y, b}, {z, c}};
    for (const auto& [ship, to] : moves) {
        SCOPED_TRACE(ship->GetName());
        EXPECT_FALSE(game->IsFinished());
        ship->MouseClick(0, {});
        ASSERT_TRUE(ship->IsSailing());
        EXPECT_EQ(ship->GetDestination(), to);
        Sail(ship, *this);
        EXPECT_EQ(ship->GetCurrentHarbor(), to);
    }
    EXPECT_TRUE(game->IsFinished());
    for (const Harbor& harbor : {a, b, c, d})
        EXPECT_TRUE(harbor->IsLocked()) << harbor->GetName();
    const GameKitLog events = Events();
    EXPECT_EQ(events.back(), "game OnFinished");
    // The three good ones are X in A, Y in B and Z in C. The log has not been taken since Start,
    // so the counts cover all four moves.
    EXPECT_EQ(std::count(events.begin(), events.end(), "game OnGoodShipDocked"), 3);
    EXPECT_EQ(std::count(events.begin(), events.end(), "game OnBadShipDocked"), 1) << "Z in the spare";
}

TEST_F(HarborRingTest, ASkipWhileAShipSailsLeavesExactlyTheDestinationShipsAndNoDockFollows) {
    Ring();
    z->MouseClick(0, {});
    ASSERT_TRUE(z->IsSailing());
    RunFrames(3);
    TakeLog();
    // The skip comes while D holds Z by reservation and Z still counts as sailing. It has to end
    // the trip, free D and place all three ships, each recorded on both sides.
    game->Skip();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_FALSE(z->IsSailing());
    const std::pair<Harbor, Ship> solved[] = {{a, x}, {b, y}, {c, z}};
    for (const auto& [harbor, ship] : solved) {
        EXPECT_EQ(harbor->GetCurrentShip(), ship) << harbor->GetName();
        EXPECT_EQ(ship->GetCurrentHarbor(), harbor) << ship->GetName();
        EXPECT_EQ(ship->GetPositionAbsolute().x, harbor->GetPositionAbsolute().x);
        EXPECT_EQ(ship->GetPositionAbsolute().y, harbor->GetPositionAbsolute().y);
    }
    EXPECT_FALSE(d->GetCurrentShip()) << "Z's old destination";
    RunFrames(120);
    const GameKitLog events = Events();
    // Looks for "Docked" in every line, so harbor events and game events both count. The skip
    // places ships without docking them, and frames that run later must not dock Z in D either.
    EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const std::string& e) { return e.find("Docked") != std::string::npos; }),
              0);
    EXPECT_EQ(std::count(events.begin(), events.end(), "game OnFinished"), 1);
    EXPECT_EQ(z->GetCurrentHarbor(), c);
}

TEST_F(HarborRingTest, TwoDragsAtOnceTowardsOneHarborEndWithOneShipThereAndTheOtherHome) {
    Ring();
    // Z (in A) and Y (in C) both aim at the spare D.
    SDragGestureEventInfo first = Drag(a->GetPositionAbsolute());
    SDragGestureEventInfo second = Drag(c->GetPositionAbsolute());
    // Both starts choose D, since B is held by X and a drag reserves nothing. The conflict is
    // settled only when the drags end.
    z->DragStart(first);
    y->DragStart(second);
    ASSERT_EQ(z->GetDestination(), d);
    ASSERT_EQ(y->GetDestination(), d);
    // Z is 90 units along the link from A (0, 0) to D (0, 100), and Y is 90 along the one from C
    // (100, 100) to D. Both are past half way, so only the order of release decides: Z takes D,
    // and Y finds it taken.
    first.position = {0.0f, 90.0f};
    second.position = {10.0f, 100.0f};
    z->DragUpdate(first);
    y->DragUpdate(second);
    z->DragEnd(first);
    y->DragEnd(second);
    Sail(z, *this);
    Sail(y, *this);
    EXPECT_EQ(d->GetCurrentShip(), z);
    EXPECT_EQ(z->GetCurrentHarbor(), d);
    EXPECT_EQ(y->GetCurrentHarbor(), c) << "the harbor was taken: back home";
    EXPECT_EQ(c->GetCurrentShip(), y);
    EXPECT_EQ(y->GetPositionAbsolute().x, 100.0f);
    // A drag end whose start was refused does nothing.
    const Ship stray = AddShip("Stray", nullptr, nullptr);
    SDragGestureEventInfo refused = Drag({0.0f, 0.0f});
    stray->DragStart(refused);
    stray->DragEnd(refused);
    EXPECT_FALSE(stray->IsSailing());
    // A click into the harbor a drag aims at sends the dragged ship home at its end.
    SDragGestureEventInfo third = Drag(b->GetPositionAbsolute());
    x->DragStart(third);
    ASSERT_EQ(x->GetDestination(), a) << "B's first free link";
    // The click takes A at once, although X is being dragged towards it. X is then released 90
    // units along the 100 from B to A, well past half way, and still goes home because A is held
    // by then.
    z->MouseClick(0, {});
    ASSERT_EQ(z->GetDestination(), a) << "D's first free link";
    third.position = {10.0f, 0.0f};
    x->DragUpdate(third);
    x->DragEnd(third);
    Sail(x, *this);
    EXPECT_EQ(x->GetCurrentHarbor(), b);
    EXPECT_EQ(b->GetCurrentShip(), x);
    Sail(z, *this);
    EXPECT_EQ(z->GetCurrentHarbor(), a);
    EXPECT_EQ(a->GetCurrentShip(), z);
}

TEST_F(HarborTest, TheOverCursorShowsOnLayerSixAndLeavingClearsIt) {
    Pair();
    s->MouseEnter(nullptr, {});
    // With no cursor set on the ship, entering it leaves the layer empty.
    EXPECT_EQ(cursor->NameOnLayer(6), "");
    s->FindProperty("Over cursor", "")->SetText("3");
    s->MouseEnter(nullptr, {});
    EXPECT_EQ(cursor->NameOnLayer(6), "type 3");
    s->MouseLeave(nullptr);
    EXPECT_EQ(cursor->NameOnLayer(6), "");
}

TEST_F(HarborTest, TheEditorArrowsAreAShaftAndTwoHeadStrokesAtTheirOffsets) {
    auto renderer = std::make_shared<StubGfxRenderer>();
    core.renderer = renderer;
    const auto library = CreateMinigamesLibrary(&core);
    SetMinigamesLibrary(library);
    Pair();
    a->Render();
    // The same harbor with two links draws no lines in a playing hierarchy; the arrows appear only
    // in one created for the editor, as below.
    EXPECT_TRUE(renderer->debugLines.empty()) << "play";

    const std::shared_ptr<CHierarchy> editor = CreateHierarchy(true, false);
    editor->SetOwner(owner);
    const auto from = DynamicCast<CHarbor>(editor->NewObject("P", "CHarbor", nullptr));
    const auto to = DynamicCast<CHarbor>(editor->NewObject("L", "CHarbor", nullptr));
    to->SetPosition({30.0f, 40.0f});
    Link(from, {to});
    from->Render();
    ASSERT_EQ(renderer->debugLines.size(), 3u);
    // With u the unit vector from P to L and o = 5 (-u.y, u.x): the shaft from P + o to
    // L + o, the head from L - 15u and from L - 15u + 2o to the tip L + o.
    const vec2 p = from->GetPositionAbsolute();
    const vec2 l = to->GetPositionAbsolute();
    const float length = std::hypot(l.x - p.x, l.y - p.y);
    // The length is a divisor below, so two harbors on the same spot must stop the test here.
    ASSERT_GT(length, 1.0f);
    const vec2 u{(l.x - p.x) / length, (l.y - p.y) / length};
    const vec2 o{-5.0f * u.y, 5.0f * u.x};
    const vec2 tip{l.x + o.x, l.y + o.y};
    const vec2 back{l.x - 15.0f * u.x, l.y - 15.0f * u.y};
    struct Line {
        vec2 from, to;
        float red;
    };
    // The last value is the red part, and green is checked as its complement: the shaft is green
    // and the two head strokes are red.
    const Line expected[] = {{{p.x + o.x, p.y + o.y}, tip, 0.0f},
                             {back, tip, 1.0f},
                             {{back.x + 2.0f * o.x, back.y + 2.0f * o.y}, tip, 1.0f}};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& line = renderer->debugLines[i];
        EXPECT_NEAR(line.from.x, expected[i].from.x, 1e-3f) << i;
        EXPECT_NEAR(line.from.y, expected[i].from.y, 1e-3f) << i;
        EXPECT_NEAR(line.to.x, expected[i].to.x, 1e-3f) << i;
        EXPECT_NEAR(line.to.y, expected[i].to.y, 1e-3f) << i;
        EXPECT_EQ(line.colour.r, expected[i].red) << i;
        EXPECT_EQ(line.colour.g, 1.0f - expected[i].red) << i;
        EXPECT_EQ(line.colour.a, 1.0f) << i;
    }
    renderer->debugLines.clear();
    // L has its link back to P from the change step in Link. Seen from L the direction is reversed
    // and so is the sideways offset, which puts the two arrows side by side instead of on top of
    // each other.
    to->Render();
    EXPECT_EQ(renderer->debugLines.size(), 3u) << "the mirrored link draws its own arrow";
    editor->Clear();
    // The library was set through a free function and not on this fixture, so it is taken back
    // before the test ends.
    SetMinigamesLibrary(nullptr);
}

TEST_F(HarborTest, TheShipsAndHarborsStateRoundTripsUnderItsNames) {
    Pair();
    // The game is played to its end first, so that B holds a ship and is locked, and the stored
    // fields have something to carry over.
    s->MouseClick(0, {});
    Sail(s, *this);
    ASSERT_TRUE(game->IsFinished());
    // Keeps the hierarchies made during the round trips, so the loop below can look inside them
    // afterwards.
    std::vector<std::shared_ptr<CHierarchy>> copies;
    ExpectObjectFormsRoundTrip(*hierarchy, "Harbor.B", {"Cur Ship", "Dest Ship", "HarborLocked"},
                               [&] { return copies.emplace_back(MakeSecondHierarchy()); });
    ExpectObjectFormsRoundTrip(*hierarchy, "Harbor.S", {"Current Harbor", "Over cursor"},
                               [&] { return copies.emplace_back(MakeSecondHierarchy()); });
    for (const auto& copy : copies) {
        const auto ship = DynamicCast<CHarborMGShip>(copy->FindObjectByPath("Harbor.S"));
        const auto harbor = DynamicCast<CHarbor>(copy->FindObjectByPath("Harbor.B"));
        ASSERT_TRUE(ship && harbor);
        EXPECT_EQ(ship->GetCurrentHarbor(), harbor);
        EXPECT_EQ(harbor->GetCurrentShip(), ship);
        EXPECT_TRUE(harbor->IsLocked());
        EXPECT_EQ(LinkNames(harbor), (std::vector<std::string>{"A"})) << "the link names the copy's harbor";
        // The name check above would also pass for a harbor in the source hierarchy. This one
        // compares the object itself, so the link must lead to the copy's own A.
        EXPECT_EQ(harbor->GetLinks().front().Lock(), DynamicCast<CHarbor>(copy->FindObjectByPath("Harbor.A")));
    }
}

} // namespace
} // namespace Velto::Test
