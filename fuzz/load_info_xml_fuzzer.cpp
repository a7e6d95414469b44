// The XML load description, read as a "windows" device.
#include <optional>

#include "fuzz_support.h"
#include "io/load_info.h"
#include "io/xml_node_ex.h"

// Parses the bytes into an XML tree, then reads a load description from its root.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto stream = Velto::Fuzz::Stream(data, size);
    auto root = Velto::LoadXML(stream.get());
    if (!root) return 0;
    Velto::CLoadInfo info([] { return std::optional<std::string>("windows"); });
    // Zoom is queried only after a successful read, so rejected descriptions end here.
    if (info.ReadXml(*root)) (void)info.GetZoomFactor(0);
    return 0;
}
