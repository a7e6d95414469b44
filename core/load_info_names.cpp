#include "core/load_info_names.h"

#include <iterator>

namespace Velto {
namespace {

constexpr const char* kSceneTypes[] = {"Location", "HO",       "Cutscene", "Minigame",    "Diary",
                                       "Zoom",     "Mainmenu", "Dialog",   "Unspecified", "HUD"};
constexpr int kUnspecifiedScene = 8;

constexpr const char* kAtlasFormats[] = {"DXT5", "A8R8G8B8", "OGLPVRTC4", "OGL4444", "OGL8888", "ETC1"};
constexpr int kUnknownAtlasFormat = 7;

constexpr const char* kVideoExtensions[] = {"ogv", "webm", "mp4", "bik"};

template <std::size_t N>
int IndexOf(const char* const (&names)[N], const std::string& name, int fallback) {
    for (std::size_t i = 0; i < N; ++i)
        if (name == names[i])
            return static_cast<int>(i);
    return fallback;
}

} // namespace

int SceneTypeFromName(const std::string& name) {
    return IndexOf(kSceneTypes, name, kUnspecifiedScene);
}

int AtlasFormatFromName(const std::string& name) {
    return IndexOf(kAtlasFormats, name, kUnknownAtlasFormat);
}

const char* VideoExtensionOfFormat(int format) {
    if (format < 0 || format >= static_cast<int>(std::size(kVideoExtensions)))
        return "Unknown";
    return kVideoExtensions[format];
}

} // namespace Velto
