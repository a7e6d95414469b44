// The untangle without the demo: the crossing rule as a table and against an exact python
// model on random integer segments, the thread's stretch and its texture, knot drags (held
// inside the board, the win only on a drop, the sounds, the knot drawn on top), the glide of
// the skip and its cut, "Set solution", and ends that do not resolve.
#include "minigames/framework/minigame_fixture.h"

#include "core/value_text.h"
#include "game/objects/game_services.h"
#include "input/gesture_event_info.h"
#include "minigames/pack_b/pack_angles.h"
#include "minigames/pack_b/untangle_minigame.h"
#include "reflection/field_property.h"
#include "reflection/function.h"
#include "scripting/targets/hud_targets.h"
#include "support/hierarchy_doubles.h"
#include "support/test_support.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// One thread runs from p1 to p2 and the other from p3 to p4; the text names the row when it fails.
struct CrossRow {
    const char* what;
    vec2 p1, p2, p3, p4;
    bool crossing;
};

TEST(UntangleCrossingTest, TheRuleCountsEndsAndCollinearThreadsAsCrossing) {
    // Where the lines are not parallel, the meeting point must lie within both threads, ends
    // included: in the T it is at 0.5 of the first and 0 of the second, while x = 15 is at 1.5 of
    // a thread that ends at 10. Threads on one common line count as crossing wherever they lie, so
    // (30, 0) crosses a thread from 0 to 10.
    const CrossRow rows[] = {
        {"an X", {0, 0}, {10, 10}, {0, 10}, {10, 0}, true},
        {"a T: an end on the other thread", {0, 0}, {10, 0}, {5, 0}, {5, 10}, true},
        {"ends that touch", {0, 0}, {10, 0}, {10, 0}, {20, 5}, true},
        {"apart", {0, 0}, {10, 0}, {0, 5}, {10, 6}, false},
        {"parallel on two lines", {0, 0}, {10, 0}, {0, 5}, {10, 5}, false},
        {"collinear and disjoint", {0, 0}, {10, 0}, {20, 0}, {30, 0}, true},
        {"collinear and overlapping", {0, 0}, {10, 0}, {5, 0}, {30, 0}, true},
        {"lines meet beyond an end", {0, 0}, {10, 0}, {15, -5}, {15, 5}, false},
        {"a zero-length thread off the other's line", {3, 3}, {3, 3}, {0, 0}, {10, 0}, false},
        {"a zero-length thread on the other's line", {30, 0}, {30, 0}, {0, 0}, {10, 0}, true},
    };
    for (const CrossRow& row : rows)
        EXPECT_EQ(UntangleSegmentsCross(row.p1, row.p2, row.p3, row.p4), row.crossing) << row.what;
}

// The rule evaluated exactly with fractions on segments the script draws; it writes the
// segments and its answer, the test compares its own.
TEST(UntangleCrossingTest, TenThousandRandomSegmentPairsMatchAnExactModel) {
    TempDir dir;
    // The fixed seed repeats the same pairs in each run, and kind 0 leaves the eight numbers
    // random. The clamp at the end can bend a pair out of its special shape, but the rule is
    // applied to the clamped numbers, so the answer written always fits the segment beside it.
    WriteFileBytes(dir.File("cross.py"),
                   "import random, sys\n"
                   "from fractions import Fraction as F\n"
                   "rng = random.Random(1848)\n"
                   "def rule(p):\n"
                   "    x1, y1, x2, y2, x3, y3, x4, y4 = map(F, p)\n"
                   "    d = (x2 - x1) * (y4 - y3) - (y2 - y1) * (x4 - x3)\n"
                   "    na = (x4 - x3) * (y1 - y3) - (y4 - y3) * (x1 - x3)\n"
                   "    nb = (x2 - x1) * (y1 - y3) - (y2 - y1) * (x1 - x3)\n"
                   "    if d != 0:\n"
                   "        return 0 <= na / d <= 1 and 0 <= nb / d <= 1\n"
                   "    return na == 0 and nb == 0\n"
                   "out = open(sys.argv[1], 'w')\n"
                   "for i in range(10000):\n"
                   "    kind = i % 5\n"
                   "    p = [rng.randint(-1000, 1000) for _ in range(8)]\n"
                   "    if kind == 1:\n"  // an end on the other line
                   "        t = rng.randint(-2, 3)\n"
                   "        p[4], p[5] = p[0] + t * (p[2] - p[0]), p[1] + t * (p[3] - p[1])\n"
                   "    elif kind == 2:\n"  // collinear
                   "        a, b = rng.randint(-3, 3), rng.randint(-3, 3)\n"
                   "        p[4], p[5] = p[0] + a * (p[2] - p[0]), p[1] + a * (p[3] - p[1])\n"
                   "        p[6], p[7] = p[0] + b * (p[2] - p[0]), p[1] + b * (p[3] - p[1])\n"
                   "    elif kind == 3:\n"  // parallel
                   "        p[6], p[7] = p[4] + p[2] - p[0], p[5] + p[3] - p[1]\n"
                   "    elif kind == 4:\n"  // touching ends
                   "        p[4], p[5] = p[2], p[3]\n"
                   "    p = [max(-1000, min(1000, v)) for v in p]\n"
                   "    out.write(' '.join(map(str, p)) + ' %d\\n' % rule(p))\n");
    ASSERT_EQ(RunTool("/usr/bin/python3 '" + dir.File("cross.py") + "' '" + dir.File("cross.csv") + "'"), 0);
    std::istringstream rows(ReadFileBytes(dir.File("cross.csv")));
    int count = 0;
    int crossing = 0;
    int coordinates[8];
    int expected = 0;
    // The first coordinate is the loop condition, so the end of the file stops the loop; the other
    // seven and the answer are read inside.
    while (rows >> coordinates[0]) {
        for (int i = 1; i < 8; ++i)
            rows >> coordinates[i];
        rows >> expected;
        // End point i, from 0 to 3, takes the numbers 2i and 2i + 1. Differences reach 2000,
        // products 4,000,000 and the difference of two products 8,000,000, which is below 2^24, up
        // to which a float holds each whole number.
        const auto at = [&](int i) {
            return vec2{static_cast<float>(coordinates[2 * i]), static_cast<float>(coordinates[2 * i + 1])};
        };
        // Within ±1000 every product and difference is exact in single precision, and a
        // quotient just past a bound stays past it: the float rule must agree everywhere.
        EXPECT_EQ(UntangleSegmentsCross(at(0), at(1), at(2), at(3)), expected != 0)
            << at(0).x << "," << at(0).y << " " << at(1).x << "," << at(1).y << " / " << at(2).x << "," << at(2).y
            << " " << at(3).x << "," << at(3).y;
        ++count;
        // The answer is written as 0 or 1, so the sum is the number of crossings.
        crossing += expected;
    }
    // Without this an empty or cut-off result file would pass, since the loop would compare little
    // or nothing.
    EXPECT_EQ(count, 10000);
    EXPECT_GT(crossing, 2000) << "the special kinds make crossings common";
    // Both bounds keep the sample mixed, so that a rule with one constant answer could not come
    // close to passing.
    EXPECT_LT(crossing, 8000);
}

// Where single precision changes the answer: coordinates of some thousands make products
// that floats cannot hold. Both pairs meet exactly at the shared end point (6019, -6292) or
// (-3633, -3611), so the exact rule says crossing; the rounded quotient lands just past 1.
TEST(UntangleCrossingTest, SinglePrecisionCasesAreKnown) {
    // Worked exactly, numerator and determinant are both -7066 and the quotient is 1. Floats near
    // 73.7 million are 8 apart, so the product 73,697,750 becomes 73,697,752, the determinant
    // -7064, and 7066 / 7064 is past 1. Evaluating the rule in double precision would turn these
    // two answers to true.
    EXPECT_FALSE(UntangleSegmentsCross({-6797, -542}, {6019, -6292}, {-6798, -541}, {6019, -6292}));
    EXPECT_FALSE(UntangleSegmentsCross({6546, 2218}, {-3633, -3611}, {6547, 2219}, {-3633, -3611}));
    // The same shape at a tenth of the size is exact and crosses.
    EXPECT_TRUE(UntangleSegmentsCross({-680, -54}, {602, -629}, {-681, -53}, {602, -629}));
}

// What the minigame asks the live "Minor" comment to show.
class KnotComment final : public CHierarchyObject, public ICommentTarget {
public:
    const std::string& GetCommentType() const override { return type; }
    // Preset and text go into one string, so a test compares both at once; the number passed with
    // them is not recorded.
    void ShowCommentText(const std::string& presetName, const std::string& textKey, float) override {
        shown.push_back(presetName + "|" + textKey);
    }
    bool GetPresetFont(const std::string&, std::string&) override { return false; }
    std::string type = "Minor";
    std::vector<std::string> shown;
};

// Stands in as the comment service for as long as the object lives, so a test declares it before
// the call that shows a comment.
class KnotComments final : public ICommentService {
public:
    // The previous service is read in the initialiser list, before the body installs this one. In
    // the other order the destructor would put back a pointer to the destroyed object.
    KnotComments() : previous_(GetCommentService()) { SetCommentService(this); }
    ~KnotComments() override { SetCommentService(previous_); }
    // A copy would put the previous service back when it ends, while the first object is still
    // meant to be in place.
    KnotComments(const KnotComments&) = delete;
    KnotComments& operator=(const KnotComments&) = delete;
    void HideAllComments() override {}
    void SetVoiceOversEnabled(bool) override {}
    bool GetMinorCommentFont(std::string&) override { return false; }
    // Only the name "Minor" finds a comment; any other name gets null, so a request under a wrong
    // name leaves nothing recorded.
    std::shared_ptr<CHierarchyObject> FindLiveComment(const std::string& name) override {
        return name == "Minor" ? comment : nullptr;
    }
    std::shared_ptr<KnotComment> comment = std::make_shared<KnotComment>();

private:
    // Not owned, only kept to be put back; it has to outlive this object.
    ICommentService* previous_;
};

class UntangleTest : public MinigameKit {
protected:
    void SetUp() override {
        for (const auto& info : {CUntangleMinigame::StaticClassInfo(), CUntangledKnot::StaticClassInfo(),
                                 CUntangledThread::StaticClassInfo()})
            ASSERT_TRUE(info);
        MinigameKit::SetUp();
        game = Make<CUntangleMinigame>("Untangle");
        // The drag test relies on this size: a knot moved to x = 500 is outside the 400 units.
        game->SetWidth(400.0f);
        game->SetHeight(400.0f);
        LogEvent(game, "OnFinished");
        Set(game, "GrabSound", "grab.wav");
        Set(game, "DropSound", "drop.wav");
        board = Make<CWidget>("Board", game);
    }
    void Set(const std::shared_ptr<CHierarchyObject>& object, const char* field, const std::string& text) {
        const auto property = object->FindProperty(field, "");
        ASSERT_TRUE(property) << field;
        ASSERT_TRUE(property->SetText(text)) << field << " = " << text;
    }
    // The pivot is the middle of the 20 by 20 knot, so the position is its centre. Knots are
    // stored in the order they are made, and the tests address them by that index.
    std::shared_ptr<CUntangledKnot> Knot(const std::string& name, vec2 at, vec2 solution) {
        auto knot = Make<CUntangledKnot>(name, board);
        knot->SetWidth(20.0f);
        knot->SetHeight(20.0f);
        knot->SetPivot({10.0f, 10.0f});
        knot->SetPosition(at);
        Set(knot, "Solution", FormatVec(solution));
        knots.push_back(knot);
        return knot;
    }
    // The text form in which the Solution field takes a vector, such as 100:300.
    static std::string FormatVec(vec2 v) { return FloatToString(v.x) + ":" + FloatToString(v.y); }
    // A null end leaves its field unset, which is how a test makes a thread with a loose end. Only
    // the width is given, since height and rotation come from the thread's update.
    std::shared_ptr<CUntangledThread> Thread(const std::string& name, const std::shared_ptr<CHierarchyObject>& a,
                                             const std::shared_ptr<CHierarchyObject>& b) {
        auto thread = Make<CUntangledThread>(name, board);
        thread->SetWidth(4.0f);
        if (a)
            Set(thread, "Knot A", FormatGuid(a->GetGuid()));
        if (b)
            Set(thread, "Knot B", FormatGuid(b->GetGuid()));
        threads.push_back(thread);
        return thread;
    }
    // Four knots on a square, threads K0-K2 and K1-K3 crossing on its diagonals, and two
    // sides; K2 dragged to (40, 340), or K2 and K3 swapped (their solutions), frees them.
    void Square() {
        // The order is fixed: tests use knots[2] for K2 and read T0 to T3 as the first four
        // letters of Crossings. With K2 and K3 on their solutions, T0 and T1 become the left and
        // right sides of the square.
        Knot("K0", {100, 100}, {100, 100});
        Knot("K1", {300, 100}, {300, 100});
        Knot("K2", {300, 300}, {100, 300});
        Knot("K3", {100, 300}, {300, 300});
        Thread("T0", knots[0], knots[2]);
        Thread("T1", knots[1], knots[3]);
        Thread("T2", knots[0], knots[1]);
        Thread("T3", knots[2], knots[3]);
    }
    // Runs a whole drag from the knot's own place along the path. The render group is recorded
    // after the start call, which may write it into the info. With drop false the drag stays open
    // for the test to continue.
    void Drag(const std::shared_ptr<CUntangledKnot>& knot, std::initializer_list<vec2> path, bool drop = true) {
        SDragGestureEventInfo info;
        info.position = knot->GetPositionAbsolute();
        knot->HandleDragStart(info);
        starts.push_back(info.renderGroup);
        for (const vec2& at : path) {
            info.position = at;
            knot->HandleDragUpdate(info);
        }
        if (drop)
            knot->HandleDragEnd(info);
    }
    // One letter for each thread in the minigame's own order, X for a crossing one: "XX--" means
    // that the two diagonals cross and the two sides are free.
    std::string Crossings() const {
        std::string text;
        for (const auto& thread : game->GetThreads())
            text += thread->IsCrossing() ? 'X' : '-';
        return text;
    }
    int Finishes() const { return static_cast<int>(std::count(log.begin(), log.end(), "OnFinished")); }

    std::shared_ptr<CUntangleMinigame> game;
    std::shared_ptr<CWidget> board;
    std::vector<std::shared_ptr<CUntangledKnot>> knots;
    std::vector<std::shared_ptr<CUntangledThread>> threads;
    std::vector<std::int32_t> starts;
    RecordingSoundHook sounds;
};

TEST_F(UntangleTest, AThreadStretchesFromKnotAToKnotBAndItsTextureFollowsAtItsNextUpdate) {
    auto a = Knot("A", {0, 0}, {});
    auto b = Knot("B", {0, 100}, {});
    auto thread = Thread("T", a, b);
    EXPECT_TRUE(thread->IsCrossing()) << "a new thread counts as crossing";
    // The stretch does not wait for the activation: the thread already follows its knots here,
    // while the minigame has not been started.
    RunFrames(1);
    // Knot B straight below knot A is the unturned position, with the distance as the height.
    EXPECT_EQ(thread->GetHeight(), 100.0f);
    EXPECT_EQ(thread->GetRotation(), 0.0f);
    EXPECT_EQ(thread->GetTextureName(), "_blacktex.png");
    b->SetPosition({100, 0});
    RunFrames(1);
    EXPECT_FLOAT_EQ(thread->GetRotation(), -kPackPi / 2.0f) << "a positive x gives a negative angle";
    EXPECT_EQ(thread->GetPosition().x, 0.0f);
    // An offset of (-30, 40) has the length 50, and the cosine against straight down is 40 / 50 =
    // 0.8. The negative x makes the angle positive.
    b->SetPosition({-30, 40});
    RunFrames(1);
    EXPECT_FLOAT_EQ(thread->GetHeight(), 50.0f);
    EXPECT_NEAR(thread->GetRotation(), std::acos(0.8f), 1e-6f);
    // The activation tests the crossings. A single thread has nothing to cross, so its flag clears
    // at once, while black changes to white only in the next frame.
    game->Activate();
    EXPECT_FALSE(thread->IsCrossing());
    EXPECT_EQ(thread->GetTextureName(), "_blacktex.png") << "until the thread's own update";
    RunFrames(1);
    EXPECT_EQ(thread->GetTextureName(), "_whitetex.png");
}

TEST_F(UntangleTest, AThreadWithAnEndThatDoesNotResolveStaysAndNeverCrosses) {
    Square();
    auto loose = Thread("Loose", knots[0], nullptr);
    auto gone = Make<CUntangledKnot>("Gone", board);
    auto orphan = Thread("Orphan", gone, knots[2]);
    // The thread was made with a valid first knot; writing 0 over the GUID leaves that end with
    // nothing to resolve to.
    Set(orphan, "Knot A", "0");
    // Place and height are set by hand so that a stretch in the next frame would show as a change.
    loose->SetPosition({5, 5});
    loose->SetHeight(7.0f);
    game->Activate();
    RunFrames(1);
    EXPECT_EQ(Crossings(), "XX----") << "the loose threads lie across the square but never cross";
    EXPECT_EQ(loose->GetHeight(), 7.0f);
    EXPECT_EQ(loose->GetPosition().x, 5.0f);
}

TEST_F(UntangleTest, ThreadsSharingAKnotNeverCrossEvenOnTopOfEachOther) {
    auto a = Knot("A", {0, 0}, {});
    auto b = Knot("B", {100, 0}, {});
    auto c = Knot("C", {200, 0}, {});
    // AB lies wholly on AC. The bare segment rule would call this a crossing, so it is the shared
    // knot A that exempts the pair.
    Thread("AB", a, b);
    Thread("AC", a, c);
    game->Activate();
    EXPECT_EQ(Crossings(), "--");
}

TEST_F(UntangleTest, KnotDragsStayInTheBoardAndOnlyTheDropFinishes) {
    Square();
    game->Activate();
    EXPECT_EQ(Crossings(), "XX--");
    // The recording starts anew here, so that the comparison below sees only the sounds of this
    // drag.
    sounds.played.clear();
    // Out of the board first: the knot waits at its last accepted place.
    Drag(knots[2], {{250, 250}, {500, 300}}, false);
    EXPECT_EQ(knots[2]->GetPositionAbsolute().x, 250.0f);
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"grab.wav"}));
    EXPECT_EQ(board->GetChild(board->GetChildCount() - 1), knots[2]) << "the grabbed knot is drawn last";
    EXPECT_EQ(starts.back(), knots[2]->GetGfxParam());
    // Continues the drag left open above, with a fresh info that carries only the new position.
    SDragGestureEventInfo info;
    info.position = {40, 340};
    knots[2]->HandleDragUpdate(info);
    // The crossings are tested anew on each drag update, so the threads already count as free
    // before the drop.
    EXPECT_EQ(Crossings(), "----");
    EXPECT_EQ(Finishes(), 0) << "a free board mid-drag does not finish";
    knots[2]->HandleDragEnd(info);
    EXPECT_EQ(sounds.played.back(), "drop.wav");
    EXPECT_EQ(Finishes(), 1);
    // A finished board locks all knots, including the three that were never dragged.
    for (const auto& knot : knots)
        EXPECT_TRUE(knot->IsNoInput());
}

TEST_F(UntangleTest, ADropWithACrossingLeftChangesNothing) {
    Square();
    game->Activate();
    // T0 now ends at (280, 290), still beyond the other diagonal, so the two go on crossing.
    Drag(knots[2], {{280, 290}});
    EXPECT_EQ(Crossings(), "XX--");
    EXPECT_EQ(Finishes(), 0);
    EXPECT_FALSE(knots[0]->IsNoInput());
}

TEST_F(UntangleTest, TheSkipGlidesEveryKnotOntoItsSolutionInOneSecondThenFinishes) {
    Square();
    game->Activate();
    game->Solve();
    EXPECT_TRUE(knots[0]->IsNoInput());
    float remaining = 0.0f;
    EXPECT_TRUE(game->IsAnimating(remaining));
    // 16 frames of 1/64 s are a quarter of the second, and the glide is linear: K2 goes from 300
    // towards 100 and has covered 50, K3 the same in the other direction.
    RunFrames(16);
    EXPECT_NEAR(knots[2]->GetPosition().x, 250.0f, 1e-3f) << "a quarter of the way";
    EXPECT_NEAR(knots[3]->GetPosition().x, 150.0f, 1e-3f);
    // A drop during the glide does not test the win.
    SDragGestureEventInfo info;
    // The handler is called directly with K0 as the sender, because the skip has taken the input
    // from the knots.
    game->KnotDragEnd(SEventCallInfo{knots[0]}, &info);
    EXPECT_EQ(Finishes(), 0);
    // 16 + 47 = 63 frames, one short of the second. The 64th ends the glide and sends the event,
    // which fixes the duration to the frame.
    RunFrames(47);
    EXPECT_EQ(Finishes(), 0);
    RunFrames(1);
    EXPECT_EQ(Finishes(), 1);
    // Compared exactly: the last step has to put the knot on its solution and not merely near it.
    EXPECT_EQ(knots[2]->GetPosition().x, 100.0f);
    EXPECT_EQ(Crossings(), "----");
    EXPECT_FALSE(game->IsSolving());
}

TEST_F(UntangleTest, FinishingTheAnimationsHalfwayPlacesTheKnotsAtOnce) {
    Square();
    game->Activate();
    game->Solve();
    RunFrames(32);
    EXPECT_NEAR(knots[2]->GetPosition().x, 200.0f, 1e-3f);
    // The knots are halfway, at x = 200. The call puts them on their solutions and sends the
    // finish event itself, with no further frame.
    game->FinishAnimations();
    EXPECT_EQ(knots[2]->GetPosition().x, 100.0f);
    EXPECT_EQ(knots[3]->GetPosition().x, 300.0f);
    EXPECT_EQ(Finishes(), 1);
    float remaining = 0.0f;
    EXPECT_FALSE(game->IsAnimating(remaining));
}

TEST_F(UntangleTest, SetSolutionCopiesThePositionAndClearsTheTick) {
    auto knot = Knot("K", {30, 40}, {1, 2});
    // The field works like a button: writing 1 copies the current position (30, 40) over the
    // solution (1, 2), and the field reads 0 again afterwards, ready for the next use.
    Set(knot, "Set solution", "1");
    EXPECT_EQ(knot->GetSolution().x, 30.0f);
    EXPECT_EQ(knot->GetSolution().y, 40.0f);
    EXPECT_EQ(knot->FindProperty("Set solution", "")->GetText(), "0");
}

TEST_F(UntangleTest, ResetOnlySaysItIsNotImplemented) {
    Square();
    game->Activate();
    // Has to be in place before Reset, which looks for the live comment through the service; the
    // previous one comes back at the end of the test.
    KnotComments comments;
    game->Reset();
    EXPECT_EQ(comments.comment->shown, (std::vector<std::string>{"Default|Reset function not implemented in this minigame"}));
    // K2 was never moved, so its place at 300 together with the active state shows that Reset
    // touched neither the board nor the run.
    EXPECT_EQ(knots[2]->GetPosition().x, 300.0f);
    EXPECT_TRUE(game->IsActive());
}

TEST_F(UntangleTest, ABoardWithoutCrossingsFinishesOnTheFirstDrop) {
    auto a = Knot("A", {0, 0}, {});
    auto b = Knot("B", {100, 0}, {});
    Thread("AB", a, b);
    game->Activate();
    // Neither knot is on its solution, (0, 0), after this drop. The win depends on the crossings
    // alone, not on where the knots lie.
    Drag(a, {{10, 10}});
    EXPECT_EQ(Finishes(), 1);
}

} // namespace
} // namespace Velto::Test
