#pragma once
// Saving a picture of the game as a desktop wallpaper: a background scaled to cover the
// screen size, up to four overlays in its corners, written as a JPEG file.
#include <cstdint>
#include <memory>
#include <string>

#include "io/image_data_ops.h"

namespace Velto {

// Overlay paths by corner; any may be empty.
struct WallpaperOverlays {
    std::string topLeft;
    std::string topRight;
    std::string bottomLeft;
    std::string bottomRight;
};

// The RGB picture SaveWallpaper writes: the background scaled without distortion to cover
// width x height, centred and cut to that size, with each overlay that loads blended into its
// corner. Empty when the background does not load, no overlay loads, or the size is outside
// 1..kMaxImageSide.
std::shared_ptr<SImageData> ComposeWallpaper(const std::string& background, const WallpaperOverlays& overlays,
                                             std::int32_t width, std::int32_t height, const ImageFileOpener& open);

// "ZW_<background base name>_<width>x<height>.jpg".
std::string WallpaperFileName(const std::string& background, std::int32_t width, std::int32_t height);

// Composes the wallpaper and writes it as a JPEG file (quality 85, 2 x 2 chroma) into the
// user's desktop folder, or the documents folder without toDesktop. A regular file of the
// same name is replaced; a link or folder there is left alone and the answer is false. True
// when the file was written.
bool SaveWallpaper(const std::string& background, const WallpaperOverlays& overlays, bool toDesktop,
                   std::int32_t width, std::int32_t height, const ImageFileOpener& open);

} // namespace Velto
