// 1-bit BMP hit maps: probed, then read by the hit-map loader and by the 32-bit
// image loading that falls back to it.
#include "Source/LowLevel/image32_loader.h"
#include "Source/LowLevel/texture_readers.h"
#include "texture_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Velto::CGfxStream stream(data, static_cast<std::uint32_t>(size));
    int width = 0, height = 0;
    (void)Velto::ProbeHitmapBMP(stream, width, height);
    stream.Seek(0);
    Velto::Image32BitHitmapLoader hitmap;
    (void)hitmap.Load(stream, false);
    stream.Seek(0);
    (void)Velto::LoadImage32Bit(stream, true);
    return 0;
}
