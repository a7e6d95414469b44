#pragma once
// The process-wide GUID registry: from an object's KYVE_GUID to a weak
// pointer to the object. Every operation holds the GUID registry lock, so
// background loads register while the main thread resolves. The all-zero
// GUID and the GUID of sixteen 0xFF bytes with trailing word 0 are the
// table's own markers: every operation refuses them.
#include <cstdint>
#include <memory>

#include "core/kyve_guid.h"

namespace Velto {

class CRttiClass;

// The entry for the object's GUID (made when missing) points at the object;
// false for an empty object or a reserved GUID.
bool RegisterObjectGuid(const std::shared_ptr<CRttiClass>& object);
// Erases the entry for the GUID, or for the object's GUID; nothing when absent.
void UnregisterObjectGuid(const KYVE_GUID& guid);
void UnregisterObjectGuid(const std::shared_ptr<CRttiClass>& object);
// The entry is made when missing and points at no object.
bool ReserveGuid(const KYVE_GUID& guid);
bool IsGuidRegistered(const KYVE_GUID& guid);
// A hint only: starts loading the GUID's entry, so that registering, erasing or finding
// it a little later does not wait for memory.
void PrefetchObjectGuid(const KYVE_GUID& guid);
// The live object registered under the GUID; empty when absent or destroyed.
std::shared_ptr<CRttiClass> FindObjectByGuid(const KYVE_GUID& guid);
// The same, with the registry's generation at the look-up.
std::shared_ptr<CRttiClass> FindObjectByGuid(const KYVE_GUID& guid, std::uint64_t& outGeneration);
// Counts every change of the registry (never 0): while it stands still, every
// look-up answers as the last one did, so a caller may keep what it found.
std::uint64_t GetGuidRegistryGeneration();
// Empties the registry (each engine core starts with an empty one).
void ClearGuidRegistry();
std::size_t GetGuidRegistrySize();

// The two GUIDs the registry keeps for itself.
bool IsReservedGuid(const KYVE_GUID& guid);

} // namespace Velto
