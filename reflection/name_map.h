#pragma once
// A dense hash map from names to shared members. Keys are views of the names
// that the mapped members hold themselves, so the map never copies a name.
#include "core/hash.h"

#include <sparsehash/dense_hash_map>

#include <cstddef>
#include <string_view>

namespace Velto {

struct NameHash {
    std::size_t operator()(std::string_view name) const {
        return HashFnv1aBytes(name.data(), name.size());
    }
};

// Holds V (a shared pointer) by name. The two names the table keeps for itself
// (they hold a zero byte, which no registered name does) are never stored.
template <class V>
class NameMap {
public:
    NameMap() {
        map_.set_empty_key(kEmptyKey);
        map_.set_deleted_key(kDeletedKey);
    }

    // The name must stay alive and unchanged while it is a key: pass the
    // member's own name.
    void Set(std::string_view name, const V& value) {
        if (IsReserved(name))
            return;
        map_.erase(name);
        map_.insert({name, value});
    }

    V Find(std::string_view name) const {
        if (IsReserved(name))
            return V();
        auto it = map_.find(name);
        return it == map_.end() ? V() : it->second;
    }

    // The held shared pointer itself, no counted copy; null when absent.
    const V* FindEntry(std::string_view name) const {
        if (IsReserved(name))
            return nullptr;
        auto it = map_.find(name);
        return it == map_.end() ? nullptr : &it->second;
    }

    // The held member itself, no counted copy; null when absent.
    typename V::element_type* FindPointer(std::string_view name) const {
        if (IsReserved(name))
            return nullptr;
        auto it = map_.find(name);
        return it == map_.end() ? nullptr : it->second.get();
    }

    bool Contains(std::string_view name) const {
        return !IsReserved(name) && map_.find(name) != map_.end();
    }

    void Erase(std::string_view name) {
        if (!IsReserved(name))
            map_.erase(name);
    }

    void Clear() { map_.clear(); }
    std::size_t Size() const { return map_.size(); }

private:
    static constexpr std::string_view kEmptyKey{"\0empty", 6};
    static constexpr std::string_view kDeletedKey{"\0deleted", 8};

    static bool IsReserved(std::string_view name) { return name == kEmptyKey || name == kDeletedKey; }

    google::dense_hash_map<std::string_view, V, NameHash> map_;
};

} // namespace Velto
