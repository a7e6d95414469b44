// The rings without the demo: the partner text against the C library's number reading, the
// ring order by width, the seeded first spin against a python model of the generator, drags
// around a ring's centre (the ring follows the pointer, across the ±π branch), the rotate
// sound's throttle and the release anywhere, the snap and the finish (also under a rotated
// parent), the deferred skip, and the reshuffle's covering search and its ramps.
#include "minigames/framework/minigame_fixture.h"

#include "core/random.h"
#include "core/value_text.h"
#include "input/gesture_event_info.h"
#include "minigames/framework/minigame_object.h"
#include "minigames/pack_b/pack_angles.h"
#include "minigames/pack_b/rings_minigame.h"
#include "reflection/field_property.h"
#include "support/fake_input.h"
#include "support/hierarchy_doubles.h"
#include "support/test_support.h"
#include "widgets/widget.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <random>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// Writes each entry as ring>partner:factor with the stored zero-based indices, joined by single
// spaces, so a whole list compares as one string. An empty list gives "", which is how the tests
// recognise a text with no usable entry.
std::string Describe(const std::vector<SRingPartner>& partners) {
    std::string text;
    for (const SRingPartner& p : partners) {
        char entry[64];
        std::snprintf(entry, sizeof entry, "%s%d>%d:%g", text.empty() ? "" : " ", p.ring, p.partner,
                      static_cast<double>(p.factor));
        text += entry;
    }
    return text;
}

struct PartnerRow {
    const char* text;
    const char* expected;
};

TEST(RingPartnersTest, TheReaderKeepsTheEntriesBeforeTheFirstBadOne) {
    // The separator in the data is the two characters backslash and n, so the source writes "\\n".
    // Texts number the rings from 1 and the parsed entries from 0. In "1;2;1\\n4;1;1" the 4 is
    // beyond the three rings, so reading ends there and only 0>1:1 is left.
    const PartnerRow rows[] = {
        {"1;2;-1\\n3;1;0.5", "0>1:-1 2>0:0.5"},
        {"1;2;-1\n3;1;0.5", "0>1:-1"},  // a real line break does not separate entries
        {"1;2;1\\n2;2;1\\n3;1;1", "0>1:1"},
        {" 1 ; 2 ;1.5", "0>1:1.5"},
        {"1;2;1\\n4;1;1", "0>1:1"},
        {"0;1;1", ""},
        {"1;2;1\\n2;2147483648;1", "0>1:1"},
        {"99999999999;1;1", ""},
        {"1;2;abc", "0>1:0"},
        {"1;2;1\\", "0>1:1"},
        {"1;2;1\\n", "0>1:1"},
        {"", ""},
        {"1;2;1\\n1;2;1", "0>1:1 0>1:1"},
        {"1;2", ""},
        {"1x;2;1", ""},
        {"-1;2;1", ""},
        {"1;2;0.25\\x3;2;2", "0>1:0.25 2>1:2"},  // any character after the backslash
    };
    for (const PartnerRow& row : rows)
        EXPECT_EQ(Describe(ParseRingPartners(row.text, 3)), row.expected) << '"' << row.text << '"';
    // With a ring count of 0 or 1 the partner index 2 is already out of range, so the first entry
    // fails and nothing is kept.
    EXPECT_EQ(Describe(ParseRingPartners("1;2;1", 0)), "") << "no rings";
    EXPECT_EQ(Describe(ParseRingPartners("1;2;1", 1)), "");
}

// Each index text and factor text read as glibc's strtol and strtof read them, printed by
// python3 through ctypes: "i <text> <value> <errno>" and "f <text> <float32 hex>".
std::string LibcNumbers(const TempDir& dir, const std::vector<std::string>& indices,
                        const std::vector<std::string>& factors) {
    // The tab keeps the kind apart from a text that may begin or end with spaces. An empty factor
    // still makes the line "f" plus tab, which the script's blank-line check lets through, so each
    // text gets its answer. Answers come back in input order, indices first, and the caller relies
    // on that.
    std::string lines;
    for (const std::string& text : indices)
        lines += "i\t" + text + "\n";
    for (const std::string& text : factors)
        lines += "f\t" + text + "\n";
    WriteFileBytes(dir.File("numbers.txt"), lines);
    // The return types must be declared, since ctypes otherwise takes a C int, which would cut a
    // long short and misread a float. errno is cleared before each call because strtol leaves it
    // alone on success. Floats travel as hex bits so that no decimal rounding enters the
    // comparison.
    WriteFileBytes(dir.File("numbers.py"),
                   "import ctypes, struct, sys\n"
                   "libc = ctypes.CDLL('libc.so.6', use_errno=True)\n"
                   "libc.strtol.restype = ctypes.c_long\n"
                   "libc.strtol.argtypes = [ctypes.c_char_p, ctypes.c_void_p, ctypes.c_int]\n"
                   "libc.strtof.restype = ctypes.c_float\n"
                   "libc.strtof.argtypes = [ctypes.c_char_p, ctypes.c_void_p]\n"
                   "out = open(sys.argv[2], 'w')\n"
                   "for line in open(sys.argv[1]).read().split('\\n'):\n"
                   "    if not line: continue\n"
                   "    kind, text = line.split('\\t', 1)\n"
                   "    ctypes.set_errno(0)\n"
                   "    if kind == 'i':\n"
                   "        v = libc.strtol(text.encode(), None, 10)\n"
                   "        out.write('%d %d\\n' % (v, ctypes.get_errno()))\n"
                   "    else:\n"
                   "        v = libc.strtof(text.encode(), None)\n"
                   "        out.write('%08x\\n' % struct.unpack('<I', struct.pack('<f', v))[0])\n");
    // This is an EXPECT because an ASSERT cannot be used in a function that returns a value. If
    // the tool fails, the caller's ASSERT on reading each answer ends the test.
    EXPECT_EQ(RunTool("/usr/bin/python3 '" + dir.File("numbers.py") + "' '" + dir.File("numbers.txt") + "' '" +
                      dir.File("answers.txt") + "'"),
              0);
    return ReadFileBytes(dir.File("answers.txt"));
}

// Comparing bits demands the identical float and also tells -0 from 0, which == does not.
std::uint32_t Bits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

TEST(RingPartnersTest, IndicesAndFactorsReadAsTheCLibraryReadsThem) {
    const std::vector<std::string> indices = {"7",  " 7",    "7 ",         "007",        "2147483647", "2147483648",
                                              "0",  "-5",    "+7",         "99999999999999999999", "12", "  3  "};
    const std::vector<std::string> factors = {"1.5",  "-0.25", "abc", "  2e1", "1e40", "0x10", "-1",
                                              ".5x",  "1e-50", "",    "3.25;", "inf"};
    TempDir dir;
    std::istringstream answers(LibcNumbers(dir, indices, factors));
    // The two loops must walk the lists in the order LibcNumbers wrote them, because the answers
    // carry no key to match them by.
    for (const std::string& text : indices) {
        long value = 0;
        int error = 0;
        ASSERT_TRUE(answers >> value >> error) << text;
        // The grammar: the number, then only digits and spaces up to ";"; a second index of
        // 2 that the first never equals except for 2 itself.
        const bool plain = text.find_first_not_of(" 0123456789") == std::string::npos;
        // Each condition turns away different texts: "+7" and "-5" are not plain although strtol
        // reads them, "0" is below 1, the twenty-digit number sets errno, and 2147483648 fits a
        // 64-bit long but exceeds INT_MAX.
        const bool accepted = plain && error == 0 && value >= 1 && value <= INT_MAX && value != 2;
        // The ring count is INT_MAX so that the limit on the index is the integer range itself and
        // not the size of a board.
        const std::vector<SRingPartner> read = ParseRingPartners(text + ";2;1", INT_MAX);
        ASSERT_EQ(read.size(), accepted ? 1u : 0u) << '"' << text << "\" strtol " << value << " errno " << error;
        if (accepted)
            EXPECT_EQ(read[0].ring, value - 1) << text;
    }
    for (const std::string& text : factors) {
        std::string hex;
        ASSERT_TRUE(answers >> hex) << text;
        const auto expected = static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16));
        float libc = 0.0f;
        std::memcpy(&libc, &expected, sizeof libc);
        // Overflow and underflow read as 0, as a text without a number does.
        const bool outOfRange = std::isinf(libc) && text.find("inf") == std::string::npos;
        const bool underflow = text == "1e-50";
        const std::vector<SRingPartner> read = ParseRingPartners("1;2;" + text, 3);
        ASSERT_EQ(read.size(), 1u) << text;
        // For "1e40" strtof returns infinity while the parser must give 0. The text "inf" also
        // yields infinity but has to come through unchanged, which is why the overflow check looks
        // at the text too.
        if (outOfRange || underflow)
            EXPECT_EQ(read[0].factor, 0.0f) << text;
        else
            EXPECT_EQ(Bits(read[0].factor), expected) << '"' << text << '"';
    }
}

// Degrees to radians: rotations are in radians, while the tests state their angles in degrees, so
// 90 becomes about 1.5708.
constexpr float kRingDeg = kPackPi / 180.0f;

// Shared set-up for the tests with a live game. A test builds the rings, sets the fields as text
// and only then activates, since activation is where the rings are ordered and the first spin
// happens. From there it drives the game with touches and counted frames.
class RingsTest : public MinigameKit {
protected:
    void SetUp() override {
        ASSERT_TRUE(CRingsMinigame::StaticClassInfo());
        MinigameKit::SetUp();
        // The fixture keeps its own pointer to the input it hands to core, so a test can put a key
        // into the released list between frames.
        input = std::make_shared<FakeInput>();
        core.input = input;
        game = Make<CRingsMinigame>("Rings");
        LogEvent(game, "OnFinished");
        // A fixed seed makes the random draws repeat from run to run. Tests that compare against
        // particular draws seed again just before the call they check.
        EngineSeedRand(11);
    }
    // Fields are set by name and text through the reflection property. A failing ASSERT leaves
    // only this helper, so the test itself carries on with the field unset.
    void Set(const std::shared_ptr<CHierarchyObject>& object, const char* field, const std::string& text) {
        const auto property = object->FindProperty(field, "");
        ASSERT_TRUE(property) << field;
        ASSERT_TRUE(property->SetText(text)) << field << " = " << text;
    }
    // Rings centred on (200, 200) of their parent, in child order, of the given widths.
    void MakeRings(std::initializer_list<float> widths, const std::shared_ptr<CHierarchyObject>& parent = nullptr) {
        // Numbering restarts with each call, and children keeps creation order. GetRing counts
        // from the widest instead, so children[0] and GetRing(0) can be different rings.
        int i = 0;
        for (const float width : widths) {
            auto ring = Make<CMinigameObject>("R" + std::to_string(i++), parent ? parent : game);
            ring->SetWidth(width);
            ring->SetHeight(width);
            ring->SetPosition({200.0f, 200.0f});
            children.push_back(ring);
        }
    }
    // Started as after a load: no first spin, rotations as the test sets them.
    void StartLoaded() {
        // The flag has to be cleared before Activate, because otherwise activation spins the rings
        // and sets the randomisation timeout.
        Set(game, "FirstTimeInitialized", "0");
        game->Activate();
    }
    // A point 100 units from the ring's centre. With y pointing down, growing degrees run
    // clockwise on screen: 0 is to the right of the centre and 90 is below it.
    vec2 Around(const std::shared_ptr<CMinigameObject>& ring, float degrees) const {
        const vec2& c = ring->GetPositionAbsolute();
        return {c.x + 100.0f * std::cos(degrees * kRingDeg), c.y + 100.0f * std::sin(degrees * kRingDeg)};
    }
    // Phase 0 starts the touch, 1 moves it, and any other value ends it. The ring's handler is
    // called directly with no hit test, so a ring 50 wide can be taken from a point 100 units away
    // from its centre.
    void Touch(const std::shared_ptr<CMinigameObject>& ring, float degrees, int phase) {
        SGestureEventInfo info;
        info.kind = kGestureSimpleTouch;
        info.position = Around(ring, degrees);
        if (phase == 0)
            ring->SimpleTouchStart(info);
        else if (phase == 1)
            ring->SimpleTouchUpdate(info);
        else
            ring->SimpleTouchEnd(info);
    }
    int Finishes() { return static_cast<int>(std::count(log.begin(), log.end(), "OnFinished")); }
    // Joins the targets with "|" after turning them into radians, which is what the field holds
    // despite its name. 90 is written as 1.570796, and the six decimals are far finer than the
    // tolerances used here.
    std::string Targets(std::initializer_list<float> degrees) {
        std::string text;
        for (const float d : degrees)
            text += (text.empty() ? "" : "|") + std::to_string(d * kRingDeg);
        return text;
    }

    std::shared_ptr<FakeInput> input;
    std::shared_ptr<CRingsMinigame> game;
    std::vector<std::shared_ptr<CMinigameObject>> children;
    RecordingSoundHook sounds;
};

TEST_F(RingsTest, TheRingOrderIsWidestFirstAndEqualWidthsKeepTheirChildOrder) {
    MakeRings({50.0f, 150.0f, 100.0f, 100.0f});
    auto lit = Make<CWidget>("Lit", children[1]);
    Set(game, "Highlight widgets", FormatGuid(lit->GetGuid()));
    // Only one target is given for four rings. The remaining rings count as having target 0, which
    // the second IsSolved check below depends on.
    Set(game, "Desired Degrees", Targets({40.0f}));
    Set(game, "Partners description", "1;4;2");
    StartLoaded();
    ASSERT_EQ(game->GetRingCount(), 4u);
    const char* order[] = {"R1", "R2", "R3", "R0"};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(game->GetRing(i)->GetName(), order[i]);
    EXPECT_EQ(Describe(game->GetPartners()), "0>3:2") << "ring 1 of the text is the widest";
    // Entry 0 of the targets is the widest ring's.
    children[1]->SetRotation(40.0f * kRingDeg);
    EXPECT_TRUE(game->IsSolved(0.5f));
    children[0]->SetRotation(40.0f * kRingDeg);
    EXPECT_FALSE(game->IsSolved(0.5f)) << "the narrowest ring's target is 0";
    // Highlight 0 fades in when the widest ring is taken.
    Touch(children[1], 0.0f, 0);
    EXPECT_EQ(game->GetHeldRing(), children[1]);
    EXPECT_TRUE(lit->IsFading());
}

TEST_F(RingsTest, TheFirstStartSpinsEachRingInOrderAsThePythonModelOfTheGeneratorSays) {
    MakeRings({150.0f, 100.0f, 50.0f});
    Set(game, "Partners description", "1;2;-1\\n3;1;0.5");
    // Seeding comes directly before Activate so that the first draw belongs to ring 0, matching
    // the model's starting state.
    EngineSeedRand(2718);
    game->Activate();
    TempDir dir;
    // Python computes in doubles, so f rounds each step to a 32-bit float as the C++ code does.
    // The first draw is 8914, so r is 0.8914 and ring 0 turns by 8.914 full turns, about 56.008;
    // its partner, ring 1, takes -56.008 before its own draw. The partners table repeats the
    // description set above with zero-based indices, so the two must change together.
    WriteFileBytes(dir.File("spin.py"),
                   "import struct, sys\n"
                   "f = lambda x: struct.unpack('f', struct.pack('f', x))[0]\n"
                   "s = 2718\n"
                   "def draw():\n"
                   "    global s\n"
                   "    s = (s * 214013 + 2531011) & 0xFFFFFFFF\n"
                   "    return (s >> 16) & 0x7FFF\n"
                   "two_pi = f(6.2831855)\n"
                   "rot = [0.0, 0.0, 0.0]\n"
                   "partners = {0: [(1, -1.0)], 2: [(0, 0.5)]}\n"
                   "for i in range(3):\n"
                   "    r = f(f(draw() % 10000) / f(10000.0))\n"
                   "    a = f(f(r * 10.0) * two_pi)\n"
                   "    rot[i] = f(rot[i] + a)\n"
                   "    for j, k in partners.get(i, []):\n"
                   "        rot[j] = f(rot[j] + f(k * a))\n"
                   "open(sys.argv[1], 'w').write(' '.join(repr(x) for x in rot))\n");
    ASSERT_EQ(RunTool("/usr/bin/python3 '" + dir.File("spin.py") + "' '" + dir.File("spin.txt") + "'"), 0);
    std::istringstream model(ReadFileBytes(dir.File("spin.txt")));
    for (std::size_t i = 0; i < 3; ++i) {
        double expected = 0.0;
        ASSERT_TRUE(model >> expected);
        EXPECT_FLOAT_EQ(game->GetRing(i)->GetRotation(), static_cast<float>(expected)) << "ring " << i;
    }
    EXPECT_FLOAT_EQ(game->GetRandomizationTimeout(), 0.1f);
}

TEST_F(RingsTest, ADragTurnsTheHeldRingWithThePointerAcrossTheBranchAndItsPartnerByTheFactor) {
    MakeRings({150.0f, 100.0f, 50.0f});
    Set(game, "Partners description", "1;2;-1");
    // Ring 2 stays at 0 against a target of 90 degrees, so the board is never near its solution
    // and no snap interferes with the drag.
    Set(game, "Desired Degrees", Targets({90.0f, 90.0f, 90.0f}));
    Set(game, "Sound on rotate", "turn.wav");
    Set(game, "Time to fire sound", "0");
    StartLoaded();
    const auto widest = game->GetRing(0);
    Touch(widest, 120.0f, 0);
    ASSERT_EQ(game->GetHeldRing(), widest);
    // The ring was taken at 120 degrees yet stays at 0: a grab only fixes the reference angle, and
    // the ring turns by the later change.
    RunFrames(1);
    EXPECT_EQ(widest->GetRotation(), 0.0f) << "no sweep yet";
    EXPECT_TRUE(sounds.played.empty()) << "a frame without a turn is silent";
    // +30° steps on screen (y down: clockwise) through 180°, where atan2 jumps by a full turn.
    for (int step = 1; step <= 4; ++step) {
        // The pointer visits 150, 180, 210 and 240 degrees. At 210 atan2 reports -150, so the raw
        // change from 180 is -330 and has to be wrapped to +30.
        Touch(widest, 120.0f + 30.0f * static_cast<float>(step), 1);
        RunFrames(1);
        EXPECT_NEAR(widest->GetRotation(), static_cast<float>(step) * 30.0f * kRingDeg, 1e-4f) << step;
        EXPECT_NEAR(game->GetRing(1)->GetRotation(), -static_cast<float>(step) * 30.0f * kRingDeg, 1e-4f) << step;
        EXPECT_EQ(game->GetRing(2)->GetRotation(), 0.0f);
    }
    EXPECT_EQ(sounds.played.size(), 4u) << "with 0 the sound plays in every turning frame";
    // Back the other way.
    Touch(widest, 210.0f, 1);
    RunFrames(1);
    // The pointer went back from 240 to 210 degrees, so 120 less 30 leaves 90.
    EXPECT_NEAR(widest->GetRotation(), 90.0f * kRingDeg, 1e-4f);
    // A left release anywhere drops the ring, without its touch-end event.
    input->released = {CRingsMinigame::kLeftButtonKey};
    RunFrames(1);
    input->released.clear();
    EXPECT_FALSE(game->GetHeldRing());
    // Touch end drops it too.
    Touch(game->GetRing(2), 0.0f, 0);
    EXPECT_TRUE(game->GetHeldRing());
    Touch(game->GetRing(2), 0.0f, 2);
    EXPECT_FALSE(game->GetHeldRing());
}

TEST_F(RingsTest, TheSpotOfTheRingUnderThePointerStaysUnderItThroughASweep) {
    // The angle grows as the screen turns clockwise (y down), as rotations do, so the ring goes
    // with the pointer. Measured from the other axis, atan2(x, y) grows the other way and the
    // ring would turn against the hand by the same amount.
    MakeRings({150.0f, 100.0f, 50.0f});
    Set(game, "Desired Degrees", Targets({90.0f, 90.0f, 90.0f}));
    StartLoaded();
    const auto widest = game->GetRing(0);
    Touch(widest, 10.0f, 0);
    // The grabbed point is stored in the ring's own coordinates while the ring is unturned.
    // Mapping it back to the world after each move shows where that spot has gone.
    const vec2 grabbed = widest->WorldToLocal(Around(widest, 10.0f), true);
    // Each move is at most 70 degrees, less than half a turn, so the direction of the sweep is
    // unambiguous. The tolerance of 0.05 at radius 100 allows an error of about 0.03 degrees.
    for (const float degrees : {40.0f, 100.0f, 170.0f, 200.0f}) {
        Touch(widest, degrees, 1);
        RunFrames(1);
        const vec2 spot = widest->LocalToWorld(grabbed, true);
        const vec2 pointer = Around(widest, degrees);
        EXPECT_NEAR(spot.x, pointer.x, 0.05f) << degrees;
        EXPECT_NEAR(spot.y, pointer.y, 0.05f) << degrees;
    }
}

TEST_F(RingsTest, TheRotateSoundWaitsForItsIntervalBetweenTurningFrames) {
    MakeRings({150.0f});
    Set(game, "Desired Degrees", Targets({180.0f}));
    Set(game, "Sound on rotate", "turn.wav");
    Set(game, "Time to fire sound", "0.05");  // a little over three frames
    StartLoaded();
    const auto ring = game->GetRing(0);
    Touch(ring, 0.0f, 0);
    // The ring turns in every frame, so only the interval can silence the sound. After frame 1
    // plays, three frames of 1/64 second leave 0.003125 of the 0.05, and the fourth uses it up,
    // which makes frame 5 the next to play.
    for (int frame = 1; frame <= 8; ++frame) {
        Touch(ring, 2.0f * static_cast<float>(frame), 1);
        RunFrames(1);
    }
    // Frames 1, 5 and 9 would play: the countdown starts at 0, then needs four frames.
    EXPECT_EQ(sounds.played.size(), 2u);
}

TEST_F(RingsTest, NearTargetsTheRingsSnapOverASecondAndFinishAndAFullTurnCountsAsSolved) {
    MakeRings({150.0f, 100.0f});
    Set(game, "Desired Degrees", Targets({90.0f, 0.0f}));
    StartLoaded();
    // Ring 0 is 8 degrees and four whole turns past its target, and ring 1 is 7 degrees short.
    // Whole turns must drop out of the distance, or ring 0 would never count as near.
    game->GetRing(0)->SetRotation(90.0f * kRingDeg + 8.0f * kRingDeg + 4.0f * kPackTwoPi);
    game->GetRing(1)->SetRotation(-7.0f * kRingDeg);
    RunFrames(1);
    EXPECT_TRUE(game->IsSnapping());
    Touch(game->GetRing(0), 0.0f, 0);
    EXPECT_FALSE(game->GetHeldRing()) << "no ring is taken while they snap";
    // 33 frames are about half a second, so the one-second snap is still under way; the next 40
    // carry it past its end.
    RunFrames(32);
    EXPECT_EQ(Finishes(), 0);
    RunFrames(40);
    EXPECT_EQ(Finishes(), 1);
    EXPECT_NEAR(NormalizePackAngle(game->GetRing(0)->GetRotation()), 90.0f * kRingDeg, 1e-3f);
    EXPECT_NEAR(WrapPackAngle(game->GetRing(1)->GetRotation()), 0.0f, 1e-3f);
    // Either side of a full turn by 0.3°.
    for (const float degrees : {359.7f, 360.3f, -0.3f}) {
        game->GetRing(0)->SetRotation(90.0f * kRingDeg);
        game->GetRing(1)->SetRotation(degrees * kRingDeg);
        EXPECT_TRUE(game->IsSolved(0.5f)) << degrees;
    }
    // 359.3 is 0.7 degrees from a full turn, outside the tolerance of 0.5, while the 0.3 degrees
    // tried above lie inside it. The tolerance is therefore in degrees although the rotations are
    // in radians.
    game->GetRing(1)->SetRotation(359.3f * kRingDeg);
    EXPECT_FALSE(game->IsSolved(0.5f));
}

TEST_F(RingsTest, UnderAParentRotatedBy30DegreesTheSnapStillFinishes) {
    auto parent = Make<CWidget>("Parent", game);
    parent->SetRotation(30.0f * kRingDeg);
    MakeRings({150.0f, 100.0f}, parent);
    // The rings are then taken from this widget's children and not from the game's own. The count
    // of 2 below shows that the parent is not itself taken for a ring.
    Set(game, "Rings Parent", FormatGuid(parent->GetGuid()));
    Set(game, "Desired Degrees", Targets({45.0f, 300.0f}));
    StartLoaded();
    ASSERT_EQ(game->GetRingCount(), 2u);
    // Both rings are 5 degrees off when measured against the parent. With the parent's 30 degrees
    // added, this one would stand at 80 against a target of 45.
    game->GetRing(0)->SetRotation(50.0f * kRingDeg);
    game->GetRing(1)->SetRotation(295.0f * kRingDeg);
    RunFrames(70);
    EXPECT_EQ(Finishes(), 1);
    EXPECT_NEAR(game->GetRing(0)->GetRotation(), 45.0f * kRingDeg, 1e-3f) << "against the parent";
}

TEST_F(RingsTest, ASkipDuringTheRandomisationTimeoutWaitsForItsEnd) {
    MakeRings({150.0f, 100.0f, 50.0f});
    Set(game, "Desired Degrees", Targets({10.0f, 20.0f, 30.0f}));
    game->Activate();
    ASSERT_GT(game->GetRandomizationTimeout(), 0.0f);
    // During the timeout Solve only records the request. The second call below must neither start
    // the snap early nor cancel the request.
    game->Solve();
    EXPECT_TRUE(game->GetPerformSkip());
    EXPECT_FALSE(game->IsSnapping());
    game->Solve();
    RunFrames(1);
    EXPECT_FALSE(game->IsSnapping()) << "the countdown still runs";
    // Eight frames in all make 0.125 second, just past the timeout of 0.1, and the pending skip
    // then starts the snap.
    RunFrames(7);
    EXPECT_TRUE(game->IsSnapping());
    EXPECT_FALSE(game->GetPerformSkip());
    RunFrames(70);
    EXPECT_EQ(Finishes(), 1);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(NormalizePackAngle(game->GetRing(i)->GetRotation()), 10.0f * static_cast<float>(i + 1) * kRingDeg, 1e-3f);
}

TEST_F(RingsTest, AReshuffleSpinsTheCoveringRingsWithRampsAndHoldsDragAndWin) {
    MakeRings({150.0f, 100.0f, 50.0f});
    // Ring 0 carries ring 1 along, and ring 2 has no link, so rings 0 and 2 together move each
    // ring exactly once. That is the pair expected below.
    Set(game, "Partners description", "1;2;1");
    StartLoaded();
    // Solved as it stands: targets 0 and rotations 0; the spin must keep the win back.
    EngineSeedRand(5);
    game->Reshuffle();
    // Declared with plain auto, so this is a copy; the speeds are still needed after the spin has
    // run out.
    const auto spins = game->GetReshuffleSpins();
    ASSERT_EQ(spins.size(), 2u);
    EXPECT_EQ(spins[0].first, 0u);
    EXPECT_EQ(spins[1].first, 2u);
    // The same seed replays the draws, one for each spin in list order. A draw of 0 gives a speed
    // of pi per second, and 0.5 gives 2.5 pi.
    EngineSeedRand(5);
    for (const auto& spin : spins)
        EXPECT_FLOAT_EQ(spin.second, RandomUnitFloat() * 3.0f * kPackPi + kPackPi);
    EXPECT_FLOAT_EQ(game->GetCurrentReshuffle(), 2.0f);
    // A second request while it spins changes nothing.
    game->Reshuffle();
    EXPECT_FLOAT_EQ(game->GetCurrentReshuffle(), 2.0f);
    Touch(game->GetRing(0), 0.0f, 0);
    const float dt = 1.0f / 64.0f;
    float expected0 = 0.0f;
    float expected2 = 0.0f;
    float remaining = 2.0f;
    // 128 frames of 1/64 second are exactly the two seconds. 1/64 has an exact binary form, so the
    // remaining time reaches 0 without residue and can be compared with EXPECT_EQ.
    for (int frame = 0; frame < 128; ++frame) {
        // The ramp uses the time left before this frame is subtracted. Frame 0 has u = 0 and does
        // not move, frame 16 has u = 0.125 and runs at half speed, frames 32 to 96 run at full
        // speed, and frame 112 is back at half.
        const float u = 1.0f - remaining / 2.0f;
        const float ramp = u < 0.25f ? 4.0f * u : (u > 0.75f ? 4.0f * (1.0f - u) : 1.0f);
        expected0 += spins[0].second * dt * ramp;
        expected2 += spins[1].second * dt * ramp;
        remaining -= dt;
        RunFrames(1);
        // The first frame adds no rotation, so the board still stands on its targets there; only
        // the running reshuffle holds the finish back.
        EXPECT_EQ(Finishes(), 0) << frame;
    }
    EXPECT_EQ(game->GetCurrentReshuffle(), 0.0f);
    EXPECT_NEAR(game->GetRing(0)->GetRotation(), expected0, 1e-3f);
    EXPECT_NEAR(game->GetRing(1)->GetRotation(), expected0, 1e-3f) << "the partner by factor 1";
    EXPECT_NEAR(game->GetRing(2)->GetRotation(), expected2, 1e-3f);
    EXPECT_EQ(game->GetRing(0)->GetRotation() == 0.0f, false);
}

TEST_F(RingsTest, AReshuffleWithoutACoveringSetOrWithTwoRingsDoesNothing) {
    MakeRings({150.0f, 100.0f, 50.0f});
    StartLoaded();
    // Without partners each ring moves only itself, so covering the board would take all three,
    // and a set must leave at least one ring out.
    game->Reshuffle();
    EXPECT_TRUE(game->GetReshuffleSpins().empty()) << "no partners";
    EXPECT_EQ(game->GetCurrentReshuffle(), 0.0f);
    auto two = Make<CRingsMinigame>("Two");
    for (int i = 0; i < 2; ++i)
        Make<CMinigameObject>("T" + std::to_string(i), two)->SetWidth(10.0f * static_cast<float>(i + 1));
    // Here the widest ring alone covers both, but a set needs at least two rings and fewer than
    // all, which no set on a board of two can meet.
    Set(two, "Partners description", "1;2;1");
    Set(two, "FirstTimeInitialized", "0");
    two->Activate();
    two->Reshuffle();
    EXPECT_TRUE(two->GetReshuffleSpins().empty());
    EXPECT_EQ(two->GetCurrentReshuffle(), 0.0f);
}

// The rings a reshuffle spins: of every set of 2 to n - 1 rings whose own cover (the ring and
// each of its partner entries) holds every ring exactly once, the smallest, then the first in
// index order; empty for none. Worked out from the sets as bit masks, every one of them.
std::vector<std::size_t> FirstCoveringSet(std::size_t n, const std::vector<SRingPartner>& partners) {
    std::vector<std::size_t> best;
    // Bit i of the mask stands for ring i. The largest board used has 11 rings, so at most 2047
    // sets are tried; the shift needs n below 32.
    for (std::uint32_t set = 1; set < (1u << n); ++set) {
        const auto size = static_cast<std::size_t>(std::popcount(set));
        if (size < 2 || size >= n || (!best.empty() && size > best.size()))
            continue;
        std::vector<int> held(n, 0);
        std::vector<std::size_t> rings;
        for (std::size_t i = 0; i < n; ++i)
            if ((set >> i & 1) != 0) {
                rings.push_back(i);
                ++held[i];
                // A repeated entry counts its partner twice, so a ring listing the same partner
                // two times can never be part of a cover.
                for (const SRingPartner& p : partners)
                    if (static_cast<std::size_t>(p.ring) == i)
                        ++held[static_cast<std::size_t>(p.partner)];
            }
        // Mask order is not index order, so equal sizes need the list comparison. Rings 1 and 2
        // are mask 6 and come up before rings 0 and 3 with mask 9, yet the set starting with 0 has
        // to win.
        if (std::all_of(held.begin(), held.end(), [](int count) { return count == 1; }) &&
            (best.empty() || size < best.size() || rings < best))
            best = rings;
    }
    return best;
}

TEST_F(RingsTest, AReshuffleSpinsTheSmallestFirstSetOfRingsThatCoversEveryRingOnce) {
    std::mt19937 draw(273);
    int covered = 0;
    for (int board = 0; board < 80; ++board) {
        // Board sizes run from 3 to 11. The generator's sequence is fixed by the standard, and
        // taking remainders avoids the library's distributions, whose results may differ between
        // implementations.
        const int n = 3 + board % 9;
        std::string text;
        const auto entry = [&](int ring, int partner) {
            text += (text.empty() ? "" : "\\n") + std::to_string(ring) + ";" + std::to_string(partner) + ";1";
        };
        // Half the boards hold a cover by making: runs of rings led by their first ring.
        if (board % 2 == 0)
            for (int lead = 1; lead <= n;) {
                // Runs of 2 and 3 on five rings write 1;2, 3;4 and 3;5, so rings 0 and 2 cover the
                // board. A run of 1 writes no entry, and the last run is cut off at n. One run
                // over the whole board, or all runs of 1, gives a set of a size that is not
                // allowed, so the expectation still comes from the full search.
                const int run = 1 + static_cast<int>(draw() % 3);
                for (int other = lead + 1; other < lead + run && other <= n; ++other)
                    entry(lead, other);
                lead += run;
            }
        // Up to three random links are added, which may break a made cover, repeat an entry or
        // create another cover. Links from a ring to itself are left out.
        for (int extra = static_cast<int>(draw() % 4); extra > 0; --extra) {
            const int ring = 1 + static_cast<int>(draw() % static_cast<unsigned>(n));
            const int partner = 1 + static_cast<int>(draw() % static_cast<unsigned>(n));
            if (ring != partner)
                entry(ring, partner);
        }
        auto rings = Make<CRingsMinigame>("Board" + std::to_string(board));
        // Widths fall with the index, so sorting by width leaves the rings in child order and
        // number k in the text means the k-th child.
        for (int i = 0; i < n; ++i)
            Make<CMinigameObject>("R" + std::to_string(i), rings)->SetWidth(10.0f * static_cast<float>(n - i));
        Set(rings, "Partners description", text);
        Set(rings, "FirstTimeInitialized", "0");
        rings->Activate();
        rings->Reshuffle();
        // The model takes the links as the game parsed them, so a mismatch points to the search
        // and not to the reading of the text.
        const std::vector<std::size_t> expected = FirstCoveringSet(static_cast<std::size_t>(n), rings->GetPartners());
        std::vector<std::size_t> spun;
        for (const auto& spin : rings->GetReshuffleSpins())
            spun.push_back(spin.first);
        EXPECT_EQ(spun, expected) << "board " << board << ": " << text;
        covered += expected.empty() ? 0 : 1;
    }
    // Two empty lists also compare equal, so without this count the test could pass with hardly
    // any cover ever searched for and found.
    EXPECT_GT(covered, 20) << "too few boards with a cover to show the search";
}

} // namespace
} // namespace Velto::Test
