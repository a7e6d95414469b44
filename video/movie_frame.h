#pragma once
// The layout in which a decoded YUV 4:2:0 frame lands in a texture; shared by
// the WebM and Ogg decoders.
#include <cstdint>
#include <memory>

namespace Velto {

class CFrameBands;
class IMovieTexture;

// Plane origins at the region's top-left pixel; strides in bytes, possibly negative.
struct SMovieFrame {
    const std::uint8_t* y = nullptr;
    const std::uint8_t* u = nullptr;
    const std::uint8_t* v = nullptr;
    int yStride = 0;
    int uvStride = 0;
    int width = 0;
    int height = 0;
};

// Writes the frame (and alpha from the companion's luma, when given) into a
// texture of format 0 or 11. False without a texture or for another format.
// A texture that cannot be locked is left alone and the answer is true.
// The region is cut to the texture; a companion smaller than the region is
// left out and the frame is written opaque. With `bands`, large frames are
// written in bands on its threads, giving the same bytes.
bool CopyMovieFrame(IMovieTexture* texture, const SMovieFrame& frame, const SMovieFrame* companion,
                    CFrameBands* bands = nullptr);

// The bands a decoder hands CopyMovieFrame for this frame: made at its first frame large
// enough to be written in bands, none for a smaller one.
CFrameBands* FrameBandsFor(std::unique_ptr<CFrameBands>& bands, const SMovieFrame& frame);

} // namespace Velto
