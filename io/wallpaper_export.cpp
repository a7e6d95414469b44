/*
 * Builds a wallpaper in memory and saves it as a JPEG. SaveWallpaper lets ComposeWallpaper load,
 * scale, crop and blend the picture, then checks the file name and prepares the folder. Encoding
 * comes last, so an earlier failure writes no file.
 */
#include "io/wallpaper_export.h"

#include "core/path_utils.h"
#include "core/platform_helpers.h"
#include "core/utf8.h"
#include "io/image_data.h"
#include "platform/kits/jpeg/jpeg_encoder.h"

namespace Velto {

std::shared_ptr<SImageData> ComposeWallpaper(const std::string& background, const WallpaperOverlays& overlays,
                                             std::int32_t width, std::int32_t height, const ImageFileOpener& open) {
    if (!IsSaneImageSize(width, height))
        return nullptr;
    std::shared_ptr<SImageData> picture = ConvertToRGB(LoadImageFile(background, open));
    // The bilinear scaling needs two rows and two columns to blend.
    if (!picture || picture->width < 2 || picture->height < 2)
        return nullptr;

    // The covering size in integers: never a pixel short of the target on either side.
    const std::int64_t pictureWidth = picture->width;
    const std::int64_t pictureHeight = picture->height;
    std::int64_t coverWidth = width;
    std::int64_t coverHeight = height;
    // Compares the two aspect ratios by cross-multiplying, in 64 bits so the products cannot
    // overflow. A 1024 x 768 picture for 1920 x 1080 gives 1105920 against 1474560, so the width
    // stays 1920 and the height becomes 1440; the crop then starts at row 180.
    if (std::int64_t{height} * pictureWidth > std::int64_t{width} * pictureHeight)
        coverWidth = pictureWidth * height / pictureHeight;
    else
        coverHeight = pictureHeight * width / pictureWidth;
    // A narrow picture can need a huge covering side: 10 x 1000 scaled to 1920 wide is 192000
    // high. This has to come before the casts to 32 bits.
    if (!IsSaneImageSize(coverWidth, coverHeight))
        return nullptr;
    const auto scaledWidth = static_cast<std::int32_t>(coverWidth);
    const auto scaledHeight = static_cast<std::int32_t>(coverHeight);
    picture = ResizeRGB(picture, scaledWidth, scaledHeight);
    picture = CropRGB(picture, (scaledWidth - width) / 2, (scaledHeight - height) / 2, width, height);
    if (!picture || picture->width != width || picture->height != height)
        return nullptr;

    // The order matters to the corner tests below: indexes 1 and 3 lie on the right, 2 and 3 at
    // the bottom.
    const std::string* paths[] = {&overlays.topLeft, &overlays.topRight, &overlays.bottomLeft, &overlays.bottomRight};
    bool anyLoaded = false;
    for (int corner = 0; corner < 4; ++corner) {
        std::shared_ptr<SImageData> overlay = ConvertToARGB(LoadImageFile(*paths[corner], open));
        if (!overlay)
            continue;
        anyLoaded = true;
        const bool right = corner == 1 || corner == 3;
        const bool bottom = corner >= 2;
        // A 300 wide overlay on the right of a 1920 wide picture starts at column 1620; one wider
        // than the picture gets a negative start.
        BlendARGBOverRGB(picture, overlay, right ? picture->width - overlay->width : 0,
                         bottom ? picture->height - overlay->height : 0);
    }
    return anyLoaded ? picture : nullptr;
}

std::string WallpaperFileName(const std::string& background, std::int32_t width, std::int32_t height) {
    return "ZW_" + GetFileBaseName(background) + "_" + std::to_string(width) + "x" + std::to_string(height) + ".jpg";
}

bool SaveWallpaper(const std::string& background, const WallpaperOverlays& overlays, bool toDesktop,
                   std::int32_t width, std::int32_t height, const ImageFileOpener& open) {
    std::shared_ptr<SImageData> picture = ComposeWallpaper(background, overlays, width, height, open);
    if (!picture || !picture->data)
        return false;
    std::string name = WallpaperFileName(background, width, height);
    // The name contains text from the background's path, so it must pass as a single path
    // component before it is joined to the folder.
    if (!IsSafePathComponent(name))
        return false;
    std::string folder = WideToUtf8(toDesktop ? GetDesktopFolder() : GetDocumentsFolder());
    if (folder.empty() || !CreateDirectoryTree(Utf8ToWide(folder)))
        return false;
    JpegEncoderParams params;
    params.quality = 85;
    params.subsampling = JpegSubsampling::H2V2;
    params.chromaDiscrimination = true;
    params.twoPass = false;
    // Folder and name are joined without a separator, so the folder text has to end in one.
    return CompressImageToJpegFile((folder + name).c_str(), picture->width, picture->height, 3, picture->data.get(),
                                   params);
}

} // namespace Velto
