// Hit-map images: a 1-bit BMP read into a mask, tested across and outside its area, its solid
// pixels walked, and written back, which reads as the same bits.
#include "fuzz_support.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "scene/hitmap_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto stream = Velto::Fuzz::Stream(data, size);
    std::string error;
    const std::shared_ptr<Velto::CHitmapImage> image = Velto::CHitmapImage::CreateFromStream(*stream, &error);
    if (!image || !image->IsValid())
        return 0;
    for (float f : {-0.5f, -0.001f, 0.0f, 0.3f, 0.999f, 1.0f, 7.0f})
        (void)image->TestPoint(f, 1.0f - f);
    const std::int32_t solid = image->GetSolidCount();
    std::int32_t x = 0, y = 0;
    for (std::int32_t n : {0, solid / 2, solid - 1, solid})
        if (image->GetNthSolid(n, x, y) != (n >= 0 && n < solid))
            __builtin_trap();
    auto written = std::make_shared<Velto::CMemoryStreamWriter>();
    image->Save(written);
    Velto::CMemoryStreamReader reader(written->GetBytes());
    const std::shared_ptr<Velto::CHitmapImage> again = Velto::CHitmapImage::CreateFromStream(reader);
    if (!again || !again->IsValid() || again->GetWidth() != image->GetWidth() ||
        again->GetHeight() != image->GetHeight() || again->GetBits() != image->GetBits())
        __builtin_trap();
    return 0;
}
