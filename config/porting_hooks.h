#pragma once
// What the device answers need from services built later than the porting manager: the
// profile manager's left-handed mode and the input source's screen DPI. Each service
// registers its hook while it lives; without one the answers fall back (right-handed, 96 DPI).
namespace Velto {

class ILeftHandedModeHook {
public:
    virtual ~ILeftHandedModeHook() = default;
    // The current profile's left-handed mode; false when no profile is selected.
    virtual bool IsLeftHandedMode() const = 0;
};

class IInputDpiHook {
public:
    virtual ~IInputDpiHook() = default;
    // The low-level input source's DPI.
    virtual float GetInputSourceDpi() const = 0;
};

// Null unregisters. The hooks are read on the main thread only.
void SetLeftHandedModeHook(const ILeftHandedModeHook* hook);
const ILeftHandedModeHook* GetLeftHandedModeHook();
void SetInputDpiHook(const IInputDpiHook* hook);
const IInputDpiHook* GetInputDpiHook();

} // namespace Velto
