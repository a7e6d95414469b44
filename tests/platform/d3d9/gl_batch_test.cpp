// The OpenGL device's merging of draws: what ends a pending batch, counted through
// the device's draw seam, and the pixels that show whether each draw saw the
// buffers, textures and targets it was given.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/d3d9/d3d9.h"
#include "gl_call_counter.h"
#include "gl_test_device.h"

namespace Velto {
namespace gl_batch {
namespace {

using Velto::Test::GlCallCounter;

// Probes and quads are given in pixels of this target, and a pixel's index is y * kWidth + x, so
// (4, 24) is element 24 * 64 + 4 = 1540. New probes have to stay below 64 across and 48 down,
// since nothing checks the index.
constexpr UINT kWidth = 64;
constexpr UINT kHeight = 48;
// Quads the shared vertex buffer has room for: 8 slots of 6 vertices, 48 in all. The last table
// case counts on this end when it starts a draw one vertex too late.
constexpr int kSlots = 8;

// The colours are opaque because ReadBack sets the top byte of each pixel to 0xFF; a constant with
// another alpha would never compare equal.
constexpr D3DCOLOR kBlack = 0xFF000000;
constexpr D3DCOLOR kRed = 0xFFFF0000;
constexpr D3DCOLOR kGreen = 0xFF00FF00;
constexpr D3DCOLOR kBlue = 0xFF0000FF;

// Public, so the cases of a table can drive it.
class GlBatchTest : public testing::Test {
public:
    // A failed ASSERT leaves this method at once, so the members after it stay null and TearDown
    // has to cope with that. What is set here holds for each test until the test changes it.
    void SetUp() override {
        window_ = CreateSdlWindow("gl batch test", kWidth, kHeight, false);
        ASSERT_NE(window_, nullptr);
        d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(d3d_, nullptr);
        D3DPRESENT_PARAMETERS parameters = WindowedParameters(window_, kWidth, kHeight);
        ASSERT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, window_, D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters,
                                     &device_),
                  D3D_OK);
        D3DMATRIX projection = PixelProjection(kWidth, kHeight);
        device_->SetTransform(D3DTS_PROJECTION, &projection);
        // With lighting on, D3D9 would compute the colour from material and lights; off, the
        // vertex colour reaches the texture stage as written.
        device_->SetRenderState(D3DRS_LIGHTING, FALSE);
        device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        // Argument 2 of stage 0 is by default the vertex colour and argument 1 the texture. Quads
        // therefore show their own colour until a test selects argument 1.
        device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
        device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
        ASSERT_EQ(device_->CreateVertexBuffer(kSlots * 6 * sizeof(SVertex), D3DUSAGE_WRITEONLY, kVertexFvf,
                                              D3DPOOL_MANAGED, &quads_, nullptr),
                  D3D_OK);
        // Format and stream stay bound from here on, so DrawQuad needs no binding of its own.
        device_->SetFVF(kVertexFvf);
        device_->SetStreamSource(0, quads_, 0, sizeof(SVertex));
        device_->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
    }

    // Releases in the reverse order of creation, the window last because the device was made on
    // it. Each pointer is checked since SetUp may have stopped halfway.
    void TearDown() override {
        if (quads_)
            quads_->Release();
        if (device_)
            device_->Release();
        if (d3d_)
            d3d_->Release();
        if (window_)
            DestroyWindow(window_);
    }

    // Quad `slot` of the buffer: an 8 x 8 square at (left, top), texture corners 0 to 1.
    void PutQuad(int slot, float left, float top, D3DCOLOR color) {
        // The square covers 8 pixels each way: left 20 gives columns 20 to 27, so a probe at x =
        // 24 is inside and one at x = 28 outside. It is two triangles sharing the diagonal from
        // top left to bottom right, which makes vertices 0, 1, 2 and 5 the four distinct corners.
        float right = left + 8;
        float bottom = top + 8;
        SVertex vertices[6] = {{left, top, 0, color, 0, 0},     {right, top, 0, color, 1, 0},
                               {right, bottom, 0, color, 1, 1}, {left, top, 0, color, 0, 0},
                               {right, bottom, 0, color, 1, 1}, {left, bottom, 0, color, 0, 1}};
        void* data = nullptr;
        // Locks just this slot's bytes; slot 2 starts at vertex 12. Calling this after a draw of
        // the same buffer ends the pending batch, which one of the table cases relies on.
        ASSERT_EQ(quads_->Lock(static_cast<UINT>(slot * sizeof(vertices)), sizeof(vertices), &data, 0), D3D_OK);
        std::memcpy(data, vertices, sizeof(vertices));
        quads_->Unlock();
    }

    // Returns the result instead of checking it, so a caller can expect success or look at the
    // counters in between. Slot 3 starts at vertex 18.
    HRESULT DrawQuad(int slot) { return device_->DrawPrimitive(D3DPT_TRIANGLELIST, static_cast<UINT>(slot * 6), 2); }

    // The caller owns the returned reference. One texel is enough for a solid colour, as all
    // texture coordinates then sample the same value. EXPECT is used because ASSERT can't leave a
    // function that returns a value.
    IDirect3DTexture9* SolidTexture(D3DCOLOR color) {
        IDirect3DTexture9* texture = nullptr;
        EXPECT_EQ(device_->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
        Fill(texture, color);
        return texture;
    }

    // A D3DCOLOR in little-endian memory already has the byte order of an A8R8G8B8 texel, so four
    // bytes are copied as they are. The format must match; no conversion is done.
    static void Fill(IDirect3DTexture9* texture, D3DCOLOR color) {
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        std::memcpy(locked.pBits, &color, 4);
        texture->UnlockRect(0);
    }

    // Switches stage 0 from vertex colour to texture and leaves it so; the table loop sets the
    // operation back before its next case, while the texture has to be unbound by the case itself.
    void UseTexture(IDirect3DTexture9* texture) {
        device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        device_->SetTexture(0, texture);
    }

    // The caller has to release the surface. The swap chain's own reference is given back here, so
    // nothing else is left open.
    IDirect3DSurface9* BackBuffer() {
        IDirect3DSwapChain9* swapChain = nullptr;
        IDirect3DSurface9* surface = nullptr;
        device_->GetSwapChain(0, &swapChain);
        swapChain->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &surface);
        swapChain->Release();
        return surface;
    }

    // The back buffer as A8R8G8B8 values, top row first.
    std::vector<D3DCOLOR> ReadBack() {
        // The copy trusts the helper to give four bytes a pixel, 64 * 48 * 4 = 12288, which is
        // just what the vector holds.
        const std::vector<std::uint8_t> bytes = ReadBackBufferBytes(device_, kWidth, kHeight);
        std::vector<D3DCOLOR> pixels(kWidth * kHeight);
        std::memcpy(pixels.data(), bytes.data(), bytes.size());
        // The fourth byte of the back buffer carries no colour, so it is forced to 0xFF and
        // comparisons depend on red, green and blue alone.
        for (D3DCOLOR& pixel : pixels)
            pixel |= 0xFF000000;
        return pixels;
    }

    // Both counters keep running for the device's life, so tests take a value before and compare
    // the difference.
    std::uint64_t Draws() { return GetD3D9DrawCallsForTesting(device_); }
    std::uint64_t HandOvers() { return GetD3D9HandOversForTesting(device_); }

    HWND window_ = nullptr;
    IDirect3D9* d3d_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
    IDirect3DVertexBuffer9* quads_ = nullptr;
    // Draw count when the running case began. It is a member so that a case's steps can check the
    // count in mid-scene, before the loop makes its own check.
    std::uint64_t sceneStart_ = 0;
};

struct SProbe {
    UINT x, y;
    D3DCOLOR color;
};

// Each case draws inside one scene; the probes are read after EndScene.
TEST_F(GlBatchTest, WhatEndsABatchAndWhatEachDrawSees) {
    // The steps get the fixture as an argument, as the table's lambdas capture nothing. `draws`
    // counts what the device really drew between BeginScene and EndScene, not the calls made.
    struct SCase {
        const char* name;
        std::function<void(GlBatchTest&)> steps;
        std::uint64_t draws;
        std::vector<SProbe> probes;
    };
    const SCase cases[] = {
        {"quads in sequence with states sent again unchanged",
         [](GlBatchTest& t) {
             // Quads at x = 0, 10, 20 and 30. The probe at 34 lies in the last one, so the single
             // draw must have carried all four; 44 is past them.
             for (int slot = 0; slot < 4; ++slot)
                 t.PutQuad(slot, static_cast<float>(slot * 10), 0, kRed);
             for (int slot = 0; slot < 4; ++slot) {
                 // Sends the values SetUp already set. If the device took these for changes, each
                 // quad would end the batch before it and the count would be 4 instead of 1.
                 t.device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
                 t.device_->SetStreamSource(0, t.quads_, 0, sizeof(SVertex));
                 EXPECT_EQ(t.DrawQuad(slot), D3D_OK);
             }
         },
         1, {{4, 4, kRed}, {34, 4, kRed}, {44, 4, kBlack}}},
        {"quads out of order, lines after triangles",
         [](GlBatchTest& t) {
             t.PutQuad(0, 0, 0, kRed);
             t.PutQuad(1, 10, 0, kGreen);
             t.PutQuad(2, 20, 0, kBlue);
             // Slot 2 before slot 0 leaves a gap and runs backwards in the buffer, yet both must
             // share one draw.
             EXPECT_EQ(t.DrawQuad(2), D3D_OK);
             EXPECT_EQ(t.DrawQuad(0), D3D_OK);
             // Another primitive type can't join triangles, hence the second draw. Vertices 6 and
             // 7 are the top corners of slot 1, so the line runs along y = 0 and the probe at (14,
             // 4) stays black: that slot's quad itself is never drawn.
             EXPECT_EQ(t.device_->DrawPrimitive(D3DPT_LINELIST, 6, 1), D3D_OK);
         },
         2, {{4, 4, kRed}, {14, 4, kBlack}, {24, 4, kBlue}}},
        {"a world matrix per quad",
         [](GlBatchTest& t) {
             t.PutQuad(0, 0, 0, kRed);
             t.PutQuad(1, 0, 20, kGreen);
             D3DMATRIX world{};
             world.m[0][0] = world.m[1][1] = world.m[2][2] = world.m[3][3] = 1.0f;
             // Each matrix is followed by two quads, so a batch that used one matrix for
             // everything would put the quads of the first round in the wrong place. Translation
             // sits in row 3, as D3D9 multiplies row vectors.
             for (float x : {0.0f, 16.0f}) {
                 world.m[3][0] = x;
                 t.device_->SetTransform(D3DTS_WORLD, &world);
                 EXPECT_EQ(t.DrawQuad(0), D3D_OK);
                 EXPECT_EQ(t.DrawQuad(1), D3D_OK);
             }
             // Twice as large, at (40, 8).
             world.m[0][0] = world.m[1][1] = 2.0f;
             // The 8 pixel quad becomes 16 wide from (40, 8), covering 40 to 55 across and 8 to 23
             // down. That is why (55, 23) is red while (56, 23) and (39, 8) are black. Five quads
             // under three matrices still count as one draw.
             world.m[3][0] = 40.0f;
             world.m[3][1] = 8.0f;
             t.device_->SetTransform(D3DTS_WORLD, &world);
             EXPECT_EQ(t.DrawQuad(0), D3D_OK);
         },
         1,
         {{4, 4, kRed}, {20, 4, kRed}, {12, 4, kBlack}, {4, 24, kGreen}, {20, 24, kGreen}, {40, 8, kRed},
          {55, 23, kRed}, {56, 23, kBlack}, {39, 8, kBlack}}},
        {"indexed quads, contiguous and then with another world matrix",
         [](GlBatchTest& t) {
             t.PutQuad(0, 0, 0, kRed);
             t.PutQuad(1, 0, 20, kGreen);
             // Each quad through its four distinct corners, the second quad first.
             const std::uint16_t indices[12] = {6, 7, 8, 6, 8, 11, 0, 1, 2, 0, 2, 5};
             IDirect3DIndexBuffer9* buffer = nullptr;
             ASSERT_EQ(t.device_->CreateIndexBuffer(sizeof(indices), D3DUSAGE_WRITEONLY, D3DFMT_INDEX16,
                                                    D3DPOOL_MANAGED, &buffer, nullptr),
                       D3D_OK);
             void* data = nullptr;
             ASSERT_EQ(buffer->Lock(0, sizeof(indices), &data, 0), D3D_OK);
             std::memcpy(data, indices, sizeof(indices));
             buffer->Unlock();
             t.device_->SetIndices(buffer);
             // The first range, indices 0 to 5, names vertices 6 to 11 and draws the green quad;
             // the next call takes up at index 6 with the red one, so the two ranges are
             // contiguous.
             EXPECT_EQ(t.device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 12, 0, 2), D3D_OK);
             EXPECT_EQ(t.device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 12, 6, 2), D3D_OK);
             D3DMATRIX world{};
             world.m[0][0] = world.m[1][1] = world.m[2][2] = world.m[3][3] = 1.0f;
             world.m[3][0] = 30.0f;
             t.device_->SetTransform(D3DTS_WORLD, &world);
             // Goes back to the first index range under a matrix that shifts by 30, so a second
             // green quad appears at (30, 20). The red quad isn't drawn again, which keeps (34, 4)
             // black.
             EXPECT_EQ(t.device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 12, 0, 2), D3D_OK);
             // One triangle from index 10 needs indices 10, 11 and 12, but the buffer ends at 11.
             // The refused call must neither draw nor end the batch, as the case still expects one
             // draw.
             EXPECT_EQ(t.device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 12, 10, 1), D3DERR_INVALIDCALL);
             // The buffer is unbound and let go while the scene is still open, and the probes read
             // after EndScene must find all three quads nonetheless.
             t.device_->SetIndices(nullptr);
             buffer->Release();
         },
         1, {{4, 4, kRed}, {4, 24, kGreen}, {34, 24, kGreen}, {34, 4, kBlack}, {20, 4, kBlack}}},
        {"a read-back inside the scene",
         [](GlBatchTest& t) {
             t.PutQuad(0, 0, 0, kRed);
             EXPECT_EQ(t.DrawQuad(0), D3D_OK);
             // Reading the target has to bring out the pending quad first. The count is already 1
             // here, and EndScene must not draw the same batch once more.
             EXPECT_EQ(t.ReadBack()[4 * kWidth + 4], kRed);
             EXPECT_EQ(t.Draws() - t.sceneStart_, 1u);
         },
         1, {{4, 4, kRed}}},
        {"the vertex buffer rewritten between draws",
         [](GlBatchTest& t) {
             t.PutQuad(0, 0, 0, kRed);
             EXPECT_EQ(t.DrawQuad(0), D3D_OK);
             // Moves the same slot from x = 0 to x = 20 and recolours it. Had the first draw read
             // the buffer only now, both draws would show green at 20 and (4, 4) would stay black.
             t.PutQuad(0, 20, 0, kGreen);
             EXPECT_EQ(t.DrawQuad(0), D3D_OK);
         },
         2, {{4, 4, kRed}, {24, 4, kGreen}}},
        {"the texture rewritten between draws",
         [](GlBatchTest& t) {
             IDirect3DTexture9* texture = t.SolidTexture(kRed);
             t.UseTexture(texture);
             // The vertices are black so that red and blue can come from the texture alone.
             t.PutQuad(0, 0, 0, kBlack);
             t.PutQuad(1, 20, 0, kBlack);
             EXPECT_EQ(t.DrawQuad(0), D3D_OK);
             // The first quad must keep the red texel it was drawn with. Were the batch still
             // pending after this write, both quads would come out blue.
             Fill(texture, kBlue);
             EXPECT_EQ(t.DrawQuad(1), D3D_OK);
             t.device_->SetTexture(0, nullptr);
             texture->Release();
         },
         2, {{4, 4, kRed}, {24, 4, kBlue}}},
        {"a clear after a draw",
         [](GlBatchTest& t) {
             t.PutQuad(0, 0, 0, kRed);
             t.PutQuad(1, 20, 0, kRed);
             EXPECT_EQ(t.DrawQuad(0), D3D_OK);
             // The first quad has to reach the target before the clear wipes it, so (4, 4) ends
             // green. Drawn late, it would show red on top of the clear.
             t.device_->Clear(0, nullptr, D3DCLEAR_TARGET, kGreen, 1.0f, 0);
             EXPECT_EQ(t.DrawQuad(1), D3D_OK);
         },
         2, {{4, 4, kGreen}, {24, 4, kRed}}},
        {"a target change after a draw",
         [](GlBatchTest& t) {
             IDirect3DTexture9* texture = nullptr;
             ASSERT_EQ(t.device_->CreateTexture(kWidth, kHeight, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8,
                                                D3DPOOL_DEFAULT, &texture, nullptr),
                       D3D_OK);
             IDirect3DSurface9* surface = nullptr;
             texture->GetSurfaceLevel(0, &surface);
             // Kept so that the back buffer can be set as the target again; ReadBack reads the
             // back buffer, not the texture.
             IDirect3DSurface9* backBuffer = t.BackBuffer();
             t.PutQuad(0, 0, 0, kRed);
             t.PutQuad(1, 20, 0, kRed);
             EXPECT_EQ(t.DrawQuad(0), D3D_OK);
             t.device_->SetRenderTarget(0, surface);
             // This quad belongs to the texture. Merged with the first, it would land in the back
             // buffer and turn (24, 4) red.
             EXPECT_EQ(t.DrawQuad(1), D3D_OK);
             t.device_->SetRenderTarget(0, backBuffer);
             backBuffer->Release();
             surface->Release();
             texture->Release();
         },
         2, {{4, 4, kRed}, {24, 4, kBlack}}},
        {"a draw past the buffer's end is refused",
         [](GlBatchTest& t) {
             t.PutQuad(kSlots - 1, 0, 0, kRed);
             // Starts at vertex 43 and needs six, 43 to 48, while the last one is 47. The whole
             // draw is refused rather than cut to the triangle that would fit.
             EXPECT_EQ(t.device_->DrawPrimitive(D3DPT_TRIANGLELIST, (kSlots - 1) * 6 + 1, 2), D3DERR_INVALIDCALL);
         },
         0, {{4, 4, kBlack}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases share one device, so what they leave behind (pixels, world matrix, colour
        // operation) is put back here. A new case that changes another state has to undo it
        // itself.
        device_->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
        D3DMATRIX identity{};
        identity.m[0][0] = identity.m[1][1] = identity.m[2][2] = identity.m[3][3] = 1.0f;
        device_->SetTransform(D3DTS_WORLD, &identity);
        device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
        sceneStart_ = Draws();
        ASSERT_EQ(device_->BeginScene(), D3D_OK);
        c.steps(*this);
        ASSERT_EQ(device_->EndScene(), D3D_OK);
        // Taken before ReadBack, which also brings out a pending batch; this way the count shows
        // that EndScene did it.
        EXPECT_EQ(Draws() - sceneStart_, c.draws);
        std::vector<D3DCOLOR> pixels = ReadBack();
        for (const SProbe& probe : c.probes)
            EXPECT_EQ(pixels[probe.y * kWidth + probe.x], probe.color) << "at " << probe.x << ", " << probe.y;
    }
}

// GL draws nothing until it is flushed. A batch drawn once GL has finished what it
// had is flushed at once, so GL draws it while the next ones are recorded; a read-back
// waits for everything, so GL has finished after one.
TEST_F(GlBatchTest, ABatchDrawnOnceGlHasFinishedIsFlushedAtOnce) {
    PutQuad(0, 0, 0, kRed);
    PutQuad(1, 20, 0, kGreen);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    for (int slot = 0; slot < 2; ++slot) {
        SCOPED_TRACE(slot);
        ReadBack();
        const std::uint64_t before = HandOvers();
        EXPECT_EQ(DrawQuad(slot), D3D_OK);
        EXPECT_EQ(HandOvers(), before) << "a pending batch is not drawn yet";
        // A differing state ends the batch.
        device_->SetRenderState(D3DRS_CULLMODE, slot == 0 ? D3DCULL_CCW : D3DCULL_NONE);
        EXPECT_EQ(HandOvers(), before + 1);
    }
    ASSERT_EQ(device_->EndScene(), D3D_OK);
    const std::vector<D3DCOLOR> pixels = ReadBack();
    EXPECT_EQ(pixels[4 * kWidth + 4], kRed);
    EXPECT_EQ(pixels[4 * kWidth + 24], kGreen);
    EXPECT_EQ(pixels[4 * kWidth + 14], kBlack);
}

// A state set to what it holds makes no GL call, reloads nothing at the next batch and
// leaves a pending batch pending; a changed one sends only its own GL state.
TEST_F(GlBatchTest, AStateSetToWhatItHoldsMakesNoGlCall) {
    // With black vertices on both quads, red pixels at the end prove that the texture and the
    // colour operation from the list took effect.
    IDirect3DTexture9* texture = SolidTexture(kRed);
    D3DMATRIX world{};
    world.m[0][0] = world.m[1][1] = world.m[2][2] = world.m[3][3] = 1.0f;
    world.m[3][0] = 2.0f;
    const D3DMATRIX projection = PixelProjection(kWidth, kHeight);
    const D3DVIEWPORT9 viewport{0, 0, kWidth, kHeight, 0.0f, 1.0f};
    D3DMATERIAL9 material{};
    material.Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
    // Each entry can be run again at will and sends the same value every time. The lambdas hold
    // references to the locals above, which therefore have to outlive the list.
    const std::vector<std::function<void()>> sets = {
        [&] { device_->SetTexture(0, texture); },
        [&] { device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1); },
        [&] { device_->SetTextureStageState(0, D3DTSS_CONSTANT, 0xFF336699); },
        [&] { device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE); },
        [&] { device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA); },
        [&] { device_->SetRenderState(D3DRS_BLENDFACTOR, 0x80808080); },
        [&] { device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE); },
        [&] { device_->SetRenderState(D3DRS_LIGHTING, FALSE); },
        [&] { device_->SetRenderState(D3DRS_AMBIENT, 0xFF202020); },
        [&] { device_->SetRenderState(D3DRS_ALPHAREF, 0x10); },
        [&] { device_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT); },
        [&] { device_->SetTransform(D3DTS_WORLD, &world); },
        [&] { device_->SetTransform(D3DTS_PROJECTION, &projection); },
        [&] { device_->SetViewport(&viewport); },
        [&] { device_->SetMaterial(&material); },
        [&] { device_->SetStreamSource(0, quads_, 0, sizeof(SVertex)); },
        [&] { device_->SetFVF(kVertexFvf); },
    };
    PutQuad(0, 0, 0, kBlack);
    PutQuad(1, 20, 0, kBlack);
    const std::uint64_t before = Draws();
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    for (const auto& set : sets)
        set();
    // The first draw makes the device load into GL whatever the list has set. Without it, the
    // repeated sets below might still find something left to send.
    EXPECT_EQ(DrawQuad(0), D3D_OK);
    ASSERT_EQ(device_->EndScene(), D3D_OK);
    {
        // Counting starts only now, after the first load, and ends with this block, so the
        // clean-up below runs on the real entries again.
        GlCallCounter counter;
        auto setAgain = [&] {
            for (std::size_t i = 0; i < sets.size(); ++i) {
                SCOPED_TRACE(i);
                // Reset before each set, so a stray call is traced to its index in the list. An
                // empty map is the full check, as Counts names just the entries that were called.
                counter.Reset();
                sets[i]();
                EXPECT_EQ(counter.Counts(), (std::map<std::string, std::uint64_t>{}));
            }
        };
        setAgain();
        ASSERT_EQ(device_->BeginScene(), D3D_OK);
        counter.Reset();
        EXPECT_EQ(DrawQuad(1), D3D_OK);
        EXPECT_EQ(counter.Count("UseProgram") + counter.Count("Uniform4fv") + counter.Count("Uniform2f") +
                      counter.Count("Uniform1f") + counter.Count("UniformMatrix4fv") + counter.Count("BindTexture") +
                      counter.Count("VertexAttribPointer"),
                  0u)
            << "the next batch loads nothing again";
        // Run again with a quad waiting. If one of the sets ended the batch, its draw would show
        // up among the counted GL calls.
        setAgain();
        ASSERT_EQ(device_->EndScene(), D3D_OK);
        EXPECT_EQ(Draws(), before + 2) << "the second batch stayed pending to the scene's end";

        // Each value differs from what the device holds when its row comes up, so the rows depend
        // on the list above and on their order. The cull row needs two calls because culling was
        // off: it is enabled and the face is chosen. Equality of the maps also rules out extra
        // calls.
        const struct {
            D3DRENDERSTATETYPE state;
            DWORD value;
            std::map<std::string, std::uint64_t> calls;
        } changes[] = {
            {D3DRS_ALPHABLENDENABLE, FALSE, {{"Disable", 1}}},
            {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA, {{"BlendFunc", 1}}},
            {D3DRS_BLENDOP, D3DBLENDOP_SUBTRACT, {{"BlendEquation", 1}}},
            {D3DRS_BLENDFACTOR, 0xFFFFFFFF, {{"BlendColor", 1}}},
            {D3DRS_CULLMODE, D3DCULL_CW, {{"Enable", 1}, {"CullFace", 1}}},
            {D3DRS_FILLMODE, D3DFILL_WIREFRAME, {{"PolygonMode", 1}}},
        };
        for (const auto& change : changes) {
            SCOPED_TRACE(change.state);
            counter.Reset();
            device_->SetRenderState(change.state, change.value);
            EXPECT_EQ(counter.Counts(), change.calls);
        }
    }
    device_->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    const std::vector<D3DCOLOR> pixels = ReadBack();
    // The world matrix shifts by 2, so the quads cover columns 2 to 9 and 22 to 29. Column 6 and
    // 26 are red, column 1 and 14 black.
    EXPECT_EQ(pixels[4 * kWidth + 6], kRed) << "the first quad, two pixels right";
    EXPECT_EQ(pixels[4 * kWidth + 26], kRed);
    EXPECT_EQ(pixels[4 * kWidth + 1], kBlack);
    EXPECT_EQ(pixels[4 * kWidth + 14], kBlack);
    device_->SetTexture(0, nullptr);
    texture->Release();
}

} // namespace
} // namespace gl_batch
} // namespace Velto
