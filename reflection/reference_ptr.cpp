/*
 * Resolves references that name their target by GUID. The GUID is the identity and the weak
 * pointer only a shortcut: LockUnchecked tries the shortcut, then the registry, and the setters
 * clear it so that it can't outlive the GUID it was found for.
 */
#include "reflection/reference_ptr.h"

#include "core/value_text.h"
#include "io/guid_stream.h"
#include "reflection/guid_registry.h"
#include "reflection/rtti_class.h"

namespace Velto {

reference_ptr<CRttiClass>::reference_ptr(const std::string& guidText) : guid_(ParseGuid(guidText)) {}

reference_ptr<CRttiClass>::reference_ptr(const char* guidText) : guid_(ParseGuid(guidText)) {}

void reference_ptr<CRttiClass>::AssignObject(const std::shared_ptr<CRttiClass>& object) {
    if (object && object->IsInHierarchy()) {
        guid_ = object->GetGuid();
        cache_ = object;
    } else {
        guid_ = KYVE_GUID{};
        cache_.reset();
    }
}

std::shared_ptr<CRttiClass> reference_ptr<CRttiClass>::LockUnchecked() const {
    std::shared_ptr<CRttiClass> target = cache_.lock();
    // An object that has left its hierarchy counts as gone even while something still owns it; it
    // is dropped here so that the registry is asked again.
    if (target && !target->IsInHierarchy()) {
        target.reset();
        cache_.reset();
    }
    if (!target && !IsNullGuid(guid_)) {
        target = FindObjectByGuid(guid_);
        cache_ = target;
    }
    return target;
}

void reference_ptr<CRttiClass>::SetGuid(const KYVE_GUID& guid) {
    guid_ = guid;
    cache_.reset();
}

void reference_ptr<CRttiClass>::SetGuid(const KYVE_GUID& guid, std::uint32_t word) {
    guid_.guid = guid.guid;
    guid_.trailing = word;
    cache_.reset();
}

void reference_ptr<CRttiClass>::SetGuidWord(std::uint32_t word) {
    guid_.trailing = word;
    cache_.reset();
}

reference_ptr<CRttiClass> ParseReference(const std::string& guidText) { return reference_ptr<CRttiClass>(guidText); }

reference_ptr<CRttiClass> ParseReference(const char* guidText) { return reference_ptr<CRttiClass>(guidText); }

std::uint32_t ReadGuid(IStreamReader& reader, reference_ptr<CRttiClass>& reference) {
    KYVE_GUID guid = reference.GetGuid();
    const std::uint32_t delivered = ReadGuid(reader, guid);
    // Stored whatever the number of delivered bytes, so callers must check the result to notice a
    // short read.
    reference.SetGuid(guid);
    return delivered;
}

} // namespace Velto
