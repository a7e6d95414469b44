#pragma once
// The file map: one table from a lower-cased bare file name to the record of the
// file that answers for it, plus the list of every record made since the last
// clear, oldest first. Records live in a pool that is released only as a whole.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include <sparsehash/dense_hash_set>

namespace Velto {

class CPackageLoader;

// Longest key and path a record holds; longer names never enter the map.
inline constexpr std::size_t kFileMapMaxPath = 259;

struct SFileMapEntry {
    // The base name of the path (after its last '/' or '\'), lower-cased (A-Z only).
    std::string key;
    std::uint32_t hash = 0;
    // Where the base name starts in path.
    std::size_t baseName = 0;
    // Loose file: folder, '/', the name as found on disk. Package entry: its stored name.
    std::string path;
    std::uint32_t size = 0;
    // Null for a loose file.
    std::shared_ptr<CPackageLoader> package;
    std::uint32_t offset = 0;
    SFileMapEntry* previous = nullptr;
    SFileMapEntry* next = nullptr;

    const char* BaseName() const { return path.c_str() + baseName; }
};

class CFileMap {
public:
    CFileMap();
    ~CFileMap();
    CFileMap(const CFileMap&) = delete;
    CFileMap& operator=(const CFileMap&) = delete;

    // The whole name is the key (lower-cased): a name with a folder part never matches.
    SFileMapEntry* FindEntry(const std::string& name) const;
    // The new record joins the list; it answers for its name only when no record does
    // yet. Null (and nothing made) for an empty base name or a path above the limit.
    SFileMapEntry* AddEntry(const std::string& path, std::uint32_t size, std::shared_ptr<CPackageLoader> package,
                            std::uint32_t offset);
    // Overwrites the record in place; it keeps its place in the list.
    void UpdateEntry(SFileMapEntry* record, const std::string& path, std::uint32_t size,
                     std::shared_ptr<CPackageLoader> package, std::uint32_t offset);
    // Out of the list and the table; its pool slot is not reused.
    void RemoveEntry(SFileMapEntry* record);
    // Empties the table to its smallest size and releases the pool.
    void Clear();

    // How many names the table answers for.
    std::size_t GetNameCount() const { return table_.size(); }
    // The same for the same set of names however the table was built (a sum of the names'
    // 64-bit hashes): it changes when a name comes or goes.
    std::uint64_t GetNamesSignature() const { return signature_; }
    bool IsEmpty() const { return table_.empty(); }
    // Every record of the list, oldest first.
    void ForEachRecord(const std::function<void(const SFileMapEntry&)>& visit) const;

private:
    struct KeyHash {
        std::size_t operator()(const SFileMapEntry* record) const { return record->hash >> 2; }
    };
    struct KeyEqual {
        bool operator()(const SFileMapEntry* a, const SFileMapEntry* b) const { return a->key == b->key; }
    };
    static bool FillRecord(SFileMapEntry& record, const std::string& path);
    void Answer(SFileMapEntry* record);
    void StopAnswering(SFileMapEntry* record);

    google::dense_hash_set<SFileMapEntry*, KeyHash, KeyEqual> table_;
    std::deque<SFileMapEntry> pool_;
    SFileMapEntry sentinel_;
    SFileMapEntry emptyMarker_;
    SFileMapEntry deletedMarker_;
    std::uint64_t signature_ = 0;
};

} // namespace Velto
