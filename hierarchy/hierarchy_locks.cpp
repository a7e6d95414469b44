#include "hierarchy/hierarchy_locks.h"

#include "core/thread.h"

namespace Velto {

// Never freed, so objects released during exit still find them.
CriticalSection& HierarchyCreationLock() {
    static CriticalSection* const lock = new CriticalSection();
    return *lock;
}

CriticalSection& HierarchyUpdateLock() {
    static CriticalSection* const lock = new CriticalSection();
    return *lock;
}

CriticalSection& HierarchyRenderLock() {
    static CriticalSection* const lock = new CriticalSection();
    return *lock;
}

CriticalSection& ChildListLock() {
    static CriticalSection* const lock = new CriticalSection();
    return *lock;
}

} // namespace Velto
