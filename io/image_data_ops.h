#pragma once
// Loading a picture by its extension, and the pixel pipeline over decoded images: three- and
// four-byte pixel conversion, bilinear resize, crop and alpha blend. An operation that makes a
// new image never changes its source; one that cannot work on its input returns the source
// (resize, crop), does nothing (blend) or gives an empty result (load, conversions).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Velto {

class IStreamReader;
struct SImageData;

// Opens an engine path for reading; empty when the file is missing or cannot be opened. It
// stands in for the file system's Exists and open, which the caller hands over.
using ImageFileOpener = std::function<std::shared_ptr<IStreamReader>(const std::string& path)>;

// A ".jpg" (three-byte pixels) or ".png" (four-byte pixels) file, the extension in any letter
// case; anything else, or a file that cannot be opened or read, gives an empty pointer.
std::shared_ptr<SImageData> LoadImageFile(const std::string& path, const ImageFileOpener& open);

// A new image of format "RGB" (or "ARGB"); alpha is dropped (or set to 255). An empty pointer
// gives an empty pointer; pixels of any other size give an image with no pixels and no size.
std::shared_ptr<SImageData> ConvertToRGB(const std::shared_ptr<SImageData>& image);
std::shared_ptr<SImageData> ConvertToARGB(const std::shared_ptr<SImageData>& image);

// A new RGB image of the given size; the source itself when it is not RGB, smaller than 2 x 2,
// already that size, or the size is outside 1..kMaxImageSide.
std::shared_ptr<SImageData> ResizeRGB(const std::shared_ptr<SImageData>& image, std::int32_t width,
                                      std::int32_t height);

// A new RGB image of the rectangle; the source itself when the rectangle does not lie inside
// it or covers all of it.
std::shared_ptr<SImageData> CropRGB(const std::shared_ptr<SImageData>& image, std::int32_t x, std::int32_t y,
                                    std::int32_t width, std::int32_t height);

// Blends an ARGB overlay onto an RGB image in place, its top-left corner at (x, y); nothing
// happens unless the whole overlay fits.
void BlendARGBOverRGB(const std::shared_ptr<SImageData>& destination, const std::shared_ptr<SImageData>& overlay,
                      std::int32_t x, std::int32_t y);

} // namespace Velto
