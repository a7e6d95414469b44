/*
 * Holds one device's identity and resolutions, fixed by the constructor, beside text settings that
 * SetValue can still change. The getters hand out pointers and references into the object, so a
 * caller must keep the description alive while it uses them.
 */
#pragma once
// CDeviceTypeInfo: the device description the catalogue builds.
#include <map>
#include <string>
#include <vector>

#include "core/device_type_info_interface.h"

namespace Velto {

class CDeviceTypeInfo final : public IDeviceTypeInfo {
public:
    CDeviceTypeInfo(std::int32_t id, std::string name, std::string displayName, std::int32_t platform,
                    std::vector<SDeviceResolution> resolutions);

    std::int32_t GetId() const override { return id_; }
    const char* GetName() const override { return name_.c_str(); }
    const char* GetDisplayName() const override { return displayName_.c_str(); }
    std::int32_t GetPlatform() const override { return platform_; }
    const std::vector<SDeviceResolution>& GetResolutions() const override { return resolutions_; }
    void SetValue(const char* key, const char* value) override;
    // Null means the key was never set, which callers tell apart from an empty value. A later
    // SetValue on the same key can invalidate the returned pointer.
    const char* GetValue(const char* key) const override;

private:
    std::int32_t id_;
    std::string name_;
    std::string displayName_;
    std::vector<SDeviceResolution> resolutions_;
    std::int32_t platform_;
    // Keys compare byte-wise, case-sensitive.
    std::map<std::string, std::string> values_;
};

} // namespace Velto
