#pragma once
// The application as the project sees it: the project asks it for a fullscreen toggle,
// which the application carries out between two frames.
namespace Velto {

class IVeltoApp {
public:
    virtual ~IVeltoApp() = default;
    // True when the request was taken.
    virtual bool RequestFullscreenToggle() { return false; }
};

} // namespace Velto
