#pragma once
// Interned function signatures: two functions of the same return and argument
// types share one CFunctionType, so signatures compare as pointers.
#include <cstdint>

namespace Velto {

constexpr int kMaxFunctionArguments = 10;

// Type ids and qualifiers of a signature. Pairs past the count stay zero.
struct FunctionSignatureRecord {
    struct Pair {
        std::uint32_t qualifiers = 0;
        std::uint32_t typeId = 0;
        bool operator==(const Pair&) const = default;
    };
    std::uint32_t argumentCount = 0;
    Pair result;
    Pair arguments[kMaxFunctionArguments];
    // Taken over the whole record while this word is zero.
    std::uint32_t hash = 0;
};

class CFunctionType {
public:
    virtual ~CFunctionType();
    // Other has the same result and a leading part of these arguments.
    virtual bool StartsWith(const CFunctionType* other) const = 0;
    virtual bool Equals(const CFunctionType* other) const = 0;

    virtual const FunctionSignatureRecord& GetRecord() const = 0;
    int GetArgumentCount() const { return static_cast<int>(GetRecord().argumentCount); }
};

class CFunctionTypeImpl final : public CFunctionType {
public:
    explicit CFunctionTypeImpl(const FunctionSignatureRecord& record) : record_(record) {}
    bool StartsWith(const CFunctionType* other) const override;
    bool Equals(const CFunctionType* other) const override;
    const FunctionSignatureRecord& GetRecord() const override { return record_; }

private:
    FunctionSignatureRecord record_;
};

// Equal signatures, the counts compared as well as the hash and the pairs.
bool SameSignature(const FunctionSignatureRecord& a, const FunctionSignatureRecord& b);
// Fills in the hash word.
void HashSignature(FunctionSignatureRecord& record);

} // namespace Velto
