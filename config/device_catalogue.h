#pragma once
// The built-in catalogue of 45 device descriptions (ids 1..45 in order), built on first use
// and unchanged afterwards.
#include <memory>
#include <string>
#include <vector>

#include "core/device_type_info_interface.h"

namespace Velto {

const DeviceTypeList& GetDeviceTypeList();

// Replaces list with the pieces of a text such as "1024x768:1, 1280x768:1" (width 'x' height
// ':' scale, separated by ','). Pieces without both separators, or with a width, height or
// scale that is missing, not a number or not above 0, are skipped.
void ParseResolutionList(const std::string& text, std::vector<SDeviceResolution>& list);

// The desktop description for a primary screen of that many lines: "windows" below 900,
// "windows_900p" below 1080, else "windows_1080p".
const char* GetDesktopDeviceName(int screenHeight);

// The device setting keys of a scene kind (0..7): "AtlasDownscaleFactor.SceneType(HO)",
// "MaxZoomFactor.SceneType(HO)".
std::string GetAtlasDownscaleFactorKey(int sceneKind);
std::string GetMaxZoomFactorKey(int sceneKind);

} // namespace Velto
