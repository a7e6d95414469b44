#pragma once
// Writes a captured frame, read back as BGRX, as a PNG file (8-bit RGBA, opaque, no interlace).
#include <cstdint>
#include <string>
#include <vector>

namespace Velto {

// Each row is filtered by its left neighbour and deflated at zlib's fastest level: a replay
// captures hundreds of frames, and the encoder that tries every filter on every row took
// most of a capture's time. Returns false when the file cannot be written.
// A run's captures share one set of buffers: a frame's are megabytes, which a new allocation
// faults in page by page at every capture.
struct SCapturePngBuffers {
    std::vector<std::uint8_t> filtered;
    std::vector<std::uint8_t> packed;
    std::vector<std::uint8_t> file;
};
bool WriteCapturePng(const std::string& path, int width, int height, const std::uint8_t* bgrx,
                     SCapturePngBuffers& buffers);

} // namespace Velto
