// Where dropped gears end up on both boards (pins, put-down areas, displaced gears) and the
// gear's grab and drag handlers, driven by gesture records filled as the recognizers and the
// widgets input manager fill them.
#include "minigames/gears_on_pins/gears_kit.h"

#include "input/gesture_event_info.h"
#include "input/widgets_input_manager.h"

#include <algorithm>
#include <vector>

namespace Velto::Test {

namespace {

// The mouse's grab as the widgets input manager fills it: device word 1, pointer word 0 for
// the left button, 1 for the right.
SGrabGestureEventInfo MouseGrab(GestureState state, vec2 at, std::int32_t button = 0, std::int32_t release = 0) {
    SGrabGestureEventInfo info;
    info.source = 1;
    info.kind = kGestureGrab;
    info.state = state;
    info.position = at;
    info.button = button;
    // Words 3, 4 and 5 make the first variant's GrabEnd send a gear that fits nowhere back to its
    // pin. With the default 0 such a gear stays on the pointer, so tests that expect a return must
    // pass a word here.
    info.endMarker = release;
    return info;
}

// A drag as the recognizer reports it; device word 8 for a finger.
SDragGestureEventInfo Drag(GestureState state, vec2 at, std::int32_t source = 1) {
    SDragGestureEventInfo info;
    // Only the finger test overrides the default 1, because the gear name is shown for a finger
    // drag.
    info.source = source;
    info.kind = kGestureDrag;
    info.state = state;
    info.position = at;
    return info;
}

// Fixture for both board variants. The log is shared and reading it empties it, so a test has to
// take its pin events and its failures in a fixed order: whichever is asked for first discards the
// lines the other would have counted.
class GearsDropTest : public GearsKit {
protected:
    // The gear's "OnAttachFailed" runs, counted.
    template <class Gear>
    void CountFailures(const std::shared_ptr<Gear>& gear) {
        // The label is built from the gear's name alone, so two gears both named G on different
        // boards write the same line and are counted together.
        LogEvent(gear, "OnAttachFailed")->label = gear->GetName() + " failed";
    }
    // Takes the whole log, pin events included. Call PinEvents() first when both matter, or take
    // the log once and count in the copy.
    int Failures(const std::string& gear) {
        const GameKitLog lines = TakeLog();
        return static_cast<int>(std::count(lines.begin(), lines.end(), gear + " failed"));
    }
    // The pin and gear events of the log, taken; failures are dropped.
    GameKitLog PinEvents() { return TakeEvents(); }
};

// One drop at (0, 0), so each pin's coordinates also give its distance from the drop point. The
// gear has radius 30 and waits at (400, 400).
struct SPinChoiceRow {
    const char* what;
    std::vector<vec2> pins;
    // Tested against the pins' own mask, which the rows leave at its default: 1 shares a bit with
    // it, 2 does not.
    std::int32_t gearMask;
    // Expected both as the result of AttachGear and as whether the gear names a pin afterwards.
    bool attached;
    // Where the gear ends up: the chosen pin even when a later step refuses.
    vec2 endsAt;
};

// The radius test is strict: 30.0 is out and 29.9 is in. Rows with two pins tell "no pin chosen"
// from "chosen, then refused" by position. Pins at -12 and 10 are 22 apart, so the gear moves to
// the one at 10 and the spacing then refuses it there. With nothing chosen it remains at (400,
// 400).
const std::vector<SPinChoiceRow> kPinChoiceRows = {
    {"a pin at the radius is not taken", {{30.0f, 0.0f}}, 1, false, {400.0f, 400.0f}},
    {"just inside the radius it is", {{29.9f, 0.0f}}, 1, true, {29.9f, 0.0f}},
    // Two pins both near the drop point are closer than the radius: the spacing refuses.
    {"the nearer of 10 and 12", {{-12.0f, 0.0f}, {10.0f, 0.0f}}, 1, false, {10.0f, 0.0f}},
    {"the earlier of equals", {{0.0f, -10.0f}, {10.0f, 0.0f}}, 1, false, {0.0f, -10.0f}},
    {"the earlier of equals, the other way", {{10.0f, 0.0f}, {0.0f, -10.0f}}, 1, false, {10.0f, 0.0f}},
    {"no shared mask bit, however close", {{5.0f, 0.0f}}, 2, false, {400.0f, 400.0f}},
};

// Shared by both boards, whose AttachGear signatures differ. The caller runs the attach as the
// last argument, so it has finished before the checks below read the gear.
template <class Board>
void ExpectPinChoice(GearsDropTest& kit, const std::shared_ptr<Board>& board,
                     const std::shared_ptr<typename Board::Gear>& gear, const SPinChoiceRow& row, bool result) {
    EXPECT_EQ(result, row.attached);
    EXPECT_NEAR(gear->GetPositionAbsolute().x, row.endsAt.x, 1e-4f);
    EXPECT_NEAR(gear->GetPositionAbsolute().y, row.endsAt.y, 1e-4f);
    // Position alone does not prove an attach, since a refused gear also stands on the chosen pin.
    // The pin pointer must be set only when the attach succeeded.
    EXPECT_EQ(gear->GetAttachedPin() != nullptr, row.attached);
    (void)kit;
    (void)board;
}

TEST_F(GearsDropTest, TheNearestPinInsideTheRadiusThatSharesAMaskBitIsTakenOnBothBoards) {
    for (const SPinChoiceRow& row : kPinChoiceRows) {
        SCOPED_TRACE(row.what);
        // New boards for each row, otherwise pins of earlier rows would still be candidates for
        // the nearest one.
        auto board2 = MakeBoard<CGears2Minigame>("B2 " + std::string(row.what));
        auto board3 = MakeBoard<CGears3Minigame>("B3 " + std::string(row.what));
        for (const vec2& at : row.pins) {
            Make<CGear2Pin>("Pin", board2)->SetPosition(at);
            Make<CGears3Pin>("Pin", board3)->SetPosition(at);
        }
        // With false the gear gets no pin of its own, so after a refusal GetAttachedPin() has to
        // be null. Gears added without that argument start on a pin at their position.
        auto gear2 = AddGear(board2, "G", {400, 400}, 30, false);
        auto gear3 = AddGear(board3, "G", {400, 400}, 30, false);
        SetGearsText(gear2, "Gear Bit Mask", std::to_string(row.gearMask));
        SetGearsText(gear3, "Gear Bit Mask", std::to_string(row.gearMask));
        CountFailures(gear2);
        board2->OnLoaded();
        board3->OnLoaded();
        // Drops whatever loading logged, so the failure count covers the attach alone.
        TakeLog();
        ExpectPinChoice(*this, board2, gear2, row, board2->AttachGear(gear2, {0, 0}, nullptr));
        // Only the first variant's gear is counted in this test, and the count is taken before the
        // second board's attach runs.
        EXPECT_EQ(Failures("G"), row.attached ? 0 : 1);
        ExpectPinChoice(*this, board3, gear3, row, board3->AttachGear(gear3, {0, 0}, false));
    }
}

// The limit for two gears of radius 40 is 70, which is 10 less than the sum of the radii. Both
// boards have to accept exactly 70 and refuse 69.9.
TEST_F(GearsDropTest, GearsOfRadius40OnPins70ApartMeshAndAt69Point9TheAttachFails) {
    for (const float apart : {70.0f, 69.9f}) {
        SCOPED_TRACE(apart);
        auto board2 = MakeBoard<CGears2Minigame>("B2");
        auto board3 = MakeBoard<CGears3Minigame>("B3");
        // F stands on its own pin at the origin and is the gear that the spacing to the target pin
        // is measured against.
        AddGear(board2, "F", {0, 0}, 40);
        AddGear(board3, "F", {0, 0}, 40);
        Make<CGear2Pin>("Target", board2)->SetPosition({apart, 0});
        Make<CGears3Pin>("Target", board3)->SetPosition({apart, 0});
        auto gear2 = AddGear(board2, "G", {300, 300}, 40, false);
        auto gear3 = AddGear(board3, "G", {300, 300}, 40, false);
        // Both gears are named G, so a refusal on both boards adds up to the 2 expected below.
        CountFailures(gear2);
        CountFailures(gear3);
        board2->OnLoaded();
        board3->OnLoaded();
        TakeLog();
        // Exact comparison of floats works here because the value comes unchanged from the same
        // literal in the loop's list.
        const bool fits = apart == 70.0f;
        EXPECT_EQ(board2->AttachGear(gear2, {apart, 0}, nullptr), fits);
        EXPECT_EQ(board3->AttachGear(gear3, {apart, 0}, false), fits);
        EXPECT_EQ(Failures("G"), fits ? 0 : 2);
        EXPECT_FLOAT_EQ(gear2->GetPositionAbsolute().x, apart) << "the gear stays at the pin it was refused";
        if (fits) {
            // The second board's meshing is rebuilt by hand before it is read, while the first
            // board's is read straight after the attach.
            board3->RebuildMeshing();
            EXPECT_EQ(gear2->GetMeshedGears().size(), 1u);
            EXPECT_EQ(gear3->GetMeshedGears().size(), 1u);
        }
    }
}

// An area of 100 by 100 reaches 50 from its centre, and shrinking it by the gear's radius 30
// leaves 20. A put-down at x 45 therefore lands at 20, and one at y -70 lands at -20.
TEST_F(GearsDropTest, APutDownClampsIntoTheNearestAreaShrunkByTheRadiusAndNeedsAnArea) {
    auto board2 = MakeBoard<CGears2Minigame>("B2");
    auto board3 = MakeBoard<CGears3Minigame>("B3");
    auto far2 = Make<CGear2PutDownArea>("Far", board2);
    // Created before the near area, so picking the first area in creation order would fail the
    // checks below.
    far2->SetWidth(100);
    far2->SetHeight(100);
    far2->SetPosition({0, 400});
    auto area2 = Make<CGear2PutDownArea>("Area", board2);
    area2->SetWidth(100);
    area2->SetHeight(100);
    area2->SetPosition({0, 0});
    auto area3 = Make<CGears3PutDownArea>("Area", board3);
    area3->SetWidth(100);
    area3->SetHeight(100);
    area3->SetPosition({0, 0});
    auto gear2 = AddGear(board2, "G", {300, 300}, 30);
    auto gear3 = AddGear(board3, "G", {300, 300}, 30);
    // A board with no put-down area at all, for the case that even force cannot solve.
    auto lone = MakeBoard<CGears2Minigame>("Lone");
    auto loneGear = AddGear(lone, "L", {0, 0}, 30, false);
    CountFailures(loneGear);
    for (const auto& board : {board2, lone})
        board->OnLoaded();
    board3->OnLoaded();
    TakeLog();
    // The gear has to start on a pin, or the null check after the put-down would prove nothing.
    ASSERT_TRUE(gear2->GetAttachedPin());
    EXPECT_TRUE(board2->PutDownGear(gear2, {45, 0}, false));
    EXPECT_FLOAT_EQ(gear2->GetPositionAbsolute().x, 20.0f);
    EXPECT_EQ(gear2->GetAttachedPin(), nullptr) << "a free-lying gear names no pin";
    EXPECT_TRUE(board3->PutDownGear(gear3, {45, -70}, false));
    EXPECT_FLOAT_EQ(gear3->GetPositionAbsolute().x, 20.0f);
    EXPECT_FLOAT_EQ(gear3->GetPositionAbsolute().y, -20.0f);
    // The only pin on this board is the one made with G. The link has to be cleared from the pin's
    // side too, or the pin would still count as occupied.
    EXPECT_EQ(board3->GetPins().front()->GetGear(), nullptr);
    // At (100, 200) the gear's square covers x 70 to 130, while both areas end at x 50.
    EXPECT_FALSE(board2->PutDownGear(gear2, {100, 200}, false)) << "the square touches neither area";
    // From (100, 260) the centre of Far is about 172 away and that of Area about 279, so Far wins.
    // Its shrunken range in y is 380 to 420, which brings 260 up to 380.
    EXPECT_TRUE(board2->PutDownGear(gear2, {100, 260}, true)) << "force takes the nearest centre";
    EXPECT_FLOAT_EQ(gear2->GetPositionAbsolute().y, 380.0f);
    EXPECT_FALSE(lone->PutDownGear(loneGear, {0, 0}, true));
    EXPECT_EQ(Failures("L"), 1);
}

// The order of preference on the second variant: an overlapped area comes before a nearer pin
// outside it, and inside the area a free pin comes before lying loose.
TEST_F(GearsDropTest, TheSecondVariantPrefersAnAreaItOverlapsAndTheAreasFreePins) {
    auto board = MakeBoard<CGears3Minigame>();
    auto near = Make<CGears3Pin>("Near", board);
    // 25 from the first drop at x 45, so within the radius of 30: this pin would be taken if the
    // tray did not go first.
    near->SetPosition({20, 0});
    auto area = Make<CGears3PutDownArea>("Tray", board);
    area->SetWidth(100);
    area->SetHeight(100);
    area->SetPosition({120, 0});
    // The tray is the pin's parent, not the board, and the pin reports itself as lying in a
    // put-down area.
    auto inTray = Make<CGears3Pin>("In tray", area);
    LogEvent(inTray, "OnGearAttached")->label = "tray attached";
    auto gear = AddGear(board, "G", {400, 400}, 30, false);
    auto second = AddGear(board, "S", {400, 300}, 30, false);
    board->OnLoaded();
    TakeLog();
    EXPECT_TRUE(inTray->IsInPutDownArea());
    EXPECT_FALSE(near->IsInPutDownArea());
    // The gear's square at 45 reaches the tray's edge at 70; the pin at 20 is nearer.
    EXPECT_TRUE(board->AttachGear(gear, {45, 0}, false));
    EXPECT_EQ(gear->GetAttachedPin(), inTray);
    EXPECT_EQ(inTray->GetGear(), gear);
    EXPECT_EQ(gear->GetPositionAbsolute().x, inTray->GetPositionAbsolute().x);
    EXPECT_EQ(PinEvents(), GameKitLog{"tray attached"});
    // The tray's pin is taken: the next gear lies free in the tray.
    EXPECT_TRUE(board->AttachGear(second, {160, 40}, false));
    EXPECT_EQ(second->GetAttachedPin(), nullptr);
    // The tray covers x 70 to 170 and y -50 to 50. Shrunk by 30 that is 100 to 140 and -20 to 20,
    // so (160, 40) becomes (140, 20).
    EXPECT_FLOAT_EQ(second->GetPositionAbsolute().x, 140.0f);
    EXPECT_FLOAT_EQ(second->GetPositionAbsolute().y, 20.0f);
}

// Event labels name the pin made with a gear, not the gear that moves: "G attached" means that
// some gear landed on G's first pin. Read the logs below that way, since the two gears swap pins.
TEST_F(GearsDropTest, TheFirstVariantsOccupantGoesBackWithTouchAndToThePointerWithout) {
    for (const bool touch : {true, false}) {
        SCOPED_TRACE(touch ? "touch" : "mouse");
        input->touch = touch;
        auto board = MakeBoard<CGears2Minigame>(touch ? "Touch" : "Mouse");
        auto gear = AddGear(board, "G", {0, 0}, 30);
        auto occupant = AddGear(board, "O", {200, 0}, 30);
        LoadAndStart(board);
        const auto from = gear->GetAttachedPin();
        const auto to = occupant->GetAttachedPin();
        TakeLog();
        SGrabGestureEventInfo start = MouseGrab(kGestureBegan, {0, 0});
        gear->GrabStart(start);
        // The detach event fires at the grab although the gear goes on naming its pin, which is
        // how the way back is remembered.
        EXPECT_EQ(PinEvents(), GameKitLog{"G detached"});
        EXPECT_EQ(gear->GetAttachedPin(), from) << "the pin is kept while the gear is held";
        gear->SetPositionAbsolute({200, 0});
        SGrabGestureEventInfo end = MouseGrab(kGestureEnded, {200, 0});
        gear->GrabEnd(end);
        // The dropped gear's own grab is over in both modes. With the mouse the occupant is picked
        // up through the manager, not through this flag.
        EXPECT_FALSE(end.keepGrabbing);
        EXPECT_EQ(gear->GetAttachedPin(), to);
        EXPECT_FALSE(gear->IsHeld());
        const auto manager = std::static_pointer_cast<CWidgetsInputManager>(input->manager);
        if (touch) {
            EXPECT_EQ(occupant->GetAttachedPin(), from);
            EXPECT_EQ(occupant->GetPositionAbsolute().x, 0.0f);
            // "G attached" is the occupant landing on the pin that G left; "O attached" is the
            // dropped gear taking the occupant's pin.
            EXPECT_EQ(PinEvents(), (GameKitLog{"G attached", "O attached"})) << "the occupant back first";
        } else {
            EXPECT_EQ(PinEvents(), GameKitLog{"O attached"}) << "the dropped gear took the occupant's pin";
            EXPECT_TRUE(occupant->IsReturnPreset());
            // The occupant already names the pin it may return to, but nothing has landed there:
            // the log above has no "G attached".
            EXPECT_EQ(occupant->GetAttachedPin(), from);
            // The grab goes on with the occupant from the end of the frame.
            manager->EndFrame();
            EXPECT_EQ(manager->GetPointerWidget(), occupant);
            EXPECT_TRUE(occupant->IsHeld());
            EXPECT_FALSE(occupant->IsReturnPreset()) << "its first grab start used the preset way back";
            EXPECT_EQ(PinEvents(), GameKitLog{"G detached"}) << "it left the pin the displacing gear came from";
            // Dropped nowhere with the right button's release word it goes there.
            SGrabGestureEventInfo back = MouseGrab(kGestureEnded, {600, 600}, 0, 4);
            occupant->SetPositionAbsolute({600, 600});
            occupant->GrabEnd(back);
            EXPECT_EQ(occupant->GetPositionAbsolute().x, 0.0f);
            EXPECT_EQ(occupant->GetAttachedPin(), from);
            // The manager belongs to the fixture's input and outlives this board, so the
            // occupant's grab is cleared from it here.
            manager->Reset();
        }
    }
}

// Here the two gears swap pins within DragEnd, with no handover to the pointer.
TEST_F(GearsDropTest, TheSecondVariantsOccupantGoesWhereTheDroppedGearCameFrom) {
    auto board = MakeBoard<CGears3Minigame>();
    auto gear = AddGear(board, "G", {0, 0}, 30);
    auto occupant = AddGear(board, "O", {200, 0}, 30);
    LoadAndStart(board);
    const auto from = gear->GetAttachedPin();
    const auto to = occupant->GetAttachedPin();
    TakeLog();
    SDragGestureEventInfo start = Drag(kGestureBegan, {0, 0});
    gear->DragStart(start);
    // DragStart writes its answer into the record it is given, so the record has to be a variable
    // that can be read afterwards.
    EXPECT_EQ(start.renderGroup, -1);
    // The value follows the gear's state: 13 while dragged, 12 while flying back, 7 once it rests.
    EXPECT_EQ(gear->GetGfxParam(), 13);
    // Unlike the first variant, the pin is let go on both sides as soon as the drag starts.
    EXPECT_EQ(gear->GetAttachedPin(), nullptr);
    EXPECT_EQ(from->GetGear(), nullptr);
    SDragGestureEventInfo end = Drag(kGestureEnded, {200, 0});
    gear->DragEnd(end);
    EXPECT_EQ(gear->GetAttachedPin(), to);
    EXPECT_EQ(occupant->GetAttachedPin(), from);
    EXPECT_EQ(from->GetGear(), occupant);
    // Read by pin: the gear leaves G's pin, the occupant leaves O's pin, the gear takes O's pin,
    // and last the occupant lands on G's pin.
    EXPECT_EQ(PinEvents(), (GameKitLog{"G detached", "O detached", "O attached", "G attached"}));
    EXPECT_EQ(gear->GetStartPosition().x, 0.0f);
    EXPECT_EQ(gear->GetGfxParam(), 7);
    EXPECT_EQ(gear->GetMeshedGears().size(), 0u) << "200 apart they do not mesh";
}

// The tray covers y 250 to 350 and x -50 to 50, so a gear of radius 30 released at (150, 120)
// touches neither it nor a pin. The drop then fails twice and the grab goes on.
TEST_F(GearsDropTest, AFirstVariantGrabDroppedNowhereStaysOnThePointerUntilTheRightButton) {
    auto board = MakeBoard<CGears2Minigame>();
    auto gear = AddGear(board, "G", {0, 0}, 30);
    auto area = Make<CGear2PutDownArea>("Tray", board);
    area->SetWidth(100);
    area->SetHeight(100);
    area->SetPosition({0, 300});
    CountFailures(gear);
    LoadAndStart(board);
    TakeLog();
    SGrabGestureEventInfo start = MouseGrab(kGestureBegan, {0, 0});
    gear->GrabStart(start);
    SGrabGestureEventInfo move = MouseGrab(kGestureChanged, {150, 120});
    gear->GrabUpdate(move);
    EXPECT_EQ(gear->GetPositionAbsolute().x, 150.0f) << "the centre follows the pointer";
    SGrabGestureEventInfo end = MouseGrab(kGestureEnded, {150, 120});
    // Taken before GrabEnd, because Failures() below empties the log and would swallow the detach
    // event.
    EXPECT_EQ(PinEvents(), GameKitLog{"G detached"});
    gear->GrabEnd(end);
    EXPECT_EQ(Failures("G"), 2) << "the attach and the put-down";
    EXPECT_TRUE(end.keepGrabbing);
    EXPECT_TRUE(gear->IsHeld());
    // The right button forces the gear into the nearest area from where it is held: (150, 120) is
    // clamped to (20, 280).
    gear->MouseButtonDown(2);
    EXPECT_FALSE(gear->IsHeld());
    EXPECT_EQ(gear->GetAttachedPin(), nullptr);
    EXPECT_FLOAT_EQ(gear->GetPositionAbsolute().x, 20.0f);
    EXPECT_FLOAT_EQ(gear->GetPositionAbsolute().y, 280.0f);
    EXPECT_TRUE(PinEvents().empty()) << "a gear laid down leaves no pin event";
}

// These boards have no put-down area, so nothing but the gear's own pin can take it back.
TEST_F(GearsDropTest, ReleaseWordsThreeToFiveAndFailedForcedPutDownsSendTheGearBackToItsPin) {
    struct SRow {
        const char* what;
        std::int32_t release;
        bool cancel;
        bool rightButton;
        // A plain drop fails at the attach and at the put-down, which makes 2. A cancel adds the
        // failed forced put-down for 3, and the right button tries only the forced one for 1.
        int failures;
    };
    const SRow rows[] = {
        {"release word 3", 3, false, false, 2},
        {"release word 4", 4, false, false, 2},
        {"release word 5", 5, false, false, 2},
        {"a cancel with no area", 0, true, false, 3},
        {"the right button with no area", 0, false, true, 1},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.what);
        auto board = MakeBoard<CGears2Minigame>(row.what);
        auto gear = AddGear(board, "G", {10, 20}, 30);
        CountFailures(gear);
        LoadAndStart(board);
        const auto pin = gear->GetAttachedPin();
        TakeLog();
        SGrabGestureEventInfo start = MouseGrab(kGestureBegan, {10, 20});
        gear->GrabStart(start);
        gear->SetPositionAbsolute({500, 500});
        SGrabGestureEventInfo end = MouseGrab(kGestureEnded, {500, 500}, 0, row.release);
        if (row.cancel)
            gear->GrabCancel(end);
        else if (row.rightButton)
            gear->MouseButtonDown(2);
        else
            gear->GrabEnd(end);
        // Taken once and counted twice, since Failures() and PinEvents() would each empty the log
        // for the other.
        const GameKitLog lines = TakeLog();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "G failed"), row.failures);
        // Exactly one landing on G's pin, however many attempts failed before it.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "G attached"), 1);
        EXPECT_FALSE(end.keepGrabbing);
        EXPECT_FALSE(gear->IsHeld());
        EXPECT_EQ(gear->GetPositionAbsolute().x, 10.0f);
        EXPECT_EQ(gear->GetAttachedPin(), pin);
    }
}

// With y at 0 the gear is far from the tray, which starts at y 250, so only a forced put-down can
// bring it in. The shrunken range starts at 280.
TEST_F(GearsDropTest, AGrabCancelledOverEmptySpaceGoesIntoAnAreaByForce) {
    auto board = MakeBoard<CGears2Minigame>();
    auto gear = AddGear(board, "G", {0, 0}, 30);
    auto area = Make<CGear2PutDownArea>("Tray", board);
    area->SetWidth(100);
    area->SetHeight(100);
    area->SetPosition({0, 300});
    LoadAndStart(board);
    SGrabGestureEventInfo start = MouseGrab(kGestureBegan, {0, 0});
    gear->GrabStart(start);
    SGrabGestureEventInfo cancel = MouseGrab(kGestureCancelled, {500, 0});
    gear->GrabCancel(cancel);
    EXPECT_FALSE(gear->IsHeld());
    EXPECT_EQ(gear->GetAttachedPin(), nullptr);
    EXPECT_FLOAT_EQ(gear->GetPositionAbsolute().y, 280.0f);
}

// With pins off, the gear stays exactly at the drop point if the spacing to the other gears allows
// it: (150, 40) is about 155 from F, (20, 0) only 20.
TEST_F(GearsDropTest, WithoutPinsTheFirstVariantMeasuresAtTheDropPointAndNamesNoPin) {
    auto board = MakeBoard<CGears2Minigame>();
    SetGearsText(board, "Use Pins", "0");
    auto other = AddGear(board, "F", {0, 0}, 30);
    auto gear = AddGear(board, "G", {300, 300}, 30);
    CountFailures(gear);
    LoadAndStart(board);
    // Loading still puts the gear on its pin with pins switched off, so the null pin below is the
    // work of the attach.
    ASSERT_TRUE(gear->GetAttachedPin());
    TakeLog();
    SGrabGestureEventInfo grab = MouseGrab(kGestureEnded, {150, 40});
    EXPECT_TRUE(board->AttachGear(gear, {150, 40}, &grab));
    EXPECT_EQ(gear->GetAttachedPin(), nullptr);
    EXPECT_EQ(gear->GetPositionAbsolute().x, 150.0f);
    EXPECT_EQ(Failures("G"), 0);
    EXPECT_FALSE(board->AttachGear(gear, {20, 0}, &grab)) << "the gear on a pin there is in the way";
    EXPECT_EQ(Failures("G"), 1);
    EXPECT_EQ(other->GetAttachedPin() != nullptr, true);
}

TEST_F(GearsDropTest, ASecondVariantDragToNowhereFliesBackOnLayer12AndMeshesWhenItLands) {
    auto board = MakeBoard<CGears3Minigame>();
    auto gear = AddGear(board, "G", {0, 0}, 30);
    // 55 apart is less than the radii together, 60, so the two mesh at rest. That gives the test a
    // link to see broken and restored.
    auto neighbour = AddGear(board, "N", {55, 0}, 30);
    LoadAndStart(board);
    const auto pin = gear->GetAttachedPin();
    ASSERT_EQ(neighbour->GetMeshedGears().size(), 1u);
    TakeLog();
    SDragGestureEventInfo start = Drag(kGestureBegan, {0, 0});
    gear->DragStart(start);
    gear->SetPositionAbsolute({400, 300});
    SDragGestureEventInfo end = Drag(kGestureEnded, {400, 300});
    gear->DragEnd(end);
    // The pin is assigned when the drag ends, before the gear arrives. Code that needs the gear in
    // place has to ask IsFlightActive() as well.
    EXPECT_EQ(gear->GetAttachedPin(), pin) << "back on its pin, flying there";
    ASSERT_TRUE(gear->IsFlightActive());
    EXPECT_EQ(gear->GetGfxParam(), 12);
    EXPECT_TRUE(neighbour->GetMeshedGears().empty()) << "a flying gear does not mesh";
    RunFrames(10);
    ASSERT_TRUE(gear->IsFlightActive()) << "0.25 s is not over";
    EXPECT_GT(gear->GetPositionAbsolute().x, 0.0f);
    EXPECT_LT(gear->GetPositionAbsolute().x, 400.0f);
    EXPECT_EQ(gear->GetGfxParam(), 12);
    // 10 frames fall short of the flight's 0.25 s and 18 go past it, so the landing happens within
    // this call.
    RunFrames(8);
    EXPECT_FALSE(gear->IsFlightActive());
    EXPECT_EQ(gear->GetGfxParam(), 7);
    EXPECT_FLOAT_EQ(gear->GetPositionAbsolute().x, 0.0f);
    EXPECT_EQ(neighbour->GetMeshedGears().size(), 1u);
    EXPECT_EQ(PinEvents(), (GameKitLog{"G detached", "G attached"}));
}

TEST_F(GearsDropTest, ASecondVariantGrabEndedWithPointerWord1AlwaysReturnsAndAZeroStartIsNone) {
    auto board = MakeBoard<CGears3Minigame>();
    // The gear starts at x 100, not at the origin, because a start position of (0, 0) counts as
    // not recorded.
    auto gear = AddGear(board, "G", {100, 0}, 30);
    auto free = Make<CGears3Pin>("Free", board);
    // Exactly under the later drop at x 300, so it would be the nearest pin if the pointer word
    // did not force the return.
    free->SetPosition({300, 0});
    LoadAndStart(board);
    const auto pin = gear->GetAttachedPin();
    SGrabGestureEventInfo start = MouseGrab(kGestureBegan, {100, 0});
    gear->GrabStart(start);
    EXPECT_EQ(start.renderGroup, -1);
    EXPECT_EQ(start.offset.x, 0.0f);
    EXPECT_EQ(gear->GetStartPosition().x, 100.0f);
    gear->SetPositionAbsolute({300, 0});
    SGrabGestureEventInfo end = MouseGrab(kGestureEnded, {300, 0}, 1);
    gear->GrabEnd(end);
    EXPECT_EQ(gear->GetAttachedPin(), pin) << "the free pin under the drop is passed over";
    EXPECT_TRUE(gear->IsFlightActive());
    // Back to zero once the grab has ended, so the next grab records a new start.
    EXPECT_EQ(gear->GetStartPosition().x, 0.0f);
    // A start left by a displacement is kept; (0, 0) is none and is recorded again.
    gear->SetStartPosition({5, 6});
    SGrabGestureEventInfo again = MouseGrab(kGestureBegan, {100, 0});
    gear->GrabStart(again);
    EXPECT_EQ(gear->GetStartPosition().x, 5.0f);
    gear->SetStartPosition({0, 0});
    gear->GrabStart(again);
    // The recorded start is the pin's x of 100, although the gear was let go at 300 and no frames
    // have run since.
    EXPECT_EQ(gear->GetStartPosition().x, 100.0f);
}

TEST_F(GearsDropTest, ASecondVariantFingerDragShowsTheGearNameBesideTheGear) {
    // Writes to the fixture's own log, so the HUD calls stand in one sequence with the pin events.
    RecordingGameHud hud{log};
    auto board = MakeBoard<CGears3Minigame>();
    // The displayed name is a property of the board; the gear's own name G appears only as the HUD
    // context.
    SetGearsText(board, "Gear Name", "Brass gear");
    auto gear = AddGear(board, "G", {0, 0}, 30);
    LoadAndStart(board);
    TakeLog();
    SDragGestureEventInfo start = Drag(kGestureBegan, {0, 0}, 8);
    gear->DragStart(start);
    SDragGestureEventInfo end = Drag(kGestureEnded, {0, 0}, 8);
    gear->DragEnd(end);
    const GameKitLog lines = TakeLog();
    // Keeps just the lines that start with "hud ", in order, because the drag also logs events of
    // the gear's pin.
    const GameKitLog hudLines = [&] {
        GameKitLog out;
        for (const std::string& line : lines)
            if (line.rfind("hud ", 0) == 0)
                out.push_back(line);
        return out;
    }();
    // An old text is hidden before the new one is shown, and ending the drag clears both the text
    // and the context.
    EXPECT_EQ(hudLines, (GameKitLog{"hud hide cursor text", "hud context G", "hud show cursor text Brass gear",
                                    "hud hide cursor text", "hud context (none)"}));
}

} // namespace

} // namespace Velto::Test
