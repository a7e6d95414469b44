#pragma once
// The names the load description uses for scene types, atlas pixel formats and
// movie containers. Comparisons are exact.
#include <string>

namespace Velto {

// 0 "Location", 1 "HO", 2 "Cutscene", 3 "Minigame", 4 "Diary", 5 "Zoom", 6 "Mainmenu",
// 7 "Dialog", 8 "Unspecified", 9 "HUD"; 8 for any other name.
int SceneTypeFromName(const std::string& name);
// 0 "DXT5", 1 "A8R8G8B8", 2 "OGLPVRTC4", 3 "OGL4444", 4 "OGL8888", 5 "ETC1"; 7 for any other name.
int AtlasFormatFromName(const std::string& name);
// 0 "ogv", 1 "webm", 2 "mp4", 3 "bik"; "Unknown" for any other value.
const char* VideoExtensionOfFormat(int format);

} // namespace Velto
