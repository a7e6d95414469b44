// The vector paths of the YUV converter give the table path's bytes: for every
// (Y, U, V) triple, and for random frames of small odd and even sizes with
// bottom-up planes, both edge flags and all three entry points.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "video/yuv_to_rgb.h"

namespace Velto {
namespace {

using Converter = void (*)(std::uint8_t*, const std::uint8_t*, const std::uint8_t*, const std::uint8_t*, int, int, int,
                           int, int, const std::uint32_t*, bool, bool);

// Names a path for failure messages; anything but the two vector paths prints as scalar.
const char* NameOf(EYuvPath path) { return path == EYuvPath::Sse2 ? "SSE2" : path == EYuvPath::Avx2 ? "AVX2" : "scalar"; }

// Runs the conversion on one path, then on the scalar one, and hands both results back.
class PathRunner {
public:
    // Puts back the path in use when the runner was made. Both() leaves the scalar path switched
    // on, so without this later tests in the same process would run on it.
    ~PathRunner() { SetYuvPathForTesting(saved_); }
    template <class Run>
    void Both(EYuvPath path, Run&& run) {
        // ASSERT returns from Both() alone, so after a failure here the calling test goes on with
        // its buffers as they were.
        ASSERT_TRUE(SetYuvPathForTesting(path));
        run(true);
        ASSERT_TRUE(SetYuvPathForTesting(EYuvPath::Scalar));
        run(false);
    }

private:
    // Read while the runner is constructed, so the runner has to exist before the first switch of
    // path.
    EYuvPath saved_ = GetYuvPath();
};

// Lists the vector paths this processor can run, SSE2 before AVX2. An empty list makes the calling
// tests skip, as there is nothing to hold against the scalar path.
std::vector<EYuvPath> VectorPaths() {
    std::vector<EYuvPath> paths;
    for (EYuvPath path : {EYuvPath::Sse2, EYuvPath::Avx2})
        if (IsYuvPathAvailable(path))
            paths.push_back(path);
    return paths;
}

TEST(YuvPaths, TheBestPathIsChosenAndTheScalarOneIsAlwaysThere) {
    EXPECT_TRUE(IsYuvPathAvailable(EYuvPath::Scalar));
    // Reads the path in use without setting one, so it relies on other tests having put theirs
    // back.
    EXPECT_TRUE(IsYuvPathAvailable(GetYuvPath()));
#if defined(__x86_64__)
    EXPECT_NE(GetYuvPath(), EYuvPath::Scalar) << "SSE2 is always there on x86-64";
    EXPECT_EQ(GetYuvPath() == EYuvPath::Avx2, IsYuvPathAvailable(EYuvPath::Avx2));
#endif
}

// One picture per V value: 128 x 128 chroma blocks, 64 per U value, each block's four lumas
// the next four of 0..255, so all 2^24 triples pass through every entry point.
TEST(YuvPaths, EveryTripleGivesTheScalarBytes) {
    const std::vector<EYuvPath> paths = VectorPaths();
    if (paths.empty())
        GTEST_SKIP() << "no vector path on this processor";
    // 256 x 256 lumas make 128 x 128 = 16384 chroma blocks: 256 U values times 64 blocks, whose
    // four lumas each cover the 256 Y values once.
    constexpr int kSide = 256;
    std::vector<std::uint8_t> y(kSide * kSide), u(kSide / 2 * kSide / 2), v(u.size()), uv(u.size() * 2);
    for (int row = 0; row < kSide / 2; ++row)
        for (int column = 0; column < kSide / 2; ++column) {
            // Row 1, column 2 is block 130: its lumas start at (130 % 64) * 4 = 8, so it holds 8,
            // 9, 10 and 11, and its U is 130 / 64 = 2.
            const int block = row * (kSide / 2) + column;
            const int luma = (block % 64) * 4;
            y[(2 * row) * kSide + 2 * column] = static_cast<std::uint8_t>(luma);
            y[(2 * row) * kSide + 2 * column + 1] = static_cast<std::uint8_t>(luma + 1);
            y[(2 * row + 1) * kSide + 2 * column] = static_cast<std::uint8_t>(luma + 2);
            y[(2 * row + 1) * kSide + 2 * column + 1] = static_cast<std::uint8_t>(luma + 3);
            u[block] = static_cast<std::uint8_t>(block / 64);
        }
    std::vector<std::uint8_t> fast(kSide * kSide * 4), slow(fast.size());
    PathRunner runner;
    for (EYuvPath path : paths) {
        // Each differing picture adds one, so a path reports a single number from 0 to 768 (256 V
        // values by three entry points) instead of printing whole buffers.
        int mismatches = 0;
        for (int vValue = 0; vValue < 256; ++vValue) {
            std::fill(v.begin(), v.end(), static_cast<std::uint8_t>(vValue));
            for (std::size_t i = 0; i < u.size(); ++i) {
                uv[2 * i] = u[i];
                uv[2 * i + 1] = v[i];
            }
            // NV12 gets the one interleaved plane twice, V starting a byte after U. Its stride is
            // 256 because a row holds 128 pairs, where the planar rows hold 128 bytes.
            const struct {
                Converter convert;
                const std::uint8_t* u;
                const std::uint8_t* v;
                int uvStride;
            } entries[] = {{&ConvertYuv420ToBgra, u.data(), v.data(), kSide / 2},
                           {&ConvertYuv420ToRgba, u.data(), v.data(), kSide / 2},
                           {&ConvertNv12ToBgra, uv.data(), uv.data() + 1, kSide}};
            for (const auto& entry : entries) {
                runner.Both(path, [&](bool onPath) {
                    entry.convert((onPath ? fast : slow).data(), y.data(), entry.u, entry.v, kSide, kSide, kSide,
                                  entry.uvStride, kSide * 4, YuvToRgbTable, false, false);
                });
                mismatches += fast != slow;
            }
        }
        EXPECT_EQ(mismatches, 0) << NameOf(path);
    }
}

TEST(YuvPaths, RandomFramesGiveTheScalarBytesAndTouchNothingElse) {
    const std::vector<EYuvPath> paths = VectorPaths();
    if (paths.empty())
        GTEST_SKIP() << "no vector path on this processor";
    // With a fixed seed std::mt19937 gives the same sequence on each run, so a failing size fails
    // again.
    std::mt19937 random(53);
    const auto byte = [&] { return static_cast<std::uint8_t>(random() & 0xFF); };
    PathRunner runner;
    for (EYuvPath path : paths) {
        // Widths from 1 to 67 give every remainder for steps of 4, 8, 16 and 32 pixels, including
        // frames narrower than one step.
        for (int width = 1; width <= 67; ++width) {
            for (int height = 1; height <= 9; ++height) {
                // Chroma sizes round up, so an odd last column or row has its own sample: 5 x 3
                // pixels need 3 x 2.
                const int chromaWidth = (width + 1) / 2, chromaHeight = (height + 1) / 2;
                // Rows are padded by 3 luma and 2 chroma samples. The padding is random too, so a
                // path that let it reach a pixel would stand out against the scalar result.
                const int yStride = width + 3, uvStride = chromaWidth + 2;
                std::vector<std::uint8_t> y(static_cast<std::size_t>(yStride) * height);
                std::vector<std::uint8_t> u(static_cast<std::size_t>(uvStride) * chromaHeight), v(u.size());
                std::vector<std::uint8_t> uv(static_cast<std::size_t>(uvStride) * 2 * chromaHeight);
                for (auto* plane : {&y, &u, &v, &uv})
                    for (std::uint8_t& b : *plane)
                        b = byte();
                // The flags follow from the size, so the size in a failure message is enough to
                // repeat the case: 5 x 3 has wider set and taller clear.
                const bool wider = (width + height) % 2 == 0, taller = height % 3 != 0;
                const bool bottomUp = (width * 7 + height) % 2 == 0;
                // Room for the edge flags' extra column and row, and a border that must stay.
                const int dstStride = (width + 2) * 4;
                // For 5 x 3 this is 5 rows of 28 bytes.
                const std::size_t dstSize = static_cast<std::size_t>(dstStride) * (height + 2);
                std::vector<std::uint8_t> fast(dstSize), slow(dstSize);
                const struct {
                    Converter convert;
                    const std::uint8_t* u;
                    const std::uint8_t* v;
                    int uvStride;
                } entries[] = {{&ConvertYuv420ToBgra, u.data(), v.data(), uvStride},
                               {&ConvertYuv420ToRgba, u.data(), v.data(), uvStride},
                               {&ConvertNv12ToBgra, uv.data(), uv.data() + 1, uvStride * 2}};
                for (const auto& entry : entries) {
                    runner.Both(path, [&](bool onPath) {
                        std::vector<std::uint8_t>& out = onPath ? fast : slow;
                        // Refilled before each run, so a byte outside the frame that one path
                        // writes and the other leaves alone shows in the comparison of the whole
                        // buffers.
                        std::fill(out.begin(), out.end(), 0xCD);
                        // Bottom-up: the planes' last rows first, walked with negative strides.
                        const std::uint8_t* yStart = bottomUp ? y.data() + (height - 1) * yStride : y.data();
                        // Start and stride have to turn together: with height 5 there are 3 chroma
                        // rows, so the walk starts two strides in and steps back to the plane's
                        // first row. The same offset keeps the NV12 V pointer on V bytes.
                        const int chromaStride = bottomUp ? -entry.uvStride : entry.uvStride;
                        const std::ptrdiff_t chromaStart = bottomUp ? static_cast<std::ptrdiff_t>(chromaHeight - 1) * entry.uvStride : 0;
                        entry.convert(out.data(), yStart, entry.u + chromaStart, entry.v + chromaStart, width,
                                      height, bottomUp ? -yStride : yStride, chromaStride, dstStride, YuvToRgbTable,
                                      wider, taller);
                    });
                    ASSERT_EQ(fast, slow) << NameOf(path) << " " << width << " x " << height
                                          << (bottomUp ? " bottom-up" : "") << (wider ? " wider" : "")
                                          << (taller ? " taller" : "");
                }
            }
        }
    }
}

// The built-in table's words may be worked out rather than looked up; a table of the
// caller's own (here with the luma words reversed) is still read word by word on every path.
TEST(YuvPaths, ACallersOwnTableIsReadOnEveryPath) {
    const std::vector<EYuvPath> paths = VectorPaths();
    if (paths.empty())
        GTEST_SKIP() << "no vector path on this processor";
    std::vector<std::uint32_t> table(YuvToRgbTable, YuvToRgbTable + 768);
    // Word 0 becomes the built-in word 255 and so on, while the chroma words from 256 on stay as
    // they are.
    for (int index = 0; index < 256; ++index)
        table[static_cast<std::size_t>(index)] = YuvToRgbTable[255 - index];
    // An odd width with an even height: 19 chroma samples in each of 3 rows, and 38 / 2 * 6 / 2
    // gives those 57 bytes.
    constexpr int kWidth = 37, kHeight = 6;
    std::mt19937 random(7);
    std::vector<std::uint8_t> y(kWidth * kHeight), u((kWidth + 1) / 2 * kHeight / 2), v(u.size());
    for (auto* plane : {&y, &u, &v})
        for (std::uint8_t& b : *plane)
            b = static_cast<std::uint8_t>(random() & 0xFF);
    std::vector<std::uint8_t> fast(kWidth * kHeight * 4), slow(fast.size()), builtIn(fast.size());
    PathRunner runner;
    for (EYuvPath path : paths) {
        for (Converter convert : {&ConvertYuv420ToBgra, &ConvertYuv420ToRgba}) {
            runner.Both(path, [&](bool onPath) {
                convert((onPath ? fast : slow).data(), y.data(), u.data(), v.data(), kWidth, kHeight, kWidth,
                        (kWidth + 1) / 2, kWidth * 4, table.data(), false, false);
            });
            EXPECT_EQ(fast, slow) << NameOf(path);
            // Both() has just left the scalar path on, so this reference picture comes from it.
            convert(builtIn.data(), y.data(), u.data(), v.data(), kWidth, kHeight, kWidth, (kWidth + 1) / 2,
                    kWidth * 4, YuvToRgbTable, false, false);
            // The equality above would also hold if both paths ignored the table handed in; this
            // comparison rules that out.
            EXPECT_NE(fast, builtIn) << NameOf(path) << ": the reversed luma shows";
        }
    }
}

} // namespace
} // namespace Velto
