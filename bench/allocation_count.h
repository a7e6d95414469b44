#pragma once
// Counts every heap allocation of the benchmark program that includes this header (once, in its
// one source file), by replacing the global operator new and delete. AllocationCount() is the
// number made so far; a bench takes the difference across the work it measures.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long long> allocationsMade{0};

// Out of line, so the compiler pairs no inlined free with the replaced new.
[[gnu::noinline]] void* CountedAllocate(std::size_t size) {
    allocationsMade.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size != 0 ? size : 1))
        return block;
    throw std::bad_alloc();
}

// The over-aligned form (made reflected objects start on a cache line).
[[gnu::noinline]] void* CountedAllocateAligned(std::size_t size, std::align_val_t alignment) {
    allocationsMade.fetch_add(1, std::memory_order_relaxed);
    const auto align = static_cast<std::size_t>(alignment);
    const std::size_t rounded = (size != 0 ? size + align - 1 : align) / align * align;
    if (void* block = std::aligned_alloc(align, rounded))
        return block;
    throw std::bad_alloc();
}

[[gnu::noinline]] void CountedFree(void* pointer) { std::free(pointer); }

[[maybe_unused]] long long AllocationCount() { return allocationsMade.load(std::memory_order_relaxed); }
} // namespace

void* operator new(std::size_t size) { return CountedAllocate(size); }
void* operator new[](std::size_t size) { return CountedAllocate(size); }
void operator delete(void* pointer) noexcept { CountedFree(pointer); }
void operator delete[](void* pointer) noexcept { CountedFree(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { CountedFree(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { CountedFree(pointer); }
void* operator new(std::size_t size, std::align_val_t alignment) { return CountedAllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return CountedAllocateAligned(size, alignment); }
void operator delete(void* pointer, std::align_val_t) noexcept { CountedFree(pointer); }
void operator delete[](void* pointer, std::align_val_t) noexcept { CountedFree(pointer); }
void operator delete(void* pointer, std::size_t, std::align_val_t) noexcept { CountedFree(pointer); }
void operator delete[](void* pointer, std::size_t, std::align_val_t) noexcept { CountedFree(pointer); }
