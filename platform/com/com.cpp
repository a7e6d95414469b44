#include "platform/com/com.h"

#include <pthread.h>
#include <sys/random.h>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <mutex>

namespace Velto {
namespace {

// One getrandom call fills bytes for many GUIDs: a call per GUID dominated object creation.
// Each thread draws from its own buffer, so no lock and no two threads share bytes.
constexpr std::size_t kBufferedGuids = 256;

// A forked child must not hand out the bytes its parent still holds: the fork bumps the
// generation and every buffer made before it is dropped.
std::atomic<unsigned> forkGeneration{0};

void OnForkChild() { forkGeneration.fetch_add(1, std::memory_order_relaxed); }

struct GuidBytes {
    unsigned char bytes[kBufferedGuids * sizeof(GUID)];
    std::size_t used = sizeof(bytes);
    unsigned generation = 0;

    bool Refill() {
        std::size_t filled = 0;
        while (filled < sizeof(bytes)) {
            ssize_t got = getrandom(bytes + filled, sizeof(bytes) - filled, 0);
            if (got <= 0)
                return false;
            filled += static_cast<std::size_t>(got);
        }
        used = 0;
        return true;
    }

    bool Take(unsigned char (&out)[sizeof(GUID)]) {
        static const bool forkHandlerSet = pthread_atfork(nullptr, nullptr, OnForkChild) == 0;
        (void)forkHandlerSet;
        const unsigned current = forkGeneration.load(std::memory_order_relaxed);
        if (generation != current) {
            generation = current;
            used = sizeof(bytes);
        }
        if (used + sizeof(GUID) > sizeof(bytes) && !Refill())
            return false;
        std::memcpy(out, bytes + used, sizeof(GUID));
        // Bytes handed out are not kept where a later reader of this memory could find them.
        std::memset(bytes + used, 0, sizeof(GUID));
        used += sizeof(GUID);
        return true;
    }
};

thread_local GuidBytes threadGuidBytes;

// The seeded sequence: one for the whole process, drawn under a lock, so the order of the
// draws alone decides who gets which GUID.
std::atomic<bool> sequenceOn{false};
std::mutex sequenceLock;
std::uint64_t sequenceState = 0;

std::uint64_t NextSequenceWord() {
    // splitmix64
    std::uint64_t z = (sequenceState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

bool TakeFromSequence(unsigned char (&out)[sizeof(GUID)]) {
    std::lock_guard guard(sequenceLock);
    if (!sequenceOn.load(std::memory_order_relaxed))
        return false;
    const std::uint64_t words[2] = {NextSequenceWord(), NextSequenceWord()};
    std::memcpy(out, words, sizeof(words));
    return true;
}

} // namespace

void SetGuidSequence(std::uint64_t seed) {
    std::lock_guard guard(sequenceLock);
    sequenceState = seed;
    sequenceOn.store(true, std::memory_order_relaxed);
}

void ClearGuidSequence() {
    std::lock_guard guard(sequenceLock);
    sequenceOn.store(false, std::memory_order_relaxed);
}

HRESULT CoCreateGuid(GUID* outGuid) {
    if (!outGuid)
        return E_FAIL;
    unsigned char bytes[sizeof(GUID)];
    if (!(sequenceOn.load(std::memory_order_relaxed) && TakeFromSequence(bytes)) && !threadGuidBytes.Take(bytes))
        return E_FAIL;
    bytes[7] = static_cast<unsigned char>((bytes[7] & 0x0F) | 0x40); // version 4 in Data3
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80); // variant in Data4[0]
    std::memcpy(outGuid, bytes, sizeof(bytes));
    return S_OK;
}

bool operator==(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }

HRESULT CoCreateInstance(const CLSID&, IUnknown*, std::uint32_t, const IID&, void** outObject) {
    if (!outObject)
        return E_POINTER;
    *outObject = nullptr;
    return REGDB_E_CLASSNOTREG;
}

} // namespace Velto
