#include "reflection/function_type.h"

#include "core/hash.h"

namespace Velto {

CFunctionType::~CFunctionType() = default;

bool SameSignature(const FunctionSignatureRecord& a, const FunctionSignatureRecord& b) {
    // A 32-bit hash can collide across arities, so the count is compared too.
    if (a.hash != b.hash || a.argumentCount != b.argumentCount || !(a.result == b.result))
        return false;
    if (a.argumentCount > kMaxFunctionArguments)
        return false;
    for (std::uint32_t i = 0; i < a.argumentCount; ++i) {
        if (!(a.arguments[i] == b.arguments[i]))
            return false;
    }
    return true;
}

void HashSignature(FunctionSignatureRecord& record) {
    static_assert(sizeof(FunctionSignatureRecord) == 4 * (3 + 2 * kMaxFunctionArguments + 1));
    record.hash = 0;
    record.hash = HashNameBytes(&record, sizeof(record));
}

bool CFunctionTypeImpl::Equals(const CFunctionType* other) const {
    return other != nullptr && SameSignature(record_, other->GetRecord());
}

bool CFunctionTypeImpl::StartsWith(const CFunctionType* other) const {
    if (other == nullptr)
        return false;
    const FunctionSignatureRecord& head = other->GetRecord();
    if (head.argumentCount > record_.argumentCount || !(head.result == record_.result))
        return false;
    for (std::uint32_t i = 0; i < head.argumentCount; ++i) {
        if (!(head.arguments[i] == record_.arguments[i]))
            return false;
    }
    return true;
}

} // namespace Velto
