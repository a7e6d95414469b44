/*
 * Turns enumeration numbers into names and back through constant arrays in which an entry's
 * position is its number. NameAt and IndexOf do the searching, and the look-ups built on them
 * choose a table and a fallback. Inserting or moving an entry therefore renumbers the ones after
 * it.
 */
#include "core/resource_names.h"

#include <cstddef>
#include <iterator>

namespace Velto {
namespace {

constexpr const char* kResourceGroupKinds[] = {"Location", "HO",       "Cutscene", "Minigame",    "Diary",
                                               "Zoom",     "Mainmenu", "Dialog",   "Unspecified", "HUD"};
// Ties the table's length to the header's count; the order of the names is not checked.
static_assert(std::size(kResourceGroupKinds) == kResourceGroupKindCount);
constexpr const char* kTextureContainers[] = {"DDS", "PVR", "PKM"};
constexpr const char* kTextureFormats[] = {"DXT5", "A8R8G8B8", "OGLPVRTC4", "OGL4444", "OGL8888", "ETC1"};
constexpr const char* kCompressionQualities[] = {"Compressed", "Optimize For Size",
                                                 "Optimize For Size (gradients)", "Best Quality"};
constexpr const char* kSoundKinds[] = {"Sound", "VoiceOver", "Music"};
constexpr const char* kVideoExtensions[] = {"ogv", "webm", "mp4", "bik"};
// Kind 4 has no name of its own.
constexpr const char* kFilterKinds[] = {"EVIDENCE",  "MINIGAME", "HO_PUNISH",        "INV_ITEM",
                                        nullptr,     "MATCHMANY", "CUTSCENE",        "CURSOR_ANIMATION",
                                        "SUDDEN_ZOOM", "MAPSWITCH", "TUTORIAL",       "DIALOG"};
constexpr const char* kDirections[] = {"Forward",       "Backward",       "Left", "Right",
                                       "Forward Left",  "Forward Right",  "Backward Left",
                                       "Backward Right", "None",          "Idle", "Auto", "Custom"};
constexpr const char* kGestures[] = {"Tap",      "Drag",       "Grab",     "Pinch",  "Rotation",  "FirstTouch",
                                     "Flick",    "LongPress",  "Press",    "SimpleTouch", "FourTap"};
// User gestures take the numbers right after kGestures, 11 to 20, so an entry added to that table
// would be hidden behind them.
constexpr int kFirstUserGesture = 11;
constexpr int kUserGestureCount = 10;

// N comes from the array itself, so the bound follows the table. The range tests must precede the
// read of names[index]; a null entry gets the fallback just as a bad index does.
template <std::size_t N>
const char* NameAt(const char* const (&names)[N], int index, const char* fallback) {
    if (index < 0 || index >= static_cast<int>(N) || !names[index])
        return fallback;
    return names[index];
}

// Returns the first match. Comparing a string with a null pointer is undefined, so a table with a
// gap, such as kFilterKinds, must not be passed here.
template <std::size_t N>
int IndexOf(const char* const (&names)[N], const std::string& name, int fallback) {
    for (std::size_t i = 0; i < N; ++i)
        if (name == names[i])
            return static_cast<int>(i);
    return fallback;
}

} // namespace

const char* GetResourceGroupKindName(int kind) {
    return NameAt(kResourceGroupKinds, kind, "Unspecified");
}

int GetResourceGroupKindByName(const std::string& name) {
    // An unknown name and "Unspecified" itself both give 8, so the caller cannot tell them apart.
    return IndexOf(kResourceGroupKinds, name, kResourceGroupUnspecified);
}

int GetTextureContainerByName(const std::string& name) {
    // 4 lies past the last index, 2, so an unknown name cannot pass for an entry.
    return IndexOf(kTextureContainers, name, 4);
}

int GetTextureFormatByName(const std::string& name) {
    return IndexOf(kTextureFormats, name, 7);
}

const char* GetCompressionQualityName(int quality) {
    return NameAt(kCompressionQualities, quality, "Unknown");
}

const char* GetSoundKindName(int kind) {
    return NameAt(kSoundKinds, kind, "Unknown");
}

int GetSoundKindByName(const std::string& name) {
    // The fallback 4 is outside the table too, so GetSoundKindName turns it back into "Unknown".
    return IndexOf(kSoundKinds, name, 4);
}

const char* GetVideoExtensionName(int extension) {
    return NameAt(kVideoExtensions, extension, "Unknown");
}

int GetAtlasCategoryNumber(int index) {
    // Index 3 gives 4, while -1 and 4 both give 1, the same answer as index 0.
    return index >= 0 && index <= 3 ? index + 1 : 1;
}

const char* GetFilterKindName(int kind) {
    return NameAt(kFilterKinds, kind, "UNKNOWN");
}

const char* GetDirectionName(int direction) {
    return NameAt(kDirections, direction, "");
}

std::string GetGestureName(int kind) {
    // Tested ahead of the table, with numbering from 0: kind 13 gives "UserGesture2".
    if (kind >= kFirstUserGesture && kind < kFirstUserGesture + kUserGestureCount)
        return "UserGesture" + std::to_string(kind - kFirstUserGesture);
    if (kind == 21)
        return "SecondDrag";
    if (kind == 22)
        return "OneTwoThree";
    return NameAt(kGestures, kind, "Unknown");
}

} // namespace Velto
