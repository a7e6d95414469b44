#pragma once
// The JPEG-encoder kit: baseline JPEG files from rows of pixels in memory.
#include <cstdint>
#include <vector>

namespace Velto {

enum class JpegSubsampling {
    H1V1, // full-resolution chroma
    H2V2, // chroma halved across and down
};

struct JpegEncoderParams {
    int quality = 85; // 1..100
    JpegSubsampling subsampling = JpegSubsampling::H2V2;
    // Chroma gets its own quantisation table; off, it shares the luma table.
    bool chromaDiscrimination = true;
    // Two passes fit Huffman tables to the picture; one pass uses the standard tables.
    bool twoPass = false;
};

// channels must be 3 (R, G, B); rows top first, no padding. False on any other input or when
// the encoder fails; out is then empty.
bool CompressImageToJpegMemory(int width, int height, int channels, const std::uint8_t* pixels,
                               const JpegEncoderParams& params, std::vector<std::uint8_t>& out);

// Encodes as above and writes the file at the UTF-8 path, replacing a regular file of that
// name but never writing through a link (platform/win32/safe_file_write.h).
bool CompressImageToJpegFile(const char* utf8Path, int width, int height, int channels,
                             const std::uint8_t* pixels, const JpegEncoderParams& params);

} // namespace Velto
