// Hierarchy loads of raw records (clones and raw hierarchy files): one record,
// then the same bytes as a list of records under the root.
#include "hierarchy/hierarchy_load_options.h"
#include "hierarchy_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Velto::Fuzz::Engine();
    {
        Velto::Fuzz::ScopedHierarchy hierarchy;
        auto stream = Velto::Fuzz::Stream(data, size);
        Velto::SHierarchyLoadOptions options;
        (void)hierarchy->LoadRaw(*stream, nullptr, options);
    }
    {
        Velto::Fuzz::ScopedHierarchy hierarchy;
        auto stream = Velto::Fuzz::Stream(data, size);
        Velto::SHierarchyLoadOptions options;
        (void)hierarchy->LoadRawList(*stream, hierarchy->GetRoot(), options);
    }
    return 0;
}
