// The move-mirrors board without the demo: a 5 x 5 board of boxes 100 apart under one
// minigame, an emitter, a target and mirrors beside them. The editor's box generation, the
// piece lists and look-ups, the boxes' holding rules and taps, the mirrors' moves driven by
// their gesture hooks, and the minigame's finish, solve and animation answers.
#include "minigames/framework/minigame_fixture.h"

#include "core/value_text.h"
#include "game/effects/effect_instance.h"
#include "game/effects/effect_manager.h"
#include "game/effects/particle_effect_2d.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "minigames/mirrors/laser_direction.h"
#include "minigames/mirrors/move_mirrors_box.h"
#include "minigames/mirrors/move_mirrors_emiter.h"
#include "minigames/mirrors/move_mirrors_minigame.h"
#include "minigames/mirrors/move_mirrors_mirror.h"
#include "minigames/mirrors/move_mirrors_target.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "scene/group.h"
#include "support/fake_input.h"
#include "support/gfx_doubles.h"
#include "support/input_doubles.h"

#include <algorithm>
#include <ostream>

// Exact comparisons of the board's points and colours: every position here is a sum of whole
// pixels.
namespace Velto {
// These stand in the namespace of the types themselves, so argument-dependent lookup finds them
// from inside GoogleTest's templates. Declared in the test's namespace, they would be missed by
// EXPECT_EQ.
inline bool operator==(const vec2& a, const vec2& b) { return a.x == b.x && a.y == b.y; }
inline bool operator==(const color& a, const color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
// GoogleTest finds this by the same lookup, and a failed comparison then prints 100:200 and not
// the raw bytes.
inline void PrintTo(const vec2& v, std::ostream* out) { *out << v.x << ":" << v.y; }
} // namespace Velto

namespace Velto::Test {

VELTO_RTTI_CLASS(CTestMinigame, CBaseMinigame, "CTestMinigame", 0);

namespace {

void RegisterMirrorClasses() {
    for (const auto& info : {CMoveMirrorsMinigame::StaticClassInfo(), CMoveMirrorsMGBox::StaticClassInfo(),
                             CMoveMirrorsMGEmiter::StaticClassInfo(), CMoveMirrorsMGTarget::StaticClassInfo(),
                             CMoveMirrorsMGMirror::StaticClassInfo(), CGroup::StaticClassInfo()})
        ASSERT_TRUE(info);
}

// Goes through the text form of the field, so a reference to an object is given as its GUID text.
// A failed assertion ends this helper alone, and the calling test runs on.
void Set(const std::shared_ptr<CHierarchyObject>& object, const char* field, const std::string& value) {
    const auto property = object->FindProperty(field, "");
    ASSERT_TRUE(property) << field;
    ASSERT_TRUE(property->SetText(value)) << field << " = " << value;
}

// The direction is that of travel, so a laser moving right enters through the left side. The exit
// is the first reflecting side, in the order top, bottom, left, right, that is not the side
// entered.
TEST(MirrorRuleTest, EntrySidesAndExitsFollowTheSideOrderTopBottomLeftRight) {
    using D = LaserDirection;
    struct Case {
        bool top, bottom, left, right;
        D in;
        bool reflects;
        D out;
    };
    // With all four sides set, moving right enters at the left and the first other side is the
    // top, so it leaves up; moving down enters at the top and leaves through the bottom. An exit
    // is worked out even where the entry side does not reflect, as in the third case, so a caller
    // has to ask CanReflectFrom as well.
    const Case cases[] = {
        {true, false, true, false, D::Right, true, D::Up},    // enters through the left, turns up
        {true, false, true, false, D::Down, true, D::Left},   // enters through the top, turns left
        {true, false, true, false, D::Left, false, D::Up},    // the right side does not reflect
        {false, false, false, true, D::Right, false, D::Right},
        {false, false, true, true, D::Right, true, D::Right}, // opposite sides: straight on
        {false, false, true, true, D::Left, true, D::Left},
        {true, true, true, true, D::Right, true, D::Up},
        {true, true, true, true, D::Down, true, D::Down},     // through the top: leaves down
        {false, false, true, false, D::Right, true, D::None}, // its only side: no exit
        {false, false, false, false, D::Up, false, D::None},
    };
    // SetSides replaces all four flags, so one mirror, outside any hierarchy, serves every case.
    auto mirror = std::make_shared<CMoveMirrorsMGMirror>();
    for (const Case& c : cases) {
        mirror->SetSides(c.top, c.bottom, c.left, c.right);
        EXPECT_EQ(mirror->CanReflectFrom(c.in), c.reflects) << static_cast<int>(c.in);
        EXPECT_EQ(mirror->GetExitDirection(c.in), c.out) << static_cast<int>(c.in);
    }
    // Any distance along a row or column shrinks to a step of one field: two rows up give (0, -1).
    // Fields that share neither, or the same field twice, give (0, 0), and a slanting step has no
    // direction.
    EXPECT_EQ(StepBetween({1, 2}, {1, 0}), (SBoardField{0, -1}));
    EXPECT_EQ(StepBetween({1, 2}, {4, 2}), (SBoardField{1, 0}));
    EXPECT_EQ(StepBetween({1, 2}, {2, 3}), (SBoardField{0, 0}));
    EXPECT_EQ(StepBetween({1, 2}, {1, 2}), (SBoardField{0, 0}));
    EXPECT_EQ(DirectionOfStep(DirectionToStep(LaserDirection::Left)), LaserDirection::Left);
    EXPECT_EQ(DirectionOfStep({1, 1}), LaserDirection::None);
}

// The board is given no laser panel, so its updates are counted but draw nothing and decide no
// win; in these tests it finishes through Finish or Solve. m1 starts in box (1, 1) and m2 in box
// (3, 3), and the tests name the other boxes by column and row.
class MirrorsBoardTest : public MinigameKit {
protected:
    static constexpr float kPitch = 100.0f;

    void SetUp() override {
        RegisterMirrorClasses();
        MinigameKit::SetUp();
        // The manager records the widgets handed to it and starts no gesture of its own, so a
        // mirror given back to the pointer shows up in manager->grabbed and the test has to play
        // the grab that follows.
        manager = std::make_shared<RecordingWidgetsInputManager>();
        input = std::make_shared<FakeInput>(manager);
        core.input = input;
        core.platformIndex = 0;
        board = Make<CMoveMirrorsMinigame>("Board");
        LogEvent(board, "OnFinished");
        const auto boxes = Make<CHierarchyObject>("Boxes", board);
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c) {
                auto box = Make<CMoveMirrorsMGBox>("Box_" + std::to_string(c) + "_" + std::to_string(r), boxes);
                box->SetBoardPosition(c, r);
                box->SetWidth(80.0f);
                box->SetHeight(80.0f);
                box->SetPivotInCenter(true);
                box->SetPosition({kPitch * static_cast<float>(c), kPitch * static_cast<float>(r)});
            }
        emiter = Make<CMoveMirrorsMGEmiter>("Emiter", board);
        target = Make<CMoveMirrorsMGTarget>("Target", board);
        m1 = MakeMirror("M1");
        m2 = MakeMirror("M2");
        Box(0, 2)->SetEmiter(emiter);
        Box(3, 0)->SetTarget(target);
        // A fatal failure in SetUp keeps the test body from running, so no test starts with an
        // unseated mirror.
        ASSERT_TRUE(Box(1, 1)->PutMirror(m1));
        ASSERT_TRUE(Box(3, 3)->PutMirror(m2));
        // Moved off their boxes after the seating, so the snapping done by the load handling can
        // be seen.
        m1->SetPosition({-50.0f, -50.0f});
        emiter->SetPosition({-70.0f, 0.0f});
    }
    // Each mirror logs under its own name, so the log tells which one was picked or dropped, and
    // in what order.
    std::shared_ptr<CMoveMirrorsMGMirror> MakeMirror(const std::string& name) {
        auto mirror = Make<CMoveMirrorsMGMirror>(name, board);
        mirror->SetWidth(60.0f);
        mirror->SetHeight(60.0f);
        LogEvent(mirror, "OnPicked")->label = name + " picked";
        LogEvent(mirror, "OnDropped")->label = name + " dropped";
        return mirror;
    }
    std::shared_ptr<CMoveMirrorsMGBox> Box(int c, int r) const {
        return DynamicCast<CMoveMirrorsMGBox>(board->FindChild("Boxes")->FindChild("Box_" + std::to_string(c) + "_" +
                                                                                   std::to_string(r)));
    }
    // As a load leaves the pieces: each box's and mirror's after-load handling, then the start.
    void Load() { LoadBelow(board); }
    // Goes depth first and handles a parent before its children. Objects of other classes, such as
    // the Boxes group, are passed through to what lies below them.
    static void LoadBelow(const std::shared_ptr<CHierarchyObject>& object) {
        if (const auto piece = DynamicCast<CMinigameObject>(object))
            piece->OnLoaded();
        for (CHierarchyObject* child : object->GetChildren())
            LoadBelow(child->GetSelf());
    }
    // The count is taken and the log cleared after the activation, so Updates and log cover just
    // what the test does. The trace made by the activation itself is not in Updates.
    void Start() {
        Load();
        board->Activate();
        ASSERT_TRUE(board->IsActive());
        updatesAtStart = board->GetLaserUpdateCount();
        log.clear();
    }
    std::uint64_t Updates() const { return board->GetLaserUpdateCount() - updatesAtStart; }
    // Positions are relative to the parent. Boxes and mirrors have different parents, yet their
    // values compare directly, because the board is not moved and the Boxes group is a plain
    // object without a position.
    static vec2 Pos(const std::shared_ptr<CHierarchyObject2D>& object) { return object->GetPosition(); }

    // Plays a whole drag: start on the mirror, move, drop. The drop target is filled in by hand,
    // as no hit test takes place here, and a null one means letting go at (900, 900), away from
    // the boxes, which end at 400.
    static void Drag(const std::shared_ptr<CMoveMirrorsMGMirror>& mirror, const std::shared_ptr<CHierarchyObject>& onto) {
        SDragGestureEventInfo info;
        info.source = 1;
        info.position = mirror->GetPositionAbsolute();
        mirror->DragStart(info);
        if (const auto widget = DynamicCast<CHierarchyObject2D>(onto))
            info.position = widget->GetPositionAbsolute();
        else
            info.position = {900.0f, 900.0f};
        mirror->DragUpdate(info);
        info.dropTarget = onto;
        mirror->DragEnd(info);
    }
    // Button 3 with source 8 plays a touch; the other buttons come from source 1 as a mouse does.
    static SGrabGestureEventInfo GrabInfo(const std::shared_ptr<CMoveMirrorsMGMirror>& mirror, int button) {
        SGrabGestureEventInfo info;
        info.source = button == 3 ? 8 : 1;
        info.button = button;
        info.position = mirror->GetPositionAbsolute();
        return info;
    }
    // Lets go 5 pixels beside the target's position on both axes, so a mirror that snapped onto a
    // box can be told from one that stayed at the pointer.
    static void Release(const std::shared_ptr<CMoveMirrorsMGMirror>& mirror, SGrabGestureEventInfo& info,
                        const std::shared_ptr<CHierarchyObject>& onto, int button) {
        if (const auto widget = DynamicCast<CHierarchyObject2D>(onto))
            info.position = {widget->GetPositionAbsolute().x + 5.0f, widget->GetPositionAbsolute().y + 5.0f};
        else
            info.position = {905.0f, 905.0f};
        // The move has to come before the end, because it is what carries the mirror to the place
        // where it is let go.
        mirror->GrabUpdate(info);
        info.button = button;
        info.dropTarget = onto;
        mirror->GrabEnd(info);
    }
    // A releaseButton of -1 stands for the button that was pressed. Another value lets a grab
    // begun with the left button end with the right one.
    static void Grab(const std::shared_ptr<CMoveMirrorsMGMirror>& mirror, const std::shared_ptr<CHierarchyObject>& onto,
                     int button, int releaseButton = -1) {
        SGrabGestureEventInfo info = GrabInfo(mirror, button);
        mirror->GrabStart(info);
        Release(mirror, info, onto, releaseButton < 0 ? button : releaseButton);
    }
    std::vector<std::shared_ptr<CMoveMirrorsMGMirror>> Held() const {
        std::vector<std::shared_ptr<CMoveMirrorsMGMirror>> held;
        for (const auto& box : board->GetBoxes())
            held.push_back(box->GetMirror());
        return held;
    }

    std::shared_ptr<RecordingWidgetsInputManager> manager;
    std::shared_ptr<FakeInput> input;
    std::shared_ptr<CMoveMirrorsMinigame> board;
    std::shared_ptr<CMoveMirrorsMGEmiter> emiter;
    std::shared_ptr<CMoveMirrorsMGTarget> target;
    std::shared_ptr<CMoveMirrorsMGMirror> m1;
    std::shared_ptr<CMoveMirrorsMGMirror> m2;
    std::uint64_t updatesAtStart = 0;
};

TEST_F(MirrorsBoardTest, TheStartCollectsThePiecesInWalkOrderAndLookUpsTakeTheFirstLiveMatch) {
    // A second box at (2, 1), later in the walk, and one nested below a mirror.
    const auto twin = Make<CMoveMirrorsMGBox>("Twin", board);
    twin->SetBoardPosition(2, 1);
    const auto nested = Make<CMoveMirrorsMGBox>("Nested", m1);
    nested->SetBoardPosition(7, 7);
    Start();
    EXPECT_EQ(board->GetLaserUpdateCount(), 1u) << "the activation traced the lasers once";
    {
        // The list holds shared pointers, so it is kept in a block of its own; if it still existed
        // at the delete further down, the box at (2, 1) would stay alive.
        const auto boxes = board->GetBoxes();
        ASSERT_EQ(boxes.size(), 27u);
        EXPECT_EQ(boxes[0], Box(0, 0));
        EXPECT_EQ(boxes[24], Box(4, 4));
        EXPECT_EQ(boxes[25], nested) << "below M1, which comes after the Boxes group";
        EXPECT_EQ(boxes[26], twin);
    }
    EXPECT_EQ(board->GetMirrors(), (std::vector<std::shared_ptr<CMoveMirrorsMGMirror>>{m1, m2}));
    EXPECT_EQ(board->GetEmiters().size(), 1u);
    EXPECT_EQ(board->GetTargets().size(), 1u);
    EXPECT_EQ(board->GetBoxAt(2, 1), Box(2, 1));
    EXPECT_EQ(board->GetBoxAt(7, 7), nested);
    EXPECT_EQ(board->GetBoxAt(5, 0), nullptr);
    EXPECT_EQ(board->FindBoxOfMirror(m2), Box(3, 3));
    // An empty query must not match the first box that happens to hold no mirror.
    EXPECT_EQ(board->FindBoxOfMirror(nullptr), nullptr);
    EXPECT_EQ(board->FindBoxOfEmiter(emiter), Box(0, 2));
    // A dead first match leaves the look-up to the twin.
    hierarchy->DeleteObject(Box(2, 1));
    EXPECT_EQ(board->GetBoxAt(2, 1), twin);
    // 27 boxes less the deleted one: dead entries are left out of the list.
    EXPECT_EQ(board->GetBoxes().size(), 26u);
}

TEST_F(MirrorsBoardTest, TheLoadSnapsHeldPiecesOntoTheirBoxesAndPutMirrorRefusesAnyOccupiedBox) {
    Load();
    EXPECT_EQ(Pos(m1), Pos(Box(1, 1)));
    EXPECT_EQ(Pos(emiter), Pos(Box(0, 2)));
    EXPECT_EQ(Pos(target), Pos(Box(3, 0)));
    const auto loose = MakeMirror("Loose");
    loose->SetPosition({555.0f, 5.0f});
    struct Case {
        std::shared_ptr<CMoveMirrorsMGBox> box;
        std::shared_ptr<CMoveMirrorsMGMirror> mirror;
        const char* what;
    };
    const Case refusals[] = {
        {Box(1, 1), loose, "a box holding a mirror"},
        {Box(0, 2), loose, "a box holding an emitter"},
        {Box(3, 0), loose, "a box holding a target"},
        {Box(4, 4), nullptr, "an empty mirror"},
    };
    // A refusal has to leave everything alone: the loose mirror stays at (555, 5), and the boxes
    // keep what they held.
    for (const Case& c : refusals) {
        EXPECT_FALSE(c.box->PutMirror(c.mirror)) << c.what;
        EXPECT_EQ(Pos(loose), (vec2{555.0f, 5.0f})) << c.what;
    }
    EXPECT_EQ(Box(1, 1)->GetMirror(), m1);
    EXPECT_EQ(Box(4, 4)->GetMirror(), nullptr);
    ASSERT_TRUE(Box(4, 4)->PutMirror(loose));
    EXPECT_EQ(Pos(loose), Pos(Box(4, 4)));
    // A reference to an object of another class reads as unset.
    Set(Box(2, 2), "Mirror in box", FormatGuid(emiter->GetGuid()));
    // The GUID belongs to a living object, but to an emitter. The box therefore counts as empty,
    // and the next line can seat a mirror in it.
    EXPECT_EQ(Box(2, 2)->GetMirror(), nullptr);
    EXPECT_TRUE(Box(2, 2)->PutMirror(MakeMirror("Fourth")));
}

TEST_F(MirrorsBoardTest, TheSolveSeatsTheProperMirrorsEmptiesTheRestAndFinishes) {
    const auto spare = MakeMirror("Spare");
    Box(3, 2)->SetProperMirror(m1);
    Box(4, 4)->SetProperMirror(spare);
    Start();
    board->Solve();
    // m1 leaves (1, 1) for (3, 2), and the spare, seated nowhere before, goes to (4, 4). m2 is no
    // box's proper mirror, so it loses its seat but keeps its place on the screen.
    EXPECT_EQ(Box(3, 2)->GetMirror(), m1);
    EXPECT_EQ(Pos(m1), Pos(Box(3, 2)));
    EXPECT_EQ(Box(4, 4)->GetMirror(), spare);
    EXPECT_EQ(Box(1, 1)->GetMirror(), nullptr) << "no proper mirror: the box is emptied";
    EXPECT_EQ(Box(3, 3)->GetMirror(), nullptr);
    EXPECT_EQ(Pos(m2), Pos(Box(3, 3))) << "a mirror no box wants stays where it was";
    // One trace covers all the changes of seat, not one for each box.
    EXPECT_EQ(Updates(), 1u);
    EXPECT_TRUE(board->IsFinished());
    EXPECT_EQ(std::count(log.begin(), log.end(), "OnFinished"), 1);
    for (const auto& mirror : {m1, m2, spare})
        EXPECT_TRUE(mirror->IsNoInput()) << mirror->GetName();
}

TEST_F(MirrorsBoardTest, EveryFinishTakesInputFromEveryMirrorEvenAfterTheBaseFinishedAlready) {
    Start();
    board->Finish();
    EXPECT_TRUE(m1->IsNoInput());
    // Giving the input back by hand shows that the second Finish takes it away again, although the
    // finish event does not fire a second time.
    m1->SetNoInput(false);
    m2->SetNoInput(false);
    board->Finish();
    EXPECT_TRUE(m1->IsNoInput());
    EXPECT_TRUE(m2->IsNoInput());
    EXPECT_EQ(std::count(log.begin(), log.end(), "OnFinished"), 1);
    std::set<std::int32_t> kinds;
    m1->GetExpectedGestures(kinds);
    EXPECT_TRUE(kinds.empty()) << "a finished board's mirrors expect nothing";
}

TEST_F(MirrorsBoardTest, ADragOntoAnEmptyBoxMovesTheMirrorThereWithOnePickOneDropAndOneTraceEach) {
    Start();
    std::set<std::int32_t> kinds;
    m1->GetExpectedGestures(kinds);
    EXPECT_EQ(kinds, (std::set<std::int32_t>{kGestureDrag, kGestureGrab}));
    SDragGestureEventInfo info;
    info.position = m1->GetPositionAbsolute();
    // Played step by step and not through Drag, so the state between start and drop can be
    // checked. The start traces because the mirror stops blocking, the drop because it blocks
    // again on its new field.
    m1->DragStart(info);
    EXPECT_TRUE(m1->IsCarried());
    EXPECT_EQ(Updates(), 1u) << "a carried mirror stops blocking at once";
    info.position = Box(2, 1)->GetPositionAbsolute();
    m1->DragUpdate(info);
    info.dropTarget = Box(2, 1);
    m1->DragEnd(info);
    EXPECT_FALSE(m1->IsCarried());
    EXPECT_EQ(Box(2, 1)->GetMirror(), m1);
    EXPECT_EQ(Box(1, 1)->GetMirror(), nullptr);
    EXPECT_EQ(Pos(m1), Pos(Box(2, 1)));
    EXPECT_FALSE(m1->IsFlightActive());
    EXPECT_EQ(log, (GameKitLog{"M1 picked", "M1 dropped"}));
    EXPECT_EQ(Updates(), 2u);
}

TEST_F(MirrorsBoardTest, ADragOntoATargetBoxFliesTheMirrorBackInAQuarterSecond) {
    Start();
    // Box (3, 0) holds the target and refuses the mirror. Box (1, 1) holds m1 from the moment of
    // the drop, and the flight only moves what is seen, so the trace comes with the drop and none
    // follows on arrival.
    Drag(m1, Box(3, 0));
    EXPECT_EQ(Box(3, 0)->GetMirror(), nullptr);
    EXPECT_EQ(Box(1, 1)->GetMirror(), m1);
    EXPECT_TRUE(m1->IsFlightActive());
    EXPECT_EQ(Updates(), 2u);
    // A frame is 1/64 s and the flight lasts 0.25 s, or 16 frames. 15 frames make 0.234 s and 17
    // make 0.266 s, which keeps both checks clear of the exact end.
    RunFrames(15);
    EXPECT_TRUE(m1->IsFlightActive()) << "15/64 s is short of the flight";
    RunFrames(2);
    EXPECT_FALSE(m1->IsFlightActive());
    EXPECT_NEAR(Pos(m1).x, Pos(Box(1, 1)).x, 1e-3f);
    EXPECT_NEAR(Pos(m1).y, Pos(Box(1, 1)).y, 1e-3f);
    // Dropped nowhere, or on its own box: back as well.
    Drag(m1, nullptr);
    EXPECT_TRUE(m1->IsFlightActive());
    EXPECT_EQ(Box(1, 1)->GetMirror(), m1);
    EXPECT_EQ(log, (GameKitLog{"M1 picked", "M1 dropped", "M1 picked", "M1 dropped"}));
    EXPECT_EQ(Updates(), 4u);
}

TEST_F(MirrorsBoardTest, ADragOrATouchGrabOntoAnotherMirrorSwapsTheTwo) {
    Start();
    // The drop target is the other mirror and not its box, so the swap has to find that box
    // through the mirror.
    Drag(m1, m2);
    EXPECT_EQ(Box(3, 3)->GetMirror(), m1);
    EXPECT_EQ(Box(1, 1)->GetMirror(), m2);
    EXPECT_EQ(Pos(m1), Pos(Box(3, 3)));
    EXPECT_EQ(Pos(m2), Pos(Box(1, 1)));
    Grab(m1, m2, 3);
    EXPECT_EQ(Box(3, 3)->GetMirror(), m2);
    EXPECT_EQ(Box(1, 1)->GetMirror(), m1);
    EXPECT_EQ(Pos(m1), Pos(Box(1, 1)));
    EXPECT_EQ(Pos(m2), Pos(Box(3, 3)));
    EXPECT_FALSE(m2->IsPendingCarry()) << "a touch swap hands nothing to the pointer";
    EXPECT_TRUE(manager->grabbed.empty());
    EXPECT_EQ(board->GetSelectedMirror(), nullptr) << "every touch grab end clears the selection";
    // Touch: the grab start does not trace, the drop does.
    EXPECT_EQ(Updates(), 3u);
    // A mirror in no box: nothing is exchanged and the dropped one stays where it was let go.
    const auto loose = MakeMirror("Loose");
    loose->SetPosition({700.0f, 700.0f});
    Drag(m1, loose);
    EXPECT_EQ(Box(1, 1)->GetMirror(), m1);
    EXPECT_EQ(Pos(loose), (vec2{700.0f, 700.0f}));
    // No seat changed, yet this drop does not send m1 flying home: it lies where it was let go
    // while box (1, 1) still holds it.
    EXPECT_FALSE(m1->IsFlightActive());
}

TEST_F(MirrorsBoardTest, AMouseSwapHandsTheOtherMirrorToThePointerWithPendingCarry) {
    Start();
    // Taken before the gesture, because m2 must not move on the screen when the seats change.
    const vec2 over = Pos(m2);
    SGrabGestureEventInfo info = GrabInfo(m1, 0);
    m1->GrabStart(info);
    EXPECT_EQ(m1->GetReturnPosition(), Pos(Box(1, 1)));
    EXPECT_EQ(Updates(), 1u) << "a mouse grab traces at once";
    Release(m1, info, m2, 0);
    // The seats are exchanged at once, but only m1 moves to its new box. m2 now belongs to (1, 1)
    // and lies under the pointer at (3, 3); until the pointer's grab arrives it is marked as
    // pending and stops no laser.
    EXPECT_EQ(Box(3, 3)->GetMirror(), m1);
    EXPECT_EQ(Box(1, 1)->GetMirror(), m2);
    EXPECT_EQ(Pos(m1), Pos(Box(3, 3)));
    EXPECT_EQ(Pos(m2), over) << "M2 stays over Y";
    EXPECT_TRUE(m2->IsPendingCarry());
    EXPECT_FALSE(m2->BlocksLasers());
    ASSERT_EQ(manager->grabbed.size(), 1u);
    EXPECT_EQ(manager->grabbed[0], m2);
    EXPECT_EQ(Updates(), 2u);
    // The input's grab of M2 at the frame's end: its own position, carried from now on.
    SGrabGestureEventInfo next = GrabInfo(m2, 0);
    // This grab ends the pending state. The return place is box (1, 1), the seat m2 got in the
    // swap, and not (3, 3), where it is lying.
    m2->GrabStart(next);
    EXPECT_FALSE(m2->IsPendingCarry());
    EXPECT_TRUE(m2->IsCarried());
    EXPECT_EQ(m2->GetReturnPosition(), Pos(Box(1, 1)));
    Release(m2, next, Box(4, 4), 0);
    EXPECT_EQ(Box(4, 4)->GetMirror(), m2);
    EXPECT_EQ(Box(1, 1)->GetMirror(), nullptr);
    EXPECT_EQ(log, (GameKitLog{"M1 picked", "M1 dropped", "M2 picked", "M2 dropped"}));
}

TEST_F(MirrorsBoardTest, AMouseGrabLetGoWhereItCannotLandStaysOnThePointerAndTheRightButtonSendsItBack) {
    Start();
    // Over empty space: taken up again at once.
    Grab(m1, nullptr, 0);
    EXPECT_EQ(Box(1, 1)->GetMirror(), m1);
    ASSERT_EQ(manager->grabbed.size(), 1u);
    EXPECT_EQ(manager->grabbed[0], m1);
    EXPECT_FALSE(m1->IsFlightActive());
    // (905, 905) is where Release lets go, so the mirror stayed at the pointer while box (1, 1)
    // went on holding it.
    EXPECT_EQ(Pos(m1), (vec2{905.0f, 905.0f}));
    // Over a box that refuses it (a target): carried on as well.
    Grab(m1, Box(3, 0), 0);
    EXPECT_EQ(manager->grabbed.size(), 2u);
    EXPECT_EQ(Box(1, 1)->GetMirror(), m1);
    // The right button: back to its box.
    Grab(m1, Box(4, 4), 0, 1);
    // The manager gets nothing more this time. Box (4, 4) is empty and would have taken the
    // mirror, so it is the release button alone that sends it home.
    EXPECT_EQ(manager->grabbed.size(), 2u);
    EXPECT_TRUE(m1->IsFlightActive());
    EXPECT_EQ(Box(4, 4)->GetMirror(), nullptr);
    EXPECT_EQ(Box(1, 1)->GetMirror(), m1);
    // 17 frames of 1/64 s let the quarter-second flight end before the next grab begins.
    RunFrames(17);
    EXPECT_NEAR(Pos(m1).x, Pos(Box(1, 1)).x, 1e-3f);
    // A touch let go over empty space goes back too.
    Grab(m1, nullptr, 3);
    EXPECT_EQ(manager->grabbed.size(), 2u);
    // No frame has run since the release, so the way back after a touch is a jump, while the right
    // button starts a flight.
    EXPECT_EQ(Pos(m1), Pos(Box(1, 1)));
    EXPECT_EQ(Updates(), 2u * 3u + 1u) << "three mouse grabs trace twice each, the touch grab once";
    EXPECT_EQ(std::count(log.begin(), log.end(), "M1 dropped"), 4);
}

TEST_F(MirrorsBoardTest, CancelledMovesPutTheMirrorBackAtOnceAndGesturesOfAStoppedBoardAreIgnored) {
    Start();
    SDragGestureEventInfo drag;
    drag.position = m1->GetPositionAbsolute();
    m1->DragStart(drag);
    // (420, 420) is the place of no box, so the jump back by the cancel can be seen.
    drag.position = {420.0f, 420.0f};
    m1->DragUpdate(drag);
    EXPECT_EQ(Pos(m1), (vec2{420.0f, 420.0f}));
    // A cancel sets the mirror back without a flight, but it still fires the dropped event and
    // traces once, so each pick has its drop in the log.
    m1->DragCancel(drag);
    EXPECT_EQ(Pos(m1), Pos(Box(1, 1)));
    EXPECT_FALSE(m1->IsCarried());
    SGrabGestureEventInfo grab = GrabInfo(m2, 3);
    m2->GrabStart(grab);
    EXPECT_EQ(board->GetSelectedMirror(), m2);
    m2->GrabCancel(grab);
    EXPECT_EQ(board->GetSelectedMirror(), nullptr);
    EXPECT_EQ(Pos(m2), Pos(Box(3, 3)));
    EXPECT_EQ(Updates(), 3u) << "the drag's start and cancel, the touch grab's cancel";
    EXPECT_EQ(log, (GameKitLog{"M1 picked", "M1 dropped", "M2 picked", "M2 dropped"}));
    // A cancel of nothing carried does nothing.
    m1->DragCancel(drag);
    EXPECT_EQ(log.size(), 4u);
    // The helpers play both gestures in full on the stopped board, and nothing may come of them:
    // no event, no trace, no change of seat.
    board->Deactivate();
    log.clear();
    Drag(m1, Box(2, 1));
    Grab(m1, Box(2, 1), 0);
    EXPECT_EQ(Box(1, 1)->GetMirror(), m1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Updates(), 3u);
}

// On a real effect of one endless emitter.
class MirrorsHighlightTest : public MirrorsBoardTest {
protected:
    void SetUp() override {
        MirrorsBoardTest::SetUp();
        core.effectManager = CreateEffectManager();
        SEmitterData record;
        record.duration = -1.0f;
        record.particleFrequency = 100.0f;
        // The record goes into the effect before the widget names its file. As it is endless,
        // IsEmitting turns false only when the board stops the effect, not because time ran out.
        core.effectManager->GetEffect("fx/glow", false)->GetEmitters().push_back(record);
        glow = Make<CParticleEffect2D>("Glow", board);
        glow->FindProperty("Effect File", "")->SetString("fx/glow.veltoeffect");
        Set(board, "Highlight", FormatGuid(glow->GetGuid()));
    }
    std::shared_ptr<CParticleEffect2D> glow;
};

TEST_F(MirrorsHighlightTest, ATouchGrabSelectsTheMirrorAndTheHighlightJumpsToItUntilTheAnimationsFinish) {
    Set(board, "Use Widget Highlighter", "true");
    Start();
    SGrabGestureEventInfo info = GrabInfo(m2, 3);
    m2->GrabStart(info);
    EXPECT_EQ(board->GetSelectedMirror(), m2);
    EXPECT_EQ(glow->GetPositionAbsolute(), m2->GetPositionAbsolute());
    EXPECT_TRUE(glow->IsEmitting());
    float remaining = 1.0f;
    // A selected mirror with its highlight counts as a running animation, and StopAnimations ends
    // it by dropping the selection.
    EXPECT_TRUE(board->IsAnimating(remaining));
    EXPECT_EQ(Updates(), 0u) << "a touch grab leaves the lasers until the drop";
    board->StopAnimations();
    EXPECT_EQ(board->GetSelectedMirror(), nullptr);
    EXPECT_FALSE(glow->IsEmitting());
    EXPECT_FALSE(board->IsAnimating(remaining));
    // Selected again, it restarts where the new mirror is.
    board->SelectMirror(m1);
    EXPECT_TRUE(glow->IsEmitting());
    EXPECT_EQ(glow->GetPositionAbsolute(), m1->GetPositionAbsolute());
    // Selecting nothing is the other way to put the highlight out.
    board->SelectMirror(nullptr);
    EXPECT_FALSE(glow->IsEmitting());
}

// Touch play: the device names a touch platform and the input answers touch.
class MirrorsTouchTest : public MirrorsBoardTest {
protected:
    void SetUp() override {
        MirrorsBoardTest::SetUp();
        // Set after the base SetUp, which chooses platform 0 and would otherwise overwrite it.
        core.platformIndex = 2;
        input->touch = true;
        LogEvent(Box(2, 2), "OnClick")->label = "click (2, 2)";
        LogEvent(Box(0, 2), "OnClick")->label = "click emitter box";
    }
    // Calls the box's click handler directly, at the box's own position. Button 3 is the tap, and
    // 0 is the left button.
    void Tap(int c, int r, int button = 3) { Box(c, r)->MouseClick(button, Box(c, r)->GetPositionAbsolute()); }
};

TEST_F(MirrorsTouchTest, ATapMovesOrSwapsTheSelectedMirrorAndALeftClickNeverMovesOne) {
    Start();
    std::set<std::int32_t> kinds;
    Box(2, 2)->GetExpectedGestures(kinds);
    EXPECT_EQ(kinds.count(kGestureTap), 1u) << "a touch platform's boxes expect taps";
    board->SelectMirror(m1);
    // The left button fires the box's click event, but it moves no mirror, keeps the selection and
    // causes no trace.
    Tap(2, 2, 0);
    EXPECT_EQ(Box(1, 1)->GetMirror(), m1);
    EXPECT_EQ(board->GetSelectedMirror(), m1);
    EXPECT_EQ(Updates(), 0u);
    Tap(2, 2);
    // m1 goes from (1, 1) to the empty (2, 2); the move clears the selection and traces once.
    EXPECT_EQ(Box(2, 2)->GetMirror(), m1);
    EXPECT_EQ(Box(1, 1)->GetMirror(), nullptr);
    EXPECT_EQ(Pos(m1), Pos(Box(2, 2)));
    EXPECT_EQ(board->GetSelectedMirror(), nullptr);
    EXPECT_EQ(Updates(), 1u);
    // Onto the box of another mirror: the two swap.
    board->SelectMirror(m2);
    Tap(2, 2);
    // m2 comes from (3, 3) and m1 from (2, 2). The one driven out takes the other's old seat and
    // is placed there at once.
    EXPECT_EQ(Box(2, 2)->GetMirror(), m2);
    EXPECT_EQ(Box(3, 3)->GetMirror(), m1);
    EXPECT_EQ(Pos(m1), Pos(Box(3, 3)));
    EXPECT_EQ(Updates(), 2u);
    // Onto its own box: nothing changes.
    board->SelectMirror(m2);
    Tap(2, 2);
    // The seat is the same as before, yet this tap traces too, which is why the count further down
    // stands at 3 and not at 2.
    EXPECT_EQ(Box(2, 2)->GetMirror(), m2);
    // The emitter's box only fires its click.
    board->SelectMirror(m2);
    Tap(0, 2);
    // A box that cannot take a mirror leaves the selection alone, so another box can still be
    // tapped for it.
    EXPECT_EQ(board->GetSelectedMirror(), m2);
    EXPECT_EQ(Box(2, 2)->GetMirror(), m2);
    EXPECT_EQ(Updates(), 3u);
    // Four clicks on this box: the left one and three taps. A tap that moves a mirror fires the
    // event as well.
    EXPECT_EQ(std::count(log.begin(), log.end(), "click (2, 2)"), 4);
    EXPECT_EQ(std::count(log.begin(), log.end(), "click emitter box"), 1);
    // The selected mirror in no box: the tap only clears the selection.
    const auto loose = MakeMirror("Loose");
    board->SelectMirror(loose);
    Tap(4, 4);
    EXPECT_EQ(board->GetSelectedMirror(), nullptr);
    EXPECT_EQ(Box(4, 4)->GetMirror(), nullptr);
    // No seat changed, so there is no trace for this tap.
    EXPECT_EQ(Updates(), 3u);
}

TEST_F(MirrorsBoardTest, ADesktopPlatformsBoxesExpectNoTap) {
    Start();
    std::set<std::int32_t> kinds;
    // The fixture runs on platform 0, where mirrors are moved by drag and grab, and the box asks
    // for no tap.
    Box(2, 2)->GetExpectedGestures(kinds);
    EXPECT_EQ(kinds.count(kGestureTap), 0u);
}

TEST_F(MirrorsBoardTest, TheBoxesMirrorInBoxSurvivesASaveAndLoadSoTheArrangementIsKept) {
    Start();
    // Moves m1 away from its first seat, so the saved arrangement differs from the one SetUp
    // builds.
    Drag(m1, Box(4, 1));
    ASSERT_EQ(Box(4, 1)->GetMirror(), m1);
    // This local hides the fixture's target. It is a second hierarchy that receives the saved
    // bytes, and its objects are new ones, so they are looked up by path and not through the
    // fixture's pointers.
    const std::shared_ptr<CHierarchy> target = MakeSecondHierarchy();
    CMemoryStreamWriter binary;
    hierarchy->SaveRaw(binary, *hierarchy->GetRoot());
    CMemoryStreamReader reader(binary.GetBytes());
    ASSERT_TRUE(target->LoadRaw(reader));
    const auto loaded = DynamicCast<CMoveMirrorsMinigame>(target->FindObjectByPath("Board"));
    ASSERT_TRUE(loaded);
    const auto box = [&](const char* name) {
        return DynamicCast<CMoveMirrorsMGBox>(target->FindObjectByPath(std::string("Board.Boxes.") + name));
    };
    ASSERT_TRUE(box("Box_4_1"));
    const auto mirror = DynamicCast<CMoveMirrorsMGMirror>(target->FindObjectByPath("Board.M1"));
    ASSERT_TRUE(mirror);
    // The reference has to lead to the mirror loaded here and not to m1 of the first hierarchy,
    // which has the same name.
    EXPECT_EQ(box("Box_4_1")->GetMirror(), mirror);
    EXPECT_EQ(box("Box_1_1")->GetMirror(), nullptr);
    EXPECT_EQ(box("Box_0_2")->GetEmiter()->GetName(), "Emiter");
    EXPECT_EQ(box("Box_4_1")->GetBoardX(), 4);
    EXPECT_EQ(mirror->GetPosition(), box("Box_4_1")->GetPosition());
}

// The editor: the "Boxes" group generated from the board size, and the boxes' diagonals.
class MirrorsEditorTest : public GameKit {
protected:
    // The hierarchy has to be of the editor kind: on a play board a new board size generates no
    // boxes, and the boxes draw no diagonals.
    MirrorsEditorTest() : GameKit(HierarchyKind::Editor) {}
    void SetUp() override {
        RegisterMirrorClasses();
        GameKit::SetUp();
        core.renderer = renderer;
        board = Make<CMoveMirrorsMinigame>("Board");
        // A child that is there beforehand, so the generated group has to be put in front of it to
        // come first.
        Make<CHierarchyObject>("Laser", board);
        // Size 40 and padding 10 make a pitch of 50, so box (2, 4) is expected at 2 * 50 = 100 and
        // 4 * 50 = 200.
        Set(board, "Box size", "40");
        Set(board, "Box padding", "10");
    }
    std::vector<std::string> BoxNames() const {
        std::vector<std::string> names;
        for (CHierarchyObject* child : board->FindChild("Boxes")->GetChildren())
            names.push_back(child->GetName());
        return names;
    }

    std::shared_ptr<RecordingGfxRenderer> renderer = std::make_shared<RecordingGfxRenderer>();
    std::shared_ptr<CMoveMirrorsMinigame> board;
};

TEST_F(MirrorsEditorTest, TheBoardSizeRegeneratesTheBoxesGroupAsTheFirstChildAndBoxSizeAloneDoesNot) {
    Set(board, "Board height", "5");
    Set(board, "Board width", "3");
    ASSERT_TRUE(board->FindChild("Boxes"));
    EXPECT_EQ(board->GetChildren().front()->GetName(), "Boxes");
    EXPECT_EQ(board->GetChildren().size(), 2u) << "the group of the first change went with the second";
    const std::vector<std::string> names = BoxNames();
    // 3 columns by 5 rows. The names run along a row first, so entry 3 is the start of the second
    // row, Box_0_1.
    ASSERT_EQ(names.size(), 15u);
    EXPECT_EQ(names.front(), "Box_0_0");
    EXPECT_EQ(names[1], "Box_1_0");
    EXPECT_EQ(names[3], "Box_0_1");
    EXPECT_EQ(names.back(), "Box_2_4");
    const auto last = DynamicCast<CMoveMirrorsMGBox>(board->FindChild("Boxes")->FindChild("Box_2_4"));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->GetPosition(), (vec2{100.0f, 200.0f}));
    // Half the size of 40, so the box reaches 20 to each side of its position; the corners of the
    // diagonals below follow from this.
    EXPECT_EQ(last->GetPivot(), (vec2{20.0f, 20.0f}));
    EXPECT_EQ(last->GetWidth(), 40.0f);
    EXPECT_EQ(last->GetBoardX(), 2);
    EXPECT_EQ(last->GetBoardY(), 4);
    // The diagonals of box (2, 4): its corners 80:180 and 120:220, in blue.
    last->Render();
    ASSERT_EQ(renderer->debugLines.size(), 2u);
    EXPECT_EQ(renderer->debugLines[0].from, (vec2{120.0f, 220.0f}));
    EXPECT_EQ(renderer->debugLines[0].to, (vec2{80.0f, 180.0f}));
    EXPECT_EQ(renderer->debugLines[1].from, (vec2{120.0f, 180.0f}));
    EXPECT_EQ(renderer->debugLines[1].to, (vec2{80.0f, 220.0f}));
    EXPECT_EQ(renderer->debugLines[1].colour, (color{0.0f, 0.0f, 1.0f, 1.0f}));
    const auto group = board->FindChild("Boxes");
    // The variable group keeps the first object alive, so the inequality further down proves a new
    // one. A new box size alone touches neither the group nor the boxes, which stay 40 wide.
    Set(board, "Box size", "60");
    EXPECT_EQ(board->FindChild("Boxes"), group);
    EXPECT_EQ(last->GetWidth(), 40.0f);
    // A width of 0 is accepted: the old group goes, and an empty one takes its place.
    Set(board, "Board width", "0");
    ASSERT_TRUE(board->FindChild("Boxes"));
    EXPECT_NE(board->FindChild("Boxes"), group);
    EXPECT_TRUE(BoxNames().empty());
}

TEST_F(MirrorsBoardTest, APlayBoardGeneratesNothingAndItsBoxesDrawNoDiagonals) {
    auto renderer = std::make_shared<RecordingGfxRenderer>();
    core.renderer = renderer;
    const auto group = board->FindChild("Boxes");
    // The change that makes the boxes anew in the editor leaves the same group with all its 25
    // boxes here.
    Set(board, "Board width", "3");
    EXPECT_EQ(board->FindChild("Boxes"), group);
    EXPECT_EQ(group->GetChildren().size(), 25u);
    // Render is called directly with a recording renderer in the core, so a diagonal would show up
    // in its list of debug lines.
    Box(1, 1)->Render();
    EXPECT_TRUE(renderer->debugLines.empty());
}

} // namespace
} // namespace Velto::Test
