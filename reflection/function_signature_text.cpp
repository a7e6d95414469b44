#include "reflection/function_signature_text.h"

#include "reflection/class_type_info.h"
#include "reflection/function_def.h"
#include "reflection/function_type.h"
#include "reflection/rtti_system.h"
#include "reflection/type_info.h"

#include <string_view>

namespace Velto {
namespace {

std::string TypeText(const TypeRef& ref) {
    const std::shared_ptr<CTypeInfo> type = ref.type.lock();
    std::string text;
    if (ref.qualifiers & kQualifierConst)
        text += "const ";
    text += type ? type->GetName() : std::string();
    if (ref.qualifiers & kQualifierPointer)
        text += "*";
    return text;
}

class SignatureScanner {
public:
    explicit SignatureScanner(std::string_view text) : text_(text) {}

    bool AtEnd() const { return position_ >= text_.size(); }
    char Peek() const { return AtEnd() ? '\0' : text_[position_]; }
    void Skip() { ++position_; }
    bool SkipIf(char c) {
        if (Peek() != c || AtEnd())
            return false;
        ++position_;
        return true;
    }

    // "const " type name, "*" and one space; the name must be registered.
    bool ReadType(TypeRef& out) {
        out = TypeRef{};
        if (text_.substr(position_, 6) == "const ") {
            out.qualifiers |= kQualifierConst;
            position_ += 6;
        }
        const std::size_t start = position_;
        while (!AtEnd() && Peek() != ' ' && Peek() != ',' && Peek() != '*')
            Skip();
        const std::shared_ptr<CTypeInfo> type = FindType(text_.substr(start, position_ - start));
        if (!type)
            return false;
        out.type = type;
        if (SkipIf('*'))
            out.qualifiers |= kQualifierPointer;
        SkipIf(' ');
        return true;
    }

    // Up to, not including, any of the stops or the end.
    std::string_view ReadUntil(std::string_view stops) {
        const std::size_t start = position_;
        while (!AtEnd() && stops.find(Peek()) == std::string_view::npos)
            Skip();
        return text_.substr(start, position_ - start);
    }

private:
    std::string_view text_;
    std::size_t position_ = 0;
};

} // namespace

std::string FormatFunctionSignature(const CFunctionDef& definition) {
    std::string text = TypeText(definition.GetReturnType()) + " ";
    if (const std::shared_ptr<CClassTypeInfo> owner = definition.GetObjectClass())
        text += owner->GetName() + "::";
    text += definition.GetName() + "(";
    const TypeRef* arguments = definition.GetArgumentRefs();
    for (std::int32_t i = 0; arguments != nullptr && i < definition.GetArgumentCount(); ++i)
        text += TypeText(arguments[i]) + ",";
    text += ")";
    if (definition.IsConst())
        text += "const";
    return text;
}

bool ParseFunctionSignature(const std::string& text, ParsedFunctionSignature& out) {
    SignatureScanner scanner(text);
    TypeRef result;
    if (!scanner.ReadType(result))
        return false;
    std::string className;
    std::string functionName(scanner.ReadUntil("(:"));
    if (scanner.SkipIf(':')) {
        if (!scanner.SkipIf(':'))
            return false;
        className = std::move(functionName);
        functionName = std::string(scanner.ReadUntil("("));
    }
    if (!scanner.SkipIf('(') || functionName.empty())
        return false;
    TypeRef arguments[kMaxFunctionArguments];
    int count = 0;
    while (!scanner.SkipIf(')')) {
        if (scanner.AtEnd() || count == kMaxFunctionArguments)
            return false;
        if (!scanner.ReadType(arguments[count]) || !scanner.SkipIf(','))
            return false;
        ++count;
    }
    std::shared_ptr<CFunctionType> type = GetFunctionType(result, arguments, count);
    if (!type)
        return false;
    out.className = std::move(className);
    out.functionName = std::move(functionName);
    out.type = std::move(type);
    return true;
}

std::shared_ptr<CFunctionDef> FindFunctionBySignatureText(const std::string& text) {
    ParsedFunctionSignature parsed;
    if (!ParseFunctionSignature(text, parsed))
        return nullptr;
    const std::shared_ptr<CClassTypeInfo> owner = FindClass(parsed.className);
    return owner ? owner->FindFunction(parsed.functionName, parsed.type.get()) : nullptr;
}

} // namespace Velto
