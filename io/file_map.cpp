/*
 * Indexes files by lower-cased base name in a hash set of record pointers, while a circular list
 * threaded through the same records keeps their order. Records sit in a deque, whose growth at the
 * end does not move them, so table and list can hold raw pointers. Several records may share a
 * name, but only one answers for it, and the signature follows the answering names.
 */
#include "io/file_map.h"

#include "core/hash.h"
#include "core/string_utils.h"
#include "io/package_loader.h"

namespace Velto {
namespace {

std::size_t BaseNameStart(const std::string& path) {
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? 0 : separator + 1;
}

} // namespace

CFileMap::CFileMap() {
    sentinel_.previous = &sentinel_;
    sentinel_.next = &sentinel_;
    // Real keys are never empty and never longer than the path limit.
    deletedMarker_.key.assign(kFileMapMaxPath + 1, '\xFF');
    // dense_hash_set needs its empty key before any other use and its deleted key before the first
    // erase.
    table_.set_empty_key(&emptyMarker_);
    table_.set_deleted_key(&deletedMarker_);
}

CFileMap::~CFileMap() = default;

// "data/UI/Logo.PNG" gives baseName 8 and key "logo.png"; a path ending in a separator has no base
// name and is refused.
bool CFileMap::FillRecord(SFileMapEntry& record, const std::string& path) {
    if (path.size() > kFileMapMaxPath)
        return false;
    const std::size_t start = BaseNameStart(path);
    if (start == path.size())
        return false;
    record.path = path;
    record.baseName = start;
    record.key = path.substr(start);
    ToLowerAscii(record.key);
    record.hash = HashFnv1a(record.key.c_str());
    return true;
}

SFileMapEntry* CFileMap::FindEntry(const std::string& name) const {
    if (name.empty() || name.size() > kFileMapMaxPath)
        return nullptr;
    // Reused per thread, so a look-up allocates nothing once the key has grown.
    thread_local SFileMapEntry probe;
    probe.key.assign(name);
    ToLowerAscii(probe.key);
    probe.hash = HashFnv1a(probe.key.c_str());
    const auto found = table_.find(&probe);
    return found == table_.end() ? nullptr : *found;
}

SFileMapEntry* CFileMap::AddEntry(const std::string& path, std::uint32_t size,
                                  std::shared_ptr<CPackageLoader> package, std::uint32_t offset) {
    SFileMapEntry candidate;
    if (!FillRecord(candidate, path))
        return nullptr;
    // The candidate was checked first, so a refused path leaves nothing in the pool.
    SFileMapEntry& record = pool_.emplace_back(std::move(candidate));
    record.size = size;
    record.package = std::move(package);
    record.offset = offset;
    record.previous = sentinel_.previous;
    record.next = &sentinel_;
    sentinel_.previous->next = &record;
    sentinel_.previous = &record;
    Answer(&record);
    return &record;
}

void CFileMap::UpdateEntry(SFileMapEntry* record, const std::string& path, std::uint32_t size,
                           std::shared_ptr<CPackageLoader> package, std::uint32_t offset) {
    SFileMapEntry replacement;
    if (!FillRecord(replacement, path))
        return;
    // A record that changes its key must move to the new key's slot.
    const bool rekey = replacement.key != record->key;
    const bool answering = table_.find(record) != table_.end() && *table_.find(record) == record;
    // The table finds the record through its key and hash, so it must leave before they change. If
    // another record already answers for the new name, this one stays in the list without
    // answering.
    if (rekey && answering)
        StopAnswering(record);
    record->path = std::move(replacement.path);
    record->baseName = replacement.baseName;
    record->key = std::move(replacement.key);
    record->hash = replacement.hash;
    record->size = size;
    record->package = std::move(package);
    record->offset = offset;
    if (rekey && answering)
        Answer(record);
}

void CFileMap::RemoveEntry(SFileMapEntry* record) {
    // Null links mark a record already removed, which makes a second call harmless.
    if (record == nullptr || record->previous == nullptr)
        return;
    record->previous->next = record->next;
    record->next->previous = record->previous;
    record->previous = nullptr;
    record->next = nullptr;
    const auto found = table_.find(record);
    // The look-up compares keys, so it may find another record of the same name, which must stay.
    // No other record is promoted when the answering one goes.
    if (found != table_.end() && *found == record)
        StopAnswering(record);
}

void CFileMap::Clear() {
    table_.clear();
    signature_ = 0;
    pool_.clear();
    sentinel_.previous = &sentinel_;
    sentinel_.next = &sentinel_;
}

namespace {

std::uint64_t NameSignature(const std::string& key) {
    // A finaliser spreads the library's hash over all 64 bits before the sum.
    std::uint64_t x = std::hash<std::string>()(key) + 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

} // namespace

// The signature changes only when the set did, so each name is counted once; unsigned wrap-around
// lets StopAnswering subtract exactly what was added.
void CFileMap::Answer(SFileMapEntry* record) {
    if (table_.insert(record).second)
        signature_ += NameSignature(record->key);
}

void CFileMap::StopAnswering(SFileMapEntry* record) {
    if (table_.erase(record) != 0)
        signature_ -= NameSignature(record->key);
}

// Includes records that do not answer for their name. The visitor must not remove the record it is
// given, because its next link is read afterwards.
void CFileMap::ForEachRecord(const std::function<void(const SFileMapEntry&)>& visit) const {
    for (const SFileMapEntry* record = sentinel_.next; record != &sentinel_; record = record->next)
        visit(*record);
}

} // namespace Velto
