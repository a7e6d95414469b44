/*
 * Names platform indices and sorts them into desktop and mobile; an index outside the table is
 * neither.
 */
#include "core/device_type_info_interface.h"

#include <iterator>

namespace Velto {
namespace {

// Ordered by the kPlatform values, which index it.
constexpr const char* kPlatformNames[] = {"Windows", "Mac OS X", "iOS", "Android", "Metro", "Phone8", "QNX"};

} // namespace

const char* GetPlatformName(int platformIndex) {
    if (platformIndex < 0 || platformIndex >= static_cast<int>(std::size(kPlatformNames)))
        return "UNKNOWN";
    return kPlatformNames[platformIndex];
}

bool IsDesktopPlatform(int platformIndex) {
    return platformIndex == kPlatformWindows || platformIndex == kPlatformMacOSX;
}

bool IsMobilePlatform(int platformIndex) {
    // Relies on the mobile indices being contiguous, 2 to 6.
    return platformIndex >= kPlatformIOS && platformIndex <= kPlatformQNX;
}

} // namespace Velto
