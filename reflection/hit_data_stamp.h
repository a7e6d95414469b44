#pragma once
// A count that every write which may change what an object's hit test answers moves: its
// flags word, a field marked for it (MarkHitDataField: size, offset, input and visibility
// flags), a transform mark, a camera move, a change of the tree. Other fields (a fade's
// colour) leave it, so that copies outlive a scene's animations.
// The input search keeps copies of that data while the count stays where it was. A
// read-modify-write, so that writes on several threads never hand an old count back.
#include <atomic>
#include <cstdint>

namespace Velto {

inline std::atomic<std::uint64_t> hitDataStamp{1};

inline void NoteHitDataChanged() { hitDataStamp.fetch_add(1, std::memory_order_relaxed); }
inline std::uint64_t GetHitDataStamp() { return hitDataStamp.load(std::memory_order_relaxed); }

} // namespace Velto
