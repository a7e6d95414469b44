#pragma once
// How the build-settings classes register their fields: every field carries the settings
// flag, some the list flag or a file-name flag, a description and a second text.
#include <cstdint>
#include <memory>
#include <string>

#include "reflection/class_field.h"
#include "reflection/class_type_info.h"

namespace Velto {

// Every field of the tree but two carries it.
constexpr std::uint32_t kBuildSettingsField = kFieldFlagMarked;
// The value is one of a known list (an enumeration index, device or group names).
constexpr std::uint32_t kBuildSettingsListed = kFieldFlag40 | kFieldFlagMarked;
// A valueless field that stands for an editor command.
constexpr std::uint32_t kBuildSettingsCommand = 0x80000;

// Adds the field, then its flags, description and second text; clears ok when it fails.
std::shared_ptr<CClassField> AddBuildSettingsField(const std::shared_ptr<CClassTypeInfo>& classInfo,
                                                   std::shared_ptr<CClassField> field, std::uint32_t flags,
                                                   const std::string& description, bool& ok,
                                                   const std::string& secondText = std::string());

} // namespace Velto
