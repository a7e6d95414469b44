// The lasers of the move-mirrors board: the tracer on board views (runs, turns, crossings,
// the counting and its bounds), then the minigame's update on a 5 x 5 board of boxes 100
// apart: the segments cloned from "Laser", the end particles, the targets' light and events,
// the win, and the groups made anew inside the core's creation flag.
#include "minigames/framework/minigame_fixture.h"

#include "core/value_text.h"
#include "game/effects/particle_effect_2d.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "minigames/mirrors/laser_trace.h"
#include "minigames/mirrors/move_mirrors_box.h"
#include "minigames/mirrors/move_mirrors_emiter.h"
#include "minigames/mirrors/move_mirrors_minigame.h"
#include "minigames/mirrors/move_mirrors_mirror.h"
#include "minigames/mirrors/move_mirrors_target.h"
#include "reflection/field_property.h"
#include "scene/group.h"
#include "widgets/panel.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Velto::Test {
namespace {

using Fields = std::vector<SBoardField>;

// Joins the fields as "(column,row)" with nothing between them, so a whole path compares as one
// string: a run from (0, 2) to (4, 2) reads "(0,2)(4,2)".
std::string Text(const Fields& fields) {
    std::string text;
    for (const SBoardField& f : fields)
        text += "(" + std::to_string(f.column) + "," + std::to_string(f.row) + ")";
    return text;
}

// A board of W x H boxes in row order, the pieces placed on it by field.
struct SViewBuilder {
    // Box indices follow row order: on a 5 x 5 board (c, r) is box r * 5 + c, and a box that At
    // adds later comes after those 25.
    SLaserBoardView view;
    SViewBuilder(int w, int h) {
        view.width = w;
        view.height = h;
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c)
                view.boxes.push_back({{c, r}});
    }
    // Finds the first box at the field and appends a new one when there is none, which is how a
    // test puts a box beyond the board. The reference points into the vector, so a later call that
    // appends makes it dangle.
    SLaserBoxView& At(int c, int r) {
        for (SLaserBoxView& box : view.boxes)
            if (box.field == SBoardField{c, r})
                return box;
        view.boxes.push_back({{c, r}});
        return view.boxes.back();
    }
    // The order of these calls is the order of the lasers, as each one appends the index of its
    // box to emiterBoxes.
    SViewBuilder& Emiter(int c, int r) {
        At(c, r).emiter = true;
        for (std::size_t i = 0; i < view.boxes.size(); ++i)
            if (view.boxes[i].field == SBoardField{c, r})
                view.emiterBoxes.push_back(static_cast<std::int32_t>(i));
        return *this;
    }
    // The sides are the letters T, B, L and R in any order. A letter left out clears its side, so
    // a second call on a field replaces the sides and does not add to them.
    SViewBuilder& Mirror(int c, int r, const char* sides) {
        SLaserBoxView& box = At(c, r);
        box.mirror = true;
        const std::string s = sides;
        box.top = s.find('T') != std::string::npos;
        box.bottom = s.find('B') != std::string::npos;
        box.left = s.find('L') != std::string::npos;
        box.right = s.find('R') != std::string::npos;
        return *this;
    }
    SViewBuilder& Target(int c, int r) {
        At(c, r).target = true;
        return *this;
    }
};

// One string per path, in the tracer's order. An emitter that shoots nothing has no entry here, so
// a path's place need not be that of its emitter.
std::vector<std::string> Paths(const CLaserTracer& tracer) {
    std::vector<std::string> paths;
    for (std::size_t p = 0; p < tracer.GetPathCount(); ++p)
        paths.push_back(Text(tracer.GetPath(p).fields));
    return paths;
}

// A path holds the start, each mirror the laser leaves again and the end, but not the fields
// between, so a straight run has just two entries.
TEST(LaserTraceTest, RunsTurnsAndStopsFollowTheBoxesAndTheMirrorsSides) {
    struct Case {
        const char* what;
        std::function<void(SViewBuilder&)> place;
        std::vector<std::string> paths;
    };
    // Second case traced: from (0, 2) the laser runs right, enters the mirror at (3, 2) through
    // its left side, leaves through the top and ends on row 0, giving (0,2)(3,2)(3,0). A
    // pass-through on the last column leaves the mirror and ends on the same field, so (4,2)
    // stands there twice.
    const Case cases[] = {
        {"a plain run to the edge", [](SViewBuilder& b) { b.Emiter(0, 2); }, {"(0,2)(4,2)"}},
        {"a top and left mirror turns it up", [](SViewBuilder& b) { b.Emiter(0, 2).Mirror(3, 2, "TL"); },
         {"(0,2)(3,2)(3,0)"}},
        {"a mirror entered on a dull side stops it", [](SViewBuilder& b) { b.Emiter(0, 2).Mirror(3, 2, "R"); },
         {"(0,2)(3,2)"}},
        {"a pass-through at the edge", [](SViewBuilder& b) { b.Emiter(0, 2).Mirror(4, 2, "LR"); },
         {"(0,2)(4,2)(4,2)"}},
        {"a target ends it", [](SViewBuilder& b) { b.Emiter(0, 2).Target(2, 2); }, {"(0,2)(2,2)"}},
        {"an emitter ends it", [](SViewBuilder& b) { b.Emiter(0, 2).Emiter(3, 2); }, {"(0,2)(3,2)", "(3,2)(4,2)"}},
        {"a hole ends it before", [](SViewBuilder& b) {
             b.Emiter(0, 2);
             // Renaming the field of the box leaves none at (3, 2), and the laser ends on the last
             // field that has one.
             b.At(3, 2).field = {9, 9};
         },
         {"(0,2)(2,2)"}},
        // Entered through its only reflecting side: the laser ends on the mirror.
        {"a one-sided mirror entered on that side", [](SViewBuilder& b) { b.Emiter(0, 2).Mirror(3, 2, "L"); },
         {"(0,2)(3,2)"}},
        {"crossing, the row laser first",
         [](SViewBuilder& b) { b.Emiter(0, 2).Emiter(0, 0).Mirror(2, 0, "LB"); },
         {"(0,2)(2,2)", "(0,0)(2,0)(2,2)"}},
        {"crossing, the top laser first",
         [](SViewBuilder& b) { b.Emiter(0, 0).Emiter(0, 2).Mirror(2, 0, "LB"); },
         {"(0,0)(2,0)(2,2)", "(0,2)(2,2)"}},
    };
    // One tracer serves all the cases, so the comparison also fails if Trace keeps paths from the
    // run before.
    CLaserTracer tracer;
    for (const Case& c : cases) {
        SViewBuilder board(5, 5);
        c.place(board);
        tracer.Trace(board.view);
        EXPECT_EQ(Paths(tracer), c.paths) << c.what;
    }
}

// Paths name only the corners; the crossed flags and the counts cover the fields between as well.
// IsCrossed takes a box index, which BoxAt gives, while CountAt takes the field itself.
TEST(LaserTraceTest, EveryFieldOfALaserIsCrossedAndCountedAndCrossingEndsAreNotResumed) {
    SViewBuilder board(5, 5);
    board.Emiter(0, 2).Mirror(3, 2, "TL");
    CLaserTracer tracer;
    tracer.Trace(board.view);
    for (const SBoardField f : Fields{{0, 2}, {1, 2}, {2, 2}, {3, 2}, {3, 1}, {3, 0}})
        EXPECT_TRUE(tracer.IsCrossed(static_cast<std::size_t>(tracer.BoxAt(f)))) << Text({f});
    EXPECT_FALSE(tracer.IsCrossed(static_cast<std::size_t>(tracer.BoxAt({4, 2}))));
    EXPECT_EQ(tracer.CountAt({1, 2}), 1);
    EXPECT_EQ(tracer.CountAt({3, 0}), 1) << "the end counts as a pass";
    SViewBuilder crossing(5, 5);
    crossing.Emiter(0, 2).Emiter(0, 0).Mirror(2, 0, "LB");
    tracer.Trace(crossing.view);
    // The row laser and the one turned down at (2, 0) both end on (2, 2), which makes two passes;
    // (2, 1) sees just the one coming down.
    EXPECT_EQ(tracer.CountAt({2, 2}), 2);
    EXPECT_EQ(tracer.CountAt({2, 1}), 1);
}

TEST(LaserTraceTest, ALaserStoppedOnACrossingThatIsGoneRunsOn) {
    // The row laser is cut at (2, 2) by the second laser and then at (1, 2) by the third; the
    // second, stopped on (2, 2), is reached by nothing any more and runs on down.
    SViewBuilder board(5, 5);
    // Both LB mirrors let a laser moving right in through the left and send it down, the second
    // laser along column 2 and the third along column 1. The order of the emitters matters: the
    // cut at (2, 2) has to exist before the third laser takes its cause away.
    board.Emiter(0, 2).Emiter(0, 0).Emiter(0, 1).Mirror(2, 0, "LB").Mirror(1, 1, "LB");
    CLaserTracer tracer;
    tracer.Trace(board.view);
    EXPECT_EQ(Paths(tracer),
              (std::vector<std::string>{"(0,2)(1,2)", "(0,0)(2,0)(2,4)", "(0,1)(1,1)(1,2)"}));
    // Counts belong to the final paths: the shortened first laser and the third one both end here.
    EXPECT_EQ(tracer.CountAt({1, 2}), 2);
    EXPECT_TRUE(tracer.IsCrossed(static_cast<std::size_t>(tracer.BoxAt({2, 4}))));
}

TEST(LaserTraceTest, AClosedRingOfTouchingMirrorsEndsOnTheFirstTurnTakenTwice) {
    SViewBuilder board(4, 4);
    // The laser goes right into (1, 1), down to (1, 2), right to (2, 2), up to (2, 1) and left
    // into (1, 1) again, now through the right side. The bottom is the first free side there both
    // times, so it leaves down again.
    board.Emiter(0, 1).Mirror(1, 1, "LRB").Mirror(1, 2, "TR").Mirror(2, 2, "LT").Mirror(2, 1, "BL");
    CLaserTracer tracer;
    tracer.Trace(board.view);
    // Coming back to (1, 1) is no repeat, because the laser enters by another side. The turn at
    // (1, 2), entered from above for the second time, is one and ends the path; without such a
    // stop the trace would go round for ever.
    EXPECT_EQ(Paths(tracer), (std::vector<std::string>{"(0,1)(1,1)(1,2)(2,2)(2,1)(1,1)(1,2)"}));
}

TEST(LaserTraceTest, ABoxBeyondTheBoardIsNeverCountedOnAnotherField) {
    // Column 5 of a 5-wide board, row 0: its flat index would be that of (0, 1).
    SViewBuilder board(5, 5);
    // Appended as box 25, so it can be found and crossed although its column is not below the
    // width.
    board.At(5, 0);
    board.Emiter(0, 0).Emiter(0, 1);
    CLaserTracer tracer;
    tracer.Trace(board.view);
    EXPECT_EQ(Paths(tracer), (std::vector<std::string>{"(0,0)(5,0)", "(0,1)(4,1)"}));
    // Row 0, column 5 and row 1, column 0 both give the flat index 5. If (5, 0) were counted by
    // it, (0, 1) would show 2 here and not the single pass of its own laser.
    EXPECT_EQ(tracer.CountAt({0, 1}), 1);
    EXPECT_EQ(tracer.CountAt({5, 0}), 0);
    EXPECT_TRUE(tracer.IsCrossed(static_cast<std::size_t>(tracer.BoxAt({5, 0}))));
}

TEST(LaserTraceTest, TheFirstBoxOfTheListAtAFieldWinsAndAnEmitterWithoutABoxShootsNothing) {
    SViewBuilder board(5, 5);
    board.Emiter(0, 2);
    // A second box at (3, 2), later in the list, holds a mirror the lasers never see.
    board.view.boxes.push_back({{3, 2}, true, true, false, true, false});
    // An index of -1 is an emitter that sits in no box. It yields no path at all, not an empty
    // one.
    board.view.emiterBoxes.push_back(-1);
    CLaserTracer tracer;
    tracer.Trace(board.view);
    EXPECT_EQ(Paths(tracer), (std::vector<std::string>{"(0,2)(4,2)"}));
    // The path names its emitter by the place in emiterBoxes, which is 0; the index of the box
    // itself would be 10.
    EXPECT_EQ(tracer.GetPath(0).emiter, 0);
}

// ASSERT_TRUE returns from this function alone, so a class without info marks the test as failed
// but does not stop the SetUp that called it.
void RegisterLaserClasses() {
    for (const auto& info : {CMoveMirrorsMinigame::StaticClassInfo(), CMoveMirrorsMGBox::StaticClassInfo(),
                             CMoveMirrorsMGEmiter::StaticClassInfo(), CMoveMirrorsMGTarget::StaticClassInfo(),
                             CMoveMirrorsMGMirror::StaticClassInfo(), CGroup::StaticClassInfo(),
                             CPanel::StaticClassInfo(), CParticleEffect2D::StaticClassInfo()})
        ASSERT_TRUE(info);
}

// Sets a field through its text form. A misspelt name or a refused value fails here, with the
// field named, and does not leave a default in place unnoticed. The failed assertion ends this
// helper, not the test.
void SetLaserField(const std::shared_ptr<CHierarchyObject>& object, const char* field, const std::string& value) {
    const auto property = object->FindProperty(field, "");
    ASSERT_TRUE(property) << field;
    ASSERT_TRUE(property->SetText(value)) << field << " = " << value;
}

constexpr float kPi = 3.14159265f;
const color kRed{1.0f, 0.0f, 0.0f, 1.0f};

// x and y are the start of the segment, as its pivot lies at the left end; width is its length
// with any margin. Rotation is in radians and y grows downwards, so up is minus a quarter turn.
struct SSegment {
    float x, y, width, rotation;
};

// Boxes sit at 100 times their column and row, so an expected width reads as fields plus margin.
// One red emitter in (0, 2) shoots right along y = 200, and the tests add the other pieces.
class LaserUpdateTest : public MinigameKit {
protected:
    void SetUp() override {
        RegisterLaserClasses();
        MinigameKit::SetUp();
        board = Make<CMoveMirrorsMinigame>("Board");
        LogEvent(board, "OnFinished");
        const auto boxes = Make<CGroup>("Boxes", board);
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c) {
                auto box = Make<CMoveMirrorsMGBox>("Box_" + std::to_string(c) + "_" + std::to_string(r), boxes);
                box->SetBoardPosition(c, r);
                box->SetPosition({100.0f * static_cast<float>(c), 100.0f * static_cast<float>(r)});
            }
        // The panel to clone is 10 high, which is why the segments' pivot is expected at y 5. Its
        // width of 32 equals no expected length, so a clone that was not stretched would be
        // noticed.
        laser = Make<CPanel>("Laser", board);
        laser->SetHeight(10.0f);
        laser->SetWidth(32.0f);
        particle = Make<CParticleEffect2D>("Spark", board);
        SetLaserField(board, "Laser", FormatGuid(laser->GetGuid()));
        SetLaserField(board, "Particle", FormatGuid(particle->GetGuid()));
        // Four different margins let a length tell which one was added: 407 is 400 plus the edge's
        // 7, 303 is 300 plus the mirror's 3, and 302 is 300 plus the target's 2.
        SetLaserField(board, "Laser margin edge", "7");
        SetLaserField(board, "Laser margin mirror", "3");
        SetLaserField(board, "Laser margin emiter", "5");
        SetLaserField(board, "Laser margin target", "2");
        emiter = Make<CMoveMirrorsMGEmiter>("Row emiter", board);
        emiter->SetEmiterColor(kRed);
        Box(0, 2)->SetEmiter(emiter);
    }
    std::shared_ptr<CMoveMirrorsMGBox> Box(int c, int r) const {
        return DynamicCast<CMoveMirrorsMGBox>(
            board->FindChild("Boxes")->FindChild("Box_" + std::to_string(c) + "_" + std::to_string(r)));
    }
    // Seating can fail, as an occupied box refuses the mirror. The check is an EXPECT because
    // ASSERT cannot be used in a function that returns a value.
    std::shared_ptr<CMoveMirrorsMGMirror> PutMirror(int c, int r, bool top, bool bottom, bool left, bool right,
                                                    const std::string& name = "Mirror") {
        auto mirror = Make<CMoveMirrorsMGMirror>(name, board);
        mirror->SetSides(top, bottom, left, right);
        EXPECT_TRUE(Box(c, r)->PutMirror(mirror));
        return mirror;
    }
    // The labels end in " enter" and " leave", and Events picks the lines out by these endings, so
    // the two places have to change together.
    std::shared_ptr<CMoveMirrorsMGTarget> PutTarget(int c, int r, const color& wanted, const std::string& name) {
        auto target = Make<CMoveMirrorsMGTarget>(name, board);
        target->SetProperColor(wanted);
        LogEvent(target, "OnCorrectLaserEnter")->label = name + " enter";
        LogEvent(target, "OnCorrectLaserLeave")->label = name + " leave";
        Box(c, r)->SetTarget(target);
        return target;
    }
    // Activation runs the first update, so a target lit from the start has its enter event in the
    // log already. The finish is removed here; a test about finishing during activation has to
    // call Activate itself or ask IsFinished.
    void Start() {
        board->Activate();
        log.erase(std::remove(log.begin(), log.end(), "OnFinished"), log.end());
    }
    // The targets' events and the finish, apart from the framework's lines.
    GameKitLog Events() const {
        GameKitLog events;
        for (const std::string& line : log)
            if (line == "OnFinished" || line.ends_with(" enter") || line.ends_with(" leave"))
                events.push_back(line);
        return events;
    }
    // The clones in child order: laser by laser as the emitters come, and along each laser from
    // its emitter. Without a group the list is empty.
    std::vector<std::shared_ptr<CPanel>> Segments() const {
        std::vector<std::shared_ptr<CPanel>> segments;
        if (const auto group = board->FindChild("Lasers"))
            for (CHierarchyObject* child : group->GetChildren())
                segments.push_back(DynamicCast<CPanel>(child->GetSelf()));
        return segments;
    }
    // Checks each end effect on the way: it must be playing and must not carry the auto-delete
    // flag.
    std::vector<vec2> Particles() const {
        std::vector<vec2> at;
        if (const auto group = board->FindChild("Particles"))
            for (CHierarchyObject* child : group->GetChildren())
                if (const auto effect = DynamicCast<CParticleEffect2D>(child->GetSelf())) {
                    EXPECT_TRUE(effect->IsPlaying());
                    EXPECT_EQ(effect->GetObjectFlags() & CParticleEffect2D::kAutoDelete, 0u);
                    at.push_back(effect->GetPosition());
                }
        return at;
    }
    // The sizes are asserted first, since the loop indexes both lists. Places, lengths and
    // rotations get a tolerance for float sums, while pivot and colour have to match exactly.
    void ExpectSegments(const std::vector<SSegment>& expected, const color& colour = kRed) const {
        const auto segments = Segments();
        ASSERT_EQ(segments.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE("segment " + std::to_string(i));
            ASSERT_TRUE(segments[i]);
            EXPECT_NEAR(segments[i]->GetPosition().x, expected[i].x, 1e-3f);
            EXPECT_NEAR(segments[i]->GetPosition().y, expected[i].y, 1e-3f);
            EXPECT_NEAR(segments[i]->GetWidth(), expected[i].width, 1e-3f);
            EXPECT_NEAR(segments[i]->GetRotation(), expected[i].rotation, 1e-5f);
            EXPECT_EQ(segments[i]->GetPivot().x, 0.0f);
            EXPECT_EQ(segments[i]->GetPivot().y, 5.0f);
            EXPECT_EQ(segments[i]->GetColor().r, colour.r);
            EXPECT_EQ(segments[i]->GetColor().g, colour.g);
            EXPECT_EQ(segments[i]->GetColor().b, colour.b);
        }
    }
    static void ExpectPoints(const std::vector<vec2>& actual, const std::vector<vec2>& expected) {
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_NEAR(actual[i].x, expected[i].x, 1e-3f) << i;
            EXPECT_NEAR(actual[i].y, expected[i].y, 1e-3f) << i;
        }
    }

    std::shared_ptr<CMoveMirrorsMinigame> board;
    std::shared_ptr<CPanel> laser;
    std::shared_ptr<CParticleEffect2D> particle;
    std::shared_ptr<CMoveMirrorsMGEmiter> emiter;
};

TEST_F(LaserUpdateTest, APlainRunReachesTheEdgeWithTheEdgeMarginAndItsParticle) {
    PutTarget(4, 4, kRed, "Far");  // keeps the board from finishing
    Start();
    // 400 from box (0, 2) to box (4, 2) plus the edge margin of 7; the particle sits at the
    // lengthened end, not on the box.
    ExpectSegments({{0.0f, 200.0f, 407.0f, 0.0f}});
    ExpectPoints(Particles(), {{407.0f, 200.0f}});
    EXPECT_TRUE(Box(2, 2)->IsCrossed());
    EXPECT_FALSE(Box(2, 1)->IsCrossed());
}

TEST_F(LaserUpdateTest, TheSegmentsFollowEachEndRule) {
    PutTarget(4, 4, kRed, "Far");
    struct Case {
        const char* what;
        std::function<void()> place;
        std::vector<SSegment> segments;
        std::vector<vec2> particles;
    };
    std::shared_ptr<CMoveMirrorsMGMirror> mirror;
    // Empties the box of the previous mirror, so each case has one seated mirror. The old object
    // stays below the board but in no box, and so stops no laser.
    const auto seat = [&](int c, int r, bool t, bool b, bool l, bool rt) {
        if (mirror)
            if (const auto home = board->FindBoxOfMirror(mirror))
                home->ClearMirror();
        mirror = PutMirror(c, r, t, b, l, rt);
    };
    // First case: 300 to the mirror, then up from y = 200 to row 0 at y = 0 and 7 beyond, a length
    // of 207 ending at y = -7. The segment that reaches the turn gets no margin; only the last one
    // is lengthened.
    const Case cases[] = {
        {"top and left at (3, 2): up to row 0 and beyond by the edge margin",
         [&] { seat(3, 2, true, false, true, false); },
         {{0.0f, 200.0f, 300.0f, 0.0f}, {300.0f, 200.0f, 207.0f, -kPi / 2.0f}},
         {{300.0f, -7.0f}}},
        {"right only at (3, 2): on the mirror plus the mirror margin", [&] { seat(3, 2, false, false, false, true); },
         {{0.0f, 200.0f, 303.0f, 0.0f}},
         {{303.0f, 200.0f}}},
        {"left and right at (4, 2): through and out by the edge margin", [&] { seat(4, 2, false, false, true, true); },
         {{0.0f, 200.0f, 400.0f, 0.0f}, {400.0f, 200.0f, 7.0f, 0.0f}},
         {{407.0f, 200.0f}}},
        {"right only at (1, 2), the emitter's neighbour", [&] { seat(1, 2, false, false, false, true); },
         {{0.0f, 200.0f, 103.0f, 0.0f}},
         {{103.0f, 200.0f}}},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.place();
        board->UpdateLasers();
        ExpectSegments(c.segments);
        ExpectPoints(Particles(), c.particles);
    }
}

// The top laser runs 200 right to the mirror at (2, 0) and 200 down to meet the row laser. Each
// laser has its own end particle, so the same point is expected twice.
TEST_F(LaserUpdateTest, CrossingLasersBothEndOnTheCrossingWithoutMarginsInEitherEmitterOrder) {
    PutTarget(4, 4, kRed, "Far");
    const auto top = Make<CMoveMirrorsMGEmiter>("Top emiter", board);
    top->SetEmiterColor({0.0f, 1.0f, 0.0f, 1.0f});
    Box(0, 0)->SetEmiter(top);
    PutMirror(2, 0, false, true, true, false);
    Start();
    // The segments are read by index below, 0 for the row laser and 1 and 2 for the top one, which
    // holds only if the row emitter comes first.
    ASSERT_EQ(board->GetEmiters().front(), emiter);
    const auto segments = Segments();
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_NEAR(segments[0]->GetWidth(), 200.0f, 1e-3f) << "the row laser, cut at (2, 2)";
    EXPECT_NEAR(segments[1]->GetWidth(), 200.0f, 1e-3f);
    EXPECT_NEAR(segments[2]->GetWidth(), 200.0f, 1e-3f) << "the top laser down to (2, 2)";
    EXPECT_NEAR(segments[2]->GetRotation(), kPi / 2.0f, 1e-5f);
    EXPECT_EQ(segments[2]->GetColor().g, 1.0f);
    ExpectPoints(Particles(), {{200.0f, 200.0f}, {200.0f, 200.0f}});
}

TEST_F(LaserUpdateTest, TwoLasersEndingOnOneEdgeFieldGetNoEdgeMargin) {
    PutTarget(4, 4, kRed, "Far");
    const auto top = Make<CMoveMirrorsMGEmiter>("Top emiter", board);
    top->SetEmiterColor(kRed);
    Box(0, 0)->SetEmiter(top);
    // Left and bottom send the top laser down the last column. Both lasers then end on (4, 2), and
    // the row laser measures 400, not the 407 it has when it ends there alone.
    PutMirror(4, 0, false, true, true, false);
    Start();
    // The row laser to (4, 2); the top one down column 4, stopped by it on (4, 2).
    ExpectSegments({{0.0f, 200.0f, 400.0f, 0.0f}, {0.0f, 0.0f, 400.0f, 0.0f}, {400.0f, 0.0f, 200.0f, kPi / 2.0f}});
    ExpectPoints(Particles(), {{400.0f, 200.0f}, {400.0f, 200.0f}});
}

TEST_F(LaserUpdateTest, OnlyTheProperColourLightsATargetWhichGetsNoParticleEitherWay) {
    const auto blue = PutTarget(3, 2, {0.0f, 0.0f, 1.0f, 1.0f}, "Blue");
    Start();
    EXPECT_FALSE(blue->IsLit());
    EXPECT_FALSE(blue->IsSolved());
    EXPECT_TRUE(Particles().empty());
    // The wrong colour still stops the laser: 300 to the target's box plus the target margin of 2.
    ExpectSegments({{0.0f, 200.0f, 302.0f, 0.0f}});
    EXPECT_FALSE(board->IsFinished());
    // A colour off by the last bit is another colour.
    blue->SetProperColor({1.0f, 0.0f, 0.0f, 0.99999994f});
    // 0.99999994 is the next float below 1 and stands in the alpha, so the comparison is exact and
    // includes the alpha.
    board->UpdateLasers();
    EXPECT_FALSE(blue->IsLit());
    blue->SetProperColor(kRed);
    board->UpdateLasers();
    EXPECT_TRUE(blue->IsSolved());
    EXPECT_TRUE(Particles().empty());
}

TEST_F(LaserUpdateTest, TargetsTellEachChangeOnceAndTheLastLitOneFinishesInTheSameUpdate) {
    const auto near = PutTarget(2, 2, kRed, "Near");
    PutTarget(3, 0, kRed, "High");
    // A mirror without a reflecting side stops the laser that reaches it, so the near target stays
    // dark while the activation lights the high one.
    const auto blocker = PutMirror(1, 2, false, false, false, false, "Blocker");
    const auto top = Make<CMoveMirrorsMGEmiter>("Top emiter", board);
    top->SetEmiterColor(kRed);
    Box(0, 0)->SetEmiter(top);
    Start();
    EXPECT_EQ(Events(), (GameKitLog{"High enter"}));
    const auto dull = Make<CMoveMirrorsMGMirror>("Dull", board);
    ASSERT_TRUE(Box(1, 0)->PutMirror(dull));
    board->UpdateLasers();
    EXPECT_EQ(Events(), (GameKitLog{"High enter", "High leave"}));
    board->UpdateLasers();
    EXPECT_EQ(Events().size(), 2u) << "no change, no event";
    Box(1, 0)->ClearMirror();
    board->UpdateLasers();
    EXPECT_EQ(Events(), (GameKitLog{"High enter", "High leave", "High enter"}));
    EXPECT_FALSE(board->IsFinished()) << "the near target is dark";
    // Carrying the blocker away lights the last one, and the same update finishes.
    SDragGestureEventInfo drag;
    // DragStart runs the update itself: the carried mirror no longer blocks, the row laser reaches
    // (2, 2), and the enter event comes ahead of the finish.
    blocker->DragStart(drag);
    EXPECT_TRUE(near->IsLit());
    EXPECT_TRUE(board->IsFinished());
    EXPECT_EQ(Events(), (GameKitLog{"High enter", "High leave", "High enter", "Near enter", "OnFinished"}));
}

TEST_F(LaserUpdateTest, ABoardWithoutTargetsFinishesAtItsFirstUpdate) {
    // Activate and not Start, which would take the OnFinished line out of the log. With no target
    // there is none left unlit, so the first win check passes.
    board->Activate();
    EXPECT_TRUE(board->IsFinished());
    EXPECT_EQ(std::count(log.begin(), log.end(), "OnFinished"), 1);
    EXPECT_EQ(Segments().size(), 1u) << "the lasers are drawn all the same";
}

TEST_F(LaserUpdateTest, ADeadFirstTargetLeavesTheOthersEventsInPlace) {
    auto first = PutTarget(4, 4, kRed, "First");
    const auto second = PutTarget(2, 2, kRed, "Second");
    const auto third = PutTarget(3, 3, kRed, "Third");
    const auto blocker = PutMirror(1, 2, false, false, false, false, "Blocker");
    Start();
    // Deleting is not enough to make the target die while the test's own pointer holds it, hence
    // the reset below before the live targets are counted.
    hierarchy->DeleteObject(first);
    Box(4, 4)->SetTarget(nullptr);
    first.reset();
    ASSERT_EQ(board->GetTargets().size(), 2u);
    // Second was at place 1 of the live targets and is now at 0. Its earlier state has to be found
    // again after this shift, or the wrong target would get the event.
    Box(1, 2)->ClearMirror();
    board->UpdateLasers();
    EXPECT_EQ(Events(), (GameKitLog{"Second enter"}));
    Box(1, 2)->PutMirror(blocker);
    board->UpdateLasers();
    EXPECT_EQ(Events(), (GameKitLog{"Second enter", "Second leave"})) << "nothing for the third, which never changed";
    EXPECT_FALSE(third->IsLit());
    EXPECT_FALSE(board->IsFinished()) << "a dead target prevents the win";
}

TEST_F(LaserUpdateTest, TheGroupsAreMadeAnewAtEveryUpdateInsideTheCreationFlag) {
    PutTarget(4, 4, kRed, "Far");
    std::vector<std::string> flags;
    // Notes each switch of the flag with what exists at that moment: the number of segments, or
    // "-" without a group, and then whether the particles' group is there.
    core.onCoreFlag = [&](bool on) {
        const auto lasers = board->FindChild("Lasers");
        flags.push_back(std::string(on ? "on " : "off ") + (lasers ? std::to_string(lasers->GetChildCount()) : "-") +
                        (board->FindChild("Particles") ? " p" : " -"));
    };
    PutMirror(3, 2, true, false, true, false);
    Start();
    // One on and off pair goes round the making of both groups and one round each segment. The
    // mirror at (3, 2) bends the laser once, so there are two segments, three pairs and six lines.
    EXPECT_EQ(flags, (std::vector<std::string>{"on - -", "off 0 p", "on 0 p", "off 1 p", "on 1 p", "off 2 p"}));
    // Holding the old groups keeps their addresses in use, so the inequalities below cannot be
    // upset by a new object at the same address.
    const auto lasers = board->FindChild("Lasers");
    const auto particles = board->FindChild("Particles");
    EXPECT_EQ(lasers->GetClassTypeInfo(), CGroup::StaticClassInfo());
    flags.clear();
    board->UpdateLasers();
    EXPECT_NE(board->FindChild("Lasers"), lasers);
    EXPECT_NE(board->FindChild("Particles"), particles);
    EXPECT_EQ(Segments().size(), 2u);
    EXPECT_EQ(flags.size(), 6u);
    EXPECT_FALSE(core.coreFlag);
    // The callback refers to the local list of flags, which is gone once the body ends, so it must
    // not be left for the tear-down.
    core.onCoreFlag = nullptr;
}

TEST_F(LaserUpdateTest, WithoutALaserPanelTheUpdateLeavesEverythingAsItWas) {
    const auto target = PutTarget(4, 2, kRed, "Edge");
    Start();
    ASSERT_TRUE(board->IsFinished());
    log.clear();
    const auto lasers = board->FindChild("Lasers");
    SetLaserField(board, "Laser", "");
    // Darkens the lit target by hand. A full update would light it again and fire its event, so a
    // dark target and an empty log show that the update stopped early.
    target->SetLit(false);
    board->UpdateLasers();
    EXPECT_EQ(board->FindChild("Lasers"), lasers);
    EXPECT_FALSE(target->IsLit());
    EXPECT_TRUE(log.empty());
    // Nothing at all from the first update on a board without one.
    const auto bare = Make<CMoveMirrorsMinigame>("Bare");
    Make<CMoveMirrorsMGBox>("Box", bare);
    // This board has no targets either, which alone would finish it at the first update if a laser
    // panel were set.
    bare->Activate();
    EXPECT_FALSE(bare->IsFinished()) << "no win check without lasers";
    EXPECT_FALSE(bare->FindChild("Lasers"));
    bare->Solve();
    EXPECT_TRUE(bare->IsFinished()) << "the skip still finishes";
}

} // namespace
} // namespace Velto::Test
