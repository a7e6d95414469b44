/*
 * Answers device questions by searching the catalogue in order or by reading text settings of the
 * current device, which is asked for anew on each call. SetGroupNames must come before
 * SelectGroupIndex, since without group names nothing matches. Hooks add what running services
 * know, and fallbacks cover a missing device, setting or hook.
 */
#include "config/porting_manager.h"

#include <cstring>
#include <utility>

#include "config/porting_hooks.h"
#include "core/string_utils.h"
#include "core/value_text.h"

namespace Velto {
namespace {

constexpr float kDefaultDpi = 96.0f;

} // namespace

CPortingManager::CPortingManager(DeviceSource device) : device_(std::move(device)) {}

std::shared_ptr<IDeviceTypeInfo> CPortingManager::FindDeviceTypeById(std::int32_t id) {
    for (const auto& device : GetDeviceTypeList())
        if (device->GetId() == id)
            return device;
    return nullptr;
}

std::shared_ptr<IDeviceTypeInfo> CPortingManager::FindDeviceTypeByName(const char* name) {
    if (!name)
        return nullptr;
    for (const auto& device : GetDeviceTypeList())
        if (std::strcmp(device->GetName(), name) == 0)
            return device;
    return nullptr;
}

std::int32_t CPortingManager::SelectGroupIndex(const std::vector<const char*>& candidates) {
    if (candidates.empty())
        return -1;
    // Group order outranks candidate order: with groups "b", "a" and candidates "a", "b", group
    // "b" is tried first and the result is 1. Null candidates are skipped but still count in the
    // index.
    for (const std::string& group : groupNames_)
        for (std::size_t i = 0; i < candidates.size(); ++i)
            if (candidates[i] && group == candidates[i])
                return static_cast<std::int32_t>(i);
    return -1;
}

DeviceTypeList CPortingManager::GetDeviceTypes() {
    return GetDeviceTypeList();
}

void CPortingManager::SetStoredText(const std::string& text) {
    storedText_ = text;
}

const std::string& CPortingManager::GetStoredText() {
    return storedText_;
}

vec2 CPortingManager::GetDragOffset() {
    const ILeftHandedModeHook* profiles = GetLeftHandedModeHook();
    const bool leftHanded = profiles && profiles->IsLeftHandedMode();
    vec2 offset;
    // The shared pointer keeps the device, and so the value's text, alive until parsing is done.
    if (auto device = CurrentDevice())
        if (const char* value = device->GetValue("DragOffset"))
            offset = ParseVec2(value);
    // Only x is mirrored: (10, -20) becomes (-10, -20).
    if (leftHanded)
        offset.x = -offset.x;
    return offset;
}

bool CPortingManager::IsSceneZoomEnabled() {
    return true;
}

std::string CPortingManager::GetDictionaries() {
    auto device = CurrentDevice();
    const char* value = device ? device->GetValue("Dictionaries") : nullptr;
    if (!value)
        return "";
    // Works on a copy, so the device's stored setting keeps its commas.
    std::string list = value;
    ReplaceAll(list, ",", ";");
    return list;
}

void CPortingManager::SetGroupNames(const std::vector<std::string>& names) {
    groupNames_ = names;
}

void CPortingManager::ClearStoredFlag() {
    storedFlag_ = false;
}

bool CPortingManager::GetStoredFlag() {
    return storedFlag_;
}

std::shared_ptr<IDeviceTypeInfo> CPortingManager::CurrentDevice() const {
    // Calling an empty std::function throws, so a manager built without a source reports no device
    // instead.
    return device_ ? device_() : nullptr;
}

float GetDeviceDpi(const IDeviceTypeInfo* device, bool deviceSimulation) {
    // Simulation never consults the input hook, even when the device lacks a "DPI" setting.
    if (deviceSimulation) {
        const char* value = device ? device->GetValue("DPI") : nullptr;
        return value ? CStrToFloat(value) : kDefaultDpi;
    }
    const IInputDpiHook* input = GetInputDpiHook();
    return input ? input->GetInputSourceDpi() : kDefaultDpi;
}

} // namespace Velto
