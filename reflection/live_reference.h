#pragma once
// What a reference's Lock answers, kept between calls for code that reads the target every
// frame: while the object resolved last lives, stays in the hierarchy and is still the
// reference's cached target, its plain pointer is answered without taking a hold; anything
// else is resolved afresh. Single-threaded, as the frame's passes are.
#include <memory>

#include "reflection/reference_ptr.h"

namespace Velto {

template <class T>
class CLiveReference {
public:
    T* Get(const reference_ptr<T>& reference) {
        if (raw_ != nullptr && !held_.expired() && reference.CachesSameObjectAs(held_) && raw_->IsInHierarchy())
            return raw_;
        const std::shared_ptr<T> object = reference.Lock();
        held_ = object;
        raw_ = object.get();
        return raw_;
    }

    // Get for a caller that knows the object answered last has neither died nor left its
    // hierarchy since (CHierarchyObject::GetLinkEpoch stayed): only the reference is compared.
    T* GetKnownLive(const reference_ptr<T>& reference) {
        if (raw_ != nullptr && reference.CachesSameObjectAs(held_))
            return raw_;
        return Get(reference);
    }

private:
    std::weak_ptr<T> held_;
    T* raw_ = nullptr;
};

} // namespace Velto
