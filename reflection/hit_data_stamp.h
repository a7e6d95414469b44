#pragma once
// A count that every write which may change what an object's hit test answers moves: its
// flags word, a field marked for it (MarkHitDataField: size, offset, input and visibility
// flags), a transform mark, a camera move, a change of the tree. Other fields (a fade's
// colour) leave it, so that copies outlive a scene's animations.
// The input search keeps copies of that data while the count stays where it was. Only the
// first write after a read moves it: no copy can hold a count nobody has read, so a frame of
// moves between two searches pays one locked step, not one a move. The count and a bit
// saying it was read share one word, changed by compare-and-swap, so that writes on several
// threads never hand an old count back and a thread's write after its read always moves it.
#include <atomic>
#include <cstdint>

namespace Velto {

// The count times two, plus one once it has been read.
inline std::atomic<std::uint64_t> hitDataStamp{3};

inline void NoteHitDataChanged() {
    std::uint64_t word = hitDataStamp.load(std::memory_order_relaxed);
    while ((word & 1) != 0 &&
           !hitDataStamp.compare_exchange_weak(word, word + 1, std::memory_order_acq_rel, std::memory_order_relaxed)) {
    }
}
inline std::uint64_t GetHitDataStamp() {
    std::uint64_t word = hitDataStamp.load(std::memory_order_acquire);
    while ((word & 1) == 0 &&
           !hitDataStamp.compare_exchange_weak(word, word | 1, std::memory_order_acq_rel, std::memory_order_acquire)) {
    }
    return word >> 1;
}

} // namespace Velto
