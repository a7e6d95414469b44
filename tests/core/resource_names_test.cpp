/*
 * Pins the fixed tables that turn resource, platform and input indices into names and back, along
 * with the number and platform checks keyed by index. Each test is a table of expected values run
 * through the functions in a loop. The positions in the name lists are the indices themselves, so
 * inserting or reordering a name shifts every later expectation.
 */
#include "core/resource_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/device_type_info_interface.h"

namespace Velto {
namespace {

// Index-to-name tables, checked over their whole range and just beyond.
TEST(ResourceNamesTest, IndexToName) {
    struct Table {
        const char* what;
        // One signature for all the getters: the lambdas capture nothing, so they convert to a
        // plain function pointer and wrap the result in a std::string. GetGestureName already fits
        // and is passed directly.
        std::string (*name)(int);
        std::vector<std::string> names;
        // The fallback may also be a real entry: "Unspecified" is scene kind 8 and "UNKNOWN" is
        // filter kind 4, so the name alone does not tell a bad index from those. For directions it
        // is empty.
        std::string outOfRange;
    } tables[] = {
        {"platform", [](int i) { return std::string(GetPlatformName(i)); },
         {"Windows", "Mac OS X", "iOS", "Android", "Metro", "Phone8", "QNX"}, "UNKNOWN"},
        {"scene kind", [](int i) { return std::string(GetResourceGroupKindName(i)); },
         {"Location", "HO", "Cutscene", "Minigame", "Diary", "Zoom", "Mainmenu", "Dialog", "Unspecified", "HUD"},
         "Unspecified"},
        {"compression", [](int i) { return std::string(GetCompressionQualityName(i)); },
         {"Compressed", "Optimize For Size", "Optimize For Size (gradients)", "Best Quality"}, "Unknown"},
        {"sound kind", [](int i) { return std::string(GetSoundKindName(i)); }, {"Sound", "VoiceOver", "Music"},
         "Unknown"},
        {"video extension", [](int i) { return std::string(GetVideoExtensionName(i)); },
         {"ogv", "webm", "mp4", "bik"}, "Unknown"},
        {"filter kind", [](int i) { return std::string(GetFilterKindName(i)); },
         {"EVIDENCE", "MINIGAME", "HO_PUNISH", "INV_ITEM", "UNKNOWN", "MATCHMANY", "CUTSCENE", "CURSOR_ANIMATION",
          "SUDDEN_ZOOM", "MAPSWITCH", "TUTORIAL", "DIALOG"},
         "UNKNOWN"},
        {"direction", [](int i) { return std::string(GetDirectionName(i)); },
         {"Forward", "Backward", "Left", "Right", "Forward Left", "Forward Right", "Backward Left",
          "Backward Right", "None", "Idle", "Auto", "Custom"},
         ""},
        {"gesture", GetGestureName,
         {"Tap", "Drag", "Grab", "Pinch", "Rotation", "FirstTouch", "Flick", "LongPress", "Press", "SimpleTouch",
          "FourTap", "UserGesture0", "UserGesture1", "UserGesture2", "UserGesture3", "UserGesture4",
          "UserGesture5", "UserGesture6", "UserGesture7", "UserGesture8", "UserGesture9", "SecondDrag",
          "OneTwoThree"},
         "Unknown"},
    };
    for (const Table& table : tables) {
        for (std::size_t i = 0; i < table.names.size(); ++i)
            EXPECT_EQ(table.name(static_cast<int>(i)), table.names[i]) << table.what << " " << i;
        // The first index past the end and -1 are the two nearest misses, one on each side of the
        // table.
        EXPECT_EQ(table.name(static_cast<int>(table.names.size())), table.outOfRange) << table.what;
        EXPECT_EQ(table.name(-1), table.outOfRange) << table.what;
    }
}

// Lookups are case-sensitive, and a name that is not found gives a fixed index per function: 8 for
// group kinds, which is also "Unspecified", 7 for texture formats, 4 for containers. For sound
// kinds it is 4, although the name table above ends at index 2.
TEST(ResourceNamesTest, NameToIndexIsExact) {
    struct Case {
        int (*lookUp)(const std::string&);
        const char* name;
        int index;
    } cases[] = {
        {GetResourceGroupKindByName, "HUD", 9},     {GetResourceGroupKindByName, "hud", 8},
        {GetResourceGroupKindByName, "Location", 0}, {GetResourceGroupKindByName, "Unspecified", 8},
        {GetResourceGroupKindByName, "", 8},
        {GetTextureFormatByName, "ETC1", 5},        {GetTextureFormatByName, "etc1", 7},
        {GetTextureFormatByName, "DXT5", 0},        {GetTextureFormatByName, "OGL8888", 4},
        {GetTextureContainerByName, "PKM", 2},      {GetTextureContainerByName, "DDS", 0},
        {GetTextureContainerByName, "pvr", 4},      {GetTextureContainerByName, "", 4},
        {GetSoundKindByName, "VoiceOver", 1},       {GetSoundKindByName, "Music", 2},
        {GetSoundKindByName, "music", 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.lookUp(c.name), c.index) << c.name;
}

TEST(ResourceNamesTest, AtlasCategoryNumbersAndPlatformKinds) {
    // Slot 0 holds the answer for index -1, so indices 1, 2 and 3 give 2, 3 and 4, and the rest
    // give 1.
    const int numbers[] = {1, 1, 2, 3, 4, 1, 1};
    for (int index = -1; index <= 5; ++index)
        EXPECT_EQ(GetAtlasCategoryNumber(index), numbers[index + 1]) << index;

    // Shifted by one as well: indices 0 and 1 are desktop, 2 to 6 are mobile, and -1 and 7 are
    // neither.
    const bool desktop[] = {false, true, true, false, false, false, false, false, false};
    const bool mobile[] = {false, false, false, true, true, true, true, true, false};
    for (int index = -1; index <= 7; ++index) {
        EXPECT_EQ(IsDesktopPlatform(index), desktop[index + 1]) << index;
        EXPECT_EQ(IsMobilePlatform(index), mobile[index + 1]) << index;
    }
}

} // namespace
} // namespace Velto
