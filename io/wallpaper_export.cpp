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
    if (!picture || picture->width < 1 || picture->height < 1)
        return nullptr;

    // Cover scaling in single precision: 1000 x 1000 at 1920 x 1080 must come out 1920 tall.
    const float widthRatio = static_cast<float>(width) / static_cast<float>(picture->width);
    const float heightRatio = static_cast<float>(height) / static_cast<float>(picture->height);
    std::int32_t scaledWidth = width;
    std::int32_t scaledHeight = height;
    if (heightRatio > widthRatio)
        scaledWidth = static_cast<std::int32_t>(heightRatio * static_cast<float>(picture->width));
    else
        scaledHeight = static_cast<std::int32_t>(static_cast<float>(picture->height) * widthRatio);
    picture = ResizeRGB(picture, scaledWidth, scaledHeight);
    picture = CropRGB(picture, (scaledWidth - width) / 2, (scaledHeight - height) / 2, width, height);

    const std::string* paths[] = {&overlays.topLeft, &overlays.topRight, &overlays.bottomLeft, &overlays.bottomRight};
    bool anyLoaded = false;
    for (int corner = 0; corner < 4; ++corner) {
        std::shared_ptr<SImageData> overlay = ConvertToARGB(LoadImageFile(*paths[corner], open));
        if (!overlay)
            continue;
        anyLoaded = true;
        const bool right = corner == 1 || corner == 3;
        const bool bottom = corner >= 2;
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
    if (!IsSafePathComponent(name))
        return false;
    std::string folder = WideToUtf8(toDesktop ? GetDesktopFolder() : GetDocumentsFolder());
    if (folder.empty())
        return false;
    JpegEncoderParams params;
    params.quality = 85;
    params.subsampling = JpegSubsampling::H2V2;
    params.chromaDiscrimination = true;
    params.twoPass = false;
    return CompressImageToJpegFile((folder + name).c_str(), picture->width, picture->height, 3, picture->data.get(),
                                   params);
}

} // namespace Velto
