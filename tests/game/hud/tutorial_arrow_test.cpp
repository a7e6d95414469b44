// The tutorial arrow: its size, place, turn and eight vertices for a picture ImageMagick made,
// at three distances down to the minimum size (a table tutorial_arrow_layout.py beside this
// file works out); rebuilds only on movement or oscillation, with one size look-up per
// texture name; the oscillator's clamp and multiplier, its automatic change, the Y offset
// that also grows the height; and the captured originals in the saved form.
#include "game/hud/tutorial_arrow.h"

#include "hierarchy/gfx_interfaces.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "io/xml_node_ex.h"
#include "reflection/class_type_info.h"
#include "support/game_kit.h"
#include "support/gfx_doubles.h"
#include "support/object_round_trip.h"
#include "support/test_support.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace Velto::Test {
namespace {

// Both values go to the arrow in SetUp and into the script's input, so the drawn vertices and the
// expected table are worked from one pair. On a 64 pixel wide texture they cut at 16 and 48, which
// leaves 16 pixels at each end.
constexpr float kStartUV = 0.25f;
constexpr float kEndUV = 0.75f;

// Puts one arrow between an anchor at (100, 100) and a target that the tests move, with a
// recording renderer in place of a real one. Tests change the arrow's members directly, send the
// matching notification where a value has to be worked out again, and then step frames.
class TutorialArrowTest : public GameKit {
protected:
    void SetUp() override {
        GameKit::SetUp();
        installed = std::make_unique<RendererInstallation>(renderer);
        // The size comes from this map, not from a file: "arrow.png" is a bare name that the
        // double answers for.
        renderer->imageSizes["arrow.png"] = {64, 16};
        anchor = Make<CWidget>("Anchor");
        target = Make<CWidget>("Target");
        anchor->SetPosition({100.0f, 100.0f});
        arrow = Make<CTutorialArrow>("Arrow");
        arrow->anchor = anchor;
        arrow->target = target;
        arrow->texture = "arrow.png";
        arrow->startUV = kStartUV;
        arrow->endUV = kEndUV;
    }
    void TearDown() override {
        // The fixture lets go of the arrow first and of the installation last, so the renderer is
        // still installed while the kit takes its objects down.
        arrow.reset();
        GameKit::TearDown();
        installed.reset();
    }
    // The pointer is not owned, so tests fetch it after their Update calls instead of keeping it
    // across them.
    RecordingGfxObject* Drawn() const { return Recorded(arrow->GetDrawable()); }
    // A name that is no field by itself is tried again inside the "Waver Affected Fields" group,
    // so "Y" can reach "Waver Affected Fields.Y". Values such as amplMultiplier and affect are
    // checked only after this call, because assigning a member does not work them out.
    void Notify(const char* fieldName) {
        const auto& info = arrow->GetClassTypeInfo();
        auto field = info->FindField(fieldName);
        arrow->OnNotification(field ? field : info->FindField(std::string("Waver Affected Fields.") + fieldName));
    }

    std::shared_ptr<RecordingGfxRenderer> renderer = std::make_shared<RecordingGfxRenderer>();
    std::unique_ptr<RendererInstallation> installed;
    std::shared_ptr<CWidget> anchor;
    std::shared_ptr<CWidget> target;
    std::shared_ptr<CTutorialArrow> arrow;
};

TEST_F(TutorialArrowTest, SizePlaceTurnAndVerticesMatchTheTableForAPictureImageMagickMade) {
    TempDir dir;
    const std::string picture = dir.File("arrow.png");
    ASSERT_EQ(RunTool("convert -size 64x16 xc:'#ff8000' '" + picture + "'"), 0);
    // The shell's comparison gives the exit status, so 0 means that both numbers matched.
    ASSERT_EQ(RunTool("test \"$(identify -format '%w %h' '" + picture + "')\" = '64 16'"), 0)
        << "identify reads the picture as 64 x 16";
    renderer->imageSizes["arrow.png"] = {64, 16};

    // Seen from the anchor, the targets are 200, 500 and 30 away: (300, 400) and (18, 24) are
    // 3-4-5 triangles, which keeps the distances whole. The last is less than the 32 pixels that
    // the two texture ends take together.
    const struct {
        const char* name;
        vec2 target;
    } cases[] = {
        {"long", {300.0f, 100.0f}},
        {"slanted", {400.0f, 500.0f}},
        {"minimum", {118.0f, 124.0f}},
    };
    // The two offsets are written again as "4 6" in the script's input line below, so a change
    // here has to be made there too.
    arrow->anchorOffset = 4.0f;
    arrow->targetOffset = 6.0f;
    std::string script;
    for (const auto& c : cases) {
        char line[160];
        // One line holds the name, the texture size, the UV pair, the offsets, the anchor and the
        // target. The size, offsets and anchor are literals and must agree with the values set on
        // the arrow.
        std::snprintf(line, sizeof line, "%s 64 16 %g %g 4 6 100 100 %g %g\n", c.name, kStartUV, kEndUV, c.target.x,
                      c.target.y);
        script += line;
    }
    WriteFileBytes(dir.File("cases.txt"), script);
    ASSERT_EQ(RunTool("/usr/bin/python3 '" VELTO_GAME_TESTS_DIR "/hud/tutorial_arrow_layout.py' '" +
                      dir.File("cases.txt") + "' '" + dir.File("places.txt") + "'"),
              0);
    // For each case the table gives the name and five layout numbers, then eight vertices of four
    // numbers. Reading is by position, so the name is compared to catch a table that has slipped
    // out of step.
    std::istringstream places(ReadFileBytes(dir.File("places.txt")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string name;
        float width = 0, height = 0, px = 0, py = 0, rotation = 0;
        ASSERT_TRUE(places >> name >> width >> height >> px >> py >> rotation);
        ASSERT_EQ(name, c.name);
        target->SetPosition(c.target);
        // The same arrow serves all three cases, so each Update has to notice the moved target and
        // lay the arrow out afresh.
        arrow->Update(kFrameTime);
        ASSERT_NE(Drawn(), nullptr);
        EXPECT_NEAR(arrow->GetWidth(), width, 1e-3f);
        EXPECT_NEAR(arrow->GetHeight(), height, 1e-3f);
        EXPECT_NEAR(arrow->GetPositionAbsolute().x, px, 1e-3f);
        EXPECT_NEAR(arrow->GetPositionAbsolute().y, py, 1e-3f);
        EXPECT_NEAR(arrow->GetRotationAbsolute(), rotation, 1e-5f);
        const RecordingGfxObject& drawn = *Drawn();
        // The counts are asserted, not just expected, because the loop below indexes up to 7.
        ASSERT_EQ(drawn.positions.size(), 8u);
        ASSERT_EQ(drawn.texCoords.size(), 8u);
        for (std::size_t i = 0; i < 8; ++i) {
            float x = 0, y = 0, u = 0, v = 0;
            ASSERT_TRUE(places >> x >> y >> u >> v);
            EXPECT_NEAR(drawn.positions[i].x, x, 1e-3f) << "vertex " << i;
            EXPECT_NEAR(drawn.positions[i].y, y, 1e-3f) << "vertex " << i;
            EXPECT_NEAR(drawn.texCoords[i].x, u, 1e-6f) << "vertex " << i;
            EXPECT_NEAR(drawn.texCoords[i].y, v, 1e-6f) << "vertex " << i;
        }
        using Quad = std::array<std::uint16_t, 4>;
        // The middle quad borrows vertices 1 and 2 from the first and 4 and 7 from the last. Three
        // quads have twelve corners, and four shared ones bring that down to eight vertices.
        EXPECT_EQ(drawn.quads, (std::vector<Quad>{{0, 1, 2, 3}, {1, 4, 7, 2}, {4, 5, 6, 7}}));
    }
}

TEST_F(TutorialArrowTest, AStillArrowIsNotRebuiltAndItsTextureSizeIsReadOncePerName) {
    target->SetPosition({300.0f, 100.0f});
    arrow->OnLoaded();
    arrow->Update(kFrameTime);
    ASSERT_EQ(arrow->GetRebuildCount(), 1u);
    for (int i = 0; i < 10; ++i)
        arrow->Update(kFrameTime);
    EXPECT_EQ(arrow->GetRebuildCount(), 1u) << "nothing moved and the oscillator is off";
    target->SetPosition({301.0f, 100.0f});
    arrow->Update(kFrameTime);
    EXPECT_EQ(arrow->GetRebuildCount(), 2u) << "a pixel of movement rebuilds";
    EXPECT_EQ(renderer->imageSizeQuestions, 1);

    // A waving arrow rebuilds every frame and still asks for the size once.
    arrow->SetExtraWord(arrow->GetExtraWord() | CTutorialArrow::kWaverActive | 0x8000);
    // The flag word was changed directly, so this notification is what brings the Y flag, 0x8000,
    // into effect.
    Notify("Y");
    arrow->amplitude = 5.0f;
    arrow->frequency = 1.0f;
    Notify("Amplitude");
    for (int i = 0; i < 10; ++i)
        arrow->Update(kFrameTime);
    // The two rebuilds from before plus one for each of the ten frames.
    EXPECT_EQ(arrow->GetRebuildCount(), 12u);
    EXPECT_EQ(renderer->imageSizeQuestions, 1);
    renderer->imageSizes["other.png"] = {32, 8};
    arrow->texture = "other.png";
    arrow->Update(kFrameTime);
    EXPECT_EQ(renderer->imageSizeQuestions, 2) << "a new name is looked up";
    // The oscillator is still running, yet the height reported is the new picture's plain 8.
    EXPECT_FLOAT_EQ(arrow->GetHeight(), 8.0f);
}

TEST_F(TutorialArrowTest, RandomizeIsClampedAndTheMultiplierFollowsIt) {
    const struct {
        float given;
        float stored;
    } rows[] = {{1.5f, 1.0f}, {-0.5f, 0.0f}, {0.5f, 0.5f}};
    for (const auto& row : rows) {
        arrow->randomize = row.given;
        Notify("Randomize");
        EXPECT_FLOAT_EQ(arrow->randomize, row.stored);
        const float r = row.stored;
        // For 1 this gives 1/3, for 0 it gives 1, and for 0.5 it gives 1 / 1.75, about 0.571. The
        // clamped value is used, not the one given.
        EXPECT_FLOAT_EQ(arrow->amplMultiplier, 1.0f / (r * r + r + 1.0f));
    }
    arrow->randomize = 1.0f;
    // Zeroed so that the next check can pass only if the amplitude's notification works the
    // multiplier out as well.
    arrow->amplMultiplier = 0.0f;
    Notify("Amplitude");
    EXPECT_FLOAT_EQ(arrow->amplMultiplier, 1.0f / 3.0f);
    // The eight affected-field flags make "Affect".
    arrow->SetExtraWord(arrow->GetExtraWord() | 0x4000 | 0x10000 | 0x200000);
    // Notifying one flag rebuilds the whole mask from the word, so rotation and alpha appear along
    // with X.
    Notify("X");
    EXPECT_EQ(arrow->affect, CTutorialArrow::kAffectX | CTutorialArrow::kAffectRotation | CTutorialArrow::kAffectAlpha);
}

TEST_F(TutorialArrowTest, TheAutomaticChangeRampsAfterItsDelay) {
    arrow->autoChangeTime = 0.5f;
    arrow->newAmplitude = 10.0f;
    arrow->newFrequency = 2.0f;
    arrow->frequency = 1.0f;
    arrow->SetExtraWord(arrow->GetExtraWord() | CTutorialArrow::kWaverActive);
    arrow->OnLoaded();
    ASSERT_EQ(arrow->GetTransitions().size(), 1u);
    // Steps the oscillator alone, without Update, so the arrow's layout plays no part in the
    // numbers.
    const auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i)
            arrow->StepWaver(kFrameTime);
    };
    // Half a second is 32 frames here, so 31 frames stop just short of it.
    run(31);
    EXPECT_FLOAT_EQ(arrow->amplitude, 0.0f) << "the delay is not over before half a second";
    EXPECT_FALSE(arrow->GetTransitions()[0].started);
    run(1);
    EXPECT_TRUE(arrow->GetTransitions()[0].started);
    EXPECT_FLOAT_EQ(arrow->amplitude, 10.0f / 32.0f) << "the frame that starts it counts";
    run(15);
    // Sixteen of the ramp's 32 frames are done: the amplitude is half of 10, and the frequency is
    // halfway from 1 to 2.
    EXPECT_NEAR(arrow->amplitude, 5.0f, 1e-4f);
    EXPECT_NEAR(arrow->frequency, 1.5f, 1e-5f);
    run(16);
    // The 32nd frame of the ramp lands on the exact targets, and the finished transition leaves
    // the list.
    EXPECT_FLOAT_EQ(arrow->amplitude, 10.0f);
    EXPECT_FLOAT_EQ(arrow->frequency, 2.0f);
    EXPECT_TRUE(arrow->GetTransitions().empty());

    // A second load does not queue it again.
    arrow->OnLoaded();
    EXPECT_TRUE(arrow->GetTransitions().empty());
}

TEST_F(TutorialArrowTest, AYOffsetMovesTheArrowAndGrowsItsHeight) {
    target->SetPosition({300.0f, 100.0f});
    arrow->SetExtraWord(arrow->GetExtraWord() | CTutorialArrow::kWaverActive | 0x8000);
    Notify("Y");
    arrow->amplitude = 4.0f;
    arrow->frequency = 1.0f;
    Notify("Amplitude");
    // Loaded with its amplitude: no blend from an earlier one.
    arrow->OnLoaded();
    // Zero phases make the wave start at sin(0), so the expected offset can be written in closed
    // form.
    arrow->SetRandomPhases(0.0f, 0.0f);
    // A sixteenth of a cycle: sin(pi / 8) of the amplitude.
    for (int i = 0; i < 4; ++i)
        arrow->Update(kFrameTime);
    const float v = 4.0f * std::sin(2.0f * 3.1415927f / 16.0f);
    EXPECT_NEAR(arrow->GetWaverOutput().offset.y, v, 1e-4f);
    EXPECT_FLOAT_EQ(arrow->GetWaverOutput().offset.x, 0.0f);
    const RecordingGfxObject& drawn = *Drawn();
    // The offset counts twice: it stretches the height about the middle and then shifts the
    // result. With v about 1.531 the half height is 8.765, so the top edge is at 0.765 and the
    // bottom edge at 18.296.
    const float half = (16.0f + v) / 2.0f;
    EXPECT_NEAR(drawn.positions[0].y, 8.0f - half + v, 1e-4f);
    EXPECT_NEAR(drawn.positions[2].y, 8.0f + half + v, 1e-4f);
    EXPECT_NEAR(drawn.positions[0].x, 0.0f, 1e-4f) << "the X offset is 0";
}

TEST_F(TutorialArrowTest, TheCapturedOriginalsRoundTripAndAreNotCapturedAgain) {
    arrow->SetAlpha(0.5f);
    arrow->SetScale({2.0f, 3.0f});
    arrow->OnLoaded();
    // This flag is what the later load goes by: once it is set, the stored alpha and scale are
    // left alone.
    EXPECT_TRUE(arrow->originalSaved);
    EXPECT_FLOAT_EQ(arrow->originalAlpha, 0.5f);
    core.createXml = [] { return std::shared_ptr<IXMLNode>(std::make_shared<CXMLNodeEx>()); };
    ExpectObjectFormsRoundTrip(*hierarchy, "Arrow", {"Original alpha", "Original scale", "Original saved"}, [this] { return MakeSecondHierarchy(); });
    // A value different from the stored 0.5, so that a second capture would show.
    arrow->SetAlpha(0.25f);
    arrow->OnLoaded();
    EXPECT_FLOAT_EQ(arrow->originalAlpha, 0.5f) << "kept, not taken from the colour again";
    EXPECT_FLOAT_EQ(arrow->originalScale.x, 2.0f);
    EXPECT_FLOAT_EQ(arrow->originalScale.y, 3.0f);
}

} // namespace
} // namespace Velto::Test
