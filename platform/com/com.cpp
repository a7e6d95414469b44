#include "platform/com/com.h"

#include "platform/com/chacha20.h"

#include <pthread.h>
#include <sys/random.h>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <mutex>

namespace Velto {
namespace {

// GUID bytes come from a ChaCha20 keystream under a key of 32 random bytes: the system
// generates its random bytes several times slower, and its call for each buffer of GUID
// bytes was a large share of object creation. Each refill draws one buffer of keystream;
// its first 32 bytes become the next refill's key and are never handed out, so the bytes
// already handed out cannot be worked back from what the thread still holds. The key
// comes fresh from the system every so many refills. Each thread draws from its own
// buffer, so no lock and no two threads share bytes.
constexpr std::size_t kKeyBytes = 32;
constexpr std::size_t kRefillBlocks = 64;
constexpr std::size_t kRefillBytes = kRefillBlocks * 64;
constexpr unsigned kRefillsPerSystemKey = 64;
static_assert((kRefillBytes - kKeyBytes) % sizeof(GUID) == 0);

// A forked child must not hand out the bytes its parent still holds, nor draw the keystream
// the parent will: the fork bumps the generation and every buffer and key made before it is
// dropped.
std::atomic<unsigned> forkGeneration{0};

void OnForkChild() { forkGeneration.fetch_add(1, std::memory_order_relaxed); }

bool SystemRandom(void* out, std::size_t size) {
    auto* bytes = static_cast<unsigned char*>(out);
    std::size_t filled = 0;
    while (filled < size) {
        const ssize_t got = getrandom(bytes + filled, size - filled, 0);
        if (got <= 0)
            return false;
        filled += static_cast<std::size_t>(got);
    }
    return true;
}

struct GuidBytes {
    unsigned char bytes[kRefillBytes];
    std::size_t used = sizeof(bytes);
    std::uint32_t key[kKeyBytes / 4] = {};
    // Refills left under keys that follow from the last one the system gave; 0 asks it anew.
    unsigned refillsLeft = 0;
    unsigned generation = 0;

    // No destructor: a GUID drawn while another thread-local object is destroyed at thread
    // exit still finds this one whole. What a dead thread leaves here are bytes it never
    // handed out and the key to more of them.

    void Forget() {
        std::memset(bytes, 0, sizeof(bytes));
        std::memset(key, 0, sizeof(key));
        used = sizeof(bytes);
        refillsLeft = 0;
    }

    bool Refill() {
        if (refillsLeft == 0) {
            if (!SystemRandom(key, sizeof(key)))
                return false;
            refillsLeft = kRefillsPerSystemKey;
        }
        --refillsLeft;
        // Each key is used for one refill only, so the counter always starts at 0.
        static constexpr std::uint32_t kNonce[3] = {0, 0, 0};
        ChaCha20Keystream(key, 0, kNonce, bytes, kRefillBlocks);
        std::memcpy(key, bytes, kKeyBytes);
        std::memset(bytes, 0, kKeyBytes);
        used = kKeyBytes;
        return true;
    }

    bool Take(unsigned char (&out)[sizeof(GUID)]) {
        static const bool forkHandlerSet = pthread_atfork(nullptr, nullptr, OnForkChild) == 0;
        (void)forkHandlerSet;
        const unsigned current = forkGeneration.load(std::memory_order_relaxed);
        if (generation != current) {
            generation = current;
            Forget();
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

constexpr std::uint64_t kSequenceStep = 0x9E3779B97F4A7C15ull;

std::uint64_t NextSequenceWord(std::uint64_t& state) {
    // splitmix64
    std::uint64_t z = (state += kSequenceStep);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void TakeWords(std::uint64_t& state, unsigned char (&out)[sizeof(GUID)]) {
    const std::uint64_t first = NextSequenceWord(state);
    const std::uint64_t words[2] = {first, NextSequenceWord(state)};
    std::memcpy(out, words, sizeof(words));
}

bool TakeFromSequence(unsigned char (&out)[sizeof(GUID)]) {
    std::lock_guard guard(sequenceLock);
    if (!sequenceOn.load(std::memory_order_relaxed))
        return false;
    TakeWords(sequenceState, out);
    return true;
}

thread_local CGuidSequenceApart* apartHere = nullptr;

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

std::uint64_t GetGuidSequenceState() {
    std::lock_guard guard(sequenceLock);
    return sequenceOn.load(std::memory_order_relaxed) ? sequenceState : 0;
}

void AdvanceGuidSequence(std::uint64_t guids) {
    std::lock_guard guard(sequenceLock);
    if (sequenceOn.load(std::memory_order_relaxed))
        sequenceState += 2 * guids * kSequenceStep;
}

CGuidSequenceApart::CGuidSequenceApart(std::uint64_t from) {
    if (apartHere != nullptr) {
        owner_ = apartHere;
        return;
    }
    // The lane starts between two of the sequence's states: stepping as the sequence does, it
    // meets one of them only some 5 * 10^17 draws away.
    state_ = from + kSequenceStep / 2;
    apartHere = this;
}

CGuidSequenceApart::~CGuidSequenceApart() {
    if (owner_ == this)
        apartHere = nullptr;
}

HRESULT CoCreateGuid(GUID* outGuid) {
    if (!outGuid)
        return E_FAIL;
    unsigned char bytes[sizeof(GUID)];
    const bool seeded = sequenceOn.load(std::memory_order_relaxed);
    if (CGuidSequenceApart* apart = apartHere; seeded && apart) {
        TakeWords(apart->state_, bytes);
        ++apart->count_;
    } else if (!(seeded && TakeFromSequence(bytes)) && !threadGuidBytes.Take(bytes)) {
        return E_FAIL;
    }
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
