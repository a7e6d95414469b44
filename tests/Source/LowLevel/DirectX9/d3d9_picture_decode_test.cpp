// Pictures decoded on the background workers: the pixels a texture ends with are those of a
// decode on the loading thread, a picture no loader takes fails once its decode ends, a texture
// dropped while its decode runs leaves nothing writing into it, and a decode no worker has
// begun runs on the thread that needs it. Run under ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Source/LowLevel/DirectX9/d3d9_renderer.h"
#include "Source/LowLevel/DirectX9/d3d9_texture.h"
#include "Source/LowLevel/os_data.h"
#include "Source/LowLevel/picture_decodes.h"
#include "core/async_task.h"
#include "support/gfx_file_access_double.h"
#include "support/recording_d3d9.h"
#include "support/stb_pixels.h"
#include "support/test_support.h"

namespace Velto {
namespace {

HWND FakeWindow() { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x5000)); }

class D3D9PictureDecodeTest : public testing::Test {
protected:
    void SetUp() override {
        SetBackgroundWorkInline(false);
        // Rounded up to powers of two, so each level has a margin the finish must clear.
        device_.script.caps.TextureCaps = D3DPTEXTURECAPS_POW2;
        ASSERT_TRUE(LoadD3D9ModuleForRenderer());
        renderer_ = std::make_shared<cD3D9Renderer>();
        OsWinData data(FakeWindow());
        ASSERT_TRUE(renderer_->Init(&data, 640, 480));
        caption_ = Velto::Test::ReadFileBytes(Velto::Test::DataFile("widgets/button_caption_256x192.png"));
        ASSERT_FALSE(caption_.empty());
    }
    void TearDown() override {
        if (renderer_)
            renderer_->Shutdown();
        renderer_.reset();
        SetBackgroundWorkInline(false);
    }

    std::shared_ptr<cD3D9Texture> Load(const std::string& name) {
        return std::dynamic_pointer_cast<cD3D9Texture>(renderer_->LoadTexture(name));
    }

    // The picture's pixels as stb reads them, B, G, R, A, and a margin of transparent black.
    void ExpectPixels(cD3D9Texture& texture, const std::string& bytes) {
        int width = 0, height = 0;
        const std::vector<std::uint8_t> expected = Velto::Test::StbRgba(bytes, width, height);
        ASSERT_FALSE(expected.empty());
        const auto* bits = static_cast<const std::uint8_t*>(texture.Lock(0));
        ASSERT_NE(bits, nullptr);
        const std::size_t pitch = texture.GetPitch();
        EXPECT_EQ(Velto::Test::PixelsDifferingFromStb(expected, width, height, true,
                                                      [&](int y) { return bits + std::size_t(y) * pitch; }),
                  0);
        std::size_t marginNonZero = 0;
        for (int y = 0; y < texture.GetHeight(); ++y)
            for (int x = y < height ? width : 0; x < texture.GetWidth(); ++x)
                for (int c = 0; c < 4; ++c)
                    marginNonZero += bits[std::size_t(y) * pitch + std::size_t(x) * 4 + c] != 0;
        EXPECT_EQ(marginNonZero, 0u);
        texture.Unlock();
    }

    Velto::Test::RecordingD3D9 device_;
    std::shared_ptr<cD3D9Renderer> renderer_;
    std::string caption_;
};

// Several PNGs at once, each finished another way (a lock, the device texture, the created
// flag), and a JPEG, which no worker decodes.
TEST_F(D3D9PictureDecodeTest, PicturesDecodedOnWorkersEndAsThoseDecodedHere) {
    Velto::Test::TempDir dir;
    ASSERT_EQ(Velto::Test::RunTool("convert -size 100x60 gradient:red-blue '" + dir.File("gradient.jpg") +
                                   "' && convert -size 40x30 xc:white -fill '#208040' -draw 'rectangle 3,4 20,25' "
                                   "-define png:interlace=line '" + dir.File("interlaced.png") + "'"),
              0);
    std::vector<std::string> names;
    for (int index = 0; index < 6; ++index) {
        names.push_back("caption_" + std::to_string(index) + ".png");
        Velto::Test::WriteFileBytes(dir.File(names.back()), caption_);
    }
    names.push_back("interlaced.png");
    Velto::Test::ScopedFolderAccess local(dir.Path());
    std::vector<std::shared_ptr<cD3D9Texture>> textures;
    for (const std::string& name : names) {
        textures.push_back(Load(name));
        ASSERT_NE(textures.back(), nullptr) << name;
        EXPECT_TRUE(textures.back()->IsDecoding()) << name;
    }
    const auto jpeg = Load("gradient.jpg");
    ASSERT_NE(jpeg, nullptr);
    EXPECT_FALSE(jpeg->IsDecoding());
    EXPECT_NE(textures[1]->GetDeviceTexture(), nullptr);
    EXPECT_TRUE(textures[2]->IsCreated());
    for (std::size_t index = 0; index < names.size(); ++index) {
        SCOPED_TRACE(names[index]);
        ExpectPixels(*textures[index], Velto::Test::ReadFileBytes(dir.File(names[index])));
        EXPECT_FALSE(textures[index]->IsDecoding());
    }
    ExpectPixels(*jpeg, Velto::Test::ReadFileBytes(dir.File("gradient.jpg")));
}

// A PNG damaged inside its data fails at once when loaded here; loaded with workers it has a
// texture until its decode ends, then none, as the image drawing it asks.
TEST_F(D3D9PictureDecodeTest, APictureNoLoaderTakesFailsWhenItsDecodeEnds) {
    Velto::Test::TempDir dir;
    std::string damaged = caption_;
    for (std::size_t at = damaged.size() / 3; at < damaged.size() / 3 + 64; ++at)
        damaged[at] = static_cast<char>(damaged[at] ^ 0x5A);
    Velto::Test::WriteFileBytes(dir.File("damaged_here.png"), damaged);
    Velto::Test::WriteFileBytes(dir.File("damaged_there.png"), damaged);
    Velto::Test::ScopedFolderAccess local(dir.Path());
    SetBackgroundWorkInline(true);
    EXPECT_EQ(Load("damaged_here.png"), nullptr);
    SetBackgroundWorkInline(false);
    const auto texture = Load("damaged_there.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->LoadFailed());
    EXPECT_FALSE(texture->IsCreated());
    EXPECT_EQ(texture->GetDeviceTexture(), nullptr);
    EXPECT_EQ(texture->Lock(0), nullptr);
}

// Textures let go of, and the renderer shut down, while their decodes run: each waits for its
// worker before its level goes (ThreadSanitizer sees a write into a freed level otherwise).
TEST_F(D3D9PictureDecodeTest, TexturesDroppedWhileDecodingWaitForTheirWorkers) {
    Velto::Test::TempDir dir;
    for (int index = 0; index < 8; ++index)
        Velto::Test::WriteFileBytes(dir.File("caption_" + std::to_string(index) + ".png"), caption_);
    Velto::Test::ScopedFolderAccess local(dir.Path());
    for (int index = 0; index < 4; ++index) {
        const auto texture = Load("caption_" + std::to_string(index) + ".png");
        ASSERT_NE(texture, nullptr);
        texture->Release();
        EXPECT_EQ(texture->GetDeviceTexture(), nullptr);
    }
    std::vector<std::shared_ptr<ITexture>> kept;
    for (int index = 4; index < 8; ++index)
        kept.push_back(renderer_->LoadTexture("caption_" + std::to_string(index) + ".png"));
    renderer_->Shutdown();
    renderer_.reset();
    kept.clear();
}

// The renderer's start starts the workers, so that a game's first pictures wait for no thread to
// begin, and its shutdown ends them; inline, none starts.
TEST_F(D3D9PictureDecodeTest, TheRendererStartsTheWorkersAndItsShutdownEndsThem) {
    EXPECT_EQ(PictureDecodeWorkers(), 3u);
    renderer_->Shutdown();
    EXPECT_EQ(PictureDecodeWorkers(), 0u);
    SetBackgroundWorkInline(true);
    ASSERT_TRUE(LoadD3D9ModuleForRenderer());
    renderer_ = std::make_shared<cD3D9Renderer>();
    OsWinData data(FakeWindow());
    ASSERT_TRUE(renderer_->Init(&data, 640, 480));
    EXPECT_EQ(PictureDecodeWorkers(), 0u);
}

// With every worker held by a decode that waits, one queued behind them runs on the thread
// that finishes it; each runs once; stopped workers start again; inline, nothing is queued.
TEST(PictureDecodesTest, ADecodeNoWorkerBeganRunsOnTheThreadThatNeedsIt) {
    SetBackgroundWorkInline(false);
    std::mutex lock;
    std::condition_variable released;
    bool release = false;
    std::atomic<int> runs{0};
    std::vector<std::shared_ptr<SPictureDecode>> held;
    // More than there are workers: the last is left in the queue.
    for (int index = 0; index < 8; ++index)
        held.push_back(StartPictureDecode([&] {
            std::unique_lock<std::mutex> guard(lock);
            released.wait(guard, [&] { return release; });
            ++runs;
            return true;
        }));
    std::thread::id ranOn;
    const auto last = StartPictureDecode([&] {
        ranOn = std::this_thread::get_id();
        ++runs;
        return false;
    });
    ASSERT_NE(last, nullptr);
    EXPECT_FALSE(FinishPictureDecode(*last));
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    {
        std::lock_guard<std::mutex> guard(lock);
        release = true;
    }
    released.notify_all();
    for (const auto& decode : held) {
        ASSERT_NE(decode, nullptr);
        EXPECT_TRUE(FinishPictureDecode(*decode));
    }
    EXPECT_EQ(runs.load(), 9);
    // Workers stopped (a renderer's shutdown) start again for the next decode.
    StopPictureDecodes();
    const auto again = StartPictureDecode([&] {
        ++runs;
        return true;
    });
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(FinishPictureDecode(*again));
    EXPECT_EQ(runs.load(), 10);
    StopPictureDecodes();
    SetBackgroundWorkInline(true);
    EXPECT_EQ(StartPictureDecode([] { return true; }), nullptr);
    SetBackgroundWorkInline(false);
}

} // namespace
} // namespace Velto
