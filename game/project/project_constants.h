#pragma once
// Values the project code and the game objects around it share: requests, filter
// entries, key codes and flag bits that several files must agree on.
#include "input/shared_input_constants.h"

#include <cstdint>

namespace Velto {

// Engine key codes.
constexpr std::int32_t kKeyEnter = 19;
constexpr std::int32_t kKeyEscape = 23;
constexpr std::int32_t kKeyF6 = 87;
// The back request of devices with a back button.
constexpr std::int32_t kKeyBack = 132;

// The gesture kinds ("OneTwoThree" among them) are the input layer's: input/gesture_event_info.h.

// Bits of the hierarchy object's flags word.
constexpr std::uint32_t kFlagConditionReverse = 1u << 23;
constexpr std::uint32_t kFlagAllConditions = 1u << 29;
// "Disable InGameMenu" of a location node.
constexpr std::uint32_t kFlagDisableInGameMenu = 0x10000;

// Property names that several classes register or look up.
constexpr const char* kPropertyContentType = "Content Type";
constexpr const char* kPropertyCEOnly = "CE_Only";
constexpr const char* kGroupEditorOnly = "Editor Only";
constexpr const char* kPropertyZoomRoot = "Zoom Root";
// The file-dialog filter of hierarchy file names.
constexpr const char* kHierarchyFileFilter = "KYVE map (*.kyvemap)";

// Seconds of a dialog's fade in and out.
constexpr float kDialogFadeSeconds = 0.125f;

// The one compression work buffer of saving and loading game contents.
constexpr std::uint32_t kContentWorkBufferSize = 524288;

// The achievements store's key for the state without an active profile.
constexpr const char* kNoProfileKey = "{4E4F5052-4F46-494C-4500-000000000000}";

} // namespace Velto
