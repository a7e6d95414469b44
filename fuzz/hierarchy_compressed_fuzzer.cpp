// Hierarchy loads of the compressed object stream (binary projects and maps).
#include "hierarchy/hierarchy_load_options.h"
#include "hierarchy_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Velto::Fuzz::Engine();
    Velto::Fuzz::ScopedHierarchy hierarchy;
    auto stream = Velto::Fuzz::Stream(data, size);
    Velto::SHierarchyLoadOptions options;
    (void)hierarchy->LoadFromMemory(*stream, true, options);
    return 0;
}
