// The movie element over a scripted decoder and the recording renderer.
#include "video/gfx_movie_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Source/LowLevel/renderer_resources.h"
#include "core/av_sync_timer_interface.h"
#include "gfx/gfx_renderer.h"
#include "support/recording_renderer.h"
#include "video/movie_decoder.h"
#include "video/movie_texture.h"

namespace Velto::Test {
namespace {

// A movie of `frames` frames 0.04 s apart, 320 x 240 in a 512 x 256 texture.
class ScriptedDecoder final : public CMovieDecoder {
public:
    bool Open(const std::string& name) override {
        log.push_back("Open " + name);
        return true;
    }
    bool Initialize() override {
        log.push_back("Initialize");
        return true;
    }
    bool Close() override {
        log.push_back("Close");
        return true;
    }
    bool IsValid() override { return valid; }
    bool GetSize(std::uint32_t& outWidth, std::uint32_t& outHeight) override {
        outWidth = 320;
        outHeight = 240;
        return true;
    }
    bool GetTextureSize(std::uint32_t& outWidth, std::uint32_t& outHeight) override {
        outWidth = 512;
        outHeight = 256;
        return true;
    }
    // A time past the last frame is refused and leaves the current one as it was, so the picture
    // shown last stays. With 5 frames the limit is 0.04 x 4.5 = 0.18: 0.16 is taken and 0.20 is
    // not. A refused request is recorded too. std::to_string writes six decimals, which is why the
    // tests compare with texts such as "rel 0.040000".
    bool Update(float value, bool absolute) override {
        updates.push_back((absolute ? "abs " : "rel ") + std::to_string(value));
        const float next = absolute ? value : time + value;
        // Half a frame of slack against the sums of steps.
        if (next > 0.04f * (static_cast<float>(frames) - 0.5f))
            return false;
        time = next;
        return true;
    }
    // The count leaves out calls without a texture, while the time is noted for each call; both
    // succeed.
    bool CopyToTexture(std::shared_ptr<IMovieTexture> texture) override {
        copies += texture ? 1 : 0;
        copiedAt.push_back(time);
        return true;
    }
    bool Rewind() override {
        log.push_back("Rewind");
        time = 0.0f;
        return true;
    }
    float GetTime() override { return time; }

    int frames = 5;
    bool valid = true;
    float time = 0.0f;
    int copies = 0;
    std::vector<float> copiedAt;
    std::vector<std::string> log;
    std::vector<std::string> updates;
};

class ScriptedTimer final : public IAVSyncTimer {
public:
    float GetTime() override { return time; }
    bool IsRunning() override { return running; }
    float time = 0.0f;
    bool running = true;
};

class MoviePanelTest : public testing::Test {
protected:
    void SetUp() override {
        renderer_ = CreateGfxRenderer(nullptr, nullptr, 0, false);
        ASSERT_TRUE(renderer_);
        panel_ = std::make_shared<CGfxMoviePanel>(decoder_);
        ASSERT_TRUE(panel_->Open("intro.webm"));
    }
    // The panel goes first, so whatever its destructor gives back meets a renderer that has not
    // been shut down yet.
    void TearDown() override {
        panel_.reset();
        renderer_->Shutdown();
    }
    RecordingRenderer& LowLevel() { return *installation_.Latest(); }
    std::shared_ptr<IRenderer> Device() { return renderer_->GetRenderer(); }
    // Updates, then prepares and draws as the holding image does.
    bool Frame(float seconds) {
        panel_->Update(seconds);
        // The result of PrepareDraw is not looked at: a frame counts as drawn when DrawTo says so.
        panel_->PrepareDraw(Device());
        return panel_->DrawTo(Device());
    }

    // Declared first and so destroyed last: the recording renderer is installed before SetUp
    // creates the renderer and outlives the panel and the decoder.
    RecordingRendererInstallation installation_;
    std::shared_ptr<CGfxRenderer> renderer_;
    std::shared_ptr<ScriptedDecoder> decoder_ = std::make_shared<ScriptedDecoder>();
    std::shared_ptr<CGfxMoviePanel> panel_;
};

// The picture aims at 0.1 s behind the sound. With the sound at 5.0 a jump in either direction
// lands on 4.9, while 4.85 is near enough to take its own step, 4.85 + 0.033 = 4.883. At 5.1 the
// picture waits, unchanged, for the sound to catch up. A sound at 0.05 would put the aim below
// zero, so the result stops at 0.
TEST(MovieSync, FollowsTheSoundWithinItsWindows) {
    struct Case {
        float synced, step, audio, expected;
        const char* what;
    } cases[] = {
        {4.75f, 0.033f, 5.0f, 4.9f, "more than 0.1 s behind: jumps forward"},
        {5.1f, 0.033f, 5.0f, 5.1f, "up to 0.5 s ahead: the picture holds"},
        {5.6f, 0.033f, 5.0f, 4.9f, "further ahead: jumps back"},
        {4.85f, 0.033f, 5.0f, 4.883f, "close enough: the own clock"},
        {0.0f, 0.033f, 0.05f, 0.0f, "the sound has hardly started"},
        {3.0f, 0.033f, 0.1f, 0.0f, "at the lead itself"},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(FollowSyncTime(c.synced, c.step, c.audio), c.expected, 1e-4f) << c.what;
}

TEST_F(MoviePanelTest, ARunningTimerGivesAbsoluteTimesAndAStoppedOneIsDroppedForGood) {
    // The default five frames end at 0.18 s, and the jump to 0.4 s below would be refused. A
    // hundred frames reach to 0.04 x 99.5 = 3.98 s.
    decoder_->frames = 100;
    auto timer = std::make_shared<ScriptedTimer>();
    timer->time = 0.05f;
    EXPECT_TRUE(panel_->SetSyncTimer(timer));
    panel_->Acquire();
    ASSERT_TRUE(panel_->Play(false));
    // Drops whatever Acquire and Play asked of the decoder, so that the entries read below come
    // from the updates of this test.
    decoder_->updates.clear();

    panel_->Update(0.033f);
    EXPECT_EQ(decoder_->updates.back(), "abs 0.000000") << "the sound at 0.05 s keeps the first frame";
    // The synced time still stands at 0, far behind the sound, so it jumps to 0.5 - 0.1 = 0.4.
    timer->time = 0.5f;
    panel_->Update(0.033f);
    EXPECT_NEAR(panel_->GetSyncedTime(), 0.4f, 1e-5f);
    EXPECT_EQ(decoder_->updates.back(), "abs 0.400000") << "far behind the sound: jumps forward";

    // The update that finds the timer stopped already uses the step it was given, as a relative
    // time, and lets go of the timer. Starting the timer again has no effect because the panel no
    // longer holds it.
    timer->running = false;
    panel_->Update(0.04f);
    EXPECT_FALSE(panel_->GetSyncTimer());
    EXPECT_EQ(decoder_->updates.back(), "rel 0.040000") << "on its own clock";
    timer->running = true;
    panel_->Update(0.04f);
    EXPECT_EQ(decoder_->updates.back(), "rel 0.040000") << "a dropped timer does not come back";
}

TEST_F(MoviePanelTest, WithoutLoopingTheEndIsReportedOnceAndTheLastFrameStays) {
    panel_->Acquire();
    ASSERT_TRUE(Frame(0.0f));
    ASSERT_TRUE(panel_->Play(false));
    int finishes = 0;
    // Steps 0 to 3 take the decoder from 0 to 0.16, its fifth frame. Step 4 asks for 0.20, is
    // refused and sets the finished flag. Steps 5 to 7 find the movie no longer playing, and the
    // flag is down again, so the sum stays at 1.
    for (int i = 0; i < 8; ++i) {
        Frame(0.04f);
        finishes += panel_->finished ? 1 : 0;
        if (i == 3) {
            // The position counts hundredths of a second: 0.16 s gives 16.
            EXPECT_EQ(panel_->position, 16u);
        }
    }
    EXPECT_EQ(finishes, 1);
    EXPECT_FALSE(panel_->playing);
    EXPECT_FALSE(panel_->finished) << "held for one update only";
    EXPECT_FLOAT_EQ(decoder_->copiedAt.back(), 0.16f) << "the texture keeps the last frame";
    EXPECT_EQ(std::count(decoder_->log.begin(), decoder_->log.end(), "Rewind"), 0) << "the end does not rewind";
}

TEST_F(MoviePanelTest, LoopingWrapsOnceAndGoesOnFromTheFirstFrame) {
    panel_->Acquire();
    ASSERT_TRUE(panel_->Play(true));
    int wraps = 0;
    std::vector<std::uint32_t> positions;
    // Four steps show frames 1 to 4, the fifth runs over the end and wraps to position 0, and the
    // sixth goes on to 4. The looped flag is summed to show that it is up after the fifth step and
    // down again after the sixth.
    for (int i = 0; i < 6; ++i) {
        Frame(0.04f);
        wraps += panel_->looped ? 1 : 0;
        positions.push_back(panel_->position);
    }
    EXPECT_EQ(wraps, 1);
    EXPECT_TRUE(panel_->playing);
    EXPECT_FALSE(panel_->finished);
    EXPECT_EQ(positions, (std::vector<std::uint32_t>{4, 8, 12, 16, 0, 4}));
    // The last entry is the sixth step. The one before it is an extra update of zero seconds made
    // at the wrap, which brings out the first frame without using up any time.
    EXPECT_EQ(decoder_->updates[decoder_->updates.size() - 2], "rel 0.000000") << "the first frame decoded at the wrap";
}

TEST_F(MoviePanelTest, TheQuadShowsThePictureOfTheLargerTexture) {
    panel_->SetColor({1.0f, 0.5f, 0.0f, 1.0f});
    // Repeat is set beforehand so that a clamp made by the panel would show up in the recorded
    // draw.
    Device()->SetTextureWrapU(0, WrapRepeat);
    panel_->Acquire();
    ASSERT_TRUE(panel_->GetTexture());
    EXPECT_EQ(panel_->width, 320u);
    EXPECT_EQ(panel_->frameCount, 0xFFFFFFFFu) << "a movie's frame count is unknown";
    ASSERT_TRUE(Frame(0.0f));
    const SRecordedDraw& draw = LowLevel().draws.back();
    ASSERT_EQ(draw.vertices.size(), 6u);
    EXPECT_EQ(draw.primitives, 2);
    EXPECT_EQ(draw.textures[0], panel_->GetTexture()->GetName());
    // The fifth of the six vertices of the two triangles is the corner opposite the origin. Its
    // texture coordinates stop where the picture ends, 320 / 512 = 0.625 and 240 / 256 = 0.9375,
    // and the unused rest of the texture stays out of sight.
    const SGfxVertex2D& far = draw.vertices[4];
    EXPECT_EQ(far.x, 1.0f);
    EXPECT_EQ(far.y, 1.0f);
    EXPECT_FLOAT_EQ(far.u, 320.0f / 512.0f);
    EXPECT_FLOAT_EQ(far.v, 240.0f / 256.0f);
    // Alpha comes first, then red, green and blue. Green 0.5 x 255 = 127.5 is cut down to 127,
    // which is 7F, not rounded up to 80.
    EXPECT_EQ(draw.vertices[0].diffuse, 0xFFFF7F00u);
    EXPECT_EQ(draw.wrapU[0], WrapRepeat) << "no clamp for a WebM movie";
}

TEST_F(MoviePanelTest, ClampedAddressingIsSetForTheDrawAndPutBack) {
    panel_->SetClampAddressing(true);
    // The device starts from the other mode, so a clamp in the draw can come from the panel alone,
    // and reading repeat afterwards proves that the old values were put back.
    Device()->SetTextureWrapU(0, WrapRepeat);
    Device()->SetTextureWrapV(0, WrapRepeat);
    panel_->Acquire();
    ASSERT_TRUE(Frame(0.0f));
    EXPECT_EQ(LowLevel().draws.back().wrapU[0], WrapClamp);
    EXPECT_EQ(LowLevel().draws.back().wrapV[0], WrapClamp);
    EXPECT_EQ(Device()->GetTextureWrapU(0), WrapRepeat);
    EXPECT_EQ(Device()->GetTextureWrapV(0), WrapRepeat);
}

TEST_F(MoviePanelTest, AStoppedOrPausedMovieUploadsAtMostOnce) {
    panel_->Acquire();
    for (int i = 0; i < 3; ++i)
        Frame(0.04f);
    EXPECT_EQ(decoder_->copies, 1) << "stopped: the first decoded frame only";
    ASSERT_TRUE(panel_->Play(false));
    // Read after Play, so the test does not depend on whether starting the movie uploads a picture
    // by itself.
    const int afterPlay = decoder_->copies;
    Frame(0.04f);
    EXPECT_EQ(decoder_->copies, afterPlay + 1);
    ASSERT_TRUE(panel_->Pause());
    Frame(0.04f);
    Frame(0.04f);
    EXPECT_EQ(decoder_->copies, afterPlay + 1) << "paused";
    ASSERT_TRUE(panel_->Resume());
    Frame(0.04f);
    EXPECT_EQ(decoder_->copies, afterPlay + 2);
}

TEST_F(MoviePanelTest, ALostAndRestoredDeviceShowsTheCurrentFrameAgain) {
    panel_->Acquire();
    ASSERT_TRUE(panel_->Play(false));
    Frame(0.04f);
    Frame(0.04f);
    panel_->ReleaseTexture();
    EXPECT_FALSE(panel_->GetTexture());
    EXPECT_FALSE(panel_->DrawTo(Device())) << "no texture, no draw";
    // Read after the texture is gone, so that the one further copy below belongs to RestoreTexture
    // and not to a frame.
    const int copies = decoder_->copies;
    panel_->RestoreTexture();
    ASSERT_TRUE(panel_->GetTexture());
    // The decoder gets its own time back as an absolute one, here "abs 0.080000" after two steps
    // of 0.04. This decodes the current frame again; a relative step could move on to the next.
    EXPECT_EQ(decoder_->updates.back(), "abs " + std::to_string(decoder_->time));
    EXPECT_EQ(decoder_->copies, copies + 1);
    EXPECT_TRUE(Frame(0.0f));
}

TEST_F(MoviePanelTest, ReleasingGivesEverythingBackAndClosesTheDecoder) {
    panel_->Acquire();
    // Acquire does not count its calls: the second one leaves the decoder initialised as it is,
    // and a single Release undoes both.
    panel_->Acquire();
    EXPECT_EQ(std::count(decoder_->log.begin(), decoder_->log.end(), "Initialize"), 1);
    panel_->Release();
    EXPECT_FALSE(panel_->GetTexture());
    EXPECT_FALSE(panel_->GetVertexRange().IsValid());
    EXPECT_EQ(decoder_->log.back(), "Close");
}

TEST_F(MoviePanelTest, AnInvalidDecoderIsSizedOnceItBecomesValid) {
    decoder_->valid = false;
    panel_->Acquire();
    EXPECT_FALSE(panel_->GetTexture()) << "no sizes yet";
    ASSERT_TRUE(panel_->Play(false));
    panel_->Update(0.04f);
    EXPECT_EQ(panel_->position, 0u) << "an invalid decoder does not advance";
    decoder_->valid = true;
    // The sizes are asked for again during an ordinary frame, without a second Acquire, and the
    // texture is made in time for the draw of that same frame.
    EXPECT_TRUE(Frame(0.0f));
    EXPECT_TRUE(panel_->GetTexture());
    EXPECT_EQ(panel_->height, 240u);
}

TEST(MoviePanel, WithoutADecoderNothingOpensOrDraws) {
    RecordingRendererInstallation installation;
    const std::shared_ptr<CGfxRenderer> renderer = CreateGfxRenderer(nullptr, nullptr, 0, false);
    ASSERT_TRUE(renderer);
    {
        // The inner scope destroys this panel before the renderer is shut down. Without a decoder
        // Play and PrepareDraw still report success; Open and DrawTo are the calls that fail. The
        // frame count stays 0 and does not become the "unknown" value of a real movie.
        CGfxMoviePanel panel(nullptr);
        EXPECT_FALSE(panel.Open("intro.bink"));
        panel.Acquire();
        EXPECT_TRUE(panel.Play(true));
        panel.Update(0.1f);
        EXPECT_TRUE(panel.PrepareDraw(renderer->GetRenderer()));
        EXPECT_FALSE(panel.DrawTo(renderer->GetRenderer()));
        EXPECT_EQ(panel.frameCount, 0u);
    }
    auto decoder = std::make_shared<ScriptedDecoder>();
    CGfxMoviePanel named(decoder);
    // ScriptedDecoder::Open accepts every name, so the refusal comes from the panel itself.
    EXPECT_FALSE(named.Open("")) << "an empty name";
    renderer->Shutdown();
}

TEST(MovieTextureOfRenderer, TheLockGivesTheRendererTexturesPitch) {
    RecordingRendererInstallation installation;
    const std::shared_ptr<CGfxRenderer> renderer = CreateGfxRenderer(nullptr, nullptr, 0, false);
    ASSERT_TRUE(renderer);
    const std::vector<std::uint32_t> pixels(8 * 4, 0);
    const std::shared_ptr<ITexture> texture = renderer->GetRenderer()->CreateTexture(8, 4, pixels.data(), 0);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetLockPitch(), 32) << "the null texture: width x 4";
    CMovieTextureOfRenderer adapter(texture);
    EXPECT_EQ(adapter.GetWidth(), 8);
    EXPECT_EQ(adapter.GetHeight(), 4);
    // The starting value 7 shows that a failed lock writes 0 to the pitch and does not leave it
    // untouched.
    std::uint16_t pitch = 7;
    EXPECT_EQ(adapter.Lock(pitch), nullptr) << "the null texture cannot be locked";
    EXPECT_EQ(pitch, 0);
    renderer->Shutdown();
}

} // namespace
} // namespace Velto::Test
