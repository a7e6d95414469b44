#pragma once
// What the application host asks of the engine core and the input source. The engine core
// is created, used and destroyed through this interface, so the host runs on a stand-in
// core until the real one exists and its tests run on a recording one.
#include <memory>
#include <string>

#include "input/host_input_source.h"
#include "platform/win32/win32_window.h"

namespace Velto {

class IConfig;
class IHost;
class IHostProject;

class IHostEngine {
public:
    virtual ~IHostEngine() = default;

    // Creates the core for that host and platform name (a desktop device name); false
    // with GetStartupError telling why ("no_packs": a data package is missing).
    virtual bool Create(IHost* host, const std::string& platformName) = 0;
    virtual std::string GetStartupError() = 0;
    virtual void Destroy() = 0;

    // False when the core chose no device description.
    virtual bool HasDeviceDescription() = 0;
    // The window's input source, handed to the input service; empty when none is made.
    virtual std::shared_ptr<IHostInputSource> CreateInputSource(HWND window) = 0;
    // The minigames', the feature pack's and the game's libraries, in that order.
    virtual void RegisterObjectLibraries() = 0;
    // Null when the core has none.
    virtual IConfig* GetConfig() = 0;
    // The locale's text for a key; the key itself when it has none.
    virtual std::string GetText(const char* key) = 0;
    // Empty when the name gives no project.
    virtual std::shared_ptr<IHostProject> LoadProject(const std::string& projectFileName) = 0;
    virtual void ReportEventValue(const std::string& name, const std::string& value, int flag) = 0;
    // 0 before a suspend, 1 after resuming.
    virtual void OnPowerEvent(int event) = 0;
    // A screenshot of the next frame, when there is a renderer.
    virtual void RequestScreenshot() = 0;
};

} // namespace Velto
