#pragma once
// The type of a field's value or of a function's result or argument: a type
// description and the qualifiers that wrap it.
#include <cstdint>
#include <memory>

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

} // namespace Velto
