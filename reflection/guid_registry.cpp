#include "reflection/guid_registry.h"

#include "core/guid_table.h"
#include "core/thread.h"
#include "reflection/rtti_class.h"

#include <atomic>
#include <cstring>

namespace Velto {
namespace {

KYVE_GUID EmptyMarker() { return KYVE_GUID{}; }

KYVE_GUID ErasedMarker() {
    KYVE_GUID guid{};
    std::memset(&guid.guid, 0xFF, sizeof(guid.guid));
    guid.trailing = 0;
    return guid;
}

using ObjectGuidTable = GuidTable<std::weak_ptr<CRttiClass>>;

ObjectGuidTable& Table() {
    static ObjectGuidTable table;
    return table;
}

// Raised after every change, under the lock; read without it. Only the lock holder
// writes it, so a plain add will do.
std::atomic<std::uint64_t> generation{1};

// Where the table's index lies, for prefetches made without the lock; refreshed under the
// lock whenever the index may have moved.
std::atomic<std::uint64_t> slotLocator{0};

void Changed() { generation.store(generation.load(std::memory_order_relaxed) + 1, std::memory_order_release); }

void IndexMayHaveMoved() {
    const std::uint64_t locator = Table().SlotLocator();
    if (slotLocator.load(std::memory_order_relaxed) != locator)
        slotLocator.store(locator, std::memory_order_relaxed);
}

// The process-wide re-entrant lock: a hierarchy load holds it around the whole load.
class RegistryLock {
public:
    RegistryLock() { LockGuidRegistry(); }
    ~RegistryLock() { UnlockGuidRegistry(); }
    RegistryLock(const RegistryLock&) = delete;
    RegistryLock& operator=(const RegistryLock&) = delete;
};

} // namespace

bool IsReservedGuid(const KYVE_GUID& guid) {
    return GuidEquals(guid, EmptyMarker()) || GuidEquals(guid, ErasedMarker());
}

bool RegisterObjectGuid(const std::shared_ptr<CRttiClass>& object) {
    if (!object || IsReservedGuid(object->GetGuid()))
        return false;
    RegistryLock lock;
    Table().Set(object->GetGuid(), object);
    IndexMayHaveMoved();
    Changed();
    return true;
}

void UnregisterObjectGuid(const KYVE_GUID& guid) {
    if (IsReservedGuid(guid))
        return;
    RegistryLock lock;
    if (Table().Erase(guid))
        Changed();
}

void UnregisterObjectGuid(const std::shared_ptr<CRttiClass>& object) {
    if (object)
        UnregisterObjectGuid(object->GetGuid());
}

bool ReserveGuid(const KYVE_GUID& guid) {
    if (IsReservedGuid(guid))
        return false;
    RegistryLock lock;
    Table().Set(guid, std::weak_ptr<CRttiClass>());
    IndexMayHaveMoved();
    Changed();
    return true;
}

bool IsGuidRegistered(const KYVE_GUID& guid) {
    if (IsReservedGuid(guid))
        return false;
    RegistryLock lock;
    return Table().Contains(guid);
}

// No lock: a hint that runs twice per object made and destroyed.
void PrefetchObjectGuid(const KYVE_GUID& guid) {
    ObjectGuidTable::PrefetchAt(slotLocator.load(std::memory_order_relaxed), guid);
}

std::shared_ptr<CRttiClass> FindObjectByGuid(const KYVE_GUID& guid) {
    std::uint64_t generationSeen = 0;
    return FindObjectByGuid(guid, generationSeen);
}

std::shared_ptr<CRttiClass> FindObjectByGuid(const KYVE_GUID& guid, std::uint64_t& outGeneration) {
    RegistryLock lock;
    outGeneration = generation.load(std::memory_order_relaxed);
    if (IsReservedGuid(guid))
        return nullptr;
    const std::weak_ptr<CRttiClass>* found = Table().Find(guid);
    return found == nullptr ? nullptr : found->lock();
}

std::uint64_t GetGuidRegistryGeneration() { return generation.load(std::memory_order_acquire); }

void ClearGuidRegistry() {
    RegistryLock lock;
    Table().clear();
    IndexMayHaveMoved();
    Changed();
}

std::size_t GetGuidRegistrySize() {
    RegistryLock lock;
    return Table().size();
}

} // namespace Velto
