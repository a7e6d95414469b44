#pragma once
// CDShowTextureOutput ("Texture Renderer"): the renderer filter at the end of
// the movie decoder's graph. It takes NV12 pictures described by a
// VIDEOINFOHEADER2 and hands each one to its decoder.
#include <cstdint>

#include "platform/dshow/base_classes.h"

namespace Velto {

class CDXVADecoder;

constexpr CLSID CLSID_TextureRenderer = {0x71771540, 0x2017, 0x11CF, {0xAE, 0x26, 0x00, 0x20, 0xAF, 0xD7, 0x97, 0x67}};

class CDShowTextureOutput final : public CBaseVideoRenderer {
public:
    // The owner outlives the graph; null renders nothing.
    CDShowTextureOutput(CDXVADecoder* owner, HRESULT* outResult);

    HRESULT CheckMediaType(const CMediaType* mediaType) override;
    // The first type with a format block sets the picture; later ones change nothing.
    HRESULT SetMediaType(const CMediaType* mediaType) override;
    HRESULT DoRenderSample(IMediaSample* sample) override;

    // The visible picture, from the source rectangle; 0 until a type is set.
    std::int32_t GetWidth() const { return width_; }
    std::int32_t GetHeight() const { return height_; }
    // Where the planes lie in a sample, from the bitmap header: the luma row
    // stride, the chroma plane's offset, and the bytes a sample must hold.
    std::uint32_t GetStride() const { return stride_; }
    std::uint32_t GetChromaOffset() const { return chromaOffset_; }
    std::uint64_t GetPictureBytes() const { return pictureBytes_; }

private:
    CDXVADecoder* owner_;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::uint32_t stride_ = 0;
    std::uint32_t chromaOffset_ = 0;
    std::uint64_t pictureBytes_ = 0;
};

} // namespace Velto
