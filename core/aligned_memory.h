#pragma once
// Aligned heap blocks.
#include <cstddef>

namespace Velto {

// alignment must be a power of two; null otherwise or when memory runs out.
void* AlignedAlloc(std::size_t size, std::size_t alignment);
// Releases a block of AlignedAlloc; null is ignored.
void AlignedFree(void* block);

} // namespace Velto
