#pragma once
// A table keyed by KYVE_GUID in two parts: a small open-addressing index
// (linear probing over a power-of-two array of 8-byte slots, erasure by
// shifting the run back, no erased markers) and a dense array of the entries
// it points at. The index holds each key's 32-bit hash, so probing and growth
// never touch the entries, and at 8 bytes a slot it stays in cache where an
// array of whole entries would not. Erased entries are reused, newest first,
// so entries made and erased together stay together. Growth moves the values,
// so counted pointers are never copied (their counts never touched). The
// all-zero identifier cannot be a key. Not locked: the owner locks.
#include "core/kyve_guid.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace Velto {

template <class V>
class GuidTable {
public:
    GuidTable() = default;
    GuidTable(const GuidTable&) = delete;
    GuidTable& operator=(const GuidTable&) = delete;

    std::size_t size() const { return size_; }

    V* Find(const KYVE_GUID& key) {
        if (size_ == 0 || IsFree(key))
            return nullptr;
        const std::uint32_t hash = Hash(key);
        for (std::size_t at = Home(hash);; at = (at + 1) & mask_) {
            const Slot slot = slots_[at];
            if (slot.entry == 0)
                return nullptr;
            if (slot.hash == hash && GuidEquals(entries_[slot.entry - 1].key, key))
                return &entries_[slot.entry - 1].value;
        }
    }
    const V* Find(const KYVE_GUID& key) const { return const_cast<GuidTable*>(this)->Find(key); }
    bool Contains(const KYVE_GUID& key) const { return Find(key) != nullptr; }

    // Starts loading the key's index slot, so a look-up made a little later finds it in
    // cache. Inlined: on its own the compiler takes it for a pure function and drops the call.
    [[gnu::always_inline]] void Prefetch(const KYVE_GUID& key) const {
        if (slots_ != nullptr)
            __builtin_prefetch(&slots_[Home(Hash(key))]);
    }

    // Where the index slots lie, packed in one word so that a thread without the owner's
    // lock can read a consistent pair from an atomic the owner refreshes after each change.
    // 0 while there is no index.
    std::uint64_t SlotLocator() const {
        return slots_ == nullptr ? 0
                                 : reinterpret_cast<std::uintptr_t>(slots_.get()) |
                                       (static_cast<std::uint64_t>(shift_) << kLocatorShiftAt);
    }
    // Prefetches the key's slot through a locator that may be stale: the address is only
    // ever prefetched, which never faults, so an index freed since costs a wasted load.
    [[gnu::always_inline]] static void PrefetchAt(std::uint64_t locator, const KYVE_GUID& key) {
        if (locator == 0)
            return;
        const unsigned shift = static_cast<unsigned>(locator >> kLocatorShiftAt);
        const std::uintptr_t base = static_cast<std::uintptr_t>(locator & ((std::uint64_t{1} << kLocatorShiftAt) - 1));
        const std::uintptr_t home = static_cast<std::uintptr_t>(Hash(key) >> shift);
        __builtin_prefetch(reinterpret_cast<const void*>(base + home * sizeof(Slot)));
    }

    // Inserts or replaces. The replaced value is released after the table is
    // consistent again, so its destructor may use the table.
    void Set(const KYVE_GUID& key, V value) {
        if (IsFree(key))
            return;
        const std::uint32_t hash = Hash(key);
        // One walk of the run finds the key or the free slot the key would go to.
        std::size_t at = 0;
        if (size_ != 0) {
            for (at = Home(hash); slots_[at].entry != 0; at = (at + 1) & mask_) {
                if (slots_[at].hash == hash && GuidEquals(entries_[slots_[at].entry - 1].key, key)) {
                    std::swap(entries_[slots_[at].entry - 1].value, value);
                    return;
                }
            }
        }
        const bool grows = (size_ + 1) * 10 > capacity_ * 7;
        if (grows)
            Grow();
        std::uint32_t index;
        if (freeEntries_.empty()) {
            index = static_cast<std::uint32_t>(entries_.size());
            entries_.push_back(Entry{key, std::move(value)});
        } else {
            index = freeEntries_.back();
            freeEntries_.pop_back();
            entries_[index].key = key;
            entries_[index].value = std::move(value);
        }
        if (grows || size_ == 0)
            Place(Slot{hash, index + 1});
        else
            slots_[at] = Slot{hash, index + 1};
        ++size_;
    }

    // False when the key is absent. The erased value is released last, as in Set.
    bool Erase(const KYVE_GUID& key) {
        if (size_ == 0 || IsFree(key))
            return false;
        const std::uint32_t hash = Hash(key);
        std::size_t at = Home(hash);
        for (;; at = (at + 1) & mask_) {
            const Slot slot = slots_[at];
            if (slot.entry == 0)
                return false;
            if (slot.hash == hash && GuidEquals(entries_[slot.entry - 1].key, key))
                break;
        }
        const std::uint32_t index = slots_[at].entry - 1;
        // Room first, so nothing below can throw half-way.
        if (freeEntries_.size() == freeEntries_.capacity())
            freeEntries_.reserve(freeEntries_.empty() ? 16 : freeEntries_.size() * 2);
        [[maybe_unused]] V released = std::move(entries_[index].value);
        entries_[index].key = KYVE_GUID{};
        entries_[index].value = V();
        freeEntries_.push_back(index);
        std::size_t hole = at;
        for (std::size_t next = (at + 1) & mask_; slots_[next].entry != 0; next = (next + 1) & mask_) {
            // The slot may fill the hole when the hole lies between its home and itself.
            const std::size_t home = Home(slots_[next].hash);
            if (((next - home) & mask_) >= ((next - hole) & mask_)) {
                slots_[hole] = slots_[next];
                hole = next;
            }
        }
        slots_[hole] = Slot{};
        --size_;
        return true;
    }

    // Frees the arrays too; the values are released after the table is empty.
    void clear() {
        std::vector<Entry> released = std::move(entries_);
        entries_ = {};
        freeEntries_ = {};
        slots_.reset();
        capacity_ = 0;
        mask_ = 0;
        size_ = 0;
        shift_ = 32;
    }

private:
    struct Entry {
        KYVE_GUID key{};
        V value{};
    };
    // entry is the entry's index plus one; 0 marks a free slot.
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t entry = 0;
    };

    static bool IsFree(const KYVE_GUID& key) {
        std::uint64_t words[2];
        std::memcpy(words, &key, sizeof(words));
        return (words[0] | words[1] | key.trailing) == 0;
    }

    // The 16 GUID bytes mixed, top bits taken; the trailing word is left out.
    static std::uint32_t Hash(const KYVE_GUID& key) {
        std::uint64_t words[2];
        std::memcpy(words, &key.guid, sizeof(words));
        const std::uint64_t mixed = (words[0] ^ (words[1] * 0x9E3779B97F4A7C15ull)) * 0xD6E8FEB86659FD93ull;
        return static_cast<std::uint32_t>(mixed >> 32);
    }

    // User-space addresses stay below 2^56 on every target we build for.
    static constexpr unsigned kLocatorShiftAt = 56;

    std::size_t Home(std::uint32_t hash) const { return static_cast<std::size_t>(hash >> shift_); }

    void Place(Slot slot) {
        std::size_t at = Home(slot.hash);
        while (slots_[at].entry != 0)
            at = (at + 1) & mask_;
        slots_[at] = slot;
    }

    void Grow() {
        const std::size_t capacity = capacity_ == 0 ? 16 : capacity_ * 2;
        std::unique_ptr<Slot[]> old = std::move(slots_);
        const std::size_t oldCapacity = capacity_;
        slots_ = std::make_unique<Slot[]>(capacity);
        capacity_ = capacity;
        mask_ = capacity - 1;
        unsigned bits = 0;
        while ((std::size_t{1} << bits) < capacity)
            ++bits;
        shift_ = 32 - bits;
        for (std::size_t index = 0; index < oldCapacity; ++index) {
            if (old[index].entry != 0)
                Place(old[index]);
        }
    }

    std::unique_ptr<Slot[]> slots_;
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> freeEntries_;
    std::size_t capacity_ = 0;
    std::size_t mask_ = 0;
    std::size_t size_ = 0;
    unsigned shift_ = 32;
};

} // namespace Velto
