/*
 * Keeps a device's settings as text under string keys and hands them back as pointers into its own
 * map.
 */
#include "config/device_type_info.h"

#include <utility>

namespace Velto {

CDeviceTypeInfo::CDeviceTypeInfo(std::int32_t id, std::string name, std::string displayName,
                                 std::int32_t platform, std::vector<SDeviceResolution> resolutions)
    : id_(id), name_(std::move(name)), displayName_(std::move(displayName)),
      resolutions_(std::move(resolutions)), platform_(platform) {}

void CDeviceTypeInfo::SetValue(const char* key, const char* value) {
    if (!key)
        return;
    // A null value is stored as "", so the key still counts as set; setting a key again replaces
    // its text.
    values_[key] = value ? value : "";
}

const char* CDeviceTypeInfo::GetValue(const char* key) const {
    if (!key)
        return nullptr;
    auto found = values_.find(key);
    return found == values_.end() ? nullptr : found->second.c_str();
}

} // namespace Velto
