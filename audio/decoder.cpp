#include "audio/decoder.h"

#include "core/thread.h"

#include <cstdlib>
#include <new>

namespace Velto {
namespace {

// 12 header bytes in a 16-byte slot, so the payload keeps 16-byte alignment.
struct BlockHeader {
    std::uint32_t allocationSize;
    std::uint32_t payloadSize;
    BlockHeader* next;
};
constexpr std::size_t kHeaderSlot = 16;
static_assert(sizeof(BlockHeader) <= kHeaderSlot);

struct Pool {
    CriticalSection lock;
    int liveDecoders = 0;
    BlockHeader* freeList = nullptr;
    std::uint32_t cachedBytes = 0;
};

Pool& ThePool() {
    // Never destroyed: decoders held by other static objects may outlive it otherwise.
    static Pool* pool = new Pool;
    return *pool;
}

BlockHeader* HeaderOf(void* payload) {
    return reinterpret_cast<BlockHeader*>(static_cast<std::uint8_t*>(payload) - kHeaderSlot);
}

// Created when the program starts, as the lock must exist before any thread.
[[maybe_unused]] Pool& poolAtStartup = ThePool();

} // namespace

cDecoderBase::cDecoderBase() {
    Pool& pool = ThePool();
    ScopedLock hold(pool.lock);
    ++pool.liveDecoders;
}

cDecoderBase::~cDecoderBase() {
    Pool& pool = ThePool();
    ScopedLock hold(pool.lock);
    const int before = pool.liveDecoders--;
    if (before <= 1)
        FreeDecodeBlocks();
}

void* AllocDecodeBlock(std::uint32_t payloadBytes) {
    Pool& pool = ThePool();
    {
        ScopedLock hold(pool.lock);
        BlockHeader** link = &pool.freeList;
        while (*link) {
            BlockHeader* block = *link;
            if (block->payloadSize >= payloadBytes) {
                *link = block->next;
                block->next = nullptr;
                pool.cachedBytes -= block->payloadSize;
                return reinterpret_cast<std::uint8_t*>(block) + kHeaderSlot;
            }
            link = &block->next;
        }
    }
    const std::size_t total = std::size_t(payloadBytes) + kHeaderSlot;
    void* memory = std::malloc(total);
    if (!memory)
        return nullptr;
    auto* block = static_cast<BlockHeader*>(memory);
    block->allocationSize = std::uint32_t(total);
    block->payloadSize = payloadBytes;
    block->next = nullptr;
    return static_cast<std::uint8_t*>(memory) + kHeaderSlot;
}

void FreeDecodeBlock(void* payload) {
    if (!payload)
        return;
    Pool& pool = ThePool();
    BlockHeader* block = HeaderOf(payload);
    {
        ScopedLock hold(pool.lock);
        if (std::uint64_t(block->payloadSize) + pool.cachedBytes <= kDecodeBlockCacheLimit) {
            block->next = pool.freeList;
            pool.freeList = block;
            pool.cachedBytes += block->payloadSize;
            return;
        }
    }
    std::free(block);
}

void FreeDecodeBlocks() {
    Pool& pool = ThePool();
    ScopedLock hold(pool.lock);
    while (pool.freeList) {
        BlockHeader* block = pool.freeList;
        pool.freeList = block->next;
        std::free(block);
    }
    pool.cachedBytes = 0;
}

std::uint32_t CachedDecodeBlockBytes() {
    Pool& pool = ThePool();
    ScopedLock hold(pool.lock);
    return pool.cachedBytes;
}

} // namespace Velto
