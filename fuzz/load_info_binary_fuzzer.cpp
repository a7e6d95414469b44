// The binary load description, read as a "windows" device.
#include <optional>

#include "fuzz_support.h"
#include "io/load_info.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Velto::CLoadInfo info([] { return std::optional<std::string>("windows"); });
    auto stream = Velto::Fuzz::Stream(data, size);
    if (info.ReadBinary(*stream)) (void)info.GetZoomFactor(0);
    return 0;
}
