#pragma once
// The generated operations every reflected class has by its own type: its
// class description, the checked down-cast to it and the type reference of a
// reference to it.
#include <memory>
#include <type_traits>

#include "reflection/class_type_info.h"
#include "reflection/rtti_class.h"
#include "reflection/type_ref.h"

namespace Velto {

// T's description, held by its static holder; never looked up by name. No counted
// copy: every checked cast asks for it.
template <class T>
const std::shared_ptr<CClassTypeInfo>& ClassInfoOf() {
    return T::StaticClassInfo();
}

// The same object as a T when its class is T or derives from T, else empty.
// The argument's ownership is released either way.
template <class T, class U>
std::shared_ptr<T> DynamicCast(std::shared_ptr<U> object) {
    static_assert(std::is_base_of_v<CRttiClass, T> && std::is_base_of_v<CRttiClass, U>);
    if (!object || !object->IsKindOf(ClassInfoOf<T>().get()))
        return nullptr;
    return std::static_pointer_cast<T>(std::move(object));
}

// The reference_ptr initialiser calls it with the qualifiers 0 (one
// reference) or kQualifierVector (a vector of references).
template <class T>
void ReferenceTypeOf(std::shared_ptr<CClassTypeInfo>& outClass, TypeRef& ref) {
    outClass = ClassInfoOf<T>();
    ref.qualifiers |= kQualifierObjectReference;
}

} // namespace Velto
