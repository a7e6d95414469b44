#pragma once
// A reference from one object to another by the target's KYVE_GUID, with a
// cached weak pointer to the target. It never keeps its target alive.
// reference_ptr<CRttiClass> holds the data and the untyped operations; every
// reference_ptr<T> is one of those, adding only the class of its target.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "core/kyve_guid.h"
#include "reflection/rtti_cast.h"
#include "reflection/type_ref.h"

namespace Velto {

class CRttiClass;
class IStreamReader;

template <class T>
class reference_ptr;

template <>
class reference_ptr<CRttiClass> {
public:
    reference_ptr() : guid_{} {}
    // Copied whole, no cached object.
    explicit reference_ptr(const KYVE_GUID& guid) : guid_(guid) {}
    // ParseGuid of the text: trailing word 0, no cached object.
    explicit reference_ptr(const std::string& guidText);
    explicit reference_ptr(const char* guidText);

    // As AssignObject.
    reference_ptr(const std::shared_ptr<CRttiClass>& object) : guid_{} { AssignObject(object); }

    // An object in a hierarchy gives its GUID and becomes the cache; anything
    // else makes the null reference.
    void AssignObject(const std::shared_ptr<CRttiClass>& object);
    reference_ptr& operator=(const std::shared_ptr<CRttiClass>& object) {
        AssignObject(object);
        return *this;
    }

    // The target: the cache while it is alive and in a hierarchy, else the
    // GUID registry's object for the GUID (cached when found). A null
    // reference never asks the registry. No class check.
    std::shared_ptr<CRttiClass> LockUnchecked() const;
    std::shared_ptr<CRttiClass> Lock() const { return LockUnchecked(); }

    const KYVE_GUID& GetGuid() const { return guid_; }
    bool IsNull() const { return IsNullGuid(guid_); }

    // All 20 bytes; the cache is dropped.
    void SetGuid(const KYVE_GUID& guid);
    // The first 16 bytes of guid with the given trailing word.
    void SetGuid(const KYVE_GUID& guid, std::uint32_t word);
    void SetGuidWord(std::uint32_t word);
    void DropCache() { cache_.reset(); }
    bool HasCachedObject() const { return !cache_.expired(); }
    // Whether the cache holds the object other points to (both may be expired); no lock.
    template <class U>
    bool CachesSameObjectAs(const std::weak_ptr<U>& other) const {
        return !cache_.owner_before(other) && !other.owner_before(cache_);
    }

    // Equal GUIDs (all 20 bytes), whatever the caches hold.
    bool operator==(const reference_ptr& other) const { return GuidEquals(guid_, other.guid_); }

protected:
    KYVE_GUID guid_;
    // Filled by resolution; dropped whenever the GUID changes.
    mutable std::weak_ptr<CRttiClass> cache_;
};

template <class T>
class reference_ptr : public reference_ptr<CRttiClass> {
public:
    using reference_ptr<CRttiClass>::reference_ptr;
    reference_ptr() = default;
    template <class U>
    reference_ptr(const std::shared_ptr<U>& object) : reference_ptr<CRttiClass>(std::shared_ptr<CRttiClass>(object)) {}

    template <class U>
    void AssignShared(const std::shared_ptr<U>& object) {
        AssignObject(object);
    }
    template <class U>
    reference_ptr& operator=(const std::shared_ptr<U>& object) {
        AssignObject(object);
        return *this;
    }

    // The target as a T; empty when it is missing or of another class.
    std::shared_ptr<T> Lock() const { return DynamicCast<T>(LockUnchecked()); }
};

// A reference to the GUID of the text (trailing word 0), no cached object.
reference_ptr<CRttiClass> ParseReference(const std::string& guidText);
reference_ptr<CRttiClass> ParseReference(const char* guidText);

// Drops the cached object, then reads the 20-byte GUID form (io's ReadGuid).
std::uint32_t ReadGuid(IStreamReader& reader, reference_ptr<CRttiClass>& reference);

// Whether T is a reference_ptr of some class.
template <class T>
inline constexpr bool kIsReference = std::is_base_of_v<reference_ptr<CRttiClass>, T>;

// The class description of the target class with kQualifierObjectReference.
template <class T>
void InitTypeRef(TypeRef& ref, TypeTag<reference_ptr<T>>) {
    std::shared_ptr<CClassTypeInfo> target;
    ref.qualifiers = 0;
    ReferenceTypeOf<T>(target, ref);
    ref.type = target;
}

} // namespace Velto
