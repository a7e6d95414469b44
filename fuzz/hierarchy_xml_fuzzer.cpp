// Hierarchy loads of the XML form (text projects and maps).
#include "hierarchy/hierarchy_load_options.h"
#include "hierarchy_support.h"
#include "io/xml_node_ex.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Velto::Fuzz::Engine();
    auto stream = Velto::Fuzz::Stream(data, size);
    auto root = Velto::LoadXML(stream.get());
    if (!root) return 0;
    Velto::Fuzz::ScopedHierarchy hierarchy;
    Velto::SHierarchyLoadOptions options;
    (void)hierarchy->LoadFromXml(*root, nullptr, options);
    return 0;
}
