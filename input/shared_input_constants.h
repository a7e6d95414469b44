#pragma once
// Cursor requests and active-widgets filter entries that layers from the scripts up to the
// project must agree on.
#include <cstdint>

namespace Velto {

// Cursor requests: the cursor animation's and the open dialogs'.
constexpr std::int32_t kCursorRequestAnimation = 13;
constexpr std::int32_t kCursorRequestDialogs = 17;
// The cursor type "Nav Right".
constexpr std::int32_t kCursorTypeNavRight = 18;

// Entries of the active-widgets filter: the blocked screen of a cursor animation and
// the open dialogs; both list this class.
constexpr std::int32_t kWidgetFilterEntryBlockScreen = 7;
constexpr std::int32_t kWidgetFilterEntryDialogs = 11;
constexpr const char* kWidgetFilterClassName = "CWidget";

} // namespace Velto
