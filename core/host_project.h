#pragma once
// What the application host asks of the game project it drives. The project root class
// lives in the game layer and implements this interface; the host reaches it only through
// it, so the host's logic is tested with a recording project.
#include <memory>
#include <string>

namespace Velto {

class IVeltoApp;

struct SWindowSize {
    int width = 0;
    int height = 0;
};

class IHostProject {
public:
    virtual ~IHostProject() = default;

    virtual void SetApplication(IVeltoApp* application) = 0;
    virtual std::string GetName() = 0;
    // The client size of the game window.
    virtual SWindowSize GetWindowSize() = 0;
    virtual bool IsFullscreen() = 0;
    // True when the windowed game fits on the screen.
    virtual bool CanRunWindowed() = 0;
    // Chooses the title key "GAME_TITLE" over "GAME_TITLE_SE".
    virtual bool IsCE() = 0;
    virtual void Start() = 0;
    virtual void ShowFirstScene() = 0;
    virtual bool IsSwitchPending() = 0;
    virtual void Update(double frameTime) = 0;
    virtual void Render() = 0;
    // In fullscreen, repaints the window with the last frame kept.
    virtual void RepaintWindow() = 0;
    virtual void SetActive(bool active) = 0;
    virtual void ShowInGameMenu(bool show) = 0;
    virtual void ShowBadScreenSizeDialog() = 0;
    // Asks the renderer for the opposite of IsFullscreen; true when it switched.
    virtual bool SwitchRendererFullscreen() = 0;
    // With true, flips the fullscreen state; with false nothing.
    virtual void CommitFullscreenToggle(bool switched) = 0;
    virtual int GetFullscreenWidth() = 0;
    virtual int GetFullscreenHeight() = 0;
    // Called once before the project is released.
    virtual void Shutdown(bool flag) = 0;
};

} // namespace Velto
