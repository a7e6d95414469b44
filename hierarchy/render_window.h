#pragma once
// CRenderWindow: one native window's graphics render window, made by the engine core. A
// hierarchy keeps weak references to its render windows and its top 2D scene draws into them.
#include <memory>

namespace Velto {

class IGfxRenderWindow;

class CRenderWindow {
public:
    explicit CRenderWindow(std::shared_ptr<IGfxRenderWindow> window = nullptr) : window_(std::move(window)) {}
    virtual ~CRenderWindow();

    // Empty when the renderer made none for the window.
    const std::shared_ptr<IGfxRenderWindow>& GetGfxRenderWindow() const { return window_; }

private:
    std::shared_ptr<IGfxRenderWindow> window_;
};

} // namespace Velto
