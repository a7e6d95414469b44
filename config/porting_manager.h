#pragma once
// The porting manager: finds device descriptions in the catalogue and answers the
// device-dependent questions (drag offset, dictionaries, which per-group value applies).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/device_catalogue.h"
#include "core/porting_manager_interface.h"

namespace Velto {

class CPortingManager final : public IPortingManager {
public:
    // The engine core's current device description; empty when it has none.
    using DeviceSource = std::function<std::shared_ptr<IDeviceTypeInfo>()>;

    explicit CPortingManager(DeviceSource device = {});

    std::shared_ptr<IDeviceTypeInfo> FindDeviceTypeById(std::int32_t id) override;
    std::shared_ptr<IDeviceTypeInfo> FindDeviceTypeByName(const char* name) override;
    std::int32_t SelectGroupIndex(const std::vector<const char*>& candidates) override;
    DeviceTypeList GetDeviceTypes() override;
    void SetStoredText(const std::string& text) override;
    const std::string& GetStoredText() override;
    vec2 GetDragOffset() override;
    bool IsSceneZoomEnabled() override;
    std::string GetDictionaries() override;
    void SetGroupNames(const std::vector<std::string>& names) override;
    void ClearStoredFlag() override;
    bool GetStoredFlag() override;

private:
    std::shared_ptr<IDeviceTypeInfo> CurrentDevice() const;

    DeviceSource device_;
    std::vector<std::string> groupNames_;
    std::string storedText_;
    bool storedFlag_ = false;
};

// The engine core's DPI: in device simulation the device's "DPI" (96 without a device or
// setting); otherwise the input source's (96 without one).
float GetDeviceDpi(const IDeviceTypeInfo* device, bool deviceSimulation);

} // namespace Velto
