// The stop-motion element over the recording renderer, with animated images
// read by the engine core's parser and pictures made by ImageMagick.
#include "video/stop_motion_panel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/random.h"
#include "gfx/gfx_image.h"
#include "gfx/gfx_renderer.h"
#include "io/kyve_image_parser.h"
#include "support/fake_data_files.h"
#include "support/gfx_file_access_double.h"
#include "support/null_engine_core.h"
#include "support/recording_renderer.h"
#include "support/test_support.h"

namespace Velto::Test {
namespace {

// Each test runs the real panel and parser against a device that only records draw calls. Open
// puts an animation text into files_, the parser made by core_ reads it from there, and the frame
// images are the two pictures written to dir_. Draw then returns what the panel sent to the
// device.
class StopMotionTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(RunTool("convert -size 64x32 xc:red " + dir_.File("a.png")), 0);
        ASSERT_EQ(RunTool("convert -size 64x32 xc:blue " + dir_.File("b.png")), 0);
        // The parser is built when the core asks for one, after SetUp, so the lambda captures this
        // to reach files_ and the animation texts that tests add later.
        core_.imageParser = [this] { return std::make_shared<CKyveImageParser>(files_); };
        renderer_ = CreateGfxRenderer(nullptr, &core_, 0, false);
        ASSERT_TRUE(renderer_);
    }
    // Panels go before the renderer shuts down, since an opened panel can hold textures of that
    // renderer. panels_ keeps each one from Open alive until here, even after the test body has
    // dropped its own pointer.
    void TearDown() override {
        panels_.clear();
        renderer_->Shutdown();
    }
    // An animation of 100 x 100 at 10 frames a second from the given frame elements.
    std::shared_ptr<CGfxStopMotionPanel> Open(const std::string& frames, const std::string& switches = "",
                                              bool expectOpen = true) {
        // With fps 10 a frame without a duration of its own lasts 0.1 s, the figure behind the
        // times in these tests. The switches are further attributes of the root element, such as
        // blendframes.
        files_.Add("anim.kyveimage", "<AnimatedImage fps=\"10\" width=\"100\" height=\"100\" " + switches + ">" +
                                         frames + "</AnimatedImage>");
        auto panel = std::make_shared<CGfxStopMotionPanel>();
        // A refused file is an expected result here too: the panel is still acquired and kept, so
        // a test of a failing Open needs no other path.
        EXPECT_EQ(panel->Open("anim.kyveimage"), expectOpen);
        panel->Acquire();
        panels_.push_back(panel);
        return panel;
    }
    // The middle frame alone uses b.png, so a texture name is enough to tell frame 1 from its
    // neighbours.
    std::shared_ptr<CGfxStopMotionPanel> ThreeFrames(const std::string& switches = "") {
        return Open("<frame source=\"a.png\"/><frame source=\"b.png\"/><frame source=\"a.png\"/>", switches);
    }
    // The list is emptied first, so it holds this panel's draws alone. The result refers to the
    // device's own list: read it before the next Draw, which clears it. DrawTo must return true
    // even when the panel is clipped away and records nothing.
    const std::vector<SRecordedDraw>& Draw(CGfxStopMotionPanel& panel) {
        RecordingRenderer& device = *installation_.Latest();
        device.draws.clear();
        panel.PrepareDraw(renderer_->GetRenderer());
        EXPECT_TRUE(panel.DrawTo(renderer_->GetRenderer()));
        return device.draws;
    }

    TempDir dir_;
    // Takes its path from dir_, which therefore has to be declared above it.
    ScopedFolderAccess access_{dir_.Path()};
    FakeDataFiles files_;
    NullEngineCore core_;
    // Declared before renderer_ and panels_, so it is destroyed after both of them.
    RecordingRendererInstallation installation_;
    std::shared_ptr<CGfxRenderer> renderer_;
    std::vector<std::shared_ptr<CGfxStopMotionPanel>> panels_;
};

TEST_F(StopMotionTest, FramesAdvanceByTheirDurationsAndTheEndStopsOnTheLast) {
    const auto panel = ThreeFrames();
    EXPECT_EQ(panel->frameCount, 3u);
    ASSERT_TRUE(panel->Play(false));
    // 0.25 s uses up frames 0 and 1 at 0.1 s each and leaves 0.05 s in frame 2, so the blend
    // factor is 0.05 / 0.1 = 0.5.
    panel->Update(0.25f);
    EXPECT_EQ(panel->position, 2u);
    EXPECT_TRUE(panel->frameChanged);
    EXPECT_NEAR(panel->GetTimeInFrame(), 0.05f, 1e-5f);
    EXPECT_NEAR(panel->GetBlendFactor(), 0.5f, 1e-4f);
    // The last frame now stands at 0.15 s, past its 0.1 s. Without looping the position stays, the
    // time in the frame drops to 0 and playing ends.
    panel->Update(0.1f);
    EXPECT_EQ(panel->position, 2u);
    EXPECT_EQ(panel->GetTimeInFrame(), 0.0f);
    EXPECT_TRUE(panel->finished);
    EXPECT_FALSE(panel->playing);
    panel->Update(0.1f);
    EXPECT_FALSE(panel->finished) << "held for one update";
    EXPECT_EQ(panel->position, 2u) << "a stopped animation keeps its frame";
}

TEST_F(StopMotionTest, LoopingWrapsToTheFirstFrame) {
    const auto panel = ThreeFrames();
    ASSERT_TRUE(panel->Play(true));
    // One pass takes 0.3 s, so 0.05 s is left over for frame 0 of the second pass.
    panel->Update(0.35f);
    EXPECT_EQ(panel->position, 0u);
    EXPECT_NEAR(panel->GetTimeInFrame(), 0.05f, 1e-5f);
    EXPECT_TRUE(panel->looped);
    EXPECT_TRUE(panel->playing);
    // This step stays inside frame 0 (0.06 s of 0.1 s), so looped goes back to false without
    // another frame change: like finished, it lasts for one update.
    panel->Update(0.01f);
    EXPECT_FALSE(panel->looped);
}

// One step longer than a pass over the frames goes on until the time is used: three
// frames of 0.1 s, so the frame is (step div 0.1) mod 3 and the blend factor the
// remainder over 0.1.
TEST_F(StopMotionTest, ALongStepGoesOnThroughTheFramesUntilItsTimeIsUsed) {
    struct Case {
        const char* name;
        float step;
        bool looping;
        std::uint32_t frame;
        float blend;
        bool finished;
    };
    // For 10.05 s, 100 whole frames have passed and 100 mod 3 = 1, with 0.05 s left over. The last
    // case has no second pass to go on to, so it stops on frame 2 with nothing left to blend.
    const Case cases[] = {
        {"two passes and a half frame", 0.75f, true, 1, 0.5f, false},
        {"just over two passes", 0.65f, true, 0, 0.5f, false},
        {"thirty-three passes", 10.05f, true, 1, 0.5f, false},
        {"past the end without looping", 0.75f, false, 2, 0.0f, true},
    };
    for (const Case& c : cases) {
        // A new panel for each case starts at frame 0, which the formula relies on.
        const auto panel = Open("<frame source=\"a.png\"/><frame source=\"b.png\"/><frame source=\"a.png\"/>",
                                "blendframes=\"1\"");
        ASSERT_TRUE(panel->Play(c.looping));
        panel->Update(c.step);
        EXPECT_EQ(panel->position, c.frame) << c.name;
        EXPECT_NEAR(panel->GetBlendFactor(), c.blend, 1e-3f) << c.name;
        EXPECT_EQ(panel->finished, c.finished) << c.name;
        // Every step here is longer than the 0.3 s pass, so each looping case must have wrapped.
        EXPECT_EQ(panel->looped, c.looping) << c.name;
        // A finished animation has no next frame to fade to and draws one quad, so the two-quad
        // check below does not apply.
        if (c.finished)
            continue;
        // b = 0.5: both quads get alpha 1 - 0.25 = 0.75 of 255.
        const std::vector<SRecordedDraw>& draws = Draw(*panel);
        ASSERT_EQ(draws.size(), 2u) << c.name;
        EXPECT_EQ(draws[0].vertices[0].diffuse >> 24, 191u) << c.name;
        EXPECT_EQ(draws[1].vertices[0].diffuse >> 24, 191u) << c.name;
    }
}

TEST_F(StopMotionTest, PositionsAndSecondsConvertThroughTheDurations) {
    const auto panel = ThreeFrames();
    // Frame 1 covers 0.1 s to 0.2 s, so 0.15 s falls in it. In the other direction a position
    // gives the sum of the durations before it: 0.1 + 0.1 = 0.2 s for frame 2.
    EXPECT_EQ(panel->SecondsToPosition(0.15f), 1u);
    EXPECT_EQ(panel->SecondsToPosition(0.0f), 0u);
    EXPECT_EQ(panel->SecondsToPosition(0.5f), 0u) << "past the end";
    EXPECT_NEAR(panel->PositionToSeconds(2), 0.2f, 1e-6f);
    EXPECT_EQ(panel->PositionToSeconds(3), 0.0f) << "not below the frame count";
    EXPECT_TRUE(panel->SetPosition(1));
    EXPECT_EQ(panel->GetFrameTexture()->GetName(), "b.png");
    // A refused position does not leave the panel where it was: it goes from frame 1 to frame 0.
    EXPECT_FALSE(panel->SetPosition(3));
    EXPECT_EQ(panel->position, 0u);
}

TEST_F(StopMotionTest, ARandomStartRotatesTheFileOrder) {
    std::string frames;
    // The left coordinate marks each frame with its place in the file, 0.0 to 0.4, because all
    // five share one image.
    for (int i = 0; i < 5; ++i)
        frames += "<frame source=\"a.png\" left=\"0." + std::to_string(i) + "\"/>";
    bool rotated = false;
    // One start may well fall on frame 0. If all five starts are equally likely, eight in a row do
    // so about once in 390,000 runs.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const auto panel = Open(frames, "randomstart=\"1\"");
        const std::vector<SImageFrame>& order = panel->GetFrames();
        ASSERT_EQ(order.size(), 5u);
        // Adding 0.5 rounds to the nearest whole number, as 10 times a parsed float can fall just
        // below it and would be cut to the number before.
        const int first = static_cast<int>(order[0].left * 10.0f + 0.5f);
        // The order must be rotated, not shuffled: a start at 3 gives 3, 4, 0, 1, 2.
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(order[static_cast<std::size_t>(i)].left, 0.1f * static_cast<float>((first + i) % 5), 1e-6f);
        rotated = rotated || first != 0;
    }
    EXPECT_TRUE(rotated) << "eight starts all at frame 0";
}

TEST_F(StopMotionTest, AFrameHalfOutsideIsCutWithItsTextureCoordinates) {
    // Moved left by 50 of 100 units, the frame spans -50 to 50. What remains covers x from 0 to
    // 0.5 and shows the right half of the image, u from 0.5 to 1.
    const auto panel = Open("<frame source=\"a.png\" width=\"100\" height=\"100\" dx=\"-50\"/>");
    const std::vector<SRecordedDraw>& draws = Draw(*panel);
    ASSERT_EQ(draws.size(), 1u);
    const std::vector<SGfxVertex2D>& v = draws[0].vertices;
    // One quad is two triangles of three vertices each.
    ASSERT_EQ(v.size(), 6u);
    EXPECT_FLOAT_EQ(v[0].x, 0.0f);
    EXPECT_FLOAT_EQ(v[0].u, 0.5f) << "the left half is cut away";
    EXPECT_FLOAT_EQ(v[1].x, 0.5f);
    EXPECT_FLOAT_EQ(v[1].u, 1.0f);
    EXPECT_FLOAT_EQ(v[4].y, 1.0f);
    EXPECT_FALSE(draws[0].textures[0].empty()) << "the frame's image is bound";

    // draws and v are not used from here on, because the next Draw clears the list they refer to.
    panel->SetRect({1.0f, 0.0f, 2.0f, 1.0f});
    EXPECT_TRUE(Draw(*panel).empty()) << "wholly outside";
    EXPECT_TRUE(panel->IsClippedAway());
    panel->SetRect({0.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_TRUE(Draw(*panel).empty()) << "a rectangle without width";
}

TEST_F(StopMotionTest, BlendedFramesCrossFadeAndTheLastFrameOfAnEndingAnimationDrawsOneQuad) {
    const auto panel = Open("<frame source=\"a.png\"/><frame source=\"b.png\"/>", "blendframes=\"1\"");
    ASSERT_TRUE(panel->Play(false));
    panel->Update(0.05f);
    const std::vector<SRecordedDraw>& both = Draw(*panel);
    ASSERT_EQ(both.size(), 2u);
    // Both quads lie one after the other in the same vertices, six for each.
    EXPECT_EQ(both[1].startVertex, both[0].startVertex + 6);
    // b = 0.5: 1 - b^2 = 0.75 for this frame, 1 - (1 - b)^2 = 0.75 for the next.
    EXPECT_EQ(both[0].vertices[0].diffuse >> 24, 191u);
    EXPECT_EQ(both[1].vertices[0].diffuse >> 24, 191u);

    // Frame 1 is the last of two and the animation does not loop, so there is no next frame and
    // the blend pass is dropped.
    ASSERT_TRUE(panel->SetPosition(1));
    EXPECT_EQ(Draw(*panel).size(), 1u);
    EXPECT_FALSE(panel->IsBlendPass());
    panel->SetLooping(true);
    panel->SetColor({1, 1, 1, 1});
    EXPECT_EQ(Draw(*panel).size(), 2u) << "looping fades the last frame into the first";
}

TEST_F(StopMotionTest, FramesWithoutDurationEndInsteadOfSpinning) {
    const auto panel = ThreeFrames();
    std::vector<SImageFrame> frames = panel->GetFrames();
    for (SImageFrame& frame : frames)
        frame.duration = 0.0f;
    // A negative duration must count as no time, or it would hand time back to the step and keep
    // it going.
    frames[1].duration = -1.0f;
    panel->SetFrames(frames);
    ASSERT_TRUE(panel->Play(true));
    panel->Update(0.1f);
    EXPECT_TRUE(panel->playing) << "a pass that uses no time ends the update";
    EXPECT_EQ(panel->position, 0u);
    // Nothing may be divided by a duration of zero, so the factor is a plain 0.
    EXPECT_EQ(panel->GetBlendFactor(), 0.0f);
    // Without looping the same frames are run through once, and the panel finishes on the last.
    panel->SetLooping(false);
    panel->Update(0.1f);
    EXPECT_TRUE(panel->finished);
    EXPECT_EQ(panel->position, 2u);
    EXPECT_EQ(panel->GetBlendFactor(), 0.0f);
}

// Three ways to fail: no such file, an animation without frames, and a frame whose image cannot be
// found.
TEST_F(StopMotionTest, OpeningFailsForMissingFilesFramesOrImages) {
    auto missing = std::make_shared<CGfxStopMotionPanel>();
    EXPECT_FALSE(missing->Open("none.kyveimage"));
    Open("", "", false);
    Open("<frame source=\"unknown.png\"/>", "", false);
}

TEST_F(StopMotionTest, WithoutASizeTheFirstFrameGivesIt) {
    files_.Add("sized.kyveimage", "<AnimatedImage fps=\"10\"><frame source=\"a.png\" right=\"0.5\"/></AnimatedImage>");
    CGfxStopMotionPanel panel;
    ASSERT_TRUE(panel.Open("sized.kyveimage"));
    // right="0.5" takes half of the 64 pixel wide image, hence 32, while the height stays the full
    // 32.
    EXPECT_EQ(panel.width, 32u);
    EXPECT_EQ(panel.height, 32u);
}

} // namespace
} // namespace Velto::Test
