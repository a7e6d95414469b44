#pragma once
// What the DirectShow decoder tests share: a graphics renderer whose low-level
// renderer reports a chosen kind, graphics file access over movies in memory
// that tracks the streams it hands out, an ffmpeg-made ".mp4" movie, and
// solid NV12 pictures.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Source/LowLevel/Null/null_renderer.h"
#include "Source/LowLevel/gfx_file_system.h"
#include "gfx/gfx_renderer.h"
#include "io/memory_stream_reader.h"
#include "scripted_graph.h"
#include "support/fake_movie_texture.h"
#include "support/test_support.h"
#include "video/yuv_to_rgb.h"

namespace Velto::Test {

class KindRenderer final : public cNullRenderer {
public:
    explicit KindRenderer(int kind) : kind_(kind) {}
    int GetRendererType() override { return kind_; }

private:
    int kind_;
};

// A graphics renderer over a low-level renderer of the given kind, for the
// life of the object.
class RendererKindScope {
public:
    explicit RendererKindScope(int kind) {
        Kind() = kind;
        CGfxRenderer::SetLowLevelFactory(
            [](int) -> std::shared_ptr<IRenderer> { return std::make_shared<KindRenderer>(Kind()); });
        renderer_ = CreateGfxRenderer(nullptr, nullptr, 0, false);
    }
    ~RendererKindScope() {
        if (renderer_)
            renderer_->Shutdown();
        renderer_.reset();
        CGfxRenderer::SetLowLevelFactory(nullptr);
    }
    RendererKindScope(const RendererKindScope&) = delete;
    RendererKindScope& operator=(const RendererKindScope&) = delete;

private:
    static int& Kind() {
        static int kind = 0;
        return kind;
    }
    std::shared_ptr<CGfxRenderer> renderer_;
};

class TrackingFileAccess final : public IGfxFileAccess {
public:
    std::shared_ptr<IStreamReader> OpenRead(const std::string& path, int) override {
        auto found = files.find(path);
        if (found == files.end())
            return nullptr;
        auto stream = std::make_shared<CMemoryStreamReader>(
            found->second.data(), static_cast<std::uint32_t>(found->second.size()), path.c_str());
        handedOut.push_back(stream);
        return stream;
    }
    bool FileExists(const std::string& path) override { return files.count(path) != 0; }
    bool AnyStreamHeld() const {
        for (const auto& stream : handedOut)
            if (!stream.expired())
                return true;
        return false;
    }

    std::map<std::string, std::string> files;
    std::vector<std::weak_ptr<IStreamReader>> handedOut;
};

// Five frames of ffmpeg's test pattern in an MP4 file, made once per run.
inline const std::string& Mp4Clip() {
    static const std::string bytes = [] {
        TempDir dir;
        const std::string path = dir.File("clip.mp4");
        RunTool("ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i testsrc=size=64x48:rate=25 "
                "-frames:v 5 -c:v mpeg4 -f mp4 '" + path + "'");
        return ReadFileBytes(path);
    }();
    return bytes;
}

// An NV12 picture of one luma over grey chroma, in a buffer of the given stride and rows.
inline std::vector<std::uint8_t> SolidNv12(int stride, int rows, std::uint8_t luma) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stride) * rows, luma);
    bytes.resize(bytes.size() + static_cast<std::size_t>(stride) * ((rows + 1) / 2), 128);
    return bytes;
}

// The blue byte our converter makes of a grey pixel of that luma.
inline int GreyOf(std::uint8_t luma) {
    const std::vector<std::uint8_t> picture = SolidNv12(2, 2, luma);
    std::uint8_t pixels[16] = {};
    ConvertNv12ToBgra(pixels, picture.data(), picture.data() + 4, picture.data() + 5, 2, 2, 2, 2, 8, YuvToRgbTable,
                      false, false);
    return pixels[0];
}

constexpr REFERENCE_TIME kFrameTime = 400000; // 40 ms

inline std::uint8_t LumaOfPicture(int index) { return static_cast<std::uint8_t>(20 + (index * 3) % 150); }

// `count` solid 8 x 4 pictures, 40 ms apart, each of its own luma; the duration is their sum.
inline std::shared_ptr<SGraphScript> SolidScript(int count) {
    auto script = std::make_shared<SGraphScript>();
    for (int i = 0; i < count; ++i)
        script->pictures.push_back(
            {SolidNv12(script->width, script->height, LumaOfPicture(i)), i * kFrameTime, (i + 1) * kFrameTime});
    script->duration = count * kFrameTime;
    return script;
}

// The blue byte of the top-left pixel the decoder copies into a fresh texture (0xCD: none copied).
inline int ShownGrey(CDXVADecoder& decoder, int width = 8, int height = 4) {
    auto texture = std::make_shared<FakeMovieTexture>(0, width, height);
    decoder.CopyToTexture(texture);
    return texture->Pixel(0, 0)[0];
}

class DXVADecoderTest : public testing::Test {
protected:
    void SetUp() override {
        access_ = std::make_shared<TrackingFileAccess>();
        access_->files["clip.mp4"] = Mp4Clip();
        ASSERT_FALSE(access_->files["clip.mp4"].empty()) << "ffmpeg made no movie";
        SetGfxFileAccess(access_);
    }
    void TearDown() override { SetGfxFileAccess(nullptr); }

    std::shared_ptr<TrackingFileAccess> access_;
};

} // namespace Velto::Test
