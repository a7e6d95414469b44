// JPEG images through the engine's image reader.
#include "fuzz_support.h"
#include "io/image_data.h"
#include "io/image_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)Velto::LoadJpegImage(Velto::Fuzz::Stream(data, size));
    return 0;
}
