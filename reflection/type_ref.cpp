/*
 * Maps a C++ value type, chosen at compile time through its tag, to the shared description of a
 * plain type, and renders the result as text.
 */
#include "reflection/type_ref.h"

#include "reflection/type_info.h"

namespace Velto {
namespace {

// Overwrites the qualifiers, so a wrapper adds its bit afterwards.
void SetPlain(TypeRef& ref, PlainType type) {
    ref.qualifiers = 0;
    ref.type = GetPlainType(type);
}

} // namespace

std::string TypeRefText(const TypeRef& ref) {
    // The reference is weak; the lock keeps the description alive while its name is read.
    const std::shared_ptr<CTypeInfo> type = ref.type.lock();
    if (!type)
        return std::string();
    // A vector of int32 has qualifiers 0x100 and gives "256.int32".
    return std::to_string(ref.qualifiers) + "." + type->GetName();
}

// Tags don't convert into one another, so a short never falls back to the int32 overload.
void InitTypeRef(TypeRef& ref, TypeTag<bool>) { SetPlain(ref, PlainType::Bool); }
void InitTypeRef(TypeRef& ref, TypeTag<char>) { SetPlain(ref, PlainType::Char); }
void InitTypeRef(TypeRef& ref, TypeTag<unsigned char>) { SetPlain(ref, PlainType::Byte); }
void InitTypeRef(TypeRef& ref, TypeTag<std::int32_t>) { SetPlain(ref, PlainType::Int32); }
void InitTypeRef(TypeRef& ref, TypeTag<std::uint32_t>) { SetPlain(ref, PlainType::UInt32); }
void InitTypeRef(TypeRef& ref, TypeTag<float>) { SetPlain(ref, PlainType::Float); }
void InitTypeRef(TypeRef& ref, TypeTag<double>) { SetPlain(ref, PlainType::Double); }
void InitTypeRef(TypeRef& ref, TypeTag<std::string>) { SetPlain(ref, PlainType::String); }
void InitTypeRef(TypeRef& ref, TypeTag<vec2>) { SetPlain(ref, PlainType::Vec2); }
void InitTypeRef(TypeRef& ref, TypeTag<vec3>) { SetPlain(ref, PlainType::Vec3); }
void InitTypeRef(TypeRef& ref, TypeTag<color>) { SetPlain(ref, PlainType::Color); }
void InitTypeRef(TypeRef& ref, TypeTag<quaternion>) { SetPlain(ref, PlainType::Quaternion); }

} // namespace Velto
