// The back end's one draw per sprite over the OpenGL device, which merges draws of
// one state: GL draws counted through the device's seam, and the merged frame's
// pixels against the same frame computed on the CPU and drawn with merging off.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Source/LowLevel/DirectX9/d3d9_renderer.h"
#include "Source/LowLevel/DirectX9/d3d9_renderer_target.h"
#include "Source/LowLevel/os_data.h"
#include "Source/LowLevel/renderer_utils.h"

namespace Velto {
namespace d3d9_batching {
namespace {

constexpr int kWidth = 256;
constexpr int kHeight = 192;
// 2000 sprites of 64 pixels cover 128000 pixels on a target of 49152, so many overlap and a change
// in drawing order would alter the picture.
constexpr int kSprites = 2000;
constexpr int kSide = 8;
// The same colour as the clear in Frame, packed as 0xRRGGBB; the CPU picture starts from it, so
// the two must change together.
constexpr std::uint32_t kClear = 0x203040;

// Written to the vertex buffer as raw memory, so the order of the members has to follow the
// buffer's format: position, diffuse colour, one pair of texture coordinates.
struct SVertex {
    float x, y, z;
    std::uint32_t color;
    float u, v;
};

// Opaque, every texel its own colour, so a wrong texel or a wrong place shows.
std::uint32_t Texel(int picture, int u, int v) {
    // u and v run from 0 to 7, so u * 32 is at most 224 and stays within its byte. Red tells the
    // column, green the row and blue the picture.
    return 0xFF000000u | static_cast<std::uint32_t>(u * 32) << 16 | static_cast<std::uint32_t>(v * 32) << 8 |
           static_cast<std::uint32_t>(picture ? 0xC0 : 0x10);
}

// Spreads the sprites over whole pixel positions. x stays within 0..247 and y within 0..183, so a
// sprite of 8 pixels lies fully on the target and the CPU painter needs no clipping. Sprite 7
// gives x = 259 % 248 = 11 and y = 161.
void SpritePosition(int i, int& x, int& y) {
    x = (i * 37) % (kWidth - kSide);
    y = (i * 23) % (kHeight - kSide);
}

class D3D9BatchingTest : public testing::Test {
protected:
    // A skip or a failed assertion returns from here at once, with the later members still null;
    // TearDown runs all the same and has to cope with that.
    void SetUp() override {
        window_ = CreateSdlWindow("batching", kWidth, kHeight, false);
        if (!window_)
            GTEST_SKIP() << "no video driver";
        ASSERT_TRUE(LoadD3D9ModuleForRenderer());
        renderer_ = std::make_shared<cD3D9Renderer>();
        OsWinData data(window_);
        if (!renderer_->Init(&data, kWidth, kHeight))
            GTEST_SKIP() << "no OpenGL 3.3 device";
        target_ = std::dynamic_pointer_cast<cD3D9RenderTexture>(renderer_->CreateRenderTexture(kWidth, kHeight, ""));
        ASSERT_TRUE(target_);
        for (int picture = 0; picture < 2; ++picture) {
            std::vector<std::uint32_t> texels(kSide * kSide);
            for (int v = 0; v < kSide; ++v)
                for (int u = 0; u < kSide; ++u)
                    texels[v * kSide + u] = Texel(picture, u, v);
            pictures_[picture] = renderer_->CreateTexture(kSide, kSide, texels.data(), TexFormatARGB);
            ASSERT_TRUE(pictures_[picture]);
        }
        // Slot 0 is the sprite at the origin, for world matrices to move; slot i + 1 is sprite i in place.
        sprites_ = renderer_->CreateVertexBuffer(VertexPosition | VertexDiffuse | VertexTexCoord1, (kSprites + 1) * 6);
        ASSERT_TRUE(sprites_);
        std::vector<SVertex> quads((kSprites + 1) * 6);
        // Fills the six vertices of a slot as two triangles that share the diagonal from top left
        // to bottom right. Slot 1 starts at vertex 6.
        auto put = [&](int slot, float left, float top) {
            float right = left + kSide;
            float bottom = top + kSide;
            SVertex* q = &quads[static_cast<std::size_t>(slot) * 6];
            q[0] = {left, top, 0, 0xFFFFFFFF, 0, 0};
            q[1] = {right, top, 0, 0xFFFFFFFF, 1, 0};
            q[2] = {right, bottom, 0, 0xFFFFFFFF, 1, 1};
            q[3] = q[0];
            q[4] = q[2];
            q[5] = {left, bottom, 0, 0xFFFFFFFF, 0, 1};
        };
        put(0, 0, 0);
        for (int i = 0; i < kSprites; ++i) {
            int x, y;
            SpritePosition(i, x, y);
            put(i + 1, static_cast<float>(x), static_cast<float>(y));
        }
        ASSERT_TRUE(sprites_->Write(0, static_cast<int>(quads.size()), quads.data()));
    }

    // The resources go before the renderer that made them is shut down, and the window goes last
    // because the device was set up on it.
    void TearDown() override {
        sprites_.reset();
        pictures_[0].reset();
        pictures_[1].reset();
        target_.reset();
        if (renderer_)
            renderer_->Shutdown();
        renderer_.reset();
        if (window_)
            DestroyWindow(window_);
    }

    // One frame as the frame pass sets it up; answers the GL draws it took and fills its pixels (B, G, R, X).
    std::uint64_t Frame(const std::function<void()>& draw, std::vector<std::uint8_t>& outPixels) {
        IDirect3DDevice9* device = renderer_->GetDevice();
        // The counter keeps running from frame to frame, so a frame's own draws are the difference
        // between two readings.
        std::uint64_t before = GetD3D9DrawCallsForTesting(device);
        renderer_->SetRenderTarget(target_);
        EXPECT_TRUE(renderer_->BeginScene());
        renderer_->SetViewport(0, 0, kWidth, kHeight);
        renderer_->SetClearColor(color{0x20 / 255.0f, 0x30 / 255.0f, 0x40 / 255.0f, 1.0f});
        renderer_->Clear(true, false);
        Matrix4x4 projection;
        BuildOrthoMatrix(projection, kWidth, kHeight, 0.0f, 1.0f);
        renderer_->SetProjTransform(projection);
        renderer_->SetViewTransform(Matrix4x4{});
        renderer_->SetWorldTransform(Matrix4x4{});
        renderer_->SetCullMode(CullNone);
        renderer_->SetHalfPixelOffset(true);
        renderer_->EnableAlphaBlend(true);
        renderer_->SetSrcBlend(BlendSrcAlpha);
        renderer_->SetDstBlend(BlendInvSrcAlpha);
        // With point filtering and 8 texels on 8 pixels, a pixel shows exactly one texel, which
        // the exact comparison below depends on.
        renderer_->SetMinFilter(0, FilterPoint);
        renderer_->SetMagFilter(0, FilterPoint);
        renderer_->SetVertexBuffer(sprites_);
        renderer_->SetTexture(0, pictures_[0]);
        draw();
        EXPECT_TRUE(renderer_->EndScene());
        // Read after EndScene, so a draw held back until then is counted too, and before the
        // read-back, which therefore cannot add to the number.
        std::uint64_t draws = GetD3D9DrawCallsForTesting(device) - before;
        renderer_->SetRenderTarget(nullptr);
        outPixels.assign(kWidth * kHeight * 4, 0);
        EXPECT_TRUE(target_->ReadPixels(outPixels.data(), static_cast<int>(outPixels.size())));
        return draws;
    }

    HWND window_ = nullptr;
    std::shared_ptr<cD3D9Renderer> renderer_;
    std::shared_ptr<cD3D9RenderTexture> target_;
    std::shared_ptr<ITexture> pictures_[2];
    std::shared_ptr<IVertexBuffer> sprites_;
};

// Draws the same 2000 sprites under different state changes, with merging on and off, and checks
// the number of GL draws as well as the pixels.
TEST_F(D3D9BatchingTest, DrawsOfOneStateReachGlAsOneDrawWithTheSamePixels) {
    // Sprite i uses the ready-placed quad in slot i + 1, so consecutive sprites read adjacent
    // vertices: sprite 0 takes 6..11 and sprite 1 takes 12..17.
    auto inPlace = [this](int i) { renderer_->Render(PrimTriangleList, (i + 1) * 6, 2); };
    // Draws the quad at the origin again and again and places it by the translation in the matrix.
    // The positions equal those of inPlace, so the same CPU painter serves both.
    auto moved = [this](int i) {
        int x, y;
        SpritePosition(i, x, y);
        Matrix4x4 world;
        world.m[12] = static_cast<float>(x);
        world.m[13] = static_cast<float>(y);
        renderer_->SetWorldTransform(world);
        renderer_->Render(PrimTriangleList, 0, 2);
    };
    struct SCase {
        const char* name;
        std::function<void(int)> sprite;
        std::uint64_t draws;
        // Which picture sprite i shows; null when the frame is not computed here.
        std::function<int(int)> picture;
    };
    const SCase cases[] = {
        {"one picture", inPlace, 1, [](int) { return 0; }},
        {"two pictures alternating",
         [&](int i) {
             // The texture differs from the previous sprite's at each step from sprite 1 on, so no
             // two neighbours can be merged and 2000 draws remain.
             renderer_->SetTexture(0, pictures_[i % 2]);
             inPlace(i);
         },
         kSprites, [](int i) { return i % 2; }},
        {"a blend change halfway",
         [&](int i) {
             // Sprites 0..999 share one blend state and 1000..1999 another, hence two draws. Frame
             // sets the blend factors again, so the change does not reach the next frame.
             if (i == kSprites / 2)
                 renderer_->SetDstBlend(BlendOne);
             inPlace(i);
         },
         2, nullptr},
        {"a world matrix per sprite", moved, 1, [](int) { return 0; }},
        {"world matrices and two pictures in runs of ten",
         [&](int i) {
             // Sprites 0..9 show picture 0 and 10..19 picture 1; 2000 sprites make 200 such runs,
             // one draw for a run although the matrix changes within it.
             renderer_->SetTexture(0, pictures_[i / 10 % 2]);
             moved(i);
         },
         kSprites / 10, [](int i) { return i / 10 % 2; }},
    };
    IDirect3DDevice9* device = renderer_->GetDevice();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto frame = [&] {
            for (int i = 0; i < kSprites; ++i)
                c.sprite(i);
        };
        std::vector<std::uint8_t> merged;
        EXPECT_EQ(Frame(frame, merged), c.draws);
        // The same sprites drawn unmerged must take one GL draw apiece, which also shows that the
        // switch works and that the counter sees single draws.
        ASSERT_TRUE(SetD3D9BatchingForTesting(device, false));
        std::vector<std::uint8_t> alone;
        EXPECT_EQ(Frame(frame, alone), static_cast<std::uint64_t>(kSprites));
        // Back on before the next case, whose first frame expects merged draws.
        SetD3D9BatchingForTesting(device, true);
        int worst = 0;
        // Skips the fourth byte of a pixel, which carries no colour.
        for (std::size_t p = 0; p < merged.size(); ++p)
            if ((p & 3) != 3)
                worst = std::max(worst, std::abs(merged[p] - alone[p]));
        EXPECT_EQ(worst, 0);
        if (!c.picture)
            continue;
        // The opaque sprites painted in order on the CPU: the last one over a pixel shows.
        std::vector<std::uint32_t> expected(kWidth * kHeight, kClear);
        for (int i = 0; i < kSprites; ++i) {
            int x, y;
            SpritePosition(i, x, y);
            for (int v = 0; v < kSide; ++v)
                for (int u = 0; u < kSide; ++u)
                    expected[(y + v) * kWidth + x + u] = Texel(c.picture(i), u, v) & 0xFFFFFF;
        }
        // Counted instead of checked pixel by pixel, so a bad frame gives one failure with the
        // number of wrong pixels.
        int wrong = 0;
        for (int p = 0; p < kWidth * kHeight; ++p) {
            const std::uint8_t* bgrx = &merged[static_cast<std::size_t>(p) * 4];
            std::uint32_t rgb = static_cast<std::uint32_t>(bgrx[2]) << 16 | bgrx[1] << 8 | bgrx[0];
            wrong += rgb != expected[p];
        }
        EXPECT_EQ(wrong, 0);
    }
}

} // namespace
} // namespace d3d9_batching
} // namespace Velto
