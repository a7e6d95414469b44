#include "video/dshow_texture_output.h"

#include <algorithm>
#include <cstdlib>

#include "video/dxva_decoder.h"

namespace Velto {

CDShowTextureOutput::CDShowTextureOutput(CDXVADecoder* owner, HRESULT* outResult)
    : CBaseVideoRenderer(CLSID_TextureRenderer, "Texture Renderer", outResult), owner_(owner) {}

HRESULT CDShowTextureOutput::CheckMediaType(const CMediaType* mediaType) {
    if (!mediaType)
        return E_POINTER;
    if (*mediaType->FormatType() != FORMAT_VideoInfo2)
        return E_INVALIDARG;
    if (*mediaType->Type() == MEDIATYPE_Video && *mediaType->Subtype() == MEDIASUBTYPE_NV12)
        return S_OK;
    return E_FAIL;
}

HRESULT CDShowTextureOutput::SetMediaType(const CMediaType* mediaType) {
    if (!mediaType)
        return E_POINTER;
    if (width_ != 0)
        return S_OK;
    // A block too short for the header is as good as none.
    if (!mediaType->Format() || mediaType->FormatLength() < sizeof(VIDEOINFOHEADER2))
        return S_FALSE;
    const auto* info = reinterpret_cast<const VIDEOINFOHEADER2*>(mediaType->Format());
    width_ = info->rcSource.right - info->rcSource.left;
    height_ = info->rcSource.bottom - info->rcSource.top;
    // Decoders pad their pictures (1080 rows coded as 1088): the bitmap header
    // gives the buffer's row stride and rows, the rectangle only what is shown.
    const std::int64_t width = width_ > 0 ? width_ : 0;
    const std::int64_t height = height_ > 0 ? height_ : 0;
    const std::int64_t stride = info->bmiHeader.biWidth > width ? info->bmiHeader.biWidth : width;
    const std::int64_t rows = std::max<std::int64_t>(std::llabs(info->bmiHeader.biHeight), height);
    stride_ = static_cast<std::uint32_t>(std::min<std::int64_t>(stride, 0x7FFFFFFF));
    chromaOffset_ = static_cast<std::uint32_t>(std::min<std::int64_t>(stride * rows, 0xFFFFFFFF));
    pictureBytes_ = static_cast<std::uint64_t>(stride * rows + stride * ((height + 1) / 2));
    return S_OK;
}

HRESULT CDShowTextureOutput::DoRenderSample(IMediaSample* sample) {
    if (!sample)
        return S_FALSE;
    if (!owner_)
        return S_OK;
    BYTE* data = nullptr;
    HRESULT result = sample->GetPointer(&data);
    if (FAILED(result))
        return result;
    REFERENCE_TIME start = 0, end = 0;
    result = sample->GetTime(&start, &end);
    if (FAILED(result))
        return result;
    // A sample shorter than the layout promises would be read past its end.
    if (sample->GetActualDataLength() < 0 || static_cast<std::uint64_t>(sample->GetActualDataLength()) < pictureBytes_)
        return S_FALSE;
    owner_->OnSample(data, static_cast<float>(start / 10000) * 0.001f, static_cast<float>(end / 10000) * 0.001f);
    return S_OK;
}

} // namespace Velto
