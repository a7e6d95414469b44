#pragma once
// The porting manager's interface: the device-dependent questions (drag offset,
// dictionaries, which per-group value applies) and the device descriptions by
// id or name. The configuration library implements it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/device_type_info_interface.h"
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

} // namespace Velto
