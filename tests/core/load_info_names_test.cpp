/*
 * Pins the number that belongs to each scene type, atlas format and video extension name, and the
 * fallback for unknown input.
 */
#include "core/load_info_names.h"

#include <gtest/gtest.h>

namespace Velto {
namespace {

TEST(LoadInfoNamesTest, NamesAndFallbacks) {
    const char* scenes[] = {"Location", "HO",          "Cutscene", "Minigame", "Diary",
                            "Zoom",     "Mainmenu",    "Dialog",   "Unspecified", "HUD"};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(SceneTypeFromName(scenes[i]), i) << scenes[i];
    // Matching is case-sensitive: "hud" misses "HUD" (9) and falls back to 8, the value of
    // "Unspecified".
    EXPECT_EQ(SceneTypeFromName("hud"), 8);
    EXPECT_EQ(SceneTypeFromName(""), 8);

    const char* formats[] = {"DXT5", "A8R8G8B8", "OGLPVRTC4", "OGL4444", "OGL8888", "ETC1"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(AtlasFormatFromName(formats[i]), i) << formats[i];
    // The fallback is 7, not the next number after the six names.
    EXPECT_EQ(AtlasFormatFromName("dxt5"), 7);

    const char* extensions[] = {"ogv", "webm", "mp4", "bik"};
    for (int i = 0; i < 4; ++i)
        EXPECT_STREQ(VideoExtensionOfFormat(i), extensions[i]);
    EXPECT_STREQ(VideoExtensionOfFormat(4), "Unknown");
    EXPECT_STREQ(VideoExtensionOfFormat(-1), "Unknown");
}

} // namespace
} // namespace Velto
