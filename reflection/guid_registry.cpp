#include "reflection/guid_registry.h"

#include "core/thread.h"
#include "reflection/rtti_class.h"

#include <sparsehash/dense_hash_map>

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

struct GuidHash {
    std::size_t operator()(const KYVE_GUID& guid) const { return HashGuid(guid); }
};

struct GuidEqual {
    bool operator()(const KYVE_GUID& a, const KYVE_GUID& b) const { return GuidEquals(a, b); }
};

using GuidTable = google::dense_hash_map<KYVE_GUID, std::weak_ptr<CRttiClass>, GuidHash, GuidEqual>;

GuidTable& Table() {
    static GuidTable table = [] {
        GuidTable made;
        made.set_empty_key(EmptyMarker());
        made.set_deleted_key(ErasedMarker());
        return made;
    }();
    return table;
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
    Table()[object->GetGuid()] = object;
    return true;
}

void UnregisterObjectGuid(const KYVE_GUID& guid) {
    if (IsReservedGuid(guid))
        return;
    RegistryLock lock;
    Table().erase(guid);
}

void UnregisterObjectGuid(const std::shared_ptr<CRttiClass>& object) {
    if (object)
        UnregisterObjectGuid(object->GetGuid());
}

bool ReserveGuid(const KYVE_GUID& guid) {
    if (IsReservedGuid(guid))
        return false;
    RegistryLock lock;
    Table()[guid].reset();
    return true;
}

bool IsGuidRegistered(const KYVE_GUID& guid) {
    if (IsReservedGuid(guid))
        return false;
    RegistryLock lock;
    return Table().find(guid) != Table().end();
}

std::shared_ptr<CRttiClass> FindObjectByGuid(const KYVE_GUID& guid) {
    if (IsReservedGuid(guid))
        return nullptr;
    RegistryLock lock;
    const GuidTable& table = Table();
    const auto it = table.find(guid);
    return it == table.end() ? nullptr : it->second.lock();
}

void ClearGuidRegistry() {
    RegistryLock lock;
    Table().clear();
}

std::size_t GetGuidRegistrySize() {
    RegistryLock lock;
    return Table().size();
}

} // namespace Velto
