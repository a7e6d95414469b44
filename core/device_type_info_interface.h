#pragma once
// A kind of device the game runs on: its platform, the screen resolutions it offers and an
// open set of text settings (atlas and zoom factors per scene kind, drag offset, dictionaries,
// DPI). The device catalogue holds the built-in descriptions; the engine core keeps the chosen one.
#include <cstdint>
#include <memory>
#include <vector>

namespace Velto {

// Platform indices.
inline constexpr int kPlatformWindows = 0;
inline constexpr int kPlatformMacOSX = 1;
inline constexpr int kPlatformIOS = 2;
inline constexpr int kPlatformAndroid = 3;
inline constexpr int kPlatformMetro = 4;
inline constexpr int kPlatformPhone8 = 5;
inline constexpr int kPlatformQNX = 6;

struct SDeviceResolution {
    std::int32_t width = 0;
    std::int32_t height = 0;
    // The screen has width * scale by height * scale pixels.
    float scale = 1.0f;
};

class IDeviceTypeInfo {
public:
    virtual ~IDeviceTypeInfo() = default;

    virtual std::int32_t GetId() const = 0;
    // The key name ("windows", "ipad3").
    virtual const char* GetName() const = 0;
    virtual const char* GetDisplayName() const = 0;
    virtual std::int32_t GetPlatform() const = 0;
    virtual const std::vector<SDeviceResolution>& GetResolutions() const = 0;
    // A null key does nothing; a null value counts as "".
    virtual void SetValue(const char* key, const char* value) = 0;
    // Null when the key is null or absent.
    virtual const char* GetValue(const char* key) const = 0;
};

using DeviceTypeList = std::vector<std::shared_ptr<IDeviceTypeInfo>>;

// "Windows", "Mac OS X", "iOS", "Android", "Metro", "Phone8", "QNX"; "UNKNOWN" otherwise.
const char* GetPlatformName(int platformIndex);
// Over a platform index such as the engine core's GetPlatformIndex (-1 without a device).
bool IsDesktopPlatform(int platformIndex);
bool IsMobilePlatform(int platformIndex);

} // namespace Velto
