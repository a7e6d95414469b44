#pragma once
// The generated operations every reflected class has by its own type: its
// class description and the type reference of a reference to it.
#include <memory>

#include "reflection/class_type_info.h"
#include "reflection/type_ref.h"

namespace Velto {

// T's description, copied from its static holder; never looked up by name.
template <class T>
std::shared_ptr<CClassTypeInfo> ClassInfoOf() {
    return T::StaticClassInfo();
}

// The reference_ptr initialiser calls it with the qualifiers 0 (one
// reference) or kQualifierVector (a vector of references).
template <class T>
void ReferenceTypeOf(std::shared_ptr<CClassTypeInfo>& outClass, TypeRef& ref) {
    outClass = ClassInfoOf<T>();
    ref.qualifiers |= kQualifierObjectReference;
}

} // namespace Velto
