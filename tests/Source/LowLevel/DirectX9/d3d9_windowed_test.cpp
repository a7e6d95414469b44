// The back end on a real window under an X server: frames are presented, vertical
// sync and fullscreen are toggled and the window is resized. It runs only with
// SDL's x11 driver (its own ctest entry starts it in an Xvfb server of its own); elsewhere it skips.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Source/LowLevel/DirectX9/d3d9_renderer.h"
#include "Source/LowLevel/DirectX9/d3d9_renderer_target.h"
#include "Source/LowLevel/os_data.h"

namespace Velto {
namespace {

TEST(D3D9WindowedSmokeTest, PresentsTogglesVSyncAndFullscreenAndResizes) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!driver || std::string(driver) != "x11" || !std::getenv("DISPLAY"))
        GTEST_SKIP() << "no video driver for a window on a screen: the windowed smoke test's entry runs it in an "
                        "Xvfb server";
    HWND window = CreateSdlWindow("windowed smoke", 320, 240, true);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(LoadD3D9ModuleForRenderer());
    auto renderer = std::make_shared<cD3D9Renderer>();
    OsWinData data(window);
    ASSERT_TRUE(renderer->Init(&data, 320, 240));

    auto frame = [&](float red) {
        renderer->SetRenderTarget(nullptr);
        if (!renderer->BeginScene())
            return false;
        renderer->SetClearColor(color{red, 0.5f, 0.25f, 1.0f});
        renderer->Clear(true, false);
        return renderer->EndScene();
    };
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(frame(0.1f * static_cast<float>(i)));

    auto window3d = std::dynamic_pointer_cast<cD3D9RenderWindow>(renderer->GetDefaultRenderTarget());
    ASSERT_TRUE(window3d);
    std::vector<std::uint8_t> pixels(320 * 240 * 4);
    ASSERT_TRUE(window3d->ReadPixels(pixels.data(), static_cast<int>(pixels.size())));
    EXPECT_EQ(pixels[0], 63);
    EXPECT_EQ(pixels[1], 127);
    EXPECT_EQ(pixels[2], 51);

    EXPECT_TRUE(renderer->SetVSync(false));
    EXPECT_TRUE(frame(0.5f));
    EXPECT_FALSE(renderer->SetVSync(true));
    EXPECT_TRUE(frame(0.5f));

    EXPECT_FALSE(renderer->SetFullscreen(true));
    EXPECT_TRUE(renderer->IsFullscreen());
    EXPECT_TRUE(frame(0.6f));
    EXPECT_TRUE(renderer->SetFullscreen(false));
    EXPECT_FALSE(renderer->IsFullscreen());
    EXPECT_TRUE(frame(0.7f));

    ASSERT_TRUE(window3d->Resize(400, 300));
    RECT client{};
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(client.right, 400);
    EXPECT_EQ(client.bottom, 300);
    EXPECT_EQ(renderer->GetPresentParameters().BackBufferWidth, 400u);
    EXPECT_EQ(window3d->GetWidth(), 400);
    EXPECT_EQ(window3d->GetHeight(), 300);
    EXPECT_TRUE(frame(0.8f));
    pixels.assign(400 * 300 * 4, 0);
    EXPECT_TRUE(window3d->ReadPixels(pixels.data(), static_cast<int>(pixels.size())));
    EXPECT_EQ(pixels[2], 204);

    renderer->Shutdown();
    renderer.reset();
    DestroyWindow(window);
}

} // namespace
} // namespace Velto
