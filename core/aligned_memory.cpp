#include "core/aligned_memory.h"

#include <cstdlib>

namespace Velto {

void* AlignedAlloc(std::size_t size, std::size_t alignment) {
    if (alignment == 0 || (alignment & (alignment - 1)) != 0)
        return nullptr;
    if (alignment < sizeof(void*))
        alignment = sizeof(void*);
    // aligned_alloc wants a whole number of alignments, and at least one.
    std::size_t rounded = size == 0 ? alignment : (size + alignment - 1) / alignment * alignment;
    if (rounded < size)
        return nullptr;
    return std::aligned_alloc(alignment, rounded);
}

void AlignedFree(void* block) {
    std::free(block);
}

} // namespace Velto
