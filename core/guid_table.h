#pragma once
// An open-addressing table keyed by KYVE_GUID: linear probing over a
// power-of-two array, erasure by shifting the run back (no erased markers to
// probe past). Growth moves the values, so counted pointers are never copied
// (their counts never touched) when the table grows. The all-zero identifier
// marks a free slot and cannot be a key. Not locked: the owner locks.
#include "core/kyve_guid.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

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
        for (std::size_t at = Home(key);; at = (at + 1) & mask_) {
            Slot& slot = slots_[at];
            if (IsFree(slot.key))
                return nullptr;
            if (GuidEquals(slot.key, key))
                return &slot.value;
        }
    }
    const V* Find(const KYVE_GUID& key) const { return const_cast<GuidTable*>(this)->Find(key); }
    bool Contains(const KYVE_GUID& key) const { return Find(key) != nullptr; }

    // Inserts or replaces. The replaced value is released after the table is
    // consistent again, so its destructor may use the table.
    void Set(const KYVE_GUID& key, V value) {
        if (IsFree(key))
            return;
        if (V* existing = Find(key)) {
            std::swap(*existing, value);
            return;
        }
        if ((size_ + 1) * 10 > capacity_ * 7)
            Grow();
        Place(key, std::move(value));
        ++size_;
    }

    // False when the key is absent. The erased value is released last, as in Set.
    bool Erase(const KYVE_GUID& key) {
        if (size_ == 0 || IsFree(key))
            return false;
        std::size_t at = Home(key);
        for (;; at = (at + 1) & mask_) {
            if (IsFree(slots_[at].key))
                return false;
            if (GuidEquals(slots_[at].key, key))
                break;
        }
        [[maybe_unused]] V released = std::move(slots_[at].value);
        std::size_t hole = at;
        for (std::size_t next = (at + 1) & mask_; !IsFree(slots_[next].key); next = (next + 1) & mask_) {
            // The entry may fill the hole when the hole lies between its home slot and itself.
            const std::size_t home = Home(slots_[next].key);
            if (((next - home) & mask_) >= ((next - hole) & mask_)) {
                slots_[hole].key = slots_[next].key;
                slots_[hole].value = std::move(slots_[next].value);
                hole = next;
            }
        }
        slots_[hole].key = KYVE_GUID{};
        slots_[hole].value = V();
        --size_;
        return true;
    }

    // Frees the array too; the values are released after the table is empty.
    void clear() {
        std::unique_ptr<Slot[]> released = std::move(slots_);
        capacity_ = 0;
        mask_ = 0;
        size_ = 0;
        shift_ = 64;
    }

private:
    struct Slot {
        KYVE_GUID key{};
        V value{};
    };

    static bool IsFree(const KYVE_GUID& key) {
        std::uint64_t words[2];
        std::memcpy(words, &key, sizeof(words));
        return (words[0] | words[1] | key.trailing) == 0;
    }

    // The 16 GUID bytes mixed, top bits taken; the trailing word is left out.
    std::size_t Home(const KYVE_GUID& key) const {
        std::uint64_t words[2];
        std::memcpy(words, &key.guid, sizeof(words));
        const std::uint64_t mixed = (words[0] ^ (words[1] * 0x9E3779B97F4A7C15ull)) * 0xD6E8FEB86659FD93ull;
        return static_cast<std::size_t>(mixed >> shift_);
    }

    void Place(const KYVE_GUID& key, V&& value) {
        std::size_t at = Home(key);
        while (!IsFree(slots_[at].key))
            at = (at + 1) & mask_;
        slots_[at].key = key;
        slots_[at].value = std::move(value);
    }

    void Grow() {
        const std::size_t capacity = capacity_ == 0 ? 16 : capacity_ * 2;
        std::unique_ptr<Slot[]> old = std::move(slots_);
        const std::size_t oldCapacity = capacity_;
        slots_ = std::make_unique<Slot[]>(capacity);
        capacity_ = capacity;
        mask_ = capacity - 1;
        shift_ = 64 - static_cast<unsigned>(std::countr_zero(capacity));
        for (std::size_t index = 0; index < oldCapacity; ++index) {
            if (!IsFree(old[index].key))
                Place(old[index].key, std::move(old[index].value));
        }
    }

    std::unique_ptr<Slot[]> slots_;
    std::size_t capacity_ = 0;
    std::size_t mask_ = 0;
    std::size_t size_ = 0;
    unsigned shift_ = 64;
};

} // namespace Velto
