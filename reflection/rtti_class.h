#pragma once
// The base of every reflected object: its weak self reference, its GUID and
// the way to its class description.
#include "core/kyve_guid.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

class CClassTypeInfo;

class CRttiClass {
public:
    CRttiClass();
    virtual ~CRttiClass();
    CRttiClass(const CRttiClass&) = delete;
    CRttiClass& operator=(const CRttiClass&) = delete;

    virtual const KYVE_GUID& GetGuid() const { return guid_; }
    // Every reflected class answers its own description.
    virtual const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const;
    // Hierarchy objects keep the name; the base ignores it.
    virtual void SetName(const std::string& name);

    // Empty while no shared pointer owns the object.
    std::shared_ptr<CRttiClass> LockSelf() const { return self_.lock(); }

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // For create functions: the object has just been put into its first
    // shared pointer.
    void AttachSelf(const std::shared_ptr<CRttiClass>& self, const KYVE_GUID& guid);

private:
    std::weak_ptr<CRttiClass> self_;
    KYVE_GUID guid_;
    std::uint32_t extraWord_ = 0;
    std::uint32_t flags_ = 0;
};

} // namespace Velto
