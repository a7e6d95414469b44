/*
 * Turns a constant table of device rows into a list of device objects, built on the first request
 * and kept for the rest of the process. For each row the resolution text is parsed into numbers,
 * and the settings that are not null are stored as text under string keys. Settings that vary by
 * scene kind take their keys from the two key functions at the end, so code that looks them up
 * should build its keys the same way. The resolution parser and the choice of desktop name can
 * also be used on their own.
 */
#include "config/device_catalogue.h"

#include <array>
#include <iterator>

#include "config/device_type_info.h"
#include "core/resource_names.h"
#include "core/string_utils.h"
#include "core/value_text.h"

namespace Velto {
namespace {

using SceneFactors = std::array<const char*, kSceneKindsWithDeviceSettings>;

// One device's settings; null means the key is absent.
struct DeviceSettings {
    // Null and "0:0" are different cases: null leaves the key out, while "0:0" is stored like any
    // other text. The rows fill these fields by position, so their order must not change without
    // changing the rows.
    const char* lowResourcesResolution;
    // All eight present or, with a null first entry, all absent.
    SceneFactors atlasDownscale;
    // The index is the scene kind, as in atlasDownscale, and MakeDevice passes that same index to
    // the key function. Reordering entries would give a factor to another kind.
    SceneFactors maxZoom;
    const char* dragOffset;
    const char* dictionaries;
    // Kept as text like the other settings, so "96.0" reaches the device exactly as written.
    const char* dpi;
    const char* maxVideoSize;
};

// Value-initialised to eight null pointers, so MakeDevice stores no key for any kind.
constexpr SceneFactors kNoFactors = {};
// Not the same as kNoFactors: here all eight keys exist and hold "1.0".
constexpr SceneFactors kAllOne = {"1.0", "1.0", "1.0", "1.0", "1.0", "1.0", "1.0", "1.0"};
// Location and HO zoom to 2.
constexpr SceneFactors kZoomSmallPhone = {"2.0", "2.0", "1.0", "1.0", "1.0", "1.0", "1.0", "1.0"};
// HO zooms to 1.8 or 2.
constexpr SceneFactors kZoomTablet = {"1.0", "1.8", "1.0", "1.0", "1.0", "1.0", "1.0", "1.0"};
constexpr SceneFactors kZoomPhone = {"1.0", "2.0", "1.0", "1.0", "1.0", "1.0", "1.0", "1.0"};

// Also used by the nook, phone8 and blackberry rows, so an edit here reaches beyond the desktop
// devices.
constexpr const char* kDictDesktop = "text.xml";
constexpr const char* kDictMobile = "text.xml,text_ios.xml";
// Row 33, the deprecated Android tablet, uses this list as well as the Kindle rows.
constexpr const char* kDictKindle = "text.xml,text_ios.xml,text_kindle_fire.xml";
constexpr const char* kDictMetro = "text.xml,text_ios.xml,text_metro.xml";
// Also the default for Basic, so a change reaches every row except the desktop ones and the two
// BlackBerry phones, which pass null.
constexpr const char* kVideo512 = "512:512";

// Shared by six rows: ids 1, 2 and 40 to 43. The null first and last fields leave
// LowResourcesResolution and MaxVideoSize out of those devices.
constexpr DeviceSettings kDesktop = {nullptr, kAllOne, kAllOne, "0:0", kDictDesktop, "96.0", nullptr};

// Android builds of one texture kind and later devices carry only the last four settings.
constexpr DeviceSettings Basic(const char* drag, const char* dictionaries, const char* dpi,
                               const char* maxVideo = kVideo512) {
    // The first three fields cover 17 keys (one resolution, eight downscales and eight zooms), and
    // all are left out. Passing null for maxVideo, as ids 44 and 45 do, leaves just DragOffset,
    // Dictionaries and DPI.
    return {nullptr, kNoFactors, kNoFactors, drag, dictionaries, dpi, maxVideo};
}

struct DeviceRow {
    // Runs from 1 to 45 in row order, so a device's place in the finished list is its id minus
    // one. Inserting a row in the middle would break that.
    int id;
    // The names "windows", "windows_900p" and "windows_1080p" must stay equal to what
    // GetDesktopDeviceName returns.
    const char* name;
    // Null: the same as the name.
    const char* displayName;
    int platform;
    // Comma-separated entries of width, height and scale, in the form ParseResolutionList reads:
    // "480x320:2" gives width 480, height 320 and scale 2.
    const char* resolutions;
    DeviceSettings settings;
};

constexpr const char* kDesktopResolutions = "1024x768:1, 1280x768:1, 1366x768:1";

// Row order is the order of the finished list. Display names may repeat: ids 37 and 38 both show
// "Windows Phone 8", so tell devices apart by id or name.
const DeviceRow kDeviceRows[] = {
    {1, "windows", "Windows", kPlatformWindows, kDesktopResolutions, kDesktop},
    {2, "macosx", "Mac OS X", kPlatformMacOSX, "1024x768:1, 1280x768:1", kDesktop},
    {3, "iphone", "iPhone", kPlatformIOS, "480x320:1",
     {"480:320", {"0.63", "0.63", "0.42", "0.63", "0.5", "0.5", "0.42", "0.63"}, kZoomSmallPhone, "-35:-35",
      kDictMobile, "163.0", kVideo512}},
    {4, "iphone4", "iPhone4", kPlatformIOS, "480x320:2",
     {nullptr, {"1.0", "1.0", "0.84", "1.0", "0.84", "1.0", "0.84", "1.0"}, kZoomSmallPhone, "-70:-70",
      kDictMobile, "326.0", kVideo512}},
    {5, "iphone4s", "iPhone4s", kPlatformIOS, "480x320:2",
     {nullptr, {"1.0", "1.0", "0.84", "1.0", "0.84", "1.0", "0.84", "1.0"}, kZoomSmallPhone, "-70:-70",
      kDictMobile, "326.0", kVideo512}},
    {6, "iphone5", "iPhone5", kPlatformIOS, "568x320:2",
     {nullptr, {"1.0", "1.0", "0.84", "1.0", "0.84", "1.0", "0.84", "1.0"}, kZoomSmallPhone, "-70:-70",
      kDictMobile, "326.0", kVideo512}},
    {7, "ipad", "iPad", kPlatformIOS, "1024x768:1",
     {"0:0", kAllOne, kZoomTablet, "-35:-35", kDictMobile, "132.0", kVideo512}},
    {8, "ipad2", "iPad2", kPlatformIOS, "1024x768:1",
     {"0:0", kAllOne, kZoomTablet, "-35:-35", kDictMobile, "132.0", kVideo512}},
    {9, "ipad3", "iPad3", kPlatformIOS, "1024x768:2",
     {"0:0", kAllOne, kZoomTablet, "-70:-70", kDictMobile, "264.0", kVideo512}},
    {10, "android_smartphone", "Android Smartphone", kPlatformAndroid, "800x480:1",
     {"480:320", {"0.625", "1.0", "0.625", "0.625", "0.625", "0.625", "0.625", "0.625"}, kZoomPhone, "-25:-25",
      kDictMobile, "233.0", kVideo512}},
    {11, "android_smartphone_low", "Android Smartphone Low", kPlatformAndroid, "480x320:1",
     {"480:320", {"0.375", "0.750", "0.375", "0.750", "0.375", "0.375", "0.375", "0.375"}, kZoomPhone,
      "-25:-25", kDictMobile, "181.0", kVideo512}},
    {12, "android_tablet", "Android Tablet", kPlatformAndroid, "1280x800:1",
     {"0:0", kAllOne, kZoomTablet, "-25:-25", kDictMobile, "149.0", kVideo512}},
    {13, "kindle_fire", "Kindle Fire", kPlatformAndroid, "1024x580:1",
     {"0:0", {"0.8", "1.0", "0.8", "1.0", "0.8", "0.8", "0.8", "0.8"}, kZoomTablet, "-70:-70", kDictKindle,
      "169.0", kVideo512}},
    {14, "metro", "Metro", kPlatformMetro, "1024x768:1, 1280x768:1",
     {"0:0", kAllOne, kZoomTablet, "-25:-25", kDictMetro, "149.0", kVideo512}},
    {15, "Android_ETC_320p_Smartphone", nullptr, kPlatformAndroid, "480x320:1", Basic("-25:-25", kDictMobile, "181.0")},
    {16, "Android_ETC_480p_Smartphone", nullptr, kPlatformAndroid, "800x480:1", Basic("-40:-40", kDictMobile, "233.0")},
    {17, "Android_ETC_720p_Smartphone", nullptr, kPlatformAndroid, "1280x720:1", Basic("-70:-70", kDictMobile, "285.0")},
    {18, "Android_PVR_320p_Smartphone", nullptr, kPlatformAndroid, "480x320:1", Basic("-25:-25", kDictMobile, "181.0")},
    {19, "Android_PVR_480p_Smartphone", nullptr, kPlatformAndroid, "800x480:1", Basic("-40:-40", kDictMobile, "233.0")},
    {20, "Android_PVR_720p_Smartphone", nullptr, kPlatformAndroid, "1280x720:1", Basic("-70:-70", kDictMobile, "285.0")},
    {21, "Android_DDS_320p_Smartphone", nullptr, kPlatformAndroid, "480x320:1", Basic("-25:-25", kDictMobile, "181.0")},
    {22, "Android_DDS_480p_Smartphone", nullptr, kPlatformAndroid, "800x480:1", Basic("-40:-40", kDictMobile, "233.0")},
    {23, "Android_DDS_720p_Smartphone", nullptr, kPlatformAndroid, "1280x720:1", Basic("-70:-70", kDictMobile, "285.0")},
    {24, "Android_ETC_480p_Tablet", nullptr, kPlatformAndroid, "800x480:1", Basic("-35:-35", kDictMobile, "169.0")},
    {25, "Android_ETC_720p_Tablet", nullptr, kPlatformAndroid, "1200x800:1", Basic("-35:-35", kDictMobile, "149.0")},
    {26, "Android_PVR_480p_Tablet", nullptr, kPlatformAndroid, "800x480:1", Basic("-35:-35", kDictMobile, "169.0")},
    {27, "Android_PVR_720p_Tablet", nullptr, kPlatformAndroid, "1200x800:1", Basic("-35:-35", kDictMobile, "149.0")},
    {28, "Android_DDS_480p_Tablet", nullptr, kPlatformAndroid, "800x480:1", Basic("-35:-35", kDictMobile, "169.0")},
    {29, "Android_DDS_720p_Tablet", nullptr, kPlatformAndroid, "1200x800:1", Basic("-35:-35", kDictMobile, "149.0")},
    {30, "kindle_fire_2", "Kindle Fire 2", kPlatformAndroid, "1024x580:1", Basic("-70:-70", kDictKindle, "169.0")},
    {31, "kindle_fire_hd89", "Kindle Fire HD 8,9\"", kPlatformAndroid, "1920x1200:1",
     Basic("-70:-70", kDictKindle, "254.0")},
    {32, "kindle_fire_hd7", "Kindle Fire HD 7\"", kPlatformAndroid, "1280x800:1", Basic("-70:-70", kDictKindle, "216.0")},
    {33, "Deprecated_Android_Tablet_43", nullptr, kPlatformAndroid, "1024x720:1", Basic("-70:-70", kDictKindle, "169.0")},
    {34, "nook_hd_plus", "NOOK HD+", kPlatformAndroid, "1920x1280:1", Basic("-70:-70", kDictDesktop, "256.0")},
    {35, "nook_hd", "NOOK HD", kPlatformAndroid, "1440x900:1", Basic("-70:-70", kDictDesktop, "243.0")},
    {36, "nook_tablet", "NOOK Tablet", kPlatformAndroid, "1024x600:1", Basic("-70:-70", kDictDesktop, "169.0")},
    {37, "phone8_480p", "Windows Phone 8", kPlatformPhone8, "800x480:1", Basic("-40:-40", kDictDesktop, "233.0")},
    {38, "phone8_720p", "Windows Phone 8", kPlatformPhone8, "1280x768:1", Basic("-70:-70", kDictDesktop, "332.0")},
    {39, "blackberry_playbook", "BlackBerry PlayBook", kPlatformQNX, "1024x600:1", Basic("-70:-70", kDictDesktop, "170.0")},
    {40, "windows_900p", "Windows 900p", kPlatformWindows, kDesktopResolutions, kDesktop},
    {41, "windows_1080p", "Windows 1080p", kPlatformWindows, kDesktopResolutions, kDesktop},
    {42, "macosx_900p", "Mac OS X 900p", kPlatformMacOSX, kDesktopResolutions, kDesktop},
    {43, "macosx_1080p", "Mac OS X 1080p", kPlatformMacOSX, kDesktopResolutions, kDesktop},
    {44, "blackberry_z10", "BlackBerry Z10", kPlatformQNX, "1280x768:1", Basic("-70:-70", kDictDesktop, "356.0", nullptr)},
    {45, "blackberry_q10", "BlackBerry Q10", kPlatformQNX, "720x720:1", Basic("-70:-70", kDictDesktop, "330.0", nullptr)},
};

// Skipping null keeps an absent key distinct from one stored with some value.
void SetIfPresent(IDeviceTypeInfo& device, const char* key, const char* value) {
    if (value)
        device.SetValue(key, value);
}

// Builds one device from its row. A null display name falls back to the name, so id 15 shows
// "Android_ETC_320p_Smartphone".
std::shared_ptr<IDeviceTypeInfo> MakeDevice(const DeviceRow& row) {
    std::vector<SDeviceResolution> resolutions;
    ParseResolutionList(row.resolutions, resolutions);
    auto device = std::make_shared<CDeviceTypeInfo>(row.id, row.name, row.displayName ? row.displayName : row.name,
                                                    row.platform, std::move(resolutions));
    const DeviceSettings& settings = row.settings;
    SetIfPresent(*device, "LowResourcesResolution", settings.lowResourcesResolution);
    // Each entry is tested on its own, so kNoFactors is skipped eight times without a special
    // case. The temporary key string lives until the call returns, which keeps its c_str() valid
    // during the call.
    for (int kind = 0; kind < kSceneKindsWithDeviceSettings; ++kind)
        SetIfPresent(*device, GetAtlasDownscaleFactorKey(kind).c_str(), settings.atlasDownscale[kind]);
    for (int kind = 0; kind < kSceneKindsWithDeviceSettings; ++kind)
        SetIfPresent(*device, GetMaxZoomFactorKey(kind).c_str(), settings.maxZoom[kind]);
    SetIfPresent(*device, "DragOffset", settings.dragOffset);
    SetIfPresent(*device, "Dictionaries", settings.dictionaries);
    SetIfPresent(*device, "DPI", settings.dpi);
    SetIfPresent(*device, "MaxVideoSize", settings.maxVideoSize);
    return device;
}

// A positive number of the whole piece.
bool ParsePositiveInt(const std::string& text, std::int32_t& out) {
    // Parses into a local and writes out only on success, so a rejected "0", "-5" or empty piece
    // leaves the caller's value as it was.
    std::int32_t value = 0;
    if (text.empty() || !TryParseInt(text.data(), text.size(), value) || value <= 0)
        return false;
    out = value;
    return true;
}

bool ParsePositiveFloat(const std::string& text, float& out) {
    float value = 0.0f;
    // Written as a negated comparison so that NaN is refused too; a test for value <= 0 would let
    // it through.
    if (text.empty() || !TryParseFloat(text.data(), text.size(), value) || !(value > 0.0f))
        return false;
    out = value;
    return true;
}

} // namespace

// The static is initialised once, even when threads race to the first call. Later calls return the
// same list, so all callers share the same device objects.
const DeviceTypeList& GetDeviceTypeList() {
    static const DeviceTypeList catalogue = [] {
        DeviceTypeList list;
        list.reserve(std::size(kDeviceRows));
        for (const DeviceRow& row : kDeviceRows)
            list.push_back(MakeDevice(row));
        return list;
    }();
    return catalogue;
}

// Replaces the list's contents. A malformed piece is dropped without failing the rest, so
// "1024x768:1,junk,1280x768:1" gives two entries. Duplicates are kept, and text with no valid
// piece leaves the list empty.
void ParseResolutionList(const std::string& text, std::vector<SDeviceResolution>& list) {
    list.clear();
    std::vector<std::string> pieces;
    SplitString(text, pieces, ",", true);
    for (const std::string& piece : pieces) {
        const std::size_t times = piece.find('x');
        const std::size_t colon = piece.find(':');
        // Requiring the 'x' before the colon keeps the length computed below from going negative.
        // In "1024x768:1" they sit at 4 and 8, so the height is the 3 characters from position 5.
        // "800:1x480" is skipped.
        if (times == std::string::npos || colon == std::string::npos || colon < times)
            continue;
        // A fresh value for each piece, so a width parsed before a bad height is thrown away with
        // it.
        SDeviceResolution resolution;
        if (!ParsePositiveInt(piece.substr(0, times), resolution.width) ||
            !ParsePositiveInt(piece.substr(times + 1, colon - times - 1), resolution.height) ||
            !ParsePositiveFloat(piece.substr(colon + 1), resolution.scale))
            continue;
        list.push_back(resolution);
    }
}

// The limits are inclusive from below: 899 gives "windows", 900 and 1079 give "windows_900p", and
// 1080 gives "windows_1080p". The returned literals stay valid for the whole run.
const char* GetDesktopDeviceName(int screenHeight) {
    if (screenHeight < 900)
        return "windows";
    if (screenHeight < 1080)
        return "windows_900p";
    return "windows_1080p";
}

// MakeDevice calls this with kinds from 0 up to, but not including, kSceneKindsWithDeviceSettings.
// The kind's name becomes part of the key, so renaming a kind also changes the key its settings
// are stored under.
std::string GetAtlasDownscaleFactorKey(int sceneKind) {
    return std::string("AtlasDownscaleFactor.SceneType(") + GetResourceGroupKindName(sceneKind) + ")";
}

// Differs from the downscale key only in its prefix, which lets one kind hold both factors on the
// same device.
std::string GetMaxZoomFactorKey(int sceneKind) {
    return std::string("MaxZoomFactor.SceneType(") + GetResourceGroupKindName(sceneKind) + ")";
}

} // namespace Velto
