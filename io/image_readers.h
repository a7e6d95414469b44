#pragma once
// Image files to decoded pixels. Each reader takes a stream at the start of
// the file and uses only Read and GetSize; an empty pointer means the file
// could not be read.
#include <cstdint>
#include <memory>

namespace Velto {

class IStreamReader;
struct SImageData;

// R, G, B rows, top row first; pixel size 24; format name from the compression field.
std::shared_ptr<SImageData> LoadBmpImage(const std::shared_ptr<IStreamReader>& stream);
// A, R, G, B rows of the top mip level; "A8R8G8B8", "DXT1", "DXT3" or "DXT5".
std::shared_ptr<SImageData> LoadDdsImage(const std::shared_ptr<IStreamReader>& stream);
// R, G, B rows; "JPEG".
std::shared_ptr<SImageData> LoadJpegImage(const std::shared_ptr<IStreamReader>& stream);
// A, R, G, B rows; "PNG".
std::shared_ptr<SImageData> LoadPngImage(const std::shared_ptr<IStreamReader>& stream);

// "RGB", "RLE8", "RLE4", "BITFIELDS", "JPEG", "PNG", else "Unknown".
const char* BmpCompressionName(std::uint32_t compression);

} // namespace Velto
