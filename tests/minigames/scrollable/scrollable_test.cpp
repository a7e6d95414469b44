// The scrollable strips without the demo: the connection reader, the wrap of a strip's offset
// and its distance to the target, then three strips of T = 100 under one minigame, driven by
// their drag hooks: gearing one level deep, the snap's tolerance, the glide the short way round
// and the start randomisation done once.
#include "minigames/framework/minigame_fixture.h"

#include "core/random.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "minigames/scrollable/match_scrollable_parts_minigame.h"
#include "minigames/scrollable/scroll_connections.h"
#include "minigames/scrollable/scrollable_part.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "support/gfx_doubles.h"
#include "support/hierarchy_doubles.h"
#include "support/object_round_trip.h"
#include "io/xml_node_ex.h"
#include "reflection/class_field.h"
#include "hierarchy/matrix4.h"
#include "hierarchy/gfx_interfaces.h"

#include <array>

namespace Velto::Test {

// Exercises the scrollable strips at three levels: the connection text parsed by itself, a
// minigame with three child strips moved by hand-made drag reports and counted frames, and the
// geometry of the two bands that draw a strip. The shared fixture sets fields through their
// reflected properties, activates the game with a connection text and reads back all three
// offsets. Properties that shape the start must be set before the activation, because the
// connections are read and the start offsets randomised there. A derived fixture adds a recording
// renderer for the bands, and the last test checks saving, field flags and defaults.
VELTO_RTTI_CLASS(CTestMinigame, CBaseMinigame, "CTestMinigame", 0);

namespace {

// Flattens the parsed list into one string, so a case compares count, order and values at once:
// {0, 1, 2} becomes "0>1x2 ", with a space after each entry, the last included.
std::string Lines(const std::vector<SScrollConnectionIndex>& connections) {
    std::string text;
    for (const SScrollConnectionIndex& c : connections)
        text += std::to_string(c.first) + ">" + std::to_string(c.second) + "x" + std::to_string(c.factor) + " ";
    return text;
}

TEST(ScrollConnectionsTest, ThreeFieldLinesInRangeAreReadAndEverythingElseIsSkipped) {
    struct Case {
        const char* text;
        std::size_t strips;
        const char* expected;
    };
    // A backslash followed by n and a real line feed both end a line. Lines with two or four
    // fields, or with an index outside 0 to strips - 1, are dropped whole. A strip geared to
    // itself, a factor of 0 and an unreadable factor, which reads as 0, are all kept. With no
    // strips no index is in range, so nothing is read.
    const Case cases[] = {
        {"0;1;2", 2, "0>1x2 "},
        {"0;1;-1\\n1;0;-1", 2, "0>1x-1 1>0x-1 "},
        {"0;1;-1\n1;0;-1", 2, "0>1x-1 1>0x-1 "},
        {"0;1\n0;1;2;3\n0;5;1\n-1;0;1", 2, ""},
        {"0;1;3\r\n1;1;0\r", 2, "0>1x3 1>1x0 "},
        {" 1; 0;x", 2, "1>0x0 "},
        {"0;0;1\\\\n", 1, "0>0x1 "},
        {"", 3, ""},
        {"0;1;1", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Lines(ParseScrollConnections(c.text, c.strips)), c.expected) << c.text;
}

class ScrollableTest : public MinigameKit {
protected:
    // The strips are made as children of the game, in the order of their array index, and the
    // connection texts address them by that same index. The end offset of 10 set here is what the
    // later distances and glides count from; a test that needs another target overrides it.
    void SetUp() override {
        CMatchScrollablePartsMinigame::StaticClassInfo();
        CScrollablePart::StaticClassInfo();
        MinigameKit::SetUp();
        game = Make<CMatchScrollablePartsMinigame>("Strips");
        Text(game, "Scroll sound", "scroll.wav");
        Text(game, "Time to fire sound", "0.25");
        LogEvent(game, "OnFinished");
        for (int i = 0; i < 3; ++i) {
            strips[i] = Make<CScrollablePart>("S" + std::to_string(i), game);
            strips[i]->SetExpectDrag(true);
            Text(strips[i], "End offset", "10");
        }
    }
    // ASSERT_TRUE returns only from this helper: a misspelt field name fails the test but the
    // caller goes on with the old value, so look at the first failure in the output.
    static void Text(const std::shared_ptr<CHierarchyObject>& object, const char* field, const std::string& value) {
        const auto property = object->FindProperty(field, "");
        ASSERT_TRUE(property) << field;
        property->SetText(value);
    }
    // The description has to be in place before the activation, which turns it into connections; a
    // later change of the text would not reach a game that has already started.
    void Start(const std::string& description) {
        Text(game, "Game description", description);
        game->Activate();
    }
    // A drag of the strip by the vertical moves, a report each; the first report moves nothing.
    void Drag(int n, std::initializer_list<float> moves) {
        // Each translation counts as the move since the last report, not as a total: after the
        // ignored 3, a report of -5 gives an offset of 5, where a running total would give 8. The
        // sign flips too, as an upward drag raises the offset.
        SDragGestureEventInfo info;
        info.source = 1;
        strips[n]->DragStart(info);
        info.translation = {0.0f, 3.0f};
        strips[n]->DragUpdate(info);
        for (float dy : moves) {
            info.translation = {0.0f, dy};
            strips[n]->DragUpdate(info);
        }
        strips[n]->DragEnd(info);
    }
    std::array<std::int32_t, 3> Offsets() const {
        return {strips[0]->GetOffset(), strips[1]->GetOffset(), strips[2]->GetOffset()};
    }

    std::shared_ptr<CMatchScrollablePartsMinigame> game;
    std::array<std::shared_ptr<CScrollablePart>, 3> strips;
    RecordingSoundHook sounds;
};

TEST_F(ScrollableTest, ScrollByWrapsWholePixelsAndTheDistanceIsTakenOnTheWrappedStrip) {
    struct Case {
        int start;
        float amount;
        int expected;
    };
    // A fraction counts as a full pixel in its own direction: 0.01 takes 0 to 1, and -0.2 takes 5
    // to 4. The sum then wraps into 0 to 99, also from below: 3 - 250 is -247, which three turns
    // of 100 bring to 53.
    const Case cases[] = {{90, 15.0f, 5}, {5, -0.2f, 4}, {0, 0.01f, 1}, {0, -100.0f, 0}, {3, -250.0f, 53},
                          {0, 1e9f, 0}, {50, 0.0f, 50}};
    for (const Case& c : cases) {
        strips[0]->SetOffset(c.start);
        strips[0]->ScrollBy(c.amount);
        EXPECT_EQ(strips[0]->GetOffset(), c.expected) << c.start << " by " << c.amount;
    }
    // The distance is the shorter way round to the end offset of 10: from 95 it is 15 through 0,
    // against 85 straight back. From 40 the straight way of 30 wins over 70.
    strips[0]->SetOffset(95);
    EXPECT_EQ(strips[0]->DistanceToTarget(), 15);
    strips[0]->SetOffset(40);
    EXPECT_EQ(strips[0]->DistanceToTarget(), 30);
    // Without a height there is no period to wrap by. The offset stays where it is, and the
    // distance reads 0 although the end offset is still 10.
    Text(strips[1], "Total height", "0");
    ASSERT_EQ(strips[1]->GetTotalHeight(), 0);
    ASSERT_EQ(strips[1]->GetOffset(), 0);
    strips[1]->ScrollBy(20.0f);
    EXPECT_EQ(strips[1]->GetOffset(), 0) << "a strip without height never scrolls";
    EXPECT_EQ(strips[1]->DistanceToTarget(), 0);
}

TEST_F(ScrollableTest, AScrollTurnsTheGearedStripsOnceAndTheirGearsDoNotChain) {
    // Moves the target away from the offsets reached below. The nearest any strip comes is 14,
    // still 36 pixels short of 50, whereas a target of 10 would put them almost on the solution.
    for (const auto& strip : strips)
        Text(strip, "End offset", "50");
    Start("0;1;2\\n1;2;1");
    EXPECT_EQ(game->GetConnections().size(), 2u);
    // Strip 0 moves by 5 and its gear of 2 moves strip 1 by 10. If gears chained, strip 2 would
    // follow strip 1 to 10 as well.
    Drag(0, {-5.0f});
    EXPECT_EQ(Offsets(), (std::array<std::int32_t, 3>{5, 10, 0})) << "the first report moved nothing; strip 2 stays";
    // Gears work one way, from the first index to the second: strip 1 goes from 10 to 14 and takes
    // strip 2 along by 4, while strip 0 keeps its 5.
    Drag(1, {-4.0f});
    EXPECT_EQ(Offsets(), (std::array<std::int32_t, 3>{5, 14, 4})) << "dragging strip 1 leaves strip 0";
    // An inactive owner ignores drags.
    game->Deactivate();
    Drag(0, {-5.0f});
    EXPECT_EQ(Offsets(), (std::array<std::int32_t, 3>{5, 14, 4}));
}

TEST_F(ScrollableTest, TheScrollSoundRepeatsAtItsIntervalWhileStripsAreScrolled) {
    Start("");
    SDragGestureEventInfo info;
    strips[0]->DragStart(info);
    strips[0]->DragUpdate(info);
    info.translation = {0.0f, 1.0f};
    // A report comes before every frame, so each frame sees a strip that has just moved. The
    // interval of 0.25 s is 16 frames, which makes the 32nd the last one needed for the second
    // sound.
    for (int frame = 0; frame < 32; ++frame) {
        strips[0]->DragUpdate(info);
        RunFrames(1);
    }
    // 32 frames of 1/64 s: the sound at 0.25 s and at 0.5 s.
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"scroll.wav", "scroll.wav"}));
    // The drag has not been ended here, so it is the lack of movement that silences the strip, not
    // the release. These 40 frames last 0.625 s, long enough for two more sounds.
    RunFrames(40);
    EXPECT_EQ(sounds.played.size(), 2u) << "no scrolling, no sound";
}

TEST_F(ScrollableTest, ASnapNeedsEveryStripWithinToleranceAndTheGlideTakesTheShortWayToTheEnd) {
    Text(game, "Scroll offset tolerance", "15");
    Start("");
    strips[0]->SetOffset(95);
    strips[1]->SetOffset(26);
    strips[2]->SetOffset(10);
    game->SnapWhenClose();
    EXPECT_FALSE(strips[0]->IsGliding()) << "strip 1 is 16 pixels off";
    EXPECT_FALSE(strips[0]->IsNoInput());
    // The tolerance is inclusive: at 25 the strip is exactly 15 from the end, as strip 0 is at 95.
    // One strip out of range holds back all of them, so the same call now starts every glide, even
    // that of strip 2, which already stands at 10.
    strips[1]->SetOffset(25);
    game->SnapWhenClose();
    for (const auto& strip : strips) {
        EXPECT_TRUE(strip->IsGliding());
        EXPECT_TRUE(strip->IsNoInput());
    }
    // 95 heads for 110 through 0: half way (0.15 s) it reads 102 wrapped to 2.
    RunFrames(10);
    const float t = 10.0f / 64.0f;
    // Ten frames are 0.15625 s of a glide of 0.3 s, so 15 pixels give 7.8, cut to 7 before the
    // start is added: 95 + 7 = 102, read as 2. The long way back would be near 51 by now.
    const int expected = static_cast<int>(95 + static_cast<int>(15.0f * t / 0.3f)) % 100;
    EXPECT_EQ(strips[0]->GetOffset(), expected);
    EXPECT_LT(strips[0]->GetOffset(), 10) << "forward through 0, not back through 50";
    EXPECT_FALSE(game->IsFinished());
    // Twenty frames in all make 0.3125 s, just past the 0.3 s of the glide; after 19 it would
    // still be running. The finish is reported once, not once for each strip that arrives.
    RunFrames(10);
    EXPECT_EQ(Offsets(), (std::array<std::int32_t, 3>{10, 10, 10}));
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(std::count(log.begin(), log.end(), "OnFinished"), 1);
    // A drag while gliding or after does nothing.
    Drag(0, {-5.0f});
    EXPECT_EQ(strips[0]->GetOffset(), 10);
}

TEST_F(ScrollableTest, TheSeededStartRandomisationFollowsTheGearsAndHappensOnce) {
    Text(game, "Randomize start offset", "1");
    EngineSeedRand(21);
    std::array<int, 3> draws{};
    for (int& draw : draws)
        draw = EngineRand() % 1000 + 1000;
    // Seeding again with the same number makes the game repeat the three draws just taken. Nothing
    // may draw between this line and the start, or the sequence shifts and the expected offsets no
    // longer match.
    EngineSeedRand(21);
    Start("0;1;1");
    // Strip 1 turns by its own draw and strip 0's.
    EXPECT_EQ(Offsets(), (std::array<std::int32_t, 3>{draws[0] % 100, (draws[0] + draws[1]) % 100, draws[2] % 100}));
    // Nothing was loaded here: the randomisation itself sets this flag, and the flag keeps a
    // second start from turning the strips again.
    EXPECT_TRUE(game->IsLoadedFromSave());
    const auto saved = Offsets();
    // Another start hook (a reload) reads the connections again but does not turn anything.
    game->InitMinigame();
    EXPECT_EQ(Offsets(), saved);
    // Still one connection, not two: reading the text again replaces the list instead of adding to
    // it.
    EXPECT_EQ(game->GetConnections().size(), 1u);
}

TEST_F(ScrollableTest, SolveSetsEveryEndOffsetEvenOutsideTheStripAndDrawsItWrapped) {
    Text(strips[2], "End offset", "250");
    Start("");
    game->Solve();
    // Solving stores the end offset as it is, so strip 2 reads 250 on a height of 100, where a
    // scroll would have wrapped it to 50. No frame is run, so the game finishes at once, without a
    // glide.
    EXPECT_EQ(Offsets(), (std::array<std::int32_t, 3>{10, 10, 250}));
    EXPECT_TRUE(game->IsFinished());
}

} // namespace
} // namespace Velto::Test

namespace Velto::Test {
namespace {

class ScrollableBandsTest : public ScrollableTest {
protected:
    void SetUp() override {
        ScrollableTest::SetUp();
        // The recording renderer has to be installed before OnLoaded, so that the bands made for
        // the texture are recording objects that Band can cast to. In TearDown it is taken out
        // only after the base has finished.
        installed_ = std::make_unique<RendererInstallation>(renderer);
        strip = strips[0];
        strip->SetWidth(64.0f);
        strip->SetHeight(256.0f);
        Text(strip, "Total height", "256");
        Text(strip, "Texture Name", "strip.png");
        strip->OnLoaded();
    }
    void TearDown() override {
        ScrollableTest::TearDown();
        installed_.reset();
    }
    static RecordingGfxObject* Band(const std::shared_ptr<IGfxImage2D>& band) {
        return dynamic_cast<RecordingGfxObject*>(band.get());
    }

    std::shared_ptr<RecordingGfxRenderer> renderer = std::make_shared<RecordingGfxRenderer>();
    std::shared_ptr<CScrollablePart> strip;

private:
    std::unique_ptr<RendererInstallation> installed_;
};

TEST_F(ScrollableBandsTest, TheTwoBandsCutTheTextureAtTheOffsetAndStackItTurnedInThePanel) {
    // These plain pointers own nothing. They hold through the loop because UpdateView reshapes the
    // same two bands, and they are not read after the image is cleared, when the strip lets the
    // bands go.
    RecordingGfxObject* upper = Band(strip->GetUpperBand());
    RecordingGfxObject* lower = Band(strip->GetLowerBand());
    ASSERT_TRUE(upper && lower);
    EXPECT_EQ(upper->imageName, "strip.png");
    ASSERT_TRUE(strip->GetImage());
    EXPECT_FALSE(Band(strip->GetImage())->visible) << "the bands replace the panel's own image";
    struct Case {
        int offset;
        float f;
    };
    // 0.9 T is 230.4: whole pixels, so 230 / 256.
    for (const Case c : {Case{0, 0.0f}, Case{64, 0.25f}, Case{230, 230.0f / 256.0f}, Case{-192, 0.25f}, Case{320, 0.25f}}) {
        // The fraction f is the wrapped offset over the height of 256. At 64 the upper band is 192
        // high and shows the texture from 0.25 to 1, and the lower one shows the first quarter, 64
        // high, starting at y = 192. Both -192 and 320 wrap to the same 64; at 0 the lower band
        // has no height.
        strip->SetOffset(c.offset);
        strip->UpdateView();
        const float h = 256.0f * (1.0f - c.f);
        EXPECT_FLOAT_EQ(upper->width, 64.0f);
        EXPECT_FLOAT_EQ(upper->height, h) << c.offset;
        EXPECT_FLOAT_EQ(lower->height, 256.0f * c.f) << c.offset;
        EXPECT_GE(lower->height, 0.0f) << "a glide end outside the strip still draws";
        EXPECT_FLOAT_EQ(upper->textureCorners[0].y, c.f);
        EXPECT_FLOAT_EQ(upper->textureCorners[1].x, 1.0f);
        EXPECT_FLOAT_EQ(upper->textureCorners[3].y, 1.0f);
        EXPECT_FLOAT_EQ(lower->textureCorners[0].y, 0.0f);
        EXPECT_FLOAT_EQ(lower->textureCorners[2].y, c.f);
        const Matrix4 moved = Matrix4::MakeTranslation({0.0f, h, 0.0f});
        for (int k = 0; k < 16; ++k)
            EXPECT_FLOAT_EQ(lower->matrix.m[k], moved.m[k]) << c.offset << " element " << k;
        // Elements 13 and 7 are the two places a 4 x 4 matrix can keep its vertical translation,
        // depending on its layout, so the check holds for either.
        EXPECT_FLOAT_EQ(upper->matrix.m[13] + upper->matrix.m[7], 0.0f) << "the upper band at the origin";
    }
    strip->SetStripImage(std::string());
    EXPECT_FALSE(strip->GetUpperBand());
    EXPECT_FALSE(strip->GetLowerBand());
    // The offset was left at 320 unwrapped by the last case; the scroll adds 3 and wraps the sum,
    // 323 - 256 = 67.
    strip->ScrollBy(3.0f);
    EXPECT_EQ(strip->GetOffset(), 320 % 256 + 3) << "no bands: scrolling goes on";
}

} // namespace
} // namespace Velto::Test

namespace Velto::Test {
namespace {

TEST_F(ScrollableTest, TheMinigameAndItsStripsSurviveBothObjectFormsWithTheirSavedFieldsMarked) {
    core.createXml = [] { return std::shared_ptr<IXMLNode>(std::make_shared<CXMLNodeEx>()); };
    Text(game, "Game description", "0;1;2");
    Text(game, "Randomize start offset", "1");
    Start("0;1;2");
    // Puts the strip at an offset of its own, so the forms have to carry a strip that was moved
    // after the start.
    strips[1]->SetOffset(33);
    ExpectObjectFormsRoundTrip(*hierarchy, "Strips",
                               {"Game description", "Scroll offset tolerance", "Time to fire sound", "Scroll sound",
                                "Randomize start offset", "Loaded from save"},
                               [this] { return MakeSecondHierarchy(); });
    ExpectObjectFormsRoundTrip(*hierarchy, "Strips.S1",
                               {"Visible part height", "Total height", "Start offset", "End offset",
                                "h ScrollToCorrectOffset", "h TimeOfScrollToCorrectOffset",
                                "h OffsetAtScrollToCorrectOffsetStart"},
                               [this] { return MakeSecondHierarchy(); });
    // The mask leaves only the flag in question, so other flags on the field do not disturb the
    // comparison.
    EXPECT_EQ(CMatchScrollablePartsMinigame::StaticClassInfo()->FindField("Loaded from save")->GetFlags() &
                  kFieldFlagReported,
              kFieldFlagReported);
    EXPECT_EQ(CMatchScrollablePartsMinigame::StaticClassInfo()->FindField("Scroll sound")->GetFlags() & kFieldFlagFileName,
              kFieldFlagFileName);
    for (const char* name : {"h ScrollToCorrectOffset", "h TimeOfScrollToCorrectOffset", "h OffsetAtScrollToCorrectOffsetStart"})
        EXPECT_EQ(CScrollablePart::StaticClassInfo()->FindField(name)->GetFlags() & kFieldFlagReported, kFieldFlagReported);
    // A strip no test has touched shows the defaults. The height of 100 is the period the offset
    // tests above count with, and the end offset of 50 is the one the fixture replaces by 10.
    const auto fresh = Make<CScrollablePart>("Fresh");
    EXPECT_EQ(fresh->FindProperty("Visible part height", "")->GetText(), "50");
    EXPECT_EQ(fresh->FindProperty("Total height", "")->GetText(), "100");
    EXPECT_EQ(fresh->FindProperty("End offset", "")->GetText(), "50");
}

} // namespace
} // namespace Velto::Test
