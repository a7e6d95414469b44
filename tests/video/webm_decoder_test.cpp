/*
 * Plays short WebM movies from memory through CWebmDecoder and compares the pictures with
 * reference frames decoded by ffmpeg. A decoder goes through Open, Initialize and Update before
 * CopyToTexture has a picture to give, and most tests read that picture back as a plane of luma
 * bytes. Update either sets the clock, when its second argument is true, or adds to it. The movies
 * run at 0.04 s a frame, so expected frame numbers follow from the clock. The remaining tests
 * cover alpha from a companion movie, refused input and files cut short.
 */
#include "video/webm_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "movie_fixtures.h"
#include "video/movie_decoder.h"
#include "video/movie_texture.h"

namespace Velto {
namespace {

using namespace Velto::Test;

// The size of the fixture movies. The fake textures and reference planes use it as well, so all of
// them must change together.
constexpr int kWidth = 64;
constexpr int kHeight = 48;

class WebmDecoderTest : public testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without its
    // movies.
    void SetUp() override { ASSERT_TRUE(MovieFixtures().ok) << "ffmpeg could not make the movies"; }

    std::unique_ptr<CWebmDecoder> Opened(const std::string& name, std::shared_ptr<MemoryMovieFiles> files) {
        auto decoder = std::make_unique<CWebmDecoder>(std::move(files));
        EXPECT_TRUE(decoder->Open(name));
        EXPECT_TRUE(decoder->Initialize());
        return decoder;
    }

    // Without a picture the result is a short text, which cannot equal a plane of 64 x 48 = 3072
    // bytes. One comparison thus checks both that there is a frame and that it is the right one.
    std::string Luma(CWebmDecoder& decoder) {
        auto texture = std::make_shared<FakeMovieTexture>(IMovieTexture::FormatYuva, kWidth, kHeight);
        if (!decoder.CopyToTexture(texture))
            return "no frame";
        return LumaOf(*texture, kWidth, kHeight);
    }

    std::string Reference(int frame, const std::string& name = "plain.webm") {
        return ReferenceLuma(name, frame, kWidth, kHeight);
    }
};

TEST_F(WebmDecoderTest, UpdatesFollowTheFrameTimingTable) {
    auto decoder = Opened("plain.webm", FilesWith({"plain.webm"}));
    // Initialize alone shows nothing; the first Update brings the first frame.
    EXPECT_EQ(Luma(*decoder), "no frame");
    EXPECT_EQ(FrameCount("plain.webm", kWidth, kHeight), 12);
    struct Step {
        float time;
        int frame;
    };
    // A frame due at or after the clock is shown already.
    const Step steps[] = {{0.0f, 0}, {0.04f, 1}, {0.05f, 2}, {0.08f, 2}, {0.081f, 3}, {0.44f, 11}};
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "time " << step.time);
        EXPECT_TRUE(decoder->Update(step.time, true));
        EXPECT_EQ(decoder->GetTime(), step.time);
        EXPECT_EQ(Luma(*decoder), Reference(step.frame));
    }
    std::int32_t count = 0;
    EXPECT_TRUE(decoder->GetFrameCount(count));
    // The call succeeds but answers -1 instead of the 12 frames counted above, so callers must not
    // take the result as a length.
    EXPECT_EQ(count, -1);
    std::uint32_t w = 0, h = 0, tw = 0, th = 0;
    EXPECT_TRUE(decoder->GetSize(w, h));
    EXPECT_TRUE(decoder->GetTextureSize(tw, th));
    EXPECT_EQ(w, 64u);
    EXPECT_EQ(h, 48u);
    EXPECT_EQ(tw, w);
    EXPECT_EQ(th, h);
}

TEST_F(WebmDecoderTest, PastTheEndKeepsTheClockAndTheLastFrame) {
    auto decoder = Opened("plain.webm", FilesWith({"plain.webm"}));
    int updates = 0;
    // Steps of 0.04 to 0.44 reach frames 1 to 11, which makes 11 updates. The twelfth asks for
    // 0.48, finds no frame and returns false, yet the clock still moves. The bound of 50 ends the
    // loop should the movie never end.
    while (decoder->Update(0.04f, false) && updates < 50)
        ++updates;
    EXPECT_EQ(updates, 11);
    EXPECT_FLOAT_EQ(decoder->GetTime(), 0.48f);
    EXPECT_EQ(Luma(*decoder), Reference(11));
    EXPECT_FALSE(decoder->Update(3.0f, true));
    EXPECT_EQ(decoder->GetTime(), 3.0f);
    EXPECT_EQ(Luma(*decoder), Reference(11));
}

TEST_F(WebmDecoderTest, BackwardUpdateRewindsAndDecodesFromTheStart) {
    auto decoder = Opened("plain.webm", FilesWith({"plain.webm"}));
    EXPECT_TRUE(decoder->Update(0.1f, false));
    EXPECT_TRUE(decoder->Update(0.1f, false));
    EXPECT_FLOAT_EQ(decoder->GetTime(), 0.2f);
    // 0.2 / 0.04 = 5. Below, 0.3 gives 7.5 and so frame 8, and 0.1 gives 2.5 and so frame 3.
    EXPECT_EQ(Luma(*decoder), Reference(5));
    EXPECT_TRUE(decoder->Update(0.3f, true));
    EXPECT_EQ(Luma(*decoder), Reference(8));
    // The clock goes back from 0.3 to 0.1. Video frames build on earlier ones, so frame 3 can only
    // match the reference if decoding starts over from the beginning.
    EXPECT_TRUE(decoder->Update(0.1f, true));
    EXPECT_EQ(decoder->GetTime(), 0.1f);
    EXPECT_EQ(Luma(*decoder), Reference(3));
    // Rewind sets the clock to 0; the Update after it brings frame 0 back.
    EXPECT_TRUE(decoder->Rewind());
    EXPECT_EQ(decoder->GetTime(), 0.0f);
    EXPECT_TRUE(decoder->Update(0.0f, true));
    EXPECT_EQ(Luma(*decoder), Reference(0));

    // Close and Initialize again start over.
    decoder->Close();
    EXPECT_EQ(Luma(*decoder), "no frame");
    EXPECT_TRUE(decoder->Initialize());
    EXPECT_TRUE(decoder->Update(0.12f, true));
    EXPECT_EQ(Luma(*decoder), Reference(3));
}

TEST_F(WebmDecoderTest, EveryDecodedLumaPlaneEqualsFfmpegs) {
    auto decoder = Opened("plain.webm", FilesWith({"plain.webm"}));
    for (int frame = 0; frame < 12; ++frame) {
        ASSERT_TRUE(decoder->Update(frame * 0.04f, true));
        EXPECT_EQ(Luma(*decoder), Reference(frame)) << frame;
    }
}

TEST_F(WebmDecoderTest, ColourWithinTwoOfFfmpegsConversion) {
    auto decoder = Opened("plain.webm", FilesWith({"plain.webm"}));
    int worst = 0;
    // Every third frame is enough here, since the test above compares all twelve luma planes. The
    // worst error over all of them counts, and 2 leaves room for different rounding in the two
    // conversions.
    for (int frame = 0; frame < 12; frame += 3) {
        ASSERT_TRUE(decoder->Update(frame * 0.04f, true));
        auto texture = std::make_shared<FakeMovieTexture>(IMovieTexture::FormatArgb, kWidth, kHeight, true);
        ASSERT_TRUE(decoder->CopyToTexture(texture));
        worst = std::max(worst, WorstColourError(*texture, "plain.webm", frame, kWidth, kHeight));
    }
    EXPECT_LE(worst, 2);
}

TEST_F(WebmDecoderTest, CompanionLumaBecomesAlpha) {
    // Only masked.webm is opened by name. The decoder finds the companion itself, under the same
    // name with _alpha before the extension.
    auto decoder = Opened("masked.webm", FilesWith({"masked.webm", "masked_alpha.webm"}));
    const std::uint8_t* alpha = AlphaFromLuma();
    for (int frame : {0, 4, 11}) {
        ASSERT_TRUE(decoder->Update(frame * 0.04f, true));
        const std::string companion = ReferenceLuma("masked_alpha.webm", frame, kWidth, kHeight);
        // Alpha is the fourth byte of a pixel in both formats, so one check serves for both.
        for (int format : {IMovieTexture::FormatYuva, IMovieTexture::FormatArgb}) {
            auto texture = std::make_shared<FakeMovieTexture>(format, kWidth, kHeight);
            ASSERT_TRUE(decoder->CopyToTexture(texture));
            int mismatches = 0;
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    // The companion's luma is not used directly but looked up in the table. The
                    // cast matters where char is signed: a luma of 200 would otherwise index the
                    // table at -56.
                    mismatches += texture->Pixel(x, y)[3] != alpha[static_cast<std::uint8_t>(companion[y * kWidth + x])]
                                      ? 1 : 0;
                }
            }
            EXPECT_EQ(mismatches, 0) << "frame " << frame << " format " << format;
        }
    }
}

TEST_F(WebmDecoderTest, CompanionOfAnotherSizePlaysOpaque) {
    // The companion exists but does not fit the picture. It is left out and every pixel gets alpha
    // 255, while the movie itself still plays.
    auto decoder = Opened("sized.webm", FilesWith({"sized.webm", "sized_alpha.webm"}));
    ASSERT_TRUE(decoder->Update(0.0f, true));
    auto texture = std::make_shared<FakeMovieTexture>(IMovieTexture::FormatYuva, kWidth, kHeight);
    ASSERT_TRUE(decoder->CopyToTexture(texture));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(texture->Pixel(x, y)[3], 255);
}

TEST_F(WebmDecoderTest, OpenRefusesWhatIsNotWebm) {
    struct Case {
        const char* name;
        std::shared_ptr<MemoryMovieFiles> files;
    };
    auto ogg = std::make_shared<MemoryMovieFiles>();
    // Ogg data under a .webm name: the contents decide, not the extension.
    ogg->Add("movie.webm", MovieFixtures().movies.at("movie.ogv"));
    auto empty = std::make_shared<MemoryMovieFiles>();
    empty->Add("empty.webm", "");
    const Case cases[] = {
        {"broken.webm", FilesWith({"broken.webm", "broken_alpha.webm"})},
        {"movie.webm", ogg},
        {"empty.webm", empty},
        {"missing.webm", std::make_shared<MemoryMovieFiles>()},
    };
    for (const Case& c : cases) {
        CWebmDecoder decoder(c.files);
        EXPECT_FALSE(decoder.Open(c.name)) << c.name;
        // Update after a refused Open must return false, not fail on a movie that is not there.
        EXPECT_FALSE(decoder.Update(0.0f, true)) << c.name;
    }
    CWebmDecoder noFiles(nullptr);
    EXPECT_FALSE(noFiles.Open("plain.webm"));
}

TEST_F(WebmDecoderTest, PictureSizeFromTheContainerIsCheckedFirst) {
    // PixelWidth (id 0xB0) of 64 stored in one byte; a width of 0 is refused.
    std::string bytes = MovieFixtures().movies.at("plain.webm");
    // The id is followed by 0x81, a length of one byte, and by the value 0x40 = 64. Overwriting
    // that third byte keeps the length of the file, so nothing else in it shifts.
    const std::string pixelWidth("\xB0\x81\x40", 3);
    const std::size_t at = bytes.find(pixelWidth);
    ASSERT_NE(at, std::string::npos);
    bytes[at + 2] = 0;
    auto files = std::make_shared<MemoryMovieFiles>();
    files->Add("zero.webm", bytes);
    CWebmDecoder decoder(files);
    // Open accepts the file; the width is refused only in Initialize.
    ASSERT_TRUE(decoder.Open("zero.webm"));
    EXPECT_FALSE(decoder.Initialize());
    // Starting from 1 shows that the call really writes the zeros.
    std::uint32_t w = 1, h = 1;
    decoder.GetTextureSize(w, h);
    EXPECT_EQ(w, 0u);
    EXPECT_EQ(h, 0u);
    EXPECT_FALSE(decoder.Update(0.0f, true));
}

TEST_F(WebmDecoderTest, TruncatedFilesEndCleanly) {
    const std::string& whole = MovieFixtures().movies.at("plain.webm");
    int previousFrames = 0;
    const std::size_t step = std::max<std::size_t>(1, whole.size() / 60);
    // About 60 cuts, from an empty file upwards. The bound lies one step past the end and the cut
    // is limited to the file size, so the last round always has the whole file, whatever the
    // remainder of the division.
    for (std::size_t cut = 0; cut < whole.size() + step; cut += step) {
        cut = std::min(cut, whole.size());
        SCOPED_TRACE(testing::Message() << "cut at " << cut << " of " << whole.size());
        auto files = std::make_shared<MemoryMovieFiles>();
        files->Add("cut.webm", whole.substr(0, cut));
        CWebmDecoder decoder(files);
        // A cut inside the headers may fail in either call, and then no Update may succeed.
        if (!decoder.Open("cut.webm") || !decoder.Initialize()) {
            EXPECT_FALSE(decoder.Update(0.0f, true));
            continue;
        }
        int frames = 0;
        // The movie has 12 frames, so reaching 40 means that the end was not noticed.
        while (frames < 40 && decoder.Update(frames * 0.04f, true)) {
            // A frame cut in the middle must not be shown: each frame that Update reports equals
            // the reference.
            ASSERT_EQ(Luma(decoder), Reference(frames)) << "frame " << frames;
            ++frames;
        }
        ASSERT_LT(frames, 40);
        // The end keeps the last frame shown.
        if (frames > 0) {
            EXPECT_EQ(Luma(decoder), Reference(frames - 1));
        }
        // More bytes must never give fewer frames.
        EXPECT_GE(frames, previousFrames);
        previousFrames = frames;
    }
    // The last round had the complete file, so all 12 frames are due. This also fails if every cut
    // was refused and the loop compared nothing.
    EXPECT_EQ(previousFrames, 12);
}

} // namespace
} // namespace Velto
