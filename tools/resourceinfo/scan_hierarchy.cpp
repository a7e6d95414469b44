/*
 * Creates the hierarchy through the engine core and marks it as a resource scan before the caller
 * loads anything into it; null when the core yields no CHierarchy.
 */
#include "tools/resourceinfo/scan_hierarchy.h"

#include "core/engine_core_access.h"
#include "core/kyve_interface.h"
#include "hierarchy/hierarchy.h"

namespace Velto {

std::shared_ptr<CHierarchy> CreateScanHierarchy() {
    IKyve* core = GetEngineCore();
    const auto hierarchy = core ? std::dynamic_pointer_cast<CHierarchy>(core->CreateHierarchy(true, false)) : nullptr;
    if (hierarchy)
        hierarchy->SetResourceScan(true);
    return hierarchy;
}

} // namespace Velto
