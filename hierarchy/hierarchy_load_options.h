#pragma once
// SHierarchyLoadOptions: what a caller hands every hierarchy load and what
// the load hands back.
#include <cstdint>
#include <memory>

namespace Velto {

class CGuidReplacer;
class IDynamicBuffer;

struct SHierarchyLoadOptions {
    // In: keep the load's GUID map in guidMap instead of freeing it.
    bool wantGuidMap = false;
    // Out: stored identifier -> identifier the new object got, for those that were in use.
    std::shared_ptr<CGuidReplacer> guidMap;
    // In: the compressed reader's block memory; empty lets the reader make its own.
    std::shared_ptr<IDynamicBuffer> workBuffer;
    // In: for a save written before a GUID's first word of 2^31 and above was read whole, the
    // word the game's data has there: the load reads as CSavedFirstWordScope has it. 0: as stored.
    std::uint32_t savedFirstWord = 0;
};

} // namespace Velto
