#include "reflection/object_blocks.h"

#include <cstdint>

namespace Velto {
namespace {

// Under AddressSanitizer every block goes back to the heap, so a use after free is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kKeepBlocks = false;
#else
constexpr bool kKeepBlocks = true;
#endif
#else
constexpr bool kKeepBlocks = true;
#endif

constexpr std::size_t kSizes = 8;
constexpr std::uint32_t kKeptPerSize = 32;

struct SKeptBlocks {
    std::size_t bytes;
    std::uint32_t count;
    void* blocks[kKeptPerSize];
};

// Plain data, so it stays usable after the drain below ran at the thread's end
// (objects held by statics are freed after that): closed then sends every block back.
thread_local SKeptBlocks tKept[kSizes];
thread_local bool tClosed = false;

struct SDrain {
    bool armed = false;
    ~SDrain() {
        tClosed = true;
        for (SKeptBlocks& kept : tKept) {
            while (kept.count > 0)
                ::operator delete(kept.blocks[--kept.count], kObjectBlockAlignment);
        }
    }
};
thread_local SDrain tDrain;

} // namespace

void* AllocateObjectBlock(std::size_t bytes) {
    if constexpr (kKeepBlocks) {
        for (SKeptBlocks& kept : tKept) {
            if (kept.bytes == bytes && kept.count > 0)
                return kept.blocks[--kept.count];
        }
    }
    return ::operator new(bytes, kObjectBlockAlignment);
}

void FreeObjectBlock(void* block, std::size_t bytes) {
    if constexpr (kKeepBlocks) {
        if (block != nullptr && !tClosed) {
            // Touching the drain makes sure it runs at this thread's end.
            tDrain.armed = true;
            SKeptBlocks* room = nullptr;
            for (SKeptBlocks& kept : tKept) {
                if (kept.bytes == bytes) {
                    room = &kept;
                    break;
                }
                if (room == nullptr && kept.count == 0)
                    room = &kept;
            }
            if (room != nullptr && room->count < kKeptPerSize) {
                room->bytes = bytes;
                room->blocks[room->count++] = block;
                return;
            }
        }
    }
    ::operator delete(block, kObjectBlockAlignment);
}

} // namespace Velto
