#pragma once
// CActionKey: the base of a track's children, key frames and value actions,
// with the timing interface by which the track sorts and measures them.
#include "hierarchy/hierarchy_object.h"

namespace Velto {

class CActionKey : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;

    virtual bool IsAction() const { return false; }
    virtual bool IsKey() const { return false; }
    // Seconds; -1 when the child has no such time.
    virtual float GetDuration() const { return -1.0f; }
    virtual float GetTimeOffset() const { return -1.0f; }
    virtual void SetDuration(float) {}
    virtual void SetTimeOffset(float) {}
};

} // namespace Velto
