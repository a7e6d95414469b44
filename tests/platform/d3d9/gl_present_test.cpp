// Present of the OpenGL device: the window shows the back buffer's bytes whatever
// drew them, and the device's state survives the copy into the window.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/d3d9/d3d9.h"
#include "gl_call_counter.h"
#include "gl_test_device.h"

namespace Velto {
namespace {

using Velto::Test::GlCallCounter;

// Draws through a Direct3D 9 device and reads the result back from two places, the back buffer and
// the window, to compare them. Screen owns the window, the device and the drawing resources; a
// test calls Prepare for the basic state, changes what it needs, draws, and calls Present itself.
// State stays on the device between draws, so the order of calls matters, and a picture meant for
// comparison is read before Present. The last test also switches back buffer pixels off and counts
// GL calls to see which work still reaches GL.
constexpr UINT kWidth = 64;
constexpr UINT kHeight = 48;

// Two triangles as six vertices, since Draw takes a plain triangle list. They share the diagonal
// from top left to bottom right, and both run clockwise with y down, so D3DCULL_CCW keeps them.
// Texture coordinates span 0 to 1 whatever the size of the quad.
std::vector<SVertex> Quad(float left, float top, float right, float bottom, D3DCOLOR topColor,
                          D3DCOLOR bottomColor) {
    return {{left, top, 0, topColor, 0, 0},       {right, top, 0, topColor, 1, 0},
            {right, bottom, 0, bottomColor, 1, 1}, {left, top, 0, topColor, 0, 0},
            {right, bottom, 0, bottomColor, 1, 1}, {left, bottom, 0, bottomColor, 0, 1}};
}

// One window of the back buffer's size and its device.
class Screen {
public:
    // A failure at any step leaves device_ null and the rest ready for the destructor, so a test
    // has to check Device() before it uses anything else.
    Screen() {
        window_ = CreateSdlWindow("gl present test", kWidth, kHeight, false);
        d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
        if (!window_ || !d3d_)
            return;
        D3DPRESENT_PARAMETERS parameters = WindowedParameters(window_, kWidth, kHeight);
        if (d3d_->CreateDevice(0, D3DDEVTYPE_HAL, window_, D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters,
                               &device_) != D3D_OK)
            device_ = nullptr;
    }
    // Resources go before the device, the device before the interface that made it, and the window
    // last, because the device presents into it. The null checks let a half-built Screen be
    // destroyed too.
    ~Screen() {
        for (IDirect3DVertexBuffer9* buffer : buffers_)
            buffer->Release();
        if (texture_)
            texture_->Release();
        if (device_)
            device_->Release();
        if (d3d_)
            d3d_->Release();
        if (window_)
            DestroyWindow(window_);
    }
    // The members are raw owning pointers, so a copy would release each of them a second time.
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    IDirect3DDevice9* Device() const { return device_; }

    // Lighting is off so that the vertex colours are used as given. SELECTARG2 takes the stage's
    // second argument, by default the diffuse colour at stage 0, so a bound texture has no effect
    // until a test selects MODULATE. Viewport, blending and samplers are not touched here; a test
    // that changes them must restore them itself if later draws depend on it.
    void Prepare() {
        D3DMATRIX projection = PixelProjection(kWidth, kHeight);
        device_->SetTransform(D3DTS_PROJECTION, &projection);
        device_->SetRenderState(D3DRS_LIGHTING, FALSE);
        device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
        device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
        device_->SetFVF(kVertexFvf);
    }

    // A 4 x 4 texture of distinct, partly transparent texels.
    IDirect3DTexture9* Texture() {
        // Made on the first call and then reused. Screen keeps the reference, so callers must not
        // release the texture.
        if (texture_)
            return texture_;
        EXPECT_EQ(device_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture_, nullptr), D3D_OK);
        D3DLOCKED_RECT locked{};
        EXPECT_EQ(texture_->LockRect(0, &locked, nullptr, 0), D3D_OK);
        // Alpha and green grow with x, red grows and blue falls with y. The texel at x = 1, y = 2
        // is 0x70403F7F. Pitch counts bytes and may exceed the 16 bytes of a row, hence the
        // division by 4 to step in texels.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                static_cast<std::uint32_t*>(locked.pBits)[y * (locked.Pitch / 4) + x] =
                    static_cast<std::uint32_t>((0x40 + 0x30 * x) << 24 | (0x10 * y + 0x20) << 16 | (0x3F * x) << 8 |
                                               (0xFF - 0x40 * y));
        texture_->UnlockRect(0);
        return texture_;
    }

    // Triangles as given, in a scene of their own.
    void Draw(const std::vector<SVertex>& vertices) {
        IDirect3DVertexBuffer9* buffer = nullptr;
        UINT bytes = static_cast<UINT>(vertices.size() * sizeof(SVertex));
        ASSERT_EQ(device_->CreateVertexBuffer(bytes, D3DUSAGE_WRITEONLY, kVertexFvf, D3DPOOL_MANAGED, &buffer, nullptr),
                  D3D_OK);
        void* data = nullptr;
        ASSERT_EQ(buffer->Lock(0, bytes, &data, 0), D3D_OK);
        std::memcpy(data, vertices.data(), bytes);
        buffer->Unlock();
        // Stored before the scene begins, so the destructor releases the buffer even if a later
        // assertion leaves this function. The buffer also stays bound as stream 0 after the draw.
        buffers_.push_back(buffer);
        ASSERT_EQ(device_->BeginScene(), D3D_OK);
        device_->SetStreamSource(0, buffer, 0, sizeof(SVertex));
        EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, static_cast<UINT>(vertices.size() / 3)), D3D_OK);
        ASSERT_EQ(device_->EndScene(), D3D_OK);
    }

    std::vector<std::uint8_t> BackBuffer() { return ReadBackBufferBytes(device_, kWidth, kHeight); }

    // Shows what the last Present put into the window, so a draw without a Present after it is not
    // expected here.
    std::vector<std::uint8_t> Window() {
        std::vector<std::uint8_t> pixels(kWidth * kHeight * 4);
        EXPECT_TRUE(ReadD3D9WindowForTesting(device_, pixels.data(), pixels.size()));
        return pixels;
    }

private:
    HWND window_ = nullptr;
    IDirect3D9* d3d_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
    IDirect3DTexture9* texture_ = nullptr;
    std::vector<IDirect3DVertexBuffer9*> buffers_;
};

// The first pixel whose colour differs (the X byte is left out: a window may have no alpha).
std::string FirstColourDifference(const std::vector<std::uint8_t>& expected, const std::vector<std::uint8_t>& actual) {
    // Four bytes make a pixel and the first three are compared. Byte offset 260 is pixel 65, which
    // is reported as (1, 1) at a width of 64. The bytes lie blue first and are printed in reverse,
    // so the text reads red, green, blue.
    for (std::size_t i = 0; i + 3 < expected.size() && i + 3 < actual.size(); i += 4)
        if (std::memcmp(&expected[i], &actual[i], 3) != 0) {
            char text[96];
            std::snprintf(text, sizeof(text), "pixel (%zu, %zu): %02x%02x%02x against %02x%02x%02x", i / 4 % kWidth,
                          i / 4 / kWidth, expected[i + 2], expected[i + 1], expected[i], actual[i + 2],
                          actual[i + 1], actual[i]);
            return text;
        }
    // An empty string means equal. Buffers that agree only over their common length still count as
    // different.
    return expected.size() == actual.size() ? "" : "sizes differ";
}

TEST(GlPresentTest, TheWindowShowsTheBackBufferByteForByte) {
    Screen screen;
    ASSERT_NE(screen.Device(), nullptr);
    IDirect3DDevice9* device = screen.Device();
    struct SCase {
        const char* name;
        std::function<void()> draw;
    };
    const SCase cases[] = {
        {"a clear of a viewport's rectangles",
         [&] {
             device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF102030, 1.0f, 0);
             D3DVIEWPORT9 viewport{8, 4, 20, 30, 0.0f, 1.0f};
             device->SetViewport(&viewport);
             // Clear clips its rectangles to the viewport, which spans x 8 to 28 and y 4 to 34.
             // The first is cut to x 8 to 12, y 4 to 9, the second to x 20 to 28, y 25 to 34.
             const D3DRECT rects[] = {{0, 0, 12, 9}, {20, 25, 60, 47}};
             device->Clear(2, rects, D3DCLEAR_TARGET, 0xFF80FF00, 1.0f, 0);
         }},
        {"colours running across and down, blended",
         [&] {
             device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
             screen.Draw(Quad(3, 1, 40, 30, 0xFFFF0000, 0xFF0000FF));
             device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
             device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
             device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
             // The fractional edges fall between whole pixel positions, and alpha rises from 0x20
             // at the top to 0xE0 at the bottom, so the blend differs from row to row.
             screen.Draw(Quad(20.5f, 10.25f, 63, 47, 0x2000FF00, 0xE0FFFFFF));
             // Prepare does not reset blending, so it is switched off here for the next case.
             device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
         }},
        {"a texture filtered across the target",
         [&] {
             device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF404040, 1.0f, 0);
             // Overrides the SELECTARG2 of Prepare so that texture and vertex colour are
             // multiplied. Prepare puts it back for a case that follows.
             device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
             device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
             device->SetTexture(0, screen.Texture());
             screen.Draw(Quad(0, 0, 64, 48, 0xFFFFFFFF, 0xFF80C0FF));
             device->SetTexture(0, nullptr);
         }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        screen.Prepare();
        c.draw();
        // A clear without rectangles covers only the viewport, so a small one left by a case would
        // keep the next case from clearing the whole target.
        D3DVIEWPORT9 whole{0, 0, kWidth, kHeight, 0.0f, 1.0f};
        device->SetViewport(&whole);
        const std::vector<std::uint8_t> picture = screen.BackBuffer();
        ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        EXPECT_EQ(FirstColourDifference(picture, screen.Window()), "");
        // D3DSWAPEFFECT_DISCARD by itself promises nothing about the back buffer after a Present;
        // this test asks for more, namely that it is unchanged.
        EXPECT_EQ(FirstColourDifference(picture, screen.BackBuffer()), "") << "Present leaves the back buffer alone";
    }
}

TEST(GlPresentTest, DrawsAfterAPresentSeeTheStateSetBeforeIt) {
    // The same drawing on two devices, one of them presenting between its draws.
    Screen presenting;
    Screen still;
    ASSERT_NE(presenting.Device(), nullptr);
    ASSERT_NE(still.Device(), nullptr);
    std::vector<std::uint8_t> firstDraw;
    for (Screen* screen : {&presenting, &still}) {
        IDirect3DDevice9* device = screen->Device();
        screen->Prepare();
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF203040, 1.0f, 0);
        // The viewport lies off the origin and the projection matches its size, so vertex
        // coordinates count from its corner: (2, 2) lands at (8, 7) of the target.
        D3DVIEWPORT9 viewport{6, 5, 40, 30, 0.0f, 1.0f};
        device->SetViewport(&viewport);
        D3DMATRIX projection = PixelProjection(40, 30);
        device->SetTransform(D3DTS_PROJECTION, &projection);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
        device->SetTexture(0, screen->Texture());
        screen->Draw(Quad(2, 2, 30, 20, 0xFFFFFFFF, 0x80FFFFFF));
        // Overwritten on each pass, so it ends up holding the picture of the device that does not
        // present.
        firstDraw = screen->BackBuffer();
    }
    ASSERT_EQ(presenting.Device()->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    // The first triangle is clockwise on the screen and drawn; the second is culled.
    const std::vector<SVertex> second = {{-10, 8, 0, 0xC0FFFFFF, 0, 0},  {38, 8, 0, 0xC0FFFFFF, 1, 0},
                                         {38, 40, 0, 0x40FFFFFF, 1, 1},  {-10, 8, 0, 0xFFFFFFFF, 0, 0},
                                         {-10, 40, 0, 0xFFFF0000, 0, 1}, {38, 40, 0, 0xFFFF0000, 1, 1}};
    // No state is set again after the Present apart from the stream source in Draw, so vertex
    // format, projection, blending, culling and texture must all have survived it. The triangles
    // reach past the left and bottom edges of the viewport, and the culled one is opaque, so a
    // lost viewport or cull mode would show.
    presenting.Draw(second);
    still.Draw(second);
    const std::vector<std::uint8_t> expected = still.BackBuffer();
    // Without this check, a second draw that did nothing on either device would pass as equal.
    EXPECT_NE(FirstColourDifference(firstDraw, expected), "") << "the second draw changes the picture";
    EXPECT_EQ(FirstColourDifference(expected, presenting.BackBuffer()), "");
}

// The switch the tests use to skip the pixel work of frames they do not read.
TEST(GlPresentTest, WithBackBufferPixelsOffOnlyUntiedRenderTexturesTakePixels) {
    Screen screen;
    ASSERT_NE(screen.Device(), nullptr);
    IDirect3DDevice9* device = screen.Device();
    IDirect3DSwapChain9* swapChain = nullptr;
    IDirect3DSurface9* backBuffer = nullptr;
    ASSERT_EQ(device->GetSwapChain(0, &swapChain), D3D_OK);
    ASSERT_EQ(swapChain->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), D3D_OK);
    // The back buffer holds a reference of its own, so the swap chain can go at once.
    swapChain->Release();
    IDirect3DTexture9* textures[2] = {};
    IDirect3DSurface9* surfaces[2] = {};
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(device->CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &textures[i],
                                        nullptr),
                  D3D_OK);
        ASSERT_EQ(textures[i]->GetSurfaceLevel(0, &surfaces[i]), D3D_OK);
    }
    // From here surfaces[1] follows the back buffer's switch while surfaces[0] stays independent.
    // A null surface is refused with false.
    EXPECT_TRUE(TieD3D9SurfaceToBackBufferForTesting(surfaces[1]));
    EXPECT_FALSE(TieD3D9SurfaceToBackBufferForTesting(nullptr));
    // The target stays bound afterwards, so a following Draw goes to whatever was cleared last. A
    // failed assertion leaves only the lambda, not the test.
    auto clear = [&](IDirect3DSurface9* target, D3DCOLOR colour) {
        ASSERT_EQ(device->SetRenderTarget(0, target), D3D_OK);
        ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, colour, 1.0f, 0), D3D_OK);
    };
    // B, G, R of a target's first pixel, and whether all its pixels are alike.
    auto colour = [&](IDirect3DSurface9* target, UINT width, UINT height) {
        const std::vector<std::uint8_t> bytes = ReadSurfaceBytes(device, target, width, height);
        // Each pixel is compared with the first, so a clear that reached only part of the target
        // gives "uneven" rather than a colour.
        for (std::size_t i = 4; i < bytes.size(); i += 4)
            if (std::memcmp(&bytes[i], &bytes[0], 3) != 0)
                return std::string("uneven");
        char text[8];
        std::snprintf(text, sizeof(text), "%02x%02x%02x", bytes[2], bytes[1], bytes[0]);
        return std::string(text);
    };

    screen.Prepare();
    // Three different colours, drawn while pixels are still on, give each target a known content
    // to be recognised by later.
    clear(surfaces[0], 0xFF000010);
    clear(surfaces[1], 0xFF000020);
    clear(backBuffer, 0xFF102030);
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    const std::vector<std::uint8_t> shown = screen.Window();

    ASSERT_TRUE(SetD3D9BackBufferPixelsForTesting(device, false));
    clear(backBuffer, 0xFF00FF00);
    {
        // GL would drop the draw before rasterising: it is counted, and GL gets nothing.
        GlCallCounter counter;
        // Earlier draws may already be in this total, so only the difference is checked.
        const std::uint64_t draws = GetD3D9DrawCallsForTesting(device);
        screen.Draw(Quad(0, 0, 64, 48, 0xFFFF0000, 0xFFFF0000));
        EXPECT_EQ(GetD3D9DrawCallsForTesting(device), draws + 1);
        EXPECT_EQ(counter.Count("DrawArrays"), 0u);
        EXPECT_EQ(counter.Count("FenceSync") + counter.Count("Flush"), 0u) << "nothing handed over";
    }
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(colour(backBuffer, kWidth, kHeight), "102030") << "no clear nor draw reached the back buffer";
    EXPECT_EQ(FirstColourDifference(shown, screen.Window()), "") << "the window kept the last frame";
    // Both get the same clear, so the outcome depends on the tie alone: the untied one turns to
    // 0000ff, the tied one keeps its earlier 000020.
    clear(surfaces[0], 0xFF0000FF);
    clear(surfaces[1], 0xFF0000FF);
    EXPECT_EQ(colour(surfaces[0], 8, 8), "0000ff") << "a render texture draws as always";
    EXPECT_EQ(colour(surfaces[1], 8, 8), "000020") << "the tied one follows the back buffer";
    {
        GlCallCounter counter;
        // The last clear left the tied surface bound, and a draw there would not test an
        // independent target.
        ASSERT_EQ(device->SetRenderTarget(0, surfaces[0]), D3D_OK);
        screen.Draw(Quad(0, 0, 8, 8, 0xFFFF0000, 0xFFFF0000));
        EXPECT_EQ(counter.Count("DrawArrays"), 1u) << "a render texture's draw reaches GL";
    }

    // Switching back on must bring back clears of the tied surface as well as clears, draws and
    // presents of the back buffer.
    ASSERT_TRUE(SetD3D9BackBufferPixelsForTesting(device, true));
    clear(surfaces[1], 0xFF0000FF);
    EXPECT_EQ(colour(surfaces[1], 8, 8), "0000ff");
    clear(backBuffer, 0xFF00FF00);
    screen.Prepare();
    screen.Draw(Quad(0, 0, 32, 48, 0xFFFF0000, 0xFFFF0000));
    const std::vector<std::uint8_t> after = screen.BackBuffer();
    EXPECT_EQ(after[2], 0xFF) << "the left half is drawn red";
    // Byte 253 is the green of pixel 63, the last of the top row; byte 2 above is the red of the
    // first pixel.
    EXPECT_EQ(after[(kWidth - 1) * 4 + 1], 0xFF) << "the right half is cleared green";
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(FirstColourDifference(after, screen.Window()), "");

    // These references are the test's own and are given back while screen, which releases the
    // device at the end of the scope, still exists.
    for (int i = 0; i < 2; ++i) {
        surfaces[i]->Release();
        textures[i]->Release();
    }
    backBuffer->Release();
}

} // namespace
} // namespace Velto
