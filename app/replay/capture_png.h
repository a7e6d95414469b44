#pragma once
// Writes a captured frame, read back as BGRX, as a PNG file (8-bit RGBA, opaque, no interlace).
#include <cstdint>
#include <string>

namespace Velto {

// Each row is filtered by its left neighbour and deflated at zlib's fastest level: a replay
// captures hundreds of frames, and the encoder that tries every filter on every row took
// most of a capture's time. Returns false when the file cannot be written.
bool WriteCapturePng(const std::string& path, int width, int height, const std::uint8_t* bgrx);

} // namespace Velto
