#pragma once
// The porting manager: finds device descriptions in the catalogue and answers the
// device-dependent questions (drag offset, dictionaries, which per-group value applies).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/config/device_catalogue.h"
#include "core/math_types.h"

namespace Velto {

class IPortingManager {
public:
    virtual ~IPortingManager() = default;

    // Empty when no catalogue entry has the id.
    virtual std::shared_ptr<IDeviceTypeInfo> FindDeviceTypeById(std::int32_t id) = 0;
    // Exact, case-sensitive name; empty for a null name or no match.
    virtual std::shared_ptr<IDeviceTypeInfo> FindDeviceTypeByName(const char* name) = 0;
    // The index of the first candidate equal to the earliest group name that any candidate
    // matches; -1 when none does or there are no candidates.
    virtual std::int32_t SelectGroupIndex(const std::vector<const char*>& candidates) = 0;
    virtual DeviceTypeList GetDeviceTypes() = 0;
    virtual void SetStoredText(const std::string& text) = 0;
    virtual const std::string& GetStoredText() = 0;
    // Where a dragged thing is drawn relative to the pointer: the device's "DragOffset",
    // mirrored horizontally in left-handed mode; (0, 0) without a device or setting.
    virtual vec2 GetDragOffset() = 0;
    virtual bool IsSceneZoomEnabled() = 0;
    // The device's "Dictionaries" with ';' for ','; "" without a device or setting.
    virtual std::string GetDictionaries() = 0;
    virtual void SetGroupNames(const std::vector<std::string>& names) = 0;
    virtual void ClearStoredFlag() = 0;
    virtual bool GetStoredFlag() = 0;
};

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
