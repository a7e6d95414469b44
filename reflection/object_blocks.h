#pragma once
// The heap blocks objects live in (the object and its shared count), aligned to a
// cache line. The aligned heap calls are slow, and objects of a class are made and
// dropped by the thousand (a load, a scene's rebuild): each thread keeps a few freed
// blocks of the sizes it used last for the next ones.
#include <cstddef>
#include <new>

namespace Velto {

constexpr std::align_val_t kObjectBlockAlignment{64};

// Throws std::bad_alloc as operator new does.
void* AllocateObjectBlock(std::size_t bytes);
// The size the block was allocated with.
void FreeObjectBlock(void* block, std::size_t bytes);

} // namespace Velto
