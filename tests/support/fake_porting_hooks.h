#pragma once
// Stand-ins for the profile manager's and the input source's porting hooks. Each registers
// itself for its lifetime.
#include "config/porting_hooks.h"

namespace Velto::Test {

class FakeLeftHandedMode final : public ILeftHandedModeHook {
public:
    explicit FakeLeftHandedMode(bool leftHanded) : leftHanded_(leftHanded) { SetLeftHandedModeHook(this); }
    ~FakeLeftHandedMode() override { SetLeftHandedModeHook(nullptr); }
    bool IsLeftHandedMode() const override { return leftHanded_; }

private:
    bool leftHanded_;
};

class FakeInputDpi final : public IInputDpiHook {
public:
    explicit FakeInputDpi(float dpi) : dpi_(dpi) { SetInputDpiHook(this); }
    ~FakeInputDpi() override { SetInputDpiHook(nullptr); }
    float GetInputSourceDpi() const override { return dpi_; }

private:
    float dpi_;
};

} // namespace Velto::Test
