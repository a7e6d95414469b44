// The OpenGL device on its own: pixels after clears and draws, uploads of every
// format, block decoding against another tool's, and the D3D9 reset rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/d3d9/block_decoder.h"
#include "platform/d3d9/d3d9.h"
#include "gl_test_device.h"
#include "support/test_support.h"

namespace Velto {
namespace gl_device {
namespace {

// Size of window and back buffer. PixelAt works out its offsets from kWidth, so it fits just
// pictures read at this size; the reset test, which narrows the buffer to 32, looks at the
// surface's description instead.
constexpr UINT kWidth = 64;
constexpr UINT kHeight = 48;

// Each test gets its own window and device, set up so that positions are pixels counted from the
// top left. Unlike the batch tests, texture stages keep their defaults, so a test picks vertex
// colour or texture itself.
class GlDeviceTest : public testing::Test {
protected:
    void SetUp() override {
        window_ = CreateSdlWindow("gl device test", kWidth, kHeight, false);
        ASSERT_NE(window_, nullptr);
        d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(d3d_, nullptr);
        D3DPRESENT_PARAMETERS parameters = Parameters();
        ASSERT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, window_, D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters,
                                     &device_),
                  D3D_OK);
        // An orthographic view of the target in pixels, y down.
        D3DMATRIX projection{};
        // Maps x from 0..64 to -1..1 and, with the negative factor, y from 0..48 to 1..-1. For
        // example x = 16 gives 16 * 2 / 64 - 1 = -0.5. The offsets sit in row 3 because D3D9
        // multiplies row vectors.
        projection.m[0][0] = 2.0f / kWidth;
        projection.m[1][1] = -2.0f / kHeight;
        projection.m[2][2] = 1.0f;
        projection.m[3][0] = -1.0f;
        projection.m[3][1] = 1.0f;
        projection.m[3][3] = 1.0f;
        device_->SetTransform(D3DTS_PROJECTION, &projection);
        device_->SetRenderState(D3DRS_LIGHTING, FALSE);
        device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        // D3D9 pixel centres: a quad at integer corners covers whole pixels with the -0.5 shift.
        D3DMATRIX view{};
        view.m[0][0] = view.m[1][1] = view.m[2][2] = view.m[3][3] = 1.0f;
        // D3D9 puts pixel centres at whole numbers. A quad from 10 to 20 is moved to 9.5..19.5 and
        // so takes in centres 10 to 19; unshifted, its edges would run right through centres.
        view.m[3][0] = view.m[3][1] = -0.5f;
        device_->SetTransform(D3DTS_VIEW, &view);
    }

    // Runs also when SetUp stopped at a failed ASSERT, so pointers that were never filled are
    // skipped. The device goes before the window it presents to.
    void TearDown() override {
        if (device_)
            device_->Release();
        if (d3d_)
            d3d_->Release();
        if (window_)
            DestroyWindow(window_);
    }

    // Gives a new structure on each call, so the reset test can change the width in its own copy.
    D3DPRESENT_PARAMETERS Parameters() const { return WindowedParameters(window_, kWidth, kHeight); }

    // The caller has to release the buffer. Right and bottom are exclusive: the quad covers
    // columns left to right - 1. Texture corners run from 0 to 1, so a texture is stretched over
    // the whole quad.
    IDirect3DVertexBuffer9* Quad(float left, float top, float right, float bottom, D3DCOLOR color) {
        SVertex vertices[6] = {{left, top, 0, color, 0, 0},     {right, top, 0, color, 1, 0},
                               {right, bottom, 0, color, 1, 1}, {left, top, 0, color, 0, 0},
                               {right, bottom, 0, color, 1, 1}, {left, bottom, 0, color, 0, 1}};
        IDirect3DVertexBuffer9* buffer = nullptr;
        EXPECT_EQ(device_->CreateVertexBuffer(sizeof(vertices), D3DUSAGE_WRITEONLY, kVertexFvf, D3DPOOL_MANAGED,
                                              &buffer, nullptr),
                  D3D_OK);
        void* data = nullptr;
        EXPECT_EQ(buffer->Lock(0, sizeof(vertices), &data, 0), D3D_OK);
        std::memcpy(data, vertices, sizeof(vertices));
        buffer->Unlock();
        return buffer;
    }

    // A whole scene for one quad, so the pixels can be read as soon as this returns. Texture,
    // stage and blend states are the caller's and must be set before.
    void Draw(IDirect3DVertexBuffer9* buffer) {
        ASSERT_EQ(device_->BeginScene(), D3D_OK);
        device_->SetFVF(kVertexFvf);
        device_->SetStreamSource(0, buffer, 0, sizeof(SVertex));
        EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3D_OK);
        ASSERT_EQ(device_->EndScene(), D3D_OK);
    }

    // B, G, R, X bytes of the back buffer, top row first.
    std::vector<std::uint8_t> ReadBack() { return ReadBackBufferBytes(device_, kWidth, kHeight); }

    // Puts the bytes together with blue lowest: 30 20 10 FF becomes 0xFF102030. The top byte is
    // kept as read, which lets tests check that the target is opaque. x and y aren't checked
    // against the size.
    static D3DCOLOR PixelAt(const std::vector<std::uint8_t>& pixels, UINT x, UINT y) {
        const std::uint8_t* p = &pixels[(y * kWidth + x) * 4];
        return static_cast<D3DCOLOR>(p[0] | p[1] << 8 | p[2] << 16 | p[3] << 24);
    }

    HWND window_ = nullptr;
    IDirect3D9* d3d_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
};

TEST_F(GlDeviceTest, ClearFillsTheViewportOnlyAndKeepsTargetsOpaque) {
    // Clears with alpha 0 here and 0x80 below, yet the expected pixels all have 0xFF on top: the
    // target has no alpha to store.
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00102030, 1.0f, 0);
    // Covers columns 8 to 23 and rows 4 to 11. The probes take the first and the last pixel
    // inside, then the next column (24) and the next row (12), which must still hold the first
    // clear's colour.
    D3DVIEWPORT9 viewport{8, 4, 16, 8, 0.0f, 1.0f};
    ASSERT_EQ(device_->SetViewport(&viewport), D3D_OK);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0x80FF0000, 1.0f, 0);
    std::vector<std::uint8_t> pixels = ReadBack();
    EXPECT_EQ(PixelAt(pixels, 0, 0), 0xFF102030u);
    EXPECT_EQ(PixelAt(pixels, 8, 4), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(pixels, 23, 11), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(pixels, 24, 11), 0xFF102030u);
    EXPECT_EQ(PixelAt(pixels, 8, 12), 0xFF102030u);
    // 60 + 16 = 76 reaches past the 64 pixel target, so the viewport is refused rather than cut
    // down.
    D3DVIEWPORT9 outside{60, 0, 16, 8, 0.0f, 1.0f};
    EXPECT_EQ(device_->SetViewport(&outside), D3DERR_INVALIDCALL);
}

TEST_F(GlDeviceTest, QuadAtIntegerCornersCoversExactlyItsPixelsTopRowFirst) {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    IDirect3DVertexBuffer9* quad = Quad(10, 5, 20, 9, 0xFF00FF00);
    // Argument 2 is the vertex colour by default; with no texture bound, the quad's green is what
    // should arrive.
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    Draw(quad);
    std::vector<std::uint8_t> pixels = ReadBack();
    // Expected are columns 10 to 19 and rows 5 to 8, so the two corners are checked and then one
    // neighbour on each side. Read bottom row first, the quad would show up in rows 39 to 42 and
    // these probes would miss it.
    EXPECT_EQ(PixelAt(pixels, 10, 5), 0xFF00FF00u);
    EXPECT_EQ(PixelAt(pixels, 19, 8), 0xFF00FF00u);
    EXPECT_EQ(PixelAt(pixels, 9, 5), 0xFF000000u);
    EXPECT_EQ(PixelAt(pixels, 20, 5), 0xFF000000u);
    EXPECT_EQ(PixelAt(pixels, 10, 4), 0xFF000000u);
    EXPECT_EQ(PixelAt(pixels, 10, 9), 0xFF000000u);
    quad->Release();
}

// A full-screen picture's level: a texture let go hands its bytes to the next of its size,
// zeroed as a fresh one's are; a write past a level's end stops the program there.
TEST_F(GlDeviceTest, ALargeLevelComesZeroedAfterAnotherOfItsSizeAndEndsAtAGuard) {
    constexpr UINT kSide = 1024, kRows = 768;
    const std::size_t bytes = std::size_t(kSide) * kRows * 4;
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device_->CreateTexture(kSide, kRows, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // Rows have to follow each other without padding. Otherwise the fill and the count over
    // `bytes` would not match the level.
    ASSERT_EQ(std::size_t(locked.Pitch) * kRows, bytes);
    // Kept for its address alone, to compare with the next texture's level; after the release
    // below it must not be read through.
    void* const first = locked.pBits;
    std::memset(first, 0xAB, bytes);
    texture->UnlockRect(0);
    texture->Release();

    ASSERT_EQ(device_->CreateTexture(kSide, kRows, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // Makes the zero check mean something: the level sits at the very address that was just filled
    // with 0xAB, so zeros there must have been put back.
    EXPECT_EQ(locked.pBits, first) << "the level let go was not taken again";
    const auto* level = static_cast<const std::uint8_t*>(locked.pBits);
    std::size_t nonZero = 0;
    for (std::size_t i = 0; i < bytes; ++i)
        nonZero += level[i] != 0;
    EXPECT_EQ(nonZero, 0u);
    // In this style the child process starts the test program afresh and runs this test up to the
    // death statement, instead of forking in the middle of a process that may have several
    // threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The write is volatile so that it can't be optimised away. It runs in the child process, so
    // the level stays locked and usable here for the unlock that follows.
    EXPECT_DEATH(static_cast<volatile std::uint8_t*>(locked.pBits)[bytes + 16] = 1, "");
    texture->UnlockRect(0);
    texture->Release();
}

// A whole level locked to be written over (D3DLOCK_DISCARD) comes as it was let go, with no
// zeroing pass: a large one is the spare of its size untouched. Any other first lock, and a
// level never locked at all, still gives zeros.
TEST_F(GlDeviceTest, ALevelLockedWholeToBeWrittenOverIsNotZeroedFirst) {
    constexpr UINT kSide = 1024, kRows = 768;
    const std::size_t bytes = std::size_t(kSide) * kRows * 4;
    // Captures `bytes`, so it counts over one full level and must be given the level's start, not
    // the start of a locked part.
    const auto countNonZero = [&](const void* level) {
        const auto* byte = static_cast<const std::uint8_t*>(level);
        return static_cast<std::size_t>(std::count_if(byte, byte + bytes, [](std::uint8_t b) { return b != 0; }));
    };
    // Zeroing may be left out just when the discard flag and a lock of the whole level come
    // together; the other two rows take away one of the conditions each.
    struct SCase {
        const char* name;
        DWORD flags;
        bool wholeLevel;
        bool zeroed;
    } cases[] = {
        {"discarding", D3DLOCK_DISCARD, true, false},
        {"discarding part", D3DLOCK_DISCARD, false, true},
        {"plain", 0, true, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        IDirect3DTexture9* texture = nullptr;
        ASSERT_EQ(device_->CreateTexture(kSide, kRows, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
                  D3D_OK);
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        void* const first = locked.pBits;
        // No byte of the pattern is zero, so the later count has two clear outcomes: all 3145728
        // bytes if the level was left as it was, 0 if it was zeroed.
        std::memset(first, 0xAB, bytes);
        texture->UnlockRect(0);
        texture->Release();

        ASSERT_EQ(device_->CreateTexture(kSide, kRows, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
                  D3D_OK);
        // Leaves out row 0. The caller promises to write over just the locked part, so the rest of
        // the level still has to read as zeros.
        const RECT part{0, 1, static_cast<LONG>(kSide), static_cast<LONG>(kRows)};
        ASSERT_EQ(texture->LockRect(0, &locked, c.wholeLevel ? nullptr : &part, c.flags), D3D_OK);
        // A lock of a part points at the part's first row, here one pitch into the level. Stepping
        // back by it gives the level's start, so row 0 is counted as well.
        const void* level = static_cast<const std::uint8_t*>(locked.pBits) - (c.wholeLevel ? 0 : locked.Pitch);
        EXPECT_EQ(level, first) << "the level let go was not taken again";
        EXPECT_EQ(countNonZero(level), c.zeroed ? 0u : bytes);
        texture->UnlockRect(0);
        texture->Release();
    }

    // Never locked: drawn as transparent black over white.
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    // White everywhere else: the target and the quad's vertices both are, so a black pixel can
    // only have come from the texture's zero texels.
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0);
    // With blending on, texels of alpha 0 could leave the white below in place. Off, they are
    // written as they are.
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device_->SetTexture(0, texture);
    IDirect3DVertexBuffer9* quad = Quad(0, 0, 8, 8, 0xFFFFFFFF);
    Draw(quad);
    EXPECT_EQ(PixelAt(ReadBack(), 3, 3) & 0x00FFFFFFu, 0u);
    device_->SetTexture(0, nullptr);
    quad->Release();
    texture->Release();
}

TEST_F(GlDeviceTest, TextureFormatsSampleAsD3D9Does) {
    struct SCase {
        const char* name;
        D3DFORMAT format;
        std::vector<std::uint8_t> level;
        D3DCOLOR expected;
    };
    // A DXT1 block of one colour (565 red) and a DXT5 block with alpha 0x80.
    std::vector<std::uint8_t> dxt1 = {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0};
    std::vector<std::uint8_t> dxt5 = {0x80, 0x80, 0, 0, 0, 0, 0, 0, 0x1F, 0x00, 0x1F, 0x00, 0, 0, 0, 0};
    // The argb row is a placeholder of the right size; the loop fills in its bytes and its
    // expected colour. Levels are 4 x 4, a single block in the block formats.
    const SCase cases[] = {
        {"argb", D3DFMT_A8R8G8B8, std::vector<std::uint8_t>(4 * 4 * 4, 0), 0},
        {"a8 samples black", D3DFMT_A8, std::vector<std::uint8_t>(4 * 4, 0xFF), 0xFF000000u},
        {"dxt1", D3DFMT_DXT1, dxt1, 0xFFFF0000u},
        {"dxt5", D3DFMT_DXT5, dxt5, 0x800000FFu},
    };
    // Runs the table with the device's block decoding switch off and then on, and expects the same
    // colours both times. The switch isn't tied to this fixture's device, so it is turned off
    // again at the end.
    for (bool decoded : {false, true}) {
        SetD3D9DecodeBlockTexturesForTesting(decoded);
        for (const SCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (decoded ? " decoded" : ""));
            std::vector<std::uint8_t> level = c.level;
            D3DCOLOR expected = c.expected;
            if (c.format == D3DFMT_A8R8G8B8) {
                for (std::size_t i = 0; i < level.size(); i += 4) {
                    // Texel bytes lie in the order blue, green, red, alpha, so 40 80 C0 FF has to
                    // be seen as 0xFFC08040. Four different values would show up swapped channels.
                    level[i] = 0x40, level[i + 1] = 0x80, level[i + 2] = 0xC0, level[i + 3] = 0xFF;
                }
                expected = 0xFFC08040u;
            }
            IDirect3DTexture9* texture = nullptr;
            ASSERT_EQ(device_->CreateTexture(4, 4, 1, 0, c.format, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
            D3DLOCKED_RECT locked{};
            ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
            std::memcpy(locked.pBits, level.data(), level.size());
            texture->UnlockRect(0);
            device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
            // Without blending the sampled colour arrives unmixed, whatever its alpha is.
            device_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
            device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
            device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
            device_->SetTexture(0, texture);
            // The 4 x 4 texture is stretched to 8 x 8 pixels, two per texel. The probe at (3, 3)
            // is well inside, and all texels of a case are alike, so filtering can't change the
            // result.
            IDirect3DVertexBuffer9* quad = Quad(0, 0, 8, 8, 0xFFFFFFFF);
            Draw(quad);
            // Alpha shows through a blend onto white: out = a*tex + (1-a)*white.
            D3DCOLOR pixel = PixelAt(ReadBack(), 3, 3);
            if ((expected >> 24) == 0xFF) {
                EXPECT_EQ(pixel, expected);
            } else {
                // Where the expected alpha isn't 0xFF, as in the dxt5 row, the colour alone is
                // compared: the target keeps no alpha, so its top byte can't match.
                EXPECT_EQ(pixel & 0x00FFFFFF, expected & 0x00FFFFFF);
            }
            device_->SetTexture(0, nullptr);
            quad->Release();
            texture->Release();
        }
    }
    SetD3D9DecodeBlockTexturesForTesting(false);
}

// A new texture's levels hold zeros until written, also where a released one's written
// bytes were just freed (large levels and small ones come from different allocations).
TEST_F(GlDeviceTest, NewTexturesStartZeroedAfterWrittenOnesAreReleased) {
    for (const UINT side : {4u, 1024u}) {
        SCOPED_TRACE(side);
        // The first round leaves 0xA5 in both levels and lets them go; the second may get that
        // same memory back and must still find zeros.
        for (int round = 0; round < 2; ++round) {
            IDirect3DTexture9* texture = nullptr;
            ASSERT_EQ(device_->CreateTexture(side, side, 2, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
                      D3D_OK);
            for (UINT level = 0; level < 2; ++level) {
                // Level 1 has half the side, so 2 and 512 rows. Counting pitch times rows takes in
                // padding bytes too, if a row has some.
                const UINT levelSide = side >> level;
                D3DLOCKED_RECT locked{};
                ASSERT_EQ(texture->LockRect(level, &locked, nullptr, 0), D3D_OK);
                const auto* bytes = static_cast<std::uint8_t*>(locked.pBits);
                const std::size_t count = std::size_t(locked.Pitch) * levelSide;
                std::size_t nonZero = 0;
                for (std::size_t i = 0; i < count; ++i)
                    nonZero += bytes[i] != 0;
                EXPECT_EQ(nonZero, 0u) << "level " << level << " round " << round;
                std::memset(locked.pBits, 0xA5, count);
                texture->UnlockRect(level);
            }
            texture->Release();
        }
    }
}

TEST_F(GlDeviceTest, ResetNeedsDefaultPoolResourcesAndBackBufferReferencesGone) {
    IDirect3DTexture9* target = nullptr;
    // A render target in the default pool, the kind of resource D3D9 wants released before a
    // reset. While it lives, Reset has to fail.
    ASSERT_EQ(device_->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &target,
                                     nullptr),
              D3D_OK);
    D3DPRESENT_PARAMETERS parameters = Parameters();
    EXPECT_EQ(device_->Reset(&parameters), D3DERR_INVALIDCALL);
    target->Release();
    IDirect3DSwapChain9* swapChain = nullptr;
    // Holding the swap chain is enough to block the reset, even with the default-pool texture
    // gone. The reference is dropped below, or the Reset that should succeed would fail too.
    device_->GetSwapChain(0, &swapChain);
    EXPECT_EQ(device_->Reset(&parameters), D3DERR_INVALIDCALL);
    swapChain->Release();

    // Steps through the D3D9 loss states in order. While the device is lost, neither Reset nor
    // Present may work; only once it reports DEVICENOTRESET can Reset bring it back.
    ASSERT_TRUE(SetD3D9DeviceLossForTesting(device_, ED3D9DeviceLoss::Lost));
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(device_->Reset(&parameters), D3DERR_DEVICELOST);
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    SetD3D9DeviceLossForTesting(device_, ED3D9DeviceLoss::NotReset);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    // Changes the width alone, so the description read afterwards shows that the new size was
    // taken (32) and that the height stayed 48.
    parameters.BackBufferWidth = 32;
    EXPECT_EQ(device_->Reset(&parameters), D3D_OK);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3D_OK);
    IDirect3DSurface9* backBuffer = nullptr;
    // Asked for anew because the earlier reference had to go before the reset.
    device_->GetSwapChain(0, &swapChain);
    swapChain->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &backBuffer);
    D3DSURFACE_DESC desc{};
    backBuffer->GetDesc(&desc);
    EXPECT_EQ(desc.Width, 32u);
    EXPECT_EQ(desc.Height, kHeight);
    backBuffer->Release();
    swapChain->Release();
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

// Needs no device or window: the decoder is called directly on blocks the convert tool has
// written, and its bytes are compared with the tool's own reading of the same file.
TEST(BlockDecoderTest, MatchesImageMagicksReadingOfItsOwnDdsFiles) {
    Velto::Test::TempDir dir;
    std::string source = dir.File("source.png");
    // A gradient with an alpha ramp, so every palette entry and alpha step is used.
    ASSERT_EQ(Velto::Test::RunTool("convert -size 16x8 gradient:red-blue \\( -size 16x8 gradient:white-black \\) "
                            "-alpha off -compose CopyOpacity -composite " + source),
              0);
    struct SCase {
        const char* compression;
        D3DFORMAT format;
    };
    // This ImageMagick writes no DXT3 (asked for one, it writes DXT5), so DXT3 has no outside reference.
    for (const SCase& c : {SCase{"dxt1", D3DFMT_DXT1}, SCase{"dxt5", D3DFMT_DXT5}}) {
        SCOPED_TRACE(c.compression);
        std::string dds = dir.File(std::string(c.compression) + ".dds");
        std::string rgba = dir.File(std::string(c.compression) + ".rgba");
        ASSERT_EQ(Velto::Test::RunTool("convert " + source + " -define dds:compression=" + c.compression +
                                " -define dds:mipmaps=0 " + dds),
                  0);
        ASSERT_EQ(Velto::Test::RunTool("convert " + dds + " -depth 8 rgba:" + rgba), 0);
        std::string file = Velto::Test::ReadFileBytes(dds);
        std::string expected = Velto::Test::ReadFileBytes(rgba);
        // A DDS file has a 4 byte mark and a 124 byte header before the pixels, 128 together. 16 x
        // 8 pixels are 4 x 2 blocks, so 64 bytes follow for DXT1 and 128 for DXT5. An exact size
        // also shows that no smaller levels were written.
        ASSERT_EQ(file.size(), 128 + BlockLevelBytes(c.format, 16, 8));
        DWORD fourCC = 0;
        // Offset 84 holds the header's four-character format code, and D3DFMT_DXT1 and D3DFMT_DXT5
        // are those same codes as numbers. The check catches a tool that wrote another format than
        // it was asked for.
        std::memcpy(&fourCC, file.data() + 84, 4);
        ASSERT_EQ(fourCC, static_cast<DWORD>(c.format));
        ASSERT_EQ(expected.size(), 16u * 8 * 4);
        std::vector<std::uint8_t> decoded(16 * 8 * 4);
        ASSERT_TRUE(DecodeBlocks(c.format, reinterpret_cast<const std::uint8_t*>(file.data()) + 128, 16, 8,
                                 decoded.data()));
        int worst = 0;
        for (std::size_t i = 0; i < decoded.size(); ++i) {
            // DXT1's transparent texels have no colour to compare.
            if (c.format == D3DFMT_DXT1 && static_cast<std::uint8_t>(expected[i | 3]) == 0 && (i & 3) != 3)
                continue;
            worst = std::max(worst, std::abs(decoded[i] - static_cast<std::uint8_t>(expected[i])));
        }
        // Decoders may round the in-between palette colours differently, so up to 2 of 255 steps
        // are allowed. Only the largest difference is kept, so a failure gives one number instead
        // of hundreds of lines.
        EXPECT_LE(worst, 2);
    }
}

} // namespace
} // namespace gl_device
} // namespace Velto
