/*
 * Writes a decoded 4:2:0 frame into a locked texture, either as raw YUVA or converted to RGB, with
 * alpha from an optional companion frame. CopyMovieFrame clips the sizes, locks the texture and
 * describes the job in an SFrameWrite; WriteBand then does it whole or as bands shared among
 * threads. A texture larger than the picture gets one extra column and row repeating the picture's
 * edge, so that filtering there does not blend in unrelated pixels.
 */
#include "video/movie_frame.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <thread>

#include "video/frame_bands.h"
#include "video/movie_decoder.h"
#include "video/movie_texture.h"
#include "video/yuv_to_rgb.h"

namespace Velto {

namespace {

const std::uint8_t* Row(const std::uint8_t* plane, int stride, int row) {
    return plane + static_cast<std::ptrdiff_t>(row) * stride;
}

// Each chroma sample serves a block of 2 by 2 pixels, hence the halved row and column. Without a
// companion the picture is opaque.
void WriteYuva(std::uint8_t* pixels, int pitch, const SMovieFrame& frame, const SMovieFrame* companion,
               int width, int height, bool wider, bool taller) {
    const std::uint8_t* alpha = AlphaFromLuma();
    for (int row = 0; row < height; ++row) {
        const std::uint8_t* y = Row(frame.y, frame.yStride, row);
        const std::uint8_t* u = Row(frame.u, frame.uvStride, row / 2);
        const std::uint8_t* v = Row(frame.v, frame.uvStride, row / 2);
        const std::uint8_t* a = companion ? Row(companion->y, companion->yStride, row) : nullptr;
        std::uint8_t* out = pixels + static_cast<std::ptrdiff_t>(row) * pitch;
        for (int x = 0; x < width; ++x) {
            out[x * 4 + 0] = y[x];
            out[x * 4 + 1] = u[x / 2];
            out[x * 4 + 2] = v[x / 2];
            out[x * 4 + 3] = a ? alpha[a[x]] : 255;
        }
        if (wider)
            std::memcpy(out + width * 4, out + (width - 1) * 4, 4);
    }
    // The last row is copied together with its extra pixel, so the corner is filled too.
    if (taller) {
        std::uint8_t* last = pixels + static_cast<std::ptrdiff_t>(height - 1) * pitch;
        std::memcpy(last + pitch, last, static_cast<std::size_t>(width + (wider ? 1 : 0)) * 4);
    }
}

// Touches just the fourth byte of each pixel, leaving the converted colour as it is.
void WriteAlpha(std::uint8_t* pixels, int pitch, const SMovieFrame& companion, int width, int height, bool wider,
                bool taller) {
    const std::uint8_t* alpha = AlphaFromLuma();
    for (int row = 0; row < height; ++row) {
        const std::uint8_t* a = Row(companion.y, companion.yStride, row);
        std::uint8_t* out = pixels + static_cast<std::ptrdiff_t>(row) * pitch;
        for (int x = 0; x < width; ++x)
            out[x * 4 + 3] = alpha[a[x]];
        if (wider)
            out[width * 4 + 3] = alpha[a[width - 1]];
    }
    if (taller) {
        const std::uint8_t* a = Row(companion.y, companion.yStride, height - 1);
        std::uint8_t* out = pixels + static_cast<std::ptrdiff_t>(height) * pitch;
        for (int x = 0; x < width; ++x)
            out[x * 4 + 3] = alpha[a[x]];
    }
}

// One texture write, done whole or a band of rows at a time.
struct SFrameWrite {
    std::uint8_t* pixels = nullptr;
    int pitch = 0;
    // Borrowed pointers: frame and companion must outlive the write, which holds because
    // CFrameBands::Run returns after the last band is done.
    const SMovieFrame* frame = nullptr;
    const SMovieFrame* companion = nullptr;
    int width = 0;
    bool yuva = false;
    bool bgra = true;
    bool wider = false;
    bool taller = false;
};

// Moves the plane pointers down to the band: first row 16 starts at luma row 16 and chroma row 8.
// Width and height still describe the whole frame, so the row count is passed separately.
SMovieFrame BandOf(const SMovieFrame& frame, int firstRow) {
    SMovieFrame band = frame;
    band.y = Row(frame.y, frame.yStride, firstRow);
    band.u = Row(frame.u, frame.uvStride, firstRow / 2);
    band.v = Row(frame.v, frame.uvStride, firstRow / 2);
    return band;
}

// `firstRow` is even, so the band's chroma rows start with its luma rows.
void WriteBand(void* context, int firstRow, int rowCount, bool last) {
    const SFrameWrite& write = *static_cast<const SFrameWrite*>(context);
    const SMovieFrame frame = BandOf(*write.frame, firstRow);
    SMovieFrame companionBand;
    const SMovieFrame* companion = nullptr;
    if (write.companion) {
        companionBand = BandOf(*write.companion, firstRow);
        companion = &companionBand;
    }
    std::uint8_t* pixels = write.pixels + static_cast<std::ptrdiff_t>(firstRow) * write.pitch;
    // Only the final band may repeat its last row; in an earlier band that row would land on the
    // next band's first one. With 100 rows, the seventh band covers 96 to 99 and fills row 100.
    const bool taller = write.taller && last;
    if (write.yuva) {
        WriteYuva(pixels, write.pitch, frame, companion, write.width, rowCount, write.wider, taller);
        return;
    }
    auto convert = write.bgra ? ConvertYuv420ToBgra : ConvertYuv420ToRgba;
    convert(pixels, frame.y, frame.u, frame.v, write.width, rowCount, frame.yStride, frame.uvStride, write.pitch,
            YuvToRgbTable, write.wider, taller);
    // Alpha follows the conversion, which is given no alpha plane.
    if (companion)
        WriteAlpha(pixels, write.pitch, *companion, write.width, rowCount, write.wider, taller);
}

// Below this many pixels handing a band to another thread costs more than it saves.
constexpr int kBandedPixels = 320 * 240;

} // namespace

// The helpers are started at the first frame of at least 76,800 pixels and stay with the caller's
// pointer for later frames. A hardware_concurrency of 0, meaning unknown, still asks for one
// helper.
CFrameBands* FrameBandsFor(std::unique_ptr<CFrameBands>& bands, const SMovieFrame& frame) {
    if (frame.width * frame.height < kBandedPixels)
        return nullptr;
    if (!bands)
        bands = std::make_unique<CFrameBands>(CFrameBands::HelpersFor(std::thread::hardware_concurrency()));
    return bands.get();
}

bool CopyMovieFrame(IMovieTexture* texture, const SMovieFrame& frame, const SMovieFrame* companion,
                    CFrameBands* bands) {
    if (!texture)
        return false;
    const int format = texture->GetFormat();
    if (format != IMovieTexture::FormatArgb && format != IMovieTexture::FormatYuva)
        return false;
    const int textureWidth = texture->GetWidth();
    const int textureHeight = texture->GetHeight();
    const int width = std::min(frame.width, textureWidth);
    const int height = std::min(frame.height, textureHeight);
    // A companion that does not cover the copied area would be read past its planes, so it is
    // ignored.
    if (companion && (companion->width < width || companion->height < height))
        companion = nullptr;
    std::uint16_t pitch = 0;
    std::uint8_t* pixels = texture->Lock(pitch);
    // A failed lock still answers true: the frame is skipped, not reported as an error.
    if (!pixels)
        return true;
    // The pitch must hold a full texture row, or the extra column could run into the next row.
    // Otherwise nothing is written, but the texture is still unlocked below.
    if (width > 0 && height > 0 && pitch >= textureWidth * 4) {
        SFrameWrite write;
        write.pixels = pixels;
        write.pitch = pitch;
        write.frame = &frame;
        write.companion = companion;
        write.width = width;
        write.yuva = format == IMovieTexture::FormatYuva;
        write.bgra = texture->IsARGB();
        write.wider = width < textureWidth;
        write.taller = height < textureHeight;
        // The size is tested again because clipping to the texture may have made the job small.
        if (bands && width * height >= kBandedPixels)
            bands->Run(WriteBand, &write, height);
        else
            WriteBand(&write, 0, height, true);
    }
    texture->Unlock();
    return true;
}

} // namespace Velto
