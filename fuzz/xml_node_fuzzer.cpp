// The XML node tree: parse, then walk every node, attribute and text.
#include "fuzz_support.h"
#include "io/xml_node_ex.h"

namespace {

void Walk(const Velto::IXMLNode& node, int depth) {
    (void)node.GetName();
    (void)node.GetText();
    (void)node.HasAttribute("name");
    if (depth > 256) return;
    for (int i = 0; i < node.GetChildCount(); ++i) Walk(*node.GetChild(i), depth + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto stream = Velto::Fuzz::Stream(data, size);
    if (auto root = Velto::LoadXML(stream.get())) Walk(*root, 0);
    return 0;
}
