// The conversion threads: bands cover each row once and start on even rows, a
// banded copy writes the bytes a one-thread copy writes, and the Ogg decoder's
// banded frames are the plain converter's output of ffmpeg's own decode.
#include "video/frame_bands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <random>
#include <vector>

#include "movie_fixtures.h"
#include "video/movie_frame.h"
#include "video/ogg_decoder.h"
#include "video/yuv_to_rgb.h"

namespace Velto {
namespace {

using namespace Velto::Test;

// What one LogBand call was told, kept so that the checks can run on the test's own thread after
// Run has returned.
struct SBand {
    int first;
    int count;
    bool last;
};

// Bands arrive from several threads, so the vector grows only under the mutex. The tests read it
// without the lock, which needs Run to return only after the last band is done. The order of
// entries is whatever the threads made it, so no check may rest on it.
struct SBandLog {
    std::mutex mutex;
    std::vector<SBand> bands;
};

void LogBand(void* context, int firstRow, int rowCount, bool last) {
    // context must point to an SBandLog that outlives the job. The tests keep it on the stack, so
    // a call that came after Run had returned would write to a dead object.
    auto& log = *static_cast<SBandLog*>(context);
    std::lock_guard<std::mutex> lock(log.mutex);
    log.bands.push_back({firstRow, rowCount, last});
}

TEST(FrameBands, EveryRowOnceInBandsStartingOnEvenRows) {
    for (int helpers : {1, 2, 3}) {
        CFrameBands bands(helpers);
        EXPECT_EQ(bands.GetHelperCount(), helpers);
        // The odd heights end in a row without a partner, and heights 1 to 3 leave little or
        // nothing to share out among the threads.
        for (int height : {1, 2, 3, 15, 16, 17, 33, 720, 721}) {
            SCOPED_TRACE(testing::Message() << helpers << " helpers, height " << height);
            // Again and again: the threads take each job as they took the first.
            for (int round = 0; round < 20; ++round) {
                // The log is new each round while the helpers live on through all twenty, so a row
                // counted here belongs to this job alone.
                SBandLog log;
                bands.Run(LogBand, &log, height);
                std::vector<int> seen(static_cast<std::size_t>(height), 0);
                int lasts = 0;
                for (const SBand& band : log.bands) {
                    // In 4:2:0 pictures two rows share one chroma row, so a band starting on an
                    // odd row would begin in the middle of a pair.
                    EXPECT_EQ(band.first % 2, 0);
                    EXPECT_GT(band.count, 0);
                    EXPECT_LE(band.count, CFrameBands::kBandRows);
                    // The row < height bound keeps a band that is too long from writing past seen.
                    // For the band flagged last, such an overrun still fails the equality below.
                    for (int row = band.first; row < band.first + band.count && row < height; ++row)
                        ++seen[static_cast<std::size_t>(row)];
                    if (band.last) {
                        ++lasts;
                        EXPECT_EQ(band.first + band.count, height);
                    }
                }
                ASSERT_EQ(lasts, 1);
                // A count of 0 is a gap between bands and a count of 2 an overlap, so comparing
                // with 1 catches both.
                ASSERT_TRUE(std::all_of(seen.begin(), seen.end(), [](int n) { return n == 1; }));
            }
        }
    }
    // Threads made and ended with no job between.
    CFrameBands idle(2);
}

// Rows covered once each by bands of at most kBandRows, one of them the last.
bool EveryRowOnce(const SBandLog& log, int height) {
    std::vector<int> seen(static_cast<std::size_t>(height), 0);
    int lasts = 0;
    for (const SBand& band : log.bands) {
        // The end of the band is checked before its rows are counted, so the loop below can index
        // seen without a bound of its own.
        if (band.first % 2 != 0 || band.count <= 0 || band.count > CFrameBands::kBandRows ||
            band.first + band.count > height)
            return false;
        for (int row = band.first; row < band.first + band.count; ++row)
            ++seen[static_cast<std::size_t>(row)];
        // A band flagged last counts only when it also ends at height. One flagged too early adds
        // nothing, lasts is not 1, and the result is false.
        lasts += band.last && band.first + band.count == height ? 1 : 0;
    }
    return lasts == 1 && std::all_of(seen.begin(), seen.end(), [](int n) { return n == 1; });
}

TEST(FrameBands, AnnouncedJobsAreDoneWholeWhenTheyComeAndWhenTheyNeverCome) {
    for (int helpers : {1, 2}) {
        SCOPED_TRACE(testing::Message() << helpers << " helpers");
        CFrameBands bands(helpers);
        for (int round = 0; round < 60; ++round) {
            SCOPED_TRACE(testing::Message() << "round " << round);
            // Announced once, twice, or not at all; now and then an announcement no job follows.
            if (round % 3 != 2)
                bands.Announce();
            // Remainder 0 announces once, remainder 1 twice, and remainder 2 not at all, so that
            // Run also meets helpers that had no notice.
            if (round % 3 == 1)
                bands.Announce();
            // Rounds 3, 10, 17 and so on run no job. Round 3 leaves its announcement open, and
            // round 4 adds two more before its Run; round 17 neither announces nor runs.
            if (round % 7 == 3)
                continue;
            SBandLog log;
            // Odd rounds run 720 rows and even rounds 17, so a row count left over from the job
            // before would show in EveryRowOnce.
            const int height = round % 2 ? 720 : 17;
            bands.Run(LogBand, &log, height);
            ASSERT_TRUE(EveryRowOnce(log, height));
        }
        // Ended while its helpers wait awake for a job.
        bands.Announce();
    }
}

TEST(FrameBands, OneHelperFewerThanTheCoresAtLeastOneAtMostTwo) {
    const struct {
        unsigned cores;
        // A core count of 0 is what std::thread::hardware_concurrency may return when it cannot
        // tell, and it must still give one helper. From 3 cores up the answer stays at 2, as the
        // case of 15 shows.
        int helpers;
    } cases[] = {{0, 1}, {1, 1}, {2, 1}, {3, 2}, {15, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(CFrameBands::HelpersFor(c.cores), c.helpers) << c.cores;
}

// Random planes, top-down or bottom-up (negative strides, as some codecs hand them).
struct SRandomPicture {
    SRandomPicture(int w, int h, bool bottomUp, unsigned seed) : width(w), height(h), bottomUp(bottomUp) {
        std::mt19937 random(seed);
        y.resize(static_cast<std::size_t>(w) * h);
        // Chroma sizes round up, so the last odd column and row have samples too: 641 × 361 luma
        // goes with 321 × 181 chroma.
        u.resize(static_cast<std::size_t>((w + 1) / 2) * ((h + 1) / 2));
        v.resize(u.size());
        // One generator fills the three planes in turn, keeping the low eight bits of each draw.
        // The same seed gives the same picture on each run, so a failure can be repeated.
        for (auto* plane : {&y, &u, &v})
            for (std::uint8_t& b : *plane)
                b = static_cast<std::uint8_t>(random());
    }
    // The frame only points into this object's vectors, so the picture must outlive it.
    SMovieFrame Frame() const {
        SMovieFrame f;
        const int uvWidth = (width + 1) / 2;
        const int uvHeight = (height + 1) / 2;
        f.yStride = bottomUp ? -width : width;
        f.uvStride = bottomUp ? -uvWidth : uvWidth;
        // Bottom-up, row 0 of the picture is the last row in memory and the negative stride walks
        // back from there. At 640 × 481, y starts at byte 480 * 640 = 307200 and row 480 lands on
        // byte 0; the chroma planes start at 240 * 320 = 76800.
        f.y = y.data() + (bottomUp ? static_cast<std::ptrdiff_t>(height - 1) * width : 0);
        f.u = u.data() + (bottomUp ? static_cast<std::ptrdiff_t>(uvHeight - 1) * uvWidth : 0);
        f.v = v.data() + (bottomUp ? static_cast<std::ptrdiff_t>(uvHeight - 1) * uvWidth : 0);
        f.width = width;
        f.height = height;
        return f;
    }
    int width, height;
    bool bottomUp;
    std::vector<std::uint8_t> y, u, v;
};

TEST(FrameBands, ABandedCopyWritesTheBytesOfAOneThreadCopy) {
    struct Case {
        const char* name;
        int width, height, textureWidth, textureHeight, format;
        bool argb, companion, bottomUp;
        int helpers;
    };
    const Case cases[] = {
        {"720p colour", 1280, 720, 1280, 720, IMovieTexture::FormatArgb, true, false, false, 1},
        {"720p colour and alpha, three helpers", 1280, 720, 1280, 720, IMovieTexture::FormatArgb, true, true, false, 3},
        {"odd picture in a larger texture", 641, 361, 656, 368, IMovieTexture::FormatArgb, true, true, false, 2},
        {"RGBA order", 641, 361, 656, 368, IMovieTexture::FormatArgb, false, false, false, 1},
        {"bottom-up planes", 640, 481, 640, 496, IMovieTexture::FormatArgb, true, true, true, 2},
        {"raw YUVA", 641, 361, 656, 368, IMovieTexture::FormatYuva, true, true, false, 2},
        {"small frame, done on the caller", 64, 48, 80, 64, IMovieTexture::FormatArgb, true, true, false, 1},
    };
    unsigned seed = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SRandomPicture picture(c.width, c.height, c.bottomUp, seed++);
        const SRandomPicture companion(c.width, c.height, c.bottomUp, seed++);
        // alpha points at this local, so it needs a name that lives through both copies, as does
        // companion, which owns the planes.
        const SMovieFrame companionFrame = companion.Frame();
        const SMovieFrame* alpha = c.companion ? &companionFrame : nullptr;
        const auto w = static_cast<std::uint16_t>(c.textureWidth);
        const auto h = static_cast<std::uint16_t>(c.textureHeight);
        FakeMovieTexture alone(c.format, w, h, c.argb);
        FakeMovieTexture banded(c.format, w, h, c.argb);
        CFrameBands bands(c.helpers);
        ASSERT_TRUE(CopyMovieFrame(&alone, picture.Frame(), alpha));
        ASSERT_TRUE(CopyMovieFrame(&banded, picture.Frame(), alpha, &bands));
        // The whole frame goes under one lock, however many bands write into it.
        EXPECT_EQ(banded.locks, 1);
        EXPECT_EQ(banded.unlocks, 1);
        // The whole buffer is compared, so a band that wrote outside the picture's region would
        // show as well.
        EXPECT_TRUE(banded.pixels == alone.pixels);
    }
}

// A Theora movie large enough to be converted in bands, with an alpha companion.
struct SLargeMovies {
    bool ok = false;
    SMovieFixtures fixtures;
};

// These must agree with the size and frame count in the ffmpeg arguments below, because
// ReferenceFrame cuts the raw decode by them.
constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr int kFrames = 6;

const SLargeMovies& LargeMovies() {
    // Built on the first call and kept for the run. The temporary folder goes when the lambda
    // returns, since the fixtures hold the bytes in memory.
    static const SLargeMovies movies = [] {
        SLargeMovies m;
        TempDir dir;
        const std::string pattern = "-f lavfi -i testsrc2=size=640x360:rate=25 -frames:v 6 ";
        const std::string theora = "-c:v libtheora -pix_fmt yuv420p -q:v 6 ";
        m.ok = MakeMovie(dir, "large.ogv", pattern + theora, m.fixtures, true) &&
               MakeMovie(dir, "large_alpha.ogv", pattern + "-vf format=gray,format=yuv420p " + theora, m.fixtures,
                         true);
        return m;
    }();
    return movies;
}

// ffmpeg's yuv420p decode of one frame, as a frame.
SMovieFrame ReferenceFrame(const std::string& name, int frame) {
    const std::string& all = LargeMovies().fixtures.yuv.at(name);
    const std::size_t lumaSize = static_cast<std::size_t>(kWidth) * kHeight;
    // For 640 × 360 that is 230400 bytes of luma and 115200 of chroma, 345600 a frame, with U at
    // 230400 and V at 288000. A decode that is too short gives a frame with null planes, which the
    // test checks before it reads them.
    const std::size_t frameSize = lumaSize + lumaSize / 2;
    SMovieFrame f;
    if (all.size() < frameSize * (frame + 1))
        return f;
    const auto* base = reinterpret_cast<const std::uint8_t*>(all.data()) + frameSize * frame;
    f.y = base;
    f.u = base + lumaSize;
    f.v = base + lumaSize + lumaSize / 4;
    f.yStride = kWidth;
    f.uvStride = kWidth / 2;
    f.width = kWidth;
    f.height = kHeight;
    return f;
}

TEST(FrameBands, TheOggDecodersFramesAreThePlainConversionOfFfmpegsDecode) {
    ASSERT_TRUE(LargeMovies().ok) << "ffmpeg could not make the movies";
    auto files = std::make_shared<MemoryMovieFiles>();
    for (const char* name : {"large.ogv", "large_alpha.ogv"})
        files->Add(name, LargeMovies().fixtures.movies.at(name));
    // The companion is never named to the decoder. The alpha check below holds only if the decoder
    // finds large_alpha.ogv from the name of the movie.
    COggDecoder decoder(files);
    ASSERT_TRUE(decoder.Open("large.ogv"));
    ASSERT_TRUE(decoder.Initialize());
    std::uint32_t textureWidth = 0, textureHeight = 0;
    ASSERT_TRUE(decoder.GetTextureSize(textureWidth, textureHeight));
    const auto w = static_cast<std::uint16_t>(textureWidth);
    const auto h = static_cast<std::uint16_t>(textureHeight);
    for (int frame = 0; frame < kFrames; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        // Each time is the middle of a 40 ms frame, such as 0.14 s for frame 3, which lasts from
        // 0.12 to 0.16. Float rounding then cannot tip the choice to a neighbour.
        ASSERT_TRUE(decoder.Update(frame * 0.04f + 0.02f, true));
        // A new texture for each frame, so pixels left from the frame before cannot pass for this
        // one.
        auto texture = std::make_shared<FakeMovieTexture>(IMovieTexture::FormatArgb, w, h);
        ASSERT_TRUE(decoder.CopyToTexture(texture));
        const SMovieFrame picture = ReferenceFrame("large.ogv", frame);
        const SMovieFrame alpha = ReferenceFrame("large_alpha.ogv", frame);
        ASSERT_NE(picture.y, nullptr);
        ASSERT_NE(alpha.y, nullptr);
        // The picture's own rows, converted on this thread alone.
        std::vector<std::uint8_t> expected(static_cast<std::size_t>(kWidth) * kHeight * 4);
        ConvertYuv420ToBgra(expected.data(), picture.y, picture.u, picture.v, kWidth, kHeight, picture.yStride,
                            picture.uvStride, kWidth * 4, YuvToRgbTable, false, false);
        int mismatches = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const std::uint8_t* ours = texture->Pixel(x, y);
                const std::uint8_t* theirs = &expected[(static_cast<std::size_t>(y) * kWidth + x) * 4];
                const std::uint8_t a = AlphaFromLuma()[alpha.y[y * kWidth + x]];
                // The converter gives the three colour bytes, while the fourth must come from the
                // companion's luma through the table. Differences are counted rather than reported
                // singly, as a wrong frame could otherwise print 230400 failures.
                mismatches += std::equal(ours, ours + 3, theirs) && ours[3] == a ? 0 : 1;
            }
        }
        EXPECT_EQ(mismatches, 0);
    }
}

} // namespace
} // namespace Velto
