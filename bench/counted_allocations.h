/*
 * Replaces the global operator new and delete so that each goes through a counting pair over
 * malloc or aligned_alloc. Both pairs share the two atomic counters and keep the size right before
 * the pointer they give out. They step back to the block's start by different distances, so a
 * block must be freed by the form that allocated it.
 */
#pragma once
// Counts every allocation of the benchmark program that includes this header (once, in its
// one source file): the bytes live now and the most there were since the last reset. A
// 16-byte header keeps each block's size.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {
// Sums of the sizes asked for; headers and rounding are left out.
std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};
constexpr std::size_t kHeader = 16;

void* CountedAllocate(std::size_t size) {
    void* block = std::malloc(size + kHeader);
    if (block == nullptr)
        throw std::bad_alloc();
    *static_cast<std::size_t*>(block) = size;
    // fetch_add returns the total before this block, so size is added again to get the total with
    // it.
    const std::size_t live = liveBytes.fetch_add(size) + size;
    std::size_t peak = peakBytes.load();
    // A failed exchange reloads peak, so the loop ends once this total is stored or another
    // thread's is at least as high.
    while (live > peak && !peakBytes.compare_exchange_weak(peak, live)) {
    }
    return static_cast<char*>(block) + kHeader;
}

void CountedFree(void* pointer) {
    if (pointer == nullptr)
        return;
    void* block = static_cast<char*>(pointer) - kHeader;
    // The size must be read before free gives the header back.
    liveBytes.fetch_sub(*static_cast<std::size_t*>(block));
    std::free(block);
}
// The over-aligned form: the header sits in the alignment's room before the block given out.
void* CountedAllocateAligned(std::size_t size, std::align_val_t alignment) {
    const auto align = static_cast<std::size_t>(alignment) < kHeader ? kHeader : static_cast<std::size_t>(alignment);
    // aligned_alloc takes a multiple of the alignment: size 100 at 64 gives 227 / 64 * 64 = 192,
    // holding 64 in front and the 100.
    const std::size_t rounded = (size + align + align - 1) / align * align;
    void* block = std::aligned_alloc(align, rounded);
    if (block == nullptr)
        throw std::bad_alloc();
    char* given = static_cast<char*>(block) + align;
    *reinterpret_cast<std::size_t*>(given - kHeader) = size;
    const std::size_t live = liveBytes.fetch_add(size) + size;
    std::size_t peak = peakBytes.load();
    while (live > peak && !peakBytes.compare_exchange_weak(peak, live)) {
    }
    return given;
}

void CountedFreeAligned(void* pointer, std::align_val_t alignment) {
    if (pointer == nullptr)
        return;
    // Must match the allocation's raise to at least 16, or the step back misses the block's start.
    const auto align = static_cast<std::size_t>(alignment) < kHeader ? kHeader : static_cast<std::size_t>(alignment);
    char* given = static_cast<char*>(pointer);
    liveBytes.fetch_sub(*reinterpret_cast<std::size_t*>(given - kHeader));
    std::free(given - align);
}
} // namespace

void* operator new(std::size_t size) { return CountedAllocate(size); }
void* operator new[](std::size_t size) { return CountedAllocate(size); }
void operator delete(void* pointer) noexcept { CountedFree(pointer); }
void operator delete[](void* pointer) noexcept { CountedFree(pointer); }
// The size passed in is ignored; the header's is subtracted.
void operator delete(void* pointer, std::size_t) noexcept { CountedFree(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { CountedFree(pointer); }
void* operator new(std::size_t size, std::align_val_t alignment) { return CountedAllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return CountedAllocateAligned(size, alignment); }
void operator delete(void* pointer, std::align_val_t alignment) noexcept { CountedFreeAligned(pointer, alignment); }
void operator delete[](void* pointer, std::align_val_t alignment) noexcept { CountedFreeAligned(pointer, alignment); }
void operator delete(void* pointer, std::size_t, std::align_val_t alignment) noexcept {
    CountedFreeAligned(pointer, alignment);
}
void operator delete[](void* pointer, std::size_t, std::align_val_t alignment) noexcept {
    CountedFreeAligned(pointer, alignment);
}
