// 2,000 alpha-blended 64 x 64 sprites over a 1920 x 1080 background, frames per
// second through the Direct3D 9 back end on the OpenGL device, through the graphics
// layer (the same scene as image drawables of one scene, drawn by the renderer's
// frame pass over that back end), beside SDL2's own renderer (its OpenGL driver)
// drawing the same sprites in the same run.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "Source/LowLevel/DirectX9/d3d9_renderer.h"
#include "Source/LowLevel/os_data.h"
#include "Source/LowLevel/renderer_utils.h"
#include "core/host.h"
#include "gfx/gfx_renderer.h"
#include "gfx/gfx_scene.h"
#include "gfx/image_2d.h"

namespace {

using namespace Velto;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kSprites = 2000;
constexpr int kSide = 64;

// Field order follows the flags given to CreateVertexBuffer: position, diffuse colour, one texture
// coordinate pair. Vertices are written from this struct as raw data, so a field moved or added
// here has to be matched there.
struct SVertex {
    float x, y, z;
    std::uint32_t color;
    float u, v;
};

// A soft round dot: one colour throughout, with alpha falling linearly from the centre to zero at
// a radius of 32 pixels. The centre lies between pixels 31 and 32, hence 31.5. Pixel (31, 31) gets
// alpha 249, and the corners are clamped to 0 because their distance is about 1.39.
std::vector<std::uint32_t> SpritePixels() {
    std::vector<std::uint32_t> pixels(kSide * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            float dx = (static_cast<float>(x) - 31.5f) / 32.0f;
            float dy = (static_cast<float>(y) - 31.5f) / 32.0f;
            float alpha = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
            // The shift binds tighter than the OR, so alpha lands in the top byte above the fixed
            // colour. Clamping at 0 beforehand matters, since converting a negative float to
            // unsigned is undefined.
            pixels[y * kSide + x] = static_cast<std::uint32_t>(alpha * 255.0f) << 24 | 0x00FF8040u;
        }
    return pixels;
}

// An opaque gradient, red growing to the right and blue growing downwards. Integer division tops
// out at 254: 1919 * 255 / 1920 = 254.
std::vector<std::uint32_t> BackgroundPixels() {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            pixels[static_cast<std::size_t>(y) * kWidth + x] =
                0xFF000000u | static_cast<std::uint32_t>(x * 255 / kWidth) << 16 | static_cast<std::uint32_t>(y * 255 / kHeight);
    return pixels;
}

// Mesa's software GL does not wait for a frame at the swap of an offscreen
// surface, so frames could be counted before they were drawn. Every case waits for
// each frame (the back end's Present also blits its back buffer, which waits for it),
// so every case measures the drawing.
void WaitForFrame() {
    // Looked up on the first call and kept for the whole process, a null result included, in which
    // case the wait does nothing. The first call therefore has to come after OpenGL has been
    // loaded.
    static auto finish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    if (finish)
        finish();
}

// Where sprite i is in frame f: a slow drift, the same for both renderers.
void SpritePosition(int i, int frame, float& x, float& y) {
    // The modulus is the frame size less the sprite side, 1856 by 1016, so a sprite wraps before
    // any part of it leaves the frame. Sprite 20 in frame 10 is at 1970 mod 1856 = 114 and 1080
    // mod 1016 = 64.
    x = std::fmod(static_cast<float>(i * 97 + frame * 3), static_cast<float>(kWidth - kSide));
    y = std::fmod(static_cast<float>(i * 53 + frame * 2), static_cast<float>(kHeight - kSide));
}

void BM_D3D9BackEndSprites(benchmark::State& state) {
    HWND window = CreateSdlWindow("d3d9 sprites", kWidth, kHeight, false);
    auto renderer = std::make_shared<cD3D9Renderer>();
    OsWinData data(window);
    // The checks run left to right and stop at the first failure, so Init is not tried without a
    // window and a loaded module.
    if (!window || !LoadD3D9ModuleForRenderer() || !renderer->Init(&data, kWidth, kHeight)) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    // With vertical sync on, the rate would be capped by the display and not by the drawing.
    renderer->SetVSync(false);
    std::vector<std::uint32_t> spritePixels = SpritePixels();
    std::vector<std::uint32_t> backgroundPixels = BackgroundPixels();
    auto sprite = renderer->CreateTexture(kSide, kSide, spritePixels.data(), TexFormatARGB);
    auto background = renderer->CreateTexture(kWidth, kHeight, backgroundPixels.data(), TexFormatARGB);
    // Slot 0 holds the background and slots 1 to 2000 the sprites, six vertices each: 12006 in
    // all.
    auto vertices = renderer->CreateVertexBuffer(VertexPosition | VertexDiffuse | VertexTexCoord1, (kSprites + 1) * 6);
    std::vector<SVertex> quads((kSprites + 1) * 6);
    // Fills one slot with two triangles that share the diagonal from top left to bottom right.
    // There is no index buffer, so those two corners are stored twice.
    auto put = [&](int slot, float left, float top, float right, float bottom) {
        SVertex* q = &quads[static_cast<std::size_t>(slot) * 6];
        q[0] = {left, top, 0, 0xFFFFFFFF, 0, 0};
        q[1] = {right, top, 0, 0xFFFFFFFF, 1, 0};
        q[2] = {right, bottom, 0, 0xFFFFFFFF, 1, 1};
        q[3] = q[0];
        q[4] = q[2];
        q[5] = {left, bottom, 0, 0xFFFFFFFF, 0, 1};
    };
    // Written once, because the frame loop rewrites slots from 1 upwards and leaves this one as it
    // is.
    put(0, 0, 0, kWidth, kHeight);
    Matrix4x4 projection;
    BuildOrthoMatrix(projection, kWidth, kHeight, 0.0f, 1.0f);
    int frame = 0;
    for (auto _ : state) {
        for (int i = 0; i < kSprites; ++i) {
            float x, y;
            SpritePosition(i, frame, x, y);
            put(i + 1, x, y, x + kSide, y + kSide);
        }
        // All positions go up in one write before any draw of the frame, so the draws differ only
        // in their first vertex.
        vertices->Write(0, static_cast<int>(quads.size()), quads.data());
        renderer->SetRenderTarget(nullptr);
        renderer->BeginScene();
        renderer->SetViewport(0, 0, kWidth, kHeight);
        renderer->Clear(true, false);
        renderer->SetProjTransform(projection);
        renderer->SetViewTransform(Matrix4x4{});
        renderer->SetCullMode(CullNone);
        renderer->SetHalfPixelOffset(true);
        renderer->SetVertexBuffer(vertices);
        // The background is opaque and has to be drawn first, since the sprites blend with what is
        // already in the target.
        renderer->EnableAlphaBlend(false);
        renderer->SetMinFilter(0, FilterPoint);
        renderer->SetMagFilter(0, FilterPoint);
        renderer->SetTexture(0, background);
        renderer->Render(PrimTriangleList, 0, 2);
        renderer->EnableAlphaBlend(true);
        // Standard alpha blending: a sprite pixel with alpha 0.25 contributes a quarter of its
        // colour and keeps three quarters of what lies beneath.
        renderer->SetSrcBlend(BlendSrcAlpha);
        renderer->SetDstBlend(BlendInvSrcAlpha);
        // Bound once for all sprites. Sprite i starts at vertex (i + 1) * 6, so sprite 0 reads
        // vertices 6 to 11, just past the background.
        renderer->SetTexture(0, sprite);
        // SDL's renderer samples its textures nearest by default.
        renderer->SetMinFilter(0, FilterPoint);
        renderer->SetMagFilter(0, FilterPoint);
        // One draw per sprite, as the engine's image drawables make them.
        for (int i = 0; i < kSprites; ++i)
            renderer->Render(PrimTriangleList, (i + 1) * 6, 2);
        renderer->EndScene();
        // This loop makes no Present call, so the wait is what keeps the drawing inside the
        // measured time.
        WaitForFrame();
        ++frame;
    }
    // A rate counter is divided by the elapsed time, and each iteration is one frame: 120
    // iterations in 2 seconds report 60.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Resources go before the device that made them, and the window goes last because the device
    // draws to it.
    sprite.reset();
    background.reset();
    vertices.reset();
    renderer->Shutdown();
    renderer.reset();
    DestroyWindow(window);
}
// Wall time is used because drawing may run on threads whose CPU time the benchmark thread does
// not show. MinTime and UseRealTime also add suffixes to the benchmark's name, which main searches
// for in full.
BENCHMARK(BM_D3D9BackEndSprites)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Hands the graphics layer an existing window and a fixed client size. It does not own the window;
// the benchmark destroys it after the renderer is gone.
class WindowHost final : public IHost {
public:
    explicit WindowHost(HWND window) : window_(window) {}
    HWND GetWindowHandle() override { return window_; }
    int GetClientWidth() override { return kWidth; }
    int GetClientHeight() override { return kHeight; }

private:
    HWND window_;
};

void BM_GraphicsLayerSprites(benchmark::State& state) {
    HWND window = CreateSdlWindow("gfx sprites", kWidth, kHeight, false);
    // Registered before CreateGfxRenderer, so that the back end is there to be chosen.
    RegisterDirect3D9Renderer();
    WindowHost host(window);
    std::shared_ptr<CGfxRenderer> gfx = window ? CreateGfxRenderer(&host, nullptr, 0, false) : nullptr;
    // Creation can succeed without giving the wanted device, so the device and its type are both
    // tested. Anything but type 0 skips the case and is not timed under this name.
    if (!gfx || !gfx->GetRenderer() || gfx->GetRenderer()->GetRendererType() != 0) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    gfx->SetSizes(kWidth, kHeight, kWidth, kHeight, kWidth, kHeight);
    gfx->GetRenderer()->SetVSync(false);
    // SDL's renderer samples its textures nearest by default; the image drawables leave the filters alone.
    gfx->GetRenderer()->SetMinFilter(0, FilterPoint);
    gfx->GetRenderer()->SetMagFilter(0, FilterPoint);
    std::vector<std::uint32_t> spritePixels = SpritePixels();
    std::vector<std::uint32_t> backgroundPixels = BackgroundPixels();
    gfx->CreateImageFromPixels("sprite", spritePixels.data(), kSide, kSide);
    gfx->CreateImageFromPixels("background", backgroundPixels.data(), kWidth, kHeight);
    std::shared_ptr<IGfxScene2D> scene = gfx->CreateScene2D();
    std::vector<std::shared_ptr<IGfxImage2D>> images;
    // Adds one image to the scene and to the list that the frame loop indexes. The order number is
    // the list size before the push: 0 for the background, then 1 to 2000 for the sprites.
    auto add = [&](const char* name, float width, float height, std::int32_t blendMode) {
        std::shared_ptr<IGfxImage2D> image = gfx->CreateImage2D();
        image->SetImage(name);
        image->SetSize(width, height);
        image->SetBlendMode(blendMode);
        image->SetOrder(static_cast<std::uint32_t>(images.size()));
        image->Activate();
        scene->AddObject(image);
        images.push_back(image);
    };
    // Has to be the first call: it gives the background the lowest order, and the frame loop
    // counts on sprite i being at index i + 1.
    add("background", kWidth, kHeight, GfxBlendOpaque);
    for (int i = 0; i < kSprites; ++i)
        add("sprite", kSide, kSide, GfxBlendNormal);
    int frame = 0;
    for (auto _ : state) {
        for (int i = 0; i < kSprites; ++i) {
            float x, y;
            SpritePosition(i, frame, x, y);
            // Moving a sprite means replacing its matrix; its size and image stay as set up. The
            // background at index 0 is not touched.
            images[static_cast<std::size_t>(i) + 1]->SetAbsoluteMatrix(Matrix4::MakeTranslation({x, y, 0.0f}));
        }
        // The scene is handed over again in each frame, ahead of the Update that processes it.
        gfx->AddScene(nullptr, nullptr, scene);
        gfx->Update();
        ++frame;
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Both the list and the scene hold references to the images, so both are emptied before the
    // renderer shuts down.
    images.clear();
    scene.reset();
    gfx->Shutdown();
    gfx.reset();
    DestroyWindow(window);
}
BENCHMARK(BM_GraphicsLayerSprites)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_SdlRendererSprites(benchmark::State& state) {
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    // Hints are read when the renderer is created, so they have to be set before
    // SDL_CreateRenderer.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    SDL_Window* window = SDL_CreateWindow("sdl sprites", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    SDL_RendererInfo info{};
    // The driver hint is a preference and SDL may settle on another driver, so the name is checked
    // to keep the comparison OpenGL against OpenGL.
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || std::string(info.name) != "opengl") {
        state.SkipWithError("no SDL OpenGL renderer");
        return;
    }
    std::vector<std::uint32_t> spritePixels = SpritePixels();
    std::vector<std::uint32_t> backgroundPixels = BackgroundPixels();
    // ARGB8888 is a packed 32-bit format with alpha in the top byte, which is how the pixel
    // functions build their values.
    SDL_Texture* sprite = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
    SDL_Texture* background =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kWidth, kHeight);
    // The last argument is the length of a row in bytes: 64 pixels * 4 = 256.
    SDL_UpdateTexture(sprite, nullptr, spritePixels.data(), kSide * 4);
    SDL_UpdateTexture(background, nullptr, backgroundPixels.data(), kWidth * 4);
    // Same blending as in the other two cases: source alpha for the sprites, none for the
    // background.
    SDL_SetTextureBlendMode(sprite, SDL_BLENDMODE_BLEND);
    SDL_SetTextureBlendMode(background, SDL_BLENDMODE_NONE);
    int frame = 0;
    for (auto _ : state) {
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, background, nullptr, nullptr);
        for (int i = 0; i < kSprites; ++i) {
            float x, y;
            SpritePosition(i, frame, x, y);
            SDL_FRect rect{x, y, static_cast<float>(kSide), static_cast<float>(kSide)};
            SDL_RenderCopyF(renderer, sprite, nullptr, &rect);
        }
        SDL_RenderPresent(renderer);
        // In a process where only SDL has drawn, the glFinish found by name does not
        // wait for SDL's context (frames came out at 2.5 ms against 8.7 ms once waited
        // for), so the frame is waited for through SDL itself: reading a pixel back
        // finishes every draw before it.
        std::uint32_t pixel = 0;
        SDL_Rect corner{0, 0, 1, 1};
        SDL_RenderReadPixels(renderer, &corner, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
        benchmark::DoNotOptimize(pixel);
        ++frame;
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Textures belong to the renderer and the renderer to the window, so they are destroyed in
    // that order.
    SDL_DestroyTexture(sprite);
    SDL_DestroyTexture(background);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
}
BENCHMARK(BM_SdlRendererSprites)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // Times are stored under the full benchmark name, and a later run of the same name
        // replaces the earlier one. The base class still prints the usual table.
        for (const auto& run : runs)
            seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

} // namespace

int main(int argc, char** argv) {
    // Headless by default, as the tests run; a DISPLAY can be chosen with SDL_VIDEODRIVER.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // These keys must match the registered names with their suffixes. If MinTime changes and the
    // keys do not, the lookup fails and the ratio is silently left out.
    auto reference = reporter.seconds.find("BM_SdlRendererSprites/min_time:2.000/real_time");
    const std::pair<const char*, const char*> cases[] = {
        {"BM_D3D9BackEndSprites/min_time:2.000/real_time", "the back end"},
        {"BM_GraphicsLayerSprites/min_time:2.000/real_time", "the graphics layer"}};
    for (const auto& [name, label] : cases) {
        auto ours = reporter.seconds.find(name);
        // Time per frame is the inverse of frames per second, so the reference is on top: 10 ms
        // for SDL against 5 ms here prints 2.00x, and higher is better.
        if (ours != reporter.seconds.end() && reference != reporter.seconds.end() && ours->second > 0)
            std::printf("frames per second through %s against SDL_Renderer (OpenGL): %.2fx\n", label,
                        reference->second / ours->second);
    }
    benchmark::Shutdown();
    return 0;
}
