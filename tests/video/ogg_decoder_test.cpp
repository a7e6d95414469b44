/*
 * Checks the Ogg decoder frame by frame against reference pictures that ffmpeg made from the same
 * movies. Each test puts movie bytes into an in-memory file set, opens and initialises a decoder
 * on it, moves it with Update and copies the current frame into a fake texture, whose luma, colour
 * or alpha is then compared. The order matters: until an Update succeeds there is no frame to
 * copy, and Rewind brings that state back. Frames last 0.04 s, so most tests aim at the middle of
 * one, frame x 0.04 + 0.02, where rounding cannot tip the choice. The later tests cover companion
 * alpha movies, files without a picture stream and files cut short.
 */
#include "video/ogg_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "movie_fixtures.h"
#include "video/movie_decoder.h"
#include "video/movie_texture.h"

namespace Velto {
namespace ogg_decoder {
namespace {

using namespace Velto::Test;

// movie.ogv: a 66 × 50 picture coded in an 80 × 64 frame.
constexpr int kWidth = 66;
constexpr int kHeight = 50;

class OggDecoderTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(MovieFixtures().ok) << "ffmpeg could not make the movies"; }

    // The checks in here do not stop the test, so a decoder comes back even if opening or
    // initialising failed.
    std::unique_ptr<COggDecoder> Opened(const std::string& name, std::shared_ptr<MemoryMovieFiles> files) {
        auto decoder = std::make_unique<COggDecoder>(std::move(files));
        EXPECT_TRUE(decoder->Open(name));
        EXPECT_TRUE(decoder->Initialize());
        return decoder;
    }

    // The texture is larger than the picture, and only the visible width and height are compared.
    // A failed copy gives "no frame", a text that cannot equal a reference of width x height
    // bytes.
    std::string Luma(COggDecoder& decoder, int width = kWidth, int height = kHeight) {
        auto texture = std::make_shared<FakeMovieTexture>(IMovieTexture::FormatYuva, 128, 64);
        if (!decoder.CopyToTexture(texture))
            return "no frame";
        return LumaOf(*texture, width, height);
    }

    std::string Reference(int frame) { return ReferenceLuma("movie.ogv", frame, kWidth, kHeight); }
};

TEST_F(OggDecoderTest, VorbisFirstThenTheoraIsChosen) {
    const std::string& bytes = MovieFixtures().movies.at("movie.ogv");
    // The first page begins the Vorbis stream.
    ASSERT_GT(bytes.size(), 40u);
    // An Ogg page header takes 27 bytes plus one length byte for each segment. With a single
    // segment the first packet therefore begins at byte 28.
    EXPECT_EQ(bytes.substr(28, 7), std::string("\x01vorbis", 7));
    auto decoder = Opened("movie.ogv", FilesWith({"movie.ogv"}));
    std::uint32_t w = 0, h = 0;
    ASSERT_TRUE(decoder->GetSize(w, h));
    EXPECT_EQ(w, 66u);
    EXPECT_EQ(h, 50u);
    // Theora codes whole blocks of 16 x 16, so 66 x 50 grows to 80 x 64, and the texture must hold
    // the coded frame.
    ASSERT_TRUE(decoder->GetTextureSize(w, h));
    EXPECT_EQ(w, 80u);
    EXPECT_EQ(h, 64u);
    // Initialising reads the sizes but decodes no picture; that takes an Update.
    EXPECT_EQ(Luma(*decoder), "no frame");
}

TEST_F(OggDecoderTest, UpdatesFollowTheFrameTimingTable) {
    auto decoder = Opened("movie.ogv", FilesWith({"movie.ogv"}));
    struct Step {
        float time;
        int frame;
        float frameEnd;
    };
    // A frame is shown until its end time (its granule time) has passed.
    const Step steps[] = {{0.0f, 0, 0.04f}, {0.04f, 0, 0.04f}, {0.05f, 1, 0.08f}, {0.08f, 1, 0.08f},
                          {0.081f, 2, 0.12f}, {0.46f, 11, 0.48f}};
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "time " << step.time);
        EXPECT_TRUE(decoder->Update(step.time, true));
        EXPECT_FLOAT_EQ(decoder->GetTime(), step.frameEnd);
        EXPECT_EQ(Luma(*decoder), Reference(step.frame));
    }
    EXPECT_EQ(FrameCount("movie.ogv", kWidth, kHeight), 12);
}

// A movie element restoring its texture hands the decoder's own time back to it.
TEST_F(OggDecoderTest, HandingTheTimeBackKeepsTheFrame) {
    auto decoder = Opened("movie.ogv", FilesWith({"movie.ogv"}));
    for (int frame = 0; frame < 11; ++frame) {
        ASSERT_TRUE(decoder->Update(frame * 0.04f + 0.02f, true));
        // For frame 0 the time handed back is 0.04, exactly its end. If the end belonged to the
        // next frame, each restore would skip one picture.
        ASSERT_TRUE(decoder->Update(decoder->GetTime(), true));
        EXPECT_EQ(Luma(*decoder), Reference(frame)) << frame;
    }
}

TEST_F(OggDecoderTest, PastTheEndAndBackAgain) {
    auto files = FilesWith({"movie.ogv"});
    auto decoder = Opened("movie.ogv", files);
    EXPECT_TRUE(decoder->Update(0.3f, true));
    EXPECT_EQ(Luma(*decoder), Reference(7));
    // The twelve frames end at 0.48 s. Both this absolute time and the relative step further down
    // fail, and neither takes the last picture away.
    EXPECT_FALSE(decoder->Update(2.0f, true));
    // The last frame stays.
    EXPECT_EQ(Luma(*decoder), Reference(11));
    EXPECT_FALSE(decoder->Update(0.04f, false));

    // An earlier time re-reads the file from byte 0.
    EXPECT_TRUE(decoder->Update(0.1f, true));
    EXPECT_EQ(Luma(*decoder), Reference(2));
    // 0.1 + 0.02 + 0.02 = 0.14 lies in frame 3, which runs from 0.12 to 0.16. Were each step
    // counted from the frame end that GetTime gives, the second would reach 0.18 and show frame 4.
    EXPECT_TRUE(decoder->Update(0.02f, false));
    EXPECT_TRUE(decoder->Update(0.02f, false));
    EXPECT_EQ(Luma(*decoder), Reference(3));
    EXPECT_TRUE(decoder->Rewind());
    EXPECT_EQ(Luma(*decoder), "no frame");
    EXPECT_TRUE(decoder->Update(0.0f, true));
    EXPECT_EQ(Luma(*decoder), Reference(0));

    // A closed decoder refuses updates but remembers its name: Initialize alone, without another
    // Open, makes it play again.
    decoder->Close();
    EXPECT_FALSE(decoder->Update(0.0f, true));
    EXPECT_TRUE(decoder->Initialize());
    EXPECT_TRUE(decoder->Update(0.13f, true));
    EXPECT_EQ(Luma(*decoder), Reference(3));
}

TEST_F(OggDecoderTest, EveryDecodedLumaPlaneEqualsFfmpegs) {
    auto decoder = Opened("movie.ogv", FilesWith({"movie.ogv"}));
    for (int frame = 0; frame < 12; ++frame) {
        ASSERT_TRUE(decoder->Update(frame * 0.04f + 0.02f, true));
        EXPECT_EQ(Luma(*decoder), Reference(frame)) << frame;
    }
}

TEST_F(OggDecoderTest, ColourWithinTwoOfFfmpegsConversion) {
    // The companion is left out of the file set, so the colours are compared without a mask.
    auto decoder = Opened("masked.ogv", FilesWith({"masked.ogv"}));
    int worst = 0;
    for (int frame : {0, 5, 11}) {
        ASSERT_TRUE(decoder->Update(frame * 0.04f + 0.02f, true));
        auto texture = std::make_shared<FakeMovieTexture>(IMovieTexture::FormatArgb, 64, 48, true);
        ASSERT_TRUE(decoder->CopyToTexture(texture));
        worst = std::max(worst, WorstColourError(*texture, "masked.ogv", frame, 64, 48));
    }
    EXPECT_LE(worst, 2);
}

TEST_F(OggDecoderTest, CompanionLumaBecomesAlphaAndAnotherSizePlaysOpaque) {
    auto decoder = Opened("masked.ogv", FilesWith({"masked.ogv", "masked_alpha.ogv"}));
    const std::uint8_t* alpha = AlphaFromLuma();
    for (int frame : {0, 6}) {
        ASSERT_TRUE(decoder->Update(frame * 0.04f + 0.02f, true));
        const std::string companion = ReferenceLuma("masked_alpha.ogv", frame, 64, 48);
        auto texture = std::make_shared<FakeMovieTexture>(IMovieTexture::FormatArgb, 64, 48);
        ASSERT_TRUE(decoder->CopyToTexture(texture));
        int mismatches = 0;
        // The companion's luma is stored row by row, so pixel (3, 2) is byte 2 x 64 + 3 = 131. Its
        // char is made unsigned before it serves as an index, because values above 127 could
        // otherwise turn negative. Counting the mismatches gives one message for each frame and
        // not one for each pixel.
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 64; ++x)
                mismatches += texture->Pixel(x, y)[3] != alpha[static_cast<std::uint8_t>(companion[y * 64 + x])] ? 1 : 0;
        }
        EXPECT_EQ(mismatches, 0) << frame;
    }

    // This companion differs in size from its movie, so it is passed over: the movie still plays,
    // and each pixel gets alpha 255.
    auto sized = Opened("sized.ogv", FilesWith({"sized.ogv", "sized_alpha.ogv"}));
    ASSERT_TRUE(sized->Update(0.0f, true));
    auto texture = std::make_shared<FakeMovieTexture>(IMovieTexture::FormatYuva, 64, 48);
    ASSERT_TRUE(sized->CopyToTexture(texture));
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(texture->Pixel(x, y)[3], 255);
    }
}

TEST_F(OggDecoderTest, FilesWithoutTheoraOrWithoutBytes) {
    struct Case {
        const char* name;
        const char* bytes;
        bool initializes;
    };
    const std::string webm = MovieFixtures().movies.at("plain.webm");
    auto files = std::make_shared<MemoryMovieFiles>();
    files->Add("webm.ogv", webm);
    files->Add("empty.ogv", "");
    files->Add("text.ogv", "OggS is not enough to make a page");
    const Case cases[] = {
        {"webm.ogv", nullptr, true}, {"empty.ogv", nullptr, true}, {"text.ogv", nullptr, true},
        {"missing.ogv", nullptr, false},
    };
    // Initialize fails for the missing file alone. A file that exists but holds no Theora stream
    // initialises and then has no size, no frame and a time of 0, so success here does not mean
    // there is a picture.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        COggDecoder decoder(files);
        EXPECT_TRUE(decoder.Open(c.name));
        EXPECT_EQ(decoder.Initialize(), c.initializes);
        std::uint32_t w = 0, h = 0;
        EXPECT_FALSE(decoder.GetSize(w, h));
        EXPECT_FALSE(decoder.GetTextureSize(w, h));
        EXPECT_FALSE(decoder.Update(0.0f, true));
        EXPECT_EQ(decoder.GetTime(), 0.0f);
        EXPECT_FALSE(decoder.CopyToTexture(std::make_shared<FakeMovieTexture>(0, 16, 16)));
    }
    COggDecoder unnamed(files);
    EXPECT_FALSE(unnamed.Open(""));
    EXPECT_FALSE(unnamed.Initialize());
}

TEST_F(OggDecoderTest, TruncatedFilesEndCleanly) {
    const std::string& whole = MovieFixtures().movies.at("movie.ogv");
    int previousFrames = 0;
    const std::size_t step = std::max<std::size_t>(1, whole.size() / 60);
    // The cuts go up in about sixty steps, and the bound of one step past the end lets the last
    // pass take the whole file. With 1000 bytes the step is 16: after 992 comes 1008, which is
    // brought down to 1000, and the next cut ends the loop.
    for (std::size_t cut = 0; cut < whole.size() + step; cut += step) {
        cut = std::min(cut, whole.size());
        SCOPED_TRACE(testing::Message() << "cut at " << cut << " of " << whole.size());
        auto files = std::make_shared<MemoryMovieFiles>();
        files->Add("cut.ogv", whole.substr(0, cut));
        COggDecoder decoder(files);
        ASSERT_TRUE(decoder.Open("cut.ogv"));
        ASSERT_TRUE(decoder.Initialize());
        int frames = 0;
        // The limit of 40, well above the twelve frames of the movie, keeps a decoder that never
        // reports the end from looping for ever.
        while (frames < 40 && decoder.Update(frames * 0.04f + 0.02f, true)) {
            ASSERT_EQ(Luma(decoder), Reference(frames)) << "frame " << frames;
            ++frames;
        }
        ASSERT_LT(frames, 40);
        std::string last = Luma(decoder);
        if (frames > 0) {
            // The frame the cut spoiled is never shown; what came before it stays.
            EXPECT_TRUE(last == Reference(frames - 1) || last == Reference(frames)) << frames;
        }
        // More bytes may not give fewer frames, and the whole file must give all twelve.
        EXPECT_GE(frames, previousFrames);
        previousFrames = std::max(previousFrames, frames);
    }
    EXPECT_EQ(previousFrames, 12);
}

} // namespace
} // namespace ogg_decoder
} // namespace Velto
