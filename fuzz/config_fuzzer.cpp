// The configuration file: parsed as the store parses it, then a few typed reads.
#include <string>

#include "config/config.h"
#include "fuzz_support.h"
#include "io/xml_node_ex.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto stream = Velto::Fuzz::Stream(data, size);
    auto root = Velto::LoadXML(stream.get());
    if (!root) return 0;
    Velto::CConfig config(*root);
    std::string text;
    std::int32_t number = 0;
    (void)config.GetString("FullScreen", text);
    (void)config.GetInt("FullScreen", number);
    (void)config.IsWidescreen(true);
    return 0;
}
