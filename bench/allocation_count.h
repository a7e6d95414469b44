#pragma once
// Counts every heap allocation of the benchmark program that includes this header (once, in its
// one source file), by replacing the global operator new and delete. AllocationCount() is the
// number made so far; a bench takes the difference across the work it measures.
// Between StartAllocationSites() and PrintAllocationSites() each allocation's call stack is
// counted too, and the print names every distinct one (module and offset, for addr2line -f -i -C -e),
// so a bench can say where the allocations it reports come from.
#include <dlfcn.h>
#include <execinfo.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long long> allocationsMade{0};

struct SAllocationSite {
    std::array<void*, 10> frames{};
    int depth = 0;
    long long count = 0;
};
// A fixed table: recording may not allocate. Stacks beyond its room are counted apart.
std::array<SAllocationSite, 64> allocationSites;
std::atomic<bool> recordingSites{false};
std::atomic_flag siteTableBusy = ATOMIC_FLAG_INIT;
long long unrecordedSites = 0;

// Any thread may allocate (the renderer's own threads do); one records at a time.
[[gnu::noinline]] void RecordAllocationSite() {
    thread_local bool inside = false;
    if (inside)
        return;
    inside = true;
    while (siteTableBusy.test_and_set(std::memory_order_acquire)) {
    }
    std::array<void*, 12> frames{};
    const int depth = backtrace(frames.data(), static_cast<int>(frames.size()));
    // Frames 0 and 1 are this function and the allocator.
    const int kept = depth > 2 ? depth - 2 : 0;
    bool stored = false;
    for (SAllocationSite& site : allocationSites) {
        bool same = site.depth == kept;
        for (int i = 0; same && i < kept && i < static_cast<int>(site.frames.size()); ++i)
            same = site.frames[static_cast<std::size_t>(i)] == frames[static_cast<std::size_t>(i + 2)];
        if (site.count == 0 || same) {
            if (site.count == 0) {
                site.depth = kept < static_cast<int>(site.frames.size()) ? kept : static_cast<int>(site.frames.size());
                for (int i = 0; i < site.depth; ++i)
                    site.frames[static_cast<std::size_t>(i)] = frames[static_cast<std::size_t>(i + 2)];
            }
            ++site.count;
            stored = true;
            break;
        }
    }
    if (!stored)
        ++unrecordedSites;
    siteTableBusy.clear(std::memory_order_release);
    inside = false;
}

[[maybe_unused]] void StartAllocationSites() {
    // The first backtrace loads the unwinder, which allocates: done here, before recording.
    std::array<void*, 2> warm{};
    backtrace(warm.data(), static_cast<int>(warm.size()));
    allocationSites = {};
    unrecordedSites = 0;
    recordingSites.store(true, std::memory_order_relaxed);
}

// Between a start and the print, recording may be paused around work a bench does not count.
[[maybe_unused]] void PauseAllocationSites() { recordingSites.store(false, std::memory_order_relaxed); }
[[maybe_unused]] void ResumeAllocationSites() { recordingSites.store(true, std::memory_order_relaxed); }

[[maybe_unused]] void PrintAllocationSites(const char* title) {
    recordingSites.store(false, std::memory_order_relaxed);
    while (siteTableBusy.test_and_set(std::memory_order_acquire)) {
    }
    siteTableBusy.clear(std::memory_order_release);
    std::fprintf(stderr, "allocation sites of %s:\n", title);
    for (const SAllocationSite& site : allocationSites) {
        if (site.count == 0)
            break;
        std::fprintf(stderr, "  %lld allocations from:\n", site.count);
        for (int i = 0; i < site.depth; ++i) {
            Dl_info info{};
            void* frame = site.frames[static_cast<std::size_t>(i)];
            if (dladdr(frame, &info) == 0 || info.dli_fname == nullptr) {
                std::fprintf(stderr, "    %p\n", frame);
                continue;
            }
            // The return address less one: the call itself.
            const auto offset =
                static_cast<std::size_t>(static_cast<char*>(frame) - static_cast<char*>(info.dli_fbase)) - 1;
            std::fprintf(stderr, "    %s 0x%zx\n", info.dli_fname, offset);
        }
    }
    if (unrecordedSites > 0)
        std::fprintf(stderr, "  %lld allocations from further stacks\n", unrecordedSites);
}

// Out of line, so the compiler pairs no inlined free with the replaced new.
[[gnu::noinline]] void* CountedAllocate(std::size_t size) {
    allocationsMade.fetch_add(1, std::memory_order_relaxed);
    if (recordingSites.load(std::memory_order_relaxed)) [[unlikely]]
        RecordAllocationSite();
    if (void* block = std::malloc(size != 0 ? size : 1))
        return block;
    throw std::bad_alloc();
}

// The over-aligned form (made reflected objects start on a cache line).
[[gnu::noinline]] void* CountedAllocateAligned(std::size_t size, std::align_val_t alignment) {
    allocationsMade.fetch_add(1, std::memory_order_relaxed);
    if (recordingSites.load(std::memory_order_relaxed)) [[unlikely]]
        RecordAllocationSite();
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
