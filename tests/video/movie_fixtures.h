#pragma once
// Movies made by ffmpeg once per test run, with ffmpeg's own decodes of them
// as the reference, all held in memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "support/memory_movie_files.h"
#include "support/test_support.h"

namespace Velto::Test {

struct SMovieFixtures {
    bool ok = false;
    // Movie files by name, as a decoder sees them.
    std::map<std::string, std::string> movies;
    // ffmpeg's yuv420p and bgra decodes by movie name; bgra with exact arithmetic and
    // nearest-neighbour chroma, the way our converter samples it.
    std::map<std::string, std::string> yuv;
    std::map<std::string, std::string> bgra;
};

inline bool MakeMovie(const TempDir& dir, const std::string& name, const std::string& args, SMovieFixtures& out,
                      bool withReference) {
    const std::string path = dir.File(name);
    const std::string quiet = "ffmpeg -nostdin -hide_banner -loglevel error -y ";
    // One encoder thread: libvpx codes a frame differently with each thread count, and ffmpeg
    // takes as many threads as the process may use cores, so the frames compared (and those in
    // the goldens) would otherwise depend on the machine.
    if (RunTool(quiet + args + " -threads 1 '" + path + "'") != 0)
        return false;
    out.movies[name] = ReadFileBytes(path);
    if (!withReference)
        return !out.movies[name].empty();
    const std::string yuvPath = path + ".yuv", bgraPath = path + ".bgra";
    if (RunTool(quiet + "-i '" + path + "' -vsync 0 -f rawvideo -pix_fmt yuv420p '" + yuvPath + "'") != 0 ||
        RunTool(quiet + "-i '" + path + "' -vsync 0 -sws_flags neighbor+accurate_rnd+full_chroma_int -f rawvideo -pix_fmt bgra '" + bgraPath + "'") != 0)
        return false;
    out.yuv[name] = ReadFileBytes(yuvPath);
    out.bgra[name] = ReadFileBytes(bgraPath);
    return true;
}

// 12 frames at 25 fps of ffmpeg's test pattern.
inline const SMovieFixtures& MovieFixtures() {
    static const SMovieFixtures fixtures = [] {
        SMovieFixtures f;
        TempDir dir;
        const std::string pattern = "-f lavfi -i testsrc=size=64x48:rate=25 -frames:v 12 ";
        const std::string vp8 = "-c:v libvpx -b:v 300k -auto-alt-ref 0 ";
        const std::string grey = "-vf format=gray,format=yuv420p ";
        f.ok = MakeMovie(dir, "plain.webm", pattern + vp8, f, true) &&
               MakeMovie(dir, "masked.webm", pattern + vp8, f, true) &&
               MakeMovie(dir, "masked_alpha.webm",
                         "-f lavfi -i testsrc=size=64x48:rate=25:decimals=2 -frames:v 12 " + grey + vp8, f, true) &&
               MakeMovie(dir, "sized.webm", pattern + vp8, f, false) &&
               MakeMovie(dir, "sized_alpha.webm",
                         "-f lavfi -i testsrc=size=32x24:rate=25 -frames:v 12 " + grey + vp8, f, false) &&
               MakeMovie(dir, "broken.webm", pattern + vp8, f, false) &&
               // A Vorbis soundtrack first, then 66 × 50 Theora (coded as 80 × 64).
               MakeMovie(dir, "movie.ogv",
                         "-f lavfi -i sine=frequency=440:sample_rate=22050 -f lavfi "
                         "-i testsrc=size=66x50:rate=25 -map 0:a -map 1:v -frames:v 12 -t 0.48 "
                         "-c:a libvorbis -c:v libtheora -pix_fmt yuv420p -q:v 7 -serial_offset 100 -page_duration 40000",
                         f, true) &&
               MakeMovie(dir, "masked.ogv", "-f lavfi -i testsrc=size=64x48:rate=25 -frames:v 12 -c:v libtheora -pix_fmt yuv420p", f,
                         true) &&
               MakeMovie(dir, "masked_alpha.ogv",
                         "-f lavfi -i testsrc=size=64x48:rate=25:decimals=2 -frames:v 12 " + grey + "-c:v libtheora -pix_fmt yuv420p",
                         f, true) &&
               MakeMovie(dir, "sized.ogv", "-f lavfi -i testsrc=size=64x48:rate=25 -frames:v 12 -c:v libtheora -pix_fmt yuv420p", f,
                         false) &&
               MakeMovie(dir, "sized_alpha.ogv",
                         "-f lavfi -i testsrc=size=32x24:rate=25 -frames:v 12 " + grey + "-c:v libtheora -pix_fmt yuv420p", f, false);
        // The companion of broken.webm is an Ogg file.
        if (f.ok)
            f.movies["broken_alpha.webm"] = f.movies["movie.ogv"];
        return f;
    }();
    return fixtures;
}

inline std::shared_ptr<MemoryMovieFiles> FilesWith(std::initializer_list<std::string> names) {
    auto files = std::make_shared<MemoryMovieFiles>();
    for (const std::string& name : names)
        files->Add(name, MovieFixtures().movies.at(name));
    return files;
}

} // namespace Velto::Test

#include "support/fake_movie_texture.h"

namespace Velto::Test {

// Byte 0 of every pixel of the top-left region of a raw YUVA texture: the luma.
inline std::string LumaOf(const FakeMovieTexture& texture, int width, int height) {
    std::string luma;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            luma.push_back(static_cast<char>(texture.Pixel(x, y)[0]));
    return luma;
}

// The luma plane of one frame of ffmpeg's yuv420p decode.
inline std::string ReferenceLuma(const std::string& name, int frame, int width, int height) {
    const std::size_t frameSize = static_cast<std::size_t>(width * height + 2 * ((width + 1) / 2) * ((height + 1) / 2));
    const std::string& all = MovieFixtures().yuv.at(name);
    if (all.size() < frameSize * (frame + 1))
        return {};
    return all.substr(frameSize * frame, static_cast<std::size_t>(width * height));
}

inline int FrameCount(const std::string& name, int width, int height) {
    const std::size_t frameSize = static_cast<std::size_t>(width * height + 2 * ((width + 1) / 2) * ((height + 1) / 2));
    return static_cast<int>(MovieFixtures().yuv.at(name).size() / frameSize);
}

// The largest difference per channel between a BGRA texture and ffmpeg's BT.601
// conversion of the same frame. Our table scales U by 1.973 for blue where
// BT.601 has 2.018 (and 0.383 for green, 0.391): each is compared after that known shift, and where
// ffmpeg clamped, only on the side the shift leaves open.
inline int WorstColourError(const FakeMovieTexture& texture, const std::string& name, int frame, int width,
                            int height) {
    const std::string& bgra = MovieFixtures().bgra.at(name);
    const std::size_t frameSize = static_cast<std::size_t>(width * height + 2 * ((width + 1) / 2) * ((height + 1) / 2));
    const std::string& yuv = MovieFixtures().yuv.at(name);
    const std::size_t uPlane = frameSize * frame + static_cast<std::size_t>(width * height);
    const std::size_t base = static_cast<std::size_t>(frame) * width * height * 4;
    if (bgra.size() < base + static_cast<std::size_t>(width * height * 4) || yuv.size() < frameSize * (frame + 1))
        return 256;
    int worst = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* ours = texture.Pixel(x, y);
            const auto theirs = [&](int c) {
                return static_cast<int>(static_cast<std::uint8_t>(bgra[base + (y * width + x) * 4 + c]));
            };
            const int u = static_cast<std::uint8_t>(yuv[uPlane + (y / 2) * ((width + 1) / 2) + x / 2]);
            // Luma outside the limited range is not the table's business.
            const int luma = static_cast<std::uint8_t>(yuv[frameSize * frame + y * width + x]);
            if (luma < 16 || luma > 240)
                continue;
            // Blue, green, red shifts of our U scale against BT.601's.
            const double shifts[3] = {(1.973 - 2.018) * (u - 128), (0.391 - 0.383) * (u - 128), 0.0};
            for (int c = 0; c < 3; ++c) {
                const double expected = theirs(c) + shifts[c];
                int error = 0;
                if (theirs(c) == 0)
                    error = static_cast<int>(std::max(0.0, ours[c] - std::max(0.0, shifts[c])) + 0.5);
                else if (theirs(c) == 255)
                    error = static_cast<int>(std::max(0.0, 255 + std::min(0.0, shifts[c]) - ours[c]) + 0.5);
                else
                    error = static_cast<int>(std::abs(ours[c] - expected) + 0.5);
                worst = std::max(worst, error);
            }
            if (ours[3] != 255)
                worst = 256;
        }
    }
    return worst;
}

} // namespace Velto::Test
