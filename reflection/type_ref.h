#pragma once
// The type of a field's value or of a function's result or argument: a type
// description and the qualifiers that wrap it, and the initialiser that each
// value type gives it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math_types.h"

namespace Velto {

class CTypeInfo;

enum TypeQualifier : std::uint32_t {
    kQualifierConst = 0x02,
    kQualifierReference = 0x04,
    kQualifierPointer = 0x10,
    kQualifierSharedPointer = 0x20,
    // Set by no type; fields refuse it like the three above.
    kQualifierUnused40 = 0x40,
    // reference_ptr: a reference by GUID to objects of the class.
    kQualifierObjectReference = 0x80,
    kQualifierVector = 0x100,
};

struct TypeRef {
    std::uint32_t qualifiers = 0;
    std::weak_ptr<CTypeInfo> type;
};

// "%d.%s": the qualifier word in decimal, a point and the type name (18.char);
// empty while the type has no live description.
std::string TypeRefText(const TypeRef& ref);

// Selects the initialiser of a value type.
template <class T>
struct TypeTag {};

// The initialisers of the plain value types: the registered description, no
// qualifiers. Vectors add kQualifierVector to their element's; reference_ptr
// adds its own (reflection/reference_ptr.h).
void InitTypeRef(TypeRef& ref, TypeTag<bool>);
void InitTypeRef(TypeRef& ref, TypeTag<char>);
void InitTypeRef(TypeRef& ref, TypeTag<unsigned char>);
void InitTypeRef(TypeRef& ref, TypeTag<std::int32_t>);
void InitTypeRef(TypeRef& ref, TypeTag<std::uint32_t>);
void InitTypeRef(TypeRef& ref, TypeTag<float>);
void InitTypeRef(TypeRef& ref, TypeTag<double>);
void InitTypeRef(TypeRef& ref, TypeTag<std::string>);
void InitTypeRef(TypeRef& ref, TypeTag<vec2>);
void InitTypeRef(TypeRef& ref, TypeTag<vec3>);
void InitTypeRef(TypeRef& ref, TypeTag<color>);
void InitTypeRef(TypeRef& ref, TypeTag<quaternion>);

template <class T>
void InitTypeRef(TypeRef& ref, TypeTag<std::vector<T>>) {
    InitTypeRef(ref, TypeTag<T>{});
    ref.qualifiers |= kQualifierVector;
}

template <class T>
TypeRef TypeRefOf() {
    TypeRef ref;
    InitTypeRef(ref, TypeTag<T>{});
    return ref;
}

} // namespace Velto
