#pragma once
// What one hierarchy load keeps while it runs: the identifiers it reserved,
// the top-level objects it made and whether the bytes turned out damaged.
#include "core/kyve_guid.h"
#include "hierarchy/hierarchy.h"
#include "io/xml_node.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace Velto {

struct CHierarchy::SLoadState {
    std::vector<KYVE_GUID> reserved;
    std::vector<std::shared_ptr<CHierarchyObject>> loaded;
    // The root before the load: a damaged load that made a new root gives it back.
    CHierarchyObject* previousRoot = nullptr;
    // The data file the objects come from (InternDataFile), 0 when the bytes name none.
    std::uint32_t dataFile = 0;
    bool damaged = false;
    // What the XML parse found wrong, and while there is any, the object each element made.
    std::vector<SXmlReadProblem> xmlProblems;
    std::unordered_map<const IXMLNode*, std::weak_ptr<CHierarchyObject>> xmlObjects;
};

} // namespace Velto
