// Hierarchy loads of the uncompressed object stream (a saved tree's own form).
#include "hierarchy/hierarchy_load_options.h"
#include "hierarchy_support.h"
#include "reflection/object_read_context.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Velto::Fuzz::Engine();
    Velto::Fuzz::ScopedHierarchy hierarchy;
    Velto::CObjectReadContext context;
    if (!context.BeginRead(Velto::Fuzz::Stream(data, size))) return 0;
    Velto::SHierarchyLoadOptions options;
    (void)hierarchy->LoadFromObjectStream(context, nullptr, options);
    return 0;
}
